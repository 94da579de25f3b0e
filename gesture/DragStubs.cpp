// What the drag actions hand to features built later. Each does the least it can until its
// feature replaces it.
#include "gesture/PageGestures.h"

// Filled in by the collector window: the dropped data goes to its own drop handling.
void CPageGestures::PassDropToCollector(IDataObject*, DWORD) {}
// Filled in by the collector window: the dragged text as a text-page line.
void CPageGestures::OnAddTextToCollector() {}
// Filled in by the collector window: the dragged link as a link-page line.
void CPageGestures::OnAddLinkToCollector() {}
// Filled in by the downloads and FTP feature: the dragged address opened as an FTP address.
void CPageGestures::OnOpenFtpUrl() {}
