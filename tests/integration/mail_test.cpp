// Mailing the page in the running program. "Page by Email" reaches the system's mapi32.dll,
// which hands the call to the mail client registered in the test prefix: a logging stand-in
// (tests/mapistandin) that the program knows nothing of. "Link by Email" starts the program
// registered for mailto: addresses, here the recorder, with the composed text.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <memory>
#include <string>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;
const UINT kPageByEmail = 32986, kLinkByEmail = 32988;
const char kMailKey[] = "Software\\Clients\\Mail";
const char kStandIn[] = "Plenq Test Mail";
const char kMailtoCommand[] = "Software\\Classes\\mailto\\shell\\open\\command";

std::string SelfFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self = path;
    return self.substr(0, self.rfind('\\') + 1);
}

void SetDefault(HKEY root, const std::string& key, const std::string& name, const std::string& value)
{
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
    RegSetValueExA(h, name.empty() ? nullptr : name.c_str(), 0, REG_SZ, (const BYTE*)value.c_str(),
                   (DWORD)value.size() + 1);
    RegCloseKey(h);
}

// The value logged under a name in the stand-in's log ("name=value" lines).
std::string Logged(const std::string& log, const std::string& name)
{
    size_t at = log.find("\n" + name + "=");
    if (at == std::string::npos) at = log.rfind(name + "=", 0) == 0 ? 0 : std::string::npos;
    else ++at;
    if (at == std::string::npos) return "<none>";
    at += name.size() + 1;
    size_t end = name == "content" ? log.find("\nend\n", at) : log.find('\n', at);
    return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class Mail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        ASSERT_TRUE(FileExists(SelfFolder() + "mapistandin.dll"));
        ASSERT_TRUE(FileExists(SelfFolder() + "recorder.exe"));
        // The stand-in as the default mail client, the recorder for mailto: addresses.
        SetDefault(HKEY_LOCAL_MACHINE, kMailKey, "", kStandIn);
        SetDefault(HKEY_LOCAL_MACHINE, std::string(kMailKey) + "\\" + kStandIn, "DLLPath",
                   SelfFolder() + "mapistandin.dll");
        SetDefault(HKEY_LOCAL_MACHINE, kMailtoCommand, "", "\"" + SelfFolder() + "recorder.exe\" \"%1\"");
        SetEnvironmentVariableA("PLENQ_MAPI_LOG", (m_out / "mapi.log").c_str());
        SetEnvironmentVariableA("PLENQ_RECORDER_LOG", (m_out / "recorder.log").c_str());
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        PrepareProfile(m_folder, values);
    }
    void TearDown() override
    {
        m_process.Kill();
        CloseRecorders();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kMailKey) + "\\" + kStandIn).c_str());
        SetEnvironmentVariableA("PLENQ_MAPI_LOG", nullptr);
        SetEnvironmentVariableA("PLENQ_RECORDER_LOG", nullptr);
    }
    void Start(const std::string& page)
    {
        ASSERT_TRUE(m_process.Start(m_folder.Exe(), page, m_folder.Path()));
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, m_main);
        m_page.reset(new FakeBrowserDriver(ShownTabControl(m_main, page.c_str(), kWait)));
        ASSERT_TRUE(m_page->Ok());
    }
    // A recorder started for a link logs its command line before it has a window, and it
    // would keep that window in the screen's corner for a minute, over the bars of the next
    // test's maximised window. Every recorder window is closed, and each one this test started
    // has logged its close.
    void CloseRecorders()
    {
        auto count = [](const std::string& text, const std::string& what) {
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
            return n;
        };
        std::string log;
        const bool closed = WaitFor([&] {
            log = ReadFileText(m_out / "recorder.log");
            HWND recorder = FindWindowA("PlenqRecorder", nullptr);
            if (recorder) PostMessageA(recorder, WM_CLOSE, 0, 0);
            return !recorder && count(log, "WM_CLOSE") >= count(log, "CMDLINE");
        }, kWait);
        EXPECT_TRUE(closed) << "a recorder started for a link stays:\n" << log;
    }
    std::string MapiLog()
    {
        std::string log;
        WaitFor([&] { return (log = ReadFileText(m_out / "mapi.log")).find("\nend\n") != std::string::npos; }, kWait);
        return log;
    }

    // Put back whatever the prefix had (declared first: restored after the rest is gone).
    RegValueGuard m_mailDefault{HKEY_LOCAL_MACHINE, kMailKey, ""};
    RegValueGuard m_mailto{HKEY_LOCAL_MACHINE, kMailtoCommand, ""};
    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    TempFolder m_out{"plenq mail"};
    Process m_process;
    HWND m_main = nullptr;
    std::unique_ptr<FakeBrowserDriver> m_page;
};

}  // namespace

TEST_F(Mail, APageGoesToTheMailClientAsATemporaryFileWithItsBase)
{
    Start("http://www.example.com/dir/page.php?id=1");
    ASSERT_TRUE(m_page->Command(L"title", {L"News & Views"}));
    ASSERT_TRUE(m_page->Command(L"savetext", {L"<p>mail me</p>"}));
    PostMessageA(m_main, WM_COMMAND, kPageByEmail, 0);
    const std::string log = MapiLog();
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string path = Logged(log, "paths");
    EXPECT_EQ(std::string(temp) + "News & Views.html", path) << log;
    EXPECT_EQ(";", Logged(log, "delimiter"));
    EXPECT_EQ("", Logged(log, "names"));
    EXPECT_EQ("0", Logged(log, "reserved"));
    EXPECT_EQ("0", Logged(log, "ui"));
    EXPECT_EQ("<BASE HREF=\"http://www.example.com/dir/\">\n<p>mail me</p>\n", Logged(log, "content"));
    // The file written for the mail is deleted once the client has it; so is its first copy.
    EXPECT_TRUE(WaitFor([&] { return !FileExists(path); }, kWait)) << path;
    EXPECT_FALSE(FileExists(std::string(temp) + "News & Views.htm0"));
    EXPECT_TRUE(m_process.Running());
}

TEST_F(Mail, ALocalPageIsSentAsItsOwnFileAndKept)
{
    // (The program keeps a local address in lower case.)
    std::string file = m_out / "local page.htm";
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return (char)tolower(c); });
    ASSERT_TRUE(WriteFileText(file, "<p>on disk</p>"));
    std::string url = "file:///";
    for (char c : file) url += c == '\\' ? std::string("/") : c == ' ' ? std::string("%20") : std::string(1, c);
    Start(url);
    PostMessageA(m_main, WM_COMMAND, kPageByEmail, 0);
    const std::string log = MapiLog();
    EXPECT_EQ(file, Logged(log, "paths")) << log;
    EXPECT_EQ("<p>on disk</p>", Logged(log, "content"));
    Sleep(500);
    EXPECT_EQ("<p>on disk</p>", ReadFileText(file)) << "the page's own file is never deleted";
}

TEST_F(Mail, ALinkGoesToTheMailtoProgramEncoded)
{
    Start("http://www.example.com/dir/page.php?id=1");
    ASSERT_TRUE(m_page->Command(L"title", {L"News & \"Views\" #1"}));
    PostMessageA(m_main, WM_COMMAND, kLinkByEmail, 0);
    std::string log;
    ASSERT_TRUE(WaitFor([&] { return (log = ReadFileText(m_out / "recorder.log")).find("CMDLINE") != std::string::npos; },
                        kWait));
    const std::string expected =
        " \"mailto:?subject=News%20%26%20%22Views%22%20%231.htm&body=http://www.example.com/dir/page.php%3Fid=1\"\r\n";
    const size_t line = log.find("\r\n");
    ASSERT_NE(std::string::npos, line) << log;
    const std::string cmdline = log.substr(0, line + 2);
    EXPECT_GE(cmdline.size(), expected.size());
    EXPECT_EQ(expected, cmdline.substr(cmdline.size() - std::min(cmdline.size(), expected.size()))) << cmdline;
    EXPECT_TRUE(m_process.Running());
}
