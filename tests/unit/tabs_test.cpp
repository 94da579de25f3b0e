// The rules of opening tabs that need no window: where a new tab's item goes and which tab is
// selected afterwards, the completion of bare site names, the script and mail addresses that
// open nothing, and how the undo-close ring fills. Then the tabs of a frame window in this
// process, with the fake browser control: the pool, closing, and the pointers that must never
// outlive a tab.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "common/Utils.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "tabs/TabRules.h"
#include "tabs/TabOpen.h"
#include "view/CustomOccManager.h"
#include "view/PlenqExplorerView.h"
#include "res/controls_res.h"
#include <string>
#include <vector>

namespace {

TEST(NewTabPosition, FollowsTheModeAndThePlacementBit)
{
    struct Case
    {
        int mode;
        BOOL placement;
        int current, count, given;
        int expected;
    } cases[] = {
        // At the end; the placement bit puts it at the current tab.
        {0, FALSE, 2, 5, 9, 5},
        {0, TRUE, 2, 5, 9, 2},
        // Next to the current tab; the bit puts it at the current tab.
        {1, FALSE, 2, 5, 9, 3},
        {1, TRUE, 2, 5, 9, 2},
        // Mode 2: at the current tab; the bit puts it after it.
        {2, FALSE, 2, 5, 9, 2},
        {2, TRUE, 2, 5, 9, 3},
        // Any other mode takes the given position.
        {3, FALSE, 2, 5, 4, 4},
        {-1, TRUE, 2, 5, 1, 1},
        // Nothing selected yet (an empty strip): never a negative position.
        {0, FALSE, -1, 0, 9, 0},
        {0, TRUE, -1, 0, 9, 0},
        {1, FALSE, -1, 0, 9, 0},
        {1, TRUE, -1, 0, 9, 0},
        {2, FALSE, -1, 0, 9, 0},
        {2, TRUE, -1, 0, 9, 0},
        {7, FALSE, -1, 0, -1, 0},
        // The last tab current.
        {1, FALSE, 4, 5, 9, 5},
        {2, TRUE, 4, 5, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " bit " + std::to_string(c.placement) + " current " +
                     std::to_string(c.current));
        EXPECT_EQ(c.expected, NewTabPosition(c.mode, c.placement, c.current, c.count, c.given));
    }
}

TEST(NewTabPosition, SelectionKeepsTheCurrentTabUnlessTheNewOneIsShown)
{
    struct Case
    {
        BOOL selectNew;
        int position, current;
        int expected;
    } cases[] = {
        {TRUE, 3, 2, 3},    // the new tab is shown
        {FALSE, 3, 2, 2},   // inserted after the current tab: it stays where it is
        {FALSE, 5, 2, 2},   // at the end
        {FALSE, 2, 2, 3},   // inserted at the current tab: that tab moved one to the right
        {FALSE, 0, 2, 3},   // inserted before it
        {FALSE, 0, -1, -1}, // nothing was selected: nothing is
        {TRUE, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " / " + std::to_string(c.current));
        EXPECT_EQ(c.expected, SelectionAfterInsert(c.selectNew, c.position, c.current));
    }
}

TEST(NewTabPosition, EveryModeKeepsTheShownTabSelectedWhenTheNewOneStaysBehind)
{
    // The selection rule after each position rule: the tab that was current is still the one
    // selected, whatever the mode put the new item.
    for (int mode : {0, 1, 2, 5})
        for (BOOL placement : {FALSE, TRUE})
            for (int current = 0; current < 4; ++current) {
                int position = NewTabPosition(mode, placement, current, 4, 1);
                int selected = SelectionAfterInsert(FALSE, position, current);
                // The items after the insertion: the old ones with the new one at position.
                int oldIndexOfSelected = selected > position ? selected - 1 : selected;
                EXPECT_NE(position, selected) << mode << placement << current;
                EXPECT_EQ(current, oldIndexOfSelected) << mode << placement << current;
            }
}

TEST(SiteNameCompletion, BareNamesOfTheFourDomainsGetWww)
{
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"example.net", "www.example.net"},
        {"example.com", "www.example.com"},
        {"Example.EDU", "www.Example.EDU"},
        {"example.org/page", "example.org/page"},  // a further letter, not "." or the end
        {"example.netx", "example.netx"},
        {"example.com.cn", "www.example.com.cn"},
        {"example.de", "example.de"},
        {"www.example.com", "www.example.com"},
        {"WWW.example.com", "WWW.example.com"},
        {".com", ".com"},                           // the first "." is the first character
        {"a.co", "a.co"},                           // four characters
        {"a.com", "www.a.com"},
        {"news.example.com", "news.example.com"},   // ".example" follows the first "."
        {"http://example.com", "http://example.com"},
        {"localhost", "localhost"},
        {"", ""},
        {"例子.com", "www.例子.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.expected, CompleteSiteName(c.text));
    }
}

TEST(ScriptAndMailAddresses, AreFoundInAnyCase)
{
    struct Case
    {
        const char* text;
        BOOL holds, begins;
    } cases[] = {
        {"javascript:alert(1)", TRUE, TRUE},
        {"JavaScript:alert(1)", TRUE, TRUE},
        {"VBScript:x", TRUE, TRUE},
        {"mailto:a@b.c", TRUE, TRUE},
        {" http://x/?u=javascript:1", TRUE, FALSE},
        {"http://example.com/", FALSE, FALSE},
        {"java script:", FALSE, FALSE},
        {"", FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.holds, HoldsScriptOrMailAddress(c.text));
        EXPECT_EQ(c.begins, BeginsWithScriptOrMailAddress(c.text));
    }
}

// ---- The undo-close ring ---------------------------------------------------------------------

std::string Url(int i) { return "http://page" + std::to_string(i) + ".test/"; }

TEST(UndoCloseRing, FillsFromTheTailAndKeepsTheNewest33)
{
    CTabs::UndoCloseRing ring;
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(0, ring.Count());

    ring.Push(Url(0).c_str(), "zero");
    EXPECT_FALSE(ring.IsEmpty());
    EXPECT_EQ(0, ring.nHead);
    EXPECT_EQ(1, ring.nTail);
    EXPECT_STREQ(Url(0).c_str(), ring.strUrl[0]);
    EXPECT_STREQ("zero", ring.strTitle[0]);

    // Up to 33 pages: the head stays, the tail moves on.
    for (int i = 1; i < 33; ++i) ring.Push(Url(i).c_str(), std::to_string(i).c_str());
    EXPECT_EQ(33, ring.Count());
    EXPECT_EQ(0, ring.nHead);
    EXPECT_EQ(33, ring.nTail);

    // The 34th page wraps the tail to slot 0, which is the head: the oldest page goes.
    ring.Push(Url(33).c_str(), "33");
    EXPECT_EQ(33, ring.Count());
    EXPECT_EQ(1, ring.nHead);
    EXPECT_EQ(0, ring.nTail);
    EXPECT_STREQ(Url(33).c_str(), ring.strUrl[33]);
    EXPECT_STREQ(Url(1).c_str(), ring.strUrl[ring.nHead]);

    // 40 pages in all: the newest 33 remain, oldest at the head, newest before the tail.
    for (int i = 34; i < 40; ++i) ring.Push(Url(i).c_str(), std::to_string(i).c_str());
    EXPECT_EQ(33, ring.Count());
    for (int n = 0; n < 33; ++n) {
        int slot = (ring.nHead + n) % CTabs::UndoCloseRing::kSlots;
        EXPECT_STREQ(Url(7 + n).c_str(), ring.strUrl[slot]) << n;
        EXPECT_STREQ(std::to_string(7 + n).c_str(), ring.strTitle[slot]) << n;
    }
    int newest = (ring.nTail + CTabs::UndoCloseRing::kSlots - 1) % CTabs::UndoCloseRing::kSlots;
    EXPECT_STREQ(Url(39).c_str(), ring.strUrl[newest]);
}

TEST(UndoCloseRing, KeepsAPageClosedTwiceTwice)
{
    CTabs::UndoCloseRing ring;
    ring.Push("http://same.test/", "a");
    ring.Push("http://same.test/", "b");
    EXPECT_EQ(2, ring.Count());
    EXPECT_STREQ("a", ring.strTitle[0]);
    EXPECT_STREQ("b", ring.strTitle[1]);
}

// ---- Tabs of a frame in this process ---------------------------------------------------------

using plenqtest::PumpUntil;

// A window that takes command 40001, put in front of a tab's view.
class CommandTaker : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    int taken = 0;
    afx_msg void OnTake() { ++taken; }
};

BEGIN_MESSAGE_MAP(CommandTaker, CWnd)
    ON_COMMAND(40001, OnTake)
END_MESSAGE_MAP()

class TabsFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_oldFilteBlank = g_bFilteBlank;
        m_oldConfirmCloseLock = g_bConfirmCloseLock;
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("tabs");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_nTabSize = 40;
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();  // the frames and views go with it
        PumpUntil([] { return false; }, 10);
        g_bFilteBlank = m_oldFilteBlank;
        g_bConfirmCloseLock = m_oldConfirmCloseLock;
        AfxSetMessageBoxHook(nullptr);
        AfxSetResourceHandle(nullptr);
    }

    // A tab showing url (open mode 1, view mode 2), its item on the strip.
    CChildFrame* Open(const char* url)
    {
        CChildFrame* frame = m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest(url));
        return frame && m_frame->FindTabIndex(frame) >= 0 ? frame : nullptr;
    }
    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    // Lets the posted close requests and tab changes run.
    void Settle() { PumpUntil([] { return false; }, 50); }
    int Spares()
    {
        CSingleLock lock(&m_frame->Tabs().m_childFramePool.lock, TRUE);
        return m_frame->Tabs().m_childFramePool.frames.GetCount();
    }
    bool IsSpare(CChildFrame* frame)
    {
        CSingleLock lock(&m_frame->Tabs().m_childFramePool.lock, TRUE);
        return m_frame->Tabs().m_childFramePool.frames.Find(frame) != nullptr;
    }
    bool RingHolds(const char* url)
    {
        const CTabs::UndoCloseRing& ring = m_frame->Tabs().m_undoCloseRing;
        for (int i = ring.nHead; i != ring.nTail; i = (i + 1) % CTabs::UndoCloseRing::kSlots)
            if (ring.strUrl[i] == url) return true;
        return false;
    }

    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    int m_oldFilteBlank = 0;
    int m_oldConfirmCloseLock = 1;
};


TEST_F(TabsFrameTest, ACloseRemovesTheItemOfItsFrameWhereverTheItemIsNow)
{
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    CChildFrame* c = Open("http://c.test/");
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(1, m_frame->FindTabIndex(b));
    ASSERT_TRUE(m_frame->RequestCloseTab(b, 1));
    EXPECT_EQ(1, b->m_bClosing);
    EXPECT_EQ(1, b->m_pView->m_bClosing);
    EXPECT_EQ(3, Count()) << "the item goes on a later turn of the message loop";
    // A second request while the first waits posts nothing more.
    EXPECT_TRUE(m_frame->RequestCloseTab(b, -1));

    // The first tab moves to the end before the close is handled: b is at 0 now, not at 1.
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    char text[64] = "";
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(m_frame->m_wndTab.SendMessage(TCM_GETITEMA, 0, (LPARAM)&item));
    m_frame->m_wndTab.SendMessage(TCM_DELETEITEM, 0);
    m_frame->m_wndTab.SendMessage(TCM_INSERTITEMA, 2, (LPARAM)&item);
    ASSERT_EQ(0, m_frame->FindTabIndex(b));

    Settle();
    ASSERT_EQ(2, Count());
    EXPECT_EQ(-2, m_frame->FindTabIndex(b));
    EXPECT_EQ(c, m_frame->Tabs().GetTabFrame(0));
    EXPECT_EQ(a, m_frame->Tabs().GetTabFrame(1));
    EXPECT_TRUE(IsSpare(b));
    EXPECT_EQ(1, Spares()) << "pooled once, whatever the number of requests";
    EXPECT_FALSE(IsWindowVisible(b->m_hWnd));

    // A request that arrives for a spare, or for a frame that is gone, changes nothing.
    m_frame->SendMessage(WM_FRAME_INTERNAL, IM_CLOSE_TAB, (LPARAM)CTabs::NewCloseTabRequest(b, 0));
    m_frame->SendMessage(WM_FRAME_INTERNAL, IM_CLOSE_TAB,
                         (LPARAM)CTabs::NewCloseTabRequest((CChildFrame*)(INT_PTR)0x10, 1));
    EXPECT_EQ(2, Count());
    EXPECT_EQ(1, Spares());
    // Nor does a request that was never handed out (another window may post the message
    // with any pointer): it is neither read nor freed.
    CTabs::CloseTabRequest forged = {c, 0};
    m_frame->SendMessage(WM_FRAME_INTERNAL, IM_CLOSE_TAB, (LPARAM)&forged);
    m_frame->SendMessage(WM_FRAME_INTERNAL, IM_CLOSE_TAB, (LPARAM)0x1234);
    EXPECT_EQ(2, Count());
    EXPECT_EQ(c, m_frame->Tabs().GetTabFrame(0));
}

TEST_F(TabsFrameTest, ClosingSelectsTheLeftNeighbour)
{
    std::vector<CChildFrame*> tabs;
    for (const char* url : {"http://a.test/", "http://b.test/", "http://c.test/", "http://d.test/"}) {
        tabs.push_back(Open(url));
        ASSERT_TRUE(tabs.back());
    }
    struct Case
    {
        int close;
        int selected;
    } cases[] = {{2, 1}, {0, 0}};
    for (const Case& c : cases) {
        CChildFrame* frame = m_frame->Tabs().GetTabFrame(c.close);
        ASSERT_TRUE(m_frame->RequestCloseTab(frame, -1));
        Settle();
        EXPECT_EQ(c.selected, (int)m_frame->m_wndTab.SendMessage(TCM_GETCURSEL)) << c.close;
        EXPECT_EQ(c.selected, m_frame->Tabs().m_nCurSel) << c.close;
        EXPECT_EQ(m_frame->Tabs().GetTabFrame(c.selected), m_frame->MDIGetActive()) << c.close;
    }
}

TEST_F(TabsFrameTest, ASixthSpareIsDestroyedAndItsPageIsNotRemembered)
{
    std::vector<CChildFrame*> tabs;
    std::vector<HWND> windows;
    for (int i = 0; i < 7; ++i) {
        std::string url = "http://t" + std::to_string(i) + ".test/";
        tabs.push_back(Open(url.c_str()));
        ASSERT_TRUE(tabs.back()) << i;
        windows.push_back(tabs.back()->m_hWnd);
    }
    // A protected tab that goes to the pool and one that is destroyed both stop counting.
    tabs[0]->m_bProtected = tabs[5]->m_bProtected = 1;
    m_frame->Tabs().m_nProtectedCount = 2;
    // The picture of a dragged tab, as the strip shows it; a closing tab clears it.
    CDragImgStatic& dragImage = m_frame->m_wndTab.m_wndDragImage;
    // The strip made it hidden when it was created.
    ASSERT_TRUE(dragImage.GetSafeHwnd());
    dragImage.ShowWindow(SW_SHOWNA);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(m_frame->RequestCloseTab(tabs[i], -1));
        Settle();
        EXPECT_EQ(i < 5 ? i + 1 : 5, Spares()) << i;
        if (i == 0) {
            EXPECT_EQ(1, m_frame->Tabs().m_nProtectedCount);
            EXPECT_FALSE(dragImage.IsWindowVisible());
        }
    }
    dragImage.DestroyWindow();
    EXPECT_EQ(0, m_frame->Tabs().m_nProtectedCount);
    EXPECT_FALSE(IsWindow(windows[5])) << "the sixth frame is destroyed";
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsWindow(windows[i])) << i;
        EXPECT_FALSE(IsWindowVisible(windows[i])) << i;
        EXPECT_TRUE(RingHolds(("http://t" + std::to_string(i) + ".test/").c_str())) << i;
    }
    EXPECT_EQ(5, m_frame->Tabs().m_undoCloseRing.Count());
    EXPECT_FALSE(RingHolds("http://t5.test/"));
    EXPECT_EQ(1, Count());

    // The next tabs take the spares, oldest first.
    CChildFrame* next = Open("http://u.test/");
    EXPECT_EQ(tabs[0], next);
    EXPECT_EQ(0, next->m_bClosing);
    EXPECT_EQ(0, next->m_pView->m_bClosing);
    EXPECT_TRUE(IsWindowVisible(next->m_hWnd));
    EXPECT_EQ(4, Spares());
}

TEST_F(TabsFrameTest, NoFramePointsAtATabThatClosed)
{
    std::vector<CChildFrame*> tabs;
    for (int i = 0; i < 8; ++i) {
        std::string url = "http://p" + std::to_string(i) + ".test/";
        tabs.push_back(Open(url.c_str()));
        ASSERT_TRUE(tabs.back()) << i;
    }
    CChildFrame* opener = tabs[7];
    // Five tabs into the pool, the sixth destroyed; each was the opener's last opened tab.
    for (int i = 0; i < 6; ++i) {
        opener->m_pLastOpened = tabs[i];
        opener->m_lastOpenedTime = 1;
        tabs[6]->m_pLastOpened = tabs[i];
        ASSERT_TRUE(m_frame->RequestCloseTab(tabs[i], -1));
        EXPECT_EQ(tabs[i], opener->m_pLastOpened) << "usable until the close is handled";
        Settle();
        EXPECT_EQ(nullptr, opener->m_pLastOpened) << i;
        EXPECT_EQ(nullptr, tabs[6]->m_pLastOpened) << i;
    }
    EXPECT_NE(CChildFrame::s_pLastActivated, tabs[5]);

    // A page's second window with FilteBlank: the first window's tab is gone, so a new tab
    // opens (a spare) instead of the pointer being followed.
    g_bFilteBlank = 1;
    opener->m_pLastOpened = nullptr;
    OpenTabRequest request;
    request.nOpenMode = 0;
    request.nViewMode = 1;
    request.pOpener = opener->m_pView;
    request.bActivate = FALSE;
    CChildFrame* window = m_frame->OpenUrlInNewTab(request);
    ASSERT_TRUE(window);
    EXPECT_NE(opener, window);
    EXPECT_EQ(0, window->m_bClosing);
}

TEST_F(TabsFrameTest, ASpareTakenForANewWindowForgetsItsPageAndTargetName)
{
    CChildFrame* opener = Open("http://opener.test/");
    CChildFrame* old = Open("http://old.test/");
    ASSERT_TRUE(opener && old);
    old->m_pView->m_strWindowName = "reader";
    old->m_bLocked = 1;
    old->m_strFixedTitle = "fixed";
    g_bConfirmCloseLock = 0;
    ASSERT_TRUE(m_frame->RequestCloseTab(old, -1));
    Settle();
    ASSERT_TRUE(IsSpare(old));
    EXPECT_EQ(0, old->m_bLocked);
    EXPECT_STREQ("", old->m_strFixedTitle);
    EXPECT_EQ(nullptr, m_frame->FindFrameByName(nullptr, "reader"));

    // The page opens a window: the spare is taken, without the old tab's address or name.
    OpenTabRequest request;
    request.nOpenMode = 0;
    request.nViewMode = 1;
    request.pOpener = opener->m_pView;
    request.bActivate = FALSE;
    CChildFrame* window = m_frame->OpenUrlInNewTab(request);
    ASSERT_EQ(old, window);
    EXPECT_STREQ("", window->m_pView->m_strUrl);
    EXPECT_STREQ("", window->m_pView->m_strWindowName);
    EXPECT_EQ(0, window->m_bClosing);
    EXPECT_EQ(0, window->m_pView->m_bClosing);
    EXPECT_FALSE(IsWindowVisible(window->m_hWnd)) << "shown with its first page, not before";
    EXPECT_EQ(-2, m_frame->FindTabIndex(window)) << "no item before its first page";

    // Its first page shows it, and the blanking that the old tab's close asked for does not
    // reach that page.
    window->m_pView->Navigate("http://new.test/");
    EXPECT_GE(m_frame->FindTabIndex(window), 0);
    EXPECT_TRUE(IsWindowVisible(window->m_hWnd));
    plenqtest::FakeBrowserDriver fake(window->m_pView->m_wndBrowser.m_hWnd);
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(L"http://new.test/", fake.Get("url"));
}

TEST_F(TabsFrameTest, AFrameWithoutItemStillGoesToThePool)
{
    OpenTabRequest request;
    request.nOpenMode = 0;  // created only: no page, no item
    request.bActivate = FALSE;
    CChildFrame* frame = m_frame->OpenUrlInNewTab(request);
    ASSERT_TRUE(frame);
    EXPECT_EQ(-2, m_frame->FindTabIndex(frame));
    EXPECT_TRUE(m_frame->RequestCloseTab(frame, -1));
    Settle();
    EXPECT_TRUE(IsSpare(frame));
    EXPECT_EQ(0, Count());
}

TEST_F(TabsFrameTest, TheLastTabIsKeptWithKeepOnePage)
{
    m_frame->FrameOptions().m_bKeepOnePage = 1;
    CChildFrame* only = Open("http://only.test/");
    ASSERT_TRUE(only);
    EXPECT_FALSE(m_frame->RequestCloseTab(only, -1));
    EXPECT_EQ(0, only->m_bClosing);
    plenqtest::FakeBrowserDriver fake(only->m_pView->m_wndBrowser.m_hWnd);
    EXPECT_TRUE(PumpUntil([&] { return fake.Get("url") == L"about:blank"; }, 3000)) << "the page is blanked";
    EXPECT_EQ(1, Count());

    // The tab command that marks the view closing first gives it back when the tab stays.
    m_frame->Tabs().m_nCurSel = 0;
    m_frame->SendMessage(WM_COMMAND, 32774);
    Settle();
    EXPECT_EQ(1, Count());
    EXPECT_EQ(0, only->m_pView->m_bClosing);
}

TEST_F(TabsFrameTest, ASpareIsNeverTheActiveTabAndTakesNoCommands)
{
    CChildFrame* only = Open("http://only.test/");
    ASSERT_TRUE(only);
    ASSERT_EQ(only, m_frame->GetActiveChildFrame());
    ASSERT_TRUE(m_frame->RequestCloseTab(only, -1));
    Settle();
    ASSERT_TRUE(IsSpare(only));
    EXPECT_FALSE(IsWindowVisible(only->m_hWnd));
    EXPECT_EQ(nullptr, m_frame->GetActiveChildFrame());
    LRESULT result = 0;
    EXPECT_FALSE(only->OnCmdMsg(40001, CN_COMMAND, nullptr, &result));
    // Closing what the MDI client may still count as active closes nothing.
    m_frame->SendMessage(WM_COMMAND, 32776);
    Settle();
    EXPECT_EQ(1, Spares());
}

TEST_F(TabsFrameTest, ATabOffersCommandsToItsViewOnlyThenTheMainFrame)
{
    CChildFrame* tab = Open("http://commands.test/");
    ASSERT_TRUE(tab);
    CommandTaker taker;
    ASSERT_TRUE(taker.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 10, 10, tab->m_hWnd, nullptr));
    // In front of the view: the first child window takes the tab's commands.
    ::SetWindowPos(taker.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    LRESULT result = 0;
    EXPECT_TRUE(tab->OnCmdMsg(40001, CN_COMMAND, nullptr, &result));
    EXPECT_EQ(1, taker.taken);
    m_frame->SendMessage(WM_COMMAND, 40001);
    EXPECT_EQ(2, taker.taken) << "the main frame's commands reach the active tab first";
    // The frame's own table (the bar toggles of every frame) is not asked.
    EXPECT_FALSE(tab->OnCmdMsg(59393, CN_COMMAND, AFX_CMD_PROBE, &result));
    taker.DestroyWindow();
    // With the view first again, a command the view does not take goes on to the main frame.
    int activeNew = m_frame->FrameOptions().m_bActiveNew;
    m_frame->SendMessage(WM_COMMAND, 32854);
    EXPECT_NE(activeNew, m_frame->FrameOptions().m_bActiveNew);
}

// Message boxes answered and recorded instead of shown.
std::vector<std::string> g_boxes;
int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text ? text : "");
    return IDOK;
}

TEST_F(TabsFrameTest, CommandsOpenTheirPagesInNewTabs)
{
    CChildFrame* first = Open("http://current.test/");
    ASSERT_TRUE(first);
    auto newest = [&] { return m_frame->Tabs().GetTabFrame(Count() - 1); };

    // The current page again.
    m_frame->SendMessage(WM_COMMAND, 32773);
    ASSERT_EQ(2, Count());
    EXPECT_STREQ("http://current.test/", newest()->m_pView->m_strUrl);

    // The clipboard's address; a script or mail address is refused with a message.
    g_boxes.clear();
    AfxSetMessageBoxHook(RecordBox);
    struct ClipCase
    {
        const char* text;
        int tabs;
        bool refused;
    } clips[] = {
        {"http://clip.test/", 3, false},
        {"JavaScript:alert(1)", 3, true},
        {"mailto:someone@example.test", 3, true},
        {"", 3, false},
        // The blanks and line breaks of a copied line do not count.
        {" \r\n", 3, false},
        {" javascript:alert(1)\r\n", 3, true},
    };
    for (const ClipCase& c : clips) {
        SCOPED_TRACE(c.text);
        SetClipboardText(c.text);
        size_t boxes = g_boxes.size();
        m_frame->SendMessage(WM_COMMAND, 32873);
        EXPECT_EQ(c.tabs, Count());
        EXPECT_EQ(c.refused ? boxes + 1 : boxes, g_boxes.size());
    }
    EXPECT_STREQ("http://clip.test/", m_frame->Tabs().GetTabFrame(2)->m_pView->m_strUrl);

    // New Window (Ctrl+N) runs the command that NewWindow chooses.
    m_frame->FrameOptions().m_bActiveFileNew = 1;
    struct NewWindowCase
    {
        int choice;
        bool opens;
        const char* page;
    } choices[] = {
        {8, true, "http://clip.test/"},  // the current page: the tab shown last
        {0, true, "about:blank"},
        {1, false, nullptr},
        {4, false, nullptr},
        {11, false, nullptr},
    };
    for (const NewWindowCase& c : choices) {
        SCOPED_TRACE(c.choice);
        m_frame->FrameOptions().m_nNewWindow = c.choice;
        int before = Count();
        m_frame->SendMessage(WM_COMMAND, 32980);
        ASSERT_EQ(c.opens ? before + 1 : before, Count());
        if (c.opens) {
            CChildFrame* tab = m_frame->GetActiveChildFrame();
            ASSERT_TRUE(tab);
            EXPECT_STREQ(c.page, tab->m_pView->m_strUrl);
        }
    }
}

// The drop as the shell hands it: a DROPFILES block followed by the names.
HGLOBAL DropFilesBlock(const std::vector<std::string>& files)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& f : files) size += f.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return nullptr;
    DROPFILES* drop = (DROPFILES*)GlobalLock(block);
    drop->pFiles = sizeof(DROPFILES);
    char* names = (char*)(drop + 1);
    for (const std::string& f : files) {
        memcpy(names, f.c_str(), f.size() + 1);
        names += f.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

// A shell shortcut to a file.
bool WriteShellLink(const std::string& path, const std::string& target)
{
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link)) &&
              SUCCEEDED(link->SetPath(target.c_str())) &&
              SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file));
    if (ok) {
        std::wstring wide(path.begin(), path.end());
        ok = SUCCEEDED(file->Save(wide.c_str(), TRUE));
    }
    if (file) file->Release();
    if (link) link->Release();
    return ok;
}

TEST_F(TabsFrameTest, DroppedFilesAndShortcutsOpenInTabs)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    std::string shortcut = std::string(folder) + "plenq_tabs_dropped.URL";
    plenqtest::WriteFileText(shortcut, "[InternetShortcut]\r\nURL=http://dropped.test/\r\n");
    std::string page = std::string(folder) + "plenq_tabs_page.htm";
    std::string linked = std::string(folder) + "plenq_tabs_linked.htm";
    plenqtest::WriteFileText(linked, "<html></html>");
    std::string link = std::string(folder) + "plenq_tabs_linked.lnk";
    ASSERT_TRUE(WriteShellLink(link, linked));

    // Each file in a tab of its own: a shortcut's address, a shell link's target, a page.
    m_frame->SendMessage(WM_DROPFILES, (WPARAM)DropFilesBlock({shortcut, link, page}));  // the frame frees it
    ASSERT_EQ(3, Count());
    EXPECT_STREQ("http://dropped.test/", m_frame->Tabs().GetTabFrame(0)->m_pView->m_strUrl);
    EXPECT_STRCASEEQ(linked.c_str(), m_frame->Tabs().GetTabFrame(1)->m_pView->m_strUrl);
    EXPECT_STREQ(page.c_str(), m_frame->Tabs().GetTabFrame(2)->m_pView->m_strUrl);

    // With Shift held the tab shown takes the file instead.
    CChildFrame* shown = m_frame->GetActiveChildFrame();
    ASSERT_TRUE(shown);
    BYTE saved[256], keys[256];
    GetKeyboardState(saved);
    memcpy(keys, saved, sizeof keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    m_frame->SendMessage(WM_DROPFILES, (WPARAM)DropFilesBlock({shortcut}));
    SetKeyboardState(saved);
    EXPECT_EQ(3, Count());
    EXPECT_TRUE(PumpUntil([&] { return shown->m_pView->GetLocationURL() == "http://dropped.test/"; }, 3000));
    EXPECT_EQ(shown, m_frame->GetActiveChildFrame());
    for (const std::string& f : {shortcut, linked, link}) DeleteFileA(f.c_str());
}

LONGLONG CounterSecondsAgo(double seconds)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return now.QuadPart - (LONGLONG)(seconds * frequency.QuadPart);
}

TEST_F(TabsFrameTest, ScriptAndMailAddressesOpenNoTab)
{
    ASSERT_TRUE(Open("http://first.test/"));
    struct Case
    {
        const char* text;
        bool opens;
    } cases[] = {
        {"javascript:alert(1)", false},
        {"  VBScript:msgbox 1", false},
        {"mailto:someone@example.test", false},
        {"http://a.test/?next=javascript:x", false},  // anywhere in the text
        {"http://plain.test/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int before = Count();
        CChildFrame* frame = Open(c.text);
        Settle();
        EXPECT_EQ(c.opens, frame != nullptr);
        EXPECT_EQ(c.opens ? before + 1 : before, Count());
    }
}

TEST_F(TabsFrameTest, AnUnusedBlankTabIsReusedButNeverTheOpenersOwn)
{
    m_frame->SendMessage(WM_COMMAND, 32772);
    ASSERT_EQ(1, Count());
    CChildFrame* blank = m_frame->Tabs().GetTabFrame(0);
    ASSERT_TRUE(blank);
    PumpUntil([&] { return blank->m_pView->m_nProgress < 0; }, 3000);

    // A page opened from the blank tab itself gets a tab of its own.
    OpenTabRequest fromBlank;
    fromBlank.nOpenMode = 1;
    fromBlank.nViewMode = 2;
    fromBlank.strText = "http://linked.test/";
    fromBlank.pOpener = blank->m_pView;
    fromBlank.bActivate = TRUE;
    CChildFrame* linked = m_frame->OpenUrlInNewTab(fromBlank);
    ASSERT_TRUE(linked);
    EXPECT_NE(blank, linked);
    EXPECT_EQ(2, Count());

    // Any other page takes the unused blank tab, which comes to the front.
    CChildFrame* reused = Open("http://reused.test/");
    EXPECT_EQ(blank, reused);
    EXPECT_EQ(2, Count());
    EXPECT_EQ(0, reused->m_pView->m_bReusedBlank) << "used up by the tab's first navigation";
    EXPECT_STREQ("http://reused.test/", reused->m_pView->m_strUrl);
    EXPECT_EQ(reused, m_frame->MDIGetActive());
    EXPECT_EQ(m_frame->FindTabIndex(reused), (int)m_frame->m_wndTab.SendMessage(TCM_GETCURSEL));
}

TEST_F(TabsFrameTest, ASecondWindowTakesTheFirstWindowsTabWhileItShowsNothing)
{
    CChildFrame* opener = Open("http://opener.test/");
    ASSERT_TRUE(opener);
    struct Case
    {
        int filteBlank;
        const char* page;  // what the first window's tab shows: null nothing yet
        double age;        // seconds since the first window opened
        bool reused;
    } cases[] = {
        {1, nullptr, 0.0, true},
        {1, nullptr, 1.0, false},  // nothing after 0.25 s: a tab of its own
        {1, "about:blank", 1.0, true},
        {1, "http://first.test/", 0.0, false},
        {0, nullptr, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filteBlank) + (c.page ? c.page : " nothing") + " " + std::to_string(c.age));
        g_bFilteBlank = c.filteBlank;
        OpenTabRequest request;
        request.nOpenMode = 0;
        request.nViewMode = 1;
        request.pOpener = opener->m_pView;
        request.bActivate = FALSE;
        CChildFrame* first = m_frame->OpenUrlInNewTab(request);
        ASSERT_TRUE(first);
        if (c.page) {
            first->m_pView->Navigate(c.page);
            plenqtest::FakeBrowserDriver fake(first->m_pView->m_wndBrowser.m_hWnd);
            ASSERT_TRUE(PumpUntil([&] { return fake.GetInt("navigations") > 0 && !fake.GetInt("busy"); }, 3000));
        }
        opener->m_pLastOpened = first;
        opener->m_lastOpenedTime = CounterSecondsAgo(c.age);
        CChildFrame* second = m_frame->OpenUrlInNewTab(request);
        ASSERT_TRUE(second);
        EXPECT_EQ(c.reused, second == first);
        opener->m_pLastOpened = nullptr;
    }
}

TEST_F(TabsFrameTest, TheStripSelectionActivatesItsTab)
{
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    CChildFrame* c = Open("http://c.test/");
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(c, m_frame->MDIGetActive());
    // The strip is laid out again after the insertions (until then it ignores selections).
    Settle();
    HWND strip = m_frame->m_wndTab.m_hWnd;
    auto notify = [&](UINT code) {
        NMHDR header = {strip, 59394, code};
        m_frame->SendMessage(WM_NOTIFY, 59394, (LPARAM)&header);
    };
    // The user clicks the first tab: the strip tells before and after the change.
    notify(TCN_SELCHANGING);
    EXPECT_EQ(2, CChildFrame::s_nCurrentTab) << "the selection before the change";
    m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, 0);
    notify(TCN_SELCHANGE);
    EXPECT_EQ(0, m_frame->Tabs().m_nCurSel);
    EXPECT_EQ(c, m_frame->MDIGetActive()) << "the tab changes on a later turn of the message loop";
    Settle();
    EXPECT_EQ(a, m_frame->MDIGetActive());
    EXPECT_EQ(0, a->m_nTabIndex);
    EXPECT_EQ(0, a->m_bActivatedByStrip);
    EXPECT_EQ(0, (int)m_frame->m_wndTab.SendMessage(TCM_GETCURSEL));
    EXPECT_EQ(a->m_strTitle.str(), plenqtest::WindowText(m_hwnd)) << "the main window shows the tab's title";
    EXPECT_EQ("http://a.test/", a->m_strTitle.str());
    EXPECT_EQ("", plenqtest::WindowText(a->m_hWnd));
    EXPECT_EQ(0, c->m_pView->m_bActive);
    // Another control's notifications are not the strip's.
    NMHDR other = {m_hwnd, 59394, TCN_SELCHANGE};
    m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, 1);
    m_frame->SendMessage(WM_NOTIFY, 59394, (LPARAM)&other);
    Settle();
    EXPECT_EQ(a, m_frame->MDIGetActive());
}

TEST_F(TabsFrameTest, AProtectedTabRefusedGivesWayToAnotherTabOrANewBlankOne)
{
    // The test has no dialog resources: the password prompt cannot open, which counts as a
    // refused password.
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    ASSERT_TRUE(a && b);
    a->m_bProtected = 1;
    a->m_strPassword = "secret";
    m_frame->MDIActivate(a);
    Settle();
    EXPECT_EQ(b, m_frame->MDIGetActive()) << "the next tab is shown instead";
    EXPECT_TRUE(IsWindowVisible(a->m_pView->m_hWnd)) << "the view is shown again for the next prompt";
    EXPECT_EQ(2, Count());

    // Every tab protected: a new blank tab opens and is shown, whatever ActiveNew says.
    b->m_bProtected = 1;
    m_frame->FrameOptions().m_bActiveNew = 0;
    m_frame->MDIActivate(a);
    Settle();
    ASSERT_EQ(3, Count());
    CChildFrame* blank = m_frame->GetActiveChildFrame();
    ASSERT_TRUE(blank);
    EXPECT_NE(a, blank);
    EXPECT_NE(b, blank);
    EXPECT_EQ(0, blank->m_bProtected);
    EXPECT_EQ(0, m_frame->FrameOptions().m_bActiveNew) << "the switch is forced for that one tab only";
}

// Answers the password prompt of this thread with a text, once it is up.
std::string g_typedPassword;
int g_prompts = 0;
VOID CALLBACK AnswerPasswordPrompt(HWND, UINT, UINT_PTR timer, DWORD)
{
    struct Finder
    {
        static BOOL CALLBACK Each(HWND w, LPARAM found)
        {
            if (!IsWindowVisible(w) || !GetDlgItem(w, IDC_PASSWORD_TEXT)) return TRUE;
            *(HWND*)found = w;
            return FALSE;
        }
    };
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), Finder::Each, (LPARAM)&dialog);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    ++g_prompts;
    SetDlgItemTextA(dialog, IDC_PASSWORD_TEXT, g_typedPassword.c_str());
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

TEST_F(TabsFrameTest, AProtectedTabShowsOnlyForItsPassword)
{
    ASSERT_NE(nullptr, plenqtest::ProgramResources()) << "the built program (PLENQ_DIST) is needed";
    AfxSetResourceHandle(plenqtest::ProgramResources());  // the program's own prompt
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    ASSERT_TRUE(a && b);
    a->m_bProtected = 1;
    a->m_strPassword = "secret";
    g_boxes.clear();
    AfxSetMessageBoxHook(RecordBox);
    struct Case
    {
        const char* typed;
        bool shown;
    } cases[] = {{"wrong", false}, {"Secret", false}, {"", false}, {"secret", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_frame->MDIActivate(b);
        Settle();
        ASSERT_EQ(b, m_frame->MDIGetActive());
        g_typedPassword = c.typed;
        g_prompts = 0;
        size_t boxes = g_boxes.size();
        UINT_PTR timer = SetTimer(nullptr, 0, 30, AnswerPasswordPrompt);
        m_frame->MDIActivate(a);
        Settle();
        KillTimer(nullptr, timer);
        EXPECT_EQ(1, g_prompts) << "the tab asks for its password";
        EXPECT_EQ(c.shown ? a : b, m_frame->MDIGetActive());
        EXPECT_EQ(c.shown ? boxes : boxes + 1, g_boxes.size()) << "a wrong password is told";
        EXPECT_TRUE(IsWindowVisible(a->m_pView->m_hWnd));
    }
}

TEST_F(TabsFrameTest, TheShownTabScrollsAutomaticallyAndTheOthersStop)
{
    CChildFrame* a = Open("http://a.test/");
    ASSERT_TRUE(a);
    struct Case
    {
        int viewSwitch, generalSwitch, speed, progress, afterLoad;
        bool scrolls;
    } cases[] = {
        {1, 0, 1, -1, 1, true},
        {0, 1, 2, 100, 1, true},
        {1, 0, 1, 50, 0, true},   // need not wait for the download
        {1, 0, 1, 50, 1, false},  // loading, waiting for the download
        {0, 0, 1, -1, 1, false},
        {1, 1, 0, -1, 1, false},  // speed 0
    };
    // The tab's frame hears of it as its caption turns active or inactive, which the MDI
    // client does while the main window is the active window.
    CPlenqExplorerView* view = a->m_pView;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewSwitch) + std::to_string(c.generalSwitch) + " speed " +
                     std::to_string(c.speed) + " progress " + std::to_string(c.progress));
        view->m_bAutoScroll = c.viewSwitch;
        m_frame->PageCommands().m_bAutoScrollAll = c.generalSwitch;
        view->m_nScrollSpeed = c.speed;
        view->m_nProgress = c.progress;
        view->m_bScrollAfterLoad = c.afterLoad;
        a->SendMessage(WM_NCACTIVATE, TRUE);
        EXPECT_EQ(c.scrolls, view->m_nScrollTimer != 0);
        a->SendMessage(WM_NCACTIVATE, FALSE);
        EXPECT_EQ(0, view->m_nScrollTimer) << "a tab in the background does not scroll";
    }
    m_frame->PageCommands().m_bAutoScrollAll = 0;
}

TEST_F(TabsFrameTest, FramesAreFoundByTheirPageTargetNameFromTheLastTab)
{
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    CChildFrame* c = Open("http://c.test/");
    ASSERT_TRUE(a && b && c);
    a->m_pView->m_strWindowName = "reader";
    b->m_pView->m_strWindowName = "reader";
    c->m_pView->m_strWindowName = "Reader";
    struct Case
    {
        CChildFrame* excluded;
        const char* name;
        CChildFrame* found;
    } cases[] = {
        {nullptr, "reader", b},  // the last tab with the name
        {b, "reader", a},
        {nullptr, "Reader", c},
        {c, "Reader", nullptr},
        {nullptr, "READER", nullptr},  // names match with their case
        {nullptr, "other", nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(k.found, m_frame->FindFrameByName(k.excluded, k.name)) << k.name;
}

TEST_F(TabsFrameTest, TabTextsAreCutToTheTabSize)
{
    CChildFrame* a = Open("http://a.test/");
    ASSERT_TRUE(a);
    m_frame->FrameOptions().m_nTabSize = 5;
    struct Case
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"abc", "abc"},
        {"abcdefgh", "abcde"},
        {"中文标题", "中文"},  // never half a character
    };
    for (const Case& c : cases) {
        m_frame->SetTabText(c.text, 0);
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(m_frame->m_wndTab.SendMessage(TCM_GETITEMA, 0, (LPARAM)&item));
        EXPECT_STREQ(c.shown, text) << c.text;
    }
    m_frame->SetTabText("none", 3);  // no such item: nothing happens
    EXPECT_EQ(1, Count());
}

TEST_F(TabsFrameTest, TargetViewsAreTheActiveTabsOrANewBlankTabs)
{
    struct Case
    {
        bool withTab;
        int mode;
        BOOL forceNew;
        const char* expected;  // "active", "new" or "none"
    } cases[] = {
        {true, 0, FALSE, "active"}, {true, 1, FALSE, "active"}, {true, 0, TRUE, "new"},
        {false, 1, FALSE, "new"},   {false, 0, FALSE, "none"},  {false, 0, TRUE, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withTab) + " mode " + std::to_string(c.mode) + " force " +
                     std::to_string(c.forceNew));
        CChildFrame* active = c.withTab ? Open("http://active.test/") : nullptr;
        ASSERT_EQ(c.withTab, active != nullptr);
        CPlenqExplorerView* view = GetTargetView(m_frame, c.mode, c.forceNew);
        std::string expected = c.expected;
        if (expected == "none") {
            EXPECT_EQ(nullptr, view);
        } else if (expected == "active") {
            EXPECT_EQ(active->m_pView, view);
        } else {
            ASSERT_TRUE(view);
            CChildFrame* frame = view->GetChildFrame();
            ASSERT_TRUE(frame);
            EXPECT_NE(active, frame);
            EXPECT_EQ(-2, m_frame->FindTabIndex(frame)) << "created only: no item before its page";
            EXPECT_EQ(0, frame->m_bActivate);
            if (active) {
                EXPECT_EQ(active, m_frame->GetActiveChildFrame()) << "not activated";
            }
        }
        // The next case starts without tabs.
        for (int i = Count() - 1; i >= 0; --i) m_frame->RequestCloseTab(m_frame->Tabs().GetTabFrame(i), i);
        if (view && view->GetChildFrame()) m_frame->RequestCloseTab(view->GetChildFrame(), -1);
        Settle();
        ASSERT_EQ(0, Count());
        ASSERT_EQ(nullptr, m_frame->GetActiveChildFrame());
    }
}

TEST_F(TabsFrameTest, TheUserChoiceOfMaximisedTabsIsShared)
{
    int oldPageMax = g_bPageMax;
    CChildFrame* a = Open("http://a.test/");
    ASSERT_TRUE(a);
    struct Case
    {
        UINT command;
        int state;
    } cases[] = {{SC_RESTORE, 3}, {SC_MAXIMIZE, 1}, {SC_MINIMIZE, 3}, {SC_MAXIMIZE, 1}};
    for (const Case& c : cases) {
        a->SendMessage(WM_SYSCOMMAND, c.command);
        EXPECT_EQ(c.state, g_bPageMax) << c.command;
    }
    // A new tab takes the shown tab's state: restored here.
    a->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    CChildFrame* b = Open("http://b.test/");
    ASSERT_TRUE(b);
    EXPECT_FALSE(IsZoomed(b->m_hWnd));
    EXPECT_EQ(0, g_bPageMax);
    g_bPageMax = oldPageMax;
}

TEST_F(TabsFrameTest, AFrameClosedByItsWindowTakesItsItemAlong)
{
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    ASSERT_TRUE(a && b);
    // The MDI window's own close (its system menu, Ctrl+F4) destroys the frame.
    HWND window = b->m_hWnd;
    ::SendMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(window));
    EXPECT_EQ(1, Count());
    EXPECT_EQ(a, m_frame->Tabs().GetTabFrame(0));
    EXPECT_EQ(0, m_frame->FindTabIndex(a));
}

}  // namespace
