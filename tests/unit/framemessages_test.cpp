// The main frame's message side on a real frame window: status texts and the status bar's
// hide countdown (driven tick by tick and with the real timers and the real cursor), the
// frame timer's 41 ticks, the internal message, the small commands, the exit confirmation,
// and the close, which ends the process and is therefore run in a child process (a death
// test) whose profile and files are read afterwards.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "frame/ExitConfirmDlg.h"
#include "common/FrameSeam.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "view/ChildFrame.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "LanguageFile.h"
#include "TestSupport.h"
#include "SavedOptions.h"
#include "view/CustomOccManager.h"
#include "view/PlenqExplorerView.h"
#include "frame/CommandRoute.h"

using plenqtest::IniContents;
using plenqtest::ReadIni;

namespace {

const UINT kStatusPanes[] = {59143, 59144, 59145, 59152};
const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";


// A folder for this run, shared with death-test children (they inherit the variable).
std::string RunFolder()
{
    char buf[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("PLENQ_FRAMEMSG_RUN", buf, MAX_PATH)) {
        char tmp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, tmp);
        sprintf(buf, "%splenq_framemsg_%lu\\", tmp, GetCurrentProcessId());
        SetEnvironmentVariableA("PLENQ_FRAMEMSG_RUN", buf);
    }
    CreateDirectoryA(buf, nullptr);
    return buf;
}

// Deletes a folder and everything in it (the shell's file operation is slow under Wine).
void RemoveFolder(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveFolder(folder + name + "\\");
            else DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// Runs the message loop of this thread for a while (or until pred holds).
template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (pred()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
void Pump(DWORD ms = 50)
{
    PumpUntil([] { return false; }, ms);
}

// The posted messages of one kind for a window, taken out of the queue.
int TakePosted(HWND hwnd, UINT message, std::vector<MSG>* taken = nullptr)
{
    int n = 0;
    MSG msg;
    while (PeekMessageA(&msg, hwnd, message, message, PM_REMOVE)) {
        ++n;
        if (taken) taken->push_back(msg);
    }
    return n;
}

// The frame with the dispatch that CMainFrame's window procedure and command routing give
// it, and only the children these tests need: MDI client, status bar, address bar, tab strip.
class TestFrame : public CMainFrame
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL OnCmdMsg(UINT id, int code, void* extra, LRESULT* result) override
    {
        if (AfxDispatchCommand(this, FrameMessageTable(), id, code, extra, result)) return TRUE;
        // The undo-close ring and the saved form data have handlers of their own ahead of the map.
        // The cleaning commands' own handlers come first in the route: each is noted before.
        static const UINT kCleaning[] = {32824, 32825, 32826, 33018, 33060, 33026, 33139};
        if (code == CN_COMMAND && extra != AFX_CMD_PROBE && std::count(std::begin(kCleaning), std::end(kCleaning), id))
            OnCleaning(id);
        return CMainFrame::OnCmdMsg(id, code, extra, result);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 59393)) return -1;
        m_wndStatusBar.SetIndicators(kStatusPanes, 4);
        m_wndStatusBar.ShowWindow(SW_HIDE);
        if (!m_wndAddressBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 32958))
            return -1;
        if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE | TCS_BUTTONS, RECT{0, 0, 300, 30}, this, 59394)) return -1;
        return 0;
    }
    // The close-time cleaning commands note the order in which they run.
    afx_msg void OnCleaning(UINT id)
    {
        std::string log = RunFolder() + "cleaning.txt";
        std::string text = plenqtest::ReadFileText(log) + std::to_string(id) + "\n";
        plenqtest::WriteFileText(log, text);
    }
};

BEGIN_MESSAGE_MAP(TestFrame, CMainFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Creates a test frame window (it deletes itself when its window is destroyed).
TestFrame* NewFrame(int x = 60, int y = 70, int cx = 640, int cy = 480, DWORD exStyle = 0)
{
    // A popup frame shown without activation: Wine takes seconds to hide an active or
    // captioned one.
    TestFrame* f = new TestFrame;
    if (!f->CreateEx(exStyle, nullptr, "frame messages", WS_POPUP | WS_CLIPCHILDREN, x, y, cx, cy, nullptr, nullptr)) {
        delete f;
        return nullptr;
    }
    f->ShowWindow(SW_SHOWNA);
    f->RecalcLayout();
    return f;
}

// A tab as the tabs make it: a child frame with its view (hosting the fake browser control)
// and an item on the strip.
CChildFrame* AddTab(CMainFrame* f, const char* address, const char* title, int image)
{
    CChildFrame* frame = new CChildFrame(f->Tabs());
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)(COLOR_WINDOW + 1));
    if (!frame->CMDIChildWnd::Create(cls, "tab", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300},
                                     f)) {
        delete frame;
        return nullptr;
    }
    RECT client;
    frame->GetClientRect(&client);
    CPlenqExplorerView* view = new CPlenqExplorerView(frame);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST)) {
        delete view;
        frame->DestroyWindow();
        return nullptr;
    }
    frame->m_pView = view;
    frame->SetActiveView(view);
    view->m_strUrl = address;
    view->m_nTabImage = image;
    view->m_bItemPending = 0;  // its item is added here, not by its first page
    frame->m_strTitle = title;
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>("tab");
    item.lParam = (LPARAM)frame;
    int count = (int)f->m_wndTab.SendMessage(TCM_GETITEMCOUNT);
    f->m_wndTab.SendMessage(TCM_INSERTITEMA, count, (LPARAM)&item);
    return frame;
}

// Shell starts recorded instead of run.
struct ShellCall
{
    std::string verb, file, parameters, folder;
    int show;
};
std::vector<ShellCall> g_shellCalls;
INT_PTR g_shellResult = 42;
HINSTANCE WINAPI RecordShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR folder, INT show)
{
    g_shellCalls.push_back({verb ? verb : "", file ? file : "", params ? params : "<null>", folder ? folder : "<null>",
                            show});
    return (HINSTANCE)g_shellResult;
}

// Message boxes recorded instead of shown.
std::vector<std::pair<std::string, UINT>> g_boxes;
int RecordMessageBox(HWND, const char* text, const char*, UINT type)
{
    g_boxes.push_back({text ? text : "", type});
    return IDOK;
}

std::string ExePath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A profile and a user-data folder of the test's own; the shell and message boxes recorded.
class FrameMessagesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = RunFolder() + info->test_suite_name() + "_" + info->name() + "\\";
        RemoveFolder(m_dir);
        CreateDirectoryA(m_dir.c_str(), nullptr);
        CreateDirectoryA((m_dir + "PlenqUser").c_str(), nullptr);
        m_ini = m_dir + "PlenqUser\\PlenqExplorer.ini";
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        theApp.SetProfilePath(m_ini.c_str());
        theApp.m_strUserPath = (m_dir + "PlenqUser\\").c_str();
        DeleteFileA((RunFolder() + "cleaning.txt").c_str());
        g_shellCalls.clear();
        g_shellResult = 42;
        g_boxes.clear();
        SetFrameShellExecute(RecordShellExecute);
        AfxSetMessageBoxHook(RecordMessageBox);
        m_oldConfirmExit = g_bConfirmExit;
        g_bConfirmExit = 0;
        CMainFrame::s_bSessionEnding = 0;
        CSessions::s_bTabsChanged = 0;
    }
    void TearDown() override
    {
        if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
        Pump(10);
        SetFrameShellExecute(nullptr);
        AfxSetMessageBoxHook(nullptr);
        g_bConfirmExit = m_oldConfirmExit;
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
        RemoveFolder(m_dir);
    }
    TestFrame* Frame(int x = 60, int y = 70, int cx = 640, int cy = 480, DWORD exStyle = 0)
    {
        m_frame = NewFrame(x, y, cx, cy, exStyle);
        m_frameHwnd = m_frame ? m_frame->m_hWnd : nullptr;
        return m_frame;
    }
    std::string UserFile(const char* name) const { return m_dir + "PlenqUser\\" + name; }

    std::string m_dir, m_ini, m_oldProfile;
    CString m_oldUserPath;
    int m_oldConfirmExit = 1;
    TestFrame* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
};


// A timer of the frame is set (it is killed by the look; the tests set it again if needed).
bool TimerWasSet(HWND hwnd, UINT id)
{
    return KillTimer(hwnd, id) != FALSE;
}

// ---- Helpers ---------------------------------------------------------------------------

TEST(CommandArguments, QuotedArgumentsComeBackWholeFromTheCommandLineSplitter)
{
    struct Case
    {
        const char* argument;
        const char* quoted;
    };
    const Case cases[] = {
        {"http://example.com/a b.", "\"http://example.com/a b.\""},
        {".", "\".\""},
        {"", "\"\""},
        {"http://x/?q=\"hi\".", "\"http://x/?q=\\\"hi\\\".\""},
        {"C:\\dir\\", "\"C:\\dir\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"http://例子.中国/路径 x.", "\"http://例子.中国/路径 x.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        CString quoted = QuoteCommandArgument(c.argument);
        EXPECT_STREQ(c.quoted, (const char*)quoted);
        // The system's own splitter gives the argument back unchanged.
        std::string line = std::string("prog.exe ") + (const char*)quoted;
        wchar_t wide[1024];
        MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, wide, 1024);
        int argc = 0;
        LPWSTR* argv = CommandLineToArgvW(wide, &argc);
        ASSERT_NE(nullptr, argv);
        ASSERT_EQ(2, argc);
        char back[1024];
        WideCharToMultiByte(CP_ACP, 0, argv[1], -1, back, sizeof back, nullptr, nullptr);
        LocalFree(argv);
        EXPECT_STREQ(c.argument, back);
    }
}

TEST(CommandArguments, OpenCommandsSplitIntoProgramAndParameters)
{
    struct Case
    {
        const char* command;
        const char* program;
        const char* parameters;
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\Book\\wab.exe\" /launch", "C:\\Program Files\\Book\\wab.exe", " /launch"},
        {"\"C:\\Program Files\\Book\\wab.exe\"", "C:\\Program Files\\Book\\wab.exe", ""},
        {"C:\\Tools\\book.exe /a /b", "C:\\Tools\\book.exe", "/a /b"},
        {"C:\\Tools\\book.exe", "C:\\Tools\\book.exe", ""},
        {"\"C:\\unterminated\\book.exe /x", "C:\\unterminated\\book.exe /x", ""},
        {"rundll32.exe \"C:\\a b\\book.dll\",Open", "C:\\a b\\book.dll", ",Open"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CString program, parameters;
        SplitOpenCommand(c.command, program, parameters);
        EXPECT_STREQ(c.program, (const char*)program);
        EXPECT_STREQ(c.parameters, (const char*)parameters);
    }
}

// ---- Status texts and the auto-hiding status bar ------------------------------------------

TEST_F(FrameMessagesTest, StatusTextsShowTheBarOrStartTheCountdownByTheirLength)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool visibleBefore;
        std::string pane;  // pane 0 afterwards (empty: the text itself)
        bool visibleAfter;
        bool countdown;
    };
    const std::string spoof = "http://good.example\x01@evil.example/";
    const Case cases[] = {
        {"empty text", "", false, "", false, true},
        {"four bytes", "abcd", true, "", true, true},
        {"five bytes show a hidden bar", "abcde", false, "", true, false},
        {"five bytes leave a shown bar", "abcde", true, "", true, false},
        {"two Chinese characters are four bytes", "完成", false, "", false, true},
        {"three Chinese characters are six bytes", "已完成", false, "", true, false},
        {"a spoofed address keeps the bar hidden", spoof, false, spoof + " [This maybe is a \"Spoofing Vulnerability\" URL. ]",
         false, false},
        {"a spoofed address keeps the bar shown", spoof, true, spoof + " [This maybe is a \"Spoofing Vulnerability\" URL. ]",
         true, false},
        {"https is no spoof", "https://a\x01@b", false, "", true, false},
    };
    // The warning comes from the language file, as it does when one is loaded.
    plenqtest::LanguageFileLoaded lang("plenq_spoof_warning",
                                       "[StringTable]\r\n61349=This maybe is a \"Spoofing Vulnerability\" URL. \r\n");
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->m_wndStatusBar.ShowWindow(c.visibleBefore ? SW_SHOW : SW_HIDE);
        f->m_wndStatusBar.SetPaneText(0, "before");
        f->PostStatusText(c.text.c_str());
        Pump(30);
        EXPECT_EQ(c.pane.empty() ? c.text : c.pane, std::string(f->m_wndStatusBar.GetPaneText(0)));
        EXPECT_EQ(c.visibleAfter, f->m_wndStatusBar.IsVisible() != FALSE);
        EXPECT_EQ(c.countdown, TimerWasSet(f->m_hWnd, kStatusHideStartTimer));
    }
}

TEST_F(FrameMessagesTest, StatusTextCopiesReachThePaneFromAnyThreadOnlyOnce)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    std::thread worker([f] { f->PostStatusText("正在打开网页 http://example.com/"); });
    worker.join();
    ASSERT_TRUE(PumpUntil([f] { return f->m_wndStatusBar.GetPaneText(0) == "正在打开网页 http://example.com/"; }, 2000));
    EXPECT_TRUE(f->m_wndStatusBar.IsVisible());
    // A pointer that PostStatusText did not hand out (another window may post the same
    // message) is neither shown nor freed.
    static char forged[] = "forged";
    for (LPARAM argument : {(LPARAM)forged, (LPARAM)0x1234, (LPARAM)0}) {
        EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, IM_STATUS_TEXT, argument));
        f->PostMessage(WM_FRAME_INTERNAL, IM_STATUS_TEXT, argument);
        Pump(20);
        EXPECT_EQ("正在打开网页 http://example.com/", std::string(f->m_wndStatusBar.GetPaneText(0)));
    }
    EXPECT_STREQ("forged", forged);
    // A copy is taken back once only.
    f->PostStatusText("done");
    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, f->m_hWnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE));
    ASSERT_EQ((WPARAM)IM_STATUS_TEXT, posted.wParam);
    f->SendMessage(WM_FRAME_INTERNAL, posted.wParam, posted.lParam);
    EXPECT_EQ("done", std::string(f->m_wndStatusBar.GetPaneText(0)));
    f->m_wndStatusBar.SetPaneText(0, "after");
    f->SendMessage(WM_FRAME_INTERNAL, posted.wParam, posted.lParam);
    EXPECT_EQ("after", std::string(f->m_wndStatusBar.GetPaneText(0)));
    // Without a window the copy is not posted anywhere and nothing happens.
    CMainFrame unborn;
    unborn.PostStatusText("lost");
    unborn.PostStatusText(nullptr);
}

TEST_F(FrameMessagesTest, HideCountdownTickByTick)
{
    // Topmost, so that no window of another test lies over its status bar.
    TestFrame* f = Frame(60, 70, 640, 480, WS_EX_TOPMOST);
    ASSERT_NE(nullptr, f);
    HWND bar = f->m_wndStatusBar.m_hWnd;
    RECT barRect;
    POINT away = {5, 5};

    // The first timer starts the second only while the bar is visible.
    f->m_wndStatusBar.ShowWindow(SW_HIDE);
    f->OnTimer(kStatusHideStartTimer);
    EXPECT_FALSE(TimerWasSet(f->m_hWnd, kStatusHideTimer));
    f->m_wndStatusBar.ShowWindow(SW_SHOW);
    f->RecalcLayout();
    f->SetTimer(kStatusHideStartTimer, 100000);
    f->OnTimer(kStatusHideStartTimer);
    EXPECT_FALSE(TimerWasSet(f->m_hWnd, kStatusHideStartTimer)) << "the first timer runs once";
    EXPECT_TRUE(TimerWasSet(f->m_hWnd, kStatusHideTimer));

    // While the cursor rests on the bar (or a child of it) the second timer keeps running.
    f->SetTimer(kStatusHideTimer, 100000);
    GetWindowRect(bar, &barRect);
    SetCursorPos((barRect.left + barRect.right) / 2 - 100, (barRect.top + barRect.bottom) / 2);
    POINT pt;
    GetCursorPos(&pt);
    HWND under = WindowFromPoint(pt);
    ASSERT_TRUE(under == bar || GetParent(under) == bar) << "the cursor could not be put on the status bar";
    f->OnTimer(kStatusHideTimer);
    EXPECT_TRUE(f->m_wndStatusBar.IsVisible());
    EXPECT_TRUE(TimerWasSet(f->m_hWnd, kStatusHideTimer));

    // Away from the bar the next tick hides it and stops.
    f->SetTimer(kStatusHideTimer, 100000);
    SetCursorPos(away.x, away.y);
    f->OnTimer(kStatusHideTimer);
    EXPECT_FALSE(f->m_wndStatusBar.IsVisible());
    EXPECT_FALSE(TimerWasSet(f->m_hWnd, kStatusHideTimer));

    // A bar hidden meanwhile by other means is not shown again by the countdown.
    f->SetTimer(kStatusHideTimer, 100000);
    f->OnTimer(kStatusHideTimer);
    EXPECT_FALSE(f->m_wndStatusBar.IsVisible());
    EXPECT_FALSE(TimerWasSet(f->m_hWnd, kStatusHideTimer));
}

TEST_F(FrameMessagesTest, ShortTextHidesTheBarSixSecondsLaterWithTheRealTimers)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    SetCursorPos(5, 5);
    f->PostStatusText("a long text shows the bar");
    ASSERT_TRUE(PumpUntil([f] { return f->m_wndStatusBar.IsVisible() != FALSE; }, 2000));
    f->RecalcLayout();
    DWORD start = GetTickCount();
    f->PostStatusText("");
    ASSERT_TRUE(PumpUntil([f] { return !f->m_wndStatusBar.IsVisible(); }, 12000));
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 5800u);
    EXPECT_LT(elapsed, 8000u);
    // (The cursor resting on the bar is driven tick by tick above.)
}

// ---- The frame timer ---------------------------------------------------------------------

TEST_F(FrameMessagesTest, FrameTimerRefreshesTheBarsByTickAndActivity)
{
    struct Case
    {
        int tick;
        int active;
        int addressPosts;
        int statusPosts;  // the status bar gets a second one with RequestUpdate
    };
    const Case cases[] = {{0, 1, 1, 2}, {1, 1, 0, 1}, {2, 1, 1, 2}, {2, 0, 0, 1}, {39, 1, 0, 1}, {40, 0, 0, 1}};
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick * 10 + c.active);
        TakePosted(nullptr, WM_IDLEUPDATECMDUI);
        f->m_nTimerTick = c.tick;
        f->m_nActiveState = c.active;
        f->OnTimer(kFrameTimerId);
        EXPECT_EQ(c.addressPosts, TakePosted(f->m_wndAddressBar.m_hWnd, WM_IDLEUPDATECMDUI));
        EXPECT_EQ(c.statusPosts, TakePosted(f->m_wndStatusBar.m_hWnd, WM_IDLEUPDATECMDUI));
        EXPECT_EQ(c.tick == 40 ? 0 : c.tick + 1, f->m_nTimerTick);
    }
    // Hidden or minimised, the timer does nothing and its count stands still.
    for (int show : {SW_HIDE, SW_MINIMIZE}) {
        f->ShowWindow(show);
        f->m_nTimerTick = 6;
        f->m_nActiveState = 1;
        TakePosted(nullptr, WM_IDLEUPDATECMDUI);
        f->OnTimer(kFrameTimerId);
        EXPECT_EQ(0, TakePosted(nullptr, WM_IDLEUPDATECMDUI));
        EXPECT_EQ(6, f->m_nTimerTick);
        f->ShowWindow(SW_RESTORE);
    }
}

TEST_F(FrameMessagesTest, VisitingSnapshotIsDueOnceInFortyOneTicksWhileTheFrameIsActive)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    TakePosted(f->m_hWnd, WM_FRAME_INTERNAL);
    // A tab opened while the frame is inactive waits for the first tick 40 at which it is active.
    CSessions::s_bTabsChanged = 1;
    f->m_nTimerTick = 0;
    std::vector<int> dueAt;
    for (int i = 0; i < 41 * 3; ++i) {
        f->m_nActiveState = i >= 41 ? 1 : 0;  // inactive for the whole first cycle
        int tick = f->m_nTimerTick;
        f->OnTimer(kFrameTimerId);
        std::vector<MSG> posted;
        TakePosted(f->m_hWnd, WM_FRAME_INTERNAL, &posted);
        for (const MSG& m : posted)
            if (m.wParam == IM_SAVE_VISITING) dueAt.push_back(i * 100 + tick);
    }
    ASSERT_EQ(1u, dueAt.size()) << "once, and not again without a new change";
    EXPECT_EQ(81 * 100 + 40, dueAt[0]) << "at tick 40 of the second cycle";
    EXPECT_EQ(0, CSessions::s_bTabsChanged);
}

TEST_F(FrameMessagesTest, SaveVisitingWritesTheOpenTabsOnAWorkerWithoutControlCharacters)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    struct Tab
    {
        const char* address;
        const char* title;
        int image;
    };
    const Tab tabs[] = {
        {"http://example.com/one", "第一页\r\n[LastVisit]\r\nurl9=http://evil/", 9},
        {"about:blank", "blank", 9},
        {"http://example.com/two", "Two\tpages\x01", 4},
        {"http://", "short address", 9},
    };
    for (const Tab& t : tabs) ASSERT_NE(nullptr, AddTab(f, t.address, t.title, t.image));
    // A tab that waits in the pool is not written.
    CChildFrame* pooled = AddTab(f, "http://example.com/pooled", "pooled", 9);
    ASSERT_NE(nullptr, pooled);
    pooled->m_pView->m_bClosing = 1;
    // A name the user fixed goes before the page title.
    CChildFrame* named = AddTab(f, "http://example.com/named", "page title", 9);
    ASSERT_NE(nullptr, named);
    named->m_strFixedTitle = "我的标签";
    f->SendMessage(WM_FRAME_INTERNAL, IM_SAVE_VISITING, 0);
    // The snapshot is taken at once; the worker only writes it. Keys run 0, 1, 2 in strip
    // order without gaps (a reader stops at the first missing number).
    ASSERT_TRUE(WaitForWorkersAnsweringSends(5000));
    IniContents visiting = ReadIni(UserFile("Visiting.ini"));
    std::map<std::string, std::string> expected = {
        {"state0", "9"}, {"name0", "第一页[LastVisit]url9=http://evil/"}, {"url0", "http://example.com/one"},
        {"state1", "4"}, {"name1", "Twopages"}, {"url1", "http://example.com/two"},
        {"state2", "9"}, {"name2", "我的标签"}, {"url2", "http://example.com/named"},
    };
    EXPECT_EQ(1u, visiting.size());
    EXPECT_EQ(expected, visiting["LastVisit"]);
    EXPECT_FALSE(plenqtest::FileExists(UserFile("LastVisit.ini")));
}

// ---- The internal message and the private messages ----------------------------------------

TEST_F(FrameMessagesTest, TasksPostedThroughTheSeamRunOnTheInterfaceThreadOnce)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    IFrameSeam& seam = *f;
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<int> runs(0);
    std::atomic<DWORD> ranOn(0);
    std::atomic<BOOL> posted(FALSE);
    std::thread worker([&] {
        posted = seam.PostToUiThread([&] {
            ranOn = GetCurrentThreadId();
            ++runs;
        });
    });
    worker.join();
    EXPECT_TRUE(posted.load());
    ASSERT_TRUE(PumpUntil([&] { return runs.load() > 0; }, 2000));
    Pump(20);
    EXPECT_EQ(1, runs.load());
    EXPECT_EQ(uiThread, ranOn.load());

    // A task is taken back once only, and a pointer the seam did not hand out (any window may
    // post the same message) is never run.
    ASSERT_TRUE(seam.PostToUiThread([&] { ++runs; }));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, f->m_hWnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE));
    ASSERT_EQ((WPARAM)IM_RUN_TASK, message.wParam);
    EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, message.wParam, message.lParam));
    EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, message.wParam, message.lParam));
    EXPECT_EQ(2, runs.load());
    std::function<void()> forged = [&] { runs += 100; };
    for (LPARAM argument : {(LPARAM)&forged, (LPARAM)0x1234, (LPARAM)0})
        EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, IM_RUN_TASK, argument));
    EXPECT_EQ(2, runs.load());

    // A task that throws ends quietly; without a window nothing is posted or run.
    ASSERT_TRUE(seam.PostToUiThread([] { throw 1; }));
    Pump(30);
    CMainFrame unborn;
    EXPECT_FALSE(static_cast<IFrameSeam&>(unborn).PostToUiThread([&] { ++runs; }));
    Pump(20);
    EXPECT_EQ(2, runs.load());
}

TEST_F(FrameMessagesTest, InternalCodesAnswerZeroAndDoTheirWork)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    TakePosted(f->m_hWnd, WM_RECALC_TAB_BAND);
    // The tab change re-runs the activation and relays out the tab band.
    EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, IM_TAB_CHANGED, 0));
    std::vector<MSG> recalc;
    EXPECT_EQ(1, TakePosted(f->m_hWnd, WM_RECALC_TAB_BAND, &recalc));
    ASSERT_EQ(1u, recalc.size());
    EXPECT_EQ(1u, recalc[0].wParam);
    // Unknown codes and the undo menu do nothing visible.
    for (WPARAM code : {(WPARAM)IM_UNDO_MENU, (WPARAM)4, (WPARAM)566, (WPARAM)9999})
        EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, code, 0x1234)) << code;

    // A closed tab's request removes its item (the tabs then keep or destroy its frame).
    CChildFrame* child = AddTab(f, "http://example.com/", "tab", 9);
    ASSERT_NE(nullptr, child);
    ASSERT_EQ(1, f->m_wndTab.SendMessage(TCM_GETITEMCOUNT));
    auto* request = CTabs::NewCloseTabRequest(child, 0);
    EXPECT_EQ(0, f->SendMessage(WM_FRAME_INTERNAL, IM_CLOSE_TAB, (LPARAM)request));
    EXPECT_EQ(0, f->m_wndTab.SendMessage(TCM_GETITEMCOUNT));

    // The private messages of the other features all reach the frame's table and answer 0.
    for (UINT message : {(UINT)WM_FAVORITES_CHANGED, (UINT)WM_RECALC_TAB_BAND, (UINT)WM_REFRESH_TAB_TIPS,
                         (UINT)WM_ACTIVATE_CHILD, (UINT)WM_ACTIVATE_SELECTED_TAB, (UINT)WM_OPEN_FAVORITE_FILE}) {
        bool found = false;
        for (const AFX_MSGMAP_ENTRY* e = FrameMessageTable()->entries; e->thunk; ++e)
            found = found || (e->message == message && e->kind == AfxEntry_Message);
        EXPECT_TRUE(found) << message;
        EXPECT_EQ(0, f->SendMessage(message, 0, 0)) << message;
    }
    // A timer of another feature leaves the frame's own ticks alone.
    const int tick = f->m_nTimerTick;
    f->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(tick, f->m_nTimerTick);
}

TEST_F(FrameMessagesTest, PageMovesIntoANewInstanceAsOneQuotedArgument)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    std::string exe = ExePath();
    std::string folder = exe.substr(0, exe.rfind('\\') + 1);
    plenqtest::LanguageFileLoaded lang("plenq_new_process", "[StringTable]\r\n150=运行失败\r\n");

    // Without a tab: the program with "." alone.
    f->SendMessage(WM_FRAME_INTERNAL, IM_NEW_PROCESS, 0);
    ASSERT_EQ(1u, g_shellCalls.size());
    EXPECT_EQ("open", g_shellCalls[0].verb);
    EXPECT_EQ(exe, g_shellCalls[0].file);
    EXPECT_EQ(".", g_shellCalls[0].parameters);
    EXPECT_EQ(folder, g_shellCalls[0].folder);

    // With a tab: its address and the "." as one argument, whatever blanks it holds.
    CChildFrame* child = AddTab(f, "http://example.com/start", "tab", 9);
    ASSERT_NE(nullptr, child);
    plenqtest::FakeBrowserDriver fake(child->m_pView->m_wndBrowser.m_hWnd);
    ASSERT_TRUE(fake.Ok());
    ASSERT_TRUE(fake.Navigate(L"http://example.com/a b\"c"));
    ASSERT_TRUE(PumpUntil([&] { return child->m_pView->GetLocationURL() == "http://example.com/a b\"c"; }, 5000));
    f->MDIActivate(child);
    g_shellCalls.clear();
    f->SendMessage(WM_FRAME_INTERNAL, IM_NEW_PROCESS, 0);
    ASSERT_EQ(1u, g_shellCalls.size());
    EXPECT_EQ("Open", g_shellCalls[0].verb);
    EXPECT_EQ(exe, g_shellCalls[0].file);
    EXPECT_EQ("\"http://example.com/a b\\\"c.\"", g_shellCalls[0].parameters);
    EXPECT_EQ(folder, g_shellCalls[0].folder);
    EXPECT_EQ(SW_SHOWNORMAL, g_shellCalls[0].show);
    EXPECT_TRUE(g_boxes.empty());
    // The only tab is blanked instead of closed, and is an ordinary tab again.
    Pump(50);
    EXPECT_EQ(1, f->m_wndTab.SendMessage(TCM_GETITEMCOUNT));
    EXPECT_EQ(0, child->m_pView->m_bClosing) << "a tab that stays is not left marked as closing";
    EXPECT_TRUE(PumpUntil([&] { return child->m_pView->GetLocationURL() == "about:blank"; }, 5000));

    // A failed start says so and keeps the tab.
    CChildFrame* second = AddTab(f, "http://example.com/kept", "kept", 9);
    ASSERT_NE(nullptr, second);
    f->MDIActivate(second);
    HWND secondHwnd = second->m_hWnd;
    g_shellResult = 2;
    f->SendMessage(WM_FRAME_INTERNAL, IM_NEW_PROCESS, 0);
    Pump(50);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("运行失败", g_boxes[0].first);
    EXPECT_EQ((UINT)MB_OK, g_boxes[0].second & 0x0F);
    EXPECT_TRUE(IsWindow(secondHwnd));
    EXPECT_EQ(0, second->m_pView->m_bClosing);
    EXPECT_EQ(2, f->m_wndTab.SendMessage(TCM_GETITEMCOUNT));

    // Beside another tab, the tab that moved closes here.
    g_shellResult = 42;
    f->SendMessage(WM_FRAME_INTERNAL, IM_NEW_PROCESS, 0);
    Pump(50);
    EXPECT_EQ(1u, g_boxes.size());
    EXPECT_EQ(1, f->m_wndTab.SendMessage(TCM_GETITEMCOUNT));
    EXPECT_EQ(-2, f->FindTabIndex(second));
}

// ---- Small commands ----------------------------------------------------------------------

TEST_F(FrameMessagesTest, ShellStartsUseFullPathsAndReportFailures)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    char system[MAX_PATH] = "";
    GetSystemDirectoryA(system, MAX_PATH);

    f->SendMessage(WM_COMMAND, ID_TOOLS_SYNCHRONIZE);
    ASSERT_EQ(1u, g_shellCalls.size());
    EXPECT_EQ(std::string(system) + "\\mobsync.exe", g_shellCalls[0].file);
    EXPECT_EQ("open", g_shellCalls[0].verb);
    EXPECT_EQ("<null>", g_shellCalls[0].parameters);

    g_shellCalls.clear();
    f->SendMessage(WM_COMMAND, ID_NEW_INSTANCE);
    ASSERT_EQ(1u, g_shellCalls.size());
    EXPECT_EQ(ExePath(), g_shellCalls[0].file);
    EXPECT_EQ("", g_shellCalls[0].parameters);
    EXPECT_EQ(".", g_shellCalls[0].folder);
    EXPECT_TRUE(g_boxes.empty());
    g_shellResult = 0;
    f->SendMessage(WM_COMMAND, ID_NEW_INSTANCE);
    EXPECT_EQ(1u, g_boxes.size()) << "a failed new instance is reported";
    g_shellResult = 31;
    f->SendMessage(WM_COMMAND, ID_TOOLS_SYNCHRONIZE);
    EXPECT_EQ(1u, g_boxes.size()) << "a failed synchronisation is not";
}

// Registry values put back as they were when the guard ends.
class RegKeyGuard
{
public:
    RegKeyGuard(HKEY root, const char* key) : m_root(root), m_key(key)
    {
        m_existed = plenqtest::RegKeyExists(root, key);
    }
    ~RegKeyGuard()
    {
        if (!m_existed) DeleteRegKeyTree(m_root, m_key.c_str());
    }

private:
    HKEY m_root;
    std::string m_key;
    bool m_existed;
};

TEST_F(FrameMessagesTest, AddressBookStartsTheRegisteredProgramWithItsParameters)
{
    // A contacts program of the test's own under a name no system uses.
    RegKeyGuard contacts(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts");
    std::string old = plenqtest::RegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts", "");
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    struct Case
    {
        const char* command;
        std::string program;
        std::string parameters;
    };
    char windir[MAX_PATH] = "";
    GetEnvironmentVariableA("SystemRoot", windir, MAX_PATH);
    const Case cases[] = {
        {"\"%SystemRoot%\\Plenq Book\\book.exe\" /launch", std::string(windir) + "\\Plenq Book\\book.exe", " /launch"},
        {"C:\\PlenqBook\\book.exe /a", "C:\\PlenqBook\\book.exe", "/a"},
        {"C:\\PlenqBook\\book.exe", "C:\\PlenqBook\\book.exe", "<null>"},
        {"", "", ""},
    };
    ASSERT_TRUE(WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts", "", "PlenqTestBook"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts\\PlenqTestBook\\Shell\\open\\command", "",
                       c.command);
        g_shellCalls.clear();
        f->SendMessage(WM_COMMAND, ID_TOOLS_ADDRESS_BOOK);
        if (!*c.command) {
            EXPECT_TRUE(g_shellCalls.empty()) << "an empty command starts nothing";
            continue;
        }
        ASSERT_EQ(1u, g_shellCalls.size());
        EXPECT_EQ("open", g_shellCalls[0].verb);
        EXPECT_EQ(c.program, g_shellCalls[0].file);
        EXPECT_EQ(c.parameters, g_shellCalls[0].parameters);
        EXPECT_EQ(".", g_shellCalls[0].folder);
    }
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts\\PlenqTestBook");
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts", "", old.c_str());
    // Without a registered name nothing starts.
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts", "", "");
    g_shellCalls.clear();
    f->SendMessage(WM_COMMAND, ID_TOOLS_ADDRESS_BOOK);
    EXPECT_TRUE(g_shellCalls.empty());
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Contacts", "", old.c_str());
}

TEST_F(FrameMessagesTest, WorkOfflineTogglesTheSystemSwitchAndChecksTheButtons)
{
    DWORD old = ReadRegDword(HKEY_CURRENT_USER, kInternetSettings, "GlobalUserOffline");
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    CToolBar& tools = f->m_wndStatusBar.m_wndToolBar;
    for (const char* skin : {"default", ""}) {
        SCOPED_TRACE(skin);
        f->FrameOptions().m_strSkinName = skin;
        WriteRegDword(HKEY_CURRENT_USER, kInternetSettings, "GlobalUserOffline", 0);
        for (DWORD expected : {1u, 0u, 1u}) {
            f->SendMessage(WM_COMMAND, ID_WORK_OFFLINE);
            EXPECT_EQ(expected, ReadRegDword(HKEY_CURRENT_USER, kInternetSettings, "GlobalUserOffline"));
            EXPECT_EQ((int)expected, f->m_bOffline);
            // The status bar's button follows at the next update, which reads the value again.
            f->m_bOffline = 7;
            f->SendMessage(WM_KICKIDLE);
            EXPECT_EQ(expected != 0, tools.SendMessage(TB_ISBUTTONCHECKED, ID_WORK_OFFLINE) != 0);
            EXPECT_EQ((int)expected, f->m_bOffline);
        }
    }
    // A menu item is checked the platform's way.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, ID_WORK_OFFLINE, "离线工作&W\tAlt+O");
    f->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu, 0);
    EXPECT_EQ((UINT)MF_CHECKED, GetMenuState(menu, ID_WORK_OFFLINE, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
    WriteRegDword(HKEY_CURRENT_USER, kInternetSettings, "GlobalUserOffline", old);
}

TEST_F(FrameMessagesTest, SkinnedToolbarsAreCheckedDirectly)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    CToolBar& tools = f->m_wndStatusBar.m_wndToolBar;
    int index = tools.CommandToIndex(ID_WORK_OFFLINE);
    ASSERT_GE(index, 0);
    CToolCmdUI ui;
    ui.m_pOther = &tools;
    ui.m_nID = ID_WORK_OFFLINE;
    ui.m_nIndex = (UINT)index;
    struct Case
    {
        const char* skin;
        int before;
        int check;
    };
    const Case cases[] = {{"default", 0, 1}, {"default", 1, 1}, {"default", 1, 0}, {"", 0, 1}, {"", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + std::to_string(c.before) + std::to_string(c.check));
        f->FrameOptions().m_strSkinName = c.skin;
        tools.SendMessage(TB_CHECKBUTTON, ID_WORK_OFFLINE, MAKELONG(c.before, 0));
        f->SetCmdUICheck(&ui, c.check);
        EXPECT_EQ(c.check != 0, tools.SendMessage(TB_ISBUTTONCHECKED, ID_WORK_OFFLINE) != 0);
    }
    f->SetCmdUICheck(nullptr, 1);
}

// The frame's own command table, as the command route asks it.
BOOL FrameCommand(CMainFrame* f, UINT id, int code, void* extra, LRESULT* result)
{
    return AfxDispatchCommand(f, FrameMessageTable(), id, code, extra, result);
}

TEST_F(FrameMessagesTest, SmallCommandsOfTheTable)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    LRESULT r = 0;
    // Taken and ignored, so they stay enabled and do nothing.
    for (UINT id : {57650u, 57651u, 57652u, 32894u, 33024u, 33119u, 3840u, 4000u, 4095u}) {
        EXPECT_TRUE(FrameCommand(f, id, CN_COMMAND, nullptr, &r)) << id;
        EXPECT_TRUE(FrameCommand(f, id, CN_COMMAND, AFX_CMD_PROBE, &r)) << id;
    }
    for (UINT id : {3839u, 4096u, 57653u, 59393u})
        EXPECT_FALSE(FrameCommand(f, id, CN_COMMAND, nullptr, &r)) << id;

    // The scroll-text switch: asking whether a handler exists does not run it.
    int old = g_bDisScrollText;
    g_bDisScrollText = 0;
    EXPECT_TRUE(FrameCommand(f, ID_TOGGLE_SCROLL_TEXT, CN_COMMAND, AFX_CMD_PROBE, &r));
    EXPECT_EQ(0, g_bDisScrollText);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, ID_TOGGLE_SCROLL_TEXT, "scroll text");
    for (int expected : {1, 0}) {
        f->SendMessage(WM_COMMAND, ID_TOGGLE_SCROLL_TEXT);
        EXPECT_EQ(expected, g_bDisScrollText);
        f->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu, 0);
        EXPECT_EQ(expected ? (UINT)MF_CHECKED : 0u, GetMenuState(menu, ID_TOGGLE_SCROLL_TEXT, MF_BYCOMMAND) & MF_CHECKED);
    }
    DestroyMenu(menu);
    g_bDisScrollText = old;
    EXPECT_FALSE(plenqtest::FileExists(m_ini)) << "the switch is not written";

    // Status pane 1 keeps whatever text others give it.
    f->m_wndStatusBar.SetPaneText(1, "pane one");
    f->SendMessage(WM_KICKIDLE);
    EXPECT_EQ("pane one", std::string(f->m_wndStatusBar.GetPaneText(1)));

    // Show and hide as the boss key does: a hidden frame comes back.
    f->ShowWindow(SW_HIDE);
    f->SendMessage(WM_COMMAND, ID_SHOW_HIDE_WINDOW);
    EXPECT_TRUE(f->IsWindowVisible());

    // The help page and the product's home page open in tabs of their own.
    f->SendMessage(WM_COMMAND, ID_HELP_PAGE);
    f->SendMessage(WM_COMMAND, ID_PRODUCT_HOME);
    std::vector<std::string> addresses;
    for (HWND h = GetWindow(f->m_hWndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        CChildFrame* tab = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(h));
        if (!tab || !tab->m_pView) continue;
        addresses.push_back((const char*)tab->m_pView->GetOwnUrl());
        addresses.push_back((const char*)tab->m_pView->GetLocationURL());
    }
    std::string help = std::string((const char*)f->m_strAppPath) + kHelpPageName;
    EXPECT_NE(addresses.end(), std::find(addresses.begin(), addresses.end(), help));
    EXPECT_NE(addresses.end(), std::find(addresses.begin(), addresses.end(), std::string(kProductHomePage)));
}

TEST_F(FrameMessagesTest, SettingChangeTakesTheScrollBarSizesAgain)
{
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    f->m_nScrollBarWidth = -1;
    f->m_nScrollBarHeight = -1;
    f->SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), f->m_nScrollBarWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), f->m_nScrollBarHeight);
}

// ---- Closing -----------------------------------------------------------------------------

// Waits on a thread of its own for the exit confirmation of this process, reads its texts
// and answers it.
class ConfirmationAnswerer
{
public:
    ConfirmationAnswerer(bool tickNoAsk, UINT button)
    {
        m_thread = std::thread([this, tickNoAsk, button] {
            HWND dialog = nullptr;
            plenqtest::WaitFor(
                [&] {
                    dialog = FindWindowA("#32770", "Plenq浏览器");
                    DWORD pid = 0;
                    if (dialog) GetWindowThreadProcessId(dialog, &pid);
                    return dialog && pid == GetCurrentProcessId() && IsWindowVisible(dialog);
                },
                10000);
            if (!dialog) return;
            m_found = true;
            m_text = plenqtest::WindowText(FindWindowExA(dialog, nullptr, "Static", nullptr));
            m_checkText = plenqtest::WindowText(GetDlgItem(dialog, IDC_EXIT_NO_ASK));
            m_okText = plenqtest::WindowText(GetDlgItem(dialog, IDOK));
            m_cancelText = plenqtest::WindowText(GetDlgItem(dialog, IDCANCEL));
            m_checkedAtStart = SendMessageA(GetDlgItem(dialog, IDC_EXIT_NO_ASK), BM_GETCHECK, 0, 0) == BST_CHECKED;
            // What a click on each does: the check mark, then the button's notification.
            if (tickNoAsk) SendMessageA(GetDlgItem(dialog, IDC_EXIT_NO_ASK), BM_SETCHECK, BST_CHECKED, 0);
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, (int)button));
        });
    }
    ~ConfirmationAnswerer() { Join(); }
    void Join()
    {
        if (m_thread.joinable()) m_thread.join();
    }

    std::atomic<bool> m_found{false};
    std::string m_text, m_checkText, m_okText, m_cancelText;
    bool m_checkedAtStart = true;

private:
    std::thread m_thread;
};

TEST_F(FrameMessagesTest, DecliningTheExitConfirmationKeepsEverythingAsItWas)
{
    plenqtest::IniWrite(m_ini, "Settings", "Running", "1");
    std::string before = plenqtest::ReadFileText(m_ini);
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    g_bConfirmExit = 1;
    {
        ConfirmationAnswerer answer(true, IDCANCEL);
        f->SendMessage(WM_CLOSE);
        answer.Join();
        ASSERT_TRUE(answer.m_found);
        EXPECT_EQ("您真的要退出吗？", answer.m_text);
        EXPECT_EQ("下次不再提示", answer.m_checkText);
        EXPECT_EQ("是", answer.m_okText);
        EXPECT_EQ("否", answer.m_cancelText);
        EXPECT_FALSE(answer.m_checkedAtStart);
    }
    EXPECT_TRUE(IsWindow(m_frameHwnd));
    EXPECT_TRUE(f->IsWindowVisible());
    EXPECT_EQ(0, f->m_bClosing);
    EXPECT_EQ(1, g_bConfirmExit) << "the tick counts only with 是";
    EXPECT_EQ(before, plenqtest::ReadFileText(m_ini)) << "nothing is written";
}

TEST_F(FrameMessagesTest, CancelledShutdownDoesNotClose)
{
    plenqtest::IniWrite(m_ini, "Settings", "Running", "1");
    std::string before = plenqtest::ReadFileText(m_ini);
    TestFrame* f = Frame();
    ASSERT_NE(nullptr, f);
    f->SendMessage(WM_ENDSESSION, FALSE, 0);
    Pump(50);
    EXPECT_TRUE(IsWindow(m_frameHwnd));
    EXPECT_EQ(0, f->m_bClosing);
    EXPECT_EQ(0, CMainFrame::s_bSessionEnding);
    EXPECT_EQ(before, plenqtest::ReadFileText(m_ini));
}

// What a close run in a child process is given.
struct CloseCase
{
    const char* name;
    int show;            // SW_SHOWNORMAL, SW_MAXIMIZE or SW_MINIMIZE before the close
    int fullScreen;
    int confirm;         // ConfirmExit: answered 是 with the check box ticked
    int sessionEnding;   // closed by WM_ENDSESSION (TRUE) instead of WM_CLOSE
    int cleaning;        // all seven CloseMode switches on
    int forced;          // the close forced by the update
};

// Prepares the profile every close case starts from.
void WriteStartProfile(const std::string& ini)
{
    plenqtest::WriteFileText(ini,
                             "[Settings]\r\nRunning=1\r\nwindleft=1\r\nwindtop=2\r\nwindright=3\r\nwindbottom=4\r\n"
                             "Zoomed=7\r\nFullScreen=7\r\nEnableProxy=7\r\nConfirmExit=1\r\nOther=kept\r\n"
                             "[Search]\r\nSearchMatchCase=1\r\n");
}

// The body of the child process: a frame with two tabs, a writer thread still at work, and
// the close. It does not return when the close works.
void CloseInChild(const CloseCase& c, const std::string& workerFile)
{
    TestFrame* f = NewFrame(60, 70, 640, 480);
    if (!f) return;
    f->FrameOptions().m_bEnableProxy = 1;
    f->FrameOptions().m_bFullScreen = c.fullScreen;
    f->m_bForceClose = c.forced;
    g_bConfirmExit = c.confirm;
    for (int* on : {&f->FrameOptions().m_bCloseCleanCache, &f->FrameOptions().m_bCloseCleanCookies, &f->FrameOptions().m_bCloseCleanFormData,
                    &f->FrameOptions().m_bCloseCleanHistory, &f->FrameOptions().m_bCloseCleanTypedAddress, &f->FrameOptions().m_bCloseCleanTypedSearch,
                    &f->FrameOptions().m_bCloseCleanUndoClose})
        *on = c.cleaning;
    // The typed addresses go back as they came.
    f->AddressInputPart().LoadTypedUrls();
    const char* addresses[] = {"http://example.com/first", "http://example.com/second"};
    for (int i = 0; i < 2; ++i)
        if (!AddTab(f, addresses[i], i == 0 ? "First\r\npage" : "Second", 9)) return;
    if (c.show != SW_SHOWNORMAL) f->ShowWindow(c.show);
    // Options changed during the run, and one as the start read it.
    f->FrameOptions().m_bActiveNew = 0;
    g_bDisScrollText = 1;
    f->FrameOptions().m_bSearchMatchCase = 1;
    // A writer that needs a moment longer than the close itself.
    static std::string file;
    file = workerFile;
    AfxBeginThread(
        [](LPVOID) -> UINT {
            Sleep(700);
            std::string text(20000, 'x');
            plenqtest::WriteFileText(file + ".tmp", text);
            MoveFileA((file + ".tmp").c_str(), file.c_str());
            return 0;
        },
        nullptr);
    std::unique_ptr<ConfirmationAnswerer> answer;
    // Where no question may come, a wrong one is answered too, and shows in ConfirmExit.
    if (c.confirm) answer.reset(new ConfirmationAnswerer(true, IDOK));
    if (c.sessionEnding) f->SendMessage(WM_ENDSESSION, TRUE, 0);
    else f->SendMessage(WM_CLOSE);
    // Only reached when the close returned.
    if (answer) answer->Join();
    ExitProcess(3);
}

TEST_F(FrameMessagesTest, CloseWritesExactlyItsKeysAndFilesAndEndsTheProcess)
{
    const CloseCase cases[] = {
        {"normal window", SW_SHOWNORMAL, 0, 0, 0, 0, 0},
        {"maximised, with the cleaning", SW_MAXIMIZE, 0, 0, 0, 1, 0},
        {"minimised", SW_MINIMIZE, 0, 0, 0, 0, 0},
        {"full screen", SW_SHOWNORMAL, 1, 0, 0, 0, 0},
        {"confirmed with the check box ticked", SW_SHOWNORMAL, 0, 1, 0, 0, 0},
        {"session end asks nothing", SW_SHOWNORMAL, 0, 1, 1, 0, 0},
        {"the update's forced close asks nothing", SW_SHOWNORMAL, 0, 1, 0, 0, 1},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStartProfile(m_ini);
        DeleteFileA(UserFile("LastVisit.ini").c_str());
        DeleteFileA((RunFolder() + "cleaning.txt").c_str());
        std::string workerFile = m_dir + "worker.txt";
        DeleteFileA(workerFile.c_str());

        EXPECT_EXIT(CloseInChild(c, workerFile), ::testing::ExitedWithCode(-1), "");

        IniContents profile = ReadIni(m_ini);
        std::map<std::string, std::string> settings = {
            {"Running", "0"}, {"EnableProxy", "1"}, {"Other", "kept"},
            {"FullScreen", c.fullScreen ? "1" : "0"},
            {"ConfirmExit", c.confirm && !c.sessionEnding && !c.forced ? "0" : "1"},
        };
        if (c.show == SW_MINIMIZE) {
            // Neither the rectangle nor the zoomed state of a minimised window.
            settings.insert({{"windleft", "1"}, {"windtop", "2"}, {"windright", "3"}, {"windbottom", "4"}, {"Zoomed", "7"}});
        } else {
            settings["Zoomed"] = c.show == SW_MAXIMIZE ? "1" : "0";
            if (c.fullScreen) {
                settings.insert({{"windleft", "1"}, {"windtop", "2"}, {"windright", "3"}, {"windbottom", "4"}});
            } else if (c.show == SW_MAXIMIZE) {
                for (const char* key : {"windleft", "windtop", "windright", "windbottom"})
                    settings[key] = profile["Settings"][key];
                EXPECT_NE("1", settings["windleft"]) << "the maximised rectangle is written";
            } else {
                settings.insert({{"windleft", "60"}, {"windtop", "70"}, {"windright", "700"}, {"windbottom", "550"}});
            }
        }
        // The options kept in memory, every one of them, with the run's values.
        for (const char* key : plenqtest::kSavedSettingsKeys) {
            EXPECT_EQ(1u, profile["Settings"].count(key)) << key;
            settings.insert({key, profile["Settings"][key]});
        }
        EXPECT_EQ("0", settings["ActiveNew"]);
        EXPECT_EQ("1", settings["DisScrollText"]);
        EXPECT_EQ(settings, profile["Settings"]);
        // Beside Settings only the options and what the typed addresses keep; nothing else.
        profile.erase("Settings");
        profile.erase("urlsettings");
        IniContents rest = {{"Search", {{"SearchMatchCase", "1"}, {"SearchMatchWhole", "0"}, {"NotSaveKeyword", "0"}}},
                            {"Mouse", {{"RMouseDrag", "0"}, {"RMouseGesture", "0"}}}};
        EXPECT_EQ(rest, profile);

        // The open tabs of this run, for the next start.
        IniContents lastVisit = ReadIni(UserFile("LastVisit.ini"));
        IniContents expectedVisit = {{"LastVisit",
                                      {{"state0", "9"}, {"name0", "Firstpage"}, {"url0", "http://example.com/first"},
                                       {"state1", "9"}, {"name1", "Second"}, {"url1", "http://example.com/second"}}}};
        EXPECT_EQ(expectedVisit, lastVisit);
        EXPECT_FALSE(plenqtest::FileExists(UserFile("Visiting.ini")));

        // The cleaning ran through the commands' handlers, in order.
        EXPECT_EQ(c.cleaning ? "32826\n32824\n33026\n32825\n33018\n33060\n33139\n" : "",
                  plenqtest::ReadFileText(RunFolder() + "cleaning.txt"));

        // The writer that was still at work finished its file before the process ended.
        EXPECT_EQ(20000u, plenqtest::ReadFileText(workerFile).size());
    }
}

}  // namespace
