// The frame's side of what a tab view asks of its host (IViewHost) beyond the seam's calls.
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include "address/AddressInput.h"
#include "address/AddressInputPart.h"
#include "gesture/PageGestures.h"
#include "pagetools/PageTools.h"
#include "view/PageText.h"
#include "options/HomePage.h"
#include "session/Sessions.h"

void CMainFrame::ShowNewTab(CChildFrame* frame) { m_tabs.ShowNewTab(frame); }

void CMainFrame::ActivateTabWindow(CChildFrame* frame)
{
    // The child is activated first, then the strip's selection follows it; a frame the strip
    // doesn't list (index < 0) or a missing strip window leaves the selection unchanged.
    MDIActivate(frame);
    int index = FindTabIndex(frame);
    if (index >= 0 && m_wndTab.GetSafeHwnd()) m_wndTab.SetCurSel(index);
}

BOOL CMainFrame::IsActiveChildWindow(CChildFrame* frame)
{
    // FALSE for a null frame or before the frame window exists, without asking MDI.
    return frame && m_hWnd && MDIGetActive() == frame;
}

void CMainFrame::SetCaptionOfTab(const CString& title, int index)
{
    // Only the selected tab's title becomes the window caption; titles for background tabs are
    // ignored.
    if (m_hWnd && index >= 0 && m_wndTab.m_hWnd && m_wndTab.GetCurSel() == index) SetWindowText(title);
}

BOOL CMainFrame::GetTabAreaRect(RECT& rect)
{
    // FALSE when there is no MDI client or GetClientRect fails.
    return m_hWndMDIClient && ::GetClientRect(m_hWndMDIClient, &rect);
}

void CMainFrame::ShowPageStatusText(const CString& text)
{
    const int empty = text.IsEmpty() ? 1 : 0;
    // Runs of empty texts post once: for "a", "", "" the texts posted are "a" and one "", and the
    // next non-empty text resets the run.
    if (empty && m_bLastStatusEmpty) return;
    m_bLastStatusEmpty = empty;
    PostStatusText(text);
}

BOOL CMainFrame::FocusesPageAfterLoad() { return m_bFocusAfterLoad != 0; }

BOOL CMainFrame::InputBoxHasFocus()
{
    HWND focus = ::GetFocus();
    // Focus counts as inside a box when it is the box's own window or any descendant of it; a
    // missing box or no focus counts as outside.
    auto within = [focus](HWND window) { return window && focus && (focus == window || ::IsChild(window, focus)); };
    return within(m_pAddressBox ? m_pAddressBox->GetSafeHwnd() : nullptr) ||
           within(m_pSearchBox ? m_pSearchBox->GetSafeHwnd() : nullptr);
}

SIZE CMainFrame::GetScrollBarSize() { return SIZE{m_nScrollBarWidth, m_nScrollBarHeight}; }
// The right button's gestures: the frame's gesture part keeps them.
IRightButton& CMainFrame::RightButton() { return m_gestures; }

// ---- the address box and downloads ----

BOOL CMainFrame::FocusAddressInput()
{
    IAddressBox* box = AddressInputPart().AddressInput();
    if (!box) return FALSE;
    box->SetFocus();
    return TRUE;
}

BOOL CMainFrame::GetAddressBoxText(CString& text)
{
    IAddressBox* box = AddressInputPart().AddressInput();
    if (!box) return FALSE;
    text = box->GetText();
    return TRUE;
}

void CMainFrame::NoteTypedUrlTitle(const CString& address, const CString& title)
{
    CAddressInputPart& input = AddressInputPart();
    CString key = TypedUrlTitleKey(address, input.m_typedUrlTitles);
    CString stored;
    // Only a known key whose stored title differs is updated; addresses without a stored title are
    // never added here.
    if (!key.IsEmpty() && input.m_typedUrlTitles.Lookup(key, stored) && stored != title)
        input.UpdateTypedUrlTitle(key, title);
}

BOOL CMainFrame::IsMonitoredDownload(const CString& url) { return PageTools().Downloads().TakesDownload(url); }
void CMainFrame::HandOffDownload(const CString& url, CChildFrame* frame) { PageTools().Downloads().HandOffDownload(url, frame); }

void CMainFrame::GetIeStartPage(CString& startPage) { ::GetIeStartPage(startPage); }
void CMainFrame::MarkTabsChanged() { CSessions::s_bTabsChanged = 1; }
