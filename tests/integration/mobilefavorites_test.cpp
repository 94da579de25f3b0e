// The mobile favorites in the running program: two starts on a real favorites folder complete
// its favorites once and lose, rename or change nothing else.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include "FakeBrowser.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

// Starts the program twice on a favorites folder whose mobile subfolder holds two shortcuts, a
// file without the .url extension and a shortcut with a very long address. The folder is
// snapshotted before the first start, after it and after the second. The test checks that the
// second start leaves the first start's result unchanged, that the shortcuts gain their added
// keys, and that the other entries stay byte for byte.
const char kMainClass[] = "XTPMainFrame";

TEST(MobileFavoritesRun, TwoStartsCompleteTheFavoritesOnceAndKeepEverythingElse)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder program;
    TempFolder favorites("plenq_mobilerun");
    // The mobile name ends in a separator, so file names are appended to it directly.
    const std::string mobile = favorites / "我的移动收藏夹\\";
    ASSERT_TRUE(CreateDirectoryA(mobile.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((mobile + "Sub").c_str(), nullptr));
    ASSERT_TRUE(WriteFileText(mobile + "News.url", "[InternetShortcut]\r\nURL=http://news.example.com/\r\n"));
    ASSERT_TRUE(WriteFileText(mobile + "Sub\\A.url", "[InternetShortcut]\r\nURL=http://a.example.com/\r\n"));
    // This entry and Long.url's address of over 2100 characters must come through both starts
    // untouched.
    ASSERT_TRUE(WriteFileText(mobile + "notes", "[InternetShortcut]\r\nURL=http://notes/\r\nfree text\r\n"));
    ASSERT_TRUE(WriteFileText(mobile + "Long.url", "[InternetShortcut]\r\nURL=http://l/" + std::string(2100, 'q') + "\r\n"));
    const auto before = FolderSnapshot(mobile);
    std::string path = favorites.Path();
    path.resize(path.size() - 1);
    PrepareProfile(program, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}, {"FavPath", path}}}});

    std::map<std::string, std::string> afterFirst;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first start" : "second start");
        Process p;
        ASSERT_TRUE(p.Start(program.Exe(), "", program.Path()));
        HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, main);
        // The exit command is taken once the start has settled; until then it is asked again.
        int code = -1000;
        // A result of -1000 means the three-second wait ran out, so the exit command is posted
        // again, up to ten times.
        for (int attempt = 0; attempt < 10 && code == -1000; ++attempt) {
            PostMessageA(main, WM_COMMAND, 57665, 0);
            code = p.Wait(3000);
        }
        EXPECT_NE(-1000, code);
        // The state after the first start is the reference for the second start and for the key
        // checks below.
        if (run == 0) afterFirst = FolderSnapshot(mobile);
    }
    EXPECT_EQ(afterFirst, FolderSnapshot(mobile)) << "the second start changed a file";
    char value[256] = "";
    GetPrivateProfileStringA("DEFAULT", "BASEURL", "", value, sizeof value, (mobile + "Sub\\A.url").c_str());
    EXPECT_STREQ("http://a.example.com/", value);
    GetPrivateProfileStringA("InternetShortcut", "IconFile", "", value, sizeof value, (mobile + "News.url").c_str());
    EXPECT_STREQ("http://news.example.com/\\favicon.ico", value);
    // The "Sub\\" key shows that the snapshot also records folders.
    for (const char* same : {"notes", "Long.url", "Sub\\"})
        EXPECT_TRUE(before.at(same) == afterFirst[same]) << same << " was changed";
    EXPECT_EQ(before.size(), afterFirst.size()) << "files were added or removed";
}

}  // namespace
