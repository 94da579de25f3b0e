/*
 * Binds the Menu options page's six check boxes and its menu-size number to the members, and
 * translates the dialog's texts before the base class's initialisation runs.
 */
#include "options/MenuProp.h"
#include "common/Language.h"

void CMenuProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_MENU_SINGLE_MENU, m_bSingleMenu);
    DDX_Check(dx, IDC_MENU_SHOW_HIDDEN, m_bShowHiddenFav);
    DDX_Check(dx, IDC_MENU_FAV_SHOW_URL, m_bFavShowUrl);
    DDX_Check(dx, IDC_MENU_COMPACT_FAV_BAR, m_bCompactFavBar);
    DDX_Text(dx, IDC_MENU_SIZE, m_nMenuSize);
    DDX_Check(dx, IDC_MENU_ADD_URL_HERE, m_bAddUrlHere);
    DDX_Check(dx, IDC_MENU_OPEN_ALL, m_bOpenAllUrl);
}

BOOL CMenuProp::OnInitDialog()
{
    TranslateDialog(this, "DialogMenuProp");
    return CSAPrefsSubDlg::OnInitDialog();
}
