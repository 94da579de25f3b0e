// The main frame's messages and commands reach the features that own them: each feature
// offers a handler, asked before the frame's own message map.
#include "frame/MainFrame.h"

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, extra, result);
}
