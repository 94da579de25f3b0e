// The rules of opening tabs that need no window: where a new tab's item goes and which tab is
// selected afterwards, the completion of bare site names, the script and mail addresses that
// open nothing, and how the undo-close ring fills.
#include <gtest/gtest.h>
#include "frame/MainFrame.h"
#include "tabs/TabRules.h"
#include <string>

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
    CMainFrame::UndoCloseRing ring;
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
        int slot = (ring.nHead + n) % CMainFrame::UndoCloseRing::kSlots;
        EXPECT_STREQ(Url(7 + n).c_str(), ring.strUrl[slot]) << n;
        EXPECT_STREQ(std::to_string(7 + n).c_str(), ring.strTitle[slot]) << n;
    }
    int newest = (ring.nTail + CMainFrame::UndoCloseRing::kSlots - 1) % CMainFrame::UndoCloseRing::kSlots;
    EXPECT_STREQ(Url(39).c_str(), ring.strUrl[newest]);
}

TEST(UndoCloseRing, KeepsAPageClosedTwiceTwice)
{
    CMainFrame::UndoCloseRing ring;
    ring.Push("http://same.test/", "a");
    ring.Push("http://same.test/", "b");
    EXPECT_EQ(2, ring.Count());
    EXPECT_STREQ("a", ring.strTitle[0]);
    EXPECT_STREQ("b", ring.strTitle[1]);
}

}  // namespace
