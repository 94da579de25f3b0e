// The recently closed pages, and the arithmetic of their ring: head is the oldest used slot,
// tail the next free one.
#pragma once
#include "platform/Afx.h"

// The recently closed pages, filled when a tab's frame goes to the pool; read by the
// undo-close commands and the session files. head is the oldest used slot and tail the
// next free one: the ring is empty when they are equal, and one slot always stays free.
struct UndoCloseRing
{
    enum { kSlots = 34 };
    CString strUrl[kSlots];
    CString strTitle[kSlots];
    int nHead = 0;
    int nTail = 0;
    // Puts a page into the tail slot; when the ring is full the oldest page goes.
    void Push(const CString& url, const CString& title);
    int Count() const { return (nTail - nHead + kSlots) % kSlots; }
    BOOL IsEmpty() const { return nHead == nTail; }
};

// The slot before slot ((slot + 33) mod 34).
inline int PreviousRingSlot(int slot) { return (slot + UndoCloseRing::kSlots - 1) % UndoCloseRing::kSlots; }
// TRUE when slot holds a page (it lies from head up to, not including, tail).
BOOL IsUsedRingSlot(const UndoCloseRing& ring, int slot);
// Takes the page of a used slot out of the ring: the later slots move one back and tail
// follows. FALSE (nothing changed) for a slot that holds no page.
BOOL TakeRingSlot(UndoCloseRing& ring, int slot, CString* url, CString* title);
// Empties every slot; head = tail = 0.
void ClearRing(UndoCloseRing& ring);
