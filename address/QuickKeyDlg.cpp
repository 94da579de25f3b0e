/*
 * Runs the quick-key dialog, which lets the user edit the pages of each function key. The caller
 * sets m_strKeys before the dialog runs. OnInitDialog fills the key chooser and a two-column list
 * from m_strKeys, with row i for key i. Selecting a row, or choosing a key while the page edit is
 * empty, puts that key's pages into the page edit. Update replaces the chosen key's row with the
 * edit's text, and Append adds the text after a bar. The list is the working copy: m_strKeys and
 * m_bUseIeKey change only in OnOK, so Cancel leaves them as the caller gave them.
 */
#include "address/QuickKeyDlg.h"
#include <commctrl.h>
#include "address/AddressInput.h"
#include "common/Language.h"
#include "common/SystemLibrary.h"

namespace {
const int kKeyColumnWidth = 40;
const int kUrlColumnMargin = 58;  // the URL column fills the list less this
const UINT kUrlColumnString = 61296;

CString KeyName(int key)
{
    char name[8];
    // Index 0 gives "F2" and index 10 gives "F12", so chooser entries, list rows and m_strKeys
    // share one index.
    wsprintfA(name, "F%d", key + 2);
    return CString(name);
}
}  // namespace

BEGIN_MESSAGE_MAP(CQuickKeyDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_QUICKKEY_KEY, OnKeyChosen)
    ON_BN_CLICKED(IDC_QUICKKEY_UPDATE, OnUpdateKey)
    ON_BN_CLICKED(IDC_QUICKKEY_APPEND, OnAppend)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_QUICKKEY_LIST, OnRowChanged)
END_MESSAGE_MAP()

BOOL CQuickKeyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogKey");
    HWND combo = ::GetDlgItem(m_hWnd, IDC_QUICKKEY_KEY);
    // Entries are added in key order, so a combo position is also the key index that ChosenKey
    // returns.
    for (int i = 0; i < kKeys && combo; ++i) ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)KeyName(i).GetString());
    HWND edit = ::GetDlgItem(m_hWnd, IDC_QUICKKEY_URL);
    EnableUrlAutoComplete(edit);
    // An empty preset leaves whatever text the edit already has.
    if (!m_strPreset.IsEmpty()) ::SetWindowTextA(edit, m_strPreset);
    ::CheckDlgButton(m_hWnd, IDC_QUICKKEY_USE_IE_KEY, m_bUseIeKey ? BST_CHECKED : BST_UNCHECKED);

    HWND list = ::GetDlgItem(m_hWnd, IDC_QUICKKEY_LIST);
    // Without the list, the dialog still runs with the chooser and edit set up, but the row
    // handlers and OnOK see no list window and leave m_strKeys unchanged.
    if (!list || !m_list.SubclassWindow(list)) return TRUE;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CString keyHeading, urlHeading;
    if (!LoadLangString(keyHeading, IDS_QUICKKEY_KEY_COLUMN)) keyHeading = "Key";
    if (!LoadLangString(urlHeading, kUrlColumnString)) urlHeading = "URL";
    RECT r;
    ::GetWindowRect(list, &r);
    m_list.InsertColumn(0, keyHeading, LVCFMT_LEFT, kKeyColumnWidth);
    // The URL column takes the rest of the list's outer width; for example, a list 400 pixels wide
    // gets a column 342 wide.
    m_list.InsertColumn(1, urlHeading, LVCFMT_LEFT, (r.right - r.left) - kUrlColumnMargin);
    for (int i = 0; i < kKeys; ++i) {
        int row = m_list.InsertItem(i, KeyName(i));
        if (row >= 0) m_list.SetItemText(row, 1, m_strKeys[i]);
    }
    return TRUE;
}

int CQuickKeyDlg::ChosenKey() const
{
    // CB_GETCURSEL gives -1 when nothing is chosen, and any value outside 0 to kKeys-1 is also
    // turned into -1, which every caller treats as "do nothing".
    int key = (int)::SendDlgItemMessageA(m_hWnd, IDC_QUICKKEY_KEY, CB_GETCURSEL, 0, 0);
    return key >= 0 && key < kKeys ? key : -1;
}

CString CQuickKeyDlg::GetPageText() const
{
    CWnd* edit = GetDlgItem(IDC_QUICKKEY_URL);
    return edit ? edit->GetWindowText() : CString();
}

void CQuickKeyDlg::OnRowChanged(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    const NMLISTVIEW* change = (const NMLISTVIEW*)header;
    // Only changes to a row's state count; other item changes and notifications that arrive before
    // the list is subclassed are ignored.
    if (!change || !(change->uChanged & LVIF_STATE) || !m_list.m_hWnd) return;
    // A row that becomes selected sets the chooser to the same index, because rows and keys share
    // order. When the last selected row loses its selection, both the chooser and the edit are
    // cleared.
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) {
        ::SendDlgItemMessageA(m_hWnd, IDC_QUICKKEY_KEY, CB_SETCURSEL, (WPARAM)change->iItem, 0);
        ::SetDlgItemTextA(m_hWnd, IDC_QUICKKEY_URL, m_list.GetItemText(change->iItem, 1));
    } else if ((change->uOldState & LVIS_SELECTED) && m_list.GetNextItem(-1, LVNI_SELECTED) < 0) {
        ::SendDlgItemMessageA(m_hWnd, IDC_QUICKKEY_KEY, CB_SETCURSEL, (WPARAM)-1, 0);
        ::SetDlgItemTextA(m_hWnd, IDC_QUICKKEY_URL, "");
    }
}

void CQuickKeyDlg::OnKeyChosen()
{
    int key = ChosenKey();
    // The row's pages are shown only when the edit is empty, so text the user typed or the preset
    // is not overwritten by choosing a key.
    if (key < 0 || !m_list.m_hWnd || !GetPageText().IsEmpty()) return;
    ::SetDlgItemTextA(m_hWnd, IDC_QUICKKEY_URL, m_list.GetItemText(key, 1));
}

void CQuickKeyDlg::OnUpdateKey()
{
    int key = ChosenKey();
    if (key < 0 || !m_list.m_hWnd) return;
    // Replaces the whole row, even with empty text, which clears the key.
    m_list.SetItemText(key, 1, GetPageText());
}

void CQuickKeyDlg::OnAppend()
{
    int key = ChosenKey();
    if (key < 0 || !m_list.m_hWnd) return;
    CString pages = m_list.GetItemText(key, 1);
    CString text = GetPageText();
    // Example: the row "a.com" with the text "b.com" becomes "a.com | b.com", the form
    // SplitQuickKeyPages later splits. Text already found anywhere in the row adds nothing.
    if (pages.IsEmpty()) pages = text;
    else if (pages.Find(text) < 0) pages += " | " + text;
    m_list.SetItemText(key, 1, pages);
}

void CQuickKeyDlg::OnOK()
{
    if (m_list.m_hWnd) {
        // Copies column 1 of each row back by index, bounded by both kKeys and the row count.
        for (int i = 0; i < kKeys && i < m_list.GetItemCount(); ++i) m_strKeys[i] = m_list.GetItemText(i, 1);
    }
    m_bUseIeKey = ::IsDlgButtonChecked(m_hWnd, IDC_QUICKKEY_USE_IE_KEY) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
