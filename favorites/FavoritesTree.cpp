// The favorites tree: items, clicks, menus, commands and label editing (the drag is in
// FavoritesTreeDrag.cpp).
#include "favorites/FavoritesPanel.h"
#include "favorites/FavoritesDb.h"
#include "address/AliasDlg.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "common/Utils.h"
#include "common/Options.h"
#include "favorites/Favorites.h"
#include "common/FrameSeam.h"
#include "res/favorites_res.h"
#include "tabs/TabOpen.h"
#include "view/PlenqExplorerView.h"
#include <shellapi.h>
#include "common/Guard.h"

namespace {

// Special folder names: items named this way, or lying under such a top-level folder, count as
// read-only, and BuildItemMenu removes some commands for them.
const char kName360[] = "360浏览器";
const char kNameMaxthon[] = "遨游3浏览器";
const char kNameMaxthonPrefix[] = "遨游";
const char kNameMobile[] = "我的移动收藏夹";
// Same registry path the scanner reads the menu order from. The reset-order command appends the
// item text and deletes that key's Order value.
const char kMenuOrderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\";

// Command ids of the add-to-group submenu that FillFeatureMenu fills. RunCommand sends any id in
// this closed range to AddPageToGroup.
const UINT kGroupFirst = 24832, kGroupLast = 25086;

// Byte-wise, case-sensitive prefix test; an empty prefix always matches.
BOOL BeginsWith(const CString& text, const char* prefix)
{
    return strncmp(text.GetString(), prefix, strlen(prefix)) == 0;
}

BOOL IsReadOnlyText(const CString& text)
{
    // Exact, case-sensitive match; BuildItemMenu uses BeginsWith for its prefix checks instead.
    return text == kName360 || text == kNameMaxthon;
}

// Removes the menu item with that command id, if any.
void RemoveCommand(HMENU menu, UINT id)
{
    ::DeleteMenu(menu, id, MF_BYCOMMAND);
}

}  // namespace

// Empty names, reserved device names and names holding any of the nine characters forbidden in
// file names are refused.
BOOL IsValidFavoriteName(const CString& name)
{
    if (name.IsEmpty() || IsReservedDeviceName(name)) return FALSE;
    for (const char* c = name.GetString(); *c; c = CharNextA(c)) {
        // A lead byte is skipped, and CharNextA then steps past its trail byte, so a trail byte
        // equal to '\\' or '|' is never taken for that character.
        if (IsDBCSLeadByte((BYTE)*c)) continue;
        if (strchr("\\/:*?\"<>|", *c)) return FALSE;
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CFavoritesTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMA, OnDeleteItem)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFavorites* CFavoritesTree::Favorites() const { return m_pPanel ? &m_pPanel->m_favorites : nullptr; }

// The item data is the FavoriteEntry owned by the item; OnDeleteItem frees it.
FavoriteEntry* CFavoritesTree::GetEntry(HTREEITEM item) const
{
    return item ? (FavoriteEntry*)GetItemData(item) : nullptr;
}

// Images 0 and 5 mark folders. OnClick also treats image 6 as not a page.
BOOL CFavoritesTree::IsFolderItem(HTREEITEM item) const
{
    int image = -1, selected = -1;
    if (!item || !GetItemImage(item, image, selected)) return FALSE;
    return image == 0 || image == 5;
}

// Parent folder path with a trailing backslash, built by prepending ancestor texts. With favorites
// "C:\Fav\" and item Daily under News, the result is "C:\Fav\News\". It is empty when the
// favorites folder is unknown.
CString CFavoritesTree::GetItemPath(HTREEITEM item) const
{
    CString favorites;
    if (!Favorites() || !Favorites()->GetFavoritesFolder(favorites) || favorites.IsEmpty()) return CString();
    favorites = WithoutTrailingBackslash(favorites);
    CString path;
    for (HTREEITEM p = item ? GetParentItem(item) : nullptr; p; p = GetParentItem(p)) path = GetItemText(p) + "\\" + path;
    return favorites + "\\" + path;
}

CString CFavoritesTree::GetItemFullPath(HTREEITEM item) const
{
    CString path = GetItemPath(item);
    // Item text with no extension; for a page, the file is this plus ".url" or ".lnk".
    return path.IsEmpty() ? path : path + GetItemText(item);
}

CString CFavoritesTree::GetItemFilePath(HTREEITEM item) const
{
    CString base = GetItemFullPath(item);
    if (base.IsEmpty()) return base;
    // ".url" is preferred, and ".lnk" is returned without checking that it exists.
    if (PathExists(base + ".url")) return base + ".url";
    return base + ".lnk";
}

HTREEITEM CFavoritesTree::GetTopLevelItem(HTREEITEM item) const
{
    if (!item) return nullptr;
    for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p)) item = p;
    return item;
}

BOOL CFavoritesTree::IsReadOnlyName(HTREEITEM item) const
{
    if (!item) return FALSE;
    CString text = GetItemText(item);
    return IsReadOnlyText(text) || text == kNameMobile;
}

BOOL CFavoritesTree::IsReadOnlyItem(HTREEITEM item) const
{
    if (!item) return FALSE;
    const CString top = GetItemText(GetTopLevelItem(item));
    return IsReadOnlyText(GetItemText(item)) || IsReadOnlyText(top) || top == kNameMobile;
}

void CFavoritesTree::MarkChanged()
{
    // Sets the favorites object's change flag to 2; its readers decide what that value means.
    if (Favorites()) Favorites()->m_nFavoritesChanged = 2;
}

void CFavoritesTree::DeleteAllEntries()
{
    if (!m_hWnd) return;
    // Cached handles are cleared first. OnDeleteItem clears most of them per item, but m_hDragItem
    // only here.
    m_hStartItem = m_hContextItem = m_hDragItem = m_hDropTarget = m_hStatusItem = nullptr;
    DeleteAllItems();
}

void CFavoritesTree::OnDeleteItem(NMHDR* nm, LRESULT* result)
{
    NMTREEVIEWA* tv = (NMTREEVIEWA*)nm;
    // Frees the item's entry and clears every cached handle equal to the deleted item, so none is
    // used after the item is gone.
    delete (FavoriteEntry*)tv->itemOld.lParam;
    HTREEITEM item = tv->itemOld.hItem;
    if (item == m_hStartItem) m_hStartItem = nullptr;
    if (item == m_hContextItem) m_hContextItem = nullptr;
    if (item == m_hStatusItem) m_hStatusItem = nullptr;
    if (item == m_hDropTarget) m_hDropTarget = nullptr;
    *result = 0;
}

void CFavoritesTree::OnDestroy()
{
    // The drag ends before the items go, so it does not keep a handle to a deleted item.
    EndDrag();
    DeleteAllEntries();
    CTreeCtrl::OnDestroy();
}

void CFavoritesTree::FillFolderItem(HTREEITEM item)
{
    FavoriteEntry* entry = GetEntry(item);
    // Fills only folders that have an entry and no children yet. A folder that is already filled
    // is left alone, so repeated clicks do not load it twice.
    if (!item || !IsFolderItem(item) || GetChildItem(item) || !m_pPanel || !entry) return;
    CString path = GetItemFullPath(item);
    if (!path.IsEmpty()) m_pPanel->FillTreeLevel(path, item, entry->id);
}

// ---- clicks ---------------------------------------------------------------------------------

void CFavoritesTree::OnClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // NM_CLICK carries no point, so the cursor position is read and mapped to client coordinates.
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    UINT flags = 0;
    HTREEITEM item = HitTest(pt, &flags);
    if (!item || !(flags & TVHT_ONITEM)) return;
    // An item with children is only toggled, whatever its image.
    if (GetChildItem(item)) {
        Expand(item, TVE_TOGGLE);
        return;
    }
    int image = -1, selected = -1;
    GetItemImage(item, image, selected);
    // Images other than 0, 5 and 6 are pages; a page opens in the view GetTargetView picks,
    // honouring g_bFavInNewWindow.
    if (image != 0 && image != 5 && image != 6) {
        FavoriteEntry* entry = GetEntry(item);
        if (!entry || !entry->url) return;
        CFavorites* favorites = Favorites();
        if (CPlenqExplorerView* view = GetTargetView(favorites ? &favorites->Frame() : nullptr, 1, g_bFavInNewWindow))
            view->Navigate(CString(entry->url));
        return;
    }
    // A childless folder is filled before it is toggled, so its first expansion shows its
    // contents.
    FillFolderItem(item);
    Expand(item, TVE_TOGGLE);
}

HMENU CFavoritesTree::BuildItemMenu(HTREEITEM item)
{
    if (!item) return nullptr;
    const BOOL folder = IsFolderItem(item);
    HMENU bar = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(folder ? IDR_FAV_FOLDER_MENU : IDR_FAV_URL_MENU));
    if (!bar) return nullptr;
    // The submenu is removed from the loaded bar before the bar is destroyed, so the caller owns
    // menu alone and must destroy it.
    HMENU menu = ::GetSubMenu(bar, 0);
    ::RemoveMenu(bar, 0, MF_BYPOSITION);
    ::DestroyMenu(bar);
    if (!menu) return nullptr;
    TranslateMenu(menu, folder ? "MenuFavFolder" : "MenuFavUrl");
    const CString text = GetItemText(item);
    if (!folder) {
        // The copy-to-start-folder command is greyed when no start folder is set.
        if (!m_hStartItem) ::EnableMenuItem(menu, 32858, MF_BYCOMMAND | MF_GRAYED);
        if (Favorites()) {
            CMenu groups;
            // The group submenu is attached only while it is filled, then detached so the CMenu
            // destructor does not destroy a menu that menu still holds.
            groups.Attach(::GetSubMenu(menu, 0));
            Favorites()->Frame().FillFeatureMenu(kMenuAddToGroup, &groups);
            groups.Detach();
        }
        // The path below the favorites folder.
        CString favorites;
        if (Favorites()) Favorites()->GetFavoritesFolder(favorites);
        // Path relative to the favorites folder; pages under the special folders lose their edit
        // commands.
        CString relative = GetItemFullPath(item).Mid(favorites.GetLength() + 1);
        if (BeginsWith(relative, kName360) || BeginsWith(relative, kNameMaxthonPrefix)) {
            RemoveCommand(menu, 32860);
            RemoveCommand(menu, 32861);
            RemoveCommand(menu, 32989);
        }
    } else {
        if (item == m_hStartItem) {
            CString unset;
            LoadLangString(unset, IDS_UNSET_START_FOLDER);
            ::ModifyMenuA(menu, 32867, MF_BYCOMMAND | MF_STRING, 32867, unset);
        }
        // Shows the pane's folders-only state as a check mark.
        if (m_pPanel && m_pPanel->m_wndPane.m_bFolderOnly) ::CheckMenuItem(menu, 33061, MF_BYCOMMAND | MF_CHECKED);
        if (BeginsWith(text, kName360) || BeginsWith(text, kNameMaxthonPrefix)) {
            RemoveCommand(menu, 32981);
            RemoveCommand(menu, 32861);
            RemoveCommand(menu, 32989);
        }
        // The upload command stays only on folders whose text begins with the mobile folder name.
        if (!BeginsWith(text, kNameMobile)) RemoveCommand(menu, 33257);
    }
    return menu;
}

void CFavoritesTree::OnRClick(NMHDR*, LRESULT* result)
{
    *result = 1;
    POINT screen, pt;
    ::GetCursorPos(&screen);
    pt = screen;
    ::ScreenToClient(m_hWnd, &pt);
    HTREEITEM item = HitTest(pt);
    if (!item) return;
    // Kept for RunCommand, which acts on m_hContextItem.
    m_hContextItem = item;
    HMENU menu = BuildItemMenu(item);
    if (!menu) return;
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; 0 means the menu was
    // dismissed.
    UINT id = (UINT)::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y + 1,
                                     0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    if (id) RunCommand(id);
}

// ---- commands -----------------------------------------------------------------------------

void CFavoritesTree::RunCommand(UINT id)
{
    HTREEITEM item = m_hContextItem;
    CFavorites* favorites = Favorites();
    if (!item || !favorites) return;
    IFrameSeam& frame = favorites->Frame();
    CFrameOptions& options = frame.FrameOptions();
    FavoriteEntry* entry = GetEntry(item);
    const CString text = GetItemText(item);
    // text and url are copied before any command runs, because some commands delete the item
    // together with its entry.
    const CString url = entry && entry->url ? CString(entry->url) : CString();
    Guarded("CFavoritesTree::RunCommand", [&] {
        if (id >= kGroupFirst && id <= kGroupLast) {
            favorites->Host().AddPageToGroup(text, url, id);
            return;
        }
        switch (id) {
        case ID_FAVTREE_OPEN_NEW_WINDOW:
            if (!IsFolderItem(item))
                if (CPlenqExplorerView* view = OpenBlankTabView(&frame)) view->Navigate(url);
            break;
        case ID_FAVTREE_COPY_URL:
            SetClipboardText(url);
            break;
        case ID_FAVTREE_ADD_ALIAS: {
            CInputAliasDlg dlg(frame.GetFrameWnd());
            dlg.m_strAlias = text;
            dlg.m_strUrl = url;
            if (dlg.DoModal() != IDOK) break;
            CString alias = dlg.m_strAlias.Trim(), address = dlg.m_strUrl.Trim();
            if (alias.IsEmpty() || address.IsEmpty()) break;
            favorites->Host().SetAlias(alias, address);
            break;
        }
        case ID_FAVTREE_ADD_QUICK_KEY:
            favorites->Host().SetQuickKeys(url);
            break;
        case ID_FAVTREE_DELETE: {
            CString base = GetItemFullPath(item);
            if (base.IsEmpty()) break;
            const GUID rowId = entry ? entry->id : GUID_NULL;
            // The tree item is removed only when one of its files was deleted. The row is deleted
            // either way, by the id copied above, because deleting the item frees entry; with no
            // entry, GUID_NULL is passed.
            if (::DeleteFileA(base + ".url") || ::DeleteFileA(base + ".lnk")) DeleteItem(item);
            CFavoritesDb db;
            db.Init();
            db.DeleteItem(rowId, FALSE);
            db.Close();
            MarkChanged();
            break;
        }
        case ID_FAVTREE_RENAME:
            SetFocus();
            EditLabel(item);
            break;
        case ID_FAVTREE_PROPERTIES: {
            CString base = GetItemFullPath(item);
            if (base.IsEmpty()) break;
            CString file = base + ".url";
            SHELLEXECUTEINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
            info.hwnd = m_hWnd;
            info.lpVerb = "properties";
            info.lpFile = file;
            info.nShow = SW_SHOW;
            // After the properties sheet, the URL is read back from the .url file, and the entry
            // changes only when it differs. When the .url sheet cannot be shown, the .lnk sheet is
            // tried and nothing is read back.
            if (::ShellExecuteExA(&info)) {
                CString now = ReadInternetShortcutUrl(file);
                if (now != url) {
                    if (entry) entry->SetUrl(now);
                    MarkChanged();
                }
            } else {
                file = base + ".lnk";
                info.lpFile = file;
                ::ShellExecuteExA(&info);
            }
            break;
        }
        case ID_FAVTREE_ADD_TO_STARTUP: {
            // Refused when no start folder is set, and for items already directly inside it.
            if (!m_hStartItem || GetParentItem(item) == m_hStartItem) break;
            CString source = GetItemFilePath(item);
            const char* name = strrchr(source, '\\');
            const CString start = options.m_strStartFolder;
            if (source.IsEmpty() || !name || start.IsEmpty()) break;
            // The copy keeps its file name and extension; start ends in a backslash, as the
            // set-start-folder command stores it.
            const CString target = start + (name + 1);
            // CopyFileA fails when the target exists, so nothing is added twice. A tree item is
            // added only when the start folder is already filled, since an unfilled folder loads
            // its children when expanded.
            if (::CopyFileA(source, target, TRUE) && GetChildItem(m_hStartItem) && entry) {
                // The copy is an item of its own with an entry and a row of its own.
                FavoriteEntry* copy = new FavoriteEntry;
                CopyFieldText(copy->urlname, sizeof copy->urlname, entry->urlname);
                CopyFieldText(copy->ParentFolder, sizeof copy->ParentFolder, GetItemText(m_hStartItem));
                copy->SetUrl(entry->url);
                copy->kind = entry->kind;
                FavoriteEntry* startEntry = GetEntry(m_hStartItem);
                if (startEntry) copy->pid = startEntry->id;
                int children = 0;
                for (HTREEITEM c = GetChildItem(m_hStartItem); c; c = GetNextSiblingItem(c)) ++children;
                // The copy's order is the count of existing children, which puts it last.
                copy->orderid = children;
                CFavoritesDb db;
                db.Init();
                db.SaveItem(copy, FALSE);
                db.Close();
                // If the tree refuses the item, the entry is freed here because no item owns it;
                // its row is already saved.
                if (!InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, 1, 1, 0, 0,
                                (LPARAM)copy, m_hStartItem, TVI_SORT))
                    delete copy;
            }
            MarkChanged();
            break;
        }
        case ID_FAVTREE_SET_START_FOLDER: {
            // Choosing the current start folder again clears it. Otherwise the bold mark moves to
            // the new item and its path is stored with a trailing backslash.
            if (item == m_hStartItem) {
                SetItemState(item, 0, TVIS_BOLD);
                m_hStartItem = nullptr;
                options.m_strStartFolder.Empty();
            } else {
                CString path = GetItemFullPath(item);
                if (path.IsEmpty()) break;
                if (m_hStartItem) SetItemState(m_hStartItem, 0, TVIS_BOLD);
                SetItemState(item, TVIS_BOLD, TVIS_BOLD);
                m_hStartItem = item;
                options.m_strStartFolder = path + "\\";
            }
            SaveOptionOf(options, &CFrameOptions::m_strStartFolder);
            break;
        }
        case ID_FAVTREE_FIND: {
            CString path = GetItemFullPath(item);
            if (!path.IsEmpty()) ::ShellExecuteA(m_hWnd, "find", path, nullptr, nullptr, SW_SHOWNORMAL);
            break;
        }
        case ID_FAVTREE_RESET_ORDER: {
            HKEY key = nullptr;
            // Only the item's own text is appended to the key, not the texts of its parents.
            if (::RegOpenKeyExA(HKEY_CURRENT_USER, CString(kMenuOrderKey) + text, 0, KEY_SET_VALUE, &key) ==
                ERROR_SUCCESS) {
                ::RegDeleteValueA(key, "Order");
                ::RegCloseKey(key);
            }
            // TVE_COLLAPSERESET drops the expanded state, and the children are deleted, so the
            // next click fills the folder again.
            Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
            // Each pass deletes the first child until none remains.
            for (HTREEITEM c = GetChildItem(item); c; c = GetChildItem(item)) DeleteItem(c);
            MarkChanged();
            break;
        }
        case ID_FAVTREE_FOLDERS_ONLY:
            if (m_pPanel) m_pPanel->m_wndPane.ToggleFolderOnly();
            break;
        case ID_UPLOAD_MOBILE_FAVORITES:
            // The frame handles the upload as command 33257.
            if (CWnd* window = frame.GetFrameWnd()) window->SendMessage(WM_COMMAND, 33257, 0);
            break;
        default:
            break;
        }
    });
}

// ---- label editing ----------------------------------------------------------------------

void CFavoritesTree::OnBeginLabelEdit(NMHDR* nm, LRESULT* result)
{
    NMTVDISPINFOA* info = (NMTVDISPINFOA*)nm;
    HTREEITEM item = info->item.hItem;
    m_hContextItem = item;
    // The text before editing is kept so OnEndLabelEdit can skip an unchanged name.
    m_strOldText = GetItemText(item);
    *result = 0;
    // A result of 1 cancels the edit.
    if (IsReadOnlyName(item)) {
        ShowMessageBox("对不起，不能修改此名称，因为它是只读的，");
        *result = 1;
    }
}

void CFavoritesTree::OnEndLabelEdit(NMHDR* nm, LRESULT* result)
{
    NMTVDISPINFOA* info = (NMTVDISPINFOA*)nm;
    // The item keeps its text unless the rename below sets it.
    *result = 0;
    // Null text means the edit was cancelled.
    if (!info->item.pszText) return;
    CString text = info->item.pszText;
    // Surrounding blanks are dropped before the comparison and the rename.
    text.Trim();
    if (text == m_strOldText) return;
    // The result stays 0, so the tree does not apply the edit itself; RenameItem sets the text
    // only after the move succeeds.
    RenameItem(info->item.hItem, text);
}

BOOL CFavoritesTree::RenameItem(HTREEITEM item, const CString& newText)
{
    FavoriteEntry* entry = GetEntry(item);
    if (!item || IsReadOnlyName(item)) return FALSE;
    const CString oldText = GetItemText(item);
    if (newText == oldText) return FALSE;
    if (!IsValidFavoriteName(newText)) {
        ShowMessageBox("名称不能包含下列字符: \\ / : * ? \" < > |，也不能是设备名。");
        return FALSE;
    }
    const CString dir = GetItemPath(item);
    if (dir.IsEmpty()) return FALSE;
    CString ext;
    BOOL renamed = FALSE;
    // A page is renamed through the first of .url or .lnk that exists. With neither file present,
    // renamed stays FALSE and nothing changes.
    if (!IsFolderItem(item)) {
        const char* exts[] = {".url", ".lnk"};
        for (const char* e : exts) {
            if (!PathExists(dir + oldText + e)) continue;
            ext = e;
            renamed = ::MoveFileA(dir + oldText + e, dir + newText + e);
            break;
        }
    } else {
        renamed = ::MoveFileA(dir + oldText, dir + newText);
    }
    // On failure the item, the entry and the row all keep the old name.
    if (!renamed) return FALSE;
    SetItemText(item, newText);
    if (entry) {
        // The stored name carries the moved file's extension; for a folder ext is empty.
        const CString name = newText + ext;
        CopyFieldText(entry->urlname, sizeof entry->urlname, name);
        CFavoritesDb db;
        db.Init();
        db.Rename(entry->id, name);
        db.Close();
    }
    MarkChanged();
    return TRUE;
}
