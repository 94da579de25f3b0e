// The options page Delete records: the addresses kept in the address box and the keywords
// kept in the search box, edited as two checked lists and put back when the dialog is
// confirmed.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "platform/Controls.h"
#include "res/options_res.h"

// Where the page reads and puts back the two lists.
class ITypedRecords
{
public:
    virtual ~ITypedRecords() {}
    // The text of every item of the address box, and of the search box, in their order.
    virtual void GetTypedAddressTexts(CStringArray& texts) = 0;
    virtual void GetSearchKeywordTexts(CStringArray& texts) = 0;
    // The address box and the typed addresses become exactly these rows, and are saved.
    virtual void ReplaceTypedAddresses(const CStringArray& rows) = 0;
    // The search box and the list of keywords become exactly these rows.
    virtual void ReplaceSearchKeywords(const CStringArray& rows) = 0;
};

class CDeleteProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CDeleteProp(ITypedRecords* records = nullptr)
        : CSAPrefsSubDlg(IDD_DELETE_PROP, nullptr), m_pRecords(records) {}

    ITypedRecords* m_pRecords;
    CListCtrl m_listUrls;      // 1258
    CListCtrl m_listKeywords;  // 1259

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Puts both lists back, then ends as every page does.
    void OnOK() override;

    afx_msg void OnDeleteUrlSelected() { DeleteChecked(m_listUrls); }
    afx_msg void OnDeleteUrlCurrent() { DeleteCurrent(m_listUrls); }
    afx_msg void OnDeleteUrlAll() { m_listUrls.DeleteAllItems(); }
    afx_msg void OnEditUrl() { EditRow(m_listUrls, IDS_DELETE_INPUT_URL); }
    afx_msg void OnDeleteKeywordSelected() { DeleteChecked(m_listKeywords); }
    afx_msg void OnDeleteKeywordCurrent() { DeleteCurrent(m_listKeywords); }
    afx_msg void OnDeleteKeywordAll() { m_listKeywords.DeleteAllItems(); }
    afx_msg void OnEditKeyword() { EditRow(m_listKeywords, IDS_DELETE_INPUT_KEYWORD); }
    afx_msg void OnUrlDoubleClick(NMHDR*, LRESULT* result);
    afx_msg void OnKeywordDoubleClick(NMHDR*, LRESULT* result);

protected:
    // Asks for a new text (the input dialog, prompt string promptId); TRUE with the text.
    virtual BOOL AskText(UINT promptId, CString& text);

private:
    void FillList(CListCtrl& list, const CStringArray& texts);
    static void ListRows(const CListCtrl& list, CStringArray& rows);
    static void DeleteChecked(CListCtrl& list);
    static void DeleteCurrent(CListCtrl& list);
    void EditRow(CListCtrl& list, UINT promptId);
};

// The address-box item of a row: the row text, and four spaces and the title when a title
// other than "_" is stored for it.
CString TypedAddressItemText(const CString& row, const CString& storedTitle);
