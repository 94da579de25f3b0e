// The options page Collector: what the collector's output keeps.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

// The page's state is only these int fields, which reach the controls through DoDataExchange; each
// check-box field is 0 when clear and 1 when checked.
class CCollectorProp : public CSAPrefsSubDlg
{
public:
    // Passes the page's template and no parent to the base; the fields start at 0, so every box
    // starts clear and the first radio button is chosen unless they are set before the page is
    // shown.
    CCollectorProp() : CSAPrefsSubDlg(IDD_COLLECTOR_PROP, nullptr) {}

    int m_bOutputSaveTime = 0;       // 1222
    int m_bOutputSaveFilter = 0;     // 1203
    int m_bOutputSaveUrlFilter = 0;  // 1208
    int m_bOutputSavePage = 0;       // 1204
    int m_bOutputSaveImg = 0;        // 1205
    int m_bOutputSaveText = 0;       // 1207
    int m_bOutputAutoClean = 0;      // 1206
    int m_nCollectorAddtoBottom = 0; // 1279, 1280

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
