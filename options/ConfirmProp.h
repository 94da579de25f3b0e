// The options page Confirm: which actions ask first.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

// Each int field mirrors one check box, 0 clear and 1 checked, and reaches the control only
// through DoDataExchange.
class CConfirmProp : public CSAPrefsSubDlg
{
public:
    // All fields start at 0, so every confirmation starts unchecked unless the fields are set
    // before the page opens.
    CConfirmProp() : CSAPrefsSubDlg(IDD_CONFIRM_PROP, nullptr) {}

    int m_bConfirmExit = 0;            // 1066
    int m_bConfirmExitDowning = 0;     // 1067
    int m_bConfirmCloseAll = 0;        // 1089
    int m_bConfirmCloseAllKeepCur = 0; // 1090
    int m_bConfirmCloseLock = 0;       // 1091
    int m_bConfirmUnsafePage = 0;      // 1092

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
