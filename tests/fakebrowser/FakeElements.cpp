// The fake page's elements under a point: a chain of elements from the innermost outwards,
// reached by name through IDispatch ("tagName", "href", "parentElement", and an IMG's
// "src") as the program reads them.
#include "FakeControl.h"

namespace {

// These ids apply only to chain elements; the same numbers belong to other objects' members
// elsewhere.
const DISPID kTagName = 1, kHref = 2, kParentElement = 3, kSrc = 4;

class FakeChainElement final : public SingleInterfaceObject<IDispatch>
{
public:
    // An element is just an index into the control's m_elementChain. It reads the chain on every
    // call, so it sees the chain as it is then, not as it was when the element was made.
    FakeChainElement(FakeControl* control, size_t index)
        : SingleInterfaceObject<IDispatch>(IID_IDispatch), m_control(control), m_index(index)
    {
        FakeModuleLock();
        m_control->AddRef();
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    NI(GetTypeInfo, (UINT, LCID, ITypeInfo**))
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!names || !ids) return E_POINTER;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            const wchar_t* n = names[i] ? names[i] : L"";
            if (i == 0 && !_wcsicmp(n, L"tagName")) ids[i] = kTagName;
            else if (i == 0 && !_wcsicmp(n, L"href")) ids[i] = kHref;
            else if (i == 0 && !_wcsicmp(n, L"parentElement")) ids[i] = kParentElement;
            else if (i == 0 && !_wcsicmp(n, L"src")) ids[i] = kSrc;
            else {
                ids[i] = DISPID_UNKNOWN;
                hr = DISP_E_UNKNOWNNAME;
            }
        }
        return hr;
    }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        const auto& chain = m_control->m_elementChain;
        // An element whose index has fallen past the end of a shortened chain answers no member at
        // all.
        if (!(flags & DISPATCH_PROPERTYGET) || m_index >= chain.size()) return DISP_E_MEMBERNOTFOUND;
        // An element with no value after '=' has no href, so a caller can tell links from other
        // elements.
        if (dispid == kHref && chain[m_index].second.empty()) return DISP_E_MEMBERNOTFOUND;
        // Only a picture has a source: the value given with its tag.
        if (dispid == kSrc && _wcsicmp(chain[m_index].first.c_str(), L"IMG") != 0) return DISP_E_MEMBERNOTFOUND;
        // For an IMG, src and href both return the value given with the tag, because only one
        // value is stored.
        if (dispid == kSrc) dispid = kHref;
        if (dispid != kTagName && dispid != kHref && dispid != kParentElement) return DISP_E_MEMBERNOTFOUND;
        if (!result) return S_OK;
        VariantInit(result);
        if (dispid == kParentElement) {
            // The outermost element has no parent: null, as the document's root gives.
            result->vt = VT_DISPATCH;
            // Each parentElement read makes a new element for the next index, holding one
            // reference that passes to the caller.
            result->pdispVal = m_index + 1 < chain.size() ? new FakeChainElement(m_control, m_index + 1) : nullptr;
            return S_OK;
        }
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString((dispid == kTagName ? chain[m_index].first : chain[m_index].second).c_str());
        return S_OK;
    }

private:
    ~FakeChainElement()
    {
        m_control->Release();
        FakeModuleUnlock();
    }
    FakeControl* m_control;
    size_t m_index;
};

// A value that cannot convert to a 32-bit integer counts as 0, so a bad coordinate still gets
// recorded instead of failing the call.
long IntArgument(const VARIANT& v)
{
    VARIANT copy;
    VariantInit(&copy);
    long value = 0;
    if (SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_I4))) value = copy.lVal;
    VariantClear(&copy);
    return value;
}

}  // namespace

// The point is recorded as "x,y" before the result is checked, so it is kept even when the caller
// asks for no result. With an empty chain the answer is null, as for a point outside the page.
HRESULT FakeElementFromPoint(FakeControl* control, DISPPARAMS* params, VARIANT* result)
{
    if (!params || params->cArgs != 2 || !params->rgvarg) return DISP_E_BADPARAMCOUNT;
    // Arguments come last first.
    control->m_elementPoint =
        std::to_wstring(IntArgument(params->rgvarg[1])) + L"," + std::to_wstring(IntArgument(params->rgvarg[0]));
    if (!result) return S_OK;
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = control->m_elementChain.empty() ? nullptr : new FakeChainElement(control, 0);
    return S_OK;
}

// Each field is a tag with an optional value after the first '='. For example "IMG=pic.png" gives
// tag IMG and value pic.png, "a=b=c" gives tag a and value b=c, and "BODY" gives an empty value.
// The first field is the innermost element.
void FakeSetElementChain(FakeControl* control, const std::vector<std::wstring>& fields)
{
    control->m_elementChain.clear();
    for (const std::wstring& field : fields) {
        size_t eq = field.find(L'=');
        if (eq == std::wstring::npos) control->m_elementChain.push_back({field, L""});
        else control->m_elementChain.push_back({field.substr(0, eq), field.substr(eq + 1)});
    }
}
