/*
 * Builds the popup filter's two dialogs from their resources, translates their texts when they
 * open, and moves the address and check-box states between the controls and the members through
 * data exchange.
 */
#include "filter/FilterDlgs.h"
#include "common/Language.h"
#include "res/filter_res.h"

CPopupConfirmDlg::CPopupConfirmDlg(CWnd* parent) : CDialog(IDD_POPUP_CONFIRM, parent) {}

BOOL CPopupConfirmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Translation runs after the base initialisation has filled the controls, using each dialog's
    // own section name.
    TranslateDialog(this, "DialogPopupConfirm");
    return TRUE;
}

void CPopupConfirmDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_FILTER_URL, m_strUrl);
    DDX_Check(dx, IDC_FILTER_ADD_TO_LIST, m_bAddToList);
    DDX_Check(dx, IDC_FILTER_CLOSE_OR_NO_ASK, m_bNoConfirm);
}

CAddToPopupDlg::CAddToPopupDlg(CWnd* parent) : CDialog(IDD_ADD_TO_POPUP, parent) {}

BOOL CAddToPopupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogAddToPopup");
    return TRUE;
}

void CAddToPopupDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_FILTER_URL, m_strUrl);
    DDX_Check(dx, IDC_FILTER_CLOSE_OR_NO_ASK, m_bClosePage);
}
