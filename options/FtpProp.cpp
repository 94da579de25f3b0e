/*
 * Runs the FTP page: a three-button radio group picks where FTP addresses open, and the path box
 * with its browse button are enabled only while the third button is chosen. Each radio click reads
 * the controls back into the fields before the enable state is worked out again.
 */
#include "options/FtpProp.h"
#include "common/Language.h"
#include "platform/FileDialog.h"

namespace {

// Index of the third radio button, the FTP program.
const int kOtherClient = 2;

BOOL ChooseExecutable(HWND owner, CString& path)
{
    FileDialogRequest request;
    request.owner = owner;
    LoadLangString(request.filter, IDS_FTP_CLIENT_FILTER);
    request.defaultExtension = "exe";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    return RunFileDialog(request, path);
}

}  // namespace

// The default picker; a null pointer makes the browse button do nothing.
BOOL (*CFtpProp::s_pfnChooseFile)(HWND owner, CString& path) = ChooseExecutable;

BEGIN_MESSAGE_MAP(CFtpProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_FTP_IN_BROWSER, OnChoice)
    ON_BN_CLICKED(IDC_FTP_IN_IE, OnChoice)
    ON_BN_CLICKED(IDC_FTP_IN_CLIENT, OnChoice)
    ON_BN_CLICKED(IDC_FTP_BROWSE, OnBrowse)
END_MESSAGE_MAP()

void CFtpProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_FTP_IN_BROWSER, m_nFtpOpenType);
    DDX_Text(dx, IDC_FTP_CLIENT_PATH, m_strFtpExePath);
}

BOOL CFtpProp::OnInitDialog()
{
    TranslateDialog(this, "DialogFtpProp");
    CSAPrefsSubDlg::OnInitDialog();
    EnableClientPath();
    return TRUE;
}

void CFtpProp::EnableClientPath()
{
    BOOL enable = m_nFtpOpenType == kOtherClient;
    for (int id : {IDC_FTP_CLIENT_PATH, IDC_FTP_BROWSE})
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, enable);
}

void CFtpProp::OnChoice()
{
    // UpdateData(TRUE) reads every control, the path box included, into the fields.
    UpdateData(TRUE);
    EnableClientPath();
}

void CFtpProp::OnBrowse()
{
    if (!s_pfnChooseFile) return;
    // The picker starts from the path in the field, and the field and box change only when it
    // returns TRUE.
    CString path = m_strFtpExePath;
    if (!s_pfnChooseFile(m_hWnd, path)) return;
    m_strFtpExePath = path;
    ::SetDlgItemTextA(m_hWnd, IDC_FTP_CLIENT_PATH, m_strFtpExePath);
}
