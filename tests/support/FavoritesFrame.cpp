/*
 * Builds a favorites frame apart from the running program, for tests. Creating the window loads a
 * menu from the program's resources, registers a clipboard format and sets up the favorites menu's
 * drop target. It then puts a rebar holding two toolbars along the top. Create makes the hidden
 * popup and points its options at the given favorites and links folders.
 */
#include "FavoritesFrame.h"
#include "TestSupport.h"

namespace plenqtest {

BEGIN_MESSAGE_MAP(FavoritesFrame, CMainFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int FavoritesFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Calls CMDIFrameWnd directly, so CMainFrame's own creation steps are skipped. Any failing
    // step returns -1, which fails window creation.
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    HMENU menu = ::LoadMenuA(ProgramResources(), MAKEINTRESOURCEA(127));
    if (!menu) return -1;
    m_mainMenu.Attach(menu);
    m_favorites.m_cfFavorites = ::RegisterClipboardFormatA("RuRedidadAvedoz");
    m_favorites.CreateFavoritesMenuDropTarget();
    if (!m_wndReBar.Create(this, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, 59396)) return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP;
    m_wndLinksBar.m_nBarId = 1;
    m_wndFavoritesBar.m_nBarId = 2;
    if (!m_wndLinksBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST, style, RECT{0, 0, 0, 0}, 32866)) return -1;
    if (!m_wndFavoritesBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST, style, RECT{0, 0, 0, 0}, 32953)) return -1;
    m_wndReBar.AddBar(&m_wndLinksBar);
    m_wndReBar.AddBar(&m_wndFavoritesBar);
    return 0;
}

// The folders and options are set only after the window exists, so OnCreate runs before they are
// in place. Null when creation fails.
FavoritesFrame* FavoritesFrame::Create(const std::string& favorites, const std::string& links)
{
    FavoritesFrame* frame = new FavoritesFrame;
    if (!frame->CreateEx(0, AfxRegisterWndClass(0), "favorites", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr))
        return nullptr;  // a window that was made and failed deleted its object
    frame->FrameOptions().m_strFavPath = favorites.c_str();
    frame->FrameOptions().m_bUseDefaultFavPath = 0;
    frame->FrameOptions().m_bUseDefaultLinkPath = 0;
    frame->FrameOptions().m_strLinkPath = links.c_str();
    frame->FrameOptions().m_bFavShowUrl = 1;
    return frame;
}

}  // namespace plenqtest
