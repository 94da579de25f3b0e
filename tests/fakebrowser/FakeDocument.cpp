// The fake control's document and frame objects.
#include "FakeControl.h"

namespace {
// These are the ids that GetIDsOfNames hands out for the document's names and that Invoke
// dispatches on; a script or host reaching the document by name gets only these seven members.
const DISPID kTitle = 1012, kReadyState = 1018, kUrl = 1025, kParentWindow = 1034,  // IHTMLDocument2's DISPIDs
    kActiveElement = 1005, kProtocol = 1030, kElementFromPoint = 1067;
const DISPID kHistory = 1, kLength = 1, kScrollBy = 2;  // of the window and of its history
const DISPID kTagName = 2, kType = 3;    // of an element
}

// The document keeps its control alive and holds the module lock for its whole lifetime, and the
// destructor gives both back, so an IDispatch handed out to a caller stays usable after the page
// changes.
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

// One object answers for the command target, the persist interfaces and the HTML document
// interfaces; IUnknown and IDispatch both go through the IHTMLDocument2 part, so all of them
// compare equal as identity.
STDMETHODIMP FakeDocument::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IOleCommandTarget) *out = static_cast<IOleCommandTarget*>(this);
    else if (iid == IID_IPersistFile || iid == IID_IPersist) *out = static_cast<IPersistFile*>(this);
    else if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLDocument || iid == IID_IHTMLDocument2)
        *out = static_cast<IHTMLDocument2*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// The file receives the page's saveText exactly as stored, with no encoding added, and the second
// argument is ignored.
STDMETHODIMP FakeDocument::Save(LPCOLESTR path, BOOL)
{
    if (!path) return E_INVALIDARG;
    // CREATE_ALWAYS truncates an existing file, and share mode 0 makes the open fail while another
    // handle holds the file.
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    FakePage& page = m_control->Page();
    DWORD written = 0;
    BOOL ok = WriteFile(file, page.saveText.data(), (DWORD)page.saveText.size(), &written, nullptr);
    CloseHandle(file);
    // Once the file has opened, the path is recorded in page.saves whether or not the write
    // succeeded, so a test can check a save was attempted.
    page.saves.push_back(path);
    return ok ? S_OK : E_FAIL;
}

STDMETHODIMP_(ULONG) FakeDocument::AddRef() { return (ULONG)InterlockedIncrement(&m_ref); }

// The object deletes itself when the count reaches zero, and the value returned is the count after
// the decrement.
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

// Only the first name (the member) is matched, without regard to case. Any later names, which
// would be argument names, come back as DISPID_UNKNOWN. A single unknown name makes the whole call
// return DISP_E_UNKNOWNNAME, but the ids it did find are still filled in.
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

// elementFromPoint is the only method; every other member is a property read. Any other flag or id
// gives DISP_E_MEMBERNOTFOUND.
STDMETHODIMP FakeDocument::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO*, UINT*)
{
    if (dispid == kElementFromPoint && (flags & DISPATCH_METHOD)) return FakeElementFromPoint(m_control, params, result);
    if (!(flags & DISPATCH_PROPERTYGET) || (dispid != kTitle && dispid != kUrl && dispid != kReadyState &&
                                            dispid != kParentWindow && dispid != kActiveElement && dispid != kProtocol))
        return DISP_E_MEMBERNOTFOUND;
    // A property read without a result variant succeeds without doing anything, so no object or
    // string is made that would have no owner.
    if (!result) return S_OK;
    VariantInit(result);
    if (dispid == kParentWindow) {
        result->vt = VT_DISPATCH;
        // Each read makes a new window object with one reference, which passes to the caller
        // through the variant.
        result->pdispVal = new FakeDomObject(m_control, FakeDomObject::kWindow);
        return S_OK;
    }
    if (dispid == kActiveElement) {
        // No focused element: null, as the real document gives before the page has one.
        result->vt = VT_DISPATCH;
        // The element object does not hold its own tag; it reads ActiveTag and ActiveType from the
        // control each time it is read.
        result->pdispVal = m_control->ActiveTag().empty() ? nullptr : new FakeDomObject(m_control, FakeDomObject::kElement);
        return S_OK;
    }
    if (dispid == kProtocol) {
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(m_control->Protocol().c_str());
        return S_OK;
    }
    // The three remaining ids are all strings; the getters fill bstrVal, and a getter's result
    // becomes Invoke's result.
    result->vt = VT_BSTR;
    return dispid == kTitle ? get_title(&result->bstrVal)
         : dispid == kUrl   ? get_URL(&result->bstrVal)
                            : get_readyState(&result->bstrVal);
}

// The title is read from the control on every call, so it follows navigation with no stored copy.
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

// readyState is always "complete", so a caller waiting for the page to load never waits.
STDMETHODIMP FakeDocument::get_readyState(BSTR* p)
{
    if (!p) return E_POINTER;
    *p = SysAllocString(L"complete");
    return S_OK;
}

// Only IUnknown and IDispatch are offered.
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

// Like the document, each DOM object holds the control and the module lock until its last Release.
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

// The same names mean different members by kind: a window knows history and scrollBy, a history
// object knows length, an element knows tagName and type. A name asked of the wrong kind is
// unknown.
STDMETHODIMP FakeDomObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        const wchar_t* n = names[i] ? names[i] : L"";
        if (i == 0 && m_kind == kWindow && !_wcsicmp(n, L"history")) ids[i] = kHistory;
        else if (i == 0 && m_kind == kWindow && !_wcsicmp(n, L"scrollBy")) ids[i] = kScrollBy;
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

// The window's scrollBy is the only method; every other member of any kind is a property read.
STDMETHODIMP FakeDomObject::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*)
{
    if (m_kind == kWindow && dispid == kScrollBy) {
        // scrollBy(x, y): the arguments come last first.
        if (!(flags & DISPATCH_METHOD) || !params || params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        VARIANT x, y;
        VariantInit(&x);
        VariantInit(&y);
        // Each argument must convert to a 32-bit integer, so a string such as "10" works; a value
        // that cannot convert stops the call before any scrolling happens.
        if (FAILED(VariantChangeType(&x, &params->rgvarg[1], 0, VT_I4)) ||
            FAILED(VariantChangeType(&y, &params->rgvarg[0], 0, VT_I4)))
            return DISP_E_TYPEMISMATCH;
        m_control->ScrollBy(x.lVal, y.lVal);
        if (result) VariantInit(result);
        return S_OK;
    }
    if (m_kind == kElement) {
        if (!(flags & DISPATCH_PROPERTYGET) || (dispid != kTagName && dispid != kType)) return DISP_E_MEMBERNOTFOUND;
        if (!result) return S_OK;
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString((dispid == kTagName ? m_control->ActiveTag() : m_control->ActiveType()).c_str());
        return S_OK;
    }
    // For a window the only property is history; for a history object it is length.
    if (!(flags & DISPATCH_PROPERTYGET) || dispid != (m_kind == kWindow ? kHistory : kLength))
        return DISP_E_MEMBERNOTFOUND;
    if (!result) return S_OK;
    VariantInit(result);
    if (m_kind == kWindow) {
        result->vt = VT_DISPATCH;
        // Each read of history makes a new history object, and length is read again from the
        // control's count each time.
        result->pdispVal = new FakeDomObject(m_control, kHistory);
    } else {
        result->vt = VT_I4;
        result->lVal = m_control->HistoryLength();
    }
    return S_OK;
}

// ---- The page's parts and the commands run on the document ----------------------------------

namespace {
// {ED016940-BD5B-11CF-BA4E-00C04FD70816}: the control's own command group.
const GUID kCGID_IWebBrowser = {0xED016940, 0xBD5B, 0x11CF, {0xBA, 0x4E, 0x00, 0xC0, 0x4F, 0xD7, 0x08, 0x16}};

// HandOut takes over the part's creation reference. It always releases it, so the caller holds
// only what QueryInterface added, and the part is freed at once when out is null or the interface
// is refused.
template <class Interface>
HRESULT HandOut(IDispatch* part, Interface** out, REFIID iid)
{
    if (!out) {
        part->Release();
        return E_POINTER;
    }
    HRESULT hr = part->QueryInterface(iid, (void**)out);
    part->Release();
    return hr;
}
}  // namespace

// Each read makes a new body object; the other page parts below work the same way.
STDMETHODIMP FakeDocument::get_body(IHTMLElement** p) { return HandOut(NewFakeBody(m_control), p, IID_IHTMLElement); }

STDMETHODIMP FakeDocument::get_selection(IHTMLSelectionObject** p)
{
    return HandOut(NewFakeSelection(m_control), p, IID_IHTMLSelectionObject);
}

STDMETHODIMP FakeDocument::get_links(IHTMLElementCollection** p)
{
    return HandOut(NewFakeLinks(m_control), p, IID_IHTMLElementCollection);
}

STDMETHODIMP FakeDocument::get_images(IHTMLElementCollection** p)
{
    return HandOut(NewFakeImages(m_control), p, IID_IHTMLElementCollection);
}

STDMETHODIMP FakeDocument::get_all(IHTMLElementCollection** p)
{
    return HandOut(NewFakeAll(m_control), p, IID_IHTMLElementCollection);
}

STDMETHODIMP FakeDocument::get_parentWindow(IHTMLWindow2** p)
{
    return HandOut(NewFakeWindow(m_control), p, IID_IHTMLWindow2);
}

// A null BSTR clears the stored charset; otherwise SysStringLen keeps the exact length, embedded
// nulls included.
STDMETHODIMP FakeDocument::put_charset(BSTR v)
{
    m_control->Page().charset = v ? std::wstring(v, SysStringLen(v)) : std::wstring();
    return S_OK;
}

// Each command is recorded, not performed, as "group,id,option"; the in and out variants are
// ignored and the call always succeeds.
STDMETHODIMP FakeDocument::Exec(const GUID* group, DWORD id, DWORD option, VARIANT*, VARIANT*)
{
    // For a null group, id 7 and option 0 the entry is "0,7,0". A group other than the control's
    // own is recorded only as "other".
    std::wstring name = !group ? L"0" : *group == kCGID_IWebBrowser ? L"webbrowser" : L"other";
    m_control->Page().docExec.push_back(name + L"," + std::to_wstring(id) + L"," + std::to_wstring(option));
    return S_OK;
}
