// The running program with FavPath on a folder of favorites: the favorites panel command
// shows the side bar with the favorites tree, in the database's order.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include "TreeItems.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";

class FavoritesPanelRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        m_favorites.reset(new TempFolder("plenq_favpanelrun"));
        // Zoo is a subfolder, and the two files are written Beta first, so the expected order is
        // not the order of creation.
        CreateDirectoryA((*m_favorites / "Zoo").c_str(), nullptr);
        for (const char* name : {"Beta", "Alpha"})
            ASSERT_TRUE(WriteFileText(*m_favorites / (std::string(name) + ".url"),
                                      "[InternetShortcut]\r\nURL=http://" + std::string(name) + ".example/\r\n"));
        std::string path = m_favorites->Path();
        path.resize(path.size() - 1);
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"FavPath", path}}}});
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<TempFolder> m_favorites;
};

TEST_F(FavoritesPanelRun, TheFavoritesCommandShowsTheTreeOfTheFavoritesFolder)
{
    Process p;
    ASSERT_TRUE(p.Start(m_folder.Exe(), "", m_folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    // Posts the panel command; the tree with id 100 must then exist and be visible.
    PostMessageA(main, WM_COMMAND, 33258, 0);
    HWND tree = nullptr;
    WaitFor([&] { return (tree = FindDescendant(main, "SysTreeView32", 100)) != nullptr && IsWindowVisible(tree); },
            15000);
    ASSERT_NE(nullptr, tree);
    typedef std::vector<std::string> Names;
    // The folder comes before the favorites, which are in name order, not the order they were
    // written.
    EXPECT_TRUE(WaitFor([&] { return RemoteTreeTexts(tree, VisibleTreeItems(tree)) == Names{"Zoo", "Alpha", "Beta"}; }, 10000))
        << RemoteTreeTexts(tree, VisibleTreeItems(tree)).size();
    // The same command as Stop in the bar tests, posted to end the program; -1000 from Wait counts
    // as not ended within 15 seconds.
    PostMessageA(main, WM_COMMAND, 57665, 0);
    EXPECT_NE(-1000, p.Wait(15000));
}

}  // namespace
