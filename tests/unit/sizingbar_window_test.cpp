// A side bar in a frame of its own, driven by the real mouse: docked at the left, resized by
// its edge with and without full-window dragging, closed by its button, floated and docked
// again.
#include <gtest/gtest.h>
#include "controls/SizingControlBar.h"
#include "DragInput.h"
#include "TestSupport.h"
#include <vector>

using plenqtest::SendMouseAt;

namespace {

class DockFrame : public CFrameWnd
{
public:
    HWND m_view = nullptr;
    HWND GetLayoutClient() const override { return m_view; }
};

struct Step
{
    POINT pt;
    DWORD flags;
    DWORD pauseMs;
};

// Plays the pointer steps on a thread of its own (the window's thread keeps pumping) and
// notes the watched window's width just before the last step.
struct Player
{
    std::vector<Step> steps;
    HWND watch = nullptr;
    int widthBeforeLast = -1;
};

DWORD WINAPI Play(void* param)
{
    Player* p = (Player*)param;
    for (size_t i = 0; i < p->steps.size(); ++i) {
        if (i + 1 == p->steps.size() && p->watch) {
            RECT r;
            GetWindowRect(p->watch, &r);
            p->widthBeforeLast = r.right - r.left;
        }
        SendMouseAt(p->steps[i].pt, p->steps[i].flags);
        Sleep(p->steps[i].pauseMs);
    }
    Sleep(150);
    return 0;
}

void PlayAndPump(Player& player)
{
    HANDLE thread = CreateThread(nullptr, 0, Play, &player, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) plenqtest::PumpMessages(20);
    CloseHandle(thread);
    plenqtest::PumpMessages(100);
}

// A press at from, a move in steps to to, a release there.
Player Drag(POINT from, POINT to, HWND watch = nullptr)
{
    Player p;
    p.watch = watch;
    p.steps.push_back({from, 0, 150});
    p.steps.push_back({from, MOUSEEVENTF_LEFTDOWN, 200});
    for (int i = 1; i <= 8; ++i)
        p.steps.push_back({POINT{from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8}, 0, 60});
    p.steps.push_back({to, 0, 250});
    p.steps.push_back({to, MOUSEEVENTF_LEFTUP, 200});
    return p;
}

RECT ScreenRect(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

class SizingBarWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &m_savedFullDrag, 0);
        m_frame = new DockFrame;
        ASSERT_TRUE(m_frame->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "dock test", WS_POPUP | WS_CLIPCHILDREN,
                                      0, 0, 800, 560, nullptr, nullptr));
        m_frame->m_view = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_frame->m_hWnd,
                                          (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, nullptr, nullptr);
        m_frame->ShowWindow(SW_SHOWNA);
        m_frame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_bar.Create("Bar", m_frame, 127, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_bar.SetSCBStyle(m_bar.GetSCBStyle() | SCBS_SIZECHILD);
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_child = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 10, 10, m_bar.m_hWnd,
                                  (HMENU)100, nullptr, nullptr);
        m_frame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
        m_frame->ShowControlBar(&m_bar, TRUE, FALSE);
        plenqtest::PumpMessages(100);
    }
    void TearDown() override
    {
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, m_savedFullDrag, nullptr, 0);
        SendMouseAt(POINT{790, 590}, 0);
        if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
    }
    // The bar's window in the frame's client coordinates.
    RECT BarInFrame() const
    {
        RECT r = ScreenRect(m_bar.m_hWnd);
        MapWindowPoints(nullptr, m_frame->m_hWnd, (POINT*)&r, 2);
        return r;
    }
    RECT ViewInFrame() const
    {
        RECT r = ScreenRect(m_frame->m_view);
        MapWindowPoints(nullptr, m_frame->m_hWnd, (POINT*)&r, 2);
        return r;
    }
    // The centre of the bar's right sizing edge (screen), where a drag is measured from.
    POINT RightEdge() const
    {
        RECT r = ScreenRect(m_bar.m_hWnd);
        return POINT{r.right - 3, (r.top + r.bottom) / 2};
    }
    void SetWidth(int width)
    {
        m_bar.m_szVert.cx = width;
        m_frame->RecalcLayout();
        plenqtest::PumpMessages(50);
    }

    BOOL m_savedFullDrag = FALSE;
    DockFrame* m_frame = nullptr;  // deletes itself with its window
    CSizingControlBarCF m_bar;
    HWND m_child = nullptr;
};

TEST_F(SizingBarWindow, DockedLeftItFillsItsSideAndItsChildTheClientArea)
{
    const RECT bar = BarInFrame();
    EXPECT_EQ(0, bar.left);
    EXPECT_EQ(200, bar.right - bar.left);
    EXPECT_EQ(-2, bar.top);
    EXPECT_EQ(560, bar.bottom);
    EXPECT_EQ(200, ViewInFrame().left);
    EXPECT_EQ(800, ViewInFrame().right);
    EXPECT_EQ((DWORD)SCBS_EDGERIGHT, m_bar.GetSCBStyle() & SCBS_EDGEALL);
    EXPECT_FALSE(m_bar.IsFloating());
    // The child covers the client area with its left and top border hidden.
    RECT client, child = ScreenRect(m_child);
    GetClientRect(m_bar.m_hWnd, &client);
    MapWindowPoints(nullptr, m_bar.m_hWnd, (POINT*)&child, 2);
    EXPECT_EQ(190, client.right);  // 200 less 5 on each side
    EXPECT_EQ(562 - 16 - 5, client.bottom);
    EXPECT_EQ(-1, child.left);
    EXPECT_EQ(-1, child.top);
    EXPECT_EQ(client.right, child.right);
    EXPECT_EQ(client.bottom, child.bottom);
    // Over the edge the bar answers HTRIGHT, over the button HTCLOSE.
    const POINT edge = RightEdge();
    EXPECT_EQ(HTRIGHT, (int)SendMessageA(m_bar.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)));
    const RECT w = ScreenRect(m_bar.m_hWnd);
    const POINT button = {w.left + m_bar.m_biHide.ptOrg.x + 6, w.top + m_bar.m_biHide.ptOrg.y + 6};
    EXPECT_EQ(HTCLOSE, (int)SendMessageA(m_bar.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(button.x, button.y)));
}

TEST_F(SizingBarWindow, ItsEdgeResizesItLiveOnlyWithFullWindowDrag)
{
    for (BOOL full : {TRUE, FALSE}) {
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, full, nullptr, 0);
        SetWidth(200);
        const POINT edge = RightEdge();
        Player p = Drag(edge, POINT{edge.x + 60, edge.y + 30}, m_bar.m_hWnd);
        PlayAndPump(p);
        EXPECT_EQ(full ? 260 : 200, p.widthBeforeLast) << "full-window drag " << full;
        EXPECT_EQ(260, BarInFrame().right - BarInFrame().left) << full;
        EXPECT_EQ(260, m_bar.m_szVert.cx) << full;
        EXPECT_EQ(260, ViewInFrame().left) << full;
        EXPECT_FALSE(m_bar.IsTracking()) << full;
    }
}

TEST_F(SizingBarWindow, ItsEdgeStopsAtTheMinimumAndBeforeTheViewVanishes)
{
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    struct Case
    {
        int dx;
        int width;
    };
    // From 200: at least 33; at most 200 plus the view's 600 less 4.
    for (const Case& c : {Case{-400, 33}, Case{700, 796}}) {
        SetWidth(200);
        const POINT edge = RightEdge();
        Player p = Drag(edge, POINT{edge.x + c.dx, edge.y});
        PlayAndPump(p);
        EXPECT_EQ(c.width, BarInFrame().right - BarInFrame().left) << c.dx;
        EXPECT_EQ(800 - c.width, ViewInFrame().right - ViewInFrame().left) << c.dx;
    }
}

TEST_F(SizingBarWindow, ItsButtonHidesItWhenReleasedOverIt)
{
    const RECT w = ScreenRect(m_bar.m_hWnd);
    const POINT button = {w.left + m_bar.m_biHide.ptOrg.x + 6, w.top + m_bar.m_biHide.ptOrg.y + 6};
    // Released elsewhere the press does nothing.
    Player away;
    away.steps = {{button, 0, 150}, {button, MOUSEEVENTF_LEFTDOWN, 150}, {POINT{w.left + 60, w.top + 200}, 0, 150},
                  {POINT{w.left + 60, w.top + 200}, MOUSEEVENTF_LEFTUP, 150}};
    PlayAndPump(away);
    EXPECT_TRUE(m_bar.IsVisible());
    Player over;
    over.steps = {{button, 0, 150}, {button, MOUSEEVENTF_LEFTDOWN, 150}, {button, MOUSEEVENTF_LEFTUP, 150}};
    PlayAndPump(over);
    EXPECT_FALSE(m_bar.IsVisible());
    EXPECT_EQ(0, ViewInFrame().left);
    EXPECT_EQ(800, ViewInFrame().right);
    // Shown again it comes back at its width.
    m_frame->ShowControlBar(&m_bar, TRUE, FALSE);
    EXPECT_EQ(200, ViewInFrame().left);
}

TEST_F(SizingBarWindow, DraggedByItsGripperItFloatsAndDocksWhereDropped)
{
    const RECT w = ScreenRect(m_bar.m_hWnd);
    const POINT gripper = {w.left + 60, w.top + 10};
    ASSERT_EQ(HTCLIENT, (int)SendMessageA(m_bar.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(gripper.x, gripper.y)));
    Player toMiddle = Drag(gripper, POINT{400, 280});
    PlayAndPump(toMiddle);
    ASSERT_TRUE(m_bar.IsFloating());
    HWND mini = GetParent(GetParent(m_bar.m_hWnd));
    ASSERT_NE(m_frame->m_hWnd, mini);
    EXPECT_TRUE(IsWindowVisible(mini));
    EXPECT_EQ(AFX_IDW_DOCKBAR_FLOAT, GetDlgCtrlID(GetParent(m_bar.m_hWnd)));
    EXPECT_EQ(m_frame->m_hWnd, GetWindow(mini, GW_OWNER));
    EXPECT_EQ("Bar", plenqtest::WindowText(mini));
    // Floating: the left side is free, the bar has no edges, a point on it is client.
    EXPECT_EQ(0, ViewInFrame().left);
    EXPECT_EQ(0u, m_bar.GetSCBStyle() & SCBS_EDGEALL);
    const RECT fw = ScreenRect(m_bar.m_hWnd);
    EXPECT_EQ(HTCLIENT, (int)SendMessageA(m_bar.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(fw.right - 2, (fw.top + fw.bottom) / 2)));

    // A double click on its caption docks it where it was.
    const RECT mr = ScreenRect(mini);
    const POINT caption = {mr.left + 40, mr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2};
    ASSERT_EQ(HTCAPTION, (int)SendMessageA(mini, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)));
    Player twice;
    twice.steps = {{caption, 0, 150},
                   {caption, MOUSEEVENTF_LEFTDOWN, 20},
                   {caption, MOUSEEVENTF_LEFTUP, 20},
                   {caption, MOUSEEVENTF_LEFTDOWN, 20},
                   {caption, MOUSEEVENTF_LEFTUP, 150}};
    PlayAndPump(twice);
    EXPECT_FALSE(m_bar.IsFloating());
    EXPECT_FALSE(IsWindowVisible(mini));
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, GetDlgCtrlID(GetParent(m_bar.m_hWnd)));
    EXPECT_EQ(200, ViewInFrame().left);

    // Dropped on the right edge of the frame it docks there, its sizing edge facing left.
    const RECT again = ScreenRect(m_bar.m_hWnd);
    Player toRight = Drag(POINT{again.left + 60, again.top + 10}, POINT{795, 300});
    PlayAndPump(toRight);
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, GetDlgCtrlID(GetParent(m_bar.m_hWnd)));
    EXPECT_EQ(0, ViewInFrame().left);
    EXPECT_EQ(600, ViewInFrame().right);
    EXPECT_EQ((DWORD)SCBS_EDGELEFT, m_bar.GetSCBStyle() & SCBS_EDGEALL);
    // A double click on its gripper floats it again.
    const RECT right = ScreenRect(m_bar.m_hWnd);
    const POINT grip = {right.left + 60, right.top + 10};
    Player toggle;
    toggle.steps = {{grip, 0, 150},
                    {grip, MOUSEEVENTF_LEFTDOWN, 20},
                    {grip, MOUSEEVENTF_LEFTUP, 20},
                    {grip, MOUSEEVENTF_LEFTDOWN, 20},
                    {grip, MOUSEEVENTF_LEFTUP, 150}};
    PlayAndPump(toggle);
    EXPECT_TRUE(m_bar.IsFloating());
    EXPECT_EQ(800, ViewInFrame().right);
}

}  // namespace
