// What the frame's messages and close call in features built later. Each does the least it
// can until its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/CloseStubs.h"
#include "address/AddressInput.h"
#include "app/PlenqExplorerApp.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <memory>
#include <vector>

// Filled in by the tab strip.
LRESULT CMainFrame::OnRecalcTabBand(WPARAM, LPARAM) { return 0; }
// Filled in by the tab strip.
LRESULT CMainFrame::OnRefreshTabTips(WPARAM, LPARAM) { return 0; }
// Filled in by the tab commands.
LRESULT CMainFrame::OnActivateChild(WPARAM, LPARAM) { return 0; }

// Filled in by the session files (the undo-close menu).
void CMainFrame::BuildUndoCloseMenu() {}

// Filled in by the session files. Until then the tabs are written as the session files
// describe them: each tab with a view that is not closing and an address longer than 7
// characters (not "about:blank"), under its position on the strip.
//
// The tabs are read on the user-interface thread; a worker only writes what was read, so it
// never touches a tab or its strings while the tab changes or closes.
struct CMainFrame::OpenTabsSnapshot
{
    struct Entry
    {
        int nIndex;
        int nState;
        CString strName, strUrl;
    };
    CString strFile;
    std::vector<Entry> entries;
};

CMainFrame::OpenTabsSnapshot* CMainFrame::CollectOpenTabs(BOOL visiting)
{
    if (theApp.m_strUserPath.IsEmpty()) return nullptr;
    OpenTabsSnapshot* snapshot = new OpenTabsSnapshot;
    snapshot->strFile = theApp.m_strUserPath + (visiting ? "Visiting.ini" : "LastVisit.ini");
    HWND strip = m_wndTab.GetSafeHwnd();
    int count = strip ? (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0) : 0;
    for (int i = 0; i < count; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_PARAM;
        if (!::SendMessageA(strip, TCM_GETITEMA, (WPARAM)i, (LPARAM)&item)) continue;
        CChildFrame* child = (CChildFrame*)item.lParam;
        CPlenqExplorerView* view = child && IsLiveChildFrame(child) ? child->m_pView : nullptr;
        if (!view || view->m_bClosing) continue;
        CString url = view->GetOwnUrl();
        if (url.IsEmpty() || url == "about:blank" || url.GetLength() <= 7) continue;
        OpenTabsSnapshot::Entry e;
        e.nIndex = i;
        e.nState = view->m_nTabImage;
        // Titles come from pages: no line breaks or other control characters reach the file.
        e.strName = CleanProfileText(child->m_strFixedTitle.IsEmpty() ? child->m_strTitle : child->m_strFixedTitle);
        e.strUrl = CleanProfileText(url);
        snapshot->entries.push_back(e);
    }
    return snapshot;
}

void CMainFrame::WriteOpenTabs(const OpenTabsSnapshot& snapshot)
{
    const char* file = snapshot.strFile;
    ::WritePrivateProfileStringA("LastVisit", nullptr, nullptr, file);
    for (const OpenTabsSnapshot::Entry& e : snapshot.entries) {
        CString key, value;
        key.Format("state%d", e.nIndex);
        value.Format("%d", e.nState);
        ::WritePrivateProfileStringA("LastVisit", key, value, file);
        key.Format("name%d", e.nIndex);
        ::WritePrivateProfileStringA("LastVisit", key, e.strName, file);
        key.Format("url%d", e.nIndex);
        ::WritePrivateProfileStringA("LastVisit", key, e.strUrl, file);
    }
}

void CMainFrame::SaveOpenTabs(BOOL visiting)
{
    std::unique_ptr<OpenTabsSnapshot> snapshot(CollectOpenTabs(visiting));
    if (snapshot) WriteOpenTabs(*snapshot);
}

// Filled in by the session files. Takes the snapshot it is given and frees it.
UINT CMainFrame::SaveVisitingThreadProc(LPVOID record)
{
    std::unique_ptr<OpenTabsSnapshot> snapshot((OpenTabsSnapshot*)record);
    if (snapshot) WriteOpenTabs(*snapshot);
    return 0;
}

// Filled in by the external tools.
void CMainFrame::CloseExternalTools() {}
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
