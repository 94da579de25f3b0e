// The folder panel's tree: the shell's namespace from the desktop down, one level read at an
// item's first expansion, files shown only when their type is in the filter.
//
// The panel's fill thread works on this tree through window messages only (every CTreeCtrl
// call is a SendMessage), so the control's own work and every notification run on the
// user-interface thread. A stop flag lets the owner end a fill early.
#pragma once
#include "platform/Afx.h"
#include <shlobj.h>

class IFrameSeam;

// The item data of every tree item, allocated with the shell's allocator and owned by the
// item: released when the item is deleted.
struct FolderItemRecord
{
    IShellFolder* pParentFolder;  // one reference held
    LPITEMIDLIST pidlItem;        // a copy of the item's one-item ID list
    LPITEMIDLIST pidlAbsolute;    // the parent's absolute list followed by the item's ID
};

// The filter the tree starts with when the profile has none.
extern const char* const kDefaultFileTypes;
// The caption of the box that reports a path to select that does not exist.
extern const char kFolderNotFoundCaption[];

class CFolderTree : public CTreeCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    // Reads the filter from [Settings] FileTypes (";" appended when missing).
    CFolderTree();
    // Writes the filter back to [Settings] FileTypes.
    ~CFolderTree() override;

    // File types shown, as "*.htm;*.txt;"; empty or holding "*.*" shows every file.
    CString m_strFilter;
    // The window that owns the shell's user interface (the pane window).
    HWND m_hOwner = nullptr;
    // The window whose tabs open the files; null: files other than programs open nowhere.
    IFrameSeam* m_pFrame = nullptr;

    // TRUE when a file of that name (or path) is shown under the filter.
    BOOL MatchesFilter(const char* name) const;
    // Deletes every item and reads the desktop level; the first root item is expanded
    // (which reads its level) and selected.
    void FillTree();
    // Appends the entries of folder as children of parent (TVI_ROOT for the desktop).
    void FillFolderLevel(IShellFolder* folder, LPCITEMIDLIST parentAbsolute, HTREEITEM parent);
    // Selects the item of a file-system folder, expanding the way down; a path that does not
    // exist is reported in a "Folder not found" box.
    void SelectPath(const char* path);
    enum { kDriveMode = 0, kNameMode = 1 };
    // Looks at first and its following siblings for a file-system folder that is the drive
    // wanted (drive mode: "C:") or whose text is wanted (name mode), case aside; the match is
    // shown, selected and expanded.
    BOOL FindChildByPath(HTREEITEM first, const char* wanted, int mode);
    // The item's file-system path, empty for a virtual item.
    CString GetItemPath(HTREEITEM item) const;
    // The order of two records: the shell's order of their IDs (equal when it fails).
    static int CALLBACK CompareItems(LPARAM record1, LPARAM record2, LPARAM);

    // Asks a running fill to end at its next step (and keeps later steps from starting).
    void RequestStop() { ::InterlockedExchange(&m_stop, 1); }
    void ClearStop() { ::InterlockedExchange(&m_stop, 0); }
    BOOL IsStopping() const { return m_stop != 0; }

    // Records alive in the process (each belongs to one item).
    static LONG LiveRecords();

protected:
    afx_msg void OnRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnItemExpanding(NMHDR* nm, LRESULT* result);
    afx_msg void OnDeleteItem(NMHDR* nm, LRESULT* result);
    afx_msg void OnClick(NMHDR* nm, LRESULT* result);
    afx_msg LRESULT OnFolderNotFound(WPARAM, LPARAM lParam);

private:
    FolderItemRecord* RecordOf(HTREEITEM item) const { return item ? (FolderItemRecord*)GetItemData(item) : nullptr; }
    void SortLevel(HTREEITEM parent);
    volatile LONG m_stop = 0;
};
