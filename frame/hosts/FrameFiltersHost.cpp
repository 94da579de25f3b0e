// The frame's side of the popup, URL and content filters.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameFiltersHost.h"

// The tabs part decides whether the child frame is still live.
BOOL CFrameFiltersHost::IsLiveChildFrame(CChildFrame* frame) { return m_frame.Tabs().IsLiveChildFrame(frame); }

int CFrameFiltersHost::SelectedTabIndex()
{
    // The result is -1 when there is no tab strip window.
    return m_frame.m_wndTab.GetSafeHwnd() ? m_frame.m_wndTab.GetCurSel() : -1;
}

BOOL CFrameFiltersHost::CanCommandTab(int index) { return m_frame.Tabs().CanCommandTab(index); }
CString CFrameFiltersHost::GetLatestNavigationUrl() { return m_frame.Navigation().GetLatestNavigationUrl(); }
// This raises the blocked-popup count that the navigation part keeps.
void CFrameFiltersHost::CountBlockedPopup() { ++m_frame.Navigation().m_nBlockedPopups; }
CPageCommands& CFrameFiltersHost::PageCommands() { return m_frame.PageCommands(); }
