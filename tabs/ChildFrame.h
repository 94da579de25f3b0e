// The MDI child frame of one tab. It holds the tab's view for its whole life; when the tab
// closes it waits hidden in the main frame's pool of spares until a new tab takes it.
#pragma once
#include "platform/Afx.h"

class CTabs;
class CPlenqExplorerView;
class IViewHost;

// Frame icon of the tabs.
const UINT kChildFrameIconId = 249;  // IDI_CHILD_FRAME
// Posted to a child frame: give its view the focus.
const UINT WM_FOCUS_VIEW = 0x1400;
// The frame's timer that blanks its page (a pooled frame, a kept last tab).
const UINT_PTR kBlankPageTimer = 1;
const UINT kBlankPageDelay = 200;

// Open flags of a tab (m_nOpenFlags).
const int kOpenForeground = 2;
const int kOpenBackground = 4;
const int kOpenPlacement = 8;

class CChildFrame : public CMDIChildWnd
{
    DECLARE_MESSAGE_MAP()
public:
    // A frame of the tabs part, which it reaches the window through; the tabs' view host
    // becomes the frame's and its view's.
    explicit CChildFrame(CTabs& tabs);
    IViewHost& ViewHost() const { return m_host; }
    ~CChildFrame() override;

    // Creates the frame, hidden, as an MDI child of main with its view. A non-empty address
    // becomes the view's own address. On failure the object stays the caller's to delete;
    // once created, destroying the window deletes it.
    BOOL Create(CMDIFrameWnd* main, const CString& address = CString());

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override;
    // Commands go to the view only; what it does not take goes on to the main frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override;

    // Asks the frame (by a posted message) to focus its view, unless the view shows
    // "about:blank" as its own address.
    void PostFocusView();
    // FALSE when the tab refuses to close: a locked tab whose close the user declined, or the
    // last tab while KeepOnePage is on (its page is blanked instead).
    BOOL CanCloseTab();
    // Makes the frame a spare: the page goes into the undo-close ring (unless blank), every
    // tab flag is cleared, the view is reset and marked closing, and the page is blanked soon.
    void ResetForPool();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnNcPaint(WPARAM, LPARAM);
    afx_msg LRESULT OnNcActivate(WPARAM active, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnFocusView(WPARAM, LPARAM);
    afx_msg LRESULT OnParentNotify(WPARAM, LPARAM);

    // ---- State ----
    int m_bClosing = 0;           // the frame is being closed or waits in the pool
    int m_bActivatedByStrip = 0;  // the next activation comes from a click on the strip
    int m_bActivate = 0;          // the tab is to be activated when it is first shown
    int m_bMarked = 0;            // the tab's mark
    int m_bLocked = 0;            // the tab's lock
    int m_bProtected = 0;         // the tab's password protection
    int m_nTabIndex = -1;         // the index of the frame's tab item, -1 without one
    int m_nOpenFlags = 0;         // flags of the request that opened the tab; 0 once shown
    int m_nTabPosition = -1;      // the request's new-tab position mode; -1 (the option) once shown
    CString m_strTitle;           // the page title shown on the tab
    CString m_strPassword;        // the tab's password
    CString m_strFixedTitle;      // a title fixed by the user, shown instead of the page title
    // The title the tab shows: the fixed title when there is one, else the page title.
    CString ShownTitle() const { return m_strFixedTitle.IsEmpty() ? m_strTitle : m_strFixedTitle; }
    // The title a group keeps of the tab: the page title, the fixed one when the page has none.
    CString GroupTitle() const { return m_strTitle.IsEmpty() ? m_strFixedTitle : m_strTitle; }
    CChildFrame* m_pLastOpened = nullptr;  // the tab a new window of this page opened last
    LONGLONG m_lastOpenedTime = 0;         // when it was opened (performance counter)
    CPlenqExplorerView* m_pView = nullptr; // the tab's view

    // Shared by all frames: the selection before the last change (-1 none) and the frame
    // activated last.
    static int s_nCurrentTab;
    static CChildFrame* s_pLastActivated;

private:
    // A protected tab asks for its password; FALSE when the activation must end.
    BOOL AskPassword();
    CTabs& m_tabs;
    IViewHost& m_host;
    bool m_bKeepObject = false;  // a failed Create keeps the object for its caller
};
