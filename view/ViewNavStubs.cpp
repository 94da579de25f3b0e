// What the tab view's commands ask of features built later. Each does the least it can until
// its feature replaces it.
#include "view/PlenqExplorerView.h"
#include "frame/MainFrame.h"

// Filled in by the automatic saving of pages.
void CPlenqExplorerView::AutoSavePage() {}
