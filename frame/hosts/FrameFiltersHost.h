// The main window as the popup, URL and content filters see it (filter/FiltersHost.h).
#pragma once
#include "filter/FiltersHost.h"

class CMainFrame;

class CFrameFiltersHost : public IFiltersHost
{
public:
    explicit CFrameFiltersHost(CMainFrame& frame) : m_frame(frame) {}
    BOOL IsLiveChildFrame(CChildFrame* frame) override;
    int SelectedTabIndex() override;
    BOOL CanCommandTab(int index) override;
    CString GetLatestNavigationUrl() override;
    void CountBlockedPopup() override;
    CPageCommands& PageCommands() override;

private:
    CMainFrame& m_frame;
};
