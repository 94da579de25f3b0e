/*
 * Hosts the web browser control in a view and wraps its IWebBrowser2 calls; each one does nothing,
 * or returns zero or empty, while the control is missing. Create makes the control, gives the
 * custom site the host and keeps m_pBrowser. OnDestroy and the destructor release it, together
 * with the pending top-level dispatch and the travel log. Control events arrive through the
 * OnBrowser handlers, which filter on kBrowserControlId and pass navigation events to
 * BeforeNavigate2, NavigateComplete2 and DocumentComplete. Those track the pending top-level page,
 * spoofing addresses and named targets, plus a history of titles and URLs kept only when the
 * control offers no travel log. PreTranslateMessage turns Enter, Ctrl+arrows and mouse-button
 * chords into tab and mouse commands before the control's container sees keys.
 */
#include "view/FixedHtmlView.h"
#include "view/ControlServices.h"
#include "view/CustomControlSite.h"
#include "common/Language.h"
#include "common/RunState.h"
#include "common/FrameSeam.h"
#include "view/RightButton.h"
#include "common/Options.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "view/NavigationPolicy.h"
#include "resource.h"
#include <tlogstg.h>
#include <windowsx.h>
#include "res/gesture_res.h"
#include "res/tabs_res.h"
#include "common/Guard.h"

// These are shared by every view: the kind of the last Enter message, and whether Ctrl was down at
// its key-down. A key-up uses them to tell whether it follows a plain Enter.
UINT CFixedHtmlView::s_nLastEnterMessage = 0;
BOOL CFixedHtmlView::s_bEnterWithCtrl = FALSE;

namespace {

// Commands the main frame runs for the previous and the next tab.
// The link commands of the middle button.

VARIANT StringVariant(const char* text)
{
    // Allocates a BSTR that the caller frees with VariantClear. A null text gives an empty string.
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = CString(text ? text : "").AllocSysString();
    return v;
}

VARIANT LongVariant(long n)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// TRUE when the main frame shows this frame as its active tab.
BOOL IsActiveChild(CChildFrame* frame)
{
    return frame && frame->ViewHost().IsActiveChildWindow(frame);
}

// The number of bytes of a one-dimensional post-data array, 0 for anything else.
long PostDataSize(const VARIANT* postData)
{
    // Unwraps one level of VT_BYREF|VT_VARIANT, then accepts the array by value or by reference.
    // For example, bounds 0 to 511 give 512. Multi-dimensional, null or failing arrays give 0.
    if (!postData) return 0;
    const VARIANT* v = postData;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    if (!(v->vt & VT_ARRAY)) return 0;
    SAFEARRAY* array = (v->vt & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : v->parray;
    if (!array || SafeArrayGetDim(array) != 1) return 0;
    LONG lo = 0, hi = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lo)) || FAILED(SafeArrayGetUBound(array, 1, &hi))) return 0;
    return hi - lo + 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFixedHtmlView, CView)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
END_MESSAGE_MAP()

CFixedHtmlView::CFixedHtmlView(CChildFrame* frame)
    : m_pHost(frame ? &frame->ViewHost() : nullptr), m_pTabs(frame ? &frame->Tabs() : nullptr)
{
}

CFixedHtmlView::~CFixedHtmlView()
{
    // Releases the same references as OnDestroy. OnDestroy nulls each one, so after it ran nothing
    // is released twice.
    SetTopDispatch(nullptr);
    ReleaseTravelLog();
    if (m_pBrowser) {
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
}

LONGLONG CFixedHtmlView::Now()
{
    return PolicyCounterNow();
}

void CFixedHtmlView::ReleaseTravelLog()
{
    if (m_pTravelLog) m_pTravelLog->Release();
    m_pTravelLog = nullptr;
}

void CFixedHtmlView::SetTopDispatch(IDispatch* dispatch)
{
    // Holds one reference to the pending dispatch. The early return for an equal pointer keeps the
    // object from being released while set to itself.
    if (dispatch == m_pTopDispatch) return;
    if (dispatch) dispatch->AddRef();
    if (m_pTopDispatch) m_pTopDispatch->Release();
    m_pTopDispatch = dispatch;
}

bool CFixedHtmlView::IsTopLevel(IDispatch* dispatch) const
{
    // The top-level page is the dispatch that SameComObject matches with the control's own
    // m_pBrowser.
    return dispatch && m_pBrowser && SameComObject(dispatch, m_pBrowser);
}

CChildFrame* CFixedHtmlView::GetChildFrame() const
{
    // Null before the window exists, and also null when the parent frame is not a CChildFrame.
    return m_hWnd ? dynamic_cast<CChildFrame*>(GetParentFrame()) : nullptr;
}

// ---- Creation --------------------------------------------------------------------------------

BOOL CFixedHtmlView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Without a given class it registers one with double-click messages, an arrow cursor and the
    // window colour. WS_CLIPCHILDREN keeps the view from painting over the control.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CFixedHtmlView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                            CWnd* parent, UINT id, void* param)
{
    // Fails when the window already exists.
    if (m_hWnd) return FALSE;
    if (!CView::Create(className, windowName, style, rect, parent, id, param)) return FALSE;

    // The control's rectangle: the MDI client's area while the tabs are maximised, else the
    // given one; grown by 2 pixels so that the control's own border stays out of sight.
    RECT r = rect;
    // Example of the inflate: a rect of 0,0,800,600 becomes -2,-2,802,602.
    IViewHost* host = m_pHost;
    if (g_bPageMax == 1 && host) host->GetTabAreaRect(r);
    ::InflateRect(&r, 2, 2);

    BOOL created = m_wndBrowser.CreateControl(CLSID_WebBrowser, nullptr, kBrowserControlStyle, r, this,
                                              kBrowserControlId);
    if (created) {
        // The site reports script errors and the page's scripting calls to the view's host.
        CCustomControlSite* site = dynamic_cast<CCustomControlSite*>(m_wndBrowser.GetControlSite());
        if (site && host) site->SetHost(host);
        IUnknown* control = m_wndBrowser.GetControlUnknown();
        // A control without IWebBrowser2 counts as a failure: m_pBrowser is reset and the control
        // window destroyed.
        if (!control || FAILED(control->QueryInterface(IID_IWebBrowser2, (void**)&m_pBrowser))) m_pBrowser = nullptr;
        if (m_pBrowser) return TRUE;
        m_wndBrowser.DestroyWindow();
    }
    // The caller keeps the object: only the window goes.
    m_bKeepObject = true;
    // m_bKeepObject stops PostNcDestroy from deleting this object during this DestroyWindow. It is
    // cleared right after.
    DestroyWindow();
    m_bKeepObject = false;
    return FALSE;
}

void CFixedHtmlView::PostNcDestroy()
{
    // CView::PostNcDestroy deletes the object. It is skipped while Create fails, so the caller
    // still owns it.
    if (!m_bKeepObject) CView::PostNcDestroy();
}

void CFixedHtmlView::OnInitialUpdate()
{
    // The view has no scroll bars of its own: the control fills it.
}

void CFixedHtmlView::OnDestroy()
{
    // m_bDestroying keeps OnParentNotify from treating the control's own destruction, which
    // follows, as the page closing its window. The references are released before Default destroys
    // the children.
    m_bDestroying = true;
    SetTopDispatch(nullptr);
    ReleaseTravelLog();
    if (m_pBrowser) {
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    Default();
}

// A page that closes its own window closes its tab.
LRESULT CFixedHtmlView::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default();
    // Only a destroy notice counts, and only outside the view's own teardown.
    if (LOWORD(wParam) != WM_DESTROY || m_bDestroying) return result;
    HWND child = (HWND)lParam;
    if (!child || ::GetDlgCtrlID(child) != (int)kBrowserControlId) return result;
    CFrameWnd* parentFrame = GetParentFrame();
    IViewHost* host = m_pHost;
    CWnd* mainWindow = host ? host->GetFrameWnd() : nullptr;
    // A view whose parent frame is the main window itself closes no tab.
    if (parentFrame && (CWnd*)parentFrame != mainWindow) {
        m_bClosing = 1;
        if (m_pHost) m_pHost->RequestCloseTab(GetChildFrame(), -1);
    }
    return result;
}

// ---- Keyboard and mouse ----------------------------------------------------------------------

BOOL CFixedHtmlView::PreTranslateMessage(MSG* msg)
{
    // A message for a view without a window is swallowed by returning TRUE.
    if (!msg || !m_hWnd) return TRUE;
    IViewHost* host = m_pHost;
    CFrameOptions* options = host ? &host->FrameOptions() : nullptr;

    // Enter: the time of the user's input, and a key-up that follows a plain Enter key-down
    // goes on as a character.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_KEYUP) &&
        msg->wParam == VK_RETURN) {
        if (msg->message == WM_KEYDOWN) {
            s_nLastEnterMessage = WM_KEYDOWN;
            s_bEnterWithCtrl = ::GetKeyState(VK_CONTROL) < 0;
            m_inputTime = Now();
            m_nClickState = 0;
            m_bUserInput = 1;
        } else if (msg->message == WM_CHAR) {
            s_nLastEnterMessage = WM_CHAR;
        } else {
            // With key-down, char, key-up, the char resets the record and the key-up passes
            // unchanged. With key-down then key-up and no char, the key-up is rewritten to
            // WM_CHAR. Ctrl+Enter is never rewritten.
            bool passAsChar = s_nLastEnterMessage == WM_KEYDOWN && !s_bEnterWithCtrl;
            s_nLastEnterMessage = WM_KEYUP;
            if (passAsChar) msg->message = WM_CHAR;
        }
    }

    switch (msg->message) {
    case WM_KEYDOWN:
        // Ctrl+Left and Ctrl+Right switch tabs, unless GetFocusedEditKind reports an edit field of
        // the page holding the focus.
        if ((msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT) && ::GetKeyState(VK_CONTROL) < 0 &&
            GetFocusedEditKind() == 0) {
            CWnd* mainWindow = host ? host->GetFrameWnd() : nullptr;
            if (mainWindow && mainWindow->m_hWnd)
                mainWindow->PostMessage(WM_COMMAND, msg->wParam == VK_LEFT ? ID_TAB_PREVIOUS : ID_TAB_NEXT);
            return TRUE;
        }
        break;
    case WM_RBUTTONUP:
        // A right-button up that ends a gesture is swallowed once, and the flag is cleared.
        if (host && host->RightButton().State().m_bGestureRelease) {
            host->RightButton().State().m_bGestureRelease = 0;
            return TRUE;
        }
        // Releasing the right button while exactly the left is held runs the configured left-right
        // command. A setting of 0 means none.
        if (options && options->m_nLeftRight && msg->wParam == MK_LBUTTON) {
            m_rightDownTime = 0;
            RunMouseCommand(options->m_nLeftRight);
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        m_inputTime = Now();
        m_bUserInput = 1;
        ClearApprovedUrl();
        // Releasing the left button while exactly the right is held runs the right-left command.
        // Unless a gesture release is already pending, it also ends the right-button capture and
        // marks the next right-button up to be swallowed. options is set only with a host, so host
        // is non-null here.
        if (options && options->m_nRightLeft && msg->wParam == MK_RBUTTON) {
            m_inputTime = 0;
            RunMouseCommand(options->m_nRightLeft);
            if (!host->RightButton().State().m_bGestureRelease) {
                ClearGestureCapture();
                ::ReleaseCapture();
                host->RightButton().State().m_bGestureRelease = 1;
            }
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL:
        // Wheel with only the right button held: a positive delta goes to the previous tab,
        // otherwise the next. Capture is handled as for the right-left chord.
        if (options && options->m_bWheelTab && GET_KEYSTATE_WPARAM(msg->wParam) == MK_RBUTTON) {
            RunMouseCommand(GET_WHEEL_DELTA_WPARAM(msg->wParam) > 0 ? ID_TAB_PREVIOUS : ID_TAB_NEXT);
            if (!host->RightButton().State().m_bGestureRelease) {
                ClearGestureCapture();
                ::ReleaseCapture();
                host->RightButton().State().m_bGestureRelease = 1;
            }
            return TRUE;
        }
        break;
    case WM_MBUTTONDOWN:
        if (options && options->m_nMButtonDown) {
            int command = options->m_nMButtonDown;
            BOOL handled = RunMouseCommand(command);
            // Middle-button commands in the open-link range count as user input, like a click.
            if (handled && command >= ID_OPEN_LINK && command <= ID_OPEN_LINK_BACKGROUND) {
                m_inputTime = Now();
                m_bUserInput = 1;
            }
            if (handled) return TRUE;
        }
        break;
    default:
        break;
    }

    // Keys the control itself takes (its accelerators, Tab between links ...).
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        if (COleControlContainer* container = COleControlContainer::FromWindow(m_hWnd))
            if (container->PreTranslateMessage(msg)) return TRUE;
    return FALSE;
}

// ---- Operations on the control ---------------------------------------------------------------

void CFixedHtmlView::Navigate2(const char* url, DWORD flags, const char* targetFrameName, const char* headers,
                               const void* postData, DWORD postDataLength)
{
    // Shows url in the address box only while this tab is active. Post data without a length is
    // taken as a NUL-terminated string, so "a=1" gives 3 bytes. If the array cannot be made, vPost
    // stays empty and the page loads without post data.
    Guarded("CFixedHtmlView::Navigate2", [&] {
        if (!m_pBrowser || !url) return;
        if (IsActiveChild(GetChildFrame()))
            if (m_pHost) m_pHost->SetAddressText(url);
        VARIANT vUrl = StringVariant(url), vFlags = LongVariant((long)flags),
                vTarget = StringVariant(targetFrameName), vHeaders = StringVariant(headers), vPost;
        VariantInit(&vPost);
        if (postData) {
            DWORD size = postDataLength ? postDataLength : (DWORD)strlen((const char*)postData);
            if (SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, size)) {
                void* bytes = nullptr;
                if (SUCCEEDED(SafeArrayAccessData(array, &bytes))) {
                    if (size) memcpy(bytes, postData, size);
                    SafeArrayUnaccessData(array);
                }
                vPost.vt = VT_ARRAY | VT_UI1;
                vPost.parray = array;
            }
        }
        m_pBrowser->Navigate2(&vUrl, &vFlags, &vTarget, &vPost, &vHeaders);
        // Clearing frees the strings and the post-data array that the variants own.
        VariantClear(&vUrl);
        VariantClear(&vTarget);
        VariantClear(&vHeaders);
        VariantClear(&vPost);
    });
}

void CFixedHtmlView::GetLocationURL(CString& out) const
{
    out.Empty();
    // For an address flagged as spoofing, this returns the URL that BeforeNavigate2 stored instead
    // of the control's.
    if (m_bUnsafeUrl) {
        out = GetOwnUrl();
        return;
    }
    BSTR url = nullptr;
    if (m_pBrowser && SUCCEEDED(m_pBrowser->get_LocationURL(&url)) && url) out = CString(url);
    // Freed whether or not it was copied. Any failure leaves out empty.
    if (url) ::SysFreeString(url);
}

void CFixedHtmlView::GetLocationName(CString& out) const
{
    out.Empty();
    BSTR name = nullptr;
    if (m_pBrowser && SUCCEEDED(m_pBrowser->get_LocationName(&name)) && name) out = CString(name);
    if (name) ::SysFreeString(name);
}

IDispatch* CFixedHtmlView::GetHtmlDocument() const
{
    IDispatch* document = nullptr;
    // The document returned carries a reference the caller must Release, as GetFocusedEditKind
    // does.
    if (!m_pBrowser || FAILED(m_pBrowser->get_Document(&document))) return nullptr;
    return document;
}

IDispatch* CFixedHtmlView::GetApplication() const
{
    IDispatch* application = nullptr;
    if (!m_pBrowser || FAILED(m_pBrowser->get_Application(&application))) return nullptr;
    return application;
}

void CFixedHtmlView::GoBackSteps(int count)
{
    // Stops at the first failing GoBack. Even when fewer steps went, m_nPendingTravelStep records
    // the full count, for example 3, and UpdateFallbackHistory subtracts it from the position on
    // the next navigation.
    for (int i = 0; i < count && m_pBrowser; ++i)
        if (FAILED(m_pBrowser->GoBack())) break;
    m_nPendingTravelStep = count;
}

void CFixedHtmlView::GoForwardSteps(int count)
{
    for (int i = 0; i < count && m_pBrowser; ++i)
        if (FAILED(m_pBrowser->GoForward())) break;
    // Negative, so the fallback position moves forward by count.
    m_nPendingTravelStep = -count;
}

void CFixedHtmlView::GoHome()
{
    if (m_pBrowser) m_pBrowser->GoHome();
}

void CFixedHtmlView::Stop()
{
    if (m_pBrowser) m_pBrowser->Stop();
}

void CFixedHtmlView::Refresh2(int level)
{
    if (m_pBrowser) {
        VARIANT v = LongVariant(level);
        m_pBrowser->Refresh2(&v);
    }
    // Progress restarts at 0 with every refresh.
    m_nProgress = 0;
}

void CFixedHtmlView::ExecWB(OLECMDID command, OLECMDEXECOPT options, VARIANT* in, VARIANT* out)
{
    if (m_pBrowser) m_pBrowser->ExecWB(command, options, in, out);
}

int CFixedHtmlView::GetBusy() const
{
    VARIANT_BOOL busy = VARIANT_FALSE;
    if (!m_pBrowser || FAILED(m_pBrowser->get_Busy(&busy))) return 0;
    // -1 when busy, 0 when idle or when the control cannot say.
    return busy ? -1 : 0;
}

long CFixedHtmlView::GetWidth() const
{
    long n = 0;
    if (!m_pBrowser || FAILED(m_pBrowser->get_Width(&n))) return 0;
    return n;
}

long CFixedHtmlView::GetHeight() const
{
    long n = 0;
    if (!m_pBrowser || FAILED(m_pBrowser->get_Height(&n))) return 0;
    return n;
}

void CFixedHtmlView::SetWidth(long width)
{
    if (m_pBrowser) m_pBrowser->put_Width(width);
}

void CFixedHtmlView::SetHeight(long height)
{
    if (m_pBrowser) m_pBrowser->put_Height(height);
}

int CFixedHtmlView::GetFocusedEditKind() const
{
    IDispatch* document = GetHtmlDocument();
    if (!document) return 0;
    int kind = GetActiveEditKind(document);
    document->Release();
    return kind;
}

// ---- Fallback history ------------------------------------------------------------------------

int CFixedHtmlView::UpdateFallbackHistory(const CString& url)
{
    // Keeps a list of titles and URLs, indexed by history length, only while the control offers no
    // travel log. It returns 1 when a new length was recorded. The position is then corrected by
    // the pending travel step and by whether back and forward are possible.
    if (!m_bTravelLogChecked) {
        // The first real page decides whether the control keeps a travel log.
        if (url == "about:blank") return 0;
        m_bTravelLogChecked = 1;
        if (IDispatch* application = GetApplication()) {
            m_pTravelLog = QueryTravelLog(application);
            application->Release();
        }
    }
    if (m_pTravelLog) return 0;

    int result = 0;
    long length = 0;
    IDispatch* document = GetHtmlDocument();
    BOOL haveLength = document && GetHistoryLength(document, length);
    if (document) document->Release();
    if (haveLength) {
        bool grew = false;
        // For example, growing from 3 to 4 entries stores the title and last URL at index 3, sets
        // grew and puts the position at 4. Shrinking to 2 cuts both arrays to 2 and frees spare
        // memory when more than 10 entries went.
        if (length > 0 && length != m_nHistoryCount) {
            if (m_strTitle.IsEmpty()) m_strTitle = m_strLastUrl;
            int index = (int)length - 1;
            grew = length > m_nHistoryCount;
            int before = m_historyUrls.GetSize();
            m_historyTitles.SetAtGrow(index, m_strTitle);
            m_historyUrls.SetAtGrow(index, m_strLastUrl);
            if (!grew) {
                m_historyTitles.SetSize((int)length);
                m_historyUrls.SetSize((int)length);
                if (before - (int)length > 10) {
                    m_historyTitles.FreeExtra();
                    m_historyUrls.FreeExtra();
                }
            }
            m_nHistoryPos = (int)length;
            result = 1;
        } else if (length == 0) {
            m_nHistoryPos = 0;
        }
        // After GoBackSteps(2) the pending step is 2, so a position of 4 becomes 2.
        m_nHistoryPos -= m_nPendingTravelStep;

        const int size = m_historyUrls.GetSize();
        auto urlAt = [&](int pos) { return pos >= 0 && pos < size && m_historyUrls[pos] == url; };
        // If back is impossible the position is 0. If forward is impossible after growth with no
        // pending back step, the position is the new length. Otherwise the URL is looked for at
        // the position, then at -1, -2, +1 and +2 around it.
        if (!m_bCanBack) {
            m_nHistoryPos = 0;
        } else if (!m_bCanForward && grew && m_nPendingTravelStep >= 0) {
            m_nHistoryPos = (int)length;
        } else if (!urlAt(m_nHistoryPos)) {
            for (int offset : {-1, -2, 1, 2}) {
                if (urlAt(m_nHistoryPos + offset)) {
                    m_nHistoryPos += offset;
                    break;
                }
            }
        }
        // With forward possible the position stays below length-1, so length 5 and position 4
        // gives 3. With back possible it is never 0.
        if (m_bCanForward && m_nHistoryPos >= length - 1) m_nHistoryPos = (int)length - 2;
        if (m_bCanBack && m_nHistoryPos == 0) m_nHistoryPos = 1;
        m_nHistoryCount = (int)length;
    }
    // Cleared on every path, so a travel step affects only the next navigation.
    m_nPendingTravelStep = 0;
    return result;
}

// ---- Events ----------------------------------------------------------------------------------

void CFixedHtmlView::OnBeforeNavigate2(const CString&, DWORD, const CString&, BOOL, const CString&, BOOL* cancel)
{
    // In the base view every navigation and new window goes ahead.
    if (cancel) *cancel = FALSE;
}

void CFixedHtmlView::OnNewWindow2(IDispatch**, BOOL* cancel)
{
    if (cancel) *cancel = FALSE;
}

void CFixedHtmlView::NavigateComplete2(IDispatch* dispatch, const wchar_t* url)
{
    Guarded("CFixedHtmlView::NavigateComplete2", [&] {
        // A finished navigation ends the user-input and click state.
        m_bUserInput = 0;
        m_nClickState = 0;
        m_strEventUrl = CString(url);
        // The history is fed before m_strLastUrl moves on, so the entry it stores carries the URL
        // from the navigation before this one.
        if (!m_pTravelLog) {
            UpdateFallbackHistory(m_strEventUrl);
            m_strLastUrl = m_strEventUrl;
        }
        // The top-level page always takes the place of what was pending; a frame only when
        // nothing is.
        if (IsTopLevel(dispatch) || !m_pTopDispatch) SetTopDispatch(dispatch);
        OnNavigateComplete2(m_strEventUrl);
    });
}

void CFixedHtmlView::BeforeNavigate2(IDispatch* dispatch, const wchar_t* url, long flags,
                                     const wchar_t* targetFrameName, const VARIANT* postData, const wchar_t* headers,
                                     BOOL* cancel)
{
    BOOL dummy = FALSE;
    // A null cancel gets a local flag, so the code below can always write through it.
    if (!cancel) cancel = &dummy;
    Guarded("CFixedHtmlView::BeforeNavigate2", [&] {
        m_strEventUrl = CString(url);
        IViewHost* host = m_pHost;

        // Spoofing: an address hiding its host behind a character 1 and an "@".
        if (m_strEventUrl.Find('\x01') >= 0 && m_strEventUrl.Find('@') >= 0) {
            if (host && host->FrameOptions().m_bConfirmUnsafePage) {
                CString warning, question;
                LoadLangString(warning, IDS_SPOOFING_URL);
                LoadLangString(question, IDS_SPOOFING_ASK);
                // Answering No cancels the navigation and closes the tab. Otherwise, or without
                // the confirm option, the address is flagged and stored for GetLocationURL.
                if (ShowMessageBox(m_strEventUrl + "\r\n\r\n" + warning + question, MB_YESNO | MB_ICONQUESTION) ==
                    IDNO) {
                    *cancel = TRUE;
                    m_bClosing = 1;
                    host->RequestCloseTab(GetChildFrame(), -1);
                    return;
                }
            }
            m_bUnsafeUrl = 1;
            SetOwnUrl(m_strEventUrl);
        } else {
            m_bUnsafeUrl = 0;
        }

        // A named target that another tab already carries: that tab takes the page, and the
        // tab the control opened for it goes.
        CString target(targetFrameName);
        // Targets that contain "No__Name" are left alone.
        if (host && host->FrameOptions().m_bUseTargetFrameName && !target.IsEmpty() && target.Find("No__Name") < 0) {
            CChildFrame* frame = GetChildFrame();
            CChildFrame* named = host->FindFrameByName(frame, target);
            // Only a tab opened with no open flags and no own URL yet hands its page to the named
            // tab.
            if (named && named->m_pView && frame && frame->m_nOpenFlags == 0 && GetOwnUrl().IsEmpty()) {
                *cancel = TRUE;
                m_bClosing = 1;
                host->RequestCloseTab(frame, -1);
                named->m_pView->Navigate2(m_strEventUrl);
                return;
            }
            // Otherwise the target becomes this view's window name.
            m_strWindowName = target;
        }

        // Only whether post data exists is passed on; the headers and post data themselves are
        // passed as empty strings.
        BOOL hasPostData = PostDataSize(postData) != 0;
        OnBeforeNavigate2(m_strEventUrl, (DWORD)flags, CString(), hasPostData, CString(), cancel);

        // A new top-level page: whatever frame was still pending belongs to the old one.
        if (!*cancel && IsTopLevel(dispatch)) SetTopDispatch(nullptr);
    });
}

void CFixedHtmlView::DocumentComplete(IDispatch* dispatch, const wchar_t* url)
{
    Guarded("CFixedHtmlView::DocumentComplete", [&] {
        // When the completed document is the pending one, nothing is pending any more.
        if (m_pTopDispatch && SameComObject(m_pTopDispatch, dispatch)) SetTopDispatch(nullptr);
        m_strEventUrl = CString(url);
        OnDocumentComplete(m_strEventUrl);
    });
}

// ---- The control's events, as the platform delivers them --------------------------------------

namespace {

// An event of the page's own control (not of a control inside the page) runs its handler,
// guarded: an exception ends the handler quietly.
template <class Handler>
BOOL ForBrowserControl(UINT id, Handler&& handler)
{
    // Events from any other control id return FALSE and run nothing.
    if (id != kBrowserControlId) return FALSE;
    Guarded("ForBrowserControl", [&] {
        handler();
    });
    return TRUE;
}

}  // namespace

BOOL CFixedHtmlView::OnBrowserStatusTextChange(UINT id, const wchar_t* text)
{
    return ForBrowserControl(id, [&] { OnStatusTextChange(CString(text)); });
}

BOOL CFixedHtmlView::OnBrowserCommandStateChange(UINT id, long command, BOOL enable)
{
    return ForBrowserControl(id, [&] { OnCommandStateChange(command, enable); });
}

BOOL CFixedHtmlView::OnBrowserProgressChange(UINT id, long progress, long progressMax)
{
    return ForBrowserControl(id, [&] { OnProgressChange(progress, progressMax); });
}

BOOL CFixedHtmlView::OnBrowserTitleChange(UINT id, const wchar_t* title)
{
    return ForBrowserControl(id, [&] { OnTitleChange(CString(title)); });
}

BOOL CFixedHtmlView::OnBrowserBeforeNavigate2(UINT id, IDispatch* disp, const wchar_t* url, long flags,
                                              const wchar_t* targetFrameName, const VARIANT* postData,
                                              const wchar_t* headers, BOOL* cancel)
{
    // The navigation events skip ForBrowserControl because BeforeNavigate2, NavigateComplete2 and
    // DocumentComplete guard themselves.
    if (id != kBrowserControlId) return FALSE;
    BeforeNavigate2(disp, url, flags, targetFrameName, postData, headers, cancel);
    return TRUE;
}

BOOL CFixedHtmlView::OnBrowserNewWindow2(UINT id, IDispatch** dispOut, BOOL* cancel)
{
    return ForBrowserControl(id, [&] { OnNewWindow2(dispOut, cancel); });
}

BOOL CFixedHtmlView::OnBrowserNavigateComplete2(UINT id, IDispatch* disp, const wchar_t* url)
{
    if (id != kBrowserControlId) return FALSE;
    NavigateComplete2(disp, url);
    return TRUE;
}

BOOL CFixedHtmlView::OnBrowserDocumentComplete(UINT id, IDispatch* disp, const wchar_t* url)
{
    if (id != kBrowserControlId) return FALSE;
    DocumentComplete(disp, url);
    return TRUE;
}
