// The Set Form Data dialog (301): the saved pages, their items, the page passwords, the
// auto-submit switch, the master password and the encryption switch.
#pragma once
#include "platform/Afx.h"
#include "controls/ColumnSortListCtrl.h"

class CFormFiller;

class CFormDataDlg : public CDialog
{
public:
    CFormDataDlg(CFormFiller& filler, CWnd* parent);

    int m_bEncryptStringItem = 0;  // the check box 1222, preset by the caller

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CColumnSortListCtrl m_pages;
    CColumnSortListCtrl m_items;

    // The page selected in the pages list; empty without one.
    CString SelectedPage();
    void ShowItems();
    void OnAutoSubmit();
    void OnFillPassword();
    void OnDeleteForm();
    void OnEditData(int row);
    void OnMainPassword();
    void OnDeleteAll();
    void OnOpenPage(int row);

private:
    CFormFiller& m_filler;
};
