// The main window's side of the external tools, and the frame's entry points into them.
#include "frame/hosts/FrameExternalToolsHost.h"
#include "frame/MainFrame.h"
#include "frame/BandLayout.h"
#include "frame/Messages.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/resource.h"
#include "common/Paths.h"
#include "common/ShellStart.h"
#include "common/Guard.h"

namespace {
// The Tools popup of the main menu, and its submenu "扩展工具栏".
const int kToolsPopup = 5;
// Both values are zero-based menu positions: the popup at position 5 of the main menu, then the
// item at position 7 inside it.
const int kExternalToolsSubmenu = 7;
}  // namespace

CFrameExternalToolsHost::CFrameExternalToolsHost(CMainFrame& frame) : CSeamRelay(frame), m_frame(frame) {}

// The application's profile name is used when it is set and non-empty. In any other case,
// including no application object, the program paths' profile is used.
CString CFrameExternalToolsHost::GetProfilePath()
{
    if (CWinApp* app = AfxGetApp()) {
        if (app->m_pszProfileName && *app->m_pszProfileName) return app->m_pszProfileName;
    }
    return ProgramPaths().profile;
}

// The result is null when there is no main menu, or when either position holds no submenu.
HMENU CFrameExternalToolsHost::GetToolsSubmenu()
{
    CMenu* menu = m_frame.GetMainMenu();
    HMENU tools = menu && menu->m_hMenu ? ::GetSubMenu(menu->m_hMenu, kToolsPopup) : nullptr;
    return tools ? ::GetSubMenu(tools, kExternalToolsSubmenu) : nullptr;
}

CImageList* CFrameExternalToolsHost::GetMenuImageList() { return &m_frame.Skins().m_imgMenu; }

CToolBar* CFrameExternalToolsHost::GetExternalBar() { return &m_frame.m_wndExternalBar; }

// Nothing changes unless both the external bar and the rebar exist and the rebar has the tools
// band. When they do, the band's ideal width becomes the toolbar's autosized width.
void CFrameExternalToolsHost::FitExternalBand()
{
    CToolBar& bar = m_frame.m_wndExternalBar;
    CWnd& rebar = m_frame.m_wndReBar;
    int index = rebar.m_hWnd ? (int)rebar.SendMessage(RB_IDTOINDEX, ID_VIEW_EXTOOLS) : -1;
    if (!bar.m_hWnd || index < 0) return;
    int ideal = AutoSizeToolBar(bar.m_hWnd);
    REBARBANDINFOA info = {};
    info.cbSize = AFX_REBARBANDINFO_SIZE;
    info.fMask = RBBIM_IDEALSIZE;
    info.cxIdeal = (UINT)ideal;
    rebar.SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&info);
}

// A child frame without a view counts as no active page, so the result is null.
CChildFrame* CFrameExternalToolsHost::ActivePageFrame()
{
    CChildFrame* frame = m_frame.m_hWnd ? m_frame.GetActiveChildFrame() : nullptr;
    return frame && frame->m_pView ? frame : nullptr;
}

CString CFrameExternalToolsHost::GetActivePageUrl()
{
    // The result is an empty string when the frame has no window or no active page view.
    CPlenqExplorerView* view = m_frame.m_hWnd ? m_frame.GetActivePageView() : nullptr;
    if (!view) return CString();
    CString url = view->GetLocationURL();
    // When the browser gives an empty location, the address the view stored itself is used
    // instead.
    return url.IsEmpty() ? view->m_strUrl : url;
}

void CFrameExternalToolsHost::RunScriptInView(const CString& block, CChildFrame* frame) { m_frame.PageCommands().RunScriptInView(block, frame); }
void CFrameExternalToolsHost::RunScriptInTabs(const CString& block) { m_frame.PageCommands().RunScriptInTabs(block); }

void CFrameExternalToolsHost::OpenInNewTab(const CString& address)
{
    OpenTabRequest request;
    request.strText = address;
    // The new tab is always brought to the front.
    request.bActivate = TRUE;
    m_frame.OpenUrlInNewTab(request);
}

HINSTANCE CFrameExternalToolsHost::ShellOpen(const char* file, const char* parameters, const char* folder)
{
    // The file opens with the "open" verb, a normal window and the frame window as owner.
    return FrameShellExecute(m_frame.m_hWnd, "open", file, parameters, folder, SW_SHOWNORMAL);
}

// ---- The frame's entry point ------------------------------------------------------------------

// The tab views' call (IViewHost): the script plug-ins only, as a page load does.
void CMainFrame::RunToolsAfterPageLoad(CChildFrame* frame)
{
    // The TRUE passed here selects the plug-in-only pass that the comment above describes.
    Guarded("CMainFrame::RunToolsAfterPageLoad", [&] {
        m_externalTools.RunToolsAfterPageLoad(frame, TRUE);
    });
}
