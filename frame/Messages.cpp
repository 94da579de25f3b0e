// The private messages that the other features post to the main frame, the internal message
// WM_FRAME_INTERNAL and its codes, and the small commands the frame handles itself; their rows
// are in the frame's message map (frame/MainFrame.cpp).
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/resource.h"
#include <mmsystem.h>
#include <wininet.h>
#include "frame/CommandRoute.h"
#include "pagetools/PageTools.h"
#include "common/Paths.h"
#include "common/Guard.h"

const char kProductHomePage[] = "http://www.plenq.com/";
const char kHelpPageName[] = "PlenqExplorerHelp.htm";

namespace {

const char kInternetSettingsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const char kMailClientsKey[] = "SOFTWARE\\Clients\\Mail";
const char kContactsKey[] = "SOFTWARE\\Clients\\Contacts";

// The executable's full path.
CString ExecutablePath()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return CString(path);
}

}  // namespace

// The frame's own rows of its message map, without the rows of the window classes below
// it: the command route asks them first.
const AFX_MSGMAP* FrameMessageTable()
{
    static const AFX_MSGMAP own = {nullptr, CMainFrame::GetThisMessageMap()->entries};
    return &own;
}

// ---- The internal message ----------------------------------------------------------------

LRESULT CMainFrame::OnInternalMessage(WPARAM code, LPARAM argument)
{
    switch (code) {
    case IM_STATUS_TEXT: {
        // The copy belongs to the message: it is freed whatever happens while it is shown.
        // Any window may post this message; a pointer that PostStatusText did not hand out
        // is neither read nor freed.
        char* text = (char*)argument;
        if (!TakeStatusTextCopy(text)) break;
        Guarded("CMainFrame::OnInternalMessage", [&] {
            ShowStatusText(text);
        });
        delete[] text;
        break;
    }
    case IM_UNDO_MENU:
        m_sessions.BuildUndoCloseMenu();
        break;
    case IM_SAVE_VISITING: {
        // The worker gets what the tabs show now and writes it; it never reads a tab itself.
        CSessions::OpenTabsSnapshot* snapshot = m_sessions.CollectOpenTabs(TRUE);
        if (snapshot && !AfxBeginThread(CSessions::SaveVisitingThreadProc, snapshot))
            CSessions::SaveVisitingThreadProc(snapshot);
        break;
    }
    case IM_NEW_PROCESS:
        OpenActiveTabInNewProcess();
        break;
    case IM_RUN_TASK:
        RunPostedTask(argument);
        break;
    case IM_CLOSE_TAB:
        m_tabs.RemoveClosedTab((CTabs::CloseTabRequest*)argument);
        break;
    case IM_TAB_CHANGED:
        m_tabs.ActivateSelectedTab();
        PostMessage(WM_RECALC_TAB_BAND, 1);
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrame::OpenActiveTabInNewProcess()
{
    CString exe = ExecutablePath();
    CString folder = exe.Left(exe.ReverseFind('\\') + 1);
    CChildFrame* child = dynamic_cast<CChildFrame*>(MDIGetActive());
    CPlenqExplorerView* view = child ? child->m_pView : nullptr;
    HINSTANCE started;
    if (view) {
        // The trailing "." makes the new instance open a window of its own. The address is
        // one quoted argument, whatever blanks or quotes it holds.
        CString argument = QuoteCommandArgument(view->GetLocationURL() + ".");
        started = FrameShellExecute(m_hWnd, "Open", exe, argument, folder, SW_SHOWNORMAL);
        if ((INT_PTR)started > 32) {
            // The page lives on in the new instance: its tab closes here. A tab that stays (a
            // locked one kept, or the last one, which is blanked instead) loses the mark again,
            // so that it is saved and handled like every other tab.
            int wasClosing = view->m_bClosing;
            view->m_bClosing = 1;
            if (!RequestCloseTab(child, -1) && child->m_pView == view) view->m_bClosing = wasClosing;
            return;
        }
    } else {
        started = FrameShellExecute(m_hWnd, "open", exe, ".", folder, SW_SHOWNORMAL);
        if ((INT_PTR)started > 32) return;
    }
    LangMessageBox(IDS_RUN_FAILED, MB_OK);
}

// ---- Small handlers ----------------------------------------------------------------------

LRESULT CMainFrame::OnKickIdle(WPARAM, LPARAM)
{
    if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return 0;
}

void CMainFrame::SetCmdUICheck(CCmdUI* ui, int check)
{
    if (!ui) return;
    CWnd* bar = ui->m_pOther;
    if (!m_options.m_strSkinName.IsEmpty() && !ui->m_pMenu && bar && bar->GetSafeHwnd() &&
        dynamic_cast<CToolBar*>(bar)) {
        // A skinned toolbar keeps its check marks itself: the platform's is cleared and the
        // button checked directly, only when its state differs.
        ui->SetCheck(0);
        BOOL checked = (BOOL)bar->SendMessage(TB_ISBUTTONCHECKED, ui->m_nID) != 0;
        if (checked != (check != 0)) bar->SendMessage(TB_CHECKBUTTON, ui->m_nID, MAKELONG(check ? TRUE : FALSE, 0));
        return;
    }
    ui->SetCheck(check);
}

void CMainFrame::OnSettingChange(UINT, LPCSTR)
{
    Default();
    m_nScrollBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    m_nScrollBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
}

// ---- Commands ----------------------------------------------------------------------------

void CMainFrame::OnWorkOffline()
{
    DWORD offline = ReadRegDword(HKEY_CURRENT_USER, kInternetSettingsKey, "GlobalUserOffline");
    DWORD next = offline == 0 ? 1 : 0;
    WriteRegDword(HKEY_CURRENT_USER, kInternetSettingsKey, "GlobalUserOffline", next);
    ::InternetSetOptionA(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
    m_bOffline = (int)next;
}

void CMainFrame::OnUpdateWorkOffline(CCmdUI* ui)
{
    m_bOffline = ReadRegDword(HKEY_CURRENT_USER, kInternetSettingsKey, "GlobalUserOffline") != 0 ? 1 : 0;
    SetCmdUICheck(ui, m_bOffline);
}

void CMainFrame::OnMail()
{
    CString client = ReadRegString(HKEY_LOCAL_MACHINE, kMailClientsKey, "");
    if (!client.IsEmpty()) PageTools().SaveSend().OpenMailClient(client);
}

void CMainFrame::OnAddressBook()
{
    CString name = ReadRegString(HKEY_LOCAL_MACHINE, kContactsKey, "");
    if (name.IsEmpty()) return;
    CString commandKey = CString(kContactsKey) + "\\" + name + "\\Shell\\open\\command";
    CString command = ReadRegString(HKEY_LOCAL_MACHINE, commandKey, "");
    if (command.IsEmpty()) return;
    char expanded[MAX_PATH] = "";
    DWORD n = ::ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    if (n == 0 || n > sizeof expanded) return;  // longer than the 260 bytes it may take
    CString program, parameters;
    SplitOpenCommand(CString(expanded), program, parameters);
    if (program.IsEmpty()) return;
    FrameShellExecute(m_hWnd, "open", program, parameters.IsEmpty() ? nullptr : (const char*)parameters, ".",
                      SW_SHOWNORMAL);
}

void CMainFrame::OnHelpPage()
{
    OpenTabRequest request;
    request.nOpenMode = kOpenTabAndShow;
    request.nViewMode = kViewAddress;
    request.strText = m_strAppPath + kHelpPageName;
    OpenUrlInNewTab(request);
}

void CMainFrame::OnSynchronize()
{
    // The system's tool, by its full path in the system folder: never one that happens to
    // lie in the current or program folder.
    char system[MAX_PATH] = "";
    UINT n = ::GetSystemDirectoryA(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    CString tool = CString(system) + "\\mobsync.exe";
    FrameShellExecute(m_hWnd, "open", tool, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnProductHome()
{
    OpenTabRequest request;
    request.nOpenMode = kOpenTabAndShow;
    request.nViewMode = kViewAddress;
    request.strText = kProductHomePage;
    OpenUrlInNewTab(request);
}

void CMainFrame::OnNewInstance()
{
    HINSTANCE started = FrameShellExecute(m_hWnd, "open", ExecutablePath(), "", ".", SW_SHOWNORMAL);
    if ((INT_PTR)started <= 32) LangMessageBox(IDS_RUN_FAILED, MB_OK);
}

void CMainFrame::OnToggleScrollText()
{
    g_bDisScrollText = g_bDisScrollText ? 0 : 1;
}

void CMainFrame::OnUpdateToggleScrollText(CCmdUI* ui)
{
    if (ui) ui->SetCheck(g_bDisScrollText ? 1 : 0);
}

void CMainFrame::OnShowHideWindow()
{
    OnHotKey(0, 0, 0);
}

void CMainFrame::OnIgnoredCommand(UINT)
{
}

void CMainFrame::OnUpdateStatusPane1(CCmdUI*)
{
}
