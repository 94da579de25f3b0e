// The settings store: the window rectangle and theme names read by the frame's constructor,
// the option values of LoadSettings and of the deferred start, the fixed set that
// SaveSettings writes, and the system browser's values they keep in step. Every test points
// the application's profile at an INI file of its own; the frame is constructed without its
// window.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "filter/Filters.h"
#include "frame/Settings.h"
#include "pagetools/PageTools.h"
#include "frame/hosts/CleanParts.h"
#include "TestSupport.h"
#include "SavedOptions.h"

namespace {

// The system browser's Main key under HKEY_CURRENT_USER, where the two values these tests check
// are kept.
const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";

// Sets or, given null, deletes a string value under that key. A test can therefore start from a
// value that is present or one that is missing.
void SetRegText(const char* name, const char* text)
{
    HKEY h = nullptr;
    // Creates the key if it does not exist yet, so that the write below cannot fail for want of a
    // key.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kIeMain, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &h, nullptr));
    if (text)
        RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1);
    else
        RegDeleteValueA(h, name);
    RegCloseKey(h);
}

std::string GetRegText(const char* name)
{
    return plenqtest::RegString(HKEY_CURRENT_USER, kIeMain, name);
}

// The key names of one INI section, in file order.
std::vector<std::string> SectionKeys(const std::string& file, const char* section)
{
    // A 64 KB buffer. GetPrivateProfileSectionA returns the section as key=value strings, one
    // after another, each ending in a zero.
    std::vector<char> buf(65536);
    // n counts the bytes copied, without the final zero that ends the list.
    DWORD n = GetPrivateProfileSectionA(section, buf.data(), (DWORD)buf.size(), file.c_str());
    std::vector<std::string> keys;
    // Stops at the end of the copied bytes or at an empty string, whichever comes first.
    for (const char* p = buf.data(); p < buf.data() + n && *p; p += strlen(p) + 1) {
        std::string line(p);
        // A line without '=' is taken whole as its key.
        keys.push_back(line.substr(0, line.find('=')));
    }
    return keys;
}

// An integer option: its key, default, a value other than the default, and where it lands
// (a member of the frame's options or a process-wide value).
struct IntOption
{
    const char* section;
    const char* key;
    int defaultValue;
    int otherValue;
    int CFrameOptions::*member;
    int* global;
    // Uses the member when there is one. Otherwise it uses the global, so a table row may mix both
    // kinds of target.
    int& Target(CFrameOptions& o) const { return member ? o.*member : *global; }
};

struct TextOption
{
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* otherValue;
    CString CFrameOptions::*member;
};

// These fill the last two fields of a row. FRAME(m) gives a member and no global, and GLOBAL(g)
// the reverse.
#define FRAME(m) &CFrameOptions::m, nullptr
#define GLOBAL(g) nullptr, &g

// The keys LoadSettings reads.
const IntOption kLoadSettingsInts[] = {
    {"Settings", "KillPop", 0, 1, GLOBAL(g_bKillPop)},
    {"Settings", "KillAutoWin", 1, 0, GLOBAL(g_bKillAutoWin)},
    {"Settings", "KillDupWin", 1, 0, GLOBAL(g_bKillDupWin)},
    {"Settings", "KillListWin", 1, 0, GLOBAL(g_bKillListWin)},
    {"Settings", "NotConfirmPopupFilter", 1, 0, FRAME(m_bNotConfirmPopupFilter)},
    {"Settings", "PlayPopupFilterSound", 1, 0, FRAME(m_bPlayPopupFilterSound)},
    {"Settings", "PopupBound", 120, 250, FRAME(m_nPopupBound)},
    {"Settings", "FilterRefresh", 0, 1, FRAME(m_bFilterRefresh)},
    {"Settings", "NotFilterClickDialog", 1, 0, FRAME(m_bNotFilterClickDialog)},
    {"Settings", "UseUrlFilter", 0, 1, FRAME(m_bUseUrlFilter)},
    {"Settings", "UseDialogFilter", 0, 1, FRAME(m_bUseDialogFilter)},
    {"Settings", "UseFlyingFilter", 0, 1, FRAME(m_bUseFlyingFilter)},
    {"Filter", "KillBlank", 1, 0, FRAME(m_bKillBlank)},
    {"Settings", "ReloadUnShownImage", 1, 0, FRAME(m_bReloadUnShownImage)},
    {"Settings", "EnableFilter", 15, 5, FRAME(m_nEnableFilter)},
    {"Settings", "Zoomed", 1, 0, FRAME(m_bZoomed)},
    {"Settings", "TabSize", 20, 33, FRAME(m_nTabSize)},
    {"Settings", "ActiveNew", 1, 0, FRAME(m_bActiveNew)},
    {"Settings", "OpenFolderOut", 1, 0, FRAME(m_bOpenFolderOut)},
    {"Settings", "ExpWidth", 200, 321, FRAME(m_nExpWidth)},
    {"Settings", "MinTabWidth", 22, 40, FRAME(m_nMinTabWidth)},
    {"Settings", "ShowDot", 1, 0, GLOBAL(g_bShowDot)},
    {"Settings", "ShowRead", 0, 1, GLOBAL(g_bShowRead)},
    {"Settings", "Silent", 1, 0, GLOBAL(g_bSilent)},
    {"Settings", "DefFontSize", 2, 4, GLOBAL(g_nDefFontSize)},
    {"Settings", "DisScrollText", 0, 1, GLOBAL(g_bDisScrollText)},
    {"Settings", "FilteBlank", 0, 1, GLOBAL(g_bFilteBlank)},
    {"Settings", "Interval", 0, 9, FRAME(m_nInterval)},
    {"Settings", "AutoScrollAfterDL", 0, 1, FRAME(m_bAutoScrollAfterDL)},
    {"Settings", "UseAutoScroll", 0, 1, FRAME(m_bUseAutoScroll)},
    {"Settings", "SrSpeed", 1, 3, FRAME(m_nSrSpeed)},
    {"Settings", "AutoScrollPage", 0, 4, FRAME(m_nAutoScrollPage)},
    {"Settings", "AutoRefresh", 60, 90, FRAME(m_nAutoRefresh)},
    {"Settings", "AutoSetBG", 0, 1, GLOBAL(g_bAutoSetBG)},
    {"Settings", "AnimateIcon", 0, 1, FRAME(m_bAnimateIcon)},
    {"Settings", "LockHomepage", 0, 1, GLOBAL(g_bLockHomepage)},
    {"Settings", "MouseCtrlSpeed", 0, 1, FRAME(m_bMouseCtrlSpeed)},
    {"Settings", "DisDownActivex", 1, 0, FRAME(m_bDisDownActivex)},
    {"Settings", "DownAll", 0, 1, FRAME(m_bDownAll)},
    {"Settings", "CollectorTrans", 255, 128, FRAME(m_nCollectorTrans)},
    {"Settings", "MonitorTrans", 180, 90, FRAME(m_nMonitorTrans)},
};

// Text options use the same scheme. The other values include double-byte text, backslashes and
// markup, which must come back unchanged.
const TextOption kLoadSettingsTexts[] = {
    {"Settings", "DefaultWebProxy", "", "http://proxy.example/?u=", &CFrameOptions::m_strDefaultWebProxy},
    {"Settings", "StartFolder", "", "C:\\Favorites\\News\\", &CFrameOptions::m_strStartFolder},
    {"Settings", "ExpBar", "", "no such panel", &CFrameOptions::m_strExpBar},
    {"Settings", "StartGroup", "", "工作", &CFrameOptions::m_strStartGroup},
    {"Settings", "BGColor", "#FFFFFF", "#C0C0C0", &CFrameOptions::m_strBGColor},
    {"Filter", "BlankContent", "<AD>", "<b>广告</b>", &CFrameOptions::m_strBlankContent},
};

// The keys the deferred start reads.
const IntOption kDeferredInts[] = {
    {"Settings", "DirectOpenFile", 1, 0, FRAME(m_bDirectOpenFile)},
    {"Settings", "OpenInNew", 1, 0, FRAME(m_bOpenInNew)},
    {"Settings", "GroupMenuShowMember", 1, 0, FRAME(m_bGroupMenuShowMember)},
    {"Settings", "CloseAllBeforeNewGroup", 0, 1, FRAME(m_bCloseAllBeforeNewGroup)},
    {"Settings", "MinimizeToTray", 0, 1, FRAME(m_bMinimizeToTray)},
    {"Settings", "CloseToTray", 0, 1, FRAME(m_bCloseToTray)},
    {"Settings", "CloseAllWhenCloseToTray", 0, 1, FRAME(m_bCloseAllWhenCloseToTray)},
    {"Settings", "ShowTrayIcon", 0, 1, FRAME(m_bShowTrayIcon)},
    {"CloseMode", "CloseCleanCache", 0, 1, FRAME(m_bCloseCleanCache)},
    {"CloseMode", "CloseCleanCookies", 0, 1, FRAME(m_bCloseCleanCookies)},
    {"CloseMode", "CloseCleanFormData", 0, 1, FRAME(m_bCloseCleanFormData)},
    {"CloseMode", "CloseCleanHistory", 0, 1, FRAME(m_bCloseCleanHistory)},
    {"CloseMode", "CloseCleanTypedAddress", 0, 1, FRAME(m_bCloseCleanTypedAddress)},
    {"CloseMode", "CloseCleanTypedSearch", 0, 1, FRAME(m_bCloseCleanTypedSearch)},
    {"CloseMode", "CloseCleanUndoClose", 0, 1, FRAME(m_bCloseCleanUndoClose)},
    {"Settings", "AutoRefreshActive", 1, 0, FRAME(m_bAutoRefreshActive)},
    {"Settings", "EncryptStringItem", 0, 1, FRAME(m_bEncryptStringItem)},
    {"Settings", "ConfirmExitDowning", 1, 0, GLOBAL(g_bConfirmExitDowning)},
    {"Settings", "ForbidMainTitle", 0, 1, FRAME(m_bForbidMainTitle)},
    {"Collector", "OutputSaveTime", 1, 0, FRAME(m_bOutputSaveTime)},
    {"Collector", "OutputSaveFilter", 1, 0, FRAME(m_bOutputSaveFilter)},
    {"Collector", "OutputSaveUrlFilter", 0, 1, FRAME(m_bOutputSaveUrlFilter)},
    {"Collector", "OutputSaveImg", 1, 0, FRAME(m_bOutputSaveImg)},
    {"Collector", "OutputSavePage", 1, 0, FRAME(m_bOutputSavePage)},
    {"Collector", "OutputSaveText", 1, 0, FRAME(m_bOutputSaveText)},
    {"Collector", "OutputAutoClean", 0, 1, FRAME(m_bOutputAutoClean)},
    {"Collector", "CollectorAddtoBottom", 0, 1, FRAME(m_bCollectorAddtoBottom)},
    {"Search", "SearchMatchCase", 0, 1, FRAME(m_bSearchMatchCase)},
    {"Search", "SearchMatchWhole", 0, 1, FRAME(m_bSearchMatchWhole)},
    {"Search", "NotSaveKeyword", 0, 1, FRAME(m_bNotSaveKeyword)},
    {"Settings", "ActiveNewAddress", 1, 0, FRAME(m_bActiveNewAddress)},
    {"FtpOpen", "FtpOpenType", 1, 2, FRAME(m_nFtpOpenType)},
    {"Settings", "AddressInNewWindow", 0, 1, GLOBAL(g_bAddressInNewWindow)},
    {"Settings", "HisInNewWindow", 1, 0, GLOBAL(g_bHisInNewWindow)},
    {"Settings", "FileInNewWindow", 1, 0, GLOBAL(g_bFileInNewWindow)},
    {"Settings", "HomeInNewWindow", 1, 0, GLOBAL(g_bHomeInNewWindow)},
    {"Settings", "ActiveFileNew", 1, 0, FRAME(m_bActiveFileNew)},
    {"Settings", "GoProxyMenu", 1, 0, FRAME(m_bGoProxyMenu)},
    {"Settings", "AutoSave", 2, 5, FRAME(m_nAutoSave)},
    {"Settings", "CateWithSite", 1, 0, FRAME(m_bCateWithSite)},
    {"Settings", "ImgCateWithSite", 1, 0, FRAME(m_bImgCateWithSite)},
    {"Settings", "ConfirmExit", 1, 0, GLOBAL(g_bConfirmExit)},
    {"Settings", "UseSC", 0, 1, FRAME(m_bUseSC)},
    {"Settings", "UseAlias", 1, 0, FRAME(m_bUseAlias)},
    {"Settings", "CloseSequence", 2, 0, FRAME(m_nCloseSequence)},
    {"Settings", "ConfirmCloseAll", 1, 0, GLOBAL(g_bConfirmCloseAll)},
    {"Settings", "ConfirmCloseAllKeepCur", 1, 0, GLOBAL(g_bConfirmCloseAllKeepCur)},
    {"Settings", "ConfirmCloseLock", 1, 0, GLOBAL(g_bConfirmCloseLock)},
    {"Settings", "NewWindow", 0, 8, FRAME(m_nNewWindow)},
    {"Settings", "AllowDBC", 1, 2, FRAME(m_nAllowDBC)},
    {"Settings", "AllowMC", 4, 1, FRAME(m_nAllowMC)},
    {"Settings", "AllowRC", 5, 0, FRAME(m_nAllowRC)},
    {"Settings", "LDbClickTabBlank", 32772, 32852, FRAME(m_nLDbClickTabBlank)},
    {"Settings", "RDbClickTabBlank", 32773, 32772, FRAME(m_nRDbClickTabBlank)},
    {"Mouse", "LDbClick", 0, 32776, FRAME(m_nLDbClick)},
    {"Mouse", "LButtonDown", 0, 1, FRAME(m_nLButtonDown)},
    {"Mouse", "MButtonDown", 0, 32776, FRAME(m_nMButtonDown)},
    {"Mouse", "RButtonDown", 0, 1, FRAME(m_nRButtonDown)},
    {"Mouse", "LeftRight", 0, 32787, FRAME(m_nLeftRight)},
    {"Mouse", "RightLeft", 0, 32788, FRAME(m_nRightLeft)},
    {"Mouse", "ShowGesture", 1, 0, FRAME(m_bShowGesture)},
    {"Mouse", "WheelTab", 1, 0, FRAME(m_bWheelTab)},
    {"Mouse", "ImgUp", 6, 2, FRAME(m_nImgUp)},
    {"Mouse", "ImgDown", 1, 2, FRAME(m_nImgDown)},
    {"Mouse", "ImgLeft", 3, 2, FRAME(m_nImgLeft)},
    {"Mouse", "ImgRight", 1, 2, FRAME(m_nImgRight)},
    {"Mouse", "TextUp", 7, 1, FRAME(m_nTextUp)},
    {"Mouse", "TextDown", 9, 1, FRAME(m_nTextDown)},
    {"Mouse", "TextLeft", 2, 1, FRAME(m_nTextLeft)},
    {"Mouse", "TextRight", 3, 1, FRAME(m_nTextRight)},
    {"Mouse", "LinkUp", 9, 1, FRAME(m_nLinkUp)},
    {"Mouse", "LinkDown", 3, 1, FRAME(m_nLinkDown)},
    {"Mouse", "LinkLeft", 2, 1, FRAME(m_nLinkLeft)},
    {"Mouse", "LinkRight", 3, 1, FRAME(m_nLinkRight)},
    {"Mouse", "SimuDragLink", 1, 0, FRAME(m_bSimuDragLink)},
    {"Mouse", "RMouseDrag", 0, 1, FRAME(m_bRMouseDrag)},
    {"Mouse", "RMouseGesture", 0, 1, FRAME(m_bRMouseGesture)},
    {"Settings", "MenuStyle", 0, 1, FRAME(m_nMenuStyle)},
    {"Settings", "BlankMonitorClip", 1, 0, FRAME(m_bBlankMonitorClip)},
    {"Settings", "CleanAllMode", 127, 126, FRAME(m_nCleanAllMode)},
    {"Settings", "NameByTitle", 1, 0, FRAME(m_bNameByTitle)},
    {"Settings", "SavePageByDate", 0, 1, FRAME(m_bSavePageByDate)},
    {"Settings", "ShowSortSaveDlg", 1, 0, FRAME(m_bShowSortSaveDlg)},
    {"Shortcuts", "UseIeKey", 0, 1, FRAME(m_bUseIeKey)},
};

// Each other value differs from its default. For the Domains keys, the empty string is not the
// default.
const TextOption kDeferredTexts[] = {
    {"Settings", "StatusDispFormat", "L_J_D:E:F", "A_B", &CFrameOptions::m_strStatusDispFormat},
    {"Settings", "FormMainPwd", "", "x7Qk", &CFrameOptions::m_strFormMainPwd},
    {"FtpOpen", "FtpExePath", "", "C:\\Tools\\ftp.exe", &CFrameOptions::m_strFtpExePath},
    {"Settings", "SortSaveFolder", "", "新闻", &CFrameOptions::m_strSortSaveFolder},
    {"Domains", "CE1", "http://www.", "https://", &CFrameOptions::m_strCE1},
    {"Domains", "CE2", ".com", ".org", &CFrameOptions::m_strCE2},
    {"Domains", "SE1", "http://www.", "ftp://", &CFrameOptions::m_strSE1},
    {"Domains", "SE2", ".net", ".cn", &CFrameOptions::m_strSE2},
    {"Domains", "CSE1", "http://www.", "http://", &CFrameOptions::m_strCSE1},
    {"Domains", "CSE2", ".com.cn", ".edu", &CFrameOptions::m_strCSE2},
};

using plenqtest::kSavedMouseKeys;
using plenqtest::kSavedSearchKeys;
using plenqtest::kSavedSettingsKeys;

// Each test gets a fresh folder containing a program folder, a Resource folder and a user folder
// with its own INI. Everything the application read from its profile and paths is saved first.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, tmp);
        char name[64];
        // The process id and a running counter make the folder unique across processes and across
        // the tests of one run.
        sprintf(name, "plenq_settings_%lu_%d\\", GetCurrentProcessId(), ++s_counter);
        m_dir = std::string(tmp) + name;
        // Removes what a crashed earlier run may have left, so CreateDirectoryA below can succeed.
        plenqtest::DeleteTree(m_dir);
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr));
        m_programDir = m_dir + "program\\";
        m_userDir = m_programDir + "PlenqUser\\";
        CreateDirectoryA(m_programDir.c_str(), nullptr);
        CreateDirectoryA((m_programDir + "Resource").c_str(), nullptr);
        CreateDirectoryA(m_userDir.c_str(), nullptr);
        // The profile sits in the user folder, where LoadSettings and SaveSettings read and write.
        m_ini = m_userDir + "PlenqExplorer.ini";

        // The profile name may be null. An empty string is saved instead, to avoid constructing a
        // string from null.
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldCmdShow = theApp.m_nCmdShow;
        m_oldAppPath = theApp.m_strAppPath;
        m_oldUserPath = theApp.m_strUserPath;
        // Saved because the deferred start changes the current folder (DefaultDir becomes the
        // current folder).
        GetCurrentDirectoryA(MAX_PATH, m_oldCurrentDir);
        // Every read and write of the application's profile now goes to this test's INI.
        theApp.SetProfilePath(m_ini.c_str());
        // The deferred start's default-browser question is done for today.
        plenqtest::IniWrite(m_ini, "UpdateSet", "setdefaultie", plenqtest::TodayText());
        theApp.m_strAppPath = m_programDir.c_str();
        theApp.m_strUserPath = m_userDir.c_str();
        // A fixed starting value, so the Zoomed tests can see whether LoadSettings changed it.
        theApp.m_nCmdShow = SW_SHOWNORMAL;
    }

    void TearDown() override
    {
        // The frame goes first, while the profile and paths it was built with are still in place.
        m_frame.reset();
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_nCmdShow = m_oldCmdShow;
        theApp.m_strAppPath = m_oldAppPath;
        theApp.m_strUserPath = m_oldUserPath;
        SetCurrentDirectoryA(m_oldCurrentDir);
        // Also deletes the INI and any files the deferred start copied.
        plenqtest::DeleteTree(m_dir);
    }

    void Set(const char* section, const char* key, const std::string& value)
    {
        // WritePrivateProfileStringA creates the file and the section when they are missing.
        WritePrivateProfileStringA(section, key, value.c_str(), m_ini.c_str());
    }
    // Stores the number as decimal text, as the profile keeps it.
    void SetInt(const char* section, const char* key, int value) { Set(section, key, std::to_string(value)); }
    std::string Get(const char* section, const char* key)
    {
        return plenqtest::IniRead(m_ini, section, key);
    }

    // A frame as the start constructs it, without its window.
    CMainFrame* NewFrame()
    {
        // The previous frame is destroyed before the next is built, so at most one frame exists at
        // a time.
        m_frame.reset();
        m_frame.reset(new CMainFrame);
        // The constructor-phase loader is called directly. It fills the window rectangle and the
        // theme names before any window exists.
        LoadFrameConstructorSettings(&m_frame->FrameOptions(), &m_frame->m_rectWindow);
        return m_frame.get();
    }

    // Fills every target of the tables with a value no key gives, so that a value that is
    // not read shows.
    template <class Table>
    void Poison(const Table& table, CFrameOptions& o)
    {
        // -777 is neither a default nor an other value in any table, so any option the loader
        // skips shows as -777.
        for (const IntOption& opt : table) opt.Target(o) = -777;
    }
    template <class Table>
    void PoisonTexts(const Table& table, CFrameOptions& o)
    {
        // "poison" is not a value any text row expects.
        for (const TextOption& opt : table) o.*opt.member = "poison";
    }

    std::unique_ptr<CMainFrame> m_frame;
    std::string m_dir, m_programDir, m_userDir, m_ini;
    // These guards cover the two values of that key which tests in this fixture overwrite.
    plenqtest::RegValueGuard m_debugger{HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger"};
    plenqtest::RegValueGuard m_saveDir{HKEY_CURRENT_USER, kIeMain, "Save Directory"};

private:
    std::string m_oldProfile;
    int m_oldCmdShow = SW_SHOWNORMAL;
    CString m_oldAppPath, m_oldUserPath;
    char m_oldCurrentDir[MAX_PATH] = "";
    // Counts the fixtures of this run, to give each folder its own name.
    static int s_counter;
};
int SettingsTest::s_counter = 0;

// ---- Constructor phase: window rectangle and theme names --------------------------------

TEST_F(SettingsTest, WindowRectangleFromStoredEdges)
{
    // The width limit for a stored window depends on the screen, so two cases compute their right
    // edge from it.
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const char* const absent = nullptr;
    struct Case
    {
        const char* name;
        const char* left;
        const char* top;
        const char* right;
        const char* bottom;
        RECT expected;
    };
    // A window from 0 to screen - 51 is one pixel narrower than the limit and is kept. A window to
    // screen - 50 reaches the limit and falls back.
    const std::string narrowRight = std::to_string(screen - 51);
    const std::string wideRight = std::to_string(screen - 50);
    // The fallback window is 960 by 660 at (100, 100). A missing right or bottom edge is the left
    // or top edge plus that size: left 30 gives right 990. A left or top below -29 moves that edge
    // to 100 and resets the opposite edge by the same size, so top -3000 gives 100 and 760. Text
    // that is not a number reads as 0, so "abc" gives left 0 and right 960.
    const Case cases[] = {
        {"missing keys give the fallback window", absent, absent, absent, absent, {100, 100, 1060, 760}},
        {"stored edges are kept", "50", "60", "850", "700", {50, 60, 850, 700}},
        {"missing right and bottom follow left and top", "30", "40", absent, absent, {30, 40, 990, 700}},
        {"left below -29 moves the window to 100", "-30", "20", "500", "600", {100, 20, 1060, 600}},
        {"top below -29 moves the window to 100", "20", "-3000", "700", "600", {20, 100, 700, 760}},
        {"-29 itself is kept (a maximised window's edge)", "-29", "-29", "800", "600", {-29, -29, 800, 600}},
        {"width one short of screen less 50 is kept", "0", "0", narrowRight.c_str(), "500",
         {0, 0, screen - 51, 500}},
        {"width of screen less 50 falls back", "0", "0", wideRight.c_str(), "500", {100, 100, 1060, 760}},
        {"inverted edges fall back", "500", "400", "100", "300", {100, 100, 1060, 760}},
        {"no height falls back", "10", "400", "900", "400", {100, 100, 1060, 760}},
        {"text that is no number reads as 0", "abc", "10", absent, "500", {0, 10, 960, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a missing file, so keys from the previous case cannot leak in.
        DeleteFileA(m_ini.c_str());
        if (c.left) Set("Settings", "windleft", c.left);
        if (c.top) Set("Settings", "windtop", c.top);
        if (c.right) Set("Settings", "windright", c.right);
        if (c.bottom) Set("Settings", "windbottom", c.bottom);
        // The rectangle is read when the frame is constructed, so a new frame is built for every
        // case.
        CMainFrame* f = NewFrame();
        EXPECT_EQ(c.expected.left, f->m_rectWindow.left);
        EXPECT_EQ(c.expected.top, f->m_rectWindow.top);
        EXPECT_EQ(c.expected.right, f->m_rectWindow.right);
        EXPECT_EQ(c.expected.bottom, f->m_rectWindow.bottom);
    }
}

TEST_F(SettingsTest, ThemeNamesDefaultAndStored)
{
    // With no theme keys stored, the constructor gives these default names.
    CMainFrame* f = NewFrame();
    EXPECT_EQ("Office2007.cjstyles", f->FrameOptions().m_strSkinFile);
    EXPECT_EQ("NormalBlue.ini", f->FrameOptions().m_strSkinIni);
    EXPECT_EQ("NormalSize", f->FrameOptions().m_strSkinFontSize);
    EXPECT_EQ(0, f->FrameOptions().m_bLocalSkins);

    // The section is written in lower case by the theme page; both spellings are one section.
    Set("settings", "skinRCFileName", "Vista.cjstyles");
    Set("Settings", "skinRCIniName", "NormalBlack.ini");
    Set("settings", "skinRCFontSize", "LargeSize");
    Set("settings", "skinLocalSkins", "1");
    // A new frame is needed, because the names are read only when a frame is constructed.
    f = NewFrame();
    EXPECT_EQ("Vista.cjstyles", f->FrameOptions().m_strSkinFile);
    EXPECT_EQ("NormalBlack.ini", f->FrameOptions().m_strSkinIni);
    EXPECT_EQ("LargeSize", f->FrameOptions().m_strSkinFontSize);
    EXPECT_EQ(1, f->FrameOptions().m_bLocalSkins);
}

// ---- LoadSettings ---------------------------------------------------------------------------

TEST_F(SettingsTest, LoadSettingsGivesDefaultsForMissingKeys)
{
    CMainFrame* f = NewFrame();
    // Every target gets a value no key gives, so a default that is not set leaves -777 behind.
    Poison(kLoadSettingsInts, f->FrameOptions());
    PoisonTexts(kLoadSettingsTexts, f->FrameOptions());
    // LoadSettings fills the options of the frame that exists now. The last test below shows it
    // does nothing without one.
    theApp.LoadSettings();
    for (const IntOption& opt : kLoadSettingsInts) EXPECT_EQ(opt.defaultValue, opt.Target(f->FrameOptions())) << opt.key;
    for (const TextOption& opt : kLoadSettingsTexts) EXPECT_EQ(opt.defaultValue, f->FrameOptions().*opt.member) << opt.key;
    // PopupBound is kept in hundredths of a second: the default 120 gives 1.2 seconds.
    EXPECT_DOUBLE_EQ(1.2, f->FrameOptions().PopupBoundSeconds());
    EXPECT_DOUBLE_EQ(1.0, g_dScrollSpeed);
    // Zoomed defaults to 1: the window starts maximised.
    EXPECT_EQ(SW_SHOWMAXIMIZED, theApp.m_nCmdShow);
    // With no ExpBar stored, no panel command is chosen for the start.
    EXPECT_EQ(0, f->m_nStartPanelCommand);
}

TEST_F(SettingsTest, LoadSettingsReadsStoredValues)
{
    for (const IntOption& opt : kLoadSettingsInts) SetInt(opt.section, opt.key, opt.otherValue);
    for (const TextOption& opt : kLoadSettingsTexts) Set(opt.section, opt.key, opt.otherValue);
    // The flying-advertisement killer stays on only with its script beside the program.
    plenqtest::WriteFileText(m_programDir + "Resource\\KillFlying.htm",
                             "<script language=\"javascript\">document.title = document.title;</script>");
    CMainFrame* f = NewFrame();
    // Set to values other than the ones every start assigns, so the reset shows.
    f->FrameOptions().m_nMaxTabWidth = 77;
    f->FrameOptions().m_nNewTabPos = 0;
    theApp.LoadSettings();
    for (const IntOption& opt : kLoadSettingsInts) EXPECT_EQ(opt.otherValue, opt.Target(f->FrameOptions())) << opt.key;
    for (const TextOption& opt : kLoadSettingsTexts) EXPECT_EQ(opt.otherValue, f->FrameOptions().*opt.member) << opt.key;
    // The stored PopupBound of 250 hundredths gives 2.5 seconds.
    EXPECT_DOUBLE_EQ(2.5, f->FrameOptions().PopupBoundSeconds());
    // Zoomed 0 leaves the show command the process was started with.
    EXPECT_EQ(SW_SHOWNORMAL, theApp.m_nCmdShow);
    // Never read: set anew at every start.
    EXPECT_EQ(200, f->FrameOptions().m_nMaxTabWidth);
    EXPECT_EQ(1, f->FrameOptions().m_nNewTabPos);
}

TEST_F(SettingsTest, LoadSettingsDerivedValuesAndRanges)
{
    struct Case
    {
        const char* key;
        int stored;
        int expected;
        int CFrameOptions::*member;
        int* global;
    };
    // Out-of-range values are clamped into each key's range: DefFontSize to 0..4, SrSpeed to 1..3,
    // and both transparencies to 5..255. For example, 9 gives 4 and 0 gives 5.
    const Case cases[] = {
        {"DefFontSize", 9, 4, nullptr, &g_nDefFontSize},
        {"DefFontSize", -3, 0, nullptr, &g_nDefFontSize},
        {"SrSpeed", 0, 1, &CFrameOptions::m_nSrSpeed, nullptr},
        {"SrSpeed", 7, 3, &CFrameOptions::m_nSrSpeed, nullptr},
        {"CollectorTrans", 0, 5, &CFrameOptions::m_nCollectorTrans, nullptr},
        {"CollectorTrans", 999, 255, &CFrameOptions::m_nCollectorTrans, nullptr},
        {"MonitorTrans", -1, 5, &CFrameOptions::m_nMonitorTrans, nullptr},
        {"MonitorTrans", 256, 255, &CFrameOptions::m_nMonitorTrans, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        // The key is overwritten with each case, so only one stored value is in play at a time.
        SetInt("Settings", c.key, c.stored);
        CMainFrame* f = NewFrame();
        theApp.LoadSettings();
        EXPECT_EQ(c.expected, c.member ? f->FrameOptions().*c.member : *c.global);
    }

    // The scroll-speed factor is SpeedSeed hundredths, and 1.0 for 0.
    const struct { int seed; double factor; } speeds[] = {{0, 1.0}, {100, 1.0}, {150, 1.5}, {25, 0.25}};
    for (const auto& s : speeds) {
        // Each seed replaces the last, and a new frame is built before each load.
        SetInt("Settings", "SpeedSeed", s.seed);
        NewFrame();
        theApp.LoadSettings();
        EXPECT_DOUBLE_EQ(s.factor, g_dScrollSpeed) << "SpeedSeed=" << s.seed;
    }
}

TEST_F(SettingsTest, ExpBarChoosesThePanelOpenedAtStart)
{
    const struct { const char* expBar; int command; } cases[] = {
        {"历史", 32842},       // history
        {"我的最爱", 33258},   // favorites: the panel command, not the favorites menu button
        {"目录", 32964},       // folder
        {"资源", 32969},       // resources
        {"收藏夹", 0},         // names no panel
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expBar);
        Set("Settings", "ExpBar", c.expBar);
        CMainFrame* f = NewFrame();
        theApp.LoadSettings();
        // A name that matches no panel, and an empty name, both give command 0.
        EXPECT_EQ(c.command, f->m_nStartPanelCommand);
    }
}

TEST_F(SettingsTest, SilentKeepsTheScriptDebuggerSwitchInStep)
{
    struct Case
    {
        const char* name;
        int silent;
        const char* before;  // null: the value is missing
        const char* after;
    };
    // Silent 1 wants "yes" and Silent 0 wants "no". A value that already agrees, ignoring letter
    // case, is not rewritten, so "NO" and "Yes" keep their spelling.
    const Case cases[] = {
        {"Silent 1 turns the debugger off", 1, "no", "yes"},
        {"Silent 0 turns it back on", 0, "yes", "no"},
        {"a missing value is written", 1, nullptr, "yes"},
        {"an equal value is left as it is", 0, "NO", "NO"},
        {"an equal value is left as it is (on)", 1, "Yes", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets or deletes the registry value before the load, so each case starts from its own
        // state.
        SetRegText("Disable Script Debugger", c.before);
        SetInt("Settings", "Silent", c.silent);
        NewFrame();
        theApp.LoadSettings();
        EXPECT_EQ(c.after, GetRegText("Disable Script Debugger"));
    }
}

TEST_F(SettingsTest, LoadSettingsWithoutFrameDoesNothing)
{
    SetInt("Settings", "KillPop", 1);
    g_bKillPop = 0;
    // Destroying the only frame leaves g_pMainFrame null, as the next line requires.
    m_frame.reset();
    ASSERT_EQ(nullptr, g_pMainFrame);
    theApp.LoadSettings();
    theApp.SaveSettings();
    // KillPop was stored as 1, but with no frame it is not read.
    EXPECT_EQ(0, g_bKillPop);
    // With no frame, SaveSettings writes nothing: TabSize stays missing from the file.
    EXPECT_EQ("", Get("Settings", "TabSize"));
}

// ---- Window creation: the favorites bars' keys ---------------------------------------------

TEST_F(SettingsTest, FavoritesBarKeysReadAtWindowCreation)
{
    // The keys that are read only when the window is created, not by LoadSettings or the deferred
    // start.
    const IntOption ints[] = {
        {"Settings", "CompactFavBar", 0, 1, GLOBAL(g_bCompactFavBar)},
        {"Settings", "MenuSize", 50, 80, FRAME(m_nMenuSize)},
        {"Settings", "ShowHiddenFav", 0, 1, FRAME(m_bShowHiddenFav)},
        {"Settings", "SingleMenu", 0, 1, GLOBAL(g_bSingleMenu)},
        {"Settings", "UseDefaultLinkPath", 1, 0, FRAME(m_bUseDefaultLinkPath)},
        {"Settings", "FavShowUrl", 1, 0, FRAME(m_bFavShowUrl)},
    };
    const TextOption texts[] = {
        {"Settings", "FavPath", "", "D:\\收藏", &CFrameOptions::m_strFavPath},
        {"Settings", "LinkPath", "", "D:\\收藏\\链接\\", &CFrameOptions::m_strLinkPath},
    };
    CMainFrame* f = NewFrame();
    // Poisoned as before, so that the first call must apply every default.
    Poison(ints, f->FrameOptions());
    PoisonTexts(texts, f->FrameOptions());
    LoadFavoritesBarSettings(&f->FrameOptions());
    for (const IntOption& opt : ints) EXPECT_EQ(opt.defaultValue, opt.Target(f->FrameOptions())) << opt.key;
    for (const TextOption& opt : texts) EXPECT_EQ(opt.defaultValue, f->FrameOptions().*opt.member) << opt.key;

    for (const IntOption& opt : ints) SetInt(opt.section, opt.key, opt.otherValue);
    for (const TextOption& opt : texts) Set(opt.section, opt.key, opt.otherValue);
    LoadFavoritesBarSettings(&f->FrameOptions());
    for (const IntOption& opt : ints) EXPECT_EQ(opt.otherValue, opt.Target(f->FrameOptions())) << opt.key;
    for (const TextOption& opt : texts) EXPECT_EQ(opt.otherValue, f->FrameOptions().*opt.member) << opt.key;
    // These two globals were set to their other values above. They are put back to their defaults
    // so that later tests do not see them.
    g_bCompactFavBar = 0;
    g_bSingleMenu = 0;

    // FavPath loses one trailing backslash, never the trail byte of a double-byte character.
    const struct
    {
        const char* stored;
        const char* expected;
    } paths[] = {
        {"D:\\Favorites\\", "D:\\Favorites"},
        {"D:\\Favorites", "D:\\Favorites"},
        {"D:\\Favorites\\\\", "D:\\Favorites\\"},
        {"\\", ""},
        {"D:\\\xB5\x5C", "D:\\\xB5\x5C"},
        {"D:\\\xB5\x5C\\", "D:\\\xB5\x5C"},
    };
    for (const auto& c : paths) {
        Set("Settings", "FavPath", c.stored);
        LoadFavoritesBarSettings(&f->FrameOptions());
        EXPECT_EQ(c.expected, f->FrameOptions().m_strFavPath) << c.stored;
    }
    // Given no options, the call must return without touching anything.
    LoadFavoritesBarSettings(nullptr);  // no frame: nothing happens
}

// ---- SaveSettings ---------------------------------------------------------------------------

TEST_F(SettingsTest, SaveSettingsWritesExactlyItsKeysInOrder)
{
    // Keys that SaveSettings does not own must survive, in this section and in another one.
    Set("Settings", "Unrelated", "keep");
    Set("Other", "Key", "keep");
    CMainFrame* f = NewFrame();
    // Saving clears the proxy-list change flag.
    g_bProxyListChanged = 1;
    theApp.SaveSettings();
    EXPECT_EQ(0, g_bProxyListChanged);

    // "Unrelated" was in the file first, so it keeps its place. The saved keys follow it in their
    // fixed order.
    std::vector<std::string> expected = {"Unrelated"};
    expected.insert(expected.end(), std::begin(kSavedSettingsKeys), std::end(kSavedSettingsKeys));
    // SectionKeys keeps the file's order, so a key written out of order, twice, or not at all
    // fails here.
    EXPECT_EQ(expected, SectionKeys(m_ini, "Settings"));
    EXPECT_EQ(std::vector<std::string>(std::begin(kSavedSearchKeys), std::end(kSavedSearchKeys)),
              SectionKeys(m_ini, "Search"));
    EXPECT_EQ(std::vector<std::string>(std::begin(kSavedMouseKeys), std::end(kSavedMouseKeys)),
              SectionKeys(m_ini, "Mouse"));
    EXPECT_EQ(std::vector<std::string>{"Key"}, SectionKeys(m_ini, "Other"));
    EXPECT_EQ("keep", Get("Settings", "Unrelated"));
    (void)f;
}

TEST_F(SettingsTest, SaveSettingsWritesTheValuesInMemory)
{
    CMainFrame* f = NewFrame();
    g_bKillPop = 1;
    g_bLinkInNewWindow = 1;
    g_nDefFontSize = 3;
    // Set to a value that differs from what a new frame holds, so the write shows.
    g_bPageMax = 0;
    f->FrameOptions().m_nTabSize = 44;
    f->FrameOptions().m_strCurrentProxy = "127.0.0.1:8080";
    f->FrameOptions().m_strCurrentProxyName = "本机";
    // m_nNewTabPos is stored under NewSequence.
    f->FrameOptions().m_nNewTabPos = 2;
    f->FrameOptions().m_strSkinName = "blue";
    f->FrameOptions().m_strBGColor = "#E0E0E0";
    f->FrameOptions().m_bSearchMatchWhole = 1;
    f->FrameOptions().m_bRMouseGesture = 1;
    f->FrameOptions().m_strSortSaveFolder = "D:\\存档\\";
    f->FrameOptions().m_nExpWidth = 333;
    theApp.SaveSettings();

    EXPECT_EQ("1", Get("Settings", "KillPop"));
    EXPECT_EQ("1", Get("Settings", "LinkInNewWindow"));
    EXPECT_EQ("3", Get("Settings", "DefFontSize"));
    EXPECT_EQ("0", Get("Settings", "PageMax"));
    EXPECT_EQ("44", Get("Settings", "TabSize"));
    EXPECT_EQ("127.0.0.1:8080", Get("Settings", "CurrentProxy"));
    EXPECT_EQ("本机", Get("Settings", "CurrentProxyName"));
    EXPECT_EQ("2", Get("Settings", "NewSequence"));
    EXPECT_EQ("blue", Get("Settings", "SkinName"));
    EXPECT_EQ("#E0E0E0", Get("Settings", "BGColor"));
    EXPECT_EQ("1", Get("Search", "SearchMatchWhole"));
    EXPECT_EQ("1", Get("Mouse", "RMouseGesture"));
    EXPECT_EQ("D:\\存档\\", Get("Settings", "SortSaveFolder"));
    // The file holds 200, although no line here set MaxTabWidth.
    EXPECT_EQ("200", Get("Settings", "MaxTabWidth"));
    // Without a side bar no panel is open and its width is not written.
    EXPECT_EQ("", Get("Settings", "ExpBar"));
    EXPECT_EQ("", Get("Settings", "ExpWidth"));

    // What was saved is what the next start loads.
    g_bKillPop = 0;
    g_nDefFontSize = 2;
    f = NewFrame();
    theApp.LoadSettings();
    EXPECT_EQ(1, g_bKillPop);
    EXPECT_EQ(3, g_nDefFontSize);
    EXPECT_EQ(44, f->FrameOptions().m_nTabSize);
    EXPECT_EQ("#E0E0E0", f->FrameOptions().m_strBGColor);
}

// ---- The deferred start ---------------------------------------------------------------------

TEST_F(SettingsTest, DeferredStartGivesDefaultsForMissingKeys)
{
    CMainFrame* f = NewFrame();
    Poison(kDeferredInts, f->FrameOptions());
    PoisonTexts(kDeferredTexts, f->FrameOptions());
    // Quick keys with no stored text must be emptied, not left as they were.
    for (CString& key : f->FrameOptions().m_strQuickKeys) key = "poison";
    // Both globals are set opposite to what the deferred start gives them, so the assignment
    // shows.
    g_bLinkInNewWindow = 1;
    g_bFavInNewWindow = 0;
    f->PageCommands().m_nEncodingCommand = 0;
    // The deferred-start handler is called directly with zero arguments, without a window or a
    // message.
    f->OnDeferredInit(0, 0);

    for (const IntOption& opt : kDeferredInts) EXPECT_EQ(opt.defaultValue, opt.Target(f->FrameOptions())) << opt.key;
    for (const TextOption& opt : kDeferredTexts) EXPECT_EQ(opt.defaultValue, f->FrameOptions().*opt.member) << opt.key;
    for (const CString& key : f->FrameOptions().m_strQuickKeys) EXPECT_EQ("", key);
    EXPECT_EQ(0, g_bLinkInNewWindow);
    EXPECT_EQ(1, g_bFavInNewWindow);
    EXPECT_EQ(32837, f->PageCommands().m_nEncodingCommand);
    EXPECT_NE(0, f->CleanParts().status.m_tStartTime);
    // The tray icon offset must fall in 0..2047.
    EXPECT_GE(g_nTrayIconOffset, 0);
    EXPECT_LE(g_nTrayIconOffset, 2047);
    // No Filter.ini: empty lists, and the (empty) tables built from them.
    EXPECT_EQ(0, f->Filters().Lists().m_popFilter.GetCount());
    EXPECT_EQ(0, f->Filters().Lists().m_urlFilter.GetSize());
    // The rebuild flag is clear after the (empty) tables are built.
    EXPECT_EQ(0, f->Filters().Lists().m_bUrlFilterRebuild);
    EXPECT_EQ(0, f->AddressInputPart().m_urlAliases.GetCount());
    // No DownManager.ini and no default to copy: no manager, the default file types.
    EXPECT_EQ(0, f->PageTools().Downloads().Manager().index);
    EXPECT_EQ(".ZIP;.RAR;.EXE", f->PageTools().Downloads().Manager().watchedTypes);
}

TEST_F(SettingsTest, DeferredStartReadsStoredValues)
{
    for (const IntOption& opt : kDeferredInts) SetInt(opt.section, opt.key, opt.otherValue);
    for (const TextOption& opt : kDeferredTexts) Set(opt.section, opt.key, opt.otherValue);
    // The F2 to F12 keys are stored in the Shortcuts section.
    for (int i = 2; i <= 12; ++i) Set("Shortcuts", ("F" + std::to_string(i)).c_str(), "http://f" + std::to_string(i) + "/");
    CMainFrame* f = NewFrame();
    f->OnDeferredInit(0, 0);
    for (const IntOption& opt : kDeferredInts) EXPECT_EQ(opt.otherValue, opt.Target(f->FrameOptions())) << opt.key;
    for (const TextOption& opt : kDeferredTexts) EXPECT_EQ(opt.otherValue, f->FrameOptions().*opt.member) << opt.key;
    // F2 lands in slot 0 and F12 in slot 10, so the index is the key number minus 2.
    for (int i = 0; i < 11; ++i) EXPECT_EQ("http://f" + std::to_string(i + 2) + "/", f->FrameOptions().m_strQuickKeys[i].str());
}

TEST_F(SettingsTest, DeferredStartCopiesMissingUserFilesOnly)
{
    const char* const names[] = {"DownManager.ini", "CollectorScript.txt", "Proxy.ini"};
    // A default sits in Resource under the user file's name plus ".default".
    for (const char* name : names)
        plenqtest::WriteFileText(m_programDir + "Resource\\" + name + ".default", std::string("default of ") + name);
    // The user already has a proxy list of his own.
    plenqtest::WriteFileText(m_userDir + "Proxy.ini", "mine");

    CMainFrame* f = NewFrame();
    f->OnDeferredInit(0, 0);
    // Missing user files are copied from their defaults.
    EXPECT_EQ("default of DownManager.ini", plenqtest::ReadFileText(m_userDir + "DownManager.ini"));
    EXPECT_EQ("default of CollectorScript.txt", plenqtest::ReadFileText(m_userDir + "CollectorScript.txt"));
    // An existing user file is never overwritten by its default.
    EXPECT_EQ("mine", plenqtest::ReadFileText(m_userDir + "Proxy.ini"));

    // A user file that another program holds open for writing is kept.
    plenqtest::WriteFileText(m_userDir + "CollectorScript.txt", "my script");
    // Opened for reading and writing, while sharing both, as another program could hold it.
    HANDLE held = CreateFileA((m_userDir + "CollectorScript.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // A second deferred start on the same frame runs while the file is held open.
    f->OnDeferredInit(0, 0);
    CloseHandle(held);
    EXPECT_EQ("my script", plenqtest::ReadFileText(m_userDir + "CollectorScript.txt"));
}

TEST_F(SettingsTest, DeferredStartReadsFilterListsAndAliases)
{
    const std::string filter = m_userDir + "Filter.ini";
    // Keys pop1 and pop2, then a gap at pop3, so pop4 is never read.
    plenqtest::IniWrite(filter, "PopFilter", "pop1", "http://ad.example/*");
    plenqtest::IniWrite(filter, "PopFilter", "pop2", "*popup*");
    plenqtest::IniWrite(filter, "PopFilter", "pop4", "after the gap");
    plenqtest::IniWrite(filter, "PopUnFilter", "pop1", "http://ok.example/");
    plenqtest::IniWrite(filter, "UrlFilter", "url1", "*.doubleads.example/*");
    // An empty url2 ends the list just as a gap does, so url3 is not read.
    plenqtest::IniWrite(filter, "UrlFilter", "url2", "");
    plenqtest::IniWrite(filter, "UrlFilter", "url3", "after an empty value");
    Set("Alias", "A0", "mail");
    Set("Alias", "U0", "http://mail.example/");
    // An alias with spaces around it is stored trimmed. The lookup below uses the trimmed name.
    Set("Alias", "A1", "  新闻  ");
    Set("Alias", "U1", "http://news.example/");
    // A2 has no U2, so reading stops here and A3 is never reached.
    Set("Alias", "A2", "nourl");
    Set("Alias", "A3", "late");
    Set("Alias", "U3", "http://late.example/");

    CMainFrame* f = NewFrame();
    f->OnDeferredInit(0, 0);

    ASSERT_EQ(2, f->Filters().Lists().m_popFilter.GetCount());
    EXPECT_EQ("http://ad.example/*", f->Filters().Lists().m_popFilter.GetHead());
    EXPECT_EQ("*popup*", f->Filters().Lists().m_popFilter.GetTail());
    ASSERT_EQ(1, f->Filters().Lists().m_popUnFilter.GetCount());
    EXPECT_EQ("http://ok.example/", f->Filters().Lists().m_popUnFilter.GetHead());
    ASSERT_EQ(1, f->Filters().Lists().m_urlFilter.GetSize());
    EXPECT_EQ("*.doubleads.example/*", f->Filters().Lists().m_urlFilter[0]);
    EXPECT_EQ(0, f->Filters().Lists().m_urlUnFilter.GetSize());
    // The URL tables are built from the lists read.
    EXPECT_EQ(0, f->Filters().Lists().m_bUrlFilterRebuild);
    // The table built from the single pattern blocks a matching address.
    EXPECT_TRUE(f->Filters().IsUrlBlocked("http://x.doubleads.example/a.gif"));

    // Only the aliases before the first one without an address are kept.
    EXPECT_EQ(2, f->AddressInputPart().m_urlAliases.GetCount());
    CString url;
    EXPECT_TRUE(f->AddressInputPart().m_urlAliases.Lookup("mail", url));
    EXPECT_EQ("http://mail.example/", url);
    EXPECT_TRUE(f->AddressInputPart().m_urlAliases.Lookup("新闻", url));
    EXPECT_EQ("http://news.example/", url);
    EXPECT_FALSE(f->AddressInputPart().m_urlAliases.Lookup("late", url));
}

TEST_F(SettingsTest, DownloadManagerChoice)
{
    struct Case
    {
        const char* name;
        const char* index;     // null: ManagerIndex missing
        const char* script;    // the "S" value of that index; null: missing
        const char* types;     // null: MonitorFileType missing
        int expectedIndex;
        const char* expectedScript;
        const char* expectedTypes;
    };
    // A "\n" in the stored template becomes a line break (CR LF) in memory. An empty or missing
    // template for the chosen index, or a negative index, means no manager. MonitorFileType is
    // read whether or not a manager is chosen, and falls back to ".ZIP;.RAR;.EXE".
    const Case cases[] = {
        {"a chosen manager with a two-line template", "2", "a();\\nb(\"%download_url\");", ".ZIP;.MP3", 2,
         "a();\r\nb(\"%download_url\");", ".ZIP;.MP3"},
        {"an empty template means no manager", "3", "", nullptr, 0, "", ".ZIP;.RAR;.EXE"},
        {"a missing template means no manager", "4", nullptr, nullptr, 0, "", ".ZIP;.RAR;.EXE"},
        {"a negative index means no manager", "-1", nullptr, nullptr, 0, "", ".ZIP;.RAR;.EXE"},
        {"no index: no manager", nullptr, nullptr, ".EXE", 0, "", ".EXE"},
    };
    const std::string file = m_userDir + "DownManager.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh file, so keys from the previous case cannot leak in.
        DeleteFileA(file.c_str());
        // S1 is always present, so a case that wrongly read S1 would show "other();".
        plenqtest::IniWrite(file, "DownManager", "S1", "other();");
        if (c.index) {
            plenqtest::IniWrite(file, "DownManager", "ManagerIndex", c.index);
            if (c.script) plenqtest::IniWrite(file, "DownManager", std::string("S") + c.index, c.script);
        }
        if (c.types) plenqtest::IniWrite(file, "DownManager", "MonitorFileType", c.types);
        DownloadManagerSettings o;
        // A value no case gives, so an index that is never assigned shows.
        o.index = 99;
        LoadDownloadManager(file.c_str(), o);
        EXPECT_EQ(c.expectedIndex, o.index);
        EXPECT_EQ(c.expectedScript, o.script);
        EXPECT_EQ(c.expectedTypes, o.watchedTypes);
    }
    // An unreadable file gives no manager and the default types.
    DownloadManagerSettings o;
    // A file in a folder that does not exist cannot be read. The result is the same as for no
    // manager.
    LoadDownloadManager((m_userDir + "missing\\DownManager.ini").c_str(), o);
    EXPECT_EQ(0, o.index);
    EXPECT_EQ(".ZIP;.RAR;.EXE", o.watchedTypes);
}

TEST_F(SettingsTest, SaveFolderRules)
{
    const CString program = "C:\\Plenq\\";
    const CString docs = "C:\\users\\me\\Documents";
    struct Case
    {
        const char* value;
        const char* fallback;
        const char* expected;
    };
    // A leading ".\\" is replaced by the program folder. Every result ends in exactly one
    // backslash. An empty value becomes the documents folder plus the fallback name. Anything
    // else, including "..\\x", is kept as given, with a backslash added if needed.
    const Case cases[] = {
        {".\\Save", "My Html", "C:\\Plenq\\Save\\"},
        {".\\", "My Html", "C:\\Plenq\\"},
        {"D:\\Pages\\", "My Html", "D:\\Pages\\"},
        {"D:\\Pages", "My Html", "D:\\Pages\\"},
        {"", "My Html", "C:\\users\\me\\Documents\\My Html\\"},
        {"", "My Html Sort", "C:\\users\\me\\Documents\\My Html Sort\\"},
        {"", "My Pictures", "C:\\users\\me\\Documents\\My Pictures\\"},
        {"..\\x", "My Html", "..\\x\\"},
        // The last byte of this path is the trail byte of a double-byte character, not a
        // backslash.
        {"D:\\\xB5\x5C", "My Html", "D:\\\xB5\x5C\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ResolveSaveFolder(c.value, program, docs, c.fallback)) << c.value;
}

TEST_F(SettingsTest, DeferredStartSetsTheSaveFolders)
{
    char docsPath[MAX_PATH] = "";
    // The real documents folder, since the deferred start resolves empty values against it.
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, docsPath)));
    std::string docs = docsPath;
    // Any trailing backslash is removed, so each expectation adds exactly one.
    if (!docs.empty() && docs.back() == '\\') docs.pop_back();

    // Empty values: the documents folder; the system browser's save folder is left alone.
    SetRegText("Save Directory", "C:\\untouched");
    CMainFrame* f = NewFrame();
    f->OnDeferredInit(0, 0);
    // All three folders are empty, so each becomes the documents folder plus its own fallback
    // name.
    EXPECT_EQ(docs + "\\My Html\\", theApp.m_strSavePath.str());
    EXPECT_EQ(docs + "\\My Html Sort\\", theApp.m_strSortSavePath.str());
    EXPECT_EQ(docs + "\\My Pictures\\", theApp.m_strImagePath.str());
    EXPECT_EQ("C:\\untouched", GetRegText("Save Directory"));

    // Stored values: ".\" is the program folder; DefaultDir becomes the current folder and
    // the system browser's save folder.
    CreateDirectoryA((m_programDir + "Saved").c_str(), nullptr);
    Set("Settings", "DefaultDir", ".\\Saved");
    Set("Settings", "DefaultDirSort", ".\\Sorted\\");
    Set("Settings", "ImagePath", m_dir + "Pictures");
    f = NewFrame();
    f->OnDeferredInit(0, 0);
    EXPECT_EQ(m_programDir + "Saved\\", theApp.m_strSavePath.str());
    EXPECT_EQ(m_programDir + "Sorted\\", theApp.m_strSortSavePath.str());
    EXPECT_EQ(m_dir + "Pictures\\", theApp.m_strImagePath.str());
    // The registry value takes the save folder without its trailing backslash.
    EXPECT_EQ(m_programDir + "Saved", GetRegText("Save Directory"));
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    // The current folder may come back with different letter case, so the comparison ignores case.
    EXPECT_EQ(0, lstrcmpiA((m_programDir + "Saved").c_str(), current));
}

}  // namespace
