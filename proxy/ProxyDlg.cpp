/*
 * Implements the three proxy dialogs: the entry editor (name, URL, speed), the category picker
 * used by import and export, and Set Proxy, which edits a working copy of the proxy list in two
 * list views. Set Proxy copies the source list into m_working at init and mirrors each edit into
 * both m_working and the list views. It tracks the chosen server, that server's category and the
 * chosen template in m_choice, and OnOK adds the two check boxes to it. m_bFilling mutes the
 * selection and bypass handlers while the code itself fills or changes rows, and m_bIgnoreSelect
 * does the same for category selection made in code. Entries dragged onto another category of the
 * same type are moved, or copied when Ctrl is held at the drop.
 */
#include "proxy/ProxyDlg.h"
#include "common/Language.h"
#include <utility>
#include <vector>

namespace {

// Returns the language string for id, or the fallback when the string cannot be loaded or loads
// empty, so labels never come out blank.
CString LangText(UINT id, const char* fallback)
{
    CString text;
    if (!LoadLangString(text, id) || text.IsEmpty()) text = fallback;
    return text;
}

BOOL Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, BOOL on) { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Converts in two passes: with length -1 the first call returns the buffer size including the
// terminator, and the second fills it. A null input or a failed size query gives an empty string.
CString WideToAnsi(const wchar_t* text)
{
    if (!text) return CString();
    int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return CString();
    std::vector<char> out((size_t)size);
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
    return CString(out.data());
}

// Reads a control's text as ANSI. A missing control leaves the one-byte zeroed buffer as it is, so
// the result is an empty string rather than a failure.
CString DlgText(HWND dialog, int id)
{
    HWND control = ::GetDlgItem(dialog, id);
    int length = control ? ::GetWindowTextLengthA(control) : 0;
    std::vector<char> text((size_t)length + 1);
    if (control) ::GetWindowTextA(control, text.data(), length + 1);
    return CString(text.data());
}

// Listed in speed order, so a combo item's index is the speed value itself: 0 for the first name
// through 5 for the last.
const char* const kSpeedNames[] = {"Invalid", "Slower", "Slow", "Normal", "Fast", "Faster"};

}  // namespace

// ---- The proxy item ---------------------------------------------------------------------------

BOOL CProxyInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND speed = ::GetDlgItem(m_hWnd, IDC_PROXY_INFO_SPEED);
    // The names go in first, because the current speed is selected further down by index into
    // these items.
    for (const char* name : kSpeedNames) ::SendMessageA(speed, CB_ADDSTRING, 0, (LPARAM)name);
    TranslateDialog(this, "DialogProxyInfo");
    SetDlgItemText(IDC_PROXY_INFO_NAME, m_strName);
    SetDlgItemText(IDC_PROXY_INFO_URL, m_strUrl);
    ::SendMessageA(speed, CB_SETCURSEL, (WPARAM)ClampProxySpeed(m_nSpeed), 0);
    return TRUE;
}

// An empty name or URL shows a message and returns without closing, leaving the members unchanged;
// only when both are filled are they stored.
void CProxyInfoDlg::OnOK()
{
    CString name, url;
    name = DlgText(m_hWnd, IDC_PROXY_INFO_NAME);
    url = DlgText(m_hWnd, IDC_PROXY_INFO_URL);
    if (name.IsEmpty()) {
        LangMessageBox(IDS_PROXY_NAME_EMPTY, MB_OK);
        return;
    }
    if (url.IsEmpty()) {
        LangMessageBox(IDS_PROXY_URL_EMPTY, MB_OK);
        return;
    }
    m_strName = name;
    m_strUrl = url;
    // CB_GETCURSEL gives -1 when nothing is selected, and the raw index goes through
    // ClampProxySpeed before it is stored.
    int speed = (int)::SendDlgItemMessageA(m_hWnd, IDC_PROXY_INFO_SPEED, CB_GETCURSEL, 0, 0);
    m_nSpeed = ClampProxySpeed(speed);
    CDialog::OnOK();
}

// ---- The category choice --------------------------------------------------------------------

BOOL CSelectProxyCategoryDlg::OnInitDialog()
{
    // Only the list's plain categories are offered, with the first one preselected. Without
    // m_pList the combo stays empty and selecting index 0 selects nothing. The clean box is greyed
    // when m_bCleanDisabled is set.
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogSelectProxy");
    HWND combo = ::GetDlgItem(m_hWnd, IDC_SELECT_PROXY_CATEGORY);
    if (m_pList)
        for (CProxyCategory* c : m_pList->GetPlainCategories())
            ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)c->m_strCategoryName.GetString());
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_PROXY_CLEAN), !m_bCleanDisabled);
    return TRUE;
}

void CSelectProxyCategoryDlg::OnOK()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_SELECT_PROXY_CATEGORY);
    m_strText = DlgText(m_hWnd, IDC_SELECT_PROXY_CATEGORY);
    m_nIndex = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // A name typed over the chosen item is a name, not that item.
    if (m_nIndex >= 0) {
        // Example: the combo holds "Search", the user picks it and then types "Search2". The edit
        // text no longer equals the item, so m_nIndex becomes -1 and "Search2" is taken as a new
        // category name.
        int length = (int)::SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)m_nIndex, 0);
        std::vector<char> item((size_t)(length > 0 ? length : 0) + 1);
        ::SendMessageA(combo, CB_GETLBTEXT, (WPARAM)m_nIndex, (LPARAM)item.data());
        if (m_strText != item.data()) m_nIndex = -1;
    }
    m_strText.Trim();
    // The clean box is read even when it was disabled at init.
    m_bClean = Checked(m_hWnd, IDC_SELECT_PROXY_CLEAN) ? 1 : 0;
    CDialog::OnOK();
}

// ---- Set Proxy ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CProxyDlg, CDialog)
    ON_BN_CLICKED(IDC_PROXY_CATEGORY_INSERT, OnCategoryInsert)
    ON_BN_CLICKED(IDC_PROXY_CATEGORY_DELETE, OnCategoryDelete)
    ON_BN_CLICKED(IDC_PROXY_ENTRY_INSERT, OnEntryInsert)
    ON_BN_CLICKED(IDC_PROXY_ENTRY_DELETE, OnEntryDelete)
    ON_BN_CLICKED(IDC_PROXY_ENTRY_EDIT, OnEntryEdit)
    ON_EN_CHANGE(IDC_PROXY_BYPASS, OnByPassChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PROXY_CATEGORIES, OnCategoryChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PROXY_ENTRIES, OnEntryChanged)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_PROXY_CATEGORIES, OnCategoryLabelEnd)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_PROXY_CATEGORIES, OnCategoryLabelEndW)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_PROXY_ENTRIES, OnEntryLabelEnd)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_PROXY_ENTRIES, OnEntryLabelEndW)
    ON_NOTIFY(NM_DBLCLK, IDC_PROXY_ENTRIES, OnEntryDoubleClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_PROXY_ENTRIES, OnEntryBeginDrag)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PROXY_CATEGORY_SPIN, OnCategorySpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PROXY_ENTRY_SPIN, OnEntrySpin)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CProxyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogProxy");
    Check(m_hWnd, IDC_PROXY_ENABLE, m_choice.bEnableProxy);
    Check(m_hWnd, IDC_PROXY_ENABLE_WEB, m_choice.bEnableWebProxy);
    HWND categories = ::GetDlgItem(m_hWnd, IDC_PROXY_CATEGORIES);
    HWND entries = ::GetDlgItem(m_hWnd, IDC_PROXY_ENTRIES);
    // If either list view is missing or cannot be subclassed, the dialog opens with both lists
    // empty and the source list not copied.
    if (!categories || !entries || !m_categories.SubclassWindow(categories) || !m_entries.SubclassWindow(entries))
        return TRUE;

    m_entries.SetExtendedStyle(m_entries.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_entries.SetBkColor(::GetSysColor(COLOR_WINDOW));
    RECT r;
    ::GetClientRect(entries, &r);
    m_entries.InsertColumn(0, LangText(IDS_PROXY_NAME_COLUMN, "Name"), LVCFMT_LEFT, 110);
    // The URL column takes the client width less 180, which covers the name (110) and speed (50)
    // columns plus 20 spare. A 400-pixel client gives a 220-pixel URL column.
    m_entries.InsertColumn(1, LangText(IDS_PROXY_URL_COLUMN, "URL"), LVCFMT_LEFT, (r.right - r.left) - 180);
    m_entries.InsertColumn(2, LangText(IDS_PROXY_SPEED_COLUMN, "Speed"), LVCFMT_LEFT, 50);

    // All edits below go to m_working; m_pSource is only read here.
    if (m_pSource) m_working.CopyFrom(*m_pSource);

    m_categories.SetExtendedStyle(m_categories.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    ::GetClientRect(categories, &r);
    m_categories.InsertColumn(0, "", LVCFMT_LEFT, (r.right - r.left) - 5);
    // Image 1 marks proxy-server categories and image 0 the others; magenta pixels in the bitmap
    // are transparent.
    if (m_images.Create(IDB_PROXY_CATEGORIES, 16, 1, RGB(255, 0, 255))) m_categories.SetImageList(&m_images, LVSIL_SMALL);
    // Set so that the item-changed notifications raised by these inserts are ignored by
    // OnCategoryChanged.
    m_bFilling = TRUE;
    for (int i = 0; i < m_working.GetCount(); ++i) {
        const CProxyCategory* c = m_working.GetCategory(i);
        m_categories.InsertItem(i, c->m_strCategoryName, c->IsProxyServers() ? 1 : 0);
    }
    m_bFilling = FALSE;
    m_nShownCategory = -1;
    // A chosen category outside the list shows nothing, leaving the entry list empty.
    ShowCategory(m_choice.nChosenCategory >= 0 && m_choice.nChosenCategory < m_working.GetCount() ? m_choice.nChosenCategory : -1);
    if (m_nShownCategory >= 0) SelectCategoryRow(m_nShownCategory);
    return TRUE;
}

// Selects and focuses a category row with m_bIgnoreSelect set, so OnCategoryChanged skips it. The
// caller shows the category itself, and the row is not range-checked here.
void CProxyDlg::SelectCategoryRow(int row)
{
    m_bIgnoreSelect = TRUE;
    m_categories.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bIgnoreSelect = FALSE;
}

// A negative row, meaning nothing to select, is ignored; otherwise the row is also scrolled fully
// into view.
void CProxyDlg::SelectEntryRow(int row)
{
    if (row < 0) return;
    m_entries.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_entries.EnsureVisible(row, FALSE);
}

void CProxyDlg::InsertEntryRow(int row, const CProxyEntry& entry)
{
    // The list view may place the item at a different index or fail to insert it, so the subitems
    // are written at the index it returns.
    row = m_entries.InsertItem(row, entry.m_strAlias);
    if (row < 0) return;
    m_entries.SetItemText(row, 1, entry.m_strAddress);
    m_entries.SetItemText(row, 2, ProxySpeedText(entry.m_nSpeed));
}

// Refills the entry rows from the category at index, with none when Shown() gives no category.
// Rows whose address equals the chosen server or template come up selected, so the current choice
// is visible. The bypass box is filled and enabled only for server categories; otherwise it is
// cleared and greyed. m_bFilling keeps OnEntryChanged and OnByPassChange from treating these
// changes as user edits.
void CProxyDlg::ShowCategory(int index)
{
    m_bFilling = TRUE;
    m_nShownCategory = index;
    m_entries.DeleteAllItems();
    const CProxyCategory* c = Shown();
    if (c) {
        for (int k = 0; k < c->GetCount(); ++k) {
            const CProxyEntry* e = c->GetEntry(k);
            InsertEntryRow(k, *e);
            if (e->m_strAddress == m_choice.strChosenServer || e->m_strAddress == m_choice.strChosenTemplate)
                m_entries.SetItemState(k, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    BOOL servers = c && c->IsProxyServers();
    SetDlgItemText(IDC_PROXY_BYPASS, servers ? c->m_strProxyByPass : CString());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROXY_BYPASS), servers);
    m_bFilling = FALSE;
}

void CProxyDlg::OnCategoryChanged(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    auto* change = (NMLISTVIEW*)nm;
    // Reacts only to a row that has just become selected: filling, non-state changes, deselection
    // and rows already selected are filtered here, and selection made in code on the next check.
    if (m_bFilling || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    if (m_bIgnoreSelect) return;
    if (change->iItem != m_nShownCategory) ShowCategory(change->iItem);
}

// Selecting a row in a server category records its address as the chosen server and the category
// as the chosen category. In any other category only the template changes, so nChosenCategory
// keeps pointing at the server's category.
void CProxyDlg::OnEntryChanged(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    auto* change = (NMLISTVIEW*)nm;
    if (m_bFilling || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const CProxyCategory* c = Shown();
    const CProxyEntry* e = c ? c->GetEntry(change->iItem) : nullptr;
    if (!e) return;
    if (c->IsProxyServers()) {
        m_choice.strChosenServer = e->m_strAddress;
        m_choice.nChosenCategory = m_nShownCategory;
    } else {
        m_choice.strChosenTemplate = e->m_strAddress;
    }
}

// On each change to the box text, the category's bypass is set by CleanProxyText from that text.
void CProxyDlg::OnByPassChange()
{
    if (m_bFilling) return;
    CProxyCategory* c = Shown();
    if (!c) return;
    CString text;
    text = DlgText(m_hWnd, IDC_PROXY_BYPASS);
    CleanProxyText(text, c->m_strProxyByPass);
}

// Picks a name no category row has yet: the base name, then the base name followed by 1, 2 and so
// on. If "Proxy Server" and "Proxy Server1" exist, the new one is "Proxy Server2". The new server
// category starts with the bypass "<local>", becomes selected and shown, and opens for label
// editing.
void CProxyDlg::OnCategoryInsert()
{
    CString base = LangText(IDS_PROXY_SERVER_CATEGORY, "Proxy Server");
    CString name = base;
    auto taken = [&](const CString& n) {
        for (int i = 0; i < m_categories.GetItemCount(); ++i)
            if (m_categories.GetItemText(i, 0) == n) return true;
        return false;
    };
    for (int n = 1; taken(name); ++n) {
        char digits[16];
        _itoa(n, digits, 10);
        name = base + digits;
    }
    m_working.AddCategory(name, 0, 0, "<local>");
    int row = m_categories.InsertItem(m_categories.GetItemCount(), name, 1);
    if (row < 0) return;
    m_categories.SetFocus();
    m_categories.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // This selection is not wrapped in m_bIgnoreSelect, so OnCategoryChanged may already have
    // shown the row; the check avoids a second refill.
    if (m_nShownCategory != row) ShowCategory(row);
    SetDlgItemText(IDC_PROXY_BYPASS, "<local>");
    m_categories.EnsureVisible(row, FALSE);
    m_categories.EditLabel(row);
}

// Deletes the selected category after a yes from the user. The null check covers a row for which
// GetCategory has no category.
void CProxyDlg::OnCategoryDelete()
{
    int row = m_categories.GetNextItem(-1, LVNI_SELECTED);
    CProxyCategory* c = m_working.GetCategory(row);
    if (!c) return;
    if (LangMessageBox(IDS_PROXY_DELETE_CATEGORY, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!c->IsProxyServers()) m_choice.strChosenTemplate.Empty();
    if (row == m_choice.nChosenCategory) m_choice.strChosenServer.Empty();
    // Chosen indices above the deleted row shift down: with category 3 chosen, deleting row 1
    // makes it 2. Deleting the chosen row itself sets it to -1 and clears the server.
    if (m_choice.nChosenCategory > row) --m_choice.nChosenCategory;
    else if (m_choice.nChosenCategory == row) m_choice.nChosenCategory = -1;
    // The row is removed with m_bFilling set, so the selection change it raises does not refill
    // the entries.
    m_bFilling = TRUE;
    m_categories.DeleteItem(row);
    m_bFilling = FALSE;
    m_working.DeleteCategory(row);
    int count = m_categories.GetItemCount();
    if (count == 0) {
        m_nShownCategory = -1;
        m_choice.nChosenCategory = -1;
        m_entries.DeleteAllItems();
        return;
    }
    // The next category takes over the deleted index, and deleting the last row wraps to the
    // first. With 3 rows, deleting row 2 leaves 2 rows and shows row 0.
    if (row >= count) row = 0;
    ShowCategory(row);
    SelectCategoryRow(row);
    // When the category now shown is a server category, it becomes the chosen category.
    if (Shown() && Shown()->IsProxyServers()) m_choice.nChosenCategory = row;
}

// A result of 1 stops the up-down control from changing its own position; the spin only moves the
// selected category. A negative delta swaps it with the row above and a positive one with the row
// below, so row 2 with delta -1 swaps with row 1. The chosen index follows whichever of the two
// rows it was on.
void CProxyDlg::OnCategorySpin(NMHDR* nm, LRESULT* result)
{
    *result = 1;
    int row = m_categories.GetNextItem(-1, LVNI_SELECTED);
    int delta = ((NMUPDOWN*)nm)->iDelta;
    int other = delta < 0 ? row - 1 : row + 1;
    if (row < 0 || other < 0 || other >= m_working.GetCount() || delta == 0) return;
    CProxyCategory* a = m_working.m_categories[row];
    m_working.m_categories[row] = m_working.m_categories[other];
    m_working.m_categories[other] = a;
    if (m_choice.nChosenCategory == row) m_choice.nChosenCategory = other;
    else if (m_choice.nChosenCategory == other) m_choice.nChosenCategory = row;
    m_bFilling = TRUE;
    // Both swapped rows are rewritten with their new names and images, because the list view rows
    // themselves stay in place.
    for (int i : {row, other}) {
        const CProxyCategory* c = m_working.GetCategory(i);
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = (char*)c->m_strCategoryName.GetString();
        item.iImage = c->IsProxyServers() ? 1 : 0;
        m_categories.SetItem(&item);
    }
    m_categories.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_bFilling = FALSE;
    SelectCategoryRow(other);
    m_categories.EnsureVisible(other, FALSE);
    ShowCategory(other);
}

void CProxyDlg::RenameCategory(int row, CString name)
{
    name.Trim();
    CProxyCategory* c = m_working.GetCategory(row);
    // An empty name would end the list at this section when the file is read again.
    if (!c || name.IsEmpty() || !CleanProxyText(name, name)) return;
    c->m_strCategoryName = name;
    m_categories.SetItemText(row, 0, name);
}

void CProxyDlg::OnCategoryLabelEnd(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOA*)nm;
    *result = FALSE;
    if (info->item.pszText) RenameCategory(info->item.iItem, info->item.pszText);
}

void CProxyDlg::OnCategoryLabelEndW(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOW*)nm;
    *result = FALSE;
    // The wide form of the notification is converted to ANSI and handled the same way.
    if (info->item.pszText) RenameCategory(info->item.iItem, WideToAnsi(info->item.pszText));
}

void CProxyDlg::OnEntryInsert()
{
    CProxyCategory* c = Shown();
    if (!c) return;
    // Makes sure the shown category's row is selected when no category row is.
    if (m_categories.GetNextItem(-1, LVNI_SELECTED) < 0) SelectCategoryRow(m_nShownCategory);
    CProxyInfoDlg info(this);
    info.m_strUrl = "http://";
    info.m_nSpeed = kDefaultProxySpeed;
    if (CProxies::s_pfnRunDialog(info) != IDOK) return;
    info.m_strUrl.Trim();
    int selected = m_entries.GetNextItem(-1, LVNI_SELECTED);
    // The new entry goes right after the selected row, or at the end with no selection: with row 2
    // selected it becomes row 3.
    int row = selected >= 0 ? selected + 1 : m_entries.GetItemCount();
    CProxyEntry* e = c->InsertEntry(row, info.m_strUrl, info.m_strName, info.m_nSpeed);
    if (!e) return;
    m_bFilling = TRUE;
    InsertEntryRow(row, *e);
    m_bFilling = FALSE;
    m_entries.EnsureVisible(row, FALSE);
    m_entries.SetFocus();
}

// After a delete, the entry that moves up into the row is selected and becomes the server or
// template choice, whichever the category holds. Deleting the last entry clears that choice.
// DropEntry also uses this to finish a move.
void CProxyDlg::OnEntryDelete()
{
    CProxyCategory* c = Shown();
    int row = m_entries.GetNextItem(-1, LVNI_SELECTED);
    if (!c || row < 0) return;
    m_bFilling = TRUE;
    m_entries.DeleteItem(row);
    m_bFilling = FALSE;
    c->DeleteEntry(row);
    CString& chosen = c->IsProxyServers() ? m_choice.strChosenServer : m_choice.strChosenTemplate;
    if (const CProxyEntry* next = c->GetEntry(row)) {
        chosen = next->m_strAddress;
        m_bFilling = TRUE;
        SelectEntryRow(row);
        m_bFilling = FALSE;
    } else {
        chosen.Empty();
    }
}

void CProxyDlg::OnEntryEdit()
{
    CProxyCategory* c = Shown();
    int row = m_entries.GetNextItem(-1, LVNI_SELECTED);
    CProxyEntry* e = c ? c->GetEntry(row) : nullptr;
    if (!e) return;
    CProxyInfoDlg info(this);
    // The dialog starts from the row's shown text rather than the entry's fields.
    info.m_strName = m_entries.GetItemText(row, 0);
    info.m_strUrl = m_entries.GetItemText(row, 1);
    info.m_nSpeed = e->m_nSpeed;
    if (CProxies::s_pfnRunDialog(info) != IDOK) return;
    info.m_strUrl.Trim();
    if (info.m_strName.IsEmpty()) info.m_strName = info.m_strUrl;
    CString url, name;
    // Both texts must pass CleanProxyText; if either one fails, neither the entry nor the row
    // changes.
    if (!CleanProxyText(info.m_strUrl, url) || !CleanProxyText(info.m_strName, name)) return;
    e->m_strAddress = url;
    e->m_strAlias = name;
    e->m_nSpeed = ClampProxySpeed(info.m_nSpeed);
    m_entries.SetItemText(row, 0, name);
    m_entries.SetItemText(row, 1, url);
    m_entries.SetItemText(row, 2, ProxySpeedText(e->m_nSpeed));
}

void CProxyDlg::OnEntryDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnEntryEdit();
}

// Swaps the contents of two entries, unlike the category spin, which swaps pointers. The choice is
// kept by address, so it needs no index fixup, and the new selection is made under m_bFilling.
void CProxyDlg::OnEntrySpin(NMHDR* nm, LRESULT* result)
{
    *result = 1;
    CProxyCategory* c = Shown();
    int row = m_entries.GetNextItem(-1, LVNI_SELECTED);
    int delta = ((NMUPDOWN*)nm)->iDelta;
    int other = delta < 0 ? row - 1 : row + 1;
    if (!c || row < 0 || delta == 0 || !c->GetEntry(other)) return;
    CProxyEntry* a = c->GetEntry(row);
    CProxyEntry* b = c->GetEntry(other);
    std::swap(a->m_strAlias, b->m_strAlias);
    std::swap(a->m_strAddress, b->m_strAddress);
    std::swap(a->m_nSpeed, b->m_nSpeed);
    m_bFilling = TRUE;
    for (int i : {row, other}) {
        const CProxyEntry* e = c->GetEntry(i);
        m_entries.SetItemText(i, 0, e->m_strAlias);
        m_entries.SetItemText(i, 1, e->m_strAddress);
        m_entries.SetItemText(i, 2, ProxySpeedText(e->m_nSpeed));
    }
    m_entries.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SelectEntryRow(other);
    m_bFilling = FALSE;
}

// The trimmed alias must pass CleanProxyText; only then do the entry and its row change.
void CProxyDlg::RenameEntry(int row, CString name)
{
    name.Trim();
    CProxyCategory* c = Shown();
    CProxyEntry* e = c ? c->GetEntry(row) : nullptr;
    if (!e || !CleanProxyText(name, name)) return;
    e->m_strAlias = name;
    m_entries.SetItemText(row, 0, name);
}

void CProxyDlg::OnEntryLabelEnd(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOA*)nm;
    *result = FALSE;
    if (info->item.pszText) RenameEntry(info->item.iItem, info->item.pszText);
}

void CProxyDlg::OnEntryLabelEndW(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOW*)nm;
    *result = FALSE;
    if (info->item.pszText) RenameEntry(info->item.iItem, WideToAnsi(info->item.pszText));
}

// ---- Dragging an entry to another category -----------------------------------------------------

void CProxyDlg::OnEntryBeginDrag(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // The notification gives m_drag the row being dragged out of the entry list.
    m_drag.Begin(m_hWnd, m_entries, (NMLISTVIEW*)nm);
}


void CProxyDlg::OnMouseMove(UINT flags, POINT point)
{
    // While a drag is running, mouse moves go to m_drag with the category list as the target.
    if (m_drag.IsDragging()) m_drag.Move(m_hWnd, m_categories, point);
    else CDialog::OnMouseMove(flags, point);
}



void CProxyDlg::OnLButtonUp(UINT flags, POINT point)
{
    if (!m_drag.IsDragging()) {
        CDialog::OnLButtonUp(flags, point);
        return;
    }
    // Drop gives the category row under the point, or a negative value for none. A negative
    // GetKeyState value means Ctrl is down at release, which makes the drop a copy.
    int row = m_drag.Drop(m_hWnd, m_categories, point);
    if (row >= 0) DropEntry(m_drag.DraggedRow(), row, ::GetKeyState(VK_CONTROL) < 0);
}

// Dropping onto the category already shown does nothing. A category of a different proxy type
// shows a warning instead of taking the entry.
void CProxyDlg::DropEntry(int row, int target, BOOL copy)
{
    CProxyCategory* from = Shown();
    CProxyCategory* to = m_working.GetCategory(target);
    const CProxyEntry* e = from ? from->GetEntry(row) : nullptr;
    if (!to || !e || target == m_nShownCategory) return;
    if (to->m_nProxyType != from->m_nProxyType) {
        LangMessageBox(IDS_PROXY_CANNOT_MOVE, MB_OK | MB_ICONWARNING);
        return;
    }
    // A failed AddEntry, or a copy, ends here. For a move, the dragged row is reselected under
    // m_bFilling so that OnEntryDelete removes that row and moves the choice on.
    if (!to->AddEntry(e->m_strAddress, e->m_strAlias, e->m_nSpeed) || copy) return;
    m_bFilling = TRUE;
    m_entries.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bFilling = FALSE;
    OnEntryDelete();
}

void CProxyDlg::OnOK()
{
    // Only the two switches are read here; the server, the template and m_working were already
    // updated by the handlers above.
    m_choice.bEnableProxy = Checked(m_hWnd, IDC_PROXY_ENABLE) ? 1 : 0;
    m_choice.bEnableWebProxy = Checked(m_hWnd, IDC_PROXY_ENABLE_WEB) ? 1 : 0;
    CDialog::OnOK();
}
