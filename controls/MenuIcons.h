// Which picture of the menu image list an owner-drawn menu item shows. The program owns the
// table and hands it in with the controls' callbacks; without one no item has a picture.
#pragma once
#include "platform/Afx.h"
#include <cstddef>

struct MenuIconTable
{
    // A popup of the second level, named by its position at the top level and its position
    // in that popup.
    struct Popup
    {
        int first, second, icon;
    };
    struct Command
    {
        UINT id;
        int icon;
    };
    const Popup* popups = nullptr;
    size_t popupCount = 0;
    const Command* commands = nullptr;
    size_t commandCount = 0;

    // The icon of the popup at the position path (depth positions from the top level), or -1.
    int PopupIcon(const int* path, int depth) const;
    // The icon of a command, or -1.
    int CommandIcon(UINT id) const;
};
