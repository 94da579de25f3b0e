// Favorites dropped on a page: a button dragged off the favorites or links bar, or an item
// dragged out of this process's favorites menu, opens its favorite.
#include "favorites/Favorites.h"
#include "common/FrameSeam.h"
#include "view/OpenTabRequest.h"
#include "common/Utils.h"
#include "controls/HalvexCustomToolbar.h"
#include "controls/OwnerDrawMenu.h"

// Opens the target of a favorite: a ".url" file by its address and download flags, any
// other file as a shortcut resolved to what it points at.
void CFavorites::OpenFavoriteTarget(const COwnerDrawMenuItem* item)
{
    if (!item || !item->m_pszTarget || !item->m_pszTarget[0]) return;
    CString target = item->m_pszTarget;
    if (target.GetLength() >= 4 && target.Right(4).CompareNoCase(".url") == 0) {
        int property = (int)::GetPrivateProfileIntA("InternetShortcut", "Property", -1, target);
        OpenFavoriteItem(0, ReadInternetShortcutUrl(target), property);
        return;
    }
    char resolved[MAX_PATH] = "";
    if (!ResolveShortcut(target, resolved)) return;
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 2;
    request.strText = resolved;
    request.bActivate = FALSE;
    m_frame.OpenUrlInNewTab(request);
}

namespace {

// The favorite of a dragged favorites-bar or links-bar button: the button must still be at
// the item's source index with the dragged command; its data is read from the bar, never
// from the drag data.
COwnerDrawMenuItem* ToolbarFavorite(CHalvexCustomToolbar& linksBar, CHalvexCustomToolbar& favoritesBar,
                                    IDataObject* data)
{
    FORMATETC fe = {(CLIPFORMAT)GetCustomToolbarFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&fe, &medium))) return nullptr;
    CToolBarDragItem item;
    BOOL ok = medium.tymed == TYMED_HGLOBAL && item.LoadFromGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    if (!ok || item.m_nCommand <= 0) return nullptr;
    CHalvexCustomToolbar* bar = item.m_nSourceBarId == 1   ? &linksBar
                                : item.m_nSourceBarId == 2 ? &favoritesBar
                                                           : nullptr;
    if (!bar || !bar->m_hWnd || item.m_nSourceIndex < 0 || item.m_nSourceIndex >= bar->GetCount()) return nullptr;
    TBBUTTON b = {};
    if (!bar->SendMessage(TB_GETBUTTON, (WPARAM)item.m_nSourceIndex, (LPARAM)&b)) return nullptr;
    if ((b.fsStyle & TBSTYLE_SEP) || b.idCommand != item.m_nCommand) return nullptr;
    return (COwnerDrawMenuItem*)b.dwData;
}

}  // namespace

BOOL CFavorites::OpenDroppedFavorite(IDataObject* data, UINT format)
{
    if (!data || !format) return FALSE;
    COwnerDrawMenuItem* favorite = nullptr;
    if (format == GetCustomToolbarFormat()) {
        favorite = ToolbarFavorite(m_host.LinksBar(), m_host.FavoritesBar(), data);
    } else if (format == m_cfFavorites) {
        // Only this process's own favorites-menu drag names an item.
        COleDataObject wrapped;
        wrapped.Attach(data, FALSE);
        favorite = GetFavoritesDragItem(&wrapped);
        wrapped.Detach();
    }
    if (!favorite) return FALSE;
    OpenFavoriteTarget(favorite);
    return TRUE;
}
