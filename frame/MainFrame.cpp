#include "frame/MainFrame.h"
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "tabs/ChildFrame.h"
#include "frame/Settings.h"
#include "res/resource.h"

CMainFrame* g_pMainFrame = nullptr;

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_HOTKEY()
    ON_MESSAGE(WM_URL_HANDOFF, OnUrlHandOff)
    ON_MESSAGE(WM_DEFERRED_INIT, OnDeferredInit)
    ON_COMMAND(ID_FILE_NEW_BLANK, OnNewBlank)
    ON_COMMAND(ID_GO_HOME, OnGoHome)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    g_pMainFrame = this;
    LoadFrameConstructorSettings(this);
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    m_strAppPath = path;
    m_strAppPath = m_strAppPath.Left(m_strAppPath.ReverseFind('\\') + 1);
}

CMainFrame::~CMainFrame()
{
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~(LONG)(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    XTPRegisterWindowClass("XTPMainFrame", IDR_MAINFRAME);
    cs.lpszClass = "XTPMainFrame";
    return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    return CXTPMDIFrameWnd::PreTranslateMessage(msg);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // A second start finds the running window by this property.
    ::SetPropA(m_hWnd, GetAppTitle(), (HANDLE)1);
    if (CXTPMDIFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_bFullScreen) MoveWindow(&m_rectWindow);
    WriteUserAgentTokens();
    return 0;
}

void CMainFrame::WriteUserAgentTokens()
{
    HKEY key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\User Agent\\Post Platform", 0,
                          nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const char* name : {"PlenqExplorer", "PlenqEFlag"})
        ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)name, (DWORD)strlen(name) + 1);
    ::RegCloseKey(key);
    theApp.m_wroteUserAgent = true;
}
