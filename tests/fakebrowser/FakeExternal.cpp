// A page script calling window.external: the document's frames, and the calling frame that
// the host may ask for through InvokeEx's service provider.
#include "FakeControl.h"
#include "FakeHtmlStubs.h"
#include <algorithm>
#include <dispex.h>
#include <mshtmhst.h>

namespace {

// What every object here shares: a reference count and the module lock.
template <class Base>
class Counted : public Base
{
public:
    // The count starts at 1, so the one who creates an object owns that first reference and must
    // Release it.
    Counted() { FakeModuleLock(); }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = InterlockedDecrement(&m_ref);
        if (n == 0) delete this;
        return (ULONG)n;
    }

protected:
    virtual ~Counted() { FakeModuleUnlock(); }
    // IUnknown is always accepted, and every accepted iid returns the same self pointer, so
    // callers must pass self cast to the interface that all listed iids share.
    HRESULT Answer(void* self, REFIID iid, std::initializer_list<IID> iids, void** out)
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown)
            if (std::find(iids.begin(), iids.end(), iid) == iids.end()) return E_NOINTERFACE;
        *out = self;
        AddRef();
        return S_OK;
    }

private:
    LONG m_ref = 1;
};

// These objects can be reached through IDispatch but answer no names, so a script can find no
// members on them.
#define NO_DISPATCH_NAMES                                                                                         \
    STDMETHODIMP GetTypeInfoCount(UINT* count) override                                                           \
    {                                                                                                             \
        if (count) *count = 0;                                                                                    \
        return S_OK;                                                                                              \
    }                                                                                                             \
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }                              \
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }    \
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override            \
    {                                                                                                             \
        return DISP_E_MEMBERNOTFOUND;                                                                             \
    }

// document.frames: only its length.
class FakeFrames final : public Counted<IHTMLFramesCollection2>
{
public:
    explicit FakeFrames(long count) : m_count(count) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        return Answer(static_cast<IHTMLFramesCollection2*>(this), iid, {IID_IDispatch, IID_IHTMLFramesCollection2},
                      out);
    }
    NO_DISPATCH_NAMES
    STDMETHODIMP item(VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    // The length is the frame count given when the collection was made; item is not supported.
    STDMETHODIMP get_length(LONG* p) override
    {
        if (!p) return E_POINTER;
        *p = m_count;
        return S_OK;
    }

private:
    long m_count;
};

// The calling frame's document: its URL only.
class CallerDocument final : public Counted<NotImplIHTMLDocument2>
{
public:
    explicit CallerDocument(const std::wstring& url) : m_url(url) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        return Answer(static_cast<IHTMLDocument2*>(this), iid, {IID_IDispatch, IID_IHTMLDocument, IID_IHTMLDocument2},
                      out);
    }
    NO_DISPATCH_NAMES
    STDMETHODIMP get_URL(BSTR* p) override
    {
        if (!p) return E_POINTER;
        *p = SysAllocStringLen(m_url.data(), (UINT)m_url.size());
        return S_OK;
    }

private:
    std::wstring m_url;
};

// The calling frame's window.
class CallerWindow final : public Counted<NotImplIHTMLWindow2>
{
public:
    explicit CallerWindow(const std::wstring& url) : m_url(url) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        return Answer(static_cast<IHTMLWindow2*>(this), iid,
                      {IID_IDispatch, IID_IHTMLFramesCollection2, IID_IHTMLWindow2}, out);
    }
    NO_DISPATCH_NAMES
    STDMETHODIMP get_document(IHTMLDocument2** p) override
    {
        if (!p) return E_POINTER;
        *p = new CallerDocument(m_url);
        return S_OK;
    }

private:
    std::wstring m_url;
};

// The caller InvokeEx gets: it offers the calling window.
class CallerServices final : public Counted<IServiceProvider>
{
public:
    explicit CallerServices(const std::wstring& url) : m_url(url) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        return Answer(static_cast<IServiceProvider*>(this), iid, {IID_IServiceProvider}, out);
    }
    // SID_SHTMLWindow is the only service; each request makes a new window for the caller's URL,
    // and the QueryInterface result decides what the host gets.
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (service != SID_SHTMLWindow) return E_NOINTERFACE;
        CallerWindow* window = new CallerWindow(m_url);
        HRESULT hr = window->QueryInterface(iid, out);
        window->Release();
        return hr;
    }

private:
    std::wstring m_url;
};

std::wstring HexResult(HRESULT hr)
{
    wchar_t text[16];
    // "0x" plus eight hex digits plus the terminator needs 11 characters, which fits in 16.
    swprintf(text, 16, L"0x%08X", (unsigned)hr);
    return text;
}

std::wstring ResultText(const VARIANT& v)
{
    // Only boolean and string results are rendered; any other type, including an empty result,
    // gives an empty string.
    if (v.vt == VT_BOOL) return v.boolVal ? L"true" : L"false";
    if (v.vt == VT_BSTR) return v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
    return std::wstring();
}

}  // namespace

STDMETHODIMP FakeDocument::get_frames(IHTMLFramesCollection2** p)
{
    if (!p) return E_POINTER;
    *p = new FakeFrames(m_control->m_docFrames);
    return S_OK;
}

// args needs at least four entries: args[1] is the calling frame's URL or "-", args[2] the
// document's frame count, args[3] the method name, and the rest are string arguments. It returns
// false only when the host has no UI handler or no external object, and m_external is then left
// unchanged.
bool FakeCallExternal(FakeControl* control, const std::vector<std::wstring>& args)
{
    const std::wstring& caller = args[1];
    // The count is stored before the call, so the host reading document.frames during the call
    // gets this value.
    control->m_docFrames = wcstol(args[2].c_str(), nullptr, 10);
    const std::wstring& name = args[3];
    IDocHostUIHandler* handler = nullptr;
    if (!control->m_site || FAILED(control->m_site->QueryInterface(IID_IDocHostUIHandler, (void**)&handler)) ||
        !handler)
        return false;
    IDispatch* external = nullptr;
    HRESULT hr = handler->GetExternal(&external);
    handler->Release();
    if (FAILED(hr) || !external) return false;

    IDispatchEx* ex = nullptr;
    if (FAILED(external->QueryInterface(__uuidof(IDispatchEx), (void**)&ex))) ex = nullptr;
    DISPID id = DISPID_UNKNOWN;
    BSTR bname = SysAllocStringLen(name.data(), (UINT)name.size());
    if (ex) {
        // Through IDispatchEx the name is matched case-sensitively; plain GetIDsOfNames has no
        // such flag.
        hr = ex->GetDispID(bname, fdexNameCaseSensitive, &id);
    } else {
        LPOLESTR names[1] = {bname};
        hr = external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    }
    SysFreeString(bname);
    if (FAILED(hr)) {
        // A failed lookup is recorded as the result code followed by an empty value, and no call
        // is made.
        control->m_external = HexResult(hr) + L",";
    } else {
        // The script's arguments, last first.
        std::vector<VARIANT> values(args.size() - 4);
        for (size_t i = 0; i < values.size(); ++i) {
            // Arguments are stored in reverse: for script arguments "a","b", values[0] is "b" and
            // values[1] is "a".
            VARIANT& v = values[values.size() - 1 - i];
            VariantInit(&v);
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocStringLen(args[4 + i].data(), (UINT)args[4 + i].size());
        }
        DISPPARAMS params = {values.empty() ? nullptr : values.data(), nullptr, (UINT)values.size(), 0};
        VARIANT result;
        VariantInit(&result);
        // With "-" as the caller, or an external object without IDispatchEx, the call goes through
        // plain Invoke, so the host has no calling frame to ask for.
        if (caller == L"-" || !ex) {
            hr = external->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                                  nullptr);
        } else {
            CallerServices* services = new CallerServices(caller);
            hr = ex->InvokeEx(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, services);
            services->Release();
        }
        // The record is "code,value", for example the hex code for S_OK followed by ",true" for a
        // boolean true.
        control->m_external = HexResult(hr) + L"," + ResultText(result);
        VariantClear(&result);
        for (VARIANT& v : values) VariantClear(&v);
    }
    if (ex) ex->Release();
    external->Release();
    return true;
}
