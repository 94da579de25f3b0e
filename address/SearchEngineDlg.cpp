/*
 * Runs the engine dialog, which edits the shared engine list through a list control of name,
 * template and icon rows with check boxes. OnInitDialog copies the engines into rows while holding
 * the list's lock. After that, every button changes only the rows: Insert, Update, Delete, the
 * spin move and the edits that follow the selection. OnOK first applies the edits to the selected
 * row, then replaces the whole engine list with the rows under the lock. Cancel therefore leaves
 * the engines untouched.
 */
#include "address/SearchEngineDlg.h"
#include <commctrl.h>
#include "address/Search.h"
#include "common/Language.h"
#include "controls/ColumnSortListCtrl.h"
#include "address/OpenDlg.h"
#include "common/Guard.h"

namespace {
const int kNameColumnWidth = 120;
const int kPathColumnMargin = 200;  // the template column fills the list less this
const int kIconColumnWidth = 50;
// A row with this name becomes a menu separator; it needs no placeholder and may appear more than
// once.
const char kSeparatorName[] = "--";
}  // namespace

BEGIN_MESSAGE_MAP(CSearchEngineDlg, CDialog)
    ON_BN_CLICKED(IDC_ENGINE_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_ENGINE_UPDATE, OnUpdateRow)
    ON_BN_CLICKED(IDC_ENGINE_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_ENGINE_CLEAN, OnClean)
    ON_BN_CLICKED(IDC_ENGINE_BROWSE, OnBrowse)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ENGINE_LIST, OnRowChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_ENGINE_MOVE, OnMove)
END_MESSAGE_MAP()

BOOL CSearchEngineDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogSearch");
    HWND list = ::GetDlgItem(m_hWnd, IDC_ENGINE_LIST);
    if (!list || !m_list.SubclassWindow(list)) return TRUE;
    // The check boxes hold each engine's nCheck.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    CString name, path, icon;
    if (!LoadLangString(name, IDS_ENGINE_NAME_COLUMN)) name = "Name";
    if (!LoadLangString(path, IDS_ENGINE_PATH_COLUMN)) path = "Search Engine";
    if (!LoadLangString(icon, IDS_ENGINE_ICON_COLUMN)) icon = "Icon";
    RECT r;
    ::GetWindowRect(list, &r);
    m_list.InsertColumn(0, name, LVCFMT_LEFT, kNameColumnWidth);
    m_list.InsertColumn(1, path, LVCFMT_LEFT, (r.right - r.left) - kPathColumnMargin);
    m_list.InsertColumn(2, icon, LVCFMT_LEFT, kIconColumnWidth);

    m_engines.Lock();
    for (int i = 0; i < m_engines.GetCount(); ++i) {
        SearchEngineEntry entry;
        // Rows are always appended at the end to keep the engine order; an entry that GetAt cannot
        // read is skipped.
        if (m_engines.GetAt(i, entry)) InsertRow(m_list.GetItemCount(), entry);
    }
    m_engines.Unlock();
    return TRUE;
}

// ---- Rows ---------------------------------------------------------------------------------------

int CSearchEngineDlg::InsertRow(int index, const SearchEngineEntry& entry)
{
    int row = m_list.InsertItem(index, entry.strName);
    // A failed insert returns -1 and sets no sub-items or check.
    if (row < 0) return row;
    m_list.SetItemText(row, 1, entry.strTemplate);
    m_list.SetItemText(row, 2, entry.strIcon);
    // The check is set on the row returned by the insert, which need not be the requested index.
    m_list.SetCheck(row, entry.nCheck != 0);
    return row;
}

std::vector<SearchEngineEntry> CSearchEngineDlg::ReadRows() const
{
    std::vector<SearchEngineEntry> rows;
    // Without a list window there are no rows, so Commit would empty the engines; OnOK calls it
    // only when the window exists.
    if (!m_list.m_hWnd) return rows;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        SearchEngineEntry entry;
        entry.nCheck = m_list.GetCheck(i) ? 1 : 0;
        entry.strName = m_list.GetItemText(i, 0);
        entry.strTemplate = m_list.GetItemText(i, 1);
        entry.strIcon = m_list.GetItemText(i, 2);
        rows.push_back(entry);
    }
    return rows;
}

void CSearchEngineDlg::Commit(const std::vector<SearchEngineEntry>& rows)
{
    // The lock is held across the clear and every Append, so another holder of the lock never sees
    // a partly rebuilt list.
    m_engines.Lock();
    m_engines.RemoveAll();
    for (const SearchEngineEntry& entry : rows) m_engines.Append(entry);
    m_engines.Unlock();
}

int CSearchEngineDlg::SelectedRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CSearchEngineDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount()) return;
    // Selecting the row fires OnRowChanged, which copies the row into the edits.
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

CString CSearchEngineDlg::GetEdit(int id) const
{
    CWnd* edit = GetDlgItem(id);
    return edit ? edit->GetWindowText() : CString();
}

void CSearchEngineDlg::SetEdit(int id, const CString& text)
{
    ::SetDlgItemTextA(m_hWnd, id, text);
}

void CSearchEngineDlg::ShowMessage(UINT id)
{
    LangMessageBox(id, MB_OK | MB_ICONINFORMATION);
}

BOOL CSearchEngineDlg::PickIconFile(CString& path)
{
    CString filter;
    // The filter uses MFC's bar-separated form and ends with a double bar.
    if (!LoadLangString(filter, IDS_ICON_FILE_FILTER)) filter = "*.ico|*.ico||";
    return PickFileWithFilter(m_hWnd, filter, path);
}

// ---- Buttons ------------------------------------------------------------------------------------

void CSearchEngineDlg::OnInsert()
{
    if (!m_list.m_hWnd) return;
    CString name = GetEdit(IDC_ENGINE_NAME), path = GetEdit(IDC_ENGINE_PATH);
    // The placeholder test comes before trimming; the name "--" skips it.
    if (!HasKeywordPlaceholder(path) && name != kSeparatorName) {
        ShowMessage(IDS_ENGINE_NEEDS_KEYWORD);
        return;
    }
    name.Trim();
    path.TrimLeft();
    if (name != kSeparatorName) {
        // Names must be unique by exact match after trimming; separators are exempt.
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            if (m_list.GetItemText(i, 0) == name) {
                ShowMessage(IDS_NAME_EXISTS);
                return;
            }
        }
    }
    // A row needs both a name and a template, except a separator, which may have an empty
    // template.
    if (!((!name.IsEmpty() && !path.IsEmpty()) || name == kSeparatorName)) return;
    SearchEngineEntry entry;
    entry.strName = name;
    entry.strTemplate = path;
    entry.strIcon = GetEdit(IDC_ENGINE_ICON);
    int selected = SelectedRow();
    // The new row goes right after the selected row, or at the end when nothing is selected.
    int row = InsertRow(selected >= 0 ? selected + 1 : m_list.GetItemCount(), entry);
    if (row < 0) return;
    SelectRow(row);
    m_list.SetFocus();
    // SelectRow has just filled the edits from the new row, so they are cleared afterwards.
    OnClean();
}

void CSearchEngineDlg::OnUpdateRow()
{
    int row = SelectedRow();
    if (row < 0) return;
    CString name = GetEdit(IDC_ENGINE_NAME), path = GetEdit(IDC_ENGINE_PATH);
    name.Trim();
    path.TrimLeft();
    // Changes are ignored without a message when the name is blank or the template has at most one
    // character; this also applies to a separator.
    if (name.IsEmpty() || CountCharacters(path) <= 1) return;
    if (!HasKeywordPlaceholder(path) && name != kSeparatorName) {
        ShowMessage(IDS_ENGINE_NEEDS_KEYWORD);
        return;
    }
    m_list.SetItemText(row, 0, name);
    m_list.SetItemText(row, 1, path);
    m_list.SetItemText(row, 2, GetEdit(IDC_ENGINE_ICON));
}

void CSearchEngineDlg::OnDelete()
{
    int row = SelectedRow();
    if (row < 0) return;
    DeleteRowSelectNext(m_list, row);
}

void CSearchEngineDlg::OnClean()
{
    SetEdit(IDC_ENGINE_NAME, CString());
    SetEdit(IDC_ENGINE_PATH, CString());
    SetEdit(IDC_ENGINE_ICON, CString());
}

void CSearchEngineDlg::OnBrowse()
{
    CString path;
    if (PickIconFile(path)) SetEdit(IDC_ENGINE_ICON, path);
}

void CSearchEngineDlg::OnRowChanged(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    const NMLISTVIEW* change = (const NMLISTVIEW*)header;
    if (!change || !(change->uChanged & LVIF_STATE)) return;
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) {
        SetEdit(IDC_ENGINE_NAME, m_list.GetItemText(change->iItem, 0));
        SetEdit(IDC_ENGINE_PATH, m_list.GetItemText(change->iItem, 1));
        SetEdit(IDC_ENGINE_ICON, m_list.GetItemText(change->iItem, 2));
    } else if ((change->uOldState & LVIS_SELECTED) && SelectedRow() < 0) {
        OnClean();
    }
}

void CSearchEngineDlg::MoveSelectedRow(int step)
{
    int row = SelectedRow();
    if (row < 0 || step == 0) return;
    // Only the sign of the step counts: the row moves by one place either way, and nothing happens
    // at either end.
    int target = step < 0 ? row - 1 : row + 1;
    if (target < 0 || target >= m_list.GetItemCount()) return;
    // Reads all rows to take a copy of the moved one, including its check.
    std::vector<SearchEngineEntry> rows = ReadRows();
    SearchEngineEntry moved = rows[(size_t)row];
    m_list.DeleteItem(row);
    // Example: moving row 3 up deletes it and inserts at 2, before the old row 2. Moving it down
    // inserts at 4, after the old row 4, which has shifted to 3.
    int placed = InsertRow(target, moved);
    SelectRow(placed);
}

void CSearchEngineDlg::OnMove(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    const NMUPDOWN* spin = (const NMUPDOWN*)header;
    if (spin) MoveSelectedRow(spin->iDelta);
}

void CSearchEngineDlg::OnOK()
{
    Guarded("CSearchEngineDlg::OnOK", [&] {
        // Pending edits reach the selected row before the rows are read; when no row is selected,
        // or the edits fail their tests, the rows stay as they are.
        OnUpdateRow();
        if (m_list.m_hWnd) Commit(ReadRows());
    });
    CDialog::OnOK();
}
