// The main window as the page commands see it (view/PageCommandsHost.h).
#pragma once
#include "view/PageCommandsHost.h"

class CMainFrame;

// Adapter that answers the page commands' host interface by forwarding each call to the main frame
// or one of its parts.
class CFramePageCommandsHost : public IPageCommandsHost
{
public:
    explicit CFramePageCommandsHost(CMainFrame& frame) : m_frame(frame) {}
    int TabCount() override;
    int MenuTabIndex() override;
    BOOL CanCommandTab(int index) override;
    void StopTab(int index) override;
    HWND SearchBoxWindow() override;
    CString GetSearchBoxText() override;
    void SetSearchBoxText(const CString& text) override;
    void RememberSearchKeyword(const CString& word) override;
    CString AddressBoxText() override;
    void GetIeStartPage(CString& startPage) override;
    void ReadIeProxy() override;
    void EditPageExternally(const CString& command, const CString& address) override;

private:
    // Held by reference, not owned; the frame must outlive this host.
    CMainFrame& m_frame;
};
