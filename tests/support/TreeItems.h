// Items of a tree control read with window messages that carry no pointers, so that they
// work on the trees of other processes too.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>

namespace plenqtest {

// The visible items from the root down, in display order.
inline std::vector<HTREEITEM> VisibleTreeItems(HWND tree)
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM i = TreeView_GetRoot(tree); i; i = TreeView_GetNextVisible(tree, i)) items.push_back(i);
    return items;
}

// The index among the visible items of the selected one, or -1.
inline int TreeSelectionIndex(HWND tree)
{
    std::vector<HTREEITEM> items = VisibleTreeItems(tree);
    HTREEITEM sel = TreeView_GetSelection(tree);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == sel) return (int)i;
    return -1;
}

}  // namespace plenqtest
