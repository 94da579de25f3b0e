// What the session files, the undo-close commands, the page manager and the tab groups ask of
// the main window beyond the frame seam: the tabs and their closed pages, and the frame's
// menu helpers. The frame gives them one of these (frame/hosts/SessionHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;
class CPageGestures;
struct UndoCloseRing;

class ISessionHost
{
public:
    // ---- tabs ----
    // The recently closed pages of the tabs.
    virtual UndoCloseRing& ClosedPages() = 0;
    // The number of tab items (the frame's count is brought up to date with it).
    virtual int TabCount() = 0;
    // The tab of item index; null when there is none.
    virtual CChildFrame* GetTabFrame(int index) = 0;
    // TRUE when frame is one of the window's live child frames (a tab or a spare).
    virtual BOOL IsLiveChildFrame(CChildFrame* frame) = 0;
    // The index of the frame's tab item; negative when it has none.
    virtual int FindTabIndex(CChildFrame* frame) = 0;
    // The tab item the tab menu was opened on (the one last selected or right-clicked).
    virtual int MenuTabIndex() = 0;
    // Selects tab item index in the strip and activates its tab.
    virtual void SelectTab(int index) = 0;
    // Closes a tab (index -1: the frame's own item); FALSE when the tab refused.
    virtual BOOL RequestCloseTab(CChildFrame* frame, int index) = 0;
    // Closes every tab that is not locked.
    virtual void CloseUnlockedTabs() = 0;
    // Hands an address to the download monitor or the shell; TRUE when it was handled.
    virtual BOOL OpenLinkTarget(const CString& url) = 0;
    // The right button's part: the address and text of the last drag action.
    virtual CPageGestures& Gestures() = 0;

    // ---- menus ----
    // A menu text longer than the MenuSize option cut to it, "..." appended.
    virtual void CutMenuText(CString& text) = 0;
    // Breaks a long menu into columns.
    virtual void SplitMenuColumns(HMENU menu) = 0;
    // The image list of the owner-drawn menu items.
    virtual CImageList* MenuImages() = 0;
    virtual void AppendOwnerDrawSeparator(CMenu* menu) = 0;
    // Opens the target of an owner-drawn menu item as a favorite opens, with download flags.
    virtual void OpenFavoriteItem(UINT id, const CString& target, int downloadFlags) = 0;

protected:
    ~ISessionHost() = default;
};
