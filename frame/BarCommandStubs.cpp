// The travel and up lists of the page commands, until they arrive.
#include "frame/MainFrame.h"

// Filled in by the page commands: the tab's back or forward entries, ids from 31744.
void CMainFrame::ShowTravelLogMenu(CMenu*, UINT, CChildFrame*) {}

// Filled in by the page commands: the parent addresses of the active page, ids from 31232.
void CMainFrame::BuildUpMenu(CMenu*) {}
