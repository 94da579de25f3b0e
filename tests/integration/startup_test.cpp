// Starts the real program from fresh copies of the program folder and checks what can be
// seen from outside: registry keys, files, windows and exit codes.
#include <gtest/gtest.h>
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include <memory>
#include <string>

using namespace plenqtest;

namespace {

const char kMainClass[] = "XTPMainFrame";
const char kUserAgentKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\User Agent\\Post Platform";

// The application title as the program names its semaphore and window property (GBK).
const char kAppTitle[] = "Plenq浏览器";

HWND StartAndWait(Process& p, ProgramFolder& folder, const std::string& args = "")
{
    if (!p.Start(folder.Exe(), args, folder.Path())) return nullptr;
    return WaitForProcessWindow(p.Id(), kMainClass, 20000);
}

// The pages of the program's tabs once it shows at least count of them (the addresses that
// arrived, as the fake browser control of each tab shows them).
std::vector<std::string> WaitForTabPages(HWND frame, size_t count)
{
    std::vector<std::string> pages;
    HWND strip = FindTabStrip(frame);
    WaitFor(
        [&] {
            if (TabCount(strip) < (int)count) return false;
            pages = TabPages(frame);
            size_t loaded = 0;
            for (const std::string& page : pages)
                if (!page.empty()) ++loaded;
            return loaded >= count;
        },
        10000);
    return pages;
}

// The main window of a process started from the program folder, other than the one given: a
// window of an earlier test's program never counts. (Wine names a process after the file it
// was started from, even when the update has renamed that file since.)
HWND FindMainWindowOf(const std::string& folder, DWORD otherThan)
{
    for (HWND h = FindWindowExA(nullptr, nullptr, kMainClass, nullptr); h; h = FindWindowExA(nullptr, h, kMainClass, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == otherThan) continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        if (!process) continue;
        char path[MAX_PATH] = "";
        DWORD size = MAX_PATH;
        BOOL ok = QueryFullProcessImageNameA(process, 0, path, &size);
        CloseHandle(process);
        if (ok && _strnicmp(path, folder.c_str(), folder.size()) == 0) return h;
    }
    return nullptr;
}

void EndProcessOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!h) return;
    TerminateProcess(h, 0);
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
}

bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    for (auto& x : v)
        if (x == s) return true;
    return false;
}

// Waits until a tab shows that page: the blank page of the start does not count as arrived.
bool WaitForTabPage(HWND frame, const std::string& page, DWORD timeoutMs = 10000)
{
    return WaitFor([&] { return Contains(TabPages(frame), page); }, timeoutMs);
}

}  // namespace

TEST(ComRegistration, RegServerWritesExactlyTheScriptKeysAndUnregServerRemovesThem)
{
    ProgramFolder folder;
    Process reg;
    ASSERT_TRUE(reg.Start(folder.Exe(), "/RegServer", folder.Path()));
    EXPECT_EQ(0, reg.Wait(20000));
    EXPECT_FALSE(FileExists(folder.Path() + "PlenqUser")) << "no user folder for a registration run";

    const std::string clsid = "CLSID\\{04010E46-D5AF-4DFF-B4D5-8CE8EBC626E0}";
    const std::string appid = "AppID\\{5BE4DA55-FCC2-4dd0-9E72-16517CCEEB5C}";
    EXPECT_EQ("PlenqExplorer", RegString(HKEY_CLASSES_ROOT, appid, ""));
    EXPECT_EQ("{5BE4DA55-FCC2-4dd0-9E72-16517CCEEB5C}", RegString(HKEY_CLASSES_ROOT, "AppID\\PlenqExplorer.EXE", "AppID"));
    for (const char* progId : {"PlenqExplorer.PlenqExplorerNSHandle.1", "PlenqExplorer.PlenqExplorerNSHandle"}) {
        EXPECT_EQ("PlenqExplorerNSHandle Class", RegString(HKEY_CLASSES_ROOT, progId, ""));
        EXPECT_EQ("{04010E46-D5AF-4DFF-B4D5-8CE8EBC626E0}", RegString(HKEY_CLASSES_ROOT, std::string(progId) + "\\CLSID", ""));
    }
    EXPECT_EQ("PlenqExplorerNSHandle Class", RegString(HKEY_CLASSES_ROOT, clsid, ""));
    EXPECT_EQ("{5BE4DA55-FCC2-4dd0-9E72-16517CCEEB5C}", RegString(HKEY_CLASSES_ROOT, clsid, "AppID"));
    EXPECT_EQ("PlenqExplorer.PlenqExplorerNSHandle.1", RegString(HKEY_CLASSES_ROOT, clsid + "\\ProgID", ""));
    EXPECT_EQ("PlenqExplorer.PlenqExplorerNSHandle", RegString(HKEY_CLASSES_ROOT, clsid + "\\VersionIndependentProgID", ""));
    EXPECT_STRCASEEQ(folder.Exe().c_str(), RegString(HKEY_CLASSES_ROOT, clsid + "\\LocalServer32", "").c_str());

    Process unreg;
    ASSERT_TRUE(unreg.Start(folder.Exe(), "-unregserver", folder.Path()));
    EXPECT_EQ(0, unreg.Wait(20000));
    for (const std::string& key : {clsid, appid, std::string("AppID\\PlenqExplorer.EXE"),
                                   std::string("PlenqExplorer.PlenqExplorerNSHandle.1"),
                                   std::string("PlenqExplorer.PlenqExplorerNSHandle")})
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, key)) << key;
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "CLSID"));
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "AppID"));

    // Started by COM: the process serves its class objects without a window or user data.
    Process embedded;
    ASSERT_TRUE(embedded.Start(folder.Exe(), "-Embedding", folder.Path()));
    EXPECT_FALSE(WaitFor([&] { return !embedded.Running() || FindProcessWindow(embedded.Id(), kMainClass, false) ||
                                      FileExists(folder.Path() + "PlenqUser"); }, 1500));
    EXPECT_TRUE(embedded.Running());
    EXPECT_EQ(nullptr, FindProcessWindow(embedded.Id(), kMainClass, false));
    EXPECT_FALSE(FileExists(folder.Path() + "PlenqUser"));
    embedded.Kill();
}

TEST(FirstRun, CopiesDefaultsAndStampsTheVersion)
{
    ProgramFolder folder;
    {
        Process p;
        HWND main = StartAndWait(p, folder);
        ASSERT_NE(nullptr, main);
        EXPECT_NE(nullptr, GetPropA(main, kAppTitle)) << "the main window carries the title property";
        for (const char* name : {"SearchEngine.ini", "Filter.ini"})
            EXPECT_EQ(ReadFileText(folder.Path() + "Resource\\" + name + ".default"), ReadFileText(folder.UserFile(name)))
                << name;
        EXPECT_TRUE(WaitFor([&] { return IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "Running") == "1"; },
                            10000))
            << "a normal start marks the run as running";
        p.Kill();
    }
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, MAX_PATH);
    std::string defaultProfile = std::string(windir) + "\\PlenqExplorer.INI";
    std::string stamp = IniRead(defaultProfile, "Settings", "Ver");
    EXPECT_EQ("1", stamp) << "the second number of the file version";

    // The same version keeps the profile; a different stamp starts from the default profile again.
    IniWrite(folder.UserFile("PlenqExplorer.ini"), "Settings", "TestMarker", "kept");
    {
        Process p;
        ASSERT_NE(nullptr, StartAndWait(p, folder));
        EXPECT_EQ("kept", IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "TestMarker"));
        p.Kill();
    }
    IniWrite(defaultProfile, "Settings", "Ver", "0");
    {
        Process p;
        ASSERT_NE(nullptr, StartAndWait(p, folder));
        EXPECT_EQ("", IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "TestMarker"));
        EXPECT_EQ(stamp, IniRead(defaultProfile, "Settings", "Ver"));
        p.Kill();
    }
}

TEST(SingleInstance, ForbidMultDecidesWhetherASecondStartWithoutAddressOpensAWindow)
{
    ProgramFolder folder;
    struct Case { int forbid; bool hidden; };
    for (const Case& c : {Case{1, false}, Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(std::to_string(c.forbid) + (c.hidden ? " hidden" : " shown"));
        Process first;
        if (FileExists(folder.UserFile("PlenqExplorer.ini")))
            IniWrite(folder.UserFile("PlenqExplorer.ini"), "Settings", "ForbidMult", "0");
        HWND main = StartAndWait(first, folder);
        ASSERT_NE(nullptr, main);
        IniWrite(folder.UserFile("PlenqExplorer.ini"), "Settings", "ForbidMult", std::to_string(c.forbid));
        if (c.hidden) {
            // As the boss key hides it.
            ShowWindow(main, SW_HIDE);
            ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }, 5000));
        }
        Process second;
        ASSERT_TRUE(second.Start(folder.Exe(), "", folder.Path()));
        if (c.forbid) {
            EXPECT_EQ(0, second.Wait(20000)) << "the second start ends without a window of its own";
            EXPECT_EQ(nullptr, FindProcessWindow(second.Id(), kMainClass, false));
            EXPECT_TRUE(first.Running());
            EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 10000))
                << "the running window is shown again";
        } else {
            EXPECT_NE(nullptr, WaitForProcessWindow(second.Id(), kMainClass, 20000)) << "a further window opens";
            EXPECT_TRUE(second.Running());
        }
        second.Kill();
        first.Kill();
    }
}

// With ForbidMult a second start without an address raises the running window: restored when
// it was minimised, and in the foreground when another window stood in front of it.
TEST(SingleInstance, ASecondStartWithoutAddressBringsTheRunningWindowForward)
{
    ProgramFolder folder;
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    // The deferred start brings the frame forward itself: begin once that has happened.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }, 10000));
    IniWrite(folder.UserFile("PlenqExplorer.ini"), "Settings", "ForbidMult", "1");

    // A window of this test that takes the foreground.
    HWND other = CreateWindowExA(0, "Static", "in front", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 400, 300,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, other);
    struct Case
    {
        const char* what;
        bool minimise;
    };
    for (const Case& c : {Case{"minimised", true}, Case{"behind another window", false}}) {
        SCOPED_TRACE(c.what);
        SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        // The other window in front, and staying there: the focus events of the previous
        // case's restore may still reach the program a moment later.
        ASSERT_TRUE(WaitFor(
            [&] {
                SetForegroundWindow(other);
                Sleep(300);
                return GetForegroundWindow() == other;
            },
            10000));
        if (c.minimise) {
            // (Wine may leave the minimised window the active one: its being minimised is
            // what the second start must undo.)
            ShowWindow(main, SW_MINIMIZE);
            ASSERT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }, 5000));
        } else {
            Sleep(300);
            ASSERT_EQ(other, GetForegroundWindow());
        }

        Process second;
        ASSERT_TRUE(second.Start(folder.Exe(), "", folder.Path()));
        EXPECT_EQ(0, second.Wait(20000)) << "the second start ends without a window of its own";
        EXPECT_EQ(nullptr, FindProcessWindow(second.Id(), kMainClass, false));
        EXPECT_TRUE(WaitFor([&] { return !IsIconic(main) && IsWindowVisible(main) && GetForegroundWindow() == main; },
                            10000))
            << "iconic " << IsIconic(main) << ", foreground " << (GetForegroundWindow() == main);
        second.Kill();
    }
    DestroyWindow(other);
    EXPECT_TRUE(first.Running());
    first.Kill();
}

TEST(HandOver, SecondStartHandsItsAddressToTheRunningInstance)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    ASSERT_EQ("PlenqExplorer", RegString(HKEY_LOCAL_MACHINE, kUserAgentKey, "PlenqExplorer"));

    // The running window is minimised: the hand-over restores it.
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }, 5000));
    Process second;
    ASSERT_TRUE(second.Start(folder.Exe(), "HTTP://Example.COM/Path", folder.Path()));
    EXPECT_EQ(0, second.Wait(20000));
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(WaitForTabPage(main, "http://example.com/path"));
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(main) && IsWindowVisible(main); }, 5000))
        << "the running window is restored";
    EXPECT_EQ("PlenqExplorer", RegString(HKEY_LOCAL_MACHINE, kUserAgentKey, "PlenqExplorer"))
        << "the second start must not remove the running instance's user-agent token";

    // A long address arrives cut to 2559 bytes.
    std::string longAddress = "http://example.com/" + std::string(3000 - 19, 'a');
    Process third;
    ASSERT_TRUE(third.Start(folder.Exe(), longAddress, folder.Path()));
    EXPECT_EQ(0, third.Wait(20000));
    EXPECT_TRUE(WaitForTabPage(main, longAddress.substr(0, 2559)));
    first.Kill();
}

TEST(HandOver, ARunningWindowWithADialogOpenTakesNoAddress)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    // The deferred start brings the frame forward: open the dialog once that has happened.
    ASSERT_FALSE(WaitForTabPages(main, 1).empty());
    WaitFor([&] { return GetForegroundWindow() == main; }, 10000);
    Sleep(500);
    PostMessageA(main, WM_COMMAND, 57664, 0);  // the About dialog, modal
    HWND dlg = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dlg = FindProcessWindow(first.Id(), "#32770")) && WindowText(dlg) == "关于Plenq浏览器"; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return GetLastActivePopup(main) == dlg; }, 5000));
    Sleep(500);
    ASSERT_EQ(dlg, GetLastActivePopup(main)) << "the dialog is the window's last active popup";

    Process second;
    ASSERT_TRUE(second.Start(folder.Exe(), "http://dropped.example/", folder.Path()));
    EXPECT_EQ(0, second.Wait(20000)) << "the second start ends";
    EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays open";
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }, 10000));
    // A later start hands over only once the window is its own last active popup again; that
    // needs the window to be activated after the dialog (without a window manager nothing may
    // do it for us).
    SetForegroundWindow(main);
    HWND last = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (last = GetLastActivePopup(main)) == main; }, 10000))
        << "the last active popup is still a \"" << ClassName(last) << "\" window";

    // The address was dropped: a later hand-over still arrives, the dropped one never does.
    Process third;
    ASSERT_TRUE(third.Start(folder.Exe(), "http://later.example/", folder.Path()));
    EXPECT_EQ(0, third.Wait(20000));
    EXPECT_TRUE(WaitForTabPage(main, "http://later.example/"));
    EXPECT_FALSE(Contains(TabPages(main), "http://dropped.example/"));
    first.Kill();
}

// A window of its own that was active and is now hidden (the collector, toggled on and off)
// is no open popup: the address still arrives.
TEST(HandOver, AHiddenWindowOfItsOwnTakesNoAddressAway)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    ASSERT_FALSE(WaitForTabPages(main, 1).empty());
    const UINT kCollector = 33016;
    PostMessageA(main, WM_COMMAND, kCollector, 0);
    HWND collector = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (collector = GetLastActivePopup(main)) != main && IsWindowVisible(collector); }, 10000))
        << "the collector is shown and active";
    PostMessageA(main, WM_COMMAND, kCollector, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(collector); }, 10000));
    ASSERT_EQ(collector, GetLastActivePopup(main)) << "the hidden collector is still the last active popup";

    Process second;
    ASSERT_TRUE(second.Start(folder.Exe(), "http://arrives.example/", folder.Path()));
    EXPECT_EQ(0, second.Wait(20000));
    EXPECT_TRUE(WaitForTabPage(main, "http://arrives.example/"));
    first.Kill();
}

TEST(HandOver, ManyStartsAtOnceAllArrive)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    // The starts come at once to a window that has finished its own start (its first tab is
    // there and the rest of the start has had its moment): a window still starting may have
    // another window of its own active, and then takes no address, as a dialog would.
    HWND strip = FindTabStrip(main);
    ASSERT_TRUE(WaitFor([&] { return TabCount(strip) >= 1; }, 10000));
    Sleep(1000);
    const int n = 10;
    std::vector<std::unique_ptr<Process>> starts;
    for (int i = 0; i < n; ++i) {
        starts.emplace_back(new Process);
        ASSERT_TRUE(starts.back()->Start(folder.Exe(), "http://site" + std::to_string(i) + ".example/", folder.Path()));
    }
    for (auto& p : starts) EXPECT_EQ(0, p->Wait(30000));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(WaitForTabPage(main, "http://site" + std::to_string(i) + ".example/")) << i;
    first.Kill();
}

TEST(StartAddress, CommandLineAddressesAreNormalised)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    WriteFileText(folder.Path() + "Link.URL", "[InternetShortcut]\r\nURL=http://from.shortcut/\r\n");
    struct Case
    {
        std::string arg;
        std::string expected;
    } cases[] = {
        {"HTTP://A.COM/Upper", "http://a.com/upper"},              // longer than 11: lower-cased
        {"ZELVO://URL/HTTP://B.COM/", "http://b.com/"},            // scheme prefix removed
        {"Zelvo:/url/http://c.com/", "http://c.com/"},
        {"zelvo:HTTP://D.COM/", "http://d.com/"},
        {"Zelvo:AB.CD", "Zelvo:AB.CD"},                            // 11 characters: as it stands
        {"example.net", "www.example.net"},                        // a bare site name is completed
        {"example.netx", "example.netx"},
        {"\"" + folder.Path() + "Link.URL\"", "http://from.shortcut/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        Process p;
        HWND main = StartAndWait(p, folder, c.arg);
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(WaitForTabPage(main, c.expected));
        p.Kill();
    }
}

TEST(StartAddress, TrailingDotForcesANewInstanceWithoutFullScreen)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"FullScreen", "1"}, {"ConfirmExit", "0"}}}});
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    Process second;
    HWND own = StartAndWait(second, folder, "http://e.com/x.");
    ASSERT_NE(nullptr, own) << "the dotted address opens a window of its own";
    EXPECT_NE(own, main);
    EXPECT_TRUE(WaitForTabPage(own, "http://e.com/x"));
    // The forced instance ignored FullScreen: its clean close writes the flag it had.
    PostMessageA(own, WM_CLOSE, 0, 0);
    EXPECT_NE(-1000, second.Wait(20000));
    EXPECT_EQ("0", IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "FullScreen"));
    first.Kill();
}

TEST(FirstPages, LastVisitAfterACleanAndAfterAnUncleanEnd)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "3"}, {"Running", "0"}}}});
    const std::string lastVisit = folder.UserFile("LastVisit.ini");
    const std::string visiting = folder.UserFile("Visiting.ini");

    // After a clean end, StartupMode 3 opens every page of the last visit up to the first gap.
    WriteFileText(lastVisit, "[LastVisit]\r\nurl0=http://one.example/\r\nurl1=http://two.example/\r\nstate1=4\r\n"
                             "url3=http://beyond.example/\r\n");
    {
        Process p;
        HWND main = StartAndWait(p, folder);
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(WaitForTabPage(main, "http://one.example/"));
        EXPECT_TRUE(WaitForTabPage(main, "http://two.example/"));
        EXPECT_FALSE(Contains(TabPages(main), "http://beyond.example/"));
        p.Kill();  // leaves Running = 1: the next start finds an unclean end
    }
    EXPECT_EQ("1", IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "Running"));

    // After an unclean end the open pages of that run become the last visit; they are offered,
    // not opened.
    WriteFileText(visiting, "[LastVisit]\r\nurl0=http://crashed.example/\r\n");
    {
        Process p;
        // The page manager offers the pages before the window shows; it is closed without
        // opening any.
        ASSERT_TRUE(p.Start(folder.Exe(), "", folder.Path()));
        HWND offer = WaitForProcessWindow(p.Id(), "#32770", 20000);
        ASSERT_NE(nullptr, offer) << "the page manager";
        EXPECT_EQ("http://crashed.example/", IniRead(lastVisit, "LastVisit", "url0"));
        EXPECT_EQ("", IniRead(lastVisit, "LastVisit", "url1")) << "the old last visit was replaced";
        EXPECT_FALSE(FileExists(visiting));
        PostMessageA(offer, WM_COMMAND, IDCANCEL, 0);
        HWND main = WaitForProcessWindow(p.Id(), kMainClass, 20000);
        ASSERT_NE(nullptr, main);
        HWND strip = FindTabStrip(main);
        EXPECT_TRUE(WaitFor(
            [&] {
                if (HWND again = FindProcessWindow(p.Id(), "#32770")) PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
                return TabCount(strip) >= 1;
            },
            10000))
            << "a blank tab";
        EXPECT_TRUE(WaitForTabPage(main, "about:blank"));
        EXPECT_FALSE(WaitFor([&] {
            std::vector<std::string> pages = TabPages(main);
            return Contains(pages, "http://crashed.example/") || Contains(pages, "http://one.example/");
        }, 1500));
        p.Kill();
    }
}

TEST(FirstPages, StartupModeOneOpensTheHomePage)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "1"}, {"Running", "0"}}}});
    Process p;
    HWND main = StartAndWait(p, folder);
    ASSERT_NE(nullptr, main);
    // The control's own home page (the stand-in control calls it "about:home").
    EXPECT_TRUE(WaitForTabPage(main, "about:home")) << "pages: " << TabPages(main).size();
    p.Kill();
}

TEST(FirstPages, AFurtherInstanceLeavesTheRunningOnesPagesAlone)
{
    FakeBrowserRegistration fake;
    ASSERT_TRUE(fake.Ok());
    ProgramFolder folder;
    PrepareProfile(folder, {{"Settings", {{"StartupMode", "0"}, {"Running", "0"}, {"ForbidMult", "0"}}}});
    Process first;
    HWND main = StartAndWait(first, folder);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitFor([&] { return IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "Running") == "1"; },
                        10000));
    // What the running instance keeps of its open pages and of the last visit.
    const std::string visiting = folder.UserFile("Visiting.ini");
    const std::string lastVisit = folder.UserFile("LastVisit.ini");
    const std::string visitingText = "[LastVisit]\r\nurl0=http://open.example/\r\n";
    const std::string lastVisitText = "[LastVisit]\r\nurl0=http://earlier.example/\r\n";
    WriteFileText(visiting, visitingText);
    WriteFileText(lastVisit, lastVisitText);

    Process second;
    ASSERT_TRUE(second.Start(folder.Exe(), "", folder.Path()));
    HWND further = WaitForProcessWindow(second.Id(), kMainClass, 20000);
    ASSERT_NE(nullptr, further) << "a further window opens";
    ASSERT_TRUE(WaitFor([&] { return TabCount(FindTabStrip(further)) >= 1; }, 10000));
    // Its start is over once it has its first tab; no crash is taken from the running one.
    EXPECT_EQ(visitingText, ReadFileText(visiting));
    EXPECT_EQ(lastVisitText, ReadFileText(lastVisit));
    EXPECT_EQ(nullptr, FindProcessWindow(second.Id(), "#32770")) << "no page manager offers the running pages";
    second.Kill();
    first.Kill();
}

TEST(UpdateRun, ReplacesTheExecutableOnlyWithATrustedPackage)
{
    ProgramFolder folder;
    // Without a package the update run ends the running copy and leaves the executable alone.
    {
        Process running;
        ASSERT_NE(nullptr, StartAndWait(running, folder));
        Process update;
        ASSERT_TRUE(update.Start(folder.Exe(), "-update", folder.Path()));
        EXPECT_EQ(0, update.Wait(20000));
        EXPECT_EQ(0, running.Wait(10000)) << "the running copy was ended";
        EXPECT_TRUE(FileExists(folder.Exe())) << "never deleted without update.exe to take its place";
        // The executable is started again: end it.
        HWND again = nullptr;
        WaitFor([&] { return (again = FindMainWindowOf(folder.Path(), running.Id())) != nullptr; }, 20000);
        if (again) EndProcessOf(again);
    }
    // With an unsigned package beside it (the program's own copy, run as the update): the
    // running copy is ended, the package does not take the executable's place, and the
    // executable is started again. (A signed package replacing it: unit_update_test.)
    ASSERT_TRUE(CopyFileA(folder.Exe().c_str(), (folder.Path() + "update.exe").c_str(), FALSE));
    WIN32_FILE_ATTRIBUTE_DATA before = {};
    ASSERT_TRUE(GetFileAttributesExA(folder.Exe().c_str(), GetFileExInfoStandard, &before));
    Process running;
    ASSERT_NE(nullptr, StartAndWait(running, folder));
    Process update;
    ASSERT_TRUE(update.Start(folder.Path() + "update.exe", "-update", folder.Path()));
    EXPECT_EQ(0, update.Wait(20000));
    EXPECT_EQ(0, running.Wait(10000));
    WIN32_FILE_ATTRIBUTE_DATA after = {};
    ASSERT_TRUE(GetFileAttributesExA(folder.Exe().c_str(), GetFileExInfoStandard, &after));
    EXPECT_EQ(0, CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime)) << "the executable was not replaced";
    HWND started = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (started = FindMainWindowOf(folder.Path(), running.Id())) != nullptr; }, 20000))
        << "the new executable was started";
    if (started) EndProcessOf(started);
}

TEST(AboutDialog, ShowsTheFourPartVersion)
{
    ProgramFolder folder;
    Process p;
    HWND main = StartAndWait(p, folder);
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_COMMAND, 57664, 0);
    HWND dlg = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dlg = FindProcessWindow(p.Id(), "#32770")) && WindowText(dlg) == "关于Plenq浏览器"; }, 10000));
    WaitFor([&] { return !WindowText(GetDlgItem(dlg, 1474)).empty(); }, 5000);
    EXPECT_EQ("版本号：6.1.0.128", WindowText(GetDlgItem(dlg, 1474)));
    EXPECT_EQ("Plenq浏览器", WindowText(GetDlgItem(dlg, 1473)));
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(dlg); }, 10000));
    p.Kill();
}
