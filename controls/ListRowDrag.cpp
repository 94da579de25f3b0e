/*
 * Carries one drag of a list row from Begin to Drop. Begin records the dragged row, builds the
 * drag image from the source list and captures the mouse for the owner. Move slides the image and
 * moves the drop highlight, keeping the highlighted row in m_nDropItem so rows repaint only when
 * it changes. Drop calls End, which releases capture, destroys the image and clears the highlight,
 * then reports the row under the release point.
 */
#include "controls/ListRowDrag.h"

CListRowDrag::~CListRowDrag()
{
    if (m_hDragImage) ::ImageList_Destroy(m_hDragImage);
}

void CListRowDrag::Begin(HWND owner, CListCtrl& source, const NMLISTVIEW* info)
{
    // A notice without a row starts nothing: no image, no capture, and the drag state stays as it
    // was.
    if (!info || info->iItem < 0) return;
    m_nDragItem = info->iItem;
    POINT origin = {0, 0};
    // The image of an earlier drag that was never ended is destroyed before it is replaced.
    if (m_hDragImage) ::ImageList_Destroy(m_hDragImage);
    m_hDragImage = (HIMAGELIST)source.SendMessage(LVM_CREATEDRAGIMAGE, (WPARAM)info->iItem, (LPARAM)&origin);
    POINT screen = info->ptAction;
    ::ClientToScreen(source.m_hWnd, &screen);
    // With no owner window, DragEnter draws over the whole screen, so screen coordinates are used.
    // Without an image the drag still runs, showing only the highlight.
    if (m_hDragImage && ::ImageList_BeginDrag(m_hDragImage, 0, 8, 8)) ::ImageList_DragEnter(nullptr, screen.x, screen.y);
    m_nDropItem = -1;
    m_bDragging = TRUE;
    ::SetCapture(owner);
}

int CListRowDrag::TargetRowAt(CListCtrl& target, POINT screen) const
{
    // -2 means the pointer is off the target list, unlike HitTest's -1 for empty space inside it.
    if (::WindowFromPoint(screen) != target.m_hWnd) return -2;
    POINT client = screen;
    ::ScreenToClient(target.m_hWnd, &client);
    return target.HitTest(client);
}

void CListRowDrag::Move(HWND owner, CListCtrl& target, POINT point)
{
    POINT screen = point;
    ::ClientToScreen(owner, &screen);
    if (m_hDragImage) ::ImageList_DragMove(screen.x, screen.y);
    int row = TargetRowAt(target, screen);
    // Off the list, the last highlight stays; on the same row, nothing needs a repaint.
    if (row == -2 || row == m_nDropItem) return;
    // The image is hidden while rows repaint, so the repaint leaves no pieces of it behind.
    if (m_hDragImage) ::ImageList_DragShowNolock(FALSE);
    if (m_nDropItem >= 0) target.SetItemState(m_nDropItem, 0, LVIS_DROPHILITED);
    if (row >= 0) target.SetItemState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
    if (m_nDropItem >= 0) target.RedrawItems(m_nDropItem, m_nDropItem);
    if (row >= 0) target.RedrawItems(row, row);
    target.UpdateWindow();
    if (m_hDragImage) ::ImageList_DragShowNolock(TRUE);
    m_nDropItem = row;
}

void CListRowDrag::End(CListCtrl& target)
{
    m_bDragging = FALSE;
    ::ReleaseCapture();
    if (m_hDragImage) {
        ::ImageList_DragLeave(nullptr);
        ::ImageList_EndDrag();
        ::ImageList_Destroy(m_hDragImage);
        m_hDragImage = nullptr;
    }
    if (m_nDropItem >= 0) target.SetItemState(m_nDropItem, 0, LVIS_DROPHILITED);
}

int CListRowDrag::Drop(HWND owner, CListCtrl& target, POINT point)
{
    End(target);
    POINT screen = point;
    ::ClientToScreen(owner, &screen);
    // Both -2 and -1 are reported to the caller as -1.
    int row = TargetRowAt(target, screen);
    return row < 0 ? -1 : row;
}
