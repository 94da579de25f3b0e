// The main window as a user and the system see it: started from fresh program folders with
// chosen profiles, looked at from outside through its windows, bands, registry values and
// a picture of the screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <winternl.h>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Arch.h"
#include "FakeBrowser.h"
#include "RemoteBuffer.h"
#include "TabReader.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const char kAppTitle[] = "Plenq浏览器";
const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kUserAgentKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\User Agent\\Post Platform";

const UINT kReBarId = 59396, kMenuBarId = 59392, kStatusBarId = 59393, kTabStripId = 59394;
const UINT kTab = 32792, kAddress = 32958, kLinks = 32866, kFavorites = 32953, kExternal = 32959;
const UINT kFullScreenCommand = 32845;

void SetRegText(HKEY root, const char* key, const char* name, const char* text)
{
    HKEY h = nullptr;
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1);
    RegCloseKey(h);
}

HWND StartAndWait(Process& p, ProgramFolder& folder, const std::string& args = "")
{
    if (!p.Start(folder.Exe(), args, folder.Path())) return nullptr;
    return WaitForProcessWindow(p.Id(), kMainClass, 20000);
}

HWND Child(HWND parent, UINT id)
{
    return GetDlgItem(parent, (int)id);
}

RECT BandRect(HANDLE process, HWND rebar, int index)
{
    RECT r = {0, 0, 0, 0};
    RemoteBuffer buffer(process, sizeof r);
    if (buffer.Remote() && SendMessageA(rebar, RB_GETRECT, (WPARAM)index, (LPARAM)buffer.Remote())) buffer.Read(&r, sizeof r);
    return r;
}

REBARBANDINFOA BandInfo(HANDLE process, HWND rebar, int index)
{
    REBARBANDINFOA band = {};
    band.cbSize = REBARBANDINFOA_V6_SIZE;
    band.fMask = RBBIM_STYLE | RBBIM_ID | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    RemoteBuffer buffer(process, sizeof band);
    if (!buffer.Remote() || !buffer.Write(&band, sizeof band) ||
        !SendMessageA(rebar, RB_GETBANDINFOA, (WPARAM)index, (LPARAM)buffer.Remote()))
        return REBARBANDINFOA{};
    buffer.Read(&band, sizeof band);
    return band;
}

// The texts of a toolbar's buttons, read from the process that owns it.
std::vector<std::string> ToolBarTexts(HANDLE process, HWND toolbar)
{
    std::vector<std::string> texts;
    int count = (int)SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
    RemoteBuffer buttonBuffer(process, sizeof(TBBUTTON));
    RemoteBuffer textBuffer(process, 256);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!SendMessageA(toolbar, TB_GETBUTTON, (WPARAM)i, (LPARAM)buttonBuffer.Remote())) continue;
        buttonBuffer.Read(&button, sizeof button);
        char text[256] = "";
        LRESULT n = SendMessageA(toolbar, TB_GETBUTTONTEXTA, (WPARAM)button.idCommand, (LPARAM)textBuffer.Remote());
        if (n > 0 && n < (LRESULT)sizeof text) textBuffer.Read(text, (size_t)n + 1);
        text[sizeof text - 1] = 0;
        texts.push_back(text);
    }
    return texts;
}

// The current folder of another process, from its process parameters.
std::string CurrentFolderOf(HANDLE process)
{
    typedef NTSTATUS(NTAPI * QueryProc)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = (QueryProc)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess");
    if (!query) return "";
    PROCESS_BASIC_INFORMATION basic = {};
    if (query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 || !basic.PebBaseAddress) return "";
    BYTE* parameters = nullptr;
    if (!ReadProcessMemory(process, (BYTE*)basic.PebBaseAddress + kPebProcessParameters, &parameters,
                           sizeof parameters, nullptr))
        return "";
    UNICODE_STRING path = {};
    if (!ReadProcessMemory(process, parameters + kParametersCurrentDirectory, &path, sizeof path, nullptr) ||
        !path.Buffer)
        return "";
    std::wstring wide(path.Length / sizeof(WCHAR), L'\0');
    if (!ReadProcessMemory(process, path.Buffer, &wide[0], path.Length, nullptr)) return "";
    char text[MAX_PATH * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), (int)wide.size(), text, sizeof text - 1, nullptr, nullptr);
    return text;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string RectText(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

RECT WindowRect(HWND h)
{
    RECT r = {};
    GetWindowRect(h, &r);
    return r;
}

void FullScreenCommand(HWND main)
{
    PostMessageA(main, WM_COMMAND, kFullScreenCommand, 0);
}

}  // namespace

// A profile holding a changed value for one key of each phase of the start; each shows where
// it can be seen.
TEST(MainFrame, ProfileValuesOfEveryReadPhaseTakeEffect)
{
    plenqtest::RegValueGuard debugger(HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger");
    plenqtest::RegValueGuard saveDir(HKEY_CURRENT_USER, kIeMain, "Save Directory");
    SetRegText(HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger", "yes");
    // What an earlier run left behind must not pass for this run's work: no user-agent
    // tokens, and a URL scheme that still points at another executable.
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kUserAgentKey, "PlenqExplorer");
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kUserAgentKey, "PlenqEFlag");
    SetRegText(HKEY_CLASSES_ROOT, "ZELVO\\shell\\open\\command", nullptr, "\"C:\\stale\\old.exe\" \"%1\"");
    ASSERT_EQ("\"C:\\stale\\old.exe\" \"%1\"", RegString(HKEY_CLASSES_ROOT, "ZELVO\\shell\\open\\command", ""));

    ProgramFolder folder;
    PrepareProfile(folder, {
        {"Settings",
         {{"windleft", "150"}, {"windtop", "120"}, {"windright", "950"}, {"windbottom", "700"},  // constructor
          {"Silent", "0"}, {"Zoomed", "1"},                                        // LoadSettings
          {"FullScreen", "1"},                                                     // after the window exists
          {"DefaultDir", ".\\Resource"}}},                                         // deferred start
        {"BandBar",                                                                // window creation
         {{"band0", "32958"}, {"size0", "500"}, {"style0", "33"},
          {"band1", "32792"}, {"size1", "600"}, {"style1", "545"},
          {"band2", "32953"}, {"size2", "300"}, {"style2", "33"},
          {"band3", "0"}}},
    });

    Process p;
    HWND main = StartAndWait(p, folder);
    ASSERT_NE(nullptr, main);
    EXPECT_NE(nullptr, GetPropA(main, kAppTitle));
    // The frame's own window class takes double clicks.
    EXPECT_NE(0u, GetClassLongA(main, GCL_STYLE) & CS_DBLCLKS);

    // Zoomed: the window starts maximised; it has no caption, and the bars at its top stay on
    // the screen.
    EXPECT_TRUE(WaitFor([&] { return IsZoomed(main) != FALSE; }, 5000));
    EXPECT_EQ(0, GetWindowLongA(main, GWL_STYLE) & WS_CAPTION);
    EXPECT_GE(WindowRect(Child(main, kReBarId)).top, 0) << RectText(WindowRect(Child(main, kReBarId)));

    // Silent 0 turns the system browser's script debugger switch to "no".
    EXPECT_EQ("no", RegString(HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger"));

    // BandBar: the address bar above the tab strip, the favorites bar shown below them, the
    // bars the list leaves out in their default places.
    HWND rebar = Child(main, kReBarId);
    ASSERT_NE(nullptr, rebar);
    EXPECT_EQ(5, (int)SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0));
    EXPECT_EQ(0, (int)SendMessageA(rebar, RB_IDTOINDEX, kAddress, 0));
    EXPECT_EQ(1, (int)SendMessageA(rebar, RB_IDTOINDEX, kTab, 0));
    EXPECT_EQ(2, (int)SendMessageA(rebar, RB_IDTOINDEX, kFavorites, 0));
    EXPECT_EQ(3, (int)SendMessageA(rebar, RB_IDTOINDEX, kLinks, 0));
    EXPECT_EQ(4, (int)SendMessageA(rebar, RB_IDTOINDEX, kExternal, 0));
    EXPECT_TRUE(IsWindowVisible(Child(rebar, kFavorites)));
    EXPECT_FALSE(IsWindowVisible(Child(rebar, kLinks)));
    EXPECT_FALSE(IsWindowVisible(Child(rebar, kExternal)));
    // FullScreen 1: the tab strip starts compact.
    REBARBANDINFOA tabBand = BandInfo(p.Handle(), rebar, 1);
    EXPECT_EQ(kTab, tabBand.wID);
    EXPECT_EQ(26u, tabBand.cyMinChild);
    EXPECT_NE(0u, tabBand.fStyle & RBBS_NOGRIPPER) << "the toolbars start locked";

    // The status bar and the menu bar start hidden; the menu bar holds the main menu.
    HWND status = Child(main, kStatusBarId);
    ASSERT_NE(nullptr, status);
    EXPECT_FALSE(IsWindowVisible(status));
    EXPECT_EQ(4, (int)SendMessageA(status, SB_GETPARTS, 0, 0));
    EXPECT_NE(0, SendMessageA(status, SB_GETICON, 0, 0)) << "pane 0 shows the page icon";
    HWND menuBar = Child(main, kMenuBarId);
    ASSERT_NE(nullptr, menuBar);
    EXPECT_FALSE(IsWindowVisible(menuBar));
    EXPECT_EQ(9, (int)SendMessageA(menuBar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(nullptr, GetMenu(main)) << "the frame shows no window menu";

    // The user-agent tokens and the URL scheme, written by the window's creation (other
    // instances of the program on this machine may rewrite them at the same time).
    EXPECT_TRUE(WaitFor([] { return RegString(HKEY_LOCAL_MACHINE, kUserAgentKey, "PlenqExplorer") == "PlenqExplorer"; },
                        5000));
    EXPECT_EQ("PlenqEFlag", RegString(HKEY_LOCAL_MACHINE, kUserAgentKey, "PlenqEFlag"));
    const std::string command = "\"" + folder.Exe() + "\" \"%1\"";
    EXPECT_TRUE(WaitFor([&] { return _stricmp(RegString(HKEY_CLASSES_ROOT, "ZELVO\\shell\\open\\command", "").c_str(),
                                              command.c_str()) == 0; },
                        5000))
        << "the URL scheme is renewed for this executable: "
        << RegString(HKEY_CLASSES_ROOT, "ZELVO\\shell\\open\\command", "");
    EXPECT_STRCASEEQ(folder.Exe().c_str(), RegString(HKEY_CLASSES_ROOT, "ZELVO", "URL Protocol").c_str());

    // DefaultDir: after the deferred start the process works in that folder, which is also
    // the system browser's save folder.
    std::string saveFolder = folder.Path() + "Resource";
    EXPECT_TRUE(WaitFor([&] { return _stricmp(CurrentFolderOf(p.Handle()).c_str(), (saveFolder + "\\").c_str()) == 0 ||
                                     _stricmp(CurrentFolderOf(p.Handle()).c_str(), saveFolder.c_str()) == 0; },
                        10000))
        << CurrentFolderOf(p.Handle());
    EXPECT_STRCASEEQ(saveFolder.c_str(), RegString(HKEY_CURRENT_USER, kIeMain, "Save Directory").c_str());

    // FullScreen 1 only sets the flag: the first F11 leaves full screen and puts the window
    // at the stored rectangle, resizable again.
    FullScreenCommand(main);
    RECT stored = {150, 120, 950, 700};
    EXPECT_TRUE(WaitFor([&] { return !IsZoomed(main) && SameRect(WindowRect(main), stored); }, 5000))
        << RectText(WindowRect(main));
    EXPECT_NE(0, GetWindowLongA(main, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_EQ(38u, BandInfo(p.Handle(), rebar, 1).cyMinChild) << "out of full screen the tab strip is 38 high";

    // ForbidMult, read before the frame exists: a second start without an address only
    // raises the running window. (Written now rather than before the first start, because
    // the start semaphore is shared with any other instance running on this machine.)
    IniWrite(folder.UserFile("PlenqExplorer.ini"), "Settings", "ForbidMult", "1");
    Process second;
    ASSERT_TRUE(second.Start(folder.Exe(), "", folder.Path()));
    EXPECT_EQ(0, second.Wait(20000));
    EXPECT_EQ(nullptr, FindProcessWindow(second.Id(), kMainClass, false));
    EXPECT_TRUE(p.Running());
    p.Kill();
}

TEST(MainFrame, FullScreenSwitchesBothWaysAndShowsAHiddenWindow)
{
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings",
                             {{"Zoomed", "0"}, {"windleft", "60"}, {"windtop", "40"}, {"windright", "860"},
                              {"windbottom", "640"}}}});
    Process p;
    HWND main = StartAndWait(p, folder);
    ASSERT_NE(nullptr, main);
    RECT stored = {60, 40, 860, 640};
    EXPECT_TRUE(WaitFor([&] { return SameRect(WindowRect(main), stored); }, 5000)) << RectText(WindowRect(main));
    EXPECT_FALSE(IsZoomed(main));

    // In: maximised without caption and sizing border, with the compact tab strip.
    HWND rebar = Child(main, kReBarId);
    ASSERT_NE(nullptr, rebar);
    int tabIndex = (int)SendMessageA(rebar, RB_IDTOINDEX, kTab, 0);
    EXPECT_EQ(38u, BandInfo(p.Handle(), rebar, tabIndex).cyMinChild);
    FullScreenCommand(main);
    EXPECT_TRUE(WaitFor([&] { return IsZoomed(main) != FALSE; }, 5000));
    EXPECT_EQ(0, GetWindowLongA(main, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(26u, BandInfo(p.Handle(), rebar, tabIndex).cyMinChild);

    // Out: back at the stored rectangle.
    FullScreenCommand(main);
    EXPECT_TRUE(WaitFor([&] { return !IsZoomed(main) && SameRect(WindowRect(main), stored); }, 5000))
        << RectText(WindowRect(main));

    // A window hidden (as by the boss key) comes back and goes full screen.
    ShowWindow(main, SW_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }, 5000));
    FullScreenCommand(main);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && IsZoomed(main); }, 5000));
    p.Kill();
}

// The menu bar's buttons carry the main menu's texts: from the language file when there is
// one, else the program's own.
TEST(MainFrame, WindowTextsFollowTheLanguageFile)
{
    struct Case
    {
        const char* name;
        const char* languageFile;  // copied over GB.ini; null removes GB.ini
        std::vector<std::string> menuTexts;
    } cases[] = {
        {"English language file", "Language\\English.ini",
         {"&File", "&Edit", "&View", "F&avorites", "&Groups", "&Tools", "&Window", "&Help", "&Skins"}},
        {"no language file", nullptr,
         {"文件(&F)", "编辑(&E)", "视图(&V)", "收藏夹(&A)", "群组(&G)", "工具(&T)", "窗口(&W)", "帮助(&H)", "皮肤"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        std::string gb = folder.Path() + "GB.ini";
        if (c.languageFile)
            ASSERT_TRUE(CopyFileA((folder.Path() + c.languageFile).c_str(), gb.c_str(), FALSE));
        else
            ASSERT_TRUE(DeleteFileA(gb.c_str()));
        Process p;
        HWND main = StartAndWait(p, folder);
        ASSERT_NE(nullptr, main);
        HWND menuBar = Child(main, kMenuBarId);
        ASSERT_NE(nullptr, menuBar);
        EXPECT_EQ(c.menuTexts, ToolBarTexts(p.Handle(), menuBar));
        p.Kill();
    }
}

// A picture of the running window: the rebar must show its bands, not a blank area.
TEST(MainFrame, ScreenshotShowsTheBands)
{
    ProgramFolder folder;
    Process p;
    HWND main = StartAndWait(p, folder);
    ASSERT_NE(nullptr, main);
    HWND rebar = Child(main, kReBarId);
    ASSERT_NE(nullptr, rebar);
    WaitForInputIdle(p.Handle(), 5000);

    // The tab strip and the address bar have bands with an area; the hidden bars none.
    for (UINT id : {kTab, kAddress}) {
        int index = (int)SendMessageA(rebar, RB_IDTOINDEX, id, 0);
        ASSERT_GE(index, 0) << id;
        RECT r = BandRect(p.Handle(), rebar, index);
        EXPECT_GT(r.right - r.left, 100) << id << " " << RectText(r);
        EXPECT_GT(r.bottom - r.top, 20) << id << " " << RectText(r);
    }
    EXPECT_TRUE(IsWindowVisible(Child(rebar, kTabStripId)));

    // Bring the window on top of anything else on the display, then take the rebar's picture.
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);
    RECT area = WindowRect(rebar);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&area, &area, &screen);
    int width = area.right - area.left, height = area.bottom - area.top;
    ASSERT_GT(width, 100) << RectText(area);
    ASSERT_GT(height, 30) << RectText(area);

    HDC screenDc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, picture);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screenDc, area.left, area.top, SRCCOPY);
    SelectObject(memory, old);

    std::map<DWORD, int> colours;
    const DWORD* pixels = (const DWORD*)bits;
    for (int i = 0; i < width * height; ++i) ++colours[pixels[i] & 0xFFFFFF];
    int commonest = 0;
    for (const auto& c : colours) commonest = std::max(commonest, c.second);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
    SetWindowPos(main, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    EXPECT_GE(colours.size(), 3u) << "the rebar area is blank";
    EXPECT_LT(commonest, width * height * 97 / 100) << "the rebar area is almost one flat colour";
    p.Kill();
}

// A key as the help page writes it ("Ctrl+Shift+N", "Alt+Up", "F5", "Esc"): its virtual key
// and FCONTROL, FSHIFT and FALT; false when the text is no key.
bool ParseKeyText(const std::string& text, WORD& key, BYTE& modifiers)
{
    key = 0;
    modifiers = 0;
    size_t at = 0;
    for (;;) {
        size_t plus = text.find('+', at);
        std::string part = text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
        if (plus == std::string::npos) {
            static const std::map<std::string, WORD> named = {{"Esc", VK_ESCAPE}, {"Up", VK_UP}, {"Down", VK_DOWN}};
            if (named.count(part)) key = named.at(part);
            else if (part.size() == 1 && (isupper((unsigned char)part[0]) || isdigit((unsigned char)part[0]))) key = part[0];
            else if (part.size() >= 2 && part[0] == 'F' && atoi(part.c_str() + 1) >= 1 && atoi(part.c_str() + 1) <= 12)
                key = (WORD)(VK_F1 + atoi(part.c_str() + 1) - 1);
            return key != 0;
        }
        if (part == "Ctrl") modifiers |= FCONTROL;
        else if (part == "Shift") modifiers |= FSHIFT;
        else if (part == "Alt") modifiers |= FALT;
        else return false;
        at = plus + 1;
    }
}

// The help command opens the page shipped beside the program; the page is Chinese in the
// system's code page, says where the settings are kept, and every key it names is a key of
// the program's own accelerator table.
TEST(MainFrame, TheHelpCommandOpensTheShippedHelpPage)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok()) << "fakebrowser.dll not found beside the test";
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"ConfirmExit", "0"}}}});
    Process p;
    HWND main = StartAndWait(p, folder);
    ASSERT_NE(nullptr, main);
    const std::string help = folder.Path() + "PlenqExplorerHelp.htm";
    PostMessageA(main, WM_COMMAND, 32853, 0);
    EXPECT_NE(nullptr, ShownTabControl(main, help, 15000)) << "the help page in a tab of its own";
    p.Kill();

    const std::string page = ReadFileText(help);
    ASSERT_FALSE(page.empty()) << "shipped beside the program";
    EXPECT_NE(std::string::npos, page.find("charset=gb2312"));
    EXPECT_GT(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, page.c_str(), (int)page.size(), nullptr, 0), 0)
        << "the page is text of code page 936";
    EXPECT_NE(std::string::npos, page.find(std::string("<title>") + kAppTitle)) << "its title names the program";
    EXPECT_NE(std::string::npos, page.find("PlenqUser\\PlenqExplorer.ini"));

    HMODULE exe = LoadLibraryExA(folder.Exe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, exe);
    HACCEL table = LoadAcceleratorsA(exe, MAKEINTRESOURCEA(127));
    ASSERT_NE(nullptr, table);
    std::vector<ACCEL> accels(CopyAcceleratorTableA(table, nullptr, 0));
    CopyAcceleratorTableA(table, accels.data(), (int)accels.size());
    DestroyAcceleratorTable(table);
    FreeLibrary(exe);
    std::vector<std::string> keys;
    for (size_t at = page.find("<kbd>"); at != std::string::npos; at = page.find("<kbd>", at)) {
        size_t end = page.find("</kbd>", at);
        ASSERT_NE(std::string::npos, end);
        keys.push_back(page.substr(at + 5, end - at - 5));
        at = end;
    }
    ASSERT_FALSE(keys.empty()) << "the page lists the program's keys";
    for (const std::string& text : keys) {
        WORD key = 0;
        BYTE modifiers = 0;
        ASSERT_TRUE(ParseKeyText(text, key, modifiers)) << text;
        const bool known = std::any_of(accels.begin(), accels.end(), [&](const ACCEL& a) {
            return (a.fVirt & FVIRTKEY) && a.key == key && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == modifiers;
        });
        EXPECT_TRUE(known) << text << " is no key of the program";
    }
}
