// The gesture, drag, popup-filter and content-filter option pages: the gesture rows and their
// letters, the bound of the automatic-popup test, the rows that filter lists keep, and the
// pages through their windows in the options dialog of the running program, then the
// profile, "Filter.ini" and the frame.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include "app/PlenqExplorerApp.h"
#include "common/Options.h"
#include "controls/LanguageMenus.h"
#include "frame/MainFrame.h"
#include "gesture/GestureList.h"
#include "options/OptionPages.h"
#include "options/OptionsDlg.h"
#include "TestSupport.h"
#include "InProcessFrame.h"
#include "OptionsScript.h"

namespace {

// ---- Gesture rows --------------------------------------------------------------------------

TEST(GestureLettersTest, ButtonsAddOneLetterAtATimeUpToEight)
{
    // Letter indexes run 0 = U, 3 = R and 1 = D, as the arrow table and the "abba" case below bear
    // out. AppendGestureLetter returns a new text and leaves its argument unchanged, which is why
    // every result is assigned back.
    const GestureLetters stored = GestureLetters::Stored();
    CString text;
    // Appending index 0 to "" gives "U", and appending index 0 again leaves "U". A letter equal to
    // the last one is not added a second time.
    text = AppendGestureLetter(AppendGestureLetter(text, 0, stored), 0, stored);
    EXPECT_EQ("U", text.str()) << "U twice gives one U";
    // R and then U each differ from the letter before them, so both are added: "U" becomes "UR",
    // then "URU".
    text = AppendGestureLetter(AppendGestureLetter(text, 3, stored), 0, stored);
    EXPECT_EQ("URU", text.str());
    // Eight letters is the limit. Appending D to this text returns it unchanged rather than a
    // nine-letter gesture.
    CString eight = "URURURUR";
    EXPECT_EQ(eight.str(), AppendGestureLetter(eight, 1, stored).str()) << "a ninth letter is refused";
    // RemoveLastGestureLetter takes off exactly one letter, so eight letters become seven.
    EXPECT_EQ("URURURU", RemoveLastGestureLetter(eight, stored).str());

    // Shown letters of two bytes convert back whole, and "X" removes a whole letter.
    GestureLetters arrows;
    // The shown strings stand in for the stored letters by index: shown[i] is displayed where
    // stored letter i would be.
    const char* shown[4] = {"↑", "↓", "←", "→"};
    for (int i = 0; i < 4; ++i) arrows.shown[i] = shown[i];
    // Index 0 and then index 3 give the two shown arrows side by side, not the stored "UR".
    CString arrowText = AppendGestureLetter(AppendGestureLetter("", 0, arrows), 3, arrows);
    EXPECT_EQ(std::string("↑→"), arrowText.str());
    CString back;
    // The conversion back returns TRUE and writes the stored form into the out parameter.
    EXPECT_TRUE(ShownToStoredGesture(arrowText, arrows, back));
    EXPECT_EQ("UR", back.str());
    // Removing from shown text drops the whole multi-byte arrow, not only its last byte, so "↑" is
    // left intact.
    EXPECT_EQ(std::string("↑"), RemoveLastGestureLetter(arrowText, arrows).str());
    EXPECT_EQ(std::string("↑→"), StoredToShownGesture("UR", arrows).str());
}

// Conversion reads shown letters from the start of the text, one whole letter at a time, and fails
// on the first position that matches none of them.
TEST(GestureLettersTest, ConversionReadsWholeLettersFromTheStartOnly)
{
    const GestureLetters stored = GestureLetters::Stored();
    CString out;
    // A double-byte character whose second byte is "U" is no letter.
    EXPECT_FALSE(ShownToStoredGesture("\x81U", stored, out));
    // Letters that overlap: "ab" then "ba" read from the start, not by replacing text.
    GestureLetters overlap;
    // "ab" (index 0, U) and "ba" (index 1, D) overlap, since "abba" contains "bb" only across
    // their border.
    const char* shown[4] = {"ab", "ba", "c", "d"};
    for (int i = 0; i < 4; ++i) overlap.shown[i] = shown[i];
    // Read from the start, "ab" gives U and then "ba" gives D, so the result is "UD".
    EXPECT_TRUE(ShownToStoredGesture("abba", overlap, out));
    EXPECT_EQ("UD", out.str());
    // "aab" starts with "aa", which matches neither "ab" nor "ba", so the conversion fails at
    // once.
    EXPECT_FALSE(ShownToStoredGesture("aab", overlap, out));
    // The empty text, an unknown letter, the same letter twice in a row, nine letters and a
    // lower-case letter are all refused. One to eight alternating upper-case letters pass.
    for (const char* bad : {"", "X", "UU", "URURURURU", "u"}) EXPECT_FALSE(IsValidStoredGesture(bad)) << bad;
    for (const char* good : {"U", "URU", "URURURUR"}) EXPECT_TRUE(IsValidStoredGesture(good)) << good;
}

// Each pair of ids in the first loop is the lowest and highest id of one range. The second loop
// checks the id just outside each bound, so every range is shown to be inclusive at both ends.
TEST(GestureCommandsTest, TheDynamicListsOfTheMainMenuEndThePopupsListing)
{
    // Groups and closed pages, favorites folders, search engines, the Window popup's open tabs.
    for (UINT id : {24832u, 25122u, 25344u, 25599u, 30208u, 30719u, 3072u, 3583u})
        EXPECT_TRUE(IsDynamicListCommand(id)) << id;
    for (UINT id : {24831u, 25123u, 25343u, 25600u, 30207u, 30720u, 3071u, 3584u})
        EXPECT_FALSE(IsDynamicListCommand(id)) << id;
}

// Builds kFixedGestureRows named rows "fixed0", "fixed1", … with commands 10, 11, …, then one row
// per gesture with commands 100, 101, …. The tests below expect six fixed rows, so the first
// gesture sits at index 6.
CGestureRows SixFixedRowsAnd(std::initializer_list<const char*> gestures)
{
    CGestureRows rows;
    for (int i = 0; i < kFixedGestureRows; ++i) rows.rows.push_back({CString("fixed") + CString(char('0' + i)), 10 + i});
    int command = 100;
    for (const char* g : gestures) rows.rows.push_back({g, command++});
    return rows;
}

// Insert returns the index of the row that took the command, or -1 when the text is refused.
// Delete and Move return the row to select afterwards, or -1.
TEST(GestureRowsTest, InsertDeleteAndMoveKeepTheFixedRows)
{
    const GestureLetters stored = GestureLetters::Stored();
    // Rows 0–5 are fixed, row 6 is "U" with command 100, and row 7 is "DR" with command 101.
    CGestureRows rows = SixFixedRowsAnd({"U", "DR"});
    // "DR" already exists at row 7, so its command changes from 101 to 5 and no row is added; the
    // size stays 8.
    EXPECT_EQ(7, rows.Insert("DR", 5, stored)) << "an equal gesture takes the command";
    EXPECT_EQ(5, rows.rows[7].command);
    EXPECT_EQ(8u, rows.rows.size());
    // A fixed row is matched by its text even though "fixed2" is no valid gesture.
    EXPECT_EQ(2, rows.Insert("fixed2", 6, stored)) << "a fixed row is found by its name";
    EXPECT_EQ(6, rows.rows[2].command);
    // Each refused text returns -1 and leaves the row count at 8.
    for (const char* bad : {"X", "UU", "URURURURU", "\x81U"}) EXPECT_EQ(-1, rows.Insert(bad, 1, stored)) << bad;
    // A new valid gesture is appended after the last row, at index 8.
    EXPECT_EQ(8, rows.Insert("LR", 7, stored));
    EXPECT_EQ(9u, rows.rows.size());

    // Delete: a fixed row keeps its place without a command; a gesture goes.
    EXPECT_EQ(2, rows.Delete(2));
    EXPECT_EQ(0, rows.rows[2].command);
    EXPECT_EQ("fixed2", rows.rows[2].text.str());
    // Deleting gesture "DR" at row 7 removes it, so "LR" moves up from 8 to 7 and becomes the row
    // to select.
    EXPECT_EQ(7, rows.Delete(7));
    EXPECT_EQ("LR", rows.rows[7].text.str());
    // "LR" is now the last row; deleting it leaves six fixed rows and "U", so -1 is returned.
    EXPECT_EQ(-1, rows.Delete(7)) << "nothing takes the last row's place";
    ASSERT_EQ(7u, rows.rows.size());

    // The spin moves gestures within the gesture rows only.
    rows.Insert("D", 8, stored);
    // Row 6 is the first gesture row, and moving it up would enter the fixed rows at index 5.
    EXPECT_EQ(-1, rows.Move(6, -1)) << "never above the first gesture row";
    EXPECT_EQ(-1, rows.Move(7, 1)) << "never past the last row";
    EXPECT_EQ(-1, rows.Move(5, 1)) << "fixed rows do not move";
    // A move swaps "D" with "U" and returns the row's new index.
    EXPECT_EQ(6, rows.Move(7, -1));
    EXPECT_EQ("D", rows.rows[6].text.str());
    // A step larger than the room left stops at the last row: 6 + 3 = 9 becomes 7. -1 comes only
    // when the row cannot move at all.
    EXPECT_EQ(7, rows.Move(6, 3));
}

// ---- The popup bound and the filter rows -----------------------------------------------------

TEST(FilterRowsTest, EmptyRowsGoAndRowsAreCleanedForTheProfile)
{
    // The rows mix a pattern, a blank row, an empty row, a padded row, a row with a line break, a
    // drive path and a plain address.
    CStringArray rows, entries;
    for (const char* r : {"http://a/*", "   ", "", " http://b/ ", "x\r\ny", "C:\\ads\\a.htm", "http://c/"}) rows.Add(r);
    // With TRUE the two blank rows are dropped and the padded row is trimmed. The line break is
    // removed ("x\r\ny" becomes "xy"), and the drive path becomes a file URL with forward slashes.
    FilterRowsToEntries(rows, true, entries);
    std::string all;
    // The entries are joined with "|" so that a single comparison checks both their order and
    // their number.
    for (int i = 0; i < entries.GetSize(); ++i) all += std::string(i ? "|" : "") + entries[i].str();
    EXPECT_EQ("http://a/*|http://b/|xy|file:///C:/ads/a.htm|http://c/", all);
    FilterRowsToEntries(rows, false, entries);
    EXPECT_EQ("C:\\ads\\a.htm", entries[3].str()) << "content entries stay as typed";
}

// ---- The pages through their windows -----------------------------------------------------------

int SilentMessageBox(HWND, const char*, const char*, UINT) { return IDOK; }

// The fixture points the application's profile and user folder at a temporary folder and builds a
// windowless CMainFrame. It loads the built program's resources and gives the frame a small main
// menu. TearDown puts everything back in roughly the reverse order.
class FilterPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old profile and user path are kept before SetUp overrides them, so TearDown can
        // restore them for later tests.
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        // These four globals are saved in this fixed order; TearDown restores them by index.
        m_saved = {g_bKillPop, g_bKillAutoWin, g_bKillDupWin, g_bKillListWin};
        m_profile = m_folder / "PlenqExplorer.ini";
        theApp.SetProfilePath(m_profile.c_str());
        theApp.m_strUserPath = m_folder.Path().c_str();
        m_frame.reset(new CMainFrame);
        // The common-control classes are registered here because the pages create list views, an
        // up-down spin and a trackbar.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        // Every message box answers IDOK at once, so a refusal box shown by a page cannot stall
        // the modal dialog.
        AfxSetMessageBoxHook(SilentMessageBox);
        // An ASSERT failing in SetUp ends the test before its body runs.
        ASSERT_NE(nullptr, plenqtest::ProgramResources()) << "the built program (PLENQ_DIST) is needed";
        AfxSetResourceHandle(plenqtest::ProgramResources());
        // The File popup's ids 32772 and 32773 are the commands the gesture test binds, so the
        // page's command list can name them.
        m_menu = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 32772, "Blank Page");
        AppendMenuA(file, MF_STRING, 32773, "Current Page");
        AppendMenuA(m_menu, MF_POPUP, (UINT_PTR)file, "File");
        m_mainMenu.reset(new plenqtest::FrameMainMenu(*m_frame, m_menu));
    }
    void TearDown() override
    {
        // The menu wrapper is released before DestroyMenu frees the menu it was built on.
        m_mainMenu.reset();
        DestroyMenu(m_menu);
        AfxSetResourceHandle(nullptr);
        AfxSetMessageBoxHook(nullptr);
        // LastOptionsPage is set back to 0 so its value does not carry over into the next test.
        LastOptionsPage = 0;
        m_frame.reset();
        // The globals are restored in the order SetUp saved them into m_saved.
        g_bKillPop = m_saved[0], g_bKillAutoWin = m_saved[1], g_bKillDupWin = m_saved[2], g_bKillListWin = m_saved[3];
        theApp.m_strUserPath = m_oldUserPath;
        theApp.SetProfilePath(m_oldProfile.c_str());
    }
    // Opens the options dialog at the given page and runs the script while the dialog is up. Each
    // script below ends the dialog with IDOK or IDCANCEL.
    void Run(int page, std::function<void(COptionsDlg&)> script)
    {
        plenqtest::RunOptions(*m_frame, page, std::move(script));
    }
    std::string Profile(const char* section, const char* key, const std::string& file = "")
    {
        char value[1024] = "";
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof value,
                                 (file.empty() ? m_profile : file).c_str());
        return value;
    }
    // The value once the filter file's writer has written it.
    std::string FilterValue(const char* section, const char* key, const std::string& expected)
    {
        std::string file = m_folder / "Filter.ini";
        plenqtest::WaitFor([&] { return Profile(section, key, file) == expected; }, 3000);
        return Profile(section, key, file);
    }
    // dynamic_cast returns null when the page at that index is of another class, which the callers
    // check with ASSERT.
    template <class Page> static Page* PageOf(COptionsDlg& dlg, int index)
    {
        return dynamic_cast<Page*>(dlg.GetPageEntry(index)->pPage);
    }
    // Looks up a control inside the page's own window, not the dialog's.
    static HWND Item(COptionsDlg& dlg, int page, int id) { return GetDlgItem(dlg.GetPageEntry(page)->pPage->m_hWnd, id); }
    // BM_CLICK makes the button send its command as a user's click would, so the page's own
    // handlers run.
    static void Click(COptionsDlg& dlg, int page, int id) { SendMessageA(Item(dlg, page, id), BM_CLICK, 0, 0); }

    // Built before SetUp runs. The "/" operator joins a file name onto the folder's path.
    plenqtest::TempFolder m_folder{"plenq_filterpages"};
    std::string m_profile, m_oldProfile;
    CString m_oldUserPath;
    std::vector<int> m_saved;
    std::unique_ptr<CMainFrame> m_frame;
    HMENU m_menu = nullptr;
    std::unique_ptr<plenqtest::FrameMainMenu> m_mainMenu;
};

// The gesture page's rows are edited through its controls, and only OK copies them into the
// frame's gesture list and the profile.
TEST_F(FilterPagesTest, TheGesturePageEditsRowsAndOkReplacesTheGestures)
{
    // The gesture list starts with the single gesture "UR" bound to 32772, and the middle-button
    // option starts at 32773.
    CGestureList& gestures = m_frame->Gestures().m_gestureList;
    gestures.RemoveAll();
    gestures.Add("UR", 32772);
    m_frame->FrameOptions().m_nMButtonDown = 32773;
    Run(11, [&](COptionsDlg& dlg) {
        auto* page = PageOf<CGestureProp>(dlg, 11);
        ASSERT_TRUE(page && page->m_hWnd);
        CListCtrl& list = page->m_list;
        // Six fixed rows plus the one gesture, which sits at row 6 with its command held as the
        // item data.
        ASSERT_EQ(7, list.GetItemCount());
        // Row 2 is the fixed row tied to m_nMButtonDown; deleting it below makes that option 0.
        EXPECT_EQ("中间键点击", list.GetItemText(2, 0).str());
        EXPECT_EQ("UR", list.GetItemText(6, 0).str());
        EXPECT_EQ(32772, (int)list.GetItemData(6));
        // A new gesture: U twice is one U, then R, U; a ninth letter is refused.
        Click(dlg, 11, IDC_GESTURE_NEW);
        for (int id : {IDC_GESTURE_UP, IDC_GESTURE_UP, IDC_GESTURE_RIGHT, IDC_GESTURE_UP}) Click(dlg, 11, id);
        EXPECT_EQ("URU", plenqtest::WindowText(Item(dlg, 11, IDC_GESTURE_TEXT)));
        // The back button removes one letter, so "URU" becomes "UR".
        Click(dlg, 11, IDC_GESTURE_BACK);
        EXPECT_EQ("UR", plenqtest::WindowText(Item(dlg, 11, IDC_GESTURE_TEXT)));
        // Inserting an equal gesture gives the existing row the command.
        HWND combo = Item(dlg, 11, IDC_GESTURE_COMMAND);
        int at = (int)SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)"Current Page");
        SendMessageA(combo, CB_SETITEMDATA, at, 32773);
        SendMessageA(combo, CB_SETCURSEL, at, 0);
        Click(dlg, 11, IDC_GESTURE_INSERT);
        ASSERT_EQ(7, list.GetItemCount());
        EXPECT_EQ(32773, (int)list.GetItemData(6));
        // A typed text that is no gesture is refused.
        SetWindowTextA(Item(dlg, 11, IDC_GESTURE_TEXT), "UUX");
        Click(dlg, 11, IDC_GESTURE_INSERT);
        EXPECT_EQ(7, list.GetItemCount());
        // "DL" is new, so it is appended as row 7 and selected.
        SetWindowTextA(Item(dlg, 11, IDC_GESTURE_TEXT), "DL");
        Click(dlg, 11, IDC_GESTURE_INSERT);
        ASSERT_EQ(8, list.GetItemCount());
        EXPECT_EQ(7, list.GetNextItem(-1, LVNI_SELECTED));
        // The spin moves the new gesture up, but not above the first gesture row.
        NMUPDOWN up = {};
        up.hdr = {Item(dlg, 11, IDC_GESTURE_SPIN), IDC_GESTURE_SPIN, UDN_DELTAPOS};
        up.iDelta = -1;
        for (int i = 0; i < 2; ++i) page->SendMessage(WM_NOTIFY, IDC_GESTURE_SPIN, (LPARAM)&up);
        EXPECT_EQ("DL", list.GetItemText(6, 0).str());
        // Delete on a fixed row keeps it without a command.
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        Click(dlg, 11, IDC_GESTURE_DELETE);
        // The fixed row stays, so the count is still 8, and its item data is 0.
        EXPECT_EQ(8, list.GetItemCount());
        EXPECT_EQ(0, (int)list.GetItemData(2));
        EXPECT_EQ(1, gestures.GetCount()) << "nothing changes before OK";
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    // OK rebuilds the list from the gesture rows in their page order: "DL" (moved up) first, then
    // "UR" with its new command.
    ASSERT_EQ(2, gestures.GetCount());
    EXPECT_EQ("DL", gestures.GetAt(0)->letters.str());
    EXPECT_EQ("UR", gestures.GetAt(1)->letters.str());
    EXPECT_EQ(32773, gestures.GetAt(1)->command);
    // The profile's first MouseGesture key holds the first gesture.
    EXPECT_EQ("DL", Profile("MouseGesture", "N0"));
    // The cleared fixed row sets m_nMButtonDown to 0 and writes "0". The LButtonDown key is not
    // written by this OK.
    EXPECT_EQ(0, m_frame->FrameOptions().m_nMButtonDown);
    EXPECT_EQ("0", Profile("Mouse", "MButtonDown"));
    EXPECT_EQ("<none>", Profile("Mouse", "LButtonDown"));

    // Cancel leaves the gestures as they were.
    Run(11, [&](COptionsDlg& dlg) {
        // The selection and Delete act on row 6, but IDCANCEL discards the page's rows, so the
        // frame keeps both gestures.
        PageOf<CGestureProp>(dlg, 11)->m_list.SetItemState(6, LVIS_SELECTED, LVIS_SELECTED);
        Click(dlg, 11, IDC_GESTURE_DELETE);
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(2, gestures.GetCount());
}

// The drag page fills its combos with action names. Each stored option is the index of the
// selected item.
TEST_F(FilterPagesTest, TheDragPageListsItsActionsAndWritesTheChosenIndex)
{
    // LinkRight starts at 16, which is the last item of its combo.
    m_frame->FrameOptions().m_nLinkRight = 16;
    Run(12, [&](COptionsDlg& dlg) {
        // The image combos list 10 actions, and the text and link combos 17 each.
        EXPECT_EQ(10, SendMessageA(Item(dlg, 12, IDC_DRAG_IMG_UP), CB_GETCOUNT, 0, 0));
        EXPECT_EQ(17, SendMessageA(Item(dlg, 12, IDC_DRAG_TEXT_LEFT), CB_GETCOUNT, 0, 0));
        // The link combo has 17 items, so 16 is its last index, and the stored 16 selects it.
        EXPECT_EQ(16, SendMessageA(Item(dlg, 12, IDC_DRAG_LINK_RIGHT), CB_GETCOUNT, 0, 0) - 1);
        EXPECT_EQ(16, SendMessageA(Item(dlg, 12, IDC_DRAG_LINK_RIGHT), CB_GETCURSEL, 0, 0));
        // The image-down combo is set to item 8, and the SimuDragLink check box is clicked once.
        SendMessageA(Item(dlg, 12, IDC_DRAG_IMG_DOWN), CB_SETCURSEL, 8, 0);
        Click(dlg, 12, IDC_DRAG_SIMU_LINK);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    // OK writes index 8 to both the profile and the frame.
    EXPECT_EQ("8", Profile("Mouse", "ImgDown"));
    EXPECT_EQ(8, m_frame->FrameOptions().m_nImgDown);
    // The click turned the check box off, so "0" is written.
    EXPECT_EQ("0", Profile("Mouse", "SimuDragLink"));
    // LinkRight, left at 16, has no key in the profile after OK.
    EXPECT_EQ("<none>", Profile("Mouse", "LinkRight"));
}

// The popup page shows m_nPopupBound on a slider and edits both popup lists. OK writes the popup
// sections of Filter.ini.
TEST_F(FilterPagesTest, ThePopupPageShowsTheBoundRoundedAndStoresItsRows)
{
    // One blocking row and one exception row, a bound of 116, the popup filter off, and the
    // list-window switch on.
    m_frame->Filters().Lists().m_popFilter.AddTail("http://ads.example/*");
    m_frame->Filters().Lists().m_popUnFilter.AddTail("http://ok.example/");
    m_frame->FrameOptions().m_nPopupBound = 116;
    g_bKillPop = 0;
    g_bKillListWin = 1;
    // A plain OK writes nothing of the page.
    Run(13, [&](COptionsDlg& dlg) {
        HWND slider = Item(dlg, 13, IDC_POPUP_BOUND);
        // The slider shows 116 directly within its 80–160 range. PopupBoundSeconds below reads the
        // value as hundredths, giving 1.16.
        EXPECT_EQ(116, SendMessageA(slider, TBM_GETPOS, 0, 0));
        EXPECT_EQ(80, SendMessageA(slider, TBM_GETRANGEMIN, 0, 0));
        EXPECT_EQ(160, SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
        // With the popup filter off, the three checks that depend on it are disabled. One click
        // enables them and a second click turns the filter off again, so OK sees the page as it
        // was.
        for (int id : {IDC_POPUP_KILL_AUTO, IDC_POPUP_KILL_DUP, IDC_POPUP_KILL_LIST})
            EXPECT_FALSE(IsWindowEnabled(Item(dlg, 13, id))) << id;
        Click(dlg, 13, IDC_POPUP_KILL_POP);
        EXPECT_TRUE(IsWindowEnabled(Item(dlg, 13, IDC_POPUP_KILL_LIST)));
        Click(dlg, 13, IDC_POPUP_KILL_POP);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    // The unchanged bound is not written, yet the popup sections of Filter.ini are, since pop1
    // holds the existing row.
    EXPECT_EQ("<none>", Profile("Settings", "PopupBound"));
    EXPECT_DOUBLE_EQ(1.16, m_frame->FrameOptions().PopupBoundSeconds());
    EXPECT_EQ("http://ads.example/*", FilterValue("PopFilter", "pop1", "http://ads.example/*"));

    // Rows: an inserted row stays "http://www.", a blank row goes, a drive path becomes a
    // file URL; the slider moved to 120 writes 120.
    Run(13, [&](COptionsDlg& dlg) {
        auto* page = PageOf<CPopupDlg>(dlg, 13);
        ASSERT_TRUE(page && page->m_hWnd);
        Click(dlg, 13, IDC_POPUP_FILTER_INSERT);
        Click(dlg, 13, IDC_POPUP_FILTER_INSERT);
        Click(dlg, 13, IDC_POPUP_FILTER_INSERT);
        ASSERT_EQ(4, page->m_filter.GetItemCount());
        // Any label edit still open is cancelled before the row texts are set directly.
        page->m_filter.SendMessage(LVM_CANCELEDITLABEL);
        // Row 1 becomes blank and is dropped; row 3 becomes a drive path and turns into a file
        // URL. Row 2 keeps the inserted text.
        page->m_filter.SetItemText(1, 0, "   ");
        page->m_filter.SetItemText(3, 0, "C:\\ads\\pop.htm");
        // Deleting the only exception row leaves that list empty, so no PopUnFilter key is
        // written.
        page->m_unfilter.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Click(dlg, 13, IDC_POPUP_UNFILTER_DELETE);
        // TBM_SETPOS with TRUE moves the slider to 120, which OK writes and the frame reads as 1.2
        // seconds.
        SendMessageA(Item(dlg, 13, IDC_POPUP_BOUND), TBM_SETPOS, TRUE, 120);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ("120", Profile("Settings", "PopupBound"));
    EXPECT_DOUBLE_EQ(1.2, m_frame->FrameOptions().PopupBoundSeconds());
    ASSERT_EQ(3, m_frame->Filters().Lists().m_popFilter.GetCount());
    EXPECT_EQ("file:///C:/ads/pop.htm", m_frame->Filters().Lists().m_popFilter.GetTail().str());
    EXPECT_EQ(0, m_frame->Filters().Lists().m_popUnFilter.GetCount());
    EXPECT_EQ("file:///C:/ads/pop.htm", FilterValue("PopFilter", "pop3", "file:///C:/ads/pop.htm"));
    EXPECT_EQ("http://www.", Profile("PopFilter", "pop2", m_folder / "Filter.ini"));
    EXPECT_EQ("<none>", Profile("PopUnFilter", "pop1", m_folder / "Filter.ini"));
}

// The content page's lists are enabled only while its use-filter box is checked. OK stores the
// rows and rebuilds the filter tables, so the rebuild flag ends at 0.
TEST_F(FilterPagesTest, TheContentPageEnablesItsListsAndRebuildsTheTables)
{
    // One blocking row, with the URL filter off, so the page opens with its lists disabled.
    m_frame->Filters().Lists().m_urlFilter.Add("http://ads.example/*");
    m_frame->FrameOptions().m_bUseUrlFilter = 0;
    Run(14, [&](COptionsDlg& dlg) {
        auto* page = PageOf<CUrlFilterProp>(dlg, 14);
        ASSERT_TRUE(page && page->m_hWnd);
        EXPECT_FALSE(IsWindowEnabled(Item(dlg, 14, IDC_CONTENT_FILTER_LIST)));
        // Checking the box enables the list buttons.
        Click(dlg, 14, IDC_CONTENT_USE_FILTER);
        EXPECT_TRUE(IsWindowEnabled(Item(dlg, 14, IDC_CONTENT_UNFILTER_INSERT)));
        // One exception row is inserted and given its text once any open label edit is cancelled.
        Click(dlg, 14, IDC_CONTENT_UNFILTER_INSERT);
        ASSERT_EQ(1, page->m_unfilter.GetItemCount());
        page->m_unfilter.SendMessage(LVM_CANCELEDITLABEL);
        page->m_unfilter.SetItemText(0, 0, "http://ads.example/ok");
        // The new blocking row becomes row 1, after the existing one, and is emptied so OK drops
        // it.
        Click(dlg, 14, IDC_CONTENT_FILTER_INSERT);
        page->m_filter.SendMessage(LVM_CANCELEDITLABEL);
        page->m_filter.SetItemText(1, 0, "");
        // The blank-content text is written to the profile's Filter section on OK.
        SetWindowTextA(Item(dlg, 14, IDC_CONTENT_BLANK_CONTENT), "<b>ad</b>");
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    // OK sets the switch in the frame's options, but the profile key is left to the settings save.
    EXPECT_EQ(1, m_frame->FrameOptions().m_bUseUrlFilter);
    EXPECT_EQ("<none>", Profile("Settings", "UseUrlFilter")) << "written by the settings save";
    EXPECT_EQ("<b>ad</b>", Profile("Filter", "BlankContent"));
    // KillBlank has no key after OK.
    EXPECT_EQ("<none>", Profile("Filter", "KillBlank"));
    ASSERT_EQ(1, m_frame->Filters().Lists().m_urlFilter.GetSize()) << "the empty row is not kept";
    ASSERT_EQ(1, m_frame->Filters().Lists().m_urlUnFilter.GetSize());
    EXPECT_EQ(0, m_frame->Filters().Lists().m_bUrlFilterRebuild) << "the tables were rebuilt";
    // The exception list reaches Filter.ini as url1, and the blocking list keeps its single row.
    EXPECT_EQ("http://ads.example/ok", FilterValue("UrlUnFilter", "url1", "http://ads.example/ok"));
    EXPECT_EQ("http://ads.example/*", Profile("UrlFilter", "url1", m_folder / "Filter.ini"));
}

}  // namespace
