// The frame's super tips: the tooltip window made at creation, its options and tools, and
// the messages and menu selections relayed to it.
#include "frame/MainFrame.h"
#include "common/RunState.h"

// The frame's rich tips: a balloon tip owned by the frame.
void CMainFrame::CreateSuperToolTip() { m_wndToolTip.Create(this, TRUE); }

// The frame tooltip's options, the address bar's tip and the tab strip's hot-key tip, whose
// caption buttons get short texts: the strip is hit-tested in its own client coordinates.
void CMainFrame::SetupSuperTips()
{
    CSuperToolTip& tip = m_wndToolTip;
    if (!tip.GetSafeHwnd()) return;
    tip.SetDefaultSizes(TRUE);
    tip.SetNotify(TRUE);
    tip.SetSize(3, tip.GetSize(3) / 2);
    tip.SetBorder(RGB(107, 105, 105), 1, 1);
    tip.SetShadow(6, 5, 50, TRUE, 7, 7);
    tip.SetDelayTime(CHtmlToolTip::DelayAutoPop, 1000);
    tip.SetSize(4, 20);
    tip.SetSize(5, 20);
    tip.SetColorBk(::GetSysColor(COLOR_INFOBK));
    tip.SetTabStripHitTest([this](POINT screen) {
        TabStripHit hit;
        hit.fullScreen = m_options.m_bFullScreen ? TRUE : FALSE;
        CBrowserTabCtrl& strip = m_wndTab;
        if (!strip.GetSafeHwnd()) return hit;
        POINT pt = screen;
        ::ScreenToClient(strip.m_hWnd, &pt);
        if (::PtInRect(&strip.m_rcNewTab, pt)) hit.spot = TabStripSpot::NewTab;
        else if (::PtInRect(&strip.m_rcButton[1], pt)) hit.spot = TabStripSpot::Maximize;
        else if (::PtInRect(&strip.m_rcButton[0], pt)) hit.spot = TabStripSpot::Minimize;
        else if (::PtInRect(&strip.m_rcButton[2], pt)) hit.spot = TabStripSpot::Close;
        else if (strip.m_bCloseHover) hit.spot = TabStripSpot::TabClose;
        else if (strip.IsInRealTab(pt)) hit.spot = TabStripSpot::Tab;
        return hit;
    });

    const char* title = "<font color=#444785 >&nbsp;  &nbsp;Plenq浏览器</font>";
    CSuperTipInfo address;
    address.flag = 1;
    address.toolWnd = &m_wndAddressBar;
    address.title = CString(" ") + title;
    tip.FormatTip(address);

    CSuperTipInfo strip;
    strip.flag = 1;
    strip.toolWnd = &m_wndTab;
    strip.width = 200;
    strip.title = title;
    strip.body = "<b>标签快捷键:</b><br><hr color=#a1a1a1#><br><b>F1</b>&nbsp; 新建<br><b>F2</b>&nbsp; 向左切换标签<br>"
                 "<b>F3</b>&nbsp; 向右切换标签<p><br><b>F4</b>&nbsp; 关闭当前标签<p><br><b>F5</b> &nbsp;刷新<br>"
                 "<b>F11</b>&nbsp;&nbsp;全屏<br>";
    strip.tabStripTool = TRUE;
    tip.FormatTip(strip);
}

void CMainFrame::RelayFrameToolTip(MSG* msg) { m_wndToolTip.RelayEvent(msg); }

void CMainFrame::FrameToolTipMenuSelect(UINT item, UINT flags, HMENU menu) { m_wndToolTip.OnMenuSelect(item, flags, menu); }
