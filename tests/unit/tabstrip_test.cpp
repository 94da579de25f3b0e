// The tab strip of a frame window in this process: the tab sizes, the layout of its parts, the
// state and site icons, the click actions and the tooltips. Real mouse input is in
// tabstrip_mouse_test.cpp.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include <gdiplus.h>
#include <wininet.h>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "LocalHttpServer.h"
#include "ClientCapture.h"
#include "TabStripFixture.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "common/Utils.h"
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <string>
#include <vector>

using plenqtest::PostedCommands;
using plenqtest::TabStripTest;

namespace {

TEST(TabWidth, FollowsTheDisplayWidthAndTheCount)
{
    struct Case
    {
        int count, minWidth, expected;
    } cases[] = {
        {0, 22, 200}, {1, 22, 200}, {3, 22, 200},   // (1000 - 9 - 180) / 3 is above the maximum
        {10, 22, 79},                                // (1000 - 30 - 180) / 10
        {50, 22, 22},                                // an insertion beside 49 tabs: the minimum
        {50, 1, 13},
        {400, 1, 1},                                 // the formula is negative: one pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TabWidthFor(1000, c.count, 200, c.minWidth)) << c.count << " min " << c.minWidth;
}

TEST(TabStripGeometry, CaptionButtonsNewTabButtonAndCloseButton)
{
    const int w = 700;
    const RECT expected[3] = {{w - 95, 0, w - 69, 18}, {w - 69, 0, w - 44, 18}, {w - 44, 0, w - 1, 18}};
    for (int i = 0; i < 3; ++i) {
        RECT r = TabStripGeometry::CaptionButton(i, w);
        EXPECT_TRUE(EqualRect(&r, &expected[i])) << i << ": " << r.left << "," << r.top << "," << r.right << ","
                                                 << r.bottom;
    }
    struct NewTabCase
    {
        int count, lastRight, tabTop;
        RECT expected;
    } cases[] = {
        {0, 0, 12, {8, 16, 36, 34}},
        {0, 0, 0, {8, 4, 36, 22}},
        {1, 200, 12, {210, 17, 238, 35}},
        {4, 400, 12, {410, 17, 438, 35}},
        {5, 400, 12, {424, 17, 452, 35}},
        {9, 400, 0, {424, 5, 452, 23}},
    };
    for (const NewTabCase& c : cases) {
        RECT r = TabStripGeometry::NewTabButton(c.count, c.lastRight, c.tabTop);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.count << " tabs: " << r.left << "," << r.top;
    }
    EXPECT_EQ(22, TabStripGeometry::BackgroundReach(1));
    EXPECT_EQ(22, TabStripGeometry::BackgroundReach(7));
    EXPECT_EQ(18, TabStripGeometry::BackgroundReach(8));
    EXPECT_EQ(18, TabStripGeometry::BackgroundReach(30));
    RECT item = {100, 2, 300, 38};
    RECT close = TabStripGeometry::CloseButton(item, false);
    RECT expectedClose = {288, 22, 304, 38};
    EXPECT_TRUE(EqualRect(&close, &expectedClose));
    close = TabStripGeometry::CloseButton(item, true);
    RECT expectedFull = {288, 10, 304, 26};
    EXPECT_TRUE(EqualRect(&close, &expectedFull));
}

// ---- The strip of a frame ----

TEST_F(TabStripTest, TabSizesFollowTheStripAndSuspendPaintingOnlyWhileAnInsertionIsPrepared)
{
    SetDisplayWidth(1000);
    CMainFrame* f = m_frame;
    struct Case
    {
        int items;
        bool prepare;
        int width;
    } cases[] = {
        {0, false, 200}, {1, false, 200}, {3, false, 200}, {10, false, 79},
        {0, true, 200},                // the first tab
        {9, true, 79},                 // the tenth
        {49, true, 22},                // beside 49 tabs: MinTabWidth
        {400, false, 1},               // never below one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + (c.prepare ? " prepared" : ""));
        SetRawItems(c.items);
        int height = c.prepare ? f->Tabs().PrepareTabSizeForInsert(FALSE) : f->Tabs().UpdateTabSize(FALSE);
        EXPECT_EQ(38, height);
        EXPECT_EQ(c.width, ItemSize().cx);
        EXPECT_EQ(38, ItemSize().cy);
        EXPECT_EQ(c.prepare ? 1 : 0, f->m_wndTab.m_bPaintSuspended);
    }
    // WM_RECALC_TAB_BAND resumes painting with the final size.
    SetRawItems(10);
    f->Tabs().PrepareTabSizeForInsert(FALSE);
    f->SendMessage(WM_RECALC_TAB_BAND, 1);
    EXPECT_EQ(0, f->m_wndTab.m_bPaintSuspended);
    EXPECT_EQ(79, ItemSize().cx);
    // Full screen: 26 pixels high; heightOnly changes nothing on the strip.
    f->FrameOptions().m_bFullScreen = 1;
    EXPECT_EQ(26, f->Tabs().UpdateTabSize(TRUE));
    EXPECT_EQ(38, ItemSize().cy);
    EXPECT_EQ(26, f->Tabs().UpdateTabSize(FALSE));
    EXPECT_EQ(26, ItemSize().cy);
    f->FrameOptions().m_bFullScreen = 0;
    // A minimum of its own bounds only the prepared size.
    f->FrameOptions().m_nMinTabWidth = 40;
    SetRawItems(49);
    f->Tabs().PrepareTabSizeForInsert(FALSE);
    EXPECT_EQ(40, ItemSize().cx);
    f->Tabs().UpdateTabSize(FALSE);
    EXPECT_EQ(13, ItemSize().cx);
}

WNDPROC s_stripProc = nullptr;
LRESULT CALLBACK RefusingStripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TCM_INSERTITEMA) return -1;
    return CallWindowProcA(s_stripProc, hwnd, message, wParam, lParam);
}

TEST_F(TabStripTest, AFailedInsertionResumesPainting)
{
    CChildFrame* a = Open("http://127.0.0.1:1/a");
    ASSERT_TRUE(a);
    Settle();
    // An insertion the strip refuses (out of memory): painting does not stay suspended.
    HWND strip = m_frame->m_wndTab.m_hWnd;
    s_stripProc = (WNDPROC)SetWindowLongPtrA(strip, GWLP_WNDPROC, (LONG_PTR)RefusingStripProc);
    EXPECT_EQ(-1, m_frame->Tabs().InsertTabItem(a, -1, "x"));
    SetWindowLongPtrA(strip, GWLP_WNDPROC, (LONG_PTR)s_stripProc);
    EXPECT_EQ(0, m_frame->m_wndTab.m_bPaintSuspended);
    EXPECT_EQ(1, Count());
}

// Paints the window's client area black on the screen, behind the window's back.
void Blacken(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(hwnd, dc);
}

TEST_F(TabStripTest, PaintingDrawsTheSkinAndNothingWhileSuspended)
{
    ASSERT_TRUE(Open("http://127.0.0.1:1/a"));
    Settle();
    HWND strip = m_frame->m_wndTab.m_hWnd;
    Repaint();
    plenqtest::ClientCapture shown = plenqtest::CaptureClient(strip);
    ASSERT_GT(shown.width, 0);
    int total = shown.width * shown.height;
    EXPECT_LT(shown.Count(RGB(0, 0, 0)), total / 2);
    EXPECT_LT(shown.Count(RGB(255, 255, 255)), total / 2) << "the background picture covers the white";
    // The selected tab's picture differs from the strip's background beside it.
    RECT item = {};
    m_frame->m_wndTab.GetItemRect(0, &item);
    RECT beside = {item.right + 60, 0, item.right + 120, 38};
    int differing = 0;
    for (int y = 5; y < 30; ++y)
        if (shown.At(item.left + 40, y) != shown.At(beside.left + 10, y)) ++differing;
    EXPECT_GT(differing, 5);

    m_frame->m_wndTab.m_bPaintSuspended = 1;
    Blacken(strip);
    Repaint();
    EXPECT_EQ(total, plenqtest::CaptureClient(strip).Count(RGB(0, 0, 0))) << "nothing reaches the screen";
    m_frame->SendMessage(WM_RECALC_TAB_BAND, 1);
    Repaint();
    EXPECT_LT(plenqtest::CaptureClient(strip).Count(RGB(0, 0, 0)), total / 2);
}

TEST_F(TabStripTest, ANewTabSizeReachesTheScreen)
{
    ASSERT_TRUE(Open("http://127.0.0.1:1/a"));
    Settle();
    Repaint();
    HWND strip = m_frame->m_wndTab.m_hWnd;
    RECT r;
    GetClientRect(strip, &r);
    for (int width : {120, 200}) {
        SCOPED_TRACE(width);
        Blacken(strip);
        // The control asks for a paint while it lays the tabs out; the strip still shows them.
        m_frame->m_wndTab.SetItemSize(SIZE{width, 38});
        ::UpdateWindow(strip);
        EXPECT_LT(plenqtest::CaptureClient(strip).Count(RGB(0, 0, 0)), r.right * r.bottom / 2);
    }
}

TEST_F(TabStripTest, LayoutPutsTheButtonsAfterTheTabs)
{
    // Caption buttons follow the strip's width.
    m_frame->m_wndTab.MoveWindow(0, 0, 640, 38, TRUE);
    RECT b = m_frame->m_wndTab.m_rcButton[0];
    EXPECT_EQ(640 - 95, b.left);
    EXPECT_EQ(640 - 69, b.right);
    EXPECT_EQ(640 - 1, m_frame->m_wndTab.m_rcButton[2].right);

    struct Case
    {
        int tabs, gap;
    } cases[] = {{1, 10}, {4, 10}, {5, 24}, {8, 24}};
    for (const Case& c : cases) {
        while (Count() < c.tabs) ASSERT_TRUE(Open(("http://127.0.0.1:1/" + std::to_string(Count())).c_str()));
        Settle();
        Repaint();
        RECT last = {};
        m_frame->m_wndTab.GetItemRect(Count() - 1, &last);
        EXPECT_EQ(last.right + c.gap, m_frame->m_wndTab.m_rcNewTab.left) << c.tabs;
        EXPECT_EQ(12 + 5, m_frame->m_wndTab.m_rcNewTab.top) << c.tabs;
        // The selected tab's close button.
        RECT item = {};
        m_frame->m_wndTab.GetItemRect(m_frame->m_wndTab.GetCurSel(), &item);
        RECT close = TabStripGeometry::CloseButton(item, false);
        EXPECT_TRUE(EqualRect(&close, &m_frame->m_wndTab.m_rcClose)) << c.tabs;
    }
}

TEST_F(TabStripTest, StateIconsFollowShowReadAndKeepASiteIcon)
{
    CChildFrame* a = Open("about:blank");
    ASSERT_TRUE(a);
    Settle();
    CPlenqExplorerView* view = a->m_pView;
    struct Case
    {
        int showRead;
        int shown;   // the view's m_nTabImage before
        int state;
        int expected;
    } cases[] = {
        {0, 1, 9, -1},    // completed without ShowRead: no icon
        {1, 1, -1, 9},    // no icon with ShowRead: the completed icon
        {1, 1, 9, 9},
        {0, 1, 5, 5},
        {0, 12, 9, 12},   // a site icon stays when the page completes again
        {0, 12, 5, 12},
        {1, 12, -1, 12},
        {0, 12, 1, 1},    // a loading state replaces it
        {0, 12, 4, 4},
    };
    int oldShowRead = g_bShowRead;
    for (const Case& c : cases) {
        SCOPED_TRACE("ShowRead " + std::to_string(c.showRead) + " shown " + std::to_string(c.shown) + " state " +
                     std::to_string(c.state));
        g_bShowRead = c.showRead;
        view->m_nTabImage = c.shown;
        m_frame->m_wndTab.SetItem(0, ImageItem(c.shown));
        int r = m_frame->SetTabStateIcon(c.state, 0, view);
        EXPECT_EQ(c.expected, r);
        EXPECT_EQ(c.expected, m_frame->Tabs().GetTabImage(0));
    }
    g_bShowRead = oldShowRead;
}

TEST_F(TabStripTest, SiteIconsOnlyForHttpAddressesAndOneStandInPerSite)
{
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1));
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    for (int i = 0; i < 11; ++i) list.Add(icon);
    CIconIndexCache table;
    struct Case
    {
        const char* address;
        bool site;
    } cases[] = {
        {"http://one.invalid/page", true},   {"https://two.invalid/", true},
        {"\"http://three.invalid/x\"", true}, {"\"https://four.invalid/", true},
        {"ftp://one.invalid/", false},       {"file:///C:/x.htm", false},
        {"about:blank", false},              {"HTTP://one.invalid/", false},
        {" http://one.invalid/", false},     {"httpx://one.invalid/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        int before = ImageList_GetImageCount(list.GetSafeHandle());
        int tableBefore = table.GetCount();
        int i = m_frame->Tabs().GetFaviconIndex(c.address, list.GetSafeHandle(), &table, 3, FALSE);
        if (!c.site) {
            EXPECT_EQ(3, i);
            EXPECT_EQ(before, ImageList_GetImageCount(list.GetSafeHandle()));
            EXPECT_EQ(tableBefore, table.GetCount());
            continue;
        }
        // The site gets one stand-in copy of the fallback icon; asking again reuses it.
        EXPECT_EQ(before, i);
        EXPECT_EQ(before + 1, ImageList_GetImageCount(list.GetSafeHandle()));
        EXPECT_EQ(-2, table.FindIndex(GetSiteRootUrl(CString(c.address))));
        for (int again = 0; again < 3; ++again)
            EXPECT_EQ(i, m_frame->Tabs().GetFaviconIndex(CString(c.address) + "more", list.GetSafeHandle(), &table, 3, FALSE));
        EXPECT_EQ(before + 1, ImageList_GetImageCount(list.GetSafeHandle()));
    }
    // Without a fallback nothing is appended.
    int count = ImageList_GetImageCount(list.GetSafeHandle());
    EXPECT_EQ(-1, m_frame->Tabs().GetFaviconIndex("http://five.invalid/", list.GetSafeHandle(), &table, -1, FALSE));
    EXPECT_EQ(count, ImageList_GetImageCount(list.GetSafeHandle()));
}

// A 16 x 16 icon file, 32 bits a pixel, all blue.
std::string BlueIconFile()
{
    std::string f;
    auto put16 = [&](int v) { f += (char)(v & 0xFF); f += (char)((v >> 8) & 0xFF); };
    auto put32 = [&](int v) { put16(v & 0xFFFF); put16((v >> 16) & 0xFFFF); };
    const int pixels = 16 * 16 * 4, mask = 16 * 4, image = 40 + pixels + mask;
    put16(0); put16(1); put16(1);                      // icon file, one image
    f += (char)16; f += (char)16; f += (char)0; f += (char)0;
    put16(1); put16(32); put32(image); put32(6 + 16);
    put32(40); put32(16); put32(32); put16(1); put16(32); put32(0); put32(pixels + mask);
    put32(0); put32(0); put32(0); put32(0);
    for (int i = 0; i < 16 * 16; ++i) put32((int)0xFF0000FF);
    f.append((size_t)mask, '\0');
    return f;
}

TEST_F(TabStripTest, ManyTabsOfASiteFetchItsIconOnceAndShowIt)
{
    plenqtest::LocalHttpServer server(BlueIconFile(), "image/x-icon", "max-age=3600");
    ASSERT_NE(0, server.Port());
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 12, 4));
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    for (int i = 0; i < 11; ++i) list.Add(icon);
    m_frame->m_wndTab.SetImageList(&list);
    int oldShowRead = g_bShowRead;
    g_bShowRead = 1;

    std::vector<CChildFrame*> tabs;
    for (int i = 0; i < 6; ++i) {
        tabs.push_back(Open(server.UrlA(("/page" + std::to_string(i) + ".htm").c_str()).c_str()));
        ASSERT_TRUE(tabs.back());
    }
    // Every tab of the site completes while the download runs.
    for (CChildFrame* tab : tabs) {
        tab->m_pView->m_strUrl = server.UrlA("/page.htm").c_str();
        tab->m_pView->m_nTabImage = 1;
        tab->m_pView->m_nTabImage = m_frame->SetTabStateIcon(9, m_frame->FindTabIndex(tab), tab->m_pView);
    }
    CString site = GetSiteRootUrl(CString(server.UrlA("/").c_str()));
    ASSERT_TRUE(plenqtest::PumpUntil([&] { return m_frame->Tabs().m_tabIconCache.FindIndex(site) > 10; }, 10000));
    int index = m_frame->Tabs().m_tabIconCache.FindIndex(site);
    for (CChildFrame* tab : tabs) EXPECT_EQ(index, m_frame->Tabs().GetTabImage(m_frame->FindTabIndex(tab)));
    // A later completion takes the icon from the table.
    CChildFrame* later = Open(server.UrlA("/later.htm").c_str());
    ASSERT_TRUE(later);
    later->m_pView->m_nTabImage = 1;
    EXPECT_EQ(index, m_frame->SetTabStateIcon(5, m_frame->FindTabIndex(later), later->m_pView));
    Settle(200);
    EXPECT_EQ(1, server.Gets("/favicon.ico"));
    EXPECT_EQ(12, ImageList_GetImageCount(list.GetSafeHandle())) << "one icon added for the site";
    g_bShowRead = oldShowRead;
    m_frame->m_wndTab.SendMessage(TCM_SETIMAGELIST, 0, 0);
}

// An icon that reaches the URL cache after its site was found without one: asked again at
// once, the miss stands (a menu of many favorites of one site looks into the cache once);
// a moment later the cache is read again and the icon takes the stand-in's place.
TEST_F(TabStripTest, ASiteIconMissedAMomentAgoIsLookedForAgainLater)
{
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 12, 4));
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    for (int i = 0; i < 11; ++i) list.Add(icon);
    const char* page = "http://late-icon.invalid/page.htm";
    const CString site = GetSiteRootUrl(CString(page));
    const std::string iconUrl = std::string(site.GetString()) + "favicon.ico";
    DeleteUrlCacheEntryA(iconUrl.c_str());

    CIconIndexCache table;
    const int standIn = m_frame->Tabs().GetFaviconIndex(page, list.GetSafeHandle(), &table, 3, FALSE);
    EXPECT_EQ(11, standIn);
    EXPECT_EQ(-2, table.FindIndex(site));

    // The icon arrives in the cache, as a visit of the site would put it there.
    char file[MAX_PATH] = "";
    ASSERT_TRUE(CreateUrlCacheEntryA(iconUrl.c_str(), 0, "ico", file, 0));
    plenqtest::WriteFileText(file, BlueIconFile());
    FILETIME zero = {};
    ASSERT_TRUE(CommitUrlCacheEntryA(iconUrl.c_str(), file, zero, zero, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr));

    EXPECT_EQ(standIn, m_frame->Tabs().GetFaviconIndex(page, list.GetSafeHandle(), &table, 3, FALSE));
    EXPECT_EQ(-2, table.FindIndex(site)) << "the miss of a moment ago stands";
    Sleep(1100);
    EXPECT_EQ(standIn, m_frame->Tabs().GetFaviconIndex(page, list.GetSafeHandle(), &table, 3, FALSE));
    EXPECT_EQ(standIn, table.FindIndex(site)) << "the cached icon replaced the stand-in";
    EXPECT_EQ(12, ImageList_GetImageCount(list.GetSafeHandle()));
    DeleteUrlCacheEntryA(iconUrl.c_str());
}

TEST_F(TabStripTest, ClickActionsActOnTheTabUnderThePoint)
{
    std::vector<CChildFrame*> tabs;
    for (int i = 0; i < 3; ++i) {
        tabs.push_back(Open(("http://127.0.0.1:1/" + std::to_string(i)).c_str()));
        ASSERT_TRUE(tabs.back());
    }
    Settle();
    PostedCommands posted;
    struct Case
    {
        int action;
        UINT command;  // posted to the view, 0 for none
    } cases[] = {{2, 32777}, {3, 32798}, {4, 33025}, {7, 33025}, {0, 0}, {8, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        posted.Clear();
        m_frame->FrameOptions().m_nAllowDBC = c.action;
        tabs[1]->m_pView->m_bSortSave = 0;
        m_frame->m_wndTab.ProcessClick(TabPoint(1), 0);
        Settle();
        if (c.command)
            EXPECT_EQ(1, posted.Count(tabs[1]->m_pView->m_hWnd, c.command));
        else
            EXPECT_EQ(0, posted.Total());
        EXPECT_EQ(c.action == 7 ? 1 : 0, tabs[1]->m_pView->m_bSortSave);
    }
    // 6: the tab reloads; the kinds read their own settings.
    plenqtest::FakeBrowserDriver control(plenqtest::FakeBrowserDriver::FindBelow(tabs[2]->m_hWnd).at(0));
    long refreshes = control.GetInt("refreshes");
    m_frame->FrameOptions().m_nAllowDBC = 0;
    m_frame->FrameOptions().m_nAllowMC = 6;
    m_frame->m_wndTab.ProcessClick(TabPoint(2), 1);
    EXPECT_EQ(refreshes + 1, control.GetInt("refreshes"));
    // A protected tab that is not the shown one ignores them.
    m_frame->FrameOptions().m_nAllowRC = 1;
    tabs[0]->m_bProtected = 1;
    ASSERT_FALSE(tabs[0]->m_pView->m_bActive);
    m_frame->m_wndTab.ProcessClick(TabPoint(0), 2);
    Settle();
    EXPECT_EQ(0, tabs[0]->m_bClosing);
    tabs[0]->m_bProtected = 0;
    // 1: the tab closes; a point beside every tab does nothing.
    m_frame->m_wndTab.ProcessClick(POINT{5000, 20}, 2);
    m_frame->m_wndTab.ProcessClick(TabPoint(0), 2);
    Settle();
    EXPECT_EQ(2, Count());
    EXPECT_EQ(tabs[1], m_frame->Tabs().GetTabFrame(0));
}

TEST_F(TabStripTest, ATabOpenedAfterARefreshRefreshesTheTipsAgain)
{
    CChildFrame* a = Open("http://127.0.0.1:1/a");
    ASSERT_TRUE(a);
    Settle();
    HWND tips = AddTabTools(2);
    ASSERT_TRUE(tips);
    // The first tab's refresh has run; the next tab asks for one of its own, which shows a title
    // changed since.
    a->m_strTitle = "renamed";
    ASSERT_TRUE(Open("http://127.0.0.1:1/b"));
    Settle();
    EXPECT_EQ("renamed", ToolText(tips, 0));
}

TEST_F(TabStripTest, TooltipsShowTheWholeTitleAndToolZeroIsCutOnACharacter)
{
    CChildFrame* a = Open("http://127.0.0.1:1/a");
    CChildFrame* b = Open("http://127.0.0.1:1/b");
    ASSERT_TRUE(a && b);
    Settle();
    HWND tips = AddTabTools(2);
    ASSERT_TRUE(tips);
    m_frame->FrameOptions().m_nTabSize = 10;
    // 100 bytes: 49 double-byte characters after "ab".
    std::string title = "ab";
    for (int i = 0; i < 49; ++i) title += "\xD6\xD0";  // "中" in GBK
    m_frame->SetTabText(CString(title.c_str()), 1);
    EXPECT_EQ(title, ToolText(tips, 1)) << "the tab shows 10 bytes, its tooltip the whole title";
    // After a drag moved the tabs, every tip is the frame's title again.
    a->m_strTitle = "first";
    b->m_strTitle = title.c_str();
    m_frame->SendMessage(WM_REFRESH_TAB_TIPS);
    EXPECT_EQ("first", ToolText(tips, 0));
    EXPECT_EQ(title, ToolText(tips, 1));

    // Tool 0 asks for its text: tab 0's frame text, 79 bytes at most, never half a character.
    ::SetWindowTextA(a->m_hWnd, title.c_str());
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = tips;
    info.hdr.idFrom = 0;
    info.hdr.code = TTN_NEEDTEXTA;
    m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
    ASSERT_TRUE(info.lpszText);
    EXPECT_EQ(title.substr(0, 78), std::string(info.lpszText)) << "79 bytes would split a character";
    // Other ids and window tools are not answered.
    NMTTDISPINFOA other = {};
    other.hdr.hwndFrom = tips;
    other.hdr.idFrom = 1;
    other.hdr.code = TTN_NEEDTEXTA;
    m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&other);
    EXPECT_EQ(nullptr, other.lpszText);
    other.hdr.idFrom = 0;
    other.uFlags = TTF_IDISHWND;
    m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&other);
    EXPECT_EQ(nullptr, other.lpszText);
}

}  // namespace
