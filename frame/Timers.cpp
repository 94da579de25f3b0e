// The frame's timers: the frame timer that refreshes the bars' command states and keeps
// Visiting.ini up to date, and the two-step countdown that hides the status bar.
#include "frame/MainFrame.h"
#include "common/BarIds.h"
#include "frame/Messages.h"
#include "common/Guard.h"

namespace {

// The status bar itself or one of its direct children lies under the cursor.
bool CursorOnBar(HWND bar)
{
    POINT pt;
    if (!bar || !::GetCursorPos(&pt)) return false;
    HWND under = ::WindowFromPoint(pt);
    return under && (under == bar || ::GetParent(under) == bar);
}

}  // namespace

// The status bar is about to hide: its tip goes too.
void CMainFrame::HideStatusBarTip() { m_wndStatusBar.HideToolBarTip(); }

void CMainFrame::OnTimer(UINT_PTR id)
{
    Guarded("CMainFrame::OnTimer", [&] {
        HWND statusBar = m_wndStatusBar.GetSafeHwnd();
        if (id == kFrameTimerId) {
            if (IsWindowVisible() && !IsIconic()) {
                // The side bar's commands and the frame's own pending updates, only while the
                // side bar is shown.
                CWnd* sideBar = m_favorites.GetSideBar();
                if (sideBar && sideBar->GetSafeHwnd() && sideBar->IsWindowVisible()) {
                    SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                    sideBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                }
                if ((m_nTimerTick & 1) || !m_nActiveState) {
                    if (statusBar) m_wndStatusBar.PostMessage(WM_IDLEUPDATECMDUI, TRUE);
                } else {
                    if (m_wndAddressBar.GetSafeHwnd()) m_wndAddressBar.PostMessage(WM_IDLEUPDATECMDUI, TRUE);
                    if (statusBar) {
                        m_wndStatusBar.PostMessage(WM_IDLEUPDATECMDUI, TRUE);
                        m_wndStatusBar.RequestUpdate();
                    }
                    if (m_nTimerTick == kFrameTimerLastTick && CSessions::s_bTabsChanged) {
                        PostMessage(WM_FRAME_INTERNAL, IM_SAVE_VISITING);
                        CSessions::s_bTabsChanged = 0;
                    }
                }
                if (++m_nTimerTick > kFrameTimerLastTick) m_nTimerTick = 0;
            }
        } else if (id == kStatusHideStartTimer) {
            if (statusBar && m_wndStatusBar.IsVisible()) SetTimer(kStatusHideTimer, kStatusHideDelay);
            KillTimer(kStatusHideStartTimer);
        } else if (id == kStatusHideTimer) {
            // The bar stays while the cursor rests on it; the next tick tries again.
            if (!CursorOnBar(statusBar)) {
                HideStatusBarTip();
                KillTimer(kStatusHideTimer);
                // The command shows and hides the bar in turn: it is sent only to hide it.
                if (statusBar && m_wndStatusBar.IsVisible())
                    SendMessage(WM_COMMAND, kStatusBarId, (LPARAM)statusBar);
            }
        }
    });
    Default();
}
