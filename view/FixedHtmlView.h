// The view that hosts one web browser control (id 100999) as its child window.
//
// CFixedHtmlView creates the control, keeps its IWebBrowser2, turns the control's events into
// virtual operations (texts and addresses in the system code page) and wraps the control's
// methods for the rest of the program. Every call into the control checks its pointers and
// HRESULTs: a failing control gives an empty result and the caller goes on.
// The tab view (CPlenqExplorerView) derives from it and overrides the virtual operations.
#pragma once
#include "platform/Afx.h"
#include <exdisp.h>

struct ITravelLogStg;
class CChildFrame;
class IViewHost;
class ITabSet;

// The control id of the browser control inside its view.
const UINT kBrowserControlId = 100999;
// The window style of the browser control.
const DWORD kBrowserControlStyle = 0x50C00000;

class CFixedHtmlView : public CView, public IWebBrowserEventsHandler
{
    DECLARE_MESSAGE_MAP()
public:
    // frame: the tab's frame that the view is made for, whose host and set of tabs the view
    // keeps (null for a view outside a tab).
    explicit CFixedHtmlView(CChildFrame* frame = nullptr);
    ~CFixedHtmlView() override;

    // Creates the view window and the browser control in it; FALSE (and no window) when the
    // control cannot be created or has no IWebBrowser2. The object is not deleted on failure:
    // it stays the caller's to delete. Once created, destroying the window deletes it.
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, void* param = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnInitialUpdate() override;

    // ---- The control's operations (empty results on any failure) ----
    // Navigates the control; postDataLength 0 takes the string length of postData.
    void Navigate2(const char* url, DWORD flags = 0, const char* targetFrameName = nullptr,
                   const char* headers = nullptr, const void* postData = nullptr, DWORD postDataLength = 0);
    // The view's own address while the last address was an accepted spoofing pattern, else
    // the control's location.
    void GetLocationURL(CString& out) const;
    CString GetLocationURL() const { CString s; GetLocationURL(s); return s; }
    void GetLocationName(CString& out) const;
    // The document and the application dispatch, with a reference for the caller, or null.
    IDispatch* GetHtmlDocument() const;
    IDispatch* GetApplication() const;
    void GoBackSteps(int count);
    void GoForwardSteps(int count);
    void GoHome();
    void Stop();
    void Refresh2(int level);
    void ExecWB(OLECMDID command, OLECMDEXECOPT options, VARIANT* in, VARIANT* out);
    // 0 or -1 (busy).
    int GetBusy() const;
    long GetWidth() const;
    long GetHeight() const;
    void SetWidth(long width);
    void SetHeight(long height);
    // 1 while a text input has the focus in the page, 2 for a text area, otherwise 0.
    int GetFocusedEditKind() const;
    // Keeps the history list used when the control offers no travel log; 1 when it grew.
    int UpdateFallbackHistory(const CString& url);

    IWebBrowser2* GetBrowser() const { return m_pBrowser; }
    // The tab frame that holds the view, or null when the view lives elsewhere.
    CChildFrame* GetChildFrame() const;
    // The window that hosts the view's tab, as the tab's frame handed it; null without one.
    IViewHost* ViewHost() const { return m_pHost; }
    // The set of tabs of the tab's frame, as the frame handed it; null without one.
    ITabSet* TabSet() const { return m_pTabs; }

    // ---- Virtual operations of the page's events ----
    virtual void OnNavigateComplete2(const CString& url) {}
    // The base clears the cancel flag.
    virtual void OnBeforeNavigate2(const CString& url, DWORD flags, const CString& targetFrameName,
                                   BOOL hasPostData, const CString& headers, BOOL* cancel);
    virtual void OnStatusTextChange(const CString& text) {}
    virtual void OnProgressChange(long progress, long progressMax) {}
    virtual void OnCommandStateChange(long command, BOOL enable) {}
    virtual void OnTitleChange(const CString& title) {}
    // The base lets the control open its window (cancel FALSE, no dispatch).
    virtual void OnNewWindow2(IDispatch** dispatchOut, BOOL* cancel);
    virtual void OnDocumentComplete(const CString& url) {}
    // Event receivers: they keep the view's bookkeeping and call the operations above.
    virtual void NavigateComplete2(IDispatch* dispatch, const wchar_t* url);
    virtual void BeforeNavigate2(IDispatch* dispatch, const wchar_t* url, long flags, const wchar_t* targetFrameName,
                                 const VARIANT* postData, const wchar_t* headers, BOOL* cancel);
    virtual void DocumentComplete(IDispatch* dispatch, const wchar_t* url);

    // ---- What the tab view supplies to the base ----
    // The tab's own address (the tab view's m_strUrl).
    virtual CString GetOwnUrl() const { return CString(); }
    virtual void SetOwnUrl(const CString& url) {}
    // Forgets the address last approved by the navigation policy.
    virtual void ClearApprovedUrl() {}
    // Ends a gesture capture of the mouse.
    virtual void ClearGestureCapture() {}
    // Runs a mouse command for this view; TRUE when it was handled.
    virtual BOOL RunMouseCommand(int command) { return FALSE; }

    // True when the dispatch is the control itself (the top-level document), not a frame.
    bool IsTopLevel(IDispatch* dispatch) const;

    // ---- State (see the data model of the view host) ----
    int m_bUnsafeUrl = 0;
    int m_bTravelLogChecked = 0;
    int m_bClosing = 0;
    int m_nClickState = 0;
    int m_bUserInput = 0;
    int m_bCanForward = 0;
    int m_bCanBack = 0;
    int m_nHistoryCount = 0;
    int m_nHistoryPos = 0;
    int m_nProgress = 0;
    int m_nPendingTravelStep = 0;
    CString m_strWindowName;
    CString m_strTitle;
    CString m_strLastUrl;
    CStringArray m_historyTitles;
    CStringArray m_historyUrls;
    CString m_strEventUrl;
    CWnd m_wndBrowser;
    ITravelLogStg* m_pTravelLog = nullptr;
    LONGLONG m_inputTime = 0;
    LONGLONG m_rightDownTime = 0;
    // The first frame that completed a navigation since the last completed top-level
    // document; held with a reference so that a freed frame can never match a new one.
    IDispatch* m_pTopDispatch = nullptr;
    IWebBrowser2* m_pBrowser = nullptr;

    // The Enter bookkeeping shared by all views.
    static UINT s_nLastEnterMessage;
    static BOOL s_bEnterWithCtrl;

    // Event interface of the control (Occ.h); each forwards to the receivers above.
    BOOL OnBrowserStatusTextChange(UINT id, const wchar_t* text) override;
    BOOL OnBrowserCommandStateChange(UINT id, long command, BOOL enable) override;
    BOOL OnBrowserProgressChange(UINT id, long progress, long progressMax) override;
    BOOL OnBrowserTitleChange(UINT id, const wchar_t* title) override;
    BOOL OnBrowserBeforeNavigate2(UINT id, IDispatch* disp, const wchar_t* url, long flags,
                                  const wchar_t* targetFrameName, const VARIANT* postData, const wchar_t* headers,
                                  BOOL* cancel) override;
    BOOL OnBrowserNewWindow2(UINT id, IDispatch** dispOut, BOOL* cancel) override;
    BOOL OnBrowserNavigateComplete2(UINT id, IDispatch* disp, const wchar_t* url) override;
    BOOL OnBrowserDocumentComplete(UINT id, IDispatch* disp, const wchar_t* url) override;

    afx_msg void OnDestroy();
    afx_msg LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);

protected:
    // Both from the frame the view is made for, or both null.
    IViewHost* m_pHost = nullptr;
    ITabSet* m_pTabs = nullptr;
    // Sets (or clears with null) the pending top-level dispatch.
    void SetTopDispatch(IDispatch* dispatch);
    // The performance counter now.
    static LONGLONG Now();
    void ReleaseTravelLog();

private:
    bool m_bKeepObject = false;  // a failed Create destroys the window but keeps the object
    bool m_bDestroying = false;  // the view's window is going (its control with it)
};
