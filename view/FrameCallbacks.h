// Functions of other features that the tab view calls (what it asks of the window that hosts
// its tab is IViewHost, common/FrameSeam.h).
#pragma once
#include "platform/Afx.h"

// TRUE when the popup filter's lists block the address (filter/): it equals or matches an
// entry of PopFilter and IsPopupNotExcepted holds.
BOOL IsPopupBlocked(const char* url);
// TRUE when no entry of PopUnFilter equals or matches the address.
BOOL IsPopupNotExcepted(const char* url);
