// The options page General: switches of the program, its folders and starting with Windows.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CGeneralProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CGeneralProp() : CSAPrefsSubDlg(IDD_GENERAL_PROP, nullptr) {}

    int m_bAnimateIcon = 0;         // 1142
    int m_bSilent = 0;              // 1079
    int m_bForbidMult = 0;          // 1090
    int m_bLockHomepage = 0;        // 1174
    CString m_strSkinPath;          // 1063
    CString m_strGroupPath;         // 1109
    int m_bAutoRun = 0;             // 1225: start with Windows
    CString m_strFavPath;           // 1110
    int m_bUseDefaultFavPath = 0;   // 1203
    int m_bForbidMainTitle = 0;     // 1175
    CString m_strLinkPath;          // 1111
    int m_bUseDefaultLinkPath = 0;  // 1205

    // The folder picker the browse buttons run (a test replaces it): TRUE with a folder.
    static BOOL (*s_pfnBrowseForFolder)(HWND owner, CString& path);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnUseDefaultFavPath();
    afx_msg void OnUseDefaultLinkPath();
    afx_msg void OnBrowseSkin() { Browse(IDC_GEN_SKIN_PATH); }
    afx_msg void OnBrowseGroup() { Browse(IDC_GEN_GROUP_PATH); }
    afx_msg void OnBrowseFav() { Browse(IDC_GEN_FAV_PATH); }
    afx_msg void OnBrowseLink() { Browse(IDC_GEN_LINK_PATH); }

private:
    // The label, edit box and browse button of a path, enabled while its switch is off.
    void EnablePath(int label, int edit, int browse, BOOL enable);
    void Browse(int edit);
};
