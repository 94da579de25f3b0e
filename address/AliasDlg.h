// The URL alias dialogs: the list of all aliases, and one alias with its URL.
#pragma once
#include "platform/Afx.h"
#include "res/addrbar_res.h"

// One alias and its URL.
class CInputAliasDlg : public CDialog
{
public:
    enum { IDD = IDD_INPUT_URL_ALIAS };
    explicit CInputAliasDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_strAlias;  // edit 1049
    CString m_strUrl;    // edit 1048

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};

// Both texts as an alias dialog confirms them: leading white space removed; FALSE when either
// is then empty.
BOOL CleanAliasInput(CString& alias, CString& url);

// The alias table as a list: insert, edit and delete rows; OK writes the rows back into the
// table, Cancel leaves it as it was.
class CAliasDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_URL_ALIAS };
    CAliasDlg(CMapStringToString& aliases, CWnd* parent = nullptr) : CDialog(IDD, parent), m_aliases(aliases) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnInsert();
    afx_msg void OnEditRow();
    afx_msg void OnDelete();

    CListCtrl m_list;  // list 1040

protected:
    // Runs the single-alias dialog with the texts given; TRUE on OK with the texts entered.
    virtual BOOL RunInputDialog(CString& alias, CString& url);

private:
    CMapStringToString& m_aliases;
};
