/*
 * A COM object that a local server hands out to answer URL-protocol requests. Start passes each
 * request to StartFilteredRequest with the filters the object was built with, and Read serves data
 * through ReadBlockedImage, keeping a per-object flag between calls. Parsing, combining and info
 * queries return INET_E_DEFAULT_ACTION so the system's default does that work. The object is
 * reference counted from 1 and holds the application's OLE lock for as long as it lives.
 */
#include "filter/ContentFilter.h"
#include "filter/NSHandle.h"
#include "platform/WinApp.h"
#include <cwchar>

namespace {

// The local server's twin of the namespace handler: the same decision for each request; it
// parses, combines and queries nothing itself (the system's default does).
class CNSHandleObject : public IInternetProtocolInfo, public IInternetProtocol
{
public:
    // The lock taken here is released only in the destructor, so the server cannot shut down while
    // an instance is alive.
    explicit CNSHandleObject(CFilters* filters) : m_pFilters(filters) { AfxOleLockApp(); }
    virtual ~CNSHandleObject() { AfxOleUnlockApp(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        // IUnknown is answered through the IInternetProtocol base so that every query for it
        // yields the same pointer.
        if (riid == IID_IUnknown || riid == IID_IInternetProtocolRoot || riid == IID_IInternetProtocol)
            *ppv = static_cast<IInternetProtocol*>(this);
        else if (riid == IID_IInternetProtocolInfo)
            *ppv = static_cast<IInternetProtocolInfo*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)::InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = ::InterlockedDecrement(&m_refs);
        // The count is read from the local n, so no member is touched after the delete.
        if (n == 0) delete this;
        return (ULONG)n;
    }

    // IInternetProtocolInfo
    STDMETHODIMP ParseUrl(LPCWSTR, PARSEACTION, DWORD, LPWSTR, DWORD, DWORD*, DWORD) override
    {
        return INET_E_DEFAULT_ACTION;
    }
    STDMETHODIMP CombineUrl(LPCWSTR, LPCWSTR, DWORD, LPWSTR, DWORD, DWORD*, DWORD) override
    {
        return INET_E_DEFAULT_ACTION;
    }
    STDMETHODIMP CompareUrl(LPCWSTR url1, LPCWSTR url2, DWORD) override
    {
        // The comparison is exact and case-sensitive; a null on either side counts as unequal.
        return url1 && url2 && wcscmp(url1, url2) == 0 ? S_OK : S_FALSE;
    }
    STDMETHODIMP QueryInfo(LPCWSTR, QUERYOPTION, DWORD, LPVOID, DWORD, DWORD*, DWORD) override
    {
        return INET_E_DEFAULT_ACTION;
    }

    // IInternetProtocolRoot
    STDMETHODIMP Start(LPCWSTR url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, DWORD,
                       HANDLE_PTR) override
    {
        return StartFilteredRequest(m_pFilters, url, sink, bindInfo);
    }
    STDMETHODIMP Continue(PROTOCOLDATA*) override { return S_OK; }
    STDMETHODIMP Abort(HRESULT, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Terminate(DWORD) override { return S_OK; }
    STDMETHODIMP Suspend() override { return E_NOTIMPL; }
    STDMETHODIMP Resume() override { return E_NOTIMPL; }
    // IInternetProtocol
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override
    {
        // The flag lives in the object, so it persists from one Read of a request to the next.
        return ReadBlockedImage(buffer, size, read, &m_bDelivered);
    }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP LockRequest(DWORD) override { return S_OK; }
    STDMETHODIMP UnlockRequest() override { return S_OK; }

private:
    CFilters* m_pFilters;
    // Starts at 1 so that the creator owns the first reference without calling AddRef.
    LONG m_refs = 1;
    bool m_bDelivered = false;
};
}  // namespace

IUnknown* CreateNSHandleObject(CFilters* filters)
{
    // The class has two IUnknown bases, so the cast picks one to make the conversion unambiguous,
    // matching QueryInterface.
    return static_cast<IInternetProtocol*>(new CNSHandleObject(filters));
}
