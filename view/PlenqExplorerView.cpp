/*
 * Embeds an HTML control as a tabbed page view and decides, for each navigation and new-window
 * request the control reports, whether the page loads here, moves to a new tab, goes to the shell,
 * FTP program or download manager, or is blocked and its tab closed. The control's title,
 * progress, status, command-state and completion events keep the tab's caption, strip icon,
 * progress, address text and secure-page flag up to date through the host (m_pHost) and tab set
 * (m_pTabs). Presses on the page arrive as WM_PARENTNOTIFY and record the input time and click
 * point that the popup decisions later compare against a time bound; right presses start mouse
 * capture for gestures or dragging. Per-view state is put back by ResetState when a tab is reused,
 * program-wide switches are globals, and the gesture buffers are static, so they are shared by
 * every instance of the class. Scroll and refresh timers are killed in ResetState and OnDestroy.
 */
#include "view/PlenqExplorerView.h"
#include "view/ControlServices.h"
#include "common/DownloadControl.h"
#include "view/NavigationPolicy.h"
#include "view/PageText.h"
#include "common/ShellStart.h"
#include "common/RunState.h"
#include "common/Utils.h"
#include "common/FrameSeam.h"
#include "view/RightButton.h"
#include "common/Options.h"
#include "view/OpenTabRequest.h"
#include "view/ChildFrame.h"
#include <windowsx.h>
#include "res/proxy_res.h"
#include "res/view_res.h"
#include "res/pagecmds_res.h"
#include "res/pagetools_res.h"
#include "common/Guard.h"

// Static, so one buffer serves every view: ResetGestureState in any view clears it for all of
// them.
char CPlenqExplorerView::s_gestureRing[9] = {};
// Write and read positions into s_gestureRing; both go back to zero with ResetGestureState.
int CPlenqExplorerView::s_nGestureWrite = 0;
int CPlenqExplorerView::s_nGestureRead = 0;
char CPlenqExplorerView::s_gestureLetters[9] = {};

namespace {

const long kCommandForward = 1;  // CSC_NAVIGATEFORWARD
const long kCommandBack = 2;     // CSC_NAVIGATEBACK
// Milliseconds per scroll tick when the mouse option controls the speed; SetTimer takes its period
// in milliseconds.
const int kMouseControlledScrollInterval = 950;

bool BeginsWith(const CString& text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }


}  // namespace

// Range entries send several command IDs to one handler, which must tell them apart by the ID it
// receives.
BEGIN_MESSAGE_MAP(CPlenqExplorerView, CFixedHtmlView)
    ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(ID_GO_BACK, OnGoBack)
    ON_COMMAND(ID_GO_FORWARD, OnGoForward)
    ON_UPDATE_COMMAND_UI(ID_GO_BACK, OnUpdateGoBack)
    ON_UPDATE_COMMAND_UI(ID_GO_FORWARD, OnUpdateGoForward)
    ON_COMMAND_RANGE(ID_EDIT_COPY, ID_EDIT_CUT, OnEditCommand)
    ON_COMMAND_RANGE(ID_EDIT_PASTE, ID_EDIT_PASTE, OnEditCommand)
    ON_COMMAND_RANGE(ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, OnEditCommand)
    ON_COMMAND(ID_EDIT_FIND, OnFind)
    ON_COMMAND_RANGE(ID_DOWNLOAD_IMAGES, ID_DOWNLOAD_SOUNDS, OnDownloadSwitch)
    ON_COMMAND_RANGE(ID_DOWNLOAD_SCRIPTS, ID_DOWNLOAD_SCRIPTS, OnDownloadSwitch)
    ON_COMMAND_RANGE(ID_DOWNLOAD_JAVA, ID_DOWNLOAD_ACTIVEX, OnDownloadSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DOWNLOAD_IMAGES, ID_DOWNLOAD_SOUNDS, OnUpdateDownloadSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DOWNLOAD_SCRIPTS, ID_DOWNLOAD_SCRIPTS, OnUpdateDownloadSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DOWNLOAD_JAVA, ID_DOWNLOAD_ACTIVEX, OnUpdateDownloadSwitch)
    ON_COMMAND(ID_ENABLE_WEB_PROXY, OnWebProxy)
    ON_UPDATE_COMMAND_UI(ID_ENABLE_WEB_PROXY, OnUpdateWebProxy)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_SIZE_LARGEST, ID_TEXT_SIZE_SMALLEST, OnUpdateTextSize)
    ON_COMMAND(ID_VIEW_SAVE_AS, OnSave)
    ON_COMMAND(ID_VIEW_SAVE_HTML, OnSaveHtml)
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
    ON_COMMAND(ID_VIEW_PROPERTIES, OnProperties)
    ON_COMMAND(ID_VIEW_AUTO_SORT_SAVE, OnAutoSortSave)
    ON_COMMAND(ID_VIEW_AUTO_SAVE, AutoSavePage)
    ON_COMMAND(ID_IMPORT_EXPORT, OnImportExport)
    ON_COMMAND(ID_SCROLL_AFTER_LOAD, OnScrollAfterLoad)
    ON_UPDATE_COMMAND_UI(ID_SCROLL_AFTER_LOAD, OnUpdateScrollAfterLoad)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SCROLL_SPEED_SLOW, ID_SCROLL_SPEED_FAST, OnUpdateScrollSpeed)
    ON_COMMAND(ID_AUTO_SCROLL, OnAutoScroll)
    ON_UPDATE_COMMAND_UI(ID_AUTO_SCROLL, OnUpdateAutoScroll)
    ON_UPDATE_COMMAND_UI_RANGE(ID_AUTO_SCROLL_LINE, ID_AUTO_SCROLL_PAGE, OnUpdateScrollPage)
    ON_COMMAND(ID_AUTO_REFRESH, OnAutoRefresh)
    ON_UPDATE_COMMAND_UI(ID_AUTO_REFRESH, OnUpdateAutoRefresh)
    ON_COMMAND(ID_REFRESH_FREQUENCY, OnRefreshFrequency)
    ON_COMMAND_RANGE(ID_ZOOM_50, ID_ZOOM_OUT, OnZoom)
END_MESSAGE_MAP()

CPlenqExplorerView::CPlenqExplorerView(CChildFrame* frame) : CFixedHtmlView(frame)
{
    // The host may be null here; then the refresh period falls back to 60 seconds and the download
    // flags to the stored control defaults.
    IViewHost* host = m_pHost;
    m_nProgress = -1;
    // -1 means no position in the fallback history yet.
    m_nHistoryPos = -1;
    m_nTextSize = g_nDefFontSize;
    m_nRefreshSeconds = host ? host->FrameOptions().m_nAutoRefresh : 60;
    // Both copies start equal; the zone rules in OnBeforeNavigate2 may change m_dwDlFlags and
    // later restore it from m_dwUserDlFlags.
    m_dwDlFlags = m_dwUserDlFlags = DefaultDownloadFlags();
    ResetGestureState();
}

CPlenqExplorerView::~CPlenqExplorerView() {}

// Frame options win when there is a host; otherwise the defaults read by
// ReadDownloadControlDefaults are used.
DWORD CPlenqExplorerView::DefaultDownloadFlags() const
{
    IViewHost* host = m_pHost;
    return host ? host->FrameOptions().m_dwDefaultProperty : ReadDownloadControlDefaults();
}

void CPlenqExplorerView::ResetGestureState()
{
    memset(s_gestureRing, 0, sizeof s_gestureRing);
    memset(s_gestureLetters, 0, sizeof s_gestureLetters);
    s_nGestureWrite = 0;
    s_nGestureRead = 0;
}

// Returns -2 when either the frame or the tab set is missing; the value is passed straight on to
// the tab set calls.
int CPlenqExplorerView::GetTabIndex() const
{
    CChildFrame* frame = GetChildFrame();
    return frame && m_pTabs ? m_pTabs->FindTabIndex(frame) : -2;
}

// ---- State -----------------------------------------------------------------------------------

void CPlenqExplorerView::ResetState()
{
    // Puts the view back to the state of a fresh tab so a reused tab keeps nothing of its last
    // page; KillTimer needs a live window, so it runs only while m_hWnd exists, but the timer IDs
    // are cleared either way.
    StopScrollTimer();
    if (m_nRefreshTimer && m_hWnd) KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;

    m_bToolsRun = m_bNoSelfRefresh = m_bSortSave = m_bPopupTab = m_bGestureCapture = m_bSecure = 0;
    m_bReusedBlank = 0;
    // Scrolling after load is on by default; m_bNavigateHere = 1 makes the next navigation count
    // as started by the program, and m_bItemPending = 1 lets the first navigation show the tab
    // item (step 15 of OnBeforeNavigate2).
    m_bScrollAfterLoad = 1;
    m_bAutoScroll = m_bAutoRefresh = 0;
    m_bNavigateHere = 1;
    m_bItemPending = 1;
    m_bNewWindowView = m_bWebProxy = m_bListFiltered = m_bActive = 0;
    m_nLinkOpenFlags = m_nDupChecks = 0;
    m_nTabImage = -1;
    m_nScrollSpeed = 1;
    m_nScrollStep = 0;
    IViewHost* host = m_pHost;
    m_nRefreshSeconds = host ? host->FrameOptions().m_nAutoRefresh : 60;
    // Cleared before the flags are read so the zone rules of step 6 apply to this tab again.
    m_bHasOwnDlFlags = 0;
    m_dwDlFlags = m_dwUserDlFlags = DefaultDownloadFlags();
    m_strApprovedUrl.Empty();
    m_strFindState.Empty();
    m_strFindText.Empty();
    m_bFindBackward = m_bHighlighted = 0;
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
    // OnDocumentComplete treats a null top dispatch as the top-level document being complete.
    SetTopDispatch(nullptr);
    ResetGestureState();
}

// Marks the flags as the tab's own, so step 6 of OnBeforeNavigate2 no longer changes them by zone;
// both copies are set so a zone restore returns to these flags.
void CPlenqExplorerView::SetDownloadFlags(DWORD flags)
{
    m_bHasOwnDlFlags = 1;
    m_dwDlFlags = m_dwUserDlFlags = flags;
}

// Copies the current flags to the user copy, then tells the control that the download-control
// ambient property changed so it asks again through OnAmbientProperty; the IOleControl reference
// is released after the call.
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
    // The document reference from GetHtmlDocument is released after SetDocumentBodyScroll.
    if (IDispatch* document = GetHtmlDocument()) {
        SetDocumentBodyScroll(document);
        document->Release();
    }
}

// Answers only the download-control ambient property; every other DISPID, or a null VARIANT, goes
// to the base class.
BOOL CPlenqExplorerView::OnAmbientProperty(COleControlSite* site, DISPID dispid, VARIANT* var)
{
    if (dispid != kDispidAmbientDlControl || !var) return CFixedHtmlView::OnAmbientProperty(site, dispid, var);
    DWORD flags = m_dwDlFlags;
    // ActiveX controls are never downloaded while the switch is on, whatever the tab says.
    IViewHost* host = m_pHost;
    if (!host || host->FrameOptions().m_bDisDownActivex) flags |= kNoActiveXDownload;
    // Frees whatever the VARIANT held before it is overwritten as a 4-byte integer.
    VariantClear(var);
    var->vt = VT_I4;
    var->lVal = (LONG)flags;
    return TRUE;
}

// ---- Loading pages ---------------------------------------------------------------------------

void CPlenqExplorerView::OpenInView(int mode, const CString& url)
{
    // The view has no scroll sizes of its own to fit: the control fills it.
    IViewHost* host = m_pHost;
    // Set before any navigation starts so OnBeforeNavigate2 treats it as started by the program.
    m_bNavigateHere = 1;
    OnInitialUpdate();
    // Home mode goes home; an address mode loads the given URL, or the blank page when the URL is
    // empty and the view is not already on it (compared ignoring case); any other mode loads the
    // blank page unless the view is already exactly on it.
    if (mode == kViewHomePage) {
        GoHome();
    } else if (mode == kViewAddress || mode == kViewAddressAlso) {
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
    } else if (m_bItemPending && host) {
        // The blank page is there already: the new tab shows now.
        host->ShowNewTab(GetChildFrame());
    }
    // The tab's web proxy is taken from the frame options after the navigation is started.
    if (host) m_strWebProxy = host->FrameOptions().m_strDefaultWebProxy;
}

// ---- Navigation decisions --------------------------------------------------------------------

namespace {

// Brings tab item index to the front: its frame active in the MDI client, its item selected.
void ActivateTabAt(IViewHost* host, ITabSet* tabs, int index)
{
    // Frames already closing are skipped, so a tab on its way out is never brought to the front.
    CChildFrame* frame = tabs->GetTabFrame(index);
    if (!frame || frame->m_bClosing) return;
    host->ActivateTabWindow(frame);
}

// The links a new window's decision may ask for, from this view and its frame.
class ViewLinks : public INewWindowLinks
{
public:
    // Adapter that lets DecideNewWindow read the link under the last left click and the link under
    // the right-button point kept by the host, both looked up with GetLinkAt in page coordinates.
    ViewLinks(CPlenqExplorerView* view, IViewHost* host) : m_view(view), m_host(host) {}
    CString ClickedLink() override { return m_view->GetLinkAt(m_view->m_clickPoint.x, m_view->m_clickPoint.y); }
    CString RememberedLink() override
    {
        const POINT& link = m_host->RightButton().State().m_ptLink;
        return m_view->GetLinkAt(link.x, link.y);
    }
    BOOL IsBusy() override { return m_view->GetBusy() != 0; }

private:
    CPlenqExplorerView* m_view;
    IViewHost* m_host;
};

}  // namespace

void CPlenqExplorerView::OnBeforeNavigate2(const CString& url, DWORD flags, const CString& targetFrameName,
                                           BOOL hasPostData, const CString& headers, BOOL* cancel)
{
    // The control may pass a null cancel pointer; a local then takes the writes so each step can
    // set *cancel without a check.
    BOOL ignored = FALSE;
    if (!cancel) cancel = &ignored;

    // 1. Nothing for a closing tab; every navigation of a tab that forbids it is dropped.
    if (m_bClosing) return;
    // The base handler runs before any decision made here, even for a tab that forbids its own
    // navigations.
    CFixedHtmlView::OnBeforeNavigate2(url, flags, targetFrameName, hasPostData, headers, cancel);
    if (m_bNoSelfRefresh) {
        *cancel = TRUE;
        return;
    }
    IViewHost* host = m_pHost;
    if (!host) return;
    CFrameOptions& options = host->FrameOptions();
    CChildFrame* frame = GetChildFrame();
    // The program's mark belongs to this navigation, wherever the steps below send it.
    const BOOL navigateHere = m_bNavigateHere;
    const BOOL startedByProgram = m_bNavigateHere && !m_bNewWindowView;
    m_bNavigateHere = 0;

    // 2. Links to watched file types go to the download manager.
    if (host->IsMonitoredDownload(url)) {
        *cancel = TRUE;
        host->HandOffDownload(url, frame);
        return;
    }
    // 3. FTP addresses go to the FTP program unless Ctrl is held.
    const bool ftp = BeginsWith(url, "ftp://") || BeginsWith(url, "ftp.");
    // GetKeyState returns a negative value while Ctrl is down, so ">= 0" means Ctrl is up; if
    // OpenFtpUrl fails the address loads in this tab.
    if (options.m_nFtpOpenType != 0 && ftp && ::GetKeyState(VK_CONTROL) >= 0 && host->OpenFtpUrl(url)) {
        *cancel = TRUE;
        return;
    }
    // 4. Local folders open in the shell. A page may only ask for a folder of this computer
    // that exists; shell names, network paths and the like only when the program navigated.
    bool pageAskedForFolder = false;
    // A page may only open an existing local folder; a navigation the program started may open any
    // shell address; a refused request falls through and loads as a normal navigation of this tab.
    if (options.m_bOpenFolderOut && IsShellFolderAddress(url)) {
        if (startedByProgram || IsExistingLocalFolder(url)) {
            CWnd* mainWindow = host ? host->GetFrameWnd() : nullptr;
            FrameShellExecute(mainWindow ? mainWindow->m_hWnd : nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
            *cancel = TRUE;
            return;
        }
        // Refused to the page: it stays a navigation of this tab, never one the program starts
        // in a new tab.
        pageAskedForFolder = true;
    }

    // 5. Prepare.
    m_bToolsRun = 0;
    m_strFindState.Empty();
    m_strFindText.Empty();
    host->Navigation().SetLatestNavigationUrl(url);
    // The file-URL form of the address is what steps 6, 10 and 12 compare with the tab's address
    // and the popup lists.
    CString form = PathToFileUrl(url);

    // 6. Download restrictions by the zone of the address.
    if (options.m_bDownAll && !m_bHasOwnDlFlags) {
        // kDlFlagsUser restores the user's flags, kDlFlagsFull gives full downloads, any other
        // result leaves m_dwDlFlags as it is; tabs with their own flags are skipped.
        int change = DownloadFlagsByZone(options.m_bDownAll, host->Navigation().GetUrlZone(m_strUrl), host->Navigation().GetUrlZone(url),
                                         IsSamePlace(form, m_strUrl));
        if (change == kDlFlagsUser) m_dwDlFlags = m_dwUserDlFlags;
        else if (change == kDlFlagsFull) m_dwDlFlags = kFullDownloadFlags;
    }

    // 7. The address just moved to a new tab, asked for again after the same click.
    double sinceInput = 0;
    // True only when the input time can be read and lies strictly inside the bound: with a bound
    // of 2 s, a click 0.5 s ago counts, one 3 s ago does not, and an elapsed time of zero does
    // not.
    const bool withinBound =
        PolicySecondsSince(m_inputTime, &sinceInput) && sinceInput > 0 && sinceInput < options.PopupBoundSeconds();
    // The link was already moved to a new tab by step 8; the same address asked for again after
    // that click is dropped here. The remembered address is cleared in both cases, so it matches
    // only the very next navigation.
    if (!m_strApprovedUrl.IsEmpty() && m_strApprovedUrl == url && withinBound) {
        m_strApprovedUrl.Empty();
        *cancel = TRUE;
        return;
    }
    m_strApprovedUrl.Empty();

    // 8. Links that open in a new tab.
    if (g_bLinkInNewWindow || (frame && frame->m_bLocked) || m_nLinkOpenFlags) {
        bool newTab = false;
        if (m_inputTime && !hasPostData && withinBound) {
            // With popup and duplicate-window killing both on, a tab already showing the address
            // is brought to the front instead of loading it again.
            int shown = g_bKillPop && g_bKillDupWin ? host->Navigation().FindTabByUrl(url, frame) : -1;
            if (shown >= 0) {
                *cancel = TRUE;
                if (m_pTabs->GetTabFrame(shown) != frame) ActivateTabAt(host, m_pTabs, shown);
            } else {
                newTab = true;
            }
        } else {
            m_inputTime = 0;
        }
        if (newTab && !navigateHere && !pageAskedForFolder) {
            if (url.Find("javascript:") >= 0 || url.Find("vbscript:") >= 0) {
                // Scripts run in the page.
            } else if (url.Find("mailto:") >= 0 || (!m_strUrl.IsEmpty() && BeginsWith(url, m_strUrl + "#"))) {
                m_nLinkOpenFlags = 0;
            } else if (MoveLinkToNewTab(url)) {
                *cancel = TRUE;
                // Remembered so step 7 drops the page's repeated request for the same address.
                m_strApprovedUrl = url;
                return;
            } else {
                m_nLinkOpenFlags = 0;
            }
        }
    }

    // 9. (The program's mark was taken above.)
    // 10. The popup filter: the lists for the tab's own address, and duplicate windows.
    bool listBlocked = false;
    if (g_bKillPop) {
        const bool page = !url.IsEmpty() && url != "about:blank";
        // The list check applies only to the tab's own address (form equal to m_strUrl) and only
        // after ConfirmPopupBlock agrees.
        if (g_bKillListWin && page && form == m_strUrl && host->Navigation().PopupVerdict().IsPopupBlocked(form) &&
            host->ConfirmPopupBlock(form, 0)) {
            *cancel = TRUE;
            m_bListFiltered = 1;
            m_strBlockedUrl = form;
            m_nProgress = -1;
            host->LogBlockedItem(form, 2);
            listBlocked = true;
        } else {
            ShowLoadingState(url);
        }
        // OnNewWindow2 sets m_nDupChecks to 1, so a new-window view checks only its first page
        // navigation for a duplicate tab.
        if (g_bKillDupWin && m_nDupChecks > 0 && !m_bListFiltered && m_bNewWindowView && page) {
            --m_nDupChecks;
            int shown = host->Navigation().FindTabByUrl(url, frame);
            if (shown >= 0) {
                *cancel = TRUE;
                m_bListFiltered = 1;
                m_strBlockedUrl = form;
                m_nProgress = -1;
                m_nDupChecks = 0;
                if (m_pTabs->GetTabFrame(shown) != frame) ActivateTabAt(host, m_pTabs, shown);
            } else {
                ShowLoadingState(url);
            }
        }
    }

    // 11. A cancelled navigation ends the popup check; a tab blocked by the lists closes now.
    if (*cancel) {
        m_bPopupTab = 0;
        // m_bClosing is set before the close request so the control's later events return early in
        // every handler that tests it.
        if (listBlocked) {
            m_bClosing = 1;
            host->RequestCloseTab(frame, -1);
        }
    }

    // 12. A popup tab is checked against the popup lists at its first navigation.
    if (m_bPopupTab) {
        // Cleared before the check, so a popup tab is judged only at its first navigation.
        m_bPopupTab = 0;
        if (host->Navigation().PopupVerdict().IsPopupNotExcepted(form) && host->ConfirmPopupBlock(form, 1)) {
            *cancel = TRUE;
            m_bListFiltered = 1;
            m_strBlockedUrl = form;
            m_nProgress = -1;
            m_bClosing = 1;
            host->RequestCloseTab(frame, -1);
            host->LogBlockedItem(form, 0);
            return;
        }
    }

    // 13. Security.
    if (!BeginsWith(url, "https")) m_bSecure = 0;
    if (m_bActive) host->Navigation().m_bSecurePage = m_bSecure;

    // 14. A reused blank tab comes to the front.
    if (m_bReusedBlank && !m_bListFiltered && frame) {
        // A reused blank tab comes to the front unless it was opened in the background;
        // m_bActivate is a one-shot and is cleared once used.
        if (!(frame->m_nOpenFlags & kOpenBackground) && (options.m_bActiveNew || frame->m_bActivate)) {
            frame->m_bActivate = 0;
            host->ActivateTabWindow(frame);
        }
    }
    m_bReusedBlank = 0;

    // 15. A new tab's first navigation shows the tab with its item on the strip.
    if (!m_bListFiltered && m_bItemPending && frame) host->ShowNewTab(frame);
}

void CPlenqExplorerView::ShowLoadingState(const CString& url)
{
    // Progress 0 is recorded for every view, but only the active tab changes the shown progress
    // and icon.
    m_nProgress = 0;
    IViewHost* host = m_pHost;
    if (!m_bActive || !host) return;
    if (BeginsWith(url, "http:") || BeginsWith(url, "file:") || IsDrivePath(url)) {
        m_pTabs->SetShownProgress(0);
        m_nTabImage = m_pTabs->SetTabStateIcon(1, GetTabIndex(), this);
    }
}

// Opens a background tab, copies this tab's download flags into it and navigates it; the new
// view's mark keeps step 8 of its own OnBeforeNavigate2 from moving the link once more. Returns
// FALSE when no tab or view was made, and the caller then loads the link here.
BOOL CPlenqExplorerView::MoveLinkToNewTab(const CString& url)
{
    IViewHost* host = m_pHost;
    OpenTabRequest request;
    request.nOpenMode = kOpenTabOnly;
    request.nViewMode = kViewHomePage;
    request.pOpener = this;
    request.bActivate = FALSE;
    CChildFrame* frame = host ? host->OpenUrlInNewTab(request) : nullptr;
    CPlenqExplorerView* view = frame ? frame->m_pView : nullptr;
    if (!view) return FALSE;
    view->m_bHasOwnDlFlags = m_bHasOwnDlFlags;
    view->m_dwDlFlags = m_dwDlFlags;
    view->m_dwUserDlFlags = m_dwUserDlFlags;
    view->m_bNavigateHere = 1;
    view->m_bNewWindowView = 0;
    view->m_nProgress = 0;
    TakeLinkOpenFlags(frame, view);
    view->Navigate(url);
    return TRUE;
}

// Hands this view's link open flags to the new frame and consumes them; e.g. kOpenForeground alone
// sets m_bActivate and makes the new view active, while kOpenBackground keeps it inactive whatever
// the option says.
void CPlenqExplorerView::TakeLinkOpenFlags(CChildFrame* frame, CPlenqExplorerView* view)
{
    const int flags = m_nLinkOpenFlags;
    frame->m_nOpenFlags = flags;
    frame->m_bActivate = (flags & kOpenForeground) ? 1 : 0;
    IViewHost* host = m_pHost;
    if (!(flags & kOpenBackground) && ((host && host->FrameOptions().m_bActiveNew) || (flags & kOpenForeground)))
        view->m_bActive = 1;
    m_nLinkOpenFlags = 0;
}

void CPlenqExplorerView::OnNewWindow2(IDispatch** dispatchOut, BOOL* cancel)
{
    BOOL ignored = FALSE;
    if (!cancel) cancel = &ignored;
    // 1. Blocked until the window is let through.
    *cancel = TRUE;
    if (dispatchOut) *dispatchOut = nullptr;
    IViewHost* host = m_pHost;
    if (m_bClosing || !host) return;
    CFrameOptions& options = host->FrameOptions();

    // 2. Windows the page opens by itself are judged by the time since the user's input.
    NewWindowState state;
    state.bKillPop = g_bKillPop;
    state.bKillAutoWin = g_bKillAutoWin;
    state.bFilterRefresh = options.m_bFilterRefresh;
    state.dBound = options.PopupBoundSeconds();
    state.inputTime = m_inputTime;
    state.bUserInput = m_bUserInput;
    state.nProgress = m_nProgress;
    state.nClickState = m_nClickState;
    ViewLinks links(this, host);
    // DecideNewWindow may change the progress and click state it reads, so both are copied back
    // afterwards.
    BOOL allowed = DecideNewWindow(state, links);
    m_nProgress = state.nProgress;
    m_nClickState = state.nClickState;

    // 3. Blocked: counted, or opened as a popup tab that checks its address first.
    if (!allowed) {
        // With the filter output option off, a blocked window is counted, optionally announced by
        // a sound, and dropped; with it on, the window still opens, as a popup tab that step 12 of
        // OnBeforeNavigate2 checks.
        if (!options.m_bOutputSaveFilter) {
            ++host->Navigation().m_nBlockedPopups;
            if (options.m_bPlayPopupFilterSound) FramePlaySound(host->ProgramFolder() + "Resource\\PopFilter.wav");
            return;
        }
        host->Navigation().m_bNextTabIsPopup = 1;
    }

    // 4. Let through: a new tab takes the window.
    m_bUserInput = 0;
    OpenTabRequest request;
    request.nOpenMode = kOpenTabOnly;
    request.nViewMode = kViewHomePage;
    request.pOpener = this;
    request.bActivate = FALSE;
    CChildFrame* frame = host->OpenUrlInNewTab(request);
    CPlenqExplorerView* view = frame ? frame->m_pView : nullptr;
    if (!view) {
        // The mark is for the window that was to open, not for a later one.
        host->Navigation().m_bNextTabIsPopup = 0;
        return;
    }
    // The host's mark is moved onto the new view and cleared, so it reaches no other tab.
    if (host->Navigation().m_bNextTabIsPopup) {
        view->m_bPopupTab = 1;
        host->Navigation().m_bNextTabIsPopup = 0;
    }
    if (m_nLinkOpenFlags) TakeLinkOpenFlags(frame, view);
    if (CChildFrame* opener = GetChildFrame()) {
        // Opening the frame already recorded clears the record; any other frame is recorded with
        // the time it opened.
        if (opener->m_pLastOpened == frame) {
            opener->m_pLastOpened = nullptr;
        } else {
            opener->m_pLastOpened = frame;
            opener->m_lastOpenedTime = Now();
        }
    }
    view->m_dwDlFlags = m_dwDlFlags;
    view->m_bNewWindowView = 1;
    view->m_bListFiltered = 0;
    view->m_bClosing = 0;
    // Allows exactly one duplicate-tab check in step 10 of the new view's first navigation.
    view->m_nDupChecks = 1;
    view->m_nProgress = 0;
    IDispatch* application = view->GetApplication();
    // The application dispatch goes back to the control with cancel FALSE, so the page's new
    // window loads in this tab; the reference then belongs to the caller, and otherwise it is
    // released here.
    if (application && dispatchOut) {
        *dispatchOut = application;
        *cancel = FALSE;
        return;
    }
    if (application) application->Release();
    // No window to hand back: the tab that was to take it goes again.
    view->m_bClosing = 1;
    host->RequestCloseTab(frame, -1);
}

// The reported URL is unused; the control's current location is read instead.
void CPlenqExplorerView::OnNavigateComplete2(const CString&)
{
    // 1.
    if (m_bClosing) return;
    IViewHost* host = m_pHost;
    CWnd* mainWindow = host ? host->GetFrameWnd() : nullptr;
    CString address = GetLocationURL();
    CChildFrame* frame = GetChildFrame();

    // 2. A tab blocked by a filter closes when the control reports the cancelled navigation;
    // a window that never showed (its frame hidden, no item on the strip) closes at once while
    // the main window is shown. A tab on the strip is never closed for a hidden frame.
    const bool frameHidden =
        host && frame && frame->m_hWnd && !(frame->GetStyle() & WS_VISIBLE) && m_pTabs->FindTabIndex(frame) < 0;
    if (host && frame && ((m_bListFiltered && m_bNewWindowView) || frameHidden) && !address.IsEmpty()) {
        bool close;
        if (mainWindow && mainWindow->m_hWnd && ::IsWindowVisible(mainWindow->m_hWnd) && frameHidden) {
            close = true;
        } else {
            CString cancelPage = "navcancl.htm#" + m_strBlockedUrl;
            close = address.Right(cancelPage.GetLength()) == cancelPage || address == "about:NavigationCanceled" ||
                    address == m_strBlockedUrl;
        }
        if (close) {
            m_bClosing = 1;
            host->RequestCloseTab(frame, -1);
            m_bListFiltered = 0;
            return;
        }
    }

    // 3. The open pages changed; an https page tells whether it is secure.
    if (host) host->MarkTabsChanged();
    if (BeginsWith(address, "https")) {
        m_bSecure = 0;
        if (IDispatch* document = GetHtmlDocument()) {
            CString protocol = GetDispatchString(document, L"protocol");
            // The document's protocol name is compared with one English name and two other
            // strings; the two searches start at index 1 and must find the text at index 1 or
            // later.
            m_bSecure = protocol == "HyperText Transfer Protocol with Privacy" || protocol.Find("私人验证", 1) >= 1 ||
                        protocol.Find("\xAB\x4F\xB1\x4B", 1) >= 1;
            document->Release();
        }
    }
    if (m_bActive && host) host->Navigation().m_bSecurePage = m_bSecure;
}

// ---- Page events -----------------------------------------------------------------------------

void CPlenqExplorerView::OnTitleChange(const CString& title)
{
    // The title goes to the frame and the tab caption, and, unless it is the blank page or an
    // error page title, is noted for the typed address.
    if (m_bClosing) return;
    IViewHost* host = m_pHost;
    CChildFrame* frame = GetChildFrame();
    int index = GetTabIndex();
    if (frame) {
        frame->m_strTitle = title;
        if (host) host->SetCaptionOfTab(title, index);
    }

    // The title of a typed address that leads to this page.
    if (host && title != "about:blank" && !IsErrorPageTitle(title)) host->NoteTypedUrlTitle(m_strUrl, title);

    bool addressChanged = false;
    CString address = GetLocationURL();
    if (!address.IsEmpty()) {
        if (address != m_strUrl) {
            m_strUrl = address;
            addressChanged = true;
        }
        // Without a travel log the view keeps its own history and page title.
        if (!m_pTravelLog) UpdateFallbackHistory(address);
    }
    if (!m_pTravelLog && !title.IsEmpty()) m_strTitle = title;
    // A tab with a fixed title keeps it; the address box changes only when the address changed and
    // this tab is visible and active.
    if (host && frame && frame->m_strFixedTitle.IsEmpty()) host->SetTabText(title, index);
    if (host && addressChanged && m_hWnd && IsWindowVisible() && m_bActive) host->SetAddressText(address);
}

void CPlenqExplorerView::OnProgressChange(long progress, long progressMax)
{
    // Only the active tab shows progress; background tabs update their icon in OnDocumentComplete.
    if (!m_bActive || m_bClosing) return;
    m_nProgress = ProgressPercent(progress, progressMax);
    if (m_pTabs) m_pTabs->SetShownProgress(m_nProgress);

    UpdateScrollTimer();

    // A non-negative percentage shows the loading icon for that stage, skipping the tab set call
    // when the state is unchanged; a negative one shows the completed icon.
    if (m_nProgress >= 0) {
        int state = LoadingTabState(m_nProgress);
        if (state == m_nTabImage) return;
        if (m_pTabs) m_nTabImage = m_pTabs->SetTabStateIcon(state, GetTabIndex(), this);
        return;
    }
    ShowCompleteTabIcon();
    // The control reports a finished load with two zeros.
    if (progress == 0 && progressMax == 0) FocusAfterLoad();
}

// Acts only for the active child frame when the host asks for focus after load: a blank tab
// focuses the address input, and a loaded page takes focus only when focus is already in the view,
// never from the input boxes.
void CPlenqExplorerView::FocusAfterLoad()
{
    IViewHost* host = m_pHost;
    CWnd* mainWindow = host ? host->GetFrameWnd() : nullptr;
    CChildFrame* frame = GetChildFrame();
    if (!host || !host->FocusesPageAfterLoad() || !frame || !mainWindow || !mainWindow->m_hWnd ||
        host->GetActiveChildFrame() != frame)
        return;
    // A blank tab waits for an address.
    if (m_strUrl == "about:blank") {
        host->FocusAddressInput();
        return;
    }
    // The page takes the keys only when the user is in it already, never away from the boxes.
    if (host->InputBoxHasFocus()) return;
    HWND focus = ::GetFocus();
    if (m_hWnd && focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus))) frame->PostFocusView();
}

// Locked beats protected, which beats complete; a blank or completed icon is left as is, and the
// tab set call returns the icon state that is stored.
void CPlenqExplorerView::ShowCompleteTabIcon()
{
    IViewHost* host = m_pHost;
    if (!host) return;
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
    m_nTabImage = m_pTabs->SetTabStateIcon(state, GetTabIndex(), this);
}

void CPlenqExplorerView::OnStatusTextChange(const CString& text)
{
    if (!m_bActive || m_bClosing) return;
    IViewHost* host = m_pHost;
    if (!host) return;
    // A page's own scrolling texts stay out of the status bar when the switch says so.
    if (g_bDisScrollText && !text.IsEmpty() && !IsControlStatusText(text)) return;
    host->ShowPageStatusText(text);
}

void CPlenqExplorerView::OnCommandStateChange(long command, BOOL enable)
{
    // The control reports back and forward availability separately; other commands are ignored.
    if (command == kCommandBack) m_bCanBack = enable ? 1 : 0;
    else if (command == kCommandForward) m_bCanForward = enable ? 1 : 0;
}

void CPlenqExplorerView::OnDocumentComplete(const CString& url)
{
    if (m_bClosing) return;
    IViewHost* host = m_pHost;
    CChildFrame* frame = GetChildFrame();

    // The control's location is preferred; the event URL is used only when the location is empty.
    CString address = GetLocationURL();
    if (address.IsEmpty()) address = url;
    if (!address.IsEmpty()) m_strUrl = address;
    CString form = PathToFileUrl(address);

    // The popup list applied to the tab's own page once it has loaded.
    if (host && g_bKillPop && g_bKillListWin && !m_bListFiltered && !address.IsEmpty() && form == m_strUrl &&
        host->Navigation().PopupVerdict().IsPopupBlocked(form) && host->ConfirmPopupBlock(form, 0)) {
        m_bListFiltered = 1;
        m_strBlockedUrl = form;
        m_nProgress = -10;
        m_bClosing = 1;
        host->RequestCloseTab(frame, -1);
        host->LogBlockedItem(form, 2);
        return;
    }

    // The top-level document is complete when no frame is pending.
    if (!m_pTopDispatch) {
        // A negative progress marks the load finished, which the scroll timer and the new-window
        // body-scroll test below rely on.
        m_nProgress = -10;
        if (host && m_bActive && !address.IsEmpty()) {
            bool visible = m_hWnd && IsWindowVisible();
            const int monitorClip = host->FrameOptions().m_bBlankMonitorClip;
            // On a blank page, option value 2 puts any clipboard text in the address box, other
            // non-zero values only text that looks like an address.
            if (monitorClip && address == "about:blank") {
                CString clip = GetClipboardText();
                if (visible && !clip.IsEmpty() && (monitorClip == 2 || IsAddressText(clip))) host->SetAddressText(clip);
            } else if (visible) {
                host->SetAddressText(address);
            }
            m_pTabs->SetShownProgress(-1);
        }
        if (m_bActive) {
            ShowCompleteTabIcon();
            UpdateScrollTimer();
        } else if (host && m_strUrl != "about:blank") {
            m_nTabImage = m_pTabs->SetTabStateIcon(kTabIconLoadedInBackground, GetTabIndex(), this);
        }

        // The locked home page: the system browser's start page is put back.
        if (host && g_bLockHomepage) {
            CString& lockedHomePage = host->LockedHomePage();
            CString startPage;
            host->GetIeStartPage(startPage);
            // If the system start page was changed, it is set back to the locked page, unless it
            // is now the blank page, in which case the locked page is updated to the blank page
            // instead.
            if (startPage != lockedHomePage) {
                if (startPage != "about:blank") host->SetIeStartPage(lockedHomePage);
                else lockedHomePage = startPage;
            }
        }
    }

    if (m_bNewWindowView && (m_nProgress == 100 || m_nProgress < 0)) SetBodyScroll();

    if (host && g_bAutoSetBG) {
        if (IDispatch* document = GetHtmlDocument()) {
            SetDocumentBackground(document, host->FrameOptions().m_strBGColor);
            document->Release();
        }
    }

    // Runs at most once per navigation, since step 5 of OnBeforeNavigate2 clears m_bToolsRun.
    if (host && host->FrameOptions().m_bAutoRunExternal && !m_bToolsRun) {
        host->RunToolsAfterPageLoad(frame);
        m_bToolsRun = 1;
    }
}

// ---- Automatic scrolling ---------------------------------------------------------------------

void CPlenqExplorerView::StartScrollTimer()
{
    // Without the mouse option the interval is g_dScrollSpeed * 100 / speed²: with g_dScrollSpeed
    // 2 and speed 2, 2 * 100 / 4 = 50 ms; speed 0 never starts a timer and results below 1 are
    // raised to 1.
    if (!m_hWnd || m_nScrollSpeed == 0) return;
    int interval = kMouseControlledScrollInterval;
    IViewHost* host = m_pHost;
    if (!host || !host->FrameOptions().m_bMouseCtrlSpeed)
        interval = (int)(g_dScrollSpeed * 100 / (m_nScrollSpeed * m_nScrollSpeed));
    if (interval <= 0) interval = 1;
    m_nScrollInterval = interval;
    // The timer ID is recorded only if SetTimer succeeded, so StopScrollTimer never kills a timer
    // that was not set.
    if (SetTimer(kScrollTimerId, (UINT)interval)) m_nScrollTimer = kScrollTimerId;
}

void CPlenqExplorerView::StopScrollTimer()
{
    if (m_nScrollTimer && m_hWnd) KillTimer(m_nScrollTimer);
    m_nScrollTimer = 0;
}

void CPlenqExplorerView::UpdateScrollTimer()
{
    // The tab's own switch or "Auto Scroll All Windows".
    const bool scrolls = m_bAutoScroll || AutoScrollAllOn();
    // DecideScrollTimer chooses from the switches, whether a timer runs, the progress and speed,
    // and the after-load option; the keep case leaves a running timer alone.
    switch (DecideScrollTimer(scrolls, m_nScrollTimer != 0, m_nProgress, m_nScrollSpeed, m_bScrollAfterLoad != 0)) {
    case kScrollTimerStop: StopScrollTimer(); break;
    case kScrollTimerStart: StartScrollTimer(); break;
    case kScrollTimerKeep: break;
    }
}

// ---- Window messages -------------------------------------------------------------------------

LRESULT CPlenqExplorerView::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    // Presses inside the control's child windows reach this view only as WM_PARENTNOTIFY, whose
    // lParam carries the point in this view's client coordinates; the base result is returned
    // unchanged.
    LRESULT result = CFixedHtmlView::OnParentNotify(wParam, lParam);
    UINT event = LOWORD(wParam);
    if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN || event == WM_XBUTTONDOWN) {
        Guarded("CPlenqExplorerView::OnParentNotify", [&] {
            OnPagePress(event, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        });
    }
    return result;
}

void CPlenqExplorerView::OnPagePress(UINT message, POINT viewPoint)
{
    IViewHost* host = m_pHost;
    if (!host) return;
    CFrameOptions& options = host->FrameOptions();
    POINT page = viewPoint;
    // The point is mapped into the page window's coordinates before it is stored and used for link
    // lookups.
    if (HWND pageWindow = GetPageWindow()) ::MapWindowPoints(m_hWnd, pageWindow, &page, 1);
    host->RightButton().State().m_ptPress = page;

    const bool left = message == WM_LBUTTONDOWN, right = message == WM_RBUTTONDOWN;
    int command = left ? options.m_nLButtonDown : right ? options.m_nRButtonDown : 0;
    // An assigned button command runs instead of normal handling; the input time is set only if it
    // ran, and a right press still captures the mouse, but with gesture tracking not started.
    if (command) {
        if (RunMouseCommand(command)) m_inputTime = Now();
        if (right) {
            ::SetCapture(m_hWnd);
            m_bGestureCapture = 1;
            host->RightButton().State().m_bGestureStarted = 0;
        }
        return;
    }

    CChildFrame* frame = GetChildFrame();
    // With link-in-new-window, a locked frame or automatic-window killing, a left press records
    // the time and point DecideNewWindow needs, a middle or extra button only resets the click
    // state, and a right press records its own time before going on to gesture tracking.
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
    if (options.m_bRMouseDrag || options.m_bRMouseGesture) {
        ::SetCapture(m_hWnd);
        m_gestureStart = page;
        m_gesturePoint = page;
        m_bGestureCapture = 1;
        ResetGestureState();
        host->RightButton().State().m_bGestureStarted = 1;
    }
}

void CPlenqExplorerView::OnLButtonUp(UINT, POINT)
{
    // Capture taken for a right press is released here too, and the message then goes on to
    // default handling.
    if (m_bGestureCapture) {
        m_bGestureCapture = 0;
        ::ReleaseCapture();
    }
    Default();
}

void CPlenqExplorerView::OnDestroy()
{
    // Timers are killed before the base class destroys the window, while m_hWnd is still valid.
    StopScrollTimer();
    if (m_nRefreshTimer) KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;
    CFixedHtmlView::OnDestroy();
}
