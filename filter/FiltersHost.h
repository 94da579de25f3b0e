// What the popup, URL and content filters ask of the main window beyond the frame seam and
// the peers they are handed (the open tabs, the gestures part): the tabs' liveness and
// selection, the page commands that run scripts and the counter of the navigation policy.
// The frame gives them one of these (frame/hosts/FrameFiltersHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;
class CPageCommands;

class IFiltersHost
{
public:
    // ---- tabs ----
    // TRUE when frame is one of the window's live child frames (a tab or a spare).
    virtual BOOL IsLiveChildFrame(CChildFrame* frame) = 0;
    // The strip's selected item (-1 without a strip or a selection).
    virtual int SelectedTabIndex() = 0;
    // Whether commands may reach the tab of item index (a protected tab asks its password).
    virtual BOOL CanCommandTab(int index) = 0;
    // The address of the latest navigation started in any tab.
    virtual CString GetLatestNavigationUrl() = 0;
    // One more popup or page blocked by the popup filter.
    virtual void CountBlockedPopup() = 0;

    // ---- other parts ----
    // The page commands: they parse and run the script blocks.
    virtual CPageCommands& PageCommands() = 0;

protected:
    ~IFiltersHost() = default;
};
