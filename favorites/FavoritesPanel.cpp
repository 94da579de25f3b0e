/*
 * Builds the favorites side-bar panel: the pane window creates a tree and a toolbar held in a
 * rebar above it, and lays both out on resize. The panel fills the tree one folder level at a time
 * from a favorites-database scan, and a refresh clears the tree and loads it again. Each entry the
 * tree takes moves from the scan list into its item's data. Two toolbar commands are sent on to
 * the frame window; a third toggles folders-only, which refreshes the panel.
 */
#include "favorites/FavoritesPanel.h"
#include "res/frame_res.h"
#include "favorites/FavoritesDb.h"
#include "common/Language.h"
#include "common/Options.h"
#include "favorites/Favorites.h"
#include "common/FrameSeam.h"
#include "res/favorites_res.h"
#include "common/Guard.h"

namespace {

// Height of the rebar; the tree starts one pixel below it.
const int kBarHeight = 26;

// The last path component of a folder path (one trailing backslash ignored).
CString LastComponent(const CString& path)
{
    // Steps with CharNextA so a trail byte equal to '\\' is never taken as a separator:
    // "C:\\Fav\\News\\" gives "News", and a path with no backslash comes back whole.
    const CString p = WithoutTrailingBackslash(path);
    const char* last = p.GetString();
    for (const char* c = last; *c; c = CharNextA(c))
        if (*c == '\\') last = c + 1;
    return CString(last);
}

// Strips at most one trailing backslash, then adds one: "a" and "a\\" both give "a\\".
CString WithBackslash(const CString& path)
{
    return WithoutTrailingBackslash(path) + "\\";
}

}  // namespace

CString WithoutTrailingBackslash(const CString& path)
{
    // The last character, not a trail byte that looks like a backslash.
    const char* s = path.GetString();
    // Points at the start of the last character; an empty path leaves it null and is returned
    // unchanged.
    const char* last = nullptr;
    for (const char* c = s; *c; c = CharNextA(c)) last = c;
    return last && *last == '\\' ? path.Left((int)(last - s)) : path;
}

// ---- the panel --------------------------------------------------------------------------

CFavoritesPanel::CFavoritesPanel(CFavorites& favorites) : m_favorites(favorites)
{
    // The pane and the tree reach the panel through these pointers from their creation on.
    m_wndPane.m_pPanel = this;
    m_wndPane.m_wndTree.m_pPanel = this;
}

CFavoritesPanel::~CFavoritesPanel()
{
    // Clear runs only while the window exists, since each entry is freed as its tree item is
    // deleted.
    if (m_wndPane.m_hWnd) {
        Clear();
        m_wndPane.DestroyWindow();
    }
}

BOOL CFavoritesPanel::Create(CWnd* sideBar)
{
    if (!sideBar || !sideBar->m_hWnd) return FALSE;
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    return m_wndPane.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, sideBar->m_hWnd,
                              (HMENU)(UINT_PTR)100);
}

CString CFavoritesPanel::GetTitle()
{
    // Loaded into m_strTitle on every call; a copy is returned.
    LoadLangString(m_strTitle, IDS_FAVORITES_PANEL);
    return m_strTitle;
}

void CFavoritesPanel::Load()
{
    CFavoritesTree& tree = m_wndPane.m_wndTree;
    if (!tree.m_hWnd) return;
    // The old cursor comes back even when no favorites folder is found.
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    CString folder;
    if (m_favorites.GetFavoritesFolder(folder) && !folder.IsEmpty()) {
        // Only the root level is filled here, with GUID_NULL as its row id.
        FillTreeLevel(folder, TVI_ROOT, GUID_NULL);
        tree.Expand(TVI_ROOT, TVE_EXPAND);
    }
    ::SetCursor(old);
}

void CFavoritesPanel::Clear()
{
    m_wndPane.m_wndTree.DeleteAllEntries();
}

void CFavoritesPanel::Refresh(BOOL)
{
    // Repainting is held off during the clear and reload, and released only if the lock succeeded.
    const BOOL locked = m_wndPane.m_hWnd && ::LockWindowUpdate(m_wndPane.m_hWnd);
    Clear();
    Load();
    if (locked) ::LockWindowUpdate(nullptr);
}

void CFavoritesPanel::FillTreeLevel(const CString& folderPath, HTREEITEM parent, const GUID& parentId)
{
    CFavoritesTree& tree = m_wndPane.m_wndTree;
    if (!tree.m_hWnd || folderPath.IsEmpty()) return;
    const CFrameOptions& options = m_favorites.Frame().FrameOptions();
    IFavoritesHost& host = m_favorites.Host();
    CString favorites;
    m_favorites.GetFavoritesFolder(favorites);
    const CString path = WithBackslash(folderPath);
    // The favorites root scans under an empty name, any other folder under its last component;
    // "C:\\Fav" matches "C:\\Fav\\", in any case.
    const CString name = path.CompareNoCase(WithBackslash(favorites)) == 0 ? CString() : LastComponent(path);

    CFavoritesDb db;
    db.Init();
    // Hidden favorites show only when the option is exactly 1.
    db.m_bShowHidden = options.m_bShowHiddenFav == 1;
    CWnd* window = m_favorites.Frame().GetFrameWnd();
    db.m_hOwner = window ? window->GetSafeHwnd() : nullptr;
    CPtrArray* list = db.ScanFolder(name, parentId, path);
    // The connection closes before insertion; the returned list outlives it.
    db.Close();
    if (!list) return;

    const CString& start = options.m_strStartFolder;
    for (int i = 0; i < list->GetSize(); ++i) {
        FavoriteEntry* entry = (FavoriteEntry*)list->GetAt(i);
        if (!entry) continue;
        // Taken off the list so DeleteFavoriteList cannot free an entry the tree now owns.
        list->SetAt(i, nullptr);
        HTREEITEM item = nullptr;
        if (entry->isdir) {
            // Folders use image 0, and image 2 when selected.
            item = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, entry->urlname, 0, 2, 0,
                                   0, (LPARAM)entry, parent, TVI_LAST);
            // The start folder must be stored with a trailing backslash to match, e.g.
            // "C:\\Fav\\News\\"; its item is bolded and remembered.
            if (item && !start.IsEmpty() && (path + entry->urlname + "\\").CompareNoCase(start) == 0) {
                tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
                tree.m_hStartItem = item;
            }
        } else if (!m_wndPane.m_bFolderOnly) {
            CString text = entry->urlname;
            // Drops a four-character extension: "News.url" becomes "News"; a name of four
            // characters or fewer shows as empty text.
            text = text.GetLength() > 4 ? text.Left(text.GetLength() - 4) : CString();
            const int image = host.FaviconIndex("A", host.FavoriteIcons().GetSafeHandle(), &host.FavoriteIconCache(),
                                                1, FALSE);
            item = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                                   (LPARAM)entry, parent, TVI_LAST);
        }
        // An entry that became no item stays with the list.
        if (!item) list->SetAt(i, entry);
    }
    // Frees the list along with every entry still on it.
    DeleteFavoriteList(list);
}

CSideBarPanel* NewFavoritesPanel(CFavorites& favorites)
{
    // Null when allocation fails.
    return new (std::nothrow) CFavoritesPanel(favorites);
}

// ---- the pane window ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFavoritesPaneWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CFavoritesPaneWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    const DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_FULLROWSELECT | TVS_TRACKSELECT |
                            TVS_SHOWSELALWAYS | TVS_EDITLABELS | TVS_LINESATROOT;
    if (!m_wndTree.Create(treeStyle, RECT{0, 0, 0, 0}, this, kTreeId)) return -1;
    // The image list belongs to the host; the tree only uses it.
    if (m_pPanel) m_wndTree.SetImageList(&m_pPanel->m_favorites.Host().FavoriteIcons(), TVSIL_NORMAL);
    if (HWND tips = m_wndTree.GetToolTips())
        ::SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, RECT{0, 0, 0, 0}, 0xE800))
        return -1;
    // 16-pixel images, with magenta drawn as transparent.
    m_imgToolBar.Create(IDB_FAVORITES_PANEL, 16, 1, RGB(255, 0, 255));
    m_wndToolBar.GetToolBarCtrl().SetImageList(&m_imgToolBar);
    const UINT ids[] = {ID_ADD_TO_FAVORITES, ID_ORGANIZE_FAVORITES, ID_SIDEBAR_BUTTON};
    const UINT texts[] = {IDS_FAVORITES_PANEL_ADD, IDS_FAVORITES_PANEL_ORGANIZE, IDS_FAVORITES_PANEL_FOLDER_ONLY};
    // Button texts are set by index, so ids and texts stay in the same order.
    m_wndToolBar.SetButtons(ids, 3);
    for (int i = 0; i < 3; ++i) {
        CString text;
        LoadLangString(text, texts[i]);
        m_wndToolBar.SetButtonText(i, text);
    }
    m_wndToolBar.GetToolBarCtrl().AutoSize();

    if (!m_wndChevBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                                        CCS_NODIVIDER | CCS_NOPARENTALIGN | CBRS_TOP,
                             kChevBarId))
        return -1;
    m_wndChevBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_NOGRIPPER);
    return 0;
}

void CFavoritesPaneWnd::OnSize(UINT, int cx, int cy)
{
    // For cx=200, cy=300 the rebar sits at (1,1), 199 wide, and the tree at y=27, 273 high.
    if (m_wndChevBar.m_hWnd) m_wndChevBar.MoveWindow(1, 1, cx - 1, kBarHeight);
    if (m_wndTree.m_hWnd) m_wndTree.MoveWindow(0, kBarHeight + 1, cx, cy - kBarHeight - 1);
}

void CFavoritesPaneWnd::ToggleFolderOnly()
{
    // Flipped before the refresh, because FillTreeLevel reads m_bFolderOnly to skip files.
    m_bFolderOnly = !m_bFolderOnly;
    if (m_pPanel) m_pPanel->Refresh(TRUE);
    if (m_wndToolBar.m_hWnd) m_wndToolBar.GetToolBarCtrl().CheckButton(32894, m_bFolderOnly);
}

BOOL CFavoritesPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    try {
        if (id == 32801 || id == 32802) {
            CWnd* frame = m_pPanel ? m_pPanel->m_favorites.Frame().GetFrameWnd() : nullptr;
            // Sent, so the frame handles the command before this returns.
            if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, id, 0);
            return TRUE;
        }
        if (id == 32894) {
            ToggleFolderOnly();
            return TRUE;
        }
    } catch (...) {
        // The exception is reported and the command still counts as handled.
        ReportCurrentException("CFavoritesPaneWnd::OnCommand");
        return TRUE;
    }
    // Any other id goes to the base handler.
    return CWnd::OnCommand(wParam, lParam);
}
