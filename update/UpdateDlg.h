// The update question (dialog 3110, modeless, not translated): Yes starts the verified
// package, No leaves it in the program folder.
#pragma once
#include "platform/Afx.h"
#include "update_res.h"
#include <functional>

class CUpdateDlg : public CDialog
{
public:
    enum { IDD = IDD_UPDATE };
    CUpdateDlg(const CString& package, std::function<void(const CString&)> onYes)
        : CDialog(IDD), m_strPackage(package), m_onYes(std::move(onYes)) {}

    void OnOK() override;
    void OnCancel() override;

    CString m_strPackage;

private:
    std::function<void(const CString&)> m_onYes;
};
