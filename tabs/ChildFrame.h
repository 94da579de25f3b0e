// The MDI child frame of one tab.
#pragma once
#include "platform/Afx.h"

class CMainFrame;

class CChildFrame : public CMDIChildWnd
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL Create(CMainFrame* frame, const CString& address);

    BOOL m_bLock = FALSE;     // locked tab
    CString m_strAddress;     // the address the tab was opened with

    // What the tab's view reads and writes.
    int m_bClosing = 0;        // the frame is being closed or waits in the pool
    int m_bLocked = 0;         // the tab's lock
    int m_bProtected = 0;      // the tab's password protection
    int m_nOpenFlags = 0;      // flags of the request that opened the tab; 0 once shown
    CString m_strTitle;        // the page title shown on the tab
    CString m_strFixedTitle;   // a title fixed by the user, shown instead of the page title
    class CPlenqExplorerView* m_pView = nullptr;  // the tab's view
};
