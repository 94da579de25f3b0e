/*
 * Edits m_working, a copy of the list at m_pSource made when the dialog opens, in a list control
 * with one row per entry in the same order. Insert, update, delete, spin and label edits change
 * the entry and its row together, so row i always shows m_working entry i. m_bFilling is raised
 * while code changes rows, so OnItemChanged refills the edits only for selection changes the user
 * makes. A row's check box can differ from its entry's m_bRunAfterLoad until OnSpin or OnOK copy
 * the marks back into the entries.
 */
#include "exttools/ExternalToolsDlg.h"
#include "platform/FileDialog.h"
#include "common/Language.h"
#include "common/Utils.h"
#include <vector>

namespace {

// Falls back to the built-in text when the language has no string for id.
CString LangText(UINT id, const char* fallback)
{
    CString text;
    LoadLangString(text, id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// Label edits can arrive in wide form; the text is converted to the system ANSI code page through
// a 1024-byte buffer.
CString WideToAnsi(const wchar_t* text)
{
    char buffer[1024] = "";
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// The default file chooser: only an existing file can be picked.
BOOL ChooseToolFile(CWnd* owner, CString& path)
{
    FileDialogRequest request;
    request.owner = owner ? owner->GetSafeHwnd() : nullptr;
    request.filter = LangText(IDS_PLUGIN_FILE_FILTER, "All Files (*.*)|*.*||");
    request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    return RunFileDialog(request, path);
}

BOOL ChooseFolder(CWnd* owner, CString& path) { return BrowseForFolder(owner ? owner->GetSafeHwnd() : nullptr, path); }

void SetCheckBox(HWND dialog, int id, int check) { ::CheckDlgButton(dialog, id, check ? BST_CHECKED : BST_UNCHECKED); }
int GetCheckBox(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

}  // namespace

// Default choosers; tests replace these pointers.
CExternalToolsDlg::ChooseProc CExternalToolsDlg::s_pfnChooseFile = ChooseToolFile;
CExternalToolsDlg::ChooseProc CExternalToolsDlg::s_pfnChooseFolder = ChooseFolder;

BEGIN_MESSAGE_MAP(CExternalToolsDlg, CDialog)
    ON_BN_CLICKED(IDC_EXTOOL_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_EXTOOL_UPDATE, OnUpdate)
    ON_BN_CLICKED(IDC_EXTOOL_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_EXTOOL_CLEAN, OnClean)
    ON_BN_CLICKED(IDC_EXTOOL_AUTO_RUN, OnAutoRun)
    ON_BN_CLICKED(IDC_EXTOOL_COMMAND_BROWSE, OnBrowseCommand)
    ON_BN_CLICKED(IDC_EXTOOL_PATH_BROWSE, OnBrowsePath)
    ON_BN_CLICKED(IDC_EXTOOL_IMPORT, OnImportPlugins)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_EXTOOL_LIST, OnItemChanged)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_EXTOOL_LIST, OnLabelEnd)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_EXTOOL_LIST, OnLabelEndW)
    ON_NOTIFY(NM_DBLCLK, IDC_EXTOOL_LIST, OnDoubleClick)
    ON_NOTIFY(UDN_DELTAPOS, IDC_EXTOOL_SPIN, OnSpin)
END_MESSAGE_MAP()

BOOL CExternalToolsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogExternal");
    HWND list = ::GetDlgItem(m_hWnd, IDC_EXTOOL_LIST);
    // Without a list control the dialog still opens, with m_list.m_hWnd null, which SelectedRow
    // and OnInsert check.
    if (!list || !m_list.SubclassWindow(list)) return TRUE;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    RECT r;
    ::GetClientRect(list, &r);
    m_list.InsertColumn(0, LangText(IDS_EXTOOL_NAME_COLUMN, "Name"), LVCFMT_LEFT, 150);
    // The command column takes the rest of the width: a 400-pixel client area gives 220.
    m_list.InsertColumn(1, LangText(IDS_EXTOOL_COMMAND_COLUMN, "Command"), LVCFMT_LEFT, (r.right - r.left) - 180);
    if (m_pSource) m_working.CopyFrom(*m_pSource);
    // Keeps the inserts from reaching OnItemChanged.
    m_bFilling = TRUE;
    for (int i = 0; i < m_working.GetCount(); ++i) {
        m_list.InsertItem(i, "");
        SetRow(i, *m_working.GetAt(i));
    }
    m_bFilling = FALSE;
    return TRUE;
}

// ---- Rows and edits -------------------------------------------------------------------------

int CExternalToolsDlg::SelectedRow() const
{
    // -1 also when the list is not attached; callers pass it to m_working.GetAt and stop on a null
    // entry.
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CExternalToolsDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount()) return;
    // Selecting from code does not refill the edits; callers that need them call FillEdits.
    m_bFilling = TRUE;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    m_bFilling = FALSE;
}

void CExternalToolsDlg::SetRow(int row, const CExternalTool& tool)
{
    // The old value is restored, not cleared, so SetRow can run inside a caller's filling section.
    BOOL filling = m_bFilling;
    m_bFilling = TRUE;
    m_list.SetItemText(row, 0, tool.m_strName);
    m_list.SetItemText(row, 1, tool.m_strCommand);
    m_list.SetCheck(row, tool.m_bRunAfterLoad ? TRUE : FALSE);
    m_bFilling = filling;
}

CString CExternalToolsDlg::ItemText(int id) const
{
    char text[2048] = "";
    ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
    return text;
}

void CExternalToolsDlg::FillEdits(int row)
{
    const CExternalTool* tool = m_working.GetAt(row);
    if (!tool) return;
    ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_NAME, m_list.GetItemText(row, 0));
    ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_COMMAND, m_list.GetItemText(row, 1));
    ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_PARAMETERS, tool->m_strParameters);
    ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_PATH, tool->m_strFolder);
    SetCheckBox(m_hWnd, IDC_EXTOOL_AUTO_START, tool->m_bStartWithBrowser);
    SetCheckBox(m_hWnd, IDC_EXTOOL_AUTO_CLOSE, tool->m_bCloseWithBrowser);
    // The mark comes from the row's check box, which OnAutoRun toggles without touching the entry.
    SetCheckBox(m_hWnd, IDC_EXTOOL_AUTO_RUN, m_list.GetCheck(row));
}

void CExternalToolsDlg::ClearEdits()
{
    for (int id : {IDC_EXTOOL_NAME, IDC_EXTOOL_COMMAND, IDC_EXTOOL_PARAMETERS, IDC_EXTOOL_PATH})
        ::SetDlgItemTextA(m_hWnd, id, "");
    for (int id : {IDC_EXTOOL_AUTO_RUN, IDC_EXTOOL_AUTO_START, IDC_EXTOOL_AUTO_CLOSE}) SetCheckBox(m_hWnd, id, 0);
}

BOOL CExternalToolsDlg::ReadEdits(CExternalTool& tool)
{
    CString name = ItemText(IDC_EXTOOL_NAME), command = ItemText(IDC_EXTOOL_COMMAND);
    // An empty command is accepted only for a name starting with "--"; an empty name takes the
    // command as its name.
    if (command.IsEmpty() && name.Left(2) != "--") return FALSE;
    if (name.IsEmpty()) name = command;
    tool.m_strName = name;
    tool.m_strCommand = command;
    tool.m_strParameters = ItemText(IDC_EXTOOL_PARAMETERS);
    tool.m_strFolder = ItemText(IDC_EXTOOL_PATH);
    tool.m_bStartWithBrowser = GetCheckBox(m_hWnd, IDC_EXTOOL_AUTO_START);
    tool.m_bCloseWithBrowser = GetCheckBox(m_hWnd, IDC_EXTOOL_AUTO_CLOSE);
    tool.m_bRunAfterLoad = GetCheckBox(m_hWnd, IDC_EXTOOL_AUTO_RUN);
    return TRUE;
}

// ---- Buttons ----------------------------------------------------------------------------------

void CExternalToolsDlg::OnInsert()
{
    // Entries are only appended, up to kMaxExternalTools.
    if (!m_list.m_hWnd || m_working.GetCount() >= kMaxExternalTools) return;
    auto* tool = new CExternalTool;
    // On failure the entry is freed here; on success the pointer stays in m_working.
    if (!ReadEdits(*tool) || !m_working.Add(tool)) {
        delete tool;
        return;
    }
    int row = m_working.GetCount() - 1;
    m_bFilling = TRUE;
    // InsertItem gives the actual index, or -1, which SelectRow ignores.
    row = m_list.InsertItem(row, "");
    if (row >= 0) SetRow(row, *tool);
    m_bFilling = FALSE;
    SelectRow(row);
    // Cleared so a second click does not insert the same entry again.
    ClearEdits();
}

void CExternalToolsDlg::OnUpdate()
{
    int row = SelectedRow();
    CExternalTool* tool = m_working.GetAt(row);
    if (!tool) return;
    CExternalTool edited;
    if (!ReadEdits(edited)) return;
    // The process id is not in the edits, so the running process stays tied to the entry.
    edited.m_dwProcessId = tool->m_dwProcessId;
    *tool = edited;
    SetRow(row, *tool);
}

void CExternalToolsDlg::OnDelete()
{
    int row = SelectedRow();
    if (!m_working.GetAt(row)) return;
    m_working.RemoveAt(row);
    m_bFilling = TRUE;
    m_list.DeleteItem(row);
    m_bFilling = FALSE;
    // Deleting the last row selects the new last one: row 4 of 5 leaves row 3 selected; with no
    // rows left the edits are cleared.
    if (row >= m_list.GetItemCount()) row = m_list.GetItemCount() - 1;
    if (row >= 0) {
        SelectRow(row);
        FillEdits(row);
    } else {
        ClearEdits();
    }
}

void CExternalToolsDlg::OnClean() { ClearEdits(); }

void CExternalToolsDlg::OnAutoRun()
{
    int row = SelectedRow();
    if (row < 0) return;
    m_bFilling = TRUE;
    // Only the row's check box changes; the entry follows at OnSpin, OnUpdate or OnOK.
    m_list.SetCheck(row, !m_list.GetCheck(row));
    m_bFilling = FALSE;
}

void CExternalToolsDlg::FillFromFile(const CString& path)
{
    CString name;
    if (GetPluginType(path) != kPluginNone) {
        name = GetPluginName(path);
    } else {
        // The file name without extension: "C:\tools\grab.exe" gives slash 8, dot 13 and "grab"; a
        // dot only in a folder name leaves the name edit unchanged.
        int slash = path.ReverseFind('\\'), dot = path.ReverseFind('.');
        if (dot > slash) name = path.Mid(slash + 1, dot - slash - 1);
    }
    if (!name.IsEmpty()) ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_NAME, name);
    ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_COMMAND, "\"" + path + "\"");
}

void CExternalToolsDlg::OnBrowseCommand()
{
    CString path;
    if (s_pfnChooseFile && s_pfnChooseFile(this, path)) FillFromFile(path);
}

void CExternalToolsDlg::OnBrowsePath()
{
    CString path;
    if (!s_pfnChooseFolder || !s_pfnChooseFolder(this, path)) return;
    // Folders always end in a backslash.
    if (path.Right(1) != "\\") path += "\\";
    ::SetDlgItemTextA(m_hWnd, IDC_EXTOOL_PATH, path);
}

int CExternalToolsDlg::ImportPluginFolder(const CString& folder)
{
    CString root = folder;
    if (root.Right(1) != "\\") root += "\\";
    int inserted = 0;
    WIN32_FIND_DATAA data;
    // Each subfolder other than "default" counts when it holds a plugin.ini of a known plug-in
    // type.
    HANDLE find = ::FindFirstFileA(root + "*", &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        CString name = data.cFileName;
        if (name == "." || name == ".." || name.CompareNoCase("default") == 0) continue;
        CString ini = root + name + "\\plugin.ini";
        if (!PathExists(ini) || GetPluginType(ini) == kPluginNone) continue;
        // Stops when the list is full, and the loop also stops after kMaxScannedPlugins inserts.
        if (m_working.GetCount() >= kMaxExternalTools) break;
        // Goes through the normal insert path: FillFromFile sets the name and command, and the
        // parameter, folder and check box edits go in as they stand (cleared after the first
        // insert).
        FillFromFile(ini);
        const int before = m_working.GetCount();
        OnInsert();
        // OnInsert reports nothing, so an insert is counted by the list's growth.
        if (m_working.GetCount() > before) ++inserted;
    } while (inserted < kMaxScannedPlugins && ::FindNextFileA(find, &data));
    ::FindClose(find);
    return inserted;
}

void CExternalToolsDlg::OnImportPlugins()
{
    CString folder;
    if (s_pfnChooseFolder && s_pfnChooseFolder(this, folder)) ImportPluginFolder(folder);
}

// ---- The list's notifications ----------------------------------------------------------------

void CExternalToolsDlg::OnItemChanged(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // Changes made by code are ignored.
    if (m_bFilling) return;
    auto* info = (NMLISTVIEW*)nm;
    // Only a flip of the selected state refills the edits; check box clicks change other state
    // bits and pass.
    if (!(info->uChanged & LVIF_STATE) || !((info->uOldState ^ info->uNewState) & LVIS_SELECTED)) return;
    int row = SelectedRow();
    if (row >= 0) FillEdits(row);
    else ClearEdits();
}

void CExternalToolsDlg::OnLabelEnd(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOA*)nm;
    *result = FALSE;
    CExternalTool* tool = m_working.GetAt(info->item.iItem);
    // A null text means the edit was cancelled; the trimmed name is written by SetRow, so the
    // control's own text is rejected.
    if (!info->item.pszText || !tool) return;
    CString name = info->item.pszText;
    name.Trim();
    tool->m_strName = name;
    SetRow(info->item.iItem, *tool);
}

void CExternalToolsDlg::OnLabelEndW(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOW*)nm;
    *result = FALSE;
    CExternalTool* tool = m_working.GetAt(info->item.iItem);
    if (!info->item.pszText || !tool) return;
    CString name = WideToAnsi(info->item.pszText);
    name.Trim();
    tool->m_strName = name;
    SetRow(info->item.iItem, *tool);
}

void CExternalToolsDlg::OnDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    int row = SelectedRow();
    if (row < 0) return;
    CString command = m_list.GetItemText(row, 1);
    // Quotes are stripped so GetParentUrl gets the bare path; nothing opens without m_openFolder.
    command.Remove('"');
    CString folder = GetParentUrl(command);
    if (!folder.IsEmpty() && m_openFolder) m_openFolder(folder);
}

void CExternalToolsDlg::OnSpin(NMHDR* nm, LRESULT* result)
{
    *result = 1;
    int row = SelectedRow();
    int delta = ((NMUPDOWN*)nm)->iDelta;
    // A negative delta moves the row up: row 2 swaps with row 1; at either end GetAt(other) is
    // null and nothing moves.
    int other = delta < 0 ? row - 1 : row + 1;
    if (row < 0 || delta == 0 || !m_working.GetAt(other)) return;
    // The rows' marks travel with them.
    m_working.GetAt(row)->m_bRunAfterLoad = m_list.GetCheck(row);
    m_working.GetAt(other)->m_bRunAfterLoad = m_list.GetCheck(other);
    m_working.Swap(row, other);
    SetRow(row, *m_working.GetAt(row));
    SetRow(other, *m_working.GetAt(other));
    m_bFilling = TRUE;
    // The old row is deselected under m_bFilling, so the edits keep showing the moved entry.
    m_list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_bFilling = FALSE;
    SelectRow(other);
}

void CExternalToolsDlg::OnOK()
{
    // Edits still pending for the selected row are applied first, when ReadEdits accepts them.
    if (SelectedRow() >= 0) OnUpdate();
    // The row marks become the entries' marks before the dialog closes.
    for (int i = 0; i < m_working.GetCount() && i < m_list.GetItemCount(); ++i)
        m_working.GetAt(i)->m_bRunAfterLoad = m_list.GetCheck(i) ? 1 : 0;
    CDialog::OnOK();
}
