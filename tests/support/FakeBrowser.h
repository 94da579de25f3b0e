// Test helpers around the fake web browser control (tests/fakebrowser).
//
// Put the fake in place of the real control:
//   - for the program started by a test: FakeBrowserRegistration points the test prefix's
//     machine-wide class of the web browser control at the fake DLL, and restores the previous
//     registration when it goes (Wine ignores a per-user registration of this class);
//   - inside the test process only: FakeBrowserInProcess registers the fake's class object with
//     COM for this apartment; the registry is not touched.
// Then drive an instance through its window with FakeBrowserDriver (works across processes).
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include <vector>

namespace plenqtest {

// The Windows path of fakebrowser.dll, which is built beside the test executables.
std::string FakeBrowserDllPath();

class FakeBrowserRegistration
{
public:
    explicit FakeBrowserRegistration(const std::string& dllPath = FakeBrowserDllPath());
    ~FakeBrowserRegistration();
    FakeBrowserRegistration(const FakeBrowserRegistration&) = delete;
    FakeBrowserRegistration& operator=(const FakeBrowserRegistration&) = delete;
    bool Ok() const { return m_ok; }
    // The server that was registered before (restored at the end).
    const std::string& PreviousServer() const { return m_previousServer; }

private:
    bool m_ok = false;
    bool m_hadServer = false, m_hadModel = false;
    std::string m_previousServer, m_previousModel;
};

class FakeBrowserInProcess
{
public:
    FakeBrowserInProcess();
    ~FakeBrowserInProcess();
    FakeBrowserInProcess(const FakeBrowserInProcess&) = delete;
    FakeBrowserInProcess& operator=(const FakeBrowserInProcess&) = delete;
    bool Ok() const { return m_cookie != 0; }

private:
    HMODULE m_module = nullptr;
    DWORD m_cookie = 0;
};

// Fake controls alive in this process, or -1 when the fake is not loaded here.
long FakeBrowserLiveControls();

// One fake control, reached through its window ("Shell Embedding", the control's own window).
class FakeBrowserDriver
{
public:
    explicit FakeBrowserDriver(HWND controlWindow = nullptr) : m_hwnd(controlWindow) {}
    // The fake control windows below a window (a view, a frame ...), depth first.
    static std::vector<HWND> FindBelow(HWND ancestor);
    // The fake control windows in the top-level windows of a process.
    static std::vector<HWND> FindInProcess(DWORD pid);
    // TRUE when the window answers the scripting channel (the real control does not).
    static bool IsFake(HWND hwnd);

    HWND Window() const { return m_hwnd; }
    bool Ok() const { return IsFake(m_hwnd); }

    // Sends one command (see tests/fakebrowser/FakeBrowserProtocol.h); true when the fake ran it.
    bool Command(const std::wstring& name, const std::vector<std::wstring>& args = {});
    bool Navigate(const std::wstring& url) { return Command(L"navigate", {url}); }
    bool PageTitle(const std::wstring& url, const std::wstring& title) { return Command(L"pagetitle", {url, title}); }
    bool Title(const std::wstring& text) { return Command(L"title", {text}); }
    bool Protocol(const std::wstring& text) { return Command(L"protocol", {text}); }
    // How the next navigation goes (see FakeBrowserProtocol.h).
    bool NextNavigation(const std::wstring& kind, const std::wstring& arg = L"")
    {
        return Command(L"nextnav", {kind, arg});
    }
    bool WindowClosing() { return Command(L"windowclosing"); }
    // The page's focused element (none for an empty tag).
    bool ActiveElement(const std::wstring& tag, const std::wstring& type = L"")
    {
        return Command(L"activeelement", {tag, type});
    }
    bool Status(const std::wstring& text) { return Command(L"status", {text}); }
    bool Progress(long progress, long progressMax);
    bool NewWindow(const std::wstring& url) { return Command(L"newwindow", {url}); }
    bool ScriptError() { return Command(L"scripterror"); }
    bool FrameComplete(const std::wstring& url) { return Command(L"framecomplete", {url}); }
    bool RereadAmbient() { return Command(L"ambient"); }
    bool Close() { return Command(L"close"); }

    // The fake's state (keys in FakeBrowserProtocol.h); empty when it did not answer.
    std::map<std::string, std::wstring> State();
    std::wstring Get(const std::string& key) { return State()[key]; }
    long GetInt(const std::string& key);

private:
    HWND m_hwnd;
};

// Pumps this thread's messages until pred() holds or the time runs out; true when it held.
template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (pred()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace plenqtest
