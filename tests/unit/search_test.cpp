// Searching: the addresses a search opens (one table), the search command by mode and keys,
// the engine commands with Ctrl and Shift, the engine menus, the keywords of the search box,
// the quick keys, the engine file written after the engine dialog, and the two dialogs. The
// frame tests run a real frame window with the fake browser control and real combo boxes.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "address/AddressInput.h"
#include "address/QuickKeyDlg.h"
#include "address/Search.h"
#include "address/SearchEngineDlg.h"
#include "address/SearchEngineList.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/MainFrame.h"
#include "AddressBoxes.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "ScriptedDialog.h"
#include "TestSupport.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/search_res.h"

using plenqtest::Boxes;
using plenqtest::Scripted;
using plenqtest::WriteEngine;

namespace {

// Joins the items with single spaces so that a list compares as one string: {"a","b"} gives "a b",
// and an empty list gives "".
std::string Join(const std::vector<CString>& items)
{
    std::string all;
    for (size_t i = 0; i < items.size(); ++i) all += (i ? " " : "") + items[i].str();
    return all;
}

}  // namespace

// ---- What a search opens ------------------------------------------------------------------------

TEST(SearchUrlsTest, TemplatesFilledAndSplit)
{
    // BuildSearchUrls returns one address per kept template piece. In the third case each
    // non-alphanumeric byte becomes %XX: '+' gives %2B and a space gives %20. Lengths are counted
    // in characters: "中文" is two characters and is skipped, while "中文字" is three and is kept as it
    // is, with no placeholder.
    struct Case { const char* text; const char* templ; const char* urls; };
    const Case cases[] = {
        // "%s" takes the system code page's bytes, "%u" the UTF-8 bytes.
        {"中文", "http://e.test/?q=%s", "http://e.test/?q=%D6%D0%CE%C4"},
        {"中文", "http://e.test/?q=%u", "http://e.test/?q=%E4%B8%AD%E6%96%87"},
        // Nothing of the text can break the address: every byte but a letter or digit is escaped.
        {"C++ a&b=c#x|y", "http://e.test/?q=%s", "http://e.test/?q=C%2B%2B%20a%26b%3Dc%23x%7Cy"},
        // "%u" wins; the "%s" of the same piece stays as it is.
        {"a b", "http://e.test/?u=%u&s=%s", "http://e.test/?u=a%20b&s=%s"},
        // The template is trimmed; pieces are trimmed and those of two characters or fewer skipped.
        {"w", "  http://e.test/?q=%s  ", "http://e.test/?q=w"},
        {"w", " http://a.test/?q=%s | ab |x| http://b.test/?q=%u ", "http://a.test/?q=w http://b.test/?q=w"},
        {"w", "http://a.test/?q=%s|中文", "http://a.test/?q=w"},
        {"w", "http://a.test/?q=%s|中文字", "http://a.test/?q=w 中文字"},
        // A "|" that is the second byte of a double-byte character joins nothing.
        {"w", "http://a.test/亅?q=%s", "http://a.test/亅?q=w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        EXPECT_EQ(c.urls, Join(BuildSearchUrls(c.text, c.templ)));
    }
    // With no engine given, the plain search uses this fixed template with a %s placeholder.
    EXPECT_EQ("http://www.baidu.com/s?wd=%s", DefaultSearchTemplate().str());
}

TEST(SearchUrlsTest, QuickKeyPagesAndPlaceholders)
{
    struct Case { const char* text; const char* pages; };
    const Case cases[] = {
        {"http://a.test/ | http://b.test/", "http://a.test/ http://b.test/"},
        {" | |x|  ", "x"},
        {"亅|y", "亅 y"},
    };
    // Unlike search templates, quick key pieces have no minimum length: the one-character "x" is
    // kept, and only empty pieces are dropped.
    for (const Case& c : cases) EXPECT_EQ(c.pages, Join(SplitQuickKeyPages(c.text))) << c.text;
    EXPECT_TRUE(HasKeywordPlaceholder("http://a/?q=%s"));
    EXPECT_TRUE(HasKeywordPlaceholder("http://a/?q=%u"));
    // Only the lowercase %s and %u count as placeholders.
    EXPECT_FALSE(HasKeywordPlaceholder("http://a/?q=%S"));
}

// ---- The frame's commands -----------------------------------------------------------------------

namespace {

// The commands the frame sends itself (find, highlight, the built-in actions of the function
// keys), recorded and kept from running.
std::vector<UINT> g_sent;
// The frame's own window procedure, saved when SetUp subclasses the window. Other messages are
// forwarded to it, and TearDown puts it back.
WNDPROC g_frameProc = nullptr;
// The fixed command ids these tests expect to see in g_sent.
bool IsRecorded(UINT id)
{
    static const UINT kRecorded[] = {33112, 33113, 32934, 32935, 32776, 32848, 32779, 32845};
    for (UINT r : kRecorded)
        if (r == id) return true;
    return false;
}
LRESULT CALLBACK RecordingFrameProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A listed command is recorded and answered with 0, so the frame's handler does not run for
    // it.
    if (message == WM_COMMAND && IsRecorded(LOWORD(wParam))) {
        g_sent.push_back(LOWORD(wParam));
        return 0;
    }
    return CallWindowProcA(g_frameProc, wnd, message, wParam, lParam);
}

}  // namespace

class SearchFrameTest : public ::testing::Test
{
protected:
    // The fake browser control is loaded once for the whole suite.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        // theApp is global, so its profile and user path are saved here and restored in TearDown
        // for the tests that follow.
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        theApp.m_strUserPath = m_dir.Path().c_str();
        m_engines = m_dir.Path() + "SearchEngine.ini";
        // Engines 0 to 3. The "1" marks engine 0 checked, which gives "1000" in Checks(). "--" has
        // no template. "Two" uses %u, and "Both" has two pieces.
        WriteEngine(m_engines, 0, "One", "http://one.test/?q=%s", "1");
        WriteEngine(m_engines, 1, "--", "");
        WriteEngine(m_engines, 2, "Two", "http://two.test/?q=%u");
        WriteEngine(m_engines, 3, "Both", "http://b1.test/?q=%s|http://b2.test/?q=%u");
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("search");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        // The search box and address box text then come from the test's own combo boxes.
        m_frame->AddressInputPart().m_pAddressInput = &m_boxes.link;
        // Subclassed only after the frame exists, and g_sent is cleared after that, so commands
        // from the frame's creation are not counted.
        g_frameProc = (WNDPROC)SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)RecordingFrameProc);
        g_sent.clear();
        // Reset to 1, the value a drop-engine search leaves. One test sets 2 to take the text from
        // the address box.
        g_nSearchTextSource = 1;
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) {
            // The original procedure is restored before DestroyWindow, so the window's last
            // messages reach it directly.
            SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)g_frameProc);
            m_frame->DestroyWindow();
        }
        // The predicate is never true, so this pumps for the full time and lets messages posted
        // during destruction finish before the next test.
        plenqtest::PumpUntil([] { return false; }, 10);
        // Tests replace the dialog runner hook, so the one saved at static initialization is put
        // back.
        g_pfnRunSearchDialog = s_defaultRunner;
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
    }

    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    // Pumps for the full time, so posted navigations settle before tabs are read.
    void Settle() { plenqtest::PumpUntil([] { return false; }, 50); }
    // The pages of the tabs, in strip order.
    std::string Pages()
    {
        // A tab without a frame or view shows as "?".
        std::string all;
        for (int i = 0; i < Count(); ++i) {
            CChildFrame* tab = m_frame->Tabs().GetTabFrame(i);
            all += (i ? " " : "") + (tab && tab->m_pView ? tab->m_pView->m_strUrl.str() : std::string("?"));
        }
        return all;
    }
    void CloseAllTabs()
    {
        while (Count() > 0) {
            CChildFrame* tab = m_frame->Tabs().GetTabFrame(0);
            // Always closes tab 0 until the strip is empty.
            m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(tab, 0));
        }
        Settle();
    }
    std::string Checks()
    {
        // One digit per engine, in list order: "0001" means only engine 3 is checked.
        std::string marks;
        CSearchEngineList& engines = m_frame->AddressInputPart().SearchEngines();
        for (int i = 0; i < engines.GetCount(); ++i) {
            SearchEngineEntry e;
            engines.GetAt(i, e);
            marks += std::to_string(e.nCheck);
        }
        return marks;
    }

    static SearchDialogRunner s_defaultRunner;
    plenqtest::TempFolder m_dir{"plenq_search"};
    std::string m_oldProfile, m_engines;
    CString m_oldUserPath;
    Boxes m_boxes;
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};
// Captured during static initialization, before any test replaces the hook.
SearchDialogRunner SearchFrameTest::s_defaultRunner = g_pfnRunSearchDialog;

TEST_F(SearchFrameTest, SearchCommandByModeAndKeys)
{
    struct Case
    {
        int mode;
        bool ctrl, shift;
        UINT command;       // the command sent, 0 none
        const char* pages;  // the tabs opened
    };
    const Case cases[] = {
        {0, false, false, 0, "http://www.baidu.com/s?wd=%D6%D0%CE%C4"},
        {0, true, false, 33112, ""},
        {0, false, true, 33112, ""},
        {0, true, true, 33113, ""},
        {1, true, true, 0, "http://www.baidu.com/s?wd=%D6%D0%CE%C4"},
        {2, false, false, 33112, ""},
        {4, false, false, 33113, ""},
        {3, false, false, 0, ""},
    };
    // Text "  中文 " is trimmed before use, so no %20 appears. Mode 0 with no keys opens a tab with
    // the default template. Ctrl or Shift alone sends one command, and both together send another.
    // Modes 2 and 4 send those same commands without keys, and mode 3 does nothing. Checks()
    // staying "1000" afterwards shows the plain search ignored which engine is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.ctrl ? " ctrl" : "") + (c.shift ? " shift" : ""));
        CloseAllTabs();
        g_sent.clear();
        m_frame->AddressInputPart().SetSearchBoxText("  中文 ");
        m_frame->AddressInputPart().m_nSearchOpenMode = c.mode;
        m_frame->AddressInputPart().RunSearchCommand(c.ctrl, c.shift);
        Settle();
        EXPECT_EQ(c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{}, g_sent);
        EXPECT_EQ(c.pages, Pages());
        // Every run resets the open mode to 0.
        EXPECT_EQ(0, m_frame->AddressInputPart().m_nSearchOpenMode);
    }
    // The plain search takes the built-in engine whatever engine is checked.
    EXPECT_EQ("1000", Checks());
}

TEST_F(SearchFrameTest, EngineCommandsWithCtrlAndShift)
{
    using namespace SearchCommand;
    struct Case
    {
        UINT id;
        bool ctrl, shift;
        const char* checks;  // the check marks afterwards
        const char* pages;
    };
    const Case cases[] = {
        {ID_ENGINE_FIRST + 2, true, false, "1010", ""},   // Ctrl toggles only
        {ID_ENGINE_FIRST + 0, true, false, "0010", ""},
        {ID_ENGINE_FIRST + 3, false, true, "0001", ""},   // Shift leaves it the only one checked
        {ID_ENGINE_FIRST + 2, false, false, "0001", "http://two.test/?q=a%20b"},
        {ID_ENGINE_FIRST + 3, false, false, "0001", "http://b1.test/?q=a%20b http://b2.test/?q=a%20b"},
        {ID_ENGINE_FIRST + 1, false, false, "0001", ""},  // "--" has no template
        {ID_ENGINE_FIRST + 4, false, false, "0001", ""},  // no such engine
    };
    // Ctrl only flips the engine's check, and Shift makes it the only one checked, both without
    // searching. A plain click searches that engine's pieces, one tab each, and leaves the checks
    // as they are. " a b " becomes a%20b. The "--" engine and index 4, past the four engines, open
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id));
        CloseAllTabs();
        m_frame->AddressInputPart().SetSearchBoxText(" a b ");
        m_frame->AddressInputPart().RunSearchEngine(c.id, c.ctrl, c.shift);
        Settle();
        EXPECT_EQ(c.checks, Checks());
        EXPECT_EQ(c.pages, Pages());
    }

    // The engines of a page's text search it and show it in the search box.
    CloseAllTabs();
    // The page text is trimmed, searched with drop engine 0, and copied into the search box, and
    // the text source goes back to 1.
    g_strPageText = "  dragged  ";
    m_frame->AddressInputPart().RunSearchEngine(ID_DROP_ENGINE_FIRST + 0, false, false);
    Settle();
    EXPECT_EQ("http://one.test/?q=dragged", Pages());
    EXPECT_EQ("dragged", m_boxes.SearchText());
    EXPECT_EQ(1, g_nSearchTextSource);

    // The address box as the source.
    CloseAllTabs();
    m_boxes.link.SetText("from address");
    // With source 2, the address box text is searched and also copied into the search box.
    g_nSearchTextSource = 2;
    m_frame->AddressInputPart().RunSearchEngine(ID_ENGINE_FIRST + 0, false, false);
    Settle();
    EXPECT_EQ("http://one.test/?q=from%20address", Pages());
    EXPECT_EQ("from address", m_boxes.SearchText());
}

TEST_F(SearchFrameTest, EngineKeywordWithSeveralPagesOpensEachInATab)
{
    m_boxes.link.SetText("Both some words");
    // The first word "Both" matches an engine name, so the remaining words are searched with it,
    // and each of its two pieces gets its own tab.
    m_frame->AddressInputPart().EnterAddress(false, false, false);
    Settle();
    EXPECT_EQ("http://b1.test/?q=some%20words http://b2.test/?q=some%20words", Pages());
}

TEST_F(SearchFrameTest, QuickKeys)
{
    using namespace SearchCommand;
    // The slot index is key minus ID_QUICK_KEY_FIRST, so F2 is slot 0 and F12 is slot 10.
    const UINT F2 = ID_QUICK_KEY_FIRST, F4 = ID_QUICK_KEY_FIRST + 2, F12 = ID_QUICK_KEY_LAST;
    struct Case
    {
        int useSC, useIeKey;
        UINT key;
        const char* text;
        std::vector<UINT> sent;
        const char* pages;
    };
    const Case cases[] = {
        // Without the switch or without a page the key's own action runs.
        {0, 0, F2, "http://quick.test/", {32934}, ""},
        {1, 0, F2, "", {32934}, ""},
        {1, 0, ID_QUICK_KEY_FIRST + 1, "", {32935}, ""},
        {1, 0, F4, "", {32776}, ""},
        {1, 1, F4, "", {32848}, ""},
        {1, 0, ID_QUICK_KEY_FIRST + 3, "", {32779}, ""},
        {1, 0, ID_QUICK_KEY_FIRST + 4, "", {33112}, ""},
        {1, 0, ID_QUICK_KEY_FIRST + 5, "", {33112}, ""},
        {1, 0, ID_QUICK_KEY_FIRST + 7, "", {32848}, ""},
        {1, 0, ID_QUICK_KEY_FIRST + 9, "", {32845}, ""},
        {0, 0, F12, "", {}, ""},
        // With both: the pages.
        {1, 0, F12, "javascript:", {}, ""},
        {1, 0, F12, "http://quick.test/", {}, "http://quick.test/"},
        {1, 0, F4, "http://a.test/ | http://b.test/|", {}, "http://a.test/ http://b.test/"},
    };
    // Unless both m_bUseSC is set and the slot has text, the key's own command is sent. For F4
    // that command depends on m_bUseIeKey. With both, each page opens in a tab. A lone
    // "javascript:" opens nothing, since no tab is shown. A trailing "|" adds no empty page.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.text);
        CloseAllTabs();
        g_sent.clear();
        m_frame->FrameOptions().m_bUseSC = c.useSC;
        m_frame->FrameOptions().m_bUseIeKey = c.useIeKey;
        // All slots are cleared, so only the case's key has text.
        for (CString& k : m_frame->FrameOptions().m_strQuickKeys) k.Empty();
        m_frame->FrameOptions().m_strQuickKeys[c.key - ID_QUICK_KEY_FIRST] = c.text;
        m_frame->AddressInputPart().OnQuickKey(c.key);
        Settle();
        EXPECT_EQ(c.sent, g_sent);
        EXPECT_EQ(c.pages, Pages());
    }

    // Several pages go to the end of the strip whatever the placement, which comes back.
    CloseAllTabs();
    // With placement 1, the two single pages open first. Then tab 0 is selected, yet the two-page
    // key still appends at the end, and the placement value is 1 again afterwards.
    m_frame->FrameOptions().m_nNewTabPos = 1;
    for (const char* page : {"http://first.test/", "http://second.test/"}) {
        m_frame->FrameOptions().m_strQuickKeys[0] = page;
        m_frame->AddressInputPart().OnQuickKey(F2);
        Settle();
    }
    m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, 0);
    m_frame->FrameOptions().m_strQuickKeys[0] = "http://a.test/ | http://b.test/";
    m_frame->AddressInputPart().OnQuickKey(F2);
    Settle();
    EXPECT_EQ("http://first.test/ http://second.test/ http://a.test/ http://b.test/", Pages());
    EXPECT_EQ(1, m_frame->FrameOptions().m_nNewTabPos);

    // A script runs in the page shown: no tab opens.
    CloseAllTabs();
    // A script page opened with one tab showing runs in that tab, so the count stays 1 and the
    // tab's address becomes the script.
    m_frame->FrameOptions().m_strQuickKeys[0] = "http://first.test/";
    m_frame->AddressInputPart().OnQuickKey(F2);
    Settle();
    m_frame->FrameOptions().m_strQuickKeys[1] = "javascript:void(1)";
    m_frame->AddressInputPart().OnQuickKey(F2 + 1);
    Settle();
    EXPECT_EQ(1, Count());
    EXPECT_EQ("javascript:void(1)", Pages());
}

TEST_F(SearchFrameTest, EngineMenusAndKeywords)
{
    using namespace SearchCommand;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_SET_ENGINES, "Set");
    menu.AppendMenu(MF_STRING, ID_NOT_SAVE_KEYWORD, "Not save");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_STRING, 12345, "left over");
    // The builder keeps the two fixed items and their separator. It drops the stale "left over"
    // item and appends the engines: engine 0 checked, a separator for "--", then engines 2 and 3,
    // giving 7 items. Building twice gives the same 7, not 14.
    m_frame->AddressInputPart().BuildSearchEngineMenu(&menu);
    m_frame->AddressInputPart().BuildSearchEngineMenu(&menu);  // a second opening builds the same
    struct Item { UINT id; bool separator; bool checked; };
    const Item items[] = {{ID_SET_ENGINES, false, false}, {ID_NOT_SAVE_KEYWORD, false, false}, {0, true, false},
                          {ID_ENGINE_FIRST, false, true}, {0, true, false}, {ID_ENGINE_FIRST + 2, false, false},
                          {ID_ENGINE_FIRST + 3, false, false}};
    ASSERT_EQ(7, menu.GetMenuItemCount());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        UINT state = GetMenuState(menu.m_hMenu, (UINT)i, MF_BYPOSITION);
        EXPECT_EQ(items[i].separator, (state & MF_SEPARATOR) != 0);
        if (!items[i].separator) {
            EXPECT_EQ(items[i].id, menu.GetMenuItemID(i));
        }
        EXPECT_EQ(items[i].checked, (state & MF_CHECKED) != 0);
    }
    // Called before the menu is reused or destroyed.
    FreeOwnerDrawMenuItems(menu.m_hMenu, 0);

    // Opening the submenu rebuilds it, and its switch shows its state.
    m_frame->FrameOptions().m_bNotSaveKeyword = 1;
    menu.AppendMenu(MF_STRING, 12345, "left over");
    // WM_INITMENUPOPUP rebuilds the menu, which drops the re-added stale item, and checks the
    // second fixed item because m_bNotSaveKeyword is 1.
    SendMessageA(m_hwnd, WM_INITMENUPOPUP, (WPARAM)menu.m_hMenu, 0);
    EXPECT_EQ(7, menu.GetMenuItemCount());
    EXPECT_EQ(ID_ENGINE_FIRST + 3, menu.GetMenuItemID(6));
    EXPECT_TRUE(GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION) & MF_CHECKED);

    CMenu drop;
    drop.CreatePopupMenu();
    drop.AppendMenu(MF_STRING, 1, "old");
    // The drop menu has no fixed items: "old" goes, and the ids follow the engine index, so engine
    // 3 is ID_DROP_ENGINE_FIRST + 3.
    m_frame->AddressInputPart().BuildSearchEngineDropMenu(&drop);
    ASSERT_EQ(4, drop.GetMenuItemCount());
    EXPECT_EQ(ID_DROP_ENGINE_FIRST, drop.GetMenuItemID(0));
    EXPECT_TRUE(GetMenuState(drop.m_hMenu, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(drop.m_hMenu, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(ID_DROP_ENGINE_FIRST + 3, drop.GetMenuItemID(3));

    // No engine past the end of either range.
    CSearchEngineList& engines = m_frame->AddressInputPart().SearchEngines();
    engines.RemoveAll();
    // 600 engines are more than either id range holds, so both menus stop at their last id. The
    // normal menu holds 3 fixed items plus kMaxEngines.
    for (int i = 0; i < 600; ++i) {
        SearchEngineEntry e;
        e.strName.Format("e%d", i);
        e.strTemplate = "http://e.test/?q=%s";
        engines.Append(e);
    }
    m_frame->AddressInputPart().BuildSearchEngineMenu(&menu);
    m_frame->AddressInputPart().BuildSearchEngineDropMenu(&drop);
    EXPECT_EQ(3 + kMaxEngines, menu.GetMenuItemCount());
    EXPECT_EQ(ID_ENGINE_LAST, menu.GetMenuItemID(menu.GetMenuItemCount() - 1));
    EXPECT_EQ(ID_DROP_ENGINE_LAST, drop.GetMenuItemID(drop.GetMenuItemCount() - 1));
    FreeOwnerDrawMenuItems(menu.m_hMenu, 0);
    menu.DestroyMenu();
    drop.DestroyMenu();

    // The keywords of section SearchKey, up to the first missing one, with image 1.
    std::string profile = m_dir.Path() + "PlenqExplorer.ini";
    // key2 is missing, so loading stops there and "after the gap" is not loaded: 2 items, the
    // first selected, and item 1 shown with image 1.
    plenqtest::IniWrite(profile, "SearchKey", "key0", "first");
    plenqtest::IniWrite(profile, "SearchKey", "key1", "中文");
    plenqtest::IniWrite(profile, "SearchKey", "key3", "after the gap");
    m_frame->AddressInputPart().LoadSearchKeywords();
    ASSERT_EQ(2, (int)SendMessageA(m_boxes.Search(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(2, m_frame->AddressInputPart().m_searchKeywords.GetCount());
    EXPECT_EQ(0, (int)SendMessageA(m_boxes.Search(), CB_GETCURSEL, 0, 0));
    char text[64] = "";
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE;
    item.iItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(m_boxes.Search(), CBEM_GETITEMA, 0, (LPARAM)&item);
    EXPECT_STREQ("中文", text);
    EXPECT_EQ(1, item.iImage);
}

// The engine dialog's OK: the list is rebuilt and SearchEngine.ini rewritten on a worker.
TEST_F(SearchFrameTest, EngineFileWrittenAfterTheDialog)
{
    // Stands in for the modal run: it commits three rows as the dialog's OK would, then returns
    // IDOK.
    g_pfnRunSearchDialog = [](CDialog& dialog) -> INT_PTR {
        std::vector<SearchEngineEntry> rows(3);
        rows[0].strName = "Plain";
        rows[0].strTemplate = "http://p.test/?q=%s";
        rows[1].strName = "--";
        rows[2].nCheck = 1;
        rows[2].strName = "中文";
        rows[2].strTemplate = "http://c.test/?q=%u";
        rows[2].strIcon = ".\\c.ico";
        static_cast<CSearchEngineDlg&>(dialog).Commit(rows);
        return IDOK;
    };
    // A fifth engine is written beforehand. Its absence from the expected section shows the file
    // is rewritten whole, not merged.
    WriteEngine(m_engines, 4, "Stale", "http://stale.test/?q=%s", "1", "stale.ico");
    m_frame->AddressInputPart().OnSetSearchEngines();
    // The file is written on a worker, so the test waits for it before reading.
    ASSERT_TRUE(AfxWaitForWorkers(10000));
    plenqtest::IniContents ini = plenqtest::ReadIni(m_engines);
    std::map<std::string, std::string> expected = {
        {"N0", "Plain"}, {"S0", "http://p.test/?q=%s"}, {"N1", "--"}, {"S1", ""},
        {"C2", "1"}, {"N2", "中文"}, {"S2", "http://c.test/?q=%u"}, {"I2", ".\\c.ico"},
    };
    EXPECT_EQ(expected, ini["SearchEngine"]);
    EXPECT_EQ(1, m_frame->AddressInputPart().SearchEngines().GetIconCount());

    // Read back as the next start reads it.
    CSearchEngineList again;
    again.Load(m_engines.c_str());
    EXPECT_EQ(3, again.GetCount());
    // Icon 0 belongs to row 2, the only row with an icon.
    EXPECT_EQ(2, again.FindIconEngine(0));

    // Cancel changes nothing.
    g_pfnRunSearchDialog = [](CDialog&) -> INT_PTR { return IDCANCEL; };
    // Cancel leaves the file exactly as the OK wrote it.
    m_frame->AddressInputPart().OnSetSearchEngines();
    ASSERT_TRUE(AfxWaitForWorkers(10000));
    EXPECT_EQ(expected, plenqtest::ReadIni(m_engines)["SearchEngine"]);
}

TEST_F(SearchFrameTest, QuickKeysStoredAfterTheDialog)
{
    g_pfnRunSearchDialog = [](CDialog& dialog) -> INT_PTR {
        CQuickKeyDlg& keys = static_cast<CQuickKeyDlg&>(dialog);
        // The argument of OnSetQuickKeys arrives as the preset, and the current slots are loaded
        // into the dialog before it runs.
        EXPECT_EQ("http://tab.test/", keys.m_strPreset.str());
        EXPECT_EQ("http://old.test/", keys.m_strKeys[1].str());
        keys.m_strKeys[0] = "http://f2.test/";
        keys.m_strKeys[1].Empty();
        keys.m_bUseIeKey = 1;
        return IDOK;
    };
    m_frame->FrameOptions().m_strQuickKeys[1] = "http://old.test/";
    m_frame->AddressInputPart().OnSetQuickKeys("http://tab.test/");
    std::string profile = m_dir.Path() + "PlenqExplorer.ini";
    EXPECT_EQ("http://f2.test/", m_frame->FrameOptions().m_strQuickKeys[0].str());
    // Slot 0 is stored under "F2". The emptied slot 1 reads back as "" under "F3". UseIeKey is
    // stored as "1".
    EXPECT_EQ("http://f2.test/", plenqtest::IniRead(profile, "Shortcuts", "F2"));
    EXPECT_EQ("", plenqtest::IniRead(profile, "Shortcuts", "F3"));
    EXPECT_EQ("1", plenqtest::IniRead(profile, "Shortcuts", "UseIeKey"));
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseIeKey);
}

// ---- The dialogs ------------------------------------------------------------------------------

namespace {

class RecordingEngineDlg : public CSearchEngineDlg
{
public:
    using CSearchEngineDlg::CSearchEngineDlg;
    std::vector<UINT> messages;

protected:
    // Records message ids instead of showing them, so the scripted dialog runs without blocking.
    void ShowMessage(UINT id) override { messages.push_back(id); }
};

std::string Rows(const CSearchEngineDlg& dlg)
{
    std::string all;
    for (const SearchEngineEntry& e : dlg.ReadRows())
        all += (all.empty() ? "" : ";") + std::string(e.nCheck ? "+" : "") + e.strName.str() + "," +
               e.strTemplate.str() + "," + e.strIcon.str();
    return all;
}

}  // namespace

class SearchDialogTest : public ::testing::Test
{
protected:
    // The dialog templates come from the program's resources, so the handle is swapped for each
    // test and restored afterwards.
    void SetUp() override { m_oldResources = AfxGetResourceHandle(); AfxSetResourceHandle(plenqtest::ProgramResources()); }
    void TearDown() override { AfxSetResourceHandle(m_oldResources); }
    HINSTANCE m_oldResources = nullptr;
};

TEST_F(SearchDialogTest, EngineDialogRules)
{
    ASSERT_TRUE(plenqtest::ProgramResources());
    CSearchEngineList engines;
    SearchEngineEntry one;
    one.nCheck = 1;
    one.strName = "One";
    one.strTemplate = "http://one.test/?q=%s";
    engines.Append(one);
    Scripted<RecordingEngineDlg> dlg(engines);
    dlg.script = [](Scripted<RecordingEngineDlg>& d) {
        auto set = [&](const char* name, const char* path, const char* icon) {
            SetDlgItemTextA(d.m_hWnd, IDC_ENGINE_NAME, name);
            SetDlgItemTextA(d.m_hWnd, IDC_ENGINE_PATH, path);
            SetDlgItemTextA(d.m_hWnd, IDC_ENGINE_ICON, icon);
        };
        EXPECT_EQ("+One,http://one.test/?q=%s,", Rows(d));
        struct Case { const char* name; const char* path; const char* icon; std::vector<UINT> messages; const char* rows; };
        // A template without a placeholder is refused with message 175. " One " trims to an
        // existing name and is refused with message 61220. "--" is accepted with no template, even
        // twice. " Two " is inserted under its trimmed name with its icon.
        const Case cases[] = {
            {"Two", "http://two.test/", "", {175}, "+One,http://one.test/?q=%s,"},
            {" One ", "http://x.test/?q=%u", "", {61220}, "+One,http://one.test/?q=%s,"},
            {"--", "", "", {}, "+One,http://one.test/?q=%s,;--,,"},
            {"--", "", "", {}, "+One,http://one.test/?q=%s,;--,,;--,,"},
            {" Two ", "  http://two.test/?q=%u ", "i.ico", {}, "+One,http://one.test/?q=%s,;--,,;--,,;Two,http://two.test/?q=%u ,i.ico"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            d.messages.clear();
            set(c.name, c.path, c.icon);
            d.Click(IDC_ENGINE_INSERT);
            EXPECT_EQ(c.messages, d.messages);
            EXPECT_EQ(c.rows, Rows(d));
        }
        // The edits are empty after an insert; a row selected fills them.
        EXPECT_EQ("", plenqtest::WindowText(d.Item(IDC_ENGINE_NAME)));
        // Selecting a row copies its fields into the edits.
        d.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ("One", plenqtest::WindowText(d.Item(IDC_ENGINE_NAME)));
        EXPECT_EQ("http://one.test/?q=%s", plenqtest::WindowText(d.Item(IDC_ENGINE_PATH)));
        // Insert goes after the selected row.
        set("Three", "http://three.test/?q=%s", "");
        // The insert lands after the selected row, at index 1, and becomes the selection.
        d.Click(IDC_ENGINE_INSERT);
        EXPECT_EQ("Three", d.m_list.GetItemText(1, 0).str());
        EXPECT_EQ(1, d.m_list.GetNextItem(-1, LVNI_SELECTED));

        // Update: a path of one character does nothing, one without a placeholder says so.
        set("Drei", "h", "");
        // A one-character path is ignored with no message. A path without a placeholder shows 175,
        // and a valid one updates row 1.
        d.Click(IDC_ENGINE_UPDATE);
        EXPECT_EQ("Three", d.m_list.GetItemText(1, 0).str());
        d.messages.clear();
        set("Drei", "http://drei.test/", "");
        d.Click(IDC_ENGINE_UPDATE);
        EXPECT_EQ(std::vector<UINT>{175}, d.messages);
        set(" Drei ", " http://drei.test/?q=%s", "d.ico");
        d.Click(IDC_ENGINE_UPDATE);
        EXPECT_EQ("Drei,http://drei.test/?q=%s,d.ico", Rows(d).substr(Rows(d).find(';') + 1, 33));

        // The spin moves the selected row, keeping its check box; nothing at the ends.
        d.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Row 0 cannot move up. Moving down swaps it with row 1 and keeps its check box and
        // selection.
        d.MoveSelectedRow(-1);
        EXPECT_EQ("One", d.m_list.GetItemText(0, 0).str());
        d.MoveSelectedRow(1);
        EXPECT_EQ("One", d.m_list.GetItemText(1, 0).str());
        EXPECT_TRUE(d.m_list.GetCheck(1));
        EXPECT_EQ(1, d.m_list.GetNextItem(-1, LVNI_SELECTED));

        // Delete selects the row that takes the place.
        d.Click(IDC_ENGINE_DELETE);
        // The rows were Drei, One, --, --, Two. Deleting One at index 1 moves the first "--" into
        // its place and selects it.
        EXPECT_EQ("--", d.m_list.GetItemText(1, 0).str());
        EXPECT_EQ(1, d.m_list.GetNextItem(-1, LVNI_SELECTED));
        d.Click(IDC_ENGINE_CLEAN);
        EXPECT_EQ("", plenqtest::WindowText(d.Item(IDC_ENGINE_PATH)));
        d.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // The list holds the rows in order, the icon counted.
    ASSERT_EQ(4, engines.GetCount());
    SearchEngineEntry first, last;
    engines.GetAt(0, first);
    engines.GetAt(3, last);
    EXPECT_EQ("Drei", first.strName.str());
    EXPECT_EQ("Two", last.strName.str());
    EXPECT_EQ(0, first.nCheck);
    EXPECT_EQ(2, engines.GetIconCount());
}

TEST_F(SearchDialogTest, QuickKeyDialogRules)
{
    ASSERT_TRUE(plenqtest::ProgramResources());
    Scripted<CQuickKeyDlg> dlg;
    dlg.m_strKeys[0] = "http://a.test/";
    dlg.m_strPreset = "http://preset.test/";
    dlg.script = [](Scripted<CQuickKeyDlg>& d) {
        HWND combo = d.Item(IDC_QUICKKEY_KEY), edit = d.Item(IDC_QUICKKEY_URL);
        // The 11 rows cover F2 to F12, and the preset fills the edit at the start.
        EXPECT_EQ(11, d.m_list.GetItemCount());
        EXPECT_EQ("F12", d.m_list.GetItemText(10, 0).str());
        EXPECT_EQ("http://preset.test/", plenqtest::WindowText(edit));
        // A row selected: its key in the combo, its pages in the edit; no row: both cleared.
        d.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(0, (int)SendMessageA(combo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ("http://a.test/", plenqtest::WindowText(edit));
        d.m_list.SetItemState(0, 0, LVIS_SELECTED);
        // Clearing the selection empties both the combo and the edit.
        EXPECT_EQ(-1, (int)SendMessageA(combo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ("", plenqtest::WindowText(edit));
        // A key chosen with an empty edit shows its pages.
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        // Choosing a key while the edit is empty fills the edit with that key's pages.
        SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_QUICKKEY_KEY, CBN_SELCHANGE), (LPARAM)combo);
        EXPECT_EQ("http://a.test/", plenqtest::WindowText(edit));
        // Append joins new pages with " | ", once.
        SetWindowTextA(edit, "http://b.test/");
        d.Click(IDC_QUICKKEY_APPEND);
        d.Click(IDC_QUICKKEY_APPEND);
        // The second Append adds nothing, because the page is already there.
        EXPECT_EQ("http://a.test/ | http://b.test/", d.m_list.GetItemText(0, 1).str());
        // Append to an empty key, then Update replaces.
        SendMessageA(combo, CB_SETCURSEL, 10, 0);
        d.Click(IDC_QUICKKEY_APPEND);
        // Appending to an empty key stores the page alone, with no " | ".
        EXPECT_EQ("http://b.test/", d.m_list.GetItemText(10, 1).str());
        SetWindowTextA(edit, "javascript:alert(1)");
        d.Click(IDC_QUICKKEY_UPDATE);
        EXPECT_EQ("javascript:alert(1)", d.m_list.GetItemText(10, 1).str());
        // The click sets the check box, which becomes m_bUseIeKey = 1 after OK.
        d.Click(IDC_QUICKKEY_USE_IE_KEY);
        d.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("http://a.test/ | http://b.test/", dlg.m_strKeys[0].str());
    EXPECT_EQ("javascript:alert(1)", dlg.m_strKeys[10].str());
    EXPECT_EQ(1, dlg.m_bUseIeKey);
}
