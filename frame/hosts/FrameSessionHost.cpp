// The frame's side of the session files, the undo-close commands and the tab groups.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameSessionHost.h"

UndoCloseRing& CFrameSessionHost::ClosedPages() { return m_frame.Tabs().m_undoCloseRing; }

int CFrameSessionHost::TabCount()
{
    m_frame.Tabs().m_nTabCount = m_frame.m_wndTab.TabCount();
    return m_frame.Tabs().m_nTabCount;
}

BOOL CFrameSessionHost::IsLiveChildFrame(CChildFrame* frame) { return m_frame.Tabs().IsLiveChildFrame(frame); }

void CFrameSessionHost::SelectTab(int index)
{
    // Through the strip's selection, so that a protected tab asks for its password as a click
    // on it would.
    m_frame.m_wndTab.SetCurSel(index);
    m_frame.Tabs().m_nCurSel = index;
    m_frame.Tabs().ActivateSelectedTab();
}

void CFrameSessionHost::CloseUnlockedTabs() { m_frame.Tabs().CloseUnlockedTabs(); }
CImageList* CFrameSessionHost::MenuImages() { return &m_frame.Skins().m_imgMenu; }

void CFrameSessionHost::OpenFavoriteItem(UINT id, const CString& target, int downloadFlags)
{
    m_frame.Favorites().OpenFavoriteItem(id, target, downloadFlags);
}
