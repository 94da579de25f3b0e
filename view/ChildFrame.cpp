// The child frame of a tab: its creation with the view, its activation by the MDI client,
// its routing of commands to the view, and what it does while it waits in the pool.
#include "view/ChildFrame.h"
#include "view/OpenTabRequest.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "view/PlenqExplorerView.h"
#include "view/PageText.h"
#include "controls/PasswordDlg.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "res/tabs_res.h"

namespace {

// The style the tabs' frames are created with: a hidden overlapped child.
const DWORD kChildFrameStyle = 0x40CF0000;
// The same with the frame's title bit, as the frame's preparation gives it.
const DWORD kChildFramePreparedStyle = 0x40CF8000;
const int kChildFrameWidth = 520;
const int kChildFrameHeight = 320;


const int kTabIconMarked = 10;

// The shared child-window state (g_bPageMax): 1 maximised, 3 after the user restored or
// minimised a tab, 0 otherwise.
const int kChildMaximized = 1;
const int kChildRestoredByUser = 3;

}  // namespace

int CChildFrame::s_nCurrentTab = -1;
CChildFrame* CChildFrame::s_pLastActivated = nullptr;

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SYSCOMMAND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
    ON_MESSAGE(WM_FOCUS_VIEW, OnFocusView)
    ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
END_MESSAGE_MAP()

CChildFrame::CChildFrame(ITabSet& tabs) : m_tabs(tabs), m_host(tabs.ViewHost()) {}

CChildFrame::~CChildFrame()
{
    if (s_pLastActivated == this) s_pLastActivated = nullptr;
}

// ---- Creation --------------------------------------------------------------------------------

BOOL CChildFrame::Create(CMDIFrameWnd* main, const CString& address)
{
    if (m_hWnd || !main || !main->m_hWndMDIClient) return FALSE;
    RECT rect = {0, 0, kChildFrameWidth, kChildFrameHeight};
    m_bKeepObject = true;
    BOOL created = CMDIChildWnd::Create("ChildFrame", "", kChildFrameStyle, rect, main);
    m_bKeepObject = false;
    if (!created || !m_pView) {
        if (m_hWnd) {
            m_bKeepObject = true;
            DestroyWindow();
            m_bKeepObject = false;
        }
        return FALSE;
    }
    if (!address.IsEmpty()) m_pView->m_strUrl = address;
    return TRUE;
}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kChildFrameIconId));
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                       (HBRUSH)(COLOR_WINDOW + 1), icon);
    cs.style = (LONG)kChildFramePreparedStyle;
    cs.cx = kChildFrameWidth;
    cs.cy = kChildFrameHeight;

    // A new tab follows the tab shown now: maximised when it is. Without one it is shown at
    // once, maximised while the tabs are.
    bool maximized;
    HWND client = m_tabs.MdiClient();
    if (!client) {
        maximized = true;
    } else {
        BOOL activeMaximized = FALSE;
        HWND activeWindow = (HWND)::SendMessageA(client, WM_MDIGETACTIVE, 0, (LPARAM)&activeMaximized);
        if (dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(activeWindow))) {
            maximized = activeMaximized != FALSE;
        } else {
            maximized = g_bPageMax == kChildMaximized;
            if (maximized) cs.style |= WS_VISIBLE;
        }
    }
    if (maximized) cs.style |= WS_MAXIMIZE;
    g_bPageMax = maximized ? kChildMaximized : 0;
    // The title bit belongs to the frame, not to the window.
    cs.style &= ~(LONG)(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
    RECT client;
    GetClientRect(&client);
    CPlenqExplorerView* view = new CPlenqExplorerView(this);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST)) {
        delete view;
        return -1;
    }
    m_pView = view;
    SetActiveView(view);
    return 0;
}

void CChildFrame::OnDestroy()
{
    m_tabs.FrameDestroyed(this);
    m_bProtected = 0;
    if (s_pLastActivated == this) s_pLastActivated = nullptr;
    Default();
}

void CChildFrame::PostNcDestroy()
{
    m_pView = nullptr;
    if (!m_bKeepObject) delete this;
}

LRESULT CChildFrame::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    // A view that goes before its frame is forgotten at once.
    if (LOWORD(wParam) == WM_DESTROY && m_pView && (HWND)lParam == m_pView->m_hWnd) {
        m_pView = nullptr;
        SetActiveView(nullptr);
    }
    return Default();
}

// ---- Commands --------------------------------------------------------------------------------

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    // A spare in the pool takes no commands, even while the MDI client still counts it active.
    if (m_bClosing || !m_hWnd) return FALSE;
    CWnd* first = CWnd::FromHandlePermanent(::GetWindow(m_hWnd, GW_CHILD));
    if (!first) return FALSE;
    return first->OnCmdMsg(nID, nCode, extra, result);
}

// ---- Activation ------------------------------------------------------------------------------

void CChildFrame::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
{
    ITabSet& host = m_tabs;
    CWnd* main = m_host.GetFrameWnd();
    CPlenqExplorerView* view = m_pView;
    if (!view || !main) return;
    if (!activate) {
        view->m_bActive = 0;
        CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
        return;
    }
    if (view->m_nProgress == -10) view->m_nProgress = -1;

    // A protected tab shown anew asks for its password first.
    if (m_bProtected && !view->m_bActive && s_pLastActivated != this && !AskPassword()) {
        m_bActivatedByStrip = 0;
        return;
    }

    CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
    PostFocusView();
    if (!m_bProtected && s_pLastActivated == this) {
        view->m_bActive = 1;
        m_bActivatedByStrip = 0;
        return;
    }

    s_pLastActivated = this;
    int wasActive = view->m_bActive;
    int shownProgress = host.GetShownProgress();
    view->m_bActive = 1;
    host.SetShownProgress(-1);
    if (::GetForegroundWindow() != main->m_hWnd) {
        view->m_bActive = wasActive;
        host.SetShownProgress(shownProgress);
    }

    SetWindowText("");
    main->SetWindowText(m_strTitle);

    if (view->m_bActive) {
        if (!view->m_strUrl.IsEmpty()) m_host.SetAddressText(view->m_strUrl);
        host.SetSecurePage(view->m_bSecure);
        int index;
        if (m_bActivatedByStrip) {
            index = m_nTabIndex;
        } else {
            index = m_tabs.FindTabIndex(this);
            // The item may have moved since the frame last learnt its index.
            if (index >= 0) m_nTabIndex = index;
        }
        if (!m_tabs.IsStripActivating()) s_nCurrentTab = index;
        if (s_nCurrentTab < 0 || s_nCurrentTab == m_nTabIndex) {
            if (!m_bActivatedByStrip && index >= 0) host.SelectTabItem(index);
            // A tab loaded in the background, or not loading, shows its state again; the blank,
            // the marked and image 7 stay.
            int image = view->m_nTabImage;
            bool keep = image == kTabIconBlank || image == 7 || image == kTabIconMarked;
            if ((image == kTabIconLoadedInBackground || view->m_nProgress < 0) && !keep) {
                int state = m_bLocked ? kTabIconLocked : m_bProtected ? kTabIconProtected : kTabIconComplete;
                view->m_nTabImage = m_tabs.SetTabStateIcon(state, index, view);
            }
            if (!wasActive) {
                view->OnStatusTextChange(CString());
                host.SetShownProgress(view->m_nProgress);
            }
        }
    }
    m_bActivatedByStrip = 0;
}

BOOL CChildFrame::AskPassword()
{
    CWnd* main = m_host.GetFrameWnd();
    m_pView->ShowWindow(SW_HIDE);
    CPasswordDlg dialog(main);
    INT_PTR answer = dialog.DoModal();
    if (!m_pView) return FALSE;  // the view went while the dialog was open
    if (answer == IDOK && dialog.m_strPassword == m_strPassword) {
        m_pView->ShowWindow(SW_SHOW);
        return TRUE;
    }
    if (answer == IDOK) LangMessageBox(IDS_WRONG_PASSWORD, MB_OK);
    s_pLastActivated = this;
    if (main) {
        // The next tab that may be shown: the first one after this tab that is not closing,
        // never a spare of the pool.
        CChildFrame* next = nullptr;
        bool allProtected = true;
        int count = m_tabs.TabItemCount();
        int own = m_tabs.FindTabIndex(this);
        for (int step = 1; step <= count; ++step) {
            CChildFrame* frame = m_tabs.GetTabFrame(((own < 0 ? -1 : own) + step) % count);
            if (!frame || frame->m_bClosing) continue;
            if (!frame->m_bProtected) allProtected = false;
            if (!next && frame != this) next = frame;
        }
        if (allProtected) {
            OpenTabRequest request;
            request.nOpenMode = kOpenFreshTab;
            request.nViewMode = kViewBlank;
            request.bActivate = FALSE;
            CFrameOptions& options = m_host.FrameOptions();
            int activeNew = options.m_bActiveNew;
            options.m_bActiveNew = 1;
            m_host.OpenUrlInNewTab(request);
            options.m_bActiveNew = activeNew;
            m_tabs.FocusAddressBox();
        } else if (next) {
            m_tabs.MDIActivate(next);
        }
    }
    if (m_pView) m_pView->ShowWindow(SW_SHOW);
    return FALSE;
}

void CChildFrame::PostFocusView()
{
    if (!m_hWnd || !m_pView || m_pView->m_strUrl == "about:blank") return;
    PostMessage(WM_FOCUS_VIEW);
}

LRESULT CChildFrame::OnFocusView(WPARAM, LPARAM)
{
    if (m_pView && m_pView->m_hWnd && !m_bClosing) m_pView->SetFocus();
    return 0;
}

// ---- Window messages -------------------------------------------------------------------------

void CChildFrame::OnSysCommand(UINT id, LPARAM)
{
    switch (id & 0xFFF0) {
    case SC_MINIMIZE:
    case SC_RESTORE:
        g_bPageMax = kChildRestoredByUser;
        break;
    case SC_MAXIMIZE:
        g_bPageMax = kChildMaximized;
        break;
    default:
        break;
    }
    Default();
}

void CChildFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    if (g_bPageMax == kChildMaximized || !m_pView || !m_pView->m_hWnd || !m_pView->m_wndBrowser.m_hWnd) return;
    RECT client, control;
    GetClientRect(&client);
    m_pView->m_wndBrowser.GetWindowRect(&control);
    int width = client.right - client.left, height = client.bottom - client.top;
    if (control.right - control.left != width || control.bottom - control.top != height)
        m_pView->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

LRESULT CChildFrame::OnNcPaint(WPARAM, LPARAM)
{
    // A maximised tab has no visible frame to paint.
    if (g_bPageMax == kChildMaximized) return 0;
    return Default();
}

LRESULT CChildFrame::OnNcActivate(WPARAM active, LPARAM)
{
    // The automatic scroll runs in the tab shown only: it goes on when the tab comes to the
    // front with a page that may scroll, and stops when another tab does.
    CPlenqExplorerView* view = m_pView;
    if (view && view->m_hWnd) {
        if (!active) {
            view->StopScrollTimer();
        } else if (!m_bClosing && !view->m_nScrollTimer) {
            bool autoScroll = view->m_bAutoScroll || m_tabs.IsAutoScrollAll();
            if (DecideScrollTimer(autoScroll, false, view->m_nProgress, view->m_nScrollSpeed,
                                  view->m_bScrollAfterLoad != 0) == kScrollTimerStart)
                view->StartScrollTimer();
        }
    }
    return Default();
}

void CChildFrame::OnTimer(UINT_PTR id)
{
    if (id != kBlankPageTimer) {
        Default();
        return;
    }
    KillTimer(kBlankPageTimer);
    if (m_pView && m_pView->GetLocationURL().CompareNoCase("about:blank") != 0) m_pView->Navigate2("about:blank");
}

// ---- Closing ---------------------------------------------------------------------------------

BOOL CChildFrame::CanCloseTab()
{
    if (m_bLocked && g_bConfirmCloseLock &&
        LangMessageBox(IDS_CLOSE_LOCKED_TAB, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (m_host.FrameOptions().m_bKeepOnePage && m_tabs.IsOnlyOpenTab(this)) {
        if (m_pView && m_pView->m_strUrl != "about:blank") SetTimer(kBlankPageTimer, kBlankPageDelay, nullptr);
        return FALSE;
    }
    return TRUE;
}

void CChildFrame::ResetForPool()
{
    m_tabs.FrameToPool(this, m_pView ? m_pView->m_strUrl : CString());
    m_strFixedTitle.Empty();
    m_strTitle.Empty();
    m_strPassword.Empty();
    m_nTabIndex = -1;
    m_bActivatedByStrip = m_bActivate = m_bMarked = m_bLocked = m_bProtected = 0;
    m_nOpenFlags = 0;
    m_nTabPosition = -1;
    m_pLastOpened = nullptr;
    m_lastOpenedTime = 0;
    if (m_pView) {
        m_pView->ResetState();
        m_pView->m_bClosing = 1;
        m_pView->m_historyTitles.RemoveAll();
        // A later tab must not be found by the target name of this one's page.
        m_pView->m_strWindowName.Empty();
    }
    SetTimer(kBlankPageTimer, kBlankPageDelay, nullptr);
}
