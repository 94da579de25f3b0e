// A stand-in update package: when started it writes its command line into
// update-marker.txt beside itself and ends.
#include <windows.h>
#include <cstring>

int main()
{
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (!n || n >= MAX_PATH) return 1;
    char* slash = strrchr(path, '\\');
    if (!slash) return 1;
    strcpy(slash + 1, "update-marker.txt");
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(f, line, (DWORD)strlen(line), &written, nullptr);
    CloseHandle(f);
    return 0;
}
