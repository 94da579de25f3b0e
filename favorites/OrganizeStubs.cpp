// The fixed commands of the Favorites menu, until adding and organizing favorites arrives.
#include "frame/MainFrame.h"

// Filled in by adding and organizing favorites (the add and organize dialogs, the reset of
// the stored order).
void CMainFrame::OnOrganizeFavoritesCommand(UINT) {}
