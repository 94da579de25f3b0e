// The yardstick of the start-up benchmark: a program that only opens a window.
#include <windows.h>

// Only WM_DESTROY is handled here, and it posts WM_QUIT so the loop in WinMain ends; every
// message, that one included, still goes on to the default procedure.
static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(h, m, w, l);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show)
{
    // The class is zeroed first, so every field not set below is empty, including style, icon,
    // cursor and menu.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.lpszClassName = "PlenqBenchMinimal";
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    HWND h = CreateWindowA("PlenqBenchMinimal", "minimal", WS_OVERLAPPEDWINDOW, 100, 100, 960, 660, nullptr, nullptr,
                           inst, nullptr);
    ShowWindow(h, show);
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on failure, and the "> 0" test ends the loop on
    // both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
