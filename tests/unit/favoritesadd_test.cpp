// Adding and organizing favorites inside a test process: proposed file names, the favorite
// file check, the start-up rewrite of the mobile favorites on a real folder, the reset of the
// system's menu order answered on the real question, and the system's dialogs as this
// platform provides them.
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "controls/OwnerDrawMenu.h"
#include "favorites/FavoritesShell.h"
#include "favorites/FavoritesMenu.h"
#include "favorites/FavoritesDb.h"
#include "frame/MainFrame.h"
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "LanguageFile.h"
#include "FavoritesFrame.h"
#include "InProcessFrame.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

using plenqtest::FileExists;
using plenqtest::ReadFileText;
using plenqtest::WriteFileText;

// ProposeFavoriteFileName turns each character that Windows forbids in file names, and each
// control character, into '_'. It prefixes the device names CON, AUX, COM1-9 and LPT1-9 with '_',
// in any case and also before an extension, but leaves COM0 and longer words like CONSOLE alone.
// It cuts the result to 259 bytes. The double-byte title comes back unchanged, so replacement
// works per character, not per byte.
TEST(FavoriteFileNames, ProposedNamesAreSafeFileNames)
{
    // 300 single-byte characters: the cut keeps exactly 259 of them.
    const std::string longAscii(300, 'x');
    std::string longChinese = "ab";  // two bytes, then characters of two bytes each
    // 2 + 150 × 2 = 302 bytes, with characters starting at even offsets. Byte 258 starts a
    // character whose second byte is 259, so keeping 259 bytes would split it and the expected
    // result stops at 258.
    for (int i = 0; i < 150; ++i) longChinese += "网";
    struct Case
    {
        // The expected name for an empty title is empty, not a placeholder.
        std::string title, expected;
    } cases[] = {
        {"a/b:c", "a_b_c"},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"line\r\nbreak\tend\x7f", "line__break_end_"},
        {"乗亅 GBK trail bytes", "乗亅 GBK trail bytes"},
        {"CON", "_CON"},
        {"com1", "_com1"},
        {"Lpt9.page", "_Lpt9.page"},
        {"aux", "_aux"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"Work", "Work"},
        {"", ""},
        {longAscii, std::string(259, 'x')},
        {longChinese, longChinese.substr(0, 258)},
    };
    // The title is also streamed into the failure message, so a failing case names its input.
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected.c_str(), ProposeFavoriteFileName(c.title.c_str())) << c.title;
}

// IsFavoriteFileInFolder compares paths without case and accepts only a final ".url" extension. A
// ".." segment is not resolved into the folder, and "C:\Favorites" is not treated as lying inside
// "C:\Fav". The folder itself, with or without a trailing backslash, is not a favorite.
TEST(FavoriteFileNames, OnlyUrlFilesInsideTheFolderTakeAnAddress)
{
    const char* folder = "C:\\Fav";
    struct Case
    {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\Fav\\News.url", true},
        {"c:\\fav\\Sub\\A.URL", true},
        {"C:\\Fav\\..\\Windows\\win.url", false},
        {"C:\\Favorites\\A.url", false},
        {"C:\\Other\\A.url", false},
        {"C:\\Fav\\A.lnk", false},
        {"C:\\Fav\\A.url.exe", false},
        {"C:\\Fav", false},
        {"C:\\Fav\\", false},
    };
    // The function returns a BOOL, so it is compared against FALSE rather than taken as bool
    // directly.
    for (const Case& c : cases) EXPECT_EQ(c.inside, IsFavoriteFileInFolder(c.path, folder) != FALSE) << c.path;
    EXPECT_TRUE(IsFavoriteFileInFolder("C:\\Fav\\A.url", "C:\\Fav\\")) << "a folder with a trailing backslash";
}

// ---- mobile favorites ------------------------------------------------------------------------

class MobileFavoritesTest : public ::testing::Test
{
protected:
    // The frame uses a custom favorites path: the temp folder without its trailing backslash. The
    // mobile folder below it keeps the backslash, so file names can be appended directly.
    void SetUp() override
    {
        m_frame.reset(new CMainFrame);
        m_frame->FrameOptions().m_bUseDefaultFavPath = 0;
        m_frame->FrameOptions().m_strFavPath = m_temp.Path().substr(0, m_temp.Path().size() - 1).c_str();
        m_mobile = m_temp.Path() + "我的移动收藏夹\\";
    }
    // Reads one key of an INI-style file in the mobile folder. "(none)" comes back when the key or
    // the file is missing, so an absent value never equals an expected address.
    std::string Value(const std::string& file, const char* section, const char* key)
    {
        char buf[4096] = "";
        GetPrivateProfileStringA(section, key, "(none)", buf, sizeof buf, (m_mobile + file).c_str());
        return buf;
    }

    // Declared first, so it is destroyed last, after the frame that points into it.
    plenqtest::TempFolder m_temp{"plenq_mobilefav"};
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_mobile;
};

TEST_F(MobileFavoritesTest, TheStartRewriteCompletesFavoritesAndLosesNothingOverTwoStarts)
{
    ASSERT_TRUE(CreateDirectoryA(m_mobile.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((m_mobile + "Sub").c_str(), nullptr));
    // The 19 characters of the prefix plus 2081 'q's make a 2100-character address. This file must
    // still come through byte for byte unchanged.
    const std::string longUrl = "http://example.com/" + std::string(2100 - 19, 'q');
    ASSERT_TRUE(WriteFileText(m_mobile + "News.url", "[InternetShortcut]\r\nURL=http://news.example.com/\r\n"));
    ASSERT_TRUE(WriteFileText(m_mobile + "Sub\\A.url", "[InternetShortcut]\r\nURL=http://a.example.com/x?y=1\r\n"));
    // A file without the .url extension is still read as an entry of kind 1, yet it must not be
    // rewritten.
    ASSERT_TRUE(WriteFileText(m_mobile + "notes", "[InternetShortcut]\r\nURL=http://notes/\r\nmy own notes\r\n"));
    ASSERT_TRUE(WriteFileText(m_mobile + "Long.url", "[InternetShortcut]\r\nURL=" + longUrl + "\r\n"));
    // An empty URL is read but not completed.
    ASSERT_TRUE(WriteFileText(m_mobile + "Empty.url", "[InternetShortcut]\r\nURL=\r\n"));
    // Taken before the load, so every file can be compared byte for byte afterwards.
    const auto before = plenqtest::FolderSnapshot(m_mobile);

    m_frame->Favorites().LoadMobileFavorites();

    // What was read: every entry as found, a folder before its contents, one level deeper.
    std::map<std::string, std::pair<int, int>> read;  // name -> kind, depth
    // The list holds untyped pointers, so each record is cast back to its record type.
    for (POSITION p = m_frame->Favorites().m_mobileFavoriteList.GetHeadPosition(); p;) {
        auto* r = (CFavorites::MobileFavoriteRecord*)m_frame->Favorites().m_mobileFavoriteList.GetNext(p);
        read[r->szName] = {r->nKind, r->nDepth};
    }
    // The map is keyed by name, so this checks each entry's kind (0 folder, 1 file) and depth
    // (Sub\A.url at 1). Sub itself sits at depth 0.
    EXPECT_EQ((std::map<std::string, std::pair<int, int>>{{"News.url", {1, 0}},
                                                           {"Sub", {0, 0}},
                                                           {"A.url", {1, 1}},
                                                           {"notes", {1, 0}},
                                                           {"Long.url", {1, 0}},
                                                           {"Empty.url", {1, 0}}}),
              read);

    // The favorites carry the mobile entries; their names and addresses stay.
    for (const std::pair<std::string, std::string>& f :
         {std::make_pair(std::string("News.url"), std::string("http://news.example.com/")),
          std::make_pair(std::string("Sub\\A.url"), std::string("http://a.example.com/x?y=1"))}) {
        EXPECT_EQ(f.second, Value(f.first, "InternetShortcut", "URL")) << f.first;
        EXPECT_EQ(f.second, Value(f.first, "DEFAULT", "BASEURL")) << f.first;
        EXPECT_EQ(f.second + "\\favicon.ico", Value(f.first, "InternetShortcut", "IconFile")) << f.first;
        EXPECT_EQ("1", Value(f.first, "InternetShortcut", "IconIndex")) << f.first;
    }
    // Nothing else was written, renamed or added.
    auto after = plenqtest::FolderSnapshot(m_mobile);
    // before.at throws if a name was missing from the first snapshot, so a vanished file fails
    // loudly.
    for (const char* same : {"notes", "Long.url", "Empty.url", "Sub\\"})
        EXPECT_TRUE(before.at(same) == after[same]) << same << " was changed";
    std::vector<std::string> names;
    for (const auto& e : after) names.push_back(e.first);
    // The snapshot keys sort by byte value, with folders carrying a trailing backslash. That puts
    // "notes" after all the upper-case names and "Sub\" directly before its own file.
    EXPECT_EQ((std::vector<std::string>{"Empty.url", "Long.url", "News.url", "Sub\\", "Sub\\A.url", "notes"}), names);

    // A second start finds everything complete and changes no byte.
    m_frame->Favorites().LoadMobileFavorites();
    // The second load must leave the whole snapshot, names and contents, equal to the first
    // rewrite.
    EXPECT_EQ(after, plenqtest::FolderSnapshot(m_mobile));
}

TEST_F(MobileFavoritesTest, WithoutTheFolderNothingIsMade)
{
    m_frame->Favorites().LoadMobileFavorites();
    EXPECT_TRUE(m_frame->Favorites().m_mobileFavoriteList.IsEmpty());
    // The trailing backslash is stripped so the existence check looks at the folder itself.
    EXPECT_FALSE(FileExists(m_mobile.substr(0, m_mobile.size() - 1)));
}

// ---- the reset of the menu order ------------------------------------------------------------

const char kOrderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\";

// Answers the next message box of this process with a button and remembers its text.
class MessageBoxAnswer
{
public:
    // The thread starts in the constructor, so the object must exist before the call that shows
    // the box. That call blocks in the box's modal loop while this thread finds and answers it.
    // All data members are declared before m_thread, so they are initialized before the thread
    // runs.
    explicit MessageBoxAnswer(int button)
        : m_thread([this, button] {
              HWND box = nullptr;
              plenqtest::WaitFor(
                  [&] {
                      box = FindBox();
                      return box != nullptr;
                  },
                  10000);
              // After 10 seconds without a box, nothing is clicked and the text stays empty.
              if (!box) return;
              char text[512] = "";
              // Reads the box's message from control 0xFFFF, the text the tests compare.
              GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
              m_text = text;
              m_buttonFound = GetDlgItem(box, button) != nullptr;
              // Posted rather than sent, so this thread never waits on the box's own thread. The
              // click ends the box with that button's id.
              PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
          })
    {
    }
    ~MessageBoxAnswer()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    // Joins first, so the text and m_buttonFound are read only after the thread has written them.
    std::string Text()
    {
        if (m_thread.joinable()) m_thread.join();
        return m_text;
    }
    bool m_buttonFound = false;

private:
    // EnumWindows callback over top-level windows. It stops at the first visible "#32770" dialog
    // window of this process and writes it through the LPARAM pointer.
    static BOOL CALLBACK FindProc(HWND h, LPARAM found)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(h) && plenqtest::ClassName(h) == "#32770") {
            *(HWND*)found = h;
            return FALSE;
        }
        return TRUE;
    }
    static HWND FindBox()
    {
        HWND found = nullptr;
        EnumWindows(FindProc, (LPARAM)&found);
        return found;
    }
    std::string m_text;
    std::thread m_thread;
};

class ResetOrderTest : public ::testing::Test
{
protected:
    // The confirmation texts come from the distributed GB.ini. Menu resource 127 is loaded and
    // turned into owner-draw items under the "MenuMain" section, so the frame has a translated
    // main menu.
    void SetUp() override
    {
        m_language.reset(new plenqtest::LanguageFileLoaded(
            "favadd", ReadFileText(plenqtest::DistFolder() + "GB.ini")));
        m_menu = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(127));
        ASSERT_NE(nullptr, m_menu);
        TranslateOwnerDrawMenu(m_menu, "MenuMain", nullptr);
    }
    void TearDown() override
    {
        if (m_menu) {
            // The owner-draw items' data is freed before the menu handle itself goes away.
            FreeOwnerDrawMenuItems(m_menu, 0);
            DestroyMenu(m_menu);
        }
        m_language.reset();
        // Removes the test's own subkey in case the "Yes" answer never deleted the stored order.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kOrderKey) + "PlenqFavAddTest").c_str());
    }
    HMENU m_menu = nullptr;
    std::unique_ptr<plenqtest::LanguageFileLoaded> m_language;
};

TEST_F(ResetOrderTest, NoKeepsTheStoredOrderAndYesDeletesIt)
{
    HKEY key = nullptr;
    const std::string sub = std::string(kOrderKey) + "PlenqFavAddTest";
    // A stored menu order for an invented folder name, which the reset must either keep or remove.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                             &key, nullptr));
    const BYTE order[] = {1, 2, 3, 4};
    RegSetValueExA(key, "Order", 0, REG_BINARY, order, sizeof order);
    RegCloseKey(key);

    std::unique_ptr<CMainFrame> frame(new CMainFrame);
    plenqtest::FrameMainMenu mainMenu(*frame, m_menu);
    {
        // Each answer lives in its own block, so its destructor joins the thread before the next
        // checks run.
        MessageBoxAnswer answer(IDNO);
        frame->Favorites().OnResetFavoritesOrder();
        EXPECT_EQ("您想重置收藏夹顺序 ?", answer.Text());
        EXPECT_TRUE(answer.m_buttonFound);
    }
    EXPECT_TRUE(plenqtest::RegKeyExists(HKEY_CURRENT_USER, sub));
    // "No" leaves the registry key and the change counter untouched.
    EXPECT_EQ(0, frame->Favorites().m_nFavoritesChanged);
    {
        MessageBoxAnswer answer(IDYES);
        frame->Favorites().OnResetFavoritesOrder();
        EXPECT_EQ("您想重置收藏夹顺序 ?", answer.Text());
    }
    // "Yes" removes the whole Favorites menu-order key, not only the test's subkey, and marks one
    // change.
    EXPECT_FALSE(plenqtest::RegKeyExists(HKEY_CURRENT_USER, kOrderKey));
    EXPECT_EQ(1, frame->Favorites().m_nFavoritesChanged);
}

TEST(MobileFavoritesUpload, ASecondUploadIsTurnedAwayWhileTheFirstIsMarkedAsRunning)
{
    std::unique_ptr<CMainFrame> frame(new CMainFrame);
    frame->FrameOptions().m_bUseDefaultFavPath = 0;
    plenqtest::TempFolder temp("plenq_upload");
    frame->FrameOptions().m_strFavPath = temp.Path().c_str();
    // The first upload runs with no answerer, so it must return without showing a box and leave
    // the running flag set.
    frame->Favorites().OnUploadMobileFavorites();
    EXPECT_EQ(1, frame->Favorites().m_bUploadingMobileFavorites);
    // Created only now, so it answers the refusal that the second upload shows.
    MessageBoxAnswer answer(IDOK);
    frame->Favorites().OnUploadMobileFavorites();
    EXPECT_EQ("正在上传数据，请稍候再操作，谢谢!!!", answer.Text());
    // The refused upload leaves the flag of the first one in place.
    EXPECT_EQ(1, frame->Favorites().m_bUploadingMobileFavorites);
}

// ---- the system's dialogs on this platform ---------------------------------------------------

bool UnderWine()
{
    // ntdll exports wine_get_version only under Wine, so this tells Wine apart from Windows.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(SystemFavoritesShell, MissingDialogsAndHelperAreReportedNotFatal)
{
    // On Windows the real dialogs would open and block the test.
    if (!UnderWine()) GTEST_SKIP() << "the system's own dialogs would open";
    plenqtest::TempFolder temp("plenq_favshell");
    char folder[MAX_PATH] = "", title[MAX_PATH] = "Title";
    lstrcpynA(folder, temp.Path().c_str(), MAX_PATH);
    // This platform exports the add dialog but only raises when it is called: twice, to
    // show that the guard leaves the thread as it was.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(-1, FavoritesShell().AddToFavoritesDialog(nullptr, folder, title, nullptr));
    // IsBadReadPtr on address 1 depends on the thread's structured exception handling, so a TRUE
    // here shows the guard left that handling working.
    EXPECT_TRUE(IsBadReadPtr((void*)1, 4)) << "the thread's own error handling still works";
    // The failed add dialog leaves the title buffer as it was.
    EXPECT_STREQ("Title", title);
    EXPECT_EQ(0, FavoritesShell().OrganizeFavoritesDialog(nullptr, folder));
    IShellUIHelper* helper = FavoritesShell().CreateShellUIHelper();
    EXPECT_EQ(nullptr, helper);
    // Released only if a helper came back despite the expectation, so a failing run does not leak
    // it.
    if (helper) helper->Release();

    // Without the helper object nothing is added and nothing is marked as changed.
    std::unique_ptr<CMainFrame> frame(new CMainFrame);
    // An empty VARIANT and a null address: nothing can be added, and the counter must stay 0
    // afterwards.
    VARIANT v;
    VariantInit(&v);
    frame->AddFavoriteViaShell(nullptr, v);
    frame->Favorites().OnImportFavorites();
    EXPECT_EQ(0, frame->Favorites().m_nFavoritesChanged);
}

// ---- through the stand-in of the shell's helper object ----------------------------------------

// Points the test prefix's class of the shell's helper object at tests/shellhelper's DLL
// (built beside the test) and tells it where to write; everything is put back at the end.
class ShellHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char exe[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string dll = exe;
        // shellhelper.dll is expected in the same folder as the test executable.
        dll = dll.substr(0, dll.find_last_of('\\') + 1) + "shellhelper.dll";
        ASSERT_TRUE(FileExists(dll)) << dll;
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                                 &key, nullptr));
        // The size counts the terminating NUL, as REG_SZ data requires.
        RegSetValueExA(key, "", 0, REG_SZ, (const BYTE*)dll.c_str(), (DWORD)dll.size() + 1);
        // 10 bytes: the nine letters plus the NUL.
        RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, (const BYTE*)"Apartment", 10);
        RegCloseKey(key);
        SetEnvironmentVariableA("PLENQ_SHELLHELPER_LOG", (m_temp / "added.txt").c_str());
        SetEnvironmentVariableA("PLENQ_SHELLHELPER_BOOKMARKS", (m_temp / "bookmarks.htm").c_str());
        m_favorites = m_temp / "Favorites";
        CreateDirectoryA(m_favorites.c_str(), nullptr);
        // The app path is redirected to the temp folder and put back in TearDown.
        m_oldAppPath = theApp.m_strAppPath;
        theApp.m_strAppPath = m_temp.Path().c_str();
        // The frame gets the favorites folder and a Links folder below it.
        m_frame = plenqtest::FavoritesFrame::Create(m_favorites, m_favorites + "\\Links\\");
        ASSERT_NE(nullptr, m_frame);
    }
    void TearDown() override
    {
        // Pending reorder jobs finish before the frame is destroyed and the environment reset.
        WaitForFavoritesOrderJobs(10000);
        if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
        theApp.m_strAppPath = m_oldAppPath;
        SetEnvironmentVariableA("PLENQ_SHELLHELPER_LOG", nullptr);
        SetEnvironmentVariableA("PLENQ_SHELLHELPER_BOOKMARKS", nullptr);
    }
    // Names and URL values of the favorites below the folder ("Sub\\A.url=http://...").
    std::vector<std::string> Favorites(const std::string& folder, const std::string& prefix = "")
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA d;
        HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
        if (h == INVALID_HANDLE_VALUE) return out;
        do {
            std::string name = d.cFileName, path = folder + "\\" + name;
            // In a do-while, continue jumps to the loop condition, so FindNextFileA still advances
            // past "." and "..".
            if (name == "." || name == "..") continue;
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                auto sub = Favorites(path, prefix + name + "\\");
                out.insert(out.end(), sub.begin(), sub.end());
            } else {
                char url[2048] = "";
                GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, path.c_str());
                out.push_back(prefix + name + "=" + url);
            }
        } while (FindNextFileA(h, &d));
        FindClose(h);
        // Sorted at each level and again after merging, so the whole list is in byte order and two
        // runs compare equal.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The texts of the Favorites popup's items after its fixed ones.
    std::vector<std::string> MenuTexts()
    {
        std::vector<std::string> out;
        HMENU menu = m_frame->Favorites().GetFavoritesMenu();
        // Starts after the fixed items. Items that are not owner-draw or carry no text are
        // skipped, and a missing menu gives an empty list.
        for (int i = kFavoritesFixedItems; menu && i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFOA mii = {sizeof mii};
            mii.fMask = MIIM_FTYPE | MIIM_DATA;
            GetMenuItemInfoA(menu, (UINT)i, TRUE, &mii);
            // The owner-draw item's data is the pointer to its text record.
            auto* item = (COwnerDrawMenuItem*)mii.dwItemData;
            if ((mii.fType & MFT_OWNERDRAW) && item && item->m_pszText) out.push_back(item->m_pszText);
        }
        return out;
    }

    static constexpr const char* kServerKey = "CLSID\\{64AB4BB7-111E-11D1-8F79-00C04FC2FBE1}\\InprocServer32";
    plenqtest::TempFolder m_temp{"plenq_shellhelper"};
    plenqtest::RegValueGuard m_server{HKEY_CLASSES_ROOT, kServerKey, ""};
    plenqtest::RegValueGuard m_model{HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel"};
    std::string m_favorites;
    CString m_oldAppPath;
    plenqtest::FavoritesFrame* m_frame = nullptr;
};

TEST_F(ShellHelperTest, ExportedFavoritesComeBackWholeByImport)
{
    ASSERT_TRUE(CreateDirectoryA((m_favorites + "\\Sub").c_str(), nullptr));
    ASSERT_TRUE(WriteFileText(m_favorites + "\\News.url", "[InternetShortcut]\r\nURL=http://news.example.com/\r\n"));
    // A non-ASCII file name and an address with a query must both survive export and import.
    ASSERT_TRUE(WriteFileText(m_favorites + "\\新闻.url", "[InternetShortcut]\r\nURL=http://xinwen.example.com/a?b=1\r\n"));
    ASSERT_TRUE(WriteFileText(m_favorites + "\\Sub\\A.url", "[InternetShortcut]\r\nURL=http://a.example.com/\r\n"));
    const std::vector<std::string> prepared = Favorites(m_favorites);
    ASSERT_EQ(3u, prepared.size());

    // This command must write the bookmarks file without counting a change.
    m_frame->SendMessage(WM_COMMAND, 32806, 0);
    ASSERT_TRUE(FileExists(m_temp / "bookmarks.htm")) << "the export wrote the bookmarks file";
    EXPECT_EQ(0, m_frame->Favorites().m_nFavoritesChanged) << "an export changes no favorite";

    // The folder is emptied completely, so whatever the import brings back is its own work.
    plenqtest::DeleteTree(m_favorites);
    ASSERT_TRUE(CreateDirectoryA(m_favorites.c_str(), nullptr));
    ASSERT_TRUE(Favorites(m_favorites).empty());
    m_frame->SendMessage(WM_COMMAND, 32804, 0);
    // Same names in the same folders with the same addresses as before the export.
    EXPECT_EQ(prepared, Favorites(m_favorites));
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);

    // The rebuild that the change asks for lists them.
    m_frame->SendMessage(WM_FAVORITES_CHANGED, 1, 0);
    EXPECT_EQ((std::vector<std::string>{"Sub", "News", "新闻"}), MenuTexts());
}

TEST_F(ShellHelperTest, TheShellsAddDialogGetsTheAddressAndTitle)
{
    // The BSTRs are freed only after the call returns.
    BSTR address = SysAllocString(L"http://example.com/a");
    VARIANT title;
    VariantInit(&title);
    title.vt = VT_BSTR;
    title.bstrVal = SysAllocString(L"Title");
    m_frame->AddFavoriteViaShell(address, title);
    VariantClear(&title);
    SysFreeString(address);
    EXPECT_EQ("http://example.com/a\tTitle\n", ReadFileText(m_temp / "added.txt"));
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);
}

// ---- adding a tab's page ----------------------------------------------------------------------

// Stands in for the system's dialogs: records what the add dialog was given and answers it.
class RecordingShell : public IFavoritesShell
{
public:
    // Records every argument. For answer 1 it writes chosenPath into the folder buffer, at most
    // MAX_PATH bytes, as the path the dialog returns. The tests use 1 for confirmed, 0 for
    // cancelled and -1 for no dialog.
    int AddToFavoritesDialog(HWND owner, char* folder260, char* title260, LPITEMIDLIST folder) override
    {
        ++addCalls;
        givenOwner = owner;
        givenFolder = folder260;
        givenTitle = title260;
        givenIdList = folder != nullptr;
        if (answer == 1) lstrcpynA(folder260, chosenPath.c_str(), MAX_PATH);
        return answer;
    }
    int OrganizeFavoritesDialog(HWND, char* folder260) override
    {
        organizedFolder = folder260;
        return organizeAnswer;
    }
    // Counts every request. With useStandIn it loads shellhelper.dll directly and asks its
    // DllGetClassObject for the class factory, so no registry entry is needed; otherwise it
    // returns no helper.
    IShellUIHelper* CreateShellUIHelper() override
    {
        ++helperCalls;
        if (!useStandIn) return nullptr;
        // The stand-in of tests/shellhelper, made straight from its DLL.
        typedef HRESULT(WINAPI * GetClassObjectFn)(REFCLSID, REFIID, void**);
        HMODULE dll = LoadLibraryA("shellhelper.dll");
        auto get = dll ? (GetClassObjectFn)(void*)GetProcAddress(dll, "DllGetClassObject") : nullptr;
        IClassFactory* factory = nullptr;
        IShellUIHelper* helper = nullptr;
        if (get && SUCCEEDED(get(CLSID_ShellUIHelper, IID_IClassFactory, (void**)&factory)) && factory) {
            // The factory is released whether or not the instance was made. A failure leaves
            // helper null.
            factory->CreateInstance(nullptr, IID_IShellUIHelper, (void**)&helper);
            factory->Release();
        }
        return helper;
    }
    bool useStandIn = false;
    int answer = 0, organizeAnswer = 0, addCalls = 0, helperCalls = 0;
    std::string chosenPath, givenFolder, givenTitle, organizedFolder;
    HWND givenOwner = nullptr;
    bool givenIdList = false;
};

class AddPageTest : public ::testing::Test
{
protected:
    // The fake browser is set up once for the whole suite, not per test.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }
    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        m_favorites = m_temp / "Favorites";
        CreateDirectoryA(m_favorites.c_str(), nullptr);
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("favadd");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_strFavPath = m_favorites.c_str();
        m_frame->FrameOptions().m_bUseDefaultFavPath = 0;
        // Every dialog request of the frame goes to the recorder until TearDown restores null.
        m_previous = SetFavoritesShell(&m_shell);
        m_tab = m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest(kPage));
        ASSERT_TRUE(m_tab && m_tab->m_pView);
        // Waits until the tab really shows the page, so the add commands read its address.
        ASSERT_TRUE(plenqtest::PumpUntil([&] { return m_tab->m_pView->GetLocationURL() == kPage; }, 5000));
        // A title that the name proposal turns into "a_b_c".
        m_tab->m_strTitle = "a/b:c";
    }
    void TearDown() override
    {
        SetFavoritesShell(nullptr);
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        // The predicate never holds, so this just pumps messages for 10 ms to let the destroyed
        // window's messages run.
        plenqtest::PumpUntil([] { return false; }, 10);
    }
    std::string Url(const std::string& file)
    {
        char buf[2048] = "";
        GetPrivateProfileStringA("InternetShortcut", "URL", "(none)", buf, sizeof buf, file.c_str());
        return buf;
    }

    static constexpr const char* kPage = "http://page.test/article?id=7";
    plenqtest::TempFolder m_temp{"plenq_addpage"};
    std::string m_favorites;
    RecordingShell m_shell;
    IFavoritesShell* m_previous = nullptr;
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    CChildFrame* m_tab = nullptr;
};

// Each case confirms, cancels or lacks the dialog. An address is written only to a .url inside the
// favorites folder, yet every confirmed case counts one change. The helper object is never asked,
// because the frame uses a custom favorites path.
TEST_F(AddPageTest, TheAddDialogOpensAtTheFolderAndOnlyAFavoriteInsideItTakesTheAddress)
{
    struct Case
    {
        const char* name;
        int answer;
        std::string chosen;  // the path the dialog hands back
        bool written;
        int changed;
    } cases[] = {
        {"confirmed inside", 1, m_favorites + "\\a_b_c.url", true, 1},
        {"confirmed in a sub-folder", 1, m_favorites + "\\Sub\\Page.URL", true, 1},
        {"confirmed outside", 1, m_temp / "outside.url", false, 1},
        {"confirmed up and out", 1, m_favorites + "\\..\\up.url", false, 1},
        {"confirmed not a favorite", 1, m_favorites + "\\page.ini", false, 1},
        {"cancelled", 0, m_favorites + "\\cancelled.url", false, 0},
        {"no dialog on this system", -1, m_favorites + "\\none.url", false, 0},
    };
    CreateDirectoryA((m_favorites + "\\Sub").c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shell.answer = c.answer;
        m_shell.chosenPath = c.chosen;
        // Reset per case, so each case's count stands alone.
        m_frame->Favorites().m_nFavoritesChanged = 0;
        m_frame->SendMessage(WM_COMMAND, 32801, 0);
        EXPECT_EQ(m_favorites, m_shell.givenFolder);
        EXPECT_EQ("a_b_c", m_shell.givenTitle);
        EXPECT_TRUE(m_shell.givenIdList);
        EXPECT_EQ(m_hwnd, m_shell.givenOwner);
        // Cases that must not write check that the chosen file has no URL, so "(none)" comes back.
        EXPECT_EQ(c.written ? kPage : "(none)", Url(c.chosen));
        EXPECT_EQ(c.changed, m_frame->Favorites().m_nFavoritesChanged);
    }
    // One dialog call per case, including the cancelled case and the -1 case.
    EXPECT_EQ(7, m_shell.addCalls);
    EXPECT_EQ(0, m_shell.helperCalls);
}

TEST_F(AddPageTest, TheTabsMenuTitleAndTheShellsOwnDialog)
{
    // A fixed name wins over the page title; the tab menu's command takes the tab it was
    // opened on.
    m_tab->m_strFixedTitle = "My*Name";
    // Makes this tab the current selection before the tab menu command.
    m_frame->Tabs().m_nCurSel = m_frame->FindTabIndex(m_tab);
    m_frame->SendMessage(WM_COMMAND, 32865, 0);
    // '*' becomes '_' in the fixed name.
    EXPECT_EQ("My_Name", m_shell.givenTitle);

    // A tab without a title adds nothing.
    m_tab->m_strFixedTitle = "";
    m_tab->m_strTitle = "";
    m_shell.addCalls = 0;
    m_frame->SendMessage(WM_COMMAND, 32801, 0);
    // With both titles empty the dialog is never opened.
    EXPECT_EQ(0, m_shell.addCalls);

    // With the default favorites folder the shell's helper object is asked instead; without
    // one nothing is marked as changed.
    m_tab->m_strTitle = "Title";
    m_frame->FrameOptions().m_bUseDefaultFavPath = 1;
    m_frame->SendMessage(WM_COMMAND, 32801, 0);
    EXPECT_EQ(0, m_shell.addCalls);
    // The helper was requested once and returned null, so nothing is counted.
    EXPECT_EQ(1, m_shell.helperCalls);
    EXPECT_EQ(0, m_frame->Favorites().m_nFavoritesChanged);

    // The shell's dialog is given the address and the title as a file name.
    m_tab->m_strTitle = "News: a/b";
    m_shell.useStandIn = true;
    // Set only around the command, so no other test writes to this log.
    SetEnvironmentVariableA("PLENQ_SHELLHELPER_LOG", (m_temp / "added.txt").c_str());
    m_frame->SendMessage(WM_COMMAND, 32801, 0);
    SetEnvironmentVariableA("PLENQ_SHELLHELPER_LOG", nullptr);
    // ':' and '/' are both replaced: "News: a/b" becomes "News_ a_b".
    EXPECT_EQ(std::string(kPage) + "\tNews_ a_b\n", ReadFileText(m_temp / "added.txt"));
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);
}

TEST_F(AddPageTest, OrganizeMarksAChangeOnlyWhenTheDialogExists)
{
    m_shell.organizeAnswer = -1;
    m_frame->SendMessage(WM_COMMAND, 32802, 0);
    // The organize dialog is opened on the custom favorites folder.
    EXPECT_EQ(m_favorites, m_shell.organizedFolder);
    // -1 means no dialog, so no change is counted. 0 below still counts one.
    EXPECT_EQ(0, m_frame->Favorites().m_nFavoritesChanged);
    m_shell.organizeAnswer = 0;
    m_frame->SendMessage(WM_COMMAND, 32802, 0);
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);
}

}  // namespace
