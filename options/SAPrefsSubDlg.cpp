/*
 * Provides the base behaviour of the options pages. The page window is destroyed with the object.
 * Escape is left to the options dialog. Enter reaches a focused edit box that takes Return, and
 * otherwise goes to the options dialog. OK and Cancel only end the page.
 */
#include "options/SAPrefsSubDlg.h"

CSAPrefsSubDlg::CSAPrefsSubDlg(UINT idTemplate, CWnd* parent) : CDialog(idTemplate, parent) {}

CSAPrefsSubDlg::~CSAPrefsSubDlg()
{
    // Destroys a page window that still exists, so it does not outlive its object.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CSAPrefsSubDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return FALSE;  // the options dialog's
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        HWND focus = ::GetFocus();
        char cls[8] = "";
        // An 8-character buffer holds "EDIT"; longer class names are cut and do not compare equal.
        // The WM_CHAR inserts the line break, and TRUE keeps the dialog from taking the key.
        if (focus && m_hWnd && ::IsChild(m_hWnd, focus) && ::GetClassNameA(focus, cls, sizeof cls) &&
            lstrcmpiA(cls, "EDIT") == 0 && (::GetWindowLongA(focus, GWL_STYLE) & ES_WANTRETURN)) {
            ::SendMessageA(focus, WM_CHAR, msg->wParam, msg->lParam);
            return TRUE;
        }
        return FALSE;  // the options dialog's default button
    }
    return CDialog::PreTranslateMessage(msg);
}

void CSAPrefsSubDlg::OnOK()
{
    EndDialog(IDOK);
}

void CSAPrefsSubDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}
