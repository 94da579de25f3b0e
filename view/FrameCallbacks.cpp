// Least versions of what the tab views ask of the frame and of later features: the state
// icon on the strip, and no tools or start-page lock yet. The features that own
// these calls replace them.
#include "view/FrameCallbacks.h"
#include "view/PlenqExplorerView.h"
#include "app/Globals.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"

namespace {

int TabCount(HWND strip) { return strip ? (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0) : 0; }

}  // namespace

int CMainFrame::SetTabStateIcon(int state, int index, CPlenqExplorerView* view)
{
    if (!g_bShowRead && state == kTabIconComplete) state = -1;
    else if (g_bShowRead && state == -1) state = kTabIconComplete;
    if (view && state == view->m_nTabImage) return state;
    HWND strip = m_wndTab.m_hWnd;
    if (index >= 0 && index < TabCount(strip)) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        item.iImage = state;
        ::SendMessageA(strip, TCM_SETITEMA, (WPARAM)index, (LPARAM)&item);
    }
    return state;
}

void CMainFrame::RunToolsAfterPageLoad(CChildFrame*) {}
