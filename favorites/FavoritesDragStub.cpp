// Stand-in for the favorites menus until they are built.
#include "frame/MainFrame.h"

// Filled in by the favorites menus: until then no favorites-menu drag runs, so no data is one.
COwnerDrawMenuItem* CMainFrame::GetFavoritesDragItem(COleDataObject*) { return nullptr; }
