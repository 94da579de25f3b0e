/*
 * Shows the password prompt, exchanging the edit's text and the check box state with the two
 * members, and hides the check box when m_bRemember is 0 on opening.
 */
#include "controls/PasswordDlg.h"
#include "common/Language.h"
#include "controls/ControlCallbacks.h"

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(IDD_PASSWORD_DIALOG, parent) {}

void CPasswordDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PASSWORD_TEXT, m_strPassword);
    DDX_Check(dx, IDC_PASSWORD_REMEMBER, m_bRemember);
}

BOOL CPasswordDlg::OnInitDialog()
{
    if (ControlLanguageLoaded()) TranslateDialog(this, "DialogPassword");
    CDialog::OnInitDialog();
    if (!m_bRemember)
        if (HWND box = GetDlgItemHwnd(IDC_PASSWORD_REMEMBER)) ::ShowWindow(box, SW_HIDE);
    return TRUE;
}
