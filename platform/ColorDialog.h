// The system colour dialog.
#pragma once
#include "platform/Wnd.h"
#include <commdlg.h>

class CColorDialog
{
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;
    // IDOK when a colour was chosen, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc;

private:
    // The sixteen custom colours the dialog keeps while the process runs.
    static COLORREF s_customColors[16];
};
