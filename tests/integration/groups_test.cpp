// Tab groups in the real program with the fake browser control: the open tabs saved as a group
// through the save dialog come back as that group at the next start.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kSaveAsGroup = 33023;
const UINT kOpenFirstGroup = 24576;
const int kGroupName = 1016;
const DWORD kWait = 20000;
const std::vector<std::string> kPages = {"http://a.test/", "http://b.test/", "http://c.test/"};

class GroupsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test"; }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }
    bool Launch()
    {
        if (m_process) m_process->Kill();
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), "", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, kWait);
        m_strip = FindTabStrip(m_main);
        return m_main && m_strip;
    }
    std::vector<std::string> PageTexts()
    {
        std::vector<std::string> pages;
        for (const std::string& t : TabTexts(m_strip))
            if (t.compare(0, 7, "http://") == 0) pages.push_back(t);
        return pages;
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    HWND m_strip = nullptr;
};

TEST_F(GroupsTest, OpenTabsSavedAsAGroupOpenAsTheStartGroup)
{
    // A first run that opens the three pages of its last visit.
    PrepareProfile(m_folder, {{"Settings", {{"StartupMode", "3"}, {"ConfirmExit", "0"}, {"KeepOnePage", "0"},
                                            {"Running", "0"}}}});
    std::string visit = "[LastVisit]\r\n";
    for (size_t i = 0; i < kPages.size(); ++i) visit += "url" + std::to_string(i) + "=" + kPages[i] + "\r\n";
    ASSERT_TRUE(WriteFileText(m_folder.UserFile("LastVisit.ini"), visit));
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(WaitFor([&] { return PageTexts() == kPages; }, kWait)) << ::testing::PrintToString(TabTexts(m_strip));

    // Save Windows As Group: the dialog proposes the time; the user types "Work".
    PostMessageA(m_main, WM_COMMAND, kSaveAsGroup, 0);
    HWND dialog = WaitForProcessWindow(m_process->Id(), "#32770", kWait);
    ASSERT_NE(nullptr, dialog);
    HWND combo = GetDlgItem(dialog, kGroupName);
    ASSERT_NE(nullptr, combo);
    std::string proposed = WindowText(combo);
    EXPECT_EQ(14u, proposed.size()) << proposed;
    SendMessageA(combo, WM_SETTEXT, 0, (LPARAM) "Work");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));
    const std::string group = m_folder.Path() + "groups\\Work.cgp";
    for (size_t i = 0; i < kPages.size(); ++i)
        EXPECT_EQ(kPages[i], IniRead(group, "Group", "url" + std::to_string(i)));
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    ASSERT_NE(-1000, m_process->Wait(kWait));

    // The next start opens the group, at the end of the strip although new tabs go next to
    // the current one.
    IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "StartupMode", "5");
    IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "StartGroup", "Work");
    IniWrite(m_folder.UserFile("PlenqExplorer.ini"), "Settings", "NewSequence", "1");
    DeleteFileA(m_folder.UserFile("LastVisit.ini").c_str());
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(WaitFor([&] { return PageTexts() == kPages; }, kWait)) << ::testing::PrintToString(TabTexts(m_strip));
    std::vector<std::string> texts = TabTexts(m_strip);
    ASSERT_GE(texts.size(), kPages.size());
    EXPECT_EQ(kPages, std::vector<std::string>(texts.end() - kPages.size(), texts.end()));

    // The group's item of the Groups menu opens it again after the pages, with the first tab
    // current.
    RECT strip = {};
    GetClientRect(m_strip, &strip);
    LPARAM point = MAKELPARAM(8, (strip.top + strip.bottom) / 2);
    PostMessageA(m_strip, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(m_strip, WM_LBUTTONUP, 0, point);
    ASSERT_TRUE(WaitFor([&] { return TabSelection(m_strip) == 0; }, kWait));
    PostMessageA(m_main, WM_COMMAND, kOpenFirstGroup, 0);
    std::vector<std::string> twice = kPages;
    twice.insert(twice.end(), kPages.begin(), kPages.end());
    EXPECT_TRUE(WaitFor([&] { return PageTexts() == twice; }, kWait)) << ::testing::PrintToString(TabTexts(m_strip));
}

}  // namespace
