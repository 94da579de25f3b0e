// Closing the real program, seen from outside: the exit confirmation, the end of a Windows
// session, and exactly which files and profile keys the close writes.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "SavedOptions.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const char kAppTitle[] = "Plenq浏览器";
const UINT kConfirmCheckBox = 1470;
const UINT WM_FRAME_INTERNAL = 2032;
const WPARAM IM_NEW_PROCESS = 3;

// The options the close writes from memory (section, key).
std::set<std::pair<std::string, std::string>> SavedOptions()
{
    std::set<std::pair<std::string, std::string>> keys;
    for (const char* key : kSavedSettingsKeys) keys.insert({"Settings", key});
    for (const char* key : kSavedSearchKeys) keys.insert({"Search", key});
    for (const char* key : kSavedMouseKeys) keys.insert({"Mouse", key});
    return keys;
}

// Every file of a folder (not below it) with its contents.
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[data.cFileName] = ReadFileText(folder + data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return files;
}

// The exit confirmation of a process, once it is shown.
HWND WaitForConfirmation(DWORD pid, DWORD timeoutMs)
{
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            for (HWND h = FindWindowExA(nullptr, nullptr, "#32770", kAppTitle); h;
                 h = FindWindowExA(nullptr, h, "#32770", kAppTitle)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(h, &owner);
                if (owner == pid && IsWindowVisible(h)) {
                    dialog = h;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return dialog;
}

// How many exit confirmations the process shows.
int ConfirmationCount(DWORD pid)
{
    int count = 0;
    for (HWND h = FindWindowExA(nullptr, nullptr, "#32770", kAppTitle); h; h = FindWindowExA(nullptr, h, "#32770", kAppTitle)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid && IsWindowVisible(h)) ++count;
    }
    return count;
}

// A program started from a fresh folder and left to finish its start.
class CloseTest : public ::testing::Test
{
protected:
    HWND Start(const std::string& profileLines = "")
    {
        if (!profileLines.empty()) {
            CreateDirectoryA((m_folder.Path() + "PlenqUser").c_str(), nullptr);
            WriteFileText(m_folder.UserFile("PlenqExplorer.ini"), profileLines);
        }
        if (!m_process.Start(m_folder.Exe(), "", m_folder.Path())) return nullptr;
        HWND main = WaitForProcessWindow(m_process.Id(), kMainClass, 20000);
        if (!main) return nullptr;
        // The start has written Running and the deferred start its first-run copies; the folder
        // holds still from then on.
        WaitFor([&] { return IniRead(Profile(), "Settings", "Running") == "1"; }, 10000);
        WaitFor([&] {
            for (const char* name : {"DownManager.ini", "CollectorScript.txt", "Proxy.ini"})
                if (!FileExists(m_folder.UserFile(name))) return false;
            return true;
        }, 10000);
        std::map<std::string, std::string> files = FolderFiles(UserFolder());
        WaitFor([&] {
            std::map<std::string, std::string> now = FolderFiles(UserFolder());
            bool still = now == files;
            files = now;
            return still;
        }, 5000);
        return main;
    }
    std::string Profile() const { return m_folder.UserFile("PlenqExplorer.ini"); }
    std::string UserFolder() const { return m_folder.Path() + "PlenqUser\\"; }

    ProgramFolder m_folder;
    Process m_process;
};

TEST_F(CloseTest, ConfirmedCloseWritesExactlyTheWindowStateAndTheLastVisit)
{
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    std::map<std::string, std::string> before = FolderFiles(UserFolder());
    IniContents profileBefore = ReadIni(Profile());

    const std::string zoomed = IsZoomed(main) ? "1" : "0";
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND dialog = WaitForConfirmation(m_process.Id(), 10000);
    ASSERT_NE(nullptr, dialog) << "ConfirmExit is on by default";
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(GetDlgItem(dialog, kConfirmCheckBox), BM_GETCHECK, 0, 0));
    SendMessageA(GetDlgItem(dialog, kConfirmCheckBox), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    EXPECT_EQ(-1, m_process.Wait(20000)) << "the close ends the process at once";
    EXPECT_FALSE(IsWindow(main));

    // The files of the user-data folder: the profile and the new LastVisit.ini change, the
    // rest stays as it was.
    std::map<std::string, std::string> after = FolderFiles(UserFolder());
    std::set<std::string> changed;
    for (const auto& f : after)
        if (!before.count(f.first) || before[f.first] != f.second) changed.insert(f.first);
    for (const auto& f : before)
        if (!after.count(f.first)) changed.insert(f.first + " (gone)");
    changed.erase("LastVisit.ini");
    // The collector, made hidden at the start, rewrites its pages' files as it goes.
    EXPECT_EQ(std::set<std::string>({"CollectorOutput.txt", "CollectorText.txt", "PlenqExplorer.ini"}), changed);

    // The profile: the keys of the window state, ConfirmExit, the band layout, the typed
    // addresses' titles and the options kept in memory, which come back unchanged as nothing
    // changed them; every other key as it was.
    IniContents profile = ReadIni(Profile());
    EXPECT_EQ("0", profile["Settings"]["Running"]);
    EXPECT_EQ("0", profile["Settings"]["ConfirmExit"]);
    EXPECT_EQ("0", profile["Settings"]["FullScreen"]);
    EXPECT_EQ("0", profile["Settings"]["EnableProxy"]);
    EXPECT_EQ(zoomed, profile["Settings"]["Zoomed"]) << "the window's own state";
    for (const char* key : {"windleft", "windtop", "windright", "windbottom"})
        EXPECT_FALSE(profile["Settings"][key].empty()) << key;
    EXPECT_FALSE(profile["BandBar"].empty()) << "the band layout is saved";
    const std::set<std::string> closeKeys = {"Running", "ConfirmExit", "FullScreen", "EnableProxy", "Zoomed",
                                             "windleft", "windtop", "windright", "windbottom"};
    for (auto& section : profileBefore) {
        if (section.first == "BandBar" || section.first == "urlsettings") continue;
        for (auto& key : section.second) {
            if (section.first == "Settings" && closeKeys.count(key.first)) continue;
            EXPECT_EQ(key.second, profile[section.first][key.first]) << section.first << "/" << key.first;
        }
    }
    const auto savedOptions = SavedOptions();
    for (const auto& key : savedOptions)
        EXPECT_TRUE(profile[key.first].count(key.second)) << "option " << key.first << "/" << key.second;
    for (auto& section : profile) {
        if (section.first == "BandBar" || section.first == "urlsettings") continue;
        for (auto& key : section.second) {
            bool owned = (section.first == "Settings" && closeKeys.count(key.first)) ||
                         section.first == "Collector" ||
                         savedOptions.count({section.first, key.first});
            EXPECT_TRUE(owned || profileBefore[section.first].count(key.first))
                << "new key " << section.first << "/" << key.first;
        }
    }

    // The next run asks nothing: its close ends the process without anyone answering.
    Process next;
    ASSERT_TRUE(next.Start(m_folder.Exe(), "", m_folder.Path()));
    HWND again = WaitForProcessWindow(next.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, again);
    WaitFor([&] { return IniRead(Profile(), "Settings", "Running") == "1"; }, 10000);
    PostMessageA(again, WM_CLOSE, 0, 0);
    EXPECT_EQ(-1, next.Wait(20000));
    EXPECT_EQ("0", IniRead(Profile(), "Settings", "ConfirmExit"));
}

TEST_F(CloseTest, DecliningTheConfirmationKeepsTheProgramAndWritesNothing)
{
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    std::map<std::string, std::string> before = FolderFiles(UserFolder());
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND dialog = WaitForConfirmation(m_process.Id(), 10000);
    ASSERT_NE(nullptr, dialog);
    // A second close request while the question is open asks nothing more.
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_FALSE(WaitFor([&] { return ConfirmationCount(m_process.Id()) > 1; }, 1500));
    EXPECT_EQ(1, ConfirmationCount(m_process.Id()));
    SendMessageA(GetDlgItem(dialog, kConfirmCheckBox), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDCANCEL));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 5000));
    // Nothing is written and the window stays, for a while after the answer.
    EXPECT_FALSE(WaitFor([&] { return !m_process.Running() || !IsWindowVisible(main) || before != FolderFiles(UserFolder()); },
                         1000));
    EXPECT_TRUE(m_process.Running());
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(before, FolderFiles(UserFolder()));

    // The next close asks again.
    PostMessageA(main, WM_CLOSE, 0, 0);
    dialog = WaitForConfirmation(m_process.Id(), 10000);
    ASSERT_NE(nullptr, dialog);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    EXPECT_EQ(-1, m_process.Wait(20000));
    EXPECT_EQ("1", IniRead(Profile(), "Settings", "ConfirmExit")) << "asked again next time";
}

TEST_F(CloseTest, SessionEndClosesWithoutAskingAndACancelledOneChangesNothing)
{
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    std::map<std::string, std::string> before = FolderFiles(UserFolder());

    // A shutdown that was cancelled.
    SendMessageTimeoutA(main, WM_ENDSESSION, FALSE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    EXPECT_FALSE(WaitFor([&] { return !m_process.Running() || before != FolderFiles(UserFolder()); }, 1000));
    EXPECT_TRUE(m_process.Running());
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(before, FolderFiles(UserFolder()));

    // The session ends: no question, the state is written and the process ends.
    PostMessageA(main, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(-1, m_process.Wait(20000));
    EXPECT_EQ(nullptr, WaitForConfirmation(m_process.Id(), 100));
    EXPECT_EQ("0", IniRead(Profile(), "Settings", "Running"));
    EXPECT_EQ("1", IniRead(Profile(), "Settings", "ConfirmExit"));
    EXPECT_EQ("0", IniRead(Profile(), "Settings", "LinkInNewWindow")) << "the options kept in memory are saved";
}

TEST_F(CloseTest, MinimisedCloseKeepsTheRectangleAndZoomedAsTheyWere)
{
    HWND main = Start("[Settings]\r\nConfirmExit=0\r\n");
    ASSERT_NE(nullptr, main);
    IniWrite(Profile(), "Settings", "windleft", "11");
    IniWrite(Profile(), "Settings", "windtop", "12");
    IniWrite(Profile(), "Settings", "windright", "13");
    IniWrite(Profile(), "Settings", "windbottom", "14");
    IniWrite(Profile(), "Settings", "Zoomed", "5");
    ShowWindowAsync(main, SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(-1, m_process.Wait(20000)) << "ConfirmExit 0 asks nothing";
    IniContents profile = ReadIni(Profile());
    EXPECT_EQ("11", profile["Settings"]["windleft"]);
    EXPECT_EQ("12", profile["Settings"]["windtop"]);
    EXPECT_EQ("13", profile["Settings"]["windright"]);
    EXPECT_EQ("14", profile["Settings"]["windbottom"]);
    EXPECT_EQ("5", profile["Settings"]["Zoomed"]);
    EXPECT_EQ("0", profile["Settings"]["Running"]);
}

TEST_F(CloseTest, PageMovedOutStartsANewInstance)
{
    HWND main = Start("[Settings]\r\nConfirmExit=0\r\n");
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_FRAME_INTERNAL, IM_NEW_PROCESS, 0);
    // A second window of the program opens in a process of its own.
    HWND second = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (HWND h = FindWindowExA(nullptr, nullptr, kMainClass, nullptr); h;
                 h = FindWindowExA(nullptr, h, kMainClass, nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                if (pid != m_process.Id() && IsWindowVisible(h)) {
                    second = h;
                    return true;
                }
            }
            return false;
        },
        20000));
    DWORD secondPid = 0;
    GetWindowThreadProcessId(second, &secondPid);
    HANDLE other = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, secondPid);
    if (other) {
        TerminateProcess(other, 0);
        WaitForSingleObject(other, 5000);
        CloseHandle(other);
    }
    EXPECT_TRUE(m_process.Running());
}

}  // namespace
