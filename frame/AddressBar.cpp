/*
 * Builds the address toolbar from a fixed table of 17 slots. CreateCombos makes the address and
 * search boxes, SetupButtons lays out the table, and OnSize widens slot 12's separator so that the
 * address box, placed over it, fills whatever width the other slots leave. OnSize does nothing
 * until the buttons and the address box both exist.
 */
#include "frame/AddressBar.h"
#include "frame/MainFrame.h"

BEGIN_MESSAGE_MAP(CAddressBar, CToolBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
struct AddressSlot
{
    UINT id;
    // For a separator this is its width in pixels; for a button it is the image index.
    int imageOrWidth;  // image for a button, width for a separator
};
// Menu button, Back, Forward, Refresh, Undo close, Home, Favorites, the address box, Go,
// View, Tools and Skins.
const AddressSlot kAddressSlots[] = {
    {65000, 0}, {ID_SEPARATOR, 15}, {32787, 7}, {32788, 8}, {ID_SEPARATOR, 15}, {32779, 2},
    {ID_SEPARATOR, 5}, {32975, 4}, {ID_SEPARATOR, 5}, {32789, 3}, {ID_SEPARATOR, 5}, {32793, 1},
    {ID_SEPARATOR, 355}, {IDOK, 9}, {65001, 5}, {65002, 6}, {65003, 11},
};
// Derived from the array, so adding a slot changes SetupButtons automatically; kAddressSlot must
// still point at the wide separator, which is index 12 here.
const int kAddressSlotCount = sizeof kAddressSlots / sizeof kAddressSlots[0];

}  // namespace

BOOL CAddressBar::CreateCombos()
{
    // Only a starting rectangle: OnSize moves and sizes the address box on every resize.
    RECT r = {0, 0, 200, 250};
    const DWORD style = WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (!m_wndAddress.Create(style, r, this, kAddressId)) return FALSE;
    if (!m_wndSearch.Create(style, r, this, kSearchId)) return FALSE;
    m_wndSearch.SetExtendedStyle(CBES_EX_NOSIZELIMIT, CBES_EX_NOSIZELIMIT);
    LoadImages();
    return TRUE;
}

void CAddressBar::LoadImages()
{
    // Without the main frame nothing is loaded, and the boxes keep no images.
    if (!g_pMainFrame) return;
    LoadAddressBarImages(*g_pMainFrame, m_images, m_wndAddress.GetSafeHwnd(), m_wndSearch.GetSafeHwnd(), m_hWnd,
                         nullptr);
}

void CAddressBar::SetupButtons()
{
    if (!m_hWnd) return;
    // Allocates every slot first; the loop then fills each one in table order.
    SetButtons(nullptr, kAddressSlotCount);
    for (int i = 0; i < kAddressSlotCount; ++i) {
        const AddressSlot& slot = kAddressSlots[i];
        if (slot.id == ID_SEPARATOR) SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, slot.imageOrWidth);
        else SetButtonInfo(i, slot.id, TBBS_BUTTON, slot.imageOrWidth);
    }
}

void CAddressBar::OnSize(UINT type, int cx, int cy)
{
    // Lets the toolbar lay itself out first, so GetItemRect below reads the current widths.
    Default();
    int count = GetCount();
    // Nothing to size before SetupButtons has run or while the address box has no window.
    if (count <= kAddressSlot || !m_wndAddress.m_hWnd) return;
    // The address box takes what the other slots leave of the bar's width.
    int others = 0;
    for (int i = 0; i < count; ++i) {
        if (i == kAddressSlot) continue;
        RECT r;
        GetItemRect(i, &r);
        others += r.right - r.left;
    }
    int width = cx - others;
    // For example, a bar 800 wide whose other slots take 430 gives 370; the box never gets
    // narrower than 50.
    if (width < 50) width = 50;
    // Redraw stays off while the separator and the box change, and is turned back on before the
    // single Invalidate.
    SendMessage(WM_SETREDRAW, FALSE);
    SetButtonInfo(kAddressSlot, ID_SEPARATOR, TBBS_SEPARATOR, width);
    RECT favorites;
    // The slot just before the separator gives the box's left edge: its right edge plus 2.
    GetItemRect(kAddressSlot - 1, &favorites);
    m_wndAddress.SetWindowPos(nullptr, favorites.right + 2, 4, width - 3, 28,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    // The box is created without WS_VISIBLE, so the first resize is what shows it.
    if (!m_wndAddress.IsWindowVisible()) m_wndAddress.ShowWindow(SW_SHOWNOACTIVATE);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}
