/*
 * Decides what becomes of each http request that reaches the namespace handler and answers the
 * blocked ones. JudgeHttpRequest applies the dialog filter first and then the URL filter.
 * StartFilteredRequest reads the bind flags, asks JudgeHttpRequest for a verdict and reports a
 * blocked request to the sink; ReadBlockedImage then hands over the GIF bytes once. CFilterContent
 * is the registered class factory and also the protocol object made for each request.
 * RegisterContentFilter replaces any earlier registration with the session, and
 * UnregisterContentFilter drops both the handler and the session.
 */
#include "filter/ContentFilter.h"
#include "filter/Filters.h"
#include "filter/FiltersPart.h"
#include "common/Options.h"
#include "common/Language.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "tabs/TabList.h"
#include "res/filter_res.h"
#include <cstring>
#include <new>
#include "common/Guard.h"

// {7D4A199C-0182-4332-95D0-65CD3C74AB86}
const CLSID CLSID_FilterContent = {0x7D4A199C, 0x0182, 0x4332, {0x95, 0xD0, 0x65, 0xCD, 0x3C, 0x74, 0xAB, 0x86}};

const BYTE kBlockedImage[kBlockedImageSize] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61,              // GIF89a
    0x01, 0x00, 0x01, 0x00,                          // 1 x 1
    0x80,                                            // global colour table of 2 entries
    0x00, 0x00,                                      // background index, aspect ratio
    0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,              // black, white
    0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00,  // colour index 0 is transparent
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,  // image at (0, 0), 1 x 1
    0x02, 0x01, 0x44, 0x00,                          // LZW code size 2, one data byte
    0x3B,                                            // trailer
};

namespace {

// A byte comparison of the tail with the end of text, so it is case-sensitive; an empty tail
// always matches. For example, "a.xsl" against ".xsl" has length 5 ≥ 4 and compares from offset 1.
bool EndsWith(const CString& text, const char* tail)
{
    int n = (int)strlen(tail);
    return text.GetLength() >= n && strcmp(text.GetString() + text.GetLength() - n, tail) == 0;
}

// TRUE when the user clicked or pressed Enter in the selected tab's page less than the popup
// bound ago.
bool ClickedJustNow(CFilters& filters)
{
    // A negative index means no tab is selected, and so there was no recent click to honour.
    IFiltersHost& host = filters.Host();
    int selection = host.SelectedTabIndex();
    if (selection < 0) return false;
    CChildFrame* child = filters.Tabs().GetTabFrame(selection);
    if (!child || !host.IsLiveChildFrame(child) || !child->m_pView) return false;
    // A zero input time means no input was recorded. A failed or non-positive frequency also gives
    // false, which keeps the division below from dividing by zero.
    LONGLONG input = child->m_pView->m_inputTime;
    LARGE_INTEGER now, frequency;
    if (!input || !::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return false;
    ::QueryPerformanceCounter(&now);
    // Ticks turn into seconds. For example, 5,000,000 ticks at 10,000,000 per second is 0.5 s,
    // which is inside a bound of 1 s. A negative gap, where the input is later than now, counts as
    // no click.
    double elapsed = (double)(now.QuadPart - input) / (double)frequency.QuadPart;
    return elapsed >= 0 && elapsed < filters.Options().PopupBoundSeconds();
}

}  // namespace

// A null address always passes. The dialog test comes first, so a blocked dialog ends empty even
// when its address is also on the URL list.
RequestVerdict CFilters::JudgeHttpRequest(const wchar_t* url, DWORD bindFlags)
{
    if (!url) return kRequestPass;
    CFrameOptions& o = Options();
    // The flags must equal kDialogBindFlags exactly: any extra or missing flag means the request
    // is not treated as a dialog.
    if (o.m_bUseDialogFilter && bindFlags == kDialogBindFlags) {
        CString address(url);
        // A part of the page being navigated to is never a dialog.
        if (m_host.GetLatestNavigationUrl().Find(address) < 0) {
            // The extension tests run on the address as given, not lowered, so ".XSL" is still a
            // candidate.
            bool candidate = IsPopupNotExcepted(address) && !EndsWith(address, ".xsl") &&
                             !EndsWith(address, ".htc") && !EndsWith(address, ".xml");
            if (candidate && o.m_bNotFilterClickDialog && ClickedJustNow(*this)) candidate = false;
            // A candidate is blocked only when ConfirmPopupBlock agrees; only then is it logged,
            // counted and completed without data.
            if (candidate && ConfirmPopupBlock(address, 1)) {
                LogBlockedItem(address, kBlockedDialog);
                ++m_nBlockedDialogs;
                return kRequestEmpty;
            }
        }
    }
    // While the lists are being rebuilt the URL filter is skipped, so every address passes it
    // during that time.
    if (o.m_bUseUrlFilter && !m_lists.m_bUrlFilterRebuild) {
        CString address(url);
        // The lookup only ever sees the lower-case form of the address.
        address.MakeLower();
        if (IsUrlBlocked(address)) {
            if (o.m_bOutputSaveUrlFilter) {
                CString line;
                LoadLangString(line, IDS_FILTER_LOG_CONTENT);
                AddFilterLogLine(line + address, kCollectorContentFilterLine);
            }
            return kRequestImage;
        }
    }
    return kRequestPass;
}

// Any missing argument, and any failure caught by Guarded, leaves the request to the system's
// handler.
HRESULT StartFilteredRequest(CFilters* filters, const wchar_t* url, IInternetProtocolSink* sink,
                             IInternetBindInfo* bindInfo)
{
    if (!filters || !sink || !url) return INET_E_USE_DEFAULT_PROTOCOLHANDLER;
    return Guarded("StartFilteredRequest", INET_E_USE_DEFAULT_PROTOCOLHANDLER, [&]() -> HRESULT {
        DWORD bindFlags = 0;
        if (bindInfo) {
            // Fails the build if the header's BINDINFO layout differs from the expected size for
            // the pointer width.
            static_assert(sizeof(BINDINFO) == (sizeof(void*) == 8 ? 128 : 84), "the system's bind information");
            BINDINFO info;
            memset(&info, 0, sizeof info);
            // cbSize tells GetBindInfo how much it may fill. ReleaseBindInfo runs only after a
            // successful call, freeing what that call put into info.
            info.cbSize = sizeof info;
            if (SUCCEEDED(bindInfo->GetBindInfo(&bindFlags, &info))) ::ReleaseBindInfo(&info);
        }
        switch (filters->JudgeHttpRequest(url, bindFlags)) {
        case kRequestEmpty:
            // A blocked dialog is reported as finished without announcing any data.
            sink->ReportResult(S_OK, 0, nullptr);
            return S_OK;
        case kRequestImage:
            // The extra reference keeps the sink alive across both calls. ReportData announces all
            // kBlockedImageSize bytes at once, and the sink then pulls them through Read.
            sink->AddRef();
            sink->ReportData(BSCF_FIRSTDATANOTIFICATION, kBlockedImageSize, kBlockedImageSize);
            sink->ReportResult(S_OK, 0, nullptr);
            sink->Release();
            return S_OK;
        default:
            return INET_E_USE_DEFAULT_PROTOCOLHANDLER;
        }
    });
}

HRESULT ReadBlockedImage(void* buffer, ULONG size, ULONG* read, bool* delivered)
{
    ULONG copied = 0;
    // The image is copied only whole: a buffer smaller than kBlockedImageSize, a null flag or an
    // image already delivered yields zero bytes read.
    if (buffer && size >= (ULONG)kBlockedImageSize && delivered && !*delivered) {
        memcpy(buffer, kBlockedImage, kBlockedImageSize);
        copied = kBlockedImageSize;
        *delivered = true;
    }
    if (read) *read = copied;
    // S_FALSE on every call tells the caller that no data follows this read.
    return S_FALSE;
}

// ---- CFilterContent ----------------------------------------------------------------------

STDMETHODIMP CFilterContent::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    // IUnknown is handed out through the IClassFactory base, which picks one of the two inherited
    // IUnknown bases.
    if (riid == IID_IUnknown || riid == IID_IClassFactory) *ppv = static_cast<IClassFactory*>(this);
    else if (riid == IID_IInternetProtocolRoot || riid == IID_IInternetProtocol)
        *ppv = static_cast<IInternetProtocol*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CFilterContent::AddRef() { return (ULONG)::InterlockedIncrement(&m_refs); }

STDMETHODIMP_(ULONG) CFilterContent::Release()
{
    LONG n = ::InterlockedDecrement(&m_refs);
    // The count starts at 1 from the member initialiser, so the creator's reference is the first
    // one.
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP CFilterContent::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // The new object holds one reference. QueryInterface adds a second on success, and the Release
    // below drops the creation reference, so a failed query deletes the object and a successful
    // one leaves the caller with the only reference.
    CFilterContent* request = new (std::nothrow) CFilterContent(m_pFilters);
    if (!request) return E_OUTOFMEMORY;
    HRESULT hr = request->QueryInterface(riid, ppv);
    request->Release();
    return hr;
}

STDMETHODIMP CFilterContent::LockServer(BOOL) { return E_NOTIMPL; }

STDMETHODIMP CFilterContent::Start(LPCWSTR url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, DWORD,
                                   HANDLE_PTR)
{
    return StartFilteredRequest(m_pFilters, url, sink, bindInfo);
}

STDMETHODIMP CFilterContent::Continue(PROTOCOLDATA*) { return S_OK; }
STDMETHODIMP CFilterContent::Abort(HRESULT, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CFilterContent::Terminate(DWORD) { return S_OK; }
STDMETHODIMP CFilterContent::Suspend() { return E_NOTIMPL; }
STDMETHODIMP CFilterContent::Resume() { return E_NOTIMPL; }

STDMETHODIMP CFilterContent::Read(void* buffer, ULONG size, ULONG* read)
{
    return ReadBlockedImage(buffer, size, read, &m_bDelivered);
}

STDMETHODIMP CFilterContent::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) { return E_NOTIMPL; }
STDMETHODIMP CFilterContent::LockRequest(DWORD) { return S_OK; }
STDMETHODIMP CFilterContent::UnlockRequest() { return S_OK; }

// ---- Registration ------------------------------------------------------------------------

HRESULT CFilters::RegisterContentFilter()
{
    // The previous object goes first: the session serves the newest registration, and an
    // older one would take over again when the newest goes.
    if (m_pInternetSession && m_pFilterContent) {
        // If registration below fails, m_pFilterContent stays null, because the old handler is
        // already gone.
        m_pInternetSession->UnregisterNameSpace(static_cast<IClassFactory*>(m_pFilterContent), L"http");
        m_pFilterContent->Release();
        m_pFilterContent = nullptr;
    }
    // The session is fetched once and kept until UnregisterContentFilter releases it.
    if (!m_pInternetSession) {
        IInternetSession* session = nullptr;
        HRESULT hr = ::CoInternetGetSession(0, &session, 0);
        if (FAILED(hr)) return hr;
        if (!session) return E_FAIL;
        m_pInternetSession = session;
    }
    // The handler's initial reference becomes the one held in m_pFilterContent.
    CFilterContent* handler = new (std::nothrow) CFilterContent(this);
    if (!handler) return E_OUTOFMEMORY;
    HRESULT hr = m_pInternetSession->RegisterNameSpace(static_cast<IClassFactory*>(handler), CLSID_FilterContent,
                                                       L"http", 0, nullptr, 0);
    if (FAILED(hr)) {
        // A refused registration drops the only reference, which deletes the handler.
        handler->Release();
        return hr;
    }
    m_pFilterContent = handler;
    return S_OK;
}

void CFilters::UnregisterContentFilter()
{
    // Without a session there is nothing registered to undo.
    if (!m_pInternetSession) return;
    if (m_pFilterContent) {
        IClassFactory* factory = static_cast<IClassFactory*>(m_pFilterContent);
        m_pInternetSession->UnregisterNameSpace(factory, L"http");
        m_pInternetSession->UnregisterNameSpace(factory, L"https");
        m_pFilterContent->Release();
        m_pFilterContent = nullptr;
    }
    m_pInternetSession->Release();
    m_pInternetSession = nullptr;
}
