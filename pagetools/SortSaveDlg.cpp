/*
 * Runs the sorted-save dialog. It lists the subfolders of the category root and lets the user add,
 * rename, open or pick one. It returns the chosen file name and category through the public
 * fields. The caller fills m_strUrl, m_strTitle, m_bNameByTitle, m_strFileName and m_strCategory
 * before DoModal, and OnInitDialog puts them into the controls. OnOK, OnAutoSave, OnByDate and a
 * double click read the name box back and end the dialog. New and renamed folders change on disk
 * at once rather than on OK, and the show-dialog check box writes the shared options as soon as it
 * is clicked.
 */
#include "pagetools/SortSaveDlg.h"
#include "common/Options.h"
#include "common/ShellStart.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "controls/InputDlg.h"
#include "view/SaveNames.h"
#include "pagetools/AutoSaveRules.h"
#include <commctrl.h>

namespace {
// The list is filled with at most this many folders; any further subfolders are not shown.
const int kMaxRows = 511;
}

BEGIN_MESSAGE_MAP(CSortSaveDlg, CDialog)
    ON_BN_CLICKED(IDC_SORT_SAVE_NEW, OnNew)
    ON_BN_CLICKED(IDC_SORT_SAVE_RENAME, OnRename)
    ON_BN_CLICKED(IDC_SORT_SAVE_OPEN, OnOpenFolder)
    ON_BN_CLICKED(IDC_SORT_SAVE_BY_DATE, OnByDate)
    ON_BN_CLICKED(IDC_SORT_SAVE_AUTO, OnAutoSave)
    ON_BN_CLICKED(IDC_SORT_SAVE_BY_TITLE, OnNameByTitle)
    ON_BN_CLICKED(IDC_SORT_SAVE_SHOW_DIALOG, OnShowDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_SORT_SAVE_FOLDERS, OnListDoubleClick)
END_MESSAGE_MAP()

CSortSaveDlg::CSortSaveDlg(const CString& root, CFrameOptions& options)
    : CDialog(IDD_SORT_SAVE), m_strRoot(root), m_options(options)
{
}

BOOL CSortSaveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogSortSave");
    // The root is created when it is missing, so the folder scan and new categories start from an
    // existing folder.
    if (!PathExists(m_strRoot)) CreateDirectoryChain(m_strRoot);
    HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT r;
    ::GetClientRect(list, &r);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = r.right - r.left - 4;
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
    WIN32_FIND_DATAA found;
    // m_strRoot ends with a backslash, so this pattern matches every entry directly inside it;
    // only directories other than . and .. become rows, in the order the file system returns them.
    HANDLE find = ::FindFirstFileA(m_strRoot + "*", &found);
    int rows = 0, selected = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")) continue;
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            item.iItem = rows;
            item.pszText = found.cFileName;
            ::SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
            // The last category is matched exactly, case included; without a match the first row
            // stays selected.
            if (m_strCategory == found.cFileName) selected = rows;
            ++rows;
        } while (rows < kMaxRows && ::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    if (rows > 0) ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetDlgItemTextA(m_hWnd, IDC_SORT_SAVE_FILE_NAME, m_strFileName);
    ::CheckDlgButton(m_hWnd, IDC_SORT_SAVE_BY_TITLE, m_bNameByTitle ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_SORT_SAVE_SHOW_DIALOG, m_options.m_bShowSortSaveDlg ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

int CSortSaveDlg::SelectedRow() const
{
    // Gives -1 when no row is selected, and every caller checks for that before using the row.
    return (int)::SendMessageA(List(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
}

CString CSortSaveDlg::RowText(int row) const
{
    char text[MAX_PATH] = "";
    ListView_GetItemText(List(), row, 0, text, sizeof text);
    return text;
}

void CSortSaveDlg::OnOK()
{
    int row = SelectedRow();
    // Without a selected category the dialog stays open, so OK never returns an empty category;
    // only OnAutoSave does that.
    if (row < 0) return;
    char name[MAX_PATH] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_SORT_SAVE_FILE_NAME, name, sizeof name);
    m_strFileName = name;
    m_strCategory = RowText(row);
    EndDialog(IDOK);
}

void CSortSaveDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    OnOK();
}

void CSortSaveDlg::OnAutoSave()
{
    char name[MAX_PATH] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_SORT_SAVE_FILE_NAME, name, sizeof name);
    m_strFileName = name;
    // An empty category tells the caller to do a plain automatic save instead of a sorted one.
    m_strCategory.Empty();
    EndDialog(IDOK);
}

CString CSortSaveDlg::AskName(const CString& preset)
{
    CInputDlg input(this);
    // A built-in prompt is used when no translated string can be loaded.
    if (!LoadLangString(input.m_strPrompt, IDS_NEW_FOLDER_NAME)) input.m_strPrompt = "新目录名:";
    input.m_strValue = preset;
    // Cancel or a blank name gives an empty string, which SelectOrAddCategory and OnRename both
    // ignore.
    if (input.DoModal() != IDOK) return CString();
    CString name = input.m_strValue;
    name.Trim();
    return name.IsEmpty() ? name : MakeSafeFileName(name);
}

void CSortSaveDlg::SelectOrAddCategory(const CString& name)
{
    if (name.IsEmpty()) return;
    HWND list = List();
    const int rows = ListView_GetItemCount(list);
    int row = -1;
    for (int i = 0; i < rows && row < 0; ++i)
        if (RowText(i).CompareNoCase(name) == 0) row = i;
    if (row < 0) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = rows;
        item.pszText = (char*)(const char*)name;
        row = (int)::SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
        // The folder is made on disk at once; cancelling the dialog later does not remove it.
        CreateDirectoryChain(m_strRoot + name);
    }
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, row, FALSE);
}

void CSortSaveDlg::OnNew() { SelectOrAddCategory(AskName(CString())); }

void CSortSaveDlg::OnRename()
{
    int row = SelectedRow();
    if (row < 0) return;
    const CString old = RowText(row);
    const CString name = AskName(old);
    if (name.IsEmpty() || name == old) return;
    // The row keeps its old text when the folder cannot be renamed, for example when a folder with
    // the new name already exists.
    if (!::MoveFileA(m_strRoot + old, m_strRoot + name)) return;
    ListView_SetItemText(List(), row, 0, (char*)(const char*)name);
}

void CSortSaveDlg::OnOpenFolder()
{
    int row = SelectedRow();
    if (row < 0) return;
    FrameShellExecute(m_hWnd, "open", m_strRoot + RowText(row), nullptr, nullptr, SW_SHOW);
}

void CSortSaveDlg::OnByDate()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Picks or creates the folder named for today's date, then closes as if OK were pressed with
    // that row selected.
    SelectOrAddCategory(DateCategoryName(now));
    OnOK();
}

void CSortSaveDlg::OnNameByTitle()
{
    char current[MAX_PATH] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_SORT_SAVE_FILE_NAME, current, sizeof current);
    CString text = current, extension;
    // The extension of the name in the box is kept: for "page.htm" dot is 4 and the extension is
    // ".htm"; a name whose only dot is its first character keeps none.
    int dot = text.ReverseFind('.');
    if (dot > 0) extension = text.Mid(dot);
    const BOOL byTitle = ::IsDlgButtonChecked(m_hWnd, IDC_SORT_SAVE_BY_TITLE) == BST_CHECKED;
    m_bNameByTitle = byTitle;
    CString name;
    if (byTitle) {
        // A title that is itself an address gets no extension appended.
        name = IsAddressText(m_strTitle) ? MakeSafeFileName(m_strTitle) : MakeSafeFileName(m_strTitle) + extension;
    } else {
        // The address name is made once and cached; its own extension is cut off, so a name
        // "index.html" has at 5 and becomes "index" before it takes the box's extension.
        if (m_strAddressName.IsEmpty()) {
            m_strAddressName = PageNameFromAddress(m_strUrl);
            int at = m_strAddressName.ReverseFind('.');
            if (at > 0) m_strAddressName = m_strAddressName.Left(at);
            m_strAddressName = MakeSafeFileName(m_strAddressName);
        }
        name = m_strAddressName + extension;
    }
    ::SetDlgItemTextA(m_hWnd, IDC_SORT_SAVE_FILE_NAME, name);
}

void CSortSaveDlg::OnShowDialog()
{
    // The option changes as soon as the box is clicked, even when the dialog is cancelled
    // afterwards.
    m_options.m_bShowSortSaveDlg = ::IsDlgButtonChecked(m_hWnd, IDC_SORT_SAVE_SHOW_DIALOG) == BST_CHECKED ? 1 : 0;
}
