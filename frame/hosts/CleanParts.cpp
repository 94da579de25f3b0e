// The frame's side of the status information pane, the privacy cleaning and the language
// chooser: their hosts, their ownership and the menus rebuilt after a language change.
#include "frame/hosts/CleanParts.h"
#include "res/frame_res.h"
#include <commctrl.h>
#include "common/Language.h"
#include "favorites/SideBarPanel.h"
#include "controls/LanguageMenus.h"
#include "frame/MainFrame.h"
#include "res/clean_res.h"
#include "res/resource.h"
#include "res/favorites_res.h"
#include "res/history_res.h"
#include "res/pagecmds_res.h"
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

const UINT kStatusInfoPane = ID_STATUS_PANE_INFO;

// The bands and their titles.
const struct
{
    UINT band;
    UINT title;
} kBandTitles[] = {
    {ID_BAND_ADDRESS_TITLE, IDS_BAND_ADDRESS}, {ID_VIEW_ADDRESSBAR, IDS_BAND_SEARCH},
    {ID_VIEW_FAVBAR, IDS_FAVORITES_PANEL},    {ID_VIEW_LINKS, IDS_BAND_LINKS},
    {ID_VIEW_EXTOOLS, IDS_BAND_TOOLS},
};

// Removes every item of an extended combo box and keeps the text of its edit.
void RemoveComboItems(HWND combo)
{
    // A null handle or one that is no longer a window leaves the function before any message is
    // sent.
    if (!combo || !::IsWindow(combo)) return;
    // The edit's text is read first and written back at the end, so the text stays whatever the
    // deletions do to the edit. Text longer than 2047 characters comes back cut to that length.
    char text[2048] = "";
    ::GetWindowTextA(combo, text, sizeof text);
    // Items are deleted from the last index down, so the indices still to be deleted never shift.
    // For example, a count of 3 deletes index 2, then 1, then 0. The loop stops at the first
    // CB_ERR rather than trying the remaining indices.
    for (LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0); count > 0; --count)
        if (::SendMessageA(combo, CBEM_DELETEITEM, (WPARAM)(count - 1), 0) == CB_ERR) break;
    ::SetWindowTextA(combo, text);
}

}  // namespace

// ---- Ownership and commands ------------------------------------------------------------------

CCleanParts& CMainFrame::CleanParts()
{
    // The parts are made on the first call and the frame keeps them until DeleteCleanParts. Every
    // later call returns the same object.
    if (!m_pCleanParts) m_pCleanParts = new CCleanParts(*this);
    return *m_pCleanParts;
}

// The pointer is set back to null, so a later CleanParts() call builds a fresh set. A second call
// here does nothing, since deleting a null pointer is a no-op.
void CMainFrame::DeleteCleanParts()
{
    delete m_pCleanParts;
    m_pCleanParts = nullptr;
}

// ---- The status information pane -------------------------------------------------------------

CFrameStatusInfoHost::CFrameStatusInfoHost(CMainFrame& frame) : CSeamRelay(frame), m_frame(frame) {}
int CFrameStatusInfoHost::GetTabCount() { return m_frame.Tabs().m_nTabCount; }
int CFrameStatusInfoHost::GetBlockedCount() { return m_frame.Navigation().m_nBlockedPopups; }
// This is the width the frame keeps for its third status pane.
int CFrameStatusInfoHost::GetStatusCharWidth() { return m_frame.m_nStatusPane3Width; }

// The result is -1 when the frame holds no function pointer. Otherwise the pointer is called with
// 0 and its result is returned as an int.
int CFrameStatusInfoHost::GetFreeSystemResources()
{
    // GFSR_SYSTEMRESOURCES.
    return m_frame.m_pfnFreeSystemResources ? (int)m_frame.m_pfnFreeSystemResources(0) : -1;
}

// ---- The cleaning ----------------------------------------------------------------------------

CFrameCleanHost::CFrameCleanHost(CMainFrame& frame) : CSeamRelay(frame), m_frame(frame) {}

void CFrameCleanHost::ClearAddressBoxItems()
{
    // Nothing happens while the frame has no address box.
    if (m_frame.m_pAddressBox) RemoveComboItems(m_frame.m_pAddressBox->GetSafeHwnd());
}

void CFrameCleanHost::ClearTypedAddressTable() { m_frame.AddressInputPart().m_typedUrlTitles.RemoveAll(); }

void CFrameCleanHost::ClearSearchKeywords()
{
    // The stored keyword list is cleared before the box, so both end up empty.
    m_frame.AddressInputPart().m_searchKeywords.RemoveAll();
    // The address input's search box window is used first. The frame's m_pSearchBox is only a
    // fallback, and RemoveComboItems accepts a null handle if neither exists.
    HWND search = m_frame.AddressInputPart().GetSearchBoxWindow();
    if (!search && m_frame.m_pSearchBox) search = m_frame.m_pSearchBox->GetSafeHwnd();
    RemoveComboItems(search);
    // RemoveComboItems writes the old edit text back, so this call comes last to empty the edit as
    // well.
    m_frame.AddressInputPart().SetSearchBoxText(CString());
}

void CFrameCleanHost::ReloadHistoryPanel()
{
    CFavorites& favorites = m_frame.Favorites();
    // The panel is reloaded only while the side bar shows the history panel and that panel object
    // exists. Otherwise nothing happens.
    if (favorites.IsSideBarPanel(IDS_HISTORY_TITLE) && favorites.m_pSideBarPanel) favorites.m_pSideBarPanel->Load();
}

// ---- The language chooser --------------------------------------------------------------------

CFrameLanguageHost::CFrameLanguageHost(CMainFrame& frame) : CSeamRelay(frame), m_frame(frame) {}

// The loop needs the rebar window and stops at once without it.
void UpdateBandTitles(CMainFrame& frame)
{
    HWND rebar = frame.m_wndReBar.GetSafeHwnd();
    if (!rebar) return;
    for (const auto& entry : kBandTitles) {
        // RB_IDTOINDEX gives -1 for a band that is not in the rebar, so that band is skipped.
        int index = (int)::SendMessageA(rebar, RB_IDTOINDEX, entry.band, 0);
        if (index < 0) continue;
        CString text;
        // While the label switch is off, the text stays empty and the band's title is cleared.
        if (frame.m_bToolbarTextLabel) LoadLangString(text, entry.title);
        REBARBANDINFOA info = {};
        info.cbSize = AFX_REBARBANDINFO_SIZE;
        info.fMask = RBBIM_TEXT;
        // lpText points into the CString's buffer. That buffer lives until the end of this loop
        // pass, which is after the synchronous send.
        info.lpText = const_cast<char*>(text.GetString());
        ::SendMessageA(rebar, RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&info);
    }
}

// Each step has its own Guarded wrapper under the same name, and the steps run in the order
// numbered below.
void CFrameLanguageHost::RebuildLanguageMenus()
{
    CMainFrame& f = m_frame;
    // 1. The main menu, loaded again and owner-drawn in the new language.
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        f.GetMainMenu();
        // This records whether the window is showing m_mainMenu right now. Only in that case is
        // the window's menu taken away and later given the new one.
        const bool windowMenu = f.m_hWnd && ::GetMenu(f.m_hWnd) && ::GetMenu(f.m_hWnd) == f.m_mainMenu.m_hMenu;
        // The window's menu is set to null before the handle is destroyed, so the window never
        // holds a destroyed menu.
        if (windowMenu) ::SetMenu(f.m_hWnd, nullptr);
        // A handle that is still a valid menu is destroyed. A stale one is only detached, so the
        // CMenu drops it without destroying it.
        if (f.m_mainMenu.m_hMenu && ::IsMenu(f.m_mainMenu.m_hMenu))
            f.m_mainMenu.DestroyMenu();
        else
            f.m_mainMenu.Detach();
        // The default menu is cleared here, so it never refers to the destroyed menu. It stays
        // null if LoadMenu fails.
        f.m_hMenuDefault = nullptr;
        if (f.m_wndMenuBar.LoadMenu(IDR_MAINFRAME)) {
            HMENU menu = f.m_wndMenuBar.GetMenu();
            TranslateOwnerDrawMenu(menu, "MenuMain", &f.Skins().m_imgMenu);
            f.m_hMenuDefault = menu;
            f.m_mainMenu.Attach(menu);
            if (windowMenu) ::SetMenu(f.m_hWnd, menu);
        }
    });
    // 2. The tab menu.
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        f.Tabs().ReloadTabMenu();
    });
    // 3. The tray menu (also the rebar's context menu).
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        if (f.m_menuReBar.m_hMenu) {
            // The owner-draw items are freed while the handle is still a valid menu, before it is
            // destroyed.
            if (::IsMenu(f.m_menuReBar.m_hMenu)) FreeOwnerDrawMenuItems(f.m_menuReBar.m_hMenu, 0);
            f.m_menuReBar.DestroyMenu();
        }
        if (f.m_menuReBar.LoadMenu(IDR_REBAR_MENU))
            TranslateOwnerDrawMenu(f.m_menuReBar.GetSubMenuHandle(0), "MenuTray", &f.Skins().m_imgMenu);
    });
    // 4. The band titles.
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        // When the switch is off this step does nothing, and band titles set earlier are kept.
        if (f.m_bToolbarTextLabel) UpdateBandTitles(f);
    });
    // 5. What the main menu gets at run time: the closed pages, the favorites (at idle), the
    // groups, the external tools and the check of the page encoding.
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        f.Sessions().BuildUndoCloseMenu();
    });
    // This only raises the flag and the favorites menu is rebuilt later, unlike the groups and
    // tools, which are rebuilt here.
    f.Favorites().m_nFavoritesChanged = 1;
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        f.Groups().BuildGroupsMenu();
    });
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        f.ExternalTools().BuildMenu();
    });
    Guarded("CFrameLanguageHost::RebuildLanguageMenus", [&] {
        // An encoding command below ID_ENCODING_WESTERN skips the check, as does a missing main
        // menu.
        if (f.m_mainMenu.m_hMenu && f.PageCommands().m_nEncodingCommand >= (int)ID_ENCODING_WESTERN)
            ::CheckMenuItem(f.m_mainMenu.m_hMenu, (UINT)f.PageCommands().m_nEncodingCommand, MF_BYCOMMAND | MF_CHECKED);
    });
}
