/*
 * Loads a DLL from the system folder by bare file name only. It refuses names holding a slash,
 * backslash or colon, and returns null when the system path cannot be read or the joined path
 * would not fit MAX_PATH.
 */
#include "frame/SystemLibrary.h"
#include <cstring>

HMODULE LoadSystemLibrary(const char* fileName)
{
    if (!fileName || !*fileName || strpbrk(fileName, "\\/:")) return nullptr;
    char path[MAX_PATH];
    UINT n = ::GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    size_t used = n;
    size_t nameLength = strlen(fileName);
    // The 1 counts a separator that may be added; the >= keeps room for the terminating null.
    if (used + 1 + nameLength >= MAX_PATH) return nullptr;
    if (path[used - 1] != '\\') path[used++] = '\\';
    memcpy(path + used, fileName, nameLength + 1);
    // The library's own imports are resolved from its folder as well.
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
