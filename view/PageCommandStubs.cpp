// Least versions of what the page commands call in features that are still to come.
#include "frame/MainFrame.h"

// Filled in by the proxy lists.
void CMainFrame::ReadIeProxy() {}
