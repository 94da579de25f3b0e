// A report-view list that sorts its rows by the clicked column, texts compared without
// regard to ASCII case. Every row's item data must be a number unique within the list:
// owners call RenumberItems after filling it.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"

class CColumnSortListCtrl : public CListCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    int m_bAscending = 0;   // 1 = ascending, 0 = descending
    int m_nSortColumn = 0;  // sub-item index of the column last clicked

    // Sets each row's item data to its index.
    void RenumberItems();
    // Index of the first row whose item data equals data, or -1.
    int FindItemByData(DWORD_PTR data) const;
    // Sorts the rows by the texts of a column.
    void SortByColumn(int column, BOOL ascending);

    afx_msg void OnColumnClick(NMHDR* nm, LRESULT* result);

    // The list's sort callback; lParamSort is the sort record of SortByColumn.
    static int CALLBACK CompareItems(LPARAM data1, LPARAM data2, LPARAM lParamSort);
    // ASCII letters compared without case, every other byte by its value.
    static int CompareTexts(const char* a, const char* b);
};

// Deletes a row of a list; the row that takes its place (else the new last row) becomes
// selected and focused, and the list takes the keyboard.
void DeleteRowSelectNext(CListCtrl& list, int row);
