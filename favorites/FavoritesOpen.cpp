// Opening favorites, the favorites messages and commands of the frame, the bar switches and
// the right clicks on favorites.
#include "favorites/Favorites.h"
#include "favorites/FavoritesMenu.h"
#include "favorites/FavoritesDb.h"
#include "favorites/SideBarPanel.h"
#include "common/FrameSeam.h"
#include "common/LinkHandOff.h"
#include "common/FrameMessages.h"
#include "common/ShellStart.h"
#include "common/RunState.h"
#include "common/Options.h"
#include "common/Utils.h"
#include "common/Language.h"
#include "controls/HalvexCustomToolbar.h"
#include "view/ChildFrame.h"
#include "view/OpenTabRequest.h"
#include "view/PageCommands.h"
#include "view/PlenqExplorerView.h"
#include "sqlite3.h"
#include <shlobj.h>
#include <shellapi.h>
#include "res/favorites_res.h"
#include "res/resource.h"
#include "res/gesture_res.h"
#include "res/pagecmds_res.h"
#include "res/session_res.h"
#include "common/Guard.h"

namespace {

// Compares the last strlen(tail) bytes. With noCase FALSE the match is exact, so ".EXE" and ".exe"
// each match only themselves and ".Exe" matches neither.
BOOL EndsWith(const CString& text, const char* tail, BOOL noCase)
{
    int n = (int)strlen(tail);
    if (text.GetLength() < n) return FALSE;
    return noCase ? text.Right(n).CompareNoCase(tail) == 0 : text.Right(n) == tail;
}

BOOL StartsNoCase(const char* text, const char* head) { return _strnicmp(text, head, strlen(head)) == 0; }

CString AppDataFolder()
{
    char path[MAX_PATH] = "";
    // Gives an empty string when the folder is not found, and the path getters then give an empty
    // path.
    if (!::SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE)) return CString();
    return path;
}

CString WideToAnsi(const wchar_t* text, int chars)
{
    // chars counts UTF-16 units and needs no terminator. The first call sizes the output, and the
    // second fills a buffer one byte larger so the text always ends in a zero.
    if (!text || chars <= 0) return CString();
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, chars, nullptr, 0, nullptr, nullptr);
    CString out;
    if (n <= 0) return out;
    std::vector<char> buffer((size_t)n + 1, 0);
    ::WideCharToMultiByte(CP_ACP, 0, text, chars, buffer.data(), n, nullptr, nullptr);
    return CString(buffer.data());
}

}  // namespace

// ---- what a target does ----------------------------------------------------------------

FavoriteOpenKind ClassifyFavoriteTarget(const char* target, BOOL openFolderOut)
{
    // A null target opens in the browser.
    if (!target) return kOpenInBrowser;
    CString t = target;
    if (EndsWith(t, ".EXE", FALSE) || EndsWith(t, ".exe", FALSE)) return kOpenShellProgram;
    if (!openFolderOut) return kOpenInBrowser;
    // The last component: after the last backslash and the last slash.
    int start = 0;
    // The loop steps by CharLen so that a trail byte equal to a slash inside a double-byte
    // character is not taken for a separator.
    for (int i = 0; i < t.GetLength(); i += CharLen((const char*)t + i))
        if (t[i] == '\\' || t[i] == '/') start = i + 1;
    CString last = t.Mid(start);
    // For example, "C:\Data\Reports" has no dot in its last component and "C:\a.b\x." ends in a
    // dot, so both count as having no extension, while "C:\x.txt" opens in the browser.
    const BOOL noExtension = last.Find('.') < 0 || last.Right(1) == ".";
    if (!noExtension) return kOpenInBrowser;
    const char* s = t;
    // A drive is a letter and a colon followed by the end or a separator, so "C:", "C:\" and
    // "d:/x" match but "C:x" does not.
    const BOOL drive = ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':' &&
                       (s[2] == '\0' || s[2] == '/' || s[2] == '\\');
    if (StartsNoCase(s, "file:") || strncmp(s, "\\\\", 2) == 0 || StartsNoCase(s, "shell:") || drive)
        return kOpenShellFolder;
    return kOpenInBrowser;
}

// ---- the other browsers' files -----------------------------------------------------------

CString Get360BookmarksPath()
{
    CString app = AppDataFolder();
    // The path stays empty when the application data folder is unknown.
    return app.IsEmpty() ? app : app + "\\360se\\data\\bookmarks.dat";
}

CString GetMaxthonFavoritesPath()
{
    CString app = AppDataFolder();
    return app.IsEmpty() ? app : app + "\\Maxthon3\\Users\\guest\\Favorite\\favdat.dat";
}

void Parse360Bookmarks(const BYTE* data, size_t size, std::vector<ForeignFavorite>& out)
{
    if (!data) return;
    size_t i = 0;
    // Each pass needs 12 bytes left for the run test, and a byte that does not start a run is
    // skipped one at a time.
    while (i + 12 <= size) {
        bool run = true;
        for (size_t k = 0; k < 12; ++k)
            if (data[i + k] != 0xFF) {
                run = false;
                break;
            }
        if (!run) {
            ++i;
            continue;
        }
        // A UTF-16 title 12 bytes after the run, an ANSI address 532 bytes after it; both must
        // end inside the file.
        const size_t titleAt = i + 12, urlAt = i + 532;
        size_t titleEnd = titleAt;
        while (titleEnd + 1 < size && (data[titleEnd] || data[titleEnd + 1])) titleEnd += 2;
        size_t urlEnd = urlAt;
        while (urlEnd < size && data[urlEnd]) ++urlEnd;
        // A record whose title or address runs to the end of the data without a terminator is not
        // added.
        if (titleEnd + 1 < size && urlEnd < size) {
            ForeignFavorite f;
            // The buffer holds one extra zero unit, and the copied byte count is always even
            // because titleEnd moves in steps of 2.
            std::vector<wchar_t> title((titleEnd - titleAt) / 2 + 1, 0);
            memcpy(title.data(), data + titleAt, titleEnd - titleAt);
            f.title = WideToAnsi(title.data(), (int)((titleEnd - titleAt) / 2));
            f.url = CString((const char*)data + urlAt, (int)(urlEnd - urlAt));
            out.push_back(f);
        }
        // The next search begins 533 bytes after the run's start, whether or not a record was
        // added. For example, a run at 0 resumes the scan at 533.
        i += 533;
    }
}

BOOL Read360Bookmarks(const char* path, std::vector<ForeignFavorite>& out)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD size = ::GetFileSize(file, nullptr);
    BOOL ok = FALSE;
    // Files of 64 MB or more are not read. A zero-size file gets a one-byte buffer so data() is
    // valid, and read stays 0.
    if (size != INVALID_FILE_SIZE && size < 64 * 1024 * 1024) {
        std::vector<BYTE> data(size ? size : 1);
        DWORD read = 0;
        if (::ReadFile(file, data.data(), size, &read, nullptr)) {
            // Only the bytes actually read are parsed. TRUE means the read worked, even if no
            // record was found.
            Parse360Bookmarks(data.data(), read, out);
            ok = TRUE;
        }
    }
    ::CloseHandle(file);
    return ok;
}

BOOL ReadMaxthonFavorites(const char* path, std::vector<ForeignFavorite>& out)
{
    if (!path || !*path) return FALSE;
    sqlite3* db = nullptr;
    // sqlite3_open_v2 takes a UTF-8 file name, so the ANSI path is converted first.
    CString utf8 = AnsiToUtf8(path);
    if (sqlite3_open_v2(utf8, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite can hand back a connection even when the open fails, so it is closed here.
        if (db) sqlite3_close(db);
        return FALSE;
    }
    sqlite3_stmt* statement = nullptr;
    BOOL ok = sqlite3_prepare_v2(db, "select * from MyFavNodes;", -1, &statement, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        // A row with fewer than five columns ends the loop. Columns 2, 3 and 4 are read as kind,
        // title and address.
        if (sqlite3_column_count(statement) < 5) break;
        const unsigned char* kind = sqlite3_column_text(statement, 2);
        if (!kind || strcmp((const char*)kind, "1") != 0) continue;
        const wchar_t* title = (const wchar_t*)sqlite3_column_text16(statement, 3);
        // The byte count is taken after sqlite3_column_text16, so it is the UTF-16 length, and
        // halving it gives the unit count for WideToAnsi.
        int titleBytes = sqlite3_column_bytes16(statement, 3);
        const wchar_t* url = (const wchar_t*)sqlite3_column_text16(statement, 4);
        int urlBytes = sqlite3_column_bytes16(statement, 4);
        if (!title || !url) continue;
        ForeignFavorite f;
        f.title = WideToAnsi(title, titleBytes / 2);
        f.url = WideToAnsi(url, urlBytes / 2);
        // A row whose address converts to empty is skipped, while an empty title is kept.
        if (f.url.IsEmpty()) continue;
        out.push_back(f);
    }
    if (statement) sqlite3_finalize(statement);
    sqlite3_close(db);
    // The result only says whether the query prepared, so a file with no favorites still succeeds.
    return ok;
}

// ---- the part -----------------------------------------------------------------------------

// The reorder worker stops setting the flag (favorites/FavoritesOrder.cpp).
void ForgetFavoritesChangedFlag(int* flag);

CFavorites::~CFavorites()
{
    // The reorder worker is told to stop writing m_nFavoritesChanged before this object's memory
    // is released.
    ForgetFavoritesChangedFlag(&m_nFavoritesChanged);
    if (m_pFavMenuDropTarget) {
        // The menu may still hold references to the drop target, so its owner pointer is cleared
        // before the release.
        m_pFavMenuDropTarget->m_pOwner = nullptr;
        m_pFavMenuDropTarget->Release();
    }
    m_pFavMenuDropTarget = nullptr;
}

CFrameOptions& CFavorites::Options() { return m_frame.FrameOptions(); }

HWND CFavorites::FrameWindow()
{
    CWnd* frame = m_frame.GetFrameWnd();
    return frame ? frame->GetSafeHwnd() : nullptr;
}

void CFavorites::CutMenuText(CString& text) { CutMenuTextTo(text, Options().m_nMenuSize); }

BOOL CFavorites::ResolveShortcut(const char* shortcutPath, char* target260)
{
    return ResolveShortcutTo(FrameWindow(), shortcutPath, target260);
}

// ---- messages and commands -------------------------------------------------------------

BOOL CFavorites::HandleFavoritesMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_INITMENUPOPUP: {
        // After the frame's own handling.
        BOOL handled = m_host.RunFrameMessageMap(message, wParam, lParam, result);
        if (!HIWORD(lParam)) FillFavoritesPlaceholder((HMENU)wParam);
        (void)handled;
        *result = 0;
        return TRUE;
    }
    case WM_MENUGETOBJECT:
        *result = OnMenuGetObject((MENUGETOBJECTINFO*)lParam);
        return TRUE;
    case WM_MENUDRAG:
        *result = OnMenuDrag((UINT)wParam, (HMENU)lParam);
        return TRUE;
    case WM_MENURBUTTONUP:
        OnMenuRButtonUp((UINT)wParam, (HMENU)lParam);
        *result = 0;
        return TRUE;
    case WM_NOTIFY: {
        auto* header = (NMHDR*)lParam;
        if (!header || (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW)) return FALSE;
        // Only tooltip text requests are taken here; other notifications go on to the frame.
        return OnFavoritesBarToolTip(header, result);
    }
    case WM_DESTROY:
        // The side bar's panel, the bars' button records and the menu drop target go with
        // the window.
        DestroySideBarPanel();
        // The bars' buttons and their records are cleared while the bars still exist.
        ClearFavoritesBar(m_host.LinksBar(), ID_VIEW_LINKS);
        ClearFavoritesBar(m_host.FavoritesBar(), ID_VIEW_FAVBAR);
        // The pointer is set to null here, so the destructor does not release it a second time.
        if (m_pFavMenuDropTarget) {
            m_pFavMenuDropTarget->m_pOwner = nullptr;
            m_pFavMenuDropTarget->Release();
            m_pFavMenuDropTarget = nullptr;
        }
        // FALSE lets the frame carry on with its own WM_DESTROY handling.
        return FALSE;
    case WM_UNINITMENUPOPUP:
    case WM_MENUCOMMAND:
        *result = 1;
        return TRUE;
    }
    return FALSE;
}

void CFavorites::OnFavoritesButton()
{
    HMENU menu = GetFavoritesMenu();
    RECT bar = {};
    // Nothing opens without a menu, the address bar's rectangle and the cursor position.
    if (!menu || !::IsMenu(menu) || !m_host.GetAddressBarRect(bar)) return;
    POINT cursor = {};
    if (!::GetCursorPos(&cursor)) return;
    // Its items can be dragged, as from the button's arrow.
    SetDragDropStyle(menu);
    // The menu drops at the cursor's x, just below the address bar.
    m_host.TrackBarMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, cursor.x, bar.bottom);
}

void CFavorites::OnFavoritesBarFolder(UINT id) { OnBarFolder(m_host.FavoritesBar(), id); }
void CFavorites::OnLinksBarFolder(UINT id) { OnBarFolder(m_host.LinksBar(), id); }
// Commands in the ignored range are accepted and do nothing.
void CFavorites::OnIgnoredFavoritesItem(UINT) {}

// The bars' own switches (32866, 32953) are the bands' (frame/BarCommands.cpp). The side
// bar's rows follow the favorites' (favorites/SideBar.cpp); the Favorites button's command
// drops the favorites menu (its arrow's drop-down is frame/BarCommands.cpp's): only its
// check follows the favorites panel.
BEGIN_MESSAGE_MAP(CFavorites, CCmdTarget)
    ON_COMMAND_RANGE(ID_FAVORITE_FIRST, ID_FAVORITE_LAST, OnFavoriteCommand)
    ON_COMMAND_RANGE(ID_FAVBAR_FOLDER_FIRST, ID_FAVBAR_FOLDER_LAST, OnFavoritesBarFolder)
    ON_COMMAND_RANGE(ID_LINKS_FOLDER_FIRST, ID_LINKS_FOLDER_LAST, OnLinksBarFolder)
    ON_COMMAND_RANGE(ID_FAVORITES_IGNORED_FIRST, ID_FAVORITES_IGNORED_LAST, OnIgnoredFavoritesItem)
    ON_COMMAND(ID_ADD_TO_FAVORITES, OnAddToFavorites)
    ON_COMMAND(ID_ADD_TAB_TO_FAVORITES, OnAddTabToFavorites)
    ON_COMMAND(ID_DRAG_ADD_TO_FAVORITES, OnAddDraggedLinkToFavorites)
    ON_COMMAND(ID_ORGANIZE_FAVORITES, OnOrganizeFavorites)
    ON_COMMAND(ID_IMPORT_FAVORITES, OnImportFavorites)
    ON_COMMAND(ID_EXPORT_FAVORITES, OnExportFavorites)
    ON_COMMAND(ID_RESET_FAVORITES_ORDER, OnResetFavoritesOrder)
    ON_COMMAND(ID_UPLOAD_MOBILE_FAVORITES, OnUploadMobileFavorites)
    ON_COMMAND_RANGE(ID_PANEL_HISTORY, ID_PANEL_HISTORY, OnSideBarPanel)
    ON_COMMAND_RANGE(ID_PANEL_FAVORITES, ID_PANEL_FAVORITES, OnSideBarPanel)
    ON_COMMAND_RANGE(ID_PANEL_FOLDER, ID_PANEL_FOLDER, OnSideBarPanel)
    ON_COMMAND_RANGE(ID_PANEL_RESOURCE, ID_PANEL_RESOURCE, OnSideBarPanel)
    ON_UPDATE_COMMAND_UI(ID_PANEL_HISTORY, OnUpdateSideBarPanel)
    ON_UPDATE_COMMAND_UI(ID_PANEL_FAVORITES, OnUpdateSideBarPanel)
    ON_UPDATE_COMMAND_UI(ID_PANEL_FOLDER, OnUpdateSideBarPanel)
    ON_UPDATE_COMMAND_UI(ID_PANEL_RESOURCE, OnUpdateSideBarPanel)
    ON_COMMAND(ID_FAVORITES_BUTTON, OnFavoritesButton)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_BUTTON, OnUpdateSideBarPanel)
END_MESSAGE_MAP()

CString CFavorites::GetMenuItemTarget(UINT id, HMENU menu, BOOL resolveUrl)
{
    // Searches by command id, first in the given menu and then in the main menu. The first
    // owner-drawn record that has a target wins.
    CString target;
    CMenu* main = m_frame.GetMainMenu();
    HMENU menus[2] = {menu, main ? main->m_hMenu : nullptr};
    for (HMENU m : menus) {
        if (!m || !::IsMenu(m)) continue;
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_DATA;
        // A lookup by command also searches submenus, so items in nested folders are found.
        if (!::GetMenuItemInfoA(m, id, FALSE, &mii) || !(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData) continue;
        auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
        if (record->m_pszTarget) {
            target = record->m_pszTarget;
            break;
        }
    }
    if (target.IsEmpty()) {
        // A bar button whose menu item is gone keeps its own record.
        for (CHalvexCustomToolbar* bar : {&m_host.LinksBar(), &m_host.FavoritesBar()}) {
            // If no menu item has the target, the bars' button records are searched, links bar
            // first.
            int index = bar->m_hWnd ? (int)bar->SendMessage(TB_COMMANDTOINDEX, id) : -1;
            TBBUTTON b = {};
            if (index >= 0 && bar->SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&b) && b.dwData) {
                auto* record = reinterpret_cast<COwnerDrawMenuItem*>(b.dwData);
                if (record->m_pszTarget) {
                    target = record->m_pszTarget;
                    break;
                }
            }
        }
    }
    // With resolveUrl, a .url file in any letter case gives its address instead of its path.
    if (resolveUrl && EndsWith(target, ".url", TRUE)) target = ReadInternetShortcutUrl(target);
    return target;
}

void CFavorites::OnFavoriteCommand(UINT id)
{
    // The target is passed without resolving, so OpenFavoriteItem can read a .url's Property flags
    // as well.
    CString target = GetMenuItemTarget(id, GetFavoritesMenu(), FALSE);
    if (!target.IsEmpty()) OpenFavoriteItem(id, target, -1);
}

void CFavorites::OpenFavoriteItem(UINT, CString target, int downloadFlags)
{
    if (EndsWith(target, ".url", TRUE)) {
        // A .url's Property value replaces the caller's flags, and is -1 when the file has none.
        downloadFlags = (int)::GetPrivateProfileIntA("InternetShortcut", "Property", -1, target);
        target = ReadInternetShortcutUrl(target);
    }
    // .lnk is matched only in lower case.
    if (EndsWith(target, ".lnk", FALSE)) {
        char resolved[MAX_PATH] = "";
        if (ResolveShortcut(target, resolved)) {
            // A shortcut that resolves without a path becomes a UNC name built from its file name.
            // For example, "C:\Fav\server.lnk" gives "\\server".
            if (resolved[0]) {
                target = resolved;
            } else {
                CString base = target.Left(target.GetLength() - 4);
                int slash = base.ReverseFind('\\');
                target = "\\\\" + base.Mid(slash + 1);
            }
        } else {
            // A shortcut that cannot be resolved opens a blank page.
            target = "about:blank";
        }
    }
    if (target.IsEmpty()) return;
    switch (ClassifyFavoriteTarget(target, Options().m_bOpenFolderOut)) {
    case kOpenShellProgram:
    case kOpenShellFolder:
        FrameShellExecute(FrameWindow(), "open", target, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    default:
        break;
    }
    // The link hand-off gets the target first, and if it takes it, nothing else opens.
    if (m_links.OpenLinkTarget(target, TRUE)) return;
    CChildFrame* active = m_frame.GetActiveChildFrame();
    // The active view navigates in place unless favorites open in a new window or Ctrl is down,
    // which GetKeyState reports as a negative value.
    if (active && active->m_pView && !g_bFavInNewWindow && ::GetKeyState(VK_CONTROL) >= 0) {
        active->m_pView->Navigate(target);
        return;
    }
    OpenTabRequest request;
    request.nOpenMode = kOpenTabAndShow;
    request.nViewMode = kViewAddress;
    request.strText = target;
    // The flags hold from the tab's first page on.
    request.nDownloadFlags = downloadFlags;
    CChildFrame* tab = m_frame.OpenUrlInNewTab(request);
    if (!tab) return;
    // The address text is set when new tabs become active or when this tab is the only one open.
    if (Options().m_bActiveNew || m_host.IsOnlyOpenTab(tab)) m_frame.SetAddressText(target);
}

LRESULT CFavorites::OnFavoritesChanged(WPARAM source, LPARAM)
{
    RebuildFavoritesMenu();
    // The favorites panel, unless the change came from it.
    if (source != 2 && IsSideBarPanel(761)) m_pSideBarPanel->Refresh(TRUE);
    return 0;
}

LRESULT CFavorites::OnOpenFavoriteFile(WPARAM path, LPARAM postPending)
{
    // With postPending 1, path is not read: the collected change source is posted and then reset
    // to 0.
    if (postPending == 1) {
        ::PostMessage(FrameWindow(), WM_FAVORITES_CHANGED, (WPARAM)m_nFavoritesChanged, 0);
        m_nFavoritesChanged = 0;
        m_host.ResetIdlePasses();
        return 0;
    }
    const char* text = (const char*)path;
    if (!text || !*text) return 0;
    CString file = text;
    // A .url opens by its address with download flags 0.
    if (EndsWith(file, ".url", TRUE)) {
        OpenFavoriteItem(0, ReadInternetShortcutUrl(file), 0);
        return 0;
    }
    char resolved[MAX_PATH] = "";
    // Any other file opens only when it resolves to a non-empty path; otherwise a message box is
    // shown.
    if (ResolveShortcut(file, resolved) && resolved[0]) OpenFavoriteItem(0, resolved, 0);
    else ShowMessageBox("无效链接");
    return 0;
}

// ---- the bars --------------------------------------------------------------------------

void CFavorites::OnToggleLinksBar() { m_host.ToggleBand(ID_VIEW_LINKS); }
void CFavorites::OnToggleFavoritesBar() { m_host.ToggleBand(ID_VIEW_FAVBAR); }

void CFavorites::OnBarFolder(CHalvexCustomToolbar& bar, UINT id)
{
    if (!bar.m_hWnd) return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(bar.m_hWnd, &cursor);
    int index = bar.HitTestButton(cursor);
    // The button under the cursor wins, and the button of the command is used only when the cursor
    // is on none.
    if (index < 0) index = (int)bar.SendMessage(TB_COMMANDTOINDEX, id);
    TBBUTTON b = {};
    if (index < 0 || !bar.SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&b) || !b.dwData) return;
    // The record's folder menu drops 1 pixel below the button, at its left edge in screen
    // coordinates.
    HMENU menu = reinterpret_cast<COwnerDrawMenuItem*>(b.dwData)->GetFolderMenu();
    if (!menu || !::IsMenu(menu)) return;
    RECT rc = {};
    bar.SendMessage(TB_GETITEMRECT, (WPARAM)index, (LPARAM)&rc);
    ::MapWindowPoints(bar.m_hWnd, nullptr, (POINT*)&rc, 2);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN, rc.left, rc.bottom + 1, 0, FrameWindow(), nullptr);
}

// Removes the favorite from the Favorites menu by command. For bar 1 (links) or bar 2 (favorites),
// it also removes the button at buttonIndex, its record and its text; any other bar value stops
// after the menu.
void CFavorites::RemoveFavoriteItem(COwnerDrawMenuItem* item, UINT id, int buttonIndex, int bar)
{
    if (HMENU menu = GetFavoritesMenu()) {
        FreeOwnerDrawMenuItem(menu, id, FALSE);
        ::DeleteMenu(menu, id, MF_BYCOMMAND);
    }
    // The caller's item is deleted here. The button's record is deleted only when it is a
    // different object, so nothing is freed twice.
    if (item) delete item;
    CHalvexCustomToolbar& toolbar = bar == 1 ? m_host.LinksBar() : m_host.FavoritesBar();
    CStringArray& texts = bar == 1 ? m_linksBarTexts : m_favoritesBarTexts;
    if (bar != 1 && bar != 2 || !toolbar.m_hWnd || buttonIndex < 0) return;
    TBBUTTON b = {};
    if (toolbar.SendMessage(TB_GETBUTTON, (WPARAM)buttonIndex, (LPARAM)&b)) {
        if (b.dwData && (COwnerDrawMenuItem*)b.dwData != item) delete (COwnerDrawMenuItem*)b.dwData;
        toolbar.RemoveRecord(id);
        toolbar.SendMessage(TB_DELETEBUTTON, (WPARAM)buttonIndex);
        // The text array is kept parallel to the buttons by index.
        if (buttonIndex < texts.GetSize()) texts.RemoveAt(buttonIndex);
    }
    FitBarBand(bar == 1 ? ID_VIEW_LINKS : ID_VIEW_FAVBAR);
}

void CFavorites::OnMenuRButtonUp(UINT position, HMENU menu)
{
    Guarded("CFavorites::OnMenuRButtonUp", [&] {
        UINT id = ::GetMenuItemID(menu, (int)position);
        POINT cursor;
        ::GetCursorPos(&cursor);
        if (id >= ID_FAVORITE_FIRST && id <= ID_FAVORITE_LAST) {
            CString target = GetMenuItemTarget(id, menu, FALSE);
            if (target.IsEmpty()) return;
            UINT chosen = ShowShellContextMenu(FrameWindow(), target, cursor.x, cursor.y, TRUE, FALSE, 0);
            // When command 18 is chosen and the target no longer exists, the item is removed. The
            // bar is whichever toolbar knows the id, links bar first, or 0 when neither does.
            if (chosen == 18 && !PathExists(target)) {
                int bar = 0, index = (int)m_host.LinksBar().SendMessage(TB_COMMANDTOINDEX, id);
                if (index >= 0) bar = 1;
                else if ((index = (int)m_host.FavoritesBar().SendMessage(TB_COMMANDTOINDEX, id)) >= 0) bar = 2;
                RemoveFavoriteItem(nullptr, id, index, bar);
            }
        } else if (id >= 24576 && id <= 24831 && !Options().m_bGroupMenuShowMember) {
            // While the group menus do not list their members, a popup of the group's members.
            m_host.ShowGroupMemberPopup((int)(id - 24576), cursor);
        } else if (id >= ID_UP_MENU_FIRST && id <= ID_UP_MENU_LAST) {
            // An address of the Up list opens in a new tab, as its Ctrl click does.
            const CString address = CPageCommands::GetUpListAddress(id);
            if (address.IsEmpty()) return;
            OpenTabRequest request;
            request.strText = address;
            request.bActivate = FALSE;
            m_frame.OpenUrlInNewTab(request);
        } else if (id == 32808) {
            // The active page's images switched; the menu stays open.
            if (CPlenqExplorerView* view = m_frame.GetActivePageView()) {
                // Bit 0x10 is toggled, so choosing the item twice restores the flags.
                view->m_dwDlFlags ^= 0x10;
                view->ApplyDownloadFlags();
                view->Reload();
            }
            return;
        } else if (id != (UINT)-1 && id != 0) {
            ::PostMessage(FrameWindow(), WM_COMMAND, id, 0);
        } else {
            // An id of -1 (a submenu) or 0 does nothing and leaves the menu open.
            return;
        }
        ::SendMessage(FrameWindow(), WM_CANCELMODE, 0, 0);
    });
}

BOOL CFavorites::OnFavoritesBarRightClick(HWND window, POINT screen)
{
    CHalvexCustomToolbar& linksBar = m_host.LinksBar();
    CHalvexCustomToolbar& favoritesBar = m_host.FavoritesBar();
    // Any window other than the links bar is taken to be the favorites bar.
    const bool links = window == linksBar.m_hWnd;
    CHalvexCustomToolbar& bar = links ? linksBar : favoritesBar;
    POINT client = screen;
    ::ScreenToClient(window, &client);
    UINT id = 0;
    const int index = bar.HitTestButton(client, &id);
    // FALSE when no button with a command is under the point, leaving the click unhandled.
    if (index < 0 || !id) return FALSE;
    return Guarded("CFavorites::OnFavoritesBarRightClick", TRUE, [&]() -> BOOL {
        CString path;
        const bool folder = links ? (id >= ID_LINKS_FOLDER_FIRST && id <= ID_LINKS_FOLDER_LAST)
                                  : (id >= ID_FAVBAR_FOLDER_FIRST && id <= ID_FAVBAR_FOLDER_LAST);
        if (folder) {
            CString base;
            if (links) {
                base = Options().m_strLinkPath;
                // A links path starting with ".\" is relative: the ".\" is replaced by the program
                // folder.
                if (base.Left(2) == ".\\") base = m_frame.ProgramFolder() + base.Mid(2);
            } else {
                GetFavoritesFolder(base);
            }
            if (!base.IsEmpty() && base.Right(1) != "\\") base += "\\";
            const CStringArray& texts = links ? m_linksBarTexts : m_favoritesBarTexts;
            // A folder button maps to its path through its index in the bar's text array. An index
            // past the array's end leaves the path empty, and the click is taken without a menu.
            if (index < texts.GetSize()) path = base + texts[index];
        } else {
            path = GetMenuItemTarget(id, GetFavoritesMenu(), FALSE);
        }
        if (path.IsEmpty()) return TRUE;
        // Bit 0 is set when the links bar is visible and bit 1 when the favorites bar is. For
        // example, both visible gives 3 and only the favorites bar gives 2.
        const int state = 3 - (linksBar.IsWindowVisible() ? 0 : 1) - 2 * (favoritesBar.IsWindowVisible() ? 0 : 1);
        UINT chosen = ShowShellContextMenu(FrameWindow(), path, screen.x, screen.y, FALSE, TRUE, state);
        if (chosen == 18 && !PathExists(path)) RemoveFavoriteItem(nullptr, id, index, links ? 1 : 2);
        else if (chosen == ID_VIEW_LINKS || chosen == ID_VIEW_FAVBAR) ::PostMessage(FrameWindow(), WM_COMMAND, chosen, 0);
        return TRUE;
    });
}

BOOL CFavorites::OnFavoritesBarToolTip(NMHDR* header, LRESULT* result)
{
    CHalvexCustomToolbar* bar = nullptr;
    // The bar is the one whose tooltip control sent the request.
    for (CHalvexCustomToolbar* b : {&m_host.LinksBar(), &m_host.FavoritesBar()})
        if (b->m_hWnd && header->hwndFrom == (HWND)b->SendMessage(TB_GETTOOLTIPS)) bar = b;
    if (!bar) return FALSE;
    const bool done = Guarded("CFavorites::OnFavoritesBarToolTip", false, [&] {
        const UINT id = (UINT)header->idFrom;
        const int index = (int)bar->SendMessage(TB_COMMANDTOINDEX, id);
        TBBUTTON b = {};
        // When the button is not found, done is true and the notification is left unhandled.
        if (index < 0 || !bar->SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&b)) return true;
        const auto* record = reinterpret_cast<const COwnerDrawMenuItem*>(b.dwData);
        CString tip;
        if (id >= ID_FAVORITE_FIRST && id <= ID_FAVORITE_LAST) {
            // A favorite shows its address; a file that is no Internet shortcut has none.
            CString target = record && record->m_pszTarget ? record->m_pszTarget : "";
            if (EndsWith(target, ".url", TRUE)) tip = ReadInternetShortcutUrl(target);
        } else if (bar == &m_host.FavoritesBar() && id >= ID_FAVBAR_FOLDER_FIRST && id <= ID_FAVBAR_FOLDER_LAST) {
            // A folder of the favorites bar shows its name.
            if (record && record->m_pszText) tip = record->m_pszText;
            else if (index < m_favoritesBarTexts.GetSize()) tip = m_favoritesBarTexts[index];
        }
        // The tip control takes at most 1023 characters; a cut never splits a character.
        int keep = tip.GetLength();
        // The size of m_szFavoriteTip bounds the copy. If the last kept byte would split a
        // double-byte character, one more byte is dropped.
        if (keep >= (int)sizeof m_szFavoriteTip) {
            keep = (int)sizeof m_szFavoriteTip - 1;
            if (!IsCharBoundary(tip, keep)) --keep;
        }
        memcpy(m_szFavoriteTip, (const char*)tip, (size_t)keep);
        m_szFavoriteTip[keep] = 0;
        if (header->code == TTN_NEEDTEXTA) {
            auto* info = (NMTTDISPINFOA*)header;
            info->hinst = nullptr;
            info->lpszText = m_szFavoriteTip;
        } else {
            auto* info = (NMTTDISPINFOW*)header;
            // The wide text is converted from the ANSI copy, and a failed conversion shows an
            // empty tip.
            if (!::MultiByteToWideChar(CP_ACP, 0, m_szFavoriteTip, -1, m_wszFavoriteTip,
                                        (int)(sizeof m_wszFavoriteTip / sizeof m_wszFavoriteTip[0])))
                m_wszFavoriteTip[0] = 0;
            info->hinst = nullptr;
            info->lpszText = m_wszFavoriteTip;
        }
        return false;
    });
    if (done) return FALSE;
    if (result) *result = 0;
    return TRUE;
}

// ---- the shell's context menu ------------------------------------------------------------

UINT ShowShellContextMenu(HWND window, const char* path, int x, int y, BOOL recurse, BOOL barSwitches, int barState)
{
    // An empty path, or one that cannot be made full or converted, gives 0 with no menu shown.
    if (!path || !*path) return 0;
    char full[MAX_PATH] = "";
    if (!::GetFullPathNameA(path, MAX_PATH, full, nullptr)) return 0;
    wchar_t wide[MAX_PATH] = L"";
    if (!::MultiByteToWideChar(CP_ACP, 0, full, -1, wide, MAX_PATH)) return 0;
    UINT chosen = 0;
    IShellFolder* desktop = nullptr;
    IShellFolder* parent = nullptr;
    IContextMenu* context = nullptr;
    LPITEMIDLIST pidl = nullptr;
    HMENU popup = nullptr;
    try {
        if (FAILED(::SHGetDesktopFolder(&desktop)) || !desktop) throw 0;
        if (FAILED(desktop->ParseDisplayName(window, nullptr, wide, nullptr, &pidl, nullptr)) || !pidl) throw 0;
        // The last id of the list names the item inside its parent.
        LPITEMIDLIST last = pidl;
        // Walks the list by cb up to its zero terminator. For a list with a single id, last stays
        // the first id.
        for (LPITEMIDLIST next = pidl; next->mkid.cb; next = (LPITEMIDLIST)((BYTE*)next + next->mkid.cb)) last = next;
        USHORT saved = last->mkid.cb;
        // The child list is the last id followed by a 2-byte zero terminator.
        LPITEMIDLIST child = (LPITEMIDLIST)::CoTaskMemAlloc(saved + 2);
        if (!child) throw 0;
        memcpy(child, last, saved);
        *(USHORT*)((BYTE*)child + saved) = 0;
        last->mkid.cb = 0;  // pidl now names the parent
        // For an item directly under the desktop the parent list is empty, and the desktop itself
        // serves as the parent.
        HRESULT hr = pidl->mkid.cb ? desktop->BindToObject(pidl, nullptr, IID_IShellFolder, (void**)&parent)
                                   : desktop->QueryInterface(IID_IShellFolder, (void**)&parent);
        // cb is restored so that pidl is freed whole.
        last->mkid.cb = saved;
        LPCITEMIDLIST items[1] = {child};
        if (SUCCEEDED(hr) && parent)
            hr = parent->GetUIObjectOf(window, 1, items, IID_IContextMenu, nullptr, (void**)&context);
        ::CoTaskMemFree(child);
        if (FAILED(hr) || !context) throw 0;
        popup = ::CreatePopupMenu();
        // Shell commands get ids from 1 to 0x7FFF, so 0 can only mean nothing was chosen.
        if (!popup || FAILED(context->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE))) throw 0;
        if (barSwitches) {
            ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(popup, MF_STRING | (barState >= 2 ? MF_CHECKED : 0), ID_VIEW_FAVBAR, "收藏夹栏");
            ::AppendMenuA(popup, MF_STRING | ((barState == 1 || barState == 3) ? MF_CHECKED : 0), ID_VIEW_LINKS,
                          "链接栏");
        }
        chosen = (UINT)::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | (recurse ? 0x0001 /*TPM_RECURSE*/ : 0),
                                        x, y, 0, window, nullptr);
        // Bar switches are returned without running. Any other id is invoked at shell offset
        // chosen - 1; for example, chosen 5 invokes offset 4.
        if (chosen && chosen != ID_VIEW_LINKS && chosen != ID_VIEW_FAVBAR) {
            CMINVOKECOMMANDINFO invoke = {};
            invoke.cbSize = sizeof invoke;
            invoke.hwnd = window;
            invoke.lpVerb = MAKEINTRESOURCEA(chosen - 1);
            invoke.nShow = SW_SHOWNORMAL;
            context->InvokeCommand(&invoke);
        }
    } catch (int) {
        // The shell refused one of the steps above: no menu, nothing chosen.
        chosen = 0;
    } catch (...) {
        ReportCurrentException("ShowShellContextMenu");
        chosen = 0;
    }
    // Every object is released whether or not a step failed.
    if (popup) ::DestroyMenu(popup);
    if (context) context->Release();
    if (parent) parent->Release();
    if (pidl) ::CoTaskMemFree(pidl);
    if (desktop) desktop->Release();
    return chosen;
}
