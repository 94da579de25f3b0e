// The main window as the favorites and the side bar see it (favorites/FavoritesHost.h).
#pragma once
#include "favorites/FavoritesHost.h"
#include "address/AddressBar.h"

class CMainFrame;

// Each method gives the favorites and side bar one of the frame's bars, images or parts, or passes
// a call on.
class CFrameFavoritesHost : public IFavoritesHost
{
public:
    // The frame must outlive the host, since only a reference is kept.
    explicit CFrameFavoritesHost(CMainFrame& frame) : m_frame(frame) {}
    CHalvexCustomToolbar& LinksBar() override;
    CHalvexCustomToolbar& FavoritesBar() override;
    CWnd& ReBar() override;
    CImageList& FavoriteIcons() override;
    // The cache is a member of the host and lives as long as the host does.
    CIconIndexCache& FavoriteIconCache() override { return m_favIconCache; }
    BOOL GetAddressBarRect(RECT& screen) override;
    UINT TrackBarMenu(HMENU menu, UINT flags, int x, int y) override;
    BOOL ToggleBand(UINT id) override;
    CFrameWnd& DockingFrame() override;
    BOOL RunFrameMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int FaviconIndex(const CString& address, HIMAGELIST list, CIconIndexCache* table, int fallback,
                     BOOL download) override;
    CChildFrame* MenuTabFrame() override;
    BOOL IsOnlyOpenTab(CChildFrame* frame) override;
    void ShowGroupMemberPopup(int index, POINT point) override;
    void AddPageToGroup(const CString& name, const CString& url, UINT id) override;
    void SetAlias(const CString& alias, const CString& url) override;
    void SetQuickKeys(const CString& preset) override;
    void ResetIdlePasses() override;

private:
    CMainFrame& m_frame;
    CIconIndexCache m_favIconCache;  // site icons of the favorites menus' image list
};
