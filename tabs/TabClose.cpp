// Closing tabs. A close is handed on in two steps: RequestCloseTab marks the tab and posts
// IM_CLOSE_TAB, and the frame's internal message removes the item and pools the frame on a
// later turn of the message loop, so that the code that asked may still use the frame.
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "res/tabs_res.h"
#include "common/PostedRecords.h"

namespace {

// The close requests on their way to the frame (IM_CLOSE_TAB): only these are acted on.
CPostedRecords g_closeRequests;

}  // namespace

CTabs::CloseTabRequest* CTabs::NewCloseTabRequest(CChildFrame* frame, int index)
{
    CloseTabRequest* request = new CloseTabRequest{frame, index};
    g_closeRequests.Add(request);
    return request;
}

BOOL CTabs::RequestCloseTab(CChildFrame* frame, int index)
{
    if (!frame || !IsLiveChildFrame(frame)) return FALSE;
    // A close on its way (or a spare in the pool) is not asked for again.
    if (frame->m_bClosing) return TRUE;
    if (!frame->CanCloseTab()) return FALSE;
    if (index == -1) index = FindTabIndex(frame);
    frame->m_bClosing = 1;
    if (frame->m_pView) frame->m_pView->m_bClosing = 1;
    CloseTabRequest* request = NewCloseTabRequest(frame, index);
    if (!PostToFrame(WM_FRAME_INTERNAL, IM_CLOSE_TAB, (LPARAM)request)) {
        // Without the message the close happens now.
        RemoveClosedTab(request);
    }
    return TRUE;
}

void CTabs::RemoveClosedTab(CloseTabRequest* request)
{
    // A request that RequestCloseTab did not hand out is neither read nor freed.
    if (!g_closeRequests.Take(request)) return;
    CChildFrame* frame = request->pFrame;
    delete request;
    // The frame may be gone, or back in the pool after an earlier request, by now.
    if (!IsLiveChildFrame(frame)) return;
    {
        CSingleLock lock(&m_childFramePool.lock, TRUE);
        if (m_childFramePool.frames.Find(frame)) return;
    }
    HWND strip = Strip().GetSafeHwnd();
    // The item is looked up now: items may have moved since the close was asked for.
    int index = FindTabIndex(frame);
    if (index >= 0 && strip) {
        int count;
        {
            CSingleLock lock(&m_tabLock, TRUE);
            Strip().DeleteItem(index);
            count = Strip().GetItemCount();
        }
        int left = index > 0 ? index - 1 : 0;
        if (count > 0) {
            Strip().SetCurSel(left);
            PostToFrame(WM_FRAME_INTERNAL, IM_TAB_CHANGED);
        }
        m_nCurSel = left;
        m_nTabCount = count;
    }
    ReturnChildFrameToPool(frame);
}

void CTabs::OnCloseActiveTab()
{
    if (CChildFrame* frame = GetActiveChildFrame()) RequestCloseTab(frame, -1);
}

void CTabs::OnCloseCurrentTab()
{
    if (!CanCommandTab(m_nCurSel)) return;
    CChildFrame* frame = GetTabFrame(m_nCurSel);
    if (!frame) return;
    CPlenqExplorerView* view = frame->m_pView;
    int wasClosing = view ? view->m_bClosing : 0;
    if (view) view->m_bClosing = 1;
    // A tab that stays (locked, or the last one kept) goes on showing its page.
    if (!RequestCloseTab(frame, m_nCurSel) && view && frame->m_pView == view) view->m_bClosing = wasClosing;
}

void CTabs::OnCloseAllTabs()
{
    if (g_bConfirmCloseAll && LangMessageBox(IDS_CLOSE_ALL_TABS, MB_YESNO) != IDYES) return;
    int count = Strip().TabCount();
    for (int i = count - 1; i >= 0; --i) {
        CChildFrame* frame = GetTabFrame(i);
        if (!frame || frame->m_bLocked || frame->m_bClosing) continue;
        CPlenqExplorerView* view = frame->m_pView;
        if (view && view->m_bClosing) continue;
        if (view) view->m_bClosing = 1;
        if (!RequestCloseTab(frame, i) && view && frame->m_pView == view) view->m_bClosing = 0;
    }
}
