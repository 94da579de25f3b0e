/*
 * Runs the form-data dialog, which has a pages list and an items list. The pages list is filled
 * from the sections of the form data file. The items list shows the selected page's keys and
 * values, but hides the password and auto-submit keys; the auto-submit key is shown in its check
 * box instead. A selection change in the pages list refills the items. The commands edit values,
 * set page or master password verifiers, or delete one page or all of them. Each change is written
 * at once through CFormFiller's static helpers. Every nested dialog runs through
 * CFormFiller::s_pfnRunDialog. Only the encryption switch goes back to the caller, through DDX.
 */
#include "pagetools/FormDataDlg.h"
#include "pagetools/FormFiller.h"
#include "pagetools/FormRules.h"
#include "pagetools/ToolsHost.h"
#include "common/Language.h"
#include "controls/InputDlg.h"
#include "controls/PasswordDlg.h"
#include "common/Options.h"
#include "res/addrbar_res.h"
#include "res/search_res.h"
#include "res/options_res.h"

namespace {

CString LangText(UINT id, const char* fallback)
{
    CString text;
    // A missing language string falls back to the given English text.
    if (!LoadLangString(text, id)) text = fallback;
    return text;
}

int ListWidth(HWND list)
{
    RECT r = {};
    ::GetClientRect(list, &r);
    return r.right - r.left;
}

int SelectedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

}  // namespace

CFormDataDlg::CFormDataDlg(CFormFiller& filler, CWnd* parent) : CDialog(IDD_FORM_DATA, parent), m_filler(filler) {}

void CFormDataDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_FORM_ENCRYPT, m_bEncryptStringItem);
}

BOOL CFormDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogFormData");
    HWND pages = ::GetDlgItem(m_hWnd, IDC_FORM_PAGES);
    HWND items = ::GetDlgItem(m_hWnd, IDC_FORM_ITEMS);
    // Without both list controls the dialog still opens, only unfilled.
    if (!pages || !items || !m_pages.SubclassWindow(pages) || !m_items.SubclassWindow(items)) return TRUE;
    m_pages.SetExtendedStyle(m_pages.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_items.SetExtendedStyle(m_items.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_pages.InsertColumn(0, LangText(IDS_URL_COLUMN, "URL"), LVCFMT_LEFT, ListWidth(pages) - 25);
    m_items.InsertColumn(0, LangText(IDS_ENGINE_NAME_COLUMN, "Name"), LVCFMT_LEFT, 100);
    // The data column takes the list's width less the 100-pixel name column and a further 30
    // pixels.
    m_items.InsertColumn(1, LangText(IDS_FORM_DATA_COLUMN, "Data"), LVCFMT_LEFT, ListWidth(items) - 130);
    CStringArray list;
    CFormFiller::ListFormDataPages(list);
    for (int i = 0; i < list.GetSize(); ++i) m_pages.InsertItem(i, list[i]);
    m_pages.RenumberItems();
    return TRUE;
}

CString CFormDataDlg::SelectedPage()
{
    int row = SelectedRow(m_pages);
    // Column 0 holds the section name, which is the key for all file reads and writes.
    return row >= 0 ? m_pages.GetItemText(row, 0) : CString();
}

void CFormDataDlg::ShowItems()
{
    m_items.DeleteAllItems();
    CString page = SelectedPage();
    BOOL autoSubmit = FALSE;
    if (!page.IsEmpty()) {
        CStringArray keys, values;
        CFormFiller::ReadSection(page, keys, values);
        int row = 0;
        for (int i = 0; i < keys.GetSize(); ++i) {
            // Only the value "1" checks the box; any other value or a missing key leaves it
            // unchecked.
            if (keys[i] == kFormAutoSubmitKey) autoSubmit = values[i] == "1";
            if (keys[i] == kFormFillPwdKey || keys[i] == kFormAutoSubmitKey) continue;
            int at = m_items.InsertItem(row++, keys[i]);
            // The returned index is used, since it may differ from the requested row.
            if (at >= 0) m_items.SetItemText(at, 1, values[i]);
        }
        m_items.RenumberItems();
    }
    ::CheckDlgButton(m_hWnd, IDC_FORM_AUTO_SUBMIT, autoSubmit ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CFormDataDlg::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    // A non-null extra means MFC is only asking whether a handler exists; such queries and other
    // codes fall through to the base.
    if (nCode == CN_COMMAND && extra == nullptr) {
        switch (nID) {
        case IDC_FORM_AUTO_SUBMIT: OnAutoSubmit(); return TRUE;
        case IDC_FORM_FILL_PASSWORD: OnFillPassword(); return TRUE;
        case IDC_FORM_DELETE: OnDeleteForm(); return TRUE;
        // Acts on the selected item row; without one the row is -1 and OnEditData returns at once.
        case IDC_FORM_EDIT_DATA: OnEditData(SelectedRow(m_items)); return TRUE;
        case IDC_FORM_MAIN_PASSWORD: OnMainPassword(); return TRUE;
        case IDC_FORM_DELETE_ALL: OnDeleteAll(); return TRUE;
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, extra, result);
}

BOOL CFormDataDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FORM_PAGES) {
        if (header->code == LVN_ITEMCHANGED) {
            const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Only a change of the selected bit refills the items; focus and other state changes
            // are skipped. Losing the selection also refills, which empties the list.
            if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
                ShowItems();
        } else if (header->code == NM_DBLCLK) {
            OnOpenPage(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        }
    } else if (header && header->idFrom == IDC_FORM_ITEMS && header->code == NM_DBLCLK) {
        OnEditData(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    }
    // The base handler still sees every notification.
    return CDialog::OnNotify(wParam, lParam, result);
}

void CFormDataDlg::OnAutoSubmit()
{
    CString page = SelectedPage();
    if (page.IsEmpty()) return;
    BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_FORM_AUTO_SUBMIT) == BST_CHECKED;
    // The switch is written on each click, without waiting for OK.
    CFormFiller::WriteValue(page, kFormAutoSubmitKey, on ? "1" : "0");
}

void CFormDataDlg::OnFillPassword()
{
    CString page = SelectedPage();
    if (page.IsEmpty()) return;
    CPasswordDlg dialog(this);
    if (CFormFiller::s_pfnRunDialog(dialog) != IDOK) return;
    // An empty password removes the guard.
    CString verifier;
    // An empty password writes an empty verifier, and OnFillForm treats an empty guard as none.
    if (!dialog.m_strPassword.IsEmpty()) {
        verifier = MakePasswordVerifier(dialog.m_strPassword);
        // When no verifier can be made nothing is written, and the old guard stays.
        if (verifier.IsEmpty()) return;
    }
    CFormFiller::WriteValue(page, kFormFillPwdKey, verifier);
}

void CFormDataDlg::OnDeleteForm()
{
    int row = SelectedRow(m_pages);
    if (row < 0) return;
    ::WritePrivateProfileStringA(m_pages.GetItemText(row, 0), nullptr, nullptr, CFormFiller::DataFile());
    DeleteRowSelectNext(m_pages, row);
    // Refills the items for whichever row DeleteRowSelectNext left selected.
    ShowItems();
}

void CFormDataDlg::OnEditData(int row)
{
    CString page = SelectedPage();
    if (page.IsEmpty() || row < 0 || row >= m_items.GetItemCount()) return;
    CString key = m_items.GetItemText(row, 0);
    CString stored;
    CFormFiller::ReadValue(page, key, stored);
    BOOL sealed = IsSealedValue(stored);
    CInputDlg dialog(this);
    dialog.m_strPrompt = LangText(IDS_FORM_INPUT_DATA, "Input Form Item Data:");
    // A sealed value is never shown: the edit starts empty and the new text is sealed again.
    dialog.m_strValue = sealed ? CString() : stored;
    if (CFormFiller::s_pfnRunDialog(dialog) != IDOK) return;
    // Line breaks are stripped because an INI value holds one line, and the value is cut to
    // kFormValueLimit bytes before any sealing.
    CString value = CutValueToBytes(StripLineBreaks(dialog.m_strValue), kFormValueLimit);
    // Sealing applies when the old value was sealed or the new text looks sealed; a failed seal
    // writes nothing.
    if (sealed || IsSealedValue(value)) {
        value = SealFieldValue(value);
        if (value.IsEmpty()) return;
    }
    CFormFiller::WriteValue(page, key, value);
    // The list shows the stored form, so a sealed value appears sealed.
    m_items.SetItemText(row, 1, value);
}

void CFormDataDlg::OnMainPassword()
{
    CPasswordDlg dialog(this);
    if (CFormFiller::s_pfnRunDialog(dialog) != IDOK) return;
    CFrameOptions& options = m_filler.Host().Options();
    const CString& typed = dialog.m_strPassword;
    // Typing the current password changes nothing. For example, empty input with no master
    // password set returns at once.
    if (typed.IsEmpty() ? options.m_strFormMainPwd.IsEmpty() : CheckPasswordVerifier(typed, options.m_strFormMainPwd))
        return;  // the same password
    CString verifier;
    if (!typed.IsEmpty()) {
        verifier = MakePasswordVerifier(typed);
        if (verifier.IsEmpty()) return;
    }
    options.m_strFormMainPwd = verifier;
    // Only this one option is saved.
    SaveOptionOf(options, &CFrameOptions::m_strFormMainPwd);
}

void CFormDataDlg::OnDeleteAll()
{
    if (LangMessageBox(IDS_FORM_DELETE_ALL_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The file is deleted by the frame's ID_FORM_CLEAN command, which is posted and so runs later;
    // the lists are emptied now.
    if (CWnd* frame = m_filler.Host().FrameWindow()) frame->PostMessage(WM_COMMAND, ID_FORM_CLEAN, 0);
    m_pages.DeleteAllItems();
    m_items.DeleteAllItems();
}

void CFormDataDlg::OnOpenPage(int row)
{
    if (row < 0 || row >= m_pages.GetItemCount()) return;
    CInputDlg dialog(this);
    dialog.m_strPrompt = LangText(IDS_URL_COLUMN, "URL");
    // The address can be edited before it opens; an empty one opens nothing.
    dialog.m_strValue = m_pages.GetItemText(row, 0);
    if (CFormFiller::s_pfnRunDialog(dialog) != IDOK) return;
    if (!dialog.m_strValue.IsEmpty()) m_filler.Host().OpenInNewTab(dialog.m_strValue);
}
