// Least versions of what the page commands call in features that are still to come.
#include "view/PageCommandStubs.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/Language.h"
#include "app/Globals.h"

// Filled in by the search engines.
int g_nSearchTextSource = 1;

// Filled in by the tab view commands.
void RestartViewScrollTimer(CPlenqExplorerView* view, int interval)
{
    if (!view || !view->m_hWnd) return;
    if (view->m_nScrollTimer) view->KillTimer(view->m_nScrollTimer);
    view->m_nScrollTimer = 0;
    if (!(view->m_bAutoScroll || (g_pMainFrame && g_pMainFrame->m_bAutoScrollAll)) || interval == 0) return;
    view->m_nScrollInterval = interval;
    if (view->SetTimer(kScrollTimerId, (UINT)interval)) view->m_nScrollTimer = kScrollTimerId;
}

// Filled in by the tab view commands.
int ViewScrollInterval(CPlenqExplorerView* view, int mouseInterval)
{
    if (g_pMainFrame && g_pMainFrame->m_bMouseCtrlSpeed) return mouseInterval;
    int speed = view && view->m_nScrollSpeed > 0 ? view->m_nScrollSpeed : 1;
    return (int)(g_dScrollSpeed * 100 / (speed * speed));
}

// Filled in by the tab view commands.
void ScrollViewHorizontally(CPlenqExplorerView*, BOOL) {}

// Filled in by the tab commands: a protected tab other than the active one is refused.
BOOL CMainFrame::CanCommandTab(int index)
{
    CChildFrame* frame = GetTabFrame(index);
    if (!frame || !frame->m_bProtected || frame == GetActiveChildFrame()) return TRUE;
    LangMessageBox(61352);
    return FALSE;
}

// Filled in by the tab commands.
void CMainFrame::StopTab(int index)
{
    CChildFrame* frame = GetTabFrame(index);
    if (!frame || !frame->m_pView) return;
    frame->m_pView->Stop();
    frame->m_pView->m_nProgress = -10;
}

// Filled in by the search engines: the keyword list and the search box's items.
void CMainFrame::RememberSearchKeyword(const CString&) {}

// Filled in by save and send page.
void CMainFrame::EditPageExternally(const CString&, const CString&) {}

// Filled in by the proxy lists.
void CMainFrame::ReadIeProxy() {}
