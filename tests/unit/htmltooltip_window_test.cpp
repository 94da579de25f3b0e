// The HTML tooltip as a real window under Wine: messages relayed as an owner would, the queue
// pumped for its timers, shown and hidden, drawn onto the screen, over a real toolbar and on a
// tracked popup menu. The tests set the cursor, so they run alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "controls/SuperToolTip.h"
#include "platform/Bars.h"
#include "LanguageFile.h"
#include "TestSupport.h"

using namespace plenqtest;

namespace {

// The owner: a plain top-level window that records what the tooltip sends it.
class OwnerWnd : public CWnd
{
public:
    std::vector<MSG> keyMessages;
    int beforeShowCount = 0;
    HWND beforeShowTool = nullptr;
    bool emptyText = false;
    CHtmlToolTip* tip = nullptr;
    std::vector<UINT> menuFlags;
    std::function<void(int)> onTimer;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CHtmlToolTip::KeyMessage()) {
            MSG m = {m_hWnd, message, wParam, lParam};
            keyMessages.push_back(m);
            return 0;
        }
        if (message == WM_NOTIFY && ((NMHDR*)lParam)->code == CHtmlToolTip::kBeforeShow) {
            auto* nm = (CHtmlToolTip::NmBeforeShow*)lParam;
            ++beforeShowCount;
            beforeShowTool = nm->toolWnd;
            if (emptyText) nm->tool->text.Empty();
            return 0;
        }
        if (message == WM_MENUSELECT && tip) {
            menuFlags.push_back(HIWORD(wParam));
            tip->OnMenuSelect(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
        }
        if (message == WM_TIMER && wParam == 77 && onTimer) {
            static int tick = 0;
            onTimer(++tick);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HtmlToolTipWindow : public ::testing::Test
{
protected:
    OwnerWnd owner;
    CWnd child;
    CHtmlToolTip tip;
    TooltipToolInfo tool;

    void SetUp() override
    {
        const char* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(WHITE_BRUSH));
        ASSERT_TRUE(owner.CreateEx(0, cls, "tip owner", WS_POPUP | WS_VISIBLE, 100, 100, 500, 400, nullptr, nullptr));
        ASSERT_TRUE(child.CreateEx(0, cls, "tool", WS_CHILD | WS_VISIBLE, 20, 20, 200, 100, owner.m_hWnd,
                                   (HMENU)(UINT_PTR)101));
        owner.tip = &tip;
        ASSERT_TRUE(tip.Create(&owner, TRUE));
        tip.SetNotify(TRUE);
        tip.SetShadow(0, 0, 0, FALSE, 0, 0);
        tool.id = 5;
        tool.text = "<b>Hello</b> tip";
        tool.mask = TipMaskBehaviour;
        tool.behaviour = TipBehaveMultiple;
        tip.AddTool(&child, tool);
        PumpMessages(50);
    }
    void TearDown() override
    {
        tip.DestroyWindow();
        if (owner.m_hWnd) owner.DestroyWindow();
    }

    // Moves the cursor to a point of the child and relays the move as the owner would.
    void MoveTo(int x, int y, HWND target = nullptr)
    {
        HWND hwnd = target ? target : child.m_hWnd;
        POINT screen = {x, y};
        ClientToScreen(hwnd, &screen);
        SetCursorPos(screen.x, screen.y);
        Relay(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    BOOL Relay(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG m = {hwnd, message, wParam, lParam};
        return tip.RelayEvent(&m);
    }
    bool Visible() const { return IsWindowVisible(tip.m_hWnd) != FALSE; }
    void ShowNow(int x = 50, int y = 50)
    {
        tip.SetDelayTime(CHtmlToolTip::DelayInitial, 0);
        MoveTo(x, y);
        ASSERT_TRUE(Visible());
    }
};

}  // namespace

TEST_F(HtmlToolTipWindow, InitialDelayZeroAndFiveHundred)
{
    // With no initial delay the first move shows the tip.
    tip.SetDelayTime(CHtmlToolTip::DelayInitial, 0);
    MoveTo(50, 50);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(CHtmlToolTip::Shown, tip.GetState());
    EXPECT_EQ(child.m_hWnd, tip.GetCurrentToolWindow());
    EXPECT_EQ(1, owner.beforeShowCount);
    EXPECT_EQ(child.m_hWnd, owner.beforeShowTool);
    tip.HideTipNow();
    EXPECT_FALSE(Visible());

    // With 500 ms it shows only once the cursor has rested that long.
    tip.SetDelayTime(CHtmlToolTip::DelayInitial, 500);
    MoveTo(60, 50);
    PumpMessages(250);
    EXPECT_FALSE(Visible());
    WaitFor([&] { PumpMessages(20); return Visible(); }, 1500);
    EXPECT_TRUE(Visible());
    tip.HideTipNow();

    // A cursor that moved away during the delay, with nothing relayed, shows nothing.
    MoveTo(70, 50);
    SetCursorPos(10, 10);
    PumpMessages(800);
    EXPECT_FALSE(Visible());
}

TEST_F(HtmlToolTipWindow, TheSamePointDoesNotRestartTheDelay)
{
    tip.SetDelayTime(CHtmlToolTip::DelayInitial, 500);
    MoveTo(50, 50);
    PumpMessages(300);
    MoveTo(50, 50);  // the same point again: nothing changes
    WaitFor([&] { PumpMessages(20); return Visible(); }, 450);
    EXPECT_TRUE(Visible());
    tip.HideTipNow();
    // A new point inside the same tool does restart it.
    MoveTo(80, 50);
    PumpMessages(300);
    MoveTo(81, 50);
    PumpMessages(300);
    EXPECT_FALSE(Visible());
}

TEST_F(HtmlToolTipWindow, ClickKeyAndDeactivationHideAtOnce)
{
    const UINT hiders[] = {WM_LBUTTONDOWN, WM_KEYDOWN, WM_RBUTTONDOWN, WM_MOUSEWHEEL, WM_NCLBUTTONDOWN};
    int x = 40;
    for (UINT message : hiders) {
        ShowNow(x++, 50);
        EXPECT_FALSE(Relay(child.m_hWnd, message, 'A', MAKELPARAM(5, 5)));
        EXPECT_FALSE(Visible()) << message;
        EXPECT_EQ(CHtmlToolTip::Idle, tip.GetState()) << message;
    }
    ShowNow(x++, 50);
    tip.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(CHtmlToolTip::Idle, tip.GetState());
}

TEST_F(HtmlToolTipWindow, TheToolsKeyIsReportedToTheOwner)
{
    tool.key = VK_F2;
    tool.keyParam = 77;
    tip.AddTool(&child, tool);  // the same rectangle: replaces the tool
    ShowNow();
    EXPECT_TRUE(Relay(child.m_hWnd, WM_KEYDOWN, VK_F2, 0));
    EXPECT_TRUE(Relay(child.m_hWnd, WM_KEYUP, VK_F2, 0));
    PumpMessages(50);
    ASSERT_EQ(1u, owner.keyMessages.size());
    EXPECT_EQ(77u, owner.keyMessages[0].wParam);
    EXPECT_EQ(5, owner.keyMessages[0].lParam);
    EXPECT_TRUE(Visible());  // the key is the tool's: the tip stays
    // Any other key hides it and is not taken.
    EXPECT_FALSE(Relay(child.m_hWnd, WM_KEYDOWN, VK_F3, 0));
    EXPECT_FALSE(Visible());
    // With nothing shown the tool's key is not taken either.
    EXPECT_FALSE(Relay(child.m_hWnd, WM_KEYDOWN, VK_F2, 0));
}

TEST_F(HtmlToolTipWindow, BeforeShowMayEmptyTheText)
{
    owner.emptyText = true;
    tip.SetDelayTime(CHtmlToolTip::DelayInitial, 0);
    MoveTo(50, 50);
    EXPECT_EQ(1, owner.beforeShowCount);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(CHtmlToolTip::Idle, tip.GetState());
    // A later move still works once the owner lets the text be.
    owner.emptyText = false;
    MoveTo(51, 50);
    EXPECT_TRUE(Visible());
}

TEST_F(HtmlToolTipWindow, LeavingTheToolHidesWithoutARelayedMove)
{
    ShowNow();
    // The pointer goes where nothing is relayed to this tooltip.
    SetCursorPos(5, 5);
    WaitFor([&] { PumpMessages(20); return !Visible(); }, 1000);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(CHtmlToolTip::Idle, tip.GetState());
    // While it rests on the tool the tip stays.
    ShowNow(60, 60);
    PumpMessages(400);
    EXPECT_TRUE(Visible());
}

TEST_F(HtmlToolTipWindow, MovingOffEveryToolHidesAndFadesOut)
{
    tip.SetDelayTime(CHtmlToolTip::DelayFadeOut, 80);
    ShowNow();
    // A relayed move over the owner outside the tool: no tool there.
    MoveTo(400, 300, owner.m_hWnd);
    EXPECT_EQ(CHtmlToolTip::FadingOut, tip.GetState());
    EXPECT_TRUE(Visible());
    WaitFor([&] { PumpMessages(20); return !Visible(); }, 1500);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(CHtmlToolTip::Idle, tip.GetState());
    EXPECT_EQ(100, tip.GetTransparency());
}

TEST_F(HtmlToolTipWindow, DrawsTheTipOntoTheScreen)
{
    tool.mask = TipMaskBehaviour | TipMaskColours | TipMaskEffect | TipMaskTransparency;
    tool.colour1 = tool.colour2 = tool.colour3 = RGB(255, 0, 0);
    tool.effect = 0;
    tool.transparency = 0;
    tool.belowWindow = TRUE;
    tip.AddTool(&child, tool);
    tip.SetSize(0, 0);
    tip.SetSize(1, 0);
    tip.SetShadow(6, 6, 50, FALSE, 0, 0);
    ShowNow(50, 50);
    PumpMessages(100);
    RECT childRect, tipRect;
    GetWindowRect(child.m_hWnd, &childRect);
    GetWindowRect(tip.m_hWnd, &tipRect);
    // Below the tool's window, its corner at the cursor's x.
    EXPECT_EQ(childRect.left + 50, tipRect.left);
    EXPECT_EQ(childRect.bottom, tipRect.top);

    HDC screen = GetDC(nullptr);
    COLORREF inside = GetPixel(screen, tipRect.left + 3, tipRect.top + 3);
    // The shadow darkens the owner's white to the right of the body.
    COLORREF shadow = GetPixel(screen, tipRect.right - 2, tipRect.top + 20);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(RGB(255, 0, 0), inside);
    EXPECT_LT(GetRValue(shadow), 200);
    EXPECT_EQ(GetRValue(shadow), GetGValue(shadow));

    // Half transparent: the red is blended with the white under it.
    tip.HideTipNow();
    PumpMessages(300);  // the owner paints where the tip was
    tool.transparency = 50;
    tip.AddTool(&child, tool);
    ShowNow(51, 50);
    PumpMessages(100);
    GetWindowRect(tip.m_hWnd, &tipRect);
    screen = GetDC(nullptr);
    inside = GetPixel(screen, tipRect.left + 3, tipRect.top + 3);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(255, GetRValue(inside));
    EXPECT_NEAR(127, GetGValue(inside), 3);
}

TEST_F(HtmlToolTipWindow, TheHandShowsOnlyOverALinkThatOpensSomething)
{
    // A tip that stays under the mouse, with a link to an address and one without a target.
    tool.text = "<a href=\"http://a.test/\">first</a> and <a>second</a>";
    tool.behaviour = TipBehaveMultiple | TipBehaveSticky;
    tip.AddTool(&child, tool);
    ShowNow();
    PumpMessages(100);
    const std::vector<HtmlLinkArea> links = tip.GetDrawer().GetLinkAreas();
    ASSERT_EQ(2u, links.size());
    const HCURSOR hand = tip.GetDrawer().GetLinkCursor();
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(nullptr, hand);
    ASSERT_NE(arrow, hand);
    const struct
    {
        int link;  // -1: the tip outside its links
        HCURSOR expected;
    } cases[] = {{0, hand}, {1, arrow}, {0, hand}, {-1, arrow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        POINT at = {2, 2};
        if (c.link >= 0) {
            const RECT& r = links[c.link].rect;
            at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        MoveTo(at.x, at.y, tip.m_hWnd);  // the owner relays the move: the drawer hovers the link
        ASSERT_TRUE(Visible());
        SetCursor(nullptr);
        tip.SendMessage(WM_SETCURSOR, (WPARAM)tip.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(c.expected, GetCursor());
    }
}

TEST(HtmlToolTipToolBar, EachButtonShowsItsCommandTip)
{
    LanguageFileLoaded lang("plenq_tooltip_bar", "[StringTable]\r\n"
                                                 "61001=\\nFirst button\\nDisabled\r\n"
                                                 "61002=Second button\r\n");
    const char* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(WHITE_BRUSH));
    OwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, cls, "bar owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS,
                             RECT{0, 0, 0, 0}, 300));
    const UINT ids[] = {61001, ID_SEPARATOR, 61002, 61003};
    bar.SetButtons(ids, 4);
    bar.MoveWindow(0, 0, 300, 30);
    HWND ownTips = (HWND)bar.SendMessage(TB_GETTOOLTIPS);
    EXPECT_NE(nullptr, ownTips);

    CSuperToolTip tip;
    ASSERT_TRUE(tip.Create(&owner, TRUE));
    tip.SetDelayTime(CHtmlToolTip::DelayInitial, 0);
    CSuperTipInfo info;
    info.toolWnd = &bar;
    info.footer = "Foot";
    info.footerSeparator = TRUE;
    EXPECT_FALSE(tip.AddTool(info, &bar).IsEmpty());
    EXPECT_EQ(0u, bar.GetBarStyle() & CBRS_TOOLTIPS);
    PumpMessages(50);

    auto hover = [&](int index) {
        RECT r;
        bar.GetItemRect(index, &r);
        POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        POINT screen = pt;
        ClientToScreen(bar.m_hWnd, &screen);
        SetCursorPos(screen.x, screen.y);
        MSG m = {bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)};
        tip.RelayEvent(&m);
        return IsWindowVisible(tip.m_hWnd) != FALSE;
    };
    EXPECT_TRUE(hover(0));
    EXPECT_EQ(61001u, tip.GetCurrentTool().id);
    EXPECT_EQ(bar.m_hWnd, tip.GetCurrentToolWindow());
    EXPECT_STREQ("<font color=#000000>First button</font><br><hr color=#A2A2AB>\r\n<b>Foot</b>\r\n",
                 tip.GetCurrentTool().text.GetString());
    // The string without a leading line feed gives the same body.
    EXPECT_TRUE(hover(2));
    EXPECT_EQ(61002u, tip.GetCurrentTool().id);
    EXPECT_NE(-1, tip.GetCurrentTool().text.Find("Second button"));
    // The bar shows no common-control tip of its own over its button.
    PumpMessages(1200);
    EXPECT_FALSE(ownTips && IsWindowVisible(ownTips));
    // A separator and a command without a string show nothing.
    EXPECT_FALSE(hover(1));
    EXPECT_FALSE(hover(3));
    tip.DestroyWindow();
    bar.DestroyWindow();
    owner.DestroyWindow();
}

TEST(HtmlToolTipMenu, MenuTipsOnATrackedPopup)
{
    LanguageFileLoaded lang("plenq_tooltip_menu", "[StringTable]\r\n"
                                                  "61001=\\nFirst\\nFirst is off\r\n"
                                                  "61002=\\nSecond\\nSecond is off\r\n"
                                                  "61003=Z\r\n");
    const char* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(WHITE_BRUSH));
    OwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, cls, "menu owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    CHtmlToolTip tip;
    ASSERT_TRUE(tip.Create(&owner, TRUE));
    tip.SetDelayTime(CHtmlToolTip::DelayInitial, 0);
    owner.tip = &tip;

    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 61001, "First");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 61002, "Second");
    AppendMenuA(menu, MF_STRING, 61003, "Third");

    struct Seen
    {
        bool shown = false;
        std::string text;
        RECT tipRect = {}, menuRect = {};
        int mode = -1;
        bool hiddenBySeparator = false, enabledShowsNothing = false, shownBeforeClose = false;
        std::string textBeforeClose;
    } seen;
    SetForegroundWindow(owner.m_hWnd);
    owner.onTimer = [&](int tick) {
        HWND menuWnd = FindWindowA("#32768", nullptr);
        switch (tick) {
        case 1: owner.PostMessage(WM_KEYDOWN, VK_DOWN); break;  // the disabled first item
        case 3:
            seen.shown = IsWindowVisible(tip.m_hWnd) != FALSE;
            seen.text = tip.GetCurrentTool().text.GetString();
            seen.mode = tip.GetCurrentMode();
            GetWindowRect(tip.m_hWnd, &seen.tipRect);
            if (menuWnd) GetWindowRect(menuWnd, &seen.menuRect);
            tip.OnMenuSelect(0, MF_SEPARATOR, menu);
            seen.hiddenBySeparator = !IsWindowVisible(tip.m_hWnd);
            owner.PostMessage(WM_KEYDOWN, VK_DOWN);  // "Second": enabled, its part 0 is empty
            break;
        case 5:
            seen.enabledShowsNothing = !IsWindowVisible(tip.m_hWnd);
            owner.PostMessage(WM_KEYDOWN, VK_DOWN);  // "Third": a one-character string is its part 0
            break;
        case 7:
            seen.shownBeforeClose = IsWindowVisible(tip.m_hWnd) != FALSE;
            seen.textBeforeClose = tip.GetCurrentTool().text.GetString();
            owner.PostMessage(WM_KEYDOWN, VK_ESCAPE);
            break;
        case 12: owner.PostMessage(WM_KEYDOWN, VK_ESCAPE); break;
        default: break;
        }
    };
    ::SetTimer(owner.m_hWnd, 77, 100, nullptr);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, 200, 150, 0, owner.m_hWnd, nullptr);
    ::KillTimer(owner.m_hWnd, 77);
    PumpMessages(50);

    EXPECT_TRUE(seen.shown);
    EXPECT_EQ("First is off", seen.text);
    EXPECT_EQ(2, seen.mode);
    // The tip points at the item, from the menu's left edge.
    EXPECT_GT(seen.tipRect.right, seen.tipRect.left);
    EXPECT_LE(seen.tipRect.left, seen.menuRect.left + 1);
    EXPECT_TRUE(seen.hiddenBySeparator);
    EXPECT_TRUE(seen.enabledShowsNothing);
    EXPECT_TRUE(seen.shownBeforeClose);
    EXPECT_EQ("Z", seen.textBeforeClose);
    // Closing the menu hid the tip.
    EXPECT_FALSE(IsWindowVisible(tip.m_hWnd));
    EXPECT_NE(owner.menuFlags.end(), std::find(owner.menuFlags.begin(), owner.menuFlags.end(), 0xFFFFu));
    DestroyMenu(menu);
    tip.DestroyWindow();
    owner.DestroyWindow();
}

TEST(HtmlToolTipCreate, WithoutAWindowTheTooltipDoesNothing)
{
    // Never created: relaying and menu selections are harmless and consume nothing.
    CSuperToolTip tip;
    MSG m = {nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
    EXPECT_FALSE(tip.RelayEvent(&m));
    tip.OnMenuSelect(61001, 0, nullptr);
    tip.HideTip();
    CSuperTipInfo info;
    EXPECT_TRUE(tip.FormatTip(info).IsEmpty());  // no tool window
    // A body bitmap at width 0 lays out 512 wide.
    info.bodyBitmap = 150;
    tip.FormatTip(info);
    EXPECT_EQ(512, tip.GetTextWidth());
}
