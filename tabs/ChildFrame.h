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
};
