// The favorites folder the frame works with.
#include "favorites/Favorites.h"
#include "favorites/FavoritesDb.h"
#include "frame/FrameSeam.h"
#include "common/Options.h"

BOOL CFavorites::GetFavoritesFolder(CString& folder)
{
    CFrameOptions& options = Options();
    if (!options.m_bUseDefaultFavPath && !options.m_strFavPath.IsEmpty()) {
        folder = options.m_strFavPath;
        return TRUE;
    }
    folder = GetShellFavoritesFolder();
    options.m_strFavPath = folder;
    return TRUE;
}
