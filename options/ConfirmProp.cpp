/*
 * Exchanges the Confirm page's six confirmation switches between their check boxes and the page's
 * int fields. The page's texts are translated under the section DialogConfirmProp before the base
 * class sets up the dialog.
 */
#include "options/ConfirmProp.h"
#include "common/Language.h"

void CConfirmProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_CONFIRM_EXIT, m_bConfirmExit);
    DDX_Check(dx, IDC_CONFIRM_EXIT_DOWNING, m_bConfirmExitDowning);
    DDX_Check(dx, IDC_CONFIRM_CLOSE_ALL, m_bConfirmCloseAll);
    DDX_Check(dx, IDC_CONFIRM_CLOSE_ALL_KEEP, m_bConfirmCloseAllKeepCur);
    DDX_Check(dx, IDC_CONFIRM_CLOSE_LOCK, m_bConfirmCloseLock);
    DDX_Check(dx, IDC_CONFIRM_UNSAFE_PAGE, m_bConfirmUnsafePage);
}

BOOL CConfirmProp::OnInitDialog()
{
    TranslateDialog(this, "DialogConfirmProp");
    return CSAPrefsSubDlg::OnInitDialog();
}
