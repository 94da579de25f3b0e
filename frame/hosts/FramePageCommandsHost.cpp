// The frame's side of the page commands.
#include "frame/MainFrame.h"
#include "frame/hosts/FramePageCommandsHost.h"
#include "address/AddressInput.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "options/HomePage.h"
#include "pagetools/PageTools.h"

// The strip's count is written into the tab state's cached m_nTabCount before being returned, so
// every call also brings that cache up to date; callers always get the strip's own number.
int CFramePageCommandsHost::TabCount()
{
    m_frame.Tabs().m_nTabCount = m_frame.m_wndTab.TabCount();
    return m_frame.Tabs().m_nTabCount;
}

// The tab a menu acts on is the tab state's current selection index, m_nCurSel.
int CFramePageCommandsHost::MenuTabIndex() { return m_frame.Tabs().m_nCurSel; }
BOOL CFramePageCommandsHost::CanCommandTab(int index) { return m_frame.Tabs().CanCommandTab(index); }
void CFramePageCommandsHost::StopTab(int index) { m_frame.Tabs().StopTab(index); }

HWND CFramePageCommandsHost::SearchBoxWindow()
{
    // Null when the frame has no search box object; GetSafeHwnd also gives null while the box has
    // no window.
    return m_frame.m_pSearchBox ? m_frame.m_pSearchBox->GetSafeHwnd() : nullptr;
}

CString CFramePageCommandsHost::GetSearchBoxText() { return m_frame.AddressInputPart().GetSearchBoxText(); }
void CFramePageCommandsHost::SetSearchBoxText(const CString& text) { m_frame.AddressInputPart().SetSearchBoxText(text); }
void CFramePageCommandsHost::RememberSearchKeyword(const CString& word)
{
    m_frame.AddressInputPart().RememberSearchKeyword(word);
}

CString CFramePageCommandsHost::AddressBoxText()
{
    // AddressInput can return null, and then an empty string is returned instead of reading text.
    IAddressBox* box = m_frame.AddressInputPart().AddressInput();
    return box ? box->GetText() : CString();
}

void CFramePageCommandsHost::GetIeStartPage(CString& startPage) { ::GetIeStartPage(startPage); }
void CFramePageCommandsHost::ReadIeProxy() { m_frame.m_proxies.ReadIeProxy(); }

void CFramePageCommandsHost::EditPageExternally(const CString& command, const CString& address)
{
    m_frame.PageTools().SaveSend().EditPageExternally(command, address);
}

// Null unless there is an active child frame, it has a view, and that view's window exists;
// callers need only one null check.
CPlenqExplorerView* CMainFrame::GetActivePageView()
{
    CChildFrame* frame = GetActiveChildFrame();
    CPlenqExplorerView* view = frame ? frame->m_pView : nullptr;
    return view && view->m_hWnd ? view : nullptr;
}
