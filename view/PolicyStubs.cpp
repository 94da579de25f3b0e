// What the navigation policy asks of features built later. Each does the least it can until its
// feature replaces it.
#include "view/NavigationPolicy.h"
#include "frame/MainFrame.h"

// Filled in by the downloads and FTP feature: no file type is watched yet.
BOOL CMainFrame::IsMonitoredFileType(const CString&) { return FALSE; }
// Filled in by the downloads and FTP feature.
void CMainFrame::HandOffDownload(const CString&, CChildFrame*) {}
// Filled in by the downloads and FTP feature: nothing is handed on yet, so FTP addresses are
// browsed in the tab.
BOOL OpenFtpUrl(const CString&) { return FALSE; }
