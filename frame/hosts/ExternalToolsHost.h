// The main window as the external tools see it (exttools/ExternalTools.h).
#pragma once
#include "exttools/ExternalTools.h"
#include "address/AddressBar.h"

class CMainFrame;

// Each method answers by reaching into the frame it holds a reference to.
class CFrameExternalToolsHost : public IExternalToolsHost
{
public:
    // Only a reference is kept, so the frame has to outlive this host.
    explicit CFrameExternalToolsHost(CMainFrame& frame) : m_frame(frame) {}
    CWnd* GetFrameWnd() override;
    CFrameOptions& FrameOptions() override;
    CString GetProgramFolder() override;
    CString GetProfilePath() override;
    HMENU GetToolsSubmenu() override;
    CImageList* GetMenuImageList() override;
    // The cache belongs to the host and lives exactly as long as it does.
    CIconIndexCache& MenuIconCache() override { return m_menuIcons; }
    void AppendOwnerDrawSeparator(HMENU menu) override;
    void SplitMenuColumns(HMENU menu) override;
    void SetCmdUICheck(CCmdUI* ui, int check) override;
    CToolBar* GetExternalBar() override;
    void FitExternalBand() override;
    CChildFrame* GetActiveChildFrame() override;
    CString GetActivePageUrl() override;
    void RunScriptInView(const CString& block, CChildFrame* frame) override;
    void RunScriptInTabs(const CString& block) override;
    void OpenInNewTab(const CString& address) override;
    HINSTANCE ShellOpen(const char* file, const char* parameters, const char* folder) override;

private:
    CMainFrame& m_frame;
    CIconIndexCache m_menuIcons;  // icon files of the menu image list
};
