// The side bar of the running program and the profile: the start opens the panel ExpBar
// names; the real pointer resizes the bar by its edge and closes it by its button, the panel
// commands switch it, and the close keeps its panel and width for the next start.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const int kSideBarId = 127, kLeftDockBarId = 59420;

TEST(SideBarProgram, TheStartMakesTheBarThatExpBarNames)
{
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"ConfirmExit", "0"}, {"ExpBar", "我的最爱"}, {"ExpWidth", "260"}}}});
    Process program;
    ASSERT_TRUE(program.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(program.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    const std::string profile = folder.UserFile("PlenqExplorer.ini");
    ASSERT_TRUE(WaitFor([&] { return IniRead(profile, "Settings", "Running") == "1"; }, 10000));
    // The posted panel command made the side bar, docked at the left.
    HWND dock = nullptr, side = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            dock = GetDlgItem(main, kLeftDockBarId);
            side = dock ? GetDlgItem(dock, kSideBarId) : nullptr;
            return side != nullptr;
        },
        5000));
    // The window's thread ends the panel command before it answers another message.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer));
    // Shown, it carries the panel's caption; where the panel cannot be made it stays hidden
    // without one. The close names the panel that shows, else none.
    const bool shown = IsWindowVisible(side) != FALSE;
    const std::string caption = WindowText(side);
    EXPECT_EQ(shown ? "我的最爱" : "", caption);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(-1, program.Wait(20000)) << "a clean close";
    EXPECT_EQ(caption, IniRead(profile, "Settings", "ExpBar"));
}

// The program with a favorites folder, run with full-window dragging on or off (the
// system's setting is read by each program at its start; it is restored afterwards).
class SideBarRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &m_savedFullDrag, 0);
        m_favorites.reset(new TempFolder("plenq_sidebarrun"));
        CreateDirectoryA((*m_favorites / "Tools").c_str(), nullptr);
        ASSERT_TRUE(WriteFileText(*m_favorites / "Home.url", "[InternetShortcut]\r\nURL=http://home.example/\r\n"));
        std::string path = m_favorites->Path();
        path.resize(path.size() - 1);
        PrepareProfile(m_folder, {{"Settings",
                                   {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"FavPath", path}, {"ExpWidth", "230"}}}});
        m_profile = m_folder.UserFile("PlenqExplorer.ini");
    }
    void TearDown() override
    {
        SendMouseAt(POINT{0, 0});
        if (m_program) m_program->Kill();
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, m_savedFullDrag, nullptr, 0);
    }
    void Start(BOOL fullDrag)
    {
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
        m_program.reset(new Process);
        ASSERT_TRUE(m_program->Start(m_folder.Exe(), "", m_folder.Path()));
        m_main = WaitForProcessWindow(m_program->Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        ASSERT_TRUE(WaitFor([&] { return IniRead(m_profile, "Settings", "Running") == "1"; }, 10000));
    }
    // Waits until the window's thread has handled what was posted before.
    void Settle()
    {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &answer);
        PumpMessages(150);
    }
    void Command(UINT id)
    {
        PostMessageA(m_main, WM_COMMAND, id, 0);
        Settle();
    }
    // The side bar once it shows with that caption, else null.
    HWND ShownBar(const std::string& caption)
    {
        HWND bar = nullptr;
        WaitFor(
            [&] {
                HWND dock = GetDlgItem(m_main, kLeftDockBarId);
                bar = dock ? GetDlgItem(dock, kSideBarId) : nullptr;
                return bar && IsWindowVisible(bar) && WindowText(bar) == caption;
            },
            15000);
        return bar && IsWindowVisible(bar) && WindowText(bar) == caption ? bar : nullptr;
    }
    static RECT ScreenRect(HWND h)
    {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
    static int Width(HWND h)
    {
        const RECT r = ScreenRect(h);
        return r.right - r.left;
    }
    // The bar's left in the frame's client area: docked at its left it starts at 0.
    int LeftInFrame(HWND bar) const
    {
        RECT r = ScreenRect(bar);
        MapWindowPoints(nullptr, m_main, (POINT*)&r, 2);
        return r.left;
    }
    // A real drag of the bar's right edge by dx (the pointer stays on the screen); the bar's
    // width just before the release.
    int DragRightEdge(HWND bar, int dx)
    {
        const RECT r = ScreenRect(bar);
        const POINT from = {r.right - 3, (r.top + r.bottom) / 2};
        const POINT to = {from.x + dx < 0 ? 0 : from.x + dx, from.y};
        EXPECT_EQ(HTRIGHT, (int)SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(from.x, from.y)));
        SendMouseAt(from);
        Sleep(150);
        SendMouseAt(from, MOUSEEVENTF_LEFTDOWN);
        Sleep(200);
        for (int i = 1; i <= 8; ++i) {
            SendMouseAt(POINT{from.x + (to.x - from.x) * i / 8, from.y});
            Sleep(60);
        }
        Settle();
        const int before = Width(bar);
        SendMouseAt(to, MOUSEEVENTF_LEFTUP);
        Settle();
        return before;
    }
    // A press and a release over the bar's close button.
    void ClickCloseButton(HWND bar)
    {
        const RECT r = ScreenRect(bar);
        const POINT button = {r.right - 6, r.top + 14};
        ASSERT_EQ(HTCLOSE, (int)SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(button.x, button.y)));
        SendMouseAt(button);
        Sleep(150);
        SendMouseAt(button, MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        SendMouseAt(button, MOUSEEVENTF_LEFTUP);
        Settle();
    }
    void Close()
    {
        PostMessageA(m_main, WM_CLOSE, 0, 0);
        ASSERT_NE(-1000, m_program->Wait(20000));
    }

    FakeBrowserRegistration m_fake;  // the resource panel's page
    BOOL m_savedFullDrag = FALSE;
    std::unique_ptr<TempFolder> m_favorites;
    ProgramFolder m_folder;
    std::string m_profile;
    std::unique_ptr<Process> m_program;
    HWND m_main = nullptr;
};

struct EdgeDrag
{
    int dx;
    int width;  // after the release
};

TEST_F(SideBarRun, ResizedSwitchedAndClosedItComesBackAtTheNextStart)
{
    const UINT kFavorites = 33258, kHistory = 32842, kFolder = 32964, kResource = 32969;
    ASSERT_NO_FATAL_FAILURE(Start(TRUE));
    Command(kFavorites);
    HWND bar = ShownBar("我的最爱");
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(0, LeftInFrame(bar));
    EXPECT_EQ(230, Width(bar));
    // Each panel command replaces the panel; the caption follows and the width stays. The
    // folder panel comes after another panel; its fill finds no save folder and says so in a
    // box that belongs to no panel, so the next panels replace it while the box is open.
    struct Switch
    {
        UINT command;
        const char* caption;
    };
    HWND box = nullptr;
    for (const Switch& s : {Switch{kHistory, "历史"}, Switch{kFolder, "目录"}, Switch{kResource, "资源"},
                            Switch{kFavorites, "我的最爱"}}) {
        Command(s.command);
        EXPECT_EQ(bar, ShownBar(s.caption)) << s.caption;
        EXPECT_EQ(230, Width(bar)) << s.caption;
        if (s.command == kFolder) {
            ASSERT_TRUE(WaitFor([&] { return (box = FindProcessWindow(m_program->Id(), "#32770")) != nullptr; }, 10000));
        }
    }
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ("Folder not found", WindowText(box));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 10000));
    HWND pane = GetDlgItem(bar, 100);
    HWND tree = pane ? GetDlgItem(pane, 100) : nullptr;
    ASSERT_NE(nullptr, tree);
    ASSERT_TRUE(WaitFor([&] { return TreeView_GetCount(tree) == 2; }, 10000)) << TreeView_GetCount(tree);
    // The favorites command again hides and shows the bar and keeps the tree as it was: a
    // favorite added behind its back does not appear.
    ASSERT_TRUE(WriteFileText(*m_favorites / "Later.url", "[InternetShortcut]\r\nURL=http://later.example/\r\n"));
    Command(kFavorites);
    EXPECT_FALSE(IsWindowVisible(bar));
    Command(kFavorites);
    EXPECT_EQ(bar, ShownBar("我的最爱"));
    EXPECT_EQ(pane, GetDlgItem(bar, 100));
    EXPECT_EQ(2, (int)TreeView_GetCount(tree));

    SetForegroundWindow(m_main);
    Settle();

    // With full-window dragging the bar follows the pointer before the release; far to the
    // left it stops at its minimum.
    for (const EdgeDrag& d : {EdgeDrag{60, 290}, EdgeDrag{-1000, 33}, EdgeDrag{180, 213}}) {
        EXPECT_EQ(d.width, DragRightEdge(bar, d.dx)) << d.dx;
        EXPECT_EQ(d.width, Width(bar)) << d.dx;
        EXPECT_EQ(0, LeftInFrame(bar)) << d.dx;
    }

    // The close button hides it; the favorites command brings it back.
    ClickCloseButton(bar);
    EXPECT_FALSE(IsWindowVisible(bar));
    Command(kFavorites);
    ASSERT_EQ(bar, ShownBar("我的最爱"));
    EXPECT_EQ(213, Width(bar));
    Command(kHistory);
    ASSERT_EQ(bar, ShownBar("历史"));
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ("历史", IniRead(m_profile, "Settings", "ExpBar"));
    EXPECT_EQ("213", IniRead(m_profile, "Settings", "ExpWidth"));

    // The next start shows that panel at that width; without full-window dragging the bar
    // keeps its width until the release.
    ASSERT_NO_FATAL_FAILURE(Start(FALSE));
    bar = ShownBar("历史");
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(0, LeftInFrame(bar));
    EXPECT_EQ(213, Width(bar));
    SetForegroundWindow(m_main);
    Settle();
    for (const EdgeDrag& d : {EdgeDrag{-1000, 33}, EdgeDrag{120, 153}}) {
        const int start = Width(bar);
        EXPECT_EQ(start, DragRightEdge(bar, d.dx)) << d.dx;
        EXPECT_EQ(d.width, Width(bar)) << d.dx;
    }
    // Closed by its button, the bar is not named at the close; its width is kept.
    ClickCloseButton(bar);
    EXPECT_FALSE(IsWindowVisible(bar));
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ("", IniRead(m_profile, "Settings", "ExpBar"));
    EXPECT_EQ("153", IniRead(m_profile, "Settings", "ExpWidth"));
}

}  // namespace
