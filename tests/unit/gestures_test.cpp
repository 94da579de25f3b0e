// Right-button gestures and page dragging: the gesture list and its profile section, the two
// switches and the Home Page command of the main frame, and the view's tracking of the right
// button in a tab frame that hosts the fake web browser control. The view's posted release is
// sent only to a window found at its screen point, so the frame is brought to the front.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "LanguageFile.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "gesture/GestureList.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"

using namespace plenqtest;

namespace {

// Command ids that the gesture list stores and that the view posts to the main window as
// WM_COMMAND. TakePosted keeps only LOWORD(wParam), so posted commands are compared against these
// values.
const UINT kNewBlank = 32772, kNewCurrent = 32773, kGoHomeInNewTab = 32852, kHomePage = 32789;
// Ids of the two switches. Sending either one to the frame flips m_bRMouseDrag and
// m_bRMouseGesture as the switch table shows. The status-bar test also shows kMouseGesture's menu
// text as the command name.
const UINT kMouseDragPage = 61206, kMouseGesture = 61207;

// The application's profile is a file of a temporary folder while the object lives.
class ScopedProfile
{
public:
    // m_folder is declared before m_path, so it is built first and m_path can be formed from its
    // Path(). The old profile name is kept as a string, with a null name stored as empty, because
    // SetProfilePath replaces it.
    ScopedProfile() : m_path(m_folder.Path() + "PlenqExplorer.ini"), m_old(theApp.m_pszProfileName ? theApp.m_pszProfileName : "")
    {
        theApp.SetProfilePath(m_path.c_str());
    }
    // Puts back the saved name. A name that was null before comes back as an empty string.
    ~ScopedProfile() { theApp.SetProfilePath(m_old.c_str()); }
    // Tests write and read the ini through this path with IniWrite and IniRead.
    const std::string& Path() const { return m_path; }

private:
    TempFolder m_folder;
    std::string m_path, m_old;
};

// Flattens a list into (letters, command) pairs so that whole lists can be compared in one
// EXPECT_EQ. It reads GetAt(i) for i from 0 to GetCount()-1.
std::vector<std::pair<std::string, int>> Entries(const CGestureList& list)
{
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 0; i < list.GetCount(); ++i) entries.push_back({list.GetAt(i)->letters.str(), list.GetAt(i)->command});
    return entries;
}

// The check an update handler sets.
class CheckCmdUI : public CCmdUI
{
public:
    // -1 marks that SetCheck was never called, which keeps it apart from a real check of 0 or 1.
    int checked = -1;
    void SetCheck(int check) override { checked = check; }
};

}  // namespace

// Load reads N0/C0, N1/C1 and onward, stopping at the first empty name. N3 is empty here, so N4
// and C4 are never loaded, and N2 has no C2, so its command is 0.
TEST(GestureListTest, ProfileSectionLoadsUpToTheFirstEmptyNameAndSavesBack)
{
    ScopedProfile profile;
    const std::string& ini = profile.Path();
    IniWrite(ini, "MouseGesture", "N0", "R");
    IniWrite(ini, "MouseGesture", "C0", "32772");
    IniWrite(ini, "MouseGesture", "N1", "RDR");
    IniWrite(ini, "MouseGesture", "C1", "61207");
    IniWrite(ini, "MouseGesture", "N2", "U");  // no command: 0
    IniWrite(ini, "MouseGesture", "N3", "");
    IniWrite(ini, "MouseGesture", "N4", "L");
    IniWrite(ini, "MouseGesture", "C4", "1");

    CGestureList list;
    list.Load();
    typedef std::vector<std::pair<std::string, int>> List;
    EXPECT_EQ((List{{"R", 32772}, {"RDR", 61207}, {"U", 0}}), Entries(list));
    struct Case
    {
        const char* letters;
        int command;
    } cases[] = {{"R", 32772}, {"RDR", 61207}, {"rdr", 0}, {"RD", 0}, {"RDRL", 0}, {"U", 0}, {"L", 0}, {"", 0}};
    // Lookup matches whole letter strings with case kept. "rdr", the prefix "RD" and the longer
    // "RDRL" all give 0. So do an entry stored with command 0, a name past the stop ("L"), the
    // empty string and null.
    for (const Case& c : cases) EXPECT_EQ(c.command, list.Lookup(c.letters)) << c.letters;
    EXPECT_EQ(0, list.Lookup(nullptr));

    // Saved: each entry in order, then an empty name; what was written after it is passed over.
    CGestureList edited;
    // The edited list is built without Load, so Save writes only these two entries. It overwrites
    // N0 to C1 and writes N2 empty. The old N4 and C4 stay in the file but are not reached again.
    edited.Add("DL", 1);
    edited.Add("R", 2);
    edited.Save();
    EXPECT_EQ("DL", IniRead(ini, "MouseGesture", "N0"));
    EXPECT_EQ("1", IniRead(ini, "MouseGesture", "C0"));
    EXPECT_EQ("R", IniRead(ini, "MouseGesture", "N1"));
    EXPECT_EQ("2", IniRead(ini, "MouseGesture", "C1"));
    EXPECT_EQ("", IniRead(ini, "MouseGesture", "N2"));
    CGestureList reread;
    reread.Load();
    EXPECT_EQ(Entries(edited), Entries(reread));

    // Load appends; RemoveAll empties; a list without N0 stays empty.
    reread.Load();
    // reread already held the two saved entries, and Load adds them again without clearing: 2 + 2
    // = 4.
    EXPECT_EQ(4, reread.GetCount());
    reread.RemoveAll();
    EXPECT_EQ(0, reread.GetCount());
    // An empty N0 ends the scan at its first key, even though N1 and later keys still hold values.
    IniWrite(ini, "MouseGesture", "N0", "");
    reread.Load();
    EXPECT_EQ(0, reread.GetCount());
}

// ---- The frame and the view --------------------------------------------------------------

class GestureViewTest : public ::testing::Test
{
protected:
    // The fake browser suite is set up once for every test of the fixture. SetUp only asserts that
    // it is ready.
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        AfxSetResourceHandle(ProgramResources());  // the program's strings
        m_frame = TabsOnlyFrame::CreateShown("gestures");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        // Defaults for each test: gestures on, dragging off, no right-press command and no status
        // text. Tests that need other settings change these before pressing.
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        m_frame->FrameOptions().m_bRMouseGesture = 1;
        m_frame->FrameOptions().m_bRMouseDrag = 0;
        m_frame->FrameOptions().m_nRButtonDown = 0;
        m_frame->FrameOptions().m_bShowGesture = 0;
        // Open waits for the first navigation to finish, so the page window exists when
        // GetPageWindow is called.
        m_view = Open("http://gesture.test/");
        ASSERT_TRUE(m_view);
        m_fake = FakeBrowserDriver(m_view->m_wndBrowser.m_hWnd);
        m_page = m_view->GetPageWindow();
        ASSERT_TRUE(m_page);
        SetForegroundWindow(m_hwnd);
        SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // A pump whose condition never holds just lets pending messages run for 30 ms. TakePosted
        // then discards whatever opening the tab posted, so every test starts with an empty queue.
        PumpUntil([] { return false; }, 30);
        TakePosted();
    }
    void TearDown() override
    {
        // A test that fails between Press and Release would leave the view holding the capture.
        // Releasing it here keeps it out of the next test.
        ReleaseCapture();
        // Restores the value read when the fixture object was constructed, before any test body
        // changed it.
        g_bHomeInNewWindow = m_savedHomeInNew;
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        PumpUntil([] { return false; }, 50);
        AfxSetResourceHandle(nullptr);
    }

    CPlenqExplorerView* Open(const char* url)
    {
        // Returns null when no tab or view is made. It also returns null when the fake browser has
        // not finished a navigation with busy clear within 5000 ms.
        CChildFrame* tab = m_frame->OpenUrlInNewTab(PageTabRequest(url));
        if (!tab || !tab->m_pView) return nullptr;
        FakeBrowserDriver fake(tab->m_pView->m_wndBrowser.m_hWnd);
        if (!PumpUntil([&] { return fake.GetInt("navigations") > 0 && !fake.GetInt("busy"); }, 5000)) return nullptr;
        return tab->m_pView;
    }

    // The mouse in the view's client area, as the page's windows and the capture deliver it.
    void Press(POINT p) { m_view->SendMessage(WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(p.x, p.y)); }
    // Sends straight to the view with MK_RBUTTON by default. Passing other flags checks that a
    // held extra key stops strokes from counting.
    void Move(POINT p, UINT keys = MK_RBUTTON) { m_view->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y)); }
    // Releases default to no keys. The release the view passes on to the page carries these keys,
    // which PagePoint(last, MK_CONTROL) checks.
    void Release(POINT p, UINT keys = 0) { m_view->SendMessage(WM_RBUTTONUP, keys, MAKELPARAM(p.x, p.y)); }

    // What the view posted to the main window: commands and status texts (taken, not run).
    struct Posted
    {
        std::vector<UINT> commands;
        std::vector<std::string> texts;
    };
    Posted TakePosted()
    {
        Posted posted;
        MSG msg;
        while (PeekMessageA(&msg, m_hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted.commands.push_back(LOWORD(msg.wParam));
        // Commands are taken first. Each status text accepted by TakeStatusTextCopy is copied out
        // and its buffer freed with delete[]. Any other internal message is dispatched, so it
        // still runs and does not linger in the queue.
        while (PeekMessageA(&msg, m_hwnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE)) {
            char* text = (char*)msg.lParam;
            if (msg.wParam == IM_STATUS_TEXT && TakeStatusTextCopy(text)) {
                posted.texts.push_back(text);
                delete[] text;
            } else {
                DispatchMessageA(&msg);
            }
        }
        return posted;
    }
    // The right-button releases that reached the page since the last call ("x,y,keys").
    std::wstring TakePageReleases()
    {
        // Pumps first so that a release the view posted reaches the page before the fake's log is
        // read.
        PumpUntil([] { return false; }, 30);
        std::wstring all = m_fake.Get("rbuttonups");
        // The fake's log only grows, so the part past the length already seen is new, and std::min
        // keeps substr in range. Entries are joined by '|': a seen "1,2,0" and a current
        // "1,2,0|3,4,8" give "3,4,8".
        std::wstring fresh = all.substr(std::min(all.size(), m_seenReleases.size()));
        if (!fresh.empty() && fresh[0] == L'|') fresh.erase(0, 1);
        m_seenReleases = all;
        return fresh;
    }
    // A view point in the page's client coordinates, as "x,y,keys".
    std::wstring PagePoint(POINT p, UINT keys)
    {
        // The view takes points in its own client coordinates, while the page logs its own. The
        // point is therefore mapped from view to page before it is formatted.
        MapWindowPoints(m_view->m_hWnd, m_page, &p, 1);
        return std::to_wstring(p.x) + L"," + std::to_wstring(p.y) + L"," + std::to_wstring(keys);
    }

    TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    CPlenqExplorerView* m_view = nullptr;
    FakeBrowserDriver m_fake;
    HWND m_page = nullptr;
    std::wstring m_seenReleases;
    // Initialized when the fixture is constructed, before SetUp, so it holds the value from before
    // any test changes it.
    int m_savedHomeInNew = g_bHomeInNewWindow;
};

TEST_F(GestureViewTest, StrokesBecomeLettersAndTheGestureRunsItsCommand)
{
    m_frame->m_gestures.m_gestureList.Add("R", kNewBlank);
    m_frame->m_gestures.m_gestureList.Add("U", kHomePage);
    m_frame->m_gestures.m_gestureList.Add("RDR", kMouseGesture);
    m_frame->m_gestures.m_gestureList.Add("URDLURDL", kNewCurrent);  // the first eight of the ten strokes below
    m_frame->m_gestures.m_gestureList.Add("DLURDLUR", kGoHomeInNewTab);
    struct Case
    {
        const char* what;
        std::vector<POINT> path;  // from the press
        UINT keys;
        const char* letters;
        UINT command;  // 0: none runs
    } cases[] = {
        {"8 px right", {{8, 0}}, MK_RBUTTON, "", 0},
        {"diagonal", {{6, 6}}, MK_RBUTTON, "", 0},
        {"9 px right", {{9, 0}}, MK_RBUTTON, "R", kNewBlank},
        {"8 right, 1 down", {{8, 1}}, MK_RBUTTON, "R", kNewBlank},
        {"5 right, 7 up", {{5, -7}}, MK_RBUTTON, "U", kHomePage},
        {"short moves add up from the reference point", {{5, 0}, {9, 0}}, MK_RBUTTON, "R", kNewBlank},
        {"right, right, right", {{20, 0}, {40, 0}, {60, 0}}, MK_RBUTTON, "R", kNewBlank},
        {"right, down, right", {{20, 0}, {20, 20}, {40, 20}}, MK_RBUTTON, "RDR", kMouseGesture},
        {"ten strokes", {{0, -20}, {20, -20}, {20, 0}, {0, 0}, {0, -20}, {20, -20}, {20, 0}, {0, 0}, {0, -20}, {20, -20}},
         MK_RBUTTON, "DLURDLUR", kGoHomeInNewTab},
        {"a gesture without a command", {{0, 30}}, MK_RBUTTON, "D", 0},
        {"another key held", {{30, 0}}, MK_RBUTTON | MK_SHIFT, "", 0},
    };
    const POINT start = {300, 200};
    // The table pins the stroke size. 8 px right gives nothing and 9 gives R, yet (8,1) gives R
    // and (5,-7) gives U, while (6,6) gives no letter. Moves are measured from the reference
    // point, so (5,0) then (9,0) makes R, and a repeated direction adds no letter. The ten strokes
    // spell URDLURDLUR, and only the last eight, DLURDLUR, are kept and matched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(start);
        ASSERT_EQ(m_view->m_hWnd, GetCapture());
        POINT last = start;
        for (POINT d : c.path) {
            last = POINT{start.x + d.x, start.y + d.y};
            Move(last, c.keys);
        }
        // Control is held on release so the page's forwarded release shows that the keys pass
        // through.
        Release(last, MK_CONTROL);
        // Each release ends tracking and gives up the capture, whatever the path was.
        EXPECT_EQ(0, m_view->m_bGestureCapture);
        EXPECT_NE(m_view->m_hWnd, GetCapture());
        // s_gestureLetters is static and keeps the last gesture's letters after the release, so it
        // can be read here. "a gesture without a command" leaves "D" but posts nothing.
        EXPECT_EQ(std::string(c.letters), std::string(CPlenqExplorerView::s_gestureLetters));
        EXPECT_EQ(c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{}, TakePosted().commands);
        // Only a release without strokes gives the page its right click, at the same point.
        EXPECT_EQ(*c.letters ? L"" : PagePoint(last, MK_CONTROL), TakePageReleases());
    }
}

TEST_F(GestureViewTest, TheStatusBarShowsTheGestureAndItsCommand)
{
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, kMouseGesture, "Mouse &Gesture\tG");
    // The status text takes the command's name from this menu. "Mouse &Gesture\tG" appears as
    // "Mouse Gesture", without the ampersand or the text after the tab.
    TranslateOwnerDrawMenu(menu, "MenuMain", nullptr);
    auto mainMenu = std::make_unique<plenqtest::FrameMainMenu>(*m_frame, menu);
    m_frame->m_gestures.m_gestureList.Add("RDR", kMouseGesture);
    const POINT start = {300, 200};
    // Moves right, right, down, right in 20 px steps, so three texts appear. Texts are taken
    // before the release, and the second TakePosted discards what the release posts.
    auto draw = [&] {
        Press(start);
        for (POINT p : {POINT{320, 200}, POINT{340, 200}, POINT{340, 220}, POINT{360, 220}}) Move(p);
        std::vector<std::string> texts = TakePosted().texts;
        Release(POINT{360, 220});
        TakePosted();
        return texts;
    };

    m_frame->FrameOptions().m_bShowGesture = 1;
    // The repeated stroke to the right shows nothing new.
    EXPECT_EQ((std::vector<std::string>{"Gesture: R => None", "Gesture: RD => None", "Gesture: RDR => Mouse Gesture"}),
              draw());
    {
        // With the language file loaded, the letters show as arrows and the other words are
        // replaced. The command name still comes from the menu and stays as written there.
        LanguageFileLoaded language("gestures", "[StringTable]\r\n61226=手势\r\n61239=↑\r\n61240=↓\r\n61241=←\r\n"
                                                "61242=→\r\n61348=无\r\n");
        EXPECT_EQ((std::vector<std::string>{"手势: → => 无", "手势: →↓ => 无", "手势: →↓→ => Mouse Gesture"}), draw());
    }
    // With the switch off, the same moves post no status text at all.
    m_frame->FrameOptions().m_bShowGesture = 0;
    EXPECT_EQ(std::vector<std::string>{}, draw());

    // The helper built on the menu is released first, while the menu it was given still exists.
    mainMenu.reset();
    FreeOwnerDrawMenuItems(menu, 0);
    DestroyMenu(menu);
}

TEST_F(GestureViewTest, PageDraggingScrollsThePageAndTakesTheRightClick)
{
    // Entries for L and U, so the up-and-left moves of the gesture-only case make a command.
    m_frame->m_gestures.m_gestureList.Add("L", kNewBlank);
    m_frame->m_gestures.m_gestureList.Add("U", kNewBlank);
    struct Case
    {
        const char* what;
        int drag, gesture;
        std::vector<POINT> path;
        long scrollX, scrollY, scrolls;
    } cases[] = {
        // The page follows the hand: a move up and left scrolls down and right.
        {"dragging", 1, 0, {{290, 180}, {290, 180}, {295, 170}}, 5, 30, 2},
        {"dragging before gestures", 1, 1, {{290, 180}, {290, 180}, {295, 170}}, 5, 30, 2},
        {"dragging without a move", 1, 0, {}, 0, 0, 0},
        {"gestures only", 0, 1, {{290, 180}, {290, 150}}, 0, 0, 0},
    };
    const POINT start = {300, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_frame->FrameOptions().m_bRMouseDrag = c.drag;
        m_frame->FrameOptions().m_bRMouseGesture = c.gesture;
        // Counters are read before each case because the fake's values add up over the cases.
        long x = m_fake.GetInt("scrollx"), y = m_fake.GetInt("scrolly"), calls = m_fake.GetInt("scrollcalls");
        Press(start);
        POINT last = start;
        // Dragging from (300,200): the move to (290,180) scrolls +10,+20. The repeat of (290,180)
        // makes no call. The move to (295,170) scrolls -5,+10, giving totals of 5, 30 and two
        // calls. With both switches on, dragging wins.
        for (POINT p : c.path) Move(last = p);
        EXPECT_EQ(c.scrollX, m_fake.GetInt("scrollx") - x);
        EXPECT_EQ(c.scrollY, m_fake.GetInt("scrolly") - y);
        EXPECT_EQ(c.scrolls, m_fake.GetInt("scrollcalls") - calls);
        // m_bGestureStarted stays 1 after a press until a drag scroll clears it. It is still 1
        // when dragging had no move or when dragging is off.
        EXPECT_EQ(c.scrolls ? 0 : 1, m_frame->m_gestures.m_bGestureStarted);
        Release(last);
        // A command comes only with dragging off and a move made. Here (290,180) is up from the
        // start and (290,150) repeats it, giving U.
        bool gestured = !c.drag && !c.path.empty();
        EXPECT_EQ(gestured ? std::vector<UINT>{kNewBlank} : std::vector<UINT>{}, TakePosted().commands);
        // After a scroll the release is no right click; a release without a scroll or a stroke is one.
        EXPECT_EQ(c.scrolls || gestured ? L"" : PagePoint(last, 0), TakePageReleases());
    }
}

TEST_F(GestureViewTest, WithARightPressCommandNothingIsTracked)
{
    // With a right-press command set, the press posts it at once and the view still takes the
    // capture. Moves then neither scroll nor make letters, and the release sends nothing to the
    // frame or the page.
    m_frame->FrameOptions().m_nRButtonDown = kNewCurrent;
    m_frame->FrameOptions().m_bRMouseDrag = 1;
    m_frame->FrameOptions().m_bRMouseGesture = 1;
    m_frame->m_gestures.m_gestureList.Add("R", kNewBlank);
    long calls = m_fake.GetInt("scrollcalls");
    Press(POINT{300, 200});
    EXPECT_EQ(std::vector<UINT>{kNewCurrent}, TakePosted().commands);
    EXPECT_EQ(1, m_view->m_bGestureCapture);
    for (POINT p : {POINT{330, 200}, POINT{360, 200}}) Move(p);
    Release(POINT{360, 200});
    EXPECT_EQ(0, m_view->m_bGestureCapture);
    EXPECT_NE(m_view->m_hWnd, GetCapture());
    EXPECT_EQ(calls, m_fake.GetInt("scrollcalls"));
    EXPECT_EQ(std::string(""), std::string(CPlenqExplorerView::s_gestureLetters));
    EXPECT_EQ(std::vector<UINT>{}, TakePosted().commands);
    EXPECT_EQ(L"", TakePageReleases());
}

TEST_F(GestureViewTest, TheRightClickGoesOnlyToAWindowOfTheActiveView)
{
    // A release over the tab strip's place, outside the view: the window there gets nothing.
    RECT r;
    GetWindowRect(m_frame->m_wndTab.m_hWnd, &r);
    // The tab strip's centre in screen coordinates, turned into view client coordinates, so
    // Release gets a view point that lies outside the view.
    POINT screen = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND under = WindowFromPoint(screen);
    ASSERT_TRUE(under);
    // The point must be neither the view nor any of its children, or the check below would prove
    // nothing. On failure, the window's class name is printed.
    ASSERT_TRUE(under != m_view->m_hWnd && !IsChild(m_view->m_hWnd, under)) << ClassName(under);
    POINT outside = screen;
    ScreenToClient(m_view->m_hWnd, &outside);
    Press(POINT{300, 200});
    Release(outside);
    MSG msg;
    // PM_NOREMOVE only looks. A queued WM_RBUTTONUP for that window would mean the release went to
    // it.
    EXPECT_FALSE(PeekMessageA(&msg, under, WM_RBUTTONUP, WM_RBUTTONUP, PM_NOREMOVE));
    EXPECT_EQ(L"", TakePageReleases());

    // Over the page: one release, for the page.
    Press(POINT{300, 200});
    Release(POINT{300, 200});
    EXPECT_EQ(PagePoint(POINT{300, 200}, 0), TakePageReleases());
    // A release without a tracked press does nothing.
    Release(POINT{300, 200});
    EXPECT_EQ(L"", TakePageReleases());
}

TEST_F(GestureViewTest, DragAndGestureSwitchesExcludeEachOtherWhenSwitchedOn)
{
    struct Case
    {
        int drag, gesture;
        UINT command;
        int dragAfter, gestureAfter;
    } cases[] = {
        {0, 0, kMouseDragPage, 1, 0}, {0, 1, kMouseDragPage, 1, 0}, {1, 0, kMouseDragPage, 0, 0},
        {1, 1, kMouseDragPage, 0, 1}, {0, 0, kMouseGesture, 0, 1}, {1, 0, kMouseGesture, 0, 1},
        {0, 1, kMouseGesture, 0, 0},  {1, 1, kMouseGesture, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " from " + std::to_string(c.drag) + std::to_string(c.gesture));
        m_frame->FrameOptions().m_bRMouseDrag = c.drag;
        m_frame->FrameOptions().m_bRMouseGesture = c.gesture;
        // Only the id is in wParam, with notification code 0 and lParam 0, as with a menu choice.
        m_frame->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(c.dragAfter, m_frame->FrameOptions().m_bRMouseDrag);
        EXPECT_EQ(c.gestureAfter, m_frame->FrameOptions().m_bRMouseGesture);
        CheckCmdUI drag, gesture;
        drag.m_nID = kMouseDragPage;
        gesture.m_nID = kMouseGesture;
        // The update handlers are reached through OnCmdMsg with CN_UPDATE_COMMAND_UI. Each must
        // report the message handled and set the check to the switch's new value.
        EXPECT_TRUE(m_frame->OnCmdMsg(kMouseDragPage, CN_UPDATE_COMMAND_UI, &drag, nullptr));
        EXPECT_TRUE(m_frame->OnCmdMsg(kMouseGesture, CN_UPDATE_COMMAND_UI, &gesture, nullptr));
        EXPECT_EQ(c.dragAfter, drag.checked);
        EXPECT_EQ(c.gestureAfter, gesture.checked);
    }
}

TEST_F(GestureViewTest, HomePageGoesHomeInTheTabOrInANewOne)
{
    struct Case
    {
        int homeInNew;
        size_t tabs;
    } cases[] = {{0, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.homeInNew);
        g_bHomeInNewWindow = c.homeInNew;
        // Moves the first tab away from home first, so the last check can tell which tab went
        // home.
        ASSERT_TRUE(m_fake.Navigate(L"http://elsewhere.test/"));
        ASSERT_TRUE(PumpUntil([&] { return m_fake.Get("url") == L"http://elsewhere.test/" && !m_fake.GetInt("busy"); }, 5000));
        m_frame->SendMessage(WM_COMMAND, kHomePage);
        // The second case expects two tabs because the first case leaves only the one tab.
        ASSERT_TRUE(PumpUntil([&] { return m_frame->TabUrls().size() == c.tabs; }, 5000));
        CChildFrame* active = m_frame->GetActiveChildFrame();
        ASSERT_TRUE(active && active->m_pView);
        FakeBrowserDriver shown(active->m_pView->m_wndBrowser.m_hWnd);
        // The active tab is the new one when one opens, since SetUp sets m_bActiveNew.
        EXPECT_TRUE(PumpUntil([&] { return shown.Get("url") == L"about:home"; }, 5000));
        // With a new tab, the first tab keeps its page. Otherwise it is the tab that went home.
        EXPECT_EQ(c.homeInNew ? L"http://elsewhere.test/" : L"about:home", m_fake.Get("url"));
    }
}
