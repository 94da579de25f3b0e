// What CMainFrame::OpenUrlInNewTab is asked to open.
#pragma once
#include "platform/String.h"

class CPlenqExplorerView;

struct OpenTabRequest
{
    // 0 = create the tab only, 1 = create and show with the view mode,
    // 2 = always a fresh tab from the pool, shown with the view mode.
    int nOpenMode = 1;
    // 1 home page, 2 the address, 3 the same as 2, 0 a blank first show.
    int nViewMode = 2;
    CString strText;
    CPlenqExplorerView* pOpener = nullptr;
    BOOL bActivate = TRUE;
    // Download-control flags the new tab's view takes before its first page; -1 for none.
    int nDownloadFlags = -1;
};
