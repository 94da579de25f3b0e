// The customisable toolbar: the archive bytes of its records and drag data, damaged drag
// data, the drop effects it answers, and what a drop does to a bar of real buttons.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "controls/HalvexCustomToolbar.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/FavoritesOrderJob.h"
#include "DragInput.h"

namespace {

// Writes each byte as two uppercase hexadecimal digits, so n bytes give 2n characters; the size
// checks below therefore compare against byte counts times two.
std::string Hex(const BYTE* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

// Spells narrow text without its terminator as hex, the form class names take inside archive
// bytes.
std::string HexText(const char* text) { return Hex((const BYTE*)text, strlen(text)); }

// What an archive writes, as hexadecimal digits.
template <class Fn>
std::string Stored(Fn write)
{
    // The memory file collects everything the archive writes; the lambda gets the archive opened
    // for storing, and the result is the file's whole buffer as hex.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    EXPECT_TRUE(ar.IsOK());
    return Hex(file.GetBuffer(), (size_t)file.GetLength());
}

typedef plenqtest::ArchiveBytes Bytes;

// Copies the bytes into a global block, loads the item from it and frees the block at once, so a
// passing load cannot depend on the block living on after the call.
bool Load(CToolBarDragItem& item, const Bytes& data)
{
    HGLOBAL h = data.Global();
    BOOL ok = item.LoadFromGlobal(h);
    GlobalFree(h);
    return ok != FALSE;
}

TEST(ToolbarArchive, BytesOfRecordsStringsCountsAndObjects)
{
    CToolBarButton record(5121, 3, 0, -1);
    record.m_nStyle = 0x10;
    record.m_rect = RECT{1, 2, 3, 4};
    record.m_nMenuId = 332;
    // Traced: FFFF marks a new class, 0000 is its schema and 0E00 the 14-byte name; then come the
    // fields in stored order: 5121 (01140000, little-endian 0x1401), 3, 0, -1, the style 0x10, a
    // single byte 00, the rectangle 1, 2, 3, 4, the menu id 332 (4C010000) and a zero double word.
    // That is 6 + 14 + 45 = 65 bytes.
    const std::string recordBytes = "FFFF00000E00" + HexText("CToolBarButton") + "01140000" "03000000" "00000000" "FFFFFFFF"
                                    "10000000" "00" "01000000" "02000000" "03000000" "04000000" "4C010000" "00000000";
    ASSERT_EQ(65u * 2, recordBytes.size());

    // Rows check the total length and only the leading bytes. A second write of the record starts
    // with class tag 0180 (0x8001, a reference to the class stored first) and then repeats the 45
    // field bytes without the name. String lengths below 255 take one byte (254 gives FE). From
    // 255 to 0xFFFD they take FF plus a word (255 gives FF FF00). 0xFFFE and up take FF, FFFF and
    // a double word. The Chinese text's length byte 4 counts bytes, not its two characters.
    const struct
    {
        const char* what;
        std::string bytes;
        std::string expectedStart;
        size_t expectedSize;
    } rows[] = {
        {"a record", Stored([&](CArchive& ar) { ar.WriteObject(&record); }), recordBytes, 65},
        {"the null object", Stored([](CArchive& ar) { ar.WriteObject(nullptr); }), "0000", 2},
        {"a second record of the class",
         Stored([&](CArchive& ar) { ar.WriteObject(&record); ar.WriteObject(&record); }),
         recordBytes + "0180" "01140000", 65 + 2 + 45},
        {"an empty string", Stored([](CArchive& ar) { ar << CString(); }), "00", 1},
        {"254 bytes", Stored([](CArchive& ar) { ar << CString('a', 254); }), "FE6161", 255},
        {"255 bytes", Stored([](CArchive& ar) { ar << CString('a', 255); }), "FFFF0061", 258},
        {"0xFFFD bytes", Stored([](CArchive& ar) { ar << CString('a', 0xFFFD); }), "FFFDFF61", 3 + 0xFFFD},
        {"0xFFFE bytes", Stored([](CArchive& ar) { ar << CString('a', 0xFFFE); }), "FFFFFFFEFF000061",
         7 + 0xFFFE},
        {"Chinese text", Stored([](CArchive& ar) { ar << CString("收藏"); }), "04CAD5B2D8", 5},
        {"a string array", Stored([](CArchive& ar) {
             CStringArray a;
             a.Add("ab");
             a.Add("c");
             ar << a;
         }),
         "0200" "026162" "0163", 7},
    };
    // Each mismatch names its row, so one failing encoding does not hide the others.
    for (const auto& r : rows) {
        EXPECT_EQ(r.expectedSize * 2, r.bytes.size()) << r.what;
        EXPECT_EQ(r.expectedStart, r.bytes.substr(0, r.expectedStart.size())) << r.what;
    }
}

TEST(ToolbarArchive, DragItemAndEveryRecordClassReadBack)
{
    auto edit = new CToolBarEditButton;
    edit->m_nID = 40001;
    edit->m_nWidth = 80;
    edit->m_dwEditStyle = ES_NUMBER;
    auto combo = new CToolBarComboBoxButton;
    combo->m_nID = 40002;
    combo->m_nDropHeight = 50;
    combo->m_items.Add("一二");
    combo->m_items.Add("b");
    combo->m_nCurSel = 1;
    auto progress = new CToolBarProgressButton;
    progress->m_nID = 40003;
    progress->m_nLower = 5;
    progress->m_nUpper = 50;
    progress->m_nStep = 2;
    progress->m_dwExtraStyle = PBS_SMOOTH;
    auto plain = new CToolBarButton(40004, 2, 7, 9);
    plain->m_strText = "链接";

    // Each record class goes through the same drag item; every item field, plus the record's
    // runtime class, id and text, must come back unchanged.
    for (CToolBarButton* record : {(CToolBarButton*)edit, (CToolBarButton*)combo, (CToolBarButton*)progress, plain}) {
        CToolBarDragItem out;
        out.m_nSourceIndex = 4;
        out.m_nImage = 6;
        out.m_nCommand = (int)record->m_nID;
        out.m_bState = TBSTATE_ENABLED;
        out.m_bStyle = BTNS_AUTOSIZE;
        out.m_dwData = 0xDEADBEEF;
        out.m_nString = 2;
        out.m_nSourceBarId = 2;
        out.m_pRecord = record;
        // SaveToGlobal returns a new global block that the caller frees; the block must carry
        // GMEM_DDESHARE.
        HGLOBAL block = out.SaveToGlobal();
        out.TakeRecord();  // still this test's
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(GMEM_DDESHARE, GlobalFlags(block) & GMEM_DDESHARE);

        // A fresh item loads the block, which is freed right after, so the loaded record must be
        // the item's own.
        CToolBarDragItem in;
        EXPECT_TRUE(in.LoadFromGlobal(block));
        GlobalFree(block);
        EXPECT_TRUE(in.m_bLoaded);
        EXPECT_EQ(4, in.m_nSourceIndex);
        EXPECT_EQ(6, in.m_nImage);
        EXPECT_EQ(out.m_nCommand, in.m_nCommand);
        EXPECT_EQ(TBSTATE_ENABLED, in.m_bState);
        EXPECT_EQ(BTNS_AUTOSIZE, in.m_bStyle);
        EXPECT_EQ(0xDEADBEEFu, in.m_dwData);
        EXPECT_EQ(2, in.m_nString);
        EXPECT_EQ(2, in.m_nSourceBarId);
        ASSERT_NE(nullptr, in.m_pRecord);
        EXPECT_EQ(record->GetRuntimeClass(), in.m_pRecord->GetRuntimeClass());
        EXPECT_EQ(record->m_nID, in.m_pRecord->m_nID);
        EXPECT_EQ(record->m_strText, in.m_pRecord->m_strText);
    }
    // After the loop, the edit record still holds its width 80, so saving left the source record
    // as it was.
    auto* e = dynamic_cast<CToolBarEditButton*>(edit);
    EXPECT_EQ(80, e->m_nWidth);

    // The derived fields, read back.
    CToolBarDragItem item;
    // Only the record is set; the other item fields keep their defaults and are not checked here.
    item.m_pRecord = combo;
    HGLOBAL block = item.SaveToGlobal();
    // Cleared so the item no longer holds the combo record, which the test deletes itself at the
    // end.
    item.m_pRecord = nullptr;
    CToolBarDragItem back;
    ASSERT_TRUE(back.LoadFromGlobal(block));
    GlobalFree(block);
    auto* c = dynamic_cast<CToolBarComboBoxButton*>(back.m_pRecord);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(50, c->m_nDropHeight);
    // The combo style is never set on the saved record, so this checks the value the loaded record
    // carries.
    EXPECT_EQ((DWORD)(CBS_DROPDOWNLIST | WS_VSCROLL), c->m_dwComboStyle);
    ASSERT_EQ(2, c->m_items.GetSize());
    EXPECT_STREQ("一二", c->m_items[0]);
    // Index 1 was selected before saving, and -1 comes back.
    EXPECT_EQ(-1, c->m_nCurSel) << "the selection is not serialised";

    item.m_pRecord = progress;
    block = item.SaveToGlobal();
    item.m_pRecord = nullptr;
    // back already holds the loaded combo record; loading again must replace it with a progress
    // record.
    ASSERT_TRUE(back.LoadFromGlobal(block));
    GlobalFree(block);
    auto* p = dynamic_cast<CToolBarProgressButton*>(back.m_pRecord);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(5, p->m_nLower);
    EXPECT_EQ(50, p->m_nUpper);
    EXPECT_EQ(2, p->m_nStep);
    EXPECT_EQ((DWORD)PBS_SMOOTH, p->m_dwExtraStyle);

    // Every item let go of these originals before it ended, so the test deletes them; back's
    // loaded copies stay with back.
    delete edit;
    delete combo;
    delete progress;
    delete plain;
}

TEST(ToolbarArchive, DamagedDragDataIsRefusedAndChangesNothing)
{
    Bytes good;
    // The good block has a drag-item header for command 5120, a new CToolBarButton class entry and
    // a record with text "ab". It must load before its damaged forms mean anything.
    good.head(5120).cls("CToolBarButton").record(5120, "ab").i(2);
    {
        CToolBarDragItem item;
        ASSERT_TRUE(Load(item, good));
        ASSERT_NE(nullptr, item.m_pRecord);
    }
    std::vector<std::pair<std::string, Bytes>> rows;
    // Every strict prefix is tried, from the empty block up to one byte short; n stops at size -
    // 1, so the whole block is never among them.
    for (size_t n = 0; n < good.v.size(); ++n) {
        Bytes cut;
        cut.v.assign(good.v.begin(), good.v.begin() + (long)n);
        rows.push_back({"cut at " + std::to_string(n), cut});
    }
    // The length byte 0xFE promises 254 bytes of text, but only two follow.
    rows.push_back({"text longer than the block", Bytes().head(5120).cls("CToolBarButton").i(5120).i(-1).i(0).i(-1).i(0).b(0xFE).raw("ab")});
    // After the FF escape, the word length 0xF000 runs far past the two bytes left.
    rows.push_back({"text with a word length past the end", Bytes().head(5120).cls("CToolBarButton").i(5120).i(-1).i(0).i(-1).i(0).b(0xFF).w(0xF000).raw("ab")});
    // The word FFFF escapes to a double-word length of 0x7FFFFFFF, which no block this size can
    // hold.
    rows.push_back({"text with a double word length", Bytes().head(5120).cls("CToolBarButton").i(5120).i(-1).i(0).i(-1).i(0).b(0xFF).w(0xFFFF).i(0x7FFFFFFF).raw("ab")});
    // The 0xFFFE word marks wide text; it is refused even though its bytes fit in the block.
    rows.push_back({"wide text", Bytes().head(5120).cls("CToolBarButton").i(5120).i(-1).i(0).i(-1).i(0).b(0xFF).w(0xFFFE).b(2).raw("a\0")});
    // Class names must match a record class exactly: one letter off, a library base class, or a
    // longer name that shares the prefix are all refused, as is schema 1 where the writer puts 0.
    rows.push_back({"an unknown class", Bytes().head(5120).cls("CToolBarButtoX").record(5120).i(2)});
    rows.push_back({"a class of the library", Bytes().head(5120).cls("CObject").record(5120).i(2)});
    rows.push_back({"a known class with a longer name", Bytes().head(5120).cls("CToolBarButtonX").record(5120).i(2)});
    rows.push_back({"schema 1", Bytes().head(5120).cls("CToolBarButton", 1).record(5120).i(2)});
    // A name length of 0x7FFE runs past the block; the next row's zero length names no class at
    // all.
    rows.push_back({"a class name past the end", Bytes().head(5120).w(0xFFFF).w(0).w(0x7FFE).raw("CToolBarButton")});
    rows.push_back({"an empty class name", Bytes().head(5120).w(0xFFFF).w(0).w(0).record(5120).i(2)});
    // 0x8001 refers to a class stored earlier, but none has been; 0x0001 refers to an earlier
    // object instead of writing one.
    rows.push_back({"a class not yet seen", Bytes().head(5120).w(0x8001).record(5120).i(2)});
    rows.push_back({"a reference to an object", Bytes().head(5120).w(0x0001).i(2)});
    // The combo item count 0x10000000, given in the double word after FFFF, far exceeds the bytes
    // left. In the next row the count is 2, but the second item's length byte 40 runs past the
    // end.
    rows.push_back({"a combo box with more items than bytes",
                    Bytes().head(5120).cls("CToolBarComboBoxButton").record(5120).i(0).i(22).i(0).w(0xFFFF).i(0x10000000).str("a")});
    rows.push_back({"a combo box item past the end",
                    Bytes().head(5120).cls("CToolBarComboBoxButton").record(5120).i(0).i(22).i(0).w(2).str("a").b(40).raw("b")});

    // A failed load leaves the item as it was: the values set before the call survive, and no
    // record or loaded flag appears.
    for (const auto& r : rows) {
        CToolBarDragItem item;
        item.m_nCommand = 777;
        item.m_nSourceIndex = 9;
        EXPECT_FALSE(Load(item, r.second)) << r.first;
        EXPECT_EQ(777, item.m_nCommand) << r.first;
        EXPECT_EQ(9, item.m_nSourceIndex) << r.first;
        EXPECT_EQ(nullptr, item.m_pRecord) << r.first;
        EXPECT_FALSE(item.m_bLoaded) << r.first;
    }
}

int g_reports = 0;
// Hooked in place of message boxes: it counts each report and answers IDOK without showing
// anything.
int CountReport(HWND, const char*, const char*, UINT)
{
    ++g_reports;
    return IDOK;
}

// Without OLE on the thread the drop target cannot be registered: the error is reported once
// and the bar is made all the same.
DWORD WINAPI CreateBarWithoutOle(void* created)
{
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
    CHalvexCustomToolbar bar;
    *(bool*)created = bar.CreateEx(&parent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 32866) &&
                      ::IsWindow(bar.m_hWnd);
    // Destroying the parent also destroys the child bar before both window objects leave scope.
    parent.DestroyWindow();
    return 0;
}

TEST(ToolbarCreate, DropTargetFailureIsReportedAndTheBarIsMade)
{
    // The hook is removed once the thread has finished, so the count holds only reports made while
    // the bar was created.
    AfxSetMessageBoxHook(CountReport);
    bool created = false;
    HANDLE thread = CreateThread(nullptr, 0, CreateBarWithoutOle, &created, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    // Waits up to ten seconds before the flag the thread wrote is read.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    AfxSetMessageBoxHook(nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(1, g_reports);
}

// ---- bars of real buttons --------------------------------------------------------------

// A favorites bar whose reorder jobs are kept instead of started, and which knows the
// favorites-menu drag this process runs (as the main frame does).
class TestBar : public CHalvexCustomToolbar
{
public:
    // Reorder jobs are copied here, and the heap object the bar passes in is deleted, so no job
    // ever starts.
    std::vector<FavoritesOrderJob> jobs;
    COwnerDrawMenuItem* menuDrag = nullptr;
    // Registered by name, so every bar and the tests' own blocks get the same format id within
    // this process.
    UINT menuFormat = RegisterClipboardFormatA("RuRedidadAvedoz");

    void StartOrderJob(FavoritesOrderJob* job) override
    {
        jobs.push_back(*job);
        delete job;
    }
    COwnerDrawMenuItem* GetFavoritesDragItem(COleDataObject* data) override
    {
        // Returns the running drag's item only when the data holds a block of at least four bytes
        // whose first double word equals that item's address cut to 32 bits. No running drag, no
        // data, a missing format or another address give null. GetGlobalData hands back a block
        // for the caller to free.
        if (!menuDrag || !data) return nullptr;
        HGLOBAL h = data->GetGlobalData((CLIPFORMAT)menuFormat);
        if (!h) return nullptr;
        bool same = GlobalSize(h) >= 4 && *(DWORD*)GlobalLock(h) == (DWORD)(UINT_PTR)menuDrag;
        GlobalUnlock(h);
        GlobalFree(h);
        return same ? menuDrag : nullptr;
    }
};

class ToolbarBars : public ::testing::Test
{
protected:
    // OLE is started once for all bar tests on the test thread, so each bar can register its drop
    // target.
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "bars", WS_OVERLAPPEDWINDOW, 0, 0, 600, 200,
                                      nullptr, nullptr));
        // Bar ids 1 and 2 are the links and favorites bars; drag data names its source bar by
        // these ids. Each bar is moved to 600 by 30 pixels so that button centres lie inside it.
        for (int n = 0; n < 2; ++n) {
            m_bars[n].m_nBarId = n + 1;
            ASSERT_TRUE(m_bars[n].CreateEx(&m_parent, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                           RECT{0, 0, 0, 0}, 32866 + n));
            ::MoveWindow(m_bars[n].m_hWnd, 0, n * 40, 600, 30, FALSE);
        }
        // Favorites of the top level; stored positions skip hidden files and differ from the
        // button positions. The fourth has the all-zero id of another browser's folder.
        const int stored[] = {0, 2, 5, 7};
        // Favorite i gets display values 100(i+1)+k for k 0..7; favorite 1, for example, holds
        // 200..207. The first four ints are the id and the next four the parent id that jobs copy.
        // m_nOwner[3] holds the stored position (0, 2, 5, 7) and m_nOwner[4] the source mark 2 of
        // the favorites bar. Ids 5120..5123 match the buttons Fill makes.
        for (int i = 0; i < 4; ++i) {
            COwnerDrawMenuItem* f = new COwnerDrawMenuItem;
            for (int k = 0; k < 8; ++k) f->m_nDisplay[k] = i == 3 ? 0 : 100 * (i + 1) + k;
            f->m_nID = 5120 + i;
            f->m_nOwner[3] = stored[i];
            f->m_nOwner[4] = 2;
            m_favorites.push_back(f);
        }
    }
    void TearDown() override
    {
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        // Freed only after the windows are gone, since the bars' buttons hold pointers to these
        // favorites.
        for (auto* f : m_favorites) delete f;
    }

    // Buttons: ids (0 = separator), each favorite button carrying its record as data.
    void Fill(TestBar& bar, std::vector<int> ids)
    {
        // Buttons are added one at a time, so each new one is the last index, which SetButtonText
        // then labels "fav<id>".
        for (int id : ids) {
            TBBUTTON b = {};
            b.iBitmap = I_IMAGENONE;
            b.idCommand = id;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = id ? (BYTE)(BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT) : (BYTE)BTNS_SEP;
            b.iString = -1;
            // Only ids 5120..5123 carry a favorite pointer as button data; other buttons keep data
            // 0.
            if (id >= 5120 && id < 5124) b.dwData = (DWORD_PTR)m_favorites[(size_t)(id - 5120)];
            ASSERT_TRUE(bar.SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b));
            int index = bar.GetCount() - 1;
            if (id) bar.SetButtonText(index, ("fav" + std::to_string(id)).c_str());
        }
    }
    static std::vector<int> Ids(const CToolBar& bar)
    {
        std::vector<int> ids;
        for (int i = 0; i < bar.GetCount(); ++i) {
            UINT style = bar.GetButtonStyle(i);
            // Separators read as 0 whatever id they hold, so expected lists can write them as 0.
            ids.push_back((style & TBSTYLE_SEP) ? 0 : (int)bar.GetItemID(i));
        }
        return ids;
    }
    static POINT Center(const CToolBar& bar, int index)
    {
        RECT r;
        bar.GetItemRect(index, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A drag item as the bar writes it when the button at index is pressed.
    static CToolBarDragItem* Item(int command, int sourceIndex, int barId, DWORD data = 0x41414141)
    {
        // The caller owns the returned item; tests hold it in a unique_ptr. The default data word
        // is not any favorite's address.
        auto* item = new CToolBarDragItem;
        item->m_nCommand = command;
        item->m_nSourceIndex = sourceIndex;
        item->m_nSourceBarId = barId;
        item->m_dwData = data;
        item->m_bStyle = BTNS_BUTTON;
        item->m_bState = TBSTATE_ENABLED;
        return item;
    }
    int PostedCommands(HWND bar, std::vector<UINT>* ids = nullptr)
    {
        // Drains and counts the WM_COMMAND messages queued for the bar's window, so a click the
        // bar posts shows up here and later checks start with an empty queue.
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, bar, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            ++n;
            if (ids) ids->push_back(LOWORD(msg.wParam));
        }
        return n;
    }

    CWnd m_parent;
    TestBar m_bars[2];
    std::vector<COwnerDrawMenuItem*> m_favorites;
};

TEST_F(ToolbarBars, TidyingCollapsesSeparatorsAndPlacesRecords)
{
    const struct
    {
        std::vector<int> before, after;
    } rows[] = {
        {{5120, 0, 0, 5121, 0}, {5120, 0, 5121}},
        {{5120, 0, 0, 0, 5121}, {5120, 0, 5121}},
        {{5120, 0}, {5120}},
        {{0}, {0}},
        {{0, 0}, {0}},
        {{5120, 5121}, {5120, 5121}},
    };
    // Each row empties bar 1 first, so buttons from the previous row never mix in.
    for (const auto& r : rows) {
        TestBar& bar = m_bars[1];
        while (bar.GetCount()) bar.SendMessage(TB_DELETEBUTTON, 0);
        Fill(bar, r.before);
        // Only the first two rows, with more than three buttons, get a record for 5121 at index
        // -1. Tidying must give it the button's final place: {5120, 0, 0, 5121, 0} becomes {5120,
        // 0, 5121}, so the record's index is 2.
        if (r.before.size() > 3) bar.AddButtonRecord(5121, -1, 0, -1, 0);
        // Runs of separators shrink to one, and a trailing separator is dropped unless it is the
        // only button left.
        bar.TidyButtons();
        EXPECT_EQ(r.after, Ids(bar)) << r.before.size();
        if (r.before.size() > 3) {
            ASSERT_NE(nullptr, bar.FindRecord(5121));
            EXPECT_EQ(2, bar.FindRecord(5121)->m_nIndex);
        }
    }
}

TEST_F(ToolbarBars, RecordsForEveryCommandAndDragModeSkipsUpdates)
{
    TestBar& bar = m_bars[1];
    Fill(bar, {5120, 0, 5121, 5122});
    // One record is made per non-separator button: three for 5120, 5121 and 5122, with 5121 at
    // index 2. Separators get none, so FindRecord(0) is null.
    bar.CreateButtonRecords();
    EXPECT_EQ(3, bar.GetRecordCount());
    ASSERT_NE(nullptr, bar.FindRecord(5121));
    EXPECT_EQ(2, bar.FindRecord(5121)->m_nIndex);
    EXPECT_EQ(332u, bar.FindRecord(5121)->m_nMenuId);
    EXPECT_EQ(nullptr, bar.FindRecord(0));
    // A second record of a command replaces the first.
    bar.AddButtonRecord(5121, -1, 0, -1, 0);
    EXPECT_EQ(3, bar.GetRecordCount());

    // Command updates: without a handler a button is disabled, but never in drag mode.
    CFrameWnd& frame = *new CFrameWnd;  // deletes itself when destroyed
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "f", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    bar.SetDragMode(TRUE);
    // TRUE asks that buttons without a handler be disabled; the frame has none for 5120.
    bar.OnUpdateCmdUI(&frame, TRUE);
    BYTE state = 0;
    ASSERT_TRUE(bar.GetButtonState(0, state));
    EXPECT_TRUE(state & TBSTATE_ENABLED) << "drag mode skips the update";
    bar.SetDragMode(FALSE);
    bar.OnUpdateCmdUI(&frame, TRUE);
    ASSERT_TRUE(bar.GetButtonState(0, state));
    EXPECT_FALSE(state & TBSTATE_ENABLED);
    frame.DestroyWindow();
}

TEST_F(ToolbarBars, DropEffectsByFormatSourceBarAndDraggingFromHere)
{
    TestBar& links = m_bars[0];
    TestBar& favorites = m_bars[1];
    Fill(favorites, {5120, 5121});
    COwnerDrawMenuItem* dragged = m_favorites[1];  // its source mark is 2: the favorites bar's chevron

    // Saves a drag item holding only command 5120 and a source bar id, with no record; the
    // returned block goes to the data source, which then holds it.
    auto toolbarBlock = [](int sourceBarId) {
        CToolBarDragItem item;
        item.m_nCommand = 5120;
        item.m_nSourceBarId = sourceBarId;
        return item.SaveToGlobal();
    };
    // Four bytes holding an address cut to 32 bits, the form GetFavoritesDragItem compares.
    auto menuBlock = [](const void* address) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
        *(DWORD*)GlobalLock(h) = (DWORD)(UINT_PTR)address;
        GlobalUnlock(h);
        return h;
    };
    // "hello" with its terminator in CF_TEXT, a format no bar takes.
    auto textBlock = [] {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
        memcpy(GlobalLock(h), "hello", 6);
        GlobalUnlock(h);
        return h;
    };
    const UINT toolbarFormat = GetCustomToolbarFormat();
    const UINT menuFormat = favorites.menuFormat;
    // Toolbar data is accepted only on the bar its source id names: a move when the drag started
    // on that bar, a copy otherwise. A favorites-menu block is a move, and only onto the favorites
    // bar while a menu drag with that same address runs. Damaged data and text are refused.
    enum Data { Links, Favorites, Damaged, MenuOwn, MenuForeign, Text };
    const struct
    {
        Data data;
        int bar;  // 0 links, 1 favorites
        bool fromHere;
        bool menuDragRunning;
        DROPEFFECT expected;
    } rows[] = {
        {Favorites, 1, true, false, DROPEFFECT_MOVE},
        {Favorites, 1, false, false, DROPEFFECT_COPY},
        {Favorites, 0, true, false, DROPEFFECT_NONE},
        {Favorites, 0, false, false, DROPEFFECT_NONE},
        {Links, 0, true, false, DROPEFFECT_MOVE},
        {Links, 0, false, false, DROPEFFECT_COPY},
        {Links, 1, false, false, DROPEFFECT_NONE},
        {Damaged, 1, true, false, DROPEFFECT_NONE},
        {Damaged, 1, false, false, DROPEFFECT_NONE},
        {MenuOwn, 1, false, true, DROPEFFECT_MOVE},
        {MenuOwn, 0, false, true, DROPEFFECT_NONE},
        {MenuOwn, 1, false, false, DROPEFFECT_NONE},      // no menu drag runs in this process
        {MenuForeign, 1, false, true, DROPEFFECT_NONE},  // an address other than the running drag's
        {Text, 1, false, false, DROPEFFECT_NONE},
        {Text, 0, true, false, DROPEFFECT_NONE},
    };
    int row = 0;
    for (const auto& r : rows) {
        COleDataSource source;
        switch (r.data) {
        case Links: source.CacheGlobalData((CLIPFORMAT)toolbarFormat, toolbarBlock(1)); break;
        case Favorites: source.CacheGlobalData((CLIPFORMAT)toolbarFormat, toolbarBlock(2)); break;
        case Damaged: {
            // Shrinking the saved block to 30 bytes leaves a toolbar-format block that cannot
            // load; if the shrink fails, the whole block is cached.
            HGLOBAL h = toolbarBlock(2);
            HGLOBAL cut = GlobalReAlloc(h, 30, GMEM_MOVEABLE);
            source.CacheGlobalData((CLIPFORMAT)toolbarFormat, cut ? cut : h);
            break;
        }
        case MenuOwn: source.CacheGlobalData((CLIPFORMAT)menuFormat, menuBlock(dragged)); break;
        case MenuForeign: source.CacheGlobalData((CLIPFORMAT)menuFormat, menuBlock(m_favorites[0])); break;
        case Text: source.CacheGlobalData(CF_TEXT, textBlock()); break;
        }
        COleDataObject data;
        // FALSE keeps the data object from releasing the source's interface when it goes.
        data.Attach(source.GetDataObject(), FALSE);
        TestBar& bar = m_bars[r.bar];
        bar.m_bDraggingFromHere = r.fromHere;
        // The running drag, when there is one, is always favorite 1; MenuForeign rows offer
        // favorite 0's address instead.
        bar.menuDrag = r.menuDragRunning ? dragged : nullptr;
        EXPECT_EQ(r.expected, bar.OnDragEnter(&data, MK_LBUTTON, POINT{5, 5})) << "row " << row;
        EXPECT_EQ(r.expected, bar.OnDragOver(&data, MK_LBUTTON, POINT{5, 5})) << "row " << row;
        // Scrolling answers a move while the drag started here (or is the bar's own menu's).
        EXPECT_EQ(r.fromHere || r.expected == DROPEFFECT_MOVE ? DROPEFFECT_MOVE : DROPEFFECT_COPY,
                  bar.OnDragScroll(MK_LBUTTON, POINT{5, 5}))
            << "row " << row;
        // Every row answers (DROPEFFECT)-1, which MFC's drop target takes as a request to call
        // OnDrop instead.
        EXPECT_EQ((DROPEFFECT)-1, bar.OnDropEx(&data, r.expected, DROPEFFECT_MOVE, POINT{5, 5}));
        EXPECT_EQ(0, bar.m_bDragLeft);
        bar.OnDragLeave();
        EXPECT_EQ(1, bar.m_bDragLeft);
        // Reset so that each row's from-here state is its own.
        bar.m_bDraggingFromHere = 0;
        ++row;
    }
    (void)links;
}

TEST_F(ToolbarBars, MoveDropUsesTheBarsOwnButtonAndStoredPositions)
{
    TestBar& bar = m_bars[1];
    Fill(bar, {5120, 5121, 5122, 5123});
    bar.CreateButtonRecords();

    // Button 0 dropped on button 2: the data word in the drag data is not an address here.
    std::unique_ptr<CToolBarDragItem> item(Item(5120, 0, 2, 0x41414141));
    // The record travels inside the drag data, but the checks below show that the bar uses its own
    // button 0 and that button's favorite.
    item->m_pRecord = new CToolBarButton(5120, 0, 0, -1);
    COleDataSource source;
    source.CacheGlobalData((CLIPFORMAT)GetCustomToolbarFormat(), item->SaveToGlobal());
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    // A move that did not start on this bar (another instance's bar of the same id, whose
    // source allows only moves) is taken as the copy the bar answered: refused here.
    EXPECT_FALSE(bar.OnDrop(&data, DROPEFFECT_MOVE, Center(bar, 2)));
    EXPECT_TRUE(bar.jobs.empty());
    EXPECT_EQ((std::vector<int>{5120, 5121, 5122, 5123}), Ids(bar));

    // Once the drag is marked as started here, the same drop is a reorder: one job, and the button
    // moved.
    bar.m_bDraggingFromHere = 1;
    ASSERT_TRUE(bar.OnDrop(&data, DROPEFFECT_MOVE, Center(bar, 2)));
    ASSERT_EQ(1u, bar.jobs.size());
    const FavoritesOrderJob& job = bar.jobs[0];
    // Job id and parent id come from favorite 0's display values, 100..103 and 104..107, taken
    // from the bar's own button data, not from the drag data word.
    EXPECT_EQ(0, memcmp(&job.id, &m_favorites[0]->m_nDisplay[0], sizeof(GUID)));
    EXPECT_EQ(0, memcmp(&job.pid, &m_favorites[0]->m_nDisplay[4], sizeof(GUID)));
    EXPECT_EQ(0, job.oldPos) << "the stored position of the dragged favorite";
    EXPECT_EQ(5, job.newPos) << "the stored position of the favorite dropped on, not the button's 2";
    EXPECT_EQ(1, job.changedFlag);
    // Button 0 is taken out and put back at index 2, after 5122: {5120, 5121, 5122, 5123} becomes
    // {5121, 5122, 5120, 5123}.
    EXPECT_EQ((std::vector<int>{5121, 5122, 5120, 5123}), Ids(bar));
    EXPECT_EQ("fav5120", std::string(bar.GetButtonText(2)));
    TBBUTTON b = {};
    bar.SendMessage(TB_GETBUTTON, 2, (LPARAM)&b);
    EXPECT_EQ((DWORD_PTR)m_favorites[0], b.dwData) << "the moved button keeps its own favorite";
    ASSERT_NE(nullptr, bar.FindRecord(5120));
    EXPECT_EQ(2, bar.FindRecord(5120)->m_nIndex);
    // Still four records, one per button, with 5120's now at index 2.
    EXPECT_EQ(4, bar.GetRecordCount());
    // A reorder posts no command, unlike a drop on the button's own place.
    EXPECT_EQ(0, PostedCommands(bar.m_hWnd));
}

TEST_F(ToolbarBars, DropsThatMoveNothing)
{
    TestBar& bar = m_bars[1];
    const std::vector<int> start = {5120, 5121, 5122, 5123};
    const struct
    {
        const char* what;
        int command, sourceIndex, target;
        DROPEFFECT effect;
    } rows[] = {
        {"source index holding another command", 5120, 1, 2, DROPEFFECT_MOVE},
        {"source index past the end", 5120, 9, 2, DROPEFFECT_MOVE},
        {"a command not on the bar", 4000, 0, 2, DROPEFFECT_MOVE},
        {"dropped on the other browsers' folder", 5120, 0, 3, DROPEFFECT_MOVE},
        {"dragging the other browsers' folder", 5123, 3, 1, DROPEFFECT_MOVE},
        {"copy of a command already here", 5121, 1, 2, DROPEFFECT_COPY},
        {"copy of a command without an image source", 4000, 0, 2, DROPEFFECT_COPY},
        {"separator at position 0", 0, 0, 0, DROPEFFECT_COPY},
        {"no effect", 5120, 0, 2, DROPEFFECT_NONE},
    };
    // Each row refills the same four buttons, so a refused drop must leave the buttons, jobs and
    // records as Fill made them; Fill makes no records, so any record found could only come from
    // the drop.
    for (const auto& r : rows) {
        while (bar.GetCount()) bar.SendMessage(TB_DELETEBUTTON, 0);
        Fill(bar, start);
        bar.jobs.clear();
        std::unique_ptr<CToolBarDragItem> item(Item(r.command, r.sourceIndex, 2));
        // Each item carries a record for its command; a refused drop must not add it to the bar.
        item->m_pRecord = new CToolBarButton((UINT)r.command, 0, 0, -1);
        EXPECT_FALSE(bar.PerformDrop(item.get(), r.effect, Center(bar, r.target))) << r.what;
        EXPECT_EQ(start, Ids(bar)) << r.what;
        EXPECT_TRUE(bar.jobs.empty()) << r.what;
        EXPECT_EQ(nullptr, bar.FindRecord((UINT)r.command)) << r.what << ": the record is not kept";
        EXPECT_EQ(0, PostedCommands(bar.m_hWnd)) << r.what;
    }
    // Outside every button of a bar that has some.
    std::unique_ptr<CToolBarDragItem> item(Item(5120, 0, 2));
    EXPECT_FALSE(bar.PerformDrop(item.get(), DROPEFFECT_MOVE, POINT{590, 5}));
    EXPECT_EQ(start, Ids(bar));
}

TEST_F(ToolbarBars, OwnPositionIsAClickAndASeparatorCopyIsPlaced)
{
    TestBar& bar = m_bars[1];
    Fill(bar, {5120, 5121, 5122});
    // Button 5121 dropped back on its own place at index 1 counts as a click: one WM_COMMAND for
    // 5121 is posted, and nothing moves.
    std::unique_ptr<CToolBarDragItem> item(Item(5121, 1, 2));
    EXPECT_TRUE(bar.PerformDrop(item.get(), DROPEFFECT_MOVE, Center(bar, 1)));
    std::vector<UINT> ids;
    EXPECT_EQ(1, PostedCommands(bar.m_hWnd, &ids));
    EXPECT_EQ(std::vector<UINT>{5121}, ids);
    EXPECT_TRUE(bar.jobs.empty());
    EXPECT_EQ((std::vector<int>{5120, 5121, 5122}), Ids(bar));

    // A copy of command 0 is a separator; dropped on button 1, it goes in before that button and
    // starts no job.
    std::unique_ptr<CToolBarDragItem> separator(Item(0, 0, 2));
    EXPECT_TRUE(bar.PerformDrop(separator.get(), DROPEFFECT_COPY, Center(bar, 1)));
    EXPECT_EQ((std::vector<int>{5120, 0, 5121, 5122}), Ids(bar));
    EXPECT_TRUE(bar.jobs.empty());
}

TEST_F(ToolbarBars, FavoriteFromTheChevronMenuIsDroppedOnlyAsTheRunningDrag)
{
    TestBar& bar = m_bars[1];
    Fill(bar, {5120, 5121, 5122, 5123});
    const UINT menuFormat = bar.menuFormat;
    // Each call caches a fresh four-byte menu-format block naming the address and drops it as a
    // move on the centre of the target button.
    auto drop = [&](const void* address, int target) {
        COleDataSource source;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
        *(DWORD*)GlobalLock(h) = (DWORD)(UINT_PTR)address;
        GlobalUnlock(h);
        source.CacheGlobalData((CLIPFORMAT)menuFormat, h);
        COleDataObject data;
        data.Attach(source.GetDataObject(), FALSE);
        return bar.OnDrop(&data, DROPEFFECT_MOVE, Center(bar, target));
    };
    // No menu drag runs: a block naming an address is nothing.
    EXPECT_FALSE(drop(m_favorites[2], 0));
    EXPECT_FALSE(drop((void*)0x12345678, 0));
    EXPECT_TRUE(bar.jobs.empty());

    // Favorite 2 is now the running drag, so only a block naming that exact address counts.
    bar.menuDrag = m_favorites[2];
    EXPECT_FALSE(drop(m_favorites[1], 0)) << "not the running drag's item";
    EXPECT_FALSE(drop(m_favorites[2], 3)) << "onto the other browsers' folder";
    EXPECT_TRUE(bar.jobs.empty());
    // Dropped on button 0, the job moves from favorite 2's stored position 5 to favorite 0's
    // stored position 0, and its id is favorite 2's first four display values, 300..303.
    EXPECT_TRUE(drop(m_favorites[2], 0));
    ASSERT_EQ(1u, bar.jobs.size());
    EXPECT_EQ(5, bar.jobs[0].oldPos);
    EXPECT_EQ(0, bar.jobs[0].newPos);
    EXPECT_EQ(0, memcmp(&bar.jobs[0].id, &m_favorites[2]->m_nDisplay[0], sizeof(GUID)));

    // Its source mark names the favorites bar: the links bar takes nothing.
    TestBar& links = m_bars[0];
    Fill(links, {5120, 5121});
    links.menuDrag = m_favorites[2];
    COleDataSource source;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    *(DWORD*)GlobalLock(h) = (DWORD)(UINT_PTR)m_favorites[2];
    GlobalUnlock(h);
    source.CacheGlobalData((CLIPFORMAT)menuFormat, h);
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    // The links bar's id 1 differs from the favorite's source mark 2, so even the running drag's
    // own item is refused.
    EXPECT_FALSE(links.OnDrop(&data, DROPEFFECT_MOVE, Center(links, 0)));
    EXPECT_TRUE(links.jobs.empty());
}

}  // namespace
