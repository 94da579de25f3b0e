/*
 * Answers the browser control's host calls for each hosted control. Exec turns script-error and
 * script-message commands into status text while g_bSilent is set. GetHostInfo hands out fixed
 * flags, and GetExternal makes and lends the pages' scripting object. The host reported to comes
 * from SetHost when a view gave one, otherwise from the root window that holds the control;
 * SetHost also passes it to a scripting object already made. That object is created on first
 * request, the site holds one reference, and the destructor detaches it before releasing, since
 * pages may still hold theirs.
 */
#include "view/CustomControlSite.h"
#include "view/ControlServices.h"
#include "view/ExternalDispatch.h"
#include "common/RunState.h"
#include "common/FrameSeam.h"
#include <new>
#include "common/Guard.h"

namespace {

// Shared by every site and null until SetPageDropTargetMaker installs a maker.
PageDropTargetMaker s_makePageDropTarget = nullptr;

// {F38BC242-B950-11D1-8918-00C04FC2C836}
const GUID kCGID_DocHostCommandHandler = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
const DWORD kShowScriptError = 40;  // OLECMDID_SHOWSCRIPTERROR
const DWORD kShowMessage = 41;      // OLECMDID_SHOWMESSAGE

// Replaces whatever out held with a VARIANT_BOOL. A null out, meaning the control wanted no
// result, is ignored.
void SetBoolResult(VARIANT* out, bool value)
{
    if (!out) return;
    VariantClear(out);
    out->vt = VT_BOOL;
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The document a host command came with: the input argument (an object, possibly by reference).
IUnknown* CommandDocument(VARIANT* in)
{
    // Unwraps one level of VT_BYREF|VT_VARIANT, then takes the object held directly or through a
    // pointer; any other type gives null. No reference is added, so the pointer is only good while
    // the caller's variant lives.
    if (!in) return nullptr;
    VARIANT* v = in;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    if (v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) return v->punkVal;
    if (v->vt == (VT_BYREF | VT_UNKNOWN) || v->vt == (VT_BYREF | VT_DISPATCH)) return v->ppunkVal ? *v->ppunkVal : nullptr;
    return nullptr;
}

}  // namespace

HRESULT CCustomControlSite::QueryInterfaceEx(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only the two host interfaces are answered, and the reference is counted through
    // ExternalAddRef so it joins the site's own count. Any other id leaves *out null.
    if (iid == IID_IOleCommandTarget) *out = static_cast<IOleCommandTarget*>(this);
    else if (iid == IID_IDocHostUIHandler) *out = static_cast<IDocHostUIHandler*>(this);
    else return E_NOINTERFACE;
    ExternalAddRef();
    return S_OK;
}

void SetPageDropTargetMaker(PageDropTargetMaker maker) { s_makePageDropTarget = maker; }

// ---- IOleCommandTarget -----------------------------------------------------------------------

STDMETHODIMP CCustomControlSite::QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*)
{
    // Nothing is reported as supported; the control still calls Exec directly with the commands
    // this site handles.
    return OLECMDERR_E_NOTSUPPORTED;
}

STDMETHODIMP CCustomControlSite::Exec(const GUID* group, DWORD id, DWORD, VARIANT* in, VARIANT* out)
{
    return Guarded("CCustomControlSite::Exec", OLECMDERR_E_NOTSUPPORTED, [&]() -> HRESULT {
        IViewHost* host = GetHost();
        // Only the two commands of the doc-host command group are taken, and only while g_bSilent
        // is on and a host exists. Everything else goes back to the control unhandled.
        if (!group || *group != kCGID_DocHostCommandHandler || (id != kShowScriptError && id != kShowMessage) ||
            !host || !g_bSilent)
            return OLECMDERR_E_NOTSUPPORTED;
        bool activeX = false;
        // The text must contain " ActiveX " with a space on each side, so only that separate word
        // counts.
        if (id == kShowMessage) activeX = GetEventMessageText(CommandDocument(in)).Find(" ActiveX ") >= 0;
        // Script errors: keep running the page's scripts without a dialog. Messages: taken
        // as shown.
        SetBoolResult(out, true);
        if (id == kShowScriptError) {
            host->PostStatusText("Script Error!");
            return S_OK;
        }
        if (activeX) {
            host->PostStatusText("ActiveX Denied!");
            return S_OK;
        }
        // Any other message is the control's to show.
        SetBoolResult(out, false);
        return OLECMDERR_E_NOTSUPPORTED;
    });
}

// ---- IDocHostUIHandler -----------------------------------------------------------------------

STDMETHODIMP CCustomControlSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    return E_NOTIMPL;  // the control shows its own menu
}

STDMETHODIMP CCustomControlSite::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info) return E_POINTER;
    // The fixed kDocHostFlags, plus the control's default double-click handling.
    info->dwFlags = kDocHostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

STDMETHODIMP CCustomControlSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                        IOleInPlaceUIWindow*)
{
    return S_OK;
}

STDMETHODIMP CCustomControlSite::HideUI() { return S_OK; }
STDMETHODIMP CCustomControlSite::UpdateUI() { return S_OK; }
STDMETHODIMP CCustomControlSite::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CCustomControlSite::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CCustomControlSite::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CCustomControlSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }

STDMETHODIMP CCustomControlSite::TranslateAccelerator(LPMSG, const GUID*, DWORD)
{
    return S_FALSE;  // the control handles its own keys
}

STDMETHODIMP CCustomControlSite::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (key) *key = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CCustomControlSite::GetDropTarget(IDropTarget* controlTarget, IDropTarget** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Without a target of the control there is nothing to fall back to: the control keeps
    // whatever it has.
    if (!controlTarget) return E_NOTIMPL;
    try {
        // With no maker installed, or a maker that returns null, E_NOTIMPL lets the control keep
        // controlTarget.
        IDropTarget* target = s_makePageDropTarget ? s_makePageDropTarget(controlTarget) : nullptr;
        if (!target) return E_NOTIMPL;
        // A reference is added for the control, which owns *out from here on.
        target->AddRef();
        *out = target;
        return S_OK;
    } catch (...) {
        ReportCurrentException("CCustomControlSite::GetDropTarget");
        *out = nullptr;
        return E_NOTIMPL;
    }
}

STDMETHODIMP CCustomControlSite::GetExternal(IDispatch** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // new (std::nothrow) turns a failed allocation into E_NOTIMPL rather than an exception. The
    // site keeps the first reference and each caller gets one more.
    if (!m_pExternal) m_pExternal = new (std::nothrow) CExternalDispatch(this, GetHost());
    if (!m_pExternal) return E_NOTIMPL;  // no scripting object: the page's external stays null
    m_pExternal->AddRef();
    *out = m_pExternal;
    return S_OK;
}

void CCustomControlSite::SetHost(IViewHost* host)
{
    m_pHost = host;
    // With m_bHostGiven set, even a null host sticks, and GetHost no longer falls back to the root
    // window.
    m_bHostGiven = true;
    if (m_pExternal) m_pExternal->SetHost(host);
}

IViewHost* CCustomControlSite::GetHost() const
{
    if (m_bHostGiven) return m_pHost;
    // No view handed its host: the main window that holds the control's window, if any.
    COleControlContainer* container = GetControlContainer();
    HWND window = container ? container->GetHwnd() : nullptr;
    HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    // FromHandlePermanent yields only a CWnd already attached to the root window. dynamic_cast
    // gives null when that window is not an IViewHost.
    return root ? dynamic_cast<IViewHost*>(CWnd::FromHandlePermanent(root)) : nullptr;
}

CCustomControlSite::~CCustomControlSite()
{
    // Pages may keep the object: it outlives the site, trusting nobody.
    if (m_pExternal) {
        // Detaching before the release means a page that still holds a reference reaches an object
        // cut off from this site.
        m_pExternal->Detach();
        m_pExternal->Release();
        m_pExternal = nullptr;
    }
}

STDMETHODIMP CCustomControlSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out)
{
    // *out is nulled so the control sees no translated address.
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CCustomControlSite::FilterDataObject(IDataObject*, IDataObject** out)
{
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
