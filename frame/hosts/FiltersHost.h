// The main window as the popup, URL and content filters see it (filter/FiltersHost.h).
#pragma once
#include "filter/FiltersHost.h"

class CMainFrame;

// Each method hands the call on to the frame or one of its parts.
class CFrameFiltersHost : public IFiltersHost
{
public:
    // The frame must outlive this host, since only a reference to it is kept.
    explicit CFrameFiltersHost(CMainFrame& frame) : m_frame(frame) {}
    CCriticalSection& TabLock() override;
    BOOL IsLiveChildFrame(CChildFrame* frame) override;
    CChildFrame* GetTabFrame(int index) override;
    int SelectedTabIndex() override;
    int MenuTabIndex() override;
    BOOL CanCommandTab(int index) override;
    BOOL RequestCloseTab(CChildFrame* frame, int index) override;
    CString GetLatestNavigationUrl() override;
    void CountBlockedPopup() override;
    CPageCommands& PageCommands() override;
    CPageGestures& Gestures() override;

private:
    CMainFrame& m_frame;
};
