// What the session files, the undo-close commands, the page manager and the tab groups ask of
// the main window beyond the frame seam and the tab list: the tabs' closed pages, the tab
// strip's selection and the menu images. The frame gives them one of these
// (frame/hosts/FrameSessionHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;
struct UndoCloseRing;

class ISessionHost
{
public:
    // ---- tabs ----
    // The recently closed pages of the tabs.
    virtual UndoCloseRing& ClosedPages() = 0;
    // The number of tab items (the frame's count is brought up to date with it).
    virtual int TabCount() = 0;
    // TRUE when frame is one of the window's live child frames (a tab or a spare).
    virtual BOOL IsLiveChildFrame(CChildFrame* frame) = 0;
    // Selects tab item index in the strip and activates its tab.
    virtual void SelectTab(int index) = 0;
    // Closes every tab that is not locked.
    virtual void CloseUnlockedTabs() = 0;

    // ---- menus ----
    // The image list of the owner-drawn menu items.
    virtual CImageList* MenuImages() = 0;
    // Opens the target of an owner-drawn menu item as a favorite opens, with download flags.
    virtual void OpenFavoriteItem(UINT id, const CString& target, int downloadFlags) = 0;

protected:
    ~ISessionHost() = default;
};
