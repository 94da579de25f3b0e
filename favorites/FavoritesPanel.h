// The favorites panel of the side bar: a pane window with a small toolbar (add, organize,
// folders only) above the favorites tree. The tree shows the favorites folder in the order of
// the favorites database, opens favorites on a click, renames, deletes, copies and moves them
// on disk and in the database, and marks the favorites as changed with the value 2 so that
// the menus and bars are rebuilt without refreshing the panel itself.
//
// Every tree item owns the FavoriteEntry in its item data: the entry is freed when the item
// is deleted (TVN_DELETEITEM), once. An entry handed to another item is first taken off the
// old one.
#pragma once
#include "favorites/SideBarPanel.h"
#include "platform/Bars.h"
#include "controls/ChevBar.h"

struct FavoriteEntry;
class CFavorites;
class CFavoritesPanel;

// Where a drop lands while an item is dragged over the tree.
struct FavoritesDropChoice
{
    HTREEITEM target = nullptr;  // the item the drop goes into or next to (null: none)
    BOOL into = FALSE;           // into (or onto) the target rather than after it
    BOOL highlight = FALSE;      // the target is drop-highlighted
};
// The drop rule: under is the item under the cursor (A), above the item half an item height
// higher (B; ignored for the first root item), previous A's previous sibling and parent its
// parent. The lower half of A drops into or onto A; the upper half after the item before A,
// or into A's parent when A is the first child.
FavoritesDropChoice ChooseFavoritesDropTarget(HTREEITEM under, HTREEITEM above, BOOL underIsFirstRoot,
                                              HTREEITEM previous, HTREEITEM parent);
// Every how many ticks of the scroll timer the tree scrolls one line while the cursor is
// beyond (positive) or inside (negative) the top or bottom edge by distance pixels; 0 when it
// does not scroll (10 pixels or more inside).
int FavoritesScrollInterval(int distance);
// A name the file system can take for a favorite: none of \ / : * ? " < > |, no device name,
// not empty.
BOOL IsValidFavoriteName(const CString& name);

// The path without one trailing backslash (a double-byte character's trail byte is not one).
CString WithoutTrailingBackslash(const CString& path);

class CFavoritesTree : public CTreeCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    static const UINT kScrollTimer = 1, kExpandTimer = 1000;
    static const UINT kScrollMs = 75, kExpandMs = 2000;

    CFavoritesPanel* m_pPanel = nullptr;
    HTREEITEM m_hContextItem = nullptr;  // last right-clicked or being edited
    CString m_strOldText;                // text of the item being edited
    HTREEITEM m_hStartItem = nullptr;    // the start folder's item (bold)
    // Drag state.
    BOOL m_bDragging = FALSE;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropTarget = nullptr;
    BOOL m_bDropInto = FALSE;
    int m_nHalfItemHeight = 0;
    CImageList* m_pDragImage = nullptr;
    UINT_PTR m_nScrollTimer = 0;
    UINT_PTR m_nExpandTimer = 0;
    int m_nScrollTicks = 0;
    HTREEITEM m_hStatusItem = nullptr;   // the item last shown in the status bar

    FavoriteEntry* GetEntry(HTREEITEM item) const;
    BOOL IsFolderItem(HTREEITEM item) const;  // images 0 and 5
    // The favorites folder, a backslash, and the texts of the item's ancestors each followed
    // by a backslash; empty without a favorites folder.
    CString GetItemPath(HTREEITEM item) const;
    // GetItemPath plus the item's own text: a folder's path, a file's without extension.
    CString GetItemFullPath(HTREEITEM item) const;
    // A file item's file on disk: ".url", else ".lnk" when no ".url" file exists.
    CString GetItemFilePath(HTREEITEM item) const;
    HTREEITEM GetTopLevelItem(HTREEITEM item) const;
    // Not draggable: a read-only name or under one (mobile favorites included).
    BOOL IsReadOnlyItem(HTREEITEM item) const;
    // Not renamable.
    BOOL IsReadOnlyName(HTREEITEM item) const;
    // Fills a folder item that has no children yet.
    void FillFolderItem(HTREEITEM item);
    // Moves or copies (copy: a file only) source into or next to target as a drop does;
    // FALSE when nothing changed.
    BOOL DropItem(HTREEITEM source, HTREEITEM target, BOOL into, BOOL copy);
    // Renames an item's file or folder and its row; the item's text changes only then.
    BOOL RenameItem(HTREEITEM item, const CString& newText);
    // The context item's commands (also driven by tests).
    void RunCommand(UINT id);
    // Deletes every item; each entry is freed with its item.
    void DeleteAllEntries();
    // The popup menu for an item (810 or 812) with its items set up; the caller destroys it.
    HMENU BuildItemMenu(HTREEITEM item);

    afx_msg void OnClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnDeleteItem(NMHDR* nm, LRESULT* result);
    afx_msg void OnBeginLabelEdit(NMHDR* nm, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* nm, LRESULT* result);
    afx_msg void OnBeginDrag(NMHDR* nm, LRESULT* result);
    afx_msg void OnMouseMove(UINT flags, POINT pt);
    afx_msg void OnLButtonUp(UINT flags, POINT pt);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();

private:
    void UpdateDropTarget(POINT pt);
    // Drop-highlights item, or no item.
    void HighlightDropTarget(HTREEITEM item);
    void EndDrag();
    void EndDragAndDrop(POINT pt);
    void MarkChanged();
    // The favorites part that owns the panel; null before the tree belongs to one.
    CFavorites* Favorites() const;
};

class CFavoritesPaneWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    static const UINT kTreeId = 100, kChevBarId = 59396;

    CFavoritesPanel* m_pPanel = nullptr;
    int m_bFolderOnly = 0;
    CChevBar m_wndChevBar;
    CToolBar m_wndToolBar;
    CFavoritesTree m_wndTree;
    CImageList m_imgToolBar;

    // Flips the folders-only switch, refreshes the panel and checks the button to match.
    void ToggleFolderOnly();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CFavoritesPanel : public CSideBarPanel
{
public:
    // The panel of the favorites part (the side bar's owner).
    explicit CFavoritesPanel(CFavorites& favorites);
    ~CFavoritesPanel() override;
    void Refresh(BOOL full) override;
    void Clear() override;
    void Load() override;
    BOOL Create(CWnd* sideBar) override;
    CWnd* GetWnd() override { return &m_wndPane; }
    CString GetTitle() override;
    // Nothing calls these two.
    virtual void InsertOtherBrowserFavorites() {}
    virtual void InsertFlatTree() {}

    // One folder's favorites as children of parent (TVI_ROOT for the favorites folder), in
    // the database's order; parentId is the folder's row id (zero for the root).
    void FillTreeLevel(const CString& folderPath, HTREEITEM parent, const GUID& parentId);

    CFavorites& m_favorites;
    CFavoritesPaneWnd m_wndPane;
    CString m_strTitle;
};
