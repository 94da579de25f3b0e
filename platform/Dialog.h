// Dialogs from resource templates, modal and modeless, with data exchange.
#pragma once
#include "Wnd.h"

class CDataExchange
{
public:
    CDataExchange(CWnd* dlg, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dlg) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    HWND PrepareCtrl(int id);
    // Reports a validation failure: focus on the last control, and the exchange stops.
    void Fail();
};

// Thrown by Fail() and caught by UpdateData.
struct CUserException {};

class CDialog : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    CDialog() {}
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

    // Runs the dialog modally from a template in memory instead of the resource m_nIDTemplate
    // (the template must stay valid until DoModal returns).
    BOOL InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr)
    { m_lpDialogTemplate = dialogTemplate; if (parent) m_pParentWnd = parent; return dialogTemplate != nullptr; }
    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT idTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    BOOL UpdateData(BOOL save = TRUE);
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    BOOL IsModal() const { return m_modal; }

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    const DLGTEMPLATE* m_lpDialogTemplate = nullptr;  // set by InitModalIndirect

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg void OnOKCommand() { OnOK(); }
    afx_msg void OnCancelCommand() { OnCancel(); }

protected:
    bool m_modal = false;
    bool m_ended = false;
    int m_result = 0;
};

// Exchange routines.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
// A track bar's position.
void DDX_Slider(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
