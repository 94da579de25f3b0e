#include "app/PlenqExplorerApp.h"
#include "common/Version.h"
#include "res/resource.h"

namespace {

// The About dialog: product name, version and two link lines.
class CAboutDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    ~CAboutDlg() override
    {
        if (m_bigFont) ::DeleteObject(m_bigFont);
        if (m_smallFont) ::DeleteObject(m_smallFont);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_bigFont = MakeFont(20);
        m_smallFont = MakeFont(10);
        ::SendDlgItemMessageA(m_hWnd, IDC_ABOUT_PRODUCT, WM_SETFONT, (WPARAM)m_bigFont, TRUE);
        for (int id : {IDC_ABOUT_VERSION, IDC_ABOUT_LINK1, IDC_ABOUT_LINK2})
            ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, (WPARAM)m_smallFont, TRUE);
        CString version;
        version.Format("版本号：%s", (const char*)GetFileVersionText(TRUE));
        SetDlgItemText(IDC_ABOUT_VERSION, version);
        return TRUE;
    }
    afx_msg HBRUSH OnCtlColor(HDC dc, HWND ctl, UINT type)
    {
        if (type != CTLCOLOR_STATIC) return (HBRUSH)Default();
        int id = ::GetDlgCtrlID(ctl);
        ::SetBkMode(dc, TRANSPARENT);
        if (id == IDC_ABOUT_PRODUCT || id == IDC_ABOUT_VERSION) ::SetTextColor(dc, RGB(141, 109, 193));
        else if (id == IDC_ABOUT_LINK1 || id == IDC_ABOUT_LINK2) ::SetTextColor(dc, RGB(41, 109, 193));
        return (HBRUSH)::GetSysColorBrush(COLOR_BTNFACE);
    }

private:
    HFONT MakeFont(int points)
    {
        HDC dc = ::GetDC(m_hWnd);
        int height = -MulDiv(points, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
        ::ReleaseDC(m_hWnd, dc);
        return ::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    }
    HFONT m_bigFont = nullptr;
    HFONT m_smallFont = nullptr;
};

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

}  // namespace

void CPlenqExplorerApp::OnAppAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}
