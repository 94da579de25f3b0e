// ActiveX control hosting, exercised with the fake web browser control in real windows.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "ComTest.h"
#include <exdisp.h>
#include <mshtmhst.h>
#include <docobj.h>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

// Control id for most browsers here; at 100999 it needs more than 16 bits, which matters where
// WM_PARENTNOTIFY packs the id into one word.
const UINT kBrowserId = 100999;
// Starts two pixels above and left of the container's client origin and is 304 by 204; the fake
// reports it back as "-2,-2,302,202".
const RECT kViewRect = {-2, -2, 302, 202};

// The COM identity of an object, for comparing two interface pointers.
IUnknown* Identity(IUnknown* u)
{
    // The reference the query adds is dropped at once, so the returned pointer holds no reference
    // and serves only for comparing while other references keep the object alive; a null or
    // failing input gives null.
    IUnknown* id = nullptr;
    if (!u || FAILED(u->QueryInterface(IID_IUnknown, (void**)&id))) return nullptr;
    id->Release();
    return id;
}

// One logged handler call; each handler fills only the fields of its kind and leaves the rest at
// their defaults.
struct Event
{
    std::wstring name;
    UINT id = 0;
    std::wstring text;  // url, title or status text
    long a = 0, b = 0;  // progress/max, command/enable, flags
    // Stored as given, without AddRef, so tests compare it only while the browser it came from is
    // still held.
    IDispatch* disp = nullptr;
    std::wstring target, headers;
    VARTYPE postType = VT_EMPTY;
    // Element count of a one-dimensional post-data array; stays 0 when the post data is not an
    // array or has no array.
    long postSize = 0;
};

// A container window that logs the typed events of its controls.
class Host : public CWnd, public IWebBrowserEventsHandler
{
public:
    // Appended in delivery order; pointers from Last point into this vector and are invalidated by
    // the next event.
    std::vector<Event> events;
    std::vector<UINT> ids;  // the control ids this window takes events for; empty: all
    // Copied into the cancel flag on every BeforeNavigate2 this window takes.
    BOOL cancelNavigation = FALSE;
    // Ignore makes NewWindow2 return FALSE unlogged; Cancel sets the cancel flag; HandBack gives
    // handBack to the control when it is set.
    enum { Ignore, Cancel, HandBack } newWindow = Ignore;
    IDispatch* handBack = nullptr;  // given out with a reference
    bool answerDlControl = true;
    // Value given for the ambient property -5512; 0x70 is 112 in decimal, which the fake reports
    // back.
    long dlControl = 0x70;
    bool throwOnTitle = false;
    bool destroyOnBeforeNavigate = false;  // cancel, then destroy this window from the handler
    // WM_PARENTNOTIFY arguments in arrival order, recorded before default handling.
    std::vector<std::pair<WPARAM, LPARAM>> parentNotes;

    bool Create()
    {
        // A top-level window with no parent or owner; WS_CLIPCHILDREN keeps its own painting off
        // the control's child window.
        return CreateEx(0, AfxRegisterWndClass(0), "occ host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                        nullptr, nullptr) != FALSE;
    }
    int Count(const wchar_t* name) const
    {
        // Counts by name: each matching event adds 1 through the bool-to-int conversion.
        int n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }
    const Event* Last(const wchar_t* name) const
    {
        // Walks from the newest event, so with several of one name the most recent wins; returns
        // null when none has the name.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> n;
        for (const Event& e : events) n.push_back(e.name);
        return n;
    }

    BOOL OnAmbientProperty(COleControlSite*, DISPID dispid, VARIANT* var) override
    {
        // Any other DISPID, or a cleared answerDlControl, returns FALSE, which the control then
        // sees as DISP_E_MEMBERNOTFOUND, as the ambient test expects.
        if (dispid != -5512 || !answerDlControl) return FALSE;
        var->vt = VT_I4;
        var->lVal = dlControl;
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Logged and then passed on, so default processing of the notification is unchanged.
        if (message == WM_PARENTNOTIFY) parentNotes.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }

    BOOL OnBrowserStatusTextChange(UINT id, const wchar_t* text) override
    {
        // Each handler returns FALSE for an id it does not take, leaving the event unhandled and
        // unlogged.
        if (!Takes(id)) return FALSE;
        Add(L"StatusTextChange", id).text = text;
        return TRUE;
    }
    BOOL OnBrowserCommandStateChange(UINT id, long command, BOOL enable) override
    {
        if (!Takes(id)) return FALSE;
        Event& e = Add(L"CommandStateChange", id);
        e.a = command;
        e.b = enable;
        return TRUE;
    }
    BOOL OnBrowserProgressChange(UINT id, long progress, long progressMax) override
    {
        if (!Takes(id)) return FALSE;
        Event& e = Add(L"ProgressChange", id);
        e.a = progress;
        e.b = progressMax;
        return TRUE;
    }
    BOOL OnBrowserTitleChange(UINT id, const wchar_t* title) override
    {
        if (!Takes(id)) return FALSE;
        // Thrown before Add, so a failing title handler logs nothing; the title test shows the
        // next event still arrives.
        if (throwOnTitle) throw std::runtime_error("handler failed");
        Add(L"TitleChange", id).text = title;
        return TRUE;
    }
    BOOL OnBrowserBeforeNavigate2(UINT id, IDispatch* disp, const wchar_t* url, long flags, const wchar_t* target,
                                  const VARIANT* postData, const wchar_t* headers, BOOL* cancel) override
    {
        if (!Takes(id)) return FALSE;
        Event& e = Add(L"BeforeNavigate2", id);
        e.disp = disp;
        e.text = url;
        e.a = flags;
        e.target = target;
        e.headers = headers;
        e.postType = postData->vt;
        // For a vector from SafeArrayCreateVector(VT_UI1, 0, 5) the bounds are 0 and 4, so
        // postSize is 4 - 0 + 1 = 5; the defaults 0 and -1 give 0 if a bound cannot be read.
        if ((postData->vt & VT_ARRAY) && postData->parray) {
            LONG lo = 0, hi = -1;
            SafeArrayGetLBound(postData->parray, 1, &lo);
            SafeArrayGetUBound(postData->parray, 1, &hi);
            e.postSize = hi - lo + 1;
        }
        *cancel = cancelNavigation;
        // Destroying the window from inside the handler still leaves cancel set and returns TRUE,
        // so the control gets the cancel after its container is gone.
        if (destroyOnBeforeNavigate) {
            *cancel = TRUE;
            DestroyWindow();
        }
        return TRUE;
    }
    BOOL OnBrowserNewWindow2(UINT id, IDispatch** dispOut, BOOL* cancel) override
    {
        // Ignore answers FALSE before logging, so the control sees no handler at all, which the
        // fake reports as "none".
        if (!Takes(id) || newWindow == Ignore) return FALSE;
        Add(L"NewWindow2", id);
        if (newWindow == Cancel) *cancel = TRUE;
        // The AddRef hands the caller a reference of its own; the reference behind handBack stays
        // with whoever set it. When handBack is null nothing is written to the out parameter.
        if (newWindow == HandBack && handBack) {
            handBack->AddRef();
            *dispOut = handBack;
        }
        return TRUE;
    }
    BOOL OnBrowserNavigateComplete2(UINT id, IDispatch* disp, const wchar_t* url) override
    {
        if (!Takes(id)) return FALSE;
        Event& e = Add(L"NavigateComplete2", id);
        e.disp = disp;
        e.text = url;
        return TRUE;
    }
    BOOL OnBrowserDocumentComplete(UINT id, IDispatch* disp, const wchar_t* url) override
    {
        if (!Takes(id)) return FALSE;
        Event& e = Add(L"DocumentComplete", id);
        e.disp = disp;
        e.text = url;
        return TRUE;
    }

private:
    // An empty ids list takes every control's events.
    bool Takes(UINT id) const { return ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end(); }
    // Returns a reference to the new last element, valid only until the next push_back.
    Event& Add(const wchar_t* name, UINT id)
    {
        events.push_back(Event());
        events.back().name = name;
        events.back().id = id;
        return events.back();
    }
};

// A control wrapper with events of its own, as a side-bar panel's browser has.
class PanelBrowser : public CWnd, public IWebBrowserEventsHandler
{
public:
    int newWindows = 0;
    BOOL OnBrowserNewWindow2(UINT id, IDispatch**, BOOL*) override
    {
        // Takes NewWindow2 only from controls with id 154 or 782; for other ids, and for every
        // other event, the container's handler is asked instead, as the routing test shows.
        if (id != 154 && id != 782) return FALSE;
        ++newWindows;
        return TRUE;
    }
};

// A site with the two interfaces a program adds, and a manager that makes it.
class TestSite : public COleControlSite, public IOleCommandTarget, public IDocHostUIHandler
{
public:
    using COleControlSite::COleControlSite;
    int scriptErrors = 0;

    // All three IUnknown methods go through the site's External functions, so the added interfaces
    // share the site's reference count and COM identity.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return ExternalQueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return ExternalAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ExternalRelease(); }
    HRESULT QueryInterfaceEx(REFIID iid, void** out) override
    {
        // Adds only IOleCommandTarget and IDocHostUIHandler, taking the reference on the site's
        // shared count; other IIDs return E_NOINTERFACE without writing out.
        if (iid == IID_IOleCommandTarget) *out = static_cast<IOleCommandTarget*>(this);
        else if (iid == IID_IDocHostUIHandler) *out = static_cast<IDocHostUIHandler*>(this);
        else return E_NOINTERFACE;
        ExternalAddRef();
        return S_OK;
    }
    // IOleCommandTarget
    STDMETHODIMP QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) override { return OLECMDERR_E_NOTSUPPORTED; }
    STDMETHODIMP Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT* out) override
    {
        // Only command 40 of kCGID_DocHostCommandHandler is counted; the fake's ScriptError raises
        // it, and the "true" written to out is the answer the fake reports.
        if (!group || *group != kCGID_DocHostCommandHandler || id != 40) return OLECMDERR_E_NOTSUPPORTED;
        ++scriptErrors;
        if (out) {
            // Clears whatever the caller put in out before overwriting it.
            VariantClear(out);
            out->vt = VT_BOOL;
            out->boolVal = VARIANT_TRUE;
        }
        return S_OK;
    }
    // IDocHostUIHandler
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return E_NOTIMPL; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override
    {
        if (!info) return E_POINTER;
        // The fake reports these flags back as "0x00044000".
        info->dwFlags = 0x44000;
        info->dwDoubleClick = 0;
        return S_OK;
    }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override { return S_OK; }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
    // S_FALSE: the key is not taken here.
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
    STDMETHODIMP GetExternal(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }
};

class TestManager : public COccManager
{
public:
    bool refuse = false;
    int made = 0;
    COleControlSite* CreateSite(COleControlContainer* container) override
    {
        // A null return is the failure path tested by "manager makes no site"; made counts only
        // sites that were created.
        if (refuse || !container) return nullptr;
        ++made;
        return new TestSite(container);
    }
};

// An IDispatch that counts its references.
class CountedDispatch : public IDispatch
{
public:
    // Starts at 1 for the owner on the stack; Release never deletes, so the count can be read
    // after references are given away.
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// The BSTR is newly allocated; callers free it with VariantClear.
VARIANT Str(const wchar_t* s)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
    return v;
}

VARIANT Long(long n)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

RECT WindowRectIn(HWND hwnd, HWND parent)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    // A RECT is two POINTs, so mapping two points from screen coordinates turns the window's
    // screen rectangle into the parent's client coordinates.
    MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

class OccTest : public ::testing::Test
{
protected:
    // Set up once for the suite; each SetUp checks that it worked before using the fake.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(false); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }
    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        ASSERT_TRUE(host.Create());
        // Live fake controls before the test, so each test can check that every control it made
        // was released.
        liveBefore = FakeBrowserLiveControls();
    }
    // Puts back the built-in manager so a TestManager on a finished test's stack is not used by
    // the next test.
    void TearDown() override { AfxEnableControlContainer(nullptr); }

    bool CreateBrowser(CWnd& wrapper, Host& parent, UINT id = kBrowserId, DWORD style = WS_CHILD | WS_VISIBLE,
                       const RECT& rect = kViewRect)
    {
        // Default arguments give a visible child at kViewRect with id kBrowserId.
        return wrapper.CreateControl(CLSID_WebBrowser, nullptr, style, rect, &parent, id) != FALSE;
    }
    // Navigates with Navigate2 and runs the message loop until the page is complete.
    bool NavigateAndWait(IWebBrowser2* wb, const wchar_t* url)
    {
        // Counting completions before the call lets the wait see one new DocumentComplete,
        // whatever earlier pages left in the log.
        int before = host.Count(L"DocumentComplete");
        VARIANT target = Str(url), empty;
        VariantInit(&empty);
        HRESULT hr = wb->Navigate2(&target, &empty, &empty, &empty, &empty);
        VariantClear(&target);
        // The VT_EMPTY arguments leave flags, target, post data and headers unset; the wait gives
        // up after 5000 ms.
        return SUCCEEDED(hr) && PumpUntil([&] { return host.Count(L"DocumentComplete") > before; }, 5000);
    }
    std::wstring Location(IWebBrowser2* wb)
    {
        BSTR b = nullptr;
        std::wstring s;
        // Empty on failure or a null BSTR; SysFreeString accepts the null.
        if (SUCCEEDED(wb->get_LocationURL(&b)) && b) s = b;
        SysFreeString(b);
        return s;
    }

    Host host;
    long liveBefore = 0;
};


// ---- Creation and in-place activation -------------------------------------------------------

TEST_F(OccTest, InPlaceActivationMakesAChildWindowOfTheRequestedRectangle)
{
    struct Case
    {
        DWORD style;
        bool visible, enabled;
    } cases[] = {
        {WS_CHILD | WS_VISIBLE, true, true},
        {WS_CHILD, false, true},
        {WS_CHILD | WS_VISIBLE | WS_DISABLED, true, false},
        {0x50C00000, true, true},  // the view's style: the caption bits belong to the control
    };
    // Each pass creates and fully tears down one control, so the next pass starts with no
    // container on the host.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CWnd browser;
        ASSERT_TRUE(CreateBrowser(browser, host, kBrowserId, c.style));
        HWND hwnd = browser.m_hWnd;
        ASSERT_TRUE(hwnd);
        EXPECT_EQ(host.m_hWnd, GetParent(hwnd));
        EXPECT_EQ("Shell Embedding", ClassName(hwnd));
        EXPECT_EQ((int)kBrowserId, GetDlgCtrlID(hwnd));
        // The window sits at kViewRect within the host's client area, negative corner included.
        EXPECT_TRUE(SameRect(kViewRect, WindowRectIn(hwnd, host.m_hWnd)));
        EXPECT_EQ(c.visible, (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0);
        EXPECT_EQ(c.enabled, IsWindowEnabled(hwnd) != FALSE);
        // Even with 0x50C00000, which carries the WS_CAPTION bits, the control's window ends with
        // none of them.
        EXPECT_EQ(0u, GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION);
        EXPECT_EQ(&browser, CWnd::FromHandlePermanent(hwnd));

        COleControlContainer* container = COleControlContainer::FromWindow(host.m_hWnd);
        ASSERT_TRUE(container);
        COleControlSite* site = container->FindSite(kBrowserId);
        ASSERT_TRUE(site);
        EXPECT_EQ(site, browser.GetControlSite());
        EXPECT_EQ(hwnd, site->GetControlHwnd());
        ComPtr<IWebBrowser2> wb;
        EXPECT_TRUE(Query(browser.GetControlUnknown(), IID_IWebBrowser2, wb));

        // The fake's recorded state shows it was initialized, sited, given event sinks and
        // activated in place at kViewRect.
        FakeBrowserDriver fake(hwnd);
        ASSERT_TRUE(fake.Ok());
        auto state = fake.State();
        EXPECT_EQ(L"1", state["initnew"]);
        EXPECT_EQ(L"1", state["site"]);
        EXPECT_EQ(L"1", state["sinks"]);
        EXPECT_EQ(L"1", state["inplace"]);
        EXPECT_EQ(L"-2,-2,302,202", state["rect"]);
        EXPECT_TRUE(browser.DestroyWindow());
        // Once the site destroys the control as well, the host no longer has a container.
        site->DestroyControl();
        EXPECT_FALSE(COleControlContainer::FromWindow(host.m_hWnd));
    }
    // No fake control outlives the loop.
    EXPECT_EQ(liveBefore, FakeBrowserLiveControls());
}

TEST_F(OccTest, CreateControlFailsCleanly)
{
    // A class id the test expects to be unregistered.
    const CLSID unknownClass = {0x6A1C3B7E, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xAB, 0xCD}};
    TestManager refusing;
    refusing.refuse = true;
    struct Case
    {
        const char* what;
        std::function<bool(CWnd&)> create;
    } cases[] = {
        {"no parent", [&](CWnd& w) { return w.CreateControl(CLSID_WebBrowser, nullptr, WS_CHILD, kViewRect, nullptr, 1) != FALSE; }},
        {"unregistered class", [&](CWnd& w) { return w.CreateControl(unknownClass, nullptr, WS_CHILD, kViewRect, &host, 1) != FALSE; }},
        {"manager makes no site", [&](CWnd& w) {
             // The refusing manager is swapped back for the built-in one inside the case, so later
             // cases and the test's end use the built-in manager.
             AfxEnableControlContainer(&refusing);
             bool ok = w.CreateControl(CLSID_WebBrowser, nullptr, WS_CHILD, kViewRect, &host, 1) != FALSE;
             AfxEnableControlContainer(nullptr);
             return ok;
         }},
    };
    // Every failure leaves the wrapper with no window, site or control, the host with no
    // container, and no fake control alive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd wrapper;
        EXPECT_FALSE(c.create(wrapper));
        EXPECT_FALSE(wrapper.m_hWnd);
        EXPECT_FALSE(wrapper.GetControlSite());
        EXPECT_FALSE(wrapper.GetControlUnknown());
        EXPECT_FALSE(COleControlContainer::FromWindow(host.m_hWnd));
        EXPECT_EQ(liveBefore, FakeBrowserLiveControls());
    }
    // A wrapper that already has a control gets no second one.
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    // The second call fails even with a new id, and the container keeps its one site.
    EXPECT_FALSE(CreateBrowser(browser, host, 2));
    EXPECT_EQ(1, COleControlContainer::FromWindow(host.m_hWnd)->GetSiteCount());
}

TEST_F(OccTest, MovingTheControlWindowTellsTheControl)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    COleControlSite* site = browser.GetControlSite();
    FakeBrowserDriver fake(browser.m_hWnd);
    // The count of rectangles the control has been given, read before moving, so the move shows as
    // at least one more.
    long before = fake.GetInt("objectrects");

    browser.MoveWindow(10, 20, 200, 100);
    // MoveWindow takes x, y, width and height, so 10, 20, 200, 100 becomes the rectangle
    // 10,20,210,120.
    EXPECT_TRUE(SameRect(RECT{10, 20, 210, 120}, site->GetRect()));
    EXPECT_GT(fake.GetInt("objectrects"), before);
    EXPECT_EQ(L"10,20,210,120", fake.Get("rect"));

    // The control asking to be elsewhere moves its window through the site.
    ComPtr<IOleInPlaceSite> inPlaceSite;
    ASSERT_TRUE(Query(static_cast<IOleClientSite*>(site), IID_IOleInPlaceSite, inPlaceSite));
    RECT wanted = {-2, -2, 402, 302};
    // The request is answered by moving the control's window, and the site's rectangle follows.
    EXPECT_EQ(S_OK, inPlaceSite->OnPosRectChange(&wanted));
    EXPECT_TRUE(SameRect(wanted, WindowRectIn(browser.m_hWnd, host.m_hWnd)));
    EXPECT_TRUE(SameRect(wanted, site->GetRect()));
    // The inner window follows.
    HWND server = FindWindowExA(FindWindowExA(browser.m_hWnd, nullptr, "Shell DocObject View", nullptr), nullptr,
                                "Internet Explorer_Server", nullptr);
    ASSERT_TRUE(server);
    RECT inner;
    GetWindowRect(server, &inner);
    // The wanted rectangle is 402 - (-2) = 404 wide, and the innermost window takes that full
    // width.
    EXPECT_EQ(404, inner.right - inner.left);
}

// ---- Events ---------------------------------------------------------------------------------

TEST_F(OccTest, Navigate2FiresTypedEventsInOrder)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    ComPtr<IWebBrowser2> wb;
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IWebBrowser2, wb));

    // The url has non-ASCII characters; the checks below expect them unchanged in the events and
    // the location.
    VARIANT url = Str(L"http://a.test/页面"), flags = Long(2), target = Str(L"frameA"),
            headers = Str(L"X-Test: 1\r\n"), post;
    VariantInit(&post);
    post.vt = VT_ARRAY | VT_UI1;
    // Five bytes with lower bound 0, which the handler turns into postSize 5.
    post.parray = SafeArrayCreateVector(VT_UI1, 0, 5);
    ASSERT_EQ(S_OK, wb->Navigate2(&url, &flags, &target, &post, &headers));

    // BeforeNavigate2 comes inside the call, the rest from the message loop.
    ASSERT_EQ(std::vector<std::wstring>{L"BeforeNavigate2"}, host.Names());
    const Event& before = host.events[0];
    EXPECT_EQ(kBrowserId, before.id);
    EXPECT_EQ(L"http://a.test/页面", before.text);
    EXPECT_EQ(2, before.a);
    EXPECT_EQ(L"frameA", before.target);
    EXPECT_EQ(L"X-Test: 1\r\n", before.headers);
    EXPECT_EQ(VT_ARRAY | VT_UI1, before.postType);
    EXPECT_EQ(5, before.postSize);
    // The dispatch in the event is the same COM object as the browser, compared by identity rather
    // than by pointer.
    EXPECT_EQ(Identity(wb.p), Identity(before.disp));

    // The remaining events arrive only while messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return host.Count(L"DocumentComplete") == 1; }, 5000));
    const std::vector<std::wstring> expected = {
        L"BeforeNavigate2",    L"StatusTextChange", L"ProgressChange", L"NavigateComplete2",
        L"CommandStateChange", L"CommandStateChange", L"TitleChange",  L"ProgressChange",
        L"DocumentComplete",   L"ProgressChange",   L"StatusTextChange"};
    // Waits up to 2000 ms for the trailing events after DocumentComplete; the result is not
    // checked because the next line compares the whole list.
    PumpUntil([&] { return host.events.size() >= expected.size(); }, 2000);
    EXPECT_EQ(expected, host.Names());
    const Event* complete = host.Last(L"NavigateComplete2");
    ASSERT_TRUE(complete && host.Last(L"DocumentComplete") && host.Last(L"TitleChange") && host.Last(L"ProgressChange") &&
                host.Last(L"StatusTextChange"));
    EXPECT_EQ(L"http://a.test/页面", complete->text);
    EXPECT_EQ(Identity(wb.p), Identity(complete->disp));
    EXPECT_EQ(L"http://a.test/页面", host.Last(L"DocumentComplete")->text);
    EXPECT_EQ(L"http://a.test/页面", host.Last(L"TitleChange")->text);
    // The last progress event is -1 of 100.
    EXPECT_EQ(-1, host.Last(L"ProgressChange")->a);
    EXPECT_EQ(100, host.Last(L"ProgressChange")->b);
    EXPECT_EQ(L"", host.Last(L"StatusTextChange")->text);
    EXPECT_EQ(L"http://a.test/页面", Location(wb.p));
    FakeBrowserDriver fake(browser.m_hWnd);
    EXPECT_EQ(L"frameA", fake.Get("lasttarget"));
    EXPECT_EQ(5, fake.GetInt("lastpostsize"));
    // The post array is destroyed by VariantClear along with the other variants.
    VariantClear(&url);
    VariantClear(&target);
    VariantClear(&headers);
    VariantClear(&post);
}

TEST_F(OccTest, CancelInBeforeNavigate2StopsTheNavigation)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    ComPtr<IWebBrowser2> wb;
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IWebBrowser2, wb));
    FakeBrowserDriver fake(browser.m_hWnd);

    host.cancelNavigation = TRUE;
    VARIANT url = Str(L"http://blocked.test/"), empty;
    VariantInit(&empty);
    EXPECT_EQ(S_OK, wb->Navigate2(&url, &empty, &empty, &empty, &empty));
    VariantClear(&url);
    // A predicate that is never true just pumps messages for 300 ms, so anything the control would
    // still do arrives before the counts are read.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(1, host.Count(L"BeforeNavigate2"));
    EXPECT_EQ(0, host.Count(L"NavigateComplete2"));
    // The fake recorded one cancel and never took the url.
    EXPECT_EQ(1, fake.GetInt("cancelled"));
    EXPECT_EQ(L"", fake.Get("url"));

    // Cancelling one navigation does not block the next once the flag is cleared.
    host.cancelNavigation = FALSE;
    EXPECT_TRUE(NavigateAndWait(wb.p, L"http://allowed.test/"));
    EXPECT_EQ(L"http://allowed.test/", Location(wb.p));
}

TEST_F(OccTest, NewWindow2HandsTheDispatchBackToTheControl)
{
    Host other;
    ASSERT_TRUE(other.Create());
    // popup lives in a second host, so its events land in other's log, not in host's.
    CWnd browser, popup;
    ASSERT_TRUE(CreateBrowser(browser, host));
    ASSERT_TRUE(CreateBrowser(popup, other));
    ComPtr<IDispatch> popupDispatch;
    ASSERT_TRUE(Query(popup.GetControlUnknown(), IID_IDispatch, popupDispatch));
    FakeBrowserDriver fake(browser.m_hWnd), popupFake(popup.m_hWnd);

    struct Case
    {
        decltype(host.newWindow) answer;
        const wchar_t* result;
    } cases[] = {
        {Host::Ignore, L"none"},
        {Host::Cancel, L"cancelled"},
        {Host::HandBack, L"dispatch-navigated"},
    };
    // The same fake is asked for a new window three times; its newwindow value shows how the host
    // answered each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.result)));
        host.newWindow = c.answer;
        // Set on every pass, but only the HandBack answer uses it.
        host.handBack = popupDispatch.p;
        ASSERT_TRUE(fake.NewWindow(L"http://popup.test/"));
        EXPECT_EQ(c.result, fake.Get("newwindow"));
    }
    // The page went to the browser that was handed back.
    EXPECT_EQ(1, other.Count(L"BeforeNavigate2"));
    EXPECT_TRUE(PumpUntil([&] { return other.Count(L"DocumentComplete") == 1; }, 5000));
    EXPECT_EQ(L"http://popup.test/", popupFake.Get("url"));
    EXPECT_EQ(L"", fake.Get("url"));
}

TEST_F(OccTest, TitleStatusAndProgressArriveTyped)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    FakeBrowserDriver fake(browser.m_hWnd);
    struct Case
    {
        std::function<bool()> fire;
        const wchar_t* event;
        std::wstring text;
        long a, b;
    } cases[] = {
        {[&] { return fake.Title(L"中文标题 Title"); }, L"TitleChange", L"中文标题 Title", 0, 0},
        {[&] { return fake.Title(L""); }, L"TitleChange", L"", 0, 0},
        {[&] { return fake.Status(L"正在连接 http://x.test/"); }, L"StatusTextChange", L"正在连接 http://x.test/", 0, 0},
        {[&] { return fake.Progress(30, 100); }, L"ProgressChange", L"", 30, 100},
        {[&] { return fake.Progress(-1, 0); }, L"ProgressChange", L"", -1, 0},
    };
    // Each fake call delivers its event before returning, so the log grows by exactly one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        size_t before = host.events.size();
        ASSERT_TRUE(c.fire());
        ASSERT_EQ(before + 1, host.events.size());
        const Event& e = host.events.back();
        EXPECT_EQ(c.event, e.name);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.a, e.a);
        EXPECT_EQ(c.b, e.b);
        EXPECT_EQ(kBrowserId, e.id);
    }
    // A handler's exception ends that event only.
    host.throwOnTitle = true;
    // The throw ends only the title event: the fake still reports success, nothing is logged for
    // it, and the status that follows is delivered.
    EXPECT_TRUE(fake.Title(L"boom"));
    EXPECT_TRUE(fake.Status(L"after"));
    EXPECT_EQ(L"after", host.events.back().text);
}

TEST_F(OccTest, EventsGoToTheWrapperFirstThenToTheContainer)
{
    struct Case
    {
        UINT id;
        int wrapperTakes, hostTakes;
    } cases[] = {{782, 1, 0}, {154, 1, 0}, {kBrowserId, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.events.clear();
        // Cancel makes the host take and log NewWindow2 when it gets it.
        host.newWindow = Host::Cancel;
        PanelBrowser panel;
        ASSERT_TRUE(panel.CreateControl(CLSID_WebBrowser, nullptr, WS_CHILD | WS_VISIBLE, kViewRect, &host, c.id));
        FakeBrowserDriver fake(panel.m_hWnd);
        ASSERT_TRUE(fake.NewWindow(L"http://x.test/"));
        EXPECT_EQ(c.wrapperTakes, panel.newWindows);
        EXPECT_EQ(c.hostTakes, host.Count(L"NewWindow2"));
        // Not taken by the wrapper: the container gets it, with the control's id.
        ASSERT_TRUE(fake.Title(L"t"));
        ASSERT_EQ(1, host.Count(L"TitleChange"));
        EXPECT_EQ(c.id, host.Last(L"TitleChange")->id);
        // Destroyed before panel leaves scope at the end of the pass.
        panel.GetControlSite()->DestroyControl();
    }
    // A container that takes only other ids leaves the event unhandled.
    host.ids = {kBrowserId};
    host.events.clear();
    CWnd browser;
    // Id 5 is not in the host's ids, so Takes refuses it and no event is logged.
    ASSERT_TRUE(CreateBrowser(browser, host, 5));
    ASSERT_TRUE(FakeBrowserDriver(browser.m_hWnd).Title(L"t"));
    EXPECT_TRUE(host.events.empty());
}

TEST_F(OccTest, SinkDecodesArgumentVariantsAndIgnoresTheRest)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    // The host's sink, as the control sees it.
    ComPtr<IConnectionPointContainer> points;
    ComPtr<IConnectionPoint> point;
    ComPtr<IEnumConnections> connections;
    // The host's sink is found as the first connection on the browser's DWebBrowserEvents2
    // connection point.
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IConnectionPointContainer, points));
    ASSERT_EQ(S_OK, points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point));
    ASSERT_EQ(S_OK, point->EnumConnections(&connections));
    CONNECTDATA cd = {};
    ASSERT_EQ(S_OK, connections->Next(1, &cd, nullptr));
    ComPtr<IDispatch> sink;
    ASSERT_TRUE(Query(cd.pUnk, IID_IDispatch, sink));
    // The enumerator's reference is dropped once sink holds its own.
    cd.pUnk->Release();

    // Arguments in declaration order; the sink gets them last first.
    auto fire = [&](DISPID id, std::vector<VARIANT> args) {
        // DISPPARAMS holds arguments last first, so the vector is reversed; an empty list becomes
        // a null argument pointer with count 0.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, (UINT)reversed.size(), 0};
        return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    };
    // Wraps a variant as VT_BYREF | VT_VARIANT, pointing at the caller's variant rather than
    // copying it.
    auto byRef = [](VARIANT* v) {
        VARIANT r;
        VariantInit(&r);
        r.vt = VT_BYREF | VT_VARIANT;
        r.pvarVal = v;
        return r;
    };

    BSTR text = SysAllocString(L"by reference");
    VARIANT refText;
    VariantInit(&refText);
    refText.vt = VT_BYREF | VT_BSTR;
    refText.pbstrVal = &text;
    VARIANT shortProgress, stringMax, nullTitle, byValueCancel, url = Str(L"http://v.test/"), empty;
    VariantInit(&shortProgress);
    shortProgress.vt = VT_I2;
    shortProgress.iVal = 7;
    VARIANT textMax = Str(L"42");
    // A shallow copy sharing textMax's BSTR; only textMax is cleared at the end, so the string is
    // freed once.
    stringMax = textMax;
    VariantInit(&nullTitle);
    nullTitle.vt = VT_NULL;
    VariantInit(&byValueCancel);
    byValueCancel.vt = VT_BOOL;
    byValueCancel.boolVal = VARIANT_FALSE;
    VariantInit(&empty);

    // Each case sends one DISPID with its arguments; malformed calls, such as an unknown DISPID or
    // too few arguments for 250, still return S_OK but reach no handler. Values are converted: the
    // VT_I2 7 gives 7, the BSTR "42" gives 42, VT_NULL gives an empty title, and by-reference text
    // or url is read through its pointer.
    struct Case
    {
        const char* what;
        DISPID id;
        std::vector<VARIANT> args;
        const wchar_t* event;  // null: nothing reaches the handlers
        std::wstring text;
        long a, b;
    } cases[] = {
        {"unknown DISPID", 271, {Long(1), Long(2), Long(3)}, nullptr, L"", 0, 0},
        {"DISPID with no arguments", 0, {}, nullptr, L"", 0, 0},
        {"too few arguments", 250, {Long(1), Long(2)}, nullptr, L"", 0, 0},
        {"text by reference", 102, {refText}, L"StatusTextChange", L"by reference", 0, 0},
        {"numbers converted", 108, {shortProgress, stringMax}, L"ProgressChange", L"", 7, 42},
        {"null title", 113, {nullTitle}, L"TitleChange", L"", 0, 0},
        {"command state", 105, {Long(-1), Long(1)}, L"CommandStateChange", L"", -1, 1},
        {"url by value, cancel by value", 250, {empty, url, Long(4), empty, empty, empty, byValueCancel},
         L"BeforeNavigate2", L"http://v.test/", 4, 0},
        {"url through a reference", 252, {empty, byRef(&url)}, L"NavigateComplete2", L"http://v.test/", 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t before = host.events.size();
        EXPECT_EQ(S_OK, fire(c.id, c.args));
        if (!c.event) {
            EXPECT_EQ(before, host.events.size());
            continue;
        }
        ASSERT_EQ(before + 1, host.events.size());
        EXPECT_EQ(c.event, host.events.back().name);
        EXPECT_EQ(c.text, host.events.back().text);
        EXPECT_EQ(c.a, host.events.back().a);
        if (c.id != 250) {
            EXPECT_EQ(c.b, host.events.back().b);
        }
    }
    // Null parameters are ignored.
    EXPECT_EQ(S_OK, sink->Invoke(102, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));

    // NewWindow2: the dispatch handed back lands in the control's slot, or is released when
    // the control gave none.
    CountedDispatch handed;
    host.newWindow = Host::HandBack;
    host.handBack = &handed;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT cancelRef;
    VariantInit(&cancelRef);
    cancelRef.vt = VT_BYREF | VT_BOOL;
    cancelRef.pboolVal = &cancel;
    // With no slot for the result, the sink releases what the handler handed back, so refs returns
    // to 1.
    EXPECT_EQ(S_OK, fire(251, {empty, cancelRef}));
    EXPECT_EQ(1, handed.refs);
    IDispatch* slot = nullptr;
    VARIANT slotRef;
    VariantInit(&slotRef);
    slotRef.vt = VT_BYREF | VT_DISPATCH;
    slotRef.ppdispVal = &slot;
    // With a slot, the handed-back dispatch lands there with its extra reference: refs 2, which
    // the test then releases.
    EXPECT_EQ(S_OK, fire(251, {slotRef, cancelRef}));
    ASSERT_EQ(&handed, slot);
    EXPECT_EQ(2, handed.refs);
    slot->Release();
    host.newWindow = Host::Cancel;
    // Cancel writes through the by-reference bool.
    EXPECT_EQ(S_OK, fire(251, {slotRef, cancelRef}));
    EXPECT_EQ(VARIANT_TRUE, cancel);

    // url is cleared once here; the by-reference case only pointed at it.
    VariantClear(&url);
    VariantClear(&textMax);
    SysFreeString(text);
}

// ---- Ambient properties ---------------------------------------------------------------------

TEST_F(OccTest, AmbientDownloadControlIsAnsweredByTheContainerWindow)
{
    struct Case
    {
        bool answer;
        const wchar_t* seen;
        const wchar_t* hr;
    } cases[] = {
        {true, L"112", L"0x00000000"},
        {false, L"none", L"0x80020003"},  // DISP_E_MEMBERNOTFOUND
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host.answerDlControl = c.answer;
        host.dlControl = 0x70;
        CWnd browser;
        ASSERT_TRUE(CreateBrowser(browser, host));
        FakeBrowserDriver fake(browser.m_hWnd);
        EXPECT_EQ(c.seen, fake.Get("dlcontrol"));
        EXPECT_EQ(c.hr, fake.Get("dlcontrolhr"));
        // Each pass tears its control down before the next creates one.
        browser.GetControlSite()->DestroyControl();
    }

    // A change is read again when the control is told about it.
    host.answerDlControl = true;
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    FakeBrowserDriver fake(browser.m_hWnd);
    host.dlControl = 0x70 | 0x400;
    ComPtr<IOleControl> control;
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IOleControl, control));
    // The notification makes the control read the property again: 0x70 | 0x400 = 0x470 = 1136.
    EXPECT_EQ(S_OK, control->OnAmbientPropertyChange(-5512));
    EXPECT_EQ(L"1136", fake.Get("dlcontrol"));

    // Asked directly: only property reads of what the window answers succeed.
    ComPtr<IDispatch> ambient;
    // The site's IDispatch is the one the control asks for ambient properties.
    ASSERT_TRUE(Query(static_cast<IOleClientSite*>(browser.GetControlSite()), IID_IDispatch, ambient));
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    struct Ask
    {
        DISPID id;
        WORD flags;
        HRESULT hr;
    } asks[] = {
        {-5512, DISPATCH_PROPERTYGET, S_OK},
        {-709, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND},  // user mode
        {-5512, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
        {-5512, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND},
    };
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.id);
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(a.hr, ambient->Invoke(a.id, IID_NULL, 0, a.flags, &none, &v, nullptr, nullptr));
        // A failed read leaves the result VT_EMPTY; a successful one gives VT_I4.
        EXPECT_EQ(a.hr == S_OK ? VT_I4 : VT_EMPTY, v.vt);
        VariantClear(&v);
    }
}

// ---- Teardown -------------------------------------------------------------------------------

TEST_F(OccTest, ControlsAreReleasedWhenTheirWindowsGo)
{
    enum How { DestroyContainer, PageClosesWindow, DestroyWrapper, DestroyControl };
    struct Case
    {
        const char* what;
        How how;
        // Whether the fake control is gone right after the step, or only once the view is
        // destroyed too.
        bool releasedAtOnce;
    } cases[] = {
        {"container window destroyed", DestroyContainer, true},
        {"page closes its window", PageClosesWindow, false},
        {"wrapper window destroyed", DestroyWrapper, false},
        {"site destroys the control", DestroyControl, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host view;
        ASSERT_TRUE(view.Create());
        // Kept because view.m_hWnd is cleared when the view is destroyed.
        const HWND viewHwnd = view.m_hWnd;
        CWnd browser;
        ASSERT_TRUE(CreateBrowser(browser, view));
        HWND hwnd = browser.m_hWnd;
        EXPECT_EQ(liveBefore + 1, FakeBrowserLiveControls());
        // Notes from creating the control are dropped so only the teardown's notes are checked.
        view.parentNotes.clear();
        switch (c.how) {
        case DestroyContainer: view.DestroyWindow(); break;
        case PageClosesWindow: ASSERT_TRUE(FakeBrowserDriver(hwnd).Close()); break;
        case DestroyWrapper: browser.DestroyWindow(); break;
        case DestroyControl: browser.GetControlSite()->DestroyControl(); break;
        }
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_FALSE(browser.m_hWnd);
        EXPECT_FALSE(browser.GetControlSite());
        EXPECT_FALSE(CWnd::FromHandlePermanent(hwnd));
        // The view heard of its child's end, with the control's id; when the view itself goes,
        // the control was closed before the system took its window.
        bool notified = false;
        // WM_PARENTNOTIFY packs the message in the low word and the child id in the high word;
        // kBrowserId 100999 needs 17 bits, so only its low word, 100999 - 65536 = 35463, can
        // match.
        for (auto& n : view.parentNotes)
            notified |= LOWORD(n.first) == WM_DESTROY && HIWORD(n.first) == LOWORD(kBrowserId) && (HWND)n.second == hwnd;
        EXPECT_TRUE(notified);
        // Closing from the page or destroying only the wrapper leaves the control alive until the
        // view goes.
        EXPECT_EQ(liveBefore + (c.releasedAtOnce ? 0 : 1), FakeBrowserLiveControls());
        // Destroying the view, when it still exists, releases any control left.
        if (view.m_hWnd) view.DestroyWindow();
        EXPECT_EQ(liveBefore, FakeBrowserLiveControls());
        // No container stays registered for the destroyed window.
        EXPECT_FALSE(COleControlContainer::FromWindow(viewHwnd));
    }
}

TEST_F(OccTest, AHandlerMayDestroyTheContainerDuringAnEvent)
{
    Host view;
    ASSERT_TRUE(view.Create());
    const HWND viewHwnd = view.m_hWnd;
    view.destroyOnBeforeNavigate = true;
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, view));
    {
        // The block scopes wb, which keeps the control alive after its windows are gone; releasing
        // it at the block's end brings the live count back.
        ComPtr<IWebBrowser2> wb;
        ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IWebBrowser2, wb));
        VARIANT url = Str(L"http://closing.test/"), empty;
        VariantInit(&empty);
        EXPECT_EQ(S_OK, wb->Navigate2(&url, &empty, &empty, &empty, &empty));
        VariantClear(&url);
        // Navigate2 returns after the handler destroyed the view, and the wrapper lost its window
        // with it.
        EXPECT_FALSE(IsWindow(viewHwnd));
        EXPECT_FALSE(browser.m_hWnd);
        EXPECT_FALSE(COleControlContainer::FromWindow(viewHwnd));
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(L"", Location(wb.p));  // the cancel flag still reached the control
        EXPECT_EQ(liveBefore + 1, FakeBrowserLiveControls());
    }
    EXPECT_EQ(liveBefore, FakeBrowserLiveControls());
}

// ---- Travel and keyboard --------------------------------------------------------------------

TEST_F(OccTest, GoBackAndGoForwardWalkTheHistory)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    ComPtr<IWebBrowser2> wb;
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IWebBrowser2, wb));
    FakeBrowserDriver fake(browser.m_hWnd);
    // Registers the title the fake gives b.test, read back later through get_LocationName.
    ASSERT_TRUE(fake.PageTitle(L"http://b.test/", L"Page B"));
    auto travel = [&](std::function<HRESULT()> step, int times) {
        int before = host.Count(L"DocumentComplete");
        for (int i = 0; i < times; ++i)
            if (FAILED(step())) return false;
        // A step counts as done when a new DocumentComplete has arrived and the fake has nothing
        // pending, so two quick steps both finish before the wait ends.
        return PumpUntil([&] { return host.Count(L"DocumentComplete") > before && fake.Get("pending").empty(); }, 5000);
    };
    // The newest CommandStateChange for that command decides; none seen means false.
    auto canGo = [&](long command) {
        for (auto it = host.events.rbegin(); it != host.events.rend(); ++it)
            if (it->name == L"CommandStateChange" && it->a == command) return it->b != 0;
        return false;
    };
    // Command numbers as CommandStateChange reports them for back and forward.
    const long back = 2, forward = 1;
    auto goBack = [&] { return wb->GoBack(); };
    auto goForward = [&] { return wb->GoForward(); };

    // A new browser has no history to go back in.
    EXPECT_TRUE(FAILED(wb->GoBack()));
    for (const wchar_t* url : {L"http://a.test/", L"http://b.test/", L"http://c.test/"})
        ASSERT_TRUE(NavigateAndWait(wb.p, url));
    EXPECT_EQ(L"http://a.test/|http://b.test/|http://c.test/", fake.Get("history"));
    EXPECT_TRUE(canGo(back));
    EXPECT_FALSE(canGo(forward));

    ASSERT_TRUE(travel(goBack, 1));
    EXPECT_EQ(L"http://b.test/", Location(wb.p));
    BSTR name = nullptr;
    ASSERT_EQ(S_OK, wb->get_LocationName(&name));
    EXPECT_EQ(std::wstring(L"Page B"), name);
    SysFreeString(name);
    ASSERT_TRUE(host.Last(L"BeforeNavigate2"));
    EXPECT_EQ(L"http://b.test/", host.Last(L"BeforeNavigate2")->text);
    EXPECT_TRUE(canGo(back));
    EXPECT_TRUE(canGo(forward));

    // Two steps back before the first completes: each counts.
    ASSERT_TRUE(travel(goForward, 1));
    // From c.test, two GoBack calls land on a.test at history position 0.
    ASSERT_TRUE(travel(goBack, 2));
    EXPECT_EQ(L"http://a.test/", Location(wb.p));
    EXPECT_EQ(0, fake.GetInt("pos"));
    EXPECT_FALSE(canGo(back));
    EXPECT_TRUE(canGo(forward));
    EXPECT_TRUE(FAILED(wb->GoBack()));

    // A new page after going back drops the forward entries.
    ASSERT_TRUE(travel(goForward, 1));
    ASSERT_TRUE(NavigateAndWait(wb.p, L"http://d.test/"));
    EXPECT_EQ(L"http://a.test/|http://b.test/|http://d.test/", fake.Get("history"));
    EXPECT_FALSE(canGo(forward));
    EXPECT_TRUE(FAILED(wb->GoForward()));
}

TEST_F(OccTest, KeystrokesReachTheUiActiveControl)
{
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    COleControlContainer* container = COleControlContainer::FromWindow(host.m_hWnd);
    ASSERT_TRUE(container);
    MSG f5 = {browser.m_hWnd, WM_KEYDOWN, VK_F5, 0};
    EXPECT_FALSE(container->PreTranslateMessage(&f5));  // nothing is UI active yet

    ComPtr<IOleObject> object;
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IOleObject, object));
    RECT r = kViewRect;
    // Until this, the container has no active object and takes no keys.
    ASSERT_EQ(S_OK, object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, browser.GetControlSite(), 0, host.m_hWnd, &r));
    EXPECT_TRUE(container->GetActiveObject());
    struct Case
    {
        UINT message;
        WPARAM key;
        BOOL taken;
    } cases[] = {{WM_KEYDOWN, VK_F5, TRUE}, {WM_KEYDOWN, 'A', FALSE}, {WM_MOUSEMOVE, 0, FALSE}};
    // Only F5 is taken; other keys and non-key messages are left for normal dispatch.
    for (const Case& c : cases) {
        MSG msg = {browser.m_hWnd, c.message, c.key, 0};
        EXPECT_EQ(c.taken, container->PreTranslateMessage(&msg)) << c.message << " " << c.key;
    }
    EXPECT_FALSE(container->PreTranslateMessage(nullptr));
    FakeBrowserDriver fake(browser.m_hWnd);
    // Exactly one refresh: the F5 sent before activation never reached the control.
    EXPECT_EQ(1, fake.GetInt("refreshes"));

    ComPtr<IOleInPlaceObject> inPlace;
    ASSERT_TRUE(Query(browser.GetControlUnknown(), IID_IOleInPlaceObject, inPlace));
    EXPECT_EQ(S_OK, inPlace->UIDeactivate());
    EXPECT_FALSE(container->GetActiveObject());
    // After UI deactivation there is no active object, so F5 is not taken.
    EXPECT_FALSE(container->PreTranslateMessage(&f5));
}

// ---- A site of the program's own ------------------------------------------------------------

TEST_F(OccTest, TheInstalledManagerMakesEverySiteAndItsInterfacesShareTheSiteIdentity)
{
    TestManager manager;
    // Installed for sites made from here on; TearDown puts the built-in manager back.
    AfxEnableControlContainer(&manager);
    EXPECT_EQ(&manager, AfxGetOccManager());
    CWnd browser;
    ASSERT_TRUE(CreateBrowser(browser, host));
    EXPECT_EQ(1, manager.made);
    // The site is the manager's TestSite, so the fake talks to its added interfaces.
    TestSite* site = dynamic_cast<TestSite*>(browser.GetControlSite());
    ASSERT_TRUE(site);

    FakeBrowserDriver fake(browser.m_hWnd);
    EXPECT_EQ(L"0x00044000", fake.Get("hostflags"));
    ASSERT_TRUE(fake.ScriptError());
    // Exec's S_OK and the VARIANT_TRUE it wrote, as the fake reports them.
    EXPECT_EQ(L"0x00000000,true", fake.Get("scripterror"));
    EXPECT_EQ(1, site->scriptErrors);

    // The site's identity, for checking that the added interfaces lead back to it.
    IUnknown* identity = Identity(static_cast<IOleClientSite*>(site));
    ComPtr<IDocHostUIHandler> handler;
    ComPtr<IOleCommandTarget> target;
    ASSERT_TRUE(Query(static_cast<IOleClientSite*>(site), IID_IDocHostUIHandler, handler));
    ASSERT_TRUE(Query(handler.p, IID_IOleCommandTarget, target));
    EXPECT_EQ(identity, Identity(handler.p));
    EXPECT_EQ(identity, Identity(target.p));
    // Interfaces the site does not add are refused, and the out pointer comes back null, not the 1
    // put there.
    for (const IID* iid : {&kIID_IDocHostUIHandler2, &kIID_IDocHostShowUI, &IID_IServiceProvider}) {
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(E_NOINTERFACE, handler->QueryInterface(*iid, &p));
        EXPECT_TRUE(p == nullptr);
    }

    // The built-in manager makes plain sites again.
    AfxEnableControlContainer(nullptr);
    CWnd plain;
    ASSERT_TRUE(CreateBrowser(plain, host, 2));
    // A site made after the built-in manager is restored does not come from the manager.
    EXPECT_EQ(1, manager.made);
    FakeBrowserDriver plainFake(plain.m_hWnd);
    EXPECT_EQ(L"none", plainFake.Get("hostflags"));
    ASSERT_TRUE(plainFake.ScriptError());
    EXPECT_EQ(L"nohandler", plainFake.Get("scripterror"));
}

// ---- Registration for the program under test ------------------------------------------------

// Run by the test below in a child process: a control made from the registry serves the
// parent through the scripting channel until the page closes its window.
TEST(OccRegistryChild, HostsTheFakeFromTheRegistryUntilThePageClosesIt)
{
    // Skipped unless the parent sets the variable, so a normal run passes over it.
    if (!getenv("PLENQ_OCC_CHILD")) GTEST_SKIP() << "runs only as the child of OccRegistration";
    // A TEST without the fixture, so it starts OLE itself.
    OleInitialize(nullptr);
    {
        // Host and control live in a block so they are destroyed before OleUninitialize.
        Host host;
        ASSERT_TRUE(host.Create());
        CWnd browser;
        ASSERT_TRUE(browser.CreateControl(CLSID_WebBrowser, nullptr, WS_CHILD | WS_VISIBLE, kViewRect, &host, kBrowserId));
        EXPECT_EQ(1, FakeBrowserLiveControls());
        // The parent closes the page through the fake, which clears the wrapper's window; 20000 ms
        // allows for the parent's steps.
        EXPECT_TRUE(PumpUntil([&] { return browser.m_hWnd == nullptr; }, 20000));
        EXPECT_EQ(1, host.Count(L"DocumentComplete"));
        // The title the parent sets for the page it navigates to.
        EXPECT_EQ(L"远程页面", host.Last(L"TitleChange") ? host.Last(L"TitleChange")->text : L"");
    }
    OleUninitialize();
}

TEST(OccRegistration, TheProgramUnderTestGetsTheFakeAndTheRegistrationIsRestored)
{
    const std::string key = "CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32";
    // Read before the fake registration so the values it replaces can be checked afterwards.
    const std::string before = RegString(HKEY_CLASSES_ROOT, key, "");
    const std::string modelBefore = RegString(HKEY_CLASSES_ROOT, key, "ThreadingModel");
    Process child;
    std::vector<HWND> found;
    {
        // Points the key at the fake DLL with the Apartment model while in scope; leaving the
        // block restores both values.
        FakeBrowserRegistration registration;
        ASSERT_TRUE(registration.Ok());
        EXPECT_EQ(FakeBrowserDllPath(), RegString(HKEY_CLASSES_ROOT, key, ""));
        EXPECT_EQ("Apartment", RegString(HKEY_CLASSES_ROOT, key, "ThreadingModel"));

        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        // Set only around Start: the child inherits it, and this process clears it straight after.
        SetEnvironmentVariableA("PLENQ_OCC_CHILD", "1");
        bool started = child.Start(exe, "--gtest_filter=OccRegistryChild.*");
        SetEnvironmentVariableA("PLENQ_OCC_CHILD", nullptr);
        // Once started, the wait polls for the child's fake windows for up to 20 s and keeps the
        // found list for use outside the block.
        ASSERT_TRUE(started);
        // The registration is only needed until the child has made its control.
        ASSERT_TRUE(WaitFor([&] { return !(found = FakeBrowserDriver::FindInProcess(child.Id())).empty(); }, 20000));
    }
    EXPECT_EQ(before, RegString(HKEY_CLASSES_ROOT, key, ""));
    EXPECT_EQ(modelBefore, RegString(HKEY_CLASSES_ROOT, key, "ThreadingModel"));

    // Driven from this process.
    ASSERT_EQ(1u, found.size());
    // The one window found in the child is driven across processes.
    FakeBrowserDriver fake(found[0]);
    // IsFake tells fake browser windows from others.
    EXPECT_FALSE(FakeBrowserDriver::IsFake(GetDesktopWindow()));
    ASSERT_TRUE(fake.PageTitle(L"http://remote.test/", L"远程页面"));
    ASSERT_TRUE(fake.Navigate(L"http://remote.test/"));
    EXPECT_TRUE(WaitFor([&] { return fake.Get("url") == L"http://remote.test/"; }, 5000));
    EXPECT_EQ(L"远程页面", fake.Get("title"));
    EXPECT_EQ(L"1", fake.Get("live"));
    // Unknown commands are refused.
    EXPECT_FALSE(fake.Command(L"nosuchcommand"));
    EXPECT_TRUE(fake.Close());
    // The child exits 0 only if its own test passed, within 30 s of the close.
    EXPECT_EQ(0, child.Wait(30000));
}

}  // namespace
