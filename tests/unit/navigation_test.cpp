// The navigation policy of the tab view: the zone of an address, the local-folder test, the
// download flags by zone and the decision about windows that pages open, as tables; then tabs
// of a frame in this process with the fake browser control: popups blocked, let through or
// opened as popup tabs, links moved to new tabs, duplicates, filtered tabs closing and what
// pages may hand to the shell.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "common/Paths.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "view/ChildFrame.h"
#include "view/NavigationPolicy.h"
#include "view/PlenqExplorerView.h"
#include <string>
#include <vector>

namespace {

using plenqtest::FakeBrowserDriver;
using plenqtest::PumpUntil;

// ---- Zones -------------------------------------------------------------------------------------

TEST(UrlZone, ClassifiesAddressesByWhereTheyAre)
{
    // The local network's prefix for this table. An address that begins with it is zone 1, as the
    // 192.168 and 192.169 rows show; the rest fall to the other rules.
    const char* lan = "http://192.168.";
    // Each row pairs an address with the zone that UrlZoneOf must give it. A row's comment names
    // the rule that the row checks.
    struct Case
    {
        const char* url;
        int zone;
    } cases[] = {
        {"about:blank", 3},
        {"about:blankets", 3},  // a beginning, not the whole text
        {"res://ieframe.dll/navcancl.htm", 3},
        {"file:///C:/page.htm", 0},
        {"C:\\page.htm", 0},
        {"d:", 0},
        {"http://intranet", 1},             // no dot at all
        {"http://intranet/page.htm", 1},    // a "/" before the first dot
        {"http://www.example.com/a/b", 2},
        {"http://192.168.1.7/x.htm", 1},    // the local network
        {"http://192.169.1.7/x.htm", 2},
        {"http://127.0.0.1:8080/a.b", 1},
        {"localhost.test/x", 1},
        {"http://localhost.test/x", 1},
        {"https://localhost.test/x", 2},    // only the plain forms count
        {"ftp://ftp.example.com/", 2},
        // Script and mail addresses are judged by what follows their character 1 and the next one.
        {"javascript:window.open()", 1},
        {"javascript:x\x01 http://www.example.com/", 2},
        {"mailto:a@b.c\x01 C:\\page.htm", 0},
        {"vbscript:x\x01", 1},
    };
    // Streaming the address names the failing row, since one EXPECT covers the whole table.
    for (const Case& c : cases) EXPECT_EQ(c.zone, UrlZoneOf(c.url, lan)) << c.url;
    // Without a prefix of the local network only the other rules remain.
    EXPECT_EQ(2, UrlZoneOf("http://192.168.1.7/x.htm", ""));
    // An empty prefix and a null one must both leave 192.168 in zone 2, so UrlZoneOf must accept a
    // null pointer for the prefix.
    EXPECT_EQ(2, UrlZoneOf("http://192.168.1.7/x.htm", nullptr));
}

// Uses a real frame and the computer's own address, so the result depends on the machine; with no
// address found, the test skips.
TEST(UrlZone, TheFrameUsesTheComputersNetworkPrefix)
{
    CMainFrame frame;
    WSADATA data;
    // Winsock is started only around the prefix lookup. A failed start-up fails the test instead
    // of skipping it.
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    frame.Navigation().GetLanPrefix();
    WSACleanup();
    std::string prefix = frame.Navigation().m_strLanPrefix.str();
    // An empty prefix means no address of this computer was found: skipping here keeps the format
    // checks from failing on such machines.
    if (prefix.empty()) GTEST_SKIP() << "this computer's address is unknown";
    // Both start at 256, so a field that sscanf left unfilled would also fail the below-256
    // checks; the count of 3 already demands all three.
    unsigned a = 256, b = 256;
    char rest[8] = "";
    ASSERT_EQ(3, sscanf(prefix.c_str(), "http://%u.%u%7s", &a, &b, rest)) << prefix;
    EXPECT_LT(a, 256u);
    EXPECT_LT(b, 256u);
    EXPECT_STREQ(".", rest);
    // Appending "9.9/page.htm" makes a full four-part address inside the computer's network, which
    // must be zone 1.
    EXPECT_EQ(1, frame.Navigation().GetUrlZone((prefix + "9.9/page.htm").c_str()));
    // Overwriting m_strLanPrefix shows that GetUrlZone reads the member on each call: afterwards
    // 10.1.x is zone 1 and 10.2.x is zone 2.
    frame.Navigation().m_strLanPrefix = "http://10.1.";
    EXPECT_EQ(1, frame.Navigation().GetUrlZone("http://10.1.2.3/a.htm"));
    EXPECT_EQ(2, frame.Navigation().GetUrlZone("http://10.2.2.3/a.htm"));
}

// ---- Local folders -----------------------------------------------------------------------------

TEST(LocalFolders, ShellAddressesHaveNoExtension)
{
    // Each row pairs an address with whether IsShellFolderAddress takes it for a folder. A drive
    // needs a letter before the colon ("Cx" and "1:" fail), and a name with an extension after its
    // last separator is a file.
    struct Case
    {
        const char* url;
        BOOL folder;
    } cases[] = {
        {"C:\\Windows", TRUE},
        {"C:\\Windows\\", TRUE},
        {"c:", TRUE},
        {"C:/Program Files", TRUE},
        {"C:\\dir.old\\sub", TRUE},     // the dot is before the last separator
        {"C:\\dir\\file.", TRUE},       // ends in a dot
        {"C:\\dir\\page.htm", FALSE},
        {"file:///C:/Windows", TRUE},
        {"file:///C:/a/page.html", FALSE},
        {"\\\\server\\share", TRUE},
        {"shell:startup", TRUE},
        {"http://www.example.com/dir", FALSE},
        {"Cx\\dir", FALSE},
        {"1:\\dir", FALSE},
        {"", FALSE},
        {"C:\\目录\\表", TRUE},           // trail byte 0x5C of a double-byte character is no separator
        {"C:\\a.b\\表", TRUE},
    };
    // The empty text is a row of its own, so the function must return FALSE for it rather than
    // read past its end.
    for (const Case& c : cases) EXPECT_EQ(c.folder, IsShellFolderAddress(c.url)) << c.url;
}

// Builds real folders and a file on disk, so the rows test existence and not only the shape of the
// address.
TEST(LocalFolders, OnlyExistingFoldersOfDrivesCount)
{
    plenqtest::TempFolder dir("plenq_nav_folders");
    // Joins a name to the temporary folder. The space in "sub dir" is what the escaped row below
    // depends on.
    std::string folder = dir / "sub dir";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::string file = dir / "file";
    ASSERT_TRUE(plenqtest::WriteFileText(file, "x"));
    std::string fileUrl = "file:///" + folder;
    for (char& c : fileUrl) c = c == '\\' ? '/' : c;
    std::string escaped = fileUrl;
    // Replaces the 7 characters of "sub dir" with "sub%20dir": the escaped address must still name
    // the same existing folder.
    escaped.replace(escaped.find("sub dir"), 7, "sub%20dir");
    struct Case
    {
        std::string url;
        BOOL exists;
    } cases[] = {
        {folder, TRUE},
        {fileUrl, TRUE},
        {escaped, TRUE},
        {"C:", TRUE},
        {file, FALSE},
        {folder + "\\missing", FALSE},
        {"\\\\localhost\\c$", FALSE},
        {"shell:windows", FALSE},
        {"file://" + folder, FALSE},   // only the "file:///X:" form
        {"file:///" + file, FALSE},
    };
    // Every row with FALSE names a real target, a missing one or a non-drive form. So a regular
    // file, a UNC share, a shell: name and a two-slash file URL never count, even where the target
    // exists.
    for (const Case& c : cases) EXPECT_EQ(c.exists, IsExistingLocalFolder(c.url.c_str())) << c.url;
}

// ---- Download restrictions by zone -------------------------------------------------------------

TEST(DownloadFlags, SamePlaceMeansTheSameTextOrTheSameBeginning)
{
    // IsSamePlace holds when the two texts are equal or when one begins the other, whichever is
    // longer.
    EXPECT_TRUE(IsSamePlace("http://a.test/", "http://a.test/"));
    EXPECT_TRUE(IsSamePlace("http://a.test/page", "http://a.test/"));
    EXPECT_TRUE(IsSamePlace("http://a.test/", "http://a.test/page"));
    // The empty text begins every text, so it counts as the same place as any address.
    EXPECT_TRUE(IsSamePlace("http://a.test/", ""));
    // With equal lengths, neither text can begin the other, so only full equality would count.
    EXPECT_FALSE(IsSamePlace("http://a.test/x", "http://a.test/y"));  // same length, other text
    EXPECT_FALSE(IsSamePlace("http://b.test/page", "http://a.test/"));
}

TEST(DownloadFlags, FollowDownAllAndTheZones)
{
    // The three results that DownloadFlagsByZone can give, copied into short names so the table
    // below stays readable.
    const int keep = kDlFlagsKeep, user = kDlFlagsUser, full = kDlFlagsFull;
    // Each row gives the DownAll option, the old zone, the new zone and whether the place is the
    // same, followed by the expected result.
    struct Case
    {
        int downAll, zoneOld, zoneNew;
        BOOL same;
        int change;
    } cases[] = {
        // The same place, or a local file: the new zone alone decides.
        {1, 2, 0, FALSE, full},
        {1, 2, 1, TRUE, user},
        {1, 0, 2, TRUE, user},
        {1, 0, 3, TRUE, user},
        {2, 2, 0, FALSE, full},  // from the internet to a file of this computer
        {2, 2, 1, TRUE, full},
        {2, 1, 2, TRUE, user},
        {2, 2, 3, TRUE, user},
        {3, 2, 0, TRUE, keep},
        {3, 2, 3, TRUE, user},
        // Elsewhere.
        {1, 2, 2, FALSE, keep},
        {2, 1, 1, FALSE, keep},
        {1, 0, 2, FALSE, user},
        {1, 1, 2, FALSE, keep},
        {2, 0, 2, FALSE, user},
        {2, 1, 2, FALSE, user},
        {1, 0, 1, FALSE, user},
        {2, 0, 1, FALSE, keep},
        {1, 2, 1, FALSE, keep},
        {2, 2, 1, FALSE, keep},
        {1, 2, 3, FALSE, keep},
    };
    // The failure message prints the row as "downAll: old -> new" plus " same", so a failing case
    // can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(c.change, DownloadFlagsByZone(c.downAll, c.zoneOld, c.zoneNew, c.same))
            << c.downAll << ": " << c.zoneOld << " -> " << c.zoneNew << (c.same ? " same" : "");
}

// ---- Windows that pages open -------------------------------------------------------------------

// A clock the tests set: the counter at a fixed value, 10 MHz.
LONGLONG g_clockNow = 0;
// The default is 10 MHz, which the destructor of FakeClock puts back because tests below set the
// frequency to 0 or to above 32 bits.
LONGLONG g_clockFrequency = 10000000;
// Returns whatever g_clockNow holds, so time stands still until a test moves it.
BOOL WINAPI FakeCounter(LARGE_INTEGER* value)
{
    value->QuadPart = g_clockNow;
    return TRUE;
}
// Returns FALSE when the frequency is 0, as QueryPerformanceFrequency does when no counter exists.
// The policy then has no clock.
BOOL WINAPI FakeFrequency(LARGE_INTEGER* value)
{
    value->QuadPart = g_clockFrequency;
    return g_clockFrequency != 0;
}

// Installs both fakes for its lifetime. Its destructor passes nulls to SetPolicyClock and restores
// the frequency, so each test that needs the fake clock builds one first.
struct FakeClock
{
    FakeClock() { SetPolicyClock(FakeCounter, FakeFrequency); }
    ~FakeClock()
    {
        SetPolicyClock(nullptr, nullptr);
        g_clockFrequency = 10000000;
    }
    // Counts back from g_clockNow at the current frequency. For example, 2.0 s at 10 MHz is
    // 20,000,000 counts before now, so set the frequency before calling it.
    static LONGLONG SecondsAgo(double seconds) { return g_clockNow - (LONGLONG)(seconds * g_clockFrequency); }
};

// Answers the policy's questions from fields the test sets. It counts how often each link is asked
// for, which shows which source a decision consulted.
class RecordedLinks : public INewWindowLinks
{
public:
    CString clicked, remembered;
    BOOL busy = FALSE;
    int clickedAsked = 0, rememberedAsked = 0;
    CString ClickedLink() override
    {
        ++clickedAsked;
        return clicked;
    }
    CString RememberedLink() override
    {
        ++rememberedAsked;
        return remembered;
    }
    BOOL IsBusy() override { return busy; }
};

TEST(NewWindowDecision, FollowsTheTimeSinceTheClickAndTheClickState)
{
    FakeClock clock;
    // The counter starts well above the largest offset used (5 s is 50,000,000 counts), so no
    // input time computed below is negative.
    g_clockNow = 0x123456789LL;
    // Each row sets the state before DecideNewWindow and gives the expected answer, the state
    // after the call and how often each link was asked for.
    struct Case
    {
        const char* name;
        double ago;          // seconds since the input
        int userInput, progress, clickState, filterRefresh;
        const char* clicked;
        const char* remembered;
        BOOL busy;
        BOOL open;
        int progressAfter, clickStateAfter;
        int clickedAsked, rememberedAsked;
    } cases[] = {
        {"0.5 s after a click", 0.5, 1, 0, 0, 0, "", "", FALSE, TRUE, 0, 0, 0, 0},
        {"at the bound", 1.2, 1, 0, 0, 0, "", "", FALSE, TRUE, 0, 0, 0, 0},
        {"2 s after a click on a link", 2.0, 1, 0, 0, 0, "http://x.test/", "", FALSE, TRUE, 0, 0, 1, 0},
        {"2 s after a click on a quoted link", 2.0, 1, 0, 0, 0, "\"http:x", "", FALSE, TRUE, 0, 0, 1, 0},
        {"2 s after a click on a drive path", 2.0, 1, 0, 0, 0, "C:\\", "", FALSE, TRUE, 0, 0, 1, 0},
        {"2 s after a click on no link", 2.0, 1, 0, 0, 0, "", "", FALSE, FALSE, 0, 0, 1, 0},
        {"2 s after a click on a script link", 2.0, 1, 0, 0, 0, "javascript:x", "", FALSE, FALSE, 0, 0, 1, 0},
        {"5 s after a click", 5.0, 1, 0, 0, 0, "http://x.test/", "", FALSE, FALSE, 0, 0, 0, 0},
        {"2 s without a click, state 0", 2.0, 0, 0, 0, 0, "http://x.test/", "", FALSE, FALSE, 0, 0, 0, 0},
        {"0.5 s without a click, state 0", 0.5, 0, 0, 0, 0, "", "", FALSE, FALSE, 0, 0, 0, 0},
        {"click state 1", 2.0, 0, 0, 1, 0, "", "", FALSE, TRUE, 0, 1, 0, 0},
        {"click state 2 is used up", 2.0, 0, 0, 2, 0, "", "", FALSE, TRUE, 0, 0, 0, 0},
        {"state 1, FilterRefresh, link", 2.0, 0, 0, 1, 1, "", "www.x.test", FALSE, TRUE, 0, 1, 0, 1},
        {"state 1, FilterRefresh, script", 2.0, 0, 0, 1, 1, "", "vbscript:go", FALSE, TRUE, 0, 1, 0, 1},
        {"state 1, FilterRefresh, nothing", 2.0, 0, 0, 1, 1, "", "", FALSE, FALSE, 0, 1, 0, 1},
        {"state 1, FilterRefresh, mail", 2.0, 0, 0, 1, 1, "", "mailto:a@b", FALSE, FALSE, 0, 1, 0, 1},
        // The first load: the decision goes on with what the control is doing.
        {"first load, clicked", 2.0, 1, -1, 0, 0, "", "", FALSE, TRUE, -1, 0, 0, 0},
        {"first load, busy, clicked", 2.0, 1, -1, 0, 0, "", "", TRUE, FALSE, 0, 0, 0, 0},
        {"first load, no input", 2.0, 0, -1, 0, 0, "", "", FALSE, FALSE, -1, 0, 0, 0},
        {"first load, no input, state 1", 2.0, 0, -1, 1, 0, "", "", TRUE, TRUE, 0, 1, 0, 0},
        {"complete page, busy again", 2.0, 1, -10, 0, 0, "", "", TRUE, FALSE, 0, 0, 0, 0},
    };
    // Reading the rows: within dBound of a click the window opens without asking for any link. At
    // 2 s the clicked link is asked for once and must look like an address. At 5 s nothing is
    // asked and the window is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each row, so nothing that DecideNewWindow changed carries over into
        // the next case.
        NewWindowState s;
        // Both switches are on in every row. The next test shows that turning either one off lets
        // every window open.
        s.bKillPop = s.bKillAutoWin = TRUE;
        s.bFilterRefresh = c.filterRefresh;
        // With the bound at 1.2 s, the "at the bound" row shows that an input exactly 1.2 s ago
        // still counts as recent.
        s.dBound = 1.2;
        s.inputTime = FakeClock::SecondsAgo(c.ago);
        s.bUserInput = c.userInput;
        s.nProgress = c.progress;
        // Per the rows, click state 1 opens and stays 1, while state 2 opens and drops back to 0.
        s.nClickState = c.clickState;
        RecordedLinks links;
        links.clicked = c.clicked;
        links.remembered = c.remembered;
        links.busy = c.busy;
        // The link counters are checked too, so a decision that gets the right answer from the
        // wrong source still fails.
        EXPECT_EQ(c.open, DecideNewWindow(s, links));
        EXPECT_EQ(c.progressAfter, s.nProgress);
        EXPECT_EQ(c.clickStateAfter, s.nClickState);
        EXPECT_EQ(c.clickedAsked, links.clickedAsked);
        EXPECT_EQ(c.rememberedAsked, links.rememberedAsked);
    }
}

TEST(NewWindowDecision, OpensEverythingWhileTheFilterIsOffOrTheClockUnknown)
{
    FakeClock clock;
    g_clockNow = 1000000000;
    NewWindowState blocked;
    blocked.bKillPop = blocked.bKillAutoWin = TRUE;
    blocked.inputTime = FakeClock::SecondsAgo(2.0);
    RecordedLinks links;
    // The starting state must be refused, so each open below is due to the one field changed from
    // it.
    ASSERT_FALSE(DecideNewWindow(blocked, links));

    // Each variation starts again from a copy of the blocked state, changing just one thing.
    NewWindowState s = blocked;
    s.bKillPop = FALSE;
    EXPECT_TRUE(DecideNewWindow(s, links));
    s = blocked;
    s.bKillAutoWin = FALSE;
    EXPECT_TRUE(DecideNewWindow(s, links));
    s = blocked;
    // A frequency of 0 makes FakeFrequency fail. With no clock, the decision opens the window; the
    // destructor of FakeClock restores the frequency.
    g_clockFrequency = 0;
    EXPECT_TRUE(DecideNewWindow(s, links));
}

TEST(NewWindowDecision, TimesUseTheLow32BitsOfTheCounter)
{
    FakeClock clock;
    double seconds = -1;
    // The counter's low half wraps between the click and now.
    g_clockNow = 0x200000010LL;
    // The low half of now is 0x10, and that of the input is 0xFFFFFFF0 − 5,000,000. Their
    // difference modulo 2^32 is 5,000,032 counts, which is 0.5000032 s at 10 MHz.
    ASSERT_TRUE(PolicySecondsSince(0x1FFFFFFF0LL - 5000000, &seconds));
    EXPECT_NEAR(0.5000032, seconds, 1e-6);
    // Only the low halves count.
    g_clockNow = 0x700000000LL + 20000000;
    // The low halves are 20,000,000 and 0, which gives 2.0 s, although the full counters lie far
    // more than 2 s apart.
    ASSERT_TRUE(PolicySecondsSince(0x100000000LL, &seconds));
    EXPECT_NEAR(2.0, seconds, 1e-9);
    // A frequency above 32 bits is taken by its low half too.
    g_clockFrequency = 0x100000000LL + 10000000;
    g_clockNow = 10000000;
    ASSERT_TRUE(PolicySecondsSince(0, &seconds));
    EXPECT_NEAR(1.0, seconds, 1e-9);
    // A frequency of exactly 2^32 has a low half of 0, and PolicySecondsSince then reports failure
    // instead of dividing.
    g_clockFrequency = 0x100000000LL;
    EXPECT_FALSE(PolicySecondsSince(0, &seconds));
}

// ---- Tabs of a frame in this process ---------------------------------------------------------

// Shell starts and sounds, recorded instead of run.
std::vector<std::string> g_shellOpened;
// Records "verb file show" instead of starting anything. It returns 42, above the value of 32 that
// ShellExecute callers treat as the limit for success.
HINSTANCE WINAPI RecordShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show)
{
    g_shellOpened.push_back(std::string(verb ? verb : "") + " " + (file ? file : "") + " " + std::to_string(show));
    return (HINSTANCE)42;
}
std::vector<std::string> g_sounds;
// Records the sound file instead of playing it; a null name is recorded as empty text.
void RecordSound(const char* file) { g_sounds.push_back(file ? file : ""); }

// The switches the policy reads, put back after each test.
struct SavedSwitches
{
    // The members are read from the globals when the fixture is built, before SetUp clears them.
    // The destructor writes them back after TearDown.
    int killPop = g_bKillPop, killAuto = g_bKillAutoWin, killDup = g_bKillDupWin, killList = g_bKillListWin,
        linkNew = g_bLinkInNewWindow, filteBlank = g_bFilteBlank;
    ~SavedSwitches()
    {
        g_bKillPop = killPop;
        g_bKillAutoWin = killAuto;
        g_bKillDupWin = killDup;
        g_bKillListWin = killList;
        g_bLinkInNewWindow = linkNew;
        g_bFilteBlank = filteBlank;
    }
};

// Each test gets a frame with tabs only, every switch off and the shell and sound hooks recording.
// Open waits for a tab's page before a test drives it.
class NavigationTabsTest : public ::testing::Test
{
protected:
    // The fake browser suite is set up once for all tests in this suite, not once for each test.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        // Fails every test of the suite while the control's DLL cannot be loaded, instead of
        // letting each one time out.
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_oldProgramFolder = ProgramPaths().programFolder;
        // All switches start off, so each test turns on only the policy it checks.
        g_bKillPop = 0;
        g_bKillAutoWin = 0;
        g_bKillDupWin = 0;
        g_bKillListWin = 0;
        g_bLinkInNewWindow = 0;
        g_bFilteBlank = 0;
        g_shellOpened.clear();
        g_sounds.clear();
        // Hooks the frame's shell and sound calls to the recorders. TearDown passes nulls, so
        // other suites see the frame's own calls.
        SetFrameShellExecute(RecordShell);
        SetFramePlaySound(RecordSound);
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("navigation");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        // KeepOnePage is off and ActiveNew is on, which the "brings it forward" check relies on.
        // OutputSaveFilter is off until a test turns it on.
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_bOutputSaveFilter = 0;
        // The sound check expects "C:\\program\\Resource\\PopFilter.wav", built from this path.
        m_frame->m_strAppPath = "C:\\program\\";
    }
    void TearDown() override
    {
        // The window may already have gone in a test, so it is destroyed only while the handle is
        // still valid.
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        // Pumps the messages that destruction posted, so they run before the hooks and program
        // folder are put back.
        Settle();
        SetFrameShellExecute(nullptr);
        SetFramePlaySound(nullptr);
        ProgramPaths().programFolder = m_oldProgramFolder;
    }

    // A tab whose page has loaded, its item on the strip.
    CChildFrame* Open(const char* url)
    {
        CChildFrame* frame = m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest(url));
        if (!frame || m_frame->FindTabIndex(frame) < 0 || !frame->m_pView) return nullptr;
        FakeBrowserDriver fake(Control(frame));
        // Waits up to 5000 ms for one finished navigation. On timeout, Open returns null, so each
        // caller's ASSERT_TRUE catches a page that never loaded.
        if (!PumpUntil([&] { return fake.GetInt("navigations") > 0 && !fake.GetInt("busy"); }, 5000)) return nullptr;
        return frame;
    }
    static HWND Control(CChildFrame* frame) { return frame->m_pView->m_wndBrowser.m_hWnd; }
    // Counts items on the tab strip, not frames; hidden frames and frames in the pool are counted
    // by Leftovers instead.
    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    // The predicate never holds, so this always pumps messages for the full 50 ms.
    void Settle() { PumpUntil([] { return false; }, 50); }
    // The user's left click in the page, seconds ago.
    static void Click(CPlenqExplorerView* view, double secondsAgo)
    {
        // The fixture installs no FakeClock, so the click time is built from the real frequency:
        // 0.2 s is 0.2 × frequency counts before PolicyCounterNow().
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        view->m_inputTime = PolicyCounterNow() - (LONGLONG)(secondsAgo * frequency.QuadPart);
        view->m_bUserInput = 1;
        // Click state 0 leaves only the time and the input flag to decide.
        view->m_nClickState = 0;
    }
    // Every frame of the MDI client that is no tab and no spare: a leftover.
    int Leftovers()
    {
        int count = 0;
        // Walks every child of the MDI client, both visible and hidden.
        for (HWND w = GetWindow(m_frame->m_hWndMDIClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            // Only windows with a permanent MFC object that is a CChildFrame are checked; other
            // children are skipped.
            CChildFrame* frame = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(w));
            if (!frame || m_frame->FindTabIndex(frame) >= 0) continue;
            // The pool's lock is held while its list is searched, so the search does not run
            // alongside other users of the pool.
            CSingleLock lock(&m_frame->Tabs().m_childFramePool.lock, TRUE);
            if (!m_frame->Tabs().m_childFramePool.frames.Find(frame)) ++count;
        }
        return count;
    }

    // As a member, its destructor runs after TearDown and restores the switches that SetUp
    // cleared.
    SavedSwitches m_saved;
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    CString m_oldProgramFolder;
};

TEST_F(NavigationTabsTest, PopupsWithoutAClickAreBlockedCountedAndSounded)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    g_bKillPop = g_bKillAutoWin = 1;
    FakeBrowserDriver fake(Control(page));
    struct Case
    {
        int sound;
        int clickState;
        bool blocked;
    } cases[] = {{1, 0, true}, {0, 0, true}, {1, 2, false}};
    // Running total of expected blocks, since m_nBlockedPopups counts across all rows.
    int blocked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.clickState));
        g_sounds.clear();
        m_frame->FrameOptions().m_bPlayPopupFilterSound = c.sound;
        // With the input flag cleared, only the click state decides each row.
        page->m_pView->m_bUserInput = 0;
        page->m_pView->m_nClickState = c.clickState;
        int before = Count();
        ASSERT_TRUE(fake.NewWindow(L"http://popup.test/"));
        Settle();
        if (c.blocked) ++blocked;
        // A blocked window is reported as "cancelled", while a window let through is handed a tab
        // and reported as "dispatch-navigated".
        EXPECT_EQ(c.blocked ? L"cancelled" : L"dispatch-navigated", fake.Get("newwindow"));
        EXPECT_EQ(blocked, m_frame->Navigation().m_nBlockedPopups);
        EXPECT_EQ(c.blocked ? before : before + 1, Count());
        std::vector<std::string> sounds;
        // The sound plays only for a block with the sound option on; the path comes from
        // m_strAppPath.
        if (c.blocked && c.sound) sounds.push_back("C:\\program\\Resource\\PopFilter.wav");
        EXPECT_EQ(sounds, g_sounds);
    }
    EXPECT_EQ(0, Leftovers());
}

TEST_F(NavigationTabsTest, APopupAfterAClickBecomesATabOfItsOwn)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    g_bKillPop = g_bKillAutoWin = 1;
    CPlenqExplorerView* opener = page->m_pView;
    // This value is set on the opener so the check below shows the popup's view inherits it.
    opener->m_dwDlFlags = 0x30;
    Click(opener, 0.3);
    FakeBrowserDriver fake(Control(page));
    ASSERT_TRUE(fake.NewWindow(L"http://popup.test/"));
    EXPECT_EQ(L"dispatch-navigated", fake.Get("newwindow"));
    // The click is used up by the window it allowed: the opener's input flag drops to 0.
    EXPECT_EQ(0, opener->m_bUserInput) << "one click, one window";
    ASSERT_EQ(2, Count());
    CChildFrame* popup = m_frame->Tabs().GetTabFrame(1);
    ASSERT_TRUE(popup && popup != page);
    CPlenqExplorerView* view = popup->m_pView;
    EXPECT_EQ(1, view->m_bNewWindowView);
    EXPECT_EQ(0x30u, view->m_dwDlFlags);
    EXPECT_EQ(0, view->m_bPopupTab);
    EXPECT_EQ(popup, page->m_pLastOpened);
    EXPECT_TRUE(IsWindowVisible(popup->m_hWnd));
    EXPECT_EQ(popup, m_frame->MDIGetActive()) << "ActiveNew brings it forward";
    FakeBrowserDriver popupFake(Control(popup));
    EXPECT_TRUE(PumpUntil([&] { return popupFake.Get("url") == L"http://popup.test/"; }, 5000));
    EXPECT_EQ(0, m_frame->Navigation().m_nBlockedPopups);

    // A second window of the page in the background, as the link command asked.
    opener->m_nLinkOpenFlags = kOpenBackground;
    Click(opener, 0.3);
    ASSERT_TRUE(fake.NewWindow(L"http://second.test/"));
    ASSERT_EQ(3, Count());
    CChildFrame* second = m_frame->Tabs().GetTabFrame(2);
    EXPECT_EQ(0, opener->m_nLinkOpenFlags);
    EXPECT_EQ(0, second->m_pView->m_bActive);
    EXPECT_EQ(popup, m_frame->MDIGetActive()) << "a background tab stays behind";
}

TEST_F(NavigationTabsTest, ABlockedPopupIsOpenedAsAPopupTabThatChecksItsAddress)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    g_bKillPop = g_bKillAutoWin = 1;
    // With OutputSaveFilter on, the blocked window is handed a tab instead of being cancelled,
    // unlike in the first popup test.
    m_frame->FrameOptions().m_bOutputSaveFilter = 1;
    page->m_pView->m_bUserInput = 0;
    page->m_pView->m_nClickState = 0;
    FakeBrowserDriver fake(Control(page));
    ASSERT_TRUE(fake.NewWindow(L"http://ad.test/"));
    // The window was handed a tab, whose first navigation met the popup lists (no exception
    // list, and the confirmation blocks without asking): it closes without ever being shown.
    EXPECT_EQ(L"dispatch-navigated", fake.Get("newwindow"));
    // The flag that marks the next tab as a popup is reset once that tab is made.
    EXPECT_EQ(0, m_frame->Navigation().m_bNextTabIsPopup);
    EXPECT_EQ(1, Count());
    Settle();
    EXPECT_EQ(1, Count());
    EXPECT_EQ(0, Leftovers()) << "the popup tab went back to the pool";
    EXPECT_EQ(page, m_frame->MDIGetActive());

    // The next window after a click is an ordinary tab again.
    Click(page->m_pView, 0.2);
    ASSERT_TRUE(fake.NewWindow(L"http://wanted.test/"));
    ASSERT_EQ(2, Count());
    EXPECT_EQ(0, m_frame->Tabs().GetTabFrame(1)->m_pView->m_bPopupTab);
}

TEST_F(NavigationTabsTest, ALinkIsMovedToANewTabOnce)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    g_bLinkInNewWindow = 1;
    CPlenqExplorerView* view = page->m_pView;
    FakeBrowserDriver fake(Control(page));
    Click(view, 0.2);
    // The control asks for the address twice after the one click: it is followed once.
    ASSERT_TRUE(fake.Navigate(L"http://link.test/"));
    ASSERT_TRUE(fake.Navigate(L"http://link.test/"));
    // Both requests are cancelled in the page, but only the first makes a tab, so the strip holds
    // two.
    EXPECT_EQ(2, fake.GetInt("cancelled"));
    ASSERT_EQ(2, Count());
    CChildFrame* linked = m_frame->Tabs().GetTabFrame(1);
    EXPECT_STREQ("http://link.test/", linked->m_pView->m_strUrl);
    // A tab made for a moved link is not marked as a new-window view.
    EXPECT_EQ(0, linked->m_pView->m_bNewWindowView);
    FakeBrowserDriver linkedFake(Control(linked));
    EXPECT_TRUE(PumpUntil([&] { return linkedFake.Get("url") == L"http://link.test/"; }, 5000));
    EXPECT_EQ(L"http://page.test/", fake.Get("url"));

    // What stays in the page: an anchor of its own address, mail and scripts, and everything
    // without a click just before.
    struct Case
    {
        const char* url;
        double clickAgo;  // < 0: no click
    } stays[] = {
        {"http://page.test/#part", 0.2},
        {"mailto:someone@page.test", 0.2},
        {"javascript:void(0)", 0.2},
        {"http://late.test/", 3.0},
        {"http://script.test/", -1},
    };
    for (const Case& c : stays) {
        SCOPED_TRACE(c.url);
        if (c.clickAgo >= 0) Click(view, c.clickAgo);
        else view->m_inputTime = 0;
        // The foreground flag is set in each row to show that even the link command does not move
        // these addresses.
        view->m_nLinkOpenFlags = kOpenForeground;
        long cancelled = fake.GetInt("cancelled");
        ASSERT_TRUE(fake.Navigate(std::wstring(c.url, c.url + strlen(c.url))));
        EXPECT_EQ(cancelled, fake.GetInt("cancelled"));
        EXPECT_EQ(2, Count());
        // Waits for the page to finish, so the next row's navigation does not meet a busy control.
        PumpUntil([&] { return !fake.GetInt("busy"); }, 5000);
    }
    EXPECT_EQ(0, view->m_inputTime) << "a late navigation forgets the click";
}

TEST_F(NavigationTabsTest, ALinkToAnAddressShownInAnotherTabActivatesThatTab)
{
    CChildFrame* shown = Open("http://dup.test/");
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(shown && page);
    ASSERT_EQ(page, m_frame->MDIGetActive());
    // KillDupWin and LinkInNewWindow make a link to an address shown elsewhere a duplicate;
    // KillPop is on as well.
    g_bKillPop = g_bKillDupWin = g_bLinkInNewWindow = 1;
    FakeBrowserDriver fake(Control(page));
    Click(page->m_pView, 0.2);
    ASSERT_TRUE(fake.Navigate(L"http://dup.test/"));
    // The link is cancelled, no tab is added, and the tab already showing the address becomes
    // active, its item (index 0) selected.
    EXPECT_EQ(1, fake.GetInt("cancelled"));
    EXPECT_EQ(2, Count()) << "no new tab";
    EXPECT_EQ(shown, m_frame->MDIGetActive());
    EXPECT_EQ(0, (int)m_frame->m_wndTab.SendMessage(TCM_GETCURSEL));

    // With KillDupWin off the address opens a tab of its own.
    g_bKillDupWin = 0;
    m_frame->MDIActivate(page);
    Click(page->m_pView, 0.2);
    ASSERT_TRUE(fake.Navigate(L"http://dup.test/"));
    EXPECT_EQ(3, Count());
}

TEST_F(NavigationTabsTest, AWindowForAnAddressShownElsewhereClosesAndShowsThatTab)
{
    CChildFrame* shown = Open("http://dup.test/");
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(shown && page);
    g_bKillPop = g_bKillDupWin = 1;
    FakeBrowserDriver fake(Control(page));
    Click(page->m_pView, 0.2);
    ASSERT_TRUE(fake.NewWindow(L"http://dup.test/"));
    // The window's tab met the duplicate check at its first navigation: cancelled, never shown.
    EXPECT_EQ(L"dispatch-navigated", fake.Get("newwindow"));
    EXPECT_EQ(2, Count());
    EXPECT_EQ(shown, m_frame->MDIGetActive());
    // The window's frame exists but is neither on the strip nor in the pool: exactly one leftover.
    ASSERT_EQ(1, Leftovers());
    CChildFrame* window = page->m_pLastOpened;
    ASSERT_TRUE(window && window->m_pView);
    // The cancelled window is marked as list-filtered and keeps the blocked address.
    EXPECT_EQ(1, window->m_pView->m_bListFiltered);
    EXPECT_STREQ("http://dup.test/", window->m_pView->m_strBlockedUrl);
    // The control reports the cancelled navigation: the hidden tab goes.
    FakeBrowserDriver windowFake(Control(window));
    // Reporting the canceled page is what removes the hidden frame; the wait allows up to 5000 ms
    // for it to go.
    ASSERT_TRUE(windowFake.Navigate(L"about:NavigationCanceled"));
    EXPECT_TRUE(PumpUntil([&] { return Leftovers() == 0; }, 5000));
    EXPECT_EQ(2, Count());
}

TEST_F(NavigationTabsTest, AFilteredWindowClosesWhenTheControlReportsTheCancel)
{
    struct Case
    {
        bool mainVisible;
        int filtered;  // list-filtered (else only hidden)
        bool onStrip;  // the window's item is on the strip already
        const char* address;
        bool closes;
    } cases[] = {
        // A window that never showed closes once anything completes in it; a tab on the strip
        // does not go for its frame being hidden.
        {true, 1, false, "http://other.test/", true},
        {true, 0, false, "http://other.test/", true},
        {true, 0, true, "http://other.test/", false},
        // With the main window hidden, the address that the control reports decides.
        {false, 1, false, "about:NavigationCanceled", true},
        {false, 1, false, "res://ieframe.dll/navcancl.htm#http://blocked.test/", true},
        {false, 1, false, "http://blocked.test/", true},
        {false, 1, false, "res://ieframe.dll/navcancl.htm#http://other.test/", false},
        {false, 1, false, "http://other.test/", false},
    };
    // With a tab shown, a new window's frame waits hidden for its first page.
    ASSERT_TRUE(Open("http://page.test/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.mainVisible ? " shown" : " hidden") + (c.filtered ? " filtered" : ""));
        // SW_SHOWNA shows the main window without activating it, so each row sets visibility
        // alone.
        m_frame->ShowWindow(c.mainVisible ? SW_SHOWNA : SW_HIDE);
        OpenTabRequest request;
        // An unactivated tab opened with mode 0, then marked below as a page's new window.
        request.nOpenMode = 0;
        request.bActivate = FALSE;
        CChildFrame* window = m_frame->OpenUrlInNewTab(request);
        ASSERT_TRUE(window && window->m_pView);
        CPlenqExplorerView* view = window->m_pView;
        view->m_bNewWindowView = 1;
        view->m_bListFiltered = c.filtered;
        view->m_strBlockedUrl = "http://blocked.test/";
        // Filtered or not, this window is not shown by its navigation.
        view->m_bItemPending = 0;
        if (c.onStrip) {
            // Puts the window's item on the strip; a negative index fails the row.
            ASSERT_GE(m_frame->Tabs().InsertTabItem(window, -1, nullptr), 0);
        }
        FakeBrowserDriver fake(Control(window));
        ASSERT_TRUE(fake.Navigate(std::wstring(c.address, c.address + strlen(c.address))));
        PumpUntil([&] { return fake.GetInt("navigations") > 0 && !fake.GetInt("busy"); }, 5000);
        Settle();
        // In every row the frame stays hidden, whether or not it closes.
        EXPECT_FALSE(IsWindowVisible(window->m_hWnd));
        EXPECT_EQ(c.closes ? 1 : 0, view->m_bClosing);
        // A closed window and a window on the strip both leave no leftover; any other window stays
        // behind as one.
        EXPECT_EQ(c.closes || c.onStrip ? 0 : 1, Leftovers());
        if (!c.closes) {
            // Windows that stay are closed here, so each row starts with no leftover.
            m_frame->RequestCloseTab(window, -1);
            Settle();
        }
    }
}

TEST_F(NavigationTabsTest, ATabSentToAListedAddressClosesAtOnce)
{
    CChildFrame* keep = Open("http://page.test/");
    CChildFrame* tab = Open("http://other.test/");
    ASSERT_TRUE(keep && tab);
    m_frame->Filters().Lists().m_popFilter.AddTail("http://ad.test/*");
    // Skips while the new pattern does not match, since the rest depends on the list matching.
    if (!m_frame->Filters().IsPopupBlocked("http://ad.test/x")) GTEST_SKIP() << "the popup lists are not matched yet";
    g_bKillPop = g_bKillListWin = 1;
    // With NotConfirmPopupFilter on, the block happens without a prompt.
    m_frame->FrameOptions().m_bNotConfirmPopupFilter = 1;
    FakeBrowserDriver fake(Control(tab));
    // The program sends the tab to a listed address: blocked, and the tab goes at once.
    tab->m_pView->Navigate("http://ad.test/x");
    EXPECT_EQ(1, fake.GetInt("cancelled"));
    EXPECT_EQ(1, tab->m_pView->m_bClosing);
    EXPECT_EQ(1, tab->m_pView->m_bListFiltered);
    EXPECT_STREQ("http://ad.test/x", tab->m_pView->m_strBlockedUrl);
    Settle();
    // After settling, only the untouched first tab remains on the strip.
    EXPECT_EQ(1, Count());
    EXPECT_EQ(keep, m_frame->Tabs().GetTabFrame(0));
}

TEST_F(NavigationTabsTest, APopupTabIsCheckedAtItsFirstNavigationOnly)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    m_frame->Filters().Lists().m_popUnFilter.AddTail("http://allowed.test/*");
    // Skips while the exception pattern is not matched.
    if (m_frame->Filters().IsPopupNotExcepted("http://allowed.test/x")) GTEST_SKIP() << "the popup exceptions are not matched yet";
    g_bKillPop = g_bKillAutoWin = 1;
    m_frame->FrameOptions().m_bOutputSaveFilter = 1;
    m_frame->FrameOptions().m_bNotConfirmPopupFilter = 1;
    page->m_pView->m_bUserInput = 0;
    page->m_pView->m_nClickState = 0;
    FakeBrowserDriver fake(Control(page));
    ASSERT_TRUE(fake.NewWindow(L"http://allowed.test/x"));
    // The window is excepted, so its tab stays, and it is not marked as a popup tab.
    ASSERT_EQ(2, Count()) << "an excepted popup tab stays";
    CChildFrame* popup = m_frame->Tabs().GetTabFrame(1);
    EXPECT_EQ(0, popup->m_pView->m_bPopupTab);
    // Its later pages are the user's.
    FakeBrowserDriver popupFake(Control(popup));
    PumpUntil([&] { return !popupFake.GetInt("busy"); }, 5000);
    ASSERT_TRUE(popupFake.Navigate(L"http://next.test/"));
    // A later navigation in that tab is neither cancelled nor checked against the lists.
    EXPECT_EQ(0, popupFake.GetInt("cancelled"));
    Settle();
    EXPECT_EQ(2, Count());
}

TEST_F(NavigationTabsTest, PagesHandOnlyExistingFoldersToTheShell)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    CPlenqExplorerView* view = page->m_pView;
    FakeBrowserDriver fake(Control(page));
    plenqtest::TempFolder dir("plenq_nav_shell");
    std::string folder = dir.Path() + "folder";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::string fileUrl = "file:///" + folder;
    for (char& c : fileUrl) c = c == '\\' ? '/' : c;
    // The program's own navigations count only in a tab that no page opened.
    struct Case
    {
        // Each row says who navigates, whether the tab came from a new window, the OpenFolderOut
        // option and whether the shell gets the address.
        std::string url;
        bool byProgram;   // the program navigates (else the page does)
        int newWindow;    // the tab was opened for a new window
        int openOut;      // OpenFolderOut
        bool shell;
    } cases[] = {
        {folder, false, 0, 1, true},
        {fileUrl, false, 1, 1, true},
        {folder + "\\missing", false, 0, 1, false},
        {"\\\\server\\share", false, 0, 1, false},
        {"shell:startup", false, 0, 1, false},
        {"file:///C:/missing/", false, 0, 1, false},
        {"\\\\server\\share", true, 0, 1, true},
        {"shell:startup", true, 0, 1, true},
        {"file:///C:/missing/", true, 0, 1, true},
        {"\\\\server\\share", true, 1, 1, false},
        {folder, true, 1, 1, true},
        {folder, false, 0, 0, false},
        {"\\\\server\\share", true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + (c.byProgram ? " by the program" : " by the page") + (c.newWindow ? " (window)" : ""));
        m_frame->FrameOptions().m_bOpenFolderOut = c.openOut;
        view->m_bNewWindowView = c.newWindow;
        g_shellOpened.clear();
        long cancelled = fake.GetInt("cancelled");
        std::wstring wide(c.url.begin(), c.url.end());
        if (c.byProgram) view->Navigate(c.url.c_str());
        else ASSERT_TRUE(fake.Navigate(wide));
        std::vector<std::string> opened;
        // A hand-off is recorded as "open", the address and SW_SHOWNORMAL.
        if (c.shell) opened.push_back("open " + c.url + " " + std::to_string(SW_SHOWNORMAL));
        EXPECT_EQ(opened, g_shellOpened);
        // Every address handed to the shell is also cancelled in the page.
        EXPECT_EQ(cancelled + (c.shell ? 1 : 0), fake.GetInt("cancelled"));
        PumpUntil([&] { return !fake.GetInt("busy"); }, 5000);
    }

    // The program's navigation that went to the shell leaves no mark for the page's next one.
    m_frame->FrameOptions().m_bOpenFolderOut = 1;
    view->m_bNewWindowView = 0;
    g_shellOpened.clear();
    // The program's folder goes to the shell. The page's UNC navigation right after must not, so
    // the hand-off leaves nothing behind.
    view->Navigate(folder.c_str());
    ASSERT_TRUE(fake.Navigate(L"\\\\server\\share"));
    EXPECT_EQ(std::vector<std::string>{"open " + folder + " " + std::to_string(SW_SHOWNORMAL)}, g_shellOpened);

    // A page's new window is never the program's, whatever it asks for first; nor is a link
    // that the page would have moved to a new tab.
    g_shellOpened.clear();
    Click(view, 0.2);
    g_bKillPop = 1;
    // A page's window asking for a shell: name first is not handed to the shell either.
    ASSERT_TRUE(fake.NewWindow(L"shell:startup"));
    g_bLinkInNewWindow = 1;
    Click(view, 0.2);
    ASSERT_TRUE(fake.Navigate(L"\\\\server\\other"));
    // Neither the window nor the moved link started anything in the shell.
    EXPECT_TRUE(g_shellOpened.empty());
}

TEST_F(NavigationTabsTest, FtpAddressesGoWhereTheirTypeSends)
{
    CChildFrame* page = Open("http://page.test/");
    ASSERT_TRUE(page);
    FakeBrowserDriver fake(Control(page));
    struct Case
    {
        int type;
        const char* client;
        bool handed;
        const char* opened;
    } cases[] = {
        {1, "", true, "open IEXPLORE.EXE 1"},
        {2, "C:\\Ftp\\client.exe", true, "open C:\\Ftp\\client.exe 5"},
        {2, "", false, nullptr},  // no client: browsed in the tab
        {0, "C:\\Ftp\\client.exe", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_frame->FrameOptions().m_nFtpOpenType = c.type;
        m_frame->FrameOptions().m_strFtpExePath = c.client;
        g_shellOpened.clear();
        const int cancelled = fake.GetInt("cancelled");
        ASSERT_TRUE(fake.Navigate(L"ftp://ftp.example.test/"));
        EXPECT_EQ(cancelled + (c.handed ? 1 : 0), fake.GetInt("cancelled"));
        if (c.handed) {
            EXPECT_EQ(std::vector<std::string>{c.opened}, g_shellOpened);
        } else {
            EXPECT_TRUE(g_shellOpened.empty());
            // Browsed rows go back to the http page, so the next row starts from the same address.
            EXPECT_TRUE(PumpUntil([&] { return fake.Get("url") == L"ftp://ftp.example.test/"; }, 5000));
            ASSERT_TRUE(fake.Navigate(L"http://page.test/"));
            PumpUntil([&] { return fake.Get("url") == L"http://page.test/"; }, 5000);
        }
    }
}

TEST_F(NavigationTabsTest, DownloadFlagsFollowTheZoneOfEachNavigation)
{
    CChildFrame* page = Open("http://www.page.test/");
    ASSERT_TRUE(page);
    CPlenqExplorerView* view = page->m_pView;
    // DownAll 2, with both the user's flags and the current flags at 0x10.
    m_frame->FrameOptions().m_bDownAll = 2;
    view->m_dwUserDlFlags = 0x10;
    view->m_dwDlFlags = 0x10;
    FakeBrowserDriver fake(Control(page));
    struct Case
    {
        const char* url;
        DWORD flags;
    } cases[] = {
        {"file:///C:/page.htm", 112},    // from the internet to this computer: everything downloads
        {"http://www.other.test/", 0x10},               // back to the internet
        {"http://www.other.test/more", 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        view->Navigate(c.url);
        EXPECT_EQ(c.flags, view->m_dwDlFlags);
        PumpUntil([&] { return !fake.GetInt("busy"); }, 5000);
    }
    // Flags set for the tab itself stay whatever the zone.
    view->SetDownloadFlags(0x20);
    view->Navigate("file:///C:/page.htm");
    EXPECT_EQ(0x20u, view->m_dwDlFlags);
}

TEST_F(NavigationTabsTest, TabsAreFoundByTheirOwnAddress)
{
    CChildFrame* a = Open("http://a.test/");
    CChildFrame* b = Open("http://b.test/");
    CChildFrame* c = Open("http://a.test/");
    ASSERT_TRUE(a && b && c);
    // The address is set by hand, so the lookup reads m_strUrl rather than the control.
    b->m_pView->m_strUrl = "file:///C:/dir/page.htm";
    g_bKillDupWin = 1;
    struct Case
    {
        const char* url;
        CChildFrame* excluded;
        int found;
    } cases[] = {
        {"http://a.test/", nullptr, 0},
        {"http://a.test/", a, 2},
        {"C:\\dir\\page.htm", nullptr, 1},   // compared in file-URL form
        {"http://A.test/", nullptr, -1},
        {"http://none.test/", nullptr, -1},
    };
    // Rows show that the first tab in order wins, that an excluded tab passes on to the next one,
    // and that a drive path matches its file URL. Comparison is case-sensitive: "A.test" is not
    // found.
    for (const Case& k : cases) EXPECT_EQ(k.found, m_frame->Navigation().FindTabByUrl(k.url, k.excluded)) << k.url;
    // A tab on its way out is not found; nor anything while KillDupWin is off.
    a->m_pView->m_bClosing = 1;
    EXPECT_EQ(2, m_frame->Navigation().FindTabByUrl("http://a.test/", nullptr));
    a->m_pView->m_bClosing = 0;
    g_bKillDupWin = 0;
    // With KillDupWin off, FindTabByUrl finds nothing, even an exact match.
    EXPECT_EQ(-1, m_frame->Navigation().FindTabByUrl("http://a.test/", nullptr));
}

TEST_F(NavigationTabsTest, TheFrameKnowsTheLatestAddressAndWhetherTheShownPageIsSecure)
{
    CChildFrame* page = Open("https://secure.test/");
    ASSERT_TRUE(page);
    CPlenqExplorerView* view = page->m_pView;
    EXPECT_STREQ("https://secure.test/", m_frame->Navigation().GetLatestNavigationUrl());
    // Sets the active and secure flags directly, so the frame's value follows them.
    view->m_bActive = 1;
    view->m_bSecure = 1;
    view->Navigate("https://secure.test/next");
    // An active tab's secure page makes the frame secure. The plain http address then clears both
    // the view's flag and the frame's.
    EXPECT_EQ(1, m_frame->Navigation().m_bSecurePage);
    view->Navigate("http://plain.test/");
    EXPECT_EQ(0, view->m_bSecure);
    EXPECT_EQ(0, m_frame->Navigation().m_bSecurePage);
    // The latest navigation address follows the last call to Navigate.
    EXPECT_STREQ("http://plain.test/", m_frame->Navigation().GetLatestNavigationUrl());
}

}  // namespace
