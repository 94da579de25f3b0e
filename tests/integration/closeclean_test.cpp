// The cleaning chosen for the close, in the running program: with every switch of section
// CloseMode on, the close removes the cache and the cookies, the saved form data, the typed
// addresses with their titles and the recently closed pages, and keeps what it does not own.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>
#include <string>
#include <vector>
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
// Registry key of the typed addresses. It is deleted before the test fills it and again at the
// end, so each run starts and ends without it.
const char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";

// Creates a cache entry of the given type for url, writes "data" into its file and commits it with
// zero expire and modify times. A failed step ends only this helper through ASSERT.
void CommitEntry(const char* url, DWORD type)
{
    char file[MAX_PATH] = "";
    ASSERT_TRUE(CreateUrlCacheEntryA(url, 0, "txt", file, 0)) << url;
    ASSERT_TRUE(WriteFileText(file, "data"));
    FILETIME zero = {};
    ASSERT_TRUE(CommitUrlCacheEntryA(url, file, zero, zero, type, nullptr, 0, nullptr, nullptr)) << url;
}

// Asks for the entry's info with no buffer. Success or ERROR_INSUFFICIENT_BUFFER both mean the
// entry exists, and any other error gives false.
bool InCache(const char* url)
{
    DWORD size = 0;
    if (GetUrlCacheEntryInfoA(url, nullptr, &size)) return true;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// Collects the value names under the typed-address key that begin with "url", in any case. A
// missing key gives an empty list, and the loop stops at the first index that fails to enumerate.
std::vector<std::string> TypedUrlNames()
{
    std::vector<std::string> names;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTypedUrls, 0, KEY_READ, &h) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Set again on each pass, since RegEnumValueA overwrites length with the length of the
        // name it returns.
        DWORD length = sizeof name;
        if (RegEnumValueA(h, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (_strnicmp(name, "url", 3) == 0) names.push_back(name);
    }
    RegCloseKey(h);
    return names;
}

TEST(CloseClean, EverySwitchOnCleansItsItemsAtTheClose)
{
    ProgramFolder folder;
    // Every CloseClean switch is on. urlsettings holds a typed title that the close must remove,
    // and SearchKey holds a keyword that must survive it.
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}},
                            {"CloseMode",
                             {{"CloseCleanCache", "1"}, {"CloseCleanCookies", "1"}, {"CloseCleanFormData", "1"},
                              {"CloseCleanHistory", "1"}, {"CloseCleanTypedAddress", "1"},
                              {"CloseCleanTypedSearch", "1"}, {"CloseCleanUndoClose", "1"}}},
                            {"urlsettings", {{"http://typed.test/", "Typed page"}}},
                            {"SearchKey", {{"key0", "kept keyword"}}}});
    // One closed page is recorded here. After the close this file must no longer name closed.test.
    ASSERT_TRUE(WriteFileText(folder.UserFile("LastClose.ini"),
                              "[LastClose]\r\nname0=Closed page\r\nurl0=http://closed.test/\r\n"));
    ASSERT_TRUE(WriteFileText(folder.UserFile("FormData.ini"), "[Forms]\r\nsite=1\r\n"));
    ASSERT_TRUE(WriteFileText(folder.UserFile("Keep.ini"), "[Keep]\r\nkey=1\r\n"));

    // Clears leftovers so that the table holds only the four values written below.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTypedUrls);
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, kTypedUrls, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr));
    for (const char* name : {"url1", "url2", "url3", "url5"})
        RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)"http://typed.test/", 19);
    RegCloseKey(h);

    const char page[] = "http://closeclean.test/a.htm";
    const char cookie[] = "Cookie:user@closeclean.test/";
    CommitEntry(page, NORMAL_CACHE_ENTRY);
    CommitEntry(cookie, COOKIE_CACHE_ENTRY);

    Process p;
    ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
    HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, main);
    // Running=1 in the profile shows the program has finished starting before the close is sent.
    ASSERT_TRUE(WaitFor([&] { return IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "Running") == "1"; },
                        15000));
    // The deferred start has read the switches and the typed addresses once the frame timer runs.
    Sleep(1500);
    // Posted rather than sent, so the test thread does not block while the program closes.
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(-1, p.Wait(20000)) << "the close ends the process";

    EXPECT_TRUE(TypedUrlNames().empty()) << "the close writes back an empty table";
    IniContents profile = ReadIni(folder.UserFile("PlenqExplorer.ini"));
    // The close removes the whole urlsettings section, not just its entry.
    EXPECT_EQ(0u, profile.count("urlsettings"));
    EXPECT_EQ("kept keyword", profile["SearchKey"]["key0"]) << "the stored keywords come back at the next start";
    EXPECT_FALSE(FileExists(folder.UserFile("FormData.ini")));
    EXPECT_TRUE(FileExists(folder.UserFile("Keep.ini")));
    EXPECT_EQ(std::string::npos, ReadFileText(folder.UserFile("LastClose.ini")).find("closed.test"));
    EXPECT_FALSE(InCache(page));
    EXPECT_FALSE(InCache(cookie));
    // Removes the key this test created.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTypedUrls);
}

}  // namespace
