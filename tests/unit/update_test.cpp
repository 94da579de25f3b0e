// The update check's pieces, the package's verified start and install, and the default-browser
// registration on a test copy of the class keys.
#include <gtest/gtest.h>
#include "update/Update.h"
#include "app/PlenqExplorerApp.h"
#include "common/Options.h"
#include "common/Version.h"
#include "proxy/ProxyList.h"
#include "TestSupport.h"
#include "RootCertificate.h"
#include "NullSeam.h"

namespace {

TEST(UpdateReply, FieldsAreTheLinesBeforeTheEmptyLine)
{
    struct Case
    {
        const char* reply;
        BOOL result;
        const char* ret;  // null: no RET field
        const char* url;
    } cases[] = {
        {"RET: ok\r\nUpdateUrl: http:/9127.0.0.1/update.exe\r\n\r\n", TRUE, "ok", "http:/9127.0.0.1/update.exe"},
        // Without an empty line there are no fields.
        {"RET: ok\r\nUpdateUrl: http:/9127.0.0.1/update.exe\r\n", TRUE, nullptr, nullptr},
        // A later key replaces an earlier one.
        {"RET: no\r\nRET: OK\r\n\r\n", TRUE, "OK", nullptr},
        // A line that is not a field ends the parsing.
        {"RET: ok\r\ngarbage\r\nUpdateUrl: x\r\n\r\n", FALSE, "ok", nullptr},
        // A key must come before ": ".
        {": v\r\nRET: ok\r\n\r\n", FALSE, nullptr, nullptr},
        // The colon without its blank is not a field either.
        {"RET:ok\r\n\r\n", FALSE, nullptr, nullptr},
        // What follows the empty line is not read.
        {"RET: ok\r\n\r\nUpdateUrl: x\r\n\r\n", TRUE, "ok", nullptr},
        {"", TRUE, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CMapStringToString fields;
        EXPECT_EQ(c.result, ParseReplyFields(c.reply, fields)) << c.reply;
        CString value;
        EXPECT_EQ(c.ret != nullptr, fields.Lookup("RET", value) != FALSE) << c.reply;
        if (c.ret) EXPECT_STREQ(c.ret, (const char*)value) << c.reply;
        EXPECT_EQ(c.url != nullptr, fields.Lookup("UpdateUrl", value) != FALSE) << c.reply;
        if (c.url) EXPECT_STREQ(c.url, (const char*)value) << c.reply;
    }
}

TEST(UpdateReply, VersionsAndPackageAddresses)
{
    EXPECT_EQ(1813, VersionNumberOf("1.8.1.3"));
    EXPECT_EQ(0, VersionNumberOf(""));
    // The package's number lies between its first 6 and last 4 characters.
    EXPECT_EQ(9127001, PackageNumberOf("http:/9127.0.0.1/update.exe"));
    EXPECT_EQ(0, PackageNumberOf("http://127.0.0.1/update.exe"));
    EXPECT_EQ(0, PackageNumberOf("short.exe"));
    // An endless run of digits does not overflow into a small or negative number.
    EXPECT_GT(PackageNumberOf("http:/9999999999999999999999/update.exe"), 1000000);

    CString host, path;
    ASSERT_TRUE(SplitPackageAddress("http:/9127.0.0.1/update.exe", host, path));
    EXPECT_STREQ("127.0.0.1", (const char*)host);
    EXPECT_STREQ("/update.exe", (const char*)path);
    ASSERT_TRUE(SplitPackageAddress("http://example.org/a/b.exe", host, path));
    EXPECT_STREQ("example.org", (const char*)host);
    EXPECT_STREQ("/a/b.exe", (const char*)path);
    EXPECT_FALSE(SplitPackageAddress("http://example.org", host, path));
    EXPECT_FALSE(SplitPackageAddress("http:/", host, path));
}

TEST(UpdateReply, FileVersionTextMasksTheSecondAndFourthNumbers)
{
    // FILEVERSION 2,4100,7,4097
    EXPECT_STREQ("2.4.7.1", (const char*)FormatFileVersion(MAKELONG(4100, 2), MAKELONG(4097, 7), TRUE));
    EXPECT_STREQ("4", (const char*)FormatFileVersion(MAKELONG(4100, 2), MAKELONG(4097, 7), FALSE));
    EXPECT_STREQ("1.8.1.3", (const char*)FormatFileVersion(MAKELONG(8, 1), MAKELONG(3, 1), TRUE));
}

TEST(UpdateReply, RequestBytes)
{
    std::string check = ComposeCheckRequest("upd.example", "1.8.1.3", "0", "GenuineIntel000306A9-00000000-00000000\n");
    const char* body = "ver=1.8.1.3&hdid=0&cpuid=GenuineIntel000306A9-00000000-00000000\n";
    EXPECT_EQ(std::string("POST /plenqbrw/chkupdt.asp HTTP/1.0\r\n"
                          "Accept: */*\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: ") +
                  std::to_string(strlen(body)) +
                  "\r\n"
                  "UserAgent: PlenqExplorerUpdate\r\n"
                  "Host: upd.example\r\n\r\n" +
                  body,
              check);
    EXPECT_EQ("GET /update.exe HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n",
              ComposeDownloadRequest("127.0.0.1", "/update.exe"));
}

TEST(UpdateReply, StatusAndLengthOfAHead)
{
    EXPECT_EQ(200, ReplyStatusOf("HTTP/1.0 200 OK\r\n\r\n"));
    EXPECT_EQ(404, ReplyStatusOf("HTTP/1.1 404 Not Found\r\n\r\n"));
    // Under 12 characters there is no status.
    EXPECT_EQ(0, ReplyStatusOf("HTTP/1.0 20"));
    EXPECT_EQ(0, ReplyStatusOf("\r\n"));
    EXPECT_EQ(0, ReplyStatusOf("HTTP/1.0 2x0 OK\r\n"));

    const long long max = 1000;
    EXPECT_EQ(12, ReplyContentLengthOf("HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n", max));
    EXPECT_EQ(-1, ReplyContentLengthOf("HTTP/1.0 200 OK\r\n\r\n", max));
    EXPECT_EQ(-1, ReplyContentLengthOf("HTTP/1.0 200 OK\r\nContent-Length: \r\n\r\n", max));
    EXPECT_EQ(-1, ReplyContentLengthOf("HTTP/1.0 200 OK\r\nContent-Length: 12x\r\n\r\n", max));
    EXPECT_EQ(-1, ReplyContentLengthOf("HTTP/1.0 200 OK\r\nContent-Length: 1001\r\n\r\n", max));
    EXPECT_EQ(-1, ReplyContentLengthOf("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", max));
    // Only a line's own name counts.
    EXPECT_EQ(-1, ReplyContentLengthOf("HTTP/1.0 200 OK\r\nX-Content-Length: 12\r\n\r\n", max));
}

TEST(UpdateIdentity, CpuAndDiskTexts)
{
    // "GenuineIntel": EBX "Genu", EDX "ineI", ECX "ntel".
    unsigned leaf0[4] = {0xD, 0x756E6547, 0x6C65746E, 0x49656E69};
    EXPECT_STREQ("GenuineIntel000306A9-00000000-0000ABCD\n",
                 (const char*)CMachineIdentity::CpuTextFrom(leaf0, 0x306A9, 0, 0xABCD));
    CString live;
    EXPECT_TRUE(CMachineIdentity().GetCpuText(live));
    EXPECT_EQ('\n', live[live.GetLength() - 1]);
    EXPECT_EQ(12 + 9 + 18, live.GetLength());

    WORD identify[256] = {};
    const char serial[] = "WD-12345            ";  // identify words keep the high byte first
    for (int i = 0; i < 10; ++i) identify[10 + i] = (WORD)(((BYTE)serial[2 * i] << 8) | (BYTE)serial[2 * i + 1]);
    EXPECT_STREQ("WD-12345", (const char*)CMachineIdentity::DiskTextFrom(identify));
    identify[10] = (WORD)(' ' << 8 | ' ');
    EXPECT_STREQ("-12345", (const char*)CMachineIdentity::DiskTextFrom(identify));
}

// ---- The package: verified before it starts or replaces the program --------------------------

std::string BinFile(const char* name)
{
    const char* bin = getenv("PLENQ_BIN");
    return plenqtest::UnixToWindowsPath(bin ? bin : "") + "\\" + name;
}

class UpdatePackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!plenqtest::FileExists(BinFile("updatepackage-signed.exe"))) GTEST_SKIP() << "no signing tools at build";
    }
    // A copy of a built package as update.exe in the folder; the marker it writes when started.
    std::string Place(const char* built)
    {
        EXPECT_TRUE(CopyFileA(BinFile(built).c_str(), (m_dir / "update.exe").c_str(), FALSE));
        return m_dir / "update.exe";
    }
    std::string Marker() { return m_dir / "update-marker.txt"; }
    plenqtest::TempFolder m_dir{"plenq_update"};
};

// A package signed in the publisher's name by a certificate whose root is not trusted.
TEST_F(UpdatePackageTest, WithoutTheTestRootTheSignedPackageIsRefused)
{
    // Under Wine 8 the Authenticode chain policy passes a chain whose root is in no store
    // (measured); on Windows it fails with CERT_E_UNTRUSTEDROOT.
    if (GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) GTEST_SKIP() << "Wine's chain policy does not check the root";
    std::string package = Place("updatepackage-signed.exe");
    EXPECT_FALSE(StartVerifiedUpdatePackage(package.c_str()));
    EXPECT_FALSE(plenqtest::FileExists(package));
}

TEST_F(UpdatePackageTest, OnlyThePublishersTrustedPackageStarts)
{
    plenqtest::RootCertificate root(BinFile("updateroot.der"));
    ASSERT_TRUE(root.Added());
    // Unsigned, signed by a look-alike whose root nobody trusts, and cut short after signing:
    // none starts, and each is deleted.
    for (const char* bad : {"updatepackage.exe", "updatepackage-selfsigned.exe", "updatepackage-cut.exe"}) {
        std::string package = Place(bad);
        EXPECT_FALSE(StartVerifiedUpdatePackage(package.c_str())) << bad;
        EXPECT_FALSE(plenqtest::FileExists(package)) << bad;
    }
    Sleep(500);
    EXPECT_FALSE(plenqtest::FileExists(Marker()));

    std::string package = Place("updatepackage-signed.exe");
    ASSERT_TRUE(StartVerifiedUpdatePackage(package.c_str()));
    ASSERT_TRUE(plenqtest::WaitFor([&] { return plenqtest::FileExists(Marker()); }, 10000));
    plenqtest::WaitFor([&] { return !plenqtest::ReadFileText(Marker()).empty(); }, 2000);
    EXPECT_EQ("\"" + package + "\" -update", plenqtest::ReadFileText(Marker()));
}

TEST_F(UpdatePackageTest, TheUpdateRunInstallsOnlyATrustedPackage)
{
    plenqtest::RootCertificate root(BinFile("updateroot.der"));
    ASSERT_TRUE(root.Added());
    const std::string exe = m_dir / "PlenqExplorer.exe";
    plenqtest::WriteFileText(exe, "old program");
    Place("updatepackage.exe");
    EXPECT_FALSE(InstallVerifiedUpdate(m_dir.Path().c_str(), "PlenqExplorer.exe"));
    EXPECT_EQ("old program", plenqtest::ReadFileText(exe));
    EXPECT_FALSE(plenqtest::FileExists(m_dir / "update.exe"));

    Place("updatepackage-signed.exe");
    EXPECT_TRUE(InstallVerifiedUpdate(m_dir.Path().c_str(), "PlenqExplorer.exe"));
    EXPECT_EQ(plenqtest::ReadFileText(BinFile("updatepackage-signed.exe")), plenqtest::ReadFileText(exe));
    EXPECT_FALSE(plenqtest::FileExists(m_dir / "update.exe"));
    EXPECT_FALSE(plenqtest::FileExists(m_dir / "PlenqExplorer.exe.new"));
}


// ---- The default-browser registration on a test copy of the class keys ---------------------------

using plenqtest::NullSeam;

int g_answer = IDYES;
int g_questions = 0;
std::string g_question;
int Answer(HWND, const char* text, const char*, UINT type)
{
    ++g_questions;
    g_question = text ? text : "";
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), type & (MB_TYPEMASK | MB_ICONMASK));
    return g_answer;
}

const char kTestRoot[] = "Software\\PlenqUpdateTest";

class DefaultBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plenqtest::DeleteTree(m_dir.Path());
        CreateDirectoryA(m_dir.Path().c_str(), nullptr);
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.SetProfilePath((m_dir / "PlenqExplorer.ini").c_str());
        // The question's text comes from the program's resources.
        AfxSetResourceHandle(plenqtest::ProgramResources());
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
        // The classes as a system with the system browser as the default has them.
        const char* browser = "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" %1";
        Set(".htm", nullptr, "htmlfile");
        Set(".html", nullptr, "htmlfile");
        Set(".url", nullptr, "InternetShortcut");
        Set(".mht", nullptr, "mhtmlfile");
        Set(".shtml", nullptr, "shtmlfile");
        for (const char* shell : {"htmlfile\\shell", "InternetShortcut\\shell", "mhtmlfile\\shell", "http\\shell",
                                  "https\\shell", "ftp\\shell"}) {
            Set(shell, nullptr, "open");
            Set((std::string(shell) + "\\open\\command").c_str(), nullptr, browser);
        }
        Set("http\\shell\\opennew\\command", nullptr, browser);
        Set("htmlfile\\DefaultIcon", nullptr, "C:\\Program Files\\Internet Explorer\\iexplore.exe,1");
        RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kTestRoot) + "\\Classes").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &m_classes, nullptr);
        RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kTestRoot) + "\\Machine").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &m_machine, nullptr);
        RegSetKeyValueA(m_machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", REG_SZ,
                        "C:\\Program Files", 17);
        SetFileTypeRegistryRoots(m_classes, m_machine);
        AfxSetMessageBoxHook(Answer);
        g_questions = 0;
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(nullptr);
        SetFileTypeRegistryRoots(nullptr, nullptr);
        if (m_classes) RegCloseKey(m_classes);
        if (m_machine) RegCloseKey(m_machine);
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
        theApp.SetProfilePath(m_oldProfile.c_str());
    }
    static void Set(const char* key, const char* name, const char* value)
    {
        RegSetKeyValueA(HKEY_CURRENT_USER, (std::string(kTestRoot) + "\\Classes\\" + key).c_str(), name, REG_SZ, value,
                        (DWORD)strlen(value) + 1);
    }
    static std::string Get(const char* key, const char* name = "")
    {
        return plenqtest::RegString(HKEY_CURRENT_USER, std::string(kTestRoot) + "\\Classes\\" + key, name);
    }
    static bool Exists(const char* key)
    {
        return plenqtest::RegKeyExists(HKEY_CURRENT_USER, std::string(kTestRoot) + "\\Classes\\" + key);
    }
    std::string Profile() { return m_dir / "PlenqExplorer.ini"; }

    plenqtest::TempFolder m_dir{"plenq_defbrowser"};
    std::string m_oldProfile;
    HKEY m_classes = nullptr, m_machine = nullptr;
    NullSeam m_seam;
};

TEST_F(DefaultBrowserTest, YesRegistersAndNoRestoresTheSystemBrowser)
{
    CUpdate update(m_seam);
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const std::string command = std::string("\"") + exe + "\" \"%1\"";
    const std::string title = "Plenq浏览器";

    // The first check of the day asks; Yes registers every class.
    g_answer = IDYES;
    update.CheckDefaultBrowser();
    EXPECT_EQ(1, g_questions);
    EXPECT_NE(std::string::npos, g_question.find("默认浏览器"));
    EXPECT_EQ(plenqtest::TodayText(), plenqtest::IniRead(Profile(), "UpdateSet", "setdefaultie"));
    for (const char* shell : {"htmlfile\\shell", "InternetShortcut\\shell", "mhtmlfile\\shell", "http\\shell",
                              "https\\shell", "ftp\\shell"}) {
        EXPECT_EQ(title, Get(shell)) << shell;
        EXPECT_EQ(command, Get((std::string(shell) + "\\open\\command").c_str())) << shell;
        EXPECT_EQ(command, Get((std::string(shell) + "\\" + title + "\\command").c_str())) << shell;
    }
    EXPECT_FALSE(Exists("file\\shell"));  // only keys that exist are changed
    EXPECT_EQ("htmlfile", Get(".shtml"));
    EXPECT_EQ("text/html", Get(".shtml", "Content Type"));
    EXPECT_FALSE(Exists(".shtm"));

    // The same day asks nothing, even with another browser as the default.
    Set("htmlfile\\shell\\open\\command", nullptr, "\"C:\\other.exe\" %1");
    update.CheckDefaultBrowser();
    EXPECT_EQ(1, g_questions);

    // Another day, with the program as the default (its executable in the command): nothing asked.
    Set("htmlfile\\shell\\open\\command", nullptr, "\"C:\\Apps\\PlenqExplorer.exe\" \"%1\"");
    plenqtest::IniWrite(Profile(), "UpdateSet", "setdefaultie", "2000-01-01");
    update.CheckDefaultBrowser();
    EXPECT_EQ(1, g_questions);

    // No restores the system browser: the program's verbs go, "open" is the default verb again
    // and its command the system browser's. An icon naming the program by its executable (a
    // folder not named after the title) is restored too.
    Set("htmlfile\\DefaultIcon", nullptr, "C:\\Apps\\PlenqExplorer.exe,0");
    for (const char* shell : {"htmlfile\\shell", "InternetShortcut\\shell", "mhtmlfile\\shell", "http\\shell"})
        Set((std::string(shell) + "\\open\\command").c_str(), nullptr, "\"C:\\Apps\\PlenqExplorer.exe\" \"%1\"");
    for (const char* shell : {"https\\shell", "ftp\\shell"})
        Set((std::string(shell) + "\\open\\command").c_str(), nullptr, "\"C:\\Plenq浏览器\\browser.exe\" \"%1\"");
    g_answer = IDNO;
    update.RegisterFileTypes();
    EXPECT_EQ(2, g_questions);
    const std::string browser = "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" %1";
    for (const char* shell : {"htmlfile\\shell", "InternetShortcut\\shell", "mhtmlfile\\shell", "https\\shell",
                              "ftp\\shell"}) {
        EXPECT_EQ("open", Get(shell)) << shell;
        EXPECT_EQ(browser, Get((std::string(shell) + "\\open\\command").c_str())) << shell;
        EXPECT_FALSE(Exists((std::string(shell) + "\\" + title).c_str())) << shell;
    }
    // With both "opennew" and "open", "open" is the default verb.
    EXPECT_EQ("open", Get("http\\shell"));
    EXPECT_EQ(browser, Get("http\\shell\\open\\command"));
    EXPECT_EQ("C:\\Program Files\\Internet Explorer\\iexplore.exe,1", Get("htmlfile\\DefaultIcon"));
}

TEST_F(DefaultBrowserTest, NoShellKeyNoQuestion)
{
    RegDeleteTreeA(m_classes, "htmlfile");
    CUpdate update(m_seam);
    update.CheckDefaultBrowser();
    EXPECT_EQ(0, g_questions);
    EXPECT_EQ(plenqtest::TodayText(), plenqtest::IniRead(Profile(), "UpdateSet", "setdefaultie"));
}

}  // namespace
