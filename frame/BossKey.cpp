// The frame's side of hiding and showing: the part's host and the frame's names for the
// part's methods that the start, the close, the commands and the option pages call.
#include "frame/MainFrame.h"
#include "frame/hosts/FrameShowHideHost.h"
#include "view/ChildFrame.h"
#include "res/tabs_res.h"

// ---- The host -------------------------------------------------------------------------------

CFrameShowHideHost::CFrameShowHideHost(CMainFrame& frame) : CSeamRelay(frame), m_frame(frame) {}
BOOL CFrameShowHideHost::IsBossKeyRegistered() { return m_frame.m_bBossKeyRegistered; }

BOOL CFrameShowHideHost::GetProtectedTabPassword(CString& password)
{
    password.Empty();
    CChildFrame* active = m_frame.GetActiveChildFrame();
    if (!active || !active->m_bProtected) return FALSE;
    password = active->m_strPassword;
    return TRUE;
}

CMenu* CFrameShowHideHost::GetTrayMenu() { return &m_frame.m_menuReBar; }
void CFrameShowHideHost::OpenDroppedFiles(HDROP drop) { m_frame.OnDropFiles(drop); }

void CFrameShowHideHost::DefaultSysCommand(UINT command, LPARAM position)
{
    m_frame.DefWindowProc(WM_SYSCOMMAND, command, position);
}

// ---- The frame's names ----------------------------------------------------------------------

BOOL CMainFrame::OnHotKey(UINT, UINT, UINT) { return m_showHide.OnHotKey(); }
