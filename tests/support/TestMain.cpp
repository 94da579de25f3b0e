// The main of every test executable.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <cstring>
#include <string>
#include "app/PlenqExplorerApp.h"

// Every test program has the program's application object, as the program always does: the
// frame's command route ends at it, and the frame reads the profile through it. Nothing of
// the frame names the application, so without this the linker would leave it out.
extern CWinApp* const g_pTestApplication;
CWinApp* const g_pTestApplication = &theApp;

namespace {

// Under Wine, hiding a shown top-level window waits up to two seconds for an X window manager
// to confirm it, and the test display runs none: every modal dialog would cost two seconds.
// Wine's per-program setting "Managed" = "N" leaves this program's windows to Wine alone.
// Wine reads it when the program starts, so a run that had to write it first runs the
// program again and ends with that run's result. Windows ignores the key.
bool RunAgainWithUnmanagedWindows(DWORD& exitCode)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return false;
    char exe[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    const char* name = strrchr(exe, '\\');
    name = name ? name + 1 : exe;
    std::string key = std::string("Software\\Wine\\AppDefaults\\") + name + "\\X11 Driver";
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &h, nullptr) != ERROR_SUCCESS)
        return false;
    char value[8] = "";
    DWORD size = sizeof value - 1, type = 0;
    bool set = RegQueryValueExA(h, "Managed", nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS &&
               type == REG_SZ && strcmp(value, "N") == 0;
    // Only once: the second run finds the value set.
    bool written = !set && RegSetValueExA(h, "Managed", 0, REG_SZ, (const BYTE*)"N", 2) == ERROR_SUCCESS;
    RegCloseKey(h);
    if (!written) return false;

    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string commandLine = GetCommandLineA();
    if (!CreateProcessA(exe, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return false;
    WaitForSingleObject(pi.hProcess, INFINITE);
    exitCode = 1;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    DWORD code = 0;
    if (RunAgainWithUnmanagedWindows(code)) return (int)code;
    // As in the program, OLE is ready before any window is made (the favorites bars register
    // drop targets when they are created).
    ::OleInitialize(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ::OleUninitialize();
    return result;
}
