// The commands on tabs as tabs, in a frame of this process with the fake browser control: the
// target tab and its protection, lock and mark images, bulk closes that spare locked tabs,
// closes and marks alike, switching tabs, stopping tabs, the window list and the tab menu.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/ControlCallbacks.h"
#include "controls/LanguageMenus.h"
#include "options/GestureProp.h"
#include "res/controls_res.h"
#include "res/tabs_res.h"
#include "res/session_res.h"
#include "res/addrbar_res.h"
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using plenqtest::PumpUntil;

const char kProtectedMessage[] = "无法做到, 该页面已被保护!请使用左键点击进入.";

// Message boxes answered with IDOK (IDYES for questions) and recorded instead of shown.
std::vector<std::string> g_boxes;
int g_questionAnswer = IDYES;
int RecordBox(HWND, const char* text, const char*, UINT type)
{
    g_boxes.push_back(text ? text : "");
    return (type & 0xF) == MB_YESNO ? g_questionAnswer : IDOK;
}

// Dialogs of this thread answered by a timer while a command runs: the edit (controlId) gets
// the text and the button is pressed; every dialog seen is counted.
struct DialogAnswer
{
    int controlId = 0;
    std::string text;
    int button = IDOK;
    int seen = 0;
};
DialogAnswer g_answer;

VOID CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD)
{
    struct Finder
    {
        static BOOL CALLBACK Each(HWND w, LPARAM found)
        {
            char cls[16] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (!IsWindowVisible(w) || strcmp(cls, "#32770") != 0 || GetPropA(w, "answered")) return TRUE;
            *(HWND*)found = w;
            return FALSE;
        }
    };
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), Finder::Each, (LPARAM)&dialog);
    // A dialog is answered once; it may stay up a moment after its button.
    if (!dialog || GetPropA(dialog, "answered")) return;
    SetPropA(dialog, "answered", (HANDLE)1);
    ++g_answer.seen;
    HWND edit = g_answer.controlId ? GetDlgItem(dialog, g_answer.controlId) : nullptr;
    if (edit) SetWindowTextA(edit, g_answer.text.c_str());
    int button = edit ? g_answer.button : IDCANCEL;  // an unexpected dialog is cancelled
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
}

// Reads the text that a prompt's edit offers and presses a button (OK: confirmed unchanged).
std::string g_promptText;
int g_promptControl = IDC_INPUT_TEXT;
int g_promptButton = IDOK;
VOID CALLBACK ReadPromptAndConfirm(HWND, UINT, UINT_PTR, DWORD)
{
    struct Finder
    {
        static BOOL CALLBACK Each(HWND w, LPARAM)
        {
            HWND edit = GetDlgItem(w, g_promptControl);
            if (!IsWindowVisible(w) || !edit) return TRUE;
            g_promptText = plenqtest::WindowText(edit);
            SendMessageA(w, WM_COMMAND, g_promptButton, (LPARAM)GetDlgItem(w, g_promptButton));
            return FALSE;
        }
    };
    EnumThreadWindows(GetCurrentThreadId(), Finder::Each, 0);
}

class TabCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        ASSERT_NE(nullptr, plenqtest::ProgramResources()) << "the built program (PLENQ_DIST) is needed";
        AfxSetResourceHandle(plenqtest::ProgramResources());
        m_saved = {g_bConfirmCloseAllKeepCur, g_bConfirmCloseLock, g_bKillPop, g_bKillDupWin,
                   g_bLinkInNewWindow, g_bShowRead};
        g_bConfirmCloseLock = 0;
        g_bShowRead = 1;
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("tab commands");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_nTabSize = 40;
        g_boxes.clear();
        AfxSetMessageBoxHook(RecordBox);
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        Settle();
        g_bConfirmCloseAllKeepCur = m_saved[0];
        g_bConfirmCloseLock = m_saved[1];
        g_bKillPop = m_saved[2];
        g_bKillDupWin = m_saved[3];
        g_bLinkInNewWindow = m_saved[4];
        g_bShowRead = m_saved[5];
        AfxSetMessageBoxHook(nullptr);
        AfxSetResourceHandle(nullptr);
    }

    // Tabs showing the addresses given, each with the title "T:" + address; the last is shown.
    std::vector<CChildFrame*> OpenTabs(const std::vector<std::string>& urls)
    {
        std::vector<CChildFrame*> tabs;
        for (const std::string& url : urls) {
            CChildFrame* frame = m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest(url.c_str()));
            if (!frame || m_frame->FindTabIndex(frame) < 0) return {};
            tabs.push_back(frame);
        }
        Settle();
        for (CChildFrame* frame : tabs) {
            frame->m_strTitle = "T:" + frame->m_pView->m_strUrl;
            frame->m_pView->m_nProgress = -1;  // loaded
        }
        return tabs;
    }
    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    void Settle() { PumpUntil([] { return false; }, 50); }
    // The own addresses of the tabs, in strip order.
    std::vector<std::string> Urls()
    {
        std::vector<std::string> urls;
        for (int i = 0; i < Count(); ++i)
            if (CChildFrame* f = m_frame->Tabs().GetTabFrame(i)) urls.push_back(f->m_pView->m_strUrl.str());
        return urls;
    }
    // Runs a command through the frame's window with dialogs answered as g_answer says.
    void Command(UINT id)
    {
        g_answer.seen = 0;
        UINT_PTR timer = SetTimer(nullptr, 0, 30, AnswerDialog);
        m_frame->SendMessage(WM_COMMAND, id);
        KillTimer(nullptr, timer);
        Settle();
    }
    void Answer(int controlId, const std::string& text, int button = IDOK)
    {
        g_answer.controlId = controlId;
        g_answer.text = text;
        g_answer.button = button;
    }
    void Activate(CChildFrame* frame)
    {
        m_frame->MDIActivate(frame);
        Settle();
    }

    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    std::vector<int> m_saved;
};

// ---- The target tab and its protection ----------------------------------------------------

TEST_F(TabCommandsTest, NoCommandReachesAProtectedTabInTheBackground)
{
    // Tab b is protected and in the background; the tab menu's flag points at it. Each
    // command that acts on the target or menu tab is refused with the message and changes
    // nothing: no dialog shows its title or address, no tab closes or opens.
    struct Case
    {
        UINT id;
        const char* what;
    } cases[] = {
        {ID_TAB_LOCK, "lock"},
        {ID_TAB_MARK, "mark"},
        {ID_TAB_MARK_ALIKE, "mark alike prompt"},
        {ID_TAB_PROTECT, "protect dialog"},
        {ID_TAB_FIXED_TITLE, "title prompt"},
        {ID_TAB_CLOSE_OTHERS, "close all but this"},
        {ID_TAB_CLOSE_LEFT, "close left"},
        {ID_TAB_CLOSE_RIGHT, "close right"},
        {ID_TAB_CLOSE_ALIKE_URL, "close alike prompt"},
        {ID_TAB_CLOSE_ALIKE_TITLE, "close alike title prompt"},
        {ID_TAB_NEW_WINDOW, "open again"},
        {32774, "close"},
        {33029, "alias dialog"},
        {32816, "popup filter dialog"},
    };
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/secret", "http://c.test/"});
    ASSERT_EQ(3u, tabs.size());
    CChildFrame* b = tabs[1];
    b->m_bProtected = 1;
    b->m_strPassword = "pw";
    ASSERT_EQ(tabs[2], m_frame->MDIGetActive());
    Answer(IDC_INPUT_TEXT, "test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
        m_frame->Tabs().m_nCurSel = 1;
        g_boxes.clear();
        Command(c.id);
        EXPECT_EQ(1u, g_boxes.size());
        if (!g_boxes.empty()) EXPECT_EQ(kProtectedMessage, g_boxes[0]);
        EXPECT_EQ(0, g_answer.seen) << "no dialog opened";
        EXPECT_EQ(3, Count());
        EXPECT_EQ(0, b->m_bLocked);
        EXPECT_EQ(0, b->m_bMarked);
        EXPECT_EQ(1, b->m_bProtected);
        EXPECT_TRUE(b->m_strFixedTitle.IsEmpty());
        EXPECT_EQ(1, m_frame->Tabs().m_nCurSel);
        EXPECT_EQ(tabs[2], m_frame->MDIGetActive());
    }

    // Once it is the tab shown (its password given), the commands act on it again.
    m_frame->Tabs().MenuTarget().Clear();
    Answer(IDC_PASSWORD_TEXT, "pw");
    Command(ID_TAB_NUMBER_FIRST + 1);
    ASSERT_EQ(b, m_frame->MDIGetActive());
    g_boxes.clear();
    Command(ID_TAB_MARK);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(1, b->m_bMarked);
}

TEST_F(TabCommandsTest, SwitchingByCommandAsksAProtectedTabsPassword)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/", "http://c.test/"});
    ASSERT_EQ(3u, tabs.size());
    tabs[1]->m_bProtected = 1;
    tabs[1]->m_strPassword = "pw";
    struct Case
    {
        UINT id;
        const char* typed;
        CChildFrame* shown;
    } cases[] = {
        {ID_TAB_NUMBER_FIRST + 1, "wrong", tabs[2]},  // refused: the next tab after it shows
        {ID_WINDOW_LIST_FIRST + 1, "", tabs[2]},
        {ID_TAB_NUMBER_FIRST + 1, "pw", tabs[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        Activate(tabs[0]);
        Answer(IDC_PASSWORD_TEXT, c.typed);
        Command(c.id);
        // A refused password may be asked again while the next tab takes over (the child
        // frame's nested activation); it is asked at least once, and once when right.
        if (c.shown == tabs[1]) EXPECT_EQ(1, g_answer.seen) << "the password question";
        else EXPECT_LE(1, g_answer.seen) << "the password question";
        EXPECT_EQ(c.shown, m_frame->MDIGetActive());
        EXPECT_EQ(m_frame->FindTabIndex(c.shown), m_frame->Tabs().CurrentTabIndex()) << "the strip shows the tab shown";
    }

    // The strip hands a protected tab to WM_ACTIVATE_CHILD: the MDI client activates it and
    // the frame asks its own question.
    Activate(tabs[0]);
    Answer(IDC_PASSWORD_TEXT, "pw");
    g_answer.seen = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, AnswerDialog);
    m_frame->SendMessage(WM_ACTIVATE_CHILD, 0, (LPARAM)tabs[1]);
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, g_answer.seen);
    EXPECT_EQ(tabs[1], m_frame->MDIGetActive());
}

TEST_F(TabCommandsTest, ProtectAndUnprotectWithThePassword)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/"});
    ASSERT_EQ(2u, tabs.size());
    CChildFrame* b = tabs[1];
    CPlenqExplorerView* view = b->m_pView;
    view->m_nTabImage = m_frame->SetTabStateIcon(kTabIconComplete, 1, view);

    // An empty password protects nothing.
    Answer(IDC_PASSWORD_TEXT, "");
    Command(ID_TAB_PROTECT_MAIN);
    EXPECT_EQ(1, g_answer.seen);
    EXPECT_EQ(0, b->m_bProtected);

    Answer(IDC_PASSWORD_TEXT, "Secret");
    Command(ID_TAB_PROTECT_MAIN);
    EXPECT_EQ(1, b->m_bProtected);
    EXPECT_STREQ("Secret", b->m_strPassword);
    EXPECT_EQ(1, m_frame->Tabs().m_nProtectedCount);
    EXPECT_EQ(kTabIconProtected, m_frame->Tabs().GetTabImage(1));
    EXPECT_EQ(1, m_frame->Tabs().m_nCurSel);

    // A password of another case is wrong: told, and the tab stays protected.
    g_boxes.clear();
    Answer(IDC_PASSWORD_TEXT, "secret");
    Command(ID_TAB_PROTECT_MAIN);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("密码不正确.", g_boxes[0]);
    EXPECT_EQ(1, b->m_bProtected);
    EXPECT_EQ(1, m_frame->Tabs().m_nProtectedCount);

    Answer(IDC_PASSWORD_TEXT, "Secret");
    Command(ID_TAB_PROTECT_MAIN);
    EXPECT_EQ(0, b->m_bProtected);
    EXPECT_EQ(0, m_frame->Tabs().m_nProtectedCount);
    EXPECT_EQ(kTabIconComplete, m_frame->Tabs().GetTabImage(1)) << "the image before the protection";
}

// ---- Lock, mark, stop ---------------------------------------------------------------------

TEST_F(TabCommandsTest, LockAndMarkImages)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/"});
    ASSERT_EQ(1u, tabs.size());
    CChildFrame* a = tabs[0];
    CPlenqExplorerView* view = a->m_pView;
    view->m_nTabImage = m_frame->SetTabStateIcon(kTabIconComplete, 0, view);

    m_frame->Tabs().ToggleTabLock(a);
    EXPECT_EQ(1, a->m_bLocked);
    EXPECT_EQ(kTabIconLocked, m_frame->Tabs().GetTabImage(0));
    m_frame->Tabs().ToggleTabLock(a);
    EXPECT_EQ(0, a->m_bLocked);
    EXPECT_EQ(kTabIconComplete, m_frame->Tabs().GetTabImage(0));

    // Loading: only the flag changes. Protected: nothing changes.
    view->m_nProgress = 40;
    m_frame->Tabs().ToggleTabLock(a);
    EXPECT_EQ(1, a->m_bLocked);
    EXPECT_EQ(kTabIconComplete, m_frame->Tabs().GetTabImage(0));
    m_frame->Tabs().ToggleTabLock(a);
    view->m_nProgress = -1;
    a->m_bProtected = 1;
    m_frame->Tabs().ToggleTabLock(a);
    EXPECT_EQ(0, a->m_bLocked);
    a->m_bProtected = 0;

    // Marking shows image 10 also while loading; unmarking gives the saved image back, and a
    // saved mark becomes the completed image.
    view->m_nProgress = 40;
    m_frame->Tabs().ToggleTabMark(a);
    EXPECT_EQ(1, a->m_bMarked);
    EXPECT_EQ(10, m_frame->Tabs().GetTabImage(0));
    view->m_nProgress = -1;
    view->m_nSavedTabImage = 10;
    m_frame->Tabs().ToggleTabMark(a);
    EXPECT_EQ(0, a->m_bMarked);
    EXPECT_EQ(kTabIconComplete, m_frame->Tabs().GetTabImage(0));

    // A mark whose image the page replaced counts as gone: the next toggle marks again.
    m_frame->Tabs().ToggleTabMark(a);
    view->m_nTabImage = m_frame->SetTabStateIcon(kTabIconComplete, 0, view);
    m_frame->Tabs().ToggleTabMark(a);
    EXPECT_EQ(1, a->m_bMarked);
    EXPECT_EQ(10, m_frame->Tabs().GetTabImage(0));
}

TEST_F(TabCommandsTest, StopTabShowsTheEndOfTheLoad)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/"});
    ASSERT_EQ(2u, tabs.size());
    struct Case
    {
        int index, image, expected;
    } cases[] = {
        {1, 1, kTabIconComplete},            // the active tab
        {1, 3, kTabIconComplete},
        {0, 2, kTabIconLoadedInBackground},  // a background tab
        {0, 4, 4},                           // not loading: the image stays
        {0, 10, 10},
    };
    tabs[1]->m_pView->m_bActive = 1;
    tabs[0]->m_pView->m_bActive = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.image));
        CPlenqExplorerView* view = tabs[c.index]->m_pView;
        view->m_nTabImage = m_frame->SetTabStateIcon(c.image, c.index, view);
        view->m_nProgress = 50;
        plenqtest::FakeBrowserDriver fake(plenqtest::FakeBrowserDriver::FindBelow(view->m_hWnd).at(0));
        long stops = fake.GetInt("stops");
        m_frame->Tabs().StopTab(c.index);
        EXPECT_EQ(stops + 1, fake.GetInt("stops"));
        EXPECT_EQ(-10, view->m_nProgress);
        EXPECT_EQ(c.expected, m_frame->Tabs().GetTabImage(c.index));
    }
    // Stop all and refresh all reach every tab.
    std::vector<long> stops, refreshes;
    for (CChildFrame* t : tabs) {
        plenqtest::FakeBrowserDriver fake(plenqtest::FakeBrowserDriver::FindBelow(t->m_pView->m_hWnd).at(0));
        stops.push_back(fake.GetInt("stops"));
        refreshes.push_back(fake.GetInt("refreshes"));
    }
    Command(ID_TAB_STOP_ALL);
    Command(ID_TAB_REFRESH_ALL);
    for (size_t i = 0; i < tabs.size(); ++i) {
        plenqtest::FakeBrowserDriver fake(plenqtest::FakeBrowserDriver::FindBelow(tabs[i]->m_pView->m_hWnd).at(0));
        EXPECT_EQ(stops[i] + 1, fake.GetInt("stops")) << i;
        EXPECT_LT(refreshes[i], fake.GetInt("refreshes")) << i;
    }
}

// ---- Bulk closes --------------------------------------------------------------------------

TEST_F(TabCommandsTest, BulkClosesSpareLockedTabsAndKeepTheTarget)
{
    // Tabs a..e, c locked, d marked; the tab shown is e.
    struct Case
    {
        UINT id;
        int fromMenu;  // -1: the flag is off
        std::vector<std::string> left;
    } cases[] = {
        {ID_TAB_CLOSE_OTHERS, 0, {"a", "c"}},        // the menu tab a is kept
        {ID_TAB_CLOSE_OTHERS, -1, {"c", "e"}},       // the tab shown is kept
        {ID_TAB_CLOSE_OTHERS_MAIN, 1, {"c", "e"}},   // the main-menu twin clears the flag
        {ID_TAB_CLOSE_LEFT, 3, {"c", "d", "e"}},
        {ID_TAB_CLOSE_LEFT, -1, {"c", "e"}},         // left of the tab shown
        {ID_TAB_CLOSE_RIGHT, 1, {"a", "b", "c"}},
        {ID_TAB_CLOSE_RIGHT, -1, {"a", "b", "c", "d", "e"}},
        {ID_TAB_CLOSE_UNMARKED, -1, {"c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " menu " + std::to_string(c.fromMenu));
        while (Count() > 0) {
            for (int i = 0; i < Count(); ++i) m_frame->Tabs().GetTabFrame(i)->m_bLocked = 0;
            m_frame->Tabs().CloseUnlockedTabs();
            Settle();
        }
        std::vector<CChildFrame*> tabs =
            OpenTabs({"http://x.test/a", "http://x.test/b", "http://x.test/c", "http://x.test/d", "http://x.test/e"});
        ASSERT_EQ(5u, tabs.size());
        tabs[2]->m_bLocked = 1;
        m_frame->Tabs().ToggleTabMark(tabs[3]);
        if (c.fromMenu >= 0) m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu); else m_frame->Tabs().MenuTarget().Clear();
        m_frame->Tabs().m_nCurSel = c.fromMenu >= 0 ? c.fromMenu : 0;
        Command(c.id);
        std::vector<std::string> expected;
        for (const std::string& name : c.left) expected.push_back("http://x.test/" + name);
        EXPECT_EQ(expected, Urls());
    }

    // Close all but this asks first while its confirmation is on; No closes nothing.
    g_bConfirmCloseAllKeepCur = 1;
    g_questionAnswer = IDNO;
    g_boxes.clear();
    m_frame->Tabs().MenuTarget().Clear();
    int before = Count();
    Command(ID_TAB_CLOSE_OTHERS_MAIN);
    g_questionAnswer = IDYES;
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("是否要关闭所有窗口?", g_boxes[0]);
    EXPECT_EQ(before, Count());
}

TEST_F(TabCommandsTest, ClosesAndMarksAlike)
{
    struct Case
    {
        const char* what;
        std::function<void(CMainFrame&)> run;
        std::vector<std::string> left;     // the tabs left
        std::vector<std::string> marked;   // of them, the marked
    } cases[] = {
        {"by address", [](CMainFrame& f) { f.Tabs().CloseTabsContaining("news", FALSE); }, {"news/locked", "other/x"}, {}},
        {"case-sensitive", [](CMainFrame& f) { f.Tabs().CloseTabsContaining("NEWS", FALSE); },
         {"news/1", "news/locked", "other/x", "news/2"}, {}},
        {"empty text", [](CMainFrame& f) { f.Tabs().CloseTabsContaining("", FALSE); },
         {"news/1", "news/locked", "other/x", "news/2"}, {}},
        {"by title", [](CMainFrame& f) { f.Tabs().CloseTabsContaining("T:http://e.test/o", TRUE); },
         {"news/1", "news/locked", "news/2"}, {}},
        {"mark", [](CMainFrame& f) { f.Tabs().MarkTabsMatching("news/"); },
         {"news/1", "news/locked", "other/x", "news/2"}, {"news/1", "news/locked", "news/2"}},
        {"mark twice", [](CMainFrame& f) { f.Tabs().MarkTabsMatching("news/"); f.Tabs().MarkTabsMatching("news/"); },
         {"news/1", "news/locked", "other/x", "news/2"}, {}},
        {"mark empty", [](CMainFrame& f) { f.Tabs().MarkTabsMatching(""); },
         {"news/1", "news/locked", "other/x", "news/2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (Count() > 0) {
            for (int i = 0; i < Count(); ++i) m_frame->Tabs().GetTabFrame(i)->m_bLocked = 0;
            m_frame->Tabs().CloseUnlockedTabs();
            Settle();
        }
        std::vector<CChildFrame*> tabs =
            OpenTabs({"http://e.test/news/1", "http://e.test/news/locked", "http://e.test/other/x", "http://e.test/news/2"});
        ASSERT_EQ(4u, tabs.size());
        tabs[1]->m_bLocked = 1;
        c.run(*m_frame);
        Settle();
        std::vector<std::string> left, marked;
        for (int i = 0; i < Count(); ++i) {
            CChildFrame* f = m_frame->Tabs().GetTabFrame(i);
            std::string name = f->m_pView->m_strUrl.str().substr(strlen("http://e.test/"));
            left.push_back(name);
            if (f->m_bMarked) marked.push_back(name);
        }
        EXPECT_EQ(c.left, left);
        EXPECT_EQ(c.marked, marked);
    }
}

TEST_F(TabCommandsTest, PromptsTakeTheTargetsTextAndMayCloseTheTarget)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://p.test/1", "http://p.test/2", "http://q.test/3"});
    ASSERT_EQ(3u, tabs.size());
    // The prompt shows the target's address; kept as it is, it closes the target too.
    m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
    m_frame->Tabs().m_nCurSel = 0;
    g_promptText.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 30, ReadPromptAndConfirm);
    m_frame->SendMessage(WM_COMMAND, ID_TAB_CLOSE_ALIKE_URL);
    KillTimer(nullptr, timer);
    Settle();
    EXPECT_EQ("http://p.test/1", g_promptText);
    EXPECT_EQ(std::vector<std::string>({"http://p.test/2", "http://q.test/3"}), Urls());

    // Mark alike from the main menu key: the tab shown is the target; "p.test" marks p only.
    m_frame->Tabs().MenuTarget().Clear();
    Answer(IDC_INPUT_TEXT, "p.test");
    Command(ID_TAB_MARK_ALIKE);
    EXPECT_EQ(1, g_answer.seen);
    EXPECT_EQ(1, m_frame->Tabs().GetTabFrame(0)->m_bMarked);
    EXPECT_EQ(0, m_frame->Tabs().GetTabFrame(1)->m_bMarked);

    // A fixed title replaces the page title on the tab and the frame; an empty one gives it back.
    m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
    m_frame->Tabs().m_nCurSel = 1;
    Answer(IDC_INPUT_TEXT, "Fixed");
    Command(ID_TAB_FIXED_TITLE);
    CChildFrame* q = m_frame->Tabs().GetTabFrame(1);
    EXPECT_STREQ("Fixed", q->m_strFixedTitle);
    char text[64] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    m_frame->m_wndTab.SendMessage(TCM_GETITEMA, 1, (LPARAM)&item);
    EXPECT_STREQ("Fixed", text);
    EXPECT_EQ("Fixed", plenqtest::WindowText(q->m_hWnd));
    Answer(IDC_INPUT_TEXT, "");
    Command(ID_TAB_FIXED_TITLE);
    m_frame->m_wndTab.SendMessage(TCM_GETITEMA, 1, (LPARAM)&item);
    EXPECT_STREQ("T:http://q.test/3", text);

    // The tab's alias takes the menu tab too, not the tab shown.
    ASSERT_EQ(m_frame->Tabs().GetTabFrame(0), m_frame->MDIGetActive());
    m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
    m_frame->Tabs().m_nCurSel = 1;
    g_promptText.clear();
    g_promptControl = IDC_ALIAS_URL;
    g_promptButton = IDCANCEL;
    timer = SetTimer(nullptr, 0, 30, ReadPromptAndConfirm);
    m_frame->SendMessage(WM_COMMAND, 33029);
    KillTimer(nullptr, timer);
    g_promptControl = IDC_INPUT_TEXT;
    g_promptButton = IDOK;
    EXPECT_EQ("http://q.test/3", g_promptText);

    // The menu tab opens again in a new tab behind the shown one.
    m_frame->Tabs().m_nCurSel = 1;
    Command(ID_TAB_NEW_WINDOW);
    EXPECT_EQ(std::vector<std::string>({"http://p.test/2", "http://q.test/3", "http://q.test/3"}), Urls());
}

// ---- Switching tabs and the window list ---------------------------------------------------

TEST_F(TabCommandsTest, PreviousAndNextWrapAround)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/", "http://c.test/"});
    ASSERT_EQ(3u, tabs.size());
    struct Case
    {
        int from;
        UINT id;
        int to;
    } cases[] = {
        {0, ID_TAB_PREVIOUS, 2}, {2, ID_TAB_PREVIOUS, 1}, {2, ID_TAB_NEXT, 0}, {1, ID_TAB_NEXT, 2},
        {0, ID_TAB_NUMBER_FIRST + 2, 2}, {1, ID_TAB_NUMBER_LAST, 1},  // Ctrl+0: no tenth tab
        {1, ID_WINDOW_LIST_FIRST, 0}, {1, ID_WINDOW_LIST_LAST, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.id));
        Activate(tabs[c.from]);
        m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, c.from);
        Command(c.id);
        EXPECT_EQ(tabs[c.to], m_frame->MDIGetActive());
        EXPECT_EQ(c.to, m_frame->Tabs().CurrentTabIndex());
    }
}

TEST_F(TabCommandsTest, TheWindowListShowsTheFirst250Tabs)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/"});
    ASSERT_EQ(2u, tabs.size());
    tabs[0]->m_strFixedTitle = "Fixed";
    tabs[1]->m_strTitle = "";
    // 298 more items of the strip, standing for further tabs of the first frame.
    for (int i = 2; i < 300; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>("more");
        item.lParam = (LPARAM)tabs[0];
        m_frame->m_wndTab.SendMessage(TCM_INSERTITEMA, i, (LPARAM)&item);
    }
    m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, 1);
    // A menu of nine fixed items (the eighth is 33120) and an old list to be replaced.
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < 8; ++i) AppendMenuA(menu, MF_STRING, 40000 + i, "fixed");
    AppendMenuA(menu, MF_STRING, ID_PAGE_MANAGER_TABS, "tabs");
    AppendMenuA(menu, MF_STRING, ID_WINDOW_LIST_FIRST + 7, "old");
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu, 6);
    ASSERT_EQ(9 + 250, GetMenuItemCount(menu));
    EXPECT_EQ(300, m_frame->Tabs().m_nTabCount);
    for (int i = 0; i < 250; ++i) ASSERT_EQ((UINT)(ID_WINDOW_LIST_FIRST + i), GetMenuItemID(menu, 9 + i)) << i;
    auto record = [&](int position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        GetMenuItemInfoA(menu, position, TRUE, &info);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        return (COwnerDrawMenuItem*)info.dwItemData;
    };
    ASSERT_TRUE(record(9) && record(10));
    EXPECT_STREQ("Fixed", record(9)->m_pszText) << "a fixed title before the page title";
    EXPECT_STREQ("about:blank", record(10)->m_pszText) << "an empty title";
    EXPECT_EQ(m_frame->Tabs().GetTabImage(1), record(10)->m_nImage);
    EXPECT_EQ((UINT)(ID_WINDOW_LIST_FIRST + 1), GetMenuDefaultItem(menu, FALSE, 0)) << "the selected tab";
    // Opening again builds the same list afresh.
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu, 6);
    EXPECT_EQ(9 + 250, GetMenuItemCount(menu));
    FreeOwnerDrawMenuItems(menu, 0);
    DestroyMenu(menu);
    // Take the extra items away before the frame goes: they are no tabs of their own.
    for (int i = 299; i >= 2; --i) m_frame->m_wndTab.SendMessage(TCM_DELETEITEM, i);
}

// What the open Window popup of the program's main menu holds, read while it is tracked, and
// the key that then chooses an item.
struct OpenWindowList
{
    HMENU popup = nullptr;
    UINT chooseKeys[3] = {};  // pressed in the open menu, in order, the last one Enter
    int count = -1;
    std::vector<UINT> ids;
    std::vector<std::string> texts;
    UINT defaultId = 0;
};
OpenWindowList g_open;

VOID CALLBACK ReadOpenWindowList(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND menuWindow = nullptr;
    while ((menuWindow = FindWindowExA(nullptr, menuWindow, "#32768", nullptr)) && !IsWindowVisible(menuWindow)) {}
    if (!menuWindow) return;
    KillTimer(nullptr, timer);
    g_open.count = GetMenuItemCount(g_open.popup);
    for (int i = 9; i < g_open.count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoA(g_open.popup, (UINT)i, TRUE, &info);
        auto* item = (info.fType & MFT_OWNERDRAW) ? (COwnerDrawMenuItem*)info.dwItemData : nullptr;
        g_open.ids.push_back(info.wID);
        g_open.texts.push_back(item && item->m_pszText ? item->m_pszText : "?");
    }
    g_open.defaultId = GetMenuDefaultItem(g_open.popup, FALSE, 0);
    for (UINT key : g_open.chooseKeys)
        if (key) PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
}

// The main menu's Window popup and its copy at the end of View, opened as a menu: from item 9
// on they list the open tabs by title, the selected tab's item the default one, and choosing an
// item shows its tab.
TEST_F(TabCommandsTest, TheWindowPopupsOfTheMainMenuListTheTabsAndChooseOne)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/", "http://c.test/"});
    ASSERT_EQ(3u, tabs.size());
    HMENU main = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(127));
    ASSERT_NE(nullptr, main);
    HMENU view = GetSubMenu(main, 2);
    const struct
    {
        HMENU popup;
        int from;
        UINT keys[3];
        int to;
    } cases[] = {
        {GetSubMenu(main, 6), 1, {VK_UP, VK_RETURN, 0}, 2},                         // the last item
        {view ? GetSubMenu(view, GetMenuItemCount(view) - 1) : nullptr, 2, {VK_UP, VK_UP, VK_RETURN}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_NE(nullptr, c.popup);
        Activate(tabs[c.from]);
        m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, c.from);
        g_open = OpenWindowList();
        g_open.popup = c.popup;
        std::copy(std::begin(c.keys), std::end(c.keys), g_open.chooseKeys);
        UINT_PTR timer = SetTimer(nullptr, 0, 30, ReadOpenWindowList);
        TrackPopupMenu(c.popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, 0, m_hwnd, nullptr);
        KillTimer(nullptr, timer);
        Settle();
        EXPECT_EQ(12, g_open.count);
        EXPECT_EQ((std::vector<UINT>{ID_WINDOW_LIST_FIRST, ID_WINDOW_LIST_FIRST + 1, ID_WINDOW_LIST_FIRST + 2}), g_open.ids);
        EXPECT_EQ((std::vector<std::string>{"T:http://a.test/", "T:http://b.test/", "T:http://c.test/"}), g_open.texts);
        EXPECT_EQ((UINT)(ID_WINDOW_LIST_FIRST + c.from), g_open.defaultId);
        EXPECT_EQ(tabs[c.to], m_frame->MDIGetActive());
        EXPECT_EQ(c.to, m_frame->Tabs().CurrentTabIndex());
        FreeOwnerDrawMenuItems(c.popup, 9);
    }
    DestroyMenu(main);
}

// The gesture page's command chooser, filled from the main menu after the Window popup and its
// copy in View were opened with three tabs: the open tabs are no commands, and the Window
// popup's own commands stay listed under both of their paths.
TEST_F(TabCommandsTest, TheCommandChooserListsTheWindowPopupsCommandsNotItsOpenTabs)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/", "http://c.test/"});
    ASSERT_EQ(3u, tabs.size());
    HMENU main = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(127));
    ASSERT_NE(nullptr, main);
    TranslateOwnerDrawMenu(main, "MenuMain", nullptr);
    HMENU view = GetSubMenu(main, 2);
    HMENU popups[] = {GetSubMenu(main, 6), view ? GetSubMenu(view, GetMenuItemCount(view) - 1) : nullptr};
    for (HMENU popup : popups) {
        ASSERT_NE(nullptr, popup);
        m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, 6);
        ASSERT_EQ(12, GetMenuItemCount(popup)) << "the three tabs are listed";
    }
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 200, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, combo);
    {
        plenqtest::FrameMainMenu useMain(*m_frame, main);
        FillCommandCombo(main, combo, IsDynamicListCommand);
    }
    std::map<UINT, std::vector<std::string>> listed;
    for (int i = 0; i < (int)SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        UINT id = (UINT)SendMessageA(combo, CB_GETITEMDATA, (WPARAM)i, 0);
        std::string text = plenqtest::ComboItemText(combo, i);
        listed[id].push_back(text);
        EXPECT_FALSE(id >= ID_WINDOW_LIST_FIRST && id <= ID_WINDOW_LIST_LAST) << "an open tab listed: " << text;
    }
    EXPECT_EQ((std::vector<std::string>{"视图(V) \\ 窗口(W) \\ 上一窗口", "窗口(W) \\ 上一窗口"}), listed[ID_TAB_PREVIOUS]);
    for (UINT id : {32963u, 32962u, (UINT)ID_TAB_NEXT, 32876u, 32879u, (UINT)ID_PAGE_MANAGER_TABS})
        EXPECT_EQ(2u, listed[id].size()) << id;
    DestroyWindow(combo);
    FreeOwnerDrawMenuItems(main, 0);
    DestroyMenu(main);
}

TEST_F(TabCommandsTest, SwitchesAndHelpers)
{
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/"});
    ASSERT_EQ(2u, tabs.size());
    g_bLinkInNewWindow = 0;
    Command(ID_TAB_LINK_IN_NEW);
    EXPECT_EQ(1, g_bLinkInNewWindow);
    m_frame->FrameOptions().m_nNewTabPos = 0;
    Command(ID_TAB_NEW_TO_NEXT);
    EXPECT_EQ(1, m_frame->FrameOptions().m_nNewTabPos);
    Command(ID_TAB_NEW_TO_NEXT);
    EXPECT_EQ(2, m_frame->FrameOptions().m_nNewTabPos);
    // The queue of addresses to open does not exist: its command stays disabled.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, ID_TAB_STOP_OPENING, "stop opening");
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu, 0);
    EXPECT_TRUE(GetMenuState(menu, ID_TAB_STOP_OPENING, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);

    // Loading is a progress between 0 and 100 exclusive.
    tabs[0]->m_pView->m_nProgress = 100;
    tabs[1]->m_pView->m_nProgress = -1;
    EXPECT_FALSE(m_frame->Tabs().IsAnyTabLoading());
    tabs[1]->m_pView->m_nProgress = 30;
    EXPECT_TRUE(m_frame->Tabs().IsAnyTabLoading());

    // A tab already showing an address is brought forward only with both switches on.
    Activate(tabs[1]);
    g_bKillPop = 1;
    g_bKillDupWin = 0;
    EXPECT_EQ(nullptr, m_frame->ActivateTabShowingUrl("http://a.test/"));
    g_bKillDupWin = 1;
    EXPECT_EQ(tabs[0], m_frame->ActivateTabShowingUrl("http://a.test/"));
    Settle();
    EXPECT_EQ(tabs[0], m_frame->MDIGetActive());
    EXPECT_EQ(nullptr, m_frame->ActivateTabShowingUrl("http://none.test/"));
}


// ---- The tab menu ---------------------------------------------------------------------------

TEST_F(TabCommandsTest, TheTabMenuHoldsItsItemsInOrderOwnerDrawn)
{
    // The popup's items by position: a command id, or 0 with the text of a popup, or -1 for a
    // separator.
    struct Item
    {
        int id;
        const char* popup;
    };
    const Item expected[] = {
        {0, "新建(&N）\tCtrl+N"}, {-1, nullptr}, {57636, nullptr}, {32950, nullptr}, {32951, nullptr},
        {-1, nullptr}, {32774, nullptr}, {33238, nullptr}, {0, "关闭所有... &A"}, {0, "编辑(&E)"},
        {32842, nullptr}, {0, "分配到(&A)"}, {0, "发送到(&S)"}, {0, "添加到群组(&G)"}, {33140, nullptr},
        {33232, nullptr}, {0, "自动刷新(&R)"}, {-1, nullptr}, {32955, nullptr}, {32815, nullptr},
        {33135, nullptr}, {33134, nullptr}, {-1, nullptr}, {32777, nullptr}, {33028, nullptr}, {33206, nullptr},
        {33256, nullptr},
    };
    HMENU resource = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(IDR_TAB_MENU));
    ASSERT_TRUE(resource);
    HMENU popup = GetSubMenu(resource, 0);
    ASSERT_TRUE(popup);
    ASSERT_EQ((int)(sizeof expected / sizeof expected[0]), GetMenuItemCount(popup));
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        SCOPED_TRACE(i);
        char text[64] = {};
        GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(popup, i, MF_BYPOSITION);
        if (expected[i].id > 0) EXPECT_EQ((UINT)expected[i].id, GetMenuItemID(popup, i));
        else if (expected[i].id < 0) EXPECT_TRUE(state & MF_SEPARATOR);
        else EXPECT_STREQ(expected[i].popup, text);
    }
    // The close-all popup: the main-menu twin first, then right, left, unmarked, titles, addresses.
    HMENU closeAll = GetSubMenu(popup, 8);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(closeAll); ++i) ids.push_back(GetMenuItemID(closeAll, i));
    EXPECT_EQ(std::vector<UINT>({32874, 33218, 33217, 33219, 33216, 33215}), ids);
    DestroyMenu(resource);

    // Loaded by the frame, every item is owner-drawn with its record; loading again frees the
    // old records first.
    for (int pass = 0; pass < 2; ++pass) {
        m_frame->Tabs().ReloadTabMenu();
        HMENU tab = GetSubMenu(m_frame->Tabs().m_menuTab.m_hMenu, 0);
        ASSERT_TRUE(tab);
        for (int i = 0; i < GetMenuItemCount(tab); ++i) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_DATA;
            ASSERT_TRUE(GetMenuItemInfoA(tab, i, TRUE, &info));
            EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
            EXPECT_NE(0u, info.dwItemData) << i;
        }
    }
}


// What the tab menu showed when it opened (read by a timer, which then closes it).
struct MenuSeen
{
    bool opened = false;
    UINT locked = 0, marked = 0, protectedTab = 0, noSelfRefresh = 0;
};
MenuSeen g_menuSeen;
VOID CALLBACK ReadAndCloseMenu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menuWindow = nullptr;
    while ((menuWindow = FindWindowExA(nullptr, menuWindow, "#32768", nullptr)) && !IsWindowVisible(menuWindow)) {}
    if (!menuWindow) return;
    HMENU menu = (HMENU)SendMessageA(menuWindow, MN_GETHMENU, 0, 0);
    if (!menu) return;
    g_menuSeen.opened = true;
    g_menuSeen.locked = GetMenuState(menu, ID_TAB_LOCK, MF_BYCOMMAND) & MF_CHECKED;
    g_menuSeen.marked = GetMenuState(menu, ID_TAB_MARK, MF_BYCOMMAND) & MF_CHECKED;
    g_menuSeen.protectedTab = GetMenuState(menu, ID_TAB_PROTECT, MF_BYCOMMAND) & MF_CHECKED;
    g_menuSeen.noSelfRefresh = GetMenuState(menu, ID_TAB_NO_SELF_REFRESH, MF_BYCOMMAND) & MF_CHECKED;
    EndMenu();
}

TEST_F(TabCommandsTest, ARightClickOpensTheMenuOfTheTabUnderTheCursor)
{
    m_frame->Tabs().ReloadTabMenu();
    std::vector<CChildFrame*> tabs = OpenTabs({"http://a.test/", "http://b.test/", "http://c.test/"});
    ASSERT_EQ(3u, tabs.size());
    Activate(tabs[0]);
    tabs[1]->m_bLocked = 1;
    tabs[1]->m_pView->m_bNoSelfRefresh = 1;
    // The tab shown is protected and marked: its menu opens.
    tabs[0]->m_bProtected = 1;
    tabs[0]->m_strPassword = "pw";
    m_frame->Tabs().ToggleTabMark(tabs[0]);
    tabs[2]->m_bProtected = 1;
    tabs[2]->m_strPassword = "pw";
    // The answer of the frame: nonzero when the click was the strip's, so that it goes no
    // further (no context menu of the bars after the tab's). Index -1: beside the last tab.
    auto rightClick = [&](int index, bool ctrl) -> LRESULT {
        RECT r = {};
        if (index >= 0) {
            m_frame->m_wndTab.SendMessage(TCM_GETITEMRECT, index, (LPARAM)&r);
        } else {
            m_frame->m_wndTab.SendMessage(TCM_GETITEMRECT, m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT) - 1, (LPARAM)&r);
            OffsetRect(&r, r.right - r.left + 40, 0);
        }
        POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(m_frame->m_wndTab.m_hWnd, &pt);
        POINT before = {};
        GetCursorPos(&before);
        SetCursorPos(pt.x, pt.y);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        g_menuSeen = {};
        g_boxes.clear();
        m_frame->Tabs().MenuTarget().Clear();
        NMHDR header = {m_frame->m_wndTab.m_hWnd, 59394, (UINT)NM_RCLICK};
        UINT_PTR timer = SetTimer(nullptr, 0, 30, ReadAndCloseMenu);
        LRESULT answer = m_frame->SendMessage(WM_NOTIFY, 59394, (LPARAM)&header);
        KillTimer(nullptr, timer);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        SetCursorPos(before.x, before.y);  // the pointer goes back for the tests that follow
        Settle();
        return answer;
    };

    m_frame->Tabs().m_nCurSel = 0;
    EXPECT_NE(0, rightClick(1, false));
    EXPECT_TRUE(g_menuSeen.opened);
    EXPECT_EQ((UINT)MF_CHECKED, g_menuSeen.locked);
    EXPECT_EQ(0u, g_menuSeen.marked);
    EXPECT_EQ(0u, g_menuSeen.protectedTab);
    EXPECT_EQ((UINT)MF_CHECKED, g_menuSeen.noSelfRefresh);
    EXPECT_EQ(1, m_frame->Tabs().m_nCurSel);
    EXPECT_EQ(CTabMenuTarget::kTabMenu, m_frame->Tabs().MenuTarget().Get()) << "the commands now take the menu tab";
    // A popup of the menu bar opens (CMenuBar::TrackMenu): the commands take the active tab again.
    ASSERT_TRUE(g_controlCallbacks.pfnMenuBarTracking);
    g_controlCallbacks.pfnMenuBarTracking();
    EXPECT_EQ(CTabMenuTarget::kActiveTab, m_frame->Tabs().MenuTarget().Get());
    rightClick(0, false);
    EXPECT_TRUE(g_menuSeen.opened);
    EXPECT_EQ(0u, g_menuSeen.locked);
    EXPECT_EQ((UINT)MF_CHECKED, g_menuSeen.marked);
    EXPECT_EQ((UINT)MF_CHECKED, g_menuSeen.protectedTab);
    EXPECT_EQ(0u, g_menuSeen.noSelfRefresh);
    EXPECT_EQ(0, m_frame->Tabs().m_nCurSel);

    // With Ctrl the strip's own action runs instead.
    m_frame->Tabs().m_nCurSel = 0;
    EXPECT_NE(0, rightClick(1, true));
    EXPECT_FALSE(g_menuSeen.opened);
    EXPECT_EQ(0, m_frame->Tabs().m_nCurSel);

    // A protected tab in the background: the message, no menu, the menu tab stays.
    m_frame->Tabs().m_nCurSel = 1;
    EXPECT_NE(0, rightClick(2, false));
    EXPECT_FALSE(g_menuSeen.opened);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(kProtectedMessage, g_boxes[0]);
    EXPECT_EQ(1, m_frame->Tabs().m_nCurSel);
    EXPECT_EQ(CTabMenuTarget::kActiveTab, m_frame->Tabs().MenuTarget().Get());

    // Beside the tabs: no menu, and the click is left to the default handling.
    EXPECT_EQ(0, rightClick(-1, false));
    EXPECT_FALSE(g_menuSeen.opened);
    EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
