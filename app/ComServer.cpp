/*
 * Registers and serves the namespace handler's class object for the local COM server.
 * InitComServer handles the RegServer and UnregServer switches by writing or deleting keys under
 * HKEY_CLASSES_ROOT and then ending the start. RegisterComClassObjects hands the single static
 * factory to COM, and ExitComServer revokes it. The registration cookie and the module flag are
 * the shared state: a nonzero cookie means the factory is registered, and the flag tells exit
 * whether there is anything to revoke.
 */
#include "app/ComServer.h"
#include "app/PlenqExplorerApp.h"
#include "filter/NSHandle.h"
#include "frame/MainFrame.h"
#include "common/Registry.h"

const CLSID CLSID_PlenqExplorerNSHandle = {0x04010E46, 0xD5AF, 0x4DFF, {0xB4, 0xD5, 0x8C, 0xE8, 0xEB, 0xC6, 0x26, 0xE0}};
const char* const kNSHandleClsid = "{04010E46-D5AF-4DFF-B4D5-8CE8EBC626E0}";
const char* const kPlenqAppId = "{5BE4DA55-FCC2-4dd0-9E72-16517CCEEB5C}";

namespace {

const char kClassDesc[] = "PlenqExplorerNSHandle Class";
const char kProgId[] = "PlenqExplorer.PlenqExplorerNSHandle.1";
const char kVersionIndependentProgId[] = "PlenqExplorer.PlenqExplorerNSHandle";

// Creates or opens the key under HKEY_CLASSES_ROOT and sets one string value on it; a null name
// sets the key's default value. The stored size counts the terminating zero.
bool SetKeyValue(const CString& key, const char* name, const char* value)
{
    HKEY h;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                          nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = ::RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
    ::RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

// Deletes a key of HKEY_CLASSES_ROOT with everything below it.
void DeleteTree(const CString& key)
{
    DeleteRegKeyPathTree(HKEY_CLASSES_ROOT, key);
}

// The class object: creates the namespace handler's local-server twin.
class CNSHandleFactory : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is one static object that lives for the whole process, so its counts are fixed
    // and Release never frees it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The twin judges with the filters of this process's main window, if it has one.
        IUnknown* obj = CreateNSHandleObject(g_pMainFrame ? &g_pMainFrame->Filters() : nullptr);
        if (!obj) return E_OUTOFMEMORY;
        // The object's creation reference is dropped after the query, so on success the caller
        // holds the reference that the query added.
        HRESULT hr = obj->QueryInterface(riid, ppv);  // really the interface asked for
        obj->Release();
        return hr;
    }
    // Locking holds the MFC application lock, which keeps the server process alive.
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock) AfxOleLockApp();
        else AfxOleUnlockApp();
        return S_OK;
    }
};

CNSHandleFactory g_factory;
DWORD g_registerCookie = 0;

}  // namespace

bool RegisterAppIdScript(const char* exePath)
{
    // Each key is written even after an earlier one failed, and the result is false if any of them
    // failed.
    bool ok = SetKeyValue(CString("AppID\\") + kPlenqAppId, nullptr, "PlenqExplorer");
    ok = SetKeyValue("AppID\\PlenqExplorer.EXE", "AppID", kPlenqAppId) && ok;
    return ok;
}

bool RegisterClassScript(const char* exePath)
{
    CString clsidKey = CString("CLSID\\") + kNSHandleClsid;
    DeleteTree(clsidKey);  // replaced whole
    bool ok = true;
    for (const char* progId : {kProgId, kVersionIndependentProgId}) {
        ok = SetKeyValue(progId, nullptr, kClassDesc) && ok;
        ok = SetKeyValue(CString(progId) + "\\CLSID", nullptr, kNSHandleClsid) && ok;
    }
    ok = SetKeyValue(clsidKey, nullptr, kClassDesc) && ok;
    ok = SetKeyValue(clsidKey, "AppID", kPlenqAppId) && ok;
    ok = SetKeyValue(clsidKey + "\\ProgID", nullptr, kProgId) && ok;
    ok = SetKeyValue(clsidKey + "\\VersionIndependentProgID", nullptr, kVersionIndependentProgId) && ok;
    ok = SetKeyValue(clsidKey + "\\LocalServer32", nullptr, exePath) && ok;
    return ok;
}

void UnregisterAppIdScript()
{
    DeleteTree(CString("AppID\\") + kPlenqAppId);
    DeleteTree("AppID\\PlenqExplorer.EXE");
}

void UnregisterClassScript()
{
    DeleteTree(kProgId);
    DeleteTree(kVersionIndependentProgId);
    DeleteTree(CString("CLSID\\") + kNSHandleClsid);
}

BOOL CPlenqExplorerApp::InitComServer()
{
    m_bComModule = 1;
    // The command line is scanned for "-" or "/" followed by exactly a switch word.
    CString line(m_lpCmdLine);
    line.TrimRight();
    // Each '-' or '/' is tried in turn, and the rest of the trimmed line after it must equal the
    // switch word, ignoring case. "-x /regserver" matches at the slash, while "/RegServer now"
    // matches nothing.
    for (int i = 0; i < line.GetLength(); ++i) {
        if (line[i] != '-' && line[i] != '/') continue;
        CString rest = line.Mid(i + 1);
        if (rest.CompareNoCase("UnregServer") == 0) {
            UnregisterAppIdScript();
            UnregisterClassScript();
            // Registering or unregistering ends the start with the module flag cleared, so exit
            // revokes nothing.
            m_bComModule = 0;
            return FALSE;
        }
        if (rest.CompareNoCase("RegServer") == 0) {
            char exe[MAX_PATH] = "";
            ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
            RegisterAppIdScript(exe);
            RegisterClassScript(exe);
            m_bComModule = 0;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPlenqExplorerApp::RegisterComClassObjects()
{
    if (!m_bComModule) return FALSE;
    // A nonzero cookie means the factory is already registered, so a second call succeeds without
    // registering again.
    if (g_registerCookie) return TRUE;
    HRESULT hr = ::CoRegisterClassObject(CLSID_PlenqExplorerNSHandle, &g_factory, CLSCTX_LOCAL_SERVER,
                                         REGCLS_MULTIPLEUSE, &g_registerCookie);
    // On refusal the cleared flag keeps ExitInstance from calling ExitComServer.
    if (FAILED(hr)) {
        g_registerCookie = 0;
        m_bComModule = 0;
        return FALSE;
    }
    return TRUE;
}

void CPlenqExplorerApp::ExitComServer()
{
    if (g_registerCookie) ::CoRevokeClassObject(g_registerCookie);
    g_registerCookie = 0;
    m_bComModule = 0;
}
