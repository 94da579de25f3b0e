// Dragging a row of one list view onto a row of another, as the group and proxy dialogs move
// members and entries: the source list's drag image follows the pointer and the target row
// under it is drop-highlighted. The dialog forwards the source list's LVN_BEGINDRAG and its own
// mouse moves and left-button release, and decides what a drop does.
#pragma once
#include "platform/Afx.h"

class CListRowDrag
{
public:
    ~CListRowDrag();

    // Starts dragging the source list's row under the begin-drag notice; owner captures the mouse.
    void Begin(HWND owner, CListCtrl& source, const NMLISTVIEW* info);
    BOOL IsDragging() const { return m_bDragging; }
    // A mouse move over owner (client coordinates): the target row under it is highlighted.
    void Move(HWND owner, CListCtrl& target, POINT point);
    // Ends the drag at the release point (owner's client coordinates): the target row there,
    // or -1 outside the target list or its rows.
    int Drop(HWND owner, CListCtrl& target, POINT point);
    // The dragged row of the source list.
    int DraggedRow() const { return m_nDragItem; }

private:
    void End(CListCtrl& target);
    int TargetRowAt(CListCtrl& target, POINT screen) const;

    BOOL m_bDragging = FALSE;
    int m_nDragItem = -1;
    int m_nDropItem = -1;
    HIMAGELIST m_hDragImage = nullptr;
};
