/*
 * Runs the General page: switches and four folder paths exchanged with int and CString fields,
 * with two use-default switches that disable their path's label, edit box and browse button. At
 * start the enable state follows the fields, and on each click it follows the button's live check
 * state without touching the fields. Each browse button hands its box's current text to the folder
 * picker and writes the chosen folder straight into the box, so the field changes only at the next
 * data exchange.
 */
#include "options/GeneralProp.h"
#include "common/Language.h"
#include "common/Utils.h"

// BrowseForFolder is the default picker; a null pointer makes all four browse buttons do nothing.
BOOL (*CGeneralProp::s_pfnBrowseForFolder)(HWND owner, CString& path) = BrowseForFolder;

BEGIN_MESSAGE_MAP(CGeneralProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_GEN_USE_IE_FAV, OnUseDefaultFavPath)
    ON_BN_CLICKED(IDC_GEN_USE_DEFAULT_LINK, OnUseDefaultLinkPath)
    ON_BN_CLICKED(IDC_GEN_SKIN_BROWSE, OnBrowseSkin)
    ON_BN_CLICKED(IDC_GEN_GROUP_BROWSE, OnBrowseGroup)
    ON_BN_CLICKED(IDC_GEN_FAV_BROWSE, OnBrowseFav)
    ON_BN_CLICKED(IDC_GEN_LINK_BROWSE, OnBrowseLink)
END_MESSAGE_MAP()

void CGeneralProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_GEN_ANIMATE_ICON, m_bAnimateIcon);
    DDX_Check(dx, IDC_GEN_SILENT, m_bSilent);
    DDX_Check(dx, IDC_GEN_FORBID_MULT, m_bForbidMult);
    DDX_Check(dx, IDC_GEN_LOCK_HOMEPAGE, m_bLockHomepage);
    DDX_Text(dx, IDC_GEN_SKIN_PATH, m_strSkinPath);
    DDX_Text(dx, IDC_GEN_GROUP_PATH, m_strGroupPath);
    DDX_Check(dx, IDC_GEN_AUTO_RUN, m_bAutoRun);
    DDX_Text(dx, IDC_GEN_FAV_PATH, m_strFavPath);
    DDX_Check(dx, IDC_GEN_USE_IE_FAV, m_bUseDefaultFavPath);
    DDX_Check(dx, IDC_GEN_FORBID_TITLE, m_bForbidMainTitle);
    DDX_Text(dx, IDC_GEN_LINK_PATH, m_strLinkPath);
    DDX_Check(dx, IDC_GEN_USE_DEFAULT_LINK, m_bUseDefaultLinkPath);
}

BOOL CGeneralProp::OnInitDialog()
{
    TranslateDialog(this, "DialogGeneralProp");
    CSAPrefsSubDlg::OnInitDialog();
    // At start a use-default field of 1 disables its path's three controls.
    EnablePath(IDC_GEN_FAV_LABEL, IDC_GEN_FAV_PATH, IDC_GEN_FAV_BROWSE, !m_bUseDefaultFavPath);
    EnablePath(IDC_GEN_LINK_LABEL, IDC_GEN_LINK_PATH, IDC_GEN_LINK_BROWSE, !m_bUseDefaultLinkPath);
    return TRUE;
}

void CGeneralProp::EnablePath(int label, int edit, int browse, BOOL enable)
{
    for (int id : {label, edit, browse})
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, enable);
}

void CGeneralProp::OnUseDefaultFavPath()
{
    // Reads the button itself, since the field keeps its old value until the next data exchange.
    BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_GEN_USE_IE_FAV) == BST_CHECKED;
    EnablePath(IDC_GEN_FAV_LABEL, IDC_GEN_FAV_PATH, IDC_GEN_FAV_BROWSE, !on);
}

void CGeneralProp::OnUseDefaultLinkPath()
{
    BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_GEN_USE_DEFAULT_LINK) == BST_CHECKED;
    EnablePath(IDC_GEN_LINK_LABEL, IDC_GEN_LINK_PATH, IDC_GEN_LINK_BROWSE, !on);
}

void CGeneralProp::Browse(int edit)
{
    HWND box = ::GetDlgItem(m_hWnd, edit);
    if (!box || !s_pfnBrowseForFolder) return;
    int length = ::GetWindowTextLengthA(box);
    CString path;
    ::GetWindowTextA(box, path.GetBuffer(length + 1), length + 1);
    path.ReleaseBuffer();
    // The box is rewritten only when the picker returns TRUE; a cancel leaves it as it was.
    if (s_pfnBrowseForFolder(m_hWnd, path)) ::SetWindowTextA(box, path);
}
