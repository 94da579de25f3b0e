// The namespace handler for "http": every request that the process makes through URL
// monikers reaches Start first. The dialog-advertisement filter ends a script-opened dialog's
// request empty, the content filter answers a listed address with a transparent 1 x 1 GIF,
// and every other request is handed back to the system's own handler.
//
// One CFilterContent is registered as the class factory; it makes a small object of its own
// class for each request (the image is read once per request). The local COM server's twin
// (filter/NSHandle.cpp) takes the same decision.
#pragma once
#include "platform/Afx.h"
#include <urlmon.h>

// The class identifier given at registration: {7D4A199C-0182-4332-95D0-65CD3C74AB86}.
extern const CLSID CLSID_FilterContent;

// The data of a blocked content request: a fully transparent GIF89a of 1 x 1 pixel.
const int kBlockedImageSize = 42;
extern const BYTE kBlockedImage[kBlockedImageSize];

// The bind flags of an asynchronous URL-moniker bind (asynchronous, asynchronous storage,
// pull data, from URL monikers): only such requests can be script-opened dialogs.
const DWORD kDialogBindFlags = 0x00100083;

// What becomes of one request.
enum RequestVerdict
{
    kRequestPass,   // the system's own handler serves it
    kRequestEmpty,  // a blocked dialog: completed without data
    kRequestImage,  // a blocked content address: the transparent image
};
// The decision for an address is the filters part's (CFilters::JudgeHttpRequest).
class CFilters;

// Start of a request for both handlers: asks the bind information for its flags, has the
// filters judge the request and reports a blocked one to the sink. S_OK when the request was
// answered here, INET_E_USE_DEFAULT_PROTOCOLHANDLER when the system's handler is to serve it
// (also without filters, a sink or bind information, and on any failure).
HRESULT StartFilteredRequest(CFilters* filters, const wchar_t* url, IInternetProtocolSink* sink,
                             IInternetBindInfo* bindInfo);

// Copies the image once per request: *delivered is set when it was copied. Always S_FALSE.
HRESULT ReadBlockedImage(void* buffer, ULONG size, ULONG* read, bool* delivered);

class CFilterContent : public IClassFactory, public IInternetProtocol
{
public:
    // Requests are judged by filters; without them every request passes.
    explicit CFilterContent(CFilters* filters) : m_pFilters(filters) {}
    virtual ~CFilterContent() = default;
    CFilterContent(const CFilterContent&) = delete;
    CFilterContent& operator=(const CFilterContent&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IClassFactory: a new object for each request, asked for the interface given.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;
    // IInternetProtocolRoot
    STDMETHODIMP Start(LPCWSTR url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, DWORD flags,
                       HANDLE_PTR reserved) override;
    STDMETHODIMP Continue(PROTOCOLDATA* data) override;
    STDMETHODIMP Abort(HRESULT reason, DWORD options) override;
    STDMETHODIMP Terminate(DWORD options) override;
    STDMETHODIMP Suspend() override;
    STDMETHODIMP Resume() override;
    // IInternetProtocol
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    STDMETHODIMP LockRequest(DWORD options) override;
    STDMETHODIMP UnlockRequest() override;

private:
    CFilters* m_pFilters;
    LONG m_refs = 1;
    bool m_bDelivered = false;  // this request's image has been read
};
