// Stand-ins for the favorites menus and the favorites order database until they are built.
#include "frame/MainFrame.h"
#include "favorites/FavoritesOrderJob.h"

// Filled in by the favorites menus: until then no favorites-menu drag runs, so no data is one.
COwnerDrawMenuItem* CMainFrame::GetFavoritesDragItem(COleDataObject*) { return nullptr; }

// Filled in by the favorites order database.
BOOL CMainFrame::StartFavoritesOrderThread(FavoritesOrderJob* job)
{
    delete job;
    return TRUE;
}
