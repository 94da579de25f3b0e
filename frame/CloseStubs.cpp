// What the frame's messages and close call in features built later. Each does the least it
// can until its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/CloseStubs.h"

// Filled in by the external tools.
void CMainFrame::CloseExternalTools() {}
// The status bar is about to hide: its tip goes too.
void CMainFrame::HideStatusBarTip() { m_wndStatusBar.HideToolBarTip(); }

// Filled in by the status information pane.
void CloseRasCounter() {}
