// The engine dialog: the engines as list rows with check boxes (name, template, icon path),
// three edits, insert, update, delete, clean, a spin that moves the selected row, and a
// picker for the icon. OK rebuilds the engine list from the rows, under the list's lock.
#pragma once
#include <vector>
#include "platform/Afx.h"
#include "address/SearchEngineList.h"
#include "res/search_res.h"

class CSearchEngineDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_SEARCH_ENGINE };
    explicit CSearchEngineDlg(CSearchEngineList& engines, CWnd* parent = nullptr)
        : CDialog(IDD, parent), m_engines(engines)
    {
    }

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnInsert();
    afx_msg void OnUpdateRow();
    afx_msg void OnDelete();
    afx_msg void OnClean();
    afx_msg void OnBrowse();
    afx_msg void OnRowChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnMove(NMHDR* header, LRESULT* result);

    // The rows in order as entries (check box, name, template, icon path).
    std::vector<SearchEngineEntry> ReadRows() const;
    // Empties the engine list and fills it with the entries, holding the list's lock.
    void Commit(const std::vector<SearchEngineEntry>& rows);
    // Moves the selected row one place up (step < 0) or down; nothing at the ends.
    void MoveSelectedRow(int step);

    CListCtrl m_list;  // list 1129

protected:
    // Shows the message of a string id; the picker of an icon file (FALSE when cancelled).
    virtual void ShowMessage(UINT id);
    virtual BOOL PickIconFile(CString& path);

private:
    CString GetEdit(int id) const;
    void SetEdit(int id, const CString& text);
    int InsertRow(int index, const SearchEngineEntry& entry);
    int SelectedRow() const;
    void SelectRow(int row);
    CSearchEngineList& m_engines;
};
