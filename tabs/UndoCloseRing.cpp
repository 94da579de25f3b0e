// The arithmetic of the undo-close ring.
#include "tabs/UndoCloseRing.h"

// Push writes the tail slot and then moves tail on; if tail lands on head the ring already held 33
// pages, so head also steps forward and drops the oldest. Example: head 0, tail 33 writes slot 33,
// tail wraps to 0, and head becomes 1.
void UndoCloseRing::Push(const CString& url, const CString& title)
{
    strUrl[nTail] = url;
    strTitle[nTail] = title;
    nTail = (nTail + 1) % kSlots;
    if (nTail == nHead) nHead = (nHead + 1) % kSlots;
}

BOOL IsUsedRingSlot(const UndoCloseRing& ring, int slot)
{
    if (slot < 0 || slot >= UndoCloseRing::kSlots) return FALSE;
    // This is the slot's distance from head, wrapped. Example: head 30, tail 2 (count 6). Slot 1
    // gives (1-30+34)%34 = 5, which is below 6, so it is used; slot 29 gives 33, so it is not.
    return (slot - ring.nHead + UndoCloseRing::kSlots) % UndoCloseRing::kSlots < ring.Count();
}

BOOL TakeRingSlot(UndoCloseRing& ring, int slot, CString* url, CString* title)
{
    if (!IsUsedRingSlot(ring, slot)) return FALSE;
    if (url) *url = ring.strUrl[slot];
    if (title) *title = ring.strTitle[slot];
    // The later pages move one slot back, closing the gap.
    int to = slot;
    for (int from = (slot + 1) % UndoCloseRing::kSlots; from != ring.nTail; from = (from + 1) % UndoCloseRing::kSlots) {
        ring.strUrl[to] = ring.strUrl[from];
        ring.strTitle[to] = ring.strTitle[from];
        to = from;
    }
    // After the shift, the last used slot holds a copy of its neighbour, so tail steps back onto
    // it and that slot is emptied.
    ring.nTail = PreviousRingSlot(ring.nTail);
    ring.strUrl[ring.nTail].Empty();
    ring.strTitle[ring.nTail].Empty();
    return TRUE;
}

void ClearRing(UndoCloseRing& ring)
{
    for (int slot = 0; slot < UndoCloseRing::kSlots; ++slot) {
        ring.strUrl[slot].Empty();
        ring.strTitle[slot].Empty();
    }
    ring.nHead = ring.nTail = 0;
}
