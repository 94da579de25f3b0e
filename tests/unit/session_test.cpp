// The session files and the undo-close ring: the ring's arithmetic, what LastClose.ini and
// Visiting.ini receive, writers that take turns and replace whole files (also when the
// writing process is killed), and the reopen commands and the Undo Close submenu on a frame
// in this process with the fake browser control.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "FakeBrowser.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "common/RunState.h"
#include "app/PlenqExplorerApp.h"
#include "controls/OwnerDrawMenu.h"
#include "common/FrameMessages.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "res/resource.h"
#include "ScriptedDialog.h"
#include "session/PageManagerDlg.h"
#include "session/SessionFiles.h"
#include "tabs/UndoCloseRing.h"
#include "view/ChildFrame.h"
#include "view/OpenTabRequest.h"
#include "view/PlenqExplorerView.h"
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using plenqtest::IniContents;
using plenqtest::PumpUntil;
using plenqtest::ReadIni;

// The ring's slot count, read from the ring type so that every modulo below wraps exactly where
// the ring does. The cases expect 34 slots: a full ring keeps 33 pages, and slot 0's predecessor
// is 33.
const int kSlots = CTabs::UndoCloseRing::kSlots;

// The ring's addresses from the oldest to the newest.
std::vector<std::string> RingUrls(const CTabs::UndoCloseRing& ring)
{
    std::vector<std::string> urls;
    // The walk stops at nTail, so nTail is the free slot after the newest page, and nHead == nTail
    // means an empty ring. After 40 pushes nHead is 7 and nTail is 6, and the walk goes from slot
    // 33 on to slot 0.
    for (int i = ring.nHead; i != ring.nTail; i = (i + 1) % kSlots) urls.push_back((const char*)ring.strUrl[i]);
    return urls;
}

std::string Page(int n) { return "http://p" + std::to_string(n) + ".test/"; }

// ---- The ring ----------------------------------------------------------------------------------

TEST(UndoCloseRingArithmetic, TakingASlotClosesTheGapAndStrayIdsDoNothing)
{
    // One row per take: how many pages to push, which slot to ask for, and the ring expected
    // afterwards.
    struct Case
    {
        const char* name;
        int pushes;     // pages p0, p1 ... pushed
        int takeOffset;  // slot to take: head + offset (mod 34); a negative value: that raw slot
        bool taken;
        std::string url;  // the address taken
        std::vector<int> left;  // the pages left, oldest first
    };
    // Page i goes into slot i % 34 as it is pushed. After 40 pushes the ring holds pages 7 to 39
    // and head is slot 7. "middle of a wrapped ring" therefore asks for (7 + 20) % 34 = 27, which
    // holds page 27. "newest of a wrapped ring" asks for (7 + 32) % 34 = 5, which holds page 39.
    // Offset 33 lands on slot 6, the free tail.
    const Case cases[] = {
        {"newest", 3, 2, true, Page(2), {0, 1}},
        {"oldest", 3, 0, true, Page(0), {1, 2}},
        {"middle", 5, 2, true, Page(2), {0, 1, 3, 4}},
        // 40 pushes: head is past 0 and the used slots wrap round the end of the array.
        {"middle of a wrapped ring", 40, 20, true, Page(27), {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                               22, 23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                                                               37, 38, 39}},
        {"newest of a wrapped ring", 40, 32, true, Page(39), {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                               22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                                               36, 37, 38}},
        // Slots that hold no page: the free tail slot, the slots after it, ids out of range.
        {"tail slot", 3, 3, false, "", {0, 1, 2}},
        {"past the tail", 3, 20, false, "", {0, 1, 2}},
        {"slot 34", 3, -34, false, "", {0, 1, 2}},
        {"slot -1", 3, -1000, false, "", {0, 1, 2}},
        {"free slot of a full ring", 40, 33, false, "", {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                          23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                                          38, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTabs::UndoCloseRing ring;
        // Pushes in order, so page 0 is the oldest. The titles differ from the addresses, so a
        // mix-up between the two would show in the taken title.
        for (int i = 0; i < c.pushes; ++i) ring.Push(Page(i).c_str(), ("title " + std::to_string(i)).c_str());
        // A non-negative offset is counted from head and wraps. A negative one gives the raw slot
        // -offset, so -34 asks for slot 34. -1000 is the marker for slot -1, because -(-1) would
        // give slot 1, which is a valid slot.
        int slot = c.takeOffset >= 0 ? (ring.nHead + c.takeOffset) % kSlots
                                     : (c.takeOffset == -1000 ? -1 : -c.takeOffset);
        // Kept so that a successful take can be checked to move the tail back by exactly one slot.
        int oldTail = ring.nTail;
        CString url, title;
        // TakeRingSlot returns nonzero only when the slot held a page. The !! turns the BOOL into
        // a bool before it is compared. Slots with no page must also leave url empty.
        EXPECT_EQ(c.taken, !!TakeRingSlot(ring, slot, &url, &title));
        EXPECT_EQ(c.url, (const char*)url);
        std::vector<std::string> left;
        for (int n : c.left) left.push_back(Page(n));
        // Compares the whole remaining order. Taking a slot in the middle must close the gap with
        // the later pages and keep their order, not just clear the slot.
        EXPECT_EQ(left, RingUrls(ring));
        if (c.taken) {
            // A take shortens the ring at its tail end: the slot before the old tail becomes the
            // new free slot, even when the page taken was in the middle.
            EXPECT_EQ(PreviousRingSlot(oldTail), ring.nTail);
            EXPECT_TRUE(ring.strUrl[ring.nTail].IsEmpty()) << "the freed slot keeps no page";
        }
    }
    // tail - 1 from slot 0 is slot 33.
    EXPECT_EQ(33, PreviousRingSlot(0));
    // Away from slot 0, the previous slot is plain subtraction. Only slot 0 wraps, to 33.
    EXPECT_EQ(0, PreviousRingSlot(1));
}

// ---- What LastClose.ini keeps -----------------------------------------------------------------

TEST(ClosedPagesList, EachAddressOnceNoShortOrBlankAndAtMost34OldestDropped)
{
    // Each page's name is "t " plus its address. That lets the check below prove that every kept
    // entry still carries its own title after duplicates are removed.
    auto pages = [](std::vector<std::string> urls) {
        std::vector<SessionPage> list;
        for (const std::string& u : urls) {
            SessionPage p;
            p.strUrl = u.c_str();
            p.strName = ("t " + u).c_str();
            list.push_back(p);
        }
        return list;
    };
    // Addresses Page(from) up to Page(to - 1). The end is exclusive, so numbered(0, 30) gives 30
    // pages.
    auto numbered = [](int from, int to) {
        std::vector<std::string> urls;
        for (int i = from; i < to; ++i) urls.push_back(Page(i));
        return urls;
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> closed, tabs, expected;
    };
    const Case cases[] = {
        {"closed twice, open as well", {"http://a.test/", "http://a.test/", "http://b.test/"}, {"http://a.test/"},
         {"http://a.test/", "http://b.test/"}},
        {"case counts", {"http://a.test/", "http://A.test/"}, {}, {"http://a.test/", "http://A.test/"}},
        {"short and blank", {"http://", "a.b/cde", "about:blank", "", "http://x"}, {"about:blank", "ftp://ab"},
         {"http://x", "ftp://ab"}},
        {"tabs follow as the newest", {"http://a.test/"}, {"http://t.test/"}, {"http://a.test/", "http://t.test/"}},
        {"34 kept", numbered(0, 30), numbered(30, 34), numbered(0, 34)},
        {"the oldest dropped", numbered(0, 33), numbered(33, 40), numbered(6, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The closed pages come first and the open tabs after them, oldest to newest.
        std::vector<SessionPage> result = ComposeClosedPages(pages(c.closed), pages(c.tabs));
        std::vector<std::string> urls;
        for (const SessionPage& p : result) {
            urls.push_back((const char*)p.strUrl);
            // The name must travel with its own address through deduplication and trimming.
            EXPECT_EQ("t " + urls.back(), (const char*)p.strName);
        }
        EXPECT_EQ(c.expected, urls);
    }
    // A page without a title is named by its address: the reader stops at an empty name.
    SessionPage untitled;
    untitled.strUrl = "http://untitled.test/";
    std::vector<SessionPage> named = ComposeClosedPages({untitled}, {});
    ASSERT_EQ(1u, named.size());
    EXPECT_STREQ("http://untitled.test/", named[0].strName);
}

// ---- Writing whole files ------------------------------------------------------------------------

SessionFileSnapshot MakeList(const std::string& file, const std::string& tag, int count, LONG sequence)
{
    // Builds a snapshot of count pages tagged with tag. The sequence number decides whether this
    // snapshot may replace a file written by an earlier one.
    SessionFileSnapshot s;
    s.strFile = file.c_str();
    s.nSequence = sequence;
    for (int i = 0; i < count; ++i) {
        SessionPage p;
        // State 9 is an arbitrary value that WholeListTag checks for, so a state key left over
        // from another list would show.
        p.nState = 9;
        p.strName = (tag + " page " + std::to_string(i)).c_str();
        // Pads each address with 200 'x', so a 50-page list carries over 10,000 bytes of addresses
        // and its write is not instant.
        p.strUrl = ("http://" + tag + std::to_string(i) + ".test/" + std::string(200, 'x')).c_str();
        s.pages.push_back(p);
    }
    return s;
}

// The tag of a Visiting.ini that holds one whole list of count pages of one tag; "" for
// anything else (a part of a list, a mix, an empty or missing file).
std::string WholeListTag(const std::string& file, int count)
{
    IniContents ini = ReadIni(file);
    // Exactly one section, named LastVisit. A file holding a mix of sections, or nothing at all,
    // gives "".
    if (ini.size() != 1 || ini.count("LastVisit") != 1) return "";
    const auto& keys = ini["LastVisit"];
    // Each page writes three keys (url, name, state). A list of count pages must have exactly
    // count * 3 keys, with no extra keys from a longer list.
    if ((int)keys.size() != count * 3) return "";
    std::string url0 = keys.count("url0") ? keys.at("url0") : "";
    std::string tag = url0.size() > 8 ? url0.substr(7, url0.find('0', 7) - 7) : "";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        // A missing key reads as "?". That never matches a real value, so a missing key makes the
        // whole file fail.
        auto value = [&](const std::string& k) { return keys.count(k + n) ? keys.at(k + n) : std::string("?"); };
        // Every page must come from the same tag. A file that holds half of one list and half of
        // another fails here.
        if (value("url") != "http://" + tag + n + ".test/" + std::string(200, 'x')) return "";
        if (value("name") != tag + " page " + n || value("state") != "9") return "";
    }
    return tag;
}

TEST(SessionFileWriters, AListTakenEarlierNeverReplacesOneTakenLater)
{
    plenqtest::TempFolder folder("plenq_session");
    std::string file = folder / "Visiting.ini";
    // Sequence numbers only rise. The later number marks the list that was taken later.
    LONG first = NextSessionSequence();
    LONG second = NextSessionSequence();
    ASSERT_LT(first, second);
    // The newer list is written first. Writing the older one afterwards still reports success, but
    // the file must keep the newer list.
    EXPECT_TRUE(WriteSessionSnapshot(MakeList(file, "new", 3, second)));
    EXPECT_TRUE(WriteSessionSnapshot(MakeList(file, "old", 5, first))) << "the file holds a newer list";
    // The file must still hold the whole newer list of 3 pages, not the 5-page older one.
    EXPECT_EQ("new", WholeListTag(file, 3));
    // Nothing is left beside the file.
    WIN32_FIND_DATAA found;
    // Any leftover .tmp file in the folder would mean a write left its work file behind.
    HANDLE h = FindFirstFileA((folder.Path() + "*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    // A file that cannot be replaced reports the failure and stays as it was.
    std::string locked = folder / "locked.ini";
    ASSERT_TRUE(plenqtest::WriteFileText(locked, "[LastVisit]\r\nurl0=http://keep.test/\r\n"));
    // Share mode 0 opens the file exclusively. While this handle is open, any attempt to replace
    // the file fails.
    HANDLE hold = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    // The replacement must fail and return FALSE rather than leave a half-written file.
    EXPECT_FALSE(ReplaceFileText(locked.c_str(), "[LastVisit]\r\n"));
    CloseHandle(hold);
    // The original bytes are checked after the handle is closed, proving the failed replace did
    // not touch the file.
    EXPECT_EQ("[LastVisit]\r\nurl0=http://keep.test/\r\n", plenqtest::ReadFileText(locked));
}

// Run by the next test in a process of its own: writes two lists of 50 pages in turn until it
// is killed.
TEST(SessionFileWriters, WriterChild)
{
    // The variable is set only by KilledWhileWritingLeavesAWholeList. In a normal run this test
    // skips at once.
    const char* file = getenv("PLENQ_SESSION_WRITER_FILE");
    if (!file) GTEST_SKIP() << "only run as the child of KilledWhileWritingLeavesAWholeList";
    // The sequence rises with each write, so each list is newer than the file and always replaces
    // it. The odd and even tags alternate, so any mix of two lists can be detected. The loop ends
    // only when the process is killed.
    for (LONG n = 1;; ++n) WriteSessionSnapshot(MakeList(file, n % 2 ? "odd" : "even", 50, n));
}

TEST(SessionFileWriters, KilledWhileWritingLeavesAWholeList)
{
    plenqtest::TempFolder folder("plenq_session_kill");
    std::string file = folder / "Visiting.ini";
    char exe[MAX_PATH] = "";
    // The test's own executable is run again as the child, filtered down to WriterChild.
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // WriterChild reads this variable to learn which file to write. It is set in this process
    // before the child starts.
    SetEnvironmentVariableA("PLENQ_SESSION_WRITER_FILE", file.c_str());
    // Seeded from the tick count, so each run kills the child at different moments.
    srand(GetTickCount());
    int odd = 0, even = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        plenqtest::Process child;
        ASSERT_TRUE(child.Start(exe, "--gtest_filter=SessionFileWriters.WriterChild"));
        // The first whole list, then a random moment later the kill.
        ASSERT_TRUE(plenqtest::WaitFor([&] { return plenqtest::FileExists(file); }, 20000));
        // The kill comes 5 to 124 milliseconds later, somewhere in the middle of the child's write
        // loop.
        Sleep(5 + rand() % 120);
        child.Kill();
        // Whatever moment the kill hit, the file must hold one whole 50-page list of a single tag.
        // A torn or mixed file gives "".
        std::string tag = WholeListTag(file, 50);
        EXPECT_TRUE(tag == "odd" || tag == "even") << plenqtest::ReadFileText(file).substr(0, 200);
        (tag == "odd" ? odd : even)++;
    }
    // Cleared so that WriterChild skips again if it is run later in this process.
    SetEnvironmentVariableA("PLENQ_SESSION_WRITER_FILE", nullptr);
    EXPECT_GT(odd + even, 0);
}

// ---- A frame in this process ------------------------------------------------------------------

class SessionFrameTest : public ::testing::Test
{
protected:
    // The fake browser control is set up once for the whole suite. SetUp only checks that this
    // worked.
    static void SetUpTestSuite() { plenqtest::FakeBrowserSuite::SetUp(); }
    static void TearDownTestSuite() { plenqtest::FakeBrowserSuite::TearDown(); }

    void SetUp() override
    {
        ASSERT_TRUE(plenqtest::FakeBrowserSuite::Ok()) << "fakebrowser.dll not found beside the test";
        // The user folder is pointed at this test's temporary folder, so LastClose.ini and
        // Visiting.ini are written there and can be read back.
        m_oldUserPath = theApp.m_strUserPath;
        theApp.m_strUserPath = m_folder.Path().c_str();
        // Saved because a test may change the global. TearDown puts it back.
        m_oldFilteBlank = g_bFilteBlank;
        m_frame = plenqtest::TabsOnlyFrame::CreateShown("session");
        ASSERT_TRUE(m_frame);
        m_hwnd = m_frame->m_hWnd;
        // The tab-order expectations in these tests depend on these three options being fixed
        // here, whatever the stored settings say.
        m_frame->FrameOptions().m_bKeepOnePage = 0;
        m_frame->FrameOptions().m_bActiveNew = 1;
        m_frame->FrameOptions().m_nNewTabPos = 0;
        // The program's main menu, for the Undo Close submenu.
        m_menu = LoadMenuA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(IDR_MAINFRAME));
        ASSERT_TRUE(m_menu);
        // Attached, not copied. TearDown must detach it before destroying it.
        m_frame->m_mainMenu.Attach(m_menu);
    }
    void TearDown() override
    {
        // The order matters. The owner-draw item data is freed while the menu still exists. Then
        // the frame lets go of the handle, and only after that is the menu destroyed.
        if (m_menu) {
            FreeOwnerDrawMenuItems(m_menu, 0);
            m_frame->m_mainMenu.Detach();
            DestroyMenu(m_menu);
        }
        // The frame may already have destroyed its window during a test, so this is checked first.
        if (IsWindow(m_hwnd)) m_frame->DestroyWindow();
        // Pumps messages for 10 milliseconds (the predicate never succeeds), so messages posted
        // during destruction are handled.
        PumpUntil([] { return false; }, 10);
        // Pending workers finish their file writes before the user path is put back, so no write
        // lands in another folder.
        WaitForWorkersAnsweringSends(5000);
        theApp.m_strUserPath = m_oldUserPath;
        g_bFilteBlank = m_oldFilteBlank;
    }

    // A tab showing url; open mode 2 never reuses a blank tab.
    CChildFrame* Open(const std::string& url, int openMode = 1)
    {
        OpenTabRequest request;
        request.nOpenMode = openMode;
        request.strText = url.c_str();
        CChildFrame* frame = m_frame->OpenUrlInNewTab(request);
        // Returns null unless the frame that came back is really a tab in the strip.
        return frame && m_frame->FindTabIndex(frame) >= 0 ? frame : nullptr;
    }
    // Pumps messages for a fixed 50 milliseconds. It is used when the expected outcome is that
    // nothing changes.
    void Settle() { PumpUntil([] { return false; }, 50); }
    // SendMessage runs the command handler to completion before returning.
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }
    // The addresses of the tabs, in strip order.
    std::vector<std::string> Tabs() { return m_frame->TabUrls(); }
    bool WaitForTabs(const std::vector<std::string>& urls)
    {
        // Polls for up to 5 seconds, because tabs reopen through messages and the browser control.
        return PumpUntil([&] { return Tabs() == urls; }, 5000);
    }
    // The Undo Close submenu's page items: id and text, top first.
    std::vector<std::pair<UINT, std::string>> MenuPages()
    {
        std::vector<std::pair<UINT, std::string>> items;
        // The submenu is asked for on every call, because the frame may rebuild it.
        HMENU popup = m_frame->Sessions().GetUndoCloseMenu();
        // Starts at item 3. The first three items of the submenu are not pages.
        for (int i = 3; popup && i < GetMenuItemCount(popup); ++i) {
            MENUITEMINFOA info = {sizeof info};
            // Only the id, the owner-draw data pointer and the type are requested. The text lives
            // in the owner-draw item, not in the menu.
            info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE;
            GetMenuItemInfoA(popup, i, TRUE, &info);
            const COwnerDrawMenuItem* item = (const COwnerDrawMenuItem*)info.dwItemData;
            // Every page item must be owner-drawn, or its item data would not be a
            // COwnerDrawMenuItem.
            EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
            items.push_back({info.wID, item && item->m_pszText ? item->m_pszText : "<none>"});
        }
        return items;
    }
    std::string LastCloseFile() { return m_folder / "LastClose.ini"; }

    plenqtest::TempFolder m_folder{"plenq_session_frame"};
    plenqtest::TabsOnlyFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
    HMENU m_menu = nullptr;
    CString m_oldUserPath;
    int m_oldFilteBlank = 0;
};

TEST_F(SessionFrameTest, ClosedTabsComeBackNewestFirstByAltZAndByTheirMenuItems)
{
    // With the options set in SetUp, the tabs stand in the strip in this order.
    for (const char* url : {"http://a.test/", "http://b.test/", "http://c.test/", "http://d.test/", "http://e.test/"})
        ASSERT_TRUE(Open(url)) << url;
    // Close b, c, d and e: the ring holds them oldest first in slots 0 to 3.
    for (int i = 0; i < 4; ++i) {
        // Always closes the tab at index 1. As each close moves the rest down, b, c, d and e are
        // closed in turn.
        ASSERT_TRUE(m_frame->RequestCloseTab(m_frame->Tabs().GetTabFrame(1), -1));
        Settle();
    }
    ASSERT_TRUE(WaitForTabs({"http://a.test/"}));
    ASSERT_EQ((std::vector<std::string>{"http://b.test/", "http://c.test/", "http://d.test/", "http://e.test/"}),
              RingUrls(m_frame->Tabs().m_undoCloseRing));
    // The submenu may be rebuilt later than the ring changes, so it is polled for up to 2 seconds.
    ASSERT_TRUE(PumpUntil([&] { return MenuPages().size() == 4; }, 2000));
    std::vector<std::pair<UINT, std::string>> menu = MenuPages();
    ASSERT_EQ(4u, menu.size());
    // A page item's id is 25088 plus its ring slot. The top item is slot 3, which holds e, the
    // newest.
    EXPECT_EQ(25088u + 3, menu[0].first) << "newest first";
    EXPECT_EQ(25088u + 0, menu[3].first);

    // Alt+Z: the newest, then the one before it.
    Command(32975);
    // Each reopened tab goes to the end of the strip.
    EXPECT_TRUE(WaitForTabs({"http://a.test/", "http://e.test/"}));
    Command(32975);
    EXPECT_TRUE(WaitForTabs({"http://a.test/", "http://e.test/", "http://d.test/"}));
    // An item from the menu: slot 0 (b); c moves to slot 0 and slot 1 holds nothing now.
    Command(25088 + 0);
    EXPECT_TRUE(WaitForTabs({"http://a.test/", "http://e.test/", "http://d.test/", "http://b.test/"}));
    EXPECT_EQ((std::vector<std::string>{"http://c.test/"}), RingUrls(m_frame->Tabs().m_undoCloseRing));
    // Slot 1 was freed by the take, slot 33 was never filled, and slot 20 is past the tail. None
    // of these ids may open a tab.
    for (UINT stray : {25088u + 1, 25088u + 33, 25088u + 20}) Command(stray);
    Settle();
    EXPECT_EQ(4u, Tabs().size()) << "ids of slots without a page open nothing";
    ASSERT_EQ(1u, MenuPages().size());
    // The single remaining page now has the id of slot 0.
    EXPECT_EQ(25088u, MenuPages()[0].first);
    Command(25088 + 0);
    EXPECT_TRUE(WaitForTabs({"http://a.test/", "http://e.test/", "http://d.test/", "http://b.test/", "http://c.test/"}));
    EXPECT_TRUE(m_frame->Tabs().m_undoCloseRing.IsEmpty());
    EXPECT_TRUE(MenuPages().empty());
    // With an empty ring Alt+Z opens nothing.
    Command(32975);
    Settle();
    // Still the five tabs from before.
    EXPECT_EQ(5u, Tabs().size());
}

TEST_F(SessionFrameTest, AltZOnAPageWithoutAddressDropsItAndReachesThePageBefore)
{
    ASSERT_TRUE(Open("http://a.test/"));
    // An address-less entry is pushed as the newest, above a real one.
    m_frame->Tabs().m_undoCloseRing.Push("http://old.test/", "old");
    m_frame->Tabs().m_undoCloseRing.Push("", "no address");
    Command(32975);
    // The first Alt+Z meets the entry without an address: it opens no tab but removes the entry.
    Settle();
    EXPECT_EQ((std::vector<std::string>{"http://a.test/"}), Tabs());
    EXPECT_EQ((std::vector<std::string>{"http://old.test/"}), RingUrls(m_frame->Tabs().m_undoCloseRing));
    Command(32975);
    EXPECT_TRUE(WaitForTabs({"http://a.test/", "http://old.test/"}));
}

TEST_F(SessionFrameTest, MenuTextsAndLastCloseFollowTheRingAndTheCleaningEmptiesBoth)
{
    ASSERT_TRUE(Open("http://open.test/"));
    m_frame->FrameOptions().m_nMenuSize = 10;
    CTabs::UndoCloseRing& ring = m_frame->Tabs().m_undoCloseRing;
    ring.Push("http://first.test/", "第一个很长的标题abc");
    // The line break is kept in the menu text, but the ring entry written to LastClose.ini loses
    // it ("Second[x]").
    ring.Push("http://second.test/", "Second\r\n[x]");
    // The same address again, now as the newest entry with an empty title. The menu shows it under
    // its address. The file keeps it once, with the title pushed first.
    ring.Push("http://first.test/", "");
    // Asks the frame to rebuild the Undo Close submenu from the ring.
    m_frame->SendMessage(WM_FRAME_INTERNAL, IM_UNDO_MENU);
    std::vector<std::pair<UINT, std::string>> expected = {
        {25090, "http://fir..."}, {25089, "Second\r\n[x..."}, {25088, "第一个很长..."}};
    EXPECT_EQ(expected, MenuPages());
    // LastClose.ini is read only after pending workers have finished. Reading earlier could see an
    // older file.
    ASSERT_TRUE(WaitForWorkersAnsweringSends(5000));
    IniContents lastClose = {{"LastClose",
                              {{"name0", "第一个很长的标题abc"}, {"url0", "http://first.test/"},
                               {"name1", "Second[x]"}, {"url1", "http://second.test/"},
                               {"url2", "http://open.test/"}}}};
    IniContents written = ReadIni(LastCloseFile());
    // The open tab's title is whatever the fake page gave it; without one its address stands
    // in, so that the reader (which stops at the first empty name) reaches it.
    std::string tabTitle = (const char*)m_frame->Tabs().GetTabFrame(0)->m_strTitle;
    lastClose["LastClose"]["name2"] = tabTitle.empty() ? "http://open.test/" : tabTitle;
    EXPECT_EQ(lastClose, written);

    // The next start reads the file back into the ring, oldest first.
    ClearRing(ring);
    // The open tab's address, saved as the newest entry, is read back like any closed page.
    m_frame->Sessions().LoadClosedPages();
    EXPECT_EQ((std::vector<std::string>{"http://first.test/", "http://second.test/", "http://open.test/"}),
              RingUrls(ring));
    EXPECT_EQ(3u, MenuPages().size());

    // Cleaning empties the ring, the menu and the file at once.
    Command(33139);
    EXPECT_TRUE(ring.IsEmpty());
    // Cleaning also resets the head to slot 0, not just head == tail.
    EXPECT_EQ(0, ring.nHead);
    EXPECT_TRUE(MenuPages().empty());
    ASSERT_TRUE(WaitForWorkersAnsweringSends(5000));
    IniContents onlyTab = ReadIni(LastCloseFile());
    EXPECT_EQ(1u, onlyTab["LastClose"].count("url0"));
    EXPECT_EQ("http://open.test/", onlyTab["LastClose"]["url0"]) << "the open tab stays as the newest entry";
    // No second entry: the closed pages are gone from the file, not just from memory.
    EXPECT_EQ(0u, onlyTab["LastClose"].count("url1"));
}

TEST_F(SessionFrameTest, OpenTabsAreNumberedWithoutGapsAndReadBackWhole)
{
    // Mode 2 gives about:blank a tab of its own, so there really is a blank tab between a and c.
    for (const char* url : {"http://a.test/", "about:blank", "http://c.test/"}) ASSERT_TRUE(Open(url, 2)) << url;
    ASSERT_TRUE(WaitForTabs({"http://a.test/", "about:blank", "http://c.test/"})) << ::testing::PrintToString(Tabs());
    // Writes Visiting.ini from the tabs now open.
    m_frame->Sessions().SaveOpenTabs(TRUE);
    IniContents visiting = ReadIni(m_folder / "Visiting.ini");
    ASSERT_EQ(1u, visiting.size());
    const auto& keys = visiting["LastVisit"];
    // The blank tab is skipped and c takes key 1 instead of 2. The numbering has no gap, because
    // the reader stops at the first gap.
    EXPECT_EQ("http://a.test/", keys.count("url0") ? keys.at("url0") : "");
    EXPECT_EQ("http://c.test/", keys.count("url1") ? keys.at("url1") : "");
    EXPECT_EQ(6u, keys.size()) << "state, name and url of keys 0 and 1 only";
}


// ---- The page manager -----------------------------------------------------------------------

namespace pm {

// The page manager on the program's own template, with a test script.
class TestPageManager : public plenqtest::Scripted<CPageManagerDlg>
{
public:
    // The dialog runs on the program's own dialog template from its resources. Without the
    // template, the dialog is given no template.
    TestPageManager(CMainFrame* frame, int page) : plenqtest::Scripted<CPageManagerDlg>(&frame->Sessions(), page)
    {
        HRSRC found = FindResourceA(plenqtest::ProgramResources(), MAKEINTRESOURCEA(IDD_PAGE_MANAGER), (LPCSTR)RT_DIALOG);
        HGLOBAL loaded = found ? LoadResource(plenqtest::ProgramResources(), found) : nullptr;
        InitModalIndirect(loaded ? (const DLGTEMPLATE*)LockResource(loaded) : nullptr);
    }
    int Rows() const { return m_list.GetItemCount(); }
    // Column 0 is the title and column 1 the address.
    std::string Cell(int row, int column) const { return (const char*)m_list.GetItemText(row, column); }
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (int i = 0; i < Rows(); ++i) urls.push_back(Cell(i, 1));
        return urls;
    }
    int RowOf(const std::string& url) const
    {
        for (int i = 0; i < Rows(); ++i)
            if (Cell(i, 1) == url) return i;
        return -1;
    }
    // Sets both selection and focus, as the dialog's current-row buttons expect.
    void Select(int row) { m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    void ShowPage(int page)
    {
        m_tabs.SetCurSel(page);
        LRESULT r = 0;
        // A tab control does not notify its parent when the selection is set by program, so the
        // handler is called directly to refill the list.
        OnTabChange(nullptr, &r);
    }
    // Lets a test check which column each edit asked for, and what text it was offered.
    std::vector<std::pair<int, std::string>> asked;  // column and preset of each input dialog
    std::vector<std::string> answers;               // given in turn; none left means Cancel

protected:
    // Stands in for the input dialog. It records the column and preset, then hands out the next
    // scripted answer, or returns FALSE for Cancel once the answers run out.
    BOOL AskCellText(int column, CString& text) override
    {
        asked.push_back({column, (const char*)text});
        if (answers.empty()) return FALSE;
        // The answer replaces the preset. The dialog puts it in the cell only because TRUE is
        // returned.
        text = answers.front().c_str();
        answers.erase(answers.begin());
        return TRUE;
    }
};

}  // namespace pm

TEST_F(SessionFrameTest, PageManagerOpenTabsKeepTheirFramesWhenSortedAndAreShownThroughTheStrip)
{
    std::vector<CChildFrame*> frames;
    for (const char* url : {"http://a.test/", "http://b.test/", "http://c.test/"}) {
        frames.push_back(Open(url, 2));
        ASSERT_TRUE(frames.back()) << url;
    }
    ASSERT_TRUE(WaitForTabs({"http://a.test/", "http://b.test/", "http://c.test/"}));
    // Opens the dialog on its page of open tabs.
    pm::TestPageManager dlg(m_frame, CPageManagerDlg::kOpenTabs);
    bool ran = false;
    // Runs while DoModal is open. The expectations inside it are checked against the live dialog
    // and frame.
    dlg.script = [&](plenqtest::Scripted<CPageManagerDlg>&) {
        ran = true;
        EXPECT_EQ((std::vector<std::string>{"http://a.test/", "http://b.test/", "http://c.test/"}), dlg.Urls());
        // Sorted by address, newest letter first: the rows keep their tabs.
        dlg.m_list.SortByColumn(1, FALSE);
        ASSERT_EQ((std::vector<std::string>{"http://c.test/", "http://b.test/", "http://a.test/"}), dlg.Urls());
        dlg.Select(dlg.RowOf("http://a.test/"));
        dlg.Click(IDC_PM_OPEN_CURRENT);
        // The row of a is at the bottom, yet its tab is selected. The row carries its tab, not its
        // position.
        EXPECT_EQ(0, (int)m_frame->m_wndTab.SendMessage(TCM_GETCURSEL)) << "the strip selects the row's tab";
        EXPECT_EQ(frames[0], m_frame->MDIGetActive());
        dlg.Select(dlg.RowOf("http://c.test/"));
        dlg.Click(IDC_PM_OPEN_CURRENT);
        // The row of c, now at the top, selects tab 2.
        EXPECT_EQ(2, m_frame->Tabs().m_nCurSel);
        EXPECT_EQ(frames[2], m_frame->MDIGetActive());
        // Delete Current closes the row's tab (b), wherever its row stands.
        dlg.Select(dlg.RowOf("http://b.test/"));
        dlg.Click(IDC_PM_DELETE_CURRENT);
        // Only b's row goes, and the other rows keep their sorted order.
        EXPECT_EQ((std::vector<std::string>{"http://c.test/", "http://a.test/"}), dlg.Urls());
        // Delete Selected closes the tabs of the checked rows only.
        dlg.m_list.SetCheck(dlg.RowOf("http://c.test/"), TRUE);
        dlg.Click(IDC_PM_DELETE_SELECTED);
        EXPECT_EQ((std::vector<std::string>{"http://a.test/"}), dlg.Urls());
        dlg.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
    // Fails if the dialog never reached its script.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(WaitForTabs({"http://a.test/"}));
}

TEST_F(SessionFrameTest, PageManagerOffersTheLastVisitCheckedAndOpensItAtTheEnd)
{
    ASSERT_TRUE(Open("http://open.test/", 2));
    m_frame->FrameOptions().m_nNewTabPos = 1;  // next to the current tab, but the rows go to the end
    // Keys 0 and 1, then a gap at 2, so url3 is never read. Page 1 has no state key.
    ASSERT_TRUE(plenqtest::WriteFileText(m_folder / "LastVisit.ini",
                                         "[LastVisit]\r\nstate0=4\r\nname0=X\r\nurl0=http://x.test/\r\n"
                                         "name1=Y\r\nurl1=http://y.test/\r\nurl3=http://beyond.test/\r\n"));
    pm::TestPageManager dlg(m_frame, CPageManagerDlg::kLastVisit);
    dlg.script = [&](plenqtest::Scripted<CPageManagerDlg>&) {
        EXPECT_EQ((std::vector<std::string>{"http://x.test/", "http://y.test/"}), dlg.Urls()) << "up to the gap";
        EXPECT_EQ("X", dlg.Cell(0, 0));
        EXPECT_TRUE(dlg.m_list.GetCheck(0));
        EXPECT_TRUE(dlg.m_list.GetCheck(1));
        // Open Selected ends the dialog by itself. The script does not call EndDialog.
        dlg.Click(IDC_PM_OPEN_SELECTED);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Both rows open at the end of the strip, although the new-tab position is 1.
    EXPECT_TRUE(WaitForTabs({"http://open.test/", "http://x.test/", "http://y.test/"}));
    CChildFrame* locked = m_frame->Tabs().GetTabFrame(1);
    ASSERT_TRUE(locked);
    // Page 0 had state 4. Page 1 had none and opens unlocked.
    EXPECT_EQ(1, locked->m_bLocked) << "state 4 opens locked";
    EXPECT_EQ(1, m_frame->FrameOptions().m_nNewTabPos) << "the new-tab position is restored";
}

TEST_F(SessionFrameTest, PageManagerOkMakesTheClosedListTheRing)
{
    CTabs::UndoCloseRing& ring = m_frame->Tabs().m_undoCloseRing;
    // Each push lands after the previous one, so p is the oldest and r the newest.
    for (const char* url : {"http://p.test/", "http://q.test/", "http://r.test/"}) ring.Push(url, "t");
    pm::TestPageManager dlg(m_frame, CPageManagerDlg::kClosedInMemory);
    dlg.script = [&](plenqtest::Scripted<CPageManagerDlg>&) {
        EXPECT_EQ((std::vector<std::string>{"http://r.test/", "http://q.test/", "http://p.test/"}), dlg.Urls())
            << "newest first";
        dlg.Select(dlg.RowOf("http://q.test/"));
        dlg.Click(IDC_PM_DELETE_CURRENT);
        // OK writes the edited list back into the ring.
        dlg.Click(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // The ring holds the remaining rows oldest first: q is gone and p is now in front of r.
    EXPECT_EQ((std::vector<std::string>{"http://p.test/", "http://r.test/"}), RingUrls(ring));
    // The Undo Close submenu is rebuilt to match the new ring.
    EXPECT_EQ(2u, MenuPages().size());
}

TEST_F(SessionFrameTest, PageManagerEditsCellsAndShowsTheLastClosedNewestFirst)
{
    // Entries 0 and 1, then a gap at 2, so entry 3 ("Beyond") is not listed.
    ASSERT_TRUE(plenqtest::WriteFileText(m_folder / "LastClose.ini",
                                         "[LastClose]\r\nname0=Old\r\nurl0=http://old.test/\r\n"
                                         "name1=New\r\nurl1=http://new.test/\r\nname3=Beyond\r\nurl3=http://b.test/\r\n"));
    pm::TestPageManager dlg(m_frame, CPageManagerDlg::kLastClosed);
    dlg.script = [&](plenqtest::Scripted<CPageManagerDlg>&) {
        EXPECT_EQ((std::vector<std::string>{"http://new.test/", "http://old.test/"}), dlg.Urls());
        EXPECT_FALSE(dlg.m_list.GetCheck(0)) << "only the last visit starts checked";
        // Title and address edits replace the cell on OK; Cancel keeps it.
        dlg.Select(1);
        dlg.answers = {"Renamed", "http://moved.test/"};
        dlg.Click(IDC_PM_EDIT_TITLE);
        dlg.Click(IDC_PM_EDIT_URL);
        dlg.Click(IDC_PM_EDIT_URL);
        // The preset is always the cell's current text, so the second address edit is offered the
        // address the first one set. The third edit found no answer left and was cancelled.
        EXPECT_EQ((std::vector<std::pair<int, std::string>>{{0, "Old"}, {1, "http://old.test/"}, {1, "http://moved.test/"}}),
                  dlg.asked);
        EXPECT_EQ("Renamed", dlg.Cell(1, 0));
        EXPECT_EQ("http://moved.test/", dlg.Cell(1, 1));
        // Another page refills the list.
        dlg.ShowPage(CPageManagerDlg::kLastVisit);
        EXPECT_EQ(0, dlg.Rows());
        dlg.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
}

}  // namespace
