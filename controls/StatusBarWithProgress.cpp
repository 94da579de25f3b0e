/*
 * Builds the status bar, a hidden progress control and a small command toolbar from the caller's
 * button table. OnSize keeps the progress control at the right end of pane 1, but only while
 * m_bProgressVisible is set, and keeps the toolbar at the left of pane 2. Each message passes
 * through PreTranslateMessage to the rich tip before the bar sees it. On teardown the drop target
 * is revoked while the toolbar window still exists.
 */
#include "controls/StatusBarWithProgress.h"
#include "common/BarIds.h"
#include "controls/ControlCallbacks.h"
#include <vector>

BEGIN_MESSAGE_MAP(CStatusBarWithProgress, CStatusBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- The status bar -----------------------------------------------------------------------

BOOL CStatusBarWithProgress::Create(CWnd* parent, DWORD style, UINT id)
{
    // The bar must exist first because the progress control and the toolbar are its children.
    if (!CStatusBar::Create(parent, style, id)) return FALSE;
    SendMessage(SB_SETMINHEIGHT, 20);

    RECT progress = {0, 0, m_nProgressWidth, 10};
    // The control is created without WS_VISIBLE, so it stays hidden until it is shown. This
    // rectangle is only a placeholder: RepositionProgress gives it its real place.
    m_wndProgress.Create(WS_CHILD | WS_GROUP | PBS_SMOOTH, progress, this, kStatusProgressId);

    // A failed toolbar makes Create fail, although the bar and the progress control already exist.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{0, 0, 0, 0},
                               kStatusToolBarId))
        return FALSE;
    // The toolbar window exists at this point, so the image list is attached to it at once.
    LoadToolBarImages();

    std::vector<UINT> ids;
    for (int i = 0; i < m_nButtonCount; ++i) ids.push_back(m_pButtons[i].id);
    // Every button is first made from its id alone; the loop below gives each non-separator its
    // style and image, and separators keep what SetButtons made.
    m_wndToolBar.SetButtons(ids.data(), m_nButtonCount);
    m_wndToolBar.ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    m_wndToolBar.ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    // Buttons with TBBS_DROPDOWN get their arrows drawn.
    m_wndToolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    for (int i = 0; i < m_nButtonCount; ++i)
        if (m_pButtons[i].id != ID_SEPARATOR)
            m_wndToolBar.SetButtonInfo(i, m_pButtons[i].id, m_pButtons[i].style, m_pButtons[i].image);

    int count = m_wndToolBar.GetCount();
    RECT last = {0, 0, 0, 0};
    // With no buttons, last stays empty and the width is 0. With three 23-pixel buttons,
    // last.right is 69, which RepositionToolBar uses as the toolbar's width.
    if (count > 0) m_wndToolBar.GetItemRect(count - 1, &last);
    m_nToolBarWidth = last.right;

    // Registered here, revoked in OnDestroy.
    m_dropTarget.Register(&m_wndToolBar);
    // The tip comes last because AddTool registers nothing unless the toolbar is already a window.
    CreateToolBarTip();
    return TRUE;
}

CStatusBarWithProgress::~CStatusBarWithProgress()
{
    DestroyToolBarTip();
    // Each child is destroyed only if its handle still names a window.
    if (m_wndProgress.GetSafeHwnd() && ::IsWindow(m_wndProgress.m_hWnd)) m_wndProgress.DestroyWindow();
    m_dropTarget.Revoke();
    if (m_wndToolBar.GetSafeHwnd() && ::IsWindow(m_wndToolBar.m_hWnd)) m_wndToolBar.DestroyWindow();
}

// The tip window of the toolbar (balloon sizes, hit-testing the bar's child windows, direction
// 0) with one template for every button: the body is the tip text of the button's command,
// the program's name below a line.
void CStatusBarWithProgress::CreateToolBarTip()
{
    // If the tip window cannot be made, the toolbar simply has no tips.
    if (!m_wndTip.Create(this, TRUE)) return;
    m_wndTip.SetChildHitTest(TRUE);
    m_wndTip.SetDefaultDirection(0);
    CSuperTipInfo info;
    info.flag = 1;
    // The toolbar is both the tool window and the bar whose buttons receive the template.
    info.toolWnd = &m_wndToolBar;
    info.footer = "   Plenq浏览器";
    info.footerSeparator = TRUE;
    m_wndTip.AddTool(info, &m_wndToolBar);
}

void CStatusBarWithProgress::RelayToolBarTip(MSG* msg)
{
    m_wndTip.RelayEvent(msg);
}

void CStatusBarWithProgress::DestroyToolBarTip()
{
    if (m_wndTip.GetSafeHwnd() && ::IsWindow(m_wndTip.m_hWnd)) m_wndTip.DestroyWindow();
}

void CStatusBarWithProgress::OnDestroy()
{
    // The toolbar still exists here: its registration goes before the window does.
    m_dropTarget.Revoke();
    // Lets the status bar's own destruction go on after the revoke.
    Default();
}

BOOL CStatusBarWithProgress::PreTranslateMessage(MSG* msg)
{
    RelayToolBarTip(msg);
    return CStatusBar::PreTranslateMessage(msg);
}

void CStatusBarWithProgress::LoadToolBarImages()
{
    // Reloading replaces any earlier list.
    m_imgToolBar.DeleteImageList();
    // The list holds 12 x 12 images, grows by one, and reserves room for 8.
    if (!m_imgToolBar.Create(12, 12, ILC_COLORDDB | ILC_MASK, 8, 1)) return;
    if (g_controlCallbacks.pfnLoadSkinBitmap) {
        if (HBITMAP bitmap = g_controlCallbacks.pfnLoadSkinBitmap("StatusTool.bmp")) {
            // Magenta pixels become transparent. The bitmap can be deleted afterwards because the
            // image list keeps its own copy.
            m_imgToolBar.Add(bitmap, RGB(255, 0, 255));
            ::DeleteObject(bitmap);
        }
    }
    // If this is called before the toolbar exists, the list is built but only attached by a later
    // call.
    if (m_wndToolBar.m_hWnd) m_wndToolBar.SendMessage(TB_SETIMAGELIST, 0, (LPARAM)m_imgToolBar.m_hImageList);
}

void CStatusBarWithProgress::RepositionProgress()
{
    if (!m_wndProgress.m_hWnd) return;
    RECT r;
    GetItemRect(1, &r);
    // If pane 1 spans x 200 to 500 and the progress width is 100, the control covers 400 to 500 at
    // the pane's full height.
    r.left = r.right - m_nProgressWidth;
    m_wndProgress.SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStatusBarWithProgress::RepositionToolBar()
{
    if (!m_wndToolBar.m_hWnd) return;
    RECT r;
    GetItemRect(2, &r);
    // Height follows the pane; the width is the one measured in Create.
    m_wndToolBar.SetWindowPos(nullptr, r.left + 1, 1, m_nToolBarWidth, r.bottom - r.top,
                              SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStatusBarWithProgress::RequestUpdate()
{
    // Posted rather than sent, so the command-state update runs from the message queue. TRUE asks
    // the bar to treat updates as coming from the frame.
    PostMessage(WM_IDLEUPDATECMDUI, TRUE);
}

void CStatusBarWithProgress::OnSize(UINT type, int cx, int cy)
{
    CStatusBar::OnSize(type, cx, cy);
    if (m_bProgressVisible) RepositionProgress();
    RepositionToolBar();
}
