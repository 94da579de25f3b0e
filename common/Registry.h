// Registry values, key paths and trees, and the registration of the program's URL scheme.
// Every handle opened here is closed again on every path.
#pragma once
#include <windows.h>
#include "platform/String.h"

// The value's 4 bytes; 0 when the key or value is missing or the value is longer.
DWORD ReadRegDword(HKEY root, const char* subkey, const char* valueName);
// Writes a REG_DWORD value, creating the key when needed; TRUE when the value was written.
BOOL WriteRegDword(HKEY root, const char* subkey, const char* valueName, DWORD value);
// A string value of up to 260 bytes; empty when the key or value is missing or longer.
CString ReadRegString(HKEY root, const char* subkey, const char* valueName);
// Writes a REG_SZ value, creating the key when needed; TRUE when the value was written.
BOOL WriteRegString(HKEY root, const char* subkey, const char* valueName, const char* text);

// Deletes the key and all keys below it. Stops at a subkey that cannot be removed.
void DeleteRegKeyTree(HKEY root, const char* subkey);

// Creates every level of path ("a\b\c", a trailing backslash is allowed). The last level's
// handle goes to *key when key is given (the caller closes it). FALSE for an empty path or
// when a level cannot be created.
BOOL CreateRegKeyPath(HKEY root, const char* path, HKEY* key = nullptr);
// Creates or opens the key (class "hwSoftReg") and writes one value of the given type.
BOOL WriteRegValue(HKEY root, const char* subkey, const char* valueName, DWORD type,
                   const void* data, DWORD size);
// "a\b\c\" -> "c", with parent "a\b"; "c" -> "c", with an empty parent.
CString SplitRegKeyPath(const char* path, CString* parent = nullptr);
// Deletes the subkey name (which must have no subkeys) of the key parentPath.
BOOL DeleteRegSubKey(HKEY root, const char* parentPath, const char* name);
// Deletes the key at path and everything below it; TRUE when all of it was deleted, FALSE
// for an empty or missing path.
BOOL DeleteRegKeyPathTree(HKEY root, const char* path);

// Registers HKEY_CLASSES_ROOT\scheme as a URL protocol opened by the executable. Returns 1
// when registered, 2 when the key exists already (nothing is written), 0 on failure or for
// a missing scheme or path.
int RegisterUrlProtocol(const char* scheme, const char* exePath, int iconIndex);
// Deletes HKEY_CLASSES_ROOT\scheme with everything below it.
BOOL UnregisterUrlProtocol(const char* scheme);
