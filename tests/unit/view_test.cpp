// The tab view and its control site, hosted in real windows with the fake web browser control:
// an MDI frame holds one tab frame whose view hosts the control, and a frame object (without a
// window of its own) supplies the tab strip and the status bar the view reports to.
#include "CountingDropTarget.h"
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "ComTest.h"
#include <exdisp.h>
#include <mshtmhst.h>
#include <docobj.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "address/AddressInput.h"
#include "common/RunState.h"
#include "common/FrameSeam.h"
#include "app/PlenqExplorerApp.h"
#include "common/Registry.h"
#include "frame/MainFrame.h"
#include "controls/LanguageMenus.h"
#include "gesture/PageDropTarget.h"
#include "view/ChildFrame.h"
#include "view/CustomControlSite.h"
#include "view/CustomOccManager.h"
#include "view/ExternalDispatch.h"
#include "view/ControlServices.h"
#include "view/PageText.h"
#include "view/PlenqExplorerView.h"
#include "tabs/WebBrowser2.h"
#include "../fakebrowser/FakeHtmlStubs.h"
#include "LanguageFile.h"
#include "favorites/FavoritesShell.h"
#include "proxy/ProxyList.h"

using namespace plenqtest;

namespace {


// Returns an object's COM identity, the pointer its IUnknown query gives, so the tests can tell
// whether two interface pointers belong to one object. The reference from the query is dropped at
// once, so the caller owns nothing and the pointer stays valid only while the object's other
// references keep it alive. A null argument or a failed query gives null.
IUnknown* Identity(IUnknown* u)
{
    IUnknown* id = nullptr;
    if (!u || FAILED(u->QueryInterface(IID_IUnknown, (void**)&id))) return nullptr;
    // Released straight away because the result is only ever compared, never called.
    id->Release();
    return id;
}

// An object with named properties, reached through IDispatch as the control's documents are.
class PropertyBag : public IDispatch
{
public:
    // Starts at 1: whoever creates the bag holds the first reference and must Release it, which
    // deletes the bag and clears every stored value.
    LONG refs = 1;
    // Name and value pairs in insertion order; a property's DISPID is its index plus one, so
    // DISPID 0 is never handed out and Invoke maps an id back by subtracting one.
    std::vector<std::pair<std::wstring, VARIANT>> props;

    // VariantClear frees each stored BSTR and releases each IDispatch that SetObject added a
    // reference to.
    virtual ~PropertyBag()
    {
        for (auto& p : props) VariantClear(&p.second);
    }
    // The bag owns the allocated BSTR from here on; the destructor frees it.
    void SetString(const wchar_t* name, const wchar_t* value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(value);
        props.push_back({name, v});
    }
    // Adds its own reference, so the caller may Release its object afterwards and the bag keeps it
    // alive until the bag itself goes.
    void SetObject(const wchar_t* name, IDispatch* object)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = object;
        object->AddRef();
        props.push_back({name, v});
    }
    // One object answers both IUnknown and IDispatch with the same pointer, so identity
    // comparisons on a bag always match.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // The count is copied to a local before a possible delete, because the member can no longer be
    // read once the object is freed.
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = --refs;
        if (n == 0) delete this;
        return n;
    }
    // No type information is offered, so callers can only reach the properties by name through
    // GetIDsOfNames.
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Matches names without regard to case (_wcsicmp) and gives each its index plus one. With one
    // property "messageText", the name "MESSAGETEXT" gets 1. The loop returns DISP_E_UNKNOWNNAME
    // at the first unknown name and leaves the ids after it unwritten.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (size_t k = 0; k < props.size(); ++k)
                if (_wcsicmp(props[k].first.c_str(), names[i]) == 0) ids[i] = (DISPID)k + 1;
            if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    // Serves property reads only. The result is a VariantCopy, so the bag keeps its own value and
    // the caller must clear its copy. A call without a result variant still succeeds and returns
    // nothing.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        // With two properties, id 3 or id 0 fails, and so does a call made with the method flag
        // alone, without DISPATCH_PROPERTYGET.
        if (id < 1 || id > (DISPID)props.size() || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        return result ? VariantCopy(result, &props[id - 1].second) : S_OK;
    }
};

// A document whose window's current event carries a message text.
PropertyBag* MessageDocument(const wchar_t* messageText)
{
    // Builds the chain document.parentWindow.event.messageText out of three bags. This is the
    // input the command-target tests hand to Exec as a VT_UNKNOWN.
    PropertyBag* event = new PropertyBag;
    event->SetString(L"messageText", messageText);
    PropertyBag* window = new PropertyBag;
    window->SetObject(L"event", event);
    PropertyBag* document = new PropertyBag;
    document->SetObject(L"parentWindow", window);
    // Each inner bag is now held by its parent's stored value. Dropping the creator's references
    // leaves the document as the single owner of the chain, so releasing the document frees all
    // three bags.
    event->Release();
    window->Release();
    return document;
}

using plenqtest::CountingDropTarget;

// A frame's dispatch (a frame inside the page): an object of its own.
class FrameDispatch : public PropertyBag
{
};

// Message-box answers for the spoofing question.
int g_boxAnswer = IDYES;
// Counts the message boxes the hook answered. Tests reset it to 0 before each check.
int g_boxCount = 0;
std::string g_boxText;
// Installed with AfxSetMessageBoxHook in place of a real message box. It records how many boxes
// were asked for and the last text, then returns whatever g_boxAnswer holds, so no window is
// shown. A null text is recorded as an empty string.
int AnswerBox(HWND, const char* text, const char*, UINT)
{
    ++g_boxCount;
    g_boxText = text ? text : "";
    return g_boxAnswer;
}

// A frame whose script calls window.external through InvokeEx: its service provider gives its
// window (SID_SHTMLWindow), whose document has the address. It lives on the stack.
class CallingFrame : public IServiceProvider, public NotImplIHTMLWindow2, public NotImplIHTMLDocument2
{
public:
    // Keeps the pointer, not a copy of the text, so the string must outlive the object. The tests
    // pass literals.
    explicit CallingFrame(const wchar_t* url) : m_url(url) {}
    // One stack object plays three parts: service provider, window and document. *out is cleared
    // first, so a refused interface leaves the caller holding null.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IServiceProvider) *out = static_cast<IServiceProvider*>(this);
        else if (iid == IID_IHTMLWindow2) *out = static_cast<IHTMLWindow2*>(this);
        else if (iid == IID_IHTMLDocument2) *out = static_cast<IHTMLDocument2*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    // Fixed counts instead of real counting: the object lives on the stack and is never deleted,
    // so callers may AddRef and Release freely without effect.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // The dispatch half of the window and document interfaces is not used by the code under test;
    // every call answers E_NOTIMPL.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // Only SID_SHTMLWindow is served, and it is answered by querying this same object. The chain
    // is window, then get_document, then get_URL, which gives the address the calling frame is
    // judged by. Any other service clears *out and fails.
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override
    {
        if (out) *out = nullptr;
        return service == SID_SHTMLWindow ? QueryInterface(iid, out) : E_NOINTERFACE;
    }
    // Hands out this object as its own document without adding a reference, which matches the
    // fixed counts above.
    STDMETHODIMP get_document(IHTMLDocument2** p) override
    {
        *p = static_cast<IHTMLDocument2*>(this);
        return S_OK;
    }
    // The caller frees the returned BSTR; the text is the address given to the constructor.
    STDMETHODIMP get_URL(BSTR* p) override
    {
        *p = SysAllocString(m_url);
        return S_OK;
    }

private:
    const wchar_t* m_url;
};

// Stands in for the shell's dialogs: the add-favorite helper is tests/shellhelper's, which
// logs what it is given to the file named by PLENQ_SHELLHELPER_LOG.
class StandInShell : public IFavoritesShell
{
public:
    // The two dialogs return 0 at once, so no shell window opens during a test.
    int AddToFavoritesDialog(HWND, char*, char*, LPITEMIDLIST) override { return 0; }
    int OrganizeFavoritesDialog(HWND, char*) override { return 0; }
    // Loads the helper library by name, takes its DllGetClassObject, and asks it for the
    // ShellUIHelper class factory, then for an instance. A missing library, a missing export or a
    // failed factory gives null. The library is not freed here, so the returned object's code
    // stays loaded.
    IShellUIHelper* CreateShellUIHelper() override
    {
        typedef HRESULT(WINAPI * GetClassObjectFn)(REFCLSID, REFIID, void**);
        HMODULE dll = LoadLibraryA("shellhelper.dll");
        auto get = dll ? (GetClassObjectFn)(void*)GetProcAddress(dll, "DllGetClassObject") : nullptr;
        IClassFactory* factory = nullptr;
        IShellUIHelper* helper = nullptr;
        // The factory is checked for null as well as for a successful HRESULT before it is used.
        if (get && SUCCEEDED(get(CLSID_ShellUIHelper, IID_IClassFactory, (void**)&factory)) && factory) {
            factory->CreateInstance(nullptr, IID_IShellUIHelper, (void**)&helper);
            factory->Release();
        }
        return helper;
    }
};

// A manager that refuses every control.
class RefusingManager : public COccManager
{
public:
    // Gives no site for any control. With this manager installed, creating the browser control
    // fails, which the failed-creation test relies on.
    COleControlSite* CreateSite(COleControlContainer*) override { return nullptr; }
};

// An address box that records what is put into it.
class RecordingBox : public IAddressBox
{
public:
    // Points at a CString owned by the test, so whatever the code under test writes can still be
    // read after the box goes out of scope. The string must outlive the box.
    CString* text;
    // Counts SetFocus calls. The focus test compares it with how often the address box should have
    // been focused.
    int focused = 0;
    explicit RecordingBox(CString* t) : text(t) {}
    CString GetText() const override { return *text; }
    void SetText(const CString& t) override { *text = t; }
    void SetEditImage(int) override {}
    void SetFocus() override { ++focused; }
    void ToggleDropDown() override {}
    // List entries the code under test can read and rewrite through GetItemText and SetItemText.
    // InsertItem adds nothing and answers -1.
    std::vector<CString> items;
    int GetCount() const override { return (int)items.size(); }
    // Reports no selection, so code that depends on a selected entry takes its no-selection path.
    int GetCurSel() const override { return -1; }
    // Indexes outside the list answer FALSE and leave t unchanged.
    BOOL GetItemText(int i, CString& t, int) const override
    {
        if (i < 0 || i >= (int)items.size()) return FALSE;
        t = items[i];
        return TRUE;
    }
    BOOL SetItemText(int i, const CString& t) override
    {
        if (i < 0 || i >= (int)items.size()) return FALSE;
        items[i] = t;
        return TRUE;
    }
    int InsertItem(int, const CString&, int) override { return -1; }
    int GetSiteIconIndex(const CString&) override { return 0; }
    void SetSearchText(const CString&) override {}
};

// What the view posts to the main window, recorded by a stand-in frame window.
std::vector<std::string> g_statusTexts;
std::vector<UINT> g_commands;

// The frame named by each close-tab request, in arrival order; a null request is recorded as null.
std::vector<CChildFrame*> g_closeRequests;

LRESULT CALLBACK FrameRecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A status text arrives as a heap char array carried in lParam. This handler takes ownership
    // and delete[]s it after copying. A null pointer is recorded as "<null>" so that a missing
    // text is not mistaken for an empty one.
    if (message == WM_FRAME_INTERNAL && wParam == IM_STATUS_TEXT) {
        char* text = (char*)lParam;  // the heap copy belongs to the message
        g_statusTexts.push_back(text ? text : "<null>");
        delete[] text;
        return 0;
    }
    // Records the frame, then passes the request to the real tab list's RemoveClosedTab when a
    // main frame exists. Only without a main frame is the request deleted here.
    if (message == WM_FRAME_INTERNAL && wParam == IM_CLOSE_TAB) {
        // The frame's own handling: the item goes and the frame is pooled.
        CTabs::CloseTabRequest* request = (CTabs::CloseTabRequest*)lParam;
        g_closeRequests.push_back(request ? request->pFrame : nullptr);
        if (g_pMainFrame) g_pMainFrame->Tabs().RemoveClosedTab(request);
        else delete request;
        return 0;
    }
    // Commands are recorded and still passed to DefWindowProcA, so they have no other effect.
    if (message == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registers the window class on the first call only; the static flag stays false if registration
// fails, so a later call tries again. The window is a 10 by 10 overlapped window that is never
// shown.
HWND CreateFrameRecorder()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = FrameRecorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PlenqViewTestFrame";
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(0, "PlenqViewTestFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The status texts posted since the last call (the posted messages are delivered first).
std::vector<std::string> TakeStatusTexts()
{
    // The predicate never succeeds, so the loop runs for the full 30 ms delivering posted
    // messages. That way every status text posted before the call reaches the recorder before the
    // vector is taken.
    PumpUntil([] { return false; }, 30);
    std::vector<std::string> texts;
    // Swapping leaves the global empty, so each call returns only the texts posted since the
    // previous one.
    texts.swap(g_statusTexts);
    return texts;
}

typedef std::vector<std::string> Texts;

std::string TabText(HWND strip, int index)
{
    char text[256] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!SendMessageA(strip, TCM_GETITEMA, index, (LPARAM)&item)) return "<none>";
    return text;
}

// Returns -100 when the item does not exist, a value outside both -1 (no image) and the icon
// numbers the tests expect.
int TabImage(HWND strip, int index)
{
    TCITEMA item = {};
    item.mask = TCIF_IMAGE;
    if (!SendMessageA(strip, TCM_GETITEMA, index, (LPARAM)&item)) return -100;
    return item.iImage;
}

class TempProfile
{
public:
    // Points the application at an ini file named after the process in the temp folder. The file
    // is deleted first, so every fixture starts from an empty profile, and the previous profile
    // name is kept so the destructor can put it back.
    TempProfile()
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        char name[64];
        sprintf(name, "plenq_view_%lu.ini", GetCurrentProcessId());
        m_path = std::string(temp) + name;
        DeleteFileA(m_path.c_str());
        // A null profile name is kept as an empty string.
        m_old = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.SetProfilePath(m_path.c_str());
    }
    // Restores the previous profile path, then removes the temporary file. The profile is the
    // fixture's first member, so it is destroyed last, after the frame object and the saved
    // globals.
    ~TempProfile()
    {
        theApp.SetProfilePath(m_old.c_str());
        DeleteFileA(m_path.c_str());
    }

private:
    std::string m_path, m_old;
};

// The option values the tests change, put back afterwards.
struct SavedGlobals
{
    // The member initializers run when the fixture object is built, before SetUp changes any
    // option, so these hold the values from before the test. The destructor writes them back, so
    // no test leaks its settings into the next.
    int silent = g_bSilent, showRead = g_bShowRead, disScroll = g_bDisScrollText, killPop = g_bKillPop,
        killAuto = g_bKillAutoWin, linkNew = g_bLinkInNewWindow, lockHome = g_bLockHomepage,
        autoBg = g_bAutoSetBG, pageMax = g_bPageMax;
    // The drop-target test clears and replaces the application's drop target; the pointer from
    // before the test is put back here.
    CPageDropTarget* dropTarget = theApp.m_pDropTarget;
    ~SavedGlobals()
    {
        g_bSilent = silent;
        g_bShowRead = showRead;
        g_bDisScrollText = disScroll;
        g_bKillPop = killPop;
        g_bKillAutoWin = killAuto;
        g_bLinkInNewWindow = linkNew;
        g_bLockHomepage = lockHome;
        g_bAutoSetBG = autoBg;
        g_bPageMax = pageMax;
        theApp.m_pDropTarget = dropTarget;
    }
};

}  // namespace

// ---- Pure text rules -------------------------------------------------------------------------

TEST(PageTextTest, TabTextIsCutOnACharacterBoundary)
{
    // The expected byte strings use the GBK code page. On any other ANSI code page the lead-byte
    // rules differ, so the test stops rather than report false failures.
    ASSERT_EQ(936u, GetACP()) << "the tests need the GBK code page";
    struct Case
    {
        const char* text;
        int bytes;
        const char* expected;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"新标题", 6, "新标题"},
        {"新标题", 4, "新标"},
        {"新标题", 3, "新"},       // the cut would split 标
        {"a新标", 2, "a"},
        {"a新标", 3, "a新"},
        {"\x81\x81\x81\x81", 2, "\x81\x81"},  // trail bytes that are lead bytes too
        {"\x81\x81\x81\x81", 3, "\x81\x81"},
        {"\x81\x40\x81\x40", 3, "\x81\x40"},  // a trail byte in the ASCII range ("@")
        {"", 5, ""},
        {"abc", 0, ""},
        {"abc", -1, ""},
        {"新", 1, ""},
    };
    // Each case is traced with its text and limit, so a failure names the row that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.bytes));
        // CutTabText cuts to at most the given number of bytes without splitting a double-byte
        // character. "新标题" is six bytes, two per character. A limit of 3 would end inside 标, so
        // the cut falls back to "新", which is 2 bytes.
        CString cut = CutTabText(c.text, c.bytes);
        EXPECT_EQ(std::string(c.expected), cut.str());
        // Whatever the text, the result is never longer than the limit, and a negative limit
        // counts as 0.
        EXPECT_LE(cut.GetLength(), c.bytes < 0 ? 0 : c.bytes);
    }
}

// ProgressPercent gives progress/max as a whole percentage capped at 100, so 250 of 100 gives 100,
// or -10 when the numbers are not usable. LoadingTabState maps the percentage to an icon: 1 up to
// 33, 2 from 34 to 67, 3 from 68. For example 5000 of 10000 gives 50, which gives icon 2.
TEST(PageTextTest, ProgressNumbersBecomePercentagesOrComplete)
{
    struct Case
    {
        long progress, max;
        int percent, icon;
    } cases[] = {
        {0, 100, 0, 1},       {33, 100, 33, 1},     {34, 100, 34, 2},   {67, 100, 67, 2},
        {68, 100, 68, 3},     {100, 100, 100, 3},   {250, 100, 100, 3}, {5000, 10000, 50, 2},
        {10, 0, -10, 0},      {-1, 100, -10, 0},    {5, 99, -10, 0},    {0, 0, -10, 0},
        {1000000, 1000000, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + "/" + std::to_string(c.max));
        int percent = ProgressPercent(c.progress, c.max);
        EXPECT_EQ(c.percent, percent);
        // The icon is checked only for a real percentage; -10 means the load is over and has no
        // loading state.
        if (percent >= 0) {
            EXPECT_EQ(c.icon, LoadingTabState(percent));
        }
    }
}

// DecideScrollTimer chooses to stop, keep or start the automatic scroll timer. In the table, a
// running timer stops while progress is 1 to 19 and keeps at 0, at 20 or at -10. A stopped timer
// starts when progress is 100 or -1. At 50 it starts only when waitForLoad is off. It never starts
// with speed 0, and nothing changes when scrolling is off.
TEST(PageTextTest, TheAutomaticScrollPausesEarlyInALoadAndStartsWhenComplete)
{
    struct Case
    {
        bool scrolls, running;
        int progress, speed;
        bool waitForLoad;
        ScrollTimerStep step;
    } cases[] = {
        {true, true, 1, 2, true, kScrollTimerStop},     {true, true, 19, 2, true, kScrollTimerStop},
        {true, true, 0, 2, true, kScrollTimerKeep},     {true, true, 20, 2, true, kScrollTimerKeep},
        {true, true, -10, 2, true, kScrollTimerKeep},   {true, false, 100, 2, true, kScrollTimerStart},
        {true, false, -1, 1, true, kScrollTimerStart},  {true, false, 50, 2, true, kScrollTimerKeep},
        {true, false, 50, 2, false, kScrollTimerStart}, {true, false, 100, 0, true, kScrollTimerKeep},
        {false, true, 5, 2, true, kScrollTimerKeep},    {false, false, 100, 2, true, kScrollTimerKeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scrolls) + std::to_string(c.running) + " progress " + std::to_string(c.progress) +
                     " speed " + std::to_string(c.speed) + " wait " + std::to_string(c.waitForLoad));
        EXPECT_EQ(c.step, DecideScrollTimer(c.scrolls, c.running, c.progress, c.speed, c.waitForLoad));
    }
}

// IsControlStatusText decides which status texts count as the control's own; these pass the
// scroll-text filter. The table shows exact words such as "Done" but not "Done.". An address mark
// counts only near the start. The check is case-sensitive, so "download of x" passes and "Download
// of x" does not.
TEST(PageTextTest, ControlStatusTextsPassTheScrollTextFilter)
{
    struct Case
    {
        const char* text;
        bool shown;
    } cases[] = {
        {"Done", true},
        {"Done.", false},
        {"正在打开网页 http://a.test/", true},
        {"完成", true},
        {"完毕", true},
        {"http://a.test/x", true},
        {"about:blank", true},
        {"javascript:void(0)", true},
        {"mailto:a@b.test", true},
        {"Click here javascript:go()", false},  // the address mark lies too far in
        {"Shortcut to x", true},
        {"某某的快捷方式", true},
        {"3 项剩余", true},
        {"2 items remain", true},
        {"Web page", true},
        {"Welcome to my homepage!!!", false},
        {"Wait", true},
        {"Connecting", true},
        {"download of x", true},
        {"Download of x", false},
        {"欢迎光临本站", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The BOOL result is compared with FALSE, so any nonzero value counts as true.
        EXPECT_EQ(c.shown, IsControlStatusText(c.text) != FALSE);
    }
}

TEST(PageTextTest, TypedAddressTitleKeysAndErrorTitles)
{
    CMapStringToString titles;
    titles["http://example.test"] = "_";
    titles["http://www.sub.test/page"] = "old";
    titles["http://other.test/a"] = "x";
    titles["http://news.test"] = "n";
    struct Case
    {
        const char* url;
        const char* key;
    } cases[] = {
        {"http://example.test/any/page.htm", "http://example.test"},   // server key
        {"http://other.test/a", "http://other.test/a"},                // the address itself
        {"http://www.sub.test/page", "http://www.sub.test/page"},      // www.: the address itself
        {"http://www.news.test/", "http://news.test"},                 // www.: without www and "/"
        {"http://www.news.test/x", ""},
        {"http://unknown.test/", ""},
        {"about:blank", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(std::string(c.key), TypedUrlTitleKey(c.url, titles).str());
    }

    // IsErrorPageTitle is true only for the case that has both an address at the start and the
    // error words after it; either part alone is not enough.
    struct TitleCase
    {
        const char* title;
        bool error;
    } titleCases[] = {
        {"http://a.test/ 无法显示网页", true},
        {"无法显示网页", false},
        {"Page http://a.test/ 无法显示", false},
        {"http://a.test/", false},
    };
    for (const TitleCase& c : titleCases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.error, IsErrorPageTitle(c.title) != FALSE);
    }
}

// ---- The view in windows ---------------------------------------------------------------------

class ViewTest : public ::testing::Test
{
protected:
    // The fake control library is set up once for the whole suite, not once per test.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    // Builds a frame object with known options and gives it real windows: an MDI host, a tab strip
    // and a recorder window. Then it adds one tab and attaches a driver to that tab's fake
    // control.
    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_main.reset(new CMainFrame);
        // A tab size of 20 bytes; the background-tab test expects a long address cut to 20
        // characters.
        m_main->FrameOptions().m_nTabSize = 20;
        // The default download flags. The creation test expects 0x70 in the control's answer, and
        // ResetState is expected to return to 0x70.
        m_main->FrameOptions().m_dwDefaultProperty = 0x70;
        // Known option values for every test: ShowRead on, so complete tabs show a state icon,
        // silent on, and scroll texts, popup killing, auto-window killing and links in new windows
        // all off.
        g_bShowRead = 1;
        g_bSilent = 1;
        g_bDisScrollText = 0;
        g_bKillPop = 0;
        g_bKillAutoWin = 0;
        g_bLinkInNewWindow = 0;

        // A popup frame: Wine hides and destroys it at once (a captioned one costs seconds).
        m_host = new CMDIFrameWnd;
        ASSERT_TRUE(m_host->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "view host",
                                     WS_POPUP | WS_CLIPCHILDREN, 0, 0, 900, 700, nullptr, nullptr));
        m_host->ShowWindow(SW_SHOWNA);
        // The tab frames are created inside the host's MDI client, so it must exist before any tab
        // is added.
        ASSERT_TRUE(m_host->m_hWndMDIClient);
        ::MoveWindow(m_host->m_hWndMDIClient, 0, 60, 880, 560, TRUE);
        // The strip is a child of the host with id 59394; the frame object reaches it through
        // m_wndTab.
        ASSERT_TRUE(m_main->m_wndTab.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 30}, m_host, 59394));
        // The frame object gets a stand-in window that records what is posted to it, and the
        // host's MDI client for its tabs.
        m_recorder = CreateFrameRecorder();
        ASSERT_TRUE(m_recorder);
        // The frame object uses the recorder as its window, so whatever the view posts or sends to
        // the main window arrives in FrameRecorderProc, and the recorder's window text becomes the
        // main window title. The host's MDI client gives the frame object its tabs.
        m_main->m_hWnd = m_recorder;
        m_main->m_hWndMDIClient = m_host->m_hWndMDIClient;
        // Turned off here. The spoofing test expects the strip to end with no items after its only
        // tab closes.
        m_main->FrameOptions().m_bKeepOnePage = 0;
        // The recording globals are emptied so that each test sees only what it caused.
        g_statusTexts.clear();
        g_commands.clear();
        g_closeRequests.clear();
        g_bPageMax = 0;  // the tab frames here are not maximised

        // The first tab. m_bActive marks it as the shown tab, which the status, progress and title
        // tests rely on; a tab with m_bActive 0 reports nothing.
        m_view = AddTab();
        ASSERT_TRUE(m_view);
        m_view->m_bActive = 1;
        // Drives this tab's fake control through its window. Ok() fails when that window is not
        // the fake control, and SetUp stops there.
        m_fake = FakeBrowserDriver(m_view->m_wndBrowser.m_hWnd);
        ASSERT_TRUE(m_fake.Ok());
    }

    void TearDown() override
    {
        // Removes the message-box hook so a later test's boxes are not answered from stale
        // globals.
        AfxSetMessageBoxHook(nullptr);
        if (m_host && m_host->m_hWnd) m_host->DestroyWindow();  // deletes the frames and views
        m_host = nullptr;
        // The frame object's borrowed handles are cleared before the recorder is destroyed and
        // before the object is deleted, so it never refers to a dead window.
        if (m_main) m_main->m_hWnd = m_main->m_hWndMDIClient = nullptr;
        if (m_recorder) DestroyWindow(m_recorder);
        m_recorder = nullptr;
        // Pumps what is left in the queue and empties the status-text record.
        TakeStatusTexts();
        // The frame object is deleted last, once all the windows it referred to are gone.
        m_main.reset();
    }

    // A new tab: a child frame with its view, shown, and an item on the strip.
    CPlenqExplorerView* AddTab()
    {
        // A tab frame bound to the frame object's tab list. If Create fails, no window took the
        // object, so it is deleted here.
        CChildFrame* frame = new CChildFrame(m_main->Tabs());
        if (!frame->Create(m_main.get())) {
            delete frame;
            return nullptr;
        }
        // Shown without activation, so the active MDI child does not change; tests that need an
        // active tab send WM_MDIACTIVATE themselves.
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        CPlenqExplorerView* view = frame->m_pView;
        if (!view) return nullptr;
        // Tests read tab items back by position: the first tab is index 0 and the next one 1.
        view->m_bItemPending = 0;  // the tab's item is put on the strip here
        HWND strip = m_main->m_wndTab.m_hWnd;
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
        item.pszText = const_cast<char*>("about:blank");
        // A new item starts with no image, -1, matching a fresh view's m_nTabImage.
        item.iImage = -1;
        item.lParam = (LPARAM)frame;
        // Inserting at the current count appends, so the item's index equals the number of tabs
        // that were there before.
        int count = (int)SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0);
        SendMessageA(strip, TCM_INSERTITEMA, count, (LPARAM)&item);
        return view;
    }

    HWND Strip() const { return m_main->m_wndTab.m_hWnd; }
    int Index(CPlenqExplorerView* view) const { return m_main->FindTabIndex(view->GetChildFrame()); }

    // Navigates the view and runs the message loop until the page is complete.
    bool Load(CPlenqExplorerView* view, const char* url)
    {
        // Counts navigations before starting and waits for the count to rise with the control no
        // longer busy, for up to 5 seconds. Comparing counts, rather than addresses, lets a test
        // load the same address twice. A timeout returns false, which the tests assert on.
        FakeBrowserDriver fake(view->m_wndBrowser.m_hWnd);
        long before = fake.GetInt("navigations");
        view->Navigate(url);
        return PumpUntil([&] { return fake.GetInt("navigations") > before && !fake.GetInt("busy"); }, 5000);
    }

    // A script of the page calls window.external through the fake control: caller "-" calls
    // by Invoke, any other is the calling frame's address; "0x%08X,<result>".
    std::wstring CallExternal(const std::wstring& caller, int frames, const std::wstring& name,
                              const std::vector<std::wstring>& args = {})
    {
        // Packs the caller, the number of frames the page pretends to have and the method name
        // ahead of the arguments into one "external" command for the fake. The answer is the
        // fake's "external" state: the HRESULT in hex, a comma, then the result as text.
        std::vector<std::wstring> all = {caller, std::to_wstring(frames), name};
        all.insert(all.end(), args.begin(), args.end());
        if (!m_fake.Command(L"external", all)) return L"(not called)";
        return m_fake.Get("external");
    }
    // Reads a key of section Settings from the test's profile; a missing key reads as empty.
    std::string Setting(const char* key) { return (const char*)theApp.GetProfileString("Settings", key, ""); }

    COleControlSite* Site() const { return m_view->m_wndBrowser.GetControlSite(); }
    // The site's IOleClientSite pointer serves as its IUnknown for queries and identity
    // comparisons.
    IUnknown* SiteUnknown() const { return static_cast<IOleClientSite*>(Site()); }

    // Declared before the frame object, so the temporary profile and the saved globals exist
    // before SetUp runs and outlive everything else in the fixture.
    TempProfile m_profile;
    SavedGlobals m_saved;
    std::unique_ptr<CMainFrame> m_main;
    CMDIFrameWnd* m_host = nullptr;
    HWND m_recorder = nullptr;
    CPlenqExplorerView* m_view = nullptr;
    FakeBrowserDriver m_fake;
};


TEST_F(ViewTest, CreatesTheControlAsItsChildWithTheHostSite)
{
    // The control is created as a visible child of the view, with the browser control id, and is
    // hosted by the application's own site class.
    HWND control = m_view->m_wndBrowser.m_hWnd;
    EXPECT_EQ(m_view->m_hWnd, GetParent(control));
    EXPECT_EQ((int)kBrowserControlId, GetDlgCtrlID(control));
    EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE);
    ASSERT_TRUE(m_view->GetBrowser());
    EXPECT_TRUE(dynamic_cast<CCustomControlSite*>(Site()));

    // The control's border lies outside the view: 2 pixels on each side.
    RECT client;
    m_view->GetClientRect(&client);
    char expected[64];
    sprintf(expected, "-2,-2,%ld,%ld", client.right + 2, client.bottom + 2);
    EXPECT_EQ(std::wstring(expected, expected + strlen(expected)), m_fake.Get("rect"));
    // Resizing the view keeps it so.
    m_view->MoveWindow(0, 0, 300, 200);
    // A 300 by 200 view gives -2,-2,302,202: the control is 2 pixels larger on every side.
    EXPECT_EQ(L"-2,-2,302,202", m_fake.Get("rect"));
    // The control asked the site for its host flags and the view for its download control.
    EXPECT_EQ(0x44000ul, wcstoul(m_fake.Get("hostflags").c_str(), nullptr, 16));
    // The SetUp default 0x70 plus the 0x400 bit, as in the download test's cases where
    // DisDownActivex is 1.
    EXPECT_EQ(std::to_wstring(0x70 | 0x400), m_fake.Get("dlcontrol"));
}

TEST_F(ViewTest, FailedCreationLeavesNoWindowAndTheObjectToTheCaller)
{
    // With the refusing manager installed, the view cannot obtain a site, so creating its control
    // fails.
    RefusingManager refusing;
    AfxEnableControlContainer(&refusing);
    CChildFrame* frame = m_view->GetChildFrame();
    int childrenBefore = 0;
    // Counts the frame's child windows before the attempt, to show afterwards that the failed
    // Create left none behind.
    for (HWND h = GetWindow(frame->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) ++childrenBefore;
    long liveBefore = FakeBrowserLiveControls();

    CPlenqExplorerView* view = new CPlenqExplorerView(frame);
    EXPECT_FALSE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frame, 1));
    // The application's manager is put back right after the failed Create. The refusing one lives
    // on this stack frame and must not stay installed past it.
    InstallOccManager();
    EXPECT_FALSE(view->m_hWnd);
    EXPECT_FALSE(view->GetBrowser());
    int childrenAfter = 0;
    for (HWND h = GetWindow(frame->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) ++childrenAfter;
    EXPECT_EQ(childrenBefore, childrenAfter);
    EXPECT_EQ(liveBefore, FakeBrowserLiveControls());
    // Create failed, so no window destruction deletes the view; the caller still owns it and
    // deletes it.
    delete view;  // still the caller's
}

// ---- The site's answers ----------------------------------------------------------------------

TEST_F(ViewTest, SiteAnswersTheHostInterfacesAsSpecified)
{
    ComPtr<IDocHostUIHandler> ui;
    ComPtr<IOleCommandTarget> commands;
    ASSERT_TRUE(Query(SiteUnknown(), IID_IDocHostUIHandler, ui));
    ASSERT_TRUE(Query(SiteUnknown(), IID_IOleCommandTarget, commands));
    // Both are the site: QI(IUnknown) through either gives the site's identity.
    EXPECT_EQ(Identity(SiteUnknown()), Identity(ui.p));
    EXPECT_EQ(Identity(SiteUnknown()), Identity(commands.p));
    ComPtr<IOleClientSite> back;
    // The query also works back from the UI handler to the client site, since both are faces of
    // one site object.
    EXPECT_TRUE(Query(ui.p, IID_IOleClientSite, back));
    // The site refuses these three interfaces and leaves the out pointer null.
    for (const IID* iid : {&kIID_IDocHostUIHandler2, &kIID_IDocHostShowUI, &IID_IServiceProvider}) {
        ComPtr<IUnknown> none;
        EXPECT_EQ(E_NOINTERFACE, SiteUnknown()->QueryInterface(*iid, (void**)&none));
        EXPECT_FALSE(none);
    }

    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof info;
    // Set to 7 beforehand, so the expectation of 0 shows that GetHostInfo really writes the field.
    info.dwDoubleClick = 7;
    EXPECT_EQ(S_OK, ui->GetHostInfo(&info));
    EXPECT_EQ(0x44000u, info.dwFlags);
    EXPECT_EQ(0u, info.dwDoubleClick);
    // A null info pointer is refused with E_POINTER.
    EXPECT_EQ(E_POINTER, ui->GetHostInfo(nullptr));

    POINT pt = {1, 1};
    MSG msg = {};
    // The out pointers start as 1, a non-null value, so the test can see that the refused calls
    // clear them.
    LPOLESTR key = (LPOLESTR)1;
    LPWSTR translated = (LPWSTR)1;
    IDataObject* filtered = (IDataObject*)1;
    RECT border = {0, 0, 1, 1};
    struct Case
    {
        const char* what;
        HRESULT got, expected;
    } cases[] = {
        {"ShowContextMenu", ui->ShowContextMenu(0, &pt, nullptr, nullptr), E_NOTIMPL},
        {"ShowUI", ui->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK},
        {"HideUI", ui->HideUI(), S_OK},
        {"UpdateUI", ui->UpdateUI(), S_OK},
        {"EnableModeless", ui->EnableModeless(TRUE), E_NOTIMPL},
        {"OnDocWindowActivate", ui->OnDocWindowActivate(TRUE), E_NOTIMPL},
        {"OnFrameWindowActivate", ui->OnFrameWindowActivate(TRUE), E_NOTIMPL},
        {"ResizeBorder", ui->ResizeBorder(&border, nullptr, TRUE), E_NOTIMPL},
        {"TranslateAccelerator", ui->TranslateAccelerator(&msg, nullptr, 0), S_FALSE},
        {"GetOptionKeyPath", ui->GetOptionKeyPath(&key, 0), E_NOTIMPL},
        {"TranslateUrl", ui->TranslateUrl(0, const_cast<LPWSTR>(L"http://a/"), &translated), E_NOTIMPL},
        {"FilterDataObject", ui->FilterDataObject(nullptr, &filtered), E_NOTIMPL},
        {"QueryStatus", commands->QueryStatus(&kCGID_DocHostCommandHandler, 0, nullptr, nullptr),
         OLECMDERR_E_NOTSUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, c.got);
    }
    // Out pointers of refused calls are cleared.
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(nullptr, translated);
    EXPECT_EQ(nullptr, filtered);
}

TEST_F(ViewTest, ScriptErrorsAndMessagesStayOffTheScreenWhileSilent)
{
    ComPtr<IOleCommandTarget> commands;
    ASSERT_TRUE(Query(SiteUnknown(), IID_IOleCommandTarget, commands));
    // Each case gives the command group and id, the silent option, whether the site has a host, an
    // optional message document, and the expected HRESULT, output and status text.
    struct Case
    {
        const char* what;
        const GUID* group;
        DWORD id;
        int silent;
        bool mainFrame;
        const wchar_t* message;  // null: no document
        HRESULT hr;
        VARTYPE outType;
        bool outValue;
        const char* status;  // the status text afterwards ("-" for none)
    } cases[] = {
        {"script error", &kCGID_DocHostCommandHandler, 40, 1, true, nullptr, S_OK, VT_BOOL, true, "Script Error!"},
        {"script error, not silent", &kCGID_DocHostCommandHandler, 40, 0, true, nullptr, OLECMDERR_E_NOTSUPPORTED,
         VT_EMPTY, false, "-"},
        {"script error, no main frame", &kCGID_DocHostCommandHandler, 40, 1, false, nullptr,
         OLECMDERR_E_NOTSUPPORTED, VT_EMPTY, false, "-"},
        {"ActiveX message", &kCGID_DocHostCommandHandler, 41, 1, true, L"The page uses an ActiveX control.", S_OK,
         VT_BOOL, true, "ActiveX Denied!"},
        {"other message", &kCGID_DocHostCommandHandler, 41, 1, true, L"Are you sure?", OLECMDERR_E_NOTSUPPORTED,
         VT_BOOL, false, "-"},
        {"ActiveX without blanks", &kCGID_DocHostCommandHandler, 41, 1, true, L"An ActiveX-control",
         OLECMDERR_E_NOTSUPPORTED, VT_BOOL, false, "-"},
        {"message without document", &kCGID_DocHostCommandHandler, 41, 1, true, nullptr, OLECMDERR_E_NOTSUPPORTED,
         VT_BOOL, false, "-"},
        {"ActiveX message, not silent", &kCGID_DocHostCommandHandler, 41, 0, true, L"an ActiveX control",
         OLECMDERR_E_NOTSUPPORTED, VT_EMPTY, false, "-"},
        {"other command", &kCGID_DocHostCommandHandler, 39, 1, true, nullptr, OLECMDERR_E_NOTSUPPORTED, VT_EMPTY,
         false, "-"},
        {"standard group", nullptr, 40, 1, true, nullptr, OLECMDERR_E_NOTSUPPORTED, VT_EMPTY, false, "-"},
        {"other group", &IID_IUnknown, 40, 1, true, nullptr, OLECMDERR_E_NOTSUPPORTED, VT_EMPTY, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drains earlier status texts, so each case sees only its own.
        TakeStatusTexts();
        g_bSilent = c.silent;
        CCustomControlSite* site = dynamic_cast<CCustomControlSite*>(Site());
        ASSERT_TRUE(site);
        // The real host is kept and put back right after Exec, so the next case and later tests
        // see it again.
        IViewHost* saved = site->GetHost();
        if (!c.mainFrame) site->SetHost(nullptr);
        VARIANT in, out;
        VariantInit(&in);
        VariantInit(&out);
        if (c.message) {
            in.vt = VT_UNKNOWN;
            // The document's single reference moves into the VARIANT; VariantClear below releases
            // it and frees the whole chain.
            in.punkVal = MessageDocument(c.message);
        }
        HRESULT hr = commands->Exec(c.group, c.id, OLECMDEXECOPT_DODEFAULT, &in, &out);
        site->SetHost(saved);
        EXPECT_EQ(c.hr, hr);
        EXPECT_EQ(c.outType, out.vt);
        if (out.vt == VT_BOOL) {
            EXPECT_EQ(c.outValue, out.boolVal != VARIANT_FALSE);
        }
        // "-" stands for no status text posted.
        EXPECT_EQ(*c.status == '-' ? Texts{} : Texts{c.status}, TakeStatusTexts());
        VariantClear(&in);
        VariantClear(&out);
    }

    // Without a result variant nothing breaks.
    g_bSilent = 1;
    // Exec also works with null input and output variants.
    EXPECT_EQ(S_OK, commands->Exec(&kCGID_DocHostCommandHandler, 40, 0, nullptr, nullptr));
    EXPECT_EQ(Texts{"Script Error!"}, TakeStatusTexts());
    // The control's own script error reaches the site: handled, scripts keep running.
    ASSERT_TRUE(Load(m_view, "http://script.test/"));
    TakeStatusTexts();
    ASSERT_TRUE(m_fake.ScriptError());
    // The fake reports its script error as "hr,shown"; S_OK with true shows the site handled the
    // error and the control kept running scripts.
    std::wstring scriptError = m_fake.Get("scripterror");  // "hr,shown", hr in hex
    EXPECT_EQ(0ul, wcstoul(scriptError.c_str(), nullptr, 16));
    EXPECT_EQ(L",true", scriptError.substr(scriptError.find(L',')));
    EXPECT_EQ(Texts{"Script Error!"}, TakeStatusTexts());
}

TEST_F(ViewTest, DownloadControlAmbientFollowsTheViewFlags)
{
    // In the table, the answer is the view's flags with 0x400 added when DisDownActivex is on, and
    // the flags unchanged when it is off. For example 0x2F0 gives 0x6F0. A 0x400 the view already
    // carries stays.
    struct Case
    {
        DWORD flags;
        int disableActiveX;
        DWORD answered;
    } cases[] = {
        {0x70, 1, 0x470},
        {0x70, 0, 0x70},
        {0x2F0, 1, 0x6F0},
        {0x400, 1, 0x400},  // the tab's own bit stays
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        m_main->FrameOptions().m_bDisDownActivex = c.disableActiveX;
        m_view->m_dwDlFlags = c.flags;
        // Makes the fake read the ambient property from the site again, so the answer reflects the
        // values just set.
        ASSERT_TRUE(m_fake.RereadAmbient());
        EXPECT_EQ(std::to_wstring(c.answered), m_fake.Get("dlcontrol"));
    }
    // Applying the tab's flags makes the control ask again.
    m_main->FrameOptions().m_bDisDownActivex = 1;
    long reads = m_fake.GetInt("ambientreads");
    m_view->m_dwDlFlags = 0x10;
    // ApplyDownloadFlags makes the control read the ambient property exactly once more, and copies
    // the view's flags into the user flags.
    m_view->ApplyDownloadFlags();
    EXPECT_EQ(reads + 1, m_fake.GetInt("ambientreads"));
    EXPECT_EQ(std::to_wstring(0x410), m_fake.Get("dlcontrol"));
    EXPECT_EQ(0x10u, m_view->m_dwUserDlFlags);

    // The view's download flags: own flags, the user's and the full ones.
    m_view->SetDownloadFlags(0x30);
    EXPECT_EQ(1, m_view->m_bHasOwnDlFlags);
    EXPECT_EQ(0x30u, m_view->m_dwDlFlags);
    EXPECT_EQ(0x30u, m_view->m_dwUserDlFlags);
    m_view->UseFullDlFlags();
    // 112 is 0x70, the default set in SetUp, so the full flags come from the frame options.
    EXPECT_EQ(112u, m_view->m_dwDlFlags);
    m_view->UseUserDlFlags();
    EXPECT_EQ(0x30u, m_view->m_dwDlFlags);

    // Other ambient properties are not answered.
    ComPtr<IDispatch> ambient;
    // The site's IDispatch serves the ambient properties.
    ASSERT_TRUE(Query(SiteUnknown(), IID_IDispatch, ambient));
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT v;
    VariantInit(&v);
    // Any ambient property other than download control is not answered, and the result variant
    // stays empty.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, ambient->Invoke(-709 /* DISPID_AMBIENT_USERMODE */, IID_NULL, 0,
                                                     DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr));
    EXPECT_EQ(VT_EMPTY, v.vt);
}

TEST_F(ViewTest, ExternalObjectIsTheSitesOwnAndIsDetachedWithIt)
{
    ComPtr<IDocHostUIHandler> ui;
    ASSERT_TRUE(Query(SiteUnknown(), IID_IDocHostUIHandler, ui));
    // A null out pointer is refused with E_POINTER.
    EXPECT_EQ(E_POINTER, ui->GetExternal(nullptr));

    // The site hands out one object of its own, with a reference each time.
    IDispatch* out = (IDispatch*)1;
    ASSERT_EQ(S_OK, ui->GetExternal(&out));
    ASSERT_TRUE(out);
    // The pointer handed out is the object's IDispatchEx face, so it is cast through that
    // interface to reach the C++ object.
    CExternalDispatch* external = static_cast<CExternalDispatch*>(static_cast<IDispatchEx*>(out));
    const LONG held = external->GetRefCount();  // the site's and the control's
    IDispatch* again = nullptr;
    ASSERT_EQ(S_OK, ui->GetExternal(&again));
    EXPECT_EQ(out, again);
    // Each GetExternal adds one reference to the same object.
    EXPECT_EQ(held + 1, external->GetRefCount());
    again->Release();
    EXPECT_EQ(held, external->GetRefCount());
    EXPECT_TRUE(external->IsAttached());

    // IUnknown, IDispatch and IDispatchEx are the one object; nothing else is offered.
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &__uuidof(IDispatchEx)}) {
        IUnknown* face = nullptr;
        ASSERT_EQ(S_OK, out->QueryInterface(*iid, (void**)&face));
        EXPECT_EQ(Identity(out), Identity(face));
        face->Release();
    }
    // Starts non-null, so the test can see that a refused query clears the out pointer and adds no
    // reference.
    IUnknown* none = (IUnknown*)1;
    EXPECT_EQ(E_NOINTERFACE, out->QueryInterface(IID_IHTMLWindow2, (void**)&none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(held, external->GetRefCount());

    // Its names are known; one unknown name fails the lookup and gets -1.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"AddFavorite"), const_cast<LPOLESTR>(L"getsetting"),
                        const_cast<LPOLESTR>(L"GetSetting")};
    DISPID ids[3] = {0, 0, 0};
    // Unlike PropertyBag, this lookup writes an id for every name even after an unknown one: the
    // first and third names get their ids and the second gets DISPID_UNKNOWN. "getsetting" is
    // unknown although "GetSetting" is 26, so this lookup tells case apart for that name.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, out->GetIDsOfNames(IID_NULL, names, 3, 0, ids));
    EXPECT_EQ(20, ids[0]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
    EXPECT_EQ(26, ids[2]);
    // With only the first name, the lookup succeeds.
    EXPECT_EQ(S_OK, out->GetIDsOfNames(IID_NULL, names, 1, 0, ids));

    // Another tab's site has its own.
    CPlenqExplorerView* second = AddTab();
    ASSERT_TRUE(second);
    ComPtr<IDocHostUIHandler> secondUi;
    ASSERT_TRUE(Query(static_cast<IOleClientSite*>(second->m_wndBrowser.GetControlSite()), IID_IDocHostUIHandler,
                      secondUi));
    IDispatch* other = nullptr;
    ASSERT_EQ(S_OK, secondUi->GetExternal(&other));
    EXPECT_NE(out, other);
    // The second tab's handler is released early, so apart from its site only `other` holds that
    // tab's object.
    secondUi.Reset();
    CExternalDispatch* otherExternal = static_cast<CExternalDispatch*>(static_cast<IDispatchEx*>(other));

    // The tab goes while a page still holds its object: the object lives on, detached, and
    // trusts nobody, not even a page of this machine.
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "Known", "k", theApp.m_pszProfileName));
    second->GetChildFrame()->DestroyWindow();
    // Destroying the frame window takes the tab down; the loop waits until the site has detached
    // its object.
    PumpUntil([&] { return !otherExternal->IsAttached(); }, 3000);
    EXPECT_FALSE(otherExternal->IsAttached());
    // Only the test's own reference remains.
    EXPECT_EQ(1, otherExternal->GetRefCount());
    ComPtr<IDispatchEx> ex;
    ASSERT_TRUE(Query(other, __uuidof(IDispatchEx), ex));
    VARIANT arg, result;
    VariantInit(&arg);
    VariantInit(&result);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(L"Known");
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    CallingFrame caller(L"file:///C:/t.htm");
    // DISPID 26 is GetSetting. The caller's file: address is one the trust test treats as trusted,
    // yet the detached object still returns an empty string.
    EXPECT_EQ(S_OK, ex->InvokeEx(26, 0, DISPATCH_METHOD, &params, &result, nullptr, &caller));
    EXPECT_EQ(VT_BSTR, result.vt);
    EXPECT_EQ(0u, SysStringLen(result.bstrVal));
    VariantClear(&result);
    VariantClear(&arg);
    ex.Reset();
    // The last reference; the detached object goes here.
    other->Release();

    // The object of the tab still open is still its site's.
    EXPECT_TRUE(external->IsAttached());
    out->Release();
    // held was measured with this test's reference included, so releasing it leaves one less.
    EXPECT_EQ(held - 1, external->GetRefCount());
}

// The four privileged methods for every kind of caller; the three others serve every page.
TEST_F(ViewTest, PrivilegedExternalMethodsServeOnlyTrustedCallingFrames)
{
    // The hook answers IDOK, so addProxy's confirmation is counted without a window.
    AfxSetMessageBoxHook(AnswerBox);
    g_boxAnswer = IDOK;
    CProxyList& proxies = m_main->ProxyList();
    proxies.AddMissingBuiltIns();
    // The web-proxy category (FALSE); AddMissingBuiltIns ensures it exists.
    CProxyCategory* web = proxies.FindSpecialCategory(FALSE);
    ASSERT_TRUE(web);
    // A known setting, so a trusted GetSetting answers "k" and an untrusted one an empty string.
    ASSERT_TRUE(theApp.WriteProfileString("Settings", "Known", "k"));
    m_main->Filters().Lists().m_urlFilter.Add("http://ads.example/*");
    m_main->Filters().Lists().m_bUrlFilterRebuild = 1;
    // One ad pattern is added and the tables rebuilt, so IsAdContent matches that address and no
    // other.
    m_main->Filters().RebuildUrlFilterTables();
    ::SendMessageA(m_host->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)m_view->GetChildFrame()->m_hWnd, 0);
    ASSERT_EQ(m_view, m_main->GetActivePageView());

    struct Case
    {
        const char* page;
        int frames;
        const wchar_t* caller;
        bool trusted;
    } cases[] = {
        {"file:///C:/t.htm", 0, L"file:///C:/t.htm", true},
        {"http://www.example.com/", 0, L"http://www.example.com/", false},
        {"file:///C:/t.htm", 0, L"about:blank", false},
        {"file:///C:/t.htm", 0, L"-", true},                          // no caller: the page without frames
        {"file:///C:/t.htm", 1, L"-", false},                         // ... but not a page with a frame
        {"http://www.example.com/", 0, L"-", false},
        {"about:blank", 0, L"-", false},
        {"file:///C:/t.htm", 1, L"http://www.example.com/", false},  // an internet frame in a trusted page
        {"http://www.example.com/", 1, L"file:///C:/t.htm", true},   // the frame is judged, not the page
    };
    // The case number makes each case's key and proxy address unique. An earlier case's write or
    // proxy therefore cannot make a later case look trusted, and no address repeats, which
    // addProxy would ignore.
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.frames) + " " +
                     std::string(c.caller, c.caller + wcslen(c.caller)));
        ASSERT_TRUE(Load(m_view, c.page));
        const std::string key = "Probe" + std::to_string(n);
        const std::wstring wkey(key.begin(), key.end());

        // SaveSetting answers true or false, and the value reaches the profile only when trusted.
        EXPECT_EQ(c.trusted ? L"0x00000000,true" : L"0x00000000,false",
                  CallExternal(c.caller, c.frames, L"SaveSetting", {wkey, L"v"}));
        EXPECT_EQ(c.trusted ? "v" : "", Setting(key.c_str()));
        EXPECT_EQ(c.trusted ? L"0x00000000,k" : L"0x00000000,", CallExternal(c.caller, c.frames, L"GetSetting", {L"Known"}));

        g_commands.clear();
        // The exec method answers S_OK with an empty result in every case; the command reaches the
        // main window only for a trusted caller.
        EXPECT_EQ(L"0x00000000,", CallExternal(c.caller, c.frames, L"gZezuvezExec", {L"32772"}));
        EXPECT_EQ(c.trusted ? std::vector<UINT>{32772} : std::vector<UINT>{}, g_commands);

        const int before = web->GetCount();
        g_boxCount = 0;
        g_bProxyListChanged = 0;
        const std::wstring address = L"http://proxy" + std::to_wstring(n) + L".example/%s";
        // The arguments are alias, address, speed and kind; kind 1 puts the entry among the web
        // proxies. A trusted call adds one entry, marks the list changed and asks once.
        EXPECT_EQ(L"0x00000000,", CallExternal(c.caller, c.frames, L"addProxy", {L"Alias", address, L"3", L"1"}));
        EXPECT_EQ(before + (c.trusted ? 1 : 0), web->GetCount());
        EXPECT_EQ(c.trusted ? 1 : 0, g_bProxyListChanged);
        EXPECT_EQ(c.trusted ? 1 : 0, g_boxCount);

        // These three methods answer the same for every caller, trusted or not.
        EXPECT_EQ(L"0x00000000,true", CallExternal(c.caller, c.frames, L"IsPlenqE"));
        EXPECT_EQ(L"0x00000000,true",
                  CallExternal(c.caller, c.frames, L"gZezuvezIsAdContent", {L"http://ads.example/a.gif"}));
        EXPECT_EQ(L"0x00000000,false",
                  CallExternal(c.caller, c.frames, L"gZezuvezIsAdContent", {L"http://www.example.com/"}));
    }
    // An unknown name is not called.
    EXPECT_EQ(L"0x80020006,", CallExternal(L"file:///C:/t.htm", 0, L"getsetting", {L"Known"}));
}

TEST_F(ViewTest, AddProxyFromAPageTakesFourArgumentsAndAKindAbove0)
{
    AfxSetMessageBoxHook(AnswerBox);
    g_boxAnswer = IDOK;
    g_boxCount = 0;
    CProxyList& proxies = m_main->ProxyList();
    proxies.AddMissingBuiltIns();
    CProxyCategory* web = proxies.FindSpecialCategory(FALSE);
    CProxyCategory* translation = proxies.FindSpecialCategory(TRUE);
    ASSERT_TRUE(web && translation);
    const int webBefore = web->GetCount(), translationBefore = translation->GetCount();
    ASSERT_TRUE(Load(m_view, "file:///C:/t.htm"));
    const std::wstring caller = L"file:///C:/t.htm";

    g_bProxyListChanged = 0;
    // Kind 0 is refused: nothing added and the list not marked changed.
    CallExternal(caller, 0, L"addProxy", {L"Zero", L"http://zero/%s", L"3", L"0"});
    EXPECT_EQ(0, g_bProxyListChanged);
    // Three arguments and five arguments are both refused; only exactly four are taken.
    CallExternal(caller, 0, L"addProxy", {L"Three", L"http://three/%s", L"3"});
    CallExternal(caller, 0, L"addProxy", {L"Five", L"http://five/%s", L"3", L"1", L"x"});
    EXPECT_EQ(0, g_bProxyListChanged);
    EXPECT_EQ(webBefore, web->GetCount());
    EXPECT_EQ(translationBefore, translation->GetCount());
    // Refused calls ask nothing.
    EXPECT_EQ(0, g_boxCount);

    // Kind 1 the web proxies, kind 2 the translation proxies; the speed from its text.
    CallExternal(caller, 0, L"addProxy", {L"Web", L"http://web/%s", L"5", L"1"});
    CallExternal(caller, 0, L"addProxy", {L"Trans", L"http://trans/%s", L"2", L"2"});
    ASSERT_EQ(webBefore + 1, web->GetCount());
    ASSERT_EQ(translationBefore + 1, translation->GetCount());
    // New entries are appended, so each category's new entry sits at that category's old count.
    EXPECT_STREQ("Web", (const char*)web->GetEntry(webBefore)->m_strAlias);
    EXPECT_STREQ("http://web/%s", (const char*)web->GetEntry(webBefore)->m_strAddress);
    EXPECT_EQ(5, web->GetEntry(webBefore)->m_nSpeed);
    EXPECT_STREQ("http://trans/%s", (const char*)translation->GetEntry(translationBefore)->m_strAddress);
    // One confirmation for each proxy added.
    EXPECT_EQ(2, g_boxCount);

    // A repeat adds nothing and says nothing.
    CallExternal(caller, 0, L"addProxy", {L"Again", L"http://web/%s", L"1", L"1"});
    EXPECT_EQ(webBefore + 1, web->GetCount());
    EXPECT_EQ(2, g_boxCount);
}

TEST_F(ViewTest, CleaningCommandsFromAPageAreAskedFirst)
{
    // Loads the language file for the test's scope; the question text comes from it.
    plenqtest::LanguageFileLoaded language("viewext", ReadFileText(plenqtest::DistFolder() + "GB.ini"));
    // The main menu's item of the command, as the menus carry it.
    HMENU menu = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 32824, "&Clean Cookies(&K)\tCtrl+K");
    AppendMenuA(menu, MF_POPUP, (UINT_PTR)popup, "&Tools");
    // Translates the menu into the loaded language. The question is built from this item's
    // translated text.
    TranslateOwnerDrawMenu(menu, "MenuMain", nullptr);
    // Gives the frame object this menu as its main menu for the rest of the test.
    auto mainMenu = std::make_unique<plenqtest::FrameMainMenu>(*m_main, menu);
    AfxSetMessageBoxHook(AnswerBox);
    ASSERT_TRUE(Load(m_view, "file:///C:/t.htm"));
    const std::wstring caller = L"file:///C:/t.htm";

    g_boxCount = 0;
    g_commands.clear();
    // IDNO: the question is asked and the command is not posted.
    g_boxAnswer = IDNO;
    CallExternal(caller, 0, L"gZezuvezExec", {L"32824"});
    EXPECT_EQ(1, g_boxCount);
    // The item's text in the running language (the shipped GB.ini names it 清除Cookies).
    EXPECT_EQ("您想清除Cookies ?", g_boxText);
    EXPECT_TRUE(g_commands.empty());

    // IDYES: asked again, and this time the command is posted.
    g_boxAnswer = IDYES;
    CallExternal(caller, 0, L"gZezuvezExec", {L"32824"});
    EXPECT_EQ(2, g_boxCount);
    EXPECT_EQ(std::vector<UINT>{32824}, g_commands);

    // Each of the seven is asked; other commands are not.
    g_boxAnswer = IDNO;
    // Six further ids, each asked and answered IDNO, so the count goes from 2 to 8 and no command
    // is posted.
    for (const wchar_t* id : {L"32825", L"32826", L"33018", L"33026", L"33060", L"33139"}) {
        CallExternal(caller, 0, L"gZezuvezExec", {id});
    }
    EXPECT_EQ(8, g_boxCount);
    EXPECT_EQ(std::vector<UINT>{32824}, g_commands);
    // A command outside the cleaning set is posted without a question.
    CallExternal(caller, 0, L"gZezuvezExec", {L"32772"});
    EXPECT_EQ(8, g_boxCount);
    EXPECT_EQ((std::vector<UINT>{32824, 32772}), g_commands);
    // A number beyond 16 bits would reach a cleaning command unasked: it reaches nothing.
    CallExternal(caller, 0, L"gZezuvezExec", {std::to_wstring(32824 + 65536)});
    // A negative id posts nothing and asks nothing.
    CallExternal(caller, 0, L"gZezuvezExec", {L"-1"});
    EXPECT_EQ(8, g_boxCount);
    EXPECT_EQ((std::vector<UINT>{32824, 32772}), g_commands);

    // The frame's menu object goes before the menu itself; the owner-draw data is freed before
    // DestroyMenu.
    mainMenu.reset();
    FreeOwnerDrawMenuItems(menu, 0);
    DestroyMenu(menu);
}

TEST_F(ViewTest, SaveSettingWritesOneCleanValueWhileATabIsActive)
{
    ::SendMessageA(m_host->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)m_view->GetChildFrame()->m_hWnd, 0);
    ASSERT_EQ(m_view, m_main->GetActivePageView());
    ASSERT_TRUE(Load(m_view, "file:///C:/t.htm"));
    const std::wstring caller = L"file:///C:/t.htm";
    // A snapshot of the profile file, to show that refused keys leave it byte for byte unchanged.
    const std::string before = ReadFileText(theApp.m_pszProfileName);

    // Keys that would add a line or a section, or none at all, are refused.
    for (const wchar_t* key : {L"", L"a=b", L"[x]", L"x]", L"a\r\nb", L"a\nb"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
        EXPECT_EQ(L"0x00000000,false", CallExternal(caller, 0, L"SaveSetting", {key, L"v"}));
    }
    EXPECT_EQ(before, ReadFileText(theApp.m_pszProfileName));

    // A value keeps no line break: it stays one value of section Settings.
    EXPECT_EQ(L"0x00000000,true", CallExternal(caller, 0, L"SaveSetting", {L"Theme", L"a\r\n[Other]\nb=c"}));
    EXPECT_EQ("a[Other]b=c", Setting("Theme"));
    EXPECT_EQ(L"0x00000000,a[Other]b=c", CallExternal(caller, 0, L"GetSetting", {L"Theme"}));
    // No line of the file starts a section named Other.
    EXPECT_EQ(std::string::npos, ReadFileText(theApp.m_pszProfileName).find("\n[Other]"));
    // A key that does not exist reads empty.
    EXPECT_EQ(L"0x00000000,", CallExternal(caller, 0, L"GetSetting", {L"NoSuchKey"}));

    // Without an active tab: false and S_FALSE, nothing written.
    HWND client = m_main->m_hWndMDIClient;
    // Without an MDI client there is no active tab; the call answers S_FALSE (0x00000001) with
    // false and writes nothing.
    m_main->m_hWndMDIClient = nullptr;
    EXPECT_EQ(L"0x00000001,false", CallExternal(caller, 0, L"SaveSetting", {L"Lonely", L"v"}));
    m_main->m_hWndMDIClient = client;
    EXPECT_EQ("", Setting("Lonely"));

    // GetSetting without a place for the result: S_FALSE.
    ComPtr<IDocHostUIHandler> ui;
    ASSERT_TRUE(Query(SiteUnknown(), IID_IDocHostUIHandler, ui));
    ComPtr<IDispatch> external;
    ASSERT_EQ(S_OK, ui->GetExternal(&external));
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(L"Theme");
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    // DISPID 26 is GetSetting. Without a result variant it answers S_FALSE.
    EXPECT_EQ(S_FALSE, external->Invoke(26, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
    // The numeric arguments of a script arrive converted.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 42;
    // The VARIANTs are shallow copies: args[1] shares arg's BSTR, so only arg is cleared below,
    // and only once. The VT_I4 value owns nothing.
    VARIANT args[2] = {value, arg};  // last first
    DISPPARAMS two = {args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    // DISPID 25 acts as SaveSetting here, as the written value shows: the integer 42 is stored as
    // the text "42", and the answer is VT_BOOL.
    EXPECT_EQ(S_OK, external->Invoke(25, IID_NULL, 0, DISPATCH_METHOD, &two, &result, nullptr, nullptr));
    EXPECT_EQ(VT_BOOL, result.vt);
    EXPECT_EQ("42", Setting("Theme"));
    VariantClear(&arg);

    // Before the main frame exists (a site without a host) every call does nothing and succeeds.
    CCustomControlSite* site = dynamic_cast<CCustomControlSite*>(Site());
    ASSERT_TRUE(site);
    IViewHost* host = site->GetHost();
    ASSERT_TRUE(host);
    // With no host, each external call answers S_OK with an empty result and writes nothing.
    site->SetHost(nullptr);
    EXPECT_EQ(L"0x00000000,", CallExternal(caller, 0, L"SaveSetting", {L"Early", L"v"}));
    EXPECT_EQ(L"0x00000000,", CallExternal(caller, 0, L"IsPlenqE"));
    site->SetHost(host);
    EXPECT_EQ("", Setting("Early"));
}

TEST_F(ViewTest, AddFavoriteFromAnyPageTakesOneOrTwoArguments)
{
    plenqtest::TempFolder temp("plenq_extfav");
    const std::string log = temp / "added.txt";
    // The helper library writes each favorite it is given to the file named in this variable.
    SetEnvironmentVariableA("PLENQ_SHELLHELPER_LOG", log.c_str());
    StandInShell shell;
    IFavoritesShell* old = SetFavoritesShell(&shell);
    ASSERT_TRUE(Load(m_view, "http://www.example.com/"));
    const std::wstring caller = L"http://www.example.com/";

    // With one argument, the address also serves as the title, which is why the log shows it
    // twice.
    EXPECT_EQ(L"0x00000000,", CallExternal(caller, 0, L"AddFavorite", {L"http://a.example/"}));
    // The name matches regardless of case; with two arguments, the second is the title.
    EXPECT_EQ(L"0x00000000,", CallExternal(caller, 0, L"ADDFAVORITE", {L"http://b.example/", L"Title B"}));
    // No arguments and three arguments both add nothing, as the log below shows.
    CallExternal(caller, 0, L"addFavorite");
    CallExternal(caller, 0, L"addFavorite", {L"http://c.example/", L"C", L"x"});
    SetFavoritesShell(old);
    SetEnvironmentVariableA("PLENQ_SHELLHELPER_LOG", nullptr);
    // One line per favorite added: address, tab, title.
    EXPECT_EQ("http://a.example/\thttp://a.example/\nhttp://b.example/\tTitle B\n", ReadFileText(log));
}

TEST_F(ViewTest, DropTargetFallsBackToTheControlsTarget)
{
    ComPtr<IDocHostUIHandler> ui;
    ASSERT_TRUE(Query(SiteUnknown(), IID_IDocHostUIHandler, ui));
    // The application's current target is cleared, so each target below is seen as new.
    theApp.m_pDropTarget = nullptr;

    // Nothing to fall back to: nothing is handed out and the control keeps its own.
    IDropTarget* out = (IDropTarget*)1;
    // With no control target, nothing is handed out: E_NOTIMPL with a cleared out pointer.
    EXPECT_EQ(E_NOTIMPL, ui->GetDropTarget(nullptr, &out));
    EXPECT_EQ(nullptr, out);
    CountingDropTarget control;
    // A null out pointer is refused without taking a reference on the control's target.
    EXPECT_EQ(E_POINTER, ui->GetDropTarget(&control, nullptr));
    EXPECT_EQ(1, control.refs);

    // The site wraps the control's target in a new page target, makes that the application's
    // current target and hands it out. The wrapper holds one reference on the control's target,
    // which makes its count 2.
    ASSERT_EQ(S_OK, ui->GetDropTarget(&control, &out));
    ASSERT_TRUE(out);
    EXPECT_NE(static_cast<IDropTarget*>(&control), out);
    EXPECT_EQ(static_cast<IDropTarget*>(theApp.m_pDropTarget), out);  // the application's current one
    EXPECT_EQ(2, control.refs);
    // What the page takes (it answers a copy twice running) goes to the control's target.
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, plenqtest::MakeTextBlock("text"));
    IDataObject* data = source.GetDataObject();
    DWORD effect = DROPEFFECT_COPY;
    POINTL pt = {1, 1};
    EXPECT_EQ(S_OK, out->DragEnter(data, 0, pt, &effect));
    EXPECT_EQ(S_OK, out->DragOver(0, pt, &effect));
    EXPECT_EQ(S_OK, out->DragOver(0, pt, &effect));
    EXPECT_EQ(S_OK, out->DragLeave());
    EXPECT_EQ(S_OK, out->Drop(data, 0, pt, &effect));
    // Each drag call was passed to the control's target exactly once.
    EXPECT_EQ(1, control.enters);
    EXPECT_EQ(2, control.overs);
    EXPECT_EQ(1, control.leaves);
    EXPECT_EQ(1, control.drops);
    data->Release();

    // A new page gets a new target; the old one lives while its page holds it.
    CountingDropTarget second;
    IDropTarget* out2 = nullptr;
    ASSERT_EQ(S_OK, ui->GetDropTarget(&second, &out2));
    EXPECT_NE(out, out2);
    EXPECT_EQ(static_cast<IDropTarget*>(theApp.m_pDropTarget), out2);
    // Still 2: the first wrapper is held by `out`, although the application's current target is
    // now the second.
    EXPECT_EQ(2, control.refs);
    out->Release();  // the first page lets go: its target and the control's go with it
    EXPECT_EQ(1, control.refs);
    out2->Release();
    // Besides the second control target's own reference, only the application's current wrapper
    // still holds it.
    EXPECT_EQ(2, second.refs);  // still held by the application's current target
    theApp.m_pDropTarget->Release();
    theApp.m_pDropTarget = nullptr;
    EXPECT_EQ(1, second.refs);

    // Without the control's target the page takes nothing; a drag without data is a copy.
    CPageDropTarget* bare = new CPageDropTarget(nullptr);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, bare->DragEnter(nullptr, 0, pt, &effect));
    EXPECT_EQ((DWORD)DROPEFFECT_COPY, effect);
    EXPECT_EQ(E_INVALIDARG, bare->DragOver(0, pt, nullptr));
    bare->Release();
}

// ---- Page events -----------------------------------------------------------------------------

TEST_F(ViewTest, LoadingAPageUpdatesTheTabsState)
{
    // The fake gives this title to a page at that address.
    m_fake.PageTitle(L"http://a.test/", L"页面甲");
    ASSERT_TRUE(Load(m_view, "http://a.test/"));
    CChildFrame* frame = m_view->GetChildFrame();
    EXPECT_EQ("http://a.test/", m_view->m_strUrl.str());
    EXPECT_EQ("页面甲", frame->m_strTitle.str());
    EXPECT_EQ("页面甲", m_view->m_strTitle.str());
    EXPECT_EQ("页面甲", TabText(Strip(), 0));
    // -10 marks a finished load, as ProgressPercent's table shows.
    EXPECT_EQ(-10, m_view->m_nProgress);
    EXPECT_EQ(kTabIconComplete, m_view->m_nTabImage);
    EXPECT_EQ(kTabIconComplete, TabImage(Strip(), 0));
    EXPECT_EQ(-10, m_main->Tabs().m_nShownProgress);  // the control's last progress report: done
    // The control's status texts: the address while loading, then an empty one.
    EXPECT_EQ((Texts{"http://a.test/", ""}), TakeStatusTexts());
    // After the first page there is nothing to go back to.
    EXPECT_EQ(0, m_view->m_bCanBack);

    ASSERT_TRUE(Load(m_view, "http://b.test/"));
    EXPECT_EQ(1, m_view->m_bCanBack);
    EXPECT_EQ(0, m_view->m_bCanForward);
    // Goes back one step; the loop waits until the fake's history position is 0 and it is idle.
    m_view->GoBackSteps(1);
    ASSERT_TRUE(PumpUntil([&] { return m_fake.GetInt("pos") == 0 && !m_fake.GetInt("busy"); }, 5000));
    EXPECT_EQ(0, m_view->m_bCanBack);
    EXPECT_EQ(1, m_view->m_bCanForward);
    EXPECT_EQ("http://a.test/", m_view->m_strUrl.str());

    // A fixed title stays on the tab.
    frame->m_strFixedTitle = "Fixed";
    ASSERT_TRUE(m_fake.Title(L"Changed"));
    EXPECT_EQ("Changed", frame->m_strTitle.str());
    EXPECT_EQ("页面甲", TabText(Strip(), 0));
}

TEST_F(ViewTest, PageTitleBecomesTheTitleOfItsTypedAddress)
{
    struct Case
    {
        const char* page;
        const char* typed;  // the typed address in the table and the box
        const wchar_t* title;
        const char* stored;  // the typed address's title afterwards
    } cases[] = {
        {"http://www.news.test/", "http://news.test", L"新闻首页", "新闻首页"},
        {"http://example.test/a/b.htm", "http://example.test", L"Example", "Example"},
        {"http://www.news.test/", "http://news.test", L"http://www.news.test/ 无法显示网页", "_"},  // error page
        {"http://www.news.test/", "http://news.test", L"about:blank", "_"},
        {"http://other.test/", "http://news.test", L"Other", "_"},  // no typed address leads here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + std::string(" / ") + c.typed);
        ASSERT_TRUE(Load(m_view, c.page));
        // The table holds just the typed address, with the placeholder title "_", before each
        // title event.
        m_main->AddressInputPart().m_typedUrlTitles.RemoveAll();
        m_main->AddressInputPart().m_typedUrlTitles[c.typed] = "_";
        CString shown;
        RecordingBox box(&shown);
        box.items.push_back(c.typed);
        // The recording box stands in for the address box only during the title event; the typed
        // address is its single entry.
        m_main->AddressInputPart().m_pAddressInput = &box;
        ASSERT_TRUE(m_fake.Title(c.title));
        m_main->AddressInputPart().m_pAddressInput = nullptr;
        CString stored;
        EXPECT_TRUE(m_main->AddressInputPart().m_typedUrlTitles.Lookup(c.typed, stored));
        // The title is stored only when the page's key is the typed address and the title is
        // neither an error-page title nor about:blank; otherwise "_" stays.
        EXPECT_EQ(std::string(c.stored), stored.str());
    }
}

TEST_F(ViewTest, TitlesOnTheTabAreCutToTabSize)
{
    ASSERT_TRUE(Load(m_view, "http://t.test/"));
    struct Case
    {
        int tabSize;
        const wchar_t* title;
        const char* tab;
    } cases[] = {
        {20, L"短标题", "短标题"},
        {5, L"新标题页", "新标"},
        {4, L"新标题页", "新标"},
        {6, L"ab新标题", "ab新标"},
        {7, L"ab新标题", "ab新标"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        m_main->FrameOptions().m_nTabSize = c.tabSize;
        ASSERT_TRUE(m_fake.Title(c.title));
        EXPECT_EQ(std::string(c.tab), TabText(Strip(), 0));
        EXPECT_EQ(CString(c.title).str(), m_view->GetChildFrame()->m_strTitle.str());  // the frame keeps it whole
    }
}

TEST_F(ViewTest, ProgressOfTheShownTabDrivesItsIconAndTheStatusBar)
{
    struct Case
    {
        long progress, max;
        int state, icon;
    } cases[] = {
        {0, 100, 0, 1},   {10, 100, 10, 1},  {34, 100, 34, 2},    {70, 100, 70, 3},  {100, 100, 100, 3},
        {-1, 100, -10, 9}, {0, 0, -10, 9},   {5, 50, -10, 9},     {300, 1000, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + "/" + std::to_string(c.max));
        // The icon and the shown progress are reset to values no case produces, so each case
        // proves they were written.
        m_view->m_nTabImage = -1;
        m_main->Tabs().m_nShownProgress = 99999;
        ASSERT_TRUE(m_fake.Progress(c.progress, c.max));
        EXPECT_EQ(c.state, m_view->m_nProgress);
        EXPECT_EQ(c.state, m_main->Tabs().m_nShownProgress);
        EXPECT_EQ(c.icon, m_view->m_nTabImage);
        EXPECT_EQ(c.icon, TabImage(Strip(), 0));
    }

    // A complete page keeps a blank tab's icon; a locked or protected tab shows that instead.
    struct Done
    {
        int locked, protectedTab, before, after;
    } done[] = {
        {0, 0, 0, 0}, {0, 0, 9, 9}, {0, 0, 3, 9}, {1, 0, 3, 4}, {0, 1, 3, 6}, {1, 1, 0, 4},
    };
    CChildFrame* frame = m_view->GetChildFrame();
    for (const Done& d : done) {
        SCOPED_TRACE(std::to_string(d.locked) + std::to_string(d.protectedTab) + std::to_string(d.before));
        frame->m_bLocked = d.locked;
        frame->m_bProtected = d.protectedTab;
        m_view->m_nTabImage = d.before;
        ASSERT_TRUE(m_fake.Progress(-1, 100));
        EXPECT_EQ(d.after, m_view->m_nTabImage);
    }
    frame->m_bLocked = frame->m_bProtected = 0;

    // Without ShowRead a complete tab shows no state icon.
    g_bShowRead = 0;
    m_view->m_nTabImage = 2;
    ASSERT_TRUE(m_fake.Progress(-1, 100));
    EXPECT_EQ(-1, m_view->m_nTabImage);
    EXPECT_EQ(-1, TabImage(Strip(), 0));
}

TEST_F(ViewTest, BackgroundTabsChangeOnlyWhenTheirPageCompletes)
{
    CPlenqExplorerView* other = AddTab();
    ASSERT_TRUE(other);
    // Not the shown tab, so its reports must leave the status bar and the shown progress alone.
    other->m_bActive = 0;
    FakeBrowserDriver fake(other->m_wndBrowser.m_hWnd);
    TakeStatusTexts();
    // A marker value, which stays 42 only if the background tab never touches the shown progress.
    m_main->Tabs().m_nShownProgress = 42;

    ASSERT_TRUE(fake.Progress(50, 100));
    ASSERT_TRUE(fake.Status(L"background text"));
    // Before completion a background tab changes neither its progress nor its icon.
    EXPECT_EQ(-1, other->m_nProgress);
    EXPECT_EQ(-1, other->m_nTabImage);
    EXPECT_EQ(42, m_main->Tabs().m_nShownProgress);
    EXPECT_EQ(Texts{}, TakeStatusTexts());

    // On completion it takes the background-loaded icon and progress -10, and still posts no
    // status text.
    ASSERT_TRUE(Load(other, "http://background.test/"));
    EXPECT_EQ(kTabIconLoadedInBackground, other->m_nTabImage);
    EXPECT_EQ(kTabIconLoadedInBackground, TabImage(Strip(), 1));
    EXPECT_EQ(-10, other->m_nProgress);
    EXPECT_EQ(Texts{}, TakeStatusTexts());
    EXPECT_EQ(42, m_main->Tabs().m_nShownProgress);
    EXPECT_EQ("http://background.te", TabText(Strip(), 1));  // cut to TabSize (20)

    // Only the shown tab's title becomes the main window's.
    SendMessageA(Strip(), TCM_SETCURSEL, 0, 0);
    ASSERT_TRUE(m_fake.Title(L"shown title"));
    char text[64] = "";
    GetWindowTextA(m_recorder, text, sizeof text);
    EXPECT_STREQ("shown title", text);
    ASSERT_TRUE(fake.Title(L"background title"));
    GetWindowTextA(m_recorder, text, sizeof text);
    EXPECT_STREQ("shown title", text);
}

TEST_F(ViewTest, ALockedHomePageIsPutBackWhenAPageCompletes)
{
    const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";
    // The guard puts the user's original start page back when the test ends.
    plenqtest::RegValueGuard guard(HKEY_CURRENT_USER, kIeMain, "Start Page");
    auto startPage = [&] { return plenqtest::RegString(HKEY_CURRENT_USER, kIeMain, "Start Page"); };
    // The page the lock keeps and restores.
    m_main->LockedHomePage() = "http://locked.test/";

    // Unlocked: a page that changed the start page keeps it.
    g_bLockHomepage = 0;
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, kIeMain, "Start Page", "http://changed.test/"));
    ASSERT_TRUE(Load(m_view, "http://one.test/"));
    EXPECT_EQ("http://changed.test/", startPage());

    // Locked: the kept page is put back.
    g_bLockHomepage = 1;
    ASSERT_TRUE(Load(m_view, "http://two.test/"));
    // With the lock on, completing a page puts the kept page back over the changed one.
    EXPECT_EQ("http://locked.test/", startPage());

    // A blank start page is what the user chose: it becomes the kept one.
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, kIeMain, "Start Page", "about:blank"));
    ASSERT_TRUE(Load(m_view, "http://three.test/"));
    EXPECT_EQ("about:blank", startPage());
    EXPECT_STREQ("about:blank", m_main->LockedHomePage());
}

TEST_F(ViewTest, StatusTextsOfTheShownTab)
{
    ASSERT_TRUE(m_fake.Status(L"Opening page"));
    EXPECT_EQ(Texts{"Opening page"}, TakeStatusTexts());

    // Page texts are dropped while scrolling texts are suppressed; the control's are not.
    g_bDisScrollText = 1;
    // With scroll texts suppressed, the page's text is dropped while "Done", which passes
    // IsControlStatusText, is still posted.
    ASSERT_TRUE(m_fake.Status(L"欢迎光临本站"));
    ASSERT_TRUE(m_fake.Status(L"Done"));
    EXPECT_EQ(Texts{"Done"}, TakeStatusTexts());
    g_bDisScrollText = 0;
    ASSERT_TRUE(m_fake.Status(L"欢迎光临本站"));
    EXPECT_EQ(Texts{"欢迎光临本站"}, TakeStatusTexts());

    // An empty text right after another empty one is not posted again.
    for (const wchar_t* text : {L"", L"", L"x", L"", L""}) ASSERT_TRUE(m_fake.Status(text));
    EXPECT_EQ((Texts{"", "x", ""}), TakeStatusTexts());

    // A closing tab posts nothing.
    m_view->m_bClosing = 1;
    ASSERT_TRUE(m_fake.Status(L"late"));
    EXPECT_EQ(Texts{}, TakeStatusTexts());
    m_view->m_bClosing = 0;
}

TEST_F(ViewTest, ClosingViewIgnoresTitlesAndCompletion)
{
    ASSERT_TRUE(Load(m_view, "http://first.test/"));
    m_view->m_bClosing = 1;
    int image = m_view->m_nTabImage;
    ASSERT_TRUE(m_fake.Title(L"ignored"));
    EXPECT_EQ("http://first.test/", m_view->GetChildFrame()->m_strTitle.str());
    m_view->m_nProgress = 5;
    // A direct DocumentComplete on a closing view leaves the progress at 5 and the icon as it was.
    m_view->DocumentComplete(m_view->GetBrowser(), L"http://first.test/");
    EXPECT_EQ(5, m_view->m_nProgress);
    EXPECT_EQ(image, m_view->m_nTabImage);
    m_view->m_bClosing = 0;
}

TEST_F(ViewTest, FinishedLoadOfTheShownTabTakesTheFocus)
{
    CChildFrame* frame = m_view->GetChildFrame();
    ::SendMessageA(m_host->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)frame->m_hWnd, 0);
    ASSERT_EQ(frame, m_main->GetActiveChildFrame());
    // The fake control's page window sits inside its document-view child.
    HWND docView = FindWindowExA(m_view->m_wndBrowser.m_hWnd, nullptr, "Shell DocObject View", nullptr);
    HWND inPage = FindWindowExA(docView, nullptr, "Internet Explorer_Server", nullptr);
    ASSERT_TRUE(inPage);
    enum Focus { kInPage, kOutside };
    struct Case
    {
        const char* what;
        int focusSwitch;
        const char* url;
        long progress, max;
        Focus before;
        int boxFocused;    // times the address box was given the focus
        bool viewFocused;  // the view took the focus from the page's window
    } cases[] = {
        {"blank tab", 1, "about:blank", 0, 0, kInPage, 1, false},
        {"page, focus in it", 1, "http://f.test/", 0, 0, kInPage, 0, true},
        {"page, focus elsewhere", 1, "http://f.test/", 0, 0, kOutside, 0, false},
        {"switch off", 0, "about:blank", 0, 0, kInPage, 0, false},
        {"switch off, page", 0, "http://f.test/", 0, 0, kInPage, 0, false},
        {"not the finished report", 1, "about:blank", -1, 100, kInPage, 0, false},
        {"still loading", 1, "http://f.test/", 100, 100, kInPage, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->m_bFocusAfterLoad = c.focusSwitch;
        m_view->m_strUrl = c.url;
        CString shown;
        RecordingBox box(&shown);
        m_main->AddressInputPart().m_pAddressInput = &box;
        ::SetFocus(c.before == kInPage ? inPage : Strip());
        // A short pump lets the focus change settle before it is read.
        PumpUntil([] { return false; }, 20);
        HWND before = ::GetFocus();
        ASSERT_TRUE(m_fake.Progress(c.progress, c.max));
        PumpUntil([] { return false; }, 30);
        m_main->AddressInputPart().m_pAddressInput = nullptr;
        EXPECT_EQ(c.boxFocused, box.focused);
        EXPECT_EQ(c.viewFocused ? m_view->m_hWnd : before, ::GetFocus());
    }

    // A tab that is not the one shown leaves the focus alone.
    CPlenqExplorerView* other = AddTab();
    ASSERT_TRUE(other);
    other->m_bActive = 1;
    other->m_strUrl = "about:blank";
    ::SendMessageA(m_host->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)frame->m_hWnd, 0);
    m_main->m_bFocusAfterLoad = 1;
    CString shown;
    RecordingBox box(&shown);
    m_main->AddressInputPart().m_pAddressInput = &box;
    FakeBrowserDriver fake(other->m_wndBrowser.m_hWnd);
    ASSERT_TRUE(fake.Progress(0, 0));
    m_main->AddressInputPart().m_pAddressInput = nullptr;
    EXPECT_EQ(0, box.focused);
}

// ---- Document completion ---------------------------------------------------------------------

TEST_F(ViewTest, DocumentIsCompleteOnlyWhenTheTopLevelDocumentIs)
{
    ASSERT_TRUE(Load(m_view, "http://frames.test/"));
    IWebBrowser2* top = m_view->GetBrowser();
    // One reference, held by the test; the expectations at the end show whether the view still
    // holds any.
    FrameDispatch* frame = new FrameDispatch;

    // Top-level page with a frame: the frame's completion does not complete the page.
    m_view->m_nProgress = 40;
    // The top-level NavigateComplete2 is recorded as the top dispatch; the frame's one that
    // follows does not replace it.
    m_view->NavigateComplete2(top, L"http://frames.test/");
    m_view->NavigateComplete2(frame, L"http://frames.test/inner.htm");
    EXPECT_TRUE(SameComObject(m_view->m_pTopDispatch, top));
    // The frame's DocumentComplete leaves the progress at 40; only the top-level one completes the
    // page.
    m_view->DocumentComplete(frame, L"http://frames.test/inner.htm");
    EXPECT_EQ(40, m_view->m_nProgress);
    // The top-level DocumentComplete completes the page and clears the recorded dispatch.
    m_view->DocumentComplete(top, L"http://frames.test/");
    EXPECT_EQ(-10, m_view->m_nProgress);
    EXPECT_EQ(nullptr, m_view->m_pTopDispatch);

    // A frame that navigates on its own completes by itself.
    ASSERT_TRUE(m_fake.FrameComplete(L"http://frames.test/ad.htm"));
    EXPECT_EQ(nullptr, m_view->m_pTopDispatch);
    EXPECT_EQ(-10, m_view->m_nProgress);
    EXPECT_EQ(1, frame->refs);
    frame->Release();
}

TEST_F(ViewTest, StoppedFrameLoadDoesNotKeepTheNextPageFromCompleting)
{
    ASSERT_TRUE(Load(m_view, "http://one.test/"));
    // A frame of the page starts loading on its own and is stopped: no DocumentComplete.
    FrameDispatch* frame = new FrameDispatch;
    // With no top-level navigation under way, the frame's NavigateComplete2 is recorded as the top
    // dispatch and a reference is taken on it.
    m_view->NavigateComplete2(frame, L"http://one.test/frame.htm");
    EXPECT_EQ(static_cast<IDispatch*>(frame), m_view->m_pTopDispatch);
    EXPECT_EQ(2, frame->refs);  // held, so a freed frame can never match a new one

    // The next page completes, and the tab shows it.
    m_view->m_nTabImage = 1;
    // The next page still completes, and the recorded frame is released, back to one reference.
    ASSERT_TRUE(Load(m_view, "http://two.test/"));
    EXPECT_EQ(-10, m_view->m_nProgress);
    EXPECT_EQ(nullptr, m_view->m_pTopDispatch);
    EXPECT_EQ(kTabIconComplete, m_view->m_nTabImage);
    EXPECT_EQ(1, frame->refs);
    frame->Release();

    // The same when the top-level page had completed its navigation but not its document.
    m_view->NavigateComplete2(m_view->GetBrowser(), L"http://two.test/");
    m_view->NavigateComplete2(frame = new FrameDispatch, L"http://two.test/f.htm");
    m_view->Stop();
    ASSERT_TRUE(Load(m_view, "http://three.test/"));
    EXPECT_EQ(-10, m_view->m_nProgress);
    EXPECT_EQ(nullptr, m_view->m_pTopDispatch);
    frame->Release();
}

TEST_F(ViewTest, BlankTabShowsAnAddressFromTheClipboard)
{
    struct Case
    {
        int monitor;
        const char* clipboard;
        const char* address;  // what the address box shows afterwards
    } cases[] = {
        {1, "http://clip.test/", "http://clip.test/"},
        {1, "not an address", "-"},
        {2, "not an address", "not an address"},
        {0, "http://clip.test/", "about:blank"},
        {1, "", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.monitor) + c.clipboard);
        ASSERT_TRUE(OpenClipboard(nullptr));
        // The clipboard is emptied; an empty case leaves it without text.
        EmptyClipboard();
        if (*c.clipboard) {
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, strlen(c.clipboard) + 1);
            strcpy((char*)GlobalLock(h), c.clipboard);
            GlobalUnlock(h);
            // After SetClipboardData the clipboard owns the memory, so it is not freed here.
            SetClipboardData(CF_TEXT, h);
        }
        CloseClipboard();
        m_main->FrameOptions().m_bBlankMonitorClip = c.monitor;
        CString shown = "-";
        RecordingBox box(&shown);
        m_main->AddressInputPart().m_pAddressInput = &box;
        m_view->m_strUrl = "about:blank";
        // Completion of a blank page is called directly, with the recording box in place.
        m_view->DocumentComplete(m_view->GetBrowser(), L"about:blank");
        m_main->AddressInputPart().m_pAddressInput = nullptr;
        EXPECT_EQ(std::string(c.address), shown.str());
    }
}

// ---- Closing, spoofing and named targets ------------------------------------------------------

TEST_F(ViewTest, PageThatClosesItsWindowClosesItsTab)
{
    CPlenqExplorerView* other = AddTab();
    ASSERT_TRUE(other);
    CChildFrame* frame = other->GetChildFrame();
    ASSERT_EQ(2, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));
    FakeBrowserDriver fake(other->m_wndBrowser.m_hWnd);
    // The page closes its own window: both the view and its frame are marked closing at once.
    ASSERT_TRUE(fake.Close());
    EXPECT_EQ(1, other->m_bClosing);
    EXPECT_EQ(1, frame->m_bClosing);
    // The tab goes from the message loop, not inside the control's call.
    EXPECT_TRUE(g_closeRequests.empty());
    ASSERT_TRUE(PumpUntil([] { return !g_closeRequests.empty(); }, 3000));
    EXPECT_EQ(std::vector<CChildFrame*>{frame}, g_closeRequests);
    EXPECT_EQ(1, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));
    // The remaining tab is now index 0.
    EXPECT_EQ(0, m_main->FindTabIndex(m_view->GetChildFrame()));
    // The view that stays is untouched.
    EXPECT_EQ(0, m_view->m_bClosing);
}

TEST_F(ViewTest, APageThatAsksToCloseItsWindowClosesItsTab)
{
    // As the real control does it: WindowClosing first, then the window goes.
    CPlenqExplorerView* other = AddTab();
    ASSERT_TRUE(other);
    CChildFrame* frame = other->GetChildFrame();
    FakeBrowserDriver fake(other->m_wndBrowser.m_hWnd);
    // WindowClosing alone leads to the same close request, and the other view is not marked
    // closing.
    ASSERT_TRUE(fake.WindowClosing());
    ASSERT_TRUE(PumpUntil([] { return !g_closeRequests.empty(); }, 3000));
    EXPECT_EQ(std::vector<CChildFrame*>{frame}, g_closeRequests);
    EXPECT_EQ(1, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(0, m_view->m_bClosing);
}

TEST_F(ViewTest, NavigationsThatDoNotGoAsPlannedStillLeaveTheTabRight)
{
    // A redirect: the tab follows the final address.
    ASSERT_TRUE(m_fake.NextNavigation(L"redirect", L"http://final.test/"));
    ASSERT_TRUE(Load(m_view, "http://start.test/"));
    EXPECT_STREQ("http://final.test/", m_view->m_strUrl);
    EXPECT_EQ("http://final.test/", TabText(Strip(), 0));
    EXPECT_EQ(-10, m_view->m_nProgress);

    // The title arrives only after the page completed: the tab and the frame take it.
    ASSERT_TRUE(m_fake.PageTitle(L"http://late.test/", L"Late title"));
    // The fake reports this page's title only after completion.
    ASSERT_TRUE(m_fake.NextNavigation(L"latetitle"));
    ASSERT_TRUE(Load(m_view, "http://late.test/"));
    EXPECT_EQ("Late title", TabText(Strip(), 0));
    EXPECT_STREQ("Late title", m_view->GetChildFrame()->m_strTitle);

    // A page with a frame, in an ordinary navigation: complete once the page itself is.
    ASSERT_TRUE(m_fake.NextNavigation(L"frames", L"http://framed.test/inner.htm"));
    ASSERT_TRUE(Load(m_view, "http://framed.test/"));
    EXPECT_EQ(-10, m_view->m_nProgress);
    EXPECT_EQ(nullptr, m_view->m_pTopDispatch);
    EXPECT_STREQ("http://framed.test/", m_view->m_strUrl);

    // A server that cannot be reached: the control's error page is what the tab shows.
    ASSERT_TRUE(m_fake.NextNavigation(L"error"));
    ASSERT_TRUE(Load(m_view, "http://down.test/"));
    EXPECT_STREQ("res://ieframe.dll/navcancl.htm#http://down.test/", m_view->m_strUrl);
    EXPECT_EQ(-10, m_view->m_nProgress);
}

TEST_F(ViewTest, DestroyingTheViewDoesNotCloseItsTab)
{
    CPlenqExplorerView* other = AddTab();
    ASSERT_TRUE(other);
    CChildFrame* frame = other->GetChildFrame();
    long live = FakeBrowserLiveControls();
    other->DestroyWindow();  // deletes the view; its control goes with it
    PumpUntil([] { return false; }, 50);
    // Destroying the view alone neither marks the frame closing nor asks to close the tab; the
    // strip keeps both items, and one control fewer is alive.
    EXPECT_EQ(0, frame->m_bClosing);
    EXPECT_TRUE(g_closeRequests.empty());
    EXPECT_EQ(2, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(live - 1, FakeBrowserLiveControls());
}

TEST_F(ViewTest, SpoofedAddressesAreConfirmed)
{
    AfxSetMessageBoxHook(AnswerBox);
    // The address the view treats as spoofed in this test.
    const char* spoofed = "http://www.bank.test\x01@evil.test/";
    struct Case
    {
        int confirm;
        int answer;
        bool asked, cancelled, unsafe;
    } cases[] = {
        {1, IDYES, true, false, true},
        {0, IDNO, false, false, true},
        {1, IDNO, true, true, false},  // last: the tab closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.confirm) + "/" + std::to_string(c.answer));
        ASSERT_TRUE(Load(m_view, "http://plain.test/"));
        EXPECT_EQ(0, m_view->m_bUnsafeUrl);
        m_main->FrameOptions().m_bConfirmUnsafePage = c.confirm;
        g_boxAnswer = c.answer;
        g_boxCount = 0;
        long cancelled = m_fake.GetInt("cancelled");
        m_view->Navigate2(spoofed);
        EXPECT_EQ(c.asked ? 1 : 0, g_boxCount);
        if (c.asked) {
            // The question starts with the full address, followed right after it by a blank line.
            EXPECT_EQ(0u, g_boxText.find(spoofed));
            EXPECT_EQ(strlen(spoofed), g_boxText.find("\r\n\r\n"));
        }
        EXPECT_EQ(cancelled + (c.cancelled ? 1 : 0), m_fake.GetInt("cancelled"));
        EXPECT_EQ(c.cancelled ? 1 : 0, m_view->m_bClosing);
        EXPECT_EQ(c.unsafe ? 1 : 0, m_view->m_bUnsafeUrl);
        if (c.unsafe) {
            // The full address stays the tab's own and is what the view reports as its location.
            PumpUntil([&] { return !m_fake.GetInt("busy"); }, 5000);
            EXPECT_EQ(spoofed, m_view->m_strUrl.str());
            EXPECT_EQ(spoofed, m_view->GetLocationURL().str());
        } else {
            EXPECT_TRUE(PumpUntil([] { return !g_closeRequests.empty(); }, 3000));
            EXPECT_EQ(std::vector<CChildFrame*>{m_view->GetChildFrame()}, g_closeRequests);
            EXPECT_EQ(0, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));
        }
    }
}

TEST_F(ViewTest, NamedTargetGoesToTheTabThatCarriesTheName)
{
    ASSERT_TRUE(Load(m_view, "http://main.test/"));
    // This tab carries the window name "reader".
    m_view->m_strWindowName = "reader";

    // The tab the control opened for a link with target="reader" goes; the named tab loads it.
    CPlenqExplorerView* opened = AddTab();
    ASSERT_TRUE(opened);
    FakeBrowserDriver openedFake(opened->m_wndBrowser.m_hWnd);
    // A navigation aimed at "reader" from the new tab is cancelled there and the new tab closes;
    // the named tab loads the address instead.
    opened->Navigate2("http://main.test/article", 0, "reader");
    EXPECT_EQ(1, openedFake.GetInt("cancelled"));
    EXPECT_EQ(1, opened->m_bClosing);
    ASSERT_TRUE(PumpUntil([&] { return m_fake.Get("url") == L"http://main.test/article"; }, 5000));
    ASSERT_TRUE(PumpUntil([] { return !g_closeRequests.empty(); }, 3000));
    EXPECT_EQ(std::vector<CChildFrame*>{opened->GetChildFrame()}, g_closeRequests);
    EXPECT_EQ(1, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));

    // No such tab, a "No__Name" target, the option off, or a tab with an address of its own:
    // the page loads where it is; a usable name becomes the tab's window name.
    struct Case
    {
        const char* target;
        int option;
        const char* ownUrl;
        const char* windowName;
    } cases[] = {
        {"elsewhere", 1, "", "elsewhere"},
        {"No__Name7", 1, "", ""},
        {"reader", 0, "", ""},
        {"reader", 1, "http://own.test/", "reader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        m_main->FrameOptions().m_bUseTargetFrameName = c.option;
        CPlenqExplorerView* view = AddTab();
        ASSERT_TRUE(view);
        view->m_strUrl = c.ownUrl;
        FakeBrowserDriver fake(view->m_wndBrowser.m_hWnd);
        view->Navigate2("http://target.test/", 0, c.target);
        EXPECT_EQ(0, fake.GetInt("cancelled"));
        EXPECT_EQ(0, view->m_bClosing);
        EXPECT_EQ(std::string(c.windowName), view->m_strWindowName.str());
    }
}

// ---- Input in the page -----------------------------------------------------------------------

TEST_F(ViewTest, MousePressesInThePageAreRecorded)
{
    // The right-button gesture option is on for every case.
    m_main->FrameOptions().m_bRMouseGesture = 1;
    struct Case
    {
        int killAutoWin, linkInNew, locked;
        UINT press;
        int clickState, userInput;
        bool capture;
    } cases[] = {
        {1, 0, 0, WM_LBUTTONDOWN, 0, 1, false},
        {0, 1, 0, WM_LBUTTONDOWN, 0, 1, false},
        {0, 0, 1, WM_LBUTTONDOWN, 0, 1, false},
        {1, 0, 0, WM_RBUTTONDOWN, 1, 0, true},
        {1, 0, 0, WM_MBUTTONDOWN, 0, 7, false},  // 7: untouched
        {0, 0, 0, WM_LBUTTONDOWN, 5, 7, false},  // without the switches nothing is recorded
        {0, 0, 0, WM_RBUTTONDOWN, 5, 7, true},
    };
    CChildFrame* frame = m_view->GetChildFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press) + " " + std::to_string(c.killAutoWin) + std::to_string(c.linkInNew) +
                     std::to_string(c.locked));
        g_bKillAutoWin = c.killAutoWin;
        g_bLinkInNewWindow = c.linkInNew;
        frame->m_bLocked = c.locked;
        // Marker values no case produces, so each expectation shows whether the press wrote the
        // field.
        m_view->m_nClickState = 5;
        m_view->m_bUserInput = 7;
        m_view->m_bGestureCapture = 0;
        m_main->m_gestures.m_bGestureStarted = 0;
        // Capture is released first, so the capture check starts clean.
        ReleaseCapture();
        // The press arrives as a WM_PARENTNOTIFY with the button message in wParam and view-client
        // coordinates in lParam.
        m_view->SendMessage(WM_PARENTNOTIFY, c.press, MAKELPARAM(30, 40));
        // Page coordinates: the client area of the window that shows the page.
        POINT page = {30, 40};
        HWND docView = FindWindowExA(m_view->m_wndBrowser.m_hWnd, nullptr, "Shell DocObject View", nullptr);
        HWND server = FindWindowExA(docView, nullptr, "Internet Explorer_Server", nullptr);
        ASSERT_TRUE(server);
        MapWindowPoints(m_view->m_hWnd, server, &page, 1);
        EXPECT_EQ(c.clickState, m_view->m_nClickState);
        EXPECT_EQ(c.userInput, m_view->m_bUserInput);
        EXPECT_EQ(c.capture ? 1 : 0, m_view->m_bGestureCapture);
        EXPECT_EQ(c.capture ? 1 : 0, m_main->m_gestures.m_bGestureStarted);
        EXPECT_EQ(c.capture, GetCapture() == m_view->m_hWnd);
        // The press point is recorded in page coordinates in every case.
        EXPECT_EQ(page.x, m_main->m_gestures.m_ptPress.x);
        EXPECT_EQ(page.y, m_main->m_gestures.m_ptPress.y);
        if (c.press == WM_LBUTTONDOWN && c.userInput == 1) {
            EXPECT_EQ(page.x, m_view->m_clickPoint.x);
        }
        if (c.capture) {
            EXPECT_EQ(page.y, m_view->m_gestureStart.y);
        }
        // A left release ends the capture.
        m_view->SendMessage(WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(0, m_view->m_bGestureCapture);
        EXPECT_NE(m_view->m_hWnd, GetCapture());
    }
    frame->m_bLocked = 0;
}

TEST_F(ViewTest, EnterAndRockerKeysInPreTranslation)
{
    // A plain Enter: the key-up goes on as a character, and the user's input is recorded.
    m_view->m_bUserInput = 0;
    // Enter's key-down records user input and the time of it.
    MSG down = {m_view->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    m_view->PreTranslateMessage(&down);
    EXPECT_EQ(1, m_view->m_bUserInput);
    EXPECT_NE(0, m_view->m_inputTime);
    MSG up = {m_view->m_hWnd, WM_KEYUP, VK_RETURN, 0};
    m_view->PreTranslateMessage(&up);
    // The matching key-up is changed in place into WM_CHAR.
    EXPECT_EQ((UINT)WM_CHAR, up.message);
    // A second key-up without a key-down before it stays a key-up.
    MSG again = {m_view->m_hWnd, WM_KEYUP, VK_RETURN, 0};
    m_view->PreTranslateMessage(&again);
    EXPECT_EQ((UINT)WM_KEYUP, again.message);

    // A right release after a rocker action is swallowed once.
    m_main->m_gestures.m_bGestureRelease = 1;
    MSG rup = {m_view->m_hWnd, WM_RBUTTONUP, 0, 0};
    // The first right release after a rocker action is swallowed and clears the flag; the next one
    // passes.
    EXPECT_TRUE(m_view->PreTranslateMessage(&rup));
    EXPECT_EQ(0, m_main->m_gestures.m_bGestureRelease);
    EXPECT_FALSE(m_view->PreTranslateMessage(&rup));

    // A left release records the input and forgets the approved address.
    m_view->m_strApprovedUrl = "http://approved.test/";
    m_view->m_bUserInput = 0;
    MSG lup = {m_view->m_hWnd, WM_LBUTTONUP, 0, 0};
    EXPECT_FALSE(m_view->PreTranslateMessage(&lup));
    EXPECT_EQ(1, m_view->m_bUserInput);
    EXPECT_TRUE(m_view->m_strApprovedUrl.IsEmpty());
    // The middle button runs its command through the main window; the link commands wait
    // for the link under the cursor and are not taken here.
    MSG middle = {m_view->m_hWnd, WM_MBUTTONDOWN, MK_MBUTTON, 0};
    // A plain middle-button command is taken and posted to the main window; 33225 is not taken
    // here, and 0 means no command.
    m_main->FrameOptions().m_nMButtonDown = 32772;
    EXPECT_TRUE(m_view->PreTranslateMessage(&middle));
    m_main->FrameOptions().m_nMButtonDown = 33225;
    EXPECT_FALSE(m_view->PreTranslateMessage(&middle));
    m_main->FrameOptions().m_nMButtonDown = 0;
    EXPECT_FALSE(m_view->PreTranslateMessage(&middle));
    PumpUntil([] { return false; }, 30);
    // Only the first middle press posted a command.
    EXPECT_EQ(std::vector<UINT>{32772}, g_commands);
    // No message: handled.
    EXPECT_TRUE(m_view->PreTranslateMessage(nullptr));
}

TEST_F(ViewTest, RockerWheelAndCtrlArrowsRunTheirCommands)
{
    // The commands for the two rocker orders.
    m_main->FrameOptions().m_nLeftRight = 32801;
    m_main->FrameOptions().m_nRightLeft = 32802;
    enum { kPlain, kCtrl };
    struct Case
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        int wheelTab, keys;
        bool handled;
        UINT command;  // 0: none
        bool released;  // the capture was released and the release flag set
    } cases[] = {
        {"right up, left held", WM_RBUTTONUP, MK_LBUTTON, 1, kPlain, true, 32801, false},
        {"right up alone", WM_RBUTTONUP, 0, 1, kPlain, false, 0, false},
        {"right up, both held", WM_RBUTTONUP, MK_LBUTTON | MK_SHIFT, 1, kPlain, false, 0, false},
        {"left up, right held", WM_LBUTTONUP, MK_RBUTTON, 1, kPlain, true, 32802, true},
        {"wheel forward, right held", WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON, 120), 1, kPlain, true, 32934, true},
        {"wheel backward, right held", WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON, -120), 1, kPlain, true, 32935, true},
        {"wheel without WheelTab", WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON, 120), 0, kPlain, false, 0, false},
        {"wheel alone", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 1, kPlain, false, 0, false},
        {"Ctrl+Left", WM_KEYDOWN, VK_LEFT, 1, kCtrl, true, 32934, false},
        {"Ctrl+Right", WM_KEYDOWN, VK_RIGHT, 1, kCtrl, true, 32935, false},
        {"Left", WM_KEYDOWN, VK_LEFT, 1, kPlain, false, 0, false},
    };
    BYTE saved[256];
    GetKeyboardState(saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BYTE keys[256];
        memcpy(keys, saved, sizeof keys);
        // Sets the thread's keyboard state, which is where the Ctrl check reads from.
        keys[VK_CONTROL] = c.keys == kCtrl ? 0x80 : 0;
        SetKeyboardState(keys);
        m_main->FrameOptions().m_bWheelTab = c.wheelTab;
        m_main->m_gestures.m_bGestureRelease = 0;
        // A capture in progress and a marker press time, so the expectations show what each
        // message cleared.
        m_view->m_bGestureCapture = 1;
        m_view->m_rightDownTime = 5;
        TakeStatusTexts();
        g_commands.clear();
        MSG msg = {m_view->m_hWnd, c.message, c.wParam, 0};
        EXPECT_EQ(c.handled, m_view->PreTranslateMessage(&msg) != FALSE);
        PumpUntil([] { return false; }, 20);
        EXPECT_EQ(c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{}, g_commands);
        // Only the cases marked released set the release flag and end the capture.
        EXPECT_EQ(c.released ? 1 : 0, m_main->m_gestures.m_bGestureRelease);
        EXPECT_EQ(c.released ? 0 : 1, m_view->m_bGestureCapture);
        if (c.message == WM_RBUTTONUP && c.handled) {
            EXPECT_EQ(0, m_view->m_rightDownTime);
        }
        if (c.message == WM_LBUTTONUP && c.handled) {
            EXPECT_EQ(0, m_view->m_inputTime);  // a rocker action is no click on the page
        }
    }
    SetKeyboardState(saved);
    m_view->m_bGestureCapture = 0;
}

TEST_F(ViewTest, CtrlArrowsSwitchTabsOnlyOutsideTextFields)
{
    ASSERT_TRUE(Load(m_view, "http://form.test/"));
    struct Case
    {
        const wchar_t* tag;
        const wchar_t* type;
        bool switches;
    } cases[] = {
        {L"", L"", true},  // no focused element
        {L"INPUT", L"", false},  // an input without a type is a text field
        {L"input", L"text", false},
        {L"INPUT", L"Password", false},
        {L"TEXTAREA", L"", false},
        {L"INPUT", L"checkbox", true},
        {L"A", L"", true},
    };
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE keys[256];
    memcpy(keys, saved, sizeof keys);
    // Ctrl is held for every case.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CString(c.tag)) + "/" + std::string(CString(c.type)));
        ASSERT_TRUE(m_fake.ActiveElement(c.tag, c.type));
        g_commands.clear();
        MSG msg = {m_view->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0};
        EXPECT_EQ(c.switches, m_view->PreTranslateMessage(&msg) != FALSE);
        PumpUntil([] { return false; }, 20);
        EXPECT_EQ(c.switches ? std::vector<UINT>{32935} : std::vector<UINT>{}, g_commands);
    }
    SetKeyboardState(saved);
    // No element is left focused for later tests.
    m_fake.ActiveElement(L"");
}

TEST_F(ViewTest, OnlyAPageSentWithPrivacyCountsAsSecure)
{
    struct Case
    {
        const char* url;
        const wchar_t* protocol;
        int secure;
    } cases[] = {
        {"https://plain.test/", L"HyperText Transfer Protocol", 0},
        {"https://private.test/", L"HyperText Transfer Protocol with Privacy", 1},
        {"http://private.test/", L"HyperText Transfer Protocol with Privacy", 0},
        {"https://again.test/", L"HyperText Transfer Protocol", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(m_fake.Protocol(c.protocol));
        ASSERT_TRUE(Load(m_view, c.url));
        EXPECT_EQ(c.secure, m_view->m_bSecure);
    }
}

// ---- Other operations ------------------------------------------------------------------------

TEST_F(ViewTest, PanelBrowserOpensThePagesNewWindowsAsTabs)
{
    // A side-bar panel's browser: the control, navigated through its Navigate method.
    CWnd panel;
    // The parent window the panel browsers are created in.
    ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), "panel", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 300}, m_host,
                             4711));
    struct Case
    {
        UINT id;
        const char* newWindow;  // what became of the window the page opened
        int tabsAdded;
    } cases[] = {
        {kPanelBrowserId, "dispatch-navigated", 1},
        {kSpareBrowserId, "dispatch-navigated", 1},
        {783, "none", 0},  // another control's windows are not the panel's to open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CPanelWebBrowser browser;
        // The frame seam is what the panel browser reaches the main frame through.
        browser.m_pFrame = GetFrameSeam();
        ASSERT_TRUE(browser.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 300}, &panel, c.id));
        FakeBrowserDriver fake(browser.m_hWnd);
        ASSERT_TRUE(fake.Ok());
        VARIANT flags;
        VariantInit(&flags);
        flags.vt = VT_I4;
        flags.lVal = 2;
        // The flags are passed to the control unchanged.
        EXPECT_TRUE(browser.Navigate("http://side.test/", &flags));
        EXPECT_EQ(2, fake.GetInt("lastflags"));
        ASSERT_TRUE(PumpUntil([&] { return fake.Get("url") == L"http://side.test/" && !fake.GetInt("busy"); }, 5000));

        int tabsBefore = (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0);
        ASSERT_TRUE(fake.NewWindow(L"http://side.test/opened"));
        // The fake's "newwindow" state records what the host did with the window the page asked
        // for.
        EXPECT_EQ(CString(c.newWindow).str(), CString(fake.Get("newwindow").c_str()).str());
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(tabsBefore + c.tabsAdded, (int)SendMessageA(Strip(), TCM_GETITEMCOUNT, 0, 0));
        if (c.tabsAdded) {
            // The new tab is appended, at the old count.
            CChildFrame* opened = m_main->Tabs().GetTabFrame(tabsBefore);
            ASSERT_TRUE(opened && opened->m_pView);
            FakeBrowserDriver openedFake(opened->m_pView->m_wndBrowser.m_hWnd);
            EXPECT_TRUE(PumpUntil([&] { return openedFake.Get("url") == L"http://side.test/opened"; }, 5000));
        }
        browser.DestroyWindow();
    }
    // Navigate without a control answers false.
    EXPECT_FALSE(CWebBrowser2().Navigate("http://no.control/"));
    panel.DestroyWindow();
}

TEST_F(ViewTest, Navigate2PassesItsArgumentsToTheControl)
{
    // The post data "a=1&b=2" is seven bytes, and the flags, target and headers reach the control
    // as given.
    m_view->Navigate2("http://post.test/", 4, "frameA", "X-A: 1\r\n", "a=1&b=2");
    EXPECT_EQ(7, m_fake.GetInt("lastpostsize"));
    EXPECT_EQ(4, m_fake.GetInt("lastflags"));
    EXPECT_EQ(L"frameA", m_fake.Get("lasttarget"));
    EXPECT_EQ(L"X-A: 1  ", m_fake.Get("lastheaders"));  // the state shows CR LF as blanks
    // With an explicit size of 3, only "abc" is posted.
    m_view->Navigate2("http://post.test/", 0, nullptr, nullptr, "abcdef", 3);
    EXPECT_EQ(3, m_fake.GetInt("lastpostsize"));
    // Without post data the size is 0.
    m_view->Navigate2("http://get.test/");
    EXPECT_EQ(0, m_fake.GetInt("lastpostsize"));
    // A closing view does not navigate.
    ASSERT_TRUE(PumpUntil([&] { return !m_fake.GetInt("busy"); }, 5000));
    m_view->m_bClosing = 1;
    m_view->Navigate("http://never.test/");
    EXPECT_EQ(L"", m_fake.Get("pending"));
    m_view->m_bClosing = 0;

    // The address box shows the address first, only for the tab shown.
    CPlenqExplorerView* other = AddTab();
    ASSERT_TRUE(other);
    ::SendMessageA(m_host->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)m_view->GetChildFrame()->m_hWnd, 0);
    CString shown = "-";
    RecordingBox box(&shown);
    m_main->AddressInputPart().m_pAddressInput = &box;
    // A background tab's navigation leaves the box untouched.
    other->Navigate2("http://background.test/");
    EXPECT_EQ("-", shown.str());
    m_view->Navigate2("http://shown.test/");
    EXPECT_EQ("http://shown.test/", shown.str());
    m_main->AddressInputPart().m_pAddressInput = nullptr;
}

TEST_F(ViewTest, ResetStateKeepsTheAddressesAndClearsThePage)
{
    ASSERT_TRUE(Load(m_view, "http://kept.test/"));
    ASSERT_TRUE(Load(m_view, "http://kept.test/2"));
    // Values that ResetState must keep alongside the address.
    m_view->m_strBlockedUrl = "http://blocked.test/";
    m_view->m_strWebProxy = "http://proxy/%s";
    m_view->m_nTextSize = 4;
    m_view->m_bAutoScroll = m_view->m_bSecure = m_view->m_bListFiltered = m_view->m_bActive = 1;
    m_view->SetDownloadFlags(0x10);
    m_view->m_strApprovedUrl = "x";
    FrameDispatch* frame = new FrameDispatch;
    // Records a frame as the top dispatch, so the reset can be seen releasing it.
    m_view->NavigateComplete2(frame, L"http://kept.test/f");

    m_view->ResetState();
    EXPECT_EQ("http://kept.test/2", m_view->m_strUrl.str());
    EXPECT_EQ("http://blocked.test/", m_view->m_strBlockedUrl.str());
    EXPECT_EQ("http://proxy/%s", m_view->m_strWebProxy.str());
    EXPECT_EQ(4, m_view->m_nTextSize);
    EXPECT_EQ(0, m_view->m_bAutoScroll + m_view->m_bSecure + m_view->m_bListFiltered + m_view->m_bActive);
    // Each flag is 0 or 1, so a sum of 3 (3 minus 2 equals 1) means all three were set.
    EXPECT_EQ(1, m_view->m_bScrollAfterLoad + m_view->m_bNavigateHere + m_view->m_bItemPending - 2);
    EXPECT_EQ(0, m_view->m_bHasOwnDlFlags);
    // The flags return to the frame default 0x70 from SetUp.
    EXPECT_EQ(0x70u, m_view->m_dwDlFlags);
    EXPECT_TRUE(m_view->m_strApprovedUrl.IsEmpty());
    EXPECT_EQ(-1, m_view->m_nTabImage);
    EXPECT_EQ(-1, m_view->m_nProgress);
    EXPECT_EQ(0, m_view->m_bCanBack);
    EXPECT_EQ(nullptr, m_view->m_pTopDispatch);
    EXPECT_EQ(1, frame->refs);
    frame->Release();
}

TEST_F(ViewTest, TravelLogIsLookedForAtTheFirstRealPage)
{
    // The fake control keeps no travel log, so the fallback history is used.
    EXPECT_EQ(0, m_view->m_bTravelLogChecked);
    // about:blank does not count as the first real page, so no travel log is looked for.
    EXPECT_EQ(0, m_view->UpdateFallbackHistory("about:blank"));
    EXPECT_EQ(0, m_view->m_bTravelLogChecked);
    ASSERT_TRUE(Load(m_view, "http://history.test/"));
    EXPECT_EQ(1, m_view->m_bTravelLogChecked);
    // The fake has no travel log here, so the fallback history is used.
    EXPECT_EQ(nullptr, m_view->m_pTravelLog);
    EXPECT_EQ("http://history.test/", m_view->m_strLastUrl.str());
    // A pending travel step is used up by the next navigation.
    m_view->m_nPendingTravelStep = 2;
    ASSERT_TRUE(Load(m_view, "http://history.test/2"));
    EXPECT_EQ(0, m_view->m_nPendingTravelStep);
}

TEST_F(ViewTest, FallbackHistoryFollowsThePagesHistoryLength)
{
    // Each entry is written when the history grows, with the title and address known then
    // (the page before); going back moves the position; a new page after going back cuts the
    // list. The control reports back and forward after NavigateComplete2, as the real one can.
    for (const wchar_t* page : {L"A", L"B", L"C", L"D"})
        m_fake.PageTitle(std::wstring(L"http://h.test/") + page, std::wstring(L"T") + page);
    const std::string a = "http://h.test/A", b = "http://h.test/B";
    struct Step
    {
        const char* action;  // an address to load, or "back"
        std::vector<std::string> urls, titles;
        int pos, count;
    } steps[] = {
        {"http://h.test/A", {""}, {""}, 0, 1},
        {"http://h.test/B", {"", a}, {"", "TA"}, 1, 2},
        {"http://h.test/C", {"", a, b}, {"", "TA", "TB"}, 3, 3},
        {"back", {"", a, b}, {"", "TA", "TB"}, 1, 3},
        {"back", {"", a, b}, {"", "TA", "TB"}, 0, 3},
        {"http://h.test/D", {"", a}, {"", "TA"}, 1, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        if (std::string(step.action) == "back") {
            long before = m_fake.GetInt("navigations");
            m_view->GoBackSteps(1);
            ASSERT_TRUE(PumpUntil([&] { return m_fake.GetInt("navigations") > before && !m_fake.GetInt("busy"); },
                                  5000));
        } else {
            ASSERT_TRUE(Load(m_view, step.action));
        }
        std::vector<std::string> urls, titles;
        for (int i = 0; i < m_view->m_historyUrls.GetSize(); ++i) urls.push_back(m_view->m_historyUrls[i].str());
        for (int i = 0; i < m_view->m_historyTitles.GetSize(); ++i)
            titles.push_back(m_view->m_historyTitles[i].str());
        EXPECT_EQ(step.urls, urls);
        EXPECT_EQ(step.titles, titles);
        EXPECT_EQ(step.pos, m_view->m_nHistoryPos);
        EXPECT_EQ(step.count, m_view->m_nHistoryCount);
        // No step leaves a pending travel step behind.
        EXPECT_EQ(0, m_view->m_nPendingTravelStep);
    }
}

TEST_F(ViewTest, WithATravelLogTheFallbackHistoryStaysEmpty)
{
    // From here the fake offers a travel log.
    ASSERT_TRUE(m_fake.Command(L"travellog", {L"1"}));
    // A blank page first: the travel log is looked for only at the first real page.
    ASSERT_TRUE(Load(m_view, "about:blank"));
    EXPECT_EQ(0, m_view->m_bTravelLogChecked);
    // The blank page neither checks for the log nor queries the fake.
    EXPECT_EQ(0, m_fake.GetInt("travellogqueries"));
    for (const char* url : {"http://log.test/1", "http://log.test/2", "http://log.test/3"})
        ASSERT_TRUE(Load(m_view, url));
    EXPECT_EQ(1, m_view->m_bTravelLogChecked);
    EXPECT_TRUE(m_view->m_pTravelLog);
    // One query over three real pages: once found, the log is not looked for again.
    EXPECT_EQ(1, m_fake.GetInt("travellogqueries"));  // looked for once
    // With a travel log the fallback history stays empty.
    EXPECT_EQ(0, m_view->m_historyUrls.GetSize());
    EXPECT_EQ(0, m_view->m_historyTitles.GetSize());
    EXPECT_EQ(0, m_view->m_nHistoryCount);
    // Once the log is known the view's own title and last address are no longer kept.
    EXPECT_EQ("http://log.test/1", m_view->m_strLastUrl.str());
    EXPECT_EQ("http://log.test/3", m_view->m_strUrl.str());
}
