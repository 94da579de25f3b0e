/*
 * Edits the URL alias table through two dialogs: the list dialog loads a copy of the table into a
 * two-column list, each insert or edit runs the single-alias dialog and cleans its texts with
 * CleanAliasInput, and only OK writes the rows back into the table the caller passed by reference.
 */
#include "address/AliasDlg.h"
#include "address/AddressInput.h"
#include "common/Language.h"
#include "common/SystemLibrary.h"
#include "controls/ColumnSortListCtrl.h"

namespace {
const int kAliasColumnWidth = 60;
const int kUrlColumnMargin = 78;  // the URL column fills the list less this
}  // namespace

// Only leading white space goes and trailing spaces stay, so " go " becomes "go ". Callers drop
// the input when this returns FALSE.
BOOL CleanAliasInput(CString& alias, CString& url)
{
    alias.TrimLeft();
    url.TrimLeft();
    return !alias.IsEmpty() && !url.IsEmpty();
}

// ---- CInputAliasDlg ----

void CInputAliasDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_ALIAS_NAME, m_strAlias);
    DDX_Text(dx, IDC_ALIAS_URL, m_strUrl);
}

BOOL CInputAliasDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogInputAlias");
    EnableUrlAutoComplete(::GetDlgItem(m_hWnd, IDC_ALIAS_URL));
    return TRUE;
}

// ---- CAliasDlg ----

BEGIN_MESSAGE_MAP(CAliasDlg, CDialog)
    ON_BN_CLICKED(IDC_ALIAS_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_ALIAS_EDIT_ROW, OnEditRow)
    ON_BN_CLICKED(IDC_ALIAS_DELETE, OnDelete)
END_MESSAGE_MAP()

BOOL CAliasDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogAlias");
    HWND list = ::GetDlgItem(m_hWnd, IDC_ALIAS_LIST);
    // Without a working list the dialog still opens, but every button handler and OnOK check
    // m_list.m_hWnd first, so the table is left untouched.
    if (!list || !m_list.SubclassWindow(list)) return TRUE;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CString aliasHeading, urlHeading;
    if (!LoadLangString(aliasHeading, IDS_ALIAS_COLUMN)) aliasHeading = "别名";
    if (!LoadLangString(urlHeading, IDS_URL_COLUMN)) urlHeading = "URL";
    RECT r;
    ::GetWindowRect(list, &r);
    m_list.InsertColumn(0, aliasHeading, LVCFMT_LEFT, kAliasColumnWidth);
    // The URL column takes the list's outer width less the margin: a 400-pixel-wide list gives a
    // 322-pixel URL column.
    m_list.InsertColumn(1, urlHeading, LVCFMT_LEFT, (r.right - r.left) - kUrlColumnMargin);

    // Rows follow the map's own iteration order, not the order in which the aliases were set.
    POSITION pos = m_aliases.GetStartPosition();
    while (pos) {
        CString alias, url;
        m_aliases.GetNextAssoc(pos, alias, url);
        int row = m_list.InsertItem(m_list.GetItemCount(), alias);
        if (row >= 0) m_list.SetItemText(row, 1, url);
    }
    return TRUE;
}

BOOL CAliasDlg::RunInputDialog(CString& alias, CString& url)
{
    CInputAliasDlg dlg(this);
    dlg.m_strAlias = alias;
    dlg.m_strUrl = url;
    if (dlg.DoModal() != IDOK) return FALSE;
    alias = dlg.m_strAlias;
    url = dlg.m_strUrl;
    return TRUE;
}

void CAliasDlg::OnInsert()
{
    if (!m_list.m_hWnd) return;
    CString alias, url;
    // A cancelled dialog, or an alias or URL left blank, adds no row; a duplicate alias is
    // accepted here.
    if (!RunInputDialog(alias, url) || !CleanAliasInput(alias, url)) return;
    int row = m_list.InsertItem(m_list.GetItemCount(), alias);
    if (row >= 0) m_list.SetItemText(row, 1, url);
}

void CAliasDlg::OnEditRow()
{
    if (!m_list.m_hWnd) return;
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    CString alias = m_list.GetItemText(row, 0);
    CString url = m_list.GetItemText(row, 1);
    if (!RunInputDialog(alias, url) || !CleanAliasInput(alias, url)) return;
    m_list.SetItemText(row, 0, alias);
    m_list.SetItemText(row, 1, url);
}

void CAliasDlg::OnDelete()
{
    if (!m_list.m_hWnd) return;
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    DeleteRowSelectNext(m_list, row);
}

void CAliasDlg::OnOK()
{
    if (m_list.m_hWnd) {
        // The table is rebuilt from the rows. Aliases are trimmed at both ends, blank ones are
        // skipped and URLs are taken as shown. When two rows share an alias, the later row's URL
        // wins.
        m_aliases.RemoveAll();
        int count = m_list.GetItemCount();
        for (int i = 0; i < count; ++i) {
            CString alias = m_list.GetItemText(i, 0);
            alias.Trim();
            if (alias.IsEmpty()) continue;
            m_aliases.SetAt(alias, m_list.GetItemText(i, 1));
        }
    }
    CDialog::OnOK();
}
