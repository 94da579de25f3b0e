// The boss key: hiding and showing the main window.
#include "frame/MainFrame.h"

void CMainFrame::OnHotKey(UINT, UINT, UINT)
{
    if (!IsWindowVisible()) ShowFromBossKey();
}

void CMainFrame::ShowFromBossKey()
{
    ShowWindow(SW_SHOW);
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ::SetForegroundWindow(m_hWnd);
}
