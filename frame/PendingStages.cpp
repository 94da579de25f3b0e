// Stages of the start that belong to features built later. Each does the least it can until
// its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/Settings.h"
#include "frame/CloseStubs.h"

// Filled in by the notification-area icon.
void CMainFrame::AddTrayIcon() {}
// Filled in by the monitor window.
void CMainFrame::ToggleMonitorWindow() {}
// Filled in by the collector window.
void CMainFrame::ToggleCollectorWindow(BOOL) {}
// Filled in by the default-browser registration.
void CheckDefaultBrowser() {}
// Filled in by the collector window: its output page takes the lines. Until then they are
// kept here.
CArray<CollectorLine>& PendingCollectorLines()
{
    static CArray<CollectorLine> lines;
    return lines;
}
void AddToCollector(const CString& text, int kind)
{
    CollectorLine line;
    line.strText = text;
    line.nKind = kind;
    PendingCollectorLines().Add(line);
}
