// The main window's side of the proxies: options, the active tab, menus and the settings.
#include "frame/hosts/FrameProxyHost.h"
#include "frame/MainFrame.h"
#include "common/FrameUtils.h"
#include "common/AppFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/Paths.h"

// The frame is passed as the seam, so CSeamRelay's calls reach it; m_frame keeps the concrete type
// for the proxy calls.
CFrameProxyHost::CFrameProxyHost(CMainFrame& frame) : CSeamRelay(frame), m_frame(frame) {}
CString CFrameProxyHost::GetUserFolder() { return ProgramPaths().userFolder; }

void CFrameProxyHost::GetTabWebProxy(CPlenqExplorerView* view, int& on, CString& proxyTemplate)
{
    // A null view reads as off with an empty template, so callers need not check the view.
    on = view ? view->m_bWebProxy : 0;
    proxyTemplate = view ? view->m_strWebProxy : CString();
}

void CFrameProxyHost::SetTabWebProxy(CPlenqExplorerView* view, int on, const CString& proxyTemplate)
{
    // With no view nothing is stored.
    if (!view) return;
    view->m_bWebProxy = on;
    view->m_strWebProxy = proxyTemplate;
}

void CFrameProxyHost::ReloadThroughWebProxy(CPlenqExplorerView* view)
{
    // No reload for a missing view, an empty address or about:blank.
    if (!view || view->m_strUrl.IsEmpty() || view->m_strUrl == "about:blank") return;
    CString url = view->m_strUrl;
    // Navigate is given a local copy of the view's address.
    view->Navigate(url);
}

void CFrameProxyHost::RunAddressEnter() { m_frame.AddressInputPart().OnAddressEnter(); }
UINT CFrameProxyHost::GetLastDropDownButton() { return m_frame.m_nWebProxyButton; }

void CFrameProxyHost::SaveSettings()
{
    // Settings are written only when an application object exists.
    if (IApplication* app = GetApplication()) app->SaveSettings();
}
