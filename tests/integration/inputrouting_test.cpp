// Input routing in the running program (with the fake browser control): keys posted to the
// real address box, the wheel over the page and over the tab strip, the keyboard's browser
// keys, and the status text of a hovered undo-close item.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const int kAddressBoxId = 59393;
const DWORD kWait = 15000;

class InputRoutingProgramTest : public ::testing::Test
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
        return m_main && m_strip && WaitFor([&] { return ShownPage() == "http://first.test/"; }, kWait);
    }
    std::string ShownPage() { return TabPage(ActiveMdiChild(m_main)); }
    HWND AddressEdit() const
    {
        return FindDescendant(FindDescendant(m_main, "ComboBoxEx32", kAddressBoxId), "Edit");
    }
    HWND Focus() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(m_main, nullptr), &info);
        return info.hwndFocus;
    }
    // The fake control of the tab shown.
    FakeBrowserDriver ShownControl()
    {
        std::vector<HWND> fakes = FakeBrowserDriver::FindBelow(ActiveMdiChild(m_main));
        return FakeBrowserDriver(fakes.empty() ? nullptr : fakes[0]);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

}  // namespace

TEST_F(InputRoutingProgramTest, EscapeInTheAddressBoxRestoresThePageAddressThenGoesToThePage)
{
    ASSERT_TRUE(Start());
    HWND edit = AddressEdit();
    ASSERT_TRUE(edit);
    FakeBrowserDriver control = ShownControl();
    ASSERT_TRUE(control.Ok());
    long stops = control.GetInt("stops");
    // Alt+D's command gives the address box the keyboard.
    PostMessageA(m_main, WM_COMMAND, 32849, 0);
    ASSERT_TRUE(WaitFor([&] { return Focus() == edit; }, kWait));
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) "http://edited.test/");
    PostKeyPress(edit, VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return WindowText(edit) == "http://first.test/"; }, kWait)) << WindowText(edit);
    EXPECT_EQ(edit, Focus());
    // On the page's own address Escape hands the keyboard to the page.
    PostKeyPress(edit, VK_ESCAPE);
    HWND tab = ActiveMdiChild(m_main);
    EXPECT_TRUE(WaitFor([&] { return Focus() && IsChild(tab, Focus()); }, kWait));
    EXPECT_EQ(1, TabCount(m_strip));
    // The box kept its Escapes from the Stop key; on the page Escape stops it.
    EXPECT_EQ(stops, control.GetInt("stops"));
    PostKeyPress(Focus(), VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return control.GetInt("stops") == stops + 1; }, kWait)) << control.GetInt("stops");
}

TEST_F(InputRoutingProgramTest, TheWheelScrollsThePageAndOverTheStripSwitchesTabs)
{
    ASSERT_TRUE(Start());
    FakeBrowserDriver first = ShownControl();
    ASSERT_TRUE(first.Ok());
    RECT window;
    GetWindowRect(m_main, &window);
    LPARAM overPage = MAKELPARAM(window.left + 200, window.bottom - 100);
    SendMessageA(m_main, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), overPage);
    EXPECT_TRUE(WaitFor([&] { return first.GetInt("scrolly") == 50; }, kWait)) << first.GetInt("scrolly");
    EXPECT_EQ(2, first.GetInt("scrollcalls"));

    // Over the tab strip the wheel shows the previous tab (up) or the next one (down), round
    // the ends; no page scrolls.
    for (int tabs = 2; tabs <= 3; ++tabs) {
        PostMessageA(m_main, WM_APPCOMMAND, (WPARAM)m_main, MAKELPARAM(0, APPCOMMAND_NEW));
        ASSERT_TRUE(WaitFor([&] { return TabCount(m_strip) == tabs && TabSelection(m_strip) == tabs - 1; }, kWait));
    }
    RECT strip;
    GetWindowRect(m_strip, &strip);
    LPARAM overStrip = MAKELPARAM(strip.right - 150, strip.top + 6);
    const struct
    {
        short delta;
        int shown;
    } turns[] = {{120, 1}, {120, 0}, {120, 2}, {-120, 0}, {-120, 1}, {120, 0}};
    for (const auto& turn : turns) {
        PostMessageA(m_strip, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)turn.delta), overStrip);
        EXPECT_TRUE(WaitFor([&] { return TabSelection(m_strip) == turn.shown; }, kWait))
            << turn.delta << " " << TabSelection(m_strip);
        PumpMessages(100);
        EXPECT_EQ(turn.shown, TabSelection(m_strip));
    }
    ASSERT_EQ(first.Window(), ShownControl().Window());
    // The address box gives its wheel to the page.
    HWND edit = AddressEdit();
    ASSERT_TRUE(edit);
    PostMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), overPage);
    EXPECT_TRUE(WaitFor([&] { return first.GetInt("scrollcalls") == 4; }, kWait));
    PumpMessages(300);
    EXPECT_EQ(4, first.GetInt("scrollcalls"));
    EXPECT_EQ(0, first.GetInt("scrolly"));
}

TEST_F(InputRoutingProgramTest, BrowserKeysAndTheHoveredUndoCloseItem)
{
    ASSERT_TRUE(Start());
    FakeBrowserDriver control = ShownControl();
    ASSERT_TRUE(control.Navigate(L"http://second.test/"));
    ASSERT_TRUE(WaitFor([&] { return ShownPage() == "http://second.test/"; }, kWait));
    auto appCommand = [&](int code) { PostMessageA(m_main, WM_APPCOMMAND, (WPARAM)m_main, MAKELPARAM(0, code)); };
    appCommand(APPCOMMAND_BROWSER_BACKWARD);
    EXPECT_TRUE(WaitFor([&] { return ShownPage() == "http://first.test/"; }, kWait)) << ShownPage();
    appCommand(APPCOMMAND_BROWSER_FORWARD);
    EXPECT_TRUE(WaitFor([&] { return ShownPage() == "http://second.test/"; }, kWait)) << ShownPage();
    long refreshes = control.GetInt("refreshes");
    appCommand(APPCOMMAND_BROWSER_REFRESH);
    EXPECT_TRUE(WaitFor([&] { return control.GetInt("refreshes") == refreshes + 1; }, kWait));

    // A new tab by the keyboard's New key, then the Close key closes it; its page is the first
    // undo-close item, whose address shows while the item is hovered.
    appCommand(APPCOMMAND_NEW);
    ASSERT_TRUE(WaitFor([&] { return TabCount(m_strip) == 2 && TabSelection(m_strip) == 1; }, kWait));
    FakeBrowserDriver blank = ShownControl();
    ASSERT_TRUE(blank.Navigate(L"http://closed.test/"));
    ASSERT_TRUE(WaitFor([&] { return ShownPage() == "http://closed.test/"; }, kWait));
    appCommand(APPCOMMAND_CLOSE);
    ASSERT_TRUE(WaitFor([&] { return TabCount(m_strip) == 1; }, kWait));
    HWND status = FindDescendant(m_main, "msctls_statusbar32", 59393);
    ASSERT_TRUE(status);
    HMENU menu = CreatePopupMenu();
    SendMessageA(m_main, WM_MENUSELECT, MAKEWPARAM(25088, 0), (LPARAM)menu);
    EXPECT_TRUE(WaitFor([&] { return WindowText(status) == "http://closed.test/"; }, kWait)) << WindowText(status);
    // An id one below the ring's range posts nothing.
    SendMessageA(status, WM_SETTEXT, 0, (LPARAM) "unchanged");
    SendMessageA(m_main, WM_MENUSELECT, MAKEWPARAM(25087, 0), (LPARAM)menu);
    PumpMessages(300);
    EXPECT_EQ("unchanged", WindowText(status));
    DestroyMenu(menu);
}
