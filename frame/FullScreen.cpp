// Full screen: the frame maximised without caption and sizing border.
#include "frame/MainFrame.h"

void CMainFrame::OnFullScreen()
{
    // A frame hidden by the boss key or minimised comes back first.
    if (!IsWindowVisible() || IsIconic()) ShowFromBossKey();
    m_bFullScreen = !m_bFullScreen;
    if (m_bFullScreen) {
        ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
        ShowWindow(SW_MAXIMIZE);
        RecalcLayout();
    } else {
        ShowWindow(SW_RESTORE);
        // The sizing border that full screen took away comes back, so that the window can
        // be resized again.
        ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
        MoveWindow(&m_rectWindow);
        RecalcLayout();
        m_bFullScreen = 0;
    }
}

void CMainFrame::OnUpdateFullScreen(CCmdUI* ui)
{
    ui->SetCheck(m_bFullScreen ? 1 : 0);
}
