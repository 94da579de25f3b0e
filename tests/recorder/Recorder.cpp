// A small program that the external-tools tests start: it appends its command line and its
// current folder to the log named by PLENQ_RECORDER_LOG (or "recorder.log" beside itself),
// shows one top-level window, and logs "WM_CLOSE" when that window is asked to close.
#include <windows.h>
#include <string>

namespace {

std::string g_log;

void Append(const std::string& line)
{
    HANDLE h = CreateFileA(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
    CloseHandle(h);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        Append("WM_CLOSE");
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    char buffer[MAX_PATH * 2] = "";
    DWORD n = GetEnvironmentVariableA("PLENQ_RECORDER_LOG", buffer, sizeof buffer);
    if (n && n < sizeof buffer) {
        g_log = buffer;
    } else {
        GetModuleFileNameA(nullptr, buffer, MAX_PATH);
        std::string self = buffer;
        g_log = self.substr(0, self.rfind('\\') + 1) + "recorder.log";
    }
    Append(std::string("CMDLINE ") + GetCommandLineA());
    GetCurrentDirectoryA(sizeof buffer, buffer);
    Append(std::string("FOLDER ") + buffer);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = "PlenqRecorder";
    RegisterClassA(&wc);
    // In the screen's bottom right corner, away from the bars of the program that started it.
    HWND window = CreateWindowA("PlenqRecorder", "Recorder", WS_OVERLAPPEDWINDOW, GetSystemMetrics(SM_CXSCREEN) - 200,
                                GetSystemMetrics(SM_CYSCREEN) - 100, 200, 100, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG msg;
    // Ends by itself after a minute, should a test forget it.
    SetTimer(window, 1, 60000, nullptr);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == window) {
            DestroyWindow(window);
            continue;
        }
        DispatchMessageA(&msg);
    }
    return 0;
}
