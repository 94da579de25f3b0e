// The options page Save: the folders of the automatic and sorted saving and of images, the
// type of the automatic saving and how saved pages and images are sorted and named.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CSaveProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CSaveProp() : CSAPrefsSubDlg(IDD_SAVE_PROP, nullptr) {}

    CString m_strDefaultDir;      // 1067
    CString m_strDefaultDirSort;  // 1068
    CString m_strImagePath;       // 1169
    int m_nAutoSave = 0;          // 1175
    int m_bCateWithSite = 0;      // 1176
    int m_bImgCateWithSite = 0;   // 1177
    int m_bNameByTitle = 0;       // 1178
    int m_bSavePageByDate = 0;    // 1179
    int m_bShowSortSaveDlg = 0;   // 1180

    // The folder picker the browse buttons run (a test replaces it): TRUE with a folder.
    static BOOL (*s_pfnBrowseForFolder)(HWND owner, CString& path);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnBrowseDir() { Browse(IDC_SAVE_DIR); }
    afx_msg void OnBrowseSortDir() { Browse(IDC_SAVE_SORT_DIR); }
    afx_msg void OnBrowseImageDir() { Browse(IDC_SAVE_IMAGE_DIR); }

private:
    void Browse(int edit);
};
