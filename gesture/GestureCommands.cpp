// The main frame's commands of the right button: the switches of page dragging and gestures,
// and the Home Page command that gestures often run.
#include "frame/MainFrame.h"
#include "app/Globals.h"
#include "view/PlenqExplorerView.h"

namespace {

const UINT kMouseDragPage = 61206, kMouseGesture = 61207, kHomePage = 32789;

const AFX_MSGMAP* GestureCommandTable()
{
    typedef CMainFrame ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(kMouseDragPage, OnMouseDragPage)
        ON_UPDATE_COMMAND_UI(kMouseDragPage, OnUpdateMouseDragPage)
        ON_COMMAND(kMouseGesture, OnMouseGesture)
        ON_UPDATE_COMMAND_UI(kMouseGesture, OnUpdateMouseGesture)
        ON_COMMAND(kHomePage, OnHomePage)
        {0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

}  // namespace

BOOL CMainFrame::HandleGestureCommand(UINT id, int code, void* extra, LRESULT* result)
{
    LRESULT ignored = 0;
    try {
        return AfxDispatchCommand(this, GestureCommandTable(), id, code, extra, result ? result : &ignored);
    } catch (...) {
        return TRUE;
    }
}

void CMainFrame::OnMouseDragPage()
{
    m_bRMouseDrag = !m_bRMouseDrag;
    if (m_bRMouseDrag) m_bRMouseGesture = 0;
}

void CMainFrame::OnMouseGesture()
{
    m_bRMouseGesture = !m_bRMouseGesture;
    if (m_bRMouseGesture) m_bRMouseDrag = 0;
}

void CMainFrame::OnUpdateMouseDragPage(CCmdUI* ui) { SetCmdUICheck(ui, m_bRMouseDrag ? 1 : 0); }
void CMainFrame::OnUpdateMouseGesture(CCmdUI* ui) { SetCmdUICheck(ui, m_bRMouseGesture ? 1 : 0); }

void CMainFrame::OnHomePage()
{
    CPlenqExplorerView* view = GetActivePageView();
    if (view && !g_bHomeInNewWindow) view->GoHome();
    else OnGoHome();
}
