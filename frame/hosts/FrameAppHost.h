// The main window as the application object's start and close passes see it (common/AppFrame.h).
#pragma once
#include "common/AppFrame.h"

class CMainFrame;

class CFrameAppHost : public IAppFrame
{
public:
    explicit CFrameAppHost(CMainFrame& frame) : m_frame(frame) {}
    IFrameSeam& Seam() override;
    void LoadKillFlyingScript() override;
    void BuildKillTagScript() override;
    CString GetSideBarPanelCaption() override;
    BOOL GetSideBarWidth(int& width) override;
    void OpenPanelAtStart(int command) override;
    void SaveProxies() override;
    void ScanPlugins() override;

private:
    CMainFrame& m_frame;
};
