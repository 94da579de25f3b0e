// Typing into the real program's address box (with the fake browser control): the text is put
// into the box's edit and Enter is pressed there, as a user does. What opens, where it opens,
// what the search box receives, and what a clean close keeps of the typed addresses.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <set>
#include <string>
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

    // A single word is handed to the search box; the page stays.
    ASSERT_TRUE(Type("plenq"));
    EXPECT_TRUE(WaitFor([&] { return WindowText(BoxEdit(kSearchBoxId)) == "plenq"; }, kWait));
    EXPECT_EQ("http://www.baidu.com/s?wd=%D6%D0%CE%C4", ShownPage());
    EXPECT_EQ(1, TabCount(m_strip));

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
