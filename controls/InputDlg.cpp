/*
 * Provides a text prompt dialog and its helpers. When the value is not an address, the up button
 * becomes a save button that writes the text to a chosen file; when it is, the button replaces the
 * value with its parent URL. Another button copies the selected part of the edit's text, or all of
 * it, to the clipboard. Helpers propose a file name from the text, write the file, and read an
 * edit's selection whose positions may count bytes or UTF-16 units. Both buttons close the dialog
 * with IDCANCEL.
 */
#include "controls/InputDlg.h"
#include "platform/FileDialog.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "controls/ControlCallbacks.h"
#include <commdlg.h>
#include <string>

namespace {

// Characters a file name cannot hold, line breaks included.
const char kForbiddenNameChars[] = "\\/:*?\"<>|\r\n";

bool IsForbiddenNameChar(char ch)
{
    // The terminator check matters because strchr finds the string's own terminator when searching
    // for '\0'.
    return ch != '\0' && strchr(kForbiddenNameChars, ch) != nullptr;
}

CString WideToAnsi(const wchar_t* text, int count)
{
    if (count <= 0) return CString();
    // The first call measures and the second converts; the explicit count means no terminator is
    // converted or added.
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return CString();
    std::string out((size_t)n, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, count, &out[0], n, nullptr, nullptr);
    return CString(out);
}

}  // namespace

CString ProposeFileNameForText(const CString& text)
{
    const char* p = text;
    int first = -1;
    // Steps by whole characters, so a byte inside a double-byte character is never taken for a
    // forbidden one.
    for (int i = 0; p[i]; i += CharLen(p + i)) {
        if (CharLen(p + i) == 1 && IsForbiddenNameChar(p[i])) {
            first = i;
            break;
        }
    }
    // Examples: "notes" stays "notes" and "a/b:c" gives "a". Only text that starts with a
    // forbidden character is kept whole, with each such character turned into '_', so "/a:b" gives
    // "_a_b".
    if (first < 0) return text;
    if (first > 0) return text.Left(first);
    std::string name;
    for (int i = 0; p[i];) {
        int n = CharLen(p + i);
        if (n == 1 && IsForbiddenNameChar(p[i])) name += '_';
        else name.append(p + i, (size_t)n);
        i += n;
    }
    return CString(name);
}

BOOL WriteTextToFile(const char* path, const CString& text)
{
    if (!path || !*path) return FALSE;
    // CREATE_ALWAYS empties an existing file, so empty text leaves an empty file and returns TRUE.
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = TRUE;
    if (text.GetLength() > 0)
        ok = ::WriteFile(file, (const char*)text, (DWORD)text.GetLength(), &written, nullptr) &&
             written == (DWORD)text.GetLength();
    if (!::CloseHandle(file)) ok = FALSE;
    return ok;
}

CString GetEditSelectionOrText(HWND edit)
{
    CString text;
    if (!edit || !::IsWindow(edit)) return text;
    int ansiLength = ::GetWindowTextLengthA(edit);
    char* buffer = text.GetBuffer(ansiLength + 1);
    ::GetWindowTextA(edit, buffer, ansiLength + 1);
    text.ReleaseBuffer();

    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // With no selection, or a reversed or negative range, the whole text is returned.
    if (!((int)start >= 0 && (int)end >= 0 && (int)start < (int)end)) return text;

    // Selection positions count bytes in some edit controls and UTF-16 units in others. The
    // end of the last line, in the control's own units, tells which.
    int wideLength = ::GetWindowTextLengthW(edit);
    std::wstring wide((size_t)wideLength + 1, L'\0');
    wideLength = ::GetWindowTextW(edit, &wide[0], wideLength + 1);
    int lastLine = (int)::SendMessageA(edit, EM_GETLINECOUNT, 0, 0) - 1;
    int lastStart = (int)::SendMessageA(edit, EM_LINEINDEX, (WPARAM)(lastLine < 0 ? 0 : lastLine), 0);
    int units = lastStart + (int)::SendMessageA(edit, EM_LINELENGTH, (WPARAM)lastStart, 0);
    // Example: three double-byte characters are 6 ANSI bytes but 3 UTF-16 units. If the last line
    // ends at 3, positions are in units, and the slice is taken from the wide text and converted.
    // When both lengths match, the two kinds of position agree and the byte slice is used.
    if (units == wideLength && wideLength != text.GetLength()) {
        // Positions past the end are clamped to the text's length.
        int s = (int)start < wideLength ? (int)start : wideLength;
        int e = (int)end < wideLength ? (int)end : wideLength;
        return WideToAnsi(wide.c_str() + s, e - s);
    }
    return text.Mid((int)start, (int)(end - start));
}

BEGIN_MESSAGE_MAP(CInputDlg, CDialog)
    ON_BN_CLICKED(IDC_INPUT_UP_URL, OnUpUrl)
    ON_BN_CLICKED(IDC_INPUT_COPY_SELECTED, OnCopySelected)
END_MESSAGE_MAP()

CInputDlg::CInputDlg(CWnd* parent) : CDialog(IDD_INPUT_DIALOG, parent) {}

void CInputDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_INPUT_TEXT, m_edit);
    DDX_Text(dx, IDC_INPUT_PROMPT, m_strPrompt);
    DDX_Text(dx, IDC_INPUT_TEXT, m_strValue);
}

BOOL CInputDlg::OnInitDialog()
{
    // Translation runs before the base call, whose data exchange then writes the prompt and the
    // value into their controls.
    if (ControlLanguageLoaded()) TranslateDialog(this, "DialogInput");
    CDialog::OnInitDialog();

    CString text;
    if (!IsAddressText(m_strValue)) {
        // Non-address text switches the dialog to save mode; OnUpUrl acts on this and the up
        // button is relabelled for it.
        m_bSaveMode = 1;
        if (LoadLangString(text, IDS_INPUT_SAVE)) SetDlgItemText(IDC_INPUT_UP_URL, text);
    }
    // m_bOpen only changes the label of OK.
    if (m_bOpen && LoadLangString(text, IDS_INPUT_OPEN)) SetDlgItemText(IDOK, text);
    return TRUE;
}

void CInputDlg::OnUpUrl()
{
    CString text;
    m_edit.GetWindowText(text);
    if (!m_bSaveMode) {
        CString parent = GetParentUrl(text);
        // At the top level the parent equals the text, and nothing changes.
        if (parent != text) {
            m_edit.SetWindowText(parent);
            m_edit.SetFocus();
            // Selects the whole new URL and scrolls it into view.
            m_edit.SendMessage(EM_SETSEL, 0, -1);
            m_edit.SendMessage(EM_SCROLLCARET);
        }
        return;
    }
    if (text.IsEmpty()) return;

    CString filter;
    LoadLangString(filter, IDS_TEXT_FILE_FILTER);
    CString path;
    if (!ChooseSaveFile(ProposeFileNameForText(text), filter, path)) return;
    // The text is only gone with the dialog once it is safely in the file: a file that
    // cannot be written leaves the dialog open, so nothing typed is lost.
    if (!WriteTextToFile(path, text)) return;
    // Saving closes the dialog with IDCANCEL, so it returns as if cancelled.
    EndDialog(IDCANCEL);
}

BOOL CInputDlg::ChooseSaveFile(const CString& proposedName, const CString& filter, CString& path)
{
    return RunSaveFileDialog(m_hWnd, proposedName, filter, path);
}

BOOL RunSaveFileDialog(HWND owner, const CString& proposedName, const CString& filter, CString& path)
{
    FileDialogRequest request;
    request.owner = owner;
    request.filter = filter;
    // The default extension is added when a name is typed without one, and OFN_OVERWRITEPROMPT
    // asks before replacing a file.
    request.defaultExtension = "txt";
    request.proposedName = proposedName;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING;
    request.save = true;
    return RunFileDialog(request, path);
}

void CInputDlg::OnCopySelected()
{
    // Copying also closes the dialog with IDCANCEL.
    SetClipboardText(GetEditSelectionOrText(m_edit.m_hWnd));
    EndDialog(IDCANCEL);
}
