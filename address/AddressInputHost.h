// What the address input and the search ask of the main window beyond the frame seam: the
// address toolbar's two boxes and its engine buttons, the tab menu's tab, the menu helpers and
// the hand-off of addresses to the downloads. The frame gives them one of these
// (frame/hosts/AddressInputHost.h).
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

    // ---- menus ----
    virtual void AppendOwnerDrawSeparator(CMenu* menu) = 0;
    // A menu text cut to the MenuSize option.
    virtual void CutMenuText(CString& text) = 0;
    // Breaks a long menu into columns.
    virtual void SplitMenuColumns(HMENU menu) = 0;

    // ---- pages and downloads ----
    // Hands an address typed or chosen by the user to the download monitor or the shell;
    // TRUE when it was handled.
    virtual BOOL OpenLinkTarget(const CString& url) = 0;
    // The trimmed text of the active page's selection; empty without one.
    virtual void GetSelectedText(CString& out) = 0;

protected:
    ~IAddressInputHost() = default;
};
