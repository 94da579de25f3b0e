// The rest of the start, run once the first pages are chosen and the window is shown and
// painted: first-run files, the filter lists and aliases, the frame timer and the option
// values that the first pages do not need. Every stage is guarded, so a failing one does not
// stop the next.
#include "frame/MainFrame.h"
#include "frame/Settings.h"
#include "frame/Messages.h"
#include "common/RunState.h"
#include "common/Registry.h"
#include <cstdlib>
#include <ctime>
#include "res/pagecmds_res.h"
#include "options/HomePage.h"
#include "frame/hosts/ToolsFrame.h"
#include "frame/hosts/CleanParts.h"
#include "pagetools/PageTools.h"
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

// Runs one stage of the deferred start; an exception ends that stage only.
template <class Stage>
void RunStage(Stage stage)
{
    Guarded("RunStage", [&] {
        stage();
    });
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

void CMainFrame::SetSaveFolders(const CString& programFolder)
{
    CString documents = DocumentsFolder();
    if (documents.IsEmpty()) {
        documents = programFolder;
        documents.TrimRight('\\');
    }
    CString saveDir = ExpandProgramFolder(m_options.m_strDefaultDir, programFolder);
    if (!saveDir.IsEmpty()) {
        ::SetCurrentDirectoryA(saveDir);
        WriteRegString(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", "Save Directory", saveDir);
    }
    ProgramPaths().saveFolder = ResolveSaveFolder(saveDir, programFolder, documents, "My Html");
    ProgramPaths().sortSaveFolder = ResolveSaveFolder(m_options.m_strDefaultDirSort, programFolder, documents, "My Html Sort");
    ProgramPaths().imageFolder = ResolveSaveFolder(m_options.m_strStoredImagePath, programFolder, documents, "My Pictures");
}

LRESULT CMainFrame::OnDeferredInit(WPARAM, LPARAM)
{
    const CString programFolder = ::ProgramFolder();
    const CString userFolder = ProgramPaths().userFolder;

    // The window and its first tab paint first: nothing below is needed to show them.
    RunStage([&] {
        if (GetSafeHwnd() && IsWindowVisible()) UpdateWindow();
    });

    // The URL scheme, renewed at every start.
    RunStage([&] {
        char exe[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        UnregisterUrlProtocol("ZELVO");
        RegisterUrlProtocol("ZELVO", exe, 0);
    });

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
    RunStage([&] { m_proxies.Load(); });

    // 4. The filter lists and the URL tables built from them.
    RunStage([&] { m_filters.LoadLists(); });

    // 5. The URL aliases.
    RunStage([&] { m_addressInput.LoadAliases(); });

    // 6. Drops on the tab strip, and the namespace handler for "http".
    RunStage([&] { m_tabs.RegisterTabDropTarget(); });
    RunStage([&] { m_filters.RegisterContentFilter(); });

    // 7. The network counters count from now; the frame timer starts.
    RunStage([&] {
        CleanParts().status.m_tStartTime = time(nullptr);
        if (GetSafeHwnd()) SetTimer(kFrameTimerId, kFrameTimerPeriod);
    });

    // 8. Pages start in Chinese Simplified (GB2312), checked in the main menu.
    RunStage([&] {
        m_pageCommands.m_nEncodingCommand = ID_ENCODING_GB2312;
        CMenu* menu = GetMainMenu();
        if (menu && menu->m_hMenu) menu->CheckMenuItem(ID_ENCODING_GB2312, MF_BYCOMMAND | MF_CHECKED);
    });

    // 9-10. The keys of the deferred start, in table order; the steps that need one of them
    // follow it.
    const OptionRow* openInNew = FindOptionOf(&CFrameOptions::m_bOpenInNew);
    const OptionRow* closeAllBeforeNewGroup = FindOptionOf(&CFrameOptions::m_bCloseAllBeforeNewGroup);
    const OptionRow* showTrayIcon = FindOptionOf(&CFrameOptions::m_bShowTrayIcon);
    const OptionRow* notSaveKeyword = FindOptionOf(&CFrameOptions::m_bNotSaveKeyword);
    const OptionRow* imagePath = FindOptionOf(&CFrameOptions::m_strStoredImagePath);
    const OptionRow* showSortSaveDlg = FindOptionOf(&CFrameOptions::m_bShowSortSaveDlg);
    LoadOptions(kReadAtDeferredStart, &m_options, [&](const OptionRow& row) {
        if (&row == openInNew) {
            RunStage([&] { m_addressInput.LoadTypedUrls(); });
        } else if (&row == closeAllBeforeNewGroup) {
            RunStage([&] { m_groups.BuildGroupsMenu(); });
            RunStage([&] {
                char host[256] = "";
                if (::gethostname(host, 255) == 0) {
                    host[255] = '\0';
                    CleanParts().status.m_strHostName = host;
                }
            });
            RunStage([&] { m_navigation.GetLanPrefix(); });
            RunStage([&] { ::GetIeStartPage(m_strLockedHomePage); });
        } else if (&row == showTrayIcon) {
            if (m_options.m_bShowTrayIcon) m_showHide.AddTrayIcon();
        } else if (&row == notSaveKeyword) {
            if (!userFolder.IsEmpty()) PageTools().Downloads().LoadManager(userFolder + "DownManager.ini");
        } else if (&row == imagePath) {
            SetSaveFolders(programFolder);
        } else if (&row == showSortSaveDlg) {
            m_gestures.m_gestureList.Load();
        }
    });
    // Not read from the profile: links open in the same tab, favorites in new ones.
    LoadOptions(kSetAtDeferredStart, &m_options);

    // 11. The monitor window when it was shown at the last close; the collector, hidden.
    RunStage([&] {
        if (m_options.m_bShowMonitor) m_showHide.ToggleMonitorWindow();
    });
    RunStage([&] { ToolParts().ToggleCollectorWindow(FALSE); });

    // 12. To the front, and the daily default-browser check.
    RunStage([&] {
        if (GetSafeHwnd()) ::SetForegroundWindow(m_hWnd);
    });
    RunStage([&] { m_update.CheckDefaultBrowser(); });
    return 0;
}

void CMainFrame::OpenPanelAtStart(int command)
{
    m_nStartPanelCommand = command;
    if (m_nStartPanelCommand && GetSafeHwnd()) {
        PostMessage(WM_COMMAND, (WPARAM)m_nStartPanelCommand, 0);
        m_nStartPanelCommand = 0;
    }
}
