// The arithmetic of the undo-close ring (CTabs::UndoCloseRing): head is the oldest used
// slot, tail the next free one.
#pragma once
#include "tabs/Tabs.h"

typedef CTabs::UndoCloseRing UndoCloseRing;

// The slot before slot ((slot + 33) mod 34).
inline int PreviousRingSlot(int slot) { return (slot + UndoCloseRing::kSlots - 1) % UndoCloseRing::kSlots; }
// TRUE when slot holds a page (it lies from head up to, not including, tail).
BOOL IsUsedRingSlot(const UndoCloseRing& ring, int slot);
// Takes the page of a used slot out of the ring: the later slots move one back and tail
// follows. FALSE (nothing changed) for a slot that holds no page.
BOOL TakeRingSlot(UndoCloseRing& ring, int slot, CString* url, CString* title);
// Empties every slot; head = tail = 0.
void ClearRing(UndoCloseRing& ring);
