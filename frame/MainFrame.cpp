// The main window's construction and creation: its bars in the rebar, the menus, the
// status bar and the work that follows the window's creation.
#include "common/Version.h"
#include "common/BarIds.h"
#include "frame/MainFrame.h"
#include "address/AddressInput.h"
#include "frame/BandLayout.h"
#include "frame/ControlWiring.h"
#include "pagetools/PageTools.h"
#include "frame/Settings.h"
#include "common/SystemLibrary.h"
#include "common/RunState.h"
#include "common/AppFrame.h"
#include "address/SearchEngineList.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "controls/OwnerDrawMenu.h"
#include "view/ChildFrame.h"
#include "frame/hosts/ToolsFrame.h"
#include "res/resource.h"
#include <ctime>
#include "res/addrbar_res.h"
#include "res/favorites_res.h"
#include "res/session_res.h"
#include "res/view_res.h"

CMainFrame* g_pMainFrame = nullptr;
BSTR CMainFrame::s_bstrYes = nullptr;

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
    ON_MESSAGE(WM_NCCREATE, OnNcCreateFinalStyle)
    ON_WM_CREATE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUSELECT()
    ON_WM_HOTKEY()
    ON_MESSAGE(WM_URL_HANDOFF, OnUrlHandOff)
    ON_MESSAGE(WM_DEFERRED_INIT, OnDeferredInit)
    ON_COMMAND(ID_VIEW_FULLSCREEN, OnFullScreen)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FULLSCREEN, OnUpdateFullScreen)
    // Input routing (frame/InputRouting.cpp).
    ON_WM_MOUSEWHEEL()
    ON_REGISTERED_MESSAGE(CMainFrame::s_nWheelRollMessage, OnWheelRollMessage)
    ON_WM_APPCOMMAND()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipNeedText)
    ON_WM_ACTIVATE()
    // The private messages of the other features and the frame's own (frame/Messages.cpp).
    ON_MESSAGE(WM_FRAME_INTERNAL, OnInternalMessage)
    ON_MESSAGE(WM_FAVORITES_CHANGED, m_favorites.OnFavoritesChanged)
    ON_MESSAGE(WM_RECALC_TAB_BAND, OnRecalcTabBand)
    ON_MESSAGE(WM_REFRESH_TAB_TIPS, OnRefreshTabTips)
    ON_MESSAGE(WM_ACTIVATE_CHILD, OnActivateChild)
    ON_MESSAGE(WM_ACTIVATE_SELECTED_TAB, OnActivateSelectedTab)
    ON_MESSAGE(WM_OPEN_FAVORITE_FILE, m_favorites.OnOpenFavoriteFile)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_ENDSESSION()
    ON_WM_SETTINGCHANGE()
    // The small commands the frame answers itself.
    ON_COMMAND(ID_WORK_OFFLINE, OnWorkOffline)
    ON_UPDATE_COMMAND_UI(ID_WORK_OFFLINE, OnUpdateWorkOffline)
    ON_COMMAND(ID_TOOLS_MAIL, OnMail)
    ON_COMMAND(ID_TOOLS_ADDRESS_BOOK, OnAddressBook)
    ON_COMMAND(ID_HELP_PAGE, OnHelpPage)
    ON_COMMAND(ID_TOOLS_SYNCHRONIZE, OnSynchronize)
    ON_COMMAND(ID_PRODUCT_HOME, OnProductHome)
    ON_COMMAND(ID_NEW_INSTANCE, OnNewInstance)
    ON_COMMAND(ID_TOGGLE_SCROLL_TEXT, OnToggleScrollText)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_SCROLL_TEXT, OnUpdateToggleScrollText)
    ON_COMMAND(ID_SHOW_HIDE_WINDOW, OnShowHideWindow)
    // The tab windows are never cascaded or tiled; the side-bar and Groups buttons and the
    // skin list act elsewhere when they reach the frame as commands.
    ON_COMMAND_RANGE(ID_WINDOW_CASCADE, ID_WINDOW_TILE_VERT, OnIgnoredCommand)
    ON_COMMAND_RANGE(ID_SIDEBAR_BUTTON, ID_SIDEBAR_BUTTON, OnIgnoredCommand)
    ON_COMMAND_RANGE(ID_GROUPS_BUTTON, ID_GROUPS_BUTTON, OnIgnoredCommand)
    ON_COMMAND_RANGE(ID_SKIN_LIST, ID_SKIN_LIST, OnIgnoredCommand)
    ON_COMMAND_RANGE(ID_SKIN_ITEM_FIRST, ID_SKIN_ITEM_LAST, OnIgnoredCommand)
    ON_UPDATE_COMMAND_UI(ID_STATUS_PANE1, OnUpdateStatusPane1)
END_MESSAGE_MAP()

namespace {

const char kUserAgentKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\User Agent\\Post Platform";

// The status bar's panes.
const UINT kStatusPanes[] = {ID_STATUS_PANE_SECURE, ID_STATUS_PANE1, ID_STATUS_PANE2, ID_STATUS_PANE_INFO};

// The rebar: tool tips, variable height, fixed order, drop registration (0x1B00), as a
// visible child at the top that clips its children (0x52002868).
const DWORD kReBarControlStyle = RBS_TOOLTIPS | RBS_VARHEIGHT | RBS_FIXEDORDER | RBS_REGISTERDROP;
const DWORD kReBarStyle = 0x52002868;

// The skin framework's apply options: frame, colours, metrics and menus.
const DWORD kSkinApplyAll = 0x0F;

}  // namespace

// ---- Construction ----------------------------------------------------------------------

CMainFrame::CMainFrame() : m_wndStatusBar(100), m_gestures(*this, m_dragTools)
{
    g_pMainFrame = this;
    SetActiveOptions(&m_options);
    m_wndTab.m_pTabs = &m_tabs;
    m_pageCommands.SetTabMenuTarget(m_tabs.MenuTarget());
    m_gestures.SetTabMenuTarget(m_tabs.MenuTarget());
    m_groups.SetTabMenuTarget(m_tabs.MenuTarget());
    m_tabs.SetUrlAliases(m_addressInput.m_urlAliases);
    WireControlCallbacks();
    m_wndStatusBar.SetToolButtons(kFrameStatusButtons, kFrameStatusButtonCount);
    m_bToolbarsLocked = 0;
    m_nScrollBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    m_nScrollBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    if (!s_bstrYes) s_bstrYes = ::SysAllocString(L"yes");
    LoadFrameConstructorSettings(&m_options, &m_rectWindow);
    WireAddressBar(m_wndAddressBar);
}

void CMainFrame::WireAddressBar(CAddressBar& bar)
{
    bar.Wire(*this, m_addressInput, m_strAppPath, [this](CAddressBar& b) {
        LoadAddressBarImages(m_skins, b.m_images, b.m_wndAddress.GetSafeHwnd(), b.m_wndSearch.GetSafeHwnd(), b.m_hWnd,
                             nullptr);
    });
}

CMainFrame::~CMainFrame()
{
    // The owner-drawn records of the menus go before the menus themselves; the main menu is
    // destroyed with m_mainMenu.
    GetMainMenu();
    m_hMenuDefault = nullptr;
    if (m_mainMenu.m_hMenu && !::IsMenu(m_mainMenu.m_hMenu)) m_mainMenu.Detach();
    if (m_mainMenu.m_hMenu) FreeOwnerDrawMenuItems(m_mainMenu.m_hMenu, 0);
    if (m_menuReBar.m_hMenu) FreeOwnerDrawMenuItems(m_menuReBar.m_hMenu, 0);
    if (m_hIconPageNormal) ::DestroyIcon(m_hIconPageNormal);
    if (m_hIconPageSecure) ::DestroyIcon(m_hIconPageSecure);
    if (m_hRsrc32) ::FreeLibrary(m_hRsrc32);
    m_hRsrc32 = nullptr;
    delete m_pPageTools;
    m_pPageTools = nullptr;
    m_pfnFreeSystemResources = nullptr;
    FreeLanguageText();
    m_tabs.DeleteTabDropTarget();
    DeleteToolParts(m_pToolParts);
    DeleteCleanParts();
    if (s_bstrYes) {
        ::SysFreeString(s_bstrYes);
        s_bstrYes = nullptr;
    }
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
    if (ActiveOptions() == &m_options) SetActiveOptions(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~(LONG)(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    XTPRegisterWindowClass("XTPMainFrame", IDR_MAINFRAME);
    cs.lpszClass = "XTPMainFrame";
    // The frame shows no window menu: its popups open from the bars.
    cs.hMenu = nullptr;
    return TRUE;
}

LRESULT CMainFrame::OnNcCreateFinalStyle(WPARAM, LPARAM)
{
    // No caption: the tab strip's empty area moves the window. A top-level window always
    // gets a caption from CreateWindowEx; taking it away here, before the frame's size is
    // first worked out, spares laying out every bar again after a restyle.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(GetStyle() & ~(DWORD)WS_CAPTION));
    return Default();
}

// ---- Creation --------------------------------------------------------------------------

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // 1. Dropping on the favorites menus.
    m_favorites.CreateFavoritesMenuDropTarget();

    // 2. The clipboard format of dragged favorites and links.
    UINT& format = m_favorites.m_cfFavorites;
    format = ::RegisterClipboardFormatA("RuRedidadAvedoz");
    if (!format) format = ::RegisterClipboardFormatA("MyDvZezuvezFormat");
    if (!format) ShowMessageBox("对不起系统遇到未知错误，收藏夹菜单将不能拖拽!!!", MB_OK | MB_ICONWARNING);

    // 3. Themes are applied to new windows only when the frame says so.
    XTPSkinManager()->SetAutoApplyNewWindows(FALSE);

    // 4. A second start finds the running window by this property.
    ::SetPropA(m_hWnd, GetAppTitle(), (HANDLE)1);

    // 5. The frame itself, with its MDI client.
    if (CXTPMDIFrameWnd::OnCreate(cs) == -1) return -1;

    // 6. The window rectangle of the last run.
    if (!m_options.m_bFullScreen) MoveWindow(&m_rectWindow);

    // 7. The rebar holding every bar but the status bar.
    if (!m_wndReBar.Create(this, kReBarControlStyle, kReBarStyle, kReBarId)) return -1;
    m_bToolbarsLocked = 1;

    // 8. The skin folder; a skin that is not there falls back to "default".
    m_skins.ReadSkinName();

    // 9. The menu bar: it holds the main menu and stays hidden.
    if (!m_wndMenuBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{0, 0, 0, 0},
                               kMenuBarId))
        return -1;
    m_wndMenuBar.ModifyStyle(0, TBSTYLE_LIST | TBSTYLE_TRANSPARENT);
    // The menu the frame was loaded with (LoadFrame) becomes the bar's: one load of the
    // resource, not two.
    if (m_hMenuDefault) m_wndMenuBar.BuildButtons(m_hMenuDefault);
    else m_wndMenuBar.LoadMenu(IDR_MAINFRAME);
    m_skins.LoadMenuImages();
    if (HMENU menu = m_wndMenuBar.GetMenu()) {
        TranslateOwnerDrawMenu(menu, "MenuMain", &m_skins.m_imgMenu);
        m_tabs.ReloadTabMenu();
        // The menu bar's menu becomes the frame's main menu; the one the frame was loaded
        // with goes.
        HMENU loaded = m_hMenuDefault;
        m_hMenuDefault = menu;
        m_mainMenu.Detach();
        m_mainMenu.Attach(menu);
        if (loaded && loaded != menu) ::DestroyMenu(loaded);
    } else {
        m_tabs.ReloadTabMenu();
    }
    m_wndMenuBar.ShowWindow(SW_HIDE);

    // 10. The favorites bars' settings.
    LoadFavoritesBarSettings(&m_options);

    // 11. The links bar, the favorites bar and the external-tools bar.
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    m_wndLinksBar.m_nBarId = 1;
    m_wndFavoritesBar.m_nBarId = 2;
    if (!m_wndLinksBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS, barStyle,
                                RECT{0, 0, 0, 0}, ID_VIEW_LINKS))
        return -1;
    m_favorites.SetLinksBarImages();
    if (!m_wndFavoritesBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS,
                                    barStyle, RECT{0, 0, 0, 0}, ID_VIEW_FAVBAR))
        return -1;
    m_favorites.SetFavoritesBarImages();
    if (!m_wndExternalBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS, barStyle,
                                   RECT{0, 0, 0, 0}, ID_VIEW_EXTOOLS))
        return -1;
    for (CToolBar* bar : {(CToolBar*)&m_wndLinksBar, (CToolBar*)&m_wndFavoritesBar, &m_wndExternalBar})
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The external-tools bar gets its image list with its buttons (BuildExternalToolsMenu,
    // below): the system's small-icon list, which it used to get here first, was replaced
    // before anything showed and cost the start the system list's making.

    // 12. The address bar with its address and search boxes.
    if (!m_wndAddressBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0},
                                  ID_VIEW_ADDRESSBAR))
        return -1;
    if (m_wndAddressBar.CreateCombos()) {
        m_pAddressBox = &m_wndAddressBar.m_wndAddress;
        m_pSearchBox = &m_wndAddressBar.m_wndSearch;
    }
    m_wndAddressBar.SetupButtons();
    m_wndAddressBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    // Back, Forward, Undo close, Favorites and Go open their lists from an arrow.
    for (UINT id : {(UINT)ID_GO_BACK, (UINT)ID_GO_FORWARD, (UINT)ID_UNDO_CLOSE, (UINT)ID_FAVORITES_BUTTON, (UINT)IDOK}) {
        int index = m_wndAddressBar.CommandToIndex(id);
        if (index >= 0) m_wndAddressBar.SetButtonStyle(index, m_wndAddressBar.GetButtonStyle(index) | TBBS_DROPDOWN);
    }
    if (m_pAddressBox) EnableUrlAutoComplete(m_pAddressBox->GetEditCtrl()->GetSafeHwnd());

    // 13. The status bar, hidden until a status text shows it.
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId)) return -1;
    m_wndStatusBar.SetIndicators(kStatusPanes, 4);
    for (int i = 0; i < 4; ++i) {
        UINT id, style;
        int width;
        m_wndStatusBar.GetPaneInfo(i, id, style, width);
        if (i == 3) m_nStatusPane3Width = width;
        if (i == 2) width = m_wndStatusBar.m_nToolBarWidth > 4 ? m_wndStatusBar.m_nToolBarWidth - 4 : 0;
        m_wndStatusBar.SetPaneInfo(i, id, SBPS_NOBORDERS | (i == 0 ? SBPS_STRETCH : 0), width);
    }
    m_wndStatusBar.SetPaneText(3, "");
    m_hIconPageNormal = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PAGE_NORMAL), IMAGE_ICON,
                                            16, 16, 0);
    m_hIconPageSecure = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PAGE_SECURE), IMAGE_ICON,
                                            16, 16, 0);
    m_wndStatusBar.GetStatusBarCtrl().SetIcon(0, m_hIconPageNormal);
    m_wndStatusBar.m_nProgressWidth = 80;
    m_wndStatusBar.m_wndProgress.SetRange(0, 100);
    m_wndStatusBar.ShowWindow(SW_HIDE);

    // 14. The tab strip: owner-drawn fixed-width button tabs that never take the focus.
    RECT tabRect = {0, 0, 200, TabStripHeight(m_options.m_bFullScreen != 0)};
    if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | TCS_BUTTONS | TCS_TOOLTIPS |
                             TCS_FOCUSNEVER,
                         tabRect, this, kTabStripId))
        return -1;
    m_wndTab.m_nTabTop = TabStripTabTop(m_options.m_bFullScreen != 0);
    m_skins.LoadTabImages(m_wndTab.m_hWnd);
    m_wndTab.SetTabFonts(600, 0, 0, 500, 0, 0);

    // 15. The bands in their saved order.
    RestoreBandLayout();

    // 16. The frame's super tooltip.
    CreateSuperToolTip();

    // 17. No window menu and no caption: the frame was made so (PreCreateWindow,
    // OnNcCreateFinalStyle); a frame that has either still loses it here.
    if (::GetMenu(m_hWnd)) ::SetMenu(m_hWnd, nullptr);
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);

    // Options the dialogs write but the start does not read.
    for (int CFrameOptions::*value : {&CFrameOptions::m_bUseDefaultFavPath, &CFrameOptions::m_bMenuLoadLastClose})
        if (const OptionRow* row = FindOptionOf(value)) m_options.*value = row->intDefault;

    // 18. The rest, then the theme.
    InitAfterCreate();
    XTPSkinManager()->SetApplyOptions(kSkinApplyAll);
    m_skins.FindAndLoadSkin();
    return 0;
}

void CMainFrame::InitAfterCreate()
{
    // 1-2. The super tips of the frame, the address bar and the tab strip.
    SetupSuperTips();

    // 3. The mobile-favorites folder.
    m_favorites.LoadMobileFavorites();

    // 4. Once a day, the update check.
    CString lastCheck = ReadOptionText("UpdateSet", "LastUpdateDate");
    if (lastCheck != TodayDate()) m_update.StartCheck();

    // 5. The favorites menu.
    // 6. Locked toolbars (always at start) show no grippers.
    // The favorites bars' bands and the grippers change the rebar's layout: it is laid out
    // once, after both.
    const BOOL rebarRedraw = m_wndReBar.GetSafeHwnd() != nullptr;
    if (rebarRedraw) m_wndReBar.SendMessage(WM_SETREDRAW, FALSE);
    m_favorites.RebuildFavoritesMenu();
    if (m_bToolbarsLocked) ApplyToolbarLock();
    if (rebarRedraw) m_wndReBar.SendMessage(WM_SETREDRAW, TRUE);

    // 7. The rebar's context menu; the search engines and keywords.
    if (!m_menuReBar.m_hMenu) m_menuReBar.LoadMenu(IDR_REBAR_MENU);
    m_addressInput.SearchEngines();  // reads SearchEngine.ini the first time it is asked for
    m_addressInput.LoadSearchKeywords();

    // 8. The boss key: a global hot key of the frame.
    for (int CFrameOptions::*key : {&CFrameOptions::m_nShowHideModifiers, &CFrameOptions::m_nShowHideKey})
        if (const OptionRow* row = FindOptionOf(key)) LoadOption(*row, &m_options);
    if (m_options.m_nShowHideKey != 0)
        m_bBossKeyRegistered = ::RegisterHotKey(m_hWnd, 0, (UINT)m_options.m_nShowHideModifiers, (UINT)m_options.m_nShowHideKey);

    // 9. The undo-close ring from LastClose.ini.
    m_sessions.LoadClosedPages();

    // 10. The free-resources counter of the information pane, when the system offers it.
    if (!m_hRsrc32) {
        m_hRsrc32 = LoadSystemLibrary("RSRC32.dll");
        if (m_hRsrc32)
            m_pfnFreeSystemResources =
                (FreeSystemResourcesProc)(void*)::GetProcAddress(m_hRsrc32, "_MyGetFreeSystemResources32@4");
    }

    // 11. The external tools; a start that finds none scans the plug-in folders again.
    int tools = m_externalTools.Load();
    m_externalTools.BuildMenu();
    if (!m_bFirstRun && tools == 0) {
        if (IApplication* app = GetApplication()) app->ScanPlugins();
        m_externalTools.SaveNow();
        m_externalTools.BuildMenu();
    }

    // 12. The user-agent tokens.
    WriteUserAgentTokens();

    // 13. The URL scheme is renewed by the deferred start (nothing before the window shows
    // needs it).
}

void CMainFrame::WriteUserAgentTokens()
{
    HKEY key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUserAgentKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const char* name : {"PlenqExplorer", "PlenqEFlag"})
        ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)name, (DWORD)strlen(name) + 1);
    ::RegCloseKey(key);
    if (IApplication* app = GetApplication()) app->NoteUserAgentWritten();
}

// ---- Layout handlers -------------------------------------------------------------------

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* mmi)
{
    Default();
    if (!mmi) return;
    // A maximised window with a caption puts the caption above the screen. The frame shows
    // none (the tab strip takes its place), and then nothing is moved: the strip and its
    // window buttons must stay on the screen.
    if (GetStyle() & WS_CAPTION) mmi->ptMaxPosition.y -= 31;
    mmi->ptMinTrackSize.x = 250;
    mmi->ptMinTrackSize.y = 480;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CXTPMDIFrameWnd::OnSize(type, cx, cy);
    PostMessage(WM_RECALC_TAB_BAND, 1);
}

void CMainFrame::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis && mis->CtlType == ODT_MENU) MeasureOwnerDrawMenuItem(mis);
    Default();
}

void CMainFrame::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    if (dis && dis->CtlType == ODT_MENU) DrawOwnerDrawMenuItem(dis);
    Default();
}

// ---- Menus -----------------------------------------------------------------------------

CMenu* CMainFrame::GetMainMenu()
{
    if (!m_mainMenu.m_hMenu && m_hMenuDefault) m_mainMenu.Attach(m_hMenuDefault);
    return &m_mainMenu;
}

void CMainFrame::AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text)
{
    AppendOwnerDrawItemEx(menu, flags, id, text, nullptr);
}

void CMainFrame::AppendOwnerDrawItemEx(CMenu* menu, UINT flags, UINT_PTR id, const char* text, const char* target)
{
    if (!menu || !menu->m_hMenu) return;
    auto* item = new COwnerDrawMenuItem;
    SetOwnerDrawItemText(text, item);
    if (target && *target) {
        size_t n = strlen(target);
        item->m_pszTarget = new char[n + 1];
        memcpy(item->m_pszTarget, target, n + 1);
    }
    item->m_pImageList = &m_skins.m_imgMenu;
    item->m_nImage = -1;
    item->m_nID = (UINT)id;
    if (!menu->AppendMenu(flags | MF_OWNERDRAW, id, (const char*)item)) delete item;
}

void CMainFrame::AppendOwnerDrawSeparator(CMenu* menu)
{
    if (!menu || !menu->m_hMenu) return;
    auto* item = new COwnerDrawMenuItem;
    item->m_nID = 0;
    if (!menu->AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, (const char*)item)) delete item;
}
