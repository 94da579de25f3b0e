#include "app/PlenqExplorerApp.h"
#include "update/Update.h"
#include "common/RunState.h"
#include "app/ComServer.h"
#include "common/Language.h"
#include "language/SelectLang.h"
#include "common/Utils.h"
#include "common/Version.h"
#include "controls/ControlCallbacks.h"
#include "frame/MainFrame.h"
#include "frame/HandOff.h"
#include "view/ChildFrame.h"
#include "gesture/PageDropTarget.h"
#include "view/CustomOccManager.h"
#include "view/CustomControlSite.h"
#include "res/resource.h"
#include <tlhelp32.h>
#include <gdiplus.h>
#include "common/Guard.h"

CPlenqExplorerApp theApp;

namespace {

// The controls translate their texts while a language file is loaded.
const bool s_bLanguageWired = [] {
    g_controlCallbacks.pfnLanguageLoaded = []() -> BOOL { return theApp.m_bLangLoaded != 0; };
    return true;
}();

}  // namespace

BEGIN_MESSAGE_MAP(CPlenqExplorerApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

namespace {

// The drop target of a page's control: the application keeps the newest page target as its
// current one; the one it held before lives on only while a page still uses it.
IDropTarget* MakePageDropTarget(IDropTarget* controlTarget)
{
    if (theApp.m_pDropTarget) theApp.m_pDropTarget->Release();
    theApp.m_pDropTarget = nullptr;
    CPageDropTarget* target = theApp.CreatePageDropTarget();
    if (!target) return nullptr;
    target->SetControlTarget(controlTarget);
    return target;
}

}  // namespace

CPlenqExplorerApp::CPlenqExplorerApp() { SetPageDropTargetMaker(&MakePageDropTarget); }

namespace {

// A top-level window carrying the window property named after the application title.
HWND FindRunningMainWindow(const CString& title)
{
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::GetPropA(h, title)) return h;
    return nullptr;
}

// A minimised or hidden window is asked to come back as the boss key brings it (a protected
// tab asks for its password there); the message is posted, so that this start never waits
// on that question.
void BringForward(HWND h)
{
    if (::IsIconic(h) || !::IsWindowVisible(h)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(h, &pid);
        if (pid) ::AllowSetForegroundWindow(pid);
        ::PostMessageA(h, WM_HOTKEY, 0, 0);
        return;
    }
    ::SetForegroundWindow(::GetLastActivePopup(h));
}

}  // namespace

bool RemoveUserAgentToken()
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                        "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\User Agent\\Post Platform",
                        0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    ::RegDeleteValueA(key, "PlenqExplorer");
    ::RegCloseKey(key);
    return true;
}

// ---- Start -----------------------------------------------------------------------------

BOOL CPlenqExplorerApp::RunUpdate()
{
    // End every running copy (never this process), wait for them, then put the
    // downloaded package in place of the executable and start it.
    std::vector<HANDLE> ended;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32 pe = {sizeof pe};
        for (BOOL ok = ::Process32First(snap, &pe); ok; ok = ::Process32Next(snap, &pe)) {
            if (lstrcmpiA(pe.szExeFile, "plenqexplorer.exe") != 0) continue;
            if (pe.th32ProcessID == ::GetCurrentProcessId()) continue;
            if (HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, pe.th32ProcessID)) ended.push_back(h);
            KillProcess(pe.th32ProcessID);
        }
        ::CloseHandle(snap);
    }
    for (HANDLE h : ended) {
        ::WaitForSingleObject(h, 5000);
        ::CloseHandle(h);
    }
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path);
    folder = folder.Left(folder.ReverseFind('\\') + 1);
    CString exe = folder + "PlenqExplorer.exe";
    // Only a package signed by the program's publisher replaces it.
    InstallVerifiedUpdate(folder, "PlenqExplorer.exe");
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (::CreateProcessA(exe, nullptr, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, folder, &si, &pi)) {
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    return FALSE;
}

void CPlenqExplorerApp::KillProcess(DWORD processId)
{
    HANDLE h = ::OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (!h) return;
    ::TerminateProcess(h, 0);
    ::CloseHandle(h);
}

void CPlenqExplorerApp::BuildPaths()
{
    if (m_strAppPath.IsEmpty()) return;
    m_strUserPath = m_strAppPath + "PlenqUser\\";
    m_strProfile = m_strUserPath + "PlenqExplorer.ini";
    m_strFormDataFile = m_strUserPath + "FormData.ini";
    m_strSkinPath = m_strAppPath + "skin\\";
    m_strGroupPath = m_strAppPath + "groups\\";
}

void CPlenqExplorerApp::CheckVersionStamp()
{
    // The default profile (named after the executable, in the Windows folder) keeps the
    // second version number of the last start; a new version starts from the default profile.
    CString stamp = GetFileVersionText(FALSE);
    if (stamp.IsEmpty()) return;
    char last[64] = "";
    ::GetPrivateProfileStringA("Settings", "Ver", ".", last, sizeof last, m_pszProfileName);
    if (stamp != last && !m_strProfile.IsEmpty()) ::DeleteFileA(m_strProfile);
    ::WritePrivateProfileStringA("settings", "ver", stamp, m_pszProfileName);
}

void CPlenqExplorerApp::CopyFirstRunDefaults(BOOL& firstRun)
{
    static const char* const files[] = {"PlenqExplorer.ini", "SearchEngine.ini", "Filter.ini"};
    firstRun = FALSE;
    for (const char* name : files) {
        CString target = m_strUserPath + name;
        HANDLE f = ::CreateFileA(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            ::CloseHandle(f);
            continue;
        }
        ::CopyFileA(m_strAppPath + "Resource\\" + name + ".default", target, FALSE);
        if (lstrcmpA(name, "PlenqExplorer.ini") == 0) firstRun = TRUE;
    }
}

static CString ResolveProgramRelative(const CString& value, const CString& appPath)
{
    if (value.Left(2) == ".\\") return appPath + value.Mid(2);
    return value;
}

BOOL CPlenqExplorerApp::InitInstance()
{
    // 1. The update run.
    m_bOneArgument = (__argc == 2) ? 1 : 0;
    if (m_bOneArgument && lstrcmpiA(__argv[1], "-update") == 0) return RunUpdate();

    // 2. Common controls and OLE.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES |
                                                ICC_USEREX_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    AfxOleInit();

    // 3. The COM server module and its registration switches.
    if (!InitComServer()) return FALSE;

    // 4. DPI awareness and GDI+.
    if (HMODULE user = ::GetModuleHandleA("user32.dll")) {
        typedef BOOL(WINAPI * SetDpiAware)();
        if (auto fn = (SetDpiAware)(void*)::GetProcAddress(user, "SetProcessDPIAware")) fn();
    }
    Gdiplus::GdiplusStartupInput gdiInput;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiInput, nullptr);

    // 5. Started by COM: serve objects only.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated) return RegisterComClassObjects();

    // 6. The start semaphore tells whether another instance runs.
    CString title = GetAppTitle();
    m_hSemaphore = ::CreateSemaphoreA(nullptr, 1, 1, title);
    m_bAnotherInstance = (::GetLastError() == ERROR_ALREADY_EXISTS) ? 1 : 0;

    // 7-9. Paths, the version stamp and the profile.
    BuildPaths();
    CheckVersionStamp();
    SetProfilePath(m_strProfile);
    CreateDirectoryChain(m_strUserPath);

    // 10. First-run copies.
    BOOL firstRun = FALSE;
    CopyFirstRunDefaults(firstRun);

    // 11. Single-instance setting and the groups folder.
    LoadOptions(kReadAtStart, nullptr);
    CString groupPath = ReadOptionText("Settings", "GroupPath");
    if (!groupPath.IsEmpty()) m_strGroupPath = ResolveProgramRelative(groupPath, m_strAppPath);

    // 12. The language file: the one the language chooser recorded, when it is still in
    // Language\, else GB.ini.
    m_bLangLoaded = 1;
    m_strLangFile = ChooseStartLanguageFile(ReadOptionInt("Settings", "UseLngFile"), ReadOptionText("Settings", "LngFile"),
                                            m_strAppPath + "Language\\", m_strAppPath + "GB.ini");
    LoadLanguageFile(m_strLangFile);

    // 13. The address, and the trailing-dot rule that forces a window of its own.
    CString address = cmdInfo.m_strFileName;
    m_bForceNew = 0;
    if (!address.IsEmpty() && address.Right(1) == ".") {
        address = address.Left(address.GetLength() - 1);
        m_bAnotherInstance = 0;
        m_bForceNew = 1;
    }

    // 14. Single instance.
    bool hasAddress = cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew;
    if (hasAddress && m_bAnotherInstance) {
        if (HandOverToRunningInstance(address, cmdInfo.m_nShellCommand)) return FALSE;
    } else if (!hasAddress && g_bForbidMult && m_bAnotherInstance) {
        if (BringForwardRunningInstance()) return FALSE;
    }

    // 15. Normal start.
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(1, 1), &wsa) == 0 && wsa.wVersion != MAKEWORD(1, 1)) ::WSACleanup();

    CString skinPath = ReadOptionText("Settings", "SkinPath");
    if (!skinPath.IsEmpty()) m_strSkinPath = ResolveProgramRelative(skinPath, m_strAppPath);

    // No page exists yet: the first page's site replaces this target with one of the frame's.
    m_pDropTarget = new CPageDropTarget(nullptr);
    InstallOccManager();

    CMainFrame* frame = new CMainFrame;
    frame->m_bFirstRun = firstRun;
    LoadSettings();
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // A window that was created and destroyed again has deleted its object already
        // (its destructor clears the global frame pointer); only a frame whose window was
        // never made is still ours to free.
        if (g_pMainFrame == frame) delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    g_pMainFrame = frame;

    if (firstRun) {
        ScanPlugins();
        frame->ExternalTools().SaveNow();
        frame->ExternalTools().BuildMenu();
    }
    // The keys read once the window exists.
    LoadOptions(kReadAfterWindow, &frame->FrameOptions());
    if (m_bForceNew) frame->FrameOptions().m_bFullScreen = 0;
    frame->ApplyTabStripHeight();
    frame->DragAcceptFiles(TRUE);
    const int startupMode = frame->FrameOptions().m_nStartupMode;
    if (::GetMenu(frame->m_hWnd)) ::SetMenu(frame->m_hWnd, nullptr);

    int running = ReadOptionInt("Settings", "Running");
    if (m_bAnotherInstance) running = 0;

    if (frame->FrameOptions().m_bKeepOnePage && startupMode != 0 && startupMode != 6)
        frame->PostMessage(WM_COMMAND, ID_FILE_NEW_BLANK, 0);

    m_bStartupFinished = 1;
    frame->UpdateWindow();

    OpenFirstPages(frame, address, cmdInfo.m_nShellCommand, startupMode, running);

    if (m_nCmdShow == SW_SHOWMAXIMIZED || m_nCmdShow == SW_MAXIMIZE ||
        !::AnimateWindow(frame->m_hWnd, 80, AW_BLEND | AW_ACTIVATE) || !frame->IsWindowVisible())
        frame->ShowWindow(m_nCmdShow);
    // The COM server's class objects: a refusal ends the start as it always did.
    if (!RegisterComClassObjects()) {
        m_pMainWnd = nullptr;
        frame->DestroyWindow();
        return FALSE;
    }
    frame->PostMessage(WM_DEFERRED_INIT);
    WriteOptionInt(OptionKey("Settings", "Running"), 1);
    m_bStartToolsPending = 1;
    return TRUE;
}

void CPlenqExplorerApp::OpenFirstPages(CMainFrame* frame, const CString& address, int shellCommand,
                                       int startupMode, int running)
{
    if (shellCommand == CCommandLineInfo::FileOpen) {
        OpenTabRequest req;
        req.nOpenMode = kOpenTabAndShow;
        req.nViewMode = m_bOneArgument ? kViewAddressAlso : kViewAddress;
        req.strText = NormalizeStartAddress(address);
        req.bActivate = FALSE;
        frame->OpenUrlInNewTab(req);
        return;
    }
    CString lastVisit = m_strUserPath + "LastVisit.ini";
    if (running == 1 || startupMode == 2) {
        // The open pages of the run that did not end become the last visit in one move;
        // without them the old last visit goes all the same.
        if (running == 1 &&
            !::MoveFileExA(m_strUserPath + "Visiting.ini", lastVisit, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ::DeleteFileA(lastVisit);
        char url[2048] = "";
        ::GetPrivateProfileStringA("LastVisit", "url0", "", url, sizeof url, lastVisit);
        if (url[0]) frame->Sessions().ShowPageManager();
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW_BLANK, 0);
        return;
    }
    switch (startupMode) {
    case 0:
        frame->PostMessage(WM_COMMAND, ID_FILE_NEW_BLANK, 0);
        break;
    case 1:
        frame->PostMessage(WM_COMMAND, ID_GO_HOME, 0);
        break;
    case 3: {
        // The pages of the last visit go to the end of the strip, in their order.
        for (int i = 0;; ++i) {
            char key[32], url[2048] = "";
            wsprintfA(key, "url%d", i);
            ::GetPrivateProfileStringA("LastVisit", key, "", url, sizeof url, lastVisit);
            if (!url[0]) break;
            OpenTabRequest req;
            req.nOpenMode = kOpenTabAndShow;
            req.nViewMode = kViewAddress;
            req.strText = url;
            req.bActivate = FALSE;
            req.nTabPosition = kNewTabAtEnd;
            CChildFrame* tab = frame->OpenUrlInNewTab(req);
            wsprintfA(key, "state%d", i);
            if (tab && ::GetPrivateProfileIntA("LastVisit", key, 0, lastVisit) == 4) tab->m_bLocked = TRUE;
        }
        break;
    }
    case 5:
        frame->Groups().OpenGroup(frame->FrameOptions().m_strStartGroup + ".cgp");
        break;
    default:
        break;
    }
}

// ---- The hand-over, sending side ---------------------------------------------------------

BOOL CPlenqExplorerApp::HandOverToRunningInstance(const CString& address, int shellCommand)
{
    ::CloseHandle(m_hSemaphore);
    m_hSemaphore = nullptr;
    HWND running = FindRunningMainWindow(GetAppTitle());
    if (!running) return FALSE;  // no window to hand to: start normally

    // With a dialog or popup of its own open, the running window takes no address. A window
    // of its own that is hidden (the collector, made hidden at start and shown on demand, may
    // have been the last one active) is not open.
    HWND popup = ::GetLastActivePopup(running);
    BOOL popupOpen = popup && popup != running && ::IsWindowVisible(popup);
    if (shellCommand == CCommandLineInfo::FileOpen && !popupOpen) SendAddressToWindow(running, address);
    BringForward(running);
    return TRUE;
}

BOOL CPlenqExplorerApp::BringForwardRunningInstance()
{
    HWND running = FindRunningMainWindow(GetAppTitle());
    if (!running) return FALSE;
    BringForward(running);
    return TRUE;
}

IAppFrame* CPlenqExplorerApp::Frame() { return g_pMainFrame ? &g_pMainFrame->m_appHost : nullptr; }

// ---- Idle and exit -----------------------------------------------------------------------

BOOL CPlenqExplorerApp::OnIdle(LONG count)
{
    CMainFrame* frame = g_pMainFrame;
    if (frame && frame->Favorites().m_nFavoritesChanged) {
        if (m_nIdlePasses > 30) {
            frame->PostMessage(WM_FAVORITES_CHANGED, (WPARAM)frame->Favorites().m_nFavoritesChanged, 0);
            frame->Favorites().m_nFavoritesChanged = 0;
            m_nIdlePasses = 0;
        } else {
            ++m_nIdlePasses;
        }
    }
    // One tool marked to start with the program per idle pass, after every normal start.
    if (m_bStartToolsPending && frame) {
        if (!frame->ExternalTools().StartNextAutoRunTool()) m_bStartToolsPending = 0;
    }
    return count == 0;
}

int CPlenqExplorerApp::ExitInstance()
{
    // Only the process that wrote the user-agent token removes it: a second start that
    // handed its address over must leave the running instance's token alone.
    if (m_wroteUserAgent) RemoveUserAgentToken();
    Guarded("CPlenqExplorerApp::ExitInstance", [&] {
        ::WSACleanup();
        // Pages may still hold the drop target: only the application's reference goes.
        if (m_pDropTarget) m_pDropTarget->Release();
        m_pDropTarget = nullptr;
    });
    if (m_bComModule) ExitComServer();
    if (m_gdiplusToken) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_gdiplusToken = 0;
    }
    ::CoUninitialize();
    if (m_hSemaphore) {
        ::CloseHandle(m_hSemaphore);
        m_hSemaphore = nullptr;
    }
    return CWinApp::ExitInstance();
}

CPageDropTarget* CPlenqExplorerApp::CreatePageDropTarget()
{
    m_pDropTarget = new CPageDropTarget(g_pMainFrame ? &g_pMainFrame->m_gestures : nullptr);
    return m_pDropTarget;
}
