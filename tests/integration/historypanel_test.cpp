// The running program's history panel on a History folder of the test prefix: the View
// command shows the side bar captioned with the panel's title and the folder's periods, the
// same command hides it, and showing it again reads today's period anew; the panel is the
// one named in the profile after the close.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kHistoryCommand = 32842;
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The texts of the root items of a tree of another process.
std::vector<std::string> RemoteRootTexts(HWND tree)
{
    std::vector<HTREEITEM> roots;
    for (HTREEITEM i = TreeView_GetRoot(tree); i; i = TreeView_GetNextSibling(tree, i)) roots.push_back(i);
    return RemoteTreeTexts(tree, roots);
}

class HistoryPanelRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        m_history = m_temp / "History";
        for (const char* folder : {"", "\\今天", "\\上周"}) CreateDirectoryA((m_history + folder).c_str(), nullptr);
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, kShellFolders, &key));
        RegSetValueExA(key, "History", 0, REG_SZ, (const BYTE*)m_history.c_str(), (DWORD)m_history.size() + 1);
        RegCloseKey(key);
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"ExpBar", ""}}}});
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    TempFolder m_temp{"plenq_historyrun"};
    RegValueGuard m_guard{HKEY_CURRENT_USER, kShellFolders, "History"};
    std::string m_history;
};

TEST_F(HistoryPanelRun, TheCommandShowsHidesAndRefreshesTheHistoryOfTheFolder)
{
    Process p;
    ASSERT_TRUE(p.Start(m_folder.Exe(), "", m_folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_TRUE(main);
    PostMessageA(main, WM_COMMAND, kHistoryCommand, 0);
    HWND tree = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (tree = FindDescendant(main, "SysTreeView32", 100)) && IsWindowVisible(tree); }, 15000));
    HWND bar = GetParent(tree);
    EXPECT_EQ(127, GetDlgCtrlID(bar));
    EXPECT_EQ("历史", WindowText(bar));
    EXPECT_TRUE(WaitFor([&] { return RemoteRootTexts(tree).size() == 2; }, 5000));
    std::vector<std::string> roots = RemoteRootTexts(tree);
    std::sort(roots.begin(), roots.end());
    std::vector<std::string> expected = {"上周", "今天"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, roots);

    // Again: hidden. A new period, then again: shown with the new period read in.
    PostMessageA(main, WM_COMMAND, kHistoryCommand, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(bar); }, 5000));
    CreateDirectoryA((m_history + "\\星期一").c_str(), nullptr);
    PostMessageA(main, WM_COMMAND, kHistoryCommand, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(bar); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return RemoteRootTexts(tree).size() == 3; }, 5000)) << RemoteRootTexts(tree).size();
    EXPECT_EQ(tree, FindDescendant(main, "SysTreeView32", 100)) << "the same panel, not a new one";

    PostMessageA(main, WM_COMMAND, 57665, 0);
    EXPECT_NE(-1000, p.Wait(15000));
    EXPECT_EQ("历史", IniRead(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "ExpBar"));
}

}  // namespace
