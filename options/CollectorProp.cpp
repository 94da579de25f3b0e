/*
 * Moves the Collector page's seven output switches and its add-position radio pair between the
 * dialog controls and the page's int fields. The page's texts are translated under the section
 * DialogCollectorProp before the base class sets up the dialog.
 */
#include "options/CollectorProp.h"
#include "common/Language.h"

void CCollectorProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_COLL_SAVE_TIME, m_bOutputSaveTime);
    DDX_Check(dx, IDC_COLL_SAVE_FILTER, m_bOutputSaveFilter);
    DDX_Check(dx, IDC_COLL_SAVE_URL_FILTER, m_bOutputSaveUrlFilter);
    DDX_Check(dx, IDC_COLL_SAVE_PAGE, m_bOutputSavePage);
    DDX_Check(dx, IDC_COLL_SAVE_IMG, m_bOutputSaveImg);
    DDX_Check(dx, IDC_COLL_SAVE_TEXT, m_bOutputSaveText);
    DDX_Check(dx, IDC_COLL_AUTO_CLEAN, m_bOutputAutoClean);
    // DDX_Radio stores the zero-based index of the checked button in the group that starts at
    // IDC_COLL_ADD_TOP, so 0 is that first button and 1 the next.
    DDX_Radio(dx, IDC_COLL_ADD_TOP, m_nCollectorAddtoBottom);
}

BOOL CCollectorProp::OnInitDialog()
{
    TranslateDialog(this, "DialogCollectorProp");
    return CSAPrefsSubDlg::OnInitDialog();
}
