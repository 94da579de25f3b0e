// The main window: an MDI frame whose children are the tabs. It owns the features as parts,
// each a class of its own folder, and wires them to each other; its own methods are all
// defined in frame/ (the frame's answers to the parts' hosts in frame/hosts/), and each block
// below names the file of its bodies or the part it holds.
#pragma once
#include "platform/Afx.h"
#include <urlmon.h>
#include "common/Options.h"
#include "common/Paths.h"
#include "common/FrameMessages.h"
#include "view/OpenTabRequest.h"
#include "platform/Bars.h"
#include "controls/ChevBar.h"
#include "controls/MenuBar.h"
#include "controls/HalvexCustomToolbar.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/StatusBarWithProgress.h"
#include "controls/SuperToolTip.h"
#include "tabs/BrowserTabCtrl.h"
#include "address/AddressBar.h"
#include "controls/SizingControlBar.h"
#include "common/FrameSeam.h"
#include "gesture/PageGestures.h"
#include "frame/hosts/FrameDragTools.h"
#include "frame/hosts/FrameProxyHost.h"
#include "update/Update.h"
#include "frame/hosts/FrameExternalToolsHost.h"
#include "frame/hosts/FrameShowHideHost.h"
#include "frame/hosts/FramePageCommandsHost.h"
#include "view/PageCommands.h"
#include "frame/hosts/FrameFavoritesHost.h"
#include "favorites/Favorites.h"
#include "frame/hosts/FrameTabsHost.h"
#include "frame/hosts/FrameDownloadHandOff.h"
#include "tabs/Tabs.h"
#include "frame/hosts/FrameAddressInputHost.h"
#include "address/AddressInputPart.h"
#include "tabs/UndoCloseRing.h"
#include "frame/hosts/FrameSessionHost.h"
#include "session/Sessions.h"
#include "session/GroupsPart.h"
#include "frame/hosts/FrameFiltersHost.h"
#include "filter/FiltersPart.h"
#include "frame/hosts/FrameAppHost.h"
#include "frame/hosts/FrameNavigationPolicyHost.h"
#include "frame/hosts/FrameSkinsHost.h"
#include "skin/Skins.h"
#include "frame/hosts/FrameOptionsCommandsHost.h"
#include "options/OptionsCommands.h"

class CChildFrame;

class CMainFrame : public CXTPMDIFrameWnd, public IViewHost
{
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // The frame's option values; the parts get them through the seam (FrameOptions()).
    CFrameOptions m_options;
    // The window's rectangle out of full screen: made from the stored edges at the start,
    // taken from the window when it closes.
    RECT m_rectWindow = {100, 100, 1060, 760};
    // The side-bar panel command that the last save's ExpBar asks for, until it is posted.
    int m_nStartPanelCommand = 0;
    // Posts that command now when the window exists, else keeps it for the deferred start.
    void OpenPanelAtStart(int command);
    // The system browser's start page, kept for LockHomepage.
    CString m_strLockedHomePage;
    // This start made the program's folder anew (the version stamp was missing): the
    // external tools are not scanned again when there are none.
    int m_bFirstRun = 0;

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
    void AppendOwnerDrawSeparator(CMenu* menu) override;

    // The bar of a band (or of the menu and status bars) by its command id; null for none.
    CWnd* GetBandBar(UINT id);
    // The saved band layout (section BandBar) applied to the rebar, and saved back.
    void RestoreBandLayout();
    void SaveBandLayout();
    // Applies the toolbars-locked flag to every band: no gripper while locked.
    void ApplyToolbarLock();

    // Stages of the creation (the favorites' are in favorites/Favorites.h, the tab menu's in
    // tabs/Tabs.h).
    void CreateSuperToolTip();
    void SetupSuperTips();
    // Every owner-drawn menu item of the window is measured and drawn by a temporary
    // COwnerDrawMenu (frame/ControlWiring.cpp).
    void MeasureOwnerDrawMenuItem(LPMEASUREITEMSTRUCT mis);
    void DrawOwnerDrawMenuItem(LPDRAWITEMSTRUCT dis);

    CString& m_strAppPath = ProgramPaths().programFolder;  // program folder with a trailing backslash

    // A second lock (the tab lock is the tabs' own: m_tabs.TabLock()).
    CCriticalSection m_csSecond;

    // Bars, all children of the frame (the band bars inside the rebar).
    CChevBar m_wndReBar;                   // 59396
    CMenuBar m_wndMenuBar;                 // 59392, hidden
    CHalvexCustomToolbar m_wndLinksBar;     // band 32866, bar id 1
    CHalvexCustomToolbar m_wndFavoritesBar; // band 32953, bar id 2
    CToolBar m_wndExternalBar;             // band 32959
    CAddressBar m_wndAddressBar;           // band 32958
    // Hands an address bar this window's seam, address input, program folder and skins.
    void WireAddressBar(CAddressBar& bar);
    CStatusBarWithProgress m_wndStatusBar; // 59393
    CBrowserTabCtrl m_wndTab;              // 59394, band 32792
    CSuperToolTip m_wndToolTip;            // the rich tips of the address bar and the tab strip
    CAddressComboBox* m_pAddressBox = nullptr;
    CComboBoxEx* m_pSearchBox = nullptr;

    // Menus and icons. The skin pictures (m_imgMenu, m_imgFavIcons, m_imgTabStrip,
    // m_imgTabIcons) are the skins part's (skin/Skins.h).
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
    // ---- end of creation ----

    // ---- start-up hand-over and boss key (frame/HandOff.cpp, frame/BossKey.cpp) ----
    afx_msg LRESULT OnUrlHandOff(WPARAM, LPARAM);
    // Shows or hides the frame (the boss key, command 32963, the tray icon, the monitor
    // window, full screen, the hand-over); TRUE when the frame came back.
    afx_msg BOOL OnHotKey(UINT id, UINT modifiers, UINT key);
    // ---- end of hand-over ----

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

    // Private messages of the tabs and favorites, routed by the table above; their rows call
    // the parts (tabs/Tabs.h, favorites/Favorites.h).
    afx_msg LRESULT OnRecalcTabBand(WPARAM w, LPARAM l) { return m_tabs.OnRecalcTabBand(w, l); }
    afx_msg LRESULT OnRefreshTabTips(WPARAM w, LPARAM l) { return m_tabs.OnRefreshTabTips(w, l); }
    afx_msg LRESULT OnActivateChild(WPARAM w, LPARAM l) { return m_tabs.OnActivateChild(w, l); }
    afx_msg LRESULT OnActivateSelectedTab(WPARAM w, LPARAM l) { return m_tabs.OnActivateSelectedTab(w, l); }
    void HideStatusBarTip();

    int m_nActiveState = 0;     // the state of the last WM_ACTIVATE (0 = inactive)
    int m_nTimerTick = 0;       // the frame timer's tick counter, 0 to 40
    int m_bOffline = 0;         // the system's offline switch as last read or set
    int m_bConfirmingExit = 0;  // the exit confirmation is open
    static int s_bSessionEnding;  // WM_ENDSESSION arrived: the close asks nothing
    // ---- end of messages, timers and close ----

    // ---- page view callbacks (view/) ----
    // What the tab views ask of the frame through their host (frame/hosts/ViewHost.cpp).
    // Shows a text in pane 0 of the status bar.
    void PostStatusText(const char* text);
    // The popup filter's confirmation (kind 0 popup, 1 popup tab) and its log (the filters'
    // part answers).
    BOOL ConfirmPopupBlock(const CString& url, int kind) { return m_filters.ConfirmPopupBlock(url, kind); }
    void LogBlockedItem(const CString& url, int kind) { m_filters.LogBlockedItem(url, kind); }
    // Runs the external tools marked to run after each page, for the frame's tab (the script
    // plug-ins only, as a page load does; the external tools' part answers).
    void RunToolsAfterPageLoad(CChildFrame* frame) override;
    // Writes the system browser's start page (options/HomePage.h).
    void SetIeStartPage(const CString& startPage) override;

    int m_bLastStatusEmpty = 0;      // the last status text posted was empty
    int m_bFocusAfterLoad = 1;       // a finished load gives the focus to the page (or the address box)
    // ---- end of page view callbacks ----

    // ---- dispatch to the features (frame/Dispatch.cpp) ----
    // Messages and commands go to the features' handlers first, then to the message map.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    // ---- end of dispatch ----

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
    // Shows the bar menus; a test replaces it to see the menus and choose in them.
    typedef UINT(WINAPI* TrackMenuProc)(HMENU menu, UINT flags, int x, int y, HWND owner);
    static TrackMenuProc s_pfnTrackBarMenu;
    int m_bSecureIconShown = 0;  // the secure flag pane 0's icon shows
    UINT m_nWebProxyButton = 0;  // the button whose web-proxy drop-down was shown last
    // ---- end of bar commands ----

    afx_msg LRESULT OnDeferredInit(WPARAM, LPARAM);
    // The application's save, sorted-save and image folders from their stored values.
    void SetSaveFolders(const CString& programFolder);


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
    // The frame's HTML tooltip: its RelayEvent and OnMenuSelect (frame/SuperTips.cpp).
    void RelayFrameToolTip(MSG* msg);
    void FrameToolTipMenuSelect(UINT item, UINT flags, HMENU menu);
    // ---- end of input routing ----
    // The view of the active tab; null without one (the page commands are in
    // view/PageCommands.h).
    class CPlenqExplorerView* GetActivePageView();
    // ---- end of tab view commands ----

    // ---- the parts: features owned by the frame, reaching it through the seam ----
    // The skin pictures, the theme folders, the Skins menu and the theme's colours
    // (skin/Skins.h; the frame's side in frame/hosts/FrameSkinsHost.cpp). First of the parts: the others'
    // menus and bars use its pictures until they are gone.
    CFrameSkinsHost m_skinsHost{*this};
    CSkins m_skins{*this, m_skinsHost};
    CSkins& Skins() { return m_skins; }
    // Mouse gestures, page dragging and the drag actions on pages (gesture/), which hand drops
    // and FTP addresses to the page tools (frame/hosts/ToolsFrame.cpp).
    CFrameDragTools m_dragTools{*this};
    CPageGestures m_gestures;
    // Proxy lists and switching (proxy/Proxies.cpp; the frame's side in frame/hosts/FrameProxyHost.cpp).
    CFrameProxyHost m_proxyHost{*this};
    CProxies m_proxies{m_proxyHost};
    // The online update and the default-browser registration (update/Update.cpp).
    CUpdate m_update{*this};
    // Question 760 of the registration (the Other options page runs it too).
    void RegisterFileTypes() { m_update.RegisterFileTypes(); }
    // The external tools and plug-ins (exttools/ExternalTools.cpp; the frame's side in
    // frame/hosts/FrameExternalToolsHost.cpp).
    CFrameExternalToolsHost m_externalToolsHost{*this};
    CExternalTools m_externalTools{m_externalToolsHost};
    CExternalTools& ExternalTools() { return m_externalTools; }
    // The boss key, the notification-area icon, minimise and close to the tray, the monitor
    // window (frame/ShowHide.cpp; the frame's side in frame/BossKey.cpp).
    CFrameShowHideHost m_showHideHost{*this};
    CShowHide m_showHide{m_showHideHost};
    CShowHide& ShowHide() { return m_showHide; }
    // The downloads' hand-off of an address about to open, as the tabs, the favorites, the
    // address input and the groups get it (frame/hosts/FrameDownloadHandOff.h).
    CFrameDownloadHandOff m_linkHandOff{*this};
    // The tabs (tabs/Tabs.h; the frame's side in frame/hosts/FrameTabsHost.cpp).
    CFrameTabsHost m_tabsHost{*this};
    CTabs m_tabs{*this, m_tabsHost, *this, m_linkHandOff};
    CTabs& Tabs() { return m_tabs; }
    // The commands on the pages of the tabs (view/PageCommands.h; the frame's side in
    // frame/hosts/FramePageCommandsHost.cpp).
    CFramePageCommandsHost m_pageCommandsHost{*this};
    CPageCommands m_pageCommands{*this, m_pageCommandsHost, m_tabs};
    CPageCommands& PageCommands() { return m_pageCommands; }
    // The favorites menus and bars, adding and organizing favorites, the mobile favorites and
    // the side bar (favorites/Favorites.h; the frame's side in frame/hosts/FrameFavoritesHost.cpp).
    CFrameFavoritesHost m_favoritesHost{*this};
    CFavorites m_favorites{*this, m_favoritesHost, m_linkHandOff, m_gestures};
    CFavorites& Favorites() { return m_favorites; }
    // The address input, the search box, the search engines and the quick keys
    // (address/AddressInputPart.h; the frame's side in frame/hosts/FrameAddressInputHost.cpp).
    CFrameAddressInputHost m_addressInputHost{*this};
    CAddressInputPart m_addressInput{*this, m_addressInputHost, m_linkHandOff};
    CAddressInputPart& AddressInputPart() { return m_addressInput; }
    // The session files, undo-close and the page manager, and the tab groups (session/; the
    // frame's side in frame/hosts/FrameSessionHost.cpp).
    CFrameSessionHost m_sessionHost{*this};
    CSessions m_sessions{*this, m_sessionHost, m_tabs};
    CGroups m_groups{*this, m_sessionHost, m_tabs, m_linkHandOff, m_gestures};
    CSessions& Sessions() { return m_sessions; }
    CGroups& Groups() { return m_groups; }
    // The popup, URL and content filters (filter/FiltersPart.h; the frame's side in
    // frame/hosts/FrameFiltersHost.cpp).
    CFrameFiltersHost m_filtersHost{*this};
    CFilters m_filters{*this, m_filtersHost, m_tabs, m_gestures};
    CFilters& Filters() { return m_filters; }
    // A ready line into the collector's output with a collector kind; off the user-interface
    // thread it is posted to the frame (frame/hosts/ToolsFrame.cpp).
    void AddFilterLogLine(const CString& text, int kind) override;
    // What the application object's settings passes and plug-in scan ask of the frame
    // (common/AppFrame.h; frame/hosts/FrameAppHost.cpp).
    CFrameAppHost m_appHost{*this};
    // The navigation policy's answers and the state the tab views share (view/NavigationPolicy.h;
    // the frame's side in frame/hosts/FrameNavigationPolicyHost.cpp).
    CFrameNavigationPolicyHost m_navigationHost{*this};
    CNavigationPolicy m_navigation{*this, m_navigationHost, m_tabs, m_filters};
    CNavigationPolicy& Navigation() override { return m_navigation; }
    // The commands that open the options dialog (options/OptionsCommands.h; the frame's side in
    // frame/hosts/FrameOptionsCommandsHost.cpp).
    CFrameOptionsCommandsHost m_optionsCommandsHost{*this};
    COptionsCommands m_optionsCommands{*this, m_optionsCommandsHost};
    COptionsCommands& OptionsCommands() { return m_optionsCommands; }
    // ---- end of the parts ----

    // ---- the seam (frame/FrameSeam.cpp) ----
    // The frame is the IFrameSeam of its parts and the IViewHost of its tab views. Most of
    // their calls are the frame's own methods declared with their features above
    // (GetActivePageView, PostStatusText, AddFilterLogLine, GetMainMenu,
    // AppendOwnerDrawItem(Ex), SetCmdUICheck and the page view callbacks); the tab calls go
    // to the tabs; these are the rest.
    CChildFrame* GetActiveChildFrame() override { return m_tabs.GetActiveChildFrame(); }
    CChildFrame* OpenUrlInNewTab(const OpenTabRequest& request) override { return m_tabs.OpenUrlInNewTab(request); }
    CChildFrame* ActivateTabShowingUrl(const CString& address) override
    {
        return m_tabs.ActivateTabShowingUrl(address);
    }
    void SetTabText(const CString& text, int index) override { m_tabs.SetTabText(text, index); }
    int SetTabStateIcon(int state, int index, CPlenqExplorerView* view)
    {
        return m_tabs.SetTabStateIcon(state, index, view);
    }
    int FindTabIndex(CChildFrame* frame) { return m_tabs.FindTabIndex(frame); }
    BOOL RequestCloseTab(CChildFrame* frame, int index) override { return m_tabs.RequestCloseTab(frame, index); }
    CChildFrame* FindFrameByName(CChildFrame* excluded, const CString& name) override
    {
        return m_tabs.FindFrameByName(excluded, name);
    }
    CWnd* GetFrameWnd() override;
    CFrameOptions& FrameOptions() override;
    CString ProgramFolder() override;
    void CutMenuText(CString& text) override;
    void SplitMenuColumns(HMENU menu) override;
    CStatusBarWithProgress* GetStatusBar() override;
    void FillFeatureMenu(FeatureMenu which, CMenu* menu) override;
    BOOL RouteCommand(UINT id) override;
    void SearchText(const CString& text, int openMode) override;
    void SetAddressText(const CString& url) override;
    BOOL PostToUiThread(std::function<void()> task) override;
    // The right button's part; the views' right button is its.
    CPageGestures& Gestures();
    IRightButton& RightButton() override;
    BOOL AddProxyFromPage(const CString& alias, const CString& address, int speed, int kind) override;
    BOOL IsBlockedUrl(const char* address) override;
    CProxyList& ProxyList() override;
    CString& LockedHomePage() override { return m_strLockedHomePage; }
    // The favorites' (favorites/Favorites.h).
    BOOL OpenDroppedFavorite(IDataObject* data, UINT format) override;
    void AddFavoriteViaShell(BSTR address, VARIANT title) override;
    // The question before a command runs: string 61372, the command's menu text cut before
    // "(", " ?"; TRUE for Yes (frame/ConfirmCommand.cpp).
    BOOL ConfirmCommand(UINT id) override;
    // The skins' (skin/Skins.h).
    HBITMAP LoadSkinBitmap(const char* fileName) override { return m_skins.LoadSkinBitmap(fileName); }
    // IM_RUN_TASK: runs a task that PostToUiThread handed out, and frees it.
    void RunPostedTask(LPARAM task);
    // ---- end of the seam ----

    // ---- the tab views' host (frame/hosts/ViewHost.cpp) ----
    // What the views ask of the frame beyond the calls above (see IViewHost).
    void ShowNewTab(CChildFrame* frame) override;
    void ActivateTabWindow(CChildFrame* frame) override;
    BOOL IsActiveChildWindow(CChildFrame* frame) override;
    void SetCaptionOfTab(const CString& title, int index) override;
    BOOL GetTabAreaRect(RECT& rect) override;
    void ShowPageStatusText(const CString& text) override;
    BOOL FocusesPageAfterLoad() override;
    BOOL InputBoxHasFocus() override;
    SIZE GetScrollBarSize() override;
    BOOL FocusAddressInput() override;
    BOOL GetAddressBoxText(CString& text) override;
    void NoteTypedUrlTitle(const CString& address, const CString& title) override;
    BOOL IsMonitoredDownload(const CString& url) override;
    void GetIeStartPage(CString& startPage) override;
    void MarkTabsChanged() override;
    void HandOffDownload(const CString& url, CChildFrame* frame) override;
    // The page tools' calls of the views (frame/hosts/FramePageToolsHost.cpp).
    void AutoSavePage(CPlenqExplorerView* view) override;
    BOOL OpenFtpUrl(const CString& url) override;
    // ---- end of the tab views' host ----

    // ---- form filler, collector and link list (frame/hosts/ToolsFrame.cpp) ----
    // The three tools, made on first use and deleted with the frame.
    class CToolParts& ToolParts();
    class CToolParts* m_pToolParts = nullptr;
    // ---- end of form filler, collector and link list ----

    // ---- status information pane, privacy cleaning, language chooser (frame/hosts/CleanParts.h) ----
    // The three parts with their hosts, made on first use and deleted with the frame.
    class CCleanParts& CleanParts();
    void DeleteCleanParts();
    class CCleanParts* m_pCleanParts = nullptr;
    // ---- end of status information pane, privacy cleaning, language chooser ----

    // ---- downloads, save and send, automatic saving (pagetools/PageTools.h) ----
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

