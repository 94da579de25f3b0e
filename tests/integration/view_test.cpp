// A tab's page in the real program with the fake browser control: what the page's events do
// to the tab strip, the main window's title and the status bar, and a page closing its own
// window, all seen from outside the program. (Whether a tab counts as shown depends on the
// main window being the foreground window, which a test cannot rely on; the progress states
// are covered by the unit tests.)
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kStatusBarId = 59393;
const DWORD kWait = 15000;

class PageViewTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }

    // Starts the program on an address with the default profile plus the settings given.
    bool Start(const std::string& address, const std::vector<std::pair<std::string, std::string>>& settings)
    {
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        for (const auto& s : settings) values["Settings"][s.first] = s.second;
        PrepareProfile(m_folder, values);
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), address, m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip;
    }
    // The fake control of the tab shown, once it shows the page.
    FakeBrowserDriver ShownControl(const std::string& page)
    {
        HWND control = ShownTabControl(m_main, page, kWait);
        return FakeBrowserDriver(control);
    }
    std::string StatusText() const
    {
        HWND bar = GetDlgItem(m_main, kStatusBarId);
        return bar ? WindowText(bar) : "<no status bar>";
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

}  // namespace

TEST_F(PageViewTest, TitleAndScriptErrorOfThePage)
{
    ASSERT_TRUE(Start("http://page.test/", {{"TabSize", "5"}, {"Silent", "1"}}));
    FakeBrowserDriver page = ShownControl("http://page.test/");
    ASSERT_TRUE(page.Ok());

    // The title goes whole to the main window and cut to TabSize bytes to the tab, never
    // through the middle of a character.
    ASSERT_TRUE(page.Title(L"新标题页面"));
    EXPECT_TRUE(WaitFor([&] { return TabTexts(m_strip) == std::vector<std::string>{"新标"}; }, kWait))
        << TabTexts(m_strip).size();
    EXPECT_TRUE(WaitFor([&] { return WindowText(m_main) == "新标题页面"; }, kWait)) << WindowText(m_main);

    // A script error is kept off the screen and told in the status bar.
    ASSERT_TRUE(page.ScriptError());
    std::wstring answer = page.Get("scripterror");
    EXPECT_EQ(0ul, wcstoul(answer.c_str(), nullptr, 16)) << "handled by the program";
    EXPECT_TRUE(WaitFor([&] { return StatusText() == "Script Error!"; }, kWait)) << StatusText();
    EXPECT_TRUE(m_process->Running());
}

TEST_F(PageViewTest, PageThatClosesItsWindowClosesItsTab)
{
    ASSERT_TRUE(Start("http://first.test/", {{"KeepOnePage", "0"}}));
    FakeBrowserDriver first = ShownControl("http://first.test/");
    ASSERT_TRUE(first.Ok());
    Process second;
    ASSERT_TRUE(second.Start(m_folder.Exe(), "http://second.test/", m_folder.Path()));
    ASSERT_EQ(0, second.Wait(20000));
    ASSERT_TRUE(WaitFor([&] { return TabCount(m_strip) == 2; }, kWait));
    FakeBrowserDriver shown = ShownControl("http://second.test/");
    ASSERT_TRUE(shown.Ok());

    ASSERT_TRUE(shown.Close());
    EXPECT_TRUE(WaitFor([&] { return TabTexts(m_strip).size() == 1; }, kWait));
    EXPECT_TRUE(WaitFor([&] { return TabPage(ActiveMdiChild(m_main)) == "http://first.test/"; }, kWait));
    EXPECT_TRUE(m_process->Running());
}

TEST_F(PageViewTest, WindowsThatAPageOpensByItselfAreBlockedAndThoseAfterAClickOpenAsTabs)
{
    ASSERT_TRUE(Start("http://page.test/", {{"KillPop", "1"}, {"KillAutoWin", "1"}, {"PlayPopupFilterSound", "0"}}));
    FakeBrowserDriver page = ShownControl("http://page.test/");
    ASSERT_TRUE(page.Ok());

    // Without a click the window gets no tab of its own.
    ASSERT_TRUE(page.NewWindow(L"http://ad.test/"));
    EXPECT_NE(L"none", page.Get("newwindow")) << "the control never opens a window of its own";
    PumpMessages(300);
    EXPECT_EQ(1, TabCount(m_strip));
    EXPECT_EQ(std::vector<std::string>{"http://page.test/"}, TabPages(m_main));

    // A click in the page, then the window: it opens as a tab.
    HWND view = GetParent(page.Window());
    SendMessageA(view, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(20, 20));
    ASSERT_TRUE(page.NewWindow(L"http://wanted.test/"));
    EXPECT_EQ(L"dispatch-navigated", page.Get("newwindow"));
    EXPECT_TRUE(WaitFor([&] { return TabCount(m_strip) == 2; }, kWait));
    EXPECT_TRUE(WaitFor([&] { return TabPage(ActiveMdiChild(m_main)) == "http://wanted.test/"; }, kWait));
    EXPECT_TRUE(m_process->Running());
}

TEST_F(PageViewTest, TabViewCommandsSentToTheMainWindowActOnThePageShown)
{
    ASSERT_TRUE(Start("http://page.test/", {{"DefaultWebProxy", "http://proxy.test/go?"},
                                            {"AutoRefresh", "1"},
                                            {"AutoScrollAfterDL", "0"},
                                            {"UseAutoScroll", "0"},
                                            {"ConfirmExit", "0"}}));
    FakeBrowserDriver page = ShownControl("http://page.test/");
    ASSERT_TRUE(page.Ok());
    const std::wstring proxied = L"http://proxy.test/go?http://page.test/";
    auto shows = [&](const std::wstring& url) {
        return [&page, url] { return page.Get("url") == url && page.GetInt("busy") == 0; };
    };
    long refreshes = 0, reads = 0;
    struct Case
    {
        UINT id;
        std::function<void()> prepare;
        std::function<bool()> effect;
    } cases[] = {
        {57634, [] {}, [&] { return page.Get("execwb") == L"12,2"; }},
        {57635, [] {}, [&] { return page.Get("execwb") == L"11,2"; }},
        {57637, [] {}, [&] { return page.Get("execwb") == L"13,2"; }},
        {57642, [] {}, [&] { return page.Get("execwb") == L"17,2"; }},
        {32777, [] {}, [&] { return page.Get("execwb") == L"4,0"; }},
        {32798, [] {}, [&] { return page.Get("execwb") == L"4,2"; }},
        {32808, [&] { refreshes = page.GetInt("refreshes"), reads = page.GetInt("ambientreads"); },
         [&] { return page.GetInt("refreshes") == refreshes + 1 && page.GetInt("ambientreads") == reads + 1; }},
        {32830, [] {}, shows(proxied)},
        {32787, [] {}, shows(L"http://page.test/")},
        {32788, [] {}, shows(proxied)},
        {33004, [&] { refreshes = page.GetInt("refreshes"); }, [&] { return page.GetInt("refreshes") >= refreshes + 2; }},
    };
    for (const Case& c : cases) {
        c.prepare();
        PostMessageA(m_main, WM_COMMAND, c.id, 0);
        EXPECT_TRUE(WaitFor(c.effect, kWait)) << c.id;
    }
    EXPECT_TRUE(m_process->Running());

    // The scroll switches of the tab become the profile's at the close.
    PostMessageA(m_main, WM_COMMAND, 32974, 0);
    PostMessageA(m_main, WM_COMMAND, 32970, 0);
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    ASSERT_NE(-1000, m_process->Wait(20000));
    IniContents profile = ReadIni(m_folder.UserFile("PlenqExplorer.ini"));
    EXPECT_EQ("1", profile["Settings"]["UseAutoScroll"]);
    EXPECT_EQ("1", profile["Settings"]["AutoScrollAfterDL"]);
}
