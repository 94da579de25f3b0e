// The folder and resource panels in the running program: the side bar's commands show them,
// the resource page reaches the fake control, and the program closes while a folder fill runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kSideBarId = 127, kFolderPanel = 32964, kResourcePanel = 32969;
const DWORD kWait = 15000;

// Each test gets a fresh profile with ConfirmExit at 0 and a started program whose main frame has
// been found; TearDown kills whatever is still running.
class SideBarPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        IniContents values;
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        PrepareProfile(m_folder, values);
        // Held by pointer so TearDown can tell whether a process was made: if the fake-browser
        // assertion fails first, the pointer stays null and Kill is skipped.
        m_process.reset(new Process);
        ASSERT_TRUE(m_process->Start(m_folder.Exe(), "", m_folder.Path()));
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        ASSERT_TRUE(m_main);
    }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
    }
    // The side bar once it shows the panel of that caption.
    HWND ShownSideBar(const std::string& caption)
    {
        // The caption and the result travel to the callback through the LPARAM; returning FALSE
        // from Look stops the enumeration at the first visible child with the side bar's id and
        // that caption.
        struct Search
        {
            const std::string* caption;
            HWND found;
            static BOOL CALLBACK Look(HWND h, LPARAM param)
            {
                Search* s = (Search*)param;
                if (GetDlgCtrlID(h) != (int)kSideBarId || !IsWindowVisible(h) || WindowText(h) != *s->caption)
                    return TRUE;
                s->found = h;
                return FALSE;
            }
        } search = {&caption, nullptr};
        WaitFor(
            [&] {
                search.found = nullptr;
                EnumChildWindows(m_main, &Search::Look, (LPARAM)&search);
                return search.found != nullptr;
            },
            kWait);
        // Null if no such bar showed within kWait.
        return search.found;
    }
    // Copies each wide character into one char, so only ASCII text such as the expected path
    // survives intact; used only for failure messages.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
};

}  // namespace

TEST_F(SideBarPanelsTest, FolderAndResourcePanelsShowAndSwitch)
{
    PostMessageA(m_main, WM_COMMAND, kFolderPanel, 0);
    HWND bar = ShownSideBar("目录");
    ASSERT_TRUE(bar);
    HWND pane = GetDlgItem(bar, 100);
    ASSERT_TRUE(pane);
    HWND tree = GetDlgItem(pane, 100);
    ASSERT_TRUE(tree && GetDlgItem(pane, 101));
    EXPECT_TRUE(WaitFor([&] { return TreeView_GetCount(tree) > 0; }, kWait));

    PostMessageA(m_main, WM_COMMAND, kResourcePanel, 0);
    bar = ShownSideBar("资源");
    ASSERT_TRUE(bar);
    // Switching panels destroys the folder pane, so its old handle no longer names a window.
    EXPECT_FALSE(IsWindow(pane));
    HWND control = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<HWND> found = FakeBrowserDriver::FindBelow(bar);
            control = found.empty() ? nullptr : found[0];
            return control != nullptr;
        },
        kWait));
    EXPECT_EQ(782, GetDlgCtrlID(control));
    // The expected page is widened character by character, so the comparison holds only for an
    // ASCII folder path.
    std::string page = m_folder.Path() + "Resource\\resource.htm";
    std::wstring wanted(page.begin(), page.end());
    FakeBrowserDriver fake(control);
    EXPECT_TRUE(WaitFor([&] { return fake.Get("url") == wanted; }, kWait)) << Narrow(fake.Get("url"));

    // Back to the folders; then the program closes right after the folder fill began.
    PostMessageA(m_main, WM_COMMAND, kFolderPanel, 0);
    ASSERT_TRUE(ShownSideBar("目录"));
    PostMessageA(m_main, WM_COMMAND, kResourcePanel, 0);
    ASSERT_TRUE(ShownSideBar("资源"));
    // The folder command and WM_CLOSE are posted back to back, so the close is handled right after
    // the folder fill begins; the check only requires that Wait not return -1000.
    PostMessageA(m_main, WM_COMMAND, kFolderPanel, 0);
    PostMessageA(m_main, WM_CLOSE, 0, 0);
    EXPECT_NE(-1000, m_process->Wait(20000));
}
