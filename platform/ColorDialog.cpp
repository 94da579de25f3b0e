/*
 * Shows the system colour chooser, starting at the given colour. Every dialog in the process
 * points at one static array, so custom colours picked in one dialog are kept for the next.
 */
#include "platform/ColorDialog.h"

COLORREF CColorDialog::s_customColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    memset(&m_cc, 0, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = s_customColors;
    // The dialog starts at the colour given.
    m_cc.Flags = flags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    // When no owner was given at construction, the main window is looked up as the dialog opens.
    if (!m_cc.hwndOwner) {
        CWnd* main = AfxGetMainWnd();
        m_cc.hwndOwner = main ? main->GetSafeHwnd() : nullptr;
    }
    return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
