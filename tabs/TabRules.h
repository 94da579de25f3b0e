// The rules of opening tabs that need no window: where a new tab's item goes, which tab is
// selected afterwards, and how a bare site name is completed.
#pragma once
#include "platform/Afx.h"
#include "view/OpenTabRequest.h"  // the new-tab position modes

// Where a new item goes: mode 0 at the end (count), mode 1 next to the current tab (current
// + 1), mode 2 at the current tab; the placement bit turns mode 0 and 1 into "at the current
// tab" and mode 2 into "current + 1". Any other mode takes the given position. Never
// negative.
int NewTabPosition(int mode, BOOL placement, int current, int count, int given);

// The item selected after an insertion at position while current was selected: the new item
// when it is to be selected, otherwise the tab that was current, which moved one to the right
// when the new item went in at or before it.
int SelectionAfterInsert(BOOL selectNew, int position, int current);

// TRUE when the text holds a "javascript:", "vbscript:" or "mailto:" address (in any case).
BOOL HoldsScriptOrMailAddress(const CString& text);
// The same, for a text that begins with one.
BOOL BeginsWithScriptOrMailAddress(const CString& text);

// A text without ":" whose first "." follows at least one character and opens ".com", ".net",
// ".edu" or ".org" (followed by the end or another ".") gets "www." in front, unless it is
// four characters or shorter or begins with "www." already. Other texts stay as they are.
CString CompleteSiteName(const CString& text);
