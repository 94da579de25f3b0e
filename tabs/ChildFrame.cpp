/*
 * Creates a tab's MDI child window under the main frame. It keeps the address, registers a class
 * that takes double clicks and uses an arrow cursor, and creates the window at 520 by 320.
 */
#include "tabs/ChildFrame.h"
#include "frame/MainFrame.h"

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

BOOL CChildFrame::Create(CMainFrame* frame, const CString& address)
{
    m_strAddress = address;
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                          (HBRUSH)(COLOR_WINDOW + 1));
    RECT r = {0, 0, 520, 320};
    return CMDIChildWnd::Create(cls, address, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, r, frame);
}
