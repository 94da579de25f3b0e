// The side bar's folder and resource panels in a plain parent window: the folder tree over the
// real shell namespace of the test prefix, its type filter and FileTypes, selecting a path,
// deleting the panel while its fill thread runs, and the resource page in the fake control.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "common/FrameSeam.h"
#include "app/PlenqExplorerApp.h"
#include "favorites/FolderPanel.h"
#include "favorites/ResourcePanel.h"
#include "res/resource.h"

using namespace plenqtest;

namespace {

struct Box
{
    std::string text, caption;
    UINT type;
};
std::vector<Box> g_boxes;

int RecordBox(HWND, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

// A folder below C:\ (the test prefix's drive) with a tree of folders and files.
class FolderOnDriveC
{
public:
    FolderOnDriveC()
    {
        m_root = "C:\\plenq_folderpanel_" + std::to_string(GetCurrentProcessId()) + "\\";
        DeleteTree(m_root);
        CreateDirectoryA(m_root.c_str(), nullptr);
    }
    ~FolderOnDriveC() { DeleteTree(m_root); }
    std::string Folder(const std::string& relative)
    {
        std::string path = m_root;
        size_t start = 0;
        while (start < relative.size()) {
            size_t end = relative.find('\\', start);
            if (end == std::string::npos) end = relative.size();
            path += relative.substr(start, end - start) + "\\";
            CreateDirectoryA(path.c_str(), nullptr);
            start = end + 1;
        }
        return path;
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

class PanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(ProgramResources());
        AfxSetResourceHandle(ProgramResources());
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_ini = m_temp / "profile.ini";
        theApp.SetProfilePath(m_ini.c_str());
        m_oldSavePath = theApp.m_strSavePath;
        theApp.m_strSavePath.Empty();
        g_boxes.clear();
        AfxSetMessageBoxHook(RecordBox);
        // The side bar's stand-in: a popup shown without activation.
        m_sideBar.reset(new CWnd);
        ASSERT_TRUE(m_sideBar->CreateEx(0, AfxRegisterWndClass(0), "side bar", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 250,
                                        500, nullptr, nullptr));
        m_sideBar->ShowWindow(SW_SHOWNA);
    }
    void TearDown() override
    {
        m_sideBar.reset();
        AfxSetMessageBoxHook(nullptr);
        theApp.m_strSavePath = m_oldSavePath;
        theApp.SetProfilePath(m_oldProfile.c_str());
        AfxSetResourceHandle(nullptr);
    }

    // A folder panel made as the side bar makes it, its fill started.
    CFolderPanel* NewLoadedFolderPanel()
    {
        CFolderPanel* panel = static_cast<CFolderPanel*>(NewFolderPanel(GetFrameSeam()));
        if (!panel || !panel->Create(m_sideBar.get())) return panel;
        RECT rc;
        m_sideBar->GetClientRect(&rc);
        panel->GetWnd()->MoveWindow(0, 0, rc.right, rc.bottom);
        panel->Load();
        return panel;
    }
    static bool WaitForFill(CFolderPanel* panel)
    {
        return PumpUntil([&] { return !panel->m_wndPane.IsFilling(); }, 30000);
    }
    static std::string SelectedPath(CFolderTree& tree)
    {
        return tree.GetItemPath(tree.GetSelectedItem()).str();
    }
    // The file-system paths of the children of the selected item.
    static std::vector<std::string> SelectedChildren(CFolderTree& tree)
    {
        std::vector<std::string> paths;
        HTREEITEM selected = tree.GetSelectedItem();
        for (HTREEITEM i = selected ? tree.GetChildItem(selected) : nullptr; i; i = tree.GetNextSiblingItem(i))
            paths.push_back(tree.GetItemPath(i).str());
        return paths;
    }

    TempFolder m_temp{"plenq_folderpanel"};
    std::string m_ini, m_oldProfile;
    CString m_oldSavePath;
    std::unique_ptr<CWnd> m_sideBar;
};

// ---- The filter -------------------------------------------------------------------------------

TEST_F(PanelTest, FilterMatchesByTheLastExtension)
{
    struct Case
    {
        const char* filter;
        const char* name;
        BOOL shown;
    } cases[] = {
        {"", "Makefile", TRUE},  // no filter: every file
        {"", "x.hpp", TRUE},
        {"*.txt;*.*", "Makefile", TRUE},  // "*.*" anywhere: every file
        {"*.txt;*.*", "x.hpp", TRUE},
        {kDefaultFileTypes, "A.HTM", TRUE},  // the name's case does not count
        {kDefaultFileTypes, "C:\\Docs\\Read.Me.TXT", TRUE},
        {kDefaultFileTypes, "a.b.txt", TRUE},  // the extension from the last "."
        {kDefaultFileTypes, "a.txt.b", FALSE},
        {kDefaultFileTypes, "Makefile", FALSE},  // no "." at all
        {kDefaultFileTypes, "page.tm", FALSE},   // ".tm;" is not a whole type of the filter
        {"*.c;*.cpp;*.h;", "x.hpp", FALSE},
        {"*.c;*.cpp;*.h;", "x.h", TRUE},
        {"*.c;*.cpp;*.h;", "x.cpp", TRUE},
    };
    CFolderTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.name);
        tree.m_strFilter = c.filter;
        EXPECT_EQ(c.shown, tree.MatchesFilter(c.name));
    }
}

TEST_F(PanelTest, FileTypesAreReadWithTheirSemicolonAndWrittenBack)
{
    struct Case
    {
        const char* stored;  // null: no value
        const char* filter;
    } cases[] = {
        {nullptr, kDefaultFileTypes},
        {"*.txt", "*.txt;"},
        {"*.c;*.h;", "*.c;*.h;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        DeleteFileA(m_ini.c_str());
        if (c.stored) IniWrite(m_ini, "Settings", "FileTypes", c.stored);
        {
            CFolderTree tree;
            EXPECT_EQ(c.filter, tree.m_strFilter.str());
            tree.m_strFilter = "*.bmp;";
        }
        EXPECT_EQ("*.bmp;", IniRead(m_ini, "Settings", "FileTypes"));
    }
}

// ---- The pane -----------------------------------------------------------------------------

TEST_F(PanelTest, FolderPaneHoldsTheFilterButtonAndTreeInItsLayout)
{
    std::unique_ptr<CFolderPanel> panel(static_cast<CFolderPanel*>(NewFolderPanel(GetFrameSeam())));
    ASSERT_TRUE(panel && panel->Create(m_sideBar.get()));
    EXPECT_EQ("目录", panel->GetTitle().str());
    HWND pane = panel->GetWnd()->m_hWnd;
    EXPECT_EQ(m_sideBar->m_hWnd, GetParent(pane));
    EXPECT_EQ(100, GetDlgCtrlID(pane));
    EXPECT_TRUE(IsWindowVisible(pane));

    HWND tree = GetDlgItem(pane, 100), combo = GetDlgItem(pane, 101), toolbar = GetDlgItem(pane, AFX_IDW_TOOLBAR);
    ASSERT_TRUE(tree && combo && toolbar);
    EXPECT_EQ("SysTreeView32", ClassName(tree));
    DWORD treeStyle = (DWORD)GetWindowLongA(tree, GWL_STYLE);
    DWORD wanted = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
    EXPECT_EQ(wanted, treeStyle & (wanted | TVS_EDITLABELS | TVS_FULLROWSELECT));
    EXPECT_FALSE(GetWindowLongA(tree, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    DWORD comboKinds = CBS_DROPDOWNLIST | CBS_LOWERCASE | CBS_UPPERCASE;
    EXPECT_EQ((DWORD)(CBS_DROPDOWN | CBS_LOWERCASE), (DWORD)GetWindowLongA(combo, GWL_STYLE) & comboKinds);
    const char* entries[] = {"*.htm;*.html;*.shtm;*.shtml;*.mht;*.txt;", "*.txt;", "*.htm;*.html;", "*.c;*.cpp;*.h;",
                             "*.bmp;*.jpg;*.gif;*.png;", "*.*"};
    ASSERT_EQ(6, (int)SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(entries[i], plenqtest::ComboItemText(combo, i));
    EXPECT_EQ(SendMessageA(tree, WM_GETFONT, 0, 0), SendMessageA(combo, WM_GETFONT, 0, 0));

    ASSERT_EQ(1, (int)SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    TBBUTTON button = {};
    SendMessageA(toolbar, TB_GETBUTTON, 0, (LPARAM)&button);
    EXPECT_EQ(1, button.idCommand);
    EXPECT_EQ(0, button.iBitmap);
    int cx = 0, cy = 0;
    HIMAGELIST images = (HIMAGELIST)SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0);
    ASSERT_TRUE(images && ImageList_GetIconSize(images, &cx, &cy));
    EXPECT_EQ(13, cx);
    EXPECT_EQ(15, cy);
    EXPECT_EQ(1, ImageList_GetImageCount(images));
    EXPECT_TRUE((DWORD)GetWindowLongA(toolbar, GWL_STYLE) & TBSTYLE_TOOLTIPS);
    NMTTDISPINFOA tip = {};
    tip.hdr = {(HWND)SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0), 1, TTN_GETDISPINFOA};
    SendMessageA(pane, WM_NOTIFY, 1, (LPARAM)&tip);
    ASSERT_TRUE(tip.lpszText);
    EXPECT_STREQ("刷新", tip.lpszText);

    // The layout of a 240 x 400 pane.
    MoveWindow(pane, 0, 0, 240, 400, TRUE);
    auto place = [&](HWND child) {
        RECT rc;
        GetWindowRect(child, &rc);
        MapWindowPoints(nullptr, pane, (POINT*)&rc, 2);
        return std::vector<long>{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    };
    std::vector<long> comboPlace = place(combo);
    comboPlace.resize(3);  // its height is the edit field's
    EXPECT_EQ((std::vector<long>{0, 1, 219}), comboPlace);
    EXPECT_EQ((std::vector<long>{219, 1, 23, 23}), place(toolbar));
    EXPECT_EQ((std::vector<long>{0, 21, 240, 379}), place(tree));
}

// ---- Filling and selecting ------------------------------------------------------------------

TEST_F(PanelTest, FillSelectsTheSaveFolderAndTheFilterChoosesItsFiles)
{
    FolderOnDriveC drive;
    std::string deeper = drive.Folder("Sub\\Deeper");
    for (const char* name : {"a.htm", "b.TXT", "c.bin", "Makefile"}) WriteFileText(deeper + name, "x");
    drive.Folder("Sub\\Deeper\\Inner");
    theApp.m_strSavePath = deeper.c_str();

    std::unique_ptr<CFolderPanel> panel(NewLoadedFolderPanel());
    ASSERT_TRUE(panel && panel->GetWnd()->m_hWnd);
    ASSERT_TRUE(WaitForFill(panel.get()));
    CFolderTree& tree = panel->m_wndPane.m_wndTree;
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(deeper.substr(0, deeper.size() - 1), SelectedPath(tree));
    EXPECT_EQ(kDefaultFileTypes, panel->m_wndPane.m_wndFilter.GetWindowText().str());
    std::string inner = deeper + "Inner";
    EXPECT_EQ((std::vector<std::string>{inner, deeper + "a.htm", deeper + "b.TXT"}), SelectedChildren(tree));
    // The window updates are free again.
    EXPECT_TRUE(LockWindowUpdate(m_sideBar->m_hWnd));
    LockWindowUpdate(nullptr);

    // A typed filter gets its ";" and the tree comes back at the same folder.
    panel->m_wndPane.m_wndFilter.SetWindowText("*.bin");
    panel->m_wndPane.SendMessage(WM_COMMAND, 1);
    EXPECT_EQ("*.bin;", tree.m_strFilter.str());
    EXPECT_EQ(deeper.substr(0, deeper.size() - 1), SelectedPath(tree));
    EXPECT_EQ((std::vector<std::string>{inner, deeper + "c.bin"}), SelectedChildren(tree));

    // A choice of the list takes effect at once.
    panel->m_wndPane.m_wndFilter.SetCurSel(5);
    panel->m_wndPane.SendMessage(WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE),
                                 (LPARAM)panel->m_wndPane.m_wndFilter.m_hWnd);
    EXPECT_EQ("*.*;", tree.m_strFilter.str());
    EXPECT_EQ(5u, SelectedChildren(tree).size());

    // With a virtual item selected the command does nothing, not even take the filter.
    HTREEITEM virtualItem = tree.GetRootItem();
    while (virtualItem && !tree.GetItemPath(virtualItem).IsEmpty()) virtualItem = tree.GetNextSiblingItem(virtualItem);
    ASSERT_TRUE(virtualItem);
    tree.SelectItem(virtualItem);
    panel->m_wndPane.m_wndFilter.SetWindowText("*.txt;");
    panel->m_wndPane.SendMessage(WM_COMMAND, 1);
    EXPECT_EQ("*.*;", tree.m_strFilter.str());
    EXPECT_EQ(virtualItem, tree.GetSelectedItem());

    panel.reset();
    EXPECT_EQ("*.*;", IniRead(m_ini, "Settings", "FileTypes"));
    EXPECT_EQ(0, CFolderTree::LiveRecords());
}

TEST_F(PanelTest, SelectPathWalksDownFromTheDrive)
{
    FolderOnDriveC drive;
    std::string deeper = drive.Folder("Sub\\Deeper");
    std::string data = DistFolder() + "Resource";  // on another drive
    // A name whose second byte is a backslash in code page 936 (誠 is D5 5C) on the way.
    std::string trailByte = drive.Root() + "Sub\\誠";
    ASSERT_TRUE(CreateDirectoryA(trailByte.c_str(), nullptr));
    trailByte += "\\Leaf";
    ASSERT_TRUE(CreateDirectoryA(trailByte.c_str(), nullptr));
    std::string lowerDeeper = deeper;
    CharLowerA(&lowerDeeper[0]);
    struct Case
    {
        std::string path, selected;
    } cases[] = {
        {deeper, deeper.substr(0, deeper.size() - 1)},
        {lowerDeeper.substr(0, lowerDeeper.size() - 1), deeper.substr(0, deeper.size() - 1)},  // case aside
        {data, data},
        {trailByte, trailByte},
        {drive.Root() + "Sub\\Deeper\\Missing", ""},  // a path that does not exist selects nothing
    };
    std::unique_ptr<CFolderPanel> panel(NewLoadedFolderPanel());
    ASSERT_TRUE(panel && panel->GetWnd()->m_hWnd);
    ASSERT_TRUE(WaitForFill(panel.get()));
    CFolderTree& tree = panel->m_wndPane.m_wndTree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        tree.SelectItem(tree.GetRootItem());
        std::string before = SelectedPath(tree);
        tree.SelectPath(c.path.c_str());
        EXPECT_EQ(c.selected.empty() ? before : c.selected, SelectedPath(tree));
    }
    EXPECT_EQ(1u, g_boxes.size());
}

TEST_F(PanelTest, MissingPathsAreReportedAsFolderNotFound)
{
    FolderOnDriveC drive;
    std::string missing = drive.Root() + "gone\\away";
    theApp.m_strSavePath = missing.c_str();
    std::unique_ptr<CFolderPanel> panel(NewLoadedFolderPanel());
    ASSERT_TRUE(panel && panel->GetWnd()->m_hWnd);
    ASSERT_TRUE(WaitForFill(panel.get()));
    // The fill's report shows once the fill thread has gone on.
    PumpUntil([&] { return !g_boxes.empty(); }, 5000);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(missing, g_boxes[0].text);
    EXPECT_EQ("Folder not found", g_boxes[0].caption);
    EXPECT_EQ((UINT)MB_ICONERROR, g_boxes[0].type & MB_ICONMASK);
    // The first root item is still selected; a missing path given directly is reported too.
    EXPECT_EQ(panel->m_wndPane.m_wndTree.GetRootItem(), panel->m_wndPane.m_wndTree.GetSelectedItem());
    panel->m_wndPane.m_wndTree.SelectPath("C:\\plenq_no_such_folder");
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("C:\\plenq_no_such_folder", g_boxes[1].text);
}

// A click reaches the tree as NM_CLICK at the cursor's place: on a file's label it opens the
// file in a tab (FileInNewWindow: a new one) or starts a program, on a folder it opens or
// closes the folder; a virtual item or a click beside the label does nothing.
TEST_F(PanelTest, ClickOpensFilesInTabsStartsProgramsAndTogglesFolders)
{
    TabsOnlyFrame* frame = TabsOnlyFrame::CreateShown("tabs");
    ASSERT_TRUE(frame);
    HWND frameWnd = frame->m_hWnd;
    int oldFileInNewWindow = g_bFileInNewWindow;
    FolderOnDriveC drive;
    std::string deeper = drive.Folder("Sub\\Deeper");
    drive.Folder("Sub\\Deeper\\Inner\\Innermost");
    for (const char* name : {"page.htm", "run.Exe", "start.EXE"}) WriteFileText(deeper + name, "x");
    IniWrite(m_ini, "Settings", "FileTypes", "*.htm;*.exe;");
    theApp.m_strSavePath = deeper.c_str();
    std::unique_ptr<CFolderPanel> panel(NewLoadedFolderPanel());
    ASSERT_TRUE(panel && panel->GetWnd()->m_hWnd);
    ASSERT_TRUE(WaitForFill(panel.get()));
    CFolderTree& tree = panel->m_wndPane.m_wndTree;
    auto itemOf = [&](const std::string& path) -> HTREEITEM {
        for (HTREEITEM i = tree.GetChildItem(tree.GetSelectedItem()); i; i = tree.GetNextSiblingItem(i))
            if (tree.GetItemPath(i).str() == path) return i;
        return nullptr;
    };
    HTREEITEM deeperItem = tree.GetSelectedItem();
    HTREEITEM virtualItem = tree.GetRootItem();
    while (virtualItem && !tree.GetItemPath(virtualItem).IsEmpty()) virtualItem = tree.GetNextSiblingItem(virtualItem);
    ASSERT_TRUE(virtualItem);
    // The addresses that the tabs' controls were sent to.
    auto pages = [&] {
        std::vector<std::string> urls;
        for (HWND control : FakeBrowserDriver::FindBelow(frameWnd)) {
            std::wstring url = FakeBrowserDriver(control).Get("url");
            if (!url.empty()) urls.push_back(CString(url.c_str()).str());
        }
        std::sort(urls.begin(), urls.end());
        return urls;
    };
    // Sends the tree a click at a point of an item's label (or beside it).
    auto click = [&](HTREEITEM item, bool beside) {
        tree.EnsureVisible(item);
        RECT rc = {};
        tree.GetItemRect(item, &rc, TRUE);
        POINT pt = {beside ? rc.right + 30 : (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(tree.m_hWnd, &pt);
        SetCursorPos(pt.x, pt.y);
        PostMessageA(tree.m_hWnd, WM_NULL, 0, 0);  // the message position becomes the cursor's
        PumpMessages(20);
        NMHDR nm = {tree.m_hWnd, 100, (UINT)NM_CLICK};
        panel->m_wndPane.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
        PumpMessages(50);
    };

    struct Case
    {
        std::string path;  // empty: the virtual item
        int fileInNewWindow;
        bool beside;
        std::vector<std::string> pages;  // the tabs' pages afterwards
    } cases[] = {
        {deeper + "page.htm", 1, false, {deeper + "page.htm"}},
        {deeper + "page.htm", 0, false, {deeper + "page.htm"}},  // the active tab's page is replaced
        {deeper + "page.htm", 1, true, {deeper + "page.htm"}},
        {deeper + "run.Exe", 1, false, {deeper + "page.htm", deeper + "run.Exe"}},
        {deeper + "start.EXE", 1, false, {deeper + "page.htm", deeper + "run.Exe"}},  // started instead
        {"", 1, false, {deeper + "page.htm", deeper + "run.Exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.beside ? " beside" : "") + " new window " + std::to_string(c.fileInNewWindow));
        g_bFileInNewWindow = c.fileInNewWindow;
        tree.SelectItem(deeperItem);
        HTREEITEM item = c.path.empty() ? virtualItem : itemOf(c.path);
        ASSERT_TRUE(item);
        UINT expandedBefore = tree.GetItemState(virtualItem, TVIS_EXPANDED) & TVIS_EXPANDED;
        click(item, c.beside);
        std::vector<std::string> shown;
        PumpUntil([&] { return (shown = pages()) == c.pages; }, 3000);
        EXPECT_EQ(c.pages, shown);
        EXPECT_EQ(expandedBefore, tree.GetItemState(virtualItem, TVIS_EXPANDED) & TVIS_EXPANDED);
    }

    // A folder opens and closes.
    tree.SelectItem(deeperItem);
    HTREEITEM inner = itemOf(deeper + "Inner");
    ASSERT_TRUE(inner);
    for (UINT expanded : {(UINT)TVIS_EXPANDED, 0u}) {
        click(inner, false);
        EXPECT_EQ(expanded, tree.GetItemState(inner, TVIS_EXPANDED) & TVIS_EXPANDED);
    }
    g_bFileInNewWindow = oldFileInNewWindow;
    panel.reset();
    if (IsWindow(frameWnd)) frame->DestroyWindow();
    PumpMessages(20);
}

// What the shell menu of a right click held; the menu is closed as soon as it shows.
struct ShellMenuProbe
{
    static int items;  // -1: no menu showed
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND menu = FindWindowA("#32768", nullptr);
        if (!menu || !IsWindowVisible(menu)) return;
        HMENU handle = (HMENU)SendMessageA(menu, MN_GETHMENU, 0, 0);
        items = handle ? GetMenuItemCount(handle) : 0;
        EndMenu();
    }
};
int ShellMenuProbe::items = -1;

// A right click selects the item at the cursor and, on its icon or label, shows the shell's
// own menu for it.
TEST_F(PanelTest, RightClickSelectsTheItemAndShowsItsShellMenu)
{
    FolderOnDriveC drive;
    std::string deeper = drive.Folder("Sub\\Deeper");
    WriteFileText(deeper + "page.htm", "x");
    theApp.m_strSavePath = deeper.c_str();
    std::unique_ptr<CFolderPanel> panel(NewLoadedFolderPanel());
    ASSERT_TRUE(panel && panel->GetWnd()->m_hWnd);
    ASSERT_TRUE(WaitForFill(panel.get()));
    CFolderTree& tree = panel->m_wndPane.m_wndTree;
    HTREEITEM deeperItem = tree.GetSelectedItem();
    HTREEITEM page = tree.GetChildItem(deeperItem);
    ASSERT_TRUE(page);
    ASSERT_EQ(deeper + "page.htm", tree.GetItemPath(page).str());
    for (bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the label" : "on the label");
        tree.SelectItem(deeperItem);
        RECT rc = {};
        tree.GetItemRect(page, &rc, TRUE);
        POINT pt = {beside ? rc.right + 30 : (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(tree.m_hWnd, &pt);
        SetCursorPos(pt.x, pt.y);
        PostMessageA(tree.m_hWnd, WM_NULL, 0, 0);
        PumpMessages(20);
        ShellMenuProbe::items = -1;
        UINT_PTR timer = SetTimer(nullptr, 0, 200, &ShellMenuProbe::Look);
        NMHDR nm = {tree.m_hWnd, 100, (UINT)NM_RCLICK};
        EXPECT_EQ(0, panel->m_wndPane.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm));
        if (beside) PumpMessages(400);
        KillTimer(nullptr, timer);
        EXPECT_EQ(page, tree.GetSelectedItem());
        if (beside)
            EXPECT_EQ(-1, ShellMenuProbe::items);
        else
            EXPECT_GT(ShellMenuProbe::items, 0);
    }
}

// Ends a panel from inside the tree's handling of the n-th item that the fill thread inserts,
// once the thread has its answer: the thread is then halfway through a level, with records
// alive, and goes on sending while the panel goes.
struct MidFill
{
    static HHOOK hook;
    static HWND tree;
    static int itemsLeft;
    static std::function<void()> end;
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPRETSTRUCT* call = (const CWPRETSTRUCT*)lParam;
        if (code == HC_ACTION && call->hwnd == tree && call->message == TVM_INSERTITEMA && call->lResult &&
            --itemsLeft == 0) {
            ReplyMessage(call->lResult);
            end();
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};
HHOOK MidFill::hook;
HWND MidFill::tree;
int MidFill::itemsLeft;
std::function<void()> MidFill::end;

// The fill thread sends its work to the tree and waits for this thread to take it: the panel
// must still go at once, before the fill began or halfway through a level, take the thread's
// messages meanwhile, free every record, give the update lock back and report nothing for the
// fill it stopped.
TEST_F(PanelTest, PanelGoesWhileItsFillRuns)
{
    FolderOnDriveC drive;
    theApp.m_strSavePath = (drive.Root() + "missing").c_str();
    struct Case
    {
        int itemsFirst;  // items filled in before the panel goes
        bool destroySideBarFirst;
    } cases[] = {{0, false}, {3, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.itemsFirst) + (c.destroySideBarFirst ? " side bar destroyed first" : ""));
        CFolderPanel* panel = NewLoadedFolderPanel();
        ASSERT_TRUE(panel && panel->GetWnd()->m_hWnd);
        LONG recordsAtEnd = -1;
        bool fillingAtEnd = false;
        DWORD took = 0;
        auto end = [&] {
            fillingAtEnd = panel->m_wndPane.IsFilling();
            recordsAtEnd = CFolderTree::LiveRecords();
            DWORD start = GetTickCount();
            if (c.destroySideBarFirst) m_sideBar->DestroyWindow();
            delete panel;
            panel = nullptr;
            took = GetTickCount() - start;
        };
        if (c.itemsFirst) {
            MidFill::tree = panel->m_wndPane.m_wndTree.m_hWnd;
            MidFill::itemsLeft = c.itemsFirst;
            MidFill::end = end;
            MidFill::hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &MidFill::Proc, nullptr, GetCurrentThreadId());
            ASSERT_TRUE(MidFill::hook);
            EXPECT_TRUE(PumpUntil([&] { return panel == nullptr; }, 10000));
            UnhookWindowsHookEx(MidFill::hook);
            EXPECT_GE(recordsAtEnd, c.itemsFirst);
        } else {
            end();
        }
        ASSERT_FALSE(panel);
        EXPECT_TRUE(fillingAtEnd);
        EXPECT_LT(took, 10000u);
        EXPECT_EQ(0, CFolderTree::LiveRecords());
        PumpMessages(100);
        EXPECT_TRUE(g_boxes.empty());
        EXPECT_TRUE(LockWindowUpdate(GetDesktopWindow()));
        LockWindowUpdate(nullptr);
        EXPECT_TRUE(AfxWaitForWorkers(5000));
    }
}

// The same in a process of its own under Wine's heap checks, which report a block freed twice
// or written after its end on the error output that this test shares with the run: the
// suite fails a run whose output holds such a report (tests/CMakeLists.txt).
TEST_F(PanelTest, PanelGoesWhileItsFillRunsUnderHeapChecks)
{
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) GTEST_SKIP() << "Wine only";
    char exe[MAX_PATH] = "";
    ASSERT_TRUE(GetModuleFileNameA(nullptr, exe, MAX_PATH));
    std::string log = m_temp / "run.log";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, out);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = std::string("\"") + exe + "\" --gtest_filter=PanelTest.PanelGoesWhileItsFillRuns";
    char oldDebug[256] = "";
    DWORD hadDebug = GetEnvironmentVariableA("WINEDEBUG", oldDebug, sizeof oldDebug);
    SetEnvironmentVariableA("WINEDEBUG", "-all,warn+heap,err+heap");
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessA(exe, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("WINEDEBUG", hadDebug ? oldDebug : nullptr);
    CloseHandle(out);
    ASSERT_TRUE(started);
    DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::string output = ReadFileText(log);
    ASSERT_EQ(WAIT_OBJECT_0, waited);
    EXPECT_EQ(0u, code) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

// ---- The resource panel ----------------------------------------------------------------------

TEST_F(PanelTest, ResourcePanelShowsThePageBesideTheProgramElseABlankPage)
{
    ASSERT_TRUE(FakeBrowserSuite::Ok());
    ProgramFolder program;
    // The module that holds the program's resources decides the folder.
    HMODULE module = LoadLibraryExA(program.Exe().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_TRUE(module);
    AfxSetResourceHandle(module);
    std::string page = program.Path() + "Resource\\resource.htm";
    ASSERT_TRUE(FileExists(page));
    struct Case
    {
        bool pagePresent;
        std::string url;
    } cases[] = {{true, page}, {false, "about:blank"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        if (!c.pagePresent) DeleteFileA(page.c_str());
        std::unique_ptr<CSideBarPanel> panel(NewResourcePanel(GetFrameSeam()));
        ASSERT_TRUE(panel && panel->Create(m_sideBar.get()));
        EXPECT_EQ("资源", panel->GetTitle().str());
        HWND browser = panel->GetWnd()->m_hWnd;
        EXPECT_EQ(m_sideBar->m_hWnd, GetParent(browser));
        EXPECT_EQ(782, GetDlgCtrlID(browser));
        EXPECT_TRUE((DWORD)GetWindowLongA(browser, GWL_STYLE) & WS_CLIPCHILDREN);
        FakeBrowserDriver fake(browser);
        ASSERT_TRUE(fake.Ok());
        panel->Load();
        std::wstring wanted(c.url.begin(), c.url.end());
        EXPECT_TRUE(PumpUntil([&] { return fake.Get("url") == wanted; }, 5000)) << CString(fake.Get("url").c_str()).str();
        panel.reset();
        EXPECT_FALSE(IsWindow(browser));
    }
    AfxSetResourceHandle(ProgramResources());
    FreeLibrary(module);
}

}  // namespace
