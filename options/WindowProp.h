// The options page Window: opening, ordering and activating tabs, the transparency of the
// collector and monitor windows.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CWindowProp : public CSAPrefsSubDlg
{
public:
    CWindowProp() : CSAPrefsSubDlg(IDD_WINDOW_PROP, nullptr) {}

    int m_nNewWindow = 0;            // 1104: what Ctrl+N opens
    int m_nInterval = 0;             // 1088
    int m_nMaxWins = 0;              // 1077
    int m_nCloseSequence = 0;        // 1155
    int m_bOpenFolderOut = 0;        // 1222
    int m_bActiveNew = 0;            // 1154
    int m_nNewSequence = 0;          // 1156
    int m_nCollectorTrans = 255;     // 1248: 5 to 255
    int m_nMonitorTrans = 255;       // 1249: 5 to 255
    int m_bAddressInNewWindow = 0;   // 1203
    int m_bFavInNewWindow = 0;       // 1288
    int m_bHisInNewWindow = 0;       // 1204
    int m_bLinkInNewWindow = 0;      // 1290
    int m_bFileInNewWindow = 0;      // 1289
    int m_bHomeInNewWindow = 0;      // 1291
    int m_bActiveFileNew = 0;        // 1207
    int m_bAutoRefreshActive = 0;    // 1223
    int m_bKeepOnePage = 0;          // 1224
    int m_bBlankMonitorClip = 0;     // 1225
    int m_bActiveNewAddress = 0;     // 1206
    int m_bUseTargetFrameName = 0;   // 1226
    int m_bReloadUnShownImage = 0;   // 1227

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};

// The transparency the collector and monitor windows accept.
const int kMinTransparency = 5;
const int kMaxTransparency = 255;
