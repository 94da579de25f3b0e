// Later features that the input routing calls, until they arrive.
#include "frame/MainFrame.h"

// Filled in by the HTML tooltip (the frame tooltip's RelayEvent).
void CMainFrame::RelayFrameToolTip(MSG*) {}
// Filled in by the HTML tooltip (the frame tooltip's OnMenuSelect).
void CMainFrame::FrameToolTipMenuSelect(UINT, UINT, HMENU) {}
// Filled in by the online update: the modeless update dialog (3110) with the update text.
void CMainFrame::ShowUpdateDialog() {}
