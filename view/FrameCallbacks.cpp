// Least versions of what the tab views ask of the frame and of later features: no tools or
// start-page lock yet. The features that own these calls replace them.
#include "view/FrameCallbacks.h"
#include "view/PlenqExplorerView.h"
#include "app/Globals.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"

void CMainFrame::RunToolsAfterPageLoad(CChildFrame*) {}
