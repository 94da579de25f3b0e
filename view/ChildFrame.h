// The MDI child frame of one tab. It holds the tab's view for its whole life; when the tab
// closes it waits hidden in the main frame's pool of spares until a new tab takes it. The
// set of tabs that makes the frames (ITabSet) hands each one itself and the view host.
#pragma once
#include "platform/Afx.h"

class CChildFrame;
class CTabMenuTarget;
class CPlenqExplorerView;
class IViewHost;
struct OpenTabRequest;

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

// What a tab's frame asks of the set of tabs it belongs to.
class ITabSet
{
public:
    // The window that hosts the tabs, as the frames and their views see it.
    virtual IViewHost& ViewHost() = 0;
    // The MDI client window; null before the main window is made.
    virtual HWND MdiClient() = 0;
    // The active MDI child (a tab or a spare) is activated.
    virtual void MDIActivate(CWnd* child) = 0;
    // The index of frame's tab item, -2 when it has none; the frame of item index, or null.
    virtual int FindTabIndex(CChildFrame* frame) = 0;
    virtual CChildFrame* GetTabFrame(int index) = 0;
    // The number of tab items.
    virtual int TabItemCount() = 0;
    // Selects tab item index when the strip has a window.
    virtual void SelectTabItem(int index) = 0;
    // TRUE while the strip is activating its selection.
    virtual BOOL IsStripActivating() = 0;
    // Shows state icon state on tab item index of view; returns the image now shown.
    virtual int SetTabStateIcon(int state, int index, CPlenqExplorerView* view) = 0;
    // TRUE when frame is the one tab that is open.
    virtual BOOL IsOnlyOpenTab(CChildFrame* frame) = 0;
    // The shown tab's progress as the status bar keeps it (-1 none).
    virtual int GetShownProgress() = 0;
    virtual void SetShownProgress(int progress) = 0;
    // The address bar: the lock of a secure page, Alt+D's focus.
    virtual void SetSecurePage(BOOL secure) = 0;
    virtual void FocusAddressBox() = 0;
    // "Auto Scroll All Windows" is on.
    virtual BOOL IsAutoScrollAll() = 0;
    // A frame goes back to the pool: the strip's drag picture goes, its page (unless empty
    // or blank) into the undo-close ring, and a protected tab is counted no more.
    virtual void FrameToPool(CChildFrame* frame, const CString& url) = 0;
    // A frame's window goes: every pointer to it is forgotten, a protected one is counted no
    // more, and it leaves the pool and the strip.
    virtual void FrameDestroyed(CChildFrame* frame) = 0;
    // The tab that the tab commands act on, as the last menu chose it.
    virtual CTabMenuTarget& MenuTarget() = 0;

protected:
    ~ITabSet() = default;
};

class CChildFrame : public CMDIChildWnd
{
    DECLARE_MESSAGE_MAP()
public:
    // A frame of a set of tabs, which it reaches the window through; the tabs' view host
    // becomes the frame's and its view's.
    explicit CChildFrame(ITabSet& tabs);
    IViewHost& ViewHost() const { return m_host; }
    // The set of tabs the frame belongs to; its view asks it what it asks of the tabs.
    ITabSet& Tabs() const { return m_tabs; }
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
    ITabSet& m_tabs;
    IViewHost& m_host;
    bool m_bKeepObject = false;  // a failed Create keeps the object for its caller
};
