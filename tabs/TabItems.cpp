// The tab strip's items: inserting a new tab's item where the position mode says, finding a
// frame's item, the item texts, and activating the tab that the strip selects.
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include "tabs/TabRules.h"
#include "view/PageText.h"
#include "view/PlenqExplorerView.h"

namespace {

// The widening that makes the strip lay out its first item.
const int kFirstInsertWidening = 4;

}  // namespace

CChildFrame* CMainFrame::GetTabFrame(int index)
{
    if (index < 0 || index >= m_wndTab.TabCount()) return nullptr;
    return m_wndTab.FrameAt(index);
}

CChildFrame* CMainFrame::GetActiveChildFrame()
{
    CChildFrame* frame = dynamic_cast<CChildFrame*>(MDIGetActive());
    return frame && !frame->m_bClosing ? frame : nullptr;
}

BOOL CMainFrame::IsOnlyOpenTab(CChildFrame* frame)
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!frame || !strip) return FALSE;
    bool found = false;
    CSingleLock lock(&m_tabLock, TRUE);
    int count = m_wndTab.TabCount();
    for (int i = 0; i < count; ++i) {
        CChildFrame* other = m_wndTab.FrameAt(i);
        if (other == frame) found = true;
        // Tabs whose close is on its way do not count: closing them all keeps one.
        else if (other && !other->m_bClosing) return FALSE;
    }
    return found;
}

int CMainFrame::FindTabIndex(CChildFrame* frame)
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!frame || !strip) return -2;
    CSingleLock lock(&m_tabLock, TRUE);
    int count = m_wndTab.TabCount();
    for (int i = 0; i < count; ++i)
        if (m_wndTab.FrameAt(i) == frame) return i;
    return -2;
}

CChildFrame* CMainFrame::FindFrameByName(CChildFrame* excluded, const CString& name)
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!strip) return nullptr;
    CSingleLock lock(&m_tabLock, TRUE);
    for (int i = m_wndTab.TabCount() - 1; i >= 0; --i) {
        CChildFrame* frame = m_wndTab.FrameAt(i);
        if (frame && frame != excluded && frame->m_pView && frame->m_pView->m_strWindowName == name) return frame;
    }
    return nullptr;
}

void CMainFrame::SetTabText(const CString& text, int index)
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (index < 0 || index >= m_wndTab.TabCount()) return;
    CString shown = CutTabText(text, m_nTabSize);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(shown.GetString());
    m_wndTab.SetItem(index, &item);
    // The tab's tooltip shows the whole text.
    if (HWND tips = m_wndTab.GetToolTips()) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = strip;
        tool.uId = (UINT_PTR)index;
        tool.lpszText = const_cast<char*>(text.GetString());
        ::SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, (LPARAM)&tool);
    }
}

int CMainFrame::InsertTabItem(CChildFrame* frame, int position, const char* text)
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!frame || !strip) return -1;
    int current = m_wndTab.SelectedTab();
    BOOL placement = (frame->m_nOpenFlags & kOpenPlacement) != 0;
    int mode = frame->m_nTabPosition != kNewTabFromOption ? frame->m_nTabPosition : m_nNewTabPos;
    int index = NewTabPosition(mode, placement, current, m_wndTab.TabCount(), position);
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
        index = m_wndTab.InsertItem(index, &item);
    }
    if (index < 0) {
        // Nothing was inserted: the strip paints again at once.
        m_wndTab.m_bPaintSuspended = 0;
        m_wndTab.Invalidate();
        return -1;
    }

    BOOL selectNew = (frame->m_pView && frame->m_pView->m_bActive) || m_bActiveNew;
    m_wndTab.SetCurSel(SelectionAfterInsert(selectNew, index, current));

    frame->m_nTabIndex = index;
    if (CChildFrame::s_nCurrentTab < 0) CChildFrame::s_nCurrentTab = index;
    m_nCurSel = index;
    PostMessage(WM_RECALC_TAB_BAND, 1);
    m_nTabCount = m_wndTab.TabCount();
    if (m_nTabCount == 1) m_wndTab.Invalidate();
    if (!m_bStripWidened) {
        m_bStripWidened = 1;
        RECT r;
        m_wndTab.GetWindowRect(&r);
        m_wndTab.SetWindowPos(nullptr, 0, 0, r.right - r.left + kFirstInsertWidening, r.bottom - r.top,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CSessions::s_bTabsChanged = 1;
    return index;
}

void CMainFrame::ShowNewTab(CChildFrame* frame)
{
    if (!IsLiveChildFrame(frame) || frame->m_bClosing) return;
    CPlenqExplorerView* view = frame->m_pView;
    // Shown in the state it has: a maximised tab stays maximised (SW_SHOWNOACTIVATE would
    // restore it to its small size).
    frame->ShowWindow(SW_SHOWNA);
    if (view) view->m_bItemPending = 0;
    int index = InsertTabItem(frame, -1, nullptr);
    if (!(frame->m_nOpenFlags & kOpenBackground) && (m_bActiveNew || frame->m_bActivate)) {
        frame->m_bActivate = 0;
        MDIActivate(frame);
        index = FindTabIndex(frame);
        if (index >= 0) m_wndTab.SetCurSel(index);
    }
    frame->m_nOpenFlags = 0;
    frame->m_nTabPosition = kNewTabFromOption;
    if (view && index >= 0) view->m_nTabImage = SetTabStateIcon(kTabIconBlank, index, view);
    PostMessage(WM_REFRESH_TAB_TIPS);
    m_wndTab.Invalidate();
}

void CMainFrame::ActivateSelectedTab()
{
    HWND strip = m_wndTab.GetSafeHwnd();
    if (!strip) return;
    int selection = m_wndTab.SelectedTab();
    CChildFrame* frame = GetTabFrame(selection);
    // A tab on its way out is not brought back.
    if (frame && IsLiveChildFrame(frame) && !frame->m_bClosing) {
        frame->m_bActivatedByStrip = 1;
        frame->m_nTabIndex = selection;
        if (frame->m_bProtected) SendMessage(WM_ACTIVATE_CHILD, 0, (LPARAM)frame);
        else MDIActivate(frame);
        // Activating the child that is active already sends it nothing: the mark goes here.
        if (IsLiveChildFrame(frame)) frame->m_bActivatedByStrip = 0;
    }
    m_bStripActivating = 1;
    if (m_wndAddressBar.GetSafeHwnd()) m_wndAddressBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_wndTab.Invalidate();
    m_bStripActivating = 0;
}
