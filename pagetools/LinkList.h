// The link list: every link of the active tab's page in a list with check boxes, to filter,
// open, copy, cut and save them. The frame owns one CLinkList; its window is made on first use.
#pragma once
#include "platform/Afx.h"
#include "platform/DialogToolBar.h"
#include "controls/ColumnSortListCtrl.h"
#include <vector>

class IToolsHost;
class CPlenqExplorerView;
class CInputDlg;

struct LinkRecord
{
    CString strTitle;
    CString strUrl;
};

// The links of one page.
class CLinkStore
{
public:
    CString m_strSource;  // the address the links came from
    std::vector<LinkRecord> m_links;
    void RemoveAll() { m_links.clear(); }
};

// ---- Rules ------------------------------------------------------------------------------------
// A link text as the list shows it: trimmed, LF as "\n", CR as "\r", the double quote and "'"
// after a backslash.
CString EscapeLinkText(const CString& text);
// The records (indexes) whose title, or address with byUrl, holds text (case-sensitive); all
// for an empty text.
std::vector<size_t> FilterLinks(const std::vector<LinkRecord>& links, const CString& text, BOOL byUrl);
// The check buttons: which rows are checked after one of them, for count rows and the
// selected row (-1 none).
enum LinkCheckRule
{
    kCheckAll = 0,
    kCheckNone,
    kCheckPrevious,  // up to and including the selected row
    kCheckNext,      // from the selected row to the end
    kCheckOdd,       // the first, third ... rows
    kCheckEven,      // the second, fourth ... rows
};
std::vector<bool> CheckedRowsAfter(LinkCheckRule rule, int count, int selected, const std::vector<bool>& current);
// What copying puts on the clipboard: each address and CR LF, with titles each before its
// address and ten blanks.
CString ComposeLinkCopyText(const std::vector<LinkRecord>& rows, BOOL withTitles);
// The bytes of a saved link list: the source and CR LF, "保存时间:<time>\r\n共保存了<n>条链接",
// "\t\r\n\r\n\r\n", then for each address a tab, the address and "\t\r\n".
CString ComposeLinkSaveFile(const CString& source, const CString& timeText, const std::vector<CString>& urls);

// Fills the store from a tab's page: the source address, then every link that offers the
// anchor interface (its href as it stands, its text escaped).
void CollectPageLinks(CPlenqExplorerView* view, const CString& source, CLinkStore& store);

class CLinkListDlg : public CDialog
{
public:
    CLinkListDlg(IToolsHost& host, CLinkStore& store);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    // Enter with the focus in a window: the name edit filters the titles, the address box the
    // addresses; anywhere else the store is emptied and the window closes.
    void OnEnter(HWND focus);

    // Fills the rows from the store through the filter of text (titles, or addresses with
    // byUrl), then sorts them and sets the title.
    void FillRows(const CString& filter = CString(), BOOL byUrl = FALSE);
    void UpdateTitle();
    void Check(LinkCheckRule rule);
    void OpenRows();
    void CutRows();
    void CopyRows(BOOL withTitles);
    void EditRow(int row, int column);
    void SaveCheckedLinks();
    // The records of the checked rows, or of the selected row when none is checked.
    std::vector<LinkRecord> ChosenRows(BOOL selectedWhenNone);

    CColumnSortListCtrl m_list;
    CDialogToolBar m_toolBar;
    CEdit m_name;
    CComboBox m_url;

    // The save-file chooser (a test may put its own here).
    typedef BOOL (*SaveDialogProc)(HWND owner, const CString& filter, CString& path);
    static SaveDialogProc s_pfnSaveDialog;
    // The input dialog of Edit (a test may put its own here).
    typedef INT_PTR (*InputDialogProc)(CInputDlg& dialog);
    static InputDialogProc s_pfnInputDialog;

private:
    void Layout();
    IToolsHost& m_host;
    CLinkStore& m_store;
    HICON m_hIcon = nullptr;

public:
    class CLinkList* m_pOwner = nullptr;  // told when the window goes
};

class CLinkList
{
public:
    explicit CLinkList(IToolsHost& host) : m_host(host) {}
    ~CLinkList();
    // Command 33019: the active tab's links into the store, the window shown and filled.
    void OnLinkList();
    CLinkListDlg* Window() const;
    CLinkStore& Store() { return m_store; }
    // The window gone: forgets it (PostNcDestroy of the window).
    void Forget(CLinkListDlg* dlg) { if (m_pDlg == dlg) m_pDlg = nullptr; }

private:
    IToolsHost& m_host;
    CLinkStore m_store;
    CLinkListDlg* m_pDlg = nullptr;
};
