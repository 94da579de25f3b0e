/*
 * Puts a fake web browser control in place of the real one and drives it. FakeBrowserRegistration
 * swaps the machine-wide in-process server of the control's class in the registry and puts back
 * what it found when destroyed. FakeBrowserInProcess instead loads the DLL itself and registers
 * its class factory with COM for this apartment. FakeBrowserDriver talks to one control window
 * through WM_COPYDATA: a command is a name and tab-separated arguments sent with a timeout. State
 * comes back as a second WM_COPYDATA to a short-lived message-only window, and its text is parsed
 * into key=value pairs.
 */
#include "FakeBrowser.h"
#include "../fakebrowser/FakeBrowserProtocol.h"
#include <ole2.h>
#include <cstdio>
#include <cstdlib>

namespace plenqtest {

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
const CLSID kCLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const char kServerKey[] = "CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32";
// What a fresh prefix has, used when a crashed run left the fake registered.
const char kWineServer[] = "C:\\windows\\system32\\ieframe.dll";

// Reads a string value, where a null name means the key's default value. Returns false when the
// value is missing, is not a string type, or does not fit the buffer (the query then fails).
bool ReadValue(HKEY key, const char* name, std::string& out)
{
    char buf[1024];
    // One byte is held back so a terminator can always be written after the data.
    DWORD type = 0, size = sizeof buf - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, (BYTE*)buf, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The size counts any stored terminator, so this zero lands after it; either way the text ends
    // here.
    buf[size] = 0;
    out = buf;
    return true;
}

bool WriteValue(HKEY key, const char* name, const std::string& value)
{
    // The size includes the terminating zero, as REG_SZ data carries it.
    return RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1) == ERROR_SUCCESS;
}

// Matches the DLL name anywhere in the path, in any case and any folder. Only the path is
// lowercased, so a match needs FAKEBROWSER_DLL_NAME itself to be lowercase.
bool IsFakePath(const std::string& path)
{
    std::string lower = path;
    for (char& c : lower) c = (char)tolower((unsigned char)c);
    return lower.find(FAKEBROWSER_DLL_NAME) != std::string::npos;
}

// The reply window that receives the fake's state.
std::wstring* g_stateReply = nullptr;

// Accepts only a WM_COPYDATA tagged kFakeBrowserState, and only while State has pointed
// g_stateReply at its buffer; anything else gets FALSE. cbData counts bytes, so 10 bytes become 5
// characters, and the text needs no terminator.
LRESULT CALLBACK ReplyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* cds = (const COPYDATASTRUCT*)lParam;
        if (cds && cds->dwData == kFakeBrowserState && g_stateReply) {
            g_stateReply->assign(cds->lpData ? (const wchar_t*)cds->lpData : L"",
                                 cds->lpData ? cds->cbData / sizeof(wchar_t) : 0);
            return TRUE;
        }
        return FALSE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The class is registered once per process, and an existing class counts as success; a failed
// registration is tried again on the next call. HWND_MESSAGE makes a message-only window that can
// receive sent messages but is never shown or enumerated.
HWND CreateReplyWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ReplyProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PlenqFakeBrowserReply";
        registered = RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return CreateWindowExW(0, L"PlenqFakeBrowserReply", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

std::string ClassOf(HWND h)
{
    // Longer class names are cut to fit and then simply fail the comparison.
    char name[64] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

BOOL CALLBACK CollectFakes(HWND h, LPARAM param)
{
    // The class test comes first, so the ping, which can wait up to 5 s, only goes to candidate
    // windows. Returning TRUE keeps the walk going through every descendant.
    if (ClassOf(h) == "Shell Embedding" && FakeBrowserDriver::IsFake(h))
        ((std::vector<HWND>*)param)->push_back(h);
    return TRUE;
}

}  // namespace

std::string FakeBrowserDllPath()
{
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    folder.erase(folder.find_last_of('\\') + 1);
    std::string path = folder + FAKEBROWSER_DLL_NAME;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (const char* bin = getenv("PLENQ_BIN")) {
            std::string p = std::string("Z:") + bin + "/" + FAKEBROWSER_DLL_NAME;
            for (char& c : p)
                if (c == '/') c = '\\';
            path = p;
        }
    }
    return path;
}

// ---- Registration ---------------------------------------------------------------------------

FakeBrowserRegistration::FakeBrowserRegistration(const std::string& dllPath)
{
    // A missing DLL leaves Ok false before the key is opened.
    if (GetFileAttributesA(dllPath.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    HKEY key = nullptr;
    // Creating the key means a prefix with no browser class registered still gets the fake.
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The values found are saved so the destructor can put back each one, or delete those that did
    // not exist.
    m_hadServer = ReadValue(key, nullptr, m_previousServer);
    m_hadModel = ReadValue(key, "ThreadingModel", m_previousModel);
    // A fake already registered here means an earlier run ended without its destructor. Restoring
    // that value would keep the fake in place, so the stock server and Apartment model are saved
    // instead.
    if (m_hadServer && IsFakePath(m_previousServer)) {
        m_previousServer = kWineServer;
        m_previousModel = "Apartment";
        m_hadModel = true;
    }
    // Ok is true only when both writes succeeded.
    m_ok = WriteValue(key, nullptr, dllPath) && WriteValue(key, "ThreadingModel", "Apartment");
    RegCloseKey(key);
}

// Puts back the saved values, or deletes those that had none. If the key cannot be opened, nothing
// is restored.
FakeBrowserRegistration::~FakeBrowserRegistration()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    if (m_hadServer) WriteValue(key, nullptr, m_previousServer);
    else RegDeleteValueA(key, nullptr);
    if (m_hadModel) WriteValue(key, "ThreadingModel", m_previousModel);
    else RegDeleteValueA(key, "ThreadingModel");
    RegCloseKey(key);
}

// ---- In this process -----------------------------------------------------------------------

FakeBrowserInProcess::FakeBrowserInProcess()
{
    m_module = LoadLibraryA(FakeBrowserDllPath().c_str());
    if (!m_module) return;
    typedef HRESULT(WINAPI * GetClassObjectFn)(REFCLSID, REFIID, void**);
    GetClassObjectFn getClassObject = (GetClassObjectFn)(void*)GetProcAddress(m_module, "DllGetClassObject");
    IClassFactory* factory = nullptr;
    // Asks the DLL directly for its class factory, without the registry.
    if (!getClassObject || FAILED(getClassObject(kCLSID_WebBrowser, IID_IClassFactory, (void**)&factory)) || !factory)
        return;
    DWORD cookie = 0;
    // With REGCLS_MULTIPLEUSE every creation of the class in this apartment uses this factory. COM
    // keeps its own reference on success, so releasing ours below does not end the factory. Ok()
    // is true only once a cookie is stored.
    if (SUCCEEDED(CoRegisterClassObject(kCLSID_WebBrowser, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
        m_cookie = cookie;
    factory->Release();
}

FakeBrowserInProcess::~FakeBrowserInProcess()
{
    if (m_cookie) CoRevokeClassObject(m_cookie);
    // The module stays loaded: controls made from it may still be alive.
}

long FakeBrowserLiveControls()
{
    // GetModuleHandleA never loads the DLL, so this gives -1 unless the fake is already loaded
    // here.
    HMODULE module = GetModuleHandleA(FAKEBROWSER_DLL_NAME);
    if (!module) return -1;
    FakeBrowserLiveControlsFn fn = (FakeBrowserLiveControlsFn)(void*)GetProcAddress(module, "FakeBrowserLiveControls");
    return fn ? fn() : -1;
}

// ---- Driver --------------------------------------------------------------------------------

bool FakeBrowserDriver::IsFake(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd)) return false;
    static const wchar_t ping[] = L"ping";
    // The size leaves out the terminator, as Command does: five wchar_t minus one gives 4
    // characters, 8 bytes.
    COPYDATASTRUCT cds = {kFakeBrowserCommand, sizeof ping - sizeof(wchar_t), (void*)ping};
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once for a hung window. A window that does not reply
    // kFakeBrowserOk, or the real control, counts as not fake.
    return SendMessageTimeoutW(hwnd, WM_COPYDATA, 0, (LPARAM)&cds, SMTO_ABORTIFHUNG, 5000, &result) &&
           (LRESULT)result == kFakeBrowserOk;
}

std::vector<HWND> FakeBrowserDriver::FindBelow(HWND ancestor)
{
    std::vector<HWND> found;
    // A null ancestor gives an empty list rather than walking top-level windows.
    if (ancestor) EnumChildWindows(ancestor, CollectFakes, (LPARAM)&found);
    return found;
}

namespace {
struct ProcessSearch
{
    DWORD pid;
    std::vector<HWND> found;
};

// For each top-level window owned by the process, appends the fakes beneath it.
BOOL CALLBACK SearchTopLevel(HWND h, LPARAM param)
{
    ProcessSearch* search = (ProcessSearch*)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == search->pid) {
        std::vector<HWND> below = FakeBrowserDriver::FindBelow(h);
        search->found.insert(search->found.end(), below.begin(), below.end());
    }
    return TRUE;
}
}  // namespace

std::vector<HWND> FakeBrowserDriver::FindInProcess(DWORD pid)
{
    ProcessSearch search{pid, {}};
    EnumWindows(SearchTopLevel, (LPARAM)&search);
    return search.found;
}

bool FakeBrowserDriver::Command(const std::wstring& name, const std::vector<std::wstring>& args)
{
    if (!m_hwnd || !IsWindow(m_hwnd)) return false;
    std::wstring line = name;
    // Builds "name\targ\targ", so Progress(30, 100) sends "progress\t30\t100". An argument that
    // holds a tab would split into two.
    for (const std::wstring& a : args) line += L'\t' + a;
    COPYDATASTRUCT cds = {kFakeBrowserCommand, (DWORD)(line.size() * sizeof(wchar_t)), (void*)line.data()};
    DWORD_PTR result = 0;
    // True only when the fake answered kFakeBrowserOk within 10 s. A dead window, a timeout or any
    // other reply gives false.
    return SendMessageTimeoutW(m_hwnd, WM_COPYDATA, 0, (LPARAM)&cds, SMTO_ABORTIFHUNG, 10000, &result) &&
           (LRESULT)result == kFakeBrowserOk;
}

bool FakeBrowserDriver::Progress(long progress, long progressMax)
{
    return Command(L"progress", {std::to_wstring(progress), std::to_wstring(progressMax)});
}

std::map<std::string, std::wstring> FakeBrowserDriver::State()
{
    std::map<std::string, std::wstring> state;
    HWND reply = CreateReplyWindow();
    if (!reply) return state;
    std::wstring text;
    // The buffer is installed before the command because the fake's reply reaches the reply window
    // while this thread waits inside SendMessageTimeoutW. The previous pointer is put back
    // afterwards, and the window is destroyed.
    std::wstring* saved = g_stateReply;
    g_stateReply = &text;
    wchar_t hex[32];
    // The reply window travels as hex text; a handle of 0x1234a is sent as "1234a".
    swprintf(hex, 32, L"%lx", (unsigned long)(ULONG_PTR)reply);
    bool ok = Command(L"state", {hex});
    g_stateReply = saved;
    DestroyWindow(reply);
    if (!ok) return state;
    size_t start = 0;
    // Splits on '\n' and takes the key before the first '='. Lines without '=' are skipped, and a
    // repeated key keeps its last value. "title=Home\nbusy=0" gives title "Home" and busy "0".
    // Keys are narrowed one character at a time, so only ASCII keys survive intact.
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        size_t eq = line.find(L'=');
        if (eq != std::wstring::npos) state[std::string(line.begin(), line.begin() + eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return state;
}

long FakeBrowserDriver::GetInt(const std::string& key)
{
    // A missing key gives empty text and 0, the same as "0". Only leading digits are read, so
    // "12px" gives 12. Each call fetches the whole state again.
    return wcstol(Get(key).c_str(), nullptr, 10);
}

}  // namespace plenqtest
