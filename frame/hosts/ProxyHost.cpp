// The main window's side of the proxies: options, the active tab, menus and the settings.
#include "frame/hosts/ProxyHost.h"
#include "frame/MainFrame.h"
#include "common/FrameUtils.h"
#include "common/AppFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/Paths.h"

// The frame object itself serves as the frame window.
CWnd* CFrameProxyHost::GetFrameWnd() { return &m_frame; }
CFrameOptions& CFrameProxyHost::FrameOptions() { return m_frame.FrameOptions(); }
CString CFrameProxyHost::GetUserFolder() { return ProgramPaths().userFolder; }
// Null when there is no active tab, no view, or the view has no window, as
// CMainFrame::GetActivePageView decides.
CPlenqExplorerView* CFrameProxyHost::GetActivePageView() { return m_frame.GetActivePageView(); }

void CFrameProxyHost::GetTabWebProxy(CPlenqExplorerView* view, int& on, CString& proxyTemplate)
{
    // A null view reads as off with an empty template, so callers can read without checking the
    // view.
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
    // The view is sent again to its current address, passed as a local copy.
    view->Navigate(url);
}

void CFrameProxyHost::RunAddressEnter() { m_frame.AddressInputPart().OnAddressEnter(); }
// The last drop-down button is whatever the frame has stored in m_nWebProxyButton.
UINT CFrameProxyHost::GetLastDropDownButton() { return m_frame.m_nWebProxyButton; }

void CFrameProxyHost::AppendOwnerDrawItem(CMenu* menu, UINT flags, UINT_PTR id, const char* text)
{
    m_frame.AppendOwnerDrawItem(menu, flags, id, text);
}

void CFrameProxyHost::AppendOwnerDrawSeparator(CMenu* menu) { m_frame.AppendOwnerDrawSeparator(menu); }
// The scope operator reaches the global CutMenuText, not this member.
void CFrameProxyHost::CutMenuText(CString& text) { ::CutMenuText(text); }
void CFrameProxyHost::SetCmdUICheck(CCmdUI* ui, int check) { m_frame.SetCmdUICheck(ui, check); }
void CFrameProxyHost::SaveSettings()
{
    // Nothing is saved when there is no application object.
    if (IApplication* app = GetApplication()) app->SaveSettings();
}
