// Opening pages in tabs: OpenUrlInNewTab, the blank-tab helpers and the commands that open
// tabs (blank, current page, home page, clipboard, New Window) and dropped files.
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/LinkHandOff.h"
#include "common/FrameMessages.h"
#include "common/NewWindowMode.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "tabs/TabOpen.h"
#include "tabs/TabRules.h"
#include "view/PlenqExplorerView.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "res/tabs_res.h"
#include <shellapi.h>
#include "common/Guard.h"

namespace {

// A page's second new window may reuse the tab of its first one for this long while that
// tab has shown nothing yet.
const double kReuseLastOpenedSeconds = 0.25;

bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

double SecondsSince(LONGLONG then)
{
    LARGE_INTEGER now, frequency;
    if (!then || !::QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) return 1e9;
    ::QueryPerformanceCounter(&now);
    return (double)(now.QuadPart - then) / (double)frequency.QuadPart;
}

}  // namespace

CChildFrame* CTabs::OpenUrlInNewTab(const OpenTabRequest& request)
{
    CChildFrame* frame = nullptr;
    return Guarded("CTabs::OpenUrlInNewTab", frame, [&]() -> CChildFrame* {
        // 1. The text as one line without surrounding blanks.
        CString text = request.strText;
        text.Trim();
        text.Remove('\r');
        text.Remove('\n');

        // 2. Script and mail addresses open nothing; downloads and local files go elsewhere;
        // a bare site name is completed.
        if (!text.IsEmpty()) {
            if (HoldsScriptOrMailAddress(request.strText)) return nullptr;
            if (m_links.OpenLinkTarget(text, request.pOpener == nullptr)) return nullptr;
            text = CompleteSiteName(text);
        }

        // 3. The frame: a tab that can be reused, else a spare from the pool or a new one.
        CPlenqExplorerView* opener = request.pOpener;
        CChildFrame* openerFrame = opener ? opener->GetChildFrame() : nullptr;
        bool reused = false;
        if (request.nOpenMode != kOpenFreshTab) {
            if (opener && g_bFilteBlank && openerFrame) {
                // A page's second window takes the tab of its first while that still shows
                // nothing.
                CChildFrame* last = openerFrame->m_pLastOpened;
                if (last && last != openerFrame && IsLiveChildFrame(last) && !last->m_bClosing && last->m_pView) {
                    CString location = last->m_pView->GetLocationURL();
                    if (location == "about:blank" ||
                        (location.IsEmpty() && SecondsSince(openerFrame->m_lastOpenedTime) < kReuseLastOpenedSeconds)) {
                        frame = last;
                        frame->m_pView->m_nProgress = 0;
                        reused = true;
                    }
                }
            }
            if (!frame) {
                // A blank tab that has not been used yet (never the opener's own tab).
                int count = Strip().TabCount();
                for (int i = 0; i < count && !frame; ++i) {
                    CChildFrame* tab = GetTabFrame(i);
                    if (!tab || tab == openerFrame || tab->m_bClosing || !tab->m_pView) continue;
                    CPlenqExplorerView* view = tab->m_pView;
                    if (view->m_nProgress >= 0 || view->m_bClosing) continue;
                    CString own = view->m_strUrl;
                    if (own.IsEmpty()) own = tab->GetWindowText();
                    if (own != "about:blank") continue;
                    frame = tab;
                    view->m_nProgress = -1;
                    view->m_bReusedBlank = 1;
                    reused = true;
                }
            }
        }
        if (!frame) {
            frame = TakeChildFrameFromPool(request.bActivate);
            if (!frame) return nullptr;
            if (request.bActivate) {
                frame->ShowWindow(SW_SHOWNA);  // keeps the maximised state
                if (!text.IsEmpty()) m_frame.SetAddressText(text);
            }
        }

        // A new tab's item goes where the request says, once its page starts.
        if (!reused) frame->m_nTabPosition = request.nTabPosition;

        // 4. The view's state for its new page.
        CPlenqExplorerView* view = frame->m_pView;
        if (!view) return frame;
        view->m_bNewWindowView = 1;
        view->m_nProgress = -1;
        if (opener) {
            // A page's new tab works as its opener does.
            view->m_strWebProxy = opener->m_strWebProxy;
            view->m_bWebProxy = opener->m_bWebProxy;
            view->m_bHasOwnDlFlags = opener->m_bHasOwnDlFlags;
            view->m_dwDlFlags = opener->m_dwDlFlags;
            view->m_dwUserDlFlags = opener->m_dwUserDlFlags;
            view->m_nScrollSpeed = opener->m_nScrollSpeed;
            view->m_bAutoScroll = opener->m_bAutoScroll;
            view->m_bScrollAfterLoad = opener->m_bScrollAfterLoad;
            // A spare keeps the address of the tab that closed; a page's new window starts
            // without one, so that it is known as opened for that window.
            if (!reused) view->m_strUrl.Empty();
        } else {
            view->m_nScrollSpeed = Options().m_nSrSpeed;
            view->m_bScrollAfterLoad = Options().m_bAutoScrollAfterDL;
            view->m_bAutoScroll = 0;
        }
        // A page typed from a tab that goes through the web proxy goes through it too.
        CPlenqExplorerView* proxyFrom = request.pWebProxyFrom;
        if (proxyFrom && proxyFrom != view && proxyFrom->m_bWebProxy && !proxyFrom->m_strWebProxy.IsEmpty()) {
            view->m_bWebProxy = 1;
            view->m_strWebProxy = proxyFrom->m_strWebProxy;
        }

        if (request.nDownloadFlags != -1) view->SetDownloadFlags((DWORD)request.nDownloadFlags);

        // 5. The address becomes the tab's own.
        int viewMode = request.nViewMode;
        if (request.nOpenMode != kOpenTabOnly && (viewMode == kViewAddress || viewMode == kViewAddressAlso)) {
            view->m_strUrl = text;
            viewMode = kViewAddress;
        }

        // 6. A reused tab comes to the front when asked, or when it is the only one.
        if (reused) {
            HWND strip = Strip().GetSafeHwnd();
            int count = Strip().TabCount();
            if (count == 0 || request.bActivate) {
                view->m_bActive = 1;
                m_host.MDIActivate(frame);
                int index = FindTabIndex(frame);
                if (index >= 0 && strip) Strip().SetCurSel(index);
                PostToFrame(WM_FRAME_INTERNAL, IM_TAB_CHANGED);
            }
        }

        // 7. The page.
        if (request.nOpenMode != kOpenTabOnly) view->OpenInView(viewMode, text);
        return frame;
    });
}

CPlenqExplorerView* OpenBlankTabView(IFrameSeam* main)
{
    if (!main) return nullptr;
    OpenTabRequest request;
    request.nOpenMode = kOpenTabOnly;
    request.nViewMode = kViewHomePage;
    request.bActivate = FALSE;
    CChildFrame* frame = main->OpenUrlInNewTab(request);
    return frame ? frame->m_pView : nullptr;
}

CPlenqExplorerView* GetTargetView(IFrameSeam* main, int mode, BOOL forceNew)
{
    if (!main) return nullptr;
    if (!forceNew && !KeyDown(VK_CONTROL)) {
        CChildFrame* active = main->GetActiveChildFrame();
        if (active && active->m_pView) return active->m_pView;
        if (mode != 1) return nullptr;
    }
    return OpenBlankTabView(main);
}

// ---- Commands --------------------------------------------------------------------------------

void CTabs::OnNewBlank()
{
    OpenTabRequest request;
    request.nOpenMode = kOpenFreshTab;
    request.nViewMode = kViewBlank;
    request.bActivate = TRUE;
    OpenUrlInNewTab(request);
}

void CTabs::OnNewCurrentPage()
{
    CChildFrame* active = GetActiveChildFrame();
    OpenTabRequest request;
    request.nOpenMode = kOpenTabAndShow;
    request.nViewMode = kViewAddress;
    request.strText = active && active->m_pView ? active->m_pView->m_strUrl : CString("about:blank");
    request.bActivate = Options().m_bActiveFileNew;
    OpenUrlInNewTab(request);
}

void CTabs::OnGoHome()
{
    OpenTabRequest request;
    request.nOpenMode = kOpenTabAndShow;
    request.nViewMode = kViewHomePage;
    request.bActivate = Options().m_bActiveFileNew;
    OpenUrlInNewTab(request);
}

void CTabs::OnNewFromClipboard()
{
    // A copied line often carries its line break: the text is taken without the blanks and
    // breaks around it.
    CString text = GetClipboardText();
    text.Trim();
    if (text.IsEmpty()) return;
    // Script and mail addresses are refused in any letter case.
    if (BeginsWithScriptOrMailAddress(text)) {
        LangMessageBox(IDS_INVALID_LINK, MB_OK);
        return;
    }
    // Otherwise the text opens as a dragged text does: a word is searched, a site name
    // completed, and a tab that shows the address already comes to the front.
    m_host.OpenDraggedText(text, Options().m_bActiveFileNew);
}

void CTabs::OnNewWindow()
{
    UINT command = NewWindowCommand(Options().m_nNewWindow);
    if (!command) return;
    SendToFrame(WM_COMMAND, command);
}

void CTabs::OnToggleActiveNew()
{
    Options().m_bActiveNew = Options().m_bActiveNew ? 0 : 1;
}

void CTabs::OnUpdateToggleActiveNew(CCmdUI* ui)
{
    m_frame.SetCmdUICheck(ui, Options().m_bActiveNew ? 1 : 0);
}

void CTabs::OnDropFiles(HDROP drop)
{
    if (!drop) return;
    UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH] = "";
        if (!::DragQueryFileA(drop, i, name, MAX_PATH)) continue;
        CString file = name;
        if (EndsWithNoCase(file, ".lnk")) {
            char target[MAX_PATH] = "";
            if (ResolveShortcutTo(FrameWnd() ? FrameWnd()->GetSafeHwnd() : nullptr, name, target) && target[0]) file = target;
        } else if (EndsWithNoCase(file, ".url")) {
            file = ReadInternetShortcutUrl(name);
        }
        if (file.IsEmpty()) continue;
        bool shift = KeyDown(VK_SHIFT);
        CChildFrame* active = GetActiveChildFrame();
        if (shift && active && active->m_pView) {
            active->m_pView->m_nProgress = 0;
            active->m_pView->Navigate(file);
            continue;
        }
        OpenTabRequest request;
        request.nOpenMode = kOpenTabAndShow;
        request.nViewMode = kViewAddress;
        request.strText = file;
        request.bActivate = !(shift && !active);
        OpenUrlInNewTab(request);
    }
    ::DragFinish(drop);
}

