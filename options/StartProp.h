// The options page Start/Close: the first pages of a start and the cleaning at the close.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CStartProp : public CSAPrefsSubDlg
{
public:
    CStartProp() : CSAPrefsSubDlg(IDD_START_PROP, nullptr) {}

    int m_nStartupMode = 0;            // 1105 to 1111
    int m_bMenuLoadLastClose = 0;      // 1203
    int m_bCloseCleanCache = 0;        // 1315
    int m_bCloseCleanCookies = 0;      // 1313
    int m_bCloseCleanFormData = 0;     // 1316
    int m_bCloseCleanHistory = 0;      // 1314
    int m_bCloseCleanTypedAddress = 0; // 1317
    int m_bCloseCleanTypedSearch = 0;  // 1318
    int m_bCloseCleanUndoClose = 0;    // 1319

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
