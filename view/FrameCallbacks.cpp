// Least versions of what the tab views ask of the frame and of later features: enough for
// pages to show their state on the strip and the status bar. The features that own these
// calls replace them.
#include "view/FrameCallbacks.h"
#include "view/PageText.h"
#include "view/PlenqExplorerView.h"
#include "app/Globals.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"

namespace {

int TabCount(HWND strip) { return strip ? (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0) : 0; }

CChildFrame* TabFrame(HWND strip, int index)
{
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    if (!::SendMessageA(strip, TCM_GETITEMA, (WPARAM)index, (LPARAM)&item)) return nullptr;
    return (CChildFrame*)item.lParam;
}

}  // namespace

void CMainFrame::SetTabText(const CString& text, int index)
{
    HWND strip = m_wndTab.m_hWnd;
    if (index < 0 || index >= TabCount(strip)) return;
    CString shown = CutTabText(text, m_nTabSize);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(shown.GetString());
    ::SendMessageA(strip, TCM_SETITEMA, (WPARAM)index, (LPARAM)&item);
}

int CMainFrame::SetTabStateIcon(int state, int index, CPlenqExplorerView* view)
{
    if (!g_bShowRead && state == kTabIconComplete) state = -1;
    else if (g_bShowRead && state == -1) state = kTabIconComplete;
    if (view && state == view->m_nTabImage) return state;
    HWND strip = m_wndTab.m_hWnd;
    if (index >= 0 && index < TabCount(strip)) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        item.iImage = state;
        ::SendMessageA(strip, TCM_SETITEMA, (WPARAM)index, (LPARAM)&item);
    }
    return state;
}

int CMainFrame::FindTabIndex(CChildFrame* frame)
{
    HWND strip = m_wndTab.m_hWnd;
    if (!frame || !strip) return -2;
    CSingleLock lock(&m_csTab, TRUE);
    int count = TabCount(strip);
    for (int i = 0; i < count; ++i)
        if (TabFrame(strip, i) == frame) return i;
    return -2;
}

BOOL CMainFrame::RequestCloseTab(CChildFrame* frame, int index)
{
    if (!frame) return FALSE;
    if (index == -1) index = FindTabIndex(frame);
    frame->m_bClosing = 1;
    if (frame->m_pView) frame->m_pView->m_bClosing = 1;
    if (index >= 0 && m_wndTab.m_hWnd) {
        CSingleLock lock(&m_csTab, TRUE);
        if (TabFrame(m_wndTab.m_hWnd, index) == frame) ::SendMessageA(m_wndTab.m_hWnd, TCM_DELETEITEM, (WPARAM)index, 0);
    }
    // The frame goes from the message loop, never from inside the control's own call.
    if (frame->m_hWnd) ::PostMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
    return TRUE;
}

CChildFrame* CMainFrame::FindFrameByName(CChildFrame* excluded, const CString& name)
{
    HWND strip = m_wndTab.m_hWnd;
    if (!strip) return nullptr;
    CSingleLock lock(&m_csTab, TRUE);
    for (int i = TabCount(strip) - 1; i >= 0; --i) {
        CChildFrame* frame = TabFrame(strip, i);
        if (frame && frame != excluded && frame->m_pView && frame->m_pView->m_strWindowName == name) return frame;
    }
    return nullptr;
}

BOOL CMainFrame::ConfirmPopupBlock(const CString&, int) { return TRUE; }
void CMainFrame::LogBlockedItem(const CString&, int) {}
void CMainFrame::RunToolsAfterPageLoad(CChildFrame*) {}
void CMainFrame::SetIeStartPage(const CString&) {}

BOOL IsPopupBlocked(const char*) { return FALSE; }
