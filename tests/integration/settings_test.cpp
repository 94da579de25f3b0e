// Options changed in the running program: a clean close keeps them for the next start, a
// killed process leaves the profile as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "TestSupport.h"
#include "TabReader.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kStatusBarId = 59393, kStatusToolBarId = 59396;
const UINT kActivateNewTabs = 32854, kDisableScrollText = 32936, kUseAliases = 32903;

// A program of the test's folder, started and through its deferred start.
class RunningProgram
{
public:
    explicit RunningProgram(const ProgramFolder& folder) : m_folder(folder) {}
    bool Start()
    {
        if (!m_process.Start(m_folder.Exe(), "", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        if (!m_main) return false;
        // Running is written at the end of the start; the frame timer runs from the deferred start.
        if (!WaitFor([&] { return IniRead(Profile(), "Settings", "Running") == "1"; }, 10000) ||
            !WaitFor([&] { return ToolBar() != nullptr; }, 5000))
            return false;
        return true;
    }
    std::string Profile() const { return m_folder.UserFile("PlenqExplorer.ini"); }
    HWND ToolBar() const { return FindDescendant(GetDlgItem(m_main, kStatusBarId), "ToolbarWindow32", kStatusToolBarId); }
    // The check of a status toolbar button once the bar has taken its commands' states.
    bool Checked(UINT command) const
    {
        SendMessageA(GetDlgItem(m_main, kStatusBarId), 0x0363 /* WM_IDLEUPDATECMDUI */, TRUE, 0);
        return SendMessageA(ToolBar(), TB_ISBUTTONCHECKED, command, 0) != 0;
    }
    // Posted, so that it runs after the deferred start (posted before Running is written),
    // which reads these switches from the profile.
    void Command(UINT id) { PostMessageA(m_main, WM_COMMAND, id, 0); }
    HWND Main() const { return m_main; }
    Process& Proc() { return m_process; }

private:
    const ProgramFolder& m_folder;
    Process m_process;
    HWND m_main = nullptr;
};

TEST(Settings, SwitchesTurnedOffStayOffAfterACleanCloseAndAKilledRunWritesNothing)
{
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"ConfirmExit", "0"}}}});

    // Defaults: new tabs are activated, scrolling texts shown, aliases used.
    {
        RunningProgram first(folder);
        ASSERT_TRUE(first.Start());
        EXPECT_TRUE(first.Checked(kActivateNewTabs));
        for (UINT id : {kActivateNewTabs, kDisableScrollText, kUseAliases}) first.Command(id);
        EXPECT_TRUE(WaitFor([&] { return !first.Checked(kActivateNewTabs); }, 5000));
        PostMessageA(first.Main(), WM_CLOSE, 0, 0);
        ASSERT_EQ(-1, first.Proc().Wait(20000)) << "a clean close";
    }
    IniContents saved = ReadIni(folder.UserFile("PlenqExplorer.ini"));
    EXPECT_EQ("0", saved["Settings"]["ActiveNew"]);
    EXPECT_EQ("1", saved["Settings"]["DisScrollText"]);
    EXPECT_EQ("0", saved["Settings"]["UseAlias"]);
    EXPECT_EQ("0", saved["Settings"]["Running"]);

    // The next start runs with them; a change it makes before it is killed is lost, and the
    // profile stays exactly as the start left it.
    RunningProgram second(folder);
    ASSERT_TRUE(second.Start());
    EXPECT_FALSE(second.Checked(kActivateNewTabs)) << "still off after a new start";
    const std::string atStart = ReadFileText(second.Profile());
    for (UINT id : {kActivateNewTabs, kDisableScrollText, kUseAliases}) second.Command(id);
    EXPECT_TRUE(WaitFor([&] { return second.Checked(kActivateNewTabs); }, 5000));
    Sleep(2000);  // a frame timer tick or two
    second.Proc().Kill();
    EXPECT_TRUE(atStart == ReadFileText(second.Profile())) << "the killed run changed the profile";
    IniContents after = ReadIni(second.Profile());
    EXPECT_EQ("0", after["Settings"]["ActiveNew"]);
    EXPECT_EQ("1", after["Settings"]["DisScrollText"]);
    EXPECT_EQ("0", after["Settings"]["UseAlias"]);
}

}  // namespace
