// The options dialog: its tree of pages, the start page, switching pages, OK over pages that
// validate in index order, Cancel, the keys inside pages, and the options command of the
// main frame with its seventeen pages, the page it remembers and the theme page's values.
// The dialog runs from the program's own resources, linked into this test.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "options/OptionsDlg.h"
#include "options/ThemeDlg.h"
#include "res/resource.h"
#include "LanguageFile.h"
#include "ScriptedDialog.h"
#include "TestSupport.h"
#include "TreeItems.h"
#include "OptionsScript.h"

using plenqtest::Scripted;
using plenqtest::TreeSelectionIndex;
using plenqtest::VisibleTreeItems;

namespace {

const int kValueEdit = 1100;  // a number from 0 to 100
const int kNotesEdit = 1101;  // multi-line, takes Return
const int kTextEdit = 1102;   // single line

std::vector<std::string> g_calls;
std::vector<std::string> g_messages;

int RecordMessageBox(HWND, const char* text, const char*, UINT)
{
    g_messages.push_back(text ? text : "");
    return IDOK;
}

// A page with three edit boxes made at its initialisation; it logs what the dialog asks of it.
class FixturePage : public CSAPrefsSubDlg
{
public:
    FixturePage(const char* name, int value) : CSAPrefsSubDlg(IDD_GENERAL_PROP, nullptr), m_name(name), m_nValue(value) {}
    std::string m_name;
    int m_nValue;
    CString m_strNotes;

    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    BOOL OnInitDialog() override
    {
        const DWORD child = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
        ::CreateWindowExA(0, "EDIT", "", child | ES_AUTOHSCROLL, 10, 10, 80, 22, m_hWnd, (HMENU)kValueEdit, nullptr, nullptr);
        ::CreateWindowExA(0, "EDIT", "", child | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 10, 40, 160, 60, m_hWnd,
                          (HMENU)kNotesEdit, nullptr, nullptr);
        ::CreateWindowExA(0, "EDIT", "", child | ES_AUTOHSCROLL, 10, 110, 160, 22, m_hWnd, (HMENU)kTextEdit, nullptr, nullptr);
        g_calls.push_back("init " + m_name);
        return CSAPrefsSubDlg::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        if (dx->m_bSaveAndValidate) g_calls.push_back("check " + m_name);
        DDX_Text(dx, kValueEdit, m_nValue);
        DDV_MinMaxInt(dx, m_nValue, 0, 100);
        DDX_Text(dx, kNotesEdit, m_strNotes);
    }
    void OnOK() override
    {
        g_calls.push_back("ok " + m_name);
        CSAPrefsSubDlg::OnOK();
    }
    void OnCancel() override
    {
        g_calls.push_back("cancel " + m_name);
        CSAPrefsSubDlg::OnCancel();
    }
};


std::string ItemText(HWND tree, HTREEITEM item)
{
    char text[260] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&tv);
    return text;
}

// The index among items of the item's parent, or -1 for a top-level item.
int ParentIndex(HWND tree, const std::vector<HTREEITEM>& items, HTREEITEM item)
{
    HTREEITEM parent = TreeView_GetParent(tree, item);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == parent) return (int)i;
    return -1;
}


bool Shown(const CWnd& page) { return page.m_hWnd && ::IsWindowVisible(page.m_hWnd); }

class OptionsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        g_calls.clear();
        g_messages.clear();
        AfxSetMessageBoxHook(RecordMessageBox);
    }
    void TearDown() override { AfxSetMessageBoxHook(nullptr); }

    // Pages a, b (under a), c, d (under c) with the values 10, 20, 30, 40.
    void AddPages(COptionsDlg& dlg)
    {
        ASSERT_TRUE(dlg.AddPage(a, "Alpha"));
        ASSERT_TRUE(dlg.AddPage(b, "Beta", &a));
        ASSERT_TRUE(dlg.AddPage(c, "Gamma"));
        ASSERT_TRUE(dlg.AddPage(d, "Delta", &c));
    }
    // Switches pages as a click in the tree does: the selection changes, and the posted
    // request shows the page.
    static void ChooseInTree(COptionsDlg& dlg, int index)
    {
        std::vector<HTREEITEM> items = VisibleTreeItems(dlg.m_pageTree.m_hWnd);
        ASSERT_LT((size_t)index, items.size());
        TreeView_SelectItem(dlg.m_pageTree.m_hWnd, items[(size_t)index]);
        plenqtest::PumpMessages(30);
    }

    FixturePage a{"a", 10}, b{"b", 20}, c{"c", 30}, d{"d", 40};
};

TEST_F(OptionsDialogTest, TreeAndStartPage)
{
    Scripted<COptionsDlg> dlg(nullptr);
    AddPages(dlg);
    dlg.m_nStartPage = 2;
    dlg.script = [&](Scripted<COptionsDlg>& self) {
        HWND tree = self.Item(IDC_OPTIONS_TREE);
        std::vector<HTREEITEM> items = VisibleTreeItems(tree);
        // Every page is visible: the items are expanded, children under their parents.
        ASSERT_EQ(4u, items.size());
        const char* texts[] = {"Alpha", "Beta", "Gamma", "Delta"};
        const int parents[] = {-1, 0, -1, 2};
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(texts[i], ItemText(tree, items[i])) << i;
            EXPECT_EQ(parents[i], ParentIndex(tree, items, items[i])) << i;
        }
        EXPECT_TRUE(GetWindowLongA(tree, GWL_STYLE) & TVS_TRACKSELECT);

        // Only the start page has a window, in the frame's rectangle, and its item is selected.
        EXPECT_EQ(2, self.m_nCurPage);
        EXPECT_EQ(2, TreeSelectionIndex(tree));
        EXPECT_TRUE(Shown(c));
        EXPECT_EQ(nullptr, a.m_hWnd);
        EXPECT_EQ(nullptr, b.m_hWnd);
        EXPECT_EQ(nullptr, d.m_hWnd);
        EXPECT_EQ(self.m_hWnd, GetParent(c.m_hWnd));
        RECT frame, page;
        GetWindowRect(self.Item(IDC_OPTIONS_FRAME), &frame);
        MapWindowPoints(nullptr, self.m_hWnd, (POINT*)&frame, 2);
        GetWindowRect(c.m_hWnd, &page);
        MapWindowPoints(nullptr, self.m_hWnd, (POINT*)&page, 2);
        EXPECT_EQ(frame.left + 2, page.left);
        EXPECT_EQ(frame.right - 2, page.right);
        EXPECT_EQ(frame.bottom - 2, page.bottom);
        EXPECT_EQ(2, page.top);

        // No page is added once the dialog window exists.
        FixturePage late("late", 0);
        EXPECT_FALSE(self.AddPage(late, "Late"));
        EXPECT_EQ(4, self.GetPageCount());

        // A page chosen in the tree replaces the current one; leaving a page with a wrong
        // entry reports nothing.
        SetDlgItemTextA(c.m_hWnd, kValueEdit, "many");
        ChooseInTree(self, 1);
        EXPECT_EQ(1, self.m_nCurPage);
        EXPECT_TRUE(Shown(b));
        EXPECT_FALSE(Shown(c));
        ChooseInTree(self, 2);
        EXPECT_TRUE(Shown(c));
        EXPECT_FALSE(Shown(b));
        EXPECT_TRUE(g_messages.empty());
        EXPECT_EQ((std::vector<std::string>{"init c", "init b"}), g_calls);
        self.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(OptionsDialogTest, StartIndexOutsideTheListShowsNoPageButTheTreeWorks)
{
    for (int start : {-1, 4, 99}) {
        Scripted<COptionsDlg> dlg(nullptr);
        FixturePage p("p", 1), q("q", 2);
        ASSERT_TRUE(dlg.AddPage(p, "P"));
        ASSERT_TRUE(dlg.AddPage(q, "Q"));
        dlg.m_nStartPage = start;
        dlg.script = [&](Scripted<COptionsDlg>& self) {
            EXPECT_EQ(nullptr, p.m_hWnd) << start;
            EXPECT_EQ(nullptr, q.m_hWnd) << start;
            EXPECT_FALSE(self.ShowPage(start)) << start;
            ChooseInTree(self, 1);
            EXPECT_EQ(1, self.m_nCurPage) << start;
            EXPECT_TRUE(Shown(q)) << start;
            self.EndDialog(IDCANCEL);
        };
        dlg.DoModal();
    }
}

TEST_F(OptionsDialogTest, APageWithoutItsDialogShowsNothingButItsItemIsSelected)
{
    Scripted<COptionsDlg> dlg(nullptr);
    FixturePage missing("missing", 1);
    missing.m_nIDTemplate = 9999;
    ASSERT_TRUE(dlg.AddPage(a, "A"));
    ASSERT_TRUE(dlg.AddPage(missing, "Missing"));
    dlg.script = [&](Scripted<COptionsDlg>& self) {
        ChooseInTree(self, 1);
        EXPECT_EQ(1, self.m_nCurPage);
        EXPECT_EQ(nullptr, missing.m_hWnd);
        EXPECT_FALSE(Shown(a));
        EXPECT_EQ(1, TreeSelectionIndex(self.Item(IDC_OPTIONS_TREE)));
        // OK passes over the page without a window.
        self.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"init a", "check a", "ok a"}), g_calls);
}

TEST_F(OptionsDialogTest, OkValidatesShownPagesInIndexOrderAndStopsAtTheFirstFailure)
{
    Scripted<COptionsDlg> dlg(nullptr);
    AddPages(dlg);
    int step = 0;
    dlg.script = [&](Scripted<COptionsDlg>& self) {
        switch (step++) {
        case 0:
            // Pages a, b and d are shown; b and d hold wrong numbers; c never opens.
            ChooseInTree(self, 1);
            SetDlgItemTextA(b.m_hWnd, kValueEdit, "200");
            ChooseInTree(self, 3);
            SetDlgItemTextA(d.m_hWnd, kValueEdit, "x");
            ChooseInTree(self, 0);
            SetDlgItemTextA(a.m_hWnd, kValueEdit, "11");
            g_calls.clear();
            self.Click(IDOK);
            plenqtest::PumpMessages(30);
            // b failed first: its message, b shown with the focus on the wrong entry.
            EXPECT_TRUE(self.Open());
            EXPECT_EQ((std::vector<std::string>{"check a", "check b"}), g_calls);
            EXPECT_EQ(1u, g_messages.size());
            EXPECT_EQ(1, self.m_nCurPage);
            EXPECT_EQ(1, TreeSelectionIndex(self.Item(IDC_OPTIONS_TREE)));
            EXPECT_TRUE(Shown(b));
            EXPECT_FALSE(Shown(a));
            EXPECT_EQ(b.Item(kValueEdit), GetFocus());

            // With b mended, d fails next.
            SetDlgItemTextA(b.m_hWnd, kValueEdit, "21");
            g_calls.clear();
            self.Click(IDOK);
            plenqtest::PumpMessages(30);
            EXPECT_TRUE(self.Open());
            EXPECT_EQ((std::vector<std::string>{"check a", "check b", "check d"}), g_calls);
            EXPECT_EQ(2u, g_messages.size());
            EXPECT_EQ(3, self.m_nCurPage);
            EXPECT_TRUE(Shown(d));
            EXPECT_FALSE(Shown(b));

            SetDlgItemTextA(d.m_hWnd, kValueEdit, "41");
            SetDlgItemTextA(d.m_hWnd, kNotesEdit, "note");
            g_calls.clear();
            self.Click(IDOK);
            break;
        default:
            ADD_FAILURE() << "the dialog should have ended";
            self.EndDialog(IDCANCEL);
        }
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"check a", "check b", "check d", "ok a", "ok b", "ok d"}), g_calls);
    EXPECT_EQ(11, a.m_nValue);
    EXPECT_EQ(21, b.m_nValue);
    EXPECT_EQ(30, c.m_nValue) << "a page never shown keeps what it was given";
    EXPECT_EQ(41, d.m_nValue);
    EXPECT_EQ("note", d.m_strNotes.str());
    EXPECT_EQ(3, dlg.m_nCurPage);
}

TEST_F(OptionsDialogTest, CancelAsksEveryShownPageAndKeepsTheirValues)
{
    Scripted<COptionsDlg> dlg(nullptr);
    AddPages(dlg);
    dlg.m_nStartPage = 3;
    dlg.script = [&](Scripted<COptionsDlg>& self) {
        SetDlgItemTextA(d.m_hWnd, kValueEdit, "99");
        ChooseInTree(self, 1);
        g_calls.clear();
        self.Click(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"cancel b", "cancel d"}), g_calls);
    EXPECT_EQ(40, d.m_nValue);
    EXPECT_EQ(1, dlg.m_nCurPage);
}

TEST_F(OptionsDialogTest, EndingAPageLeavesItAndTheDialogAsTheyWere)
{
    Scripted<COptionsDlg> dlg(nullptr);
    AddPages(dlg);
    dlg.script = [&](Scripted<COptionsDlg>& self) {
        a.OnOK();
        SendMessageA(a.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        plenqtest::PumpMessages(30);
        EXPECT_TRUE(Shown(a));
        EXPECT_TRUE(self.Open());
        EXPECT_EQ((std::vector<std::string>{"init a", "ok a", "cancel a"}), g_calls);
        self.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// Keys reach the dialog through its own message loop, as typed keys do.
TEST_F(OptionsDialogTest, KeysInsidePages)
{
    struct Case
    {
        const char* name;
        int control;      // a page's edit box, or 0 for the tree
        WPARAM key;
        INT_PTR result;   // how the dialog ends (0: it stays open)
        const char* notes;  // the multi-line box's text when the dialog stays open
    };
    const Case cases[] = {
        {"Escape in a page", kValueEdit, VK_ESCAPE, IDCANCEL, ""},
        {"Escape in a multi-line box", kNotesEdit, VK_ESCAPE, IDCANCEL, ""},
        {"Escape in the tree", 0, VK_ESCAPE, IDCANCEL, ""},
        {"Enter in a single-line box", kTextEdit, VK_RETURN, IDOK, ""},
        {"Enter in a box that takes Return", kNotesEdit, VK_RETURN, 0, "\r\n"},
    };
    for (const Case& t : cases) {
        g_calls.clear();
        Scripted<COptionsDlg> dlg(nullptr);
        FixturePage page("p", 5);
        ASSERT_TRUE(dlg.AddPage(page, "P"));
        int step = 0;
        dlg.script = [&](Scripted<COptionsDlg>& self) {
            if (step++ == 0) {
                HWND target = t.control ? page.Item(t.control) : self.Item(IDC_OPTIONS_TREE);
                SetForegroundWindow(self.m_hWnd);
                SetFocus(target);
                ASSERT_EQ(target, GetFocus()) << t.name;
                plenqtest::PostKeyPress(target, t.key);
                PostMessageA(self.m_hWnd, plenqtest::WM_TEST_SCRIPT, 0, 0);
                return;
            }
            // Still open: the key was taken inside the page.
            EXPECT_EQ(0, t.result) << t.name;
            char notes[64] = "";
            GetDlgItemTextA(page.m_hWnd, kNotesEdit, notes, sizeof notes);
            EXPECT_STREQ(t.notes, notes) << t.name;
            self.EndDialog(IDABORT);
        };
        INT_PTR result = dlg.DoModal();
        EXPECT_EQ(t.result ? t.result : IDABORT, result) << t.name;
    }
}

// ---- The options command -------------------------------------------------------------------

class OptionsCommandTest : public OptionsDialogTest
{
protected:
    void SetUp() override
    {
        OptionsDialogTest::SetUp();
        m_folder.reset(new plenqtest::TempFolder("plenq_options"));
        m_profile = *m_folder / "PlenqExplorer.ini";
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldAppPath = theApp.m_strAppPath;
        theApp.SetProfilePath(m_profile.c_str());
        theApp.m_strAppPath = m_folder->Path().c_str();
        m_frame.reset(new CMainFrame);
        m_frame->m_strAppPath = m_folder->Path().c_str();
        m_frame->Skins().m_strSystemThemeFolder = (*m_folder / "Themes\\").c_str();
        XTPSkinManager()->RemoveAllSkins();
        LastOptionsPage = 0;
    }
    void TearDown() override
    {
        m_frame.reset();
        XTPSkinManager()->RemoveAllSkins();
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strAppPath = m_oldAppPath;
        m_folder.reset();
        LastOptionsPage = 0;
        OptionsDialogTest::TearDown();
    }

    // Runs a command of the frame with the script acting on the options dialog it opens.
    void Run(UINT command, std::function<void(COptionsDlg&)> script)
    {
        plenqtest::g_optionsScript = std::move(script);
        UINT_PTR timer = SetTimer(nullptr, 0, 20, plenqtest::RunOptionsScript);
        LRESULT result = 0;
        EXPECT_TRUE(m_frame->OnCmdMsg(command, CN_COMMAND, nullptr, &result));
        KillTimer(nullptr, timer);
        EXPECT_FALSE(plenqtest::g_optionsScript) << "no options dialog opened for " << command;
        plenqtest::g_optionsScript = nullptr;
    }
    static void Close(COptionsDlg& dlg, int id) { dlg.SendMessage(WM_COMMAND, (WPARAM)id); }

    std::string Profile(const char* key)
    {
        char value[260] = "";
        GetPrivateProfileStringA("settings", key, "<none>", value, sizeof value, m_profile.c_str());
        return value;
    }

    std::unique_ptr<plenqtest::TempFolder> m_folder;
    std::string m_profile, m_oldProfile;
    CString m_oldAppPath;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(OptionsCommandTest, SeventeenPagesWithTheirCaptionsAndParents)
{
    const char* builtIn[] = {"General", "确认", "Start/Close", "删除", "窗口", "菜单", "状态栏", "收集器", "Save",
                             "下载", "Ftp 链接", "鼠司法", "鼠标拖拽", "弹出过滤", "内容过滤", "Else", "颜色主题方案"};
    const int parents[] = {-1, 0, 0, 0, -1, 4, 4, 4, -1, -1, 9, -1, 11, -1, 13, -1, -1};
    Run(32807, [&](COptionsDlg& dlg) {
        HWND tree = dlg.m_pageTree.m_hWnd;
        std::vector<HTREEITEM> items = VisibleTreeItems(tree);
        ASSERT_EQ(17u, items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(builtIn[i], ItemText(tree, items[i])) << i;
            EXPECT_EQ(parents[i], ParentIndex(tree, items, items[i])) << i;
        }
        EXPECT_EQ("PlenqExplorer Options", plenqtest::WindowText(dlg.m_hWnd));
        // Each page stands for its final class with its own dialog.
        const UINT templates[] = {108, 312, 309, 310, 205, 308, 311, 313, 213, 208, 316, 269, 228, 149, 110, 209, 105};
        for (int i = 0; i < dlg.GetPageCount(); ++i) EXPECT_EQ(templates[i], dlg.GetPageEntry(i)->nTemplateId) << i;
        EXPECT_NE(nullptr, dynamic_cast<CThemeDlg*>(dlg.GetPageEntry(16)->pPage));
        Close(dlg, IDCANCEL);
    });

    // A language file gives the captions of the string ids and the dialog's caption; the
    // theme page's caption stays.
    plenqtest::LanguageFileLoaded language("options",
        "[StringTable]\r\n61221=常规设置\r\n123=FTP\r\n61308=保存\r\n\r\n[DialogOptions]\r\nCaption=选项\r\n");
    Run(32807, [&](COptionsDlg& dlg) {
        HWND tree = dlg.m_pageTree.m_hWnd;
        std::vector<HTREEITEM> items = VisibleTreeItems(tree);
        ASSERT_EQ(17u, items.size());
        EXPECT_EQ("常规设置", ItemText(tree, items[0]));
        EXPECT_EQ("保存", ItemText(tree, items[8]));
        EXPECT_EQ("FTP", ItemText(tree, items[10]));
        EXPECT_EQ("确认", ItemText(tree, items[1])) << "the built-in string without a language value";
        EXPECT_EQ("颜色主题方案", ItemText(tree, items[16]));
        EXPECT_EQ("选项", plenqtest::WindowText(dlg.m_hWnd));
        Close(dlg, IDCANCEL);
    });
}

TEST_F(OptionsCommandTest, TheDialogReopensOnThePageShownLast)
{
    struct Step
    {
        UINT command;
        int lastBefore;  // LastOptionsPage before the command (-1: as left by the step before)
        int start;       // the page it opens on
        int choose;      // the page chosen before closing (-1: none)
        int closeWith;
    };
    const Step steps[] = {
        {32807, -1, 0, 6, IDCANCEL},   // the first opening shows page 0
        {32807, -1, 6, -1, IDOK},      // and then where it was left
        {32807, -1, 6, 16, IDOK},
        {32819, -1, 13, -1, IDCANCEL}, // the advertisement filter settings: the popup filter
        {32819, 14, 14, -1, IDCANCEL}, // unless the content filter was last
        {32819, 13, 13, 14, IDCANCEL},
        {33194, -1, 3, 5, IDOK},       // the delete-records page
        {32807, -1, 5, -1, IDCANCEL},  // which leaves the page current at the close
    };
    int last = 0;
    for (const Step& s : steps) {
        if (s.lastBefore >= 0) LastOptionsPage = s.lastBefore;
        int shown = -2;
        Run(s.command, [&](COptionsDlg& dlg) {
            shown = dlg.m_nCurPage;
            EXPECT_EQ(shown, TreeSelectionIndex(dlg.m_pageTree.m_hWnd));
            EXPECT_TRUE(Shown(*dlg.GetPageEntry(shown)->pPage));
            if (s.choose >= 0) ChooseInTree(dlg, s.choose);
            Close(dlg, s.closeWith);
        });
        EXPECT_EQ(s.start, shown) << s.command << " after " << last;
        last = s.choose >= 0 ? s.choose : s.start;
        EXPECT_EQ(last, LastOptionsPage) << s.command;
    }
}

// A command that opens the dialog while it is open (a page's script can send one) only
// brings the open dialog forward. Should another dialog come up, it is counted and cancelled.
COptionsDlg* g_outerDialog = nullptr;
int g_nestedDialogs = 0;

BOOL CALLBACK CancelNestedDialog(HWND h, LPARAM)
{
    auto* d = dynamic_cast<COptionsDlg*>(CWnd::FromHandlePermanent(h));
    if (d && d != g_outerDialog && IsWindowVisible(h)) {
        ++g_nestedDialogs;
        d->SendMessage(WM_COMMAND, IDCANCEL);
    }
    return TRUE;
}

void CALLBACK CancelNestedDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), CancelNestedDialog, 0);
}

TEST_F(OptionsCommandTest, ASecondOpeningWhileTheDialogRunsOpensNothing)
{
    g_nestedDialogs = 0;
    Run(32807, [&](COptionsDlg& outer) {
        g_outerDialog = &outer;
        UINT_PTR timer = SetTimer(nullptr, 0, 20, CancelNestedDialogs);
        m_frame->OptionsCommands().OnOptions();
        LRESULT result = 0;
        m_frame->OnCmdMsg(33194, CN_COMMAND, nullptr, &result);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(outer.IsWindowVisible());
        Close(outer, IDCANCEL);
    });
    EXPECT_EQ(0, g_nestedDialogs);
    EXPECT_EQ(0, LastOptionsPage);
}

// The theme page works on copies of the theme files of the skin tests.
class OptionsThemeTest : public OptionsCommandTest
{
protected:
    void SetUp() override
    {
        OptionsCommandTest::SetUp();
        std::string fixtures = plenqtest::UnixToWindowsPath(PLENQ_THEME_FIXTURES) + "\\";
        ASSERT_TRUE(CopyFileA((fixtures + "Office2007.cjstyles").c_str(), (*m_folder / "Office2007.cjstyles").c_str(), FALSE));
        m_frame->FrameOptions().m_strSkinFile = "Office2007.cjstyles";
        m_frame->FrameOptions().m_strSkinIni = "NormalBlue.ini";
        m_frame->FrameOptions().m_strSkinFontSize = "NormalSize";
        m_frame->FrameOptions().m_bLocalSkins = 0;
        m_frame->Skins().FindAndLoadSkin();
        ASSERT_EQ("NormalBlue.ini", XTPSkinManager()->m_strIniFile.str());
        LastOptionsPage = 16;
    }
    // Chooses the Black scheme on the theme page: a preview of it.
    static void PreviewBlack(COptionsDlg& dlg)
    {
        CThemeDlg* page = dynamic_cast<CThemeDlg*>(dlg.GetPageEntry(16)->pPage);
        ASSERT_TRUE(page && page->m_hWnd);
        ASSERT_GE(page->m_comboSchemes.SelectString(-1, "Black"), 0);
        SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_THEME_SCHEME, CBN_SELCHANGE),
                     (LPARAM)page->m_comboSchemes.m_hWnd);
        ASSERT_EQ("NormalBlack.ini", XTPSkinManager()->m_strIniFile.str());
    }
};

TEST_F(OptionsThemeTest, OkTakesAndWritesTheThemeValues)
{
    Run(32807, [&](COptionsDlg& dlg) {
        CThemeDlg* page = dynamic_cast<CThemeDlg*>(dlg.GetPageEntry(16)->pPage);
        ASSERT_TRUE(page);
        EXPECT_EQ("Office2007.cjstyles", page->m_strSkinFile.str());
        EXPECT_EQ("NormalBlue.ini", page->m_strSkinIni.str());
        EXPECT_EQ("NormalSize", page->m_strFontSize.str());
        EXPECT_EQ(0, page->m_nLocalSkins);
        PreviewBlack(dlg);
        Close(dlg, IDOK);
    });
    EXPECT_EQ("NormalBlack.ini", m_frame->FrameOptions().m_strSkinIni.str());
    EXPECT_EQ("NormalBlack.ini", Profile("skinRCIniName"));
    EXPECT_EQ("Office2007.cjstyles", Profile("skinRCFileName"));
    EXPECT_EQ("NormalSize", Profile("skinRCFontSize"));
    EXPECT_EQ("0", Profile("skinLocalSkins"));
    EXPECT_EQ("NormalBlack.ini", XTPSkinManager()->m_strIniFile.str());

    // OK always writes the four values, changed or not, also when the page was not opened.
    WritePrivateProfileStringA("settings", nullptr, nullptr, m_profile.c_str());
    LastOptionsPage = 0;
    Run(32807, [&](COptionsDlg& dlg) { Close(dlg, IDOK); });
    EXPECT_EQ("NormalBlack.ini", Profile("skinRCIniName"));
    EXPECT_EQ("0", Profile("skinLocalSkins"));
}

TEST_F(OptionsThemeTest, CancelWritesNothingAndAppliesTheConfiguredThemeAgain)
{
    Run(32807, [&](COptionsDlg& dlg) {
        PreviewBlack(dlg);
        ASSERT_NE(nullptr, XTPPaintManager());
        EXPECT_EQ(RGB(40, 40, 40), XTPPaintManager()->m_clrFace);
        Close(dlg, IDCANCEL);
    });
    EXPECT_EQ("<none>", Profile("skinRCIniName"));
    EXPECT_EQ("<none>", Profile("skinLocalSkins"));
    EXPECT_EQ("NormalBlue.ini", m_frame->FrameOptions().m_strSkinIni.str());
    EXPECT_EQ("NormalBlue.ini", XTPSkinManager()->m_strIniFile.str());
    EXPECT_EQ(RGB(200, 220, 255), XTPPaintManager()->m_clrFace) << "the colours follow the theme applied again";
}

TEST_F(OptionsThemeTest, CancelTakesBackAPreviewWhenTheConfiguredThemeCannotBeLoaded)
{
    // The configured theme is gone: nothing is applied, and a preview must not stay.
    XTPSkinManager()->RemoveAllSkins();
    m_frame->FrameOptions().m_strSkinFile = "Missing.cjstyles";
    Run(32807, [&](COptionsDlg& dlg) {
        CThemeDlg* page = dynamic_cast<CThemeDlg*>(dlg.GetPageEntry(16)->pPage);
        ASSERT_TRUE(page && page->m_hWnd);
        int office = page->m_listThemes.FindStringExact(-1, "Office2007.cjstyles");
        ASSERT_GE(office, 0);
        page->m_listThemes.SetCurSel(office);
        SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_THEME_LIST, LBN_SELCHANGE), (LPARAM)page->m_listThemes.m_hWnd);
        ASSERT_TRUE(XTPSkinManager()->IsSkinLoaded());
        Close(dlg, IDCANCEL);
    });
    EXPECT_FALSE(XTPSkinManager()->IsSkinLoaded());
    EXPECT_EQ("<none>", Profile("skinRCFileName"));
}

}  // namespace
