// ActiveX control hosting: manager, container, site and the DWebBrowserEvents2 sink.
// The design note is at the top of Occ.h.
#include "Occ.h"
#include <commctrl.h>
#include <map>
#include <string>

namespace {

// {34A715A0-6587-11D0-924A-0020AFC7AC4D}
const IID kDIID_DWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};

// Hosts in-process OLE controls in ordinary windows and turns a web browser control's events into
// typed handler calls. CWnd::CreateControl gets the parent's container from a per-window map and
// asks the active manager for a site. The site creates, initializes and in-place activates the
// control, then subclasses the control's window and attaches it to the wrapper. Events arrive
// through the site's sink, are decoded in FireEvent and offered first to the wrapper, then to the
// parent window. Teardown runs through DestroyControl, per control or for every site when the
// parent gets WM_DESTROY, and the last site removed unhooks and releases its container.
COccManager g_builtinManager;
// Stays null until AfxEnableControlContainer sets it; AfxGetOccManager then falls back to the
// built-in manager, and passing null later restores that fallback.
COccManager* g_manager = nullptr;

// The container of each window that hosts controls. User-interface thread only.
std::map<HWND, COleControlContainer*>& Containers()
{
    // A function-local static, built on first use. Each entry holds a reference on its container,
    // which RetireIfEmpty gives back when it erases the entry.
    static std::map<HWND, COleControlContainer*> m;
    return m;
}

// Subclass id of the container window hook (the site hook uses the site's address).
const UINT_PTR kContainerHookId = 0x4F434321;  // 'OCC!'

// ---- Event argument decoding -------------------------------------------------------------
// DISPPARAMS hold the arguments last first; an argument may be a reference to a variant.

VARIANT* RawArg(DISPPARAMS* params, UINT index)
{
    // Index counts in the event's declared order, while rgvarg stores the arguments reversed: with
    // cArgs 7, index 0 reads rgvarg[6] and index 6 reads rgvarg[0]. Out-of-range indexes and
    // missing arrays give null.
    if (!params || !params->rgvarg || index >= params->cArgs) return nullptr;
    return &params->rgvarg[params->cArgs - 1 - index];
}

VARIANT* Resolve(VARIANT* v)
{
    // Follows at most four references to variants; a chain still pointing at a variant after that
    // yields null instead of looping, so a cyclic reference cannot hang the event.
    for (int depth = 0; v && v->vt == (VT_BYREF | VT_VARIANT) && depth < 4; ++depth) v = v->pvarVal;
    return v && v->vt == (VT_BYREF | VT_VARIANT) ? nullptr : v;
}

VARIANT* Arg(DISPPARAMS* params, UINT index) { return Resolve(RawArg(params, index)); }

std::wstring ArgString(VARIANT* v)
{
    if (!v) return std::wstring();
    // Lengths come from SysStringLen, so embedded nulls survive and a null BSTR reads as empty.
    if (v->vt == VT_BSTR) return v->bstrVal ? std::wstring(v->bstrVal, SysStringLen(v->bstrVal)) : std::wstring();
    if (v->vt == (VT_BYREF | VT_BSTR))
        return v->pbstrVal && *v->pbstrVal ? std::wstring(*v->pbstrVal, SysStringLen(*v->pbstrVal)) : std::wstring();
    if (v->vt == VT_EMPTY || v->vt == VT_NULL) return std::wstring();
    // Other types go through VariantChangeType into a temporary; a failed conversion gives an
    // empty string, and VariantClear frees the converted BSTR either way.
    VARIANT tmp;
    VariantInit(&tmp);
    std::wstring s;
    if (SUCCEEDED(VariantChangeType(&tmp, v, 0, VT_BSTR)) && tmp.bstrVal)
        s.assign(tmp.bstrVal, SysStringLen(tmp.bstrVal));
    VariantClear(&tmp);
    return s;
}

long ArgLong(VARIANT* v)
{
    if (!v) return 0;
    if (v->vt == VT_I4) return v->lVal;
    VARIANT tmp;
    VariantInit(&tmp);
    long n = 0;
    // A missing or unconvertible argument reads as 0, which ArgBool treats as FALSE; VARIANT_TRUE,
    // being -1, reads as TRUE.
    if (SUCCEEDED(VariantChangeType(&tmp, v, 0, VT_I4))) n = tmp.lVal;
    VariantClear(&tmp);
    return n;
}

BOOL ArgBool(VARIANT* v) { return ArgLong(v) != 0; }

IDispatch* ArgDispatch(VARIANT* v)
{
    if (!v) return nullptr;
    // The pointer is borrowed: no reference is added, so it is only good while the event is being
    // handled.
    if (v->vt == VT_DISPATCH) return v->pdispVal;
    if (v->vt == (VT_BYREF | VT_DISPATCH)) return v->ppdispVal ? *v->ppdispVal : nullptr;
    return nullptr;
}

// The place to write a by-reference flag back to, or null when the control passed none.
VARIANT_BOOL* BoolSlot(VARIANT* raw)
{
    VARIANT* v = Resolve(raw);
    if (!v) return nullptr;
    if (v->vt == (VT_BYREF | VT_BOOL)) return v->pboolVal;
    // A VT_BOOL passed by value is only a copy, and writing it would not reach the control; only
    // one reached through a reference (v differs from raw) is writable.
    if (v->vt == VT_BOOL && v != raw) return &v->boolVal;  // inside a referenced variant
    return nullptr;
}

IDispatch** DispatchSlot(VARIANT* raw)
{
    VARIANT* v = Resolve(raw);
    if (!v) return nullptr;
    if (v->vt == (VT_BYREF | VT_DISPATCH)) return v->ppdispVal;
    if ((v->vt == VT_DISPATCH || v->vt == VT_EMPTY) && v != raw) {
        // An empty variant behind a reference becomes a null dispatch slot, so a handler's new
        // object has somewhere to go.
        if (v->vt == VT_EMPTY) { v->vt = VT_DISPATCH; v->pdispVal = nullptr; }
        return &v->pdispVal;
    }
    return nullptr;
}

// Runs a handler with its flag in a BOOL and writes the flag back.
template <class F>
void WithCancel(VARIANT* raw, F call)
{
    VARIANT_BOOL* slot = BoolSlot(raw);
    // With no slot the handler starts with cancel FALSE and whatever it sets is dropped; otherwise
    // any nonzero VARIANT_BOOL starts it as TRUE, and the result goes back as VARIANT_TRUE or
    // VARIANT_FALSE.
    BOOL cancel = slot && *slot != VARIANT_FALSE;
    call(&cancel);
    if (slot) *slot = cancel ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

// ---- Manager ------------------------------------------------------------------------------

COleControlSite* COccManager::CreateSite(COleControlContainer* container)
{
    // A null container gives no site; CWnd::CreateControl also rejects any site whose container
    // differs from the one it passed.
    return container ? new COleControlSite(container) : nullptr;
}

void AfxEnableControlContainer(COccManager* manager) { g_manager = manager; }

COccManager* AfxGetOccManager() { return g_manager ? g_manager : &g_builtinManager; }

// ---- Container ----------------------------------------------------------------------------

COleControlContainer::COleControlContainer(HWND hwnd) : m_hWnd(hwnd) {}

COleControlContainer::~COleControlContainer()
{
    // Normally RetireIfEmpty has already released and cleared the active object, so this covers a
    // container freed another way.
    if (m_pActiveObject) m_pActiveObject->Release();
}

COleControlContainer* COleControlContainer::FromWindow(HWND hwnd)
{
    auto it = Containers().find(hwnd);
    return it == Containers().end() ? nullptr : it->second;
}

COleControlContainer* COleControlContainer::Obtain(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    if (COleControlContainer* c = FromWindow(hwnd)) return c;
    COleControlContainer* c = new COleControlContainer(hwnd);
    // m_hooked records whether subclassing worked, so RetireIfEmpty only removes a hook that
    // exists.
    c->m_hooked = ::SetWindowSubclass(hwnd, WindowHook, kContainerHookId, (DWORD_PTR)c) != FALSE;
    Containers()[hwnd] = c;
    return c;
}

CWnd* COleControlContainer::GetWnd() const
{
    // Only a permanent wrapper is returned; a destroyed or unwrapped window gives null, and
    // callers then skip their handler calls.
    return m_hWnd && ::IsWindow(m_hWnd) ? CWnd::FromHandlePermanent(m_hWnd) : nullptr;
}

COleControlSite* COleControlContainer::FindSite(UINT id) const
{
    for (COleControlSite* s : m_sites)
        if (s->m_nID == id) return s;
    return nullptr;
}

void COleControlContainer::AddSite(COleControlSite* site)
{
    // No reference is added here: the caller's reference on the site passes to the list, and
    // RemoveSite releases it.
    m_sites.push_back(site);
}

// Drops the container's hold on the site.
void COleControlContainer::RemoveSite(COleControlSite* site)
{
    for (auto it = m_sites.begin(); it != m_sites.end(); ++it) {
        if (*it != site) continue;
        m_sites.erase(it);
        site->ExternalRelease();
        break;
    }
    // Runs even when the site was not listed, so a container left empty for any reason still
    // retires.
    RetireIfEmpty();
}

// A container without controls leaves its window.
void COleControlContainer::RetireIfEmpty()
{
    if (!m_sites.empty()) return;
    // Holds the container while it gives up the map's reference, which may be the last other one;
    // the closing Release may delete this.
    AddRef();
    if (m_hooked) {
        ::RemoveWindowSubclass(m_hWnd, WindowHook, kContainerHookId);
        m_hooked = false;
    }
    auto it = Containers().find(m_hWnd);
    // Erases only its own entry, leaving any newer container for the same handle untouched.
    if (it != Containers().end() && it->second == this) {
        Containers().erase(it);
        Release();  // the window's entry
    }
    if (m_pActiveObject) {
        // Cleared before Release, so anything the release triggers sees no active object.
        IOleInPlaceActiveObject* a = m_pActiveObject;
        m_pActiveObject = nullptr;
        a->Release();
    }
    Release();
}

void COleControlContainer::DestroyAllControls()
{
    AddRef();
    // Works on a copy because each DestroyControl removes its site from m_sites. The extra
    // reference keeps every site alive until its turn, and the container's own AddRef outlasts the
    // last RemoveSite retiring it.
    std::vector<COleControlSite*> sites = m_sites;
    for (COleControlSite* s : sites) s->ExternalAddRef();
    for (COleControlSite* s : sites) {
        s->DestroyControl();
        s->ExternalRelease();
    }
    Release();
}

BOOL COleControlContainer::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages with an in-place active object are offered; the object is held across
    // the call in case the call replaces it through SetActiveObject.
    if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_pActiveObject) return FALSE;
    IOleInPlaceActiveObject* a = m_pActiveObject;
    a->AddRef();
    HRESULT hr = a->TranslateAccelerator(msg);
    a->Release();
    // S_FALSE means the control did not use the key, so only S_OK reports it as handled.
    return hr == S_OK;
}

LRESULT CALLBACK COleControlContainer::WindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR, DWORD_PTR)
{
    if (message == WM_DESTROY) {
        // The window's own handlers run first (a view releases its control there), then the
        // controls are closed while their windows still exist.
        LRESULT r = ::DefSubclassProc(hwnd, message, wParam, lParam);
        if (COleControlContainer* c = FromWindow(hwnd)) c->DestroyAllControls();
        return r;
    }
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, WindowHook, kContainerHookId);
        // The hook is removed first; any site still listed, such as one added after WM_DESTROY, is
        // destroyed while the window still exists.
        if (COleControlContainer* c = FromWindow(hwnd)) c->DestroyAllControls();
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

STDMETHODIMP COleControlContainer::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow ||
        iid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IOleContainer || iid == IID_IParseDisplayName)
        *out = static_cast<IOleContainer*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COleControlContainer::AddRef() { return (ULONG)::InterlockedIncrement(&m_ref); }

STDMETHODIMP_(ULONG) COleControlContainer::Release()
{
    LONG n = ::InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP COleControlContainer::GetWindow(HWND* hwnd)
{
    if (!hwnd) return E_POINTER;
    *hwnd = m_hWnd;
    // The handle is written even when null, and E_FAIL then reports it.
    return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP COleControlContainer::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR)
{
    // The new object is referenced before the old one is released, so setting the same object
    // again never frees it; null just clears.
    if (object) object->AddRef();
    IOleInPlaceActiveObject* old = m_pActiveObject;
    m_pActiveObject = object;
    if (old) old->Release();
    return S_OK;
}

// ---- Site ---------------------------------------------------------------------------------

COleControlSite::COleControlSite(COleControlContainer* container) : m_pCtrlCont(container)
{
    // The site keeps its container alive until DestroyControl or the destructor releases it.
    if (m_pCtrlCont) m_pCtrlCont->AddRef();
    // The sink is a member and points back to its site, so its events reach FireEvent.
    m_eventSink.m_site = this;
}

COleControlSite::~COleControlSite()
{
    // Normally DestroyControl has emptied everything; this only covers a site that was
    // released without it.
    if (m_pEventPoint) m_pEventPoint->Release();
    if (m_pInPlaceObject) m_pInPlaceObject->Release();
    if (m_pObject) m_pObject->Release();
    if (m_pReleaseLater) m_pReleaseLater->Release();
    if (m_pCtrlCont) m_pCtrlCont->Release();
}

HRESULT COleControlSite::ExternalQueryInterface(REFIID iid, void** out)
{
    return COleControlSite::QueryInterface(iid, out);
}

ULONG COleControlSite::ExternalAddRef() { return (ULONG)::InterlockedIncrement(&m_ref); }

ULONG COleControlSite::ExternalRelease()
{
    LONG n = ::InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return (ULONG)n;
}

HRESULT COleControlSite::QueryInterfaceEx(REFIID, void** out)
{
    // QueryInterface consults this for interfaces it does not list; this version answers none.
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleControlSite)
        *out = static_cast<IOleControlSite*>(this);
    else if (iid == IID_IDispatch)
        *out = static_cast<IDispatch*>(this);
    if (*out) {
        ExternalAddRef();
        return S_OK;
    }
    HRESULT hr = E_NOINTERFACE;
    try {
        // An exception from QueryInterfaceEx becomes E_NOINTERFACE, and a success with a null
        // pointer counts as failure; adding any reference on a found interface is left to
        // QueryInterfaceEx.
        hr = QueryInterfaceEx(iid, out);
    } catch (...) {
        hr = E_NOINTERFACE;
    }
    if (FAILED(hr) || !*out) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

STDMETHODIMP_(ULONG) COleControlSite::AddRef() { return ExternalAddRef(); }
STDMETHODIMP_(ULONG) COleControlSite::Release() { return ExternalRelease(); }

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** out)
{
    if (!out) return E_POINTER;
    *out = m_pCtrlCont;
    if (!m_pCtrlCont) return E_NOINTERFACE;
    m_pCtrlCont->AddRef();
    return S_OK;
}

STDMETHODIMP COleControlSite::GetWindow(HWND* hwnd)
{
    if (!hwnd) return E_POINTER;
    *hwnd = m_pCtrlCont ? m_pCtrlCont->m_hWnd : nullptr;
    return *hwnd ? S_OK : E_FAIL;
}

STDMETHODIMP COleControlSite::OnInPlaceActivate()
{
    // Fetched once; a control without IOleInPlaceObject leaves it null, and MoveControl then only
    // records the rectangle.
    if (!m_pInPlaceObject && m_pObject)
        if (FAILED(m_pObject->QueryInterface(IID_IOleInPlaceObject, (void**)&m_pInPlaceObject)))
            m_pInPlaceObject = nullptr;
    return S_OK;
}

STDMETHODIMP COleControlSite::OnInPlaceDeactivate()
{
    if (m_pInPlaceObject) {
        IOleInPlaceObject* p = m_pInPlaceObject;
        m_pInPlaceObject = nullptr;
        p->Release();
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                               LPRECT posRect, LPRECT clipRect, LPOLEINPLACEFRAMEINFO frameInfo)
{
    // Outputs are cleared before the checks, so an error return never leaves stale pointers.
    if (frame) *frame = nullptr;
    if (doc) *doc = nullptr;  // the frame is also the document window
    if (!frame || !posRect || !clipRect) return E_POINTER;
    if (!m_pCtrlCont) return E_UNEXPECTED;
    *frame = m_pCtrlCont;
    m_pCtrlCont->AddRef();
    *posRect = m_rect;
    *clipRect = m_rect;
    if (frameInfo) {
        frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        frameInfo->fMDIApp = FALSE;
        HWND top = ::GetAncestor(m_pCtrlCont->m_hWnd, GA_ROOT);
        // The frame reported is the root window above the container, or the container itself when
        // none is found.
        frameInfo->hwndFrame = top ? top : m_pCtrlCont->m_hWnd;
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT posRect)
{
    if (!posRect) return E_POINTER;
    MoveControl(*posRect);
    return S_OK;
}

STDMETHODIMP COleControlSite::GetExtendedControl(IDispatch** out)
{
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                     EXCEPINFO*, UINT*)
{
    // Ambient properties are read-only; each is asked of the container window.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    VARIANT local;
    // A null result still gets a local variant for the handler to fill; that value is then cleared
    // and only the answer is reported.
    VARIANT* var = result ? result : &local;
    VariantInit(var);
    CWnd* wnd = m_pCtrlCont ? m_pCtrlCont->GetWnd() : nullptr;
    BOOL answered = FALSE;
    // The site is held while the window's handler runs, and an exception from the handler counts
    // as unanswered.
    ExternalAddRef();
    try {
        answered = wnd && wnd->OnAmbientProperty(this, dispid, var);
    } catch (...) {
        answered = FALSE;
    }
    ExternalRelease();
    if (!answered || !result) {
        VariantClear(var);
        return answered ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

BOOL COleControlSite::MoveControl(const RECT& rect)
{
    m_rect = rect;
    if (!m_pInPlaceObject || m_movingControl) return FALSE;
    // SetObjectRects moves the control's window, which raises WM_WINDOWPOSCHANGED in WindowHook;
    // the flag stops that from calling back into MoveControl.
    m_movingControl = true;
    RECT pos = m_rect, clip = m_rect;
    HRESULT hr = m_pInPlaceObject->SetObjectRects(&pos, &clip);
    m_movingControl = false;
    return SUCCEEDED(hr);
}

HRESULT COleControlSite::CreateControl(CWnd* wrapper, REFCLSID clsid, DWORD style, const RECT& rect, UINT id)
{
    // Steps run in a fixed order: client site, InitNew, event connection, extent, activation,
    // window setup. An early return leaves partial state for the caller's DestroyControl to clean
    // up.
    if (!m_pCtrlCont) return E_UNEXPECTED;
    m_nID = id;
    m_rect = rect;
    HWND parent = m_pCtrlCont->m_hWnd;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, (void**)&m_pObject);
    if (FAILED(hr) || !m_pObject) {
        m_pObject = nullptr;
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    // Set before InitNew, so the control already has its site while it initializes.
    hr = m_pObject->SetClientSite(this);
    if (FAILED(hr)) return hr;
    IPersistStreamInit* persist = nullptr;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, (void**)&persist)) && persist) {
        hr = persist->InitNew();
        persist->Release();
        if (FAILED(hr)) return hr;
    }
    IConnectionPointContainer* points = nullptr;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IConnectionPointContainer, (void**)&points)) && points) {
        IConnectionPoint* point = nullptr;
        // Only the DWebBrowserEvents2 connection is sought; a control without it still works but
        // sends no events.
        if (SUCCEEDED(points->FindConnectionPoint(kDIID_DWebBrowserEvents2, &point)) && point) {
            DWORD cookie = 0;
            if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(&m_eventSink), &cookie))) {
                // The point keeps its reference, and the cookie is kept for Unadvise in
                // DestroyControl.
                m_pEventPoint = point;
                m_dwEventCookie = cookie;
            } else {
                point->Release();
            }
        }
        points->Release();
    }
    // The extent in HIMETRIC, for controls that size themselves from it.
    if (HDC dc = ::GetDC(nullptr)) {
        int dpiX = ::GetDeviceCaps(dc, LOGPIXELSX), dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
        ::ReleaseDC(nullptr, dc);
        if (dpiX > 0 && dpiY > 0) {
            // HIMETRIC units are 0.01 mm, 2540 per inch: a 200-pixel width at 96 dpi gives
            // MulDiv(200, 2540, 96) = 5292 after rounding.
            SIZEL extent = {::MulDiv(rect.right - rect.left, 2540, dpiX), ::MulDiv(rect.bottom - rect.top, 2540, dpiY)};
            m_pObject->SetExtent(DVASPECT_CONTENT, &extent);
        }
    }
    RECT r = rect;
    // The control is activated in place first and shown only when WS_VISIBLE is asked for.
    hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, parent, &r);
    if (FAILED(hr)) return hr;
    if (style & WS_VISIBLE) {
        r = rect;
        m_pObject->DoVerb(OLEIVERB_SHOW, nullptr, this, 0, parent, &r);
    }
    OnInPlaceActivate();  // for a control that did not call it
    HWND hwnd = nullptr;
    // Only windowed controls are accepted; no window means E_FAIL.
    if (!m_pInPlaceObject || FAILED(m_pInPlaceObject->GetWindow(&hwnd)) || !hwnd || !::IsWindow(hwnd))
        return E_FAIL;
    ::SetWindowLongPtrW(hwnd, GWLP_ID, (LONG_PTR)id);
    // Of the requested style, only WS_TABSTOP and WS_GROUP replace the window's bits; a request
    // with WS_TABSTOP over a window with WS_GROUP ends with WS_TABSTOP alone.
    const DWORD mask = WS_TABSTOP | WS_GROUP;
    DWORD current = (DWORD)::GetWindowLongW(hwnd, GWL_STYLE);
    ::SetWindowLongW(hwnd, GWL_STYLE, (LONG)((current & ~mask) | (style & mask)));
    if (!(style & WS_VISIBLE)) ::ShowWindow(hwnd, SW_HIDE);
    if (style & WS_DISABLED) ::EnableWindow(hwnd, FALSE);
    AttachWindow(wrapper, hwnd);
    // Where the control really is now, in case it placed itself.
    RECT wr;
    if (::GetWindowRect(hwnd, &wr)) {
        ::MapWindowPoints(nullptr, parent, (POINT*)&wr, 2);
        // Mapped from screen to the parent's client coordinates, the same way WindowHook measures
        // later moves.
        m_rect = wr;
    }
    return S_OK;
}

void COleControlSite::AttachWindow(CWnd* wrapper, HWND hwnd)
{
    // The subclass id is the site's address, so each control window's hook is removed by its own
    // site.
    m_hWnd = hwnd;
    ::SetWindowSubclass(hwnd, WindowHook, (UINT_PTR)this, (DWORD_PTR)this);
    // m_pCtrlSite is set only when Attach succeeds; CWnd::CreateControl treats an unset one as
    // failure.
    if (wrapper && wrapper->Attach(hwnd)) wrapper->m_pCtrlSite = this;
}

void COleControlSite::DetachWindow()
{
    HWND hwnd = m_hWnd;
    if (!hwnd) return;
    // Cleared first, so a second call returns early; the wrapper is detached only if it still
    // belongs to this site.
    m_hWnd = nullptr;
    ::RemoveWindowSubclass(hwnd, WindowHook, (UINT_PTR)this);
    CWnd* wrapper = CWnd::FromHandlePermanent(hwnd);
    if (wrapper && wrapper->m_pCtrlSite == this) {
        wrapper->Detach();
        wrapper->m_pCtrlSite = nullptr;
    }
}

// Watches the control's window: moves are passed on to the control, and the wrapper forgets
// the window when it goes.
LRESULT CALLBACK COleControlSite::WindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data)
{
    // data is the site given to SetWindowSubclass in AttachWindow.
    COleControlSite* site = (COleControlSite*)data;
    if (message == WM_NCDESTROY) {
        // Detaches before the window's last message is passed on, so the wrapper keeps no dead
        // handle.
        site->DetachWindow();
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT r = ::DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_WINDOWPOSCHANGED && !site->m_movingControl && site->m_pCtrlCont) {
        WINDOWPOS* wp = (WINDOWPOS*)lParam;
        // Skipped when the window neither moved nor resized; a null WINDOWPOS is treated as a
        // change.
        if (!wp || (wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
            RECT rect;
            ::GetWindowRect(hwnd, &rect);
            ::MapWindowPoints(nullptr, site->m_pCtrlCont->m_hWnd, (POINT*)&rect, 2);
            // Only a real change reaches the control, and the site is held while it does.
            if (!::EqualRect(&rect, &site->m_rect)) {
                site->ExternalAddRef();
                site->MoveControl(rect);
                site->ExternalRelease();
            }
        }
    }
    return r;
}

void COleControlSite::DestroyControl()
{
    // Runs once; later calls, from DestroyAllControls, the container hook or a failed creation,
    // return here.
    if (m_destroyed) return;
    m_destroyed = true;
    // Held to the end because RemoveSite releases the list's reference, which may be the last.
    ExternalAddRef();
    HWND hwnd = m_hWnd;
    DetachWindow();
    // The control is closed before its event connection is cut and the in-place object dropped;
    // the client site is cleared just before the object is released.
    if (m_pObject) m_pObject->Close(OLECLOSE_NOSAVE);
    if (m_pEventPoint) {
        IConnectionPoint* point = m_pEventPoint;
        m_pEventPoint = nullptr;
        point->Unadvise(m_dwEventCookie);
        point->Release();
    }
    OnInPlaceDeactivate();
    if (m_pObject) {
        IOleObject* object = m_pObject;
        m_pObject = nullptr;
        object->SetClientSite(nullptr);
        // A control that is firing an event keeps its reference until the event returns.
        if (m_eventDepth > 0 && !m_pReleaseLater) m_pReleaseLater = object;
        else object->Release();
    }
    // A control that left its window behind.
    if (hwnd && ::IsWindow(hwnd) && ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId())
        ::DestroyWindow(hwnd);
    // The container pointer is cleared before RemoveSite, which may retire the container; the
    // site's own reference on it is released after.
    if (COleControlContainer* container = m_pCtrlCont) {
        m_pCtrlCont = nullptr;
        container->RemoveSite(this);
        container->Release();
    }
    ExternalRelease();
}

// ---- Events -------------------------------------------------------------------------------

STDMETHODIMP COleControlSite::EventSink::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kDIID_DWebBrowserEvents2) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP COleControlSite::EventSink::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::EventSink::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params,
                                                VARIANT* result, EXCEPINFO*, UINT*)
{
    if (result) VariantInit(result);
    m_site->FireEvent(dispid, params);
    return S_OK;
}

void COleControlSite::FireEvent(DISPID dispid, DISPPARAMS* params)
{
    // Minimum argument counts for each handled event; any other dispid, or an event with fewer
    // arguments, such as BEFORENAVIGATE2 with 6, is dropped.
    static const struct { DISPID dispid; UINT args; } known[] = {
        {AFX_DISPID_STATUSTEXTCHANGE, 1}, {AFX_DISPID_COMMANDSTATECHANGE, 2}, {AFX_DISPID_PROGRESSCHANGE, 2},
        {AFX_DISPID_TITLECHANGE, 1},      {AFX_DISPID_BEFORENAVIGATE2, 7},    {AFX_DISPID_NEWWINDOW2, 2},
        {AFX_DISPID_NAVIGATECOMPLETE2, 2}, {AFX_DISPID_DOCUMENTCOMPLETE, 2},
    };
    UINT needed = 0;
    for (const auto& k : known)
        if (k.dispid == dispid) needed = k.args;
    // A destroyed site fires nothing, even if the control still sends events.
    if (!needed || m_destroyed || !params || params->cArgs < needed || !params->rgvarg) return;

    // The wrapper of the control first, then the container window; each is looked up again
    // because a handler may destroy windows.
    auto offer = [this](auto call) {
        // A wrapper whose handler returns nonzero ends the offer; the container window's return
        // value is ignored.
        if (m_hWnd)
            if (auto* h = dynamic_cast<IWebBrowserEventsHandler*>(CWnd::FromHandlePermanent(m_hWnd)))
                if (call(h)) return;
        if (m_pCtrlCont)
            if (auto* h = dynamic_cast<IWebBrowserEventsHandler*>(m_pCtrlCont->GetWnd())) call(h);
    };

    const UINT id = m_nID;
    ExternalAddRef();
    // While nonzero, DestroyControl defers releasing the control object to the end of the
    // outermost event.
    ++m_eventDepth;
    try {
        switch (dispid) {
        case AFX_DISPID_STATUSTEXTCHANGE: {
            std::wstring text = ArgString(Arg(params, 0));
            offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserStatusTextChange(id, text.c_str()); });
            break;
        }
        case AFX_DISPID_COMMANDSTATECHANGE: {
            long command = ArgLong(Arg(params, 0));
            BOOL enable = ArgBool(Arg(params, 1));
            offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserCommandStateChange(id, command, enable); });
            break;
        }
        case AFX_DISPID_PROGRESSCHANGE: {
            long progress = ArgLong(Arg(params, 0)), progressMax = ArgLong(Arg(params, 1));
            offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserProgressChange(id, progress, progressMax); });
            break;
        }
        case AFX_DISPID_TITLECHANGE: {
            std::wstring title = ArgString(Arg(params, 0));
            offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserTitleChange(id, title.c_str()); });
            break;
        }
        case AFX_DISPID_BEFORENAVIGATE2: {
            IDispatch* disp = ArgDispatch(Arg(params, 0));
            std::wstring url = ArgString(Arg(params, 1));
            long flags = ArgLong(Arg(params, 2));
            std::wstring target = ArgString(Arg(params, 3));
            VARIANT empty;
            VariantInit(&empty);
            VARIANT* post = Arg(params, 4);
            // Absent post data is passed as an empty variant rather than null.
            const VARIANT* postData = post ? post : &empty;
            std::wstring headers = ArgString(Arg(params, 5));
            // The raw argument is passed because BoolSlot needs it to tell a by-reference flag
            // from a value.
            WithCancel(RawArg(params, 6), [&](BOOL* cancel) {
                offer([&](IWebBrowserEventsHandler* h) {
                    return h->OnBrowserBeforeNavigate2(id, disp, url.c_str(), flags, target.c_str(), postData,
                                                       headers.c_str(), cancel);
                });
            });
            break;
        }
        case AFX_DISPID_NEWWINDOW2: {
            // A handler hands back a new object with a reference in created; it replaces any
            // object already in the slot, which is released, and is itself released when the
            // control passed no slot.
            IDispatch** slot = DispatchSlot(RawArg(params, 0));
            IDispatch* created = nullptr;
            WithCancel(RawArg(params, 1), [&](BOOL* cancel) {
                offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserNewWindow2(id, &created, cancel); });
            });
            if (created) {
                if (slot) {
                    if (*slot) (*slot)->Release();  // an in/out value being replaced
                    *slot = created;
                } else {
                    created->Release();  // nowhere to hand it to
                }
            }
            break;
        }
        case AFX_DISPID_NAVIGATECOMPLETE2:
        case AFX_DISPID_DOCUMENTCOMPLETE: {
            IDispatch* disp = ArgDispatch(Arg(params, 0));
            std::wstring url = ArgString(Arg(params, 1));
            if (dispid == AFX_DISPID_NAVIGATECOMPLETE2)
                offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserNavigateComplete2(id, disp, url.c_str()); });
            else
                offer([&](IWebBrowserEventsHandler* h) { return h->OnBrowserDocumentComplete(id, disp, url.c_str()); });
            break;
        }
        }
    } catch (...) {
        // A handler's exception ends the event; it never unwinds into the control.
    }
    // The deferred release happens only when the outermost event returns.
    if (--m_eventDepth == 0 && m_pReleaseLater) {
        IOleObject* object = m_pReleaseLater;
        m_pReleaseLater = nullptr;
        object->Release();
    }
    ExternalRelease();
}

// ---- CWnd's side --------------------------------------------------------------------------

BOOL CWnd::CreateControl(REFCLSID clsid, const char*, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Refuses a wrapper that already has a window or a site, and needs a live parent.
    if (m_hWnd || m_pCtrlSite || !parent || !parent->m_hWnd || !::IsWindow(parent->m_hWnd)) return FALSE;
    COleControlContainer* container = COleControlContainer::Obtain(parent->m_hWnd);
    if (!container) return FALSE;
    COleControlSite* site = nullptr;
    try {
        site = AfxGetOccManager()->CreateSite(container);
    } catch (...) {
        site = nullptr;
    }
    if (site && site->m_pCtrlCont != container) {
        site->ExternalRelease();  // a site made for another container
        site = nullptr;
    }
    if (!site) {
        // If the container has no sites, such as one just made for this call, it is unhooked and
        // dropped again.
        container->RetireIfEmpty();
        return FALSE;
    }
    // Listed before creation, so a failure's DestroyControl finds it, releasing the list's
    // reference and retiring an empty container.
    container->AddSite(site);
    HRESULT hr = E_FAIL;
    try {
        hr = site->CreateControl(this, clsid, style, rect, id);
    } catch (...) {
        hr = E_FAIL;
    }
    // After a success, an m_pCtrlSite other than this site means Attach did not take the window,
    // so the control is torn down.
    if (FAILED(hr) || m_pCtrlSite != site) {
        site->DestroyControl();
        return FALSE;
    }
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const
{
    return m_pCtrlSite ? m_pCtrlSite->GetControlObject() : nullptr;
}
