// The pool of spare child frames: a closed tab's frame waits here, hidden, with its view and
// its control, until the next new tab takes it; a sixth spare is destroyed.
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"

BOOL CTabs::IsLiveChildFrame(CChildFrame* frame)
{
    if (!frame || !m_host.MdiClient()) return FALSE;
    for (HWND h = ::GetWindow(m_host.MdiClient(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (CWnd::FromHandlePermanent(h) == frame) return TRUE;
    return FALSE;
}

void CTabs::ForgetChildFrame(CChildFrame* frame)
{
    if (!frame) return;
    if (CChildFrame::s_pLastActivated == frame) CChildFrame::s_pLastActivated = nullptr;
    if (!m_host.MdiClient()) return;
    for (HWND h = ::GetWindow(m_host.MdiClient(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CChildFrame* other = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(h));
        if (other && other->m_pLastOpened == frame) {
            other->m_pLastOpened = nullptr;
            other->m_lastOpenedTime = 0;
        }
    }
}

void CTabs::SelectTabItem(int index)
{
    if (Strip().GetSafeHwnd()) Strip().SetCurSel(index);
}

void CTabs::FrameToPool(CChildFrame* frame, const CString& url)
{
    Strip().m_wndDragImage.ClearImage();
    if (!url.IsEmpty() && url != "about:blank") {
        UndoClosed().Push(url, frame->m_strTitle);
        PostToFrame(WM_FRAME_INTERNAL, IM_UNDO_MENU);
    }
    if (frame->m_bProtected && m_nProtectedCount > 0) --m_nProtectedCount;
}

void CTabs::FrameDestroyed(CChildFrame* frame)
{
    ForgetChildFrame(frame);
    // A protected tab destroyed instead of pooled (the pool was full, or its window was
    // closed) is no protected tab any more; a spare's protection was cleared already.
    if (frame->m_bProtected && m_nProtectedCount > 0) --m_nProtectedCount;
    {
        CSingleLock lock(&m_childFramePool.lock, TRUE);
        if (POSITION pos = m_childFramePool.frames.Find(frame)) m_childFramePool.frames.RemoveAt(pos);
    }
    // A frame closed past the tabs (the window's own close) takes its item with it: no
    // item may name a frame that is gone.
    CBrowserTabCtrl& strip = Strip();
    int index = FindTabIndex(frame);
    if (strip.GetSafeHwnd() && index >= 0) {
        CSingleLock lock(&m_tabLock, TRUE);
        strip.DeleteItem(index);
        m_nTabCount = strip.GetItemCount();
    }
}

CChildFrame* CTabs::TakeChildFrameFromPool(BOOL activate)
{
    CChildFrame* frame = nullptr;
    {
        CSingleLock lock(&m_childFramePool.lock, TRUE);
        while (!frame && !m_childFramePool.frames.IsEmpty()) {
            CChildFrame* spare = (CChildFrame*)m_childFramePool.frames.RemoveHead();
            if (IsLiveChildFrame(spare)) frame = spare;
        }
        if (frame) {
            // The old page is not blanked any more: the new one may already be on its way.
            frame->KillTimer(kBlankPageTimer);
            frame->m_bActivate = activate ? 1 : 0;
            frame->m_bClosing = 0;
            if (frame->m_pView) {
                frame->m_pView->m_bActive = frame->m_bActivate;
                frame->m_pView->m_bClosing = 0;
            }
            return frame;
        }
    }
    frame = new CChildFrame(*this);
    frame->m_bActivate = activate ? 1 : 0;
    if (!m_host.CreateChildFrame(frame)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CTabs::ReturnChildFrameToPool(CChildFrame* frame)
{
    if (!IsLiveChildFrame(frame)) return;
    // Nothing may point at a frame that is no tab any more.
    ForgetChildFrame(frame);
    bool keep;
    {
        CSingleLock lock(&m_childFramePool.lock, TRUE);
        if (m_childFramePool.frames.Find(frame)) return;  // a spare already
        keep = m_childFramePool.frames.GetCount() < ChildFramePool::kMaxSpares;
        frame->m_bClosing = 1;
        if (frame->m_pView) frame->m_pView->m_bClosing = 1;
        if (keep) {
            frame->ResetForPool();
            m_childFramePool.frames.AddTail(frame);
        }
    }
    if (!keep) {
        frame->MDIDestroy();
        return;
    }
    // A spare is hidden and, whenever another tab can take over, not the active child.
    if (m_host.MDIGetActive() == frame) {
        CChildFrame* next = GetTabFrame(Strip().SelectedTab());
        if (!next || next == frame || next->m_bClosing) {
            next = nullptr;
            int count = Strip().TabCount();
            for (int i = 0; !next && i < count; ++i) {
                CChildFrame* tab = GetTabFrame(i);
                if (tab && tab != frame && !tab->m_bClosing) next = tab;
            }
        }
        if (next) m_host.MDIActivate(next);
    }
    frame->ShowWindow(SW_HIDE);
}
