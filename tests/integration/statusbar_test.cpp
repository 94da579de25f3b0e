// The running program's status bar: its own progress control in place of the common one, and
// the command toolbar in pane 2.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "TestSupport.h"
#include "TabReader.h"

using namespace plenqtest;

TEST(StatusBar, HostsThePercentProgressControlAndTheCommandToolbar)
{
    ProgramFolder folder;
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), "XTPMainFrame", 20000);
    ASSERT_NE(nullptr, main);
    HWND bar = GetDlgItem(main, 59393);
    ASSERT_NE(nullptr, bar);
    EXPECT_FALSE(IsWindowVisible(bar)) << "the status bar starts hidden";

    HWND progress = GetDlgItem(bar, 17234);
    ASSERT_NE(nullptr, progress);
    // The style bit is read instead of calling IsWindowVisible, which would report false here
    // anyway because the parent bar is hidden.
    EXPECT_FALSE(GetWindowLongA(progress, GWL_STYLE) & WS_VISIBLE);
    // PBM_SETSTEP returns the previous step, so a result of 1 means the step was already 1, and
    // setting 1 again leaves it unchanged.
    EXPECT_EQ(1, SendMessageA(progress, PBM_SETSTEP, 1, 0)) << "its own step of 1, not the common control's 10";
    // With wParam TRUE the message returns the range's low limit, and with FALSE its high limit.
    EXPECT_EQ(0, SendMessageA(progress, PBM_GETRANGE, TRUE, 0));
    EXPECT_EQ(100, SendMessageA(progress, PBM_GETRANGE, FALSE, 0)) << "the frame's range";
    // The message returns the previous colour, so getting CLR_DEFAULT back means no bar colour had
    // been set.
    EXPECT_EQ((LRESULT)CLR_DEFAULT, SendMessageA(progress, PBM_SETBARCOLOR, 0, CLR_DEFAULT));

    HWND toolbar = FindDescendant(bar, "ToolbarWindow32", 59396);
    ASSERT_NE(nullptr, toolbar);
    EXPECT_EQ(13, SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    // A result of -1 would mean no button carries that command.
    EXPECT_GE(SendMessageA(toolbar, TB_COMMANDTOINDEX, 32854, 0), 0);
    p.Kill();
}
