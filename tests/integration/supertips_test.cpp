// The super tips in the running program, with the real pointer: a button of the status bar's
// toolbar, the tab strip (a caption button, a tab, its empty part) and the address bar. Each
// shows its rich tip window ("XSuperTooltip") where the tip belongs, and leaving or clicking
// hides it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include "tabs/BrowserTabCtrl.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;

BOOL CALLBACK CollectTips(HWND hwnd, LPARAM param)
{
    auto* found = (std::pair<DWORD, std::vector<HWND>>*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != found->first) return TRUE;
    char cls[64] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpiA(cls, "XSuperTooltip") == 0 || lstrcmpiA(cls, "tooltips_class32") == 0)
        if (IsWindowVisible(hwnd)) found->second.push_back(hwnd);
    return TRUE;
}

class SuperTipsProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }
    bool Start()
    {
        IniContents values;
        values["Settings"]["ConfirmExit"] = "0";
        PrepareProfile(m_folder, values);
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), "http://first.test/", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip && WaitFor([&] { return TabPage(ActiveMdiChild(m_main)) == "http://first.test/"; }, kWait);
    }
    // The visible tip windows of the program: rich ones and common-control ones.
    std::vector<HWND> VisibleTips(const char* className)
    {
        std::pair<DWORD, std::vector<HWND>> found(m_process->Id(), {});
        EnumWindows(CollectTips, (LPARAM)&found);
        std::vector<HWND> out;
        for (HWND h : found.second) {
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpiA(cls, className) == 0) out.push_back(h);
        }
        return out;
    }
    // Rests the pointer at a screen point (arriving from one pixel away) and waits for a rich tip.
    HWND RestAt(POINT screen, DWORD waitMs = 3000)
    {
        SendMouseAt(POINT{screen.x - 1, screen.y});
        Sleep(50);
        SendMouseAt(screen);
        HWND tip = nullptr;
        WaitFor([&] {
            std::vector<HWND> tips = VisibleTips("XSuperTooltip");
            tip = tips.empty() ? nullptr : tips[0];
            return tip != nullptr;
        }, waitMs);
        return tip;
    }
    bool NoRichTipWithin(DWORD ms)
    {
        return WaitFor([&] { return VisibleTips("XSuperTooltip").empty(); }, ms);
    }
    POINT ClientToScreenPt(HWND hwnd, int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

}  // namespace

TEST_F(SuperTipsProgramTest, StatusBarToolbarTabStripAndAddressBar)
{
    ASSERT_TRUE(Start());
    SetForegroundWindow(m_main);

    // The status bar's toolbar: a button's rich tip above the bar, no common-control tip. The
    // button is page dragging, whose command has a tip text ("\n使用鼠标拖动页面"); a command
    // without one (the collector's) shows nothing.
    HWND status = GetDlgItem(m_main, 59393);
    ASSERT_NE(nullptr, status);
    PostMessageA(m_main, WM_COMMAND, 59393, (LPARAM)status);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(status) != FALSE; }, kWait));
    HWND toolbar = GetDlgItem(status, 59396);
    ASSERT_NE(nullptr, toolbar);
    const int dragIndex = (int)SendMessageA(toolbar, TB_COMMANDTOINDEX, 61206, 0);
    ASSERT_GE(dragIndex, 0);
    // The frame lays its bars out again after the status bar shows: rest on the button once
    // it has stopped moving, and again if a late layout moved it away from the pointer.
    HWND tip = nullptr;
    for (int attempt = 0; attempt < 2 && !tip; ++attempt) {
        POINT onButton = {};
        ASSERT_TRUE(WaitFor([&] {
            RECT button = ToolbarItemRect(toolbar, dragIndex);
            POINT center = ClientToScreenPt(toolbar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
            bool steady = !IsRectEmpty(&button) && center.x == onButton.x && center.y == onButton.y;
            onButton = center;
            if (!steady) Sleep(150);
            return steady;
        }, kWait));
        // The pointer's messages go to the window on top there: nothing else may cover the bar.
        HWND under = WindowFromPoint(onButton);
        ASSERT_EQ(toolbar, under) << "a window of class \"" << ClassName(under) << "\" lies over the status bar's toolbar";
        tip = RestAt(onButton);
    }
    ASSERT_NE(nullptr, tip) << "no rich tip over the status bar's toolbar";
    RECT tipRect, barRect;
    GetWindowRect(tip, &tipRect);
    GetWindowRect(toolbar, &barRect);
    EXPECT_LE(tipRect.top, barRect.top) << "the tip moves above the bar at the screen's bottom";
    EXPECT_GT(tipRect.right - tipRect.left, 20);
    PumpMessages(300);
    EXPECT_TRUE(VisibleTips("tooltips_class32").empty()) << "the toolbar shows a tip of its own";
    // Leaving for the page hides it, though the page relays nothing to the bar.
    RECT mainRect;
    GetWindowRect(m_main, &mainRect);
    SendMouseAt(POINT{(mainRect.left + mainRect.right) / 2, (mainRect.top + mainRect.bottom) / 2});
    EXPECT_TRUE(NoRichTipWithin(3000)) << "the status bar's tip stays after the pointer left";

    // The tab strip: a caption button gets a short text just below the cursor.
    RECT stripClient;
    GetClientRect(m_strip, &stripClient);
    RECT close = TabStripGeometry::CaptionButton(2, stripClient.right);
    POINT onClose = ClientToScreenPt(m_strip, (close.left + close.right) / 2, (close.top + close.bottom) / 2);
    tip = RestAt(onClose);
    ASSERT_NE(nullptr, tip) << "no tip over the close button";
    GetWindowRect(tip, &tipRect);
    EXPECT_EQ(onClose.y + 4, tipRect.top);
    EXPECT_EQ(onClose.x, tipRect.left);
    const int shortHeight = tipRect.bottom - tipRect.top;
    // A click hides it at once: the middle button, since the right one opens a context menu
    // there (whose loop would take the pointer from the rest of the test) and the left one
    // closes the window.
    SendMouseAt(onClose, MOUSEEVENTF_MIDDLEDOWN);
    SendMouseAt(onClose, MOUSEEVENTF_MIDDLEUP);
    EXPECT_TRUE(NoRichTipWithin(1000));
    SendMouseAt(POINT{mainRect.left + 300, (mainRect.top + mainRect.bottom) / 2});
    NoRichTipWithin(2000);

    // The empty part of the strip: the hot-key help at the strip's bottom edge.
    RECT stripRect;
    GetWindowRect(m_strip, &stripRect);
    POINT empty = {stripRect.right - 220, stripRect.bottom - 4};
    tip = RestAt(empty);
    ASSERT_NE(nullptr, tip) << "no hot-key help over the strip's empty part";
    GetWindowRect(tip, &tipRect);
    EXPECT_EQ(stripRect.bottom, tipRect.top);
    EXPECT_EQ(empty.x, tipRect.left);
    EXPECT_GT(tipRect.bottom - tipRect.top, shortHeight * 3) << "the help lists the hot keys";
    SendMouseAt(POINT{mainRect.left + 300, (mainRect.top + mainRect.bottom) / 2});
    NoRichTipWithin(2000);

    // Over a tab itself nothing shows.
    RECT tabRect;
    ASSERT_TRUE(RemoteItemRect(m_strip, TCM_GETITEMRECT, 0, tabRect));
    POINT onTab = ClientToScreenPt(m_strip, (tabRect.left + tabRect.right) / 2 - 10, (tabRect.top + tabRect.bottom) / 2 + 12);
    EXPECT_EQ(nullptr, RestAt(onTab, 1500)) << "a tip over a tab";
    SendMouseAt(POINT{mainRect.left + 300, (mainRect.top + mainRect.bottom) / 2});
    NoRichTipWithin(2000);

    // The address bar: its tip below the bar.
    HWND address = FindDescendant(m_main, "ComboBoxEx32", 59393);
    ASSERT_NE(nullptr, address);
    HWND addressBar = GetParent(address);
    RECT addressRect, barWindow;
    GetWindowRect(address, &addressRect);
    GetWindowRect(addressBar, &barWindow);
    POINT onAddress = {addressRect.left + 40, (addressRect.top + addressRect.bottom) / 2};
    tip = RestAt(onAddress);
    ASSERT_NE(nullptr, tip) << "no tip over the address bar";
    GetWindowRect(tip, &tipRect);
    EXPECT_EQ(barWindow.bottom, tipRect.top);
    // Deactivating the program hides it at once.
    PostMessageA(tip, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(NoRichTipWithin(1000));
}
