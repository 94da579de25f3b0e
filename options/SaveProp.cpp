/*
 * Implements the Save page. Its folder boxes, save-type combo and check boxes go through DDX. The
 * three browse buttons share Browse, which runs the replaceable folder picker on the box's current
 * text and writes a chosen folder back into the box, so OK picks it up.
 */
#include "options/SaveProp.h"
#include "common/Language.h"
#include "common/Utils.h"

// By default the browse buttons use BrowseForFolder.
BOOL (*CSaveProp::s_pfnBrowseForFolder)(HWND owner, CString& path) = BrowseForFolder;

BEGIN_MESSAGE_MAP(CSaveProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_SAVE_DIR_BROWSE, OnBrowseDir)
    ON_BN_CLICKED(IDC_SAVE_SORT_BROWSE, OnBrowseSortDir)
    ON_BN_CLICKED(IDC_SAVE_IMAGE_BROWSE, OnBrowseImageDir)
END_MESSAGE_MAP()

void CSaveProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_SAVE_DIR, m_strDefaultDir);
    DDX_Text(dx, IDC_SAVE_SORT_DIR, m_strDefaultDirSort);
    DDX_Text(dx, IDC_SAVE_IMAGE_DIR, m_strImagePath);
    DDX_CBIndex(dx, IDC_SAVE_TYPE, m_nAutoSave);
    DDX_Check(dx, IDC_SAVE_BY_SITE, m_bCateWithSite);
    DDX_Check(dx, IDC_SAVE_IMAGE_BY_SITE, m_bImgCateWithSite);
    DDX_Check(dx, IDC_SAVE_NAME_BY_TITLE, m_bNameByTitle);
    DDX_Check(dx, IDC_SAVE_BY_DATE, m_bSavePageByDate);
    DDX_Check(dx, IDC_SAVE_SHOW_SORT_DLG, m_bShowSortSaveDlg);
}

BOOL CSaveProp::OnInitDialog()
{
    TranslateDialog(this, "DialogSaveProp");
    return CSAPrefsSubDlg::OnInitDialog();
}

void CSaveProp::Browse(int edit)
{
    HWND box = ::GetDlgItem(m_hWnd, edit);
    // With no such box or no picker, nothing happens.
    if (!box || !s_pfnBrowseForFolder) return;
    // The current text is read so the picker starts from it; length + 1 leaves room for the
    // terminator.
    int length = ::GetWindowTextLengthA(box);
    CString path;
    ::GetWindowTextA(box, path.GetBuffer(length + 1), length + 1);
    path.ReleaseBuffer();
    // The box changes only when the picker returns TRUE.
    if (s_pfnBrowseForFolder(m_hWnd, path)) ::SetWindowTextA(box, path);
}
