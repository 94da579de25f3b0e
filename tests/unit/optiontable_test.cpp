// The option table as a whole: every profile key with the default the program documents, and
// one round trip of the whole profile through the start's reads and the saves.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "frame/Settings.h"
#include "common/DownloadControl.h"
#include "common/Guard.h"
#include "TestSupport.h"
#include "SavedOptions.h"

namespace {

const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";

// Every key of the profile and the default a missing key gives, as the program documents
// them (the window's right and bottom edges: with the default left and top edge; the
// download-control flags: without the system browser's settings).
struct DocumentedKey
{
    const char* section;
    const char* key;
    const char* defaultValue;
};

const DocumentedKey kDocumentedKeys[] = {
    // Before the frame exists.
    {"Settings", "ForbidMult", "0"}, {"Settings", "GroupPath", ""}, {"Settings", "SkinPath", ""},
    // The frame's constructor.
    {"Settings", "windleft", "100"}, {"Settings", "windtop", "100"}, {"Settings", "windright", "1060"},
    {"Settings", "windbottom", "760"}, {"settings", "skinRCFileName", "Office2007.cjstyles"},
    {"settings", "skinRCIniName", "NormalBlue.ini"}, {"settings", "skinRCFontSize", "NormalSize"},
    {"settings", "skinLocalSkins", "0"},
    // LoadSettings.
    {"Settings", "KillPop", "0"}, {"Settings", "KillAutoWin", "1"}, {"Settings", "KillDupWin", "1"},
    {"Settings", "KillListWin", "1"}, {"Settings", "NotConfirmPopupFilter", "1"},
    {"Settings", "PlayPopupFilterSound", "1"}, {"Settings", "PopupBound", "120"}, {"Settings", "FilterRefresh", "0"},
    {"Settings", "NotFilterClickDialog", "1"}, {"Settings", "UseUrlFilter", "0"}, {"Settings", "UseDialogFilter", "0"},
    {"Settings", "UseFlyingFilter", "0"}, {"Filter", "KillBlank", "1"}, {"Filter", "BlankContent", "<AD>"},
    {"Settings", "ReloadUnShownImage", "1"}, {"Settings", "EnableFilter", "15"}, {"Settings", "Zoomed", "1"},
    {"Settings", "TabSize", "20"}, {"Settings", "DefaultWebProxy", ""}, {"Settings", "ActiveNew", "1"},
    {"Settings", "OpenFolderOut", "1"}, {"Settings", "StartFolder", ""}, {"Settings", "ExpWidth", "200"},
    {"Settings", "ExpBar", ""}, {"Settings", "MinTabWidth", "22"}, {"Settings", "ShowDot", "1"},
    {"Settings", "ShowRead", "0"}, {"Settings", "Silent", "1"}, {"Settings", "DefFontSize", "2"},
    {"Settings", "DisScrollText", "0"}, {"Settings", "FilteBlank", "0"}, {"Settings", "Interval", "0"},
    {"Settings", "AutoScrollAfterDL", "0"}, {"Settings", "UseAutoScroll", "0"}, {"Settings", "SrSpeed", "1"},
    {"Settings", "AutoScrollPage", "0"}, {"Settings", "SpeedSeed", "100"}, {"Settings", "StartGroup", ""},
    {"Settings", "BGColor", "#FFFFFF"}, {"Settings", "AutoRefresh", "60"}, {"Settings", "AutoSetBG", "0"},
    {"Settings", "AnimateIcon", "0"}, {"Settings", "LockHomepage", "0"}, {"Settings", "MouseCtrlSpeed", "0"},
    {"Settings", "DisDownActivex", "1"}, {"Settings", "DownAll", "0"}, {"Settings", "CollectorTrans", "255"},
    {"Settings", "MonitorTrans", "180"}, {"Settings", "MaxTabWidth", "200"}, {"Settings", "NewSequence", "1"},
    // Once the window exists.
    {"Settings", "FullScreen", "0"}, {"Settings", "StartupMode", "0"}, {"Settings", "MaxWins", "100"},
    {"Settings", "Running", "0"}, {"Settings", "PageMax", "1"}, {"Settings", "KeepOnePage", "1"},
    {"Settings", "AutoRunExternal", "0"}, {"Settings", "ConfirmUnsafePage", "1"}, {"Settings", "DefaultProperty", "0"},
    {"Settings", "UseTargetFrameName", "1"},
    // While the window is created.
    {"Settings", "CompactFavBar", "0"}, {"Settings", "MenuSize", "50"}, {"Settings", "ShowHiddenFav", "0"},
    {"Settings", "SingleMenu", "0"}, {"Settings", "FavPath", ""}, {"Settings", "UseDefaultLinkPath", "1"},
    {"Settings", "LinkPath", ""}, {"Settings", "FavShowUrl", "1"}, {"Settings", "SkinName", "default"},
    {"UpdateSet", "LastUpdateDate", ""}, {"Settings", "ShowHideModifiers", "2"}, {"Settings", "ShowHideKey", "192"},
    // The deferred start.
    {"Settings", "DirectOpenFile", "1"}, {"Settings", "OpenInNew", "1"}, {"Settings", "GroupMenuShowMember", "1"},
    {"Settings", "CloseAllBeforeNewGroup", "0"}, {"Settings", "MinimizeToTray", "0"}, {"Settings", "CloseToTray", "0"},
    {"Settings", "CloseAllWhenCloseToTray", "0"}, {"Settings", "ShowTrayIcon", "0"},
    {"Settings", "StatusDispFormat", "L_J_D:E:F"}, {"CloseMode", "CloseCleanCache", "0"},
    {"CloseMode", "CloseCleanCookies", "0"}, {"CloseMode", "CloseCleanFormData", "0"},
    {"CloseMode", "CloseCleanHistory", "0"}, {"CloseMode", "CloseCleanTypedAddress", "0"},
    {"CloseMode", "CloseCleanTypedSearch", "0"}, {"CloseMode", "CloseCleanUndoClose", "0"},
    {"Settings", "AutoRefreshActive", "1"}, {"Settings", "EncryptStringItem", "0"},
    {"Settings", "ConfirmExitDowning", "1"}, {"Settings", "ForbidMainTitle", "0"},
    {"Collector", "OutputSaveTime", "1"}, {"Collector", "OutputSaveFilter", "1"},
    {"Collector", "OutputSaveUrlFilter", "0"}, {"Collector", "OutputSaveImg", "1"},
    {"Collector", "OutputSavePage", "1"}, {"Collector", "OutputSaveText", "1"}, {"Collector", "OutputAutoClean", "0"},
    {"Collector", "CollectorAddtoBottom", "0"}, {"Search", "SearchMatchCase", "0"}, {"Search", "SearchMatchWhole", "0"},
    {"Search", "NotSaveKeyword", "0"}, {"Settings", "FormMainPwd", ""}, {"Settings", "ActiveNewAddress", "1"},
    {"FtpOpen", "FtpOpenType", "1"}, {"FtpOpen", "FtpExePath", ""}, {"Settings", "AddressInNewWindow", "0"},
    {"Settings", "HisInNewWindow", "1"}, {"Settings", "FileInNewWindow", "1"}, {"Settings", "HomeInNewWindow", "1"},
    {"Settings", "ActiveFileNew", "1"}, {"Settings", "GoProxyMenu", "1"}, {"Settings", "DefaultDir", ""},
    {"Settings", "DefaultDirSort", ""}, {"Settings", "AutoSave", "2"}, {"Settings", "CateWithSite", "1"},
    {"Settings", "ImgCateWithSite", "1"}, {"Settings", "ImagePath", ""}, {"Settings", "ConfirmExit", "1"},
    {"Settings", "UseSC", "0"}, {"Settings", "UseAlias", "1"}, {"Settings", "CloseSequence", "2"},
    {"Settings", "ConfirmCloseAll", "1"}, {"Settings", "ConfirmCloseAllKeepCur", "1"},
    {"Settings", "ConfirmCloseLock", "1"}, {"Settings", "NewWindow", "0"}, {"Settings", "AllowDBC", "1"},
    {"Settings", "AllowMC", "4"}, {"Settings", "AllowRC", "5"}, {"Settings", "LDbClickTabBlank", "32772"},
    {"Settings", "RDbClickTabBlank", "32773"}, {"Mouse", "LDbClick", "0"}, {"Mouse", "LButtonDown", "0"},
    {"Mouse", "MButtonDown", "0"}, {"Mouse", "RButtonDown", "0"}, {"Mouse", "LeftRight", "0"},
    {"Mouse", "RightLeft", "0"}, {"Mouse", "ShowGesture", "1"}, {"Mouse", "WheelTab", "1"}, {"Mouse", "ImgUp", "6"},
    {"Mouse", "ImgDown", "1"}, {"Mouse", "ImgLeft", "3"}, {"Mouse", "ImgRight", "1"}, {"Mouse", "TextUp", "7"},
    {"Mouse", "TextDown", "9"}, {"Mouse", "TextLeft", "2"}, {"Mouse", "TextRight", "3"}, {"Mouse", "LinkUp", "9"},
    {"Mouse", "LinkDown", "3"}, {"Mouse", "LinkLeft", "2"}, {"Mouse", "LinkRight", "3"},
    {"Mouse", "SimuDragLink", "1"}, {"Mouse", "RMouseDrag", "0"}, {"Mouse", "RMouseGesture", "0"},
    {"Settings", "MenuStyle", "0"}, {"Settings", "BlankMonitorClip", "1"}, {"Shortcuts", "F2", ""},
    {"Shortcuts", "F3", ""}, {"Shortcuts", "F4", ""}, {"Shortcuts", "F5", ""}, {"Shortcuts", "F6", ""},
    {"Shortcuts", "F7", ""}, {"Shortcuts", "F8", ""}, {"Shortcuts", "F9", ""}, {"Shortcuts", "F10", ""},
    {"Shortcuts", "F11", ""}, {"Shortcuts", "F12", ""}, {"Domains", "CE1", "http://www."}, {"Domains", "CE2", ".com"},
    {"Domains", "SE1", "http://www."}, {"Domains", "SE2", ".net"}, {"Domains", "CSE1", "http://www."},
    {"Domains", "CSE2", ".com.cn"}, {"Settings", "CleanAllMode", "127"}, {"Settings", "NameByTitle", "1"},
    {"Settings", "SortSaveFolder", ""}, {"Settings", "SavePageByDate", "0"}, {"Settings", "ShowSortSaveDlg", "1"},
    {"Shortcuts", "UseIeKey", "0"}, {"Monitor", "ShowMonitor", "0"}, {"Settings", "LinkInNewWindow", "0"},
    {"Settings", "FavInNewWindow", "1"},
    // Read by their feature.
    {"Settings", "FileTypes", "*.htm;*.html;*.shtm;*.shtml;*.mht;*.txt;"},
    {"UpdateSet", "UpdateServer", ""}, {"UpdateSet", "setdefaultie", ""},
    {"Settings", "UseLngFile", "0"}, {"Settings", "LngFile", ""},
    {"Collector", "top", "300"}, {"Collector", "left", "360"}, {"Collector", "width", "400"},
    {"Collector", "height", "220"}, {"LinkList", "top", "130"}, {"LinkList", "left", "90"},
    {"LinkList", "width", "628"}, {"LinkList", "height", "380"}, {"Monitor", "top", "180"}, {"Monitor", "left", "653"},
    // Written only, or written by a dialog and not read at start.
    {"Settings", "CurrentProxy", ""}, {"Settings", "CurrentProxyName", ""}, {"Settings", "ProxyByPass", ""},
    {"Settings", "DisableBackground", "0"}, {"Settings", "EnableProxy", "0"}, {"Settings", "UseDefaultFavPath", "0"},
    {"Settings", "MenuLoadLastClose", "0"},
};

std::string Lower(std::string s)
{
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}
std::string Id(const char* section, const char* key) { return Lower(section) + "/" + key; }

std::string RowDefault(const OptionRow& row)
{
    return row.type == kOptionInt ? std::to_string(row.intDefault) : std::string(row.textDefault);
}

bool HasRange(const OptionRow& row) { return row.low <= row.high; }
// The date of the last default-browser check: the deferred start writes today's (and the
// tests' profiles hold it, so that no question stops them).
bool DatedByTheStart(const OptionRow& row) { return strcmp(row.key, "setdefaultie") == 0; }
bool SetOnly(const OptionRow& row) { return row.when == kSetAtSettingsLoad || row.when == kSetAtDeferredStart; }
bool ReadAtStart(const OptionRow& row) { return row.when != kNotRead && !SetOnly(row); }

// The keys the settings save writes (ExpWidth only with a side bar, which the tests never have).
std::set<std::string> SavedKeys()
{
    std::set<std::string> saved;
    for (const char* key : plenqtest::kSavedSettingsKeys) saved.insert(Id("Settings", key));
    for (const char* key : plenqtest::kSavedSearchKeys) saved.insert(Id("Search", key));
    for (const char* key : plenqtest::kSavedMouseKeys) saved.insert(Id("Mouse", key));
    return saved;
}

class OptionTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, tmp);
        char name[64];
        sprintf(name, "plenq_options_%lu_%d\\", GetCurrentProcessId(), ++s_counter);
        m_dir = std::string(tmp) + name;
        plenqtest::DeleteTree(m_dir);
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr));
        m_programDir = m_dir + "program\\";
        m_userDir = m_programDir + "PlenqUser\\";
        CreateDirectoryA(m_programDir.c_str(), nullptr);
        CreateDirectoryA((m_programDir + "Resource").c_str(), nullptr);
        CreateDirectoryA(m_userDir.c_str(), nullptr);
        // The flying-advertisement killer stays on only with its script beside the program.
        plenqtest::WriteFileText(m_programDir + "Resource\\KillFlying.htm",
                                 "<script language=\"javascript\">document.title = document.title;</script>");

        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldCmdShow = theApp.m_nCmdShow;
        m_oldAppPath = theApp.m_strAppPath;
        m_oldUserPath = theApp.m_strUserPath;
        GetCurrentDirectoryA(MAX_PATH, m_oldCurrentDir);
        theApp.m_strAppPath = m_programDir.c_str();
        theApp.m_strUserPath = m_userDir.c_str();
        UseProfile("loaded.ini");
        SaveGlobals();
    }

    void TearDown() override
    {
        m_frame.reset();
        RestoreGlobals();
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_nCmdShow = m_oldCmdShow;
        theApp.m_strAppPath = m_oldAppPath;
        theApp.m_strUserPath = m_oldUserPath;
        SetCurrentDirectoryA(m_oldCurrentDir);
        plenqtest::DeleteTree(m_dir);
    }

    void UseProfile(const char* name)
    {
        m_ini = m_userDir + name;
        theApp.SetProfilePath(m_ini.c_str());
        // The deferred start's default-browser question is done for today.
        plenqtest::IniWrite(m_ini, "UpdateSet", "setdefaultie", plenqtest::TodayText());
    }
    void Set(const OptionRow& row, const std::string& value)
    {
        WritePrivateProfileStringA(row.section, row.key, value.c_str(), m_ini.c_str());
    }
    std::string Get(const OptionRow& row) { return plenqtest::IniRead(m_ini, row.section, row.key); }

    // The value of a row in memory, as text.
    std::string InMemory(const OptionRow& row, CFrameOptions& values)
    {
        void* place = row.place(&values);
        return row.type == kOptionInt ? std::to_string(*static_cast<int*>(place))
                                      : std::string(static_cast<CString*>(place)->str());
    }

    // A frame through every read of the start that runs without its window: the constructor,
    // LoadSettings, the reads once the window exists, the favorites bars, the reads of the
    // window's creation and the deferred start.
    CMainFrame* LoadEverything()
    {
        m_frame.reset();
        m_frame.reset(new CMainFrame);
        CMainFrame* f = m_frame.get();
        LoadOptions(kReadAtStart, nullptr);
        theApp.LoadSettings();
        LoadOptions(kReadAfterWindow, &f->FrameOptions());
        LoadFavoritesBarSettings(&f->FrameOptions());
        for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row)
            if (row->when == kReadAtWindowCreation) LoadOption(*row, &f->FrameOptions());
        // The default-browser question of the deferred start is done for today, whatever the
        // key was given above.
        plenqtest::IniWrite(m_ini, "UpdateSet", "setdefaultie", plenqtest::TodayText());
        f->OnDeferredInit(0, 0);
        return f;
    }

    std::unique_ptr<CMainFrame> m_frame;
    std::string m_dir, m_programDir, m_userDir, m_ini;
    plenqtest::RegValueGuard m_debugger{HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger"};
    plenqtest::RegValueGuard m_saveDir{HKEY_CURRENT_USER, kIeMain, "Save Directory"};

private:
    // The process-wide values the loads change, put back after each test.
    void SaveGlobals()
    {
        for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row)
            if (row->place && !row->frameMember) m_globals[row] = *static_cast<int*>(row->place(nullptr));
        m_scrollSpeed = g_dScrollSpeed;
    }
    void RestoreGlobals()
    {
        for (auto& saved : m_globals) *static_cast<int*>(saved.first->place(nullptr)) = saved.second;
        g_dScrollSpeed = m_scrollSpeed;
    }

    std::map<const OptionRow*, int> m_globals;
    double m_scrollSpeed = 1.0;
    std::string m_oldProfile;
    int m_oldCmdShow = SW_SHOWNORMAL;
    CString m_oldAppPath, m_oldUserPath;
    char m_oldCurrentDir[MAX_PATH] = "";
    static int s_counter;
};
int OptionTableTest::s_counter = 0;

TEST_F(OptionTableTest, EveryKeyIsOneRowWithItsDocumentedDefault)
{
    std::map<std::string, std::string> documented;
    for (const DocumentedKey& k : kDocumentedKeys) {
        EXPECT_TRUE(documented.emplace(Id(k.section, k.key), k.defaultValue).second) << k.key << " listed twice";
    }
    std::set<std::string> inTable;
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
        const std::string id = Id(row->section, row->key);
        EXPECT_TRUE(inTable.insert(id).second) << id << ": two rows";
        auto it = documented.find(id);
        if (it == documented.end()) {
            ADD_FAILURE() << id << ": a row the program does not document";
            continue;
        }
        EXPECT_EQ(it->second, RowDefault(*row)) << id;
        // A row is found by its key and by where its value lives.
        EXPECT_EQ(row, FindOption(row->section, row->key)) << id;
        if (row->place && row->frameMember) {
            CFrameOptions values;
            EXPECT_EQ(row, FindOptionAt(values, row->place(&values))) << id;
        } else if (row->place) {
            EXPECT_EQ(row, FindOptionOf(row->place(nullptr))) << id;
        }
    }
    for (const auto& k : documented) EXPECT_TRUE(inTable.count(k.first)) << k.first << ": no row";

    // The settings save writes exactly the documented keys.
    std::set<std::string> saved;
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row)
        if (row->saveOrder != kNotSaved && Id(row->section, row->key) != Id("Settings", "ExpWidth"))
            saved.insert(Id(row->section, row->key));
    EXPECT_EQ(SavedKeys(), saved);

    // Values start at the table's defaults.
    CFrameOptions fresh;
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row)
        if (row->place && row->frameMember) EXPECT_EQ(RowDefault(*row), InMemory(*row, fresh)) << row->key;
}

// A key the code names by its literal that has no row is a mistake in the code: it is
// reported and thrown, for the row and for the reads that go through it, and no null row is
// handed on; a key with a row is found whatever the section's case.
std::string g_guardLine;
TEST(OptionKeys, AKeyWithoutARowFailsLoudly)
{
    GuardLineWriter previous = SetGuardLineWriter([](const char* line) { g_guardLine = line; });
    EXPECT_EQ(FindOption("Settings", "Running"), &OptionKey("settings", "Running"));
    const std::function<void()> misses[] = {
        [] { OptionKey("Settings", "NoSuchKey"); },
        [] { ReadOptionInt("Settings", "NoSuchKey"); },
        [] { ReadOptionText("Settings", "NoSuchKey"); },
    };
    for (const auto& miss : misses) {
        g_guardLine.clear();
        EXPECT_THROW(miss(), std::logic_error);
        EXPECT_NE(std::string::npos, g_guardLine.find("[Settings] NoSuchKey")) << g_guardLine;
    }
    SetGuardLineWriter(previous);
}

TEST_F(OptionTableTest, TheWholeProfileRoundTrips)
{
    // Every key gets a value other than its default, each one different.
    std::map<const OptionRow*, std::string> written;
    int n = 0;
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row, ++n) {
        std::string value;
        if (row->type == kOptionText) {
            value = std::string("值") + std::to_string(n) + "-" + row->key;
        } else if (HasRange(*row)) {
            value = std::to_string(row->intDefault == row->high ? row->low : row->high);
        } else {
            value = std::to_string(row->intDefault + 1000 + n);
        }
        Set(*row, value);
        written[row] = value;
    }

    CMainFrame* f = LoadEverything();
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
        SCOPED_TRACE(row->key);
        if (DatedByTheStart(*row)) continue;
        if (!row->place) {
            // Read by its user through the table.
            std::string read = row->type == kOptionInt ? std::to_string(ReadOptionInt(*row))
                                                       : std::string(ReadOptionText(*row).str());
            EXPECT_EQ(written[row], read);
        } else if (ReadAtStart(*row)) {
            EXPECT_EQ(written[row], InMemory(*row, f->FrameOptions()));
        } else {
            // Not read: the default at every start.
            EXPECT_EQ(RowDefault(*row), InMemory(*row, f->FrameOptions()));
        }
    }

    // The settings save writes its keys from memory...
    UseProfile("saved.ini");
    theApp.SaveSettings();
    const std::set<std::string> savedKeys = SavedKeys();
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
        SCOPED_TRACE(row->key);
        const std::string id = Id(row->section, row->key);
        if (DatedByTheStart(*row)) continue;
        if (!savedKeys.count(id)) {
            EXPECT_EQ("", Get(*row)) << "not a key of the settings save";
            continue;
        }
        std::string expected = ReadAtStart(*row) ? written[row] : RowDefault(*row);
        if (id == Id("Settings", "ExpBar")) expected = "";  // no side bar: no panel open
        EXPECT_EQ(expected, Get(*row));
    }
    // ...and every other writer writes the value in memory of its own key.
    UseProfile("others.ini");
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
        if (!row->place) continue;
        SCOPED_TRACE(row->key);
        SaveOption(*row, &f->FrameOptions());
        EXPECT_EQ(InMemory(*row, f->FrameOptions()), Get(*row));
    }
}

TEST_F(OptionTableTest, MissingEmptyAndOutOfRangeValuesGiveTheDefaultOrTheClamp)
{
    std::map<std::string, std::string> documented;
    for (const DocumentedKey& k : kDocumentedKeys) documented[Id(k.section, k.key)] = k.defaultValue;

    // An empty profile: every value the start reads is its documented default. The values
    // in memory are spoilt first, so that a value not read shows.
    for (const char* phase : {"missing", "empty"}) {
        SCOPED_TRACE(phase);
        if (std::string(phase) == "empty") {
            for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row)
                if (row->type == kOptionInt) Set(*row, "");
        }
        m_frame.reset(new CMainFrame);
        for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
            if (!row->place) continue;
            CFrameOptions* values = &m_frame->FrameOptions();
            if (row->type == kOptionInt) *static_cast<int*>(row->place(values)) = -777;
            else *static_cast<CString*>(row->place(values)) = "spoilt";
        }
        m_frame->FrameOptions().m_nWindLeft = 100;  // the right edge's default follows the left one
        m_frame->FrameOptions().m_nWindTop = 100;
        CMainFrame* f = m_frame.get();
        LoadFrameConstructorSettings(&f->FrameOptions(), &f->m_rectWindow);
        LoadOptions(kReadAtStart, nullptr);
        theApp.LoadSettings();
        LoadOptions(kReadAfterWindow, &f->FrameOptions());
        LoadFavoritesBarSettings(&f->FrameOptions());
        for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row)
            if (row->when == kReadAtWindowCreation) LoadOption(*row, &f->FrameOptions());
        // The default-browser question of the deferred start is done for today, whatever the
        // key was given above.
        plenqtest::IniWrite(m_ini, "UpdateSet", "setdefaultie", plenqtest::TodayText());
        f->OnDeferredInit(0, 0);
        for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
            SCOPED_TRACE(row->key);
            const std::string expected = documented[Id(row->section, row->key)];
            if (row->dynamicDefault || DatedByTheStart(*row)) continue;  // below; above
            if (!row->place) {
                EXPECT_EQ(expected, row->type == kOptionInt ? std::to_string(ReadOptionInt(*row))
                                                            : std::string(ReadOptionText(*row).str()));
            } else if (row->when != kNotRead) {
                EXPECT_EQ(expected, InMemory(*row, f->FrameOptions()));
            }
        }
        // The edges that follow another: 960 x 660 from the stored left and top edge.
        EXPECT_EQ(1060, f->FrameOptions().m_nWindRight);
        EXPECT_EQ(760, f->FrameOptions().m_nWindBottom);
        EXPECT_EQ((UINT)ReadDownloadControlDefaults(), f->FrameOptions().m_dwDefaultProperty);
    }

    // Out of range: clamped to the row's range.
    int ranged = 0;
    for (const OptionRow* row = OptionRowsBegin(); row != OptionRowsEnd(); ++row) {
        if (row->type != kOptionInt || !HasRange(*row)) continue;
        ++ranged;
        SCOPED_TRACE(row->key);
        Set(*row, std::to_string(row->low - 1));
        EXPECT_EQ(row->low, ReadOptionInt(*row));
        Set(*row, std::to_string(row->high + 100));
        EXPECT_EQ(row->high, ReadOptionInt(*row));
        Set(*row, std::to_string(row->low));
        EXPECT_EQ(row->low, ReadOptionInt(*row));
    }
    EXPECT_GT(ranged, 0);

    // And so through the start's own reads: text sizes 0 to 4, scroll speeds 1 to 3,
    // opacities 5 to 255, child windows maximised or not.
    const struct { const char* key; const char* stored; const char* loaded; } clamped[] = {
        {"DefFontSize", "9", "4"},    {"DefFontSize", "-3", "0"},  {"SrSpeed", "0", "1"},
        {"SrSpeed", "7", "3"},        {"CollectorTrans", "0", "5"}, {"MonitorTrans", "256", "255"},
        {"PageMax", "5", "1"},        {"PageMax", "-2", "0"},
    };
    for (const auto& c : clamped) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        const OptionRow* row = FindOption("Settings", c.key);
        ASSERT_NE(nullptr, row);
        Set(*row, c.stored);
        CMainFrame* f = LoadEverything();
        EXPECT_EQ(c.loaded, InMemory(*row, f->FrameOptions()));
    }
}

}  // namespace

// The start reads each section once and looks its keys up; the answers must be the per-key
// functions' own, whatever the file holds.
TEST_F(OptionTableTest, TheSectionReaderAnswersAsThePerKeyReads)
{
    const std::string body =
        "[Settings]\r\n"
        "Plain=12\r\n"
        "  Spaced   =   value with spaces   \r\n"
        "Quoted=\"in quotes\"\r\n"
        "Single='single'\r\n"
        "HalfQuoted=\"open\r\n"
        "Mixed=\"a'\r\n"
        "OneQuote=\"\r\n"
        "Empty=\r\n"
        "Dup=first\r\n"
        "dup=second\r\n"
        "DUP=third\r\n"
        "NoEquals\r\n"
        "Signed= -42\r\n"
        "Junk=12abc\r\n"
        "Letters=abc\r\n"
        "Equals=a=b=c\r\n"
        "中文键=中文值\r\n"
        "; a comment=7\r\n"
        "[settings]\r\n"
        "Plain=later section of the same name\r\n"
        "Only=in the second\r\n"
        "[Other]\r\n"
        "Plain=other\r\n";
    plenqtest::WriteFileText(m_ini, body);
    CProfileReader reader(m_ini.c_str());
    struct Query
    {
        const char* section;
        const char* key;
        const char* def;
    };
    const Query queries[] = {
        {"Settings", "Plain", "d"},     {"SETTINGS", "plain", "d"},   {"Settings", "Spaced", "d"},
        {"Settings", "Quoted", "d"},    {"Settings", "Single", "d"},  {"Settings", "HalfQuoted", "d"},
        {"Settings", "Mixed", "d"},     {"Settings", "OneQuote", "d"}, {"Settings", "Empty", "d"},
        {"Settings", "Dup", "d"},       {"Settings", "dUp", "d"},     {"Settings", "NoEquals", "d"},
        {"Settings", "Signed", "5"},    {"Settings", "Junk", "5"},    {"Settings", "Letters", "5"},
        {"Settings", "Equals", "d"},    {"Settings", "中文键", "d"},  {"Settings", "Missing", "default "},
        {"Settings", "Only", "d"},      {"Other", "Plain", "d"},      {"Nowhere", "Plain", "d"},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(std::string(q.section) + "/" + q.key);
        char perKey[4096] = "";
        GetPrivateProfileStringA(q.section, q.key, q.def, perKey, sizeof perKey, m_ini.c_str());
        EXPECT_EQ(std::string(perKey), std::string(reader.ReadText(q.section, q.key, q.def).str()));
        const int def = atoi(q.def);
        EXPECT_EQ((int)theApp.GetProfileInt(q.section, q.key, def), reader.ReadInt(q.section, q.key, def));
    }

    // A write through the application's profile functions is seen by the next read.
    theApp.WriteProfileString("Settings", "Plain", "written");
    EXPECT_EQ("written", std::string(reader.ReadText("Settings", "Plain", "").str()));
}
