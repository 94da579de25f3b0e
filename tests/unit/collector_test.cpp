// The collector and the link list: their rules as tables (lines, the address test, the caret's
// line, dropped names, filters and check buttons, the saved link file), then the frame's
// collector lines without and with the collector window, and the window's commands.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/Utils.h"
#include "frame/MainFrame.h"
#include "res/options_res.h"
#include "pagetools/Collector.h"
#include "pagetools/CollectorRules.h"
#include "pagetools/LinkList.h"
#include "frame/hosts/ToolsFrame.h"
#include "InProcessFrame.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

// Builds a local time for the line prefix; the year is fixed because the prefix shows only month,
// day and time.
SYSTEMTIME At(int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME t = {};
    t.wYear = 2024;
    t.wMonth = (WORD)month;
    t.wDay = (WORD)day;
    t.wHour = (WORD)hour;
    t.wMinute = (WORD)minute;
    t.wSecond = (WORD)second;
    return t;
}

TEST(CollectorRules, LinesReadAsThePageWantsThem)
{
    // With the time on, kind 0 puts a line break after the prefix, while kind 11 keeps prefix and
    // text on one line.
    SYSTEMTIME t = At(3, 7, 9, 5, 2);
    EXPECT_EQ(CString("[03/07-09:05:02] \r\nhello\r\n"), ComposeCollectorLine("hello", 0, TRUE, t));
    EXPECT_EQ(CString("hello\r\n"), ComposeCollectorLine("hello", 0, FALSE, t));
    EXPECT_EQ(CString("[03/07-09:05:02] a => b\r\n"), ComposeCollectorLine("a => b", 11, TRUE, t));
    // An output line stays one line: no address forges a line for the caret command.
    EXPECT_EQ(CString("x  http://evil/ y\r\n"), ComposeCollectorLine("x\r\nhttp://evil/\ty", 13, FALSE, t));
    // The text page keeps the user's own line breaks.
    EXPECT_EQ(CString("a\r\nb\r\n"), ComposeCollectorLine("a\r\nb", 0, FALSE, t));
    // FALSE puts the new line above the old text, TRUE below it.
    EXPECT_EQ(CString("new\r\nold\r\n"), InsertCollectorLine("old\r\n", "new\r\n", FALSE));
    EXPECT_EQ(CString("old\r\nnew\r\n"), InsertCollectorLine("old\r\n", "new\r\n", TRUE));
}

// With all five switches off, kinds 11 to 15 are off; any other kind (0, 1, 16, 790) is always on,
// and each switch turns on only its own kind.
TEST(CollectorRules, KindsFollowTheirSwitches)
{
    CFrameOptions o;
    o.m_bOutputSaveFilter = o.m_bOutputSavePage = o.m_bOutputSaveImg = o.m_bOutputSaveText = o.m_bOutputSaveUrlFilter = 0;
    for (int kind : {11, 12, 13, 14, 15}) EXPECT_FALSE(IsCollectorKindOn(kind, o)) << kind;
    for (int kind : {0, 1, 16, 790}) EXPECT_TRUE(IsCollectorKindOn(kind, o)) << kind;
    o.m_bOutputSaveImg = 1;
    EXPECT_TRUE(IsCollectorKindOn(13, o));
    EXPECT_FALSE(IsCollectorKindOn(12, o));
}

TEST(CollectorRules, LooksLikeAnAddress)
{
    // A leading quote is passed over; "about:blank" counts but "about:home" does not, and a drive
    // needs exactly one letter before the colon.
    struct Case { const char* text; bool address; } cases[] = {
        {"\"http://x", true}, {"www.x", true},     {"ftp.x", true},    {"res://x", true},   {"about:blank", true},
        {"C:", true},        {"C:/x", true},      {"C:\\x", true},    {"https://x", true}, {"file://x", true},
        {"about:home", false}, {"x.com", false},  {"CC:\\x", false},  {"", false},        {"hello", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.address, IsAddressText(c.text) != FALSE) << c.text;
}

TEST(CollectorRules, TheCaretLineOpens)
{
    // In "A => B <= C" the column chooses: up to the " <= " separator (columns 25 to 28 here)
    // gives B, and from column 29, the first character of the address, gives C. A line without "
    // => " comes back trimmed and otherwise whole.
    struct Case { const char* line; int column; const char* target; } cases[] = {
        {"title => http://a/ ", 0, "http://a/"},
        {"Image Saved => C:\\p\\a.jpg <= http://site/", 3, "C:\\p\\a.jpg"},
        {"Image Saved => C:\\p\\a.jpg <= http://site/", 30, "http://site/"},
        {"Image Saved => C:\\p\\a.jpg <= http://site/", 26, "C:\\p\\a.jpg"},  // inside " <= "
        {"Image Saved => C:\\p\\a.jpg <= http://site/", 29, "http://site/"},
        {"  http://plain/  ", 0, "http://plain/"},
        {"x <= http://b/", 8, "x <= http://b/"},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.target), CaretLineTarget(c.line, c.column)) << c.line << " @" << c.column;
}

TEST(CollectorRules, DroppedNamesAndFreeNames)
{
    // Only a final bracketed part just before the extension is removed, so "x[2][3].gif" keeps
    // "[2]"; unmatched or reversed brackets leave the name as it is.
    struct Case { const char* name; const char* stored; } cases[] = {
        {"pic[1].jpg", "pic.jpg"}, {"a[b.jpg", "a[b.jpg"}, {"a]b[c.jpg", "a]b[c.jpg"}, {"x[2][3].gif", "x[2].gif"},
        {"plain.png", "plain.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.stored), StripBracketedName(c.name)) << c.name;
    // FreeImagePath gives the name as it is when free, otherwise the first free "[n]" from 1 up:
    // pic.jpg, then pic[1].jpg, then pic[2].jpg.
    TempFolder dir;
    CString folder = dir.Path().c_str();
    EXPECT_EQ(folder + "pic.jpg", FreeImagePath(folder, "pic.jpg"));
    WriteFileText(dir / "pic.jpg", "1");
    EXPECT_EQ(folder + "pic[1].jpg", FreeImagePath(folder, "pic.jpg"));
    WriteFileText(dir / "pic[1].jpg", "1");
    EXPECT_EQ(folder + "pic[2].jpg", FreeImagePath(folder, "pic.jpg"));
}

// ---- Link list rules ----------------------------------------------------------------------------

TEST(LinkRules, FilterAndCheckButtons)
{
    std::vector<LinkRecord> links = {{"News", "http://a/news"}, {"news", "http://b/"}, {"Mail", "http://a/mail"}};
    EXPECT_EQ((std::vector<size_t>{0}), FilterLinks(links, "News", FALSE)) << "case-sensitive";
    EXPECT_EQ((std::vector<size_t>{0, 2}), FilterLinks(links, "http://a/", TRUE));
    EXPECT_EQ((std::vector<size_t>{0, 1, 2}), FilterLinks(links, "", TRUE));

    // Previous and next tick the rows up to or from the selected one and leave the others as they
    // were; with no selection (-1) previous changes nothing. Odd and even replace the whole state:
    // odd ticks rows 0, 2, 4 and clears row 1, and even ticks rows 1 and 3.
    std::vector<bool> none(5, false), some = {false, true, false, false, true};
    struct Case { LinkCheckRule rule; int selected; std::vector<bool> from, to; } cases[] = {
        {kCheckAll, -1, none, {1, 1, 1, 1, 1}},       {kCheckNone, 2, some, {0, 0, 0, 0, 0}},
        {kCheckPrevious, 2, none, {1, 1, 1, 0, 0}},   {kCheckNext, 2, none, {0, 0, 1, 1, 1}},
        {kCheckPrevious, -1, some, some},             {kCheckNext, 3, some, {0, 1, 0, 1, 1}},
        {kCheckOdd, 0, some, {1, 0, 1, 0, 1}},        {kCheckEven, 0, none, {0, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.to, CheckedRowsAfter(c.rule, 5, c.selected, c.from)) << c.rule;
}

TEST(LinkRules, TextsCopiesAndTheSavedFile)
{
    // Outer spaces are trimmed and line breaks and both kinds of quote are escaped with a
    // backslash.
    EXPECT_EQ(CString("a\\nb \\\"q\\\" \\'s\\'"), EscapeLinkText("  a\nb \"q\" 's'  "));
    EXPECT_EQ(CString("a\\r\\nb"), EscapeLinkText("a\r\nb"));
    std::vector<LinkRecord> rows = {{"T1", "http://1/"}, {"T2", "http://2/"}};
    EXPECT_EQ(CString("http://1/\r\nhttp://2/\r\n"), ComposeLinkCopyText(rows, FALSE));
    // With titles, each title is padded to twelve characters here, before the address.
    EXPECT_EQ(CString("T1          http://1/\r\nT2          http://2/\r\n"), ComposeLinkCopyText(rows, TRUE));
    // The file's bytes are code page 936.
    CString file = ComposeLinkSaveFile("http://src/", "2024年03月07日 09:05:02", {"http://1/", "http://2/"});
    // A line with the source address, then lines holding the given time and the count 2, three
    // line breaks, then each address between tabs.
    std::string expected = "http://src/\r\n"
                           "\xb1\xa3\xb4\xe6\xca\xb1\xbc\xe4:2024\xc4\xea" "03\xd4\xc2" "07\xc8\xd5 09:05:02\r\n"
                           "\xb9\xb2\xb1\xa3\xb4\xe6\xc1\xcb" "2\xcc\xf5\xc1\xb4\xbd\xd3\t\r\n\r\n\r\n"
                           "\thttp://1/\t\r\n\thttp://2/\t\r\n";
    EXPECT_EQ(expected, file.str());
}

// ---- Collector lines on a frame ---------------------------------------------------------------------

class CollectorFrameTest : public ::testing::Test
{
protected:
    // Needs the built program's resources; the profile and user path are moved into the temporary
    // folder. The message-box hook records each text and answers IDOK, and it takes no captures,
    // so the texts go to a static vector.
    void SetUp() override
    {
        ASSERT_NE(nullptr, ProgramResources()) << "the built program (PLENQ_DIST) is needed";
        AfxSetResourceHandle(ProgramResources());
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        theApp.m_strUserPath = m_dir.Path().c_str();
        m_frame.reset(new CMainFrame);
        AfxSetMessageBoxHook([](HWND, const char* text, const char*, UINT) {
            s_boxes.push_back(text ? text : "");
            return IDOK;
        });
        s_boxes.clear();
    }
    // A frame with a window (the tabs-only frame; it deletes itself with its window).
    CMainFrame* WindowedFrame()
    {
        // The owned frame is dropped first; the windowed frame is not owned here because it
        // deletes itself with its window. Its time prefix is turned off so lines compare exactly.
        m_frame.reset();
        TabsOnlyFrame* frame = TabsOnlyFrame::CreateShown("collector");
        if (frame) frame->FrameOptions().m_bOutputSaveTime = 0;
        return frame;
    }
    void TearDown() override
    {
        // Destroys whatever windowed frame a test left open before the app state is restored.
        m_frame.reset();
        if (g_pMainFrame && ::IsWindow(g_pMainFrame->m_hWnd)) g_pMainFrame->DestroyWindow();
        AfxSetMessageBoxHook(nullptr);
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
        AfxSetResourceHandle(nullptr);
    }
    std::string File(int page) { return ReadFileText(CollectorFileName(page).str()); }

    TempFolder m_dir;
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_oldProfile;
    CString m_oldUserPath;
    static std::vector<std::string> s_boxes;
};
std::vector<std::string> CollectorFrameTest::s_boxes;

// The time prefix of a line: "[MM/DD-hh:mm:ss] ".
bool HasTimePrefix(const std::string& s)
{
    // Checks the punctuation of "[MM/DD-hh:mm:ss] " at its fixed places: 17 characters, the space
    // at index 16.
    return s.size() >= 17 && s[0] == '[' && s[3] == '/' && s[6] == '-' && s[9] == ':' && s[12] == ':' &&
           s[15] == ']' && s[16] == ' ';
}

TEST_F(CollectorFrameTest, WithoutTheWindowLinesGoIntoTheFiles)
{
    // The frame has no window here, so the line is written straight into the file of page 0, above
    // the old content.
    WriteFileText(CollectorFileName(0).str(), "old\r\n");
    m_frame->AddFilterLogLine("hello", 0);
    std::string text = File(0);
    ASSERT_TRUE(HasTimePrefix(text)) << text;
    // 16 + 1 skips the 17-character prefix; kind 0 then puts the line break before the text.
    EXPECT_EQ("\r\nhello\r\nold\r\n", text.substr(16 + 1)) << "the earlier content stays behind the line";

    // With the time off and bottom mode on, the next line is appended after the old text.
    m_frame->FrameOptions().m_bOutputSaveTime = 0;
    m_frame->FrameOptions().m_bCollectorAddtoBottom = 1;
    m_frame->AddFilterLogLine("bottom", 0);
    EXPECT_EQ("\r\nhello\r\nold\r\nbottom\r\n", File(0).substr(17));

    // Every output kind by its switch; a switched-off kind is neither written nor shown.
    struct Kind { int kind; int CFrameOptions::*flag; } kinds[] = {
        {11, &CFrameOptions::m_bOutputSaveFilter}, {12, &CFrameOptions::m_bOutputSavePage},
        {13, &CFrameOptions::m_bOutputSaveImg},    {14, &CFrameOptions::m_bOutputSaveText},
        {15, &CFrameOptions::m_bOutputSaveUrlFilter},
    };
    // The page 1 file is deleted first, so it existing afterwards can only come from the
    // switched-on line.
    for (const Kind& k : kinds) {
        DeleteFileA(CollectorFileName(1));
        m_frame->FrameOptions().*k.flag = 0;
        m_frame->AddFilterLogLine("off", k.kind);
        EXPECT_FALSE(FileExists(CollectorFileName(1).str())) << k.kind;
        m_frame->FrameOptions().*k.flag = 1;
        m_frame->AddFilterLogLine("on", k.kind);
        EXPECT_EQ("on\r\n", File(1)) << k.kind;
    }
    // No message box came up while writing lines.
    EXPECT_EQ(0u, s_boxes.size());
}

TEST_F(CollectorFrameTest, AFullFileTakesNoLine)
{
    m_frame->FrameOptions().m_bOutputSaveTime = 0;
    // A page file of 0x100000 bytes takes no more lines; one byte shorter it takes the line at its
    // top, even though the file then grows past that size.
    std::string full(0x100000, 'x');
    WriteFileText(CollectorFileName(1).str(), full);
    m_frame->AddFilterLogLine("more", 11);
    EXPECT_EQ(full.size(), File(1).size());
    WriteFileText(CollectorFileName(1).str(), full.substr(1));
    m_frame->AddFilterLogLine("more", 11);
    EXPECT_EQ("more\r\n" + full.substr(1), File(1));
}

DWORD WINAPI AddFromWorker(LPVOID frame)
{
    static_cast<CMainFrame*>(frame)->AddFilterLogLine("from a worker", 12);
    return 0;
}

TEST_F(CollectorFrameTest, LinesFromAnotherThreadArePostedToTheFrame)
{
    // The worker adds a kind 12 line from its own thread; until the frame's messages are
    // dispatched on this thread, the page 1 file does not exist.
    CMainFrame* frame = WindowedFrame();
    ASSERT_TRUE(frame);
    HANDLE thread = CreateThread(nullptr, 0, AddFromWorker, frame, 0, nullptr);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    EXPECT_FALSE(FileExists(CollectorFileName(1).str())) << "nothing written off the user-interface thread";
    MSG msg;
    while (PeekMessageA(&msg, frame->m_hWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ("from a worker\r\n", File(1));
    frame->DestroyWindow();
}

TEST_F(CollectorFrameTest, TheWindowTakesLinesAndSavesItsPagesWhenClosed)
{
    CMainFrame* frame = WindowedFrame();
    ASSERT_TRUE(frame);
    // The page files are written before the window is made, since it loads pages 0 and 2 from them
    // at creation.
    WriteFileText(CollectorFileName(0).str(), "old text\r\n");
    WriteFileText(CollectorFileName(2).str(), "alert(1);");
    frame->ToolParts().ToggleCollectorWindow(FALSE);
    CCollectorDlg* dlg = frame->ToolParts().collector.Window();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->IsWindowVisible()) << "created hidden";
    EXPECT_EQ(frame->ToolParts().GetCollectorWindow(), dlg);
    EXPECT_EQ(CString("old text\r\n"), dlg->PageText(0));
    EXPECT_EQ(CString("alert(1);"), dlg->PageText(2));
    RECT r;
    dlg->GetWindowRect(&r);
    EXPECT_EQ(360, r.left);
    EXPECT_EQ(300, r.top);
    EXPECT_EQ(400, r.right - r.left);

    // A kind 11 line switches the window to its output page and goes into page 1; the kind 0 line
    // goes to the top of page 0.
    frame->AddFilterLogLine("blocked => http://ad/", 11);
    EXPECT_EQ(CCollectorDlg::kOutputPage, dlg->CurrentPage());
    EXPECT_EQ(CString("blocked => http://ad/\r\n"), dlg->PageText(1));
    frame->AddFilterLogLine("note", 0);
    EXPECT_EQ(CString("note\r\nold text\r\n"), dlg->PageText(0));
    EXPECT_FALSE(FileExists(CollectorFileName(1).str())) << "the window holds the lines until it closes";

    // ID_COLLECTOR shows the hidden window, and again hides it; hiding writes pages 0 and 1 to
    // their files.
    frame->SendMessage(WM_COMMAND, ID_COLLECTOR);
    EXPECT_TRUE(dlg->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_COLLECTOR);
    EXPECT_FALSE(dlg->IsWindowVisible()) << "Ctrl+G again closes (hides) it";
    EXPECT_EQ("note\r\nold text\r\n", File(0));
    EXPECT_EQ("blocked => http://ad/\r\n", File(1));

    // Transparent mode: CollectorTrans, then opaque again.
    frame->FrameOptions().m_nCollectorTrans = 128;
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_TRANSPARENT);
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_TRUE(GetWindowLongPtrA(dlg->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(dlg->m_hWnd, nullptr, &alpha, &flags));
    EXPECT_EQ(128, alpha);
    frame->ToolParts().SetCollectorTransparency(200);
    ASSERT_TRUE(GetLayeredWindowAttributes(dlg->m_hWnd, nullptr, &alpha, &flags));
    EXPECT_EQ(200, alpha);
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_TRANSPARENT);
    EXPECT_FALSE(GetWindowLongPtrA(dlg->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);

    // Clean: after a Yes the current page empties, and the output page resets the count.
    frame->Navigation().m_nBlockedPopups = 5;
    dlg->ShowPage(CCollectorDlg::kOutputPage);
    AfxSetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDYES; });
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_CLEAN);
    EXPECT_EQ(CString(), dlg->PageText(1));
    EXPECT_EQ(0, frame->Navigation().m_nBlockedPopups);

    // Destroyed with OutputAutoClean: the output file empties too.
    dlg->SetPageText(1, "log\r\n");
    // With OutputAutoClean set, destroying the frame leaves the output file empty even though page
    // 1 held text.
    frame->FrameOptions().m_bOutputAutoClean = 1;
    frame->DestroyWindow();
    EXPECT_EQ("", File(1));
}

TEST_F(CollectorFrameTest, SaveAndOpenCommandsOfTheWindow)
{
    CMainFrame* frame = WindowedFrame();
    ASSERT_TRUE(frame);
    frame->ToolParts().ToggleCollectorWindow(FALSE);
    CCollectorDlg* dlg = frame->ToolParts().collector.Window();
    ASSERT_TRUE(dlg);
    // The save dialog is swapped for a lambda without captures, so the chosen path comes from a
    // static string.
    static std::string s_savePath;
    s_savePath = m_dir.Path() + "saved.txt";
    CCollectorDlg::SaveDialogProc oldSave = CCollectorDlg::s_pfnSaveDialog;
    CCollectorDlg::s_pfnSaveDialog = [](HWND, const CString&, CString& path) {
        path = s_savePath.c_str();
        return TRUE;
    };
    // An empty page writes no file; a page with text is saved byte for byte.
    dlg->SetPageText(0, "");
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_SAVE);
    EXPECT_FALSE(FileExists(s_savePath)) << "an empty page is not saved";
    dlg->SetPageText(0, "keep me");
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_SAVE);
    EXPECT_EQ("keep me", ReadFileText(s_savePath));
    CCollectorDlg::s_pfnSaveDialog = oldSave;

    // Open selected text: nothing selected, no address, then an address (no tab host here:
    // only the messages are checked).
    dlg->SetPageText(0, "just words");
    ::SendMessageA(dlg->PageEdit(0), EM_SETSEL, 0, 0);
    // No selection, then all of "just words", which is no address, then an empty script page give
    // the three boxes checked below, in that order.
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_OPEN_TEXT);
    ::SendMessageA(dlg->PageEdit(0), EM_SETSEL, 0, -1);
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_OPEN_TEXT);
    dlg->ShowPage(CCollectorDlg::kScriptPage);
    dlg->SetPageText(2, "");
    dlg->SendMessage(WM_COMMAND, ID_COLLECTOR_RUN_SCRIPT);
    ASSERT_EQ(3u, s_boxes.size());
    EXPECT_EQ("Please select text in collector !", s_boxes[0]);
    EXPECT_EQ("Not valid URL string !", s_boxes[1]);
    EXPECT_EQ("Please select script in script collector first !", s_boxes[2]);
    frame->DestroyWindow();
}

}  // namespace
