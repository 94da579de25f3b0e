// The quick-key dialog: one list row per function key F2 to F12 with its pages, a key chooser,
// the page edit with the shell's completion, Update and Append, and the switch that gives F4
// the address drop-down. OK hands the rows back in m_strKeys.
#pragma once
#include "platform/Afx.h"
#include "res/search_res.h"

class CQuickKeyDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_QUICK_KEY };
    static const int kKeys = 11;  // F2 ... F12
    explicit CQuickKeyDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnKeyChosen();
    afx_msg void OnUpdateKey();
    afx_msg void OnAppend();
    afx_msg void OnRowChanged(NMHDR* header, LRESULT* result);

    CString m_strKeys[kKeys];  // in: the frame's quick keys; out after OK: the rows
    int m_bUseIeKey = 0;       // check box 1222
    CString m_strPreset;       // the page edit's first text (empty: none)
    CListCtrl m_list;          // list 1040

private:
    int ChosenKey() const;
    CString GetPageText() const;
};
