/*
 * Implements frame windows, the control bars they lay out, and the MDI frame and child pair.
 * Control bars pass their children's commands and notifications to their owner and refresh their
 * state on WM_IDLEUPDATECMDUI, which the frame's UpdateBars sends. A frame loads its accelerators,
 * menu and icon under one resource id, and routes commands to the active view, then to itself,
 * then to the application. RecalcLayout stacks visible bars in child-window order and gives what
 * remains to a layout client. The MDI frame creates its MDICLIENT during WM_CREATE, and the
 * children are created through WM_MDICREATE.
 */
#include "Frame.h"
#include "Docking.h"
#include "WinApp.h"

// ---- CControlBar -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
END_MESSAGE_MAP()

SIZE CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    // The bar's present outer size; both flags are ignored here.
    RECT r;
    GetWindowRect(&r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Commands, notifications and owner-draw messages of the bar's children go on to its owner.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        LRESULT r = 0;
        // The bar's own message map is tried first; only an unhandled message goes to the owner,
        // and without an owner window it falls to the default procedure.
        if (OnWndMsg(message, wParam, lParam, &r)) return r;
        CWnd* owner = GetOwner();
        if (owner && owner->m_hWnd) return owner->SendMessage(message, wParam, lParam);
        break;
    }
    case WM_DESTROY:
        // A docked or floating bar leaves its dock bar with its window.
        if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
        // The pointer is cleared so the bar is not removed a second time.
        m_pDockBar = nullptr;
        break;
    case WM_IDLEUPDATECMDUI: {
        // An owner that is a frame is preferred over the parent frame. The message is answered
        // with 0 and gets no default processing.
        CFrameWnd* target = dynamic_cast<CFrameWnd*>(GetOwner());
        if (!target) target = GetParentFrame();
        if (target) OnUpdateCmdUI(target, (BOOL)wParam);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CFrameWnd -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_RECALCPARENT, OnRecalcParent)
    ON_COMMAND_EX(59392, OnBarCheck)
    ON_COMMAND_EX(59393, OnBarCheck)
    ON_UPDATE_COMMAND_UI(59392, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(59393, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class is registered only when the caller gave none. Its icon comes from m_nIDHelp, so that
    // id must be set before the window is created.
    if (!cs.lpszClass) {
        HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDHelp));
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1), icon);
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent)
{
    // This is set first because PreCreateWindow, called during CreateEx, loads the icon under this
    // id.
    m_nIDHelp = idResource;
    HINSTANCE res = AfxGetResourceHandle();
    // A missing accelerator or menu resource leaves a null handle; PreTranslateMessage skips a
    // null table.
    m_hAccelTable = ::LoadAcceleratorsA(res, MAKEINTRESOURCEA(idResource));
    m_hMenuDefault = ::LoadMenuA(res, MAKEINTRESOURCEA(idResource));
    CString title;
    if (CWinApp* app = AfxGetApp()) title = app->m_pszAppName;
    // The FWS_ bits apply to the frame only and are removed before the style reaches the window.
    DWORD windowStyle = style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
    if (!CreateEx(0, nullptr, title, windowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, m_hMenuDefault))
        return FALSE;
    return TRUE;
}

BOOL AfxSetToolTipText(NMHDR* header, const char* text)
{
    // Only the two TTN_NEEDTEXT codes are handled; anything else returns FALSE and leaves the
    // header untouched.
    if (!header || !text || (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW)) return FALSE;
    // 79 bytes plus a terminator fill the 80-character szText.
    const int kMax = 79;
    int length = 0;
    while (text[length]) {
        // A lead byte followed by a byte counts as 2, so the cut never splits a character. With 78
        // single bytes and then a pair, 78 + 2 > 79, and the text stops at 78.
        int step = ::IsDBCSLeadByte((BYTE)text[length]) && text[length + 1] ? 2 : 1;
        if (length + step > kMax) break;
        length += step;
    }
    if (header->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* info = (NMTTDISPINFOA*)header;
        memcpy(info->szText, text, length);
        info->szText[length] = '\0';
        info->lpszText = info->szText;
    } else {
        NMTTDISPINFOW* info = (NMTTDISPINFOW*)header;
        // The conversion writes at most 79 wide characters; if it fails and returns 0, the text is
        // left empty.
        int n = length ? ::MultiByteToWideChar(CP_ACP, 0, text, length, info->szText, kMax) : 0;
        info->szText[n > 0 ? n : 0] = L'\0';
        info->lpszText = info->szText;
    }
    return TRUE;
}

BOOL CFrameWnd::OnToolTipText(UINT id, NMHDR* header, LRESULT* result)
{
    if (!header || (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW)) return FALSE;
    // A tool given by its window handle is known by that window's control id.
    UINT flags = header->code == TTN_NEEDTEXTA ? ((NMTTDISPINFOA*)header)->uFlags : ((NMTTDISPINFOW*)header)->uFlags;
    // With TTF_IDISHWND, idFrom holds the tool's window handle rather than an id.
    if (flags & TTF_IDISHWND) id = (UINT)::GetDlgCtrlID((HWND)header->idFrom);
    CString full;
    if (!id || !full.LoadString(id)) return FALSE;
    int newline = full.Find('\n');
    // The tip is the part of the string resource after its first '\n'. A string without one gives
    // an empty tip but is still reported as handled.
    AfxSetToolTipText(header, newline >= 0 ? (const char*)full.Mid(newline + 1) : "");
    if (result) *result = 0;
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages are offered to the accelerator table.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    // The active view first, then the frame itself, then the application.
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(nID, nCode, extra, result)) return TRUE;
    // The frame's own message map comes second.
    if (CWnd::OnCmdMsg(nID, nCode, extra, result)) return TRUE;
    if (CWinApp* app = AfxGetApp())
        if (app->OnCmdMsg(nID, nCode, extra, result)) return TRUE;
    return FALSE;
}

HWND CFrameWnd::GetLayoutClient() const
{
    if (m_pActiveView) return m_pActiveView->m_hWnd;
    // Without an active view, the child with the first pane id is used; the MDI frame creates its
    // MDICLIENT under that id.
    return ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    // A bar that moves during the layout may ask for another one: it runs once more after
    // this one instead of inside it.
    if (m_nInRecalc) {
        m_bRecalcAgain = TRUE;
        return;
    }
    ++m_nInRecalc;
    // At most four passes are made; a request raised during the last pass is dropped when the flag
    // is cleared after the loop.
    for (int pass = 0; pass < 4; ++pass) {
        m_bRecalcAgain = FALSE;
        RECT rc;
        GetClientRect(&rc);
        // Bars in window order: top bars stack downward, bottom bars upward, left bars
        // rightward. A dock bar learns the length it gets before it is asked for its size.
        for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
            CControlBar* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(c));
            if (!bar) continue;
            // A pending show or hide is applied before visibility is tested, so it takes effect in
            // this pass.
            bar->ApplyDelayedShow();
            if (!bar->IsVisible()) continue;
            // A bar with neither top nor bottom alignment is treated as vertical. A bar with no
            // alignment at all still lands in the top branch.
            const BOOL horz = (bar->m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
            if (CDockBar* dock = dynamic_cast<CDockBar*>(bar))
                dock->m_nLayoutLength = horz ? rc.right - rc.left : rc.bottom - rc.top;
            SIZE sz = bar->CalcFixedLayout(TRUE, horz);
            if (bar->m_dwStyle & CBRS_ALIGN_BOTTOM) {
                ::MoveWindow(c, rc.left, rc.bottom - sz.cy, rc.right - rc.left, sz.cy, TRUE);
                rc.bottom -= sz.cy;
            } else if (bar->m_dwStyle & CBRS_ALIGN_LEFT) {
                ::MoveWindow(c, rc.left, rc.top, sz.cx, rc.bottom - rc.top, TRUE);
                rc.left += sz.cx;
            } else if (bar->m_dwStyle & CBRS_ALIGN_RIGHT) {
                ::MoveWindow(c, rc.right - sz.cx, rc.top, sz.cx, rc.bottom - rc.top, TRUE);
                rc.right -= sz.cx;
            } else {
                ::MoveWindow(c, rc.left, rc.top, rc.right - rc.left, sz.cy, TRUE);
                rc.top += sz.cy;
            }
        }
        // When the bars take more than the client area, the remaining rectangle is clamped to zero
        // size instead of going negative.
        if (rc.bottom < rc.top) rc.bottom = rc.top;
        if (rc.right < rc.left) rc.right = rc.left;
        if (HWND client = GetLayoutClient())
            ::MoveWindow(client, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
        if (!m_bRecalcAgain) break;
    }
    m_bRecalcAgain = FALSE;
    --m_nInRecalc;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd) return;
    // The wanted state is always recorded first; the delay flag only chooses who applies it.
    bar->DelayShow(show);
    if (delay) {
        // The next layout of the dock site shows or hides it.
        if (CFrameWnd* site = bar->m_pDockSite ? bar->m_pDockSite : this) site->RecalcLayout();
        return;
    }
    // Applied at once, so the layout below already sees the new visibility.
    bar->ApplyDelayedShow();
    if (CFrameWnd* site = bar->m_pDockSite ? bar->m_pDockSite : this) site->RecalcLayout();
}

namespace {
// A bar with the id inside one of parent's bars (a toolbar in a rebar band), at any depth.
CControlBar* FindBarInsideBars(HWND parent, UINT id)
{
    // Only control bars are searched: each bar's direct child with the id is checked first, then
    // the search goes deeper through that bar's children.
    for (HWND c = ::GetTopWindow(parent); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        if (!dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(c))) continue;
        HWND inner = ::GetDlgItem(c, (int)id);
        if (CControlBar* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(inner))) return bar;
        if (CControlBar* bar = FindBarInsideBars(c, id)) return bar;
    }
    return nullptr;
}
}  // namespace

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    // A direct child of the frame wins over one nested inside a bar.
    if (CControlBar* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(::GetDlgItem(m_hWnd, (int)id))))
        return bar;
    return FindBarInsideBars(m_hWnd, id);
}

void CFrameWnd::UpdateBars(BOOL disableIfNoHandler)
{
    // Only direct child bars are reached; CControlBar::WindowProc turns the message into
    // OnUpdateCmdUI.
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT))
        if (dynamic_cast<CControlBar*>(FromHandlePermanent(c)))
            ::SendMessageA(c, WM_IDLEUPDATECMDUI, (WPARAM)disableIfNoHandler, 0);
}

void CFrameWnd::OnClose()
{
    // The frame is destroyed without any further check.
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int, int)
{
    // Default processing runs first, and the layout is skipped while the window is minimized.
    Default();
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu)
{
    // The system menu is left to default processing; other popups get their items updated.
    if (sysMenu) { Default(); return; }
    AfxUpdateMenuPopup(popup, this, TRUE);
}

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    // This serves both command ids in the map; each toggles the bar whose id equals the command.
    CControlBar* bar = GetControlBar(id);
    // FALSE lets ON_COMMAND_EX routing go on when no bar has this id.
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = GetControlBar(ui->m_nID);
    // Without a bar, routing continues so that another handler can set the item's state.
    if (!bar) { ui->ContinueRouting(); return; }
    ui->SetCheck(bar->IsVisible() ? 1 : 0);
}

LRESULT CFrameWnd::OnRecalcParent(WPARAM, LPARAM)
{
    RecalcLayout();
    return 0;
}

// ---- CMDIFrameWnd ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // Default must create the frame first; -1 from either step makes creation fail.
    if (Default() == -1) return -1;
    // With no window menu passed, the MDI client adds no child list to any menu.
    return CreateClient(cs, nullptr) ? 0 : -1;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, HMENU windowMenu)
{
    // Child windows get menu command ids starting at AFX_IDM_FIRST_MDICHILD.
    CLIENTCREATESTRUCT ccs = {windowMenu, AFX_IDM_FIRST_MDICHILD};
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                                            MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST,
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An MDI frame's unhandled messages go to DefFrameProc together with its client window.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (CFrameWnd::PreTranslateMessage(msg)) return TRUE;
    // The frame's accelerators come first, then the MDI system keys such as next child.
    if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
    return FALSE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    if (!m_hWndMDIClient) return nullptr;
    BOOL max = FALSE;
    // The maximized state of the active child comes back through lParam.
    HWND h = (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&max);
    if (maximized) *maximized = max;
    // Null when no child is active or the active one has no CMDIChildWnd object.
    return dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(h));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? (CFrameWnd*)child : (CFrameWnd*)this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    // The active child (and through it its view) first.
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(nID, nCode, extra, result)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, extra, result);
}

// ---- CMDIChildWnd ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMsg)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect,
                          CMDIFrameWnd* parent)
{
    // The parent's MDI client must already exist, since the child is created by a message to it.
    if (!parent || !parent->m_hWndMDIClient) return FALSE;
    m_pMDIFrame = parent;
    CREATESTRUCTA cs = {};
    cs.lpszClass = className;
    cs.style = (LONG)style;
    // With a null className, PreCreateWindow registers a class, and its name is used below.
    if (!PreCreateWindow(cs)) return FALSE;
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = title ? title : "";
    mcs.hOwner = AfxGetInstanceHandle();
    // An all-zero rect gives default placement and size in all four fields.
    mcs.x = rect.left == 0 && rect.right == 0 ? CW_USEDEFAULT : rect.left;
    mcs.y = rect.top == 0 && rect.bottom == 0 ? CW_USEDEFAULT : rect.top;
    mcs.cx = rect.right - rect.left ? rect.right - rect.left : CW_USEDEFAULT;
    mcs.cy = rect.bottom - rect.top ? rect.bottom - rect.top : CW_USEDEFAULT;
    mcs.style = (DWORD)cs.style;
    extern void AfxHookNextWindow(CWnd*);
    // The hook is armed only across the WM_MDICREATE send and disarmed after it. Success requires
    // m_hWnd to equal the returned handle, so a window not attached to this object counts as
    // failure.
    AfxHookNextWindow(this);
    HWND h = (HWND)::SendMessageA(parent->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    AfxHookNextWindow(nullptr);
    return h != nullptr && m_hWnd == h;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // MDI children must pass unhandled messages to DefMDIChildProc.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

HWND CMDIChildWnd::GetLayoutClient() const
{
    // Unlike the frame, there is no fallback to a pane child: without an active view nothing is
    // laid out as client.
    return m_pActiveView ? m_pActiveView->m_hWnd : nullptr;
}

LRESULT CMDIChildWnd::OnMDIActivateMsg(WPARAM wParam, LPARAM lParam)
{
    HWND activated = (HWND)lParam;
    HWND deactivated = (HWND)wParam;
    // For WM_MDIACTIVATE sent to a child, wParam is the window losing activation and lParam the
    // one gaining it. Default runs before the handler.
    Default();
    OnMDIActivate(activated == m_hWnd, FromHandle(activated), FromHandle(deactivated));
    return 0;
}

// ---- CView -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()
