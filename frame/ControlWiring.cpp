// The controls reach the program only through the callbacks wired in here when the main
// frame is made (controls/ControlCallbacks.h). Each does what the control did itself before
// it knew nothing of the frame.
#include "frame/ControlWiring.h"
#include "frame/MainFrame.h"
#include "frame/BandLayout.h"
#include "controls/ControlCallbacks.h"
#include "controls/FavoritesOrderJob.h"
#include "res/resource.h"
#include "res/view_res.h"
#include "res/tabs_res.h"
#include "res/pagecmds_res.h"
#include "res/addrbar_res.h"
#include "res/session_res.h"
#include "res/favorites_res.h"
#include "res/options_res.h"
#include "res/pagetools_res.h"
#include "res/clean_res.h"
#include "res/frame_res.h"
#include "res/extools_res.h"
#include "res/filter_res.h"
#include "res/gesture_res.h"

// ---- The tables the controls are handed ------------------------------------------------

namespace {

// Popups of the second level by their two positions.
const MenuIconTable::Popup kPopupIcons[] = {
    {0, 0, 9},  {0, 19, 65}, {2, 4, 8},  {2, 5, 14}, {2, 9, 27}, {4, 2, 69},
    {5, 0, 26}, {5, 2, 37},  {5, 3, 33}, {5, 4, 10}, {5, 7, 38}, {5, 8, 25},
};

// Each row pairs a command ID with a picture index in the menu image list. Several commands share
// an index, such as ID_TAB_CLOSE and ID_CLOSE_ACTIVE_TAB both using 42, so they show the same
// picture.
const MenuIconTable::Command kCommandIcons[] = {
    {ID_FILE_NEW_BLANK, 9}, {ID_TAB_CLOSE, 42}, {ID_CLOSE_ACTIVE_TAB, 42}, {ID_TAB_CLOSE_ALL, 43},
    {ID_VIEW_SAVE_AS, 28}, {ID_PAGE_STOP, 2}, {ID_TAB_MENU_STOP, 2}, {ID_PAGE_REFRESH, 3},
    {ID_TAB_MENU_REFRESH, 3}, {ID_WORK_OFFLINE, 19}, {ID_GO_BACK, 0}, {ID_GO_FORWARD, 1},
    {ID_GO_HOME_BUTTON, 4}, {ID_GO_HOME, 4}, {ID_FAVORITES_BUTTON, 6}, {ID_ADD_TO_FAVORITES, 53},
    {ID_ADD_TAB_TO_FAVORITES, 53}, {ID_ORGANIZE_FAVORITES, 54}, {ID_IMPORT_FAVORITES, 63},
    {ID_EXPORT_FAVORITES, 64}, {ID_OPTIONS, 30}, {ID_TOOLS_MAIL, 13}, {ID_TOOLS_ADDRESS_BOOK, 68},
    {ID_CLEAN_ALL_DATA, 38}, {ID_PANEL_HISTORY, 12}, {ID_VIEW_FULLSCREEN, 11}, {ID_HELP_PAGE, 58},
    {ID_PRODUCT_HOME, 59}, {ID_TAB_REFRESH_ALL, 32}, {ID_TAB_STOP_ALL, 31}, {ID_TAB_RESTORE, 41},
    {ID_TAB_MINIMIZE, 40}, {ID_OPEN_ADDRESS, 21}, {ID_TAB_PREVIOUS, 45}, {ID_TAB_NEXT, 44},
    {ID_EDIT_PAGE, 20}, {ID_PANEL_FOLDER, 23}, {ID_PANEL_RESOURCE, 24}, {ID_AUTO_SCROLL, 26},
    {ID_UNDO_CLOSE, 27}, {ID_SET_GROUPS, 34}, {ID_SEND_PAGE_BY_EMAIL, 66},
    {ID_SEND_LINK_BY_EMAIL, 67}, {ID_SHOW_BACKGROUND_COLOR, 33}, {ID_TOOLS_SYNCHRONIZE, 61},
    {ID_FORM_FILL, 37}, {ID_COLLECTOR, 46}, {ID_LINK_LIST, 5}, {ID_LOCK_TOOLBARS, 48},
    {ID_MENU_ICON_ONLY, 16}, {ID_OPEN_TAB_IN_IE, 71}, {ID_FILE_PRINT, 7}, {ID_EDIT_COPY, 29},
    {ID_EDIT_CUT, 49}, {ID_EDIT_FIND, 35}, {ID_EDIT_PASTE, 39}, {ID_WINDOW_CASCADE, 57},
    {ID_WINDOW_TILE_HORZ, 56}, {ID_WINDOW_TILE_VERT, 55}, {ID_APP_ABOUT, 60}, {ID_APP_EXIT, 47},
    {ID_GO_UP, 15},
};

}  // namespace

// The table is a function-local static, built on the first call, so the reference returned here,
// which WireControlCallbacks stores, stays valid for the rest of the run.
const MenuIconTable& FrameMenuIcons()
{
    // The counts come from sizeof, so adding or removing a row in either array needs no other
    // change.
    static const MenuIconTable table = {kPopupIcons, sizeof kPopupIcons / sizeof kPopupIcons[0], kCommandIcons,
                                        sizeof kCommandIcons / sizeof kCommandIcons[0]};
    return table;
}

// Each row is a command ID, a button style and a picture index. The separator rows use 0 as a
// placeholder index. Only the filter switch and the external tool set are TBBS_DROPDOWN buttons,
// which carry a menu.
const StatusToolButton kFrameStatusButtons[] = {
    {ID_SEPARATOR, TBBS_SEPARATOR, 0},
    {ID_COLLECTOR, TBBS_BUTTON, 4},
    {ID_SEPARATOR, TBBS_SEPARATOR, 0},
    {ID_FILTER_ALL, TBBS_DROPDOWN, 1},
    {ID_WORK_OFFLINE, TBBS_BUTTON, 0},
    {ID_SEPARATOR, TBBS_SEPARATOR, 0},
    {ID_TOGGLE_ACTIVATE_NEW, TBBS_BUTTON, 2},
    {ID_TAB_LINK_IN_NEW, TBBS_BUTTON, 3},
    {ID_SEPARATOR, TBBS_SEPARATOR, 0},
    {ID_MOUSE_DRAG_PAGE, TBBS_BUTTON, 5},
    {ID_MOUSE_GESTURE, TBBS_BUTTON, 6},
    {ID_SEPARATOR, TBBS_SEPARATOR, 0},
    {ID_EXTERNAL_TOOLS_BUTTON_CMD, TBBS_DROPDOWN, 8},
};
// The count is computed here beside the array because other files see it only as an extern array
// of unknown bound and cannot size it themselves.
const int kFrameStatusButtonCount = sizeof kFrameStatusButtons / sizeof kFrameStatusButtons[0];

// ---- The callbacks ----------------------------------------------------------------------

namespace {

// The application's main window when it is this program's frame with a window.
CMainFrame* MainWindowFrame()
{
    // dynamic_cast gives null both when there is no main window and when the main window is not
    // this program's frame.
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // A frame object whose window is not yet created, or is already destroyed, has a null m_hWnd
    // and is treated as no frame.
    return frame && frame->m_hWnd ? frame : nullptr;
}

// Opens the address in a new tab with no opener page, and does nothing when no frame window
// exists.
void OpenLink(const CString& address)
{
    CMainFrame* frame = MainWindowFrame();
    if (!frame) return;
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 3;
    request.strText = address;
    request.pOpener = nullptr;
    frame->OpenUrlInNewTab(request);
}

void StartOrderJob(FavoritesOrderJob* job)
{
    // The job changes hands either way: the favorites thread takes it, or it is deleted here when
    // there is no frame. Callers must therefore allocate it with new and must not touch it after
    // this call.
    if (CMainFrame* frame = MainWindowFrame()) frame->Favorites().StartFavoritesOrderThread(job);
    else delete job;
}

COwnerDrawMenuItem* FavoritesDragItem(COleDataObject* data)
{
    CMainFrame* frame = MainWindowFrame();
    // Controls must accept null, which comes back whenever no frame window exists.
    return frame ? frame->Favorites().GetFavoritesDragItem(data) : nullptr;
}

// Unlike the callbacks above, this one and the ones below check only g_pMainFrame, not whether its
// window exists.
HBITMAP SkinBitmap(const char* fileName) { return g_pMainFrame ? g_pMainFrame->LoadSkinBitmap(fileName) : nullptr; }

// Without a frame this falls back to 0, the standard menu style.
int MenuStyle() { return g_pMainFrame ? g_pMainFrame->FrameOptions().m_nMenuStyle : 0; }

// Returns FALSE only when there is no frame. Any other band ID still returns TRUE, with only
// hOwner and bShowUrls filled in and every other field left as the caller set it.
BOOL DescribeChevronBand(UINT bandId, ChevronBand& band)
{
    CMainFrame* frame = g_pMainFrame;
    if (!frame) return FALSE;
    band.hOwner = frame->m_hWnd;
    band.bShowUrls = frame->FrameOptions().m_bFavShowUrl;
    if (bandId == ID_VIEW_LINKS) {
        band.nKind = ChevronBand::kLinksBar;
        // The text list pointers point into the frame's favorites part, so they stay valid only
        // while the frame lives.
        band.pTexts = &frame->Favorites().m_linksBarTexts;
        band.nFolderFirst = ID_LINKS_FOLDER_FIRST;
        band.nFolderLast = ID_LINKS_FOLDER_LAST;
    } else if (bandId == ID_VIEW_FAVBAR) {
        band.nKind = ChevronBand::kFavoritesBar;
        band.pTexts = &frame->Favorites().m_favoritesBarTexts;
        // Only the favorites bar gets the running favorite number.
        band.pRunningNumber = &frame->Favorites().m_nFavoriteNumber;
        band.nFolderFirst = ID_FAVBAR_FOLDER_FIRST;
        band.nFolderLast = ID_FAVBAR_FOLDER_LAST;
    } else if (bandId == ID_VIEW_EXTOOLS) {
        // The external tools bar gets its kind only: no texts and no folder command range.
        band.nKind = ChevronBand::kExternalToolsBar;
    }
    return TRUE;
}

// A popup of the menu bar is no tab menu: the tab commands act on the active tab again.
void MenuBarTracking()
{
    if (g_pMainFrame) g_pMainFrame->Tabs().MenuTarget().Clear();
}

// Returns an empty name when there is no frame.
CString ExternalToolName(int index) { return g_pMainFrame ? g_pMainFrame->ExternalTools().GetToolName(index) : CString(); }

// The main window's menu (its default menu, kept while the menu bar replaces it), or null.
HMENU MainMenu() { return g_pMainFrame ? g_pMainFrame->m_hMenuDefault : nullptr; }

}  // namespace

// This must run before any control calls back, because each control reaches the frame only through
// these pointers. Calling it again just writes the same values.
void WireControlCallbacks()
{
    g_controlCallbacks.pfnOpenLink = OpenLink;
    g_controlCallbacks.pfnStartOrderJob = StartOrderJob;
    g_controlCallbacks.pfnGetFavoritesDragItem = FavoritesDragItem;
    g_controlCallbacks.pfnLoadSkinBitmap = SkinBitmap;
    g_controlCallbacks.pfnMenuStyle = MenuStyle;
    g_controlCallbacks.pfnDescribeChevronBand = DescribeChevronBand;
    g_controlCallbacks.pfnExternalToolName = ExternalToolName;
    g_controlCallbacks.pfnMenuBarTracking = MenuBarTracking;
    g_controlCallbacks.pfnMainMenu = MainMenu;
    // The pointer targets the static table inside FrameMenuIcons, so it never dangles.
    g_controlCallbacks.pMenuIcons = &FrameMenuIcons();
}

// Every owner-drawn menu item of the window is measured and drawn by a temporary
// COwnerDrawMenu.
void CMainFrame::MeasureOwnerDrawMenuItem(LPMEASUREITEMSTRUCT mis)
{
    // The painter keeps no state between the measure and draw calls, so each call builds a fresh
    // one and drops it on return.
    COwnerDrawMenu painter;
    painter.MeasureItem(mis);
}

void CMainFrame::DrawOwnerDrawMenuItem(LPDRAWITEMSTRUCT dis)
{
    COwnerDrawMenu painter;
    painter.DrawItem(dis);
}
