// The tab strip under real mouse input (SendInput): the close button, double and middle
// clicks, and dragging tabs to new places.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include "DragInput.h"
#include "FakeBrowser.h"
#include "TabStripFixture.h"
#include "TestSupport.h"
#include "frame/MainFrame.h"
#include "view/ChildFrame.h"
#include <string>
#include <vector>

using plenqtest::SendMouseAt;

namespace {

class TabStripMouseTest : public plenqtest::TabStripTest
{
protected:
    void SetUp() override
    {
        plenqtest::TabStripTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* url : {"http://127.0.0.1:1/a", "http://127.0.0.1:1/b", "http://127.0.0.1:1/c"}) {
            m_tabs.push_back(Open(url));
            ASSERT_TRUE(m_tabs.back());
        }
        // Above every other window, so that the pointer's messages reach the strip.
        ::SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Settle(100);
        Repaint();
        // Each test brings the pointer from below the strip.
        SendMouseAt(POINT{400, 450});
        Settle(40);
    }
    void Select(int index)
    {
        m_frame->m_wndTab.SetCurSel(index);
        m_frame->Tabs().ActivateSelectedTab();
        Settle();
        Repaint();
    }
    // Moves the pointer there in a few steps, as a hand would.
    void MoveTo(POINT to)
    {
        POINT from;
        ::GetCursorPos(&from);
        for (int i = 1; i <= 4; ++i)
            SendMouseAt(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        Settle(40);
    }
    void Press(DWORD flag)
    {
        POINT p;
        ::GetCursorPos(&p);
        SendMouseAt(p, flag);
        Settle(40);
    }
    // A screen point inside the selected tab's close button.
    POINT ClosePoint()
    {
        RECT r = m_frame->m_wndTab.m_rcClose;
        POINT p = {r.left + 6, r.top + 6};
        ::ClientToScreen(m_frame->m_wndTab.m_hWnd, &p);
        return p;
    }
    std::vector<CChildFrame*> Order()
    {
        std::vector<CChildFrame*> order;
        for (int i = 0; i < Count(); ++i) order.push_back(m_frame->Tabs().GetTabFrame(i));
        return order;
    }

    std::vector<CChildFrame*> m_tabs;
};

TEST_F(TabStripMouseTest, TheCloseButtonClosesTheSelectedTab)
{
    Select(1);
    MoveTo(ClosePoint());
    EXPECT_EQ(1, m_frame->m_wndTab.m_bCloseHover);
    Press(MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(m_frame->m_wndTab.m_hWnd, ::GetCapture()) << "the press arms the button";
    Press(MOUSEEVENTF_LEFTUP);
    Settle(100);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ((std::vector<CChildFrame*>{m_tabs[0], m_tabs[2]}), Order());
}

TEST_F(TabStripMouseTest, ThePressedCloseButtonLetsGoWithoutClosing)
{
    Select(1);
    // Pressed, then released away from the strip: nothing closes and the mouse is free.
    MoveTo(ClosePoint());
    Press(MOUSEEVENTF_LEFTDOWN);
    ASSERT_EQ(1, m_frame->m_wndTab.m_bCloseArmed);
    POINT away = ClosePoint();
    away.y += 200;
    MoveTo(away);
    Press(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(0, m_frame->m_wndTab.m_bCloseArmed);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(3, Count());
    // Pressed by the right button: its release ends it too.
    MoveTo(ClosePoint());
    ASSERT_EQ(1, m_frame->m_wndTab.m_bCloseHover);
    Press(MOUSEEVENTF_RIGHTDOWN);
    ASSERT_EQ(1, m_frame->m_wndTab.m_bCloseArmed);
    Press(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(0, m_frame->m_wndTab.m_bCloseArmed);
    EXPECT_EQ(nullptr, ::GetCapture());
    // Armed, then the system cancels the mode, or another window takes the mouse.
    for (int way = 0; way < 2; ++way) {
        MoveTo(ClosePoint());
        POINT client = m_frame->m_wndTab.m_rcClose.left + 6 > 0 ? POINT{m_frame->m_wndTab.m_rcClose.left + 6,
                                                                         m_frame->m_wndTab.m_rcClose.top + 6}
                                                                  : POINT{0, 0};
        ASSERT_TRUE(m_frame->m_wndTab.ArmCloseButton(client));
        if (way == 0) m_frame->m_wndTab.SendMessage(WM_CANCELMODE);
        else ::SetCapture(m_hwnd);
        EXPECT_EQ(0, m_frame->m_wndTab.m_bCloseArmed) << way;
        ::ReleaseCapture();
    }
    EXPECT_EQ(3, Count());
}

TEST_F(TabStripMouseTest, DoubleAndMiddleClicksRunTheirActions)
{
    m_frame->FrameOptions().m_nAllowDBC = 1;
    m_frame->FrameOptions().m_nAllowMC = 1;
    MoveTo(TabScreenPoint(2));
    Press(MOUSEEVENTF_LEFTDOWN);
    Press(MOUSEEVENTF_LEFTUP);
    Press(MOUSEEVENTF_LEFTDOWN);
    Press(MOUSEEVENTF_LEFTUP);
    Settle(100);
    EXPECT_EQ((std::vector<CChildFrame*>{m_tabs[0], m_tabs[1]}), Order()) << "the double click closed it";
    MoveTo(TabScreenPoint(0));
    Press(MOUSEEVENTF_MIDDLEDOWN);
    Press(MOUSEEVENTF_MIDDLEUP);
    Settle(100);
    EXPECT_EQ((std::vector<CChildFrame*>{m_tabs[1]}), Order()) << "the middle click closed it";
    // Switched off, the middle button does nothing.
    m_frame->FrameOptions().m_nAllowMC = 0;
    ASSERT_TRUE(Open("http://127.0.0.1:1/d"));
    Settle();
    MoveTo(TabScreenPoint(0));
    Press(MOUSEEVENTF_MIDDLEDOWN);
    Press(MOUSEEVENTF_MIDDLEUP);
    Settle(100);
    EXPECT_EQ(2, Count());
}

TEST_F(TabStripMouseTest, DraggingATabMovesItAndTheSelectionFollowsOnlyTheSelectedTab)
{
    struct Case
    {
        int selected, from, to;
        std::vector<int> order;  // the tabs' original places, in their new order
    } cases[] = {
        {2, 2, 0, {2, 0, 1}},  // the selected third tab onto the first: it is first
        {2, 0, 2, {1, 2, 0}},  // the first (not selected) onto the third: it is third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        std::vector<CChildFrame*> before = Order();
        Select(c.selected);
        MoveTo(TabScreenPoint(c.from));
        Press(MOUSEEVENTF_LEFTDOWN);
        ASSERT_EQ(1, m_frame->m_wndTab.m_bDragging);
        int pressedSelection = m_frame->m_wndTab.GetCurSel();
        MoveTo(TabScreenPoint(c.to));
        Press(MOUSEEVENTF_LEFTUP);
        Settle(100);
        EXPECT_EQ(0, m_frame->m_wndTab.m_bDragging);
        std::vector<CChildFrame*> expected;
        for (int i : c.order) expected.push_back(before[i]);
        EXPECT_EQ(expected, Order());
        // The press selected the dragged tab: it stays selected in its new place.
        EXPECT_EQ(c.from, pressedSelection);
        EXPECT_EQ(c.to, m_frame->m_wndTab.GetCurSel());
    }
    // A drop on the dragged tab itself, or beside every tab, changes nothing.
    std::vector<CChildFrame*> before = Order();
    MoveTo(TabScreenPoint(1));
    Press(MOUSEEVENTF_LEFTDOWN);
    POINT beside = TabScreenPoint(1);
    beside.y += 200;
    MoveTo(beside);
    Press(MOUSEEVENTF_LEFTUP);
    // The strip learns of the release when the pointer comes back.
    MoveTo(TabScreenPoint(2));
    Settle(100);
    EXPECT_EQ(before, Order());
    EXPECT_EQ(0, m_frame->m_wndTab.m_bDragging);
}

}  // namespace
