#include "common/SystemLibrary.h"
#include <cstring>

HMODULE LoadSystemLibrary(const char* fileName)
{
    if (!fileName || !*fileName || strpbrk(fileName, "\\/:")) return nullptr;
    char path[MAX_PATH];
    UINT n = ::GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    size_t used = n;
    size_t nameLength = strlen(fileName);
    if (used + 1 + nameLength >= MAX_PATH) return nullptr;
    if (path[used - 1] != '\\') path[used++] = '\\';
    memcpy(path + used, fileName, nameLength + 1);
    // The library's own imports are resolved from its folder as well.
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

BOOL EnableUrlAutoComplete(HWND edit)
{
    if (!edit) return FALSE;
    HMODULE shlwapi = LoadSystemLibrary("shlwapi.dll");
    if (!shlwapi) return FALSE;
    typedef HRESULT(WINAPI * AutoCompleteFn)(HWND, DWORD);
    auto autoComplete = (AutoCompleteFn)(void*)::GetProcAddress(shlwapi, "SHAutoComplete");
    // Suggest and append forced on, the URL history and recently used URLs, Tab selects.
    HRESULT hr = autoComplete ? autoComplete(edit, 0x5000000E) : E_NOTIMPL;
    ::FreeLibrary(shlwapi);
    return SUCCEEDED(hr);
}
