/*
 * Turns a menu's top-level entries into toolbar buttons and runs their popups. TrackMenu loops,
 * opening one popup at a time with TrackPopupMenuEx while a WH_MSGFILTER hook sends the menu
 * loop's messages through MenuBarMessageFilter to OnMenuMessage. Keys and mouse moves there call
 * SwitchToMenu, which cancels the open popup and stores m_nNextMenu; the loop then opens that
 * popup. OnMenuSelect keeps the Left and Right flags current, and the hook handle, hooked bar and
 * mouse grace count are file globals that hold one bar.
 */
#include "controls/MenuBar.h"
#include "controls/ControlCallbacks.h"
#include "common/Language.h"
#include "platform/Gdi.h"
#include <cstring>
#include <vector>
#include "common/Guard.h"

namespace {
// Every menu bar shows its texts in the system's menu font.
CFont g_menuFont;
// The menu loop's filter and the bar it serves, while a popup is tracked.
HHOOK g_hMenuHook = nullptr;
// Set only while TrackPopupMenuEx runs; the filter ignores messages when it is null.
CMenuBar* g_pHookBar = nullptr;
// Mouse moves and clicks in the menu loop that pass before the mouse may switch menus.
int g_nMouseGrace = 10;

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}
}  // namespace

BEGIN_MESSAGE_MAP(CMenuBar, CToolBar)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestMsg)
    ON_UPDATE_COMMAND_UI_RANGE(0, 256, OnUpdateMenuButton)
END_MESSAGE_MAP()

CMenuBar::CMenuBar()
{
    g_nMouseGrace = 10;
}

int CMenuBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CToolBar::OnCreate(cs) == -1) return -1;
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    // If the metrics cannot be read, the bar keeps its current font.
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        g_menuFont.DeleteObject();
        if (g_menuFont.CreateFontIndirect(&ncm.lfMenuFont)) SetFont((HFONT)g_menuFont.m_hObject);
    }
    // Both image lists start empty and grow one image at a time.
    m_imgNormal.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    m_imgHot.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    m_menuEmpty.CreateMenu();
    return 0;
}

BOOL CMenuBar::LoadMenu(UINT id)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    if (!menu) return FALSE;
    BuildButtons(menu);
    return TRUE;
}

HMENU CMenuBar::BuildButtons(HMENU menu)
{
    HMENU old = m_hMenu;
    m_hMenu = menu;
    // Before the window exists only the handle is stored; no buttons are made.
    if (!m_hWnd) return old;
    // Deleting index 0 once per button empties the bar.
    for (int n = GetCount(); n > 0; --n) SendMessage(TB_DELETEBUTTON, 0);
    SendMessage(TB_SETIMAGELIST, 0, 0);
    DWORD oldStyle = GetStyle();
    ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);

    int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        CString text;
        char value[64] = "";
        CString key;
        key.Format("X%d", i);
        // Position 2 looks up key "X2"; the language text wins over the menu's own string.
        if (ControlLanguageLoaded() && GetLangValue("MenuMain", key, nullptr, value, 63) > 0) {
            text = value;
        } else {
            char own[256] = "";
            ::GetMenuStringA(menu, (UINT)i, own, sizeof own, MF_BYPOSITION);
            text = own;
        }
        // Entries with the same text share one string of the toolbar.
        int index = -1;
        for (int s = 0; s < m_buttonTexts.GetSize(); ++s)
            if (m_buttonTexts[s] == text) {
                index = s;
                break;
            }
        if (index < 0) {
            // TB_ADDSTRING takes a list ending with an empty string.
            std::vector<char> list((size_t)text.GetLength() + 2, '\0');
            memcpy(list.data(), (const char*)text, (size_t)text.GetLength());
            index = (int)SendMessage(TB_ADDSTRINGA, 0, (LPARAM)list.data());
            // SetAtGrow keeps m_buttonTexts indexed exactly like the toolbar's strings.
            if (index >= 0) m_buttonTexts.SetAtGrow(index, text);
        }
        TBBUTTON b = {};
        b.iBitmap = I_IMAGENONE;
        // The command id is the position, so hit tests and OnUpdateMenuButton map back to popups.
        b.idCommand = i;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = BTNS_AUTOSIZE;
        b.iString = index;
        SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b);
    }
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)oldStyle);
    if (menu) {
        SendMessage(TB_AUTOSIZE);
        m_nButtonCount = count;
    }
    return old;
}

void CMenuBar::OnUpdateMenuButton(CCmdUI* ui)
{
    // Ids from 0 to 256 reach here; only those below the button count are enabled.
    ui->Enable((int)ui->m_nID < m_nButtonCount);
}

// ---- Tracking the popups ---------------------------------------------------------------

void CMenuBar::TrackMenu(int position)
{
    if (g_controlCallbacks.pfnMenuBarTracking) g_controlCallbacks.pfnMenuBarTracking();
    HWND main = MainWindow();
    // Each pass opens one popup; a switch asked for during it sets the next position, and -1 ends
    // the loop.
    while (position >= 0 && position < m_nButtonCount && m_hMenu) {
        m_nNextMenu = -1;
        SendMessage(TB_PRESSBUTTON, (WPARAM)position, TRUE);
        UpdateWindow();
        // The popup opens with its first item selected, as from the keyboard.
        if (main) {
            ::PostMessageA(main, WM_KEYDOWN, VK_DOWN, 1);
            ::PostMessageA(main, WM_KEYUP, VK_DOWN, 0xC0000001);
        }
        m_nState = kMenuOpen;
        m_nCurrentMenu = position;
        m_bEscape = FALSE;
        m_bRightSwitch = TRUE;
        m_bLeftSwitch = TRUE;

        g_pHookBar = this;
        g_hMenuHook = ::SetWindowsHookExA(WH_MSGFILTER, MenuBarMessageFilter, nullptr, ::GetCurrentThreadId());
        if (!g_hMenuHook)
            g_hMenuHook = ::SetWindowsHookExA(WH_MSGFILTER, MenuBarMessageFilter, nullptr, ::GetCurrentThreadId());

        RECT button = {};
        GetItemRect(position, &button);
        POINT corner = {button.left, button.bottom};
        ::ClientToScreen(m_hWnd, &corner);
        TPMPARAMS avoid = {};
        avoid.cbSize = sizeof avoid;
        ::GetWindowRect(::GetDesktopWindow(), &avoid.rcExclude);
        // m_popup wraps the submenu only while it is tracked and is detached after, so the submenu
        // stays part of m_hMenu.
        m_popup.Attach(::GetSubMenu(m_hMenu, position));
        if (m_popup.m_hMenu)
            ::TrackPopupMenuEx(m_popup.m_hMenu, TPM_VERTICAL, corner.x, corner.y, main, &avoid);
        m_popup.Detach();

        if (g_hMenuHook) ::UnhookWindowsHookEx(g_hMenuHook);
        g_hMenuHook = nullptr;
        g_pHookBar = nullptr;
        SendMessage(TB_PRESSBUTTON, (WPARAM)position, FALSE);
        UpdateWindow();
        // Leaving with Esc puts the bar in button mode with this button hot; any other close makes
        // it idle.
        m_nState = m_bEscape ? kButtonMode : kIdle;
        if (m_nState == kButtonMode) SendMessage(TB_SETHOTITEM, (WPARAM)position);
        position = m_nNextMenu;
    }
    // In button mode the position is kept as the hot button.
    if (m_nState != kButtonMode) m_nCurrentMenu = -1;
}

void CMenuBar::SwitchToMenu(int index)
{
    // A switch already asked for is not asked again: a second cancel would close the popup
    // that the first one makes way for.
    if (index == m_nCurrentMenu || index == m_nNextMenu) return;
    // WM_CANCELMODE closes the popup, so TrackPopupMenuEx returns and the loop opens m_nNextMenu.
    if (HWND main = MainWindow()) ::PostMessageA(main, WM_CANCELMODE, 0, 0);
    m_nNextMenu = index;
}

void CMenuBar::OnMenuSelect(HMENU popup, int position)
{
    // Outside tracking, selections change nothing.
    if (m_nState <= kIdle) return;
    // Right switches popups only when the selected item has no submenu, leaving Right free to open
    // that submenu.
    m_bRightSwitch = !(position >= 0 && popup && ::GetSubMenu(popup, position));
    // Left switches only while the selection lies in the top popup rather than in a submenu.
    m_bLeftSwitch = popup && m_hMenu && m_nCurrentMenu >= 0 && popup == ::GetSubMenu(m_hMenu, m_nCurrentMenu);
}

int CMenuBar::ButtonAtScreenPoint(POINT screen) const
{
    POINT pt = screen;
    ::ScreenToClient(m_hWnd, &pt);
    int index = (int)SendMessage(TB_HITTEST, 0, (LPARAM)&pt);
    // Negative hit results and indexes beyond the menu's buttons both become -1.
    return index >= 0 && index < m_nButtonCount ? index : -1;
}

BOOL CMenuBar::OnMenuMessage(MSG* msg)
{
    return Guarded("CMenuBar::OnMenuMessage", FALSE, [&]() -> BOOL {
        if (!msg || m_nButtonCount <= 0) return FALSE;
        switch (msg->message) {
        case WM_KEYDOWN:
            if (msg->wParam == VK_LEFT && m_bLeftSwitch) {
                // With five buttons and popup 0 open, (0 - 1 + 5) % 5 gives 4, wrapping to the
                // last.
                SwitchToMenu((m_nCurrentMenu - 1 + m_nButtonCount) % m_nButtonCount);
                return TRUE;
            }
            if (msg->wParam == VK_RIGHT && m_bRightSwitch) {
                // From popup 4 of five, (4 + 1) % 5 gives 0.
                SwitchToMenu((m_nCurrentMenu + 1) % m_nButtonCount);
                return TRUE;
            }
            // Esc is not swallowed; the menu closes normally and TrackMenu reads the flag.
            if (msg->wParam == VK_ESCAPE) m_bEscape = TRUE;
            return FALSE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            // The first moves or clicks after construction pass through untouched and switch
            // nothing.
            if (g_nMouseGrace > 0) {
                --g_nMouseGrace;
                return FALSE;
            }
            POINT pt = msg->pt;
            bool overBar = ::WindowFromPoint(pt) == m_hWnd;
            int index = ButtonAtScreenPoint(pt);
            if (msg->message == WM_LBUTTONDOWN) {
                // A click on the open popup's own button closes it without a successor and is
                // swallowed.
                if (overBar && index >= 0 && index == m_nCurrentMenu) {
                    m_nNextMenu = -1;
                    if (HWND main = MainWindow()) ::PostMessageA(main, WM_CANCELMODE, 0, 0);
                    return TRUE;
                }
                return FALSE;
            }
            // A move message at an unchanged point switches nothing.
            bool moved = pt.x != m_ptLastMouse.x || pt.y != m_ptLastMouse.y;
            m_ptLastMouse = pt;
            if (moved && overBar && index >= 0 && index != m_nCurrentMenu) SwitchToMenu(index);
            return FALSE;
        }
        default: return FALSE;
        }
    });
}

LRESULT CALLBACK MenuBarMessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    // Only messages of the menu loop reach the bar; a TRUE from it swallows the message, all else
    // goes down the chain.
    if (code == MSGF_MENU && g_pHookBar && g_pHookBar->OnMenuMessage(reinterpret_cast<MSG*>(lParam))) return TRUE;
    return ::CallNextHookEx(g_hMenuHook, code, wParam, lParam);
}

// ---- The mouse on the bar --------------------------------------------------------------

void CMenuBar::OnLButtonDown(UINT flags, POINT pt)
{
    const bool done = Guarded("CMenuBar::OnLButtonDown", false, [&] {
        // A click on a menu button tracks its popup and skips the toolbar's own click handling;
        // elsewhere Default runs.
        int index = (int)SendMessage(TB_HITTEST, 0, (LPARAM)&pt);
        if (index >= 0 && index < m_nButtonCount) {
            TrackMenu(index);
            return true;
        }
        return false;
    });
    if (done) return;
    Default();
}

void CMenuBar::OnMouseMove(UINT flags, POINT pt)
{
    Guarded("CMenuBar::OnMouseMove", [&] {
        // In button mode the hot button follows the mouse across the bar.
        if (m_nState == kButtonMode) {
            int index = (int)SendMessage(TB_HITTEST, 0, (LPARAM)&pt);
            if (index >= 0 && index < m_nButtonCount) SendMessage(TB_SETHOTITEM, (WPARAM)index);
        }
    });
    Default();
}

LRESULT CMenuBar::OnNcHitTestMsg(WPARAM, LPARAM lParam)
{
    Guarded("CMenuBar::OnNcHitTestMsg", [&] {
        // The grace moves of the menu loop switch nothing, whichever way they arrive.
        if (m_nState == kMenuOpen && g_nMouseGrace <= 0) {
            // lParam holds screen coordinates as signed 16-bit values, so positions left of or
            // above the primary screen stay negative.
            int index = ButtonAtScreenPoint(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
            if (index >= 0) SwitchToMenu(index);
        }
    });
    return Default();
}
