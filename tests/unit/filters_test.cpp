// The filters as the frame runs them: the popup lists, the confirmation and its dialog, the
// log lines and counters, the switches and the master switch with their check marks,
// "Filter.ini", the page scripts, and the commands that add a tab's page or an address to
// the lists (with real dialogs from the built program's resources and, for the tabs, the
// fake browser control in a tabs-only frame).
#include <gtest/gtest.h>
#include <winsock2.h>
#include "platform/Afx.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "frame/Messages.h"
#include "CollectorLog.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "filter/ContentFilter.h"
#include "filter/Filters.h"
#include "frame/MainFrame.h"
#include "frame/Settings.h"
#include "res/filter_res.h"
#include "res/controls_res.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"

using namespace plenqtest;

namespace {

// ---- Dialogs opened by the code under test -------------------------------------------------

std::function<void(HWND)> g_dialogAction;
// Counts every dialog the timer found; the tests reset it to check whether a dialog opened at all.
int g_dialogsSeen = 0;

// An EnumThreadWindows callback that stores the first visible window of the standard dialog class
// "#32770". Returning FALSE stops the enumeration there.
BOOL CALLBACK FindDialog(HWND h, LPARAM found)
{
    if (ClassName(h) == "#32770" && IsWindowVisible(h)) {
        *(HWND*)found = h;
        return FALSE;
    }
    return TRUE;
}

// Runs from whatever message loop is pumping this thread, including a modal dialog's own loop.
// Until a dialog is visible it returns and keeps its timer.
void CALLBACK DialogTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, (LPARAM)&dialog);
    if (!dialog) return;
    // The timer ends with the first dialog found, so each WhenDialogOpens handles one dialog.
    KillTimer(nullptr, id);
    ++g_dialogsSeen;
    // The action is moved out and the global cleared before the call, so an action may arm a new
    // watch without it being wiped afterwards.
    std::function<void(HWND)> action = std::move(g_dialogAction);
    g_dialogAction = nullptr;
    if (action) action(dialog);
    else SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
}

// The next dialog of this thread gets the action (which must end it) once it is shown; a
// dialog that nobody expected is cancelled and counted.
UINT_PTR WhenDialogOpens(std::function<void(HWND)> action = nullptr)
{
    g_dialogAction = std::move(action);
    return SetTimer(nullptr, 0, 30, DialogTimer);
}

// Kills the timer in case no dialog appeared and drops any unused action, so it cannot act on a
// later dialog.
void StopWatchingDialogs(UINT_PTR timer)
{
    KillTimer(nullptr, timer);
    g_dialogAction = nullptr;
}

// Reads up to 511 characters of a control's text; longer text is cut off.
std::string ItemText(HWND dialog, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Fills the address edit when text is given and sets each check box only when its id is nonzero,
// then clicks the chosen button, which must end the dialog.
void Answer(HWND dialog, const char* text, int checkA, int checkB, int button, int idA, int idB)
{
    if (text) SetDlgItemTextA(dialog, IDC_FILTER_URL, text);
    if (idA) CheckDlgButton(dialog, idA, checkA ? BST_CHECKED : BST_UNCHECKED);
    if (idB) CheckDlgButton(dialog, idB, checkB ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

// CStringList::GetNext is not const, hence the const_cast on the list.
std::vector<std::string> ListOf(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(const_cast<CStringList&>(list).GetNext(pos).str());
    return out;
}

// Each sound the frame plays is recorded here by path instead of being played.
std::vector<std::string> SoundsPlayed;
void RecordSound(const char* path) { SoundsPlayed.push_back(path); }

// A frame object (no window) over a temporary program folder with the shipped resources,
// a profile of its own, the built program's dialogs and strings, and recorded sounds.
class FiltersTest : public ::testing::Test
{
protected:
    // Resources come first, because the frame's dialogs and strings load from them. The temporary
    // folder gets Resource and PlenqUser subfolders, and the application's paths are pointed at
    // it.
    void SetUp() override
    {
        ASSERT_NE(nullptr, ProgramResources()) << "the built program (PLENQ_DIST) is needed";
        AfxSetResourceHandle(ProgramResources());
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldAppPath = theApp.m_strAppPath;
        m_oldUserPath = theApp.m_strUserPath;
        CreateDirectoryA((m_folder.Path() + "Resource").c_str(), nullptr);
        CreateDirectoryA((m_folder.Path() + "PlenqUser").c_str(), nullptr);
        // The shipped PopFilter.wav and KillFlying.htm are copied so tests can delete or replace
        // them without touching the built program's folder.
        for (const char* name : {"PopFilter.wav", "KillFlying.htm"})
            CopyFileA((DistFolder() + "Resource\\" + name).c_str(), (m_folder.Path() + "Resource\\" + name).c_str(), FALSE);
        theApp.SetProfilePath((m_folder.Path() + "PlenqUser\\PlenqExplorer.ini").c_str());
        theApp.m_strAppPath = m_folder.Path().c_str();
        theApp.m_strUserPath = (m_folder.Path() + "PlenqUser\\").c_str();
        m_oldKillPop = g_bKillPop;
        // Sounds go to RecordSound until TearDown restores the default player with nullptr.
        SetFramePlaySound(RecordSound);
        SoundsPlayed.clear();
        g_dialogsSeen = 0;
        m_frame.reset(new CMainFrame);
        // The collector log is started with the new frame's options, so CollectorLogLines returns
        // what this frame logs.
        StartCollectorLog(m_frame->FrameOptions());
    }
    void TearDown() override
    {
        // The content filter is unregistered while the frame still exists, before it is destroyed.
        if (m_frame) m_frame->Filters().UnregisterContentFilter();
        m_frame.reset();
        SetFramePlaySound(nullptr);
        g_bKillPop = m_oldKillPop;
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strAppPath = m_oldAppPath;
        theApp.m_strUserPath = m_oldUserPath;
        AfxSetResourceHandle(nullptr);
    }
    std::string UserFile(const char* name) const { return m_folder.Path() + "PlenqUser\\" + name; }
    // Routes a command id through the frame's OnCmdMsg as CN_COMMAND. It returns whether a handler
    // took the id, with no window needed.
    BOOL Command(UINT id)
    {
        LRESULT result = 0;
        return m_frame->OnCmdMsg(id, CN_COMMAND, nullptr, &result);
    }

    TempFolder m_folder{"plenq_filters"};
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_oldProfile;
    CString m_oldAppPath, m_oldUserPath;
    int m_oldKillPop = 0;
};

// IsPopupBlocked already applies the exception list, while IsPopupNotExcepted checks only the
// exceptions.
TEST_F(FiltersTest, PopupListsBlockAndExceptionsWin)
{
    m_frame->Filters().Lists().m_popFilter.AddTail("http://pop.example/exact.htm");
    m_frame->Filters().Lists().m_popFilter.AddTail("*adserver*");
    m_frame->Filters().Lists().m_popFilter.AddTail("*");  // matches nothing in the popup rule
    m_frame->Filters().Lists().m_popUnFilter.AddTail("*adserver.example/ok*");
    struct Case
    {
        const char* address;
        BOOL blocked;
        BOOL notExcepted;
    };
    // The ok/x address matches both "*adserver*" and the exception, so it is neither blocked nor
    // not-excepted.
    const Case cases[] = {
        {"http://pop.example/exact.htm", TRUE, TRUE},
        {"HTTP://POP.EXAMPLE/exact.htm", FALSE, TRUE},  // an exact entry matches its own letter case only
        {"http://www.adserver.example/x", TRUE, TRUE},
        {"http://www.adserver.example/ok/x", FALSE, FALSE},  // the exception wins
        {"http://news.example/", FALSE, TRUE},
    };
    // Each address is checked by both calls, and the address is printed with any failure.
    for (const Case& c : cases) {
        EXPECT_EQ(c.blocked, m_frame->Filters().IsPopupBlocked(c.address)) << c.address;
        EXPECT_EQ(c.notExcepted, m_frame->Filters().IsPopupNotExcepted(c.address)) << c.address;
    }
}

// ConfirmPopupBlock returns TRUE, meaning block, without any dialog when the check flag is 0, when
// the address is listed, when no confirmation is wanted, or for about:blank.
TEST_F(FiltersTest, ConfirmationWithoutDialog)
{
    m_frame->Filters().Lists().m_popFilter.AddTail("*listed*");
    struct Case
    {
        const char* address;
        int check;
        int notConfirm;
    };
    const Case cases[] = {
        {"http://any.example/", 0, 0},        // without the check switch: block
        {"http://listed.example/", 1, 0},     // on the list
        {"http://other.example/", 1, 1},      // no confirmation wanted
        {"about:blank", 1, 0},
    };
    // With no action armed, any dialog would be cancelled and counted, so g_dialogsSeen staying 0
    // shows none opened.
    UINT_PTR timer = WhenDialogOpens();
    for (const Case& c : cases) {
        m_frame->FrameOptions().m_bNotConfirmPopupFilter = c.notConfirm;
        EXPECT_TRUE(m_frame->Filters().ConfirmPopupBlock(c.address, c.check)) << c.address;
    }
    // Pumping gives the 30 ms timer a chance to find a late dialog before the watch stops.
    PumpMessages(100);
    StopWatchingDialogs(timer);
    EXPECT_EQ(0, g_dialogsSeen);
    // The sound plays every time, from the program's Resource folder.
    ASSERT_EQ(4u, SoundsPlayed.size());
    EXPECT_EQ(m_folder.Path() + "Resource\\PopFilter.wav", SoundsPlayed[0]);

    // With the sound switched off, or with its file deleted, neither call records a sound.
    SoundsPlayed.clear();
    m_frame->FrameOptions().m_bPlayPopupFilterSound = 0;
    m_frame->Filters().ConfirmPopupBlock("http://any.example/", 0);
    m_frame->FrameOptions().m_bPlayPopupFilterSound = 1;
    DeleteFileA((m_folder.Path() + "Resource\\PopFilter.wav").c_str());
    m_frame->Filters().ConfirmPopupBlock("http://any.example/", 0);
    EXPECT_TRUE(SoundsPlayed.empty()) << "switched off, or no file: nothing plays";
}

// The confirmation dialog opens with the address preset and both boxes unchecked. OK blocks the
// popup and Cancel lets it through.
TEST_F(FiltersTest, ConfirmationDialogDecides)
{
    m_frame->FrameOptions().m_bNotConfirmPopupFilter = 0;
    std::string preset;
    // Cancel lets the popup through and adds nothing.
    UINT_PTR timer = WhenDialogOpens([&](HWND d) {
        preset = ItemText(d, IDC_FILTER_URL);
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, IDC_FILTER_ADD_TO_LIST));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, IDC_FILTER_CLOSE_OR_NO_ASK));
        Answer(d, nullptr, 1, 1, IDCANCEL, IDC_FILTER_ADD_TO_LIST, IDC_FILTER_CLOSE_OR_NO_ASK);
    });
    EXPECT_FALSE(m_frame->Filters().ConfirmPopupBlock("http://pop.example/a.htm", 1));
    StopWatchingDialogs(timer);
    EXPECT_EQ("http://pop.example/a.htm", preset);
    EXPECT_EQ(0, m_frame->Filters().Lists().m_popFilter.GetCount());
    EXPECT_EQ(0, m_frame->FrameOptions().m_bNotConfirmPopupFilter);

    // OK blocks; the edited text joins the list without its line breaks; "don't show again"
    // takes the switch and writes it at once.
    timer = WhenDialogOpens([&](HWND d) {
        Answer(d, "  http://pop.example/*\r\n ", 1, 1, IDOK, IDC_FILTER_ADD_TO_LIST, IDC_FILTER_CLOSE_OR_NO_ASK);
    });
    EXPECT_TRUE(m_frame->Filters().ConfirmPopupBlock("http://pop.example/b.htm", 1));
    StopWatchingDialogs(timer);
    EXPECT_EQ(std::vector<std::string>{"http://pop.example/*"}, ListOf(m_frame->Filters().Lists().m_popFilter));
    EXPECT_EQ(1, m_frame->Filters().m_bFilterListsChanged);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bNotConfirmPopupFilter);
    EXPECT_EQ("1", IniRead(UserFile("PlenqExplorer.ini"), "Settings", "NotConfirmPopupFilter"));

    // The same entry is not added twice.
    m_frame->FrameOptions().m_bNotConfirmPopupFilter = 0;
    timer = WhenDialogOpens([&](HWND d) {
        Answer(d, "http://pop.example/*", 1, 0, IDOK, IDC_FILTER_ADD_TO_LIST, IDC_FILTER_CLOSE_OR_NO_ASK);
    });
    EXPECT_TRUE(m_frame->Filters().ConfirmPopupBlock("http://pop.example/c.htm", 1));
    StopWatchingDialogs(timer);
    EXPECT_EQ(1, m_frame->Filters().Lists().m_popFilter.GetCount());

    // A text that is empty after trimming never joins the list (the loader would stop there).
    m_frame->Filters().Lists().m_popFilter.RemoveAll();
    timer = WhenDialogOpens([&](HWND d) {
        Answer(d, " \r\n\t ", 1, 0, IDOK, IDC_FILTER_ADD_TO_LIST, IDC_FILTER_CLOSE_OR_NO_ASK);
    });
    EXPECT_TRUE(m_frame->Filters().ConfirmPopupBlock("http://pop.example/c.htm", 1));
    StopWatchingDialogs(timer);
    EXPECT_EQ(0, m_frame->Filters().Lists().m_popFilter.GetCount());
}

// Each kind of blocked item gets its own prefix in the log. kBlockedDialog uses the text that
// CollectorLogLines reads back.
TEST_F(FiltersTest, BlockedItemsAreLoggedAndCounted)
{
    m_frame->FrameOptions().m_bOutputSaveUrlFilter = 1;
    m_frame->Filters().LogBlockedItem("http://a/", kBlockedAutoPopup);
    m_frame->Filters().LogBlockedItem("http://b/", kBlockedByList);
    m_frame->Filters().LogBlockedItem("http://c/", kBlockedDialog);
    // Kind 1 is logged as the bare address, with no prefix.
    m_frame->Filters().LogBlockedItem("http://d/", 1);
    m_frame->AddFilterLogLine("Content Filter => http://e/", kCollectorContentFilterLine);
    // The four blocked items are counted as blocked popups, and the content-filter line adds
    // nothing to the count.
    EXPECT_EQ(4, m_frame->Navigation().m_nBlockedPopups);
    std::vector<std::string> lines = CollectorLogLines();
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("Auto Popup Filter => http://a/", lines[0]);
    EXPECT_EQ("User List  Filter => http://b/", lines[1]);
    EXPECT_EQ("对话框过滤器 => http://c/", lines[2]);
    EXPECT_EQ("http://d/", lines[3]);
    EXPECT_EQ("Content Filter => http://e/", lines[4]);
    // The kinds: the blocked items follow the popup filter's switch, the content filter's line
    // the URL filter's.
    StartCollectorLog(m_frame->FrameOptions());
    // With the popup switch off, "f" is dropped and "g" is kept. With only the URL switch off, "h"
    // is kept and "i" is dropped.
    m_frame->FrameOptions().m_bOutputSaveFilter = 0;
    m_frame->Filters().LogBlockedItem("http://f/", kBlockedAutoPopup);
    m_frame->AddFilterLogLine("Content Filter => http://g/", kCollectorContentFilterLine);
    m_frame->FrameOptions().m_bOutputSaveFilter = 1;
    m_frame->FrameOptions().m_bOutputSaveUrlFilter = 0;
    m_frame->Filters().LogBlockedItem("http://h/", kBlockedAutoPopup);
    m_frame->AddFilterLogLine("Content Filter => http://i/", kCollectorContentFilterLine);
    EXPECT_EQ((std::vector<std::string>{"Content Filter => http://g/", "Auto Popup Filter => http://h/"}),
              CollectorLogLines());
}

// The Tools menu's filter popup from the built program, with the frame's check marks.
std::map<UINT, bool> CheckMarks(CMainFrame& frame)
{
    // The popup is taken from the built program's menu. AfxUpdateMenuPopup runs the frame's update
    // handlers, which set the check marks read below.
    HMENU menu = LoadMenuA(ProgramResources(), MAKEINTRESOURCEA(127));
    HMENU filters = GetSubMenu(GetSubMenu(menu, 5), 9);
    std::map<UINT, bool> marks;
    // If the popup is missing, only the master switch's mark is reported, and comparisons with a
    // full map then fail.
    if (filters) {
        AfxUpdateMenuPopup(filters, &frame, FALSE);
        for (UINT id : {ID_FILTER_POPUP, ID_FILTER_CONTENT, ID_FILTER_DIALOG, ID_FILTER_FLYING})
            marks[id] = (GetMenuState(filters, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // The status bar's master switch is a button elsewhere: a menu of its own stands for it.
    HMENU master = CreatePopupMenu();
    AppendMenuA(master, MF_STRING, ID_FILTER_ALL, "all");
    AfxUpdateMenuPopup(master, &frame, FALSE);
    marks[ID_FILTER_ALL] = (GetMenuState(master, ID_FILTER_ALL, MF_BYCOMMAND) & MF_CHECKED) != 0;
    DestroyMenu(master);
    DestroyMenu(menu);
    return marks;
}

// Each switch toggles with its command, and the master mark shows whenever any single switch is
// on.
TEST_F(FiltersTest, SwitchesToggleWithCheckMarks)
{
    // g_bKillPop is forced off because it is a global that other tests can leave on; the other
    // switches start off in a new frame.
    g_bKillPop = 0;
    std::map<UINT, bool> off = {{ID_FILTER_POPUP, false}, {ID_FILTER_CONTENT, false}, {ID_FILTER_DIALOG, false},
                                {ID_FILTER_FLYING, false}, {ID_FILTER_ALL, false}};
    EXPECT_EQ(off, CheckMarks(*m_frame));
    const struct
    {
        UINT id;
        int* value;
    } switches[] = {
        {ID_FILTER_POPUP, &g_bKillPop},
        {ID_FILTER_CONTENT, &m_frame->FrameOptions().m_bUseUrlFilter},
        {ID_FILTER_DIALOG, &m_frame->FrameOptions().m_bUseDialogFilter},
        {ID_FILTER_FLYING, &m_frame->FrameOptions().m_bUseFlyingFilter},
    };
    // On: the value is 1 and both its own mark and the master mark are set. Off again: every mark
    // is clear.
    for (const auto& s : switches) {
        ASSERT_TRUE(Command(s.id));
        EXPECT_EQ(1, *s.value) << s.id;
        std::map<UINT, bool> marks = CheckMarks(*m_frame);
        EXPECT_TRUE(marks[s.id]) << s.id;
        EXPECT_TRUE(marks[ID_FILTER_ALL]) << s.id;
        ASSERT_TRUE(Command(s.id));
        EXPECT_EQ(0, *s.value) << s.id;
        EXPECT_EQ(off, CheckMarks(*m_frame)) << s.id;
    }
    // The content and dialog switches register the handler again; the flying killer loads.
    EXPECT_NE(nullptr, m_frame->Filters().m_pFilterContent);
    // Turning the flying filter on loads its script, with the language read from the tag.
    ASSERT_TRUE(Command(ID_FILTER_FLYING));
    EXPECT_EQ(CString("javascript"), g_strKillFlyingLanguage);
    EXPECT_FALSE(g_strKillFlyingScript.IsEmpty());
}

TEST_F(FiltersTest, MasterSwitchRestoresTheFiltersThatWereOn)
{
    g_bKillPop = 0;
    // 15 names all four filters, as the four values turning on below show.
    m_frame->FrameOptions().m_nEnableFilter = 15;
    // All off: the master switch turns on what EnableFilter names.
    ASSERT_TRUE(Command(ID_FILTER_ALL));
    EXPECT_EQ(1, g_bKillPop);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseUrlFilter);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseDialogFilter);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseFlyingFilter);
    EXPECT_TRUE(CheckMarks(*m_frame)[ID_FILTER_ALL]);
    EXPECT_NE(nullptr, m_frame->Filters().m_pFilterContent);

    // Some on: off, remembering which; on again restores exactly those.
    ASSERT_TRUE(Command(ID_FILTER_CONTENT));
    ASSERT_TRUE(Command(ID_FILTER_FLYING));
    ASSERT_TRUE(Command(ID_FILTER_ALL));
    EXPECT_EQ(kFilterPopup | kFilterDialog, m_frame->FrameOptions().m_nEnableFilter);
    EXPECT_EQ(0, g_bKillPop + m_frame->FrameOptions().m_bUseUrlFilter + m_frame->FrameOptions().m_bUseDialogFilter + m_frame->FrameOptions().m_bUseFlyingFilter);
    EXPECT_FALSE(CheckMarks(*m_frame)[ID_FILTER_ALL]);
    // On again, only popup and dialog come back, as recorded.
    ASSERT_TRUE(Command(ID_FILTER_ALL));
    EXPECT_EQ(1, g_bKillPop);
    EXPECT_EQ(0, m_frame->FrameOptions().m_bUseUrlFilter);
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseDialogFilter);
    EXPECT_EQ(0, m_frame->FrameOptions().m_bUseFlyingFilter);
}

TEST_F(FiltersTest, FlyingKillerNeedsItsScript)
{
    // Loads the copied KillFlying.htm. The script tags are stripped, and the language comes from
    // the tag in lower case.
    m_frame->Filters().LoadKillFlyingScript();
    EXPECT_EQ(CString("javascript"), g_strKillFlyingLanguage);
    EXPECT_EQ(-1, g_strKillFlyingScript.Find("<script"));
    EXPECT_EQ(-1, g_strKillFlyingScript.Find("</script>"));
    EXPECT_NE(-1, g_strKillFlyingScript.Find("getElementsByTagName"));

    // A short file (fewer than 40 characters) or none turns the killer off.
    for (bool present : {true, false}) {
        std::string path = m_folder.Path() + "Resource\\KillFlying.htm";
        DeleteFileA(path.c_str());
        if (present) WriteFileText(path, "<script language=vbscript></script>");
        m_frame->FrameOptions().m_bUseFlyingFilter = 1;
        m_frame->Filters().LoadKillFlyingScript();
        EXPECT_EQ(0, m_frame->FrameOptions().m_bUseFlyingFilter);
        EXPECT_TRUE(g_strKillFlyingScript.IsEmpty());
        EXPECT_TRUE(g_strKillFlyingLanguage.IsEmpty());
    }
}

// Message-box hook that records each text and answers IDOK.
std::vector<std::string> g_boxes;
int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

// On success, ParseScriptBlock replaces the text with the code between the tags and returns the
// language in lower case. On failure it shows one message box.
TEST_F(FiltersTest, ScriptBlocks)
{
    struct Case
    {
        const char* block;
        bool ok;
        const char* language;
        const char* code;
    };
    // The JScript case drops the "tail" after the end tag, and the VBScript case keeps the line
    // breaks inside the code.
    const Case cases[] = {
        {"<script language=\"JavaScript\">alert(1)</SCRIPT>", true, "javascript", "alert(1)"},
        {"<SCRIPT LANGUAGE=JScript>a()</script>tail", true, "jscript", "a()"},
        {"<script language=vbscript>\r\nMsgBox 1\r\n</script>", true, "vbscript", "\r\nMsgBox 1\r\n"},
        {"<script language=vbscript>MsgBox 1", false, "", ""},  // no end tag
        {"<script>alert(1)</script>", false, "", ""},           // no language
        {"script language=javascript>x</script>", false, "", ""},
        {"> <script language=javascript", false, "", ""},      // ">" before "<"
        {"<script language=javascript></script>", false, "", ""},  // the end tag must come after the first character
    };
    // The hook is set only around the loop and removed after it, so the recorded boxes belong to
    // these calls.
    AfxSetMessageBoxHook(RecordBox);
    for (const Case& c : cases) {
        g_boxes.clear();
        CString text(c.block), language;
        BOOL ok = m_frame->PageCommands().ParseScriptBlock(text, language);
        EXPECT_EQ(c.ok, ok != FALSE) << c.block;
        if (c.ok) {
            EXPECT_EQ(CString(c.language), language) << c.block;
            EXPECT_EQ(CString(c.code), text) << c.block;
            EXPECT_TRUE(g_boxes.empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{"脚本内容错误 !"}, g_boxes) << c.block;
        }
    }
    AfxSetMessageBoxHook(nullptr);
}

TEST(KillTagScriptTest, BuiltWhenOnWithTheBlankContent)
{
    // With the switch at 0 no script is built. With 1, the blank content is put into the outerHTML
    // assignment and no "$AD" text is left.
    EXPECT_TRUE(MakeKillTagScript(0, "<AD>").IsEmpty());
    CString script = MakeKillTagScript(1, "<AD>");
    EXPECT_NE(-1, script.Find("window.onerror"));
    EXPECT_NE(-1, script.Find("gZezuvezIsAdContent"));
    EXPECT_NE(-1, script.Find("e.outerHTML=\"<AD>\""));
    EXPECT_EQ(-1, script.Find("$AD"));
    // killTag is called once for each of these tag names, with "object" in both letter cases.
    for (const char* tag : {"\"iframe\"", "\"img\"", "\"embed\"", "\"object\"", "\"OBJECT\""})
        EXPECT_NE(-1, script.Find(CString("killTag(") + tag + ")")) << tag;
    // A quote in the user's text stays inside the script's string.
    EXPECT_NE(-1, MakeKillTagScript(1, "<b class=\"x\">").Find("\"<b class=\\\"x\\\">\""));
}

// ---- "Filter.ini" ---------------------------------------------------------------------------

TEST_F(FiltersTest, FilterFileRoundTripAndItsGaps)
{
    // The written lists include an entry holding "=" and brackets, which must come back unchanged.
    std::string file = UserFile("Filter.ini");
    CStringList pop, popUn;
    CStringArray url, urlUn;
    pop.AddTail("http://pop.example/*");
    pop.AddTail("*=x[y]*");
    popUn.AddTail("http://ok.example/");
    url.Add("*.swf");
    urlUn.Add("*/ok/*");
    // Three old pop keys are written first. Writing with the second argument 0 replaces the
    // PopFilter section, so the old pop3 is gone, and the URL sections are not written at all.
    WriteFileText(file, "[PopFilter]\r\npop1=old\r\npop2=old2\r\npop3=old3\r\n");
    WriteFilterSections(file.c_str(), 0, pop, popUn, url, urlUn);
    EXPECT_EQ("", IniRead(file, "PopFilter", "pop3")) << "the section is written anew";
    EXPECT_EQ("", IniRead(file, "UrlFilter", "url1")) << "only the popup sections";
    // With 1 all four sections are written, and reading them back gives the same lists.
    WriteFilterSections(file.c_str(), 1, pop, popUn, url, urlUn);
    FilterLists read;
    ReadFilterLists(file.c_str(), read);
    EXPECT_EQ(ListOf(pop), ListOf(read.m_popFilter));
    EXPECT_EQ(ListOf(popUn), ListOf(read.m_popUnFilter));
    ASSERT_EQ(1, read.m_urlFilter.GetSize());
    EXPECT_EQ(CString("*.swf"), read.m_urlFilter[0]);
    ASSERT_EQ(1, read.m_urlUnFilter.GetSize());

    // A gap (pop1, pop3) ends the list at pop1; an empty section gives an empty list; so
    // does a missing file.
    WriteFileText(file, "[PopFilter]\r\npop1=a*\r\npop3=c*\r\n[UrlFilter]\r\n[UrlUnFilter]\r\nurl1=\r\nurl2=x\r\n");
    // Reading into the same object replaces its lists; the earlier two entries do not stay.
    ReadFilterLists(file.c_str(), read);
    EXPECT_EQ(std::vector<std::string>{"a*"}, ListOf(read.m_popFilter));
    EXPECT_EQ(0, read.m_urlFilter.GetSize());
    EXPECT_EQ(0, read.m_urlUnFilter.GetSize());
    DeleteFileA(file.c_str());
    ReadFilterLists(file.c_str(), read);
    EXPECT_EQ(0, read.m_popFilter.GetCount() + read.m_popUnFilter.GetCount());
}

// Two threads write different 30-entry lists to the same file, five times. Each read must equal
// one writer's full list, never a mix.
TEST_F(FiltersTest, WritersDoNotInterleave)
{
    std::string file = UserFile("Filter.ini");
    CStringList a, b, none;
    CStringArray noUrls;
    for (int i = 0; i < 30; ++i) {
        a.AddTail(CString("http://a.example/") + CString(std::to_string(i).c_str()));
        b.AddTail(CString("http://b.example/") + CString(std::to_string(i).c_str()));
    }
    for (int round = 0; round < 5; ++round) {
        std::thread first([&] { WriteFilterSections(file.c_str(), 0, a, none, noUrls, noUrls); });
        std::thread second([&] { WriteFilterSections(file.c_str(), 0, b, none, noUrls, noUrls); });
        first.join();
        second.join();
        FilterLists read;
        ReadFilterLists(file.c_str(), read);
        std::vector<std::string> list = ListOf(read.m_popFilter);
        EXPECT_TRUE(list == ListOf(a) || list == ListOf(b)) << "round " << round << ": one whole pass wins";
    }
}

// SaveLists writes on a worker thread from a copy of the lists, and only when something was added
// or changed.
TEST_F(FiltersTest, AdditionsSurviveTheClose)
{
    std::string file = UserFile("Filter.ini");
    // The frame's lists are loaded from the file, so a save would write these entries first.
    WriteFileText(file, "[PopFilter]\r\npop1=http://old/*\r\n[UrlFilter]\r\nurl1=*.old\r\n");
    ReadFilterLists(file.c_str(), m_frame->Filters().Lists());
    // Nothing added: the close writes nothing.
    m_frame->Filters().SaveLists();
    ASSERT_TRUE(AfxWaitForWorkers(5000));
    EXPECT_EQ("[PopFilter]\r\npop1=http://old/*\r\n[UrlFilter]\r\nurl1=*.old\r\n", ReadFileText(file));

    // The entry added after SaveLists is not in the file (pop3 is empty), because the save works
    // from a copy taken at the call. The changed flag is cleared.
    m_frame->Filters().Lists().m_popFilter.AddTail("http://new/*");
    m_frame->Filters().m_bFilterListsChanged = 1;
    m_frame->Filters().SaveLists();
    m_frame->Filters().Lists().m_popFilter.AddTail("added after the copy was taken");
    ASSERT_TRUE(AfxWaitForWorkers(5000));
    EXPECT_EQ("http://new/*", IniRead(file, "PopFilter", "pop2"));
    EXPECT_EQ("", IniRead(file, "PopFilter", "pop3"));
    EXPECT_EQ(0, m_frame->Filters().m_bFilterListsChanged);

    // An address added by the content command: the URL sections are written at the close.
    UINT_PTR timer = WhenDialogOpens([](HWND d) {
        SetDlgItemTextA(d, IDC_INPUT_TEXT, "http://ads.example/*");
        SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(Command(ID_FILTER_DRAG_ADD_CONTENT));
    StopWatchingDialogs(timer);
    EXPECT_EQ(1, m_frame->Filters().m_bUrlFilterAdded);
    m_frame->Filters().SaveLists();
    ASSERT_TRUE(AfxWaitForWorkers(5000));
    EXPECT_EQ("*.old", IniRead(file, "UrlFilter", "url1"));
    EXPECT_EQ("http://ads.example/*", IniRead(file, "UrlFilter", "url2"));
}

// The content command asks for an address in an input dialog, adds the cleaned text to the URL
// filter list and rebuilds the tables at once.
TEST_F(FiltersTest, ContentCommandAddsACleanEntryAndRebuilds)
{
    std::string prompt;
    // The typed text has leading spaces, line breaks and a bracketed word on a second line.
    UINT_PTR timer = WhenDialogOpens([&](HWND d) {
        prompt = ItemText(d, IDC_INPUT_PROMPT);
        SetDlgItemTextA(d, IDC_INPUT_TEXT, "  HTTP://ADS.example/*\r\n[Other]\r\n");
        SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(Command(ID_FILTER_DRAG_ADD_CONTENT));
    StopWatchingDialogs(timer);
    EXPECT_EQ("链接 Add to Content Filter List ( Can Modify With * ):", prompt);
    ASSERT_EQ(1, m_frame->Filters().Lists().m_urlFilter.GetSize());
    // The line breaks are gone: the entry cannot start a section of its own in Filter.ini.
    EXPECT_EQ(CString("HTTP://ADS.example/*[Other]"), m_frame->Filters().Lists().m_urlFilter[0]);
    EXPECT_EQ(0, m_frame->Filters().Lists().m_bUrlFilterRebuild);
    // A rebuild flag of 0 means the tables were rebuilt, and the lower-case address still matches
    // the upper-case entry.
    EXPECT_TRUE(m_frame->Filters().IsUrlBlocked("http://ads.example/x[other]"));

    // The same entry again, or one that is empty after trimming, is not added.
    for (const char* text : {"HTTP://ADS.example/*[Other]", " \r\n "}) {
        timer = WhenDialogOpens([&](HWND d) {
            SetDlgItemTextA(d, IDC_INPUT_TEXT, text);
            SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        });
        ASSERT_TRUE(Command(ID_FILTER_DRAG_ADD_CONTENT));
        StopWatchingDialogs(timer);
        EXPECT_EQ(1, m_frame->Filters().Lists().m_urlFilter.GetSize()) << text;
    }
}

// ---- Tabs: the popup filter's page commands and the list filter ----------------------------

class FilterTabsTest : public FiltersTest
{
protected:
    // The fake browser control is set up once for the whole suite, not for each test.
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }
    // Runs the base setup, then swaps the windowless frame for a real tabs-only frame window. The
    // base TearDown skips m_frame once it is null.
    void SetUp() override
    {
        FiltersTest::SetUp();
        ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_frame.reset();
        m_tabs = new TabsOnlyFrame;
        // An 800×560 popup window, shown without activation, so tabs have room to lay out.
        ASSERT_TRUE(m_tabs->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "filters", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                                     800, 560, nullptr, nullptr));
        m_hwnd = m_tabs->m_hWnd;
        m_tabs->ShowWindow(SW_SHOWNA);
        m_tabs->RecalcLayout(TRUE);
        // The collector log is started again against the new frame's options.
        m_tabs->FrameOptions().m_bKeepOnePage = 0;
        StartCollectorLog(m_tabs->FrameOptions());
        m_oldKillListWin = g_bKillListWin;
    }
    void TearDown() override
    {
        // The window may already be gone, so it is destroyed only if it still exists. The content
        // filter is unregistered before that.
        if (IsWindow(m_hwnd)) {
            m_tabs->Filters().UnregisterContentFilter();
            m_tabs->DestroyWindow();
        }
        // Pumps messages for 10 ms so posted close and destroy messages run before the shared
        // state is restored.
        PumpUntil([] { return false; }, 10);
        g_bKillListWin = m_oldKillListWin;
        FiltersTest::TearDown();
    }
    // Opens a tab and waits up to 3000 ms for loading to end or for the address to be reached.
    // Returns null if the tab no longer exists by then.
    CChildFrame* Open(const char* url)
    {
        CChildFrame* frame = m_tabs->OpenUrlInNewTab(plenqtest::PageTabRequest(url));
        if (!frame || !frame->m_pView) return nullptr;
        PumpUntil([&] { return frame->m_pView->m_nProgress == -1 || frame->m_pView->GetLocationURL() == url; }, 3000);
        return m_tabs->FindTabIndex(frame) >= 0 ? frame : nullptr;
    }
    // Counts tabs by their control, so a tab closed by a posted message counts only once the close
    // has run.
    int Count() const { return (int)m_tabs->m_wndTab.SendMessage(TCM_GETITEMCOUNT); }
    BOOL TabCommand(UINT id)
    {
        LRESULT result = 0;
        return m_tabs->OnCmdMsg(id, CN_COMMAND, nullptr, &result);
    }

    TabsOnlyFrame* m_tabs = nullptr;
    HWND m_hwnd = nullptr;
    int m_oldKillListWin = 0;
};

// The command works on the active tab. Its address is preset, the close box starts checked, and OK
// both adds the pattern and closes that tab.
TEST_F(FilterTabsTest, CtrlQAddsThePageAndClosesItsTab)
{
    CChildFrame* keep = Open("http://news.example/");
    CChildFrame* ad = Open("http://ads.example/pop.htm");
    ASSERT_TRUE(keep && ad);
    ASSERT_EQ(ad, m_tabs->GetActiveChildFrame());
    std::string preset;
    int closeChecked = -1;
    UINT_PTR timer = WhenDialogOpens([&](HWND d) {
        preset = ItemText(d, IDC_FILTER_URL);
        closeChecked = IsDlgButtonChecked(d, IDC_FILTER_CLOSE_OR_NO_ASK);
        Answer(d, "http://ads.example/*", 0, 0, IDOK, 0, 0);
    });
    ASSERT_TRUE(TabCommand(ID_FILTER_ADD_POPUP));
    StopWatchingDialogs(timer);
    EXPECT_EQ("http://ads.example/pop.htm", preset);
    EXPECT_EQ(BST_CHECKED, closeChecked);
    EXPECT_EQ(std::vector<std::string>{"http://ads.example/*"}, ListOf(m_tabs->Filters().Lists().m_popFilter));
    EXPECT_EQ(1, m_tabs->Filters().m_bFilterListsChanged);
    // The tab closes after the command returns, so the test waits up to 2000 ms for one tab to
    // remain.
    PumpUntil([&] { return Count() == 1; }, 2000);
    EXPECT_EQ(1, Count());
    EXPECT_EQ(keep, m_tabs->Tabs().GetTabFrame(0));

    // Cancel, or "关闭此页" unchecked: the tab stays; an entry already listed is not added twice.
    CChildFrame* again = Open("http://ads.example/pop2.htm");
    ASSERT_NE(nullptr, again);
    timer = WhenDialogOpens([&](HWND d) { Answer(d, nullptr, 0, 0, IDCANCEL, 0, 0); });
    ASSERT_TRUE(TabCommand(ID_FILTER_ADD_POPUP));
    StopWatchingDialogs(timer);
    timer = WhenDialogOpens([&](HWND d) {
        Answer(d, "http://ads.example/*", 0, 0, IDOK, IDC_FILTER_CLOSE_OR_NO_ASK, 0);
    });
    ASSERT_TRUE(TabCommand(ID_FILTER_ADD_POPUP));
    StopWatchingDialogs(timer);
    PumpMessages(100);
    EXPECT_EQ(2, Count());
    EXPECT_EQ(1, m_tabs->Filters().Lists().m_popFilter.GetCount());
    EXPECT_EQ(0, again->m_pView->m_bClosing);
}

// The tab-menu command acts on m_nCurSel, here set to the first tab, not on the active second tab.
TEST_F(FilterTabsTest, TabMenuCommandTakesTheRightClickedTab)
{
    CChildFrame* first = Open("http://first.example/");
    CChildFrame* second = Open("http://second.example/");
    ASSERT_TRUE(first && second);
    m_tabs->Tabs().m_nCurSel = m_tabs->FindTabIndex(first);
    std::string preset;
    UINT_PTR timer = WhenDialogOpens([&](HWND d) {
        preset = ItemText(d, IDC_FILTER_URL);
        Answer(d, nullptr, 0, 0, IDOK, 0, 0);
    });
    ASSERT_TRUE(TabCommand(ID_FILTER_ADD_TAB_POPUP));
    StopWatchingDialogs(timer);
    EXPECT_EQ("http://first.example/", preset);
    PumpUntil([&] { return Count() == 1; }, 2000);
    EXPECT_EQ(second, m_tabs->Tabs().GetTabFrame(0));

    // A blank tab offers nothing to add.
    CChildFrame* blank = Open("about:blank");
    ASSERT_NE(nullptr, blank);
    g_dialogsSeen = 0;
    timer = WhenDialogOpens();
    m_tabs->Filters().AddPageToPopupFilter(blank);
    PumpMessages(100);
    StopWatchingDialogs(timer);
    EXPECT_EQ(0, g_dialogsSeen);
}

// The tab's input time is kept in performance-counter ticks, so "two seconds ago" is the current
// count minus twice the frequency.
TEST_F(FilterTabsTest, DialogRequestsJustAfterAClickAreSpared)
{
    CChildFrame* tab = Open("http://page.example/");
    ASSERT_NE(nullptr, tab);
    m_tabs->m_wndTab.SendMessage(TCM_SETCURSEL, (WPARAM)m_tabs->FindTabIndex(tab));
    m_tabs->FrameOptions().m_bUseDialogFilter = 1;
    m_tabs->FrameOptions().m_bNotConfirmPopupFilter = 1;
    m_tabs->FrameOptions().m_nPopupBound = 120;
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    tab->m_pView->m_inputTime = now.QuadPart;  // a click just now
    // A request right after a click passes while m_bNotFilterClickDialog is as the frame set it.
    // With that switch at 0 the same request is blocked.
    EXPECT_EQ(kRequestPass, m_tabs->Filters().JudgeHttpRequest(L"http://pop.example/d.htm", kDialogBindFlags));
    m_tabs->FrameOptions().m_bNotFilterClickDialog = 0;
    EXPECT_EQ(kRequestEmpty, m_tabs->Filters().JudgeHttpRequest(L"http://pop.example/d.htm", kDialogBindFlags));
    m_tabs->FrameOptions().m_bNotFilterClickDialog = 1;
    // A click two seconds ago is older than the 1.2-second bound, so the request is blocked,
    // making two blocked dialogs in all.
    tab->m_pView->m_inputTime = now.QuadPart - 2 * frequency.QuadPart;  // two seconds ago
    EXPECT_EQ(kRequestEmpty, m_tabs->Filters().JudgeHttpRequest(L"http://pop.example/d.htm", kDialogBindFlags));
    EXPECT_EQ(2, m_tabs->Filters().m_nBlockedDialogs);
}

TEST_F(FilterTabsTest, ListFilteredPageClosesItsTabWhenComplete)
{
    // Both the popup filter and the list switch are on, and the address matches the list entry.
    g_bKillPop = 1;
    g_bKillListWin = 1;
    m_tabs->Filters().Lists().m_popFilter.AddTail("*ads.example*");
    CChildFrame* keep = Open("http://news.example/");
    ASSERT_NE(nullptr, keep);
    // The tab is opened directly without waiting, because the filter closes it once loading
    // completes.
    CChildFrame* listed = m_tabs->OpenUrlInNewTab(plenqtest::PageTabRequest("http://ads.example/list.htm"));
    ASSERT_NE(nullptr, listed);
    EXPECT_TRUE(PumpUntil([&] { return Count() == 1 && m_tabs->FindTabIndex(listed) < 0; }, 3000));
    EXPECT_EQ(keep, m_tabs->Tabs().GetTabFrame(0));
    // At least one blocked popup is counted, and the log holds the list-filter line with its
    // double space.
    EXPECT_GE(m_tabs->Navigation().m_nBlockedPopups, 1);
    bool logged = false;
    for (const std::string& line : CollectorLogLines())
        logged |= line == "User List  Filter => http://ads.example/list.htm";
    EXPECT_TRUE(logged);
}

}  // namespace
