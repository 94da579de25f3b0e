// Stages of the window's creation that belong to features built later. Each does the least
// it can until its feature replaces it.
#include "frame/MainFrame.h"
#include "app/Globals.h"

// Filled in by the favorites bars; until then each bar shows the shared favorites icons (the
// links bar none while it is compact).
void CMainFrame::SetLinksBarImages()
{
    if (!m_wndLinksBar.GetSafeHwnd()) return;
    m_wndLinksBar.SendMessage(TB_SETIMAGELIST, 0, g_bCompactFavBar ? 0 : (LPARAM)m_imgFavIcons.m_hImageList);
}

void CMainFrame::SetFavoritesBarImages()
{
    if (!m_wndFavoritesBar.GetSafeHwnd()) return;
    m_wndFavoritesBar.SendMessage(TB_SETIMAGELIST, 0, (LPARAM)m_imgFavIcons.m_hImageList);
}

// Filled in by the super tips (the frame's balloon tip).
void CMainFrame::CreateSuperToolTip() {}
// Filled in by the super tips (the tips of the frame, the address bar and the tab strip).
void CMainFrame::SetupSuperTips() {}
// Filled in by the online update.
UINT CMainFrame::UpdateCheckThread(LPVOID) { return 0; }
// Filled in by the external tools: reads section ExUtils; returns the number of tools.
int CMainFrame::LoadExternalTools() { return 0; }
// Filled in by the external tools.
void CMainFrame::BuildExternalToolsMenu() {}
// Filled in by the external tools.
CString CMainFrame::GetExternalToolName(int) { return CString(); }
