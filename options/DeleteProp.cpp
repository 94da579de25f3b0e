/*
 * Shows the typed addresses and search keywords from ITypedRecords as two list views with check
 * boxes and one column each. The buttons delete the checked rows, the selected row or every row,
 * and the edit buttons or a double-click replace the selected row's text through an input dialog.
 * Nothing reaches the records until OnOK, which reads every row of both lists back in order and
 * hands them over as the new contents. Without records both lists start empty and OK changes
 * nothing.
 */
#include "options/DeleteProp.h"
#include "common/Language.h"
#include "controls/InputDlg.h"

BEGIN_MESSAGE_MAP(CDeleteProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_DELETE_URL_SELECTED, OnDeleteUrlSelected)
    ON_BN_CLICKED(IDC_DELETE_URL_CURRENT, OnDeleteUrlCurrent)
    ON_BN_CLICKED(IDC_DELETE_URL_ALL, OnDeleteUrlAll)
    ON_BN_CLICKED(IDC_DELETE_URL_EDIT, OnEditUrl)
    ON_BN_CLICKED(IDC_DELETE_KEYWORD_SELECTED, OnDeleteKeywordSelected)
    ON_BN_CLICKED(IDC_DELETE_KEYWORD_CURRENT, OnDeleteKeywordCurrent)
    ON_BN_CLICKED(IDC_DELETE_KEYWORD_ALL, OnDeleteKeywordAll)
    ON_BN_CLICKED(IDC_DELETE_KEYWORD_EDIT, OnEditKeyword)
    ON_NOTIFY(NM_DBLCLK, IDC_DELETE_URLS, OnUrlDoubleClick)
    ON_NOTIFY(NM_DBLCLK, IDC_DELETE_KEYWORDS, OnKeywordDoubleClick)
END_MESSAGE_MAP()

namespace {
// Row texts are read up to this many characters.
const int kRowChars = 260;
}  // namespace

// Example: row "a" with title "T" gives "a", four spaces, then "T"; an empty title or "_" gives
// just "a".
CString TypedAddressItemText(const CString& row, const CString& storedTitle)
{
    if (storedTitle.IsEmpty() || storedTitle == "_") return row;
    CString text;
    text.Format("%s    %s", row.GetString(), storedTitle.GetString());
    return text;
}

void CDeleteProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_DELETE_URLS, m_listUrls);
    DDX_Control(dx, IDC_DELETE_KEYWORDS, m_listKeywords);
}

BOOL CDeleteProp::OnInitDialog()
{
    TranslateDialog(this, "DialogDeleteProp");
    CSAPrefsSubDlg::OnInitDialog();
    CStringArray urls, keywords;
    // Without records the lists are filled from empty arrays, so only their columns are created.
    if (m_pRecords) {
        m_pRecords->GetTypedAddressTexts(urls);
        m_pRecords->GetSearchKeywordTexts(keywords);
    }
    FillList(m_listUrls, urls);
    FillList(m_listKeywords, keywords);
    return TRUE;
}

void CDeleteProp::FillList(CListCtrl& list, const CStringArray& texts)
{
    // The control exists only once DDX_Control has attached it; before that nothing is set up.
    if (!list.m_hWnd) return;
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT window = {};
    list.GetWindowRect(&window);
    // The one column is 25 pixels narrower than the control, so a 300-pixel-wide control gets a
    // 275-pixel column.
    list.InsertColumn(0, "", LVCFMT_LEFT, (window.right - window.left) - 25);
    for (int i = 0; i < texts.GetSize(); ++i) list.InsertItem(i, texts[i]);
}

void CDeleteProp::ListRows(const CListCtrl& list, CStringArray& rows)
{
    rows.RemoveAll();
    if (!list.m_hWnd) return;
    int count = list.GetItemCount();
    for (int i = 0; i < count; ++i) {
        // The buffer holds 260 characters plus the terminator, so a longer row text comes back
        // cut, and the cut text is what OnOK stores.
        char text[kRowChars + 1] = "";
        list.GetItemText(i, 0, text, sizeof text);
        rows.Add(text);
    }
}

void CDeleteProp::DeleteChecked(CListCtrl& list)
{
    // Walks from the last row down, so deleting a row never shifts the rows still to be checked.
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (list.GetCheck(i)) list.DeleteItem(i);
}

void CDeleteProp::DeleteCurrent(CListCtrl& list)
{
    int current = list.GetNextItem(-1, LVNI_SELECTED);
    // With no selected row nothing is deleted.
    if (current < 0) return;
    list.DeleteItem(current);
    int count = list.GetItemCount();
    if (count == 0) return;
    // The same index is selected again, which now holds the row that followed; when the last row
    // went, the new last row is chosen, e.g. 5 rows with row 4 deleted leave 4 rows and select row
    // 3.
    int next = current < count ? current : count - 1;
    list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(next, FALSE);
}

BOOL CDeleteProp::AskText(UINT promptId, CString& text)
{
    CInputDlg dlg(this);
    // The prompt comes from the language strings and the box starts with the current text; Cancel
    // returns FALSE and leaves text unchanged.
    LoadLangString(dlg.m_strPrompt, promptId);
    dlg.m_strValue = text;
    if (dlg.DoModal() != IDOK) return FALSE;
    text = dlg.m_strValue;
    return TRUE;
}

void CDeleteProp::EditRow(CListCtrl& list, UINT promptId)
{
    int current = list.GetNextItem(-1, LVNI_SELECTED);
    if (current < 0) return;
    CString text = list.GetItemText(current, 0);
    // An accepted empty text becomes an empty row, which OnOK stores like any other.
    if (AskText(promptId, text)) list.SetItemText(current, 0, text);
}

void CDeleteProp::OnUrlDoubleClick(NMHDR*, LRESULT* result)
{
    // EditRow works on the selected row, so the double-click edits whichever row is selected at
    // that moment.
    OnEditUrl();
    if (result) *result = 0;
}

void CDeleteProp::OnKeywordDoubleClick(NMHDR*, LRESULT* result)
{
    OnEditKeyword();
    if (result) *result = 0;
}

void CDeleteProp::OnOK()
{
    // The rows are read only while the window exists, since ListRows needs the controls; the one
    // array serves both lists because ListRows empties it first.
    if (m_pRecords && m_hWnd) {
        CStringArray rows;
        ListRows(m_listUrls, rows);
        m_pRecords->ReplaceTypedAddresses(rows);
        ListRows(m_listKeywords, rows);
        m_pRecords->ReplaceSearchKeywords(rows);
    }
    CSAPrefsSubDlg::OnOK();
}
