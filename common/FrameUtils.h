// Shared helpers of the menus and favorites.
#pragma once
#include "platform/Afx.h"

// A menu text longer than the MenuSize option (the window's value, else the profile's) is
// cut to it (never inside a double-byte character) and "..." appended.
void CutMenuText(CString& text);
// A .lnk file's target in its short (8.3) form, resolved with owner as the owner of any
// resolve UI; target260 is emptied first. FALSE when the shortcut cannot be resolved.
BOOL ResolveShortcut(HWND owner, const char* shortcutPath, char* target260);
