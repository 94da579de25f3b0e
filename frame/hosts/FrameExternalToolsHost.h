// The main window as the external tools see it (exttools/ExternalTools.h).
#pragma once
#include "exttools/ExternalTools.h"
#include "frame/hosts/SeamRelay.h"
#include "address/AddressBar.h"

class CMainFrame;

// The frame is given both to CSeamRelay and to this class's own reference.
class CFrameExternalToolsHost : public CSeamRelay<IExternalToolsHost>
{
public:
    // The constructor is defined in the .cpp file, where it passes the frame to CSeamRelay as
    // well.
    explicit CFrameExternalToolsHost(CMainFrame& frame);
    CString GetProfilePath() override;
    HMENU GetToolsSubmenu() override;
    CImageList* GetMenuImageList() override;
    // The cache is the host's own member, so it lasts only as long as the host.
    CIconIndexCache& MenuIconCache() override { return m_menuIcons; }
    CToolBar* GetExternalBar() override;
    void FitExternalBand() override;
    CChildFrame* ActivePageFrame() override;
    CString GetActivePageUrl() override;
    void RunScriptInView(const CString& block, CChildFrame* frame) override;
    void RunScriptInTabs(const CString& block) override;
    void OpenInNewTab(const CString& address) override;
    HINSTANCE ShellOpen(const char* file, const char* parameters, const char* folder) override;

private:
    CMainFrame& m_frame;
    CIconIndexCache m_menuIcons;  // icon files of the menu image list
};
