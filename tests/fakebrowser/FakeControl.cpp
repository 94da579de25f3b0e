// The fake web browser control: embedding, navigation with history, events, scripting.
#include "FakeControl.h"
#include "FakeBrowserProtocol.h"
#include <mshtmhst.h>
#include <exdispid.h>
#include <servprov.h>
#include <tlogstg.h>
#include <commdlg.h>
#include <cwchar>

// {8856F961-340A-11D0-A96B-00C04FD705A2}
static const CLSID kCLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// {F38BC242-B950-11D1-8918-00C04FC2C836}
static const GUID kCGID_DocHostCommandHandler = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};

namespace {

// StartNavigation posts this to the control's window, with the navigation's sequence number in
// wParam. CompleteNavigation uses that number to drop a message whose navigation was stopped or
// replaced.
const UINT WM_FAKE_COMPLETE = WM_APP + 0x2F1;  // wParam: navigation sequence number
// The command identifiers sent with CommandStateChange for the forward and back buttons.
const long CSC_FORWARD = 1, CSC_BACK = 2;
// The DISPID under which the site's ambient IDispatch is asked for the download-control flags.
const DISPID DISPID_DLCONTROL = -5512;

// Keeps the control alive while it calls out (a handler may release the last reference).
struct Hold
{
    // Holds one reference for its scope, so an event handler that releases the last outside
    // reference cannot delete the control before the method returns.
    IUnknown* p;
    explicit Hold(IUnknown* u) : p(u) { p->AddRef(); }
    ~Hold() { p->Release(); }
};

// Follows by-reference VARIANTs to the value they point to. An omitted optional argument, VT_ERROR
// with DISP_E_PARAMNOTFOUND, comes back as null, so callers treat it as no argument.
VARIANT* Deref(VARIANT* v)
{
    while (v && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
    if (v && v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) return nullptr;  // an omitted argument
    return v;
}

std::wstring VarString(VARIANT* v)
{
    v = Deref(v);
    if (!v || v->vt == VT_EMPTY || v->vt == VT_NULL) return std::wstring();
    // A BSTR is copied by its stored length, so embedded null characters survive; a null BSTR
    // gives an empty string.
    if (v->vt == VT_BSTR) return v->bstrVal ? std::wstring(v->bstrVal, SysStringLen(v->bstrVal)) : std::wstring();
    VARIANT t;
    VariantInit(&t);
    std::wstring s;
    // Other types go through VariantChangeType, so VT_I4 42 gives "42"; a failed conversion gives
    // an empty string.
    if (SUCCEEDED(VariantChangeType(&t, v, 0, VT_BSTR)) && t.bstrVal) s.assign(t.bstrVal, SysStringLen(t.bstrVal));
    VariantClear(&t);
    return s;
}

long VarLong(VARIANT* v, long fallback = 0)
{
    v = Deref(v);
    // No argument or VT_EMPTY gives the fallback, and so does a value that does not convert: the
    // string "abc" gives the fallback while "12" gives 12.
    if (!v || v->vt == VT_EMPTY) return fallback;
    VARIANT t;
    VariantInit(&t);
    long n = fallback;
    if (SUCCEEDED(VariantChangeType(&t, v, 0, VT_I4))) n = t.lVal;
    VariantClear(&t);
    return n;
}

// Bytes of a one-dimensional post-data array, 0 when there is none.
long PostSize(const VARIANT* v)
{
    v = Deref(const_cast<VARIANT*>(v));
    if (!v || !(v->vt & VT_ARRAY)) return 0;
    // A by-reference array is unwrapped first. An array that is missing or has more than one
    // dimension counts as no post data.
    SAFEARRAY* a = (v->vt & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : v->parray;
    if (!a || SafeArrayGetDim(a) != 1) return 0;
    // hi starts below lo, so a failed bound query yields 0 elements. Bounds 0 and 99 over one-byte
    // elements give 100 bytes.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(a, 1, &lo);
    SafeArrayGetUBound(a, 1, &hi);
    return (hi - lo + 1) * (long)SafeArrayGetElemsize(a);
}

// Arguments of an IDispatch::Invoke call, in declaration order.
VARIANT* InvokeArg(DISPPARAMS* params, UINT index)
{
    if (!params || !params->rgvarg || index >= params->cArgs) return nullptr;
    // DISPPARAMS lists arguments last first, so declaration index 0 is the last slot: with three
    // arguments, index 0 is rgvarg[2] and index 2 is rgvarg[0].
    return &params->rgvarg[params->cArgs - 1 - index];
}

std::wstring Hex(unsigned long v)
{
    wchar_t buf[16];
    // Eight upper-case hex digits after 0x, so E_NOINTERFACE prints as 0x80004002.
    swprintf(buf, 16, L"0x%08lX", v);
    return buf;
}

HRESULT ReturnString(const std::wstring& s, BSTR* out)
{
    // The caller owns the returned BSTR; a failed allocation leaves it null and yields
    // E_OUTOFMEMORY.
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(s.data(), (UINT)s.size());
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// ---- Lifetime and identity -----------------------------------------------------------------

FakeControl::FakeControl()
{
    // Each control is counted in g_liveControls and holds a module lock until its destructor gives
    // up both.
    InterlockedIncrement(&g_liveControls);
    FakeModuleLock();
    // The connection point and the service provider are members of the control, not separate
    // objects, and they reach the control's state through these back pointers.
    m_eventPoint.m_control = this;
    m_services.m_control = this;
}

// Ends the recording of save-dialog keys into that list (the control that holds it goes).
void ForgetSaveAsKeys(const std::vector<std::wstring>* keys);

FakeControl::~FakeControl()
{
    // The save-dialog hook writes into this control's key list, so the hook is removed first when
    // this control's list is the one being recorded.
    ForgetSaveAsKeys(&m_page.saveAsKeys);
    // Destroys the window and releases the in-place site and frame; the event sinks and the client
    // site are released after that.
    Deactivate(true);
    for (auto& s : m_sinks) s.second->Release();
    if (m_site) m_site->Release();
    InterlockedDecrement(&g_liveControls);
    FakeModuleUnlock();
}

STDMETHODIMP FakeControl::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // IDispatch and all three browser interfaces come from the same IWebBrowser2 base, so one
    // Invoke serves them all.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp ||
        iid == IID_IWebBrowser2)
        *out = static_cast<IWebBrowser2*>(this);
    else if (iid == IID_IOleObject)
        *out = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *out = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *out = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IOleControl)
        *out = static_cast<IOleControl*>(this);
    else if (iid == IID_IServiceProvider && m_travelLog)
        *out = static_cast<IServiceProvider*>(&m_services);
    else
        return E_NOINTERFACE;
    // Every interface handed out adds a reference to the control. IServiceProvider is offered only
    // while the travellog command has it turned on.
    AddRef();
    return S_OK;
}

namespace {

// {7EBFDD80-AD18-11D3-A4C5-00C04F72D6B8}: the travel log, service and interface.
const IID kIID_TravelLogStg = {0x7EBFDD80, 0xAD18, 0x11D3, {0xA4, 0xC5, 0x00, 0xC0, 0x4F, 0x72, 0xD6, 0xB8}};

// A travel log that only counts the control's history entries.
class FakeTravelLog final : public SingleInterfaceObject<ITravelLogStg>
{
public:
    // The log holds a reference to the control for its whole life, so HistoryLength and
    // HistoryEntry stay callable after the host releases the control.
    explicit FakeTravelLog(FakeControl* control) : SingleInterfaceObject(kIID_TravelLogStg), m_control(control)
    {
        m_control->AddRef();
    }
    NI(CreateEntry, (LPCWSTR, LPCWSTR, ITravelLogEntry*, WINBOOL, ITravelLogEntry**))
    NI(TravelTo, (ITravelLogEntry*))
    // The entries before (TLEF_RELATIVE_BACK) or after the current one, nearest first.
    STDMETHODIMP EnumEntries(TLENUMF flags, IEnumTravelLogEntry** out) override;
    NI(FindEntries, (TLENUMF, LPCWSTR, IEnumTravelLogEntry**))
    STDMETHODIMP GetCount(TLENUMF, DWORD* count) override
    {
        // GetCount ignores the flags and reports the whole history length.
        if (!count) return E_POINTER;
        *count = (DWORD)m_control->HistoryLength();
        return S_OK;
    }
    NI(RemoveEntry, (ITravelLogEntry*))
    NI(GetRelativeEntry, (int, ITravelLogEntry**))

private:
    // The destructor is private, so a log is destroyed only by its last Release, which then gives
    // up its reference to the control.
    ~FakeTravelLog() override { m_control->Release(); }
    FakeControl* m_control;
};

}  // namespace

// {7EBFDD87-AD18-11D3-A4C5-00C04F72D6B8} and {7EBFDD85-...}: an entry and an enumerator of them.
const IID kIID_TravelLogEntry = {0x7EBFDD87, 0xAD18, 0x11D3, {0xA4, 0xC5, 0x00, 0xC0, 0x4F, 0x72, 0xD6, 0xB8}};
const IID kIID_EnumTravelLogEntry = {0x7EBFDD85, 0xAD18, 0x11D3, {0xA4, 0xC5, 0x00, 0xC0, 0x4F, 0x72, 0xD6, 0xB8}};

// One history entry of the travel log.
class FakeTravelEntry final : public SingleInterfaceObject<ITravelLogEntry>
{
public:
    // Holds its own copies of url and title, so an entry stays valid after the history changes.
    FakeTravelEntry(const std::wstring& url, const std::wstring& title)
        : SingleInterfaceObject(kIID_TravelLogEntry), m_url(url), m_title(title)
    {
    }
    STDMETHODIMP GetTitle(LPWSTR* out) override { return Copy(m_title, out); }
    STDMETHODIMP GetURL(LPWSTR* out) override { return Copy(m_url, out); }

private:
    // Returns a copy, terminator included, that the caller frees with CoTaskMemFree; "abc" takes 8
    // bytes.
    static HRESULT Copy(const std::wstring& s, LPWSTR* out)
    {
        if (!out) return E_POINTER;
        *out = (LPWSTR)CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t));
        if (!*out) return E_OUTOFMEMORY;
        memcpy(*out, s.c_str(), (s.size() + 1) * sizeof(wchar_t));
        return S_OK;
    }
    std::wstring m_url, m_title;
};

class FakeTravelEnum final : public SingleInterfaceObject<IEnumTravelLogEntry>
{
public:
    FakeTravelEnum() : SingleInterfaceObject(kIID_EnumTravelLogEntry) {}
    // EnumEntries fills this before the enumerator is handed out; the enumerator never reads the
    // control again.
    std::vector<std::pair<std::wstring, std::wstring>> entries;  // url, title
    // Creates a new entry object for each item handed out. It returns S_FALSE when fewer than
    // count remain: with three entries, two already read and count 2, it gives one entry and
    // S_FALSE.
    STDMETHODIMP Next(ULONG count, ITravelLogEntry** out, ULONG* fetched) override
    {
        if (!out) return E_POINTER;
        ULONG n = 0;
        while (n < count && m_next < entries.size()) {
            out[n++] = new FakeTravelEntry(entries[m_next].first, entries[m_next].second);
            ++m_next;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // Skipping past the end leaves m_next beyond the list, so later Next calls hand out
        // nothing until Reset.
        m_next += count;
        return m_next <= entries.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    NI(Clone, (IEnumTravelLogEntry**))

private:
    size_t m_next = 0;
};

// Takes a snapshot, walking one way from the entry next to the current one until HistoryEntry
// leaves the history. With pages a, b, c, d at position 2, the back list is b then a and the
// forward list is d. Any flags without TLEF_RELATIVE_BACK walk forward.
STDMETHODIMP FakeTravelLog::EnumEntries(TLENUMF flags, IEnumTravelLogEntry** out)
{
    if (!out) return E_POINTER;
    FakeTravelEnum* list = new FakeTravelEnum;
    const int step = (flags & TLEF_RELATIVE_BACK) ? -1 : 1;
    std::wstring url, title;
    for (int i = m_control->HistoryPos() + step; m_control->HistoryEntry(i, url, title); i += step)
        list->entries.push_back({url, title});
    *out = list;
    return S_OK;
}

bool FakeControl::HistoryEntry(int i, std::wstring& url, std::wstring& title) const
{
    // An out-of-range index returns false, which is how the loop in EnumEntries stops at either
    // end.
    if (i < 0 || i >= (int)m_history.size()) return false;
    url = m_history[i].url;
    title = m_history[i].title;
    return true;
}

// Each successful query makes a new travel log and counts it in the state key travellogqueries.
STDMETHODIMP FakeControl::Services::QueryService(REFGUID service, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // The flag is checked again here because a host may hold this service provider from before
    // travellog was turned off.
    if (!m_control->m_travelLog || service != kIID_TravelLogStg) return E_NOINTERFACE;
    FakeTravelLog* log = new FakeTravelLog(m_control);
    HRESULT hr = log->QueryInterface(iid, out);
    log->Release();
    if (SUCCEEDED(hr)) ++m_control->m_travelLogQueries;
    return hr;
}

STDMETHODIMP_(ULONG) FakeControl::AddRef() { return (ULONG)InterlockedIncrement(&m_ref); }

STDMETHODIMP_(ULONG) FakeControl::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    // The object deletes itself when the count reaches zero.
    if (n == 0) delete this;
    return (ULONG)n;
}

// Both read the current history entry; before the first page m_pos is -1 and both give empty
// strings.
std::wstring FakeControl::CurrentUrl() const { return m_pos >= 0 ? m_history[m_pos].url : std::wstring(); }
std::wstring FakeControl::CurrentTitle() const { return m_pos >= 0 ? m_history[m_pos].title : std::wstring(); }

std::wstring FakeControl::TitleFor(const std::wstring& url) const
{
    auto it = m_pageTitles.find(url);
    // Returns the title set by the pagetitle command for exactly this URL, or else the URL itself.
    return it != m_pageTitles.end() ? it->second : url;
}

// ---- Embedding -----------------------------------------------------------------------------

STDMETHODIMP FakeControl::SetClientSite(IOleClientSite* site)
{
    // Setting the same site again does nothing, so host info and ambient flags are read only when
    // the site really changes.
    if (site == m_site) return S_OK;
    // Deactivating and releasing the old site can release the control's last outside reference, so
    // the Hold keeps it alive until return.
    Hold hold(static_cast<IWebBrowser2*>(this));
    // A null site ends in-place activation and destroys the window before the old site is let go.
    if (!site) Deactivate(true);
    // The new site is referenced before the old one is released.
    if (site) site->AddRef();
    IOleClientSite* old = m_site;
    m_site = site;
    if (old) old->Release();
    if (m_site) {
        // What the real control asks of a new site.
        ReadHostInfo();
        ReadAmbient();
    }
    return S_OK;
}

STDMETHODIMP FakeControl::GetClientSite(IOleClientSite** site)
{
    if (!site) return E_POINTER;
    *site = m_site;
    if (m_site) m_site->AddRef();
    return S_OK;
}

STDMETHODIMP FakeControl::Close(DWORD)
{
    Hold hold(static_cast<IWebBrowser2*>(this));
    // Dropping the pending navigation makes any completion message already posted do nothing.
    m_pending.active = false;
    Deactivate(true);
    return S_OK;
}

STDMETHODIMP FakeControl::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT)
{
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
        // All three verbs activate in place and show the window; none of them UI-activates.
        return InPlaceActivate(true);
    case OLEIVERB_UIACTIVATE: {
        HRESULT hr = InPlaceActivate(true);
        // UI activation follows only a successful in-place activation.
        if (SUCCEEDED(hr)) UIActivate();
        return hr;
    }
    case OLEIVERB_HIDE:
        // Hiding UI-deactivates the control and hides the window, but keeps both the in-place
        // state and the window itself.
        UIDeactivate();
        if (m_hwnd) ShowWindow(m_hwnd, SW_HIDE);
        return S_OK;
    default:
        // An unknown verb gets a success code that tells the caller the verb is not supported.
        return OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT FakeControl::InPlaceActivate(bool show)
{
    // When already in place, the control only shows its window again if asked.
    if (m_inPlace) {
        if (show && m_hwnd) ShowWindow(m_hwnd, SW_SHOW);
        return S_OK;
    }
    // The control needs a client site that offers IOleInPlaceSite and answers S_OK to
    // CanInPlaceActivate; otherwise nothing changes.
    if (!m_site) return E_UNEXPECTED;
    IOleInPlaceSite* site = nullptr;
    if (FAILED(m_site->QueryInterface(IID_IOleInPlaceSite, (void**)&site)) || !site) return E_NOINTERFACE;
    if (site->CanInPlaceActivate() != S_OK) {
        site->Release();
        return E_FAIL;
    }
    // The reference from QueryInterface is kept in m_inPlaceSite and given up in Deactivate.
    m_inPlaceSite = site;
    m_inPlace = true;
    // The site hears OnInPlaceActivate before it is asked for the parent window and the window
    // context.
    site->OnInPlaceActivate();
    HWND parent = nullptr;
    site->GetWindow(&parent);
    RECT pos = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
    OLEINPLACEFRAMEINFO info = {sizeof info};
    IOleInPlaceUIWindow* doc = nullptr;
    // On success m_frame keeps the frame reference the site gave, and the unused document window
    // is released at once. On failure there is no frame and pos stays empty, so the window starts
    // with zero size.
    if (SUCCEEDED(site->GetWindowContext(&m_frame, &doc, &pos, &clip, &info))) {
        if (doc) doc->Release();
    } else {
        m_frame = nullptr;
    }
    // The control pointer goes in as the creation parameter, and WindowProc stores it at
    // WM_NCCREATE for all three windows.
    m_hwnd = CreateWindowExW(0, L"Shell Embedding", L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (show ? WS_VISIBLE : 0),
                             pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top, parent, nullptr,
                             g_fakeModule, this);
    if (!m_hwnd) {
        // A failed window undoes the activation: the site is told OnInPlaceDeactivate, and the
        // site and frame are released.
        Deactivate(false);
        return E_FAIL;
    }
    RECT c;
    // The inner windows start at the outer window's client size, and later WM_SIZE messages keep
    // each one filling its parent.
    GetClientRect(m_hwnd, &c);
    // As in the real control, a mouse press in the page is told to every window up to the
    // host (WM_PARENTNOTIFY); WS_EX_NOPARENTNOTIFY on an inner window would stop it there.
    m_docView = CreateWindowExW(0, L"Shell DocObject View", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                0, 0, c.right, c.bottom, m_hwnd, nullptr, g_fakeModule, this);
    // The innermost window, a child of the document view, receives the focus, keys and right
    // clicks that the state keys record.
    m_server = CreateWindowExW(WS_EX_CLIENTEDGE, L"Internet Explorer_Server", L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, c.right, c.bottom, m_docView, nullptr,
                               g_fakeModule, this);
    FakeRegisterDropTarget(this);
    return S_OK;
}

void FakeControl::UIActivate()
{
    // UI activation needs in-place activation first and happens only once until UIDeactivate.
    if (!m_inPlace || m_uiActive || !m_inPlaceSite) return;
    m_uiActive = true;
    m_inPlaceSite->OnUIActivate();
    // Registering as the frame's active object lets the host pass keys to this control's
    // TranslateAccelerator.
    if (m_frame) m_frame->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), L"FakeBrowser");
}

STDMETHODIMP FakeControl::UIDeactivate()
{
    // Calling this when not UI-active does nothing, so Deactivate can call it unconditionally.
    if (!m_uiActive) return S_OK;
    m_uiActive = false;
    if (m_frame) m_frame->SetActiveObject(nullptr, nullptr);
    if (m_inPlaceSite) m_inPlaceSite->OnUIDeactivate(FALSE);
    return S_OK;
}

void FakeControl::Deactivate(bool destroyWindow)
{
    UIDeactivate();
    FakeRevokeDropTarget(this);
    HWND h = m_hwnd;
    // The handles are cleared before DestroyWindow, so the window procedure's WM_DESTROY and
    // WM_NCDESTROY checks no longer match m_hwnd and OnWindowGone does not run a second time.
    m_hwnd = m_docView = m_server = nullptr;
    // The window is destroyed only when asked and only if it still exists; destroying the outer
    // window takes its two child windows with it.
    if (destroyWindow && h && IsWindow(h)) DestroyWindow(h);
    // OnInPlaceDeactivate is sent only if the control was in place, but the site reference is
    // released either way.
    bool wasInPlace = m_inPlace;
    m_inPlace = false;
    // Each member is cleared before its interface is released, so a call back into the control
    // during Release finds nothing left to release.
    if (IOleInPlaceSite* site = m_inPlaceSite) {
        m_inPlaceSite = nullptr;
        if (wasInPlace) site->OnInPlaceDeactivate();
        site->Release();
    }
    if (IOleInPlaceFrame* frame = m_frame) {
        m_frame = nullptr;
        frame->Release();
    }
}

// The page closed the window, or the host destroyed it.
void FakeControl::OnWindowGone()
{
    // The window is already being destroyed, so its handles are dropped and Deactivate is told not
    // to destroy it again. A posted completion can no longer arrive, so the pending navigation is
    // dropped too.
    m_hwnd = m_docView = m_server = nullptr;
    m_pending.active = false;
    Deactivate(false);
}

STDMETHODIMP FakeControl::InPlaceDeactivate()
{
    // Releasing the site inside Deactivate may release the control's last outside reference, so
    // the Hold keeps it alive until return.
    Hold hold(static_cast<IWebBrowser2*>(this));
    Deactivate(true);
    return S_OK;
}

STDMETHODIMP FakeControl::GetWindow(HWND* hwnd)
{
    if (!hwnd) return E_POINTER;
    *hwnd = m_hwnd;
    // Gives E_FAIL and a null handle while the control is not in place.
    return m_hwnd ? S_OK : E_FAIL;
}

STDMETHODIMP FakeControl::SetObjectRects(LPCRECT pos, LPCRECT)
{
    if (!pos) return E_POINTER;
    // Every call is counted, even when there is no window to move, and the clip rectangle is
    // ignored.
    ++m_objectRects;
    if (m_hwnd)
        SetWindowPos(m_hwnd, nullptr, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

STDMETHODIMP FakeControl::TranslateAccelerator(LPMSG msg)
{
    // Like the real control, F5 reloads the page.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F5) {
        // F5 on key-down is counted in accelerators and taken; any other message returns S_FALSE
        // so the host handles it.
        ++m_accelerators;
        Refresh();
        return S_OK;
    }
    return S_FALSE;
}

// Reports the WebBrowser class identifier, the same one DllGetClassObject serves, and GetClassID
// answers the same.
STDMETHODIMP FakeControl::GetUserClassID(CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = kCLSID_WebBrowser;
    return S_OK;
}

STDMETHODIMP FakeControl::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }

STDMETHODIMP FakeControl::SetExtent(DWORD, SIZEL* size)
{
    if (!size) return E_POINTER;
    // The extent is only stored for GetExtent; the window is not resized.
    m_extent = *size;
    return S_OK;
}

STDMETHODIMP FakeControl::GetExtent(DWORD, SIZEL* size)
{
    if (!size) return E_POINTER;
    *size = m_extent;
    return S_OK;
}

// The status bits tell the host to set the client site before anything else and that the control
// activates in place when it becomes visible.
STDMETHODIMP FakeControl::GetMiscStatus(DWORD, DWORD* status)
{
    if (!status) return E_POINTER;
    *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
              OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
}

STDMETHODIMP FakeControl::InitNew()
{
    // Only recorded for the state key initnew; no content is reset.
    m_initNew = true;
    return S_OK;
}

STDMETHODIMP FakeControl::OnAmbientPropertyChange(DISPID dispid)
{
    // DISPID_UNKNOWN means that any set of ambient properties changed, so it also triggers a new
    // read.
    if (dispid == DISPID_DLCONTROL || dispid == DISPID_UNKNOWN) ReadAmbient();
    return S_OK;
}

void FakeControl::ReadAmbient()
{
    // Every read is counted in ambientreads, including those made by SetClientSite and by the
    // ambient command.
    ++m_ambientReads;
    m_dlControl = QueryDlControl(&m_dlControlHr);
}

std::wstring FakeControl::QueryDlControl(HRESULT* hr)
{
    IDispatch* ambient = nullptr;
    // No site, or a site without IDispatch, gives "none", with E_NOINTERFACE stored as the result.
    if (!m_site || FAILED(m_site->QueryInterface(IID_IDispatch, (void**)&ambient)) || !ambient) {
        *hr = E_NOINTERFACE;
        return L"none";
    }
    std::wstring value = L"none";
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT v;
    VariantInit(&v);
    *hr = ambient->Invoke(DISPID_DLCONTROL, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr,
                          nullptr);
    // Only a VT_I4 answer is kept, as a decimal string, so 0x70 becomes "112". A failed call or
    // another type leaves "none", while *hr keeps the call's result.
    if (SUCCEEDED(*hr) && v.vt == VT_I4) value = std::to_wstring(v.lVal);
    VariantClear(&v);
    ambient->Release();
    return value;
}

void FakeControl::ReadHostInfo()
{
    // Reset first, so a site without IDocHostUIHandler, or a failed GetHostInfo, leaves "none"
    // rather than an earlier site's flags.
    m_hostFlags = L"none";
    IDocHostUIHandler* handler = nullptr;
    if (!m_site || FAILED(m_site->QueryInterface(IID_IDocHostUIHandler, (void**)&handler)) || !handler) return;
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof info;
    // The flags are kept as eight hex digits, such as 0x00040000.
    if (SUCCEEDED(handler->GetHostInfo(&info))) m_hostFlags = Hex(info.dwFlags);
    handler->Release();
}

// ---- Events --------------------------------------------------------------------------------

STDMETHODIMP FakeControl::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only DWebBrowserEvents2 has a connection point.
    if (iid != kDIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
    *out = &m_eventPoint;
    // The connection point handed out is the member object, and the reference taken is the
    // control's.
    AddRef();
    return S_OK;
}

STDMETHODIMP FakeControl::EventPoint::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP FakeControl::EventPoint::GetConnectionInterface(IID* iid)
{
    if (!iid) return E_POINTER;
    *iid = kDIID_DWebBrowserEvents2;
    return S_OK;
}

STDMETHODIMP FakeControl::EventPoint::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    if (!out) return E_POINTER;
    *out = static_cast<IConnectionPointContainer*>(m_control);
    m_control->AddRef();
    return S_OK;
}

STDMETHODIMP FakeControl::EventPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    IDispatch* disp = nullptr;
    // A sink is accepted if it answers either the event interface or plain IDispatch. The
    // reference from that query is kept until Unadvise or the control's destructor.
    if (FAILED(sink->QueryInterface(kDIID_DWebBrowserEvents2, (void**)&disp)) || !disp)
        if (FAILED(sink->QueryInterface(IID_IDispatch, (void**)&disp)) || !disp) return CONNECT_E_CANNOTCONNECT;
    *cookie = m_control->m_nextCookie++;
    // Cookies come from a counter and are not reused, so a stale cookie never removes a newer
    // sink.
    m_control->m_sinks.emplace_back(*cookie, disp);
    return S_OK;
}

STDMETHODIMP FakeControl::EventPoint::Unadvise(DWORD cookie)
{
    auto& sinks = m_control->m_sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first != cookie) continue;
        IDispatch* disp = it->second;
        // The entry is erased before Release, so a sink whose Release calls back finds the list
        // already without it.
        sinks.erase(it);
        disp->Release();
        return S_OK;
    }
    // A cookie that matches no sink gives CONNECT_E_NOCONNECTION.
    return CONNECT_E_NOCONNECTION;
}

namespace {
// The advised sinks, as IConnectionPoint::EnumConnections hands them out.
class ConnectionList final : public SingleInterfaceObject<IEnumConnections>
{
public:
    // Takes a snapshot of the sinks at the time of EnumConnections, holding a reference to each
    // sink and a module lock until it is destroyed.
    explicit ConnectionList(const std::vector<std::pair<DWORD, IDispatch*>>& sinks)
        : SingleInterfaceObject(IID_IEnumConnections)
    {
        FakeModuleLock();
        for (const auto& s : sinks) {
            s.second->AddRef();
            m_items.push_back(CONNECTDATA{s.second, s.first});
        }
    }
    STDMETHODIMP Next(ULONG count, CONNECTDATA* out, ULONG* fetched) override
    {
        if (!out) return E_POINTER;
        ULONG n = 0;
        for (; n < count && m_next < m_items.size(); ++n, ++m_next) {
            out[n] = m_items[m_next];
            // Each CONNECTDATA handed out carries its own reference, which the caller releases.
            out[n].pUnk->AddRef();
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // m_next may pass the end, after which Next hands out nothing.
        m_next += count;
        return m_next <= m_items.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    NI(Clone, (IEnumConnections**))

private:
    ~ConnectionList() override
    {
        // The snapshot's references are given up together with the module lock.
        for (auto& c : m_items) c.pUnk->Release();
        FakeModuleUnlock();
    }
    std::vector<CONNECTDATA> m_items;
    size_t m_next = 0;
};
}  // namespace

STDMETHODIMP FakeControl::EventPoint::EnumConnections(IEnumConnections** out)
{
    if (!out) return E_POINTER;
    *out = new ConnectionList(m_control->m_sinks);
    return S_OK;
}

// Calls every advised sink with args given in declaration order. They are copied in reverse into
// DISPPARAMS, so in FireProgress the progress value, args[0], becomes rgvarg[1].
void FakeControl::Fire(DISPID dispid, VARIANT* args, UINT count)
{
    Hold hold(static_cast<IWebBrowser2*>(this));
    // The copies are shallow: they still point at the caller's BSTRs and by-reference targets,
    // which the caller clears after Fire returns.
    std::vector<VARIANTARG> reversed(count);
    for (UINT i = 0; i < count; ++i) reversed[count - 1 - i] = args[i];
    DISPPARAMS params = {count ? reversed.data() : nullptr, nullptr, count, 0};
    // A sink may unadvise while it is called.
    std::vector<IDispatch*> sinks;
    // Sinks are copied and referenced before any call, so a sink that unadvises during the loop
    // stays valid until it is called. A sink advised during the loop is not called this time.
    for (auto& s : m_sinks) {
        s.second->AddRef();
        sinks.push_back(s.second);
    }
    for (IDispatch* s : sinks) {
        // Each sink's return value is ignored, so one failing sink does not stop the others.
        s->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        s->Release();
    }
}

// Fires BeforeNavigate2 and returns true when a sink set Cancel. URL, flags, target, post data and
// headers go by reference to local VARIANTs, and only Cancel is read back.
bool FakeControl::FireBeforeNavigate2(const std::wstring& url, long flags, const std::wstring& target,
                                      const VARIANT* postData, const std::wstring& headers)
{
    VARIANT vUrl, vFlags, vTarget, vPost, vHeaders;
    VariantInit(&vUrl);
    VariantInit(&vFlags);
    VariantInit(&vTarget);
    VariantInit(&vPost);
    VariantInit(&vHeaders);
    vUrl.vt = VT_BSTR;
    vUrl.bstrVal = SysAllocString(url.c_str());
    vFlags.vt = VT_I4;
    vFlags.lVal = flags;
    vTarget.vt = VT_BSTR;
    vTarget.bstrVal = SysAllocString(target.c_str());
    // Post data is copied only when present and not VT_EMPTY; otherwise the sink sees an empty
    // VARIANT.
    if (const VARIANT* post = Deref(const_cast<VARIANT*>(postData)))
        if (post->vt != VT_EMPTY) VariantCopy(&vPost, const_cast<VARIANT*>(post));
    vHeaders.vt = VT_BSTR;
    vHeaders.bstrVal = SysAllocString(headers.c_str());
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    for (VARIANT& a : args) VariantInit(&a);
    args[0].vt = VT_DISPATCH;
    // The control passes itself as pDisp without an extra reference, and the Hold in Fire keeps it
    // alive for the call.
    args[0].pdispVal = static_cast<IWebBrowser2*>(this);
    VARIANT* byRef[] = {&vUrl, &vFlags, &vTarget, &vPost, &vHeaders};
    for (int i = 0; i < 5; ++i) {
        args[i + 1].vt = VT_BYREF | VT_VARIANT;
        args[i + 1].pvarVal = byRef[i];
    }
    args[6].vt = VT_BYREF | VT_BOOL;
    args[6].pboolVal = &cancel;
    Fire(DISPID_BEFORENAVIGATE2, args, 7);
    // Only the by-reference targets own strings and data; args holds only pointers to them and
    // needs no clearing.
    for (VARIANT* v : byRef) VariantClear(v);
    return cancel != VARIANT_FALSE;
}

// The two-argument shape shared by NavigateComplete2 and DocumentComplete: the dispatch of the
// page or frame, then the URL by reference.
void FakeControl::FireUrlEvent(DISPID dispid, IDispatch* disp, const std::wstring& url)
{
    VARIANT vUrl;
    VariantInit(&vUrl);
    vUrl.vt = VT_BSTR;
    vUrl.bstrVal = SysAllocString(url.c_str());
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_DISPATCH;
    args[0].pdispVal = disp;
    args[1].vt = VT_BYREF | VT_VARIANT;
    args[1].pvarVal = &vUrl;
    Fire(dispid, args, 2);
    VariantClear(&vUrl);
}

void FakeControl::FireNavigateError(const std::wstring& url, long status)
{
    VARIANT vUrl, vFrame, vStatus;
    VariantInit(&vUrl);
    VariantInit(&vFrame);
    VariantInit(&vStatus);
    vUrl.vt = VT_BSTR;
    vUrl.bstrVal = SysAllocString(url.c_str());
    vFrame.vt = VT_BSTR;
    // The frame name is empty and the status is a plain number, such as 404 for nextnav's error
    // kind. Cancel is offered but not read back.
    vFrame.bstrVal = SysAllocString(L"");
    vStatus.vt = VT_I4;
    vStatus.lVal = status;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[5];
    for (VARIANT& a : args) VariantInit(&a);
    args[0].vt = VT_DISPATCH;
    args[0].pdispVal = static_cast<IWebBrowser2*>(this);
    args[1].vt = VT_BYREF | VT_VARIANT;
    args[1].pvarVal = &vUrl;
    args[2].vt = VT_BYREF | VT_VARIANT;
    args[2].pvarVal = &vFrame;
    args[3].vt = VT_BYREF | VT_VARIANT;
    args[3].pvarVal = &vStatus;
    args[4].vt = VT_BYREF | VT_BOOL;
    args[4].pboolVal = &cancel;
    Fire(DISPID_NAVIGATEERROR, args, 5);
    VariantClear(&vUrl);
    VariantClear(&vFrame);
}

bool FakeControl::FireWindowClosing()
{
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_BOOL;
    args[0].boolVal = VARIANT_FALSE;  // the top-level window, not a child window
    args[1].vt = VT_BYREF | VT_BOOL;
    args[1].pboolVal = &cancel;
    Fire(DISPID_WINDOWCLOSING, args, 2);
    // Returns true when a sink cancels, and the windowclosing command then leaves the window
    // alone.
    return cancel != VARIANT_FALSE;
}

// Passes one BSTR argument, the form that StatusTextChange and TitleChange take.
void FakeControl::FireText(DISPID dispid, const std::wstring& text)
{
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(text.c_str());
    Fire(dispid, &arg, 1);
    VariantClear(&arg);
}

void FakeControl::FireProgress(long progress, long progressMax)
{
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = args[1].vt = VT_I4;
    args[0].lVal = progress;
    // For example (10, 100) at the start of a completion and (-1, 100) at its end.
    args[1].lVal = progressMax;
    Fire(DISPID_PROGRESSCHANGE, args, 2);
}

void FakeControl::FireCommandState(long command, bool enable)
{
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_I4;
    args[0].lVal = command;
    args[1].vt = VT_BOOL;
    args[1].boolVal = enable ? VARIANT_TRUE : VARIANT_FALSE;
    // CommandStateChange takes the command identifier and whether it is enabled.
    Fire(DISPID_COMMANDSTATECHANGE, args, 2);
}

// Fires NewWindow2 and records the host's answer in the state key newwindow. The answer is
// cancelled, none when no dispatch comes back, dispatch, or dispatch-navigated when the dispatch
// offers IWebBrowser2 and accepts Navigate2 to url.
void FakeControl::FireNewWindow(const std::wstring& url)
{
    IDispatch* disp = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_BYREF | VT_DISPATCH;
    args[0].ppdispVal = &disp;
    args[1].vt = VT_BYREF | VT_BOOL;
    args[1].pboolVal = &cancel;
    Fire(DISPID_NEWWINDOW2, args, 2);
    if (cancel != VARIANT_FALSE) {
        m_newWindow = L"cancelled";
    } else if (!disp) {
        m_newWindow = L"none";  // the real control would open a window of its own
    } else {
        m_newWindow = L"dispatch";
        IWebBrowser2* browser = nullptr;
        if (SUCCEEDED(disp->QueryInterface(IID_IWebBrowser2, (void**)&browser)) && browser) {
            VARIANT target, empty;
            VariantInit(&empty);
            VariantInit(&target);
            target.vt = VT_BSTR;
            target.bstrVal = SysAllocString(url.c_str());
            // The optional arguments go as empty VARIANTs.
            if (SUCCEEDED(browser->Navigate2(&target, &empty, &empty, &empty, &empty))) m_newWindow = L"dispatch-navigated";
            VariantClear(&target);
            browser->Release();
        }
    }
    // The dispatch the host put in ppDisp belongs to this function and is released here.
    if (disp) disp->Release();
}

void FakeControl::FireScriptError()
{
    IOleCommandTarget* target = nullptr;
    // Without a site that answers IOleCommandTarget, the result is nohandler.
    if (!m_site || FAILED(m_site->QueryInterface(IID_IOleCommandTarget, (void**)&target)) || !target) {
        m_scriptError = L"nohandler";  // the real control would show its own message
        return;
    }
    VARIANT in, out;
    VariantInit(&in);
    VariantInit(&out);
    in.vt = VT_UNKNOWN;
    // The Exec input is a new document object, which VariantClear on in releases afterwards.
    in.punkVal = static_cast<IHTMLDocument2*>(new FakeDocument(this));
    HRESULT hr = target->Exec(&kCGID_DocHostCommandHandler, (DWORD)40 /* OLECMDID_SHOWSCRIPTERROR */,
                              OLECMDEXECOPT_DODEFAULT, &in, &out);
    std::wstring shown = out.vt == VT_BOOL ? (out.boolVal ? L"true" : L"false") : L"empty";
    // Records the Exec result and the out value, such as "0x00000000,true"; an out value that is
    // not VT_BOOL shows as empty.
    m_scriptError = Hex((unsigned long)hr) + L"," + shown;
    VariantClear(&in);
    VariantClear(&out);
    target->Release();
}

void FakeControl::FrameComplete(const std::wstring& url)
{
    // The frame has its own dispatch, separate from the control's, so a host can tell a frame's
    // completion from the page's by pDisp.
    FakeFrame* frame = new FakeFrame;
    FireUrlEvent(DISPID_NAVIGATECOMPLETE2, frame, url);
    FireUrlEvent(DISPID_DOCUMENTCOMPLETE, frame, url);
    frame->Release();
}

// ---- Navigation ----------------------------------------------------------------------------

HRESULT FakeControl::StartNavigation(const std::wstring& url, long flags, const std::wstring& target,
                                     const VARIANT* postData, const std::wstring& headers, int travelTo)
{
    // BeforeNavigate2 fires synchronously and a sink may release the control, so the control is
    // held.
    Hold hold(static_cast<IWebBrowser2*>(this));
    if (FireBeforeNavigate2(url, flags, target, postData, headers)) {
        // A cancelled navigation is counted and still returns S_OK; the pending navigation and the
        // history stay as they were.
        ++m_cancelled;
        return S_OK;
    }
    // The page about to load takes the host's download flags as they are now.
    HRESULT ignored = S_OK;
    // The download flags are read now, as the page starts loading, and kept for navdlcontrol.
    m_navDlControl = QueryDlControl(&ignored);
    m_pending.active = true;
    m_pending.url = url;
    m_pending.travelTo = travelTo;
    // A new sequence number makes any earlier posted completion stale, so a second navigation
    // replaces the first.
    m_pending.seq = ++m_seq;
    m_busy = true;
    // With a window, the rest runs later from the message loop; without one, the navigation
    // completes here, before this call returns.
    if (m_hwnd) PostMessageW(m_hwnd, WM_FAKE_COMPLETE, m_pending.seq, 0);
    else CompleteNavigation(m_pending.seq);
    return S_OK;
}

void FakeControl::CompleteNavigation(UINT seq)
{
    // A message is stale when its navigation was stopped or a later one took over. Stop, Close and
    // OnWindowGone clear active, and StartNavigation renumbers seq.
    if (!m_pending.active || m_pending.seq != seq) return;  // stopped, or replaced by a later one
    Hold hold(static_cast<IWebBrowser2*>(this));
    // The pending navigation and the next-navigation kind are taken and cleared before any event
    // fires, so a handler may start a new navigation or set a new kind without disturbing this
    // one.
    Pending p = m_pending;
    m_pending.active = false;
    const std::wstring kind = m_nextKind, arg = m_nextArg;
    m_nextKind.clear();
    m_nextArg.clear();
    if (kind == L"error") {
        // The server was not reached: the control shows its own error page in its place.
        FireNavigateError(p.url, 404);
        p.url = L"res://ieframe.dll/navcancl.htm#" + p.url;
    } else if (kind == L"redirect") {
        // With redirect, the entry is recorded under the final address taken from nextnav's
        // argument.
        p.url = arg;  // the server sent the page on to another address
    }
    // A back or forward navigation only moves the position; the history keeps its entries and
    // their titles. A travel target no longer in range is added as a new entry instead.
    if (p.travelTo >= 0 && p.travelTo < (int)m_history.size()) {
        m_pos = p.travelTo;
    } else {
        // A new page drops every entry after the current one: pages a, b, c at position 0 followed
        // by d give a, d at position 1. Before the first page m_pos is -1, so the history starts
        // empty.
        m_history.resize(m_pos + 1);
        m_history.push_back(Entry{p.url, kind == L"error" ? std::wstring(L"无法显示网页") : TitleFor(p.url)});
        m_pos = (int)m_history.size() - 1;
    }
    ++m_navigations;
    // Events report the address as recorded, so the host sees the redirect target or the error
    // page.
    const std::wstring url = m_history[m_pos].url;
    // Position 1 of three entries enables both back and forward; position 0 of one entry enables
    // neither.
    const bool canBack = m_pos > 0, canForward = m_pos + 1 < (int)m_history.size();
    IDispatch* self = static_cast<IWebBrowser2*>(this);
    FireText(DISPID_STATUSTEXTCHANGE, url);
    FireProgress(10, 100);
    FireUrlEvent(DISPID_NAVIGATECOMPLETE2, self, url);
    FireCommandState(CSC_BACK, canBack);
    FireCommandState(CSC_FORWARD, canForward);
    // With latetitle, TitleChange is held until after DocumentComplete.
    if (kind != L"latetitle") FireText(DISPID_TITLECHANGE, CurrentTitle());
    if (kind == L"frames") FrameComplete(arg);  // a frame of the page completes first
    FireProgress(100, 100);
    // Busy turns false just before DocumentComplete, unless an earlier handler started another
    // navigation, which keeps it true.
    m_busy = m_pending.active;
    FireUrlEvent(DISPID_DOCUMENTCOMPLETE, self, url);
    if (kind == L"latetitle") FireText(DISPID_TITLECHANGE, CurrentTitle());
    FireProgress(-1, 100);
    FireText(DISPID_STATUSTEXTCHANGE, L"");
}

HRESULT FakeControl::Travel(int step)
{
    // While a back or forward navigation is pending, steps count from its target, so two GoBack
    // calls from position 3 before completion aim at 2 and then at 1.
    int base = m_pending.active && m_pending.travelTo >= 0 ? m_pending.travelTo : m_pos;
    int target = base + step;
    // Before the first page, or when the step leaves the history, nothing fires and E_FAIL is
    // returned.
    if (base < 0 || target < 0 || target >= (int)m_history.size()) return E_FAIL;
    return StartNavigation(m_history[target].url, 0, L"", nullptr, L"", target);
}

STDMETHODIMP FakeControl::GoBack() { return Travel(-1); }
STDMETHODIMP FakeControl::GoForward() { return Travel(1); }
// GoHome always navigates to about:home as a new entry.
STDMETHODIMP FakeControl::GoHome() { return StartNavigation(L"about:home", 0, L"", nullptr, L"", -1); }

STDMETHODIMP FakeControl::Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = url;  // borrowed
    // The BSTR stays the caller's, since v is never cleared.
    return Navigate2(&v, flags, target, postData, headers);
}

STDMETHODIMP FakeControl::Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers)
{
    VARIANT* u = Deref(url);
    // Only string addresses are taken, so an integer or a PIDL array gives E_INVALIDARG before any
    // of the last* fields change.
    if (!u || (u->vt != VT_BSTR && u->vt != (VT_BYREF | VT_BSTR))) return E_INVALIDARG;  // addresses only, no PIDLs
    std::wstring address = VarString(u);
    // The arguments are recorded for lastflags, lasttarget, lastheaders and lastpostsize even if a
    // sink then cancels the navigation.
    m_lastFlags = VarLong(flags);
    m_lastTarget = VarString(target);
    m_lastHeaders = VarString(headers);
    m_lastPostSize = PostSize(postData);
    return StartNavigation(address, m_lastFlags, m_lastTarget, postData, m_lastHeaders, -1);
}

STDMETHODIMP FakeControl::Refresh()
{
    // A refresh is only counted; nothing reloads and no event fires.
    ++m_refreshes;
    return S_OK;
}

STDMETHODIMP FakeControl::Refresh2(VARIANT* level)
{
    // A missing level is recorded as -1.
    m_refreshLevel = VarLong(level, -1);
    return Refresh();
}

STDMETHODIMP FakeControl::Stop()
{
    ++m_stops;
    // The pending navigation is dropped, so its posted completion does nothing; the history and
    // position stay as they are.
    m_pending.active = false;
    m_busy = false;
    return S_OK;
}

// The control serves as its own Application object.
STDMETHODIMP FakeControl::get_Application(IDispatch** p)
{
    if (!p) return E_POINTER;
    *p = static_cast<IWebBrowser2*>(this);
    AddRef();
    return S_OK;
}

// Each call returns a new document object; before the first page the result is null with S_OK.
STDMETHODIMP FakeControl::get_Document(IDispatch** p)
{
    if (!p) return E_POINTER;
    *p = m_pos >= 0 ? static_cast<IHTMLDocument2*>(new FakeDocument(this)) : nullptr;
    return S_OK;
}

STDMETHODIMP FakeControl::get_Width(LONG* p)
{
    if (!p) return E_POINTER;
    RECT r = {0, 0, 0, 0};
    // Without a window the width is 0, and the same holds for get_Height.
    if (m_hwnd) GetWindowRect(m_hwnd, &r);
    *p = r.right - r.left;
    return S_OK;
}

STDMETHODIMP FakeControl::get_Height(LONG* p)
{
    if (!p) return E_POINTER;
    RECT r = {0, 0, 0, 0};
    if (m_hwnd) GetWindowRect(m_hwnd, &r);
    *p = r.bottom - r.top;
    return S_OK;
}

STDMETHODIMP FakeControl::put_Width(LONG v)
{
    LONG h = 0;
    // Keeps the current height while setting the width; put_Height keeps the width in the same
    // way.
    get_Height(&h);
    if (m_hwnd) SetWindowPos(m_hwnd, nullptr, 0, 0, v, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

STDMETHODIMP FakeControl::put_Height(LONG v)
{
    LONG w = 0;
    get_Width(&w);
    if (m_hwnd) SetWindowPos(m_hwnd, nullptr, 0, 0, w, v, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

STDMETHODIMP FakeControl::get_LocationName(BSTR* p) { return ReturnString(CurrentTitle(), p); }
STDMETHODIMP FakeControl::get_LocationURL(BSTR* p) { return ReturnString(CurrentUrl(), p); }

STDMETHODIMP FakeControl::get_Busy(VARIANT_BOOL* p)
{
    if (!p) return E_POINTER;
    *p = m_busy ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Loading while busy, complete once there is a page, and uninitialized before the first page.
STDMETHODIMP FakeControl::get_ReadyState(READYSTATE* p)
{
    if (!p) return E_POINTER;
    *p = m_busy ? READYSTATE_LOADING : (m_pos >= 0 ? READYSTATE_COMPLETE : READYSTATE_UNINITIALIZED);
    return S_OK;
}

namespace {

// The keys that reach this thread's windows once a save dialog has opened: those for the
// dialog (or for a window of it that is gone by the time the key is read) as "down:vk" and
// "up:vk", those for the page as "page:down:vk", any others as "other:down:vk".
std::vector<std::wstring>* g_saveAsKeys = nullptr;
// The control window recorded when the hook was set; keys for it and its children get the page:
// prefix.
HWND g_saveAsPage = nullptr;
// There is one hook per thread: RunSaveAsDialog sets it once and ForgetSaveAsKeys removes it.
HHOOK g_saveAsHook = nullptr;

LRESULT CALLBACK RecordSaveAsKeys(int code, WPARAM wParam, LPARAM lParam)
{
    // Only messages taken off the queue (PM_REMOVE) count, so a key that is peeked and then
    // removed is recorded once.
    const MSG* msg = (const MSG*)lParam;
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && g_saveAsKeys &&
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
        std::wstring where;
        wchar_t name[16] = L"";
        // A window already gone gets no prefix, like the dialog. A window whose root has the
        // dialog class #32770 counts as the dialog, and anything else gets other:. Enter pressed
        // in the dialog gives down:13 and up:13.
        if (!IsWindow(msg->hwnd)) where = L"";
        else if (msg->hwnd == g_saveAsPage || IsChild(g_saveAsPage, msg->hwnd)) where = L"page:";
        else if (GetClassNameW(GetAncestor(msg->hwnd, GA_ROOT), name, 16) && !wcscmp(name, L"#32770")) where = L"";
        else where = L"other:";
        g_saveAsKeys->push_back(where + (msg->message == WM_KEYDOWN ? L"down:" : L"up:") + std::to_wstring(msg->wParam));
    }
    // Every message goes on to the next hook unchanged.
    return CallNextHookEx(g_saveAsHook, code, wParam, lParam);
}

}  // namespace

void ForgetSaveAsKeys(const std::vector<std::wstring>* keys)
{
    // Only the control whose list is being recorded removes the hook; calls from any other control
    // leave it in place.
    if (g_saveAsKeys != keys || !g_saveAsHook) return;
    UnhookWindowsHookEx(g_saveAsHook);
    g_saveAsHook = nullptr;
    g_saveAsKeys = nullptr;
    g_saveAsPage = nullptr;
}

// The engine's own save dialog: it opens in the folder the system browser keeps as "Save
// Directory", offers the four kinds of saved page and writes the page where it is told.
void FakeControl::RunSaveAsDialog()
{
    wchar_t folder[MAX_PATH] = L"";
    DWORD size = sizeof folder;
    // The size is in bytes. A missing value, or one that does not fit, leaves the folder empty,
    // and the dialog then opens in a folder of the system's choosing.
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Main", L"Save Directory",
                     RRF_RT_REG_SZ, nullptr, folder, &size) != ERROR_SUCCESS)
        folder[0] = 0;
    // The proposed name; the dialog appends htm when the user gives no extension.
    wchar_t path[MAX_PATH] = L"page";
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetAncestor(m_hwnd, GA_ROOT);
    // Four pairs of description and pattern; the literal's own terminator supplies the second null
    // that ends the list, and nFilterIndex 1 selects the first pair.
    ofn.lpstrFilter = L"Web Page, complete (*.htm;*.html)\0*.htm;*.html\0Web Archive, single file (*.mht)\0*.mht\0"
                      L"Web Page, HTML only (*.htm;*.html)\0*.htm;*.html\0Text File (*.txt)\0*.txt\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder[0] ? folder : nullptr;
    ofn.lpstrTitle = L"Save Webpage";
    ofn.lpstrDefExt = L"htm";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // The hook stays until the control goes: keys that come after the dialog are seen too.
    if (!g_saveAsHook) {
        // The first dialog on the thread binds the hook to this control's list and window. Later
        // dialogs, from this control or another, keep that binding until it is forgotten.
        g_saveAsKeys = &m_page.saveAsKeys;
        g_saveAsPage = m_hwnd;
        g_saveAsHook = SetWindowsHookExW(WH_GETMESSAGE, RecordSaveAsKeys, nullptr, GetCurrentThreadId());
    }
    // GetSaveFileNameW runs its own modal message loop on this thread, which is where the hook
    // sees the dialog's keys.
    BOOL ok = GetSaveFileNameW(&ofn);
    // Each dialog adds "folder|path|type index", and a cancelled one adds "folder||".
    m_page.saveAs.push_back(std::wstring(folder) + L"|" + (ok ? path : L"") + L"|" +
                            (ok ? std::to_wstring(ofn.nFilterIndex) : L""));
    if (!ok) return;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // The file gets saveText exactly as stored, whatever type was chosen.
    WriteFile(file, m_page.saveText.data(), (DWORD)m_page.saveText.size(), &written, nullptr);
    CloseHandle(file);
}

STDMETHODIMP FakeControl::ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out)
{
    // The latest command and option go to execwb, and every one is also appended for execwbs.
    m_execWB = std::to_wstring((int)command) + L"," + std::to_wstring((int)option);
    m_page.execWB.push_back(m_execWB);
    // The dialog opens only when saveasdialog is on and the caller did not ask for no prompt.
    if (command == OLECMDID_SAVEAS && option != OLECMDEXECOPT_DONTPROMPTUSER && m_page.saveAsDialog) RunSaveAsDialog();
    if (command == OLECMDID_ZOOM) {
        if (VARIANT* v = Deref(in)) {
            // Only zoom levels 0 to 4 are taken. An out-of-range VT_I4 leaves the zoom unchanged
            // and returns E_INVALIDARG, and input that is not VT_I4 is ignored.
            if (v->vt == VT_I4 && (v->lVal < 0 || v->lVal > 4)) return E_INVALIDARG;
            if (v->vt == VT_I4) m_zoom = v->lVal;
        }
        // The output reports the zoom in force after the call.
        if (out) {
            VariantClear(out);
            out->vt = VT_I4;
            out->lVal = m_zoom;
        }
    }
    // Other commands are only recorded.
    return S_OK;
}

// ---- Automation by DISPID ------------------------------------------------------------------

STDMETHODIMP FakeControl::GetTypeInfoCount(UINT* count)
{
    // No type information is offered, so callers must know the DISPIDs.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP FakeControl::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO*, UINT*)
{
    VARIANT local;
    // Without a result VARIANT, the value is built in local and then cleared, so nothing leaks.
    VARIANT* res = result ? result : &local;
    VariantInit(res);
    auto str = [&](const std::wstring& value) {
        res->vt = VT_BSTR;
        HRESULT hr = ReturnString(value, &res->bstrVal);
        if (!result) VariantClear(res);
        return hr;
    };
    const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
    switch (dispid) {
    case 100: return GoBack();
    case 101: return GoForward();
    case 102: return GoHome();
    case 104: {  // Navigate(URL, [Flags], [TargetFrameName], [PostData], [Headers])
        // For Navigate the address is followed through by-reference VARIANTs here, and a missing
        // address gives DISP_E_PARAMNOTFOUND.
        VARIANT* url = Deref(InvokeArg(params, 0));
        if (!url) return DISP_E_PARAMNOTFOUND;
        return Navigate2(url, InvokeArg(params, 1), InvokeArg(params, 2), InvokeArg(params, 3), InvokeArg(params, 4));
    }
    case 500: {
        // For Navigate2, dereferencing and type checks are left to Navigate2 itself.
        VARIANT* url = InvokeArg(params, 0);
        if (!url) return DISP_E_PARAMNOTFOUND;
        return Navigate2(url, InvokeArg(params, 1), InvokeArg(params, 2), InvokeArg(params, 3), InvokeArg(params, 4));
    }
    case DISPID_REFRESH: return Refresh();
    case 105: return Refresh2(InvokeArg(params, 0));
    case 106: return Stop();
    case 200:
    case 203: {
        // These are read-only properties, so a put or a method call gives DISP_E_MEMBERNOTFOUND.
        // DISPID 203 can give a null document before the first page.
        if (!get) return DISP_E_MEMBERNOTFOUND;
        IDispatch* d = nullptr;
        HRESULT hr = dispid == 200 ? get_Application(&d) : get_Document(&d);
        res->vt = VT_DISPATCH;
        res->pdispVal = d;
        if (!result) VariantClear(res);
        return hr;
    }
    case 210: return get ? str(CurrentTitle()) : DISP_E_MEMBERNOTFOUND;
    case 211: return get ? str(CurrentUrl()) : DISP_E_MEMBERNOTFOUND;
    case 212:
        if (!get) return DISP_E_MEMBERNOTFOUND;
        res->vt = VT_BOOL;
        // Busy is written straight into the result VARIANT.
        return get_Busy(&res->boolVal);
    default:
        // Any other DISPID, method or property, is unknown here.
        return DISP_E_MEMBERNOTFOUND;
    }
}

// ---- Scripting channel ---------------------------------------------------------------------

std::wstring FakeControl::State() const
{
    std::wstring history;
    // A history of a, b, c becomes "a|b|c".
    for (size_t i = 0; i < m_history.size(); ++i) history += (i ? L"|" : L"") + m_history[i].url;
    RECT r = {0, 0, 0, 0};
    if (m_hwnd) {
        GetWindowRect(m_hwnd, &r);
        // The window rectangle is converted from screen coordinates to the parent's client
        // coordinates; without a window it stays 0,0,0,0.
        MapWindowPoints(nullptr, GetParent(m_hwnd), (POINT*)&r, 2);
    }
    wchar_t rect[64];
    swprintf(rect, 64, L"%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    // The control's keys come in this fixed order, and the page's keys are appended after them.
    const std::pair<const wchar_t*, std::wstring> items[] = {
        {L"url", CurrentUrl()},
        {L"title", CurrentTitle()},
        {L"history", history},
        {L"pos", std::to_wstring(m_pos)},
        {L"pending", m_pending.active ? m_pending.url : L""},
        {L"navigations", std::to_wstring(m_navigations)},
        {L"cancelled", std::to_wstring(m_cancelled)},
        {L"busy", m_busy ? L"1" : L"0"},
        {L"refreshes", std::to_wstring(m_refreshes)},
        {L"refreshlevel", std::to_wstring(m_refreshLevel)},
        {L"stops", std::to_wstring(m_stops)},
        {L"lastflags", std::to_wstring(m_lastFlags)},
        {L"lasttarget", m_lastTarget},
        {L"lastheaders", m_lastHeaders},
        {L"lastpostsize", std::to_wstring(m_lastPostSize)},
        {L"execwb", m_execWB},
        {L"zoom", std::to_wstring(m_zoom)},
        {L"newwindow", m_newWindow},
        {L"scripterror", m_scriptError},
        {L"dlcontrol", m_dlControl},
        {L"navdlcontrol", m_navDlControl},
        {L"dlcontrolhr", Hex((unsigned long)m_dlControlHr)},
        {L"ambientreads", std::to_wstring(m_ambientReads)},
        {L"hostflags", m_hostFlags},
        {L"sinks", std::to_wstring(m_sinks.size())},
        {L"travellogqueries", std::to_wstring(m_travelLogQueries)},
        {L"site", m_site ? L"1" : L"0"},
        {L"initnew", m_initNew ? L"1" : L"0"},
        {L"inplace", m_inPlace ? L"1" : L"0"},
        {L"uiactive", m_uiActive ? L"1" : L"0"},
        {L"visible", m_hwnd && IsWindowVisible(m_hwnd) ? L"1" : L"0"},
        {L"accelerators", std::to_wstring(m_accelerators)},
        {L"objectrects", std::to_wstring(m_objectRects)},
        {L"scrollx", std::to_wstring(m_scrollX)},
        {L"scrolly", std::to_wstring(m_scrollY)},
        {L"scrollcalls", std::to_wstring(m_scrollCalls)},
        {L"wheelrolls", std::to_wstring(m_wheelRolls)},
        {L"lastwheelroll", m_lastWheelRoll},
        {L"rect", rect},
        {L"live", std::to_wstring(g_liveControls)},
        {L"elementpoint", m_elementPoint},
        {L"droptarget", m_dropTargetKind},
        {L"pagedrops", std::to_wstring(m_pageDrops)},
        {L"external", m_external},
    };
    std::vector<std::pair<std::wstring, std::wstring>> all;
    for (const auto& item : items) all.push_back({item.first, item.second});
    m_page.AppendState(all);
    std::wstring text;
    for (const auto& item : all) {
        std::wstring value = item.second;
        // A line break inside a value becomes a space, so each key stays on one line: "a\nb" is
        // sent as "a b".
        for (wchar_t& c : value)
            if (c == L'\n' || c == L'\r') c = L' ';
        text += item.first;
        text += L'=';
        text += value;
        text += L'\n';
    }
    return text;
}

// Returns false for an empty line, an unknown command or too few fields. A command that matches no
// branch falls through to the page's commands and then to close and state.
bool FakeControl::RunCommand(const std::vector<std::wstring>& args)
{
    if (args.empty()) return false;
    const std::wstring& cmd = args[0];
    const size_t n = args.size();
    if (cmd == L"ping") return true;
    // As if the page followed a link: no flags, target, post data or headers, and a new history
    // entry.
    if (cmd == L"navigate" && n >= 2) return SUCCEEDED(StartNavigation(args[1], 0, L"", nullptr, L"", -1));
    if (cmd == L"pagetitle" && n >= 3) {
        m_pageTitles[args[1]] = args[2];
        return true;
    }
    if (cmd == L"title" && n >= 2) {
        // The current entry's title changes too, so LocationName and the history's titles follow
        // it; before the first page only the event fires.
        if (m_pos >= 0) m_history[m_pos].title = args[1];
        FireText(DISPID_TITLECHANGE, args[1]);
        return true;
    }
    if (cmd == L"status" && n >= 2) {
        FireText(DISPID_STATUSTEXTCHANGE, args[1]);
        return true;
    }
    if (cmd == L"progress" && n >= 3) {
        // A field that is not a number parses as 0.
        FireProgress(wcstol(args[1].c_str(), nullptr, 10), wcstol(args[2].c_str(), nullptr, 10));
        return true;
    }
    if (cmd == L"newwindow" && n >= 2) {
        FireNewWindow(args[1]);
        return true;
    }
    if (cmd == L"scripterror") {
        FireScriptError();
        return true;
    }
    if (cmd == L"framecomplete" && n >= 2) {
        FrameComplete(args[1]);
        return true;
    }
    if (cmd == L"ambient") {
        ReadAmbient();
        return true;
    }
    if (cmd == L"nextnav" && n >= 2) {
        m_nextKind = args[1];
        // The kind waits for the next navigation that completes and applies to that one only.
        m_nextArg = n >= 3 ? args[2] : L"";
        return true;
    }
    if (cmd == L"windowclosing") {
        // With no window, or when a sink cancels WindowClosing, the command still succeeds and
        // nothing is destroyed.
        if (!m_hwnd || FireWindowClosing()) return true;
        DestroyWindow(m_hwnd);
        return true;
    }
    if (cmd == L"protocol" && n >= 2) {
        m_protocol = args[1];
        return true;
    }
    if (cmd == L"activeelement") {
        m_activeTag = n >= 2 ? args[1] : L"";
        m_activeType = n >= 3 ? args[2] : L"";
        return true;
    }
    if (cmd == L"elements") {
        // Passes every field after the command name, possibly none.
        FakeSetElementChain(this, std::vector<std::wstring>(args.begin() + 1, args.end()));
        return true;
    }
    if (cmd == L"external" && n >= 4) return FakeCallExternal(this, args);
    if (cmd == L"travellog" && n >= 2) {
        // Any value other than "1" turns the travel log off, and QueryInterface stops offering
        // IServiceProvider at once.
        m_travelLog = args[1] == L"1";
        return true;
    }
    // Commands the page object handles are answered here, before close and state are tried.
    if (m_page.RunCommand(args)) return true;
    if (cmd == L"close") {
        // close fails when there is no window.
        if (!m_hwnd) return false;
        DestroyWindow(m_hwnd);  // as window.close() does: the host sees its child go
        return true;
    }
    if (cmd == L"state" && n >= 2) {
        // The reply window is given in hex, so "1A2B" means 0x1A2B; a handle that names no window
        // fails.
        HWND reply = (HWND)(ULONG_PTR)wcstoul(args[1].c_str(), nullptr, 16);
        if (!IsWindow(reply)) return false;
        std::wstring text = State();
        // cbData counts the text's bytes, with no terminator.
        COPYDATASTRUCT cds = {kFakeBrowserState, (DWORD)(text.size() * sizeof(wchar_t)), (void*)text.data()};
        DWORD_PTR r = 0;
        // The wait ends after 5 seconds, or at once if the reply window's thread is hung; the
        // reply carries the control's window as wParam.
        return SendMessageTimeoutW(reply, WM_COPYDATA, (WPARAM)m_hwnd, (LPARAM)&cds, SMTO_ABORTIFHUNG, 5000, &r) != 0;
    }
    return false;
}

// One procedure serves the three window classes. Each window finds its control in GWLP_USERDATA
// and compares its own handle with m_hwnd, m_docView and m_server to decide which messages it
// handles.
LRESULT CALLBACK FakeControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The creation parameter becomes the window's control pointer, so messages that arrive before
    // WM_NCCREATE see no control.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTW*)lParam)->lpCreateParams);
    FakeControl* control = (FakeControl*)GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    // Registered once, on the first message to any of these windows.
    static const UINT wheelRoll = RegisterWindowMessageW(L"MSWHEEL_ROLLMSG");
    // Only the outer window counts wheel rolls, recorded as "wParam,lParam" in decimal, and the
    // message does not reach DefWindowProcW.
    if (message == wheelRoll && control && hwnd == control->m_hwnd) {
        ++control->m_wheelRolls;
        wchar_t text[48];
        swprintf(text, 48, L"%lu,%ld", (unsigned long)wParam, (long)lParam);
        control->m_lastWheelRoll = text;
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        // Each window keeps its first child filling it: the outer window sizes the document view,
        // which in turn sizes the innermost window.
        if (HWND child = ::GetWindow(hwnd, GW_CHILD)) MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        break;
    case WM_SETFOCUS:
        // Focus on the innermost window UI-activates the control.
        if (control && hwnd == control->m_server) control->UIActivate();
        break;
    case WM_COMMAND:
        if (control && hwnd == control->m_docView) control->m_page.docViewCommands.push_back(std::to_wstring(LOWORD(wParam)));
        break;
    case WM_KEYDOWN:
        if (control && hwnd == control->m_server) control->m_page.keyDowns.push_back(std::to_wstring(wParam));
        break;
    case WM_RBUTTONUP:
        // Coordinates go through short so negative positions keep their sign: lParam 0xFFFF0010
        // gives "16,-1", followed by the key flags.
        if (control && hwnd == control->m_server)
            control->m_page.rightUps.push_back(std::to_wstring((short)LOWORD(lParam)) + L"," +
                                               std::to_wstring((short)HIWORD(lParam)) + L"," + std::to_wstring(wParam));
        break;
    case WM_COPYDATA: {
        const COPYDATASTRUCT* cds = (const COPYDATASTRUCT*)lParam;
        // Only the outer window answers, and only to the fake's dwData; anything else goes on to
        // DefWindowProcW.
        if (!control || hwnd != control->m_hwnd || !cds || cds->dwData != kFakeBrowserCommand) break;
        // The length comes from cbData, so no terminator is needed and an odd trailing byte is
        // dropped.
        std::wstring line(cds->lpData ? (const wchar_t*)cds->lpData : L"", cds->lpData ? cds->cbData / sizeof(wchar_t) : 0);
        std::vector<std::wstring> args;
        size_t start = 0;
        // Splits on tabs and keeps empty fields: "title\t" gives "title" and an empty title, and
        // "a\t\tb" gives three fields.
        for (;;) {
            size_t tab = line.find(L'\t', start);
            args.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
            if (tab == std::wstring::npos) break;
            start = tab + 1;
        }
        // A command may destroy the window or release the host's references, so the control is
        // held while it runs.
        Hold hold(static_cast<IWebBrowser2*>(control));
        return control->RunCommand(args) ? kFakeBrowserOk : 0;
    }
    case WM_FAKE_COMPLETE:
        if (control && hwnd == control->m_hwnd) {
            Hold hold(static_cast<IWebBrowser2*>(control));
            // Completion runs from the message loop, after the call that started the navigation
            // has returned.
            control->CompleteNavigation((UINT)wParam);
            return 0;
        }
        break;
    case WM_DESTROY:
        // The page window is still there: its drop target goes first.
        if (control && hwnd == control->m_hwnd) FakeRevokeDropTarget(control);
        break;
    case WM_NCDESTROY:
        // The pointer is cleared first, so nothing reaches the control through this window
        // afterwards. OnWindowGone runs only when the outer window dies while it is still m_hwnd,
        // not after Deactivate has already dropped it.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (control && hwnd == control->m_hwnd) control->OnWindowGone();
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
