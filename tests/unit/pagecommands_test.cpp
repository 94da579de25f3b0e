// The main frame's commands on the pages of its tabs, sent as WM_COMMAND to a frame in this
// process whose tabs host the fake browser control: what each command does to the page, the
// tabs, the profile values and the system browser's registry values.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "InProcessFrame.h"
#include "ScriptedDialog.h"
#include "TestSupport.h"
#include "frame/Messages.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "view/PageDocument.h"
#include "address/Search.h"
#include "view/RefreshDlg.h"
#include "common/DownloadControl.h"
#include "address/AddressInput.h"
#include "platform/ColorDialog.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "common/Registry.h"
#include "app/PlenqExplorerApp.h"

using plenqtest::FakeBrowserDriver;
using plenqtest::PumpUntil;

namespace {

// Sends WM_COMMAND to a main frame created in this process and checks what each command does to
// the fake browser control in its tabs, reading that control's state through FakeBrowserDriver.
// The fixture replaces message boxes and shell execution with recorders (g_boxes, g_shell). It
// also builds a four-pane status bar, whose first pane the tests read, and wires a combo box and
// TestBoxes in as the frame's search and address boxes. Globals that commands change are saved in
// SetUp and restored in TearDown, so one test's settings do not reach the next. Tests open tabs
// with Open, send a command, pump the posted follow-ups and then check. The PageRulesTest cases
// call the free helpers and the refresh dialog without a frame.
const UINT kStatusPanes[] = {59143, 59144, 59145, 59152};
const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";

// Text of each message box the frame shows, in order. SetUp clears it, and tests compare it with
// the messages they expect.
std::vector<std::string> g_boxes;
// Installed through AfxSetMessageBoxHook. It keeps only the text and answers IDOK, so code that
// asks a question goes on as if OK was pressed.
int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

// One recorded shell execution. Null arguments are stored as empty strings, so comparisons never
// meet a null pointer.
struct ShellCall
{
    std::string verb, file, parameters;
};
std::vector<ShellCall> g_shell;
// Replaces the frame's shell execute. The return value 42 is above 32, which ShellExecute callers
// read as success, so the frame treats the launch as done.
HINSTANCE WINAPI RecordShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, INT)
{
    g_shell.push_back({verb ? verb : "", file ? file : "", parameters ? parameters : ""});
    return (HINSTANCE)42;
}

// Colour that ChooseTestColor reports as picked; the background colour case sets it before its
// command.
COLORREF g_chosenColor = 0;
// Runs in place of the colour dialog through CPageCommands::s_pfnRunColorDialog. It first checks
// that the dialog starts at the BGColor option, which that case sets to "#FFEEDD", then returns
// g_chosenColor as the result.
INT_PTR ChooseTestColor(CColorDialog& dialog)
{
    EXPECT_EQ(RGB(0xFF, 0xEE, 0xDD), dialog.m_cc.rgbResult) << "the dialog starts at BGColor";
    dialog.m_cc.rgbResult = g_chosenColor;
    return IDOK;
}

// The address box of the tests: its text, and the search text it is given goes to the
// search box of the frame.
class TestBoxes : public IAddressBox
{
public:
    // Handle of the fixture's combo box, set in SetUp; GetSearchBox hands it to the frame.
    HWND search = nullptr;
    // Text returned by GetText; tests with g_nSearchTextSource set to 2 put the address-box word
    // here.
    CString address;
    CString GetText() const override { return address; }
    void SetText(const CString& text) override { address = text; }
    void SetEditImage(int) override {}
    void SetFocus() override {}
    void ToggleDropDown() override {}
    // The drop-down list stubs report no items and fail every edit, so code walking the address
    // list finds it empty.
    int GetCount() const override { return 0; }
    int GetCurSel() const override { return -1; }
    BOOL GetItemText(int, CString& text, int) const override { text.Empty(); return FALSE; }
    BOOL SetItemText(int, const CString&) override { return FALSE; }
    int InsertItem(int, const CString&, int) override { return -1; }
    int GetSiteIconIndex(const CString&) override { return 0; }
    HWND GetSearchBox() const override { return search; }
    // Reads through the combo's edit control when CBEM_GETEDITCONTROL returns one, else from the
    // window itself. The buffer holds at most 255 characters.
    CString GetSearchText() const override
    {
        HWND edit = (HWND)SendMessageA(search, CBEM_GETEDITCONTROL, 0, 0);
        char text[256] = "";
        GetWindowTextA(edit ? edit : search, text, sizeof text);
        return text;
    }
    // Writes along the same path as GetSearchText, so a text set here reads back unchanged, and
    // the frame sees it in the search box.
    void SetSearchText(const CString& text) override
    {
        HWND edit = (HWND)SendMessageA(search, CBEM_GETEDITCONTROL, 0, 0);
        SetWindowTextA(edit ? edit : search, text);
    }
};

// Holds the keys given down in this thread's keyboard state while it lives.
class HeldKeys
{
public:
    // Copies the thread's current key state and sets the high bit (0x80, "down") for each listed
    // key. GetKeyState in the frame then sees Shift or Ctrl held without real input.
    explicit HeldKeys(std::initializer_list<BYTE> keys)
    {
        GetKeyboardState(m_old);
        BYTE state[256];
        memcpy(state, m_old, sizeof(state));
        for (BYTE k : keys) state[k] = 0x80;
        SetKeyboardState(state);
    }
    // Puts back the whole saved state, including keys the test did not list.
    ~HeldKeys() { SetKeyboardState(m_old); }

private:
    BYTE m_old[256];
};

class PageCommandsTest : public ::testing::Test
{
protected:
    // The fake browser is set up once for the suite, not once per test.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        // Without the fake control no tab could load, so each test stops here.
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        AfxSetResourceHandle(plenqtest::ProgramResources());
        g_boxes.clear();
        g_shell.clear();
        AfxSetMessageBoxHook(RecordBox);
        SetFrameShellExecute(RecordShell);
        // These globals are changed by commands under test; their values are restored in TearDown.
        m_oldAutoSetBG = g_bAutoSetBG;
        m_oldDefFontSize = g_nDefFontSize;
        m_oldLinkInNewWindow = g_bLinkInNewWindow;
        m_oldKillPop = g_bKillPop;
        m_oldKillAutoWin = g_bKillAutoWin;
        // 1 makes search commands read the search box. The stale-count and highlight tests set 2
        // to take the word from the address box, and the highlight command sets it back to 1.
        g_nSearchTextSource = 1;
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("pages");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        // Fixed options make tab order and activation the same in every test; with
        // m_bActiveFileNew set, a newly opened tab becomes the active one.
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_bActiveFileNew = 1;
        m_frame->FrameOptions().m_bOpenFolderOut = 0;
        // The status bar's pane 0 is where find, highlight and script messages appear; Status
        // reads it.
        ASSERT_TRUE(m_frame->m_wndStatusBar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 59393));
        m_frame->m_wndStatusBar.SetIndicators(kStatusPanes, 4);
        RECT box = {0, 0, 200, 200};
        ASSERT_TRUE(m_search.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, box, m_frame, 1001));
        // The frame holds pointers to fixture members here; TearDown clears them before the frame
        // is destroyed.
        m_frame->m_pSearchBox = &m_search;
        m_boxes.search = m_search.m_hWnd;
        m_frame->AddressInputPart().m_pAddressInput = &m_boxes;
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) {
            m_frame->AddressInputPart().m_pAddressInput = nullptr;
            m_frame->m_pSearchBox = nullptr;
            m_frame->DestroyWindow();
        }
        // The predicate never holds, so this just runs messages for 10 ms, letting posted destroy
        // work finish before the hooks are removed.
        PumpUntil([] { return false; }, 10);
        AfxSetMessageBoxHook(nullptr);
        SetFrameShellExecute(nullptr);
        // A test that replaced the colour dialog must not leave it in place for later tests.
        CPageCommands::s_pfnRunColorDialog = nullptr;
        g_bAutoSetBG = m_oldAutoSetBG;
        g_nDefFontSize = m_oldDefFontSize;
        g_bLinkInNewWindow = m_oldLinkInNewWindow;
        g_bKillPop = m_oldKillPop;
        g_bKillAutoWin = m_oldKillAutoWin;
        g_nSearchTextSource = 1;
        AfxSetResourceHandle(nullptr);
    }

    // A tab showing url, its page loaded.
    CChildFrame* Open(const char* url)
    {
        // Returns null when no tab was made or the tab is not in the tab control. Otherwise it
        // waits up to 5 s for the fake to report this url and not busy. The url is widened byte by
        // byte, which fits the ASCII addresses used here.
        CChildFrame* frame = m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest(url));
        if (!frame || m_frame->FindTabIndex(frame) < 0) return nullptr;
        FakeBrowserDriver fake = Fake(frame);
        if (!PumpUntil([&] { return fake.Get("url") == std::wstring(url, url + strlen(url)) && fake.GetInt("busy") == 0; },
                       5000))
            return nullptr;
        return frame;
    }
    // The first fake browser window under the tab, or a driver with a null window when none is
    // found.
    static FakeBrowserDriver Fake(CChildFrame* frame)
    {
        std::vector<HWND> found = FakeBrowserDriver::FindBelow(frame ? frame->m_hWnd : nullptr);
        return FakeBrowserDriver(found.empty() ? nullptr : found[0]);
    }
    // SendMessage runs the handler before returning; anything it posts still needs Pump.
    LRESULT Command(UINT id) { return m_frame->SendMessage(WM_COMMAND, id, 0); }
    // Runs this thread's messages for a while; a message that keeps posting itself again
    // cannot hold it.
    void Pump(DWORD ms = 50)
    {
        // Unsigned subtraction of tick counts stays right across a GetTickCount wrap.
        DWORD start = GetTickCount();
        MSG msg;
        while (GetTickCount() - start < ms) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else {
                // Waits up to 5 ms for new input instead of spinning when the queue is empty.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            }
        }
    }
    std::string Status() { return std::string(m_frame->m_wndStatusBar.GetPaneText(0)); }
    void SetSearchText(const char* text) { m_boxes.SetSearchText(text); }
    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    // A tab without a frame or view gives an empty string, so the list keeps one entry per tab.
    std::vector<std::string> TabUrls()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Count(); ++i) {
            CChildFrame* f = m_frame->Tabs().GetTabFrame(i);
            out.push_back(f && f->m_pView ? std::string(f->m_pView->m_strUrl) : "");
        }
        return out;
    }
    // Runs a find and lets a wrapped find run again; the status text afterwards.
    std::string Find()
    {
        // 33112 is the find command, as the find tests show; the 60 ms pump lets a wrap that posts
        // the find again run to its end.
        Command(33112);
        Pump(60);
        return Status();
    }

    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    CComboBoxEx m_search;
    TestBoxes m_boxes;
    // Defaults used only if SetUp fails before saving the real values.
    int m_oldAutoSetBG = 0, m_oldDefFontSize = 2, m_oldLinkInNewWindow = 0;
    int m_oldKillPop = 0, m_oldKillAutoWin = 0;
};

// Find status is this prefix plus "current/total", e.g. "1/3".
const char kFound[] = "Find Keyword Current/Total: ";
// Highlight status is this prefix plus the count of matches; it is negative when the colours come
// off.
const char kCounted[] = "Highlight Keyword Count: ";

}  // namespace

TEST_F(PageCommandsTest, AFoundWordJoinsTheKeywordListOnceUnlessKeywordsAreNotSaved)
{
    CChildFrame* tab = Open("http://keywords.test/");
    ASSERT_TRUE(tab);
    ASSERT_TRUE(Fake(tab).Command(L"pagetext", {L"apple pie"}));
    m_frame->AddressInputPart().m_searchKeywords.RemoveAll();
    m_frame->FrameOptions().m_bNotSaveKeyword = 0;
    SetSearchText("apple");
    Find();
    Find();
    ASSERT_EQ(1, m_frame->AddressInputPart().m_searchKeywords.GetCount());
    EXPECT_STREQ("apple", m_frame->AddressInputPart().m_searchKeywords.GetHead());
    EXPECT_EQ(1, (int)m_search.SendMessage(CB_GETCOUNT));
    m_frame->FrameOptions().m_bNotSaveKeyword = 1;
    SetSearchText("pie");
    Find();
    EXPECT_EQ(1, m_frame->AddressInputPart().m_searchKeywords.GetCount());
    EXPECT_EQ(1, (int)m_search.SendMessage(CB_GETCOUNT));
}

TEST_F(PageCommandsTest, FindWalksThroughTheMatchesAndWrapsBothWays)
{
    CChildFrame* tab = Open("http://find.test/");
    ASSERT_TRUE(tab);
    FakeBrowserDriver fake = Fake(tab);
    // Offsets in this text: "Apple" 0–5, "apple" 11–16, "pineapple" 23–32, "APPLE" 37–42, with the
    // end excluded. Whole-word matching without case gives three matches.
    ASSERT_TRUE(fake.Command(L"pagetext", {L"Apple pie, apple tart, pineapple and APPLE juice"}));
    SetSearchText("apple");
    m_frame->FrameOptions().m_bSearchMatchWhole = 1;  // "pineapple" is no match
    m_frame->FrameOptions().m_bSearchMatchCase = 0;

    // The fourth forward find wraps from match 3 back to match 1, and the selection goes back to
    // 0,5.
    const char* forward[] = {"1/3", "2/3", "3/3", "1/3"};
    const wchar_t* starts[] = {L"0,5", L"11,16", L"37,42", L"0,5"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(kFound) + forward[i], Find()) << "forward find " << i + 1;
        EXPECT_EQ(starts[i], fake.Get("selected")) << "forward find " << i + 1;
    }
    {
        // With Shift held the find runs backwards; the key state is restored when this block ends.
        HeldKeys shift({VK_SHIFT});
        const char* backward[] = {"3/3", "2/3", "1/3", "3/3"};
        // Backwards from the first match shown above: the last, then down to the first, then round.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(kFound) + backward[i], Find()) << "backward find " << i + 1;
    }

    // A word without matches.
    SetSearchText("cherry");
    EXPECT_EQ(std::string(kFound) + "0/0", Find());
    // Case-sensitive: only "APPLE" is left.
    SetSearchText("APPLE");
    // 33148 flips case matching from 0 to 1, so only "APPLE" at 37–42 is left.
    Command(33148);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bSearchMatchCase);
    EXPECT_EQ(std::string(kFound) + "1/1", Find());
    EXPECT_EQ(L"37,42", fake.Get("selected"));

    // No word: the message and nothing else.
    SetSearchText("   ");
    // A whitespace-only word counts as no word: one message box, and the status pane keeps the
    // text set here.
    m_frame->m_wndStatusBar.SetPaneText(0, "before");
    Command(33112);
    EXPECT_EQ(std::vector<std::string>{"Please input keyword first !"}, g_boxes);
    EXPECT_EQ("before", Status());
}

TEST_F(PageCommandsTest, FindCountsTheSearchedWordAndWrapsOnlyOnceOnAStaleCount)
{
    CChildFrame* tab = Open("http://stale.test/");
    ASSERT_TRUE(tab);
    FakeBrowserDriver fake = Fake(tab);
    ASSERT_TRUE(fake.Command(L"pagetext", {L"one two one two one"}));
    // The search comes from the address box this time; the word searched is still the search
    // box's, and it is what is counted.
    g_nSearchTextSource = 2;
    m_boxes.address = "two";
    SetSearchText("one");
    // "one" occurs three times in "one two one two one", so the first find reports 1/3.
    EXPECT_EQ(std::string(kFound) + "1/3", Find());

    // The page loses two matches behind the count: backwards from the first match the wrap
    // lands on the real last match once, instead of posting itself forever.
    ASSERT_TRUE(fake.Command(L"pagetext", {L"one two"}));
    HeldKeys shift({VK_SHIFT});
    EXPECT_EQ(std::string(kFound) + "1/1", Find());
    CPlenqExplorerView* view = tab->m_pView;
    // With one match left, the index and the last index both end at 0.
    EXPECT_EQ(0, view->m_nFindIndex);
    EXPECT_EQ(0, view->m_nFindLast);
    MSG msg;
    // A find that kept posting itself would leave a WM_COMMAND queued for the frame.
    EXPECT_FALSE(PeekMessageA(&msg, m_hwnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "no find is left posted";
}

TEST_F(PageCommandsTest, HighlightColoursTheMatchesAndTheSecondTimeTakesTheColoursOff)
{
    CChildFrame* tab = Open("http://mark.test/");
    ASSERT_TRUE(tab);
    FakeBrowserDriver fake = Fake(tab);
    // Offsets of "cat": 0, 8 and 17, which is what the marks list must show.
    ASSERT_TRUE(fake.Command(L"pagetext", {L"cat dog cat bird cat"}));
    SetSearchText("cat");

    Command(33113);
    Pump();
    EXPECT_EQ(std::string(kCounted) + "3", Status());
    // Marks are "offset:colours" entries joined by '|'; the page scrolls once, to the first match.
    EXPECT_EQ(L"0:yellow/red|8:yellow/red|17:yellow/red", fake.Get("marks"));
    EXPECT_EQ(0, fake.GetInt("scrolledto")) << "the first match is shown";
    EXPECT_EQ(1, fake.GetInt("scrolls"));

    // The same word a second time takes the colours off, leaving empty colour pairs and a count of
    // -3, without scrolling.
    Command(33113);
    Pump();
    EXPECT_EQ(std::string(kCounted) + "-3", Status());
    EXPECT_EQ(L"0:/|8:/|17:/", fake.Get("marks"));
    EXPECT_EQ(1, fake.GetInt("scrolls")) << "taking the colours off scrolls nowhere";

    // A new word colours again, whatever the last one did.
    SetSearchText("dog");
    Command(33113);
    Pump();
    EXPECT_EQ(std::string(kCounted) + "1", Status());
    // Only "dog" at offset 4 is coloured; the old "cat" entries stay with no colours.
    EXPECT_EQ(L"0:/|4:yellow/red|8:/|17:/", fake.Get("marks"));

    // From the address box: its text becomes the search text.
    g_nSearchTextSource = 2;
    // The address text is trimmed to "bird", copied into the search box, and the source goes back
    // to the search box.
    m_boxes.address = " bird ";
    Command(33113);
    Pump();
    EXPECT_EQ(std::string(kCounted) + "1", Status());
    CString searched;
    m_search.GetWindowText(searched);
    EXPECT_STREQ("bird", searched);
    EXPECT_EQ(1, g_nSearchTextSource);
}

TEST_F(PageCommandsTest, EncodingsAndTextSizesActAndTheMainMenuChecksThem)
{
    // Each encoding command id with the charset the fake must receive. Several ids map to the same
    // charset.
    const struct
    {
        UINT id;
        const wchar_t* charset;
    } table[] = {
        {32836, L"iso-8859-1"},   {32837, L"gb2312"},       {32838, L"big5"},          {32839, L"iso-2022-jp"},
        {33001, L"euc-jp"},       {33002, L"_autodetect"},  {33062, L"_autodetect_kr"}, {33063, L"euc-kr"},
        {33064, L"iso-2022-kr"},  {33065, L"ibm852"},       {33066, L"ibm866"},        {33067, L"iso-8859-1"},
        {33068, L"iso-8859-1"},   {33069, L"iso-8859-2"},   {33070, L"iso-8859-3"},    {33071, L"iso-8859-4"},
        {33072, L"iso-8859-5"},   {33073, L"iso-8859-6"},   {33074, L"iso-8859-7"},    {33075, L"iso-8859-8"},
        {33076, L"koi8-r"},       {33077, L"unicode"},      {33078, L"unicodeFEFF"},   {33079, L"utf-7"},
        {33080, L"utf-8"},        {33081, L"windows-1250"}, {33082, L"windows-1251"},  {33083, L"windows-1253"},
        {33084, L"windows-1254"}, {33085, L"windows-1255"}, {33086, L"windows-1256"},  {33087, L"windows-1257"},
        {33088, L"windows-1258"}, {33089, L"windows-874"},  {33090, L"x-user-defined"}, {33091, L"HZ-GB-2312"},
    };
    // The program's own main menu: View's text size popup, its encoding popup and that
    // one's More popup, as the frame updates them when they open.
    HMENU main = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(127));
    ASSERT_TRUE(main);
    HMENU view = GetSubMenu(main, 2), sizes = GetSubMenu(view, 3), encodings = GetSubMenu(view, 4);
    ASSERT_TRUE(sizes && encodings);
    HMENU more = GetSubMenu(encodings, GetMenuItemCount(encodings) - 1);
    ASSERT_TRUE(more);
    // Lets the frame update and check this menu; it is released before the menu handle is
    // destroyed.
    auto mainMenu = std::make_unique<plenqtest::FrameMainMenu>(*m_frame, main);
    // Sends WM_INITMENUPOPUP so the frame's update handlers set the checks, then collects the ids
    // of checked items in each popup.
    auto checked = [&](std::initializer_list<HMENU> popups) {
        std::vector<UINT> ids;
        for (HMENU popup : popups) {
            m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, 0);
            for (int i = 0; i < GetMenuItemCount(popup); ++i)
                if (GetMenuState(popup, (UINT)i, MF_BYPOSITION) & MF_CHECKED) ids.push_back(GetMenuItemID(popup, i));
        }
        return ids;
    };
    CChildFrame* tab = Open("http://charset.test/");
    ASSERT_TRUE(tab);
    FakeBrowserDriver fake = Fake(tab);
    // Before any encoding command the menu shows the one a page starts with.
    EXPECT_EQ(std::vector<UINT>{32837}, checked({encodings, more}));
    for (const auto& e : table) {
        SCOPED_TRACE(e.id);
        // Each command must set the charset, cause exactly one refresh at level 1, remember its id
        // as the encoding command and move the check mark there.
        long refreshes = fake.GetInt("refreshes");
        UINT before = (UINT)m_frame->PageCommands().m_nEncodingCommand;
        Command(e.id);
        EXPECT_EQ(e.charset, fake.Get("charset"));
        EXPECT_EQ(refreshes + 1, fake.GetInt("refreshes"));
        EXPECT_EQ(1, fake.GetInt("refreshlevel"));
        EXPECT_EQ((int)e.id, m_frame->PageCommands().m_nEncodingCommand);
        EXPECT_EQ((UINT)MF_CHECKED, GetMenuState(main, e.id, MF_BYCOMMAND) & MF_CHECKED);
        // The old item is checked for being cleared only when it is a different id.
        if (before != e.id) {
            EXPECT_EQ(0u, GetMenuState(main, before, MF_BYCOMMAND) & MF_CHECKED);
        }
        EXPECT_EQ(std::vector<UINT>{e.id}, checked({encodings, more}));
    }
    // The encoding button repeats the checked encoding.
    Command(32838);
    ASSERT_TRUE(fake.Command(L"pagetext", {L"x"}));
    Command(32799);
    EXPECT_EQ(L"big5", fake.Get("charset"));

    // The text size popup checks the size of the active page.
    const std::pair<UINT, UINT> sizeChecks[] = {{32784, 32784}, {32782, 32782}, {33131, 32783}, {32786, 32786}, {33130, 32785}};
    for (const auto& c : sizeChecks) {
        Command(c.first);
        EXPECT_EQ(std::vector<UINT>{c.second}, checked({sizes})) << c.first;
    }
    mainMenu.reset();
    DestroyMenu(main);
}

TEST_F(PageCommandsTest, EveryPageCommandActsOnTheRightPage)
{
    CChildFrame* first = Open("http://first.test/");
    CChildFrame* tab = Open("http://www.site.test/a/b/page.htm");
    // Commands act on the second tab, which stays active; the first tab is the tab-menu target in
    // the cases that set m_nCurSel to 0.
    m_frame->FrameOptions().m_bActiveFileNew = 0;  // the tabs that commands open stay in the background
    ASSERT_TRUE(first && tab);
    ASSERT_EQ(tab, m_frame->GetActiveChildFrame());
    CPlenqExplorerView* view = tab->m_pView;
    CPlenqExplorerView* other = first->m_pView;
    FakeBrowserDriver fake = Fake(tab), otherFake = Fake(first);
    ASSERT_TRUE(fake.Command(L"pagetext", {L"see http://sel.test/ and links one two three"}));
    // Links come after the text; their words sit at offsets 31, 35 and 39.
    ASSERT_TRUE(fake.Command(L"link", {L"http://one.test/", L"one"}));
    ASSERT_TRUE(fake.Command(L"link", {L"http://two.test/", L"two"}));
    ASSERT_TRUE(fake.Command(L"link", {L"http://three.test/", L"three"}));
    ASSERT_TRUE(fake.Command(L"selection", {L"4", L"20"}));  // "http://sel.test/"

    // The registry values the switches flip are put back afterwards.
    plenqtest::RegValueGuard animations(HKEY_CURRENT_USER, kIeMain, "Play_Animations");
    const char kFlashKey[] =
        "Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
    plenqtest::RegValueGuard flash(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags");
    const char kInternational[] = "Software\\Microsoft\\Internet Explorer\\International";
    plenqtest::RegValueGuard autoDetect(HKEY_CURRENT_USER, kInternational, "AutoDetect");
    plenqtest::RegValueGuard editor(HKEY_CURRENT_USER,
                                    "Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command", "");
    // With no editor command registered, the edit command falls back to showing the source.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command");

    // "docexec" lists the fake's document commands as "group,command,argument" entries joined by
    // '|'.
    auto execs = [&] { return fake.Get("docexec"); };
    // The list before with one more entry.
    auto plus = [](const std::wstring& before, const wchar_t* entry) { return before.empty() ? entry : before + L"|" + entry; };
    // prepare runs before the command and check after it; a case with id 0 is skipped by the loop.
    struct Case
    {
        const char* name;
        UINT id;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    // Counters and the saved docexec text are shared by reference between a case's prepare and
    // check.
    long refreshes = 0, stops = 0;
    std::wstring docexec;
    // In the text-size cases m_nTextSize runs from 0 (largest) to 4 (smallest), and the fake's
    // zoom reads 4 minus it: largest 4, smallest 0, then larger gives size 3 and zoom 1.
    const Case cases[] = {
        {"refresh reloads completely", 32779, [&] { refreshes = fake.GetInt("refreshes"); view->m_strUrl = "http://www.site.test/a/b/page.htm"; },
         [&] { EXPECT_EQ(refreshes + 1, fake.GetInt("refreshes")); EXPECT_EQ(3, fake.GetInt("refreshlevel")); }},
        {"completely refresh clears the no-self-refresh switch", 33157,
         [&] { refreshes = fake.GetInt("refreshes"); view->m_bNoSelfRefresh = 1; },
         [&] { EXPECT_EQ(refreshes + 1, fake.GetInt("refreshes")); EXPECT_EQ(0, view->m_bNoSelfRefresh); }},
        {"stop stops the active tab", 32778, [&] { stops = fake.GetInt("stops"); },
         [&] { EXPECT_EQ(stops + 1, fake.GetInt("stops")); EXPECT_EQ(-10, view->m_nProgress); }},
        {"the tab menu's refresh reloads the menu tab", 32950,
         [&] { refreshes = otherFake.GetInt("refreshes"); m_frame->Tabs().m_nCurSel = 0; other->m_strUrl = "http://first.test/"; },
         [&] { EXPECT_EQ(refreshes + 1, otherFake.GetInt("refreshes")); }},
        {"the tab menu's stop stops the menu tab", 32951, [&] { stops = otherFake.GetInt("stops"); m_frame->Tabs().m_nCurSel = 0; },
         [&] { EXPECT_EQ(stops + 1, otherFake.GetInt("stops")); }},
        {"no self refresh from the tab menu", 33232, [&] { m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu); m_frame->Tabs().m_nCurSel = 0; other->m_bNoSelfRefresh = 0; },
         [&] { EXPECT_EQ(1, other->m_bNoSelfRefresh); EXPECT_EQ(0, view->m_bNoSelfRefresh); }},
        {"no self refresh from the main menu takes the active tab", 33231, [&] { m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu); view->m_bNoSelfRefresh = 0; },
         [&] { EXPECT_EQ(CTabMenuTarget::kActiveTab, m_frame->Tabs().MenuTarget().Get()); EXPECT_EQ(1, view->m_bNoSelfRefresh); EXPECT_EQ(1, other->m_bNoSelfRefresh); }},
        {"largest text", 32782, nullptr,
         [&] { EXPECT_EQ(L"19,2", fake.Get("execwb")); EXPECT_EQ(4, fake.GetInt("zoom")); EXPECT_EQ(0, view->m_nTextSize); EXPECT_EQ(0, g_nDefFontSize); }},
        {"larger than largest changes nothing", 33130, [&] { docexec = fake.Get("execwbs"); },
         [&] { EXPECT_EQ(docexec, fake.Get("execwbs")); EXPECT_EQ(0, view->m_nTextSize); }},
        {"smallest text", 32786, nullptr, [&] { EXPECT_EQ(0, fake.GetInt("zoom")); EXPECT_EQ(4, g_nDefFontSize); }},
        {"smaller than smallest changes nothing", 33131, [&] { docexec = fake.Get("execwbs"); },
         [&] { EXPECT_EQ(docexec, fake.Get("execwbs")); EXPECT_EQ(4, view->m_nTextSize); }},
        {"larger", 33130, nullptr, [&] { EXPECT_EQ(3, view->m_nTextSize); EXPECT_EQ(1, fake.GetInt("zoom")); }},
        {"smaller", 33131, nullptr, [&] { EXPECT_EQ(4, view->m_nTextSize); EXPECT_EQ(0, fake.GetInt("zoom")); }},
        {"auto select flips AutoDetect and refreshes", 33021,
         [&] { WriteRegDword(HKEY_CURRENT_USER, kInternational, "AutoDetect", 1); refreshes = fake.GetInt("refreshes"); },
         [&] { EXPECT_EQ(0u, ReadRegDword(HKEY_CURRENT_USER, kInternational, "AutoDetect")); EXPECT_EQ(refreshes + 1, fake.GetInt("refreshes")); }},
        {"match whole flips and forgets the find word", 33149, [&] { m_frame->FrameOptions().m_bSearchMatchWhole = 0; view->m_strFindText = "x"; },
         [&] { EXPECT_EQ(1, m_frame->FrameOptions().m_bSearchMatchWhole); EXPECT_TRUE(view->m_strFindText.IsEmpty()); }},
        {"selected text opens in a new tab", 33047, nullptr,
         [&] { EXPECT_EQ("http://sel.test/", TabUrls().back()); EXPECT_EQ(3, Count()); }},
        {"links inside the selection open; none is selected", 33122, nullptr, [&] { EXPECT_EQ(3, Count()); }},
        {"links inside the selection open in order", 33122, [&] { fake.Command(L"selection", {L"26", L"39"}); },
         [&] { auto urls = TabUrls(); ASSERT_EQ(5, Count()); EXPECT_EQ("http://one.test/", urls[3]); EXPECT_EQ("http://two.test/", urls[4]); }},
        {"parent page in a new tab", 33125, nullptr, [&] { EXPECT_EQ("http://www.site.test/a/b/", TabUrls().back()); }},
        {"root page in a new tab", 33124, nullptr, [&] { EXPECT_EQ("http://www.site.test/", TabUrls().back()); }},
        {"Internet Explorer gets the address as one argument", 33140, [&] { view->m_strUrl = "http://www.site.test/a b/\"q\".htm"; },
         [&] {
             // The whole address goes as one quoted argument: the space stays, and each embedded
             // quote becomes %22.
             ASSERT_EQ(1u, g_shell.size());
             EXPECT_EQ("IEXPLORE.EXE", g_shell[0].file);
             EXPECT_EQ("\"http://www.site.test/a b/%22q%22.htm\"", g_shell[0].parameters);
             // Puts the address back so later cases such as print keep working on the usual page.
             view->m_strUrl = "http://www.site.test/a/b/page.htm";
         }},
        {"view source", 32794, [&] { docexec = execs(); }, [&] { EXPECT_EQ(plus(docexec, L"webbrowser,2,0"), execs()); }},
        {"Internet options", 32796, [&] { docexec = execs(); }, [&] { EXPECT_EQ(plus(docexec, L"webbrowser,3,0"), execs()); }},
        {"edit without an editor shows the source", 32960, [&] { docexec = execs(); }, [&] { EXPECT_EQ(plus(docexec, L"webbrowser,2,0"), execs()); }},
        {"print preview", 32952, [&] { docexec = execs(); }, [&] { EXPECT_EQ(plus(docexec, L"0,7,0"), execs()); }},
        {"print", 57607, [&] { docexec = execs(); }, [&] { EXPECT_EQ(plus(docexec, L"0,6,0"), execs()); }},
        {"background colour chosen", 32992,
         [&] { m_frame->FrameOptions().m_strBGColor = "#FFEEDD"; g_chosenColor = RGB(0x12, 0xAB, 0x0F); CPageCommands::s_pfnRunColorDialog = ChooseTestColor; },
         [&] { EXPECT_STREQ("#12ab0f", m_frame->FrameOptions().m_strBGColor); EXPECT_EQ(L"#12ab0f", fake.Get("bgcolor")); EXPECT_EQ(L"", fake.Get("background")); }},
        {"background colour of every tab", 33010, [&] { m_frame->FrameOptions().m_strBGColor = "#000001"; },
         [&] { EXPECT_EQ(L"#000001", fake.Get("bgcolor")); EXPECT_EQ(L"#000001", otherFake.Get("bgcolor")); }},
        {"background colour of this tab", 32991, [&] { m_frame->FrameOptions().m_strBGColor = "#000002"; },
         [&] { EXPECT_EQ(L"#000002", fake.Get("bgcolor")); EXPECT_EQ(L"#000001", otherFake.Get("bgcolor")); }},
        {"auto background flips", 33020, [&] { g_bAutoSetBG = 0; }, [&] { EXPECT_EQ(1, g_bAutoSetBG); }},
        {"fast scrolling", 32973, nullptr, [&] { EXPECT_EQ(3, m_frame->FrameOptions().m_nSrSpeed); EXPECT_EQ(3, view->m_nScrollSpeed); }},
        {"mouse controls the speed", 33037, [&] { m_frame->FrameOptions().m_bMouseCtrlSpeed = 0; }, [&] { EXPECT_EQ(1, m_frame->FrameOptions().m_bMouseCtrlSpeed); }},
        {"auto scroll all windows starts the timer", 33043, [&] { m_frame->PageCommands().m_bAutoScrollAll = 0; },
         [&] { EXPECT_EQ(1, m_frame->PageCommands().m_bAutoScrollAll); EXPECT_EQ((int)kScrollTimerId, view->m_nScrollTimer); EXPECT_EQ(950, view->m_nScrollInterval); }},
        {"auto scroll all windows off stops it", 33043, [&] { view->m_bAutoScroll = 0; },
         [&] { EXPECT_EQ(0, m_frame->PageCommands().m_bAutoScrollAll); EXPECT_EQ(0, view->m_nScrollTimer); }},
        {"scroll a quarter page at a time", 33054, nullptr, [&] { EXPECT_EQ(4, m_frame->FrameOptions().m_nAutoScrollPage); }},
        {"scroll a page at a time", 33056, nullptr, [&] { EXPECT_EQ(1, m_frame->FrameOptions().m_nAutoScrollPage); }},
        {"animations off", 33146, [&] { WriteRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations", "yes"); },
         [&] { EXPECT_STREQ("no", ReadRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations")); }},
        {"animations on again", 33146, nullptr, [&] { EXPECT_STREQ("yes", ReadRegString(HKEY_CURRENT_USER, kIeMain, "Play_Animations")); }},
        {"Flash off", 33147, [&] { WriteRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags", 0); },
         [&] { EXPECT_EQ(1024u, ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags")); }},
        {"Flash on again", 33147, nullptr, [&] { EXPECT_EQ(0u, ReadRegDword(HKEY_LOCAL_MACHINE, kFlashKey, "Compatibility Flags")); }},
        {"ActiveX downloads", 33241, [&] { m_frame->FrameOptions().m_bDisDownActivex = 1; }, [&] { EXPECT_EQ(0, m_frame->FrameOptions().m_bDisDownActivex); }},
        {"highlight the selection through the search box", 33221, [&] { fake.Command(L"selection", {L"4", L"20"}); },
         [&] {
             CString s;
             m_search.GetWindowText(s);
             EXPECT_STREQ("http://sel.test/", s);
             // The search command ran the highlight and put its mode back.
             EXPECT_EQ(0, Status().find(kCounted));
             EXPECT_EQ(0, m_frame->AddressInputPart().m_nSearchOpenMode);
         }},
        {"find the selection backwards", 33223, [&] { m_frame->AddressInputPart().m_nSearchOpenMode = 0; },
         [&] { EXPECT_EQ(0, Status().find(kFound)); EXPECT_EQ(0, m_frame->AddressInputPart().m_nSearchOpenMode); }},
        {"import and export are no page command", 0, nullptr, nullptr},
    };
    // Cases run in order and build on each other; for example, tab counts rise as the selection
    // cases open tabs.
    for (const Case& c : cases) {
        if (!c.id) continue;
        SCOPED_TRACE(c.name);
        // Tabs that the commands open may take the activation: the page tab is shown again.
        if (m_frame->GetActiveChildFrame() != tab) {
            m_frame->MDIActivate(tab);
            ASSERT_TRUE(PumpUntil([&] { return m_frame->GetActiveChildFrame() == tab; }, 2000));
        }
        // Each case sees only its own shell calls.
        g_shell.clear();
        if (c.prepare) c.prepare();
        Command(c.id);
        // Lets the command's posted follow-ups run before the check.
        Pump(20);
        if (c.check) c.check();
        // A tab-menu target left set would send the next case's command to the wrong tab.
        m_frame->Tabs().MenuTarget().Clear();
    }
    // No case may have shown a message box.
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PageCommandsTest, UpGoesToTheParentAndItsListToTheAddressesAbove)
{
    CChildFrame* tab = Open("http://www.up.test/a/b/c.htm");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake = Fake(tab);
    view->m_strUrl = "http://www.up.test/a/b/c.htm";

    CMenu menu;
    menu.CreatePopupMenu();
    m_frame->PageCommands().BuildUpMenu(&menu);
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        // Item ids run from 31232 in list order; each item's text is kept in its owner-draw data.
        EXPECT_EQ(31232u + i, menu.GetMenuItemID(i));
        MENUITEMINFOA info = {sizeof(info), MIIM_DATA};
        GetMenuItemInfoA(menu.m_hMenu, i, TRUE, &info);
        COwnerDrawMenuItem* item = (COwnerDrawMenuItem*)info.dwItemData;
        texts.push_back(item && item->m_pszText ? item->m_pszText : "");
    }
    // Nearest parent first, down to the site root.
    EXPECT_EQ((std::vector<std::string>{"http://www.up.test/a/b/", "http://www.up.test/a/", "http://www.up.test/"}), texts);
    // Frees the owner-draw data that BuildUpMenu attached.
    FreeOwnerDrawMenuItems(menu.m_hMenu, 0);

    // An item past the list does nothing; an item navigates the tab there.
    Command(31235);
    Pump();
    EXPECT_EQ(L"http://www.up.test/a/b/c.htm", fake.Get("url"));
    Command(31233);
    EXPECT_TRUE(PumpUntil([&] { return fake.Get("url") == L"http://www.up.test/a/"; }, 3000));
    EXPECT_EQ(1, Count());

    // Up: the parent in the same tab, or in a new one with LinkInNewWindow.
    view->m_strUrl = "http://www.up.test/a/";
    // 60000 is Up: the parent of the view's address, in the same tab.
    Command(60000);
    EXPECT_TRUE(PumpUntil([&] { return fake.Get("url") == L"http://www.up.test/"; }, 3000));
    // With g_bLinkInNewWindow set, the parent opens in a new tab instead.
    g_bLinkInNewWindow = 1;
    view->m_strUrl = "http://www.up.test/x/y.htm";
    Command(60000);
    EXPECT_EQ(2, Count());
    EXPECT_EQ("http://www.up.test/x/", TabUrls().back());

    // A blank page has no list.
    CMenu blank;
    blank.CreatePopupMenu();
    // The list is built for the active tab, so the blank tab is activated first.
    m_frame->Tabs().GetTabFrame(0)->m_pView->m_strUrl = "about:blank";
    m_frame->MDIActivate(m_frame->Tabs().GetTabFrame(0));
    Pump();
    m_frame->PageCommands().BuildUpMenu(&blank);
    EXPECT_EQ(0, blank.GetMenuItemCount());
}

// A right click on an item of the Up drop-down opens its address in a new tab; the page of
// the tab stays where it is.
TEST_F(PageCommandsTest, ARightClickOnAnUpItemOpensItsAddressInANewTab)
{
    CChildFrame* tab = Open("http://www.up.test/a/b/c.htm");
    ASSERT_TRUE(tab);
    FakeBrowserDriver fake = Fake(tab);
    tab->m_pView->m_strUrl = "http://www.up.test/a/b/c.htm";
    CMenu menu;
    menu.CreatePopupMenu();
    m_frame->PageCommands().BuildUpMenu(&menu);
    ASSERT_EQ(3, menu.GetMenuItemCount());

    m_frame->Favorites().OnMenuRButtonUp(1, menu.m_hMenu);
    EXPECT_TRUE(PumpUntil([&] { return Count() == 2; }, 3000));
    Pump(20);
    EXPECT_EQ("http://www.up.test/a/", TabUrls().back());
    EXPECT_EQ(L"http://www.up.test/a/b/c.htm", fake.Get("url"));
    FreeOwnerDrawMenuItems(menu.m_hMenu, 0);
}

TEST(PageRulesTest, LocalFoldersOpenWithTheShellAndFilesDoNot)
{
    const struct
    {
        const char* address;
        bool folder;
    } cases[] = {
        {"C:", true},
        {"C:\\", true},
        {"C:/Windows", true},
        {"C:\\dir\\sub", true},
        {"C:\\dir\\a.htm", false},
        {"file:///C:/dir/", true},
        {"file:///C:/dir/page.html", false},
        {"\\\\server\\share", true},
        {"shell:Personal", true},
        {"C:\\dir\\name.", true},  // ends in "."
        {"http://www.site.test/a/", false},
        {"CD", false},
        {"C:x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.folder, IsShellFolderAddress(c.address) != FALSE) << c.address;
}

TEST(PageRulesTest, DownloadControlDefaultsFollowTheSystemBrowsersSwitches)
{
    plenqtest::RegValueGuard images(HKEY_CURRENT_USER, kIeMain, "Display Inline Images");
    plenqtest::RegValueGuard videos(HKEY_CURRENT_USER, kIeMain, "Display Inline Videos");
    plenqtest::RegValueGuard sounds(HKEY_CURRENT_USER, kIeMain, "Play_Background_Sounds");
    const struct
    {
        const char *images, *videos, *sounds;
        DWORD flags;
    } cases[] = {
        {"yes", "yes", "yes", 0x70},
        {"no", "yes", "yes", 0x60},
        {"yes", "no", nullptr, 0x10},  // a missing value adds nothing
        {"Yes", "yes ", "", 0x00},     // only "yes" itself
    };
    for (const auto& c : cases) {
        const char* values[] = {c.images, c.videos, c.sounds};
        const char* names[] = {"Display Inline Images", "Display Inline Videos", "Play_Background_Sounds"};
        for (int i = 0; i < 3; ++i) {
            HKEY key = nullptr;
            // Each value is written or deleted before reading, so one case's values do not carry
            // into the next.
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kIeMain, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
            // The byte count includes the terminating null.
            if (values[i]) RegSetValueExA(key, names[i], 0, REG_SZ, (const BYTE*)values[i], (DWORD)strlen(values[i]) + 1);
            else RegDeleteValueA(key, names[i]);
            RegCloseKey(key);
        }
        EXPECT_EQ(c.flags, ReadDownloadControlDefaults()) << c.images << " " << c.videos;
    }
}

TEST(PageRulesTest, RefreshFrequencyIsTakenFrom1To10000Seconds)
{
    AfxSetResourceHandle(plenqtest::ProgramResources());
    AfxSetMessageBoxHook(RecordBox);
    const struct
    {
        const char* typed;
        INT_PTR answer;
        int seconds;
    } cases[] = {{"1", IDOK, 1}, {"10000", IDOK, 10000}, {"0", IDCANCEL, 0}, {"10001", IDCANCEL, 0}};
    for (const auto& c : cases) {
        g_boxes.clear();
        plenqtest::Scripted<CRefreshDlg> dialog;
        dialog.m_nSeconds = 60;
        bool stayed = false;
        dialog.script = [&](plenqtest::Scripted<CRefreshDlg>& d) {
            // Control 1117 is the seconds field; it shows the starting value of 60.
            EXPECT_STREQ("60", plenqtest::WindowText(d.Item(1117)).c_str());
            SetWindowTextA(d.Item(1117), c.typed);
            d.Click(IDOK);
            // The dialog is still open after OK only when the value was refused.
            stayed = d.Open();
            if (stayed) d.EndDialog(IDCANCEL);
        };
        EXPECT_EQ(c.answer, dialog.DoModal()) << c.typed;
        if (c.answer == IDOK) {
            EXPECT_EQ(c.seconds, dialog.m_nSeconds) << c.typed;
        }
        EXPECT_EQ(c.answer == IDCANCEL, stayed) << "a value out of range keeps the dialog open";
        EXPECT_EQ(c.answer == IDCANCEL ? 1u : 0u, g_boxes.size()) << c.typed;
    }
    AfxSetMessageBoxHook(nullptr);
    AfxSetResourceHandle(nullptr);
}

TEST_F(PageCommandsTest, ScriptBlocksRunInTheActiveTabOrWithCtrlShiftInEveryTab)
{
    CChildFrame* first = Open("http://one.test/");
    CChildFrame* second = Open("http://two.test/");
    ASSERT_TRUE(first && second);
    FakeBrowserDriver a = Fake(first), b = Fake(second);
    const char block[] = "<script language=\"JavaScript\">document.title='x';</script>";

    m_frame->PageCommands().RunScriptInTabs(block);
    EXPECT_EQ(L"javascript:document.title='x';", b.Get("scripts"));
    EXPECT_EQ(L"", a.Get("scripts"));
    // The click state is back to 0 after the script has run.
    EXPECT_EQ(0, second->m_pView->m_nClickState);
    {
        // With Ctrl and Shift held, the block runs in every tab; each tab's scripts list grows by
        // one entry.
        HeldKeys both({VK_CONTROL, VK_SHIFT});
        m_frame->PageCommands().RunScriptInTabs("<script language=vbscript>MsgBox 1</script>");
    }
    EXPECT_EQ(L"vbscript:MsgBox 1", a.Get("scripts"));
    EXPECT_EQ(L"javascript:document.title='x';|vbscript:MsgBox 1", b.Get("scripts"));

    // One tab's own script; a failing one is told in the status bar unless the notice is off.
    ASSERT_TRUE(a.Command(L"scriptfail", {L"1"}));
    m_frame->PageCommands().RunScriptInView("<script language=jscript>bad(</script>", first);
    Pump();
    EXPECT_EQ("运行脚本错误 !", Status());
    m_frame->m_wndStatusBar.SetPaneText(0, "before");
    // With the notice off, a failing script leaves the status pane as it was.
    m_frame->PageCommands().m_bScriptErrorNotice = 0;
    m_frame->PageCommands().RunScriptInView("<script language=jscript>bad(</script>", first);
    Pump();
    EXPECT_EQ("before", Status());
    m_frame->PageCommands().m_bScriptErrorNotice = 1;

    // A malformed block runs nowhere.
    m_frame->PageCommands().RunScriptInTabs("<script language=vbscript>MsgBox 2");
    EXPECT_EQ(std::vector<std::string>{"脚本内容错误 !"}, g_boxes);
    EXPECT_EQ(L"javascript:document.title='x';|vbscript:MsgBox 1", b.Get("scripts"));
}

TEST_F(PageCommandsTest, BackAndForwardListsComeFromTheTravelLogOrTheViewsOwnHistory)
{
    CChildFrame* tab = Open("http://t1.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake = Fake(tab);
    // "travellog" makes the fake offer a travel log to the view.
    ASSERT_TRUE(fake.Command(L"travellog", {L"1"}));
    view->m_bTravelLogChecked = 0;  // the view asks for the travel log at its next page
    ASSERT_TRUE(fake.PageTitle(L"http://t2.test/", L"Two"));
    for (const wchar_t* url : {L"http://t2.test/", L"http://t3.test/"}) {
        ASSERT_TRUE(fake.Navigate(url));
        ASSERT_TRUE(PumpUntil([&] { return fake.Get("url") == url && fake.GetInt("busy") == 0; }, 3000));
    }
    ASSERT_TRUE(view->m_pTravelLog);

    // Builds the list for a back (32787) or forward (32788) button. Ids run from 31744, and each
    // entry's text is its title, or its address when untitled, followed by its target.
    auto items = [&](UINT button, CChildFrame* frame) {
        CMenu menu;
        menu.CreatePopupMenu();
        m_frame->PageCommands().ShowTravelLogMenu(&menu, button, frame);
        std::vector<std::string> out;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            MENUITEMINFOA info = {sizeof(info), MIIM_DATA | MIIM_ID};
            GetMenuItemInfoA(menu.m_hMenu, i, TRUE, &info);
            COwnerDrawMenuItem* item = (COwnerDrawMenuItem*)info.dwItemData;
            EXPECT_EQ(31744u + i, info.wID);
            std::string text = item && item->m_pszText ? item->m_pszText : "";
            if (item && item->m_pszTarget) text += std::string(" -> ") + item->m_pszTarget;
            out.push_back(text);
        }
        FreeOwnerDrawMenuItems(menu.m_hMenu, 0);
        return out;
    };
    // Back lists t2, titled "Two", then t1 by its address; forward is empty on the newest page.
    EXPECT_EQ((std::vector<std::string>{"Two -> http://t2.test/", "http://t1.test/ -> http://t1.test/"}), items(32787, tab));
    EXPECT_TRUE(items(32788, tab).empty());

    // Without a travel log: the view's own history, nearest first, at most nine items.
    CChildFrame* plain = Open("http://plain.test/");
    ASSERT_TRUE(plain);
    view = plain->m_pView;
    ASSERT_FALSE(view->m_pTravelLog);
    view->m_historyTitles.RemoveAll();
    view->m_historyUrls.RemoveAll();
    // Twelve history entries; entry 9 has no title, so it is listed by address.
    for (int i = 0; i < 12; ++i) {
        CString n;
        n.Format("%d", i);
        view->m_historyTitles.Add(i == 9 ? CString() : "page " + n);
        view->m_historyUrls.Add("http://h" + n + ".test/");
    }
    view->m_nHistoryCount = 12;
    view->m_nHistoryPos = 11;
    // From position 11, back lists entries 10 down to 2: nine items, nearest first.
    EXPECT_EQ((std::vector<std::string>{"page 10", "http://h9.test/", "page 8", "page 7", "page 6", "page 5", "page 4",
                                        "page 3", "page 2"}),
              items(32787, plain));
    // From position 8, forward lists the three newer entries in order.
    view->m_nHistoryPos = 8;
    EXPECT_EQ((std::vector<std::string>{"http://h9.test/", "page 10", "page 11"}), items(32788, plain));
}

TEST_F(PageCommandsTest, AProtectedTabInTheBackgroundTakesNoCommandOfTheTabMenu)
{
    CChildFrame* hidden = Open("http://hidden.test/");
    CChildFrame* shown = Open("http://shown.test/");
    ASSERT_TRUE(hidden && shown);
    ASSERT_EQ(shown, m_frame->GetActiveChildFrame());
    FakeBrowserDriver fake = Fake(hidden);
    hidden->m_bProtected = 1;
    hidden->m_pView->m_strUrl = "http://hidden.test/";
    long refreshes = fake.GetInt("refreshes"), stops = fake.GetInt("stops");
    // Each tab-menu command aimed at the protected background tab is refused with one message box.
    for (UINT id : {32950u, 32951u, 33232u, 33140u, 33006u, 33007u}) {
        SCOPED_TRACE(id);
        g_boxes.clear();
        m_frame->Tabs().m_nCurSel = 0;
        m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
        Command(id);
        Pump(20);
        EXPECT_EQ(1u, g_boxes.size()) << "refused with a message";
    }
    EXPECT_EQ(refreshes, fake.GetInt("refreshes"));
    EXPECT_EQ(stops, fake.GetInt("stops"));
    EXPECT_EQ(0, hidden->m_pView->m_bNoSelfRefresh);
    EXPECT_TRUE(g_shell.empty()) << "its address goes nowhere";

    // Shown (its password given), the same tab takes them.
    hidden->m_bProtected = 0;
    m_frame->MDIActivate(hidden);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetActiveChildFrame() == hidden; }, 2000));
    hidden->m_bProtected = 1;
    g_boxes.clear();
    m_frame->Tabs().m_nCurSel = 0;
    m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
    Command(32950);
    Command(33140);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(refreshes + 1, fake.GetInt("refreshes"));
    ASSERT_EQ(1u, g_shell.size());
    // Only the open-in-browser command made a shell call, with the tab's address as one quoted
    // argument.
    EXPECT_EQ("\"http://hidden.test/\"", g_shell[0].parameters);
}

TEST_F(PageCommandsTest, ShowImagesFromTheFavoritesMenusRightClickSwitchesTheActivePagesImages)
{
    CChildFrame* tab = Open("http://images.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake = Fake(tab);
    // 0x70 is all three download switches on; the right click clears the images bit 0x10, leaving
    // 0x60.
    view->m_dwDlFlags = 0x70;
    long refreshes = fake.GetInt("refreshes"), reads = fake.GetInt("ambientreads");
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 32808, "Show Images");
    m_frame->Favorites().OnMenuRButtonUp(0, menu);
    EXPECT_EQ(0x60u, view->m_dwDlFlags);
    EXPECT_EQ(0x60u, view->m_dwUserDlFlags);
    // The control must read its ambient download flags again and refresh for the change to show.
    EXPECT_EQ(reads + 1, fake.GetInt("ambientreads")) << "the control reads its download control again";
    EXPECT_EQ(refreshes + 1, fake.GetInt("refreshes"));
    DestroyMenu(menu);
}

TEST_F(PageCommandsTest, AWindowThatAScriptOfTheProgramOpensCountsAsOpenedByThePage)
{
    CChildFrame* tab = Open("http://script.test/");
    ASSERT_TRUE(tab);
    CPlenqExplorerView* view = tab->m_pView;
    FakeBrowserDriver fake = Fake(tab);
    // Popup blocking is on, and the view state makes a new window count as not started by the
    // user.
    g_bKillPop = g_bKillAutoWin = 1;
    m_frame->FrameOptions().m_bOutputSaveFilter = 0;
    m_frame->FrameOptions().m_bPlayPopupFilterSound = 0;
    view->m_bUserInput = 0;
    view->m_nProgress = 100;
    view->m_nClickState = 0;
    int blocked = m_frame->Navigation().m_nBlockedPopups;

    // The page opening a window by itself is blocked ...
    ASSERT_TRUE(fake.NewWindow(L"http://popup.test/"));
    EXPECT_EQ(blocked + 1, m_frame->Navigation().m_nBlockedPopups);
    // ... but not when the program's script opens it.
    ASSERT_TRUE(fake.Command(L"scriptopens", {L"http://opened.test/"}));
    EXPECT_TRUE(m_frame->PageCommands().ExecScriptInView("window.open('http://opened.test/')", "javascript", tab));
    // The window is let through instead of blocked, and the blocked count is unchanged.
    EXPECT_EQ(L"dispatch-navigated", fake.Get("newwindow"));
    EXPECT_EQ(blocked + 1, m_frame->Navigation().m_nBlockedPopups);
    // The view's click state is set only for the script call and is back to 0 afterwards.
    EXPECT_EQ(0, view->m_nClickState) << "only for the call";
    EXPECT_TRUE(PumpUntil([&] { return Count() == 2; }, 3000));
}
