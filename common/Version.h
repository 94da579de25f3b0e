// The executable's file version, as text.
#pragma once
#include "platform/String.h"

// fourPart: "a.b.c.d" (the second and fourth numbers masked to 12 bits); otherwise the one
// number of the profile version stamp (the second version number, masked to 12 bits). Empty
// when the version cannot be read.
CString GetFileVersionText(BOOL fourPart);
// The text of a fixed file version's two double words, in either form.
CString FormatFileVersion(DWORD mostSignificant, DWORD leastSignificant, BOOL fourPart);

// The program's title (string AFX_IDS_APP_TITLE), "Plenq浏览器" without it.
CString GetAppTitle();
