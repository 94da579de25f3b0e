// The monitor window (dialog 268).
#include "frame/MonitorWnd.h"
#include "frame/ShowHide.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "res/monitor_res.h"
#include "common/Guard.h"

BEGIN_MESSAGE_MAP(CMonitorWnd, CDialog)
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

CMonitorWnd::CMonitorWnd(CShowHide& owner) : CDialog(IDD_MONITOR), m_owner(owner) {}

void CMonitorWnd::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MONITOR_TEXT, m_text);
}

BOOL CMonitorWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplyAlpha(m_owner.Host().FrameOptions().m_nMonitorTrans);
    return TRUE;
}

void CMonitorWnd::SetTransparency(int alpha)
{
    if (!GetSafeHwnd()) return;
    ApplyAlpha(255);
    ApplyAlpha(alpha);
}

void CMonitorWnd::ApplyAlpha(int alpha)
{
    if (!GetSafeHwnd()) return;
    // Clamping keeps the later BYTE cast from wrapping; for example, 300 becomes 255 rather than
    // 44, and -5 becomes 0.
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    // The layered style is set, not toggled: any number of calls leaves the window layered.
    LONG_PTR ex = ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    typedef BOOL(WINAPI * SetLayeredProc)(HWND, COLORREF, BYTE, DWORD);
    // The function is looked up at run time. If the library or the export is missing, only the
    // layered style change above takes effect.
    HMODULE user32 = ::LoadLibraryA("User32.DLL");
    if (!user32) return;
    SetLayeredProc setLayered = (SetLayeredProc)(void*)::GetProcAddress(user32, "SetLayeredWindowAttributes");
    if (setLayered) setLayered(m_hWnd, 0, (BYTE)alpha, LWA_ALPHA);
    ::FreeLibrary(user32);
}

void CMonitorWnd::OnClose()
{
    // Closing only hides it; it lives until the browser closes.
    ShowWindow(SW_HIDE);
}

void CMonitorWnd::OnLButtonDown(UINT, POINT)
{
    // Default runs the dialog's normal click handling first. The caption hit test then makes the
    // click start a drag as if the title bar were pressed.
    Default();
    // Dragging the box anywhere moves it.
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    if (CWnd* frame = m_owner.Host().GetFrameWnd()) ::SetForegroundWindow(frame->m_hWnd);
}

void CMonitorWnd::OnRButtonDown(UINT, POINT)
{
    // A right click is forwarded as the tray icon's right-button notification, so the box gives
    // the same response as the tray icon.
    if (CWnd* frame = m_owner.Host().GetFrameWnd()) frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONDOWN);
}

void CMonitorWnd::OnLButtonDblClk(UINT, POINT)
{
    // A double click reuses the hot-key message, the same path the show/hide hot key takes.
    if (CWnd* frame = m_owner.Host().GetFrameWnd()) frame->SendMessage(WM_HOTKEY, 0, 0);
    Default();
}

void CMonitorWnd::OnDropFiles(HDROP drop)
{
    if (!drop) return;
    // A visible, non-minimized frame is only brought forward; otherwise the owner's hot-key
    // handler shows it. The drop is handed over after this step in either case.
    Guarded("CMonitorWnd::OnDropFiles", [&] {
        CWnd* frame = m_owner.Host().GetFrameWnd();
        if (frame && frame->IsWindowVisible() && !frame->IsIconic()) ::SetForegroundWindow(frame->m_hWnd);
        else m_owner.OnHotKey();
    });
    // The frame's drop handler opens the files and frees the drop, once.
    m_owner.Host().OpenDroppedFiles(drop);
}
