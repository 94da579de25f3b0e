// The filters in the running program, seen from outside: an address added to the content
// filter through its dialog is in "Filter.ini" after a clean close, the first-run lists are
// kept, and a close without additions leaves the file as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
// Posted to the main window as a WM_COMMAND; it opens a dialog whose edit control has the id
// kInputText.
const UINT kAddToContentFilter = 33163;
const int kInputText = 1305;

class FilterProgramTest : public ::testing::Test
{
protected:
    // Returns null only if the process fails to start or its main window does not appear within 20
    // seconds. The waits for Running=1 and for Filter.ini ignore their timeouts, so later
    // assertions catch a start that stalled.
    HWND Start()
    {
        PrepareProfile(m_folder, {{"Settings", {{"ConfirmExit", "0"}}}});
        if (!m_process.Start(m_folder.Exe(), "", m_folder.Path())) return nullptr;
        HWND main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        if (!main) return nullptr;
        // The deferred start has copied Filter.ini and read the lists.
        WaitFor([&] { return IniRead(Profile(), "Settings", "Running") == "1"; }, 10000);
        WaitFor([&] { return FileExists(FilterFile()); }, 10000);
        Sleep(500);
        return main;
    }
    std::string Profile() const { return m_folder.UserFile("PlenqExplorer.ini"); }
    std::string FilterFile() const { return m_folder.UserFile("Filter.ini"); }

    ProgramFolder m_folder;
    Process m_process;
};

TEST_F(FilterProgramTest, AnAddedAddressIsInFilterIniAfterACleanClose)
{
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    std::string before = ReadFileText(FilterFile());
    ASSERT_EQ("*doubleclick.net*", IniRead(FilterFile(), "UrlFilter", "url2")) << "the first-run list";

    // Posted rather than sent: SendMessage would block here until the modal dialog closed.
    PostMessageA(main, WM_COMMAND, kAddToContentFilter, 0);
    // "#32770" is the standard dialog class, so this finds the process's first visible dialog
    // window.
    HWND dialog = WaitForProcessWindow(m_process.Id(), "#32770", 10000);
    ASSERT_NE(nullptr, dialog) << "the input dialog";
    HWND edit = GetDlgItem(dialog, kInputText);
    ASSERT_NE(nullptr, edit);
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) "http://banners.example/*");
    // Simulates a click on OK by sending the same WM_COMMAND the button would send.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
    EXPECT_EQ(before, ReadFileText(FilterFile())) << "the file is written at the close";

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(-1, m_process.Wait(20000));
    EXPECT_EQ("*/ads/*", IniRead(FilterFile(), "UrlFilter", "url1"));
    EXPECT_EQ("*/adserver/*", IniRead(FilterFile(), "UrlFilter", "url3"));
    // The new address takes the next free key, url4, after the three first-run entries url1 to
    // url3.
    EXPECT_EQ("http://banners.example/*", IniRead(FilterFile(), "UrlFilter", "url4"));
    EXPECT_EQ("*/ads/account*", IniRead(FilterFile(), "UrlUnFilter", "url1"));
    EXPECT_EQ("*/popup/*", IniRead(FilterFile(), "PopFilter", "pop1"));
}

TEST_F(FilterProgramTest, ACloseWithoutAdditionsLeavesTheFile)
{
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    std::string before = ReadFileText(FilterFile());
    // A non-empty snapshot keeps the final comparison from passing on two failed reads.
    ASSERT_FALSE(before.empty());
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(-1, m_process.Wait(20000));
    EXPECT_EQ(before, ReadFileText(FilterFile()));
}

}  // namespace
