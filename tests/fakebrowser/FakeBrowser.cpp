// The fake web browser control's module: COM entry points, class factory, window classes.
#include "FakeControl.h"
#include "FakeBrowserProtocol.h"

// Set by DllMain on attach; the three window classes are registered and unregistered under this
// instance.
HINSTANCE g_fakeModule = nullptr;
// Each FakeControl's constructor raises it and its destructor lowers it; FakeBrowserLiveControls
// and the state key live read it.
LONG g_liveControls = 0;
// Counts the factory's references, LockServer locks and every object that calls FakeModuleLock.
// DllCanUnloadNow answers S_OK only when it is zero.
static LONG g_moduleLocks = 0;

// {34A715A0-6587-11D0-924A-0020AFC7AC4D}
const IID kDIID_DWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
// {8856F961-340A-11D0-A96B-00C04FD705A2}
static const CLSID kCLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

void FakeModuleLock() { InterlockedIncrement(&g_moduleLocks); }
void FakeModuleUnlock() { InterlockedDecrement(&g_moduleLocks); }

namespace {

const wchar_t* const kClassNames[] = {L"Shell Embedding", L"Shell DocObject View", L"Internet Explorer_Server"};

// Registers the three window classes the control uses. A class that is already registered is
// skipped, so calling this on every CreateInstance registers each class only once.
void RegisterClasses()
{
    for (const wchar_t* name : kClassNames) {
        WNDCLASSW existing;
        if (GetClassInfoW(g_fakeModule, name, &existing)) continue;
        WNDCLASSW wc = {};
        wc.style = CS_DBLCLKS;
        // All three classes share one procedure, which tells the windows apart by comparing the
        // handle with the control's window members.
        wc.lpfnWndProc = FakeControl::WindowProc;
        wc.hInstance = g_fakeModule;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = name;
        RegisterClassW(&wc);
    }
}

void UnregisterClasses()
{
    for (const wchar_t* name : kClassNames) UnregisterClassW(name, g_fakeModule);
}

class Factory : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The factory is a static object, so its reference counts lock and unlock the module instead
    // of freeing anything, and the returned numbers are constants.
    STDMETHODIMP_(ULONG) AddRef() override { FakeModuleLock(); return 2; }
    STDMETHODIMP_(ULONG) Release() override { FakeModuleUnlock(); return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Aggregation is refused.
        if (outer) return CLASS_E_NOAGGREGATION;
        RegisterClasses();
        FakeControl* control = new FakeControl;
        HRESULT hr = control->QueryInterface(iid, out);
        control->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock) FakeModuleLock();
        else FakeModuleUnlock();
        return S_OK;
    }
};

Factory g_factory;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_fakeModule = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        UnregisterClasses();
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only the WebBrowser class identifier is served, and the factory answers only IUnknown and
    // IClassFactory.
    if (clsid != kCLSID_WebBrowser) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return g_moduleLocks == 0 ? S_OK : S_FALSE;
}

extern "C" long __cdecl FakeBrowserLiveControls()
{
    return g_liveControls;
}
