// The frame's side of what a tab view asks of its host (IViewHost) beyond the seam's calls.
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"

CChildFrame* CMainFrame::GetTabFrame(int index) { return m_tabs.GetTabFrame(index); }
int CMainFrame::GetTabCount() { return m_wndTab.GetSafeHwnd() ? m_wndTab.TabCount() : 0; }
void CMainFrame::ShowNewTab(CChildFrame* frame) { m_tabs.ShowNewTab(frame); }

void CMainFrame::ActivateTabWindow(CChildFrame* frame)
{
    MDIActivate(frame);
    int index = FindTabIndex(frame);
    if (index >= 0 && m_wndTab.GetSafeHwnd()) m_wndTab.SetCurSel(index);
}

BOOL CMainFrame::IsActiveChildWindow(CChildFrame* frame)
{
    return frame && m_hWnd && MDIGetActive() == frame;
}

void CMainFrame::SetCaptionOfTab(const CString& title, int index)
{
    if (m_hWnd && index >= 0 && m_wndTab.m_hWnd && m_wndTab.GetCurSel() == index) SetWindowText(title);
}

BOOL CMainFrame::GetTabAreaRect(RECT& rect)
{
    return m_hWndMDIClient && ::GetClientRect(m_hWndMDIClient, &rect);
}

void CMainFrame::SetShownProgress(int progress) { m_nShownProgress = progress; }

void CMainFrame::ShowPageStatusText(const CString& text)
{
    const int empty = text.IsEmpty() ? 1 : 0;
    if (empty && m_bLastStatusEmpty) return;
    m_bLastStatusEmpty = empty;
    PostStatusText(text);
}

BOOL CMainFrame::FocusesPageAfterLoad() { return m_bFocusAfterLoad != 0; }

BOOL CMainFrame::InputBoxHasFocus()
{
    HWND focus = ::GetFocus();
    auto within = [focus](HWND window) { return window && focus && (focus == window || ::IsChild(window, focus)); };
    return within(m_pAddressBox ? m_pAddressBox->GetSafeHwnd() : nullptr) ||
           within(m_pSearchBox ? m_pSearchBox->GetSafeHwnd() : nullptr);
}

SIZE CMainFrame::GetScrollBarSize() { return SIZE{m_nScrollBarWidth, m_nScrollBarHeight}; }
CString CMainFrame::GetProgramFolder() { return m_strAppPath; }

