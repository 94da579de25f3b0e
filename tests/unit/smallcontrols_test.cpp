// The small controls and dialogs: the input and password dialogs, the column-sorting list,
// the link label and the drag image, on real windows under Wine.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <gdiplus.h>
#include <functional>
#include <string>
#include <vector>
#include "controls/InputDlg.h"
#include "controls/PasswordDlg.h"
#include "controls/ColumnSortListCtrl.h"
#include "controls/HyperlinkStatic.h"
#include "controls/DragImgStatic.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "app/PlenqExplorerApp.h"
#include "TestSupport.h"
#include "ClientCapture.h"
#include "LanguageFile.h"
#include "ScriptedDialog.h"

using plenqtest::Scripted;

namespace {


// Builds a file path in the system temp folder, prefixed with the current process id so that two
// test runs at the same time never share files. GetTempPathA returns the folder with its trailing
// backslash, so the prefix and the name are simply appended.
std::string TempPath(const char* name)
{
    char dir[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, dir);
    char unique[64];
    sprintf(unique, "plenq_smallctl_%lu_", GetCurrentProcessId());
    return std::string(dir) + unique + name;
}

// Reads a window's text into a fixed 512-byte buffer. Longer texts are cut to 511 characters, and
// a failed read gives an empty string because the buffer starts zeroed.
std::string WindowText(HWND h)
{
    char buffer[512] = "";
    GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

// ---- In-memory dialog templates, the same as the resource script's ----------------------

class TemplateBuilder
{
public:
    // Writes the extended dialog header: version 1 followed by the 0xFFFF signature, which is what
    // marks the bytes as an extended template. Then come the style (DS_SETFONT is forced on so the
    // font block at the end is read), the item count, the position, the size, no menu, the default
    // class, the caption, and an 8-point font description.
    TemplateBuilder(DWORD style, short cx, short cy, const wchar_t* caption)
    {
        Word(1);
        Word(0xFFFF);
        Dword(0);                               // help id
        Dword(0);                               // extended style
        Dword(style | DS_SETFONT);
        // Keeps the count's byte offset instead of a pointer, because later pushes may move the
        // vector's storage.
        m_countAt = m_data.size();
        Word(0);                                // item count, filled in by Add
        Word(0); Word(0); Word(cx); Word(cy);
        Word(0);                                // no menu
        Word(0);                                // standard class
        Text(caption);
        Word(8); Word(FW_NORMAL); Byte(0); Byte(DEFAULT_CHARSET);
        Text(L"MS Sans Serif");
    }
    // classAtom: 0x80 button, 0x81 edit, 0x82 static.
    void Add(WORD classAtom, const wchar_t* text, int id, DWORD style, short x, short y, short cx, short cy)
    {
        while (m_data.size() % 4) m_data.push_back(0);
        Dword(0);
        Dword(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Word(x); Word(y); Word(cx); Word(cy);
        Dword((DWORD)id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);
        ++*(WORD*)&m_data[m_countAt];
    }
    // The pointer stays valid only while this builder lives and no further Add call resizes the
    // vector.
    const DLGTEMPLATE* Get() const { return (const DLGTEMPLATE*)m_data.data(); }

private:
    void Byte(BYTE b) { m_data.push_back(b); }
    void Word(WORD w) { Byte(LOBYTE(w)); Byte(HIBYTE(w)); }
    void Dword(DWORD d) { Word(LOWORD(d)); Word(HIWORD(d)); }
    // The do-while writes the terminating zero as well, so an empty string still takes exactly one
    // zero word.
    void Text(const wchar_t* s) { do Word((WORD)*s); while (*s++); }
    std::vector<BYTE> m_data;
    size_t m_countAt = 0;
};

const DWORD kDialogStyle = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Built once, on first use, and kept for the whole process. Every dialog created from it then
// points at the same bytes, which never move. The controls mirror the input dialog's resource
// layout and IDs, so the dialog code finds them.
const TemplateBuilder& InputTemplate()
{
    static TemplateBuilder t = [] {
        TemplateBuilder b(kDialogStyle, 244, 108, L"Input");
        b.Add(0x82, L"", IDC_INPUT_PROMPT, SS_LEFT | WS_GROUP, 7, 7, 235, 8);
        b.Add(0x81, L"", IDC_INPUT_TEXT,
              ES_LEFT | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL, 7, 20, 230, 60);
        b.Add(0x80, L"&Copy Selected", IDC_INPUT_COPY_SELECTED, BS_PUSHBUTTON | WS_TABSTOP, 7, 86, 65, 15);
        b.Add(0x80, L"&Up URL", IDC_INPUT_UP_URL, BS_PUSHBUTTON | WS_TABSTOP, 74, 86, 50, 15);
        b.Add(0x80, L"&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 136, 86, 50, 15);
        b.Add(0x80, L"&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 187, 86, 50, 15);
        return b;
    }();
    return t;
}

// The same as the input template, for the password dialog. It has the masked edit, the remember
// check box, and OK and Cancel.
const TemplateBuilder& PasswordTemplate()
{
    static TemplateBuilder t = [] {
        TemplateBuilder b(kDialogStyle, 218, 50, L"Input Password");
        b.Add(0x82, L"Please Enter the Password:", IDC_INPUT_PROMPT, SS_LEFT | WS_GROUP, 5, 4, 206, 8);
        b.Add(0x81, L"", IDC_PASSWORD_TEXT, ES_LEFT | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 5, 14,
              153, 14);
        b.Add(0x80, L"Remember the Password", IDC_PASSWORD_REMEMBER, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 34, 150, 10);
        b.Add(0x80, L"&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 163, 14, 50, 14);
        b.Add(0x80, L"&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 163, 30, 50, 14);
        return b;
    }();
    return t;
}

// The input dialog with the save dialog replaced.
class TestInputDlg : public Scripted<CInputDlg>
{
public:
    TestInputDlg() { InitModalIndirect(InputTemplate().Get()); }
    int chooseCalls = 0;
    CString proposedName, filter;
    CString chosenPath;  // empty: the user cancels

protected:
    BOOL ChooseSaveFile(const CString& name, const CString& f, CString& path) override
    {
        ++chooseCalls;
        proposedName = name;
        filter = f;
        path = chosenPath;
        return !chosenPath.IsEmpty();
    }
};

class TestPasswordDlg : public Scripted<CPasswordDlg>
{
public:
    TestPasswordDlg() { InitModalIndirect(PasswordTemplate().Get()); }
};

// A language file with the dialogs' strings, loaded for the whole test.
class LanguageLoaded : public plenqtest::LanguageFileLoaded
{
public:
    LanguageLoaded()
        : LanguageFileLoaded("plenq_smallcontrols",
                             "[StringTable]\r\n"
                             "120=文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||\r\n"
                             "61288=打开\r\n"
                             "61308=保存\r\n"
                             "[DialogInput]\r\n"
                             "Caption=输入\r\n"
                             "1315=复制选中(&C)\r\n"
                             "[DialogPassword]\r\n"
                             "Caption=输入密码\r\n"
                             "1085=记住密码\r\n"
                             "[End]\r\n")
    {
    }
};

// ---- Windows for the controls -----------------------------------------------------------

// A plain top-level window that records the link notifications it receives.
class HostWnd : public CWnd
{
public:
    // Holds a copy of the header, because the NMHDR pointer is only valid during the notification
    // call.
    struct Notice { WPARAM wParam; NMHDR header; };
    std::vector<Notice> notices;

    // Registers a class with the arrow cursor and the window-colour background, then creates a
    // visible top-level window. The defaults place it at (100, 100) with a size of 400 by 300.
    bool Create(int x = 100, int y = 100, int cx = 400, int cy = 300)
    {
        const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        return CreateEx(0, cls, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr) != FALSE;
    }
    // Only link-click notifications are recorded, and returning TRUE claims them. Every other
    // notification goes on to the base handling unchanged.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const NMHDR* nm = (const NMHDR*)lParam;
        if (nm && nm->code == HSN_LINKCLICK) {
            notices.push_back({wParam, *nm});
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }
};

using Capture = plenqtest::ClientCapture;
using plenqtest::CaptureClient;

// Invalidates and erases the window, then forces the paint to happen at once. Pumping afterwards
// lets any follow-up messages run before a test captures pixels.
void Repaint(HWND hwnd)
{
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    plenqtest::PumpMessages(20);
}

}  // namespace

// ---- Input dialog -------------------------------------------------------------------------

TEST(InputDlgTest, ExchangesPromptAndValueAndReturnsTheEditedText)
{
    // The script reads the prompt, the value and the Up URL text as the dialog shows them, then
    // replaces the edit text. It ends through a posted IDOK, so the dialog's own OK handling runs,
    // and that handling is what copies the edit back into m_strValue.
    TestInputDlg dlg;
    dlg.m_strPrompt = "请输入地址:";
    dlg.m_strValue = "http://www.example.com/a/b.htm";
    std::string shownPrompt, shownValue, upText;
    dlg.script = [&](Scripted<CInputDlg>& d) {
        shownPrompt = WindowText(d.Item(IDC_INPUT_PROMPT));
        shownValue = WindowText(d.Item(IDC_INPUT_TEXT));
        upText = WindowText(d.Item(IDC_INPUT_UP_URL));
        SetWindowTextA(d.Item(IDC_INPUT_TEXT), "第一行\r\n第二行");
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("请输入地址:", shownPrompt);
    EXPECT_EQ("http://www.example.com/a/b.htm", shownValue);
    EXPECT_EQ("&Up URL", upText);
    // A URL preset keeps the dialog in address mode.
    EXPECT_EQ(0, dlg.m_bSaveMode);
    EXPECT_STREQ("第一行\r\n第二行", dlg.m_strValue);
}

TEST(InputDlgTest, CancelKeepsThePresetValue)
{
    TestInputDlg dlg;
    dlg.m_strValue = "www.example.com";
    dlg.script = [](Scripted<CInputDlg>& d) {
        // Cancel runs the cancel path, so the edited text must not reach m_strValue.
        SetWindowTextA(d.Item(IDC_INPUT_TEXT), "changed");
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("www.example.com", dlg.m_strValue);
}

TEST(InputDlgTest, PresetsThatAreNoAddressTurnUpUrlIntoSave)
{
    LanguageLoaded language;
    // The address test itself is the shared one of the utilities; these are the dialog's cases.
    struct Case { const char* preset; int saveMode; };
    // Addresses and drive paths keep the Up URL button. A plain sentence and an empty preset
    // switch the dialog to save mode, in which the button carries the language file's save text.
    const Case cases[] = {
        {"www.example.com", 0}, {"C:", 0}, {"C:\\folder", 0}, {"a plain sentence", 1}, {"", 1},
    };
    for (const Case& c : cases) {
        TestInputDlg dlg;
        dlg.m_strValue = c.preset;
        std::string upText, caption, copyText;
        dlg.script = [&](Scripted<CInputDlg>& d) {
            upText = WindowText(d.Item(IDC_INPUT_UP_URL));
            caption = WindowText(d.m_hWnd);
            copyText = WindowText(d.Item(IDC_INPUT_COPY_SELECTED));
            d.PostMessage(WM_COMMAND, IDCANCEL);
        };
        dlg.DoModal();
        EXPECT_EQ(c.saveMode, dlg.m_bSaveMode) << c.preset;
        EXPECT_EQ(c.saveMode ? "保存" : "&Up URL", upText) << c.preset;
        EXPECT_EQ("输入", caption) << c.preset;
        EXPECT_EQ("复制选中(&C)", copyText) << c.preset;
    }
}

TEST(InputDlgTest, OpenFlagNamesTheOkButtonAndNoLanguageFileKeepsTheTemplateTexts)
{
    {
        LanguageLoaded language;
        TestInputDlg dlg;
        // With m_bOpen set, the OK button is expected to take the language file's open text.
        // EndDialog closes the dialog directly, without running the OK or Cancel handlers.
        dlg.m_bOpen = 1;
        std::string okText;
        dlg.script = [&](Scripted<CInputDlg>& d) {
            okText = WindowText(d.Item(IDOK));
            d.EndDialog(IDCANCEL);
        };
        dlg.DoModal();
        EXPECT_EQ("打开", okText);
    }
    // Without a language file the strings come from the string table, which the test
    // executable does not have: the buttons keep their template texts.
    TestInputDlg dlg;
    dlg.m_bOpen = 1;
    std::string okText, upText, caption;
    dlg.script = [&](Scripted<CInputDlg>& d) {
        okText = WindowText(d.Item(IDOK));
        upText = WindowText(d.Item(IDC_INPUT_UP_URL));
        caption = WindowText(d.m_hWnd);
        d.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
    // The empty preset still switches the dialog to save mode, even though no label changes.
    EXPECT_EQ(1, dlg.m_bSaveMode);
    EXPECT_EQ("&OK", okText);
    EXPECT_EQ("&Up URL", upText);
    EXPECT_EQ("Input", caption);
}

TEST(InputDlgTest, UpUrlGoesOneLevelUpAndSelectsTheWholeText)
{
    TestInputDlg dlg;
    dlg.m_strValue = "http://www.example.com/a/b.htm";
    std::vector<std::string> texts;
    DWORD selection = 0;
    HWND focus = nullptr, editHwnd = nullptr;
    dlg.script = [&](Scripted<CInputDlg>& d) {
        editHwnd = d.Item(IDC_INPUT_TEXT);
        // The focus starts on OK so that the check below proves the click moves it to the edit.
        SetFocus(d.Item(IDOK));
        d.Click(IDC_INPUT_UP_URL);
        texts.push_back(WindowText(d.Item(IDC_INPUT_TEXT)));
        selection = (DWORD)SendMessageA(d.Item(IDC_INPUT_TEXT), EM_GETSEL, 0, 0);
        focus = GetFocus();
        d.Click(IDC_INPUT_UP_URL);
        texts.push_back(WindowText(d.Item(IDC_INPUT_TEXT)));
        EXPECT_TRUE(d.Open()) << "Up URL never ends the dialog";
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("http://www.example.com/a/", texts[0]);
    EXPECT_EQ("http://www.example.com/", texts[1]);
    EXPECT_EQ(0u, LOWORD(selection));
    EXPECT_EQ(texts[0].size(), HIWORD(selection));
    EXPECT_EQ(editHwnd, focus) << "the edit takes the focus";
    // The posted IDOK takes the text left by the second click.
    EXPECT_STREQ("http://www.example.com/", dlg.m_strValue);
}

TEST(InputDlgTest, UpUrlLeavesATopAddressAlone)
{
    TestInputDlg dlg;
    // "about:blank" has no level to trim. The preset 2-2 selection surviving shows that the
    // handler neither changed the text nor reselected it. The selection variable starts at 1 so
    // that a script that never ran cannot match MAKELONG(2, 2).
    dlg.m_strValue = "about:blank";
    std::string text;
    DWORD selection = 1;
    dlg.script = [&](Scripted<CInputDlg>& d) {
        SendMessageA(d.Item(IDC_INPUT_TEXT), EM_SETSEL, 2, 2);
        d.Click(IDC_INPUT_UP_URL);
        text = WindowText(d.Item(IDC_INPUT_TEXT));
        selection = (DWORD)SendMessageA(d.Item(IDC_INPUT_TEXT), EM_GETSEL, 0, 0);
        d.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ("about:blank", text);
    EXPECT_EQ(MAKELONG(2, 2), (LONG)selection);
    EXPECT_EQ(0, dlg.m_bSaveMode);
}

TEST(InputDlgTest, ProposedFileNameStopsAtTheFirstForbiddenCharacter)
{
    struct Case { const char* text; const char* name; };
    // Two rules show up in these cases. When the text starts with a forbidden character, every
    // forbidden character becomes "_": "/a:b" gives "_a_b" and "\r\nx" gives "__x". Otherwise the
    // name is cut at the first forbidden one: "a/b:c" gives "a", and "what? now" gives "what".
    const Case cases[] = {
        {"a/b:c", "a"},
        {"/a:b", "_a_b"},
        {"a plain sentence", "a plain sentence"},
        {"第一行\r\n第二行", "第一行"},
        {"\r\nx", "__x"},
        {"what? now", "what"},
        {"<tag>|x", "_tag__x"},
        // Double-byte characters whose second byte is "\" or "|" are no separators.
        {"ab\x81\x5C" "cd", "ab\x81\x5C" "cd"},
        {"\x81\x5C" "x:y", "\x81\x5C" "x"},
        {"*\xD5\x7C" "|", "_\xD5\x7C" "_"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.name, ProposeFileNameForText(c.text)) << c.text;
}

TEST(InputDlgTest, SaveWritesTheTextToTheChosenFileAndEndsAsCancelled)
{
    LanguageLoaded language;
    // Any file left over from an earlier run is deleted, so the later read proves this run wrote
    // it.
    std::string path = TempPath("saved.txt");
    DeleteFileA(path.c_str());
    TestInputDlg dlg;
    // The preset is no address, so the Up URL button acts as save.
    dlg.m_strValue = "some/notes: 中文";
    dlg.chosenPath = path.c_str();
    dlg.script = [&](Scripted<CInputDlg>& d) {
        SetWindowTextA(d.Item(IDC_INPUT_TEXT), "line one\r\n第二行 with/slash");
        d.Click(IDC_INPUT_UP_URL);
        // If the save did not end the dialog, ending it with IDOK makes the IDCANCEL expectation
        // fail instead of leaving the test hanging.
        if (d.Open()) d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(1, dlg.chooseCalls);
    // The proposed name is the edit text cut at its line break, and the filter is the language
    // file's entry.
    EXPECT_STREQ("line one", dlg.proposedName);
    EXPECT_STREQ("文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||", dlg.filter);
    EXPECT_EQ("line one\r\n第二行 with/slash", plenqtest::ReadFileText(path));
    EXPECT_STREQ("some/notes: 中文", dlg.m_strValue) << "the dialog ended without taking the text";
    DeleteFileA(path.c_str());
}

TEST(InputDlgTest, SaveKeepsTheDialogOpenWhenCancelledOrNotWritten)
{
    struct Case { const char* what; std::string path; const char* text; int chooseCalls; };
    // A cancelled chooser and a path whose folder does not exist both leave the dialog open. Empty
    // text stops before the chooser is even called, which is why that case expects zero calls.
    const Case cases[] = {
        {"save dialog cancelled", "", "some text", 1},
        {"file cannot be opened", TempPath("no such folder\\x.txt"), "some text", 1},
        {"empty text", TempPath("never.txt"), "", 0},
    };
    for (const Case& c : cases) {
        TestInputDlg dlg;
        dlg.m_strValue = "not an address";
        dlg.chosenPath = c.path.c_str();
        bool stayedOpen = false;
        dlg.script = [&](Scripted<CInputDlg>& d) {
            SetWindowTextA(d.Item(IDC_INPUT_TEXT), c.text);
            d.Click(IDC_INPUT_UP_URL);
            stayedOpen = d.Open();
            // The posted IDOK then copies whatever is in the edit into m_strValue, which is why
            // every case expects its text there.
            d.PostMessage(WM_COMMAND, IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal()) << c.what;
        EXPECT_TRUE(stayedOpen) << c.what;
        EXPECT_EQ(c.chooseCalls, dlg.chooseCalls) << c.what;
        EXPECT_STREQ(c.text, dlg.m_strValue) << c.what << ": the text is still there";
        // No case may create this file, including the empty-text case that names it.
        EXPECT_FALSE(plenqtest::FileExists(TempPath("never.txt")));
    }
}

TEST(InputDlgTest, WriteTextToFileWritesExactlyTheBytes)
{
    std::string path = TempPath("bytes.txt");
    // The second write checks that the file is truncated first: a shorter text must fully replace
    // the three-byte "abc".
    ASSERT_TRUE(WriteTextToFile(path.c_str(), "abc"));
    ASSERT_TRUE(WriteTextToFile(path.c_str(), "中"));
    EXPECT_EQ("中", plenqtest::ReadFileText(path)) << "an existing file is emptied first";
    ASSERT_TRUE(WriteTextToFile(path.c_str(), ""));
    EXPECT_EQ("", plenqtest::ReadFileText(path));
    // A missing folder and an empty path are both expected to return FALSE, not to create
    // anything.
    EXPECT_FALSE(WriteTextToFile(TempPath("missing\\folder\\x.txt").c_str(), "x"));
    EXPECT_FALSE(WriteTextToFile("", "x"));
    DeleteFileA(path.c_str());
}

TEST(InputDlgTest, CopySelectedCopiesTheSelectionOrTheWholeTextAndEndsAsCancelled)
{
    struct Case { const char* text; int start, end; const char* copied; };
    // A zero-width selection copies the whole text. Selection ends count characters, not bytes.
    // For example, in "第一行\r\n第二行" positions 0 to 2 are the first line and positions 3 and 4 are
    // the line break, so 5 to 8 selects the second line.
    const Case cases[] = {
        {"http://example.com/page", 0, 0, "http://example.com/page"},
        {"http://example.com/page", 7, 18, "example.com"},
        {"http://example.com/page", 18, 7, "example.com"},  // the control orders the ends
        {"中文ABC字", 1, 4, "文AB"},
        {"第一行\r\n第二行", 5, 8, "第二行"},
    };
    for (const Case& c : cases) {
        // The clipboard is preset so that a copy which never happened shows up as "before".
        SetClipboardText("before");
        TestInputDlg dlg;
        dlg.m_strValue = c.text;
        dlg.script = [&](Scripted<CInputDlg>& d) {
            SendMessageA(d.Item(IDC_INPUT_TEXT), EM_SETSEL, (WPARAM)c.start, (LPARAM)c.end);
            d.Click(IDC_INPUT_COPY_SELECTED);
            // A dialog that is still open is ended with IDOK, so the IDCANCEL expectation catches
            // a copy that did not close it.
            if (d.Open()) d.EndDialog(IDOK);
        };
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << c.text;
        EXPECT_STREQ(c.copied, GetClipboardText()) << c.text << " " << c.start << "-" << c.end;
    }
}

// ---- Password dialog ----------------------------------------------------------------------

TEST(PasswordDlgTest, ExchangesPasswordAndRememberFlag)
{
    // setCheck -1 leaves the check box alone, and a null typed value leaves the preset password in
    // the edit. The box is expected to be visible only when m_bRemember starts at 1.
    struct Case { int rememberIn; const char* preset; const char* typed; int setCheck; int button;
                  bool boxVisible; const char* passwordOut; int rememberOut; };
    const Case cases[] = {
        {0, "", "s3cret", -1, IDOK, false, "s3cret", 0},
        {1, "", "密码pass", -1, IDOK, true, "密码pass", 1},
        {1, "", "x", BST_UNCHECKED, IDOK, true, "x", 0},
        {0, "old", nullptr, -1, IDOK, false, "old", 0},
        {1, "old", "new", BST_UNCHECKED, IDCANCEL, true, "old", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        TestPasswordDlg dlg;
        dlg.m_bRemember = c.rememberIn;
        dlg.m_strPassword = c.preset;
        bool boxVisible = false;
        std::string shown;
        LONG style = 0;
        LRESULT passwordChar = 0;
        dlg.script = [&](Scripted<CPasswordDlg>& d) {
            // All of these are read before the script types anything, so they reflect what the
            // dialog set up from its members.
            boxVisible = IsWindowVisible(d.Item(IDC_PASSWORD_REMEMBER)) != FALSE;
            shown = WindowText(d.Item(IDC_PASSWORD_TEXT));
            style = GetWindowLongA(d.Item(IDC_PASSWORD_TEXT), GWL_STYLE);
            passwordChar = SendMessageA(d.Item(IDC_PASSWORD_TEXT), EM_GETPASSWORDCHAR, 0, 0);
            if (c.typed) SetWindowTextA(d.Item(IDC_PASSWORD_TEXT), c.typed);
            if (c.setCheck >= 0) SendMessageA(d.Item(IDC_PASSWORD_REMEMBER), BM_SETCHECK, (WPARAM)c.setCheck, 0);
            d.PostMessage(WM_COMMAND, (WPARAM)c.button);
        };
        EXPECT_EQ(c.button, dlg.DoModal());
        EXPECT_EQ(c.boxVisible, boxVisible);
        EXPECT_EQ(c.preset, shown);
        EXPECT_TRUE(style & ES_PASSWORD);
        EXPECT_NE(0, passwordChar) << "the password is masked";
        EXPECT_STREQ(c.passwordOut, dlg.m_strPassword);
        EXPECT_EQ(c.rememberOut, dlg.m_bRemember);
    }
}

TEST(PasswordDlgTest, TranslatesFromTheLanguageFile)
{
    LanguageLoaded language;
    TestPasswordDlg dlg;
    dlg.m_bRemember = 1;
    std::string caption, box;
    dlg.script = [&](Scripted<CPasswordDlg>& d) {
        caption = WindowText(d.m_hWnd);
        box = WindowText(d.Item(IDC_PASSWORD_REMEMBER));
        d.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ("输入密码", caption);
    EXPECT_EQ("记住密码", box);
}

// ---- Column-sorting list ------------------------------------------------------------------

namespace {

class ColumnSortListTest : public ::testing::Test
{
protected:
    // One host for the suite: taking a top-level window down is slow under Wine.
    static void SetUpTestSuite()
    {
        host = new HostWnd;
        host->Create();
    }
    static void TearDownTestSuite()
    {
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(host && host->m_hWnd);
        RECT rc = {0, 0, 380, 260};
        // Each test gets a fresh report list with three columns and six rows.
        ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT, rc, host, 1500));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Number", LVCFMT_LEFT, 80);
        list.InsertColumn(2, "Other", LVCFMT_LEFT, 80);
        const char* rows[][3] = {
            {"banana", "10", "b"}, {"Apple", "9", "c"}, {"_under", "100", "a"},
            {"apple2", "2", "e"},  {"中文", "1", "d"},  {"Cherry", "20", "f"},
        };
        for (int i = 0; i < 6; ++i) {
            list.InsertItem(i, rows[i][0]);
            list.SetItemText(i, 1, rows[i][1]);
            list.SetItemText(i, 2, rows[i][2]);
        }
        // As the FindItemByData test checks, this gives each row its insertion index as item data:
        // "_under" gets 2 and "中文" gets 4.
        list.RenumberItems();
        plenqtest::PumpMessages();
    }
    void TearDown() override { list.DestroyWindow(); }

    // A real click on the column's header item.
    void ClickHeader(int column)
    {
        HWND header = list.GetHeaderCtrl();
        RECT rc = {};
        SendMessageA(header, HDM_GETITEMRECT, (WPARAM)column, (LPARAM)&rc);
        LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(header, WM_LBUTTONUP, 0, at);
        plenqtest::PumpMessages();
    }
    // Reads one column's texts from top to bottom, to compare with an expected order.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column).str());
        return texts;
    }

    static HostWnd* host;
    CColumnSortListCtrl list;
};

HostWnd* ColumnSortListTest::host = nullptr;

}  // namespace

TEST_F(ColumnSortListTest, ClicksSortByTheColumnTextAndToggleTheDirection)
{
    using Texts = std::vector<std::string>;
    struct Step { int column; int ascending; int sortColumn; Texts order; };
    // "_" is 0x5F, which lies between "Z" (0x5A) and "a" (0x61). "_under" sorts before "Apple"
    // only if letters are compared as lowercase. The non-ASCII name sorts last.
    const Texts byName = {"_under", "Apple", "apple2", "banana", "Cherry", "中文"};
    const Texts byNameDown(byName.rbegin(), byName.rend());
    const Step steps[] = {
        {0, 1, 0, byName},                                     // first click on column 0: ascending
        {0, 0, 0, byNameDown},                                 // the same column again: descending
        {0, 1, 0, byName},
        {1, 1, 1, {"1", "10", "100", "2", "20", "9"}},         // numbers compare as text
        {1, 0, 1, {"9", "20", "2", "100", "10", "1"}},
        {2, 1, 2, {"a", "b", "c", "d", "e", "f"}},             // a new column starts ascending
    };
    int n = 0;
    for (const Step& s : steps) {
        ClickHeader(s.column);
        EXPECT_EQ(s.ascending, list.m_bAscending) << "step " << n;
        EXPECT_EQ(s.sortColumn, list.m_nSortColumn) << "step " << n;
        // The expected order is checked only for the clicked column. Whether whole rows moved is
        // checked after the loop.
        EXPECT_EQ(s.order, Column(s.column)) << "step " << n;
        ++n;
    }
    // The rows moved whole: each name still has its number.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CString name = list.GetItemText(i, 0), number = list.GetItemText(i, 1);
        if (name == "banana") {
            EXPECT_STREQ("10", number);
        }
        if (name == "中文") {
            EXPECT_STREQ("1", number);
        }
    }
}

TEST_F(ColumnSortListTest, FirstClickOnAnotherColumnOfANewListSortsAscending)
{
    // A fresh list's first click on a column other than 0 must sort ascending, with no toggle from
    // any earlier state.
    ClickHeader(2);
    EXPECT_EQ(1, list.m_bAscending);
    EXPECT_EQ(2, list.m_nSortColumn);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e", "f"}), Column(2));
}

TEST_F(ColumnSortListTest, FindItemByDataFollowsTheRowsAndRenumberResets)
{
    ClickHeader(0);  // ascending by name: "_under" (data 2) comes first
    EXPECT_EQ(0, list.FindItemByData(2));
    EXPECT_EQ(5, list.FindItemByData(4));  // "中文" sorts after the ASCII names
    EXPECT_EQ(-1, list.FindItemByData(99));
    list.RenumberItems();
    // After renumbering, the item data follows the sorted positions again, not the insertion
    // order.
    for (int i = 0; i < list.GetItemCount(); ++i) EXPECT_EQ((DWORD_PTR)i, list.GetItemData(i));
}

TEST(ColumnSortCompareTest, FoldsOnlyAsciiLetters)
{
    struct Case { const char* a; const char* b; int sign; };
    // "_" sorting before both "a" and "A" shows that letters are folded to lowercase before
    // comparing. "z" before "中" shows that bytes above 0x7F compare higher than ASCII.
    const Case cases[] = {
        {"abc", "ABC", 0},  {"abc", "abd", -1}, {"Abd", "abc", 1},  {"ab", "abc", -1},
        {"_", "a", -1},     {"_", "A", -1},     {"z", "中", -1},    {"", "", 0},
        {"\xC4\xE3", "\xC4\xE3", 0},
    };
    for (const Case& c : cases) {
        int r = CColumnSortListCtrl::CompareTexts(c.a, c.b);
        // Only the sign is compared, because the function may return any magnitude.
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b;
    }
}

// ---- Link label ---------------------------------------------------------------------------

namespace {

// The label with the tab and mail hand-offs recorded instead of performed.
class TestLink : public CHyperlinkStatic
{
public:
    using CHyperlinkStatic::GetDrawTextFormat;
    int opened = 0, mailed = 0;
    CString openedAddress;

protected:
    void OpenLinkAddress() override { ++opened; openedAddress = m_strAddress; }
    void StartMail() override { ++mailed; }
};

class HyperlinkTest : public ::testing::Test
{
protected:
    // One host for the suite. Each test's labels are children of it, and the test destroys them.
    static void SetUpTestSuite()
    {
        hostWnd = new HostWnd;
        hostWnd->Create();
    }
    static void TearDownTestSuite()
    {
        hostWnd->DestroyWindow();
        delete hostWnd;
        hostWnd = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(hostWnd && hostWnd->m_hWnd);
        hostWnd->notices.clear();
        // The font is non-antialiased so that glyph pixels come out in exactly the text colour
        // that CountPixels looks for. It is bold, which the subclassing test reads back as the
        // label's weight.
        font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
    }
    // The labels are destroyed before the font is deleted, because they were given the font
    // through WM_SETFONT.
    void TearDown() override
    {
        // The labels go with their objects; the font after them.
        for (HWND h : made)
            if (IsWindow(h)) DestroyWindow(h);
        plenqtest::PumpMessages(10);
        if (font) DeleteObject(font);
    }
    // A dialog-style static, subclassed as a dialog's DDX_Control does.
    HWND MakeStatic(CHyperlinkStatic& link, const char* text, DWORD style = SS_LEFT)
    {
        HWND h = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 40, host.m_hWnd,
                                 (HMENU)1200, GetModuleHandleA(nullptr), nullptr);
        made.push_back(h);
        SendMessageA(h, WM_SETFONT, (WPARAM)font, FALSE);
        EXPECT_TRUE(link.SubclassWindow(h));
        return h;
    }
    // Text pixels of a colour over the label.
    int CountPixels(HWND h, COLORREF colour)
    {
        Repaint(h);
        return CaptureClient(h).Count(colour);
    }

    static HostWnd* hostWnd;
    // Bound when each fixture object is built. gtest runs SetUpTestSuite before that, so hostWnd
    // is already set.
    HostWnd& host = *hostWnd;
    HFONT font = nullptr;
    std::vector<HWND> made;
};

HostWnd* HyperlinkTest::hostWnd = nullptr;

}  // namespace

TEST_F(HyperlinkTest, SubclassingTakesTheFontAndGivesAnEmptyLabelItsAddress)
{
    CHyperlinkStatic link;
    link.m_strAddress = "http://www.example.com/";
    HWND h = MakeStatic(link, "");
    // An empty label takes its address as its text.
    EXPECT_EQ("http://www.example.com/", WindowText(h));
    EXPECT_NE(nullptr, link.m_linkFont.m_hObject);
    // The label replaces the window's font with its own link font and copies the weight from the
    // font it found.
    EXPECT_EQ((HFONT)link.m_linkFont.m_hObject, (HFONT)SendMessageA(h, WM_GETFONT, 0, 0));
    EXPECT_EQ(FW_BOLD, link.m_logFont.lfWeight);
    EXPECT_EQ(0, link.m_logFont.lfUnderline) << "option bit 0x01 is off";
    EXPECT_NE(nullptr, link.m_textFont.m_hObject);
    EXPECT_EQ(1, SendMessageA(link.m_toolTip.m_hWnd, TTM_GETTOOLCOUNT, 0, 0));

    CHyperlinkStatic labelled;
    labelled.m_strAddress = "http://x/";
    // The first label is destroyed before the second one is made at the same place with the same
    // ID.
    DestroyWindow(h);
    h = MakeStatic(labelled, "关于");
    EXPECT_EQ("关于", WindowText(h));
}

TEST_F(HyperlinkTest, SettersChangeTheFontDescriptionAndChain)
{
    CHyperlinkStatic link;
    MakeStatic(link, "Text");
    // Each setter returns the label, so calls chain. LOGFONT angles are in tenths of a degree, so
    // a rotation of 90 gives 900.
    link.SetBoldFont(FALSE).SetItalicFont(TRUE).SetUnderlined(TRUE).SetRotation(90, TRUE);
    EXPECT_EQ(FW_NORMAL, link.m_logFont.lfWeight);
    EXPECT_TRUE(link.m_logFont.lfItalic);
    EXPECT_TRUE(link.m_logFont.lfUnderline);
    EXPECT_EQ(900, link.m_logFont.lfEscapement);
    EXPECT_EQ(900, link.m_logFont.lfOrientation);
    EXPECT_EQ(1, link.m_bRotate);

    link.SetFaceName("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", GB2312_CHARSET);
    // lfFaceName holds 32 bytes including the terminator, so a longer name is cut to 31
    // characters.
    EXPECT_EQ(31u, strlen(link.m_logFont.lfFaceName));
    EXPECT_EQ(GB2312_CHARSET, link.m_logFont.lfCharSet);
    // 15 double-byte characters fill 30 bytes; the 16th would split at byte 31.
    link.SetFaceName("宋体宋体宋体宋体宋体宋体宋体宋体", GB2312_CHARSET);
    EXPECT_EQ(30u, strlen(link.m_logFont.lfFaceName));

    link.SetFaceName("Arial", ANSI_CHARSET).SetPointSize(20);
    CFont expected;
    // CreatePointFont takes tenths of a point, so 200 means 20 points, matching SetPointSize(20).
    ASSERT_TRUE(expected.CreatePointFont(200, "Arial"));
    LOGFONTA lf = {};
    expected.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, link.m_logFont.lfHeight);

    HWND h = link.m_hWnd;
    link.SetSunkenEdge(TRUE).SetThinBorder(TRUE).SetTransparentMode(FALSE);
    EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "added in either case";
    link.SetSunkenEdge(FALSE).SetThinBorder(FALSE);
    EXPECT_FALSE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & WS_BORDER);
}

TEST_F(HyperlinkTest, ColourQueryAnswersBlueThenTealWithATransparentBackground)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "Link");
    HDC dc = GetDC(h);
    // The mode is made opaque first, so a TRANSPARENT mode afterwards proves that the label set
    // it.
    SetBkMode(dc, OPAQUE);
    // The query goes to the host, and the test expects the label's answer back. Before an address
    // is set, that answer is a null brush with blue text.
    LRESULT brush = SendMessageA(host.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)h);
    EXPECT_EQ((LRESULT)GetStockObject(NULL_BRUSH), brush);
    EXPECT_EQ(RGB(0, 0, 255), GetTextColor(dc));
    EXPECT_EQ(TRANSPARENT, GetBkMode(dc));

    link.SetLinkAddress("http://www.example.com/");
    SendMessageA(host.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)h);
    // Once the label has an address, the same query gives teal text.
    EXPECT_EQ(RGB(0, 128, 128), GetTextColor(dc));
    ReleaseDC(h, dc);
}

TEST_F(HyperlinkTest, SetLinkAddressShowsTheLabelAndSetsTheTooltipText)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "Link");
    ShowWindow(h, SW_HIDE);
    link.SetLinkAddress("http://www.example.com/page");
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(1, link.m_bAddressSet);
    char text[256] = "";
    TTTOOLINFOA ti = {};
    // Asks the tooltip for the text of the tool registered on the label's window with ID 1. The V2
    // size matches the fields this query fills.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = h;
    ti.uId = 1;
    ti.lpszText = text;
    SendMessageA(link.m_toolTip.m_hWnd, TTM_GETTEXTA, sizeof text, (LPARAM)&ti);
    EXPECT_STREQ("http://www.example.com/page", text);

    // A label with no window still records the address and the flag.
    CHyperlinkStatic unattached;
    unattached.SetLinkAddress("x");
    EXPECT_EQ(1, unattached.m_bAddressSet);
    EXPECT_STREQ("x", unattached.m_strAddress);
}

TEST_F(HyperlinkTest, PaintsTextAndBackgroundInItsColours)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "MMMM");
    const COLORREF background = RGB(200, 30, 30), text = RGB(20, 20, 220);
    link.SetBackground(background, 0, 0).SetTextColour(text);
    Repaint(h);
    Capture c = CaptureClient(h);
    // The bottom-right corner is sampled because the text in the top-left does not reach it.
    EXPECT_EQ(background, c.At(c.width - 1, c.height - 1));
    EXPECT_GT(c.Count(text), 20);

    // Raised text adds a copy in the highlight colour.
    link.SetHighlightColour(RGB(255, 255, 0)).SetRaisedText(TRUE, TRUE);
    EXPECT_GT(CountPixels(h, RGB(255, 255, 0)), 20);
    link.SetRaisedText(FALSE, FALSE);
    EXPECT_EQ(0, CountPixels(h, RGB(255, 255, 0)));

    // Rotated text is drawn about the centre.
    link.SetRotation(90, TRUE);
    // Rotated text must still land inside the label to be counted.
    EXPECT_GT(CountPixels(h, text), 20);
    link.SetRotation(0, FALSE);

    // Transparent mode paints no background of its own.
    link.SetTransparentMode(TRUE);
    // With transparent mode on, not one pixel of the label's red background may remain.
    EXPECT_EQ(0, CountPixels(h, background));
}

TEST_F(HyperlinkTest, TextFormatFollowsTheStaticAlignment)
{
    struct Case { DWORD style; const char* text; UINT format; };
    // SS_LEFT and DT_LEFT are both 0, so a left label only adds word breaking, and
    // SS_LEFTNOWORDWRAP drops it. A tab adds DT_EXPANDTABS. With SS_CENTERIMAGE, single-line text
    // is centred both ways on one line regardless of the horizontal style, while text with a line
    // break is only centred horizontally.
    const Case cases[] = {
        {SS_LEFT, "a", DT_WORDBREAK},
        {SS_CENTER, "a", DT_CENTER | DT_WORDBREAK},
        {SS_RIGHT, "a", DT_RIGHT | DT_WORDBREAK},
        {SS_LEFTNOWORDWRAP, "a", DT_LEFT},
        {SS_RIGHT, "a\tb", DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFT | SS_CENTERIMAGE, "a\tb", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {SS_RIGHT | SS_CENTERIMAGE, "a\r\nb", DT_CENTER},
    };
    for (const Case& c : cases) {
        TestLink link;
        HWND h = MakeStatic(link, c.text, c.style);
        EXPECT_EQ(c.format, link.GetDrawTextFormat(c.text)) << c.style << " " << c.text;
        DestroyWindow(h);
    }
}

TEST_F(HyperlinkTest, GradientRunsFromLeftToRight)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "");
    // The third argument switches the background from a solid fill to the black-to-magenta
    // gradient.
    link.SetBackground(RGB(0, 0, 0), RGB(250, 0, 250), 1);
    Repaint(h);
    Capture c = CaptureClient(h);
    EXPECT_EQ(RGB(0, 0, 0), c.At(0, 0));
    EXPECT_EQ(c.At(0, 0), c.At(0, c.height - 1)) << "bands are full height";
    int previous = -1;
    // Red is sampled every 10 pixels along the middle row and must never decrease.
    for (int x = 0; x < c.width; x += 10) {
        int red = GetRValue(c.At(x, c.height / 2));
        EXPECT_GE(red, previous) << x;
        previous = red;
    }
    EXPECT_GT(GetRValue(c.At(c.width - 1, 0)), 230);
}

TEST(HyperlinkGradientTest, BandsUseFixedPointStepsAndTheLastEndsAtTheRightEdge)
{
    struct Case { int width; int count; int x; int red; };
    // Red steps by 250 divided by the band count. Ten pixels cannot hold 100 bands, so the count
    // drops to 10, each band is 1 pixel wide, and x = 9 gets 9 × 25 = 225. At 250 pixels each band
    // is 2.5 wide, so x = 3 falls in band 1 (2.5, truncated to 2) and x = 249 in band 99 (247).
    const Case cases[] = {
        {10, 100, 0, 0},    {10, 100, 1, 25},   {10, 100, 9, 225},   // count cut to the width
        {250, 100, 0, 0},   {250, 100, 3, 2},   {250, 100, 249, 247}, // 2.5 per band; wide last band
        {1, 100, 0, 0},
    };
    for (const Case& c : cases) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, c.width, 4);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT rc = {0, 0, c.width, 4};
        // The bitmap is filled white first, so any pixel the gradient missed would read 255 rather
        // than its expected red.
        FillRect(dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
        CHyperlinkStatic::PaintGradient(dc, rc, RGB(0, 0, 0), RGB(250, 0, 0), c.count);
        COLORREF at = GetPixel(dc, c.x, 3);
        EXPECT_EQ(c.red, GetRValue(at)) << c.width << " at " << c.x;
        EXPECT_EQ(0, GetGValue(at)) << c.width << " at " << c.x;
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
}

TEST_F(HyperlinkTest, TextFlashShowsTheTextEveryOtherTick)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "MMMM");
    const COLORREF text = RGB(220, 20, 20);
    link.SetBackground(RGB(255, 255, 255), 0, 0).SetTextColour(text).SetTextFlashing(TRUE);
    // Turning flashing on starts the label's timer.
    EXPECT_EQ(1, link.m_bTimerStarted);
    EXPECT_EQ(0, CountPixels(h, text)) << "phase 0 hides the text";
    // Timer ID 1 is sent by hand, so each tick flips the phase without waiting. Odd ticks show the
    // text and even ticks hide it.
    SendMessageA(h, WM_TIMER, 1, 0);
    EXPECT_GT(CountPixels(h, text), 20);
    SendMessageA(h, WM_TIMER, 1, 0);
    EXPECT_EQ(0, CountPixels(h, text));

    // The real timer flips the phase by itself.
    int phase = link.m_nFlashPhase;
    // Then the real timer must flip the phase by itself within 1.5 seconds of pumping.
    EXPECT_TRUE(plenqtest::WaitFor([&] { plenqtest::PumpMessages(10); return link.m_nFlashPhase != phase; }, 1500));

    link.SetTextFlashing(FALSE);
    // Switching flashing off resets the kind to 0, after which ticks leave the text visible.
    EXPECT_EQ(0, link.m_nFlashKind);
    for (int tick = 0; tick < 2; ++tick) {
        SendMessageA(h, WM_TIMER, 1, 0);
        EXPECT_GT(CountPixels(h, text), 20) << "visible whatever the phase";
    }

    // The background flash changes nothing that is drawn; switching it off keeps the kind.
    link.SetBackgroundFlashing(TRUE);
    EXPECT_EQ(2, link.m_nFlashKind);
    EXPECT_GT(CountPixels(h, text), 20);
    link.SetBackgroundFlashing(FALSE);
    EXPECT_EQ(2, link.m_nFlashKind);
}

TEST_F(HyperlinkTest, PressAndReleaseFollowTheLinkKind)
{
    struct Case { const char* what; int kind; BOOL notify; const char* address;
                  size_t notices; int mailed; int opened; };
    // A web link opens its address even when it also notifies. It opens nothing without an
    // address. A mail link starts mail and also opens an address if it has one, but when it
    // notifies it does neither.
    const Case cases[] = {
        {"web link", 1, FALSE, "http://www.example.com/", 0, 0, 1},
        {"web link without address", 1, FALSE, "", 0, 0, 0},
        {"web link notifying", 1, TRUE, "http://www.example.com/", 1, 0, 1},
        {"mail link", 2, FALSE, "", 0, 1, 0},
        {"mail link with address", 2, FALSE, "http://www.example.com/", 0, 1, 1},
        {"mail link notifying", 2, TRUE, "", 1, 0, 0},
    };
    for (const Case& c : cases) {
        host.notices.clear();
        TestLink link;
        HWND h = MakeStatic(link, "someone@example.com");
        if (c.kind == 1) link.SetWebLink(TRUE, c.notify);
        else link.SetMailtoLink(TRUE, c.notify);
        if (*c.address) link.SetLinkAddress(c.address);
        // Setting a link kind is expected to add SS_NOTIFY, so the static reports clicks.
        EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & SS_NOTIFY) << c.what;

        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(0, link.opened) << c.what << ": nothing opens on press";
        SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ASSERT_EQ(c.notices, host.notices.size()) << c.what;
        if (c.notices) {
            EXPECT_EQ(1200u, host.notices[0].wParam);
            EXPECT_EQ(h, host.notices[0].header.hwndFrom);
            EXPECT_EQ(1200u, host.notices[0].header.idFrom);
            // The notice names the label as its sender and carries its ID, 1200.
            EXPECT_EQ(0x8200u, host.notices[0].header.code);
        }
        EXPECT_EQ(c.mailed, link.mailed) << c.what;
        EXPECT_EQ(c.opened, link.opened) << c.what;
        if (c.opened) {
            EXPECT_STREQ(c.address, link.openedAddress);
        }
        DestroyWindow(h);
        plenqtest::PumpMessages(10);
    }
}

TEST_F(HyperlinkTest, ClearingTheLinkRemovesNotifyAndWithoutAMainWindowNothingOpens)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "Link");
    // This suite never sets a main window, and the release must still return without harm.
    link.SetWebLink(TRUE, FALSE).SetLinkAddress("http://www.example.com/");
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));  // no main frame: quietly nothing
    EXPECT_TRUE(IsWindow(h));
    link.SetWebLink(FALSE, FALSE);
    // Clearing the link removes SS_NOTIFY and resets the kind to 0.
    EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & SS_NOTIFY);
    EXPECT_EQ(0, link.m_nLinkKind);
}

TEST_F(HyperlinkTest, LinkCursorShowsOverTheLabelWhenLoaded)
{
    CHyperlinkStatic link;
    HWND h = MakeStatic(link, "Link");
    link.SetWebLink(TRUE, FALSE);
    // The cursor is read before and after a second load, which must not replace it. It may be null
    // on this system, which the branch below allows for.
    HCURSOR cursor = CHyperlinkStatic::GetLinkCursor();
    CHyperlinkStatic::LoadHandCursor();
    EXPECT_EQ(cursor, CHyperlinkStatic::GetLinkCursor()) << "loaded once";
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // Simulates the mouse moving over the label's client area. When a cursor was loaded, the label
    // claims the message and shows that cursor.
    LRESULT answer = SendMessageA(h, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    if (cursor) {
        EXPECT_EQ(TRUE, answer);
        EXPECT_EQ(cursor, GetCursor());
    } else {
        // This system's help program has no hand cursor: the default cursor stays.
        EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
    }
}

// ---- Drag image ---------------------------------------------------------------------------

namespace {

class DragImgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GDI+ is started in each test and shut down only after the image is deleted, because GDI+
        // objects must not outlive the shutdown.
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&token, &input, nullptr));
        ASSERT_TRUE(mainWnd && mainWnd->m_hWnd);
        // The host becomes the application's main window, whose rectangle the drag window checks
        // the cursor against.
        theApp.m_pMainWnd = mainWnd;
        // A topmost popup of 140 by 140, the same size as the test image.
        ASSERT_TRUE(drag.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "static", "", WS_POPUP | SS_SIMPLE, 0, 0, 140,
                                  140, nullptr, nullptr));
    }
    void TearDown() override
    {
        theApp.m_pMainWnd = nullptr;
        drag.DestroyWindow();
        drag.ClearImage();
        Gdiplus::GdiplusShutdown(token);
    }
    static void SetUpTestSuite()
    {
        mainWnd = new HostWnd;
        mainWnd->Create(0, 0, 500, 400);
    }
    static void TearDownTestSuite()
    {
        mainWnd->DestroyWindow();
        delete mainWnd;
        mainWnd = nullptr;
    }
    // Blue, with a red square from (20, 20) to (39, 39).
    Gdiplus::Image* MakeImage()
    {
        auto* bmp = new Gdiplus::Bitmap(140, 140, PixelFormat32bppARGB);
        Gdiplus::Graphics g(bmp);
        Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255)), red(Gdiplus::Color(255, 255, 0, 0));
        g.FillRectangle(&blue, 0, 0, 140, 140);
        g.FillRectangle(&red, 20, 20, 20, 20);
        return bmp;
    }
    // What the owner does on a drag movement.
    void ShowAtCursor()
    {
        CSingleLock lock(&drag.m_lock, TRUE);
        if (!drag.m_pImage) drag.m_pImage = MakeImage();
        if (drag.m_pImage) {
            POINT pt;
            GetCursorPos(&pt);
            SetWindowPos(drag.m_hWnd, HWND_TOPMOST, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    }

    ULONG_PTR token = 0;
    static HostWnd* mainWnd;
    CDragImgStatic drag;
};

HostWnd* DragImgTest::mainWnd = nullptr;

}  // namespace

TEST_F(DragImgTest, DrawsTheImageAndShiftsItOutsideTheMainWindow)
{
    // The drawing surface already exists once CreateEx returns, before any image or paint.
    ASSERT_NE(nullptr, drag.m_pSurface) << "the surface is made at creation";
    struct Case { const char* where; POINT cursor; COLORREF at21, at40; };
    // The main window covers (0, 0) to (500, 400). At (700, 600) the cursor is outside, and the
    // image is drawn shifted down and right: pixel (21, 21) turns blue while (40, 40) turns red,
    // so the red square at 20-39 has moved by between 2 and 20 pixels.
    const Case cases[] = {
        {"inside the main window", {200, 150}, RGB(255, 0, 0), RGB(0, 0, 255)},
        {"outside the main window", {700, 600}, RGB(0, 0, 255), RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetCursorPos(c.cursor.x, c.cursor.y));
        plenqtest::PumpMessages(20);
        ShowAtCursor();
        EXPECT_TRUE(IsWindowVisible(drag.m_hWnd)) << c.where;
        RECT rc;
        GetWindowRect(drag.m_hWnd, &rc);
        // In both cases the window's top-left sits exactly on the cursor. The shift shows only in
        // the pixels.
        EXPECT_EQ(c.cursor.x, rc.left) << c.where;
        EXPECT_EQ(c.cursor.y, rc.top) << c.where;
        Repaint(drag.m_hWnd);
        Capture cap = CaptureClient(drag.m_hWnd);
        ASSERT_EQ(140, cap.width);
        EXPECT_EQ(RGB(0, 0, 255), cap.At(100, 100)) << c.where;
        EXPECT_EQ(c.at21, cap.At(21, 21)) << c.where;
        EXPECT_EQ(c.at40, cap.At(40, 40)) << c.where;
    }
}

TEST_F(DragImgTest, ClearImageHidesTheWindowAndDeletesTheImage)
{
    SetCursorPos(200, 150);
    ShowAtCursor();
    ASSERT_NE(nullptr, drag.m_pImage);
    // ClearImage deletes the image, sets the pointer to null and hides the window.
    drag.ClearImage();
    EXPECT_EQ(nullptr, drag.m_pImage);
    EXPECT_FALSE(IsWindowVisible(drag.m_hWnd));
    // Painting without an image draws nothing and does not fail.
    ShowWindow(drag.m_hWnd, SW_SHOWNOACTIVATE);
    Repaint(drag.m_hWnd);
    EXPECT_TRUE(IsWindow(drag.m_hWnd));
    drag.ClearImage();
}

TEST_F(DragImgTest, MovingTheWindowNeedsNoHandlingAndDestroyingReleasesTheSurface)
{
    SetCursorPos(200, 150);
    ShowAtCursor();
    // The window is moved without any drag code involved, to show that moving needs no handling.
    SetWindowPos(drag.m_hWnd, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    plenqtest::PumpMessages(20);
    RECT rc;
    GetWindowRect(drag.m_hWnd, &rc);
    EXPECT_EQ(50, rc.left);
    drag.DestroyWindow();
    // Destroying the window releases the surface but keeps the image. TearDown's ClearImage then
    // deletes it before GDI+ shuts down.
    EXPECT_EQ(nullptr, drag.m_pSurface);
    EXPECT_NE(nullptr, drag.m_pImage) << "the image stays until ClearImage or the destructor";
}
