/*
 * Sorts a report list by a clicked column. A header click picks the column and direction, and
 * SortByColumn snapshots each item-data value's text in that column into a map. The list's
 * SortItems then calls CompareItems with that map, which compares texts folding only ASCII
 * letters. The map is keyed by item data, so rows sharing a data value sort by the first such
 * row's text; that is why the data values must be unique.
 */
#include "controls/ColumnSortListCtrl.h"
#include <string>
#include <unordered_map>

namespace {

// What the sort callback compares by. The texts of the sort column are taken before the
// sort starts: while the list sorts, its rows are in flux and must not be asked for.
struct SortRecord
{
    CColumnSortListCtrl* list = nullptr;
    int column = 0;
    int ascending = 1;
    std::unordered_map<LPARAM, std::string> textByData;  // the first row with each data value
};

// A data value missing from the snapshot compares as the empty text, so with an ascending sort its
// row comes before every row with text.
const std::string& TextOf(const SortRecord& record, LPARAM data)
{
    static const std::string empty;
    auto it = record.textByData.find(data);
    return it == record.textByData.end() ? empty : it->second;
}

}  // namespace

BEGIN_MESSAGE_MAP(CColumnSortListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

void CColumnSortListCtrl::RenumberItems()
{
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) SetItemData(i, (DWORD_PTR)i);
}

int CColumnSortListCtrl::FindItemByData(DWORD_PTR data) const
{
    int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (GetItemData(i) == data) return i;
    return -1;
}

int CColumnSortListCtrl::CompareTexts(const char* a, const char* b)
{
    const unsigned char* p = (const unsigned char*)(a ? a : "");
    const unsigned char* q = (const unsigned char*)(b ? b : "");
    for (;; ++p, ++q) {
        // Only 'A' to 'Z' are folded to lower case; bytes above 127 compare by their unsigned
        // value, so "abc" against "ABD" gives -1 at the third byte.
        int x = (*p >= 'A' && *p <= 'Z') ? *p + ('a' - 'A') : *p;
        int y = (*q >= 'A' && *q <= 'Z') ? *q + ('a' - 'A') : *q;
        if (x != y) return x < y ? -1 : 1;
        // Equal bytes that are zero mean both texts ended together; a text that is a prefix of the
        // other meets its zero against a non-zero byte first and sorts earlier.
        if (!x) return 0;
    }
}

int CALLBACK CColumnSortListCtrl::CompareItems(LPARAM data1, LPARAM data2, LPARAM lParamSort)
{
    const SortRecord* record = reinterpret_cast<const SortRecord*>(lParamSort);
    // Without a record every pair compares as equal.
    if (!record) return 0;
    int result = CompareTexts(TextOf(*record, data1).c_str(), TextOf(*record, data2).c_str());
    return record->ascending ? result : -result;
}

void CColumnSortListCtrl::SortByColumn(int column, BOOL ascending)
{
    if (!m_hWnd) return;
    SortRecord record;
    record.list = this;
    record.column = column;
    record.ascending = ascending ? 1 : 0;
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        LPARAM data = (LPARAM)GetItemData(i);
        // A repeated data value keeps the text of its first row.
        if (record.textByData.count(data)) continue;
        record.textByData.emplace(data, GetItemText(i, column).str());
    }
    SortItems(&CColumnSortListCtrl::CompareItems, (DWORD_PTR)&record);
}

void CColumnSortListCtrl::OnColumnClick(NMHDR* nm, LRESULT* result)
{
    if (result) *result = 0;
    const NMLISTVIEW* view = reinterpret_cast<const NMLISTVIEW*>(nm);
    if (!view) return;
    // Clicking the sorted column again flips the direction; another column starts ascending.
    if (view->iSubItem == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_nSortColumn = view->iSubItem;
        m_bAscending = 1;
    }
    SortByColumn(m_nSortColumn, m_bAscending);
}

void DeleteRowSelectNext(CListCtrl& list, int row)
{
    list.DeleteItem(row);
    int count = list.GetItemCount();
    if (count > 0) {
        // After deleting the last of five rows (row 4), count is 4, so row 3 is selected.
        int next = row < count ? row : count - 1;
        list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    list.SetFocus();
}
