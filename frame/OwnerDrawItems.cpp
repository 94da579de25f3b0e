/*
 * The main window's owner-drawn menu items are measured and drawn by a new COwnerDrawMenu made for
 * each call.
 */
#include "frame/MainFrame.h"
#include "controls/OwnerDrawMenu.h"

// ---- The main window's owner-drawn items -----------------------------------------------

void CMainFrame::MeasureOwnerDrawMenuItem(LPMEASUREITEMSTRUCT mis)
{
    COwnerDrawMenu painter;
    painter.MeasureItem(mis);
}

void CMainFrame::DrawOwnerDrawMenuItem(LPDRAWITEMSTRUCT dis)
{
    COwnerDrawMenu painter;
    painter.DrawItem(dis);
}
