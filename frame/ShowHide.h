// Hiding the whole browser and getting it back: the boss key, the notification-area icon and
// its menu, the frame's minimise, close and restore, and the monitor window. A protected
// active tab asks for its password on every way back.
#pragma once
#include "platform/Afx.h"
#include "common/FrameSeam.h"
#include <shellapi.h>

struct CFrameOptions;
class CMonitorWnd;

// What the part needs of the main window beyond the frame seam (its window, its options and
// its command route).
class IShowHideHost : public IFrameSeam
{
public:
    // The boss key was registered when the window was created.
    virtual BOOL IsBossKeyRegistered() = 0;
    // TRUE, with the password, when the active tab is protected.
    virtual BOOL GetProtectedTabPassword(CString& password) = 0;
    // Menu 267 (the rebar's context menu); its first popup is the notification-area menu.
    virtual CMenu* GetTrayMenu() = 0;
    // Files dropped on the monitor window open as if dropped on the frame; frees drop.
    virtual void OpenDroppedFiles(HDROP drop) = 0;
    // The platform's handling of a system command by the frame.
    virtual void DefaultSysCommand(UINT command, LPARAM position) = 0;

protected:
    ~IShowHideHost() = default;
};

// ---- The decisions, without windows ----------------------------------------------------------

struct ShowHideState
{
    bool visible = true;       // the frame is visible (a minimised frame is visible)
    bool minimised = false;
    bool bossKey = false;      // the boss key is registered
    bool trayIcon = false;     // the notification-area icon is shown
    bool monitorShown = false; // the monitor window exists and is visible
    bool protectedTab = false; // the active tab is protected by a password
    bool minimiseToTray = false, closeToTray = false, closeAllWhenCloseToTray = false;
};

enum class PasswordAnswer { Right, Wrong, Cancel };

struct ShowHidePlan
{
    bool askPassword = false;    // the password dialog runs first
    bool wrongPassword = false;  // "wrong password" is shown
    bool restore = false;        // the frame is shown, restored and brought to the foreground
    bool hide = false;           // the frame is minimised and hidden
    bool closeAll = false;       // Close All runs first
    bool postHide = false;       // command 32963 is posted
    bool runDefault = false;     // the platform handles the system command
    bool afterMinimise = false;  // after the platform's minimise: the monitor back, frame foreground
};

// The boss key (and everything that calls it): a hidden or minimised frame comes back, after
// the password of a protected active tab; a hidden frame whose password is refused is hidden
// again; else the frame hides when some way back is left (the boss key, the icon or a visible
// monitor window).
ShowHidePlan PlanHotKey(const ShowHideState& state, PasswordAnswer answer);
// A system command (command & 0xFFF0 counts): minimise and close to the tray, restore (and
// maximise) of a minimised frame only with a protected active tab's password.
ShowHidePlan PlanSysCommand(const ShowHideState& state, UINT command, PasswordAnswer answer);
// WM_QUERYOPEN: a minimised frame opens only when no protected tab is active or the password
// path approved it.
inline bool MayOpenMinimised(bool protectedTab, bool approved) { return !protectedTab || approved; }

// The notification-area icon's record: the platform's version-3 size (504 bytes on 32-bit
// Windows), id 127 + offset, message, icon and tip, callback WM_TRAY_NOTIFY.
NOTIFYICONDATAA MakeTrayIconRecord(HWND window, int offset, HICON icon);

// The one way to the shell's notification area; tests put their own in its place.
typedef BOOL(WINAPI* ShellNotifyIconProc)(DWORD message, PNOTIFYICONDATAA data);
extern ShellNotifyIconProc g_pfnShellNotifyIcon;

// ---- The part -------------------------------------------------------------------------------

class CShowHide : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CShowHide(IShowHideHost& host) : m_host(host) {}
    ~CShowHide() override;
    CShowHide(const CShowHide&) = delete;
    CShowHide& operator=(const CShowHide&) = delete;

    // Shows or hides the frame; TRUE when the frame came back (shown and restored).
    BOOL OnHotKey();
    void OnSysCommand(UINT command, LPARAM position);
    // WM_TRAY_NOTIFY: left button down shows or hides, right button down the tray menu.
    void OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    // The frame's messages of this part (system commands, the icon, WM_QUERYOPEN).
    BOOL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    void AddTrayIcon();
    void RemoveTrayIcon();
    BOOL IsTrayIconShown() const { return m_bTrayIconShown; }

    afx_msg void ToggleMonitorWindow();
    afx_msg void OnUpdateMonitorWindow(CCmdUI* ui);
    BOOL IsMonitorVisible();
    // The monitor window, null until first shown.
    CWnd* GetMonitorWindow();
    // A new MonitorTrans reaches the monitor window.
    void SetMonitorTransparency(int alpha);

    // For the monitor window.
    IShowHideHost& Host() { return m_host; }

private:
    ShowHideState CurrentState(CString* password);
    PasswordAnswer AskPassword(const CString& password);
    // Keeps the page out of sight while the password is asked: hidden becomes minimised.
    void ShowMinimised();
    void Restore();
    void Hide();

    IShowHideHost& m_host;
    CMonitorWnd* m_pMonitor = nullptr;
    BOOL m_bTrayIconShown = FALSE;
    bool m_bAsking = false;         // the password dialog of a way back is open
    bool m_bOpenApproved = false;   // the password path restores the frame now
    bool m_bHeldHidden = false;     // hidden by the part: only OnHotKey shows the frame again
};
