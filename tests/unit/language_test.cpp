// Language files: the lookup rules, strings, dialogs, menus and the command chooser.
#include <gtest/gtest.h>
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/ControlCallbacks.h"
#include "frame/ControlWiring.h"
#include "options/GestureProp.h"
#include "app/PlenqExplorerApp.h"
#include "TestSupport.h"
#include <string>
#include <vector>

namespace {

// A crafted language file. Narrow literals are GBK, as a real language file is.
const char kLanguageText[] =
    "[Information]\r\n"
    "Language=Test\r\n"
    "[First]\r\n"
    "A=alpha\r\n"
    "Key=value one\r\n"
    "Empty=\r\n"
    " Indented=not at the start of its line\r\n"
    "xKey=another key\r\n"
    "Bracket=ends here]\r\n"
    "After=beyond the bracket\r\n"
    "[Second]\r\n"
    "Only=second\r\n"
    "key=lower\r\n"
    "Cut=中文abc\r\n"
    "Trail=\xB5\x5D\r\n"  // a double-byte character whose trail byte is "]"
    "Later=after the trail byte\r\n"
    "[StringTable]\r\n"
    "57344=Plenq\\r\\nline\\ttab\r\n"
    "61348=无\r\n"
    "900=消息\\n第二行\r\n"
    "901=\x95\x5C" "n\\n\r\n"  // a double-byte character whose trail byte is a backslash, then "n"
    "[StringGeneral]\r\n"
    "1=确定\r\n"
    "2=取消\r\n"
    "[DialogTest]\r\n"
    "Caption=测试对话框\r\n"
    "1=never used\r\n"
    "-1=never used either\r\n"
    "65535=nor this\r\n"
    "1001=第一行\\r\\n第二行\r\n"
    "1002=\\nA\\nB\r\n"
    "1004=plain \\t text\r\n"
    "[MenuTest]\r\n"
    "X0=文件(&F)\r\n"
    "X0X2=最近\r\n"
    "101=一\r\n"
    "102=退出(&X)\\tAlt+F4\r\n"
    "103=直接\r\n"
    "X2X1=深\r\n"
    "105=更深\r\n"
    "[MenuDeep]\r\n"
    "X0X0X0X0X0X0X0=level seven\r\n"
    "X0X0X0X0X0X0X0X0=level eight\r\n"
    "[MenuMain]\r\n"
    "X0=文件(&F)\r\n"
    "X0X0=新建(&N)\r\n"
    "32772=空白页(&B)\r\n"
    "57665=退出(&X)\r\n"
    "X1=查看(&V)\r\n"
    "32845=全屏(&F)\\tF11\r\n"
    "[Last]\r\n"
    "End=no line break";

// Appends the name to the folder that GetTempPathA reports. That folder string ends with a
// backslash, so plain concatenation gives a full path.
std::string TempFile(const char* name)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// The menu that the controls take for the main window's, as the frame's callback hands it out.
HMENU g_mainMenu = nullptr;
// Stores the menu in a global and installs a captureless lambda that reads that global each time
// it is called. The controls then get whatever menu the test installed last, and passing nullptr
// makes the callback hand out no menu.
void UseMainMenu(HMENU menu)
{
    g_mainMenu = menu;
    g_controlCallbacks.pfnMainMenu = [] { return g_mainMenu; };
}

// Every test starts with kLanguageText loaded and the flag set. TearDown undoes everything a test
// may change in the globals theApp and g_controlCallbacks, the message-box hook and the temporary
// file. That way no test sees another's language text, callbacks or hook.
class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame hands the controls its callbacks and the menus' pictures.
        m_savedCallbacks = g_controlCallbacks;
        // The owner-drawn menu tests need the frame's icon table. Without it, the records' image
        // numbers could not be checked.
        g_controlCallbacks.pMenuIcons = &FrameMenuIcons();
        // No main menu is installed until a test needs GetMenuCommandText or FillCommandCombo.
        UseMainMenu(nullptr);
        // Loads the crafted text. Tests that call Load again replace it, because every call writes
        // the same file and reloads it.
        Load(kLanguageText);
    }
    void TearDown() override
    {
        // The loaded text is released before the flag is cleared, so the next test starts from
        // nothing loaded.
        FreeLanguageText();
        theApp.m_bLangLoaded = 0;
        g_controlCallbacks = m_savedCallbacks;
        g_mainMenu = nullptr;
        // Removes the recording hook so message boxes in later tests are not captured into
        // g_lastBox.
        AfxSetMessageBoxHook(nullptr);
        ::DeleteFileA(m_path.c_str());
    }
    // The flag is set to 1 before loading because LoadLanguageFile reads only while it is set, as
    // LoadingFollowsTheFlag shows. The assertion afterwards confirms the file was read, since a
    // failed or empty read clears the flag.
    void Load(const std::string& text)
    {
        m_path = TempFile("plenq_language_test.ini");
        ASSERT_TRUE(plenqtest::WriteFileText(m_path, text));
        theApp.m_bLangLoaded = 1;
        LoadLanguageFile(m_path.c_str());
        ASSERT_EQ(1, theApp.m_bLangLoaded);
    }
    std::string m_path;
    ControlCallbacks m_savedCallbacks = {};
};

// Returns the value as text and, through length, the count GetLangValue reported. The test
// compares that count with strlen of the expected text, so it must equal the bytes written,
// without the terminator.
std::string Lookup(const char* section, const char* key, const char* def = nullptr, int max = 512,
                   int* length = nullptr)
{
    // The buffer is max+1 bytes so a value of exactly max bytes still has room for its terminator.
    // The '#' fill makes any byte left unwritten show in the result instead of reading as empty.
    std::vector<char> out((size_t)max + 1, '#');
    int n = GetLangValue(section, key, def, out.data(), max);
    if (length) *length = n;
    return std::string(out.data());
}

// ---- GetLangValue -----------------------------------------------------------------------

TEST_F(LanguageTest, LookupRules)
{
    // Each case names section, key, default, byte limit and the exact expected text; the expected
    // length is derived from it.
    struct Case { const char* section; const char* key; const char* def; int max; const char* expected; };
    // Worked limits: "value one" with max 5 gives "value" and length 5. "中文abc" is two double-byte
    // characters then three bytes. With max 4 both characters fit; with max 3 the second would be
    // split, so only the first is returned, with length 2. A default is cut the same way:
    // "default" with max 3 gives "def".
    const Case cases[] = {
        {"First", "A", nullptr, 512, "alpha"},
        {"First", "Key", nullptr, 512, "value one"},
        {"First", "Key", "default", 512, "value one"},           // a found value beats the default
        {"First", "Ke", nullptr, 512, ""},                       // the whole key up to "="
        {"First", "Indented", nullptr, 512, ""},                 // keys only at the start of a line
        {"First", "Empty", nullptr, 512, ""},                    // an empty value is not found
        {"First", "Empty", "default", 512, "default"},
        {"First", "Bracket", nullptr, 512, "ends here]"},
        {"First", "After", nullptr, 512, ""},                    // "]" + CR ended the section
        {"first", "A", nullptr, 512, ""},                        // section names are case-sensitive
        {"Second", "Key", nullptr, 512, ""},                     // keys are case-sensitive
        {"Second", "key", nullptr, 512, "lower"},
        {"Information", "A", nullptr, 512, ""},                  // a key of a later section
        {"Information", "Only", nullptr, 512, ""},
        {"Missing", "A", "default", 512, "default"},
        {"Missing", "A", nullptr, 512, ""},
        {"Last", "End", nullptr, 512, ""},                       // no carriage return after it
        {"Last", "End", "default", 512, "default"},
        {"Second", "Trail", nullptr, 512, "\xB5\x5D"},
        {"Second", "Later", nullptr, 512, "after the trail byte"},  // a trail byte is no bracket
        {"First", "Key", nullptr, 5, "value"},                   // cut to the maximum length
        {"First", "Key", nullptr, 0, ""},
        {"Second", "Cut", nullptr, 4, "中文"},
        {"Second", "Cut", nullptr, 3, "中"},                     // never half a character
        {"Missing", "A", "default", 3, "def"},                   // the default is cut as well
    };
    for (const Case& c : cases) {
        int length = -1;
        std::string value = Lookup(c.section, c.key, c.def, c.max, &length);
        EXPECT_EQ(c.expected, value) << c.section << "/" << c.key << " max " << c.max;
        // Checking the count as well as the text catches a function that writes the right bytes
        // but reports a different length.
        EXPECT_EQ((int)strlen(c.expected), length) << c.section << "/" << c.key << " max " << c.max;
    }
}

TEST_F(LanguageTest, LookupWithoutOutputOrArguments)
{
    // With no output buffer nothing can be written, so the reported length is 0.
    EXPECT_EQ(0, GetLangValue("First", "A", nullptr, nullptr, 10));
    // A null section or key finds nothing. With no default the result is empty, not an error.
    EXPECT_EQ("", Lookup(nullptr, "A"));
    EXPECT_EQ("", Lookup("First", nullptr));
}

TEST_F(LanguageTest, LoadingFollowsTheFlag)
{
    // A file that cannot be read, or is empty, clears the flag and leaves no text.
    theApp.m_bLangLoaded = 1;
    // A path that does not exist clears the flag. The lookup afterwards shows no text from the
    // fixture's earlier load survives.
    LoadLanguageFile(TempFile("plenq_no_such_language.ini").c_str());
    EXPECT_EQ(0, theApp.m_bLangLoaded);
    EXPECT_EQ("", Lookup("First", "A"));

    // An empty file counts as a failed load, just like a missing one.
    ASSERT_TRUE(plenqtest::WriteFileText(m_path, ""));
    theApp.m_bLangLoaded = 1;
    LoadLanguageFile(m_path.c_str());
    EXPECT_EQ(0, theApp.m_bLangLoaded);

    // With the flag clear nothing is read, and the old text is gone.
    ASSERT_TRUE(plenqtest::WriteFileText(m_path, kLanguageText));
    theApp.m_bLangLoaded = 1;
    LoadLanguageFile(m_path.c_str());
    EXPECT_EQ("alpha", Lookup("First", "A"));
    // Loading with the flag clear reads nothing and also discards the text loaded just before, so
    // lookups go back to empty.
    theApp.m_bLangLoaded = 0;
    LoadLanguageFile(m_path.c_str());
    EXPECT_EQ(0, theApp.m_bLangLoaded);
    EXPECT_EQ("", Lookup("First", "A"));

    // A reload takes effect for the next lookup.
    ASSERT_TRUE(plenqtest::WriteFileText(m_path, "[First]\r\nA=changed\r\n"));
    theApp.m_bLangLoaded = 1;
    LoadLanguageFile(m_path.c_str());
    EXPECT_EQ("changed", Lookup("First", "A"));
}

// ---- Strings and message boxes ----------------------------------------------------------

TEST_F(LanguageTest, LoadLangString)
{
    CString text;
    // In string-table values only \r and \n are turned into control characters. The \t stays as a
    // backslash and a letter.
    EXPECT_TRUE(LoadLangString(text, 57344));
    EXPECT_EQ(CString("Plenq\r\nline\\ttab"), text);  // only \r and \n are escapes here
    EXPECT_TRUE(LoadLangString(text, 61348));
    EXPECT_EQ(CString("无"), text);
    // Key 901 is the trail-byte case from kLanguageText. The backslash there belongs to a
    // double-byte character, so only the later \n becomes a line break.
    EXPECT_TRUE(LoadLangString(text, 901));
    EXPECT_EQ(CString("\x95\x5C" "n\n"), text) << "a trail byte never starts an escape";

    // A missing key gives the built-in string; the test program has no string table.
    text = "old";
    // The key is absent, so the built-in string is used. This test program carries no string
    // table, so the result is false with the text emptied; "old" does not survive.
    EXPECT_FALSE(LoadLangString(text, 4242));
    EXPECT_EQ(CString(""), text);

    // With the flag clear the language file is not asked.
    theApp.m_bLangLoaded = 0;
    text = "old";
    // With the flag clear the key is present but not consulted, giving the same result as a
    // missing key.
    EXPECT_FALSE(LoadLangString(text, 57344));
    EXPECT_EQ(CString(""), text);
}

// A 600-byte value is cut to 512 bytes, so 512 is the most a string-table entry can yield.
TEST_F(LanguageTest, LoadLangStringCutsAt512Bytes)
{
    std::string text = "[StringTable]\r\n700=" + std::string(600, 'x') + "\r\n";
    Load(text);
    CString value;
    EXPECT_TRUE(LoadLangString(value, 700));
    EXPECT_EQ(512, value.GetLength());
}

// Holds what the hook saw last and how many times it was called, so a test can tell one call from
// several.
struct MessageBoxCall
{
    std::string text;
    UINT type = 0;
    int calls = 0;
};
MessageBoxCall g_lastBox;

// Returns IDNO so the tests can check that the box functions pass the hook's answer back to their
// callers.
int RecordMessageBox(HWND, const char* text, const char* caption, UINT type)
{
    g_lastBox.text = text ? text : "";
    g_lastBox.type = type;
    ++g_lastBox.calls;
    return IDNO;
}

TEST_F(LanguageTest, MessageBoxes)
{
    // Every message box after this goes to RecordMessageBox instead of the screen; TearDown
    // removes the hook.
    AfxSetMessageBoxHook(RecordMessageBox);
    g_lastBox = MessageBoxCall();
    // String 900 is read from the string table with its \n escape turned into a line break. The
    // type flags reach the hook unchanged.
    EXPECT_EQ(IDNO, LangMessageBox(900, MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ("消息\n第二行", g_lastBox.text);
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), g_lastBox.type);

    EXPECT_EQ(IDNO, ShowMessageBox("固定的文字", MB_OK));
    EXPECT_EQ("固定的文字", g_lastBox.text);
    // A null text reaches the hook as an empty string. The count of 3 confirms each of the three
    // calls went through the hook.
    EXPECT_EQ(IDNO, ShowMessageBox(nullptr, MB_OK));
    EXPECT_EQ("", g_lastBox.text);
    EXPECT_EQ(3, g_lastBox.calls);
}

// ---- Dialogs ----------------------------------------------------------------------------

// Builds a DLGTEMPLATEEX in memory.
class DialogTemplate
{
public:
    // Lays out a DLGTEMPLATEEX header in words: version 1 and the 0xFFFF signature, help id,
    // extended style, style, item count, position and size, no menu, default class, and caption.
    // The font block (point size, weight, then italic and charset packed as two bytes in one word,
    // then typeface) is read only when the style has DS_SETFONT, which every caller passes.
    // m_countAt remembers where the item count sits so Add can patch it.
    DialogTemplate(const wchar_t* caption, DWORD style)
    {
        Word(1); Word(0xFFFF);              // version, signature
        Dword(0); Dword(0); Dword(style);   // help id, extended style, style
        m_countAt = m_data.size();
        Word(0);                            // item count
        Word(0); Word(0); Word(200); Word(120);
        Word(0); Word(0);                   // no menu, default class
        Text(caption);
        Word(9); Word(FW_NORMAL); Word(0);  // point size, weight, italic + charset
        Text(L"SimSun");
    }
    // Each DLGITEMTEMPLATEEX must start on a DWORD boundary. Because m_data holds words, an odd
    // word count means two bytes of misalignment, and Align pads one word. Items are placed 14
    // dialog units apart from y=10, so the third item gets y=10+14*2=38. The class is given as
    // 0xFFFF followed by a predefined atom, and the header's item count is rewritten after each
    // item.
    void Add(int id, WORD classAtom, const wchar_t* text, DWORD style)
    {
        Align();
        Dword(0); Dword(0); Dword(WS_CHILD | WS_VISIBLE | style);
        Word(10); Word((WORD)(10 + 14 * m_count)); Word(150); Word(12);
        Dword((DWORD)id);
        Word(0xFFFF); Word(classAtom);
        Text(text);
        Word(0);                            // no creation data
        m_data[m_countAt] = (WORD)++m_count;
    }
    // Builds a modeless dialog straight from the words in memory. Dialog templates store their
    // strings as UTF-16 whichever API variant creates them, which is why the wide text works with
    // the A function.
    HWND Create()
    {
        return ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), (LPCDLGTEMPLATEA)m_data.data(), nullptr,
                                           DialogProc, 0);
    }

private:
    // Returning TRUE for WM_INITDIALOG lets the system set the default focus. Every other message
    // gets FALSE, meaning default handling.
    static INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
    void Word(WORD w) { m_data.push_back(w); }
    void Dword(DWORD d) { Word(LOWORD(d)); Word(HIWORD(d)); }
    // The do-while pushes the terminating zero as well, so every string in the template is
    // null-terminated.
    void Text(const wchar_t* s) { do Word(*s); while (*s++); }
    // Pads to an even word count, which is a DWORD boundary because the vector's storage itself is
    // aligned.
    void Align() { if (m_data.size() % 2) Word(0); }
    std::vector<WORD> m_data;
    size_t m_countAt = 0;
    int m_count = 0;
};

// The predefined dialog class atoms for button, static and combo box, as used in template items.
const WORD kButton = 0x0080, kStatic = 0x0082, kComboBox = 0x0085;

TEST_F(LanguageTest, TranslateDialog)
{
    // The template holds one control of each situation: id -1, an escaped value, a combo box, no
    // key, a plain \t, the standard buttons and IDHELP.
    DialogTemplate t(L"Built-in caption", WS_POPUP | WS_CAPTION | DS_SETFONT);
    t.Add(-1, kStatic, L"Static", SS_LEFT);
    t.Add(1001, kStatic, L"Two lines", SS_LEFT);
    t.Add(1002, kComboBox, L"", CBS_DROPDOWNLIST | WS_VSCROLL);
    t.Add(1003, kStatic, L"No value", SS_LEFT);
    t.Add(1004, kStatic, L"Plain", SS_LEFT);
    t.Add(IDOK, kButton, L"OK", BS_DEFPUSHBUTTON);
    t.Add(IDCANCEL, kButton, L"Cancel", BS_PUSHBUTTON);
    t.Add(IDHELP, kButton, L"Help", BS_PUSHBUTTON);
    HWND dialog = t.Create();
    ASSERT_TRUE(dialog != nullptr);
    HWND combo = ::GetDlgItem(dialog, 1002);
    // Three built-in items with index 1 selected, so the test can see that translation replaces
    // the items and what happens to the selection.
    for (const char* item : {"x", "y", "z"}) ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
    ::SendMessageA(combo, CB_SETCURSEL, 1, 0);

    // Caption, control texts and combo items all come from the [DialogTest] section.
    TranslateDialog(dialog, "DialogTest");

    using plenqtest::WindowText;
    EXPECT_EQ("测试对话框", WindowText(dialog));
    // In dialog values \r\n become a real line break.
    EXPECT_EQ("第一行\r\n第二行", WindowText(::GetDlgItem(dialog, 1001)));
    // The value "\nA\nB" replaces the three built-in items with A and B. Index 1 is selected again
    // afterwards.
    ASSERT_EQ(2, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("A", plenqtest::ComboItemText(combo, 0));
    EXPECT_EQ("B", plenqtest::ComboItemText(combo, 1));
    EXPECT_EQ(1, ::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // A control with no key keeps its built-in text.
    EXPECT_EQ("No value", WindowText(::GetDlgItem(dialog, 1003)));
    // In dialogs \t is not an escape, so the backslash and letter stay as written.
    EXPECT_EQ("plain \\t text", WindowText(::GetDlgItem(dialog, 1004)));
    // Standard buttons take their texts from [StringGeneral], never from the dialog's section.
    EXPECT_EQ("确定", WindowText(::GetDlgItem(dialog, IDOK)));
    EXPECT_EQ("取消", WindowText(::GetDlgItem(dialog, IDCANCEL)));
    // IDHELP has no entry anywhere that applies, so it keeps "Help".
    EXPECT_EQ("Help", WindowText(::GetDlgItem(dialog, IDHELP)));
    // The static's id is -1: at most a [StringGeneral] text, which has none for it.
    HWND staticText = ::GetWindow(dialog, GW_CHILD);
    EXPECT_EQ(-1, ::GetDlgCtrlID(staticText));
    EXPECT_EQ("Static", WindowText(staticText));

    // A section that does not exist changes nothing but the standard buttons.
    TranslateDialog(dialog, "DialogNone");
    EXPECT_EQ("测试对话框", WindowText(dialog));
    // A null dialog must be handled without a window to work on.
    TranslateDialog((HWND)nullptr, "DialogTest");
    ::DestroyWindow(dialog);

    // With the flag clear the dialog keeps its built-in texts, even while a text is loaded.
    theApp.m_bLangLoaded = 0;
    HWND builtIn = t.Create();
    ASSERT_TRUE(builtIn != nullptr);
    TranslateDialog(builtIn, "DialogTest");
    EXPECT_EQ("Built-in caption", WindowText(builtIn));
    EXPECT_EQ("OK", WindowText(::GetDlgItem(builtIn, IDOK)));
    ::DestroyWindow(builtIn);
}

// Each value starts with an escaped line break, and the pieces after it become the items. An inner
// empty piece gives an empty item, while a trailing separator adds none, so "\nA\n\nC\n" gives A,
// "" and C, and "\n" alone gives no items.
TEST_F(LanguageTest, ComboBoxItemsFromValue)
{
    struct Case { const char* value; std::vector<std::string> items; int selection; };
    const Case cases[] = {
        {"\\nA\\nB", {"A", "B"}, 1},
        {"\\nOne", {"One"}, 1},           // the remembered index is selected again even when gone
        {"\\nA\\n\\nC\\n", {"A", "", "C"}, 1},
        {"\\n", {}, 1},
    };
    for (const Case& c : cases) {
        // Every case reloads a one-section file, replacing the fixture's text for that case only.
        Load(std::string("[DialogCombo]\r\n1002=") + c.value + "\r\n");
        DialogTemplate t(L"Combo", WS_POPUP | DS_SETFONT);
        t.Add(1002, kComboBox, L"", CBS_DROPDOWNLIST | WS_VSCROLL);
        HWND dialog = t.Create();
        ASSERT_TRUE(dialog != nullptr);
        HWND combo = ::GetDlgItem(dialog, 1002);
        for (const char* item : {"x", "y", "z"}) ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
        ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
        TranslateDialog(dialog, "DialogCombo");
        ASSERT_EQ((LRESULT)c.items.size(), ::SendMessageA(combo, CB_GETCOUNT, 0, 0)) << c.value;
        for (size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(c.items[i], plenqtest::ComboItemText(combo, (int)i)) << c.value;
        // Index 1 is set again after the items change. With fewer than two items there is no index
        // 1 and the selection reads CB_ERR; "\nOne" leaves one item, so the result is CB_ERR.
        LRESULT expected = (size_t)c.selection < c.items.size() ? c.selection : CB_ERR;
        EXPECT_EQ(expected, ::SendMessageA(combo, CB_GETCURSEL, 0, 0)) << c.value;
        ::DestroyWindow(dialog);
    }
}

// ---- Menus ------------------------------------------------------------------------------

std::string ItemText(HMENU menu, int position)
{
    // Starts empty so a failed GetMenuStringA gives "" rather than garbage.
    char text[512] = "";
    ::GetMenuStringA(menu, (UINT)position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// MIIM_DATA is included because owner-drawn items keep their records in dwItemData.
MENUITEMINFOA ItemInfo(HMENU menu, int position)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    ::GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii);
    return mii;
}

// Only an owner-drawn item's item data is treated as a record. For any other item the result is
// nullptr, so callers can test for a record without knowing the item type.
COwnerDrawMenuItem* Record(HMENU menu, int position)
{
    MENUITEMINFOA mii = ItemInfo(menu, position);
    return (mii.fType & MFT_OWNERDRAW) ? reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData) : nullptr;
}

// File (Open, -, Recent (One), Exit), Direct, Tools (Opts, Deep (Deeper)).
struct TestMenu
{
    // The members are created in declaration order before the constructor body links them. The
    // destructor destroys only top, because DestroyMenu also destroys the popups attached under
    // it.
    HMENU top = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    HMENU recent = ::CreatePopupMenu();
    HMENU tools = ::CreatePopupMenu();
    HMENU deep = ::CreatePopupMenu();
    TestMenu()
    {
        ::AppendMenuA(recent, MF_STRING, 101, "One");
        ::AppendMenuA(file, MF_STRING, 100, "Open");
        ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(file, MF_POPUP, (UINT_PTR)recent, "Recent");
        ::AppendMenuA(file, MF_STRING, 102, "Exit");
        ::AppendMenuA(deep, MF_STRING, 105, "Deeper");
        ::AppendMenuA(tools, MF_STRING, 104, "Opts");
        ::AppendMenuA(tools, MF_POPUP, (UINT_PTR)deep, "Deep");
        ::AppendMenuA(top, MF_POPUP, (UINT_PTR)file, "File");
        ::AppendMenuA(top, MF_STRING, 103, "Direct");
        ::AppendMenuA(top, MF_POPUP, (UINT_PTR)tools, "Tools");
    }
    ~TestMenu() { ::DestroyMenu(top); }
};

// Popups are keyed by their position path and commands by their id. "X0X2" is File's third item,
// the separator counting as a position, so it names Recent. "X2X1" is Tools' second item, Deep.
TEST_F(LanguageTest, TranslateMenu)
{
    TestMenu m;
    TranslateMenu(m.top, "MenuTest");
    EXPECT_EQ("文件(&F)", ItemText(m.top, 0));
    EXPECT_EQ("直接", ItemText(m.top, 1));
    EXPECT_EQ("Tools", ItemText(m.top, 2));          // no X2 key
    EXPECT_EQ("Open", ItemText(m.file, 0));          // no key 100
    EXPECT_EQ("最近", ItemText(m.file, 2));
    // Unlike in dialogs, menus turn \t into a tab, which puts the accelerator text after it.
    EXPECT_EQ("退出(&X)\tAlt+F4", ItemText(m.file, 3));
    EXPECT_EQ("一", ItemText(m.recent, 0));
    EXPECT_EQ("Opts", ItemText(m.tools, 0));
    EXPECT_EQ("深", ItemText(m.tools, 1));
    EXPECT_EQ("更深", ItemText(m.deep, 0));
    // Translated popups keep their submenus, commands their ids, separators stay separators.
    EXPECT_EQ(m.file, ::GetSubMenu(m.top, 0));
    EXPECT_EQ(m.recent, ::GetSubMenu(m.file, 2));
    EXPECT_EQ(m.deep, ::GetSubMenu(m.tools, 1));
    EXPECT_EQ(102u, ::GetMenuItemID(m.file, 3));
    EXPECT_EQ(103u, ::GetMenuItemID(m.top, 1));
    EXPECT_TRUE(ItemInfo(m.file, 1).fType & MFT_SEPARATOR);
    EXPECT_EQ(4, ::GetMenuItemCount(m.file));

    // A null menu must be accepted. An unknown section then leaves the earlier translation in
    // place.
    TranslateMenu(nullptr, "MenuTest");
    TranslateMenu(m.top, "NoSuchSection");
    EXPECT_EQ("文件(&F)", ItemText(m.top, 0));

    // Only while a language file is loaded.
    TestMenu builtIn;
    // A second, untouched menu shows that with the flag clear nothing is translated, even though
    // the text is still loaded.
    theApp.m_bLangLoaded = 0;
    TranslateMenu(builtIn.top, "MenuTest");
    EXPECT_EQ("File", ItemText(builtIn.top, 0));
    EXPECT_EQ("Exit", ItemText(builtIn.file, 3));
}

// top's item 0 is levels[0] with key X0, levels[0]'s item 0 is levels[1] with key X0X0, and so on.
// A key of seven X parts therefore names item 0 of levels[5], and one of eight parts names item 0
// of levels[6], which both walkers leave alone.
TEST_F(LanguageTest, MenuWalkersStopAtSevenLevels)
{
    // A chain of nine popups: the seventh is translated, the eighth is beyond the path.
    HMENU top = ::CreateMenu();
    HMENU parent = top;
    std::vector<HMENU> levels;
    for (int i = 0; i < 9; ++i) {
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuA(parent, MF_POPUP, (UINT_PTR)popup, "level");
        levels.push_back(popup);
        parent = popup;
    }
    ::AppendMenuA(parent, MF_STRING, 32772, "command");
    TranslateMenu(top, "MenuDeep");
    EXPECT_EQ("level seven", ItemText(levels[5], 0));
    EXPECT_EQ("level", ItemText(levels[6], 0));

    // The owner-drawn walker stops at the same depth. No record is attached at levels[6] or below,
    // nor to the command at the bottom of the chain.
    TranslateOwnerDrawMenu(top, "MenuDeep", nullptr);
    COwnerDrawMenuItem* seventh = Record(levels[5], 0);
    ASSERT_TRUE(seventh != nullptr);
    EXPECT_STREQ("level seven", seventh->m_pszText);
    EXPECT_EQ(nullptr, Record(levels[6], 0));   // neither the eighth level nor what is below
    EXPECT_EQ(nullptr, Record(parent, 0));
    // The records from the walker are heap objects, so they are released before the menu is
    // destroyed.
    EXPECT_TRUE(FreeOwnerDrawMenuItems(top, 0));
    ::DestroyMenu(top);
}

// File (New (Blank), -, Exit, Unknown), View (Full screen, Dynamic, After dynamic),
// a separator and a plain command at the top.
struct MainMenu
{
    // MainMenu holds a nested popup, a separator, a command with no key that is checked and has an
    // accelerator, and commands before and after a dynamic-list command, in the layout of the main
    // menu.
    HMENU top = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    HMENU newMenu = ::CreatePopupMenu();
    HMENU view = ::CreatePopupMenu();
    MainMenu()
    {
        ::AppendMenuA(newMenu, MF_STRING, 32772, "Blank");
        ::AppendMenuA(file, MF_POPUP, (UINT_PTR)newMenu, "New");
        ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(file, MF_STRING, 57665, "Exit");
        ::AppendMenuA(file, MF_STRING | MF_CHECKED, 999, "Un&known\tCtrl+K");
        ::AppendMenuA(view, MF_STRING, 32845, "Full screen\tF11");
        ::AppendMenuA(view, MF_STRING, 24900, "Group");   // the dynamic list ends the listing
        ::AppendMenuA(view, MF_STRING, 32852, "After the list");
        ::AppendMenuA(top, MF_POPUP, (UINT_PTR)file, "File");
        ::AppendMenuA(top, MF_POPUP, (UINT_PTR)view, "View");
    }
    // Records are freed before the menu goes. DestroyMenu does not release item data, so the
    // records would otherwise stay allocated.
    ~MainMenu()
    {
        FreeOwnerDrawMenuItems(top, 0);
        ::DestroyMenu(top);
    }
};

TEST_F(LanguageTest, TranslateOwnerDrawMenu)
{
    // The walker only stores the image list's address in the records.
    int listMarker = 0;
    // The image list is never used through this pointer. Only its address is compared with what
    // the records store.
    CImageList* images = reinterpret_cast<CImageList*>(&listMarker);
    MainMenu m;
    TranslateOwnerDrawMenu(m.top, "MenuMain", images);

    // For popups, id is the position the record carries, not a command id.
    struct Case { HMENU menu; int position; const char* text; int image; UINT id; bool popup; };
    // Top-level popups have image -1. A nested popup gets its icon from its position path, so File
    // then New, {0,0}, gives 9. Commands get theirs by id: 57665 gives 47 and 32845 gives 11.
    const Case cases[] = {
        {m.top, 0, "文件(&F)", -1, 0, true},
        {m.top, 1, "查看(&V)", -1, 1, true},
        {m.file, 0, "新建(&N)", 9, 0, true},               // popup (0, 0) has icon 9
        {m.newMenu, 0, "空白页(&B)", 9, 32772, false},
        {m.file, 2, "退出(&X)", 47, 57665, false},
        {m.file, 3, "Un&known\tCtrl+K", -1, 999, false},    // no key: the item's own text
        {m.view, 0, "全屏(&F)\tF11", 11, 32845, false},    // the tab escape is replaced
    };
    for (const Case& c : cases) {
        MENUITEMINFOA mii = ItemInfo(c.menu, c.position);
        EXPECT_TRUE(mii.fType & MFT_OWNERDRAW) << c.text;
        COwnerDrawMenuItem* record = Record(c.menu, c.position);
        ASSERT_TRUE(record != nullptr) << c.text;
        EXPECT_STREQ(c.text, record->m_pszText);
        EXPECT_EQ(images, record->m_pImageList) << c.text;
        EXPECT_EQ(c.image, record->m_nImage) << c.text;
        EXPECT_EQ(c.id, record->m_nID) << c.text;
        // Popups keep their submenus. Commands also keep their ids in the menu itself, checked
        // through wID.
        EXPECT_EQ(c.popup, mii.hSubMenu != nullptr) << c.text;
        if (!c.popup) {
            EXPECT_EQ(c.id, mii.wID) << c.text;
        }
    }
    EXPECT_EQ(m.newMenu, ::GetSubMenu(m.file, 0));
    EXPECT_EQ(m.view, ::GetSubMenu(m.top, 1));
    // Making an item owner-drawn keeps its checked state.
    EXPECT_TRUE(::GetMenuState(m.file, 999, MF_BYCOMMAND) & MF_CHECKED);

    // The separator also becomes owner-drawn, with an empty record: no list, image -1, id 0 and no
    // text.
    MENUITEMINFOA separator = ItemInfo(m.file, 1);
    EXPECT_EQ((UINT)(MFT_SEPARATOR | MFT_OWNERDRAW), separator.fType & (MFT_SEPARATOR | MFT_OWNERDRAW));
    COwnerDrawMenuItem* sep = Record(m.file, 1);
    ASSERT_TRUE(sep != nullptr);
    EXPECT_EQ(nullptr, sep->m_pImageList);
    EXPECT_EQ(-1, sep->m_nImage);
    EXPECT_EQ(0u, sep->m_nID);
    EXPECT_EQ(nullptr, sep->m_pszText);
}

TEST_F(LanguageTest, TranslateOwnerDrawMenuAgainReplacesTheRecords)
{
    // After a language change the menu is translated again: every item gets a fresh record
    // (the old ones are freed), and items without a key keep the text they showed.
    MainMenu m;
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    // Record of the keyless item 999 from the first translation.
    COwnerDrawMenuItem* first = Record(m.file, 3);
    ASSERT_TRUE(first != nullptr);
    // The new text has keys only for File and Exit. The items with no key show what is left from
    // before.
    Load("[MenuMain]\r\nX0=Fichier\r\n57665=Quitter\r\n[End]\r\n");
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    ASSERT_TRUE(Record(m.top, 0) && Record(m.file, 2) && Record(m.file, 3) && Record(m.view, 0));
    EXPECT_STREQ("Fichier", Record(m.top, 0)->m_pszText);
    EXPECT_STREQ("Quitter", Record(m.file, 2)->m_pszText);
    EXPECT_STREQ("Un&known\tCtrl+K", Record(m.file, 3)->m_pszText);
    // Key 32845 is not in the new text, so the item keeps the text from the first translation, not
    // its built-in one.
    EXPECT_STREQ("全屏(&F)\tF11", Record(m.view, 0)->m_pszText);  // from the first translation

    // Records released by their owner first: the items' own strings are used.
    FreeOwnerDrawMenuItems(m.top, 0);
    theApp.m_bLangLoaded = 0;
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    ASSERT_TRUE(Record(m.top, 0) && Record(m.file, 3));
    EXPECT_STREQ("Fichier", Record(m.top, 0)->m_pszText);
    EXPECT_STREQ("Un&known\tCtrl+K", Record(m.file, 3)->m_pszText);
}

TEST_F(LanguageTest, TranslateOwnerDrawMenuWithoutLanguageFile)
{
    // With the flag clear, records are built from the items' built-in strings.
    theApp.m_bLangLoaded = 0;   // the text is still loaded, but must not be asked
    MainMenu m;
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    ASSERT_TRUE(Record(m.top, 0) != nullptr);
    EXPECT_STREQ("File", Record(m.top, 0)->m_pszText);
    EXPECT_STREQ("Full screen\tF11", Record(m.view, 0)->m_pszText);
    EXPECT_STREQ("Blank", Record(m.newMenu, 0)->m_pszText);
}

// The callback now returns the translated owner-drawn menu, which is where GetMenuCommandText
// looks up ids.
TEST_F(LanguageTest, MenuCommandText)
{
    MainMenu m;
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    UseMainMenu(m.top);
    struct Case { UINT id; const char* expected; };
    // Id 0 gives string 61348. For "全屏(&F)\tF11" the "&" is removed and the text is cut at the
    // tab, giving "全屏(F)". Id 32772 is found two popups deep, and an id not in the menu gives "".
    const Case cases[] = {
        {0, "无"},                   // string 61348
        {32845, "全屏(F)"},          // "&" removed, cut before the tab
        {999, "Unknown"},
        {32772, "空白页(B)"},        // found in a submenu of a submenu
        {12345, ""},                 // not in the menu
    };
    for (const Case& c : cases) {
        CString text = "old";
        GetMenuCommandText(text, c.id);
        EXPECT_EQ(CString(c.expected), text) << c.id;
    }

    // A plain (not owner-drawn) item has no display text of its own.
    HMENU plain = ::CreatePopupMenu();
    ::AppendMenuA(plain, MF_STRING, 32845, "Full screen");
    // The plain item has the id but no owner-drawn record, so its text is not found.
    UseMainMenu(plain);
    CString text = "old";
    GetMenuCommandText(text, 32845);
    EXPECT_EQ(CString(""), text);
    ::DestroyMenu(plain);
}

TEST_F(LanguageTest, FillCommandCombo)
{
    MainMenu m;
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    UseMainMenu(m.top);
    HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 200, 200, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(combo != nullptr);
    // The first entry is string 61348 with data 0. Then each command gets one entry, listing its
    // popups' texts and its own with "&" removed, joined by space, backslash, space. The
    // separator, the dynamic-list command 24900 and 32852 after it in View are not listed.
    FillCommandCombo(m.top, combo, IsDynamicListCommand);

    struct Entry { const char* text; UINT id; };
    const Entry expected[] = {
        {"无", 0},
        {"文件(F) \\ 新建(N) \\ 空白页(B)", 32772},
        {"文件(F) \\ 退出(X)", 57665},
        {"文件(F) \\ Unknown", 999},
        {"查看(V) \\ 全屏(F)", 32845},
    };
    ASSERT_EQ((LRESULT)(sizeof expected / sizeof expected[0]), ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < (int)(sizeof expected / sizeof expected[0]); ++i) {
        EXPECT_EQ(expected[i].text, plenqtest::ComboItemText(combo, i)) << i;
        // Each entry's item data is its command id, so the chosen command can be read back from
        // the combo box.
        EXPECT_EQ((LRESULT)expected[i].id, ::SendMessageA(combo, CB_GETITEMDATA, (WPARAM)i, 0)) << i;
    }

    ::DestroyWindow(combo);
}

TEST_F(LanguageTest, FillCommandComboWithoutLanguageFile)
{
    // The flag is clear, so the records and combo entries come from the built-in texts.
    theApp.m_bLangLoaded = 0;
    MainMenu m;
    TranslateOwnerDrawMenu(m.top, "MenuMain", nullptr);
    UseMainMenu(m.top);
    HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 200, 200, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(combo != nullptr);
    FillCommandCombo(m.top, combo, IsDynamicListCommand);
    // The first item is the built-in "None", which the test program does not carry.
    const char* expected[] = {"", "File \\ New \\ Blank", "File \\ Exit", "File \\ Unknown",
                              "View \\ Full screen"};
    ASSERT_EQ((LRESULT)(sizeof expected / sizeof expected[0]), ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < (int)(sizeof expected / sizeof expected[0]); ++i)
        EXPECT_EQ(expected[i], plenqtest::ComboItemText(combo, i));
    // The first entry still carries 0 even though its text is empty.
    EXPECT_EQ(0, ::SendMessageA(combo, CB_GETITEMDATA, 0, 0));
    ::DestroyWindow(combo);
}

// ---- Owner-drawn records ----------------------------------------------------------------

TEST(OwnerDrawMenuTest, ItemText)
{
    // A new record starts with flag 1, image -1 and no text.
    COwnerDrawMenuItem item;
    EXPECT_EQ(1, item.m_nFlag);
    EXPECT_EQ(-1, item.m_nImage);
    // An empty or null text, or a null record, returns false and leaves the record as it was.
    EXPECT_FALSE(SetOwnerDrawItemText("", &item));
    EXPECT_EQ(nullptr, item.m_pszText);
    EXPECT_TRUE(SetOwnerDrawItemText("text", &item));
    EXPECT_STREQ("text", item.m_pszText);
    EXPECT_FALSE(SetOwnerDrawItemText("", &item));      // an empty text keeps the old one
    EXPECT_FALSE(SetOwnerDrawItemText(nullptr, &item));
    EXPECT_STREQ("text", item.m_pszText);
    EXPECT_FALSE(SetOwnerDrawItemText("text", nullptr));
    // Setting a text again replaces it; the stored copy matches the new string.
    EXPECT_TRUE(SetOwnerDrawItemText("其他", &item));
    EXPECT_STREQ("其他", item.m_pszText);
}

TEST(OwnerDrawMenuTest, FreeFromPosition)
{
    // A null or invalid handle returns false.
    EXPECT_FALSE(FreeOwnerDrawMenuItems(nullptr, 0));
    EXPECT_FALSE(FreeOwnerDrawMenuItems((HMENU)(ULONG_PTR)0x1234, 0));

    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    // With MF_OWNERDRAW, AppendMenuA stores the last argument as the item data, so the record
    // pointer becomes what Record reads back.
    auto add = [](HMENU m, UINT flags, UINT_PTR id) {
        auto* record = new COwnerDrawMenuItem;
        SetOwnerDrawItemText("x", record);
        ::AppendMenuA(m, flags | MF_OWNERDRAW, id, (const char*)record);
    };
    add(sub, MF_STRING, 11);
    add(menu, MF_STRING, 1);
    add(menu, MF_STRING, 2);
    add(menu, MF_STRING, 3);
    add(menu, MF_POPUP, (UINT_PTR)sub);
    ::AppendMenuA(menu, MF_STRING, 5, "plain");
    // Items 0 to 3 and sub's item hold records, item 4 holds the sub popup's record, and item 5 is
    // plain.
    ASSERT_TRUE(Record(menu, 0) && Record(menu, 3) && Record(sub, 0));

    // Freeing starts at position 2. Positions 2 and 3 lose their records, and so does sub, reached
    // through its popup at position 4. Positions 0 and 1 keep theirs.
    EXPECT_TRUE(FreeOwnerDrawMenuItems(menu, 2));
    EXPECT_TRUE(Record(menu, 0) != nullptr);
    EXPECT_TRUE(Record(menu, 1) != nullptr);
    EXPECT_EQ(nullptr, Record(menu, 2));
    EXPECT_EQ(nullptr, Record(menu, 3));
    EXPECT_EQ(nullptr, Record(sub, 0));
    // Only the records go; all five items and the plain one's text stay.
    EXPECT_EQ(5, ::GetMenuItemCount(menu));   // the items stay
    EXPECT_EQ("plain", ItemText(menu, 4));

    EXPECT_TRUE(FreeOwnerDrawMenuItems(menu, 0));
    EXPECT_EQ(nullptr, Record(menu, 0));
    // Freeing again finds no records and still returns true.
    EXPECT_TRUE(FreeOwnerDrawMenuItems(menu, 0));   // a second release finds nothing
    ::DestroyMenu(menu);
}

// ---- Icons ------------------------------------------------------------------------------

TEST(MenuIconTest, PopupAndCommandIcons)
{
    // A popup's icon is looked up by its position path and length. A command's icon is looked up
    // by its id.
    const MenuIconTable& icons = FrameMenuIcons();
    struct PopupCase { std::vector<int> path; int icon; };
    // Only two-level paths have icons. A one-level, three-level or empty path gives -1, as do
    // unlisted pairs such as {0,1}.
    const PopupCase popups[] = {
        {{0, 0}, 9}, {{0, 19}, 65}, {{2, 4}, 8}, {{2, 5}, 14}, {{2, 9}, 27}, {{4, 2}, 69},
        {{5, 0}, 26}, {{5, 2}, 37}, {{5, 3}, 33}, {{5, 4}, 10}, {{5, 7}, 38}, {{5, 8}, 25},
        {{0, 1}, -1}, {{1, 0}, -1}, {{0}, -1}, {{5}, -1}, {{0, 0, 0}, -1}, {{}, -1},
    };
    for (const PopupCase& c : popups)
        EXPECT_EQ(c.icon, icons.PopupIcon(c.path.data(), (int)c.path.size())) << c.path.size();
    // A null path gives -1 even with a length of 2.
    EXPECT_EQ(-1, icons.PopupIcon(nullptr, 2));

    struct CommandCase { UINT id; int icon; };
    const CommandCase commands[] = {
        {32772, 9},  {32774, 42}, {32776, 42}, {32775, 43}, {32778, 2},  {32951, 2},
        {32789, 4},  {32852, 4},  {32845, 11}, {33140, 71}, {57607, 7},  {57665, 47},
        {60000, 15}, {32773, -1}, {0, -1},     {57666, -1},
    };
    // An id with no entry, including 0, gives -1.
    for (const CommandCase& c : commands) EXPECT_EQ(c.icon, icons.CommandIcon(c.id)) << c.id;
}

// ---- The shipped language files ---------------------------------------------------------

TEST_F(LanguageTest, ShippedLanguageFiles)
{
    // The shipped files are read from the folder given by PLENQ_DIST. Without it the test is
    // skipped rather than failing.
    std::string dist = plenqtest::DistFolder();
    if (dist.empty()) GTEST_SKIP() << "PLENQ_DIST is not set";
    struct Case
    {
        const char* file;
        const char* language;
        const char* ok;
        const char* fullScreen;
        const char* password;
        const char* previousTab;
        const char* nextTab;
    };
    const Case cases[] = {
        {"GB.ini", "简体中文", "确定", "全屏(&F)\tF11", "输入密码", "上一窗口\tF2", "下一窗口\tF3"},
        {"Language\\English.ini", "English", "OK", "&Full Screen\tF11", "Input Password", "&Previous Tab\tF2",
         "&Next Tab\tF3"},
    };
    for (const Case& c : cases) {
        std::string path = dist + c.file;
        // The flag is set on each pass because a failed load clears it, and LoadLanguageFile reads
        // only while it is set.
        theApp.m_bLangLoaded = 1;
        LoadLanguageFile(path.c_str());
        ASSERT_EQ(1, theApp.m_bLangLoaded) << path;
        EXPECT_EQ(c.language, Lookup("Information", "Language")) << c.file;
        EXPECT_EQ(c.ok, Lookup("StringGeneral", "1")) << c.file;
        EXPECT_EQ(c.password, Lookup("DialogPassword", "Caption")) << c.file;
        CString title;
        EXPECT_TRUE(LoadLangString(title, 57344)) << c.file;
        // A menu built with the three ids, so that the file's [MenuMain] entries replace the
        // "built in" texts.
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, 32845, "built in");
        ::AppendMenuA(menu, MF_STRING, 32934, "built in");
        ::AppendMenuA(menu, MF_STRING, 32935, "built in");
        TranslateMenu(menu, "MenuMain");
        EXPECT_EQ(c.fullScreen, ItemText(menu, 0)) << c.file;
        // The Window items show the quick keys that switch tabs.
        EXPECT_EQ(c.previousTab, ItemText(menu, 1)) << c.file;
        EXPECT_EQ(c.nextTab, ItemText(menu, 2)) << c.file;
        ::DestroyMenu(menu);
        // The language chooser reads the name with the system's profile functions.
        EXPECT_EQ(c.language, plenqtest::IniRead(path, "Information", "Language")) << c.file;
    }
}

}  // namespace
