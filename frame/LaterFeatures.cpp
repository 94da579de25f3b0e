// Entry points of features that arrive later: the groups, the external tools.
#include "frame/MainFrame.h"

void CMainFrame::OpenGroup(const CString&) {}
void CMainFrame::SaveExternalToolsNow() {}
BOOL CMainFrame::StartNextAutoRunTool() { return FALSE; }
