/*
 * Implements the application object and its process-wide state: the single CWinApp registered by
 * its constructor, the instance and resource handles, a message-box hook and an OLE lock count.
 * AfxWinMain fills in the instance, command line, exe name, INI profile path and title, then calls
 * InitInstance and either ExitInstance or Run. Run alternates idle processing with message
 * dispatch, sending each message through the PreTranslateMessage chain from the target window up
 * to the main window. Profile settings are read and written through the private-profile API on the
 * file named by m_pszProfileName.
 */
#include "WinApp.h"
#include "Frame.h"
#include <ole2.h>
#include <cstdlib>
#include <vector>

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_instance = nullptr;
AfxMessageBoxHook g_msgBoxHook = nullptr;
HINSTANCE g_resources = nullptr;
volatile LONG g_oleLocks = 0;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }
// Both handles fall back: the module handle when AfxWinMain has not run yet, and the instance when
// no resource module has been set.
HINSTANCE AfxGetInstanceHandle() { return g_instance ? g_instance : ::GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void AfxSetMessageBoxHook(AfxMessageBoxHook hook) { g_msgBoxHook = hook; }

int AfxShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    if (g_msgBoxHook) return g_msgBoxHook(owner, text, caption, type);
    return ::MessageBoxA(owner, text, caption, type);
}

// The title is the AFX_IDS_APP_TITLE string, or else the application name given to the
// constructor.
int AfxMessageBox(const char* text, UINT type, UINT)
{
    CString title;
    if (!title.LoadString(AFX_IDS_APP_TITLE) && g_app && g_app->m_pszAppName) title = g_app->m_pszAppName;
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    // When the main window is disabled, as it is behind a modal dialog, the box is owned by the
    // last active popup so that it appears above that dialog.
    if (owner && !::IsWindowEnabled(owner)) owner = ::GetLastActivePopup(owner);
    return AfxShowMessageBox(owner, text, title, type);
}

int AfxMessageBox(UINT id, UINT type, UINT help)
{
    CString text;
    text.LoadString(id);
    return AfxMessageBox(text, type, help);
}

BOOL AfxOleInit()
{
    HRESULT hr = ::OleInitialize(nullptr);
    return SUCCEEDED(hr);
}

void AfxOleLockApp() { ::InterlockedIncrement(&g_oleLocks); }

void AfxOleUnlockApp()
{
    // A process started by COM ends when its last object is released.
    if (::InterlockedDecrement(&g_oleLocks) == 0 && !AfxGetMainWnd()) ::PostQuitMessage(0);
}

LONG AfxOleGetLockCount() { return g_oleLocks; }

// ---- Command line ----------------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    // Embedding and Automation turn off the splash and set the matching run mode. Any other flag
    // except p is ignored. Only the first plain argument becomes the file name, and it changes
    // FileNew to FileOpen, so "/p file" stays FilePrint.
    if (flag) {
        if (lstrcmpiA(param, "Embedding") == 0 || lstrcmpiA(param, "Automation") == 0) {
            m_bShowSplash = FALSE;
            if (lstrcmpiA(param, "Embedding") == 0) m_bRunEmbedded = TRUE;
            else m_bRunAutomated = TRUE;
        } else if (lstrcmpiA(param, "p") == 0) {
            m_nShellCommand = FilePrint;
        }
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // Starts at 1 to skip the program path; the last argument is marked as last.
    for (int i = 1; i < __argc; ++i) {
        const char* p = __argv[i];
        BOOL flag = FALSE;
        if (p[0] == '-' || p[0] == '/') { flag = TRUE; ++p; }
        info.ParseParam(p, flag, i == __argc - 1);
    }
}

// ---- The application object ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

// Exit closes the main window as its own close would.
void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SendMessage(WM_CLOSE);
}

CWinApp::CWinApp(const char* appName)
{
    g_app = this;
    // The name is copied into m_titleStorage, so the pointer stays valid after the caller's text
    // is gone.
    if (appName) { m_titleStorage = appName; m_pszAppName = m_titleStorage; }
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetProfilePath(const char* path)
{
    m_profileStorage = path ? path : "";
    m_pszProfileName = m_profileStorage;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defValue)
{
    char buf[64] = "";
    ::GetPrivateProfileStringA(section, entry, "", buf, sizeof buf, m_pszProfileName);
    return ParseProfileInt(buf, defValue);
}

// Leading blanks are skipped. Text that does not start with a number gives 0, not the default, and
// a negative value wraps: "  -5" returns (UINT)-5.
UINT CWinApp::ParseProfileInt(const char* text, int defValue)
{
    // A present but empty value gives the default, and a sign is honoured.
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return (UINT)defValue;
    char* end = nullptr;
    long v = strtol(p, &end, 10);
    if (end == p) return 0;
    return (UINT)v;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defValue)
{
    // A value longer than the 4096-byte buffer is truncated by GetPrivateProfileStringA.
    std::vector<char> buf(4096);
    ::GetPrivateProfileStringA(section, entry, defValue ? defValue : "", buf.data(), (DWORD)buf.size(),
                               m_pszProfileName);
    return CString(buf.data());
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    char buf[16];
    wsprintfA(buf, "%d", value);
    ++m_nProfileWrites;
    return ::WritePrivateProfileStringA(section, entry, buf, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    ++m_nProfileWrites;
    return ::WritePrivateProfileStringA(section, entry, value, m_pszProfileName);
}

int CWinApp::ExitInstance()
{
    return 0;
}

BOOL CWinApp::IsIdleMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        // A mouse move to the same place does not end idleness.
        if (msg->pt.x == m_lastMouse.x && msg->pt.y == m_lastMouse.y) return FALSE;
        m_lastMouse = msg->pt;
        return TRUE;
    }
    // Paint messages and 0x0118 do not restart idle processing, since they can arrive while the
    // application is otherwise idle.
    return msg->message != WM_PAINT && msg->message != 0x0118;  // WM_SYSTIMER
}

// Only the first pass (count 0) updates the command UI of a visible main frame and asks for one
// more pass. The next call, with count 1, returns FALSE and ends idle processing.
BOOL CWinApp::OnIdle(LONG count)
{
    if (count <= 0) {
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) {
            if (frame->m_hWnd && frame->IsWindowVisible()) {
                frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                frame->UpdateBars(TRUE);
            }
        }
    }
    return count < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // Stops at the main window after asking it. When the chain never reaches it (a null hwnd, or a
    // window outside its parent chain), the main window is asked on its own afterwards.
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    // The window and each parent up to the main window, then the main window itself.
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(msg)) return TRUE;
        if (h == main) return FALSE;
    }
    if (main && m_pMainWnd->PreTranslateMessage(msg)) return TRUE;
    return FALSE;
}

int CWinApp::Run()
{
    MSG msg;
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        // OnIdle runs only while the queue is empty; its counter goes 0, 1, ... and is reset only
        // by a message that IsIdleMessage accepts.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            BOOL more = FALSE;
            try {
                more = OnIdle(idleCount++);
            } catch (...) {
                more = FALSE;
            }
            if (!more) idle = FALSE;
        }
        do {
            int got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                int code = ExitInstance();
                // GetMessageA returns 0 on WM_QUIT, whose wParam becomes the exit code, and -1 on
                // failure, which gives ExitInstance's code; ExitInstance runs in both cases.
                return got == 0 ? (int)msg.wParam : code;
            }
            BOOL handled = FALSE;
            try {
                handled = PreTranslateMessage(&msg);
            } catch (...) {
                handled = FALSE;
            }
            if (!handled) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (IsIdleMessage(&msg)) { idle = TRUE; idleCount = 0; }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    g_instance = instance;
    CWinApp* app = g_app;
    if (!app) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine ? cmdLine : "";
    app->m_nCmdShow = cmdShow;

    // These are static because the application keeps plain pointers to their text for the whole
    // run.
    static CString exeName, profileName, title;
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    exeName = path;
    // Strips the folder and then the extension: a module path ending in "\Foo.exe" gives "Foo",
    // and the profile becomes "Foo.INI".
    int slash = exeName.ReverseFind('\\');
    if (slash >= 0) exeName = exeName.Mid(slash + 1);
    int dot = exeName.ReverseFind('.');
    if (dot >= 0) exeName = exeName.Left(dot);
    app->m_pszExeName = exeName;
    profileName = exeName + ".INI";
    app->m_pszProfileName = profileName;
    if (!app->m_pszAppName) {
        if (!title.LoadString(AFX_IDS_APP_TITLE)) title = exeName;
        app->m_pszAppName = title;
    }

    int code;
    if (!app->InitInstance()) code = app->ExitInstance();
    else code = app->Run();
    return code;
}
