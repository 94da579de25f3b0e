/*
 * Sets up the program's windows for in-process tests: FakeBrowserSuite brings up OLE and the fake
 * browser control per suite and takes them down in reverse order, TabsOnlyFrame builds only the
 * tab strip and puts its MDI client at a fixed place, and FrameMainMenu lends a frame a caller's
 * menu for one scope.
 */
#include "InProcessFrame.h"
#include "view/CustomOccManager.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"

namespace plenqtest {

namespace {
FakeBrowserInProcess* g_fake = nullptr;
}

void FakeBrowserSuite::SetUp(bool programManager)
{
    OleInitialize(nullptr);
    g_fake = new FakeBrowserInProcess;
    if (programManager) InstallOccManager();
}

void FakeBrowserSuite::TearDown()
{
    // Resets the control-container manager with a null argument before the fake control and OLE
    // go.
    AfxEnableControlContainer(nullptr);
    delete g_fake;
    g_fake = nullptr;
    OleUninitialize();
}

bool FakeBrowserSuite::Ok()
{
    return g_fake && g_fake->Ok();
}

BEGIN_MESSAGE_MAP(TabsOnlyFrame, CMainFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int TabsOnlyFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Calls the MDI frame base directly, past CMainFrame's own OnCreate, so no bar but the strip
    // is made.
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE | TCS_BUTTONS, RECT{0, 0, 600, 30}, this, 59394)) return -1;
    return 0;
}

TabsOnlyFrame* TabsOnlyFrame::CreateShown(const char* title)
{
    TabsOnlyFrame* frame = new TabsOnlyFrame;
    if (!frame->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), title, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 560,
                         nullptr, nullptr))
        return nullptr;  // a window that was made and failed deleted its object
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout(TRUE);
    return frame;
}

void TabsOnlyFrame::RecalcLayout(BOOL)
{
    if (m_hWndMDIClient) ::MoveWindow(m_hWndMDIClient, 0, 40, 780, 500, TRUE);
}

std::vector<std::string> TabsOnlyFrame::TabUrls()
{
    std::vector<std::string> urls;
    int count = (int)m_wndTab.SendMessage(TCM_GETITEMCOUNT);
    for (int i = 0; i < count; ++i) {
        CChildFrame* f = m_tabs.GetTabFrame(i);
        urls.push_back(f && f->m_pView ? (const char*)f->m_pView->GetOwnUrl() : "?");
    }
    return urls;
}

FrameMainMenu::FrameMainMenu(CMainFrame& frame, HMENU menu)
    : m_frame(frame), m_oldDefault(frame.m_hMenuDefault), m_oldMain(frame.m_mainMenu.Detach())
{
    frame.m_hMenuDefault = menu;
    frame.m_mainMenu.Attach(menu);
}

FrameMainMenu::~FrameMainMenu()
{
    // Detached first so that m_mainMenu no longer holds the caller's menu.
    m_frame.m_mainMenu.Detach();
    m_frame.m_hMenuDefault = m_oldDefault;
    if (m_oldMain) m_frame.m_mainMenu.Attach(m_oldMain);
}

}  // namespace plenqtest
