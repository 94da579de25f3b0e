// The history panel: the rules of its URL-history mode (sites, periods, page texts, the
// weekday kept in the today item), the tree it builds from a URL history store, and the
// shell mode on a real History folder of the prefix (periods, sites and pages read when they
// are clicked, pages opened in a tab, their addresses shown while hovered).
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "DragInput.h"
#include "FakeUrlHistory.h"
#include "HostWindow.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "favorites/HistoryPanel.h"
#include "favorites/HistoryRules.h"
#include "common/FrameMessages.h"
#include "res/history_res.h"
#include <shlobj.h>
#include "view/ChildFrame.h"
#include <algorithm>
#include <string>
#include <vector>

using namespace plenqtest;

namespace {

// Gives local seconds, the unit that HistoryPeriodOf and HistoryWeekStart compare; hour and minute
// default to midnight so day boundaries are short to write.
LONGLONG LocalAt(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0)
{
    return LocalSeconds(LocalFileTime(year, month, day, hour, minute));
}

// Loads the string resource in the loaded language, so the expected tree texts follow the
// resources rather than being spelled out.
std::string Text(UINT id)
{
    CString s;
    LoadLangString(s, id);
    return (const char*)s;
}

// ---- Rules -------------------------------------------------------------------------------

TEST(HistorySite, TakesTheHostOfWebAddressesAndOneNameForLocalFiles)
{
    // taken is HistorySiteOf's return value and site is what it writes; a case not taken expects
    // an empty site, so the stale value must be overwritten even then.
    struct Case
    {
        const char* url;
        bool taken;
        const char* site;
    } cases[] = {
        {"http://www.example.com/a/b.htm", true, "www.example.com"},
        {"https://secure.example.com/login?x=1", true, "secure.example.com"},
        {"ftp://ftp.example.org/pub/file.zip", true, "ftp.example.org"},
        {"http://host.only", true, "host.only"},
        {"https://", true, ""},
        {"file:///C:/pages/index.htm", true, "我的电脑"},
        {"mailto:someone@example.com", false, ""},
        {"HTTP://UPPER.EXAMPLE.COM/", false, ""},
        {"javascript:void(0)", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CString site = "stale";
        // The second argument is the site name used for file: addresses; an upper-case HTTP scheme
        // is not taken, so the scheme match is case-sensitive.
        EXPECT_EQ(c.taken, HistorySiteOf(c.url, "我的电脑", site) != FALSE);
        EXPECT_EQ(c.site, std::string(site));
    }
}

TEST(HistoryPeriod, OnAWednesdayTheWeekRunsFromMondayAndEarlierWeeksCount)
{
    // Now: Wednesday 2024-01-17 10:00; the week starts on Monday the 15th.
    LONGLONG now = LocalAt(2024, 1, 17, 10);
    // WeekdayOf counts Sunday as 0, so Wednesday is 3, and HistoryWeekStart takes the 1-based
    // number, here 4.
    ASSERT_EQ(3, WeekdayOf(now));
    LONGLONG weekStart = HistoryWeekStart(now, WeekdayOf(now) + 1);
    EXPECT_EQ(LocalAt(2024, 1, 15), weekStart);
    // Within the current week the key is -7 on Monday and rises by one each day, giving -5 for
    // Wednesday; earlier days fall to -8 for last week and one lower for each further week, so Dec
    // 31, 15 days before Monday the 15th, gives 3 weeks and key -10.
    struct Case
    {
        int month, day;
        int key;
        UINT textId;
        int weeks;
    } cases[] = {
        {1, 17, -5, IDS_TODAY, 0},
        {1, 16, -6, IDS_WEEKDAY_TUESDAY, 0},
        {1, 15, -7, IDS_WEEKDAY_MONDAY, 0},
        {1, 14, -8, IDS_LAST_WEEK, 1},
        {1, 8, -8, IDS_LAST_WEEK, 1},
        {1, 7, -9, IDS_WEEKS_AGO, 2},
        {1, 1, -9, IDS_WEEKS_AGO, 2},
        {12, 31, -10, IDS_WEEKS_AGO, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        // Only the December case needs the year 2023; every other case falls in January 2024.
        HistoryPeriod p = HistoryPeriodOf(LocalAt(c.month == 12 ? 2023 : 2024, c.month, c.day), weekStart, 4);
        EXPECT_EQ(c.key, p.key);
        EXPECT_EQ(c.textId, p.textId);
        EXPECT_EQ(c.weeks, p.weeks);
    }
}

TEST(HistoryPeriod, OnASundayTheWeekStillStartsOnMondayAndSundayIsLast)
{
    LONGLONG now = LocalAt(2024, 1, 21, 23, 30);  // a Sunday
    ASSERT_EQ(0, WeekdayOf(now));
    // On Sunday the number passed is 1, yet the week still starts six days back on Monday the
    // 15th, not on the same day.
    LONGLONG weekStart = HistoryWeekStart(now, 1);
    EXPECT_EQ(LocalAt(2024, 1, 15), weekStart);
    HistoryPeriod today = HistoryPeriodOf(LocalAt(2024, 1, 21), weekStart, 1);
    // Sunday is the last day of that week, so its key is -1 and Saturday's is -2, counting up from
    // Monday's -7.
    EXPECT_EQ(-1, today.key);
    EXPECT_EQ((UINT)IDS_TODAY, today.textId);
    HistoryPeriod saturday = HistoryPeriodOf(LocalAt(2024, 1, 20), weekStart, 1);
    EXPECT_EQ(-2, saturday.key);
    EXPECT_EQ((UINT)IDS_WEEKDAY_SATURDAY, saturday.textId);
}

TEST(HistoryPeriod, TheTodayKeyGivesBackTheWeekdayNumberOnEveryDay)
{
    // Runs from Sunday to Saturday: each today key must map back through WeekdayNumberFromKey to
    // the 1-based number it was built with, since the light refresh later recovers the day from
    // that key.
    for (int d = 0; d < 7; ++d) {
        LONGLONG now = LocalAt(2024, 1, 14 + d, 9);  // Sunday the 14th to Saturday the 20th
        int number = WeekdayOf(now) + 1;
        SCOPED_TRACE(number);
        ASSERT_EQ(d + 1, number);
        // DayStart(now) is the first moment of today, so the period is always the today one.
        HistoryPeriod today = HistoryPeriodOf(DayStart(now), HistoryWeekStart(now, number), number);
        ASSERT_EQ((UINT)IDS_TODAY, today.textId);
        EXPECT_EQ(number, WeekdayNumberFromKey(today.key));
    }
}

TEST(HistoryPageText, TheTitleElseTheAddressAfterItsLastSlash)
{
    // An empty title with an address ending in a slash gives empty text, because nothing follows
    // the last slash; a null title counts as missing, and an address with no slash is used whole.
    struct Case
    {
        const char* title;
        const char* url;
        const char* text;
    } cases[] = {
        {"新闻首页", "http://example.com/news/", "新闻首页"},
        {"", "http://example.com/news/", ""},
        {"", "http://example.com/news/item.htm", "item.htm"},
        {nullptr, "http://example.com/a/b?c=d", "b?c=d"},
        {"", "about:blank", "about:blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.text, std::string(HistoryPageText(c.title, c.url)));
    }
}

// ---- The panel in a plain window ---------------------------------------------------------

// The tree as texts: "text" per root, "  text" per child and so on, children only of
// expanded or filled items.
void Dump(CTreeCtrl& tree, HTREEITEM parent, int depth, std::vector<std::string>& out)
{
    // Children are read from the control itself, so items that were never filled show nothing
    // beneath them.
    for (HTREEITEM i = tree.GetChildItem(parent); i; i = tree.GetNextSiblingItem(i)) {
        out.push_back(std::string(depth * 2, ' ') + (const char*)tree.GetItemText(i));
        Dump(tree, i, depth + 1, out);
    }
}
std::vector<std::string> Dump(CTreeCtrl& tree)
{
    std::vector<std::string> out;
    Dump(tree, TVI_ROOT, 0, out);
    return out;
}

// Walks down one level per name and takes the first sibling whose text matches; it returns null as
// soon as a level has no match, and also for an empty path.
HTREEITEM FindPath(CTreeCtrl& tree, std::vector<std::string> path)
{
    HTREEITEM parent = TVI_ROOT, found = nullptr;
    for (const std::string& name : path) {
        found = nullptr;
        for (HTREEITEM i = tree.GetChildItem(parent); i && !found; i = tree.GetNextSiblingItem(i))
            if (name == (const char*)tree.GetItemText(i)) found = i;
        if (!found) return nullptr;
        parent = found;
    }
    return found;
}

class UrlHistoryPanelTest : public ::testing::Test
{
protected:
    // The sources point the panel at the fake store and pin its clock to Wednesday 2024-01-17
    // 10:00, the day the period tests use, so the expected periods do not change with the real
    // date.
    void SetUp() override
    {
        AfxSetResourceHandle(ProgramResources());
        m_sources.noHistoryFolder = TRUE;
        m_sources.createStore = &FakeUrlHistory::Create;
        m_sources.now = LocalAt(2024, 1, 17, 10);
        SetHistorySources(&m_sources);
        FakeUrlHistory::Entries().clear();
        ASSERT_TRUE(CreateHostWindow(m_host, "history", WS_OVERLAPPEDWINDOW, 40, 40, 260, 420));
    }
    void TearDown() override
    {
        // The panel is deleted before its host window, and the sources are unset so that no later
        // test sees this fixture's fake store or clock.
        delete m_panel;
        if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
        SetHistorySources(nullptr);
        FakeUrlHistory::Entries().clear();
        AfxSetResourceHandle(nullptr);
    }
    void Add(const wchar_t* url, const wchar_t* title, WORD year, WORD month, WORD day, WORD hour = 12)
    {
        // The times are written as local calendar times and stored in UTC; both time fields of the
        // entry get the same moment.
        FILETIME t = LocalTimeToUtc(year, month, day, hour);
        FakeUrlHistory::Entries().push_back({url, title, t, t});
    }
    void Open()
    {
        // NewHistoryPanel returns the base type; Create then makes the tree inside the host, and
        // Load does the full build.
        m_panel = static_cast<CHistoryPanel*>(NewHistoryPanel(nullptr));
        ASSERT_TRUE(m_panel);
        ASSERT_TRUE(m_panel->Create(&m_host));
        m_panel->Load();
    }
    // Gives a page item's address, and an empty string for period and site items.
    CString UrlOf(HTREEITEM item) { return m_panel->m_tree.GetPageUrl(item); }

    HistorySources m_sources;
    CWnd m_host;
    CHistoryPanel* m_panel = nullptr;
};

TEST_F(UrlHistoryPanelTest, EntriesGoUnderTheirPeriodsOldestFirstAndUnderTheirSites)
{
    Add(L"http://news.example.com/today/", L"", 2024, 1, 17);
    Add(L"http://www.example.com/tue.htm", L"Tuesday page", 2024, 1, 16);
    Add(L"mailto:someone@example.com", L"mail", 2024, 1, 17);
    Add(L"https://WWW.example.com/mon.htm", L"", 2024, 1, 15);
    Add(L"http://zeta.example.com/", L"Zeta", 2024, 1, 15);
    Add(L"file:///C:/pages/local.htm", L"本地", 2024, 1, 14);
    Add(L"http://old.example.com/a", L"Two weeks", 2024, 1, 7);
    Add(L"ftp://ftp.example.org/pub", L"Three weeks", 2023, 12, 31);
    Add(L"http://www.example.com/sunday-8", L"Last week too", 2024, 1, 8);
    Add(L"http://aaa.example.com/x", L"A", 2024, 1, 15);
    Add(L"HTTP://SHOUT.example.com/", L"not taken", 2024, 1, 17);
    Open();

    std::string weeks = Text(IDS_WEEKS_AGO);
    // Periods run oldest first. Within a period, sites come out in case-insensitive order (aaa,
    // WWW, zeta) whatever order they were added in. The mailto and upper-case HTTP entries appear
    // nowhere, and the news page's text is empty because its title is empty and its address ends
    // in a slash.
    std::vector<std::string> expected = {
        "3" + weeks, "  ftp.example.org", "    Three weeks",
        "2" + weeks, "  old.example.com", "    Two weeks",
        Text(IDS_LAST_WEEK), "  www.example.com", "    Last week too", "  我的电脑", "    本地",
        Text(IDS_WEEKDAY_MONDAY), "  aaa.example.com", "    A", "  WWW.example.com", "    mon.htm", "  zeta.example.com", "    Zeta",
        Text(IDS_WEEKDAY_TUESDAY), "  www.example.com", "    Tuesday page",
        Text(IDS_TODAY), "  news.example.com", "    ",
    };
    EXPECT_EQ(expected, Dump(m_panel->m_tree));
    // Pins the loaded language's word for weeks ago, with the count written straight before it.
    EXPECT_EQ("2 几周前", "2" + weeks);

    // Each page item opens its own address; the entries not taken use no position.
    struct Page
    {
        std::vector<std::string> path;
        const char* url;
    } pages[] = {
        {{Text(IDS_TODAY), "news.example.com", ""}, "http://news.example.com/today/"},
        {{Text(IDS_WEEKDAY_MONDAY), "WWW.example.com", "mon.htm"}, "https://WWW.example.com/mon.htm"},
        {{"3" + weeks, "ftp.example.org", "Three weeks"}, "ftp://ftp.example.org/pub"},
        {{Text(IDS_WEEKDAY_MONDAY), "aaa.example.com", "A"}, "http://aaa.example.com/x"},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.url);
        HTREEITEM item = FindPath(m_panel->m_tree, p.path);
        ASSERT_TRUE(item);
        EXPECT_EQ(p.url, std::string(UrlOf(item)));
    }
    // Nine is the eleven entries added minus the two that were not taken.
    EXPECT_EQ(9, m_panel->m_tree.m_urls.GetSize());
    // Periods and sites carry no address.
    EXPECT_EQ("", std::string(UrlOf(FindPath(m_panel->m_tree, {Text(IDS_TODAY)}))));
    EXPECT_EQ("", std::string(UrlOf(FindPath(m_panel->m_tree, {Text(IDS_TODAY), "news.example.com"}))));
    // A period item's data is its period key: -5 for today, as in the rules test.
    EXPECT_EQ(-5, (int)m_panel->m_tree.GetItemData(FindPath(m_panel->m_tree, {Text(IDS_TODAY)})));
}

TEST_F(UrlHistoryPanelTest, TheLightRefreshRebuildsOnlyTodayAndTheFullOneEverything)
{
    Add(L"http://www.example.com/mon.htm", L"Monday", 2024, 1, 15);
    Add(L"http://www.example.com/early.htm", L"Early", 2024, 1, 17, 8);
    Open();
    HTREEITEM monday = FindPath(m_panel->m_tree, {Text(IDS_WEEKDAY_MONDAY)});
    ASSERT_TRUE(monday);
    m_panel->m_tree.Expand(monday, TVE_EXPAND);

    Add(L"http://later.example.com/page.htm", L"Later", 2024, 1, 17, 9);
    Add(L"http://www.example.com/tue.htm", L"Tuesday, read late", 2024, 1, 16);
    // The tree stays as it was: neither newly added entry shows up.
    m_panel->Refresh(TRUE);  // asks for nothing in this mode
    EXPECT_EQ(std::vector<std::string>({Text(IDS_WEEKDAY_MONDAY), "  www.example.com", "    Monday", Text(IDS_TODAY),
                                        "  www.example.com", "    Early"}),
              Dump(m_panel->m_tree));

    // Only the today item is rebuilt, so the later page appears under today while the Tuesday
    // entry added at the same time stays out until a full Load.
    m_panel->Refresh(FALSE);
    EXPECT_EQ(std::vector<std::string>({Text(IDS_WEEKDAY_MONDAY), "  www.example.com", "    Monday", Text(IDS_TODAY),
                                        "  later.example.com", "    Later", "  www.example.com", "    Early"}),
              Dump(m_panel->m_tree));
    // The item before today's is folded; new pages take positions after the old ones.
    EXPECT_FALSE(m_panel->m_tree.GetItemState(FindPath(m_panel->m_tree, {Text(IDS_WEEKDAY_MONDAY)}), TVIS_EXPANDED) &
                 TVIS_EXPANDED);
    EXPECT_EQ("http://later.example.com/page.htm",
              std::string(UrlOf(FindPath(m_panel->m_tree, {Text(IDS_TODAY), "later.example.com", "Later"}))));
    EXPECT_EQ("http://www.example.com/early.htm",
              std::string(UrlOf(FindPath(m_panel->m_tree, {Text(IDS_TODAY), "www.example.com", "Early"}))));

    m_panel->Load();
    EXPECT_EQ(std::vector<std::string>({Text(IDS_WEEKDAY_MONDAY), "  www.example.com", "    Monday", Text(IDS_WEEKDAY_TUESDAY),
                                        "  www.example.com", "    Tuesday, read late", Text(IDS_TODAY), "  later.example.com",
                                        "    Later", "  www.example.com", "    Early"}),
              Dump(m_panel->m_tree));
    // After the full build there are four slots, one per entry, so the address list starts afresh
    // instead of growing on top of the light refresh's additions.
    EXPECT_EQ(4, m_panel->m_tree.m_urls.GetSize());

    // Clear empties both the tree and the address list.
    m_panel->Clear();
    EXPECT_EQ(0u, m_panel->m_tree.GetCount());
    EXPECT_EQ(0, m_panel->m_tree.m_urls.GetSize());
}

TEST_F(UrlHistoryPanelTest, TheLightRefreshKeepsTheWeekdayOfTheLastFullBuild)
{
    Add(L"http://www.example.com/mon.htm", L"Monday", 2024, 1, 15);
    Add(L"http://www.example.com/wed.htm", L"Wednesday", 2024, 1, 17, 8);
    Open();
    // The next morning, before a full build: the weekday comes from the today item's key
    // (Wednesday), so Thursday's visits go under Thursday's own name.
    m_sources.now = LocalAt(2024, 1, 18, 9);
    Add(L"http://www.example.com/thu.htm", L"Thursday", 2024, 1, 18, 8);
    // The weekday number is still Wednesday's 4, so the rebuilt item is the day after it and takes
    // Thursday's name; Wednesday's page does not return until the next full build.
    m_panel->Refresh(FALSE);
    EXPECT_EQ(std::vector<std::string>({Text(IDS_WEEKDAY_MONDAY), "  www.example.com", "    Monday",
                                        Text(IDS_WEEKDAY_THURSDAY), "  www.example.com", "    Thursday"}),
              Dump(m_panel->m_tree));
    EXPECT_EQ(4, m_panel->m_nTodayWeekday);
    // A full build takes the day anew.
    m_panel->Load();
    // 5 is Thursday's number, since Sunday counts as 1.
    EXPECT_EQ(5, m_panel->m_nTodayWeekday);
    EXPECT_TRUE(FindPath(m_panel->m_tree, {Text(IDS_TODAY), "www.example.com", "Thursday"}));
    EXPECT_TRUE(FindPath(m_panel->m_tree, {Text(IDS_WEEKDAY_WEDNESDAY), "www.example.com", "Wednesday"}));
}

TEST_F(UrlHistoryPanelTest, TheTreeIsChildOneHundredWithFourMaskedPictures)
{
    Open();
    CHistoryTree& tree = m_panel->m_tree;
    EXPECT_EQ(&tree, m_panel->GetWnd());
    EXPECT_EQ(m_host.m_hWnd, ::GetParent(tree.m_hWnd));
    EXPECT_EQ(100, ::GetDlgCtrlID(tree.m_hWnd));
    DWORD style = (DWORD)::GetWindowLongA(tree.m_hWnd, GWL_STYLE);
    // The style must have exactly these bits and none of buttons, lines or label editing; the mask
    // isolates all of them.
    const DWORD wanted = WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_FULLROWSELECT;
    EXPECT_EQ(wanted, style & (wanted | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS));
    EXPECT_FALSE(::GetWindowLongA(tree.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    HIMAGELIST images = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_TRUE(images);
    EXPECT_EQ(4, ImageList_GetImageCount(images));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(16, cx);
    EXPECT_EQ(16, cy);
    // Magenta is see-through: drawn on green, each picture's corner stays green and its
    // middle does not.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    const COLORREF green = RGB(0, 255, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RECT all = {0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(green);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // ILD_TRANSPARENT draws through the list's mask, which is what leaves the corner green.
        ASSERT_TRUE(ImageList_Draw(images, i, dc, 0, 0, ILD_TRANSPARENT));
        EXPECT_EQ(green, GetPixel(dc, 0, 0));
        EXPECT_NE(green, GetPixel(dc, 8, 8));
        EXPECT_NE(RGB(255, 0, 255), GetPixel(dc, 8, 8));
    }
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
}

TEST_F(UrlHistoryPanelTest, WithoutAStoreTheTreeStaysEmpty)
{
    // The store cannot be created: the panel must build nothing and the light refresh must return
    // FALSE, while the title still loads.
    m_sources.createStore = [](IUrlHistoryStg2** out) -> HRESULT {
        *out = nullptr;
        return REGDB_E_CLASSNOTREG;
    };
    Add(L"http://www.example.com/", L"x", 2024, 1, 17);
    Open();
    EXPECT_EQ(0u, m_panel->m_tree.GetCount());
    EXPECT_FALSE(m_panel->LightRefresh(FALSE));
    EXPECT_EQ(std::string("历史"), std::string(m_panel->GetTitle()));
}

// ---- Shell mode on the prefix's History folder ------------------------------------------
// Under Wine the system's History folder is a plain folder of the profile
// (CSIDL_HISTORY gives C:\users\<user>\AppData\Local\Microsoft\Windows\History); the test points
// it at a folder of its own through the user's shell folders, with periods and sites as
// folders and pages as shell links, and one page that is no link (its address cannot be had).

void MakeLink(const std::string& path, const std::string& target)
{
    IShellLinkA* link = nullptr;
    // Uses the shell's link object: the target path is set, then the link is saved through
    // IPersistFile, with the file path widened from the ANSI code page.
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link)));
    link->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file)));
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    EXPECT_TRUE(SUCCEEDED(file->Save(wide, TRUE)));
    file->Release();
    link->Release();
}

std::vector<std::string> RootTexts(CTreeCtrl& tree)
{
    std::vector<std::string> out;
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i)) out.push_back((const char*)tree.GetItemText(i));
    return out;
}

// The order of the root items follows the folder listing, so root texts are compared after
// sorting.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

class ShellHistoryPanelTest : public ::testing::Test
{
protected:
    // The fake browser is loaded once for the suite, and each test first checks that it was found.
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }
    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        AfxSetResourceHandle(ProgramResources());
        m_history = m_temp / "History";
        m_target = m_temp / "page.htm";
        WriteFileText(m_target, "<html></html>");
        // The empty string creates the History folder first, because CreateDirectoryA makes one
        // level at a time; this gives two periods, with today holding two sites.
        for (const char* folder : {"", "\\今天", "\\今天\\example.com", "\\今天\\本机", "\\上周", "\\上周\\old.example.com"})
            CreateDirectoryA((m_history + folder).c_str(), nullptr);
        MakeLink(m_history + "\\今天\\example.com\\Good.lnk", m_target);
        // A plain file placed beside a link becomes a page whose address cannot be read.
        WriteFileText(m_history + "\\今天\\example.com\\Plain.txt", "no link");
        MakeLink(m_history + "\\上周\\old.example.com\\Old.lnk", m_target);
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, kShellFolders, &key));
        // The user shell folder value points History at the temporary folder, with the size
        // including the terminating zero.
        RegSetValueExA(key, "History", 0, REG_SZ, (const BYTE*)m_history.c_str(), (DWORD)m_history.size() + 1);
        RegCloseKey(key);

        m_frame = TabsOnlyFrame::CreateShown("history");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_panel = static_cast<CHistoryPanel*>(NewHistoryPanel(m_frame));
        ASSERT_TRUE(m_panel);
        ASSERT_TRUE(m_panel->Create(m_frame));
        ::SetWindowPos(m_panel->m_tree.m_hWnd, HWND_TOP, 0, 40, 240, 360, SWP_SHOWWINDOW);
        // The setting is saved so TearDown can restore it, and set to 1 so that opened pages go to
        // a new tab.
        m_savedInNew = g_bHisInNewWindow;
        g_bHisInNewWindow = 1;
    }
    void TearDown() override
    {
        g_bHisInNewWindow = m_savedInNew;
        delete m_panel;
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        // A short pump lets messages posted during destruction be handled before the next test
        // starts.
        PumpUntil([] { return false; }, 10);
        AfxSetResourceHandle(nullptr);
    }
    CHistoryTree& Tree() { return m_panel->m_tree; }
    POINT ItemPoint(HTREEITEM item)
    {
        RECT rc = {};
        Tree().GetItemRect(item, &rc, TRUE);
        // Returns the centre of the item's text rectangle (TRUE) in tree client coordinates; Click
        // converts it to screen coordinates.
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void Click(HTREEITEM item)
    {
        ASSERT_TRUE(item);
        Tree().EnsureVisible(item);
        POINT pt = ItemPoint(item);
        ::ClientToScreen(Tree().m_hWnd, &pt);
        // A move comes before the press so the tree sees the pointer over the item; the pump
        // afterwards gives time for the item to be read and expanded.
        SendMouseAt(pt);
        SendMouseAt(pt, MOUSEEVENTF_LEFTDOWN);
        SendMouseAt(pt, MOUSEEVENTF_LEFTUP);
        PumpUntil([] { return false; }, 300);
    }
    // The text of the status-text request that hovering over the item posts, or "(none)".
    std::string HoverText(HTREEITEM item)
    {
        PumpUntil([] { return false; }, 50);
        POINT pt = ItemPoint(item);
        Tree().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        std::string text = "(none)";
        MSG msg;
        // PM_NOREMOVE only inspects the queued request, so the pump that follows still delivers
        // it; the text is read from lParam while the message is still queued.
        if (PeekMessageA(&msg, m_hwnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_NOREMOVE) && msg.wParam == IM_STATUS_TEXT)
            text = (const char*)msg.lParam;
        PumpUntil([] { return false; }, 50);
        return text;
    }

    static constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    TempFolder m_temp{"plenq_history"};
    RegValueGuard m_guard{HKEY_CURRENT_USER, kShellFolders, "History"};
    std::string m_history, m_target;
    TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    CHistoryPanel* m_panel = nullptr;
    int m_savedInNew = 1;
};

TEST_F(ShellHistoryPanelTest, PeriodsSitesAndPagesAreReadWhenClickedAndAPageWithoutAddressDoesNothing)
{
    // With a History folder present, the full build reads only the period folders: the mode is 0
    // and there are two root items.
    EXPECT_TRUE(m_panel->FullBuild());
    EXPECT_EQ(0, m_panel->m_nUrlHistoryMode);
    // The periods, named in the ANSI code page; nothing below them yet.
    EXPECT_EQ(Sorted({"上周", "今天"}), Sorted(RootTexts(Tree())));
    EXPECT_EQ(2u, Tree().GetCount());
    HTREEITEM today = FindPath(Tree(), {"今天"});
    ASSERT_TRUE(today);
    // Period items in this mode carry data 0, not a period key as in the URL-history mode.
    EXPECT_EQ(0u, Tree().GetItemData(today));

    Click(today);
    EXPECT_EQ(Sorted({"example.com", "本机"}), Sorted([&] {
                  std::vector<std::string> v;
                  for (HTREEITEM i = Tree().GetChildItem(today); i; i = Tree().GetNextSiblingItem(i))
                      v.push_back((const char*)Tree().GetItemText(i));
                  return v;
              }()));
    EXPECT_TRUE(Tree().GetItemState(today, TVIS_EXPANDED) & TVIS_EXPANDED);
    HTREEITEM site = FindPath(Tree(), {"今天", "example.com"});
    ASSERT_TRUE(site);
    int image = -1, selected = -1;
    Tree().GetItemImage(site, image, selected);
    // Site items use picture 1, and picture 3 when selected.
    EXPECT_EQ(1, image);
    EXPECT_EQ(3, selected);

    Click(site);
    HTREEITEM good = FindPath(Tree(), {"今天", "example.com", "Good"});
    HTREEITEM plain = FindPath(Tree(), {"今天", "example.com", "Plain.txt"});
    ASSERT_TRUE(good);
    ASSERT_TRUE(plain);
    // The link's target is the address; not in the URL cache, the page is shown ghosted.
    EXPECT_EQ(m_target, std::string(Tree().GetPageUrl(good)));
    // TVIS_CUT is what draws the item ghosted.
    EXPECT_TRUE(Tree().GetItemState(good, TVIS_CUT) & TVIS_CUT);
    EXPECT_EQ(0u, Tree().GetItemData(plain));
    EXPECT_EQ("", std::string(Tree().GetPageUrl(plain)));

    // Hovering shows a page's address; one without an address shows nothing.
    EXPECT_EQ(m_target, HoverText(good));
    EXPECT_EQ("(none)", HoverText(plain));

    // A click on the page without an address opens nothing; the other opens in a new tab.
    Click(plain);
    EXPECT_TRUE(m_frame->TabUrls().empty());
    Click(good);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->TabUrls() == std::vector<std::string>{m_target}; }, 5000))
        << m_frame->TabUrls().size();
}

TEST_F(ShellHistoryPanelTest, TheLightRefreshRereadsTodayAndAddsNewPeriodsOnce)
{
    ASSERT_TRUE(m_panel->FullBuild());
    HTREEITEM lastWeek = FindPath(Tree(), {"上周"});
    Click(lastWeek);
    ASSERT_TRUE(FindPath(Tree(), {"上周", "old.example.com"}));
    Click(FindPath(Tree(), {"今天"}));
    ASSERT_TRUE(FindPath(Tree(), {"今天", "example.com"}));

    // The new period folder shows up only after a refresh.
    CreateDirectoryA((m_history + "\\星期一").c_str(), nullptr);
    m_panel->Refresh(TRUE);  // in this mode whatever the argument
    EXPECT_EQ(Sorted({"上周", "今天", "星期一"}), Sorted(RootTexts(Tree())));
    // Today was taken away and read again, unfilled; the other period kept its sites.
    EXPECT_FALSE(Tree().ItemHasChildren(FindPath(Tree(), {"今天"})));
    EXPECT_TRUE(FindPath(Tree(), {"上周", "old.example.com"}));

    // A second refresh must not add the new period a second time.
    m_panel->Refresh(FALSE);
    EXPECT_EQ(Sorted({"上周", "今天", "星期一"}), Sorted(RootTexts(Tree())));

    m_panel->Clear();
    EXPECT_EQ(0u, Tree().GetCount());
}

}  // namespace
