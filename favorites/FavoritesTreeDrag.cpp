// Dragging favorites and folders inside the favorites tree: the drag image, the drop target
// under the cursor, scrolling near the edges, opening a folder hovered for two seconds, and
// the move or copy on disk and in the database.
#include "favorites/FavoritesPanel.h"
#include "favorites/FavoritesDb.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "favorites/Favorites.h"
#include "common/FrameSeam.h"
#include "common/Guard.h"

namespace {

// Width in pixels of the band along each edge of the client area where the cursor scrolls the tree
// during a drag. The horizontal test in OnTimer also lets the cursor be up to this far outside the
// left or right edge. FavoritesScrollInterval uses it too.
const int kEdgeZone = 10;

// DropItem refuses a drop when the target item, or its top-level ancestor, has one of these two
// texts.
BOOL IsReadOnlyTargetText(const CString& text)
{
    return text == "360浏览器" || text == "遨游3浏览器";
}

// The number of stored rows of a folder: the position after its last item.
int RowCount(CFavoritesDb& db, const GUID& folder)
{
    // A null list counts as zero rows. The list is released before the count is returned.
    CPtrArray* rows = db.ListFolder(nullptr, folder);
    const int n = rows ? (int)rows->GetSize() : 0;
    DeleteFavoriteList(rows);
    return n;
}

// Mirrors a database shift on the entries of one level (parent null: the root): every entry
// but except at position from or later moves by delta.
void ShiftLevel(const CTreeCtrl& tree, HTREEITEM parent, int from, int delta, const FavoriteEntry* except)
{
    // Visits only the direct children of parent, or the top-level siblings when parent is null.
    // Deeper levels keep their positions.
    for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c; c = tree.GetNextSiblingItem(c)) {
        FavoriteEntry* e = (FavoriteEntry*)tree.GetItemData(c);
        // The caller has already given except its new position, so it is skipped. Items whose data
        // is null are skipped too.
        if (e && e != except && e->orderid >= from) e->orderid += delta;
    }
}

}  // namespace

// Decides the drop target from the tree's geometry alone. If the probe half an item higher still
// hits the same item (under == above), the cursor is in the item's lower half, so the drop goes
// into that item and it is highlighted. The first root item always takes this case. If the cursor
// is in the upper half, the drop goes after the previous sibling. With no previous sibling, it
// goes into the parent.
FavoritesDropChoice ChooseFavoritesDropTarget(HTREEITEM under, HTREEITEM above, BOOL underIsFirstRoot,
                                              HTREEITEM previous, HTREEITEM parent)
{
    FavoritesDropChoice choice;
    // With no item under the cursor, the returned choice has no target, and UpdateDropTarget keeps
    // the old one.
    if (!under) return choice;
    if (underIsFirstRoot || above == under) {
        choice.target = under;
        choice.into = TRUE;
        choice.highlight = TRUE;
    } else if (previous) {
        choice.target = previous;
    } else if (parent) {
        choice.target = parent;
        choice.into = TRUE;
    }
    return choice;
}

// The distance is how far the cursor is past the edge: positive outside the client area, negative
// inside it. The result is the number of timer ticks between scroll steps, and 0 means no
// scrolling. For example, -5 gives (5)/20 = 0, so 6. A distance of 30 gives 40/20 = 2, so 4. A
// distance of 90 or more gives 1.
int FavoritesScrollInterval(int distance)
{
    if (distance <= -kEdgeZone) return 0;
    const int d = (distance + kEdgeZone) / 20;
    return d < 6 ? 6 - d : 1;
}

// ---- the drag --------------------------------------------------------------------------

void CFavoritesTree::OnBeginDrag(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // The notification is read as its ANSI form. ptDrag is in client coordinates.
    NMTREEVIEWA* tv = (NMTREEVIEWA*)nm;
    HTREEITEM item = tv->itemNew.hItem;
    if (!item) return;
    // A read-only item never starts a drag: the message box is shown and no capture or timer is
    // set up.
    if (IsReadOnlyItem(item)) {
        ShowMessageBox("对不起，该项目是只读的不能执行拖拽操作!!!");
        return;
    }
    // Clears the previous drop state, so a drag that never reaches a target drops nothing.
    m_hDragItem = item;
    m_hDropTarget = nullptr;
    m_bDropInto = FALSE;
    m_pDragImage = CreateDragImage(item);
    POINT pt = tv->ptDrag;
    ::ClientToScreen(m_hWnd, &pt);
    if (m_pDragImage) {
        // A negative hotspot puts the image below and to the right of the cursor.
        m_pDragImage->BeginDrag(0, POINT{-8, -8});
        CImageList::DragEnter(nullptr, pt);
    }
    ::SetCapture(m_hWnd);
    m_bDragging = TRUE;
    RECT rc = {};
    GetItemRect(item, &rc, FALSE);
    // UpdateDropTarget probes this far above the cursor to tell an item's upper half from its
    // lower half.
    m_nHalfItemHeight = (rc.bottom - rc.top) / 2;
    m_nScrollTicks = 0;
    // This timer runs for the whole drag. Each tick counts toward m_nScrollTicks, which paces edge
    // scrolling.
    m_nScrollTimer = SetTimer(kScrollTimer, kScrollMs, nullptr);
}

void CFavoritesTree::UpdateDropTarget(POINT pt)
{
    HTREEITEM under = HitTest(pt);
    HTREEITEM above = nullptr;
    const BOOL firstRoot = under && under == GetRootItem();
    // The first root item is always an "into" target, so no probe is needed for it.
    if (under && !firstRoot) above = HitTest(POINT{pt.x, pt.y - m_nHalfItemHeight});
    FavoritesDropChoice choice = ChooseFavoritesDropTarget(under, above, firstRoot,
                                                           under ? GetPrevSiblingItem(under) : nullptr,
                                                           under ? GetParentItem(under) : nullptr);
    if (!choice.target) return;
    // The drag image is hidden while the highlight repaints, so no image fragments are left
    // behind.
    if (m_pDragImage) CImageList::DragShowNolock(FALSE);
    // Only "into" choices are highlighted. A drop after a sibling clears the highlight.
    HighlightDropTarget(choice.highlight ? choice.target : nullptr);
    if (m_pDragImage) CImageList::DragShowNolock(TRUE);
    // The expand timer restarts whenever the target or the mode changes. A folder therefore opens
    // only after the cursor stays on one target for the full interval.
    if (choice.target != m_hDropTarget || choice.into != m_bDropInto) {
        m_hDropTarget = choice.target;
        m_bDropInto = choice.into;
        if (m_nExpandTimer) KillTimer(m_nExpandTimer);
        m_nExpandTimer = SetTimer(kExpandTimer, kExpandMs, nullptr);
    }
}

void CFavoritesTree::OnMouseMove(UINT flags, POINT pt)
{
    Guarded("CFavoritesTree::OnMouseMove", [&] {
        if (m_bDragging) {
            POINT screen = pt;
            ::ClientToScreen(m_hWnd, &screen);
            if (m_pDragImage) CImageList::DragMove(screen);
            UpdateDropTarget(pt);
        } else {
            UINT hit = 0;
            HTREEITEM item = HitTest(pt, &hit);
            // Outside a drag, the hovered favorite's URL is posted to the status bar once per
            // item. m_hStatusItem stops repeats, and folders are ignored.
            if (item && (hit & TVHT_ONITEM) && item != m_hStatusItem && !IsFolderItem(item)) {
                m_hStatusItem = item;
                FavoriteEntry* entry = GetEntry(item);
                if (entry && entry->url && Favorites()) Favorites()->Frame().PostStatusText(entry->url);
            }
        }
    });
    // The default handling runs for every mouse move, during a drag or not.
    Default();
}

void CFavoritesTree::OnTimer(UINT_PTR id)
{
    // Guarded returns true when one of the two timers was handled. Other timer ids fall through to
    // Default.
    const bool done = Guarded("CFavoritesTree::OnTimer", false, [&] {
        if (id == kScrollTimer && m_bDragging) {
            ++m_nScrollTicks;
            POINT screen;
            ::GetCursorPos(&screen);
            if (m_pDragImage) CImageList::DragMove(screen);
            POINT pt = screen;
            ::ScreenToClient(m_hWnd, &pt);
            RECT rc;
            GetClientRect(&rc);
            // The cursor must be horizontally over the tree, allowing kEdgeZone beyond each side,
            // before it can scroll vertically.
            const BOOL across = pt.x >= rc.left - kEdgeZone && pt.x <= rc.right + kEdgeZone;
            SCROLLINFO si = {sizeof si, SIF_ALL};
            ::GetScrollInfo(m_hWnd, SB_VERT, &si);
            const BOOL canUp = si.nPos > si.nMin;
            // The last scroll position is nMax - nPage + 1. A zero page means there is nothing to
            // scroll.
            const BOOL canDown = si.nPos < si.nMax - (int)si.nPage + 1 && si.nPage > 0;
            int interval = 0;
            UINT code = 0;
            HTREEITEM show = nullptr;
            // Example: 25 px above the top gives FavoritesScrollInterval(25) = 6 - 35/20 = 5, so
            // one line scrolls every fifth tick.
            if (across && pt.y < rc.top + kEdgeZone && canUp) {
                interval = FavoritesScrollInterval(rc.top - pt.y);
                code = SB_LINEUP;
            } else if (across && pt.y > rc.bottom - kEdgeZone && canDown) {
                interval = FavoritesScrollInterval(pt.y - rc.bottom);
                code = SB_LINEDOWN;
            }
            if (interval > 0 && m_nScrollTicks % interval == 0) {
                if (m_pDragImage) CImageList::DragShowNolock(FALSE);
                SendMessage(WM_VSCROLL, code, 0);
                // After scrolling up, the target is the first visible item. After scrolling down,
                // the loop moves to the last item that is fully visible.
                show = GetFirstVisibleItem();
                if (code == SB_LINEDOWN)
                    for (HTREEITEM n = show; n; n = GetNextVisibleItem(n)) {
                        RECT r;
                        if (!GetItemRect(n, &r, FALSE) || r.bottom > rc.bottom) break;
                        show = n;
                    }
                HighlightDropTarget(show);
                m_hDropTarget = show;
                // An edge-scroll target is always an "into" drop. DropItem treats "into" on a
                // non-folder as a drop after it.
                m_bDropInto = TRUE;
                if (m_pDragImage) CImageList::DragShowNolock(TRUE);
            }
            // Horizontal scrolling happens on every tick, without the interval and without a
            // scroll-range check.
            if (pt.x < rc.left + kEdgeZone) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            else if (pt.x > rc.right - kEdgeZone) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            return true;
        }
        if (id == kExpandTimer) {
            // The expand timer fires only once. UpdateDropTarget starts it again for the next
            // target.
            KillTimer(kExpandTimer);
            m_nExpandTimer = 0;
            HTREEITEM target = GetDropHilightItem();
            // The folder expands only if the highlighted item is still the recorded target. Only
            // "into" targets are highlighted, so a drop after a folder never expands it.
            if (m_bDragging && target && target == m_hDropTarget && IsFolderItem(target)) {
                if (m_pDragImage) CImageList::DragShowNolock(FALSE);
                // The folder's children are filled in before it expands.
                FillFolderItem(target);
                Expand(target, TVE_EXPAND);
                if (m_pDragImage) CImageList::DragShowNolock(TRUE);
            }
            return true;
        }
        return false;
    });
    if (done) return;
    Default();
}

void CFavoritesTree::HighlightDropTarget(HTREEITEM item)
{
    // The old item is read before SelectDropTarget changes the highlight.
    const HTREEITEM old = GetDropHilightItem();
    SelectDropTarget(item);
    // Some trees keep the old item marked when asked for none.
    if (!item && old && GetItemState(old, TVIS_DROPHILITED)) SetItemState(old, 0, TVIS_DROPHILITED);
}

void CFavoritesTree::EndDrag()
{
    // The timers are killed even when no drag is active, so a repeated call only clears the timer
    // ids.
    if (m_nScrollTimer) KillTimer(kScrollTimer);
    if (m_nExpandTimer) KillTimer(kExpandTimer);
    m_nScrollTimer = m_nExpandTimer = 0;
    if (!m_bDragging) return;
    m_bDragging = FALSE;
    if (m_pDragImage) {
        CImageList::DragLeave(nullptr);
        CImageList::EndDrag();
        delete m_pDragImage;
        m_pDragImage = nullptr;
    }
    // Capture is released only if this window still holds it.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // The window may already be gone, in which case the highlight is left alone.
    if (m_hWnd) HighlightDropTarget(nullptr);
}

void CFavoritesTree::OnLButtonUp(UINT flags, POINT pt)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    EndDragAndDrop(pt);
}

void CFavoritesTree::EndDragAndDrop(POINT)
{
    // The drag state is read first, then the drag is ended. Capture, timers and image are gone
    // however DropItem returns.
    HTREEITEM source = m_hDragItem, target = m_hDropTarget;
    const BOOL into = m_bDropInto;
    EndDrag();
    m_hDragItem = nullptr;
    if (!source || !target || source == target) return;
    // Holding Ctrl at release asks for a copy: the high bit of GetKeyState makes the value
    // negative.
    DropItem(source, target, into, ::GetKeyState(VK_CONTROL) < 0);
}

BOOL CFavoritesTree::DropItem(HTREEITEM source, HTREEITEM target, BOOL into, BOOL copy)
{
    if (!source || !target || source == target || !Favorites()) return FALSE;
    // A drop into a read-only tree is refused both directly and anywhere below its top-level item.
    const CString targetText = GetItemText(target), topText = GetItemText(GetTopLevelItem(target));
    if (IsReadOnlyTargetText(targetText) || IsReadOnlyTargetText(topText)) {
        ShowMessageBox("对不起不能移动到此收藏夹，此收藏夹是只读的!!!");
        return FALSE;
    }
    if (targetText == "我的移动收藏夹") ShowMessageBox("是否立即上传到服务器？", MB_YESNO);
    // Nothing moves into itself or below itself.
    for (HTREEITEM p = target; p; p = GetParentItem(p))
        if (p == source) return FALSE;

    FavoriteEntry* entry = GetEntry(source);
    FavoriteEntry* targetEntry = GetEntry(target);
    if (!entry || !targetEntry) return FALSE;
    // "Into" applies only to folders. Dropped "into" a favorite, the item goes after it instead.
    const BOOL intoFolder = into && IsFolderItem(target);
    // A null newParent means the top level.
    HTREEITEM newParent = intoFolder ? target : GetParentItem(target);
    HTREEITEM oldParent = GetParentItem(source);
    const BOOL otherFolder = newParent != oldParent;
    const GUID newParentId = intoFolder ? targetEntry->id : targetEntry->pid;
    // The directory that receives the file or folder. For a folder target, this is its full path
    // plus a backslash.
    const CString folderPath = intoFolder ? GetItemFullPath(target) + "\\" : GetItemPath(target);
    const BOOL isFolder = IsFolderItem(source);
    const CString text = GetItemText(source);

    CString sourcePath, name;
    // A folder's name on disk is its item text. A favorite's name is the last component of its
    // file path.
    if (isFolder) {
        sourcePath = GetItemFullPath(source);
        name = text;
    } else {
        sourcePath = GetItemFilePath(source);
        const char* slash = strrchr(sourcePath, '\\');
        name = slash ? CString(slash + 1) : sourcePath;
    }
    if (sourcePath.IsEmpty() || folderPath.IsEmpty()) return FALSE;
    int image = 0, selected = 0;
    GetItemImage(source, image, selected);
    // The item's images and bold state are carried over to the new item.
    const UINT state = GetItemState(source, TVIS_BOLD);

    // Where the new item goes, and the new position in the database.
    HTREEITEM insertParent = newParent ? newParent : TVI_ROOT, insertAfter = target;
    // Not "into": the item goes after the target. Within one folder, moving down keeps the
    // target's position, because removing the source shifts the target up by one. Example: source
    // 2, target 5 gives new position 5. Moving up, or coming from another folder, gives target +
    // 1: source 7, target 3 gives 4.
    int newPos = targetEntry->orderid;
    if (intoFolder) {
        // Dropped into its own parent, the item goes first at position 0. Dropped into another
        // folder, it goes last.
        insertAfter = otherFolder ? TVI_LAST : TVI_FIRST;
        newPos = 0;
    } else if (otherFolder || entry->orderid > targetEntry->orderid) {
        newPos = targetEntry->orderid + 1;
    }

    CFavoritesDb db;
    db.Init();
    // The position after the folder's last stored row, counted from the database rather than the
    // tree.
    if (intoFolder && otherFolder) newPos = RowCount(db, targetEntry->id);
    BOOL done = FALSE;
    // Folders are always moved, never copied.
    if (isFolder) copy = FALSE;
    if (otherFolder) {
        const CString destination = folderPath + name;
        // A folder is renamed on disk. A file is copied with fail-if-exists set, so a same-named
        // file in the destination aborts the whole drop.
        if (isFolder ? !::MoveFileA(sourcePath, destination) : !::CopyFileA(sourcePath, destination, TRUE)) {
            db.Close();
            return FALSE;
        }
        // Moving a file is a copy followed by deleting the original.
        if (!isFolder && !copy) ::DeleteFileA(sourcePath);
        // The moved item's or the copy's entry, in its new folder.
        FavoriteEntry* moved = entry;
        if (copy) {
            moved = new FavoriteEntry;
            // Only the name, URL, kind and folder flag are taken from the original.
            CopyFieldText(moved->urlname, sizeof moved->urlname, entry->urlname);
            moved->SetUrl(entry->url);
            moved->kind = entry->kind;
            moved->isdir = entry->isdir;
        }
        // These are saved before moved, which is entry itself when moving, gets its new values.
        const GUID oldParentId = entry->pid;
        const int oldPos = entry->orderid;
        moved->pid = newParentId;
        moved->orderid = newPos;
        CopyFieldText(moved->ParentFolder, sizeof moved->ParentFolder,
                      newParent ? GetItemText(newParent) : CString());
        if (copy) {
            db.SaveItem(moved, FALSE);
        } else if (db.MoveToFolder(entry->id, oldParentId, oldPos, newPos, newParentId)) {
            ShiftLevel(*this, oldParent, oldPos + 1, -1, entry);
            ShiftLevel(*this, newParent, newPos, 1, entry);
        }
        // A folder that was never opened shows the new item when it is filled.
        const BOOL showNew = !intoFolder || GetChildItem(target) || isFolder;
        HTREEITEM item = nullptr;
        if (showNew) {
            if (!copy) SetItemData(source, 0);  // the entry goes to the new item
            item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, text, image,
                              selected, state, TVIS_BOLD, (LPARAM)moved, insertParent, insertAfter);
            // If the insert fails, the entry has no owner and is freed.
            if (!item) delete moved;
        } else if (copy) {
            delete moved;
        }
        if (!copy) {
            if (!showNew) {
                // No new item holds the entry, so it is freed here.
                SetItemData(source, 0);
                delete entry;
            }
            // m_hStartItem follows the item to its new handle, or becomes null if none was made.
            if (source == m_hStartItem) m_hStartItem = item;
            DeleteItem(source);
        }
        done = TRUE;
    } else {
        // The same folder: only the order changes.
        const int oldPos = entry->orderid;
        // The data is cleared so that only one item holds the entry. It is put back if the insert
        // fails.
        SetItemData(source, 0);
        HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, text, image,
                                    selected, state, TVIS_BOLD, (LPARAM)entry, insertParent, insertAfter);
        if (!item) {
            SetItemData(source, (DWORD_PTR)entry);
            db.Close();
            return FALSE;
        }
        if (source == m_hStartItem) m_hStartItem = item;
        DeleteItem(source);
        // Set before the shifts, which skip entry. Example: old 2, new 5. Positions 3–5 drop to
        // 2–4, then positions from 5 rise, so the entry sits alone at 5.
        entry->orderid = newPos;
        if (db.MoveToFolder(entry->id, entry->pid, oldPos, newPos, entry->pid)) {
            ShiftLevel(*this, newParent, oldPos + 1, -1, entry);
            ShiftLevel(*this, newParent, newPos, 1, entry);
        }
        done = TRUE;
    }
    db.Close();
    // Runs for both the move and the copy paths. Early failures return before it.
    MarkChanged();
    return done;
}
