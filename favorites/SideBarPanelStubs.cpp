// The panels that are not built yet: the side bar shows nothing for them.
#include "favorites/SideBarPanel.h"

// Filled in by the favorites panel.
CSideBarPanel* NewFavoritesPanel() { return nullptr; }
// Filled in by the history panel.
CSideBarPanel* NewHistoryPanel() { return nullptr; }
