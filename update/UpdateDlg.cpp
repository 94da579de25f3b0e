/*
 * The update question's buttons both close the window; OK then hands the package to the Yes
 * callback.
 */
#include "update/UpdateDlg.h"

void CUpdateDlg::OnOK()
{
    // Copied before DestroyWindow so the callback keeps working even if destroying the window
    // frees this dialog.
    CString package = m_strPackage;
    std::function<void(const CString&)> onYes = m_onYes;
    DestroyWindow();
    if (onYes) onYes(package);
}

void CUpdateDlg::OnCancel() { DestroyWindow(); }
