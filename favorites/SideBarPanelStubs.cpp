// The panels that are not built yet: the side bar shows nothing for them.
#include "favorites/SideBarPanel.h"

// Filled in by the folder panel.
CSideBarPanel* NewFolderPanel() { return nullptr; }
// Filled in by the resource panel.
CSideBarPanel* NewResourcePanel() { return nullptr; }
