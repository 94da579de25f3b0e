// The frame's side of the application object's start and close passes.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameAppHost.h"

// The frame itself is returned as the seam.
IFrameSeam& CFrameAppHost::Seam() { return m_frame; }
void CFrameAppHost::LoadKillFlyingScript() { m_frame.Filters().LoadKillFlyingScript(); }
void CFrameAppHost::BuildKillTagScript() { m_frame.Filters().BuildKillTagScript(); }
CString CFrameAppHost::GetSideBarPanelCaption() { return m_frame.Favorites().GetSideBarPanelCaption(); }
BOOL CFrameAppHost::GetSideBarWidth(int& width) { return m_frame.Favorites().GetSideBarWidth(width); }
void CFrameAppHost::OpenPanelAtStart(int command) { m_frame.OpenPanelAtStart(command); }
// The frame's proxies and external tools members are used directly here, not through accessor
// calls.
void CFrameAppHost::SaveProxies() { m_frame.m_proxies.Save(); }
void CFrameAppHost::ScanPlugins() { m_frame.m_externalTools.ScanPlugins(); }
