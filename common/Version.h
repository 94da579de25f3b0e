// The executable's file version, as text.
#pragma once
#include "platform/String.h"

// fourPart: "a.b.c.d"; otherwise the one number of the profile version stamp (the second
// version number, masked to 12 bits). Empty when the version cannot be read.
CString GetFileVersionText(BOOL fourPart);
