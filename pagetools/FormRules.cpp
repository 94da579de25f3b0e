/*
 * Implements the form filler's rules without windows. Password verifiers are built with
 * PBKDF2-HMAC-SHA256 through BCrypt, and field values are sealed with CryptProtectData and stored
 * as letters A to P. The file also checks element names, handles line breaks, and builds the save
 * and fill plans over a page's element list. PlanFormSave and PlanFormFill walk the elements in
 * the same order and count radio buttons the same way, so a position saved for a group names the
 * same button when filling. ParseFormSections turns FormData.ini's text into sections with key
 * counts, and FindFormSectionInList and ChooseFormSection search that list.
 */
#include "pagetools/FormRules.h"
#include "common/Utils.h"
#include <bcrypt.h>
#include <wincrypt.h>
#include <string.h>

// The header's extern declarations give these const arrays external linkage; without them each
// would be private to this file.
const char kSealedPrefix[] = "DPAPI:";
const char kFormFillPwdKey[] = "FormFillPwd";
const char kFormAutoSubmitKey[] = "FormAutoSubmit";
const char kGeneralFormSection[] = "General";

namespace {

// Every verifier begins with this prefix, and CheckPasswordVerifier rejects any text that does
// not.
const char kVerifierPrefix[] = "PBKDF2:";
// CheckPasswordVerifier demands exactly these decoded sizes, so changing them makes every stored
// verifier fail.
const ULONG kSaltBytes = 16;
const ULONG kHashBytes = 32;

BOOL RandomBytes(BYTE* out, ULONG size)
{
    // A null algorithm handle with the system-preferred flag draws from the system generator; any
    // failure status gives FALSE.
    return BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, out, size, BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

// Every byte of a and b compared, whatever differs first.
BOOL SameBytes(const BYTE* a, const BYTE* b, size_t size)
{
    // OR-ing each XOR leaves diff zero only when all pairs match, and volatile keeps the loop from
    // being cut short once diff is nonzero.
    volatile BYTE diff = 0;
    for (size_t i = 0; i < size; ++i) diff = (BYTE)(diff | (a[i] ^ b[i]));
    return diff == 0;
}

BOOL ParseCount(const CString& text, ULONG& count)
{
    // At most nine digits keeps the value at or below 999,999,999, within a 32-bit ULONG; empty
    // text, signs and blanks are refused.
    if (text.IsEmpty() || text.GetLength() > 9) return FALSE;
    ULONG value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        char ch = text[i];
        if (ch < '0' || ch > '9') return FALSE;
        // For example "200000" builds up as 2, 20, 200 and so on to 200000.
        value = value * 10 + (ULONG)(ch - '0');
    }
    count = value;
    return TRUE;
}

}  // namespace

// ---- Passwords ------------------------------------------------------------------------------

BOOL DerivePbkdf2Sha256(const void* password, ULONG passwordSize, const BYTE* salt, ULONG saltSize, ULONG count,
                        BYTE* out, ULONG outSize)
{
    BCRYPT_ALG_HANDLE alg = nullptr;
    // The HMAC flag is needed for the handle to serve as the PBKDF2 function; the provider is
    // opened and closed on each call.
    if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                      BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return FALSE;
    // An empty password is given as one byte of length 0: some systems refuse a null pointer.
    static BYTE none = 0;
    // The status is kept so the provider is closed before either result is returned.
    NTSTATUS status = ::BCryptDeriveKeyPBKDF2(alg, passwordSize ? (PUCHAR)password : &none, passwordSize,
                                              (PUCHAR)salt, saltSize, count, out, outSize, 0);
    ::BCryptCloseAlgorithmProvider(alg, 0);
    return BCRYPT_SUCCESS(status);
}

CString MakePasswordVerifier(const CString& text)
{
    BYTE salt[kSaltBytes], hash[kHashBytes];
    // A fresh salt for each verifier means one password gives a different verifier each time; an
    // empty result tells the caller the system failed.
    if (!RandomBytes(salt, sizeof salt)) return CString();
    // The password is hashed as its raw bytes, GetLength of them, with no terminating zero.
    if (!DerivePbkdf2Sha256(text.GetString(), (ULONG)text.GetLength(), salt, sizeof salt, kVerifierIterations, hash,
                            sizeof hash))
        return CString();
    CString out;
    // With the default count the result is "PBKDF2:200000:", then 32 letters of salt, a colon, and
    // 64 letters of hash.
    out.Format("%s%lu:", kVerifierPrefix, (unsigned long)kVerifierIterations);
    out += BytesToLetters(salt, sizeof salt);
    out += ":";
    out += BytesToLetters(hash, sizeof hash);
    // The hash is wiped from the stack once it is in letters.
    SecureZeroMemory(hash, sizeof hash);
    return out;
}

BOOL CheckPasswordVerifier(const CString& text, const CString& verifier)
{
    const int prefixLength = (int)strlen(kVerifierPrefix);
    if (verifier.Left(prefixLength) != kVerifierPrefix) return FALSE;
    CString rest = verifier.Mid(prefixLength);
    // The rest is split at its first two colons: count, salt, and everything after the second
    // colon as the hash; a missing colon rejects.
    int colon1 = rest.Find(':');
    if (colon1 < 0) return FALSE;
    int colon2 = rest.Find(':', colon1 + 1);
    if (colon2 < 0) return FALSE;
    ULONG count = 0;
    if (!ParseCount(rest.Left(colon1), count)) return FALSE;
    // The count comes from the verifier itself, so a verifier made with another count still
    // checks, but only within 1000 to 10000000 rounds.
    if (count < kVerifierMinIterations || count > kVerifierMaxIterations) return FALSE;
    std::vector<BYTE> salt, hash;
    // Both parts must decode and have exactly the sizes MakePasswordVerifier writes.
    if (!LettersToBytes(rest.Mid(colon1 + 1, colon2 - colon1 - 1), salt) || salt.size() != kSaltBytes) return FALSE;
    if (!LettersToBytes(rest.Mid(colon2 + 1), hash) || hash.size() != kHashBytes) return FALSE;
    BYTE derived[kHashBytes];
    if (!DerivePbkdf2Sha256(text.GetString(), (ULONG)text.GetLength(), salt.data(), (ULONG)salt.size(), count,
                            derived, sizeof derived))
        return FALSE;
    // All 32 bytes are compared before derived is wiped, so the wipe happens on both outcomes.
    BOOL same = SameBytes(derived, hash.data(), sizeof derived);
    SecureZeroMemory(derived, sizeof derived);
    return same;
}

// ---- Letters ------------------------------------------------------------------------------

CString BytesToLetters(const BYTE* data, size_t size)
{
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // Each byte gives two letters from A to P: 0x3C becomes 'D' (3) and then 'M' (12).
        out += (char)('A' + (data[i] >> 4));
        out += (char)('A' + (data[i] & 15));
    }
    return CString(out);
}

BOOL LettersToBytes(const CString& letters, std::vector<BYTE>& out)
{
    out.clear();
    // out is cleared on entry, but on a bad letter it keeps the bytes decoded before it when FALSE
    // returns.
    if (letters.GetLength() % 2) return FALSE;
    out.reserve((size_t)letters.GetLength() / 2);
    for (int i = 0; i < letters.GetLength(); i += 2) {
        char hi = letters[i], lo = letters[i + 1];
        if (hi < 'A' || hi > 'P' || lo < 'A' || lo > 'P') return FALSE;
        // 'D' and 'M' give (3 << 4) | 12 = 0x3C, the reverse of BytesToLetters.
        out.push_back((BYTE)(((hi - 'A') << 4) | (lo - 'A')));
    }
    return TRUE;
}

// ---- Sealed values --------------------------------------------------------------------------

BOOL IsSealedValue(const CString& stored)
{
    // A case-sensitive prefix test; a shorter string fails at its terminating zero.
    return strncmp(stored.GetString(), kSealedPrefix, strlen(kSealedPrefix)) == 0;
}

CString SealFieldValue(const CString& text)
{
    // The text's bytes go in without a terminating zero, with no description, extra entropy or
    // prompt, and UI forbidden, so the blob opens only for the current user.
    DATA_BLOB in = {(DWORD)text.GetLength(), (BYTE*)text.GetString()};
    DATA_BLOB out = {0, nullptr};
    if (!::CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return CString();
    // The blob is turned into letters before LocalFree releases the system's buffer.
    CString sealed = CString(kSealedPrefix) + BytesToLetters(out.pbData, out.cbData);
    ::LocalFree(out.pbData);
    return sealed;
}

BOOL OpenSealedValue(const CString& stored, CString& text)
{
    // Emptying text first means every FALSE return leaves it empty.
    text.Empty();
    if (!IsSealedValue(stored)) return FALSE;
    std::vector<BYTE> blob;
    // An empty blob after the prefix is refused before CryptUnprotectData is called.
    if (!LettersToBytes(stored.Mid((int)strlen(kSealedPrefix)), blob) || blob.empty()) return FALSE;
    DATA_BLOB in = {(DWORD)blob.size(), blob.data()};
    DATA_BLOB out = {0, nullptr};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return FALSE;
    // The length comes from cbData, so the opened text need not end in zero; its plain bytes are
    // wiped before the buffer is freed.
    text = CString((const char*)out.pbData, (int)out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    ::LocalFree(out.pbData);
    return TRUE;
}

// ---- Names and values -------------------------------------------------------------------------

BOOL IsUsableFormName(const CString& name)
{
    if (name.IsEmpty()) return FALSE;
    // If a page's element were named like a control key, saving it would overwrite the page's
    // password verifier or its auto-submit flag.
    if (name == kFormFillPwdKey || name == kFormAutoSubmitKey) return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        BYTE ch = (BYTE)name[i];
        // '=' and brackets would break the key=value and [section] lines ParseFormSections reads;
        // bytes below 0x20 include CR and LF, while bytes above 0x7F pass.
        if (ch == '=' || ch == '[' || ch == ']' || ch < 0x20 || ch == 0x7F) return FALSE;
    }
    char first = name[0], last = name[name.GetLength() - 1];
    if (first == ' ' || last == ' ') return FALSE;
    return TRUE;
}

CString EscapeTextAreaValue(const CString& value)
{
    CString out = value;
    // For example, a CR LF pair becomes the four characters backslash, r, backslash, n, so the
    // value fits on one line of the file.
    out.Replace("\r", "\\r");
    out.Replace("\n", "\\n");
    return out;
}

CString UnescapeTextAreaValue(const CString& stored)
{
    CString out = stored;
    out.Replace("\\r", "\r");
    out.Replace("\\n", "\n");
    return out;
}

CString StripLineBreaks(const CString& value)
{
    CString out = value;
    // Values other than text areas lose their line breaks outright rather than being escaped.
    out.Remove('\r');
    out.Remove('\n');
    return out;
}

CString CutValueToBytes(const CString& text, int limit) { return CutToBytes(text, limit); }

// ---- Saving ----------------------------------------------------------------------------------

namespace {

// A radio is an option element whose type is "radio" in any case; any other option element is
// treated as a check box.
bool IsRadio(const FormElement& e) { return e.nKind == kFormElementOption && e.strType.CompareNoCase("radio") == 0; }

}  // namespace

FormSavePlan PlanFormSave(const std::vector<FormElement>& elements, BOOL sealAll, SealProc seal)
{
    FormSavePlan plan;
    // lastRadio and position track the current radio group; a new group starts whenever a radio's
    // name differs from the previous radio's.
    CString lastRadio;
    bool anyRadio = false;
    int position = 0;
    for (const FormElement& e : elements) {
        // Elements with no kind, or with a name that cannot be a key, are neither stored nor
        // counted.
        if (e.nKind == kFormElementNone || !IsUsableFormName(e.strName)) continue;
        FormSaveEntry entry;
        entry.strName = e.strName;
        if (e.nKind == kFormElementInput || e.nKind == kFormElementTextArea) {
            CString value = e.nKind == kFormElementTextArea ? EscapeTextAreaValue(e.strValue) : StripLineBreaks(e.strValue);
            // The cut comes after escaping, so the stored line, escapes included, stays within
            // kFormValueLimit bytes.
            value = CutValueToBytes(value, kFormValueLimit);
            bool secret = e.nKind == kFormElementInput && e.strType.CompareNoCase("password") == 0;
            // A plain value that already starts with the seal prefix is sealed too, so filling
            // cannot mistake it for a sealed value.
            if (secret || sealAll || IsSealedValue(value)) {
                value = seal ? seal(value) : CString();
                if (value.IsEmpty()) continue;  // never in the clear
            }
            entry.strValue = value;
        } else if (IsRadio(e)) {
            // In group A, B, C with B checked, A stores "-1" and counts the group once, B stores
            // "1" under the same name and overwrites it, and C is skipped. With none checked, only
            // "-1" remains.
            if (!anyRadio || e.strName != lastRadio) {
                anyRadio = true;
                lastRadio = e.strName;
                position = 0;
                entry.strValue = e.bChecked ? "0" : "-1";
                ++plan.nCount;
            } else {
                ++position;
                if (!e.bChecked) continue;
                entry.strValue.Format("%d", position);
            }
            plan.entries.push_back(entry);
            continue;
        } else if (e.nKind == kFormElementOption) {
            entry.strValue = e.bChecked ? "1" : "0";
        } else {
            // Selection lists store nIndex as the element gives it.
            entry.strValue.Format("%d", e.nIndex);
        }
        plan.entries.push_back(entry);
        ++plan.nCount;
    }
    return plan;
}

// ---- Filling ---------------------------------------------------------------------------------

FormFillPlan PlanFormFill(const std::vector<FormElement>& elements, FormValueLookup lookup, void* context,
                          BOOL autoSubmit, OpenProc open)
{
    FormFillPlan plan;
    CString lastRadio;
    bool anyRadio = false;
    int position = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const FormElement& e = elements[i];
        if (e.nKind == kFormElementNone || !IsUsableFormName(e.strName)) continue;
        // Radio positions count every button of the group, stored value or not.
        if (IsRadio(e)) {
            if (!anyRadio || e.strName != lastRadio) {
                anyRadio = true;
                lastRadio = e.strName;
                position = 0;
            } else {
                ++position;
            }
        }
        CString stored;
        // Elements without a stored value are left alone, but their radio position has already
        // advanced above.
        if (!lookup(context, e.strName, stored)) continue;
        FormFillChange change;
        change.nElement = i;
        if (e.nKind == kFormElementInput || e.nKind == kFormElementTextArea) {
            CString value = stored;
            // A sealed value fills only when open is given and succeeds; a plain value is copied
            // as it stands.
            if (IsSealedValue(stored) && !(open && open(stored, value))) continue;
            if (e.nKind == kFormElementTextArea) value = UnescapeTextAreaValue(value);
            change.strValue = value;
        } else if (IsRadio(e)) {
            // Only the button at the stored position is checked; a negative number checks none.
            int wanted = atoi(stored);
            // With "1" stored in group A, B, C, only B gets a change; the plan holds no change for
            // A or C.
            if (wanted < 0 || wanted != position) continue;
            change.bChecked = TRUE;
        } else if (e.nKind == kFormElementOption) {
            // Any nonzero number checks the box; "0" or text that is not a number clears it, since
            // atoi gives 0.
            change.bChecked = atoi(stored) != 0;
        } else {
            change.nIndex = atoi(stored);
        }
        plan.changes.push_back(change);
        ++plan.nFilled;
        // Only the first filled element's form is kept; with auto-submit off, nSubmitForm stays
        // -1.
        if (autoSubmit && plan.nSubmitForm < 0) plan.nSubmitForm = e.nForm;
    }
    return plan;
}

// ---- FormData.ini -----------------------------------------------------------------------------

std::vector<FormSection> ParseFormSections(const char* text)
{
    std::vector<FormSection> out;
    if (!text) return out;
    const char* p = text;
    while (*p) {
        const char* end = p;
        while (*end && *end != '\n' && *end != '\r') ++end;
        CString line(p, (int)(end - p));
        line.Trim(" \t");
        // A trimmed line starting with '[' and holding a ']' names a section, and text after the
        // ']' is ignored; "[]" gives close 1 and an empty name.
        if (line.GetLength() >= 2 && line[0] == '[') {
            int close = line.Find(']');
            if (close > 0) {
                FormSection section;
                section.strName = line.Mid(1, close - 1);
                out.push_back(section);
            }
        } else if (!out.empty() && line.Find('=') > 0) {
            ++out.back().nKeys;
        }
        p = end;
        while (*p == '\n' || *p == '\r') ++p;
    }
    return out;
}

CString FindFormSectionInList(const std::vector<FormSection>& sections, const CString& topLevel)
{
    for (const FormSection& s : sections) {
        // Sections without keys are passed over, so an emptied page section does not answer for
        // its site.
        if (s.nKeys <= 0) continue;
        if (GetTopLevelUrl(s.strName).CompareNoCase(topLevel) == 0) return s.strName;
    }
    return CString();
}

CString ChooseFormSection(const CString& url, const std::vector<FormSection>& sections)
{
    if (!url.IsEmpty()) {
        // The exact address is tried first, ignoring case, then the site; "General" is returned
        // even when it holds no keys, and an empty url goes straight to it.
        for (const FormSection& s : sections)
            if (s.strName.CompareNoCase(url) == 0 && s.nKeys > 0) return s.strName;
        CString site = FindFormSectionInList(sections, GetTopLevelUrl(url));
        if (!site.IsEmpty()) return site;
    }
    for (const FormSection& s : sections)
        if (s.strName.CompareNoCase(kGeneralFormSection) == 0) return s.strName;
    return CString();
}
