// The main window as the show-and-hide part sees it (frame/ShowHide.h).
#pragma once
#include "frame/ShowHide.h"
#include "frame/hosts/SeamRelay.h"

class CMainFrame;

// Show-and-hide host: CSeamRelay supplies the frame seam calls, and this class adds the calls
// specific to showing and hiding the window.
class CFrameShowHideHost : public CSeamRelay<IShowHideHost>
{
public:
    explicit CFrameShowHideHost(CMainFrame& frame);
    BOOL IsBossKeyRegistered() override;
    BOOL GetProtectedTabPassword(CString& password) override;
    CMenu* GetTrayMenu() override;
    void OpenDroppedFiles(HDROP drop) override;
    void DefaultSysCommand(UINT command, LPARAM position) override;

private:
    CMainFrame& m_frame;
};
