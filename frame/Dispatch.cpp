// The main frame's messages and commands reach the features that own them: each feature
// offers a handler, asked before the frame's own message map.
#include "frame/MainFrame.h"
#include "common/Skin.h"
#include "tools/CleanParts.h"
#include "tools/PageTools.h"

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_showHide.HandleMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleFrameMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleTabMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleBarMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleFavoritesMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleToolsMessage(message, wParam, lParam, result)) return TRUE;
    return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    if (HandleFrameCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleTabCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleAddressBarCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleSessionCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleFilterCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleBarCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleGroupCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleFavoritesCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleSideBarCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleOptionsCommand(nID, nCode, extra, result)) return TRUE;
    if (HandlePageCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleSearchCommand(nID, nCode, extra, result)) return TRUE;
    if (m_gestures.HandleGestureCommand(nID, nCode, extra, result)) return TRUE;
    if (m_gestures.HandleDragCommand(nID, nCode, extra, result)) return TRUE;
    if (m_proxies.HandleProxyCommand(nID, nCode, extra, result)) return TRUE;
    if (m_externalTools.HandleCommand(nID, nCode, extra, result)) return TRUE;
    if (m_showHide.HandleCommand(nID, nCode, extra, result)) return TRUE;
    if (HandleToolsCommand(nID, nCode, extra, result)) return TRUE;
    if (PageTools().HandleCommand(nID, nCode, extra, result)) return TRUE;
    if (CleanParts().HandleCommand(nID, nCode, extra, result)) return TRUE;
    if (nCode == CN_COMMAND) {
        // The skins menu and the address bar's menu buttons.
        bool skinCommand = (nID >= 65000 && nID <= 65003) || (nID >= 32256 && nID <= 32511);
        if (extra == AFX_CMD_PROBE && skinCommand) return TRUE;
        if (extra != AFX_CMD_PROBE && skinCommand && DispatchSkinCommand(*this, nID)) return TRUE;
    }
    return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, extra, result);
}
