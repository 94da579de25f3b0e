// The frame's commands on its bars as a whole: bands shown, hidden and locked, the right
// click on the rebar and its bars, the drop-down menus of toolbar buttons with an arrow, the
// secure-page icon and the restore and minimise buttons of the active tab window.
#include "frame/BarCommands.h"
#include "res/search_res.h"
#include "frame/MainFrame.h"
#include "frame/BandLayout.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "controls/OwnerDrawMenu.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <string>
#include "res/frame_res.h"
#include "res/favorites_res.h"
#include "res/view_res.h"
#include "res/session_res.h"
#include "res/tabs_res.h"
#include "res/resource.h"
#include "res/pagecmds_res.h"
#include "res/proxy_res.h"
#include "res/pagetools_res.h"
#include "res/options_res.h"
#include "res/clean_res.h"
#include "res/filter_res.h"
#include "res/extools_res.h"
#include "frame/CommandRoute.h"
#include "pagetools/PageTools.h"
#include "common/Guard.h"

// Set by ShowDropDownMenu from an entry's nonzero mode just before its popup is tracked; nothing
// here resets it, so the last nonzero mode stays.
int g_nEngineMenuMode = 0;

namespace {

// The string shown instead of restoring or minimising while any tab is protected.
const UINT kStringProtectedTabs = 779;
// Child-window state after the user restored or minimised a tab.
const int kChildRestoredByUser = 3;
// Items of the travel lists count up from here; the chosen one goes id - 31743 steps.
const UINT kGoButton = IDOK;

// Buttons whose drop-down opens a menu; the main-menu popups are File 0, View 2, Favorites
// 3, Groups 4 and Tools 5.
const DropDownEntry kDropDownTable[] = {
    {ID_ENABLE_PROXY, -1, kDropProxyServers, 0, 0, kPlaceBelow, 0, FALSE},
    {ID_ENABLE_WEB_PROXY, -1, kDropWebProxy, 0, 0, kPlaceBelow, 0, FALSE},
    {kGoButton, 1, kDropWebProxy, 0, 0, kPlaceBelow, 0, FALSE},
    {kGoButton, 0, kDropMainPopup, 5, 15, kPlaceBelow, 2, FALSE},
    {ID_SEARCH, -1, kDropMainPopup, 5, 15, kPlaceBelow, 1, FALSE},
    {ID_GO_BACK, -1, kDropTravelLog, 0, 0, kPlaceBelow, 0, FALSE},
    {ID_GO_FORWARD, -1, kDropTravelLog, 0, 0, kPlaceBelow, 0, FALSE},
    {ID_TOOLS_MAIL, -1, kDropMailClients, 0, 0, kPlaceBelow, 0, FALSE},
    {ID_EDIT_PAGE, -1, kDropEditors, 0, 0, kPlaceBelow, 0, FALSE},
    {ID_TAB_CLOSE_ALL, -1, kDropMainPopup, 0, 11, kPlaceBelow, 0, FALSE},
    {ID_VIEW_SAVE_AS, -1, kDropMainPopup, 0, 7, kPlaceBelow, 0, FALSE},
    {ID_AUTO_RUN_MARKED_TOOLS_CMD, -1, kDropMainPopup, 5, 7, kPlaceBelow, 0, FALSE},
    {ID_FAVORITES_BUTTON, -1, kDropMainPopup, 3, kWholePopup, kPlaceAboveBottom, 0, TRUE},
    {ID_TEXT_SIZE_BUTTON, -1, kDropMainPopup, 2, 3, kPlaceBelow, 0, FALSE},
    {ID_ENCODING_BUTTON, -1, kDropMainPopup, 2, 4, kPlaceBelow, 0, FALSE},
    {ID_DOWNLOAD_IMAGES, -1, kDropMainPopup, 5, 4, kPlaceBelow, 0, FALSE},
    {ID_CLEAN_ALL_DATA, -1, kDropMainPopup, 5, 6, kPlaceBelow, 0, FALSE},
    {ID_AUTO_SCROLL, -1, kDropMainPopup, 5, kFirstSubmenu, kPlaceBelow, 0, FALSE},
    {ID_NEW_WINDOW, -1, kDropMainPopup, 0, kFirstSubmenu, kPlaceBelow, 0, FALSE},
    {ID_UNDO_CLOSE, -1, kDropMainPopup, 2, 8, kPlaceBelow, 0, FALSE},
    {ID_SHOW_BACKGROUND_COLOR, -1, kDropMainPopup, 5, 3, kPlaceBelow, 0, FALSE},
    {ID_FORM_FILL, -1, kDropMainPopup, 5, 2, kPlaceBelow, 0, FALSE},
    {ID_GROUPS_BUTTON, -1, kDropMainPopup, 4, kWholePopup, kPlaceBelow, 0, FALSE},
    {ID_GO_UP, -1, kDropUpList, 0, 0, kPlaceBelow, 0, FALSE},
    {ID_FILTER_ALL, -1, kDropMainPopup, 5, 9, kPlaceAboveBottom19, 0, FALSE},
    {ID_EXTERNAL_TOOLS_BUTTON_CMD, -1, kDropMainPopup, 5, 7, kPlaceAboveBottom19, 0, FALSE},
    {ID_ADDRBAR_FILE_MENU, -1, kDropMainPopup, 0, kWholePopup, kPlaceAboveBottom, 0, FALSE},
    {ID_ADDRBAR_VIEW_MENU, -1, kDropMainPopup, 2, kWholePopup, kPlaceBelow, 0, FALSE},
    {ID_ADDRBAR_TOOLS_MENU, -1, kDropMainPopup, 5, kWholePopup, kPlaceBelow, 0, FALSE},
};

// The default tracker. With TPM_RETURNCMD it returns the chosen id, or 0 when the menu is
// dismissed. Every menu in this file goes through s_pfnTrackBarMenu, which starts out pointing
// here.
UINT WINAPI TrackWithSystem(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return (UINT)::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

// A popup built for one showing: its owner-drawn records are freed and it is destroyed.
class CBuiltPopup
{
public:
    // Creation can fail and leave no handle, so each caller checks Handle() before filling the
    // menu.
    CBuiltPopup() { m_menu.CreatePopupMenu(); }
    ~CBuiltPopup()
    {
        if (!m_menu.m_hMenu) return;
        // The owner-drawn records are freed while the menu still exists, because destroying it
        // first would lose the items that point to them.
        FreeOwnerDrawMenuItems(m_menu.m_hMenu, 0);
        m_menu.DestroyMenu();
    }
    // Copying is disabled because two copies would free and destroy the same menu handle twice.
    CBuiltPopup(const CBuiltPopup&) = delete;
    CBuiltPopup& operator=(const CBuiltPopup&) = delete;
    CMenu* operator->() { return &m_menu; }
    CMenu* Get() { return &m_menu; }
    HMENU Handle() const { return m_menu.m_hMenu; }
    int Count() const { return m_menu.m_hMenu ? ::GetMenuItemCount(m_menu.m_hMenu) : 0; }

private:
    CMenu m_menu;
};

// The subkey names of a key, in the registry's order.
void ReadSubkeyNames(HKEY root, const char* path, CStringArray& names)
{
    HKEY key = nullptr;
    // An unopened key leaves names unchanged.
    if (::RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        char name[MAX_PATH + 1] = "";
        // Reset on every pass, because RegEnumKeyExA overwrites it with the length of the name it
        // returned.
        DWORD size = sizeof name;
        LONG status = ::RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        // A name that cannot be read, such as one longer than the buffer, is skipped; only
        // ERROR_NO_MORE_ITEMS ends the loop.
        if (status != ERROR_SUCCESS) continue;
        names.Add(name);
    }
    ::RegCloseKey(key);
}

// A string value of any length (the default value for an empty name); FALSE when missing.
BOOL ReadStringValue(HKEY root, const CString& path, const char* valueName, CString& out)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and byte size; a value that is not
    // a string type gives FALSE.
    BOOL ok = ::RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ);
    if (ok) {
        // One extra zero byte, so a stored value without its terminator still ends as a string.
        std::string buffer(size + 1, '\0');
        ok = ::RegQueryValueExA(key, valueName, nullptr, &type, (BYTE*)&buffer[0], &size) == ERROR_SUCCESS;
        // If the second query fails, out is left unchanged and the result is FALSE.
        if (ok) out = buffer.c_str();
    }
    ::RegCloseKey(key);
    return ok;
}

}  // namespace

CMainFrame::TrackMenuProc CMainFrame::s_pfnTrackBarMenu = TrackWithSystem;

// ---- The drop-down table -----------------------------------------------------------------

const DropDownEntry* FindDropDownEntry(UINT button, BOOL goProxyMenu)
{
    for (const DropDownEntry& e : kDropDownTable) {
        if (e.nButton != button) continue;
        // An entry with -1 fits either option. The Go button has two entries: with the option on,
        // the first one (web proxy list) matches; with it off, that one is skipped and the Tools
        // popup entry with engine mode 2 matches.
        if (e.nGoProxyMenu >= 0 && e.nGoProxyMenu != (goProxyMenu ? 1 : 0)) continue;
        return &e;
    }
    return nullptr;
}

HMENU FindDropDownPopup(HMENU mainMenu, const DropDownEntry& entry)
{
    // Only main-menu entries are resolved here; the other kinds build their own menus.
    if (entry.menu != kDropMainPopup || !mainMenu || !::IsMenu(mainMenu)) return nullptr;
    HMENU popup = ::GetSubMenu(mainMenu, entry.nPopup);
    if (!popup || entry.nItem == kWholePopup) return popup;
    // Takes the popup's first item that has a submenu, or null when it has none.
    if (entry.nItem == kFirstSubmenu) {
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
            if (HMENU sub = ::GetSubMenu(popup, i)) return sub;
        return nullptr;
    }
    // Null when item nItem has no submenu.
    return ::GetSubMenu(popup, entry.nItem);
}

void DropDownPosition(DropDownPlacement placement, const RECT& button, POINT& at, UINT& flags)
{
    at.x = button.left;
    flags = TPM_LEFTALIGN | TPM_LEFTBUTTON;
    switch (placement) {
    case kPlaceBelow:
        at.y = button.bottom + 1;
        break;
    case kPlaceAboveBottom:
        // TPM_BOTTOMALIGN makes y the menu's bottom edge, so the menu opens upward and ends at the
        // button's lower edge.
        at.y = button.bottom;
        flags |= TPM_BOTTOMALIGN;
        break;
    case kPlaceAboveBottom19:
        // Same as above but 19 pixels higher: a button whose bottom is at 600 gives a menu ending
        // at 581.
        at.y = button.bottom - 19;
        flags |= TPM_BOTTOMALIGN;
        break;
    }
}

// ---- The machine's mail programs and page editors ------------------------------------------

void ReadMailClients(CStringArray& names)
{
    ReadSubkeyNames(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", names);
}

void ReadPageEditors(CStringArray& names, CStringArray& shellKeys)
{
    CStringArray programs;
    ReadSubkeyNames(HKEY_CLASSES_ROOT, ".htm\\OpenWithList", programs);
    // Each program's shell key is looked up under Applications first, then under OpenWithList.
    for (int i = 0; i < programs.GetSize(); ++i) {
        const CString candidates[2] = {"Applications\\" + programs[i] + "\\shell",
                                       ".htm\\OpenWithList\\" + programs[i] + "\\shell"};
        for (const CString& shell : candidates) {
            HKEY key = nullptr;
            if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, shell, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
            ::RegCloseKey(key);
            CString name;
            if (ReadStringValue(HKEY_CLASSES_ROOT, shell, "FriendlyCache", name) && !name.IsEmpty()) {
                names.Add(name);
                // Names and shell keys are added together, so one index addresses both arrays.
                shellKeys.Add(shell);
            }
            // The first candidate key that exists decides the outcome, even without a usable
            // FriendlyCache name, so the second candidate is not tried.
            break;
        }
    }
}

CString ReadEditorCommand(const CString& shellKey)
{
    CString command;
    // The edit verb's command line, read from its default value; empty when there is no shell key
    // or no command.
    if (!shellKey.IsEmpty()) ReadStringValue(HKEY_CLASSES_ROOT, shellKey + "\\edit\\command", "", command);
    return command;
}

// ---- Commands ------------------------------------------------------------------------------

namespace {

// The bands' switches: View > Toolbars' address bar, links, favorites bar, external tools and
// menu bar, and the toolbar update's band (59392).
void CheckBand(CMainFrame& f, CCmdUI* ui) { ui->SetCheck(f.IsBandShown(ui->m_nID) ? 1 : 0); }

void ToggleBandOf(CMainFrame& f, UINT id) { f.ToggleBand(id); }

void ToggleMenuBarBand(CMainFrame& f)
{
    // The menu bar only holds the main menu: it stays hidden.
    if (f.m_wndMenuBar.m_hWnd) f.m_wndMenuBar.ShowWindow(SW_HIDE);
    // The menu bar's window is hidden before the toggle, so the band can change while the bar
    // itself stays out of sight.
    f.ToggleBand(ID_VIEW_MENUBAR);
}

void CheckToolbarsLocked(CMainFrame& f, CCmdUI* ui) { ui->SetCheck(f.m_bToolbarsLocked ? 1 : 0); }

void ToggleToolbarsLocked(CMainFrame& f)
{
    // Flips between 0 and 1, then restyles every band that needs it.
    f.m_bToolbarsLocked = f.m_bToolbarsLocked ? 0 : 1;
    f.ApplyToolbarLock();
}

void CheckToolbarTextLabel(CMainFrame& f, CCmdUI* ui) { ui->SetCheck(f.m_bToolbarTextLabel ? 1 : 0); }
// Only the flag changes here.
void ToggleToolbarTextLabel(CMainFrame& f) { f.m_bToolbarTextLabel = f.m_bToolbarTextLabel ? 0 : 1; }

// Indexed from ID_SYSTEM_BAR_FIRST; the table registers exactly ID_SYSTEM_BAR_FIRST to
// ID_SYSTEM_BAR_LAST, so m_bSystemBar must cover that whole range.
void CheckSystemBar(CMainFrame& f, CCmdUI* ui) { ui->SetCheck(f.m_bSystemBar[ui->m_nID - ID_SYSTEM_BAR_FIRST] ? 1 : 0); }

void ToggleSystemBar(CMainFrame& f, UINT id)
{
    int& value = f.m_bSystemBar[id - ID_SYSTEM_BAR_FIRST];
    value = value ? 0 : 1;
}

void RestoreActiveTab(CMainFrame& f) { f.RestoreOrMinimizeActiveTab(FALSE); }
void MinimizeActiveTab(CMainFrame& f) { f.RestoreOrMinimizeActiveTab(TRUE); }

void ShowSecureIcon(CMainFrame& f, CCmdUI* ui)
{
    f.UpdateSecureIcon();
    ui->ContinueRouting();  // the pane's text stays with its other handlers
}

}  // namespace

// ToggleBandOf is registered with single-id ranges so that it receives the command id;
// ID_VIEW_TOOLBAR has an update entry here but no command.
BEGIN_FRAME_TABLE(BarCommandTable)
    ON_FRAME_UPDATE(ID_STATUS_PANE_SECURE, ShowSecureIcon)
    ON_FRAME_UPDATE(ID_VIEW_ADDRESSBAR, CheckBand)
    ON_FRAME_UPDATE(ID_VIEW_LINKS, CheckBand)
    ON_FRAME_UPDATE(ID_VIEW_FAVBAR, CheckBand)
    ON_FRAME_UPDATE(ID_VIEW_EXTOOLS, CheckBand)
    ON_FRAME_UPDATE(ID_VIEW_MENUBAR, CheckBand)
    ON_FRAME_UPDATE(ID_VIEW_TOOLBAR, CheckBand)
    ON_FRAME_UPDATE(ID_LOCK_TOOLBARS, CheckToolbarsLocked)
    ON_FRAME_UPDATE(ID_TOOLBAR_TEXT_LABEL, CheckToolbarTextLabel)
    ON_FRAME_UPDATE_RANGE(ID_SYSTEM_BAR_FIRST, ID_SYSTEM_BAR_LAST, CheckSystemBar)
    ON_FRAME_COMMAND_RANGE(ID_VIEW_ADDRESSBAR, ID_VIEW_ADDRESSBAR, ToggleBandOf)
    ON_FRAME_COMMAND_RANGE(ID_VIEW_LINKS, ID_VIEW_LINKS, ToggleBandOf)
    ON_FRAME_COMMAND_RANGE(ID_VIEW_FAVBAR, ID_VIEW_FAVBAR, ToggleBandOf)
    ON_FRAME_COMMAND_RANGE(ID_VIEW_EXTOOLS, ID_VIEW_EXTOOLS, ToggleBandOf)
    ON_FRAME_COMMAND(ID_VIEW_MENUBAR, ToggleMenuBarBand)
    ON_FRAME_COMMAND(ID_LOCK_TOOLBARS, ToggleToolbarsLocked)
    ON_FRAME_COMMAND(ID_TOOLBAR_TEXT_LABEL, ToggleToolbarTextLabel)
    ON_FRAME_COMMAND_RANGE(ID_SYSTEM_BAR_FIRST, ID_SYSTEM_BAR_LAST, ToggleSystemBar)
    ON_FRAME_COMMAND(ID_TAB_RESTORE, RestoreActiveTab)
    ON_FRAME_COMMAND(ID_TAB_MINIMIZE, MinimizeActiveTab)
END_FRAME_TABLE()

BOOL CMainFrame::IsBandShown(UINT id)
{
    if (!m_wndReBar.m_hWnd) return FALSE;
    // A missing rebar or an id with no band reads as not shown.
    int index = (int)m_wndReBar.SendMessage(RB_IDTOINDEX, id);
    if (index < 0) return FALSE;
    REBARBANDINFOA info = {};
    info.cbSize = AFX_REBARBANDINFO_SIZE;
    info.fMask = RBBIM_STYLE;
    if (!m_wndReBar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&info)) return FALSE;
    return !(info.fStyle & RBBS_HIDDEN);
}

BOOL CMainFrame::ToggleBand(UINT id)
{
    if (!m_wndReBar.m_hWnd) return FALSE;
    int index = (int)m_wndReBar.SendMessage(RB_IDTOINDEX, id);
    if (index < 0) return FALSE;
    REBARBANDINFOA info = {};
    info.cbSize = AFX_REBARBANDINFO_SIZE;
    info.fMask = RBBIM_STYLE | RBBIM_CHILD;
    m_wndReBar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&info);
    // The rebar's layout follows the bars' visibility, so the bar goes with its band. The bar's
    // own style counts, not its visibility on the screen (the main window may be hidden).
    const BOOL barHidden = info.hwndChild && !(::GetWindowLongA(info.hwndChild, GWL_STYLE) & WS_VISIBLE);
    // Shows when either the band or its bar is hidden. For example, a visible band whose bar has
    // lost WS_VISIBLE is shown again rather than hidden, which brings the two back in step.
    const BOOL show = (info.fStyle & RBBS_HIDDEN) || barHidden;
    if (show) {
        // When showing, the bar is shown before its band; when hiding, the band goes first. Either
        // way the rebar never lays out a visible band over a hidden bar.
        if (info.hwndChild) ::ShowWindow(info.hwndChild, SW_SHOW);
        m_wndReBar.SendMessage(RB_SHOWBAND, (WPARAM)index, TRUE);
    } else {
        m_wndReBar.SendMessage(RB_SHOWBAND, (WPARAM)index, FALSE);
        if (info.hwndChild) ::ShowWindow(info.hwndChild, SW_HIDE);
    }
    if (CMenu* main = GetMainMenu())
        if (main->m_hMenu) ::CheckMenuItem(main->m_hMenu, id, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
    // The frame lays out its client area again, because the rebar's height may have changed.
    RecalcLayout(TRUE);
    return TRUE;
}

void CMainFrame::RestoreOrMinimizeActiveTab(BOOL minimize)
{
    // Nothing changes while any tab is protected; the user gets a message instead.
    if (m_tabs.m_nProtectedCount > 0) {
        LangMessageBox(kStringProtectedTabs, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CChildFrame* active = GetActiveChildFrame();
    if (!active || !active->m_hWnd) return;
    if (minimize) active->ShowWindow(SW_MINIMIZE);
    else MDIRestore(active);
    // Records that the user chose the tab's state.
    g_bPageMax = kChildRestoredByUser;
}

void CMainFrame::UpdateSecureIcon()
{
    const int secure = m_navigation.m_bSecurePage ? 1 : 0;
    // The icon is set only when the state changes. Without a status bar the cached state is left
    // as it was, so a later call tries again.
    if (secure == m_bSecureIconShown || !m_wndStatusBar.m_hWnd) return;
    HICON icon = secure ? m_hIconPageSecure : m_hIconPageNormal;
    m_wndStatusBar.GetStatusBarCtrl().SetIcon(0, icon);
    m_bSecureIconShown = secure;
}

// ---- Messages ------------------------------------------------------------------------------

BOOL CMainFrame::HandleBarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        auto* header = (NMHDR*)lParam;
        // Only drop-down notices from the frame's own bars are taken; everything else goes on
        // unhandled.
        if (!header || header->code != TBN_DROPDOWN || !IsDropDownSender(header->hwndFrom)) return FALSE;
        LRESULT r = OnBarDropDown((NMTOOLBARA*)lParam);
        if (r < 0) return FALSE;  // no menu of this frame: the sender's other handlers may have one
        if (result) *result = r;
        return TRUE;
    }
    if (message == WM_CONTEXTMENU) {
        POINT screen = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // lParam -1 means the menu came from the keyboard, which gives no point, so the cursor
        // position is used; the short casts keep negative coordinates on monitors left of or above
        // the primary one.
        if (lParam == -1) ::GetCursorPos(&screen);
        if (!OnBarRightClick((HWND)wParam, screen)) return FALSE;
        if (result) *result = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CMainFrame::IsDropDownSender(HWND window)
{
    if (!window) return FALSE;
    return window == m_wndAddressBar.m_hWnd || window == m_wndLinksBar.m_hWnd ||
           window == m_wndFavoritesBar.m_hWnd || window == m_wndStatusBar.m_wndToolBar.m_hWnd ||
           window == m_wndAddressBar.m_searchStrip.GetSafeHwnd();
}

LRESULT CMainFrame::OnBarDropDown(NMTOOLBARA* notice)
{
    // Runs under Guarded with 0 as its fallback result.
    return Guarded("CMainFrame::OnBarDropDown", 0, [&]() -> LRESULT {
        if (!notice || !notice->hdr.hwndFrom) return 0;
        HWND bar = notice->hdr.hwndFrom;
        const UINT button = (UINT)notice->iItem;
        const DropDownEntry* entry = FindDropDownEntry(button, m_options.m_bGoProxyMenu);
        // -1 tells HandleBarMessage that this button is not one of the frame's, so it returns
        // FALSE.
        if (!entry) return -1;
        RECT rect = {};
        if (!::SendMessageA(bar, TB_GETRECT, button, (LPARAM)&rect)) return 0;
        ::MapWindowPoints(bar, nullptr, (POINT*)&rect, 2);
        POINT at;
        UINT flags;
        DropDownPosition(entry->placement, rect, at, flags);
        ShowDropDownMenu(*entry, button, at, flags);
        return 0;
    });
}

void CMainFrame::ShowDropDownMenu(const DropDownEntry& entry, UINT button, POINT at, UINT flags)
{
    switch (entry.menu) {
    case kDropMainPopup: {
        CMenu* main = GetMainMenu();
        HMENU popup = FindDropDownPopup(main ? main->m_hMenu : nullptr, entry);
        if (!popup) return;
        if (entry.nEngineMenuMode) g_nEngineMenuMode = entry.nEngineMenuMode;
        // The style is set on the main menu's own popup, so it stays on that popup after this
        // showing.
        if (entry.bDragDrop) {
            MENUINFO info = {};
            info.cbSize = sizeof info;
            info.fMask = MIM_STYLE;
            ::GetMenuInfo(popup, &info);
            info.dwStyle |= MNS_DRAGDROP;
            ::SetMenuInfo(popup, &info);
        }
        // The main menu's popup is shown in place and not destroyed, because the main menu owns
        // it.
        s_pfnTrackBarMenu(popup, flags, at.x, at.y, m_hWnd);
        return;
    }
    case kDropProxyServers:
    case kDropWebProxy:
    case kDropUpList: {
        CBuiltPopup popup;
        if (!popup.Handle()) return;
        if (entry.menu == kDropProxyServers) {
            m_proxies.BuildProxyServerMenu(popup.Get());
        } else if (entry.menu == kDropWebProxy) {
            // Remembers which button opened the web proxy list.
            m_nWebProxyButton = button;
            m_proxies.BuildWebProxyMenu(popup.Get(), 2);
        } else {
            m_pageCommands.BuildUpMenu(popup.Get());
        }
        // An empty list opens no menu; the built popup is destroyed when it goes out of scope.
        if (popup.Count() > 0) s_pfnTrackBarMenu(popup.Handle(), flags, at.x, at.y, m_hWnd);
        return;
    }
    case kDropTravelLog:
        ShowTravelSteps(button, at, flags);
        return;
    case kDropMailClients: {
        CStringArray names;
        ReadMailClients(names);
        if (names.GetSize() == 0) return;
        CBuiltPopup popup;
        if (!popup.Handle()) return;
        // Items are numbered 1 to n, so 0 still means the menu was dismissed. For example, the
        // third name gets id 3 and picks names[2].
        for (int i = 0; i < names.GetSize(); ++i) AppendOwnerDrawItem(popup.Get(), MF_STRING, (UINT_PTR)(i + 1), names[i]);
        UINT chosen = s_pfnTrackBarMenu(popup.Handle(), flags | TPM_RETURNCMD, at.x, at.y, m_hWnd);
        if (chosen >= 1 && (int)chosen <= names.GetSize()) PageTools().SaveSend().OpenMailClient(names[chosen - 1]);
        return;
    }
    case kDropEditors: {
        CStringArray names, keys;
        ReadPageEditors(names, keys);
        if (names.GetSize() == 0) return;
        CBuiltPopup popup;
        if (!popup.Handle()) return;
        for (int i = 0; i < names.GetSize(); ++i) popup->AppendMenu(MF_STRING, (UINT_PTR)(i + 1), names[i]);
        // With TPM_RETURNCMD the choice comes back as the return value instead of being posted to
        // the frame.
        UINT chosen = s_pfnTrackBarMenu(popup.Handle(), flags | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, m_hWnd);
        if (chosen < 1 || (int)chosen > names.GetSize()) return;
        CChildFrame* active = GetActiveChildFrame();
        if (!active || !active->m_pView) return;
        // keys runs parallel to names, so the same index gives the chosen editor's shell key.
        CString command = ReadEditorCommand(keys[chosen - 1]);
        if (!command.IsEmpty()) PageTools().SaveSend().EditPageExternally(command, active->m_pView->m_strUrl);
        return;
    }
    }
}

void CMainFrame::ShowTravelSteps(UINT button, POINT at, UINT flags)
{
    CChildFrame* active = GetActiveChildFrame();
    if (!active || !active->m_pView) return;
    CBuiltPopup popup;
    if (!popup.Handle()) return;
    m_pageCommands.ShowTravelLogMenu(popup.Get(), button, active);
    if (popup.Count() == 0) return;
    UINT chosen = s_pfnTrackBarMenu(popup.Handle(), flags | TPM_RETURNCMD, at.x, at.y, m_hWnd);
    // The tab may have closed while the menu was open.
    if (chosen < ID_TRAVEL_FIRST || GetActiveChildFrame() != active || !active->m_pView) return;
    // The first travel item counts as one step: ID_TRAVEL_FIRST + 2 gives 3 steps.
    const int steps = (int)(chosen - (ID_TRAVEL_FIRST - 1));
    if (button == ID_GO_BACK) active->m_pView->GoBackSteps(steps);
    else active->m_pView->GoForwardSteps(steps);
}

// ---- The right click on the rebar and its bars ---------------------------------------------

BOOL CMainFrame::OnBarRightClick(HWND window, POINT screen)
{
    if (!window || !m_wndReBar.m_hWnd) return FALSE;
    // Only the rebar and what it holds; the tab strip has its own menus.
    if (window != m_wndReBar.m_hWnd && !::IsChild(m_wndReBar.m_hWnd, window)) return FALSE;
    if (m_wndTab.m_hWnd && (window == m_wndTab.m_hWnd || ::IsChild(m_wndTab.m_hWnd, window))) return FALSE;
    // The strip's unanswered right click comes up through the rebar's default handling, which
    // may name the rebar itself: where the click was tells.
    if (m_wndTab.m_hWnd && (::GetWindowLongA(m_wndTab.m_hWnd, GWL_STYLE) & WS_VISIBLE)) {
        RECT strip = {};
        ::GetWindowRect(m_wndTab.m_hWnd, &strip);
        // A click inside the visible strip stays with the strip, even when the message names the
        // rebar.
        if (::PtInRect(&strip, screen)) return FALSE;
    }
    // From here on the click counts as handled, with TRUE also as Guarded's fallback.
    return Guarded("CMainFrame::OnBarRightClick", TRUE, [&]() -> BOOL {
        // Nothing over the address box or the side bar.
        if (m_pAddressBox && m_pAddressBox->m_hWnd &&
            (window == m_pAddressBox->m_hWnd || ::IsChild(m_pAddressBox->m_hWnd, window)))
            return TRUE;
        if (CWnd* side = m_favorites.GetSideBar())
            if (side->m_hWnd && (window == side->m_hWnd || ::IsChild(side->m_hWnd, window))) return TRUE;
        // A favorite's button shows its file's menu.
        if ((window == m_wndLinksBar.m_hWnd || window == m_wndFavoritesBar.m_hWnd) &&
            m_favorites.OnFavoritesBarRightClick(window, screen))
            return TRUE;
        if (window == m_wndAddressBar.m_hWnd && OnAddressButtonRightClick(screen)) return TRUE;
        if (window == m_wndReBar.m_hWnd) {
            // The empty part of the rebar: the rebar's own menu.
            HMENU popup = m_menuReBar.m_hMenu ? m_menuReBar.GetSubMenuHandle(0) : nullptr;
            if (popup) s_pfnTrackBarMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd);
            return TRUE;
        }
        // Anywhere else on a bar: View > Toolbars.
        CMenu* main = GetMainMenu();
        // View is popup 2 of the main menu, and Toolbars is View's first submenu.
        HMENU view = main && main->m_hMenu ? ::GetSubMenu(main->m_hMenu, 2) : nullptr;
        HMENU toolbars = view ? ::GetSubMenu(view, 0) : nullptr;
        if (toolbars) s_pfnTrackBarMenu(toolbars, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd);
        return TRUE;
    });
}

BOOL CMainFrame::OnAddressButtonRightClick(POINT screen)
{
    POINT client = screen;
    ::ScreenToClient(m_wndAddressBar.m_hWnd, &client);
    const int index = (int)m_wndAddressBar.SendMessage(TB_HITTEST, 0, (LPARAM)&client);
    // A negative index means the point is not over a button.
    if (index < 0) return FALSE;
    TBBUTTON b = {};
    // Separators have no menu of their own, so they fall through to View > Toolbars.
    if (!m_wndAddressBar.SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&b) || (b.fsStyle & TBSTYLE_SEP)) return FALSE;
    const UINT id = (UINT)b.idCommand;
    const UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON;
    CMenu* main = GetMainMenu();
    HMENU menu = main ? main->m_hMenu : nullptr;
    switch (id) {
    case ID_GO_BACK:
        // Only Back opens its list here; Forward falls to the default case.
        ShowTravelSteps(ID_GO_BACK, screen, flags);
        return TRUE;
    case ID_GO_HOME_BUTTON: {
        CString address;
        if (m_pAddressBox && m_pAddressBox->m_hWnd) address = m_pAddressBox->GetWindowText();
        // With no address to offer, about:blank is proposed instead.
        if (address.IsEmpty()) address = "about:blank";
        CString question;
        question.Format("是否设置当前链接:%s为主页?", (const char*)address);
        if (ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            SetIeStartPage(address);
            // A locked home page keeps the one the user set here.
            m_strLockedHomePage = address;
        }
        return TRUE;
    }
    case ID_FAVORITES_BUTTON:
        // The favorites panel opens, or the side bar shows or hides.
        m_favorites.OnSideBarPanel(ID_PANEL_FAVORITES);
        return TRUE;
    case ID_UNDO_CLOSE:
        if (HMENU undo = m_sessions.GetUndoCloseMenu()) s_pfnTrackBarMenu(undo, flags, screen.x, screen.y, m_hWnd);
        return TRUE;
    case ID_ADDRBAR_FILE_MENU:
    case ID_ADDRBAR_VIEW_MENU:
    case ID_ADDRBAR_TOOLS_MENU: {
        static const int kPopups[] = {0, 2, 5};
        // The index assumes the File, View and Tools ids are consecutive in that order; they map
        // to popups 0, 2 and 5.
        if (HMENU popup = menu ? ::GetSubMenu(menu, kPopups[id - ID_ADDRBAR_FILE_MENU]) : nullptr)
            s_pfnTrackBarMenu(popup, flags, screen.x, screen.y, m_hWnd);
        return TRUE;
    }
    default:
        // FALSE makes OnBarRightClick fall through to View > Toolbars.
        return FALSE;
    }
}
