/*
 * Saves a page's form fields to the form data INI file and fills them back in. OnFillForm picks
 * the section for the active page's address and checks its password guard. It then reads the
 * page's elements, plans the changes from the section's values, applies them and may submit one
 * form. SaveForm reads the elements and writes the plan into the page's own section or the general
 * one. Single values go through ReadValue and WriteValue, whole sections through the profile
 * calls. Every modal dialog runs through s_pfnRunDialog, which defaults to DoModal and can be
 * replaced.
 */
#include "pagetools/FormFiller.h"
#include "pagetools/FormDataDlg.h"
#include "pagetools/FormDocument.h"
#include "pagetools/ToolsHost.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "controls/PasswordDlg.h"
#include "common/Options.h"
#include "res/tabs_res.h"
#include "res/options_res.h"
#include "common/Paths.h"

namespace {

INT_PTR RunDialogModally(CDialog& dialog) { return dialog.DoModal(); }

// Sealed values may be long: a 2047-byte value takes about 4,500 letters.
const DWORD kValueBuffer = 32768;

BOOL LookupInSection(void* context, const CString& name, CString& value)
{
    // The context is the section name that OnFillForm passes as &section.
    return CFormFiller::ReadValue(*static_cast<const CString*>(context), name, value);
}

CString LangText(UINT id)
{
    CString text;
    LoadLangString(text, id);
    return text;
}

}  // namespace

CFormFiller::RunDialogProc CFormFiller::s_pfnRunDialog = RunDialogModally;

// ---- FormData.ini ---------------------------------------------------------------------------

CString CFormFiller::DataFile() { return ProgramPaths().formDataFile; }

BOOL CFormFiller::ReadValue(const CString& section, const CString& key, CString& value)
{
    value.Empty();
    std::vector<char> buffer(kValueBuffer);
    // A default no value can hold tells a missing key from an empty one.
    static const char kMissing[] = "\x01";
    ::GetPrivateProfileStringA(section, key, kMissing, buffer.data(), kValueBuffer, DataFile());
    // A missing key gives FALSE and an empty value; a key present but empty gives TRUE.
    if (strcmp(buffer.data(), kMissing) == 0) return FALSE;
    value = buffer.data();
    return TRUE;
}

void CFormFiller::WriteValue(const CString& section, const CString& key, const char* value)
{
    ::WritePrivateProfileStringA(section, key, value, DataFile());
}

void CFormFiller::ReadSection(const CString& section, CStringArray& keys, CStringArray& values)
{
    keys.RemoveAll();
    values.RemoveAll();
    // The section comes back as NUL-separated "key=value" strings ending in an empty string, and n
    // counts the characters copied without the final NUL.
    std::vector<char> buffer(1 << 20);
    DWORD n = ::GetPrivateProfileSectionA(section, buffer.data(), (DWORD)buffer.size(), DataFile());
    for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += strlen(p) + 1) {
        const char* eq = strchr(p, '=');
        // Lines without "=" are skipped. The split is at the first "=": "a=b=c" gives the key "a"
        // and the value "b=c".
        if (!eq) continue;
        keys.Add(CString(p, (int)(eq - p)));
        values.Add(CString(eq + 1));
    }
}

void CFormFiller::ListFormDataPages(CStringArray& list)
{
    list.RemoveAll();
    char* text = ReadWholeFile(DataFile());
    for (const FormSection& s : ParseFormSections(text)) list.Add(s.strName);
    delete[] text;
}

CString CFormFiller::FindFormSectionBySite(const CString& topLevel)
{
    char* text = ReadWholeFile(DataFile());
    CString found = FindFormSectionInList(ParseFormSections(text), topLevel);
    delete[] text;
    return found;
}

// ---- Passwords ------------------------------------------------------------------------------

BOOL CFormFiller::AskPassword(const CString& verifier)
{
    CPasswordDlg dialog(m_host.FrameWindow());
    if (s_pfnRunDialog(dialog) != IDOK) return FALSE;
    // A wrong password shows a message and gives FALSE; cancelling gives FALSE with no message.
    if (CheckPasswordVerifier(dialog.m_strPassword, verifier)) return TRUE;
    LangMessageBox(IDS_WRONG_PASSWORD, MB_OK);
    return FALSE;
}

// ---- Commands ---------------------------------------------------------------------------------

void CFormFiller::OnFillForm()
{
    if (!m_host.HasActivePage()) return;
    CString url = m_host.GetActivePageUrl();
    char* text = ReadWholeFile(DataFile());
    CString section = ChooseFormSection(url, ParseFormSections(text));
    delete[] text;
    if (section.IsEmpty()) return;

    CString guard;
    // A missing or empty guard skips the prompt; a wrong or cancelled password stops the fill
    // before the page is touched.
    if (ReadValue(section, kFormFillPwdKey, guard) && !guard.IsEmpty() && !AskPassword(guard)) return;

    CString submit;
    BOOL autoSubmit = ReadValue(section, kFormAutoSubmitKey, submit) && submit == "1";
    // The high bit means the key is down. Shift forces no submit and Ctrl forces a submit, both
    // overriding the page's switch; Shift wins when both are held.
    if (::GetKeyState(VK_SHIFT) & 0x8000) autoSubmit = FALSE;
    else if (::GetKeyState(VK_CONTROL) & 0x8000) autoSubmit = TRUE;

    CFormDocument page;
    if (!page.Read(m_host.ActivePageView())) return;
    FormFillPlan plan = PlanFormFill(page.Elements(), LookupInSection, &section, autoSubmit);
    for (const FormFillChange& change : plan.changes) page.Apply(change);
    // The plan may name no form (-1), and then nothing is submitted.
    if (autoSubmit && plan.nSubmitForm >= 0) page.Submit(plan.nSubmitForm);
    if (plan.nFilled > 0) {
        CString status;
        // The status shows the language prefix followed by the count, for example the prefix and
        // "3".
        status.Format("%s%d", LangText(IDS_FORM_FILLED_COUNT).GetString(), plan.nFilled);
        m_host.PostStatusText(status);
    }
}

void CFormFiller::SaveForm(BOOL general)
{
    if (!m_host.HasActivePage()) return;
    CString section = general ? CString(kGeneralFormSection) : m_host.GetActivePageUrl();
    if (section.IsEmpty()) return;
    // A page's name must not break the file: "[" and "]" and line breaks end a section name.
    if (section.FindOneOf("[]\r\n") >= 0) return;

    CFormDocument page;
    if (!page.Read(m_host.ActivePageView())) return;
    FormSavePlan plan = PlanFormSave(page.Elements(), m_host.Options().m_bEncryptStringItem);

    if (!general) {
        // The page's own section is replaced, but its guard and auto-submit switch stay.
        CString guard, submit;
        BOOL hasGuard = ReadValue(section, kFormFillPwdKey, guard);
        BOOL hasSubmit = ReadValue(section, kFormAutoSubmitKey, submit);
        ::WritePrivateProfileStringA(section, nullptr, nullptr, DataFile());
        if (hasGuard) WriteValue(section, kFormFillPwdKey, guard);
        if (hasSubmit) WriteValue(section, kFormAutoSubmitKey, submit);
    }
    // The general section is never cleared, so its keys missing from this plan stay.
    for (const FormSaveEntry& entry : plan.entries) WriteValue(section, entry.strName, entry.strValue);
    if (plan.nCount > 0) {
        CString status;
        status.Format("%s%d", LangText(IDS_FORM_SAVED_COUNT).GetString(), plan.nCount);
        m_host.PostStatusText(status);
    }
}

void CFormFiller::OnSetFormData()
{
    CFrameOptions& options = m_host.Options();
    // The master password is asked for only when a verifier is set.
    if (!options.m_strFormMainPwd.IsEmpty() && !AskPassword(options.m_strFormMainPwd)) return;
    CFormDataDlg dialog(*this, m_host.FrameWindow());
    dialog.m_bEncryptStringItem = options.m_bEncryptStringItem;
    if (s_pfnRunDialog(dialog) != IDOK) return;
    // The option is saved only when the dialog changed it.
    if (dialog.m_bEncryptStringItem != options.m_bEncryptStringItem) {
        options.m_bEncryptStringItem = dialog.m_bEncryptStringItem;
        SaveOptionOf(options, &CFrameOptions::m_bEncryptStringItem);
    }
}

void CFormFiller::OnCleanSavedFormData()
{
    // A missing file is no error.
    ::DeleteFileA(DataFile());
}
