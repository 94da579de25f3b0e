// The URL alias dialogs on real windows under Wine: the alias list with its insert, edit,
// delete, OK and Cancel, the single-alias dialog, and their language sections.
#include <gtest/gtest.h>
#include <winsock2.h>
#include "DialogTemplate.h"
#include "platform/Afx.h"
#include <deque>
#include <map>
#include <functional>
#include <string>
#include <vector>
#include "address/AliasDlg.h"
#include "common/Language.h"
#include "app/PlenqExplorerApp.h"
#include "TestSupport.h"
#include "LanguageFile.h"
#include "ScriptedDialog.h"

using plenqtest::Scripted;

namespace {

const DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Builds the alias-list template once, on first call, and keeps it in a function-local static so
// every TestAliasDlg reuses the same layout; sizes are in dialog units, and the list takes the
// left 204 units with the five buttons in a column to its right.
const plenqtest::TemplateBuilder& AliasTemplate()
{
    static plenqtest::TemplateBuilder t = [] {
        plenqtest::TemplateBuilder b(kDialogStyle, 276, 160, L"Set URL Alias");
        b.Add(L"SysListView32", L"", IDC_ALIAS_LIST, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 8, 8,
              204, 144);
        b.Add(L"Button", L"&Insert", IDC_ALIAS_INSERT, BS_PUSHBUTTON, 220, 8, 50, 14);
        b.Add(L"Button", L"&Edit", IDC_ALIAS_EDIT_ROW, BS_PUSHBUTTON, 220, 26, 50, 14);
        b.Add(L"Button", L"&Delete", IDC_ALIAS_DELETE, BS_PUSHBUTTON, 220, 44, 50, 14);
        b.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON, 220, 120, 50, 14);
        b.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON, 220, 138, 50, 14);
        return b;
    }();
    return t;
}

// The single-alias template is built once in the same way; the two Static labels with IDs 2001 and
// 2002 only sit beside the edits and are never read by the tests.
const plenqtest::TemplateBuilder& InputAliasTemplate()
{
    static plenqtest::TemplateBuilder t = [] {
        plenqtest::TemplateBuilder b(kDialogStyle, 236, 70, L"Input URL Alias");
        b.Add(L"Static", L"Alias:", 2001, SS_LEFT, 8, 10, 30, 10);
        b.Add(L"Edit", L"", IDC_ALIAS_NAME, ES_AUTOHSCROLL | WS_BORDER, 40, 8, 188, 12);
        b.Add(L"Static", L"URL:", 2002, SS_LEFT, 8, 28, 30, 10);
        b.Add(L"Edit", L"", IDC_ALIAS_URL, ES_AUTOHSCROLL | WS_BORDER, 40, 26, 188, 12);
        b.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON, 124, 48, 50, 14);
        b.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON, 178, 48, 50, 14);
        return b;
    }();
    return t;
}

// The alias list with the single-alias dialog replaced by answers given in advance.
class TestAliasDlg : public Scripted<CAliasDlg>
{
public:
    // One scripted reply to the input dialog; ok false makes RunInputDialog return FALSE without
    // touching the strings, and alias and url are only copied in when ok is true.
    struct Answer { bool ok; const char* alias; const char* url; };
    // The map is taken by reference and the in-memory template is installed before DoModal, so
    // each test can inspect the same map after the dialog closes.
    explicit TestAliasDlg(CMapStringToString& aliases) : Scripted<CAliasDlg>(aliases)
    {
        InitModalIndirect(AliasTemplate().Get());
    }
    // Consumed front first, one entry per call to RunInputDialog, so the order here must match the
    // order of Insert and Edit clicks in the script.
    std::deque<Answer> answers;
    // Recorded before any answer is applied, so an entry shows what Insert or Edit prefilled, not
    // what the answer replaced it with.
    std::vector<std::pair<std::string, std::string>> presets;  // what each input dialog was given

    int Rows() const { return m_list.GetItemCount(); }
    std::string Cell(int row, int col) const { return (const char*)m_list.GetItemText(row, col); }
    // Returns -1 when no row carries the selected state.
    int Selected() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }
    // Linear scan of column 0 with an exact, case-sensitive comparison, so "mail" and "Mail" find
    // different rows; -1 when no row matches.
    int RowOf(const char* alias) const
    {
        for (int i = 0; i < Rows(); ++i)
            if (Cell(i, 0) == alias) return i;
        return -1;
    }
    // Sets the focused state along with the selected state, so the row is also the focus item.
    void Select(int row) { m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }

protected:
    // Stands in for the real input dialog: an empty answers queue behaves like a cancel, so an
    // unexpected extra click returns FALSE instead of blocking on a real window.
    BOOL RunInputDialog(CString& alias, CString& url) override
    {
        presets.push_back({(const char*)alias, (const char*)url});
        if (answers.empty()) return FALSE;
        Answer a = answers.front();
        answers.pop_front();
        if (!a.ok) return FALSE;
        alias = a.alias;
        url = a.url;
        return TRUE;
    }
};

// Copies the alias map into an ordered std::map, so two contents compare equal regardless of the
// order the map hands its pairs out in.
std::map<std::string, std::string> Contents(const CMapStringToString& map)
{
    std::map<std::string, std::string> out;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        CString k, v;
        map.GetNextAssoc(pos, k, v);
        out[(const char*)k] = (const char*)v;
    }
    return out;
}

class AliasDlgTest : public ::testing::Test
{
protected:
    // "mail" and "Mail" differ only in case and stay two separate entries, which is why the list
    // test expects three rows.
    void SetUp() override
    {
        m_aliases.SetAt("mail", "http://mail.example/");
        m_aliases.SetAt("新闻", "http://news.example/?a=1");
        m_aliases.SetAt("Mail", "http://other.example/");
    }
    CMapStringToString m_aliases;
};

TEST_F(AliasDlgTest, ShowsEveryAliasInTwoColumns)
{
    TestAliasDlg dlg(m_aliases);
    int rows = 0, aliasWidth = 0, urlWidth = 0, listWidth = 0;
    DWORD ex = 0;
    std::map<std::string, std::string> shown;
    std::string heading;
    // The script runs while the dialog is up; it reads everything first and clicks Cancel last, so
    // DoModal returns IDCANCEL.
    dlg.script = [&](Scripted<CAliasDlg>&) {
        rows = dlg.Rows();
        for (int i = 0; i < rows; ++i) shown[dlg.Cell(i, 0)] = dlg.Cell(i, 1);
        aliasWidth = dlg.m_list.GetColumnWidth(0);
        urlWidth = dlg.m_list.GetColumnWidth(1);
        RECT r;
        ::GetWindowRect(dlg.m_list.m_hWnd, &r);
        listWidth = r.right - r.left;
        ex = dlg.m_list.GetExtendedStyle();
        char text[64] = "";
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = sizeof text;
        ::SendMessageA(dlg.m_list.m_hWnd, LVM_GETCOLUMNA, 0, (LPARAM)&col);
        heading = text;
        dlg.Click(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(3, rows);
    EXPECT_EQ(Contents(m_aliases), shown);
    EXPECT_EQ(60, aliasWidth);
    // The URL column fills the list's outer width minus 78 pixels; for a list 300 pixels wide it
    // would be 222.
    EXPECT_EQ(listWidth - 78, urlWidth);
    EXPECT_TRUE(ex & LVS_EX_FULLROWSELECT);
    EXPECT_EQ("别名", heading);
}

TEST_F(AliasDlgTest, InsertAppendsOnlyCompleteEntries)
{
    TestAliasDlg dlg(m_aliases);
    // The four answers are consumed in order by the four Insert clicks below; only the first
    // produces a row.
    dlg.answers = {
        {true, "  ex", "  http://example.com/  "},  // leading blanks go; trailing ones stay in the URL
        {true, "   ", "http://blank.example/"},     // blank alias: ignored
        {true, "nourl", " "},                       // blank URL: ignored
        {false, "cancelled", "http://x/"},          // cancelled: ignored
    };
    dlg.script = [&](Scripted<CAliasDlg>&) {
        for (int i = 0; i < 4; ++i) dlg.Click(IDC_ALIAS_INSERT);
        dlg.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(4u, dlg.presets.size());
    // Only the first prefill is checked: Insert hands the input dialog an empty alias and an empty
    // URL.
    EXPECT_EQ(std::make_pair(std::string(), std::string()), dlg.presets[0]);  // insert starts empty
    // After OK the map holds the three originals plus "ex", which gives the expected 4.
    std::map<std::string, std::string> expected = Contents(m_aliases);
    EXPECT_EQ(4u, expected.size());
    // The alias lost its leading blanks to become "ex"; the URL lost only its leading blanks, so
    // its trailing two spaces remain.
    EXPECT_EQ("http://example.com/  ", expected["ex"]);
    EXPECT_EQ(0u, expected.count("nourl"));
    EXPECT_EQ(0u, expected.count("cancelled"));
}

TEST_F(AliasDlgTest, EditReplacesTheSelectedRow)
{
    TestAliasDlg dlg(m_aliases);
    // The second answer carries an empty alias and must leave the 新闻 row unchanged.
    dlg.answers = {{true, "webmail", "http://webmail.example/"}, {true, "", "http://x/"}};
    dlg.script = [&](Scripted<CAliasDlg>&) {
        // With no row selected, Edit opens no dialog; the final count of two presets proves that
        // this click consumed no answer.
        dlg.Click(IDC_ALIAS_EDIT_ROW);  // nothing selected: no dialog
        dlg.Select(dlg.RowOf("mail"));
        dlg.Click(IDC_ALIAS_EDIT_ROW);
        dlg.Select(dlg.RowOf("新闻"));
        dlg.Click(IDC_ALIAS_EDIT_ROW);  // an empty alias leaves the row as it was
        dlg.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(2u, dlg.presets.size());
    // Edit prefills the dialog with the selected row's alias and URL.
    EXPECT_EQ(std::make_pair(std::string("mail"), std::string("http://mail.example/")), dlg.presets[0]);
    std::map<std::string, std::string> result = Contents(m_aliases);
    // The "mail" entry is replaced by "webmail", and "Mail", which differs only in case, is
    // untouched.
    EXPECT_EQ((std::map<std::string, std::string>{{"webmail", "http://webmail.example/"},
                                                  {"新闻", "http://news.example/?a=1"},
                                                  {"Mail", "http://other.example/"}}),
              result);
}

TEST_F(AliasDlgTest, DeleteKeepsASelectionAtThePosition)
{
    TestAliasDlg dlg(m_aliases);
    std::vector<int> selected;
    std::vector<int> rows;
    bool listFocused = false;
    dlg.script = [&](Scripted<CAliasDlg>&) {
        dlg.Click(IDC_ALIAS_DELETE);  // nothing selected: nothing happens
        rows.push_back(dlg.Rows());
        // Trace of three rows: deleting row 1 moves the old row 2 up to index 1, which stays
        // selected; deleting that row, now the last of two, selects row 0; deleting the only row
        // leaves -1.
        dlg.Select(1);
        dlg.Click(IDC_ALIAS_DELETE);  // the next row moves up and is selected
        rows.push_back(dlg.Rows());
        selected.push_back(dlg.Selected());
        // Deleting returns keyboard focus to the list, so further deletes can follow without
        // clicking the list again.
        listFocused = ::GetFocus() == dlg.m_list.m_hWnd;
        dlg.Click(IDC_ALIAS_DELETE);  // the last row: the one before it is selected
        rows.push_back(dlg.Rows());
        selected.push_back(dlg.Selected());
        dlg.Click(IDC_ALIAS_DELETE);
        rows.push_back(dlg.Rows());
        selected.push_back(dlg.Selected());
        dlg.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), rows);
    EXPECT_EQ((std::vector<int>{1, 0, -1}), selected);
    EXPECT_TRUE(listFocused);
    // OK writes the now empty list back, so the map is emptied too.
    EXPECT_EQ(0, m_aliases.GetCount());
}

TEST_F(AliasDlgTest, CancelChangesNothing)
{
    // Snapshot taken before the dialog exists, so the comparison covers everything the dialog
    // could touch.
    std::map<std::string, std::string> before = Contents(m_aliases);
    TestAliasDlg dlg(m_aliases);
    dlg.answers = {{true, "new", "http://new.example/"}};
    dlg.script = [&](Scripted<CAliasDlg>&) {
        dlg.Click(IDC_ALIAS_INSERT);
        dlg.Select(0);
        dlg.Click(IDC_ALIAS_DELETE);
        // An insert and a delete are both made in the list and then discarded by Cancel.
        dlg.Click(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(before, Contents(m_aliases));
}

TEST_F(AliasDlgTest, OkTrimsAliasesAndSkipsEmptyOnes)
{
    TestAliasDlg dlg(m_aliases);
    dlg.script = [&](Scripted<CAliasDlg>&) {
        int row = dlg.RowOf("mail");
        // The cells are edited directly, bypassing the input dialog, to show what OK itself does
        // with the texts in the list.
        dlg.m_list.SetItemText(row, 0, "  mail  ");
        dlg.m_list.SetItemText(row, 1, "  http://mail.example/ ");
        // A blank alias cell makes OK drop that row, so "Mail" vanishes from the map.
        dlg.m_list.SetItemText(dlg.RowOf("Mail"), 0, "   ");
        dlg.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // OK trimmed the alias on both sides to "mail" but kept the URL text exactly as it was.
    EXPECT_EQ((std::map<std::string, std::string>{{"mail", "  http://mail.example/ "},
                                                  {"新闻", "http://news.example/?a=1"}}),
              Contents(m_aliases));
}

// ---- The single-alias dialog ----

class TestInputAliasDlg : public Scripted<CInputAliasDlg>
{
public:
    TestInputAliasDlg() { InitModalIndirect(InputAliasTemplate().Get()); }
};

TEST(InputAliasDlgTest, PresetAndEnteredTexts)
{
    TestInputAliasDlg dlg;
    // The presets must appear in the edits when the dialog opens.
    dlg.m_strAlias = "页面标题";
    dlg.m_strUrl = "http://page.example/";
    std::string shownAlias, shownUrl;
    dlg.script = [&](Scripted<CInputAliasDlg>& d) {
        char text[256] = "";
        ::GetDlgItemTextA(d.m_hWnd, IDC_ALIAS_NAME, text, sizeof text);
        shownAlias = text;
        ::GetDlgItemTextA(d.m_hWnd, IDC_ALIAS_URL, text, sizeof text);
        shownUrl = text;
        ::SetDlgItemTextA(d.m_hWnd, IDC_ALIAS_NAME, " pg");
        ::SetDlgItemTextA(d.m_hWnd, IDC_ALIAS_URL, "http://changed.example/");
        d.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("页面标题", shownAlias);
    EXPECT_EQ("http://page.example/", shownUrl);
    EXPECT_STREQ(" pg", (const char*)dlg.m_strAlias);
    EXPECT_STREQ("http://changed.example/", (const char*)dlg.m_strUrl);
}

TEST(InputAliasDlgTest, CleanAliasInput)
{
    struct Case { const char* alias; const char* url; bool ok; const char* alias2; const char* url2; };
    // Each case gives the inputs, the expected result and the expected strings: only leading
    // blanks and tabs are removed, and FALSE comes back when the alias or URL is empty once those
    // are removed.
    const Case cases[] = {
        {"ex", "http://e/", true, "ex", "http://e/"},
        {"  ex ", "\t http://e/ ", true, "ex ", "http://e/ "},
        {"", "http://e/", false, "", "http://e/"},
        {" \t", "http://e/", false, "", "http://e/"},
        {"ex", "   ", false, "ex", ""},
        {"　中文", "http://e/", true, "　中文", "http://e/"},  // a full-width space is not white space here
    };
    for (const Case& c : cases) {
        // Labels any failure with the input alias, so a failing case can be told apart from the
        // others.
        SCOPED_TRACE(c.alias);
        CString alias = c.alias, url = c.url;
        EXPECT_EQ(c.ok, CleanAliasInput(alias, url) != FALSE);
        EXPECT_STREQ(c.alias2, (const char*)alias);
        EXPECT_STREQ(c.url2, (const char*)url);
    }
}

// ---- Language sections ----

class LanguageLoaded : public plenqtest::LanguageFileLoaded
{
public:
    // Writes a language file whose string 777 should reach the column heading, while the
    // [DialogAlias] caption and key 1047 reach the list dialog's caption and its Insert button,
    // and [DialogInputAlias] reaches the input dialog.
    LanguageLoaded()
        : LanguageFileLoaded("plenq_aliasdlg",
                             "[StringTable]\r\n"
                             "777=Alias\r\n"
                             "[DialogAlias]\r\n"
                             "Caption=设置URL别名\r\n"
                             "1047=插入(&I)\r\n"
                             "[DialogInputAlias]\r\n"
                             "Caption=输入URL别名\r\n"
                             "[End]\r\n")
    {
    }
};

TEST(AliasLanguageTest, DialogsTakeTheirSections)
{
    // The language stays loaded for the whole test, so both dialogs below open under it.
    LanguageLoaded language;
    CMapStringToString aliases;
    // An empty map is enough here, since only the caption, button and heading texts are read.
    TestAliasDlg list(aliases);
    std::string caption, insert, heading;
    list.script = [&](Scripted<CAliasDlg>& d) {
        caption = plenqtest::WindowText(d.m_hWnd);
        insert = plenqtest::WindowText(d.Item(IDC_ALIAS_INSERT));
        char text[64] = "";
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = sizeof text;
        ::SendMessageA(list.m_list.m_hWnd, LVM_GETCOLUMNA, 0, (LPARAM)&col);
        heading = text;
        d.Click(IDCANCEL);
    };
    // The return value is ignored; only the texts captured during the script matter.
    list.DoModal();
    EXPECT_EQ("设置URL别名", caption);
    EXPECT_EQ("插入(&I)", insert);
    EXPECT_EQ("Alias", heading);

    // The second dialog must take its caption from its own section, not from the list dialog's
    // section.
    TestInputAliasDlg input;
    std::string inputCaption;
    input.script = [&](Scripted<CInputAliasDlg>& d) {
        inputCaption = plenqtest::WindowText(d.m_hWnd);
        d.Click(IDCANCEL);
    };
    input.DoModal();
    EXPECT_EQ("输入URL别名", inputCaption);
}

}  // namespace
