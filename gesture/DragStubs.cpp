// What the drag actions hand to features built later. Each does the least it can until its
// feature replaces it.
#include "frame/MainFrame.h"

// Filled in by the collector window: the dropped data goes to its own drop handling.
void CMainFrame::PassDropToCollector(IDataObject*, DWORD) {}
// Filled in by the collector window: the dragged text as a text-page line.
void CMainFrame::OnAddTextToCollector() {}
// Filled in by the collector window: the dragged link as a link-page line.
void CMainFrame::OnAddLinkToCollector() {}
