// The main window as the proxies see it (proxy/Proxies.h).
#pragma once
#include "proxy/Proxies.h"
#include "frame/hosts/SeamRelay.h"

class CMainFrame;

// Proxy host whose seam calls are relayed to the frame by CSeamRelay; only the proxy calls are
// written here.
class CFrameProxyHost : public CSeamRelay<IProxyHost>
{
public:
    explicit CFrameProxyHost(CMainFrame& frame);
    CString GetUserFolder() override;
    void GetTabWebProxy(CPlenqExplorerView* view, int& on, CString& proxyTemplate) override;
    void SetTabWebProxy(CPlenqExplorerView* view, int on, const CString& proxyTemplate) override;
    void ReloadThroughWebProxy(CPlenqExplorerView* view) override;
    void RunAddressEnter() override;
    UINT GetLastDropDownButton() override;
    void SaveSettings() override;

private:
    // Not owned; the frame must outlive this host.
    CMainFrame& m_frame;
};
