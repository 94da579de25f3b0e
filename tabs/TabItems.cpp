// The tab strip's items: inserting a new tab's item where the position mode says, finding a
// frame's item, the item texts, and activating the tab that the strip selects.
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "tabs/TabRules.h"
#include "view/PageText.h"
#include "view/PlenqExplorerView.h"

namespace {

// The widening that makes the strip lay out its first item.
const int kFirstInsertWidening = 4;

}  // namespace

CChildFrame* CTabs::GetTabFrame(int index)
{
    if (index < 0 || index >= Strip().TabCount()) return nullptr;
    return Strip().FrameAt(index);
}

CChildFrame* CTabs::GetActiveChildFrame()
{
    CChildFrame* frame = dynamic_cast<CChildFrame*>(m_host.MDIGetActive());
    return frame && !frame->m_bClosing ? frame : nullptr;
}

BOOL CTabs::IsOnlyOpenTab(CChildFrame* frame)
{
    HWND strip = Strip().GetSafeHwnd();
    if (!frame || !strip) return FALSE;
    bool found = false;
    CSingleLock lock(&m_tabLock, TRUE);
    int count = Strip().TabCount();
    for (int i = 0; i < count; ++i) {
        CChildFrame* other = Strip().FrameAt(i);
        if (other == frame) found = true;
        // Tabs whose close is on its way do not count: closing them all keeps one.
        else if (other && !other->m_bClosing) return FALSE;
    }
    return found;
}

int CTabs::FindTabIndex(CChildFrame* frame)
{
    HWND strip = Strip().GetSafeHwnd();
    if (!frame || !strip) return -2;
    CSingleLock lock(&m_tabLock, TRUE);
    int count = Strip().TabCount();
    // From the end, where new tabs mostly go. A frame has one item; the pointer may be one
    // that is no tab any more, so it is compared, never read.
    for (int i = count - 1; i >= 0; --i)
        if (Strip().FrameAt(i) == frame) return i;
    return -2;
}

CChildFrame* CTabs::FindFrameByName(CChildFrame* excluded, const CString& name)
{
    HWND strip = Strip().GetSafeHwnd();
    if (!strip) return nullptr;
    CSingleLock lock(&m_tabLock, TRUE);
    for (int i = Strip().TabCount() - 1; i >= 0; --i) {
        CChildFrame* frame = Strip().FrameAt(i);
        if (frame && frame != excluded && frame->m_pView && frame->m_pView->m_strWindowName == name) return frame;
    }
    return nullptr;
}

void CTabs::SetTabText(const CString& text, int index)
{
    HWND strip = Strip().GetSafeHwnd();
    if (index < 0 || index >= Strip().TabCount()) return;
    CString shown = CutTabText(text, Options().m_nTabSize);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(shown.GetString());
    Strip().SetItem(index, &item);
    // The tab's tooltip shows the whole text.
    if (HWND tips = Strip().GetToolTips()) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = strip;
        tool.uId = (UINT_PTR)index;
        tool.lpszText = const_cast<char*>(text.GetString());
        ::SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, (LPARAM)&tool);
    }
}

int CTabs::InsertTabItem(CChildFrame* frame, int position, const char* text)
{
    HWND strip = Strip().GetSafeHwnd();
    if (!frame || !strip) return -1;
    int current = Strip().SelectedTab();
    BOOL placement = (frame->m_nOpenFlags & kOpenPlacement) != 0;
    int mode = frame->m_nTabPosition != kNewTabFromOption ? frame->m_nTabPosition : Options().m_nNewTabPos;
    int index = NewTabPosition(mode, placement, current, Strip().TabCount(), position);
    if (!m_bStripActivating) CChildFrame::s_nCurrentTab = index;

    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = const_cast<char*>(text && *text ? text : "about:blank");
    item.iImage = -1;
    item.lParam = (LPARAM)frame;
    // The tabs take their new width before the item goes in; the strip paints again once the
    // band is laid out (WM_RECALC_TAB_BAND).
    PrepareTabSizeForInsert(FALSE);
    {
        CSingleLock lock(&m_tabLock, TRUE);
        // A position past the end appends: the index the strip reports is the one used.
        index = Strip().InsertItem(index, &item);
    }
    if (index < 0) {
        // Nothing was inserted: the strip paints again at once.
        Strip().m_bPaintSuspended = 0;
        Strip().Invalidate();
        return -1;
    }

    BOOL selectNew = (frame->m_pView && frame->m_pView->m_bActive) || Options().m_bActiveNew;
    Strip().SetCurSel(SelectionAfterInsert(selectNew, index, current));

    frame->m_nTabIndex = index;
    if (CChildFrame::s_nCurrentTab < 0) CChildFrame::s_nCurrentTab = index;
    m_nCurSel = index;
    PostToFrame(WM_RECALC_TAB_BAND, 1);
    m_nTabCount = Strip().TabCount();
    if (m_nTabCount == 1) Strip().Invalidate();
    if (!m_bStripWidened) {
        m_bStripWidened = 1;
        RECT r;
        Strip().GetWindowRect(&r);
        Strip().SetWindowPos(nullptr, 0, 0, r.right - r.left + kFirstInsertWidening, r.bottom - r.top,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_host.MarkTabsChanged();
    return index;
}

void CTabs::ShowNewTab(CChildFrame* frame)
{
    if (!IsLiveChildFrame(frame) || frame->m_bClosing) return;
    CPlenqExplorerView* view = frame->m_pView;
    // Shown in the state it has: a maximised tab stays maximised (SW_SHOWNOACTIVATE would
    // restore it to its small size).
    frame->ShowWindow(SW_SHOWNA);
    if (view) view->m_bItemPending = 0;
    int index = InsertTabItem(frame, -1, nullptr);
    if (!(frame->m_nOpenFlags & kOpenBackground) && (Options().m_bActiveNew || frame->m_bActivate)) {
        frame->m_bActivate = 0;
        m_host.MDIActivate(frame);
        index = FindTabIndex(frame);
        if (index >= 0) Strip().SetCurSel(index);
    }
    frame->m_nOpenFlags = 0;
    frame->m_nTabPosition = kNewTabFromOption;
    if (view && index >= 0) view->m_nTabImage = SetTabStateIcon(kTabIconBlank, index, view);
    PostTipRefresh();
    Strip().Invalidate();
}

LRESULT CTabs::OnActivateSelectedTab(WPARAM, LPARAM)
{
    ActivateSelectedTab();
    return 0;
}

void CTabs::ActivateSelectedTab()
{
    HWND strip = Strip().GetSafeHwnd();
    if (!strip) return;
    int selection = Strip().SelectedTab();
    CChildFrame* frame = GetTabFrame(selection);
    // A tab on its way out is not brought back.
    if (frame && IsLiveChildFrame(frame) && !frame->m_bClosing) {
        frame->m_bActivatedByStrip = 1;
        frame->m_nTabIndex = selection;
        if (frame->m_bProtected) SendToFrame(WM_ACTIVATE_CHILD, 0, (LPARAM)frame);
        else m_host.MDIActivate(frame);
        // Activating the child that is active already sends it nothing: the mark goes here.
        if (IsLiveChildFrame(frame)) frame->m_bActivatedByStrip = 0;
    }
    m_bStripActivating = 1;
    m_host.UpdateBarsNow();
    Strip().Invalidate();
    m_bStripActivating = 0;
}
