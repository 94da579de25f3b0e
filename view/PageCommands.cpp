// The main frame's commands on the page of a tab: refresh and stop, text size, encodings,
// the selection, parent, root and Up, the system browser's commands, printing, the
// background colour, scrolling and the system browser's switches. Find and highlight are in
// FindText.cpp, scripts in PageScripts.cpp, the drop-down lists in TravelMenus.cpp.
#include "view/PageCommands.h"
#include "common/FrameSeam.h"
#include "common/ShellStart.h"
#include "common/Options.h"
#include "view/OpenTabRequest.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "view/PageDocument.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "common/RunState.h"
#include "platform/ColorDialog.h"
#include <docobj.h>
#include "res/pagecmds_res.h"
#include "res/pagetools_res.h"
#include "res/view_res.h"
#include "common/Guard.h"

// Null by default, so OnSetBackgroundColor calls DoModal; when set, this function runs the colour
// dialog in place of DoModal and its result is taken as the dialog's answer.
CPageCommands::RunColorDialogProc CPageCommands::s_pfnRunColorDialog = nullptr;

namespace {

// Registry keys under HKEY_CURRENT_USER, except the compatibility key, which the Flash switch
// reads and writes under HKEY_LOCAL_MACHINE.
const char kIeMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kIeInternationalKey[] = "Software\\Microsoft\\Internet Explorer\\International";
const char kFlashCompatibilityKey[] =
    "Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
const char kHtmlEditorKey[] = "Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command";
const char kShortcutEditorKey[] = "InternetShortcut\\shell\\edit\\command";
// The whole DWORD value that marks the control as switched off; it is compared for equality, not
// tested as a bit.
const DWORD kFlashKillBit = 1024;

// The encodings' charsets, by the three ranges of their commands.
const char* const kWesternToJisCharsets[] = {"iso-8859-1", "gb2312", "big5", "iso-2022-jp"};
// The charsets are looked up by a command's offset within its range, so their order must match the
// order of the command identifiers.
const char* const kJapaneseCharsets[] = {"euc-jp", "_autodetect"};
const char* const kKoreanToHzCharsets[] = {
    "_autodetect_kr", "euc-kr",       "iso-2022-kr",  "ibm852",       "ibm866",       "iso-8859-1",
    "iso-8859-1",     "iso-8859-2",   "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",
    "iso-8859-7",     "iso-8859-8",   "koi8-r",       "unicode",      "unicodeFEFF",  "utf-7",
    "utf-8",          "windows-1250", "windows-1251", "windows-1253", "windows-1254", "windows-1255",
    "windows-1256",   "windows-1257", "windows-1258", "windows-874",  "x-user-defined", "HZ-GB-2312",
};

// One contiguous block of encoding commands and the charset table that its offsets index.
struct EncodingRange
{
    UINT first, last;
    const char* const* charsets;
};

// Three ranges because the encoding commands are not numbered as one block; OnEncoding and
// OnUpdateEncoding are routed for exactly these three ranges.
const EncodingRange kEncodingRanges[] = {
    {ID_ENCODING_WESTERN, ID_ENCODING_SHIFT_JIS, kWesternToJisCharsets},
    {ID_ENCODING_EUC_JP, ID_ENCODING_JAPANESE_AUTO, kJapaneseCharsets},
    {ID_ENCODING_KOREAN_AUTO, ID_ENCODING_HZ, kKoreanToHzCharsets},
};
// Stops the build if a range and its table differ in length, so EncodingCharset cannot read past a
// table for any routed command.
static_assert(ID_ENCODING_SHIFT_JIS - ID_ENCODING_WESTERN + 1 == sizeof kWesternToJisCharsets / sizeof(char*) &&
                  ID_ENCODING_JAPANESE_AUTO - ID_ENCODING_EUC_JP + 1 == sizeof kJapaneseCharsets / sizeof(char*) &&
                  ID_ENCODING_HZ - ID_ENCODING_KOREAN_AUTO + 1 == sizeof kKoreanToHzCharsets / sizeof(char*),
              "one charset per encoding command");

// A DWORD value when it can be read (present and four bytes long).
BOOL QueryRegDword(HKEY root, const char* subkey, const char* name, DWORD& value)
{
    // The key handle is closed before the result is judged, so no path leaves it open once
    // RegOpenKeyExA has succeeded.
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0, size = sizeof(value);
    LONG r = RegQueryValueExA(key, name, nullptr, &type, (BYTE*)&value, &size);
    RegCloseKey(key);
    // A value of another size, such as a string or a QWORD, counts as unreadable even when the
    // query itself succeeds.
    return r == ERROR_SUCCESS && size == sizeof(value);
}

// The document's standard command (no group, default option).
void ExecStandardDocumentCommand(CPlenqExplorerView* view, DWORD command)
{
    // Runs a command of the standard group on the page document; nothing happens when the view has
    // no HTML document or the document has no command target.
    PageRef<IHTMLDocument2> document;
    if (!GetPageDocument(view, document)) return;
    PageRef<IOleCommandTarget> target;
    if (!target.From(document, IID_IOleCommandTarget)) return;
    target->Exec(nullptr, command, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
}

// Synthesizes a key-down into the system input, so the key reaches whichever window has the
// keyboard focus rather than a chosen view.
void PressKey(BYTE key) { keybd_event(key, 0, 0, 0); }

}  // namespace

// The three encoding ranges share OnEncoding and OnUpdateEncoding; the forbid-auto-navigate pair
// shares OnToggleNoSelfRefresh, which tells the two apart by id.
BEGIN_MESSAGE_MAP(CPageCommands, CCmdTarget)
    ON_COMMAND(ID_PAGE_REFRESH, OnRefresh)
    ON_COMMAND(ID_PAGE_REFRESH_COMPLETELY, OnRefreshCompletely)
    ON_COMMAND(ID_PAGE_STOP, OnStop)
    ON_COMMAND(ID_TAB_MENU_REFRESH, OnRefreshMenuTab)
    ON_COMMAND(ID_TAB_MENU_STOP, OnStopMenuTab)
    ON_COMMAND(ID_TAB_AUTO_REFRESH, OnToggleTabAutoRefresh)
    ON_UPDATE_COMMAND_UI(ID_TAB_AUTO_REFRESH, OnUpdateToggleTabAutoRefresh)
    ON_COMMAND(ID_TAB_REFRESH_INTERVAL, OnSetTabRefreshInterval)
    ON_COMMAND_RANGE(ID_FORBID_AUTO_NAVIGATE, ID_FORBID_AUTO_NAVIGATE_TAB, OnToggleNoSelfRefresh)
    ON_COMMAND_RANGE(ID_TEXT_SIZE_LARGEST, ID_TEXT_SIZE_SMALLEST, OnTextSize)
    ON_COMMAND(ID_TEXT_SIZE_INCREASE, OnTextSizeIncrease)
    ON_COMMAND(ID_TEXT_SIZE_DECREASE, OnTextSizeDecrease)
    ON_COMMAND(ID_TEXT_SIZE_BUTTON, OnTextSizeButton)
    ON_COMMAND_RANGE(ID_ENCODING_WESTERN, ID_ENCODING_SHIFT_JIS, OnEncoding)
    ON_COMMAND_RANGE(ID_ENCODING_EUC_JP, ID_ENCODING_JAPANESE_AUTO, OnEncoding)
    ON_COMMAND_RANGE(ID_ENCODING_KOREAN_AUTO, ID_ENCODING_HZ, OnEncoding)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ENCODING_WESTERN, ID_ENCODING_SHIFT_JIS, OnUpdateEncoding)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ENCODING_EUC_JP, ID_ENCODING_JAPANESE_AUTO, OnUpdateEncoding)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ENCODING_KOREAN_AUTO, ID_ENCODING_HZ, OnUpdateEncoding)
    ON_COMMAND(ID_ENCODING_BUTTON, OnEncodingButton)
    ON_COMMAND(ID_ENCODING_AUTO_SELECT, OnEncodingAutoSelect)
    ON_UPDATE_COMMAND_UI(ID_ENCODING_AUTO_SELECT, OnUpdateEncodingAutoSelect)
    ON_COMMAND(ID_FIND_IN_PAGE, OnFindInPage)
    ON_COMMAND(ID_HIGHLIGHT, OnHighlight)
    ON_COMMAND(ID_HIGHLIGHT_SELECTION, OnHighlightSelection)
    ON_COMMAND(ID_FIND_SELECTION, OnFindSelection)
    ON_COMMAND(ID_FIND_SELECTION_BACKWARD, OnFindSelectionBackward)
    ON_COMMAND(ID_MATCH_CASE, OnToggleMatchCase)
    ON_UPDATE_COMMAND_UI(ID_MATCH_CASE, OnUpdateToggleMatchCase)
    ON_COMMAND(ID_MATCH_WHOLE, OnToggleMatchWhole)
    ON_UPDATE_COMMAND_UI(ID_MATCH_WHOLE, OnUpdateToggleMatchWhole)
    ON_COMMAND(ID_OPEN_SELECTED_TEXT, OnOpenSelectedText)
    ON_COMMAND(ID_OPEN_SELECTED_LINKS, OnOpenSelectedLinks)
    ON_COMMAND(ID_OPEN_PARENT_PAGE, OnOpenParentPage)
    ON_COMMAND(ID_OPEN_ROOT_PAGE, OnOpenRootPage)
    ON_COMMAND(ID_GO_UP, OnUp)
    ON_COMMAND_RANGE(ID_UP_MENU_FIRST, ID_UP_MENU_LAST, OnUpMenuItem)
    ON_COMMAND(ID_OPEN_TAB_IN_IE, OnOpenTabInIE)
    ON_COMMAND(ID_VIEW_SOURCE, OnViewSource)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SOURCE, OnUpdateNeedTab)
    ON_COMMAND(ID_INTERNET_OPTIONS, OnInternetOptions)
    ON_UPDATE_COMMAND_UI(ID_INTERNET_OPTIONS, OnUpdateNeedTab)
    ON_UPDATE_COMMAND_UI(ID_SAVE_WHOLE_CONTENT, OnUpdateNeedTab)
    ON_COMMAND(ID_EDIT_PAGE, OnEditPage)
    ON_COMMAND(ID_PRINT_PREVIEW, OnPrintPreview)
    ON_COMMAND(ID_FILE_PRINT, OnPrint)
    ON_COMMAND(ID_SET_BACKGROUND_COLOR, OnSetBackgroundColor)
    ON_COMMAND(ID_SHOW_BACKGROUND_COLOR, OnShowBackgroundColor)
    ON_COMMAND(ID_SHOW_BACKGROUND_COLOR_ALL, OnShowBackgroundColorAll)
    ON_COMMAND(ID_AUTO_SHOW_BACKGROUND, OnAutoShowBackground)
    ON_UPDATE_COMMAND_UI(ID_AUTO_SHOW_BACKGROUND, OnUpdateAutoShowBackground)
    ON_COMMAND_RANGE(ID_SCROLL_SPEED_SLOW, ID_SCROLL_SPEED_FAST, OnScrollSpeed)
    ON_COMMAND(ID_MOUSE_CONTROLS_SPEED, OnMouseControlSpeed)
    ON_UPDATE_COMMAND_UI(ID_MOUSE_CONTROLS_SPEED, OnUpdateMouseControlSpeed)
    ON_COMMAND(ID_AUTO_SCROLL_ALL, OnAutoScrollAll)
    ON_UPDATE_COMMAND_UI(ID_AUTO_SCROLL_ALL, OnUpdateAutoScrollAll)
    ON_COMMAND_RANGE(ID_AUTO_SCROLL_LINE, ID_AUTO_SCROLL_PAGE, OnAutoScrollStep)
    ON_COMMAND(ID_SCROLL_PAGE_UP, OnScrollPageUp)
    ON_COMMAND(ID_SCROLL_PAGE_DOWN, OnScrollPageDown)
    ON_COMMAND(ID_SCROLL_PAGE_TOP, OnScrollPageTop)
    ON_COMMAND(ID_SCROLL_PAGE_BOTTOM, OnScrollPageBottom)
    ON_COMMAND(ID_SCROLL_PAGE_LEFT, OnScrollPageLeft)
    ON_COMMAND(ID_SCROLL_PAGE_RIGHT, OnScrollPageRight)
    ON_COMMAND(ID_DISABLE_ANIMATIONS, OnDisableAnimations)
    ON_UPDATE_COMMAND_UI(ID_DISABLE_ANIMATIONS, OnUpdateDisableAnimations)
    ON_COMMAND(ID_DISABLE_FLASH, OnDisableFlash)
    ON_UPDATE_COMMAND_UI(ID_DISABLE_FLASH, OnUpdateDisableFlash)
    ON_COMMAND(ID_DISABLE_ACTIVEX, OnDisableActiveX)
    ON_UPDATE_COMMAND_UI(ID_DISABLE_ACTIVEX, OnUpdateDisableActiveX)
END_MESSAGE_MAP()

const char* EncodingCharset(UINT id)
{
    // Example: ID_ENCODING_KOREAN_AUTO plus 2 falls in the third range at offset 2 and gives
    // "iso-2022-kr"; ID_ENCODING_EUC_JP gives "euc-jp".
    for (const EncodingRange& range : kEncodingRanges)
        if (id >= range.first && id <= range.last) return range.charsets[id - range.first];
    // Null for an id outside every range; OnEncoding then changes no charset but still moves the
    // menu check.
    return nullptr;
}

// Converts ANSI text to a BSTR; a null pointer or a failed conversion leaves m_b null.
PageBstr::PageBstr(const char* text)
{
    if (!text) return;
    // With a length of -1 the count includes the terminator, so "abc" gives n = 4.
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return;
    // SysAllocStringLen adds its own terminator, so n - 1 characters are asked for; for "abc" that
    // is three characters plus the terminator.
    m_b = SysAllocStringLen(nullptr, (UINT)(n - 1));
    if (m_b) MultiByteToWideChar(CP_ACP, 0, text, -1, m_b, n);
}

// Converts the BSTR back to ANSI; a null or unconvertible string gives an empty CString.
CString PageBstr::Text() const
{
    if (!m_b) return CString();
    // SysStringLen counts without a terminator, so n below is the exact character count and
    // ReleaseBuffer(n) sets the length directly.
    int length = (int)SysStringLen(m_b);
    int n = WideCharToMultiByte(CP_ACP, 0, m_b, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return CString();
    CString out;
    char* buffer = out.GetBuffer(n);
    WideCharToMultiByte(CP_ACP, 0, m_b, length, buffer, n, nullptr, nullptr);
    out.ReleaseBuffer(n);
    return out;
}

// Clears the output first, so on every FALSE path the caller holds no stale document.
BOOL GetPageDocument(CPlenqExplorerView* view, PageRef<IHTMLDocument2>& document)
{
    document.Release();
    // A view without a window has no control to ask, so it counts as having no page.
    if (!view || !view->m_hWnd) return FALSE;
    IDispatch* dispatch = view->GetHtmlDocument();
    if (!dispatch) return FALSE;
    BOOL ok = document.From(dispatch, IID_IHTMLDocument2);
    // The dispatch is released here once the document interface has been taken from it; only the
    // PageRef keeps a reference afterwards.
    dispatch->Release();
    return ok;
}

// Gives a text range over the page body; FALSE when the document is null, has no body, or its body
// element is not an IHTMLBodyElement.
BOOL GetPageBodyRange(IHTMLDocument2* document, PageRef<IHTMLTxtRange>& range)
{
    range.Release();
    if (!document) return FALSE;
    PageRef<IHTMLElement> element;
    if (FAILED(document->get_body(&element)) || !element) return FALSE;
    PageRef<IHTMLBodyElement> body;
    if (!body.From(element, IID_IHTMLBodyElement)) return FALSE;
    return SUCCEEDED(body->createTextRange(&range)) && range;
}

namespace {
// The main menu's handle, or null.
HMENU MainMenuOf(IFrameSeam& frame)
{
    CMenu* menu = frame.GetMainMenu();
    return menu ? menu->m_hMenu : nullptr;
}
}  // namespace

// ---- Views ----------------------------------------------------------------------------------

CFrameOptions& CPageCommands::Options() { return m_frame.FrameOptions(); }

// The frame's active tab view; the commands below treat a null result as nothing to do.
CPlenqExplorerView* CPageCommands::GetActivePageView() { return m_frame.GetActivePageView(); }

// The view of the tab that the tab menu was opened on, or null when that tab has no frame, no view
// or no window.
CPlenqExplorerView* CPageCommands::GetMenuTabView()
{
    CChildFrame* frame = m_tabs.GetTabFrame(m_host.MenuTabIndex());
    CPlenqExplorerView* view = frame ? frame->m_pView : nullptr;
    if (!view || !view->m_hWnd) return nullptr;
    // A protected tab in the background is reached only through its password.
    return m_host.CanCommandTab(m_host.MenuTabIndex()) ? view : nullptr;
}

// Commands that exist both in the main menu and in the tab menu act on the menu's tab only when
// the menu target says they came from the tab menu.
CPlenqExplorerView* CPageCommands::GetTargetTabView()
{
    return MenuTarget().FromMenu() ? GetMenuTabView() : GetActivePageView();
}

// ---- Refresh and stop -----------------------------------------------------------------------

void CPageCommands::OnRefresh()
{
    if (CPlenqExplorerView* view = GetActivePageView()) view->Reload();
}

void CPageCommands::OnRefreshCompletely()
{
    // The no-self-refresh flag is cleared before the complete refresh, so after this command the
    // page may refresh itself again.
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    view->m_bNoSelfRefresh = 0;
    view->Refresh2(REFRESH_COMPLETELY);
}

void CPageCommands::OnStop()
{
    // Stops through the host by tab index; a frame that is not found in the tab set (index -1) is
    // left alone.
    CChildFrame* frame = m_frame.GetActiveChildFrame();
    if (!frame || !frame->m_pView) return;
    int index = m_tabs.FindTabIndex(frame);
    if (index >= 0) m_host.StopTab(index);
}

void CPageCommands::OnRefreshMenuTab()
{
    if (CPlenqExplorerView* view = GetMenuTabView()) view->Reload();
}

void CPageCommands::OnStopMenuTab()
{
    // GetMenuTabView is used only as the check that the tab exists, has a window and may be
    // commanded.
    if (GetMenuTabView()) m_host.StopTab(m_host.MenuTabIndex());
}

void CPageCommands::OnToggleTabAutoRefresh()
{
    // Delegated to the view's own command handler, so the toggle follows the view's rules.
    if (CPlenqExplorerView* view = GetMenuTabView()) view->SendMessage(WM_COMMAND, ID_AUTO_REFRESH);
}

void CPageCommands::OnUpdateToggleTabAutoRefresh(CCmdUI* ui)
{
    // The check mark reads the flag directly and does not require the view to have a window.
    CChildFrame* frame = m_tabs.GetTabFrame(m_host.MenuTabIndex());
    m_frame.SetCmdUICheck(ui, frame && frame->m_pView && frame->m_pView->m_bAutoRefresh);
}

void CPageCommands::OnSetTabRefreshInterval()
{
    if (CPlenqExplorerView* view = GetMenuTabView()) view->SendMessage(WM_COMMAND, ID_REFRESH_FREQUENCY);
}

void CPageCommands::OnToggleNoSelfRefresh(UINT id)
{
    // The plain command clears the menu target, so GetTargetTabView falls back to the active view;
    // the tab variant keeps it and acts on the menu's tab.
    if (id == ID_FORBID_AUTO_NAVIGATE) MenuTarget().Clear();
    if (CPlenqExplorerView* view = GetTargetTabView()) view->m_bNoSelfRefresh = !view->m_bNoSelfRefresh;
}

// ---- Text size ------------------------------------------------------------------------------

void CPageCommands::SetTextSize(CPlenqExplorerView* view, int size)
{
    // Sizes run from 0 (largest) to 4 (smallest); the browser's zoom level runs the other way, so
    // the level is 4 - size: size 0 gives level 4, size 3 gives level 1.
    if (!view) return;
    view->m_nTextSize = size;
    // The global default follows the last size set in any tab.
    g_nDefFontSize = size;
    VARIANT level;
    VariantInit(&level);
    level.vt = VT_I4;
    level.lVal = 4 - size;
    view->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &level, nullptr);
}

// The size is the command's offset from ID_TEXT_SIZE_LARGEST, so the largest command gives 0.
void CPageCommands::OnTextSize(UINT id) { SetTextSize(GetActivePageView(), (int)(id - ID_TEXT_SIZE_LARGEST)); }

void CPageCommands::OnTextSizeIncrease()
{
    CPlenqExplorerView* view = GetActivePageView();
    // A lower index is a larger size, so increasing moves 2 to 1 and stops at 0.
    if (view && view->m_nTextSize > 0) SetTextSize(view, view->m_nTextSize - 1);
}

void CPageCommands::OnTextSizeDecrease()
{
    CPlenqExplorerView* view = GetActivePageView();
    // Decreasing moves the index up, for example 3 to 4, and stops at 4.
    if (view && view->m_nTextSize < 4) SetTextSize(view, view->m_nTextSize + 1);
}

void CPageCommands::OnTextSizeButton()
{
    // Shows the fourth item's submenu of the main menu's third top-level menu as a popup; when any
    // level is missing nothing is shown.
    HMENU main = MainMenuOf(m_frame);
    HMENU view = main ? ::GetSubMenu(main, 2) : nullptr;
    HMENU sizes = view ? ::GetSubMenu(view, 3) : nullptr;
    if (!sizes) return;
    // The popup opens at the frame's top-left corner, one pixel down, and its commands go to the
    // frame window.
    HWND frame = m_frame.GetFrameWnd()->GetSafeHwnd();
    RECT r;
    ::GetWindowRect(frame, &r);
    ::TrackPopupMenu(sizes, TPM_LEFTALIGN | TPM_LEFTBUTTON, r.left, r.top + 1, 0, frame, nullptr);
}

// ---- Encodings ------------------------------------------------------------------------------

void CPageCommands::OnEncoding(UINT id)
{
    PageRef<IHTMLDocument2> document;
    CPlenqExplorerView* view = GetActivePageView();
    // Without a document the whole command is dropped, including the menu check and the remembered
    // encoding.
    if (!GetPageDocument(view, document)) return;
    if (const char* charset = EncodingCharset(id)) {
        PageBstr text(charset);
        document->put_charset(text);
        // The page is reloaded so the new charset takes effect.
        view->Refresh2(REFRESH_IFEXPIRED);
    }
    // The previous check is removed by id before the new one is set; with no earlier command the
    // id is 0.
    if (HMENU menu = MainMenuOf(m_frame)) {
        ::CheckMenuItem(menu, (UINT)m_nEncodingCommand, MF_BYCOMMAND | MF_UNCHECKED);
        ::CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
    }
    // Remembered for the check marks and for OnEncodingButton, which applies it again.
    m_nEncodingCommand = (int)id;
}

// The menu shows the encoding applied last, also before the first encoding command.
void CPageCommands::OnUpdateEncoding(CCmdUI* ui)
{
    // Only the command equal to the remembered one is checked, so none is checked while the
    // remembered value is 0.
    m_frame.SetCmdUICheck(ui, (int)ui->m_nID == m_nEncodingCommand);
}

void CPageCommands::OnEncodingButton()
{
    // Zero means no encoding has been chosen yet, so the button does nothing until one has.
    if (m_nEncodingCommand != 0) OnEncoding((UINT)m_nEncodingCommand);
}

void CPageCommands::OnEncodingAutoSelect()
{
    // The value is flipped only when it can be read as a DWORD; a missing or differently sized
    // value is not created here.
    DWORD value = 0;
    if (QueryRegDword(HKEY_CURRENT_USER, kIeInternationalKey, "AutoDetect", value))
        WriteRegDword(HKEY_CURRENT_USER, kIeInternationalKey, "AutoDetect", value ? 0 : 1);
    // The active page is refreshed whether or not the value changed.
    if (CPlenqExplorerView* view = GetActivePageView()) view->Refresh2(REFRESH_IFEXPIRED);
}

void CPageCommands::OnUpdateEncodingAutoSelect(CCmdUI* ui)
{
    m_frame.SetCmdUICheck(ui, ReadRegDword(HKEY_CURRENT_USER, kIeInternationalKey, "AutoDetect") != 0);
}

// ---- Selection, parent, root ----------------------------------------------------------------

void CPageCommands::OnOpenSelectedText()
{
    // Every request below leaves the view and open modes at their defaults: a tab created or
    // reused and shown with the request's text.
    CString text;
    GetSelectedText(text);
    if (text.IsEmpty()) return;
    OpenTabRequest request;
    request.strText = text;
    // The new tab comes to the front only when the option to activate new tabs is set.
    request.bActivate = Options().m_bActiveFileNew != 0;
    m_frame.OpenUrlInNewTab(request);
}

void CPageCommands::OnOpenParentPage()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    CString parent = GetParentUrl(view->m_strUrl);
    // An unchanged address means there is no parent, so no tab is opened.
    if (parent == view->m_strUrl) return;
    OpenTabRequest request;
    request.strText = parent;
    request.bActivate = Options().m_bActiveFileNew != 0;
    m_frame.OpenUrlInNewTab(request);
}

void CPageCommands::OnOpenRootPage()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    CString root = GetTopLevelUrl(view->m_strUrl);
    // An empty result means no top-level address could be made from the current one.
    if (root.IsEmpty()) return;
    OpenTabRequest request;
    request.strText = root;
    request.bActivate = Options().m_bActiveFileNew != 0;
    m_frame.OpenUrlInNewTab(request);
}

void CPageCommands::OnUp()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    CString parent = GetParentUrl(view->m_strUrl);
    if (parent == view->m_strUrl) return;
    // With the option set, a parent that OpenLocalFolder opens does not go to a tab; otherwise the
    // address is handled below.
    if (Options().m_bOpenFolderOut && OpenLocalFolder(parent)) return;
    // With the link-in-new-window setting the parent opens in a background tab; otherwise the
    // current tab navigates to it.
    if (g_bLinkInNewWindow) {
        OpenTabRequest request;
        request.strText = parent;
        request.bActivate = FALSE;
        m_frame.OpenUrlInNewTab(request);
    } else {
        view->Navigate(parent);
    }
}

void CPageCommands::OnOpenTabInIE()
{
    CPlenqExplorerView* view = GetTargetTabView();
    if (!view) return;
    // The address goes as one argument: quoted, with any quote inside it encoded.
    CString url = view->m_strUrl;
    // Quotes inside the address are percent-encoded so that the quotes added below keep it as a
    // single argument: a"b is passed as "a%22b".
    url.Replace("\"", "%22");
    HWND owner = m_frame.GetFrameWnd()->GetSafeHwnd();
    FrameShellExecute(owner, "open", "IEXPLORE.EXE", "\"" + url + "\"", "", SW_SHOWNORMAL);
}

// ---- The system browser's commands ----------------------------------------------------------

HRESULT CPageCommands::ExecBrowserCommand(int id, CPlenqExplorerView* view)
{
    // Gives 0 when the view has no document or command target; otherwise it gives the HRESULT of
    // the browser command.
    return Guarded("CPageCommands::ExecBrowserCommand", 0, [&]() -> HRESULT {
        PageRef<IHTMLDocument2> document;
        if (!GetPageDocument(view, document)) return 0;
        PageRef<IOleCommandTarget> target;
        if (!target.From(document, IID_IOleCommandTarget)) return 0;
        return target->Exec(&CGID_IWebBrowser, (DWORD)id, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    });
}

// Browser command 2 of the IWebBrowser group; OnEditPage falls back to the same command.
void CPageCommands::OnViewSource() { ExecBrowserCommand(2, GetActivePageView()); }

void CPageCommands::OnInternetOptions()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    // After browser command 3, the start page and proxy are read again, so changes made there
    // reach the locked home page and the proxy settings.
    ExecBrowserCommand(3, view);
    CString startPage;
    m_host.GetIeStartPage(startPage);
    m_frame.LockedHomePage() = startPage;
    m_host.ReadIeProxy();
}

void CPageCommands::OnEditPage()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    // The user's HTML editor comes first, then the edit command for internet shortcuts; an empty
    // value at both means browser command 2.
    CString editor = ReadRegString(HKEY_CURRENT_USER, kHtmlEditorKey, "");
    if (editor.IsEmpty()) editor = ReadRegString(HKEY_CLASSES_ROOT, kShortcutEditorKey, "");
    if (!editor.IsEmpty()) m_host.EditPageExternally(editor, view->m_strUrl);
    else ExecBrowserCommand(2, view);
}

void CPageCommands::OnPrintPreview() { ExecStandardDocumentCommand(GetActivePageView(), OLECMDID_PRINTPREVIEW); }

void CPageCommands::OnPrint() { ExecStandardDocumentCommand(GetActivePageView(), OLECMDID_PRINT); }

// Shared by the source, options and save-whole-content items: enabled only while at least one tab
// exists.
void CPageCommands::OnUpdateNeedTab(CCmdUI* ui)
{
    ui->Enable(m_host.TabCount() > 0);
}

// ---- Background colour ----------------------------------------------------------------------

void CPageCommands::SetPageBackground(CPlenqExplorerView* view, const CString& color)
{
    // The background image is cleared before the colour is set; if clearing fails the colour stays
    // as it was.
    Guarded("CPageCommands::SetPageBackground", [&] {
        PageRef<IHTMLDocument2> document;
        if (!GetPageDocument(view, document)) return;
        PageRef<IHTMLElement> element;
        if (FAILED(document->get_body(&element)) || !element) return;
        PageRef<IHTMLBodyElement> body;
        if (!body.From(element, IID_IHTMLBodyElement)) return;
        PageBstr none("");
        if (FAILED(body->put_background(none))) return;
        PageBstr text(color);
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        // The VARIANT takes the BSTR held by text; it is not cleared here.
        value.bstrVal = text;
        body->put_bgColor(value);
    });
}

void CPageCommands::OnSetBackgroundColor()
{
    CString text = Options().m_strBGColor;
    COLORREF current = RGB(255, 255, 255);
    // Only the "#rrggbb" form is read: "#336699" gives RGB(0x33, 0x66, 0x99); any other text
    // starts the dialog at white.
    unsigned r = 255, g = 255, b = 255;
    if (text.GetLength() == 7 && text[0] == '#' && sscanf((const char*)text + 1, "%2x%2x%2x", &r, &g, &b) == 3)
        current = RGB(r, g, b);
    CColorDialog dialog(current, CC_FULLOPEN, m_frame.GetFrameWnd());
    INT_PTR answer = s_pfnRunColorDialog ? s_pfnRunColorDialog(dialog) : dialog.DoModal();
    // Cancelling leaves the option and the page unchanged.
    if (answer != IDOK) return;
    COLORREF chosen = dialog.GetColor();
    // Stored back as lowercase "#rrggbb", the same form that is parsed above, then shown on the
    // active tab.
    Options().m_strBGColor.Format("#%02x%02x%02x", GetRValue(chosen), GetGValue(chosen), GetBValue(chosen));
    OnShowBackgroundColor();
}

void CPageCommands::OnShowBackgroundColor() { SetPageBackground(GetActivePageView(), Options().m_strBGColor); }

void CPageCommands::OnShowBackgroundColorAll()
{
    // Tabs without a frame, view or window are skipped; the rest all get the current option
    // colour.
    const int tabs = m_host.TabCount();
    for (int i = 0; i < tabs; ++i) {
        CChildFrame* frame = m_tabs.GetTabFrame(i);
        if (frame && frame->m_pView && frame->m_pView->m_hWnd)
            SetPageBackground(frame->m_pView, Options().m_strBGColor);
    }
}

// Only the global flag flips; no page is recoloured here.
void CPageCommands::OnAutoShowBackground() { g_bAutoSetBG = !g_bAutoSetBG; }

void CPageCommands::OnUpdateAutoShowBackground(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, g_bAutoSetBG != 0); }

// ---- Scrolling ------------------------------------------------------------------------------

void CPageCommands::OnScrollSpeed(UINT id)
{
    CPlenqExplorerView* view = GetActivePageView();
    // The option is stored even with no active view, so tabs made later can take it; the speed is
    // the id minus a fixed base.
    Options().m_nSrSpeed = (int)id - 32970;
    if (!view) return;
    view->m_nScrollSpeed = Options().m_nSrSpeed;
    // The active view takes the speed at once and its scroll timer restarts with it.
    view->RestartScrollTimer(950);
}

void CPageCommands::OnMouseControlSpeed()
{
    Options().m_bMouseCtrlSpeed = !Options().m_bMouseCtrlSpeed;
    CPlenqExplorerView* view = GetActivePageView();
    // The timer restarts only when mouse control is turned off.
    if (!Options().m_bMouseCtrlSpeed && view) view->RestartScrollTimer(950);
}

void CPageCommands::OnUpdateMouseControlSpeed(CCmdUI* ui)
{
    m_frame.SetCmdUICheck(ui, Options().m_bMouseCtrlSpeed != 0);
}

void CPageCommands::OnAutoScrollAll()
{
    m_bAutoScrollAll = !m_bAutoScrollAll;
    CPlenqExplorerView* view = GetActivePageView();
    if (!view) return;
    // Turning the all-tabs setting off stops the timer only when the view's own auto-scroll is
    // off, so a view scrolling by itself keeps going.
    if (m_bAutoScrollAll) {
        view->RestartScrollTimer(950);
    } else if (!view->m_bAutoScroll) {
        view->StopScrollTimer();
    }
}

void CPageCommands::OnUpdateAutoScrollAll(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, m_bAutoScrollAll != 0); }

void CPageCommands::OnAutoScrollStep(UINT id)
{
    // Indexed by id minus a fixed base; with four entries only the four ids from 33053 up stay
    // inside the table.
    static const int kSteps[] = {0, 4, 2, 1};
    Options().m_nAutoScrollPage = kSteps[id - 33053];
}

// These four scroll through the focused window by a synthesized key; left and right below go
// through the active view instead.
void CPageCommands::OnScrollPageUp() { PressKey(VK_PRIOR); }
void CPageCommands::OnScrollPageDown() { PressKey(VK_NEXT); }
void CPageCommands::OnScrollPageTop() { PressKey(VK_HOME); }
void CPageCommands::OnScrollPageBottom() { PressKey(VK_END); }

void CPageCommands::OnScrollPageLeft()
{
    // TRUE scrolls left and FALSE right.
    if (CPlenqExplorerView* view = GetActivePageView()) view->ScrollPageHorizontally(TRUE);
}

void CPageCommands::OnScrollPageRight()
{
    if (CPlenqExplorerView* view = GetActivePageView()) view->ScrollPageHorizontally(FALSE);
}

// ---- The system browser's switches ----------------------------------------------------------

void CPageCommands::OnDisableAnimations()
{
    // Any value other than "yes", including a missing one, counts as not playing, so the toggle
    // writes "yes" then.
    BOOL playing = ReadRegString(HKEY_CURRENT_USER, kIeMainKey, "Play_Animations") == "yes";
    WriteRegString(HKEY_CURRENT_USER, kIeMainKey, "Play_Animations", playing ? "no" : "yes");
}

void CPageCommands::OnUpdateDisableAnimations(CCmdUI* ui)
{
    // Checked while animations are off, that is whenever the value is not exactly "yes".
    m_frame.SetCmdUICheck(ui, ReadRegString(HKEY_CURRENT_USER, kIeMainKey, "Play_Animations") != "yes");
}

void CPageCommands::OnDisableFlash()
{
    // Only the exact value 1024 counts as switched off; any other value, with other flags or none,
    // is overwritten by 1024.
    BOOL killed = ReadRegDword(HKEY_LOCAL_MACHINE, kFlashCompatibilityKey, "Compatibility Flags") == kFlashKillBit;
    WriteRegDword(HKEY_LOCAL_MACHINE, kFlashCompatibilityKey, "Compatibility Flags", killed ? 0 : kFlashKillBit);
}

void CPageCommands::OnUpdateDisableFlash(CCmdUI* ui)
{
    DWORD flags = ReadRegDword(HKEY_LOCAL_MACHINE, kFlashCompatibilityKey, "Compatibility Flags");
    m_frame.SetCmdUICheck(ui, flags == kFlashKillBit);
}

// Only the option flips; pages already open are not reloaded.
void CPageCommands::OnDisableActiveX() { Options().m_bDisDownActivex = !Options().m_bDisDownActivex; }

void CPageCommands::OnUpdateDisableActiveX(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bDisDownActivex != 0); }
