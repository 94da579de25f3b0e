/*
 * Builds and drives a tree of the shell namespace in which each item carries a FolderItemRecord
 * allocated from the shell's allocator. NewRecord makes one for each enumerated entry in
 * FillFolderLevel, the tree item takes it as its data, and OnDeleteItem hands it to FreeRecord,
 * with g_liveRecords counting the records alive. Levels below the root are read on an item's first
 * expansion in OnItemExpanding. SelectPath walks a path down by drive, then by folder name,
 * through FindChildByPath, which expands each match and so reads the levels on the way. Missing
 * paths are reported through a private message, so the box is always raised on the tree's own
 * thread; reports sent from another thread are queued and shown from a thread timer.
 */
#include "favorites/FolderTree.h"
#include "common/RunState.h"
#include "common/Utils.h"
#include "tabs/TabOpen.h"
#include "view/PlenqExplorerView.h"
#include <shellapi.h>
#include <shlwapi.h>
#include <windowsx.h>
#include <vector>

// Points at the default text of the [Settings] FileTypes option key, taken once at static
// initialisation.
const char* const kDefaultFileTypes = OptionKey("Settings", "FileTypes").textDefault;
const char kFolderNotFoundCaption[] = "Folder not found";

namespace {

// Sent to the tree (from whichever thread selects a path) to report a missing path on the
// tree's own thread; lParam is the path.
const UINT kMsgFolderNotFound = WM_APP + 0x61;

// Counts the records NewRecord made that FreeRecord has not yet released. It is changed only with
// interlocked calls, because records are made and freed both on the fill thread (FillFolderLevel)
// and on the tree's thread (OnItemExpanding, OnDeleteItem).
volatile LONG g_liveRecords = 0;

// Reports of missing paths from the fill thread, shown once that thread has its answer: the
// box then belongs to no panel, which may go (and wait for its thread) while the box is open.
struct NotFoundReport
{
    HWND owner;
    CString path;
};
// Touched only on the tree's thread: OnFolderNotFound pushes to it while handling a sent message,
// and ShowNotFoundReports drains it from a thread timer.
std::vector<NotFoundReport> g_notFoundReports;

// The timer is killed first so that each timer fires once. The queue is swapped out before any box
// is shown, because a modal box runs messages and can let OnFolderNotFound queue more reports and
// set a new timer meanwhile.
void CALLBACK ShowNotFoundReports(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    std::vector<NotFoundReport> reports;
    reports.swap(g_notFoundReports);
    for (const NotFoundReport& report : reports) {
        // The owner may have been destroyed while the report waited; the box then gets no owner
        // instead of a dead handle.
        HWND owner = ::IsWindow(report.owner) ? report.owner : nullptr;
        AfxShowMessageBox(owner, report.path, kFolderNotFoundCaption, MB_OK | MB_ICONERROR);
    }
}

// The shell's allocator, with one reference for the caller; null when there is none.
IMalloc* ShellMalloc()
{
    IMalloc* malloc = nullptr;
    return SUCCEEDED(::SHGetMalloc(&malloc)) ? malloc : nullptr;
}

// Bytes of an ID list without its two-byte terminator.
UINT IdListBytes(LPCITEMIDLIST list)
{
    // Walks the SHITEMID entries by their cb sizes up to the zero cb of the terminator; for
    // example, entries of 14 and 20 bytes give 34, and the terminator's two bytes are not counted.
    UINT size = 0;
    if (!list) return 0;
    for (const BYTE* p = (const BYTE*)list; ((LPCSHITEMID)p)->cb; p += ((LPCSHITEMID)p)->cb)
        size += ((LPCSHITEMID)p)->cb;
    return size;
}

// A new list of head followed by tail (either may be null), from the allocator.
LPITEMIDLIST JoinIdLists(IMalloc* malloc, LPCITEMIDLIST head, LPCITEMIDLIST tail)
{
    UINT headBytes = IdListBytes(head), tailBytes = IdListBytes(tail);
    // Room for both lists plus a new terminator; with both lists null the result is only the
    // two-byte terminator, an empty list.
    BYTE* list = (BYTE*)malloc->Alloc(headBytes + tailBytes + sizeof(USHORT));
    if (!list) return nullptr;
    // Empty parts are skipped, so a null source is never read.
    if (headBytes) memcpy(list, head, headBytes);
    if (tailBytes) memcpy(list + headBytes, tail, tailBytes);
    memset(list + headBytes + tailBytes, 0, sizeof(USHORT));
    return (LPITEMIDLIST)list;
}

// A record for one item of folder, or null when an allocation fails.
FolderItemRecord* NewRecord(IMalloc* malloc, IShellFolder* folder, LPCITEMIDLIST item, LPCITEMIDLIST parentAbsolute)
{
    // Taken from the shell's allocator, because FreeRecord gives it back to the allocator it
    // fetches again.
    FolderItemRecord* record = (FolderItemRecord*)malloc->Alloc(sizeof(FolderItemRecord));
    if (!record) return nullptr;
    // pidlItem is a copy because the caller frees the enumerated item right after this call. For
    // the desktop level parentAbsolute is null, so pidlAbsolute is only the item.
    record->pidlItem = JoinIdLists(malloc, nullptr, item);
    record->pidlAbsolute = JoinIdLists(malloc, parentAbsolute, item);
    // On a partial failure both lists and the record go back, so no folder reference is taken and
    // the counter is unchanged.
    if (!record->pidlItem || !record->pidlAbsolute) {
        if (record->pidlItem) malloc->Free(record->pidlItem);
        if (record->pidlAbsolute) malloc->Free(record->pidlAbsolute);
        malloc->Free(record);
        return nullptr;
    }
    // The record keeps its parent folder alive, because CompareItems, FindChildByPath,
    // OnItemExpanding and the context menu call that folder long after its level was read.
    record->pParentFolder = folder;
    folder->AddRef();
    ::InterlockedIncrement(&g_liveRecords);
    return record;
}

void FreeRecord(FolderItemRecord* record)
{
    if (!record) return;
    IMalloc* malloc = ShellMalloc();
    if (!malloc) return;
    // Releases in reverse of NewRecord: the folder reference, both lists, the record, then the
    // allocator reference this call took.
    if (record->pParentFolder) record->pParentFolder->Release();
    malloc->Free(record->pidlItem);
    malloc->Free(record->pidlAbsolute);
    malloc->Free(record);
    malloc->Release();
    ::InterlockedDecrement(&g_liveRecords);
}

// The system image list's small icon of an absolute list (its open icon with open set).
int SmallIconOf(LPCITEMIDLIST absolute, bool open)
{
    SHFILEINFOA info = {};
    // SHGFI_PIDL makes the first argument an ID list instead of a path; if the call fails the
    // index is 0.
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0);
    return ::SHGetFileInfoA((LPCSTR)absolute, 0, &info, sizeof info, flags) ? info.iIcon : 0;
}

CString PathOfIdList(LPCITEMIDLIST absolute)
{
    char path[MAX_PATH] = "";
    // A null list and a virtual item with no file-system path both give an empty string, which
    // callers read as "not a file-system item".
    if (!absolute || !::SHGetPathFromIDListA(absolute, path)) return CString();
    return CString(path);
}

// The drive of a path ("C:"), empty when it has none.
CString DriveOf(const CString& path)
{
    // For example, "C:\Temp\" gives "C:", while a UNC path "\\srv\x" gives an empty string.
    return path.GetLength() >= 2 && path[1] == ':' ? path.Left(2) : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CFolderTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_MESSAGE(kMsgFolderNotFound, OnFolderNotFound)
END_MESSAGE_MAP()

CFolderTree::CFolderTree()
{
    m_strFilter = ReadOptionText("Settings", "FileTypes");
    // Ensures the filter ends in ';', so every type, the last one included, is followed by ';' as
    // MatchesFilter expects; for example, "*.htm;*.txt" becomes "*.htm;*.txt;".
    if (!m_strFilter.IsEmpty() && m_strFilter.Right(1) != ";") m_strFilter += ';';
}

CFolderTree::~CFolderTree()
{
    // The filter is saved when the tree object is destroyed, so any change made through
    // OnApplyFilter persists.
    WriteOptionText(OptionKey("Settings", "FileTypes"), m_strFilter);
}

LONG CFolderTree::LiveRecords()
{
    return g_liveRecords;
}

BOOL CFolderTree::MatchesFilter(const char* name) const
{
    if (m_strFilter.IsEmpty() || m_strFilter.Find("*.*") >= 0) return TRUE;
    // Only the last extension counts. It is lower-cased and searched for together with its
    // following ';': for "Page.HTM" the search is ".htm;", which "*.htm;" holds. Find is
    // case-sensitive, so only lower-case filter entries match, and a name with no dot never
    // matches.
    CString lower(name);
    lower.MakeLower();
    int dot = lower.ReverseFind('.');
    if (dot < 0) return FALSE;
    return m_strFilter.Find(lower.Mid(dot) + ";") >= 0;
}

CString CFolderTree::GetItemPath(HTREEITEM item) const
{
    FolderItemRecord* record = RecordOf(item);
    return record ? PathOfIdList(record->pidlAbsolute) : CString();
}

int CALLBACK CFolderTree::CompareItems(LPARAM record1, LPARAM record2, LPARAM)
{
    FolderItemRecord* a = (FolderItemRecord*)record1;
    FolderItemRecord* b = (FolderItemRecord*)record2;
    // Items of one level share pParentFolder, so a's folder orders both IDs.
    if (!a || !b || !a->pParentFolder) return 0;
    HRESULT hr = a->pParentFolder->CompareIDs(0, a->pidlItem, b->pidlItem);
    // CompareIDs puts its signed result in the low 16 bits of the code, hence the cast to short: a
    // code of 0xFFFF becomes -1.
    return FAILED(hr) ? 0 : (short)HRESULT_CODE(hr);
}

void CFolderTree::SortLevel(HTREEITEM parent)
{
    // Sorts only the direct children of parent with CompareItems; the zero lParam is not used.
    TVSORTCB sort = {parent, &CFolderTree::CompareItems, 0};
    SortChildrenCB(&sort);
}

void CFolderTree::FillTree()
{
    IShellFolder* desktop = nullptr;
    // Without the desktop folder the tree is left as it is.
    if (FAILED(::SHGetDesktopFolder(&desktop)) || !desktop) return;
    // Deleting the items raises TVN_DELETEITEM for each one, so OnDeleteItem frees all the old
    // records before new ones are made.
    DeleteAllItems();
    FillFolderLevel(desktop, nullptr, TVI_ROOT);
    SortLevel(TVI_ROOT);
    HTREEITEM first = GetRootItem();
    // Expanding the first root item triggers OnItemExpanding, which reads that item's level. This
    // step is skipped once a stop has been asked for.
    if (first && !IsStopping()) {
        Expand(first, TVE_EXPAND);
        SelectItem(first);
    }
    // Records keep their own references to the desktop, so this call's reference can go.
    desktop->Release();
}

void CFolderTree::FillFolderLevel(IShellFolder* folder, LPCITEMIDLIST parentAbsolute, HTREEITEM parent)
{
    if (!folder || IsStopping()) return;
    IMalloc* malloc = ShellMalloc();
    if (!malloc) return;
    IEnumIDList* items = nullptr;
    // m_hOwner owns any window the shell shows during enumeration. Only S_OK goes on, so S_FALSE
    // (nothing to enumerate) ends the level just as a failure does.
    HRESULT hr = folder->EnumObjects(m_hOwner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items);
    if (hr != S_OK || !items) {
        malloc->Release();
        return;
    }
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    // The stop flag is checked before each item, so a stop ends the level between items. An item
    // taken from Next is freed on every path out of the loop body.
    while (!IsStopping() && items->Next(1, &item, &fetched) == S_OK && item) {
        LPCITEMIDLIST one[1] = {item};
        ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        // The attributes asked for go in as the input value. On failure they are cleared, so the
        // entry is then treated as a file: the filter decides whether it is shown, and it gets no
        // expand button.
        if (FAILED(folder->GetAttributesOf(1, one, &attributes))) attributes = 0;
        BOOL isFolder = (attributes & SFGAO_FOLDER) != 0;

        STRRET name = {};
        char text[MAX_PATH] = "";
        // A name that cannot be read ends the whole level, not just this item.
        if (FAILED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name)) ||
            FAILED(::StrRetToBufA(&name, item, text, sizeof text))) {
            malloc->Free(item);
            break;
        }
        FolderItemRecord* record = NewRecord(malloc, folder, item, parentAbsolute);
        // The record holds copies of the item's IDs, so the enumerated list can be freed at once.
        malloc->Free(item);
        item = nullptr;
        if (!record) break;

        // Files are filtered by their full path when they have one, otherwise by their shown name;
        // folders are never filtered.
        if (!isFolder) {
            CString path = PathOfIdList(record->pidlAbsolute);
            if (!MatchesFilter(path.IsEmpty() ? text : (const char*)path)) {
                FreeRecord(record);
                continue;
            }
        }
        TVINSERTSTRUCTA insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        // The control copies the text during the insertion, so pointing into the stack buffer is
        // enough.
        insert.item.pszText = text;
        insert.item.iImage = SmallIconOf(record->pidlAbsolute, false);
        insert.item.iSelectedImage = SmallIconOf(record->pidlAbsolute, true);
        insert.item.lParam = (LPARAM)record;
        // A value of 1 gives an expand button before the level is read; OnItemExpanding then reads
        // the level on the first expansion.
        insert.item.cChildren = (isFolder || (attributes & SFGAO_HASSUBFOLDER)) ? 1 : 0;
        // The item owns the record only if the insertion succeeds. Otherwise OnDeleteItem will
        // never see the record, so it is freed here.
        if (!InsertItem(&insert)) FreeRecord(record);
    }
    items->Release();
    malloc->Release();
}

void CFolderTree::SelectPath(const char* path)
{
    if (!path || !PathExists(path)) {
        // The message is sent rather than handled directly, so the box comes from the tree's
        // thread whichever thread asks. A null path is reported as an empty text.
        SendMessage(kMsgFolderNotFound, 0, (LPARAM)(path ? path : ""));
        return;
    }
    CString full(path);
    int last = full.GetLength() - 1;
    // For example, "C:\Data" becomes "C:\Data\", which splits into drive "C:" and directory
    // "\Data\".
    if (full[last] != '\\' || !IsCharBoundary(full, last)) full += '\\';
    CString drive = DriveOf(full);
    CString directory = full.Mid(drive.GetLength());

    HTREEITEM first = GetRootItem();
    // The drive is sought first among the children of the first root item. Failing that, the
    // second root item is expanded, which reads its level, and its children are searched.
    // FindChildByPath selects the drive item it finds.
    BOOL found = first && FindChildByPath(GetChildItem(first), drive, kDriveMode);
    if (!found && first && !IsStopping()) {
        if (HTREEITEM second = GetNextSiblingItem(first)) {
            Expand(second, TVE_EXPAND);
            found = FindChildByPath(GetChildItem(second), drive, kDriveMode);
        }
    }
    if (!found) return;

    // Each non-empty part between backslashes is sought among the children of the item selected
    // last. FindChildByPath selects and expands the match, so the next part is sought one level
    // down; "\Data\Web\" seeks "Data", then "Web". The first part that is not found stops the
    // walk, leaving the deepest match selected.
    for (int start = 0; start < directory.GetLength() && !IsStopping();) {
        int end = directory.Find('\\', start);
        if (end < 0) end = directory.GetLength();
        CString part = directory.Mid(start, end - start);
        start = end + 1;
        if (part.IsEmpty()) continue;
        HTREEITEM selected = GetSelectedItem();
        if (!selected) break;
        // Reads the level if it has not been read yet; otherwise it only opens it.
        Expand(selected, TVE_EXPAND);
        if (!FindChildByPath(GetChildItem(selected), part, kNameMode)) break;
    }
}

BOOL CFolderTree::FindChildByPath(HTREEITEM first, const char* wanted, int mode)
{
    CString want(wanted);
    // Both sides are upper-cased, so the comparison ignores case.
    want.MakeUpper();
    for (HTREEITEM item = first; item && !IsStopping(); item = GetNextSiblingItem(item)) {
        FolderItemRecord* record = RecordOf(item);
        if (!record || !record->pParentFolder) continue;
        IShellFolder* folder = nullptr;
        // Only items that bind as folders count; the bound folder serves only this test and is
        // released at once.
        if (FAILED(record->pParentFolder->BindToObject(record->pidlItem, nullptr, IID_IShellFolder, (void**)&folder)) ||
            !folder)
            continue;
        folder->Release();
        LPCITEMIDLIST one[1] = {record->pidlItem};
        ULONG attributes = SFGAO_FILESYSTEM;
        // Virtual folders are skipped, because only file-system items have a path to compare.
        if (FAILED(record->pParentFolder->GetAttributesOf(1, one, &attributes)) || !(attributes & SFGAO_FILESYSTEM))
            continue;
        CString path = PathOfIdList(record->pidlAbsolute);
        if (path.IsEmpty()) continue;
        // In drive mode only a drive's own item counts: a folder on that drive elsewhere in
        // the namespace (the documents, the desktop) would lead the walk astray.
        if (mode == kDriveMode && (path.GetLength() != 3 || path.Right(2) != ":\\")) continue;
        // Drive mode compares "C:" taken from the path; name mode compares the item's shown text,
        // so a part "data" matches an item "Data".
        CString text = mode == kDriveMode ? DriveOf(path) : GetItemText(item);
        text.MakeUpper();
        if (text == want) {
            EnsureVisible(item);
            SelectItem(item);
            // The expansion reads the match's level, which the next search in SelectPath looks
            // through.
            Expand(item, TVE_EXPAND);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CFolderTree::OnFolderNotFound(WPARAM, LPARAM lParam)
{
    // A fill that is being stopped reports nothing.
    if (IsStopping()) return 0;
    // InSendMessage is true only for a message sent from another thread, and that thread waits
    // until this handler returns.
    if (::InSendMessage()) {
        // From the fill thread: it goes on at once and the box follows on this thread.
        NotFoundReport report = {::GetAncestor(m_hWnd, GA_ROOT), CString((const char*)lParam)};
        g_notFoundReports.push_back(report);
        ::SetTimer(nullptr, 0, 0, ShowNotFoundReports);
        return 0;
    }
    // A send from this same thread shows the box at once, owned by the tree.
    AfxShowMessageBox(m_hWnd, (const char*)lParam, kFolderNotFoundCaption, MB_OK | MB_ICONERROR);
    return 0;
}

void CFolderTree::OnItemExpanding(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    NMTREEVIEWA* tv = (NMTREEVIEWA*)nm;
    HTREEITEM item = tv->itemNew.hItem;
    // Only the first expansion reads a level: TVIS_EXPANDEDONCE is set after it, and collapses are
    // ignored.
    if (!item || !(tv->action & TVE_EXPAND) || (GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)) return;
    FolderItemRecord* record = RecordOf(item);
    if (!record || !record->pParentFolder) return;
    IShellFolder* folder = nullptr;
    // Runs on the tree's thread even when the fill thread's Expand caused it, so deeper levels are
    // read here. The item's own folder is bound through its parent; if binding fails, the item
    // stays without children.
    if (SUCCEEDED(record->pParentFolder->BindToObject(record->pidlItem, nullptr, IID_IShellFolder, (void**)&folder)) &&
        folder) {
        FillFolderLevel(folder, record->pidlAbsolute, item);
        folder->Release();
    }
    // FillFolderLevel appends entries in enumeration order, so the level is sorted afterwards.
    SortLevel(item);
}

void CFolderTree::OnDeleteItem(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // Frees the record of each deleted item, including the items DeleteAllItems removes and those
    // removed when the control is destroyed.
    FreeRecord((FolderItemRecord*)((NMTREEVIEWA*)nm)->itemOld.lParam);
}

void CFolderTree::OnClick(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // NM_CLICK carries no point, so the screen position of the message that caused the
    // notification is taken and made client-relative.
    DWORD pos = ::GetMessagePos();
    POINT pt = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    ::ScreenToClient(m_hWnd, &pt);
    UINT flags = 0;
    HTREEITEM item = HitTest(pt, &flags);
    // Clicks beside the item, such as on its indent, its button or the empty part of the row, are
    // ignored.
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) return;
    CString path = GetItemPath(item);
    if (path.IsEmpty()) return;  // a virtual folder
    DWORD attributes = ::GetFileAttributesA(path);
    // Folders, and paths whose attributes cannot be read, are opened or closed instead of being
    // opened as files.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Expand(item, TVE_TOGGLE);
        return;
    }
    CString tail = path.Right(4);
    // Names ending in ".exe" or ".EXE" are started through the shell.
    if (tail == ".exe" || tail == ".EXE") {
        ::ShellExecuteA(m_hOwner, "open", path, "", nullptr, SW_SHOWNORMAL);
        return;
    }
    // Any other file opens in the view GetTargetView gives; if there is no view, nothing opens.
    if (CPlenqExplorerView* view = GetTargetView(m_pFrame, 1, g_bFileInNewWindow)) view->Navigate(path);
}

void CFolderTree::OnRClick(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    DWORD pos = ::GetMessagePos();
    POINT screen = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    // The screen point is kept for placing the menu, and a client-relative copy is used for the
    // hit test.
    POINT pt = screen;
    ::ScreenToClient(m_hWnd, &pt);
    UINT flags = 0;
    HTREEITEM item = HitTest(pt, &flags);
    if (!item) return;
    // The item is selected even on a click beside its label, but the menu appears only over its
    // icon or label.
    SelectItem(item);
    if (!(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) return;
    FolderItemRecord* record = RecordOf(item);
    if (!record || !record->pParentFolder) return;

    // The shell's own menu for the item; any failure ends quietly.
    LPCITEMIDLIST one[1] = {record->pidlItem};
    IContextMenu* menuHandler = nullptr;
    // The parent folder builds the menu handler from the item's relative ID.
    if (FAILED(record->pParentFolder->GetUIObjectOf(m_hOwner, 1, one, IID_IContextMenu, nullptr,
                                                    (void**)&menuHandler)) ||
        !menuHandler)
        return;
    HMENU menu = ::CreatePopupMenu();
    // The handler gets command IDs from 1 to 0x7FFF, so the chosen ID minus 1 is the offset that
    // InvokeCommand expects.
    if (menu && SUCCEEDED(menuHandler->QueryContextMenu(menu, 0, 1, 0x7FFF, CMF_EXPLORE))) {
        // TPM_RETURNCMD returns the choice instead of posting WM_COMMAND, so no window sees the
        // shell's IDs. A return of 0 means nothing was chosen.
        UINT chosen = (UINT)::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0,
                                             m_hOwner ? m_hOwner : m_hWnd, nullptr);
        if (chosen) {
            CMINVOKECOMMANDINFO invoke = {};
            invoke.cbSize = sizeof invoke;
            invoke.hwnd = m_hOwner;
            invoke.lpVerb = MAKEINTRESOURCEA(chosen - 1);
            invoke.nShow = SW_SHOWNORMAL;
            menuHandler->InvokeCommand(&invoke);
        }
    }
    // The menu and the handler are released whether or not a command ran.
    if (menu) ::DestroyMenu(menu);
    menuHandler->Release();
}
