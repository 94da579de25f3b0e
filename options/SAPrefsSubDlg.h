// The base of every options page: a child dialog that the options dialog creates the first
// time it shows the page. Escape inside a page cancels the options dialog; Enter goes to a
// focused multi-line edit box that takes Return, otherwise to the options dialog's default
// button.
#pragma once
#include "platform/Afx.h"

class CSAPrefsSubDlg : public CDialog
{
public:
    // The parent is always null here: the options dialog becomes the parent when it
    // creates the page window.
    CSAPrefsSubDlg(UINT idTemplate, CWnd* parent);
    ~CSAPrefsSubDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    // A page only ends; the options dialog has validated it already.
    void OnOK() override;
    void OnCancel() override;
};
