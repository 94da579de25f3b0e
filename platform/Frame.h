// Frames, control bars and views: the window skeleton the main window and tabs build on.
#pragma once
#include "Wnd.h"

// Control-bar styles.
#define CBRS_ALIGN_LEFT     0x1000L
#define CBRS_ALIGN_TOP      0x2000L
#define CBRS_ALIGN_RIGHT    0x4000L
#define CBRS_ALIGN_BOTTOM   0x8000L
#define CBRS_ALIGN_ANY      0xF000L
#define CBRS_BORDER_LEFT    0x0100L
#define CBRS_BORDER_TOP     0x0200L
#define CBRS_BORDER_RIGHT   0x0400L
#define CBRS_BORDER_BOTTOM  0x0800L
#define CBRS_TOOLTIPS       0x0010L
#define CBRS_FLYBY          0x0020L
#define CBRS_FLOAT_MULTI    0x0040L
#define CBRS_BORDER_3D      0x0080L
#define CBRS_HIDE_INPLACE   0x0008L
#define CBRS_SIZE_DYNAMIC   0x0004L
#define CBRS_SIZE_FIXED     0x0002L
#define CBRS_FLOATING       0x0001L
#define CBRS_GRIPPER        0x00400000L
#define CBRS_ALL            0x0040FFFFL
#define CBRS_TOP            (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM         (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT           (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)

#define FWS_ADDTOTITLE   0x00008000L
#define FWS_PREFIXTITLE  0x00004000L
#define FWS_SNAPTOBARS   0x00002000L

class CFrameWnd;

// Copies text into a tool-tip request's own buffer of 80 characters: at most 79 bytes, cut
// before a double-byte character that would not fit, converted for a wide request. FALSE
// for a request that is not TTN_NEEDTEXTA or TTN_NEEDTEXTW.
BOOL AfxSetToolTipText(NMHDR* header, const char* text);
class CView;

// A bar docked on one edge of a frame. The frame's layout asks each visible bar
// for its size and stacks them; what is left goes to the frame's client window.
class CControlBar : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    DWORD m_dwStyle = 0;  // CBRS_* bar styles
    CFrameWnd* m_pDockSite = nullptr;

    // Inner borders between the bar's edge and its control's client area.
    int m_cxLeftBorder = 0;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 0;
    int m_cyBottomBorder = 0;
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0)
    { m_cxLeftBorder = left; m_cyTopBorder = top; m_cxRightBorder = right; m_cyBottomBorder = bottom; }
    void SetBorders(const RECT& r) { SetBorders(r.left, r.top, r.right, r.bottom); }
    RECT GetBorders() const { return RECT{m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder}; }

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    // The bar's own visible flag: a bar in a hidden frame still counts as shown.
    BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    BOOL IsFloating() const;
    // Docking (platform/Docking.h): the dock bar holding the bar, the sides it may dock to
    // (CBRS_ALIGN_*), the context that drags it, and a show or hide waiting for the next
    // layout of the dock site (-1 none).
    class CDockBar* m_pDockBar = nullptr;
    class CDockContext* m_pDockContext = nullptr;
    DWORD m_dwDockStyle = 0;
    int m_nPendingShow = -1;
    void EnableDocking(DWORD style);
    void DelayShow(BOOL show) { m_nPendingShow = show ? 1 : 0; }
    // Carries out a delayed show or hide; TRUE when the visibility changed.
    BOOL ApplyDelayedShow();
    ~CControlBar() override;
    // The size the bar wants along its edge (height of a top bar).
    virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horz);
    virtual SIZE CalcDynamicLayout(int length, DWORD mode) { return CalcFixedLayout(FALSE, TRUE); }
    // Updates the bar's buttons and panes from the target's update handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFrameWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;  // kept alive after SetMenu(NULL)
    UINT m_nIDHelp = 0;

    virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    void PostNcDestroy() override { delete this; }

    virtual void RecalcLayout(BOOL notify = TRUE);
    void DelayRecalcLayout(BOOL notify = TRUE) { RecalcLayout(notify); }
    // The window that fills what the bars leave (the MDI client or the view).
    virtual HWND GetLayoutClient() const;
    // A tool-tip text request (TTN_NEEDTEXTA or TTN_NEEDTEXTW) for control id: the part after
    // the first newline of the built-in string id. FALSE when there is no such string.
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    virtual CView* GetActiveView() const { return m_pActiveView; }
    virtual void SetActiveView(CView* view, BOOL notify = TRUE) { m_pActiveView = view; }
    virtual CFrameWnd* GetActiveFrame() { return this; }
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    // Creates the dock bars (59419-59422) for the sides in style (CBRS_ALIGN_*).
    void EnableDocking(DWORD style);
    // Docks the bar in the dock bar with the id (0: the first side the bar allows) as a new
    // last row.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0);
    // Floats the bar in a mini frame whose top-left corner is at the screen point.
    void FloatControlBar(CControlBar* bar, POINT screen);
    class CDockBar* GetDockBar(UINT id) const;
    CControlBar* GetControlBar(UINT id) const;
    // Sends WM_IDLEUPDATECMDUI to the frame's bars.
    void UpdateBars(BOOL disableIfNoHandler = TRUE);
    virtual void OnUpdateFrameTitle(BOOL addToTitle) {}

    afx_msg int OnCreate(LPCREATESTRUCT cs) { return (int)Default(); }
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* ui);
    afx_msg LRESULT OnRecalcParent(WPARAM, LPARAM);

protected:
    CView* m_pActiveView = nullptr;
    int m_nInRecalc = 0;       // RecalcLayout runs
    BOOL m_bRecalcAgain = FALSE;  // asked for again while it ran
};

class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_MESSAGE_MAP()
public:
    HWND m_hWndMDIClient = nullptr;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND GetLayoutClient() const override { return m_hWndMDIClient; }
    CFrameWnd* GetActiveFrame() override;
    virtual BOOL CreateClient(LPCREATESTRUCT cs, HMENU windowMenu);

    class CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child) { ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)child->m_hWnd, 0); }
    void MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
    void MDIMaximize(CWnd* child) { ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)child->m_hWnd, 0); }
    void MDIRestore(CWnd* child) { ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)child->m_hWnd, 0); }

    afx_msg int OnCreate(LPCREATESTRUCT cs);
};

class CMDIChildWnd : public CFrameWnd
{
    DECLARE_MESSAGE_MAP()
public:
    // Creates the child inside the frame's MDI client.
    virtual BOOL Create(const char* className, const char* title, DWORD style, const RECT& rect,
                        CMDIFrameWnd* parent);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override { return FALSE; }
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIDestroy() { if (m_pMDIFrame) ::SendMessageA(m_pMDIFrame->m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0); }
    void MDIActivate() { if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this); }
    void MDIRestore() { if (m_pMDIFrame) m_pMDIFrame->MDIRestore(this); }
    void MDIMaximize() { if (m_pMDIFrame) m_pMDIFrame->MDIMaximize(this); }
    HWND GetLayoutClient() const override;
    virtual void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {}

    afx_msg LRESULT OnMDIActivateMsg(WPARAM, LPARAM);

protected:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};

// A child window that shows one document; it takes part in command routing.
class CView : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    virtual void OnInitialUpdate() {}
    void PostNcDestroy() override { delete this; }
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM) { OnInitialUpdate(); return 0; }
};
