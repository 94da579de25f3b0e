// The rebar's band layout: the band table built from section BandBar (pure logic over a
// profile file), and the frame's bands on a real rebar (order, hidden bands, menu checks,
// locking and the saved layout read back).
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <commctrl.h>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "frame/BandLayout.h"
#include "frame/MainFrame.h"
#include "TestSupport.h"
#include "res/resource.h"

namespace {

// The five band ids are also the menu command ids: CreateBarsAndRestore adds one menu item per id
// and MenuChecked reads their check marks back by the same id.
const UINT kTab = ID_VIEW_TABBAR, kAddress = ID_VIEW_ADDRESSBAR, kLinks = ID_VIEW_LINKS, kFavorites = ID_VIEW_FAVBAR,
           kExternal = ID_VIEW_EXTOOLS;
// The order the tables and the rebar must show when nothing is saved; the tests also use it as the
// set of ids every table must hold exactly once.
const UINT kDefaultOrder[kBandCount] = {kTab, kAddress, kLinks, kFavorites, kExternal};

// Builds a name in the temp folder that includes the process id, so two test processes never share
// a profile file. The name plus prefix and process id must fit the 96-byte buffer.
std::string TempPath(const char* name)
{
    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    char unique[96];
    sprintf(unique, "plenq_bands_%lu_%s", GetCurrentProcessId(), name);
    return std::string(tmp) + unique;
}

// Points the application's profile at a file of its own for one test.
class ProfileTest : public ::testing::Test
{
protected:
    // The old profile name is copied before SetProfilePath replaces it, and any file left by an
    // earlier run is deleted, so each test starts with no [BandBar] section.
    void SetUp() override
    {
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_ini = TempPath("profile.ini");
        DeleteFileA(m_ini.c_str());
        theApp.SetProfilePath(m_ini.c_str());
    }
    // The old profile is restored before the file is deleted, so the application never points at a
    // file that no longer exists.
    void TearDown() override
    {
        theApp.SetProfilePath(m_oldProfile.c_str());
        DeleteFileA(m_ini.c_str());
    }
    // Overwrites the whole file with one section; an empty body leaves only the header, which
    // reads as no saved layout.
    void WriteSection(const std::string& body)
    {
        plenqtest::WriteFileText(m_ini, "[BandBar]\r\n" + body);
    }

    std::string m_ini;
    std::string m_oldProfile;
};

// The ids of a table in rebar order.
std::vector<UINT> OrderOf(const BandRow* table)
{
    // Asks FindBandByOrder for each order 0 to 4; an order no row holds shows up as a 0 in the
    // vector, so a gap fails the comparison with the expected order.
    std::vector<UINT> ids;
    for (int order = 0; order < kBandCount; ++order) {
        const BandRow* row = FindBandByOrder(table, order);
        ids.push_back(row ? row->nID : 0);
    }
    return ids;
}

// Linear search by id; null when the table lacks the id, which the callers assert against before
// dereferencing.
const BandRow* RowOf(const BandRow* table, UINT id)
{
    for (int i = 0; i < kBandCount; ++i)
        if (table[i].nID == id) return &table[i];
    return nullptr;
}

struct BandCase
{
    const char* name;
    const char* section;         // the lines of [BandBar]
    std::vector<UINT> order;     // the ids in rebar order afterwards
    UINT styledId;               // a band whose style and width are checked (0: none)
    UINT style;
    // The expected nWidth of the styled band; 0 stands for the bar's own width.
    int width;
};

// Each case is raw profile text and the table it must produce. Unsaved bands keep their default
// relative order in the places left free. In the single-bar case, the one saved id takes order 0
// and the four others follow at 1 to 4. An unknown id does not take a place, but in the duplicate
// case the first slot goes to the tab strip and the id lands at order 1. In the case with -5, the
// address band keeps its default style 33 and width 100, showing that band2 was never read.
const BandCase kCases[] = {
    {"no saved layout gives the default table", "", {kTab, kAddress, kLinks, kFavorites, kExternal}, kLinks,
     RBBS_BREAK | RBBS_HIDDEN | RBBS_FIXEDBMP | RBBS_USECHEVRON, 100},
    {"a complete list is taken as it stands",
     "band0=32953\r\nsize0=640\r\nstyle0=33\r\nband1=32866\r\nsize1=320\r\nstyle1=553\r\n"
     "band2=32958\r\nsize2=900\r\nstyle2=289\r\nband3=32959\r\nsize3=150\r\nstyle3=553\r\n"
     "band4=32792\r\nsize4=1000\r\nstyle4=545\r\nband5=0\r\n",
     {kFavorites, kLinks, kAddress, kExternal, kTab}, kAddress, 289, 900},
    {"the address bar above the tab strip, the rest in its default place",
     "band0=32958\r\nsize0=500\r\nstyle0=33\r\nband1=32792\r\nsize1=700\r\nstyle1=545\r\nband2=0\r\n",
     {kAddress, kTab, kLinks, kFavorites, kExternal}, kAddress, 33, 500},
    {"a single saved bar goes first and every other bar keeps its place",
     "band0=32953\r\nsize0=300\r\nstyle0=33\r\n", {kFavorites, kTab, kAddress, kLinks, kExternal}, kFavorites, 33,
     300},
    {"an id outside the table is ignored",
     "band0=12345\r\nsize0=10\r\nstyle0=1\r\nband1=32958\r\nstyle1=33\r\nband2=32792\r\nstyle2=545\r\n",
     {kAddress, kTab, kLinks, kFavorites, kExternal}, kTab, 545, 100},
    {"the menu bar and the status bar have no band",
     "band0=33259\r\nstyle0=33\r\nband1=59393\r\nstyle1=33\r\nband2=32870\r\nstyle2=33\r\n",
     {kTab, kAddress, kLinks, kFavorites, kExternal}, kTab, RBBS_BREAK | RBBS_FIXEDBMP | RBBS_USECHEVRON, 100},
    {"a hidden style hides the bar it names",
     "band0=32792\r\nstyle0=545\r\nband1=32958\r\nsize1=400\r\nstyle1=41\r\n",
     {kTab, kAddress, kLinks, kFavorites, kExternal}, kAddress, 41, 400},
    {"the list ends at the first id of 0 or less",
     "band0=32959\r\nstyle0=33\r\nband1=-5\r\nband2=32958\r\nstyle2=545\r\n",
     {kExternal, kTab, kAddress, kLinks, kFavorites}, kAddress, 33, 100},
    {"an id that is not a number ends the list", "band0=abc\r\nband1=32958\r\n",
     {kTab, kAddress, kLinks, kFavorites, kExternal}, kAddress, 33, 100},
    {"an id saved twice takes its last place", "band0=32866\r\nstyle0=33\r\nband1=32866\r\nstyle1=545\r\n",
     {kTab, kLinks, kAddress, kFavorites, kExternal}, kLinks, 545, 100},
    {"missing size and style give 100 and no style bits", "band0=32958\r\n",
     {kAddress, kTab, kLinks, kFavorites, kExternal}, kAddress, 0, 100},
    {"a negative width means the bar's own width", "band0=32792\r\nsize0=-40\r\nstyle0=545\r\n",
     {kTab, kAddress, kLinks, kFavorites, kExternal}, kTab, 545, 0},
};

}  // namespace

// Every case rewrites the file and rebuilds a fresh table, so no case sees another's layout;
// SCOPED_TRACE puts the case name on each failure.
TEST_F(ProfileTest, BandTableFromSavedSections)
{
    for (const BandCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteSection(c.section);
        BandRow table[kBandCount];
        RestoreBandTable(table);

        EXPECT_EQ(c.order, OrderOf(table));
        // Whatever the section holds, every band has exactly one place.
        std::set<UINT> ids;
        // Five distinct ids and the orders 0 to 4 together prove the table is a permutation of the
        // default bands, whatever the section held.
        std::set<int> orders;
        for (const BandRow& row : table) {
            ids.insert(row.nID);
            orders.insert(row.nOrder);
        }
        EXPECT_EQ(std::set<UINT>(kDefaultOrder, kDefaultOrder + kBandCount), ids);
        EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4}), orders);
        if (c.styledId) {
            const BandRow* row = RowOf(table, c.styledId);
            ASSERT_NE(nullptr, row);
            EXPECT_EQ(c.style, row->nStyle);
            EXPECT_EQ(c.width, row->nWidth);
        }
    }
}

// Both saved bands carry style 1, yet the three unsaved rows must keep the default hidden style
// and width 100, so saved values never spill onto other rows.
TEST_F(ProfileTest, BandsNotSavedKeepTheirDefaultStyleAndWidth)
{
    WriteSection("band0=32958\r\nsize0=500\r\nstyle0=1\r\nband1=32792\r\nsize1=700\r\nstyle1=1\r\n");
    BandRow table[kBandCount];
    RestoreBandTable(table);
    for (UINT id : {kLinks, kFavorites, kExternal}) {
        const BandRow* row = RowOf(table, id);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ((UINT)(RBBS_BREAK | RBBS_HIDDEN | RBBS_FIXEDBMP | RBBS_USECHEVRON), row->nStyle) << id;
        EXPECT_EQ(100, row->nWidth) << id;
    }
}

// The section holds kMaxSavedBands plus 20 entries cycling through the five ids. ReadSavedBands is
// given a buffer of that full size and must still stop at kMaxSavedBands, so the bound belongs to
// the reader, not the caller. Restoring from that list of repeats must still give five distinct
// bands.
TEST_F(ProfileTest, ALongSavedListIsReadOnlyUpToItsBound)
{
    std::string body;
    for (int i = 0; i < kMaxSavedBands + 20; ++i)
        body += "band" + std::to_string(i) + "=" + std::to_string(kDefaultOrder[i % kBandCount]) + "\r\n";
    WriteSection(body);
    std::vector<SavedBand> saved(kMaxSavedBands + 20);
    EXPECT_EQ(kMaxSavedBands, ReadSavedBands(saved.data(), (int)saved.size()));
    BandRow table[kBandCount];
    RestoreBandTable(table);
    std::vector<UINT> order = OrderOf(table);
    EXPECT_EQ(kBandCount, (int)std::set<UINT>(order.begin(), order.end()).size());
}

// With no saved bands and a count of 0, the built table must equal kDefaultBandTable row for row.
// The raw numbers pin the first three default styles, and FindBandByOrder must return null both
// for an order past the end and for a null table.
TEST(BandTable, BuildWithoutSavedBandsIsTheDefault)
{
    BandRow table[kBandCount];
    BuildBandTable(table, nullptr, 0);
    for (int i = 0; i < kBandCount; ++i) {
        EXPECT_EQ(kDefaultBandTable[i].nID, table[i].nID);
        EXPECT_EQ(kDefaultBandTable[i].nOrder, table[i].nOrder);
        EXPECT_EQ(kDefaultBandTable[i].nStyle, table[i].nStyle);
        EXPECT_EQ(kDefaultBandTable[i].nWidth, table[i].nWidth);
    }
    EXPECT_EQ(545u, kDefaultBandTable[0].nStyle);
    EXPECT_EQ(33u, kDefaultBandTable[1].nStyle);
    EXPECT_EQ(553u, kDefaultBandTable[2].nStyle);
    EXPECT_EQ(nullptr, FindBandByOrder(table, kBandCount));
    EXPECT_EQ(nullptr, FindBandByOrder(nullptr, 0));
}

// ---- The frame's bands on a real rebar -------------------------------------------------------

namespace {

// A frame object without a window of its own whose bars live in a plain top-level window, so
// that the band code runs on a real rebar with real bars.
class FrameBandsTest : public ProfileTest
{
protected:
    // The global frame pointer is saved before CMainFrame is constructed, because constructing a
    // frame sets it. The host is a real 900 by 500 top-level window that parents every bar.
    void SetUp() override
    {
        ProfileTest::SetUp();
        m_oldFrame = g_pMainFrame;
        m_host.reset(new CFrameWnd);
        ASSERT_TRUE(m_host->CreateEx(0, nullptr, "bands", WS_OVERLAPPEDWINDOW, 0, 0, 900, 500, nullptr, nullptr));
        m_frame.reset(new CMainFrame);
    }
    // The host is destroyed first, so the bar windows, its children, go before their C++ objects
    // in m_frame. The global pointer is restored after m_frame's destruction, which clears it.
    void TearDown() override
    {
        if (m_host && m_host->m_hWnd) m_host->DestroyWindow();
        m_host.release();  // a frame window deletes itself when destroyed
        m_frame.reset();
        g_pMainFrame = m_oldFrame;
        ProfileTest::TearDown();
    }

    // The bars of the frame, created inside the host, then the saved layout applied.
    void CreateBarsAndRestore()
    {
        CMainFrame& f = *m_frame;
        // RBS_FIXEDORDER keeps the rebar from reordering bands by itself, so the indices seen
        // afterwards come only from RestoreBandLayout.
        ASSERT_TRUE(f.m_wndReBar.Create(m_host.get(), RBS_VARHEIGHT | RBS_FIXEDORDER, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                        59396));
        ASSERT_TRUE(f.m_wndAddressBar.CreateEx(m_host.get(), TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                               RECT{0, 0, 0, 0}, kAddress));
        // The buttons must exist before the layout is applied, because the address band's minimum
        // width is computed from the button count (150 plus one button width per button).
        f.m_wndAddressBar.SetupButtons();
        for (CToolBar* bar : {(CToolBar*)&f.m_wndLinksBar, (CToolBar*)&f.m_wndFavoritesBar, &f.m_wndExternalBar}) {
            // Picks each toolbar's band id by comparing its address with the frame's members.
            UINT id = bar == &f.m_wndLinksBar ? kLinks : bar == &f.m_wndFavoritesBar ? kFavorites : kExternal;
            ASSERT_TRUE(bar->CreateEx(m_host.get(), TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, id));
        }
        // The 38-pixel height is what the default layout test expects as the tab band's minimum
        // height outside full screen.
        ASSERT_TRUE(f.m_wndTab.Create(WS_CHILD | WS_VISIBLE | TCS_BUTTONS, RECT{0, 0, 200, 38}, m_host.get(), 59394));
        // The main menu with one item per band.
        HMENU menu = CreateMenu();
        for (UINT id : kDefaultOrder) AppendMenuA(menu, MF_STRING, id, "bar");
        // The layout sets the bars' check marks in this menu; it must be in place before
        // RestoreBandLayout runs.
        f.m_hMenuDefault = menu;
        f.RestoreBandLayout();
    }

    CReBarCtrl& ReBar() { return m_frame->m_wndReBar.GetReBarCtrl(); }

    // Reads only the fields the tests compare. For an id not in the rebar, the EXPECT fails and
    // the zeroed struct is returned, so later checks fail without touching the rebar.
    REBARBANDINFOA Band(UINT id)
    {
        REBARBANDINFOA band = {};
        band.fMask = RBBIM_STYLE | RBBIM_ID | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        int index = ReBar().IDToIndex(id);
        EXPECT_GE(index, 0) << id;
        if (index >= 0) ReBar().GetBandInfo(index, &band);
        return band;
    }

    bool MenuChecked(UINT id)
    {
        // A check mark counts only when MF_CHECKED is set for the command id in the frame's main
        // menu.
        return (GetMenuState(m_frame->GetMainMenu()->m_hMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    std::unique_ptr<CFrameWnd> m_host;
    std::unique_ptr<CMainFrame> m_frame;
    CMainFrame* m_oldFrame = nullptr;
};

}  // namespace

// Indices must equal the default order. The tab band's child is the tab window, and the three
// other bars must be hidden three ways: the band style, the window's WS_VISIBLE and the unchecked
// menu item.
TEST_F(FrameBandsTest, DefaultLayoutShowsTheTabStripAndAddressBarOnly)
{
    CreateBarsAndRestore();
    ASSERT_EQ(5u, ReBar().GetBandCount());
    for (int i = 0; i < kBandCount; ++i) EXPECT_EQ(i, ReBar().IDToIndex(kDefaultOrder[i])) << kDefaultOrder[i];

    REBARBANDINFOA tab = Band(kTab);
    EXPECT_EQ(m_frame->m_wndTab.m_hWnd, tab.hwndChild);
    EXPECT_EQ(0u, tab.fStyle & RBBS_HIDDEN);
    EXPECT_EQ(38u, tab.cyMinChild);
    EXPECT_EQ(100u, tab.cx);
    REBARBANDINFOA address = Band(kAddress);
    EXPECT_EQ(28u, address.cyMinChild);
    SIZE button = m_frame->m_wndAddressBar.GetToolBarCtrl().GetButtonSize();
    EXPECT_EQ((UINT)(150 + button.cx * m_frame->m_wndAddressBar.GetCount()), address.cxMinChild);
    EXPECT_EQ(22u, Band(kExternal).cyMinChild);

    for (UINT id : {kLinks, kFavorites, kExternal}) {
        EXPECT_NE(0u, Band(id).fStyle & RBBS_HIDDEN) << id;
        EXPECT_FALSE(m_frame->GetBandBar(id)->GetStyle() & WS_VISIBLE) << id;
        EXPECT_FALSE(MenuChecked(id)) << id;
    }
    EXPECT_TRUE(MenuChecked(kTab));
    EXPECT_TRUE(MenuChecked(kAddress));
}

TEST_F(FrameBandsTest, SavedLayoutOrdersStylesAndHidesBands)
{
    // Three saved entries and a terminator; the unsaved favorites and external bands fill orders 3
    // and 4.
    WriteSection("band0=32958\r\nsize0=500\r\nstyle0=33\r\nband1=32866\r\nsize1=250\r\nstyle1=545\r\n"
                 "band2=32792\r\nsize2=600\r\nstyle2=553\r\nband3=0\r\n");
    CreateBarsAndRestore();
    EXPECT_EQ(0, ReBar().IDToIndex(kAddress));
    EXPECT_EQ(1, ReBar().IDToIndex(kLinks));
    EXPECT_EQ(2, ReBar().IDToIndex(kTab));
    EXPECT_EQ(3, ReBar().IDToIndex(kFavorites));
    EXPECT_EQ(4, ReBar().IDToIndex(kExternal));
    EXPECT_EQ(0u, Band(kLinks).fStyle & RBBS_HIDDEN) << "the saved style shows the links bar";
    EXPECT_TRUE(m_frame->m_wndLinksBar.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(MenuChecked(kLinks));
    EXPECT_NE(0u, Band(kTab).fStyle & RBBS_HIDDEN) << "the saved style hides the tab strip";
    EXPECT_FALSE(m_frame->m_wndTab.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(MenuChecked(kTab));
    EXPECT_EQ(500u, Band(kAddress).cx);
}

// Locking must set RBBS_NOGRIPPER and clear RBBS_GRIPPERALWAYS on every band, hidden ones
// included, and unlocking must reverse both bits.
TEST_F(FrameBandsTest, LockingRemovesEveryGripperAndUnlockingGivesThemBack)
{
    CreateBarsAndRestore();
    m_frame->m_bToolbarsLocked = 1;
    m_frame->ApplyToolbarLock();
    for (UINT id : kDefaultOrder) {
        REBARBANDINFOA band = Band(id);
        EXPECT_NE(0u, band.fStyle & RBBS_NOGRIPPER) << id;
        EXPECT_EQ(0u, band.fStyle & RBBS_GRIPPERALWAYS) << id;
    }
    m_frame->m_bToolbarsLocked = 0;
    m_frame->ApplyToolbarLock();
    for (UINT id : kDefaultOrder) {
        REBARBANDINFOA band = Band(id);
        EXPECT_EQ(0u, band.fStyle & RBBS_NOGRIPPER) << id;
        EXPECT_NE(0u, band.fStyle & RBBS_GRIPPERALWAYS) << id;
    }
}

TEST_F(FrameBandsTest, BandsRestoredWhileLockedComeWithoutGrippers)
{
    // The start locks the bars before it lays them out; a saved style with a gripper loses it.
    WriteSection("band0=32792\r\nsize0=600\r\nstyle0=" + std::to_string(RBBS_GRIPPERALWAYS) + "\r\nband1=0\r\n");
    // The lock is set before the layout is applied, so the restore itself must drop the saved
    // gripper bit.
    m_frame->m_bToolbarsLocked = 1;
    CreateBarsAndRestore();
    for (UINT id : kDefaultOrder) {
        REBARBANDINFOA band = Band(id);
        EXPECT_NE(0u, band.fStyle & RBBS_NOGRIPPER) << id;
        EXPECT_EQ(0u, band.fStyle & RBBS_GRIPPERALWAYS) << id;
    }
}

TEST_F(FrameBandsTest, SavedLayoutReadsBackAsTheRebarShowsIt)
{
    CreateBarsAndRestore();
    // The user moves the favorites bar to the top and shows it.
    ReBar().MoveBand(ReBar().IDToIndex(kFavorites), 0);
    ReBar().ShowBand(0, TRUE);
    // Leftovers of a longer layout are cut off by the terminating entry.
    WritePrivateProfileStringA("BandBar", "band6", "32792", m_ini.c_str());
    m_frame->SaveBandLayout();

    EXPECT_EQ("0", plenqtest::IniRead(m_ini, "BandBar", "band5"));
    BandRow table[kBandCount];
    RestoreBandTable(table);
    EXPECT_EQ((std::vector<UINT>{kFavorites, kTab, kAddress, kLinks, kExternal}), OrderOf(table));
    EXPECT_EQ(0u, RowOf(table, kFavorites)->nStyle & RBBS_HIDDEN);
    EXPECT_NE(0u, RowOf(table, kLinks)->nStyle & RBBS_HIDDEN);
    for (UINT id : kDefaultOrder) {
        REBARBANDINFOA band = Band(id);
        // Width and style read back from the profile must equal what the live rebar reports for
        // every band.
        EXPECT_EQ((int)band.cx, RowOf(table, id)->nWidth) << id;
        EXPECT_EQ(band.fStyle, RowOf(table, id)->nStyle) << id;
    }
}

// The tab strip's band is compact in full screen, whether the flag is set before the bands
// are made or taken over afterwards (as the start does with FullScreen); the other bands keep
// their heights.
TEST_F(FrameBandsTest, TabStripHeightFollowsFullScreen)
{
    m_frame->FrameOptions().m_bFullScreen = 1;
    CreateBarsAndRestore();
    EXPECT_EQ(26u, Band(kTab).cyMinChild);

    const struct
    {
        int fullScreen;
        UINT height;
        int tabTop;
    } cases[] = {{0, 38, 12}, {1, 26, 0}, {1, 26, 0}, {0, 38, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullScreen);
        m_frame->FrameOptions().m_bFullScreen = c.fullScreen;
        m_frame->ApplyTabStripHeight();
        REBARBANDINFOA tab = Band(kTab);
        EXPECT_EQ(c.height, tab.cyMinChild);
        EXPECT_EQ(0u, tab.cxMinChild);
        EXPECT_EQ(c.tabTop, m_frame->m_wndTab.m_nTabTop);
        EXPECT_EQ(28u, Band(kAddress).cyMinChild);
        EXPECT_EQ(22u, Band(kExternal).cyMinChild);
    }
}

// No rebar has been created here; only the tab strip's top margin changes.
TEST_F(FrameBandsTest, TabStripHeightWithoutBandsOnlySetsTheMargin)
{
    // No rebar yet: nothing to size, and nothing fails.
    m_frame->FrameOptions().m_bFullScreen = 1;
    m_frame->ApplyTabStripHeight();
    EXPECT_EQ(0, m_frame->m_wndTab.m_nTabTop);
}
