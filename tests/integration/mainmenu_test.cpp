// The main menu and keys in the running program: the address bar's menu buttons open popups
// of the loaded menu, the function keys act through the main window's key table, and Exit
// closes the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;

// The popup menu window the program shows now, or null after the time-out.
HWND WaitForPopupMenu(DWORD pid)
{
    HWND popup = nullptr;
    WaitFor([&] { return (popup = FindProcessWindow(pid, "#32768")) != nullptr; }, kWait);
    return popup;
}

TEST(MainMenu, ButtonsKeysAndExitInTheRunningProgram)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}}});
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    HWND strip = FindTabStrip(main);
    ASSERT_NE(nullptr, strip);
    ASSERT_TRUE(WaitFor([&] { return TabCount(strip) == 1; }, kWait));

    // Each button opens a popup of the menu the program loaded (which popup, the unit tests
    // check in-process: menus cannot be read from another process under Wine).
    for (UINT button : {65000u, 65001u, 65002u, 65003u}) {
        PostMessageA(main, WM_COMMAND, button, 0);
        HWND popup = WaitForPopupMenu(p.Id());
        ASSERT_NE(nullptr, popup) << button;
        RECT r = {};
        GetWindowRect(popup, &r);
        EXPECT_GT(r.bottom - r.top, 0) << button;
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(popup) || !IsWindowVisible(popup); }, kWait)) << button;
    }

    // F1 opens a blank tab and F4 closes the tab shown, through the key table.
    const struct
    {
        UINT key;
        int tabs;
    } keys[] = {{VK_F1, 2}, {VK_F1, 3}, {VK_F4, 2}};
    for (const auto& k : keys) {
        PostMessageA(main, WM_KEYDOWN, k.key, 0);
        PostMessageA(main, WM_KEYUP, k.key, 0xC0000000);
        EXPECT_TRUE(WaitFor([&] { return TabCount(strip) == k.tabs; }, kWait)) << k.key << " " << k.tabs;
    }

    // Exit: the program closes as from its close button and ends.
    PostMessageA(main, WM_COMMAND, 57665, 0);
    EXPECT_NE(-1000, p.Wait(kWait)) << "Exit ends the program";
}

}  // namespace
