// Drives the running program's main window for scripts/run.sh, from inside the Wine prefix:
//   window_probe show-status-bar   waits for the main window, shows its status bar as View >
//                                  Status Bar does, and prints "zoomed left top right bottom"
//                                  of the window and "left top right bottom" of the status bar
//                                  (screen coordinates, one line);
//   window_probe end               ends the program as the end of a Windows session does.
// Exit code 0 on success, 1 when there is no main window or the step did not happen.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "TestSupport.h"

using plenqtest::WaitFor;

namespace {

const char kMainClass[] = "XTPMainFrame";
const UINT kStatusBarId = 59393;

HWND MainWindow()
{
    HWND main = nullptr;
    WaitFor(
        [&] {
            main = FindWindowA(kMainClass, nullptr);
            return main && IsWindowVisible(main);
        },
        30000);
    return main && IsWindowVisible(main) ? main : nullptr;
}

int ShowStatusBar()
{
    HWND main = MainWindow();
    if (!main) {
        fprintf(stderr, "window_probe: no main window\n");
        return 1;
    }
    HWND bar = nullptr;
    if (!WaitFor([&] { return (bar = GetDlgItem(main, kStatusBarId)) != nullptr; }, 10000)) {
        fprintf(stderr, "window_probe: the main window has no status bar\n");
        return 1;
    }
    if (!IsWindowVisible(bar)) SendMessageA(main, WM_COMMAND, kStatusBarId, 0);
    if (!WaitFor([&] { return IsWindowVisible(bar) != FALSE; }, 5000)) {
        fprintf(stderr, "window_probe: the status bar stays hidden\n");
        return 1;
    }
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT w, b;
    GetWindowRect(main, &w);
    GetWindowRect(bar, &b);
    printf("%d %ld %ld %ld %ld %ld %ld %ld %ld\n", IsZoomed(main) ? 1 : 0, w.left, w.top, w.right, w.bottom, b.left,
           b.top, b.right, b.bottom);
    return 0;
}

int End()
{
    HWND main = FindWindowA(kMainClass, nullptr);
    if (!main) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    if (!process) return 1;
    PostMessageA(main, WM_ENDSESSION, TRUE, 0);
    bool ended = WaitForSingleObject(process, 20000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process, 1);
    CloseHandle(process);
    return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "show-status-bar") == 0) return ShowStatusBar();
    if (argc == 2 && strcmp(argv[1], "end") == 0) return End();
    fprintf(stderr, "usage: window_probe show-status-bar | end\n");
    return 2;
}
