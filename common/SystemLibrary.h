// Optional libraries of the operating system, loaded only from the system folder.
#pragma once
#include <windows.h>

// Loads fileName from the system folder by its full path, never by search (so a file of the
// same name in the program folder, the current folder or on PATH is never taken). Null for
// an empty name, a name with a folder or drive part, or a library the system lacks. Free
// the module with FreeLibrary.
HMODULE LoadSystemLibrary(const char* fileName);

// Gives an edit the shell's URL auto-completion (SHAutoComplete from shlwapi.dll, looked up
// by name, flags 0x5000000E). FALSE when the library or the function is missing, or the call
// fails; the edit then works without completion.
BOOL EnableUrlAutoComplete(HWND edit);
