// The exit confirmation: "您真的要退出吗？" with 是 / 否 and the check box "下次不再提示". Its
// texts are fixed; the language file does not translate it.
#pragma once
#include "platform/Afx.h"
#include <vector>

class CExitConfirmDlg : public CDialog
{
public:
    explicit CExitConfirmDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;

    int m_bNoAsk = 0;  // check box 1470: do not ask again

private:
    std::vector<BYTE> m_template;  // the dialog's template (dialog 343), built in memory
};
