// What the frame's messages and close call in features built later. Each does the least it
// can until its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/CloseStubs.h"
#include "address/AddressInput.h"
#include "app/PlenqExplorerApp.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"

// Filled in by the favorites menu and bars.
LRESULT CMainFrame::OnFavoritesChanged(WPARAM, LPARAM) { return 0; }
// Filled in by the tab strip.
LRESULT CMainFrame::OnRecalcTabBand(WPARAM, LPARAM) { return 0; }
// Filled in by the tab strip.
LRESULT CMainFrame::OnRefreshTabTips(WPARAM, LPARAM) { return 0; }
// Filled in by the tab commands.
LRESULT CMainFrame::OnActivateChild(WPARAM, LPARAM) { return 0; }
// Filled in by the favorites menu and bars.
LRESULT CMainFrame::OnOpenFavoriteFile(WPARAM, LPARAM) { return 0; }

// Filled in by the session files (the undo-close menu).
void CMainFrame::BuildUndoCloseMenu() {}

// Filled in by the session files. Until then the tabs are written as the session files
// describe them: each tab with a view that is not closing and an address longer than 7
// characters (not "about:blank"), under its position on the strip.
void CMainFrame::SaveOpenTabs(BOOL visiting)
{
    if (theApp.m_strUserPath.IsEmpty()) return;
    CString file = theApp.m_strUserPath + (visiting ? "Visiting.ini" : "LastVisit.ini");
    ::WritePrivateProfileStringA("LastVisit", nullptr, nullptr, file);
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!strip) return;
    int count = (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_PARAM;
        if (!::SendMessageA(strip, TCM_GETITEMA, (WPARAM)i, (LPARAM)&item)) continue;
        CChildFrame* child = (CChildFrame*)item.lParam;
        CPlenqExplorerView* view = child && IsLiveChildFrame(child) ? child->m_pView : nullptr;
        if (!view || view->m_bClosing) continue;
        CString url = view->GetOwnUrl();
        if (url.IsEmpty() || url == "about:blank" || url.GetLength() <= 7) continue;
        CString name = child->m_strFixedTitle.IsEmpty() ? child->m_strTitle : child->m_strFixedTitle;
        CString key, value;
        key.Format("state%d", i);
        value.Format("%d", view->m_nTabImage);
        ::WritePrivateProfileStringA("LastVisit", key, value, file);
        // Titles come from pages: no line breaks or other control characters reach the file.
        key.Format("name%d", i);
        ::WritePrivateProfileStringA("LastVisit", key, CleanProfileText(name), file);
        key.Format("url%d", i);
        ::WritePrivateProfileStringA("LastVisit", key, CleanProfileText(url), file);
    }
}

// Filled in by the session files.
UINT CMainFrame::SaveVisitingThreadProc(LPVOID frame)
{
    if (CMainFrame* f = (CMainFrame*)frame) f->SaveOpenTabs(TRUE);
    return 0;
}

// Filled in by the external tools.
void CMainFrame::CloseExternalTools() {}
// Filled in by the namespace handler for http requests.
void CMainFrame::UnregisterContentFilter() {}
// Filled in by save and send page.
void CMainFrame::OpenMailClient(const CString&) {}
// Filled in by the notification-area icon.
void CMainFrame::RemoveTrayIcon() {}
// Filled in by drops on the tab strip.
void CMainFrame::DeleteTabDropTarget() {}
// Filled in by the HTML tooltip of the status bar.
void CMainFrame::HideStatusBarTip() {}
// Filled in by the collector and link list.
CWnd* CMainFrame::GetCollectorWindow() { return nullptr; }
CWnd* CMainFrame::GetLinkListWindow() { return nullptr; }
// Filled in by the monitor window.
CWnd* CMainFrame::GetMonitorWindow() { return nullptr; }
// Filled in by the side bar.
CWnd* CMainFrame::GetSideBar() { return nullptr; }

// Filled in by the status information pane.
void CloseRasCounter() {}
