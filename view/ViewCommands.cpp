// The tab view's own commands and operations: loading and reloading pages, the web proxy,
// the download-control switches, the edit and save commands, the automatic scroll and
// refresh with their timers, zoom, the link under the mouse and the sizing of the control.
#include "view/PlenqExplorerView.h"
#include "view/ControlServices.h"
#include "view/ViewNavRules.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/FrameSeam.h"
#include "view/RightButton.h"
#include "common/Options.h"
#include "view/PageCommands.h"
#include "res/view_res.h"
#include "view/ChildFrame.h"
#include <stdlib.h>
#include <vector>
#include "res/gesture_res.h"
#include "res/pagecmds_res.h"
#include "common/Guard.h"

// {ED016940-BD5B-11CF-BA4E-00C04FD70816}
const GUID CGID_IWebBrowser = {0xED016940, 0xBD5B, 0x11CF, {0xBA, 0x4E, 0x00, 0xC0, 0x4F, 0xD7, 0x08, 0x16}};

namespace {

// The options of the frame that hosts the views; null without one.
CFrameOptions* HostOptions(IViewHost* host)
{
    // Callers must test the result for null before they read or write any option.
    return host ? &host->FrameOptions() : nullptr;
}

// Values of g_bPageMax. OnSize sets kChildMaximized when the frame shows maximized. On
// kChildRestoredByUser it resets the state to 0 and refits the other tabs.
const int kChildMaximized = 1;          // the shared child-window state (g_bPageMax)
const int kChildRestoredByUser = 3;
// Command id sent with the CGID_IWebBrowser group to the document by OnFind.
const DWORD kFindDialogCommand = 1;     // of CGID_IWebBrowser
// Sent as WM_COMMAND to the Shell DocObject View window by OnImportExport.
const UINT kImportExportCommand = 374;  // of the control's document window
// Caps the walk up the parent chain in LinkAtPoint, so the loop stops after this many steps even
// if no null parent is reached.
const int kMaxParentElements = 1000;


// The link of the element at a point of the document: the href of the first "A" among the
// element and its parents; else the tag name of the last element looked at.
CString LinkAtPoint(IDispatch* document, int x, int y)
{
    VARIANT hit;
    // A failed call returns an empty string at once.
    if (!CallDispatchMethod(document, L"elementFromPoint", x, y, &hit)) return CString();
    IDispatch* element = nullptr;
    // Only a non-null dispatch result is kept. The AddRef keeps the element alive past
    // VariantClear, which releases the variant's own reference.
    if (hit.vt == VT_DISPATCH && hit.pdispVal) {
        element = hit.pdispVal;
        element->AddRef();
    }
    VariantClear(&hit);
    CString tag;
    // Walks from the hit element up through parentElement. Each step releases the child after
    // taking the parent, so one reference is held at a time. Example: a point on an IMG inside an
    // A inside a DIV reads IMG, then A, and returns the A's href.
    for (int depth = 0; element && depth < kMaxParentElements; ++depth) {
        tag = GetDispatchString(element, L"tagName");
        // The tag test ignores case.
        if (tag.CompareNoCase("A") == 0) {
            CString href = GetDispatchString(element, L"href");
            element->Release();
            return href;
        }
        IDispatch* parent = GetDispatchObject(element, L"parentElement");
        element->Release();
        element = parent;
    }
    // Reached with an element still held only when the depth cap stopped the walk. tag holds the
    // last tagName read, or stays empty if the hit was not an element.
    if (element) element->Release();
    return tag;
}

// The first descendant window of a class, searched level by level.
HWND FindDescendantByClass(HWND root, const char* className)
{
    // Breadth-first: every window of one level is checked before any of the next, so a match
    // nearer the root wins. The root itself is never compared.
    std::vector<HWND> level{root};
    while (!level.empty()) {
        std::vector<HWND> next;
        for (HWND parent : level) {
            for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                // GetClassNameA truncates class names longer than 63 characters to fit this
                // buffer.
                char name[64] = "";
                ::GetClassNameA(child, name, sizeof name);
                if (strcmp(name, className) == 0) return child;
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return nullptr;
}

// Keeps a view's control at (-2, -2) with the size (cx + 4) x (cy + 4), its border outside
// the view; a cx or cy of 0 leaves that dimension alone.
void FitControl(CPlenqExplorerView* view, int cx, int cy)
{
    // Nothing is fitted before the browser control exists.
    HWND control = view->m_wndBrowser.m_hWnd;
    if (!control) return;
    RECT r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, view->m_hWnd, (POINT*)&r, 2);
    // Example: cx = 800 and cy = 600 give an 804 x 604 control with a 2-pixel strip on each side
    // outside the view. cx = 0 keeps the current width.
    const int width = cx ? cx + 4 : r.right - r.left, height = cy ? cy + 4 : r.bottom - r.top;
    // At the right place already, only a differing dimension changes, through SetWidth and
    // SetHeight. Otherwise one MoveWindow sets position and size together.
    if (r.left == -2 && r.top == -2) {
        if (r.right - r.left != width) view->SetWidth(width);
        if (r.bottom - r.top != height) view->SetHeight(height);
    } else {
        ::MoveWindow(control, -2, -2, width, height, TRUE);
    }
}

}  // namespace

// Looks only at direct children, two fixed levels deep: the control's Shell DocObject View child,
// then that window's Internet Explorer_Server child, which shows the page. Returns null when
// either is missing.
HWND CPlenqExplorerView::GetPageWindow() const
{
    HWND control = m_wndBrowser.m_hWnd;
    HWND docView = control ? ::FindWindowExA(control, nullptr, "Shell DocObject View", nullptr) : nullptr;
    return docView ? ::FindWindowExA(docView, nullptr, "Internet Explorer_Server", nullptr) : nullptr;
}

// ---- Loading pages ---------------------------------------------------------------------------

void CPlenqExplorerView::Navigate(const NavigateArgs& args)
{
    // A closing view starts no navigation and leaves m_strUrl unchanged.
    if (m_bClosing) return;
    // m_strUrl keeps the address as asked for, not the proxied one, so OnWebProxy can navigate the
    // real address again.
    m_strUrl = args.strUrl;
    m_bNavigateHere = 1;
    bool proxied = false;
    CString address = args.strUrl;
    if (m_bWebProxy) {
        CFrameOptions* options = HostOptions(m_pHost);
        // The frame options' default template is taken only when the tab has none. It then stays
        // with the tab.
        if (m_strWebProxy.IsEmpty() && options) m_strWebProxy = options->m_strDefaultWebProxy;
        if (IsWebProxyCandidate(address, m_strWebProxy)) {
            address = ApplyWebProxyTemplate(m_strWebProxy, address);
            proxied = true;
        }
    }
    // With bProxyOnly set, as OnWebProxy sets it, an address that cannot go through the proxy is
    // not navigated at all. Otherwise it loads directly.
    if (proxied || !args.bProxyOnly)
        Navigate2(address, args.dwFlags, args.strTarget, args.strHeaders, args.pPostData, args.dwPostDataLength);
    // -1 marks the progress as unknown. RestartScrollTimer and OnAutoScroll let the scroll timer
    // start at -1 as they do at 100.
    m_nProgress = -1;
}

void CPlenqExplorerView::Reload()
{
    // about:blank is never reloaded.
    if (m_strUrl == "about:blank") return;
    IViewHost* host = m_pHost;
    // The tab icon is switched to state 1 before reloading, and the returned image is kept as the
    // tab's.
    if (m_pTabs) m_nTabImage = m_pTabs->SetTabStateIcon(1, GetTabIndex(), this);
    if (TextBeginsWith(m_strUrl, "res://")) {
        // An error page of the control: back to the address that failed. The address box
        // belongs to the tab shown; a tab behind it goes by its own address.
        CChildFrame* frame = GetChildFrame();
        const bool shown = host && frame && host->GetActiveChildFrame() == frame;
        CString typed = m_strUrl;
        // typed starts as m_strUrl and is handed to GetAddressBoxText only for the shown tab.
        const bool box = shown && host->GetAddressBoxText(typed);
        CString address = ErrorPageReloadAddress(typed);
        // The box is rewritten only when its text was read.
        if (box) host->SetAddressText(address);
        Navigate2(address);
        return;
    }
    m_bNoSelfRefresh = 0;
    Refresh2(REFRESH_COMPLETELY);
}

// ---- The link under the mouse ----------------------------------------------------------------

CString CPlenqExplorerView::GetLinkAt(int x, int y)
{
    CString link;
    // The lookup runs inside Guarded. link stays empty when there is no document.
    Guarded("CPlenqExplorerView::GetLinkAt", [&] {
        if (IDispatch* document = GetHtmlDocument()) {
            link = LinkAtPoint(document, x, y);
            document->Release();
        }
    });
    return link;
}

// GetLinkAt asks the document by point, so the cursor is taken in the page window's coordinates,
// or the view's when there is no page window. Only a link that IsOpenableLink accepts is passed to
// the right-button handler with mode.
BOOL CPlenqExplorerView::OpenLinkUnderCursor(int mode)
{
    IViewHost* host = m_pHost;
    if (!host || !m_hWnd) return FALSE;
    POINT point;
    ::GetCursorPos(&point);
    HWND page = GetPageWindow();
    ::ScreenToClient(page ? page : m_hWnd, &point);
    if (!IsOpenableLink(GetLinkAt(point.x, point.y))) return FALSE;
    host->RightButton().ClickLinkAt(point, mode);
    return TRUE;
}

BOOL CPlenqExplorerView::RunMouseCommand(int command)
{
    // Command 0 means no command and counts as handled.
    if (command == 0) return TRUE;
    // A mouse command acts on the page under the mouse, never on the tab of an earlier tab menu.
    if (CChildFrame* frame = GetChildFrame()) frame->Tabs().MenuTarget().Clear();
    // ID_OPEN_LINK gives mode 1, the id after it gives 2, and every later id in the range gives 4.
    if (command >= ID_OPEN_LINK && command <= ID_OPEN_LINK_BACKGROUND)
        return OpenLinkUnderCursor(command == ID_OPEN_LINK ? 1 : command == ID_OPEN_LINK + 1 ? 2 : 4);
    IViewHost* host = m_pHost;
    CWnd* mainWindow = host ? host->GetFrameWnd() : nullptr;
    if (!mainWindow || !mainWindow->m_hWnd) return FALSE;
    // Any other command is posted to the main frame window, so it runs after this handler returns.
    // TRUE reports the posting, not the command's result.
    mainWindow->PostMessage(WM_COMMAND, (WPARAM)command);
    return TRUE;
}

// ---- Back, forward, edit and save ------------------------------------------------------------

void CPlenqExplorerView::OnGoBack()
{
    // m_bCanBack gates the call, so a tab without history takes no step.
    if (m_bCanBack) GoBackSteps(1);
}

void CPlenqExplorerView::OnGoForward()
{
    if (m_bCanForward) GoForwardSteps(1);
}

void CPlenqExplorerView::OnUpdateGoBack(CCmdUI* ui) { ui->Enable(m_bCanBack != 0); }
void CPlenqExplorerView::OnUpdateGoForward(CCmdUI* ui) { ui->Enable(m_bCanForward != 0); }

// Ids 57634, 57635 and 57637 select copy, cut and paste. Every other id routed here selects all.
void CPlenqExplorerView::OnEditCommand(UINT id)
{
    OLECMDID command = id == 57634 ? OLECMDID_COPY : id == 57635 ? OLECMDID_CUT : id == 57637 ? OLECMDID_PASTE
                                                                                                : OLECMDID_SELECTALL;
    ExecWB(command, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
}

void CPlenqExplorerView::OnFind()
{
    if (IDispatch* document = GetHtmlDocument()) {
        ::ExecDocumentCommand(document, &CGID_IWebBrowser, kFindDialogCommand);
        document->Release();
    }
}

// OLECMDEXECOPT_DODEFAULT lets the control choose whether to prompt. OnSaveHtml below asks it not
// to prompt.
void CPlenqExplorerView::OnSave() { ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr); }
void CPlenqExplorerView::OnSaveHtml() { ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr); }
void CPlenqExplorerView::OnPageSetup() { ExecDocumentCommand(OLECMDID_PAGESETUP); }
void CPlenqExplorerView::OnProperties() { ExecDocumentCommand(OLECMDID_PROPERTIES); }

// Each of these commands goes to the document with no command group. Nothing happens without a
// document.
void CPlenqExplorerView::ExecDocumentCommand(DWORD id)
{
    if (IDispatch* document = GetHtmlDocument()) {
        ::ExecDocumentCommand(document, nullptr, id);
        document->Release();
    }
}

void CPlenqExplorerView::AutoSavePage()
{
    // The host does the saving. A view without a host saves nothing.
    if (m_pHost) m_pHost->AutoSavePage(this);
}

void CPlenqExplorerView::OnAutoSortSave()
{
    // The flag is set first, then the same path as AutoSavePage runs.
    m_bSortSave = 1;
    AutoSavePage();
}

void CPlenqExplorerView::OnImportExport()
{
    // Searches the whole window tree under the view, unlike GetPageWindow. Without that window the
    // command does nothing.
    if (HWND docView = FindDescendantByClass(m_hWnd, "Shell DocObject View"))
        ::SendMessageA(docView, WM_COMMAND, kImportExportCommand, 0);
}

// ---- Download control and web proxy ----------------------------------------------------------

namespace {

// The download-control bit of a switch command, and whether the switch shows the bit set
// (images, videos, sounds) or clear (scripts, Java, ActiveX: "no ..." bits).
DWORD DownloadBit(UINT id, bool* checkedWhenSet)
{
    struct Switch
    {
        UINT id;
        DWORD bit;
        bool whenSet;
    };
    static const Switch kSwitches[] = {
        {ID_DOWNLOAD_IMAGES, 0x10, true},   {ID_DOWNLOAD_VIDEOS, 0x20, true},  {ID_DOWNLOAD_SOUNDS, 0x40, true},
        {ID_DOWNLOAD_SCRIPTS, 0x80, false}, {ID_DOWNLOAD_JAVA, 0x100, false},  {ID_DOWNLOAD_ACTIVEX, 0x200, false}};
    // Example: ID_DOWNLOAD_SCRIPTS gives 0x80 with whenSet false, so its item shows a check while
    // the bit is clear. An id not listed gives 0 and true.
    for (const Switch& s : kSwitches)
        if (s.id == id) {
            *checkedWhenSet = s.whenSet;
            return s.bit;
        }
    *checkedWhenSet = true;
    return 0;
}

}  // namespace

void CPlenqExplorerView::OnDownloadSwitch(UINT id)
{
    bool whenSet = true;
    // XOR flips the switch's one bit. An unknown id gives 0 and changes nothing.
    m_dwDlFlags ^= DownloadBit(id, &whenSet);
    ApplyDownloadFlags();
    // The page reloads to use the new flags unless Ctrl is held. A held key makes GetKeyState
    // negative.
    if (::GetKeyState(VK_CONTROL) >= 0) Reload();
}

void CPlenqExplorerView::OnUpdateDownloadSwitch(CCmdUI* ui)
{
    bool whenSet = true;
    bool set = (m_dwDlFlags & DownloadBit(ui->m_nID, &whenSet)) != 0;
    // Checked when the bit's state matches the kind of switch. For a "no ..." bit, a clear bit
    // shows checked.
    ui->SetCheck(set == whenSet ? 1 : 0);
}

void CPlenqExplorerView::OnWebProxy()
{
    // A second call only turns the proxy off. The page is not reloaded directly.
    if (m_bWebProxy) {
        m_bWebProxy = 0;
        return;
    }
    m_bWebProxy = 1;
    CFrameOptions* options = HostOptions(m_pHost);
    // Same fallback as in Navigate: the frame's default template when the tab has none.
    if (m_strWebProxy.IsEmpty() && options) m_strWebProxy = options->m_strDefaultWebProxy;
    if (m_strWebProxy.IsEmpty()) {
        // Without any template the switch stays off and the user is asked to choose a proxy first.
        m_bWebProxy = 0;
        LangMessageBox(IDS_SELECT_PROXY_FIRST);
        return;
    }
    // A blank tab has nothing to reload through the proxy.
    if (m_strUrl.IsEmpty() || m_strUrl == "about:blank") return;
    NavigateArgs args;
    args.strUrl = m_strUrl;
    // bProxyOnly keeps Navigate from reloading the page directly when the address cannot be
    // proxied.
    args.bProxyOnly = TRUE;
    Navigate(args);
}

void CPlenqExplorerView::OnUpdateWebProxy(CCmdUI* ui) { ui->SetCheck(m_bWebProxy ? 1 : 0); }

// Text-size items are consecutive ids from ID_TEXT_SIZE_LARGEST. The item at offset m_nTextSize is
// checked.
void CPlenqExplorerView::OnUpdateTextSize(CCmdUI* ui) { ui->SetCheck((int)ui->m_nID == (int)ID_TEXT_SIZE_LARGEST + m_nTextSize ? 1 : 0); }

// ---- Automatic scroll ------------------------------------------------------------------------

BOOL CPlenqExplorerView::AutoScrollAllOn() const
{
    IViewHost* host = m_pHost;
    // The host-wide switch scrolls every tab. Without a host it counts as off.
    return host && host->PageCommands().m_bAutoScrollAll;
}

void CPlenqExplorerView::RestartScrollTimer(int interval)
{
    // The current scroll timer is stopped through StopScrollTimer, and kScrollTimerId is also
    // killed directly, before deciding whether a new one starts.
    StopScrollTimer();
    if (m_hWnd) KillTimer(kScrollTimerId);
    // No timer starts without auto-scroll, either the tab's own or the host-wide one, with an
    // interval of 0, or without a window.
    if (!(m_bAutoScroll || AutoScrollAllOn()) || interval == 0 || !m_hWnd) return;
    // While a page is loading (progress 0 to 99) and scrolling waits for the load, the timer stays
    // off.
    if (m_nProgress >= 0 && m_nProgress <= 99 && m_bScrollAfterLoad) return;
    CFrameOptions* options = HostOptions(m_pHost);
    // Under mouse speed control the given interval is used as is. Otherwise the interval comes
    // from the speed setting, and speed 0 starts no timer.
    const bool mouseSpeed = options && options->m_bMouseCtrlSpeed;
    if (!mouseSpeed && m_nScrollSpeed == 0) return;
    // Example: speed 2 with g_dScrollSpeed at 1.0 gives 1.0 * 100 / 4 = 25 ms.
    int value = mouseSpeed ? interval : AutoScrollInterval(m_nScrollSpeed, g_dScrollSpeed);
    // A result of 0 or less, as a high speed can give, becomes 1 ms.
    if (value <= 0) value = 1;
    m_nScrollInterval = value;
    // m_nScrollTimer records the id only when SetTimer succeeds.
    if (SetTimer(kScrollTimerId, (UINT)value)) m_nScrollTimer = kScrollTimerId;
}

void CPlenqExplorerView::ScrollStep()
{
    if (m_bClosing) return;
    IDispatch* document = GetHtmlDocument();
    if (!document) return;
    IDispatch* window = GetDispatchObject(document, L"parentWindow");
    document->Release();
    if (!window) return;
    CFrameOptions* options = HostOptions(m_pHost);
    // A page setting of 0 or less scrolls one pixel per tick. A positive setting scrolls in jumps.
    const int pages = options ? options->m_nAutoScrollPage : 0;
    if (pages > 0) {
        ++m_nScrollStep;
        // Ticks are counted up to the view height divided by the page setting, then paid out 2
        // pixels per move. Example: height 800 and setting 4 give 200 ticks, then 100 moves, a
        // 200-pixel jump. An odd count ends at -1 and is reset to 0.
        if (m_nScrollStep >= (int)(GetHeight() / pages)) {
            while (m_nScrollStep > 0) {
                CallDispatchMethod(window, L"scrollBy", 0, 2, nullptr);
                ::Sleep(2);
                m_nScrollStep -= 2;
            }
            m_nScrollStep = 0;
        }
    } else {
        CallDispatchMethod(window, L"scrollBy", 0, 1, nullptr);
    }
    window->Release();
}

void CPlenqExplorerView::ScrollPageHorizontally(BOOL left)
{
    // 87 percent of the view width per step, so part of the previous screen stays in view.
    // Example: 1000 pixels wide gives 870.
    int dx = (int)(0.87 * GetWidth());
    ScrollBy(left ? -dx : dx, 0);
}

void CPlenqExplorerView::ScrollBy(int dx, int dy)
{
    if (m_bClosing) return;
    IDispatch* document = GetHtmlDocument();
    if (!document) return;
    // The page moves through window.scrollBy on the document's parentWindow. Nothing happens while
    // closing or without a document.
    if (IDispatch* window = GetDispatchObject(document, L"parentWindow")) {
        CallDispatchMethod(window, L"scrollBy", dx, dy, nullptr);
        window->Release();
    }
    document->Release();
}

void CPlenqExplorerView::OnScrollAfterLoad()
{
    m_bScrollAfterLoad = !m_bScrollAfterLoad;
    // The tab's setting is also written back to the frame options.
    if (CFrameOptions* options = HostOptions(m_pHost)) options->m_bAutoScrollAfterDL = m_bScrollAfterLoad;
}

void CPlenqExplorerView::OnUpdateScrollAfterLoad(CCmdUI* ui) { ui->SetCheck(m_bScrollAfterLoad ? 1 : 0); }

void CPlenqExplorerView::OnUpdateScrollSpeed(CCmdUI* ui)
{
    CFrameOptions* options = HostOptions(m_pHost);
    // Speed items are disabled under mouse speed control, since RestartScrollTimer then takes the
    // interval from the cursor.
    ui->Enable(!(options && options->m_bMouseCtrlSpeed));
    // Speed items are consecutive ids from 32970. Item 32970 + m_nScrollSpeed is checked.
    ui->SetCheck((int)ui->m_nID - 32970 == m_nScrollSpeed ? 1 : 0);
}

void CPlenqExplorerView::OnAutoScroll()
{
    m_bAutoScroll = !m_bAutoScroll;
    if (CFrameOptions* options = HostOptions(m_pHost)) options->m_bUseAutoScroll = m_bAutoScroll;
    const bool on = m_bAutoScroll || AutoScrollAllOn();
    // A timer starts only when none runs, scrolling is on and a speed is set. It waits while a
    // page loads with scroll-after-load on. It stops only when both the tab's and the host-wide
    // scrolling are off.
    if (!m_nScrollTimer && on && m_nScrollSpeed != 0) {
        if (m_nProgress == 100 || m_nProgress < 0 || !m_bScrollAfterLoad) StartScrollTimer();
    } else if (!on && m_nScrollTimer) {
        StopScrollTimer();
    }
}

void CPlenqExplorerView::OnUpdateAutoScroll(CCmdUI* ui) { ui->SetCheck(m_bAutoScroll ? 1 : 0); }

void CPlenqExplorerView::OnUpdateScrollPage(CCmdUI* ui)
{
    static const int kPages[] = {0, 4, 2, 1};  // 33053 to 33056
    int index = (int)ui->m_nID - 33053;
    CFrameOptions* options = HostOptions(m_pHost);
    // An id outside 33053 to 33056 is never checked.
    bool checked = index >= 0 && index < 4 && options && options->m_nAutoScrollPage == kPages[index];
    ui->SetCheck(checked ? 1 : 0);
}

// ---- Automatic refresh -----------------------------------------------------------------------

void CPlenqExplorerView::OnAutoRefresh()
{
    m_bAutoRefresh = !m_bAutoRefresh;
    // The id gets an offset of rand() / 500, 0 to 65 with the Windows CRT's RAND_MAX of 32767.
    // OnTimer matches refresh ticks by m_nRefreshTimer, so this id and the fixed one from
    // SetRefreshSeconds are both recognised.
    if (m_bAutoRefresh && !m_nRefreshTimer && m_nRefreshSeconds > 0 && m_hWnd) {
        UINT id = kRefreshTimerId + (UINT)(rand() / 500);
        // Seconds are converted to milliseconds.
        if (SetTimer(id, (UINT)m_nRefreshSeconds * 1000)) m_nRefreshTimer = (int)id;
    } else if (!m_bAutoRefresh && m_nRefreshTimer) {
        if (m_hWnd) KillTimer(m_nRefreshTimer);
        // Cleared even without a window.
        m_nRefreshTimer = 0;
    }
}

void CPlenqExplorerView::OnUpdateAutoRefresh(CCmdUI* ui) { ui->SetCheck(m_bAutoRefresh ? 1 : 0); }

void CPlenqExplorerView::OnRefreshFrequency()
{
    int seconds = m_nRefreshSeconds;
    // The current value seeds the dialog. It is applied only when AskRefreshSeconds returns true.
    if (AskRefreshSeconds(seconds)) SetRefreshSeconds(seconds);
}

void CPlenqExplorerView::SetRefreshSeconds(int seconds)
{
    // Zero or negative seconds are ignored, leaving the tab and the options unchanged.
    if (seconds <= 0) return;
    m_nRefreshSeconds = seconds;
    if (CFrameOptions* options = HostOptions(m_pHost)) options->m_nAutoRefresh = seconds;
    // With auto refresh off the new period is only stored. It takes effect when OnAutoRefresh next
    // starts the timer.
    if (!m_bAutoRefresh || !m_hWnd) return;
    // One timer per tab: the one running goes before the new one starts.
    if (m_nRefreshTimer) KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;
    if (SetTimer(kRefreshTimerId, (UINT)seconds * 1000)) m_nRefreshTimer = (int)kRefreshTimerId;
}

// ---- Zoom ------------------------------------------------------------------------------------

void CPlenqExplorerView::OnZoom(UINT id)
{
    // Ids 33151 to 33155 pick, in order: 50%, 100%, 150%, ten points larger, ten points smaller.
    // The last two read the body's current zoom and start from 100 when none is set.
    static const char* const kScripts[] = {
        "<script language=\"JavaScript\"> document.body.style.zoom=\"50%\"; </script>",
        "<script language=\"JavaScript\"> document.body.style.zoom=\"100%\"; </script>",
        "<script language=\"JavaScript\"> document.body.style.zoom=\"150%\"; </script>",
        "<script language=\"JavaScript\">\tvar i = parseInt(document.body.style.zoom);\tif(isNaN(i))i=100; "
        "if(i<0)i=0; if(i==19)i=18; newZoom=i+10+'%'; document.body.style.zoom=newZoom; </script>",
        "<script language=\"JavaScript\">\tvar i = parseInt(document.body.style.zoom);\tif(isNaN(i))i=100; "
        "if(i<18)i=18; newZoom=i-10+'%'; document.body.style.zoom=newZoom; </script>",
    };
    IViewHost* host = m_pHost;
    if (!host || id < 33151 || id > 33155) return;
    // A page without a body is no error worth a message here.
    CPageCommands& commands = host->PageCommands();
    int notice = commands.m_bScriptErrorNotice;
    // The script-error notice is switched off while the script runs, and the saved value is put
    // back afterwards.
    commands.m_bScriptErrorNotice = 0;
    Guarded("CPlenqExplorerView::OnZoom", [&] {
        commands.RunScriptInTabs(kScripts[id - 33151]);
    });
    commands.m_bScriptErrorNotice = notice;
}

// ---- Window messages -------------------------------------------------------------------------

void CPlenqExplorerView::OnTimer(UINT_PTR id)
{
    // A tick during closing only kills its timer and clears whichever stored id it matches, so a
    // closing tab never scrolls or reloads.
    if (m_bClosing) {
        KillTimer(id);
        if ((int)id == m_nScrollTimer) m_nScrollTimer = 0;
        if ((int)id == m_nRefreshTimer) m_nRefreshTimer = 0;
        Default();
        return;
    }
    IViewHost* host = m_pHost;
    CFrameOptions* options = host ? &host->FrameOptions() : nullptr;
    Guarded("CPlenqExplorerView::OnTimer", [&] {
        if (id == kScrollTimerId && (m_bAutoScroll || AutoScrollAllOn())) {
            // At the idle interval the tick only watches the mouse and takes no scroll step.
            if (m_nScrollInterval < kMouseSpeedIdleInterval) ScrollStep();
            // Under mouse speed control each tick reads the cursor against the vertical scrollbar
            // strip. It restarts the timer when the needed interval differs from the current one
            // by more than 5 ms, so small jitter does not restart it each tick.
            if (options && options->m_bMouseCtrlSpeed) {
                POINT cursor;
                ::GetCursorPos(&cursor);
                ::ScreenToClient(m_hWnd, &cursor);
                RECT r;
                GetWindowRect(&r);
                const SIZE bars = host->GetScrollBarSize();
                int interval = MouseBandInterval(cursor, r.right - r.left, r.bottom - r.top, bars.cx, bars.cy);
                if (interval == kMouseSpeedIdleInterval) RestartScrollTimer(kMouseSpeedIdleInterval);
                else if (abs(interval - m_nScrollInterval) > 5) RestartScrollTimer(interval);
            }
        } else if (m_nRefreshTimer && (int)id == m_nRefreshTimer && m_bAutoRefresh &&
                   (!m_bActive || (options && options->m_bAutoRefreshActive))) {
            Reload();
        }
    });
    Default();
}

void CPlenqExplorerView::OnSize(UINT, int cx, int cy)
{
    // Default runs first, so the view has its new size before the control is fitted.
    Default();
    if (!m_wndBrowser.m_hWnd) return;
    HWND frame = ::GetParent(m_hWnd);
    // While the shared state says maximized, the control is fitted only when its frame really is
    // zoomed.
    if (g_bPageMax == kChildMaximized) {
        if (frame && ::IsZoomed(frame)) FitControl(this, cx, cy);
    } else {
        FitControl(this, cx, cy);
        // A frame with the maximize style marks the shared state as maximized.
        if (frame && (::GetWindowLongA(frame, GWL_STYLE) & WS_MAXIMIZE)) g_bPageMax = kChildMaximized;
    }
    // Only the view that sees kChildRestoredByUser refits the others. Resetting the state to 0
    // makes later OnSize calls skip this.
    if (g_bPageMax != kChildRestoredByUser) return;
    // The user restored the tabs: every other tab's control fits its own frame again.
    g_bPageMax = 0;
    ITabSet* tabs = m_pTabs;
    if (!tabs) return;
    CChildFrame* own = GetChildFrame();
    int count = tabs->TabItemCount();
    // Goes from the last tab to the first, skipping this view's own frame and any frame or view
    // without a window. Each control is fitted to its frame's client size.
    for (int i = count - 1; i >= 0; --i) {
        CChildFrame* other = tabs->GetTabFrame(i);
        if (!other || other == own || !other->m_hWnd) continue;
        CPlenqExplorerView* view = other->m_pView;
        if (!view || !view->m_hWnd) continue;
        RECT client;
        other->GetClientRect(&client);
        FitControl(view, client.right - client.left, client.bottom - client.top);
    }
}
