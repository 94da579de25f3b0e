// Hiding and showing the running program: the boss key's message, command 32963, the system
// commands, the notification-area icon's messages, a tab protected by 33220 whose password
// dialog the test answers, a second start, and the monitor window with its keys at the close.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "FakeBrowser.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const DWORD kWait = 15000;
const int kPasswordEdit = 1086;
const UINT kTrayNotify = 0x403;

class ShowHideTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override { m_process.Kill(); }

    bool Start(const IniContents& extra)
    {
        IniContents values = {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"ConfirmCloseAll", "0"}}}};
        for (const auto& section : extra)
            for (const auto& key : section.second) values[section.first][key.first] = key.second;
        PrepareProfile(m_folder, values);
        if (!m_process.Start(m_folder.Exe(), "", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process.Id(), "XTPMainFrame", 20000);
        // The deferred start (icon, monitor) has run once the frame timer's first command
        // states are in; a short wait is enough here.
        if (m_main) Sleep(500);
        return m_main != nullptr;
    }
    bool Shown() { return IsWindowVisible(m_main) && !IsIconic(m_main); }
    bool WaitShown() { return WaitFor([&] { return Shown(); }, kWait); }
    bool WaitHidden() { return WaitFor([&] { return !IsWindowVisible(m_main); }, kWait); }
    HWND WaitForDialog(int control, DWORD ms = kWait)
    {
        HWND found = nullptr;
        WaitFor([&] {
            found = FindDialog(control, nullptr);
            return found != nullptr;
        }, ms);
        return found;
    }
    static void Press(HWND dialog, int button)
    {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
        WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWait);
    }
    // Answers the password dialog: text and OK, or Cancel when text is null.
    bool Answer(const char* text)
    {
        HWND dialog = WaitForDialog(kPasswordEdit);
        if (!dialog) return false;
        if (!text) {
            Press(dialog, IDCANCEL);
            return true;
        }
        SendMessageA(GetDlgItem(dialog, kPasswordEdit), WM_SETTEXT, 0, (LPARAM)text);
        Press(dialog, IDOK);
        return true;
    }
    // A visible dialog of the program other than except, holding control (any when < 0).
    HWND FindDialog(int control, HWND except)
    {
        return FindProcessDialog(m_process.Id(), control, except);
    }
    void Command(UINT id) { PostMessageA(m_main, WM_COMMAND, id, 0); }
    void SysCommand(UINT id) { PostMessageA(m_main, WM_SYSCOMMAND, id, 0); }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
};

TEST_F(ShowHideTest, BossKeyTrayIconAndSystemCommands)
{
    ASSERT_TRUE(Start({{"Settings",
                        {{"ShowTrayIcon", "1"}, {"MinimizeToTray", "1"}, {"CloseToTray", "1"},
                         {"CloseAllWhenCloseToTray", "1"}}}}));
    ASSERT_TRUE(WaitShown());

    struct Step
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool shownAfter;
    } steps[] = {
        {"the boss key hides", WM_HOTKEY, 0, 0, false},
        {"the boss key shows", WM_HOTKEY, 0, 0, true},
        {"32963 hides", WM_COMMAND, 32963, 0, false},
        {"a left click on the icon shows", kTrayNotify, 127, WM_LBUTTONDOWN, true},
        {"minimise goes to the tray", WM_SYSCOMMAND, SC_MINIMIZE, 0, false},
        {"a right button up on the icon does nothing", kTrayNotify, 127, WM_RBUTTONUP, false},
        {"the icon shows it again", kTrayNotify, 127, WM_LBUTTONDOWN, true},
        {"close goes to the tray", WM_SYSCOMMAND, SC_CLOSE, 0, false},
        {"32963 shows it", WM_COMMAND, 32963, 0, true},
    };
    for (const Step& step : steps) {
        PostMessageA(m_main, step.message, step.wParam, step.lParam);
        if (step.shownAfter) {
            EXPECT_TRUE(WaitShown()) << step.what;
        } else {
            EXPECT_TRUE(WaitHidden()) << step.what;
            Sleep(300);
            EXPECT_FALSE(IsWindowVisible(m_main)) << step.what;
        }
        EXPECT_TRUE(m_process.Running()) << step.what;
    }

    // The right button opens the tray menu, owned by the frame.
    PostMessageA(m_main, kTrayNotify, 127, WM_RBUTTONDOWN);
    EXPECT_TRUE(WaitFor([&] { return FindProcessWindow(m_process.Id(), "#32768") != nullptr; }, kWait));
    PostMessageA(m_main, WM_CANCELMODE, 0, 0);
    WaitFor([&] { return !FindProcessWindow(m_process.Id(), "#32768"); }, kWait);
}

TEST_F(ShowHideTest, NoWayBackMeansNoHiding)
{
    // No boss key (none set), no icon, no monitor: the hide request does nothing, and
    // minimise to the tray is an ordinary minimise.
    ASSERT_TRUE(Start({{"Settings", {{"ShowHideKey", "0"}, {"MinimizeToTray", "1"}}}}));
    ASSERT_TRUE(WaitShown());
    Command(32963);
    Sleep(800);
    EXPECT_TRUE(Shown());
    SysCommand(SC_MINIMIZE);
    EXPECT_TRUE(WaitFor([&] { return IsIconic(m_main) != FALSE; }, kWait));
    EXPECT_TRUE(IsWindowVisible(m_main));
}

TEST_F(ShowHideTest, EveryWayBackAsksForTheProtectedTabsPassword)
{
    ASSERT_TRUE(Start({{"Settings", {{"ShowTrayIcon", "1"}, {"ForbidMult", "1"}}}}));
    ASSERT_TRUE(WaitShown());
    Command(33220);
    ASSERT_TRUE(Answer("pw"));

    // Hidden: the boss key asks; the dialog shows while the frame is away; Cancel hides again.
    PostMessageA(m_main, WM_HOTKEY, 0, 0);
    ASSERT_TRUE(WaitHidden());
    PostMessageA(m_main, WM_HOTKEY, 0, 0);
    HWND dialog = WaitForDialog(kPasswordEdit);
    ASSERT_TRUE(dialog) << "the password dialog shows while the frame is minimised";
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(Shown()) << "the page stays out of sight while the password is asked";
    ASSERT_TRUE(Answer(nullptr));
    EXPECT_TRUE(WaitHidden());

    // A wrong password: the message, then hidden again.
    PostMessageA(m_main, WM_HOTKEY, 0, 0);
    ASSERT_TRUE(Answer("wrong"));
    HWND box = WaitForDialog(-1);
    ASSERT_TRUE(box);
    EXPECT_EQ(nullptr, GetDlgItem(box, kPasswordEdit));
    Press(box, IDOK);
    EXPECT_TRUE(WaitHidden());
    EXPECT_FALSE(Shown());

    // Full screen on the hidden frame: refused password, no full screen, still hidden.
    const LONG_PTR frameStyle = GetWindowLongPtrA(m_main, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME);
    Command(32845);
    ASSERT_TRUE(Answer(nullptr));
    Sleep(500);
    EXPECT_FALSE(Shown()) << "a refused password keeps the page out of sight";
    EXPECT_EQ(frameStyle, GetWindowLongPtrA(m_main, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME))
        << "full screen stayed off";

    // A second start posts the show request and ends at once, without waiting for the answer.
    {
        Process second;
        ASSERT_TRUE(second.Start(m_folder.Exe(), "", m_folder.Path()));
        EXPECT_NE(-1000, second.Wait(kWait)) << "the second start waited on the password";
    }
    ASSERT_TRUE(Answer("pw"));
    EXPECT_TRUE(WaitShown());

    // Minimised: a plain restore from outside is refused; the system's restore (0xF122, as
    // the taskbar sends it) and maximise ask.
    SysCommand(SC_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(m_main) != FALSE; }, kWait));
    ShowWindow(m_main, SW_RESTORE);
    Sleep(500);
    EXPECT_TRUE(IsIconic(m_main)) << "WM_QUERYOPEN refused the restore";
    SysCommand(0xF122);
    ASSERT_TRUE(Answer(nullptr));
    Sleep(300);
    EXPECT_TRUE(IsIconic(m_main));
    SysCommand(SC_MAXIMIZE);
    ASSERT_TRUE(Answer("pw"));
    EXPECT_TRUE(WaitShown());
    EXPECT_TRUE(m_process.Running());
}

// A refused password leaves a hidden frame hidden, whatever way back asked and whether any
// way back is left; nothing else shows it meanwhile.
TEST_F(ShowHideTest, ARefusedPasswordLeavesAHiddenFrameHidden)
{
    // No boss key, no icon: the monitor window is the way back.
    ASSERT_TRUE(Start({{"Settings", {{"ShowHideKey", "0"}, {"ShowTrayIcon", "0"}, {"ForbidMult", "1"}}}}));
    ASSERT_TRUE(WaitShown());
    Command(33106);
    HWND monitor = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        monitor = FindProcessWindow(m_process.Id(), "#32770");
        return monitor != nullptr;
    }, kWait));
    Command(33220);
    ASSERT_TRUE(Answer("pw"));
    Command(32963);
    ASSERT_TRUE(WaitHidden());

    // Stays hidden for a while after the dialogs are gone.
    auto staysHidden = [&](const char* what) {
        EXPECT_TRUE(WaitHidden()) << what;
        const double until = NowMs() + 1000;
        while (NowMs() < until) {
            if (IsWindowVisible(m_main)) {
                ADD_FAILURE() << what << ": the frame came back " << (IsIconic(m_main) ? "minimised" : "restored");
                return;
            }
            Sleep(20);
        }
    };
    auto refuse = [&](const char* what, const char* typed) {
        ASSERT_TRUE(Answer(typed)) << what;
        if (typed) {
            HWND box = nullptr;
            WaitFor([&] {
                box = FindDialog(-1, monitor);
                return box != nullptr;
            }, kWait);
            ASSERT_TRUE(box && !GetDlgItem(box, kPasswordEdit)) << what << ": the wrong-password message";
            Press(box, IDOK);
        }
        staysHidden(what);
    };

    struct Way
    {
        const char* what;
        HWND target;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* typed;  // null: Cancel
    } ways[] = {
        {"the boss key, Cancel", m_main, WM_HOTKEY, 0, 0, nullptr},
        {"the boss key, wrong", m_main, WM_HOTKEY, 0, 0, "wrong"},
        {"the icon's click, Cancel", m_main, kTrayNotify, 127, WM_LBUTTONDOWN, nullptr},
        {"the monitor's double click, wrong", monitor, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5), "wrong"},
        {"command 32963, Cancel", m_main, WM_COMMAND, 32963, 0, nullptr},
        {"full screen, Cancel", m_main, WM_COMMAND, 32845, 0, nullptr},
    };
    for (const Way& way : ways) {
        PostMessageA(way.target, way.message, way.wParam, way.lParam);
        refuse(way.what, way.typed);
    }

    // Shows from outside the way back do not bring it back.
    ShowWindow(m_main, SW_SHOWNORMAL);
    SysCommand(SC_RESTORE);
    staysHidden("a show and a restore from outside");

    // With the monitor hidden too no way back is left: a refused password still keeps the
    // frame hidden (a second start can bring it back), the right one shows it.
    Command(33106);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(monitor); }, kWait));
    PostMessageA(m_main, WM_HOTKEY, 0, 0);
    refuse("no way back left, Cancel", nullptr);
    PostMessageA(m_main, WM_HOTKEY, 0, 0);
    ASSERT_TRUE(Answer("pw"));
    EXPECT_TRUE(WaitShown());
    EXPECT_TRUE(m_process.Running());
}

TEST_F(ShowHideTest, MonitorWindowAndItsKeys)
{
    ASSERT_TRUE(Start({{"Settings", {{"MonitorTrans", "150"}, {"ShowHideKey", "0"}}},
                       {"Monitor", {{"top", "100"}, {"left", "200"}}}}));
    ASSERT_TRUE(WaitShown());
    Command(33106);
    HWND monitor = WaitForDialog(-1);
    ASSERT_TRUE(monitor);
    RECT r;
    GetWindowRect(monitor, &r);
    EXPECT_EQ(200, r.left);
    EXPECT_EQ(100, r.top);
    EXPECT_EQ(32, r.right - r.left);
    EXPECT_EQ(32, r.bottom - r.top);
    LONG_PTR ex = GetWindowLongPtrA(monitor, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_ACCEPTFILES);
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(monitor, nullptr, &alpha, nullptr));
    EXPECT_EQ(150, alpha);

    // With the monitor as the only way back, the frame hides and the monitor stays; a double
    // click on it brings the frame back.
    Command(32963);
    ASSERT_TRUE(WaitHidden());
    EXPECT_TRUE(IsWindowVisible(monitor));
    PostMessageA(monitor, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(WaitShown());

    // 33106 hides it and shows it again; the close writes its place and state.
    Command(33106);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(monitor); }, kWait));
    EXPECT_TRUE(IsWindow(monitor)) << "hidden, not destroyed";
    Command(33106);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(monitor) != FALSE; }, kWait));
    SetWindowPos(monitor, nullptr, 240, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    EXPECT_NE(-1000, m_process.Wait(kWait));
    std::string profile = m_folder.UserFile("PlenqExplorer.ini");
    EXPECT_EQ("1", IniRead(profile, "Monitor", "ShowMonitor"));
    EXPECT_EQ("130", IniRead(profile, "Monitor", "top"));
    EXPECT_EQ("240", IniRead(profile, "Monitor", "left"));

    // The next start shows it where it was.
    ASSERT_TRUE(m_process.Start(m_folder.Exe(), "", m_folder.Path()));
    m_main = WaitForProcessWindow(m_process.Id(), "XTPMainFrame", 20000);
    ASSERT_TRUE(m_main);
    monitor = WaitForDialog(-1);
    ASSERT_TRUE(monitor);
    GetWindowRect(monitor, &r);
    EXPECT_EQ(240, r.left);
    EXPECT_EQ(130, r.top);
}

}  // namespace
