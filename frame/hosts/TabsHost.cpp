// The frame's side of the tabs.
#include "frame/MainFrame.h"
#include "common/FrameUtils.h"
#include "frame/hosts/TabsHost.h"
#include "view/ChildFrame.h"
#include "pagetools/PageTools.h"

// Strip and TabLock return references to the frame's own members, so every caller shares the one
// strip and the one lock.
CBrowserTabCtrl& CFrameTabsHost::Strip() { return m_frame.m_wndTab; }
CCriticalSection& CFrameTabsHost::TabLock() { return m_frame.m_tabLock; }
HWND CFrameTabsHost::MdiClient() { return m_frame.m_hWndMDIClient; }
CWnd* CFrameTabsHost::MDIGetActive() { return m_frame.MDIGetActive(); }
void CFrameTabsHost::MDIActivate(CWnd* child) { m_frame.MDIActivate(child); }
// A null frame yields FALSE without a call; otherwise the result is whatever Create returns with
// the main frame passed in.
BOOL CFrameTabsHost::CreateChildFrame(CChildFrame* frame) { return frame && frame->Create(&m_frame); }

CReBarCtrl* CFrameTabsHost::ReBar()
{
    // Null until the rebar window exists, so callers must check the pointer before use.
    return m_frame.m_wndReBar.GetSafeHwnd() ? &m_frame.m_wndReBar.GetReBarCtrl() : nullptr;
}

void CFrameTabsHost::UpdateBarsNow()
{
    // WM_IDLEUPDATECMDUI runs MFC's command-update pass now instead of at idle time; TRUE is its
    // disable-if-no-handler flag. Bars without windows are skipped.
    if (m_frame.m_wndAddressBar.GetSafeHwnd()) m_frame.m_wndAddressBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    if (m_frame.m_wndStatusBar.GetSafeHwnd()) m_frame.m_wndStatusBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
}

CAddressComboBox* CFrameTabsHost::AddressBox() { return m_frame.m_pAddressBox; }
void CFrameTabsHost::SetAddressText(const CString& url) { m_frame.SetAddressText(url); }

BOOL CFrameTabsHost::OpenLinkTarget(const CString& url, BOOL userInput)
{
    return m_frame.PageTools().Downloads().OpenLinkTarget(url, userInput);
}

int CFrameTabsHost::FindTabByUrl(const CString& url, CChildFrame* excluded)
{
    return m_frame.Navigation().FindTabByUrl(url, excluded);
}

void CFrameTabsHost::FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw) { m_frame.Groups().FillAddToGroupMenu(menu, ownerDraw); }
CImageList* CFrameTabsHost::MenuImages() { return &m_frame.Skins().m_imgMenu; }
CImageList* CFrameTabsHost::TabStripImages() { return &m_frame.Skins().m_imgTabStrip; }
// The leading :: calls the global helper of the same name; without it the call would recurse into
// this member.
void CFrameTabsHost::CutMenuText(CString& text) { ::CutMenuText(text); }
void CFrameTabsHost::SplitMenuColumns(HMENU menu) { ::SplitMenuColumns(menu, 0); }
// -1 is the reset value; GetShownProgress returns it until SetShownProgress stores another.
void CFrameTabsHost::ResetShownProgress() { m_frame.m_nShownProgress = -1; }
int CFrameTabsHost::GetShownProgress() { return m_frame.m_nShownProgress; }
void CFrameTabsHost::SetShownProgress(int progress) { m_frame.m_nShownProgress = progress; }
void CFrameTabsHost::SetSecurePage(BOOL secure) { m_frame.Navigation().m_bSecurePage = secure; }
void CFrameTabsHost::FocusAddressBox() { m_frame.AddressInputPart().OnAddressFocus(); }
// The != 0 turns any nonzero option value into exactly 1.
BOOL CFrameTabsHost::IsAutoScrollAll() { return m_frame.PageCommands().m_bAutoScrollAll != 0; }
CBitmap* CFrameTabsHost::CaptureActivePage() { return m_frame.PageTools().SaveSend().CaptureActivePage(); }
// A static flag on CSessions, so it is shared by all frames rather than kept per frame.
void CFrameTabsHost::MarkTabsChanged() { CSessions::s_bTabsChanged = 1; }

void CFrameTabsHost::RunTextDragAction(int action, const CString& text)
{
    m_frame.m_gestures.RunTextDragAction(action, text);
}

void CFrameTabsHost::OpenDraggedText(const CString& text, BOOL activate)
{
    m_frame.m_gestures.OpenDraggedText(text, activate);
}
