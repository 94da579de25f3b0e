// The form filler's rules as tables: password verifiers, sealed values, the names and values
// a page may store, the section a page fills from, and saving and filling over the elements.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "tools/FormRules.h"
#include "TestSupport.h"

namespace {

// ---- Verifiers ----------------------------------------------------------------------------------

TEST(FormVerifier, Pbkdf2GivesTheKnownVector)
{
    // RFC 7914, section 11: PBKDF2-HMAC-SHA256 ("passwd", "salt", 1, 64 bytes).
    BYTE out[64];
    ASSERT_TRUE(DerivePbkdf2Sha256("passwd", 6, (const BYTE*)"salt", 4, 1, out, sizeof out));
    static const BYTE expected[16] = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f,
                                      0xec, 0x16, 0x91, 0xc2, 0x25, 0x44, 0xb6, 0x05};
    EXPECT_EQ(0, memcmp(out, expected, sizeof expected));
}

TEST(FormVerifier, MatchesOnlyItsOwnText)
{
    CString verifier = MakePasswordVerifier("s3cret 密码");
    ASSERT_FALSE(verifier.IsEmpty());
    EXPECT_EQ(0, strncmp(verifier, "PBKDF2:200000:", 14)) << verifier.GetString();
    EXPECT_EQ(7 + 6 + 1 + 32 + 1 + 64, verifier.GetLength());
    EXPECT_EQ(verifier.GetLength(), (int)strspn(verifier, "PBKDF2:0123456789ABCDEFGHIJKLMNOP"));
    EXPECT_NE(verifier, MakePasswordVerifier("s3cret 密码")) << "a fresh salt each time";
    EXPECT_TRUE(CheckPasswordVerifier("s3cret 密码", verifier));
    EXPECT_FALSE(CheckPasswordVerifier("s3cret", verifier));
    EXPECT_FALSE(CheckPasswordVerifier("", verifier));
}

TEST(FormVerifier, OtherFormsAndCountsNeverMatch)
{
    // A verifier made by hand with a low count, to check the count's limits quickly.
    BYTE salt[16];
    for (int i = 0; i < 16; ++i) salt[i] = (BYTE)(i * 7);
    auto make = [&](ULONG count, const char* text) {
        BYTE hash[32];
        DerivePbkdf2Sha256(text, (ULONG)strlen(text), salt, 16, count, hash, 32);
        CString v;
        v.Format("PBKDF2:%lu:%s:%s", count, BytesToLetters(salt, 16).GetString(), BytesToLetters(hash, 32).GetString());
        return v;
    };
    CString good = make(1000, "pw");
    EXPECT_TRUE(CheckPasswordVerifier("pw", good));
    EXPECT_FALSE(CheckPasswordVerifier("pw", make(999, "pw")));
    // 10,000,001 rounds are refused before any work is done.
    CString tooMany = good;
    tooMany.Replace("PBKDF2:1000:", "PBKDF2:10000001:");
    EXPECT_FALSE(CheckPasswordVerifier("pw", tooMany));
    const char* others[] = {"", "ZZZZ", "PBKDF2:1000:", "PBKDF2:1000:AB:CD", "pw"};
    for (const char* v : others) EXPECT_FALSE(CheckPasswordVerifier("pw", v)) << v;
    // Cut or damaged letters.
    EXPECT_FALSE(CheckPasswordVerifier("pw", good.Left(good.GetLength() - 2)));
    CString damaged = good;
    damaged.SetAt(damaged.GetLength() - 1, 'Z');
    EXPECT_FALSE(CheckPasswordVerifier("pw", damaged));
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
    CString changed = sealed;
    int middle = 6 + (sealed.GetLength() - 6) / 2;
    changed.SetAt(middle, changed[middle] == 'A' ? 'B' : 'A');
    EXPECT_FALSE(OpenSealedValue(changed, text));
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
    struct Case { const char* name; bool usable; } cases[] = {
        {"user", true},        {"a b", true},          {"用户名", true},       {"", false},
        {"FormFillPwd", false}, {"FormAutoSubmit", false}, {"a=b", false},     {"[x", false},
        {"x]", false},         {"a\tb", false},        {"a\nb", false},       {" a", false},
        {"a ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.usable, IsUsableFormName(c.name) != FALSE) << "[" << c.name << "]";
}

TEST(FormNames, ValuesStayOneLineAndAreCutOnACharacter)
{
    EXPECT_EQ(CString("l1\\r\\nl2"), EscapeTextAreaValue("l1\r\nl2"));
    EXPECT_EQ(CString("l1\r\nl2"), UnescapeTextAreaValue("l1\\r\\nl2"));
    EXPECT_EQ(CString("ab"), StripLineBreaks("a\r\nb"));
    CString wide = CString(std::string(2046, 'x')) + "中";
    EXPECT_EQ(2046, CutValueToBytes(wide, 2047).GetLength()) << "never half a character";
    EXPECT_EQ(2047, CutValueToBytes(CString(std::string(3000, 'y')), 2047).GetLength());
}

// ---- Sections ---------------------------------------------------------------------------------------

TEST(FormSections, TheSectionAPageFillsFrom)
{
    const char* file =
        "[http://www.a.com/other.htm]\r\nx=1\r\n"
        "[http://www.a.com/page.htm]\r\n"
        "[HTTP://WWW.B.COM/first.htm]\r\ny=2\r\n"
        "[http://www.b.com/second.htm]\r\nz=3\r\n"
        "[General]\r\ng=4\r\n"
        "[http://www.c.com/]\r\nFormFillPwd=\r\n";
    std::vector<FormSection> sections = ParseFormSections(file);
    ASSERT_EQ(6u, sections.size());
    EXPECT_EQ(0, sections[1].nKeys);
    struct Case { const char* url; const char* section; } cases[] = {
        {"http://www.c.com/", "http://www.c.com/"},                     // own section with keys
        {"http://www.a.com/page.htm", "http://www.a.com/other.htm"},     // own empty: the site's
        {"http://www.b.com/third.htm", "HTTP://WWW.B.COM/first.htm"},    // first of the site, any case
        {"http://www.d.com/x.htm", "General"},                           // no site section
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.section), ChooseFormSection(c.url, sections)) << c.url;
    std::vector<FormSection> noGeneral = ParseFormSections("[http://www.a.com/]\r\nx=1\r\n");
    EXPECT_EQ(CString(), ChooseFormSection("http://www.z.com/", noGeneral));
}

// ---- Saving and filling ---------------------------------------------------------------------------

FormElement El(int kind, const char* name, const char* type, const char* value, BOOL checked = FALSE, int index = -1,
               int form = 0)
{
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

CString FakeSeal(const CString& text) { return "DPAPI:" + text; }
BOOL FakeOpen(const CString& stored, CString& text)
{
    if (stored.Left(6) != "DPAPI:" || stored.Find("bad") >= 0) return FALSE;
    text = stored.Mid(6);
    return TRUE;
}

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
    FormSavePlan plan = PlanFormSave(PageElements(), FALSE, FakeSeal);
    std::vector<std::pair<std::string, std::string>> got;
    for (const FormSaveEntry& e : plan.entries) got.push_back({e.strName.str(), e.strValue.str()});
    std::vector<std::pair<std::string, std::string>> expected = {
        {"user", "bob"}, {"pass", "DPAPI:pw"}, {"sex", "-1"}, {"sex", "1"}, {"age", "-1"},
        {"news", "1"},   {"city", "2"},        {"note", "l1\\r\\nl2"},
    };
    EXPECT_EQ(expected, got);
    EXPECT_EQ(7, plan.nCount) << "each radio group once";

    // With every value sealed, text and text areas are sealed too; so is a plain value that
    // looks sealed.
    plan = PlanFormSave({El(kFormElementInput, "a", "text", "x"), El(kFormElementTextArea, "b", "textarea", "y")}, TRUE,
                        FakeSeal);
    EXPECT_EQ(CString("DPAPI:x"), plan.entries[0].strValue);
    EXPECT_EQ(CString("DPAPI:y"), plan.entries[1].strValue);
    plan = PlanFormSave({El(kFormElementInput, "a", "text", "DPAPI:ABCD")}, FALSE, FakeSeal);
    EXPECT_EQ(CString("DPAPI:DPAPI:ABCD"), plan.entries[0].strValue);
    // A password that cannot be sealed is left out, never stored in the clear.
    plan = PlanFormSave({El(kFormElementInput, "p", "password", "x")}, FALSE, [](const CString&) { return CString(); });
    EXPECT_TRUE(plan.entries.empty());
}

TEST(FormSaveFill, FillIsATableOfChanges)
{
    std::map<std::string, std::string> stored = {
        {"user", "alice"}, {"pass", "DPAPI:pw2"}, {"sex", "2"}, {"age", "-1"}, {"news", "0"},
        {"city", "1"},     {"note", "l1\\r\\nl2"}, {"FormFillPwd", "x"}, {"a=b", "x"},
    };
    auto lookup = [](void* context, const CString& name, CString& value) -> BOOL {
        auto& m = *static_cast<std::map<std::string, std::string>*>(context);
        auto it = m.find(name.str());
        if (it == m.end()) return FALSE;
        value = it->second.c_str();
        return TRUE;
    };
    std::vector<FormElement> page = PageElements();
    page[9].nForm = 3;  // the first filled element's form is what auto-submit submits
    page[0].nForm = 5;
    FormFillPlan plan = PlanFormFill(page, lookup, &stored, TRUE, FakeOpen);
    std::map<size_t, std::string> got;
    for (const FormFillChange& c : plan.changes) {
        std::string v = c.strValue.str();
        if (page[c.nElement].nKind == kFormElementOption) v = c.bChecked ? "checked" : "unchecked";
        if (page[c.nElement].nKind == kFormElementSelect) v = std::to_string(c.nIndex);
        got[c.nElement] = v;
    }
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
    EXPECT_EQ(-1, plan.nSubmitForm);
}

}  // namespace
