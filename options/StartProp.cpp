/*
 * Implements the Start page. The startup mode radio group and the clean-on-close check boxes go
 * through DDX. The dialog is translated before the base OnInitDialog fills the controls.
 */
#include "options/StartProp.h"
#include "common/Language.h"

void CStartProp::DoDataExchange(CDataExchange* dx)
{
    // m_nStartupMode is the index of the checked button in the group that begins with
    // IDC_START_BLANK, so 0 means that first button.
    DDX_Radio(dx, IDC_START_BLANK, m_nStartupMode);
    DDX_Check(dx, IDC_START_LOAD_LAST_CLOSE, m_bMenuLoadLastClose);
    DDX_Check(dx, IDC_START_CLEAN_CACHE, m_bCloseCleanCache);
    DDX_Check(dx, IDC_START_CLEAN_COOKIES, m_bCloseCleanCookies);
    DDX_Check(dx, IDC_START_CLEAN_FORM_DATA, m_bCloseCleanFormData);
    DDX_Check(dx, IDC_START_CLEAN_HISTORY, m_bCloseCleanHistory);
    DDX_Check(dx, IDC_START_CLEAN_TYPED_ADDRESS, m_bCloseCleanTypedAddress);
    DDX_Check(dx, IDC_START_CLEAN_TYPED_SEARCH, m_bCloseCleanTypedSearch);
    DDX_Check(dx, IDC_START_CLEAN_UNDO_CLOSE, m_bCloseCleanUndoClose);
}

BOOL CStartProp::OnInitDialog()
{
    TranslateDialog(this, "DialogStartProp");
    return CSAPrefsSubDlg::OnInitDialog();
}
