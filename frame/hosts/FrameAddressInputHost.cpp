// The frame's side of the address input: the address toolbar's boxes and engine buttons, the
// tabs and the menus.
#include "frame/MainFrame.h"
#include "common/FrameUtils.h"
#include "frame/hosts/FrameAddressInputHost.h"
#include "res/resource.h"

namespace {

// The least width of the address toolbar's band without engine icons.
const int kBandMinWidth = 150;

}  // namespace

// The result is null when the frame has no address box object.
HWND CFrameAddressInputHost::AddressBoxWindow()
{
    return m_frame.m_pAddressBox ? m_frame.m_pAddressBox->GetSafeHwnd() : nullptr;
}

HWND CFrameAddressInputHost::SearchBoxWindow()
{
    return m_frame.m_pSearchBox ? m_frame.m_pSearchBox->GetSafeHwnd() : nullptr;
}

// The static lookup in the tabs class is given the frame's tabs part.
int CFrameAddressInputHost::SiteIconIndex(const CString& url)
{
    return CTabs::SiteIconForAddressBox(url, &m_frame.Tabs());
}

// The address bar's images and buttons are reloaded first, then a WM_SIZE with its current client
// size lays them out again. This happens only if the bar window exists.
void CFrameAddressInputHost::ShowEngineButtons(int engineIcons)
{
    CAddressBar& bar = m_frame.m_wndAddressBar;
    if (bar.GetSafeHwnd()) {
        bar.LoadImages();
        bar.SetupButtons();
        RECT r;
        bar.GetClientRect(&r);
        bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    }
    CChevBar& rebar = m_frame.m_wndReBar;
    if (!rebar.GetSafeHwnd()) return;
    // The steps after this are skipped when there is no rebar or the address band is not in it.
    int index = (int)rebar.SendMessage(RB_IDTOINDEX, ID_VIEW_ADDRESSBAR);
    if (index < 0) return;
    REBARBANDINFOA band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILDSIZE;
    // The band's current child sizes are read first, so only cxMinChild changes when they are
    // written back.
    rebar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&band);
    // The minimum width is 150 plus one engine slot per icon. For example, 3 icons with a slot
    // width of 20 give 210. Zero or negative counts give 150.
    band.cxMinChild =
        (UINT)(kBandMinWidth +
               (engineIcons > 0 ? engineIcons * bar.m_searchStrip.GetSlotWidth(CSearchStrip::kFirstEngineSlot) : 0));
    rebar.SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&band);
}

BOOL CFrameAddressInputHost::HasActiveChild() { return m_frame.MDIGetActive() != nullptr; }
// The tab returned is the one at the tabs part's m_nCurSel index.
CChildFrame* CFrameAddressInputHost::GetMenuTab() { return m_frame.Tabs().GetTabFrame(m_frame.Tabs().m_nCurSel); }
CChildFrame* CFrameAddressInputHost::GetCommandTarget() { return m_frame.Tabs().GetCommandTarget(nullptr); }

void CFrameAddressInputHost::InvalidateTabStrip()
{
    if (m_frame.m_wndTab.GetSafeHwnd()) m_frame.m_wndTab.Invalidate();
}

void CFrameAddressInputHost::GetSelectedText(CString& out) { m_frame.PageCommands().GetSelectedText(out); }
