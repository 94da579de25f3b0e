// Dragging buttons of the customisable toolbars with real mouse input (SendInput) through
// the system's OLE drag and drop: a move within a bar, a bar refusing the other bar's
// button, and a press without moving that clicks once.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "controls/HalvexCustomToolbar.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/FavoritesOrderJob.h"
#include "TestSupport.h"
#include "DragInput.h"

namespace {

// Keeps the order jobs a drop would start instead of running them, and counts the drops that
// reached OnDrop.
class JobBar : public CHalvexCustomToolbar
{
public:
    std::vector<FavoritesOrderJob> jobs;
    int drops = 0;  // drops the bar accepted (a refused drag never reaches OnDrop)
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, POINT point) override
    {
        ++drops;
        return CHalvexCustomToolbar::OnDrop(data, effect, point);
    }
    // Takes ownership of job: a copy is kept for the checks and the original is deleted.
    void StartOrderJob(FavoritesOrderJob* job) override
    {
        jobs.push_back(*job);
        delete job;
    }
};

// The bars' owner: counts the commands that reach it.
class CommandWindow : public CWnd
{
public:
    std::vector<UINT> commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only ids 5120 to 5129 are recorded, which covers the four buttons; every message still
        // goes on to CWnd.
        if (message == WM_COMMAND && LOWORD(wParam) >= 5120 && LOWORD(wParam) < 5130) commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Gesture
{
    POINT from, to;
};

// Runs on its own thread so the test thread can pump messages during the drag loop. It presses,
// holds 250 ms, moves in 12 steps of 60 ms, releases, then parks the pointer at (5,5), off the
// bars.
DWORD WINAPI PlayGesture(void* param)
{
    const Gesture* g = (const Gesture*)param;
    plenqtest::SendMouseAt(g->from, 0);
    Sleep(150);
    plenqtest::SendMouseAt(g->from, MOUSEEVENTF_LEFTDOWN);
    Sleep(250);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        // Straight-line steps toward to; when from equals to, every step lands on the same point,
        // so the press never moves.
        POINT p = {g->from.x + (g->to.x - g->from.x) * i / steps, g->from.y + (g->to.y - g->from.y) * i / steps};
        plenqtest::SendMouseAt(p, 0);
        Sleep(60);
    }
    Sleep(200);
    plenqtest::SendMouseAt(g->to, MOUSEEVENTF_LEFTUP);
    Sleep(300);
    plenqtest::SendMouseAt(POINT{5, 5}, 0);
    return 0;
}

class ToolbarDrag : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        // The topmost popup at (100,100) makes sure the real mouse input lands on these bars.
        ASSERT_TRUE(m_owner.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW),
                                                                       (HBRUSH)(COLOR_BTNFACE + 1)),
                                     "bars", WS_POPUP | WS_VISIBLE, 100, 100, 640, 90, nullptr, nullptr));
        for (int i = 0; i < 4; ++i) {
            auto* f = new COwnerDrawMenuItem;
            for (int k = 0; k < 8; ++k) f->m_nDisplay[k] = 10 * (i + 1) + k;
            f->m_nID = 5120 + i;
            // Button i stores 2i+1, so button 0 holds 1 and button 2 holds 5, the oldPos and
            // newPos the move test expects.
            f->m_nOwner[3] = 2 * i + 1;  // stored positions, not button positions
            m_favorites.push_back(f);
        }
        for (int n = 0; n < 2; ++n) {
            JobBar& bar = m_bars[n];
            bar.m_nBarId = n + 1;
            // The bars get ids 1 and 2 and control ids 32866 and 32867, and are stacked at y 0 and
            // 45, each 40 high.
            ASSERT_TRUE(bar.CreateEx(&m_owner, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                     RECT{0, 0, 0, 0}, 32866 + n));
            ::MoveWindow(bar.m_hWnd, 0, n * 45, 640, 40, TRUE);
            for (int i = 0; i < 4; ++i) {
                TBBUTTON b = {};
                b.iBitmap = I_IMAGENONE;
                b.idCommand = 5120 + i;
                b.fsState = TBSTATE_ENABLED;
                b.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
                // dwData links each button to its favourite, which the fixture owns and deletes in
                // TearDown after the windows are gone.
                b.dwData = (DWORD_PTR)m_favorites[(size_t)i];
                b.iString = -1;
                ASSERT_TRUE(bar.SendMessage(TB_ADDBUTTONSA, 1, (LPARAM)&b));
                bar.SetButtonText(i, ("Favorite " + std::to_string(i)).c_str());
            }
            bar.SetDragMode(TRUE);
            bar.CreateButtonRecords();
        }
        UpdateWindow(m_owner.m_hWnd);
        plenqtest::PumpMessages(100);
    }
    void TearDown() override
    {
        if (m_owner.m_hWnd) m_owner.DestroyWindow();
        for (auto* f : m_favorites) delete f;
    }

    POINT ScreenCenter(const CToolBar& bar, int index)
    {
        RECT r;
        bar.GetItemRect(index, &r);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(bar.m_hWnd, &p);
        return p;
    }

    // Plays the gesture on another thread while this one runs the windows' messages.
    void Play(POINT from, POINT to)
    {
        Gesture g = {from, to};
        HANDLE thread = CreateThread(nullptr, 0, PlayGesture, &g, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        DWORD start = GetTickCount();
        // Waits up to 20 seconds for the gesture thread, pumping messages between 50 ms waits so
        // the OLE drag loop and the bars receive the input.
        while (GetTickCount() - start < 20000) {
            DWORD r = MsgWaitForMultipleObjects(1, &thread, FALSE, 50, QS_ALLINPUT);
            if (r == WAIT_OBJECT_0) break;
            plenqtest::PumpMessages(1);
        }
        CloseHandle(thread);
        // Lets the posted drop and command messages run before the checks.
        plenqtest::PumpMessages(300);
    }

    static std::vector<int> Ids(const CToolBar& bar)
    {
        std::vector<int> ids;
        for (int i = 0; i < bar.GetCount(); ++i) ids.push_back((int)bar.GetItemID(i));
        return ids;
    }

    CommandWindow m_owner;
    JobBar m_bars[2];
    std::vector<COwnerDrawMenuItem*> m_favorites;
};

TEST_F(ToolbarDrag, ButtonDraggedWithinItsBarMovesAndWritesOneJob)
{
    JobBar& favorites = m_bars[1];
    Play(ScreenCenter(favorites, 0), ScreenCenter(favorites, 2));
    // Button 0 dropped on button 2 lands after it, giving 5121, 5122, 5120, 5123, and its stored
    // position moves from 1 to 5.
    EXPECT_EQ((std::vector<int>{5121, 5122, 5120, 5123}), Ids(favorites));
    EXPECT_EQ(1, favorites.drops);
    ASSERT_EQ(1u, favorites.jobs.size());
    EXPECT_EQ(1, favorites.jobs[0].oldPos);
    EXPECT_EQ(5, favorites.jobs[0].newPos);
    EXPECT_EQ(0, memcmp(&favorites.jobs[0].id, &m_favorites[0]->m_nDisplay[0], sizeof(GUID)));
    EXPECT_TRUE(m_owner.commands.empty()) << "a drag is no click";
    EXPECT_EQ((std::vector<int>{5120, 5121, 5122, 5123}), Ids(m_bars[0]));
    EXPECT_EQ(0, favorites.m_bDraggingFromHere);
    EXPECT_EQ(0, favorites.m_nLastDragged);
}

TEST_F(ToolbarDrag, ButtonOfOneBarIsRefusedByTheOther)
{
    // A button of the first bar dropped on the second is refused before OnDrop, so neither bar
    // changes.
    Play(ScreenCenter(m_bars[0], 0), ScreenCenter(m_bars[1], 1));
    for (JobBar& bar : m_bars) {
        EXPECT_EQ((std::vector<int>{5120, 5121, 5122, 5123}), Ids(bar));
        EXPECT_TRUE(bar.jobs.empty());
        EXPECT_EQ(0, bar.drops);
    }
    EXPECT_TRUE(m_owner.commands.empty());
}

TEST_F(ToolbarDrag, PressWithoutMovingPostsOneCommand)
{
    POINT p = ScreenCenter(m_bars[1], 1);
    // Because from and to are the same point, the press is a click: one command for 5121 and no
    // job.
    Play(p, p);
    EXPECT_EQ(std::vector<UINT>{5121}, m_owner.commands);
    EXPECT_TRUE(m_bars[1].jobs.empty());
    EXPECT_EQ((std::vector<int>{5120, 5121, 5122, 5123}), Ids(m_bars[1]));
}

}  // namespace
