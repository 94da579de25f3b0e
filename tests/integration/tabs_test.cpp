// Tabs of the real program with the fake browser control, seen from outside: the tab strip's
// items, the tabs' frames under the MDI client (shown tabs and hidden spares), the page each
// tab's control shows, the close confirmations, and addresses handed over by second starts.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kNewBlank = 32772;
const UINT kCloseActive = 32776;
const UINT kCloseAll = 32775;
const DWORD kWait = 15000;

typedef IniContents Settings;

// The program with its tabs, started from a fresh folder with the fake control in place.
class TabsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }

    // Starts the program (ending one that runs) with the default profile plus settings, the
    // last-visit list given (entries with state 4 are locked) and the command line args.
    bool Start(const Settings& settings, const std::string& args = "",
               const std::vector<std::pair<std::string, int>>& lastVisit = {})
    {
        if (m_process) m_process->Kill();
        m_process.reset(new Process);
        PrepareProfile(m_folder, settings);
        std::string file = m_folder.UserFile("LastVisit.ini");
        DeleteFileA(file.c_str());
        for (size_t i = 0; i < lastVisit.size(); ++i) {
            IniWrite(file, "LastVisit", "url" + std::to_string(i), lastVisit[i].first);
            IniWrite(file, "LastVisit", "state" + std::to_string(i), std::to_string(lastVisit[i].second));
        }
        if (!m_process->Start(m_folder.Exe(), args, m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip;
    }
    // A second start that hands its address to the program.
    bool HandOver(const std::string& address)
    {
        Process second;
        return second.Start(m_folder.Exe(), address, m_folder.Path()) && second.Wait(20000) == 0;
    }
    bool WaitForTabs(int count) { return WaitFor([&] { return TabCount(m_strip) == count; }, kWait); }
    // Runs a frame command and waits until the strip holds count tabs.
    bool Command(UINT id, int count)
    {
        PostMessageA(m_main, WM_COMMAND, id, 0);
        return WaitForTabs(count);
    }
    // Clicks a tab the way the mouse does: the strip selects it and tells the frame.
    bool ClickTab(int index)
    {
        RECT r;
        if (!RemoteItemRect(m_strip, TCM_GETITEMRECT, index, r)) return false;
        LPARAM point = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageA(m_strip, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageA(m_strip, WM_LBUTTONUP, 0, point);
        return WaitFor([&] { return TabSelection(m_strip) == index; }, kWait);
    }
    // The page of the tab shown (the active MDI child).
    std::string ShownPage() { return TabPage(ActiveMdiChild(m_main)); }
    bool WaitForShownPage(const std::string& page)
    {
        return WaitFor([&] { return ShownPage() == page; }, kWait);
    }
    // The message box the program shows now, or null after the time-out.
    HWND WaitForMessageBox() { return WaitForProcessWindow(m_process->Id(), "#32770", kWait); }
    static std::string BoxText(HWND box)
    {
        std::string all;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (ClassName(c) == "Static") all += WindowText(c);
        return all;
    }
    void Answer(HWND box, int button)
    {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
        WaitFor([&] { return !IsWindow(box); }, kWait);
    }
    bool WaitForTexts(const std::vector<std::string>& texts)
    {
        return WaitFor([&] { return TabTexts(m_strip) == texts; }, kWait);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

std::set<HWND> AsSet(const std::vector<HWND>& v) { return std::set<HWND>(v.begin(), v.end()); }

// ---- The pool ----------------------------------------------------------------------------------

TEST_F(TabsTest, ClosedTabsWaitAsHiddenSparesAndASixthSpareIsDestroyed)
{
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "0"}}}}));
    ASSERT_TRUE(WaitForTabs(1));
    for (int n = 2; n <= 8; ++n) ASSERT_TRUE(Command(kNewBlank, n)) << n;
    std::vector<HWND> tabs = MdiChildren(m_main, true);
    ASSERT_EQ(8u, tabs.size());
    EXPECT_EQ(8u, MdiChildren(m_main, false).size()) << "no frame besides the tabs' yet";

    // Six tabs closed in a row: the first five frames wait hidden, the sixth goes.
    std::vector<HWND> closed;
    for (int n = 7; n >= 2; --n) {
        HWND active = ActiveMdiChild(m_main);
        ASSERT_TRUE(IsWindowVisible(active));
        closed.push_back(active);
        ASSERT_TRUE(Command(kCloseActive, n)) << n;
        ASSERT_TRUE(WaitFor([&] { return ActiveMdiChild(m_main) != active; }, kWait)) << "a shown tab takes over";
    }
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(closed[5]); }, kWait)) << "the sixth spare is destroyed";
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsWindow(closed[i])) << i;
        EXPECT_FALSE(IsWindowVisible(closed[i])) << i << ": a spare is hidden";
    }
    std::vector<HWND> all = MdiChildren(m_main, false);
    EXPECT_EQ(7u, all.size()) << "two tabs and five spares";
    EXPECT_EQ(2u, MdiChildren(m_main, true).size());
    HWND active = ActiveMdiChild(m_main);
    EXPECT_TRUE(IsWindowVisible(active)) << "a spare is never the tab shown";
    EXPECT_EQ(std::find(closed.begin(), closed.end(), active), closed.end());

    // New tabs take the spares, oldest first, and make no new frames while there are some.
    ASSERT_TRUE(Command(kNewBlank, 3));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(closed[0]); }, kWait)) << "the oldest spare is reused";
    EXPECT_EQ(AsSet(all), AsSet(MdiChildren(m_main, false)));
    EXPECT_EQ(closed[0], ActiveMdiChild(m_main));
    for (int n = 4; n <= 7; ++n) ASSERT_TRUE(Command(kNewBlank, n)) << n;
    EXPECT_EQ(AsSet(all), AsSet(MdiChildren(m_main, false))) << "every spare reused, no frame made";
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(IsWindowVisible(closed[i])) << i;
    // With the pool empty, the next tab is a new frame.
    ASSERT_TRUE(Command(kNewBlank, 8));
    EXPECT_EQ(8u, MdiChildren(m_main, false).size());
    // The tab shown is maximised (PageMax) and fills the window's client area.
    EXPECT_TRUE(IsZoomed(ActiveMdiChild(m_main)));
    RECT client = {}, shown = {};
    GetClientRect(FindMdiClient(m_main), &client);
    GetClientRect(ActiveMdiChild(m_main), &shown);
    EXPECT_EQ(client.right - client.left, shown.right - shown.left);
    EXPECT_EQ(client.bottom - client.top, shown.bottom - shown.top);
    EXPECT_TRUE(m_process->Running());
}

// ---- Closing -----------------------------------------------------------------------------------

TEST_F(TabsTest, ClosingSelectsTheLeftNeighbourAndShowsIt)
{
    const std::vector<std::string> pages = {"http://a.test/", "http://b.test/", "http://c.test/", "http://d.test/"};
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "0"}}}}, pages[0]));
    ASSERT_TRUE(WaitForTabs(1));
    // Further pages through second starts; each new tab is shown and the next goes beside it.
    for (size_t i = 1; i < pages.size(); ++i) {
        ASSERT_TRUE(HandOver(pages[i]));
        ASSERT_TRUE(WaitForTabs((int)i + 1));
    }
    ASSERT_TRUE(WaitForTexts(pages)) << "tabs in the order they came";

    struct Case
    {
        int click;              // the tab shown before the close
        std::string selected;   // the tab shown after it
    } cases[] = {
        {2, "http://b.test/"},  // c closes: b, its left neighbour
        {0, "http://b.test/"},  // a, the first, closes: the new first tab
    };
    std::vector<std::string> left = pages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        ASSERT_TRUE(ClickTab(c.click));
        ASSERT_TRUE(WaitForShownPage(left[c.click])) << "a click shows the tab";
        left.erase(left.begin() + c.click);
        ASSERT_TRUE(Command(kCloseActive, (int)left.size()));
        EXPECT_TRUE(WaitForTexts(left));
        int selection = TabSelection(m_strip);
        ASSERT_GE(selection, 0);
        EXPECT_EQ(c.selected, left[selection]);
        EXPECT_TRUE(WaitForShownPage(c.selected));
    }

    // A new tab goes next to the tab shown, not at the end.
    ASSERT_EQ(std::vector<std::string>({"http://b.test/", "http://d.test/"}), left);
    ASSERT_TRUE(ClickTab(0));
    ASSERT_TRUE(HandOver("http://e.test/"));
    EXPECT_TRUE(WaitForTexts({"http://b.test/", "http://e.test/", "http://d.test/"}));
    EXPECT_TRUE(WaitForShownPage("http://e.test/"));
}

TEST_F(TabsTest, ALockedTabAsksBeforeItCloses)
{
    const std::vector<std::pair<std::string, int>> lastVisit = {{"http://locked.test/", 4}, {"http://free.test/", 9}};
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "3"}, {"KeepOnePage", "0"}}}}, "", lastVisit));
    ASSERT_TRUE(WaitForTexts({"http://locked.test/", "http://free.test/"}));
    ASSERT_TRUE(ClickTab(0));
    ASSERT_TRUE(WaitForShownPage("http://locked.test/"));

    // No keeps the tab; Yes closes it.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        PostMessageA(m_main, WM_COMMAND, kCloseActive, 0);
        HWND box = WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ("您真的想关闭锁定的窗口吗?", BoxText(box));
        Answer(box, answer);
        if (answer == IDNO) {
            ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 5000));
            EXPECT_FALSE(WaitFor([&] { return TabCount(m_strip) != 2; }, 1000));
            EXPECT_EQ(2, TabCount(m_strip));
            EXPECT_EQ("http://locked.test/", ShownPage());
        } else {
            EXPECT_TRUE(WaitForTexts({"http://free.test/"}));
            EXPECT_TRUE(WaitForShownPage("http://free.test/"));
        }
    }

    // Without the confirmation a locked tab closes at once.
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "3"}, {"KeepOnePage", "0"}, {"ConfirmCloseLock", "0"}}}}, "",
                      lastVisit));
    ASSERT_TRUE(WaitForTexts({"http://locked.test/", "http://free.test/"}));
    ASSERT_TRUE(ClickTab(0));
    ASSERT_TRUE(Command(kCloseActive, 1));
    EXPECT_EQ(nullptr, FindProcessWindow(m_process->Id(), "#32770"));
}

TEST_F(TabsTest, TheLastTabIsBlankedWhenKeepOnePageIsOn)
{
    struct Case
    {
        const char* keep;
        int tabsAfter;
    } cases[] = {{"1", 1}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "0"}, {"KeepOnePage", c.keep}}}}, "http://only.test/"));
        ASSERT_TRUE(WaitForTexts({"http://only.test/"}));
        HWND frame = ActiveMdiChild(m_main);
        ASSERT_TRUE(WaitForShownPage("http://only.test/"));
        PostMessageA(m_main, WM_COMMAND, kCloseActive, 0);
        if (c.tabsAfter == 1) {
            // The tab stays and its page becomes blank.
            EXPECT_TRUE(WaitFor([&] { return TabPage(frame) == "about:blank"; }, kWait));
            EXPECT_EQ(1, TabCount(m_strip));
            EXPECT_TRUE(IsWindowVisible(frame));
            EXPECT_EQ(frame, ActiveMdiChild(m_main));
        } else {
            EXPECT_TRUE(WaitForTabs(0));
            EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(frame); }, kWait)) << "the frame went to the pool";
            // A new tab takes it back.
            ASSERT_TRUE(Command(kNewBlank, 1));
            EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(frame); }, kWait));
        }
        EXPECT_TRUE(m_process->Running());
    }
}

TEST_F(TabsTest, CloseAllAsksSkipsLockedTabsAndKeepsOneTab)
{
    const std::vector<std::pair<std::string, int>> pages = {
        {"http://one.test/", 9}, {"http://locked.test/", 4}, {"http://three.test/", 9}};
    struct Case
    {
        std::string keep;
        int answer;
    } cases[] = {{"1", IDNO}, {"1", IDYES}, {"0", IDYES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep + "/" + std::to_string(c.answer));
        ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "3"}, {"KeepOnePage", c.keep}}}}, "", pages));
        // With KeepOnePage the start adds a blank tab of its own, beside the last page.
        std::vector<std::string> before = {"http://one.test/", "http://locked.test/", "http://three.test/"};
        if (c.keep == "1") before.push_back("about:blank");
        ASSERT_TRUE(WaitForTexts(before)) << TabTexts(m_strip).size();
        PostMessageA(m_main, WM_COMMAND, kCloseAll, 0);
        HWND box = WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ("是否要关闭所有窗口?", BoxText(box));
        Answer(box, c.answer);
        if (c.answer == IDNO) {
            ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 5000));
            EXPECT_FALSE(WaitFor([&] { return TabTexts(m_strip) != before; }, 1000));
            EXPECT_EQ(before, TabTexts(m_strip));
            continue;
        }
        // Every tab but the locked one closes; the locked one is the tab kept.
        EXPECT_TRUE(WaitForTexts({"http://locked.test/"})) << TabTexts(m_strip).size();
        EXPECT_TRUE(WaitForShownPage("http://locked.test/"));
    }
}

TEST_F(TabsTest, CloseAllWithoutLockedTabsKeepsOneBlankTab)
{
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "0"}, {"ConfirmCloseAll", "0"}}}}, "http://first.test/"));
    ASSERT_TRUE(WaitForTabs(1));
    ASSERT_TRUE(HandOver("http://second.test/"));
    ASSERT_TRUE(WaitForTabs(2));
    // Both are asked to close at once; the last one to be asked stays, blanked.
    PostMessageA(m_main, WM_COMMAND, kCloseAll, 0);
    ASSERT_TRUE(WaitForTabs(1));
    EXPECT_TRUE(WaitForShownPage("about:blank"));
    EXPECT_FALSE(WaitFor([&] { return TabCount(m_strip) != 1 || FindProcessWindow(m_process->Id(), "#32770"); }, 1000));
    EXPECT_EQ(1, TabCount(m_strip));
    EXPECT_EQ(nullptr, FindProcessWindow(m_process->Id(), "#32770")) << "no confirmation when it is off";
}

// ---- Addresses from second starts --------------------------------------------------------------

TEST_F(TabsTest, TwentySecondStartsAtOnceAllArriveAsTabs)
{
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "0"}}}}));
    ASSERT_TRUE(WaitForTabs(1));
    const int n = 20;
    std::set<std::string> expected;
    std::vector<std::unique_ptr<Process>> starts;
    for (int i = 0; i < n; ++i) {
        std::string address = "http://hand" + std::to_string(i) + ".test/";
        expected.insert(address);
        starts.emplace_back(new Process);
        ASSERT_TRUE(starts.back()->Start(m_folder.Exe(), address, m_folder.Path()));
    }
    for (auto& p : starts) EXPECT_EQ(0, p->Wait(60000));

    // Each address is one tab; the blank tab of the start may have taken the first of them.
    std::multiset<std::string> texts;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<std::string> v = TabTexts(m_strip);
            texts = std::multiset<std::string>(v.begin(), v.end());
            return std::all_of(expected.begin(), expected.end(), [&](const std::string& a) { return texts.count(a) == 1; });
        },
        30000))
        << texts.size() << " tabs";
    EXPECT_GE(TabCount(m_strip), n);
    EXPECT_LE(TabCount(m_strip), n + 1);
    // Every tab's frame is shown and its control went to the tab's page.
    std::set<std::string> pages;
    for (HWND frame : MdiChildren(m_main, true)) pages.insert(TabPage(frame));
    for (const std::string& address : expected) EXPECT_EQ(1u, pages.count(address)) << address;
    EXPECT_TRUE(m_process->Running());
}

// ---- Opening from the clipboard ----------------------------------------------------------------

// Puts a text on the clipboard that the program reads.
bool PutOnClipboard(const std::string& text)
{
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool ok = false;
    if (char* p = block ? (char*)GlobalLock(block) : nullptr) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        ok = SetClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!ok && block) GlobalFree(block);
    CloseClipboard();
    return ok;
}

TEST_F(TabsTest, TheClipboardOpensAsADraggedText)
{
    const UINT kFromClipboard = 32873;
    ASSERT_TRUE(Start({{"Settings", {{"StartupMode", "0"}, {"KillPop", "1"}, {"KillDupWin", "1"}}}}, "http://open.test/"));
    ASSERT_TRUE(WaitForTabs(1));
    ASSERT_TRUE(WaitForShownPage("http://open.test/"));
    auto hasPage = [&](const std::string& part) {
        for (const std::string& page : TabPages(m_main))
            if (page.find(part) != std::string::npos) return true;
        return false;
    };

    // A word is searched, in a new tab.
    ASSERT_TRUE(PutOnClipboard("weather"));
    ASSERT_TRUE(Command(kFromClipboard, 2));
    EXPECT_TRUE(WaitFor([&] { return hasPage("wd=weather"); }, kWait)) << "the word is searched, not taken as an address";
    ASSERT_TRUE(WaitFor([&] { return TabSelection(m_strip) == 1; }, kWait));

    // An address that a tab shows already brings that tab to the front instead of a second one.
    ASSERT_TRUE(PutOnClipboard("http://open.test/"));
    PostMessageA(m_main, WM_COMMAND, kFromClipboard, 0);
    EXPECT_TRUE(WaitForShownPage("http://open.test/"));
    EXPECT_TRUE(WaitFor([&] { return TabSelection(m_strip) == 0; }, kWait));
    PumpMessages(500);
    EXPECT_EQ(2, TabCount(m_strip)) << "no second tab for an open address";
    EXPECT_TRUE(m_process->Running());
}

}  // namespace
