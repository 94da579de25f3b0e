// The main window: an MDI frame whose children are the tabs. Its methods are defined in the
// folder of the feature they belong to; each block below names its feature.
#pragma once
#include "platform/Afx.h"
#include <urlmon.h>
#include "common/Options.h"
#include "frame/FrameMessages.h"
#include "tabs/OpenTabRequest.h"
#include "platform/Bars.h"
#include "controls/ChevBar.h"
#include "controls/MenuBar.h"
#include "controls/HalvexCustomToolbar.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/StatusBarWithProgress.h"
#include "controls/SuperToolTip.h"
#include "tabs/BrowserTabCtrl.h"
#include "frame/AddressBar.h"
#include "controls/SizingControlBar.h"
#include "frame/FrameSeam.h"
#include "gesture/PageGestures.h"
#include "frame/ProxyHost.h"
#include "app/Update.h"
#include "frame/ExternalToolsHost.h"
#include "frame/ShowHideHost.h"
#include "frame/PageCommandsHost.h"
#include "view/PageCommands.h"
#include "session/UndoCloseRing.h"
#include "frame/SessionHost.h"
#include "session/Sessions.h"
#include "session/GroupsPart.h"
#include "frame/FiltersHost.h"
#include "filter/FiltersPart.h"

class CChildFrame;
struct FavoritesOrderJob;
struct FavoriteEntry;
struct ForeignFavorite;
class CSideBarPanel;

class CMainFrame : public CXTPMDIFrameWnd, public CFrameOptions, public IFrameSeam, public IViewHost
{
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- creation, bars and layout (frame/MainFrame.cpp, BandLayout.cpp, FullScreen.cpp) ----
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnNcCreateFinalStyle(WPARAM, LPARAM);
    // The rest of the window's creation: tips, mobile favorites, the daily update check,
    // menus, search engines, boss key, closed pages, external tools, user agent, URL scheme.
    void InitAfterCreate();
    // Writes the user-agent tokens "PlenqExplorer" and "PlenqEFlag" (removed again at exit).
    void WriteUserAgentTokens();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    // WM_MENUSELECT: the menu bar is told of every selection.
    afx_msg void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    // Full screen (command 32845, F11): maximised without caption and sizing border.
    afx_msg void OnFullScreen();
    afx_msg void OnUpdateFullScreen(CCmdUI* ui);
    // Gives the tab strip's band the height of the current mode (26 pixels in full screen,
    // else 38) and the strip the matching top margin of its tabs; run when the full-screen
    // flag changes after the bands exist (the start takes FullScreen over after creation).
    void ApplyTabStripHeight();

    // The main menu (menu 127, the menu bar's), attached on first use.
    CMenu* GetMainMenu();
    // Appends an owner-drawn item carrying a new record with the text, the menu image list
    // and the id; the Ex form also stores the item's target.
    void AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text);
    void AppendOwnerDrawItemEx(CMenu* menu, UINT flags, UINT_PTR id, const char* text, const char* target);
    void AppendOwnerDrawSeparator(CMenu* menu);

    // The bar of a band (or of the menu and status bars) by its command id; null for none.
    CWnd* GetBandBar(UINT id);
    // The saved band layout (section BandBar) applied to the rebar, and saved back.
    void RestoreBandLayout();
    void SaveBandLayout();
    // Applies the toolbars-locked flag to every band: no gripper while locked.
    void ApplyToolbarLock();

    // Stages of the creation that the favorites menu and bars and the tab menu own.
    void CreateFavoritesMenuDropTarget();
    void ReloadTabMenu();
    void SetLinksBarImages();
    void SetFavoritesBarImages();
    void CreateSuperToolTip();
    void SetupSuperTips();
    void LoadMobileFavorites();
    void RebuildFavoritesMenu();
    void LoadSearchKeywords();
    int LoadExternalTools();
    void BuildExternalToolsMenu();
    // Every owner-drawn menu item of the window is measured and drawn by a temporary
    // COwnerDrawMenu (frame/ControlWiring.cpp).
    void MeasureOwnerDrawMenuItem(LPMEASUREITEMSTRUCT mis);
    void DrawOwnerDrawMenuItem(LPDRAWITEMSTRUCT dis);
    // The name of the external tool at index (the external-tools bar's button there); empty
    // when there is none.
    CString GetExternalToolName(int index);

    CString m_strAppPath;  // program folder with a trailing backslash

    // Locks: the tab items and the URL-filter tables; a second one.
    CCriticalSection m_csTab;
    CCriticalSection m_csSecond;

    // Bars, all children of the frame (the band bars inside the rebar).
    CChevBar m_wndReBar;                   // 59396
    CMenuBar m_wndMenuBar;                 // 59392, hidden
    CHalvexCustomToolbar m_wndLinksBar;     // band 32866, bar id 1
    CHalvexCustomToolbar m_wndFavoritesBar; // band 32953, bar id 2
    CToolBar m_wndExternalBar;             // band 32959
    CAddressBar m_wndAddressBar;           // band 32958
    CStatusBarWithProgress m_wndStatusBar; // 59393
    CBrowserTabCtrl m_wndTab;              // 59394, band 32792
    CSuperToolTip m_wndToolTip;            // the rich tips of the address bar and the tab strip
    CAddressComboBox* m_pAddressBox = nullptr;
    CComboBoxEx* m_pSearchBox = nullptr;

    // Menus and icons. The skin pictures (m_imgMenu, m_imgFavIcons, m_imgTabStrip,
    // m_imgTabIcons), LoadSkinBitmap and FindAndLoadSkin are declared with the skins.
    COwnerDrawMenu m_mainMenu;  // menu 127, shared with the menu bar
    CMenu m_menuReBar;  // menu 267: the rebar's context menu, also the tray menu
    HICON m_hIconPageNormal = nullptr;  // status pane 0: icon 290
    HICON m_hIconPageSecure = nullptr;  // icon 286

    // Window state.
    int m_bToolbarsLocked = 0;
    int m_bToolbarTextLabel = 0;
    int m_bSystemBar[6] = {};  // Enable Previous, Next, Close All, Minimize, Restore, Close
    int m_bClosing = 0;
    int m_bForceClose = 0;
    UINT m_cfFavorites = 0;   // clipboard format of dragged favorites and links
    int m_nScrollBarWidth = 0;
    int m_nScrollBarHeight = 0;
    int m_nStatusPane3Width = 0;
    BOOL m_bBossKeyRegistered = FALSE;

    // The free-resources function of "RSRC32.dll" for the status information pane.
    typedef DWORD(WINAPI* FreeSystemResourcesProc)(WORD);
    HMODULE m_hRsrc32 = nullptr;
    FreeSystemResourcesProc m_pfnFreeSystemResources = nullptr;

    // "yes", for comparisons with BSTR values; allocated with the frame.
    static BSTR s_bstrYes;
    // What the favorites bars keep beside their buttons (filled by the favorites menus and
    // bars): the texts of their buttons in button order, and the running number of the
    // favorites command ids (5120 + number) built since the last full rebuild.
    CStringArray m_linksBarTexts;
    CStringArray m_favoritesBarTexts;
    int m_nFavoriteNumber = 0;
    // ---- end of creation ----

    // ---- start-up hand-over and boss key (app/HandOff.cpp, frame/BossKey.cpp) ----
    afx_msg LRESULT OnUrlHandOff(WPARAM, LPARAM);
    // Shows or hides the frame (the boss key, command 32963, the tray icon, the monitor
    // window, full screen, the hand-over); TRUE when the frame came back.
    afx_msg BOOL OnHotKey(UINT id, UINT modifiers, UINT key);
    // Shared helpers of the menus and favorites (app/FrameUtils.cpp): a menu text longer than
    // the MenuSize option is cut to it (never inside a double-byte character) and "..."
    // appended; a .lnk file's target in its short (8.3) form, resolved with the frame as owner.
    void CutMenuText(CString& text);
    BOOL ResolveShortcut(const char* shortcutPath, char* target260);
    // ---- end of hand-over ----

    // ---- favorites order (favorites/) ----
    // Applies a dropped favorite's new position on a worker thread with its own database
    // connection; the thread takes the job over and deletes it. TRUE once the thread started.
    BOOL StartFavoritesOrderThread(FavoritesOrderJob* job);
    // The favorite being dragged out of this process's favorites menu when the data is that
    // drag's own block; null for any other data.
    COwnerDrawMenuItem* GetFavoritesDragItem(COleDataObject* data);
    // A favorite dragged off a favorites bar or out of the favorites menu and dropped on a
    // page opens (favorites/FavoritesPageDrop.cpp).
    BOOL OpenDroppedFavorite(IDataObject* data, UINT format) override;
    // The favorites folder: FavPath unless the default one is asked for or FavPath is empty;
    // the shell's folder found then becomes FavPath. No trailing backslash is added. TRUE.
    BOOL GetFavoritesFolder(CString& folder);
    // ---- end of favorites order ----

    // ---- favorites menus and bars (favorites/) ----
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
    // Breaks a long menu into columns.
    void SplitMenuColumns(HMENU menu, int unused);
    // Fits a favorites band to its bar's buttons.
    void FitBarBand(UINT band);
    // Deletes every button (and its record) of a favorites bar.
    void ClearFavoritesBar(CHalvexCustomToolbar& bar, UINT band);
    BOOL HandleFavoritesMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void OnFavoriteCommand(UINT id);
    void OpenFavoriteItem(UINT id, CString target, int downloadFlags);
    // The target of an owner-drawn item by command id, in menu, then in the main menu.
    CString GetMenuItemTarget(UINT id, HMENU menu, BOOL resolveUrl);
    void OnToggleLinksBar();
    void OnToggleFavoritesBar();
    void OnBarFolder(CHalvexCustomToolbar& bar, UINT id);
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
    char m_szFavoriteTip[1024] = {};
    wchar_t m_wszFavoriteTip[1024] = {};
    // TRUE when the side bar exists, a panel is current and the side bar's caption is the
    // text of the string id (favorites/SideBar.cpp).
    BOOL IsSideBarPanel(UINT stringId);
    CIconIndexCache m_favIconCache;  // site icons of the favorites menus' image list

    class CFavoritesMenuDropTarget* m_pFavMenuDropTarget = nullptr;
    CStringArray m_favoritesMenuTexts;
    // Runs a menu drag; a test replaces it to drive the drop target by hand.
    typedef HRESULT(WINAPI* DoDragDropProc)(IDataObject*, IDropSource*, DWORD, DWORD*);
    static DoDragDropProc s_pfnDoDragDrop;
    // ---- end of favorites menus and bars ----

    // ---- tabs (tabs/) ----
    // A tab is one CChildFrame with its view plus one item of the tab strip whose parameter is
    // the frame. The strip itself is the tab list: walk its items and find a frame's index with
    // FindTabIndex (declared with the page view callbacks, like SetTabText, RequestCloseTab and
    // FindFrameByName, which are defined here too).

    // Opening (tabs/TabOpen.cpp). OpenUrlInNewTab is the one way in which every feature opens
    // a page in a tab of its own: a reused blank tab, a spare frame from the pool or a new one;
    // null when nothing opened.
    CChildFrame* OpenUrlInNewTab(const OpenTabRequest& request);
    afx_msg void OnNewBlank();              // 32772: a fresh blank tab
    afx_msg void OnNewCurrentPage();        // 32773: the active tab's address in a new tab
    afx_msg void OnGoHome();                // 32852: the home page in a new tab
    afx_msg void OnNewFromClipboard();      // 32873: the clipboard text in a new tab
    afx_msg void OnNewWindow();             // 32980: what NewWindow chooses
    afx_msg void OnToggleActiveNew();       // 32854
    afx_msg void OnUpdateToggleActiveNew(CCmdUI* ui);
    // Files dropped on the frame: shortcuts and pages open in tabs.
    afx_msg void OnDropFiles(HDROP drop);

    // The pool of spare child frames (tabs/TabPool.cpp): at most kMaxSpares hidden, inactive
    // frames that keep their view and control, so that opening a tab is cheap.
    struct ChildFramePool
    {
        enum { kMaxSpares = 5 };
        CPtrList frames;  // CChildFrame*, oldest first
        CCriticalSection lock;
    };
    // The first spare (or a new frame when there is none) with its activate flag set to
    // activate; null when no frame could be created.
    CChildFrame* TakeChildFrameFromPool(BOOL activate);
    // Keeps a closed tab's frame as a spare, or destroys it when the pool is full.
    void ReturnChildFrameToPool(CChildFrame* frame);
    // TRUE when frame is one of this window's live child frames (a tab or a spare).
    BOOL IsLiveChildFrame(CChildFrame* frame);
    // Forgets every pointer to a frame that stops being a tab: the "last opened" tabs of the
    // other frames and the frame activated last.
    void ForgetChildFrame(CChildFrame* frame);

    // The recently closed pages (session/UndoCloseRing.h).
    typedef ::UndoCloseRing UndoCloseRing;

    // Tab items (tabs/TabItems.cpp).
    // Inserts frame's item (text, or "about:blank" without one) where the new-tab position
    // mode puts it (position is used by other modes only); returns the index used.
    int InsertTabItem(CChildFrame* frame, int position, const char* text);
    // A new tab's first show: the frame is shown, its item inserted, and it is activated
    // unless it was opened in the background (the navigation policy calls it when the tab's
    // first page starts or a blank page is already there).
    void ShowNewTab(CChildFrame* frame);
    // The frame of tab item index, or null.
    CChildFrame* GetTabFrame(int index);
    // The active child frame when it is a tab (never a spare waiting in the pool), or null.
    CChildFrame* GetActiveChildFrame();
    // TRUE when frame's item is the only one whose tab is not closing already.
    BOOL IsOnlyOpenTab(CChildFrame* frame);
    // WM_ACTIVATE_SELECTED_TAB, also run for IM_TAB_CHANGED: the selected item's tab becomes
    // the active child (a protected tab is handed to WM_ACTIVATE_CHILD).
    void ActivateSelectedTab();

    // Closing (tabs/TabClose.cpp).
    struct CloseTabRequest;
    // IM_CLOSE_TAB: removes the item of the frame that asked to close (looked up now), selects
    // its left neighbour and returns the frame to the pool; frees the request. Only requests
    // made by NewCloseTabRequest (and not yet handled) are acted on.
    void RemoveClosedTab(CloseTabRequest* request);
    static CloseTabRequest* NewCloseTabRequest(CChildFrame* frame, int index);
    afx_msg void OnCloseActiveTab();        // 32776
    afx_msg void OnCloseCurrentTab();       // 32774: the tab at m_nCurSel
    afx_msg void OnCloseAllTabs();          // 32775

    // The tab features' messages (tabs/TabDispatch.cpp), asked by the frame's window
    // procedure; TRUE when handled, with *result set.
    BOOL HandleTabMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    CCriticalSection& m_tabLock = m_csTab;  // the tab lock: insertion, removal, index search
    ChildFramePool m_childFramePool;
    UndoCloseRing m_undoCloseRing;
    int m_nTabCount = 0;          // the strip's item count after the last insertion
    int m_nCurSel = -1;           // the index last selected in the strip (or right-clicked)
    int m_nProtectedCount = 0;    // tabs protected by a password
    int m_bStripActivating = 0;   // set while the strip is activating its selection
    int m_bStripWidened = 0;      // the first insertion widened the strip once

    // The tab strip (tabs/TabStrip.cpp): tab size, band, tooltips and icons.
    // The tab width for the strip's width and item count (painting resumes); the height of
    // the mode (26 in full screen, else 38) with heightOnly.
    int UpdateTabSize(BOOL heightOnly);
    // The same for one item more, at least MinTabWidth wide; painting stops until the next
    // WM_RECALC_TAB_BAND.
    int PrepareTabSizeForInsert(BOOL heightOnly);
    // The tooltip text of tool 0 (tab 0's frame text); FALSE for other requests.
    BOOL OnTabToolTipText(NMHDR* header, LRESULT* result);
    // The image of tab item index (-1 without one).
    int GetTabImage(int index);
    // The index of an address's site icon in list, from table, the URL cache or a download;
    // fallback (or the site's stand-in copy of it) while there is none.
    int GetFaviconIndex(const CString& address, HIMAGELIST list, CIconIndexCache* table, int fallback,
                        BOOL download);
    // The cached icon of site into list at index (-1 appends): its index, or -3.
    int LoadCachedFavicon(const CString& site, HIMAGELIST list, int index);
    // Shows icon index on every tab whose page belongs to site.
    void UpdateSiteTabIcons(const CString& site, int index);
    // Starts the download of site's icon unless one runs; its result fills list at index.
    void StartFaviconDownload(const CString& site, HIMAGELIST list, int index, CIconIndexCache* table);
    static UINT FaviconDownloadThread(LPVOID request);
    // WM_FAVICON_LOADED: a download of the site in lParam ended.
    afx_msg LRESULT OnFaviconLoaded(WPARAM, LPARAM site);
    // The address box's site icons (its own list and table).
    static int SiteIconForAddressBox(const CString& url, void* frame);
    CIconIndexCache m_tabIconCache;  // site icons of the strip's image list
    // Tab commands used by the strip's click actions (the tab commands fill them in).
    void ToggleTabLock(CChildFrame* frame);

    // FALSE, after message 61352, when tab index is protected and is not the active child
    // frame: no command may act on it. TRUE for any other index (with or without a tab).
    BOOL CanCommandTab(int index);
    // The target tab of a tab command (the tab of the last context menu while
    // g_bFromTabMenu is set, else the active tab) and its index; GetCommandTarget also
    // refuses a protected one in the background (null then).
    CChildFrame* GetTargetTab(int* index);
    CChildFrame* GetCommandTarget(int* index);
    // NM_RCLICK of the strip: the tab context menu for the tab under the cursor. Nonzero
    // when the click was the strip's (a menu, a refusal or the Ctrl action), 0 beside the tabs.
    LRESULT OnTabRightClick();
    void ToggleTabMark(CChildFrame* frame);
    void ToggleTabProtection(CChildFrame* frame, int index);
    void SetFixedTitle(CChildFrame* frame, const CString& title);
    // Toggles the mark of every tab whose own address holds text (case-sensitive); closes
    // every unlocked tab whose title (byTitle) or own address holds it. An empty text does
    // nothing.
    void MarkTabsMatching(const CString& text);
    void CloseTabsContaining(const CString& text, BOOL byTitle);
    // Asks for the text (the target's title or address) and closes the tabs alike.
    void CloseTabsMatching(CChildFrame* target, BOOL byTitle);
    void CloseUnlockedTabs();
    // One tab of a bulk close: never a locked tab nor one already closing.
    void CloseTabOfBulk(CChildFrame* frame);
    void CloseTabsBeside(BOOL right);
    void StopTab(int index);
    BOOL IsAnyTabLoading();
    CChildFrame* ActivateTabShowingUrl(const CString& address);
    // Activates tab index through its frame's own activation (a protected tab asks first).
    void ActivateTab(int index);
    int TabItemCount();
    int CurrentTabIndex();
    // The window list: from position 9 of menu, one item per tab (at most 250).
    void BuildWindowList(HMENU menu);
    afx_msg void OnLockTab();               // 32815
    afx_msg void OnLockTabMain();           // 33008
    afx_msg void OnMarkTab();               // 33135
    afx_msg void OnMarkTabMain();           // 33136
    afx_msg void OnMarkAlike();             // 33134
    afx_msg void OnProtectTab();            // 32955
    afx_msg void OnProtectTabMain();        // 33220
    afx_msg void OnFixTabTitle();           // 32930
    afx_msg void OnCloseOtherTabs();        // 33238
    afx_msg void OnCloseOtherTabsMain();    // 32874
    afx_msg void OnCloseLeftTabs();         // 33217
    afx_msg void OnCloseRightTabs();        // 33218
    afx_msg void OnCloseUnmarkedTabs();     // 33219
    afx_msg void OnCloseAlikeUrl();         // 33215
    afx_msg void OnCloseAlikeTitle();       // 33216
    afx_msg void OnOpenTabAgain();          // 33210
    afx_msg void OnPreviousTab();           // 32934
    afx_msg void OnNextTab();               // 32935
    afx_msg void OnTabNumber(UINT id);      // 32939-32948
    afx_msg void OnWindowListItem(UINT id); // 3072-3583
    afx_msg void OnUpdateWindowList(CCmdUI* ui);  // update of 33120
    afx_msg void OnRefreshAllTabs();        // 32876
    afx_msg void OnStopAllTabs();           // 32879
    afx_msg void OnStopOpening();           // 32962
    afx_msg void OnUpdateStopOpening(CCmdUI* ui);
    afx_msg void OnToggleLinkInNewWindow(); // 32965
    afx_msg void OnUpdateLinkInNewWindow(CCmdUI* ui);
    afx_msg void OnToggleNewToNext();       // 32878
    afx_msg void OnUpdateNewToNext(CCmdUI* ui);
    COwnerDrawMenu m_menuTab;        // the tab context menu (menu 146)
    CString m_strLastPassword;       // the password of the last protect or unprotect dialog
    int m_bRememberPassword = 0;     // and its "remember" choice
    // ---- end of tabs ----

    // ---- address input (address/) ----
    // Enter in the address box and the Go button (IDOK), an item picked from the drop-down
    // (CBN_SELENDOK of the box 59393), an entry chosen in the completion list (command 9).
    afx_msg void OnAddressEnter();
    afx_msg void OnAddressSelEndOk();
    afx_msg void OnAddressItemActivate();
    // What Enter does with the modifier keys given (OnAddressEnter reads the keyboard).
    void EnterAddress(bool ctrl, bool shift, bool alt);
    // F9: open or close the drop-down; Alt+D: focus the box; the alias switch.
    afx_msg void OnAddressDropDown();
    afx_msg void OnAddressFocus();
    afx_msg void OnToggleUseAlias();
    afx_msg void OnUpdateToggleUseAlias(CCmdUI* cmdUI);
    // Puts a URL into the address box with its site icon.
    void SetAddressText(const CString& url);
    // Opens an entered or picked address: in a new tab when newTab is set or no tab is active,
    // else in the active tab.
    void OpenAddressInTab(const CString& url, BOOL newTab);
    // Opens url in the tab's view.
    void NavigateAddressTab(CChildFrame* tab, const CString& url);
    // Hands an address to the download monitor or the shell; TRUE when it was handled.
    // userInput: the address is the user's own, not one a page asked for (tools/DownloadPart.h).
    BOOL OpenLinkTarget(const CString& url, BOOL userInput = TRUE);
    // The typed addresses (LoadTypedUrls is called by the deferred start): back to the
    // registry's TypedUrls and section urlsettings; a new address into the drop-down and the
    // table; a page's new title.
    void SaveTypedUrls();
    void RecordTypedAddress(const CString& address);
    void UpdateTypedUrlTitle(const CString& url, const CString& title);
    // Writes the alias table (m_urlAliases) to section Alias.
    void SaveAliases();
    // The search engines of SearchEngine.ini, read on first use.
    class CSearchEngineList& SearchEngines();
    // The address and search boxes: m_pAddressInput when it is set, else the address bar's
    // two boxes (null while they do not exist).
    class IAddressBox* AddressInput();

    class IAddressBox* m_pAddressInput = nullptr;  // set to drive other boxes than the bar's
    CMapStringToString m_typedUrlTitles;           // typed address -> page title ("_" unknown)
    int m_nSearchOpenMode = 0;                     // 0 none, 1 search, 2 find in page, 4 highlight
    // Owns the search-engine list and the link to the bar's boxes (address/AddressInput.h).
    struct AddressInputParts
    {
        class CSearchEngineList* pEngines = nullptr;
        class CAddressBoxLink* pBoxLink = nullptr;
        AddressInputParts() = default;
        AddressInputParts(const AddressInputParts&) = delete;
        AddressInputParts& operator=(const AddressInputParts&) = delete;
        ~AddressInputParts();
    };
    AddressInputParts m_addressInputParts;
    // ---- end of address input ----

    // ---- skins (common/Skin.cpp) ----
    // The skin pictures: image lists of magenta-masked bitmaps from the current skin.
    CImageList m_imgTabStrip;   // the tab strip's state icons ("TaskBar.bmp"); site icons follow
    CImageList m_imgTabIcons;   // the frame's copy of the tab state icons ("TaskBar.bmp")
    CImageList m_imgFavIcons;   // favorites menus and bars ("FavBar.bmp")
    CImageList m_imgMenu;       // owner-drawn menu items ("MainTool16.bmp", then "MainMenu.bmp")
    // The Windows theme folder; empty means "<Windows>\Resources\Themes\".
    CString m_strSystemThemeFolder;
    // Reads SkinName; a name without a folder under the skin folder becomes "default".
    void ReadSkinName();
    // The bitmap fileName of the current skin, else of the "default" skin; null when neither
    // has it. The caller deletes it.
    HBITMAP LoadSkinBitmap(const char* fileName);
    // (Re)creates a masked size x size image list for count images and adds the skin bitmap
    // fileName (then secondFile) with magenta as the transparent colour. A missing bitmap
    // leaves the list empty. FALSE when the list cannot be created.
    BOOL CreateSkinImageList(CImageList& list, int size, int count, const char* fileName,
                             const char* secondFile = nullptr);
    // The tab icon lists; the first goes to the tab strip when one is given.
    void LoadTabImages(HWND tabStrip);
    // The favorites icon list and the menu image list.
    void LoadMenuImages();
    // Renews every skin picture of the window (after the options dialog, which may have
    // changed SkinName): tab strip, menus, favorites bars, address bar and status bar.
    void ReloadSkinImages();
    // Empties the Skins popup and fills it with the theme entries of both theme folders.
    void FillSkinsMenu(HMENU menu);
    // Buttons 65000 to 65003 of the address bar: the File, View, Tools and Skins popups.
    afx_msg void OnMenuButton(UINT id);
    // Commands 32256 to 32511: applies that theme entry and writes the theme keys.
    afx_msg void OnSkinCommand(UINT id);
    // Loads the configured theme (location, file, INI and size).
    void FindAndLoadSkin();
    // Redraws the main window and the tabs after a theme change.
    void RefreshAfterThemeChange();
    // Gives the rebar the applied theme's face and text colours (the system's without one).
    void ApplyThemeColors();
    // Writes skinRCFileName, skinRCIniName, skinRCFontSize and skinLocalSkins.
    void WriteThemeSettings();
    // ---- end of skins ----

    // ---- messages, timers and close (frame/Messages.cpp, Timers.cpp, StatusText.cpp, Close.cpp) ----
    // Their rows are in the frame's message map; the command route asks its own rows first
    // (FrameMessageTable).

    // WM_FRAME_INTERNAL: code (IM_*) and its argument; always answers 0.
    afx_msg LRESULT OnInternalMessage(WPARAM code, LPARAM argument);
    // PostStatusText (declared with the page view callbacks) is defined here: it posts a heap
    // copy of the text and may be called from any thread.
    // IM_STATUS_TEXT: the text shown, the status bar's countdown started or the bar shown.
    void ShowStatusText(const char* text);
    // The frame timer (1530) and the status bar's hide countdown (32145, 32146).
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM);
    // Checks a command's menu item or toolbar button (toolbars of a skin are checked directly).
    void SetCmdUICheck(CCmdUI* ui, int check);
    afx_msg void OnSettingChange(UINT flags, LPCSTR section);
    // The staged close; it ends the process unless the exit confirmation is declined.
    afx_msg void OnClose();
    afx_msg void OnEndSession(BOOL ending);
    // IM_NEW_PROCESS: the active tab's page in a new instance of the program.
    void OpenActiveTabInNewProcess();

    // The small commands of the frame.
    afx_msg void OnWorkOffline();                    // 32780
    afx_msg void OnUpdateWorkOffline(CCmdUI* ui);
    afx_msg void OnMail();                           // 32821
    afx_msg void OnAddressBook();                    // 32822
    afx_msg void OnHelpPage();                       // 32853
    afx_msg void OnSynchronize();                    // 33012
    afx_msg void OnProductHome();                    // 32875
    afx_msg void OnNewInstance();                    // 32891
    afx_msg void OnToggleScrollText();               // 32936
    afx_msg void OnUpdateToggleScrollText(CCmdUI* ui);
    afx_msg void OnShowHideWindow();                 // 32963
    afx_msg void OnIgnoredCommand(UINT id);          // commands the frame takes and ignores
    afx_msg void OnUpdateStatusPane1(CCmdUI* ui);    // 59144: keeps the state others give it

    // Private messages of the tabs and favorites, routed by the table above.
    afx_msg LRESULT OnFavoritesChanged(WPARAM source, LPARAM);
    afx_msg LRESULT OnRecalcTabBand(WPARAM compute, LPARAM);
    afx_msg LRESULT OnRefreshTabTips(WPARAM, LPARAM);
    afx_msg LRESULT OnActivateChild(WPARAM, LPARAM childFrame);
    afx_msg LRESULT OnActivateSelectedTab(WPARAM, LPARAM);  // runs ActivateSelectedTab
    afx_msg LRESULT OnOpenFavoriteFile(WPARAM path, LPARAM postPending);
    // IM_CLOSE_TAB carries one of these; its handler (RemoveClosedTab) frees it.
    struct CloseTabRequest
    {
        CChildFrame* pFrame;
        int nIndex;  // tab index, or -1
    };
    void CloseExternalTools();
    void OpenMailClient(const CString& name);
    void RemoveTrayIcon();
    void DeleteTabDropTarget();
    class CTabDropTarget* m_pTabDropTarget = nullptr;  // on the tab strip (tabs/TabDropTarget.cpp)
    // A picture of the visible part of the active tab's page, owned by the caller; null
    // when there is none.
    CBitmap* CaptureActivePage();
    void HideStatusBarTip();
    // The tool windows; null while they do not exist.
    CWnd* GetCollectorWindow();
    CWnd* GetLinkListWindow();
    CWnd* GetMonitorWindow();
    CWnd* GetSideBar();

    int m_nActiveState = 0;     // the state of the last WM_ACTIVATE (0 = inactive)
    int m_nTimerTick = 0;       // the frame timer's tick counter, 0 to 40
    int m_bOffline = 0;         // the system's offline switch as last read or set
    int m_bConfirmingExit = 0;  // the exit confirmation is open
    static int s_bSessionEnding;  // WM_ENDSESSION arrived: the close asks nothing
    // ---- end of messages, timers and close ----

    // ---- page view callbacks (view/) ----
    // What the tab views ask of the frame (least versions in view/FrameCallbacks.cpp until
    // the status bar, tab strip, filter and tool features define them).
    // Shows a text in pane 0 of the status bar.
    void PostStatusText(const char* text);
    // The text of tab item index: cut to TabSize bytes, never inside a double-byte character.
    void SetTabText(const CString& text, int index);
    // Shows state icon state on tab item index of view; returns the image now shown.
    int SetTabStateIcon(int state, int index, class CPlenqExplorerView* view);
    // The index of the frame's tab item; -2 when it has none.
    int FindTabIndex(CChildFrame* frame);
    // Closes a tab (index -1: the frame's own item); FALSE when the tab refused.
    BOOL RequestCloseTab(CChildFrame* frame, int index);
    // The last other tab whose view carries the window name, or null.
    CChildFrame* FindFrameByName(CChildFrame* excluded, const CString& name);
    // The popup filter's confirmation (kind 0 popup, 1 popup tab) and its log (the filters'
    // part answers).
    BOOL ConfirmPopupBlock(const CString& url, int kind) { return m_filters.ConfirmPopupBlock(url, kind); }
    void LogBlockedItem(const CString& url, int kind) { m_filters.LogBlockedItem(url, kind); }
    // Runs the external tools marked to run after each page, for the frame's tab (the script
    // plug-ins only, as a page load does; scriptsOnly FALSE runs every marked entry).
    void RunToolsAfterPageLoad(CChildFrame* frame);
    void RunToolsAfterPageLoad(CChildFrame* frame, BOOL scriptsOnly);
    // Writes the system browser's start page.
    void SetIeStartPage(const CString& startPage);

    int m_nShownProgress = -1;       // the progress of the shown tab, for the status bar
    int m_bLastStatusEmpty = 0;      // the last status text posted was empty
    int m_bFocusAfterLoad = 1;       // a finished load gives the focus to the page (or the address box)
    // ---- end of page view callbacks ----

    // ---- navigation policy (view/NavigationPolicy.cpp) ----
    // The zone of an address: 0 local file, 1 local network or this computer, 2 internet,
    // 3 "about:blank" and "res://" pages.
    int GetUrlZone(const CString& url);
    // The index of the first tab other than excluded whose own address is url in file-URL
    // form; -1 when there is none or KillDupWin is off.
    int FindTabByUrl(const CString& url, CChildFrame* excluded);
    // The address of the latest navigation started in any tab (any thread may read it).
    void SetLatestNavigationUrl(const CString& url);
    CString GetLatestNavigationUrl();
    // Downloads (answered by tools/DownloadPart.cpp): a link to a file of a watched type, and
    // its hand-off to the chosen download manager.
    BOOL IsMonitoredFileType(const CString& url);
    void HandOffDownload(const CString& url, CChildFrame* frame);

    int m_nBlockedPopups = 0;        // popups and pages blocked by the popup filter
    int m_bNextTabIsPopup = 0;       // the next window a page opens becomes a popup tab
    int m_bSecurePage = 0;           // the active tab's page came over a secure protocol
private:
    CString m_strLatestNavigationUrl;  // under m_tabLock
public:
    // ---- end of navigation policy ----

    // ---- dispatch to the features (frame/Dispatch.cpp) ----
    // Messages and commands go to the features' handlers first, then to the message map.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    // ---- end of dispatch ----

    // ---- address toolbar (frame/AddressBar.cpp) ----
    // ---- end of address toolbar ----

    // ---- options dialog (tools/Options.cpp) ----
    // 32807: the options dialog with its seventeen pages, from the page shown last.
    afx_msg void OnOptions();
    // 32819: the options dialog at the popup filter (or the content filter when it was last).
    afx_msg void OnAdFilterSettings();
    // 33194: the options dialog at the delete-records page.
    afx_msg void OnClearRecordsSettings();
    // ---- end of options dialog ----

    // ---- bar commands (frame/BarCommands.cpp) ----
    // The bars' drop-downs (TBN_DROPDOWN) and right clicks (WM_CONTEXTMENU); TRUE when handled.
    BOOL HandleBarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Shows the band of the id with its bar when either is hidden, else hides both, and checks
    // the id's main-menu item while shown. FALSE when the rebar has no such band.
    BOOL ToggleBand(UINT id);
    BOOL IsBandShown(UINT id);
    // Restores or minimises the active tab window; refused while a tab is protected.
    void RestoreOrMinimizeActiveTab(BOOL minimize);
    // Pane 0's icon follows the active page's secure flag.
    void UpdateSecureIcon();
    // The bars whose drop-downs open the menus of the table (address, favorites, links and
    // the status bar's command toolbar).
    BOOL IsDropDownSender(HWND window);
    // A button's drop-down: 0 once handled, -1 for a button without a menu here.
    LRESULT OnBarDropDown(NMTOOLBARA* notice);
    void ShowDropDownMenu(const struct DropDownEntry& entry, UINT button, POINT at, UINT flags);
    // The active tab's back (32787) or forward list at the point; the chosen entry's steps are
    // gone.
    void ShowTravelSteps(UINT button, POINT at, UINT flags);
    // A right click on the rebar or a bar in it (screen point); FALSE when the window is none
    // of them (the tab strip keeps its own menus).
    BOOL OnBarRightClick(HWND window, POINT screen);
    // A right click over an address-bar button; FALSE when the point is over none of those
    // with a menu of their own.
    BOOL OnAddressButtonRightClick(POINT screen);
    // Opens the page in the chosen editor (the page tools).
    void EditPageExternally(const CString& command, const CString& address);
    // Shows the bar menus; a test replaces it to see the menus and choose in them.
    typedef UINT(WINAPI* TrackMenuProc)(HMENU menu, UINT flags, int x, int y, HWND owner);
    static TrackMenuProc s_pfnTrackBarMenu;
    int m_bSecureIconShown = 0;  // the secure flag pane 0's icon shows
    UINT m_nWebProxyButton = 0;  // the button whose web-proxy drop-down was shown last
    // ---- end of bar commands ----

    // ---- what the start asks of external tools ----
    // Saves the external-tool list at once (first run).
    void SaveExternalToolsNow();
    // Starts the next external tool marked to start with the browser; FALSE at the end.
    BOOL StartNextAutoRunTool();
    // ---- end of the start's calls ----

    afx_msg LRESULT OnDeferredInit(WPARAM, LPARAM);
    // The application's save, sorted-save and image folders from their stored values.
    void SetSaveFolders(const CString& programFolder);
    // ---- settings store: the deferred start and the stages it calls ----
    // The tab strip's drop target, created and registered on the strip.
    void RegisterTabDropTarget();
    // The typed addresses into the address box.
    void LoadTypedUrls();
    // m_strLanPrefix from the computer's first IPv4 address.
    void GetLanPrefix();
    // The system browser's start page ("about:blank" written there when it is empty).
    void GetIeStartPage(CString& startPage);
    // The notification-area icon.
    void AddTrayIcon();
    // Shows or hides the monitor window (command 33106).
    afx_msg void ToggleMonitorWindow();
    // Creates the collector window when missing; shows it when show is set.
    void ToggleCollectorWindow(BOOL show);
    // The side bar: the caption of its current panel while it is shown (else empty), and
    // its width (FALSE when there is no side bar).
    CString GetSideBarPanelCaption();
    BOOL GetSideBarWidth(int& width);
    // ---- end of settings store ----
    // ---- side bar (favorites/SideBar.cpp) ----
    CSizingControlBarCF m_wndSideBar;          // 127, docked at the left
    CSideBarPanel* m_pSideBarPanel = nullptr;  // the panel showing, null when none
    // Creates the side bar with the caption, docked at the left and hidden.
    BOOL CreateSideBar(const char* title);
    // Clears and deletes the current panel.
    void DestroySideBarPanel();
    // Commands 32842, 33258, 32964 and 32969: show, hide or switch the panel.
    afx_msg void OnSideBarPanel(UINT id);
    // Checked while the side bar shows that panel; 32793 is checked like 33258.
    afx_msg void OnUpdateSideBarPanel(CCmdUI* ui);
    // ---- end of side bar ----


    // ---- input routing (frame/InputRouting.cpp) ----
    // Tab, Escape and Delete in the address and search boxes; TRUE when consumed.
    BOOL HandleBoxKeys(MSG* msg);
    // The tab strip's caption buttons, new-tab button and empty part, the wheel over the strip
    // and the boxes, and the full-screen taskbar reveal; TRUE when consumed.
    BOOL HandleTabStripMouse(MSG* msg);
    // The wheel scrolls the active tab's page by 50 pixels a notch.
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, POINT pt);
    // The older wheel message "MSWHEEL_ROLLMSG" goes on to the active tab's control window.
    afx_msg LRESULT OnWheelRollMessage(WPARAM wParam, LPARAM lParam);
    // The keyboard's browser and editing keys.
    afx_msg void OnAppCommand(HWND wnd, UINT command, UINT device, UINT keys);
    // Tool-tip texts of every control from the language file.
    afx_msg BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnActivate(UINT state, HWND other, BOOL minimized);
    // Posts the focus to the active tab's view; FALSE without an active tab with a view.
    BOOL FocusActiveView();
    // The registered "MSWHEEL_ROLLMSG", registered when the program starts.
    static const UINT s_nWheelRollMessage;
    // Removes the entry of the search-box keyword list at index (FALSE when the list has no
    // such entry; address/SearchCommands.cpp).
    BOOL RemoveSearchKeyword(int index);
    // The frame's HTML tooltip: its RelayEvent and OnMenuSelect (frame/SuperTips.cpp).
    void RelayFrameToolTip(MSG* msg);
    void FrameToolTipMenuSelect(UINT item, UINT flags, HMENU menu);
    // ---- end of input routing ----
    // The view of the active tab; null without one (the page commands are in
    // view/PageCommands.h).
    class CPlenqExplorerView* GetActivePageView();
    // ---- end of tab view commands ----
    // ---- search engines, search box and quick keys (address/Search*.cpp) ----
    // 61212 by the search-open mode; the keys held are given.
    void RunSearchCommand(bool ctrl, bool shift);
    // Engine id (30208 + i, 30720 + i on the page's text, 0 the built-in search).
    void OnSearchEngine(UINT id);
    void RunSearchEngine(UINT id, bool ctrl, bool shift);
    // Opens the pages of a search of text with a template, each in a new tab.
    void SearchWithTemplate(const CString& text, const CString& templ);
    // The engine submenu (its first three items stay) and the drop menu of dragged text.
    void BuildSearchEngineMenu(CMenu* menu);
    void BuildSearchEngineDropMenu(CMenu* menu);
    // 32913-32923: F2 ... F12.
    void OnQuickKey(UINT id);
    // 33011: the engine dialog, then the bar, the band and the file.
    void OnSetSearchEngines();
    // 32906 and 33030: the quick-key dialog, its edit preset with preset.
    void OnSetQuickKeys(const CString& preset);
    // The search box (null when there is none), its text, and whether it has the focus.
    HWND GetSearchBoxWindow();
    CString GetSearchBoxText();
    void SetSearchBoxText(const CString& text);
    BOOL SearchBoxHasFocus();
    void FocusSearchBox();
    // Writes SearchEngine.ini from the list given (a CSearchEngineList, read under its lock).
    static UINT SearchEngineFileWriterThread(LPVOID job);
    CStringList m_searchKeywords;  // the search box's keywords (section SearchKey)
    // A word found or highlighted in a page joins the head of the keyword list and the search
    // box, unless the list holds it.
    void RememberSearchKeyword(const CString& word);
    void InsertSearchBoxItem(HWND search, int index, const CString& keyword);
    // ---- end of search ----

    // ---- adding and organizing favorites (favorites/FavoritesAdd.cpp, MobileFavorites.cpp) ----
    // Add to Favorites for the active tab (32801) and for the tab whose menu was opened (32865).
    void OnAddToFavorites();
    void OnAddTabToFavorites();
    // The tab's page into the favorites: through the shell's helper object with
    // UseDefaultFavPath on, else through shdocvw's add dialog at the favorites folder.
    void AddPageToFavorites(CChildFrame* frame);
    // The shell's own add-favorite dialog (IShellUIHelper::AddFavorite).
    void AddFavoriteViaShell(BSTR address, VARIANT title) override;
    // 33191: the dragged link, titled by its text (or address).
    void OnAddDraggedLinkToFavorites();
    // 32802: shdocvw's organise dialog on the favorites folder.
    void OnOrganizeFavorites();
    // 32804 and 32806: the shell's import and export of favorites.
    void OnImportFavorites();
    void OnExportFavorites();
    // 33248: after a Yes, the system's stored menu order of the favorites is deleted.
    void OnResetFavoritesOrder();
    // 33257: the upload of the mobile favorites (only its running mark exists).
    void OnUploadMobileFavorites();
    // The question before a command runs: string 61372, the command's menu text cut before
    // "(", " ?"; TRUE for Yes.
    BOOL ConfirmCommand(UINT id) override;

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
    // ---- end of adding and organizing favorites ----

    // ---- the parts: features owned by the frame, reaching it through the seam ----
    // Mouse gestures, page dragging and the drag actions on pages (gesture/).
    CPageGestures m_gestures;
    // Proxy lists and switching (tools/Proxies.cpp; the frame's side in frame/ProxyHost.cpp).
    CFrameProxyHost m_proxyHost{*this};
    CProxies m_proxies{m_proxyHost};
    // The online update and the default-browser registration (app/Update.cpp).
    CUpdate m_update{*this};
    // Question 760 of the registration (the Other options page runs it too).
    void RegisterFileTypes() { m_update.RegisterFileTypes(); }
    // The external tools and plug-ins (tools/ExternalTools.cpp; the frame's side in
    // frame/ExternalToolsHost.cpp).
    CFrameExternalToolsHost m_externalToolsHost{*this};
    CExternalTools m_externalTools{m_externalToolsHost};
    // The boss key, the notification-area icon, minimise and close to the tray, the monitor
    // window (frame/ShowHide.cpp; the frame's side in frame/BossKey.cpp).
    CFrameShowHideHost m_showHideHost{*this};
    CShowHide m_showHide{m_showHideHost};
    // The commands on the pages of the tabs (view/PageCommands.h; the frame's side in
    // frame/PageCommandsHost.cpp).
    CFramePageCommandsHost m_pageCommandsHost{*this};
    CPageCommands m_pageCommands{*this, m_pageCommandsHost};
    CPageCommands& PageCommands() { return m_pageCommands; }
    // The session files, undo-close and the page manager, and the tab groups (session/; the
    // frame's side in frame/SessionHost.cpp).
    CFrameSessionHost m_sessionHost{*this};
    CSessions m_sessions{*this, m_sessionHost};
    CGroups m_groups{*this, m_sessionHost};
    CSessions& Sessions() { return m_sessions; }
    CGroups& Groups() { return m_groups; }
    // The popup, URL and content filters (filter/FiltersPart.h; the frame's side in
    // frame/FiltersHost.cpp).
    CFrameFiltersHost m_filtersHost{*this};
    CFilters m_filters{*this, m_filtersHost};
    CFilters& Filters() { return m_filters; }
    // A ready line into the collector's output with a collector kind.
    void AddFilterLogLine(const CString& text, int kind) { m_filters.AddFilterLogLine(text, kind); }
    // ---- end of the parts ----

    // ---- the seam (frame/FrameSeam.cpp) ----
    // The frame is the IFrameSeam of its parts and the IViewHost of its tab views. Most of
    // their calls are the frame's own methods declared with their features above
    // (GetActiveChildFrame, GetActivePageView, OpenUrlInNewTab, ActivateTabShowingUrl,
    // PostStatusText, AddFilterLogLine, GetMainMenu, AppendOwnerDrawItem(Ex), SetCmdUICheck,
    // OpenDroppedFavorite, LoadSkinBitmap and the page view callbacks); these are the rest.
    CWnd* GetFrameWnd() override;
    CFrameOptions& FrameOptions() override;
    CStatusBarWithProgress* GetStatusBar() override;
    void FillFeatureMenu(FeatureMenu which, CMenu* menu) override;
    BOOL RouteCommand(UINT id) override;
    void SearchText(const CString& text, int openMode) override;
    BOOL PostToUiThread(std::function<void()> task) override;
    CPageGestures& Gestures() override;
    CProxyList& ProxyList() override;
    // IM_RUN_TASK: runs a task that PostToUiThread handed out, and frees it.
    void RunPostedTask(LPARAM task);
    // ---- end of the seam ----

    // ---- form filler, collector and link list (tools/ToolsFrame.cpp) ----
    // The collector lines posted from other threads; TRUE when handled.
    BOOL HandleToolsMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A new CollectorTrans reaches the collector window.
    void SetCollectorTransparency(int alpha);
    // A new MonitorTrans reaches the monitor window.
    void SetMonitorTransparency(int alpha);
    // The three tools, made on first use and deleted with the frame.
    class CToolParts& ToolParts();
    class CToolParts* m_pToolParts = nullptr;
    // ---- end of form filler, collector and link list ----

    // ---- status information pane, privacy cleaning, language chooser (tools/CleanParts.h) ----
    // The three parts with their hosts, made on first use and deleted with the frame.
    class CCleanParts& CleanParts();
    void DeleteCleanParts();
    class CCleanParts* m_pCleanParts = nullptr;
    // ---- end of status information pane, privacy cleaning, language chooser ----

    // ---- downloads, save and send, automatic saving (tools/PageTools.h) ----
    // The parts, made on first use; SetPageToolsHost gives them another host (a test's).
    class CPageTools& PageTools();
    void SetPageToolsHost(class IPageToolsHost* host);
    class CPageTools* m_pPageTools = nullptr;
    // ---- end of downloads, save and send ----
};

extern CMainFrame* g_pMainFrame;
// Wires the controls' callbacks to the main frame (frame/ControlWiring.cpp; run when a frame
// is made).
void WireControlCallbacks();
// The target of the menu item selected last (kept after the menu closes).
extern CString g_strLastMenuTarget;
