// The main window as the show-and-hide part sees it (frame/ShowHide.h).
#pragma once
#include "frame/ShowHide.h"

class CMainFrame;

class CFrameShowHideHost : public IShowHideHost
{
public:
    // explicit stops a CMainFrame from converting silently into a host where an IShowHideHost is
    // expected.
    explicit CFrameShowHideHost(CMainFrame& frame) : m_frame(frame) {}
    CWnd* GetFrameWnd() override;
    CFrameOptions& FrameOptions() override;
    BOOL IsBossKeyRegistered() override;
    BOOL GetProtectedTabPassword(CString& password) override;
    CMenu* GetTrayMenu() override;
    BOOL RouteCommand(UINT id) override;
    void OpenDroppedFiles(HDROP drop) override;
    void DefaultSysCommand(UINT command, LPARAM position) override;

private:
    // Held by reference, never owned: the frame must outlive this host.
    CMainFrame& m_frame;
};
