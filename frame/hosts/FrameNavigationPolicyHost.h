// The main window as the navigation policy sees it (view/NavigationPolicy.h).
#pragma once
#include "view/NavigationPolicy.h"

class CMainFrame;

class CFrameNavigationPolicyHost : public INavigationPolicyHost
{
public:
    explicit CFrameNavigationPolicyHost(CMainFrame& frame) : m_frame(frame) {}
    CCriticalSection& TabLock() override;
    BOOL HasTabStrip() override;

private:
    CMainFrame& m_frame;
};
