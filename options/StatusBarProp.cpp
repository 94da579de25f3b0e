/*
 * Exchanges the status bar format text with its edit box, and translates the page before the base
 * initialization runs.
 */
#include "options/StatusBarProp.h"
#include "common/Language.h"

void CStatusBarProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_STATUS_FORMAT, m_strStatusDispFormat);
}

BOOL CStatusBarProp::OnInitDialog()
{
    TranslateDialog(this, "DialogStatusBarProp");
    return CSAPrefsSubDlg::OnInitDialog();
}
