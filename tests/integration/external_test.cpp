// window.external in the running program: the fake control's pages call the object the tab's
// site hands out, and only a trusted calling frame reads or writes the profile.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;

class ExternalTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }

    bool Start(const std::string& address)
    {
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["Known"] = "k";
        PrepareProfile(m_folder, values);
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), address, m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        return m_main != nullptr;
    }
    // A script of the page calls window.external ("-": by Invoke; else the calling frame's
    // address): "0x%08X,<result>".
    std::wstring Call(FakeBrowserDriver& page, const std::wstring& caller, int frames, const std::wstring& name,
                      const std::vector<std::wstring>& args = {})
    {
        std::vector<std::wstring> all = {caller, std::to_wstring(frames), name};
        all.insert(all.end(), args.begin(), args.end());
        if (!page.Command(L"external", all)) return L"(not called)";
        return page.Get("external");
    }
    std::string Profile() { return ReadFileText(m_folder.UserFile("PlenqExplorer.ini")); }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
};

}  // namespace

TEST_F(ExternalTest, TrustedPagesUseTheProfileWhileInternetPagesAndFramesGetNothing)
{
    ASSERT_TRUE(Start("http://www.example.com/"));
    FakeBrowserDriver page(ShownTabControl(m_main, "http://www.example.com/", kWait));
    ASSERT_TRUE(page.Ok());

    // An internet page: the harmless methods only.
    EXPECT_EQ(L"0x00000000,true", Call(page, L"-", 0, L"IsPlenqE"));
    EXPECT_EQ(L"0x00000000,false", Call(page, L"-", 0, L"SaveSetting", {L"FromWeb", L"x"}));
    EXPECT_EQ(L"0x00000000,", Call(page, L"-", 0, L"GetSetting", {L"Known"}));
    EXPECT_EQ(L"0x00000000,false", Call(page, L"http://www.example.com/", 0, L"SaveSetting", {L"FromWeb", L"x"}));
    EXPECT_EQ(L"0x80020006,", Call(page, L"-", 0, L"getsetting", {L"Known"}));

    // A page of this machine.
    ASSERT_TRUE(page.Navigate(L"file:///C:/t.htm"));
    ASSERT_TRUE(WaitFor([&] { return page.Get("url") == L"file:///C:/t.htm" && page.Get("busy") == L"0"; }, kWait));
    EXPECT_EQ(L"0x00000000,k", Call(page, L"-", 0, L"GetSetting", {L"Known"}));
    EXPECT_EQ(L"0x00000000,true", Call(page, L"file:///C:/t.htm", 0, L"SaveSetting", {L"FromPage", L"v"}));
    EXPECT_EQ(L"0x00000000,v", Call(page, L"file:///C:/t.htm", 0, L"GetSetting", {L"FromPage"}));

    // The same page with a frame: an internet frame in it gets nothing, nor does a call
    // that does not say which frame it comes from.
    EXPECT_EQ(L"0x00000000,false",
              Call(page, L"http://www.example.com/", 1, L"SaveSetting", {L"FromFrame", L"x"}));
    EXPECT_EQ(L"0x00000000,", Call(page, L"http://www.example.com/", 1, L"GetSetting", {L"Known"}));
    EXPECT_EQ(L"0x00000000,", Call(page, L"-", 1, L"GetSetting", {L"Known"}));
    EXPECT_EQ(L"0x00000000,v", Call(page, L"file:///C:/t.htm", 1, L"GetSetting", {L"FromPage"}));

    const std::string profile = Profile();
    EXPECT_NE(std::string::npos, profile.find("FromPage=v")) << profile;
    EXPECT_EQ(std::string::npos, profile.find("FromWeb")) << profile;
    EXPECT_EQ(std::string::npos, profile.find("FromFrame")) << profile;
    EXPECT_TRUE(m_process->Running());
}
