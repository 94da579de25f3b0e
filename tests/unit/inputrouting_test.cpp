// The main window's input routing on real windows: the keys of the address and search boxes,
// the tab strip's buttons and empty part, the wheel, application commands, tool tips, menu
// hover texts and activation, with tabs hosting the fake browser control.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "ClientCapture.h"
#include "DragInput.h"
#include "FakeBrowser.h"
#include "LanguageFile.h"
#include "TabStripFixture.h"
#include "TestSupport.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <algorithm>
#include <string>
#include <vector>

using plenqtest::FakeBrowserDriver;
using plenqtest::PostedCommands;

namespace {

// Removes the messages of one kind waiting for hwnd; their wParam values, in order.
std::vector<WPARAM> Take(HWND hwnd, UINT message)
{
    // PeekMessageA with PM_REMOVE runs until no message of this kind is left for hwnd, so the
    // queue is drained of them. Callers also use it only to empty the queue before a step, which
    // makes a later count reflect just that step.
    std::vector<WPARAM> taken;
    MSG msg;
    while (PeekMessageA(&msg, hwnd, message, message, PM_REMOVE)) taken.push_back(msg.wParam);
    return taken;
}

// A message as the queue gives it; a client-area mouse message without a point gets the
// screen point in the window's client coordinates.
MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen)
{
    // Only the client-area mouse range is converted. The wheel carries a screen point in its
    // lParam, and the WM_NC messages fall outside the range, so both keep the lParam they were
    // given.
    bool clientMouse = message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && message != WM_MOUSEWHEEL;
    // The conversion happens only when lParam is zero and there is a window. An explicit point of
    // (0,0) also encodes as zero and gets replaced. For example, a client origin at screen
    // (100,100) with screen point (130,105) gives lParam (30,5).
    if (clientMouse && hwnd && !lParam) {
        POINT client = screen;
        ScreenToClient(hwnd, &client);
        lParam = MAKELPARAM(client.x, client.y);
    }
    // The pt field takes the screen point and the time stays 0. The routing can therefore read a
    // position from lParam and from pt independently, and the posted-click test makes the two
    // differ on purpose.
    MSG msg = {hwnd, message, wParam, lParam, 0, screen};
    return msg;
}

// Records WM_NCLBUTTONDOWN sent to the frame instead of starting the system's move loop.
WNDPROC g_frameProc = nullptr;
// Holds the wParam (the hit-test code) of each WM_NCLBUTTONDOWN that reached the frame. It is
// global, so SetUp and some tests clear it before pressing.
std::vector<WPARAM> g_ncPresses;
// Answers WM_NCLBUTTONDOWN itself with 0 instead of passing it on. This keeps the default handling
// from entering its modal move or size loop, which would block the test. Every other message goes
// to the saved procedure.
LRESULT CALLBACK RecordingFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCLBUTTONDOWN) {
        g_ncPresses.push_back(wParam);
        return 0;
    }
    return CallWindowProcA(g_frameProc, hwnd, message, wParam, lParam);
}

// The item count of the open menu, read by a timer that then closes the menu.
int g_menuItems = -1;
// A thread timer callback. It runs while the code under test is inside a modal menu loop, which is
// the only way to look at the menu before that call returns.
void CALLBACK ReadAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    // The timer is killed first so the callback runs once even if the menu loop keeps dispatching
    // timer messages.
    KillTimer(nullptr, id);
    // "#32768" is the system class of popup menu windows, and FindWindowA returns the first such
    // window.
    if (HWND menuWindow = FindWindowA("#32768", nullptr)) {
        // MN_GETHMENU asks the menu window for the menu it shows. Its item count is what the test
        // then compares.
        HMENU menu = (HMENU)SendMessageA(menuWindow, MN_GETHMENU, 0, 0);
        g_menuItems = menu ? GetMenuItemCount(menu) : -2;
    }
    // EndMenu ends the tracking whether or not a menu window was found, so the tested call returns
    // and the test goes on.
    EndMenu();
}

// Adds to the tab strip fixture an address bar with its two combo boxes, places them, and
// subclasses the frame's window procedure so caption presses are recorded. TearDown undoes this in
// reverse order.
class InputRoutingTest : public plenqtest::TabStripTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp leaves m_frame unusable, so the rest of the setup is
        // skipped.
        plenqtest::TabStripTest::SetUp();
        if (HasFatalFailure()) return;
        CMainFrame* f = m_frame;
        // The routing finds the boxes through m_pAddressBox and m_pSearchBox, so these are pointed
        // at the bar's own combo boxes once CreateCombos has made them.
        ASSERT_TRUE(f->m_wndAddressBar.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0},
                                                32958));
        ASSERT_TRUE(f->m_wndAddressBar.CreateCombos());
        f->m_pAddressBox = &f->m_wndAddressBar.m_wndAddress;
        f->m_pSearchBox = &f->m_wndAddressBar.m_wndSearch;
        // The strip on top, the address bar below it.
        f->m_wndAddressBar.MoveWindow(0, 520, 780, 30, TRUE);
        // The address box spans x 0 to 400 and the search box x 420 to 620 within the bar. The
        // height of 250 gives their drop-down lists room to open.
        f->m_pAddressBox->MoveWindow(0, 2, 400, 250, TRUE);
        f->m_pSearchBox->MoveWindow(420, 2, 200, 250, TRUE);
        // The recorder is global and outlives each test, so it starts empty.
        g_ncPresses.clear();
        // The returned previous procedure is kept both for chaining and for restoring it in
        // TearDown.
        g_frameProc = (WNDPROC)SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)RecordingFrameProc);
        // Tests write m_bFullScreen directly, so the value from before the test is kept and
        // written back in TearDown.
        m_savedFullScreen = f->FrameOptions().m_bFullScreen;
    }
    void TearDown() override
    {
        // If a test destroyed the frame there is nothing to restore. Otherwise the flag and the
        // original procedure go back before the base class tears the frame down.
        if (IsWindow(m_hwnd)) {
            m_frame->FrameOptions().m_bFullScreen = m_savedFullScreen;
            SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)g_frameProc);
        }
        plenqtest::TabStripTest::TearDown();
    }
    CBrowserTabCtrl& Strip() { return m_frame->m_wndTab; }
    // Converts a point of the strip's client area to screen coordinates. The caption buttons are
    // found by distance from the strip's right edge.
    POINT StripToScreen(int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(Strip().m_hWnd, &p);
        return p;
    }
    // Returns the client width, since the client rectangle's left is 0. The button cases measure x
    // as w minus a distance.
    int StripWidth()
    {
        RECT r;
        Strip().GetClientRect(&r);
        return r.right;
    }
    // Runs a mouse message of the strip through the pre-translation at a strip point.
    BOOL StripMessage(UINT message, int x, int y, WPARAM wParam = 0)
    {
        // The message carries the strip point in lParam and its matching screen point in pt, so
        // the routing gets the same position whichever field it reads.
        POINT screen = StripToScreen(x, y);
        MSG msg = Message(Strip().m_hWnd, message, wParam, MAKELPARAM(x, y), screen);
        // The result is the pre-translation's answer. TRUE means the message was consumed and
        // would not be dispatched.
        return m_frame->PreTranslateMessage(&msg);
    }
    // Inner is the combo box inside the ComboBoxEx and Edit is its edit control. The key and wheel
    // tests address these, the windows that focus and input really land on.
    HWND Inner(CComboBoxEx* box) { return box->GetComboBoxCtrl()->m_hWnd; }
    HWND Edit(CComboBoxEx* box) { return box->GetEditCtrl()->m_hWnd; }
    // The focus requests waiting for a tab's frame.
    int FocusRequests(CChildFrame* frame) { return (int)Take(frame->m_hWnd, WM_FOCUS_VIEW).size(); }
    // Reads a value from the first fake browser control found under the tab's frame. With no
    // control it returns "<no control>", which matches no expected value, so the assertion fails
    // visibly.
    std::wstring FakeState(CChildFrame* frame, const char* key)
    {
        std::vector<HWND> fakes = FakeBrowserDriver::FindBelow(frame->m_hWnd);
        if (fakes.empty()) return L"<no control>";
        return FakeBrowserDriver(fakes[0]).Get(key);
    }
    // Parses the value as a decimal number. A missing control or a non-numeric text gives 0.
    long FakeInt(CChildFrame* frame, const char* key) { return wcstol(FakeState(frame, key).c_str(), nullptr, 10); }

    int m_savedFullScreen = 0;
};

// ---- Keys of the boxes -----------------------------------------------------------------

TEST_F(InputRoutingTest, BoxKeysActByFocusListAndText)
{
    // The tab must finish navigating before its URL can serve as the page's address in the cases
    // that compare the box text with it.
    CChildFrame* tab = Open("http://127.0.0.1:1/page");
    ASSERT_TRUE(tab);
    Settle(150);
    ASSERT_STREQ("http://127.0.0.1:1/page", (const char*)tab->m_pView->GetLocationURL());
    CComboBoxEx* address = m_frame->m_pAddressBox;
    CComboBoxEx* search = m_frame->m_pSearchBox;
    // Two items go into both lists so that each drop-down has something to open and show.
    for (const char* item : {"http://127.0.0.1:1/one", "http://127.0.0.1:1/two"}) {
        COMBOBOXEXITEMA it = {};
        it.mask = CBEIF_TEXT;
        it.iItem = -1;
        it.pszText = const_cast<char*>(item);
        address->InsertItem(&it);
        search->InsertItem(&it);
    }

    // The window the key is sent to. kNoBox sends it to the page view instead of to any box.
    enum Focus { kNoBox, kAddressEdit, kSearchEdit, kSearchCombo };
    // Which list, if any, is open when the key arrives.
    enum Drop { kClosed, kAddressList, kSearchList };
    // The effect each case checks after the key. kNothing only checks the answer and that no focus
    // request was posted.
    enum Action { kNothing, kFocusPage, kOpenTyped, kRestoreAddress, kListClosed };
    struct Case
    {
        const char* name;
        UINT key;
        Focus focus;
        Drop drop;
        bool textIsPage;  // the address box shows the page's address
        // The value PreTranslateMessage must return for the case.
        BOOL answer;
        Action action;
    };
    // Tab and escape move focus to the page when the box holds the page's address or is the search
    // box. Escape on edited address text puts the page's address back. With an open address list,
    // tab opens the typed address. Outside any box the keys are not taken.
    const Case cases[] = {
        {"tab in the search box", VK_TAB, kSearchEdit, kClosed, true, TRUE, kFocusPage},
        {"tab on the search combo", VK_TAB, kSearchCombo, kClosed, false, TRUE, kFocusPage},
        {"tab with the address list open", VK_TAB, kAddressEdit, kAddressList, false, TRUE, kOpenTyped},
        {"tab in the address box on the page's address", VK_TAB, kAddressEdit, kClosed, true, TRUE, kFocusPage},
        {"tab in the address box with other text", VK_TAB, kAddressEdit, kClosed, false, FALSE, kNothing},
        {"tab elsewhere", VK_TAB, kNoBox, kClosed, true, FALSE, kNothing},
        {"escape with the address list open", VK_ESCAPE, kAddressEdit, kAddressList, false, TRUE, kListClosed},
        {"escape with the search list open", VK_ESCAPE, kSearchEdit, kSearchList, true, TRUE, kListClosed},
        {"escape on edited address text", VK_ESCAPE, kAddressEdit, kClosed, false, TRUE, kRestoreAddress},
        {"escape on the page's address", VK_ESCAPE, kAddressEdit, kClosed, true, TRUE, kFocusPage},
        {"escape in the search box", VK_ESCAPE, kSearchEdit, kClosed, true, TRUE, kFocusPage},
        {"escape elsewhere", VK_ESCAPE, kNoBox, kClosed, true, FALSE, kNothing},
        {"delete without an open list", VK_DELETE, kAddressEdit, kClosed, true, FALSE, kNothing},
        {"enter is no box key", VK_RETURN, kAddressEdit, kClosed, false, FALSE, kNothing},
    };
    const char* kTyped = "http://127.0.0.1:1/typed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are closed at the start of each case so an open list cannot carry over from
        // the previous one.
        address->SendMessage(CB_SHOWDROPDOWN, FALSE);
        search->SendMessage(CB_SHOWDROPDOWN, FALSE);
        Settle(20);
        // kNoBox focuses the tab's view window, so the key arrives from outside both boxes.
        HWND focus = c.focus == kAddressEdit ? Edit(address)
                   : c.focus == kSearchEdit  ? Edit(search)
                   : c.focus == kSearchCombo ? Inner(search)
                                             : tab->m_pView->m_hWnd;
        SetFocus(focus);
        // The text is set after the focus moves so that focusing cannot change it before the key.
        address->SetWindowText(c.textIsPage ? "http://127.0.0.1:1/page" : kTyped);
        if (c.drop == kAddressList) address->SendMessage(CB_SHOWDROPDOWN, TRUE);
        if (c.drop == kSearchList) search->SendMessage(CB_SHOWDROPDOWN, TRUE);
        // With the address list open the typed address is written again, so the edit holds it
        // whatever opening the list selected.
        if (c.drop == kAddressList) address->SetWindowText(kTyped);
        // Drains focus requests posted before the key, so the count taken right after reflects
        // only this key.
        FocusRequests(tab);

        // A key message is not in the mouse range, so Message leaves lParam 0. The target is
        // whatever window actually holds the focus.
        MSG msg = Message(GetFocus(), WM_KEYDOWN, c.key, 0, POINT{0, 0});
        EXPECT_EQ(c.answer, m_frame->PreTranslateMessage(&msg));
        int requests = FocusRequests(tab);
        // Opening the typed address may focus the page itself.
        if (c.action != kOpenTyped) EXPECT_EQ(c.action == kFocusPage ? 1 : 0, requests);
        // Escape with a list open must close it. Both boxes are checked, so neither list may still
        // be open.
        if (c.action == kListClosed) {
            EXPECT_EQ(0, address->SendMessage(CB_GETDROPPEDSTATE));
            EXPECT_EQ(0, search->SendMessage(CB_GETDROPPEDSTATE));
        }
        CString text;
        address->GetWindowText(text);
        if (c.action == kRestoreAddress) EXPECT_STREQ("http://127.0.0.1:1/page", (const char*)text);
        // Opening the typed address is checked in the fake control. The tab then goes back to the
        // page, so later cases whose textIsPage is true really hold the page's address.
        if (c.action == kOpenTyped) {
            Settle(150);
            EXPECT_EQ(L"http://127.0.0.1:1/typed", FakeState(tab, "url"));
            tab->m_pView->Navigate2("http://127.0.0.1:1/page");
            Settle(150);
        }
    }
    // Leaves both lists closed for the tests that follow.
    address->SendMessage(CB_SHOWDROPDOWN, FALSE);
    search->SendMessage(CB_SHOWDROPDOWN, FALSE);
}

TEST_F(InputRoutingTest, DeleteInAnOpenListRemovesTheItemAndItsKeywordAndSelectsItsPlace)
{
    // One deletion case: the index selected in the open list, the items expected to remain, the
    // expected selection afterwards, and the expected keyword list.
    struct Case
    {
        int selected;
        const char* left;  // items left, joined by "|"
        int selection;
        const char* keywords;  // the keyword list left by the search box's delete
    };
    // The keyword list is shorter than the box: the third item has no keyword to lose.
    const Case cases[] = {{0, "b|c", 0, "kb"}, {1, "a|c", 1, "ka"}, {2, "a|b", 1, "ka|kb"}};
    // A title is stored for "a" so the end of the test can show the typed-address table keeps it
    // after "a" left the box.
    m_frame->AddressInputPart().m_typedUrlTitles.SetAt("a", "title of a");
    // The same cases run on the address box and then on the search box. Only the search box is
    // expected to touch the keyword list.
    for (bool inSearch : {false, true}) {
        CComboBoxEx* box = inSearch ? m_frame->m_pSearchBox : m_frame->m_pAddressBox;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(inSearch ? "search " : "address ") + std::to_string(c.selected));
            // Each case starts from three items "a", "b", "c" and the two keywords "ka", "kb".
            box->SendMessage(CB_RESETCONTENT);
            m_frame->AddressInputPart().m_searchKeywords.RemoveAll();
            m_frame->AddressInputPart().m_searchKeywords.AddTail("ka");
            m_frame->AddressInputPart().m_searchKeywords.AddTail("kb");
            for (const char* item : {"a", "b", "c"}) {
                COMBOBOXEXITEMA it = {};
                it.mask = CBEIF_TEXT;
                it.iItem = -1;
                it.pszText = const_cast<char*>(item);
                box->InsertItem(&it);
            }
            // Delete only counts as a list deletion with the list open and an item selected, so
            // the edit is focused, the list dropped and the case's index selected.
            SetFocus(Edit(box));
            box->SendMessage(CB_SHOWDROPDOWN, TRUE);
            box->SendMessage(CB_SETCURSEL, c.selected);
            MSG msg = Message(GetFocus(), WM_KEYDOWN, VK_DELETE, 0, POINT{0, 0});
            // For example, deleting index 2 of three items leaves "a|b". The selection moves to
            // index 1, the new last item, and the keyword list keeps "ka|kb".
            EXPECT_TRUE(m_frame->PreTranslateMessage(&msg));
            std::string left;
            // Joins the remaining item texts with "|" so they compare against the case's string.
            for (int i = 0; i < (int)box->SendMessage(CB_GETCOUNT); ++i) {
                CString text;
                box->GetItemText(i, text);
                left += (i ? "|" : "") + std::string((const char*)text);
            }
            EXPECT_EQ(c.left, left);
            EXPECT_EQ(c.selection, (int)box->SendMessage(CB_GETCURSEL));
            std::string keywords;
            // Walks the keyword list from its head and joins the entries the same way.
            for (POSITION pos = m_frame->AddressInputPart().m_searchKeywords.GetHeadPosition(); pos;)
                keywords += (keywords.empty() ? "" : "|") + std::string((const char*)m_frame->AddressInputPart().m_searchKeywords.GetNext(pos));
            // The address box's delete leaves the keywords alone.
            EXPECT_EQ(inSearch ? c.keywords : "ka|kb", keywords);
            // Closes the list before the next case resets the box.
            box->SendMessage(CB_SHOWDROPDOWN, FALSE);
        }
    }
    // The typed-address table keeps what the box lost.
    CString title;
    // Lookup returns TRUE only if the entry for "a" is still in the table.
    EXPECT_TRUE(m_frame->AddressInputPart().m_typedUrlTitles.Lookup("a", title));
    // The last item of a list goes too; an empty list has nothing to delete.
    CComboBoxEx* box = m_frame->m_pAddressBox;
    // A box with a single item, selected in the open list.
    box->SendMessage(CB_RESETCONTENT);
    COMBOBOXEXITEMA it = {};
    it.mask = CBEIF_TEXT;
    it.iItem = -1;
    it.pszText = const_cast<char*>("only");
    box->InsertItem(&it);
    box->SendMessage(CB_SHOWDROPDOWN, TRUE);
    box->SendMessage(CB_SETCURSEL, 0);
    MSG msg = Message(GetFocus(), WM_KEYDOWN, VK_DELETE, 0, POINT{0, 0});
    EXPECT_TRUE(m_frame->PreTranslateMessage(&msg));
    // Deleting the only item leaves the box empty.
    EXPECT_EQ(0, box->SendMessage(CB_GETCOUNT));
    // The same message again finds nothing to delete, so it is not taken.
    EXPECT_FALSE(m_frame->PreTranslateMessage(&msg));
    box->SendMessage(CB_SHOWDROPDOWN, FALSE);
}

TEST_F(InputRoutingTest, WithoutATabOrASelectionTheBoxKeysLeaveThePageAlone)
{
    CComboBoxEx* address = m_frame->m_pAddressBox;
    CComboBoxEx* search = m_frame->m_pSearchBox;
    // Each box gets one item. The counts checked after every key show that nothing was removed.
    for (CComboBoxEx* box : {address, search}) {
        COMBOBOXEXITEMA it = {};
        it.mask = CBEIF_TEXT;
        it.iItem = -1;
        it.pszText = const_cast<char*>("http://127.0.0.1:1/item");
        box->InsertItem(&it);
    }
    struct Case
    {
        const char* name;
        UINT key;
        CComboBoxEx* focus;
        CComboBoxEx* dropped;
        BOOL answer;
    };
    // Without a tab the address box's tab and escape are not taken, while the search box's are.
    // Delete in an open list with no selection is not taken in either box.
    const Case cases[] = {
        {"escape in the address box without a tab", VK_ESCAPE, address, nullptr, FALSE},
        {"tab in the address box without a tab", VK_TAB, address, nullptr, FALSE},
        {"tab in the search box without a tab", VK_TAB, search, nullptr, TRUE},
        {"escape in the search box without a tab", VK_ESCAPE, search, nullptr, TRUE},
        {"delete in the open address list without a selection", VK_DELETE, address, address, FALSE},
        {"delete in the open search list without a selection", VK_DELETE, search, search, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(Edit(c.focus));
        address->SetWindowText("http://127.0.0.1:1/typed");
        if (c.dropped) {
            c.dropped->SendMessage(CB_SHOWDROPDOWN, TRUE);
            // CB_SETCURSEL with -1 clears the selection, so delete has no item to act on.
            c.dropped->SendMessage(CB_SETCURSEL, (WPARAM)-1);
        }
        MSG msg = Message(GetFocus(), WM_KEYDOWN, c.key, 0, POINT{0, 0});
        EXPECT_EQ(c.answer, m_frame->PreTranslateMessage(&msg));
        // Both counts staying at 1 show that delete removed nothing.
        EXPECT_EQ(1, (int)address->SendMessage(CB_GETCOUNT));
        EXPECT_EQ(1, (int)search->SendMessage(CB_GETCOUNT));
        if (c.dropped) c.dropped->SendMessage(CB_SHOWDROPDOWN, FALSE);
        CString text;
        address->GetWindowText(text);
        // The typed text staying unchanged shows that escape did not put a page's address back,
        // since there is no tab.
        EXPECT_STREQ("http://127.0.0.1:1/typed", (const char*)text);
    }
}

// ---- The tab strip ---------------------------------------------------------------------

TEST_F(InputRoutingTest, CaptionButtonsAtTheirEdges)
{
    // Button positions are measured from this width.
    const int w = StripWidth();
    // What a press is expected to cause. kDrag means it was passed on as a caption press to the
    // frame.
    enum Posted { kNone, kMinimize, kMaximize, kClose, kDrag };
    struct Case
    {
        int x, y;
        Posted posted;
    };
    // By these cases minimize spans w-95 to w-70, maximize w-69 to w-45 and close w-44 to w-2,
    // each for y 5 to 17. The edges w-96 and w-1 and the row y 18 are the empty strip. For
    // example, w-70 is 70 from the right and still minimizes, while w-69 maximizes.
    const Case cases[] = {
        {w - 96, 5, kDrag},      {w - 95, 5, kMinimize}, {w - 70, 17, kMinimize}, {w - 69, 5, kMaximize},
        {w - 45, 5, kMaximize},  {w - 44, 5, kClose},    {w - 2, 17, kClose},     {w - 1, 5, kDrag},
        {w - 80, 18, kDrag},     {w - 50, 18, kDrag},    {w - 20, 18, kDrag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(w - c.x) + " from the right, y " + std::to_string(c.y));
        // Maximizing sets the full-screen flag, so it is cleared before each case.
        m_frame->FrameOptions().m_bFullScreen = 0;
        g_ncPresses.clear();
        // Every press is taken, including one on the empty strip, which is expected to reach the
        // frame as a WM_NCLBUTTONDOWN caught by the recorder.
        EXPECT_TRUE(StripMessage(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON));
        // Both kinds are drained, so each case counts only its own posts.
        std::vector<WPARAM> sys = Take(m_hwnd, WM_SYSCOMMAND);
        std::vector<WPARAM> close = Take(m_hwnd, WM_CLOSE);
        EXPECT_EQ(c.posted == kMinimize ? 1u : 0u, (unsigned)std::count(sys.begin(), sys.end(), (WPARAM)SC_MINIMIZE));
        EXPECT_EQ(c.posted == kMaximize ? 1u : 0u, (unsigned)std::count(sys.begin(), sys.end(), (WPARAM)SC_MAXIMIZE));
        EXPECT_EQ(c.posted == kClose ? 1u : 0u, close.size());
        EXPECT_EQ(c.posted == kDrag ? 1u : 0u, g_ncPresses.size());
        if (!g_ncPresses.empty()) EXPECT_EQ((WPARAM)HTCAPTION, g_ncPresses[0]);
        // Maximising sets the full-screen flag, minimising clears it.
        if (c.posted == kMaximize) EXPECT_EQ(1, m_frame->FrameOptions().m_bFullScreen);
    }
    // Button 1 while full screen is on clears the flag.
    m_frame->FrameOptions().m_bFullScreen = 1;
    // w-80 lies on the first button. With full screen on it clears the flag.
    EXPECT_TRUE(StripMessage(WM_LBUTTONDOWN, w - 80, 5, MK_LBUTTON));
    EXPECT_EQ(0, m_frame->FrameOptions().m_bFullScreen);
    // Drains the SC_MINIMIZE this press posted so it does not reach later checks.
    Take(m_hwnd, WM_SYSCOMMAND);
}

TEST_F(InputRoutingTest, ButtonsAreTestedWhereTheStripDrawsThemEvenBelowTheAddressBar)
{
    // The address bar on top, the strip below it: a press on the right end of the address bar
    // is no caption button.
    m_frame->m_wndAddressBar.MoveWindow(0, 0, 780, 38, TRUE);
    // The strip now sits at y 40 and the address bar covers y 0 to 38 of the frame.
    Strip().MoveWindow(0, 40, 780, 38, TRUE);
    Settle(30);
    const int w = StripWidth();
    // A point in the frame's client area that falls on the address bar where a close button would
    // be if buttons were measured from the frame's top.
    POINT onBar = {w - 50, 10};
    ClientToScreen(m_hwnd, &onBar);
    // lParam 0 lets Message turn the screen point into address-bar client coordinates, as the
    // queue would give them.
    MSG msg = Message(m_frame->m_wndAddressBar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0, onBar);
    EXPECT_FALSE(m_frame->PreTranslateMessage(&msg));
    EXPECT_TRUE(Take(m_hwnd, WM_CLOSE).empty());
    EXPECT_TRUE(Take(m_hwnd, WM_SYSCOMMAND).empty());
    EXPECT_TRUE(g_ncPresses.empty());
    // The strip's own close button still closes.
    EXPECT_TRUE(StripMessage(WM_LBUTTONDOWN, w - 30, 5, MK_LBUTTON));
    EXPECT_EQ(1u, Take(m_hwnd, WM_CLOSE).size());
}

TEST_F(InputRoutingTest, APostedClickActsWhereItsOwnPointIsNotWhereThePointerRests)
{
    ASSERT_TRUE(Open("http://127.0.0.1:1/a"));
    Settle(100);
    // The pointer rests on the close button; the click names a point on the tab.
    const int w = StripWidth();
    // TabPoint gives a strip client point on tab 0.
    POINT tab = TabPoint(0);
    // lParam names the tab while pt lies on the close button. The answer FALSE and the absent
    // WM_CLOSE show the routing goes by lParam.
    MSG msg = Message(Strip().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.x, tab.y), StripToScreen(w - 30, 5));
    EXPECT_FALSE(m_frame->PreTranslateMessage(&msg));
    EXPECT_TRUE(Take(m_hwnd, WM_CLOSE).empty());
    EXPECT_TRUE(g_ncPresses.empty());
    // And the other way round.
    msg = Message(Strip().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w - 30, 5), StripToScreen(tab.x, tab.y));
    EXPECT_TRUE(m_frame->PreTranslateMessage(&msg));
    EXPECT_EQ(1u, Take(m_hwnd, WM_CLOSE).size());
}

TEST_F(InputRoutingTest, TabsAreHitBelowTheStripsTopMargin)
{
    ASSERT_TRUE(Open("http://127.0.0.1:1/a"));
    ASSERT_TRUE(Open("http://127.0.0.1:1/b"));
    Settle(100);
    RECT item;
    // The rectangle of tab 1 is used, so a point just above or below it hits no other tab.
    ASSERT_TRUE(Strip().GetItemRect(1, &item));
    // The horizontal middle keeps every tested point inside the tab's width.
    const int x = (item.left + item.right) / 2;
    struct Case
    {
        int fullScreen;
        UINT message;
        int shift;  // how far the point is moved up
    };
    // The tab's hit area is taken to be its item rectangle moved down by the shift: 12 normally, 2
    // in full screen for a left press and 0 in full screen for a right double click.
    const Case cases[] = {{0, WM_LBUTTONDOWN, 12}, {0, WM_RBUTTONDBLCLK, 12}, {1, WM_LBUTTONDOWN, 2},
                          {1, WM_RBUTTONDBLCLK, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fullScreen) + " " + std::to_string(c.message));
        m_frame->FrameOptions().m_bFullScreen = c.fullScreen;
        // Each edge of the tab, moved down by the shift: just inside is the tab, just outside
        // the empty strip (points outside the strip are left out).
        struct Point
        {
            int y;
            int onTab;
        };
        const Point points[] = {{item.top + c.shift - 1, 0}, {item.top + c.shift, 1},
                                {item.bottom + c.shift - 1, 1}, {item.bottom + c.shift, 0}};
        for (const Point& p : points) {
            // Points above 0 or at 38 and below are skipped, since the strip is 38 high here.
            if (p.y < 0 || p.y >= 38) continue;
            SCOPED_TRACE(p.y);
            int onTab = p.onTab;
            g_ncPresses.clear();
            PostedCommands posted;
            // The button flag matches the message: MK_LBUTTON for the press, MK_RBUTTON for the
            // double click.
            BOOL taken = StripMessage(c.message, x, p.y, c.message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON);
            Settle(10);
            // A point on the tab is left for the tab control, and a point on the empty strip is
            // taken.
            EXPECT_EQ(!onTab, taken != FALSE) << "on tab " << onTab;
            // On the empty strip a left press becomes a caption press to the frame, while a right
            // double click posts command 32773.
            if (c.message == WM_LBUTTONDOWN) EXPECT_EQ(onTab ? 0u : 1u, g_ncPresses.size());
            else EXPECT_EQ(onTab ? 0 : 1, posted.Count(m_hwnd, 32773));
        }
    }
}

TEST_F(InputRoutingTest, StripClicksAndTheWheel)
{
    ASSERT_TRUE(Open("http://127.0.0.1:1/a"));
    Settle(100);
    // Repaint lays out the strip so m_rcNewTab has its real position.
    Repaint();
    RECT newTab = Strip().m_rcNewTab;
    ASSERT_LT(newTab.left, newTab.right);
    const int w = StripWidth();
    PostedCommands posted;

    // The new-tab button opens a blank tab and loses its hover.
    Strip().m_bNewTabHover = 1;
    // A press on the new-tab button is taken and clears the hover flag that was set just before.
    EXPECT_TRUE(StripMessage(WM_LBUTTONDOWN, newTab.left + 3, newTab.top + 3, MK_LBUTTON));
    EXPECT_EQ(0, Strip().m_bNewTabHover);
    // A double click there is no full-screen switch; on the empty strip it is.
    m_frame->FrameOptions().m_bFullScreen = 0;
    // The double click on the new-tab button is not taken and leaves full screen off.
    EXPECT_FALSE(StripMessage(WM_LBUTTONDBLCLK, newTab.left + 3, newTab.top + 3, MK_LBUTTON));
    EXPECT_EQ(0, m_frame->FrameOptions().m_bFullScreen);
    // The right double click on the empty strip is taken.
    EXPECT_TRUE(StripMessage(WM_RBUTTONDBLCLK, w - 150, 5, MK_RBUTTON));
    // The wheel over the strip: away from the user the previous tab, towards the next.
    POINT inside = StripToScreen(w - 150, 10);
    // The wheel's lParam holds the screen point itself, so Message leaves it as given.
    MSG wheel = Message(Strip().m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(inside.x, inside.y), inside);
    EXPECT_TRUE(m_frame->PreTranslateMessage(&wheel));
    // The cast stores -120 in the high word, a notch towards the user.
    wheel.wParam = MAKEWPARAM(0, (WORD)-120);
    EXPECT_TRUE(m_frame->PreTranslateMessage(&wheel));
    Settle(20);
    // The four taken messages posted one command each: 32772, 32773, 32934 and 32935, with nothing
    // else posted.
    EXPECT_EQ(1, posted.Count(m_hwnd, 32772));
    EXPECT_EQ(1, posted.Count(m_hwnd, 32773));
    EXPECT_EQ(1, posted.Count(m_hwnd, 32934));
    EXPECT_EQ(1, posted.Count(m_hwnd, 32935));
    EXPECT_EQ(4, posted.Total());
    // Outside the strip nothing of this happens.
    POINT below = StripToScreen(w - 150, 200);
    // Double clicks and a right button up at a point 200 pixels below the strip's top, outside the
    // strip, are none of them taken.
    for (UINT message : {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_RBUTTONUP}) {
        // The messages go to the frame itself, and lParam becomes the frame's client point.
        MSG msg = Message(m_hwnd, message, 0, 0, below);
        EXPECT_FALSE(m_frame->PreTranslateMessage(&msg)) << message;
    }
    Settle(20);
    // The total still at four shows nothing further was posted.
    EXPECT_EQ(4, posted.Total());
    EXPECT_EQ(0, m_frame->FrameOptions().m_bFullScreen);
}

TEST_F(InputRoutingTest, RightClickOnTheEmptyStripShowsMenu332)
{
    // The menu is tracked modally: a timer reads it and closes it.
    g_menuItems = -1;
    // A thread timer with its callback, because the right button up tracks the menu modally and
    // StripMessage returns only once the callback closes it.
    UINT_PTR timer = SetTimer(nullptr, 0, 300, ReadAndCloseMenu);
    // The menu is loaded from the program's resources, so the resource handle is switched for the
    // call and restored after it.
    HINSTANCE savedResources = AfxGetResourceHandle();
    ASSERT_TRUE(plenqtest::ProgramResources());
    AfxSetResourceHandle(plenqtest::ProgramResources());
    const int w = StripWidth();
    // The right button up on the empty strip is taken and shows the menu. The call returns after
    // ReadAndCloseMenu has read and closed it.
    EXPECT_TRUE(StripMessage(WM_RBUTTONUP, w - 150, 5));
    AfxSetResourceHandle(savedResources);
    // Killing the timer covers a run where no menu appeared and the callback never fired.
    KillTimer(nullptr, timer);
    // More than 20 items means the full menu was shown and read. -1 or -2 would mean no menu was
    // found.
    EXPECT_GT(g_menuItems, 20);
    // Not on a caption button.
    EXPECT_FALSE(StripMessage(WM_RBUTTONUP, w - 30, 5));
}

// Every command id of a menu and its submenus.
void CollectIds(HMENU menu, std::vector<UINT>& ids)
{
    // Recurses into submenus before looking at an item's id. Separators have id 0 and are left
    // out.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) CollectIds(sub, ids);
        else if (UINT id = GetMenuItemID(menu, i)) ids.push_back(id);
    }
}

TEST(StripMenuResource, HoldsTheWindowsViewCommands)
{
    ASSERT_TRUE(plenqtest::ProgramResources());
    // Menu resource 332 is the one the strip's right click shows. Its first submenu is the popup.
    HMENU menu = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(332));
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    std::vector<UINT> ids;
    CollectIds(popup, ids);
    // Each listed command id must appear exactly once in the popup and its submenus.
    for (UINT id : {33106u, 32780u, 32963u, 33258u, 32842u, 32964u, 32969u, 33138u, 32975u, 33220u, 33008u, 33136u,
                    33134u, 33231u, 32778u, 32879u, 32779u, 32876u, 33157u, 32845u, 32807u, 32796u, 57664u, 57665u})
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), id)) << id;
    // Full screen and exit with their own texts.
    char text[64] = "";
    // Reads the item text by command id, so its position in the menu does not matter.
    GetMenuStringA(popup, 32845, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("\xC8\xAB\xC6\xC1\xCF\xD4\xCA\xBE(&F)\tF11", text);  // 全屏显示
    DestroyMenu(menu);
}

TEST_F(InputRoutingTest, HoverFlagsFollowTheCursorOverTheButtons)
{
    // Repaint lays out the button rectangles and m_rcNewTab that the cases use.
    Repaint();
    const int w = StripWidth();
    RECT newTab = Strip().m_rcNewTab;
    struct Case
    {
        int x, y;
        int hover[4];  // buttons 1, 2, 3, new tab
    };
    // x = w-80, w-60 and w-30 fall on buttons 1, 2 and 3. The point just inside the new-tab button
    // lights it, and w-150 on the empty strip lights nothing.
    const Case cases[] = {
        {w - 80, 5, {1, 0, 0, 0}},
        {w - 60, 5, {0, 1, 0, 0}},
        {w - 30, 5, {0, 0, 1, 0}},
        {newTab.left + 2, newTab.top + 2, {0, 0, 0, 1}},
        {w - 150, 5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Set every flag first: the move leaves only its own.
        for (int i = 0; i < 3; ++i) Strip().m_bButtonHover[i] = 1;
        Strip().m_bNewTabHover = 1;
        // Moves are not taken. They only update the hover flags.
        EXPECT_FALSE(StripMessage(WM_MOUSEMOVE, c.x, c.y));
        EXPECT_EQ(c.hover[0], Strip().m_bButtonHover[0]);
        EXPECT_EQ(c.hover[1], Strip().m_bButtonHover[1]);
        EXPECT_EQ(c.hover[2], Strip().m_bButtonHover[2]);
        EXPECT_EQ(c.hover[3], Strip().m_bNewTabHover);
    }
    // A move outside the strip leaves the flags; the strip's mouse-leave clears them.
    Strip().m_bButtonHover[2] = 1;
    // The point is 300 pixels below the strip's top, outside it. The move goes to the frame, whose
    // routing leaves the strip's flags alone.
    POINT below = StripToScreen(10, 300);
    MSG move = Message(m_hwnd, WM_MOUSEMOVE, 0, 0, below);
    EXPECT_FALSE(m_frame->PreTranslateMessage(&move));
    EXPECT_EQ(1, Strip().m_bButtonHover[2]);
    // The mouse-leave is addressed to the strip itself and is not taken either.
    MSG leave = Message(Strip().m_hWnd, WM_MOUSELEAVE, 0, 0, below);
    EXPECT_FALSE(m_frame->PreTranslateMessage(&leave));
    EXPECT_EQ(0, Strip().m_bButtonHover[2]);
}

TEST_F(InputRoutingTest, FullScreenRevealsTheTaskbarAtTheScreensBottomEdge)
{
    // A stand-in taskbar of this process, below the frame.
    HWND taskbar = CreateWindowExA(WS_EX_TOOLWINDOW, "Static", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                   nullptr);
    // This window is destroyed again before the tray is checked, and only the tray takes part in
    // the test.
    ASSERT_TRUE(taskbar);
    // A window class under the taskbar's name is registered, so the routing's raising can be seen
    // in the z-order.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Shell_TrayWnd";
    RegisterClassA(&wc);
    HWND tray = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 20, nullptr,
                                nullptr, nullptr, nullptr);
    DestroyWindow(taskbar);
    ASSERT_TRUE(tray);
    // Which of the two windows is nearer the top of the z-order.
    auto trayAbove = [&] {
        // Walks the top-level windows from the top of the z-order. Whichever of the two comes
        // first is the higher.
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h == tray) return true;
            if (h == m_hwnd) return false;
        }
        return false;
    };
    // Bringing the frame to the top, taking away any topmost state and bringing it to the top
    // again means the test starts with the frame above the tray.
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_FALSE(trayAbove());
    // The screen's height, so the moves aim at its last rows.
    const int h = GetSystemMetrics(SM_CYSCREEN);
    m_frame->FrameOptions().m_bFullScreen = 1;
    // Moves go to the frame with lParam 0, so Message fills in the frame's client point for the
    // given screen point.
    auto move = [&](int y) {
        MSG msg = Message(m_hwnd, WM_MOUSEMOVE, 0, 0, POINT{300, y});
        EXPECT_FALSE(m_frame->PreTranslateMessage(&msg));
    };
    // By these expectations, each move within the last three rows switches which window is on top:
    // h-3 raises the tray, h-2 brings the frame back, and h-1 raises the tray again. A move to y
    // 100 brings the frame back.
    move(h - 4);  // not below the edge yet
    EXPECT_FALSE(trayAbove());
    move(h - 3);
    EXPECT_TRUE(trayAbove());
    move(h - 2);  // the next move brings the browser back
    EXPECT_FALSE(trayAbove());
    move(h - 1);
    EXPECT_TRUE(trayAbove());
    move(100);
    EXPECT_FALSE(trayAbove());
    // Outside full screen nothing moves.
    m_frame->FrameOptions().m_bFullScreen = 0;
    // With full screen off, even the last row raises nothing.
    move(h - 1);
    EXPECT_FALSE(trayAbove());
    DestroyWindow(tray);
    // Removes the class registered above so it cannot linger for later tests.
    UnregisterClassA("Shell_TrayWnd", nullptr);
}

// ---- Other steps of the pre-translation ------------------------------------------------

TEST_F(InputRoutingTest, CaptionDoubleClicksSwitchFullScreenAndDroppedTabsMoveToANewInstance)
{
    // A press on the maximize button in the frame's caption is taken and switches full screen. A
    // second press switches it back, and a press on the plain caption is not taken.
    int before = m_frame->FrameOptions().m_bFullScreen;
    MSG msg = Message(m_hwnd, WM_NCLBUTTONDOWN, HTMAXBUTTON, 0, POINT{10, 10});
    EXPECT_TRUE(m_frame->PreTranslateMessage(&msg));
    EXPECT_NE(before, m_frame->FrameOptions().m_bFullScreen);
    EXPECT_TRUE(m_frame->PreTranslateMessage(&msg));
    EXPECT_EQ(before, m_frame->FrameOptions().m_bFullScreen);
    msg.wParam = HTCAPTION;
    EXPECT_FALSE(m_frame->PreTranslateMessage(&msg));
    EXPECT_EQ(before, m_frame->FrameOptions().m_bFullScreen);

    // A tab dragged with its picture showing and released outside the window.
    CDragImgStatic& image = Strip().m_wndDragImage;
    // Without the drag picture window the drop part cannot run, so the test stops there.
    if (!image.GetSafeHwnd()) GTEST_SKIP() << "no drag picture window";
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        // The strip is put in its dragging state with no tab under the pointer, and the picture is
        // shown without activation.
        Strip().m_bDragging = 1;
        Strip().m_nHoverTab = -1;
        image.ShowWindow(SW_SHOWNA);
        RECT r;
        GetWindowRect(m_hwnd, &r);
        // The outside release lies 20 pixels right of the frame's window, and the inside one lies
        // within it.
        POINT release = outside ? POINT{r.right + 20, r.top + 10} : POINT{r.left + 50, r.top + 200};
        MSG up = Message(m_hwnd, WM_LBUTTONUP, 0, 0, release);
        // Only the effects are checked here, not the answer.
        m_frame->PreTranslateMessage(&up);
        EXPECT_FALSE(image.IsWindowVisible());
        // A release inside leaves the drag state on. A release outside ends it and posts
        // IM_NEW_PROCESS.
        EXPECT_EQ(outside ? 0 : 1, Strip().m_bDragging);
        std::vector<WPARAM> internal = Take(m_hwnd, WM_FRAME_INTERNAL);
        EXPECT_EQ(outside ? 1 : 0, (int)std::count(internal.begin(), internal.end(), (WPARAM)IM_NEW_PROCESS));
    }
    // Clears the drag state this test set, so it does not reach later tests.
    Strip().m_bDragging = 0;
}

TEST_F(InputRoutingTest, TheBottomEdgeShowsAHiddenStatusBarAndOutsideWindowsReachTheChain)
{
    // The pointer on the window's bottom edge asks for the hidden status bar.
    ASSERT_TRUE(m_frame->m_wndStatusBar.Create(m_frame, WS_CHILD | CBRS_BOTTOM, 59393));
    // The bar handle is expected as the lParam of the posted command.
    HWND bar = m_frame->m_wndStatusBar.m_hWnd;
    struct Case
    {
        WPARAM hit;
        bool visible;
        bool posted;
    };
    // Only HTBOTTOM with the bar hidden posts a command. A shown bar, the bottom-left corner and
    // the client area post none.
    const Case cases[] = {{HTBOTTOM, false, true}, {HTBOTTOM, true, false}, {HTBOTTOMLEFT, false, false},
                          {HTCLIENT, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hit) + (c.visible ? " shown" : " hidden"));
        m_frame->m_wndStatusBar.ShowWindow(c.visible ? SW_SHOWNA : SW_HIDE);
        // A non-client message keeps lParam 0, and the pointer's position travels in pt.
        MSG msg = Message(m_hwnd, WM_NCMOUSEMOVE, c.hit, 0, POINT{100, 559});
        EXPECT_FALSE(m_frame->PreTranslateMessage(&msg));
        std::vector<MSG> posted;
        MSG m;
        while (PeekMessageA(&m, m_hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted.push_back(m);
        // Exactly one WM_COMMAND, with id 59393 and the bar as its sender, is expected when the
        // bar is hidden.
        ASSERT_EQ(c.posted ? 1u : 0u, posted.size());
        if (c.posted) {
            EXPECT_EQ(59393u, LOWORD(posted[0].wParam));
            EXPECT_EQ((LPARAM)bar, posted[0].lParam);
        }
    }

    // A double click on the caption of a window that is not maximised switches full screen,
    // also for a window outside the main window: the loop offers it to the frame last.
    CWnd* savedMain = theApp.m_pMainWnd;
    // The application's pre-translation routes to the frame only through m_pMainWnd, so it is set
    // for this part and restored at the end.
    theApp.m_pMainWnd = m_frame;
    // A captioned popup owned by nothing, so the double click comes from a window outside the
    // frame.
    HWND outside = CreateWindowExA(WS_EX_TOOLWINDOW, "Static", "outside", WS_POPUP | WS_CAPTION, 0, 0, 100, 60, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(outside);
    int before = m_frame->FrameOptions().m_bFullScreen;
    MSG dbl = Message(outside, WM_NCLBUTTONDBLCLK, HTCAPTION, 0, POINT{10, 10});
    // The application's pre-translation takes the double click on the outside window's caption and
    // switches the frame's full screen.
    EXPECT_TRUE(theApp.PreTranslateMessage(&dbl));
    EXPECT_NE(before, m_frame->FrameOptions().m_bFullScreen);
    // OnFullScreen switches back, so the state returns to the value from before.
    m_frame->OnFullScreen();
    EXPECT_EQ(before, m_frame->FrameOptions().m_bFullScreen);
    // Switching full screen may leave the frame maximized, so it is restored first and the
    // following check holds.
    if (m_frame->IsZoomed()) m_frame->ShowWindow(SW_SHOWNOACTIVATE);
    // A maximised main window keeps its state.
    ASSERT_FALSE(m_frame->IsZoomed());
    {
        m_frame->ShowWindow(SW_SHOWMAXIMIZED);
        ASSERT_TRUE(m_frame->IsZoomed());
        // With the frame maximized the same double click is not taken and full screen stays as it
        // was.
        EXPECT_FALSE(theApp.PreTranslateMessage(&dbl));
        EXPECT_EQ(before, m_frame->FrameOptions().m_bFullScreen);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // Restores the main window and removes the outside window.
    theApp.m_pMainWnd = savedMain;
    DestroyWindow(outside);
}

// ---- Wheel and application commands -----------------------------------------------------

TEST_F(InputRoutingTest, TheWheelScrollsThePageFiftyPixelsANotch)
{
    // Without a tab nothing happens.
    SendMessageA(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    // Without a tab both wheel messages are only sent, with nothing to check.
    SendMessageA(m_hwnd, CMainFrame::s_nWheelRollMessage, 120, 7);
    CChildFrame* tab = Open("http://127.0.0.1:1/a");
    ASSERT_TRUE(tab);
    Settle(100);
    SendMessageA(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    // One notch of 120 leaves the fake at scroll y -50 after two scroll calls.
    EXPECT_EQ(-50, FakeInt(tab, "scrolly"));
    EXPECT_EQ(2, FakeInt(tab, "scrollcalls"));
    // Two notches towards the user bring scroll y to 0 and add two more calls. Each wheel message
    // made two calls, whatever its notch count.
    SendMessageA(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-240), 0);
    EXPECT_EQ(0, FakeInt(tab, "scrolly"));
    EXPECT_EQ(0, FakeInt(tab, "scrollx"));
    EXPECT_EQ(4, FakeInt(tab, "scrollcalls"));

    // The boxes give their wheel to the page; over the search box it stays there.
    RECT searchRect;
    // A point just inside the search box and one far from it decide whether a box's wheel goes to
    // the page.
    m_frame->m_pSearchBox->GetWindowRect(&searchRect);
    POINT overSearch = {searchRect.left + 5, searchRect.top + 5};
    POINT away = {searchRect.left - 300, searchRect.top - 300};
    struct Case
    {
        HWND target;
        POINT cursor;
        bool reposted;
    };
    // The address box's wheel is posted again to the frame wherever the pointer is. The search
    // box's wheel is posted again only with the pointer away from it. The view's own wheel is not
    // taken.
    const Case cases[] = {
        {Inner(m_frame->m_pAddressBox), away, true},
        {Edit(m_frame->m_pAddressBox), overSearch, true},
        {Inner(m_frame->m_pSearchBox), away, true},
        {Inner(m_frame->m_pSearchBox), overSearch, false},
        {tab->m_pView->m_hWnd, away, false},
    };
    for (const Case& c : cases) {
        MSG msg = Message(c.target, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(c.cursor.x, c.cursor.y), c.cursor);
        // A taken message is the one posted again to the frame, so the answer and the post must
        // agree.
        EXPECT_EQ(c.reposted, m_frame->PreTranslateMessage(&msg) != FALSE);
        std::vector<WPARAM> reposted = Take(m_hwnd, WM_MOUSEWHEEL);
        EXPECT_EQ(c.reposted ? 1u : 0u, reposted.size());
        // The post keeps the original wParam, notch count included.
        if (!reposted.empty()) EXPECT_EQ(msg.wParam, reposted[0]);
    }

    // The older wheel message goes on to the control's window with its parameters.
    SendMessageA(m_hwnd, CMainFrame::s_nWheelRollMessage, 120, 7);
    // The older wheel message reaches the control's window once, with wParam 120 and lParam 7
    // unchanged.
    EXPECT_EQ(1, FakeInt(tab, "wheelrolls"));
    EXPECT_EQ(L"120,7", FakeState(tab, "lastwheelroll"));
    // The registered message id is non-zero, so the sends above used a real message.
    EXPECT_NE(0u, CMainFrame::s_nWheelRollMessage);
}

TEST_F(InputRoutingTest, ApplicationCommands)
{
    // The command code sits in the high word of lParam with device bits 0. wParam names the frame
    // as the source.
    auto appCommand = [&](int code) {
        SendMessageA(m_hwnd, WM_APPCOMMAND, (WPARAM)m_hwnd, MAKELPARAM(0, code));
    };
    // Without a tab every code only reaches the default handling.
    {
        PostedCommands posted;
        // Without a tab none of the codes 1 to 40 posts a command.
        for (int code = 1; code <= 40; ++code) appCommand(code);
        Settle(20);
        EXPECT_EQ(0, posted.Total());
    }
    CChildFrame* tab = Open("http://127.0.0.1:1/a");
    ASSERT_TRUE(tab);
    Settle(100);
    // A second navigation gives the fake a history position of 1, so back has somewhere to go.
    tab->m_pView->Navigate2("http://127.0.0.1:1/b");
    Settle(150);
    ASSERT_EQ(L"1", FakeState(tab, "pos"));

    struct Case
    {
        int code;
        UINT posted;  // 0: none
    };
    // Each code and the single command it is expected to post. Codes 5 and 39 post nothing.
    const Case cases[] = {{4, 32778},  {7, 32852},  {28, 57636}, {29, 32772}, {30, 32892}, {31, 32776}, {32, 32777},
                          {33, 57607}, {36, 57634}, {37, 57635}, {38, 57637}, {5, 0},      {39, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PostedCommands posted;
        appCommand(c.code);
        Settle(10);
        // Exactly one post in total per code, and it must be the listed command to the frame.
        EXPECT_EQ(c.posted ? 1 : 0, posted.Total());
        if (c.posted) EXPECT_EQ(1, posted.Count(m_hwnd, c.posted));
    }
    // Back, forward and refresh act on the view itself.
    appCommand(APPCOMMAND_BROWSER_BACKWARD);
    // Back moves the fake's history position from 1 to 0 and forward returns it to 1. Refresh adds
    // one to its refresh count, none of them through posted commands.
    Settle(150);
    EXPECT_EQ(L"0", FakeState(tab, "pos"));
    appCommand(APPCOMMAND_BROWSER_FORWARD);
    Settle(150);
    EXPECT_EQ(L"1", FakeState(tab, "pos"));
    long refreshes = FakeInt(tab, "refreshes");
    appCommand(APPCOMMAND_BROWSER_REFRESH);
    Settle(50);
    EXPECT_EQ(refreshes + 1, FakeInt(tab, "refreshes"));
}

// ---- Tool tips -------------------------------------------------------------------------

TEST_F(InputRoutingTest, ToolTipsComeFromTheLanguageFile)
{
    // A 100-character text, used to show where the tip is cut.
    std::string hundred(100, 'x');
    std::string gbkAcross = std::string(78, 'y') + "\xD6\xD0";  // a GBK character over byte 79
    // Each entry is "text\\ntip". The tip is what follows the first \n, so 40001 answers "Go back
    // one page\nmore". An entry without \n, such as 40002, is all tip.
    std::string file = "[StringTable]\r\n"
                       "40001=Back\\nGo back one page\\nmore\r\n"
                       "40002=Only the tip\r\n"
                       "40003=\\n" + hundred + "\r\n"
                       "40004=\\n" + gbkAcross + "\r\n"
                       "33300=Folder\\nnot from here\r\n"
                       "33500=Links\\nnot from here\r\n"
                       "1=\\nBrowse\r\n";
    struct Case
    {
        UINT id;
        bool answered;
        std::string tip;
    };
    // 40003 is cut to 79 characters. 40004 loses its double-byte character as a whole rather than
    // a half of it. 33300, 33500 and the absent 40999 are not answered.
    const Case cases[] = {
        {40001, true, "Go back one page\nmore"},
        {40002, true, "Only the tip"},
        {40003, true, std::string(79, 'x')},
        {40004, true, std::string(78, 'y')},
        {33300, false, ""},
        {33500, false, ""},
        {40999, false, ""},
    };
    // A plain tooltip window serves as the default sender of the notifications.
    HWND tips = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP, 0, 0, 0, 0, m_hwnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(tips);
    // Fills the buffer with "untouched" before asking, so a request the frame did not answer is
    // seen as text left unchanged.
    auto ask = [&](UINT id, bool wide, std::string& text, HWND from = nullptr) {
        if (!wide) {
            NMTTDISPINFOA info = {};
            info.hdr = {from ? from : tips, id, TTN_NEEDTEXTA};
            strcpy(info.szText, "untouched");
            info.lpszText = info.szText;
            // The return value is handed back to the caller, and the checks look only at the text.
            LRESULT r = SendMessageA(m_hwnd, WM_NOTIFY, id, (LPARAM)&info);
            text = info.lpszText ? info.lpszText : "";
            return r;
        }
        NMTTDISPINFOW info = {};
        info.hdr = {from ? from : tips, id, TTN_NEEDTEXTW};
        wcscpy(info.szText, L"untouched");
        info.lpszText = info.szText;
        LRESULT r = SendMessageA(m_hwnd, WM_NOTIFY, id, (LPARAM)&info);
        char narrow[200] = "";
        // The wide answer is converted to ANSI so both kinds compare against the same expected
        // string.
        WideCharToMultiByte(CP_ACP, 0, info.lpszText ? info.lpszText : L"", -1, narrow, sizeof narrow, nullptr, nullptr);
        text = narrow;
        return r;
    };
    {
        // The language file stays loaded only until the end of this block.
        plenqtest::LanguageFileLoaded language("routing_tips", file);
        for (const Case& c : cases) {
            for (bool wide : {false, true}) {
                SCOPED_TRACE(std::to_string(c.id) + (wide ? " wide" : " ansi"));
                std::string text;
                ask(c.id, wide, text);
                // "untouched" counts as no answer, so unanswered cases compare against an empty
                // string.
                EXPECT_EQ(c.answered ? c.tip : std::string(), text == "untouched" ? std::string() : text);
            }
        }
        // The tab strip's tips are no control texts.
        HWND stripTips = AddTabTools(2);
        // AddTabTools gives the strip's own tooltip window for two tabs.
        ASSERT_TRUE(stripTips);
        std::string text;
        // Id 1 from the plain tooltip window gets "Browse". The same id from the strip's tooltip
        // window is left untouched.
        ask(1, false, text);
        EXPECT_EQ("Browse", text);
        ask(1, false, text, stripTips);
        EXPECT_EQ("untouched", text);
    }
    // Without a language file the program's own strings answer.
    std::string text;
    // With the language file unloaded again, id 40001 leaves the buffer as it was.
    ask(40001, false, text);
    EXPECT_EQ("untouched", text);
    DestroyWindow(tips);
}

// ---- Menu hover texts ------------------------------------------------------------------

TEST_F(InputRoutingTest, HoveredMenuItemsShowTheirTargetsInTheStatusBar)
{
    HMENU menu = CreatePopupMenu();
    CMenu wrapper;
    wrapper.Attach(menu);
    // Ids on both sides of each range's edges. By the cases, 5120 to 24575, 26112 to 30207 and
    // 31744 to 31999 post their item's target.
    const UINT ids[] = {5119, 5120, 24575, 24576, 26111, 26112, 30207, 30208, 31743, 31744, 31999, 32000, 25087};
    for (UINT id : ids) {
        std::string target = "http://target/" + std::to_string(id);
        // Each owner-drawn item carries the target its selection is expected to show.
        m_frame->AppendOwnerDrawItemEx(&wrapper, MF_STRING, id, "item", target.c_str());
    }
    // Slots 0 and 33 of the undo ring. By the cases, ids 25088 and 25121 show them (25121 - 25088
    // = 33), while 25087 and 25122 show nothing.
    m_frame->Tabs().m_undoCloseRing.strUrl[0] = "http://closed/first";
    m_frame->Tabs().m_undoCloseRing.strUrl[33] = "http://closed/last";
    struct Case
    {
        UINT id;
        const char* status;  // null: nothing posted
    };
    const Case cases[] = {
        {5119, nullptr},  {5120, "http://target/5120"},   {24575, "http://target/24575"}, {24576, nullptr},
        {26111, nullptr}, {26112, "http://target/26112"}, {30207, "http://target/30207"}, {30208, nullptr},
        {31743, nullptr}, {31744, "http://target/31744"}, {31999, "http://target/31999"}, {32000, nullptr},
        {25087, nullptr}, {25088, "http://closed/first"}, {25121, "http://closed/last"},  {25122, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Drains earlier posts so each selection is judged on its own.
        Take(m_hwnd, WM_FRAME_INTERNAL);
        // The selection is sent with MF_OWNERDRAW, the flag of the items appended above.
        SendMessageA(m_hwnd, WM_MENUSELECT, MAKEWPARAM(c.id, MF_OWNERDRAW), (LPARAM)menu);
        std::vector<std::string> texts;
        MSG msg;
        while (PeekMessageA(&msg, m_hwnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE)) {
            // Only IM_STATUS_TEXT posts with a text are collected, and the text is copied before
            // dispatch.
            if (msg.wParam == IM_STATUS_TEXT && msg.lParam) texts.push_back((const char*)msg.lParam);
            // Every drained message is dispatched, so its text is freed.
            DispatchMessageA(&msg);  // its handler frees the text
        }
        ASSERT_EQ(c.status ? 1u : 0u, texts.size());
        if (c.status) EXPECT_EQ(c.status, texts[0]);
    }
    // The last target stays after the menu closes, until the next selection.
    SendMessageA(m_hwnd, WM_MENUSELECT, MAKEWPARAM(5120, MF_OWNERDRAW), (LPARAM)menu);
    // High word 0xFFFF with a null menu is the menu closing. The target of 5120 stays.
    SendMessageA(m_hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ("http://target/5120", (const char*)g_strLastMenuTarget);
    // 24576 posts no status text, yet it still replaces the last target with its own.
    SendMessageA(m_hwnd, WM_MENUSELECT, MAKEWPARAM(24576, MF_OWNERDRAW), (LPARAM)menu);
    EXPECT_STREQ("http://target/24576", (const char*)g_strLastMenuTarget);
    // Settle dispatches what the last selections posted.
    Settle(20);
    // Frees the data of the owner-drawn items before the menu is destroyed.
    FreeOwnerDrawMenuItems(menu, 0);
    wrapper.DestroyMenu();
}

// ---- Activation ------------------------------------------------------------------------

TEST_F(InputRoutingTest, DeactivationClosesTheBlockedPageDialog)
{
    // A window class under the name the routing checks for, so matching and non-matching classes
    // can be told apart.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Internet Explorer_TridentDlgFrame";
    RegisterClassA(&wc);
    struct Case
    {
        const char* name;
        int filter, blocked;
        const char* cls;
        const char* title;
        bool owned;
        bool closed;
        int blockedAfter;
    };
    // Only the first case closes its dialog, lowering the blocked count from 2 to 1. With the
    // filter on, a case that closes nothing leaves the count at 0, from 1. With the filter off it
    // stays 2.
    const Case cases[] = {
        {"the blocked dialog", 1, 2, wc.lpszClassName, "Page -- Dialog", true, true, 1},
        {"filter off", 0, 2, wc.lpszClassName, "Page -- Dialog", true, false, 2},
        {"nothing blocked", 1, 0, wc.lpszClassName, "Page -- Dialog", true, false, 0},
        {"another title", 1, 1, wc.lpszClassName, "Page - Dialog", true, false, 0},
        {"another class", 1, 1, "Static", "Page -- Dialog", true, false, 0},
        {"not the frame's", 1, 1, wc.lpszClassName, "Page -- Dialog", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is off while the dialog is made and shown, so it is not acted on before the
        // case's values are set.
        m_frame->FrameOptions().m_bUseDialogFilter = 0;
        HWND dialog = CreateWindowExA(0, c.cls, c.title, WS_POPUP, 0, 0, 50, 50, c.owned ? m_hwnd : nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(dialog);
        ShowWindow(dialog, SW_SHOWNA);
        m_frame->FrameOptions().m_bUseDialogFilter = c.filter;
        m_frame->Filters().m_nBlockedDialogs = c.blocked;
        // Non-zero, so the check after deactivation shows that the state was reset to 0.
        m_frame->m_nActiveState = 1;
        // With WA_INACTIVE, lParam names the window being activated, here the dialog.
        SendMessageA(m_hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), (LPARAM)dialog);
        // (Closing the dialog may activate the frame again.)
        if (!c.closed) EXPECT_EQ(0, m_frame->m_nActiveState);
        EXPECT_EQ(c.blockedAfter, m_frame->Filters().m_nBlockedDialogs);
        EXPECT_EQ(c.closed, !IsWindow(dialog));
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }
    // Activation notes the state and closes nothing.
    SendMessageA(m_hwnd, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    // Activation stores its WA_ value as the active state.
    EXPECT_EQ(WA_CLICKACTIVE, m_frame->m_nActiveState);
    // Clears the filter values this test set, then removes its class.
    m_frame->FrameOptions().m_bUseDialogFilter = 0;
    m_frame->Filters().m_nBlockedDialogs = 0;
    UnregisterClassA(wc.lpszClassName, nullptr);
}

}  // namespace

// ---- Under the real pointer --------------------------------------------------------------

// The strip tracks the pointer's hover and leave only on system versions 5.0 and 5.1: these
// tests run in a second run of this program with Wine's version for it set to Windows XP.
const char kXpRunVariable[] = "PLENQ_ROUTING_XP_RUN";

// GetVersionExA reports the system version, which under Wine follows the version configured for
// the program. 5.0 and 5.1 are the versions the strip's pointer tracking needs.
bool IsXpVersion()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    return version.dwMajorVersion == 5 && version.dwMinorVersion <= 1;
}

// Runs under the real pointer and the program's message loop. SetUp opens three tabs, makes the
// frame topmost and puts it in as the main window so the application's pre-translation reaches it.
class PointerRoutingTest : public InputRoutingTest
{
protected:
    void SetUp() override
    {
        // Outside the XP run every test of this class is skipped before any window is made.
        if (!IsXpVersion()) GTEST_SKIP() << "runs in the Windows XP run (UnderXpTheStripFollowsThePointer)";
        InputRoutingTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* url : {"http://127.0.0.1:1/a", "http://127.0.0.1:1/b", "http://127.0.0.1:1/c"})
            ASSERT_TRUE(Open(url));
        ::SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The main window is saved so TearDown can restore it.
        m_savedMain = theApp.m_pMainWnd;
        theApp.m_pMainWnd = m_frame;
        // The pointer starts at the same screen point for each test. The pump then lets the
        // messages this causes go through the loop.
        plenqtest::SendMouseAt(POINT{400, 450});
        PumpThroughLoop(60);
    }
    void TearDown() override
    {
        // m_pMainWnd was changed only when SetUp got past the version check.
        if (IsXpVersion()) theApp.m_pMainWnd = m_savedMain;
        InputRoutingTest::TearDown();
    }
    // The program's message loop: every message is offered to the pre-translation first.
    void PumpThroughLoop(DWORD ms)
    {
        // Offers each message to the application's pre-translation and dispatches only what it did
        // not take. MsgWaitForMultipleObjects waits up to 10 ms for input between rounds, and the
        // do-while drains the queue at least once.
        DWORD start = GetTickCount();
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!theApp.PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        } while (GetTickCount() - start < ms);
    }
    // Moves the real pointer in four equal steps, pumping after each, so the strip sees a run of
    // moves. For example, from (0,0) to (100,40) the steps are (25,10), (50,20), (75,30) and
    // (100,40).
    void MoveTo(POINT to)
    {
        POINT from;
        GetCursorPos(&from);
        for (int i = 1; i <= 4; ++i) {
            plenqtest::SendMouseAt(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
            PumpThroughLoop(25);
        }
        PumpThroughLoop(60);
    }
    // Pixels of the strip's client area that differ between two pictures, inside r.
    static int Changed(const plenqtest::ClientCapture& a, const plenqtest::ClientCapture& b, const RECT& r)
    {
        int n = 0;
        // r is clipped to the capture's size. The two captures are compared pixel by pixel, taking
        // a's size for both.
        for (int y = std::max(0L, r.top); y < std::min((LONG)a.height, r.bottom); ++y)
            for (int x = std::max(0L, r.left); x < std::min((LONG)a.width, r.right); ++x)
                if (a.At(x, y) != b.At(x, y)) ++n;
        return n;
    }

    CWnd* m_savedMain = nullptr;
};

TEST_F(PointerRoutingTest, HoveredTabsAndButtonsLightUpAndGoDarkWhenThePointerLeaves)
{
    // Tab 2 is selected and activated, so tab 0 is not selected and can light up on hover.
    m_frame->m_wndTab.SetCurSel(2);
    m_frame->Tabs().ActivateSelectedTab();
    PumpThroughLoop(100);
    Repaint();
    // The picture every later capture is compared with.
    plenqtest::ClientCapture before = plenqtest::CaptureClient(Strip().m_hWnd);

    // A tab that is not selected lights up under the pointer.
    MoveTo(TabScreenPoint(0));
    // m_nHoverTab names the tab under the pointer.
    EXPECT_EQ(0, Strip().m_nHoverTab);
    plenqtest::ClientCapture hovered = plenqtest::CaptureClient(Strip().m_hWnd);
    RECT tab0;
    Strip().GetItemRect(0, &tab0);
    // The item rectangle is moved down by m_nTabTop to lie where the tab is drawn in the captured
    // client area.
    OffsetRect(&tab0, 0, Strip().m_nTabTop);
    RECT tab1;
    Strip().GetItemRect(1, &tab1);
    OffsetRect(&tab1, 0, Strip().m_nTabTop);
    EXPECT_GT(Changed(before, hovered, tab0), 20);
    // Tab 1 is shrunk by 4 pixels on each side to leave out the edges it shares with its
    // neighbours, and it must not change at all.
    EXPECT_EQ(0, Changed(before, hovered, RECT{tab1.left + 4, tab1.top, tab1.right - 4, tab1.bottom}));

    // The selected tab's close button, then a caption button, through the message loop.
    RECT close = Strip().m_rcClose;
    // A point 6 pixels inside the close button of the selected tab.
    MoveTo(StripToScreen(close.left + 6, close.top + 6));
    EXPECT_EQ(1, Strip().m_bCloseHover);
    // Over the close button no tab counts as hovered.
    EXPECT_EQ(-1, Strip().m_nHoverTab);
    const int w = StripWidth();
    // w-30 lies on the third caption button.
    MoveTo(StripToScreen(w - 30, 6));
    // Over the strip's empty part the tab control lets the pointer's messages through to its
    // parent: the frame's routing lights the button by the message's screen point.
    EXPECT_EQ(1, Strip().m_bButtonHover[2]);
    plenqtest::ClientCapture onClose = plenqtest::CaptureClient(Strip().m_hWnd);
    // Some pixels inside the third button's rectangle must differ from the first picture.
    EXPECT_GT(Changed(before, onClose, Strip().m_rcButton[2]), 0);

    // Back to tab 0, then away from the strip: the hover ends with the mouse-leave.
    MoveTo(TabScreenPoint(0));
    // The pointer must hover tab 0 again before leaving, or the next checks would prove nothing.
    ASSERT_EQ(0, Strip().m_nHoverTab);
    // A point 300 pixels below the strip's top takes the pointer away from the strip.
    MoveTo(StripToScreen(w / 2, 300));
    EXPECT_EQ(-1, Strip().m_nHoverTab);
    EXPECT_EQ(0, Strip().m_bButtonHover[2]);
    Repaint();
    plenqtest::ClientCapture after = plenqtest::CaptureClient(Strip().m_hWnd);
    // Once repainted, tab 0 looks as it did before any hover.
    EXPECT_EQ(0, Changed(before, after, tab0));
}

TEST(InputRoutingXpRun, UnderXpTheStripFollowsThePointer)
{
    // The XP run itself, by its version or by the variable, does not start another run.
    if (IsXpVersion() || getenv(kXpRunVariable)) GTEST_SKIP() << "this is the Windows XP run";
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string name = exe;
    // Only the file name after the last backslash names the program in Wine's per-program
    // settings.
    name = name.substr(name.find_last_of('\\') + 1);
    std::string key = "Software\\Wine\\AppDefaults\\" + name;
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                             nullptr));
    // The length 6 counts "winxp" with its terminating zero.
    RegSetValueExA(k, "Version", 0, REG_SZ, (const BYTE*)"winxp", 6);
    RegCloseKey(k);
    // The child process inherits this variable, so it knows it is the XP run.
    SetEnvironmentVariableA(kXpRunVariable, "1");
    plenqtest::Process run;
    // The child runs only the pointer tests, whose SetUp now finds version 5.1.
    bool started = run.Start(exe, "--gtest_filter=PointerRoutingTest.*");
    // Waits up to 120 seconds. -1 marks a run that could not start.
    int code = started ? run.Wait(120000) : -1;
    // The variable and the registry key are removed before the assertions, so a failure leaves
    // neither behind.
    SetEnvironmentVariableA(kXpRunVariable, nullptr);
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    ASSERT_TRUE(started);
    EXPECT_EQ(0, code) << "the Windows XP run failed";
}
