// The side bar of the main frame: one sizing bar docked at the left that shows one panel at
// a time (favorites, history, folders or resources), and the commands that switch them.
#include "favorites/Favorites.h"
#include "favorites/SideBarPanel.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "res/favorites_res.h"
#include "common/Guard.h"

namespace {

const UINT kSideBarId = 127;

// One panel the side bar can show: its command, the language-file string of its caption, the text
// used when that string is missing or empty, and its factory.
struct PanelKind
{
    UINT command;
    UINT captionId;
    const char* builtInCaption;
    CSideBarPanel* (*make)(CFavorites& favorites);
};
const PanelKind kPanels[] = {
    {ID_PANEL_HISTORY, 152, "历史", [](CFavorites& favorites) { return NewHistoryPanel(&favorites.Frame()); }},
    {ID_PANEL_FAVORITES, 761, "我的最爱", NewFavoritesPanel},
    {ID_PANEL_FOLDER, 781, "目录", [](CFavorites&) { return NewFolderPanel(); }},
    {ID_PANEL_RESOURCE, 782, "资源", [](CFavorites&) { return NewResourcePanel(); }},
};

const PanelKind* FindPanel(UINT command)
{
    // The favorites button opens the same panel as the favorites command.
    if (command == ID_FAVORITES_BUTTON) command = ID_PANEL_FAVORITES;
    for (const PanelKind& kind : kPanels)
        if (kind.command == command) return &kind;
    return nullptr;
}

// A panel's title as the side bar shows it: the language file's or the built-in text.
CString PanelTitle(UINT captionId)
{
    CString title;
    if (LoadLangString(title, captionId) && !title.IsEmpty()) return title;
    for (const PanelKind& kind : kPanels)
        if (kind.captionId == captionId) return CString(kind.builtInCaption);
    return title;
}

}  // namespace

UINT SideBarPanelCommand(const CString& caption)
{
    if (caption.IsEmpty()) return 0;
    // Only the title PanelTitle gives now can match, so once a language string is loaded the
    // built-in text no longer matches.
    for (const PanelKind& kind : kPanels)
        if (caption == PanelTitle(kind.captionId)) return kind.command;
    return 0;
}

CWnd* CFavorites::GetSideBar()
{
    return m_wndSideBar.m_hWnd ? &m_wndSideBar : nullptr;
}

BOOL CFavorites::CreateSideBar(const char* title)
{
    // A second call keeps the existing bar and ignores the new title.
    if (m_wndSideBar.m_hWnd) return TRUE;
    CFrameWnd& frame = m_host.DockingFrame();
    m_wndSideBar.SetVertDockWidth(Options().m_nExpWidth);
    if (!m_wndSideBar.Create(title ? title : "", &frame, kSideBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return FALSE;
    m_wndSideBar.SetSCBStyle(m_wndSideBar.GetSCBStyle() | SCBS_SIZECHILD);
    m_wndSideBar.SetBarStyle(m_wndSideBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndSideBar.EnableDocking(CBRS_ALIGN_ANY);
    frame.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&m_wndSideBar, AFX_IDW_DOCKBAR_LEFT);
    // The bar is docked at the left but starts hidden; OnSideBarPanel shows it.
    frame.ShowControlBar(&m_wndSideBar, FALSE, FALSE);
    return TRUE;
}

void CFavorites::DestroySideBarPanel()
{
    CSideBarPanel* panel = m_pSideBarPanel;
    if (!panel) return;
    // The pointer is cleared before Clear and delete, so anything reached during them sees no
    // current panel.
    m_pSideBarPanel = nullptr;
    Guarded("CFavorites::DestroySideBarPanel", [&] {
        panel->Clear();
    });
    delete panel;
}

BOOL CFavorites::IsSideBarPanel(UINT stringId)
{
    if (!m_wndSideBar.m_hWnd || !m_pSideBarPanel) return FALSE;
    // The bar's window text is the current panel's title, so the panel is identified by comparing
    // captions.
    return m_wndSideBar.GetWindowText() == PanelTitle(stringId);
}

CString CFavorites::GetSideBarPanelCaption()
{
    if (!m_wndSideBar.m_hWnd || !m_pSideBarPanel || !m_wndSideBar.IsVisible()) return CString();
    return m_wndSideBar.GetWindowText();
}

BOOL CFavorites::GetSideBarWidth(int& width)
{
    if (!m_wndSideBar.m_hWnd) return FALSE;
    width = m_wndSideBar.m_szVert.cx;
    return TRUE;
}

void CFavorites::OnSideBarPanel(UINT id)
{
    const PanelKind* kind = FindPanel(id);
    if (!kind) return;
    if (!m_wndSideBar.m_hWnd && !CreateSideBar("")) return;
    CFrameWnd& frame = m_host.DockingFrame();
    const BOOL visible = m_wndSideBar.IsVisible();
    // The match goes through the bar's text, which was set from the panel's title when the panel
    // was made.
    if (m_pSideBarPanel && m_wndSideBar.GetWindowText() == PanelTitle(kind->captionId)) {
        // The same panel again: shown or hidden.
        if (kind->command == ID_PANEL_HISTORY && !visible) m_pSideBarPanel->Refresh(FALSE);
        if (kind->command == ID_PANEL_RESOURCE) m_pSideBarPanel->Refresh(visible);
        frame.ShowControlBar(&m_wndSideBar, !visible, FALSE);
        return;
    }
    DestroySideBarPanel();
    CSideBarPanel* panel = kind->make(*this);
    // A panel whose window cannot be created is deleted and handled as if its factory had returned
    // null.
    if (panel && !panel->Create(&m_wndSideBar)) {
        delete panel;
        panel = nullptr;
    }
    if (!panel) {
        // Nothing to show: the bar does not stay open on an empty panel.
        if (visible) frame.ShowControlBar(&m_wndSideBar, FALSE, FALSE);
        m_wndSideBar.SetWindowText("");
        return;
    }
    m_pSideBarPanel = panel;
    const CString title = panel->GetTitle();
    RECT client;
    m_wndSideBar.GetClientRect(&client);
    // A WM_SIZE with the current client size lets the bar lay out the new panel's window before
    // the panel is filled.
    m_wndSideBar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    m_wndSideBar.SetWindowText(title);
    // History is shown before Load and every other panel after it; a resource panel already on
    // view is not shown again.
    if (kind->command == ID_PANEL_HISTORY) {
        frame.ShowControlBar(&m_wndSideBar, TRUE, FALSE);
        panel->Load();
    } else {
        panel->Load();
        if (kind->command != ID_PANEL_RESOURCE || !m_wndSideBar.IsVisible())
            frame.ShowControlBar(&m_wndSideBar, TRUE, FALSE);
    }
}

void CFavorites::OnUpdateSideBarPanel(CCmdUI* ui)
{
    const PanelKind* kind = ui ? FindPanel(ui->m_nID) : nullptr;
    if (!kind) return;
    // The item is checked only while the bar exists, is visible and shows this command's panel.
    ui->SetCheck(m_wndSideBar.m_hWnd && m_wndSideBar.IsVisible() && IsSideBarPanel(kind->captionId) ? 1 : 0);
}
