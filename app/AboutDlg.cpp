/*
 * Shows the About dialog modally from OnAppAbout. On its start it gives the product line a larger
 * font and the version line a smaller one, turns the two lower statics into link controls and
 * fills in the version text. OnCtlColor draws static text on the button-face colour, and the two
 * fonts stay owned by the dialog and are deleted in its destructor.
 */
#include "app/PlenqExplorerApp.h"
#include "common/Version.h"
#include "res/resource.h"
#include "controls/HyperlinkStatic.h"

namespace {

// The About dialog: product name, version and two link lines.
class CAboutDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    ~CAboutDlg() override
    {
        // The controls do not take ownership of a font set with WM_SETFONT; DoModal has returned
        // and the window is gone by the time the destructor runs.
        if (m_bigFont) ::DeleteObject(m_bigFont);
        if (m_smallFont) ::DeleteObject(m_smallFont);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_bigFont = MakeFont(20);
        m_smallFont = MakeFont(10);
        ::SendDlgItemMessageA(m_hWnd, IDC_ABOUT_PRODUCT, WM_SETFONT, (WPARAM)m_bigFont, TRUE);
        ::SendDlgItemMessageA(m_hWnd, IDC_ABOUT_VERSION, WM_SETFONT, (WPARAM)m_smallFont, TRUE);
        // The two lower lines are links to the maker's pages.
        static const char* const addresses[] = {"http://www.plenq.example/", "http://www.plenq.example/feedback/"};
        CHyperlinkStatic* links[] = {&m_link1, &m_link2};
        for (int i = 0; i < 2; ++i) {
            // A link whose control cannot be subclassed is left as plain text.
            if (!links[i]->SubclassDlgItem(i == 0 ? IDC_ABOUT_LINK1 : IDC_ABOUT_LINK2, this)) continue;
            links[i]->SetPointSize(10)
                .SetTextColour(RGB(41, 109, 193))
                .SetTransparentMode(TRUE)
                .SetUnderlined(FALSE)
                .SetLinkAddress(addresses[i])
                .SetWebLink(TRUE, FALSE);
        }
        CString version;
        // The version text follows a fixed label in the dialog's language.
        version.Format("版本号：%s", (const char*)GetFileVersionText(TRUE));
        SetDlgItemText(IDC_ABOUT_VERSION, version);
        return TRUE;
    }
    afx_msg HBRUSH OnCtlColor(HDC dc, HWND ctl, UINT type)
    {
        // Only static controls get the custom colours; every other control gets the default
        // handling.
        if (type != CTLCOLOR_STATIC) return (HBRUSH)Default();
        int id = ::GetDlgCtrlID(ctl);
        ::SetBkMode(dc, TRANSPARENT);
        if (id == IDC_ABOUT_PRODUCT || id == IDC_ABOUT_VERSION) ::SetTextColor(dc, RGB(141, 109, 193));
        // A system colour brush is shared and must not be deleted.
        return (HBRUSH)::GetSysColorBrush(COLOR_BTNFACE);
    }

private:
    HFONT MakeFont(int points)
    {
        HDC dc = ::GetDC(m_hWnd);
        // Points become pixels through the screen's vertical DPI; at 96 DPI, 20 points gives -27
        // and 10 points -13, and the minus sign asks for the character height.
        int height = -MulDiv(points, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
        ::ReleaseDC(m_hWnd, dc);
        return ::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    }
    HFONT m_bigFont = nullptr;
    HFONT m_smallFont = nullptr;
    CHyperlinkStatic m_link1;
    CHyperlinkStatic m_link2;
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
