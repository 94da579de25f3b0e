// Skins in the running program: the configured theme is loaded when the main window is
// created, a Skins command applies its entry and writes the theme keys at once, and the rebar
// takes each applied theme's colours; the skin pictures follow the skin folder that the
// options dialog's OK gives; skin and group folders given from ".\" are in the program folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>
#include "ClientCapture.h"
#include "ColourSkin.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kReBarId = 59396;
const DWORD kWait = 10000;
const int kAddressBar = 32958;
const int kSearchStrip = 59392;
const UINT kOptionsCommand = 32807;
const int kOptionsTree = 1323;
const int kSkinPathEdit = 1063;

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
        // The program writes its four theme keys one after another, each write rewriting the
        // file: the keys are read together once the last of them (the location) is there, and
        // again whenever a read met the file half-written.
        IniWrite(profile, "settings", "skinRCIniName", "");
        IniWrite(profile, "settings", "skinLocalSkins", "");
        PostMessageA(main, WM_COMMAND, id, 0);
        std::string ini, size, local;
        ASSERT_TRUE(WaitFor([&] {
            local = IniRead(profile, "settings", "skinLocalSkins");
            ini = IniRead(profile, "settings", "skinRCIniName");
            size = IniRead(profile, "settings", "skinRCFontSize");
            return !local.empty() && !ini.empty() && !size.empty();
        }, kWait)) << id;
        inis += ini + " ";
        COLORREF expected = ini == "NormalBlue.ini" ? RGB(200, 220, 255) : ini == "NormalBlack.ini" ? RGB(40, 40, 40) : RGB(210, 210, 215);
        EXPECT_TRUE(WaitFor([&] { return face() == expected; }, kWait)) << ini;
        EXPECT_EQ("0", local) << ini;
        EXPECT_EQ(ini == "NormalSilver.ini" ? "LargeSize" : "NormalSize", size) << ini;
    }
    // Every entry of the program folder was reached once.
    EXPECT_NE(std::string::npos, inis.find("NormalBlue.ini")) << inis;
    EXPECT_NE(std::string::npos, inis.find("NormalBlack.ini")) << inis;
    EXPECT_NE(std::string::npos, inis.find("NormalSilver.ini")) << inis;

    // Past the program folder's entries: the Windows theme folder, which holds none here.
    PostMessageA(main, WM_COMMAND, 32259, 0);
    EXPECT_TRUE(WaitFor([&] { return IniRead(profile, "settings", "skinLocalSkins") == "1"; }, kWait));
}

// Where a colour shows: pixels of it in the address bar (its buttons), the search strip and
// the tab strip.
struct Shown
{
    int addressBar, searchStrip, tabStrip;
    bool Everywhere() const { return addressBar > 0 && searchStrip > 0 && tabStrip > 0; }
    bool Nowhere() const { return addressBar == 0 && searchStrip == 0 && tabStrip == 0; }
};

// The bars that show skin pictures, read from the screen.
struct SkinBars
{
    HWND bar = nullptr, search = nullptr, strip = nullptr;
    Shown Count(COLORREF c) const
    {
        return Shown{CaptureClientFromScreen(bar).Count(c), CaptureClientFromScreen(search).Count(c),
                     CaptureClientFromScreen(strip).Count(c)};
    }
};

// The pixels are read from the screen: the window restored and small enough to show whole
// (a maximised one is cut here, see the notes on Wine). False when the bars do not show.
bool ShowSkinBars(HWND main, SkinBars& bars)
{
    ShowWindow(main, SW_RESTORE);
    SetWindowPos(main, nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    return WaitFor([&] {
        bars.bar = FindDescendant(main, "ToolbarWindow32", kAddressBar);
        bars.search = bars.bar ? FindDescendant(bars.bar, "ToolbarWindow32", kSearchStrip) : nullptr;
        bars.strip = FindTabStrip(main);
        RECT r = {};
        if (bars.search) GetWindowRect(bars.search, &r);
        return bars.search && IsWindowVisible(bars.search) && r.right > 0 && r.right <= 900 && bars.strip &&
               TabCount(bars.strip) >= 1;
    }, 15000);
}

TEST(SkinPictures, OkOfTheOptionsDialogShowsThePicturesOfTheNewSkinFolderEverywhere)
{
    ProgramFolder folder;
    const COLORREF first = RGB(10, 200, 30), second = RGB(30, 10, 200);
    ASSERT_TRUE(WriteColourSkin(folder.Path() + "skinA\\", first));
    ASSERT_TRUE(WriteColourSkin(folder.Path() + "skinB\\", second));
    PrepareProfile(folder, {{"Settings", {{"SkinPath", ".\\skinA\\"}, {"StartupMode", "0"}, {"ConfirmExit", "0"}}}});
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    SkinBars bars;
    ASSERT_TRUE(ShowSkinBars(main, bars));
    ASSERT_TRUE(WaitFor([&] { return bars.Count(first).Everywhere(); }, kWait)) << "the skin folder of the start";
    EXPECT_TRUE(bars.Count(second).Nowhere());

    // The options dialog with a skin folder typed on its General page, the page it opens on.
    auto runOptions = [&](const char* skinPath, int closeWith) {
        PostMessageA(main, WM_COMMAND, kOptionsCommand, 0);
        HWND dlg = nullptr, edit = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            dlg = FindProcessDialog(p.Id(), kOptionsTree);
            edit = dlg ? FindDescendant(dlg, "Edit", kSkinPathEdit) : nullptr;
            return edit && IsWindowVisible(edit);
        }, kWait));
        // Below the main window: closing it shows nothing of the window again.
        SetWindowPos(dlg, nullptr, 0, 620, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages(300);
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)skinPath);
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(closeWith, BN_CLICKED), (LPARAM)GetDlgItem(dlg, closeWith));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }, kWait));
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, kWait, &ignored);
    };
    runOptions(".\\skinB\\", IDOK);
    EXPECT_EQ(".\\skinB\\", IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "SkinPath"));
    EXPECT_TRUE(WaitFor([&] { return bars.Count(second).Everywhere() && bars.Count(first).Nowhere(); }, kWait))
        << "the pictures of the new skin folder, at once";

    // Cancel leaves the pictures as they were.
    runOptions(".\\skinA\\", IDCANCEL);
    PumpMessages(500);
    EXPECT_TRUE(bars.Count(second).Everywhere());
    EXPECT_TRUE(bars.Count(first).Nowhere());
}

// SkinPath and GroupPath ".\X" are X in the program folder, wherever the program is started
// from: folders of the same names in the current folder are not them. The start group shows
// which groups folder was read.
TEST(StartFolders, SkinAndGroupFoldersFromDotAreInTheProgramFolderNotTheCurrentOne)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    TempFolder elsewhere("plenq_cwd");
    const COLORREF meant = RGB(10, 200, 30), decoy = RGB(200, 30, 10);
    ASSERT_TRUE(WriteColourSkin(folder.Path() + "Look\\", meant));
    ASSERT_TRUE(WriteColourSkin(elsewhere / "Look\\", decoy));
    auto writeGroup = [](const std::string& groups, const char* page) {
        return CreateDirectoryA(groups.c_str(), nullptr) &&
               WriteFileText(groups + "Start.cgp", std::string("[Group]\r\nname0=Start\r\nurl0=") + page + "\r\n");
    };
    ASSERT_TRUE(writeGroup(folder.Path() + "Sets\\", "http://meant.example/"));
    ASSERT_TRUE(writeGroup(elsewhere / "Sets\\", "http://decoy.example/"));
    PrepareProfile(folder, {{"Settings",
                             {{"SkinPath", ".\\Look\\"},
                              {"GroupPath", ".\\Sets"},
                              {"StartupMode", "5"},
                              {"StartGroup", "Start"},
                              {"Running", "0"},
                              {"ConfirmExit", "0"}}}});

    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", elsewhere.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    SkinBars bars;
    ASSERT_TRUE(ShowSkinBars(main, bars));
    EXPECT_TRUE(WaitFor([&] { return bars.Count(meant).Everywhere(); }, kWait)) << "the program folder's skin";
    EXPECT_TRUE(bars.Count(decoy).Nowhere()) << "the current folder's skin";

    std::vector<std::string> pages;
    auto has = [&](const char* page) { return std::find(pages.begin(), pages.end(), page) != pages.end(); };
    WaitFor([&] {
        pages = TabPages(main);
        return has("http://meant.example/") || has("http://decoy.example/");
    }, kWait);
    EXPECT_TRUE(has("http://meant.example/")) << "the program folder's group";
    EXPECT_FALSE(has("http://decoy.example/")) << "the current folder's group";
}

}  // namespace
