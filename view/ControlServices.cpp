// The document object model as the program uses it: everything is reached by name through
// IDispatch (the control's documents and windows are dual objects), so one small set of
// helpers serves every caller and a failure anywhere ends in an empty result.
#include "view/ControlServices.h"
#include <oleauto.h>
#include <servprov.h>
#include <tlogstg.h>

namespace {

// {7EBFDD80-AD18-11D3-A4C5-00C04F72D6B8}: the travel log, also its service id.
const IID kIID_ITravelLogStg = {0x7EBFDD80, 0xAD18, 0x11D3, {0xA4, 0xC5, 0x00, 0xC0, 0x4F, 0x72, 0xD6, 0xB8}};

// Returns a new IDispatch reference that the caller must release, or null for a null object or one
// without IDispatch. Every helper below starts from it, so any IUnknown can be passed in.
IDispatch* QueryDispatch(IUnknown* object)
{
    IDispatch* disp = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IDispatch, (void**)&disp))) return nullptr;
    return disp;
}

// id is reset to DISPID_UNKNOWN before the lookup, so a FALSE result never leaves a stale value
// behind. An id that comes back as DISPID_UNKNOWN also counts as failure, even when GetIDsOfNames
// succeeded.
BOOL FindDispid(IDispatch* disp, const wchar_t* name, DISPID& id)
{
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    id = DISPID_UNKNOWN;
    return disp && name && SUCCEEDED(disp->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) &&
           id != DISPID_UNKNOWN;
}

// value stays owned by the caller. The dispatch reference taken here is released on every path,
// including an unknown name.
BOOL PutDispatchProperty(IUnknown* object, const wchar_t* name, VARIANT* value)
{
    IDispatch* disp = QueryDispatch(object);
    if (!disp) return FALSE;
    DISPID id;
    BOOL ok = FALSE;
    if (FindDispid(disp, name, id)) {
        // A property put must name its single argument DISPID_PROPERTYPUT. The DISPPARAMS below
        // therefore hold one argument and one named argument.
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params = {value, &put, 1, 1};
        ok = SUCCEEDED(disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                                    nullptr, nullptr));
    }
    disp->Release();
    return ok;
}

// text is wrapped in a temporary BSTR that VariantClear frees whether or not the put worked. A
// failed allocation returns FALSE without calling the object.
BOOL PutDispatchString(IUnknown* object, const wchar_t* name, const wchar_t* text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    BOOL ok = v.bstrVal && PutDispatchProperty(object, name, &v);
    VariantClear(&v);
    return ok;
}

}  // namespace

// out is initialised before any check, so callers can always VariantClear it, even when object is
// null or the name is unknown.
BOOL GetDispatchProperty(IUnknown* object, const wchar_t* name, VARIANT* out)
{
    if (!out) return FALSE;
    VariantInit(out);
    IDispatch* disp = QueryDispatch(object);
    if (!disp) return FALSE;
    DISPID id;
    BOOL ok = FALSE;
    if (FindDispid(disp, name, id)) {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        ok = SUCCEEDED(disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, out, nullptr,
                                    nullptr));
        // A failed Invoke may have partly filled out. Clearing it keeps the "VT_EMPTY on failure"
        // rule.
        if (!ok) VariantClear(out);
    }
    disp->Release();
    return ok;
}

// VT_UNKNOWN is accepted as well as VT_DISPATCH and is queried again for IDispatch. The returned
// pointer carries its own reference, while the variant's reference is dropped by VariantClear.
IDispatch* GetDispatchObject(IUnknown* object, const wchar_t* name)
{
    VARIANT v;
    if (!GetDispatchProperty(object, name, &v)) return nullptr;
    IDispatch* result = nullptr;
    if ((v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal) result = QueryDispatch(v.punkVal);
    VariantClear(&v);
    return result;
}

// Only a BSTR counts; no conversion is tried. A number or object property therefore gives an empty
// string, as does a null BSTR.
CString GetDispatchString(IUnknown* object, const wchar_t* name)
{
    VARIANT v;
    if (!GetDispatchProperty(object, name, &v)) return CString();
    CString text;
    if (v.vt == VT_BSTR && v.bstrVal) text = CString(v.bstrVal);
    VariantClear(&v);
    return text;
}

// Walks document.parentWindow.event.messageText and releases each intermediate object on the way
// back. A window with no current event gives empty text.
CString GetEventMessageText(IUnknown* document)
{
    CString text;
    IDispatch* window = GetDispatchObject(document, L"parentWindow");
    if (!window) return text;
    if (IDispatch* event = GetDispatchObject(window, L"event")) {
        text = GetDispatchString(event, L"messageText");
        event->Release();
    }
    window->Release();
    return text;
}

BOOL GetHistoryLength(IDispatch* document, long& length)
{
    length = 0;
    IDispatch* window = GetDispatchObject(document, L"parentWindow");
    if (!window) return FALSE;
    BOOL ok = FALSE;
    if (IDispatch* history = GetDispatchObject(window, L"history")) {
        VARIANT v;
        // The value is converted in place to VT_I4, so a length reported as another numeric type
        // still reads as a long. v is cleared below even when the read failed, which is harmless
        // because GetDispatchProperty initialised it.
        if (GetDispatchProperty(history, L"length", &v) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4))) {
            length = v.lVal;
            ok = TRUE;
        }
        VariantClear(&v);
        history->Release();
    }
    window->Release();
    return ok;
}

// The travel log is asked of the application's IServiceProvider, with the same id passed as both
// service and interface. The log comes back with a reference for the caller; the provider's
// reference is released here.
ITravelLogStg* QueryTravelLog(IDispatch* application)
{
    if (!application) return nullptr;
    IServiceProvider* services = nullptr;
    if (FAILED(application->QueryInterface(IID_IServiceProvider, (void**)&services)) || !services) return nullptr;
    ITravelLogStg* log = nullptr;
    if (FAILED(services->QueryService(kIID_ITravelLogStg, kIID_ITravelLogStg, (void**)&log))) log = nullptr;
    services->Release();
    return log;
}

// The tag, and for INPUT the type, are compared case-insensitively. For example, tag "input" with
// type "" gives 1, type "Password" gives 1, and type "checkbox" gives 0. Any failure to reach
// activeElement gives 0.
int GetActiveEditKind(IDispatch* document)
{
    IDispatch* element = GetDispatchObject(document, L"activeElement");
    if (!element) return 0;
    int kind = 0;
    CString tag = GetDispatchString(element, L"tagName");
    if (tag.CompareNoCase("TEXTAREA") == 0) {
        kind = 2;
    } else if (tag.CompareNoCase("INPUT") == 0) {
        CString type = GetDispatchString(element, L"type");
        if (type.IsEmpty() || type.CompareNoCase("text") == 0 || type.CompareNoCase("password") == 0) kind = 1;
    }
    element->Release();
    return kind;
}

// Exec runs with no input or output variants. A null document returns E_POINTER, and a document
// without IOleCommandTarget returns E_NOINTERFACE.
HRESULT ExecDocumentCommand(IDispatch* document, const GUID* group, DWORD id)
{
    if (!document) return E_POINTER;
    IOleCommandTarget* target = nullptr;
    if (FAILED(document->QueryInterface(IID_IOleCommandTarget, (void**)&target)) || !target) return E_NOINTERFACE;
    HRESULT hr = target->Exec(group, id, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    target->Release();
    return hr;
}

BOOL SetDocumentBackground(IDispatch* document, const char* color)
{
    if (!document || !color) return FALSE;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    // The narrow colour text is converted to a BSTR here, and VariantClear frees it after the put.
    v.bstrVal = CString(color).AllocSysString();
    BOOL ok = v.bstrVal && PutDispatchProperty(document, L"bgColor", &v);
    VariantClear(&v);
    return ok;
}

BOOL SetDocumentBodyScroll(IDispatch* document)
{
    // A document without a body returns FALSE; otherwise the result is that of setting the string
    // "yes".
    IDispatch* body = GetDispatchObject(document, L"body");
    if (!body) return FALSE;
    BOOL ok = PutDispatchString(body, L"scroll", L"yes");
    body->Release();
    return ok;
}

// Querying IID_IUnknown gives the one pointer COM keeps the same for every interface of an object.
// SameComObject relies on this to compare objects.
IUnknown* ComIdentity(IUnknown* object)
{
    IUnknown* identity = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IUnknown, (void**)&identity)) || !identity) return nullptr;
    identity->Release();  // the object keeps its identity alive for as long as it lives
    return identity;
}

BOOL SameComObject(IUnknown* a, IUnknown* b)
{
    // Equal raw pointers, including both null, match at once. Otherwise two interfaces of one
    // control differ as pointers but share a single IUnknown identity.
    if (a == b) return TRUE;
    if (!a || !b) return FALSE;
    return ComIdentity(a) == ComIdentity(b);
}

BOOL ScrollDocumentWindow(IDispatch* document, long dx, long dy)
{
    IDispatch* window = GetDispatchObject(document, L"parentWindow");
    if (!window) return FALSE;
    DISPID id;
    BOOL ok = FALSE;
    if (FindDispid(window, L"scrollBy", id)) {
        // Arguments go last first.
        VARIANT args[2];
        VariantInit(&args[0]);
        args[0].vt = VT_I4;
        args[0].lVal = dy;
        VariantInit(&args[1]);
        args[1].vt = VT_I4;
        args[1].lVal = dx;
        // Two positional arguments and no named ones, as a method call takes: scrollBy(dx, dy)
        // arrives as args[1] = dx, args[0] = dy.
        DISPPARAMS params = {args, nullptr, 2, 0};
        ok = SUCCEEDED(window->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                                      nullptr));
    }
    window->Release();
    return ok;
}

BOOL CallDispatchMethod(IDispatch* object, const wchar_t* name, long first, long second, VARIANT* result)
{
    // result is initialised before any check so it is VT_EMPTY on every failure. When the caller
    // wants no result, a local variant takes the return value and is cleared, so nothing returned
    // is leaked.
    if (result) VariantInit(result);
    if (!object) return FALSE;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return FALSE;
    VARIANT args[2];  // in reverse order
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    // With first and second swapped into args[1] and args[0], CallDispatchMethod(o, name, 3, 7, r)
    // calls name(3, 7).
    args[0].vt = VT_I4;
    args[0].lVal = second;
    args[1].vt = VT_I4;
    args[1].lVal = first;
    DISPPARAMS params = {args, nullptr, 2, 0};
    VARIANT ignored;
    VariantInit(&ignored);
    HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                result ? result : &ignored, nullptr, nullptr);
    VariantClear(&ignored);
    if (FAILED(hr) && result) VariantClear(result);
    return SUCCEEDED(hr);
}
