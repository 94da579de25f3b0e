// Colour themes in the running program: the configured theme is loaded when the main window
// is created, a Skins command applies its entry and writes the theme keys at once, and the
// rebar takes each applied theme's colours.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kReBarId = 59396;
const DWORD kWait = 10000;

TEST(Themes, ConfiguredThemeAtStartThenSkinsCommands)
{
    ProgramFolder folder;
    std::string fixtures = UnixToWindowsPath(PLENQ_THEME_FIXTURES) + "\\";
    ASSERT_TRUE(CopyFileA((fixtures + "Office2007.cjstyles").c_str(), (folder.Path() + "Office2007.cjstyles").c_str(), FALSE));
    CreateDirectoryA((folder.Path() + "themes").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((fixtures + "Vista.msstyles").c_str(), (folder.Path() + "themes\\Vista.msstyles").c_str(), FALSE));
    PrepareProfile(folder, {{"settings",
                             {{"SkinName", "green"},
                              {"skinRCFileName", "Office2007.cjstyles"},
                              {"skinRCIniName", "NormalBlack.ini"},
                              {"skinRCFontSize", "NormalSize"},
                              {"skinLocalSkins", "0"}}}});

    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    HWND rebar = GetDlgItem(main, (int)kReBarId);
    ASSERT_NE(nullptr, rebar);
    auto face = [&] { return (COLORREF)SendMessageA(rebar, RB_GETBKCOLOR, 0, 0); };
    EXPECT_EQ(RGB(40, 40, 40), face()) << "the configured NormalBlack scheme";

    // The three entries of the program folder, Office2007's two and Vista's in a sub-folder:
    // the file system gives the walk order, so each command is checked by what it wrote, and
    // together they reach every entry.
    const std::string profile = folder.UserFile("PlenqExplorer.ini");
    std::string inis;
    for (UINT id = 32256; id <= 32258; ++id) {
        IniWrite(profile, "settings", "skinRCIniName", "");
        PostMessageA(main, WM_COMMAND, id, 0);
        ASSERT_TRUE(WaitFor([&] { return !IniRead(profile, "settings", "skinRCIniName").empty(); }, kWait)) << id;
        std::string ini = IniRead(profile, "settings", "skinRCIniName");
        inis += ini + " ";
        COLORREF expected = ini == "NormalBlue.ini" ? RGB(200, 220, 255) : ini == "NormalBlack.ini" ? RGB(40, 40, 40) : RGB(210, 210, 215);
        EXPECT_TRUE(WaitFor([&] { return face() == expected; }, kWait)) << ini;
        EXPECT_EQ("0", IniRead(profile, "settings", "skinLocalSkins")) << ini;
        EXPECT_EQ(ini == "NormalSilver.ini" ? "LargeSize" : "NormalSize", IniRead(profile, "settings", "skinRCFontSize"));
    }
    // Every entry of the program folder was reached once.
    EXPECT_NE(std::string::npos, inis.find("NormalBlue.ini")) << inis;
    EXPECT_NE(std::string::npos, inis.find("NormalBlack.ini")) << inis;
    EXPECT_NE(std::string::npos, inis.find("NormalSilver.ini")) << inis;

    // Past the program folder's entries: the Windows theme folder, which holds none here.
    PostMessageA(main, WM_COMMAND, 32259, 0);
    EXPECT_TRUE(WaitFor([&] { return IniRead(profile, "settings", "skinLocalSkins") == "1"; }, kWait));
}

}  // namespace
