// The controls reach the program only through the callbacks wired in here when the main
// frame is made (controls/ControlCallbacks.h). Each does what the control did itself before
// it knew nothing of the frame.
#include "frame/MainFrame.h"
#include "frame/BandLayout.h"
#include "controls/ControlCallbacks.h"
#include "controls/FavoritesOrderJob.h"
#include "res/resource.h"

namespace {

// The application's main window when it is this program's frame with a window.
CMainFrame* MainWindowFrame()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame && frame->m_hWnd ? frame : nullptr;
}

void OpenLink(const CString& address)
{
    CMainFrame* frame = MainWindowFrame();
    if (!frame) return;
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.nViewMode = 3;
    request.strText = address;
    request.pOpener = nullptr;
    frame->OpenUrlInNewTab(request);
}

void StartOrderJob(FavoritesOrderJob* job)
{
    if (CMainFrame* frame = MainWindowFrame()) frame->Favorites().StartFavoritesOrderThread(job);
    else delete job;
}

COwnerDrawMenuItem* FavoritesDragItem(COleDataObject* data)
{
    CMainFrame* frame = MainWindowFrame();
    return frame ? frame->Favorites().GetFavoritesDragItem(data) : nullptr;
}

HBITMAP SkinBitmap(const char* fileName) { return g_pMainFrame ? g_pMainFrame->LoadSkinBitmap(fileName) : nullptr; }

int MenuStyle() { return g_pMainFrame ? g_pMainFrame->FrameOptions().m_nMenuStyle : 0; }

BOOL DescribeChevronBand(UINT bandId, ChevronBand& band)
{
    CMainFrame* frame = g_pMainFrame;
    if (!frame) return FALSE;
    band.hOwner = frame->m_hWnd;
    band.bShowUrls = frame->FrameOptions().m_bFavShowUrl;
    if (bandId == ID_VIEW_LINKS) {
        band.nKind = ChevronBand::kLinksBar;
        band.pTexts = &frame->Favorites().m_linksBarTexts;
    } else if (bandId == ID_VIEW_FAVBAR) {
        band.nKind = ChevronBand::kFavoritesBar;
        band.pTexts = &frame->Favorites().m_favoritesBarTexts;
        band.pRunningNumber = &frame->Favorites().m_nFavoriteNumber;
    } else if (bandId == ID_VIEW_EXTOOLS) {
        band.nKind = ChevronBand::kExternalToolsBar;
    }
    return TRUE;
}

// A popup of the menu bar is no tab menu: the tab commands act on the active tab again.
void MenuBarTracking()
{
    if (g_pMainFrame) g_pMainFrame->Tabs().MenuTarget().Clear();
}

CString ExternalToolName(int index) { return g_pMainFrame ? g_pMainFrame->ExternalTools().GetToolName(index) : CString(); }

}  // namespace

void WireControlCallbacks()
{
    g_controlCallbacks.pfnOpenLink = OpenLink;
    g_controlCallbacks.pfnStartOrderJob = StartOrderJob;
    g_controlCallbacks.pfnGetFavoritesDragItem = FavoritesDragItem;
    g_controlCallbacks.pfnLoadSkinBitmap = SkinBitmap;
    g_controlCallbacks.pfnMenuStyle = MenuStyle;
    g_controlCallbacks.pfnDescribeChevronBand = DescribeChevronBand;
    g_controlCallbacks.pfnExternalToolName = ExternalToolName;
    g_controlCallbacks.pfnMenuBarTracking = MenuBarTracking;
}

// Every owner-drawn menu item of the window is measured and drawn by a temporary
// COwnerDrawMenu.
void CMainFrame::MeasureOwnerDrawMenuItem(LPMEASUREITEMSTRUCT mis)
{
    COwnerDrawMenu painter;
    painter.MeasureItem(mis);
}

void CMainFrame::DrawOwnerDrawMenuItem(LPDRAWITEMSTRUCT dis)
{
    COwnerDrawMenu painter;
    painter.DrawItem(dis);
}
