// The frame's side of the favorites and the side bar.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameFavoritesHost.h"
#include "common/AppFrame.h"

CHalvexCustomToolbar& CFrameFavoritesHost::LinksBar() { return m_frame.m_wndLinksBar; }
CHalvexCustomToolbar& CFrameFavoritesHost::FavoritesBar() { return m_frame.m_wndFavoritesBar; }
CWnd& CFrameFavoritesHost::ReBar() { return m_frame.m_wndReBar; }
CImageList& CFrameFavoritesHost::FavoriteIcons() { return m_frame.Skins().m_imgFavIcons; }
// The result is FALSE when the address bar has no window or GetWindowRect fails. Otherwise screen
// holds the bar's rectangle in screen coordinates.
BOOL CFrameFavoritesHost::GetAddressBarRect(RECT& screen)
{
    return m_frame.m_wndAddressBar.m_hWnd && ::GetWindowRect(m_frame.m_wndAddressBar.m_hWnd, &screen);
}
UINT CFrameFavoritesHost::TrackBarMenu(HMENU menu, UINT flags, int x, int y)
{
    // The menu is tracked through the frame's static function pointer, with the frame window as
    // owner.
    return CMainFrame::s_pfnTrackBarMenu(menu, flags, x, y, m_frame.m_hWnd);
}
BOOL CFrameFavoritesHost::ToggleBand(UINT id) { return m_frame.ToggleBand(id); }
CFrameWnd& CFrameFavoritesHost::DockingFrame() { return m_frame; }

BOOL CFrameFavoritesHost::RunFrameMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The call names CXTPMDIFrameWnd::OnWndMsg explicitly, so virtual dispatch is skipped and any
    // OnWndMsg override in CMainFrame is bypassed.
    return m_frame.CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

int CFrameFavoritesHost::FaviconIndex(const CString& address, HIMAGELIST list, CIconIndexCache* table, int fallback,
                                      BOOL download)
{
    // All arguments go unchanged to the tabs part, which does the lookup.
    return m_frame.Tabs().GetFaviconIndex(address, list, table, fallback, download);
}

// This is the same m_nCurSel tab that the address input host returns as its menu tab.
CChildFrame* CFrameFavoritesHost::MenuTabFrame() { return m_frame.Tabs().GetTabFrame(m_frame.Tabs().m_nCurSel); }
BOOL CFrameFavoritesHost::IsOnlyOpenTab(CChildFrame* frame) { return m_frame.Tabs().IsOnlyOpenTab(frame); }
void CFrameFavoritesHost::ShowGroupMemberPopup(int index, POINT point) { m_frame.Groups().ShowGroupMemberPopup(index, point); }
void CFrameFavoritesHost::AddPageToGroup(const CString& name, const CString& url, UINT id)
{
    m_frame.Groups().AddPageToGroup(name, url, id);
}
void CFrameFavoritesHost::SetAlias(const CString& alias, const CString& url)
{
    m_frame.AddressInputPart().SetAlias(alias, url);
}
void CFrameFavoritesHost::SetQuickKeys(const CString& preset) { m_frame.AddressInputPart().OnSetQuickKeys(preset); }
// Nothing happens when there is no application object.
void CFrameFavoritesHost::ResetIdlePasses()
{
    if (IApplication* app = GetApplication()) app->ResetIdlePasses();
}
