// The tab commands in the running program with the fake browser control, each sent as
// WM_COMMAND (as a menu item or key sends it) in one table of preparation and visible effect:
// the tab shown, the strip's items and images, the dialogs and message boxes, the fake's
// calls. The tab menu is opened by a right click on the strip.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const DWORD kWait = 15000;
const int kPasswordEdit = 1086;

class TabCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCursorPos(&m_pointer);
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
    }
    void TearDown() override
    {
        m_process.Kill();
        SetCursorPos(m_pointer.x, m_pointer.y);  // where it was for the tests that follow
    }

    // The program started on the pages given (state 4: locked) as the last visit.
    bool StartOn(const std::vector<std::pair<std::string, int>>& pages)
    {
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "3"}, {"KeepOnePage", "0"},
                                                {"ConfirmCloseAllKeepCur", "0"}}}});
        std::string file = m_folder.UserFile("LastVisit.ini");
        DeleteFileA(file.c_str());
        for (size_t i = 0; i < pages.size(); ++i) {
            IniWrite(file, "LastVisit", "url" + std::to_string(i), pages[i].first);
            IniWrite(file, "LastVisit", "state" + std::to_string(i), std::to_string(pages[i].second));
        }
        if (!m_process.Start(m_folder.Exe(), "", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process.Id(), "XTPMainFrame", 20000);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip;
    }
    std::string ShownPage() { return TabPage(ActiveMdiChild(m_main)); }
    std::vector<std::string> Texts() { return TabTexts(m_strip); }
    long Occurrences(const std::string& page)
    {
        std::vector<std::string> texts = Texts();
        return (long)std::count(texts.begin(), texts.end(), page);
    }
    int Image(int index)
    {
        std::vector<TabItem> items = ReadTabItems(m_strip);
        return index < (int)items.size() ? items[index].image : -2;
    }
    // A window of the program: a dialog (with the control given) or a menu, or null.
    HWND WaitForWindow(const char* cls, int control = -1, DWORD ms = kWait)
    {
        HWND found = nullptr;
        WaitFor([&] {
            found = FindProcessWindow(m_process.Id(), cls);
            return found && (control < 0 || GetDlgItem(found, control));
        }, ms);
        return found && (control < 0 || GetDlgItem(found, control)) ? found : nullptr;
    }
    static std::string StaticTexts(HWND box)
    {
        std::string all;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (ClassName(c) == "Static") all += WindowText(c);
        return all;
    }
    static void Press(HWND dialog, int button)
    {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
        WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWait);
    }
    // A right click on tab index as the mouse gives it.
    bool RightClickTab(int index)
    {
        POINT screen;
        if (!TabItemCentre(m_strip, index, screen)) return false;
        SetCursorPos(screen.x, screen.y);
        POINT client = screen;
        ScreenToClient(m_strip, &client);
        PostMessageA(m_strip, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
        PostMessageA(m_strip, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
        return true;
    }
    // A right click on tab index with the real pointer.
    bool PointerRightClickTab(int index)
    {
        POINT screen;
        if (!TabItemCentre(m_strip, index, screen)) return false;
        SendMouseAt(screen);
        Sleep(50);
        SendMouseAt(screen, MOUSEEVENTF_RIGHTDOWN);
        Sleep(50);
        SendMouseAt(screen, MOUSEEVENTF_RIGHTUP);
        return true;
    }
    static void PressKey(WORD key)
    {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = key;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
    }
    // True when a menu of the program opens within ms.
    bool AMenuOpens(DWORD ms) { return WaitFor([&] { return FindProcessWindow(m_process.Id(), "#32768") != nullptr; }, ms); }
    // The stops and refreshes of the fake control of every shown tab, in z order.
    std::vector<long> FakeCounts(const char* key)
    {
        std::vector<long> counts;
        for (HWND frame : MdiChildren(m_main, true)) {
            std::vector<HWND> fakes = FakeBrowserDriver::FindBelow(frame);
            counts.push_back(fakes.empty() ? -1 : FakeBrowserDriver(fakes[0]).GetInt(key));
        }
        return counts;
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    Process m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
    POINT m_pointer = {};
};

TEST_F(TabCommandsTest, EveryWayOfReachingATabKeepsItsLockAndProtection)
{
    const std::string a = "http://a.test/", b = "http://b.test/", c = "http://c.test/", d = "http://d.test/";
    ASSERT_TRUE(StartOn({{a, 9}, {b, 4}, {c, 9}, {d, 9}}));
    ASSERT_TRUE(WaitFor([&] { return Texts() == std::vector<std::string>({a, b, c, d}); }, kWait));
    auto shows = [&](const std::string& page, int index) {
        return WaitFor([&] { return ShownPage() == page && TabSelection(m_strip) == index; }, kWait);
    };
    std::vector<long> stopsBefore, refreshesBefore;
    bool menuOpened = false;

    struct Step
    {
        const char* what;
        UINT id;
        std::function<void()> prepare;
        std::function<bool()> effect;
    };
    const Step steps[] = {
        {"Ctrl+3 shows the third tab", 32941, nullptr, [&] { return shows(c, 2); }},
        {"F2 shows the previous tab", 32934, nullptr, [&] { return shows(b, 1); }},
        {"F3 shows the next tab", 32935, nullptr, [&] { return shows(c, 2); }},
        {"Ctrl+1 shows the first tab", 32939, nullptr, [&] { return shows(a, 0); }},
        {"previous on the first tab shows the last", 32934, nullptr, [&] { return shows(d, 3); }},
        {"next on the last tab shows the first", 32935, nullptr, [&] { return shows(a, 0); }},
        {"Ctrl+0 without a tenth tab does nothing", 32948, nullptr,
         [&] { return !WaitFor([&] { return ShownPage() != a; }, 500); }},
        {"Alt+M marks the tab shown", 33136, nullptr, [&] { return WaitFor([&] { return Image(0) == 10; }, kWait); }},
        {"Alt+X locks it", 33008, nullptr, [&] { return WaitFor([&] { return Image(0) == 4; }, kWait); }},
        {"Alt+X again unlocks it", 33008, nullptr, [&] { return WaitFor([&] { return Image(0) == 10; }, kWait); }},
        {"Shift+F5 reloads every tab (the pages go on loading)",
         32876, [&] { refreshesBefore = FakeCounts("refreshes"); },
         [&] {
             return WaitFor([&] {
                 std::vector<long> now = FakeCounts("refreshes");
                 if (now.size() != refreshesBefore.size()) return false;
                 for (size_t i = 0; i < now.size(); ++i)
                     if (now[i] <= refreshesBefore[i]) return false;
                 return true;
             }, kWait);
         }},
        {"Shift+Esc stops every tab (and their loads end)",
         32879, [&] { stopsBefore = FakeCounts("stops"); },
         [&] {
             return WaitFor([&] {
                 std::vector<long> now = FakeCounts("stops");
                 if (now.size() != stopsBefore.size()) return false;
                 for (size_t i = 0; i < now.size(); ++i)
                     if (now[i] != stopsBefore[i] + 1) return false;
                 return true;
             }, kWait);
         }},
        {"Ctrl+3, then protecting it (main menu) asks for a password", 33220,
         [&] {
             PostMessageA(m_main, WM_COMMAND, 32941, 0);
             shows(c, 2);
         },
         [&] {
             HWND dialog = WaitForWindow("#32770", kPasswordEdit);
             if (!dialog) return false;
             SendMessageA(GetDlgItem(dialog, kPasswordEdit), WM_SETTEXT, 0, (LPARAM) "pw");
             Press(dialog, IDOK);
             return WaitFor([&] { return Image(2) == 6; }, kWait);
         }},
        {"the tab menu of the first tab; then its page again in a new tab", 33210,
         [&] {
             PostMessageA(m_main, WM_COMMAND, 32939, 0);
             shows(a, 0);
             RightClickTab(0);
             HWND menu = WaitForWindow("#32768");
             menuOpened = menu != nullptr;
             if (menu) PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
             WaitFor([&] { return !FindProcessWindow(m_process.Id(), "#32768"); }, kWait);
         },
         [&] {
             return menuOpened &&
                    WaitFor([&] { return Occurrences(a) == 2; }, kWait);
         }},
        {"a right click on the protected tab in the background is refused and keeps the menu tab", 33210,
         [&] {
             std::vector<std::string> texts = Texts();
             RightClickTab((int)(std::find(texts.begin(), texts.end(), c) - texts.begin()));
             HWND box = WaitForWindow("#32770");
             if (box && StaticTexts(box) == "无法做到, 该页面已被保护!请使用左键点击进入.") Press(box, IDOK);
         },
         [&] {
             // No menu opened, and the menu tab is still the first: its page opens a third time.
             return !FindProcessWindow(m_process.Id(), "#32768") &&
                    WaitFor([&] { return Occurrences(a) == 3; }, kWait) &&
                    Occurrences(c) == 1;
         }},
        {"Ctrl+K closes every tab but the one shown, except the locked one", 32874, nullptr,
         [&] {
             return WaitFor([&] {
                 std::vector<std::string> texts = Texts();
                 return texts.size() == 2 && std::count(texts.begin(), texts.end(), b) == 1;
             }, kWait);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.prepare) step.prepare();
        PostMessageA(m_main, WM_COMMAND, step.id, 0);
        EXPECT_TRUE(step.effect()) << "tabs: " << Texts().size() << ", shown " << ShownPage();
        ASSERT_TRUE(m_process.Running());
    }
}

// A right click on a tab shows the tab's menu and nothing after it; on a protected tab in the
// background only the refusal. (The click must not go on to the bars' context menu.)
TEST_F(TabCommandsTest, ARightClickOnATabShowsOneMenuOrOnlyTheRefusal)
{
    const std::string a = "http://a.test/", b = "http://b.test/";
    ASSERT_TRUE(StartOn({{a, 9}, {b, 9}}));
    ASSERT_TRUE(WaitFor([&] { return Texts() == std::vector<std::string>({a, b}); }, kWait));
    ASSERT_FALSE(AMenuOpens(0));

    for (int index : {0, 1}) {
        SCOPED_TRACE("tab " + std::to_string(index));
        ASSERT_TRUE(PointerRightClickTab(index));
        ASSERT_TRUE(AMenuOpens(kWait)) << "the tab menu";
        Sleep(200);
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !FindProcessWindow(m_process.Id(), "#32768"); }, kWait))
            << "the tab menu closes, and no other menu takes its place";
        EXPECT_FALSE(AMenuOpens(1500)) << "a second menu after the tab menu";
        PostMessageA(m_main, WM_CANCELMODE, 0, 0);
        WaitFor([&] { return !FindProcessWindow(m_process.Id(), "#32768"); }, kWait);
    }

    // The second tab protected, the first shown.
    PostMessageA(m_main, WM_COMMAND, 32940, 0);
    ASSERT_TRUE(WaitFor([&] { return ShownPage() == b; }, kWait));
    PostMessageA(m_main, WM_COMMAND, 33220, 0);
    HWND dialog = WaitForWindow("#32770", kPasswordEdit);
    ASSERT_TRUE(dialog);
    SendMessageA(GetDlgItem(dialog, kPasswordEdit), WM_SETTEXT, 0, (LPARAM) "pw");
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return Image(1) == 6; }, kWait));
    PostMessageA(m_main, WM_COMMAND, 32939, 0);
    ASSERT_TRUE(WaitFor([&] { return ShownPage() == a; }, kWait));

    ASSERT_TRUE(PointerRightClickTab(1));
    HWND box = WaitForWindow("#32770");
    ASSERT_TRUE(box);
    EXPECT_EQ("无法做到, 该页面已被保护!请使用左键点击进入.", StaticTexts(box));
    EXPECT_FALSE(FindProcessWindow(m_process.Id(), "#32768")) << "a menu beside the refusal";
    Press(box, IDOK);
    EXPECT_FALSE(AMenuOpens(1500)) << "a menu after the refusal";
    EXPECT_TRUE(m_process.Running());
}

// The list of open tabs at the end of View's Window popup, as a user reaches it: the address
// bar's View button, then the keys of the menu. The popup lists the tabs from its item 9 on
// (what the items say, the unit tests read in-process: menus cannot be read from another
// process), so its last item is the last tab's, and choosing it shows that tab.
TEST_F(TabCommandsTest, TheViewMenuReachesTheListOfOpenTabs)
{
    const std::string a = "http://a.test/", b = "http://b.test/", c = "http://c.test/";
    ASSERT_TRUE(StartOn({{a, 9}, {b, 9}, {c, 9}}));
    ASSERT_TRUE(WaitFor([&] { return Texts() == std::vector<std::string>({a, b, c}); }, kWait));
    // The top menu window of the program once there are count of them, or null.
    auto menus = [&](size_t count) {
        HWND top = nullptr;
        WaitFor([&] {
            std::vector<HWND> found;
            for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == m_process.Id() && IsWindowVisible(w) && ClassName(w) == "#32768") found.push_back(w);
            }
            top = found.size() == count ? found.front() : nullptr;
            return top != nullptr;
        }, kWait);
        return top;
    };
    const struct
    {
        std::vector<WORD> keys;  // in the open Window popup, before Enter
        std::string page;
        int index;
    } cases[] = {{{VK_UP}, c, 2}, {{VK_UP, VK_UP}, b, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.page);
        PostMessageA(m_main, WM_COMMAND, 32939, 0);  // Ctrl+1
        ASSERT_TRUE(WaitFor([&] { return ShownPage() == a && TabSelection(m_strip) == 0; }, kWait));
        PostMessageA(m_main, WM_COMMAND, 65001, 0);  // the View button
        HWND view = menus(1);
        ASSERT_TRUE(view);
        PostMessageA(view, WM_KEYDOWN, VK_UP, 0);     // View's last item: the Window popup
        PostMessageA(view, WM_KEYDOWN, VK_RIGHT, 0);  // opens it
        HWND window = menus(2);
        ASSERT_TRUE(window) << "the Window popup opens from View";
        for (WORD key : k.keys) PostMessageA(window, WM_KEYDOWN, key, 0);
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_TRUE(WaitFor([&] { return ShownPage() == k.page && TabSelection(m_strip) == k.index; }, kWait))
            << "shown " << ShownPage();
        ASSERT_TRUE(WaitFor([&] { return !FindProcessWindow(m_process.Id(), "#32768"); }, kWait));
        EXPECT_EQ(3, TabCount(m_strip)) << "choosing a tab opens or closes none";
    }
    EXPECT_TRUE(m_process.Running());
}

}  // namespace
