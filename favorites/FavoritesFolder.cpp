// The favorites folder the frame works with.
#include "favorites/Favorites.h"
#include "favorites/FavoritesDb.h"
#include "common/FrameSeam.h"
#include "common/Options.h"

BOOL CFavorites::GetFavoritesFolder(CString& folder)
{
    CFrameOptions& options = Options();
    // FavPath's ".\" is the program folder wherever the process's current folder is.
    folder = ConfiguredFavoritesFolder(options.m_bUseDefaultFavPath, options.m_strFavPath, m_frame.ProgramFolder());
    if (!folder.IsEmpty()) return TRUE;
    folder = GetShellFavoritesFolder();
    options.m_strFavPath = folder;
    return TRUE;
}
