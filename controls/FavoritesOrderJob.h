// One reorder of a favorites folder, handed by a drop target (a favorites menu, the favorites
// or links bar) to the program's reorder thread. Built with new by the drop target;
// the reorder thread owns it from then on and deletes it when done.
#pragma once
#include <windows.h>

struct FavoritesOrderJob
{
    GUID id;          // the moved item's row id
    GUID pid;         // the row id of the folder that holds it (all zero for the root)
    int newPos;       // position the item was dropped at
    int oldPos;       // position it had before the drag
    int changedFlag;  // value stored in the frame's favorites-changed flag when done
};
