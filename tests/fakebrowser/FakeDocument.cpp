// The fake control's document and frame objects.
#include "FakeControl.h"

namespace {
const DISPID kTitle = 1012, kReadyState = 1018, kUrl = 1025, kParentWindow = 1034,  // IHTMLDocument2's DISPIDs
    kActiveElement = 1005, kProtocol = 1030, kElementFromPoint = 1067;
const DISPID kHistory = 1, kLength = 1;  // of the window and of its history
const DISPID kTagName = 2, kType = 3;    // of an element
}

FakeDocument::FakeDocument(FakeControl* control) : m_control(control)
{
    FakeModuleLock();
    m_control->AddRef();
}

FakeDocument::~FakeDocument()
{
    m_control->Release();
    FakeModuleUnlock();
}

STDMETHODIMP FakeDocument::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IHTMLDocument && iid != IID_IHTMLDocument2)
        return E_NOINTERFACE;
    *out = static_cast<IHTMLDocument2*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FakeDocument::AddRef() { return (ULONG)InterlockedIncrement(&m_ref); }

STDMETHODIMP_(ULONG) FakeDocument::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP FakeDocument::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP FakeDocument::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        const wchar_t* n = names[i] ? names[i] : L"";
        if (i == 0 && !_wcsicmp(n, L"title")) ids[i] = kTitle;
        else if (i == 0 && !_wcsicmp(n, L"URL")) ids[i] = kUrl;
        else if (i == 0 && !_wcsicmp(n, L"readyState")) ids[i] = kReadyState;
        else if (i == 0 && !_wcsicmp(n, L"parentWindow")) ids[i] = kParentWindow;
        else if (i == 0 && !_wcsicmp(n, L"activeElement")) ids[i] = kActiveElement;
        else if (i == 0 && !_wcsicmp(n, L"protocol")) ids[i] = kProtocol;
        else if (i == 0 && !_wcsicmp(n, L"elementFromPoint")) ids[i] = kElementFromPoint;
        else {
            ids[i] = DISPID_UNKNOWN;
            hr = DISP_E_UNKNOWNNAME;
        }
    }
    return hr;
}

STDMETHODIMP FakeDocument::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO*, UINT*)
{
    if (dispid == kElementFromPoint && (flags & DISPATCH_METHOD)) return FakeElementFromPoint(m_control, params, result);
    if (!(flags & DISPATCH_PROPERTYGET) || (dispid != kTitle && dispid != kUrl && dispid != kReadyState &&
                                            dispid != kParentWindow && dispid != kActiveElement && dispid != kProtocol))
        return DISP_E_MEMBERNOTFOUND;
    if (!result) return S_OK;
    VariantInit(result);
    if (dispid == kParentWindow) {
        result->vt = VT_DISPATCH;
        result->pdispVal = new FakeDomObject(m_control, FakeDomObject::kWindow);
        return S_OK;
    }
    if (dispid == kActiveElement) {
        // No focused element: null, as the real document gives before the page has one.
        result->vt = VT_DISPATCH;
        result->pdispVal = m_control->ActiveTag().empty() ? nullptr : new FakeDomObject(m_control, FakeDomObject::kElement);
        return S_OK;
    }
    if (dispid == kProtocol) {
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(m_control->Protocol().c_str());
        return S_OK;
    }
    result->vt = VT_BSTR;
    return dispid == kTitle ? get_title(&result->bstrVal)
         : dispid == kUrl   ? get_URL(&result->bstrVal)
                            : get_readyState(&result->bstrVal);
}

STDMETHODIMP FakeDocument::get_title(BSTR* p)
{
    if (!p) return E_POINTER;
    std::wstring t = m_control->CurrentTitle();
    *p = SysAllocStringLen(t.data(), (UINT)t.size());
    return S_OK;
}

STDMETHODIMP FakeDocument::get_URL(BSTR* p)
{
    if (!p) return E_POINTER;
    std::wstring u = m_control->CurrentUrl();
    *p = SysAllocStringLen(u.data(), (UINT)u.size());
    return S_OK;
}

STDMETHODIMP FakeDocument::get_readyState(BSTR* p)
{
    if (!p) return E_POINTER;
    *p = SysAllocString(L"complete");
    return S_OK;
}

STDMETHODIMP FakeFrame::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FakeFrame::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return (ULONG)n;
}

FakeDomObject::FakeDomObject(FakeControl* control, Kind kind) : m_control(control), m_kind(kind)
{
    FakeModuleLock();
    m_control->AddRef();
}

FakeDomObject::~FakeDomObject()
{
    m_control->Release();
    FakeModuleUnlock();
}

STDMETHODIMP FakeDomObject::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FakeDomObject::Release()
{
    LONG n = InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP FakeDomObject::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP FakeDomObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        const wchar_t* n = names[i] ? names[i] : L"";
        if (i == 0 && m_kind == kWindow && !_wcsicmp(n, L"history")) ids[i] = kHistory;
        else if (i == 0 && m_kind == kHistory && !_wcsicmp(n, L"length")) ids[i] = kLength;
        else if (i == 0 && m_kind == kElement && !_wcsicmp(n, L"tagName")) ids[i] = kTagName;
        else if (i == 0 && m_kind == kElement && !_wcsicmp(n, L"type")) ids[i] = kType;
        else {
            ids[i] = DISPID_UNKNOWN;
            hr = DISP_E_UNKNOWNNAME;
        }
    }
    return hr;
}

STDMETHODIMP FakeDomObject::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*)
{
    if (m_kind == kElement) {
        if (!(flags & DISPATCH_PROPERTYGET) || (dispid != kTagName && dispid != kType)) return DISP_E_MEMBERNOTFOUND;
        if (!result) return S_OK;
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString((dispid == kTagName ? m_control->ActiveTag() : m_control->ActiveType()).c_str());
        return S_OK;
    }
    if (!(flags & DISPATCH_PROPERTYGET) || dispid != (m_kind == kWindow ? kHistory : kLength))
        return DISP_E_MEMBERNOTFOUND;
    if (!result) return S_OK;
    VariantInit(result);
    if (m_kind == kWindow) {
        result->vt = VT_DISPATCH;
        result->pdispVal = new FakeDomObject(m_control, kHistory);
    } else {
        result->vt = VT_I4;
        result->lVal = m_control->HistoryLength();
    }
    return S_OK;
}
