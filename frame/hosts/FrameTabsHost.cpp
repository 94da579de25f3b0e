// The frame's side of the tabs.
#include "frame/MainFrame.h"
#include "common/FrameUtils.h"
#include "frame/hosts/FrameTabsHost.h"
#include "view/ChildFrame.h"
#include "pagetools/PageTools.h"

// The strip is returned by reference; it is a frame member, so it exists even before its window is
// created.
CBrowserTabCtrl& CFrameTabsHost::Strip() { return m_frame.m_wndTab; }
HWND CFrameTabsHost::MdiClient() { return m_frame.m_hWndMDIClient; }
CWnd* CFrameTabsHost::MDIGetActive() { return m_frame.MDIGetActive(); }
void CFrameTabsHost::MDIActivate(CWnd* child) { m_frame.MDIActivate(child); }
// FALSE for a null frame; otherwise the child frame is created with the main frame as parent, and
// Create's result is returned.
BOOL CFrameTabsHost::CreateChildFrame(CChildFrame* frame) { return frame && frame->Create(&m_frame); }

CReBarCtrl* CFrameTabsHost::ReBar()
{
    // Null until the rebar has a window, so callers must check before using it.
    return m_frame.m_wndReBar.GetSafeHwnd() ? &m_frame.m_wndReBar.GetReBarCtrl() : nullptr;
}

void CFrameTabsHost::UpdateBarsNow()
{
    // WM_IDLEUPDATECMDUI with TRUE makes each bar that has a window update its command UI now
    // instead of at the next idle time.
    if (m_frame.m_wndAddressBar.GetSafeHwnd()) m_frame.m_wndAddressBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    if (m_frame.m_wndStatusBar.GetSafeHwnd()) m_frame.m_wndStatusBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
}

BOOL CFrameTabsHost::AddressBoxIcons(HIMAGELIST& list, CIconIndexCache*& cache)
{
    CAddressComboBox* box = m_frame.m_pAddressBox;
    // Without an address box or its window, FALSE is returned and both out-parameters keep
    // whatever they held.
    if (!box || !box->GetSafeHwnd()) return FALSE;
    list = box->GetComboImageList();
    // The cache is handed out by address, so the tabs can change the address box's own icon cache.
    cache = &box->m_iconCache;
    return TRUE;
}

int CFrameTabsHost::FindTabByUrl(const CString& url, CChildFrame* excluded)
{
    return m_frame.Navigation().FindTabByUrl(url, excluded);
}

void CFrameTabsHost::FillAddToGroupMenu(CMenu* menu, BOOL ownerDraw) { m_frame.Groups().FillAddToGroupMenu(menu, ownerDraw); }
CImageList* CFrameTabsHost::MenuImages() { return &m_frame.Skins().m_imgMenu; }
CImageList* CFrameTabsHost::TabStripImages() { return &m_frame.Skins().m_imgTabStrip; }
void CFrameTabsHost::SetSecurePage(BOOL secure) { m_frame.Navigation().m_bSecurePage = secure; }
void CFrameTabsHost::FocusAddressBox() { m_frame.AddressInputPart().OnAddressFocus(); }
// The stored value is turned into a BOOL by comparing it with zero.
BOOL CFrameTabsHost::IsAutoScrollAll() { return m_frame.PageCommands().m_bAutoScrollAll != 0; }
CBitmap* CFrameTabsHost::CaptureActivePage() { return m_frame.PageTools().SaveSend().CaptureActivePage(); }
// Sets a static member of CSessions, so there is one changed flag for the whole program, not one
// per frame.
void CFrameTabsHost::MarkTabsChanged() { CSessions::s_bTabsChanged = 1; }

void CFrameTabsHost::RunTextDragAction(int action, const CString& text)
{
    m_frame.m_gestures.RunTextDragAction(action, text);
}

void CFrameTabsHost::OpenDraggedText(const CString& text, BOOL activate)
{
    m_frame.m_gestures.OpenDraggedText(text, activate);
}
