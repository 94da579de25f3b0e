// The options page Status bar: the format of the information pane.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CStatusBarProp : public CSAPrefsSubDlg
{
public:
    CStatusBarProp() : CSAPrefsSubDlg(IDD_STATUSBAR_PROP, nullptr) {}

    CString m_strStatusDispFormat;  // 1318

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
