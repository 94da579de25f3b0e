// How the main window routes input: the pre-translation chain that every message of the
// user-interface thread passes, the keys of the address and search boxes, the tab strip's
// caption buttons and empty part, the wheel, the keyboard's browser keys, tool-tip texts,
// menu selection and activation.
#include "frame/MainFrame.h"
#include "common/BarIds.h"
#include "common/Language.h"
#include "view/ChildFrame.h"
#include "exttools/ExternalTool.h"
#include "view/ControlServices.h"
#include "view/PlenqExplorerView.h"
#include "res/resource.h"
#include "res/frame_res.h"
#include "res/tabs_res.h"
#include "res/favorites_res.h"
#include "common/Guard.h"

const UINT CMainFrame::s_nWheelRollMessage = ::RegisterWindowMessageA("MSWHEEL_ROLLMSG");
CString g_strLastMenuTarget;

namespace {

// The full-screen taskbar reveal: the taskbar was raised by the previous mouse move.
int g_bTaskbarRaised = 0;

// Favorites bar and links bar: their first folder buttons keep the platform's tips.

// TRUE when hwnd is the box's inner combo control or a window inside it (its edit).
bool IsInCombo(HWND hwnd, CComboBoxEx* box)
{
    CComboBox* combo = box && box->GetSafeHwnd() ? box->GetComboBoxCtrl() : nullptr;
    HWND inner = combo ? combo->GetSafeHwnd() : nullptr;
    if (!inner || !hwnd) return false;
    return hwnd == inner || ::IsChild(inner, hwnd);
}

bool IsDroppedDown(CComboBoxEx* box)
{
    return box && box->GetSafeHwnd() && box->SendMessage(CB_GETDROPPEDSTATE) != 0;
}

void CloseDropDown(CComboBoxEx* box)
{
    box->SendMessage(CB_SHOWDROPDOWN, FALSE);
}

// Deletes the selected item of an open list and selects the item that took its place, or
// the new last one; the index deleted, or -1 without a selection.
int DeleteSelectedItem(CComboBoxEx* box)
{
    int index = (int)box->SendMessage(CB_GETCURSEL);
    if (index < 0) return -1;
    box->DeleteItem(index);
    int count = (int)box->SendMessage(CB_GETCOUNT);
    int select = index < count ? index : index - 1;
    if (select < 0) select = 0;
    box->SendMessage(CB_SETCURSEL, (WPARAM)select);
    return index;
}

CString BoxText(CComboBoxEx* box)
{
    CString text;
    box->GetWindowText(text);
    return text;
}

// Where a mouse message happened, in screen coordinates: a client-area message's own point
// (as it was when the message was made, also for a posted one), the wheel's screen point, else
// the cursor position the message carries.
POINT MessageScreenPoint(const MSG* msg)
{
    POINT pt = msg->pt;
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (msg->hwnd && ::IsWindow(msg->hwnd)) {
            pt = POINT{(short)LOWORD(msg->lParam), (short)HIWORD(msg->lParam)};
            ::ClientToScreen(msg->hwnd, &pt);
        }
        break;
    case WM_MOUSEWHEEL:
        pt = POINT{(short)LOWORD(msg->lParam), (short)HIWORD(msg->lParam)};
        break;
    default:
        break;
    }
    return pt;
}

// Scrolls the page of the view by (0, dy).
void ScrollPage(CPlenqExplorerView* view, long dy)
{
    IDispatch* document = view->GetHtmlDocument();
    if (!document) return;
    ScrollDocumentWindow(document, 0, dy);
    document->Release();
}

}  // namespace

// ---- Pre-translation -------------------------------------------------------------------

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    Guarded("CMainFrame::PreTranslateMessage", [&] {
        RelayFrameToolTip(msg);
    });
    const bool done = Guarded("CMainFrame::PreTranslateMessage", false, [&] {
        if (HandleBoxKeys(msg)) return true;

        if (msg->message == WM_UPDATE_READY) m_update.ShowUpdateDialog();

        if (msg->message == WM_NCMOUSEMOVE && msg->wParam == HTBOTTOM && m_wndStatusBar.GetSafeHwnd() &&
            !m_wndStatusBar.IsWindowVisible())
            PostMessage(WM_COMMAND, kStatusBarId, (LPARAM)m_wndStatusBar.m_hWnd);

        if ((msg->message == WM_NCLBUTTONDBLCLK && !IsZoomed()) ||
            (msg->message == WM_NCLBUTTONDOWN && msg->wParam == HTMAXBUTTON)) {
            OnFullScreen();
            return true;
        }

        if (msg->message == WM_LBUTTONUP && m_wndTab.GetSafeHwnd() && m_wndTab.m_bDragging &&
            m_wndTab.m_nHoverTab < 0 && m_wndTab.m_wndDragImage.GetSafeHwnd() &&
            m_wndTab.m_wndDragImage.IsWindowVisible()) {
            m_wndTab.m_wndDragImage.ClearImage();
            RECT window;
            GetWindowRect(&window);
            if (!::PtInRect(&window, MessageScreenPoint(msg))) {
                // The tab was dropped outside the window: its page moves to a new instance.
                m_wndTab.m_bDragging = 0;
                PostMessage(WM_FRAME_INTERNAL, IM_NEW_PROCESS);
            }
        }

        if (HandleTabStripMouse(msg)) return true;
        return false;
    });
    if (done) return TRUE;
    return CXTPMDIFrameWnd::PreTranslateMessage(msg);
}

// ---- Keys of the address and search boxes -----------------------------------------------

BOOL CMainFrame::HandleBoxKeys(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN || (::GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
    UINT key = (UINT)msg->wParam;
    if (key != VK_TAB && key != VK_ESCAPE && key != VK_DELETE) return FALSE;
    CComboBoxEx* address = m_pAddressBox && m_pAddressBox->GetSafeHwnd() ? m_pAddressBox : nullptr;
    CComboBoxEx* search = m_pSearchBox && m_pSearchBox->GetSafeHwnd() ? m_pSearchBox : nullptr;
    HWND focus = ::GetFocus();
    bool onAddress = IsInCombo(focus, address);
    bool onSearch = IsInCombo(focus, search);

    // The active tab's address, when it has a view with one.
    CChildFrame* active = GetActiveChildFrame();
    CPlenqExplorerView* view = active ? active->m_pView : nullptr;
    CString viewAddress = view && view->GetSafeHwnd() ? view->GetLocationURL() : CString();
    bool hasAddress = !viewAddress.IsEmpty();

    switch (key) {
    case VK_TAB:
        if (onSearch) {
            FocusActiveView();
            return TRUE;
        }
        if (IsDroppedDown(address)) {
            m_addressInput.OnAddressEnter();
            return TRUE;
        }
        if (onAddress && hasAddress && BoxText(address) == viewAddress) {
            active->PostFocusView();
            return TRUE;
        }
        return FALSE;
    case VK_ESCAPE:
        if (IsDroppedDown(address)) {
            CloseDropDown(address);
            return TRUE;
        }
        if (IsDroppedDown(search)) {
            CloseDropDown(search);
            return TRUE;
        }
        if (onAddress && hasAddress) {
            if (BoxText(address) != viewAddress) SetAddressText(viewAddress);
            else active->PostFocusView();
            return TRUE;
        }
        if (onSearch) {
            FocusActiveView();
            return TRUE;
        }
        return FALSE;
    default:  // VK_DELETE
        if (IsDroppedDown(search) && search->SendMessage(CB_GETCURSEL) >= 0) {
            int index = DeleteSelectedItem(search);
            m_addressInput.RemoveSearchKeyword(index);
            return TRUE;
        }
        if (IsDroppedDown(address) && address->SendMessage(CB_GETCURSEL) >= 0) {
            // Only the box loses it: the typed-address table keeps the address.
            DeleteSelectedItem(address);
            return TRUE;
        }
        return FALSE;
    }
}

// ---- Tab strip mouse -------------------------------------------------------------------

BOOL CMainFrame::HandleTabStripMouse(MSG* msg)
{
    if (!msg) return FALSE;
    CBrowserTabCtrl& strip = m_wndTab;
    UINT message = msg->message;
    BOOL answer = FALSE;
    const bool mouse = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                       message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK || message == WM_MOUSEWHEEL ||
                       message == WM_MOUSELEAVE;
    if (!mouse) return FALSE;
    if (strip.GetSafeHwnd()) {
        POINT screen = MessageScreenPoint(msg);
        RECT stripRect;
        strip.GetWindowRect(&stripRect);
        bool inside = ::PtInRect(&stripRect, screen) != FALSE;
        // The buttons are where the strip draws them, in its own client coordinates.
        POINT pt = screen;
        ::ScreenToClient(strip.m_hWnd, &pt);
        RECT* rects[4] = {&strip.m_rcButton[1], &strip.m_rcButton[0], &strip.m_rcButton[2], &strip.m_rcNewTab};
        int* flags[4] = {&strip.m_bButtonHover[1], &strip.m_bButtonHover[0], &strip.m_bButtonHover[2],
                         &strip.m_bNewTabHover};
        const int kOrder[4] = {2, 1, 3, 4};  // 4: the new-tab button
        int button = 0;
        for (int i = 0; inside && i < 4 && !button; ++i)
            if (::PtInRect(rects[i], pt)) button = kOrder[i];
        // Tabs are hit-tested below the strip's top margin.
        POINT tabPt = pt;
        tabPt.y -= m_options.m_bFullScreen ? (message == WM_LBUTTONDOWN ? 2 : 0) : 12;
        bool noTab = strip.HitTest(tabPt) < 0;

        auto setHover = [&](int hovered) {
            for (int i = 0; i < 4; ++i) {
                int on = kOrder[i] == hovered ? 1 : 0;
                if (*flags[i] == on) continue;
                *flags[i] = on;
                ::RedrawWindow(strip.m_hWnd, rects[i], nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
        };

        switch (message) {
        case WM_MOUSEMOVE:
            if (button) setHover(button);
            else if (inside) setHover(0);
            break;
        case WM_LBUTTONDOWN:
            if (button == 4) {
                setHover(0);
                PostMessage(WM_COMMAND, ID_FILE_NEW_BLANK);
                answer = TRUE;
            } else if (button == 2) {
                if (m_options.m_bFullScreen) {
                    OnFullScreen();
                } else {
                    m_options.m_bFullScreen = 1;
                    PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
                }
                answer = TRUE;
            } else if (button == 1) {
                m_options.m_bFullScreen = 0;
                PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
                answer = TRUE;
            } else if (button == 3) {
                PostMessage(WM_CLOSE);
                answer = TRUE;
            } else if (inside && noTab) {
                // The user drags the main window by the strip.
                SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
                answer = TRUE;
            }
            break;
        case WM_LBUTTONDBLCLK:
            if (inside && button != 4 && noTab) {
                OnFullScreen();
                answer = TRUE;
            }
            break;
        case WM_RBUTTONUP:
            if (inside && !button && noTab) {
                ::SetForegroundWindow(m_hWnd);
                if (HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_STRIP_MENU))) {
                    if (HMENU popup = ::GetSubMenu(menu, 0))
                        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
                    ::DestroyMenu(menu);
                }
                answer = TRUE;
            }
            break;
        case WM_RBUTTONDBLCLK:
            if (inside && noTab) {
                PostMessage(WM_COMMAND, ID_NEW_CURRENT_PAGE);
                answer = TRUE;
            }
            break;
        case WM_MOUSEWHEEL: {
            // The wheel message carries the cursor's screen position.
            POINT cursor = screen;
            RECT searchRect = {};
            if (m_pSearchBox && m_pSearchBox->GetSafeHwnd()) m_pSearchBox->GetWindowRect(&searchRect);
            if (::PtInRect(&stripRect, cursor)) {
                PostMessage(WM_COMMAND, GET_WHEEL_DELTA_WPARAM(msg->wParam) > 0 ? ID_TAB_PREVIOUS : ID_TAB_NEXT);
                answer = TRUE;
            } else if (IsInCombo(msg->hwnd, m_pAddressBox) ||
                       (IsInCombo(msg->hwnd, m_pSearchBox) && !::PtInRect(&searchRect, cursor))) {
                // The page scrolls instead of the box's selection changing.
                PostMessage(WM_MOUSEWHEEL, msg->wParam, msg->lParam);
                answer = TRUE;
            }
            break;
        }
        case WM_MOUSELEAVE:
            if (msg->hwnd == strip.m_hWnd) setHover(0);
            break;
        default:
            break;
        }
    }

    // In full screen the taskbar shows while the cursor is at the screen's bottom edge.
    if (message == WM_MOUSEMOVE && m_options.m_bFullScreen) {
        if (g_bTaskbarRaised) {
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            g_bTaskbarRaised = 0;
        } else if (MessageScreenPoint(msg).y > ::GetSystemMetrics(SM_CYSCREEN) - 4) {
            if (HWND taskbar = ::FindWindowA("Shell_TrayWnd", nullptr))
                ::SetWindowPos(taskbar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            g_bTaskbarRaised = 1;
        }
    }
    return answer;
}

// ---- Wheel and application commands -----------------------------------------------------

BOOL CMainFrame::OnMouseWheel(UINT flags, short delta, POINT pt)
{
    Guarded("CMainFrame::OnMouseWheel", [&] {
        CChildFrame* active = GetActiveChildFrame();
        CPlenqExplorerView* view = active ? active->m_pView : nullptr;
        if (view && view->GetSafeHwnd()) {
            long sign = delta > 0 ? -1 : 1;
            ScrollPage(view, 20 * sign);
            ScrollPage(view, 30 * sign);
        }
    });
    return (BOOL)Default();
}

LRESULT CMainFrame::OnWheelRollMessage(WPARAM wParam, LPARAM lParam)
{
    CChildFrame* active = GetActiveChildFrame();
    CPlenqExplorerView* view = active ? active->m_pView : nullptr;
    if (!view || !view->GetSafeHwnd() || !view->m_wndBrowser.GetSafeHwnd()) return 0;
    return view->m_wndBrowser.SendMessage(s_nWheelRollMessage, wParam, lParam);
}

void CMainFrame::OnAppCommand(HWND wnd, UINT command, UINT device, UINT keys)
{
    Guarded("CMainFrame::OnAppCommand", [&] {
        CChildFrame* active = GetActiveChildFrame();
        CPlenqExplorerView* view = active ? active->m_pView : nullptr;
        if (view && view->GetSafeHwnd()) {
            struct Posted
            {
                UINT command, id;
            };
            static const Posted kPosted[] = {
                {APPCOMMAND_BROWSER_STOP, 32778}, {APPCOMMAND_BROWSER_HOME, 32852}, {APPCOMMAND_FIND, 57636},
                {APPCOMMAND_NEW, ID_FILE_NEW_BLANK},    {APPCOMMAND_OPEN, 32892},         {APPCOMMAND_CLOSE, 32776},
                {APPCOMMAND_SAVE, 32777},          {APPCOMMAND_PRINT, 57607},        {APPCOMMAND_COPY, 57634},
                {APPCOMMAND_CUT, 57635},           {APPCOMMAND_PASTE, 57637},
            };
            switch (command) {
            case APPCOMMAND_BROWSER_BACKWARD: view->GoBackSteps(1); break;
            case APPCOMMAND_BROWSER_FORWARD: view->GoForwardSteps(1); break;
            case APPCOMMAND_BROWSER_REFRESH: view->Refresh2(REFRESH_NORMAL); break;
            default:
                for (const Posted& p : kPosted)
                    if (p.command == command) PostMessage(WM_COMMAND, p.id);
                break;
            }
        }
    });
    Default();
}

// ---- Tool tips, menu selection, activation ----------------------------------------------

BOOL CMainFrame::OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result)
{
    if (!header) return FALSE;
    // The tab strip's tips are the tabs' titles, not texts of control ids.
    if (m_wndTab.GetSafeHwnd() && header->hwndFrom == m_wndTab.GetToolTips()) return FALSE;
    // The buttons of the external-tools band show the names of their entries.
    if (id >= ID_EXTERNAL_TOOL_FIRST && id <= ID_EXTERNAL_TOOL_LAST && m_wndExternalBar.GetSafeHwnd() &&
        header->hwndFrom == (HWND)m_wndExternalBar.SendMessage(TB_GETTOOLTIPS)) {
        CString name = m_externalTools.GetToolName((int)(id - ID_EXTERNAL_TOOL_FIRST));
        if (!name.IsEmpty() && AfxSetToolTipText(header, name)) {
            if (result) *result = 0;
            return TRUE;
        }
    }
    if (g_bLangLoaded && id != ID_FAVBAR_FOLDER_FIRST && id != ID_LINKS_FOLDER_FIRST) {
        CString text;
        if (LoadLangString(text, id)) {
            int newline = text.Find('\n');
            if (newline >= 0) text = text.Mid(newline + 1);
            if (AfxSetToolTipText(header, text)) {
                if (result) *result = 0;
                return TRUE;
            }
        }
    }
    return CFrameWnd::OnToolTipText(id, header, result);
}

void CMainFrame::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    Default();
    Guarded("CMainFrame::OnMenuSelect", [&] {
        FrameToolTipMenuSelect(item, flags, menu);
    });
    // A closing menu reports flags 0xFFFF without a menu; the last target stays.
    if (!menu || flags == 0xFFFF) return;
    Guarded("CMainFrame::OnMenuSelect", [&] {
        m_wndMenuBar.OnMenuSelect(menu, (flags & MF_POPUP) ? (int)item : -1);
    });
    Guarded("CMainFrame::OnMenuSelect", [&] {
        // A popup item is known by its position only: it has no target.
        CString target = (flags & MF_POPUP) ? CString() : m_favorites.GetMenuItemTarget(item, menu, TRUE);
        g_strLastMenuTarget = target;
        if (flags & MF_POPUP) return;
        const int kUndoFirst = 25088;
        if ((item >= 5120 && item <= 24575) || (item >= 26112 && item <= 30207) || (item >= 31744 && item <= 31999)) {
            PostStatusText(target);
        } else if (item >= (UINT)kUndoFirst && item < (UINT)(kUndoFirst + CTabs::UndoCloseRing::kSlots)) {
            PostStatusText(m_tabs.UndoClosed().strUrl[item - kUndoFirst]);
        }
    });
}

void CMainFrame::OnActivate(UINT state, HWND other, BOOL minimized)
{
    Default();
    m_nActiveState = (int)state;
    if (state != WA_INACTIVE) return;
    if (!m_options.m_bUseDialogFilter || m_filters.m_nBlockedDialogs <= 0) return;
    --m_filters.m_nBlockedDialogs;
    // The dialog a page opened while its request was blocked: it goes at once.
    if (!other || !::IsWindow(other)) return;
    bool ours = ::GetParent(other) == m_hWnd || ::GetWindow(other, GW_OWNER) == m_hWnd;
    char cls[64] = "";
    ::GetClassNameA(other, cls, sizeof cls);
    char title[512] = "";
    ::GetWindowTextA(other, title, sizeof title);
    if (!ours || strcmp(cls, "Internet Explorer_TridentDlgFrame") != 0 || !strstr(title, " -- ")) return;
    ::ShowWindow(other, SW_HIDE);
    ::SendMessageA(other, WM_CLOSE, 0, 0);
    if (CChildFrame* active = GetActiveChildFrame())
        if (active->m_pView) active->PostFocusView();
}

BOOL CMainFrame::FocusActiveView()
{
    CChildFrame* active = GetActiveChildFrame();
    if (!active || !active->m_pView) return FALSE;
    active->PostFocusView();
    return TRUE;
}
