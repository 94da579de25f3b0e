// The hand-off of downloads in the running program: a link to a watched file type does not open
// but runs the chosen download manager's script block in the page, its address as script text.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;

TEST(DownloadHandOff, AWatchedLinkRunsTheManagersScriptWithItsAddressAsText)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}}});
    const std::string managers = folder.UserFile("DownManager.ini");
    WriteFileText(managers,
                  "[DownManager]\r\n"
                  "S1=<script language=\"javascript\">window.prompt(\"%download_info\", \"%download_url\");</script>\r\n"
                  "ManagerIndex=1\r\nMonitorFileType=.ZIP;.RAR\r\n");
    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "http://www.example.com/", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    FakeBrowserDriver page(ShownTabControl(main, "http://www.example.com/", kWait));
    ASSERT_TRUE(page.Ok());
    HWND strip = FindTabStrip(main);

    // A page link to a watched type, whose address closes the script's string and adds a tag.
    const std::wstring link = L"http://www.example.com/f\"+alert(1)+\"</script>.zip";
    ASSERT_TRUE(page.Navigate(link));
    ASSERT_TRUE(WaitFor([&] { return page.Get("scripts") != L""; }, kWait)) << "the manager's script ran";
    EXPECT_EQ(L"javascript:window.prompt(\"\", \"http://www.example.com/f\\\"+alert(1)+\\\"<\\/script>.zip\");",
              page.Get("scripts"));
    EXPECT_EQ(L"http://www.example.com/", page.Get("url")) << "the page stays";
    EXPECT_EQ(1, TabCount(strip));

    // Another type opens as usual.
    ASSERT_TRUE(page.Navigate(L"http://www.example.com/f.zipx"));
    EXPECT_TRUE(WaitFor([&] { return page.Get("url") == L"http://www.example.com/f.zipx"; }, kWait));
    EXPECT_EQ(std::wstring::npos, page.Get("scripts").find(L"zipx"));
}

}  // namespace
