// The language chooser: its rows from a Language folder, the file a start loads, and the
// command in a frame of this process with the shipped English.ini: the main menu, the tab and
// rebar menus and the band titles in the new language, and what the menu gets at run time.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <commctrl.h>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "common/Options.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/LanguageMenus.h"
#include "frame/MainFrame.h"
#include "frame/hosts/CleanParts.h"
#include "language/SelectLang.h"
#include "res/clean_res.h"
#include "res/session_res.h"
#include "FavoritesFrame.h"
#include "ScriptedDialog.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

void WriteLanguageFile(const std::string& path, const char* language)
{
    std::string text = "[StringTable]\r\n61365=File\r\n";
    if (language) text = std::string("[Information]\r\nLanguage=") + language + "\r\n" + text;
    ASSERT_TRUE(WriteFileText(path, text));
}

// Writes 300 files, L000.ini to L299.ini, all with the language "Lang" except L007.ini, which has
// no Information section. The list must stop at 255 rows: row 0 for the built-in entry plus 254
// files. The current file L007.ini must still be among them and selected, with an empty language.
TEST(LanguageRows, AtMost254FilesAfterTheBuiltInRowWithTheirLanguages)
{
    TempFolder folder;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        sprintf(name, "L%03d.ini", i);
        WriteLanguageFile(folder / name, i == 7 ? nullptr : "Lang");
    }
    int selected = -1;
    // selected is an out-parameter; starting it at -1 shows that the call sets it.
    std::vector<LanguageRow> rows = ListLanguageRows(folder.Path().c_str(), "Built in", "L007.ini", selected);
    ASSERT_EQ(255u, rows.size());
    EXPECT_EQ("Built in", std::string(rows[0].strFile));
    EXPECT_EQ("", std::string(rows[0].strLanguage));
    // Row 0 is the built-in entry, so a file's row is above 0, and the cast to size_t stays in
    // range.
    ASSERT_GT(selected, 0);
    EXPECT_EQ("L007.ini", std::string(rows[(size_t)selected].strFile));
    EXPECT_EQ("", std::string(rows[(size_t)selected].strLanguage)) << "no Information section";
    // Every other file row carries the language read from its own Information section.
    for (size_t i = 1; i < rows.size(); ++i) {
        if ((int)i == selected) continue;
        EXPECT_EQ("Lang", std::string(rows[i].strLanguage)) << i;
    }

    // No current file, or one that is not there: the built-in row.
    rows = ListLanguageRows(folder.Path().c_str(), "Built in", "", selected);
    EXPECT_EQ(0, selected);
    // The folder path ends in a backslash and does not exist, so only the built-in row comes back,
    // even though a current file name is given.
    rows = ListLanguageRows((folder / "none\\").c_str(), "Built in", "GB.ini", selected);
    EXPECT_EQ(1u, rows.size());
    EXPECT_EQ(0, selected);
}

// The full path, the folder plus the name, comes back only when use is 1 and the name is a plain
// name of an existing file in the folder. Every other case falls back to the default argument: use
// 0 or 2, a missing file, a parent reference, a forward-slash path, a drive-relative name, an
// empty name, a folder with an ini name, and a name not present in the folder.
TEST(LanguageRows, AStartLoadsTheRecordedFileOnlyWhenItIsAPlainNameOfTheFolder)
{
    TempFolder folder;
    WriteLanguageFile(folder / "English.ini", "English");
    // Sub.ini is a directory, so a name that exists but is not a file must be rejected.
    CreateDirectoryA((folder / "Sub.ini").c_str(), nullptr);
    const CString languages = folder.Path().c_str();
    const struct
    {
        int use;
        const char* file;
        bool chosen;
    } cases[] = {
        {1, "English.ini", true},   {0, "English.ini", false}, {2, "English.ini", false},
        {1, "Missing.ini", false},  {1, "..\\English.ini", false}, {1, "sub/English.ini", false},
        {1, "C:English.ini", false}, {1, "", false},            {1, "Sub.ini", false},
        {1, "默认（汉语）", false},
    };
    for (const auto& c : cases) {
        // The default path is never opened; it only shows which branch was taken.
        CString got = ChooseStartLanguageFile(c.use, c.file, languages, "X:\\GB.ini");
        EXPECT_EQ(c.chosen ? std::string(languages + c.file) : std::string("X:\\GB.ini"), std::string(got))
            << c.use << " " << c.file;
    }
}

// ---- The chooser in a frame ---------------------------------------------------------------

// The favorites frame with the hidden menu bar that holds the main menu, the tab menu and the
// rebar's menu, as the program's frame has them.
class LanguageFrame : public FavoritesFrame
{
public:
    // Builds the frame without WS_VISIBLE, then the menu bar. On either failure the window is
    // destroyed and null is returned, so callers must check the result. The fixture's TearDown
    // destroys the window.
    static LanguageFrame* Make()
    {
        auto* frame = new LanguageFrame;
        if (!frame->CreateEx(0, AfxRegisterWndClass(0), "language", WS_POPUP, 0, 0, 900, 400, nullptr, nullptr))
            return nullptr;
        if (!frame->m_wndMenuBar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, RECT{0, 0, 0, 0}, 59392) ||
            !frame->m_wndMenuBar.LoadMenu(127)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The menu bar's menu is the main menu, as the creation makes it.
        HMENU loaded = frame->m_mainMenu.Detach();
        if (loaded) FreeOwnerDrawMenuItems(loaded, 0), ::DestroyMenu(loaded);
        frame->m_mainMenu.Attach(frame->m_wndMenuBar.GetMenu());
        frame->m_hMenuDefault = frame->m_wndMenuBar.GetMenu();
        // Translates the adopted menu under "MenuMain" with the skin's menu images. Then it
        // reloads the tab menu and loads the rebar menu, so all three menus exist before the
        // chooser runs.
        TranslateOwnerDrawMenu(frame->m_mainMenu.m_hMenu, "MenuMain", &frame->Skins().m_imgMenu);
        frame->Tabs().ReloadTabMenu();
        frame->m_menuReBar.LoadMenu(267);
        return frame;
    }
};

// The text an owner-drawn item shows, by command id or, for a popup, by position in parent.
std::string OwnerText(HMENU menu, UINT item, BOOL byPosition)
{
    // Only the type and item data are fetched. The data pointer is read as a COwnerDrawMenuItem.
    // "?" marks an item that is missing, not owner-drawn or without a record, unlike "" for a
    // record with no text.
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoA(menu, item, byPosition, &mii) || !(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData)
        return "?";
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
    return record->m_pszText ? record->m_pszText : "";
}

// The picture of an owner-drawn item in the menu image list; -2 when it is not owner-drawn.
int OwnerImage(HMENU menu, UINT item, BOOL byPosition)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    // -2 keeps "not owner-drawn" apart from any index the image list can hold, including -1.
    if (!GetMenuItemInfoA(menu, item, byPosition, &mii) || !(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData)
        return -2;
    return reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData)->m_nImage;
}

std::string BandText(CMainFrame* frame, UINT band)
{
    // RB_IDTOINDEX returns -1 for an unknown band id, which gives "?".
    int index = (int)frame->m_wndReBar.SendMessage(RB_IDTOINDEX, band);
    if (index < 0) return "?";
    char text[64] = "";
    REBARBANDINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_TEXT;
    info.lpText = text;
    // cch tells the rebar the buffer size, so a title is cut to 63 characters plus the terminator.
    info.cch = sizeof text;
    frame->m_wndReBar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&info);
    return text;
}

// Picks the row of a file in the chooser once its loop runs, and confirms.
std::string g_pickFile;
// The timer callback gets no user data, so the dialog and the wanted choice reach it through these
// globals. RunChooserPicking sets the dialog, and each test sets the choice.
bool g_pickCancel = false;
int g_chooserRows = 0;
CSelectLangDlg* g_chooser = nullptr;
// Runs on a thread timer inside DoModal's loop. Until the dialog window exists it returns without
// killing the timer, so it retries every 30 ms. The row count is recorded before the cancel check,
// so a cancelled run still reports the rows. If no row matches, IDOK is posted anyway with
// whatever selection the dialog had.
void CALLBACK PickInChooser(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND d = g_chooser ? g_chooser->m_hWnd : nullptr;
    if (!d || !IsWindow(d)) return;
    KillTimer(nullptr, id);
    HWND list = GetDlgItem(d, 1040);
    g_chooserRows = ListView_GetItemCount(list);
    if (g_pickCancel) {
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // An empty name picks the built-in row.
    for (int i = 0; i < g_chooserRows; ++i) {
        char text[MAX_PATH] = "";
        ListView_GetItemText(list, i, 0, text, sizeof text);
        // For example, "English.ini" skips row 0 and selects the row whose first column reads
        // English.ini. An empty name matches row 0 only.
        if (i == 0 ? g_pickFile.empty() : g_pickFile == text)
            ListView_SetItemState(list, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    PostMessageA(d, WM_COMMAND, IDOK, 0);
}

// Installed in place of the chooser's run function. g_chooser is set before DoModal so the timer
// can find the window. The timer is killed after DoModal in case the callback never reached its
// own KillTimer. Clearing g_chooser makes a late tick return at once.
INT_PTR RunChooserPicking(CSelectLangDlg& dialog)
{
    g_chooser = &dialog;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, PickInChooser);
    INT_PTR r = dialog.DoModal();
    KillTimer(nullptr, timer);
    g_chooser = nullptr;
    return r;
}

class ChooserFrameTest : public ::testing::Test
{
protected:
    // Saves the app's paths, profile and language state, and points them at a temporary folder.
    // The shipped English.ini is the only file copied into Language, so the chooser lists exactly
    // two rows. The hook is swapped before the frame is made, and GB.ini from the program folder
    // is loaded as the start language.
    void SetUp() override
    {
        ASSERT_NE(nullptr, ProgramResources());
        AfxSetResourceHandle(ProgramResources());
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldAppPath = theApp.m_strAppPath;
        m_oldUserPath = theApp.m_strUserPath;
        m_oldLangFile = theApp.m_strLangFile;
        m_oldLang = g_bLangLoaded;
        theApp.SetProfilePath((m_dir / "PlenqExplorer.ini").c_str());
        theApp.m_strAppPath = m_dir.Path().c_str();
        theApp.m_strUserPath = m_dir.Path().c_str();
        CreateDirectoryA((m_dir / "Language").c_str(), nullptr);
        ASSERT_TRUE(CopyFileA((DistFolder() + "Language\\English.ini").c_str(), (m_dir / "Language\\English.ini").c_str(),
                              FALSE));
        // The start's language: GB.ini of the program folder.
        g_bLangLoaded = 1;
        theApp.m_strLangFile = (DistFolder() + "GB.ini").c_str();
        LoadLanguageFile(theApp.m_strLangFile);
        // Confirms that GB.ini loaded, since later expectations compare against its texts.
        ASSERT_TRUE(g_bLangLoaded);
        m_oldRun = CLanguageChooser::s_pfnRunDialog;
        CLanguageChooser::s_pfnRunDialog = RunChooserPicking;
        m_frame = LanguageFrame::Make();
        ASSERT_TRUE(m_frame);
    }
    // Restores the hook, then destroys the frame and pumps messages, so posted messages are
    // handled before the globals are restored. g_bLangLoaded is set again after
    // LoadLanguageFile(nullptr), so the saved value stands whatever that call leaves.
    void TearDown() override
    {
        CLanguageChooser::s_pfnRunDialog = m_oldRun;
        if (m_frame && IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        PumpMessages(20);
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strAppPath = m_oldAppPath;
        theApp.m_strUserPath = m_oldUserPath;
        theApp.m_strLangFile = m_oldLangFile;
        g_bLangLoaded = m_oldLang;
        LoadLanguageFile(nullptr);
        g_bLangLoaded = m_oldLang;
        AfxSetResourceHandle(nullptr);
    }
    HMENU Main() const { return m_frame->GetMainMenu()->m_hMenu; }
    // An unwritten key reads as "", which the cancel step relies on.
    std::string Ini(const char* key) { return IniRead(m_dir / "PlenqExplorer.ini", "Settings", key); }

    TempFolder m_dir;
    LanguageFrame* m_frame = nullptr;
    std::string m_oldProfile;
    CString m_oldAppPath, m_oldUserPath, m_oldLangFile;
    int m_oldLang = 0;
    CLanguageChooser::RunDialogProc m_oldRun = nullptr;
};

// Turns the label switch on, pushes a closed page into the undo menu and zeroes the favorites
// counter. Checks can then show that the rebuild restores the run-time parts of the menu.
TEST_F(ChooserFrameTest, EnglishRebuildsTheMenusAndBandTitlesAndBackAgain)
{
    m_frame->m_bToolbarTextLabel = 1;
    m_frame->Tabs().m_undoCloseRing.Push("http://closed.test/", "Closed page");
    m_frame->Sessions().BuildUndoCloseMenu();
    m_frame->Favorites().m_nFavoritesChanged = 0;
    // Before any switch, position 5 shows the start language's text.
    ASSERT_EQ("工具(&T)", OwnerText(Main(), 5, TRUE));
    HMENU oldMain = Main();

    // Cancel changes nothing and rebuilds nothing.
    g_pickCancel = true;
    m_frame->SendMessage(WM_COMMAND, ID_SELECT_LANGUAGE);
    g_pickCancel = false;
    EXPECT_EQ(2, g_chooserRows) << "the built-in row and English.ini";
    EXPECT_EQ(oldMain, Main());
    EXPECT_EQ("", Ini("UseLngFile"));

    g_pickFile = "English.ini";
    m_frame->SendMessage(WM_COMMAND, ID_SELECT_LANGUAGE);
    EXPECT_TRUE(g_bLangLoaded);
    EXPECT_EQ(std::string(m_dir / "Language\\English.ini"), std::string(theApp.m_strLangFile));
    EXPECT_EQ("1", Ini("UseLngFile"));
    EXPECT_EQ("English.ini", Ini("LngFile"));
    // Main() is read again because the switch may replace the menu handle, which must then match
    // the bar's menu.
    HMENU main = Main();
    ASSERT_TRUE(main && IsMenu(main));
    EXPECT_EQ(main, m_frame->m_wndMenuBar.GetMenu());
    EXPECT_EQ("&Tools", OwnerText(main, 5, TRUE));
    EXPECT_EQ("Select &Language...", OwnerText(main, ID_SELECT_LANGUAGE, FALSE));
    EXPECT_EQ("Clean Typed A&ddress", OwnerText(main, ID_CLEAN_TYPED_ADDRESS, FALSE));
    // The items keep the pictures of the frame's table: a command's and a second-level popup's.
    EXPECT_EQ(47, OwnerImage(main, ID_APP_EXIT, FALSE));
    EXPECT_EQ(26, OwnerImage(GetSubMenu(main, 5), 0, TRUE));
    HMENU tray = GetSubMenu(m_frame->m_menuReBar.m_hMenu, 0);
    ASSERT_TRUE(tray);
    EXPECT_NE("?", OwnerText(tray, 0, TRUE)) << "the rebar's menu is owner-drawn again";
    EXPECT_TRUE(m_frame->Tabs().m_menuTab.m_hMenu && IsMenu(m_frame->Tabs().m_menuTab.m_hMenu));
    EXPECT_EQ("Links", BandText(m_frame, 32866));
    EXPECT_EQ("Favorites", BandText(m_frame, 32953));
    // What the menu gets at run time is there again: the closed page; the favorites at idle.
    HMENU undo = GetSubMenu(GetSubMenu(main, 2), 8);
    ASSERT_TRUE(undo);
    EXPECT_EQ("Closed page", OwnerText(undo, ID_UNDO_CLOSE_FIRST + 0, FALSE));
    // The counter moved from 0 to 1, so the favorites are queued for refill at idle.
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);

    // The built-in row: the resource texts, the flag cleared, the choice recorded.
    m_frame->m_bToolbarTextLabel = 0;
    g_pickFile = "";
    m_frame->SendMessage(WM_COMMAND, ID_SELECT_LANGUAGE);
    EXPECT_FALSE(g_bLangLoaded);
    EXPECT_EQ("", std::string(theApp.m_strLangFile));
    EXPECT_EQ("0", Ini("UseLngFile"));
    // LngFile stores the row's text as shown in the English chooser.
    EXPECT_EQ("Default (Chinese)", Ini("LngFile")) << "the row's text, in the language it was shown in";
    EXPECT_EQ("工具(&T)", OwnerText(Main(), 5, TRUE));
    EXPECT_EQ("Links", BandText(m_frame, 32866)) << "titles are set only while the switch is on";
}

// An empty file in Language fails to load. UseLngFile is recorded as 0, yet LngFile still names
// the file.
TEST_F(ChooserFrameTest, AFileThatCannotBeReadLeavesTheBuiltInTexts)
{
    WriteFileText(m_dir / "Language\\Empty.ini", "");
    g_pickFile = "Empty.ini";
    m_frame->SendMessage(WM_COMMAND, ID_SELECT_LANGUAGE);
    EXPECT_FALSE(g_bLangLoaded);
    EXPECT_EQ("0", Ini("UseLngFile"));
    EXPECT_EQ("Empty.ini", Ini("LngFile"));
    EXPECT_EQ("工具(&T)", OwnerText(Main(), 5, TRUE)) << "the menus are rebuilt all the same";
}

// Calls UpdateBandTitles directly. With the switch on, the titles come from the start language;
// with it off, both titles become empty.
TEST_F(ChooserFrameTest, BandTitlesFollowTheSwitch)
{
    m_frame->m_bToolbarTextLabel = 1;
    UpdateBandTitles(*m_frame);
    EXPECT_EQ("链接", BandText(m_frame, 32866));
    EXPECT_EQ("我的最爱", BandText(m_frame, 32953));
    m_frame->m_bToolbarTextLabel = 0;
    UpdateBandTitles(*m_frame);
    EXPECT_EQ("", BandText(m_frame, 32866));
    EXPECT_EQ("", BandText(m_frame, 32953));
}

}  // namespace
