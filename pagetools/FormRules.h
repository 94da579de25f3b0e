// The form filler's rules, free of windows: password verifiers, field values sealed for the
// Windows account, the names and values a page may store, the section a page fills from, and
// saving and filling as tables over the page's form elements.
//
// FormData.ini holds one section per page address (or "General"); its keys are the names of
// the page's form elements, plus FormFillPwd (the page's password verifier) and
// FormAutoSubmit ("1": submit the form after filling).
#pragma once
#include "platform/Afx.h"
#include <vector>

// ---- Passwords ------------------------------------------------------------------------------
// A verifier "PBKDF2:<count>:<salt>:<hash>": PBKDF2-HMAC-SHA256 of the text's bytes with 16
// random salt bytes and kVerifierIterations rounds, 32 bytes; salt and hash in letters.
const ULONG kVerifierIterations = 200000;
const ULONG kVerifierMinIterations = 1000;
const ULONG kVerifierMaxIterations = 10000000;
// A new verifier of text; empty when the system could not make one.
CString MakePasswordVerifier(const CString& text);
// TRUE when text matches the verifier. A verifier of any other form, or with a count outside
// kVerifierMinIterations to kVerifierMaxIterations, never matches. Compared in constant time.
BOOL CheckPasswordVerifier(const CString& text, const CString& verifier);
// PBKDF2-HMAC-SHA256 of the password bytes; FALSE when the system refused.
BOOL DerivePbkdf2Sha256(const void* password, ULONG passwordSize, const BYTE* salt, ULONG saltSize, ULONG count,
                        BYTE* out, ULONG outSize);

// ---- Letters ------------------------------------------------------------------------------
// Byte b as the two letters "A" + (b >> 4) and "A" + (b & 15).
CString BytesToLetters(const BYTE* data, size_t size);
// The bytes of such letters; FALSE for an odd length or a letter outside "A" to "P".
BOOL LettersToBytes(const CString& letters, std::vector<BYTE>& out);

// ---- Sealed values --------------------------------------------------------------------------
// A value sealed for the Windows account (no user interface): "DPAPI:" and the blob in letters.
extern const char kSealedPrefix[];  // "DPAPI:"
BOOL IsSealedValue(const CString& stored);
// The sealed form of text; empty when the system could not seal it.
CString SealFieldValue(const CString& text);
// The text of a sealed value; FALSE when it is not one or does not open for this account.
BOOL OpenSealedValue(const CString& stored, CString& text);

// ---- Names and values -------------------------------------------------------------------------
extern const char kFormFillPwdKey[];     // "FormFillPwd"
extern const char kFormAutoSubmitKey[];  // "FormAutoSubmit"
extern const char kGeneralFormSection[]; // "General"
const int kFormValueLimit = 2047;        // bytes of a value as the page gives it
// TRUE when a page's element name may become a key: not empty, not one of the two control
// keys, no "=", "[", "]" or control character, no blank at either end.
BOOL IsUsableFormName(const CString& name);
// A text area's value on one line: CR as "\r", LF as "\n"; and back.
CString EscapeTextAreaValue(const CString& value);
CString UnescapeTextAreaValue(const CString& stored);
// Any other value without its CR and LF characters.
CString StripLineBreaks(const CString& value);
// text cut to at most limit bytes, never inside a double-byte character.
CString CutValueToBytes(const CString& text, int limit);

// ---- The page's elements ------------------------------------------------------------------------
enum FormElementKind
{
    kFormElementNone = 0,
    kFormElementInput,     // a text-input element (text and password fields)
    kFormElementTextArea,
    kFormElementOption,    // an option button: radio or check box
    kFormElementSelect,
};
struct FormElement
{
    int nKind = kFormElementNone;
    CString strName;
    CString strType;   // "text", "password", "radio", "checkbox" ... as the page gives it
    CString strValue;
    BOOL bChecked = FALSE;
    int nIndex = -1;   // the selection list's selected index
    int nForm = -1;    // which form it belongs to (-1: none)
};

// ---- Saving ----------------------------------------------------------------------------------
struct FormSaveEntry
{
    CString strName;
    CString strValue;  // as stored (sealed where asked)
};
struct FormSavePlan
{
    std::vector<FormSaveEntry> entries;  // in document order; a later one overwrites
    int nCount = 0;                      // elements saved, a radio group once
};
// What the elements store: every password field sealed always, text and text areas too with
// sealAll (and a plain value that begins with the seal's prefix); sealing may fail, then the
// element is left out rather than stored in the clear. seal: SealFieldValue (a test may
// pass its own).
typedef CString (*SealProc)(const CString& text);
FormSavePlan PlanFormSave(const std::vector<FormElement>& elements, BOOL sealAll, SealProc seal = SealFieldValue);

// ---- Filling ---------------------------------------------------------------------------------
// What filling does to one element.
struct FormFillChange
{
    size_t nElement = 0;
    CString strValue;   // inputs and text areas
    BOOL bChecked = FALSE;  // option buttons
    int nIndex = 0;     // selection lists
};
struct FormFillPlan
{
    std::vector<FormFillChange> changes;
    int nFilled = 0;
    int nSubmitForm = -1;  // the form of the first filled element (auto-submit only)
};
// The stored value under a name; FALSE when there is none.
typedef BOOL (*FormValueLookup)(void* context, const CString& name, CString& value);
// What filling the elements from the stored values does. A sealed value that does not open
// fills nothing; an unmarked value fills as it stands. open: OpenSealedValue.
typedef BOOL (*OpenProc)(const CString& stored, CString& text);
FormFillPlan PlanFormFill(const std::vector<FormElement>& elements, FormValueLookup lookup, void* context,
                          BOOL autoSubmit, OpenProc open = OpenSealedValue);

// ---- FormData.ini -----------------------------------------------------------------------------
struct FormSection
{
    CString strName;
    int nKeys = 0;  // lines holding "=" before the next section
};
// The sections of the file's text, in file order.
std::vector<FormSection> ParseFormSections(const char* text);
// The first section holding a key (in the given order) whose GetTopLevelUrl equals topLevel
// without regard to case; empty when none.
CString FindFormSectionInList(const std::vector<FormSection>& sections, const CString& topLevel);
// The section a page at url fills from: its own when it holds a key; else the first one of the
// same site that holds a key; else "General" when it exists; else empty.
CString ChooseFormSection(const CString& url, const std::vector<FormSection>& sections);
