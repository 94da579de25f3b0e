// The session files of the real program with the fake browser control: the tabs of a run
// that closes cleanly come back at the next start, the tabs of a killed run are offered in the
// page manager and reopened from it, and closed tabs come back by Alt+Z and their menu ids.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kFrameInternal = 2032;  // WM_FRAME_INTERNAL
const UINT kSaveVisiting = 2;      // IM_SAVE_VISITING
const UINT kCloseActive = 32776;
const UINT kUndoClose = 32975;
const UINT kUndoCloseFirst = 25088;
const int kPageManagerList = 1204;
const int kOpenSelected = 1317;
const DWORD kWait = 20000;

const UINT kNewBlank = 32772;
const UINT kPageManager = 33109;
// Tab texts are cut to 20 bytes: the addresses are shorter.
const char kA[] = "http://a.test/";
const char kB[] = "http://b.test/";

class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }

    // A fresh profile (StartupMode 3, no exit question) whose last visit lists pages.
    void Prepare(const std::vector<std::string>& lastVisit)
    {
        PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "3"}, {"ConfirmExit", "0"}, {"KeepOnePage", "0"},
                                                {"Running", "0"}}}});
        std::string text = "[LastVisit]\r\n";
        for (size_t i = 0; i < lastVisit.size(); ++i)
            text += "url" + std::to_string(i) + "=" + lastVisit[i] + "\r\nstate" + std::to_string(i) + "=9\r\n";
        ASSERT_TRUE(WriteFileText(m_folder.UserFile("LastVisit.ini"), text));
        DeleteFileA(m_folder.UserFile("Visiting.ini").c_str());
        DeleteFileA(m_folder.UserFile("LastClose.ini").c_str());
    }
    bool Launch()
    {
        if (m_process) m_process->Kill();
        m_process.reset(new Process);
        return m_process->Start(m_folder.Exe(), "", m_folder.Path());
    }
    bool WaitForMain()
    {
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, kWait);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip;
    }
    bool WaitForTexts(const std::vector<std::string>& texts)
    {
        return WaitFor([&] { return TabTexts(m_strip) == texts; }, kWait);
    }
    std::string Texts() { return ::testing::PrintToString(TabTexts(m_strip)); }
    // The page addresses among the tab texts, in strip order.
    std::vector<std::string> PageTexts()
    {
        std::vector<std::string> pages;
        for (const std::string& t : TabTexts(m_strip))
            if (t.compare(0, 7, "http://") == 0) pages.push_back(t);
        return pages;
    }
    std::string Visiting(const char* key) { return IniRead(m_folder.UserFile("Visiting.ini"), "LastVisit", key); }
    std::string LastVisit(const char* key) { return IniRead(m_folder.UserFile("LastVisit.ini"), "LastVisit", key); }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

// a | about:blank | b: both pages come back, whether the run closed or was killed.
TEST_F(SessionTest, TabsBesideABlankTabSurviveACleanCloseAndAKill)
{
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "closed");
        Prepare({kA, kB});
        ASSERT_TRUE(Launch());
        ASSERT_TRUE(WaitForMain());
        ASSERT_TRUE(WaitForTexts({kA, kB})) << Texts();
        // The first tab clicked, and a blank tab next to it, between the two.
        RECT strip = {};
        GetClientRect(m_strip, &strip);
        LPARAM point = MAKELPARAM(8, (strip.top + strip.bottom) / 2);
        PostMessageA(m_strip, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageA(m_strip, WM_LBUTTONUP, 0, point);
        ASSERT_TRUE(WaitFor([&] { return TabSelection(m_strip) == 0; }, kWait));
        PostMessageA(m_main, WM_COMMAND, kNewBlank, 0);
        ASSERT_TRUE(WaitFor([&] { return TabTexts(m_strip).size() == 3; }, kWait));
        ASSERT_EQ((std::vector<std::string>{kA, kB}), PageTexts());
        ASSERT_NE(kA, TabTexts(m_strip)[1]) << "the blank tab stands between: " << Texts();
        ASSERT_NE(kB, TabTexts(m_strip)[1]) << Texts();
        if (!killed) {
            PostMessageA(m_main, WM_CLOSE, 0, 0);
            ASSERT_NE(-1000, m_process->Wait(kWait)) << "the program ended";
            EXPECT_EQ(kA, LastVisit("url0"));
            EXPECT_EQ(kB, LastVisit("url1")) << "keys follow the strip without gaps";
            EXPECT_EQ("", LastVisit("url2"));
            // The next start opens every page of the last visit.
            ASSERT_TRUE(Launch());
            ASSERT_TRUE(WaitForMain());
            EXPECT_TRUE(WaitFor([&] { return PageTexts() == std::vector<std::string>{kA, kB}; }, kWait)) << Texts();
            // Ctrl+M's command shows them in the page manager as well.
            PostMessageA(m_main, WM_COMMAND, kPageManager, 0);
            HWND manager = WaitForProcessWindow(m_process->Id(), "#32770", kWait);
            ASSERT_NE(nullptr, manager);
            EXPECT_EQ((std::vector<std::string>{kA, kB}), ListColumnTexts(GetDlgItem(manager, kPageManagerList), 1));
            PostMessageA(manager, WM_COMMAND, IDCANCEL, 0);
            EXPECT_TRUE(WaitFor([&] { return !IsWindow(manager); }, kWait));
            continue;
        }
        // The frame's timer would write Visiting.ini in a minute; its message does it now.
        PostMessageA(m_main, kFrameInternal, kSaveVisiting, 0);
        ASSERT_TRUE(WaitFor([&] { return Visiting("url1") == kB; }, kWait));
        EXPECT_EQ(kA, Visiting("url0"));
        m_process->Kill();

        // The next start offers the killed run's pages in the page manager, all checked.
        ASSERT_TRUE(Launch());
        HWND manager = WaitForProcessWindow(m_process->Id(), "#32770", kWait);
        ASSERT_NE(nullptr, manager);
        HWND list = GetDlgItem(manager, kPageManagerList);
        ASSERT_NE(nullptr, list);
        EXPECT_EQ((std::vector<std::string>{kA, kB}), ListColumnTexts(list, 1));
        EXPECT_EQ((std::vector<bool>{true, true}), ListChecks(list));
        // "Open Selected" opens them in list order and closes the page manager.
        PostMessageA(manager, WM_COMMAND, MAKEWPARAM(kOpenSelected, BN_CLICKED), (LPARAM)GetDlgItem(manager, kOpenSelected));
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(manager); }, kWait));
        ASSERT_TRUE(WaitForMain());
        EXPECT_TRUE(WaitFor([&] { return PageTexts() == std::vector<std::string>{kA, kB}; }, kWait)) << Texts();
    }
}

// A killed run that had not written its open pages yet: the old last visit goes all the
// same, and nothing is offered.
TEST_F(SessionTest, AKilledRunWithoutOpenPagesLeavesNoLastVisit)
{
    Prepare({kA, kB});
    IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "Running", "1");
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(WaitForMain());
    EXPECT_TRUE(WaitFor([&] { return TabCount(m_strip) >= 1; }, kWait)) << "a blank tab";
    EXPECT_FALSE(FileExists(m_folder.UserFile("LastVisit.ini")));
    EXPECT_EQ(nullptr, FindProcessWindow(m_process->Id(), "#32770"));
    EXPECT_TRUE(PageTexts().empty()) << Texts();
}

TEST_F(SessionTest, ClosedTabsComeBackByAltZAndByTheirSlots)
{
    std::vector<std::string> pages;
    for (char c = 'p'; c <= 's'; ++c) pages.push_back(std::string("http://") + c + ".test/");
    Prepare(pages);
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(WaitForMain());
    ASSERT_TRUE(WaitForTexts(pages)) << Texts();

    // Three tabs closed, one after the other: slots 0, 1 and 2 of the ring.
    std::vector<std::string> closed, open = pages;
    for (int n = 0; n < 3; ++n) {
        PostMessageA(m_main, WM_COMMAND, kCloseActive, 0);
        ASSERT_TRUE(WaitFor([&] { return TabTexts(m_strip).size() == open.size() - 1; }, kWait)) << n;
        std::vector<std::string> now = TabTexts(m_strip);
        for (const std::string& t : open)
            if (std::find(now.begin(), now.end(), t) == now.end()) closed.push_back(t);
        open = now;
    }
    ASSERT_EQ(3u, closed.size());
    auto opened = [&](const std::string& page) {
        return WaitFor([&] {
            std::vector<std::string> now = TabTexts(m_strip);
            return std::find(now.begin(), now.end(), page) != now.end();
        }, kWait);
    };
    // Alt+Z: the last closed.
    PostMessageA(m_main, WM_COMMAND, kUndoClose, 0);
    EXPECT_TRUE(opened(closed[2])) << Texts();
    // Slot 0: the first closed; the second moves to slot 0, and slot 1 holds nothing.
    PostMessageA(m_main, WM_COMMAND, kUndoCloseFirst + 0, 0);
    EXPECT_TRUE(opened(closed[0])) << Texts();
    PostMessageA(m_main, WM_COMMAND, kUndoCloseFirst + 1, 0);
    PostMessageA(m_main, WM_COMMAND, kUndoCloseFirst + 0, 0);
    EXPECT_TRUE(opened(closed[1])) << Texts();
    Sleep(500);
    EXPECT_EQ(4u, TabTexts(m_strip).size()) << "the id of an empty slot opened nothing: " << Texts();
    // The ring is empty now: Alt+Z opens nothing (a new blank tab after it shows that the
    // command was handled).
    PostMessageA(m_main, WM_COMMAND, kUndoClose, 0);
    PostMessageA(m_main, WM_COMMAND, kNewBlank, 0);
    EXPECT_TRUE(WaitFor([&] { return TabTexts(m_strip).size() >= 5; }, kWait)) << Texts();
    Sleep(500);
    EXPECT_EQ(5u, TabTexts(m_strip).size()) << Texts();
}

}  // namespace
