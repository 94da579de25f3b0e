// The favorites menus and the two favorites bars: the command ids they use, what their item
// records carry, and the pieces of the builder that need no window.
//
// Every favorites menu item and bar button carries a COwnerDrawMenuItem with m_nFlag 0:
//   m_nDisplay[0..3]  the FavoriteEntry's id (GUID)
//   m_nDisplay[4..7]  its pid (GUID)
//   m_nDisplay[8]     a bar folder button's drop-down menu
//   m_nOwner[0]       1 for a folder item
//   m_nOwner[1]       class: 1 top level, 0 deeper, -3 and -4 the other browsers' folders,
//                     negative for items that are neither dragged nor dropped on
//   m_nOwner[2]       1 enabled; 0 marks the placeholder of a folder not filled yet
//   m_nOwner[3]       orderid
//   m_nOwner[4]       the bar a chevron copy comes from
//   m_strOwner        the folder path the item was listed from
#pragma once
#include "platform/Afx.h"
#include "controls/OwnerDrawMenu.h"
#include <vector>
#include "res/favorites_res.h"
#include "res/session_res.h"

// The fixed items at the top of the Favorites popup.
const int kFavoritesFixedItems = 4;
// Bar texts are cut to these many bytes.
const int kFavBarTextMax = 10, kLinksFolderTextMax = 15;
// Classes of the other browsers' folders (negative: neither dragged nor dropped on).
const int kClass360 = -3, kClassMaxthon = -4;
extern const char kFolderName360[];      // "360安全浏览器收藏夹"
extern const char kFolderNameMaxthon[];  // "遨游浏览器3收藏夹"

inline void GetFavItemId(const COwnerDrawMenuItem* item, GUID& id) { memcpy(&id, &item->m_nDisplay[0], sizeof id); }
inline void GetFavItemPid(const COwnerDrawMenuItem* item, GUID& pid) { memcpy(&pid, &item->m_nDisplay[4], sizeof pid); }
// A new favorites record: flag 0, enabled, with the entry's ids, position and the class.
COwnerDrawMenuItem* NewFavoriteRecord(const char* text, CImageList* images, int image, const GUID& id,
                                      const GUID& pid, int orderid, int cls, BOOL folder, const char* folderPath);
// The placeholder of a folder not filled yet: favorites record, not enabled, text non-empty.
BOOL IsFavoritesPlaceholder(HMENU menu, COwnerDrawMenuItem** record);

// Lets the items of a favorites menu be dragged.
void SetDragDropStyle(HMENU menu);
// A text cut to at most max bytes, never inside a double-byte character.
CString CutBarText(const CString& text, int max);

// Where the column breaks of a menu of count items go (item positions that start a new
// column), for items of itemHeight pixels in usableHeight pixels.
std::vector<int> ComputeColumnBreaks(int count, int itemHeight, int usableHeight);

// What opening a favorite's resolved target does.
enum FavoriteOpenKind
{
    kOpenInBrowser,   // a page: the active view or a new tab
    kOpenShellProgram,  // a ".exe" or ".EXE" target, started by the shell
    kOpenShellFolder,   // a local folder or shell place (with OpenFolderOut)
};
FavoriteOpenKind ClassifyFavoriteTarget(const char* target, BOOL openFolderOut);

// One favorite of another browser.
struct ForeignFavorite
{
    CString title, url;
};
// The records of a 360 bookmarks file (read only; no record read past the end).
void Parse360Bookmarks(const BYTE* data, size_t size, std::vector<ForeignFavorite>& out);
BOOL Read360Bookmarks(const char* path, std::vector<ForeignFavorite>& out);
// The favorites (kind 1) of a Maxthon 3 favdat.dat, opened read-only; folders (kind 2) and
// rows too short or without texts are skipped.
BOOL ReadMaxthonFavorites(const char* path, std::vector<ForeignFavorite>& out);
// The other browsers' files for this user.
CString Get360BookmarksPath();
CString GetMaxthonFavoritesPath();

// The drag block of the favorites menus ("RuRedidadAvedoz"): the process id beside the
// address of the dragged item's record.
struct FavoritesDragBlock
{
    DWORD processId;
    DWORD item;
};
// The record a block names when it is this process's and names the item whose drag this
// process started; null for any other block.
COwnerDrawMenuItem* FavoritesItemFromBlock(HGLOBAL block, COwnerDrawMenuItem* dragging);

// The shell's context menu of a file with, when barSwitches is set, the two bar switches
// (barState: bit 0 links bar shown, bit 1 favorites bar shown). The chosen id or 0.
UINT ShowShellContextMenu(HWND window, const char* path, int x, int y, BOOL recurse, BOOL barSwitches, int barState);

class CFavorites;

// The menu drop target of the favorites menus; owner reads the drag format and stores the new
// order (the favorites that made it).
class CFavoritesMenuDropTarget : public IDropTarget
{
public:
    explicit CFavoritesMenuDropTarget(CFavorites* owner) : m_pOwner(owner) {}
    virtual ~CFavoritesMenuDropTarget() {}

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

    // The dragged item from the private format, or null.
    COwnerDrawMenuItem* GetDragItem(IDataObject* data);
    // Copies a popup: texts, states, records (new copies) and submenus.
    static HMENU CopyMenu(HMENU source);

    CCriticalSection m_lock;
    COwnerDrawMenuItem* m_pHovered = nullptr;  // the item under the cursor
    MENUGETOBJECTINFO m_info = {};             // of the last WM_MENUGETOBJECT
    COwnerDrawMenuItem* m_pDragging = nullptr; // the item whose drag this process runs
    int m_nSourcePos = -1;                     // its position in its menu
    HMENU m_hSourceMenu = nullptr;
    HMENU m_hFavoritesMenu = nullptr;          // the Favorites popup (4 fixed items)
    BOOL m_bGiven = FALSE;                     // handed out since the menu opened
    CFavorites* m_pOwner = nullptr;

private:
    LONG m_nRef = 1;
};
