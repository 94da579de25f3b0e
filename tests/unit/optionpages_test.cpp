// The first eight option pages and what OK does with them: the folder rule, the favorites and
// links rule, one row per control of these pages and of the gesture, drag, popup-filter and
// content-filter pages (changed then OK writes exactly its keys and registry values, and the
// value filled from the program that took it carries over to a fresh start; unchanged writes
// only the theme values), the dialog-init lists of the templates, and the pages through their
// windows in the options dialog of the running program.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/Options.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "controls/InputDlg.h"
#include "frame/MainFrame.h"
#include "platform/DialogInit.h"
#include "options/OptionPages.h"
#include "options/OptionsDlg.h"
#include "AddressBoxes.h"
#include "LanguageFile.h"
#include "TestSupport.h"
#include "AppFolders.h"
#include <memory>
#include "OptionsScript.h"
#include "InProcessFrame.h"

namespace {

// Tests the options pages at three levels. Table tests cover the pure helpers that normalize
// folders, decide the favorites path, build the run-at-logon value, format a typed-address item
// and parse dialog-init data. OptionPagesTest builds a CMainFrame with no window over a temporary
// program folder and profile, then runs FillOptionPages, an optional change and ApplyOptionPages,
// and compares the profile entries left behind. OptionPageWindowsTest opens the real options
// dialog from the built program's resources and clicks its controls. Before any fill or apply,
// MakeFrame or RestartFrame must have set up m_frame, and the fixtures restore every global,
// folder and watched registry value they change.
const char kIeMain[] = "Software\\Microsoft\\Internet Explorer\\Main";
// The machine-wide run key that the General page's auto-run switch writes under; DeleteRunValue
// and the m_run guard work on this key.
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The name of the run value; RegValue, DeleteRunValue and the guard all use it exactly as given.
const char kRunValue[] = "Plenq浏览器";
// The typed-address list that the Delete page rewrites on OK; that test reads url1 and url2 here
// and deletes the whole key at its end.
const char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";

// ---- Pure rules ------------------------------------------------------------------------------

TEST(FolderRuleTest, ShortTextsBecomeTheProgramFolderAndEveryFolderEndsWithABackslash)
{
    // One input text, the folder expected as typed (kept relative when it was relative), and the
    // folder expected once resolved against the program folder.
    struct Case
    {
        const char* text;
        const char* typed;
        const char* resolved;
    };
    const Case cases[] = {
        {"", ".\\", "C:\\prog\\"},
        {"a", ".\\", "C:\\prog\\"},
        {"C:\\x", "C:\\x\\", "C:\\x\\"},
        {"C:\\x\\", "C:\\x\\", "C:\\x\\"},
        {".\\g", ".\\g\\", "C:\\prog\\g\\"},
        // A double-byte character whose second byte is a backslash does not end the text
        // with one.
        {"C:\\\x81\x5C", "C:\\\x81\x5C\\", "C:\\\x81\x5C\\"},
    };
    for (const Case& c : cases) {
        NormalizedFolder f = NormalizeFolder(c.text, "C:\\prog\\");
        EXPECT_EQ(c.typed, f.typed.str()) << c.text;
        EXPECT_EQ(c.resolved, f.resolved.str()) << c.text;
    }
}

// In every row of the table, a change of switch is taken. The path is taken only when the new
// switch is off and the path differs. Either change sets rebuild.
TEST(FavoritesPathRuleTest, TheSwitchAndThePathDecideWhatIsTakenAndRebuilt)
{
    // The switch and path before and after the dialog, and the three flags DecideFavoritesPath
    // must return for them.
    struct Case
    {
        int oldSwitch;
        const char* oldPath;
        int newSwitch;
        const char* newPath;
        bool takeSwitch, takePath, rebuild;
    };
    const Case cases[] = {
        {0, "C:\\f\\", 0, "C:\\f\\", false, false, false},  // nothing changed
        {0, "C:\\f\\", 0, "C:\\g\\", false, true, true},    // a new path
        {0, "C:\\f\\", 1, "C:\\f\\", true, false, true},    // switched on
        {0, "C:\\f\\", 1, "C:\\g\\", true, false, true},    // switched on: the path stays
        {1, "C:\\f\\", 0, "C:\\f\\", true, false, true},    // switched off, same path
        {1, "C:\\f\\", 0, "C:\\g\\", true, true, true},     // switched off with a new path
        {1, "C:\\f\\", 1, "C:\\g\\", false, false, false},  // on: the path is not used
    };
    for (const Case& c : cases) {
        FavoritesPathDecision d = DecideFavoritesPath(c.oldSwitch, c.oldPath, c.newSwitch, c.newPath);
        std::string at = std::to_string(c.oldSwitch) + c.oldPath + " -> " + std::to_string(c.newSwitch) + c.newPath;
        EXPECT_EQ(c.takeSwitch, d.takeSwitch) << at;
        EXPECT_EQ(c.takePath, d.takePath) << at;
        EXPECT_EQ(c.rebuild, d.rebuild) << at;
    }
}

// RunAtLogOnValue wraps the program path in double quotes, so paths with spaces stay one argument
// when the value is run.
TEST(RunAtLogOnTest, TheValueIsTheQuotedPathAndLongValuesCountAsOn)
{
    EXPECT_EQ("\"C:\\Program Files\\Plenq\\PlenqExplorer.exe\"",
              RunAtLogOnValue("C:\\Program Files\\Plenq\\PlenqExplorer.exe").str());
    EXPECT_FALSE(IsRunAtLogOnValue(""));
    // IsRunAtLogOnValue counts a stored value as on only when it is longer than 8 characters:
    // "C:\a.exe" has 8 and is off, "C:\ab.exe" has 9 and is on.
    EXPECT_FALSE(IsRunAtLogOnValue("C:\\a.exe"));  // 8 characters
    EXPECT_TRUE(IsRunAtLogOnValue("C:\\ab.exe"));
}

// TypedAddressItemText joins the address and its title with four spaces. An empty title and the
// "_" title both give the bare address.
TEST(DeleteRecordsTest, AnAddressItemShowsItsStoredTitle)
{
    EXPECT_EQ("http://a/", TypedAddressItemText("http://a/", "_").str());
    EXPECT_EQ("http://a/", TypedAddressItemText("http://a/", "").str());
    EXPECT_EQ("http://a/    Title", TypedAddressItemText("http://a/", "Title").str());
}

// ---- Dialog-init lists -------------------------------------------------------------------------

class DialogInitTest : public ::testing::Test
{
protected:
    // A hidden popup parent with a drop-down combo (id 100) and a list box (id 101). These are the
    // two control ids that the records below target.
    void SetUp() override
    {
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        m_combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, m_parent, (HMENU)100,
                                  nullptr, nullptr);
        m_list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, m_parent, (HMENU)101, nullptr, nullptr);
    }
    // Destroying the parent also destroys its child combo and list box.
    void TearDown() override { DestroyWindow(m_parent); }

    // Appends one record in the layout ApplyDialogInitData reads: a WORD control id, a WORD
    // message and a DWORD byte count, all low byte first, followed by the text. A length of zero
    // means the text plus its terminating zero. A larger length still appends only the text and
    // its zero, so the record claims more bytes than follow. A smaller length cuts the text and
    // drops the zero.
    static void Add(std::vector<BYTE>& data, WORD id, WORD message, const std::string& text, DWORD length = 0)
    {
        if (!length) length = (DWORD)text.size() + 1;
        BYTE head[8] = {(BYTE)id, (BYTE)(id >> 8), (BYTE)message, (BYTE)(message >> 8),
                        (BYTE)length, (BYTE)(length >> 8), (BYTE)(length >> 16), (BYTE)(length >> 24)};
        data.insert(data.end(), head, head + 8);
        std::string bytes = text;
        // For example, "Three" with length 4000 appends 6 bytes, and "Fivexx" with length 4
        // appends only "Five".
        bytes.resize(std::min<size_t>(length, text.size() + 1), '\0');
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // Reads every item of a combo or list box and joins them with "|". Each item is read into a
    // 64-byte buffer, so test items must stay shorter than that.
    std::string Items(HWND h, bool combo)
    {
        std::string all;
        int n = (int)SendMessageA(h, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[64] = "";
            SendMessageA(h, combo ? CB_GETLBTEXT : LB_GETTEXT, i, (LPARAM)text);
            all += (i ? "|" : "") + std::string(text);
        }
        return all;
    }

    HWND m_parent = nullptr, m_combo = nullptr, m_list = nullptr;
};

TEST_F(DialogInitTest, RecordsFillTheirListsAndABadRecordEndsTheData)
{
    std::vector<BYTE> data;
    // Both 0x403 and CB_ADDSTRING reach the combo (id 100), and 0x401 reaches the list box (id
    // 101), as the checks below show.
    Add(data, 100, 0x403, "Tail");
    Add(data, 101, 0x401, "One");
    Add(data, 100, CB_ADDSTRING, "Next");
    Add(data, 999, 0x403, "nobody");  // no such control: skipped
    // Two zero bytes form a record with control id zero, which ends the data. The record after it
    // is never applied, so "after the end" is missing from the combo.
    data.push_back(0);
    data.push_back(0);
    Add(data, 100, 0x403, "after the end");
    // The call returns true when the data ends at a zero id, even though one record was skipped.
    EXPECT_TRUE(ApplyDialogInitData(m_parent, data.data(), (DWORD)data.size()));
    // Items keep the order of their records. The id-999 record was dropped without failing the
    // call.
    EXPECT_EQ("Tail|Next", Items(m_combo, true));
    EXPECT_EQ("One", Items(m_list, false));

    // A record that claims more bytes than there are, and one with another message.
    std::vector<BYTE> cut;
    // This first record is applied before the over-long record after it makes the call return
    // false, so "Two" stays in the list.
    Add(cut, 101, 0x401, "Two");
    Add(cut, 101, 0x401, "Three", 4000);
    EXPECT_FALSE(ApplyDialogInitData(m_parent, cut.data(), (DWORD)cut.size()));
    std::vector<BYTE> other;
    Add(other, 101, WM_SETTEXT, "text");
    Add(other, 101, 0x401, "Four");
    // A record whose message is neither add message makes the call return false before "Four" is
    // reached.
    EXPECT_FALSE(ApplyDialogInitData(m_parent, other.data(), (DWORD)other.size()));
    // "One" comes from the first data and "Two" from the cut data. Neither "Three" nor "Four" was
    // added.
    EXPECT_EQ("One|Two", Items(m_list, false));
    // A text without its zero ends at the record's end.
    std::vector<BYTE> bare;
    // With length 4 the record holds "Five" without a zero. The text ends at the record's end, and
    // the call still succeeds.
    Add(bare, 101, 0x401, "Fivexx", 4);
    EXPECT_TRUE(ApplyDialogInitData(m_parent, bare.data(), (DWORD)bare.size()));
    EXPECT_EQ("One|Two|Five", Items(m_list, false));
}

// ---- OK over every control ---------------------------------------------------------------------

// The process-wide values the pages change, put back after each test.
int* const kGlobals[] = {&g_bSilent, &g_bForbidMult, &g_bLockHomepage, &g_bConfirmExit, &g_bConfirmExitDowning,
                         &g_bConfirmCloseAll, &g_bConfirmCloseAllKeepCur, &g_bConfirmCloseLock, &g_nMaxWins,
                         &g_bAddressInNewWindow, &g_bFavInNewWindow, &g_bHisInNewWindow, &g_bLinkInNewWindow,
                         &g_bFileInNewWindow, &g_bHomeInNewWindow, &g_bSingleMenu, &g_bCompactFavBar,
                         &g_bKillPop, &g_bKillAutoWin, &g_bKillDupWin, &g_bKillListWin};

std::string RegValue(HKEY root, const char* key, const char* name)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return "<none>";
    char data[1024] = "";
    DWORD size = sizeof data - 1, type = 0;
    LONG r = RegQueryValueExA(h, name, nullptr, &type, (BYTE*)data, &size);
    RegCloseKey(h);
    return r == ERROR_SUCCESS ? std::string(data) : "<none>";
}

// Removes the run value so that each row starts without it. If the run key cannot be opened for
// writing, it returns without doing anything.
void DeleteRunValue()
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS) return;
    RegDeleteValueA(h, kRunValue);
    RegCloseKey(h);
}

// The full path of the running test executable. After OK, the auto-run row expects this path in
// double quotes under the run value.
std::string ExePath()
{
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    return exe;
}

// Runs the pages against a windowless frame and checks the profile and registry afterwards. The
// three registry guards are members, so they are built before SetUp and restored after TearDown,
// around every other change the test makes.
class OptionPagesTest : public ::testing::Test
{
protected:
    // The globals are saved before anything can change them. The folder guard is taken before
    // MakeFrame points the app folders at the temporary folder.
    void SetUp() override
    {
        // The values are saved in kGlobals order, and TearDown and RestartFrame restore them by
        // the same index.
        for (int* g : kGlobals) m_savedGlobals.push_back(*g);
        m_folders.reset(new plenqtest::AppFoldersGuard);
        // The run value starts absent; the guards put every value back.
        DeleteRunValue();
        MakeFrame();
    }
    void TearDown() override
    {
        // The frame is destroyed first, then the state SetUp changed is put back in reverse order.
        // Skins that OK loaded are removed so the next test starts without them.
        m_frame.reset();
        for (size_t i = 0; i < m_savedGlobals.size(); ++i) *kGlobals[i] = m_savedGlobals[i];
        m_folders.reset();
        m_folder.reset();
        XTPSkinManager()->RemoveAllSkins();
    }

    // A fresh program folder, empty profile and frame without a window.
    void MakeFrame()
    {
        // The old frame goes before its temporary folder is replaced, so no frame outlives the
        // folder it was given.
        m_frame.reset();
        m_folder.reset(new plenqtest::TempFolder("plenq_pages"));
        // The profile path lies in the new folder. RestartFrame deletes the file, so every start
        // begins with no profile.
        m_profile = *m_folder / "PlenqExplorer.ini";
        RestartFrame();
    }

    // The frame of a fresh start in the same program folder: the old frame goes, the profile
    // is deleted, the folders and process-wide values are as at the start.
    void RestartFrame()
    {
        m_frame.reset();
        DeleteFileA(m_profile.c_str());
        // The saved globals come back, then the four popup-filter switches are set to their option
        // defaults, so their start does not depend on what was saved at SetUp.
        for (size_t i = 0; i < m_savedGlobals.size(); ++i) *kGlobals[i] = m_savedGlobals[i];
        for (int* g : {&g_bKillPop, &g_bKillAutoWin, &g_bKillDupWin, &g_bKillListWin})
            *g = OptionDefaultInt(*FindOptionOf(g));
        // The application folders and profile are pointed at this test's folder before the frame
        // is built, so the frame reads and writes only there.
        plenqtest::AppFoldersGuard::PointAt(m_folder->Path(), m_profile);
        m_frame.reset(new CMainFrame);
        // The folder path ends with a backslash, so m_strAppPath does too. The expected paths
        // below are built by appending to it.
        m_frame->m_strAppPath = m_folder->Path().c_str();
        m_frame->Skins().m_strSystemThemeFolder = (*m_folder / "Themes\\").c_str();
        // The frame keeps its favorites folders without the trailing backslash.
        m_frame->FrameOptions().m_strFavPath = (*m_folder / "Fav").c_str();
        m_frame->FrameOptions().m_strLinkPath = (*m_folder / "Links").c_str();
        // Silent starts at 1 and the home page unlocked, so the Silent row (set to 0) and the lock
        // row (set to 1) each record a real change.
        g_bSilent = 1;
        g_bLockHomepage = 0;
    }

    // Fills fresh pages from the current frame, applies the change when one is given (null means
    // OK on untouched pages), and returns what OK wrote apart from the theme values.
    std::set<std::string> WrittenAfterOk(const std::function<void(COptionPages&)>& change)
    {
        COptionPages pages;
        FillOptionPages(pages, *m_frame);
        if (change) change(pages);
        return WrittenByOk(pages);
    }

    // The pages filled from the running program, then OK on a fresh start of the same folder:
    // every value they carry over was filled from where the program keeps it. (The pages'
    // links to the old frame are not used by OK.)
    std::set<std::string> WrittenAfterRestart()
    {
        // The pages are filled before RestartFrame, so they carry what the old frame took at the
        // first OK. The profile is then deleted, so only what this second OK writes shows up.
        COptionPages pages;
        FillOptionPages(pages, *m_frame);
        RestartFrame();
        return WrittenByOk(pages);
    }

    // OK on the pages: the profile's entries afterwards but the theme values.
    std::set<std::string> WrittenByOk(COptionPages& pages)
    {
        ApplyOptionPages(pages, *m_frame);
        // The entries are compared as "section/key=value" strings, with the section in lower case
        // as in the row tables.
        std::set<std::string> written = plenqtest::ProfileEntries(m_profile);
        // The theme values are written at every OK.
        for (const char* key : {"skinRCFileName", "skinRCIniName", "skinRCFontSize", "skinLocalSkins"}) {
            // An entry matches when it begins with "settings/" plus the key: 9 characters for the
            // section part, then the key's length.
            auto it = std::find_if(written.begin(), written.end(), [&](const std::string& e) {
                return e.compare(0, 9 + strlen(key), std::string("settings/") + key) == 0;
            });
            // Each theme value must be written at every OK. A missing one fails with its key
            // named.
            EXPECT_NE(written.end(), it) << key;
            // Only the first matching entry is removed, so a second write of the same key would
            // still show up in the comparison.
            if (it != written.end()) written.erase(it);
        }
        return written;
    }

    std::unique_ptr<plenqtest::TempFolder> m_folder;
    std::string m_profile;
    std::unique_ptr<plenqtest::AppFoldersGuard> m_folders;
    std::unique_ptr<CMainFrame> m_frame;
    std::vector<int> m_savedGlobals;
    // Puts back the script-debugger value that turning Silent off writes.
    plenqtest::RegValueGuard m_debugger{HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger"};
    // Puts back the start page that the lock-homepage test sets.
    plenqtest::RegValueGuard m_startPage{HKEY_CURRENT_USER, kIeMain, "Start Page"};
    // Puts back the run value, so the auto-run rows leave the machine's run key as it was.
    plenqtest::RegValueGuard m_run{HKEY_LOCAL_MACHINE, kRunKey, kRunValue};
};

// One row of the per-control table: a label, the change made on the pages, and everything that
// must hold after OK, both right away and after a fresh start.
struct ControlRow
{
    // The label is used only in failure messages. A letter suffix tells apart rows that share a
    // number.
    const char* control;
    // Null only in the "unchanged" row, which checks what OK writes when nothing changes.
    std::function<void(COptionPages&)> change;
    std::vector<std::string> written;  // "section/key=value"; {F} stands for the program folder
    const char* debugger;              // "Disable Script Debugger" afterwards (null: untouched)
    bool runValue;                     // the run value holds the quoted path afterwards
    // Compared with Favorites().m_nFavoritesChanged after OK: 1 when the change should rebuild the
    // favorites, 0 otherwise.
    int favoritesChanged;              // the pending favorites change afterwards
    std::vector<std::string> held;     // "section/key=value" the program holds but OK does not write
};

// What the program holds under a key, as "section/key=value".
std::string HeldEntry(const std::string& entry, CFrameOptions& values)
{
    // Splits the entry at the first slash and the first equals sign. For example,
    // "settings/ActiveNew=0" gives section settings and key ActiveNew. The value part is not used
    // here; it is read from the frame instead.
    size_t slash = entry.find('/'), equals = entry.find('=');
    std::string section = entry.substr(0, slash), key = entry.substr(slash + 1, equals - slash - 1);
    // A key missing from the option table, or a row without a place accessor, yields a message
    // that can never equal the expected entry, so the check fails with the key named.
    const OptionRow* row = FindOption(section.c_str(), key.c_str());
    if (!row || !row->place) return "no value under " + section + "/" + key;
    const void* place = row->place(&values);
    // The place is read as an int for int options and as a CString for all others.
    return section + "/" + key + "=" +
           (row->type == kOptionInt ? std::to_string(*(const int*)place) : ((const CString*)place)->str());
}

TEST_F(OptionPagesTest, EachControlChangedWritesExactlyItsKeysAndRegistryValues)
{
    // A row with an empty written list but a held list is a value OK gives to the frame without
    // writing it. A row with both lists empty, such as 1111, 1172, 1116 and "1248 below 5",
    // changes nothing that can be seen. "1248 below 5" shows that a transparency under 5 is not
    // taken here. The default-link row expects no write for a typed link path while its switch is
    // still on.
    std::vector<ControlRow> rows = {
        {"unchanged", nullptr, {}, nullptr, false, 0},
        // General
        {"1142", [](COptionPages& p) { p.general.m_bAnimateIcon = 1; }, {}, nullptr, false, 0,
         {"settings/AnimateIcon=1"}},
        {"1079", [](COptionPages& p) { p.general.m_bSilent = 0; }, {"settings/Silent=0"}, "no", false, 0},
        {"1090", [](COptionPages& p) { p.general.m_bForbidMult = 1; }, {"settings/ForbidMult=1"}, nullptr, false, 0},
        {"1174", [](COptionPages& p) { p.general.m_bLockHomepage = 1; }, {}, nullptr, false, 0,
         {"settings/LockHomepage=1"}},
        {"1063", [](COptionPages& p) { p.general.m_strSkinPath = ""; }, {"settings/SkinPath=.\\"}, nullptr, false, 0},
        {"1109", [](COptionPages& p) { p.general.m_strGroupPath = ".\\g"; }, {"settings/GroupPath=.\\g\\"}, nullptr,
         false, 0},
        {"1225", [](COptionPages& p) { p.general.m_bAutoRun = 1; }, {}, nullptr, true, 0},
        {"1110", [this](COptionPages& p) { p.general.m_strFavPath = (m_folder->Path() + "Other").c_str(); },
         {"settings/FavPath={F}Other\\"}, nullptr, false, 1},
        {"1203", [](COptionPages& p) { p.general.m_bUseDefaultFavPath = 1; }, {"settings/UseDefaultFavPath=1"},
         nullptr, false, 1},
        {"1175", [](COptionPages& p) { p.general.m_bForbidMainTitle = 1; }, {"settings/ForbidMainTitle=1"}, nullptr,
         false, 0},
        // While the default links folder is used, a typed one is not taken.
        {"1111", [](COptionPages& p) { p.general.m_strLinkPath = "C:\\elsewhere"; }, {}, nullptr, false, 0},
        {"1205", [](COptionPages& p) { p.general.m_bUseDefaultLinkPath = 0; }, {"settings/UseDefaultLinkPath=0"},
         nullptr, false, 1},
        // Confirm
        {"1066", [](COptionPages& p) { p.confirm.m_bConfirmExit = 0; }, {"settings/ConfirmExit=0"}, nullptr, false, 0},
        {"1067", [](COptionPages& p) { p.confirm.m_bConfirmExitDowning = 0; }, {"settings/ConfirmExitDowning=0"},
         nullptr, false, 0},
        {"1089", [](COptionPages& p) { p.confirm.m_bConfirmCloseAll = 0; }, {"settings/ConfirmCloseAll=0"}, nullptr,
         false, 0},
        {"1090c", [](COptionPages& p) { p.confirm.m_bConfirmCloseAllKeepCur = 0; },
         {"settings/ConfirmCloseAllKeepCur=0"}, nullptr, false, 0},
        {"1091", [](COptionPages& p) { p.confirm.m_bConfirmCloseLock = 0; }, {"settings/ConfirmCloseLock=0"}, nullptr,
         false, 0},
        {"1092", [](COptionPages& p) { p.confirm.m_bConfirmUnsafePage = 0; }, {"settings/ConfirmUnsafePage=0"},
         nullptr, false, 0},
        // Start/Close
        {"1105-1111", [](COptionPages& p) { p.start.m_nStartupMode = 3; }, {"settings/StartupMode=3"}, nullptr, false,
         0},
        {"1203s", [](COptionPages& p) { p.start.m_bMenuLoadLastClose = 1; }, {"settings/MenuLoadLastClose=1"}, nullptr,
         false, 0},
        {"1315", [](COptionPages& p) { p.start.m_bCloseCleanCache = 1; }, {"closemode/CloseCleanCache=1"}, nullptr,
         false, 0},
        {"1313", [](COptionPages& p) { p.start.m_bCloseCleanCookies = 1; }, {"closemode/CloseCleanCookies=1"}, nullptr,
         false, 0},
        {"1316", [](COptionPages& p) { p.start.m_bCloseCleanFormData = 1; }, {"closemode/CloseCleanFormData=1"},
         nullptr, false, 0},
        {"1314", [](COptionPages& p) { p.start.m_bCloseCleanHistory = 1; }, {"closemode/CloseCleanHistory=1"}, nullptr,
         false, 0},
        {"1317", [](COptionPages& p) { p.start.m_bCloseCleanTypedAddress = 1; },
         {"closemode/CloseCleanTypedAddress=1"}, nullptr, false, 0},
        {"1318", [](COptionPages& p) { p.start.m_bCloseCleanTypedSearch = 1; }, {"closemode/CloseCleanTypedSearch=1"},
         nullptr, false, 0},
        {"1319", [](COptionPages& p) { p.start.m_bCloseCleanUndoClose = 1; }, {"closemode/CloseCleanUndoClose=1"},
         nullptr, false, 0},
        // Window
        {"1104", [](COptionPages& p) { p.window.m_nNewWindow = 2; }, {"settings/NewWindow=2"}, nullptr, false, 0},
        {"1088", [](COptionPages& p) { p.window.m_nInterval = 5; }, {"settings/Interval=5"}, nullptr, false, 0},
        {"1077", [](COptionPages& p) { p.window.m_nMaxWins = 7; }, {"settings/MaxWins=7"}, nullptr, false, 0},
        {"1155", [](COptionPages& p) { p.window.m_nCloseSequence = 1; }, {"settings/CloseSequence=1"}, nullptr, false,
         0},
        {"1222", [](COptionPages& p) { p.window.m_bOpenFolderOut = 0; }, {"settings/OpenFolderOut=0"}, nullptr, false,
         0},
        {"1154", [](COptionPages& p) { p.window.m_bActiveNew = 0; }, {}, nullptr, false, 0, {"settings/ActiveNew=0"}},
        {"1156", [](COptionPages& p) { p.window.m_nNewSequence = 0; }, {}, nullptr, false, 0,
         {"settings/NewSequence=0"}},
        {"1248", [](COptionPages& p) { p.window.m_nCollectorTrans = 100; }, {"settings/CollectorTrans=100"}, nullptr,
         false, 0},
        {"1248 below 5", [](COptionPages& p) { p.window.m_nCollectorTrans = 4; }, {}, nullptr, false, 0},
        {"1249", [](COptionPages& p) { p.window.m_nMonitorTrans = 77; }, {"settings/MonitorTrans=77"}, nullptr, false,
         0},
        {"1203w", [](COptionPages& p) { p.window.m_bAddressInNewWindow = 1; }, {"settings/AddressInNewWindow=1"},
         nullptr, false, 0},
        {"1288", [](COptionPages& p) { p.window.m_bFavInNewWindow = 0; }, {"settings/FavInNewWindow=0"}, nullptr,
         false, 0},
        {"1204", [](COptionPages& p) { p.window.m_bHisInNewWindow = 0; }, {"settings/HisInNewWindow=0"}, nullptr,
         false, 0},
        {"1290", [](COptionPages& p) { p.window.m_bLinkInNewWindow = 1; }, {"settings/LinkInNewWindow=1"}, nullptr,
         false, 0},
        {"1289", [](COptionPages& p) { p.window.m_bFileInNewWindow = 0; }, {"settings/FileInNewWindow=0"}, nullptr,
         false, 0},
        {"1291", [](COptionPages& p) { p.window.m_bHomeInNewWindow = 0; }, {"settings/HomeInNewWindow=0"}, nullptr,
         false, 0},
        {"1207", [](COptionPages& p) { p.window.m_bActiveFileNew = 0; }, {"settings/ActiveFileNew=0"}, nullptr, false,
         0},
        {"1223", [](COptionPages& p) { p.window.m_bAutoRefreshActive = 0; }, {}, nullptr, false, 0,
         {"settings/AutoRefreshActive=0"}},
        {"1224", [](COptionPages& p) { p.window.m_bKeepOnePage = 0; }, {"settings/KeepOnePage=0"}, nullptr, false, 0},
        {"1225w", [](COptionPages& p) { p.window.m_bBlankMonitorClip = 0; }, {"settings/BlankMonitorClip=0"}, nullptr,
         false, 0},
        {"1206", [](COptionPages& p) { p.window.m_bActiveNewAddress = 0; }, {"settings/ActiveNewAddress=0"}, nullptr,
         false, 0},
        {"1226", [](COptionPages& p) { p.window.m_bUseTargetFrameName = 0; }, {"settings/UseTargetFrameName=0"},
         nullptr, false, 0},
        {"1227", [](COptionPages& p) { p.window.m_bReloadUnShownImage = 0; }, {"settings/ReloadUnShownImage=0"},
         nullptr, false, 0},
        // Menu
        {"1075", [](COptionPages& p) { p.menu.m_bSingleMenu = 1; }, {"settings/SingleMenu=1"}, nullptr, false, 1},
        {"1117", [](COptionPages& p) { p.menu.m_bShowHiddenFav = 1; }, {"settings/ShowHiddenFav=1"}, nullptr, false, 1},
        {"1144", [](COptionPages& p) { p.menu.m_bFavShowUrl = 0; }, {"settings/FavShowUrl=0"}, nullptr, false, 1},
        {"1143", [](COptionPages& p) { p.menu.m_bCompactFavBar = 1; }, {"settings/CompactFavBar=1"}, nullptr, false, 1},
        {"1074", [](COptionPages& p) { p.menu.m_nMenuSize = 30; }, {"settings/MenuSize=30"}, nullptr, false, 0},
        {"1172", [](COptionPages& p) { p.menu.m_bAddUrlHere = 1; }, {}, nullptr, false, 0},
        {"1116", [](COptionPages& p) { p.menu.m_bOpenAllUrl = 1; }, {}, nullptr, false, 0},
        // Status bar
        {"1318b", [](COptionPages& p) { p.statusBar.m_strStatusDispFormat = "A_B"; }, {"settings/StatusDispFormat=A_B"},
         nullptr, false, 0},
        // Collector
        {"1222c", [](COptionPages& p) { p.collector.m_bOutputSaveTime = 0; }, {"collector/OutputSaveTime=0"}, nullptr,
         false, 0},
        {"1203c", [](COptionPages& p) { p.collector.m_bOutputSaveFilter = 0; }, {"collector/OutputSaveFilter=0"},
         nullptr, false, 0},
        {"1208", [](COptionPages& p) { p.collector.m_bOutputSaveUrlFilter = 1; }, {"collector/OutputSaveUrlFilter=1"},
         nullptr, false, 0},
        {"1204c", [](COptionPages& p) { p.collector.m_bOutputSavePage = 0; }, {"collector/OutputSavePage=0"}, nullptr,
         false, 0},
        {"1205c", [](COptionPages& p) { p.collector.m_bOutputSaveImg = 0; }, {"collector/OutputSaveImg=0"}, nullptr,
         false, 0},
        {"1207c", [](COptionPages& p) { p.collector.m_bOutputSaveText = 0; }, {"collector/OutputSaveText=0"}, nullptr,
         false, 0},
        {"1206c", [](COptionPages& p) { p.collector.m_bOutputAutoClean = 1; }, {"collector/OutputAutoClean=1"}, nullptr,
         false, 0},
        {"1279-1280", [](COptionPages& p) { p.collector.m_nCollectorAddtoBottom = 1; },
         {"collector/CollectorAddtoBottom=1"}, nullptr, false, 0},
        // Gestures: the mouse-button actions of the list's six fixed rows
        {"1258 row 0", [](COptionPages& p) { p.gesture.m_nButtonCommands[0] = 32801; }, {"mouse/LButtonDown=32801"},
         nullptr, false, 0},
        {"1258 row 1", [](COptionPages& p) { p.gesture.m_nButtonCommands[1] = 32802; }, {"mouse/LDbClick=32802"},
         nullptr, false, 0},
        {"1258 row 2", [](COptionPages& p) { p.gesture.m_nButtonCommands[2] = 32803; }, {"mouse/MButtonDown=32803"},
         nullptr, false, 0},
        {"1258 row 3", [](COptionPages& p) { p.gesture.m_nButtonCommands[3] = 32804; }, {"mouse/RButtonDown=32804"},
         nullptr, false, 0},
        {"1258 row 4", [](COptionPages& p) { p.gesture.m_nButtonCommands[4] = 32805; }, {"mouse/LeftRight=32805"},
         nullptr, false, 0},
        {"1258 row 5", [](COptionPages& p) { p.gesture.m_nButtonCommands[5] = 32806; }, {"mouse/RightLeft=32806"},
         nullptr, false, 0},
        {"1222g", [](COptionPages& p) { p.gesture.m_bShowGesture = 0; }, {"mouse/ShowGesture=0"}, nullptr, false, 0},
        // Drag
        {"1170", [](COptionPages& p) { p.mouse.m_nImgUp = 8; }, {"mouse/ImgUp=8"}, nullptr, false, 0},
        {"1174d", [](COptionPages& p) { p.mouse.m_nImgDown = 5; }, {"mouse/ImgDown=5"}, nullptr, false, 0},
        {"1171", [](COptionPages& p) { p.mouse.m_nImgLeft = 4; }, {"mouse/ImgLeft=4"}, nullptr, false, 0},
        {"1177", [](COptionPages& p) { p.mouse.m_nImgRight = 7; }, {"mouse/ImgRight=7"}, nullptr, false, 0},
        {"1172d", [](COptionPages& p) { p.mouse.m_nTextUp = 13; }, {"mouse/TextUp=13"}, nullptr, false, 0},
        {"1179", [](COptionPages& p) { p.mouse.m_nTextDown = 11; }, {"mouse/TextDown=11"}, nullptr, false, 0},
        {"1173", [](COptionPages& p) { p.mouse.m_nTextLeft = 10; }, {"mouse/TextLeft=10"}, nullptr, false, 0},
        {"1176", [](COptionPages& p) { p.mouse.m_nTextRight = 12; }, {"mouse/TextRight=12"}, nullptr, false, 0},
        {"1167", [](COptionPages& p) { p.mouse.m_nLinkUp = 16; }, {"mouse/LinkUp=16"}, nullptr, false, 0},
        {"1175d", [](COptionPages& p) { p.mouse.m_nLinkDown = 14; }, {"mouse/LinkDown=14"}, nullptr, false, 0},
        {"1169", [](COptionPages& p) { p.mouse.m_nLinkLeft = 15; }, {"mouse/LinkLeft=15"}, nullptr, false, 0},
        {"1178", [](COptionPages& p) { p.mouse.m_nLinkRight = 6; }, {"mouse/LinkRight=6"}, nullptr, false, 0},
        {"1466", [](COptionPages& p) { p.mouse.m_bSimuDragLink = 0; }, {"mouse/SimuDragLink=0"}, nullptr, false, 0},
        // Content filter: UseUrlFilter is written by the settings save
        {"1181", [](COptionPages& p) { p.urlFilter.m_bUseUrlFilter = 1; }, {}, nullptr, false, 0,
         {"settings/UseUrlFilter=1"}},
        {"1467", [](COptionPages& p) { p.urlFilter.m_bKillBlank = 0; }, {"filter/KillBlank=0"}, nullptr, false, 0},
        {"1468", [](COptionPages& p) { p.urlFilter.m_strBlankContent = "<X>"; }, {"filter/BlankContent=<X>"}, nullptr,
         false, 0},
        // Popup filter: the four switches are written by the settings save
        {"1203p", [](COptionPages& p) { p.popup.m_bKillPop = 1; }, {}, nullptr, false, 0, {"settings/KillPop=1"}},
        {"1222p", [](COptionPages& p) { p.popup.m_bKillAutoWin = 0; }, {}, nullptr, false, 0,
         {"settings/KillAutoWin=0"}},
        {"1127", [](COptionPages& p) { p.popup.m_bKillDupWin = 0; }, {}, nullptr, false, 0, {"settings/KillDupWin=0"}},
        {"1000", [](COptionPages& p) { p.popup.m_bKillListWin = 0; }, {}, nullptr, false, 0,
         {"settings/KillListWin=0"}},
        {"1223p", [](COptionPages& p) { p.popup.m_bNotConfirmPopupFilter = 0; }, {"settings/NotConfirmPopupFilter=0"},
         nullptr, false, 0},
        {"1297", [](COptionPages& p) { p.popup.m_bPlayPopupFilterSound = 0; }, {"settings/PlayPopupFilterSound=0"},
         nullptr, false, 0},
        {"1298", [](COptionPages& p) { p.popup.m_bFilterRefresh = 1; }, {"settings/FilterRefresh=1"}, nullptr, false,
         0},
        {"1299", [](COptionPages& p) { p.popup.m_bNotFilterClickDialog = 0; }, {"settings/NotFilterClickDialog=0"},
         nullptr, false, 0},
        {"1463", [](COptionPages& p) { p.popup.m_nPopupBound = 140; }, {"settings/PopupBound=140"}, nullptr, false, 0},
    };
    // Each row gets a fresh folder, profile and frame, so no row sees another row's writes or
    // values.
    for (const ControlRow& row : rows) {
        MakeFrame();
        const std::string folder = m_folder->Path();
        std::set<std::string> expected;
        for (std::string e : row.written) {
            size_t at = e.find("{F}");
            if (at != std::string::npos) e.replace(at, 3, folder);
            expected.insert(e);
        }
        // Changed on its page; then carried by pages filled from the program that took it.
        for (bool restarted : {false, true}) {
            // The debugger value is read before each pass, so a row that leaves it untouched
            // compares against whatever it already held.
            std::string debuggerBefore = RegValue(HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger");
            // In the second pass row.change is not used. The pages are filled from the frame that
            // took the change and applied to a fresh start, so the same entries must be written
            // again.
            std::set<std::string> written = restarted ? WrittenAfterRestart() : WrittenAfterOk(row.change);
            std::string control = std::string(row.control) + (restarted ? " (filled from it)" : "");
            EXPECT_EQ(expected, written) << control;
            EXPECT_EQ(row.debugger ? std::string(row.debugger) : debuggerBefore,
                      RegValue(HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger"))
                << control;
            // Only the auto-run row may leave the run value; every other row expects it absent.
            EXPECT_EQ(row.runValue ? "\"" + ExePath() + "\"" : std::string("<none>"),
                      RegValue(HKEY_LOCAL_MACHINE, kRunKey, kRunValue))
                << control;
            // In the restarted pass this is the fresh frame, so a carried-over change must mark
            // the favorites again.
            EXPECT_EQ(row.favoritesChanged, m_frame->Favorites().m_nFavoritesChanged) << control;
            // In the restarted pass the held values are read from the fresh frame, so they must
            // carry over too.
            for (const std::string& entry : row.held) EXPECT_EQ(entry, HeldEntry(entry, m_frame->FrameOptions())) << control;
        }
        // The run value is deleted after both passes, so the next row starts without it even after
        // the auto-run row wrote it.
        DeleteRunValue();
    }
}

TEST_F(OptionPagesTest, OkStoresAndAppliesWhatTheRowsSay)
{
    // This is the program folder with its trailing backslash, as the expected paths below need.
    const std::string F = m_folder->Path();
    // Folders: an empty skin path is the program folder; a groups path below it is created.
    WrittenAfterOk([](COptionPages& p) {
        p.general.m_strSkinPath = "";
        p.general.m_strGroupPath = ".\\g";
    });
    // An empty skin path resolves to the program folder itself.
    EXPECT_EQ(F, theApp.m_strSkinPath.str());
    EXPECT_EQ(F + "g\\", theApp.m_strGroupPath.str());
    // The group folder was created on disk by OK. It is checked without its trailing backslash.
    EXPECT_TRUE(plenqtest::FileExists(F + "g"));

    // Values the frame takes without writing them; the start mode reaches the frame too.
    MakeFrame();
    // The window page's new-sequence value reaches the frame as m_nNewTabPos. The start mode is
    // written to the profile and also taken by the frame.
    WrittenAfterOk([](COptionPages& p) {
        p.general.m_bAnimateIcon = 1;
        p.window.m_bActiveNew = 0;
        p.window.m_nNewSequence = 2;
        p.window.m_bAutoRefreshActive = 0;
        p.start.m_nStartupMode = 5;
    });
    EXPECT_EQ(1, m_frame->FrameOptions().m_bAnimateIcon);
    EXPECT_EQ(0, m_frame->FrameOptions().m_bActiveNew);
    EXPECT_EQ(2, m_frame->FrameOptions().m_nNewTabPos);
    EXPECT_EQ(0, m_frame->FrameOptions().m_bAutoRefreshActive);
    EXPECT_EQ(5, m_frame->FrameOptions().m_nStartupMode);

    // Locking the home page takes the system browser's start page.
    MakeFrame();
    // The browser start page is set before OK so that locking has a page to take. The m_startPage
    // guard restores it afterwards.
    WriteRegString(HKEY_CURRENT_USER, kIeMain, "Start Page", "http://start.example/");
    WrittenAfterOk([](COptionPages& p) { p.general.m_bLockHomepage = 1; });
    EXPECT_EQ(1, g_bLockHomepage);
    EXPECT_EQ("http://start.example/", m_frame->LockedHomePage().str());

    // Switching the run value off deletes it.
    MakeFrame();
    // With a value already present, the filled auto-run switch reads 1. Turning it off and
    // applying must delete the value.
    WriteRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue, "\"C:\\Program Files\\P\\P.exe\"");
    {
        COptionPages pages;
        FillOptionPages(pages, *m_frame);
        EXPECT_EQ(1, pages.general.m_bAutoRun);
        pages.general.m_bAutoRun = 0;
        ApplyOptionPages(pages, *m_frame);
    }
    EXPECT_EQ("<none>", RegValue(HKEY_LOCAL_MACHINE, kRunKey, kRunValue));

    // A new favorites path is kept without its backslash, as the start reads it.
    MakeFrame();
    // F is captured by value. The frame keeps the path without a trailing backslash, while the
    // profile gets it with one, as row 1110 checks.
    WrittenAfterOk([F](COptionPages& p) { p.general.m_strFavPath = (F + "Other").c_str(); });
    EXPECT_EQ(F + "Other", m_frame->FrameOptions().m_strFavPath.str());
}

// ---- The favorites bars' images ------------------------------------------------------------------

TEST_F(OptionPagesTest, CompactBarsShowNoImages)
{
    // A hidden parent for two toolbars with ids 1 and 2. They are attached to the frame's links
    // and favorites bar objects, so OK acts on real windows.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    HWND links = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 100, 20, parent, (HMENU)1, nullptr, nullptr);
    HWND favorites = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 100, 20, parent, (HMENU)2, nullptr, nullptr);
    m_frame->m_wndLinksBar.Attach(links);
    m_frame->m_wndFavoritesBar.Attach(favorites);
    // The frame gets a favorites icon list, so a non-compact bar has a list to be given back.
    m_frame->Skins().m_imgFavIcons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    HIMAGELIST icons = m_frame->Skins().m_imgFavIcons.m_hImageList;
    // Going on, off and on again shows that both directions are applied, not only the first.
    for (int compact : {1, 0, 1}) {
        // Switching on the Menu page applies it to both bars at once.
        COptionPages pages;
        FillOptionPages(pages, *m_frame);
        pages.menu.m_bCompactFavBar = compact;
        ApplyOptionPages(pages, *m_frame);
        // Compact bars get no image list. Non-compact bars get the frame's favorites icon list.
        HIMAGELIST expected = compact ? nullptr : icons;
        EXPECT_EQ(expected, (HIMAGELIST)SendMessageA(links, TB_GETIMAGELIST, 0, 0)) << compact;
        EXPECT_EQ(expected, (HIMAGELIST)SendMessageA(favorites, TB_GETIMAGELIST, 0, 0)) << compact;
    }
    // The bars are detached before DestroyWindow, so the frame's bar objects no longer hold the
    // handles it destroys.
    m_frame->m_wndLinksBar.Detach();
    m_frame->m_wndFavoritesBar.Detach();
    DestroyWindow(parent);
}

// ---- The pages through their windows -----------------------------------------------------------

std::vector<std::string> g_messages;
// Records each message box text and answers IDOK, so a refusal can be counted without anyone
// clicking.
int RecordMessageBox(HWND, const char* text, const char*, UINT)
{
    g_messages.push_back(text ? text : "");
    return IDOK;
}

// The input dialog that an Edit button opens gets this text and OK.
std::string g_inputText;
// The prompt read from the input dialog, checked after the Edit button returns.
std::string g_inputPrompt;
// Called for each top-level window of the thread. Only a visible CInputDlg gets g_inputText typed
// and OK sent. Returning TRUE lets the enumeration go on.
BOOL CALLBACK AnswerInput(HWND h, LPARAM)
{
    auto* d = dynamic_cast<CInputDlg*>(CWnd::FromHandlePermanent(h));
    if (d && IsWindowVisible(h)) {
        g_inputPrompt = plenqtest::WindowText(GetDlgItem(h, IDC_INPUT_PROMPT));
        SetDlgItemTextA(h, IDC_INPUT_TEXT, g_inputText.c_str());
        d->SendMessage(WM_COMMAND, IDOK);
    }
    return TRUE;
}
// A thread timer is dispatched by the input dialog's modal loop, so it can answer the dialog that
// the Edit button's click is still waiting on.
void CALLBACK AnswerInputs(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), AnswerInput, 0); }

class OptionPageWindowsTest : public OptionPagesTest
{
protected:
    // The base SetUp runs first, so the frame exists before the dialog needs it.
    void SetUp() override
    {
        OptionPagesTest::SetUp();
        // Tree, list-view and up-down controls are registered so the page templates' controls can
        // be created.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&icc);
        g_messages.clear();
        AfxSetMessageBoxHook(RecordMessageBox);
        // An ASSERT in SetUp stops the test before Run when the program's resources are missing.
        ASSERT_NE(nullptr, plenqtest::ProgramResources()) << "the built program (PLENQ_DIST) is needed";
        // Dialog templates and strings are loaded from the built program's resources.
        AfxSetResourceHandle(plenqtest::ProgramResources());
    }
    void TearDown() override
    {
        // The resource handle and message-box hook are undone before the frame goes.
        // LastOptionsPage is set back to 0 so the next test's dialog does not depend on this one.
        AfxSetResourceHandle(nullptr);
        AfxSetMessageBoxHook(nullptr);
        LastOptionsPage = 0;
        OptionPagesTest::TearDown();
    }
    // Opens the options dialog on a page and runs the script on it.
    void Run(int page, std::function<void(COptionsDlg&)> script)
    {
        plenqtest::RunOptions(*m_frame, page, std::move(script));
    }
    std::string Profile(const char* section, const char* key)
    {
        char value[260] = "";
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, m_profile.c_str());
        return value;
    }
    // The page must have been created, by being opened or shown, before its controls can be found
    // by id.
    static HWND Item(COptionsDlg& dlg, int page, int id) { return GetDlgItem(dlg.GetPageEntry(page)->pPage->m_hWnd, id); }
    static std::string ComboItems(HWND combo)
    {
        std::string all;
        int n = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) all += (i ? "|" : "") + plenqtest::ComboItemText(combo, i);
        return all;
    }
};

TEST_F(OptionPageWindowsTest, TheWindowPageListsItsChoicesAndRefusesATransparencyBelowFive)
{
    // The frame values are set before the dialog opens, so the Window page is filled from them.
    m_frame->FrameOptions().m_nNewWindow = 8;
    m_frame->FrameOptions().m_nCloseSequence = 1;
    m_frame->FrameOptions().m_nNewTabPos = 2;
    m_frame->FrameOptions().m_nMonitorTrans = 200;
    Run(4, [&](COptionsDlg& dlg) {
        HWND newWindow = Item(dlg, 4, IDC_WINDOW_NEW_WINDOW);
        EXPECT_EQ("Blank Page|-----|Home Page|From Clipboard|-----|Selected Text|Selected Links|-----|Current Page|"
                  "Current Up Page|Current Root Page",
                  ComboItems(newWindow));
        // Index 8 counts the separator rows, so the selection is the ninth entry in the list
        // above.
        EXPECT_EQ(8, SendMessageA(newWindow, CB_GETCURSEL, 0, 0));
        EXPECT_EQ("Tail|Next|Previous", ComboItems(Item(dlg, 4, IDC_WINDOW_CLOSE_SEQUENCE)));
        EXPECT_EQ(1, SendMessageA(Item(dlg, 4, IDC_WINDOW_CLOSE_SEQUENCE), CB_GETCURSEL, 0, 0));
        EXPECT_EQ(2, SendMessageA(Item(dlg, 4, IDC_WINDOW_NEW_SEQUENCE), CB_GETCURSEL, 0, 0));
        EXPECT_EQ("200", plenqtest::WindowText(Item(dlg, 4, IDC_WINDOW_MONITOR_TRANS)));
        // The spin steps the number within 5 to 255.
        int low = 0, high = 0;
        // The collector spin's range confirms the limits of 5 to 255.
        SendMessageA(Item(dlg, 4, IDC_WINDOW_COLLECTOR_SPIN), UDM_GETRANGE32, (WPARAM)&low, (LPARAM)&high);
        EXPECT_EQ(5, low);
        EXPECT_EQ(255, high);

        // Typing 4 and pressing OK is refused: the dialog stays open and exactly one message box
        // is recorded.
        SetWindowTextA(Item(dlg, 4, IDC_WINDOW_COLLECTOR_TRANS), "4");
        dlg.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(dlg.IsWindowVisible()) << "a transparency of 4 is refused";
        EXPECT_EQ(1u, g_messages.size());
        // After the refusal, a valid value and close sequence 2 are set, and the second OK closes
        // the dialog.
        SetWindowTextA(Item(dlg, 4, IDC_WINDOW_COLLECTOR_TRANS), "120");
        SendMessageA(Item(dlg, 4, IDC_WINDOW_CLOSE_SEQUENCE), CB_SETCURSEL, 2, 0);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(120, m_frame->FrameOptions().m_nCollectorTrans);
    EXPECT_EQ("120", Profile("Settings", "CollectorTrans"));
    EXPECT_EQ("2", Profile("Settings", "CloseSequence"));
    // Monitor transparency stays at 200, and the new-window choice stays at 8 as the frame had it,
    // so neither is written.
    EXPECT_EQ("<none>", Profile("Settings", "MonitorTrans")) << "unchanged at 200";
    EXPECT_EQ("<none>", Profile("Settings", "NewWindow"));
}

// The frame's main menu marks the chosen new-window command as the default of File's New popup.
TEST_F(OptionPageWindowsTest, ANewWindowChoiceBecomesTheDefaultOfTheNewPopup)
{
    // A main menu whose File popup holds a New popup with two commands. OK marks one of them as
    // the default.
    HMENU main = CreateMenu(), file = CreatePopupMenu(), newPopup = CreatePopupMenu();
    AppendMenuA(newPopup, MF_STRING, 32772, "Blank Page");
    AppendMenuA(newPopup, MF_STRING, 32773, "Current Page");
    AppendMenuA(file, MF_POPUP, (UINT_PTR)newPopup, "New");
    AppendMenuA(main, MF_POPUP, (UINT_PTR)file, "File");
    m_frame->FrameOptions().m_nNewWindow = 8;
    {
        // The guard gives the frame this main menu only for the block, so the frame lets go of it
        // before DestroyMenu runs at the end.
        plenqtest::FrameMainMenu mainMenu(*m_frame, main);
        Run(4, [&](COptionsDlg& dlg) {
            // Choosing entry 0 makes OK set m_nNewWindow to 0 and mark 32772, the New popup's
            // first command, as its default.
            SendMessageA(Item(dlg, 4, IDC_WINDOW_NEW_WINDOW), CB_SETCURSEL, 0, 0);
            dlg.SendMessage(WM_COMMAND, IDOK);
        });
    }
    EXPECT_EQ(0, m_frame->FrameOptions().m_nNewWindow);
    EXPECT_EQ(32772u, GetMenuDefaultItem(newPopup, FALSE, 0));
    // Destroying the main menu also destroys the File and New popups attached to it.
    DestroyMenu(main);
}

TEST_F(OptionPageWindowsTest, TheGeneralPageEnablesItsPathsByTheirSwitchesAndBrowses)
{
    m_frame->FrameOptions().m_bUseDefaultFavPath = 1;
    m_frame->FrameOptions().m_bUseDefaultLinkPath = 0;
    // Static so that the captureless browse function below can reach it.
    static std::string picked;
    picked = m_folder->Path() + "Picked";
    // The browse hook is replaced, so no folder dialog opens and the browse button receives this
    // path. It is set back after Run.
    CGeneralProp::s_pfnBrowseForFolder = [](HWND, CString& path) -> BOOL {
        path = picked.c_str();
        return TRUE;
    };
    Run(0, [&](COptionsDlg& dlg) {
        // While the default favorites folder is used, its label, path and browse button are
        // disabled. The links controls are enabled because their switch starts off.
        for (int id : {IDC_GEN_FAV_LABEL, IDC_GEN_FAV_PATH, IDC_GEN_FAV_BROWSE})
            EXPECT_FALSE(IsWindowEnabled(Item(dlg, 0, id))) << id;
        for (int id : {IDC_GEN_LINK_LABEL, IDC_GEN_LINK_PATH, IDC_GEN_LINK_BROWSE})
            EXPECT_TRUE(IsWindowEnabled(Item(dlg, 0, id))) << id;
        // Clicking both switches swaps which group is enabled.
        SendMessageA(Item(dlg, 0, IDC_GEN_USE_IE_FAV), BM_CLICK, 0, 0);
        SendMessageA(Item(dlg, 0, IDC_GEN_USE_DEFAULT_LINK), BM_CLICK, 0, 0);
        for (int id : {IDC_GEN_FAV_LABEL, IDC_GEN_FAV_PATH, IDC_GEN_FAV_BROWSE})
            EXPECT_TRUE(IsWindowEnabled(Item(dlg, 0, id))) << id;
        for (int id : {IDC_GEN_LINK_LABEL, IDC_GEN_LINK_PATH, IDC_GEN_LINK_BROWSE})
            EXPECT_FALSE(IsWindowEnabled(Item(dlg, 0, id))) << id;
        SendMessageA(Item(dlg, 0, IDC_GEN_FAV_BROWSE), BM_CLICK, 0, 0);
        EXPECT_EQ(picked, plenqtest::WindowText(Item(dlg, 0, IDC_GEN_FAV_PATH)));
        // Silent starts at 1, so this click turns it off.
        SendMessageA(Item(dlg, 0, IDC_GEN_SILENT), BM_CLICK, 0, 0);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    CGeneralProp::s_pfnBrowseForFolder = BrowseForFolder;
    EXPECT_EQ("0", Profile("Settings", "UseDefaultFavPath"));
    // The picked folder is stored with a trailing backslash added.
    EXPECT_EQ(picked + "\\", Profile("Settings", "FavPath"));
    EXPECT_EQ("1", Profile("Settings", "UseDefaultLinkPath"));
    EXPECT_EQ("<none>", Profile("Settings", "LinkPath")) << "switched on: the path stays";
    EXPECT_EQ("0", Profile("Settings", "Silent"));
    // Turning Silent off writes "no" to the script-debugger value, as the table's Silent row also
    // expects.
    EXPECT_EQ("no", RegValue(HKEY_CURRENT_USER, kIeMain, "Disable Script Debugger"));
    EXPECT_EQ(1, m_frame->Favorites().m_nFavoritesChanged);
}

TEST_F(OptionPageWindowsTest, TheDeletePagePutsBackExactlyItsRows)
{
    plenqtest::Boxes boxes;
    m_frame->AddressInputPart().m_pAddressInput = &boxes.link;
    // The middle item holds the address and title joined as TypedAddressItemText would give them.
    for (const char* item : {"http://a.com/", "http://b.com/    Bee", "http://c.com/"})
        boxes.link.InsertItem(boxes.link.GetCount(), item, 3);
    // The title in the profile's urlsettings section matches what the frame's title map holds for
    // b.
    WritePrivateProfileStringA("urlsettings", "http://b.com/", "Bee", m_profile.c_str());
    // gone.com is only in the title map, not in the box. After OK the map keeps only b, so entries
    // without an item are dropped too.
    for (const char* address : {"http://a.com/", "http://c.com/", "http://gone.com/"}) m_frame->AddressInputPart().m_typedUrlTitles[address] = "_";
    m_frame->AddressInputPart().m_typedUrlTitles["http://b.com/"] = "Bee";
    // Three keywords, k1 to k3, are kept both in the search box and in the keyword list, in the
    // same order.
    for (int i = 0; i < 3; ++i) {
        std::string keyword = "k" + std::to_string(i + 1);
        m_frame->AddressInputPart().InsertSearchBoxItem(boxes.Search(), i, keyword.c_str());
        m_frame->AddressInputPart().m_searchKeywords.AddTail(keyword.c_str());
    }
    // The text the input dialog receives when the Edit button opens it.
    g_inputText = "kk";
    Run(3, [&](COptionsDlg& dlg) {
        auto* page = dynamic_cast<CDeleteProp*>(dlg.GetPageEntry(3)->pPage);
        ASSERT_TRUE(page && page->m_hWnd);
        CListCtrl& urls = page->m_listUrls;
        CListCtrl& keywords = page->m_listKeywords;
        ASSERT_EQ(3, urls.GetItemCount());
        EXPECT_EQ("http://b.com/    Bee", urls.GetItemText(1, 0).str());
        ASSERT_EQ(3, keywords.GetItemCount());
        // Rows 0 and 2 (a and c) are checked, so deleting the selected rows leaves only b.
        urls.SetCheck(0);
        urls.SetCheck(2);
        SendMessageA(Item(dlg, 3, IDC_DELETE_URL_SELECTED), BM_CLICK, 0, 0);
        ASSERT_EQ(1, urls.GetItemCount());
        // Deleting the selected k2 moves the selection to k3, which takes row 1.
        keywords.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        SendMessageA(Item(dlg, 3, IDC_DELETE_KEYWORD_CURRENT), BM_CLICK, 0, 0);
        ASSERT_EQ(2, keywords.GetItemCount());
        EXPECT_EQ(1, keywords.GetNextItem(-1, LVNI_SELECTED)) << "the row that took its place";
        keywords.SetItemState(1, 0, LVIS_SELECTED);
        keywords.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // The timer starts before the Edit click, whose modal dialog it answers, and is killed
        // once the click returns.
        UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerInputs);
        SendMessageA(Item(dlg, 3, IDC_DELETE_KEYWORD_EDIT), BM_CLICK, 0, 0);
        KillTimer(nullptr, timer);
        EXPECT_EQ("请输入关键字:", g_inputPrompt);
        EXPECT_EQ("kk", keywords.GetItemText(0, 0).str());
        // Nothing changes outside the page before OK.
        EXPECT_EQ(3, boxes.link.GetCount());
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ("http://b.com/    Bee", boxes.Items());
    ASSERT_EQ(1, m_frame->AddressInputPart().m_typedUrlTitles.GetCount());
    CString title;
    EXPECT_TRUE(m_frame->AddressInputPart().m_typedUrlTitles.Lookup("http://b.com/", title));
    EXPECT_EQ("Bee", title.str());
    // The typed-address registry list is rewritten from the remaining items, so only url1 is left.
    EXPECT_EQ("http://b.com/", RegValue(HKEY_CURRENT_USER, kTypedUrls, "url1"));
    EXPECT_EQ("<none>", RegValue(HKEY_CURRENT_USER, kTypedUrls, "url2"));
    ASSERT_EQ(2, m_frame->AddressInputPart().m_searchKeywords.GetCount());
    // kk replaced k1 at the head, k2 is gone, and k3 stays at the tail.
    EXPECT_EQ("kk", m_frame->AddressInputPart().m_searchKeywords.GetHead().str());
    EXPECT_EQ("k3", m_frame->AddressInputPart().m_searchKeywords.GetTail().str());
    EXPECT_EQ(2, SendMessageA(boxes.Search(), CB_GETCOUNT, 0, 0));
    // The pointer is cleared before the boxes go out of scope at the end of the test.
    m_frame->AddressInputPart().m_pAddressInput = nullptr;
    DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrls);
}

TEST_F(OptionPageWindowsTest, PagesTakeTheirTextsFromTheLanguageFile)
{
    m_frame->FrameOptions().m_nCloseSequence = 1;
    // The language file gives the interval label a new text and the close-sequence combo three
    // items. The escaped \n separators split "\nT\nN\nP" into T, N and P, and the empty piece
    // before the first separator is not added.
    plenqtest::LanguageFileLoaded language("pages",
        "[DialogWindowProp]\r\n1440=Interval:\r\n1155=\\nT\\nN\\nP\r\n\r\n[DialogStatusBarProp]\r\n1416=Format\r\n");
    Run(4, [&](COptionsDlg& dlg) {
        EXPECT_EQ("Interval:", plenqtest::WindowText(Item(dlg, 4, IDC_WINDOW_INTERVAL_LABEL)));
        EXPECT_EQ("T|N|P", ComboItems(Item(dlg, 4, IDC_WINDOW_CLOSE_SEQUENCE)));
        EXPECT_EQ(1, SendMessageA(Item(dlg, 4, IDC_WINDOW_CLOSE_SEQUENCE), CB_GETCURSEL, 0, 0));
        // The new-window combo has no entry in the language file, so it keeps its 11 items from
        // the template.
        EXPECT_EQ(11, SendMessageA(Item(dlg, 4, IDC_WINDOW_NEW_WINDOW), CB_GETCOUNT, 0, 0));
        // Showing page 6 creates the status-bar page, so its controls can be found.
        dlg.ShowPage(6);
        EXPECT_EQ("Format", plenqtest::WindowText(Item(dlg, 6, IDC_STATUS_FORMAT_GROUP)));
        // Cancel closes the dialog without applying the pages.
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

}  // namespace
