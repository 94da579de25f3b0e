// The rows of the options command. Each row fills the values of its pages from where they
// live in the running program and, after OK, handles them in the order the rows stand:
// unless a row says otherwise, a value that differs from its source is stored where it
// lives, written to its key (through the option table) and applied at once.
#include "options/OptionPages.h"
#include "address/AddressInput.h"
#include "app/PlenqExplorerApp.h"
#include "common/Options.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "controls/LanguageMenus.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include "pagetools/Collector.h"
#include "options/HomePage.h"
#include "frame/hosts/ToolsFrame.h"
#include <mbstring.h>
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

const char kIeMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kScriptDebuggerValue[] = "Disable Script Debugger";
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValue[] = "Plenq浏览器";

// ---- Storing one value ----------------------------------------------------------------------

// The frame takes value; with write, its key is written. TRUE when it changed.
bool TakeFrame(CMainFrame& frame, int CFrameOptions::*member, int value, bool write = true)
{
    CFrameOptions& options = frame;
    if (options.*member == value) return false;
    options.*member = value;
    if (write) SaveOptionOf(options, member);
    return true;
}

bool TakeFrame(CMainFrame& frame, CString CFrameOptions::*member, const CString& value)
{
    CFrameOptions& options = frame;
    if (options.*member == value) return false;
    options.*member = value;
    SaveOptionOf(options, member);
    return true;
}

// A process-wide value takes value; with write, its key is written.
bool TakeGlobal(int& global, int value, bool write = true)
{
    if (global == value) return false;
    global = value;
    if (write) SaveOptionOf(&global);
    return true;
}

void WriteTextKey(const char* key, const CString& text)
{
    if (const OptionRow* row = FindOption("Settings", key)) WriteOptionText(*row, text);
}

// The favorites menus and bars are built again at the next idle pass.
void MarkFavoritesChanged(CMainFrame& frame) { frame.m_nFavoritesChanged = 1; }

bool EndsWithBackslash(const CString& text)
{
    if (text.IsEmpty()) return false;
    const unsigned char* s = (const unsigned char*)text.GetString();
    const unsigned char* last = _mbsdec(s, s + text.GetLength());
    return last && *last == '\\' && last == s + text.GetLength() - 1;
}

CString WithTrailingBackslash(const CString& text) { return EndsWithBackslash(text) ? text : text + "\\"; }

CString WithoutTrailingBackslash(const CString& text)
{
    return EndsWithBackslash(text) ? text.Left(text.GetLength() - 1) : text;
}

// The monitor window, when there is one, takes the transparency.
void ApplyMonitorTransparency(CWnd* monitor, int alpha)
{
    HWND h = monitor ? monitor->GetSafeHwnd() : nullptr;
    if (!h || !::IsWindow(h)) return;
    LONG_PTR ex = ::GetWindowLongPtrA(h, GWL_EXSTYLE);
    ::SetWindowLongPtrA(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(h, 0, (BYTE)alpha, LWA_ALPHA);
}

// The File > New submenu of the main menu: the popup that holds the blank-page command.
HMENU FindNewSubmenu(HMENU menu, int depth = 0)
{
    if (!menu || depth > 2) return nullptr;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        if (!sub) continue;
        if (::GetMenuState(sub, NewWindowCommand(0), MF_BYCOMMAND) != (UINT)-1 &&
            ::GetMenuState(sub, NewWindowCommand(8), MF_BYCOMMAND) != (UINT)-1)
            return sub;
        if (HMENU inner = FindNewSubmenu(sub, depth + 1)) return inner;
    }
    return nullptr;
}

void MarkNewWindowDefault(int choice)
{
    HMENU main = GetFrameMainMenu();
    HMENU file = main ? ::GetSubMenu(main, 0) : nullptr;
    HMENU submenu = FindNewSubmenu(file);
    if (!submenu) return;
    UINT command = NewWindowCommand(choice);
    if (command) ::SetMenuDefaultItem(submenu, command, FALSE);
    else ::SetMenuDefaultItem(submenu, (UINT)-1, FALSE);
}

// ---- The rows -------------------------------------------------------------------------------

struct OptionsRow
{
    const char* what;
    void (*fill)(COptionPages& pages, CMainFrame& frame);
    void (*apply)(COptionPages& pages, CMainFrame& frame);
};

// The General page's switches.
void FillGeneral(COptionPages& p, CMainFrame& f)
{
    CGeneralProp& g = p.general;
    g.m_bAnimateIcon = f.m_bAnimateIcon;
    g.m_bSilent = g_bSilent;
    g.m_bForbidMult = g_bForbidMult;
    g.m_bLockHomepage = g_bLockHomepage;
    CString skin = ReadOptionText("Settings", "SkinPath");
    g.m_strSkinPath = skin.IsEmpty() ? ProgramPaths().skinFolder : skin;
    CString groups = ReadOptionText("Settings", "GroupPath");
    g.m_strGroupPath = groups.IsEmpty() ? ProgramPaths().groupFolder : groups;
    g.m_bAutoRun = IsRunAtLogOnValue(ReadRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue)) ? 1 : 0;
    g.m_strFavPath = f.m_strFavPath;
    g.m_bUseDefaultFavPath = f.m_bUseDefaultFavPath;
    g.m_bForbidMainTitle = f.m_bForbidMainTitle;
    g.m_strLinkPath = f.m_strLinkPath;
    g.m_bUseDefaultLinkPath = f.m_bUseDefaultLinkPath;
}

void ApplyGeneral(COptionPages& p, CMainFrame& f)
{
    CGeneralProp& g = p.general;
    TakeFrame(f, &CFrameOptions::m_bAnimateIcon, g.m_bAnimateIcon, false);
    if (TakeGlobal(g_bSilent, g.m_bSilent))
        WriteRegString(HKEY_CURRENT_USER, kIeMainKey, kScriptDebuggerValue, g.m_bSilent ? "yes" : "no");
    TakeGlobal(g_bForbidMult, g.m_bForbidMult);
    if (g.m_bLockHomepage != g_bLockHomepage) {
        if (g.m_bLockHomepage) GetIeStartPage(f.m_strLockedHomePage);
        g_bLockHomepage = g.m_bLockHomepage;  // the settings save writes it
    }
}

void FillConfirm(COptionPages& p, CMainFrame& f)
{
    CConfirmProp& c = p.confirm;
    c.m_bConfirmExit = g_bConfirmExit;
    c.m_bConfirmExitDowning = g_bConfirmExitDowning;
    c.m_bConfirmCloseAll = g_bConfirmCloseAll;
    c.m_bConfirmCloseAllKeepCur = g_bConfirmCloseAllKeepCur;
    c.m_bConfirmCloseLock = g_bConfirmCloseLock;
    c.m_bConfirmUnsafePage = f.m_bConfirmUnsafePage;
}

void ApplyConfirm(COptionPages& p, CMainFrame& f)
{
    CConfirmProp& c = p.confirm;
    TakeGlobal(g_bConfirmExit, c.m_bConfirmExit);
    TakeGlobal(g_bConfirmExitDowning, c.m_bConfirmExitDowning);
    TakeGlobal(g_bConfirmCloseAll, c.m_bConfirmCloseAll);
    TakeGlobal(g_bConfirmCloseAllKeepCur, c.m_bConfirmCloseAllKeepCur);
    TakeGlobal(g_bConfirmCloseLock, c.m_bConfirmCloseLock);
    TakeFrame(f, &CFrameOptions::m_bConfirmUnsafePage, c.m_bConfirmUnsafePage);
}

void ApplyForbidMainTitle(COptionPages& p, CMainFrame& f)
{
    if (!TakeFrame(f, &CFrameOptions::m_bForbidMainTitle, p.general.m_bForbidMainTitle)) return;
    CChildFrame* child = f.GetActiveChildFrame();
    if (child && child->GetSafeHwnd())
        ::SetWindowTextA(child->m_hWnd, f.m_bForbidMainTitle ? "" : child->m_strTitle.GetString());
}

void FillMenu(COptionPages& p, CMainFrame& f)
{
    CMenuProp& m = p.menu;
    m.m_bSingleMenu = g_bSingleMenu;
    m.m_bShowHiddenFav = f.m_bShowHiddenFav;
    m.m_bFavShowUrl = f.m_bFavShowUrl;
    m.m_bCompactFavBar = g_bCompactFavBar;
    m.m_nMenuSize = f.m_nMenuSize;
}

void ApplyMenu(COptionPages& p, CMainFrame& f)
{
    CMenuProp& m = p.menu;
    if (m.m_bSingleMenu != g_bSingleMenu) {
        MarkFavoritesChanged(f);
        TakeGlobal(g_bSingleMenu, m.m_bSingleMenu);
        f.Groups().BuildGroupsMenu();
    }
    if (TakeFrame(f, &CFrameOptions::m_bShowHiddenFav, m.m_bShowHiddenFav)) MarkFavoritesChanged(f);
    if (TakeFrame(f, &CFrameOptions::m_bFavShowUrl, m.m_bFavShowUrl)) MarkFavoritesChanged(f);
    if (m.m_bCompactFavBar != g_bCompactFavBar) {
        MarkFavoritesChanged(f);
        g_bCompactFavBar = m.m_bCompactFavBar;
        f.Favorites().SetLinksBarImages();
        f.Favorites().SetFavoritesBarImages();
        SaveOptionOf(&g_bCompactFavBar);
    }
    TakeFrame(f, &CFrameOptions::m_nMenuSize, m.m_nMenuSize);
}

// The skin or groups folder: the key and the folder in use follow a resolved folder that
// differs from the one in use. TRUE when it did.
bool TakeAppFolder(const char* key, const CString& typed, CString& folderInUse)
{
    NormalizedFolder folder = NormalizeFolder(typed, ProgramPaths().programFolder);
    if (folder.resolved == folderInUse) return false;
    WriteTextKey(key, folder.typed);
    folderInUse = folder.resolved;
    CreateDirectoryChain(folderInUse);
    return true;
}

void ApplyFavoritesPath(CMainFrame& f, int CFrameOptions::*useDefault, CString CFrameOptions::*path, int newSwitch,
                        const CString& typedPath)
{
    CFrameOptions& options = f;
    CString normalized = NormalizeFolder(typedPath, ProgramPaths().programFolder).typed;
    CString current = NormalizeFolder(options.*path, ProgramPaths().programFolder).typed;
    FavoritesPathDecision d = DecideFavoritesPath(options.*useDefault, current, newSwitch, normalized);
    if (d.takeSwitch) {
        options.*useDefault = newSwitch;
        SaveOptionOf(options, useDefault);
    }
    if (d.takePath) {
        // The frame keeps its folders without the trailing backslash, as the start reads them.
        options.*path = WithoutTrailingBackslash(normalized);
        if (const OptionRow* row = FindOptionOf(path)) WriteOptionText(*row, normalized);
    }
    if (d.rebuild) MarkFavoritesChanged(f);
}

void ApplyFolders(COptionPages& p, CMainFrame& f)
{
    CGeneralProp& g = p.general;
    TakeAppFolder("SkinPath", g.m_strSkinPath, ProgramPaths().skinFolder);
    if (TakeAppFolder("GroupPath", g.m_strGroupPath, ProgramPaths().groupFolder)) f.Groups().BuildGroupsMenu();
    ApplyFavoritesPath(f, &CFrameOptions::m_bUseDefaultFavPath, &CFrameOptions::m_strFavPath, g.m_bUseDefaultFavPath,
                       g.m_strFavPath);
    ApplyFavoritesPath(f, &CFrameOptions::m_bUseDefaultLinkPath, &CFrameOptions::m_strLinkPath,
                       g.m_bUseDefaultLinkPath, g.m_strLinkPath);
}

void ApplyRunAtLogOn(COptionPages& p, CMainFrame&)
{
    int now = IsRunAtLogOnValue(ReadRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue)) ? 1 : 0;
    if (p.general.m_bAutoRun == now) return;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (p.general.m_bAutoRun) {
        char exe[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        CString value = RunAtLogOnValue(exe);
        ::RegSetValueExA(key, kRunValue, 0, REG_SZ, (const BYTE*)value.GetString(), (DWORD)value.GetLength() + 1);
    } else {
        ::RegDeleteValueA(key, kRunValue);
    }
    ::RegCloseKey(key);
}

void FillWindow(COptionPages& p, CMainFrame& f)
{
    CWindowProp& w = p.window;
    w.m_nNewWindow = f.m_nNewWindow;
    w.m_nInterval = f.m_nInterval;
    w.m_nMaxWins = g_nMaxWins;
    w.m_nCloseSequence = f.m_nCloseSequence;
    w.m_bOpenFolderOut = f.m_bOpenFolderOut;
    w.m_bActiveNew = f.m_bActiveNew;
    w.m_nNewSequence = f.m_nNewTabPos;
    w.m_nCollectorTrans = f.m_nCollectorTrans;
    w.m_nMonitorTrans = f.m_nMonitorTrans;
    w.m_bAddressInNewWindow = g_bAddressInNewWindow;
    w.m_bFavInNewWindow = g_bFavInNewWindow;
    w.m_bHisInNewWindow = g_bHisInNewWindow;
    w.m_bLinkInNewWindow = g_bLinkInNewWindow;
    w.m_bFileInNewWindow = g_bFileInNewWindow;
    w.m_bHomeInNewWindow = g_bHomeInNewWindow;
    w.m_bActiveFileNew = f.m_bActiveFileNew;
    w.m_bAutoRefreshActive = f.m_bAutoRefreshActive;
    w.m_bKeepOnePage = f.m_bKeepOnePage;
    w.m_bBlankMonitorClip = f.m_bBlankMonitorClip;
    w.m_bActiveNewAddress = f.m_bActiveNewAddress;
    w.m_bUseTargetFrameName = f.m_bUseTargetFrameName;
    w.m_bReloadUnShownImage = f.m_bReloadUnShownImage;
}

void ApplyWindow(COptionPages& p, CMainFrame& f)
{
    CWindowProp& w = p.window;
    if (w.m_nNewWindow != f.m_nNewWindow) {
        MarkNewWindowDefault(w.m_nNewWindow);
        TakeFrame(f, &CFrameOptions::m_nNewWindow, w.m_nNewWindow);
    }
    TakeFrame(f, &CFrameOptions::m_nInterval, w.m_nInterval);
    TakeGlobal(g_nMaxWins, w.m_nMaxWins);
    TakeFrame(f, &CFrameOptions::m_nCloseSequence, w.m_nCloseSequence);
    TakeFrame(f, &CFrameOptions::m_bOpenFolderOut, w.m_bOpenFolderOut);
    TakeFrame(f, &CFrameOptions::m_bActiveNew, w.m_bActiveNew, false);
    TakeFrame(f, &CFrameOptions::m_nNewTabPos, w.m_nNewSequence, false);
    if (w.m_nCollectorTrans != f.m_nCollectorTrans && w.m_nCollectorTrans >= kMinTransparency) {
        f.m_nCollectorTrans = w.m_nCollectorTrans;
        if (auto* collector = dynamic_cast<CCollectorDlg*>(f.ToolParts().GetCollectorWindow()))
            if (collector->GetSafeHwnd()) collector->SetAlpha(f.m_nCollectorTrans);
        SaveOptionOf(f, &CFrameOptions::m_nCollectorTrans);
    }
    if (w.m_nMonitorTrans != f.m_nMonitorTrans && w.m_nMonitorTrans >= kMinTransparency) {
        f.m_nMonitorTrans = w.m_nMonitorTrans;
        ApplyMonitorTransparency(f.ShowHide().GetMonitorWindow(), f.m_nMonitorTrans);
        SaveOptionOf(f, &CFrameOptions::m_nMonitorTrans);
    }
    TakeGlobal(g_bAddressInNewWindow, w.m_bAddressInNewWindow);
    TakeGlobal(g_bFavInNewWindow, w.m_bFavInNewWindow);
    TakeGlobal(g_bHisInNewWindow, w.m_bHisInNewWindow);
    TakeGlobal(g_bLinkInNewWindow, w.m_bLinkInNewWindow);
    TakeGlobal(g_bFileInNewWindow, w.m_bFileInNewWindow);
    TakeGlobal(g_bHomeInNewWindow, w.m_bHomeInNewWindow);
    TakeFrame(f, &CFrameOptions::m_bActiveFileNew, w.m_bActiveFileNew);
    TakeFrame(f, &CFrameOptions::m_bAutoRefreshActive, w.m_bAutoRefreshActive, false);
    TakeFrame(f, &CFrameOptions::m_bKeepOnePage, w.m_bKeepOnePage);
    TakeFrame(f, &CFrameOptions::m_bBlankMonitorClip, w.m_bBlankMonitorClip);
    TakeFrame(f, &CFrameOptions::m_bActiveNewAddress, w.m_bActiveNewAddress);
    TakeFrame(f, &CFrameOptions::m_bUseTargetFrameName, w.m_bUseTargetFrameName);
    TakeFrame(f, &CFrameOptions::m_bReloadUnShownImage, w.m_bReloadUnShownImage);
}

void FillStart(COptionPages& p, CMainFrame& f)
{
    CStartProp& s = p.start;
    if (const OptionRow* row = FindOptionOf(&CFrameOptions::m_nStartupMode)) s.m_nStartupMode = ReadOptionInt(*row);
    s.m_bMenuLoadLastClose = f.m_bMenuLoadLastClose;
    s.m_bCloseCleanCache = f.m_bCloseCleanCache;
    s.m_bCloseCleanCookies = f.m_bCloseCleanCookies;
    s.m_bCloseCleanFormData = f.m_bCloseCleanFormData;
    s.m_bCloseCleanHistory = f.m_bCloseCleanHistory;
    s.m_bCloseCleanTypedAddress = f.m_bCloseCleanTypedAddress;
    s.m_bCloseCleanTypedSearch = f.m_bCloseCleanTypedSearch;
    s.m_bCloseCleanUndoClose = f.m_bCloseCleanUndoClose;
}

void ApplyStart(COptionPages& p, CMainFrame& f)
{
    CStartProp& s = p.start;
    // The start mode is compared with the profile's, which it was filled from.
    if (const OptionRow* row = FindOptionOf(&CFrameOptions::m_nStartupMode)) {
        if (s.m_nStartupMode != ReadOptionInt(*row)) {
            f.m_nStartupMode = s.m_nStartupMode;
            SaveOptionOf(f, &CFrameOptions::m_nStartupMode);
        }
    }
    TakeFrame(f, &CFrameOptions::m_bMenuLoadLastClose, s.m_bMenuLoadLastClose);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanCache, s.m_bCloseCleanCache);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanCookies, s.m_bCloseCleanCookies);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanFormData, s.m_bCloseCleanFormData);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanHistory, s.m_bCloseCleanHistory);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanTypedAddress, s.m_bCloseCleanTypedAddress);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanTypedSearch, s.m_bCloseCleanTypedSearch);
    TakeFrame(f, &CFrameOptions::m_bCloseCleanUndoClose, s.m_bCloseCleanUndoClose);
}

void FillStatusBar(COptionPages& p, CMainFrame& f) { p.statusBar.m_strStatusDispFormat = f.m_strStatusDispFormat; }

void ApplyStatusBar(COptionPages& p, CMainFrame& f)
{
    TakeFrame(f, &CFrameOptions::m_strStatusDispFormat, p.statusBar.m_strStatusDispFormat);
}

void FillCollector(COptionPages& p, CMainFrame& f)
{
    CCollectorProp& c = p.collector;
    c.m_bOutputSaveTime = f.m_bOutputSaveTime;
    c.m_bOutputSaveFilter = f.m_bOutputSaveFilter;
    c.m_bOutputSaveUrlFilter = f.m_bOutputSaveUrlFilter;
    c.m_bOutputSavePage = f.m_bOutputSavePage;
    c.m_bOutputSaveImg = f.m_bOutputSaveImg;
    c.m_bOutputSaveText = f.m_bOutputSaveText;
    c.m_bOutputAutoClean = f.m_bOutputAutoClean;
    c.m_nCollectorAddtoBottom = f.m_bCollectorAddtoBottom;
}

void ApplyCollector(COptionPages& p, CMainFrame& f)
{
    CCollectorProp& c = p.collector;
    TakeFrame(f, &CFrameOptions::m_bOutputSaveTime, c.m_bOutputSaveTime);
    TakeFrame(f, &CFrameOptions::m_bOutputSaveFilter, c.m_bOutputSaveFilter);
    TakeFrame(f, &CFrameOptions::m_bOutputSaveUrlFilter, c.m_bOutputSaveUrlFilter);
    TakeFrame(f, &CFrameOptions::m_bOutputSavePage, c.m_bOutputSavePage);
    TakeFrame(f, &CFrameOptions::m_bOutputSaveImg, c.m_bOutputSaveImg);
    TakeFrame(f, &CFrameOptions::m_bOutputSaveText, c.m_bOutputSaveText);
    TakeFrame(f, &CFrameOptions::m_bOutputAutoClean, c.m_bOutputAutoClean);
    TakeFrame(f, &CFrameOptions::m_bCollectorAddtoBottom, c.m_nCollectorAddtoBottom);
}

// ---- Download, FTP, Save and Other pages ------------------------------------------------------

const char kAnimationsValue[] = "Play_Animations";
const char kFlashKey[] =
    "Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
const char kFlashValue[] = "Compatibility Flags";
const DWORD kFlashKillBit = 1024;

bool AnimationsOn() { return ReadRegString(HKEY_CURRENT_USER, kIeMainKey, kAnimationsValue) == "yes"; }
bool FlashOn() { return ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, kFlashValue) != kFlashKillBit; }

void FillDownload(COptionPages& p, CMainFrame& f)
{
    CDownProp& d = p.down;
    d.m_switches = DownloadSwitchesOf(f.m_dwDefaultProperty);
    d.m_bAnimations = AnimationsOn() ? 1 : 0;
    d.m_bFlash = FlashOn() ? 1 : 0;
    // The manager and the watched types: the page reads and writes them itself.
    d.m_pOptions = &f;
    if (!ProgramPaths().userFolder.IsEmpty()) d.m_strDownManagerIni = ProgramPaths().userFolder + "DownManager.ini";
}

void ApplyDownload(COptionPages& p, CMainFrame& f)
{
    CDownProp& d = p.down;
    UINT flags = DownloadControlOf(d.m_switches);
    if (flags != f.m_dwDefaultProperty) {
        f.m_dwDefaultProperty = flags;
        SaveOptionAt(f, &f.m_dwDefaultProperty);
    }
    if ((d.m_bAnimations != 0) != AnimationsOn())
        WriteRegString(HKEY_CURRENT_USER, kIeMainKey, kAnimationsValue, d.m_bAnimations ? "yes" : "no");
    if ((d.m_bFlash != 0) != FlashOn())
        WriteRegDword(HKEY_LOCAL_MACHINE, kFlashKey, kFlashValue, d.m_bFlash ? 0 : kFlashKillBit);
}

void FillDownAll(COptionPages& p, CMainFrame& f) { p.down.m_nDownAll = f.m_bDownAll; }
void ApplyDownAll(COptionPages& p, CMainFrame& f) { TakeFrame(f, &CFrameOptions::m_bDownAll, p.down.m_nDownAll); }

void FillFtp(COptionPages& p, CMainFrame& f)
{
    p.ftp.m_nFtpOpenType = f.m_nFtpOpenType;
    p.ftp.m_strFtpExePath = f.m_strFtpExePath;
}

void ApplyFtp(COptionPages& p, CMainFrame& f)
{
    TakeFrame(f, &CFrameOptions::m_nFtpOpenType, p.ftp.m_nFtpOpenType);
    TakeFrame(f, &CFrameOptions::m_strFtpExePath, p.ftp.m_strFtpExePath);
}

// A save folder: the key as stored, else the folder in use.
CString StoredFolder(CString CFrameOptions::*member, const CString& folderInUse)
{
    const OptionRow* row = FindOptionOf(member);
    CString stored = row ? ReadOptionText(*row) : CString();
    return stored.IsEmpty() ? folderInUse : stored;
}

// The folder rule for a save folder: a resolved folder that differs from the one in use is
// taken, and its key written as typed.
void TakeSaveFolder(CMainFrame& f, CString CFrameOptions::*member, const CString& typed, CString& folderInUse)
{
    NormalizedFolder folder = NormalizeFolder(typed, ProgramPaths().programFolder);
    if (folder.resolved == folderInUse) return;
    CFrameOptions& options = f;
    options.*member = folder.typed;
    SaveOptionOf(options, member);
    folderInUse = folder.resolved;
}

void FillSave(COptionPages& p, CMainFrame& f)
{
    CSaveProp& s = p.save;
    s.m_strDefaultDir = StoredFolder(&CFrameOptions::m_strDefaultDir, ProgramPaths().saveFolder);
    s.m_strDefaultDirSort = StoredFolder(&CFrameOptions::m_strDefaultDirSort, ProgramPaths().sortSaveFolder);
    s.m_strImagePath = StoredFolder(&CFrameOptions::m_strStoredImagePath, ProgramPaths().imageFolder);
    s.m_nAutoSave = f.m_nAutoSave;
    s.m_bCateWithSite = f.m_bCateWithSite;
    s.m_bImgCateWithSite = f.m_bImgCateWithSite;
    s.m_bNameByTitle = f.m_bNameByTitle;
    s.m_bSavePageByDate = f.m_bSavePageByDate;
    s.m_bShowSortSaveDlg = f.m_bShowSortSaveDlg;
}

void ApplySave(COptionPages& p, CMainFrame& f)
{
    CSaveProp& s = p.save;
    TakeSaveFolder(f, &CFrameOptions::m_strDefaultDir, s.m_strDefaultDir, ProgramPaths().saveFolder);
    TakeSaveFolder(f, &CFrameOptions::m_strDefaultDirSort, s.m_strDefaultDirSort, ProgramPaths().sortSaveFolder);
    TakeSaveFolder(f, &CFrameOptions::m_strStoredImagePath, s.m_strImagePath, ProgramPaths().imageFolder);
    TakeFrame(f, &CFrameOptions::m_nAutoSave, s.m_nAutoSave);
    TakeFrame(f, &CFrameOptions::m_bCateWithSite, s.m_bCateWithSite);
    TakeFrame(f, &CFrameOptions::m_bImgCateWithSite, s.m_bImgCateWithSite);
    TakeFrame(f, &CFrameOptions::m_bNameByTitle, s.m_bNameByTitle);
    TakeFrame(f, &CFrameOptions::m_bSavePageByDate, s.m_bSavePageByDate);
    TakeFrame(f, &CFrameOptions::m_bShowSortSaveDlg, s.m_bShowSortSaveDlg, false);  // the settings save writes it
}

// The Other page's hot key and default-browser button act on the frame at once.
class CFrameOtherPageHost : public IOtherPageHost
{
public:
    explicit CFrameOtherPageHost(CMainFrame& frame) : m_frame(frame) {}

    BOOL RegisterBossKey(UINT modifiers, UINT key) override
    {
        HWND h = m_frame.GetSafeHwnd();
        ::UnregisterHotKey(h, 0);
        m_frame.m_bBossKeyRegistered = key ? ::RegisterHotKey(h, 0, modifiers, key) : FALSE;
        return m_frame.m_bBossKeyRegistered;
    }
    void SaveBossKey(int modifiers, int key) override
    {
        m_frame.m_nShowHideModifiers = modifiers;
        m_frame.m_nShowHideKey = key;
        SaveOptionOf(m_frame, &CFrameOptions::m_nShowHideModifiers);
        SaveOptionOf(m_frame, &CFrameOptions::m_nShowHideKey);
    }
    void RegisterFileTypes() override { m_frame.RegisterFileTypes(); }

private:
    CMainFrame& m_frame;
};

void FillDomains(COptionPages& p, CMainFrame& f)
{
    COtherProp& o = p.other;
    o.m_strCE1 = f.m_strCE1;
    o.m_strCE2 = f.m_strCE2;
    o.m_strSE1 = f.m_strSE1;
    o.m_strSE2 = f.m_strSE2;
    o.m_strCSE1 = f.m_strCSE1;
    o.m_strCSE2 = f.m_strCSE2;
    o.m_pHost.reset(new CFrameOtherPageHost(f));
}

void ApplyDomains(COptionPages& p, CMainFrame& f)
{
    COtherProp& o = p.other;
    TakeFrame(f, &CFrameOptions::m_strCE1, o.m_strCE1);
    TakeFrame(f, &CFrameOptions::m_strCE2, o.m_strCE2);
    TakeFrame(f, &CFrameOptions::m_strSE1, o.m_strSE1);
    TakeFrame(f, &CFrameOptions::m_strSE2, o.m_strSE2);
    TakeFrame(f, &CFrameOptions::m_strCSE1, o.m_strCSE1);
    TakeFrame(f, &CFrameOptions::m_strCSE2, o.m_strCSE2);
}

void FillMenuStyleAndTray(COptionPages& p, CMainFrame& f)
{
    COtherProp& o = p.other;
    o.m_nMenuStyle = f.m_nMenuStyle;
    o.m_bShowTrayIcon = f.m_bShowTrayIcon;
    o.m_bMinimizeToTray = f.m_bMinimizeToTray;
    o.m_bCloseToTray = f.m_bCloseToTray;
    o.m_bCloseAllWhenCloseToTray = f.m_bCloseAllWhenCloseToTray;
}

void ApplyMenuStyleAndTray(COptionPages& p, CMainFrame& f)
{
    COtherProp& o = p.other;
    TakeFrame(f, &CFrameOptions::m_nMenuStyle, o.m_nMenuStyle);
    if (o.m_bShowTrayIcon != f.m_bShowTrayIcon) {
        f.m_bShowTrayIcon = o.m_bShowTrayIcon;
        if (f.m_bShowTrayIcon) f.ShowHide().AddTrayIcon();
        else f.ShowHide().RemoveTrayIcon();
        SaveOptionOf(f, &CFrameOptions::m_bShowTrayIcon);
    }
    TakeFrame(f, &CFrameOptions::m_bMinimizeToTray, o.m_bMinimizeToTray);
    TakeFrame(f, &CFrameOptions::m_bCloseToTray, o.m_bCloseToTray);
    TakeFrame(f, &CFrameOptions::m_bCloseAllWhenCloseToTray, o.m_bCloseAllWhenCloseToTray);
}

void FillTheme(COptionPages& p, CMainFrame& f)
{
    p.theme.m_pSkins = &f.Skins();
    p.theme.m_strSkinFile = f.m_strSkinFile;
    p.theme.m_strSkinIni = f.m_strSkinIni;
    p.theme.m_nLocalSkins = f.m_bLocalSkins;
    p.theme.m_strFontSize = f.m_strSkinFontSize;
}

// The theme values are taken and written whether they changed or not.
void ApplyTheme(COptionPages& p, CMainFrame& f)
{
    f.m_strSkinFile = p.theme.m_strSkinFile;
    f.m_strSkinIni = p.theme.m_strSkinIni;
    f.m_strSkinFontSize = p.theme.m_strFontSize;
    f.m_bLocalSkins = p.theme.m_nLocalSkins;
    f.Skins().WriteThemeSettings();
    f.Skins().FindAndLoadSkin();
}

// ---- Mouse gestures, drag actions, popup and content filters ----------------------------------

// The mouse-button actions in the order of the gesture page's fixed rows.
int CFrameOptions::* const kButtonCommands[kFixedGestureRows] = {
    &CFrameOptions::m_nLButtonDown, &CFrameOptions::m_nLDbClick, &CFrameOptions::m_nMButtonDown,
    &CFrameOptions::m_nRButtonDown, &CFrameOptions::m_nLeftRight, &CFrameOptions::m_nRightLeft};

void FillGesture(COptionPages& p, CMainFrame& f)
{
    CGestureProp& g = p.gesture;
    for (int i = 0; i < kFixedGestureRows; ++i) g.m_nButtonCommands[i] = f.*kButtonCommands[i];
    g.m_bShowGesture = f.m_bShowGesture;
    g.m_pGestureList = &f.Gestures().m_gestureList;
    g.m_hCommandMenu = GetFrameMainMenu();
}

void ApplyGesture(COptionPages& p, CMainFrame& f)
{
    const int* commands = p.gesture.m_nButtonCommands;
    TakeFrame(f, &CFrameOptions::m_nLDbClick, commands[1]);
    TakeFrame(f, &CFrameOptions::m_nLButtonDown, commands[0]);
    TakeFrame(f, &CFrameOptions::m_nMButtonDown, commands[2]);
    TakeFrame(f, &CFrameOptions::m_nRButtonDown, commands[3]);
    TakeFrame(f, &CFrameOptions::m_nLeftRight, commands[4]);
    TakeFrame(f, &CFrameOptions::m_nRightLeft, commands[5]);
    TakeFrame(f, &CFrameOptions::m_bShowGesture, p.gesture.m_bShowGesture);
}

// The drag page's values and the frame's, in the order OK handles them.
struct DragValue
{
    int CMouseProp::*page;
    int CFrameOptions::*frame;
};
const DragValue kDragValues[] = {
    {&CMouseProp::m_nImgUp, &CFrameOptions::m_nImgUp},       {&CMouseProp::m_nImgDown, &CFrameOptions::m_nImgDown},
    {&CMouseProp::m_nImgLeft, &CFrameOptions::m_nImgLeft},   {&CMouseProp::m_nImgRight, &CFrameOptions::m_nImgRight},
    {&CMouseProp::m_nTextUp, &CFrameOptions::m_nTextUp},     {&CMouseProp::m_nTextDown, &CFrameOptions::m_nTextDown},
    {&CMouseProp::m_nTextLeft, &CFrameOptions::m_nTextLeft}, {&CMouseProp::m_nTextRight, &CFrameOptions::m_nTextRight},
    {&CMouseProp::m_nLinkUp, &CFrameOptions::m_nLinkUp},     {&CMouseProp::m_nLinkDown, &CFrameOptions::m_nLinkDown},
    {&CMouseProp::m_nLinkLeft, &CFrameOptions::m_nLinkLeft}, {&CMouseProp::m_nLinkRight, &CFrameOptions::m_nLinkRight},
    {&CMouseProp::m_bSimuDragLink, &CFrameOptions::m_bSimuDragLink},
};

void FillDrag(COptionPages& p, CMainFrame& f)
{
    for (const DragValue& v : kDragValues) p.mouse.*v.page = f.*v.frame;
}

void ApplyDrag(COptionPages& p, CMainFrame& f)
{
    for (const DragValue& v : kDragValues) TakeFrame(f, v.frame, p.mouse.*v.page);
}

void FillContentFilter(COptionPages& p, CMainFrame& f)
{
    CUrlFilterProp& c = p.urlFilter;
    c.m_bUseUrlFilter = f.m_bUseUrlFilter;
    c.m_bKillBlank = f.m_bKillBlank;
    c.m_strBlankContent = f.m_strBlankContent;
    c.m_pUrlFilter = &f.m_urlFilter;
    c.m_pUrlUnFilter = &f.m_urlUnFilter;
    CMainFrame* frame = &f;
    c.m_listsStored = [frame] {
        frame->m_bUrlFilterRebuild = 1;
        frame->Filters().RebuildUrlFilterTables();
        frame->Filters().StartFilterFileWriter(1);
    };
}

void ApplyContentFilter(COptionPages& p, CMainFrame& f)
{
    CUrlFilterProp& c = p.urlFilter;
    // UseUrlFilter is written by the settings save.
    if (TakeFrame(f, &CFrameOptions::m_bUseUrlFilter, c.m_bUseUrlFilter, false)) f.Filters().RegisterContentFilter();
    bool killBlank = TakeFrame(f, &CFrameOptions::m_bKillBlank, c.m_bKillBlank);
    bool blankContent = TakeFrame(f, &CFrameOptions::m_strBlankContent, CleanProfileText(c.m_strBlankContent));
    if (killBlank || blankContent) f.Filters().BuildKillTagScript();
}

void FillPopupFilter(COptionPages& p, CMainFrame& f)
{
    CPopupDlg& d = p.popup;
    d.m_bKillPop = g_bKillPop;
    d.m_bKillAutoWin = g_bKillAutoWin;
    d.m_bKillDupWin = g_bKillDupWin;
    d.m_bKillListWin = g_bKillListWin;
    d.m_bNotConfirmPopupFilter = f.m_bNotConfirmPopupFilter;
    d.m_bPlayPopupFilterSound = f.m_bPlayPopupFilterSound;
    d.m_bFilterRefresh = f.m_bFilterRefresh;
    d.m_bNotFilterClickDialog = f.m_bNotFilterClickDialog;
    d.m_nPopupBound = PopupBoundPosition(f.m_dPopupBound);
    d.m_pPopFilter = &f.m_popFilter;
    d.m_pPopUnFilter = &f.m_popUnFilter;
    CMainFrame* frame = &f;
    d.m_writeLists = [frame] { frame->Filters().StartFilterFileWriter(0); };
}

void ApplyPopupFilter(COptionPages& p, CMainFrame& f)
{
    CPopupDlg& d = p.popup;
    // The four switches are written by the settings save.
    g_bKillPop = d.m_bKillPop;
    g_bKillAutoWin = d.m_bKillAutoWin;
    g_bKillListWin = d.m_bKillListWin;
    g_bKillDupWin = d.m_bKillDupWin;
    TakeFrame(f, &CFrameOptions::m_bNotConfirmPopupFilter, d.m_bNotConfirmPopupFilter);
    TakeFrame(f, &CFrameOptions::m_bPlayPopupFilterSound, d.m_bPlayPopupFilterSound);
    TakeFrame(f, &CFrameOptions::m_bFilterRefresh, d.m_bFilterRefresh);
    TakeFrame(f, &CFrameOptions::m_bNotFilterClickDialog, d.m_bNotFilterClickDialog);
}

void ApplyPopupBound(COptionPages& p, CMainFrame& f)
{
    int position = p.popup.m_nPopupBound;
    if (position == PopupBoundPosition(f.m_dPopupBound)) return;
    f.m_nPopupBound = position;
    f.m_dPopupBound = PopupBoundSeconds(position);
    SaveOptionOf(f, &CFrameOptions::m_nPopupBound);
}

// The rows in the order OK handles them; a row without a fill function only applies.
const OptionsRow kRows[] = {
    {"Download page: DefaultProperty, animations, Flash", FillDownload, ApplyDownload},
    {"DownAll", FillDownAll, ApplyDownAll},
    {"FTP page", FillFtp, ApplyFtp},
    {"General page", FillGeneral, ApplyGeneral},
    {"Confirm page", FillConfirm, ApplyConfirm},
    {"ForbidMainTitle", nullptr, ApplyForbidMainTitle},
    {"Menu page", FillMenu, ApplyMenu},
    {"General page: the four folders", nullptr, ApplyFolders},
    {"run at log-on", nullptr, ApplyRunAtLogOn},
    {"Save page: folders and switches", FillSave, ApplySave},
    {"Other page: domain texts", FillDomains, ApplyDomains},
    {"MenuStyle and tray switches", FillMenuStyleAndTray, ApplyMenuStyleAndTray},
    {"Window page", FillWindow, ApplyWindow},
    {"Start/Close page", FillStart, ApplyStart},
    {"StatusDispFormat", FillStatusBar, ApplyStatusBar},
    {"Collector page", FillCollector, ApplyCollector},
    {"gesture page: mouse-button actions", FillGesture, ApplyGesture},
    {"drag actions", FillDrag, ApplyDrag},
    {"content-filter values", FillContentFilter, ApplyContentFilter},
    {"popup-filter values", FillPopupFilter, ApplyPopupFilter},
    {"PopupBound", nullptr, ApplyPopupBound},
    {"theme values", FillTheme, ApplyTheme},
};

// ---- The Delete records page's lists in the frame --------------------------------------------

const int kItemBytes = 261;
const char kTitleSection[] = "urlsettings";
const char kNoTitle[] = "_";

class CFrameTypedRecords : public ITypedRecords
{
public:
    explicit CFrameTypedRecords(CMainFrame& frame) : m_frame(frame) {}

    void GetTypedAddressTexts(CStringArray& texts) override
    {
        texts.RemoveAll();
        IAddressBox* box = m_frame.AddressInputPart().AddressInput();
        if (!box) return;
        int count = box->GetCount();
        for (int i = 0; i < count; ++i) {
            CString text;
            if (box->GetItemText(i, text, kItemBytes)) texts.Add(text);
        }
    }

    void GetSearchKeywordTexts(CStringArray& texts) override
    {
        texts.RemoveAll();
        HWND search = m_frame.AddressInputPart().GetSearchBoxWindow();
        if (!search) {
            for (POSITION pos = m_frame.AddressInputPart().m_searchKeywords.GetHeadPosition(); pos;)
                texts.Add(m_frame.AddressInputPart().m_searchKeywords.GetNext(pos));
            return;
        }
        int count = (int)::SendMessageA(search, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char text[kItemBytes] = "";
            COMBOBOXEXITEMA item = {};
            item.mask = CBEIF_TEXT;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            if (::SendMessageA(search, CBEM_GETITEMA, 0, (LPARAM)&item)) texts.Add(text);
        }
    }

    void ReplaceTypedAddresses(const CStringArray& rows) override
    {
        IAddressBox* box = m_frame.AddressInputPart().AddressInput();
        if (auto* link = dynamic_cast<CAddressBoxLink*>(box))
            if (HWND address = link->GetAddressBox()) ::SendMessageA(address, CB_RESETCONTENT, 0, 0);
        m_frame.AddressInputPart().m_typedUrlTitles.RemoveAll();
        for (int i = 0; i < rows.GetSize(); ++i) {
            CString row = rows[i].Left(kItemBytes - 1);
            CString key = row;
            key.Replace('=', '(');
            CString stored = theApp.GetProfileString(kTitleSection, key, kNoTitle);
            if (box) box->InsertItem(i, TypedAddressItemText(row, stored), 1);
            // The table that the typed addresses are saved from holds exactly the rows.
            CString address = GetAddressPart(row);
            if (address.IsEmpty()) continue;
            m_frame.AddressInputPart().m_typedUrlTitles[address] = theApp.GetProfileString(kTitleSection, TypedUrlKey(address), kNoTitle);
        }
        m_frame.AddressInputPart().SaveTypedUrls();
    }

    void ReplaceSearchKeywords(const CStringArray& rows) override
    {
        HWND search = m_frame.AddressInputPart().GetSearchBoxWindow();
        if (search) ::SendMessageA(search, CB_RESETCONTENT, 0, 0);
        m_frame.AddressInputPart().m_searchKeywords.RemoveAll();
        for (int i = 0; i < rows.GetSize(); ++i) {
            m_frame.AddressInputPart().InsertSearchBoxItem(search, i, rows[i]);
            m_frame.AddressInputPart().m_searchKeywords.AddTail(rows[i]);
        }
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

NormalizedFolder NormalizeFolder(const CString& text, const CString& programFolder)
{
    NormalizedFolder folder;
    folder.typed = text.GetLength() < 2 ? CString(".\\") : WithTrailingBackslash(text);
    folder.resolved = folder.typed.Left(2) == ".\\" ? WithTrailingBackslash(programFolder) + folder.typed.Mid(2)
                                                    : folder.typed;
    return folder;
}

FavoritesPathDecision DecideFavoritesPath(int oldSwitch, const CString& oldPath, int newSwitch, const CString& newPath)
{
    FavoritesPathDecision d;
    bool pathDiffers = newPath != oldPath;
    if (newSwitch != oldSwitch) {
        d.takeSwitch = true;
        d.takePath = !newSwitch && pathDiffers;
        d.rebuild = true;
    } else if (!newSwitch && pathDiffers) {
        d.takePath = true;
        d.rebuild = true;
    }
    return d;
}

CString RunAtLogOnValue(const CString& exePath) { return "\"" + exePath + "\""; }

UINT NewWindowCommand(int choice)
{
    switch (choice) {
    case 0: return 32772;   // blank page
    case 2: return 32852;   // home page
    case 3: return 32873;   // from the clipboard
    case 5: return 33047;   // selected text
    case 6: return 33122;   // selected links
    case 8: return 32773;   // current page
    case 9: return 33125;   // its parent page
    case 10: return 33124;  // its root page
    default: return 0;
    }
}

std::unique_ptr<ITypedRecords> MakeFrameTypedRecords(CMainFrame& frame)
{
    return std::unique_ptr<ITypedRecords>(new CFrameTypedRecords(frame));
}

void FillOptionPages(COptionPages& pages, CMainFrame& frame)
{
    for (const OptionsRow& row : kRows)
        if (row.fill) row.fill(pages, frame);
}

void ApplyOptionPages(COptionPages& pages, CMainFrame& frame)
{
    for (const OptionsRow& row : kRows) {
        if (!row.apply) continue;
        Guarded("ApplyOptionPages", [&] {
            row.apply(pages, frame);
        });
    }
}
