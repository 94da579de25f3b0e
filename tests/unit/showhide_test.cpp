// Hiding and showing the browser: the decisions of the boss key and the system commands as
// tables, the notification-area icon's record through the shell seam, and the part driving a
// real window (hide, show, the refused un-minimise of a protected tab) and the monitor window.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "frame/ShowHide.h"
#include "frame/MonitorWnd.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "HostWindow.h"
#include "TestSupport.h"
#include "NullSeam.h"

using namespace plenqtest;

namespace {

// ---- The decisions ------------------------------------------------------------------------

struct StateRow
{
    const char* name;
    ShowHideState state;
};

ShowHideState State(bool visible, bool minimised, bool bossKey, bool tray, bool monitor, bool prot)
{
    // Only the six flags given here are set; the tray and close options keep whatever
    // ShowHideState's own initialisation gives them.
    ShowHideState s;
    s.visible = visible;
    s.minimised = minimised;
    s.bossKey = bossKey;
    s.trayIcon = tray;
    s.monitorShown = monitor;
    s.protectedTab = prot;
    return s;
}

const char* Describe(const ShowHidePlan& p)
{
    // One static buffer serves every call, so the returned pointer is only good until the next
    // Describe; each EXPECT_STREQ uses it at once.
    static std::string text;
    text.clear();
    if (p.askPassword) text += "ask ";
    if (p.wrongPassword) text += "wrong ";
    if (p.restore) text += "restore ";
    if (p.hide) text += "hide ";
    if (p.closeAll) text += "closeAll ";
    if (p.postHide) text += "postHide ";
    if (p.runDefault) text += "default ";
    if (p.afterMinimise) text += "afterMin ";
    // The flags are appended in a fixed order, each followed by a space, so the expected strings
    // must list them in that order. The trailing space is dropped, and a plan with no flag reads
    // "nothing".
    if (text.empty()) text = "nothing";
    else text.pop_back();
    return text.c_str();
}

// Each row's expected plan is read off its state and answer. While the frame is shown and not
// minimised, it hides only when a boss key, tray icon or shown monitor gives a way back, and it
// never asks for the password. A hidden or minimised frame is restored, but with a protected tab
// it asks first. A wrong or cancelled answer hides the frame again when it is hidden, or when it
// is minimised with a way back. Otherwise the plan stops at the question.
TEST(ShowHidePlanTest, HotKeyOverStatesAndAnswers)
{
    const PasswordAnswer R = PasswordAnswer::Right, W = PasswordAnswer::Wrong, C = PasswordAnswer::Cancel;
    struct Row
    {
        const char* name;
        ShowHideState state;
        PasswordAnswer answer;
        const char* plan;
    } rows[] = {
        // visible, minimised, boss key, tray, monitor shown, protected
        {"visible with the boss key hides", State(true, false, true, false, false, false), C, "hide"},
        {"visible with the tray icon hides", State(true, false, false, true, false, false), C, "hide"},
        {"visible with a shown monitor hides", State(true, false, false, false, true, false), C, "hide"},
        {"visible without a way back stays", State(true, false, false, false, false, false), C, "nothing"},
        {"visible and protected hides without asking", State(true, false, true, false, false, true), C, "hide"},
        {"hidden comes back", State(false, true, true, false, false, false), C, "restore"},
        {"minimised comes back", State(true, true, false, false, false, false), C, "restore"},
        {"hidden, not minimised, comes back", State(false, false, true, false, false, false), C, "restore"},
        {"hidden protected, right password", State(false, true, true, false, false, true), R, "ask restore"},
        {"hidden protected, wrong password hides again", State(false, true, true, false, false, true), W,
         "ask wrong hide"},
        {"hidden protected, cancel hides again", State(false, true, false, true, false, true), C, "ask hide"},
        {"hidden protected, cancel, no way back left stays hidden", State(false, true, false, false, false, true), C,
         "ask hide"},
        {"hidden protected, wrong, no way back left stays hidden", State(false, false, false, false, false, true), W,
         "ask wrong hide"},
        {"minimised protected, cancel, no way back stays", State(true, true, false, false, false, true), C, "ask"},
        {"minimised protected, wrong, monitor shown hides", State(true, true, false, false, true, true), W,
         "ask wrong hide"},
        {"minimised protected, right password", State(true, true, false, false, false, true), R, "ask restore"},
    };
    for (const Row& row : rows) EXPECT_STREQ(row.plan, Describe(PlanHotKey(row.state, row.answer))) << row.name;
}

// The three tray options are layered on the shared states by the lambda. Minimise to the tray
// posts the hide only when there is a tray icon or a boss key, and otherwise falls back to the
// default minimise plus the after-minimise step. Close to the tray posts the hide, running Close
// All first when that option is on; a minimised frame is hidden at once instead.
TEST(ShowHidePlanTest, SystemCommandsOverStatesAndAnswers)
{
    const PasswordAnswer R = PasswordAnswer::Right, W = PasswordAnswer::Wrong, C = PasswordAnswer::Cancel;
    auto with = [](ShowHideState s, bool minToTray, bool closeToTray, bool closeAll) {
        s.minimiseToTray = minToTray;
        s.closeToTray = closeToTray;
        s.closeAllWhenCloseToTray = closeAll;
        return s;
    };
    const ShowHideState shownTray = State(true, false, false, true, false, false);
    const ShowHideState shownBoss = State(true, false, true, false, false, false);
    const ShowHideState shownNoWay = State(true, false, false, false, false, false);
    const ShowHideState minProt = State(true, true, true, false, false, true);
    const ShowHideState minOpen = State(true, true, true, false, false, false);
    struct Row
    {
        const char* name;
        ShowHideState state;
        UINT command;
        PasswordAnswer answer;
        const char* plan;
    } rows[] = {
        {"minimise to the tray posts the hide", with(shownTray, true, false, false), SC_MINIMIZE, C, "postHide"},
        {"minimise to the tray with the boss key only", with(shownBoss, true, false, false), SC_MINIMIZE, C, "postHide"},
        {"minimise to the tray without tray or boss key minimises", with(shownNoWay, true, false, false), SC_MINIMIZE,
         C, "default afterMin"},
        {"plain minimise", with(shownTray, false, false, false), SC_MINIMIZE, C, "default afterMin"},
        {"minimise with low bits", with(shownTray, false, false, false), SC_MINIMIZE | 2, C, "default afterMin"},
        {"close to the tray", with(shownTray, false, true, false), SC_CLOSE, C, "postHide"},
        {"close to the tray with Close All", with(shownTray, false, true, true), SC_CLOSE, C, "closeAll postHide"},
        {"close to the tray of a minimised frame hides it", with(minOpen, false, true, false), SC_CLOSE, C, "hide"},
        {"close without close to the tray", with(shownTray, false, false, true), SC_CLOSE, C, "default"},
        {"close to the tray without tray or boss key closes", with(shownNoWay, false, true, true), SC_CLOSE, C,
         "default"},
        {"restore of an open minimised frame", minOpen, SC_RESTORE, C, "default"},
        {"0xF122 of an open minimised frame", minOpen, 0xF122, C, "default"},
        {"restore, protected, right", minProt, SC_RESTORE, R, "ask default"},
        {"restore, protected, wrong", minProt, SC_RESTORE, W, "ask wrong"},
        {"restore, protected, cancel", minProt, SC_RESTORE, C, "ask"},
        {"0xF122, protected, cancel", minProt, 0xF122, C, "ask"},
        {"0xF122, protected, right", minProt, 0xF122, R, "ask default"},
        {"maximise of a minimised protected frame asks", minProt, SC_MAXIMIZE, C, "ask"},
        {"maximise of a minimised protected frame, right", minProt, SC_MAXIMIZE, R, "ask default"},
        {"maximise of a shown protected frame", State(true, false, true, false, false, true), SC_MAXIMIZE, C,
         "default"},
        {"restore of a maximised protected frame", State(true, false, true, false, false, true), SC_RESTORE, C,
         "default"},
        {"close of a minimised protected frame", minProt, SC_CLOSE, C, "default"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.plan, Describe(PlanSysCommand(row.state, row.command, row.answer))) << row.name;
}

TEST(ShowHidePlanTest, MinimisedFrameOpensOnlyWhenApproved)
{
    // The only refusal is a true first argument with a false second one.
    EXPECT_TRUE(MayOpenMinimised(false, false));
    EXPECT_FALSE(MayOpenMinimised(true, false));
    EXPECT_TRUE(MayOpenMinimised(true, true));
}

TEST(TrayIconRecordTest, FieldsOfTheRecord)
{
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    // The id argument is added to 127, so 2047 gives uID 2174.
    NOTIFYICONDATAA data = MakeTrayIconRecord((HWND)(INT_PTR)0x1234, 2047, icon);
    // NOTIFYICONDATAA_V3_SIZE is the size of the shell's version 3 record, which is 504 bytes in a
    // 32-bit build.
    EXPECT_EQ((DWORD)NOTIFYICONDATAA_V3_SIZE, data.cbSize);
#ifndef _WIN64
    EXPECT_EQ(504u, data.cbSize);
#endif
    EXPECT_EQ((HWND)(INT_PTR)0x1234, data.hWnd);
    EXPECT_EQ(127u + 2047u, data.uID);
    // The value 7 is NIF_MESSAGE | NIF_ICON | NIF_TIP, so the message, icon and tip fields all
    // count.
    EXPECT_EQ(7u, data.uFlags);
    EXPECT_EQ(0x403u, data.uCallbackMessage);
    EXPECT_EQ(icon, data.hIcon);
    EXPECT_STREQ("Plenq\xe4\xaf\xc0\xc0\xc6\xf7", data.szTip);  // "Plenq浏览器" in GBK
}

// ---- The part on a real window ------------------------------------------------------------
// The part calls SetForegroundWindow as it shows and hides: these tests run alone.

class TestHost;

// A top-level window whose messages reach the part first, as the frame's do.
class PartWindow : public CWnd
{
public:
    // The part is set in SetUp after the window exists and cleared in TearDown before it is
    // destroyed, so creation and destruction messages take the plain CWnd path.
    CShowHide* part = nullptr;
    std::vector<UINT> commands;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Every command id is logged before any handling, which is how posted hides are counted
        // once the queue is pumped.
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        if (part && message == WM_HOTKEY) {
            // A hot key goes straight to OnHotKey, the way the frame's registered boss key would
            // arrive.
            part->OnHotKey();
            *result = 0;
            return TRUE;
        }
        // Whatever the part does not claim falls through to the ordinary CWnd handling, so
        // minimise, restore and close still act on the real window.
        if (part && part->HandleMessage(message, wParam, lParam, result)) return TRUE;
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class TestHost : public plenqtest::CNullSeam<IShowHideHost>
{
public:
    PartWindow window;
    CFrameOptions options;
    BOOL bossKey = FALSE;
    BOOL protectedTab = FALSE;
    std::vector<UINT> routed;
    int drops = 0;
    CWnd* GetFrameWnd() override { return &window; }
    CFrameOptions& FrameOptions() override { return options; }
    BOOL IsBossKeyRegistered() override { return bossKey; }
    // The password is always filled in; only the return value tells the part whether a protected
    // tab exists, and tests flip it between calls.
    BOOL GetProtectedTabPassword(CString& password) override
    {
        password = "pw";
        return protectedTab;
    }
    CMenu* GetTrayMenu() override { return nullptr; }
    // Routed commands are recorded and reported as handled without running anything, so a Close
    // All leaves the window alive.
    BOOL RouteCommand(UINT id) override
    {
        routed.push_back(id);
        return TRUE;
    }
    // DragFinish frees the HDROP, which takes ownership of the memory a test builds with
    // GlobalAlloc.
    void OpenDroppedFiles(HDROP drop) override
    {
        ++drops;
        ::DragFinish(drop);
    }
    // The default system command goes to DefWindowProc, so a planned default really minimises or
    // restores the test window.
    void DefaultSysCommand(UINT command, LPARAM position) override
    {
        window.DefWindowProc(WM_SYSCOMMAND, command, position);
    }
};

// The shell hook copies each record by value, because the record the part passes need not outlive
// the call.
std::vector<std::pair<DWORD, NOTIFYICONDATAA>> g_notifyCalls;
BOOL WINAPI RecordNotifyIcon(DWORD message, PNOTIFYICONDATAA data)
{
    g_notifyCalls.push_back({message, *data});
    return TRUE;
}

class ShowHidePartTest : public ::testing::Test
{
protected:
    // The profile is pointed at a temporary ini, so the monitor's saved position is read from the
    // test's own values and nothing real changes. The program's resources are loaded for its icons
    // and dialogs. The shell notify hook is swapped so no real tray icon appears, and the window
    // is shown without activation so it starts visible and not iconic.
    void SetUp() override
    {
        ResetOptions(m_host.options);
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        AfxSetResourceHandle(ProgramResources());
        ASSERT_TRUE(CreateHostWindow(m_host.window, "part", WS_OVERLAPPEDWINDOW, 50, 50, 400, 300));
        m_host.window.part = &m_part;
        m_host.window.ShowWindow(SW_SHOWNOACTIVATE);
        g_notifyCalls.clear();
        m_oldNotify = g_pfnShellNotifyIcon;
        g_pfnShellNotifyIcon = RecordNotifyIcon;
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse order, restoring the real shell notify call and the
        // previous profile path.
        g_pfnShellNotifyIcon = m_oldNotify;
        m_host.window.part = nullptr;
        if (m_host.window.GetSafeHwnd()) m_host.window.DestroyWindow();
        AfxSetResourceHandle(nullptr);
        theApp.SetProfilePath(m_oldProfile.c_str());
    }
    HWND Frame() { return m_host.window.m_hWnd; }

    // Members are built in declaration order, so m_host, and its window, exists before m_part
    // takes a reference to it. They are destroyed in reverse, so the part goes before the host.
    TempFolder m_dir{"plenq_showhide"};
    std::string m_oldProfile;
    ShellNotifyIconProc m_oldNotify = nullptr;
    TestHost m_host;
    CShowHide m_part{m_host};
};

TEST_F(ShowHidePartTest, TrayIconAddedAndDeletedWithTheSameRecord)
{
    // With the offset at 5, the record's id is 127 + 5 = 132. The offset is a global and is put
    // back to 0 at the end.
    g_nTrayIconOffset = 5;
    m_part.AddTrayIcon();
    EXPECT_TRUE(m_part.IsTrayIconShown());
    m_part.RemoveTrayIcon();
    EXPECT_FALSE(m_part.IsTrayIconShown());
    ASSERT_EQ(2u, g_notifyCalls.size());
    const NOTIFYICONDATAA& add = g_notifyCalls[0].second;
    const NOTIFYICONDATAA& del = g_notifyCalls[1].second;
    EXPECT_EQ((DWORD)NIM_ADD, g_notifyCalls[0].first);
    EXPECT_EQ((DWORD)NIM_DELETE, g_notifyCalls[1].first);
    EXPECT_NE(nullptr, add.hIcon) << "icon 127 of the program";
    // The delete must carry the same window and id as the add, or the shell would not find the
    // icon to remove.
    for (const NOTIFYICONDATAA* d : {&add, &del}) {
        EXPECT_EQ((DWORD)NOTIFYICONDATAA_V3_SIZE, d->cbSize);
        EXPECT_EQ(Frame(), d->hWnd);
        EXPECT_EQ(132u, d->uID);
        EXPECT_EQ(7u, d->uFlags);
        EXPECT_EQ((UINT)WM_TRAY_NOTIFY, d->uCallbackMessage);
    }
    g_nTrayIconOffset = 0;
}

TEST_F(ShowHidePartTest, HotKeyHidesAndShowsOnlyWithAWayBack)
{
    // No boss key, no icon, no monitor: the frame stays.
    EXPECT_FALSE(m_part.OnHotKey());
    EXPECT_TRUE(IsWindowVisible(Frame()));

    m_host.bossKey = TRUE;
    EXPECT_FALSE(m_part.OnHotKey());
    EXPECT_FALSE(IsWindowVisible(Frame()));
    // The hide minimises the frame before hiding it, so it is still iconic while invisible; the
    // next hot key must both show and un-minimise it.
    EXPECT_TRUE(IsIconic(Frame())) << "minimised, then hidden";

    EXPECT_TRUE(m_part.OnHotKey());
    EXPECT_TRUE(IsWindowVisible(Frame()));
    EXPECT_FALSE(IsIconic(Frame()));
}

TEST_F(ShowHidePartTest, MinimisedProtectedFrameRefusesOtherRestores)
{
    ShowWindow(Frame(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(Frame()));
    m_host.protectedTab = TRUE;
    // Restoring an iconic window sends WM_QUERYOPEN, which the part answers from the host's
    // protected-tab result at that moment.
    ShowWindow(Frame(), SW_RESTORE);
    EXPECT_TRUE(IsIconic(Frame())) << "WM_QUERYOPEN refused it";
    m_host.protectedTab = FALSE;
    ShowWindow(Frame(), SW_RESTORE);
    EXPECT_FALSE(IsIconic(Frame()));
}

TEST_F(ShowHidePartTest, MinimiseAndCloseToTheTray)
{
    m_host.options.m_bMinimizeToTray = 1;
    m_host.options.m_bCloseToTray = 1;
    m_host.options.m_bCloseAllWhenCloseToTray = 1;
    // Neither icon nor boss key: minimise is a minimise.
    SendMessage(Frame(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(Frame()));
    ShowWindow(Frame(), SW_RESTORE);

    // Through the hook, AddTrayIcon only records the call, but the part now counts the icon as
    // shown.
    m_part.AddTrayIcon();
    SendMessage(Frame(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The hide is posted rather than done, so right after the minimise the frame is neither iconic
    // nor yet hidden.
    EXPECT_FALSE(IsIconic(Frame()));
    SendMessage(Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(Frame()));
    EXPECT_EQ(std::vector<UINT>{32775}, m_host.routed) << "Close All ran at once";
    // Pumping delivers both posted hides to the window's command log.
    PumpMessages(50);
    EXPECT_EQ((std::vector<UINT>{32963, 32963}), m_host.window.commands) << "the hide posted twice";
}

TEST_F(ShowHidePartTest, MonitorWindowGeometryStylesAndAlpha)
{
    // The saved position comes from the Monitor section of the temporary ini, read when the
    // monitor window is first made.
    theApp.WriteProfileInt("Monitor", "top", 120);
    theApp.WriteProfileInt("Monitor", "left", 300);
    m_host.options.m_nMonitorTrans = 100;
    m_host.bossKey = FALSE;

    m_part.ToggleMonitorWindow();
    CWnd* monitor = m_part.GetMonitorWindow();
    ASSERT_TRUE(monitor && monitor->GetSafeHwnd());
    HWND h = monitor->m_hWnd;
    EXPECT_TRUE(m_part.IsMonitorVisible());
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(300, r.left);
    EXPECT_EQ(120, r.top);
    EXPECT_EQ(32, r.right - r.left);
    EXPECT_EQ(32, r.bottom - r.top);
    LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE), ex = GetWindowLongPtrA(h, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
    EXPECT_EQ(100, alpha);
    EXPECT_TRUE(flags & LWA_ALPHA);
    HWND text = GetDlgItem(h, 1253);
    ASSERT_TRUE(text);
    EXPECT_FALSE(IsWindowVisible(text));

    // A new opacity; any number of changes leaves it layered.
    m_part.SetMonitorTransparency(200);
    m_part.SetMonitorTransparency(60);
    // ApplyAlpha is called directly after two part-level changes; the last value written, 70, is
    // the one read back.
    static_cast<CMonitorWnd*>(monitor)->ApplyAlpha(70);
    EXPECT_TRUE(GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
    EXPECT_EQ(70, alpha);

    // The frame hides with the monitor as the way back; the monitor stays.
    EXPECT_FALSE(m_part.OnHotKey());
    EXPECT_FALSE(IsWindowVisible(Frame()));
    EXPECT_TRUE(IsWindowVisible(h));
    // A double click on it brings the frame back.
    SendMessage(h, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_TRUE(IsWindowVisible(Frame()));
    EXPECT_FALSE(IsIconic(Frame()));

    // 33106 hides it (it stays created) and shows it again.
    LRESULT result = 0;
    // The command is handled by the part itself through OnCmdMsg; it hides the monitor without
    // destroying it, so the same HWND comes back.
    EXPECT_TRUE(m_part.OnCmdMsg(33106, CN_COMMAND, nullptr, &result));
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(h, m_part.GetMonitorWindow()->m_hWnd);
    m_part.ToggleMonitorWindow();
    EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(ShowHidePartTest, FilesDroppedOnTheMonitorBringTheFrameBackAndOpen)
{
    m_host.bossKey = TRUE;
    m_part.ToggleMonitorWindow();
    HWND h = m_part.GetMonitorWindow()->m_hWnd;
    m_part.OnHotKey();
    ASSERT_FALSE(IsWindowVisible(Frame()));

    // An HDROP of one file, as the shell makes it.
    const char file[] = "C:\\a.htm";
    // GHND zero-fills the block, so fWide stays FALSE and the names are read as ANSI. The one byte
    // past the name's own NUL supplies the second NUL that ends the list; sizeof file already
    // counts the first.
    HGLOBAL g = GlobalAlloc(GHND, sizeof(DROPFILES) + sizeof file + 1);
    DROPFILES* df = (DROPFILES*)GlobalLock(g);
    df->pFiles = sizeof(DROPFILES);
    memcpy((char*)df + sizeof(DROPFILES), file, sizeof file);
    GlobalUnlock(g);
    // SendMessage is synchronous, so by the time it returns the host has counted the drop and
    // freed the handle through DragFinish.
    SendMessage(h, WM_DROPFILES, (WPARAM)g, 0);
    EXPECT_EQ(1, m_host.drops);
    EXPECT_TRUE(IsWindowVisible(Frame()));
    EXPECT_FALSE(IsIconic(Frame()));
}

}  // namespace
