// Entry points of features that arrive later: the external tools.
#include "frame/MainFrame.h"

void CMainFrame::SaveExternalToolsNow() {}
BOOL CMainFrame::StartNextAutoRunTool() { return FALSE; }
