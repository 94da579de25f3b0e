// The options page Content filter: the URL filter list and its exceptions (edited in place),
// the content filter's switch and the replacement of removed advertisements. OK puts the
// lists back into the frame, rebuilds the filter tables and has "Filter.ini" rewritten.
#pragma once
#include "options/PopupDlg.h"

class CUrlFilterProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CUrlFilterProp() : CSAPrefsSubDlg(IDD_URL_FILTER_PROP, nullptr) {}

    // Filled by the options command.
    int m_bUseUrlFilter = 0;
    int m_bKillBlank = 0;
    CString m_strBlankContent;
    CStringArray* m_pUrlFilter = nullptr;    // the frame's lists, replaced at OK
    CStringArray* m_pUrlUnFilter = nullptr;
    std::function<void()> m_listsStored;     // rebuilds the tables and rewrites the URL sections

    CFilterRowList m_filter;    // 1101
    CFilterRowList m_unfilter;  // 1102

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    // The rows of both lists into the frame's lists (OK without the tables and the file).
    void StoreLists();

    afx_msg void OnUseUrlFilter();
    afx_msg void OnFilterInsert() { m_filter.InsertRow(); }
    afx_msg void OnFilterDelete() { m_filter.DeleteSelected(); }
    afx_msg void OnFilterEdit() { m_filter.EditSelected(); }
    afx_msg void OnUnfilterInsert() { m_unfilter.InsertRow(); }
    afx_msg void OnUnfilterDelete() { m_unfilter.DeleteSelected(); }
    afx_msg void OnUnfilterEdit() { m_unfilter.EditSelected(); }
    afx_msg void OnFilterDoubleClick(NMHDR*, LRESULT* result);
    afx_msg void OnFilterEndEdit(NMHDR* nm, LRESULT* result) { m_filter.EndEditA(nm, result); }
    afx_msg void OnFilterEndEditW(NMHDR* nm, LRESULT* result) { m_filter.EndEditW(nm, result); }
    afx_msg void OnUnfilterEndEdit(NMHDR* nm, LRESULT* result) { m_unfilter.EndEditA(nm, result); }
    afx_msg void OnUnfilterEndEditW(NMHDR* nm, LRESULT* result) { m_unfilter.EndEditW(nm, result); }
};
