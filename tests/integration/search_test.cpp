// Searching in the real program (with the fake browser control): the keywords of the search
// box, the search strip beside the address box with its engine buttons, a search from the box,
// a click on an engine button, and the function keys as quick keys and as their own actions.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "RemoteBuffer.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const int kSearchBoxId = 59395;
const int kStripId = 59392;
const DWORD kWait = 15000;

// The smallest width of a rebar band of the program, by the band's id; -1 when unknown.
int BandMinWidth(HANDLE process, HWND rebar, UINT bandId)
{
    int index = (int)SendMessageA(rebar, RB_IDTOINDEX, bandId, 0);
    if (index < 0) return -1;
    REBARBANDINFOA band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILDSIZE;
    RemoteBuffer remote(process, sizeof band);
    if (!remote.Remote() || !remote.Write(&band, sizeof band) ||
        !SendMessageA(rebar, RB_GETBANDINFOA, (WPARAM)index, (LPARAM)remote.Remote()) || !remote.Read(&band, sizeof band))
        return -1;
    return (int)band.cxMinChild;
}

class SearchProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }

    bool Start(const IniContents& extra)
    {
        IniContents values = extra;
        values["Settings"]["ConfirmExit"] = "0";
        PrepareProfile(m_folder, values);
        std::string engines = m_folder.UserFile("SearchEngine.ini");
        DeleteFileA(engines.c_str());
        IniWrite(engines, "SearchEngine", "N0", "One");
        IniWrite(engines, "SearchEngine", "S0", "http://one.test/?q=%s");
        IniWrite(engines, "SearchEngine", "N1", "Two");
        IniWrite(engines, "SearchEngine", "S1", "http://two.test/?q=%u");
        IniWrite(engines, "SearchEngine", "I1", "two.ico");
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), "http://first.test/", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip && WaitFor([&] { return TabPages(m_main).size() == 1; }, kWait);
    }

    HWND SearchBox() const { return FindDescendant(m_main, "ComboBoxEx32", kSearchBoxId); }
    bool WaitForPages(const std::vector<std::string>& pages)
    {
        return WaitFor(
            [&] {
                std::vector<std::string> shown = TabPages(m_main);
                std::sort(shown.begin(), shown.end());
                std::vector<std::string> want = pages;
                std::sort(want.begin(), want.end());
                return shown == want;
            },
            kWait);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

}  // namespace

TEST_F(SearchProgramTest, SearchBoxStripAndQuickKeys)
{
    IniContents values;
    values["Settings"]["UseSC"] = "1";
    values["Shortcuts"]["F2"] = "http://qa.test/ | http://qb.test/";
    values["SearchKey"]["key0"] = "first words";
    values["SearchKey"]["key1"] = "second";
    ASSERT_TRUE(Start(values));

    // The keywords fill the search box, the first selected.
    HWND search = SearchBox();
    ASSERT_TRUE(search);
    EXPECT_EQ(2, (int)SendMessageA(search, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, (int)SendMessageA(search, CB_GETCURSEL, 0, 0));
    HWND edit = FindDescendant(search, "Edit");
    EXPECT_EQ("first words", WindowText(edit));

    // The strip: the box's separator, the search button, a separator, the one engine with an
    // icon, a separator, highlight, find, match case and whole word; the search box stands
    // over its first slot.
    HWND strip = FindDescendant(GetParent(search), "ToolbarWindow32", kStripId);
    ASSERT_TRUE(strip);
    EXPECT_EQ(9, (int)SendMessageA(strip, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(1, (int)SendMessageA(strip, TB_COMMANDTOINDEX, 61212, 0));
    EXPECT_EQ(3, (int)SendMessageA(strip, TB_COMMANDTOINDEX, 30208 + 1, 0));
    EXPECT_EQ(6, (int)SendMessageA(strip, TB_COMMANDTOINDEX, 33112, 0));
    RECT boxRect, stripRect;
    GetWindowRect(search, &boxRect);
    GetWindowRect(strip, &stripRect);
    EXPECT_GE(boxRect.left, stripRect.left);
    EXPECT_LE(boxRect.right, stripRect.left + ToolbarItemRect(strip, 0).right);
    EXPECT_TRUE(IsWindowVisible(search));

    // The search button searches the box's words with the built-in engine.
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)"中文 x");
    PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(61212, BN_CLICKED), (LPARAM)strip);
    ASSERT_TRUE(WaitForPages({"http://first.test/", "http://www.baidu.com/s?wd=%D6%D0%CE%C4%20x"}));

    // The search button's arrow opens the engine menu.
    RECT searchButton = ToolbarItemRect(strip, 1);
    LPARAM arrow = MAKELPARAM(searchButton.right - 4, (searchButton.top + searchButton.bottom) / 2);
    PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, arrow);
    PostMessageA(strip, WM_LBUTTONUP, 0, arrow);
    HWND menu = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (menu = FindProcessWindow(m_process->Id(), "#32768")) != nullptr; }, kWait));
    if (menu) {
        PostMessageA(m_main, WM_CANCELMODE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !FindProcessWindow(m_process->Id(), "#32768"); }, kWait));
    }

    // A click on the engine's button searches with that engine.
    RECT button = ToolbarItemRect(strip, 3);
    LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(strip, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(WaitForPages({"http://first.test/", "http://www.baidu.com/s?wd=%D6%D0%CE%C4%20x",
                              "http://two.test/?q=%E4%B8%AD%E6%96%87%20x"}));

    // F2 opens its two pages; F4 without a page of its own closes the tab shown.
    PostKeyPress(m_main, VK_F2);
    ASSERT_TRUE(WaitForPages({"http://first.test/", "http://www.baidu.com/s?wd=%D6%D0%CE%C4%20x",
                              "http://two.test/?q=%E4%B8%AD%E6%96%87%20x", "http://qa.test/", "http://qb.test/"}));
    int before = TabCount(m_strip);
    PostKeyPress(m_main, VK_F4);
    EXPECT_TRUE(WaitFor([&] { return TabCount(m_strip) == before - 1; }, kWait));
}

// The two dialogs of the running program: an engine inserted in the engine dialog gets its
// button on the strip and is written to SearchEngine.ini; a page set for F3 in the quick-key
// dialog is written to the profile and opens with F3.
// The strip's Match Case and Match Whole Word are check buttons that show the search switches:
// as the profile starts them, and again after each command changes one, whichever way it came.
TEST_F(SearchProgramTest, MatchCaseAndWholeWordButtonsShowTheSwitches)
{
    IniContents values;
    values["Search"]["SearchMatchCase"] = "1";
    values["Search"]["SearchMatchWhole"] = "0";
    ASSERT_TRUE(Start(values));
    HWND search = SearchBox();
    ASSERT_TRUE(search);
    HWND strip = FindDescendant(GetParent(search), "ToolbarWindow32", kStripId);
    ASSERT_TRUE(strip);
    const UINT kMatchCase = 33148, kMatchWhole = 33149;
    int count = (int)SendMessageA(strip, TB_BUTTONCOUNT, 0, 0);
    EXPECT_EQ(count - 2, (int)SendMessageA(strip, TB_COMMANDTOINDEX, kMatchCase, 0));
    EXPECT_EQ(count - 1, (int)SendMessageA(strip, TB_COMMANDTOINDEX, kMatchWhole, 0));
    auto checked = [&](UINT id) { return SendMessageA(strip, TB_ISBUTTONCHECKED, id, 0) != 0; };
    auto shows = [&](bool matchCase, bool matchWhole) {
        return WaitFor([&] { return checked(kMatchCase) == matchCase && checked(kMatchWhole) == matchWhole; }, kWait);
    };
    EXPECT_TRUE(shows(true, false)) << "as the profile starts them";
    // From the menu or a gesture: the command alone.
    PostMessageA(m_main, WM_COMMAND, kMatchWhole, 0);
    EXPECT_TRUE(shows(true, true));
    PostMessageA(m_main, WM_COMMAND, kMatchCase, 0);
    EXPECT_TRUE(shows(false, true));
    // A click on the button itself: it turns the switch back on and stays checked.
    RECT r = ToolbarItemRect(strip, count - 2);
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(strip, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(shows(true, true));
    // The switches reach the profile with the other settings at the close.
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    ASSERT_NE(-1000, m_process->Wait(kWait));
    EXPECT_EQ("1", IniRead(m_folder.UserFile("PlenqExplorer.ini"), "Search", "SearchMatchCase"));
    EXPECT_EQ("1", IniRead(m_folder.UserFile("PlenqExplorer.ini"), "Search", "SearchMatchWhole"));
}

TEST_F(SearchProgramTest, DialogsOfTheRunningProgram)
{
    IniContents values;
    values["Settings"]["UseSC"] = "1";
    ASSERT_TRUE(Start(values));
    HWND search = SearchBox();
    ASSERT_TRUE(search);
    HWND strip = FindDescendant(GetParent(search), "ToolbarWindow32", kStripId);
    ASSERT_TRUE(strip);
    EXPECT_EQ(9, (int)SendMessageA(strip, TB_BUTTONCOUNT, 0, 0));

    PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(33011, 0), 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindProcessWindow(m_process->Id(), "#32770")) != nullptr; }, kWait));
    HWND list = GetDlgItem(dialog, 1129);
    EXPECT_EQ((std::vector<std::string>{"One", "Two"}), ListColumnTexts(list, 0));
    SetDlgItemTextA(dialog, 1016, "Three");
    SetDlgItemTextA(dialog, 1133, "http://three.test/?q=%s");
    SetDlgItemTextA(dialog, 1017, "three.ico");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), (LPARAM)GetDlgItem(dialog, 1002));
    EXPECT_EQ((std::vector<std::string>{"One", "Two", "Three"}), ListColumnTexts(list, 0));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    // A second engine button; the file follows on its writer.
    EXPECT_TRUE(WaitFor([&] { return SendMessageA(strip, TB_BUTTONCOUNT, 0, 0) == 10; }, kWait));
    EXPECT_EQ(4, (int)SendMessageA(strip, TB_COMMANDTOINDEX, 30208 + 2, 0));
    // The bar's band keeps room for the box and the two engine buttons.
    RECT slot = ToolbarItemRect(strip, 3);
    HWND bar = GetParent(search);
    EXPECT_EQ(150 + 2 * (slot.right - slot.left), BandMinWidth(m_process->Handle(), GetParent(bar), 32958));
    std::string engines = m_folder.UserFile("SearchEngine.ini");
    EXPECT_TRUE(WaitFor([&] { return IniRead(engines, "SearchEngine", "I2") == "three.ico"; }, kWait));
    EXPECT_EQ("http://three.test/?q=%s", IniRead(engines, "SearchEngine", "S2"));

    PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(32906, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindProcessWindow(m_process->Id(), "#32770")) != nullptr; }, kWait));
    SendDlgItemMessageA(dialog, 1041, CB_SETCURSEL, 1, 0);
    SetDlgItemTextA(dialog, 1019, "http://f3.test/");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1043, BN_CLICKED), (LPARAM)GetDlgItem(dialog, 1043));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    // The frame writes the keys after the dialog has gone.
    std::string profile = m_folder.UserFile("PlenqExplorer.ini");
    EXPECT_TRUE(WaitFor([&] { return IniRead(profile, "Shortcuts", "F3") == "http://f3.test/"; }, kWait));
    PostKeyPress(m_main, VK_F3);
    EXPECT_TRUE(WaitForPages({"http://first.test/", "http://f3.test/"}));
}
