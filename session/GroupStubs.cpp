// What the groups call from features that arrive later.
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"

// Filled in by the tab commands: every unlocked tab closed, from the last to the first.
void CMainFrame::CloseUnlockedTabs()
{
    HWND strip = m_wndTab.GetSafeHwnd();
    int count = strip ? (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0) : 0;
    for (int i = count - 1; i >= 0; --i) {
        CChildFrame* tab = GetTabFrame(i);
        if (tab && !tab->m_bLocked && !tab->m_bClosing) RequestCloseTab(tab, i);
    }
}

// Filled in by the drag actions: the text of the dragged link or item.
CString CMainFrame::GetDragActionText() { return GetDragActionAddress(); }
