// "Auto Sort Save": the file name and the category folder of a sorted automatic save.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"
#include "res/pagetools_res.h"

struct CFrameOptions;

class CSortSaveDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // root: the folder of the categories (DefaultDirSort, with a backslash).
    CSortSaveDlg(const CString& root, CFrameOptions& options);

    // In: the page address, the tab title, whether the proposed name is the title's, the
    // proposed file name, the last category. Out: the file name and the category (empty for a
    // plain automatic save). "Name By Page Title" changes this save's name only.
    CString m_strUrl;
    CString m_strTitle;
    BOOL m_bNameByTitle = FALSE;
    CString m_strFileName;
    CString m_strCategory;

    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnNew();
    afx_msg void OnRename();
    afx_msg void OnOpenFolder();
    afx_msg void OnByDate();
    afx_msg void OnAutoSave();
    afx_msg void OnNameByTitle();
    afx_msg void OnShowDialog();
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);

    // Selects the row of name (compared without case), or adds it and creates its folder.
    void SelectOrAddCategory(const CString& name);

private:
    HWND List() const { return ::GetDlgItem(m_hWnd, IDC_SORT_SAVE_FOLDERS); }
    int SelectedRow() const;
    CString RowText(int row) const;
    CString AskName(const CString& preset);

    CString m_strRoot;
    CFrameOptions& m_options;
    CString m_strAddressName;  // the name from the address, made once
};
