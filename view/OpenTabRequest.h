// What CMainFrame::OpenUrlInNewTab is asked to open.
#pragma once
#include "platform/Afx.h"

class CPlenqExplorerView;

// How the tab is opened (nOpenMode).
enum TabOpenMode {
    kOpenTabOnly = 0,     // create the tab only, showing nothing yet
    kOpenTabAndShow = 1,  // create the tab (or reuse a blank one) and show the view mode
    kOpenFreshTab = 2,    // always a fresh tab from the pool, shown with the view mode
};

// What the new tab's view shows first (nViewMode; CPlenqExplorerView::OpenInView).
enum TabViewMode {
    kViewBlank = 0,        // a blank first show
    kViewHomePage = 1,     // the home page
    kViewAddress = 2,      // the request's text
    kViewAddressAlso = 3,  // the same as kViewAddress (the single command-line address)
};

// The new-tab position modes (NewSequence).
const int kNewTabAtEnd = 0;
const int kNewTabNextToCurrent = 1;
const int kNewTabAfterCurrent = 2;
// Where the new tab's item goes on the strip (nTabPosition): one of the new-tab position
// modes, or the NewSequence option's mode.
const int kNewTabFromOption = -1;

struct OpenTabRequest
{
    int nOpenMode = kOpenTabAndShow;
    int nViewMode = kViewAddress;
    CString strText;
    CPlenqExplorerView* pOpener = nullptr;
    BOOL bActivate = TRUE;
    // Download-control flags the new tab's view takes before its first page; -1 for none.
    int nDownloadFlags = -1;
    // Where a new tab's item goes; a reused tab keeps its place.
    int nTabPosition = kNewTabFromOption;
    // The tab an address was typed in: when it goes through the web proxy, a new tab other
    // than itself goes through the same one. Null for none.
    CPlenqExplorerView* pWebProxyFrom = nullptr;
};
