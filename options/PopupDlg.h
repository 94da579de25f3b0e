// The options page Popup filter: the popup filter's switches, its list of blocked popup
// addresses and its list of exceptions (edited in place), and the time bound of the
// automatic-popup test. OK puts the lists back into the frame and has "Filter.ini" rewritten.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "platform/Controls.h"
#include "res/options_res.h"
#include <functional>

// The entries a filter list keeps of its rows, in order: each row cleaned for the profile
// (CleanProfileText) and trimmed; rows left empty are dropped, since the start's reader ends a
// list at its first empty value. With fileUrls a drive path becomes a file URL.
void FilterRowsToEntries(const CStringArray& rows, bool fileUrls, CStringArray& entries);

// The slider of the automatic-popup bound holds hundredths of a second (80 to 160).
const int kPopupBoundLow = 80;
const int kPopupBoundHigh = 160;
const int kPopupBoundStep = 20;

// A one-column list of filter entries whose rows are edited in place.
class CFilterRowList : public CListCtrl
{
public:
    // One column as wide as the list less 25 pixels, and a row per text.
    void Fill(const CStringArray& texts);
    void GetRows(CStringArray& rows) const;
    // Appends "http://www.", scrolls to it and starts editing it.
    void InsertRow();
    // Deletes the first selected row and selects the row that takes its index.
    void DeleteSelected();
    // Starts editing the first selected row.
    void EditSelected();
    // The end of an edit: the row takes the text of the edit box (LVN_ENDLABELEDITA/W).
    void EndEditA(NMHDR* nm, LRESULT* result);
    void EndEditW(NMHDR* nm, LRESULT* result);
};

class CPopupDlg : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CPopupDlg() : CSAPrefsSubDlg(IDD_POPUP_FILTER, nullptr) {}

    // Filled by the options command.
    int m_bKillPop = 0, m_bKillAutoWin = 0, m_bKillDupWin = 0, m_bKillListWin = 0;
    int m_bNotConfirmPopupFilter = 0, m_bPlayPopupFilterSound = 0, m_bFilterRefresh = 0, m_bNotFilterClickDialog = 0;
    int m_nPopupBound = 100;  // hundredths of a second
    CStringList* m_pPopFilter = nullptr;    // the frame's lists, replaced at OK
    CStringList* m_pPopUnFilter = nullptr;
    std::function<void()> m_writeLists;     // rewrites the popup sections of "Filter.ini"

    CFilterRowList m_filter;    // 149
    CFilterRowList m_unfilter;  // 153

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Puts both lists back into the frame and has them written.
    void OnOK() override;
    // The rows of both lists into the frame's lists (OK without the file).
    void StoreLists();

    afx_msg void OnKillPop();
    afx_msg void OnKillListWin();
    afx_msg void OnFilterInsert() { m_filter.InsertRow(); }
    afx_msg void OnFilterDelete() { m_filter.DeleteSelected(); }
    afx_msg void OnFilterEdit() { m_filter.EditSelected(); }
    afx_msg void OnUnfilterInsert() { m_unfilter.InsertRow(); }
    afx_msg void OnUnfilterDelete() { m_unfilter.DeleteSelected(); }
    afx_msg void OnUnfilterEdit() { m_unfilter.EditSelected(); }
    afx_msg void OnFilterDoubleClick(NMHDR*, LRESULT* result);
    afx_msg void OnUnfilterDoubleClick(NMHDR*, LRESULT* result);
    afx_msg void OnFilterEndEdit(NMHDR* nm, LRESULT* result) { m_filter.EndEditA(nm, result); }
    afx_msg void OnFilterEndEditW(NMHDR* nm, LRESULT* result) { m_filter.EndEditW(nm, result); }
    afx_msg void OnUnfilterEndEdit(NMHDR* nm, LRESULT* result) { m_unfilter.EndEditA(nm, result); }
    afx_msg void OnUnfilterEndEditW(NMHDR* nm, LRESULT* result) { m_unfilter.EndEditW(nm, result); }

private:
    int m_nShownBound = -1;  // the slider position the page showed
    void EnableLists(BOOL enable);
};
