// The address input: what Enter decides for a typed text (one table), the text rules it is
// built from, the search-engine list it takes keywords from, and the frame's handlers driving
// real extended combo boxes.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "address/AddressInput.h"
#include "address/SearchEngineList.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "AddressBoxes.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "view/ChildFrame.h"
#include "view/CustomOccManager.h"
#include "view/PlenqExplorerView.h"
#include "view/ViewNavRules.h"

using plenqtest::Boxes;
using plenqtest::WriteEngine;

// ---- Text rules ---------------------------------------------------------------------------------

TEST(AddressTextTest, AddressPartAndCut)
{
    // The address part is cut at the first run of four spaces unless that run starts the text; the
    // cut text is also trimmed at both ends.
    struct Case { const char* text; const char* part; const char* cut; };
    const Case cases[] = {
        {"http://a.example/", "http://a.example/", "http://a.example/"},
        {"http://a.example/    标题 of the page", "http://a.example/", "http://a.example/"},
        {"http://a.example/     five spaces", "http://a.example/", "http://a.example/"},
        {"a b  c   d    e", "a b  c   d", "a b  c   d"},
        // A run of four at the very start is not a separator; Enter trims it first.
        {"    http://a.example/", "    http://a.example/", "http://a.example/"},
        {"  word  ", "  word  ", "word"},
        {"", "", ""},
        // Five spaces: the run of four starts at the second character.
        {"     ", " ", ""},
    };
    for (const Case& c : cases) {
        // Both functions must give the expected text for each case, including the empty input.
        EXPECT_STREQ(c.part, GetAddressPart(c.text)) << c.text;
        EXPECT_STREQ(c.cut, CutAddressText(c.text)) << c.text;
    }
}

TEST(AddressTextTest, ErrorPageGivesBackTheFailedAddress)
{
    struct Case { const char* in; const char* out; BOOL errorPage; };
    const Case cases[] = {
        {"res://ieframe.dll/navcancl.htm#http://example.com/a#b", "http://example.com/a#b", TRUE},
        {"res://ieframe.dll/dnserror.htm#file://C:\\pages\\a.htm", "file:///C:/pages/a.htm", TRUE},
        {"res://ieframe.dll/dnserror.htm#file:///C:\\pages\\a.htm", "file:///C:/pages/a.htm", TRUE},
        {"res://ieframe.dll/dnserror.htm#file:C:\\a.htm", "file:C:/a.htm", TRUE},
        {"res://ieframe.dll/about.htm", "res://ieframe.dll/about.htm", TRUE},
        {"RES://x.dll/y.htm#http://example.com/", "RES://x.dll/y.htm#http://example.com/", FALSE},
        {"http://example.com/#res://", "http://example.com/#res://", FALSE},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the flag is written on every call, not only for error pages.
        BOOL errorPage = -1;
        EXPECT_STREQ(c.out, ApplyErrorPageRule(c.in, &errorPage)) << c.in;
        EXPECT_EQ(c.errorPage, errorPage) << c.in;
    }
}

TEST(AddressTextTest, SearchTemplates)
{
    struct Case { const char* templ; const char* words; const char* url; };
    // Every "%s" gets the words as percent-encoded bytes of the system code page, with a space as
    // %20; "%u" gets UTF-8 bytes.
    const Case cases[] = {
        {"http://s.example/?q=%s", "a b", "http://s.example/?q=a%20b"},
        {"http://s.example/?q=%s&again=%s", "x", "http://s.example/?q=x&again=x"},
        {"http://s.example/?q=%s", "中文", "http://s.example/?q=%D6%D0%CE%C4"},
        {"http://s.example/?q=%u", "中文", "http://s.example/?q=%E4%B8%AD%E6%96%87"},
        // With "%u" the UTF-8 rule fills it and "%s" stays.
        {"http://s.example/?a=%u&b=%s", "中", "http://s.example/?a=%E4%B8%AD&b=%s"},
        {"http://s.example/plain", "x", "http://s.example/plain"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.url, FillSearchTemplate(c.templ, c.words)) << c.templ;
}

TEST(AddressTextTest, ProfileTextLosesControlCharacters)
{
    struct Case { const char* in; const char* clean; const char* key; };
    // CleanProfileText drops bytes below 0x20 and 0x7F; TypedUrlKey also turns every '=' and a
    // leading '[' into '('.
    const Case cases[] = {
        {"plain title", "plain title", "plain title"},
        {"line1\r\nline2", "line1line2", "line1line2"},
        {"a\tb\x01\x1F\x7F" "c", "abc", "abc"},
        {"]\r\n[Settings]\r\nFullScreen=1", "][Settings]FullScreen=1", "][Settings]FullScreen(1"},
        {"新闻\n标题", "新闻标题", "新闻标题"},
        // A lead byte before a line end keeps no pair with it: the line end goes all the same.
        {"a\x81\r\n[Settings]", "a\x81[Settings]", "a\x81[Settings]"},
        {"http://a.example/?x=1&y=2", "http://a.example/?x=1&y=2", "http://a.example/?x(1&y(2"},
        {"[Settings]", "[Settings]", "(Settings]"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.clean, CleanProfileText(c.in)) << c.in;
        EXPECT_STREQ(c.key, TypedUrlKey(c.in)) << c.in;
    }
}

TEST(AddressTextTest, TypedAddressesWithoutPathGetASlash)
{
    struct Case { const char* in; const char* out; };
    // A slash is added only when a scheme and a host come with no path or query; text without a
    // scheme is left alone.
    const Case cases[] = {
        {"http://a.example", "http://a.example/"},
        {"http://a.example/", "http://a.example/"},
        {"https://a.example:8080", "https://a.example:8080/"},
        {"http://a.example/page", "http://a.example/page"},
        {"http://a.example?q=1", "http://a.example?q=1"},
        {"ftp://files.example", "ftp://files.example/"},
        {"www.example.com", "www.example.com"},
        {"C:/dir/file.htm", "C:/dir/file.htm"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.out, NormalizeTypedAddress(c.in)) << c.in;
}

// ---- The search-engine list ---------------------------------------------------------------------

TEST(SearchEngineListTest, LoadsUntilTheFirstMissingName)
{
    // Engines are numbered from 0; index 4 is missing, so loading stops after index 3 and the
    // engine at 5 is never read.
    plenqtest::TempFolder dir("plenq_address");
    const std::string ini = dir.Path() + "SearchEngine.ini";
    const std::string longTemplate = "http://long.example/?q=%s&pad=" + std::string(1500, 'x');
    // The third value after the template sets nCheck, and the last sets the icon; left out, they
    // give 0 and an empty icon.
    WriteEngine(ini, 0, "Web", "http://web.example/?q=%s", "1", "icons\\web.ico");
    WriteEngine(ini, 1, "--", "");
    WriteEngine(ini, 2, "Long", longTemplate.c_str(), nullptr, "icons\\long.ico");
    WriteEngine(ini, 3, "web", "http://lower.example/?q=%u", "0");
    WriteEngine(ini, 5, "After the gap", "http://never.example/?q=%s");

    CSearchEngineList list;
    EXPECT_FALSE(list.IsLoaded());
    list.Load(ini.c_str());
    EXPECT_TRUE(list.IsLoaded());
    // "--" is loaded as an engine like any other; only engines 0 and 2 have icons, hence the count
    // of two.
    ASSERT_EQ(4, list.GetCount());
    EXPECT_EQ(2, list.GetIconCount());

    SearchEngineEntry e;
    ASSERT_TRUE(list.GetAt(0, e));
    EXPECT_EQ(1, e.nCheck);
    EXPECT_EQ("Web", e.strName);
    EXPECT_EQ("http://web.example/?q=%s", e.strTemplate);
    EXPECT_EQ("icons\\web.ico", e.strIcon);
    ASSERT_TRUE(list.GetAt(1, e));
    EXPECT_EQ("--", e.strName);
    EXPECT_EQ(0, e.nCheck);
    EXPECT_EQ("", e.strIcon);
    // Values are read into 1024 bytes.
    ASSERT_TRUE(list.GetAt(2, e));
    // The 1024-byte buffer keeps 1023 characters plus the terminator.
    EXPECT_EQ(longTemplate.substr(0, 1023), e.strTemplate.str());
    EXPECT_FALSE(list.GetAt(4, e));
    EXPECT_FALSE(list.GetAt(-1, e));

    // Names match exactly, case included; the first of equal names wins.
    CString templ = "untouched";
    // "Web" and "web" are separate names, and each is found at its own index with its own
    // template.
    EXPECT_EQ(0, list.FindByName("Web", templ));
    EXPECT_EQ("http://web.example/?q=%s", templ);
    EXPECT_EQ(3, list.FindByName("web", templ));
    EXPECT_EQ("http://lower.example/?q=%u", templ);
    templ = "untouched";
    EXPECT_EQ(-1, list.FindByName("WEB", templ));
    // A name past the gap, or a null name, is not found and leaves templ untouched.
    EXPECT_EQ(-1, list.FindByName("After the gap", templ));
    EXPECT_EQ(-1, list.FindByName(nullptr, templ));
    EXPECT_EQ("untouched", templ);

    // The n-th engine that has an icon.
    EXPECT_EQ(0, list.FindIconEngine(0));
    EXPECT_EQ(2, list.FindIconEngine(1));
    EXPECT_EQ(-1, list.FindIconEngine(2));
    EXPECT_EQ(-1, list.FindIconEngine(-1));

    // After RemoveAll no icon engine is left either.
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.GetIconCount());
    EXPECT_EQ(-1, list.FindIconEngine(0));
}

TEST(SearchEngineListTest, LoadStartsAfresh)
{
    plenqtest::TempFolder dir("plenq_address");
    const std::string noFirst = dir.Path() + "NoFirst.ini";
    // This file has no engine 0, and the next one has an empty name at 0; in both, loading gives
    // nothing.
    WriteEngine(noFirst, 1, "Second", "http://second.example/?q=%s");
    const std::string emptyFirst = dir.Path() + "EmptyFirst.ini";
    WriteEngine(emptyFirst, 0, "", "http://first.example/?q=%s");
    WriteEngine(emptyFirst, 1, "Second", "http://second.example/?q=%s");
    const std::string good = dir.Path() + "Good.ini";
    WriteEngine(good, 0, "One", "http://one.example/?q=%s", nullptr, "one.ico");

    struct Case { const char* name; std::string path; int count; };
    const Case cases[] = {
        {"the first name missing", noFirst, 0},
        {"the first name empty", emptyFirst, 0},
        {"no such file", dir.Path() + "missing.ini", 0},
        {"no path", "", 0},
        {"a good file", good, 1},
    };
    CSearchEngineList list;
    // Each case first appends a stale entry with an icon, then loads; the count, the icon count
    // and the missing stale name show that Load clears the list before reading.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever was there before is gone after a load.
        SearchEngineEntry stale;
        stale.strName = "stale";
        stale.strIcon = "stale.ico";
        list.Append(stale);
        list.Load(c.path.c_str());
        EXPECT_EQ(c.count, list.GetCount());
        EXPECT_EQ(c.count, list.GetIconCount());
        CString templ;
        EXPECT_EQ(-1, list.FindByName("stale", templ));
    }
}

// ---- What Enter decides -------------------------------------------------------------------------

namespace {

// Bit flags for the modifier keys, combined with | in the table.
const int C = 1, S = 2, A = 4;  // Ctrl, Shift, Alt

// Where an Open decision shows the page.
enum Where { Same, New };

// One row of the Enter table; record, where and searchMode are checked only for the action they
// belong to.
struct DecisionCase
{
    const char* typed;
    int keys;
    AddressAction action;
    const char* url;     // the address opened, or the words searched for
    const char* record;  // the text recorded (Open)
    const char* shown;   // what the address box shows afterwards; null: unchanged
    Where where;         // Open: the active tab or a new one
    int searchMode;      // Search
};

const AddressAction kOpen = AddressAction::Open;
const AddressAction kSearch = AddressAction::Search;
const AddressAction kNothing = AddressAction::Nothing;

// Run against the fixture's engines g, u8, both and "--", its aliases mail, home and "g news", and
// an active tab.
const DecisionCase kDecisions[] = {
    // Nothing to do.
    {"", 0, kNothing, "", "", nullptr, Same, 0},
    {"     ", C | S, kNothing, "", "", nullptr, Same, 0},
    // Host names, with and without a scheme.
    {"example.com", 0, kOpen, "http://example.com", "http://example.com", "http://example.com", Same, 0},
    {"  example.com/a  ", 0, kOpen, "http://example.com/a", "http://example.com/a", "http://example.com/a", Same, 0},
    {"http://example.com/", 0, kOpen, "http://example.com/", "http://example.com/", nullptr, Same, 0},
    {"http://example.com/    Example Domain", 0, kOpen, "http://example.com/", "http://example.com/", nullptr, Same, 0},
    {"ftp.example.com", 0, kOpen, "ftp://ftp.example.com", "ftp://ftp.example.com", "ftp://ftp.example.com", Same, 0},
    {"FTP.example.com", 0, kOpen, "http://FTP.example.com", "http://FTP.example.com", "http://FTP.example.com", Same, 0},
    {"localhost", 0, kOpen, "http://localhost", "http://localhost", "http://localhost", Same, 0},
    {"LOCALHOST", 0, kSearch, "LOCALHOST", "", nullptr, Same, 1},
    {"localhost/app", 0, kOpen, "http://localhost/app", "http://localhost/app", "http://localhost/app", Same, 0},
    // A single word is a search; Ctrl, Shift and both add the completion pairs.
    {"word", 0, kSearch, "word", "", nullptr, Same, 1},
    {"word", C, kOpen, "http://www.word.com", "http://www.word.com", "http://www.word.com", Same, 0},
    {"word", S, kOpen, "http://www.word.net", "http://www.word.net", "http://www.word.net", Same, 0},
    {"word", C | S, kOpen, "http://www.word.com.cn", "http://www.word.com.cn", "http://www.word.com.cn", Same, 0},
    {"word", C | A, kSearch, "word", "", nullptr, Same, 1},
    {"word", S | A, kSearch, "word", "", nullptr, Same, 4},
    {"word", C | S | A, kSearch, "word", "", nullptr, Same, 4},
    {"word", A, kSearch, "word", "", nullptr, Same, 1},
    {"two words", 0, kSearch, "two words", "", nullptr, Same, 1},
    {"a", 0, kSearch, "a", "", nullptr, Same, 1},
    {"中文", 0, kSearch, "中文", "", nullptr, Same, 1},
    {".hidden", 0, kSearch, ".hidden", "", nullptr, Same, 1},
    // An at sign after the first character is a search unless the text begins with "www.".
    {"someone@example.com", 0, kSearch, "someone@example.com", "", nullptr, Same, 1},
    {"www.a@b.com", 0, kOpen, "http://www.a@b.com", "http://www.a@b.com", "http://www.a@b.com", Same, 0},
    {"@example.com", 0, kOpen, "http://@example.com", "http://@example.com", "http://@example.com", Same, 0},
    // Paths: a network path stays, a drive path opens as typed and is recorded with slashes.
    {"\\\\server\\share", 0, kOpen, "\\\\server\\share", "\\\\server\\share", "\\\\server\\share", Same, 0},
    {"C:\\pages\\a.htm", 0, kOpen, "C:\\pages\\a.htm", "C:/pages/a.htm", nullptr, Same, 0},
    {"C:\\pages\\a.htm", C, kOpen, "C:\\pages\\a.htm", "C:/pages/a.htm", nullptr, Same, 0},
    {"dir\\file", 0, kOpen, "http://dir\\file", "http://dir\\file", "http://dir\\file", Same, 0},
    // Script addresses are complete addresses like any other.
    {"javascript:alert(document.title)", 0, kOpen, "javascript:alert(document.title)",
     "javascript:alert(document.title)", nullptr, Same, 0},
    {"javascript:void(0)", A, kOpen, "javascript:void(0)", "javascript:void(0)", nullptr, New, 0},
    // Aliases: exact text and case, not with Ctrl or Shift, with Alt alone.
    {"mail", 0, kOpen, "http://mail.example.com/", "http://mail.example.com/", "http://mail.example.com/", Same, 0},
    {"mail", A, kOpen, "http://mail.example.com/", "http://mail.example.com/", "http://mail.example.com/", New, 0},
    {"mail", C, kOpen, "http://www.mail.com", "http://www.mail.com", "http://www.mail.com", Same, 0},
    {"mail", S, kOpen, "http://www.mail.net", "http://www.mail.net", "http://www.mail.net", Same, 0},
    {"Mail", 0, kSearch, "Mail", "", nullptr, Same, 1},
    {" mail    the title", 0, kOpen, "http://mail.example.com/", "http://mail.example.com/", "http://mail.example.com/", Same, 0},
    // An alias URL without a scheme is completed afterwards.
    {"home", 0, kOpen, "http://home.example.org", "http://home.example.org", "http://home.example.org", Same, 0},
    // An alias wins over an engine keyword.
    {"g news", 0, kOpen, "http://news.example/", "http://news.example/", "http://news.example/", Same, 0},
    // Engine keywords: "%s" in the system code page, "%u" in UTF-8.
    {"g hello world", 0, kOpen, "http://search.example/?q=hello%20world", "http://search.example/?q=hello%20world",
     "http://search.example/?q=hello%20world", Same, 0},
    {"g   中文", 0, kOpen, "http://search.example/?q=%D6%D0%CE%C4", "http://search.example/?q=%D6%D0%CE%C4",
     "http://search.example/?q=%D6%D0%CE%C4", Same, 0},
    {"u8 中文", A, kOpen, "http://u8.example/s?wd=%E4%B8%AD%E6%96%87", "http://u8.example/s?wd=%E4%B8%AD%E6%96%87",
     "http://u8.example/s?wd=%E4%B8%AD%E6%96%87", New, 0},
    {"both 中", 0, kOpen, "http://both.example/?a=%E4%B8%AD&b=%s", "http://both.example/?a=%E4%B8%AD&b=%s",
     "http://both.example/?a=%E4%B8%AD&b=%s", Same, 0},
    // Engine names match exactly; an unknown first word leaves the text to the other rules.
    {"G hello", 0, kSearch, "G hello", "", nullptr, Same, 1},
    // A menu separator of the list names no engine.
    {"-- hello", 0, kSearch, "-- hello", "", nullptr, Same, 1},
    {"nosuch example.com", 0, kOpen, "http://nosuch example.com", "http://nosuch example.com",
     "http://nosuch example.com", Same, 0},
    {"g hello", C, kOpen, "http://www.g hello.com", "http://www.g hello.com", "http://www.g hello.com", Same, 0},
    // Error pages give back the failed address.
    {"res://ieframe.dll/navcancl.htm#http://example.com/page", 0, kOpen, "http://example.com/page",
     "http://example.com/page", "http://example.com/page", Same, 0},
    {"res://ieframe.dll/dnserror.htm#file://C:\\a\\b.htm", 0, kOpen, "file:///C:/a/b.htm", "file:///C:/a/b.htm",
     "file:///C:/a/b.htm", Same, 0},
    {"res://ieframe.dll/about.htm", 0, kOpen, "res://ieframe.dll/about.htm", "res://ieframe.dll/about.htm",
     "res://ieframe.dll/about.htm", Same, 0},
};

}  // namespace

class AddressDecisionTest : public ::testing::Test
{
protected:
    // Builds the engine file (index 3 is a separator with an empty template), loads it, sets three
    // aliases, and links them into the context; with an active tab, only Alt or the option opens a
    // new one.
    void SetUp() override
    {
        m_ini = m_dir.Path() + "SearchEngine.ini";
        WriteEngine(m_ini, 0, "g", "http://search.example/?q=%s");
        WriteEngine(m_ini, 1, "u8", "http://u8.example/s?wd=%u");
        WriteEngine(m_ini, 2, "both", "http://both.example/?a=%u&b=%s");
        WriteEngine(m_ini, 3, "--", "");
        m_engines.Load(m_ini.c_str());
        m_aliases.SetAt("mail", "http://mail.example.com/");
        m_aliases.SetAt("home", "home.example.org");
        m_aliases.SetAt("g news", "http://news.example/");
        m_context.pOptions = &m_options;
        m_context.pAliases = &m_aliases;
        m_context.pEngines = &m_engines;
        m_context.bHasActiveTab = TRUE;
    }

    AddressDecision Decide(const char* typed, int keys)
    {
        // Splits the key flags into the Ctrl, Shift and Alt arguments.
        return DecideAddress(typed, (keys & C) != 0, (keys & S) != 0, (keys & A) != 0, m_context);
    }

    plenqtest::TempFolder m_dir{"plenq_address"};
    std::string m_ini;
    CSearchEngineList m_engines;
    CFrameOptions m_options;
    CMapStringToString m_aliases;
    AddressInputContext m_context;
};

TEST_F(AddressDecisionTest, Table)
{
    for (const DecisionCase& c : kDecisions) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\" keys " + std::to_string(c.keys));
        AddressDecision d = Decide(c.typed, c.keys);
        // Each row must give its action and its address or search words.
        EXPECT_EQ((int)c.action, (int)d.action);
        EXPECT_STREQ(c.url, d.strUrl);
        // Record and new-tab are compared only for Open rows, and the search mode only for Search
        // rows.
        if (c.action == kOpen) {
            EXPECT_STREQ(c.record, d.strRecord);
            EXPECT_EQ(c.where == New, !!d.bNewTab);
        }
        if (c.action == kSearch) {
            EXPECT_EQ(c.searchMode, d.nSearchMode);
        }
        // bShow must be set exactly when the row expects the box to change.
        EXPECT_EQ(c.shown != nullptr, !!d.bShow);
        if (c.shown) {
            EXPECT_STREQ(c.shown, d.strShow);
        }
    }
}

TEST_F(AddressDecisionTest, SettingsChangeTheDecision)
{
    // Aliases switched off: the text goes through the other rules.
    m_options.m_bUseAlias = 0;
    // With aliases off, "mail" has no other rule that opens it and becomes a search, and "g news"
    // reaches engine g with "news" as the words.
    AddressDecision d = Decide("mail", 0);
    EXPECT_EQ((int)AddressAction::Search, (int)d.action);
    d = Decide("g news", 0);
    EXPECT_EQ("http://search.example/?q=news", d.strUrl);

    // Completion pairs of the profile.
    m_options.m_strCE1 = "https://";
    m_options.m_strCE2 = ".org/";
    m_options.m_strSE1 = "";
    m_options.m_strSE2 = ".local";
    EXPECT_EQ("https://word.org/", Decide("word", C).strUrl);
    EXPECT_EQ("word.local", Decide("word", S).strUrl);

    // Where the page opens: a new tab without an active one, or when the option says so.
    struct Case { BOOL active; BOOL inNew; int keys; BOOL newTab; };
    // No active tab, the option, or Alt gives a new tab; Ctrl alone does not.
    const Case cases[] = {
        {TRUE, FALSE, 0, FALSE}, {FALSE, FALSE, 0, TRUE}, {TRUE, TRUE, 0, TRUE},
        {TRUE, FALSE, A, TRUE},  {TRUE, FALSE, C, FALSE}, {FALSE, TRUE, A, TRUE},
    };
    for (const Case& c : cases) {
        m_context.bHasActiveTab = c.active;
        m_context.bAddressInNewWindow = c.inNew;
        d = Decide("example.com", c.keys);
        EXPECT_EQ(c.newTab, d.bNewTab) << c.active << c.inNew << c.keys;
    }

    // No engines and no options: the built-in defaults, no keywords.
    AddressInputContext bare;
    d = DecideAddress("g hello", false, false, false, bare);
    EXPECT_EQ((int)AddressAction::Search, (int)d.action);
    d = DecideAddress("word", true, false, false, bare);
    EXPECT_EQ("http://www.word.com", d.strUrl);
    EXPECT_TRUE(d.bNewTab);
}

// ---- The frame's handlers -----------------------------------------------------------------------

class AddressFrameTest : public ::testing::Test
{
protected:
    // Points the app's profile and user-data folder at the temp folder, writes one engine there,
    // saves and clears the new-window flag, and links the frame's address input to the test boxes.
    void SetUp() override
    {
        m_userDir = m_dir.Path();
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        theApp.SetProfilePath((m_userDir + "PlenqExplorer.ini").c_str());
        theApp.m_strUserPath = m_userDir.c_str();
        WriteEngine(m_userDir + "SearchEngine.ini", 0, "g", "http://search.example/?q=%s");
        m_oldInNew = g_bAddressInNewWindow;
        g_bAddressInNewWindow = 0;
        m_frame.reset(new CMainFrame);
        m_frame->AddressInputPart().m_pAddressInput = &m_boxes.link;
    }
    void TearDown() override
    {
        // The frame is deleted first, while the test profile and folder are still in place; the
        // saved values are restored after it.
        m_frame.reset();
        g_bAddressInNewWindow = m_oldInNew;
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
    }

    void Enter(const char* text, int keys = 0)
    {
        // Puts the text in the box, then runs Enter with the given modifier keys.
        m_boxes.link.SetText(text);
        m_frame->AddressInputPart().EnterAddress((keys & C) != 0, (keys & S) != 0, (keys & A) != 0);
    }
    std::string Title(const char* address)
    {
        CString title;
        if (!m_frame->AddressInputPart().m_typedUrlTitles.Lookup(address, title)) return "<none>";
        return title.str();
    }

    plenqtest::TempFolder m_dir{"plenq_address"};
    std::string m_userDir, m_oldProfile;
    CString m_oldUserPath;
    int m_oldInNew = 0;
    Boxes m_boxes;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(AddressFrameTest, EnterRecordsNewAddressesOnce)
{
    Enter("example.com");
    EXPECT_EQ("http://example.com", m_boxes.link.GetText().str());
    EXPECT_EQ("http://example.com", m_boxes.Items());
    // The image index is expected to equal the address length (18 here).
    EXPECT_EQ((int)strlen("http://example.com"), m_boxes.ItemImage(0));
    // A new typed address is recorded with the title "_".
    EXPECT_EQ("_", Title("http://example.com"));

    // The same address again, in other letters or with a trailing slash, adds nothing.
    Enter("HTTP://EXAMPLE.COM");
    Enter("http://example.com/");
    Enter("http://example.com/    Example Domain");
    EXPECT_EQ("http://example.com", m_boxes.Items());
    EXPECT_EQ(1, m_frame->AddressInputPart().m_typedUrlTitles.GetCount());

    // A new one goes on top; an existing one is neither moved nor changed.
    Enter("C:\\pages\\a.htm");
    // A drive path opens as typed, so the box keeps backslashes while the list item uses forward
    // slashes.
    EXPECT_EQ("C:\\pages\\a.htm", m_boxes.link.GetText().str());  // opened as typed, box unchanged
    Enter("example.com");
    // Entering the old address again leaves it second, below the newer path.
    EXPECT_EQ("C:/pages/a.htm|http://example.com", m_boxes.Items());
    EXPECT_EQ("_", Title("C:/pages/a.htm"));

    // An item that carries a title is found by its address part.
    m_boxes.link.InsertItem(0, "http://titled.example/    A title", 1);
    // The typed address matches the titled item's address part once a slash is added, so nothing
    // is inserted and no title is recorded.
    Enter("http://titled.example");
    EXPECT_EQ("http://titled.example/    A title|C:/pages/a.htm|http://example.com", m_boxes.Items());
    EXPECT_EQ("<none>", Title("http://titled.example"));

    // Script addresses are recorded like any typed address.
    Enter("javascript:alert(1)");
    EXPECT_EQ("_", Title("javascript:alert(1)"));
}

TEST_F(AddressFrameTest, EnterSendsSingleWordsToTheSearchBox)
{
    struct Case { const char* typed; int keys; int mode; };
    // Each case must put the typed text in the search box with the mode the Enter table gives, and
    // record nothing.
    const Case cases[] = {
        {"word", 0, 1}, {"word", S | A, 4}, {"word", C | A, 1}, {"someone@example.com", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The mode is reset to 0, so the value read afterwards comes from this Enter.
        m_frame->AddressInputPart().m_nSearchOpenMode = 0;
        Enter(c.typed, c.keys);
        EXPECT_EQ(c.typed, m_boxes.SearchText());
        EXPECT_EQ(c.mode, m_frame->AddressInputPart().m_nSearchOpenMode);
        EXPECT_EQ("", m_boxes.Items());
        EXPECT_EQ(0, m_frame->AddressInputPart().m_typedUrlTitles.GetCount());
    }
}

TEST_F(AddressFrameTest, EnterReadsEnginesAndAliases)
{
    // The engines come from SearchEngine.ini of the user-data folder on first use.
    Enter("g hello");
    // One engine loaded means SearchEngine.ini was read from the user-data folder set in SetUp.
    EXPECT_EQ("http://search.example/?q=hello", m_boxes.link.GetText().str());
    EXPECT_EQ("http://search.example/?q=hello", m_boxes.Items());
    EXPECT_EQ(1, m_frame->AddressInputPart().SearchEngines().GetCount());

    m_frame->AddressInputPart().m_urlAliases.SetAt("mail", "mail.example.com");
    Enter("mail");
    EXPECT_EQ("http://mail.example.com", m_boxes.link.GetText().str());
    // Each call flips the frame's use-alias option; while it is 0, "mail" goes to the search box.
    m_frame->AddressInputPart().OnToggleUseAlias();
    EXPECT_EQ(0, m_frame->FrameOptions().m_bUseAlias);
    Enter("mail");
    EXPECT_EQ("mail", m_boxes.SearchText());
    m_frame->AddressInputPart().OnToggleUseAlias();
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseAlias);

    // Empty text does nothing at all.
    std::string before = m_boxes.Items();
    // Only spaces: nothing is opened, recorded or shown.
    Enter("    ");
    EXPECT_EQ(before, m_boxes.Items());
}

TEST_F(AddressFrameTest, PickedItemsAndAddressText)
{
    // Item 1 is an error page, so picking it shows the failed address.
    m_boxes.link.InsertItem(0, "http://a.example/    Title A", 1);
    m_boxes.link.InsertItem(1, "res://ieframe.dll/navcancl.htm#http://b.example/", 2);
    struct Case { int select; const char* boxText; const char* shown; };
    // With no selection (-1), the box text is used, and an error page there also gives back its
    // address.
    const Case cases[] = {
        {0, "", "http://a.example/"},
        {1, "", "http://b.example/"},
        {-1, "typed.example", "typed.example"},
        {-1, "res://x.dll/e.htm#http://c.example/", "http://c.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SendMessageA(m_boxes.Address(), CB_SETCURSEL, (WPARAM)c.select, 0);
        if (c.select < 0) m_boxes.link.SetText(c.boxText);
        // A pick shows the address part, or the address an error page gives back, and records
        // nothing.
        m_frame->AddressInputPart().OnAddressSelEndOk();
        EXPECT_EQ(c.shown, m_boxes.link.GetText().str());
    }
    // Picks record nothing.
    EXPECT_EQ(0, m_frame->AddressInputPart().m_typedUrlTitles.GetCount());

    // The address text and the edit item's site icon.
    m_frame->SetAddressText("http://icon.example/");
    EXPECT_EQ("http://icon.example/", m_boxes.link.GetText().str());
    // Index -1 reads the edit item's image, which also follows the address length.
    EXPECT_EQ((int)strlen("http://icon.example/"), m_boxes.ItemImage(-1));

    // Without a box every handler does nothing.
    m_frame->AddressInputPart().m_pAddressInput = nullptr;
    m_frame->AddressInputPart().EnterAddress(false, false, false);
    m_frame->AddressInputPart().OnAddressSelEndOk();
    m_frame->AddressInputPart().OnAddressItemActivate();
    m_frame->SetAddressText("x");
    m_frame->AddressInputPart().OnAddressDropDown();
    m_frame->AddressInputPart().OnAddressFocus();
}

TEST(AddressBoxLinkTest, ItemTextsAreCutAtWholeCharacters)
{
    Boxes boxes;
    CAddressBoxLink& link = boxes.link;
    // Past the end appends.
    EXPECT_EQ(0, link.InsertItem(5, "abc中文", 0));
    EXPECT_EQ(1, link.InsertItem(-1, "second", 0));
    CString text;
    struct Case { int maxBytes; const char* text; };
    // maxBytes counts the terminator and no character is split: with two-byte characters, 7 bytes
    // keep "abc中" (5 bytes plus terminator), 5 keep only "abc", and 1 keeps nothing.
    const Case cases[] = {{100, "abc中文"}, {8, "abc中文"}, {7, "abc中"}, {6, "abc中"}, {5, "abc"}, {1, ""}};
    for (const Case& c : cases) {
        EXPECT_TRUE(link.GetItemText(0, text, c.maxBytes));
        EXPECT_STREQ(c.text, text) << c.maxBytes;
    }
    // An index past the items fails and clears the output.
    EXPECT_FALSE(link.GetItemText(2, text, 100));
    EXPECT_EQ("", text);
    EXPECT_FALSE(link.SetItemText(-1, "x"));
    EXPECT_TRUE(link.SetItemText(1, "changed"));
    EXPECT_EQ("abc中文|changed", boxes.Items());

    // An unattached link is inert.
    CAddressBoxLink empty;
    // A link with no boxes reports no items, refuses inserts, and gives an empty text and icon 0.
    EXPECT_EQ(0, empty.GetCount());
    EXPECT_EQ(-1, empty.InsertItem(0, "x", 0));
    EXPECT_EQ("", empty.GetText());
    EXPECT_EQ(0, empty.GetSiteIconIndex("http://a/"));
}

// ---- Where the page opens: the tabs of a frame window, with the fake browser control ------------

class AddressTabsTest : public ::testing::Test
{
protected:
    // The fake browser control is loaded once for the whole suite; each test checks that it
    // loaded.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    // Points the profile and user folder at a temp folder, creates and shows a frame with only
    // tabs, and fixes the tab options so that only the address input's own flags decide placement.
    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        theApp.m_strUserPath = m_dir.Path().c_str();
        m_oldInNew = g_bAddressInNewWindow;
        g_bAddressInNewWindow = 0;
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("address tabs");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 0;  // only the address input's own flag brings a new tab forward
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->AddressInputPart().m_pAddressInput = &m_boxes.link;
    }
    void TearDown() override
    {
        // The frame is destroyed only if its window still exists; then messages are pumped for a
        // while before the globals are restored.
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        plenqtest::PumpUntil([] { return false; }, 10);
        g_bAddressInNewWindow = m_oldInNew;
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
    }

    // The tab control's item count is the number of tabs.
    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    // PumpUntil with a predicate that never holds simply runs messages until the timeout.
    void Settle() { plenqtest::PumpUntil([] { return false; }, 50); }
    CChildFrame* Active() { return m_frame->GetActiveChildFrame(); }
    // New tabs go last, so the newest is at Count() - 1.
    CChildFrame* Newest() { return m_frame->Tabs().GetTabFrame(Count() - 1); }

    plenqtest::TempFolder m_dir{"plenq_address_tabs"};
    std::string m_oldProfile;
    CString m_oldUserPath;
    int m_oldInNew = 0;
    Boxes m_boxes;
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};


TEST_F(AddressTabsTest, EnterUsesTheActiveTabOrANewOne)
{
    // Without any tab the address gets a new one.
    m_boxes.link.SetText("first.example");
    // With no tab open, the first Enter must create one.
    m_frame->AddressInputPart().EnterAddress(false, false, false);
    Settle();
    ASSERT_EQ(1, Count());
    CChildFrame* first = Active();
    ASSERT_TRUE(first && first->m_pView);
    EXPECT_STREQ("http://first.example", first->m_pView->m_strUrl);

    struct Case
    {
        const char* typed;
        int keys;
        int inNewWindow;    // AddressInNewWindow
        int activeNew;      // ActiveNewAddress
        int proxy;          // the shown tab's web-proxy switch
        const char* templ;  // and its template
        bool newTab;
        bool newTabShown;   // the new tab comes to the front
        bool proxyCarried;  // the new tab goes through the same proxy
    };
    // Alt gives a new tab that comes forward and carries the shown tab's proxy only when
    // ActiveNewAddress is on; the option opens a shown tab without the proxy; Ctrl stays in the
    // active tab.
    const Case cases[] = {
        {"same.example", 0, 0, 1, 1, "http://proxy.example/?u=%s", false, false, false},
        {"ctrl", C, 0, 1, 0, "", false, false, false},
        {"alt.example", A, 0, 1, 1, "http://proxy.example/?u=%s", true, true, true},
        {"behind.example", A, 0, 0, 0, "", true, false, false},
        {"option.example", 0, 1, 1, 1, "", true, true, false},
        {"off.example", 0, 1, 1, 0, "http://proxy.example/?u=%s", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CChildFrame* shown = Active();
        ASSERT_TRUE(shown && shown->m_pView);
        // The proxy fields are set on the shown tab before each Enter, so the case can check
        // whether a new tab copies them.
        shown->m_pView->m_bWebProxy = c.proxy;
        shown->m_pView->m_strWebProxy = c.templ;
        g_bAddressInNewWindow = c.inNewWindow;
        m_frame->FrameOptions().m_bActiveNewAddress = c.activeNew;
        int before = Count();
        m_boxes.link.SetText(c.typed);
        m_frame->AddressInputPart().EnterAddress((c.keys & C) != 0, (c.keys & S) != 0, (c.keys & A) != 0);
        Settle();
        // What the box shows after Enter is the address actually opened.
        CString opened = m_boxes.link.GetText();
        // A tab that goes through the web proxy shows the proxied page once it has loaded.
        auto showsOpened = [&](CPlenqExplorerView* view) {
            // A page matches when it is the address itself, or, for a proxied tab, the address
            // filled into its proxy template.
            return view->m_strUrl == opened ||
                   (view->m_bWebProxy && view->m_strUrl == ApplyWebProxyTemplate(view->m_strWebProxy, opened));
        };
        if (!c.newTab) {
            EXPECT_EQ(before, Count());
            EXPECT_EQ(shown, Active());
            EXPECT_TRUE(showsOpened(shown->m_pView)) << shown->m_pView->m_strUrl;
            continue;
        }
        ASSERT_EQ(before + 1, Count());
        CChildFrame* added = Newest();
        ASSERT_TRUE(added && added != shown && added->m_pView);
        EXPECT_TRUE(showsOpened(added->m_pView)) << added->m_pView->m_strUrl;
        EXPECT_EQ(c.newTabShown, Active() == added);
        EXPECT_EQ(c.proxyCarried ? 1 : 0, added->m_pView->m_bWebProxy);
        EXPECT_STREQ(c.proxyCarried ? c.templ : "", added->m_pView->m_strWebProxy);
        // The tab left behind keeps its own proxy setting.
        EXPECT_EQ(c.proxy, shown->m_pView->m_bWebProxy);
        // When the new tab stayed behind, the original tab is made active again; when it came
        // forward, it is the shown tab for the next case.
        if (!c.newTabShown) m_frame->MDIActivate(shown);
    }
}

TEST_F(AddressTabsTest, PicksIgnoreAltAndFollowTheOption)
{
    m_boxes.link.SetText("first.example");
    m_frame->AddressInputPart().EnterAddress(false, false, false);
    Settle();
    ASSERT_EQ(1, Count());
    // Two items to pick, one carrying a title after its address.
    m_boxes.link.InsertItem(0, "http://picked.example/    Picked", 1);
    m_boxes.link.InsertItem(1, "http://other.example/", 1);

    struct Case { int select; int inNewWindow; int tabs; const char* page; };
    const Case cases[] = {
        {0, 0, 1, "http://picked.example/"},
        {1, 1, 2, "http://other.example/"},
    };
    // A pick opens in the active tab when the new-window flag is 0 and in a new last tab when it
    // is 1, showing the address part in the box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        g_bAddressInNewWindow = c.inNewWindow;
        SendMessageA(m_boxes.Address(), CB_SETCURSEL, (WPARAM)c.select, 0);
        m_frame->AddressInputPart().OnAddressSelEndOk();
        Settle();
        ASSERT_EQ(c.tabs, Count());
        EXPECT_STREQ(c.page, m_frame->Tabs().GetTabFrame(c.tabs - 1)->m_pView->m_strUrl);
        EXPECT_EQ(c.page, m_boxes.link.GetText().str());
    }

    // An entry chosen in the completion list opens what the box shows.
    g_bAddressInNewWindow = 0;
    m_boxes.link.SetText("http://completed.example/");
    // Activating a completion entry opens the box text in the active tab without adding a tab, so
    // two remain.
    m_frame->AddressInputPart().OnAddressItemActivate();
    Settle();
    CChildFrame* active = Active();
    ASSERT_TRUE(active && active->m_pView);
    EXPECT_STREQ("http://completed.example/", active->m_pView->m_strUrl);
    EXPECT_EQ(2, Count());
}
