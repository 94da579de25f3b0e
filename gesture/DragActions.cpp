// The drag actions: the executors a drop on a page runs, the three drag menus, the
// drag commands, the openers of dragged links and texts, the simulated click and the saving
// of dragged text. Everything runs on the user-interface thread (a drop comes from the
// system's drag loop there), so the drag action state needs no lock.
#include "gesture/DragActions.h"
#include "gesture/PageGestures.h"
#include "gesture/DragTools.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "common/Utils.h"
#include "controls/InputDlg.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "res/resource.h"
#include "view/ChildFrame.h"
#include "view/OpenTabRequest.h"
#include "view/ControlServices.h"
#include "view/PlenqExplorerView.h"
#include <shellapi.h>
#include "res/pagecmds_res.h"
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

// The collector's kinds of a saved text line and of a line for its text page.
const int kCollectorSavedText = 14;
const int kCollectorText = 0;
const int kMaxFileDialogPath = MAX_PATH;

// Default save dialog behind g_pfnDragSaveDialog: the filter comes from the language strings and
// the chosen path comes back in path.
BOOL RunTextSaveDialog(HWND owner, const CString& proposedName, CString& path)
{
    CString filter;
    LoadLangString(filter, IDS_TEXT_FILE_FILTER);
    return RunSaveFileDialog(owner, proposedName, filter, path);
}

// Default behind g_pfnDragInputDialog; returns DoModal's result, which callers compare with IDOK.
INT_PTR RunInputDialog(CInputDlg& dialog) { return dialog.DoModal(); }

// Default behind g_pfnTrackDragMenu. Without TPM_RETURNCMD, TrackPopupMenu returns only success
// and delivers the chosen item to owner as WM_COMMAND.
UINT WINAPI TrackDragMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return (UINT)::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

// The command ids of the action indexes, from index 3 (links and texts) or 4 (images) on.
const UINT kImageCommands[] = {ID_DRAG_SHOW_URL,  ID_FILTER_DRAG_ADD_CONTENT, ID_DRAG_EDIT_URL,
                               ID_DRAG_COPY_URL,  ID_DRAG_SHOW_IMAGE,         ID_DRAG_OPEN};
// Link actions start at 3: action 3 is ID_DRAG_OPEN and action 16, the fourteenth entry, is
// ID_DRAG_EDIT_IMAGE_URL.
const UINT kLinkCommands[] = {ID_DRAG_OPEN,           ID_DRAG_OPEN_FOREGROUND,    ID_DRAG_OPEN_IN_IE,
                              ID_DRAG_OPEN_JUMP_URL,  ID_DRAG_EDIT_TEXT,          ID_DRAG_COPY_TEXT,
                              ID_DRAG_EDIT_URL,       ID_DRAG_COPY_URL,           ID_FILTER_DRAG_ADD_CONTENT,
                              ID_DRAG_ADD_TO_FAVORITES, ID_DRAG_OPEN_BACKGROUND,  ID_DRAG_OPEN_OTHER_SIDE,
                              ID_DRAG_SHOW_IMAGE,     ID_DRAG_EDIT_IMAGE_URL};
// Text actions also start at 3 and run to 16 over these fourteen entries.
const UINT kTextCommands[] = {ID_DRAG_OPEN,           ID_DRAG_OPEN_FOREGROUND,    ID_DRAG_OPEN_IN_IE,
                              ID_DRAG_SEARCH,         ID_DRAG_HIGHLIGHT,          ID_DRAG_FIND_IN_PAGE,
                              ID_DRAG_SAVE_TEXT,      ID_DRAG_AUTO_SAVE_TEXT,     ID_DRAG_EDIT_TEXT,
                              ID_DRAG_COPY_TEXT,      ID_DRAG_OPEN_SELECTED_LINKS, ID_FILTER_DRAG_ADD_CONTENT,
                              ID_DRAG_OPEN_BACKGROUND, ID_DRAG_OPEN_OTHER_SIDE};

template <size_t N>
UINT CommandOfIndex(const UINT (&table)[N], int first, int action)
{
    // Offset from the table's first action: with first 4 and action 9 the index is 5, the last
    // image entry; an action below first or past the table gives 0, and callers route nothing for
    // 0.
    int i = action - first;
    return i >= 0 && i < (int)N ? table[i] : 0;
}

// The search command with a text in the search box and a search-open mode.
void SearchDraggedText(IFrameSeam& frame, const CString& text, int mode) { frame.SearchText(text, mode); }

// GetKeyState sets the high bit of its SHORT result while the key is down, which makes it
// negative.
bool ShiftHeld() { return ::GetKeyState(VK_SHIFT) < 0; }

LONGLONG CounterNow()
{
    LARGE_INTEGER now = {};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The window under a page point of the view, when it is the view or inside it; the point in
// that window's client coordinates.
HWND ViewWindowAtPagePoint(CPlenqExplorerView* view, POINT page, POINT& client)
{
    if (!view || !view->m_hWnd) return nullptr;
    HWND pageWindow = view->GetPageWindow();
    // The page point is taken as client coordinates of the page window, or of the view itself when
    // it has none.
    POINT screen = page;
    ::ClientToScreen(pageWindow ? pageWindow : view->m_hWnd, &screen);
    HWND under = ::WindowFromPoint(screen);
    // Whatever window is topmost at that screen point must be the view or one of its descendants;
    // a window covering the page makes the function return null.
    if (!under || (under != view->m_hWnd && !::IsChild(view->m_hWnd, under))) return nullptr;
    client = screen;
    ::ScreenToClient(under, &client);
    return under;
}

}  // namespace

// A hand-built MFC message map for CPageGestures: ThisClass lets the ON_COMMAND macros name its
// handlers, and the all-zero entry ends the table.
const AFX_MSGMAP* DragCommandTable()
{
    typedef CPageGestures ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_DRAG_SHOW_URL, OnShowDraggedUrl)
        ON_COMMAND(ID_DRAG_EDIT_URL, OnEditDraggedUrl)
        ON_COMMAND(ID_DRAG_EDIT_IMAGE_URL, OnEditImageUrl)
        ON_COMMAND(ID_DRAG_EDIT_TEXT, OnEditDraggedText)
        ON_COMMAND(ID_DRAG_COPY_URL, OnCopyDraggedUrl)
        ON_COMMAND(ID_DRAG_COPY_TEXT, OnCopyDraggedText)
        ON_COMMAND(ID_DRAG_SHOW_IMAGE, OnShowImage)
        ON_COMMAND(ID_DRAG_OPEN, OnDragOpen)
        ON_COMMAND(ID_DRAG_OPEN_FOREGROUND, OnDragOpenForeground)
        ON_COMMAND(ID_DRAG_OPEN_BACKGROUND, OnDragOpenBackground)
        ON_COMMAND(ID_DRAG_OPEN_OTHER_SIDE, OnDragOpenOtherSide)
        ON_COMMAND(ID_DRAG_OPEN_IN_IE, OnDragOpenInIE)
        ON_COMMAND(ID_DRAG_OPEN_JUMP_URL, OnOpenJumpUrl)
        ON_COMMAND(ID_DRAG_SEARCH, OnDragSearch)
        ON_COMMAND(ID_DRAG_HIGHLIGHT, OnDragHighlight)
        ON_COMMAND(ID_DRAG_FIND_IN_PAGE, OnDragFindInPage)
        ON_COMMAND(ID_DRAG_OPEN_SELECTED_LINKS, OnDragOpenSelectedLinks)
        ON_COMMAND(ID_DRAG_SAVE_TEXT, OnSaveDraggedText)
        ON_COMMAND(ID_DRAG_AUTO_SAVE_TEXT, OnAutoSaveDraggedText)
        ON_COMMAND(ID_OPEN_LINK, OnOpenLink)
        ON_COMMAND(ID_OPEN_LINK_FOREGROUND, OnOpenLinkForeground)
        ON_COMMAND(ID_OPEN_LINK_BACKGROUND, OnOpenLinkBackground)
        ON_COMMAND(ID_DRAG_TEXT_TO_COLLECTOR, OnAddTextToCollector)
        ON_COMMAND(ID_DRAG_LINK_TO_COLLECTOR, OnAddLinkToCollector)
        ON_COMMAND(ID_DRAG_OPEN_FTP_URL, OnOpenFtpUrl)
        {0, 0, 0, 0, 0, nullptr}};
    // Static, so the returned pointer stays valid for the life of the program; its null base means
    // no base map is chained.
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// The executors call the dialogs and the menu only through these pointers, so assigning another
// function changes what they run.
DragSaveDialogProc g_pfnDragSaveDialog = RunTextSaveDialog;
DragInputDialogProc g_pfnDragInputDialog = RunInputDialog;
DragMenuProc g_pfnTrackDragMenu = TrackDragMenu;

// ---- The drag action state --------------------------------------------------------------------

CString CPageGestures::GetDragActionAddress() { return g_strDragAddress; }
// Both read the globals the executors set, so they return the last drag's values.
CString CPageGestures::GetDragActionText() { return g_strPageText; }

// ---- Executors ----------------------------------------------------------------------------------

namespace {

// Loads a drag menu, translates its popup, lets fill complete it and shows it at the cursor;
// the chosen command reaches the frame as a normal command.
template <class Fill>
void ShowDragMenu(IFrameSeam& frame, UINT menuId, const char* section, Fill fill)
{
    CMenu menu;
    // Nothing is shown if the menu resource fails to load or has no first popup.
    if (!menu.LoadMenu(menuId)) return;
    HMENU popup = menu.GetSubMenuHandle(0);
    if (popup) {
        TranslateMenu(popup, section);
        // fill runs after translation and before tracking, so the items it adds are not translated
        // and are in place when the menu opens.
        fill(popup);
        POINT at;
        ::GetCursorPos(&at);
        g_pfnTrackDragMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, frame.GetFrameWnd()->GetSafeHwnd());
    }
}

}  // namespace

void CPageGestures::RunImageDragAction(int action)
{
    // The image under the press point is read first, so the menu and every image command see the
    // same address; with kDragImage the open commands take the text path.
    g_strDragAddress = GetImageSrcAt(m_ptPress.x, m_ptPress.y);
    g_nDragKind = kDragImage;
    // Action 3 shows the image menu, which needs no extra items.
    if (action == 3) {
        ShowDragMenu(m_frame, IDR_DRAG_IMAGE, "MenuDragImage", [](HMENU) {});
        return;
    }
    // Actions 4 to 9 map onto kImageCommands, so action 4 routes ID_DRAG_SHOW_URL; other values do
    // nothing.
    if (UINT id = CommandOfIndex(kImageCommands, 4, action)) m_frame.RouteCommand(id);
}

void CPageGestures::RunLinkDragAction(int action, CString address, CString title)
{
    // Address and title are stored before the menu opens because the menu's commands read them
    // from these globals.
    g_strDragAddress = address;
    g_strPageText = title;
    g_nDragKind = kDragLink;
    if (action == 2) {
        ShowDragMenu(m_frame, IDR_DRAG_LINK, "MenuDragLink", [this](HMENU popup) {
            // A chosen group receives the dragged link.
            CMenu groups;
            if (groups.Attach(::GetSubMenu(popup, IDR_DRAG_LINK_GROUP_POS))) {
                m_frame.FillFeatureMenu(kMenuAddToGroup, &groups);
                groups.Detach();
            }
            MenuTarget().Set(CTabMenuTarget::kDragLinkMenu);
        });
        return;
    }
    if (UINT id = CommandOfIndex(kLinkCommands, 3, action)) m_frame.RouteCommand(id);
}

void CPageGestures::RunTextDragAction(int action, CString text)
{
    // The text is both address and page text, so URL and text commands act on the same string.
    g_strDragAddress = text;
    g_strPageText = text;
    g_nDragKind = kDragText;
    if (action == 2) {
        ShowDragMenu(m_frame, IDR_DRAG_TEXT, "MenuDragText", [this](HMENU popup) {
            CMenu engines;
            if (engines.Attach(::GetSubMenu(popup, IDR_DRAG_TEXT_SEARCH_POS))) {
                m_frame.FillFeatureMenu(kMenuSearchEngineDrop, &engines);
                engines.Detach();
            }
        });
        return;
    }
    // Actions 3 to 16 map onto kTextCommands; action 9, for example, routes ID_DRAG_SAVE_TEXT.
    if (UINT id = CommandOfIndex(kTextCommands, 3, action)) m_frame.RouteCommand(id);
}

// ---- Openers ------------------------------------------------------------------------------------

void CPageGestures::OpenDraggedLink(CString address, int mode)
{
    // Script and mail addresses skip the search, tab and new-tab paths and go straight to the
    // simulated click, so the page itself handles them.
    if (!BeginsWithScriptOrMailPrefix(address)) {
        if (IsDraggedSearchText(address)) {
            // Shift selects mode 4, the mode OnDragHighlight also uses, instead of 1.
            SearchDraggedText(m_frame, address, ShiftHeld() ? 4 : 1);
            return;
        }
        if (address.IsEmpty()) return;
        address = StripAddressQuotes(address);
        if (m_frame.ActivateTabShowingUrl(address)) return;
        // A background tab opens unless m_bSimuDragLink is set or the address ends in '#'; in
        // those cases the click below follows the link.
        if (!Options().m_bSimuDragLink && address[address.GetLength() - 1] != '#') {
            OpenTabRequest request;
            request.nOpenMode = 1;
            request.nViewMode = 2;
            request.strText = address;
            request.bActivate = FALSE;
            m_frame.OpenUrlInNewTab(request);
            return;
        }
    }
    // The page follows the link itself: a click where the drag started.
    m_ptLink = m_ptPress;
    SimulateLinkClick(mode);
}

void CPageGestures::OpenDraggedText(CString text, BOOL activate, int tabPosition)
{
    if (text.IsEmpty()) return;
    // Unlike OpenDraggedLink, script and mail text is refused with a message rather than clicked.
    if (BeginsWithScriptOrMailPrefix(text)) {
        LangMessageBox(IDS_INVALID_LINK, MB_OK);
        return;
    }
    if (IsDraggedSearchText(text)) {
        SearchDraggedText(m_frame, text, ShiftHeld() ? 4 : 1);
        return;
    }
    text = StripAddressQuotes(text);
    if (m_frame.ActivateTabShowingUrl(text)) return;
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 2;
    request.strText = text;
    request.bActivate = activate;
    request.nTabPosition = tabPosition;
    m_frame.OpenUrlInNewTab(request);
}

void CPageGestures::SimulateLinkClick(int mode)
{
    Guarded("CPageGestures::SimulateLinkClick", [&] {
        CPlenqExplorerView* view = m_frame.GetActivePageView();
        POINT client;
        HWND target = ViewWindowAtPagePoint(view, m_ptLink, client);
        // Synthesised clicks go only to the page of the active tab.
        if (!target) return;
        // The view is stamped before the clicks are posted; posted messages run later, so the
        // flags are set when the clicks arrive.
        view->m_inputTime = CounterNow();
        view->m_bUserInput = 1;
        view->m_nLinkOpenFlags = mode;
        ::PostMessageA(target, WM_LBUTTONDOWN, 0, MAKELPARAM(client.x, client.y));
        ::PostMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    });
}

void CPageGestures::OpenJumpUrl(CString address)
{
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 2;
    // Always opens in the background; the address passes through CutJumpUrl first.
    request.strText = CutJumpUrl(address);
    request.bActivate = FALSE;
    m_frame.OpenUrlInNewTab(request);
}

CString CPageGestures::GetImageSrcAt(int x, int y)
{
    CString src;
    try {
        CPlenqExplorerView* view = m_frame.GetActivePageView();
        IDispatch* document = view ? view->GetHtmlDocument() : nullptr;
        if (!document) return src;
        VARIANT hit;
        // Only a hit that is an element whose tagName is IMG gives its src; any other hit or a
        // failed call leaves the result empty.
        if (CallDispatchMethod(document, L"elementFromPoint", x, y, &hit) && hit.vt == VT_DISPATCH && hit.pdispVal) {
            if (GetDispatchString(hit.pdispVal, L"tagName") == "IMG") src = GetDispatchString(hit.pdispVal, L"src");
        }
        VariantClear(&hit);
        document->Release();
    } catch (...) {
        // Any exception is reported and the result emptied, so callers get an empty address rather
        // than a partial one.
        ReportCurrentException("CPageGestures::GetImageSrcAt");
        src.Empty();
    }
    return src;
}

// ---- Drag commands ------------------------------------------------------------------------------

void CPageGestures::OnShowDraggedUrl() { m_frame.PostStatusText(g_strDragAddress); }

void CPageGestures::OnEditDraggedUrl()
{
    CInputDlg dialog(m_frame.GetFrameWnd());
    dialog.m_bOpen = 1;
    // A missing language string falls back to the plain "URL:" prompt.
    if (!LoadLangString(dialog.m_strPrompt, IDS_DRAG_URL_PROMPT)) dialog.m_strPrompt = "URL:";
    dialog.m_strValue = g_strDragAddress;
    if (g_pfnDragInputDialog(dialog) != IDOK || dialog.m_strValue.IsEmpty()) return;
    // The edited value replaces the page text and opens in a background tab.
    g_strPageText = dialog.m_strValue;
    OpenDraggedText(dialog.m_strValue, FALSE);
}

void CPageGestures::OnEditImageUrl()
{
    // The address is re-read from the image at the press point, then the URL editor runs on it.
    g_strDragAddress = GetImageSrcAt(m_ptPress.x, m_ptPress.y);
    OnEditDraggedUrl();
}

void CPageGestures::OnEditDraggedText()
{
    CInputDlg dialog(m_frame.GetFrameWnd());
    dialog.m_bOpen = 1;
    LoadLangString(dialog.m_strPrompt, IDS_DRAG_TEXT_PROMPT);
    dialog.m_strValue = g_strPageText;
    if (g_pfnDragInputDialog(dialog) != IDOK || dialog.m_strValue.IsEmpty()) return;
    g_strPageText = dialog.m_strValue;
    OpenDraggedText(dialog.m_strValue, FALSE);
}

void CPageGestures::OnCopyDraggedUrl() { SetClipboardText(g_strDragAddress); }
void CPageGestures::OnCopyDraggedText() { SetClipboardText(g_strPageText); }

void CPageGestures::OnShowImage()
{
    CPlenqExplorerView* view = m_frame.GetActivePageView();
    POINT client;
    HWND target = ViewWindowAtPagePoint(view, m_ptPress, client);
    if (!target) return;
    // The page's context menu opens on the picture and its "H" entry shows it.
    ::PostMessageA(target, WM_RBUTTONDOWN, 0, MAKELPARAM(client.x, client.y));
    ::PostMessageA(target, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    ::keybd_event('H', 0, 0, 0);
    ::keybd_event('H', 0, KEYEVENTF_KEYUP, 0);
}

void CPageGestures::OnDragOpen()
{
    // Links go through OpenDraggedLink with mode 1; texts and images open in a background tab.
    if (g_nDragKind == kDragLink) OpenDraggedLink(g_strDragAddress, 1);
    else OpenDraggedText(g_strDragAddress, FALSE);
}

void CPageGestures::OnDragOpenForeground()
{
    if (g_nDragKind == kDragLink) OpenDraggedLink(g_strDragAddress, 2);
    else OpenDraggedText(g_strDragAddress, TRUE);
}

void CPageGestures::OnDragOpenBackground()
{
    if (g_nDragKind == kDragLink) {
        OpenDraggedLink(g_strDragAddress, 4);
        return;
    }
    CFrameOptions& o = Options();
    // m_bActiveNew is cleared only for this open and its saved value written back after it, so the
    // text tab stays in the background.
    int activeNew = o.m_bActiveNew;
    o.m_bActiveNew = 0;
    Guarded("CPageGestures::OnDragOpenBackground", [&] {
        OpenDraggedText(g_strDragAddress, FALSE);
    });
    o.m_bActiveNew = activeNew;
}

void CPageGestures::OnDragOpenOtherSide()
{
    if (g_nDragKind == kDragLink) {
        OpenDraggedLink(g_strDragAddress, 9);
        return;
    }
    // Next to the current tab, or after it when new tabs go next to it.
    OpenDraggedText(g_strDragAddress, FALSE,
                    Options().m_nNewTabPos == kNewTabNextToCurrent ? kNewTabAfterCurrent : kNewTabNextToCurrent);
}

void CPageGestures::OnDragOpenInIE()
{
    if (g_strDragAddress.IsEmpty()) return;
    // One argument, whatever blanks or quotes the address holds.
    ::ShellExecuteA(m_frame.GetFrameWnd()->GetSafeHwnd(), "open", "IEXPLORE.EXE", QuoteAsOneArgument(g_strDragAddress), "", SW_SHOWNORMAL);
}

void CPageGestures::OnOpenJumpUrl() { OpenJumpUrl(g_strDragAddress); }

void CPageGestures::OnDragSearch()
{
    if (g_strDragAddress.IsEmpty()) return;
    SearchDraggedText(m_frame, g_strDragAddress, ShiftHeld() ? 4 : 1);
}

// Highlight and find act on the page text, not the address, with modes 4 and 2.
void CPageGestures::OnDragHighlight() { SearchDraggedText(m_frame, g_strPageText, 4); }
void CPageGestures::OnDragFindInPage() { SearchDraggedText(m_frame, g_strPageText, 2); }
// Routed as a frame command so the frame's own handler opens the links.
void CPageGestures::OnDragOpenSelectedLinks() { m_frame.RouteCommand(ID_OPEN_SELECTED_LINKS); }

void CPageGestures::OnSaveDraggedText()
{
    // A copy taken before the dialog, so what is written is the text at the time of the command.
    const CString text = g_strPageText;
    if (text.IsEmpty()) return;
    // The dialog's buffer holds a path of MAX_PATH bytes with its terminator.
    CString proposed = CutToBytes(ProposeFileNameForText(text), kMaxFileDialogPath - 1);
    CString path;
    if (!g_pfnDragSaveDialog(m_frame.GetFrameWnd()->GetSafeHwnd(), proposed, path)) return;
    WriteTextToFile(path, text);
}

void CPageGestures::OnAutoSaveDraggedText()
{
    CChildFrame* tab = m_frame.GetActiveChildFrame();
    CPlenqExplorerView* view = tab ? tab->m_pView : nullptr;
    // Without an active tab and view there is no title or URL, so nothing is saved.
    if (!view) return;
    m_strCurrentSaveFolder = ProgramPaths().saveFolder;
    // With m_bCateWithSite the site's folder name and a backslash are appended, putting each
    // site's texts in their own subfolder.
    if (Options().m_bCateWithSite) m_strCurrentSaveFolder += GetSiteFolderName(view->m_strUrl) + "\\";
    CreateDirectoryChain(m_strCurrentSaveFolder);
    CString path = FreeTextFilePath(m_strCurrentSaveFolder, AutoSaveTextName(tab->m_strTitle));
    if (!WriteTextToFile(path, g_strPageText)) return;
    CString line;
    LoadLangString(line, IDS_TEXT_SAVED_AS);
    // The collector line reads prefix, path, " <= " and the page URL, of the saved-text kind.
    m_frame.AddFilterLogLine(line + path + " <= " + view->m_strUrl, kCollectorSavedText);
}

void CPageGestures::PassDropToCollector(IDataObject* data, DWORD)
{
    if (data) m_tools.DropOnCollector(data);
}

void CPageGestures::OnAddTextToCollector() { m_frame.AddFilterLogLine(g_strPageText, kCollectorText); }

void CPageGestures::OnAddLinkToCollector()
{
    // The line is the title, " => " and the address, e.g. "News => x" for a link titled News to x.
    m_frame.AddFilterLogLine(GetDragActionText() + " => " + GetDragActionAddress(), kCollectorText);
}

void CPageGestures::OnOpenFtpUrl() { m_tools.OpenDraggedFtpUrl(); }

void CPageGestures::OnOpenLink()
{
    // Each of these three opens nothing without an active page view; they differ only in the
    // argument given to OpenLinkUnderCursor.
    if (CPlenqExplorerView* view = m_frame.GetActivePageView()) view->OpenLinkUnderCursor(0);
}

void CPageGestures::OnOpenLinkForeground()
{
    if (CPlenqExplorerView* view = m_frame.GetActivePageView()) view->OpenLinkUnderCursor(1);
}

void CPageGestures::OnOpenLinkBackground()
{
    if (CPlenqExplorerView* view = m_frame.GetActivePageView()) view->OpenLinkUnderCursor(-1);
}
