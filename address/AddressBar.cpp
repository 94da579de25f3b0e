/*
 * Builds the address toolbar and keeps its parts in place. SetupButtons turns the static slot
 * table into toolbar buttons and separators, and CreateCombos adds the address and search combo
 * boxes, the search strip, the pictures, the edit subclass and the drop target. CreateCombos reads
 * the pointers that Wire stores, so Wire must run first. OnSize widens the separator at
 * kAddressSlot to whatever the other slots and the search strip leave, lays the address box over
 * it and places the strip after the last slot. Enter in the address box reaches the frame through
 * OnNotify as IDOK, and CAddressEdit passes completion-list picks on to the main window.
 */
#include "address/AddressBar.h"
#include "address/AddressInputPart.h"
#include "res/pagecmds_res.h"
#include "res/frame_res.h"
#include "res/session_res.h"
#include "res/view_res.h"
#include "res/favorites_res.h"

BEGIN_MESSAGE_MAP(CAddressBar, CToolBar)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CAddressEdit, CWnd)
    ON_REGISTERED_MESSAGE(CAddressEdit::GetItemActivateMessage(), OnItemActivate)
END_MESSAGE_MAP()

namespace {
// SetupButtons uses each entry's index in the table as its slot position on the toolbar.
struct AddressSlot
{
    UINT id;
    int imageOrWidth;  // image for a button, width for a separator
};
// Menu button, Back, Forward, Refresh, Undo close, Home, Favorites, the address box, Go,
// View, Tools and Skins.
const AddressSlot kAddressSlots[] = {
    {ID_ADDRBAR_FILE_MENU, 0}, {ID_SEPARATOR, 15}, {ID_GO_BACK, 7}, {ID_GO_FORWARD, 8}, {ID_SEPARATOR, 15}, {ID_PAGE_REFRESH, 2},
    {ID_SEPARATOR, 5}, {ID_UNDO_CLOSE, 4}, {ID_SEPARATOR, 5}, {ID_GO_HOME_BUTTON, 3}, {ID_SEPARATOR, 5}, {ID_FAVORITES_BUTTON, 1},
    {ID_SEPARATOR, 355}, {IDOK, 9}, {ID_ADDRBAR_VIEW_MENU, 5}, {ID_ADDRBAR_TOOLS_MENU, 6}, {ID_ADDRBAR_SKINS_MENU, 11},
};
// The static_assert ties the table to kSlotCount, so kAddressSlot (12) lands on the 355-wide
// separator and kAddressSlot - 1 lands on Favorites, which OnSize relies on.
const int kAddressSlotCount = sizeof kAddressSlots / sizeof kAddressSlots[0];
static_assert(kAddressSlotCount == CAddressBar::kSlotCount, "slot table");

// Item texts are read up to this many characters.
const int kItemTextMax = 260;

}  // namespace

// ---- CIconIndexCache ----

int CIconIndexCache::FindIndex(const CString& key) const
{
    auto found = m_records.find(key.str());
    return found != m_records.end() ? found->second : -1;
}

void CIconIndexCache::SetIndex(const CString& key, int index)
{
    // operator[] either inserts the key or overwrites it, so a key never holds more than one
    // index.
    m_records[key.str()] = index;
}

// ---- CAddressEdit / CAddressComboBox ----

UINT CAddressEdit::GetItemActivateMessage()
{
    // The function-local static registers the message on the first call only; later calls return
    // the stored id.
    static const UINT message = ::RegisterWindowMessageA("AC_ItemActivate");
    return message;
}

LRESULT CAddressEdit::OnItemActivate(WPARAM, LPARAM)
{
    CWnd* main = AfxGetMainWnd();
    // Without a live main window the pick is dropped; the message's parameters are ignored and the
    // result is always 0.
    if (main && main->GetSafeHwnd())
        main->SendMessage(WM_COMMAND, MAKEWPARAM(kItemActivateCommand, 0), 0);
    return 0;
}

BOOL CAddressComboBox::SubclassEdit()
{
    // Returns FALSE before the combo exists or once the edit is already subclassed, so a second
    // call never subclasses it twice.
    if (!m_hWnd || m_edit.m_hWnd) return FALSE;
    HWND edit = (HWND)SendMessage(CBEM_GETEDITCONTROL);
    if (!edit) return FALSE;
    return m_edit.SubclassWindow(edit);
}

// ---- CAddressBar ----

void CAddressBar::Wire(IFrameSeam& frame, CAddressInputPart& input, const CString& programFolder,
                       SkinImageLoader loadSkinImages)
{
    // Only pointers are kept and the bar never deletes them, so these objects must outlive the
    // bar.
    m_pFrame = &frame;
    m_pInput = &input;
    m_pProgramFolder = &programFolder;
    m_loadSkinImages = std::move(loadSkinImages);
}

BOOL CAddressBar::CreateCombos()
{
    RECT r = {0, 0, 200, 250};
    // Without WS_VISIBLE the boxes start hidden; OnSize shows the address box once it has a
    // position.
    const DWORD style = WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (!m_wndAddress.Create(style, r, this, kAddressId)) return FALSE;
    if (!m_wndSearch.Create(style, r, this, kSearchId)) return FALSE;
    m_wndSearch.SetExtendedStyle(CBES_EX_NOSIZELIMIT, CBES_EX_NOSIZELIMIT);
    // The search strip sends its commands to the window that holds the bar.
    CWnd* parent = GetParent();
    // The strip is created before LoadImages, which loads its pictures only when it has a window.
    m_searchStrip.Create(m_hWnd, parent ? parent->GetSafeHwnd() : nullptr);
    LoadImages();
    m_wndAddress.SubclassEdit();
    // Uses the pointers from Wire; without Wire the drop target gets nulls.
    m_dropTarget.Register(this, m_pFrame, m_pInput);
    return TRUE;
}

void CAddressBar::LoadImages()
{
    if (!m_pFrame) return;
    if (m_loadSkinImages) m_loadSkinImages(*this);
    if (m_searchStrip.GetSafeHwnd()) m_searchStrip.LoadImages(*m_pFrame, *m_pProgramFolder, m_pInput->SearchEngines());
}

void CAddressBar::SetupButtons()
{
    if (!m_hWnd) return;
    // A null id array only sets the number of slots; the loop below then fills each one.
    SetButtons(nullptr, kAddressSlotCount);
    for (int i = 0; i < kAddressSlotCount; ++i) {
        const AddressSlot& slot = kAddressSlots[i];
        // For a separator the last argument is a width and for a button it is an image index, so
        // slot 12 starts at 355 pixels until OnSize resizes it.
        if (slot.id == ID_SEPARATOR) SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, slot.imageOrWidth);
        else SetButtonInfo(i, slot.id, TBBS_BUTTON, slot.imageOrWidth);
    }
    if (m_pInput && m_searchStrip.GetSafeHwnd()) m_searchStrip.SetupButtons(m_pInput->SearchEngines());
}

void CAddressBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
    m_searchStrip.UpdateCheckButtons(target);
}

void CAddressBar::GetItemUrl(int index, CString& out) const
{
    if (!m_wndAddress.m_hWnd || index < 0 || index >= m_wndAddress.GetCount()) return;
    // The zeroed buffer stays terminated even if GetItem writes nothing, and cchTextMax caps the
    // text at 260 characters.
    char text[kItemTextMax + 1] = "";
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = kItemTextMax;
    if (!m_wndAddress.GetItem(&item)) return;
    // The text is cut at its four-space marker, so "a.com    Title" gives "a.com".
    out = GetAddressPart(CString(text));
}

int CAddressBar::FindItem(int after, const CString& text) const
{
    if (!m_wndAddress.m_hWnd) return -1;
    int count = m_wndAddress.GetCount();
    // Any after below -1 is treated as -1, so the scan starts at 0; after = 3 starts it at 4.
    for (int i = after < -1 ? 0 : after + 1; i < count; ++i) {
        CString url;
        GetItemUrl(i, url);
        // The first match wins, so a later duplicate is never returned.
        if (url.CompareNoCase(text) == 0) return i;
    }
    return -1;
}

int CAddressBar::ComputeAddressWidth(int cx) const
{
    // The address box takes what the other slots leave of the bar's width (with buttons of
    // equal width w this is cx - 9 w - 111), never less than a usable minimum.
    int count = GetCount();
    int others = 0;
    for (int i = 0; i < count; ++i) {
        if (i == kAddressSlot) continue;
        RECT r;
        GetItemRect(i, &r);
        others += r.right - r.left;
    }
    // The search strip stands right of the last slot.
    int width = cx - others - m_searchStrip.GetWidth();
    return width < kMinAddressWidth ? kMinAddressWidth : width;
}

void CAddressBar::OnSize(UINT type, int cx, int cy)
{
    // The default layout runs first, so the item rects read below are current.
    Default();
    // Nothing is placed until SetupButtons has made the address slot and the address box exists.
    if (GetCount() <= kAddressSlot || !m_wndAddress.m_hWnd) return;
    int width = ComputeAddressWidth(cx);
    // Redraw stays off while the separator width and the windows change, and a single Invalidate
    // repaints the bar afterwards.
    SendMessage(WM_SETREDRAW, FALSE);
    SetButtonInfo(kAddressSlot, ID_SEPARATOR, TBBS_SEPARATOR, width);
    RECT favorites;
    GetItemRect(kAddressSlot - 1, &favorites);
    // The box sits 2 pixels right of Favorites and 3 narrower than its slot.
    m_wndAddress.SetWindowPos(nullptr, favorites.right + 2, 4, width - 3, 28,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    // The first size shows the box, which was created hidden.
    if (!m_wndAddress.IsWindowVisible()) m_wndAddress.ShowWindow(SW_SHOWNOACTIVATE);
    RECT last;
    GetItemRect(GetCount() - 1, &last);
    m_searchStrip.Place(last.right, cy, m_wndSearch.GetSafeHwnd());
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

BOOL CAddressBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* nm = (const NMHDR*)lParam;
    if (nm && nm->idFrom == kAddressId && (nm->code == CBEN_ENDEDITA || nm->code == CBEN_ENDEDITW)) {
        // The ANSI and the wide notification each carry iWhy in their own struct.
        int why = nm->code == CBEN_ENDEDITA ? ((const NMCBEENDEDITA*)nm)->iWhy : ((const NMCBEENDEDITW*)nm)->iWhy;
        if (why == CBENF_RETURN) {
            CWnd* target = GetParentFrame();
            if (!target) target = GetOwner();
            // The frame is tried first and the owner second; posting lets the command run after
            // this notification returns.
            if (target && target->m_hWnd) target->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        }
        if (result) *result = FALSE;  // the edit keeps its text
        return TRUE;
    }
    return CToolBar::OnNotify(wParam, lParam, result);
}

void CAddressBar::OnTimer(UINT_PTR)
{
    Default();
}
