// Drag actions: the rules (direction, the action a drop chooses, drag data read within its
// block, search words, jump addresses, the names of saved texts) as tables; then a real frame
// with the fake browser control: drops through the page drop target with a fake page target
// and real data objects, the openers, the drag commands, the menus, and saving dragged text.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>
#include "CountingDropTarget.h"
#include "address/Search.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "common/Utils.h"
#include "controls/HalvexCustomToolbar.h"
#include "controls/InputDlg.h"
#include "controls/OwnerDrawMenu.h"
#include "favorites/FavoritesMenu.h"
#include "frame/MainFrame.h"
#include "gesture/DragActions.h"
#include "gesture/PageDropTarget.h"
#include "platform/OleDragDrop.h"
#include "res/resource.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "AddressBoxes.h"
#include "DragInput.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "CollectorLog.h"
#include "TestSupport.h"
#include "res/search_res.h"
#include "res/gesture_res.h"
#include "common/ShellStart.h"
#include "frame/hosts/ToolsFrame.h"

using namespace plenqtest;

namespace {

// ---- Rules ------------------------------------------------------------------------------------

TEST(DragRules, DirectionFromThePressPoint)
{
    // Each row pairs an offset from the press point with the direction the test expects. Rows
    // where neither axis wins, such as (5,5), (-5,5), (-5,-5) and (0,0), all expect right. (3,9)
    // and (0,1) expect down, where the vertical part is larger, and (-30,29) stays left because 30
    // exceeds 29.
    struct Case { int dx, dy; DragDirection dir; } cases[] = {
        {0, -40, kDirUp},   {0, 0, kDirRight},  {-1, 0, kDirLeft}, {30, 2, kDirRight}, {-30, 29, kDirLeft},
        {3, 9, kDirDown},   {5, 5, kDirRight},  {-5, 5, kDirRight}, {-5, -5, kDirRight}, {0, 1, kDirDown},
    };
    // The streamed dx,dy names the failing row, since the comparison alone shows only the two
    // directions.
    for (const Case& c : cases) EXPECT_EQ(c.dir, GetDragDirection(c.dx, c.dy)) << c.dx << "," << c.dy;
}

TEST(DragRules, DropChoosesByKindOriginAndDirection)
{
    // Each kind and direction gets a distinct option value, so a row's expected value shows which
    // option ChooseDropAction read. For example, an image dropped to the right must return 9, the
    // image-right value.
    CFrameOptions o;
    o.m_nImgRight = 9, o.m_nImgLeft = 2, o.m_nImgDown = 1, o.m_nImgUp = 0;
    o.m_nLinkRight = 3, o.m_nLinkLeft = 0, o.m_nLinkDown = 1, o.m_nLinkUp = 16;
    o.m_nTextRight = 2, o.m_nTextLeft = -1, o.m_nTextDown = 1, o.m_nTextUp = 12;
    // Down with value 1 leads to the collector for every kind, while 0 (or -1 for text) means
    // nothing is done. Image-left with 2 is expected to be refused. Rows with outside TRUE expect
    // the value 3 whatever the direction: an image from outside gets its own executor, and links
    // and text from outside go to the text action.
    struct Case { int kind; BOOL outside; DragDirection dir; DropExecutor executor; int value; } cases[] = {
        {kDragImage, FALSE, kDirRight, kDropImageAction, 9}, {kDragImage, FALSE, kDirLeft, kDropRefused, 2},
        {kDragImage, FALSE, kDirDown, kDropCollector, 1},    {kDragImage, FALSE, kDirUp, kDropNothing, 0},
        {kDragImage, TRUE, kDirLeft, kDropOutsideImage, 3},
        {kDragLink, FALSE, kDirRight, kDropLinkAction, 3},   {kDragLink, FALSE, kDirLeft, kDropNothing, 0},
        {kDragLink, FALSE, kDirDown, kDropCollector, 1},     {kDragLink, FALSE, kDirUp, kDropLinkAction, 16},
        {kDragLink, TRUE, kDirLeft, kDropTextAction, 3},
        {kDragText, FALSE, kDirRight, kDropTextAction, 2},   {kDragText, FALSE, kDirLeft, kDropNothing, -1},
        {kDragText, FALSE, kDirDown, kDropCollector, 1},     {kDragText, FALSE, kDirUp, kDropTextAction, 12},
        {kDragText, TRUE, kDirUp, kDropTextAction, 3},
    };
    for (const Case& c : cases) {
        DropChoice choice = ChooseDropAction(c.kind, c.outside, c.dir, o);
        EXPECT_EQ(c.executor, choice.executor) << c.kind << " " << c.outside << " " << c.dir;
        // When the choice is nothing, nValue is not checked, so those rows may carry any value.
        if (c.executor != kDropNothing) {
            EXPECT_EQ(c.value, choice.nValue) << c.kind << " " << c.dir;
        }
    }
}

// Builds a FILEGROUPDESCRIPTORA image in memory: the item count in the first UINT and the name in
// the first descriptor's cFileName field. A smaller size gives a cut block: the count is written
// only when four bytes fit, and the name is cut at the block's end with no terminator. The cases
// below therefore check that readers stop at the size they are given.
std::vector<BYTE> DescriptorBlock(UINT count, const char* name, size_t size = sizeof(FILEGROUPDESCRIPTORA))
{
    std::vector<BYTE> block(size, 0);
    if (size >= sizeof(UINT)) memcpy(block.data(), &count, sizeof count);
    // The name's offset is the count UINT followed by the place of cFileName inside the first
    // FILEDESCRIPTORA, which follows the count directly.
    const size_t at = sizeof(UINT) + offsetof(FILEDESCRIPTORA, cFileName);
    if (name && at < size) memcpy(block.data() + at, name, std::min(strlen(name), size - at));
    return block;
}

TEST(DragRules, DragDataIsReadWithinItsBlock)
{
    const char noEnd[4] = {'a', 'b', 'c', 'd'};  // no terminator: only the block's bytes
    EXPECT_EQ("abcd", TextFromAnsiBlock(noEnd, sizeof noEnd).str());
    // "ab\0cd" with length 5 shows that the reader stops at the first zero byte inside the block
    // and does not return all five bytes.
    EXPECT_EQ("ab", TextFromAnsiBlock("ab\0cd", 5).str());
    // A null pointer with a nonzero length is expected to give an empty text.
    EXPECT_EQ("", TextFromAnsiBlock(nullptr, 8).str());
    const wchar_t wide[] = {0x4E2D, 0x6587, L'x'};  // "中文x" without a terminator
    EXPECT_EQ("中文x", TextFromUnicodeBlock(wide, sizeof wide).str());
    // One byte is less than a single wide character, so nothing can be read and the result is
    // empty.
    EXPECT_EQ("", TextFromUnicodeBlock(wide, 1).str());

    // The expected title is the name with its last four characters, ".url", taken off. Names under
    // four characters give nothing, and so does a count of zero. The 176-byte row holds the count
    // and the name, since 4 + 72 is where cFileName starts, but not the whole first entry, so that
    // entry is refused.
    struct Case { UINT count; const char* name; size_t size; const char* title; } cases[] = {
        {1, "Page title.url", sizeof(FILEGROUPDESCRIPTORA), "Page title"},
        {1, "中文标题.url", sizeof(FILEGROUPDESCRIPTORA), "中文标题"},
        {1, "中.url", sizeof(FILEGROUPDESCRIPTORA), "中"},
        {1, ".url", sizeof(FILEGROUPDESCRIPTORA), ""},
        {1, "abc", sizeof(FILEGROUPDESCRIPTORA), ""},     // under four characters
        {0, "Page title.url", sizeof(FILEGROUPDESCRIPTORA), ""},  // no entry
        {1, "Page title.url", 4 + 72 + 100, ""},        // the first entry runs past the block
        {1, nullptr, 3, ""},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> block = DescriptorBlock(c.count, c.name, c.size);
        EXPECT_EQ(c.title, TitleFromFileGroupDescriptor(block.data(), block.size()).str()) << (c.name ? c.name : "");
    }
}

TEST(DragRules, DroppedFilesAreReadWithinTheirBlock)
{
    // Builds a CF_HDROP-style block: a DROPFILES header whose pFiles gives the list's offset, and
    // the names at that offset, all cut to size bytes. pt is filled with nonzero bytes, so a
    // reader starting inside the header does not meet an empty list by chance.
    auto block = [](DWORD offset, BOOL wide, const std::string& names, size_t size) {
        std::vector<BYTE> b(size, 0);
        DROPFILES head = {};
        head.pFiles = offset;
        head.pt = POINT{0x58585858, 0x58585858};  // "XXXXXXXX" where a list must not start
        head.fWide = wide;
        // When size is smaller than the header, only the part that fits is copied, which gives the
        // eight-byte block of the last row.
        memcpy(b.data(), &head, std::min(sizeof head, size));
        // Names are placed only when the offset lies inside the block, and they are cut at its
        // end; with offset 4096 nothing is copied.
        if (offset < size) memcpy(b.data() + offset, names.data(), std::min<size_t>(names.size(), size - offset));
        return b;
    };
    // The explicit length keeps the embedded zeros, which a string built from the literal alone
    // would stop at.
    const std::string ansi("C:\\pic.jpg\0C:\\b.txt\0\0", 22);
    // 22 bytes is eleven wide characters: the eight of the name, the two zeros written in the
    // literal and the literal's own terminator, taken as raw bytes.
    const std::string wide((const char*)L"C:\\w.png\0\0", 22);
    // DROPFILES is 20 bytes, so an offset of 4 points inside the header. In the third row the
    // block ends five bytes into the list, giving "C:\pi".
    struct Case { std::vector<BYTE> b; const char* name; } cases[] = {
        {block(sizeof(DROPFILES), FALSE, ansi, sizeof(DROPFILES) + ansi.size()), "C:\\pic.jpg"},
        {block(sizeof(DROPFILES), TRUE, wide, sizeof(DROPFILES) + wide.size()), "C:\\w.png"},
        {block(sizeof(DROPFILES), FALSE, ansi, sizeof(DROPFILES) + 5), "C:\\pi"},  // cut by the block
        {block(4096, FALSE, ansi, sizeof(DROPFILES) + 30), ""},                     // list past the end
        {block(4, FALSE, ansi, sizeof(DROPFILES) + 30), ""},                        // list inside the header
        {block(sizeof(DROPFILES), FALSE, ansi, 8), ""},
    };
    // Only the first name is expected, even when the block lists two.
    for (const Case& c : cases) EXPECT_EQ(c.name, FirstDroppedFile(c.b.data(), c.b.size()).str());
}

TEST(DragRules, TextsThatAreSearched)
{
    struct Case { const char* text; bool search; } cases[] = {
        {"hello", true},  {"/path", true},   {"C:x", true},     {"C:", false},        {"a@b.test", true},
        {"@home", true},  {"\\\\srv\\x", false}, {"http://a.test/#", false}, {"www.a.test", false},
        {"C:\\dir", false}, {"a.test", false}, {"mail@http://x", true}, {"http://u@a.test/", false},
        {"中文", true},   {"", false},
    };
    // The cast lets EXPECT_EQ compare the BOOL result with the table's bool.
    for (const Case& c : cases) EXPECT_EQ(c.search, (bool)IsDraggedSearchText(c.text)) << c.text;
}

TEST(DragRules, JumpAddressesQuotesAndArguments)
{
    struct Case { const char* in; const char* out; } jumps[] = {
        {"http://jump.test/?to=http://a.test/b", "http://a.test/b"},
        {"http://jump.test/?to=https://a.test/", "https://a.test/"},
        {"http://j.test/?a=ftp://f.test/&b=http://h.test/", "http://h.test/"},  // http first
        {"http://a.test/plain", "http://a.test/plain"},
        {"abc://x", "abc://x"},
    };
    for (const Case& c : jumps) EXPECT_EQ(c.out, CutJumpUrl(c.in).str()) << c.in;
    // StripAddressQuotes drops a leading quote and a trailing one when present, so an unclosed
    // quote still loses its opening mark; unquoted text is kept as it is.
    EXPECT_EQ("http://a.test/x", StripAddressQuotes("\"http://a.test/x\"").str());
    EXPECT_EQ("http://a.test/", StripAddressQuotes("\"http://a.test/").str());
    EXPECT_EQ("www.a.test", StripAddressQuotes("www.a.test").str());
    // QuoteAsOneArgument wraps the text in quotes and, as the next check shows, drops a quote
    // inside it, so the whole text stays a single argument.
    EXPECT_EQ("\"http://a.test/x y\"", QuoteAsOneArgument("http://a.test/x y").str());
    EXPECT_EQ("\"http://a.test/ -nohome\"", QuoteAsOneArgument("http://a.test/\" -nohome").str());
}

TEST(DragRules, NamesOfSavedTexts)
{
    // The rows give the expected folder for each kind of address. An IP host keeps its port after
    // an underscore, since ':' cannot be part of a folder name, and a local path gives its last
    // folder.
    struct Site { const char* address; const char* folder; } sites[] = {
        {"http://www.Site.test/a/b.htm", "site"}, {"https://news.example.com:8080/x", "example"},
        {"http://192.168.0.1:8080/x", "192.168.0.1_8080"}, {"http://localhost/", "localhost"},
        {"C:\\dir\\file.htm", "dir"}, {"file:///C:/dir/a.htm", "c"}, {"a.test", "test"},
    };
    for (const Site& s : sites) EXPECT_EQ(s.folder, GetSiteFolderName(s.address).str()) << s.address;

    // AutoSaveTextName keeps the last path part of an address when there is one. Otherwise it
    // turns characters that cannot be in a file name into '_'. It then limits the result to 220
    // bytes: 219 'a' plus a double-byte character would need 221, so the whole character goes and
    // 219 remain.
    struct Name { std::string title; std::string name; } names[] = {
        {"http://a.test/dir/page.htm", "page.htm"}, {"http://a.test/dir/", "http___a.test_dir_"},
        {"C:\\dir\\notes", "notes"}, {"A <b>: c?", "A _b__ c_"}, {"中文标题", "中文标题"},
        {std::string(219, 'a') + "中", std::string(219, 'a')},  // never inside a double-byte character
        {std::string(230, 'b'), std::string(220, 'b')},
    };
    for (const Name& n : names) EXPECT_EQ(n.name, AutoSaveTextName(n.title.c_str()).str()) << n.title;
    // CutToBytes keeps at most the given number of bytes without splitting a double-byte
    // character: "ab中" in 3 bytes keeps "ab" because the character needs two.
    EXPECT_EQ("abc", CutToBytes("abc", 5).str());
    EXPECT_EQ("ab", CutToBytes("ab中", 3).str());

    TempFolder dir("plenq_dragnames");
    CString folder = dir.Path().c_str();
    // FreeTextFilePath gives name.txt while that is free, then name[1].txt, name[2].txt and so on;
    // each WriteTextToFile takes the previous answer.
    EXPECT_EQ(folder + "n.txt", FreeTextFilePath(folder, "n"));
    WriteTextToFile(folder + "n.txt", "x");
    EXPECT_EQ(folder + "n[1].txt", FreeTextFilePath(folder, "n"));
    WriteTextToFile(folder + "n[1].txt", "x");
    EXPECT_EQ(folder + "n[2].txt", FreeTextFilePath(folder, "n"));
}

// ---- A frame with tabs ---------------------------------------------------------------------------

// The page's own drop target.
typedef plenqtest::CountingDropTarget PageTarget;

// What the drag menus showed: each item as "id" or "-" (a separator) or "[popup]" with its
// items, and the chosen command posted to the owner.
std::string g_shownMenu;
// The command RecordMenu posts after recording a menu; 0 posts none.
UINT g_menuChoice = 0;
// Flattens a menu into the string the tests compare, recursing into popups. Text and state are
// read by position, and GetMenuItemID gives a plain item's command.
std::string MenuItems(HMENU menu)
{
    std::string all;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = "";
        GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, i);
        UINT id = GetMenuItemID(menu, i);
        // A space goes between items, none before the first.
        all += i ? " " : "";
        if (sub) all += std::string("[") + text + ": " + MenuItems(sub) + "]";
        else if (GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_SEPARATOR) all += "-";
        else all += std::to_string(id);
    }
    return all;
}
// Installed as g_pfnTrackDragMenu in SetUp. It returns 0 at once and posts the chosen command to
// the owner, so the command runs only when the frame's messages are pumped; tests call Settle
// after a menu for that reason.
UINT WINAPI RecordMenu(HMENU menu, UINT, int, int, HWND owner)
{
    g_shownMenu = MenuItems(menu);
    if (g_menuChoice) PostMessageA(owner, WM_COMMAND, g_menuChoice, 0);
    return 0;
}

std::string g_proposedName;
std::string g_chosenPath;
// Installed as the save dialog hook. It records the proposed name and answers with g_chosenPath,
// and returns FALSE with an empty path when g_chosenPath is empty.
BOOL ChooseRecordedPath(HWND, const CString& proposed, CString& path)
{
    g_proposedName = proposed.str();
    path = g_chosenPath.c_str();
    return !g_chosenPath.empty();
}

std::string g_inputAnswer;
std::string g_inputPrompt, g_inputPreset;
// Installed as the input dialog hook. It records the prompt and preset value the caller filled in,
// replaces the value with g_inputAnswer and reports IDOK without showing a window.
INT_PTR AnswerInput(CInputDlg& dialog)
{
    g_inputPrompt = dialog.m_strPrompt.str();
    g_inputPreset = dialog.m_strValue.str();
    dialog.m_strValue = g_inputAnswer.c_str();
    return IDOK;
}

// A message box of this thread: its text is kept and it is closed.
std::string g_boxText;
// Callback for a thread timer with no window, so any message loop on this thread runs it, a
// message box's own included. While no visible dialog-class window is found it returns and the
// timer keeps firing. Once one is found, it kills the timer, keeps the box's text from its static
// control (id 0xFFFF) and posts IDOK to close the box.
void CALLBACK CloseBoxTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    struct Find
    {
        static BOOL CALLBACK Proc(HWND h, LPARAM out)
        {
            if (ClassName(h) == "#32770" && IsWindowVisible(h)) {
                *(HWND*)out = h;
                // Returning FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        }
    };
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), Find::Proc, (LPARAM)&box);
    if (!box) return;
    KillTimer(nullptr, id);
    char text[256] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    g_boxText = text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// The view's mouse messages while a test listens.
std::vector<MSG> g_viewMessages;
WNDPROC g_viewProc = nullptr;
// Window procedure put on the view during one test. It records mouse moves and right-button
// releases and swallows them; every other message goes to the view's previous procedure, kept in
// g_viewProc.
LRESULT CALLBACK RecordViewMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE || message == WM_RBUTTONUP) {
        MSG m = {h, message, wParam, lParam};
        g_viewMessages.push_back(m);
        return 0;
    }
    return CallWindowProcA(g_viewProc, h, message, wParam, lParam);
}

// For each test, builds a shown frame with tabs over the fake browser control and points the
// program's profile and save paths into a temporary folder. It also swaps the menu, save and input
// dialog hooks for the recording functions; TearDown puts each of these back.
class DragFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }

    // The ASSERT ends the test when the fake control's library could not be loaded, before any
    // global is changed.
    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        // The resource handle, profile name and paths are saved first so TearDown can put them
        // back.
        m_oldResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ProgramResources());
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        m_oldSavePath = theApp.m_strSavePath;
        // The profile and both paths point into m_dir, so settings and saved files land in the
        // test's own folder.
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        theApp.m_strUserPath = m_dir.Path().c_str();
        theApp.m_strSavePath = (m_dir.Path() + "save\\").c_str();
        m_frame = TabsOnlyFrame::CreateShown("drag");
        ASSERT_TRUE(m_frame);
        // New tabs go to position 0, link drags are not simulated, and closing the last page is
        // not held back.
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        m_frame->FrameOptions().m_bSimuDragLink = 0;
        // The frame reads the address boxes of m_boxes, which the tests query for the search text.
        m_frame->AddressInputPart().m_pAddressInput = &m_boxes.link;
        m_frame->FrameOptions().m_bOpenFolderOut = 0;  // local folders stay in their tabs here
        g_bKillPop = 0;
        // The start tab is the one NewTabs leaves out; its view and page window serve every drop
        // in the tests.
        ASSERT_TRUE(m_frame->OpenUrlInNewTab(PageTabRequest("http://start.test/")));
        Settle();
        m_view = m_frame->GetActivePageView();
        ASSERT_TRUE(m_view);
        m_page = m_view->GetPageWindow();
        ASSERT_TRUE(m_page);
        // Drag directions are measured from this press point. kRight equals it, so dx = dy = 0,
        // which the rules table reads as right.
        m_frame->m_gestures.m_ptPress = POINT{100, 100};
        g_pfnTrackDragMenu = RecordMenu;
        g_pfnDragSaveDialog = ChooseRecordedPath;
        g_pfnDragInputDialog = AnswerInput;
        g_shownMenu.clear();
        g_menuChoice = 0;
        g_strDragAddress.Empty();
        g_strPageText.Empty();
        // The drag globals are cleared so that no value left by an earlier test decides a drop.
        g_nDragKind = kDragNone;
        StartCollectorLog(m_frame->FrameOptions());
        // Drops that go to the collector save pictures here; message boxes are answered and
        // their text kept.
        m_oldImagePath = theApp.m_strImagePath;
        theApp.m_strImagePath = (m_dir.Path() + "pictures\\").c_str();
        // Message boxes raised through the framework are answered IDOK at once, and their text is
        // kept in g_boxText.
        AfxSetMessageBoxHook([](HWND, const char* text, const char*, UINT) {
            g_boxText = text ? text : "";
            return IDOK;
        });
    }
    // The hooks are restored and the frame destroyed, then a short pump lets the destroy messages
    // run before the profile, paths and resources are put back.
    void TearDown() override
    {
        AfxSetMessageBoxHook(nullptr);
        theApp.m_strImagePath = m_oldImagePath;
        g_pfnTrackDragMenu = s_menu;
        g_pfnDragSaveDialog = s_save;
        g_pfnDragInputDialog = s_input;
        if (m_frame && IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        // With a predicate that is never true, PumpUntil pumps for the whole given time (10 here,
        // 60 in Settle).
        PumpUntil([] { return false; }, 10);
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
        theApp.m_strSavePath = m_oldSavePath;
        AfxSetResourceHandle(m_oldResources);
    }

    // Pumps the thread's messages for a fixed while, so posted commands, new tabs and the fake
    // control's navigation finish before a check.
    void Settle() { PumpUntil([] { return false; }, 60); }
    CString m_oldImagePath;
    // All tab addresses in the frame's order, separated by spaces.
    std::string Tabs()
    {
        std::string all;
        for (const std::string& url : m_frame->TabUrls()) all += (all.empty() ? "" : " ") + url;
        return all;
    }
    // Tabs opened after the first.
    std::string NewTabs()
    {
        // Everything after the first space, that is every tab but the start tab; empty while only
        // one tab is open.
        std::string all = Tabs();
        size_t blank = all.find(' ');
        return blank == std::string::npos ? "" : all.substr(blank + 1);
    }
    // Drives the first fake browser window found below the view; at(0) throws when none is found.
    FakeBrowserDriver Fake() { return FakeBrowserDriver(FakeBrowserDriver::FindBelow(m_view->m_hWnd).at(0)); }
    // A page point on the screen.
    POINTL Screen(int x, int y)
    {
        // Page client coordinates become screen coordinates, since OLE drag calls pass screen
        // points.
        POINT p = {x, y};
        ClientToScreen(m_page, &p);
        return POINTL{p.x, p.y};
    }
    // The status texts posted to the frame, taken out of its queue and shown.
    std::string PostedStatus()
    {
        // Only WM_FRAME_INTERNAL messages for the frame are taken out of the queue. The
        // IM_STATUS_TEXT ones add their lParam text, and every message is still dispatched so the
        // frame handles it.
        std::string texts;
        MSG msg;
        while (PeekMessageA(&msg, m_frame->m_hWnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE)) {
            if (msg.wParam == IM_STATUS_TEXT && msg.lParam) texts += (const char*)msg.lParam;
            DispatchMessageA(&msg);
        }
        return texts;
    }
    // Drags data over the page target (entered, then two moves) and drops it at the page
    // point; the page's own target answers pageAnswer; the press was just now, or seconds
    // ago.
    HRESULT DragAndDrop(IDataObject* data, DWORD offered, POINT at, DWORD pageAnswer = DROPEFFECT_NONE,
                        double secondsSincePress = 0)
    {
        // The view's input time is set back by the given seconds in counter ticks; with 4 seconds
        // and a 10 MHz counter it lies 40,000,000 ticks before now. The drop table shows that such
        // a late drop is read differently from one made right after the press.
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        m_view->m_inputTime = now.QuadPart - (LONGLONG)(secondsSincePress * frequency.QuadPart);
        PageTarget page;
        page.answer = pageAnswer;
        // A fresh target is made for each drop, with new, and released at the end; the fake page
        // target sits behind it as the control's own target.
        CPageDropTarget* target = new CPageDropTarget(&m_frame->m_gestures);
        target->SetControlTarget(&page);
        POINTL pt = Screen(at.x, at.y);
        // The effect is reset to what the source offers before every call, since each call writes
        // its answer into it.
        DWORD effect = offered;
        target->DragEnter(data, 0, pt, &effect);
        effect = offered;
        target->DragOver(0, pt, &effect);
        effect = offered;
        target->DragOver(0, pt, &effect);
        effect = offered;
        HRESULT hr = target->Drop(data, 0, pt, &effect);
        // The page's counts are copied out before page goes out of scope at the end of the
        // function.
        m_pageDrops = page.drops;
        m_pageOffered = page.offered;
        target->Release();
        return hr;
    }

    // Hold the hook values found at static initialization, taken before any SetUp replaces them,
    // so TearDown restores those values.
    static DragMenuProc s_menu;
    static DragSaveDialogProc s_save;
    static DragInputDialogProc s_input;
    // Made with the fixture, so each test gets a fresh temporary folder.
    TempFolder m_dir{"plenq_drag"};
    HINSTANCE m_oldResources = nullptr;
    std::string m_oldProfile;
    CString m_oldUserPath, m_oldSavePath;
    Boxes m_boxes;
    TabsOnlyFrame* m_frame = nullptr;
    CPlenqExplorerView* m_view = nullptr;
    HWND m_page = nullptr;
    int m_pageDrops = 0;
    DWORD m_pageOffered = 0;
};
DragMenuProc DragFrameTest::s_menu = g_pfnTrackDragMenu;
DragSaveDialogProc DragFrameTest::s_save = g_pfnDragSaveDialog;
DragInputDialogProc DragFrameTest::s_input = g_pfnDragInputDialog;

// Relative to the press at (100,100): kUp is dx 0, dy -40 (up), kRight is the press point itself
// (0,0, read as right) and kLeft is one pixel to the left (dx -1, left).
const POINT kUp = {100, 60}, kRight = {100, 100}, kLeft = {99, 100};

// Caches the text as CF_TEXT in source and returns its data object; the caller releases it, and
// source must outlive its use.
IDataObject* TextData(COleDataSource& source, const char* text)
{
    source.CacheGlobalData(CF_TEXT, MakeTextBlock(text));
    return source.GetDataObject();
}

TEST_F(DragFrameTest, WhatThePageTakesStaysThePages)
{
    // (previous effect, effect now) pairs that leave the page's answer in force.
    struct Case { DWORD prev, now; bool accepted; } cases[] = {
        {1, 1, true}, {3, 1, true}, {3, 2, true}, {7, 1, true}, {7, 2, true},
        {0, 1, false}, {1, 2, false}, {2, 2, false}, {1, 0, false}, {3, 4, false}, {7, 4, false},
    };
    // In these rows the page's answer stands only when the previous effect includes COPY (1) and
    // the answer is COPY or MOVE and lies within it. (3,2) stands, (2,2) does not because 2 lacks
    // COPY, and (7,4) does not because 4 is LINK. A refused answer leaves the offered MOVE|LINK as
    // the effect.
    for (const Case& c : cases) {
        CPageDropTarget target(&m_frame->m_gestures);
        PageTarget page;
        target.SetControlTarget(&page);
        // The previous effect is set directly, so each row starts from it without a DragEnter.
        target.m_dwPrevEffect = c.prev;
        page.answer = c.now;
        DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(S_OK, target.DragOver(0, POINTL{1, 1}, &effect));
        EXPECT_EQ(c.accepted, target.m_bPageAccepts != 0) << c.prev << "," << c.now;
        EXPECT_EQ(c.accepted ? c.now : (DWORD)(DROPEFFECT_MOVE | DROPEFFECT_LINK), effect) << c.prev << "," << c.now;
        // The page target is detached before page goes out of scope.
        target.SetControlTarget(nullptr);
    }

    // The shell's 7 reaches the page as 1; a drop the page takes is the page's.
    COleDataSource source;
    IDataObject* data = TextData(source, "http://t.test/");
    // 7 is COPY|MOVE|LINK. The page's target is offered COPY, answers COPY and takes the drop, so
    // no tab opens.
    EXPECT_EQ(S_OK, DragAndDrop(data, 7, kRight, DROPEFFECT_COPY));
    EXPECT_EQ(1, m_pageDrops);
    EXPECT_EQ((DWORD)DROPEFFECT_COPY, m_pageOffered);
    EXPECT_EQ("", NewTabs());
    data->Release();
}

TEST_F(DragFrameTest, RightButtonDragsAreTheGesturesNotThePages)
{
    // One data object carries text; the other carries only an empty file list, two zero bytes, and
    // no text.
    COleDataSource text, files;
    IDataObject* withText = TextData(text, "words");
    files.CacheGlobalData(CF_HDROP, GlobalCopy("\0\0", 2));
    IDataObject* withoutText = files.GetDataObject();
    // With right-button gestures on, a drag with text shows no effect and never reaches the page.
    // With right-button drag on its own, data without text shows LINK. With both off, the page
    // answers COPY, and a left-button drag goes to the page even with both on.
    struct Case { int gestures, drag; IDataObject* data; DWORD keys; DWORD effect; int pageCalls; } cases[] = {
        {1, 0, withText, MK_RBUTTON, DROPEFFECT_NONE, 0},
        {0, 1, withoutText, MK_RBUTTON, DROPEFFECT_LINK, 0},
        {0, 0, withoutText, MK_RBUTTON, DROPEFFECT_COPY, 1},  // neither on: the page's own
        {1, 1, withText, MK_LBUTTON, DROPEFFECT_COPY, 1},
    };
    for (const Case& c : cases) {
        m_frame->FrameOptions().m_bRMouseGesture = c.gestures;
        m_frame->FrameOptions().m_bRMouseDrag = c.drag;
        CPageDropTarget target(&m_frame->m_gestures);
        PageTarget page;
        target.SetControlTarget(&page);
        DWORD effect = DROPEFFECT_COPY;
        EXPECT_EQ(S_OK, target.DragEnter(c.data, c.keys, Screen(5, 5), &effect));
        // The shown effect must be the same on enter and on the move that follows.
        EXPECT_EQ(c.effect, effect) << c.gestures << c.drag << " " << c.keys;
        EXPECT_EQ(c.pageCalls, page.enters);
        effect = DROPEFFECT_COPY;
        target.DragOver(c.keys, Screen(6, 6), &effect);
        EXPECT_EQ(c.effect, effect) << "over: " << c.gestures << c.drag << " " << c.keys;
        target.SetControlTarget(nullptr);
    }

    // During a right-button drag the view hears the moves, and the release when it leaves.
    m_frame->FrameOptions().m_bRMouseGesture = 1;
    g_viewMessages.clear();
    WNDPROC old = (WNDPROC)SetWindowLongPtrA(m_view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)RecordViewMessage);
    g_viewProc = old;
    {
        // This target has no page target attached; it lives only inside the block.
        CPageDropTarget target(&m_frame->m_gestures);
        DWORD effect = DROPEFFECT_COPY;
        target.DragEnter(withText, MK_RBUTTON, Screen(5, 5), &effect);
        POINTL over = Screen(40, 30);
        target.DragOver(MK_RBUTTON, over, &effect);
        target.DragLeave();
    }
    // The old procedure is put back before the checks, so a failing ASSERT does not leave the view
    // with the recording procedure.
    SetWindowLongPtrA(m_view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)old);
    // The expected lParam is the drag point in the view's client coordinates: page coordinates to
    // the screen, then back into the view.
    POINT client = {Screen(40, 30).x, Screen(40, 30).y};
    ScreenToClient(m_view->m_hWnd, &client);
    // Exactly two messages: the move from DragOver, with MK_RBUTTON, and the release sent on
    // DragLeave; the enter sends none.
    ASSERT_EQ(2u, g_viewMessages.size());
    EXPECT_EQ((UINT)WM_MOUSEMOVE, g_viewMessages[0].message);
    EXPECT_EQ((WPARAM)MK_RBUTTON, g_viewMessages[0].wParam);
    EXPECT_EQ(MAKELPARAM(client.x, client.y), g_viewMessages[0].lParam);
    EXPECT_EQ((UINT)WM_RBUTTONUP, g_viewMessages[1].message);
    withText->Release();
    withoutText->Release();
}

TEST_F(DragFrameTest, DropsRunTheActionOfTheirKindOriginAndDirection)
{
    // For all three kinds right is 3 and left is 0; up is 99, and no up row in the table opens a
    // tab.
    m_frame->FrameOptions().m_nTextRight = 3, m_frame->FrameOptions().m_nTextLeft = 0, m_frame->FrameOptions().m_nTextUp = 99;
    m_frame->FrameOptions().m_nLinkRight = 3, m_frame->FrameOptions().m_nLinkLeft = 0, m_frame->FrameOptions().m_nLinkUp = 99;
    m_frame->FrameOptions().m_nImgRight = 9, m_frame->FrameOptions().m_nImgLeft = 2, m_frame->FrameOptions().m_nImgUp = 99;
    // The fake page reports this IMG element, so image drops take its address, not the dropped
    // file's.
    ASSERT_TRUE(Fake().Command(L"elements", {L"IMG=http://img.test/a.jpg"}));
    TempFolder files("plenq_dragfiles");

    // Link rows offer only LINK (4); four seconds after the press, a link dropped to the left
    // opens as text. Text offered 7 and dropped up opens, since 7 marks another program. An image
    // dropped left is refused with E_INVALIDARG, and an image offered 7 to the left opens nothing
    // but leaves the kind as text.
    struct Case
    {
        int kind;          // of the data
        DWORD offered;     // 7 from another program
        double seconds;    // since the press
        POINT at;
        HRESULT hr;
        const char* tabs;  // opened
        int dragKind;      // left in the drag state
        const char* state; // the dragged address and text
    } cases[] = {
        {kDragText, 1, 0, kRight, S_OK, "http://t.test/", kDragText, "http://t.test/|http://t.test/"},
        {kDragText, 1, 0, kLeft, S_OK, "", kDragNone, "|"},
        {kDragText, 1, 0, kUp, S_OK, "", kDragText, "http://t.test/|http://t.test/"},
        {kDragText, 7, 0, kUp, S_OK, "http://t.test/", kDragText, "http://t.test/|http://t.test/"},
        {kDragText, 1, 4, kLeft, S_OK, "http://t.test/", kDragText, "http://t.test/|http://t.test/"},
        {kDragLink, 4, 0, kRight, S_OK, "http://t.test/", kDragLink, "http://t.test/|Link title"},
        {kDragLink, 4, 0, kLeft, S_OK, "", kDragNone, "|"},
        {kDragLink, 4, 0, kUp, S_OK, "", kDragLink, "http://t.test/|Link title"},
        {kDragLink, 4, 4, kLeft, S_OK, "http://t.test/", kDragText, "http://t.test/|http://t.test/"},
        {kDragImage, 1, 0, kRight, S_OK, "http://img.test/a.jpg", kDragImage, "http://img.test/a.jpg|"},
        {kDragImage, 1, 0, kLeft, E_INVALIDARG, "", kDragNone, "|"},
        {kDragImage, 1, 0, kUp, S_OK, "", kDragImage, "http://img.test/a.jpg|"},
        {kDragImage, 7, 0, kLeft, S_OK, "", kDragText, "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " offered " + std::to_string(c.offered) + " at " +
                     std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        COleDataSource source;
        // An image drag carries only a CF_HDROP list naming a file in the temporary folder; the
        // file itself is never written.
        if (c.kind == kDragImage) {
            std::string file = files / "pic.jpg";
            // Two zero bytes after the name end the list, and pFiles points just past the header.
            // fWide stays 0, so the name is read as ANSI.
            std::vector<BYTE> drop(sizeof(DROPFILES) + file.size() + 2, 0);
            DROPFILES* head = (DROPFILES*)drop.data();
            head->pFiles = sizeof(DROPFILES);
            memcpy(drop.data() + sizeof(DROPFILES), file.c_str(), file.size());
            source.CacheGlobalData(CF_HDROP, GlobalCopy(drop.data(), drop.size()));
        } else {
            // Text and link drags carry the same data: the address as text, and a file group
            // descriptor whose name gives the title "Link title".
            source.CacheGlobalData(CF_TEXT, MakeTextBlock("http://t.test/"));
            std::vector<BYTE> fgd = DescriptorBlock(1, "Link title.url");
            source.CacheGlobalData((CLIPFORMAT)RegisterClipboardFormatA("FileGroupDescriptor"),
                                   GlobalCopy(fgd.data(), fgd.size()));
        }
        IDataObject* data = source.GetDataObject();
        // The drag globals are cleared on each row, so each row's expected state comes from its
        // own drop alone.
        g_strDragAddress.Empty();
        g_strPageText.Empty();
        g_nDragKind = kDragNone;
        EXPECT_EQ(c.hr, DragAndDrop(data, c.offered, c.at, DROPEFFECT_NONE, c.seconds));
        Settle();
        // No row reaches the page's own target, which answers NONE.
        EXPECT_EQ(0, m_pageDrops);
        EXPECT_EQ(c.tabs, NewTabs());
        EXPECT_EQ(c.dragKind, g_nDragKind);
        EXPECT_EQ(c.state, (g_strDragAddress + "|" + g_strPageText).str());
        data->Release();
        // Extra tabs are closed one at a time, pumping after each, so the next row's NewTabs
        // starts from the start tab alone.
        while (m_frame->TabUrls().size() > 1) {
            m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(m_frame->Tabs().GetTabFrame(1), 1));
            Settle();
        }
    }
}

TEST_F(DragFrameTest, ForeignOrDamagedDragDataIsPassedOver)
{
    // Text dropped to the right is opened (3), so the tab that opens shows which data was read.
    m_frame->FrameOptions().m_nTextRight = 3;
    // Another process's favorites block and a toolbar block that names no button of this
    // program come first; the text after them decides.
    m_frame->Favorites().m_cfFavorites = RegisterClipboardFormatA("RuRedidadAvedoz");
    // The process id differs from this process's, so the block names no menu item of this process.
    struct { DWORD pid; DWORD item; } foreign = {GetCurrentProcessId() + 4, 0x10000};
    ArchiveBytes damaged;
    // The toolbar block's head names command 5120 at index 0, followed by one 0xFF byte.
    damaged.head(5120, 0).b(0xFF);
    COleDataSource source;
    source.CacheGlobalData((CLIPFORMAT)m_frame->Favorites().m_cfFavorites, GlobalCopy(&foreign, sizeof foreign));
    source.CacheGlobalData((CLIPFORMAT)GetCustomToolbarFormat(), damaged.Global());
    source.CacheGlobalData(CF_TEXT, MakeTextBlock("http://after.test/"));
    IDataObject* data = source.GetDataObject();
    // Both blocks are passed over, and the text that follows them opens in a new tab.
    EXPECT_EQ(S_OK, DragAndDrop(data, DROPEFFECT_COPY, kRight));
    Settle();
    EXPECT_EQ("http://after.test/", NewTabs());
    data->Release();

    // Data that is neither text nor files: string 111 in the status bar, nothing opens.
    COleDataSource other;
    // The frame reads no data of this format: the drop still returns S_OK, a status text is posted
    // and no tab opens.
    other.CacheGlobalData((CLIPFORMAT)RegisterClipboardFormatA("Some Other Format"), MakeTextBlock("x"));
    data = other.GetDataObject();
    EXPECT_EQ(S_OK, DragAndDrop(data, DROPEFFECT_COPY, kRight));
    // The status text is read before Settle pumps the queue.
    EXPECT_EQ("Not droped image or image not shown!", PostedStatus());
    Settle();
    EXPECT_EQ("http://after.test/", NewTabs());
    data->Release();
}

TEST_F(DragFrameTest, AFavoriteDraggedOutOfThisProgramsMenuOpens)
{
    // A shortcut file holding the address the favorite should open.
    const std::string url = m_dir / "Fav.url";
    IniWrite(url, "InternetShortcut", "URL", "http://fav.test/");
    // The menu item that the favorites drop target treats as being dragged; its target names the
    // shortcut.
    COwnerDrawMenuItem dragged;
    dragged.m_pszTarget = new char[url.size() + 1];
    strcpy(dragged.m_pszTarget, url.c_str());
    m_frame->Favorites().m_cfFavorites = RegisterClipboardFormatA("RuRedidadAvedoz");
    m_frame->Favorites().m_pFavMenuDropTarget = new CFavoritesMenuDropTarget(&m_frame->Favorites());
    m_frame->Favorites().m_pFavMenuDropTarget->m_pDragging = &dragged;
    // The old value is saved and put back at the end; 1 makes the opened favorite show up as a new
    // tab.
    const int favInNew = g_bFavInNewWindow;
    g_bFavInNewWindow = 1;
    // The block names the item whose drag runs: it opens. Any other item of this process
    // (or another process's block) opens nothing; the text after it decides then.
    struct Case { DWORD pid; COwnerDrawMenuItem* item; const char* tabs; } cases[] = {
        {GetCurrentProcessId(), &dragged, "http://fav.test/"},
        {GetCurrentProcessId() + 4, &dragged, "http://text.test/"},
        {GetCurrentProcessId(), &dragged + 1, "http://text.test/"},
    };
    for (const Case& c : cases) {
        // The block is the process id and the item's address cast to a DWORD. &dragged + 1 is a
        // different address, so it names no item being dragged.
        struct { DWORD pid; DWORD item; } block = {c.pid, (DWORD)(UINT_PTR)c.item};
        COleDataSource source;
        source.CacheGlobalData((CLIPFORMAT)m_frame->Favorites().m_cfFavorites, GlobalCopy(&block, sizeof block));
        source.CacheGlobalData(CF_TEXT, MakeTextBlock("http://text.test/"));
        IDataObject* data = source.GetDataObject();
        EXPECT_EQ(S_OK, DragAndDrop(data, DROPEFFECT_MOVE, kRight));
        Settle();
        EXPECT_EQ(c.tabs, NewTabs());
        data->Release();
        while (m_frame->TabUrls().size() > 1) {
            m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(m_frame->Tabs().GetTabFrame(1), 1));
            Settle();
        }
    }
    g_bFavInNewWindow = favInNew;
    // The target's pointer to the local item is cleared, then the target is released and detached
    // from the favorites.
    m_frame->Favorites().m_pFavMenuDropTarget->m_pDragging = nullptr;
    m_frame->Favorites().m_pFavMenuDropTarget->Release();
    m_frame->Favorites().m_pFavMenuDropTarget = nullptr;
}

TEST_F(DragFrameTest, AFavoritesBarButtonDroppedOnThePageOpens)
{
    const std::string url = m_dir / "Bar.url";
    IniWrite(url, "InternetShortcut", "URL", "http://bar.test/");
    COwnerDrawMenuItem favorite;
    favorite.m_pszTarget = new char[url.size() + 1];
    strcpy(favorite.m_pszTarget, url.c_str());
    // The frame's favorites bar is created for this test with bar id 2 and one button whose data
    // points at the local favorite.
    CHalvexCustomToolbar& bar = m_frame->m_wndFavoritesBar;
    bar.m_nBarId = 2;
    ASSERT_TRUE(bar.CreateEx(m_frame, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | CBRS_TOP, RECT{0, 0, 0, 0}, 32953));
    TBBUTTON b = {};
    b.iBitmap = I_IMAGENONE;
    // Command 5120 at index 0, the values that only the first case's drag names together with bar
    // id 2.
    b.idCommand = 5120;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON;
    b.dwData = (DWORD_PTR)&favorite;
    b.iString = -1;
    ASSERT_TRUE(bar.SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b));
    const int favInNew = g_bFavInNewWindow;
    g_bFavInNewWindow = 1;
    // Only the button still at the source index with the dragged command counts; its data
    // comes from the bar, never from the drag data (0x41414141 here).
    struct Case { int command, index, barId; const char* tabs; } cases[] = {
        {5120, 0, 2, "http://bar.test/"},
        {5121, 0, 2, "http://text.test/"},
        {5120, 3, 2, "http://text.test/"},
        {5120, 0, 1, "http://text.test/"},
    };
    for (const Case& c : cases) {
        COleDataSource source;
        // The toolbar block carries the dragged command, its source index, a zero word and the bar
        // id; only the first row matches the button in all three.
        source.CacheGlobalData((CLIPFORMAT)GetCustomToolbarFormat(),
                               ArchiveBytes().head(c.command, c.index).w(0).i(c.barId).Global());
        source.CacheGlobalData(CF_TEXT, MakeTextBlock("http://text.test/"));
        IDataObject* data = source.GetDataObject();
        EXPECT_EQ(S_OK, DragAndDrop(data, DROPEFFECT_MOVE, kRight));
        Settle();
        EXPECT_EQ(c.tabs, NewTabs()) << c.command << " " << c.index << " " << c.barId;
        data->Release();
        while (m_frame->TabUrls().size() > 1) {
            m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(m_frame->Tabs().GetTabFrame(1), 1));
            Settle();
        }
    }
    g_bFavInNewWindow = favInNew;
    // The bar is destroyed so the frame does not keep a button pointing at the local favorite
    // after the test.
    bar.DestroyWindow();
}

TEST_F(DragFrameTest, OpenersSearchOrOpen)
{
    // Searched rows open the search address with the text percent-encoded ('/' as %2F, ':' as %3A,
    // '@' as %40, '.' as %2E) and put the text in the search box. The other rows open the text as
    // an address and leave the box empty, and quotes around an address are removed first.
    struct Case { const char* text; const char* tabs; const char* searchBox; } cases[] = {
        {"hello", "http://www.baidu.com/s?wd=hello", "hello"},
        {"/path", "http://www.baidu.com/s?wd=%2Fpath", "/path"},
        {"C:x", "http://www.baidu.com/s?wd=C%3Ax", "C:x"},
        {"C:", "C:", ""},
        {"a@b.test", "http://www.baidu.com/s?wd=a%40b%2Etest", "a@b.test"},
        {"@home", "http://www.baidu.com/s?wd=%40home", "@home"},
        {"\\\\srv\\x", "\\\\srv\\x", ""},
        {"http://a.test/#", "http://a.test/#", ""},
        {"\"http://q.test/\"", "http://q.test/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The search box's edit is emptied, so each row's expected box text comes only from its
        // own call.
        SetWindowTextA((HWND)SendMessageA(m_boxes.Search(), CBEM_GETEDITCONTROL, 0, 0), "");
        m_frame->m_gestures.OpenDraggedText(c.text, FALSE);
        Settle();
        EXPECT_EQ(c.tabs, NewTabs());
        EXPECT_EQ(c.searchBox, m_boxes.SearchText());
        while (m_frame->TabUrls().size() > 1) {
            m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(m_frame->Tabs().GetTabFrame(1), 1));
            Settle();
        }
    }

    // A script text is refused with string 61334; nothing opens.
    g_boxText.clear();
    // A thread timer every 50 ms closes a message box if one is shown during the call. The hook
    // from SetUp also records the text, so g_boxText holds it whichever of the two answers the
    // box.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseBoxTimer);
    m_frame->m_gestures.OpenDraggedText("javascript:alert(1)", FALSE);
    KillTimer(nullptr, timer);
    EXPECT_EQ("无效链接 !", g_boxText);
    Settle();
    EXPECT_EQ("", NewTabs());

    // A dragged link opens in a tab of its own, unless it ends in "#" or is a script: those
    // are clicked in the page.
    m_frame->m_gestures.OpenDraggedLink("http://link.test/", 2);
    Settle();
    EXPECT_EQ("http://link.test/", NewTabs());
    // For these links no tab opens. A click is made at m_ptLink instead, which the call sets from
    // the press point, so x becomes 100.
    for (const char* clicked : {"http://a.test/#", "javascript:void(0)"}) {
        m_view->m_nLinkOpenFlags = 0;
        m_frame->m_gestures.m_ptLink = POINT{0, 0};
        m_frame->m_gestures.OpenDraggedLink(clicked, 4);
        Settle();
        EXPECT_EQ("http://link.test/", NewTabs()) << clicked;
        EXPECT_EQ(100, m_frame->m_gestures.m_ptLink.x) << "the click goes where the drag started";
    }

    // The jump address opens from its second scheme.
    m_frame->m_gestures.OpenJumpUrl("http://jump.test/?u=http://target.test/p");
    Settle();
    EXPECT_EQ("http://link.test/ http://target.test/p", NewTabs());
}

TEST_F(DragFrameTest, SimulatedClicksReachOnlyTheActiveView)
{
    // The click point is in page coordinates; the view gets the link flags and is marked as having
    // had user input.
    m_frame->m_gestures.m_ptLink = POINT{50, 50};
    m_view->m_bUserInput = 0;
    m_frame->m_gestures.SimulateLinkClick(2);
    EXPECT_EQ(2, m_view->m_nLinkOpenFlags);
    EXPECT_EQ(1, m_view->m_bUserInput);

    // A window over the point that is not the page's takes no click.
    POINTL at = Screen(50, 50);
    // A topmost window that takes no activation is put over the point, so WindowFromPoint finds it
    // and not the page.
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "STATIC", "cover", WS_POPUP | WS_VISIBLE | SS_NOTIFY,
                                 at.x - 20, at.y - 20, 40, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(cover);
    Settle();
    POINT p = {at.x, at.y};
    // When another window is on top, the message names its class, since the checks below would
    // then say nothing.
    ASSERT_EQ(cover, WindowFromPoint(p)) << ClassName(WindowFromPoint(p));
    m_view->m_nLinkOpenFlags = 0;
    m_view->m_bUserInput = 0;
    m_frame->m_gestures.SimulateLinkClick(4);
    EXPECT_EQ(0, m_view->m_nLinkOpenFlags);
    EXPECT_EQ(0, m_view->m_bUserInput);
    DestroyWindow(cover);
}

TEST_F(DragFrameTest, ImageSourceOnlyFromAnImg)
{
    // Only the uppercase tag name IMG gives a source; an anchor, a lowercase tag and an empty
    // element list all give "".
    struct Case { const wchar_t* element; const char* src; } cases[] = {
        {L"IMG=http://img.test/a.jpg", "http://img.test/a.jpg"},
        {L"A=http://img.test/a.jpg", ""},
        {L"img=http://img.test/a.jpg", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        // Without an argument, the elements command leaves the page with no element.
        ASSERT_TRUE(c.element ? Fake().Command(L"elements", {c.element}) : Fake().Command(L"elements"));
        EXPECT_EQ(c.src, m_frame->m_gestures.GetImageSrcAt(12, 34).str());
    }
    // The fake control keeps the last point it was asked about; GetImageSrcAt passes the
    // coordinates on unchanged.
    EXPECT_EQ(L"12,34", Fake().Get("elementpoint"));
}

TEST_F(DragFrameTest, DragMenusAndCommands)
{
    // Two engines are written to the search engine file in m_dir; they fill the text menu's search
    // popup.
    WriteEngine(m_dir / "SearchEngine.ini", 0, "One", "http://one.test/?q=%s");
    WriteEngine(m_dir / "SearchEngine.ini", 1, "Two", "http://two.test/?q=%s");
    // The text menu, its engines filled in; an engine searches the dragged text.
    g_menuChoice = ID_DROP_ENGINE_FIRST + 1;
    m_frame->m_gestures.RunTextDragAction(2, "dragged words");
    // The popup holds two command ids, one for each engine written above.
    EXPECT_EQ("33184 33229 - 33185 33203 33186 - 33190 33230 - 33192 33163 - 33175 "
              "[All &Search: 30720 30721] 33188 33189 - 33180 33179 - 33181 33187",
              g_shownMenu);
    Settle();
    EXPECT_EQ("http://two.test/?q=dragged%20words", NewTabs());
    // The search tab is closed, and the start view must be active again because the later commands
    // act on the active view.
    m_frame->Tabs().RemoveClosedTab(CTabs::NewCloseTabRequest(m_frame->Tabs().GetTabFrame(1), 1));
    Settle();
    ASSERT_EQ(m_view, m_frame->GetActivePageView());

    // The link menu: the groups popup filled, the tab-menu mark 2 for the group items.
    g_menuChoice = ID_DRAG_COPY_TEXT;
    m_frame->m_gestures.RunLinkDragAction(2, "http://l.test/", "Title");
    EXPECT_NE(std::string::npos, g_shownMenu.find("33193 [Add to &Group: ")) << g_shownMenu;
    // After the link menu, the tab menu target carries the drag link mark; it is cleared
    // afterwards so the mark does not reach later steps.
    EXPECT_EQ(CTabMenuTarget::kDragLinkMenu, m_frame->Tabs().MenuTarget().Get());
    Settle();
    EXPECT_EQ("Title", GetClipboardText().str());
    m_frame->Tabs().MenuTarget().Clear();

    // The image menu; the picture's address is asked from the page.
    ASSERT_TRUE(Fake().Command(L"elements", {L"IMG=http://img.test/b.png"}));
    g_menuChoice = ID_DRAG_COPY_URL;
    m_frame->m_gestures.RunImageDragAction(3);
    EXPECT_EQ("33237 - 33184 33160 - 33182 33183 - 33163", g_shownMenu);
    Settle();
    EXPECT_EQ("http://img.test/b.png", GetClipboardText().str());

    // Edit Text: the input dialog with the dragged text; its value opens.
    g_inputAnswer = "http://edited.test/";
    // SendMessage runs the command at once. The preset "Title" is the page text left by the link
    // action above, and the answer becomes the new page text.
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_EDIT_TEXT);
    Settle();
    EXPECT_EQ("文本:", g_inputPrompt);
    EXPECT_EQ("Title", g_inputPreset);
    EXPECT_EQ("http://edited.test/", g_strPageText.str());

    // Find in Page and Highlight put the text in the search box.
    g_strPageText = "needle";
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_FIND_IN_PAGE);
    EXPECT_EQ("needle", m_boxes.SearchText());
}

TEST_F(DragFrameTest, OpeningInTheBackgroundOrOnTheOtherSide)
{
    g_nDragKind = kDragText;
    m_frame->FrameOptions().m_bActiveNew = 1;
    m_frame->FrameOptions().m_nNewTabPos = 0;
    // In the background: ActiveNew is off while the tab opens, and on again afterwards.
    g_strDragAddress = "http://back.test/";
    // With ActiveNew on, the background command must still leave the start view active and
    // ActiveNew set afterwards.
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_OPEN_BACKGROUND);
    Settle();
    EXPECT_EQ("http://back.test/", NewTabs());
    EXPECT_EQ(m_view, m_frame->GetActivePageView());
    EXPECT_EQ(1, m_frame->FrameOptions().m_bActiveNew);
    // On the other side: next to the current tab instead of at the end, then as before.
    g_strDragAddress = "http://side.test/";
    // The new tab is placed next to the current tab, before the background tab, and NewTabPos is
    // back at 0 afterwards.
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_OPEN_OTHER_SIDE);
    Settle();
    EXPECT_EQ("http://side.test/ http://back.test/", NewTabs());
    EXPECT_EQ(0, m_frame->FrameOptions().m_nNewTabPos);
}

std::vector<std::string> g_shellFiles;
// Records the file and parameters of each shell start; 42 is above 32, the range ShellExecute uses
// for success.
HINSTANCE WINAPI RecordShellStart(HWND, LPCSTR, LPCSTR file, LPCSTR parameters, LPCSTR, INT)
{
    g_shellFiles.push_back(std::string(file ? file : "") + " " + (parameters ? parameters : ""));
    return (HINSTANCE)42;
}

// The collector and FTP rows of the drag commands, and a drop that goes to the collector, reach
// the frame's page tools.
TEST_F(DragFrameTest, CollectorAndFtpCommandsReachThePageTools)
{
    ::DeleteFileA(CollectorFileName(0));
    // Each command reads the drag globals, so they are set before it is sent.
    g_strPageText = "picked words";
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_TEXT_TO_COLLECTOR);
    g_strPageText = "Title";
    g_strDragAddress = "http://l.test/";
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_LINK_TO_COLLECTOR);
    // Each command appends one line to the collector file: the text alone, then "title =>
    // address".
    EXPECT_EQ("picked words\r\nTitle => http://l.test/\r\n", ReadFileText(CollectorFileName(0).str()));

    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, MakeTextBlock("http://dropped.test/"));
    IDataObject* data = source.GetDataObject();
    // The drop makes the collector window but leaves it hidden; its first page holds the two file
    // lines followed by the dropped text.
    m_frame->m_gestures.PassDropToCollector(data, DROPEFFECT_COPY);
    data->Release();
    CCollectorDlg* dlg = m_frame->ToolParts().collector.Window();
    ASSERT_TRUE(dlg) << "the drop makes the collector window";
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(CString("picked words\r\nTitle => http://l.test/\r\nhttp://dropped.test/\r\n"), dlg->PageText(0));

    // FTP open type 1 hands the address to the shell; the shell call is redirected only around the
    // command.
    m_frame->FrameOptions().m_nFtpOpenType = 1;
    g_strDragAddress = "ftp://h.test/f";
    g_shellFiles.clear();
    SetFrameShellExecute(RecordShellStart);
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_OPEN_FTP_URL);
    SetFrameShellExecute(nullptr);
    // The address is expected quoted as the single parameter.
    EXPECT_EQ(std::vector<std::string>{"IEXPLORE.EXE \"ftp://h.test/f\""}, g_shellFiles);
}

TEST_F(DragFrameTest, SavingDraggedText)
{
    // Save Text: the name up to the first forbidden character, cut to the dialog's buffer.
    g_strPageText = "Notes: more";
    // A path is chosen, so the dialog hook reports success and the text is written there.
    g_chosenPath = m_dir / "chosen.txt";
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_SAVE_TEXT);
    // The name is cut at ':', which cannot be in a file name, while the file gets the whole text.
    EXPECT_EQ("Notes", g_proposedName);
    EXPECT_EQ("Notes: more", ReadFileText(g_chosenPath));
    // 258 'x' followed by two more characters; the proposed name is expected to keep only the 258
    // 'x'.
    std::string longText = std::string(258, 'x') + "中文";
    g_strPageText = longText.c_str();
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_SAVE_TEXT);
    EXPECT_EQ(std::string(258, 'x'), g_proposedName);

    // Auto Save Text: the site's folder, the title's file name, then "[1]"; each save logged.
    CChildFrame* tab = m_frame->GetActiveChildFrame();
    // The active tab's title and address set the auto-save name and folder.
    tab->m_strTitle = "http://www.site.test/dir/page.htm";
    m_view->m_strUrl = "http://www.site.test/dir/page.htm";
    g_strPageText = "saved words";
    // Saving twice: the first file is page.htm.txt, and the second, finding it taken, is
    // page.htm[1].txt.
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_AUTO_SAVE_TEXT);
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_AUTO_SAVE_TEXT);
    const std::string folder = m_dir.Path() + "save\\site\\";
    EXPECT_EQ("saved words", ReadFileText(folder + "page.htm.txt"));
    EXPECT_EQ("saved words", ReadFileText(folder + "page.htm[1].txt"));
    // One log line per save; the second names the folder, the [1] file and the source address.
    ASSERT_EQ(2u, CollectorLogLines().size());
    EXPECT_EQ("保存文本为 => " + folder + "page.htm[1].txt <= http://www.site.test/dir/page.htm", CollectorLogLines()[1]);

    // A folder that cannot be made: nothing is written, nothing is logged.
    WriteTextToFile((m_dir.Path() + "blocked").c_str(), "a file");
    theApp.m_strSavePath = (m_dir.Path() + "blocked\\").c_str();
    m_frame->SendMessage(WM_COMMAND, ID_DRAG_AUTO_SAVE_TEXT);
    EXPECT_EQ(2u, CollectorLogLines().size());
}

}  // namespace
