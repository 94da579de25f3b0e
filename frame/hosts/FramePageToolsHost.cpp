// The frame's side of the download, save-and-send and automatic-save parts.
#include "frame/MainFrame.h"
#include "frame/hosts/SeamRelay.h"
#include "controls/OwnerDrawMenu.h"
#include "view/ChildFrame.h"
#include "pagetools/PageTools.h"
#include "view/PlenqExplorerView.h"
#include "common/Paths.h"

namespace {

// Zero-based positions in the main menu: the File popup, then the Save popup inside it; SaveMenu
// walks these two steps.
const int kFileMenuPosition = 0;
const int kSaveMenuPosition = 7;

// Page-tools host: CSeamRelay sends the seam's calls to the frame, and this class answers only the
// page-tools calls, through a frame pointer kept alongside the seam.
class CFramePageToolsHost : public CSeamRelay<IPageToolsHost>
{
public:
    explicit CFramePageToolsHost(CMainFrame* frame) : CSeamRelay<IPageToolsHost>(*frame), m_frame(frame) {}

    CFrameOptions& Options() override { return m_frame->FrameOptions(); }
    CString SaveFolder() override { return ProgramPaths().saveFolder; }
    CString SortSaveFolder() override { return ProgramPaths().sortSaveFolder; }
    HWND FrameWindow() override { return m_frame->m_hWnd; }
    CChildFrame* ActiveTab() override { return m_frame->GetActiveChildFrame(); }
    CPlenqExplorerView* ActiveView() override
    {
        CChildFrame* tab = m_frame->GetActiveChildFrame();
        return tab ? tab->m_pView : nullptr;
    }
    void TabViews(CPtrArray& views) override
    {
        // The array is cleared first, so it holds only this call's views.
        views.RemoveAll();
        const int count = m_frame->Tabs().TabItemCount();
        for (int i = 0; i < count; ++i) {
            CChildFrame* tab = m_frame->Tabs().GetTabFrame(i);
            // Tab slots with no frame or no view are skipped, so the array can hold fewer entries
            // than TabItemCount; views are added in strip order.
            if (tab && tab->m_pView) views.Add(tab->m_pView);
        }
    }
    CChildFrame* OpenTab(const OpenTabRequest& request) override { return m_frame->OpenUrlInNewTab(request); }
    BOOL CloseTab(CChildFrame* frame) override { return m_frame->RequestCloseTab(frame, -1); }
    void RunScriptInView(const CString& block, CChildFrame* frame) override { m_frame->PageCommands().RunScriptInView(block, frame); }
    BOOL IsFullScreen() override { return m_frame->FrameOptions().m_bFullScreen; }
    void ToggleFullScreen() override { m_frame->OnFullScreen(); }
    CString DragActionAddress() override { return m_frame->m_gestures.GetDragActionAddress(); }
    // GetKeyState sets the high bit of its result while the key is down, which makes the SHORT
    // negative.
    BOOL IsKeyDown(int key) override { return ::GetKeyState(key) < 0; }
    HMENU SaveMenu() override
    {
        CMenu* menu = m_frame->GetMainMenu();
        // Null when there is no main menu or it has no handle; GetSubMenu gives null if the
        // position holds no popup, and the second step then gives null too.
        HMENU file = menu && menu->m_hMenu ? ::GetSubMenu(menu->m_hMenu, kFileMenuPosition) : nullptr;
        return file ? ::GetSubMenu(file, kSaveMenuPosition) : nullptr;
    }
    void FreeOwnerDrawItems(HMENU menu, int from) override { FreeOwnerDrawMenuItems(menu, from); }

private:
    CMainFrame* m_frame;
};

}  // namespace

CPageTools& CMainFrame::PageTools()
{
    // Created on first use with a new frame host and the frame's tab state, so every caller of
    // PageTools gets a live object.
    if (!m_pPageTools) m_pPageTools = new CPageTools(new CFramePageToolsHost(this), m_tabs);
    return *m_pPageTools;
}

void CMainFrame::SetPageToolsHost(IPageToolsHost* host)
{
    // The current page tools are deleted before any replacement is made.
    delete m_pPageTools;
    // With a null host none is kept, and the next PageTools call builds a new one with the frame's
    // own host.
    m_pPageTools = host ? new CPageTools(host, m_tabs) : nullptr;
}

// Goes through PageTools, so the page tools are created here if they do not exist yet.
void CMainFrame::AutoSavePage(CPlenqExplorerView* view) { PageTools().AutoSave().AutoSavePage(view); }

BOOL CMainFrame::OpenFtpUrl(const CString& url) { return PageTools().Downloads().OpenFtpUrl(url); }
