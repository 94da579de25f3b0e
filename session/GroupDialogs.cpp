/*
 * Edits tab groups, each stored as a ".cgp" file in the groups folder. CGroupUrlDlg edits one
 * member: its name, its URL, whether it opens with the group, and its download flags, where -1
 * means it has none of its own. CGroupSelectDlg lists the open tabs and writes the checked ones
 * into a named group file. CGroupDlg lists the group files and shows the selected group's members,
 * saving them back when the selection moves to another group or on OK; renames, deletes, new
 * groups and dragged members touch the files at once. Both list dialogs hold members in a
 * CGroupPageList and edit rows through its EditWithUrlDialog.
 */
#include "session/GroupDialogs.h"
#include "session/GroupsPart.h"
#include "common/FrameSeam.h"
#include "common/Options.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/Language.h"
#include "address/AddressInput.h"
#include "res/addrbar_res.h"
#include <commctrl.h>

namespace {

// Uses the translated text when LoadLangString finds one, and the given fallback otherwise.
CString LangText(UINT id, const char* fallback)
{
    CString text;
    if (!LoadLangString(text, id)) text = fallback;
    return text;
}

CString ItemText(HWND dialog, int id)
{
    // An empty control, or an id with no control, gives a length of 0 and returns an empty string
    // without allocating a buffer.
    int n = ::GetWindowTextLengthA(::GetDlgItem(dialog, id));
    CString text;
    if (n <= 0) return text;
    // One extra char is reserved for the terminator, so a text of n chars is read whole.
    std::vector<char> buffer((size_t)n + 1);
    ::GetDlgItemTextA(dialog, id, buffer.data(), n + 1);
    return CString(buffer.data());
}

// Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
BOOL Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, BOOL on) { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The six boxes of the download control: the flag each stands for, and whether a checked box
// means the flag is set (media) or cleared (script, Java, ActiveX).
const struct { int id; int flag; bool setWhenChecked; } kDownloadBoxes[] = {
    {IDC_GROUP_IMAGES, 0x10, true},  {IDC_GROUP_SOUNDS, 0x40, true},   {IDC_GROUP_VIDEOS, 0x20, true},
    {IDC_GROUP_SCRIPT, 0x80, false}, {IDC_GROUP_JAVA, 0x100, false},   {IDC_GROUP_ACTIVEX, 0x200, false},
};

// The column-0 texts are the names that UniqueBlankName and NewGroupName must avoid.
std::vector<CString> RowTexts(const CListCtrl& list)
{
    std::vector<CString> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, 0));
    return texts;
}

// Compares row by row and in order, so a reordered list counts as changed even when it holds the
// same members.
bool SameEntries(const std::vector<GroupEntry>& a, const std::vector<GroupEntry>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].strName != b[i].strName || a[i].strUrl != b[i].strUrl || a[i].bOpen != b[i].bOpen ||
            a[i].nDownload != b[i].nDownload)
            return false;
    return true;
}

// TRUE when the group file holds the entry (name, address and flags).
bool GroupHolds(const CString& path, const GroupEntry& entry)
{
    std::vector<GroupEntry> entries;
    // Reads the group with kStopAtMissing and compares each entry's name and URL with
    // CleanProfileText applied to the entry's own text; bOpen is not compared.
    ReadGroupEntries(path, entries, kStopAtMissing);
    for (const GroupEntry& e : entries)
        if (e.strName == CleanProfileText(entry.strName) && e.strUrl == CleanProfileText(entry.strUrl) &&
            e.nDownload == entry.nDownload)
            return true;
    return false;
}

}  // namespace

// ---- The URL dialog ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGroupUrlDlg, CDialog)
    ON_EN_CHANGE(IDC_GROUP_NAME, OnTextChange)
    ON_EN_CHANGE(IDC_GROUP_URL, OnTextChange)
    ON_BN_CLICKED(IDC_GROUP_SPECIAL_DOWNLOAD, OnSpecialDownload)
END_MESSAGE_MAP()

CGroupUrlDlg::CGroupUrlDlg(CGroups* groups, CWnd* owner)
    : CDialog(IDD, owner ? owner : (groups ? groups->Frame().GetFrameWnd() : nullptr)), m_pGroups(groups)
{
}

// Loads the fields that the caller set before DoModal into the controls.
BOOL CGroupUrlDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogGroupUrl");
    SetDlgItemText(IDC_GROUP_NAME, m_strName);
    SetDlgItemText(IDC_GROUP_URL, m_strUrl);
    Check(m_hWnd, IDC_GROUP_OPEN_WITH, m_bOpenWithGroup);
    Check(m_hWnd, IDC_GROUP_SPECIAL_DOWNLOAD, m_nDownload != -1);
    // Without flags of its own the page shows the browser's present setting.
    int flags = m_nDownload != -1 ? m_nDownload : (m_pGroups ? (int)m_pGroups->Frame().FrameOptions().m_dwDefaultProperty : 0);
    // A box is checked when the flag's presence equals setWhenChecked. For example, flags 0x90
    // check Images (0x10 is set) and leave Script unchecked (0x80 is set but setWhenChecked is
    // false).
    for (const auto& box : kDownloadBoxes) Check(m_hWnd, box.id, ((flags & box.flag) != 0) == box.setWhenChecked);
    // The six boxes stay grey until the special-download box is checked.
    EnableBoxes();
    // Sets the initial enabled state of OK from the loaded texts.
    OnTextChange();
    return TRUE;
}

void CGroupUrlDlg::EnableBoxes()
{
    BOOL on = Checked(m_hWnd, IDC_GROUP_SPECIAL_DOWNLOAD);
    for (const auto& box : kDownloadBoxes) ::EnableWindow(::GetDlgItem(m_hWnd, box.id), on);
}

void CGroupUrlDlg::OnSpecialDownload() { EnableBoxes(); }

// OK is enabled only for a URL that is not blank after trimming leading spaces. When
// m_bNameRequired is set, the name must be nonblank too.
void CGroupUrlDlg::OnTextChange()
{
    CString url = ItemText(m_hWnd, IDC_GROUP_URL);
    url.TrimLeft();
    BOOL enable = !url.IsEmpty();
    if (enable && m_bNameRequired) {
        CString name = ItemText(m_hWnd, IDC_GROUP_NAME);
        name.TrimLeft();
        enable = !name.IsEmpty();
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), enable);
}

void CGroupUrlDlg::OnOK()
{
    // Name and URL are stored untrimmed; EditWithUrlDialog trims them afterwards.
    m_strName = ItemText(m_hWnd, IDC_GROUP_NAME);
    m_strUrl = ItemText(m_hWnd, IDC_GROUP_URL);
    m_bOpenWithGroup = Checked(m_hWnd, IDC_GROUP_OPEN_WITH);
    // Rebuilds the flags from the boxes. For example, Images and Sounds checked and the other four
    // unchecked give 0x10|0x40|0x80|0x100|0x200 = 0x3D0. An unchecked special box gives -1.
    if (Checked(m_hWnd, IDC_GROUP_SPECIAL_DOWNLOAD)) {
        m_nDownload = 0;
        for (const auto& box : kDownloadBoxes)
            if (Checked(m_hWnd, box.id) == (BOOL)box.setWhenChecked) m_nDownload |= box.flag;
    } else {
        m_nDownload = -1;
    }
    CDialog::OnOK();
}

// ---- The page list -------------------------------------------------------------------------

GroupEntry CGroupPageList::GetRow(int row) const
{
    // Row layout: column 0 is the name, column 1 the URL, the checkbox is bOpen and the item data
    // holds the download flags.
    GroupEntry entry;
    entry.strName = GetItemText(row, 0);
    entry.strUrl = GetItemText(row, 1);
    entry.bOpen = GetCheck(row);
    // The flags go through INT_PTR on the way in and back to int here, so -1 survives the
    // DWORD_PTR item data.
    entry.nDownload = (int)GetItemData(row);
    return entry;
}

// Returns the index the control actually chose, or -1 when insertion fails; a failed row is not
// filled.
int CGroupPageList::InsertRow(int position, const GroupEntry& entry)
{
    int row = InsertItem(position, entry.strName);
    if (row >= 0) SetRow(row, entry);
    return row;
}

void CGroupPageList::SetRow(int row, const GroupEntry& entry)
{
    SetItemText(row, 0, entry.strName);
    SetItemText(row, 1, entry.strUrl);
    SetCheck(row, entry.bOpen);
    SetItemData(row, (DWORD_PTR)(INT_PTR)entry.nDownload);
}

// Returns the rows in display order, which is the order SaveGroup writes.
std::vector<GroupEntry> CGroupPageList::Rows() const
{
    std::vector<GroupEntry> rows;
    for (int i = 0; i < GetItemCount(); ++i) rows.push_back(GetRow(i));
    return rows;
}

void CGroupPageList::Select(int row)
{
    // An out-of-range row, such as -1 after the last row is deleted, is ignored.
    if (row < 0 || row >= GetItemCount()) return;
    EnsureVisible(row, FALSE);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Returns FALSE on Cancel and leaves entry untouched. On OK the name is fully trimmed, and a blank
// name becomes a unique placeholder among this list's names. The URL is trimmed on the left only.
BOOL CGroupPageList::EditWithUrlDialog(CGroups* groups, CWnd* owner, GroupEntry& entry)
{
    CGroupUrlDlg dlg(groups, owner);
    dlg.m_strName = entry.strName;
    dlg.m_strUrl = entry.strUrl;
    dlg.m_bOpenWithGroup = entry.bOpen;
    dlg.m_nDownload = entry.nDownload;
    if (dlg.DoModal() != IDOK) return FALSE;
    entry.strName = dlg.m_strName;
    entry.strName.Trim();
    if (entry.strName.IsEmpty()) entry.strName = UniqueBlankName(RowTexts(*this));
    entry.strUrl = dlg.m_strUrl;
    entry.strUrl.TrimLeft();
    entry.bOpen = dlg.m_bOpenWithGroup;
    entry.nDownload = dlg.m_nDownload;
    return TRUE;
}

// Only the sign of delta matters: the row moves one step. For example, row 2 with delta -3 moves
// to row 1. Nothing happens with no selection or at either end.
void CGroupPageList::MoveSelected(int delta)
{
    int row = Selected();
    int to = row + (delta < 0 ? -1 : 1);
    if (row < 0 || to < 0 || to >= GetItemCount()) return;
    GroupEntry entry = GetRow(row);
    // After the delete, reinserting at row + 1 places the entry after its former lower neighbour,
    // so a downward move swaps the two rows.
    DeleteItem(row);
    Select(InsertRow(to, entry));
}

// ---- Saving the open tabs ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGroupSelectDlg, CDialog)
    ON_BN_CLICKED(IDC_GROUP_GET_TIME, OnGetTime)
    ON_BN_CLICKED(IDC_GROUP_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_GROUP_SELECT_NONE, OnSelectNone)
    ON_BN_CLICKED(IDC_GROUP_EDIT, OnEdit)
    ON_NOTIFY(NM_DBLCLK, IDC_GROUP_PAGES, OnListDoubleClick)
    ON_NOTIFY(UDN_DELTAPOS, IDC_GROUP_SPIN, OnSpin)
END_MESSAGE_MAP()

CGroupSelectDlg::CGroupSelectDlg(CGroups* groups)
    : CDialog(IDD, groups ? groups->Frame().GetFrameWnd() : nullptr), m_pGroups(groups)
{
}

BOOL CGroupSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogGroupSelect");
    HWND list = ::GetDlgItem(m_hWnd, IDC_GROUP_PAGES);
    // If subclassing fails, the dialog still opens, with an empty list.
    if (!list || !m_list.SubclassWindow(list)) return TRUE;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                            LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_list.SetBkColor(::GetSysColor(COLOR_WINDOW));
    RECT r;
    ::GetClientRect(list, &r);
    m_list.InsertColumn(0, LangText(IDS_GROUP_NAME_COLUMN, "Name"), LVCFMT_LEFT, 150);
    // The URL column takes the client width that remains after 180 pixels.
    m_list.InsertColumn(1, LangText(IDS_URL_COLUMN, "URL"), LVCFMT_LEFT, (r.right - r.left) - 180);
    if (m_pGroups) {
        // Tabs with no view, with a closing view, or with no URL from either GetLocationURL or
        // m_strUrl are left out.
        int count = m_pGroups->Host().TabCount();
        for (int i = 0; i < count; ++i) {
            CChildFrame* tab = m_pGroups->Tabs().GetTabFrame(i);
            if (!tab || !tab->m_pView || tab->m_pView->m_bClosing) continue;
            GroupEntry entry;
            entry.strUrl = tab->m_pView->GetLocationURL();
            if (entry.strUrl.IsEmpty()) entry.strUrl = tab->m_pView->m_strUrl;
            if (entry.strUrl.IsEmpty()) continue;
            entry.strName = tab->GroupTitle();
            m_list.InsertRow(m_list.GetItemCount(), entry);
        }
    }
    // Existing group names fill the combo so that a saved set of tabs can be appended to one of
    // them.
    std::vector<CString> files;
    ListGroupFiles(GroupFolder(), files);
    for (const CString& f : files)
        SendDlgItemMessageA(m_hWnd, IDC_GROUP_NAME, CB_ADDSTRING, 0, (LPARAM)GroupNameOf(f).GetString());
    // Puts a time-based default name in the combo.
    OnGetTime();
    return FALSE;  // the focus is on the name
}

// The whole text is selected (0 to -1) so that typing replaces the default name.
void CGroupSelectDlg::OnGetTime()
{
    SYSTEMTIME now;
    GetTime(now);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_GROUP_NAME);
    ::SetWindowTextA(combo, GroupTimeName(now));
    ::SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    ::SetFocus(combo);
}

void CGroupSelectDlg::OnSelectAll()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, TRUE);
}

void CGroupSelectDlg::OnSelectNone()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, FALSE);
}

// Changes reach the row only when the URL dialog ends with OK.
void CGroupSelectDlg::OnEdit()
{
    int row = m_list.Selected();
    if (row < 0) return;
    GroupEntry entry = m_list.GetRow(row);
    if (m_list.EditWithUrlDialog(m_pGroups, this, entry)) m_list.SetRow(row, entry);
}

void CGroupSelectDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnEdit();
    *result = 0;
}

void CGroupSelectDlg::OnSpin(NMHDR* nm, LRESULT* result)
{
    // Positive and negative iDelta move the selected row one step in that direction.
    m_list.MoveSelected(((NMUPDOWN*)nm)->iDelta);
    *result = 1;  // the spin keeps no position of its own
}

// The dialog stays open on any error, so the user can correct the name.
void CGroupSelectDlg::OnOK()
{
    CString name = ItemText(m_hWnd, IDC_GROUP_NAME);
    name.Trim();
    if (!IsUsableGroupName(name)) {
        LangMessageBox(IDS_BAD_GROUP_NAME);
        return;
    }
    CString folder = GroupFolder();
    CString path = folder + name + ".cgp";
    // Index at which new entries start; 0 means the file is new or empty.
    int first = FirstFreeGroupEntry(path);
    std::vector<GroupEntry> entries;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        // Only checked rows are written, and each is forced to open with the group.
        if (!m_list.GetCheck(i)) continue;
        GroupEntry entry = m_list.GetRow(i);
        entry.bOpen = TRUE;
        entries.push_back(entry);
    }
    // A new or empty group starts from a cleared file; an existing one gets the pages appended.
    if (!WriteGroupEntries(path, entries, first, first == 0)) {
        // When the folder exists the name is blamed; otherwise the groups folder is missing.
        LangMessageBox(GroupFolderExists(folder) ? IDS_BAD_GROUP_NAME : IDS_NO_GROUP_PATH);
        return;
    }
    CDialog::OnOK();
}

// ---- Set Groups ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGroupDlg, CDialog)
    ON_BN_CLICKED(IDC_GROUP_INSERT, OnGroupInsert)
    ON_BN_CLICKED(IDC_GROUP_DELETE, OnGroupDelete)
    ON_BN_CLICKED(IDC_MEMBER_INSERT, OnMemberInsert)
    ON_BN_CLICKED(IDC_GROUP_EDIT, OnMemberEdit)
    ON_BN_CLICKED(IDC_MEMBER_DELETE, OnMemberDelete)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GROUP_LIST, OnGroupChanged)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_GROUP_LIST, OnGroupLabelEnd)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_GROUP_LIST, OnGroupLabelEndW)
    ON_NOTIFY(NM_DBLCLK, IDC_GROUP_MEMBERS, OnMemberDoubleClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_GROUP_MEMBERS, OnMemberBeginDrag)
    ON_NOTIFY(UDN_DELTAPOS, IDC_GROUP_SPIN, OnSpin)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CGroupDlg::CGroupDlg(CGroups* groups)
    : CDialog(IDD, groups ? groups->Frame().GetFrameWnd() : nullptr), m_pGroups(groups), m_strFolder(GroupFolder())
{
}

// The path is derived from the row's current text, so the file must be renamed before the row text
// changes, as RenameGroup does.
CString CGroupDlg::GroupPath(int row) const { return m_strFolder + m_groups.GetItemText(row, 0) + ".cgp"; }

BOOL CGroupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogGroup");
    // While set, OnGroupChanged ignores the notifications raised by inserting and checking rows.
    m_bInitialising = TRUE;
    HWND groups = ::GetDlgItem(m_hWnd, IDC_GROUP_LIST);
    HWND members = ::GetDlgItem(m_hWnd, IDC_GROUP_MEMBERS);
    if (!groups || !members || !m_groups.SubclassWindow(groups) || !m_members.SubclassWindow(members)) return TRUE;
    for (CListCtrl* list : {&m_groups, static_cast<CListCtrl*>(&m_members)})
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    RECT r;
    ::GetClientRect(groups, &r);
    m_groups.InsertColumn(0, "", LVCFMT_LEFT, (r.right - r.left) - 25);
    ::GetClientRect(members, &r);
    m_members.InsertColumn(0, LangText(IDS_GROUP_NAME_COLUMN, "Name"), LVCFMT_LEFT, 100);
    m_members.InsertColumn(1, LangText(IDS_URL_COLUMN, "URL"), LVCFMT_LEFT, (r.right - r.left) - 125);

    m_strStartGroup = m_pGroups ? m_pGroups->Frame().FrameOptions().m_strStartGroup : CString();
    std::vector<CString> files;
    ListGroupFiles(m_strFolder, files);
    for (const CString& f : files) {
        CString name = GroupNameOf(f);
        int row = m_groups.InsertItem(m_groups.GetItemCount(), name);
        // The one group checked is the start group named in the options.
        m_groups.SetCheck(row, name == m_strStartGroup);
    }
    m_groups.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // With -1 here, SelectGroup(0) loads the first group instead of returning early, and saves no
    // previous group.
    m_nCurrentGroup = -1;
    SelectGroup(m_groups.GetItemCount() > 0 ? 0 : -1);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MEMBER_INSERT), m_groups.GetItemCount() > 0);
    m_bInitialising = FALSE;
    if (m_pGroups) {
        Check(m_hWnd, IDC_GROUP_SHOW_MEMBER, m_pGroups->Frame().FrameOptions().m_bGroupMenuShowMember);
        Check(m_hWnd, IDC_GROUP_CLOSE_ALL, m_pGroups->Frame().FrameOptions().m_bCloseAllBeforeNewGroup);
    }
    return TRUE;
}

// The group being left is saved before the member list is cleared, because SaveGroup reads its
// rows from m_members.
void CGroupDlg::SelectGroup(int index)
{
    if (index == m_nCurrentGroup) return;
    if (m_nCurrentGroup >= 0) SaveGroup(m_nCurrentGroup);
    m_nCurrentGroup = index;
    m_members.DeleteAllItems();
    m_loaded.clear();
    if (index < 0) return;
    // m_loaded keeps what was read, so SaveGroup can skip unchanged lists.
    ReadGroupEntries(GroupPath(index), m_loaded, kListLastWithoutUrl);
    for (const GroupEntry& entry : m_loaded) m_members.InsertRow(m_members.GetItemCount(), entry);
}

void CGroupDlg::SaveGroup(int index)
{
    // Out-of-range rows and rows with a blank name are not saved.
    if (index < 0 || index >= m_groups.GetItemCount() || m_groups.GetItemText(index, 0).IsEmpty()) return;
    std::vector<GroupEntry> rows = m_members.Rows();
    // An unchanged list leaves the file alone, with whatever it holds beyond the list.
    if (SameEntries(rows, m_loaded)) return;
    // Rewrites the file from entry 0 after clearing it; the baseline moves only on success and
    // only for the shown group.
    if (WriteGroupEntries(GroupPath(index), rows, 0, TRUE) && index == m_nCurrentGroup) m_loaded = rows;
}

void CGroupDlg::OnGroupChanged(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    auto* change = (NMLISTVIEW*)nm;
    // Notifications during init, non-state changes and item -1 are ignored.
    if (m_bInitialising || !(change->uChanged & LVIF_STATE) || change->iItem < 0) return;
    // The state-image bits hold the checkbox; a change from image 0 is not taken as a user toggle.
    UINT newCheck = change->uNewState & LVIS_STATEIMAGEMASK, oldCheck = change->uOldState & LVIS_STATEIMAGEMASK;
    // m_bSettingChecks stops the SetCheck calls in the loop below from re-entering this branch.
    if (!m_bSettingChecks && newCheck != oldCheck && oldCheck != 0) {
        CString name = m_groups.GetItemText(change->iItem, 0);
        if (m_groups.GetCheck(change->iItem)) {
            // One start group: the one checked before loses its mark.
            m_bSettingChecks = TRUE;
            for (int i = 0; i < m_groups.GetItemCount(); ++i)
                if (i != change->iItem && m_groups.GetCheck(i)) m_groups.SetCheck(i, FALSE);
            m_bSettingChecks = FALSE;
            m_strStartGroup = name;
        } else if (name == m_strStartGroup) {
            m_strStartGroup.Empty();
        }
    }
    // Any change of a selection bit loads the first selected group. No selection gives -1, which
    // saves the current group and empties the members.
    if ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) {
        int selected = m_groups.GetNextItem(-1, LVNI_SELECTED);
        SelectGroup(selected);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MEMBER_INSERT), selected >= 0);
    }
}

// Selecting the new row loads it through OnGroupChanged; the label edit then ends in RenameGroup.
void CGroupDlg::OnGroupInsert()
{
    CString name = NewGroupName(RowTexts(m_groups), LangText(IDS_NEW_GROUP, "New Group"));
    // The file is made new; one that exists already stays as it is.
    HANDLE file = ::CreateFileA(m_strFolder + name + ".cgp", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // With CREATE_NEW the call fails if the file exists, and that file is left as it is.
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    int row = m_groups.InsertItem(m_groups.GetItemCount(), name);
    if (row < 0) return;
    m_groups.SetCheck(row, FALSE);
    m_groups.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_groups.EnsureVisible(row, FALSE);
    m_groups.SetFocus();
    m_groups.EditLabel(row);
}

void CGroupDlg::OnGroupDelete()
{
    int row = m_groups.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    // Nothing changes if the user declines or the file cannot be deleted.
    if (LangMessageBox(IDS_DELETE_GROUP, MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    CString name = m_groups.GetItemText(row, 0);
    if (!::DeleteFileA(GroupPath(row))) return;
    // The group is gone: it is not saved again.
    m_nCurrentGroup = -1;
    m_loaded.clear();
    m_groups.DeleteItem(row);
    m_members.DeleteAllItems();
    if (name == m_strStartGroup) m_strStartGroup.Empty();
    // The row that moved into the deleted row's place, or the new last row, is selected;
    // OnGroupChanged then loads it.
    if (row >= m_groups.GetItemCount()) row = m_groups.GetItemCount() - 1;
    if (row >= 0) {
        m_groups.EnsureVisible(row, FALSE);
        m_groups.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_groups.SetFocus();
}

// Unchanged or unusable names are refused. MoveFileA also fails when the target file exists, so a
// name already taken is refused.
BOOL CGroupDlg::RenameGroup(int row, CString name)
{
    name.Trim();
    CString old = m_groups.GetItemText(row, 0);
    if (name == old) return FALSE;
    // A name the save dialog refuses would leave the groups folder or name a device.
    if (!IsUsableGroupName(name)) return FALSE;
    if (!::MoveFileA(GroupPath(row), m_strFolder + name + ".cgp")) return FALSE;
    m_groups.SetItemText(row, 0, name);
    // The start-group mark follows the renamed group.
    if (old == m_strStartGroup) m_strStartGroup = name;
    return TRUE;
}

void CGroupDlg::OnGroupLabelEnd(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOA*)nm;
    *result = FALSE;  // the row's text is set by the rename only
    // A null pszText means the label edit was cancelled.
    if (info->item.pszText) RenameGroup(info->item.iItem, info->item.pszText);
}

void CGroupDlg::OnGroupLabelEndW(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOW*)nm;
    *result = FALSE;
    if (!info->item.pszText) return;
    char name[MAX_PATH * 2] = "";
    ::WideCharToMultiByte(CP_ACP, 0, info->item.pszText, -1, name, sizeof name - 1, nullptr, nullptr);
    RenameGroup(info->item.iItem, name);
}

void CGroupDlg::OnMemberInsert()
{
    // Members can be added only while a group is loaded.
    if (m_nCurrentGroup < 0) return;
    GroupEntry entry;
    if (!m_members.EditWithUrlDialog(m_pGroups, this, entry)) return;
    int selected = m_members.Selected();
    // The new member goes after the selected row, or at the end when none is selected; it reaches
    // the file through SaveGroup.
    int row = m_members.InsertRow(selected >= 0 ? selected + 1 : m_members.GetItemCount(), entry);
    m_members.Select(row);
}

void CGroupDlg::OnMemberEdit()
{
    int row = m_members.Selected();
    if (row < 0) return;
    GroupEntry entry = m_members.GetRow(row);
    if (m_members.EditWithUrlDialog(m_pGroups, this, entry)) m_members.SetRow(row, entry);
}

void CGroupDlg::OnMemberDoubleClick(NMHDR*, LRESULT* result)
{
    OnMemberEdit();
    *result = 0;
}

void CGroupDlg::OnMemberDelete()
{
    int row = m_members.Selected();
    if (row < 0) return;
    m_members.DeleteItem(row);
    // Selects the row that took the deleted row's place, or the new last row; an empty list gives
    // -1, which Select ignores.
    if (row >= m_members.GetItemCount()) row = m_members.GetItemCount() - 1;
    m_members.Select(row);
}

void CGroupDlg::OnSpin(NMHDR* nm, LRESULT* result)
{
    m_members.MoveSelected(((NMUPDOWN*)nm)->iDelta);
    *result = 1;
}

void CGroupDlg::OnMemberBeginDrag(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    m_drag.Begin(m_hWnd, m_members, (NMLISTVIEW*)nm);
}


void CGroupDlg::OnMouseMove(UINT flags, POINT point)
{
    if (m_drag.IsDragging()) m_drag.Move(m_hWnd, m_groups, point);
    else CDialog::OnMouseMove(flags, point);
}



void CGroupDlg::OnLButtonUp(UINT flags, POINT point)
{
    if (!m_drag.IsDragging()) {
        CDialog::OnLButtonUp(flags, point);
        return;
    }
    // Drop gives the target group row. Dropping on no group, or on the group being shown, does
    // nothing.
    int row = m_drag.Drop(m_hWnd, m_groups, point);
    int dragged = m_drag.DraggedRow();
    if (row < 0 || row == m_nCurrentGroup || dragged < 0 || dragged >= m_members.GetItemCount()) return;
    GroupEntry entry = m_members.GetRow(dragged);
    CString target = GroupPath(row);
    // The entry is appended to the target file directly; the target's list is not open.
    AddGroupEntry(entry.strName, entry.strUrl, entry.bOpen, entry.nDownload, target);
    // A move takes the member away only once the target holds it; Ctrl copies.
    if (::GetKeyState(VK_CONTROL) < 0 || !GroupHolds(target, entry)) return;
    // OnMemberDelete removes the selected row, so the dragged row is selected first.
    m_members.SetItemState(dragged, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    OnMemberDelete();
}

void CGroupDlg::OnOK()
{
    // Saves the shown group when a group row is selected. Renames, deletes, new groups, drags and
    // saves made on switching groups are already on disk, even if the dialog is cancelled.
    if (m_groups.m_hWnd && m_groups.GetNextItem(-1, LVNI_SELECTED) >= 0) SaveGroup(m_nCurrentGroup);
    if (m_pGroups) {
        // The start group and both menu options reach the frame options only here, on OK.
        m_pGroups->Frame().FrameOptions().m_strStartGroup = m_strStartGroup;
        m_pGroups->Frame().FrameOptions().m_bGroupMenuShowMember = Checked(m_hWnd, IDC_GROUP_SHOW_MEMBER);
        m_pGroups->Frame().FrameOptions().m_bCloseAllBeforeNewGroup = Checked(m_hWnd, IDC_GROUP_CLOSE_ALL);
    }
    CDialog::OnOK();
}
