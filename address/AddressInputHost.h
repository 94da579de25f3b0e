// What the address input and the search ask of the main window beyond the frame seam: the
// address toolbar's two boxes and its engine buttons, the tab menu's tab and the active page's
// selection. The frame gives them one of these (frame/hosts/FrameAddressInputHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;

class IAddressInputHost
{
public:
    // ---- the address toolbar ----
    // The address box and the search box of the address toolbar; null while they do not exist.
    virtual HWND AddressBoxWindow() = 0;
    virtual HWND SearchBoxWindow() = 0;
    // The index of an address's site icon in the address box's image list.
    virtual int SiteIconIndex(const CString& url) = 0;
    // After the engine dialog: the bar shows the new engine buttons and its band is wide
    // enough for engineIcons icons.
    virtual void ShowEngineButtons(int engineIcons) = 0;

    // ---- tabs ----
    // Whether the window has an active child window (a tab, or a spare being shown).
    virtual BOOL HasActiveChild() = 0;
    // The tab the tab menu was opened on; null when there is none.
    virtual CChildFrame* GetMenuTab() = 0;
    // The target tab of a tab command (the tab menu's after the tab menu, else the active
    // one); null when there is none or it may not be commanded.
    virtual CChildFrame* GetCommandTarget() = 0;
    // Repaints the tab strip.
    virtual void InvalidateTabStrip() = 0;

    // ---- pages ----
    // The trimmed text of the active page's selection; empty without one.
    virtual void GetSelectedText(CString& out) = 0;

protected:
    ~IAddressInputHost() = default;
};
