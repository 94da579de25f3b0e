// The main window as the address input sees it (address/AddressInputHost.h).
#pragma once
#include "address/AddressInputHost.h"

class CMainFrame;

// Each method answers the address input by reaching into the frame's windows and parts.
class CFrameAddressInputHost : public IAddressInputHost
{
public:
    // Only a reference is stored, so the frame must outlive the host.
    explicit CFrameAddressInputHost(CMainFrame& frame) : m_frame(frame) {}
    HWND AddressBoxWindow() override;
    HWND SearchBoxWindow() override;
    int SiteIconIndex(const CString& url) override;
    void ShowEngineButtons(int engineIcons) override;
    BOOL HasActiveChild() override;
    CChildFrame* GetMenuTab() override;
    CChildFrame* GetCommandTarget() override;
    void InvalidateTabStrip() override;
    void GetSelectedText(CString& out) override;

private:
    CMainFrame& m_frame;
};
