// What the drag actions hand to features built later. Each does the least it can until its
// feature replaces it.
#include "gesture/PageGestures.h"

// Filled in by the downloads and FTP feature: the dragged address opened as an FTP address.
void CPageGestures::OnOpenFtpUrl() {}
