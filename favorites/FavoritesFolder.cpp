// The favorites folder the frame works with.
#include "favorites/FavoritesDb.h"
#include "frame/MainFrame.h"

BOOL CMainFrame::GetFavoritesFolder(CString& folder)
{
    if (!m_bUseDefaultFavPath && !m_strFavPath.IsEmpty()) {
        folder = m_strFavPath;
        return TRUE;
    }
    folder = GetShellFavoritesFolder();
    m_strFavPath = folder;
    return TRUE;
}
