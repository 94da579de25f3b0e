// Closing the main window: the exit confirmation, then three stages, each guarded so that a
// failure in one does not stop the next: the window state and the options kept in memory, the
// lists and the features that release something at exit, and last the window itself and the
// process.
#include "common/Version.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "frame/ExitConfirmDlg.h"
#include "statuspane/StatusInfo.h"
#include "common/RunState.h"
#include "common/AppFrame.h"
#include "frame/hosts/ToolsFrame.h"
#include "common/Guard.h"

int CMainFrame::s_bSessionEnding = 0;

namespace {


template <class Stage>
void RunCloseStage(Stage stage)
{
    Guarded("RunCloseStage", [&] {
        stage();
    });
}

bool WindowExists(CWnd* wnd)
{
    return wnd && wnd->GetSafeHwnd() && ::IsWindow(wnd->m_hWnd);
}

// A tool window's place for its next start: keys top, left, width and height of the section.
void WriteWindowRect(CWnd* window, const char* section)
{
    RECT r;
    window->GetWindowRect(&r);
    WriteOptionInt(OptionKey(section, "top"), r.top);
    WriteOptionInt(OptionKey(section, "left"), r.left);
    WriteOptionInt(OptionKey(section, "width"), r.right - r.left);
    WriteOptionInt(OptionKey(section, "height"), r.bottom - r.top);
}

}  // namespace

BOOL WaitForWorkersAnsweringSends(DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        if (AfxWaitForWorkers(0)) return TRUE;
        if (::GetTickCount() - start >= timeoutMs) return FALSE;
        // A worker may be waiting for this thread to answer a message it sent (reading a
        // window's items): answer those while waiting, and nothing else.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void CMainFrame::OnEndSession(BOOL ending)
{
    // A cancelled shutdown changes nothing.
    if (!ending) {
        Default();
        return;
    }
    s_bSessionEnding = 1;
    OnClose();
}

void CMainFrame::OnClose()
{
    if (m_bClosing) return;

    // The exit confirmation, unless the update forces the close or the session ends.
    if (!m_bForceClose && !s_bSessionEnding && g_bConfirmExit) {
        // A second close request while the question is open waits for its answer.
        if (m_bConfirmingExit) return;
        m_bConfirmingExit = 1;
        INT_PTR answer = IDCANCEL;
        int noAsk = 0;
        try {
            CExitConfirmDlg dialog(this);
            dialog.m_bNoAsk = 0;
            answer = dialog.DoModal();
            noAsk = dialog.m_bNoAsk;
        } catch (...) {
            ReportCurrentException("CMainFrame::OnClose");
            answer = IDCANCEL;
        }
        m_bConfirmingExit = 0;
        if (answer != IDOK) return;
        if (noAsk) {
            g_bConfirmExit = 0;
            SaveOptionOf(&g_bConfirmExit);
        }
    }
    // From here on the close is not abandoned: the process ends in stage 3.
    m_bClosing = 1;

    // Stage 1: the window state and the windows that belong to the frame.
    RunCloseStage([&] {
        const BOOL minimized = IsIconic();
        const BOOL maximized = IsZoomed();
        ShowWindow(SW_HIDE);
        XTPSkinManager()->RemoveAllSkins();

        if (!m_options.m_bFullScreen && !minimized) {
            RECT r;
            GetWindowRect(&r);
            m_rectWindow = r;
            m_options.m_nWindLeft = r.left;
            m_options.m_nWindTop = r.top;
            m_options.m_nWindRight = r.right;
            m_options.m_nWindBottom = r.bottom;
            for (int CFrameOptions::*edge : {&CFrameOptions::m_nWindLeft, &CFrameOptions::m_nWindTop,
                                             &CFrameOptions::m_nWindRight, &CFrameOptions::m_nWindBottom})
                SaveOptionOf(m_options, edge);
        }

        ::RevokeDragDrop(m_hWnd);
        ::RemovePropA(m_hWnd, GetAppTitle());
        if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.GetStatusBarCtrl().SetIcon(0, nullptr);
        if (m_hIconPageNormal) ::DestroyIcon(m_hIconPageNormal);
        if (m_hIconPageSecure) ::DestroyIcon(m_hIconPageSecure);
        m_hIconPageNormal = nullptr;
        m_hIconPageSecure = nullptr;
        m_tabs.DeleteTabDropTarget();

        CWnd* collector = m_pToolParts ? m_pToolParts->GetCollectorWindow() : nullptr;
        if (WindowExists(collector)) {
            WriteWindowRect(collector, "Collector");
            collector->DestroyWindow();
        }
        CWnd* linkList = m_pToolParts ? m_pToolParts->GetLinkListWindow() : nullptr;
        if (WindowExists(linkList)) {
            if (linkList->IsZoomed()) {
                WriteOptionInt(OptionKey("LinkList", "width"), -1);
            } else {
                WriteWindowRect(linkList, "LinkList");
            }
            linkList->DestroyWindow();
        }
        CWnd* monitor = m_showHide.GetMonitorWindow();
        if (WindowExists(monitor)) {
            RECT r;
            monitor->GetWindowRect(&r);
            m_options.m_bShowMonitor = monitor->IsWindowVisible() ? 1 : 0;
            SaveOptionOf(m_options, &CFrameOptions::m_bShowMonitor);
            WriteOptionInt(OptionKey("Monitor", "top"), r.top);
            WriteOptionInt(OptionKey("Monitor", "left"), r.left);
            monitor->DestroyWindow();
        }

        KillTimer(kFrameTimerId);
        if (m_hRsrc32) ::FreeLibrary(m_hRsrc32);
        m_hRsrc32 = nullptr;
        m_pfnFreeSystemResources = nullptr;

        SaveOptionOf(m_options, &CFrameOptions::m_bFullScreen);
        if (!minimized) {
            m_options.m_bZoomed = maximized ? 1 : 0;
            SaveOptionOf(m_options, &CFrameOptions::m_bZoomed);
        }
        WriteOptionInt(OptionKey("Settings", "Running"), 0);
        SaveOptionOf(m_options, &CFrameOptions::m_bEnableProxy);

        SaveBandLayout();
        if (m_bBossKeyRegistered) ::UnregisterHotKey(m_hWnd, 0);
        m_bBossKeyRegistered = FALSE;
        m_showHide.RemoveTrayIcon();
    });

    // The options changed in memory during the run (switches of the bars and menus, the side
    // bar, the text size ...) reach the profile here, once; an unclean end writes none of them.
    RunCloseStage([] {
        if (IApplication* app = GetApplication()) app->SaveSettings();
    });

    // Stage 2: the open pages, the cleaning chosen for the close, and the features that
    // release something at exit.
    RunCloseStage([&] {
        m_sessions.SaveOpenTabs(FALSE);
        const struct
        {
            int on;
            UINT command;
        } cleaning[] = {
            {m_options.m_bCloseCleanCache, ID_CLEAN_CACHE},
            {m_options.m_bCloseCleanCookies, ID_CLEAN_COOKIES},
            {m_options.m_bCloseCleanFormData, ID_CLEAN_FORM_DATA},
            {m_options.m_bCloseCleanHistory, ID_CLEAN_HISTORY},
            {m_options.m_bCloseCleanTypedAddress, ID_CLEAN_TYPED_ADDRESS},
            {m_options.m_bCloseCleanTypedSearch, ID_CLEAN_TYPED_SEARCH},
            {m_options.m_bCloseCleanUndoClose, ID_CLEAN_UNDO_CLOSE},
        };
        // Each runs through the command's own handler.
        for (const auto& item : cleaning) {
            if (!item.on) continue;
            LRESULT r = 0;
            OnCmdMsg(item.command, CN_COMMAND, nullptr, &r);
        }
        m_externalTools.CloseExternalTools();
        m_addressInput.SaveTypedUrls();
        m_filters.SaveLists();
        m_filters.UnregisterContentFilter();
        CloseRasCounter();
        m_favorites.DestroySideBarPanel();
    });

    // Stage 3: the writers still running get a bounded time to finish their files; then the
    // window goes (the frame object deletes itself with it) and the process ends.
    RunCloseStage([this] { m_update.StopCheck(); });
    RunCloseStage([] { WaitForWorkersAnsweringSends(kCloseWorkerWaitMs); });
    RunCloseStage([this] { CXTPMDIFrameWnd::OnClose(); });
    // No member may be used from here on.
    g_pMainFrame = nullptr;
    RunCloseStage([] {
        if (CWinApp* app = AfxGetApp()) app->ExitInstance();
    });
    ::ExitProcess((UINT)-1);
}
