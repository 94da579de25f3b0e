// The address toolbar on real windows under Wine: its slots, the address box's items and
// address parts, the layout on resizing, the completion edit's command, the icon cache, and
// the Open dialog with the typed-address list.
#include <gtest/gtest.h>
#include <winsock2.h>
#include "DialogTemplate.h"
#include "platform/Afx.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "address/AddressBar.h"
#include "address/OpenDlg.h"
#include "frame/MainFrame.h"
#include "frame/CommandRoute.h"
#include <memory>
#include "common/Language.h"
#include "app/PlenqExplorerApp.h"
#include "TestSupport.h"
#include "ScriptedDialog.h"

namespace {


// A plain top-level window that records the commands it receives.
class HostWnd : public CWnd
{
public:
    // Each WM_COMMAND adds the low word of its wParam, in arrival order; tests that send several
    // keys clear the list between cases.
    std::vector<UINT> commands;
    // Registers a window class with the arrow cursor and the window colour as background, then
    // creates the window at 20,20; the default 1000 by 200 size is wide enough for the bar's full
    // slot table.
    bool Create(int cx = 1000, int cy = 200)
    {
        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        return CreateEx(0, cls, "host", WS_OVERLAPPEDWINDOW, 20, 20, cx, cy, nullptr, nullptr) != FALSE;
    }
    // Records the command id and returns TRUE without calling the base OnCommand, so the host
    // swallows every command it sees.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// ---- CIconIndexCache ----

TEST(IconIndexCacheTest, FindAndSet)
{
    CIconIndexCache cache;
    // A key that was never set gives -1.
    EXPECT_EQ(-1, cache.FindIndex("example.com"));
    cache.SetIndex("example.com", 3);
    cache.SetIndex("news.example", 7);
    EXPECT_EQ(3, cache.FindIndex("example.com"));
    EXPECT_EQ(7, cache.FindIndex("news.example"));
    // Keys compare exactly.
    EXPECT_EQ(-1, cache.FindIndex("Example.com"));
    EXPECT_EQ(-1, cache.FindIndex("example.com "));
    // An existing key gets its index replaced, not a second record.
    cache.SetIndex("example.com", 12);
    EXPECT_EQ(12, cache.FindIndex("example.com"));
    // The replaced key plus "news.example" make two records.
    EXPECT_EQ(2, cache.GetCount());
    // Because keys compare exactly, "Example.com" becomes a third record and leaves the lower-case
    // key at 12.
    cache.SetIndex("Example.com", 1);
    EXPECT_EQ(3, cache.GetCount());
    EXPECT_EQ(12, cache.FindIndex("example.com"));
    // After RemoveAll the count is zero and every lookup gives -1 again.
    cache.RemoveAll();
    EXPECT_EQ(0, cache.GetCount());
    EXPECT_EQ(-1, cache.FindIndex("example.com"));
}

// ---- The bar on a real window ----

class AddressBarTest : public ::testing::Test
{
protected:
    // The bar is a top toolbar with id 32958 inside the host; the combos must exist before
    // SetupButtons places them, and the 33 by 33 button size set here is the width the layout test
    // asserts.
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create());
        ASSERT_TRUE(m_bar.CreateEx(&m_host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 32958));
        ASSERT_TRUE(m_bar.CreateCombos());
        m_bar.SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(33, 33));
        m_bar.SetupButtons();
    }
    // Destroying the host also destroys the bar and its combos, which are its child windows.
    void TearDown() override
    {
        if (m_host.m_hWnd) m_host.DestroyWindow();
    }
    // Each text is inserted at the current count, so the items keep the order given; only the text
    // field is filled.
    void AddItems(const std::vector<const char*>& texts)
    {
        for (const char* t : texts) {
            COMBOBOXEXITEMA item = {};
            item.mask = CBEIF_TEXT;
            item.iItem = m_bar.m_wndAddress.GetCount();
            item.pszText = (char*)t;
            ASSERT_GE(m_bar.m_wndAddress.InsertItem(&item), 0);
        }
    }
    // Rect of slot index in the bar's client coordinates; a zero rect if the bar cannot give it.
    RECT Item(int index)
    {
        RECT r = {};
        m_bar.GetItemRect(index, &r);
        return r;
    }
    // Maps the address combo's screen rect into the bar's client coordinates, so it can be
    // compared with the slot rects from Item.
    RECT BoxRect()
    {
        RECT r = {};
        ::GetWindowRect(m_bar.m_wndAddress.m_hWnd, &r);
        ::MapWindowPoints(nullptr, m_bar.m_hWnd, (POINT*)&r, 2);
        return r;
    }
    HostWnd m_host;
    CAddressBar m_bar;
};

TEST_F(AddressBarTest, CombosAreChildrenWithTheirIds)
{
    // GetDlgItem on the bar finds both combos, so they are direct children carrying the bar's ids.
    HWND address = ::GetDlgItem(m_bar.m_hWnd, CAddressBar::kAddressId);
    HWND search = ::GetDlgItem(m_bar.m_hWnd, CAddressBar::kSearchId);
    EXPECT_EQ(m_bar.m_wndAddress.m_hWnd, address);
    EXPECT_EQ(m_bar.m_wndSearch.m_hWnd, search);
    EXPECT_EQ("ComboBoxEx32", plenqtest::ClassName(address));
    EXPECT_TRUE(m_bar.m_wndSearch.GetExtendedStyle() & CBES_EX_NOSIZELIMIT);
    // The address box's edit is subclassed by the bar's edit object.
    ASSERT_NE(nullptr, m_bar.m_wndAddress.m_edit.m_hWnd);
    // The edit that CBEM_GETEDITCONTROL reports must be the one whose handle the edit object
    // holds.
    EXPECT_EQ((HWND)m_bar.m_wndAddress.SendMessage(CBEM_GETEDITCONTROL), m_bar.m_wndAddress.m_edit.m_hWnd);
    EXPECT_EQ(&m_bar, m_bar.m_dropTarget.m_pBar);
}

TEST_F(AddressBarTest, SlotTable)
{
    // For a button, imageOrWidth is its image index; for a separator it is its width in pixels,
    // and -1 marks the address slot at 12, whose width comes from the layout.
    struct Slot { UINT id; bool separator; int imageOrWidth; };
    const Slot expected[] = {
        {65000, false, 0}, {0, true, 15}, {32787, false, 7}, {32788, false, 8}, {0, true, 15}, {32779, false, 2},
        {0, true, 5}, {32975, false, 4}, {0, true, 5}, {32789, false, 3}, {0, true, 5}, {32793, false, 1},
        {0, true, -1}, {IDOK, false, 9}, {65001, false, 5}, {65002, false, 6}, {65003, false, 11},
    };
    // Eleven buttons and six separators.
    ASSERT_EQ(17, m_bar.GetCount());
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        UINT id = 0, style = 0;
        int image = 0;
        m_bar.GetButtonInfo(i, id, style, image);
        EXPECT_EQ(expected[i].separator, (style & TBBS_SEPARATOR) != 0);
        if (!expected[i].separator) {
            EXPECT_EQ(expected[i].id, id);
            EXPECT_EQ(expected[i].imageOrWidth, image);
        } else if (expected[i].imageOrWidth > 0) {
            EXPECT_EQ(expected[i].imageOrWidth, Item(i).right - Item(i).left);
        }
    }
    // Setting up again replaces the slots rather than adding to them.
    m_bar.SetupButtons();
    EXPECT_EQ(17, m_bar.GetCount());
    // Go (IDOK) sits right after the address slot at 12.
    EXPECT_EQ(13, m_bar.CommandToIndex(IDOK));
}

TEST_F(AddressBarTest, LayoutKeepsEveryButtonOnTheBar)
{
    for (int cx : {1200, 900, 640}) {
        SCOPED_TRACE(cx);
        // Resizes the bar and also delivers WM_SIZE with the new size directly, then pumps
        // messages before reading the rects.
        m_bar.SetWindowPos(nullptr, 0, 0, cx, 40, SWP_NOZORDER | SWP_NOMOVE);
        m_bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, 40));
        plenqtest::PumpMessages(10);
        // Slot 11 is the button before the address slot, 12 is the address slot, 13 is Go and 16
        // is the last button.
        RECT favorites = Item(11), slot = Item(12), go = Item(13), skins = Item(16);
        int w = skins.right - skins.left;
        int width = slot.right - slot.left;
        // With buttons of one width, the address slot is what the others leave: cx - 9 w - 111.
        ASSERT_EQ(33, w);
        ASSERT_EQ(33, Item(0).right - Item(0).left);
        // For cx 1200 this is 1200 - 297 - 111 = 792; with w at 33, that equals cx less the eleven
        // buttons (363) and the 45 pixels of fixed separators.
        EXPECT_EQ(cx - 9 * w - 111, width);
        EXPECT_LE(skins.right, cx);
        EXPECT_EQ(favorites.right, slot.left);
        RECT box = BoxRect();
        // The box starts 2 pixels into the slot, 4 pixels from the top, and is 3 pixels narrower
        // than the slot (789 at cx 1200), so it never reaches Go.
        EXPECT_EQ(favorites.right + 2, box.left);
        EXPECT_EQ(4, box.top);
        EXPECT_EQ(width - 3, box.right - box.left);
        EXPECT_LE(box.right, go.left);
        EXPECT_TRUE(m_bar.m_wndAddress.GetStyle() & WS_VISIBLE);
    }
}

TEST_F(AddressBarTest, NarrowBarKeepsAUsableAddressBox)
{
    // At 200 pixels the formula gives 200 - 297 - 111 = -208, so the slot falls back to its
    // minimum width and the box keeps its 3-pixel margin.
    m_bar.SetWindowPos(nullptr, 0, 0, 200, 40, SWP_NOZORDER | SWP_NOMOVE);
    m_bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 40));
    RECT slot = Item(12);
    EXPECT_EQ(CAddressBar::kMinAddressWidth, slot.right - slot.left);
    EXPECT_EQ(CAddressBar::kMinAddressWidth - 3, BoxRect().right - BoxRect().left);
}

TEST_F(AddressBarTest, ItemUrlIsTheAddressPart)
{
    // The address part ends at the first run of four spaces, unless that run starts the text; two
    // spaces are not a separator, and later runs do not matter.
    AddItems({"http://a.example/    Page A", "    http://lead.example/", "http://plain.example/",
              "http://b.example/  two spaces", "http://c.example/    Title    more", "中文.example/    标题"});
    struct Case { int index; const char* expected; };
    const Case cases[] = {
        {0, "http://a.example/"},
        {1, "    http://lead.example/"},  // the only run of four spaces starts the text: taken whole
        {2, "http://plain.example/"},
        {3, "http://b.example/  two spaces"},
        {4, "http://c.example/"},
        {5, "中文.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CString url = "untouched";
        m_bar.GetItemUrl(c.index, url);
        EXPECT_STREQ(c.expected, (const char*)url);
    }
    // Indexes below zero or at or past the six items leave the output string as it was.
    for (int bad : {-1, -5, 6, 100}) {
        SCOPED_TRACE(bad);
        CString url = "untouched";
        m_bar.GetItemUrl(bad, url);
        EXPECT_STREQ("untouched", (const char*)url);
    }
}

TEST_F(AddressBarTest, LongItemIsReadUpTo260Characters)
{
    // A 400-character item checks the reading limit; either 259 or 260 characters read back is
    // accepted.
    std::string longText(400, 'x');
    AddItems({longText.c_str()});
    CString url;
    m_bar.GetItemUrl(0, url);
    EXPECT_GE(url.GetLength(), 259);
    EXPECT_LE(url.GetLength(), 260);
}

TEST_F(AddressBarTest, FindItem)
{
    // "B" and "b" give two items whose address parts differ only in case, so the search order
    // decides which one is found.
    AddItems({"http://a.example/    A", "http://B.example/", "http://b.example/    second b", "http://c.example/"});
    struct Case { int after; const char* text; int expected; };
    const Case cases[] = {
        {-1, "http://a.example/", 0},
        {-1, "HTTP://A.EXAMPLE/", 0},      // letter case ignored
        {-1, "http://b.example/", 1},
        {1, "http://b.example/", 2},       // search starts after the given index
        {2, "http://b.example/", -1},
        {-1, "http://a.example/    A", -1},  // compared with the address part only
        {-1, "http://none.example/", -1},
        {3, "http://c.example/", -1},
        {-1, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, m_bar.FindItem(c.after, c.text));
    }
}

TEST_F(AddressBarTest, TypedTextReachesTheBox)
{
    // Each character goes to the subclassed edit as a WM_CHAR with a repeat count of 1, as a
    // keystroke would send it.
    HWND edit = m_bar.m_wndAddress.m_edit.m_hWnd;
    ASSERT_NE(nullptr, edit);
    for (const char* p = "plenq.example"; *p; ++p) ::SendMessageA(edit, WM_CHAR, (WPARAM)(BYTE)*p, 1);
    CString text;
    m_bar.m_wndAddress.GetWindowText(text);
    EXPECT_STREQ("plenq.example", (const char*)text);
}

TEST_F(AddressBarTest, EnterInTheBoxReachesTheOwnerAsIdOk)
{
    HWND edit = m_bar.m_wndAddress.m_edit.m_hWnd;
    ASSERT_NE(nullptr, edit);
    struct Case { WPARAM key; size_t idOkCount; };
    // Return must raise exactly one IDOK at the host, which is the bar's owner; Escape must raise
    // none.
    const Case cases[] = {{VK_RETURN, 1}, {VK_ESCAPE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.key);
        m_host.commands.clear();
        ::SetFocus(edit);
        for (const char* p = "example.org"; *p; ++p) ::SendMessageA(edit, WM_CHAR, (WPARAM)(BYTE)*p, 1);
        // The key-down goes through TranslateMessage and DispatchMessage like a real keystroke, so
        // the character messages the key produces reach the edit as well.
        MSG msg = {edit, WM_KEYDOWN, c.key, 0x00000001};
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        // Pumps messages so that anything posted on the way to the host arrives before the count.
        plenqtest::PumpMessages(20);
        EXPECT_EQ(c.idOkCount, (size_t)std::count(m_host.commands.begin(), m_host.commands.end(), (UINT)IDOK));
    }
}

TEST_F(AddressBarTest, CompletionActivationSendsCommand9ToTheMainWindow)
{
    HostWnd main;
    ASSERT_TRUE(main.Create(200, 100));
    CWnd* saved = theApp.m_pMainWnd;
    theApp.m_pMainWnd = &main;
    // RegisterWindowMessageA gives the same id for the same name, so equality shows the edit uses
    // the message named "AC_ItemActivate".
    UINT message = ::RegisterWindowMessageA("AC_ItemActivate");
    EXPECT_EQ(message, CAddressEdit::GetItemActivateMessage());
    ::SendMessageA(m_bar.m_wndAddress.m_edit.m_hWnd, message, 0, 0);
    // With m_pMainWnd cleared, the second message must produce no command anywhere.
    theApp.m_pMainWnd = nullptr;
    // Without a main window the message is dropped.
    ::SendMessageA(m_bar.m_wndAddress.m_edit.m_hWnd, message, 0, 0);
    // The saved main window is put back before the assertions, so a failed ASSERT that returns
    // early cannot leave theApp pointing at this local window.
    theApp.m_pMainWnd = saved;
    ASSERT_EQ(1u, main.commands.size());
    EXPECT_EQ(9u, main.commands[0]);
    main.DestroyWindow();
}

TEST(AddressBarNoWindowTest, QueriesWithoutWindowsAreHarmless)
{
    // A bar whose windows were never created must answer every query with its empty result and not
    // touch the output.
    CAddressBar bar;
    CString url = "untouched";
    bar.GetItemUrl(0, url);
    EXPECT_STREQ("untouched", (const char*)url);
    EXPECT_EQ(-1, bar.FindItem(-1, "x"));
    bar.SetupButtons();
    EXPECT_FALSE(bar.m_wndAddress.SubclassEdit());
    EXPECT_EQ(nullptr, bar.GetDisabledImageList());
}

// ---- The address input's commands of the bar's dialogs ----

TEST(AddressBarCommandTest, ProbeAnswersForItsCommandsOnly)
{
    // The frame object is only constructed, never given a window; its address input part is what
    // gets dispatched to.
    std::unique_ptr<CMainFrame> frame(new CMainFrame);
    CAddressInputPart& part = frame->AddressInputPart();
    struct Case { UINT id; int code; BOOL handled; };
    const Case cases[] = {
        {32892, CN_COMMAND, TRUE},   // Open
        {32904, CN_COMMAND, TRUE},   // Set URL Alias
        {33029, CN_COMMAND, TRUE},   // the tab's alias
        {32903, CN_COMMAND, TRUE},   // the alias switch
        {IDOK, CN_COMMAND, TRUE},    // Enter and Go
        {32904, (int)CN_UPDATE_COMMAND_UI, FALSE},
        {61212, CN_COMMAND, FALSE},  // the search button is the search table's
        {32845, CN_COMMAND, FALSE},  // full screen is the frame's
    };
    // The first five ids are expected to be found in the part's own message map; update-UI for
    // 32904 and the ids that belong to the search table and to the frame are expected not to be
    // found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LRESULT r = 0;
        EXPECT_EQ(c.handled, AfxDispatchCommand(&part, part.GetMessageMap(), c.id, c.code, AFX_CMD_PROBE, &r));
    }
}

TEST(AddressBarCommandTest, TabAliasWithoutATabDoesNothing)
{
    std::unique_ptr<CMainFrame> frame(new CMainFrame);
    LRESULT r = 0;
    CAddressInputPart& part = frame->AddressInputPart();
    // Dispatching the tab-alias command for real reports it handled even with no tab, but adds no
    // alias.
    EXPECT_TRUE(AfxDispatchCommand(&part, part.GetMessageMap(), 33029, CN_COMMAND, nullptr, &r));
    EXPECT_EQ(0, frame->AddressInputPart().m_urlAliases.GetCount());
}

// ---- The typed-address list ----

class TypedUrlKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[96];
        // The key name carries the process id, so test runs in parallel processes use separate
        // keys.
        sprintf(name, "Software\\PlenqTest\\addrbar_%lu", GetCurrentProcessId());
        m_name = name;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &m_key, nullptr));
    }
    void TearDown() override
    {
        RegCloseKey(m_key);
        // The key is closed before it is deleted; only values were written under it, never
        // subkeys.
        RegDeleteKeyA(HKEY_CURRENT_USER, m_name.c_str());
    }
    void Set(const char* value, const std::string& text, DWORD type = REG_SZ)
    {
        // Writes the text and its terminator, size + 1 bytes, as REG_SZ unless another type is
        // given.
        RegSetValueExA(m_key, value, 0, type, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
    }
    std::vector<std::string> Read()
    {
        CStringArray urls;
        // ReadTypedUrlValues fills the array from the open key; its items are copied into
        // std::string for easy comparison.
        ReadTypedUrlValues(m_key, urls);
        std::vector<std::string> out;
        for (int i = 0; i < urls.GetSize(); ++i) out.push_back((const char*)urls[i]);
        return out;
    }
    std::string m_name;
    HKEY m_key = nullptr;
};

TEST_F(TypedUrlKey, ReadsUntilTheFirstGap)
{
    // Values are named from url1 up; url3 is missing here, so url4 is never reached.
    Set("url1", "http://one.example/");
    Set("url2", "中文.example");
    Set("url4", "http://four.example/");
    EXPECT_EQ((std::vector<std::string>{"http://one.example/", "中文.example"}), Read());
}

TEST_F(TypedUrlKey, StopsAtATooLongOrNonTextValue)
{
    // The first value may use 260 bytes with its terminator, the others only 259, as the inline
    // notes show; reading stops at the first that does not fit.
    Set("url1", std::string(259, 'a'));  // 260 bytes with its terminator: fits the first
    Set("url2", std::string(258, 'b'));  // 259 bytes: fits
    Set("url3", std::string(259, 'c'));  // 260 bytes: too long for the others
    Set("url4", "http://four.example/");
    std::vector<std::string> urls = Read();
    ASSERT_EQ(2u, urls.size());
    EXPECT_EQ(259u, urls[0].size());
    EXPECT_EQ(258u, urls[1].size());

    RegDeleteValueA(m_key, "url3");
    DWORD number = 5;
    // A DWORD value in url3 also ends the reading, again after two strings.
    RegSetValueExA(m_key, "url3", 0, REG_DWORD, (const BYTE*)&number, sizeof number);
    EXPECT_EQ(2u, Read().size());
}

TEST_F(TypedUrlKey, ValueWithoutTerminatorIsCutCleanly)
{
    const char raw[] = {'a', 'b', 'c'};
    // Three bytes are stored with no terminator; they must come back as exactly "abc", with
    // nothing after them.
    RegSetValueExA(m_key, "url1", 0, REG_SZ, (const BYTE*)raw, sizeof raw);
    EXPECT_EQ((std::vector<std::string>{"abc"}), Read());
    EXPECT_TRUE(Read().size() == 1);
}

TEST(TypedUrlNoKeyTest, NullKeyGivesNothing)
{
    CStringArray urls;
    // A null key gives an empty array.
    ReadTypedUrlValues(nullptr, urls);
    EXPECT_EQ(0, urls.GetSize());
}

// ---- The Open dialog ----

const plenqtest::TemplateBuilder& OpenTemplate()
{
    // Built once, on the first call, and kept for every dialog; positions and sizes are in dialog
    // units.
    static plenqtest::TemplateBuilder t = [] {
        plenqtest::TemplateBuilder b(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 260, 84, L"Open File");
        b.Add(L"ComboBoxEx32", L"", IDC_OPEN_ADDRESS, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 8,
              28, 244, 120);
        b.Add(L"Button", L"Open In New Window", IDC_OPEN_IN_NEW, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 46, 120, 10);
        b.Add(L"Button", L"Direct Open Local File", IDC_OPEN_DIRECT_FILE, BS_AUTOCHECKBOX | WS_TABSTOP, 132, 46, 120,
              10);
        b.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 94, 64, 50, 14);
        b.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 148, 64, 50, 14);
        b.Add(L"Button", L"B&rowse...", IDC_OPEN_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, 202, 64, 50, 14);
        return b;
    }();
    return t;
}

// The Open dialog with the file picker replaced and a script run once it is up.
class TestOpenDlg : public COpenFileDlg
{
public:
    // The dialog is made from the in-memory template instead of a resource.
    TestOpenDlg() { InitModalIndirect(OpenTemplate().Get()); }
    // Runs once the dialog is up; without a script the dialog cancels itself.
    std::function<void(TestOpenDlg&)> script;
    int pickCalls = 0;
    // Set when PickFile runs while the dialog window exists and is visible.
    bool openWhenPicked = false;
    CString chosenPath;  // empty: the user cancels

    // Posting the script message makes it run only after the base OnInitDialog has returned and
    // the modal loop is pumping; a picker opened during that base call comes first.
    BOOL OnInitDialog() override
    {
        BOOL r = COpenFileDlg::OnInitDialog();
        ::PostMessageA(m_hWnd, plenqtest::WM_TEST_SCRIPT, 0, 0);
        return r;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The script message is handled here and never reaches the base dialog.
        if (message == plenqtest::WM_TEST_SCRIPT) {
            if (script) script(*this);
            else EndDialog(IDCANCEL);
            return 0;
        }
        return COpenFileDlg::WindowProc(message, wParam, lParam);
    }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }

protected:
    // Stands in for the file picker: counts calls, records visibility, hands back chosenPath, and
    // reports success only when chosenPath is not empty.
    BOOL PickFile(CString& path) override
    {
        ++pickCalls;
        openWhenPicked = m_hWnd && ::IsWindowVisible(m_hWnd);
        path = chosenPath;
        return !chosenPath.IsEmpty();
    }
};

TEST(OpenFileDlgTest, SwitchesAndAddressAreExchanged)
{
    TestOpenDlg dlg;
    // Both switches start at 0, so the check box must be clear when the dialog opens.
    dlg.m_bOpenInNew = 0;
    dlg.m_bDirectOpenFile = 0;
    bool checkedAtStart = true;
    dlg.script = [&](TestOpenDlg& d) {
        checkedAtStart = ::SendMessageA(d.Item(IDC_OPEN_IN_NEW), BM_GETCHECK, 0, 0) == BST_CHECKED;
        EXPECT_TRUE(::SendMessageA(d.Item(IDC_OPEN_ADDRESS), CBEM_GETEXTENDEDSTYLE, 0, 0) & CBES_EX_NOSIZELIMIT);
        d.Click(IDC_OPEN_IN_NEW);
        ::SetDlgItemTextA(d.m_hWnd, IDC_OPEN_ADDRESS, "http://typed.example/");
        // OK must write the check box and the typed address back into the members, without calling
        // the picker.
        d.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(checkedAtStart);
    EXPECT_EQ(0, dlg.pickCalls);
    EXPECT_EQ(1, dlg.m_bOpenInNew);
    EXPECT_EQ(0, dlg.m_bDirectOpenFile);
    EXPECT_STREQ("http://typed.example/", (const char*)dlg.m_strAddress);
}

TEST(OpenFileDlgTest, CancelKeepsTheValues)
{
    TestOpenDlg dlg;
    // m_bOpenInNew is not set here; after Cancel it must still be 1 and the address empty, so
    // neither the click nor the typed text reaches the members.
    dlg.script = [](TestOpenDlg& d) {
        d.Click(IDC_OPEN_IN_NEW);
        ::SetDlgItemTextA(d.m_hWnd, IDC_OPEN_ADDRESS, "x");
        d.Click(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_bOpenInNew);
    EXPECT_TRUE(dlg.m_strAddress.IsEmpty());
}

TEST(OpenFileDlgTest, DirectOpenShowsThePickerAtOnce)
{
    struct Case { const char* chosen; bool endsAtOnce; };
    // With direct open the picker runs before the script: a chosen path ends the dialog with IDOK
    // at once, and a cancelled picker leaves it open for the script.
    const Case cases[] = {{"C:\\pages\\a.htm", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TestOpenDlg dlg;
        dlg.m_bDirectOpenFile = 1;
        dlg.chosenPath = c.chosen;
        bool scriptRan = false;
        dlg.script = [&](TestOpenDlg& d) {
            // Reached only when the dialog stayed open after the picker.
            scriptRan = true;
            d.Click(IDCANCEL);
        };
        INT_PTR result = dlg.DoModal();
        EXPECT_EQ(1, dlg.pickCalls);
        if (c.endsAtOnce) {
            EXPECT_EQ(IDOK, result);
            EXPECT_STREQ(c.chosen, (const char*)dlg.m_strAddress);
        } else {
            EXPECT_EQ(IDCANCEL, result);
            EXPECT_TRUE(scriptRan);  // cancelling the picker leaves the dialog open
        }
    }
}

TEST(OpenFileDlgTest, BrowseFillsTheAddress)
{
    TestOpenDlg dlg;
    dlg.m_bDirectOpenFile = 0;
    dlg.chosenPath = "C:\\pages\\中文.html";
    bool stillOpen = false;
    CString shown;
    dlg.script = [&](TestOpenDlg& d) {
        // Browse calls the picker; its path fills the address box, and the dialog stays up until
        // OK copies the path into m_strAddress.
        d.Click(IDC_OPEN_BROWSE);
        // Without direct open the dialog waits for OK.
        stillOpen = ::IsWindow(d.m_hWnd) && ::IsWindowVisible(d.m_hWnd);
        char text[MAX_PATH] = "";
        ::GetDlgItemTextA(d.m_hWnd, IDC_OPEN_ADDRESS, text, MAX_PATH);
        shown = text;
        d.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.pickCalls);
    EXPECT_TRUE(stillOpen);
    EXPECT_STREQ("C:\\pages\\中文.html", (const char*)shown);
    EXPECT_STREQ("C:\\pages\\中文.html", (const char*)dlg.m_strAddress);
}

}  // namespace
