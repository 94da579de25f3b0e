// The monitor window: a small top-most box with the program icon. A double click shows or
// hides the browser, a right click opens the tray menu, dragging moves it, and files dropped
// on it open in tabs.
#pragma once
#include "platform/Afx.h"

class CShowHide;

class CMonitorWnd : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CMonitorWnd(CShowHide& owner);

    // Opacity 0 to 255; the window ends layered.
    void SetTransparency(int alpha);
    // Makes the window layered with the opacity, through "SetLayeredWindowAttributes" of
    // "User32.DLL" when the system has it (else it stays opaque).
    void ApplyAlpha(int alpha);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnClose();
    afx_msg void OnLButtonDown(UINT flags, POINT point);
    afx_msg void OnRButtonDown(UINT flags, POINT point);
    afx_msg void OnLButtonDblClk(UINT flags, POINT point);
    afx_msg void OnDropFiles(HDROP drop);

    CStatic m_text;  // control 1253, hidden

private:
    CShowHide& m_owner;
};
