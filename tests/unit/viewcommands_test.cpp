// The tab view's own commands: the rules of the web proxy, the reload of error pages, the
// scroll intervals and the link commands; then the commands themselves in a tab frame with
// the fake web browser control, reached through WM_COMMAND as the menus and keys send them.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "address/AddressInput.h"
#include "common/RunState.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "pagetools/AutoSavePart.h"
#include "app/PlenqExplorerApp.h"
#include "view/ViewNavRules.h"

using namespace plenqtest;

namespace {

// Sort-save dialogs asked for; each is cancelled.
int g_sortSaveDialogs = 0;
INT_PTR CancelSortSave(CSortSaveDlg&)
{
    ++g_sortSaveDialogs;
    return IDCANCEL;
}

std::string Str(const CString& s) { return std::string((const char*)s); }

// ---- Rules -----------------------------------------------------------------------------------

TEST(ViewNavRules, WebProxyTemplates)
{
    const char* const kEncoded = "http://proxy.test/get?u=%s";
    struct Case
    {
        const char* proxy;
        const char* address;
        const char* result;  // null: the address does not go through the proxy
    } cases[] = {
        {kEncoded, "http://a.test/p?q=1", "http://proxy.test/get?u=http%3A%2F%2Fa.test%2Fp?q=1"},
        {"http://proxy.test/%S", "https://a.test/x", "http://proxy.test/https://a.test/x"},
        {"http://proxy.test/go?", "www.a.test/", "http://proxy.test/go?http://www.a.test/"},
        // "%s" at the start counts as no placeholder: the address is appended.
        {"%s.proxy.test/", "http://a.test/", "%s.proxy.test/http://a.test/"},
        // Already proxied: with an appended template and with a placeholder.
        {"http://proxy.test/go?", "http://proxy.test/go?http://a.test/", nullptr},
        {kEncoded, "http://proxy.test/get?u=http%3A%2F%2Fa.test%2F", nullptr},
        {kEncoded, "ftp://files.test/", nullptr},
        {kEncoded, "about:blank", nullptr},
        {"", "http://a.test/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.proxy) + " + " + c.address);
        BOOL proxied = IsWebProxyCandidate(c.address, c.proxy);
        EXPECT_EQ(c.result != nullptr, proxied != FALSE);
        if (c.result) EXPECT_EQ(c.result, Str(ApplyWebProxyTemplate(c.proxy, c.address)));
    }
}

TEST(ViewNavRules, ErrorPageReloadAddresses)
{
    // "乗" is 0x81 0x5C in code page 936: its trail byte is a backslash.
    struct Case
    {
        const char* text;
        const char* address;
    } cases[] = {
        {"res://ieframe.dll/navcancl.htm#http://typed.example/", "http://typed.example/"},
        {"res://ieframe.dll/dnserror.htm#file://C:\\dir\\a.htm", "file:///C:/dir/a.htm"},
        {"res://ieframe.dll/dnserror.htm#file:///C:\\dir\\b.htm", "file:///C:/dir/b.htm"},
        {"res://x/e.htm#file://C:\\\x81\x5C\\c.htm", "file:///C:/\x81\x5C/c.htm"},
        {"res://x/e.htm#http://a.test/#part", "http://a.test/#part"},
        {"#http://a.test/", "#http://a.test/"},
        {"http://typed.example/", "http://typed.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.address, Str(ErrorPageReloadAddress(c.text)));
    }
}

TEST(ViewNavRules, ScrollIntervalsAndTheMouseBand)
{
    // SpeedSeed 0 (or 100) gives the factor 1.0, SpeedSeed 50 the factor 0.5.
    struct Speed
    {
        double factor;
        int speed, interval;
    } speeds[] = {{1.0, 1, 100}, {1.0, 2, 25}, {1.0, 3, 11}, {0.5, 1, 50}, {0.5, 2, 12}, {0.5, 3, 5}, {1.0, 0, 0}};
    for (const Speed& s : speeds) EXPECT_EQ(s.interval, AutoScrollInterval(s.speed, s.factor)) << s.factor << "/" << s.speed;

    // A 500 x 400 view, its scroll bar 17 wide with 17 high arrows: the band is x 483 to 500,
    // y 1 to 383.
    struct Band
    {
        int x, y, interval;
    } points[] = {{490, 1, 101}, {490, 191, 52}, {490, 383, 1}, {483, 100, 75}, {500, 100, 75},
                  {482, 100, 950}, {501, 100, 950}, {490, 0, 950}, {490, 384, 950}};
    for (const Band& b : points)
        EXPECT_EQ(b.interval, MouseBandInterval(POINT{b.x, b.y}, 500, 400, 17, 17)) << b.x << "," << b.y;
}

TEST(ViewNavRules, LinksTheLinkCommandsOpen)
{
    const char* const taken[] = {"\"http://a.test/", "\"http:x",   "http://a.test/", "file://c/d",  "https://a/",
                                 "www.a.test",       "ftp://f/",   "ftp.f.test",     "res://x/y",   "about:blank",
                                 "C:",               "C:/dir",     "C:\\dir",        "javascript:go()",
                                 "vbscript:x",       "mailto:a@b"};
    for (const char* link : taken) EXPECT_TRUE(IsOpenableLink(link)) << link;
    const char* const refused[] = {"", "A", "BODY", "about:home", "C:x", "news:x", "HTTP://A.TEST/", " http://a/"};
    for (const char* link : refused) EXPECT_FALSE(IsOpenableLink(link)) << link;
}

// ---- Commands in a tab frame -----------------------------------------------------------------

// The message boxes shown, by their text.
std::vector<std::string> g_messageBoxes;
int RecordMessageBox(HWND, const char* text, const char*, UINT)
{
    g_messageBoxes.push_back(text ? text : "");
    return IDOK;
}

// Records what an update handler sets.
class RecordingCmdUI : public CCmdUI
{
public:
    int enabled = -1, checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

// Counts WM_COMMAND 374 reaching a window.
int g_importExportCommands = 0;
WNDPROC g_docViewProc = nullptr;
LRESULT CALLBACK CountingDocView(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == 374) ++g_importExportCommands;
    return CallWindowProcA(g_docViewProc, h, message, wParam, lParam);
}

class ViewCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_savedPageMax = g_bPageMax;
        m_savedSpeed = g_dScrollSpeed;
        g_bPageMax = 0;
        g_dScrollSpeed = 1.0;
        m_frame = TabsOnlyFrame::CreateShown("view commands");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_strDefaultWebProxy.Empty();
        m_frame->FrameOptions().m_bMouseCtrlSpeed = 0;
        m_frame->FrameOptions().m_bUseAutoScroll = 0;
        m_frame->FrameOptions().m_bAutoRefreshActive = 1;
        m_frame->FrameOptions().m_nAutoScrollPage = 0;
    }
    void TearDown() override
    {
        m_frame->AddressInputPart().m_pAddressInput = nullptr;
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        PumpUntil([] { return false; }, 50);
        g_bPageMax = m_savedPageMax;
        g_dScrollSpeed = m_savedSpeed;
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    // A tab whose page has loaded, shown in front.
    CChildFrame* Open(const char* url)
    {
        CChildFrame* frame = m_frame->OpenUrlInNewTab(PageTabRequest(url));
        if (!frame || m_frame->FindTabIndex(frame) < 0 || !frame->m_pView) return nullptr;
        FakeBrowserDriver fake(Control(frame));
        if (!PumpUntil([&] { return fake.GetInt("navigations") > 0 && !fake.GetInt("busy"); }, 5000)) return nullptr;
        return frame;
    }
    static HWND Control(CChildFrame* frame) { return frame->m_pView->m_wndBrowser.m_hWnd; }
    // Waits until the fake shows a page at url (and no navigation is pending).
    static bool Shows(FakeBrowserDriver& fake, const std::wstring& url)
    {
        return PumpUntil([&] { return fake.Get("url") == url && !fake.GetInt("busy"); }, 5000);
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
    RecordingCmdUI Update(UINT id)
    {
        RecordingCmdUI ui;
        ui.m_nID = id;
        m_frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
    static void HoldCtrl(bool down)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    static RECT ControlRect(CPlenqExplorerView* view)
    {
        RECT r;
        GetWindowRect(view->m_wndBrowser.m_hWnd, &r);
        MapWindowPoints(nullptr, view->m_hWnd, (POINT*)&r, 2);
        return r;
    }

    TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    int m_savedPageMax = 0;
    double m_savedSpeed = 1.0;
};

TEST_F(ViewCommandsTest, NavigateSendsOnlyPageAddressesThroughTheWebProxy)
{
    CChildFrame* tab = Open("http://start.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake(Control(tab));
    m_frame->FrameOptions().m_strDefaultWebProxy = "http://proxy.test/get?u=%s";
    view->m_bWebProxy = 1;
    view->m_strWebProxy.Empty();

    // The tab's empty template takes the frame's default; the tab keeps the page's address.
    view->Navigate("http://a.test/p");
    EXPECT_EQ("http://a.test/p", Str(view->m_strUrl));
    EXPECT_TRUE(Shows(fake, L"http://proxy.test/get?u=http%3A%2F%2Fa.test%2Fp"));
    EXPECT_EQ("http://proxy.test/get?u=%s", Str(view->m_strWebProxy));
    // The proxied page's own address is not proxied again.
    long loaded = fake.GetInt("navigations");
    view->Navigate(view->m_strUrl);
    EXPECT_TRUE(Shows(fake, L"http://proxy.test/get?u=http%3A%2F%2Fa.test%2Fp"));
    EXPECT_EQ(loaded + 1, fake.GetInt("navigations"));

    // Proxy only: an address that does not go through the proxy is not loaded at all.
    long navigations = fake.GetInt("navigations");
    NavigateArgs ftp;
    ftp.strUrl = "ftp://files.test/";
    ftp.bProxyOnly = TRUE;
    view->Navigate(ftp);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(navigations, fake.GetInt("navigations"));
    EXPECT_EQ(-1, view->m_nProgress);

    // Without the proxy the address goes as it is, unless only the proxy was asked for.
    view->m_bWebProxy = 0;
    NavigateArgs plain;
    plain.strUrl = "http://b.test/";
    plain.bProxyOnly = TRUE;
    view->Navigate(plain);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(navigations, fake.GetInt("navigations"));
    view->Navigate("http://b.test/");
    EXPECT_TRUE(Shows(fake, L"http://b.test/"));

    // A closing view loads nothing.
    view->m_bClosing = 1;
    view->Navigate("http://c.test/");
    EXPECT_EQ("http://b.test/", Str(view->m_strUrl));
    view->m_bClosing = 0;
}

TEST_F(ViewCommandsTest, WebProxySwitch)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake(Control(tab));
    view->m_strWebProxy.Empty();
    long navigations = fake.GetInt("navigations");

    // No template anywhere: the switch stays off and says why.
    AfxSetResourceHandle(ProgramResources());
    AfxSetMessageBoxHook(RecordMessageBox);
    g_messageBoxes.clear();
    Command(32830);
    AfxSetMessageBoxHook(nullptr);
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(std::vector<std::string>{"Please select a proxy before enable !"}, g_messageBoxes);
    EXPECT_EQ(0, view->m_bWebProxy);
    EXPECT_EQ(0, Update(32830).checked);

    // With the default template the page is loaded again through the proxy.
    m_frame->FrameOptions().m_strDefaultWebProxy = "http://proxy.test/go?";
    Command(32830);
    EXPECT_EQ(1, view->m_bWebProxy);
    EXPECT_EQ(1, Update(32830).checked);
    EXPECT_TRUE(Shows(fake, L"http://proxy.test/go?http://page.test/"));

    // Off again: the page stays as it is.
    navigations = fake.GetInt("navigations");
    Command(32830);
    EXPECT_EQ(0, view->m_bWebProxy);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(navigations, fake.GetInt("navigations"));
}

TEST_F(ViewCommandsTest, ReloadOfAnErrorPageGoesBackToTheAddressThatFailedInItsOwnTab)
{
    CChildFrame* behind = Open("http://behind.test/");
    ASSERT_TRUE(behind);
    FakeBrowserDriver behindFake(Control(behind));
    ASSERT_TRUE(behindFake.NextNavigation(L"error"));
    behind->m_pView->Navigate("http://behind-typed.test/");
    ASSERT_TRUE(Shows(behindFake, L"res://ieframe.dll/navcancl.htm#http://behind-typed.test/"));

    CChildFrame* shown = Open("http://shown.test/");
    ASSERT_TRUE(shown);
    FakeBrowserDriver shownFake(Control(shown));
    ASSERT_TRUE(shownFake.NextNavigation(L"error"));
    shown->m_pView->Navigate("http://shown-typed.test/");
    ASSERT_TRUE(Shows(shownFake, L"res://ieframe.dll/navcancl.htm#http://shown-typed.test/"));
    ASSERT_EQ(shown, m_frame->GetActiveChildFrame());
    ASSERT_TRUE(behind->m_pView->m_strUrl.Find("res://") == 0);

    // The address box shows the address the user typed into the tab in front.
    HWND edit = CreateWindowExA(0, "Edit", "", WS_POPUP, 0, 0, 300, 20, nullptr, nullptr, nullptr, nullptr);
    CAddressBoxLink box;
    box.Attach(edit, nullptr);
    m_frame->AddressInputPart().m_pAddressInput = &box;
    SetWindowTextA(edit, "res://ieframe.dll/navcancl.htm#file://C:\\pages\\typed.htm");

    // The tab behind goes by its own address and leaves the box alone.
    behind->m_pView->Reload();
    EXPECT_TRUE(Shows(behindFake, L"http://behind-typed.test/"));
    EXPECT_EQ("res://ieframe.dll/navcancl.htm#file://C:\\pages\\typed.htm", WindowText(edit));

    // The tab in front goes to the box's address, which the box then shows.
    shown->m_pView->Reload();
    EXPECT_TRUE(Shows(shownFake, L"file:///C:/pages/typed.htm"));
    EXPECT_EQ("file:///C:/pages/typed.htm", WindowText(edit));

    // An ordinary page reloads completely; a blank one not at all.
    long refreshes = behindFake.GetInt("refreshes");
    behind->m_pView->Reload();
    EXPECT_EQ(refreshes + 1, behindFake.GetInt("refreshes"));
    EXPECT_EQ(3, behindFake.GetInt("refreshlevel"));
    behind->m_pView->m_strUrl = "about:blank";
    behind->m_pView->Reload();
    EXPECT_EQ(refreshes + 1, behindFake.GetInt("refreshes"));

    m_frame->AddressInputPart().m_pAddressInput = nullptr;
    DestroyWindow(edit);
}

TEST_F(ViewCommandsTest, DownloadSwitchesFlipTheirBitAndReloadUnlessCtrlIsHeld)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake(Control(tab));
    struct Case
    {
        UINT id;
        DWORD bit;
        bool checkedWhenSet;
    } cases[] = {{32808, 0x10, true},   {32809, 0x20, true},   {32810, 0x40, true},
                 {32812, 0x80, false},  {32832, 0x100, false}, {32833, 0x200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (bool ctrl : {false, true}) {
            DWORD before = view->m_dwDlFlags;
            long refreshes = fake.GetInt("refreshes"), reads = fake.GetInt("ambientreads");
            HoldCtrl(ctrl);
            Command(c.id);
            HoldCtrl(false);
            EXPECT_EQ(before ^ c.bit, view->m_dwDlFlags);
            EXPECT_EQ(view->m_dwDlFlags, view->m_dwUserDlFlags);
            EXPECT_EQ(reads + 1, fake.GetInt("ambientreads")) << "the control reads the flags again";
            EXPECT_EQ(refreshes + (ctrl ? 0 : 1), fake.GetInt("refreshes")) << "ctrl " << ctrl;
            bool set = (view->m_dwDlFlags & c.bit) != 0;
            EXPECT_EQ(set == c.checkedWhenSet ? 1 : 0, Update(c.id).checked);
        }
    }
}

TEST_F(ViewCommandsTest, PageCommandsReachTheControlOfTheTabShown)
{
    CChildFrame* behind = Open("http://behind.test/");
    CChildFrame* tab = Open("http://one.test/");
    ASSERT_TRUE(behind && tab);
    FakeBrowserDriver fake(Control(tab)), behindFake(Control(behind));
    tab->m_pView->Navigate("http://two.test/");
    ASSERT_TRUE(Shows(fake, L"http://two.test/"));

    HWND docView = FindWindowExA(Control(tab), nullptr, "Shell DocObject View", nullptr);
    ASSERT_TRUE(docView);
    g_importExportCommands = 0;
    g_docViewProc = (WNDPROC)SetWindowLongPtrA(docView, GWLP_WNDPROC, (LONG_PTR)CountingDocView);

    struct Case
    {
        UINT id;
        std::function<bool()> effect;
    } cases[] = {
        {32787, [&] { return Shows(fake, L"http://one.test/"); }},
        {32788, [&] { return Shows(fake, L"http://two.test/"); }},
        {57634, [&] { return fake.Get("execwb") == L"12,2"; }},
        {57635, [&] { return fake.Get("execwb") == L"11,2"; }},
        {57637, [&] { return fake.Get("execwb") == L"13,2"; }},
        {57642, [&] { return fake.Get("execwb") == L"17,2"; }},
        {32777, [&] { return fake.Get("execwb") == L"4,0"; }},
        {32798, [&] { return fake.Get("execwb") == L"4,2"; }},
        {33247, [&] { return g_importExportCommands == 1; }},
        {33208, [&] { return g_sortSaveDialogs == 1 && tab->m_pView->m_bSortSave == 0; }},
    };
    g_pfnRunSortSaveDialog = CancelSortSave;
    g_sortSaveDialogs = 0;
    CString savePath = theApp.m_strSavePath;
    theApp.m_strSavePath = "C:\\";
    for (const Case& c : cases) {
        Command(c.id);
        EXPECT_TRUE(c.effect()) << c.id;
    }
    theApp.m_strSavePath = savePath;
    EXPECT_EQ(L"", behindFake.Get("execwb")) << "the tab behind is left alone";
    SetWindowLongPtrA(docView, GWLP_WNDPROC, (LONG_PTR)g_docViewProc);

    // Back and forward only while the control says they can go.
    EXPECT_EQ(1, Update(32787).enabled);
    EXPECT_EQ(0, Update(32788).enabled);
    tab->m_pView->m_bCanBack = 0;
    long navigations = fake.GetInt("navigations");
    Command(32787);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(navigations, fake.GetInt("navigations"));
    EXPECT_EQ(0, Update(32787).enabled);
}

TEST_F(ViewCommandsTest, UpdateHandlersShowTheTabsState)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    CMainFrame* main = m_frame;
    struct Case
    {
        UINT id;
        std::function<void()> prepare;
        int enabled, checked;  // -1: not set by the handler
    } cases[] = {
        {32782, [&] { view->m_nTextSize = 0; }, -1, 1},
        {32784, [&] { view->m_nTextSize = 0; }, -1, 0},
        {32786, [&] { view->m_nTextSize = 4; }, -1, 1},
        {32970, [&] { view->m_bScrollAfterLoad = 1; }, -1, 1},
        {32970, [&] { view->m_bScrollAfterLoad = 0; }, -1, 0},
        {32972, [&] { view->m_nScrollSpeed = 2; main->FrameOptions().m_bMouseCtrlSpeed = 0; }, 1, 1},
        {32973, [&] { view->m_nScrollSpeed = 2; main->FrameOptions().m_bMouseCtrlSpeed = 0; }, 1, 0},
        {32971, [&] { view->m_nScrollSpeed = 1; main->FrameOptions().m_bMouseCtrlSpeed = 1; }, 0, 1},
        {32974, [&] { view->m_bAutoScroll = 1; }, -1, 1},
        {33053, [&] { main->FrameOptions().m_nAutoScrollPage = 0; }, -1, 1},
        {33054, [&] { main->FrameOptions().m_nAutoScrollPage = 4; }, -1, 1},
        {33055, [&] { main->FrameOptions().m_nAutoScrollPage = 2; }, -1, 1},
        {33056, [&] { main->FrameOptions().m_nAutoScrollPage = 1; }, -1, 1},
        {33056, [&] { main->FrameOptions().m_nAutoScrollPage = 2; }, -1, 0},
        {33004, [&] { view->m_bAutoRefresh = 1; }, -1, 1},
        {33004, [&] { view->m_bAutoRefresh = 0; }, -1, 0},
    };
    for (const Case& c : cases) {
        c.prepare();
        RecordingCmdUI ui = Update(c.id);
        EXPECT_EQ(c.enabled, ui.enabled) << c.id;
        EXPECT_EQ(c.checked, ui.checked) << c.id;
    }
    view->m_bAutoScroll = 0;
    main->FrameOptions().m_bMouseCtrlSpeed = 0;
}

TEST_F(ViewCommandsTest, AutoRefreshRunsOneTimerPerTab)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake(Control(tab));
    view->m_nRefreshSeconds = 1;

    Command(33004);
    ASSERT_EQ(1, view->m_bAutoRefresh);
    // The timer's id is drawn at random; one other than the id of a new frequency is wanted.
    for (int i = 0; i < 50 && view->m_nRefreshTimer == 3132; ++i) {
        Command(33004);
        Command(33004);
    }
    const int first = view->m_nRefreshTimer;
    EXPECT_GT(first, 3132);
    EXPECT_LE(first, 3132 + 32767 / 500);

    // A new frequency replaces the running timer; the tab reloads once per period.
    view->SetRefreshSeconds(1);
    EXPECT_EQ(3132, view->m_nRefreshTimer);
    EXPECT_EQ(1, m_frame->FrameOptions().m_nAutoRefresh);
    EXPECT_FALSE(KillTimer(view->m_hWnd, first)) << "the old timer still runs";
    long refreshes = fake.GetInt("refreshes");
    PumpUntil([] { return false; }, 2500);
    long reloads = fake.GetInt("refreshes") - refreshes;
    EXPECT_GE(reloads, 1);
    EXPECT_LE(reloads, 3);

    // Which tabs the timer reloads.
    struct Case
    {
        int active, whileActive;
        bool reloads;
    } cases[] = {{1, 1, true}, {1, 0, false}, {0, 0, true}};
    view->m_nRefreshSeconds = 1000;
    view->SetRefreshSeconds(1000);
    for (const Case& c : cases) {
        view->m_bActive = c.active;
        m_frame->FrameOptions().m_bAutoRefreshActive = c.whileActive;
        long before = fake.GetInt("refreshes");
        view->SendMessage(WM_TIMER, (WPARAM)view->m_nRefreshTimer);
        EXPECT_EQ(before + (c.reloads ? 1 : 0), fake.GetInt("refreshes")) << c.active << c.whileActive;
    }
    view->m_bActive = 1;

    Command(33004);
    EXPECT_EQ(0, view->m_bAutoRefresh);
    EXPECT_EQ(0, view->m_nRefreshTimer);
    EXPECT_FALSE(KillTimer(view->m_hWnd, 3132));
}

TEST_F(ViewCommandsTest, AutoScrollSwitchesAndTimer)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    view->m_nProgress = -1;
    view->m_nScrollSpeed = 2;

    Command(32974);
    EXPECT_EQ(1, view->m_bAutoScroll);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseAutoScroll);
    EXPECT_EQ((int)kScrollTimerId, view->m_nScrollTimer);
    EXPECT_EQ(25, view->m_nScrollInterval);

    // The factor of SpeedSeed 50; with the mouse steering, the interval as given.
    g_dScrollSpeed = 0.5;
    view->RestartScrollTimer(950);
    EXPECT_EQ(12, view->m_nScrollInterval);
    m_frame->FrameOptions().m_bMouseCtrlSpeed = 1;
    view->RestartScrollTimer(40);
    EXPECT_EQ(40, view->m_nScrollInterval);
    EXPECT_EQ((int)kScrollTimerId, view->m_nScrollTimer);
    // Not while the page loads when the scroll waits for the load; 0 stops it.
    view->m_nProgress = 50;
    view->m_bScrollAfterLoad = 1;
    view->RestartScrollTimer(40);
    EXPECT_EQ(0, view->m_nScrollTimer);
    view->m_nProgress = -1;
    view->RestartScrollTimer(0);
    EXPECT_EQ(0, view->m_nScrollTimer);

    // The pointer on the scroll-bar band sets the speed; elsewhere the scroll pauses (950).
    view->RestartScrollTimer(950);
    RECT r;
    view->GetWindowRect(&r);
    const int barWidth = m_frame->m_nScrollBarWidth, arrow = m_frame->m_nScrollBarHeight;
    const int band = (r.bottom - r.top) - arrow;
    ASSERT_GT(band, 20);
    SetCursorPos(r.right - barWidth / 2, r.top + 1);
    view->SendMessage(WM_TIMER, kScrollTimerId);
    EXPECT_EQ(101 - 100 / band, view->m_nScrollInterval);
    SetCursorPos(r.left + 10, r.top + 10);
    view->SendMessage(WM_TIMER, kScrollTimerId);
    EXPECT_EQ(950, view->m_nScrollInterval);
    m_frame->FrameOptions().m_bMouseCtrlSpeed = 0;

    // Both switches off: the timer goes.
    Command(32974);
    EXPECT_EQ(0, view->m_bAutoScroll);
    EXPECT_EQ(0, m_frame->FrameOptions().m_bUseAutoScroll);
    EXPECT_EQ(0, view->m_nScrollTimer);
    EXPECT_FALSE(KillTimer(view->m_hWnd, kScrollTimerId));

    // Page by page: each step waits until its share of the control's height has come up,
    // then scrolls that share and starts again. A closing view does not count.
    m_frame->FrameOptions().m_nAutoScrollPage = 4;
    const int share = (int)(view->GetHeight() / 4);
    ASSERT_GT(share, 2);
    view->m_nScrollStep = 0;
    for (int i = 1; i < share; ++i) view->ScrollStep();
    EXPECT_EQ(share - 1, view->m_nScrollStep);
    view->m_bClosing = 1;
    view->ScrollStep();
    EXPECT_EQ(share - 1, view->m_nScrollStep);
    view->m_bClosing = 0;
    view->ScrollStep();
    EXPECT_EQ(0, view->m_nScrollStep);
    m_frame->FrameOptions().m_nAutoScrollPage = 0;

    // After-loading switch.
    int before = view->m_bScrollAfterLoad;
    Command(32970);
    EXPECT_EQ(!before, view->m_bScrollAfterLoad);
    EXPECT_EQ(view->m_bScrollAfterLoad, m_frame->FrameOptions().m_bAutoScrollAfterDL);
}

// The tab's own switch and "Auto Scroll All Windows" alike: a running scroll pauses early in a
// load and goes on when the page is complete; a tab brought to the front while its page loads
// starts scrolling once the page is complete.
TEST_F(ViewCommandsTest, AutoScrollPausesWhileThePageLoadsWithEitherSwitch)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake(Control(tab));
    // The tab shown (the test's window need not be the foreground one).
    view->m_bActive = 1;
    struct Case
    {
        int own, all;
    } cases[] = {{1, 0}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("own ") + std::to_string(c.own) + ", all windows " + std::to_string(c.all));
        view->m_bAutoScroll = c.own;
        m_frame->PageCommands().m_bAutoScrollAll = c.all;
        view->m_nScrollSpeed = 2;
        view->m_bScrollAfterLoad = 1;
        view->m_nProgress = -1;
        view->RestartScrollTimer(950);
        ASSERT_EQ((int)kScrollTimerId, view->m_nScrollTimer);

        // The control's progress reports, as a navigation makes them.
        ASSERT_TRUE(fake.Command(L"progress", {L"10", L"100"}));
        EXPECT_EQ(0, view->m_nScrollTimer) << "paused early in the load";
        ASSERT_TRUE(fake.Command(L"progress", {L"50", L"100"}));
        EXPECT_EQ(0, view->m_nScrollTimer) << "waits for the page";
        ASSERT_TRUE(fake.Command(L"progress", {L"100", L"100"}));
        EXPECT_EQ((int)kScrollTimerId, view->m_nScrollTimer) << "goes on when complete";

        // Shown while loading: nothing yet, then the complete document starts it.
        tab->SendMessage(WM_NCACTIVATE, FALSE);
        ASSERT_EQ(0, view->m_nScrollTimer);
        view->m_nProgress = 50;
        tab->SendMessage(WM_NCACTIVATE, TRUE);
        EXPECT_EQ(0, view->m_nScrollTimer);
        view->OnDocumentComplete("http://page.test/");
        EXPECT_EQ((int)kScrollTimerId, view->m_nScrollTimer) << "starts at completion";
        view->StopScrollTimer();
    }
    view->m_bAutoScroll = 0;
    m_frame->PageCommands().m_bAutoScrollAll = 0;
}

TEST_F(ViewCommandsTest, LinkUnderThePointAndTheMouseCommands)
{
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake(Control(tab));

    struct Case
    {
        std::vector<std::wstring> chain;
        const char* result;
    } cases[] = {
        {{L"IMG", L"A=http://link.test/", L"BODY"}, "http://link.test/"},
        {{L"A=http://first.test/", L"A=http://outer.test/"}, "http://first.test/"},
        {{L"SPAN", L"DIV", L"BODY"}, "BODY"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fake.Command(L"elements", c.chain));
        EXPECT_EQ(c.result, Str(view->GetLinkAt(5, 7)));
        EXPECT_EQ(L"5,7", fake.Get("elementpoint"));
    }

    // The link commands take the link under the pointer, in the page's coordinates.
    HWND page = view->GetPageWindow();
    ASSERT_TRUE(page);
    RECT r;
    GetWindowRect(page, &r);
    SetCursorPos(r.left + 30, r.top + 40);
    POINT expected = {30, 40};
    {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(page, &p);
        expected = p;
    }
    m_frame->m_gestures.m_ptLink = POINT{0, 0};
    ASSERT_TRUE(fake.Command(L"elements", {L"B", L"A=http://link.test/"}));
    // Each command clicks the page with its link-open kind: open, in front, behind.
    const struct
    {
        UINT id;
        int kind;
    } commands[] = {{33225, 1}, {33226, 2}, {33227, 4}};
    for (const auto& c : commands) {
        m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
        view->m_nLinkOpenFlags = 0;
        EXPECT_TRUE(view->RunMouseCommand((int)c.id)) << c.id;
        EXPECT_EQ(CTabMenuTarget::kActiveTab, m_frame->Tabs().MenuTarget().Get());
        EXPECT_EQ(c.kind, view->m_nLinkOpenFlags) << c.id;
    }
    view->m_nLinkOpenFlags = 0;
    EXPECT_EQ(expected.x, m_frame->m_gestures.m_ptLink.x);
    EXPECT_EQ(expected.y, m_frame->m_gestures.m_ptLink.y);
    EXPECT_EQ(std::to_wstring(expected.x) + L"," + std::to_wstring(expected.y), fake.Get("elementpoint"));
    ASSERT_TRUE(fake.Command(L"elements", {L"P", L"BODY"}));
    EXPECT_FALSE(view->RunMouseCommand(33225));

    // Any other command goes to the main window; 0 does nothing.
    m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
    EXPECT_TRUE(view->RunMouseCommand(0));
    EXPECT_EQ(CTabMenuTarget::kTabMenu, m_frame->Tabs().MenuTarget().Get());
    view->m_bSortSave = 0;
    g_pfnRunSortSaveDialog = CancelSortSave;
    g_sortSaveDialogs = 0;
    CString savePath = theApp.m_strSavePath;
    theApp.m_strSavePath = "C:\\";
    EXPECT_TRUE(view->RunMouseCommand(33208));
    EXPECT_EQ(CTabMenuTarget::kActiveTab, m_frame->Tabs().MenuTarget().Get());
    EXPECT_TRUE(PumpUntil([&] { return g_sortSaveDialogs == 1; }, 2000));
    theApp.m_strSavePath = savePath;
}

TEST_F(ViewCommandsTest, ControlKeepsItsBorderOutsideTheView)
{
    CChildFrame* other = Open("http://other.test/");
    CChildFrame* tab = Open("http://page.test/");
    ASSERT_TRUE(other && tab);
    CPlenqExplorerView* view = tab->m_pView;

    // Restored tabs: the control follows every size; 0 leaves that side alone.
    g_bPageMax = 0;
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    RECT r = ControlRect(view);
    EXPECT_EQ(-2, r.left);
    EXPECT_EQ(-2, r.top);
    EXPECT_EQ(302, r.right);
    EXPECT_EQ(202, r.bottom);
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 100));
    r = ControlRect(view);
    EXPECT_EQ(302, r.right);
    EXPECT_EQ(102, r.bottom);

    // Maximised tabs: only a maximised frame sizes its control.
    g_bPageMax = 1;
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 90));
    r = ControlRect(view);
    EXPECT_EQ(302, r.right);

    // After the user restored the tabs, every other tab's control fits its own frame again.
    CPlenqExplorerView* otherView = other->m_pView;
    MoveWindow(otherView->m_wndBrowser.m_hWnd, 0, 0, 10, 10, FALSE);
    g_bPageMax = 3;
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(0, g_bPageMax);
    RECT client;
    other->GetClientRect(&client);
    r = ControlRect(otherView);
    EXPECT_EQ(-2, r.left);
    EXPECT_EQ(-2, r.top);
    EXPECT_EQ(client.right + 2, r.right);
    EXPECT_EQ(client.bottom + 2, r.bottom);
}

}  // namespace
