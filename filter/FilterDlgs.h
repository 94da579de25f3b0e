// The two small dialogs of the popup filter: the confirmation of a blocked automatic popup
// (dialog 291) and the page added to the popup filter (dialog 295).
#pragma once
#include "platform/Afx.h"

class CPopupConfirmDlg : public CDialog
{
public:
    explicit CPopupConfirmDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString m_strUrl;      // edit 1048: the popup's address, editable
    int m_bAddToList = 0;  // 1223 "Add to Filter List ( Can Modify With * )"
    int m_bNoConfirm = 0;  // 1222 "Don't show the dialog again"
};

class CAddToPopupDlg : public CDialog
{
public:
    explicit CAddToPopupDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString m_strUrl;        // edit 1048: the page's address, editable
    int m_bClosePage = 1;    // 1222 "关闭此页"
};
