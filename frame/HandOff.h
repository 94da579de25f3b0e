// The start address, and its hand-over from a second start to the instance already running.
#pragma once
#include "platform/Afx.h"

// Size of the shared memory "PLENQSHARE" that carries a handed-over address.
const int HANDOFF_SIZE = 2560;

// Normalises an address from the command line or a hand-over: a ".url" file becomes its
// URL value; a text longer than 11 characters is lower-cased and loses a leading
// "zelvo:/url/", "zelvo://url/" or "zelvo:".
CString NormalizeStartAddress(const CString& address);
// The sending side of the hand-over: under the mutex "PlenqExplorerMutex", writes the address
// (cut to 2559 bytes, never inside a double-byte character) into the shared memory
// "PLENQSHARE" and sends WM_URL_HANDOFF to the window. A failure is shown as a message and
// nothing is sent.
void SendAddressToWindow(HWND window, const CString& address);
// The receiving side: copies the address out of "PLENQSHARE". FALSE, after a message, when
// the shared memory cannot be created or mapped.
BOOL ReadHandedOverAddress(CString& address);
