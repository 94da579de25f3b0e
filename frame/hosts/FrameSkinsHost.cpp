// The frame's side of the skins.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameSkinsHost.h"

// Each bar getter returns null while that bar has no window, through GetSafeHwnd; the MDI client
// handle is returned as stored.
HWND CFrameSkinsHost::ReBarWindow() { return m_frame.m_wndReBar.GetSafeHwnd(); }
HWND CFrameSkinsHost::TabStripWindow() { return m_frame.m_wndTab.GetSafeHwnd(); }
HWND CFrameSkinsHost::AddressBarWindow() { return m_frame.m_wndAddressBar.GetSafeHwnd(); }
HWND CFrameSkinsHost::MdiClientWindow() { return m_frame.m_hWndMDIClient; }

void CFrameSkinsHost::ReloadBarImages()
{
    m_frame.Favorites().SetLinksBarImages();
    m_frame.Favorites().SetFavoritesBarImages();
    m_frame.m_wndAddressBar.LoadImages();
    // The status bar's toolbar images are reloaded only once it has a window; the favorites bars
    // and address bar are reloaded without that check.
    if (m_frame.m_wndStatusBar.GetSafeHwnd()) m_frame.m_wndStatusBar.LoadToolBarImages();
}
