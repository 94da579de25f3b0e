// The favorites menus and bars inside a test process: the builder on real folders and a real
// database file, opening targets, column breaks, bar texts, the other browsers' files and the
// menu drag, driven by sending the menu messages (the system menus here never send them).
#include "app/PlenqExplorerApp.h"
#include "favorites/FavoritesDb.h"
#include "favorites/FavoritesMenu.h"
#include "frame/MainFrame.h"
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "FavoritesFrame.h"
#include <sqlite3.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const GUID kRoot = {};

// Converts through the active code page, so expected texts carry the same narrow bytes as the char
// strings in the menu records and file names; a result longer than the 511 usable bytes makes the
// conversion fail.
std::string Ansi(const wchar_t* text)
{
    char buf[512] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

class FavoritesMenuTest : public ::testing::Test
{
protected:
    // Each test gets a fresh favorites folder inside a temporary program folder, and the frame is
    // built on it. The static counter keeps folder names apart between tests of one process, e.g.
    // process 1234 running its second test uses "PlenqFavMenu1234_2\".
    void SetUp() override
    {
        m_program.reset(new plenqtest::TempFolder("plenq_favmenu"));
        static int s_counter = 0;
        char name[64];
        sprintf(name, "PlenqFavMenu%lu_%d\\", GetCurrentProcessId(), ++s_counter);
        m_favorites = m_program->Path() + name;
        CreateDirectoryA(m_favorites.c_str(), nullptr);
        // The app path is redirected to the temporary folder and put back in TearDown, so anything
        // placed under the program's own path lands in the throwaway folder.
        m_oldAppPath = theApp.m_strAppPath;
        theApp.m_strAppPath = m_program->Path().c_str();
        CFavoritesDb::ResetRunState();
        // m_favorites ends in a backslash; the frame gets the folder without it, plus the links
        // folder inside it.
        m_frame = plenqtest::FavoritesFrame::Create(m_favorites.substr(0, m_favorites.size() - 1),
                                                    m_favorites + "Links\\");
        ASSERT_NE(nullptr, m_frame);
    }
    void TearDown() override
    {
        // Background reorder jobs are waited for first, so none still touches the frame or the
        // temporary folder when those go away.
        WaitForFavoritesOrderJobs(10000);
        if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
        theApp.m_strAppPath = m_oldAppPath;
        // Released last, after the app path points back to its old value.
        m_program.reset();
    }

    // The name is relative to the favorites folder and may include a subfolder such as
    // "Zoo\\inner.url", whose folder must already exist. A failed ASSERT here returns only from
    // this helper, not from the test.
    void UrlFile(const std::string& name, const std::string& url = "http://example.com/")
    {
        ASSERT_TRUE(plenqtest::WriteFileText(m_favorites + name, "[InternetShortcut]\r\nURL=" + url + "\r\n")) << name;
    }
    void Folder(const std::string& name) { ASSERT_TRUE(CreateDirectoryA((m_favorites + name).c_str(), nullptr)); }

    // Reads the item at a position and returns its owner-draw record from the item data. Items
    // without MFT_OWNERDRAW yield nullptr, and sub and id are filled only when a record is
    // returned.
    static COwnerDrawMenuItem* Record(HMENU menu, int position, HMENU* sub = nullptr, UINT* id = nullptr)
    {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_ID;
        if (!GetMenuItemInfoA(menu, (UINT)position, TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return nullptr;
        if (sub) *sub = mii.hSubMenu;
        if (id) *id = mii.wID;
        return (COwnerDrawMenuItem*)mii.dwItemData;
    }
    // The texts of a menu's owner-drawn items from a position on.
    static std::vector<std::string> Texts(HMENU menu, int from = 0)
    {
        std::vector<std::string> out;
        for (int i = from; i < GetMenuItemCount(menu); ++i) {
            COwnerDrawMenuItem* r = Record(menu, i);
            // Items without a record or text still add an entry, so list positions keep matching
            // menu positions.
            out.push_back(r && r->m_pszText ? r->m_pszText : "(none)");
        }
        return out;
    }
    static std::vector<std::string> BarTexts(CHalvexCustomToolbar& bar)
    {
        std::vector<std::string> out;
        // Buttons are walked by index, but their text is asked for by command id, so each button's
        // idCommand must be unique on the bar.
        for (int i = 0; i < (int)bar.SendMessage(TB_BUTTONCOUNT); ++i) {
            TBBUTTON b = {};
            bar.SendMessage(TB_GETBUTTON, (WPARAM)i, (LPARAM)&b);
            char text[128] = "";
            bar.SendMessage(TB_GETBUTTONTEXTA, (WPARAM)b.idCommand, (LPARAM)text);
            out.push_back(text);
        }
        return out;
    }
    HMENU FavMenu() { return m_frame->Favorites().GetFavoritesMenu(); }

    std::unique_ptr<plenqtest::TempFolder> m_program;
    // Always ends in a backslash, so helper names are simply appended.
    std::string m_favorites;
    plenqtest::FavoritesFrame* m_frame = nullptr;
    CString m_oldAppPath;
};

typedef std::vector<std::string> Names;

// ---- the builder ---------------------------------------------------------------------------

TEST_F(FavoritesMenuTest, TheMenuShowsTheFolderBehindTheFixedFourAndTheBarsItsTopLevel)
{
    // The first four positions hold fixed items from the menu resource; every favorite starts at
    // position 4.
    HMENU menu = FavMenu();
    ASSERT_NE(nullptr, menu);
    // The fixed items of the resource, in order.
    const UINT fixed[] = {32801, 32802, 33248, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fixed[i], GetMenuItemID(menu, i)) << i;
    char text[64] = "";
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("添加到收藏夹(&A)...\tCtrl+D", text);

    Folder("Zoo");
    Folder("Links");
    UrlFile("News.url", "http://news.example/");
    UrlFile("b.url");
    UrlFile(Ansi(L"中文名称很长的收藏夹项目.url"));
    UrlFile("Links\\L1.url");
    UrlFile("Zoo\\inner.url");
    m_frame->Favorites().RebuildFavoritesMenu();
    m_frame->Favorites().RebuildFavoritesMenu();  // a second rebuild replaces, never adds

    // Folders by name (case-sensitive: "Links" before "Zoo"), then files without case.
    EXPECT_EQ((Names{"Links", "Zoo", "b", "News", Ansi(L"中文名称很长的收藏夹项目")}), Texts(menu, 4));
    // The favorites bar: top-level folders and (FavShowUrl) files, cut to 10 bytes on a
    // character boundary; the links bar: the links folder's items.
    Names bar = {"Links", "Zoo", "b", "News", Ansi(L"中文名称很")};
    EXPECT_EQ(bar, BarTexts(m_frame->m_wndFavoritesBar));
    ASSERT_EQ(5, m_frame->Favorites().m_favoritesBarTexts.GetSize());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar[(size_t)i], (const char*)m_frame->Favorites().m_favoritesBarTexts[i]);
    EXPECT_EQ((Names{"L1"}), BarTexts(m_frame->m_wndLinksBar));
    // Folder buttons count from 33300, files take 5120 + their running number.
    EXPECT_EQ(33300, (int)m_frame->m_wndFavoritesBar.SendMessage(TB_COMMANDTOINDEX, 33300) >= 0 ? 33300 : 0);
    // Position 7 is 4 fixed items plus "Links", "Zoo" and "b", i.e. the "News" file.
    UINT newsId = GetMenuItemID(menu, 7);
    EXPECT_GE(newsId, 5120u);
    // FALSE gives the shortcut file's own path; TRUE gives the URL stored inside it.
    EXPECT_STREQ((m_favorites + "News.url").c_str(), m_frame->Favorites().GetMenuItemTarget(newsId, menu, FALSE));
    EXPECT_STREQ("http://news.example/", m_frame->Favorites().GetMenuItemTarget(newsId, menu, TRUE));
    // The records carry the stored positions and the top-level class.
    for (int i = 4; i < GetMenuItemCount(menu); ++i) {
        COwnerDrawMenuItem* r = Record(menu, i);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(i - 4, r->m_nOwner[3]);
        EXPECT_EQ(1, r->m_nOwner[1]);
    }

    // With FavShowUrl off the favorites bar shows only the folders.
    m_frame->FrameOptions().m_bFavShowUrl = 0;
    m_frame->Favorites().RebuildFavoritesMenu();
    EXPECT_EQ((Names{"Links", "Zoo"}), BarTexts(m_frame->m_wndFavoritesBar));
}

TEST_F(FavoritesMenuTest, AFolderFillsOnceWhenFirstOpened)
{
    Folder("F");
    UrlFile("F\\one.url");
    UrlFile("F\\two.url");
    // The rebuild leaves folder "F" as a submenu holding one placeholder item; its contents are
    // read only when the submenu is opened.
    m_frame->Favorites().RebuildFavoritesMenu();
    HMENU sub = nullptr;
    ASSERT_NE(nullptr, Record(FavMenu(), 4, &sub));
    ASSERT_NE(nullptr, sub);
    ASSERT_EQ(1, GetMenuItemCount(sub));
    COwnerDrawMenuItem* holder = nullptr;
    EXPECT_TRUE(IsFavoritesPlaceholder(sub, &holder));
    const int before = m_frame->Favorites().m_nFavoriteNumber;

    // Sends the popup message the system menu would send, with the submenu at position 4 of its
    // parent and not a window menu.
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(4, 0));
    EXPECT_EQ((Names{"one", "two"}), Texts(sub));
    EXPECT_EQ(before + 2, m_frame->Favorites().m_nFavoriteNumber);
    UINT first = GetMenuItemID(sub, 0);
    EXPECT_EQ(5120u + (UINT)before, first) << "ids continue the running number";

    // A second open with the placeholder gone must neither refill the submenu nor advance the
    // running number again.
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(4, 0));
    EXPECT_EQ((Names{"one", "two"}), Texts(sub)) << "opening again does not rebuild";
    EXPECT_EQ(before + 2, m_frame->Favorites().m_nFavoriteNumber);
}

TEST_F(FavoritesMenuTest, FileIdsStayInTheirRange)
{
    for (const char* n : {"a.url", "b.url", "c.url"}) UrlFile(n);
    HMENU menu = CreatePopupMenu();
    int folderButtons = 0;
    // Running number 19455 maps to id 5120 + 19455 = 24575, the highest file id. "b" and "c" would
    // get 24576 and 24577 and are left out, yet the returned number (19458) still counts all three
    // files.
    int next = m_frame->Favorites().BuildFavoritesMenu(m_favorites.c_str(), 19455, menu, FALSE, kRoot, &folderButtons);
    EXPECT_EQ(19458, next);
    ASSERT_EQ(1, GetMenuItemCount(menu)) << "no file item past 24575";
    EXPECT_EQ(24575u, GetMenuItemID(menu, 0));
    // The records hang off the item data, which the menu does not own, so they are freed before
    // the menu is destroyed.
    FreeOwnerDrawMenuItems(menu, 0);
    DestroyMenu(menu);
}

// Counts how often a drag is started. The hook reports a cancelled drag with no effect, so nothing
// is ever moved.
int s_drags = 0;
HRESULT WINAPI CountedDoDragDrop(IDataObject*, IDropSource*, DWORD, DWORD* effect)
{
    ++s_drags;
    *effect = DROPEFFECT_NONE;
    return DRAGDROP_S_CANCEL;
}

// The other browsers' favorites appear read-only: a folder item (and favorites-bar button)
// for each, filled from the file when opened, with no id, no drag and no reorder.
TEST_F(FavoritesMenuTest, AnotherBrowsersFavoritesAreShownReadOnly)
{
    const std::string file = std::string(Get360BookmarksPath());
    ASSERT_FALSE(file.empty());
    // The prefix must not already hold such a file; otherwise the test would overwrite and then
    // delete a real one.
    ASSERT_FALSE(plenqtest::FileExists(file)) << "the prefix has no 360 favorites of its own";
    const std::string folder = file.substr(0, file.rfind('\\'));
    const std::string parent = folder.substr(0, folder.rfind('\\'));
    CreateDirectoryA(parent.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    // Builds one record in the layout read by Read360Bookmarks: 12 bytes of 0xFF, a UTF-16LE title
    // with its terminator, zero padding up to byte 532, then the NUL-ended URL.
    std::string data(12, '\xFF');
    data += std::string("S\0i\0t\0e\0\0\0", 10);
    data.resize(532, '\0');
    data += "http://site.example/";
    data.push_back('\0');
    ASSERT_TRUE(plenqtest::WriteFileText(file, data));
    // The destructor removes the file and both folders, even when an ASSERT below leaves the test
    // early. RemoveDirectoryA succeeds only on empty folders, so it works innermost first.
    struct Cleanup
    {
        std::string file, folder, parent;
        ~Cleanup()
        {
            DeleteFileA(file.c_str());
            RemoveDirectoryA(folder.c_str());
            RemoveDirectoryA(parent.c_str());
        }
    } cleanup{file, folder, parent};

    UrlFile("a.url");
    m_frame->Favorites().RebuildFavoritesMenu();
    HMENU menu = FavMenu();
    ASSERT_EQ((Names{"a", kFolderName360}), Texts(menu, 4));
    HMENU sub = nullptr;
    COwnerDrawMenuItem* folderItem = Record(menu, 5, &sub);
    ASSERT_NE(nullptr, folderItem);
    EXPECT_EQ(kClass360, folderItem->m_nOwner[1]);
    // The folder button's text is the folder name cut to 10 bytes.
    EXPECT_EQ((Names{"a", Ansi(L"360安全浏")}), BarTexts(m_frame->m_wndFavoritesBar));
    m_frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(5, 0));
    ASSERT_EQ((Names{"Site"}), Texts(sub));
    UINT id = GetMenuItemID(sub, 0);
    // A foreign item has no shortcut file, so even with FALSE its target is the URL read from the
    // file.
    EXPECT_STREQ("http://site.example/", m_frame->Favorites().GetMenuItemTarget(id, menu, FALSE));
    // Foreign items carry a negative class, which is what keeps them out of drags and reorders.
    EXPECT_GT(0, Record(sub, 0)->m_nOwner[1]);

    // Neither the folder nor its items start a drag.
    s_drags = 0;
    // Swaps in the counting hook and restores it before any expectation, so later tests see the
    // real drag call. Of the three drags (the foreign folder at 5, its item, and "a" at 4), only
    // "a" may reach the hook.
    CFavorites::DoDragDropProc saved = CFavorites::s_pfnDoDragDrop;
    CFavorites::s_pfnDoDragDrop = CountedDoDragDrop;
    m_frame->SendMessage(WM_MENUDRAG, 5, (LPARAM)menu);
    m_frame->SendMessage(WM_MENUDRAG, 0, (LPARAM)sub);
    m_frame->SendMessage(WM_MENUDRAG, 4, (LPARAM)menu);
    CFavorites::s_pfnDoDragDrop = saved;
    EXPECT_EQ(1, s_drags) << "only the favorite of this folder is dragged";
    // The foreign file must still hold exactly the bytes written above.
    EXPECT_EQ(data, plenqtest::ReadFileText(file));
}

TEST_F(FavoritesMenuTest, TheLinksFolderIsTheNamedOneOrTheFirstUsualName)
{
    const char kToolbarKey[] = "Software\\Microsoft\\Internet Explorer\\Toolbar";
    // The guard restores the registry value after the test, because setName writes and deletes it
    // in the user's hive.
    plenqtest::RegValueGuard guard(HKEY_CURRENT_USER, kToolbarKey, "LinksFolderName");
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // A null name deletes the value. The ASSERT inside returns only from the lambda.
    auto setName = [&](const char* name) {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kToolbarKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                                 &key, nullptr));
        if (name) RegSetValueExA(key, "LinksFolderName", 0, REG_SZ, (const BYTE*)name, (DWORD)strlen(name) + 1);
        else RegDeleteValueA(key, "LinksFolderName");
        RegCloseKey(key);
    };
    const CString root = m_favorites.substr(0, m_favorites.size() - 1).c_str();
    // Folders are added in rising priority, and each step expects the newest better match: no
    // folder gives "", then the last probe, then "Links", then the Ansi(L"链接") name. A
    // LinksFolderName that exists wins over all of them, and one naming a missing folder falls
    // back to the usual names.
    setName(nullptr);
    EXPECT_STREQ("", m_frame->Favorites().FindLinksFolder(root)) << "no links folder";
    Folder("\xDF\x42\xBD\x59");  // the Traditional name in GBK bytes: the last probe
    EXPECT_STREQ((m_favorites + "\xDF\x42\xBD\x59\\").c_str(), m_frame->Favorites().FindLinksFolder(root));
    Folder("Links");
    EXPECT_STREQ((m_favorites + "Links\\").c_str(), m_frame->Favorites().FindLinksFolder(root));
    Folder(Ansi(L"链接"));
    EXPECT_STREQ((m_favorites + Ansi(L"链接") + "\\").c_str(), m_frame->Favorites().FindLinksFolder(root));
    Folder("Mine");
    setName("Mine");
    EXPECT_STREQ((m_favorites + "Mine\\").c_str(), m_frame->Favorites().FindLinksFolder(root)) << "LinksFolderName first";
    setName("Missing");
    EXPECT_STREQ((m_favorites + Ansi(L"链接") + "\\").c_str(), m_frame->Favorites().FindLinksFolder(root));
    // The working directory is put back, so whatever the probes do to it does not carry into later
    // tests.
    SetCurrentDirectoryA(cwd);
}

// ---- opening -----------------------------------------------------------------------------

TEST(FavoritesOpen, TargetsOpenWhereTheyBelong)
{
    const struct
    {
        const char* target;
        BOOL folderOut;
        FavoriteOpenKind kind;
    } rows[] = {
        {"C:\\tools\\run.EXE", FALSE, kOpenShellProgram},
        {"C:\\tools\\run.exe", TRUE, kOpenShellProgram},
        {"C:\\tools\\run.Exe", TRUE, kOpenInBrowser},
        {"file:///C:/data", TRUE, kOpenShellFolder},
        {"file:///C:/data", FALSE, kOpenInBrowser},
        {"file:///C:/data/page.htm", TRUE, kOpenInBrowser},
        {"\\\\server\\share", TRUE, kOpenShellFolder},
        {"shell:Personal", TRUE, kOpenShellFolder},
        {"C:\\", TRUE, kOpenShellFolder},
        {"C:", TRUE, kOpenShellFolder},
        {"d:/", TRUE, kOpenShellFolder},
        {"C:\\Program Files\\dir.", TRUE, kOpenShellFolder},
        {"Cx\\folder", TRUE, kOpenInBrowser},
        {"http://example.com", TRUE, kOpenInBrowser},
        {"http://example.com/page.html", TRUE, kOpenInBrowser},
    };
    for (const auto& r : rows) EXPECT_EQ(r.kind, ClassifyFavoriteTarget(r.target, r.folderOut)) << r.target;
}

// ---- column breaks and bar texts ---------------------------------------------------------

TEST(FavoritesMenuLayout, LongMenusBreakIntoColumns)
{
    const struct
    {
        int count, itemHeight, usable;
        std::vector<int> breaks;
    } rows[] = {
        {8, 20, 200, {}},            // 10 fit, the items and 2 more too
        {9, 20, 200, {}},            // 9 + 2 do not fit, but a break after 9 items would start no column
        {10, 20, 200, {9}},          // the tenth item starts the second column
        {20, 20, 200, {9}},          // the rest (11) fits one column of 10 + 1
        {30, 20, 200, {9, 20}},      // 9, then every 11
        {0, 20, 200, {}},
        {5, 20, 40, {1, 4}},         // 2 per column: first after 1, then every 3
    };
    // Per column = usable / itemHeight (200/20 = 10, 40/20 = 2). Each vector lists the item
    // indices that start a new column: the first column holds one fewer item than that count,
    // later ones one more.
    for (const auto& r : rows) EXPECT_EQ(r.breaks, ComputeColumnBreaks(r.count, r.itemHeight, r.usable)) << r.count;
}

TEST(FavoritesMenuLayout, BarTextsAreCutOnCharacterBoundaries)
{
    const struct
    {
        std::string text;
        int max;
        std::string cut;
    } rows[] = {
        {"abcdefghijkl", 10, "abcdefghij"},
        {"short", 10, "short"},
        {Ansi(L"一二三四五六"), 10, Ansi(L"一二三四五")},
        {"a" + Ansi(L"一二三四五六"), 10, "a" + Ansi(L"一二三四")},
        {"a" + Ansi(L"表表表表表表表表"), 15, "a" + Ansi(L"表表表表表表表")},
    };
    // The last two rows show a double-byte character is never split. "a" plus four characters is 9
    // bytes, and a fifth would need 11 of the 10. "a" plus seven is exactly 15.
    for (const auto& r : rows) EXPECT_EQ(r.cut, std::string(CutBarText(r.text.c_str(), r.max))) << r.text;
}

// ---- drag data -----------------------------------------------------------------------------

HGLOBAL Block(const void* bytes, size_t size)
{
    // No allocation check; the caller owns the block and frees it with GlobalFree.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

TEST(FavoritesDragData, OnlyThisProcesssOwnDragIsRead)
{
    COwnerDrawMenuItem dragging, other;
    const DWORD self = GetCurrentProcessId();
    // A block names a drag by two DWORDs, the process id and then the record's address. It is
    // accepted only when both match the record passed as the running drag.
    const DWORD address = (DWORD)(UINT_PTR)&dragging;
    const struct
    {
        const char* what;
        std::vector<DWORD> words;
        bool accepted;
    } rows[] = {
        {"this process's drag", {self, address}, true},
        {"a bare address (the old four-byte block)", {address}, false},
        {"another process", {self + 4, address}, false},
        {"another item", {self, (DWORD)(UINT_PTR)&other}, false},
        {"zero", {0, 0}, false},
    };
    for (const auto& r : rows) {
        HGLOBAL h = Block(r.words.data(), r.words.size() * sizeof(DWORD));
        EXPECT_EQ(r.accepted ? &dragging : nullptr, FavoritesItemFromBlock(h, &dragging)) << r.what;
        GlobalFree(h);
    }
    DWORD words[2] = {self, address};
    HGLOBAL h = Block(words, sizeof words);
    // Even a block matching this process is refused when no drag item is passed.
    EXPECT_EQ(nullptr, FavoritesItemFromBlock(h, nullptr)) << "no drag running";
    GlobalFree(h);
}

// ---- the other browsers' files -----------------------------------------------------------

std::string FileBytes(const std::string& path) { return plenqtest::ReadFileText(path); }

TEST(ForeignFavorites, A360FileIsReadBoundedAndLeftUnchanged)
{
    plenqtest::TempFolder folder("plenq_360");
    // A 40-byte header comes before the first record.
    std::string data(40, 'x');
    // Writes the title as UTF-16LE by splitting each wchar_t into low and high bytes, pads to 532,
    // appends the URL and pads each complete record to 600 bytes. A truncated record stops halfway
    // through its URL, e.g. 532 + 19 / 2 = 541 bytes for the "Cut" URL, with no terminator before
    // the end of the file.
    auto record = [&](const std::wstring& title, const std::string& url, bool truncate) {
        std::string r(12, '\xFF');
        for (wchar_t c : title) {
            r.push_back((char)(c & 0xFF));
            r.push_back((char)(c >> 8));
        }
        r.append(2, '\0');
        r.resize(532, '\0');
        r += url;
        if (truncate) return r.substr(0, 532 + url.size() / 2);  // the address runs past the end
        r.push_back('\0');
        r.resize(600, '\0');
        return r;
    };
    data += record(L"新闻", "http://news.example/", false);
    data += record(L"Mail", "http://mail.example/", false);
    data += record(L"Cut", "http://cut.example/", true);
    const std::string path = folder / "bookmarks.dat";
    ASSERT_TRUE(plenqtest::WriteFileText(path, data));

    std::vector<ForeignFavorite> items;
    ASSERT_TRUE(Read360Bookmarks(path.c_str(), items));
    // Only the two complete records are read; the one whose address runs past the end is dropped.
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(Ansi(L"新闻"), std::string(items[0].title));
    EXPECT_STREQ("http://news.example/", items[0].url);
    EXPECT_STREQ("Mail", items[1].title);
    EXPECT_STREQ("http://mail.example/", items[1].url);
    // Reading must not write to the file.
    EXPECT_EQ(data, FileBytes(path));
}

TEST(ForeignFavorites, AMaxthonFileIsOpenedReadOnlyAndLeftUnchanged)
{
    // A folder whose name is not ASCII: the path reaches SQLite in UTF-8.
    plenqtest::TempFolder folder("plenq_遨游");
    const std::string path = folder / "favdat.dat";
    {
        wchar_t wide[MAX_PATH] = L"";
        // The narrow path is widened through the active code page and opened with sqlite3_open16,
        // so the non-ASCII folder name reaches SQLite correctly.
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open16(wide, &db));
        // The extra Short table makes the file hold a table the reader never reads.
        sqlite3_exec(db, "CREATE TABLE MyFavNodes(id, pid, kind, title, url); CREATE TABLE Short(a, b);", nullptr,
                     nullptr, nullptr);
        const struct
        {
            const char* kind;
            const wchar_t* title;
            const wchar_t* url;
        } rows[] = {{"1", L"遨游首页", L"http://maxthon.example/"},
                    {"2", L"文件夹", L""},
                    {"1", L"Second", L"http://second.example/"},
                    {"1", nullptr, nullptr}};
        for (const auto& r : rows) {
            sqlite3_stmt* s = nullptr;
            // Every row gets id 1 and pid 0; only kind and the texts differ.
            sqlite3_prepare_v2(db, "INSERT INTO MyFavNodes VALUES (1, 0, ?, ?, ?)", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, r.kind, -1, SQLITE_TRANSIENT);
            if (r.title) sqlite3_bind_text16(s, 2, r.title, -1, SQLITE_TRANSIENT);
            if (r.url) sqlite3_bind_text16(s, 3, r.url, -1, SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }
    const std::string before = FileBytes(path);
    std::vector<ForeignFavorite> items;
    ASSERT_TRUE(ReadMaxthonFavorites(path.c_str(), items));
    ASSERT_EQ(2u, items.size()) << "kind 2 (folders) and rows without texts are skipped";
    EXPECT_EQ(Ansi(L"遨游首页"), std::string(items[0].title));
    EXPECT_STREQ("http://maxthon.example/", items[0].url);
    EXPECT_STREQ("Second", items[1].title);
    EXPECT_EQ(before, FileBytes(path));
    // Besides the unchanged bytes, the absence of a journal file shows no write transaction was
    // started.
    EXPECT_FALSE(plenqtest::FileExists(path + "-journal"));

    // A missing file is not created.
    std::vector<ForeignFavorite> none;
    EXPECT_FALSE(ReadMaxthonFavorites((folder / "missing.dat").c_str(), none));
    EXPECT_FALSE(plenqtest::FileExists(folder / "missing.dat"));
}

// ---- the menu drag -------------------------------------------------------------------------

// Stands in for the system's drag loop: the menu hands out its drop target for the item at
// the drop position, which then sees the drag enter and the drop.
struct MenuDragScript
{
    // The frame that answers WM_MENUGETOBJECT, and the menu and position it is asked about.
    HWND frame;
    HMENU menu;
    UINT dropPosition;
    // The effects the target returned from DragEnter and from Drop, left at DROPEFFECT_NONE if the
    // script never runs.
    DWORD dropped = DROPEFFECT_NONE;
    DWORD entered = DROPEFFECT_NONE;
};
MenuDragScript* g_script = nullptr;

// Asks the frame for the drop target at the top gap of the scripted position, then plays enter,
// over and drop, each starting from the allowed effects. It returns E_FAIL when the frame hands
// out no target, and releases the target it was given.
HRESULT WINAPI ScriptedDoDragDrop(IDataObject* data, IDropSource*, DWORD allowed, DWORD* effect)
{
    MENUGETOBJECTINFO info = {};
    info.dwFlags = MNGOF_TOPGAP;
    info.uPos = g_script->dropPosition;
    info.hmenu = g_script->menu;
    info.riid = (PVOID)&IID_IDropTarget;
    SendMessageA(g_script->frame, WM_MENUGETOBJECT, 0, (LPARAM)&info);
    auto* target = (IDropTarget*)info.pvObj;
    if (!target) return E_FAIL;
    POINTL pt = {10, 10};
    DWORD e = allowed;
    target->DragEnter(data, MK_LBUTTON, pt, &e);
    g_script->entered = e;
    e = allowed;
    target->DragOver(MK_LBUTTON, pt, &e);
    e = allowed;
    target->Drop(data, 0, pt, &e);
    g_script->dropped = e;
    target->Release();
    *effect = e;
    return DRAGDROP_S_DROP;
}

TEST_F(FavoritesMenuTest, DraggingTheThirdFavoriteToTheTopStoresTheNewOrder)
{
    for (const char* n : {"a.url", "b.url", "c.url"}) UrlFile(n);
    m_frame->Favorites().RebuildFavoritesMenu();
    HMENU menu = FavMenu();
    ASSERT_EQ((Names{"a", "b", "c"}), Texts(menu, 4));

    // a, b and c sit at positions 4, 5 and 6. The drag starts at 6 ("c") and drops into the top
    // gap of position 4, so "c" must end first.
    MenuDragScript script = {m_frame->m_hWnd, menu, 4};
    g_script = &script;
    CFavorites::DoDragDropProc saved = CFavorites::s_pfnDoDragDrop;
    CFavorites::s_pfnDoDragDrop = ScriptedDoDragDrop;
    EXPECT_EQ((LRESULT)MND_CONTINUE, m_frame->SendMessage(WM_MENUDRAG, 6, (LPARAM)menu));
    CFavorites::s_pfnDoDragDrop = saved;
    g_script = nullptr;
    EXPECT_EQ((DWORD)DROPEFFECT_MOVE, script.entered);
    EXPECT_EQ((DWORD)DROPEFFECT_MOVE, script.dropped);
    EXPECT_EQ((Names{"c", "a", "b"}), Texts(menu, 4)) << "the menu shows the move at once";

    // The stored order is written by a background job, so it is waited for before the database is
    // read.
    ASSERT_TRUE(WaitForFavoritesOrderJobs(10000));
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);
    CFavoritesDb db;
    db.Init();
    CPtrArray* list = db.ListFolder("", kRoot);
    db.Close();
    ASSERT_NE(nullptr, list);
    Names stored;
    // Stored entries must come back in the new order with order ids 0, 1, 2.
    for (int i = 0; i < list->GetSize(); ++i) {
        auto* e = (FavoriteEntry*)list->GetAt(i);
        stored.push_back(e->urlname);
        EXPECT_EQ(i, e->orderid);
    }
    DeleteFavoriteList(list);
    EXPECT_EQ((Names{"c.url", "a.url", "b.url"}), stored);

    // The rebuild the change asks for shows the stored order.
    m_frame->SendMessage(WM_FAVORITES_CHANGED, 1, 0);
    EXPECT_EQ((Names{"c", "a", "b"}), Texts(menu, 4));
}

TEST_F(FavoritesMenuTest, ForeignDragDataStartsNoReorder)
{
    for (const char* n : {"a.url", "b.url"}) UrlFile(n);
    m_frame->Favorites().RebuildFavoritesMenu();
    HMENU menu = FavMenu();
    // Asks for the drop target directly, with no drag of this process running.
    MENUGETOBJECTINFO info = {};
    info.uPos = 4;
    info.hmenu = menu;
    info.riid = (PVOID)&IID_IDropTarget;
    m_frame->SendMessage(WM_MENUGETOBJECT, 0, (LPARAM)&info);
    auto* target = (IDropTarget*)info.pvObj;
    ASSERT_NE(nullptr, target);

    // A block naming the second item's record, as another instance (or a program) could offer
    // it, while no drag of this process runs.
    COwnerDrawMenuItem* second = Record(menu, 5);
    // The block names this process and a real record, so it is refused only because no drag of
    // this process is running.
    DWORD words[2] = {GetCurrentProcessId(), (DWORD)(UINT_PTR)second};
    COleDataSource source;
    source.CacheGlobalData((CLIPFORMAT)m_frame->Favorites().m_cfFavorites, Block(words, sizeof words));
    IDataObject* data = source.GetDataObject();
    POINTL pt = {0, 0};
    DWORD effect = DROPEFFECT_MOVE;
    target->DragEnter(data, MK_LBUTTON, pt, &effect);
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_MOVE;
    target->Drop(data, 0, pt, &effect);
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, effect);
    target->Release();
    // Waits briefly in case a reorder job had been queued anyway. No change may be counted and the
    // menu keeps its order.
    EXPECT_TRUE(WaitForFavoritesOrderJobs(2000));
    EXPECT_EQ(0, m_frame->Favorites().m_nFavoritesChanged);
    EXPECT_EQ((Names{"a", "b"}), Texts(menu, 4));
}

}  // namespace
