// The running program's bar commands as a user gives them (WM_COMMAND to the main window),
// each seen by its effect from outside: band styles and visibility, the status bar, the tab
// window's state, and the status bar's page icon after a secure page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "RemoteBuffer.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kReBarId = 59396, kStatusBarId = 59393;
const UINT kAddress = 32958, kLinks = 32866, kFavorites = 32953, kExternal = 32959;
const DWORD kWait = 15000;

struct MenuCount
{
    DWORD pid;
    int n;
};

BOOL CALLBACK CountMenus(HWND h, LPARAM p)
{
    auto* c = (MenuCount*)p;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == c->pid && ClassName(h) == "#32768" && IsWindowVisible(h)) ++c->n;
    return TRUE;
}

class BarCommandsRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        PrepareProfile(m_folder, values);
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), "http://start.example/", m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_TRUE(m_main);
        m_rebar = GetDlgItem(m_main, kReBarId);
        ASSERT_TRUE(m_rebar);
        ASSERT_TRUE(WaitFor([&] { return ActiveMdiChild(m_main) && !FakeBrowserDriver::FindBelow(ActiveMdiChild(m_main)).empty(); }, kWait));
    }
    void TearDown() override { m_process.Kill(); }

    // Gives a command, as a menu does, and waits until the program has handled it.
    void Command(UINT id)
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(m_main, WM_COMMAND, id, 0, SMTO_NORMAL, 10000, &ignored);
    }
    REBARBANDINFOA Band(UINT id)
    {
        REBARBANDINFOA band = {};
        int index = (int)SendMessageA(m_rebar, RB_IDTOINDEX, id, 0);
        if (index < 0) return band;
        band.cbSize = REBARBANDINFOA_V6_SIZE;
        band.fMask = RBBIM_STYLE | RBBIM_ID | RBBIM_CHILD;
        RemoteBuffer buffer(m_process.Handle(), sizeof band);
        if (!buffer.Write(&band, sizeof band) ||
            !SendMessageA(m_rebar, RB_GETBANDINFOA, (WPARAM)index, (LPARAM)buffer.Remote()))
            return REBARBANDINFOA{};
        buffer.Read(&band, sizeof band);
        return band;
    }
    std::vector<UINT> BandStyles()
    {
        std::vector<UINT> styles;
        int count = (int)SendMessageA(m_rebar, RB_GETBANDCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            REBARBANDINFOA band = {};
            band.cbSize = REBARBANDINFOA_V6_SIZE;
            band.fMask = RBBIM_STYLE;
            RemoteBuffer buffer(m_process.Handle(), sizeof band);
            buffer.Write(&band, sizeof band);
            SendMessageA(m_rebar, RB_GETBANDINFOA, (WPARAM)i, (LPARAM)buffer.Remote());
            buffer.Read(&band, sizeof band);
            styles.push_back(band.fStyle);
        }
        return styles;
    }
    bool Shown(UINT id)
    {
        REBARBANDINFOA band = Band(id);
        return band.wID == id && !(band.fStyle & RBBS_HIDDEN) && band.hwndChild && IsWindowVisible(band.hwndChild);
    }

    // The visible menu windows of the program.
    int OpenMenus()
    {
        MenuCount count = {m_process.Id(), 0};
        EnumWindows(CountMenus, (LPARAM)&count);
        return count.n;
    }
    void CloseMenus()
    {
        for (int i = 0; i < 3 && OpenMenus() > 0; ++i) {
            PostMessageA(m_main, WM_CANCELMODE, 0, 0);
            WaitFor([&] { return OpenMenus() == 0; }, 2000);
        }
    }
    // A click of the button (MOUSEEVENTF_LEFTDOWN or RIGHTDOWN) at a screen point.
    void Click(POINT at, DWORD down)
    {
        SendMouseAt(at);
        Sleep(50);
        SendMouseAt(at, down);
        Sleep(50);
        SendMouseAt(at, down == MOUSEEVENTF_LEFTDOWN ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    }
    RECT ButtonRect(HWND bar, UINT id)
    {
        RECT r = {};
        RemoteBuffer buffer(m_process.Handle(), sizeof r);
        if (SendMessageA(bar, TB_GETRECT, id, (LPARAM)buffer.Remote())) buffer.Read(&r, sizeof r);
        MapWindowPoints(bar, nullptr, (POINT*)&r, 2);
        return r;
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    HWND m_rebar = nullptr;
};

}  // namespace

TEST_F(BarCommandsRun, EveryBarCommandActsOnTheRunningWindow)
{
    // Locked at start: no band has a gripper; the lock command gives every band one and back.
    auto allBands = [&](UINT set, UINT clear) {
        std::vector<UINT> styles = BandStyles();
        bool ok = !styles.empty();
        for (UINT s : styles) ok = ok && (s & set) == set && !(s & clear);
        return ok;
    };
    EXPECT_TRUE(allBands(RBBS_NOGRIPPER, RBBS_GRIPPERALWAYS));
    Command(33041);
    EXPECT_TRUE(allBands(RBBS_GRIPPERALWAYS, RBBS_NOGRIPPER));
    Command(33041);
    EXPECT_TRUE(allBands(RBBS_NOGRIPPER, RBBS_GRIPPERALWAYS));

    // Each bar command shows a hidden band with its bar, and hides it again.
    struct Case
    {
        UINT id;
        bool shownAtStart;
    };
    for (const Case& c : {Case{kAddress, true}, Case{kLinks, false}, Case{kFavorites, false}, Case{kExternal, false}}) {
        EXPECT_EQ(c.shownAtStart, Shown(c.id)) << c.id;
        Command(c.id);
        EXPECT_EQ(!c.shownAtStart, Shown(c.id)) << c.id;
        Command(c.id);
        EXPECT_EQ(c.shownAtStart, Shown(c.id)) << c.id;
    }

    // The menu bar has no band: nothing changes, its window stays hidden.
    const std::vector<UINT> before = BandStyles();
    Command(33259);
    EXPECT_EQ(before, BandStyles());
    HWND menuBar = GetDlgItem(m_main, 59392);
    EXPECT_TRUE(!menuBar || !IsWindowVisible(menuBar));

    // The status bar's toggle.
    HWND status = GetDlgItem(m_main, kStatusBarId);
    ASSERT_TRUE(status);
    const bool statusShown = IsWindowVisible(status) != FALSE;
    Command(59393);
    EXPECT_NE(statusShown, IsWindowVisible(status) != FALSE);
    Command(59393);
    EXPECT_EQ(statusShown, IsWindowVisible(status) != FALSE);

    // The switches change nothing outside; the window runs on.
    for (UINT id : {32893u, 33031u, 33032u, 33033u, 33034u, 33035u, 33036u}) Command(id);

    // Minimise and restore act on the active tab window.
    HWND tab = ActiveMdiChild(m_main);
    ASSERT_TRUE(tab);
    Command(32884);
    EXPECT_TRUE(IsIconic(tab));
    Command(32882);
    EXPECT_FALSE(IsIconic(tab));
    // Restored from maximised, the tab window gets its own size.
    if (IsZoomed(tab)) Command(32882);
    EXPECT_FALSE(IsZoomed(tab));
    EXPECT_FALSE(IsIconic(tab));
    EXPECT_TRUE(m_process.Running());
}

// Pane 0 shows the secure icon while the page came over https, and the other one after.
TEST_F(BarCommandsRun, TheStatusBarShowsTheSecureIconForAnHttpsPage)
{
    HWND status = GetDlgItem(m_main, kStatusBarId);
    ASSERT_TRUE(status);
    Command(59393);  // shown, so that its panes are kept up to date
    ASSERT_TRUE(IsWindowVisible(status));
    const HICON normal = (HICON)SendMessageA(status, SB_GETICON, 0, 0);
    ASSERT_TRUE(normal);
    // The page of a tab activated while the window is in the foreground is the shown one.
    SetForegroundWindow(m_main);
    HWND first = ActiveMdiChild(m_main);
    Command(32772);
    ASSERT_TRUE(WaitFor(
        [&] {
            HWND tab = ActiveMdiChild(m_main);
            return tab && tab != first && !FakeBrowserDriver::FindBelow(tab).empty();
        },
        kWait));
    FakeBrowserDriver page(FakeBrowserDriver::FindBelow(ActiveMdiChild(m_main))[0]);
    ASSERT_TRUE(page.Protocol(L"HyperText Transfer Protocol with Privacy"));
    ASSERT_TRUE(page.Navigate(L"https://secure.example/"));
    HICON secure = nullptr;
    EXPECT_TRUE(WaitFor(
        [&] {
            secure = (HICON)SendMessageA(status, SB_GETICON, 0, 0);
            return secure && secure != normal;
        },
        kWait));
    ASSERT_TRUE(page.Protocol(L"HyperText Transfer Protocol"));
    ASSERT_TRUE(page.Navigate(L"http://plain.example/"));
    EXPECT_TRUE(WaitFor([&] { return (HICON)SendMessageA(status, SB_GETICON, 0, 0) == normal; }, kWait));
}

// Real clicks: the arrow of the Favorites button opens one menu through the bars' drop-down
// notice; right clicks on the empty rebar and on an address-bar button without a menu of its
// own open one menu each, never two.
TEST_F(BarCommandsRun, RealClicksOpenOneMenuEach)
{
    HWND address = GetDlgItem(m_rebar, kAddress);
    if (!address) address = FindDescendant(m_main, "ToolbarWindow32", kAddress);
    ASSERT_TRUE(address);
    ASSERT_EQ(0, OpenMenus());

    // The menu opens while the button is down, over the button: it is closed before the
    // button goes up, so that the release chooses nothing in it.
    const RECT favorites = ButtonRect(address, 32793);
    ASSERT_LT(favorites.left, favorites.right);
    const POINT arrow = {favorites.right - 4, (favorites.top + favorites.bottom) / 2};
    SendMouseAt(arrow);
    Sleep(50);
    SendMouseAt(arrow, MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(WaitFor([&] { return OpenMenus() > 0; }, 5000)) << "the Favorites drop-down";
    Sleep(200);
    EXPECT_EQ(1, OpenMenus());
    CloseMenus();
    SendMouseAt(arrow, MOUSEEVENTF_LEFTUP);

    const RECT forward = ButtonRect(address, 32788);
    Click(POINT{(forward.left + forward.right) / 2 - 4, (forward.top + forward.bottom) / 2}, MOUSEEVENTF_RIGHTDOWN);
    EXPECT_TRUE(WaitFor([&] { return OpenMenus() > 0; }, 5000)) << "the right click on a button";
    Sleep(200);
    EXPECT_EQ(1, OpenMenus());
    CloseMenus();

    // A point of the rebar itself, outside its bars: unlocked, the bands show their grippers.
    Command(33041);
    POINT empty = {-1, -1};
    RECT client = {};
    GetClientRect(m_rebar, &client);
    for (int y = client.top + 2; y < client.bottom - 2 && empty.x < 0; y += 2)
        for (int x = client.left + 1; x < client.right - 1 && empty.x < 0; x += 2)
            if (ChildWindowFromPointEx(m_rebar, POINT{x, y}, CWP_SKIPINVISIBLE) == m_rebar) empty = POINT{x, y};
    ASSERT_GE(empty.x, 0) << "no point of the rebar outside its bars";
    ClientToScreen(m_rebar, &empty);
    Click(empty, MOUSEEVENTF_RIGHTDOWN);
    EXPECT_TRUE(WaitFor([&] { return OpenMenus() > 0; }, 5000)) << "the right click on the rebar";
    Sleep(200);
    EXPECT_EQ(1, OpenMenus());
    CloseMenus();
    EXPECT_TRUE(m_process.Running());
}
