// The external tools in the running program: the recorder beside the tests (it logs its command
// line, its folder and the WM_CLOSE it gets) runs from the band's buttons and from the Tools
// submenu, Ctrl and Shift held on the keyboard mark entries instead, a plug-in whose file lies
// outside its folder shows message 150, tools marked to start with the browser start with a first
// instance and those marked to close with it close at exit, and the Set External Toolbar dialog
// is driven by control messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const DWORD kWait = 15000;
const UINT kFirstTool = 3584;
const int kExternalBand = 32959;

std::string SelfFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self = path;
    return self.substr(0, self.rfind('\\') + 1);
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)tolower(c); });
    return s;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The lines of a recorder's log that begin with the tag, without it.
std::vector<std::string> LogLines(const std::string& log, const std::string& tag)
{
    std::vector<std::string> lines;
    const std::string text = ReadFileText(log);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.compare(0, tag.size() + 1, tag + " ") == 0) lines.push_back(line.substr(tag.size() + 1));
        start = end + 2;
    }
    return lines;
}

BOOL CALLBACK CollectRecorder(HWND window, LPARAM param)
{
    if (ClassName(window) == "PlenqRecorder") ((std::vector<HWND>*)param)->push_back(window);
    return TRUE;
}
std::vector<HWND> RecorderWindows()
{
    std::vector<HWND> windows;
    EnumWindows(CollectRecorder, (LPARAM)&windows);
    return windows;
}
void CloseRecorders()
{
    for (HWND w : RecorderWindows()) PostMessageA(w, WM_CLOSE, 0, 0);
    WaitFor([] { return RecorderWindows().empty(); }, 5000);
}

void SendKey(WORD key, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// A shown dialog of the process that holds a control with the id (any dialog when negative).
HWND WaitForDialog(DWORD pid, int childId)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = FindProcessDialog(pid, childId)) != nullptr; }, kWait);
    return found;
}

BOOL CALLBACK AppendStatic(HWND window, LPARAM param)
{
    if (ClassName(window) == "Static") *(std::string*)param += WindowText(window);
    return TRUE;
}

class ExternalToolsRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.Ok()) << "fakebrowser.dll not found beside the test";
        m_recorder = SelfFolder() + "recorder.exe";
        ASSERT_TRUE(FileExists(m_recorder));
        CloseRecorders();
    }
    void TearDown() override
    {
        if (m_process) m_process->Kill();
        CloseRecorders();
    }
    // A copy of the recorder at a path below the program folder; it logs beside itself.
    std::string Recorder(const std::string& relative)
    {
        std::string path = m_folder.Path() + relative;
        std::string dir = path.substr(0, path.rfind('\\'));
        CreateDirectoryA(dir.c_str(), nullptr);
        EXPECT_TRUE(CopyFileA(m_recorder.c_str(), path.c_str(), FALSE)) << path;
        return path;
    }
    static std::string LogOf(const std::string& recorder)
    {
        return recorder.substr(0, recorder.rfind('\\') + 1) + "recorder.log";
    }
    std::string Plugin(const std::string& folder, const std::string& fileName)
    {
        std::string dir = m_folder.Path() + "plugin\\" + folder;
        CreateDirectoryA((m_folder.Path() + "plugin").c_str(), nullptr);
        CreateDirectoryA(dir.c_str(), nullptr);
        WriteFileText(dir + "\\plugin.ini",
                      "[General]\r\nType=Button\r\nModuleType=EXE\r\nName=" + folder + "\r\nFileName=" + fileName + "\r\n");
        return dir + "\\plugin.ini";
    }
    bool Start(IniContents values)
    {
        values["Settings"]["StartupMode"] = "0";
        values["Settings"]["ConfirmExit"] = "0";
        PrepareProfile(m_folder, values);
        m_process.reset(new Process);
        if (!m_process->Start(m_folder.Exe(), "", m_folder.Path())) return false;
        m_main = WaitForProcessWindow(m_process->Id(), kMainClass, 20000);
        HWND strip = m_main ? FindTabStrip(m_main) : nullptr;
        return strip && WaitFor([&] { return TabCount(strip) == 1; }, kWait);
    }
    // Shows the external-tools band and waits for its buttons.
    HWND ShowBand(int buttons)
    {
        HWND bar = FindDescendant(m_main, "ToolbarWindow32", kExternalBand);
        if (!bar) return nullptr;
        if (!IsWindowVisible(bar)) PostMessageA(m_main, WM_COMMAND, kExternalBand, 0);
        if (!WaitFor([&] { return IsWindowVisible(bar) && (int)SendMessageA(bar, TB_BUTTONCOUNT, 0, 0) == buttons; },
                     kWait))
            return nullptr;
        return bar;
    }
    POINT ButtonCentre(HWND bar, int index)
    {
        RECT r = ToolbarItemRect(bar, index);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(bar, &p);
        return p;
    }
    void Click(POINT p)
    {
        SendMouseAt(p);
        Sleep(50);
        SendMouseAt(p, MOUSEEVENTF_LEFTDOWN);
        SendMouseAt(p, MOUSEEVENTF_LEFTUP);
    }
    bool Foreground()
    {
        SetForegroundWindow(m_main);
        return WaitFor([&] { return GetForegroundWindow() == m_main; }, kWait);
    }
    // A click on a band button with a key held. The key goes down between the button's press
    // and release: the press may give the window the display's focus, and with it Wine takes
    // the keyboard's state from the display, where no key is held.
    void ClickHolding(WORD key, HWND bar, int index)
    {
        POINT p = ButtonCentre(bar, index);
        SendMouseAt(p);
        Sleep(50);
        SendMouseAt(p, MOUSEEVENTF_LEFTDOWN);
        Sleep(300);
        SendKey(key, false);
        Sleep(300);
        SendMouseAt(p, MOUSEEVENTF_LEFTUP);
        Sleep(300);
        SendKey(key, true);
        Sleep(100);
    }

    FakeBrowserRegistration m_fake;
    ProgramFolder m_folder;
    std::unique_ptr<Process> m_process;
    HWND m_main = nullptr;
    std::string m_recorder;
};

}  // namespace

TEST_F(ExternalToolsRun, BandAndSubmenuRunEntriesKeysMarkThemAndAPluginOutsideItsFolderFails)
{
    const std::string tool = Recorder("tools dir\\my recorder.exe");
    const std::string pluginExe = Recorder("plugin\\rec\\recorder.exe");
    const std::string rec = Plugin("rec", "recorder.exe");
    const std::string bad = Plugin("bad", "..\\rec\\recorder.exe");
    IniContents values;
    values["ExUtils"] = {{"name1", "Rec"},  {"cmds1", "\"" + tool + "\""}, {"para1", "-a \"b c\""},
                         {"name2", "--"},   {"cmds2", ""},                  {"name3", "Plug"},
                         {"cmds3", "\"" + rec + "\""}, {"para3", "-p"},    {"name4", "Bad"},
                         {"cmds4", "\"" + bad + "\""}};
    ASSERT_TRUE(Start(values));
    HWND bar = ShowBand(4);
    ASSERT_NE(nullptr, bar) << "one button an entry, the separator too";
    EXPECT_EQ(0, (int)SendMessageA(bar, TB_COMMANDTOINDEX, kFirstTool, 0));
    EXPECT_EQ(2, (int)SendMessageA(bar, TB_COMMANDTOINDEX, kFirstTool + 2, 0));
    ASSERT_TRUE(Foreground());

    // The pointer resting on a button shows the entry's name.
    HWND tips = (HWND)SendMessageA(bar, TB_GETTOOLTIPS, 0, 0);
    ASSERT_NE(nullptr, tips);
    SendMouseAt(ButtonCentre(bar, 2));
    Sleep(100);
    SendMouseAt({ButtonCentre(bar, 2).x + 1, ButtonCentre(bar, 2).y});
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(tips) && WindowText(tips) == "Plug"; }, 5000))
        << "tip: \"" << WindowText(tips) << "\"";

    // A button runs its entry with its parameters in its own folder.
    Click(ButtonCentre(bar, 0));
    ASSERT_TRUE(WaitFor([&] { return LogLines(LogOf(tool), "FOLDER").size() == 1; }, kWait));
    std::vector<std::string> lines = LogLines(LogOf(tool), "CMDLINE");
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, Lower(lines[0]).find("my recorder.exe")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(" -a \"b c\"")) << lines[0];
    EXPECT_EQ(Lower(m_folder.Path() + "tools dir"), Lower(LogLines(LogOf(tool), "FOLDER")[0]));

    // The Tools popup, its submenu "扩展工具栏" (item 7) and the plug-in after the four fixed
    // items, by the keyboard of the open menu.
    HMENU resource = LoadMenuA(ProgramResources(), MAKEINTRESOURCEA(127));
    ASSERT_NE(nullptr, resource);
    HMENU toolsPopup = GetSubMenu(resource, 5);
    int downs = 0;
    for (int i = 0; i <= 7; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        if (GetMenuItemInfoA(toolsPopup, i, TRUE, &info) && !(info.fType & MFT_SEPARATOR)) ++downs;
    }
    DestroyMenu(resource);
    PostMessageA(m_main, WM_COMMAND, 65002, 0);
    HWND popup = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (popup = FindProcessWindow(m_process->Id(), "#32768")) != nullptr; }, kWait));
    for (int i = 0; i < downs; ++i) PostKeyPress(popup, VK_DOWN);
    PostKeyPress(popup, VK_RIGHT);  // opens "扩展工具栏" on its first item, 32843
    for (int i = 0; i < 4; ++i) PostKeyPress(popup, VK_DOWN);  // 33205, 33156, (separator) Rec, Plug
    PostKeyPress(popup, VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return LogLines(LogOf(pluginExe), "FOLDER").size() == 1; }, kWait))
        << "the plug-in's program runs from the submenu";
    EXPECT_NE(std::string::npos, LogLines(LogOf(pluginExe), "CMDLINE")[0].find(" -p")) << ReadFileText(LogOf(pluginExe));
    EXPECT_EQ(Lower(m_folder.Path() + "plugin\\rec"), Lower(LogLines(LogOf(pluginExe), "FOLDER")[0]));
    EXPECT_EQ(1u, LogLines(LogOf(tool), "CMDLINE").size()) << "only the chosen entry ran";

    // A plug-in naming a file outside its folder runs nothing and says so.
    PostMessageA(m_main, WM_COMMAND, kFirstTool + 3, 0);
    HWND box = WaitForDialog(m_process->Id(), -1);
    ASSERT_NE(nullptr, box) << "message 150";
    std::string text;
    EnumChildWindows(box, AppendStatic, (LPARAM)&text);
    EXPECT_NE(std::string::npos, text.find("Fail to run this external utility.")) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, kWait));
    EXPECT_EQ(1u, LogLines(LogOf(pluginExe), "CMDLINE").size());

    // Ctrl on a button marks its entry without running it; Shift marks it alone. The marked
    // entries run with 33205 in the active tab.
    ASSERT_TRUE(Foreground());
    ClickHolding(VK_CONTROL, bar, 2);
    Sleep(1500);
    EXPECT_EQ(1u, LogLines(LogOf(pluginExe), "CMDLINE").size()) << "Ctrl ran nothing";
    PostMessageA(m_main, WM_COMMAND, 33205, 0);
    ASSERT_TRUE(WaitFor([&] { return LogLines(LogOf(pluginExe), "FOLDER").size() == 2; }, kWait))
        << "the marked plug-in ran";
    EXPECT_EQ(1u, LogLines(LogOf(tool), "CMDLINE").size());
    ClickHolding(VK_SHIFT, bar, 0);
    Sleep(1500);
    EXPECT_EQ(1u, LogLines(LogOf(tool), "CMDLINE").size()) << "Shift ran nothing";
    PostMessageA(m_main, WM_COMMAND, 33205, 0);
    ASSERT_TRUE(WaitFor([&] { return LogLines(LogOf(tool), "FOLDER").size() == 2; }, kWait)) << "the marked tool ran";
    Sleep(500);
    EXPECT_EQ(2u, LogLines(LogOf(pluginExe), "CMDLINE").size()) << "Shift cleared the other mark";
    EXPECT_TRUE(m_process->Running());
}

TEST_F(ExternalToolsRun, AFirstInstanceStartsItsToolsAndClosesOnlyThoseMarkedAtExit)
{
    const std::string closed = Recorder("a\\closed.exe");
    const std::string kept = Recorder("b\\kept.exe");
    const std::string menuOnly = Recorder("c\\menu.exe");
    IniContents values;
    values["ExUtils"] = {{"name1", "Closed"}, {"cmds1", closed}, {"sta1", "1"},  // cls defaults to sta
                         {"name2", "Kept"},   {"cmds2", kept},   {"sta2", "1"}, {"cls2", "0"},
                         {"name3", "Menu"},   {"cmds3", menuOnly}, {"cls3", "1"}};
    ASSERT_TRUE(Start(values));
    ASSERT_TRUE(WaitFor([&] { return RecorderWindows().size() == 2; }, kWait)) << "the two marked tools start";
    EXPECT_TRUE(LogLines(LogOf(menuOnly), "CMDLINE").empty());
    PostMessageA(m_main, WM_COMMAND, kFirstTool + 2, 0);
    ASSERT_TRUE(WaitFor([&] { return RecorderWindows().size() == 3; }, kWait));

    PostMessageA(m_main, WM_CLOSE, 0, 0);
    ASSERT_NE(-1000, m_process->Wait(kWait));
    ASSERT_TRUE(WaitFor([&] { return RecorderWindows().size() == 2; }, kWait));
    Sleep(500);
    EXPECT_EQ(1u, Count(ReadFileText(LogOf(closed)), "WM_CLOSE"));
    EXPECT_EQ(0u, Count(ReadFileText(LogOf(kept)), "WM_CLOSE"));
    EXPECT_EQ(0u, Count(ReadFileText(LogOf(menuOnly)), "WM_CLOSE")) << "run from the menu: not started with the browser";
    EXPECT_EQ(1u, LogLines(LogOf(closed), "CMDLINE").size());
}

TEST_F(ExternalToolsRun, TheDialogEditsTheListAndOkSavesAndRebuildsIt)
{
    const std::string tool = Recorder("t\\one.exe");
    IniContents values;
    values["ExUtils"] = {{"name1", "One"}, {"cmds1", "\"" + tool + "\""}, {"run1", "1"}};
    ASSERT_TRUE(Start(values));
    HWND bar = ShowBand(1);
    ASSERT_NE(nullptr, bar);

    PostMessageA(m_main, WM_COMMAND, 32843, 0);
    HWND dialog = WaitForDialog(m_process->Id(), 1012);
    ASSERT_NE(nullptr, dialog) << "dialog 156";
    HWND list = GetDlgItem(dialog, 1012);
    EXPECT_EQ(std::vector<std::string>{"One"}, ListColumnTexts(list, 0));
    EXPECT_EQ(std::vector<bool>{true}, ListChecks(list));
    auto command = [&](int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id)); };

    // A separator, then a tool started with the browser and closed with it.
    SendMessageA(GetDlgItem(dialog, 1016), WM_SETTEXT, 0, (LPARAM)"--");
    command(1013);
    SendMessageA(GetDlgItem(dialog, 1016), WM_SETTEXT, 0, (LPARAM)"Two");
    SendMessageA(GetDlgItem(dialog, 1017), WM_SETTEXT, 0, (LPARAM)"\"C:\\two.exe\"");
    SendMessageA(GetDlgItem(dialog, 1019), WM_SETTEXT, 0, (LPARAM)"$current_url");
    SendMessageA(GetDlgItem(dialog, 1087), BM_SETCHECK, BST_CHECKED, 0);
    command(1013);
    EXPECT_EQ((std::vector<std::string>{"One", "--", "Two"}), ListColumnTexts(list, 0));
    EXPECT_EQ(0, GetWindowTextLengthA(GetDlgItem(dialog, 1017))) << "Insert clears the edits";
    // A name without a command is no entry.
    SendMessageA(GetDlgItem(dialog, 1016), WM_SETTEXT, 0, (LPARAM)"Nothing");
    command(1013);
    command(1044);
    EXPECT_EQ(3, (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    command(IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kWait));

    // OK saves the list and rebuilds the band.
    ASSERT_TRUE(WaitFor([&] { return (int)SendMessageA(bar, TB_BUTTONCOUNT, 0, 0) == 3; }, kWait));
    const std::string profile = m_folder.UserFile("PlenqExplorer.ini");
    // The list is written again key by key, the section emptied first: the checks read a
    // whole copy of it (the expectations below say what differs if none comes).
    IniContents saved;
    WaitFor([&] {
        saved = ReadIni(profile);
        auto& x = saved["ExUtils"];
        return x["name3"] == "Two" && x["cmds3"] == "\"C:\\two.exe\"" && x["para3"] == "$current_url" &&
               x["sta3"] == "1" && x["cls3"] == "0" && x["run1"] == "1" && x["name2"] == "--";
    }, kWait);
    EXPECT_EQ("\"C:\\two.exe\"", saved["ExUtils"]["cmds3"]);
    EXPECT_EQ("$current_url", saved["ExUtils"]["para3"]);
    EXPECT_EQ("1", saved["ExUtils"]["sta3"]);
    EXPECT_EQ("0", saved["ExUtils"]["cls3"]) << "read back, a missing cls would take sta's value";
    EXPECT_EQ("1", saved["ExUtils"]["run1"]);
    EXPECT_EQ("--", saved["ExUtils"]["name2"]);
    EXPECT_EQ(0u, saved["ExUtils"].count("name4"));
}
