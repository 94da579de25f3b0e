/*
 * Finds the picture of a popup or command by searching its table in order, and answers -1 when
 * nothing matches.
 */
#include "controls/MenuIcons.h"

int MenuIconTable::PopupIcon(const int* path, int depth) const
{
    // Only a two-position path can name a popup.
    if (!path || depth != 2) return -1;
    for (size_t i = 0; i < popupCount; ++i)
        if (popups[i].first == path[0] && popups[i].second == path[1]) return popups[i].icon;
    return -1;
}

int MenuIconTable::CommandIcon(UINT id) const
{
    for (size_t i = 0; i < commandCount; ++i)
        if (commands[i].id == id) return commands[i].icon;
    return -1;
}
