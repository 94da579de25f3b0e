// The view of one tab: the browser control's host with the state the program keeps about the
// tab's page (address, title, progress, security, tab icon, download control) and what it
// does on the page's events.
#pragma once
#include "view/FixedHtmlView.h"

// What CPlenqExplorerView::Navigate takes.
struct NavigateArgs
{
    CString strUrl;
    DWORD dwFlags = 0;
    CString strTarget;
    const void* pPostData = nullptr;
    CString strHeaders;
    DWORD dwPostDataLength = 0;  // 0: the string length of pPostData
    BOOL bProxyOnly = FALSE;     // navigate only when the address goes through the web proxy
};

// Download-control flags.
const DWORD kFullDownloadFlags = 112;  // images, videos and background sounds
const DWORD kNoActiveXDownload = 0x400;
const DISPID kDispidAmbientDlControl = -5512;

// Tab state icons.
enum TabStateIcon
{
    kTabIconBlank = 0,
    kTabIconLocked = 4,
    kTabIconLoadedInBackground = 5,
    kTabIconProtected = 6,
    kTabIconComplete = 9,
};

class CPlenqExplorerView : public CFixedHtmlView
{
    DECLARE_MESSAGE_MAP()
public:
    // frame: the tab's frame that the view is made for, whose host and set of tabs the view
    // keeps (null for a view outside a tab).
    explicit CPlenqExplorerView(CChildFrame* frame = nullptr);
    ~CPlenqExplorerView() override;

    // The state a view takes when its frame goes back to the pool.
    void ResetState();
    void SetDownloadFlags(DWORD flags);
    void UseUserDlFlags() { m_dwDlFlags = m_dwUserDlFlags; }
    void UseFullDlFlags() { m_dwDlFlags = kFullDownloadFlags; }
    // Keeps the current flags as the user's and has the control read them again.
    void ApplyDownloadFlags();
    // Lets the page's body scroll.
    void SetBodyScroll();

    // Loads an address into this tab.
    void Navigate(const NavigateArgs& args);
    void Navigate(const CString& url) { NavigateArgs a; a.strUrl = url; Navigate(a); }
    // Reloads the tab's page completely.
    void Reload();
    // Shows the tab's page: 1 the home page, 2 (and 3) the address, otherwise a blank page.
    virtual void OpenInView(int mode, const CString& url);
    // The address of the link at a page point (empty when there is none).
    CString GetLinkAt(int x, int y);

    // The download-control ambient property.
    BOOL OnAmbientProperty(COleControlSite* site, DISPID dispid, VARIANT* var) override;

    // Page events.
    void OnTitleChange(const CString& title) override;
    void OnProgressChange(long progress, long progressMax) override;
    void OnStatusTextChange(const CString& text) override;
    void OnCommandStateChange(long command, BOOL enable) override;
    void OnDocumentComplete(const CString& url) override;
    void OnBeforeNavigate2(const CString& url, DWORD flags, const CString& targetFrameName, BOOL hasPostData,
                           const CString& headers, BOOL* cancel) override;
    void OnNewWindow2(IDispatch** dispatchOut, BOOL* cancel) override;
    void OnNavigateComplete2(const CString& url) override;

    CString GetOwnUrl() const override { return m_strUrl; }
    void SetOwnUrl(const CString& url) override { m_strUrl = url; }
    void ClearApprovedUrl() override { m_strApprovedUrl.Empty(); }
    void ClearGestureCapture() override { m_bGestureCapture = 0; }
    BOOL RunMouseCommand(int command) override;

    // The index of the view's tab item (negative when it has none).
    int GetTabIndex() const;
    // The download-control flags a new view starts with: the host's default flags.
    DWORD DefaultDownloadFlags() const;
    // Empties the gesture recording shared by all views.
    static void ResetGestureState();
    // Copies the recorded letters (from the read to the write position) into the letters
    // buffer; returns their number.
    static int CopyGestureLetters();

    afx_msg LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonUp(UINT flags, POINT pt);
    // While the right button is tracked: page dragging scrolls, gestures record letters; the
    // release runs the gesture's command or gives the page its plain right click
    // (view/ViewGestures.cpp).
    afx_msg void OnMouseMove(UINT flags, POINT pt);
    afx_msg void OnRButtonUp(UINT flags, POINT pt);
    // The letter ('U', 'D', 'L', 'R') of a move from m_gestureStart to a page point; 0 for a
    // move of 8 pixels or less and for a diagonal.
    char GetGestureDirection(POINT page) const;
    // Records a letter of the gesture being drawn (a repeat of the last one is dropped) and
    // shows the gesture in the status bar when ShowGesture is on.
    void AddGestureLetter(char letter);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();

    // ---- State ----
    int m_bToolsRun = 0;
    int m_bNoSelfRefresh = 0;
    int m_bSortSave = 0;
    int m_bPopupTab = 0;
    int m_bGestureCapture = 0;
    int m_bSecure = 0;
    int m_bReusedBlank = 0;
    int m_bScrollAfterLoad = 1;
    int m_bAutoScroll = 0;
    int m_bAutoRefresh = 0;
    int m_bNavigateHere = 1;
    int m_bItemPending = 1;
    int m_bNewWindowView = 0;
    int m_bWebProxy = 0;
    int m_bListFiltered = 0;
    int m_bActive = 0;
    int m_nLinkOpenFlags = 0;
    int m_nDupChecks = 0;
    int m_nTabImage = -1;
    int m_nSavedTabImage = -1;
    int m_nScrollSpeed = 1;
    int m_nScrollStep = 0;
    int m_nTextSize = 2;
    int m_nScrollInterval = 0;
    int m_nScrollTimer = 0;
    int m_nRefreshTimer = 0;
    int m_nRefreshSeconds = 60;
    int m_bHasOwnDlFlags = 0;
    DWORD m_dwDlFlags = 0;
    DWORD m_dwUserDlFlags = 0;
    CString m_strApprovedUrl;
    CString m_strFindState;
    CString m_strFindText;
    CString m_strUrl;
    CString m_strBlockedUrl;
    CString m_strWebProxy;
    POINT m_clickPoint = {0, 0};
    POINT m_gestureStart = {0, 0};
    POINT m_gesturePoint = {0, 0};  // the current gesture point (last point of page dragging)
    // Find in page: the index of the match shown last (-1 none) and of the last match (one
    // less than the number of matches), both set by the first find of a word; the next find
    // goes backwards; the last highlight coloured the matches.
    int m_nFindIndex = -1;
    int m_nFindLast = 0;
    int m_bFindBackward = 0;
    int m_bHighlighted = 0;

    // The gesture recording shared by all views: a ring of 9 letters and the recorded text.
    static char s_gestureRing[9];
    static int s_nGestureWrite;
    static int s_nGestureRead;
    static char s_gestureLetters[9];

protected:
    // The tab's frame starts and stops the automatic scroll as the tab gains and loses focus.
    friend class CChildFrame;
    // The progress state of a navigation that goes ahead, and the loading icon of the tab shown.
    void ShowLoadingState(const CString& url);
    // Opens a link of this page in a new tab instead; FALSE when no tab could be opened.
    BOOL MoveLinkToNewTab(const CString& url);
    // A new tab opened by this page takes the page's link-open flags (which are used up).
    void TakeLinkOpenFlags(CChildFrame* frame, CPlenqExplorerView* view);
    // A mouse press in the page, at a point of the view's client area.
    void OnPagePress(UINT message, POINT viewPoint);
    // The tab icon of a complete page: locked, protected, otherwise complete (a blank or
    // complete image stays).
    void ShowCompleteTabIcon();
    void StartScrollTimer();
    // While the tab or every window scrolls automatically, the scroll follows the progress:
    // paused early in a load, started when the page is complete (or when it need not wait).
    void UpdateScrollTimer();
    // After a finished load of the tab shown: the address box of a blank tab, or the page
    // when the focus is inside the view already, gets the keyboard focus.
    void FocusAfterLoad();

public:
    // ---- The view's own commands (view/ViewCommands.cpp) ----
    // The window inside the control that shows the page ("Internet Explorer_Server"), or null.
    HWND GetPageWindow() const;
    // The link at the cursor is opened as a click on it would, with link-open flags mode;
    // FALSE when the cursor is on no address.
    BOOL OpenLinkUnderCursor(int mode);
    // Restarts the scroll timer: killed, then started again while a scroll switch is on and
    // interval is not 0 (not while the page loads when the scroll waits for the load). With
    // the mouse steering the speed the interval is taken as given.
    void RestartScrollTimer(int interval);
    void StopScrollTimer();
    // One step of the automatic scroll.
    void ScrollStep();
    // Scrolls the page by 0.87 of the control's width, to the left when left is set.
    void ScrollPageHorizontally(BOOL left);
    void ScrollBy(int dx, int dy);
    // A command of the document's standard group without options or arguments.
    void ExecDocumentCommand(DWORD id);
    // The automatic save of the tab's page.
    void AutoSavePage();
    // A new automatic-refresh interval: kept, and a running refresh timer is replaced.
    void SetRefreshSeconds(int seconds);
    // The process-wide automatic scroll of every tab is on.
    BOOL AutoScrollAllOn() const;

    afx_msg void OnGoBack();
    afx_msg void OnGoForward();
    afx_msg void OnUpdateGoBack(CCmdUI* ui);
    afx_msg void OnUpdateGoForward(CCmdUI* ui);
    afx_msg void OnEditCommand(UINT id);
    afx_msg void OnFind();
    afx_msg void OnDownloadSwitch(UINT id);
    afx_msg void OnUpdateDownloadSwitch(CCmdUI* ui);
    afx_msg void OnWebProxy();
    afx_msg void OnUpdateWebProxy(CCmdUI* ui);
    afx_msg void OnUpdateTextSize(CCmdUI* ui);
    afx_msg void OnSave();
    afx_msg void OnSaveHtml();
    afx_msg void OnPageSetup();
    afx_msg void OnProperties();
    afx_msg void OnAutoSortSave();
    afx_msg void OnImportExport();
    afx_msg void OnScrollAfterLoad();
    afx_msg void OnUpdateScrollAfterLoad(CCmdUI* ui);
    afx_msg void OnUpdateScrollSpeed(CCmdUI* ui);
    afx_msg void OnAutoScroll();
    afx_msg void OnUpdateAutoScroll(CCmdUI* ui);
    afx_msg void OnUpdateScrollPage(CCmdUI* ui);
    afx_msg void OnAutoRefresh();
    afx_msg void OnUpdateAutoRefresh(CCmdUI* ui);
    afx_msg void OnRefreshFrequency();
    afx_msg void OnZoom(UINT id);
};

// The command group of the web browser control's own commands (command 1: the find dialog).
extern const GUID CGID_IWebBrowser;
// The first id of the automatic-refresh timer (a random number below 66 is added).
const UINT kRefreshTimerId = 3132;
// Asks for the automatic-refresh interval in seconds; FALSE when the user cancelled.
BOOL AskRefreshSeconds(int& seconds);

const UINT kScrollTimerId = 2132;
