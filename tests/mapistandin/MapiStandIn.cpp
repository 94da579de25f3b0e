// A simple-MAPI provider for the mail tests. Registered in the test prefix as the default mail
// client's DLLPath, the system's mapi32.dll hands it the calls a program makes: it logs each
// MAPISendDocuments call and the bytes of the file it is given (the caller may delete the file
// once the call returns) to the file named by PLENQ_MAPI_LOG.
#include <windows.h>
#include <string>

namespace {

std::string Text(const char* s) { return s ? s : "<null>"; }

std::string FileBytes(const char* path)
{
    std::string bytes;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n) bytes.append(buffer, n);
    CloseHandle(h);
    return bytes;
}

}  // namespace

extern "C" ULONG WINAPI MAPISendDocuments(ULONG_PTR ui, LPSTR delimiter, LPSTR paths,
                                                                 LPSTR names, ULONG reserved)
{
    char log[MAX_PATH] = "";
    DWORD n = GetEnvironmentVariableA("PLENQ_MAPI_LOG", log, sizeof log);
    if (!n || n >= sizeof log) return 0;
    std::string entry = "ui=" + std::to_string((unsigned long long)ui) + "\ndelimiter=" + Text(delimiter) +
                        "\npaths=" + Text(paths) + "\nnames=" + Text(names) +
                        "\nreserved=" + std::to_string(reserved) + "\ncontent=" + (paths ? FileBytes(paths) : "") +
                        "\nend\n";
    HANDLE h = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    WriteFile(h, entry.data(), (DWORD)entry.size(), &written, nullptr);
    CloseHandle(h);
    return 0;  // SUCCESS_SUCCESS
}
