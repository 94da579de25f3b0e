// The favorites panel in a plain parent window inside a test process, on a real favorites
// folder with sub-folders, .url and .lnk files and a real database file: the tree's texts and
// order, folders only, the start folder, renaming by the label editor, delete, Copy URL, Add
// To Startup Folder, moving and copying by drops and by real mouse drags, the hover that
// opens a folder, the read-only names, and the drop and scroll rules.
#include "app/PlenqExplorerApp.h"
#include "favorites/FavoritesDb.h"
#include "favorites/FavoritesPanel.h"
#include "common/Utils.h"
#include "common/FrameMessages.h"
#include "frame/MainFrame.h"
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "FavoritesFrame.h"
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TreeItems.h"
#include "common/RunState.h"
#include "DragInput.h"
#include <shlobj.h>
#include <malloc.h>
#include <algorithm>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

using plenqtest::FileExists;
using plenqtest::WriteFileText;
typedef std::vector<std::string> Names;

const char kOrderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\";

std::vector<std::string>* s_messages = nullptr;

std::vector<LONG> Rect(LONG l, LONG t, LONG r, LONG b) { return {l, t, r, b}; }
std::vector<LONG> Rect(const RECT& rc) { return {rc.left, rc.top, rc.right, rc.bottom}; }

// Both heaps the program's objects live in are intact.
bool HeapsIntact()
{
    return HeapValidate(GetProcessHeap(), 0, nullptr) && _heapchk() == _HEAPOK;
}

class FavoritesPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_program.reset(new plenqtest::TempFolder("plenq_favpanel"));
        static int s_counter = 0;
        char name[64];
        sprintf(name, "PlenqFavPanel%lu_%d\\", GetCurrentProcessId(), ++s_counter);
        m_fav = m_program->Path() + name;
        CreateDirectoryA(m_fav.c_str(), nullptr);
        m_oldAppPath = theApp.m_strAppPath;
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.m_strAppPath = m_program->Path().c_str();
        theApp.SetProfilePath((m_program->Path() + "PlenqExplorer.ini").c_str());
        CFavoritesDb::ResetRunState();
        AfxSetResourceHandle(plenqtest::ProgramResources());
        m_messages.clear();
        s_messages = &m_messages;
        AfxSetMessageBoxHook([](HWND, const char* text, const char*, UINT) {
            s_messages->push_back(text ? text : "");
            return IDNO;
        });
        m_frame = MakeFrame(m_fav.substr(0, m_fav.size() - 1));
        ASSERT_NE(nullptr, m_frame);
        m_frame->Skins().m_imgFavIcons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 1);
        // The side bar's stand-in: a plain shown window.
        m_parent.reset(new CWnd);
        ASSERT_TRUE(m_parent->CreateEx(0, AfxRegisterWndClass(0), "side bar", WS_POPUP | WS_VISIBLE, 10, 10, 250, 500,
                                       nullptr, nullptr));

        Folder("Zoo");
        Folder("Alpha");
        Url("News.url", "http://news.example/");
        Url("Zoo\\inner.url", "http://inner.example/");
        Link("b.lnk");
    }
    void TearDown() override
    {
        m_panel.reset();
        if (m_parent) m_parent->DestroyWindow();
        m_parent.reset();
        if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
        AfxSetMessageBoxHook(nullptr);
        AfxSetResourceHandle(nullptr);
        theApp.m_strAppPath = m_oldAppPath;
        theApp.SetProfilePath(m_oldProfile.c_str());
        m_program.reset();
    }

    // The main frame: one with the favorites menus and bars.
    virtual CMainFrame* MakeFrame(const std::string& favorites)
    {
        return plenqtest::FavoritesFrame::Create(favorites, m_fav + "Links\\");
    }
    void Folder(const std::string& name) { ASSERT_TRUE(CreateDirectoryA((m_fav + name).c_str(), nullptr)) << name; }
    void Url(const std::string& name, const std::string& url)
    {
        ASSERT_TRUE(WriteFileText(m_fav + name, "[InternetShortcut]\r\nURL=" + url + "\r\n")) << name;
    }
    // A shortcut to a file of the program folder.
    void Link(const std::string& name)
    {
        std::string target = m_program->Path() + "target.txt";
        WriteFileText(target, "x");
        IShellLinkA* link = nullptr;
        ASSERT_TRUE(SUCCEEDED(
            CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link)));
        link->SetPath(target.c_str());
        IPersistFile* file = nullptr;
        ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file)));
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, (m_fav + name).c_str(), -1, wide, MAX_PATH);
        EXPECT_TRUE(SUCCEEDED(file->Save(wide, TRUE)));
        file->Release();
        link->Release();
    }

    // Makes the panel in the parent, sized, and fills it.
    void Open()
    {
        m_panel.reset(static_cast<CFavoritesPanel*>(NewFavoritesPanel(m_frame->Favorites())));
        ASSERT_NE(nullptr, m_panel);
        ASSERT_TRUE(m_panel->Create(m_parent.get()));
        RECT rc;
        m_parent->GetClientRect(&rc);
        m_panel->GetWnd()->MoveWindow(0, 0, rc.right, rc.bottom);
        m_panel->Load();
    }
    CFavoritesTree& Tree() { return m_panel->m_wndPane.m_wndTree; }
    HTREEITEM Find(const std::string& text, HTREEITEM parent = TVI_ROOT)
    {
        HTREEITEM first = parent == TVI_ROOT ? Tree().GetRootItem() : Tree().GetChildItem(parent);
        for (HTREEITEM i = first; i; i = Tree().GetNextSiblingItem(i))
            if (Tree().GetItemText(i).str() == text) return i;
        return nullptr;
    }
    Names Texts(HTREEITEM parent = TVI_ROOT)
    {
        Names out;
        HTREEITEM first = parent == TVI_ROOT ? Tree().GetRootItem() : Tree().GetChildItem(parent);
        for (HTREEITEM i = first; i; i = Tree().GetNextSiblingItem(i)) out.push_back(Tree().GetItemText(i).str());
        return out;
    }
    void Run(HTREEITEM item, UINT id)
    {
        Tree().m_hContextItem = item;
        Tree().RunCommand(id);
    }
    // The stored names of a folder's rows, by position.
    Names Rows(const GUID& parent)
    {
        Names out;
        CFavoritesDb db;
        db.Init();
        CPtrArray* list = db.ListFolder(nullptr, parent);
        db.Close();
        for (int i = 0; list && i < list->GetSize(); ++i) out.push_back(((FavoriteEntry*)list->GetAt(i))->urlname);
        DeleteFavoriteList(list);
        return out;
    }
    bool Exists(const std::string& name) { return FileExists(m_fav + name); }

    std::unique_ptr<plenqtest::TempFolder> m_program;
    std::string m_fav;
    CString m_oldAppPath;
    std::string m_oldProfile;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<CWnd> m_parent;
    std::unique_ptr<CFavoritesPanel> m_panel;
    std::vector<std::string> m_messages;
};

// ---- contents -----------------------------------------------------------------------------

TEST_F(FavoritesPanelTest, TheTreeShowsFoldersThenFavoritesWithoutExtensionsAndFillsFoldersWhenOpened)
{
    Open();
    EXPECT_EQ("我的最爱", m_panel->GetTitle().str());
    EXPECT_EQ(Names({"Alpha", "Zoo", "b", "News"}), Texts());
    struct Case
    {
        const char* text;
        int image, selected;
        const char* url;
    } cases[] = {{"Alpha", 0, 2, nullptr}, {"Zoo", 0, 2, nullptr}, {"b", 1, 1, nullptr}, {"News", 1, 1, "http://news.example/"}};
    for (const Case& c : cases) {
        HTREEITEM item = Find(c.text);
        ASSERT_NE(nullptr, item) << c.text;
        int image = -1, selected = -1;
        Tree().GetItemImage(item, image, selected);
        EXPECT_EQ(c.image, image) << c.text;
        EXPECT_EQ(c.selected, selected) << c.text;
        if (c.url) EXPECT_STREQ(c.url, Tree().GetEntry(item)->url);
    }
    // Every listed item has its row.
    EXPECT_EQ(Names({"Alpha", "Zoo", "b.lnk", "News.url"}), Rows(GUID_NULL));

    // A folder is filled the first time it is opened, once.
    HTREEITEM zoo = Find("Zoo");
    EXPECT_EQ(nullptr, Tree().GetChildItem(zoo));
    Tree().FillFolderItem(zoo);
    Tree().FillFolderItem(zoo);
    EXPECT_EQ(Names({"inner"}), Texts(zoo));
    EXPECT_EQ(Names({"inner.url"}), Rows(Tree().GetEntry(zoo)->id));

    // The pane's layout: the bar above, the tree below it.
    RECT bar, tree;
    m_panel->m_wndPane.m_wndChevBar.GetWindowRect(&bar);
    Tree().GetWindowRect(&tree);
    MapWindowPoints(nullptr, m_panel->GetWnd()->m_hWnd, (POINT*)&bar, 2);
    MapWindowPoints(nullptr, m_panel->GetWnd()->m_hWnd, (POINT*)&tree, 2);
    EXPECT_EQ(Rect(1, 1, 250, 27), Rect(bar));
    EXPECT_EQ(Rect(0, 27, 250, 500), Rect(tree));
    CToolBarCtrl& tools = m_panel->m_wndPane.m_wndToolBar.GetToolBarCtrl();
    ASSERT_EQ(3, tools.GetButtonCount());
    const UINT ids[] = {32801, 32802, 32894};
    for (int i = 0; i < 3; ++i) {
        TBBUTTON b = {};
        tools.GetButton(i, &b);
        EXPECT_EQ((int)ids[i], b.idCommand);
        EXPECT_EQ(i, b.iBitmap);
    }
    EXPECT_EQ(3, ImageList_GetImageCount(tools.GetImageList())) << "bitmap 300 in 16-pixel pictures";
}

TEST_F(FavoritesPanelTest, FoldersOnlyHidesTheFavoritesAndBringsThemBack)
{
    Open();
    CFavoritesPaneWnd& pane = m_panel->m_wndPane;
    // A click on the toolbar's third button.
    CToolBarCtrl& tools = pane.m_wndToolBar.GetToolBarCtrl();
    RECT rc = {};
    tools.GetRect(32894, &rc);
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    tools.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tools.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(Names({"Alpha", "Zoo"}), Texts());
    EXPECT_TRUE(pane.m_wndToolBar.GetToolBarCtrl().IsButtonChecked(32894));
    // The folder menu's switch shows the state and flips it back.
    HMENU menu = Tree().BuildItemMenu(Find("Zoo"));
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ((UINT)MF_CHECKED, GetMenuState(menu, 33061, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
    Run(Find("Zoo"), 33061);
    EXPECT_EQ(Names({"Alpha", "Zoo", "b", "News"}), Texts());
    EXPECT_FALSE(pane.m_wndToolBar.GetToolBarCtrl().IsButtonChecked(32894));
    EXPECT_TRUE(HeapsIntact());
}

TEST_F(FavoritesPanelTest, TheStartFolderIsBoldAndSetAndUnsetFromTheFolderMenu)
{
    m_frame->FrameOptions().m_strStartFolder = (m_fav + "zoo\\").c_str();  // compared without case
    Open();
    HTREEITEM zoo = Find("Zoo"), alpha = Find("Alpha");
    EXPECT_EQ(zoo, Tree().m_hStartItem);
    EXPECT_EQ((UINT)TVIS_BOLD, Tree().GetItemState(zoo, TVIS_BOLD));
    EXPECT_EQ(0u, Tree().GetItemState(alpha, TVIS_BOLD));
    char text[64] = "";
    HMENU menu = Tree().BuildItemMenu(zoo);
    GetMenuStringA(menu, 32867, text, sizeof text, MF_BYCOMMAND);
    DestroyMenu(menu);
    EXPECT_STREQ("Unset Startup Folder", text);

    Run(alpha, 32867);
    EXPECT_EQ(alpha, Tree().m_hStartItem);
    EXPECT_EQ((UINT)TVIS_BOLD, Tree().GetItemState(alpha, TVIS_BOLD));
    EXPECT_EQ(0u, Tree().GetItemState(zoo, TVIS_BOLD));
    EXPECT_EQ(m_fav + "Alpha\\", m_frame->FrameOptions().m_strStartFolder.str());
    EXPECT_EQ(m_fav + "Alpha\\", theApp.GetProfileString("Settings", "StartFolder", "").str());
    // The bold item follows a refresh.
    m_panel->Refresh(TRUE);
    alpha = Find("Alpha");
    EXPECT_EQ(alpha, Tree().m_hStartItem);

    Run(alpha, 32867);
    EXPECT_EQ(nullptr, Tree().m_hStartItem);
    EXPECT_EQ(0u, Tree().GetItemState(alpha, TVIS_BOLD));
    EXPECT_EQ("", theApp.GetProfileString("Settings", "StartFolder", "x").str());
}

// ---- the commands of a favorite ----------------------------------------------------------

TEST_F(FavoritesPanelTest, DeleteRemovesTheFileTheItemAndTheRow)
{
    Open();
    Run(Find("News"), 32860);
    EXPECT_FALSE(Exists("News.url"));
    EXPECT_EQ(Names({"Alpha", "Zoo", "b"}), Texts());
    EXPECT_EQ(Names({"Alpha", "Zoo", "b.lnk"}), Rows(GUID_NULL));
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);
    // A shortcut goes the same way.
    Run(Find("b"), 32860);
    EXPECT_FALSE(Exists("b.lnk"));
    EXPECT_EQ(Names({"Alpha", "Zoo"}), Texts());
}

TEST_F(FavoritesPanelTest, CopyUrlPutsTheAddressOnTheClipboard)
{
    Open();
    Run(Find("News"), 32859);
    EXPECT_EQ("http://news.example/", GetClipboardText().str());
}

TEST_F(FavoritesPanelTest, AddToStartupFolderCopiesTheFileWithAnEntryAndRowOfItsOwn)
{
    m_frame->FrameOptions().m_strStartFolder = (m_fav + "Zoo\\").c_str();
    Open();
    HTREEITEM zoo = Find("Zoo"), news = Find("News");
    HMENU menu = Tree().BuildItemMenu(news);
    EXPECT_EQ(0u, GetMenuState(menu, 32858, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
    Tree().FillFolderItem(zoo);
    const GUID zooId = Tree().GetEntry(zoo)->id;
    Run(news, 32858);
    EXPECT_TRUE(Exists("Zoo\\News.url"));
    EXPECT_TRUE(Exists("News.url"));
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);
    HTREEITEM copy = Find("News", zoo);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(Tree().GetEntry(news), Tree().GetEntry(copy));
    EXPECT_STREQ("http://news.example/", Tree().GetEntry(copy)->url);
    EXPECT_EQ(Names({"inner.url", "News.url"}), Rows(zooId));
    EXPECT_EQ(Names({"Alpha", "Zoo", "b.lnk", "News.url"}), Rows(GUID_NULL)) << "the source's row stays";
    // Not over an existing file, and no second item.
    Run(news, 32858);
    EXPECT_EQ(Names({"inner", "News"}), Texts(zoo));
    // Each entry is freed once, with its item.
    m_panel->Refresh(TRUE);
    m_panel->Clear();
    EXPECT_TRUE(HeapsIntact());

    // Without a start folder the command is offered greyed.
    m_frame->FrameOptions().m_strStartFolder.Empty();
    m_panel->Refresh(TRUE);
    menu = Tree().BuildItemMenu(Find("News"));
    EXPECT_EQ((UINT)MF_GRAYED, GetMenuState(menu, 32858, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

TEST_F(FavoritesPanelTest, ResetOrderForgetsTheSystemOrderAndEmptiesTheFolderUntilItOpensAgain)
{
    const std::string key = std::string(kOrderKey) + "Zoo";
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                                             nullptr));
    const BYTE order[] = {1, 2, 3, 4};
    RegSetValueExA(h, "Order", 0, REG_BINARY, order, sizeof order);
    RegSetValueExA(h, "Other", 0, REG_BINARY, order, sizeof order);
    Open();
    HTREEITEM zoo = Find("Zoo");
    Tree().FillFolderItem(zoo);
    Tree().Expand(zoo, TVE_EXPAND);
    Run(zoo, 32981);
    EXPECT_NE(ERROR_SUCCESS, RegQueryValueExA(h, "Order", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(h, "Other", nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(h);
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    EXPECT_EQ(nullptr, Tree().GetChildItem(zoo));
    EXPECT_EQ(0u, Tree().GetItemState(zoo, TVIS_EXPANDED));
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);
    EXPECT_EQ(Names({"inner.url"}), Rows(Tree().GetEntry(zoo)->id)) << "the rows stay";
    Tree().FillFolderItem(zoo);
    EXPECT_EQ(Names({"inner"}), Texts(zoo));
}

TEST_F(FavoritesPanelTest, TheAddressOfTheFavoriteUnderThePointerGoesToTheStatusBar)
{
    Url("Other.url", "http://other.example/");
    Open();
    MSG msg;
    while (PeekMessageA(&msg, m_frame->m_hWnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE)) DispatchMessageA(&msg);
    RECT rc;
    struct Case
    {
        const char* item;
        const char* status;  // null: none
    } cases[] = {{"News", "http://news.example/"}, {"News", nullptr}, {"Zoo", nullptr},
                 {"Other", "http://other.example/"}, {"News", "http://news.example/"}};
    for (const Case& c : cases) {
        Tree().GetItemRect(Find(c.item), &rc, TRUE);
        Tree().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 2, (rc.top + rc.bottom) / 2));
        std::string shown;
        if (PeekMessageA(&msg, m_frame->m_hWnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_NOREMOVE) &&
            msg.wParam == IM_STATUS_TEXT)
            shown = (const char*)msg.lParam;
        while (PeekMessageA(&msg, m_frame->m_hWnd, WM_FRAME_INTERNAL, WM_FRAME_INTERNAL, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(c.status ? c.status : "", shown) << c.item;
    }
}

// ---- renaming -------------------------------------------------------------------------------

// Types a new label into the tree's editor and ends the edit as Enter does.
void TypeLabel(CFavoritesTree& tree, HTREEITEM item, const char* text)
{
    tree.m_hContextItem = item;
    tree.RunCommand(32989);
    HWND edit = (HWND)tree.SendMessage(TVM_GETEDITCONTROL);
    ASSERT_NE(nullptr, edit);
    SetWindowTextA(edit, "");
    for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, (BYTE)*c, 1);
    tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE);
}

TEST_F(FavoritesPanelTest, RenamingChangesTheFileTheRowAndTheText)
{
    Open();
    struct Case
    {
        const char* item;
        const char* typed;
        const char* text;
        const char* file;  // the name on disk and in the row afterwards
    } cases[] = {
        {"News", "  Daily ", "Daily", "Daily.url"},
        {"b", "Shortcut", "Shortcut", "Shortcut.lnk"},
        {"Zoo", "Garden", "Garden", "Garden"},
    };
    for (const Case& c : cases) {
        TypeLabel(Tree(), Find(c.item), c.typed);
        EXPECT_NE(nullptr, Find(c.text)) << c.typed;
        EXPECT_TRUE(Exists(c.file)) << c.file;
        EXPECT_STREQ(c.file, Tree().GetEntry(Find(c.text))->urlname);
    }
    EXPECT_FALSE(Exists("News.url"));
    EXPECT_FALSE(Exists("Zoo"));
    EXPECT_TRUE(Exists("Garden\\inner.url"));
    EXPECT_EQ(Names({"Alpha", "Garden", "Shortcut.lnk", "Daily.url"}), Rows(GUID_NULL));
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);
    // The new names keep their places after a refresh.
    m_panel->Refresh(TRUE);
    EXPECT_EQ(Names({"Alpha", "Garden", "Shortcut", "Daily"}), Texts());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FavoritesPanelTest, ABadNameOrAFailedRenameKeepsTheOldNameEverywhere)
{
    Url("Taken.url", "http://taken.example/");
    Open();
    struct Case
    {
        const char* typed;
        bool message;
    } cases[] = {
        {"a/b", true}, {"a\\b", true}, {"x:y", true}, {"why?", true}, {"star*", true}, {"q\"uote", true},
        {"<less", true}, {"more>", true}, {"pi|pe", true}, {"CON", true}, {"com1", true}, {"lpt9.txt", true},
        {"Taken", false},  // the file exists: the rename fails
    };
    for (const Case& c : cases) {
        m_messages.clear();
        TypeLabel(Tree(), Find("News"), c.typed);
        HTREEITEM news = Find("News");
        ASSERT_NE(nullptr, news) << c.typed;
        EXPECT_TRUE(Exists("News.url")) << c.typed;
        EXPECT_STREQ("News.url", Tree().GetEntry(news)->urlname) << c.typed;
        EXPECT_EQ(c.message, !m_messages.empty()) << c.typed;
    }
    EXPECT_EQ(Names({"Alpha", "Zoo", "b.lnk", "News.url", "Taken.url"}), Rows(GUID_NULL));
    EXPECT_EQ(0, m_frame->Favorites().m_nFavoritesChanged);
    // Names with GBK trail bytes that look like the refused characters are fine.
    TypeLabel(Tree(), Find("News"), "乗亅");
    EXPECT_TRUE(Exists("乗亅.url"));
}

TEST_F(FavoritesPanelTest, ReadOnlyNamesAreNeitherRenamedNorDragged)
{
    Folder("360浏览器");
    Url("360浏览器\\x.url", "http://x.example/");
    Folder("我的移动收藏夹");
    Open();
    HTREEITEM browser = Find("360浏览器"), mobile = Find("我的移动收藏夹");
    ASSERT_NE(nullptr, browser);
    for (HTREEITEM item : {browser, mobile}) {
        m_messages.clear();
        Tree().m_hContextItem = item;
        Tree().RunCommand(32989);
        EXPECT_EQ(nullptr, (HWND)Tree().SendMessage(TVM_GETEDITCONTROL));
        EXPECT_EQ(Names({"对不起，不能修改此名称，因为它是只读的，"}), m_messages);
    }
    Tree().FillFolderItem(browser);
    HTREEITEM inside = Find("x", browser);
    EXPECT_TRUE(Tree().IsReadOnlyItem(inside));
    EXPECT_FALSE(Tree().IsReadOnlyName(inside));
    EXPECT_FALSE(Tree().IsReadOnlyItem(Find("Zoo")));
    // Their menus lose the commands that would change them; the upload shows on the mobile one.
    HMENU menu = Tree().BuildItemMenu(browser);
    EXPECT_EQ(-1, (int)GetMenuState(menu, 32989, MF_BYCOMMAND));
    EXPECT_EQ(-1, (int)GetMenuState(menu, 32981, MF_BYCOMMAND));
    EXPECT_EQ(-1, (int)GetMenuState(menu, 33257, MF_BYCOMMAND));
    DestroyMenu(menu);
    menu = Tree().BuildItemMenu(mobile);
    EXPECT_NE(-1, (int)GetMenuState(menu, 33257, MF_BYCOMMAND));
    DestroyMenu(menu);
    menu = Tree().BuildItemMenu(inside);
    EXPECT_EQ(-1, (int)GetMenuState(menu, 32860, MF_BYCOMMAND));
    DestroyMenu(menu);
    // Nothing moves into them.
    m_messages.clear();
    EXPECT_FALSE(Tree().DropItem(Find("News"), browser, TRUE, FALSE));
    EXPECT_EQ(Names({"对不起不能移动到此收藏夹，此收藏夹是只读的!!!"}), m_messages);
    EXPECT_TRUE(Exists("News.url"));
    // Into the mobile favorites: asked about the upload, moved whatever the answer.
    m_messages.clear();
    EXPECT_TRUE(Tree().DropItem(Find("News"), Find("我的移动收藏夹"), TRUE, FALSE));
    EXPECT_EQ(Names({"是否立即上传到服务器？"}), m_messages);
    EXPECT_TRUE(Exists("我的移动收藏夹\\News.url"));
}

// ---- drops ----------------------------------------------------------------------------------

TEST_F(FavoritesPanelTest, ADropIntoAFolderMovesAndWithCtrlCopies)
{
    Open();
    HTREEITEM zoo = Find("Zoo");
    Tree().FillFolderItem(zoo);
    const GUID zooId = Tree().GetEntry(zoo)->id;

    // A copy: its own item, entry and row; the source and its row stay.
    FavoriteEntry* source = Tree().GetEntry(Find("News"));
    ASSERT_TRUE(Tree().DropItem(Find("News"), zoo, TRUE, TRUE));
    EXPECT_TRUE(Exists("News.url"));
    EXPECT_TRUE(Exists("Zoo\\News.url"));
    EXPECT_EQ(Names({"inner", "News"}), Texts(zoo));
    EXPECT_EQ(source, Tree().GetEntry(Find("News")));
    EXPECT_NE(source, Tree().GetEntry(Find("News", zoo)));
    EXPECT_EQ(Names({"inner.url", "News.url"}), Rows(zooId));
    EXPECT_EQ(Names({"Alpha", "Zoo", "b.lnk", "News.url"}), Rows(GUID_NULL));
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);

    // A move: the file and the row go, the item's entry goes with it.
    source = Tree().GetEntry(Find("b"));
    ASSERT_TRUE(Tree().DropItem(Find("b"), Find("Alpha"), TRUE, FALSE));
    EXPECT_FALSE(Exists("b.lnk"));
    EXPECT_TRUE(Exists("Alpha\\b.lnk"));
    EXPECT_EQ(nullptr, Find("b"));
    const GUID alphaId = Tree().GetEntry(Find("Alpha"))->id;
    EXPECT_EQ(Names({"b.lnk"}), Rows(alphaId));
    EXPECT_EQ(Names({"Alpha", "Zoo", "News.url"}), Rows(GUID_NULL));

    // A folder moves into another folder with its contents.
    ASSERT_TRUE(Tree().DropItem(Find("Zoo"), Find("Alpha"), TRUE, FALSE));
    EXPECT_TRUE(Exists("Alpha\\Zoo\\inner.url"));
    EXPECT_EQ(Names({"Alpha", "News"}), Texts());
    // Nothing moves into itself.
    HTREEITEM alpha = Find("Alpha");
    Tree().FillFolderItem(alpha);
    EXPECT_FALSE(Tree().DropItem(alpha, Find("Zoo", alpha), TRUE, FALSE));
    EXPECT_TRUE(Exists("Alpha\\Zoo"));

    // The tree, refreshed, shows what is on disk, and every entry is freed once.
    m_panel->Refresh(TRUE);
    EXPECT_EQ(Names({"Alpha", "News"}), Texts());
    m_panel.reset();
    EXPECT_TRUE(HeapsIntact());
}

TEST_F(FavoritesPanelTest, ADropInTheSameFolderReordersItemsAndRows)
{
    Open();
    // News after Alpha: Alpha, News, Zoo, b.
    ASSERT_TRUE(Tree().DropItem(Find("News"), Find("Alpha"), FALSE, FALSE));
    EXPECT_EQ(Names({"Alpha", "News", "Zoo", "b"}), Texts());
    EXPECT_TRUE(Exists("News.url"));
    EXPECT_EQ(Names({"Alpha", "News.url", "Zoo", "b.lnk"}), Rows(GUID_NULL));
    // Alpha down after Zoo, by the positions the first move left in the items.
    ASSERT_TRUE(Tree().DropItem(Find("Alpha"), Find("Zoo"), FALSE, FALSE));
    EXPECT_EQ(Names({"News", "Zoo", "Alpha", "b"}), Texts());
    EXPECT_EQ(Names({"News.url", "Zoo", "Alpha", "b.lnk"}), Rows(GUID_NULL));
    m_panel->Refresh(TRUE);
    EXPECT_EQ(Names({"News", "Zoo", "Alpha", "b"}), Texts());
}

// ---- the rules of a drag -------------------------------------------------------------------

TEST(FavoritesTreeRules, TheDropTargetFollowsTheHalfOfTheItemUnderTheCursor)
{
    HTREEITEM a = (HTREEITEM)1, b = (HTREEITEM)2, prev = (HTREEITEM)3, parent = (HTREEITEM)4;
    struct Case
    {
        HTREEITEM under, above;
        BOOL firstRoot;
        HTREEITEM previous, parent;
        HTREEITEM target;
        BOOL into, highlight;
    } cases[] = {
        {a, a, FALSE, prev, parent, a, TRUE, TRUE},          // lower half: into or onto A
        {a, b, FALSE, prev, parent, prev, FALSE, FALSE},     // upper half: after the item before A
        {a, b, FALSE, prev, nullptr, prev, FALSE, FALSE},    // the same at the root
        {a, b, FALSE, nullptr, parent, parent, TRUE, FALSE}, // upper half of a first child: into its parent
        {a, nullptr, TRUE, nullptr, nullptr, a, TRUE, TRUE}, // the first root item: always A
        {a, b, FALSE, nullptr, nullptr, nullptr, FALSE, FALSE},
        {nullptr, nullptr, FALSE, nullptr, nullptr, nullptr, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        FavoritesDropChoice choice = ChooseFavoritesDropTarget(c.under, c.above, c.firstRoot, c.previous, c.parent);
        const int row = (int)(&c - cases);
        EXPECT_EQ(c.target, choice.target) << row;
        EXPECT_EQ(c.into, choice.into) << row;
        EXPECT_EQ(c.highlight, choice.highlight) << row;
    }
}

TEST(FavoritesTreeRules, TheTreeScrollsFasterTheFurtherTheCursorIsBeyondTheEdge)
{
    struct Case
    {
        int distance, ticks;
    } cases[] = {
        {-10, 0}, {-30, 0}, {-9, 6}, {0, 6}, {9, 6}, {10, 5}, {29, 5}, {30, 4}, {50, 3},
        {70, 2}, {89, 2}, {90, 1}, {110, 1}, {500, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ticks, FavoritesScrollInterval(c.distance)) << c.distance;
}

TEST(FavoritesTreeRules, FavoriteNames)
{
    struct Case
    {
        const char* name;
        bool ok;
    } cases[] = {{"News", true}, {"a b.c", true}, {"乗亅", true}, {"", false}, {"a/b", false},
                 {"a\\b", false}, {"NUL", false}, {"aux.txt", false}, {"COM0", true}, {"CONSOLE", true}};
    for (const Case& c : cases) EXPECT_EQ(c.ok, IsValidFavoriteName(c.name) != FALSE) << c.name;

    struct PathCase
    {
        const char *path, *expected;
    } paths[] = {{"C:\\Fav\\", "C:\\Fav"}, {"C:\\Fav", "C:\\Fav"}, {"C:\\Fav\\乗", "C:\\Fav\\乗"},
                 {"C:\\乗\\", "C:\\乗"}, {"", ""}};
    for (const PathCase& c : paths) EXPECT_STREQ(c.expected, WithoutTrailingBackslash(c.path)) << c.path;
}

// ---- opening favorites in tabs ----------------------------------------------------------------

class FavoritesPanelTabsTest : public FavoritesPanelTest
{
protected:
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }
    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_savedFavInNew = g_bFavInNewWindow;
        FavoritesPanelTest::SetUp();
    }
    void TearDown() override
    {
        FavoritesPanelTest::TearDown();
        plenqtest::PumpUntil([] { return false; }, 20);
        g_bFavInNewWindow = m_savedFavInNew;
    }
    // The main frame with its tabs.
    CMainFrame* MakeFrame(const std::string& favorites) override
    {
        m_tabs = plenqtest::TabsOnlyFrame::CreateShown("favorites tabs");
        if (!m_tabs) return nullptr;
        m_tabs->FrameOptions().m_strFavPath = favorites.c_str();
        m_tabs->FrameOptions().m_bUseDefaultFavPath = 0;
        return m_tabs;
    }
    // A click on an item as the tree reports it, with the pointer over the item.
    void Click(HTREEITEM item)
    {
        RECT rc = {};
        Tree().GetItemRect(item, &rc, TRUE);
        POINT pt = {rc.left + 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(Tree().m_hWnd, &pt);
        SetCursorPos(pt.x, pt.y);
        NMHDR nm = {Tree().m_hWnd, CFavoritesPaneWnd::kTreeId, NM_CLICK};
        m_panel->m_wndPane.SendMessage(WM_NOTIFY, nm.idFrom, (LPARAM)&nm);
    }
    typedef std::vector<std::string> Urls;
    bool WaitForUrls(const Urls& urls)
    {
        return plenqtest::PumpUntil([&] { return m_tabs->TabUrls() == urls; }, 5000);
    }

    plenqtest::TabsOnlyFrame* m_tabs = nullptr;
    int m_savedFavInNew = 0;
};

TEST_F(FavoritesPanelTabsTest, AClickOpensTheFavoriteInTheActiveTabOrANewOneAndOpensFolders)
{
    Open();
    // No tab yet: a new one either way.
    g_bFavInNewWindow = 0;
    Click(Find("News"));
    EXPECT_TRUE(WaitForUrls({"http://news.example/"})) << m_tabs->TabUrls().size();
    Url("Other.url", "http://other.example/");
    m_panel->Refresh(TRUE);
    // The active tab's page changes.
    Click(Find("Other"));
    EXPECT_TRUE(WaitForUrls({"http://other.example/"})) << m_tabs->TabUrls().size();
    // With FavInNewWindow a tab of its own.
    g_bFavInNewWindow = 1;
    Click(Find("News"));
    EXPECT_TRUE(WaitForUrls({"http://other.example/", "http://news.example/"})) << m_tabs->TabUrls().size();
    // "Open in New Window" from the menu.
    Run(Find("Other"), 32890);
    EXPECT_TRUE(WaitForUrls({"http://other.example/", "http://news.example/", "http://other.example/"}))
        << m_tabs->TabUrls().size();
    // A folder opens and closes.
    HTREEITEM zoo = Find("Zoo");
    Click(zoo);
    EXPECT_EQ(Names({"inner"}), Texts(zoo));
    EXPECT_EQ((UINT)TVIS_EXPANDED, Tree().GetItemState(zoo, TVIS_EXPANDED));
    Click(zoo);
    EXPECT_EQ(0u, Tree().GetItemState(zoo, TVIS_EXPANDED));
}

// ---- real mouse drags ------------------------------------------------------------------------

class FavoritesPanelMouseTest : public FavoritesPanelTest
{
protected:
    POINT ItemPoint(HTREEITEM item, int dy = 0)
    {
        RECT rc = {};
        Tree().GetItemRect(item, &rc, TRUE);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + dy};
        ::ClientToScreen(Tree().m_hWnd, &pt);
        return pt;
    }
    // Presses at a and moves in 8 steps to b; then, still on the input thread, runs `then`.
    // The input comes from another thread: the tree watches a press in a loop of its own
    // until the pointer moves, so messages are pumped here until the input is done.
    void PressAndMove(POINT a, POINT b, const std::function<void()>& then)
    {
        volatile bool done = false;
        plenqtest::SendMouseAt(a);
        plenqtest::PumpMessages(200);
        std::thread input([&] {
            plenqtest::SendMouseAt(a, MOUSEEVENTF_LEFTDOWN);
            Sleep(100);
            for (int i = 1; i <= 8; ++i) {
                plenqtest::SendMouseAt(POINT{a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8});
                Sleep(30);
            }
            then();
            done = true;
        });
        for (DWORD start = GetTickCount(); !done && GetTickCount() - start < 20000;) plenqtest::PumpMessages(20);
        input.join();
    }
    // Presses on from, moves in steps to to (the lower half of its item) and releases there
    // after waitMs, with Ctrl held when copy.
    void Drag(HTREEITEM from, HTREEITEM to, bool copy, DWORD waitMs = 200)
    {
        const POINT b = ItemPoint(to, 3);
        PressAndMove(ItemPoint(from), b, [&] {
            if (copy) KeyPress(VK_CONTROL, 0);
            Sleep(waitMs);
            plenqtest::SendMouseAt(b, MOUSEEVENTF_LEFTUP);
            Sleep(100);
            if (copy) KeyPress(VK_CONTROL, KEYEVENTF_KEYUP);
        });
        plenqtest::PumpMessages(100);
    }
    static void KeyPress(WORD key, DWORD flags)
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = flags;
        SendInput(1, &in, sizeof in);
    }
};

TEST_F(FavoritesPanelMouseTest, DraggingAFavoriteOntoAFolderMovesItAndWithCtrlCopiesIt)
{
    Open();
    Drag(Find("News"), Find("Alpha"), true);
    EXPECT_TRUE(Exists("Alpha\\News.url"));
    EXPECT_TRUE(Exists("News.url")) << "Ctrl copies";
    EXPECT_FALSE(Tree().m_bDragging);
    EXPECT_EQ(nullptr, ::GetCapture());

    Drag(Find("b"), Find("Zoo"), false);
    EXPECT_TRUE(Exists("Zoo\\b.lnk"));
    EXPECT_FALSE(Exists("b.lnk"));
    EXPECT_EQ(nullptr, Find("b"));
    EXPECT_EQ(2, m_frame->Favorites().m_nFavoritesChanged);
}

TEST_F(FavoritesPanelMouseTest, DraggingBelowTheTreeScrollsItDown)
{
    for (int i = 0; i < 60; ++i) Url("Many " + std::to_string(100 + i) + ".url", "http://many.example/");
    Open();
    ASSERT_EQ(0, GetScrollPos(Tree().m_hWnd, SB_VERT));
    RECT rc;
    Tree().GetClientRect(&rc);
    POINT below = {rc.right / 2, rc.bottom + 40};
    ::ClientToScreen(Tree().m_hWnd, &below);
    PressAndMove(ItemPoint(Find("b")), below, [] { Sleep(1500); });
    const int scrolled = GetScrollPos(Tree().m_hWnd, SB_VERT);
    // 40 pixels beyond the edge: a line every 4 ticks of 75 ms, about 5 lines in 1.5 s.
    EXPECT_GE(scrolled, 3);
    EXPECT_LE(scrolled, 8);
    EXPECT_EQ(Tree().GetDropHilightItem(), Tree().m_hDropTarget);
    // Released back over the first visible item: nothing is left of the drag.
    Tree().GetItemRect(Tree().GetFirstVisibleItem(), &rc, TRUE);
    POINT back = {rc.left + 2, rc.top + 2};
    ::ClientToScreen(Tree().m_hWnd, &back);
    plenqtest::SendMouseAt(back, MOUSEEVENTF_LEFTUP);
    plenqtest::PumpMessages(200);
    EXPECT_FALSE(Tree().m_bDragging);
    for (HTREEITEM i : plenqtest::VisibleTreeItems(Tree().m_hWnd))
        EXPECT_EQ(0u, Tree().GetItemState(i, TVIS_DROPHILITED)) << Tree().GetItemText(i).str();
}

TEST_F(FavoritesPanelMouseTest, HoveringADraggedItemOverAFolderForTwoSecondsOpensIt)
{
    Open();
    HTREEITEM zoo = Find("Zoo");
    // Released on the folder before two seconds: it stays closed.
    Drag(Find("News"), zoo, false, 400);
    EXPECT_EQ(nullptr, Tree().GetChildItem(zoo)) << "the folder had not been opened";
    EXPECT_TRUE(Exists("Zoo\\News.url"));
    // Held there for more than two seconds: it opens with its contents.
    Drag(Find("b"), zoo, false, 2600);
    EXPECT_EQ((UINT)TVIS_EXPANDED, Tree().GetItemState(zoo, TVIS_EXPANDED));
    Names inside = Texts(zoo);
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(Names({"News", "b", "inner"}), inside);
}

}  // namespace
