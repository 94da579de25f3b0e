// Text dropped on the tab strip and on the address bar, through the system's drop target
// interface of the real targets: the class library's order of the drop handlers, the text the
// address bar takes from drag data that other programs make (damaged blocks among them), and
// what each drop does in a frame of this process with the fake browser control and a real
// address bar.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>
#include "address/AddressBarDropTarget.h"
#include "address/SearchEngineList.h"
#include "app/PlenqExplorerApp.h"
#include "address/AddressBar.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "tabs/TabDropTarget.h"
#include "view/PlenqExplorerView.h"
#include "AddressBoxes.h"
#include "DragInput.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"

namespace {

typedef std::vector<BYTE> Bytes;

Bytes TextBytes(const char* text, bool terminated = true)
{
    return Bytes(text, text + strlen(text) + (terminated ? 1 : 0));
}

// A "FileGroupDescriptor" block of size bytes counting items entries, with the first name.
Bytes FileGroup(UINT items, const char* name, size_t size = sizeof(FILEGROUPDESCRIPTORA))
{
    Bytes b(size, 0);
    if (size >= 4) memcpy(b.data(), &items, 4);
    const size_t at = offsetof(FILEGROUPDESCRIPTORA, fgd) + offsetof(FILEDESCRIPTORA, cFileName);
    for (size_t i = 0; name[i] && at + i < size; ++i) b[at + i] = (BYTE)name[i];
    return b;
}

// CF_HDROP data: the header with the names' offset, then the names as given.
Bytes DropFiles(DWORD offset, bool wide, const Bytes& names)
{
    DROPFILES header = {};
    header.pFiles = offset;
    header.fWide = wide;
    Bytes b((const BYTE*)&header, (const BYTE*)&header + sizeof header);
    b.insert(b.end(), names.begin(), names.end());
    return b;
}

UINT FileGroupFormat() { return RegisterClipboardFormatA(CFSTR_FILEDESCRIPTORA); }

// Real data offered by a data source of the platform, in the order given.
struct Offer
{
    COleDataSource source;
    Offer& Add(UINT format, const Bytes& bytes)
    {
        source.CacheGlobalData((CLIPFORMAT)format, plenqtest::GlobalCopy(bytes.data(), bytes.size()));
        return *this;
    }
    IDataObject* Data() { return source.GetDataObject(); }
};

// ---- The class library's order of the handlers ---------------------------------------------

class RecordingTarget : public COleDropTarget
{
public:
    DROPEFFECT scroll = DROPEFFECT_NONE, answer = DROPEFFECT_COPY, dropEx = (DROPEFFECT)-1;
    BOOL dropResult = TRUE;
    std::string calls;
    DROPEFFECT dropped = 0xFF;

    DROPEFFECT OnDragScroll(CWnd*, DWORD, POINT) override { calls += "S"; return scroll; }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) override { calls += "E"; return answer; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, POINT) override { calls += "O"; return answer; }
    DROPEFFECT OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, POINT) override { calls += "X"; return dropEx; }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT effect, POINT) override
    {
        calls += "D";
        dropped = effect;
        return dropResult;
    }
    void OnDragLeave(CWnd*) override { calls += "L"; }
};

class PlainWnd : public CWnd
{
public:
    bool Create()
    {
        const char* cls = AfxRegisterWndClass(0, nullptr, nullptr);
        return CreateEx(0, cls, "target", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr) != FALSE;
    }
};

TEST(DropDispatchTest, ScrollAnswerFirstThenEnterOrOverNarrowedAndTheDropThroughOverDropExDrop)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        PlainWnd wnd;
        ASSERT_TRUE(wnd.Create());
        Offer offer;
        offer.Add(CF_TEXT, TextBytes("x"));
        const DROPEFFECT kScroll5 = DROPEFFECT_SCROLL | DROPEFFECT_COPY | DROPEFFECT_LINK;
        struct Drag { DROPEFFECT scroll, answer, allowed, effect; const char* calls; };
        const Drag drags[] = {
            // An answer with the scroll bit is the effect, whatever the source allows.
            {kScroll5, DROPEFFECT_COPY, DROPEFFECT_COPY, kScroll5, "S"},
            {kScroll5, DROPEFFECT_COPY, DROPEFFECT_LINK, kScroll5, "S"},
            // Without it the enter (over) handler answers, narrowed: copy, else move, else link.
            {DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY, DROPEFFECT_LINK, DROPEFFECT_LINK, "SE"},
            {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE, "SE"},
            {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, "SE"},
            {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_NONE, "SE"},
        };
        for (const Drag& d : drags) {
            for (bool enter : {true, false}) {
                SCOPED_TRACE(std::string(d.calls) + (enter ? " enter" : " over") + " allowed " + std::to_string(d.allowed));
                RecordingTarget target;
                ASSERT_EQ(S_OK, target.Register(&wnd));
                target.scroll = d.scroll;
                target.answer = d.answer;
                DWORD effect = d.allowed;
                IDropTarget* it = target.GetDropTargetInterface();
                if (enter) EXPECT_EQ(S_OK, it->DragEnter(offer.Data(), 0, POINTL{10, 10}, &effect));
                else EXPECT_EQ(S_OK, it->DragOver(0, POINTL{10, 10}, &effect));
                EXPECT_EQ(d.effect, effect);
                std::string calls = d.calls;
                if (!enter && calls.size() > 1) calls[1] = 'O';
                EXPECT_EQ(calls, target.calls);
            }
        }

        // The drop asks the over handler (never the scroll one), then OnDropEx, and OnDrop
        // only when that answers -1 with an effect; without one the leave handler cleans up.
        struct Drop { DROPEFFECT answer, dropEx; BOOL result; DROPEFFECT allowed, effect; const char* calls; DROPEFFECT dropped; };
        const Drop drops[] = {
            {DROPEFFECT_COPY, (DROPEFFECT)-1, TRUE, DROPEFFECT_LINK, DROPEFFECT_LINK, "OXD", DROPEFFECT_LINK},
            {DROPEFFECT_COPY, (DROPEFFECT)-1, TRUE, 7, DROPEFFECT_COPY, "OXD", DROPEFFECT_COPY},
            {DROPEFFECT_COPY, (DROPEFFECT)-1, FALSE, 7, DROPEFFECT_NONE, "OXD", DROPEFFECT_COPY},
            {DROPEFFECT_COPY, DROPEFFECT_MOVE, TRUE, 7, DROPEFFECT_MOVE, "OX", 0xFF},
            {DROPEFFECT_NONE, (DROPEFFECT)-1, TRUE, 7, DROPEFFECT_NONE, "OXL", 0xFF},
        };
        for (const Drop& d : drops) {
            SCOPED_TRACE(d.calls);
            RecordingTarget target;
            ASSERT_EQ(S_OK, target.Register(&wnd));
            target.scroll = kScroll5;
            target.answer = d.answer;
            target.dropEx = d.dropEx;
            target.dropResult = d.result;
            DWORD effect = d.allowed;
            EXPECT_EQ(S_OK, target.GetDropTargetInterface()->Drop(offer.Data(), 0, POINTL{10, 10}, &effect));
            EXPECT_EQ(d.effect, effect);
            EXPECT_EQ(d.calls, target.calls);
            EXPECT_EQ(d.dropped, target.dropped);
        }
        wnd.DestroyWindow();
    }
    OleUninitialize();
}

// ---- Drag data from other programs ---------------------------------------------------------

TEST(DropDataTest, AddressBarTextFromTextShortcutNameOrFile)
{
    const Bytes file = DropFiles(sizeof(DROPFILES), false, TextBytes("C:\\docs\\a.txt"));
    struct Case
    {
        const char* what;
        std::vector<std::pair<UINT, Bytes>> blocks;
        DROPEFFECT effect;
        BOOL ok;
        const char* text;
    };
    const Case cases[] = {
        {"text", {{CF_TEXT, TextBytes("apple")}, {CF_HDROP, file}}, DROPEFFECT_COPY, TRUE, "apple"},
        {"a shortcut linked: its name without the extension",
         {{CF_TEXT, TextBytes("http://news.test/")}, {FileGroupFormat(), FileGroup(1, "新闻.url")}}, DROPEFFECT_LINK, TRUE,
         "新闻"},
        {"a shortcut copied: the text",
         {{CF_TEXT, TextBytes("http://news.test/")}, {FileGroupFormat(), FileGroup(1, "新闻.url")}}, DROPEFFECT_COPY, TRUE,
         "http://news.test/"},
        {"a name of fewer than four characters gives nothing",
         {{CF_TEXT, TextBytes("http://a.test/")}, {FileGroupFormat(), FileGroup(1, "中a")}}, DROPEFFECT_LINK, TRUE, ""},
        {"a damaged descriptor is passed over",
         {{CF_TEXT, TextBytes("http://a.test/")}, {FileGroupFormat(), FileGroup(0, "x.url")}}, DROPEFFECT_LINK, TRUE,
         "http://a.test/"},
        {"a file without text", {{CF_HDROP, file}}, DROPEFFECT_COPY, TRUE, "C:\\docs\\a.txt"},
        {"neither", {{FileGroupFormat(), FileGroup(1, "x.url")}}, DROPEFFECT_LINK, FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offer offer;
        for (const auto& b : c.blocks) offer.Add(b.first, b.second);
        COleDataObject data;
        data.Attach(offer.Data(), FALSE);
        CString text;
        EXPECT_EQ(c.ok, GetAddressBarDropText(data, c.effect, text));
        EXPECT_STREQ(c.text, text);
    }
}

// ---- Drops in a frame of this process ------------------------------------------------------

// The commands of the search that a drop sends the frame, with the search-open mode they
// find, recorded and kept from running.
std::vector<std::string> g_sent;
WNDPROC g_frameProc = nullptr;
LRESULT CALLBACK RecordingFrameProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (message == WM_COMMAND && (id == 61212 || (id >= 30208 && id <= 31231))) {
        int mode = g_pMainFrame ? g_pMainFrame->AddressInputPart().m_nSearchOpenMode : -1;
        g_sent.push_back(std::to_string(id) + (id == 61212 ? "/" + std::to_string(mode) : ""));
        if (g_pMainFrame) g_pMainFrame->AddressInputPart().m_nSearchOpenMode = 0;
        return 0;
    }
    return CallWindowProcA(g_frameProc, wnd, message, wParam, lParam);
}

// The strip's target with its text action recorded instead of run.
class TestTabTarget : public CTabDropTarget
{
public:
    std::vector<std::string> actions;
protected:
    void RunTextAction(const CString& text) override { actions.push_back(text.str()); }
};

class DropFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("drops");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_bOpenFolderOut = 0;
        g_frameProc = (WNDPROC)SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)RecordingFrameProc);
        g_sent.clear();
    }
    void TearDown() override
    {
        if (IsWindow(m_hwnd)) {
            SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, (LONG_PTR)g_frameProc);
            m_frame->DestroyWindow();
        }
        Settle();
        theApp.SetProfilePath(m_oldProfile.c_str());
    }

    void Settle() { plenqtest::PumpUntil([] { return false; }, 50); }
    int Count() const { return (int)m_frame->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    std::string Pages()
    {
        std::string all;
        for (int i = 0; i < Count(); ++i) {
            CChildFrame* tab = m_frame->Tabs().GetTabFrame(i);
            all += (i ? " " : "") + (tab && tab->m_pView ? tab->m_pView->m_strUrl.str() : std::string("?"));
        }
        return all;
    }
    // The screen point at the middle of a window's item rectangle (TB_/TCM_GETITEMRECT).
    static POINT ItemCentre(HWND window, UINT message, int index)
    {
        RECT r = {};
        SendMessageA(window, message, (WPARAM)index, (LPARAM)&r);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(window, &p);
        return p;
    }
    // A drop through the system's interface of the target; the effect it answers.
    static DWORD Drop(COleDropTarget& target, IDataObject* data, POINT screen, DWORD keys = 0, DWORD allowed = 7)
    {
        DWORD effect = allowed;
        EXPECT_EQ(S_OK, target.GetDropTargetInterface()->Drop(data, keys, POINTL{screen.x, screen.y}, &effect));
        return effect;
    }

    plenqtest::TempFolder m_dir{"plenq_drops"};
    std::string m_oldProfile;
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(DropFrameTest, TabStripOpensAddressesInTheTabOrANewTabAndHandsOtherTextToTheTextAction)
{
    m_frame->AddressInputPart().m_urlAliases.SetAt("news", "http://news.alias.test/");
    TestTabTarget target;
    ASSERT_TRUE(target.Register(&m_frame->m_wndTab, &m_frame->Tabs()));
    struct Case
    {
        const char* text;
        int useAlias;
        DWORD effect;
        const char* onTab;    // the first tab's page after a drop on it ("" unchanged)
        const char* beside;   // the new tab's page after a drop beside the tabs ("" none)
        const char* action;   // the text given to the text action ("" none)
    };
    const Case cases[] = {
        // A drive letter with ":" alone or before a slash or backslash is an address ...
        {"C:", 1, DROPEFFECT_COPY, "C:", "C:", ""},
        {"C:/x", 1, DROPEFFECT_COPY, "C:/x", "C:/x", ""},
        {"C:\\x", 1, DROPEFFECT_COPY, "C:\\x", "C:\\x", ""},
        // ... before any other character it is text.
        {"C:x", 1, DROPEFFECT_COPY, "", "", "C:x"},
        {"www.", 1, DROPEFFECT_COPY, "www.", "www.", ""},
        {"hello", 1, DROPEFFECT_COPY, "", "", "hello"},
        // Script and mail texts are refused.
        {"javascript:alert(1)", 1, DROPEFFECT_NONE, "", "", ""},
        {"mailto:a@b.test", 1, DROPEFFECT_NONE, "", "", ""},
        {"JavaScript:x", 1, DROPEFFECT_COPY, "", "", "JavaScript:x"},
        // An alias stands for its address while aliases are on.
        {"news", 1, DROPEFFECT_COPY, "http://news.alias.test/", "http://news.alias.test/", ""},
        {"news", 0, DROPEFFECT_COPY, "", "", "news"},
        // A quoted address opens without its quotes.
        {"\"http://quoted.test/\"", 1, DROPEFFECT_COPY, "http://quoted.test/", "http://quoted.test/", ""},
    };
    for (const Case& c : cases) {
        for (bool onTab : {true, false}) {
            SCOPED_TRACE(std::string(c.text) + (onTab ? " on a tab" : " beside the tabs") + " alias " +
                         std::to_string(c.useAlias));
            while (Count() > 0) m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(m_frame->Tabs().GetTabFrame(0), 0));
            ASSERT_TRUE(m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest("http://first.test/")));
            ASSERT_TRUE(m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest("http://second.test/")));
            Settle();
            const std::string before = Pages();
            m_frame->FrameOptions().m_bUseAlias = c.useAlias;
            target.actions.clear();
            RECT strip;
            m_frame->m_wndTab.GetClientRect(&strip);
            RECT last = {};
            m_frame->m_wndTab.SendMessage(TCM_GETITEMRECT, 1, (LPARAM)&last);
            POINT beside = {(last.right + strip.right) / 2, (last.top + last.bottom) / 2};
            ::ClientToScreen(m_frame->m_wndTab.m_hWnd, &beside);
            ASSERT_LT(last.right + 8, strip.right);
            POINT at = onTab ? ItemCentre(m_frame->m_wndTab.m_hWnd, TCM_GETITEMRECT, 0) : beside;
            Offer offer;
            offer.Add(CF_TEXT, TextBytes(c.text));
            EXPECT_EQ(c.effect, Drop(target, offer.Data(), at));
            Settle();
            std::string expected = before;
            const char* page = onTab ? c.onTab : c.beside;
            if (*page && onTab) expected = std::string(page) + " http://second.test/";
            if (*page && !onTab) expected = before + " " + page;
            EXPECT_EQ(expected, Pages());
            EXPECT_EQ(*c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{}, target.actions);
        }
    }
    // Without text the drop is refused.
    Offer none;
    none.Add(CF_HDROP, DropFiles(sizeof(DROPFILES), false, TextBytes("C:\\a.txt")));
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, Drop(target, none.Data(), ItemCentre(m_frame->m_wndTab.m_hWnd, TCM_GETITEMRECT, 0)));
    EXPECT_TRUE(target.actions.empty());
}

TEST_F(DropFrameTest, AddressBarFillsTheSearchBoxAndSearchesByKeysAndTheStripSlot)
{
    const std::string engines = m_dir.Path() + "SearchEngine.ini";
    plenqtest::WriteEngine(engines, 0, "One", "http://one.test/?q=%s");
    plenqtest::WriteEngine(engines, 1, "Two", "http://two.test/?q=%s", nullptr, "two.ico");
    plenqtest::WriteEngine(engines, 2, "--", "");
    plenqtest::WriteEngine(engines, 3, "Three", "http://three.test/?q=%s", nullptr, "three.ico");
    const std::string noIcons = m_dir.Path() + "NoIcons.ini";
    plenqtest::WriteEngine(noIcons, 0, "One", "http://one.test/?q=%s");

    CAddressBar bar;
    m_frame->WireAddressBar(bar);
    ASSERT_TRUE(bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 32958));
    ASSERT_TRUE(bar.CreateCombos());
    bar.SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(33, 33));
    ASSERT_EQ(&bar, bar.m_dropTarget.m_pBar);
    HWND strip = bar.m_searchStrip.GetSafeHwnd();
    ASSERT_TRUE(strip);
    HWND searchEdit = (HWND)bar.m_wndSearch.SendMessage(CBEM_GETEDITCONTROL);
    ASSERT_TRUE(searchEdit);

    struct Keys { DWORD state; const char* name; };
    const Keys keys[] = {{0, "none"}, {MK_CONTROL, "Ctrl"}, {MK_SHIFT, "Shift"}, {MK_CONTROL | MK_SHIFT, "Ctrl+Shift"}};
    struct Layout { const std::string& file; int n; const char* bySlot[5]; };
    // Without keys, slot by slot from 3 to 7: with two engines that have icons, slots 3 and 4
    // are those engines (entries 1 and 3), 5 their separator, 6 Highlight, 7 Find in Page;
    // without such engines 3 is Highlight and 4 Find in Page.
    const Layout layouts[] = {
        {noIcons, 0, {"61212/4", "61212/2", "61212/1", "61212/1", "61212/1"}},
        {engines, 2, {"30209", "30211", "61212/1", "61212/4", "61212/2"}},
    };
    for (const Layout& layout : layouts) {
        m_frame->AddressInputPart().SearchEngines().Load(layout.file.c_str());
        ASSERT_EQ(layout.n, m_frame->AddressInputPart().SearchEngines().GetIconCount());
        bar.SetupButtons();
        bar.SetWindowPos(nullptr, 0, 0, 1100, 40, SWP_NOZORDER | SWP_NOMOVE);
        bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1100, 40));
        Settle();
        for (const Keys& k : keys) {
            for (int slot = 3; slot <= 7; ++slot) {
                SCOPED_TRACE(std::string(k.name) + " n " + std::to_string(layout.n) + " slot " + std::to_string(slot));
                POINT at = ItemCentre(strip, TB_GETITEMRECT, slot);
                if (slot >= SendMessageA(strip, TB_BUTTONCOUNT, 0, 0)) {
                    // Past the last slot: a point of the bar off the strip.
                    at = ItemCentre(bar.m_hWnd, TB_GETITEMRECT, 0);
                }
                SetWindowTextA(searchEdit, "");
                g_sent.clear();
                Offer offer;
                const std::string word = "word" + std::to_string(slot);
                offer.Add(CF_TEXT, TextBytes(word.c_str()));
                EXPECT_EQ((DWORD)DROPEFFECT_COPY, Drop(bar.m_dropTarget, offer.Data(), at, k.state));
                EXPECT_EQ(word, plenqtest::WindowText(searchEdit));
                std::vector<std::string> expected;
                if (k.state == MK_CONTROL) expected = {"61212/2"};
                else if (k.state == (MK_CONTROL | MK_SHIFT)) expected = {"61212/4"};
                else if (k.state == 0) expected = {layout.bySlot[slot - 3]};
                EXPECT_EQ(expected, g_sent);
            }
        }
    }
    // Off the strip (the bar's own buttons) the plain search runs; a drop without usable data
    // changes nothing.
    g_sent.clear();
    Offer text;
    text.Add(CF_TEXT, TextBytes("plain"));
    EXPECT_EQ((DWORD)DROPEFFECT_COPY, Drop(bar.m_dropTarget, text.Data(), ItemCentre(bar.m_hWnd, TB_GETITEMRECT, 0)));
    EXPECT_EQ(std::vector<std::string>{"61212/1"}, g_sent);
    g_sent.clear();
    Offer nothing;
    nothing.Add(FileGroupFormat(), FileGroup(1, "x.url"));
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, Drop(bar.m_dropTarget, nothing.Data(), ItemCentre(strip, TB_GETITEMRECT, 1)));
    EXPECT_EQ("plain", plenqtest::WindowText(searchEdit));
    EXPECT_TRUE(g_sent.empty());
    bar.DestroyWindow();
}

}  // namespace
