// Least versions of what the page commands call in features that are still to come.
#include "view/PageCommandStubs.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/Language.h"
#include "app/Globals.h"

// Filled in by the search engines.
int g_nSearchTextSource = 1;

// Filled in by the search engines: the keyword list and the search box's items.
void CMainFrame::RememberSearchKeyword(const CString&) {}

// Filled in by the proxy lists.
void CMainFrame::ReadIeProxy() {}
