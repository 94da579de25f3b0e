// What the tab view's commands ask of features built later. Each does the least it can until
// its feature replaces it.
#include "view/PlenqExplorerView.h"
#include "frame/MainFrame.h"

// Filled in by the drag actions (the simulated click on the link at m_ptLink).
void CMainFrame::SimulateLinkClick(int) {}

// Filled in by the page commands (script blocks run in the tabs).
void CMainFrame::RunScriptInTabs(const CString&) {}

// Filled in by the page commands (CRefreshDlg, dialog 188): until then nothing is asked and
// the interval stays.
BOOL AskRefreshSeconds(int&) { return FALSE; }

// Filled in by the automatic saving of pages.
void CPlenqExplorerView::AutoSavePage() {}
