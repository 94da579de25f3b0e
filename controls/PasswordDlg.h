// The password prompt of protected tabs, the boss key and the form filler, with an optional
// "Remember the Password" check box.
#pragma once
#include "platform/Afx.h"
#include "res/controls_res.h"

class CPasswordDlg : public CDialog
{
public:
    explicit CPasswordDlg(CWnd* parent = nullptr);

    CString m_strPassword;  // text of the password edit
    int m_bRemember = 0;    // the check box; 0 when the dialog opens also hides it

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
