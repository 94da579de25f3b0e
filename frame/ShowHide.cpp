// Hiding and showing the browser: the boss key's three steps, the system commands, the
// notification-area icon and the monitor window.
#include "frame/ShowHide.h"
#include "frame/MonitorWnd.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "common/Language.h"
#include "controls/PasswordDlg.h"
#include "res/frame_res.h"
#include "res/tabs_res.h"
#include "res/resource.h"
#include "res/monitor_res.h"
#include "frame/Messages.h"
#include "common/RunState.h"
#include "common/Guard.h"

// Starts as the shell's own function; AddTrayIcon and RemoveTrayIcon call the shell only through
// this pointer and skip the call when it is null.
ShellNotifyIconProc g_pfnShellNotifyIcon = ::Shell_NotifyIconA;

namespace {

const char kTrayTip[] = "Plenq浏览器";
const UINT kTrayIconFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;  // 7
const int kMonitorSize = 32;

}  // namespace

// ---- Decisions ------------------------------------------------------------------------------

ShowHidePlan PlanHotKey(const ShowHideState& s, PasswordAnswer answer)
{
    ShowHidePlan plan;
    // Example: a hidden frame with a protected tab, planned with Cancel, gets askPassword and
    // hide. Planned again with Right it gets restore; with Wrong it gets wrongPassword and hide.
    if (!s.visible || s.minimised) {
        if (!s.protectedTab) {
            plan.restore = true;
            return plan;
        }
        plan.askPassword = true;
        if (answer == PasswordAnswer::Right) {
            plan.restore = true;
            return plan;
        }
        plan.wrongPassword = answer == PasswordAnswer::Wrong;
        // Refused, a hidden frame is hidden again, as it was before it was asked.
        if (!s.visible) {
            plan.hide = true;
            return plan;
        }
    }
    // Without a way back the frame stays as it is.
    if (!s.bossKey && !s.trayIcon && !s.monitorShown) return plan;
    // Reached by a visible frame that is not minimised, and by a minimised one whose password was
    // refused or cancelled; each hides when a way back is left.
    plan.hide = true;
    return plan;
}

ShowHidePlan PlanSysCommand(const ShowHideState& s, UINT command, PasswordAnswer answer)
{
    ShowHidePlan plan;
    // The system uses the low four bits of the command, so SC_MINIMIZE with any of those bits set
    // still counts as a minimise.
    const UINT c = command & 0xFFF0;
    // The tray options apply only when the boss key or the icon gives a way back; a visible
    // monitor window alone does not count here.
    if (s.bossKey || s.trayIcon) {
        if (c == SC_MINIMIZE && s.minimiseToTray) {
            // runDefault stays false, so OnSysCommand posts the show-hide command and the
            // platform's minimise never runs.
            plan.postHide = true;
            return plan;
        }
        if (c == SC_CLOSE && s.closeToTray) {
            // Close All is routed before the hide, and runDefault stays false, so the platform
            // never gets this close.
            plan.closeAll = s.closeAllWhenCloseToTray;
            // A minimised frame is hidden at once: the hide command would bring it back.
            if (s.minimised) plan.hide = true;
            else plan.postHide = true;
            return plan;
        }
    }
    // The taskbar's Maximize of a minimised frame shows the page as a restore does.
    if (s.minimised && s.protectedTab && (c == SC_RESTORE || c == SC_MAXIMIZE)) {
        plan.askPassword = true;
        // With Cancel, runDefault stays false and the restore is dropped; OnSysCommand plans again
        // with the real answer from the dialog.
        plan.runDefault = answer == PasswordAnswer::Right;
        plan.wrongPassword = answer == PasswordAnswer::Wrong;
        return plan;
    }
    plan.runDefault = true;
    // afterMinimise marks a plain minimise, so OnSysCommand shows the monitor window again after
    // the platform has minimised the frame.
    plan.afterMinimise = c == SC_MINIMIZE;
    return plan;
}

NOTIFYICONDATAA MakeTrayIconRecord(HWND window, int offset, HICON icon)
{
    NOTIFYICONDATAA data;
    memset(&data, 0, sizeof data);
    // cbSize is the version-3 size rather than the size of the whole structure.
    data.cbSize = NOTIFYICONDATAA_V3_SIZE;
    data.hWnd = window;
    // Adding and deleting must use the same offset, or the delete names a different icon.
    data.uID = (UINT)(IDR_MAINFRAME + offset);
    data.uFlags = kTrayIconFlags;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = icon;
    // The tip is cut to fit szTip, with its terminating null.
    lstrcpynA(data.szTip, kTrayTip, (int)sizeof data.szTip);
    return data;
}

// ---- The part -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CShowHide, CCmdTarget)
    ON_COMMAND(ID_MONITOR_WINDOW, ToggleMonitorWindow)
    ON_UPDATE_COMMAND_UI(ID_MONITOR_WINDOW, OnUpdateMonitorWindow)
END_MESSAGE_MAP()

CShowHide::~CShowHide()
{
    // The window is destroyed before the object is deleted; an object whose window is already gone
    // is only deleted.
    if (m_pMonitor) {
        if (m_pMonitor->GetSafeHwnd()) m_pMonitor->DestroyWindow();
        delete m_pMonitor;
        m_pMonitor = nullptr;
    }
}

ShowHideState CShowHide::CurrentState(CString* password)
{
    ShowHideState s;
    CWnd* frame = m_host.GetFrameWnd();
    const CFrameOptions& o = m_host.FrameOptions();
    s.visible = frame->IsWindowVisible() != FALSE;
    s.minimised = frame->IsIconic() != FALSE;
    s.bossKey = m_host.IsBossKeyRegistered() != FALSE;
    s.trayIcon = m_bTrayIconShown != FALSE;
    s.monitorShown = IsMonitorVisible() != FALSE;
    // With no password buffer from the caller, the password lands in this local and is dropped.
    CString ignored;
    s.protectedTab = m_host.GetProtectedTabPassword(password ? *password : ignored) != FALSE;
    s.minimiseToTray = o.m_bMinimizeToTray != 0;
    s.closeToTray = o.m_bCloseToTray != 0;
    s.closeAllWhenCloseToTray = o.m_bCloseAllWhenCloseToTray != 0;
    return s;
}

PasswordAnswer CShowHide::AskPassword(const CString& password)
{
    // While this is set, OnHotKey brings the dialog forward and OnSysCommand drops every command.
    // The catch makes sure it is cleared on every way out.
    m_bAsking = true;
    INT_PTR answer = IDCANCEL;
    CString typed;
    try {
        CPasswordDlg dialog(m_host.GetFrameWnd());
        answer = dialog.DoModal();
        typed = dialog.m_strPassword;
    } catch (...) {
        ReportCurrentException("CShowHide::AskPassword");
        answer = IDCANCEL;
    }
    m_bAsking = false;
    if (answer != IDOK) return PasswordAnswer::Cancel;
    // Only OK compares the texts; Cancel, closing the dialog or an exception all give Cancel.
    return typed == password ? PasswordAnswer::Right : PasswordAnswer::Wrong;
}

void CShowHide::ShowMinimised()
{
    CWnd* frame = m_host.GetFrameWnd();
    if (frame->IsWindowVisible()) return;
    // Cleared before the show, else WM_WINDOWPOSCHANGING would strip SWP_SHOWWINDOW and the frame
    // would stay hidden.
    m_bHeldHidden = false;
    // A frame that is already iconic is shown without taking activation.
    frame->ShowWindow(frame->IsIconic() ? SW_SHOWMINNOACTIVE : SW_SHOWMINIMIZED);
}

void CShowHide::Restore()
{
    CWnd* frame = m_host.GetFrameWnd();
    // The flag is held only across the two ShowWindow calls, so the WM_QUERYOPEN raised by
    // SW_RESTORE lets a protected tab's frame open. m_bHeldHidden is cleared first so the show
    // survives WM_WINDOWPOSCHANGING.
    m_bOpenApproved = true;
    m_bHeldHidden = false;
    frame->ShowWindow(SW_SHOW);
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    m_bOpenApproved = false;
    ::SetForegroundWindow(frame->m_hWnd);
}

void CShowHide::Hide()
{
    CWnd* frame = m_host.GetFrameWnd();
    // The monitor window is owned by the frame and is hidden along with it, so its visibility is
    // read first and it is shown again afterwards without activation.
    const BOOL monitorShown = IsMonitorVisible();
    frame->ShowWindow(SW_MINIMIZE);
    frame->ShowWindow(SW_HIDE);
    // The frame is held hidden only when the hide took effect.
    m_bHeldHidden = !frame->IsWindowVisible();
    if (monitorShown) m_pMonitor->ShowWindow(SW_SHOWNOACTIVATE);
    ::SetForegroundWindow(frame->m_hWnd);
}

BOOL CShowHide::OnHotKey()
{
    CWnd* frame = m_host.GetFrameWnd();
    if (!frame || !frame->GetSafeHwnd()) return FALSE;
    // A way back already asks for the password: its dialog comes forward instead.
    if (m_bAsking) {
        ::SetForegroundWindow(::GetLastActivePopup(frame->m_hWnd));
        return FALSE;
    }
    return Guarded("CShowHide::OnHotKey", FALSE, [&]() -> BOOL {
        CString password;
        const ShowHideState state = CurrentState(&password);
        // This first plan, made with Cancel, only tells whether a password is needed; the dialog
        // runs only then, and the plan is made again from its answer.
        ShowHidePlan plan = PlanHotKey(state, PasswordAnswer::Cancel);
        if (plan.askPassword) {
            ShowMinimised();
            ::SetForegroundWindow(frame->m_hWnd);
            plan = PlanHotKey(state, AskPassword(password));
            if (plan.wrongPassword) LangMessageBox(IDS_WRONG_PASSWORD, MB_OK);
        }
        if (plan.restore) {
            Restore();
            // TRUE only for a restore; a hide, or no change, returns FALSE.
            return TRUE;
        }
        if (plan.hide) Hide();
        return FALSE;
    });
}

void CShowHide::OnSysCommand(UINT command, LPARAM position)
{
    CWnd* frame = m_host.GetFrameWnd();
    try {
        // A system command that comes while a password dialog is open is dropped, and neither the
        // plan nor the platform sees it.
        if (m_bAsking) return;
        CString password;
        const ShowHideState state = CurrentState(&password);
        ShowHidePlan plan = PlanSysCommand(state, command, PasswordAnswer::Cancel);
        // closeAll is set only with close-to-tray, so Close All always goes before a hide.
        if (plan.closeAll) m_host.RouteCommand(ID_TAB_CLOSE_ALL);
        if (plan.postHide) {
            // The hide command reaches the frame only after this system command has returned;
            // nothing else runs now.
            frame->PostMessage(WM_COMMAND, ID_SHOW_HIDE_WINDOW, 0);
            return;
        }
        if (plan.hide) {
            Hide();
            return;
        }
        // approved becomes true only with the right password, so m_bOpenApproved stays false for
        // an unprotected restore and for any other command.
        bool approved = false;
        if (plan.askPassword) {
            plan = PlanSysCommand(state, command, AskPassword(password));
            if (plan.wrongPassword) LangMessageBox(IDS_WRONG_PASSWORD, MB_OK);
            approved = plan.runDefault;
        }
        if (!plan.runDefault) return;
        // Held only across the platform's handling, which raises WM_QUERYOPEN for a restore;
        // HandleMessage answers that message from this flag.
        m_bOpenApproved = approved;
        m_host.DefaultSysCommand(command, position);
        m_bOpenApproved = false;
        if (plan.afterMinimise) {
            // Uses the monitor state read before the minimise, because minimising the frame hides
            // the monitor window it owns.
            if (state.monitorShown && m_pMonitor && m_pMonitor->GetSafeHwnd())
                m_pMonitor->ShowWindow(SW_SHOWNOACTIVATE);
            ::SetForegroundWindow(frame->m_hWnd);
        }
    } catch (...) {
        ReportCurrentException("CShowHide::OnSysCommand");
        // An exception thrown by the platform call would leave the flag set, so it is cleared
        // here.
        m_bOpenApproved = false;
    }
}

void CShowHide::OnTrayNotify(WPARAM, LPARAM mouseMessage)
{
    Guarded("CShowHide::OnTrayNotify", [&] {
        // A left click follows the boss key's path, with the same password and hide rules.
        if (mouseMessage == WM_LBUTTONDOWN) {
            OnHotKey();
            return;
        }
        if (mouseMessage != WM_RBUTTONDOWN) return;
        CWnd* frame = m_host.GetFrameWnd();
        CMenu* menu = m_host.GetTrayMenu();
        // The first popup of the host's menu; with no menu or no popup, no menu is shown.
        HMENU popup = menu && menu->m_hMenu ? ::GetSubMenu(menu->m_hMenu, 0) : nullptr;
        if (!popup) return;
        POINT at;
        ::GetCursorPos(&at);
        ::SetForegroundWindow(frame->m_hWnd);
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, frame->m_hWnd, nullptr);
        // The menu of a notification-area icon closes properly only after the next message.
        frame->PostMessage(WM_NULL, 0, 0);
    });
}

BOOL CShowHide::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // Returning TRUE skips the frame's own handling. The platform's default runs only through
        // DefaultSysCommand.
        OnSysCommand((UINT)wParam, lParam);
        *result = 0;
        return TRUE;
    case WM_TRAY_NOTIFY:
        OnTrayNotify(wParam, lParam);
        *result = 0;
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        // A hidden frame comes back only through OnHotKey: no other show (the system's
        // restore, a late show of the window system) makes it visible.
        if (m_bHeldHidden && lParam) ((WINDOWPOS*)lParam)->flags &= ~SWP_SHOWWINDOW;
        // FALSE lets the frame's normal handling go on with the changed WINDOWPOS.
        return FALSE;
    case WM_QUERYOPEN: {
        CString password;
        // Asked anew for each message. A minimised frame opens at once when no protected tab is
        // active, and otherwise only while Restore or OnSysCommand holds m_bOpenApproved.
        const bool protectedTab = m_host.GetProtectedTabPassword(password) != FALSE;
        *result = MayOpenMinimised(protectedTab, m_bOpenApproved) ? TRUE : FALSE;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- The notification-area icon --------------------------------------------------------------

void CShowHide::AddTrayIcon()
{
    CWnd* frame = m_host.GetFrameWnd();
    if (!frame || !frame->GetSafeHwnd()) return;
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    NOTIFYICONDATAA data = MakeTrayIconRecord(frame->m_hWnd, g_nTrayIconOffset, icon);
    // The flag is set only when the shell accepts the add; a failed add leaves it as it was.
    if (g_pfnShellNotifyIcon && g_pfnShellNotifyIcon(NIM_ADD, &data)) m_bTrayIconShown = TRUE;
}

void CShowHide::RemoveTrayIcon()
{
    CWnd* frame = m_host.GetFrameWnd();
    if (!frame || !frame->GetSafeHwnd()) return;
    // A delete needs only the window and id to match the added icon, so no icon handle is given.
    NOTIFYICONDATAA data = MakeTrayIconRecord(frame->m_hWnd, g_nTrayIconOffset, nullptr);
    data.uFlags = kTrayIconFlags;
    if (g_pfnShellNotifyIcon) g_pfnShellNotifyIcon(NIM_DELETE, &data);
    // Cleared even when the delete fails or there is no function to call.
    m_bTrayIconShown = FALSE;
}

// ---- The monitor window ----------------------------------------------------------------------

void CShowHide::ToggleMonitorWindow()
{
    CWnd* frame = m_host.GetFrameWnd();
    if (!frame || !frame->GetSafeHwnd()) return;
    Guarded("CShowHide::ToggleMonitorWindow", [&] {
        // A window is made when there is no object or the object has no window; an existing object
        // is reused.
        if (!m_pMonitor || !m_pMonitor->GetSafeHwnd()) {
            if (!m_pMonitor) m_pMonitor = new CMonitorWnd(*this);
            // A failed Create keeps the object for the next try and shows nothing.
            if (!m_pMonitor->Create(IDD_MONITOR, frame)) return;
            const int top = ReadOptionInt("Monitor", "top");
            const int left = ReadOptionInt("Monitor", "left");
            WINDOWPLACEMENT place = {};
            place.length = sizeof place;
            ::GetWindowPlacement(m_pMonitor->m_hWnd, &place);
            // The normal position is set with a hidden show state and then moved, so the window
            // sits at the saved point as a kMonitorSize square before it is shown.
            place.showCmd = SW_HIDE;
            place.rcNormalPosition = {left, top, left + kMonitorSize, top + kMonitorSize};
            ::SetWindowPlacement(m_pMonitor->m_hWnd, &place);
            m_pMonitor->MoveWindow(left, top, kMonitorSize, kMonitorSize);
        } else if (m_pMonitor->IsWindowVisible()) {
            // A visible monitor window is closed through WM_CLOSE, so its own OnClose decides what
            // happens. A hidden one that still has a window is simply shown again.
            m_pMonitor->SendMessage(WM_CLOSE);
            return;
        }
        // Reached for a new window or a hidden existing one; the frame keeps the foreground.
        m_pMonitor->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(frame->m_hWnd);
    });
}

void CShowHide::OnUpdateMonitorWindow(CCmdUI* ui)
{
    if (ui) ui->SetCheck(IsMonitorVisible() ? 1 : 0);
}

BOOL CShowHide::IsMonitorVisible()
{
    // No object, no window or a hidden window each give FALSE.
    return m_pMonitor && m_pMonitor->GetSafeHwnd() && m_pMonitor->IsWindowVisible();
}

// This may be an object whose window has already been destroyed.
CWnd* CShowHide::GetMonitorWindow() { return m_pMonitor; }

void CShowHide::SetMonitorTransparency(int alpha)
{
    // Does nothing while there is no window.
    if (m_pMonitor && m_pMonitor->GetSafeHwnd()) m_pMonitor->SetTransparency(alpha);
}
