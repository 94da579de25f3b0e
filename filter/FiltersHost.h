// What the popup, URL and content filters ask of the main window beyond the frame seam: the
// tab lock that guards the URL tables, the tabs, the page commands that run scripts and the
// counter of the navigation policy. The frame gives them one of these
// (frame/hosts/FiltersHost.h).
#pragma once
#include "platform/Afx.h"

class CChildFrame;
class CPageCommands;
class CPageGestures;

class IFiltersHost
{
public:
    // The tab lock: the URL tables are read and swapped under it.
    virtual CCriticalSection& TabLock() = 0;

    // ---- tabs ----
    // TRUE when frame is one of the window's live child frames (a tab or a spare).
    virtual BOOL IsLiveChildFrame(CChildFrame* frame) = 0;
    // The tab of item index; null when there is none.
    virtual CChildFrame* GetTabFrame(int index) = 0;
    // The strip's selected item (-1 without a strip or a selection).
    virtual int SelectedTabIndex() = 0;
    // The tab item the tab menu was opened on (the one last selected or right-clicked).
    virtual int MenuTabIndex() = 0;
    // Whether commands may reach the tab of item index (a protected tab asks its password).
    virtual BOOL CanCommandTab(int index) = 0;
    // Closes a tab (index -1: the frame's own item); FALSE when the tab refused.
    virtual BOOL RequestCloseTab(CChildFrame* frame, int index) = 0;
    // The address of the latest navigation started in any tab.
    virtual CString GetLatestNavigationUrl() = 0;
    // One more popup or page blocked by the popup filter.
    virtual void CountBlockedPopup() = 0;

    // ---- other parts ----
    // The page commands: they parse and run the script blocks.
    virtual CPageCommands& PageCommands() = 0;
    // The right button's part: the address of the last drag action.
    virtual CPageGestures& Gestures() = 0;

protected:
    ~IFiltersHost() = default;
};
