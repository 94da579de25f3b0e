// The commands of the right button: the switches of page dragging and gestures,
// and the Home Page command that gestures often run.
#include "gesture/PageGestures.h"
#include "res/gesture_res.h"
#include "common/RunState.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "res/resource.h"
#include "view/PlenqExplorerView.h"
#include "res/frame_res.h"

namespace {


}  // namespace

// The base map pointer is null, so these five entries are the whole table. The statics keep the
// returned map valid for the life of the process.
const AFX_MSGMAP* GestureCommandTable()
{
    typedef CPageGestures ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_MOUSE_DRAG_PAGE, OnMouseDragPage)
        ON_UPDATE_COMMAND_UI(ID_MOUSE_DRAG_PAGE, OnUpdateMouseDragPage)
        ON_COMMAND(ID_MOUSE_GESTURE, OnMouseGesture)
        ON_UPDATE_COMMAND_UI(ID_MOUSE_GESTURE, OnUpdateMouseGesture)
        ON_COMMAND(ID_GO_HOME_BUTTON, OnHomePage)
        {0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

CFrameOptions& CPageGestures::Options() { return m_frame.FrameOptions(); }

void CPageGestures::OnMouseDragPage()
{
    CFrameOptions& o = Options();
    // Page dragging and gestures exclude each other: switching one on switches the other off,
    // while switching one off leaves the other as it is.
    o.m_bRMouseDrag = !o.m_bRMouseDrag;
    if (o.m_bRMouseDrag) o.m_bRMouseGesture = 0;
}

void CPageGestures::OnMouseGesture()
{
    CFrameOptions& o = Options();
    o.m_bRMouseGesture = !o.m_bRMouseGesture;
    if (o.m_bRMouseGesture) o.m_bRMouseDrag = 0;
}

// Each menu item's check mark follows its option, set through the frame.
void CPageGestures::OnUpdateMouseDragPage(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bRMouseDrag ? 1 : 0); }
void CPageGestures::OnUpdateMouseGesture(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bRMouseGesture ? 1 : 0); }

void CPageGestures::OnHomePage()
{
    CPlenqExplorerView* view = m_frame.GetActivePageView();
    // The active view goes home itself only when one exists and the home page does not open in a
    // new window. In every other case ID_GO_HOME, not the button's ID, is routed through the
    // frame.
    if (view && !g_bHomeInNewWindow) view->GoHome();
    else m_frame.RouteCommand(ID_GO_HOME);
}
