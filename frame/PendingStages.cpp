// Stages of the start that belong to features built later. Each does the least it can until
// its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/Settings.h"

// Filled in by the popup and content filters.
void CMainFrame::LoadKillFlyingScript() {}
// Filled in by the popup and content filters.
void CMainFrame::BuildKillTagScript() {}
// Filled in by the popup and content filters.
void CMainFrame::RebuildUrlFilterTables() {}
// Filled in by the namespace handler for http requests.
HRESULT CMainFrame::RegisterContentFilter() { return E_NOTIMPL; }
// Filled in by the proxy lists.
void CMainFrame::LoadProxyList() {}
// Filled in by the proxy lists.
void CMainFrame::SaveProxyList() {}
// Filled in by dropping text on the tab strip.
void CMainFrame::RegisterTabDropTarget() {}
// Filled in by the tab groups.
void CMainFrame::BuildGroupsMenu() {}
// Filled in by the option pages.
void CMainFrame::GetIeStartPage(CString& startPage) { startPage.Empty(); }
// Filled in by the notification-area icon.
void CMainFrame::AddTrayIcon() {}
// Filled in by the mouse gestures.
void CMainFrame::LoadGestureList() {}
// Filled in by the monitor window.
void CMainFrame::ToggleMonitorWindow() {}
// Filled in by the collector window.
void CMainFrame::ToggleCollectorWindow(BOOL) {}
// Filled in by the side bar.
CString CMainFrame::GetSideBarPanelCaption() { return CString(); }
// Filled in by the side bar.
BOOL CMainFrame::GetSideBarWidth(int&) { return FALSE; }
// Filled in by the default-browser registration.
void CheckDefaultBrowser() {}
