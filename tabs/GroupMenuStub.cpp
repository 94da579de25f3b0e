// Filled in by the tab groups: until they arrive the "add to group" popups list no group.
#include "frame/MainFrame.h"

void CMainFrame::FillAddToGroupMenu(CMenu*, BOOL) {}
