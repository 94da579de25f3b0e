/*
 * Implements the object a page's script reaches as its "external". Names map through a fixed table
 * to DISPIDs, and both Invoke and InvokeEx funnel into Call, which dispatches on the id. The
 * methods that run commands, add proxies or read and write settings first pass IsTrustedCaller.
 * That check finds the calling frame's document, or with no caller the top document only when it
 * has no frames, and accepts it only when its address maps to the local machine, intranet or
 * trusted zone. Call does nothing once the host is null, and turns any exception into a report and
 * S_OK.
 */
#include "view/ExternalDispatch.h"
#include <exdisp.h>
#include <mshtml.h>
#include <urlmon.h>
#include <new>
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "common/FrameSeam.h"
#include "res/options_res.h"
#include "res/view_res.h"
#include "common/Guard.h"

namespace {

// The profile section that SaveSetting writes and GetSetting reads.
const char kSettingsSection[] = "Settings";

struct MethodName
{
    const wchar_t* name;
    DISPID id;
};
// Matched by ExternalNameToDispid case-sensitively, except addFavorite: "ADDFAVORITE" matches, but
// "savesetting" does not.
const MethodName kMethods[] = {
    {L"addFavorite", kDispAddFavorite},       {L"addProxy", kDispAddProxy},
    {L"gZezuvezExec", kDispExec},             {L"gZezuvezIsAdContent", kDispIsAdContent},
    {L"IsPlenqE", kDispIsPlenqE},             {L"SaveSetting", kDispSaveSetting},
    {L"GetSetting", kDispGetSetting},
};

// Commands that gZezuvezExec sends only after the host's ConfirmCommand agrees.
const UINT kCleaningCommands[] = {ID_CLEAN_COOKIES,      ID_CLEAN_HISTORY,        ID_CLEAN_CACHE,
                                  ID_CLEAN_TYPED_ADDRESS, ID_FORM_CLEAN,     ID_CLEAN_SEARCH_KEYWORDS,
                                  ID_CLEAN_UNDO_CLOSE};

// Releases an interface pointer when it goes.
template <class T>
struct Held
{
    // Owns at most one reference. operator& exposes the empty slot so a query call can fill it,
    // and the destructor releases it on every return path.
    T* p = nullptr;
    ~Held()
    {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

std::wstring TakeBstr(BSTR b)
{
    // Copies by the stored length, so embedded nulls survive, then frees the BSTR; a null BSTR
    // gives empty text.
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

// The address of a document; empty when it has none.
std::wstring DocumentUrl(IHTMLDocument2* doc)
{
    BSTR url = nullptr;
    if (!doc || FAILED(doc->get_URL(&url))) {
        // url is freed on the failure path too; SysFreeString accepts null.
        SysFreeString(url);
        return std::wstring();
    }
    return TakeBstr(url);
}

// Argument i in the order the script wrote them (the parameters hold them last first).
const VARIANT* Arg(const DISPPARAMS* params, UINT i)
{
    if (!params || !params->rgvarg || i >= params->cArgs) return nullptr;
    // For a script call f(a, b, c), cArgs is 3, so Arg(p, 0) is rgvarg[2] = a and Arg(p, 2) is
    // rgvarg[0] = c.
    return &params->rgvarg[params->cArgs - 1 - i];
}

// A missing argument array counts as no arguments, the same as Arg's null.
UINT ArgCount(const DISPPARAMS* params) { return params && params->rgvarg ? params->cArgs : 0; }

// An argument as text, converted from whatever the script passed; empty when it cannot be.
std::wstring ArgText(const DISPPARAMS* params, UINT i)
{
    const VARIANT* arg = Arg(params, i);
    if (!arg) return std::wstring();
    VARIANT v;
    VariantInit(&v);
    // Converting into a fresh v leaves the script's argument untouched. VARIANT_ALPHABOOL makes a
    // boolean read as "True" or "False".
    if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(arg), VARIANT_ALPHABOOL, VT_BSTR)) || v.vt != VT_BSTR) {
        VariantClear(&v);
        return std::wstring();
    }
    std::wstring s(v.bstrVal ? v.bstrVal : L"", v.bstrVal ? SysStringLen(v.bstrVal) : 0);
    VariantClear(&v);
    return s;
}

CString ArgAnsi(const DISPPARAMS* params, UINT i) { return CString(ArgText(params, i).c_str()); }

// An argument as a number; 0 when it cannot be one.
int ArgInt(const DISPPARAMS* params, UINT i)
{
    const VARIANT* arg = Arg(params, i);
    if (!arg) return 0;
    VARIANT v;
    VariantInit(&v);
    int n = 0;
    // "8080" gives 8080; "abc" fails to convert and gives 0.
    if (SUCCEEDED(VariantChangeType(&v, const_cast<VARIANT*>(arg), 0, VT_I4)) && v.vt == VT_I4) n = v.lVal;
    VariantClear(&v);
    return n;
}

void SetBool(VARIANT* result, bool value)
{
    if (!result) return;
    VariantClear(result);
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT* result, const CString& text)
{
    if (!result) return;
    VariantClear(result);
    result->vt = VT_BSTR;
    result->bstrVal = text.AllocSysString();
}

}  // namespace

// ---- The rules ---------------------------------------------------------------------------------

DISPID ExternalNameToDispid(const wchar_t* name)
{
    // A linear search of kMethods; a null name is unknown.
    if (!name) return DISPID_UNKNOWN;
    for (const MethodName& m : kMethods) {
        bool same = m.id == kDispAddFavorite ? _wcsicmp(name, m.name) == 0 : wcscmp(name, m.name) == 0;
        if (same) return m.id;
    }
    return DISPID_UNKNOWN;
}

bool IsTrustedZone(DWORD zone)
{
    // Local machine, intranet and trusted pass. The internet, restricted or invalid zones fail.
    return zone == URLZONE_LOCAL_MACHINE || zone == URLZONE_INTRANET || zone == URLZONE_TRUSTED;
}

bool IsUntrustedAddressForm(const wchar_t* url)
{
    if (!url) return true;
    while (*url && (unsigned)*url <= L' ') ++url;
    return !*url || _wcsnicmp(url, L"about:", 6) == 0 || _wcsnicmp(url, L"javascript:", 11) == 0;
}

bool IsTrustedCallerUrl(const wchar_t* url)
{
    if (IsUntrustedAddressForm(url)) return false;
    Held<IInternetSecurityManager> manager;
    // A fresh security manager is made for each check, and any failure counts as untrusted. zone
    // starts invalid, so an unchanged value fails IsTrustedZone.
    if (FAILED(CoInternetCreateSecurityManager(nullptr, &manager, 0)) || !manager) return false;
    DWORD zone = (DWORD)URLZONE_INVALID;
    if (FAILED(manager->MapUrlToZone(url, &zone, 0))) return false;
    return IsTrustedZone(zone);
}

bool IsWritableSettingKey(const CString& key)
{
    if (key.IsEmpty()) return false;
    for (int i = 0; i < key.GetLength(); ++i) {
        unsigned char c = (unsigned char)key[i];
        // Control characters, DEL, '=', '[' and ']' are refused; these mark keys and sections in
        // INI-style text. For example, "a=b" is refused and "ab" passes.
        if (c < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']') return false;
    }
    return true;
}

bool IsCleaningCommand(UINT id)
{
    for (UINT c : kCleaningCommands)
        if (c == id) return true;
    return false;
}

// ---- IUnknown and IDispatch --------------------------------------------------------------------

STDMETHODIMP CExternalDispatch::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != __uuidof(IDispatchEx)) return E_NOINTERFACE;
    *out = static_cast<IDispatchEx*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CExternalDispatch::AddRef() { return (ULONG)InterlockedIncrement(&m_ref); }

STDMETHODIMP_(ULONG) CExternalDispatch::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    // The object deletes itself when the last reference, the site's or a page's, goes.
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP CExternalDispatch::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CExternalDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CExternalDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!ids || (count && !names)) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        // Every name is resolved even after an unknown one, each unknown getting DISPID_UNKNOWN.
        // The call as a whole then fails with DISP_E_UNKNOWNNAME.
        ids[i] = ExternalNameToDispid(names[i]);
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

STDMETHODIMP CExternalDispatch::GetDispID(BSTR name, DWORD, DISPID* id)
{
    if (!id) return E_POINTER;
    *id = ExternalNameToDispid(name);
    return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

STDMETHODIMP CExternalDispatch::GetNameSpaceParent(IUnknown** out)
{
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CExternalDispatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                       EXCEPINFO*, UINT*)
{
    // No caller: judged by the top-level document.
    return Call(id, params, result, nullptr);
}

STDMETHODIMP CExternalDispatch::InvokeEx(DISPID id, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                         IServiceProvider* caller)
{
    // InvokeEx carries the calling frame's service provider, which lets IsTrustedCaller judge that
    // frame.
    return Call(id, params, result, caller);
}

// ---- Who calls ---------------------------------------------------------------------------------

bool CExternalDispatch::IsTrustedCaller(IServiceProvider* caller) const
{
    // A detached object belongs to no page any more.
    if (!m_site) return false;
    std::wstring url;
    Held<IHTMLWindow2> window;
    // SID_SHTMLWindow gives the window whose script calls, so a frame's own address is judged
    // rather than the top page's.
    if (caller && SUCCEEDED(caller->QueryService(SID_SHTMLWindow, IID_IHTMLWindow2, (void**)&window)) && window) {
        // The frame whose script calls.
        Held<IHTMLDocument2> doc;
        if (FAILED(window->get_document(&doc)) || !doc) return false;
        url = DocumentUrl(doc.p);
    } else {
        // Without a calling window only a page without frames can be the caller for sure.
        IOleObject* control = m_site->GetControlObject();
        Held<IWebBrowser2> browser;
        if (!control || FAILED(control->QueryInterface(IID_IWebBrowser2, (void**)&browser)) || !browser) return false;
        Held<IDispatch> dispatch;
        Held<IHTMLDocument2> doc;
        if (FAILED(browser->get_Document(&dispatch)) || !dispatch ||
            FAILED(dispatch->QueryInterface(IID_IHTMLDocument2, (void**)&doc)) || !doc)
            return false;
        Held<IHTMLFramesCollection2> frames;
        long count = -1;
        // count starts at -1 and must read 0. A page with any frame, or whose frame count cannot
        // be read, is refused.
        if (FAILED(doc->get_frames(&frames)) || !frames || FAILED(frames->get_length(&count)) || count != 0)
            return false;
        url = DocumentUrl(doc.p);
    }
    return IsTrustedCallerUrl(url.c_str());
}

// ---- The methods -------------------------------------------------------------------------------

HRESULT CExternalDispatch::Call(DISPID id, DISPPARAMS* params, VARIANT* result, IServiceProvider* caller)
{
    try {
        // Null host: every method, trusted or not, returns S_OK without acting.
        IViewHost* host = m_host;
        if (!host) return S_OK;  // no main window: nothing to do
        const UINT count = ArgCount(params);
        switch (id) {
        case kDispAddFavorite: {
            // No trust check is made. With one argument the address is also the title; with two,
            // the second is the title; any other count does nothing.
            if (count != 1 && count != 2) return S_OK;
            BSTR address = SysAllocString(ArgText(params, 0).c_str());
            VARIANT title;
            VariantInit(&title);
            title.vt = VT_BSTR;
            title.bstrVal = SysAllocString(ArgText(params, count == 2 ? 1 : 0).c_str());
            host->AddFavoriteViaShell(address, title);
            VariantClear(&title);
            SysFreeString(address);
            return S_OK;
        }
        case kDispAddProxy: {
            // Four arguments from a trusted caller are required. The fourth must be positive, the
            // first two go as text and the third as a number. A message box appears only when the
            // host reports the proxy added.
            if (count != 4 || !IsTrustedCaller(caller)) return S_OK;
            const int kind = ArgInt(params, 3);
            if (kind <= 0) return S_OK;
            if (host->AddProxyFromPage(ArgAnsi(params, 0), ArgAnsi(params, 1), ArgInt(params, 2), kind))
                LangMessageBox(IDS_PROXY_ADDED, MB_OK);
            return S_OK;
        }
        case kDispExec: {
            if (count < 1 || !IsTrustedCaller(caller)) return S_OK;
            // A command id is 16 bits: a larger number would reach another command unasked.
            const int command = ArgInt(params, 0);
            // For example, 0x10001 would be cut to 1 by MAKEWPARAM's 16-bit low word.
            if (command <= 0 || command > 0xFFFF) return S_OK;
            if (IsCleaningCommand((UINT)command) && !host->ConfirmCommand((UINT)command)) return S_OK;
            CWnd* wnd = host->GetFrameWnd();
            // Sent synchronously as a menu command, with high word 0, to the frame window.
            if (wnd && wnd->m_hWnd) ::SendMessageA(wnd->m_hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
            return S_OK;
        }
        case kDispIsAdContent:
            // Needs no trust; with no argument the answer is false.
            if (result) SetBool(result, count >= 1 && host->IsBlockedUrl(ArgAnsi(params, 0)) != FALSE);
            return S_OK;
        case kDispIsPlenqE:
            // Always answers true when a result is wanted, without a trust check.
            SetBool(result, true);
            return S_OK;
        case kDispSaveSetting: {
            // result is set to false first, so every early exit answers false. S_FALSE comes back
            // without an active page view, and that check runs before the trust check.
            SetBool(result, false);
            if (!host->GetActivePageView()) return S_FALSE;
            if (count < 2 || !IsTrustedCaller(caller)) return S_OK;
            const CString key = ArgAnsi(params, 0);
            if (!IsWritableSettingKey(key)) return S_OK;
            CWinApp* app = AfxGetApp();
            // A null application leaves written FALSE, so the script reads false.
            BOOL written = app && app->WriteProfileString(kSettingsSection, key, CleanProfileText(ArgAnsi(params, 1)));
            SetBool(result, written != FALSE);
            return S_OK;
        }
        case kDispGetSetting: {
            // Without a result slot the call returns S_FALSE. The result is preset to an empty
            // string so refused calls read "".
            if (!result) return S_FALSE;
            SetText(result, CString());
            if (count < 1 || !IsTrustedCaller(caller)) return S_OK;
            // A missing key reads as "" through the default.
            if (CWinApp* app = AfxGetApp()) SetText(result, app->GetProfileString(kSettingsSection, ArgAnsi(params, 0), ""));
            return S_OK;
        }
        default:
            return S_OK;
        }
    } catch (...) {
        // Any exception is reported and answered with S_OK, so the script sees no error.
        ReportCurrentException("CExternalDispatch::Call");
        return S_OK;
    }
}
