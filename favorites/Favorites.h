// The favorites of the main window: the Favorites menu and the two favorites bars built from
// the favorites folder, opening, dragging and reordering favorites, adding and organizing
// them, the mobile favorites, and the side bar with its panels. Owned by the main frame; it
// reaches the window only through the frame seam and its own host (favorites/FavoritesHost.h).
#pragma once
#include "platform/Afx.h"
#include "controls/SizingControlBar.h"
#include "favorites/FavoritesHost.h"

class IFrameSeam;
class ILinkHandOff;
class CPageGestures;
class CChildFrame;
class CHalvexCustomToolbar;
class COwnerDrawMenuItem;
class CSideBarPanel;
struct CFrameOptions;
struct FavoritesOrderJob;
struct FavoriteEntry;
struct ForeignFavorite;

class CFavorites : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CFavorites(IFrameSeam& frame, IFavoritesHost& host, ILinkHandOff& links, CPageGestures& gestures)
        : m_frame(frame), m_host(host), m_links(links), m_gestures(gestures)
    {
    }
    ~CFavorites() override;
    CFavorites(const CFavorites&) = delete;
    CFavorites& operator=(const CFavorites&) = delete;

    // The window and the host, for the side bar's panels.
    IFrameSeam& Frame() { return m_frame; }
    IFavoritesHost& Host() { return m_host; }

    // ---- the window's creation ----
    // Stages of the creation that the favorites menu and bars own.
    void CreateFavoritesMenuDropTarget();
    void SetLinksBarImages();
    void SetFavoritesBarImages();
    void LoadMobileFavorites();
    void RebuildFavoritesMenu();
    // What the favorites bars keep beside their buttons (filled by the favorites menus and
    // bars): the texts of their buttons in button order, and the running number of the
    // favorites command ids (5120 + number) built since the last full rebuild.
    CStringArray m_linksBarTexts;
    CStringArray m_favoritesBarTexts;
    int m_nFavoriteNumber = 0;
    // A favorites change is pending: the source value (1, or 2 from the favorites panel); the
    // menus and bars are built again at the next idle pass.
    int m_nFavoritesChanged = 0;
    UINT m_cfFavorites = 0;   // clipboard format of dragged favorites and links

    // ---- favorites order ----
    // Applies a dropped favorite's new position on a worker thread with its own database
    // connection; the thread takes the job over and deletes it. TRUE once the thread started.
    BOOL StartFavoritesOrderThread(FavoritesOrderJob* job);
    // The favorite being dragged out of this process's favorites menu when the data is that
    // drag's own block; null for any other data.
    COwnerDrawMenuItem* GetFavoritesDragItem(COleDataObject* data);
    // A favorite dragged off a favorites bar or out of the favorites menu and dropped on a
    // page opens (favorites/FavoritesPageDrop.cpp).
    BOOL OpenDroppedFavorite(IDataObject* data, UINT format);
    // The favorites folder: FavPath unless the default one is asked for or FavPath is empty;
    // the shell's folder found then becomes FavPath. No trailing backslash is added. TRUE.
    BOOL GetFavoritesFolder(CString& folder);

    // ---- favorites menus and bars ----
    // The Favorites popup of the main menu (four fixed items, then the favorites).
    HMENU GetFavoritesMenu();
    // Fills one menu from one folder; number is the first running number; folderButtons
    // counts the bar folder buttons (null: none are made). Returns the next number.
    int BuildFavoritesMenu(const CString& folderPath, int number, HMENU menu, BOOL topLevel, const GUID& parent,
                           int* folderButtons);
    void AddFavoriteFolderItem(const CString& folderPath, BOOL topLevel, BOOL linksFolder, HMENU menu, int& number,
                               FavoriteEntry* entry, int cls, int* folderButtons);
    void AddFavoriteFileItem(const CString& folderPath, BOOL topLevel, BOOL linksFolder, HMENU menu, int number,
                             FavoriteEntry* entry, int cls, const ForeignFavorite* foreign);
    // Fills a folder's popup the first time it opens (its placeholder goes).
    void FillFavoritesPlaceholder(HMENU popup);
    // The other browsers' favorites into their folder's popup.
    void FillForeignFavorites(HMENU popup, int cls);
    // The links folder (LinksFolderName, then the usual names); empty when none.
    CString FindLinksFolder(const CString& favoritesFolder);
    BOOL IsLinksFolder(const CString& folderPath);
    // Fits a favorites band to its bar's buttons.
    void FitBarBand(UINT band);
    // Deletes every button (and its record) of a favorites bar.
    void ClearFavoritesBar(CHalvexCustomToolbar& bar, UINT band);
    // The menu messages of the favorites menus, the bars' tips and the window's end; TRUE
    // when handled.
    BOOL HandleFavoritesMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    afx_msg void OnFavoriteCommand(UINT id);
    void OpenFavoriteItem(UINT id, CString target, int downloadFlags);
    // The target of an owner-drawn item by command id, in menu, then in the main menu.
    CString GetMenuItemTarget(UINT id, HMENU menu, BOOL resolveUrl);
    void OnToggleLinksBar();
    void OnToggleFavoritesBar();
    void OnBarFolder(CHalvexCustomToolbar& bar, UINT id);
    afx_msg void OnFavoritesBarFolder(UINT id);
    afx_msg void OnLinksBarFolder(UINT id);
    // Items of the menus that carry no command of their own.
    afx_msg void OnIgnoredFavoritesItem(UINT id);
    LRESULT OnMenuGetObject(MENUGETOBJECTINFO* info);
    LRESULT OnMenuDrag(UINT position, HMENU menu);
    void OnMenuRButtonUp(UINT position, HMENU menu);
    void RemoveFavoriteItem(COwnerDrawMenuItem* item, UINT id, int buttonIndex, int bar);
    // A right click on a favorites-bar or links-bar button: the shell's menu of its file with
    // the bar switches. FALSE when the point is over no button.
    BOOL OnFavoritesBarRightClick(HWND bar, POINT screen);
    // TTN_NEEDTEXTA/W of a favorites-bar or links-bar button: a favorite's address, the name
    // of a favorites-bar folder. FALSE for other tips.
    BOOL OnFavoritesBarToolTip(NMHDR* header, LRESULT* result);
    // The private messages WM_FAVORITES_CHANGED (the menu and bars rebuilt, and the favorites
    // panel unless the change came from it, source 2) and WM_OPEN_FAVORITE_FILE (opens a
    // favorite file, or with postPending 1 hands the pending change flag on); rows of the
    // frame's message map.
    LRESULT OnFavoritesChanged(WPARAM source, LPARAM);
    LRESULT OnOpenFavoriteFile(WPARAM path, LPARAM postPending);
    char m_szFavoriteTip[1024] = {};
    wchar_t m_wszFavoriteTip[1024] = {};

    class CFavoritesMenuDropTarget* m_pFavMenuDropTarget = nullptr;
    CStringArray m_favoritesMenuTexts;
    // Runs a menu drag; a test replaces it to drive the drop target by hand.
    typedef HRESULT(WINAPI* DoDragDropProc)(IDataObject*, IDropSource*, DWORD, DWORD*);
    static DoDragDropProc s_pfnDoDragDrop;

    // ---- adding and organizing favorites (favorites/FavoritesAdd.cpp, MobileFavorites.cpp) ----
    // Add to Favorites for the active tab (32801) and for the tab whose menu was opened (32865).
    afx_msg void OnAddToFavorites();
    afx_msg void OnAddTabToFavorites();
    // The tab's page into the favorites: through the shell's helper object with
    // UseDefaultFavPath on, else through shdocvw's add dialog at the favorites folder.
    void AddPageToFavorites(CChildFrame* frame);
    // The shell's own add-favorite dialog (IShellUIHelper::AddFavorite).
    void AddFavoriteViaShell(BSTR address, VARIANT title);
    // 33191: the dragged link, titled by its text (or address).
    afx_msg void OnAddDraggedLinkToFavorites();
    // 32802: shdocvw's organise dialog on the favorites folder.
    afx_msg void OnOrganizeFavorites();
    // 32804 and 32806: the shell's import and export of favorites.
    afx_msg void OnImportFavorites();
    afx_msg void OnExportFavorites();
    // 33248: after a Yes, the system's stored menu order of the favorites is deleted.
    afx_msg void OnResetFavoritesOrder();
    // 33257: the upload of the mobile favorites (only its running mark exists).
    afx_msg void OnUploadMobileFavorites();

    // One entry of the mobile favorites: kind 0 folder, 1 file; depth 0 for the folder's own
    // entries; the name as found; a file's URL value (empty for a folder).
    struct MobileFavoriteRecord
    {
        int nKind = 0;
        int nDepth = 0;
        char szName[256] = "";
        char szAddress[2048] = "";
    };
    // A list of records that deletes them with itself.
    class CMobileFavoriteList : public CPtrList
    {
    public:
        ~CMobileFavoriteList() { DeleteRecords(); }
        void DeleteRecords();
    };
    // Appends the entries of folder (depth-first, a folder before its contents).
    void ReadFavoritesTree(CMobileFavoriteList& list, const CString& folder, int depth);
    // Writes the records from position on into folder while they are deeper than level;
    // position is left at the first record that is not.
    void WriteFavoritesTree(CMobileFavoriteList& list, const CString& folder, POSITION& position, int level);
    // Completes one favorite file of the mobile favorites (URL, BASEURL, IconFile, IconIndex);
    // only ".url" files with a whole, non-empty address are written, and only the entries
    // that differ. TRUE when the file was written.
    BOOL WriteMobileFavoriteFile(const CString& path, const MobileFavoriteRecord& record);
    // The mobile-favorites folder ("我的移动收藏夹" in the favorites folder).
    CString GetMobileFavoritesFolder();

    CMobileFavoriteList m_mobileFavoriteList;
    int m_bUploadingMobileFavorites = 0;

    // ---- side bar (favorites/SideBar.cpp) ----
    CSizingControlBarCF m_wndSideBar;          // 127, docked at the left
    CSideBarPanel* m_pSideBarPanel = nullptr;  // the panel showing, null when none
    // The side bar; null while it does not exist.
    CWnd* GetSideBar();
    // Creates the side bar with the caption, docked at the left and hidden.
    BOOL CreateSideBar(const char* title);
    // Clears and deletes the current panel.
    void DestroySideBarPanel();
    // TRUE when the side bar exists, a panel is current and the side bar's caption is the
    // text of the string id.
    BOOL IsSideBarPanel(UINT stringId);
    // The side bar: the caption of its current panel while it is shown (else empty), and
    // its width (FALSE when there is no side bar).
    CString GetSideBarPanelCaption();
    BOOL GetSideBarWidth(int& width);
    // Commands 32842, 33258, 32964 and 32969: show, hide or switch the panel.
    afx_msg void OnSideBarPanel(UINT id);
    // 32793, the Favorites button itself (its arrow is the bars' drop-down): the Favorites
    // menu drops below the address toolbar at the cursor's horizontal position.
    afx_msg void OnFavoritesButton();
    // Checked while the side bar shows that panel; 32793 is checked like 33258.
    afx_msg void OnUpdateSideBarPanel(CCmdUI* ui);

private:
    CFrameOptions& Options();
    // The frame's window (the owner of menus and dialogs); null before it exists.
    HWND FrameWindow();
    // Opens the target of a dropped favorite: a ".url" file by its address and download
    // flags, any other file as a shortcut resolved to what it points at.
    void OpenFavoriteTarget(const COwnerDrawMenuItem* item);
    // A menu text longer than the MenuSize option cut to it.
    void CutMenuText(CString& text);
    // A .lnk file's target, resolved with the frame as owner.
    BOOL ResolveShortcut(const char* shortcutPath, char* target260);

    IFrameSeam& m_frame;
    IFavoritesHost& m_host;
    ILinkHandOff& m_links;      // the downloads' hand-off of a chosen address
    CPageGestures& m_gestures;  // the link of the last drag action
};

// Breaks a long menu into columns that fit the screen (every long menu of the window uses it).
void SplitMenuColumns(HMENU menu, int unused = 0);
