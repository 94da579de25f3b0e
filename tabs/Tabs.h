// The tabs: opening pages in tabs, the pool of spare child frames, the undo-close ring, the
// strip's items, closing, the strip's size, tips and site icons, and the commands on tabs.
// Owned by the main frame; it reaches the window only through the frame seam and its own
// host (tabs/TabsHost.h).
#pragma once
#include "tabs/UndoCloseRing.h"
#include "platform/Afx.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/IconIndexCache.h"
#include "view/OpenTabRequest.h"
#include "tabs/TabsHost.h"
#include "tabs/TabList.h"
#include "view/ChildFrame.h"
#include "view/TabMenuTarget.h"

class IFrameSeam;
class IViewHost;
class ILinkHandOff;
class CChildFrame;
class CPlenqExplorerView;
struct CFrameOptions;

class CTabs : public CCmdTarget, public ITabSet, public ITabList
{
public:
    CTabs(IFrameSeam& frame, ITabsHost& host, IViewHost& views, ILinkHandOff& links)
        : m_frame(frame), m_host(host), m_views(views), m_links(links)
    {
    }
    CTabs(const CTabs&) = delete;
    CTabs& operator=(const CTabs&) = delete;

    IFrameSeam& Frame() { return m_frame; }
    ITabsHost& Host() { return m_host; }
    // What the tabs' frames and views ask of the window; each frame is handed it.
    IViewHost& ViewHost() override { return m_views; }

    // What a tab's frame asks of its tabs (ITabSet) beyond the calls declared below.
    HWND MdiClient() override { return m_host.MdiClient(); }
    void MDIActivate(CWnd* child) override { m_host.MDIActivate(child); }
    void SelectTabItem(int index) override;
    BOOL IsStripActivating() override { return m_bStripActivating; }
    int GetShownProgress() override { return m_nShownProgress; }
    void SetShownProgress(int progress) override { m_nShownProgress = progress; }
    void SetSecurePage(BOOL secure) override { m_host.SetSecurePage(secure); }
    void FocusAddressBox() override { m_host.FocusAddressBox(); }
    BOOL IsAutoScrollAll() override { return m_host.IsAutoScrollAll(); }
    void FrameToPool(CChildFrame* frame, const CString& url) override;
    void FrameDestroyed(CChildFrame* frame) override;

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
    afx_msg void OnNewFromClipboard();      // 32873: the clipboard text, opened as a dragged text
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

    // The recently closed pages (tabs/UndoCloseRing.h).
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
    CChildFrame* GetTabFrame(int index) override;
    // The active child frame when it is a tab (never a spare waiting in the pool), or null.
    CChildFrame* GetActiveChildFrame();
    // TRUE when frame's item is the only one whose tab is not closing already.
    BOOL IsOnlyOpenTab(CChildFrame* frame) override;
    // WM_ACTIVATE_SELECTED_TAB, also run for IM_TAB_CHANGED: the selected item's tab becomes
    // the active child (a protected tab is handed to WM_ACTIVATE_CHILD).
    void ActivateSelectedTab();

    // Closing (tabs/TabClose.cpp).
    // IM_CLOSE_TAB carries one of these; its handler (RemoveClosedTab) frees it.
    struct CloseTabRequest
    {
        CChildFrame* pFrame;
        int nIndex;  // tab index, or -1
    };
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
    // The private messages of the tabs, answered through rows of the frame's message table.
    LRESULT OnRecalcTabBand(WPARAM compute, LPARAM);
    LRESULT OnRefreshTabTips(WPARAM, LPARAM);
    LRESULT OnActivateChild(WPARAM, LPARAM childFrame);
    LRESULT OnActivateSelectedTab(WPARAM, LPARAM);  // runs ActivateSelectedTab

    ChildFramePool m_childFramePool;
    UndoCloseRing m_undoCloseRing;
    int m_nTabCount = 0;          // the strip's item count after the last insertion
    int m_nCurSel = -1;           // the index last selected in the strip (or right-clicked)
    int m_nProtectedCount = 0;    // tabs protected by a password
    int m_bStripActivating = 0;   // set while the strip is activating its selection
    int m_bStripWidened = 0;      // the first insertion widened the strip once
    int m_bTipRefreshPosted = 0;  // a WM_REFRESH_TAB_TIPS is on its way
    int m_nShownProgress = -1;    // the progress of the shown tab, for the status bar (-1 none)

    // The tab strip (tabs/TabStrip.cpp): tab size, band, tooltips and icons.
    // The tab width for the strip's width and item count (painting resumes); the height of
    // the mode (26 in full screen, else 38) with heightOnly.
    int UpdateTabSize(BOOL heightOnly);
    // The same for one item more, at least MinTabWidth wide; painting stops until the next
    // WM_RECALC_TAB_BAND.
    int PrepareTabSizeForInsert(BOOL heightOnly);
    // Posts WM_REFRESH_TAB_TIPS unless one is on its way already: one refresh serves every
    // change made before it runs.
    void PostTipRefresh();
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
    // The address box's site icons (its own list and table); tabs is this part.
    static int SiteIconForAddressBox(const CString& url, void* tabs);
    CIconIndexCache m_tabIconCache;  // site icons of the strip's image list
    // Tab commands used by the strip's click actions (the tab commands fill them in).
    void ToggleTabLock(CChildFrame* frame);

    // FALSE, after message 61352, when tab index is protected and is not the active child
    // frame: no command may act on it. TRUE for any other index (with or without a tab).
    BOOL CanCommandTab(int index);
    // Which menu chose the tab commands' target (view/TabMenuTarget.h): set when the tab menu
    // opens, cleared when the menu bar opens a popup or a command has taken it.
    CTabMenuTarget& MenuTarget() override { return m_menuTarget; }
    // The address part's URL aliases (alias -> URL), handed in while the frame is built; text
    // dropped on the strip may be an alias.
    void SetUrlAliases(const CMapStringToString& aliases) { m_pUrlAliases = &aliases; }
    const CMapStringToString& UrlAliases();
    // The target tab of a tab command (the tab of the last context menu while the menu
    // target is set, else the active tab) and its index; GetCommandTarget also refuses a
    // protected one in the background (null then).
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
    int TabItemCount() override;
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
    // The page view callbacks that are the tabs' (the frame's IViewHost hands them on).
    // The text of tab item index: cut to TabSize bytes, never inside a double-byte character.
    void SetTabText(const CString& text, int index);
    // Shows state icon state on tab item index of view; returns the image now shown.
    int SetTabStateIcon(int state, int index, CPlenqExplorerView* view) override;
    // The index of the frame's tab item; -2 when it has none.
    int FindTabIndex(CChildFrame* frame) override;
    // Closes a tab (index -1: the frame's own item); FALSE when the tab refused.
    BOOL RequestCloseTab(CChildFrame* frame, int index) override;
    // The tab item the tab menu was last opened on; the tab lock.
    int MenuTabIndex() override { return m_nCurSel; }
    CCriticalSection& TabLock() override { return m_tabLock; }
    // The last other tab whose view carries the window name, or null.
    CChildFrame* FindFrameByName(CChildFrame* excluded, const CString& name);

    // Stages of the frame's creation and close: the tab menu, and the strip's drop target
    // (created and registered on the strip).
    void ReloadTabMenu();
    void RegisterTabDropTarget();
    void DeleteTabDropTarget();
    class CTabDropTarget* m_pTabDropTarget = nullptr;  // on the tab strip (tabs/TabDropTarget.cpp)

    // The recently closed pages (the session files and the undo-close commands read them).
    UndoCloseRing& UndoClosed() { return m_undoCloseRing; }

    COwnerDrawMenu m_menuTab;        // the tab context menu (menu 146)
    CString m_strLastPassword;       // the password of the last protect or unprotect dialog
    int m_bRememberPassword = 0;     // and its "remember" choice
    CTabMenuTarget m_menuTarget;     // what the tab commands act on

private:
    CFrameOptions& Options();
    CBrowserTabCtrl& Strip() { return m_host.Strip(); }
    CWnd* FrameWnd();
    // Posts or sends a message to the frame window (nothing without one).
    BOOL PostToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    IFrameSeam& m_frame;
    ITabsHost& m_host;
    IViewHost& m_views;
    const CMapStringToString* m_pUrlAliases = nullptr;
    ILinkHandOff& m_links;
    // The tab lock: insertion, removal and index searches of tab items hold it (the URL filters
    // and the navigation policy too).
    CCriticalSection m_tabLock;
};

// The tab features' rows of the command route: the tab menu's commands and the commands that
// open and close tabs (CTabs is their ThisClass).
const AFX_MSGMAP* TabMenuCommandTable();
const AFX_MSGMAP* TabCommandTable();
