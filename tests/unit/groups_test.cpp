// Tab groups: group files on disk (adding entries, whole-file replacement, names), opening a
// group through a recording opener, and on a frame in this process with the fake browser
// control the Groups menu, opening a group into tabs and the two group dialogs.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "ScriptedDialog.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/MainFrame.h"
#include "res/resource.h"
#include "session/GroupDialogs.h"
#include "session/GroupFiles.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <functional>
#include <string>
#include <vector>

namespace {

using plenqtest::PumpUntil;
using plenqtest::ReadFileText;
using plenqtest::ReadIni;
using plenqtest::TempFolder;
using plenqtest::WriteFileText;

// Tests tab groups at three levels: group files, opening a group, and the frame's menu and
// dialogs. Two helpers read back a group file's [Group] keys and list the files left in a temp
// folder; the GroupFiles tests call AddGroupEntry, WriteGroupEntries, ReadGroupEntries and the
// name helpers directly. RunGroupOpening is compared against a RecordingOpener that logs each
// hand-off, program start and page in call order. GroupFrameTest points theApp's group path at a
// per-test temp folder, creates a tabs-only frame backed by the fake browser and attaches the
// program's main menu, restoring all of these in TearDown. Dialog tests run scripted modal
// dialogs, where thread timers found through EnumThreadWindows answer message boxes and inspect
// URL dialogs from inside their modal loops.
typedef std::map<std::string, std::string> Keys;

// Returns the key/value map of the file's [Group] section, or an empty map when ReadIni finds no
// such section, so a file without it compares equal to Keys().
Keys GroupKeys(const std::string& file)
{
    auto ini = ReadIni(file);
    return ini.count("Group") ? ini["Group"] : Keys();
}

// Lists only plain file names directly inside the folder, so a test can show that no temporary or
// backup file was left beside a group file.
std::vector<std::string> FilesIn(const TempFolder& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    // Path() already ends in a backslash (Groups() below relies on the same thing), so appending *
    // matches every entry of the folder itself.
    HANDLE find = FindFirstFileA((folder.Path() + "*").c_str(), &data);
    // A folder that cannot be searched gives an empty list rather than failing the caller.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // Directories, including the . and .. entries, are skipped.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// ---- Group files ------------------------------------------------------------------------------

TEST(GroupFiles, AddGroupEntryAppendsAtTheFirstGapAndNeverTwice)
{
    TempFolder folder("plenq_groups");
    const std::string file = folder / "Work.cgp";
    // One AddGroupEntry call, what it must return, and the whole section it must leave; the steps
    // run in order on one file, each building on the one before.
    struct Step
    {
        const char* name;
        const char* url;
        BOOL open;
        int download;
        BOOL added;
        Keys expected;  // the section afterwards
    };
    // An open entry with download -1 stores only its name and address; a closed one adds stateN=0
    // and any other flag value adds downloadN, as the following maps show.
    Keys afterFirst = {{"name0", "A"}, {"url0", "http://a.test/"}};
    Keys afterSecond = afterFirst;
    afterSecond.insert({{"name1", "B"}, {"url1", "http://b.test/"}, {"state1", "0"}, {"download1", "144"}});
    Keys afterThird = afterSecond;
    // The fourth step matches entry 1 except for its open state and flags, so it becomes a new
    // entry at index 2 with download2 but no state2, since it is open.
    afterThird.insert({{"name2", "B"}, {"url2", "http://b.test/"}, {"download2", "16"}});
    Keys afterFourth = afterThird;
    // The fifth step differs from entry 1 only in the case of its name, and lands at index 3.
    afterFourth.insert({{"name3", "b"}, {"url3", "http://b.test/"}, {"state3", "0"}, {"download3", "144"}});
    const Step steps[] = {
        {"A", "http://a.test/", TRUE, -1, TRUE, afterFirst},
        {"B", "http://b.test/", FALSE, 144, TRUE, afterSecond},
        {"B", "http://b.test/", FALSE, 144, FALSE, afterSecond},  // the same entry again
        {"B", "http://b.test/", TRUE, 16, TRUE, afterThird},      // other flags
        {"b", "http://b.test/", FALSE, 144, TRUE, afterFourth},   // names compare case-sensitively
    };
    for (const Step& s : steps) {
        std::string before = ReadFileText(file);
        // Duplicates are judged on name, address, open state and flags together: repeating B with
        // the same values is refused, while changing only the flags or the name's letter case adds
        // an entry.
        EXPECT_EQ(s.added, AddGroupEntry(s.name, s.url, s.open, s.download, file.c_str())) << s.name << s.download;
        EXPECT_EQ(s.expected, GroupKeys(file)) << s.name << s.download;
        if (!s.added) EXPECT_EQ(before, ReadFileText(file)) << "a refused entry leaves the file byte for byte";
    }
    // The writers leave nothing beside the group file.
    EXPECT_EQ(std::vector<std::string>{"Work.cgp"}, FilesIn(folder));
}

TEST(GroupFiles, EntriesStopAtTheFirstMissingNameOrAddressAndAPageTitleAddsNoLine)
{
    TempFolder folder("plenq_groups");
    const std::string file = folder / "g.cgp";
    // Entry 1 has a name but no address, which marks the first gap even though entry 2 is
    // complete.
    ASSERT_TRUE(WriteFileText(file, "[Group]\r\nname0=A\r\nurl0=http://a.test/\r\nname1=B\r\n"
                                    "name2=C\r\nurl2=http://c.test/\r\n"));
    // A new entry fills the gap at 1, keeping entry 2.
    EXPECT_TRUE(AddGroupEntry("Title\r\nurl5=C:\\evil.exe", "http://n.test/\n", TRUE, -1, file.c_str()));
    Keys keys = GroupKeys(file);
    // CR and LF are removed from the name and address before writing, so the text after them stays
    // inside the value and no url5 key is created.
    EXPECT_EQ("Titleurl5=C:\\evil.exe", keys["name1"]);
    EXPECT_EQ("http://n.test/", keys["url1"]);
    EXPECT_EQ("http://c.test/", keys["url2"]);
    EXPECT_EQ(0u, keys.count("url5"));
    // The same for every writer of whole lists.
    std::vector<GroupEntry> titled(1);
    titled[0].strName = "T\r\nurl7=C:\\evil.exe";
    titled[0].strUrl = "http://t.test/\r\nname8=x";
    ASSERT_TRUE(WriteGroupEntries(file.c_str(), titled, 0, TRUE));
    EXPECT_EQ((Keys{{"name0", "Turl7=C:\\evil.exe"}, {"url0", "http://t.test/name8=x"}}), GroupKeys(file));

    std::vector<GroupEntry> strict, listed;
    // Entry 1 (B) has no address, and download0 holds trailing letters.
    ASSERT_TRUE(WriteFileText(file, "[Group]\r\nname0=A\r\nurl0=x\r\ndownload0=12ab\r\nname1=B\r\nname2=C\r\nurl2=y\r\n"));
    // kStopAtMissing ends at entry 1, so only A is read, while kListLastWithoutUrl also returns B
    // with an empty address and still stops before C.
    ReadGroupEntries(file.c_str(), strict, kStopAtMissing);
    ReadGroupEntries(file.c_str(), listed, kListLastWithoutUrl);
    ASSERT_EQ(1u, strict.size());
    EXPECT_EQ(-1, strict[0].nDownload) << "a value that is not an unsigned decimal reads as -1";
    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ("", std::string(listed[1].strUrl));
}

TEST(GroupFiles, AFailedWriteLeavesTheOldFile)
{
    TempFolder folder("plenq_groups");
    // No folder: nothing is written and nothing appears.
    std::string missing = folder / "gone\\x.cgp";
    EXPECT_FALSE(AddGroupEntry("A", "http://a.test/", TRUE, -1, missing.c_str()));
    EXPECT_FALSE(plenqtest::FileExists(missing));
    // A group file that cannot be replaced keeps its contents.
    const std::string file = folder / "ro.cgp";
    const std::string old = "[Group]\r\nname0=A\r\nurl0=http://a.test/\r\n";
    ASSERT_TRUE(WriteFileText(file, old));
    // (Another program holds it open without sharing its deletion.)
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    std::vector<GroupEntry> entries(1);
    entries[0].strName = "B";
    entries[0].strUrl = "http://b.test/";
    // Writing a whole list replaces the file, which the held handle blocks, so the call reports
    // failure.
    EXPECT_FALSE(WriteGroupEntries(file.c_str(), entries, 0, TRUE));
    CloseHandle(held);
    EXPECT_EQ(old, ReadFileText(file));
    // The failed replacement leaves no temporary file next to the original.
    EXPECT_EQ(std::vector<std::string>{"ro.cgp"}, FilesIn(folder));
}

TEST(GroupFiles, NamesTimesAndNumbering)
{
    const struct
    {
        const char* name;
        BOOL usable;
    } names[] = {
        {"a/b", FALSE}, {"a\\b", FALSE}, {"a?b", FALSE}, {"a\nb", FALSE}, {"a|b", FALSE}, {"CON", FALSE},
        {"com1", FALSE}, {"lpt9.x", FALSE}, {"nul ", FALSE}, {"", FALSE}, {"Work", TRUE}, {"com10", TRUE},
        {"console", TRUE},
        // A double-byte character whose second byte is "\" or "|" is a character of the name.
        {"\x95\x5c\xd7\x7c", TRUE},
    };
    // Refused are path separators, ?, |, line breaks, empty text and reserved device names, even
    // with an extension or a trailing space; com10 and console pass because only the exact device
    // names are reserved.
    for (const auto& c : names) EXPECT_EQ(c.usable, IsUsableGroupName(c.name)) << c.name;

    SYSTEMTIME t = {};
    // GroupTimeName leaves out the year and writes month_day-hour.minute.second with two digits
    // each, so 3/5 at 9:07:02 becomes 03_05-09.07.02.
    t.wYear = 2024, t.wMonth = 3, t.wDay = 5, t.wHour = 9, t.wMinute = 7, t.wSecond = 2;
    EXPECT_EQ("03_05-09.07.02", std::string(GroupTimeName(t)));

    // UniqueBlankName picks blankN with the lowest N from 1 that is not taken: {} gives blank1,
    // and {blank1, blank3} gives blank2.
    EXPECT_EQ("blank1", std::string(UniqueBlankName({})));
    EXPECT_EQ("blank2", std::string(UniqueBlankName({"blank1", "blank3"})));
    // NewGroupName returns the base name when it is free, otherwise appends (n) with the first
    // free n from 1, whatever order the taken names come in.
    EXPECT_EQ("New Group", std::string(NewGroupName({"Work"}, "New Group")));
    EXPECT_EQ("New Group (1)", std::string(NewGroupName({"New Group"}, "New Group")));
    EXPECT_EQ("New Group (2)", std::string(NewGroupName({"New Group (1)", "New Group"}, "New Group")));

    const struct
    {
        const char* text;
        int flags;
    } downloads[] = {{"144", 144}, {"0", 0}, {"", -1}, {"-5", -1}, {"12ab", -1}, {" 16", -1}, {"99999999999", -1}};
    // Only plain unsigned decimal digits that fit are accepted; empty text, a sign, trailing
    // letters, a leading space and an overflowing value all give -1.
    for (const auto& d : downloads) EXPECT_EQ(d.flags, ParseDownloadFlags(d.text)) << d.text;
}

// ---- Opening a group ------------------------------------------------------------------------

class RecordingOpener : public IGroupOpener
{
public:
    // One string per call, in call order, so a test can compare the whole sequence at once.
    std::vector<std::string> log;
    // Claims only addresses ending in .zip, compared case-sensitively, and returns FALSE for every
    // other address.
    BOOL HandOff(const CString& url) override
    {
        if (url.Right(4) != ".zip") return FALSE;
        log.push_back("handoff " + std::string(url));
        return TRUE;
    }
    void StartProgram(const CString& path) override { log.push_back("start " + std::string(path)); }
    void OpenPage(const CString& url, int download) override
    {
        log.push_back("page " + std::string(url) + " " + std::to_string(download));
    }
};

TEST(GroupOpening, EntriesOpenUntilAMissingAddressOrAProgram)
{
    const struct
    {
        const char* name;
        const char* file;
        std::vector<std::string> log;
    } cases[] = {
        {"skipped first without address, program stops",
         "state0=0\r\nname0=a\r\nname1=b\r\nurl1=http://b.test/\r\ndownload1=144\r\nname2=t\r\n"
         "url2=C:\\t\\tool.exe\r\nname3=d\r\nurl3=http://d.test/\r\n",
         {"page http://b.test/ 144", "start C:\\t\\tool.exe"}},
        {"a missing address ends it", "name0=a\r\nurl0=http://a.test/\r\nname1=b\r\nname2=c\r\nurl2=http://c.test/\r\n",
         {"page http://a.test/ -1"}},
        {"only .exe and .EXE start", "url0=C:\\a.Exe\r\nurl1=http://z.test/f.zip\r\nurl2=C:\\b.EXE\r\nurl3=http://x.test/\r\n",
         {"page C:\\a.Exe -1", "handoff http://z.test/f.zip", "start C:\\b.EXE"}},
        {"state 0 entries stay closed", "state0=0\r\nurl0=http://a.test/\r\nurl1=http://b.test/\r\ndownload1=x\r\n",
         {"page http://b.test/ -1"}},
    };
    // In the first case, entry 0 is closed and has no address, and it is skipped instead of ending
    // the list; in the second, a missing address at entry 1 ends it. Entries need no name to open,
    // a download value that is not a number opens with -1, and a started program ends the opening,
    // so later entries never open.
    TempFolder folder("plenq_groups");
    for (const auto& c : cases) {
        std::string file = folder / "open.cgp";
        // Each case rewrites the same file, so no case sees another case's entries.
        ASSERT_TRUE(WriteFileText(file, std::string("[Group]\r\n") + c.file));
        RecordingOpener opener;
        RunGroupOpening(file.c_str(), opener);
        EXPECT_EQ(c.log, opener.log) << c.name;
    }
}

// ---- On a frame ---------------------------------------------------------------------------

class GroupFrameTest : public ::testing::Test
{
protected:
    // The fake browser is loaded once for the whole suite; SetUp fails each test when it could not
    // be loaded.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        // The app-wide group path is saved here and restored in TearDown, because the tests
        // redirect it.
        m_oldGroupPath = theApp.m_strGroupPath;
        // The path is given without a trailing backslash, so the group code has to add the
        // separator itself.
        theApp.m_strGroupPath = (m_folder.Path() + "groups").c_str();  // no trailing backslash
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("groups");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        // The program's real main menu is attached so BuildGroupsMenu fills its Groups submenu,
        // and resources are then loaded from the program's module.
        m_menu = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(IDR_MAINFRAME));
        ASSERT_TRUE(m_menu);
        m_frame->m_mainMenu.Attach(m_menu);
        AfxSetResourceHandle(plenqtest::ProgramResources());
    }
    void TearDown() override
    {
        AfxSetResourceHandle(nullptr);
        if (m_menu) {
            // The owner-draw records hung on the items are freed first; the menu is then detached
            // so only this code destroys it.
            FreeOwnerDrawMenuItems(m_menu, 0);
            m_frame->m_mainMenu.Detach();
            DestroyMenu(m_menu);
        }
        // A test may already have closed the frame, so only a live window is destroyed.
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        // The condition never holds, so this pumps messages for 10 ms and lets posted destruction
        // messages run before the group path is restored.
        PumpUntil([] { return false; }, 10);
        theApp.m_strGroupPath = m_oldGroupPath;
    }
    // The groups folder with a trailing backslash, used to build file paths.
    std::string Groups() { return m_folder.Path() + "groups\\"; }
    void WriteGroup(const std::string& name, const std::string& body)
    {
        // Creates the folder on demand; when it already exists the call fails with no effect.
        CreateDirectoryA(Groups().c_str(), nullptr);
        ASSERT_TRUE(WriteFileText(Groups() + name + ".cgp", "[Group]\r\n" + body));
    }
    // The Groups submenu sits at position 4 of the menu bar.
    HMENU GroupsMenu() { return GetSubMenu(m_menu, 4); }
    // A flattened menu item: text, image and target come only from owner-draw records and
    // otherwise stay empty, -1 and empty.
    struct Item
    {
        UINT id;
        std::string text;
        int image;
        std::string target;
        bool popup, grayed, separator;
    };
    // Reads the items from position from onward; a null menu gives an empty list.
    static std::vector<Item> Items(HMENU menu, int from = 0)
    {
        std::vector<Item> items;
        for (int i = from; menu && i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFOA info = {sizeof info};
            info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
            GetMenuItemInfoA(menu, i, TRUE, &info);
            // Owner-drawn items carry a COwnerDrawMenuItem pointer in their item data, and it is
            // read only when the owner-draw type bit is set.
            auto* record = (const COwnerDrawMenuItem*)info.dwItemData;
            Item item = {info.wID, "", -1, "", info.hSubMenu != nullptr, (info.fState & MFS_GRAYED) != 0,
                         (info.fType & MFT_SEPARATOR) != 0};
            if (record && (info.fType & MFT_OWNERDRAW)) {
                item.text = record->m_pszText ? record->m_pszText : "";
                item.image = record->m_nImage;
                item.target = record->m_pszTarget ? record->m_pszTarget : "";
            }
            items.push_back(item);
        }
        return items;
    }
    std::vector<std::string> Tabs() { return m_frame->TabUrls(); }
    CChildFrame* Open(const char* url)
    {
        CChildFrame* frame = m_frame->OpenUrlInNewTab(plenqtest::PageTabRequest(url));
        return frame;
    }

    TempFolder m_folder{"plenq_groupframe"};
    CString m_oldGroupPath;
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    HMENU m_menu = nullptr;
};

TEST_F(GroupFrameTest, WithoutGroupsTheFolderIsMadeAndTheAddMenuShowsOneGreyedItem)
{
    // Building with no groups folder creates the folder and leaves only the fixed items: two
    // commands, the add-to-group popup and a separator.
    m_frame->Groups().BuildGroupsMenu();
    EXPECT_TRUE(GroupFolderExists(Groups().c_str()));
    std::vector<Item> fixed = Items(GroupsMenu());
    ASSERT_EQ(4u, fixed.size());
    EXPECT_EQ(32977u, fixed[0].id);
    EXPECT_EQ(33023u, fixed[1].id);
    EXPECT_TRUE(fixed[2].popup);
    EXPECT_TRUE(fixed[3].separator);
    // With no groups, the add popup holds a single greyed placeholder with id 0.
    std::vector<Item> add = Items(GetSubMenu(GroupsMenu(), 2));
    ASSERT_EQ(1u, add.size());
    EXPECT_EQ(0u, add[0].id);
    EXPECT_TRUE(add[0].grayed);
    EXPECT_EQ("清空", add[0].text);
    // The plain form of the same menu.
    HMENU plain = CreatePopupMenu();
    CMenu wrapper;
    wrapper.Attach(plain);
    // With FALSE the same placeholder goes into a plain menu, so its text is read back with
    // GetMenuStringA rather than from an owner-draw record.
    m_frame->Groups().FillAddToGroupMenu(&wrapper, FALSE);
    char text[32] = "";
    GetMenuStringA(plain, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("清空", text);
    EXPECT_EQ(MF_GRAYED, GetMenuState(plain, 0, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(GroupFrameTest, GroupPopupsListMembersWithIdsThatRunOnAcrossGroups)
{
    // Entry 1 is closed and carries flags 144; entry 2 has a name but no address, so the popup
    // lists only entries 0 and 1.
    WriteGroup("Only", "name0=A\r\nurl0=http://a.test/\r\nstate1=0\r\nname1=B\r\nurl1=http://b.test/\r\n"
                       "download1=144\r\nname2=C\r\n");
    m_frame->FrameOptions().m_bGroupMenuShowMember = 1;
    m_frame->Groups().BuildGroupsMenu();
    std::vector<Item> groups = Items(GroupsMenu(), 4);
    ASSERT_EQ(1u, groups.size());
    // Groups follow the four fixed items, and each label is numbered from 1.
    EXPECT_EQ("1. Only", groups[0].text);
    EXPECT_EQ(34, groups[0].image);
    ASSERT_TRUE(groups[0].popup);
    std::vector<Item> members = Items(GetSubMenu(GroupsMenu(), 4));
    ASSERT_EQ(5u, members.size()) << "add, open all, separator and the two members before the gap";
    // In a group's popup the first item uses the group's add id (24832 for the first group) and
    // the second its open id (24576); after a separator, members count up from 26112, and the
    // images keep counting as well.
    EXPECT_EQ(24832u, members[0].id);
    EXPECT_EQ(69, members[0].image);
    EXPECT_EQ(24576u, members[1].id);
    EXPECT_EQ(70, members[1].image);
    EXPECT_TRUE(members[2].separator);
    EXPECT_EQ(26112u, members[3].id);
    EXPECT_EQ(71, members[3].image);
    EXPECT_EQ("http://a.test/", members[3].target);
    EXPECT_EQ(26113u, members[4].id);
    EXPECT_EQ(72, members[4].image);

    // A member's item opens its page with its download flags.
    m_frame->SendMessage(WM_COMMAND, 26113, 0);
    ASSERT_TRUE(PumpUntil([&] { return Tabs() == std::vector<std::string>{"http://b.test/"}; }, 5000))
        << ::testing::PrintToString(Tabs());
    CChildFrame* tab = m_frame->Tabs().GetTabFrame(0);
    ASSERT_TRUE(tab && tab->m_pView);
    EXPECT_EQ(144u, tab->m_pView->m_dwDlFlags);

    // Without members the groups are commands; the add menu lists them too.
    m_frame->FrameOptions().m_bGroupMenuShowMember = 0;
    // With members hidden, the group item is the open command itself, and the add popup gets one
    // item per group with that group's add id.
    m_frame->Groups().BuildGroupsMenu();
    groups = Items(GroupsMenu(), 4);
    ASSERT_EQ(1u, groups.size());
    EXPECT_FALSE(groups[0].popup);
    EXPECT_EQ(24576u, groups[0].id);
    std::vector<Item> add = Items(GetSubMenu(GroupsMenu(), 2));
    ASSERT_EQ(1u, add.size());
    EXPECT_EQ(24832u, add[0].id);
    EXPECT_EQ("1. Only", add[0].text);
}

TEST_F(GroupFrameTest, AtMost255GroupsAndMemberIdsStopAtTheEndOfTheirRange)
{
    std::string many;
    // 4200 entries in one group are more than the member id range can hold, so the menu has to cut
    // them off.
    for (int i = 0; i < 4200; ++i)
        many += "name" + std::to_string(i) + "=m\r\nurl" + std::to_string(i) + "=http://m.test/\r\n";
    WriteGroup("big", many);
    // With the big group this makes 256 groups, one over the limit, so one group is left out of
    // the menu.
    for (int i = 0; i < 255; ++i) WriteGroup("g" + std::to_string(i), "name0=x\r\nurl0=http://x.test/\r\n");
    m_frame->FrameOptions().m_bGroupMenuShowMember = 1;
    m_frame->Groups().BuildGroupsMenu();
    std::vector<Item> groups = Items(GroupsMenu(), 4);
    EXPECT_EQ(255u, groups.size());
    std::vector<Item> add = Items(GetSubMenu(GroupsMenu(), 2));
    ASSERT_EQ(255u, add.size());
    // Add ids start at 24832, so the 255th group gets 24832 + 254 = 25086.
    EXPECT_EQ(25086u, add.back().id);
    UINT highest = 0;
    int members = 0;
    // Skips the four fixed items and, in each popup, the add, open and separator rows, counting
    // only members.
    for (int i = 4; i < GetMenuItemCount(GroupsMenu()); ++i)
        for (const Item& item : Items(GetSubMenu(GroupsMenu(), i), 3)) {
            highest = std::max(highest, item.id);
            ++members;
        }
    // Members take exactly the 4096 ids from 26112 to 30207, no more, however many entries the
    // groups hold.
    EXPECT_EQ(30207u, highest);
    EXPECT_EQ(30207 - 26112 + 1, members);
}

TEST_F(GroupFrameTest, OpeningAGroupPutsItsTabsAtTheEndAndRestoresThePositionMode)
{
    WriteGroup("Work", "name0=a\r\nurl0=http://a.test/\r\nname1=b\r\nurl1=http://b.test/\r\ndownload1=16\r\n");
    ASSERT_TRUE(Open("http://x.test/"));
    ASSERT_TRUE(Open("http://y.test/"));
    ASSERT_TRUE(PumpUntil([&] { return Tabs().size() == 2; }, 5000));
    m_frame->FrameOptions().m_nNewTabPos = 1;  // next to the current tab
    // The tab control and the frame's own index both move to tab 0, so placing tabs next to the
    // current one would put the group right after x.test.
    m_frame->m_wndTab.SendMessage(TCM_SETCURSEL, 0);
    m_frame->Tabs().m_nCurSel = 0;
    m_frame->Groups().BuildGroupsMenu();
    // Opening the group still appends its tabs at the end, and the placement option is 1 again
    // afterwards.
    m_frame->SendMessage(WM_COMMAND, 24576, 0);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Tabs() == std::vector<std::string>{"http://x.test/", "http://y.test/", "http://a.test/", "http://b.test/"};
        },
        5000))
        << ::testing::PrintToString(Tabs());
    EXPECT_EQ(1, m_frame->FrameOptions().m_nNewTabPos);
    CChildFrame* last = m_frame->Tabs().GetTabFrame(3);
    ASSERT_TRUE(last && last->m_pView);
    // The last tab is entry 1, which passes download1=16 to its view.
    EXPECT_EQ(16u, last->m_pView->m_dwDlFlags);
}

// ---- Dialogs ----------------------------------------------------------------------------------

// A scripted dialog of the frame; a script that stopped at a failed check leaves the dialog
// open: it is cancelled.
template <class Dialog>
class FrameScripted : public plenqtest::Scripted<Dialog>
{
public:
    // Hands the frame's Groups() object to the scripted base.
    explicit FrameScripted(CMainFrame* frame) : plenqtest::Scripted<Dialog>(&frame->Groups()) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT r = plenqtest::Scripted<Dialog>::WindowProc(message, wParam, lParam);
        // The check runs after the base handler has run the script, so a script that returned
        // early at a failed ASSERT cannot leave DoModal waiting.
        if (message == plenqtest::WM_TEST_SCRIPT && this->Open()) this->EndDialog(IDCANCEL);
        return r;
    }
};

class TestSelectDlg : public FrameScripted<CGroupSelectDlg>
{
public:
    explicit TestSelectDlg(CMainFrame* frame) : FrameScripted<CGroupSelectDlg>(frame) {}

protected:
    void GetTime(SYSTEMTIME& t) override
    {
        // A fixed clock makes the suggested group name predictable; it is the same name
        // GroupTimeName gives for this time.
        t = SYSTEMTIME{};
        t.wYear = 2024, t.wMonth = 3, t.wDay = 5, t.wHour = 9, t.wMinute = 7, t.wSecond = 2;
    }
};

// Answers the next message box of this thread with a button and keeps its text.
std::string g_boxText;
// The button id that AnswerBox posts to the box as a WM_COMMAND.
int g_boxAnswer = IDOK;
// Matches a visible window of the standard dialog class that has a control with id 0xFFFF, the
// control AnswerBox reads the text from, and stops the enumeration at the first match.
BOOL CALLBACK FindBox(HWND h, LPARAM found)
{
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (strcmp(cls, "#32770") == 0 && IsWindowVisible(h) && GetDlgItem(h, 0xFFFF)) {
        *(HWND*)found = h;
        return FALSE;
    }
    return TRUE;
}
// Thread timer: it fires every 50 ms until a box shows up, then kills itself, stores the box text
// and posts the answer, so the box's own modal loop closes it.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, (LPARAM)&box);
    if (!box) return;
    KillTimer(nullptr, id);
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    g_boxText = text;
    PostMessageA(box, WM_COMMAND, (WPARAM)g_boxAnswer, 0);
}
// Arm this before the action that shows the box; a timer with no window runs from whichever
// message loop the thread is in, including the box's modal loop.
void AnswerNextBox(int answer)
{
    g_boxText.clear();
    g_boxAnswer = answer;
    SetTimer(nullptr, 0, 50, AnswerBox);
}

// Runs a check on the next URL dialog of this thread once it is up (inside its modal loop).
std::function<void(HWND)> g_urlDialogCheck;
// Set once the check has run, so a test can tell a dialog that never appeared apart from one whose
// check passed.
bool g_urlDialogSeen = false;
// Recognises the URL dialog by its address edit together with its special-download box.
BOOL CALLBACK FindUrlDialog(HWND h, LPARAM found)
{
    if (IsWindowVisible(h) && GetDlgItem(h, IDC_GROUP_URL) && GetDlgItem(h, IDC_GROUP_SPECIAL_DOWNLOAD)) {
        *(HWND*)found = h;
        return FALSE;
    }
    return TRUE;
}
// Works like AnswerBox: it waits for the dialog, kills the timer, then runs the check from inside
// the dialog's modal loop.
void CALLBACK CheckUrlDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindUrlDialog, (LPARAM)&dialog);
    if (!dialog) return;
    KillTimer(nullptr, id);
    g_urlDialogSeen = true;
    g_urlDialogCheck(dialog);
}
// Arm this before the command that opens the dialog, because the command returns only after the
// dialog has closed.
void OnNextUrlDialog(std::function<void(HWND)> check)
{
    g_urlDialogSeen = false;
    g_urlDialogCheck = std::move(check);
    SetTimer(nullptr, 0, 50, CheckUrlDialog);
}
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

TEST_F(GroupFrameTest, SavingTabsAsAGroupRefusesBadNamesAndAppendsToAnExistingGroup)
{
    for (const char* url : {"http://a.test/", "http://b.test/", "http://c.test/"}) ASSERT_TRUE(Open(url));
    ASSERT_TRUE(PumpUntil([&] { return Tabs().size() == 3; }, 5000));
    m_frame->Groups().BuildGroupsMenu();
    TestSelectDlg dlg(m_frame);
    bool ran = false;
    dlg.script = [&](plenqtest::Scripted<CGroupSelectDlg>& d) {
        ran = true;
        // The name field starts with the time-based name from the fixed clock, and the list has
        // one row per open tab.
        EXPECT_EQ("03_05-09.07.02", plenqtest::WindowText(d.Item(IDC_GROUP_NAME)));
        ASSERT_EQ(3, d.m_list.GetItemCount());
        // Each bad name shows a box and keeps the dialog open.
        for (const char* bad : {"a?b", "CON", ""}) {
            SetWindowTextA(d.Item(IDC_GROUP_NAME), bad);
            AnswerNextBox(IDOK);
            d.Click(IDOK);
            EXPECT_TRUE(d.Open()) << bad;
            EXPECT_NE(std::string::npos, g_boxText.find("name can not use")) << bad;
        }
        // A group that cannot be written is reported and the dialog stays.
        std::string away = m_folder.Path() + "away";
        // With the groups folder moved away the save fails; the folder is moved back before the
        // real save.
        ASSERT_TRUE(MoveFileA(Groups().c_str(), away.c_str()));
        SetWindowTextA(d.Item(IDC_GROUP_NAME), "Work");
        AnswerNextBox(IDOK);
        d.Click(IDOK);
        EXPECT_TRUE(d.Open());
        EXPECT_NE(std::string::npos, g_boxText.find("Group path not exist")) << g_boxText;
        ASSERT_TRUE(MoveFileA(away.c_str(), Groups().c_str()));
        // The middle page goes down one row and the last stays unchecked.
        d.m_list.Select(1);
        // A delta of 1 on the spin moves the selected row down one place, so the rows become a, c,
        // b.
        NMUPDOWN spin = {{d.Item(IDC_GROUP_SPIN), IDC_GROUP_SPIN, UDN_DELTAPOS}, 0, 1};
        SendMessageA(d.m_hWnd, WM_NOTIFY, IDC_GROUP_SPIN, (LPARAM)&spin);
        // Row 1 is now c, so only a and b are saved, in that order.
        d.m_list.SetCheck(1, FALSE);
        SetWindowTextA(d.Item(IDC_GROUP_NAME), "Work");
        d.Click(IDOK);
    };
    // Work already holds a closed entry, so OK appends after it rather than replacing the file.
    ASSERT_TRUE(WriteFileText(Groups() + "Work.cgp", "[Group]\r\nname0=old\r\nurl0=http://old.test/\r\nstate0=0\r\n"));
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(ran);
    Keys keys = GroupKeys(Groups() + "Work.cgp");
    EXPECT_EQ("http://old.test/", keys["url0"]);
    EXPECT_EQ("http://a.test/", keys["url1"]);
    EXPECT_EQ("http://b.test/", keys["url2"]);
    EXPECT_EQ(0u, keys.count("url3"));
    // The new entries come from open tabs, so neither has a state key, and the old entry keeps
    // index 0.
    EXPECT_EQ(0u, keys.count("state1") + keys.count("state2"));
}

class TestGroupDlg : public FrameScripted<CGroupDlg>
{
public:
    explicit TestGroupDlg(CMainFrame* frame) : FrameScripted<CGroupDlg>(frame) {}
    std::vector<std::string> GroupRows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < m_groups.GetItemCount(); ++i) rows.push_back((const char*)m_groups.GetItemText(i, 0));
        return rows;
    }
    // The row holding exactly this name, or -1; inserts, renames and deletes shift rows, so tests
    // look a row up again each time.
    int RowOf(const char* name)
    {
        for (int i = 0; i < m_groups.GetItemCount(); ++i)
            if (m_groups.GetItemText(i, 0) == name) return i;
        return -1;
    }
    void SelectRow(int row) { m_groups.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    // Sends the end-of-label-edit notification as if an edit had finished with this text, without
    // opening the edit box.
    void Rename(int row, const char* name)
    {
        NMLVDISPINFOA info = {};
        info.hdr = {m_groups.m_hWnd, IDC_GROUP_LIST, LVN_ENDLABELEDITA};
        info.item.iItem = row;
        info.item.pszText = (char*)name;
        ::SendMessageA(m_hWnd, WM_NOTIFY, IDC_GROUP_LIST, (LPARAM)&info);
    }
    // Drags member row onto group row with the mouse messages the dialog gets while it holds
    // the capture; ctrl holds the Ctrl key in the thread's key state.
    void Drag(int member, int group, bool ctrl)
    {
        // The drop goes to the window under the point: no other window of the display may
        // cover the dialog.
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        NMLISTVIEW begin = {};
        begin.hdr = {m_members.m_hWnd, IDC_GROUP_MEMBERS, LVN_BEGINDRAG};
        begin.iItem = member;
        ::SendMessageA(m_hWnd, WM_NOTIFY, IDC_GROUP_MEMBERS, (LPARAM)&begin);
        RECT r;
        // The drop point is 10 pixels into the group row and vertically centred, converted from
        // list coordinates to dialog coordinates because the mouse messages go to the dialog.
        m_groups.GetItemRect(group, &r, LVIR_BOUNDS);
        POINT p = {r.left + 10, (r.top + r.bottom) / 2};
        ::ClientToScreen(m_groups.m_hWnd, &p);
        ::ScreenToClient(m_hWnd, &p);
        BYTE keys[256];
        GetKeyboardState(keys);
        BYTE old = keys[VK_CONTROL];
        // Ctrl is set both in the thread's key state and in the button-up flags, and the old key
        // state is put back after the drop.
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        ::SendMessageA(m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        ::SendMessageA(m_hWnd, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0, MAKELPARAM(p.x, p.y));
        keys[VK_CONTROL] = old;
        SetKeyboardState(keys);
    }
};

TEST_F(GroupFrameTest, SetGroupsCreatesRenamesMovesMembersAndKeepsOneStartGroup)
{
    WriteGroup("A", "name0=a1\r\nurl0=http://a1.test/\r\nname1=a2\r\nurl1=http://a2.test/\r\nname2=a3\r\nurl2=http://a3.test/\r\n");
    WriteGroup("B", "name0=b1\r\nurl0=http://b1.test/\r\nname1=gap\r\nname2=after\r\nurl2=http://after.test/\r\n");
    const std::string bBefore = ReadFileText(Groups() + "B.cgp");
    // A starts as the start group, so its row starts checked.
    m_frame->FrameOptions().m_strStartGroup = "A";
    m_frame->FrameOptions().m_bGroupMenuShowMember = 1;
    // Close-all starts off, so the final check shows that OK saves it as on.
    m_frame->FrameOptions().m_bCloseAllBeforeNewGroup = 0;
    TestGroupDlg dlg(m_frame);
    bool ran = false;
    dlg.script = [&](plenqtest::Scripted<CGroupDlg>&) {
        ran = true;
        int a = dlg.RowOf("A"), b = dlg.RowOf("B");
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_TRUE(dlg.m_groups.GetCheck(a));
        // Three new groups.
        for (int i = 0; i < 3; ++i) {
            // Each insert creates a group file and starts a label edit on the new row; cancelling
            // the edit keeps the generated name.
            dlg.Click(IDC_GROUP_INSERT);
            SendMessageA(dlg.m_groups.m_hWnd, LVM_CANCELEDITLABEL, 0, 0);
        }
        for (const char* name : {"New Group", "New Group (1)", "New Group (2)"}) {
            EXPECT_GE(dlg.RowOf(name), 0) << name;
            EXPECT_TRUE(plenqtest::FileExists(Groups() + name + ".cgp")) << name;
        }
        // B becomes the start group over A; unchecking it leaves none.
        dlg.m_groups.SetCheck(b, TRUE);
        EXPECT_FALSE(dlg.m_groups.GetCheck(a));
        EXPECT_EQ("B", std::string(dlg.m_strStartGroup));
        // Viewing B (with a gap) and leaving it does not rewrite it.
        dlg.SelectRow(b);
        ASSERT_EQ(b, dlg.m_nCurrentGroup);
        EXPECT_EQ(2, dlg.m_members.GetItemCount()) << "b1 and the entry without an address";
        dlg.SelectRow(a);
        ASSERT_EQ(a, dlg.m_nCurrentGroup);
        EXPECT_EQ(bBefore, ReadFileText(Groups() + "B.cgp"));
        // Renames: onto an existing name, to a refused name, then to a free one.
        dlg.Rename(dlg.RowOf("New Group"), "B");
        dlg.Rename(dlg.RowOf("New Group"), "..\\x");
        dlg.Rename(dlg.RowOf("New Group"), "CON");
        EXPECT_GE(dlg.RowOf("New Group"), 0);
        // The same through the list's own label edit box and the Enter key.
        for (const char* typed : {"A", "Typed"}) {
            HWND edit = nullptr;
            dlg.m_groups.SetFocus();
            // The first pass types A over New Group (2), which is refused because A exists; the
            // second renames it to Typed, and the fallback to A applies only when New Group (2) is
            // already gone.
            if (CEdit* box = dlg.m_groups.EditLabel(dlg.RowOf("New Group (2)") >= 0 ? dlg.RowOf("New Group (2)") : dlg.RowOf("A")))
                edit = box->m_hWnd;
            ASSERT_NE(nullptr, edit) << typed;
            SetWindowTextA(edit, typed);
            SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
            // Pumps briefly so the list can end its label edit and the dialog can handle the
            // notification.
            PumpUntil([] { return false; }, 20);
        }
        EXPECT_GE(dlg.RowOf("A"), 0);
        EXPECT_EQ(-1, dlg.RowOf("New Group (2)"));
        EXPECT_GE(dlg.RowOf("Typed"), 0);
        EXPECT_TRUE(plenqtest::FileExists(Groups() + "Typed.cgp"));
        dlg.SelectRow(dlg.RowOf("A"));
        ASSERT_EQ(dlg.RowOf("A"), dlg.m_nCurrentGroup);
        // Leading and trailing spaces are trimmed, so "  Fresh " becomes Fresh and Fresh.cgp is
        // created.
        dlg.Rename(dlg.RowOf("New Group"), "  Fresh ");
        EXPECT_GE(dlg.RowOf("Fresh"), 0);
        EXPECT_TRUE(plenqtest::FileExists(Groups() + "Fresh.cgp"));
        // A plain drag moves a1 to Fresh, a Ctrl drag copies a2 there; a drop on A itself does nothing.
        ASSERT_EQ(3, dlg.m_members.GetItemCount());
        // The plain drag takes a1 out of A; the Ctrl drag copies a2, so the count stays 2;
        // dropping on A itself changes nothing. Fresh receives a1 and then a2, in drop order.
        dlg.Drag(0, dlg.RowOf("Fresh"), false);
        EXPECT_EQ(2, dlg.m_members.GetItemCount());
        dlg.Drag(0, dlg.RowOf("Fresh"), true);
        EXPECT_EQ(2, dlg.m_members.GetItemCount());
        dlg.Drag(0, dlg.RowOf("A"), false);
        EXPECT_EQ(2, dlg.m_members.GetItemCount());
        Keys fresh = GroupKeys(Groups() + "Fresh.cgp");
        EXPECT_EQ("http://a1.test/", fresh["url0"]);
        EXPECT_EQ("http://a2.test/", fresh["url1"]);
        // Deleting the start group B clears it.
        dlg.SelectRow(dlg.RowOf("B"));
        // Deleting asks for confirmation, and the timer answers Yes.
        AnswerNextBox(IDYES);
        dlg.Click(IDC_GROUP_DELETE);
        EXPECT_NE(std::string::npos, g_boxText.find("Delete this Group"));
        EXPECT_EQ(-1, dlg.RowOf("B"));
        EXPECT_FALSE(plenqtest::FileExists(Groups() + "B.cgp"));
        EXPECT_EQ("", std::string(dlg.m_strStartGroup));
        dlg.SelectRow(dlg.RowOf("A"));
        // The close-all box is checked before OK, so the frame's option must end up on.
        CheckDlgButton(dlg.m_hWnd, IDC_GROUP_CLOSE_ALL, BST_CHECKED);
        dlg.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(ran);
    // The start group cleared by deleting B is written back to the frame options at OK.
    EXPECT_EQ("", std::string(m_frame->FrameOptions().m_strStartGroup));
    EXPECT_EQ(1, m_frame->FrameOptions().m_bCloseAllBeforeNewGroup);
    // A's edited list (a1 moved away) is saved at OK.
    Keys a = GroupKeys(Groups() + "A.cgp");
    EXPECT_EQ("http://a2.test/", a["url0"]);
    EXPECT_EQ("http://a3.test/", a["url1"]);
    EXPECT_EQ(0u, a.count("url2"));
}

TEST_F(GroupFrameTest, CancelKeepsTheOptionsAndTheEditsOfTheGroupShownLast)
{
    WriteGroup("A", "name0=a1\r\nurl0=http://a1.test/\r\n");
    const std::string before = ReadFileText(Groups() + "A.cgp");
    m_frame->FrameOptions().m_strStartGroup = "A";
    TestGroupDlg dlg(m_frame);
    dlg.script = [&](plenqtest::Scripted<CGroupDlg>& d) {
        // Deleting A's only member, unchecking the start group and then cancelling must change
        // neither the options nor A's file.
        d.m_members.Select(0);
        d.Click(IDC_MEMBER_DELETE);
        EXPECT_EQ(0, d.m_members.GetItemCount());
        d.m_groups.SetCheck(0, FALSE);
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("A", std::string(m_frame->FrameOptions().m_strStartGroup));
    EXPECT_EQ(before, ReadFileText(Groups() + "A.cgp"));
}

TEST_F(GroupFrameTest, EditingAMemberShowsItsDownloadFlagsAndNamesAnEmptyNameBlank)
{
    // Entry 1 is already named blank1, so an emptied name must become blank2.
    WriteGroup("A", "name0=a1\r\nurl0=http://a1.test/\r\ndownload0=144\r\nname1=blank1\r\nurl1=http://b.test/\r\n");
    TestGroupDlg dlg(m_frame);
    dlg.script = [&](plenqtest::Scripted<CGroupDlg>& d) {
        ASSERT_EQ(2, d.m_members.GetItemCount());
        d.m_members.Select(0);
        // The check runs inside the URL dialog's modal loop, before the Click below returns.
        OnNextUrlDialog([](HWND url) {
            // 144: images (0x10) on, scripts (0x80) off; the rest as the flags say.
            EXPECT_TRUE(Checked(url, IDC_GROUP_SPECIAL_DOWNLOAD));
            const struct { int id; bool on; } boxes[] = {
                {IDC_GROUP_IMAGES, true}, {IDC_GROUP_SOUNDS, false}, {IDC_GROUP_VIDEOS, false},
                {IDC_GROUP_SCRIPT, false}, {IDC_GROUP_JAVA, true},   {IDC_GROUP_ACTIVEX, true}};
            for (const auto& b : boxes) {
                EXPECT_EQ(b.on, Checked(url, b.id)) << b.id;
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(url, b.id))) << b.id;
            }
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(url, IDOK)));
            // No address: OK is off; an address again: on.
            SetDlgItemTextA(url, IDC_GROUP_URL, "  ");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(url, IDOK)));
            SetDlgItemTextA(url, IDC_GROUP_URL, "  http://new.test/");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(url, IDOK)));
            // The name is not required here: an empty one becomes the next free blank name.
            SetDlgItemTextA(url, IDC_GROUP_NAME, " ");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(url, IDOK)));
            // Sounds on, scripts on: 0x10 | 0x40.
            CheckDlgButton(url, IDC_GROUP_SOUNDS, BST_CHECKED);
            CheckDlgButton(url, IDC_GROUP_SCRIPT, BST_CHECKED);
            SendMessageA(GetDlgItem(url, IDOK), BM_CLICK, 0, 0);
        });
        d.Click(IDC_GROUP_EDIT);
        EXPECT_TRUE(g_urlDialogSeen);
        // The edited row gets the next free blank name, the trimmed address and the flags chosen
        // above.
        GroupEntry edited = d.m_members.GetRow(0);
        EXPECT_EQ("blank2", std::string(edited.strName));
        EXPECT_EQ("http://new.test/", std::string(edited.strUrl));
        EXPECT_EQ(0x50, edited.nDownload);
        // Without special download control the flags go.
        OnNextUrlDialog([](HWND url) {
            // Clicking the special-download box clears it and disables the flag boxes; OK then
            // stores -1.
            SendMessageA(GetDlgItem(url, IDC_GROUP_SPECIAL_DOWNLOAD), BM_CLICK, 0, 0);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(url, IDC_GROUP_IMAGES)));
            SendMessageA(GetDlgItem(url, IDOK), BM_CLICK, 0, 0);
        });
        d.Click(IDC_GROUP_EDIT);
        EXPECT_EQ(-1, d.m_members.GetRow(0).nDownload);
        d.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // OK writes the edited list: the name stays blank2, and with -1 no download0 key is written.
    Keys a = GroupKeys(Groups() + "A.cgp");
    EXPECT_EQ("blank2", a["name0"]);
    EXPECT_EQ(0u, a.count("download0"));
}

TEST_F(GroupFrameTest, AddingTheActiveOrTheMenuTabsPageAsksForItsNameAndAddsItOnce)
{
    WriteGroup("Work", "name0=old\r\nurl0=http://old.test/\r\n");
    CChildFrame* first = Open("http://a.test/");
    CChildFrame* second = Open("http://b.test/");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(PumpUntil([&] { return Tabs().size() == 2; }, 5000));
    // The titles are set directly so the name the dialog suggests is known in advance.
    first->m_strTitle = "Page A";
    second->m_strTitle = "Page B";
    m_frame->Groups().BuildGroupsMenu();
    // The active tab (b); the name is required.
    m_frame->MDIActivate(second);
    std::string shownName, shownUrl;
    OnNextUrlDialog([&](HWND url) {
        shownName = plenqtest::WindowText(GetDlgItem(url, IDC_GROUP_NAME));
        shownUrl = plenqtest::WindowText(GetDlgItem(url, IDC_GROUP_URL));
        SetDlgItemTextA(url, IDC_GROUP_NAME, "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(url, IDOK)));
        SetDlgItemTextA(url, IDC_GROUP_NAME, "Page B");
        SendMessageA(GetDlgItem(url, IDOK), BM_CLICK, 0, 0);
    });
    m_frame->Tabs().MenuTarget().Clear();
    // 24832 is the first group's add id, and Work is the only group.
    m_frame->SendMessage(WM_COMMAND, 24832, 0);
    EXPECT_TRUE(g_urlDialogSeen);
    EXPECT_EQ("Page B", shownName);
    EXPECT_EQ("http://b.test/", shownUrl);
    // The tab whose context menu is open (a), twice: added once.
    for (int n = 0; n < 2; ++n) {
        // With the tab menu as target, tab 0's page (Page A) is added on the first pass; the
        // second pass is refused as a duplicate, so Work gains it only once.
        m_frame->Tabs().m_nCurSel = 0;
        m_frame->Tabs().MenuTarget().Set(CTabMenuTarget::kTabMenu);
        OnNextUrlDialog([](HWND url) { SendMessageA(GetDlgItem(url, IDOK), BM_CLICK, 0, 0); });
        m_frame->SendMessage(WM_COMMAND, 24832, 0);
        EXPECT_TRUE(g_urlDialogSeen) << n;
    }
    Keys keys = GroupKeys(Groups() + "Work.cgp");
    EXPECT_EQ((Keys{{"name0", "old"}, {"url0", "http://old.test/"}, {"name1", "Page B"}, {"url1", "http://b.test/"},
                    {"name2", "Page A"}, {"url2", "http://a.test/"}}),
              keys);
    // Without the groups folder nothing is asked.
    plenqtest::DeleteTree(Groups());
    AnswerNextBox(IDOK);
    m_frame->SendMessage(WM_COMMAND, 24832, 0);
    EXPECT_NE(std::string::npos, g_boxText.find("Group path not exist")) << g_boxText;
}

TEST_F(GroupFrameTest, ClosingAllBeforeAGroupKeepsLockedTabs)
{
    WriteGroup("Work", "name0=g\r\nurl0=http://g.test/\r\n");
    CChildFrame* locked = Open("http://locked.test/");
    ASSERT_TRUE(locked);
    ASSERT_TRUE(Open("http://x.test/"));
    ASSERT_TRUE(PumpUntil([&] { return Tabs().size() == 2; }, 5000));
    // The locked tab survives closing all, so only x.test closes before g.test is appended.
    locked->m_bLocked = 1;
    m_frame->FrameOptions().m_bCloseAllBeforeNewGroup = 1;
    m_frame->Groups().BuildGroupsMenu();
    m_frame->SendMessage(WM_COMMAND, 24576, 0);
    EXPECT_TRUE(PumpUntil(
        [&] { return Tabs() == std::vector<std::string>{"http://locked.test/", "http://g.test/"}; }, 5000))
        << ::testing::PrintToString(Tabs());
}

}  // namespace
