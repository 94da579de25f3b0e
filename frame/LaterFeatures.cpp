// Entry points of features that arrive later: the page manager, the external tools.
#include "frame/MainFrame.h"

void CMainFrame::OpenGroup(const CString&) {}
void CMainFrame::ShowPageManager() {}
void CMainFrame::SaveExternalToolsNow() {}
BOOL CMainFrame::StartNextAutoRunTool() { return FALSE; }
