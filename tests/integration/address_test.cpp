// Typing into the real program's address box (with the fake browser control): the text is put
// into the box's edit and Enter is pressed there, as a user does. What opens, where it opens,
// what the search box receives, and what a clean close keeps of the typed addresses.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <commctrl.h>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include "common/Registry.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";
const int kAddressBoxId = 59393;
const int kSearchBoxId = 59395;
const DWORD kWait = 15000;

class AddressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        // The typed addresses of earlier tests would come back as drop-down items.
        DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrlsKey);
    }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
        DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrlsKey);
    }

    // Starts the program on one page with the aliases "mail" and "docs" and the settings given.
    bool Start(const IniContents& extra = {})
    {
        IniContents values = extra;
        values["Settings"]["ConfirmExit"] = "0";
        values["Alias"]["A0"] = "mail";
        values["Alias"]["U0"] = "http://mail.example/";
        values["Alias"]["A1"] = "docs";
        values["Alias"]["U1"] = "docs.example";
        PrepareProfile(m_folder, values);
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), "http://first.test/", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip && WaitFor([&] { return ShownPage() == "http://first.test/"; }, kWait);
    }

    // The edit inside one of the bar's combo boxes.
    HWND BoxEdit(int id) const { return FindDescendant(FindDescendant(m_main, "ComboBoxEx32", id), "Edit"); }

    // Types the text into the address box and presses Enter.
    bool Type(const std::string& text)
    {
        HWND edit = BoxEdit(kAddressBoxId);
        if (!edit) return false;
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text.c_str());
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(edit, WM_CHAR, '\r', 1);
        PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
        return true;
    }

    std::string ShownPage() { return TabPage(ActiveMdiChild(m_main)); }
    bool WaitForShownPage(const std::string& page)
    {
        return WaitFor([&] { return ShownPage() == page; }, kWait);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

// The dialog a posted command opened in the program (a modal "#32770" window), or null.
HWND WaitForDialog(DWORD pid)
{
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = FindProcessWindow(pid, "#32770")) != nullptr; }, kWait);
    return dialog;
}

// Presses a dialog's button as a click does, and waits for the dialog to go.
bool CloseDialogWith(HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
    return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWait);
}

// Every alias -> URL pair of section Alias, read up to the first empty alias.
std::set<std::string> AliasPairs(const std::string& profile)
{
    std::set<std::string> pairs;
    for (int i = 0;; ++i) {
        std::string alias = IniRead(profile, "Alias", "A" + std::to_string(i));
        if (alias.empty()) break;
        pairs.insert(alias + "=" + IniRead(profile, "Alias", "U" + std::to_string(i)));
    }
    return pairs;
}

// The values of the typed-address key (url1, url2 ...), as a set.
std::set<std::string> TypedUrls()
{
    std::set<std::string> urls;
    for (int n = 1;; ++n) {
        std::string name = "url" + std::to_string(n);
        std::string value = RegString(HKEY_CURRENT_USER, kTypedUrlsKey, name);
        if (value.empty()) break;
        urls.insert(value);
    }
    return urls;
}

}  // namespace

TEST_F(AddressTest, TypedTextOpensInTheTabShownAndIsKeptAtTheClose)
{
    ASSERT_TRUE(Start());

    struct Case { const char* typed; const char* page; };
    const Case cases[] = {
        {"example.com", "http://example.com"},
        {"mail", "http://mail.example/"},
        {"docs", "http://docs.example"},
        {"http://a.example/path    the page's title", "http://a.example/path"},
        {"百度 中文", "http://www.baidu.com/s?wd=%D6%D0%CE%C4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Type(c.typed));
        EXPECT_TRUE(WaitForShownPage(c.page)) << "shown: " << ShownPage();
        EXPECT_EQ(1, TabCount(m_strip));
        EXPECT_EQ(c.page, WindowText(BoxEdit(kAddressBoxId)));
    }

    // A single word is handed to the search box and searched in a new tab; the first tab
    // keeps its page.
    ASSERT_TRUE(Type("plenq"));
    EXPECT_TRUE(WaitFor([&] { return WindowText(BoxEdit(kSearchBoxId)) == "plenq"; }, kWait));
    EXPECT_TRUE(WaitFor([&] { return TabCount(m_strip) == 2; }, kWait));
    // The new tab is in the strip before its page is asked for, so wait for the pages too.
    const std::vector<std::string> searched = {"http://www.baidu.com/s?wd=%D6%D0%CE%C4",
                                               "http://www.baidu.com/s?wd=plenq"};
    std::vector<std::string> pages;
    WaitFor([&] {
        pages = TabPages(m_main);
        std::sort(pages.begin(), pages.end());
        return pages == searched;
    }, kWait);
    EXPECT_EQ(searched, pages);

    // A clean close keeps every opened address as it was recorded (in the table's own order,
    // so compared as a set) and the aliases.
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    ASSERT_NE(-1000, m_process->Wait(20000));
    const std::set<std::string> expected = {"http://example.com", "http://mail.example/", "http://docs.example",
                                            "http://a.example/path",
                                            "http://www.baidu.com/s?wd=%D6%D0%CE%C4"};
    EXPECT_EQ(expected, TypedUrls());
    IniContents profile = ReadIni(m_folder.UserFile("PlenqExplorer.ini"));
    std::set<std::string> aliases = {profile["Alias"]["A0"] + "=" + profile["Alias"]["U0"],
                                     profile["Alias"]["A1"] + "=" + profile["Alias"]["U1"]};
    EXPECT_EQ((std::set<std::string>{"mail=http://mail.example/", "docs=docs.example"}), aliases);
}

// Real key presses: Enter with Ctrl, Shift or both completes a name with the configured
// prefix and suffix, as the key state says at the moment Enter arrives.
TEST_F(AddressTest, EnterWithModifierKeysCompletesTheName)
{
    ASSERT_TRUE(Start());
    HWND edit = BoxEdit(kAddressBoxId);
    ASSERT_NE(nullptr, edit);
    struct Case
    {
        const char* name;
        bool ctrl, shift;
        const char* page;
    } cases[] = {
        {"ctrlname", true, false, "http://www.ctrlname.com"},
        {"shiftname", false, true, "http://www.shiftname.net"},
        {"bothname", true, true, "http://www.bothname.com.cn"},
    };
    auto key = [](WORD vk, bool up) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return in;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address box takes the keyboard as a click on it gives it (a page that finishes
        // loading may take the focus back: click until the box keeps it).
        SetForegroundWindow(m_main);
        RECT r;
        GetWindowRect(edit, &r);
        DWORD thread = GetWindowThreadProcessId(edit, nullptr);
        ASSERT_TRUE(WaitFor([&] {
            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            INPUT click[2] = {};
            click[0].type = click[1].type = INPUT_MOUSE;
            click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, click, sizeof(INPUT));
            Sleep(200);
            GUITHREADINFO info = {sizeof info};
            return GetGUIThreadInfo(thread, &info) && info.hwndFocus == edit;
        }, kWait)) << "the address box has the keyboard";
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)c.name);
        std::vector<INPUT> keys;
        if (c.ctrl) keys.push_back(key(VK_CONTROL, false));
        if (c.shift) keys.push_back(key(VK_SHIFT, false));
        keys.push_back(key(VK_RETURN, false));
        keys.push_back(key(VK_RETURN, true));
        if (c.shift) keys.push_back(key(VK_SHIFT, true));
        if (c.ctrl) keys.push_back(key(VK_CONTROL, true));
        SendInput((UINT)keys.size(), keys.data(), sizeof(INPUT));
        EXPECT_TRUE(WaitForShownPage(c.page)) << "shown: " << ShownPage();
    }
}

TEST_F(AddressTest, AddressInNewWindowOpensANewTab)
{
    ASSERT_TRUE(Start({{"Settings", {{"AddressInNewWindow", "1"}}}}));
    ASSERT_TRUE(Type("mail"));
    EXPECT_TRUE(WaitFor([&] { return TabCount(m_strip) == 2; }, kWait));
    EXPECT_TRUE(WaitFor(
        [&] {
            std::vector<std::string> pages = TabPages(m_main);
            return std::set<std::string>(pages.begin(), pages.end()) ==
                   std::set<std::string>{"http://first.test/", "http://mail.example/"};
        },
        kWait));
}

TEST_F(AddressTest, OpenDialogAndAliasDialogsOfTheRunningProgram)
{
    ASSERT_TRUE(Start({{"Settings", {{"DirectOpenFile", "0"}}}}));
    const DWORD pid = m_process->Id();
    const std::string profile = m_folder.UserFile("PlenqExplorer.ini");

    // The Open dialog lists the system browser's typed addresses as they are now, up to the
    // first gap.
    HKEY typed = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kTypedUrlsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &typed, nullptr));
    for (const char* name : {"url1", "url2", "url4"})
        RegSetValueExA(typed, name, 0, REG_SZ, (const BYTE*)"http://typed.test/", 19);
    RegCloseKey(typed);

    // Open (Ctrl+O): the address opens in the tab shown, or in a new tab with the box checked.
    struct OpenCase { const char* address; bool inNew; int tabs; };
    const OpenCase opens[] = {
        {"  http://opened.test/  ", false, 1},
        {"http://second.test/", true, 2},
    };
    for (const OpenCase& c : opens) {
        SCOPED_TRACE(c.address);
        PostMessageA(m_main, WM_COMMAND, 32892, 0);
        HWND dialog = WaitForDialog(pid);
        ASSERT_TRUE(dialog);
        HWND edit = FindDescendant(GetDlgItem(dialog, 1082), "Edit");
        ASSERT_TRUE(edit);
        EXPECT_EQ(2, (int)SendMessageA(GetDlgItem(dialog, 1082), CB_GETCOUNT, 0, 0));
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)c.address);
        SendMessageA(GetDlgItem(dialog, 1222), BM_SETCHECK, c.inNew ? BST_CHECKED : BST_UNCHECKED, 0);
        ASSERT_TRUE(CloseDialogWith(dialog, IDOK));
        std::string page = c.address;
        page = page.substr(page.find_first_not_of(' '));
        page = page.substr(0, page.find(' '));
        EXPECT_TRUE(WaitFor(
            [&] {
                std::vector<std::string> pages = TabPages(m_main);
                return TabCount(m_strip) == c.tabs && std::count(pages.begin(), pages.end(), page) == 1;
            },
            kWait));
    }

    // The tab's alias (33029): preset with the shown tab's address; a leading blank is dropped
    // and the alias is written at once.
    PostMessageA(m_main, WM_COMMAND, 33029, 0);
    HWND dialog = WaitForDialog(pid);
    ASSERT_TRUE(dialog);
    std::string shown = ShownPage();
    EXPECT_EQ(shown, WindowText(GetDlgItem(dialog, 1048)));
    SendMessageA(GetDlgItem(dialog, 1049), WM_SETTEXT, 0, (LPARAM) "  tabalias");
    ASSERT_TRUE(CloseDialogWith(dialog, IDOK));
    const std::set<std::string> three = {"mail=http://mail.example/", "docs=docs.example", "tabalias=" + shown};
    EXPECT_TRUE(WaitFor([&] { return AliasPairs(profile) == three; }, kWait));

    // The alias list (32904) shows the three; OK writes them again.
    IniWrite(profile, "Alias", "A0", "");
    PostMessageA(m_main, WM_COMMAND, 32904, 0);
    dialog = WaitForDialog(pid);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(3, (int)SendMessageA(GetDlgItem(dialog, 1040), LVM_GETITEMCOUNT, 0, 0));
    ASSERT_TRUE(CloseDialogWith(dialog, IDOK));
    EXPECT_TRUE(WaitFor([&] { return AliasPairs(profile) == three; }, kWait));

    // The new alias works in the address box.
    ASSERT_TRUE(Type("example.com"));
    ASSERT_TRUE(WaitForShownPage("http://example.com"));
    ASSERT_TRUE(Type("tabalias"));
    EXPECT_TRUE(WaitForShownPage(shown));
}

TEST(AddressBarResourcesTest, ButtonsCarryTheirTooltips)
{
    ProgramFolder folder;
    HMODULE exe = LoadLibraryExA(folder.Exe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    struct Tip { UINT id; const char* text; };
    const Tip tips[] = {
        {32787, "\n后退"}, {32788, "\n前进"}, {32779, "\n刷新"},
        {32975, "\n左键：恢复已关闭窗口\n右键：显示已关闭窗口"}, {32789, "\n左键：显示主页<br>右键：设置为主页"},
        {32793, "\n收藏夹"}, {IDOK, "\n浏览"}, {65001, "\n查看"}, {65002, "\n工具"}, {65003, "\n皮肤"},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.id);
        char text[256] = "";
        LoadStringA(exe, t.id, text, sizeof text);
        EXPECT_STREQ(t.text, text);
    }
    FreeLibrary(exe);
}
