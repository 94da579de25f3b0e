#include "controls/OwnerDrawMenu.h"
#include <cstring>
#include <new>

COwnerDrawMenuItem::~COwnerDrawMenuItem()
{
    delete[] m_pszText;
    delete[] m_pszTarget;
}

BOOL SetOwnerDrawItemText(const char* text, COwnerDrawMenuItem* item)
{
    if (!text || !item || !*text) return FALSE;
    delete[] item->m_pszText;
    size_t n = strlen(text);
    item->m_pszText = new (std::nothrow) char[n + 1];
    if (!item->m_pszText) return FALSE;
    memcpy(item->m_pszText, text, n + 1);
    return TRUE;
}

BOOL FreeOwnerDrawMenuItems(HMENU menu, int fromPosition)
{
    if (!menu || !::IsMenu(menu)) return FALSE;
    // The count is read again at every step: releasing never removes items, but a caller
    // may share the menu with code that does.
    for (int pos = 0; pos < ::GetMenuItemCount(menu); ++pos) {
        if (pos < fromPosition) continue;
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(menu, (UINT)pos, TRUE, &mii)) continue;
        if (!(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData) continue;
        delete reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
        MENUITEMINFOA clear = {};
        clear.cbSize = sizeof clear;
        clear.fMask = MIIM_DATA;
        clear.dwItemData = 0;
        ::SetMenuItemInfoA(menu, (UINT)pos, TRUE, &clear);
        if (mii.hSubMenu) FreeOwnerDrawMenuItems(mii.hSubMenu, 0);
    }
    return TRUE;
}
