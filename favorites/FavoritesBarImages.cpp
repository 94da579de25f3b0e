// The image lists of the two favorites bars: the shared favorites icons, none while the bars
// are compact (their buttons show no image then, and the bar keeps no room for one). Called
// when the window is created, after a skin change and when the compact switch changes.
#include "favorites/Favorites.h"
#include "common/Options.h"
#include "controls/HalvexCustomToolbar.h"

namespace {

void SetBarImages(CWnd& bar, HIMAGELIST icons)
{
    if (!bar.GetSafeHwnd()) return;
    bar.SendMessage(TB_SETIMAGELIST, 0, g_bCompactFavBar ? 0 : (LPARAM)icons);
}

}  // namespace

void CFavorites::SetLinksBarImages() { SetBarImages(m_host.LinksBar(), m_host.FavoriteIcons().m_hImageList); }

void CFavorites::SetFavoritesBarImages()
{
    SetBarImages(m_host.FavoritesBar(), m_host.FavoriteIcons().m_hImageList);
}
