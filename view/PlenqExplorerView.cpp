#include "view/PlenqExplorerView.h"
#include "view/ControlServices.h"
#include "view/DownloadControl.h"
#include "view/FrameCallbacks.h"
#include "view/PageText.h"
#include "address/AddressInput.h"
#include "app/Globals.h"
#include "common/Utils.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include <windowsx.h>

char CPlenqExplorerView::s_gestureRing[9] = {};
int CPlenqExplorerView::s_nGestureWrite = 0;
int CPlenqExplorerView::s_nGestureRead = 0;
char CPlenqExplorerView::s_gestureLetters[9] = {};

namespace {

const long kCommandForward = 1;  // CSC_NAVIGATEFORWARD
const long kCommandBack = 2;     // CSC_NAVIGATEBACK
const int kCmdOpenLinkFirst = 33225;
const int kCmdOpenLinkLast = 33227;
const int kMouseControlledScrollInterval = 950;

bool BeginsWith(const CString& text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// The window that shows the page inside the control.
HWND PageWindow(HWND control)
{
    HWND docView = control ? ::FindWindowExA(control, nullptr, "Shell DocObject View", nullptr) : nullptr;
    return docView ? ::FindWindowExA(docView, nullptr, "Internet Explorer_Server", nullptr) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlenqExplorerView, CFixedHtmlView)
    ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPlenqExplorerView::CPlenqExplorerView()
{
    m_nProgress = -1;
    m_nHistoryPos = -1;
    m_nTextSize = g_nDefFontSize;
    m_nRefreshSeconds = g_pMainFrame ? g_pMainFrame->m_nAutoRefresh : 60;
    m_dwDlFlags = m_dwUserDlFlags = DefaultDownloadFlags();
    ResetGestureState();
}

CPlenqExplorerView::~CPlenqExplorerView() {}

DWORD CPlenqExplorerView::DefaultDownloadFlags()
{
    return g_pMainFrame ? g_pMainFrame->m_dwDefaultProperty : ReadDownloadControlDefaults();
}

void CPlenqExplorerView::ResetGestureState()
{
    memset(s_gestureRing, 0, sizeof s_gestureRing);
    memset(s_gestureLetters, 0, sizeof s_gestureLetters);
    s_nGestureWrite = 0;
    s_nGestureRead = 0;
}

int CPlenqExplorerView::GetTabIndex() const
{
    CChildFrame* frame = GetChildFrame();
    return frame && g_pMainFrame ? g_pMainFrame->FindTabIndex(frame) : -2;
}

// ---- State -----------------------------------------------------------------------------------

void CPlenqExplorerView::ResetState()
{
    StopScrollTimer();
    if (m_nRefreshTimer && m_hWnd) KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;

    m_bToolsRun = m_bNoSelfRefresh = m_bSortSave = m_bPopupTab = m_bGestureCapture = m_bSecure = 0;
    m_bReusedBlank = 0;
    m_bScrollAfterLoad = 1;
    m_bAutoScroll = m_bAutoRefresh = 0;
    m_bNavigateHere = 1;
    m_bItemPending = 1;
    m_bNewWindowView = m_bWebProxy = m_bListFiltered = m_bActive = 0;
    m_nLinkOpenFlags = m_nDupChecks = 0;
    m_nTabImage = -1;
    m_nScrollSpeed = 1;
    m_nScrollStep = 0;
    m_nRefreshSeconds = g_pMainFrame ? g_pMainFrame->m_nAutoRefresh : 60;
    m_bHasOwnDlFlags = 0;
    m_dwDlFlags = m_dwUserDlFlags = DefaultDownloadFlags();
    m_strApprovedUrl.Empty();
    m_strFindState.Empty();
    m_strFindText.Empty();
    m_clickPoint = POINT{0, 0};
    m_gestureStart = POINT{0, 0};
    m_gesturePoint = POINT{0, 0};

    // The page history of the old page goes with it.
    m_bUnsafeUrl = 0;
    m_nClickState = 0;
    m_bUserInput = 0;
    m_bCanBack = m_bCanForward = 0;
    m_nHistoryCount = 0;
    m_nHistoryPos = -1;
    m_nProgress = -1;
    m_nPendingTravelStep = 0;
    SetTopDispatch(nullptr);
    ResetGestureState();
}

void CPlenqExplorerView::SetDownloadFlags(DWORD flags)
{
    m_bHasOwnDlFlags = 1;
    m_dwDlFlags = m_dwUserDlFlags = flags;
}

void CPlenqExplorerView::ApplyDownloadFlags()
{
    m_dwUserDlFlags = m_dwDlFlags;
    IOleControl* control = nullptr;
    if (m_pBrowser && SUCCEEDED(m_pBrowser->QueryInterface(IID_IOleControl, (void**)&control)) && control) {
        control->OnAmbientPropertyChange(kDispidAmbientDlControl);
        control->Release();
    }
}

void CPlenqExplorerView::SetBodyScroll()
{
    if (IDispatch* document = GetHtmlDocument()) {
        SetDocumentBodyScroll(document);
        document->Release();
    }
}

BOOL CPlenqExplorerView::OnAmbientProperty(COleControlSite* site, DISPID dispid, VARIANT* var)
{
    if (dispid != kDispidAmbientDlControl || !var) return CFixedHtmlView::OnAmbientProperty(site, dispid, var);
    DWORD flags = m_dwDlFlags;
    // ActiveX controls are never downloaded while the switch is on, whatever the tab says.
    if (!g_pMainFrame || g_pMainFrame->m_bDisDownActivex) flags |= kNoActiveXDownload;
    VariantClear(var);
    var->vt = VT_I4;
    var->lVal = (LONG)flags;
    return TRUE;
}

// ---- Loading pages ---------------------------------------------------------------------------

void CPlenqExplorerView::Navigate(const NavigateArgs& args)
{
    if (m_bClosing) return;
    m_strUrl = args.strUrl;
    m_bNavigateHere = 1;
    if (!args.bProxyOnly)
        Navigate2(args.strUrl, args.dwFlags, args.strTarget, args.strHeaders, args.pPostData, args.dwPostDataLength);
    m_nProgress = -1;
}

void CPlenqExplorerView::Reload()
{
    if (m_strUrl == "about:blank") return;
    if (g_pMainFrame) m_nTabImage = g_pMainFrame->SetTabStateIcon(1, GetTabIndex(), this);
    m_bNoSelfRefresh = 0;
    Refresh2(REFRESH_COMPLETELY);
}

void CPlenqExplorerView::OpenInView(int mode, const CString& url)
{
    m_bNavigateHere = 1;
    if (mode == 1) {
        GoHome();
    } else if (mode == 2 || mode == 3) {
        if (!url.IsEmpty()) {
            m_strUrl = url;
            Navigate2(url);
        } else if (m_strUrl.CompareNoCase("about:blank") != 0) {
            m_strUrl = "about:blank";
            Navigate2(m_strUrl);
        }
    } else if (m_strUrl != "about:blank") {
        m_strUrl = "about:blank";
        Navigate2(m_strUrl);
    } else if (m_bItemPending && g_pMainFrame) {
        // The blank page is there already: the new tab shows now.
        g_pMainFrame->ShowNewTab(GetChildFrame());
    }
    if (g_pMainFrame) m_strWebProxy = g_pMainFrame->m_strDefaultWebProxy;
}

// Filled in by the tab view commands (the link under a point of the page).
CString CPlenqExplorerView::GetLinkAt(int, int)
{
    return CString();
}

BOOL CPlenqExplorerView::RunMouseCommand(int command)
{
    if (command == 0) return TRUE;
    // Filled in by the tab view commands (opening the link under the cursor).
    if (command >= kCmdOpenLinkFirst && command <= kCmdOpenLinkLast) return FALSE;
    if (!g_pMainFrame || !g_pMainFrame->m_hWnd) return FALSE;
    g_pMainFrame->PostMessage(WM_COMMAND, (WPARAM)command);
    return TRUE;
}

// ---- Navigation decisions --------------------------------------------------------------------

void CPlenqExplorerView::OnBeforeNavigate2(const CString& url, DWORD flags, const CString& targetFrameName,
                                           BOOL hasPostData, const CString& headers, BOOL* cancel)
{
    if (m_bClosing) return;
    CFixedHtmlView::OnBeforeNavigate2(url, flags, targetFrameName, hasPostData, headers, cancel);
    if (m_bNoSelfRefresh) {
        if (cancel) *cancel = TRUE;
        return;
    }
    m_bToolsRun = 0;
    m_strFindState.Empty();
    m_strFindText.Empty();
    m_bNavigateHere = 0;
    if (!BeginsWith(url, "https")) m_bSecure = 0;
    // A new tab's first navigation shows the tab with its item on the strip.
    if (!m_bListFiltered && m_bItemPending && g_pMainFrame) g_pMainFrame->ShowNewTab(GetChildFrame());
}

void CPlenqExplorerView::OnNewWindow2(IDispatch** dispatchOut, BOOL* cancel)
{
    // Windows that pages open wait for the popup policy: until then none opens.
    if (cancel) *cancel = TRUE;
    if (dispatchOut) *dispatchOut = nullptr;
}

void CPlenqExplorerView::OnNavigateComplete2(const CString&)
{
    if (m_bClosing) return;
    CString address = GetLocationURL();
    if (!BeginsWith(address, "https")) return;
    m_bSecure = 0;
    if (IDispatch* document = GetHtmlDocument()) {
        CString protocol = GetDispatchString(document, L"protocol");
        m_bSecure = protocol == "HyperText Transfer Protocol with Privacy" || protocol.Find("私人验证", 1) >= 1 ||
                    protocol.Find("\xAB\x4F\xB1\x4B", 1) >= 1;
        document->Release();
    }
}

// ---- Page events -----------------------------------------------------------------------------

void CPlenqExplorerView::OnTitleChange(const CString& title)
{
    if (m_bClosing) return;
    CMainFrame* main = g_pMainFrame;
    CChildFrame* frame = GetChildFrame();
    int index = GetTabIndex();
    if (frame) {
        frame->m_strTitle = title;
        if (main && main->m_hWnd && index >= 0 && main->m_wndTab.m_hWnd && main->m_wndTab.GetCurSel() == index)
            main->SetWindowText(title);
    }

    // The title of a typed address that leads to this page.
    if (main && title != "about:blank" && !IsErrorPageTitle(title)) {
        CString key = TypedUrlTitleKey(m_strUrl, main->m_typedUrlTitles);
        CString stored;
        if (!key.IsEmpty() && main->m_typedUrlTitles.Lookup(key, stored) && stored != title)
            main->UpdateTypedUrlTitle(key, title);
    }

    bool addressChanged = false;
    CString address = GetLocationURL();
    if (!address.IsEmpty()) {
        if (address != m_strUrl) {
            m_strUrl = address;
            addressChanged = true;
        }
        if (!m_pTravelLog) UpdateFallbackHistory(address);
    }
    if (!m_pTravelLog && !title.IsEmpty()) m_strTitle = title;
    if (main && frame && frame->m_strFixedTitle.IsEmpty()) main->SetTabText(title, index);
    if (main && addressChanged && m_hWnd && IsWindowVisible() && m_bActive) main->SetAddressText(address);
}

void CPlenqExplorerView::OnProgressChange(long progress, long progressMax)
{
    if (!m_bActive || m_bClosing) return;
    CMainFrame* main = g_pMainFrame;
    m_nProgress = ProgressPercent(progress, progressMax);
    if (main) main->m_nShownProgress = m_nProgress;

    UpdateScrollTimer();

    if (m_nProgress >= 0) {
        int state = LoadingTabState(m_nProgress);
        if (state == m_nTabImage) return;
        if (main) m_nTabImage = main->SetTabStateIcon(state, GetTabIndex(), this);
        return;
    }
    ShowCompleteTabIcon();
    // The control reports a finished load with two zeros.
    if (progress == 0 && progressMax == 0) FocusAfterLoad();
}

void CPlenqExplorerView::FocusAfterLoad()
{
    CMainFrame* main = g_pMainFrame;
    CChildFrame* frame = GetChildFrame();
    if (!main || !main->m_bFocusAfterLoad || !frame || !main->m_hWnd || main->GetActiveChildFrame() != frame) return;
    // A blank tab waits for an address.
    if (m_strUrl == "about:blank") {
        if (IAddressBox* box = main->AddressInput()) box->SetFocus();
        return;
    }
    // The page takes the keys only when the user is in it already, never away from the boxes.
    HWND focus = ::GetFocus();
    auto within = [focus](HWND window) { return window && focus && (focus == window || ::IsChild(window, focus)); };
    if (within(main->m_pAddressBox ? main->m_pAddressBox->GetSafeHwnd() : nullptr) ||
        within(main->m_pSearchBox ? main->m_pSearchBox->GetSafeHwnd() : nullptr))
        return;
    if (within(m_hWnd)) frame->PostFocusView();
}

void CPlenqExplorerView::ShowCompleteTabIcon()
{
    CMainFrame* main = g_pMainFrame;
    if (!main) return;
    CChildFrame* frame = GetChildFrame();
    int state;
    if (frame && frame->m_bLocked) {
        state = kTabIconLocked;
    } else if (frame && frame->m_bProtected) {
        state = kTabIconProtected;
    } else {
        if (m_nTabImage == kTabIconBlank || m_nTabImage == kTabIconComplete) return;
        state = kTabIconComplete;
    }
    if (state == m_nTabImage) return;
    m_nTabImage = main->SetTabStateIcon(state, GetTabIndex(), this);
}

void CPlenqExplorerView::OnStatusTextChange(const CString& text)
{
    if (!m_bActive || m_bClosing) return;
    CMainFrame* main = g_pMainFrame;
    if (!main) return;
    // A page's own scrolling texts stay out of the status bar when the switch says so.
    if (g_bDisScrollText && !text.IsEmpty() && !IsControlStatusText(text)) return;
    bool empty = text.IsEmpty();
    if (empty && main->m_bLastStatusEmpty) return;
    main->m_bLastStatusEmpty = empty;
    main->PostStatusText(text);
}

void CPlenqExplorerView::OnCommandStateChange(long command, BOOL enable)
{
    if (command == kCommandBack) m_bCanBack = enable ? 1 : 0;
    else if (command == kCommandForward) m_bCanForward = enable ? 1 : 0;
}

void CPlenqExplorerView::OnDocumentComplete(const CString& url)
{
    if (m_bClosing) return;
    CMainFrame* main = g_pMainFrame;
    CChildFrame* frame = GetChildFrame();

    CString address = GetLocationURL();
    if (address.IsEmpty()) address = url;
    if (!address.IsEmpty()) m_strUrl = address;
    CString form = PathToFileUrl(address);

    // The popup list applied to the tab's own page once it has loaded.
    if (main && g_bKillPop && g_bKillListWin && !m_bListFiltered && !address.IsEmpty() && form == m_strUrl &&
        IsPopupBlocked(form) && main->ConfirmPopupBlock(form, 0)) {
        m_bListFiltered = 1;
        m_strBlockedUrl = form;
        m_nProgress = -10;
        m_bClosing = 1;
        main->RequestCloseTab(frame, -1);
        main->LogBlockedItem(form, 2);
        return;
    }

    // The top-level document is complete when no frame is pending.
    if (!m_pTopDispatch) {
        m_nProgress = -10;
        if (main && m_bActive && !address.IsEmpty()) {
            bool visible = m_hWnd && IsWindowVisible();
            if (main->m_bBlankMonitorClip && address == "about:blank") {
                CString clip = GetClipboardText();
                if (visible && !clip.IsEmpty() && (main->m_bBlankMonitorClip == 2 || IsAddressText(clip)))
                    main->SetAddressText(clip);
            } else if (visible) {
                main->SetAddressText(address);
            }
            main->m_nShownProgress = -1;
        }
        if (m_bActive) {
            ShowCompleteTabIcon();
            UpdateScrollTimer();
        } else if (main && m_strUrl != "about:blank") {
            m_nTabImage = main->SetTabStateIcon(kTabIconLoadedInBackground, GetTabIndex(), this);
        }

        // The locked home page: the system browser's start page is put back.
        if (main && g_bLockHomepage) {
            CString startPage;
            main->GetIeStartPage(startPage);
            if (startPage != main->m_strLockedHomePage) {
                if (startPage != "about:blank") main->SetIeStartPage(main->m_strLockedHomePage);
                else main->m_strLockedHomePage = startPage;
            }
        }
    }

    if (m_bNewWindowView && (m_nProgress == 100 || m_nProgress < 0)) SetBodyScroll();

    if (main && g_bAutoSetBG) {
        if (IDispatch* document = GetHtmlDocument()) {
            SetDocumentBackground(document, main->m_strBGColor);
            document->Release();
        }
    }

    if (main && main->m_bAutoRunExternal && !m_bToolsRun) {
        main->RunToolsAfterPageLoad(frame);
        m_bToolsRun = 1;
    }
}

// ---- Automatic scrolling ---------------------------------------------------------------------

void CPlenqExplorerView::StartScrollTimer()
{
    if (!m_hWnd || m_nScrollSpeed == 0) return;
    int interval = kMouseControlledScrollInterval;
    if (!g_pMainFrame || !g_pMainFrame->m_bMouseCtrlSpeed)
        interval = (int)(g_dScrollSpeed * 100 / (m_nScrollSpeed * m_nScrollSpeed));
    if (interval <= 0) interval = 1;
    m_nScrollInterval = interval;
    if (SetTimer(kScrollTimerId, (UINT)interval)) m_nScrollTimer = kScrollTimerId;
}

void CPlenqExplorerView::StopScrollTimer()
{
    if (m_nScrollTimer && m_hWnd) KillTimer(m_nScrollTimer);
    m_nScrollTimer = 0;
}

void CPlenqExplorerView::UpdateScrollTimer()
{
    if (!m_bAutoScroll) return;
    if (m_nScrollTimer) {
        if (m_nProgress >= 1 && m_nProgress <= 19) StopScrollTimer();
    } else if (m_nScrollSpeed != 0 && (m_nProgress == 100 || m_nProgress < 0 || !m_bScrollAfterLoad)) {
        StartScrollTimer();
    }
}

void CPlenqExplorerView::OnTimer(UINT_PTR id)
{
    if (m_bClosing) {
        KillTimer(id);
        if ((int)id == m_nScrollTimer) m_nScrollTimer = 0;
        if ((int)id == m_nRefreshTimer) m_nRefreshTimer = 0;
    }
    Default();
}

// ---- Window messages -------------------------------------------------------------------------

LRESULT CPlenqExplorerView::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CFixedHtmlView::OnParentNotify(wParam, lParam);
    UINT event = LOWORD(wParam);
    if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN || event == WM_XBUTTONDOWN) {
        try {
            OnPagePress(event, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        } catch (...) {
        }
    }
    return result;
}

void CPlenqExplorerView::OnPagePress(UINT message, POINT viewPoint)
{
    CMainFrame* main = g_pMainFrame;
    if (!main) return;
    POINT page = viewPoint;
    if (HWND pageWindow = PageWindow(m_wndBrowser.m_hWnd)) ::MapWindowPoints(m_hWnd, pageWindow, &page, 1);
    main->m_ptPress = page;

    const bool left = message == WM_LBUTTONDOWN, right = message == WM_RBUTTONDOWN;
    int command = left ? main->m_nLButtonDown : right ? main->m_nRButtonDown : 0;
    if (command) {
        if (RunMouseCommand(command)) m_inputTime = Now();
        if (right) {
            ::SetCapture(m_hWnd);
            m_bGestureCapture = 1;
            main->m_bGestureStarted = 0;
        }
        return;
    }

    CChildFrame* frame = GetChildFrame();
    if (g_bLinkInNewWindow || (frame && frame->m_bLocked) || g_bKillAutoWin) {
        if (left) {
            m_inputTime = Now();
            m_nClickState = 0;
            m_bUserInput = 1;
            m_clickPoint = page;
            return;
        }
        if (!right) {
            m_nClickState = 0;
            return;
        }
        m_rightDownTime = Now();
        m_bUserInput = 0;
        m_nClickState = 1;
    } else if (!right) {
        return;
    }

    // A right press starts gesture tracking or page dragging.
    if (main->m_bRMouseDrag || main->m_bRMouseGesture) {
        ::SetCapture(m_hWnd);
        m_gestureStart = page;
        m_gesturePoint = page;
        m_bGestureCapture = 1;
        ResetGestureState();
        main->m_bGestureStarted = 1;
    }
}

void CPlenqExplorerView::OnLButtonUp(UINT, POINT)
{
    if (m_bGestureCapture) {
        m_bGestureCapture = 0;
        ::ReleaseCapture();
    }
    Default();
}

void CPlenqExplorerView::OnSize(UINT, int cx, int cy)
{
    Default();
    // The control's border lies outside the view.
    if (m_wndBrowser.m_hWnd && cx > 0 && cy > 0) m_wndBrowser.MoveWindow(-2, -2, cx + 4, cy + 4);
}

void CPlenqExplorerView::OnDestroy()
{
    StopScrollTimer();
    if (m_nRefreshTimer) KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;
    CFixedHtmlView::OnDestroy();
}
