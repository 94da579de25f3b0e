// The running program with FavPath on a folder of .url files: the favorites bar shows them in
// order, the same after a restart, and a button dragged with the real pointer onto the first
// keeps its new place in the next run.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include "DragInput.h"
#include "RemoteBuffer.h"
#include <algorithm>
#include <cstring>

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
// The favorites toolbar's control id, and the value the profile's BandBar section stores as band0.
const UINT kFavoritesBar = 32953;

// The texts of a toolbar of another process, through memory allocated in that process.
std::vector<std::string> RemoteBarTexts(HWND bar)
{
    std::vector<std::string> texts;
    DWORD pid = 0;
    GetWindowThreadProcessId(bar, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return texts;
    // One page in the program's address space takes the toolbar's answers, since TB_GETBUTTON and
    // TB_GETBUTTONTEXTA write to an address the other process must be able to use.
    void* remote = VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
    const int count = (int)SendMessageA(bar, TB_BUTTONCOUNT, 0, 0);
    // When the allocation fails no button is read, and the empty result fails every count the
    // callers wait for.
    for (int i = 0; remote && i < count; ++i) {
        TBBUTTON b = {};
        SIZE_T read = 0;
        // A failed query stops the walk and keeps the names read so far, so a shorter list shows
        // the failure.
        if (!SendMessageA(bar, TB_GETBUTTON, (WPARAM)i, (LPARAM)remote) ||
            !ReadProcessMemory(process, remote, &b, sizeof b, &read))
            break;
        char text[256] = "";
        // The text is asked for by the button's command id, not its index; the returned length
        // leaves out the terminator, hence n + 1 bytes, and a text over 255 characters or an empty
        // one is pushed as "".
        LRESULT n = SendMessageA(bar, TB_GETBUTTONTEXTA, (WPARAM)b.idCommand, (LPARAM)remote);
        if (n > 0 && n < (LRESULT)sizeof text) ReadProcessMemory(process, remote, text, (SIZE_T)n + 1, &read);
        texts.push_back(text);
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return texts;
}

RECT RemoteButtonRect(HWND bar, int index)
{
    RECT rc = ToolbarItemRect(bar, index);
    // ToolbarItemRect gives client coordinates; both corners become screen coordinates, which
    // SendMouseAt takes.
    MapWindowPoints(bar, nullptr, (POINT*)&rc, 2);
    return rc;
}

class FavoritesBarRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        // Each test gets a fresh folder holding Alpha, Beta and Gamma, so the expected orders
        // never depend on an earlier run.
        m_favorites.reset(new TempFolder("plenq_favbar"));
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            ASSERT_TRUE(WriteFileText(*m_favorites / (std::string(name) + ".url"),
                                      "[InternetShortcut]\r\nURL=http://" + std::string(name) + ".example/\r\n"));
        std::string path = m_favorites->Path();
        // The folder path ends in a backslash, which is dropped so that FavPath names the folder
        // itself.
        path.resize(path.size() - 1);
        // band0 holds 32953, the id Start looks for, so the favorites toolbar is found without a
        // command to show it.
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"FavPath", path},
                                                {"UseDefaultLinkPath", "0"}, {"LinkPath", ""}}},
                                  {"BandBar", {{"band0", "32953"}, {"size0", "900"}, {"style0", "545"}, {"band1", "0"}}}});
    }

    // Starts the program and waits until its favorites bar shows count buttons.
    HWND Start(Process& p, size_t count)
    {
        // Returns nullptr when the program does not start or its main window never appears; m_main
        // is kept for Stop.
        if (!p.Start(m_folder.Exe(), "", m_folder.Path())) return nullptr;
        HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
        if (!main) return nullptr;
        m_main = main;
        HWND bar = nullptr;
        WaitFor([&] { return (bar = FindDescendant(main, "ToolbarWindow32", kFavoritesBar)) != nullptr; }, 15000);
        if (!bar) return nullptr;
        // The timeout is not checked: the bar comes back even with another count, and the caller's
        // comparison of texts reports it.
        WaitFor([&] { return IsWindowVisible(bar) && RemoteBarTexts(bar).size() == count; }, 15000);
        return bar;
    }
    void Stop(Process& p)
    {
        // Posts a command to the main window and expects the process to end within 15 seconds;
        // -1000 from Wait counts as not ended.
        PostMessageA(m_main, WM_COMMAND, 57665, 0);
        EXPECT_NE(-1000, p.Wait(15000));
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<TempFolder> m_favorites;
    HWND m_main = nullptr;
};

typedef std::vector<std::string> Names;

TEST_F(FavoritesBarRun, TheBarShowsTheFolderInOrderAndADraggedButtonKeepsItsPlace)
{
    {
        Process p;
        HWND bar = Start(p, 3);
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ((Names{"Alpha", "Beta", "Gamma"}), RemoteBarTexts(bar));
        Stop(p);
    }
    // The file is looked for only after the first run has ended.
    ASSERT_TRUE(FileExists(m_folder.Path() + "Zezuvezdb.db3")) << "the order is kept beside the program";
    {
        Process p;
        HWND bar = Start(p, 3);
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ((Names{"Alpha", "Beta", "Gamma"}), RemoteBarTexts(bar)) << "the same after a restart";

        // The third button dragged with the pointer onto the first.
        PumpMessages(500);
        RECT third = RemoteButtonRect(bar, 2), first = RemoteButtonRect(bar, 0);
        // A positive width shows the third button has been laid out before the pointer aims at it.
        ASSERT_GT(third.right, third.left);
        POINT from = {(third.left + third.right) / 2, (third.top + third.bottom) / 2};
        POINT to = {(first.left + first.right) / 2, (first.top + first.bottom) / 2};
        SendMouseAt(from, 0);
        Sleep(200);
        SendMouseAt(from, MOUSEEVENTF_LEFTDOWN);
        Sleep(300);
        // The pointer moves in ten steps with integer division; with from.x 200 and to.x 20, step
        // 5 is at 110, so the toolbar sees a drag and not a jump.
        for (int i = 1; i <= 10; ++i) {
            SendMouseAt(POINT{from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}, 0);
            Sleep(80);
        }
        Sleep(300);
        SendMouseAt(to, MOUSEEVENTF_LEFTUP);
        // Dropped on the first button, Gamma takes its place and the others move right.
        EXPECT_TRUE(WaitFor([&] { return RemoteBarTexts(bar) == Names{"Gamma", "Alpha", "Beta"}; }, 15000))
            << RemoteBarTexts(bar).size();
        // The rebuild after the stored move shows the same order.
        Sleep(1500);
        // Checked again after 1.5 seconds, so a later rebuild of the bar must show the same order.
        EXPECT_EQ((Names{"Gamma", "Alpha", "Beta"}), RemoteBarTexts(bar));
        Stop(p);
    }
    {
        Process p;
        HWND bar = Start(p, 3);
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ((Names{"Gamma", "Alpha", "Beta"}), RemoteBarTexts(bar)) << "kept after the next start";
        Stop(p);
    }
}

struct MenuWindows
{
    // Only windows of this process id are collected.
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectMenuWindows(HWND h, LPARAM p)
{
    auto* menus = (MenuWindows*)p;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char name[16] = "";
    GetClassNameA(h, name, sizeof name);
    // "#32768" is the window class of popup menus; a 16-byte buffer holds it, and hidden menu
    // windows are left out.
    if (pid == menus->pid && !strcmp(name, "#32768") && IsWindowVisible(h)) menus->found.push_back(h);
    return TRUE;
}

// The shown menu windows of a process.
std::vector<HWND> OpenMenus(DWORD pid)
{
    MenuWindows menus = {pid, {}};
    EnumWindows(CollectMenuWindows, (LPARAM)&menus);
    return menus.found;
}

// A click on the Favorites button itself (not its arrow) drops the Favorites menu below the
// address toolbar where the pointer is; chosen from the keyboard, its favorite opens.
TEST_F(FavoritesBarRun, TheFavoritesButtonDropsTheFavoritesMenuBelowTheAddressBar)
{
    Process p;
    HWND bar = Start(p, 3);
    ASSERT_NE(nullptr, bar);
    HWND address = FindDescendant(m_main, "ToolbarWindow32", 32958);
    ASSERT_TRUE(address);
    RECT button = {};
    {
        // TB_GETRECT writes its RECT at the given address, so the buffer lives in the program's
        // process and is copied back once filled.
        RemoteBuffer buffer(p.Handle(), sizeof button);
        ASSERT_TRUE(SendMessageA(address, TB_GETRECT, 32793, (LPARAM)buffer.Remote()));
        buffer.Read(&button, sizeof button);
    }
    // Client coordinates of the address toolbar become screen coordinates for the pointer and for
    // the menu's position.
    MapWindowPoints(address, nullptr, (POINT*)&button, 2);
    RECT addressRect = {};
    GetWindowRect(address, &addressRect);
    ASSERT_TRUE(OpenMenus(p.Id()).empty());

    // Five pixels in from the button's left edge, so the press lands on the button and not on its
    // arrow.
    const POINT at = {button.left + 5, (button.top + button.bottom) / 2};
    SendMouseAt(at);
    Sleep(50);
    SendMouseAt(at, MOUSEEVENTF_LEFTDOWN);
    Sleep(50);
    SendMouseAt(at, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return OpenMenus(p.Id()).size() == 1; }, 5000)) << "no menu from the button";
    HWND menu = OpenMenus(p.Id())[0];
    RECT shown = {};
    GetWindowRect(menu, &shown);
    // The menu's left edge must be at the pointer's x and its top at the address toolbar's bottom
    // edge.
    EXPECT_EQ(at.x, shown.left);
    EXPECT_EQ(addressRect.bottom, shown.top);

    // Add, Organize, Reset order, then the favorites (the separator is passed over).
    for (int i = 0; i < 5; ++i) PostKeyPress(menu, VK_DOWN);
    // Five presses pass Add, Organize, Reset order and Alpha and stop on Beta, the separator being
    // skipped.
    PostKeyPress(menu, VK_RETURN);
    EXPECT_TRUE(WaitFor(
        [&] {
            // Any fake browser control of the process whose url is Beta's counts, whichever tab it
            // is in.
            for (HWND control : FakeBrowserDriver::FindInProcess(p.Id()))
                if (!_wcsicmp(FakeBrowserDriver(control).Get("url").c_str(), L"http://beta.example/")) return true;
            return false;
        },
        10000))
        << "Beta, the menu's second favorite, did not open";
    // Choosing the favorite also closes the menu.
    EXPECT_TRUE(OpenMenus(p.Id()).empty());
    Stop(p);
}

// FavPath ".\X" (and the ".\" the options page stores for an empty field) is X in the
// program folder, wherever the program is started from: a folder of the same name in the
// current folder is not it.
TEST_F(FavoritesBarRun, AFavoritesPathFromDotIsInTheProgramFolderNotTheCurrentOne)
{
    TempFolder elsewhere("plenq_cwd");
    // The decoys lie in the folder the program is started from, both in a Fav folder and at its
    // root, so resolving against the current folder would show "Decoy".
    ASSERT_TRUE(CreateDirectoryA((elsewhere / "Fav").c_str(), nullptr));
    ASSERT_TRUE(WriteFileText(elsewhere / "Fav\\Decoy.url", "[InternetShortcut]\r\nURL=http://decoy.example/\r\n"));
    ASSERT_TRUE(WriteFileText(elsewhere / "Decoy.url", "[InternetShortcut]\r\nURL=http://decoy.example/\r\n"));
    ASSERT_TRUE(CreateDirectoryA((m_folder.Path() + "Fav").c_str(), nullptr));
    for (const char* name : {"Alpha", "Beta"})
        ASSERT_TRUE(WriteFileText(m_folder.Path() + "Fav\\" + name + ".url",
                                  "[InternetShortcut]\r\nURL=http://" + std::string(name) + ".example/\r\n"));
    // Delta lies only at the program folder's root, the folder ".\" must mean.
    ASSERT_TRUE(WriteFileText(m_folder.Path() + "Delta.url", "[InternetShortcut]\r\nURL=http://delta.example/\r\n"));

    const struct
    {
        const char* favPath;
        const char* shown;  // a favorite of the folder meant
    } cases[] = {{".\\Fav", "Alpha"}, {".\\Fav\\", "Beta"}, {".\\", "Delta"}};
    for (const auto& c : cases) {
        // The profile is rewritten before each run, so each start reads that case's FavPath.
        IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "FavPath", c.favPath);
        Process p;
        // The current folder is the decoy folder, not the program's.
        ASSERT_TRUE(p.Start(m_folder.Exe(), "", elsewhere.Path())) << c.favPath;
        m_main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
        ASSERT_TRUE(m_main) << c.favPath;
        HWND bar = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (bar = FindDescendant(m_main, "ToolbarWindow32", kFavoritesBar)) != nullptr; },
                            15000));
        Names texts;
        auto has = [&](const char* name) { return std::find(texts.begin(), texts.end(), name) != texts.end(); };
        // The timeout result is not checked; the two expectations below judge the last texts read.
        WaitFor(
            [&] {
                texts = RemoteBarTexts(bar);
                return has(c.shown);
            },
            15000);
        EXPECT_TRUE(has(c.shown)) << c.favPath;
        // "Decoy" would appear for any case resolved against the current folder.
        EXPECT_FALSE(has("Decoy")) << c.favPath;
        Stop(p);
    }
}

}  // namespace
