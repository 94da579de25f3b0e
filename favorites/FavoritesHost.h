// What the favorites and the side bar ask of the main window beyond the frame seam: the bars
// the window makes and lays out, its icon list, the tab and address features they open pages
// with, and the frame's own docking and message map. The frame gives them one of these
// (frame/hosts/FrameFavoritesHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;
class CHalvexCustomToolbar;
class CIconIndexCache;

class IFavoritesHost
{
public:
    // ---- the bars and pictures the window owns ----
    // The links bar (band 32866) and the favorites bar (band 32953); their windows may not
    // exist yet.
    virtual CHalvexCustomToolbar& LinksBar() = 0;
    virtual CHalvexCustomToolbar& FavoritesBar() = 0;
    // The rebar that holds the bands; its window may not exist yet.
    virtual CWnd& ReBar() = 0;
    // The favorites icons of the current skin ("FavBar.bmp"), shared by the menus and bars,
    // and the site icons found for them in that list.
    virtual CImageList& FavoriteIcons() = 0;
    virtual CIconIndexCache& FavoriteIconCache() = 0;
    // The address toolbar's window rectangle on the screen; FALSE while it does not exist.
    virtual BOOL GetAddressBarRect(RECT& screen) = 0;
    // Shows a popup as the bars' drop-downs do, owned by the main window; what it returns.
    virtual UINT TrackBarMenu(HMENU menu, UINT flags, int x, int y) = 0;
    // Shows or hides a band by its command id; TRUE when it is shown now.
    virtual BOOL ToggleBand(UINT id) = 0;
    // The frame as the side bar docks in it.
    virtual CFrameWnd& DockingFrame() = 0;
    // The frame's own message map for a message (what it does before the favorites add theirs).
    virtual BOOL RunFrameMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

    // ---- tabs, address and groups ----
    // The index of an address's site icon in list (see the tab strip's site icons).
    virtual int FaviconIndex(const CString& address, HIMAGELIST list, CIconIndexCache* table, int fallback,
                             BOOL download) = 0;
    // The tab the tab menu was opened on; null when there is none.
    virtual CChildFrame* MenuTabFrame() = 0;
    // TRUE when frame's item is the only one whose tab is not closing already.
    virtual BOOL IsOnlyOpenTab(CChildFrame* frame) = 0;
    // The members of group index in a popup at point.
    virtual void ShowGroupMemberPopup(int index, POINT point) = 0;
    // A page (name and address) into the group of an "add to group" command id.
    virtual void AddPageToGroup(const CString& name, const CString& url, UINT id) = 0;
    // Sets (or replaces) a URL alias of the address part and writes the alias table.
    virtual void SetAlias(const CString& alias, const CString& url) = 0;
    // The quick-key dialog with its edit preset.
    virtual void SetQuickKeys(const CString& preset) = 0;
    // Sets the application's count of idle passes since a favorites change became pending
    // back to 0 (the change was just sent).
    virtual void ResetIdlePasses() = 0;

protected:
    ~IFavoritesHost() = default;
};
