// "Set Refresh Frequency": the interval of a tab's automatic refresh, 1 to 10000 seconds.
#pragma once
#include "platform/Afx.h"

class CRefreshDlg : public CDialog
{
public:
    explicit CRefreshDlg(CWnd* parent = nullptr);

    int m_nSeconds = 60;  // the interval in seconds; the result

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
