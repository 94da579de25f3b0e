/*
 * Shows the refresh-interval dialog modally, translated when a language is loaded, and exchanges
 * the seconds between the dialog's field and m_nSeconds, which validation holds to 1 through
 * 10000.
 */
#include "view/RefreshDlg.h"
#include "view/PlenqExplorerView.h"
#include "common/Language.h"
#include "res/pagecmds_res.h"

CRefreshDlg::CRefreshDlg(CWnd* parent) : CDialog(IDD_REFRESH, parent) {}

BOOL CRefreshDlg::OnInitDialog()
{
    if (g_bLangLoaded) TranslateDialog(this, "DialogRefresh");
    return CDialog::OnInitDialog();
}

void CRefreshDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_REFRESH_SECONDS, m_nSeconds);
    DDV_MinMaxInt(dx, m_nSeconds, 1, 10000);
}

BOOL AskRefreshSeconds(int& seconds)
{
    CRefreshDlg dialog(AfxGetMainWnd());
    dialog.m_nSeconds = seconds;
    // On cancel, the caller's seconds stay as they were.
    if (dialog.DoModal() != IDOK) return FALSE;
    seconds = dialog.m_nSeconds;
    return TRUE;
}
