// What the frame's messages and close call in features built later. Each does the least it
// can until its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/CloseStubs.h"
#include "address/AddressInput.h"
#include "app/PlenqExplorerApp.h"
#include "tabs/ChildFrame.h"

namespace {

// The frame's MDI child that is this object, or null when it is gone.
CChildFrame* LiveChild(CMainFrame* frame, CChildFrame* child)
{
    if (!frame || !child || !frame->m_hWndMDIClient) return nullptr;
    for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (CWnd::FromHandlePermanent(h) == child) return child;
    return nullptr;
}

}  // namespace

// Filled in by the favorites menu and bars.
LRESULT CMainFrame::OnFavoritesChanged(WPARAM, LPARAM) { return 0; }
// Filled in by the tab strip.
LRESULT CMainFrame::OnRecalcTabBand(WPARAM, LPARAM) { return 0; }
// Filled in by the tab strip.
LRESULT CMainFrame::OnRefreshTabTips(WPARAM, LPARAM) { return 0; }
// Filled in by the tab commands.
LRESULT CMainFrame::OnActivateChild(WPARAM, LPARAM) { return 0; }
// Filled in by the tabs.
LRESULT CMainFrame::OnActivateSelectedTab(WPARAM, LPARAM) { return 0; }
// Filled in by the favorites menu and bars.
LRESULT CMainFrame::OnOpenFavoriteFile(WPARAM, LPARAM) { return 0; }

// Filled in by the tabs (the frame pool); until then a closed tab's frame is destroyed.
void CMainFrame::OnCloseTabRequest(CloseTabRequest* request)
{
    if (!request) return;
    CChildFrame* frame = request->pFrame;
    int index = request->nIndex;
    delete request;
    if (index >= 0 && m_wndTab.GetSafeHwnd()) {
        CSingleLock lock(&m_csTab, TRUE);
        m_wndTab.SendMessage(TCM_DELETEITEM, (WPARAM)index);
    }
    if (CChildFrame* live = LiveChild(this, frame)) live->MDIDestroy();
}

// Filled in by the session files (the undo-close menu).
void CMainFrame::BuildUndoCloseMenu() {}

// Filled in by the session files. Until then the items of the tab strip are written as they
// stand: item text as the name, item image as the state, the tab's address.
void CMainFrame::SaveOpenTabs(BOOL visiting)
{
    if (theApp.m_strUserPath.IsEmpty()) return;
    CString file = theApp.m_strUserPath + (visiting ? "Visiting.ini" : "LastVisit.ini");
    ::WritePrivateProfileStringA("LastVisit", nullptr, nullptr, file);
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!strip) return;
    int count = (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[2048] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (!::SendMessageA(strip, TCM_GETITEMA, (WPARAM)i, (LPARAM)&item)) continue;
        CChildFrame* child = LiveChild(this, (CChildFrame*)item.lParam);
        if (!child) continue;
        CString url = GetTabLocationUrl(child);
        if (url.IsEmpty() || url == "about:blank" || url.GetLength() <= 7) continue;
        CString key, value;
        key.Format("state%d", i);
        value.Format("%d", item.iImage);
        ::WritePrivateProfileStringA("LastVisit", key, value, file);
        // Titles come from pages: no line breaks or other control characters reach the file.
        key.Format("name%d", i);
        ::WritePrivateProfileStringA("LastVisit", key, CleanProfileText(CString(text)), file);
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

// Filled in by the tab views (the view's current address); until then the address the tab
// was opened with.
CString CMainFrame::GetTabLocationUrl(CChildFrame* frame)
{
    return frame ? frame->m_strAddress : CString();
}

// Filled in by the status information pane.
void CloseRasCounter() {}
