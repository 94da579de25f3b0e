// The form filler's rules as tables: password verifiers, sealed values, the names and values
// a page may store, the section a page fills from, and saving and filling over the elements.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "controls/PasswordDlg.h"
#include "frame/MainFrame.h"
#include "res/options_res.h"
#include "pagetools/FormFiller.h"
#include "pagetools/FormRules.h"
#include "pagetools/LinkList.h"
#include "frame/hosts/ToolsFrame.h"
#include "view/PlenqExplorerView.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

// ---- Verifiers ----------------------------------------------------------------------------------

TEST(FormVerifier, Pbkdf2GivesTheKnownVector)
{
    // RFC 7914, section 11: PBKDF2-HMAC-SHA256 ("passwd", "salt", 1, 64 bytes).
    BYTE out[64];
    // The full 64-byte output is derived, and the check below compares only its leading 16 bytes
    // against the table.
    ASSERT_TRUE(DerivePbkdf2Sha256("passwd", 6, (const BYTE*)"salt", 4, 1, out, sizeof out));
    static const BYTE expected[16] = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f,
                                      0xec, 0x16, 0x91, 0xc2, 0x25, 0x44, 0xb6, 0x05};
    EXPECT_EQ(0, memcmp(out, expected, sizeof expected));
}

TEST(FormVerifier, MatchesOnlyItsOwnText)
{
    // The text mixes ASCII with multibyte characters, so the verifier is exercised on more than
    // plain single-byte input.
    CString verifier = MakePasswordVerifier("s3cret 密码");
    ASSERT_FALSE(verifier.IsEmpty());
    EXPECT_EQ(0, strncmp(verifier, "PBKDF2:200000:", 14)) << verifier.GetString();
    // The expected length is 111: "PBKDF2:" (7) plus "200000" (6), a colon, 32 letters for the
    // 16-byte salt, a colon, and 64 letters for the 32-byte hash, which is two letters per byte.
    EXPECT_EQ(7 + 6 + 1 + 32 + 1 + 64, verifier.GetLength());
    // strspn counts the leading run made only of the prefix letters, digits and the sixteen
    // letters A through P. Equal lengths prove that no other character appears anywhere in the
    // verifier.
    EXPECT_EQ(verifier.GetLength(), (int)strspn(verifier, "PBKDF2:0123456789ABCDEFGHIJKLMNOP"));
    // Two calls on the same text give different strings, so a verifier can only be checked through
    // CheckPasswordVerifier, never by comparing strings.
    EXPECT_NE(verifier, MakePasswordVerifier("s3cret 密码")) << "a fresh salt each time";
    EXPECT_TRUE(CheckPasswordVerifier("s3cret 密码", verifier));
    // A prefix of the right password and the empty text are both refused.
    EXPECT_FALSE(CheckPasswordVerifier("s3cret", verifier));
    EXPECT_FALSE(CheckPasswordVerifier("", verifier));
}

TEST(FormVerifier, OtherFormsAndCountsNeverMatch)
{
    // A verifier made by hand with a low count, to check the count's limits quickly.
    BYTE salt[16];
    // A fixed salt pattern makes the lambda reproduce the same verifier for the same count and
    // text.
    for (int i = 0; i < 16; ++i) salt[i] = (BYTE)(i * 7);
    // Builds a verifier in the same layout MakePasswordVerifier produces, "PBKDF2:count:salt
    // letters:hash letters", but with a count the caller chooses.
    auto make = [&](ULONG count, const char* text) {
        BYTE hash[32];
        DerivePbkdf2Sha256(text, (ULONG)strlen(text), salt, 16, count, hash, 32);
        CString v;
        v.Format("PBKDF2:%lu:%s:%s", count, BytesToLetters(salt, 16).GetString(), BytesToLetters(hash, 32).GetString());
        return v;
    };
    CString good = make(1000, "pw");
    EXPECT_TRUE(CheckPasswordVerifier("pw", good));
    // The hash here really is the 999-round hash of "pw", so the refusal can only come from the
    // count being below the accepted range.
    EXPECT_FALSE(CheckPasswordVerifier("pw", make(999, "pw")));
    // 10,000,001 rounds are refused before any work is done.
    CString tooMany = good;
    // Only the count is changed; the salt and hash letters still belong to 1000 rounds.
    tooMany.Replace("PBKDF2:1000:", "PBKDF2:10000001:");
    EXPECT_FALSE(CheckPasswordVerifier("pw", tooMany));
    // The cases are: empty, no prefix, a prefix with no salt or hash, a salt and hash far too
    // short, and bare plain text.
    const char* others[] = {"", "ZZZZ", "PBKDF2:1000:", "PBKDF2:1000:AB:CD", "pw"};
    for (const char* v : others) EXPECT_FALSE(CheckPasswordVerifier("pw", v)) << v;
    // Cut or damaged letters.
    EXPECT_FALSE(CheckPasswordVerifier("pw", good.Left(good.GetLength() - 2)));
    CString damaged = good;
    // 'Z' lies outside A to P, so the last letter no longer decodes at all.
    damaged.SetAt(damaged.GetLength() - 1, 'Z');
    EXPECT_FALSE(CheckPasswordVerifier("pw", damaged));
    // A hash that still decodes but differs in its first or its last byte: every byte counts.
    const int hashStart = good.ReverseFind(':') + 1;
    // These four positions are the two letters of the first hash byte and the two letters of the
    // last one.
    for (int at : {hashStart, hashStart + 1, good.GetLength() - 2, good.GetLength() - 1}) {
        CString changed = good;
        // Swapping between 'A' and 'B' keeps the letter decodable, so the failure comes from the
        // changed byte value alone.
        changed.SetAt(at, changed[at] == 'A' ? 'B' : 'A');
        EXPECT_FALSE(CheckPasswordVerifier("pw", changed)) << "letter " << at;
    }
    // The old letter form of the master password (any text of letters) never matches.
    EXPECT_FALSE(CheckPasswordVerifier("pw", "HAHBHCHD"));
}

// ---- Sealed values -----------------------------------------------------------------------------

TEST(FormSeal, RoundTripsAndRefusesAChangedBlob)
{
    CString sealed = SealFieldValue("用户 value");
    ASSERT_TRUE(IsSealedValue(sealed)) << sealed.GetString();
    EXPECT_EQ(-1, sealed.Find("value"));
    CString text;
    ASSERT_TRUE(OpenSealedValue(sealed, text));
    EXPECT_EQ(CString("用户 value"), text);
    // A changed byte of the sealed data or of its signature at the end.
    for (int fromEnd : {2, 60}) {
        // Each position is changed on its own fresh copy, so each failure is caused by that single
        // change.
        CString changed = sealed;
        int at = sealed.GetLength() - fromEnd;
        changed.SetAt(at, changed[at] == 'A' ? 'B' : 'A');
        EXPECT_FALSE(OpenSealedValue(changed, text)) << fromEnd;
    }
    // Both are refused: a string with the seal prefix but a body that does not open, and a string
    // with no prefix at all.
    EXPECT_FALSE(OpenSealedValue("DPAPI:XYZ", text));
    EXPECT_FALSE(OpenSealedValue("plain", text));
    // A long value reads back whole.
    CString longValue(std::string(2047, 'x'));
    ASSERT_TRUE(OpenSealedValue(SealFieldValue(longValue), text));
    EXPECT_EQ(2047, text.GetLength());
}

// ---- Names and values -----------------------------------------------------------------------------

TEST(FormNames, PageNamesNeverBecomeControlKeys)
{
    // Blanks inside a name and non-ASCII names are accepted. The empty name, the two control keys,
    // '=', brackets, tabs, line breaks, and leading or trailing blanks are all refused.
    struct Case { const char* name; bool usable; } cases[] = {
        {"user", true},        {"a b", true},          {"用户名", true},       {"", false},
        {"FormFillPwd", false}, {"FormAutoSubmit", false}, {"a=b", false},     {"[x", false},
        {"x]", false},         {"a\tb", false},        {"a\nb", false},       {" a", false},
        {"a ", false},
    };
    // IsUsableFormName returns a BOOL, so it is compared against FALSE rather than against true.
    for (const Case& c : cases) EXPECT_EQ(c.usable, IsUsableFormName(c.name) != FALSE) << "[" << c.name << "]";
}

TEST(FormNames, ValuesStayOneLineAndAreCutOnACharacter)
{
    // Escaping turns CR and LF into the two-character sequences backslash-r and backslash-n, so a
    // text area's value fits on one line; Unescape reverses this.
    EXPECT_EQ(CString("l1\\r\\nl2"), EscapeTextAreaValue("l1\r\nl2"));
    EXPECT_EQ(CString("l1\r\nl2"), UnescapeTextAreaValue("l1\\r\\nl2"));
    // StripLineBreaks drops the breaks entirely instead of escaping them.
    EXPECT_EQ(CString("ab"), StripLineBreaks("a\r\nb"));
    // 2046 single-byte letters plus one character of more than one byte would cross the 2047-byte
    // limit. The whole character is therefore dropped, leaving 2046.
    CString wide = CString(std::string(2046, 'x')) + "中";
    EXPECT_EQ(2046, CutValueToBytes(wide, 2047).GetLength()) << "never half a character";
    // Single-byte text is cut exactly at the limit.
    EXPECT_EQ(2047, CutValueToBytes(CString(std::string(3000, 'y')), 2047).GetLength());
}

// ---- Sections ---------------------------------------------------------------------------------------

TEST(FormSections, TheSectionAPageFillsFrom)
{
    // This parses into six sections in this order. The other.htm page has a key, page.htm has
    // none, then the upper-case B site, the second b.com page, General, and c.com, whose only key
    // has an empty value.
    const char* file =
        "[http://www.a.com/other.htm]\r\nx=1\r\n"
        "[http://www.a.com/page.htm]\r\n"
        "[http://WWW.B.COM/first.htm]\r\ny=2\r\n"
        "[http://www.b.com/second.htm]\r\nz=3\r\n"
        "[General]\r\ng=4\r\n"
        "[http://www.c.com/]\r\nFormFillPwd=\r\n";
    std::vector<FormSection> sections = ParseFormSections(file);
    ASSERT_EQ(6u, sections.size());
    // The empty page.htm section is what forces the fallback in the second case below.
    EXPECT_EQ(0, sections[1].nKeys);
    // For c.com, a section whose only key is FormFillPwd with no value still counts as having
    // keys. For third.htm there is no own section, so the site's first section is taken, with the
    // host matched regardless of case.
    struct Case { const char* url; const char* section; } cases[] = {
        {"http://www.c.com/", "http://www.c.com/"},                     // own section with keys
        {"http://www.a.com/page.htm", "http://www.a.com/other.htm"},     // own empty: the site's
        {"http://www.b.com/third.htm", "http://WWW.B.COM/first.htm"},    // first of the site, any case
        {"http://www.d.com/x.htm", "General"},                           // no site section
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.section), ChooseFormSection(c.url, sections)) << c.url;
    // With no site match and no General section, the chosen name is the empty string.
    std::vector<FormSection> noGeneral = ParseFormSections("[http://www.a.com/]\r\nx=1\r\n");
    EXPECT_EQ(CString(), ChooseFormSection("http://www.z.com/", noGeneral));
}

// ---- Saving and filling ---------------------------------------------------------------------------

FormElement El(int kind, const char* name, const char* type, const char* value, BOOL checked = FALSE, int index = -1,
               int form = 0)
{
    // An index of -1 means no selected option, and form 0 is the default form number.
    FormElement e;
    e.nKind = kind;
    e.strName = name;
    e.strType = type;
    e.strValue = value;
    e.bChecked = checked;
    e.nIndex = index;
    e.nForm = form;
    return e;
}

// The fake sealer and opener use a visible prefix so expected values can be spelled out. Any
// stored text containing "bad" simulates a failed open.
CString FakeSeal(const CString& text) { return "DPAPI:" + text; }
BOOL FakeOpen(const CString& stored, CString& text)
{
    if (stored.Left(6) != "DPAPI:" || stored.Find("bad") >= 0) return FALSE;
    text = stored.Mid(6);
    return TRUE;
}

// Positions used later: 0 user, 1 pass, 2–4 sex (with f at 3 checked), 5–6 age (none checked), 7
// news (checked), 8 city (index 2), 9 note, and 10–11 names that must be refused.
std::vector<FormElement> PageElements()
{
    return {
        El(kFormElementInput, "user", "text", "bob"),
        El(kFormElementInput, "pass", "password", "pw"),
        El(kFormElementOption, "sex", "radio", "m"),
        El(kFormElementOption, "sex", "radio", "f", TRUE),
        El(kFormElementOption, "sex", "radio", "x"),
        El(kFormElementOption, "age", "radio", "1"),
        El(kFormElementOption, "age", "radio", "2"),
        El(kFormElementOption, "news", "checkbox", "on", TRUE),
        El(kFormElementSelect, "city", "select-one", "", FALSE, 2),
        El(kFormElementTextArea, "note", "textarea", "l1\r\nl2"),
        El(kFormElementInput, "FormFillPwd", "text", "forged"),
        El(kFormElementInput, "a=b", "text", "forged"),
    };
}

TEST(FormSaveFill, SaveIsATableOfNamesAndValues)
{
    // Passing FALSE means only password fields are sealed.
    FormSavePlan plan = PlanFormSave(PageElements(), FALSE, FakeSeal);
    std::vector<std::pair<std::string, std::string>> got;
    for (const FormSaveEntry& e : plan.entries) got.push_back({e.strName.str(), e.strValue.str()});
    // A radio is saved as the position of the checked button within its group: f is second, so
    // "1", and age has none checked, so "-1". sex yields two entries, "-1" then "1", and the later
    // write wins in the file. The checkbox saves "1", the select saves its index, and the two
    // refused names are skipped.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"user", "bob"}, {"pass", "DPAPI:pw"}, {"sex", "-1"}, {"sex", "1"}, {"age", "-1"},
        {"news", "1"},   {"city", "2"},        {"note", "l1\\r\\nl2"},
    };
    EXPECT_EQ(expected, got);
    // The seven names are user, pass, sex, age, news, city and note.
    EXPECT_EQ(7, plan.nCount) << "each radio group once";

    // With every value sealed, text and text areas are sealed too; so is a plain value that
    // looks sealed.
    plan = PlanFormSave({El(kFormElementInput, "a", "text", "x"), El(kFormElementTextArea, "b", "textarea", "y")}, TRUE,
                        FakeSeal);
    EXPECT_EQ(CString("DPAPI:x"), plan.entries[0].strValue);
    EXPECT_EQ(CString("DPAPI:y"), plan.entries[1].strValue);
    // A plain value that already starts with the seal prefix is sealed again, so filling opens it
    // back to its own text instead of mistaking it for a sealed value.
    plan = PlanFormSave({El(kFormElementInput, "a", "text", "DPAPI:ABCD")}, FALSE, FakeSeal);
    EXPECT_EQ(CString("DPAPI:DPAPI:ABCD"), plan.entries[0].strValue);
    // A password that cannot be sealed is left out, never stored in the clear.
    plan = PlanFormSave({El(kFormElementInput, "p", "password", "x")}, FALSE, [](const CString&) { return CString(); });
    EXPECT_TRUE(plan.entries.empty());
}

TEST(FormSaveFill, FillIsATableOfChanges)
{
    // FormFillPwd and a=b exist in the store, yet the expected changes below show their page
    // elements are never touched.
    std::map<std::string, std::string> stored = {
        {"user", "alice"}, {"pass", "DPAPI:pw2"}, {"sex", "2"}, {"age", "-1"}, {"news", "0"},
        {"city", "1"},     {"note", "l1\\r\\nl2"}, {"FormFillPwd", "x"}, {"a=b", "x"},
    };
    // The lookup receives an opaque context, here the map, and returns FALSE for names that are
    // absent.
    auto lookup = [](void* context, const CString& name, CString& value) -> BOOL {
        auto& m = *static_cast<std::map<std::string, std::string>*>(context);
        auto it = m.find(name.str());
        if (it == m.end()) return FALSE;
        value = it->second.c_str();
        return TRUE;
    };
    std::vector<FormElement> page = PageElements();
    // Element 0 is filled before element 9 and lies in form 5, which is why nSubmitForm comes out
    // as 5 and not 3.
    page[9].nForm = 3;  // the first filled element's form is what auto-submit submits
    page[0].nForm = 5;
    FormFillPlan plan = PlanFormFill(page, lookup, &stored, TRUE, FakeOpen);
    std::map<size_t, std::string> got;
    for (const FormFillChange& c : plan.changes) {
        std::string v = c.strValue.str();
        // Options are compared by checked state and selects by index, because their value text
        // does not change on filling.
        if (page[c.nElement].nKind == kFormElementOption) v = c.bChecked ? "checked" : "unchecked";
        if (page[c.nElement].nKind == kFormElementSelect) v = std::to_string(c.nIndex);
        got[c.nElement] = v;
    }
    // Traced: sex "2" checks the third button (element 4), news "0" unchecks element 7, and city
    // "1" selects index 1. The note is unescaped and pass is opened from its sealed form. age "-1"
    // changes nothing, which makes six changes.
    std::map<size_t, std::string> expected = {
        {0, "alice"}, {1, "pw2"}, {4, "checked"}, {7, "unchecked"}, {8, "1"}, {9, "l1\r\nl2"},
    };
    EXPECT_EQ(expected, got) << "position 2 of sex is checked, the age group (-1) is untouched";
    EXPECT_EQ(6, plan.nFilled);
    EXPECT_EQ(5, plan.nSubmitForm);

    // A sealed value that does not open fills nothing; an unmarked one fills as it stands.
    stored = {{"user", "DPAPI:bad"}, {"pass", "plain"}};
    plan = PlanFormFill(page, lookup, &stored, FALSE, FakeOpen);
    ASSERT_EQ(1u, plan.changes.size());
    EXPECT_EQ(1u, plan.changes[0].nElement);
    EXPECT_EQ(CString("plain"), plan.changes[0].strValue);
    // With the auto-submit argument FALSE, no form is chosen for submitting.
    EXPECT_EQ(-1, plan.nSubmitForm);
}

// ---- With the fake control: the commands over a page's fields ------------------------------------

// The password typed into the filler's password prompts; other dialogs are cancelled.
std::string g_typedPassword;
// These are shared between AnswerPassword and the tests, and SetUp resets the prompt count.
int g_passwordPrompts = 0;
// Stands in for running a modal dialog: a password prompt gets the typed text and IDOK, and every
// other dialog gets IDCANCEL.
INT_PTR AnswerPassword(CDialog& dialog)
{
    if (CPasswordDlg* password = dynamic_cast<CPasswordDlg*>(&dialog)) {
        ++g_passwordPrompts;
        password->m_strPassword = g_typedPassword.c_str();
        return IDOK;
    }
    return IDCANCEL;
}

// Each test gets its own profile and form-data file in a temporary folder, a frame with one tab on
// the login page, a driver for its fake control, and hooks for dialogs and message boxes. TearDown
// puts back what SetUp replaced.
class FormFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        AfxSetResourceHandle(ProgramResources());
        // The old profile and data file are saved so TearDown can restore them for later tests.
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldDataFile = theApp.m_strFormDataFile;
        theApp.SetProfilePath((m_dir.Path() + "PlenqExplorer.ini").c_str());
        theApp.m_strFormDataFile = (m_dir.Path() + "FormData.ini").c_str();
        m_frame = TabsOnlyFrame::CreateShown("forms");
        ASSERT_TRUE(m_frame);
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        ASSERT_TRUE(m_frame->OpenUrlInNewTab(PageTabRequest("http://www.site.test/login.htm")));
        // The predicate never becomes true, so messages are pumped for the full span, letting the
        // new tab load.
        PumpUntil([] { return false; }, 60);
        CPlenqExplorerView* view = m_frame->GetActivePageView();
        ASSERT_TRUE(view);
        // at(0) throws if no fake control is found below the page view.
        m_fake = FakeBrowserDriver(FakeBrowserDriver::FindBelow(view->m_hWnd).at(0));
        m_oldRun = CFormFiller::s_pfnRunDialog;
        CFormFiller::s_pfnRunDialog = AnswerPassword;
        g_passwordPrompts = 0;
        // Message boxes are recorded instead of shown and always answered IDOK. s_boxes lets tests
        // count errors reported to the user.
        AfxSetMessageBoxHook([](HWND, const char* text, const char*, UINT) {
            s_boxes.push_back(text ? text : "");
            return IDOK;
        });
        s_boxes.clear();
    }
    void TearDown() override
    {
        CFormFiller::s_pfnRunDialog = m_oldRun;
        AfxSetMessageBoxHook(nullptr);
        if (m_frame && IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        PumpUntil([] { return false; }, 10);
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strFormDataFile = m_oldDataFile;
        AfxSetResourceHandle(nullptr);
    }
    // Adds one field to the fake page: kind, name, value, a "1"/"0" checked flag, select index and
    // form number.
    void Field(const wchar_t* kind, const wchar_t* name, const wchar_t* value, bool checked = false, int index = -1,
               int form = 0)
    {
        ASSERT_TRUE(m_fake.Command(L"field", {kind, name, value, checked ? L"1" : L"0", std::to_wstring(index),
                                              std::to_wstring(form)}));
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
    std::string Data(const char* section, const char* key)
    {
        char value[8192] = "";
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, theApp.m_strFormDataFile);
        return value;
    }

    TempFolder m_dir;
    TabsOnlyFrame* m_frame = nullptr;
    FakeBrowserDriver m_fake;
    std::string m_oldProfile;
    CString m_oldDataFile;
    CFormFiller::RunDialogProc m_oldRun = nullptr;
    // Static because the message box hook is a captureless lambda and cannot reach the fixture
    // instance.
    static std::vector<std::string> s_boxes;
};
std::vector<std::string> FormFrameTest::s_boxes;

TEST_F(FormFrameTest, SaveAndFillThePageFields)
{
    const char* page = "http://www.site.test/login.htm";
    Field(L"text", L"user", L"bob");
    Field(L"password", L"pass", L"secret");
    Field(L"radio", L"sex", L"m");
    Field(L"radio", L"sex", L"f", true);
    Field(L"checkbox", L"news", L"on", true);
    Field(L"select", L"city", L"", false, 2);
    Field(L"textarea", L"note", L"l1\r\nl2");
    Field(L"text", L"FormAutoSubmit", L"1");
    // A guard and a switch set before stay when the page is saved again.
    WritePrivateProfileStringA(page, "FormAutoSubmit", "0", theApp.m_strFormDataFile);
    WritePrivateProfileStringA(page, "stale", "x", theApp.m_strFormDataFile);
    Command(ID_FORM_SAVE);
    EXPECT_EQ("bob", Data(page, "user"));
    // find returning 0 means the stored value begins with the seal prefix.
    EXPECT_EQ(0, Data(page, "pass").find("DPAPI:")) << "a password field is always sealed";
    // The plain password appears nowhere in the file.
    EXPECT_EQ(std::string::npos, ReadFileText(m_dir / "FormData.ini").find("secret"));
    EXPECT_EQ("1", Data(page, "sex"));
    EXPECT_EQ("1", Data(page, "news"));
    EXPECT_EQ("2", Data(page, "city"));
    EXPECT_EQ("0", Data(page, "FormAutoSubmit")) << "the page's own switch, not the field named like it";
    EXPECT_EQ("<none>", Data(page, "stale")) << "the page's section is replaced";

    // The page changes, then is filled again.
    ASSERT_TRUE(m_fake.Command(L"fields"));
    Field(L"text", L"user", L"");
    Field(L"password", L"pass", L"");
    Field(L"radio", L"sex", L"m", true);
    Field(L"radio", L"sex", L"f");
    Field(L"checkbox", L"news", L"on");
    Field(L"select", L"city", L"", false, 0);
    Field(L"textarea", L"note", L"");
    Command(ID_FORM_FILL);
    // (The state channel shows the text area's line break as two blanks.)
    EXPECT_EQ(L"user:bob:0:-1|pass:secret:0:-1|sex:m:0:-1|sex:f:1:-1|news:on:1:-1|city::0:2|note:l1  l2:0:-1",
              m_fake.Get("fields"));
    EXPECT_EQ("l1\\r\\nl2", Data(page, "note")) << "stored on one line";
    // The stored switch is "0", so filling submits nothing.
    EXPECT_EQ(L"", m_fake.Get("submits"));
}

TEST_F(FormFrameTest, AutoSubmitFollowsTheSwitchAndTheKeys)
{
    const char* page = "http://www.site.test/login.htm";
    WritePrivateProfileStringA(page, "user", "bob", theApp.m_strFormDataFile);
    WritePrivateProfileStringA(page, "FormAutoSubmit", "1", theApp.m_strFormDataFile);
    Field(L"text", L"user", L"", false, -1, 4);
    Command(ID_FORM_FILL);
    // "4:1" shows form 4, the form of the filled field, submitted once.
    EXPECT_EQ(L"4:1", m_fake.Get("submits"));
    // Shift forces it off.
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks the key as down.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Command(ID_FORM_FILL);
    // This clears only the local array. The next SetKeyboardState sends Shift up and Ctrl down
    // together.
    keys[VK_SHIFT] = 0;
    // The count stays at one, so the Shift fill did not submit.
    EXPECT_EQ(L"4:1", m_fake.Get("submits"));
    // Ctrl forces it on.
    WritePrivateProfileStringA(page, "FormAutoSubmit", "0", theApp.m_strFormDataFile);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Command(ID_FORM_FILL);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // The switch is "0", yet with Ctrl down a second submit happens.
    EXPECT_EQ(L"4:2", m_fake.Get("submits"));
}

TEST_F(FormFrameTest, APagePasswordGuardsTheFill)
{
    const char* page = "http://www.site.test/login.htm";
    WritePrivateProfileStringA(page, "user", "bob", theApp.m_strFormDataFile);
    // The page guard is a verifier stored under the control key FormFillPwd.
    WritePrivateProfileStringA(page, "FormFillPwd", MakePasswordVerifier("open sesame"), theApp.m_strFormDataFile);
    Field(L"text", L"user", L"");
    g_typedPassword = "wrong";
    Command(ID_FORM_FILL);
    EXPECT_EQ(1, g_passwordPrompts);
    EXPECT_EQ(L"user::0:-1", m_fake.Get("fields")) << "a wrong password fills nothing";
    // The wrong password is reported in exactly one message box.
    ASSERT_EQ(1u, s_boxes.size());
    g_typedPassword = "open sesame";
    Command(ID_FORM_FILL);
    EXPECT_EQ(L"user:bob:0:-1", m_fake.Get("fields"));
    // Saving the page keeps its guard.
    Command(ID_FORM_SAVE);
    // Saving again keeps the existing verifier rather than dropping the control key.
    EXPECT_EQ(0, Data(page, "FormFillPwd").find("PBKDF2:200000:"));
    // Set Form Data asks for the master password first.
    m_frame->FrameOptions().m_strFormMainPwd = MakePasswordVerifier("master");
    g_passwordPrompts = 0;
    g_typedPassword = "nope";
    Command(ID_FORM_SET_DATA);
    EXPECT_EQ(1, g_passwordPrompts);
    // The wrong master password adds a second message box.
    EXPECT_EQ(2u, s_boxes.size());
    // Clean Saved Form Data deletes the file; a missing file is no error.
    Command(ID_FORM_CLEAN);
    EXPECT_FALSE(FileExists(m_dir / "FormData.ini"));
    Command(ID_FORM_CLEAN);
    // Cleaning again with the file already gone shows no further box.
    EXPECT_EQ(2u, s_boxes.size());
}

TEST_F(FormFrameTest, TheLinkListShowsThePageLinks)
{
    ASSERT_TRUE(m_fake.Command(L"pagetext", {L"News \"today\" and Mail here"}));
    ASSERT_TRUE(m_fake.Command(L"link", {L"http://www.site.test/news?a=1&b=\"2\"", L"News \"today\""}));
    ASSERT_TRUE(m_fake.Command(L"link", {L"http://mail.test/", L"Mail"}));
    Command(ID_LINK_LIST);
    CLinkListDlg* dlg = m_frame->ToolParts().links.Window();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(m_frame->ToolParts().GetLinkListWindow(), dlg);
    ASSERT_EQ(2, dlg->m_list.GetItemCount());
    // Quotes in the link text are shown backslash-escaped, while the address keeps its raw quotes
    // and ampersand.
    EXPECT_EQ(CString("News \\\"today\\\""), dlg->m_list.GetItemText(0, 0)) << "the text is escaped";
    EXPECT_EQ(CString("http://www.site.test/news?a=1&b=\"2\""), dlg->m_list.GetItemText(0, 1)) << "the address is not";
    EXPECT_EQ(0, dlg->GetWindowText().Find("Link List - Current/Total: 2/2"));

    // Filter the addresses, check all shown, save: the checked rows that are shown.
    dlg->FillRows("mail", TRUE);
    EXPECT_EQ(1, dlg->m_list.GetItemCount());
    dlg->SendMessage(WM_COMMAND, ID_LINKS_ALL);
    // Static because the save hook is a captureless lambda; the hook is restored right after the
    // save command.
    static std::string s_path;
    s_path = m_dir.Path() + "links.txt";
    CLinkListDlg::SaveDialogProc oldSave = CLinkListDlg::s_pfnSaveDialog;
    CLinkListDlg::s_pfnSaveDialog = [](HWND, const CString&, CString& path) {
        path = s_path.c_str();
        return TRUE;
    };
    dlg->SendMessage(WM_COMMAND, ID_LINKS_SAVE);
    CLinkListDlg::s_pfnSaveDialog = oldSave;
    std::string saved = ReadFileText(s_path);
    // The saved text starts with the page address, and the filtered-out news link does not appear.
    EXPECT_EQ(0u, saved.find("http://www.site.test/login.htm\r\n"));
    EXPECT_NE(std::string::npos, saved.find("\t\r\n\r\n\r\n\thttp://mail.test/\t\r\n"));
    EXPECT_EQ(std::string::npos, saved.find("news"));

    // Open the checked row; cut it.
    size_t tabs = m_frame->TabUrls().size();
    dlg->SendMessage(WM_COMMAND, ID_LINKS_OPEN);
    PumpUntil([] { return false; }, 60);
    EXPECT_EQ(tabs + 1, m_frame->TabUrls().size());
    dlg->SendMessage(WM_COMMAND, ID_LINKS_CUT);
    EXPECT_EQ(0, dlg->m_list.GetItemCount());
    // After the cut nothing is shown, while the total in the title stays at 2.
    EXPECT_EQ(0, dlg->GetWindowText().Find("Link List - Current/Total: 0/2"));
}

}  // namespace
