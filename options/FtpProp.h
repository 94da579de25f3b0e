// The options page FTP links: how FTP addresses open, and the FTP program that opens them.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "res/options_res.h"

class CFtpProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CFtpProp() : CSAPrefsSubDlg(IDD_FTP_PROP, nullptr) {}

    int m_nFtpOpenType = 0;   // 1279 to 1281: here, in Internet Explorer, in the FTP program
    CString m_strFtpExePath;  // 1337

    // The file picker the browse button runs (a test replaces it): TRUE with a file.
    static BOOL (*s_pfnChooseFile)(HWND owner, CString& path);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnChoice();
    afx_msg void OnBrowse();

private:
    // The path box and its browse button, enabled only for the FTP program.
    void EnableClientPath();
};
