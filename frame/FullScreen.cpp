// Full screen: the frame maximised without caption and sizing border, with the compact tab
// strip.
#include "frame/MainFrame.h"
#include "frame/BandLayout.h"
#include "res/resource.h"

void CMainFrame::OnFullScreen()
{
    // A frame hidden by the boss key or minimised comes back first, through the password of
    // a protected tab; when it stays away, full screen does not change.
    if ((!IsWindowVisible() || IsIconic()) && !OnHotKey(0, 0, 0)) return;
    m_options.m_bFullScreen = !m_options.m_bFullScreen;
    if (m_options.m_bFullScreen) {
        ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
        ShowWindow(SW_MAXIMIZE);
        ApplyTabStripHeight();
        RecalcLayout();
    } else {
        ShowWindow(SW_RESTORE);
        // The sizing border that full screen took away comes back, so that the window can
        // be resized again.
        ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
        MoveWindow(&m_rectWindow);
        m_options.m_bFullScreen = 0;
        ApplyTabStripHeight();
        RecalcLayout();
    }
}

void CMainFrame::OnUpdateFullScreen(CCmdUI* ui)
{
    ui->SetCheck(m_options.m_bFullScreen ? 1 : 0);
}

void CMainFrame::ApplyTabStripHeight()
{
    const bool fullScreen = m_options.m_bFullScreen != 0;
    m_wndTab.m_nTabTop = TabStripTabTop(fullScreen);
    if (!m_wndReBar.GetSafeHwnd()) return;
    CReBarCtrl& rebar = m_wndReBar.GetReBarCtrl();
    int index = rebar.IDToIndex(ID_VIEW_TABBAR);
    if (index < 0) return;
    REBARBANDINFOA band = {};
    band.fMask = RBBIM_CHILDSIZE;
    if (!rebar.GetBandInfo(index, &band)) return;
    band.fMask = RBBIM_CHILDSIZE;
    band.cyMinChild = (UINT)TabStripHeight(fullScreen);
    rebar.SetBandInfo(index, &band);
    if (m_wndTab.GetSafeHwnd()) m_wndTab.Invalidate();
}
