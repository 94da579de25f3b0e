// The frame's commands on its bars, inside the test process: the drop-down table against the
// program's main menu, the menus the bars' drop-downs and right clicks show (seen through the
// frame's menu seam), bands, locks and switches with their check marks, restore and minimise
// of the tab window, the secure-page icon, and the favorites bars' tool tips.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include "frame/BarCommands.h"
#include "frame/MainFrame.h"
#include "frame/BandLayout.h"
#include "common/RunState.h"
#include "controls/OwnerDrawMenu.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "FavoritesFrame.h"
#include "InProcessFrame.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const UINT kFavoritesBarId = 32953, kLinksBarId = 32866, kAddressBarId = 32958;

// ---- The menus the frame shows, seen through its seam ----------------------------------------

struct ShownMenu
{
    HMENU menu;
    UINT flags;
    POINT at;
    HWND owner;
    std::vector<std::string> items;  // the item texts when it was shown
};
std::vector<ShownMenu> g_shown;
UINT g_choice = 0;  // what a TPM_RETURNCMD menu answers

std::string ItemText(HMENU menu, int position)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    if (GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii) && (mii.fType & MFT_OWNERDRAW) && mii.dwItemData) {
        auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
        return record->m_pszText ? record->m_pszText : "";
    }
    char text[256] = "";
    GetMenuStringA(menu, (UINT)position, text, sizeof text, MF_BYPOSITION);
    return text;
}

UINT WINAPI RecordMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    ShownMenu shown{menu, flags, POINT{x, y}, owner, {}};
    for (int i = 0; i < GetMenuItemCount(menu); ++i) shown.items.push_back(ItemText(menu, i));
    g_shown.push_back(shown);
    return (flags & TPM_RETURNCMD) ? g_choice : 0;
}

class MenuSeam
{
public:
    MenuSeam()
    {
        g_shown.clear();
        g_choice = 0;
        CMainFrame::s_pfnTrackBarMenu = RecordMenu;
    }
    ~MenuSeam() { CMainFrame::s_pfnTrackBarMenu = m_saved; }

private:
    CMainFrame::TrackMenuProc m_saved = CMainFrame::s_pfnTrackBarMenu;
};

HMENU PopupAt(HMENU menu, const std::vector<int>& path)
{
    for (int position : path) menu = menu ? GetSubMenu(menu, position) : nullptr;
    return menu;
}

BOOL CALLBACK FindOwnDialog(HWND h, LPARAM found)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != GetCurrentProcessId() || ClassName(h) != "#32770" || !IsWindowVisible(h)) return TRUE;
    *(HWND*)found = h;
    return FALSE;
}

HWND VisibleDialogOfThisProcess()
{
    HWND found = nullptr;
    EnumWindows(FindOwnDialog, (LPARAM)&found);
    return found;
}

// Answers the next message box of this process on a thread of its own, keeping its text.
class MessageBoxAnswer
{
public:
    explicit MessageBoxAnswer(UINT button)
    {
        m_thread = std::thread([this, button] {
            HWND box = nullptr;
            // A busy machine may show the box a moment before its text is in place.
            WaitFor(
                [&] {
                    box = VisibleDialogOfThisProcess();
                    if (!box) return false;
                    m_text = WindowText(FindWindowExA(box, nullptr, "Static", nullptr));
                    // Some boxes hold an icon before the text.
                    if (m_text.empty()) {
                        HWND second = FindWindowExA(box, FindWindowExA(box, nullptr, "Static", nullptr), "Static", nullptr);
                        m_text = WindowText(second);
                    }
                    return !m_text.empty();
                },
                5000);
            if (!box) return;
            m_found = true;
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, (int)button));
        });
    }
    ~MessageBoxAnswer() { Join(); }
    void Join()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    std::atomic<bool> m_found{false};
    std::string m_text;

private:
    std::thread m_thread;
};

// ---- A frame with the bars the commands act on ----------------------------------------------

// The favorites frame (main menu, rebar, links and favorites bars) with the address bar, a
// strip in the rebar, the status bar with its two page icons and the rebar's menu.
class BarsFrame : public FavoritesFrame
{
public:
    static BarsFrame* CreateBars()
    {
        auto* frame = new BarsFrame;
        if (!frame->CreateEx(0, AfxRegisterWndClass(0), "bars", WS_POPUP, 0, 0, 900, 400, nullptr, nullptr))
            return nullptr;
        if (!frame->AddTheOtherBars()) {
            frame->DestroyWindow();
            return nullptr;
        }
        return frame;
    }
    BOOL AddTheOtherBars()
    {
        if (!m_wndAddressBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0},
                                      kAddressBarId))
            return FALSE;
        if (m_wndAddressBar.CreateCombos()) m_pAddressBox = &m_wndAddressBar.m_wndAddress;
        m_wndAddressBar.SetupButtons();
        m_wndReBar.AddBar(&m_wndAddressBar);
        if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE | TCS_BUTTONS, RECT{0, 0, 300, 30}, this, 59394)) return FALSE;
        m_wndReBar.AddBar(&m_wndTab);
        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 59393)) return FALSE;
        const UINT panes[] = {59143, 59144, 59145, 59152};
        m_wndStatusBar.SetIndicators(panes, 4);
        m_hIconPageNormal = (HICON)LoadImageA(ProgramResources(), MAKEINTRESOURCEA(290), IMAGE_ICON, 16, 16, 0);
        m_hIconPageSecure = (HICON)LoadImageA(ProgramResources(), MAKEINTRESOURCEA(286), IMAGE_ICON, 16, 16, 0);
        m_wndStatusBar.GetStatusBarCtrl().SetIcon(0, m_hIconPageNormal);
        m_menuReBar.Attach(LoadMenuA(ProgramResources(), MAKEINTRESOURCEA(267)));
        RecalcLayout();
        return m_hIconPageNormal && m_hIconPageSecure && m_menuReBar.m_hMenu;
    }
};

class BarCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = BarsFrame::CreateBars();
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_main = m_frame->GetMainMenu()->m_hMenu;
        ASSERT_TRUE(m_main);
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
    }

    // A drop-down notice of a bar's button, as the bar sends it to its owner.
    LRESULT DropDown(HWND bar, UINT button)
    {
        NMTOOLBARA notice = {};
        notice.hdr.hwndFrom = bar;
        notice.hdr.idFrom = (UINT_PTR)GetDlgCtrlID(bar);
        notice.hdr.code = TBN_DROPDOWN;
        notice.iItem = (int)button;
        return m_frame->SendMessage(WM_NOTIFY, notice.hdr.idFrom, (LPARAM)&notice);
    }
    // Gives the favorites bar a drop-down button with the id; its rectangle on the screen.
    RECT AddDropDownButton(UINT id)
    {
        TBBUTTON b = {};
        b.iBitmap = I_IMAGENONE;
        b.idCommand = (int)id;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = BTNS_DROPDOWN;
        b.iString = (INT_PTR) "x";
        m_frame->m_wndFavoritesBar.SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b);
        RECT r = {};
        m_frame->m_wndFavoritesBar.SendMessage(TB_GETRECT, id, (LPARAM)&r);
        MapWindowPoints(m_frame->m_wndFavoritesBar.m_hWnd, nullptr, (POINT*)&r, 2);
        return r;
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }
    // The check marks of the ids after the frame prepared a popup holding them.
    std::vector<bool> Checks(const std::vector<UINT>& ids)
    {
        HMENU popup = CreatePopupMenu();
        for (UINT id : ids) AppendMenuA(popup, MF_STRING, id, "x");
        m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
        std::vector<bool> checks;
        for (UINT id : ids) checks.push_back((GetMenuState(popup, id, MF_BYCOMMAND) & MF_CHECKED) != 0);
        DestroyMenu(popup);
        return checks;
    }
    REBARBANDINFOA Band(UINT id)
    {
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD;
        int index = (int)m_frame->m_wndReBar.SendMessage(RB_IDTOINDEX, id);
        if (index >= 0) m_frame->m_wndReBar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&band);
        return band;
    }
    // A right click on a window of the frame at a point of its client area.
    BOOL RightClick(HWND window, POINT client)
    {
        ClientToScreen(window, &client);
        return (BOOL)m_frame->SendMessage(WM_CONTEXTMENU, (WPARAM)window, MAKELPARAM(client.x, client.y));
    }
    POINT ButtonCenter(CToolBar& bar, UINT id)
    {
        RECT r = {};
        bar.SendMessage(TB_GETRECT, id, (LPARAM)&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    BarsFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    HMENU m_main = nullptr;
};

}  // namespace

// ---- The drop-down table --------------------------------------------------------------------

// Every button with a drop-down names its menu and its placement; main-menu rows find their
// popup in the program's own menu 127 (a popup whose feature is still missing holds a
// separator, so none of them is absent).
TEST(DropDownTable, EveryButtonNamesItsMenuInTheProgramsMainMenu)
{
    HMENU main = LoadMenuA(ProgramResources(), MAKEINTRESOURCEA(127));
    ASSERT_TRUE(main);
    struct Case
    {
        UINT button;
        BOOL goProxyMenu;
        DropDownMenu menu;
        std::vector<int> popup;  // main-menu rows only
        DropDownPlacement placement;
        int engineMode;
    };
    const Case cases[] = {
        {32828, 0, kDropProxyServers, {}, kPlaceBelow, 0},
        {32830, 0, kDropWebProxy, {}, kPlaceBelow, 0},
        {1, 1, kDropWebProxy, {}, kPlaceBelow, 0},
        {1, 0, kDropMainPopup, {5, 15}, kPlaceBelow, 2},
        {61212, 1, kDropMainPopup, {5, 15}, kPlaceBelow, 1},
        {32787, 0, kDropTravelLog, {}, kPlaceBelow, 0},
        {32788, 0, kDropTravelLog, {}, kPlaceBelow, 0},
        {32821, 0, kDropMailClients, {}, kPlaceBelow, 0},
        {32960, 0, kDropEditors, {}, kPlaceBelow, 0},
        {32775, 0, kDropMainPopup, {0, 11}, kPlaceBelow, 0},
        {32777, 0, kDropMainPopup, {0, 7}, kPlaceBelow, 0},
        {33156, 0, kDropMainPopup, {5, 7}, kPlaceBelow, 0},
        {32793, 0, kDropMainPopup, {3}, kPlaceAboveBottom, 0},
        {32795, 0, kDropMainPopup, {2, 3}, kPlaceBelow, 0},
        {32799, 0, kDropMainPopup, {2, 4}, kPlaceBelow, 0},
        {32808, 0, kDropMainPopup, {5, 4}, kPlaceBelow, 0},
        {32827, 0, kDropMainPopup, {5, 6}, kPlaceBelow, 0},
        {32974, 0, kDropMainPopup, {5, 0}, kPlaceBelow, 0},  // Tools' first submenu
        {32980, 0, kDropMainPopup, {0, 0}, kPlaceBelow, 0},  // File's first submenu
        {32975, 0, kDropMainPopup, {2, 8}, kPlaceBelow, 0},
        {32991, 0, kDropMainPopup, {5, 3}, kPlaceBelow, 0},
        {33015, 0, kDropMainPopup, {5, 2}, kPlaceBelow, 0},
        {33024, 0, kDropMainPopup, {4}, kPlaceBelow, 0},
        {60000, 0, kDropUpList, {}, kPlaceBelow, 0},
        {61373, 0, kDropMainPopup, {5, 9}, kPlaceAboveBottom19, 0},
        {63006, 0, kDropMainPopup, {5, 7}, kPlaceAboveBottom19, 0},
        {65000, 0, kDropMainPopup, {0}, kPlaceAboveBottom, 0},
        {65001, 0, kDropMainPopup, {2}, kPlaceBelow, 0},
        {65002, 0, kDropMainPopup, {5}, kPlaceBelow, 0},
    };
    for (const Case& c : cases) {
        const DropDownEntry* e = FindDropDownEntry(c.button, c.goProxyMenu);
        ASSERT_NE(nullptr, e) << c.button;
        EXPECT_EQ(c.menu, e->menu) << c.button;
        EXPECT_EQ(c.placement, e->placement) << c.button;
        EXPECT_EQ(c.engineMode, e->nEngineMenuMode) << c.button;
        EXPECT_EQ(c.button == 32793, e->bDragDrop != FALSE) << c.button;
        if (c.menu != kDropMainPopup) {
            EXPECT_EQ(nullptr, FindDropDownPopup(main, *e)) << c.button;
            continue;
        }
        HMENU expected = PopupAt(main, c.popup);
        EXPECT_NE(nullptr, expected) << c.button;
        EXPECT_EQ(expected, FindDropDownPopup(main, *e)) << c.button;
    }
    // Buttons without a drop-down.
    for (UINT button : {0u, 32776u, 32789u, 65003u, 32829u}) EXPECT_EQ(nullptr, FindDropDownEntry(button, FALSE)) << button;
    // A menu without the popup gives none, never a wrong one.
    HMENU small = CreateMenu();
    AppendMenuA(small, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "only");
    EXPECT_EQ(nullptr, FindDropDownPopup(small, *FindDropDownEntry(65002, FALSE)));
    EXPECT_EQ(nullptr, FindDropDownPopup(small, *FindDropDownEntry(32980, FALSE)));
    DestroyMenu(small);
    DestroyMenu(main);
}

TEST(DropDownTable, PlacementsAreBelowOrBottomAligned)
{
    const RECT button = {100, 10, 124, 34};
    struct Case
    {
        DropDownPlacement placement;
        POINT at;
        bool bottomAligned;
    };
    const Case cases[] = {
        {kPlaceBelow, {100, 35}, false},
        {kPlaceAboveBottom, {100, 34}, true},
        {kPlaceAboveBottom19, {100, 15}, true},
    };
    for (const Case& c : cases) {
        POINT at = {};
        UINT flags = 0;
        DropDownPosition(c.placement, button, at, flags);
        EXPECT_EQ(c.at.x, at.x) << c.placement;
        EXPECT_EQ(c.at.y, at.y) << c.placement;
        EXPECT_EQ(c.bottomAligned, (flags & TPM_BOTTOMALIGN) != 0) << c.placement;
        EXPECT_EQ(0u, flags & (TPM_RIGHTBUTTON | TPM_RETURNCMD)) << c.placement;
    }
}

// ---- Drop-downs sent by the bars -----------------------------------------------------------

TEST_F(BarCommandsTest, ABarsDropDownShowsTheTablesPopupAtTheButton)
{
    MenuSeam seam;
    struct Case
    {
        UINT button;
        std::vector<int> popup;
        int dy;  // the point's offset from the button's bottom
        bool bottomAligned;
    };
    const Case cases[] = {
        {32777, {0, 7}, 1, false},  {32775, {0, 11}, 1, false}, {32795, {2, 3}, 1, false},
        {32975, {2, 8}, 1, false},  {33024, {4}, 1, false},     {32793, {3}, 0, true},
        {61373, {5, 9}, -19, true}, {63006, {5, 7}, -19, true}, {65000, {0}, 0, true},
    };
    for (const Case& c : cases) {
        g_shown.clear();
        const RECT r = AddDropDownButton(c.button);
        EXPECT_EQ(0, DropDown(m_frame->m_wndFavoritesBar.m_hWnd, c.button)) << c.button;
        ASSERT_EQ(1u, g_shown.size()) << c.button;
        EXPECT_EQ(PopupAt(m_main, c.popup), g_shown[0].menu) << c.button;
        EXPECT_EQ(r.left, g_shown[0].at.x) << c.button;
        EXPECT_EQ(r.bottom + c.dy, g_shown[0].at.y) << c.button;
        EXPECT_EQ(c.bottomAligned, (g_shown[0].flags & TPM_BOTTOMALIGN) != 0) << c.button;
        EXPECT_EQ(m_hwnd, g_shown[0].owner) << c.button;
    }
    // The Favorites menu takes menu drag and drop when it opens from its button.
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    GetMenuInfo(GetSubMenu(m_main, 3), &info);
    EXPECT_TRUE(info.dwStyle & MNS_DRAGDROP);

    // A button without a menu, and a notice from a toolbar that is none of the senders.
    g_shown.clear();
    AddDropDownButton(32776);
    EXPECT_EQ(0, DropDown(m_frame->m_wndFavoritesBar.m_hWnd, 32776));
    HWND stranger = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 10, 10, m_hwnd, nullptr, nullptr, nullptr);
    DropDown(stranger, 32777);
    EXPECT_TRUE(g_shown.empty());
    DestroyWindow(stranger);
}

// ---- Every main-menu drop-down with a tab shown ----------------------------------------------

// The bars' frame with one tab of the fake control, so that the commands of the tab's view
// are reached as in the program.
class DropDownMenusTest : public BarCommandsTest
{
protected:
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }
    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok());
        AfxSetResourceHandle(ProgramResources());
        BarCommandsTest::SetUp();
        m_savedFrame = g_pMainFrame;
        g_pMainFrame = m_frame;
    }
    void TearDown() override
    {
        g_pMainFrame = m_savedFrame;
        BarCommandsTest::TearDown();
        PumpUntil([] { return false; }, 20);
        AfxSetResourceHandle(nullptr);
    }
    // The commands of popup and its submenus; the submenus that hold no command.
    void Walk(HMENU popup, std::vector<UINT>& commands, std::vector<HMENU>& empty)
    {
        bool any = false;
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            if (HMENU sub = GetSubMenu(popup, i)) {
                Walk(sub, commands, empty);
                any = true;
                continue;
            }
            UINT id = GetMenuItemID(popup, i);
            if (id == 0 || id == (UINT)-1) continue;  // a separator
            commands.push_back(id);
            any = true;
        }
        if (!any) empty.push_back(popup);
    }
    CMainFrame* m_savedFrame = nullptr;
};

// Each button of the table that opens a popup of the main menu opens one that holds commands,
// and each of them reaches a handler of the frame or of the tab's view (an item without one
// would be shown disabled). Only the popups whose features are still to come hold nothing.
TEST_F(DropDownMenusTest, EveryMainMenuDropDownHoldsCommandsThatReachAHandler)
{
    MenuSeam seam;
    CChildFrame* tab = m_frame->OpenUrlInNewTab(PageTabRequest("http://tab.example/"));
    ASSERT_TRUE(tab && tab->m_pView);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetActiveChildFrame() == tab; }, 3000));

    // Saving, cleaning and the external tools; and the groups, listed in their submenu when
    // it opens.
    const std::vector<HMENU> toCome = {PopupAt(m_main, {0, 7}), PopupAt(m_main, {5, 6}), PopupAt(m_main, {5, 7}),
                                       PopupAt(m_main, {4, 2})};
    m_frame->FrameOptions().m_bGoProxyMenu = FALSE;
    const UINT buttons[] = {1,     61212, 32775, 32777, 33156, 32793, 32795, 32799, 32808, 32827, 32974,
                            32980, 32975, 32991, 33015, 33024, 61373, 63006, 65000, 65001, 65002};
    for (UINT button : buttons) {
        const DropDownEntry* entry = FindDropDownEntry(button, FALSE);
        ASSERT_TRUE(entry && entry->menu == kDropMainPopup) << button;
        g_shown.clear();
        AddDropDownButton(button);
        DropDown(m_frame->m_wndFavoritesBar.m_hWnd, button);
        ASSERT_EQ(1u, g_shown.size()) << button;
        std::vector<UINT> commands;
        std::vector<HMENU> empty;
        Walk(g_shown[0].menu, commands, empty);
        for (HMENU popup : empty)
            EXPECT_NE(toCome.end(), std::find(toCome.begin(), toCome.end(), popup)) << button << ": an empty submenu";
        bool coming = std::find(toCome.begin(), toCome.end(), g_shown[0].menu) != toCome.end();
        if (!coming) EXPECT_FALSE(commands.empty()) << button;
        for (UINT id : commands) {
            LRESULT result = 0;
            EXPECT_TRUE(m_frame->OnCmdMsg(id, CN_COMMAND, AFX_CMD_PROBE, &result)) << button << ": " << id;
        }
    }
}

// The switches of the filled Tools submenus show the tab's and the frame's state when their
// menu opens.
TEST_F(DropDownMenusTest, TheToolsSubmenusShowTheirSwitchesCheckMarks)
{
    CChildFrame* tab = m_frame->OpenUrlInNewTab(PageTabRequest("http://tab.example/"));
    ASSERT_TRUE(tab && tab->m_pView);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetActiveChildFrame() == tab; }, 3000));
    CPlenqExplorerView* view = tab->m_pView;
    const int savedAutoSetBG = g_bAutoSetBG;

    struct Case
    {
        const char* what;
        std::function<void()> set;
        std::vector<UINT> ids;
        std::vector<bool> checked;
    };
    const Case cases[] = {
        {"download control: images, sounds, no scripts, Java",
         [&] { view->m_dwDlFlags = 0x10 | 0x40 | 0x80; },
         {32808, 32809, 32810, 32812, 32832, 32833},
         {true, false, true, false, true, true}},
        {"download control: videos, no Java and no ActiveX",
         [&] { view->m_dwDlFlags = 0x20 | 0x100 | 0x200; },
         {32808, 32809, 32810, 32812, 32832, 32833},
         {false, true, false, true, false, false}},
        {"automatic scrolling of this tab, medium, half a page",
         [&] {
             view->m_bAutoScroll = 1;
             view->m_bScrollAfterLoad = 0;
             view->m_nScrollSpeed = 2;
             m_frame->PageCommands().m_bAutoScrollAll = 0;
             m_frame->FrameOptions().m_bMouseCtrlSpeed = 0;
             m_frame->FrameOptions().m_nAutoScrollPage = 2;
         },
         {32974, 33043, 32970, 32971, 32972, 32973, 33037, 33053, 33054, 33055, 33056},
         {true, false, false, false, true, false, false, false, false, true, false}},
        {"every tab after loading, fast, by the mouse, a line",
         [&] {
             view->m_bAutoScroll = 0;
             view->m_bScrollAfterLoad = 1;
             view->m_nScrollSpeed = 3;
             m_frame->PageCommands().m_bAutoScrollAll = 1;
             m_frame->FrameOptions().m_bMouseCtrlSpeed = 1;
             m_frame->FrameOptions().m_nAutoScrollPage = 0;
         },
         {32974, 33043, 32970, 32971, 32972, 32973, 33037, 33053, 33054, 33055, 33056},
         {false, true, true, false, false, true, true, true, false, false, false}},
        {"background shown on every page", [&] { g_bAutoSetBG = 1; }, {33020}, {true}},
        {"background left alone", [&] { g_bAutoSetBG = 0; }, {33020}, {false}},
    };
    for (const Case& c : cases) {
        c.set();
        std::vector<bool> checked = Checks(c.ids);
        EXPECT_EQ(c.checked, checked) << c.what;
    }
    m_frame->PageCommands().m_bAutoScrollAll = 0;
    m_frame->FrameOptions().m_bMouseCtrlSpeed = 0;
    g_bAutoSetBG = savedAutoSetBG;
}

// The bars that hold the senders pass the notices on to the frame: the status bar its
// command toolbar's (the filter button's menu opens above it), the rebar the address bar's.
TEST_F(BarCommandsTest, TheNoticesReachTheFrameThroughTheBarsHoldingTheSenders)
{
    MenuSeam seam;
    struct Case
    {
        HWND holder;
        HWND sender;
        UINT button;
        std::vector<int> popup;
        int dy;
    };
    const Case cases[] = {
        {m_frame->m_wndStatusBar.m_hWnd, m_frame->m_wndStatusBar.m_wndToolBar.m_hWnd, 61373, {5, 9}, -19},
        {m_frame->m_wndReBar.m_hWnd, m_frame->m_wndAddressBar.m_hWnd, 32975, {2, 8}, 1},
    };
    for (const Case& c : cases) {
        g_shown.clear();
        RECT r = {};
        ASSERT_TRUE(SendMessageA(c.sender, TB_GETRECT, c.button, (LPARAM)&r)) << c.button;
        MapWindowPoints(c.sender, nullptr, (POINT*)&r, 2);
        NMTOOLBARA notice = {};
        notice.hdr.hwndFrom = c.sender;
        notice.hdr.idFrom = (UINT_PTR)GetDlgCtrlID(c.sender);
        notice.hdr.code = TBN_DROPDOWN;
        notice.iItem = (int)c.button;
        SendMessageA(c.holder, WM_NOTIFY, notice.hdr.idFrom, (LPARAM)&notice);
        ASSERT_EQ(1u, g_shown.size()) << c.button;
        EXPECT_EQ(PopupAt(m_main, c.popup), g_shown[0].menu) << c.button;
        EXPECT_EQ(r.left, g_shown[0].at.x) << c.button;
        EXPECT_EQ(r.bottom + c.dy, g_shown[0].at.y) << c.button;
    }
}

// The Go button's menu is the engine submenu or the web proxies, by GoProxyMenu; the engine
// menu is told from where it opened. The proxy menus always offer Set Proxy; built menus
// whose lists are empty (no tab: no steps back, forward or up) show nothing.
TEST_F(BarCommandsTest, TheGoAndSearchButtonsOpenTheEngineMenuWithTheirMode)
{
    MenuSeam seam;
    AfxSetResourceHandle(ProgramResources());  // the texts of the built menus
    AddDropDownButton(61212);
    m_frame->FrameOptions().m_bGoProxyMenu = 0;
    DropDown(m_frame->m_wndAddressBar.m_hWnd, IDOK);
    ASSERT_EQ(1u, g_shown.size());
    EXPECT_EQ(PopupAt(m_main, {5, 15}), g_shown[0].menu);
    EXPECT_EQ(2, g_nEngineMenuMode);
    DropDown(m_frame->m_wndFavoritesBar.m_hWnd, 61212);
    ASSERT_EQ(2u, g_shown.size());
    EXPECT_EQ(1, g_nEngineMenuMode);

    g_shown.clear();
    m_frame->FrameOptions().m_bGoProxyMenu = 1;
    DropDown(m_frame->m_wndAddressBar.m_hWnd, IDOK);
    EXPECT_EQ((UINT)IDOK, m_frame->m_nWebProxyButton);
    ASSERT_EQ(1u, g_shown.size());
    ASSERT_FALSE(g_shown[0].items.empty());
    EXPECT_EQ("设置代理服务器...", g_shown[0].items[0]) << "the web proxies begin with Set Proxy";
    for (UINT proxies : {32828u, 32830u}) {
        g_shown.clear();
        AddDropDownButton(proxies);
        EXPECT_EQ(0, DropDown(m_frame->m_wndFavoritesBar.m_hWnd, proxies)) << proxies;
        ASSERT_EQ(1u, g_shown.size()) << proxies;
        ASSERT_FALSE(g_shown[0].items.empty()) << proxies;
        EXPECT_EQ("设置代理服务器...", g_shown[0].items[0]) << proxies;
    }
    EXPECT_EQ(32830u, m_frame->m_nWebProxyButton);
    g_shown.clear();
    for (UINT built : {60000u, 32787u, 32788u}) {
        AddDropDownButton(built);
        EXPECT_EQ(0, DropDown(m_frame->m_wndFavoritesBar.m_hWnd, built)) << built;
    }
    EXPECT_TRUE(g_shown.empty());
}

// The E-Mail button lists the machine's mail programs; the page editors come from the
// classes' "OpenWithList" with their display names.
TEST_F(BarCommandsTest, TheMailAndEditorListsComeFromTheRegistry)
{
    static const char kMail[] = "SOFTWARE\\Clients\\Mail";
    static const char* const mailNames[] = {"Plenq Test Mail A", "Plenq Test Mail B"};
    // The keys go again whatever the test finds.
    struct Cleanup
    {
        ~Cleanup()
        {
            for (const char* name : mailNames)
                RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kMail) + "\\" + name).c_str());
            for (const char* tree : {".htm\\OpenWithList\\plenqedit1.exe", ".htm\\OpenWithList\\plenqedit2.exe",
                                     ".htm\\OpenWithList\\plenqedit3.exe", "Applications\\plenqedit1.exe"})
                RegDeleteTreeA(HKEY_CLASSES_ROOT, tree);
        }
    } cleanup;
    for (const char* name : mailNames) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kMail) + "\\" + name).c_str(), 0,
                                                 nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        RegCloseKey(key);
    }
    struct Key
    {
        const char* path;
        const char* name;
        const char* value;
    };
    const Key keys[] = {
        {".htm\\OpenWithList\\plenqedit1.exe", nullptr, nullptr},
        {"Applications\\plenqedit1.exe\\shell", "FriendlyCache", "Plenq Editor One"},
        {"Applications\\plenqedit1.exe\\shell\\edit\\command", "", "plenqedit1.exe \"%1\""},
        // Without an application key the list's own shell key is read.
        {".htm\\OpenWithList\\plenqedit2.exe\\shell", "FriendlyCache", "Plenq Editor Two"},
        // A program without a shell key is no editor.
        {".htm\\OpenWithList\\plenqedit3.exe", nullptr, nullptr},
    };
    for (const Key& k : keys) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CLASSES_ROOT, k.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        if (k.name) RegSetValueExA(key, k.name, 0, REG_SZ, (const BYTE*)k.value, (DWORD)strlen(k.value) + 1);
        RegCloseKey(key);
    }

    CStringArray names, shellKeys;
    ReadPageEditors(names, shellKeys);
    std::vector<std::string> editors;
    for (int i = 0; i < names.GetSize(); ++i) {
        std::string name = (const char*)names[i];
        if (name.find("Plenq Editor") == 0) editors.push_back(name + "|" + (const char*)shellKeys[i]);
    }
    EXPECT_EQ((std::vector<std::string>{"Plenq Editor One|Applications\\plenqedit1.exe\\shell",
                                        "Plenq Editor Two|.htm\\OpenWithList\\plenqedit2.exe\\shell"}),
              editors);
    EXPECT_EQ("plenqedit1.exe \"%1\"", std::string(ReadEditorCommand("Applications\\plenqedit1.exe\\shell")));
    EXPECT_EQ("", std::string(ReadEditorCommand(".htm\\OpenWithList\\plenqedit2.exe\\shell")));

    {
        MenuSeam seam;
        AddDropDownButton(32821);
        AddDropDownButton(32960);
        g_choice = 0;
        DropDown(m_frame->m_wndFavoritesBar.m_hWnd, 32821);
        DropDown(m_frame->m_wndFavoritesBar.m_hWnd, 32960);
        ASSERT_EQ(2u, g_shown.size());
        std::vector<std::string> mail;
        for (const std::string& item : g_shown[0].items)
            if (item.find("Plenq Test Mail") == 0) mail.push_back(item);
        EXPECT_EQ((std::vector<std::string>{mailNames[0], mailNames[1]}), mail);
        EXPECT_TRUE(g_shown[0].flags & TPM_RETURNCMD);
        EXPECT_EQ(names.GetSize(), (int)g_shown[1].items.size());
        EXPECT_EQ((UINT)(TPM_RETURNCMD | TPM_NONOTIFY), g_shown[1].flags & (TPM_RETURNCMD | TPM_NONOTIFY));
        // The built popups are gone afterwards.
        EXPECT_FALSE(IsMenu(g_shown[0].menu));
        EXPECT_FALSE(IsMenu(g_shown[1].menu));
    }

}

// ---- Commands and their check marks --------------------------------------------------------

// Lock Toolbars takes the grippers of every band away and gives them back; the switches of
// the text labels and the system buttons flip and show it as their check marks.
TEST_F(BarCommandsTest, LockAndSwitchesFlipAndShowTheirCheckMarks)
{
    m_frame->m_bToolbarsLocked = 0;
    m_frame->ApplyToolbarLock();
    auto allBands = [&](UINT set, UINT clear) {
        int count = (int)m_frame->m_wndReBar.SendMessage(RB_GETBANDCOUNT);
        bool ok = count > 0;
        for (int i = 0; i < count; ++i) {
            REBARBANDINFOA band = {};
            band.cbSize = sizeof band;
            band.fMask = RBBIM_STYLE;
            m_frame->m_wndReBar.SendMessage(RB_GETBANDINFOA, (WPARAM)i, (LPARAM)&band);
            ok = ok && (band.fStyle & set) == set && !(band.fStyle & clear);
        }
        return ok;
    };
    EXPECT_TRUE(allBands(RBBS_GRIPPERALWAYS, RBBS_NOGRIPPER));
    Command(33041);
    EXPECT_TRUE(allBands(RBBS_NOGRIPPER, RBBS_GRIPPERALWAYS));
    EXPECT_EQ(std::vector<bool>{true}, Checks({33041}));
    Command(33041);
    EXPECT_TRUE(allBands(RBBS_GRIPPERALWAYS, RBBS_NOGRIPPER));
    EXPECT_EQ(std::vector<bool>{false}, Checks({33041}));

    const std::vector<UINT> switches = {32893, 33031, 33032, 33033, 33034, 33035, 33036};
    EXPECT_EQ(std::vector<bool>(7, false), Checks(switches));
    for (size_t i = 0; i < switches.size(); ++i) {
        Command(switches[i]);
        std::vector<bool> expected(7, false);
        expected[i] = true;
        EXPECT_EQ(expected, Checks(switches)) << switches[i];
        Command(switches[i]);
    }
    EXPECT_EQ(std::vector<bool>(7, false), Checks(switches));
}

// One handler shows and hides the band of each bar command with its bar and checks the item
// while the band is shown; the menu bar has no band and stays hidden.
TEST_F(BarCommandsTest, BarCommandsShowAndHideTheirBands)
{
    for (UINT id : {kLinksBarId, kFavoritesBarId, kAddressBarId}) {
        ASSERT_FALSE(Band(id).fStyle & RBBS_HIDDEN) << id;
        EXPECT_EQ(std::vector<bool>{true}, Checks({id})) << id;
        Command(id);
        REBARBANDINFOA band = Band(id);
        EXPECT_TRUE(band.fStyle & RBBS_HIDDEN) << id;
        EXPECT_FALSE(GetWindowLongA(band.hwndChild, GWL_STYLE) & WS_VISIBLE) << id;
        EXPECT_EQ(std::vector<bool>{false}, Checks({id})) << id;
        Command(id);
        band = Band(id);
        EXPECT_FALSE(band.fStyle & RBBS_HIDDEN) << id;
        EXPECT_TRUE(GetWindowLongA(band.hwndChild, GWL_STYLE) & WS_VISIBLE) << id;
        EXPECT_EQ(std::vector<bool>{true}, Checks({id})) << id;
    }
    // The View > Toolbars items carry the same marks.
    Command(kLinksBarId);
    HMENU toolbars = PopupAt(m_main, {2, 0});
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)toolbars, MAKELPARAM(0, FALSE));
    EXPECT_FALSE(GetMenuState(toolbars, kLinksBarId, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(toolbars, kFavoritesBarId, MF_BYCOMMAND) & MF_CHECKED);

    // Neither the menu bar nor the band 59392 exists as a band: no mark, no change.
    const int bands = (int)m_frame->m_wndReBar.SendMessage(RB_GETBANDCOUNT);
    Command(33259);
    EXPECT_EQ(bands, (int)m_frame->m_wndReBar.SendMessage(RB_GETBANDCOUNT));
    EXPECT_EQ((std::vector<bool>{false, false}), Checks({33259, 59392}));
}

// ---- The right click on the rebar and its bars ------------------------------------------------

TEST_F(BarCommandsTest, ARightClickShowsOneMenuByWhereItWas)
{
    MenuSeam seam;
    HMENU toolbars = PopupAt(m_main, {2, 0});
    CAddressBar& address = m_frame->m_wndAddressBar;
    struct Case
    {
        const char* where;
        HWND window;
        POINT client;
        HMENU expected;  // null: no menu
    };
    RECT rebar = {};
    m_frame->m_wndReBar.GetClientRect(&rebar);
    RECT favorites = {};
    m_frame->m_wndFavoritesBar.GetClientRect(&favorites);
    const Case cases[] = {
        {"rebar", m_frame->m_wndReBar.m_hWnd, {rebar.right - 2, rebar.bottom - 2}, m_frame->m_menuReBar.GetSubMenuHandle(0)},
        {"empty favorites bar", m_frame->m_wndFavoritesBar.m_hWnd, {favorites.right - 2, 2}, toolbars},
        {"address box", m_frame->m_pAddressBox->m_hWnd, {2, 2}, nullptr},
        {"File button", address.m_hWnd, ButtonCenter(address, 65000), PopupAt(m_main, {0})},
        {"View button", address.m_hWnd, ButtonCenter(address, 65001), PopupAt(m_main, {2})},
        {"Tools button", address.m_hWnd, ButtonCenter(address, 65002), PopupAt(m_main, {5})},
        {"Undo Close button", address.m_hWnd, ButtonCenter(address, 32975), PopupAt(m_main, {2, 8})},
        {"Forward button", address.m_hWnd, ButtonCenter(address, 32788), toolbars},
        // Without a tab there is no back list.
        {"Back button", address.m_hWnd, ButtonCenter(address, 32787), nullptr},
    };
    for (const Case& c : cases) {
        g_shown.clear();
        RightClick(c.window, c.client);
        if (!c.expected) {
            EXPECT_TRUE(g_shown.empty()) << c.where;
            continue;
        }
        ASSERT_EQ(1u, g_shown.size()) << c.where;
        EXPECT_EQ(c.expected, g_shown[0].menu) << c.where;
        EXPECT_TRUE(g_shown[0].flags & TPM_RIGHTBUTTON) << c.where;
        POINT screen = c.client;
        ClientToScreen(c.window, &screen);
        EXPECT_EQ(screen.x, g_shown[0].at.x) << c.where;
        EXPECT_EQ(screen.y, g_shown[0].at.y) << c.where;
    }
    // The tab strip keeps its own menus: the click goes on unhandled, also when the rebar's
    // default handling passes it up in its own name.
    g_shown.clear();
    LRESULT handledByBars = m_frame->HandleBarMessage(WM_CONTEXTMENU, (WPARAM)m_frame->m_wndTab.m_hWnd, MAKELPARAM(5, 5),
                                                      nullptr);
    EXPECT_FALSE(handledByBars);
    EXPECT_TRUE(g_shown.empty());
    RECT strip = {};
    m_frame->m_wndTab.GetWindowRect(&strip);
    ASSERT_EQ(m_frame->m_wndReBar.m_hWnd, GetParent(m_frame->m_wndTab.m_hWnd));
    handledByBars = m_frame->HandleBarMessage(WM_CONTEXTMENU, (WPARAM)m_frame->m_wndReBar.m_hWnd,
                                              MAKELPARAM(strip.left + 5, strip.top + 5), nullptr);
    EXPECT_FALSE(handledByBars);
    EXPECT_TRUE(g_shown.empty());
}

// A right click on the Home button offers the address box's address as the home page.
TEST_F(BarCommandsTest, HomeButtonsRightClickSetsTheAddressAsHomePage)
{
    const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";
    RegValueGuard guard(HKEY_CURRENT_USER, kIeMain, "Start Page");
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kIeMain, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExA(key, "Start Page", 0, REG_SZ, (const BYTE*)"http://old.example/", 20);
    RegCloseKey(key);
    m_frame->m_pAddressBox->SetWindowText("http://new.example/");
    POINT home = ButtonCenter(m_frame->m_wndAddressBar, 32789);
    {
        MessageBoxAnswer answer(IDNO);
        RightClick(m_frame->m_wndAddressBar.m_hWnd, home);
        answer.Join();
        EXPECT_EQ("是否设置当前链接:http://new.example/为主页?", answer.m_text);
    }
    EXPECT_EQ("http://old.example/", RegString(HKEY_CURRENT_USER, kIeMain, "Start Page"));
    m_frame->m_pAddressBox->SetWindowText("");
    {
        MessageBoxAnswer answer(IDYES);
        RightClick(m_frame->m_wndAddressBar.m_hWnd, home);
        answer.Join();
        EXPECT_EQ("是否设置当前链接:about:blank为主页?", answer.m_text);
    }
    EXPECT_EQ("about:blank", RegString(HKEY_CURRENT_USER, kIeMain, "Start Page"));
    EXPECT_EQ("about:blank", std::string(m_frame->LockedHomePage()));
}

// ---- The secure-page icon -------------------------------------------------------------------

TEST_F(BarCommandsTest, PaneZerosIconFollowsTheSecureFlagWhenItChanges)
{
    CStatusBarCtrl& bar = m_frame->m_wndStatusBar.GetStatusBarCtrl();
    auto update = [&] { m_frame->m_wndStatusBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE); };
    auto icon = [&] { return (HICON)bar.SendMessage(SB_GETICON, 0); };
    update();
    EXPECT_EQ(m_frame->m_hIconPageNormal, icon());
    m_frame->Navigation().m_bSecurePage = 1;
    update();
    EXPECT_EQ(m_frame->m_hIconPageSecure, icon());
    // Unchanged, the pane keeps what it shows.
    bar.SetIcon(0, nullptr);
    update();
    EXPECT_EQ(nullptr, icon());
    m_frame->Navigation().m_bSecurePage = 0;
    update();
    EXPECT_EQ(m_frame->m_hIconPageNormal, icon());
}

// ---- The favorites bars' tool tips -----------------------------------------------------------

// A favorite's button tells its address, a favorites-bar folder its name; a file that is no
// Internet shortcut has no address.
TEST_F(BarCommandsTest, FavoritesButtonsTipsAreAddressesAndFolderNames)
{
    TempFolder favorites("plenq_bartips");
    CreateDirectoryA((favorites / "Sub").c_str(), nullptr);
    WriteFileText(favorites / "News.url", "[InternetShortcut]\r\nURL=http://news.example/page?a=1\r\n");
    WriteFileText(favorites / "Notes.lnk", "not a real shortcut");
    m_frame->FrameOptions().m_strFavPath = favorites.Path().substr(0, favorites.Path().size() - 1).c_str();
    m_frame->FrameOptions().m_bUseDefaultFavPath = 0;
    m_frame->FrameOptions().m_bUseDefaultLinkPath = 0;
    m_frame->FrameOptions().m_strLinkPath = "";
    m_frame->FrameOptions().m_bFavShowUrl = 1;
    m_frame->Favorites().RebuildFavoritesMenu();
    CHalvexCustomToolbar& bar = m_frame->m_wndFavoritesBar;
    HWND tips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, bar.m_hWnd, nullptr, nullptr, nullptr);
    bar.SendMessage(TB_SETTOOLTIPS, (WPARAM)tips);

    std::map<std::string, UINT> ids;  // button text -> id
    for (int i = 0; i < (int)bar.SendMessage(TB_BUTTONCOUNT); ++i) {
        TBBUTTON b = {};
        bar.SendMessage(TB_GETBUTTON, (WPARAM)i, (LPARAM)&b);
        char text[64] = "";
        bar.SendMessage(TB_GETBUTTONTEXTA, (WPARAM)b.idCommand, (LPARAM)text);
        ids[text] = (UINT)b.idCommand;
    }
    ASSERT_EQ(3u, ids.size());
    struct Case
    {
        const char* button;
        const char* tip;
    };
    const Case cases[] = {{"News", "http://news.example/page?a=1"}, {"Notes", ""}, {"Sub", "Sub"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ids.count(c.button)) << c.button;
        NMTTDISPINFOA a = {};
        a.hdr.hwndFrom = tips;
        a.hdr.idFrom = ids[c.button];
        a.hdr.code = TTN_NEEDTEXTA;
        m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&a);
        ASSERT_TRUE(a.lpszText) << c.button;
        EXPECT_EQ(c.tip, std::string(a.lpszText)) << c.button;
        NMTTDISPINFOW w = {};
        w.hdr.hwndFrom = tips;
        w.hdr.idFrom = ids[c.button];
        w.hdr.code = TTN_NEEDTEXTW;
        m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&w);
        ASSERT_TRUE(w.lpszText) << c.button;
        EXPECT_EQ(std::wstring(c.tip, c.tip + strlen(c.tip)), std::wstring(w.lpszText)) << c.button;
    }
    // Another window's tip of the same id is not the bar's.
    NMTTDISPINFOA other = {};
    other.hdr.hwndFrom = m_hwnd;
    other.hdr.idFrom = ids["News"];
    other.hdr.code = TTN_NEEDTEXTA;
    m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&other);
    EXPECT_EQ(nullptr, other.lpszText);
}

// ---- Restore and minimise of the tab window, and favorites opened in new tabs -----------------

class TabWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }
    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok());
        m_frame = TabsOnlyFrame::CreateShown("tabwindow");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_savedState = g_bPageMax;
        m_savedFavInNew = g_bFavInNewWindow;
        AfxSetResourceHandle(ProgramResources());
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        PumpUntil([] { return false; }, 20);
        g_bPageMax = m_savedState;
        g_bFavInNewWindow = m_savedFavInNew;
        AfxSetResourceHandle(nullptr);
    }
    TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    int m_savedState = 0, m_savedFavInNew = 0;
};

TEST_F(TabWindowTest, RestoreAndMinimiseActOnTheActiveTabUnlessOneIsProtected)
{
    CChildFrame* tab = m_frame->OpenUrlInNewTab(PageTabRequest("http://tab.example/"));
    ASSERT_TRUE(tab);
    PumpUntil([&] { return m_frame->GetActiveChildFrame() == tab; }, 3000);
    ASSERT_EQ(tab, m_frame->GetActiveChildFrame());

    m_frame->Tabs().m_nProtectedCount = 1;
    const bool zoomed = IsZoomed(tab->m_hWnd) != FALSE;
    for (UINT id : {32884u, 32882u}) {
        g_bPageMax = 1;
        MessageBoxAnswer answer(IDOK);
        m_frame->SendMessage(WM_COMMAND, id, 0);
        answer.Join();
        EXPECT_TRUE(answer.m_found) << id;
        EXPECT_EQ("Can't minimizing or restoring window because some windows are in protected.", answer.m_text) << id;
        EXPECT_FALSE(IsIconic(tab->m_hWnd)) << id;
        EXPECT_EQ(zoomed, IsZoomed(tab->m_hWnd) != FALSE) << id;
        EXPECT_EQ(1, g_bPageMax) << id;
    }

    m_frame->Tabs().m_nProtectedCount = 0;
    g_bPageMax = 1;
    m_frame->SendMessage(WM_COMMAND, 32884, 0);
    EXPECT_TRUE(IsIconic(tab->m_hWnd));
    EXPECT_EQ(3, g_bPageMax);
    g_bPageMax = 1;
    m_frame->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_FALSE(IsIconic(tab->m_hWnd));
    EXPECT_EQ(3, g_bPageMax);
    // From maximised, restore gives the tab window its own size.
    m_frame->MDIMaximize(tab);
    ASSERT_TRUE(IsZoomed(tab->m_hWnd));
    m_frame->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_FALSE(IsZoomed(tab->m_hWnd));
    EXPECT_FALSE(IsIconic(tab->m_hWnd));
}

// A favorite that opens in a tab of its own brings its download flags to the tab's first page.
TEST_F(TabWindowTest, AFavoritesDownloadFlagsHoldFromTheNewTabsFirstPage)
{
    TempFolder folder("plenq_favflags");
    const std::string shortcut = folder / "Flags.url";
    WriteFileText(shortcut, "[InternetShortcut]\r\nURL=http://flags.example/\r\nProperty=144\r\n");
    g_bFavInNewWindow = 1;
    m_frame->FrameOptions().m_bDisDownActivex = 0;
    m_frame->Favorites().OpenFavoriteItem(5120, shortcut.c_str(), -1);
    std::vector<HWND> controls = FakeBrowserDriver::FindBelow(m_hwnd);
    ASSERT_EQ(1u, controls.size());
    FakeBrowserDriver fake(controls[0]);
    EXPECT_EQ(L"http://flags.example/", fake.Get("pending").empty() ? fake.Get("url") : fake.Get("pending"));
    EXPECT_EQ(L"144", fake.Get("navdlcontrol"));
}

// The Back and Forward drop-downs list the tab's history nearest first; the chosen entry goes
// that many steps in the control's history, and a dismissed list goes nowhere.
TEST_F(TabWindowTest, TheChosenTravelEntryGoesItsNumberOfSteps)
{
    for (bool travelLog : {false, true}) {
        SCOPED_TRACE(travelLog ? "travel log" : "the view's own history");
        CChildFrame* tab = m_frame->OpenUrlInNewTab(PageTabRequest("http://s1.test/"));
        ASSERT_TRUE(tab && tab->m_pView);
        ASSERT_TRUE(PumpUntil([&] { return m_frame->GetActiveChildFrame() == tab; }, 3000));
        std::vector<HWND> controls = FakeBrowserDriver::FindBelow(tab->m_hWnd);
        ASSERT_EQ(1u, controls.size());
        FakeBrowserDriver fake(controls[0]);
        auto settled = [&](const wchar_t* url) {
            return PumpUntil([&] { return fake.Get("url") == url && fake.GetInt("busy") == 0; }, 3000);
        };
        ASSERT_TRUE(settled(L"http://s1.test/"));
        if (travelLog) {
            ASSERT_TRUE(fake.Command(L"travellog", {L"1"}));
            tab->m_pView->m_bTravelLogChecked = 0;  // looked for again at the next page
        }
        for (const wchar_t* url : {L"http://s2.test/", L"http://s3.test/", L"http://s4.test/"}) {
            ASSERT_TRUE(fake.Navigate(url));
            ASSERT_TRUE(settled(url));
        }
        ASSERT_EQ(travelLog, tab->m_pView->m_pTravelLog != nullptr);

        struct Case
        {
            UINT button;
            UINT choice;  // 0: the list was dismissed
            size_t listed;  // the entries the travel log lists
            const wchar_t* shown;
        };
        const Case cases[] = {
            {32787, 31745, 3, L"http://s2.test/"}, {32788, 31745, 2, L"http://s4.test/"},
            {32787, 31746, 3, L"http://s1.test/"}, {32788, 31744, 3, L"http://s2.test/"},
            {32788, 0, 2, L"http://s2.test/"},     {32788, 31744, 2, L"http://s3.test/"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(c.choice));
            MenuSeam seam;
            g_choice = c.choice;
            m_frame->ShowTravelSteps(c.button, POINT{10, 10}, 0);
            ASSERT_EQ(1u, g_shown.size());
            EXPECT_TRUE(g_shown[0].flags & TPM_RETURNCMD);
            // The view's own history only estimates its place in the control's history.
            if (travelLog) EXPECT_EQ(c.listed, g_shown[0].items.size());
            else EXPECT_FALSE(g_shown[0].items.empty());
            EXPECT_TRUE(settled(c.shown)) << fake.Get("url");
        }
    }
}
