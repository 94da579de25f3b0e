/*
 * Runs the collector window and the object that owns it. The window shows three edit pages (text,
 * output and script) under a toolbar, and each page is loaded from and saved back to its own file.
 * CCollector creates the dialog on demand in ToggleWindow, places it from the Collector options
 * and loads the files. Its AddLine sends a line to the live window, or straight into the page's
 * file while no window exists. The subclassed edits pass Ctrl+S, Ctrl+A and double-clicks to the
 * dialog. The drop target passes dropped data to DropData, which turns text into a text-page line
 * and a dropped file into a copied picture.
 */
#include "pagetools/Collector.h"
#include "pagetools/CollectorRules.h"
#include "pagetools/ToolsHost.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "controls/InputDlg.h"
#include "common/Options.h"
#include "gesture/DragActions.h"
#include "res/controls_res.h"
#include "res/gesture_res.h"
#include "res/options_res.h"
#include <shlobj.h>
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

// Layout puts the toolbar in the top 22 pixels and the page edits from pixel 23 down.
const int kToolBarHeight = 22;
const int kPagesTop = 23;
// Indexed by page number (kTextPage, kOutputPage, kScriptPage); PageEdit and ShowPage rely on this
// order, and kPageButtons below uses the same order.
const UINT kPageIds[3] = {IDC_COLLECTOR_TEXT, IDC_COLLECTOR_OUTPUT, IDC_COLLECTOR_SCRIPT};
const UINT kPageButtons[3] = {ID_COLLECTOR_TEXT_PAGE, ID_COLLECTOR_OUTPUT_PAGE, ID_COLLECTOR_SCRIPT_PAGE};

const DialogToolButton kButtons[] = {
    {ID_COLLECTOR_TEXT_PAGE, 0, "Text Collector"},
    {ID_COLLECTOR_OUTPUT_PAGE, 1, "Output Collector (Image, Page, Filter List...)"},
    {ID_COLLECTOR_SCRIPT_PAGE, 2, "Script Collector"},
    {0, 0, nullptr},
    {ID_COLLECTOR_SAVE, 4, "保存"},
    {ID_COLLECTOR_CLEAN, 3, "清除"},
    {0, 0, nullptr},
    {ID_COLLECTOR_TRANSPARENT, 5, "Transparent Mode"},
    {0, 0, nullptr},
    {ID_COLLECTOR_RUN_SCRIPT, 6, "运行选中的脚本"},
    {ID_COLLECTOR_OPEN_TEXT, 7, "打开选中的文本"},
    {ID_COLLECTOR_OPEN_LINE, 8, "打开光标所在链接 (或双击当前行)"},
};

// Loads a language string by resource id; used to start status and log messages.
CString LangText(UINT id)
{
    CString text;
    LoadLangString(text, id);
    return text;
}

// The default chooser held in s_pfnSaveDialog, with an empty first argument.
BOOL RunCollectorSaveDialog(HWND owner, const CString& filter, CString& path)
{
    return RunSaveFileDialog(owner, "", filter, path);
}

// A null edit or an empty text gives an empty string; the count GetWindowTextA returns, not the
// earlier length, sizes the result.
CString EditText(HWND edit)
{
    if (!edit) return CString();
    int n = ::GetWindowTextLengthA(edit);
    if (n <= 0) return CString();
    std::string buffer((size_t)n + 1, '\0');
    n = ::GetWindowTextA(edit, &buffer[0], n + 1);
    return CString(buffer.c_str(), n);
}

CString EditSelection(HWND edit)
{
    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // An empty selection gives an empty string.
    if (end <= start) return CString();
    // The edit's positions are characters: take them from the wide text.
    int n = ::GetWindowTextLengthW(edit);
    std::wstring text((size_t)n + 1, L'\0');
    n = ::GetWindowTextW(edit, &text[0], n + 1);
    text.resize((size_t)n);
    // The end is clamped to the real text length so substr cannot run past it; a start at or
    // beyond that length then gives an empty string.
    if (end > (DWORD)n) end = (DWORD)n;
    if (start >= end) return CString();
    return CString(text.substr(start, end - start).c_str());
}

// The size of a file; -1 when it cannot be read.
LONGLONG FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Returns -1 for a missing or unreadable file; otherwise the high and low halves are joined
    // into one 64-bit size.
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    return ((LONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

}  // namespace

// The chooser OnSave calls; code can replace it through this public static pointer.
CCollectorDlg::SaveDialogProc CCollectorDlg::s_pfnSaveDialog = RunCollectorSaveDialog;

// ---- The page edits ------------------------------------------------------------------------

LRESULT CCollectorEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ctrl counts as held when the high bit of GetKeyState is set; Ctrl+S and Ctrl+A are consumed
    // here and never reach the edit.
    if (message == WM_KEYDOWN && m_pOwner && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        if (wParam == 'S') {
            m_pOwner->OnSave();
            return 0;
        }
        if (wParam == 'A') {
            m_pOwner->OnSelectAll();
            return 0;
        }
    }
    LRESULT r = CEdit::WindowProc(message, wParam, lParam);
    // The double-click first goes to the edit, so it selects as usual. On the text and output
    // pages it then opens the caret's line, while the script page keeps the plain edit behaviour.
    if (message == WM_LBUTTONDBLCLK && m_pOwner && m_pOwner->CurrentPage() != CCollectorDlg::kScriptPage)
        m_pOwner->OnOpenCaretLine();
    return r;
}

// ---- The drop target -------------------------------------------------------------------------

DROPEFFECT CCollectorDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) { return DROPEFFECT_COPY; }
// Every drag is accepted as a copy whatever its format; DropData decides at drop time and reports
// data it cannot use.
DROPEFFECT CCollectorDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, POINT) { return DROPEFFECT_COPY; }
BOOL CCollectorDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, POINT)
{
    // A target without an owner refuses the drop.
    return m_pOwner ? m_pOwner->DropData(data) : FALSE;
}

// ---- The window ----------------------------------------------------------------------------

CCollectorDlg::CCollectorDlg(IToolsHost& host) : CDialog(IDD_COLLECTOR, host.FrameWindow()), m_host(host) {}

BOOL CCollectorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogCollector");
    // Each page edit is subclassed so its keys reach this dialog, and its text is capped at
    // kCollectorPageLimit, the limit AddLine also checks; a missing control is skipped.
    for (int i = 0; i < 3; ++i) {
        HWND edit = ::GetDlgItem(m_hWnd, (int)kPageIds[i]);
        if (!edit) continue;
        m_edits[i].SubclassWindow(edit);
        m_edits[i].m_pOwner = this;
        ::SendMessageA(edit, EM_LIMITTEXT, kCollectorPageLimit, 0);
    }
    m_toolBar.CreateInDialog(this, IDC_TOOL_BAR, IDB_COLLECTOR_TOOLBAR, kButtons, (int)(sizeof kButtons / sizeof kButtons[0]));
    // The small icon is destroyed again on WM_NCDESTROY.
    m_hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_COLLECTOR), IMAGE_ICON, 16, 16, 0);
    if (m_hIcon) SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);
    // Only the owner is set here; CCollector::ToggleWindow registers the target later through
    // RegisterDropTarget.
    m_dropTarget.m_pOwner = this;
    // Layout sizes the edits before ShowPage shows one of them.
    Layout();
    ShowPage(kTextPage);
    return TRUE;
}

void CCollectorDlg::Layout()
{
    RECT r;
    // Nothing is done before the window exists. A client height at or below kPagesTop gives the
    // edits a height of zero instead of a negative one.
    if (!m_hWnd || !::GetClientRect(m_hWnd, &r)) return;
    if (m_toolBar.m_hWnd) ::MoveWindow(m_toolBar.m_hWnd, 0, 0, r.right, kToolBarHeight, TRUE);
    for (int i = 0; i < 3; ++i)
        if (HWND edit = PageEdit(i)) ::MoveWindow(edit, 0, kPagesTop, r.right, r.bottom > kPagesTop ? r.bottom - kPagesTop : 0, TRUE);
}

LRESULT CCollectorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        switch (message) {
        case WM_SIZE: {
            // Layout runs after the default handling of the size change.
            LRESULT r = CDialog::WindowProc(message, wParam, lParam);
            Layout();
            return r;
        }
        case WM_CLOSE:
            // Closing only hides the window, so the window and its pages stay for the next
            // ToggleWindow.
            CloseToHide();
            return 0;
        case WM_DESTROY:
            // With OutputAutoClean the output page is emptied before SaveFiles runs, so its file
            // is written empty; the drop target is revoked before the window goes.
            if (m_host.Options().m_bOutputAutoClean) SetPageText(kOutputPage, "");
            SaveFiles();
            m_dropTarget.Revoke();
            break;
        case WM_NCDESTROY: {
            LRESULT r = CDialog::WindowProc(message, wParam, lParam);
            // The icon is released only after the base has handled the window's last message.
            if (m_hIcon) ::DestroyIcon(m_hIcon);
            m_hIcon = nullptr;
            return r;
        }
        }
    } catch (...) {
        // Exceptions are reported and swallowed so that none leaves the window procedure.
        ReportCurrentException("CCollectorDlg::WindowProc");
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CCollectorDlg::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    // Only plain commands are handled here; notifications and calls with extra data go to the
    // base.
    if (nCode != CN_COMMAND || extra != nullptr) return CDialog::OnCmdMsg(nID, nCode, extra, result);
    try {
        switch (nID) {
        case ID_COLLECTOR_TEXT_PAGE: ShowPage(kTextPage); return TRUE;
        case ID_COLLECTOR_OUTPUT_PAGE: ShowPage(kOutputPage); return TRUE;
        case ID_COLLECTOR_SCRIPT_PAGE: ShowPage(kScriptPage); return TRUE;
        case ID_COLLECTOR_SAVE: OnSave(); return TRUE;
        case ID_COLLECTOR_CLEAN: OnClean(); return TRUE;
        case ID_COLLECTOR_TRANSPARENT: OnTransparent(); return TRUE;
        case ID_COLLECTOR_RUN_SCRIPT: OnRunScript(); return TRUE;
        case ID_COLLECTOR_OPEN_TEXT: OnOpenSelectedText(); return TRUE;
        case ID_COLLECTOR_OPEN_LINE: OnOpenCaretLine(); return TRUE;
        case ID_COLLECTOR_SELECT_ALL: OnSelectAll(); return TRUE;
        }
    } catch (...) {
        ReportCurrentException("CCollectorDlg::OnCmdMsg");
        // After a report the command still counts as handled.
        return TRUE;
    }
    return CDialog::OnCmdMsg(nID, nCode, extra, result);
}

HWND CCollectorDlg::PageEdit(int page) const
{
    // An out-of-range page or a missing window gives null, which the page helpers treat as nothing
    // to do.
    if (page < 0 || page > 2 || !m_hWnd) return nullptr;
    return ::GetDlgItem(m_hWnd, (int)kPageIds[page]);
}

CString CCollectorDlg::PageText(int page) const { return EditText(PageEdit(page)); }

void CCollectorDlg::SetPageText(int page, const CString& text)
{
    if (HWND edit = PageEdit(page)) ::SetWindowTextA(edit, text);
}

void CCollectorDlg::ShowPage(int page)
{
    if (page < 0 || page > 2) return;
    m_nPage = page;
    for (int i = 0; i < 3; ++i) {
        if (HWND edit = PageEdit(i)) ::ShowWindow(edit, i == page ? SW_SHOW : SW_HIDE);
        if (m_toolBar.m_hWnd) m_toolBar.CheckButton(kPageButtons[i], i == page);
    }
    // The output page takes the focus only while the window is visible.
    if (page == kOutputPage && !::IsWindowVisible(m_hWnd)) return;
    if (HWND edit = PageEdit(page)) ::SetFocus(edit);
}

BOOL CCollectorDlg::AddLine(int page, const CString& line, BOOL bottom)
{
    HWND edit = PageEdit(page);
    if (!edit) return FALSE;
    // The length is measured in wide characters, as EM_LIMITTEXT counts them. A full page shows
    // the text message for the text page and the output message for any other page, and adds
    // nothing.
    if (::GetWindowTextLengthW(edit) >= kCollectorPageLimit) {
        LangMessageBox(page == kTextPage ? IDS_TEXT_COLLECTOR_FULL : IDS_OUTPUT_COLLECTOR_FULL, MB_OK);
        return FALSE;
    }
    // The caret goes to the end (bottom) or to 0, and the line replaces the empty selection there.
    // A top insert puts the caret back to 0 so the view scrolls to the start.
    LRESULT end = bottom ? ::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0) : 0;
    ::SendMessageA(edit, EM_SETSEL, (WPARAM)end, (LPARAM)end);
    ::SendMessageA(edit, EM_REPLACESEL, FALSE, (LPARAM)line.GetString());
    if (!bottom) ::SendMessageA(edit, EM_SETSEL, 0, 0);
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    return TRUE;
}

void CCollectorDlg::LoadFiles()
{
    for (int page = 0; page < 3; ++page) {
        // The buffer from ReadWholeFile is released with delete[]; a null result, as for a missing
        // file, gives an empty page.
        char* text = ReadWholeFile(CollectorFileName(page));
        SetPageText(page, text ? text : "");
        delete[] text;
    }
}

void CCollectorDlg::SaveFiles()
{
    // Only pages whose edit exists are written, so a window without its controls does not
    // overwrite the files with empty text.
    for (int page = 0; page < 3; ++page)
        if (PageEdit(page)) ReplaceFileContent(CollectorFileName(page), PageText(page));
}

void CCollectorDlg::CloseToHide()
{
    SaveFiles();
    ShowWindow(SW_HIDE);
}

void CCollectorDlg::SetAlpha(int alpha)
{
    // The alpha is clamped to 0..255; for example 300 becomes 255, which removes the layered
    // style.
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    m_nAlpha = alpha;
    LONG_PTR ex = ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
    // A fully opaque window drops the layered style and is redrawn whole, with its frame and
    // children.
    if (alpha >= 255) {
        ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, ex & ~(LONG_PTR)WS_EX_LAYERED);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        return;
    }
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    typedef BOOL(WINAPI * SetLayeredProc)(HWND, COLORREF, BYTE, DWORD);
    // The function is looked up once and kept in a static; when it is not found, no alpha is
    // applied.
    static SetLayeredProc setLayered =
        (SetLayeredProc)(void*)::GetProcAddress(::GetModuleHandleA("User32.DLL"), "SetLayeredWindowAttributes");
    if (setLayered) setLayered(m_hWnd, 0, (BYTE)alpha, LWA_ALPHA);
}

// ---- Commands -------------------------------------------------------------------------------

void CCollectorDlg::OnSave()
{
    CString text = PageText(m_nPage);
    if (text.IsEmpty()) return;
    CString filter;
    LoadLangString(filter, IDS_TEXT_FILE_FILTER);
    CString path;
    // A cancelled dialog or an empty path ends quietly, and an empty page is never offered for
    // saving.
    if (!s_pfnSaveDialog(m_hWnd, filter, path) || path.IsEmpty()) return;
    WriteTextToFile(path, text);
}

void CCollectorDlg::OnClean()
{
    if (LangMessageBox(IDS_COLLECTOR_CLEAN_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    SetPageText(m_nPage, "");
    // Only the current page is emptied; emptying the output page also resets the host's blocked
    // count.
    if (m_nPage == kOutputPage) m_host.ResetBlockedCount();
}

void CCollectorDlg::OnTransparent()
{
    // Works as a toggle: an opaque window (alpha 255) takes the CollectorTrans alpha, and any
    // other alpha goes back to 255.
    SetAlpha(m_nAlpha > 254 ? m_host.Options().m_nCollectorTrans : 255);
}

void CCollectorDlg::OnRunScript()
{
    // The selection is always taken from the script page, whichever page is showing.
    CString script = EditSelection(PageEdit(kScriptPage));
    if (script.IsEmpty()) {
        LangMessageBox(IDS_SELECT_SCRIPT_FIRST, MB_OK);
        return;
    }
    m_host.RunScriptInTabs(script);
}

void CCollectorDlg::OnOpenSelectedText()
{
    CString text = EditSelection(PageEdit(m_nPage));
    if (text.IsEmpty()) {
        LangMessageBox(IDS_SELECT_TEXT_FIRST, MB_OK);
        return;
    }
    // The text is trimmed before the address check.
    text.Trim();
    if (!IsAddressText(text)) {
        LangMessageBox(IDS_NOT_VALID_URL, MB_OK);
        return;
    }
    m_host.OpenInNewTab(text);
}

void CCollectorDlg::OnOpenCaretLine()
{
    HWND edit = PageEdit(m_nPage);
    if (!edit) return;
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    int lineIndex = (int)::SendMessageW(edit, EM_LINEFROMCHAR, (WPARAM)start, 0);
    int lineStart = (int)::SendMessageW(edit, EM_LINEINDEX, (WPARAM)lineIndex, 0);
    // EM_GETLINE reads the buffer's capacity, 1030 characters, from its first WORD. The returned
    // line has no terminator, so the count is clamped and the buffer ended here.
    wchar_t buffer[1032] = {};
    *(WORD*)buffer = 1030;
    int n = (int)::SendMessageW(edit, EM_GETLINE, (WPARAM)lineIndex, (LPARAM)buffer);
    if (n < 0) n = 0;
    if (n > 1030) n = 1030;
    buffer[n] = L'\0';
    std::wstring wide(buffer);
    while (!wide.empty() && wide.back() == L'\r') wide.pop_back();
    // The caret's column in bytes of the line's ANSI text.
    int column = (int)start - lineStart;
    if (column < 0) column = 0;
    if ((size_t)column > wide.size()) column = (int)wide.size();
    // CaretLineTarget counts in bytes of the ANSI line, so the caret's character column becomes
    // the byte length of the characters before it; for example, two double-byte characters give 4.
    int columnBytes = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), column, nullptr, 0, nullptr, nullptr);
    CString target = CaretLineTarget(CString(wide.c_str()), columnBytes);
    if (!IsAddressText(target)) {
        LangMessageBox(IDS_NOT_VALID_URL, MB_OK);
        return;
    }
    m_host.OpenInNewTab(target);
}

void CCollectorDlg::OnSelectAll()
{
    if (HWND edit = PageEdit(m_nPage)) ::SendMessageA(edit, EM_SETSEL, 0, -1);
}

// ---- Drops ----------------------------------------------------------------------------------

BOOL CCollectorDlg::DropData(COleDataObject* data)
{
    if (!data) return FALSE;
    CString text;
    // CF_TEXT is tried before CF_UNICODETEXT.
    BOOL hasText = data->ReadGlobalData(CF_TEXT, [&](const void* bytes, SIZE_T size) {
        text = TextFromAnsiBlock(bytes, size);
    });
    if (!hasText)
        hasText = data->ReadGlobalData(CF_UNICODETEXT, [&](const void* bytes, SIZE_T size) {
            text = TextFromUnicodeBlock(bytes, size);
        });
    if (hasText) {
        // The descriptor format is registered once; its title is written before the text as "title
        // => text", the form CaretLineTarget splits.
        static const CLIPFORMAT descriptor = (CLIPFORMAT)::RegisterClipboardFormatA(CFSTR_FILEDESCRIPTORA);
        CString title;
        data->ReadGlobalData(descriptor, [&](const void* bytes, SIZE_T size) {
            title = TitleFromFileGroupDescriptor(bytes, size);
        });
        ShowPage(kTextPage);
        CString line = title.IsEmpty() ? text : title + " => " + text;
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        // This calls the window's AddLine directly, so the kind switches of CCollector::AddLine
        // are not applied and no status text is posted.
        AddLine(kTextPage, ComposeCollectorLine(line, kCollectorTextLine, m_host.Options().m_bOutputSaveTime, now),
                m_host.Options().m_bCollectorAddtoBottom);
        return TRUE;
    }
    CString file;
    // Only the first dropped file is used; a drop whose name comes out empty still counts as
    // handled.
    if (data->ReadGlobalData(CF_HDROP, [&](const void* bytes, SIZE_T size) { file = FirstDroppedFile(bytes, size); })) {
        if (!file.IsEmpty()) SaveDroppedImage(file);
        return TRUE;
    }
    // Data with neither text nor files shows a message and refuses the drop.
    LangMessageBox(IDS_DROP_NOT_IMAGE, MB_OK);
    return FALSE;
}

void CCollectorDlg::SaveDroppedImage(const CString& file)
{
    CString folder = ProgramPaths().imageFolder;
    // Without an image folder the picture goes to My Pictures under Documents; the folder then
    // gets a backslash, optionally the active page's site folder, and is created.
    if (folder.IsEmpty()) {
        char documents[MAX_PATH] = "";
        ::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, documents);
        folder = CString(documents) + "\\My Pictures\\";
    }
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += "\\";
    CString url = m_host.GetActivePageUrl();
    if (m_host.Options().m_bImgCateWithSite) folder += GetSiteFolderName(url) + "\\";
    CreateDirectoryChain(folder);

    int slash = file.ReverseFind('\\');
    // The name loses its path and its bracketed part; for example, "a[2].jpg" becomes "a.jpg".
    CString name = StripBracketedName(slash >= 0 ? file.Mid(slash + 1) : file);
    LONGLONG size = FileSize(file);
    // An empty or unreadable source shows the message and copies nothing.
    if (size <= 0) {
        LangMessageBox(IDS_CANNOT_SAVE_IMAGE, MB_OK);
        return;
    }
    CString target = folder + name;
    // A file of the same name and the same size counts as already saved, and only status text is
    // posted.
    if (FileSize(target) == size) {
        m_host.PostStatusText(LangText(IDS_IMAGE_EXISTED) + target);
        return;
    }
    target = FreeImagePath(folder, name);
    // FreeImagePath picks a free name, and CopyFileA with TRUE refuses to overwrite a file.
    if (!::CopyFileA(file, target, TRUE)) {
        DWORD error = ::GetLastError();
        // Only the path-not-found and file-not-found errors show the message; other failures end
        // without one.
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) LangMessageBox(IDS_CANNOT_SAVE_IMAGE, MB_OK);
        return;
    }
    m_host.AddFilterLogLine(LangText(IDS_IMAGE_SAVED) + target + " <= " + url, kCollectorSavedImageLine);
}

// ---- The feature ----------------------------------------------------------------------------

BOOL AddLineToCollectorFile(int page, const CString& line, BOOL bottom)
{
    CString path = CollectorFileName(page);
    char* old = ReadWholeFile(path);
    CString content = old ? old : "";
    delete[] old;
    // The page's limit counts characters, as the window's page does.
    int characters = content.IsEmpty() ? 0 : ::MultiByteToWideChar(CP_ACP, 0, content, content.GetLength(), nullptr, 0);
    if (characters >= kCollectorPageLimit) return FALSE;
    return ReplaceFileContent(path, InsertCollectorLine(content, line, bottom));
}

CCollector::~CCollector()
{
    // The live window is destroyed before its object is freed.
    if (m_pDlg && ::IsWindow(m_pDlg->m_hWnd)) m_pDlg->DestroyWindow();
    delete m_pDlg;
}

// Gives null for a window never made or already destroyed, even while m_pDlg still points at an
// object.
CCollectorDlg* CCollector::Window() const { return m_pDlg && ::IsWindow(m_pDlg->m_hWnd) ? m_pDlg : nullptr; }

void CCollector::ToggleWindow(BOOL show)
{
    if (CCollectorDlg* dlg = Window()) {
        // A visible window is hidden through WM_CLOSE (CloseToHide), and show is ignored; a hidden
        // window is shown only when show is set.
        if (dlg->IsWindowVisible()) {
            dlg->SendMessage(WM_CLOSE);
            return;
        }
    } else {
        // A leftover object whose window was destroyed is freed before a new one is made; when
        // Create fails, no object is kept.
        delete m_pDlg;
        m_pDlg = new CCollectorDlg(m_host);
        if (!m_pDlg->Create(IDD_COLLECTOR, m_host.FrameWindow())) {
            delete m_pDlg;
            m_pDlg = nullptr;
            return;
        }
        int top = ReadOptionInt("Collector", "top");
        int left = ReadOptionInt("Collector", "left");
        int width = ReadOptionInt("Collector", "width");
        int height = ReadOptionInt("Collector", "height");
        // Offsets above 10000 become 100; the width and height are used as read.
        if (top > 10000) top = 100;
        if (left > 10000) left = 100;
        ::SetWindowPos(m_pDlg->m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pDlg->RegisterDropTarget();
        m_pDlg->LoadFiles();
    }
    if (show) m_pDlg->ShowWindow(SW_SHOW);
}

void CCollector::TakeDrop(IDataObject* data)
{
    if (!data) return;
    // Creates a missing window hidden; a window that is already visible is hidden by this call,
    // and the drop then goes to the hidden window.
    ToggleWindow(FALSE);
    CCollectorDlg* dlg = Window();
    if (!dlg) return;
    COleDataObject object;
    // With FALSE the COleDataObject does not release the caller's IDataObject.
    object.Attach(data, FALSE);
    dlg->DropData(&object);
}

void CCollector::AddLine(const CString& text, int kind)
{
    const CFrameOptions& options = m_host.Options();
    // A switched-off kind is neither logged nor shown.
    if (!IsCollectorKindOn(kind, options)) return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    CString line = ComposeCollectorLine(text, kind, options.m_bOutputSaveTime, now);
    // Output kinds also appear as status text, without their trailing CR LF.
    if (kind != kCollectorTextLine) {
        CString shown = line;
        shown.TrimRight("\r\n");
        m_host.PostStatusText(shown);
    }
    int page = kind == kCollectorTextLine ? CCollectorDlg::kTextPage : CCollectorDlg::kOutputPage;
    // While the window exists, even hidden, the line goes into its page and that page is shown;
    // otherwise it goes straight into the file.
    if (CCollectorDlg* dlg = Window()) {
        dlg->ShowPage(page);
        dlg->AddLine(page, line, options.m_bCollectorAddtoBottom);
    } else {
        AddLineToCollectorFile(page, line, options.m_bCollectorAddtoBottom);
    }
}

void CCollector::ApplyTransparency(int alpha)
{
    CCollectorDlg* dlg = Window();
    // Only a window that is transparent now is changed; SetAlpha(255) drops the layered style
    // first, so the second call layers the window afresh with the new alpha.
    if (!dlg || dlg->Alpha() > 254) return;
    dlg->SetAlpha(255);
    dlg->SetAlpha(alpha);
}

void CCollector::Destroy()
{
    // m_pDlg is freed whether or not its window still exists, then cleared so that Window and the
    // destructor find nothing.
    if (CCollectorDlg* dlg = Window()) dlg->DestroyWindow();
    delete m_pDlg;
    m_pDlg = nullptr;
}
