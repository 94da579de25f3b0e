// The namespace handler for http, for real: asynchronous URL-moniker binds on this thread
// against a small HTTP server on 127.0.0.1, with the handler registered on the process's
// internet session by the frame; and the handler's objects on their own (factory, Read, the
// local server's twin).
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>
#include "platform/Afx.h"
#include <urlmon.h>
#include <atomic>
#include <string>
#include <thread>
#include "CollectorLog.h"
#include "TestSupport.h"
#include "LocalHttpServer.h"
#include "FakeBrowser.h"
#include "app/PlenqExplorerApp.h"
#include "filter/ContentFilter.h"
#include "filter/Filters.h"
#include "filter/NSHandle.h"
#include "frame/MainFrame.h"
#include "res/filter_res.h"

using namespace plenqtest;

namespace {

// The local server's body for every request it serves; PassedOn counts a bind that got exactly
// this back as one that reached the server.
const char kReply[] = "hello";

// One asynchronous bind to storage, its data and its end.
class BindCallback : public IBindStatusCallback
{
public:
    // The flags are handed back from GetBindInfo, so they decide how the moniker binds; the count
    // starts at 1 for the creator, which keeps the object on its stack.
    explicit BindCallback(DWORD bindFlags) : m_flags(bindFlags) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Only IUnknown and IBindStatusCallback are answered, both with the same pointer; the
        // AddRef matches the Release the caller will make.
        if (riid == IID_IUnknown || riid == IID_IBindStatusCallback) {
            *ppv = static_cast<IBindStatusCallback*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }  // lives on the test's stack
    STDMETHODIMP OnStartBinding(DWORD, IBinding*) override { return S_OK; }
    STDMETHODIMP GetPriority(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnLowResource(DWORD) override { return S_OK; }
    STDMETHODIMP OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
    // Ends the bind for Bind, which pumps messages until done turns true and then takes result as
    // the bind's outcome.
    STDMETHODIMP OnStopBinding(HRESULT hr, LPCWSTR) override
    {
        result = hr;
        done = true;
        return S_OK;
    }
    STDMETHODIMP GetBindInfo(DWORD* flags, BINDINFO* info) override
    {
        *flags = m_flags;
        // The caller's BINDINFO is cleared except for its cbSize, so every other field is zero and
        // the structure keeps the size the caller gave it.
        if (info) {
            DWORD size = info->cbSize;
            memset(info, 0, size);
            info->cbSize = size;
        }
        return S_OK;
    }
    STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override
    {
        // Only stream media are read; any other medium is ignored and the bind carries on.
        if (!medium || medium->tymed != TYMED_ISTREAM || !medium->pstm) return S_OK;
        char buf[256];
        ULONG read = 0;
        HRESULT hr;
        // Drains the stream in 256-byte pieces until Read stops returning S_OK or returns nothing;
        // with pull data this can run several times per bind, and each run appends to data.
        do {
            read = 0;
            hr = medium->pstm->Read(buf, sizeof buf, &read);
            data.append(buf, read);
        } while (hr == S_OK && read > 0);
        return S_OK;
    }
    STDMETHODIMP OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    std::string data;
    // Stays E_PENDING until OnStopBinding runs or Bind records a failed start.
    HRESULT result = E_PENDING;
    bool done = false;

private:
    DWORD m_flags;
    ULONG m_refs = 1;
};

// Asynchronous, asynchronous storage, pull data: what a page's dialog request binds with.
const DWORD kPageBindFlags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_PULLDATA;

struct BindResult
{
    HRESULT hr;
    std::string data;
};

// Binds url to storage asynchronously on this thread and waits up to 10 seconds, pumping messages.
// It returns E_FAIL if no moniker could be made and E_ABORT if the bind never ended, along with
// whatever data arrived.
BindResult Bind(const std::wstring& url, DWORD flags = kPageBindFlags)
{
    BindResult r = {E_FAIL, std::string()};
    IMoniker* moniker = nullptr;
    if (FAILED(CreateURLMoniker(nullptr, url.c_str(), &moniker))) return r;
    BindCallback callback(flags);
    IBindCtx* context = nullptr;
    // The context registers callback with the bind, so callback must be revoked before it leaves
    // the stack at the end of this block.
    if (SUCCEEDED(CreateAsyncBindCtx(0, &callback, nullptr, &context))) {
        IStream* stream = nullptr;
        HRESULT hr = moniker->BindToStorage(context, nullptr, IID_IStream, (void**)&stream);
        // A stream handed back at once is not used, because the data is read through
        // OnDataAvailable instead.
        if (stream) stream->Release();
        // A bind that fails to start never reaches OnStopBinding, so the failure is recorded here
        // and the wait ends at once.
        if (FAILED(hr)) {
            callback.result = hr;
            callback.done = true;
        }
        PumpUntil([&] { return callback.done; }, 10000);
        RevokeBindStatusCallback(context, &callback);
        context->Release();
    }
    moniker->Release();
    // A bind still running after the wait is reported as E_ABORT rather than the E_PENDING left in
    // result.
    r.hr = callback.done ? callback.result : E_ABORT;
    r.data = callback.data;
    return r;
}

// The handler's reply for a blocked address, as a byte string: a blocked bind must get exactly
// these bytes.
const std::string kImage((const char*)kBlockedImage, kBlockedImageSize);

// The frame (no window) with the content filter's lists, the handler registered.
class ContentFilterTest : public ::testing::Test
{
protected:
    // The order matters: resources and OLE come before the frame, and the user path points at the
    // temporary folder before the frame is made. The lists are filled and rebuilt before the
    // handler is registered.
    void SetUp() override
    {
        ASSERT_NE(0, m_server.Port());
        ASSERT_NE(nullptr, ProgramResources());
        AfxSetResourceHandle(ProgramResources());
        OleInitialize(nullptr);
        m_oldUserPath = theApp.m_strUserPath;
        theApp.m_strUserPath = m_dir.Path().c_str();
        m_frame.reset(new CMainFrame);
        m_frame->FrameOptions().m_bPlayPopupFilterSound = 0;
        // The lists hold a pattern that, as the tests show, matches /ads/ in any case; an exact
        // address on this server's port; and an exception under /ads/allowed/ that wins over the
        // pattern.
        m_frame->Filters().Lists().m_urlFilter.Add("*/ADS/*");
        m_frame->Filters().Lists().m_urlFilter.Add("http://127.0.0.1:" + CString(std::to_string(m_server.Port()).c_str()) + "/exact.gif");
        m_frame->Filters().Lists().m_urlUnFilter.Add("*/ads/allowed/*");
        // Setting the rebuild flag and rebuilding at once leaves the tables built; a test that
        // sets the flag again later makes requests pass unfiltered.
        m_frame->Filters().Lists().m_bUrlFilterRebuild = 1;
        m_frame->Filters().RebuildUrlFilterTables();
        m_frame->FrameOptions().m_bUseUrlFilter = 1;
        ASSERT_EQ(S_OK, m_frame->Filters().RegisterContentFilter());
        StartCollectorLog(m_frame->FrameOptions());
    }
    // Undoes SetUp in reverse: the handler is unregistered while the frame still exists, then the
    // user path and resource handle are restored.
    void TearDown() override
    {
        if (m_frame) m_frame->Filters().UnregisterContentFilter();
        m_frame.reset();
        theApp.m_strUserPath = m_oldUserPath;
        AfxSetResourceHandle(nullptr);
        OleUninitialize();
    }
    // A request that the system's handler was to serve: served under Windows, ended with
    // INET_E_USE_DEFAULT_PROTOCOLHANDLER under Wine, which does not fall back.
    static bool PassedOn(const BindResult& r)
    {
        // Both outcomes are accepted so the same tests run on both systems; a blocked request
        // matches neither, since it gets the image.
        return (r.hr == INET_E_USE_DEFAULT_PROTOCOLHANDLER && r.data.empty()) || (r.hr == S_OK && r.data == kReply);
    }

    // Serves kReply and counts hits, which shows whether a request got past the handler to the
    // network.
    LocalHttpServer m_server{kReply};
    std::unique_ptr<CMainFrame> m_frame;
    TempFolder m_dir;
    CString m_oldUserPath;
};

TEST_F(ContentFilterTest, ListedAddressGetsTheTransparentImageAndNoServer)
{
    m_frame->FrameOptions().m_bOutputSaveUrlFilter = 1;
    // Mixed case and query strings still match the pattern, and the exact address matches on its
    // own.
    for (const char* path : {"/ads/banner.gif?1", "/Ads/Banner.GIF?2", "/exact.gif"}) {
        BindResult r = Bind(m_server.Url(path));
        EXPECT_EQ(S_OK, r.hr) << path;
        EXPECT_EQ(kImage, r.data) << path << ": the image once, 42 bytes in all";
    }
    // No request reached the server, because the image comes from the handler itself.
    EXPECT_EQ(0, m_server.Hits());
    ASSERT_EQ(3u, CollectorLogLines().size());
    EXPECT_EQ("Content Filter => http://127.0.0.1:" + std::to_string(m_server.Port()) + "/ads/banner.gif?2",
              CollectorLogLines()[1])
        << "the address is logged lower-cased";
    // Without the collector's switch nothing is logged.
    m_frame->FrameOptions().m_bOutputSaveUrlFilter = 0;
    EXPECT_EQ(kImage, Bind(m_server.Url("/ads/banner.gif?3")).data);
    EXPECT_EQ(3u, CollectorLogLines().size());
}

TEST_F(ContentFilterTest, ExceptedOffOrWaitingForARebuildNeverGivesTheImage)
{
    BindResult excepted = Bind(m_server.Url("/ads/allowed/a.gif"));
    EXPECT_TRUE(PassedOn(excepted)) << std::hex << excepted.hr << " " << excepted.data;
    BindResult other = Bind(m_server.Url("/news/a.gif"));
    EXPECT_TRUE(PassedOn(other)) << std::hex << other.hr;

    m_frame->Filters().Lists().m_bUrlFilterRebuild = 1;  // the tables wait for a rebuild: content requests pass
    EXPECT_TRUE(PassedOn(Bind(m_server.Url("/ads/b.gif?1"))));
    m_frame->Filters().Lists().m_bUrlFilterRebuild = 0;
    // With the switch off, a listed address passes too; turning it back on blocks again without a
    // rebuild.
    m_frame->FrameOptions().m_bUseUrlFilter = 0;
    EXPECT_TRUE(PassedOn(Bind(m_server.Url("/ads/b.gif?2"))));
    m_frame->FrameOptions().m_bUseUrlFilter = 1;
    EXPECT_EQ(kImage, Bind(m_server.Url("/ads/b.gif?3")).data);
}

TEST_F(ContentFilterTest, DialogFilterCompletesEmptyAndCounts)
{
    m_frame->FrameOptions().m_bUseUrlFilter = 0;
    m_frame->FrameOptions().m_bUseDialogFilter = 1;
    m_frame->FrameOptions().m_bNotConfirmPopupFilter = 1;
    // The address filter is off, so only the dialog filter acts. A blocked dialog request
    // completes with S_OK and no data, and counts both as a blocked dialog and as a blocked popup.
    BindResult dialog = Bind(m_server.Url("/dialog.htm"));
    EXPECT_EQ(S_OK, dialog.hr);
    EXPECT_EQ("", dialog.data);
    EXPECT_EQ(1, m_frame->Filters().m_nBlockedDialogs);
    EXPECT_EQ(1, m_frame->Navigation().m_nBlockedPopups);
    ASSERT_EQ(1u, CollectorLogLines().size());
    EXPECT_EQ("对话框过滤器 => " + std::string("http://127.0.0.1:") + std::to_string(m_server.Port()) + "/dialog.htm",
              CollectorLogLines()[0]);

    // Never a dialog: a style sheet, a component or XML file, a part of the address being
    // navigated to, an excepted address, or a bind with other flags.
    m_frame->Navigation().SetLatestNavigationUrl(CString(m_server.Url("/frameset.htm").c_str()) + "#x");
    m_frame->Filters().Lists().m_popUnFilter.AddTail("*/excepted/*");
    // The latest navigation ends in a fragment, yet /frameset.htm still counts as that address and
    // passes.
    for (const char* path : {"/a.xsl", "/a.htc", "/a.xml", "/frameset.htm", "/excepted/a.htm"})
        EXPECT_TRUE(PassedOn(Bind(m_server.Url(path)))) << path;
    // The same kind of address bound with BINDF_GETNEWESTVERSION added is passed on, so the count
    // stays at 1.
    EXPECT_TRUE(PassedOn(Bind(m_server.Url("/dialog2.htm"), kPageBindFlags | BINDF_GETNEWESTVERSION)));
    EXPECT_EQ(1, m_frame->Filters().m_nBlockedDialogs);
}

TEST_F(ContentFilterTest, AfterSwitchChangesAndTheCloseRequestsReachTheServer)
{
    LRESULT result = 0;
    // Two commands bring the switch back to where it started, and the bind that follows shows the
    // handler registered again still blocks.
    ASSERT_TRUE(m_frame->OnCmdMsg(ID_FILTER_CONTENT, CN_COMMAND, nullptr, &result));  // off, registered again
    ASSERT_TRUE(m_frame->OnCmdMsg(ID_FILTER_CONTENT, CN_COMMAND, nullptr, &result));  // on, registered again
    EXPECT_EQ(kImage, Bind(m_server.Url("/ads/c.gif?1")).data);
    // After unregistering, the frame holds neither the handler nor the session, and the next
    // request reaches the server as its only hit.
    m_frame->Filters().UnregisterContentFilter();
    EXPECT_EQ(nullptr, m_frame->Filters().m_pFilterContent);
    EXPECT_EQ(nullptr, m_frame->Filters().m_pInternetSession);
    BindResult r = Bind(m_server.Url("/ads/c.gif?2"));
    EXPECT_EQ(S_OK, r.hr) << std::hex << r.hr;
    EXPECT_EQ(kReply, r.data);
    EXPECT_EQ(1, m_server.Hits());
}

// Registering the handler on http must leave the system's URL parsing, combining and comparing
// working as usual.
TEST_F(ContentFilterTest, ParsingAndCombiningWorkWhileRegistered)
{
    wchar_t out[256] = L"";
    DWORD size = 0;
    ASSERT_EQ(S_OK, CoInternetCombineUrl(L"http://a.example/b/", L"c.htm", 0, out, 256, &size, 0));
    EXPECT_STREQ(L"http://a.example/b/c.htm", out);
    ASSERT_EQ(S_OK, CoInternetParseUrl(L"http://a.example/b/../c.htm", PARSE_CANONICALIZE, 0, out, 256, &size, 0));
    EXPECT_STREQ(L"http://a.example/c.htm", out);
    EXPECT_EQ(S_OK, CoInternetCompareUrl(L"http://a.example/", L"http://a.example/", 0));
}

// CFilterContent is both the class factory and the protocol; made with no filters, it turns down
// an outer object, turns down IInternetProtocolInfo and does not implement LockServer.
TEST(ContentFilterObjectTest, FactoryHandsOutOnlyWhatItHas)
{
    CFilterContent* factory = new CFilterContent(nullptr);
    // out starts non-null, so the checks prove that a failing CreateInstance clears it.
    void* out = (void*)1;
    IUnknown* outer = static_cast<IClassFactory*>(factory);
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, IID_IUnknown, &out));
    EXPECT_EQ(nullptr, out);
    out = (void*)1;
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IInternetProtocolInfo, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_NOTIMPL, factory->LockServer(TRUE));

    IInternetProtocol* protocol = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IInternetProtocol, (void**)&protocol));
    ASSERT_NE(nullptr, protocol);
    // Each request gets its own object, distinct from the factory.
    EXPECT_NE((void*)static_cast<IInternetProtocol*>(factory), (void*)protocol) << "an object per request";
    // With no filters, Start hands the request to the system's handler, yet Read below still
    // serves the image.
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, protocol->Start(L"http://x/", nullptr, nullptr, 0, 0));
    char buf[64] = "";
    ULONG read = 99;
    // Read gives the image whole or not at all: a 41-byte buffer is one short of the 42 bytes, so
    // nothing is read and the image stays for the next call.
    EXPECT_EQ(S_FALSE, protocol->Read(buf, 41, &read));
    EXPECT_EQ(0u, read) << "a buffer smaller than the image gets nothing";
    EXPECT_EQ(S_FALSE, protocol->Read(buf, sizeof buf, &read));
    ASSERT_EQ(42u, read);
    EXPECT_EQ(0, memcmp(buf, "GIF89a", 6));
    EXPECT_EQ(0x3B, (BYTE)buf[41]);
    EXPECT_EQ(S_FALSE, protocol->Read(buf, sizeof buf, &read));
    EXPECT_EQ(0u, read) << "once per request";
    EXPECT_EQ(E_NOTIMPL, protocol->Abort(E_ABORT, 0));
    EXPECT_EQ(S_OK, protocol->Terminate(0));
    protocol->Release();
    factory->Release();
}

TEST(ContentFilterObjectTest, LocalServerTwin)
{
    IUnknown* twin = CreateNSHandleObject(nullptr);
    ASSERT_NE(nullptr, twin);
    IInternetProtocolInfo* info = nullptr;
    ASSERT_EQ(S_OK, twin->QueryInterface(IID_IInternetProtocolInfo, (void**)&info));
    wchar_t out[64];
    DWORD size = 0;
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, info->ParseUrl(L"http://x/", PARSE_CANONICALIZE, 0, out, 64, &size, 0));
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, info->CombineUrl(L"http://x/", L"y", 0, out, 64, &size, 0));
    EXPECT_EQ(S_OK, info->CompareUrl(L"http://x/", L"http://x/", 0));
    EXPECT_EQ(S_FALSE, info->CompareUrl(L"http://x/", L"http://X/", 0));
    info->Release();
    IInternetProtocol* protocol = nullptr;
    ASSERT_EQ(S_OK, twin->QueryInterface(IID_IInternetProtocol, (void**)&protocol));
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, protocol->Start(L"http://x/", nullptr, nullptr, 0, 0));
    char buf[64];
    ULONG read = 0;
    // Read still gives the 42-byte image, even though Start declined.
    EXPECT_EQ(S_FALSE, protocol->Read(buf, sizeof buf, &read));
    EXPECT_EQ(42u, read);
    protocol->Release();
    twin->Release();
}

// A sink that counts what a handler reports to it.
class CountingSink : public IInternetProtocolSink
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IInternetProtocolSink) {
            *ppv = static_cast<IInternetProtocolSink*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on the test's stack
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Switch(PROTOCOLDATA*) override { return S_OK; }
    STDMETHODIMP ReportProgress(ULONG, LPCWSTR) override { return S_OK; }
    // Data reports and result reports are counted alike, so a count of zero shows the handler
    // reported nothing at all.
    STDMETHODIMP ReportData(DWORD, ULONG, ULONG) override
    {
        ++reports;
        return S_OK;
    }
    STDMETHODIMP ReportResult(HRESULT, DWORD, LPCWSTR) override
    {
        ++reports;
        return S_OK;
    }
    int reports = 0;
};

TEST(ContentFilterObjectTest, WithoutFiltersEveryRequestPasses)
{
    // The handler and its twin made where there are no filters hand every request to the
    // system's own handler and report nothing.
    CountingSink sink;
    // With no filters, the request is declined at once, before anything is reported to the sink.
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, StartFilteredRequest(nullptr, L"http://x/ads/a.gif", &sink, nullptr));
    IUnknown* twin = CreateNSHandleObject(nullptr);
    ASSERT_NE(nullptr, twin);
    IInternetProtocol* protocol = nullptr;
    ASSERT_EQ(S_OK, twin->QueryInterface(IID_IInternetProtocol, (void**)&protocol));
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, protocol->Start(L"http://x/ads/a.gif", &sink, nullptr, 0, 0));
    protocol->Release();
    twin->Release();
    EXPECT_EQ(0, sink.reports);
}

}  // namespace
