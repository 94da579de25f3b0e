// The frame's side of the session files, the undo-close commands and the tab groups.
#include "frame/MainFrame.h"
#include "common/FrameUtils.h"
#include "frame/hosts/SessionHost.h"
#include "pagetools/PageTools.h"

// The ring of closed pages is handed out by reference, so changes made through it stay in the tab
// state.
UndoCloseRing& CFrameSessionHost::ClosedPages() { return m_frame.Tabs().m_undoCloseRing; }

int CFrameSessionHost::TabCount()
{
    // The tab state's cached m_nTabCount is refreshed from the strip before it is returned, so the
    // cache and the result agree.
    m_frame.Tabs().m_nTabCount = m_frame.m_wndTab.TabCount();
    return m_frame.Tabs().m_nTabCount;
}

CChildFrame* CFrameSessionHost::GetTabFrame(int index) { return m_frame.Tabs().GetTabFrame(index); }
BOOL CFrameSessionHost::IsLiveChildFrame(CChildFrame* frame) { return m_frame.Tabs().IsLiveChildFrame(frame); }
int CFrameSessionHost::FindTabIndex(CChildFrame* frame) { return m_frame.FindTabIndex(frame); }
// The tab a menu acts on is the tab state's current selection index.
int CFrameSessionHost::MenuTabIndex() { return m_frame.Tabs().m_nCurSel; }

void CFrameSessionHost::SelectTab(int index)
{
    // Through the strip's selection, so that a protected tab asks for its password as a click
    // on it would.
    m_frame.m_wndTab.SetCurSel(index);
    // The index is recorded in the tab state after the strip's selection and before
    // ActivateSelectedTab is called.
    m_frame.Tabs().m_nCurSel = index;
    m_frame.Tabs().ActivateSelectedTab();
}

BOOL CFrameSessionHost::RequestCloseTab(CChildFrame* frame, int index) { return m_frame.RequestCloseTab(frame, index); }
void CFrameSessionHost::CloseUnlockedTabs() { m_frame.Tabs().CloseUnlockedTabs(); }
// Opened through the downloads part of the page tools, which PageTools creates on first use.
BOOL CFrameSessionHost::OpenLinkTarget(const CString& url) { return m_frame.PageTools().Downloads().OpenLinkTarget(url, TRUE); }
CPageGestures& CFrameSessionHost::Gestures() { return m_frame.m_gestures; }
// The scope operators reach the global menu helpers, not these members.
void CFrameSessionHost::CutMenuText(CString& text) { ::CutMenuText(text); }
void CFrameSessionHost::SplitMenuColumns(HMENU menu) { ::SplitMenuColumns(menu, 0); }
CImageList* CFrameSessionHost::MenuImages() { return &m_frame.Skins().m_imgMenu; }
void CFrameSessionHost::AppendOwnerDrawSeparator(CMenu* menu) { m_frame.AppendOwnerDrawSeparator(menu); }

void CFrameSessionHost::OpenFavoriteItem(UINT id, const CString& target, int downloadFlags)
{
    m_frame.Favorites().OpenFavoriteItem(id, target, downloadFlags);
}
