// The language chooser.
#include "language/SelectLang.h"
#include <commctrl.h>
#include <cstring>
#include "common/Language.h"
#include "common/Options.h"
#include "common/Utils.h"
#include "res/clean_res.h"
#include "common/Paths.h"

namespace {

const int kFileColumnWidth = 110;
const int kLanguageColumnWidth = 100;
// The buffer holds one more char than the size given to GetPrivateProfileStringA, so a name of up
// to 255 chars plus its terminator fits, and longer names are cut.
const DWORD kLanguageNameMax = 256;

// Default for CLanguageChooser::s_pfnRunDialog. Replacing that pointer runs the dialog some other
// way than DoModal.
INT_PTR RunSelectLangDialog(CSelectLangDlg& dialog) { return dialog.DoModal(); }

void InsertColumn(HWND list, int index, const CString& text, int width)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // The column struct takes a non-const pointer, but the list view only reads the text while
    // handling the message.
    column.pszText = const_cast<char*>(text.GetString());
    column.cx = width;
    column.iSubItem = index;
    ::SendMessageA(list, LVM_INSERTCOLUMNA, (WPARAM)index, (LPARAM)&column);
}

// A plain file name: no folder, no drive, no stream, not a dot name.
bool IsPlainFileName(const CString& name)
{
    if (name.IsEmpty() || name == "." || name == "..") return false;
    // Rejecting every slash and colon keeps the name inside the folder it is joined to, and rules
    // out drives and streams.
    return name.FindOneOf("\\/:") < 0;
}

}  // namespace

// Row 0 is always the built-in entry with an empty file name. Each *.ini file that is not a folder
// adds a row named by its [Information] Language value. The folder must end in a backslash because
// it is joined to names directly. For example, with a.ini, then b.ini, and currentName "b.ini",
// selected becomes 2.
std::vector<LanguageRow> ListLanguageRows(const CString& folder, const CString& builtInText, const CString& currentName,
                                          int& selected)
{
    std::vector<LanguageRow> rows;
    rows.push_back({builtInText, CString()});
    selected = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA(folder + "*.ini", &found);
    // With no match, only the built-in row is returned and selected stays 0.
    if (find == INVALID_HANDLE_VALUE) return rows;
    int files = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        LanguageRow row;
        row.strFile = found.cFileName;
        char name[kLanguageNameMax + 1] = "";
        ::GetPrivateProfileStringA("Information", "Language", "", name, kLanguageNameMax, folder + found.cFileName);
        row.strLanguage = name;
        if (!currentName.IsEmpty() && row.strFile == currentName) selected = (int)rows.size();
        rows.push_back(row);
        ++files;
    } while (files < kMaxLanguageFiles && ::FindNextFileA(find, &found));
    ::FindClose(find);
    return rows;
}

CString ChooseStartLanguageFile(int useLngFile, const CString& lngFile, const CString& languageFolder,
                                const CString& defaultFile)
{
    // The stored name is used only when UseLngFile is exactly 1.
    if (useLngFile != 1 || !IsPlainFileName(lngFile)) return defaultFile;
    CString path = languageFolder + lngFile;
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return defaultFile;
    return path;
}

void ApplyLanguageChoice(const CString& folder, const CString& fileName, const CString& rowText)
{
    // An empty file name means the built-in language, so the path is cleared before loading.
    if (fileName.IsEmpty()) {
        g_bLangLoaded = 0;
        ProgramPaths().languageFile.Empty();
    } else {
        g_bLangLoaded = 1;
        ProgramPaths().languageFile = folder + fileName;
    }
    LoadLanguageFile(ProgramPaths().languageFile);
    WriteOptionInt(OptionKey("Settings", "UseLngFile"), g_bLangLoaded ? 1 : 0);
    // For the built-in row, UseLngFile is written as 0, so ChooseStartLanguageFile never uses the
    // stored label text as a path.
    WriteOptionText(OptionKey("Settings", "LngFile"), rowText);
}

// ---- The dialog --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSelectLangDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_LANGUAGE_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CSelectLangDlg::CSelectLangDlg(const CString& folder, CWnd* parent)
    : CDialog(IDD_SELECT_LANGUAGE, parent), m_strFolder(folder)
{
}

BOOL CSelectLangDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogSelectLang");
    HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    CString fileColumn, languageColumn, builtIn;
    LoadLangString(fileColumn, IDS_LANGUAGE_FILE_COLUMN);
    LoadLangString(languageColumn, IDS_LANGUAGE_NAME_COLUMN);
    LoadLangString(builtIn, IDS_LANGUAGE_BUILT_IN);
    InsertColumn(list, 0, fileColumn, kFileColumnWidth);
    InsertColumn(list, 1, languageColumn, kLanguageColumnWidth);

    CString current;
    if (g_bLangLoaded) {
        // ReverseFind gives -1 when there is no backslash, so Mid(0) keeps the whole string. Only
        // the file name is kept, to match the row's strFile.
        int slash = ProgramPaths().languageFile.ReverseFind('\\');
        current = ProgramPaths().languageFile.Mid(slash + 1);
    }
    int selected = 0;
    m_rows = ListLanguageRows(m_strFolder, builtIn, current, selected);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = (int)i;
        item.pszText = const_cast<char*>(m_rows[i].strFile.GetString());
        int index = (int)::SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
        // The returned index is used rather than i. A file without a Language key leaves the
        // second column blank.
        if (index >= 0 && !m_rows[i].strLanguage.IsEmpty())
            ListView_SetItemText(list, index, 1, const_cast<char*>(m_rows[i].strLanguage.GetString()));
    }
    // When no file matched, row 0 (built-in) is shown selected.
    ListView_EnsureVisible(list, selected, FALSE);
    ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(list);
    // Returning FALSE stops the dialog from moving focus to its default control, so the SetFocus
    // above stands.
    return FALSE;  // the list has the focus
}

BOOL CSelectLangDlg::ApplySelection()
{
    // Gives the first selected row, or -1 when none is selected.
    int row = (int)::SendMessageA(List(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
    if (row < 0 || (size_t)row >= m_rows.size()) return FALSE;
    m_nChosenRow = row;
    m_strChosenText = m_rows[(size_t)row].strFile;
    // Row 0 has an empty file name, and it is set so explicitly here, so choosing it applies the
    // built-in language.
    m_strChosenFile = row == 0 ? CString() : m_rows[(size_t)row].strFile;
    ApplyLanguageChoice(m_strFolder, m_strChosenFile, m_strChosenText);
    return TRUE;
}

void CSelectLangDlg::OnOK()
{
    // Without a selected row the dialog closes and nothing changes.
    if (!ApplySelection()) {
        // Ending with IDCANCEL makes OnSelectLanguage skip the menu rebuild.
        EndDialog(IDCANCEL);
        return;
    }
    CDialog::OnOK();
}

void CSelectLangDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    // A double-click acts only when a row ends up selected.
    if (::SendMessageA(List(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) >= 0) OnOK();
}

// ---- The command -------------------------------------------------------------------------------

CLanguageChooser::RunDialogProc CLanguageChooser::s_pfnRunDialog = RunSelectLangDialog;

BEGIN_MESSAGE_MAP(CLanguageChooser, CCmdTarget)
    ON_COMMAND(ID_SELECT_LANGUAGE, OnSelectLanguage)
END_MESSAGE_MAP()

void CLanguageChooser::OnSelectLanguage()
{
    CSelectLangDlg dialog(m_host.ProgramFolder() + "Language\\", m_host.GetFrameWnd());
    // m_nChosenRow is set only in ApplySelection, so a negative value means no choice was applied.
    if (s_pfnRunDialog(dialog) != IDOK || dialog.m_nChosenRow < 0) return;
    // The menus are rebuilt after ApplyLanguageChoice has loaded the new text.
    m_host.RebuildLanguageMenus();
}
