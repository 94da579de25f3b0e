// The main window as the proxies see it (proxy/Proxies.h).
#pragma once
#include "proxy/Proxies.h"

class CMainFrame;

// Proxy host that answers every call itself, the frame window, options, active view and menu
// helpers included, by forwarding to the frame.
class CFrameProxyHost : public IProxyHost
{
public:
    explicit CFrameProxyHost(CMainFrame& frame) : m_frame(frame) {}
    CWnd* GetFrameWnd() override;
    CFrameOptions& FrameOptions() override;
    CString GetUserFolder() override;
    CPlenqExplorerView* GetActivePageView() override;
    void GetTabWebProxy(CPlenqExplorerView* view, int& on, CString& proxyTemplate) override;
    void SetTabWebProxy(CPlenqExplorerView* view, int on, const CString& proxyTemplate) override;
    void ReloadThroughWebProxy(CPlenqExplorerView* view) override;
    void RunAddressEnter() override;
    UINT GetLastDropDownButton() override;
    void AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text) override;
    void AppendOwnerDrawSeparator(CMenu* menu) override;
    void CutMenuText(CString& text) override;
    void SetCmdUICheck(CCmdUI* ui, int check) override;
    void SaveSettings() override;

private:
    // Not owned; the frame must outlive this host.
    CMainFrame& m_frame;
};
