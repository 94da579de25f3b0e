// Dragging favorites inside the favorites menus (menus with MNS_DRAGDROP): the frame hands out
// the drop target, starts the drag with a block naming the dragged item, and the drop target
// moves the item and has the reorder thread store the new order.
#include "favorites/Favorites.h"
#include "favorites/FavoritesMenu.h"
#include "controls/FavoritesOrderJob.h"
#include "common/FrameSeam.h"
#include "common/Guard.h"

// OnMenuDrag calls the drag loop through this pointer, which starts out as the system's DoDragDrop
// and can be set to another function of the same type.
CFavorites::DoDragDropProc CFavorites::s_pfnDoDragDrop = ::DoDragDrop;

namespace {

// Returns the favorites record of the owner-drawn item at position, or null when the menu is null,
// the lookup fails, the item is not owner-drawn, or its record has a nonzero m_nFlag. The submenu
// and id outputs are filled only when the item is owner-drawn.
COwnerDrawMenuItem* ItemRecord(HMENU menu, UINT position, HMENU* submenu = nullptr, UINT* id = nullptr)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_ID;
    if (!menu || !::GetMenuItemInfoA(menu, position, TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return nullptr;
    if (submenu) *submenu = mii.hSubMenu;
    if (id) *id = mii.wID;
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
    return record && record->m_nFlag == 0 ? record : nullptr;
}

// A minimal drop source: the left button's release drops, Escape cancels.
class MenuDropSource : public IDropSource
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDropSource) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Each instance lives on OnMenuDrag's stack for one drag, so no count is kept: AddRef and
    // Release return fixed values and never delete.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        // Keys without MK_LBUTTON mean the left button has been released, and the drag ends in a
        // drop.
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

COwnerDrawMenuItem* FavoritesItemFromBlock(HGLOBAL block, COwnerDrawMenuItem* dragging)
{
    // A null block, a block smaller than the struct, or no drag in progress yields null before
    // anything is locked.
    if (!block || !dragging || ::GlobalSize(block) < sizeof(FavoritesDragBlock)) return nullptr;
    auto* data = (const FavoritesDragBlock*)::GlobalLock(block);
    if (!data) return nullptr;
    // Both the process id and the record address must match. A block from another process could
    // carry the same address value, and a block left from an earlier drag names a record other
    // than the current m_pDragging.
    const bool ours = data->processId == ::GetCurrentProcessId() && data->item == (DWORD)(UINT_PTR)dragging;
    ::GlobalUnlock(block);
    return ours ? dragging : nullptr;
}

COwnerDrawMenuItem* CFavorites::GetFavoritesDragItem(COleDataObject* data)
{
    // Gives null when the drop target or the registered format is missing. The block returned by
    // GetGlobalData is freed here once it has been checked.
    if (!data || !m_pFavMenuDropTarget || !m_cfFavorites) return nullptr;
    HGLOBAL block = data->GetGlobalData((CLIPFORMAT)m_cfFavorites);
    COwnerDrawMenuItem* item = FavoritesItemFromBlock(block, m_pFavMenuDropTarget->m_pDragging);
    if (block) ::GlobalFree(block);
    return item;
}

COwnerDrawMenuItem* CFavoritesMenuDropTarget::GetDragItem(IDataObject* data)
{
    // The format belongs to the owner, so once m_pOwner has been reset to null no item is found
    // and every drop is refused.
    UINT format = m_pOwner ? m_pOwner->m_cfFavorites : 0;
    if (!data || !format) return nullptr;
    FORMATETC fe = {(CLIPFORMAT)format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&fe, &medium))) return nullptr;
    // Only an HGLOBAL medium is read, but ReleaseStgMedium frees the medium whatever its kind.
    COwnerDrawMenuItem* item = medium.tymed == TYMED_HGLOBAL ? FavoritesItemFromBlock(medium.hGlobal, m_pDragging) : nullptr;
    ::ReleaseStgMedium(&medium);
    return item;
}

// ---- the drop target -------------------------------------------------------------------

STDMETHODIMP CFavoritesMenuDropTarget::QueryInterface(REFIID riid, void** out)
{
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *out = static_cast<IDropTarget*>(this);
        // Each pointer handed out holds its own reference, which the receiver releases.
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CFavoritesMenuDropTarget::AddRef() { return (ULONG)::InterlockedIncrement(&m_nRef); }

STDMETHODIMP_(ULONG) CFavoritesMenuDropTarget::Release()
{
    LONG n = ::InterlockedDecrement(&m_nRef);
    // The last Release deletes the target. Its starting count of 1 belongs to CFavorites, which
    // releases it in its destructor or on WM_DESTROY.
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP CFavoritesMenuDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect)
{
    if (!effect) return E_POINTER;
    CSingleLock lock(&m_lock, TRUE);
    COwnerDrawMenuItem* dragged = GetDragItem(data);
    // The drop is refused when nothing is hovered, when the hovered item has a negative image or a
    // negative class, when the data names no item of this process's drag, or when the target is
    // the dragged item itself. Otherwise the offered effect is left as is.
    if (!m_pHovered || m_pHovered->m_nImage < 0 || m_pHovered->m_nOwner[1] < 0 || !dragged || dragged == m_pHovered)
        *effect = DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP CFavoritesMenuDropTarget::DragOver(DWORD, POINTL, DWORD* effect)
{
    if (!effect) return E_POINTER;
    CSingleLock lock(&m_lock, TRUE);
    *effect = (m_pHovered && m_pHovered->m_nImage >= 0 && m_pHovered->m_nOwner[1] >= 0) ? DROPEFFECT_MOVE
                                                                                        : DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP CFavoritesMenuDropTarget::DragLeave() { return S_OK; }

HMENU CFavoritesMenuDropTarget::CopyMenu(HMENU source)
{
    // The new popup is returned even when the source is not a menu, so the caller always gets a
    // popup and must destroy it.
    HMENU copy = ::CreatePopupMenu();
    if (!copy || !source || !::IsMenu(source)) return copy;
    for (int pos = 0; pos < ::GetMenuItemCount(source); ++pos) {
        char text[520] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
        if (!::GetMenuItemInfoA(source, (UINT)pos, TRUE, &mii)) continue;
        // Owner-drawn items have no string. Other items have their text fetched in a second call
        // into the 520-byte buffer.
        if (!(mii.fType & MFT_OWNERDRAW)) {
            mii.fMask |= MIIM_STRING;
            mii.dwTypeData = text;
            mii.cch = sizeof text;
            ::GetMenuItemInfoA(source, (UINT)pos, TRUE, &mii);
        }
        MENUITEMINFOA out = mii;
        // Submenus are copied depth-first, so every level gets its own new records.
        if (mii.hSubMenu) out.hSubMenu = CopyMenu(mii.hSubMenu);
        if ((mii.fType & MFT_OWNERDRAW) && mii.dwItemData) {
            auto* from = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
            auto* record = new COwnerDrawMenuItem;
            record->CopyFrom(*from);
            // The folder path in m_strOwner is set on the copy explicitly after CopyFrom.
            record->m_strOwner = from->m_strOwner;
            out.dwItemData = (ULONG_PTR)record;
        }
        // When the insert fails, the new record of an owner-drawn item is deleted so it does not
        // outlive its item.
        if (!::InsertMenuItemA(copy, (UINT)pos, TRUE, &out) && (mii.fType & MFT_OWNERDRAW)) {
            delete reinterpret_cast<COwnerDrawMenuItem*>(out.dwItemData);
        }
    }
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    // The menu style, including MNS_DRAGDROP when it is set, carries over so the copy's items can
    // be dragged as well.
    if (::GetMenuInfo(source, &info)) ::SetMenuInfo(copy, &info);
    return copy;
}

STDMETHODIMP CFavoritesMenuDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect)
{
    if (!effect) return E_POINTER;
    // The offered effects are saved before *effect is reset, so every early return reports no
    // drop.
    const DWORD offered = *effect;
    *effect = DROPEFFECT_NONE;
    CFavorites* owner = m_pOwner;
    try {
        CSingleLock lock(&m_lock, TRUE);
        COwnerDrawMenuItem* dragged = GetDragItem(data);
        // On top of the DragEnter checks, a move must be offered and the dragged item itself must
        // not have a negative class.
        if (!(offered & DROPEFFECT_MOVE) || !owner || !dragged || !m_pHovered || m_pHovered->m_nOwner[1] < 0 ||
            dragged->m_nOwner[1] < 0 || dragged == m_pHovered)
            return S_OK;
        HMENU menu = m_info.hmenu;
        if (!menu || menu != m_hSourceMenu || m_nSourcePos < 0) return S_OK;  // moves stay in one menu
        // In the Favorites popup, list positions are counted after its 4 fixed items; in folder
        // menus they are counted from 0. For example, a drop at uPos 6 in the popup gives newPos
        // 2, and any uPos below 4 is refused.
        const int fixed = menu == m_hFavoritesMenu ? kFavoritesFixedItems : 0;
        const int target = (int)m_info.uPos;
        if (target < fixed) return S_OK;

        auto* job = new FavoritesOrderJob;
        GetFavItemId(dragged, job->id);
        GetFavItemPid(dragged, job->pid);
        job->oldPos = dragged->m_nOwner[3];
        job->newPos = (int)m_info.uPos - fixed;
        job->changedFlag = 1;

        // Move the item: take it out at the source position and put it back at the target.
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
        // The source position must still hold the dragged record. If the menu has changed since
        // the drag began, nothing moves and the job is deleted.
        if (!::GetMenuItemInfoA(menu, (UINT)m_nSourcePos, TRUE, &mii) || mii.dwItemData != (ULONG_PTR)dragged) {
            delete job;
            return S_OK;
        }
        MENUITEMINFOA moved = mii;
        // The moved item gets a copied submenu and a new record because the old item and its
        // records are freed just below. Its break flags are cleared so it does not start a new
        // column at its new place.
        if (mii.hSubMenu) moved.hSubMenu = CopyMenu(mii.hSubMenu);
        auto* record = new COwnerDrawMenuItem;
        record->CopyFrom(*dragged);
        record->m_strOwner = dragged->m_strOwner;
        moved.dwItemData = (ULONG_PTR)record;
        moved.fType &= ~(MFT_MENUBARBREAK | MFT_MENUBREAK);
        // The old item goes with its record (and its submenu's records).
        if (mii.hSubMenu) FreeOwnerDrawMenuItems(mii.hSubMenu, 0);
        FreeOwnerDrawMenuItem(menu, (UINT)m_nSourcePos, TRUE);
        ::DeleteMenu(menu, (UINT)m_nSourcePos, MF_BYPOSITION);
        // The dragged record has just been freed, so it must no longer be named as the item of a
        // running drag.
        m_pDragging = nullptr;
        // MNGOF_BOTTOMGAP pulls the insert one place back, but never into the fixed items. For
        // example, with fixed 4 and uPos 7, the item goes in at 6 with the gap flag and at 7
        // without it, counted after the source item was deleted, and the result is capped at the
        // item count.
        int insertAt = (m_info.dwFlags & MNGOF_BOTTOMGAP) && target > fixed ? target - 1 : target;
        if (insertAt > ::GetMenuItemCount(menu)) insertAt = ::GetMenuItemCount(menu);
        // If the insert fails, the new record and the copied submenu are freed, and the job still
        // goes to the thread.
        if (!::InsertMenuItemA(menu, (UINT)insertAt, TRUE, &moved)) {
            delete record;
            if (moved.hSubMenu) ::DestroyMenu(moved.hSubMenu);
        }
        // The job passes to StartFavoritesOrderThread, and Drop does not delete it after this
        // point.
        owner->StartFavoritesOrderThread(job);
        // The positions shown are the list positions from now on.
        const int count = ::GetMenuItemCount(menu);
        // The orderid in m_nOwner[3] of every list item is renumbered 0, 1, 2 and so on, so the
        // oldPos of a later drag matches the order shown.
        for (int pos = fixed; pos < count; ++pos)
            if (COwnerDrawMenuItem* r = ItemRecord(menu, (UINT)pos)) r->m_nOwner[3] = pos - fixed;
        // Cleared so that nothing counts as hovered until the next WM_MENUGETOBJECT names an item.
        m_pHovered = nullptr;
        *effect = DROPEFFECT_MOVE;
    } catch (...) {
        // Any exception is reported and the drop is answered as no effect.
        ReportCurrentException("CFavoritesMenuDropTarget::Drop");
        *effect = DROPEFFECT_NONE;
    }
    return S_OK;
}

// ---- the favorites' side ------------------------------------------------------------------

void CFavorites::CreateFavoritesMenuDropTarget()
{
    // Created only once. The constructor's count of 1 is the reference that CFavorites holds.
    if (!m_pFavMenuDropTarget) m_pFavMenuDropTarget = new CFavoritesMenuDropTarget(this);
}

LRESULT CFavorites::OnMenuGetObject(MENUGETOBJECTINFO* info)
{
    CFavoritesMenuDropTarget* target = m_pFavMenuDropTarget;
    if (!info || !target) return MNGO_NOINTERFACE;
    CSingleLock lock(&target->m_lock, TRUE);
    // The hovered item and its position are recorded even when another interface is asked for, so
    // DragOver and Drop always see the latest item.
    COwnerDrawMenuItem* hovered = ItemRecord(info->hmenu, info->uPos);
    if (!hovered) return MNGO_NOINTERFACE;
    target->m_pHovered = hovered;
    target->m_info = *info;
    target->m_hFavoritesMenu = GetFavoritesMenu();
    // A null riid is treated as a request for IDropTarget.
    if (info->riid && *(const IID*)info->riid != IID_IDropTarget) return MNGO_NOINTERFACE;
    // The menu gets its own reference, and m_bGiven records that one has been handed out.
    target->AddRef();
    info->pvObj = static_cast<IDropTarget*>(target);
    target->m_bGiven = TRUE;
    return MNGO_NOERROR;
}

LRESULT CFavorites::OnMenuDrag(UINT position, HMENU menu)
{
    CFavoritesMenuDropTarget* target = m_pFavMenuDropTarget;
    COwnerDrawMenuItem* item = ItemRecord(menu, position);
    // No drag starts for an item without a favorites record, an item of a negative class, or when
    // the target or the format is missing. MND_CONTINUE leaves the menu as it is.
    if (!target || !item || item->m_nOwner[1] < 0 || !m_cfFavorites) return MND_CONTINUE;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(FavoritesDragBlock));
    if (!block) return MND_CONTINUE;
    auto* data = (FavoritesDragBlock*)::GlobalLock(block);
    data->processId = ::GetCurrentProcessId();
    // The record address is stored in a DWORD, the same way FavoritesItemFromBlock compares it.
    data->item = (DWORD)(UINT_PTR)item;
    ::GlobalUnlock(block);
    {
        // The drag state is set under the lock before the drag loop starts, because Drop reads it
        // from the drop target's calls during the loop.
        CSingleLock lock(&target->m_lock, TRUE);
        target->m_nSourcePos = (int)position;
        target->m_hSourceMenu = menu;
        target->m_pDragging = item;
        target->m_hFavoritesMenu = GetFavoritesMenu();
    }
    COleDataSource source;
    // The data source takes the block from here on, so OnMenuDrag does not free it.
    source.CacheGlobalData((CLIPFORMAT)m_cfFavorites, block);
    IDataObject* object = source.GetDataObject();
    MenuDropSource dropSource;
    DWORD effect = DROPEFFECT_NONE;
    // The loop returns after a drop or a cancel, and its effect is not used.
    if (object) s_pfnDoDragDrop(object, &dropSource, DROPEFFECT_MOVE, &effect);
    {
        // The drag state is cleared whatever the outcome, so no later block can match this drag.
        CSingleLock lock(&target->m_lock, TRUE);
        target->m_pDragging = nullptr;
        target->m_nSourcePos = -1;
        target->m_hSourceMenu = nullptr;
    }
    // MND_CONTINUE keeps the menu open after the drag.
    return MND_CONTINUE;
}
