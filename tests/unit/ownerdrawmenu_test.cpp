// Owner-drawn menus, the chevron of cut-off bands and the menu bar on real windows: the item
// records and the functions that release them, the two looks as the screen shows them
// (colours compared with the system's), the chevron popup of filled bars clicked with real
// input, and the menu bar's popups with Left/Right, Esc and the mouse.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "controls/ChevBar.h"
#include "controls/MenuBar.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/BandLayout.h"
#include "frame/MainFrame.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "res/resource.h"

namespace {

using plenqtest::PumpUntil;

// ---- Records that count their deletion ------------------------------------------------

int g_deleted = 0;

// Counts its own destruction in g_deleted, so the tests can see exactly how many records a release
// function deleted. Each test resets the counter first.
class CountedItem : public COwnerDrawMenuItem
{
public:
    ~CountedItem() override { ++g_deleted; }
};

// Makes a counted record with the command id id. Text is set only when given. The caller passes
// the pointer as the item data of an MF_OWNERDRAW item, and the release functions later delete it
// from there.
CountedItem* NewItem(const char* text, UINT id)
{
    auto* item = new CountedItem;
    if (text) SetOwnerDrawItemText(text, item);
    item->m_nID = id;
    return item;
}

// Reads the record behind the item at position by position. It returns null when the lookup fails
// or the item is not owner-drawn, so a plain item never has its data read as a record.
const COwnerDrawMenuItem* Record(HMENU menu, int position)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    // Any item data is returned, including null. The release tests rely on a released record
    // showing up as null data here.
    if (!GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return nullptr;
    return reinterpret_cast<const COwnerDrawMenuItem*>(mii.dwItemData);
}

// Each case blends every channel toward 255 by the factor and truncates. For RGB(10, 20, 30) at
// 0.35, red is 10 + 245 * 0.35 = 95.75, giving 95, and green and blue give 102 and 108. Factors of
// 0 or less, or above 1, leave the colour unchanged, while exactly 1 gives white.
TEST(BlendTowardWhite, Table)
{
    struct Case
    {
        COLORREF in;
        double factor;
        COLORREF out;
    } cases[] = {
        {RGB(10, 20, 30), 0.35, RGB(95, 102, 108)},
        {RGB(10, 20, 30), 0.0, RGB(10, 20, 30)},
        {RGB(10, 20, 30), -0.5, RGB(10, 20, 30)},
        {RGB(10, 20, 30), 1.5, RGB(10, 20, 30)},
        {RGB(10, 20, 30), 1.0, RGB(255, 255, 255)},
        {RGB(0, 0, 0), 0.5, RGB(127, 127, 127)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, BlendTowardWhite(c.in, c.factor)) << c.factor;
}

TEST(OwnerDrawRecords, TextsAndCopies)
{
    COwnerDrawMenuItem item;
    // A setter refuses an empty string, a null string or a null record, and returns false. The
    // text set before is kept, as the following checks show.
    EXPECT_TRUE(SetOwnerDrawItemText("old", &item));
    EXPECT_FALSE(SetOwnerDrawItemText("", &item));
    EXPECT_FALSE(SetOwnerDrawItemText(nullptr, &item));
    EXPECT_FALSE(SetOwnerDrawItemText("x", nullptr));
    EXPECT_STREQ("old", item.m_pszText);
    EXPECT_TRUE(SetOwnerDrawItemTarget("http://a/", &item));
    EXPECT_FALSE(SetOwnerDrawItemTarget("", &item));
    EXPECT_STREQ("http://a/", item.m_pszTarget);

    item.m_nDisplay[0] = 7;
    item.m_nDisplay[8] = 9;
    item.m_nOwner[4] = 3;
    item.m_nID = 5121;
    item.m_nImage = 4;
    item.m_strOwner = "C:\\fav\\a.url";
    // The copy starts with text of its own, so the checks show that CopyFrom replaces it with a
    // separate duplicate instead of sharing the source's pointer.
    COwnerDrawMenuItem copy;
    SetOwnerDrawItemText("replaced", &copy);
    copy.CopyFrom(item);
    EXPECT_STREQ("old", copy.m_pszText);
    EXPECT_NE(item.m_pszText, copy.m_pszText) << "a copy of its own";
    EXPECT_STREQ("http://a/", copy.m_pszTarget);
    EXPECT_EQ(7, copy.m_nDisplay[0]);
    EXPECT_EQ(9, copy.m_nDisplay[8]);
    EXPECT_EQ(3, copy.m_nOwner[4]);
    EXPECT_EQ(5121u, copy.m_nID);
    EXPECT_EQ(4, copy.m_nImage);
    // CopyFrom copies everything else, but not the owner string. The chevron clone below does
    // carry the owner string, so the two paths differ here.
    EXPECT_TRUE(copy.m_strOwner.IsEmpty()) << "the owner string is not copied";
}

// menu: five owner-drawn commands 0-4, item 1 and item 4 open submenus of two records each.
struct TestMenu
{
    // Items 1 and 4 are popups, so their menu id is the submenu handle. Their records still hold
    // 100 + i.
    HMENU menu = CreatePopupMenu();
    HMENU sub1 = CreatePopupMenu();
    HMENU sub4 = CreatePopupMenu();
    TestMenu()
    {
        // Both submenus get records with ids 200 and 201. Item 4's submenu records are what
        // ReleasingFromAPositionTwice expects to be freed along with items 3 and 4.
        for (HMENU sub : {sub1, sub4})
            for (UINT id : {200u, 201u}) AppendMenuA(sub, MF_OWNERDRAW, id, (const char*)NewItem("sub", id));
        for (UINT i = 0; i < 5; ++i) {
            HMENU sub = i == 1 ? sub1 : i == 4 ? sub4 : nullptr;
            AppendMenuA(menu, MF_OWNERDRAW | (sub ? MF_POPUP : 0), sub ? (UINT_PTR)sub : 100 + i,
                        (const char*)NewItem("item", 100 + i));
        }
    }
    // Releasing from position 0 also reaches the submenus' records, which DestroyMenu would not
    // delete. DestroyMenu then destroys the submenus together with the menu.
    ~TestMenu()
    {
        FreeOwnerDrawMenuItems(menu, 0);
        DestroyMenu(menu);
    }
};

TEST(OwnerDrawRecords, ReleasingFromAPositionTwice)
{
    TestMenu m;
    g_deleted = 0;
    // Releasing from position 3 covers items 3 and 4 and descends into item 4's submenu: 2 + 2 = 4
    // records. Items 0 to 2 and sub1 keep theirs.
    EXPECT_TRUE(FreeOwnerDrawMenuItems(m.menu, 3));
    EXPECT_EQ(4, g_deleted) << "items 3 and 4 and the two records of item 4's submenu";
    for (int i = 0; i < 3; ++i) EXPECT_NE(nullptr, Record(m.menu, i)) << i;
    for (int i = 3; i < 5; ++i) EXPECT_EQ(nullptr, Record(m.menu, i)) << i;
    EXPECT_NE(nullptr, Record(m.sub1, 0));
    EXPECT_EQ(nullptr, Record(m.sub4, 0));
    EXPECT_EQ(5, GetMenuItemCount(m.menu)) << "the items stay";

    g_deleted = 0;
    // The first release left null data behind, so a second pass finds nothing to delete. It still
    // reports success for a valid menu.
    EXPECT_TRUE(FreeOwnerDrawMenuItems(m.menu, 3));
    EXPECT_EQ(0, g_deleted) << "a second release frees nothing";

    EXPECT_FALSE(FreeOwnerDrawMenuItems(nullptr, 0));
    // A handle that is not a menu fails just as null does.
    EXPECT_FALSE(FreeOwnerDrawMenuItems((HMENU)(INT_PTR)0x1234, 0));
}

TEST(OwnerDrawRecords, ReleasingOneItem)
{
    TestMenu m;
    g_deleted = 0;
    // With FALSE the second argument is a command id (102 is item 2); with TRUE it is a position
    // (item 0). Each call deletes one record.
    EXPECT_TRUE(FreeOwnerDrawMenuItem(m.menu, 102, FALSE));
    EXPECT_TRUE(FreeOwnerDrawMenuItem(m.menu, 0, TRUE));
    EXPECT_EQ(2, g_deleted);
    EXPECT_EQ(nullptr, Record(m.menu, 0));
    EXPECT_EQ(nullptr, Record(m.menu, 2));
    // Releasing an item whose record is already gone deletes nothing and still returns true.
    EXPECT_TRUE(FreeOwnerDrawMenuItem(m.menu, 0, TRUE));
    EXPECT_EQ(2, g_deleted);
    EXPECT_FALSE(FreeOwnerDrawMenuItem(nullptr, 0, TRUE));
}

TEST(OwnerDrawRecords, RemovingANestedSubmenu)
{
    TestMenu m;
    // A third level: item 0 of sub1 opens deep.
    HMENU deep = CreatePopupMenu();
    AppendMenuA(deep, MF_OWNERDRAW, 300, (const char*)NewItem("deep", 300));
    AppendMenuA(deep, MF_OWNERDRAW, 301, (const char*)NewItem("deep", 301));
    // The record at sub1's position 0 is released before that item is deleted and replaced by the
    // item that opens deep. Otherwise deleting the item would leak its record.
    FreeOwnerDrawMenuItem(m.sub1, 0, TRUE);
    DeleteMenu(m.sub1, 0, MF_BYPOSITION);
    InsertMenuA(m.sub1, 0, MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP, (UINT_PTR)deep, (const char*)NewItem("deep", 0));

    // The counter is reset only now, so the replacement above does not count.
    g_deleted = 0;
    // The function searches down from the top menu until it finds the item that opens deep, two
    // levels below. It deletes deep's two records, the opening item's record and the item itself:
    // three records and one item.
    EXPECT_TRUE(RemoveOwnerDrawSubMenu(m.menu, deep));
    EXPECT_EQ(3, g_deleted) << "the two records of the submenu and the record of its item";
    EXPECT_EQ(1, GetMenuItemCount(m.sub1)) << "the item that opened it is gone";
    EXPECT_EQ(201u, Record(m.sub1, 0)->m_nID);
    EXPECT_EQ(5, GetMenuItemCount(m.menu));
    EXPECT_FALSE(RemoveOwnerDrawSubMenu(nullptr, deep));
}

TEST(OwnerDrawRecords, DestroyingTheMenuObjectReleasesTheRecords)
{
    g_deleted = 0;
    {
        // The menu object owns its records. Leaving this scope frees the submenu's record and both
        // top-level records, which is 3.
        COwnerDrawMenu menu;
        menu.CreatePopupMenu();
        HMENU sub = CreatePopupMenu();
        AppendMenuA(sub, MF_OWNERDRAW, 1, (const char*)NewItem("a", 1));
        menu.AppendMenu(MF_OWNERDRAW | MF_POPUP, (UINT_PTR)sub, (const char*)NewItem("b", 0));
        menu.AppendMenu(MF_OWNERDRAW, 2, (const char*)NewItem("c", 2));
    }
    EXPECT_EQ(3, g_deleted);
    g_deleted = 0;
    COwnerDrawMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_OWNERDRAW, 2, (const char*)NewItem("c", 2));
    HMENU handle = menu.m_hMenu;
    // DestroyMenu on the object releases the records before it destroys the handle. That gives one
    // deletion, and IsMenu then fails for the old handle.
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(1, g_deleted);
    EXPECT_FALSE(IsMenu(handle));
}

TEST(ChevronCopy, RecordsOwnerStringsMarksAndPlainItems)
{
    TestMenu m;
    // The source's first record gets an owner string and a target, so the checks can show that the
    // clone carries both.
    const_cast<COwnerDrawMenuItem*>(Record(m.menu, 0))->m_strOwner = "C:\\Favorites\\a.url";
    SetOwnerDrawItemTarget("http://a/", const_cast<COwnerDrawMenuItem*>(Record(m.menu, 0)));
    AppendMenuA(m.menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m.menu, MF_STRING | MF_CHECKED | MF_GRAYED, 150, "plain");
    HMENU plainSub = CreatePopupMenu();
    AppendMenuA(plainSub, MF_STRING, 151, "inner");
    AppendMenuA(m.menu, MF_POPUP, (UINT_PTR)plainSub, "plain popup");
    // An owner-drawn item whose record was released is copied as a plain item: its data is
    // never taken for a record.
    AppendMenuA(m.menu, MF_OWNERDRAW, 152, nullptr);

    // The clone holds 5 owner-drawn items, 1 separator, 1 plain item, 1 plain popup and 1 released
    // owner-drawn item, which is 9 items. Top-level records get the mark 2 passed here.
    HMENU copy = CChevBar::CloneOwnerDrawMenu(m.menu, 2);
    ASSERT_NE(nullptr, copy);
    ASSERT_EQ(9, GetMenuItemCount(copy));
    // The released item keeps its command id 152 but has no record in the copy.
    EXPECT_EQ(nullptr, Record(copy, 8));
    EXPECT_EQ(152u, GetMenuItemID(copy, 8));
    const COwnerDrawMenuItem* first = Record(copy, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_NE(Record(m.menu, 0), first) << "a record of its own";
    EXPECT_STREQ("http://a/", first->m_pszTarget);
    EXPECT_STREQ("C:\\Favorites\\a.url", (const char*)first->m_strOwner);
    EXPECT_EQ(2, first->GetSourceMark());
    EXPECT_EQ(100u, GetMenuItemID(copy, 0));
    HMENU sub = GetSubMenu(copy, 1);
    ASSERT_NE(nullptr, sub);
    EXPECT_NE(m.sub1, sub);
    EXPECT_EQ(2, GetMenuItemCount(sub));
    // Submenus are cloned into new menus whose records carry mark 0. The top-level popup item's
    // own record keeps mark 2.
    EXPECT_EQ(0, Record(sub, 0)->GetSourceMark()) << "deeper copies carry no mark";
    EXPECT_EQ(2, Record(copy, 1)->GetSourceMark());
    // Position 5 is the separator that was appended after the five owner-drawn items.
    EXPECT_TRUE(GetMenuState(copy, 5, MF_BYPOSITION) & MF_SEPARATOR);
    UINT plain = GetMenuState(copy, 6, MF_BYPOSITION);
    EXPECT_TRUE(plain & MF_CHECKED);
    EXPECT_TRUE(plain & MF_GRAYED);
    EXPECT_EQ(150u, GetMenuItemID(copy, 6));
    HMENU plainCopy = GetSubMenu(copy, 7);
    ASSERT_NE(nullptr, plainCopy);
    EXPECT_EQ(151u, GetMenuItemID(plainCopy, 0));

    // The copy owns separate records, so releasing and destroying it must not touch the originals.
    // The counter stays 0, and the source record still reads "item".
    g_deleted = 0;
    FreeOwnerDrawMenuItems(copy, 0);
    DestroyMenu(copy);
    EXPECT_EQ(0, g_deleted) << "releasing the copy frees none of the originals";
    EXPECT_STREQ("item", Record(m.menu, 0)->m_pszText) << "the source keeps its records";
}

// ---- Measuring ---------------------------------------------------------------------------

SIZE MenuTextExtent(const char* text)
{
    // Measures text with the system menu font from the non-client metrics, the same font the
    // expected item sizes in the measuring test are based on.
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    // The font is created here and deleted after the old font is selected back in. A font must not
    // be deleted while it is still selected into a DC.
    HFONT font = CreateFontIndirectA(&ncm.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size;
}

TEST(OwnerDrawMeasure, WidthAndHeightWithoutAMainWindow)
{
    // The main frame pointer is cleared for the test and restored at its end, so the measurements
    // run without a main window.
    CMainFrame* oldFrame = g_pMainFrame;
    g_pMainFrame = nullptr;
    CImageList big;
    // A 24 by 30 image list makes the image cell differ from the 16 by 16 used when there is no
    // list, so the formula below is checked in both sizes.
    ASSERT_TRUE(big.Create(24, 30, ILC_COLOR32 | ILC_MASK, 1, 1));
    struct Case
    {
        const char* text;
        CImageList* images;
        UINT id;
    } cases[] = {
        {"Open\tCtrl+O", nullptr, 101},
        {"Open\tCtrl+O", &big, 102},
        {"Separator text", nullptr, 0},
        {nullptr, nullptr, 103},
    };
    COwnerDrawMenu painter;
    for (const Case& c : cases) {
        COwnerDrawMenuItem item;
        if (c.text) SetOwnerDrawItemText(c.text, &item);
        item.m_pImageList = c.images;
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_MENU;
        mis.itemID = c.id;
        mis.itemData = (ULONG_PTR)&item;
        // For "Open\tCtrl+O" with no list, the width must be the text extent plus 2 * 16 + 1 = 33,
        // and the height the larger of text height + 4 and 20. With the 24 by 30 list, the width
        // is extent + 49 and the height at least 34.
        painter.MeasureItem(&mis);
        SIZE text = c.text ? MenuTextExtent(c.text) : SIZE{0, 0};
        int w = c.images ? 24 : 16, h = c.images ? 30 : 16;
        EXPECT_EQ((UINT)(text.cx + 2 * w + 1), mis.itemWidth) << (c.text ? c.text : "(none)");
        // Id 0 makes the item a separator: its height is 5 whatever the text. A record without
        // text measures as zero extent, which gives width 33 and height 20.
        UINT height = c.id == 0 ? 5u : (UINT)std::max<long>(text.cy + 4, h + 4);
        EXPECT_EQ(height, mis.itemHeight) << (c.text ? c.text : "(none)");
    }
    // Without a record nothing is measured.
    MEASUREITEMSTRUCT mis = {};
    mis.itemID = 5;
    mis.itemWidth = 77;
    painter.MeasureItem(&mis);
    EXPECT_EQ(77u, mis.itemWidth);
    painter.MeasureItem(nullptr);
    g_pMainFrame = oldFrame;
}

// ---- Real windows ------------------------------------------------------------------------

// The frame with its MDI client and tab strip only, whose command-update handlers enable
// every command but those in m_disabled and check those in m_checked, as the program's
// handlers do for the items and buttons they own.
class MenuTestFrame : public plenqtest::TabsOnlyFrame
{
    DECLARE_MESSAGE_MAP()
public:
    // Covers every id from 100 to 40000 through the range entry in the message map. Menus and
    // toolbar buttons then show the disabled and checked states chosen by each test.
    afx_msg void OnUpdateAny(CCmdUI* ui)
    {
        ui->Enable(m_disabled.count(ui->m_nID) == 0);
        if (m_checked.count(ui->m_nID)) ui->SetCheck(1);
    }
    std::set<UINT> m_disabled, m_checked;
};

BEGIN_MESSAGE_MAP(MenuTestFrame, plenqtest::TabsOnlyFrame)
    ON_UPDATE_COMMAND_UI_RANGE(100, 40000, OnUpdateAny)
END_MESSAGE_MAP()

// The main frame with its MDI client and tab strip only (MenuTestFrame), and the bars made by the
// tests below it, on a profile of its own.
class MenuWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(false); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    // Each test points the application profile at a fresh temporary folder, so option changes stay
    // out of the real profile. TearDown restores the previous path.
    void SetUp() override
    {
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        m_oldMain = theApp.m_pMainWnd;
        m_frame = new MenuTestFrame;
        // A popup window of 800 by 700 at the origin. The rebar positions and the y of 545 or 600
        // used by the tests fall inside it.
        ASSERT_TRUE(m_frame->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "menus", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                                      800, 700, nullptr, nullptr));
        m_hwnd = m_frame->m_hWnd;
        // The frame becomes the main window for the test, so its command-update handler decides
        // menu states. TearDown puts the previous main window back.
        theApp.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOWNA);
        ::SetForegroundWindow(m_hwnd);
        // The pointer stays away from what the tests open.
        SetCursorPos(1200, 1000);
    }
    void TearDown() override
    {
        // The frame may already be gone. The following pump with a predicate that never holds just
        // processes messages for its whole timeout, letting destruction finish before the main
        // window is restored.
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        PumpUntil([] { return false; }, 20);
        theApp.m_pMainWnd = m_oldMain;
        theApp.SetProfilePath(m_oldProfile.c_str());
    }

    plenqtest::TempFolder m_dir{"plenq_menus"};
    std::string m_oldProfile;
    CWnd* m_oldMain = nullptr;
    MenuTestFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};

// Enumeration callback. It stops at the first visible window of the system menu class "#32768" and
// stores it through p.
BOOL CALLBACK FindVisiblePopup(HWND h, LPARAM p)
{
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (strcmp(cls, "#32768") == 0 && IsWindowVisible(h)) {
        *(HWND*)p = h;
        return FALSE;
    }
    return TRUE;
}

// The visible popup menu window of a thread, or null.
HWND VisiblePopupOf(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(thread, FindVisiblePopup, (LPARAM)&found);
    return found;
}

HWND VisiblePopup() { return VisiblePopupOf(GetCurrentThreadId()); }

// Runs script on a second thread once a popup of the test thread is open, while the test
// thread pumps (inside the menu's own loop once it opens). The script closes the popup.
class PopupWatcher
{
public:
    // The thread polls every 20 ms, for up to m_waitMs, for a visible popup of uiThread. It waits
    // 200 ms for painting and then runs the script. Opened is set only when a popup appeared; done
    // is always set.
    PopupWatcher(DWORD uiThread, std::function<void(HWND popup)> script)
        : m_thread([this, uiThread, script] {
              HWND popup = nullptr;
              DWORD start = GetTickCount();
              // m_waitMs is static and read on every loop pass, so a test that changes it changes
              // the wait of a watcher created afterwards.
              while (!popup && GetTickCount() - start < m_waitMs) {
                  Sleep(20);
                  popup = VisiblePopupOf(uiThread);
              }
              if (popup) {
                  Sleep(200);  // painted
                  script(popup);
                  m_opened = true;
              }
              m_done = true;
          })
    {
    }
    // Joins the thread. The script captures locals by reference, so the watcher must not outlive
    // them, and the test pumps until Done before leaving its scope.
    ~PopupWatcher()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    bool Done() const { return m_done; }
    bool Opened() const { return m_opened; }
    static DWORD m_waitMs;

private:
    // Declared before m_thread, so both flags exist before the thread starts and writes them.
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};
DWORD PopupWatcher::m_waitMs = 5000;

// MN_GETHMENU asks the menu window for the menu it shows, which lets a script on another thread
// read its items.
HMENU PopupMenuOf(HWND popup) { return (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0); }

// Posts instead of sending, because the popup belongs to the test thread, which sits in the menu's
// modal loop. The key-up lParam sets the previous-state and transition bits.
void PressKey(HWND popup, UINT key)
{
    PostMessageA(popup, WM_KEYDOWN, key, 0);
    PostMessageA(popup, WM_KEYUP, key, 0xC0000000);
}

// A real click at a point of the screen.
void Click(POINT screen)
{
    // The cursor is moved first because SendInput with zero coordinates and no MOUSEEVENTF_MOVE
    // clicks where the cursor is.
    SetCursorPos(screen.x, screen.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// ---- The two looks -----------------------------------------------------------------------

struct ItemPixels
{
    RECT rect;  // in the popup's client coordinates
    std::function<COLORREF(int, int)> at;
};

class OwnerDrawLooks : public MenuWindowTest
{
protected:
    // Tracks the test popup in look style and reads its items' rectangles and pixels.
    void ShowPopup(int style)
    {
        // Sets the look that the owner-draw painting reads from the frame options: 0 for the
        // standard look, 1 for the flat one.
        m_frame->FrameOptions().m_nMenuStyle = style;
        ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // A solid red 16 by 16 bitmap. Adding it with magenta as the mask colour leaves every
        // pixel opaque, so the image shows as pure red where it is drawn.
        HBITMAP red = CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = SelectObject(dc, red);
        RECT all = {0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        m_images.Add(red, RGB(255, 0, 255));
        DeleteObject(red);

        COwnerDrawMenu menu;
        menu.CreatePopupMenu();
        auto* image = NewItem("Alpha\tCtrl+A", 101);
        image->m_pImageList = &m_images;
        image->m_nImage = 0;
        menu.AppendMenu(MF_OWNERDRAW, 101, (const char*)image);
        // Items in order: 0 image, 1 the frame's separator, 2 checked with a list but no image
        // set, 3 a record with id 0, 4 plain, 5 disabled with an image.
        m_frame->AppendOwnerDrawSeparator(&menu);
        auto* checked = NewItem("Checked", 102);
        checked->m_pImageList = &m_images;
        menu.AppendMenu(MF_OWNERDRAW | MF_CHECKED, 102, (const char*)checked);
        menu.AppendMenu(MF_OWNERDRAW, 0, (const char*)NewItem("Separator text", 0));
        auto* plain = NewItem("Plain", 103);
        plain->m_pImageList = &m_images;
        menu.AppendMenu(MF_OWNERDRAW, 103, (const char*)plain);
        auto* grey = NewItem("Grey", 104);
        grey->m_pImageList = &m_images;
        grey->m_nImage = 0;
        menu.AppendMenu(MF_OWNERDRAW, 104, (const char*)grey);
        // The frame's update handler disables 104, so the grey item is drawn disabled in the
        // popup.
        m_frame->m_disabled = {104};
        const int count = menu.GetMenuItemCount();

        HMENU handle = menu.m_hMenu;
        // Runs on the watcher thread while TrackPopupMenu holds the test thread. GetMenuItemRect
        // gives screen coordinates, which are mapped to the popup's client area.
        PopupWatcher watcher(GetCurrentThreadId(), [&](HWND popup) {
            HDC pdc = GetDC(popup);
            for (int i = 0; i < count; ++i) {
                RECT r = {};
                GetMenuItemRect(popup, handle, (UINT)i, &r);
                MapWindowPoints(nullptr, popup, (POINT*)&r, 2);
                m_rects.push_back(r);

                std::vector<COLORREF> pixels;
                // Reads the first 60 columns of each item row by row, which is the layout Pixel
                // indexes into.
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.left + 60; ++x) pixels.push_back(GetPixel(pdc, x, y));
                m_pixels.push_back(pixels);
            }
            ReleaseDC(popup, pdc);
            // Escape ends the modal TrackPopupMenu call, and the test then pumps until the watcher
            // reports done.
            PressKey(popup, VK_ESCAPE);
        });
        TrackPopupMenu(handle, TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, 0, m_hwnd, nullptr);
        PumpUntil([&] { return watcher.Done(); }, 8000);
        ASSERT_TRUE(watcher.Opened());
        ASSERT_EQ((size_t)count, m_rects.size());
    }
    // The pixel at (dx, dy) from the top left corner of item i (dx below 60).
    COLORREF Pixel(int i, int dx, int dy) const
    {
        // Rows of 60 pixels were stored one after another, so (dx, dy) sits at dy * 60 + dx. For
        // example, (2, 3) is index 182.
        return m_pixels[(size_t)i][(size_t)(dy * 60 + dx)];
    }
    int Height(int i) const { return m_rects[(size_t)i].bottom - m_rects[(size_t)i].top; }

    CImageList m_images;
    std::vector<RECT> m_rects;
    std::vector<std::vector<COLORREF>> m_pixels;
};

TEST_F(OwnerDrawLooks, StandardLook)
{
    ShowPopup(0);
    // The face colour is taken from the button face when GetOwnerDrawShellKind is odd and from the
    // menu colour otherwise. The flat look chooses its column colour the same way.
    const COLORREF M = GetSysColor(GetOwnerDrawShellKind() % 2 ? COLOR_BTNFACE : COLOR_MENU);
    const SIZE text = MenuTextExtent("Alpha\tCtrl+A");
    // The image item's height is its text height + 4, but at least 20. Separators, whether added
    // as such or given id 0, are 5 high.
    EXPECT_EQ(std::max<int>(text.cy + 4, 20), Height(0));
    EXPECT_EQ(5, Height(1));
    EXPECT_EQ(5, Height(3)) << "an item with id 0 is a separator";
    // The image item: its face colour around the image, the red image at left + 2.
    EXPECT_EQ(M, Pixel(0, 0, 0));
    // F centres the 20-pixel image cell in the item. With a height of 24, F is 2, and the 16 red
    // pixels span x 2 to 17 and y 4 to 19.
    const int F = (Height(0) - 20) / 2;
    EXPECT_EQ(RGB(255, 0, 0), Pixel(0, 2, F + 2));
    EXPECT_EQ(RGB(255, 0, 0), Pixel(0, 17, F + 17));
    EXPECT_EQ(M, Pixel(0, 18, F + 10));
    // Separators: the face colour with an etched line across the middle.
    for (int i : {1, 3}) {
        const int mid = Height(i) / 2;
        EXPECT_EQ(M, Pixel(i, 30, 0)) << i;
        EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Pixel(i, 30, mid)) << i;
        EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), Pixel(i, 30, mid + 1)) << i;
        for (int x = 0; x < 60; ++x) {
            COLORREF c = Pixel(i, x, mid - 1);
            EXPECT_EQ(M, c) << i << " no text at " << x;
        }
    }
    // The checked item without an image: a grey box with the tick at left + 7, top + 7.
    if (GetOwnerDrawShellKind() % 2) {
        EXPECT_EQ(RGB(233, 233, 233), Pixel(2, 4, 4));
    }
    const COLORREF tick = GetSysColor(COLOR_MENUTEXT);
    // starts[i] is the top row of tick column 7 + i, offset from row 7. Each column is three
    // pixels tall and the fourth pixel below is not tick colour. Column 2, for instance, spans
    // rows 11 to 13.
    const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tick, Pixel(2, 7 + i, 7 + starts[i])) << i;
        EXPECT_EQ(tick, Pixel(2, 7 + i, 7 + starts[i] + 2)) << i;
        EXPECT_NE(tick, Pixel(2, 7 + i, 7 + starts[i] + 3)) << i;
    }
    // A plain item: the face colour across the image cell.
    EXPECT_EQ(M, Pixel(4, 10, Height(4) / 2));
    // A grey item's image is embossed: its shape in the shadow colour.
    const int F5 = (Height(5) - 20) / 2;
    // The disabled item's red image comes out embossed, so its corners at +2 and +17 are in the
    // shadow colour instead of red.
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Pixel(5, 2, F5 + 2));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Pixel(5, 17, F5 + 17));
}

TEST_F(OwnerDrawLooks, FlatLook)
{
    ShowPopup(1);
    COLORREF C = GetSysColor(GetOwnerDrawShellKind() % 2 ? COLOR_BTNFACE : COLOR_MENU);
    // When the column colour equals the menu colour, the flat look lightens the column by 0.35
    // toward white and paints the background white, keeping the two apart.
    COLORREF B = GetSysColor(COLOR_MENU);
    const bool differ = B != C;
    if (!differ) {
        C = BlendTowardWhite(C, 0.35);
        B = RGB(255, 255, 255);
    }
    const COLORREF H = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(5, Height(1));
    EXPECT_EQ(5, Height(3));
    // The plain item: a 21-pixel column in C, then the background B.
    const int mid = Height(4) / 2;
    // Columns 0 to 20 are in the column colour and columns 21 on are background, which gives the
    // 21-pixel column.
    EXPECT_EQ(C, Pixel(4, 0, mid));
    EXPECT_EQ(C, Pixel(4, 20, mid));
    EXPECT_EQ(B, Pixel(4, 21, mid));
    EXPECT_EQ(B, Pixel(4, 23, mid));
    // Separators: the column, then an etched line from left + 25.
    for (int i : {1, 3}) {
        const int m = Height(i) / 2;
        EXPECT_EQ(C, Pixel(i, 10, m)) << i;
        EXPECT_EQ(B, Pixel(i, 22, m)) << i;
        // The etched line starts at left + 25, so column 30 of the middle row is shadow, while
        // column 22 still shows the background.
        EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Pixel(i, 30, m)) << i;
        EXPECT_EQ(B, Pixel(i, 30, 0)) << i;
    }
    // The image item: the red image at left + 3 inside the column.
    const int F = (Height(0) - 20) / 2;
    EXPECT_EQ(RGB(255, 0, 0), Pixel(0, 3, F + 2));
    EXPECT_EQ(C, Pixel(0, 1, F + 1));
    // The checked item: a light box framed in the highlight colour, the tick at +5, +4.
    const int F2 = (Height(2) - 20) / 2;
    // The checked item's box is framed in the highlight colour at +2 and filled with the highlight
    // blended 0.85 toward white. The tick is drawn over that fill.
    EXPECT_EQ(H, Pixel(2, 2, F2 + 2));
    EXPECT_EQ(BlendTowardWhite(H, 0.85), Pixel(2, 4, F2 + 4));
    const COLORREF tick = GetSysColor(COLOR_MENUTEXT);
    EXPECT_EQ(tick, Pixel(2, 7, F2 + 6 + 2));
    EXPECT_EQ(tick, Pixel(2, 13, F2 + 6));
    // The grey item's embossed image on the column colour.
    const int F5 = (Height(5) - 20) / 2;
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Pixel(5, 2, F5 + 2));
    EXPECT_EQ(C, Pixel(5, 1, F5 + 1));
}

// ---- The chevron -------------------------------------------------------------------------

struct Listed
{
    // One item of a chevron popup as the watcher reads it. mark is -1, image -2 and recordId 0
    // when the item has no record, so missing records stand out in the expectations.
    UINT id;
    std::string text;
    bool separator, popup, disabled, checked;
    int mark, image;
    UINT recordId;
};

class ChevronTest : public MenuWindowTest
{
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        // The frame's rebar is created with id 59396 and placed near the bottom of the frame, well
        // away from the parked cursor, at the full width of 780.
        ASSERT_TRUE(m_frame->m_wndReBar.Create(m_frame, RBS_VARHEIGHT | RBS_BANDBORDERS,
                                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CBRS_TOP, 59396));
        ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1));
        // Four images so that iBitmap = i % 4 is always a valid index. Button 3, for example,
        // shows image 3.
        m_images.SetImageCount(4);
        m_frame->m_wndReBar.MoveWindow(0, 545, 780, 120);
    }
    void TearDown() override
    {
        // The bars keep their records only as button data, so the test deletes the ones it made.
        // The folder menu's own records are released before it is destroyed.
        for (COwnerDrawMenuItem* r : m_records) delete r;
        if (m_folderMenu) {
            FreeOwnerDrawMenuItems(m_folderMenu, 0);
            DestroyMenu(m_folderMenu);
        }
        MenuWindowTest::TearDown();
    }

    // A bar in band id with the buttons given: ids, 0 for a separator.
    CToolBar& MakeBar(UINT bandId, const std::vector<UINT>& ids, bool withRecords)
    {
        // The band id picks the frame's bar to fill. Links and favourites get the image list; the
        // external tools bar gets none.
        CToolBar& bar = bandId == ID_VIEW_LINKS       ? m_frame->m_wndLinksBar
                        : bandId == ID_VIEW_FAVBAR ? m_frame->m_wndFavoritesBar
                                                      : m_frame->m_wndExternalBar;
        EXPECT_TRUE(bar.CreateEx(m_frame, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                 RECT{0, 0, 0, 0}, bandId));
        if (bandId != ID_VIEW_EXTOOLS) bar.SendMessage(TB_SETIMAGELIST, 0, (LPARAM)m_images.m_hImageList);
        // Texts are added for every button, separators included, so the text at index i belongs to
        // button i. Any band other than links uses the favourites texts.
        CStringArray& texts = bandId == ID_VIEW_LINKS ? m_frame->Favorites().m_linksBarTexts : m_frame->Favorites().m_favoritesBarTexts;
        texts.RemoveAll();
        for (size_t i = 0; i < ids.size(); ++i) {
            TBBUTTON b = {};
            std::string text = "Button" + std::to_string(i);
            texts.Add(text.c_str());
            if (ids[i] == 0) {
                b.fsStyle = BTNS_SEP;
            } else {
                b.idCommand = (int)ids[i];
                b.iBitmap = (int)(i % 4);
                b.fsState = TBSTATE_ENABLED;
                b.fsStyle = BTNS_AUTOSIZE;
                b.iString = (INT_PTR)text.c_str();
                // Every non-separator button gets a record text "Record<i>", command id and owner
                // "owner", kept in m_records. LinksBarListsHiddenButtonsInOrder expects these
                // records to be copied into the popup.
                if (withRecords) {
                    auto* record = new COwnerDrawMenuItem;
                    SetOwnerDrawItemText(("Record" + std::to_string(i)).c_str(), record);
                    record->m_nID = ids[i];
                    record->m_strOwner = "owner";
                    m_records.push_back(record);
                    b.dwData = (DWORD_PTR)record;
                }
            }
            bar.SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b);
        }
        bar.SendMessage(TB_AUTOSIZE);
        EXPECT_TRUE(m_frame->m_wndReBar.AddBar(&bar, nullptr, nullptr, RBBS_BREAK | RBBS_USECHEVRON));
        RECT last = {};
        bar.GetItemRect(bar.GetCount() - 1, &last);
        REBARBANDINFOA band = {};
        band.cbSize = AFX_REBARBANDINFO_SIZE;
        // cxIdeal is the last button's right edge, so the rebar shows a chevron once the band is
        // narrower. A minimum child width of 0 lets it narrow that far.
        band.fMask = RBBIM_IDEALSIZE | RBBIM_CHILDSIZE | RBBIM_ID;
        band.cxIdeal = (UINT)last.right;
        band.cxMinChild = 0;
        band.cyMinChild = 24;
        band.wID = bandId;
        // The bar was just added, so it is the last band.
        int index = (int)m_frame->m_wndReBar.SendMessage(RB_GETBANDCOUNT) - 1;
        m_frame->m_wndReBar.SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&band);
        return bar;
    }

    // The first button of the bar cut off at its window's right edge, or -1.
    static int FirstHidden(CToolBar& bar)
    {
        // A button counts as cut off once its right edge reaches the bar window's width.
        // Separators are skipped, so the result is always a real button.
        RECT win;
        bar.GetWindowRect(&win);
        for (int i = 0; i < bar.GetCount(); ++i) {
            RECT r;
            bar.GetItemRect(i, &r);
            if (!(bar.GetButtonStyle(i) & TBBS_SEPARATOR) && r.right >= win.right - win.left) return i;
        }
        return -1;
    }

    // Narrows the rebar until the first hidden button of bar is firstHidden.
    void NarrowUntil(CToolBar& bar, int firstHidden)
    {
        // Narrows in steps of 3 pixels and pumps 5 ms after each step so the layout settles. It
        // stops as soon as the wanted button is the first one cut off.
        for (int width = 780; width > 60; width -= 3) {
            m_frame->m_wndReBar.MoveWindow(0, 545, width, 120);
            PumpUntil([] { return false; }, 5);
            if (FirstHidden(bar) == firstHidden) return;
        }
        ADD_FAILURE() << "the bar was never cut at " << firstHidden;
    }

    // Clicks the chevron of band id with real input; the items of the popup that opens
    // (none when no popup opens).
    std::vector<Listed> ClickChevron(UINT bandId, bool push = false)
    {
        std::vector<Listed> items;
        CReBarCtrl& rebar = m_frame->m_wndReBar.GetReBarCtrl();
        int index = (int)rebar.SendMessage(RB_IDTOINDEX, bandId);
        RECT band = {};
        rebar.SendMessage(RB_GETRECT, (WPARAM)index, (LPARAM)&band);
        REBARBANDINFOA info = {};
        info.cbSize = AFX_REBARBANDINFO_SIZE;
        info.fMask = RBBIM_CHILD;
        rebar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&info);
        RECT child;
        ::GetWindowRect(info.hwndChild, &child);
        ::MapWindowPoints(nullptr, rebar.m_hWnd, (POINT*)&child, 2);
        // The chevron stands between the child's right edge and the band's.
        POINT at = {(child.right + band.right) / 2, (band.top + band.bottom) / 2};
        ::ClientToScreen(rebar.m_hWnd, &at);

        // A push is expected to show nothing, so the watcher gives up after 1.5 seconds instead of
        // 5. The default is restored afterwards so later watchers wait the full time.
        PopupWatcher::m_waitMs = push ? 1500 : 5000;
        PopupWatcher watcher(GetCurrentThreadId(), [&](HWND popup) {
            HMENU menu = PopupMenuOf(popup);
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                MENUITEMINFOA mii = {};
                mii.cbSize = sizeof mii;
                mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU;
                GetMenuItemInfoA(menu, (UINT)i, TRUE, &mii);
                auto* r = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
                // Text, mark, image and id come from the record in the item data. Items without a
                // record get "" and the -1, -2 and 0 markers.
                Listed l = {mii.wID, r && r->m_pszText ? r->m_pszText : "", (mii.fType & MFT_SEPARATOR) != 0,
                            mii.hSubMenu != nullptr, (mii.fState & MFS_DISABLED) != 0, (mii.fState & MFS_CHECKED) != 0,
                            r ? r->GetSourceMark() : -1, r ? r->m_nImage : -2, r ? r->m_nID : 0};
                items.push_back(l);
            }
            PressKey(popup, VK_ESCAPE);
        });
        if (push) rebar.SendMessage(RB_PUSHCHEVRON, (WPARAM)index, 0);
        else Click(at);
        PumpUntil([&] { return watcher.Done(); }, 8000);
        // Pumps a further 50 ms so the closed popup's messages are handled before the next step of
        // the test.
        PumpUntil([] { return false; }, 50);
        PopupWatcher::m_waitMs = 5000;
        return items;
    }

    CImageList m_images;
    std::vector<COwnerDrawMenuItem*> m_records;
    HMENU m_folderMenu = nullptr;
};

std::string Describe(const std::vector<Listed>& items)
{
    std::string out;
    for (const Listed& l : items) {
        if (l.separator) out += "| ";
        else out += std::to_string(l.popup ? l.recordId : l.id) + (l.popup ? "P" : "") + (l.disabled ? "D" : "") + (l.checked ? "C" : "") + " ";
    }
    return out;
}

TEST_F(ChevronTest, LinksBarListsHiddenButtonsInOrder)
{
    // Six buttons: two shown, then the separator just before the first hidden button, two
    // hidden ones (the second disabled), a separator, a checked one and a folder.
    CToolBar& bar = MakeBar(ID_VIEW_LINKS, {5120, 5121, 0, 5122, 5123, 0, 5124, 33500}, true);
    // The update handler makes 5123 disabled and 5124 checked, which the popup must show as D and
    // C.
    m_frame->m_disabled = {5123};
    m_frame->m_checked = {5124};
    m_folderMenu = CreatePopupMenu();
    auto* inner = new COwnerDrawMenuItem;
    SetOwnerDrawItemText("inner", inner);
    inner->m_strOwner = "C:\\Favorites\\Links\\inner.url";
    AppendMenuA(m_folderMenu, MF_OWNERDRAW, 5200, (const char*)inner);
    // The last record is that of 33500, the final button, so that button gets a folder menu and
    // appears as a popup.
    m_records.back()->SetFolderMenu(m_folderMenu);
    // With button 3 (5122) first cut off, the separator at index 2 that comes before it is not
    // listed. The separator at index 5, between hidden buttons, is listed.
    NarrowUntil(bar, 3);

    std::vector<Listed> items = ClickChevron(ID_VIEW_LINKS);
    EXPECT_EQ("5122 5123D | 5124C 33500P ", Describe(items));
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ("Record3", items[0].text) << "a copy of the button's own record";
    // Links bar copies carry mark 1, and the image is button 3's iBitmap, which is 3 % 4 = 3.
    EXPECT_EQ(1, items[0].mark);
    EXPECT_EQ(3, items[0].image) << "the button's image";
    EXPECT_EQ("Record7", items[4].text);
    EXPECT_EQ(1, items[4].mark);
}

TEST_F(ChevronTest, FavoritesBarTextsFolderCopiesAndFavShowUrl)
{
    CToolBar& bar = MakeBar(ID_VIEW_FAVBAR, {5120, 5121, 5122, 33300, 5123}, false);
    // Buttons 5122, 33300 and 5123 are hidden. Without records the favourites bar's entries take
    // the bar's texts, and the folder button 33300 is left out.
    NarrowUntil(bar, 2);
    m_frame->FrameOptions().m_bFavShowUrl = 1;
    m_frame->Favorites().m_nFavoriteNumber = 42;
    std::vector<Listed> items = ClickChevron(ID_VIEW_FAVBAR);
    // The folder button has no record, so no menu: it is left out.
    EXPECT_EQ("5122 5123 ", Describe(items));
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("Button2", items[0].text) << "the bar's text at that position";
    EXPECT_EQ(2, items[0].mark);
    // Showing the popup with URLs on leaves the favourite number at 42.
    EXPECT_EQ(42, m_frame->Favorites().m_nFavoriteNumber);

    m_frame->FrameOptions().m_bFavShowUrl = 0;
    // With the URL option off the bar has no plain buttons to list, so a push opens no popup.
    EXPECT_TRUE(ClickChevron(ID_VIEW_FAVBAR, true).empty()) << "no plain buttons, no popup";
}

TEST_F(ChevronTest, ExternalToolsAndBandsThatFitShowNothingOrCommands)
{
    CToolBar& tools = MakeBar(ID_VIEW_EXTOOLS, {3584, 3585, 3586, 3587, 3588, 3589}, false);
    // Button 4 (3588) is first hidden, so the popup lists 3588 and 3589. The tools bar has no
    // records and no image list.
    NarrowUntil(tools, 4);
    std::vector<Listed> items = ClickChevron(ID_VIEW_EXTOOLS);
    EXPECT_EQ("3588 3589 ", Describe(items));
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(0, items[0].image);  // button 4's image, drawn without an image list

    // Wide enough for every button: pushing the chevron shows nothing.
    m_frame->m_wndReBar.MoveWindow(0, 545, 780, 120);
    // Back at full width nothing is cut off, and a push of the chevron opens no popup.
    PumpUntil([] { return false; }, 20);
    ASSERT_EQ(-1, FirstHidden(tools));
    EXPECT_TRUE(ClickChevron(ID_VIEW_EXTOOLS, true).empty());
}

TEST_F(ChevronTest, DockedAtTheTopTheBandsReachFourPixelsPastTheRightEdge)
{
    // A band is added so the top rebar has a last band whose rectangle can be measured.
    MakeBar(ID_VIEW_EXTOOLS, {3584, 3585}, false);
    // A second rebar of the same kind docked at the bottom keeps its client inside its window.
    CChevBar bottom;
    ASSERT_TRUE(bottom.Create(m_frame, RBS_VARHEIGHT, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 59397));
    CToolBar inner;
    ASSERT_TRUE(inner.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 59398));
    ASSERT_TRUE(bottom.AddBar(&inner, nullptr, nullptr, 0));
    const struct
    {
        CChevBar* bar;
        int widening;
    } cases[] = {{&m_frame->m_wndReBar, 4}, {&bottom, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widening);
        for (int width : {780, 500}) {
            // The frame's top rebar stays at y 545 and the bottom one is placed at 420. Both are
            // checked at 780 and at 500 pixels wide.
            c.bar->MoveWindow(0, c.widening ? 545 : 420, width, 60);
            PumpUntil([] { return false; }, 5);
            RECT window, client, band = {};
            c.bar->GetWindowRect(&window);
            c.bar->GetClientRect(&client);
            ASSERT_EQ(width, window.right - window.left);
            // The top rebar's client area, and its last band, reach 4 pixels past the window
            // width, for example 784 for a window 780 wide. The bottom rebar's stay equal to it.
            EXPECT_EQ(width + c.widening, client.right - client.left);
            const int last = (int)c.bar->SendMessage(RB_GETBANDCOUNT) - 1;
            c.bar->SendMessage(RB_GETRECT, (WPARAM)last, (LPARAM)&band);
            EXPECT_EQ(width + c.widening, band.right) << "the band fills the client";
        }
    }
    bottom.DestroyWindow();
}

// ---- The menu bar ------------------------------------------------------------------------

class MenuBarTest : public MenuWindowTest
{
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        // A bar menu of File, View and Tools, each with two items whose ids are 1000 + 10 * i and
        // 1001 + 10 * i. OpenPopup maps a shown popup back to its index by its submenu handle.
        m_menu = CreateMenu();
        for (int i = 0; i < 3; ++i) {
            HMENU popup = CreatePopupMenu();
            AppendMenuA(popup, MF_STRING, 1000 + i * 10, "first");
            AppendMenuA(popup, MF_STRING, 1001 + i * 10, "second");
            AppendMenuA(m_menu, MF_POPUP, (UINT_PTR)popup, i == 0 ? "File" : i == 1 ? "View" : "Tools");
        }
        m_bar = new CMenuBar;  // resets the mouse grace count
        ASSERT_TRUE(m_bar->CreateEx(m_frame, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                    RECT{0, 0, 0, 0}, 59392));
        // One button per top-level popup, in menu order, so button i opens popup i.
        m_bar->BuildButtons(m_menu);
        m_bar->MoveWindow(0, 600, 400, 30);
        PumpUntil([] { return false; }, 20);
    }
    void TearDown() override
    {
        if (m_bar) {
            m_bar->DestroyWindow();
            delete m_bar;
        }
        DestroyMenu(m_menu);
        MenuWindowTest::TearDown();
    }
    POINT ButtonCentre(int i)
    {
        RECT r;
        m_bar->GetItemRect(i, &r);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(m_bar->m_hWnd, &p);
        return p;
    }
    // Which top-level popup is open now (-1 none), waiting up to a second for one.
    int OpenPopup()
    {
        // Returns -1 when no popup appears within a second and -2 when the popup shown is none of
        // the bar's three. For example, an open submenu gives -2.
        HWND popup = nullptr;
        plenqtest::WaitFor([&] {
            popup = VisiblePopupOfThread();
            return popup != nullptr;
        }, 1000);
        if (!popup) return -1;
        HMENU shown = PopupMenuOf(popup);
        for (int i = 0; i < 3; ++i)
            if (GetSubMenu(m_menu, i) == shown) return i;
        return -2;
    }
    HWND VisiblePopupOfThread() { return VisiblePopupOf(m_uiThread); }
    // Waits until the open popup is index (after a switch the old one closes first).
    bool WaitForPopup(int index)
    {
        return plenqtest::WaitFor([&] { return OpenPopup() == index; }, 3000);
    }

    HMENU m_menu = nullptr;
    CMenuBar* m_bar = nullptr;
    // Set while the fixture is constructed, on the test thread. Scripts running on the watcher
    // thread use it to find the test thread's popups.
    DWORD m_uiThread = GetCurrentThreadId();
};

TEST_F(MenuBarTest, ClickArrowsWrapAndEscLeavesButtonMode)
{
    std::vector<int> seen;
    bool ok = true;
    // The click opens File. Right goes to 1, Right to 2, Right wraps to 0 and Left wraps back to
    // 2, so seen must read 0, 1, 2, 0, 2.
    PopupWatcher watcher(m_uiThread, [&](HWND popup) {
        ok = WaitForPopup(0);
        seen.push_back(OpenPopup());
        // The first item is selected: Right moves on and wraps, Left wraps back.
        for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) {
            int expected = seen.back() + (key == VK_RIGHT ? 1 : -1);
            // Adding 3 before the modulo keeps the index in 0 to 2. Left from 0 gives -1 + 3 = 2.
            expected = (expected + 3) % 3;
            HWND now = VisiblePopupOfThread();
            if (now) PressKey(now, key);
            ok = ok && WaitForPopup(expected);
            seen.push_back(OpenPopup());
        }
        if (HWND now = VisiblePopupOfThread()) PressKey(now, VK_ESCAPE);
    });
    Click(ButtonCentre(0));
    // Waits for the script and also for the popup to be gone, since the Esc is only posted and
    // closes the menu later.
    PumpUntil([&] { return watcher.Done() && !VisiblePopup(); }, 15000);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 2}), seen);
    // Esc closes the popup but leaves the bar in button mode, on the last menu, 2.
    EXPECT_EQ(CMenuBar::kButtonMode, m_bar->m_nState) << "Esc leaves the bar in button mode";
    EXPECT_EQ(2, m_bar->m_nCurrentMenu);
}

TEST_F(MenuBarTest, TenMouseMovesPassThenTheMouseSwitchesAndAClickCloses)
{
    // The display's own pointer stays away from the bar: a popup that opens takes the
    // display pointer's place as a move of its own. The moves below are the program's
    // pointer moves, which the menu loop sees as they come.
    SetCursorPos(1200, 1000);
    PumpUntil([] { return false; }, 200);
    int afterTen = -9, afterEleven = -9, afterClick = -9;
    // Opening the menu resets the grace. Constructing a fresh bar inside the script then gives ten
    // moves of grace from that point on.
    PopupWatcher watcher(m_uiThread, [&](HWND) {
        WaitForPopup(0);
        Sleep(300);
        // Every construction of a menu bar gives ten moves of grace from here on.
        { CMenuBar fresh; }
        POINT over2 = ButtonCentre(2);
        // Ten moves toward button 2, ending one pixel short of its centre, all absorbed by the
        // grace. Popup 0 must still be open after them.
        for (int i = 1; i <= 10; ++i) {
            SetCursorPos(over2.x - 11 + i, over2.y);
            Sleep(120);
        }
        afterTen = OpenPopup();
        // The eleventh move, onto the centre of button 2, is the first one that may switch menus,
        // so popup 2 opens.
        SetCursorPos(over2.x, over2.y);
        WaitForPopup(2);
        Sleep(300);
        afterEleven = OpenPopup();
        // A press on the open popup's own button closes it and leaves the bar idle.
        MSG press = {};
        press.hwnd = m_bar->m_hWnd;
        press.message = WM_LBUTTONDOWN;
        press.pt = over2;
        // A press on the button of the open popup is handled by OnMenuMessage and returns true.
        // The popup closes and the bar goes idle.
        EXPECT_TRUE(m_bar->OnMenuMessage(&press)) << "swallowed";
        plenqtest::WaitFor([&] { return VisiblePopupOfThread() == nullptr; }, 3000);
        Sleep(300);
        afterClick = OpenPopup();
        // Closes any popup still open, up to ten tries, so the modal TrackMenu call returns and
        // the test thread can finish.
        for (int i = 0; i < 10; ++i) {
            HWND left = VisiblePopupOfThread();
            if (!left) break;
            PressKey(left, VK_ESCAPE);
            Sleep(300);
        }
    });
    // TrackMenu runs the menu loop on the test thread. The watcher's script drives it and closes
    // it.
    m_bar->TrackMenu(0);
    PumpUntil([&] { return watcher.Done(); }, 20000);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(0, afterTen) << "the first ten moves do not switch menus";
    EXPECT_EQ(2, afterEleven);
    EXPECT_EQ(-1, afterClick);
    EXPECT_EQ(CMenuBar::kIdle, m_bar->m_nState);
}

TEST_F(MenuBarTest, MenuSelectionSetsTheArrowSwitches)
{
    HMENU popup = GetSubMenu(m_menu, 1);
    HMENU sub = CreatePopupMenu();
    AppendMenuA(popup, MF_POPUP, (UINT_PTR)sub, "more");
    // State and current menu are set by hand, so OnMenuSelect can be checked without a popup open.
    m_bar->m_nState = CMenuBar::kMenuOpen;
    m_bar->m_nCurrentMenu = 1;
    // Selecting item 2 of popup 1, which opens "more", keeps Right for opening that submenu. Left
    // may still switch menus.
    m_bar->OnMenuSelect(popup, 2);
    EXPECT_FALSE(m_bar->m_bRightSwitch) << "an item with a submenu keeps Right for itself";
    EXPECT_TRUE(m_bar->m_bLeftSwitch);
    // Inside the submenu, Right switches menus, while Left must first close the submenu.
    m_bar->OnMenuSelect(sub, -1);
    EXPECT_TRUE(m_bar->m_bRightSwitch);
    EXPECT_FALSE(m_bar->m_bLeftSwitch) << "Left closes a submenu first";
    m_bar->m_nState = CMenuBar::kIdle;
    // While idle, OnMenuSelect changes nothing, so Right's flag stays as the submenu selection
    // left it.
    m_bar->OnMenuSelect(popup, 2);
    EXPECT_TRUE(m_bar->m_bRightSwitch) << "ignored while idle";
}

}  // namespace
