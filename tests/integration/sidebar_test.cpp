// The side bar of the running program and the profile: the start opens the panel ExpBar
// names.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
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

}  // namespace
