/*
 * A rebar whose chevron opens a popup menu of the toolbar buttons a band cannot show.
 * OnChevronPushed asks g_controlCallbacks to describe the band, walks the band's toolbar, and
 * lists each button whose right edge reaches the toolbar's width as an owner-drawn record: links
 * and favorites buttons copy their own records and deep-copy folder menus through
 * CloneOwnerDrawMenu, external tools take their name from a callback. The popup is tracked with
 * the band's owner receiving its commands, then destroyed, and the borrowed image list is
 * detached. OnNcCalcSizeMsg widens the client area of a bar docked at the top, and AutoSizeToolBar
 * reports a toolbar's used width.
 */
#include "controls/ChevBar.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/ControlCallbacks.h"

BEGIN_MESSAGE_MAP(CChevBar, CReBar)
    ON_NOTIFY_REFLECT(RBN_CHEVRONPUSHED, OnChevronPushed)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMsg)
END_MESSAGE_MAP()

namespace {

// How much wider than its window the client area of a bar docked at the top is.
const int kTopDockedWidening = 4;

// The command ranges of the folder buttons of the two favorites bars.

// The longest item text the copy reads.
const int kCloneTextMax = 200;

BOOL AppendRecord(HMENU menu, UINT flags, UINT_PTR idOrPopup, COwnerDrawMenuItem* record)
{
    // The record's address is passed as the item data of an owner-drawn item; on success the menu
    // holds the record.
    return ::AppendMenuA(menu, flags | MF_OWNERDRAW, idOrPopup, (const char*)record);
}

const CString* TextAt(const CStringArray* texts, int index)
{
    // Null when there is no array or the index lies outside it.
    return texts && index >= 0 && index < texts->GetSize() ? &(*texts)[index] : nullptr;
}

// An owner-drawn separator with a record of its own, as the menu's owner frees them.
void AppendSeparator(CMenu& menu)
{
    if (!menu.m_hMenu) return;
    auto* item = new COwnerDrawMenuItem;
    item->m_nID = 0;
    // A failed append deletes the record, since no menu holds it.
    if (!menu.AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, (const char*)item)) delete item;
}

}  // namespace

BOOL CChevBar::Create(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    // The rebar base adds what every bar of the frame gets: the frame places it, the
    // control never moves or sizes itself, and the bands may differ in height.
    return CReBar::Create(parent, ctrlStyle | RBS_VARHEIGHT, style, id);
}

LRESULT CChevBar::OnNcCalcSizeMsg(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CReBar::OnNcCalcSizeMsg(wParam, lParam);
    if (lParam && (m_dwStyle & CBRS_ALIGN_TOP)) {
        // With wParam set, lParam points to NCCALCSIZE_PARAMS whose first rectangle is the
        // proposed client area; otherwise it points to a single RECT.
        RECT* rc = wParam ? &((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : (RECT*)lParam;
        rc->right += kTopDockedWidening;
    }
    return result;
}

HMENU CChevBar::CloneOwnerDrawMenu(HMENU source, int sourceMark)
{
    HMENU copy = ::CreatePopupMenu();
    // A failed creation returns null; a missing or invalid source gives an empty menu.
    if (!copy || !source || !::IsMenu(source)) return copy;
    for (int pos = 0; pos < ::GetMenuItemCount(source); ++pos) {
        char text[kCloneTextMax + 1] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE | MIIM_STRING;
        mii.dwTypeData = text;
        // cch is the buffer size in bytes, so texts longer than kCloneTextMax are read only in
        // part.
        mii.cch = sizeof text;
        if (!::GetMenuItemInfoA(source, (UINT)pos, TRUE, &mii)) {
            // Owner-drawn items may carry no string the system can give.
            mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
            text[0] = '\0';
            if (!::GetMenuItemInfoA(source, (UINT)pos, TRUE, &mii)) continue;
        }
        // Keeps only layout bits; the owner-draw flag is added again by AppendRecord.
        UINT type = mii.fType & (MFT_SEPARATOR | MFT_MENUBREAK | MFT_MENUBARBREAK | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY);
        if ((mii.fType & MFT_OWNERDRAW) && mii.dwItemData) {
            const auto* from = reinterpret_cast<const COwnerDrawMenuItem*>(mii.dwItemData);
            auto* record = new COwnerDrawMenuItem;
            record->CopyFrom(*from);
            record->m_strOwner = from->m_strOwner;
            // Only the copied menu's own items carry sourceMark; nested levels are cloned with 0.
            record->m_nOwner[4] = sourceMark;
            BOOL ok;
            if (mii.hSubMenu) {
                HMENU sub = CloneOwnerDrawMenu(mii.hSubMenu, 0);
                ok = AppendRecord(copy, type | MF_POPUP, (UINT_PTR)sub, record);
                // A failed append frees the cloned submenu's records and the submenu itself, so
                // nothing stays without a parent.
                if (!ok && sub) {
                    FreeOwnerDrawMenuItems(sub, 0);
                    ::DestroyMenu(sub);
                }
            } else {
                record->m_nID = mii.wID;
                ok = AppendRecord(copy, type, mii.wID, record);
            }
            if (!ok) delete record;
        } else if (mii.hSubMenu) {
            HMENU sub = CloneOwnerDrawMenu(mii.hSubMenu, 0);
            if (!::AppendMenuA(copy, MF_POPUP | MF_STRING, (UINT_PTR)sub, text) && sub) {
                FreeOwnerDrawMenuItems(sub, 0);
                ::DestroyMenu(sub);
            }
        } else if (type & MFT_SEPARATOR) {
            ::AppendMenuA(copy, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenuA(copy, type | MF_STRING, mii.wID, text);
            // Check and enable states are copied by position onto the item appended by the call
            // above.
            UINT last = (UINT)::GetMenuItemCount(copy) - 1;
            ::CheckMenuItem(copy, last, MF_BYPOSITION | ((mii.fState & MFS_CHECKED) ? MF_CHECKED : MF_UNCHECKED));
            ::EnableMenuItem(copy, last, MF_BYPOSITION | (mii.fState & (MFS_DISABLED | MFS_GRAYED)));
        }
    }
    return copy;
}

void CChevBar::OnChevronPushed(NMHDR* nm, LRESULT* result)
{
    // The notification result is 0 on every path, including the early returns.
    if (result) *result = 0;
    auto* chevron = reinterpret_cast<NMREBARCHEVRON*>(nm);
    if (!chevron || !g_controlCallbacks.pfnDescribeChevronBand) return;

    REBARBANDINFOA band = {};
    // The size constant fixes which band-information layout the rebar fills in.
    band.cbSize = AFX_REBARBANDINFO_SIZE;
    band.fMask = RBBIM_CHILD | RBBIM_ID;
    if (!SendMessage(RB_GETBANDINFOA, chevron->uBand, (LPARAM)&band) || !band.hwndChild) return;
    HWND toolbar = band.hwndChild;
    const UINT bandId = band.wID;
    ChevronBand source;
    // When the callback does not describe the band, no menu is shown.
    if (!g_controlCallbacks.pfnDescribeChevronBand(bandId, source)) return;

    COwnerDrawMenu popup;
    if (!popup.CreatePopupMenu()) return;
    // The records point at the toolbar's list through this wrapper, which never owns it.
    CImageList images;
    images.m_hImageList = (HIMAGELIST)::SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0);
    RECT barRect;
    ::GetWindowRect(toolbar, &barRect);
    const int barWidth = barRect.right - barRect.left;
    // The popup's top-left corner is the chevron's bottom-left, converted to screen coordinates.
    POINT corner = {chevron->rc.left, chevron->rc.bottom};
    ::ClientToScreen(m_hWnd, &corner);

    const bool links = source.nKind == ChevronBand::kLinksBar, favorites = source.nKind == ChevronBand::kFavoritesBar;
    // Only favorites restore this value after the menu closes, undoing whatever changed it while
    // the menu was open.
    const int savedNumber = source.pRunningNumber ? *source.pRunningNumber : 0;
    bool hiddenSeen = false;
    const int count = (int)::SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!::SendMessageA(toolbar, TB_GETBUTTON, (WPARAM)i, (LPARAM)&button)) continue;
        if (button.fsStyle & BTNS_SEP) {
            // Separators are added only after a hidden button, so those among the fully shown
            // buttons are left out.
            if (hiddenSeen) AppendSeparator(popup);
            continue;
        }
        RECT item = {};
        ::SendMessageA(toolbar, TB_GETITEMRECT, (WPARAM)i, (LPARAM)&item);
        // Buttons that end before the toolbar's window width are shown on the bar and are not
        // listed.
        if (item.right < barWidth) continue;
        hiddenSeen = true;

        UINT flags = 0;
        if (!(button.fsState & TBSTATE_ENABLED)) flags |= MF_DISABLED;
        if (button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) flags |= MF_CHECKED;
        const UINT id = (UINT)button.idCommand;
        auto* record = new COwnerDrawMenuItem;
        bool appended = false;
        if (links || favorites) {
            const auto* own = reinterpret_cast<const COwnerDrawMenuItem*>(button.dwData);
            if (own) {
                // A button's own record supplies text and data; without one, the text comes from
                // pTexts by button index.
                record->CopyFrom(*own);
            } else if (const CString* text = TextAt(source.pTexts, i)) {
                SetOwnerDrawItemText(*text, record);
            }
            // The pointer is to this call's local wrapper, valid only until the function returns.
            record->m_pImageList = images.m_hImageList ? &images : nullptr;
            record->m_nImage = button.iBitmap;
            // 1 marks links and 2 favorites, the same marks given to CloneOwnerDrawMenu for their
            // folder menus.
            record->m_nOwner[4] = links ? 1 : 2;
            // Folder buttons lie in nFolderFirst to nFolderLast; a zero nFolderFirst means none. A
            // folder without a record or a valid menu is left out.
            const bool folder = source.nFolderFirst && id >= source.nFolderFirst && id <= source.nFolderLast;
            if (folder) {
                HMENU source = own ? own->GetFolderMenu() : nullptr;
                if (source && ::IsMenu(source)) {
                    HMENU sub = CloneOwnerDrawMenu(source, links ? 1 : 2);
                    appended = sub && AppendRecord(popup, flags | MF_POPUP, (UINT_PTR)sub, record);
                    if (!appended && sub) {
                        FreeOwnerDrawMenuItems(sub, 0);
                        ::DestroyMenu(sub);
                    }
                }
            } else if (links || source.bShowUrls) {
                record->m_nID = id;
                appended = AppendRecord(popup, flags, id, record) != FALSE;
            }
        } else if (source.nKind == ChevronBand::kExternalToolsBar) {
            record->m_nID = id;
            record->m_nImage = button.iBitmap;
            // The name is asked for by the button's index on the toolbar.
            CString name = g_controlCallbacks.pfnExternalToolName ? g_controlCallbacks.pfnExternalToolName(i) : CString();
            if (!name.IsEmpty()) SetOwnerDrawItemText(name, record);
            appended = AppendRecord(popup, flags, id, record) != FALSE;
        }
        // Records not handed to the menu are deleted here.
        if (!appended) delete record;
    }

    // An empty popup is not shown.
    if (popup.GetMenuItemCount() > 0) {
        if (favorites) {
            MENUINFO info = {};
            info.cbSize = sizeof info;
            info.fMask = MIM_STYLE;
            // Lets favorites items be dragged inside the open menu.
            info.dwStyle = MNS_DRAGDROP;
            ::SetMenuInfo(popup, &info);
        }
        ::TrackPopupMenu(popup, 0, corner.x, corner.y, 0, source.hOwner, nullptr);
    }
    if (favorites && source.pRunningNumber) *source.pRunningNumber = savedNumber;
    popup.DestroyMenu();
    // Detaching keeps the wrapper's destructor from deleting the toolbar's image list.
    images.Detach();
}

int AutoSizeToolBar(HWND toolbar)
{
    ::SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    int count = (int)::SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
    // A toolbar without buttons reports 2.
    if (count <= 0) return 2;
    RECT last = {};
    ::SendMessageA(toolbar, TB_GETITEMRECT, (WPARAM)(count - 1), (LPARAM)&last);
    // After autosizing, the right edge of the last button is the width the buttons use.
    return last.right;
}
