// The two matching rules of the filter lists and the indexed URL tables: tables of patterns
// against the rules, the index against a plain walk over random lists, and the tables as the
// frame builds and guards them.
#include <gtest/gtest.h>
#include <winsock2.h>
#include "platform/Afx.h"
#include <random>
#include <string>
#include <vector>
#include "filter/FilterMatch.h"
#include "filter/Filters.h"
#include "frame/MainFrame.h"

namespace {

TEST(FilterMatchTest, PopupAndUrlRules)
{
    struct Case
    {
        const char* pattern;
        const char* address;
        bool popup;
        bool url;
    };
    const Case cases[] = {
        {"*", "http://a/", false, true},           // "*" alone: nothing for popups, everything for URLs
        {"**", "http://a/", true, true},
        {"abc", "abc", false, true},               // no star: the popup walk skips it
        {"http://ad.*", "http://ad.x/y", true, true},   // prefix
        {"http://ad.*", "http://ads/", false, false},
        {"*.gif", "http://x/a.gif", true, true},   // suffix
        {"*.gif", "http://x/a.gif?x", true, false},  // the end is free only for popups
        {"*ad*", "http://bad.com/", true, true},   // substring
        {"*ad*", "http://b.com/", false, false},
        {"abc*bc", "abc", false, true},            // the URL rule tests the last piece on its own
        {"a*b*c", "abcd", true, false},
        {"a*b*c", "abc", true, true},
        {"a*c*b", "abc", false, false},            // pieces in order
        {"ab**ab", "ab", true, true},              // after an empty piece the search goes back
        {"*b**b", "ab", true, true},
        {"x*b**b", "ab", false, false},
        {"*AD*", "http://ad.com/", false, false},  // letter case counts
        {"*ad*", "http://AD.com/", false, false},
        {"*A*", "\xB0\x41", false, false},         // never on the trail byte of a double-byte character
        {"*A*", "x\xB0\x41" "A", true, true},
        {"*A", "x\xB0\x41", false, false},
        {"*\xB0\x41", "x\xB0\x41", true, true},
        {"*]*", "\xB0]", false, false},
        {"\xB0\x41*", "\xB0\x41z", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.url, MatchUrlPattern(c.pattern, c.address)) << c.pattern << " / " << c.address;
        EXPECT_EQ(c.popup, MatchPopupPattern(c.pattern, c.address)) << c.pattern << " / " << c.address;
    }
}

TEST(FilterMatchTest, ListsAreWalkedInOrderAndStopAtTheFirstMatch)
{
    CStringList popups;
    popups.AddTail("http://exact/");  // no star: never matched by the pattern walk
    popups.AddTail("*");
    EXPECT_FALSE(MatchWildcardList(popups, "http://exact/"));
    popups.AddTail("*ads*");
    EXPECT_TRUE(MatchWildcardList(popups, "http://x/ads/1"));

    CStringArray urls;
    urls.Add("http://exact/");
    EXPECT_FALSE(MatchUrlWildcardArray(urls, "http://exact/"));
    urls.Add("*.swf");
    EXPECT_TRUE(MatchUrlWildcardArray(urls, "http://x/a.swf"));
    EXPECT_FALSE(MatchUrlWildcardArray(urls, "http://x/a.swf2"));
    urls.Add("*");
    EXPECT_TRUE(MatchUrlWildcardArray(urls, "anything"));
}

TEST(FilterMatchTest, EntriesAreLowerCasedAndTrimmedLeavingTrailBytes)
{
    EXPECT_EQ(CString("http://ad.example/*"), NormalizeUrlFilterEntry("  HTTP://AD.Example/*\t"));
    EXPECT_EQ(CString("\xB0\x41" "bc"), NormalizeUrlFilterEntry("\xB0\x41" "BC"));
}

// The reference: each entry of the list normalised, compared whole or by the URL rule.
bool WalkList(const std::vector<std::string>& list, const std::string& address)
{
    for (const std::string& raw : list) {
        CString entry = NormalizeUrlFilterEntry(raw.c_str());
        if (entry.IsEmpty()) continue;
        if (strchr(entry, '*') ? MatchUrlPattern(entry, address.c_str()) : entry == address.c_str()) return true;
    }
    return false;
}

TEST(FilterMatchTest, IndexedTableAnswersAsThePlainWalk)
{
    // Pieces that make runs of four bytes (indexed) and short ones (walked), long pieces that
    // let the scan take a larger stride, stars, upper case and a double-byte character whose
    // trail byte is "A".
    const char* const tokens[] = {"a",    "b",    "ab",   "/",       ".",          "*",       "*", "\xB0\x41",
                                  "A",    "abcd", "bcda", "cdab",    " ",          "http://", "www.", "abcdefg",
                                  "bcdefgab"};
    std::mt19937 random(20261214);
    auto text = [&](bool stars, int maxTokens) {
        std::string s;
        int n = (int)(random() % (unsigned)(maxTokens + 1));
        for (int i = 0; i < n; ++i) {
            const char* t = tokens[random() % (sizeof tokens / sizeof tokens[0])];
            if (!stars && strchr(t, '*')) continue;
            s += t;
        }
        return s;
    };
    int matched = 0, checked = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> list;
        int entries = (int)(random() % 40);
        for (int i = 0; i < entries; ++i) list.push_back(text(true, 6));
        CStringArray array;
        for (const std::string& e : list) array.Add(e.c_str());
        CUrlFilterTable table;
        table.Build(array);
        for (int k = 0; k < 60; ++k) {
            std::string address = text(false, 10);
            CString lower(address.c_str());
            lower.MakeLower();
            for (const std::string& a : {address, lower.str()}) {
                bool expected = WalkList(list, a);
                ASSERT_EQ(expected, table.Matches(a.c_str())) << "round " << round << " address " << a;
                matched += expected;
                ++checked;
            }
        }
    }
    // Both answers occurred often enough to mean something.
    EXPECT_GT(matched, checked / 10);
    EXPECT_LT(matched, checked * 9 / 10);
}

TEST(FilterMatchTest, TableKeepsTheWildcardArrayInOrderAndDropsEmptyEntries)
{
    CStringArray entries;
    entries.Add("*B*");
    entries.Add("   ");
    entries.Add("http://Exact/");
    entries.Add("a*");
    CUrlFilterTable table;
    table.Build(entries);
    ASSERT_EQ(2, table.Wildcards().GetSize());
    EXPECT_EQ(CString("*b*"), table.Wildcards().GetAt(0));
    EXPECT_EQ(CString("a*"), table.Wildcards().GetAt(1));
    EXPECT_EQ(1, table.ExactCount());
    EXPECT_TRUE(table.Matches("http://exact/"));
    EXPECT_FALSE(table.Matches(""));
    table.Clear();
    EXPECT_FALSE(table.Matches("http://exact/"));
}

// The frame's tables: built from its lists by RebuildUrlFilterTables, read under its lock.
class UrlTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(&m_frame, g_pMainFrame); }
    void Rebuild()
    {
        m_frame.Filters().Lists().m_bUrlFilterRebuild = 1;
        m_frame.Filters().RebuildUrlFilterTables();
    }
    CMainFrame m_frame;
};

TEST_F(UrlTablesTest, ExceptionsWinAndAddressesAreComparedAsGiven)
{
    m_frame.Filters().Lists().m_urlFilter.Add("HTTP://ADS.EXAMPLE/*");
    m_frame.Filters().Lists().m_urlFilter.Add("http://tracker.example/pixel.gif");
    m_frame.Filters().Lists().m_urlUnFilter.Add("*/allowed/*");
    m_frame.Filters().Lists().m_urlUnFilter.Add("http://tracker.example/pixel.gif");
    Rebuild();
    EXPECT_EQ(0, m_frame.Filters().Lists().m_bUrlFilterRebuild);
    struct Case
    {
        const char* address;
        BOOL blocked;
    };
    const Case cases[] = {
        {"http://ads.example/banner.gif", TRUE},       // an upper-case entry blocks the lower-case address
        {"HTTP://ADS.EXAMPLE/banner.gif", FALSE},      // the address is compared as given
        {"http://ads.example/allowed/x.gif", FALSE},   // the exception wins
        {"http://tracker.example/pixel.gif", FALSE},
        {"http://other.example/", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.blocked, m_frame.Filters().IsUrlBlocked(c.address)) << c.address;
    EXPECT_FALSE(m_frame.Filters().IsUrlNotExcepted("http://x/allowed/y"));
    EXPECT_TRUE(m_frame.Filters().IsUrlNotExcepted("http://x/y"));
}

TEST_F(UrlTablesTest, RebuildRunsOnlyWhenTheListsChanged)
{
    m_frame.Filters().Lists().m_urlFilter.Add("*.swf");
    Rebuild();
    EXPECT_TRUE(m_frame.Filters().IsUrlBlocked("http://x/a.swf"));
    m_frame.Filters().Lists().m_urlFilter.RemoveAll();
    m_frame.Filters().Lists().m_urlFilter.Add("*");
    m_frame.Filters().RebuildUrlFilterTables();  // flag clear: the old tables stay
    EXPECT_FALSE(m_frame.Filters().IsUrlBlocked("http://x/a.htm"));
    Rebuild();
    EXPECT_TRUE(m_frame.Filters().IsUrlBlocked("http://x/a.htm"));  // "*" blocks every request
    m_frame.Filters().Lists().m_urlFilter.RemoveAll();
    Rebuild();
    EXPECT_FALSE(m_frame.Filters().IsUrlBlocked("http://x/a.swf"));
}

TEST_F(UrlTablesTest, NothingIsBlockedOrExceptedWithoutAnAddress)
{
    // Lists that match everything, and no address to test against them.
    m_frame.Filters().Lists().m_urlFilter.Add("*");
    m_frame.Filters().Lists().m_popFilter.AddTail("*x*");
    Rebuild();
    EXPECT_FALSE(m_frame.Filters().IsUrlBlocked(nullptr));
    EXPECT_FALSE(m_frame.Filters().IsUrlNotExcepted(nullptr));
    EXPECT_FALSE(m_frame.Filters().IsPopupBlocked(nullptr));
    EXPECT_FALSE(m_frame.Filters().IsPopupNotExcepted(nullptr));
}

}  // namespace
