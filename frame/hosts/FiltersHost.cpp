// The frame's side of the popup, URL and content filters.
#include "frame/MainFrame.h"
#include "frame/hosts/FiltersHost.h"

// This gives null while there is no main frame, so callers must check before using the result.
CFilters* GetMainFilters() { return g_pMainFrame ? &g_pMainFrame->Filters() : nullptr; }

// The lock is taken from the frame's m_tabs member directly rather than through Tabs().
CCriticalSection& CFrameFiltersHost::TabLock() { return m_frame.m_tabs.TabLock(); }
BOOL CFrameFiltersHost::IsLiveChildFrame(CChildFrame* frame) { return m_frame.Tabs().IsLiveChildFrame(frame); }
CChildFrame* CFrameFiltersHost::GetTabFrame(int index) { return m_frame.Tabs().GetTabFrame(index); }

int CFrameFiltersHost::SelectedTabIndex()
{
    // The result is -1 when the tab strip window does not exist. Otherwise it is the strip's own
    // current selection.
    return m_frame.m_wndTab.GetSafeHwnd() ? m_frame.m_wndTab.GetCurSel() : -1;
}

// This is the tab index that the tabs part keeps in m_nCurSel, which is not necessarily the
// strip's selection.
int CFrameFiltersHost::MenuTabIndex() { return m_frame.Tabs().m_nCurSel; }
BOOL CFrameFiltersHost::CanCommandTab(int index) { return m_frame.Tabs().CanCommandTab(index); }
BOOL CFrameFiltersHost::RequestCloseTab(CChildFrame* frame, int index) { return m_frame.RequestCloseTab(frame, index); }
CString CFrameFiltersHost::GetLatestNavigationUrl() { return m_frame.Navigation().GetLatestNavigationUrl(); }
// This raises the same count that the status information pane reads through GetBlockedCount.
void CFrameFiltersHost::CountBlockedPopup() { ++m_frame.Navigation().m_nBlockedPopups; }
CPageCommands& CFrameFiltersHost::PageCommands() { return m_frame.PageCommands(); }
CPageGestures& CFrameFiltersHost::Gestures() { return m_frame.m_gestures; }
