// The rest of the start, run once the first pages are chosen and the window is shown:
// first-run files, the filter lists and aliases, the frame timer and the option values that
// the first pages do not need. Every stage is guarded, so a failing one does not stop the
// next.
#include "frame/MainFrame.h"
#include "frame/Settings.h"
#include "frame/Messages.h"
#include "app/PlenqExplorerApp.h"
#include "app/Globals.h"
#include "common/Registry.h"
#include <cstdlib>
#include <ctime>

namespace {

const char kSettings[] = "Settings";
const UINT kEncodingGb2312 = 32837;
const int kIniValueSize = 1024;

// Runs one stage of the deferred start; an exception ends that stage only.
template <class Stage>
void RunStage(Stage stage)
{
    try {
        stage();
    } catch (...) {
    }
}

CString ReadIniValue(const char* file, const char* section, const char* key, const char* def = "")
{
    char buf[kIniValueSize] = "";
    ::GetPrivateProfileStringA(section, key, def, buf, sizeof buf, file);
    return CString(buf);
}

// The user's documents folder without a trailing backslash; empty when unknown.
CString DocumentsFolder()
{
    char path[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return CString();
    CString folder(path);
    folder.TrimRight('\\');
    return folder;
}

// Reads one Filter.ini section ("pop1", "pop2" ... or "url1" ...) up to its first gap.
template <class List>
void ReadFilterSection(const char* file, const char* section, const char* keyPrefix, List add)
{
    for (int i = 1;; ++i) {
        CString key;
        key.Format("%s%d", keyPrefix, i);
        CString value = ReadIniValue(file, section, key);
        if (value.IsEmpty()) break;
        add(value);
    }
}

}  // namespace

CString ResolveSaveFolder(const CString& value, const CString& programFolder,
                          const CString& documentsFolder, const char* fallbackName)
{
    CString folder = ExpandProgramFolder(value, programFolder);
    if (folder.IsEmpty()) folder = documentsFolder + "\\" + fallbackName + "\\";
    // The last byte may be the trail byte of a double-byte character.
    int last = folder.GetLength() - 1;
    if (folder.GetAt(last) != '\\' || !IsCharBoundary(folder, last)) folder += "\\";
    return folder;
}

void ReadFilterLists(const char* filterIni, CFrameOptions& o)
{
    o.m_popFilter.RemoveAll();
    o.m_popUnFilter.RemoveAll();
    o.m_urlFilter.RemoveAll();
    o.m_urlUnFilter.RemoveAll();
    ReadFilterSection(filterIni, "PopFilter", "pop", [&](const CString& v) { o.m_popFilter.AddTail(v); });
    ReadFilterSection(filterIni, "PopUnFilter", "pop", [&](const CString& v) { o.m_popUnFilter.AddTail(v); });
    ReadFilterSection(filterIni, "UrlFilter", "url", [&](const CString& v) { o.m_urlFilter.Add(v); });
    ReadFilterSection(filterIni, "UrlUnFilter", "url", [&](const CString& v) { o.m_urlUnFilter.Add(v); });
    o.m_bUrlFilterRebuild = 1;
}

void LoadUrlAliases(CMapStringToString& aliases)
{
    aliases.RemoveAll();
    for (int i = 0;; ++i) {
        CString aliasKey, urlKey;
        aliasKey.Format("A%d", i);
        urlKey.Format("U%d", i);
        CString alias = theApp.GetProfileString("Alias", aliasKey, "");
        alias.Trim();
        if (alias.IsEmpty()) break;
        CString url = theApp.GetProfileString("Alias", urlKey, "");
        if (url.IsEmpty()) break;
        aliases.SetAt(alias, url);
    }
}

void LoadDownloadManager(const char* downManagerIni, CFrameOptions& o)
{
    o.m_nManagerIndex = atoi(ReadIniValue(downManagerIni, "DownManager", "ManagerIndex", "0"));
    CString key;
    key.Format("S%d", o.m_nManagerIndex);
    CString script = ReadIniValue(downManagerIni, "DownManager", key);
    script.Replace("\\n", "\r\n");
    o.m_strDownloadScript = script;
    if (script.IsEmpty()) o.m_nManagerIndex = 0;
    o.m_strMonitorFileType = ReadIniValue(downManagerIni, "DownManager", "MonitorFileType", ".ZIP;.RAR;.EXE");
}

BOOL CopyDefaultWhenMissing(const CString& programFolder, const CString& userFolder, const char* name)
{
    CString target = userFolder + name;
    // A file that another program holds open for writing is still the user's own: it is
    // readable as far as this test goes and is never replaced.
    HANDLE h = ::CreateFileA(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return FALSE;
    }
    CString source = programFolder + "Resource\\" + name + ".default";
    return ::CopyFileA(source, target, FALSE);
}

LRESULT CMainFrame::OnDeferredInit(WPARAM, LPARAM)
{
    CWinApp* app = &theApp;
    const CString programFolder = ProgramFolder();
    const CString userFolder = theApp.m_strUserPath;

    // 1. The notification-area icon gets a random identifier for this run.
    RunStage([&] {
        srand((unsigned)time(nullptr));
        g_nTrayIconOffset = rand() / 16;
    });

    // The side-bar panel that was open at the last save; LoadSettings ran before the
    // window existed and could not post it.
    RunStage([&] {
        if (m_nStartPanelCommand && GetSafeHwnd()) {
            PostMessage(WM_COMMAND, (WPARAM)m_nStartPanelCommand, 0);
            m_nStartPanelCommand = 0;
        }
    });

    // 2. First-run copies of the remaining user files.
    RunStage([&] {
        if (userFolder.IsEmpty()) return;
        CopyDefaultWhenMissing(programFolder, userFolder, "DownManager.ini");
        CopyDefaultWhenMissing(programFolder, userFolder, "CollectorScript.txt");
        CopyDefaultWhenMissing(programFolder, userFolder, "Proxy.ini");
    });

    // 3. The proxy list.
    RunStage([&] { LoadProxyList(); });

    // 4. The filter lists and the URL tables built from them.
    RunStage([&] {
        if (userFolder.IsEmpty()) return;
        ReadFilterLists(userFolder + "Filter.ini", *this);
        RebuildUrlFilterTables();
    });

    // 5. The URL aliases.
    RunStage([&] { LoadUrlAliases(m_urlAliases); });

    // 6. Drops on the tab strip, and the namespace handler for "http".
    RunStage([&] { RegisterTabDropTarget(); });
    RunStage([&] { RegisterContentFilter(); });

    // 7. The network counters count from now; the frame timer starts.
    RunStage([&] {
        m_tStartTime = time(nullptr);
        if (GetSafeHwnd()) SetTimer(kFrameTimerId, kFrameTimerPeriod);
    });

    // 8. Pages start in Chinese Simplified (GB2312), checked in the main menu.
    RunStage([&] {
        m_nEncodingCommand = kEncodingGb2312;
        CMenu* menu = GetMainMenu();
        if (menu && menu->m_hMenu) menu->CheckMenuItem(kEncodingGb2312, MF_BYCOMMAND | MF_CHECKED);
    });

    // 9. Opening files and groups, the tray, the status pane, the collector log, searching,
    // downloads, FTP and the new-tab switches.
    RunStage([&] {
        m_bDirectOpenFile = (int)app->GetProfileInt(kSettings, "DirectOpenFile", 1);
        m_bOpenInNew = (int)app->GetProfileInt(kSettings, "OpenInNew", 1);
    });
    RunStage([&] { LoadTypedUrls(); });
    RunStage([&] {
        m_bGroupMenuShowMember = (int)app->GetProfileInt(kSettings, "GroupMenuShowMember", 1);
        m_bCloseAllBeforeNewGroup = (int)app->GetProfileInt(kSettings, "CloseAllBeforeNewGroup", 0);
    });
    RunStage([&] { BuildGroupsMenu(); });
    RunStage([&] {
        char host[256] = "";
        if (::gethostname(host, 255) == 0) {
            host[255] = '\0';
            m_strHostName = host;
        }
    });
    RunStage([&] { GetLanPrefix(); });
    RunStage([&] { GetIeStartPage(m_strLockedHomePage); });
    RunStage([&] {
        m_bMinimizeToTray = (int)app->GetProfileInt(kSettings, "MinimizeToTray", 0);
        m_bCloseToTray = (int)app->GetProfileInt(kSettings, "CloseToTray", 0);
        m_bCloseAllWhenCloseToTray = (int)app->GetProfileInt(kSettings, "CloseAllWhenCloseToTray", 0);
        m_bShowTrayIcon = (int)app->GetProfileInt(kSettings, "ShowTrayIcon", 0);
    });
    RunStage([&] {
        if (m_bShowTrayIcon) AddTrayIcon();
    });
    RunStage([&] {
        m_strStatusDispFormat = app->GetProfileString(kSettings, "StatusDispFormat", "L_J_D:E:F");
        m_bCloseCleanCache = (int)app->GetProfileInt("CloseMode", "CloseCleanCache", 0);
        m_bCloseCleanCookies = (int)app->GetProfileInt("CloseMode", "CloseCleanCookies", 0);
        m_bCloseCleanFormData = (int)app->GetProfileInt("CloseMode", "CloseCleanFormData", 0);
        m_bCloseCleanHistory = (int)app->GetProfileInt("CloseMode", "CloseCleanHistory", 0);
        m_bCloseCleanTypedAddress = (int)app->GetProfileInt("CloseMode", "CloseCleanTypedAddress", 0);
        m_bCloseCleanTypedSearch = (int)app->GetProfileInt("CloseMode", "CloseCleanTypedSearch", 0);
        m_bCloseCleanUndoClose = (int)app->GetProfileInt("CloseMode", "CloseCleanUndoClose", 0);
        m_bAutoRefreshActive = (int)app->GetProfileInt(kSettings, "AutoRefreshActive", 1);
        m_bEncryptStringItem = (int)app->GetProfileInt(kSettings, "EncryptStringItem", 0);
        g_bConfirmExitDowning = (int)app->GetProfileInt(kSettings, "ConfirmExitDowning", 1);
        m_bForbidMainTitle = (int)app->GetProfileInt(kSettings, "ForbidMainTitle", 0);
        m_bOutputSaveTime = (int)app->GetProfileInt("Collector", "OutputSaveTime", 1);
        m_bOutputSaveFilter = (int)app->GetProfileInt("Collector", "OutputSaveFilter", 1);
        m_bOutputSaveUrlFilter = (int)app->GetProfileInt("Collector", "OutputSaveUrlFilter", 0);
        m_bOutputSaveImg = (int)app->GetProfileInt("Collector", "OutputSaveImg", 1);
        m_bOutputSavePage = (int)app->GetProfileInt("Collector", "OutputSavePage", 1);
        m_bOutputSaveText = (int)app->GetProfileInt("Collector", "OutputSaveText", 1);
        m_bOutputAutoClean = (int)app->GetProfileInt("Collector", "OutputAutoClean", 0);
        m_bCollectorAddtoBottom = (int)app->GetProfileInt("Collector", "CollectorAddtoBottom", 0);
        m_bSearchMatchCase = (int)app->GetProfileInt("Search", "SearchMatchCase", 0);
        m_bSearchMatchWhole = (int)app->GetProfileInt("Search", "SearchMatchWhole", 0);
        m_bNotSaveKeyword = (int)app->GetProfileInt("Search", "NotSaveKeyword", 0);
    });
    RunStage([&] {
        if (userFolder.IsEmpty()) return;
        LoadDownloadManager(userFolder + "DownManager.ini", *this);
    });
    RunStage([&] {
        m_strFormMainPwd = app->GetProfileString(kSettings, "FormMainPwd", "");
        m_bActiveNewAddress = (int)app->GetProfileInt(kSettings, "ActiveNewAddress", 1);
        m_nFtpOpenType = (int)app->GetProfileInt("FtpOpen", "FtpOpenType", 1);
        m_strFtpExePath = app->GetProfileString("FtpOpen", "FtpExePath", "");
        g_bAddressInNewWindow = (int)app->GetProfileInt(kSettings, "AddressInNewWindow", 0);
        g_bHisInNewWindow = (int)app->GetProfileInt(kSettings, "HisInNewWindow", 1);
        g_bFileInNewWindow = (int)app->GetProfileInt(kSettings, "FileInNewWindow", 1);
        g_bHomeInNewWindow = (int)app->GetProfileInt(kSettings, "HomeInNewWindow", 1);
        m_bActiveFileNew = (int)app->GetProfileInt(kSettings, "ActiveFileNew", 1);
        m_bGoProxyMenu = (int)app->GetProfileInt(kSettings, "GoProxyMenu", 1);
    });

    // 10. The save folders.
    RunStage([&] {
        CString documents = DocumentsFolder();
        if (documents.IsEmpty()) {
            documents = programFolder;
            documents.TrimRight('\\');
        }
        CString saveDir = ExpandProgramFolder(app->GetProfileString(kSettings, "DefaultDir", ""), programFolder);
        if (!saveDir.IsEmpty()) {
            ::SetCurrentDirectoryA(saveDir);
            WriteRegString(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main",
                           "Save Directory", saveDir);
        }
        theApp.m_strSavePath = ResolveSaveFolder(saveDir, programFolder, documents, "My Html");
        theApp.m_strSortSavePath = ResolveSaveFolder(app->GetProfileString(kSettings, "DefaultDirSort", ""),
                                                     programFolder, documents, "My Html Sort");
        m_nAutoSave = (int)app->GetProfileInt(kSettings, "AutoSave", 2);
        m_bCateWithSite = (int)app->GetProfileInt(kSettings, "CateWithSite", 1);
        m_bImgCateWithSite = (int)app->GetProfileInt(kSettings, "ImgCateWithSite", 1);
        theApp.m_strImagePath = ResolveSaveFolder(app->GetProfileString(kSettings, "ImagePath", ""),
                                                  programFolder, documents, "My Pictures");
    });

    // The remaining keys: confirmations, tab clicks, mouse actions, quick keys, completion
    // and saving.
    RunStage([&] {
        g_bConfirmExit = (int)app->GetProfileInt(kSettings, "ConfirmExit", 1);
        m_bUseSC = (int)app->GetProfileInt(kSettings, "UseSC", 0);
        m_bUseAlias = (int)app->GetProfileInt(kSettings, "UseAlias", 1);
        m_nCloseSequence = (int)app->GetProfileInt(kSettings, "CloseSequence", 2);
        g_bConfirmCloseAll = (int)app->GetProfileInt(kSettings, "ConfirmCloseAll", 1);
        g_bConfirmCloseAllKeepCur = (int)app->GetProfileInt(kSettings, "ConfirmCloseAllKeepCur", 1);
        g_bConfirmCloseLock = (int)app->GetProfileInt(kSettings, "ConfirmCloseLock", 1);
        m_nNewWindow = (int)app->GetProfileInt(kSettings, "NewWindow", 0);
        m_nAllowDBC = (int)app->GetProfileInt(kSettings, "AllowDBC", 1);
        m_nAllowMC = (int)app->GetProfileInt(kSettings, "AllowMC", 4);
        m_nAllowRC = (int)app->GetProfileInt(kSettings, "AllowRC", 5);
        m_nLDbClickTabBlank = (int)app->GetProfileInt(kSettings, "LDbClickTabBlank", 32772);
        m_nRDbClickTabBlank = (int)app->GetProfileInt(kSettings, "RDbClickTabBlank", 32773);
    });
    RunStage([&] {
        m_nLDbClick = (int)app->GetProfileInt("Mouse", "LDbClick", 0);
        m_nLButtonDown = (int)app->GetProfileInt("Mouse", "LButtonDown", 0);
        m_nMButtonDown = (int)app->GetProfileInt("Mouse", "MButtonDown", 0);
        m_nRButtonDown = (int)app->GetProfileInt("Mouse", "RButtonDown", 0);
        m_nLeftRight = (int)app->GetProfileInt("Mouse", "LeftRight", 0);
        m_nRightLeft = (int)app->GetProfileInt("Mouse", "RightLeft", 0);
        m_bShowGesture = (int)app->GetProfileInt("Mouse", "ShowGesture", 1);
        m_bWheelTab = (int)app->GetProfileInt("Mouse", "WheelTab", 1);
        m_nImgUp = (int)app->GetProfileInt("Mouse", "ImgUp", 6);
        m_nImgDown = (int)app->GetProfileInt("Mouse", "ImgDown", 1);
        m_nImgLeft = (int)app->GetProfileInt("Mouse", "ImgLeft", 3);
        m_nImgRight = (int)app->GetProfileInt("Mouse", "ImgRight", 1);
        m_nTextUp = (int)app->GetProfileInt("Mouse", "TextUp", 7);
        m_nTextDown = (int)app->GetProfileInt("Mouse", "TextDown", 9);
        m_nTextLeft = (int)app->GetProfileInt("Mouse", "TextLeft", 2);
        m_nTextRight = (int)app->GetProfileInt("Mouse", "TextRight", 3);
        m_nLinkUp = (int)app->GetProfileInt("Mouse", "LinkUp", 9);
        m_nLinkDown = (int)app->GetProfileInt("Mouse", "LinkDown", 3);
        m_nLinkLeft = (int)app->GetProfileInt("Mouse", "LinkLeft", 2);
        m_nLinkRight = (int)app->GetProfileInt("Mouse", "LinkRight", 3);
        m_bSimuDragLink = (int)app->GetProfileInt("Mouse", "SimuDragLink", 1);
        m_bRMouseDrag = (int)app->GetProfileInt("Mouse", "RMouseDrag", 0);
        m_bRMouseGesture = (int)app->GetProfileInt("Mouse", "RMouseGesture", 0);
    });
    RunStage([&] {
        m_nMenuStyle = (int)app->GetProfileInt(kSettings, "MenuStyle", 0);
        m_bBlankMonitorClip = (int)app->GetProfileInt(kSettings, "BlankMonitorClip", 1);
        for (int i = 0; i < 11; ++i) {
            CString key;
            key.Format("F%d", i + 2);
            m_strQuickKeys[i] = app->GetProfileString("Shortcuts", key, "");
        }
        m_strCE1 = app->GetProfileString("Domains", "CE1", "http://www.");
        m_strCE2 = app->GetProfileString("Domains", "CE2", ".com");
        m_strSE1 = app->GetProfileString("Domains", "SE1", "http://www.");
        m_strSE2 = app->GetProfileString("Domains", "SE2", ".net");
        m_strCSE1 = app->GetProfileString("Domains", "CSE1", "http://www.");
        m_strCSE2 = app->GetProfileString("Domains", "CSE2", ".com.cn");
        m_nCleanAllMode = (int)app->GetProfileInt(kSettings, "CleanAllMode", 127);
        m_bNameByTitle = (int)app->GetProfileInt(kSettings, "NameByTitle", 1);
        m_strSortSaveFolder = app->GetProfileString(kSettings, "SortSaveFolder", "");
        m_bSavePageByDate = (int)app->GetProfileInt(kSettings, "SavePageByDate", 0);
        m_bShowSortSaveDlg = (int)app->GetProfileInt(kSettings, "ShowSortSaveDlg", 1);
    });
    RunStage([&] { m_gestures.m_gestureList.Load(); });
    RunStage([&] {
        m_bUseIeKey = (int)app->GetProfileInt("Shortcuts", "UseIeKey", 0);
        // Not read from the profile: links open in the same tab, favorites in new ones.
        g_bLinkInNewWindow = 0;
        g_bFavInNewWindow = 1;
    });

    // 11. The monitor window when it was shown at the last close; the collector, hidden.
    RunStage([&] {
        if (app->GetProfileInt("Monitor", "ShowMonitor", 0) != 0) ToggleMonitorWindow();
    });
    RunStage([&] { ToggleCollectorWindow(FALSE); });

    // 12. To the front, and the daily default-browser check.
    RunStage([&] {
        if (GetSafeHwnd()) ::SetForegroundWindow(m_hWnd);
    });
    RunStage([&] { CheckDefaultBrowser(); });
    return 0;
}
