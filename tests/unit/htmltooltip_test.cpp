// The HTML tooltip's and the super tips' pure parts: placement, region, fades, shadow grey,
// sizes, option defaults, the tool lookup, the tab strip's texts and the HTML of super tips.
#include <gtest/gtest.h>
#include "controls/SuperToolTip.h"

namespace {

const RECT kScreen = {0, 0, 1024, 768};
const SIZE kBody = {200, 100};
const int kA = 16, kD = 16;

TipPlacement Place(int x, int y, UINT direction, BOOL belowWindow = FALSE)
{
    return PlaceTip(kScreen, POINT{x, y}, kBody, direction, kA, kD, belowWindow);
}

// Where the window lands on the screen: the point minus the anchor.
RECT OnScreen(const TipPlacement& p, int x, int y)
{
    RECT r = p.window;
    ::OffsetRect(&r, x - p.anchor.x, y - p.anchor.y);
    return r;
}

}  // namespace

// The twelve directions near each corner of a 1024 x 768 screen.
TEST(HtmlToolTipPlace, TwelveDirectionsNearTheCorners)
{
    struct Case
    {
        int x, y;
        UINT direction, expected;
    } cases[] = {
        // Near the top-left corner nothing needs to flip for tips below or right of the point.
        {10, 10, 0, 0}, {10, 10, 1, 0}, {10, 10, 2, 0},
        {10, 10, 16, 0}, {10, 10, 17, 0}, {10, 10, 18, 0},
        {10, 10, 32, 32}, {10, 10, 33, 32}, {10, 10, 34, 32},
        {10, 10, 48, 32}, {10, 10, 49, 32}, {10, 10, 50, 32},
        // Near the top-right corner: tips right of the point go left, anchors go right.
        {1014, 10, 0, 1}, {1014, 10, 1, 1}, {1014, 10, 2, 1},
        {1014, 10, 16, 1}, {1014, 10, 17, 1}, {1014, 10, 18, 1},
        {1014, 10, 32, 48}, {1014, 10, 33, 48}, {1014, 10, 34, 48},
        {1014, 10, 48, 48}, {1014, 10, 49, 48}, {1014, 10, 50, 48},
        // Near the bottom-left corner: tips below the point flip above.
        {10, 758, 0, 16}, {10, 758, 1, 16}, {10, 758, 2, 16},
        {10, 758, 16, 16}, {10, 758, 17, 16}, {10, 758, 18, 16},
        {10, 758, 32, 33}, {10, 758, 33, 33}, {10, 758, 34, 33},
        {10, 758, 48, 33}, {10, 758, 49, 33}, {10, 758, 50, 33},
        // Near the bottom-right corner: above the point, anchor at the right end.
        {1014, 758, 0, 17}, {1014, 758, 1, 17}, {1014, 758, 2, 17},
        {1014, 758, 16, 17}, {1014, 758, 17, 17}, {1014, 758, 18, 17},
        {1014, 758, 32, 49}, {1014, 758, 33, 49}, {1014, 758, 34, 49},
        {1014, 758, 48, 49}, {1014, 758, 49, 49}, {1014, 758, 50, 49},
        // In the middle nothing changes.
        {512, 384, 0, 0}, {512, 384, 17, 17}, {512, 384, 34, 34}, {512, 384, 50, 50},
    };
    for (const Case& c : cases) {
        TipPlacement p = Place(c.x, c.y, c.direction);
        EXPECT_EQ(c.expected, p.direction) << c.x << "," << c.y << " dir " << c.direction;
        // Wherever it points, the tip stays on the screen.
        RECT r = OnScreen(p, c.x, c.y);
        EXPECT_GE(r.left, kScreen.left) << c.x << "," << c.y << " dir " << c.direction;
        EXPECT_GE(r.top, kScreen.top) << c.x << "," << c.y << " dir " << c.direction;
        EXPECT_LE(r.right, kScreen.right) << c.x << "," << c.y << " dir " << c.direction;
        EXPECT_LE(r.bottom, kScreen.bottom) << c.x << "," << c.y << " dir " << c.direction;
    }
}

TEST(HtmlToolTipPlace, AnchorPointsWindowAndShift)
{
    // Below, anchor at the start: the window is taller by the anchor, the anchor d from the left
    // on the top edge, and the body moves down by the anchor's height.
    TipPlacement p = Place(512, 384, 0);
    EXPECT_EQ(0, p.window.left);
    EXPECT_EQ(200, p.window.right);
    EXPECT_EQ(116, p.window.bottom);
    EXPECT_EQ(16, p.anchor.x);
    EXPECT_EQ(0, p.anchor.y);
    EXPECT_EQ(0, p.shift.x);
    EXPECT_EQ(16, p.shift.y);
    // Above, anchor at the end: on the bottom edge, d from the right; nothing moves.
    p = Place(512, 384, 17);
    EXPECT_EQ(184, p.anchor.x);
    EXPECT_EQ(116, p.anchor.y);
    EXPECT_EQ(0, p.shift.y);
    // Right of the point, centred: wider by the anchor; the body moves right.
    p = Place(512, 384, 34);
    EXPECT_EQ(216, p.window.right);
    EXPECT_EQ(100, p.window.bottom);
    EXPECT_EQ(0, p.anchor.x);
    EXPECT_EQ(50, p.anchor.y);
    EXPECT_EQ(16, p.shift.x);
    // Left of the point: the anchor on the right edge.
    p = Place(512, 384, 48);
    EXPECT_EQ(216, p.anchor.x);
    EXPECT_EQ(16, p.anchor.y);
    // A centred tip that would pass the left edge keeps its anchor where the tip fits.
    p = Place(60, 384, 2);
    EXPECT_EQ(2u, p.direction);
    EXPECT_EQ(60, p.anchor.x);
    EXPECT_EQ(0, OnScreen(p, 60, 384).left);
    p = Place(964, 384, 2);
    EXPECT_EQ(2u, p.direction);
    EXPECT_EQ(1024, OnScreen(p, 964, 384).right);
    // A start anchor that would still pass the left edge is clamped there.
    p = Place(5, 384, 0);
    EXPECT_EQ(5, p.anchor.x);
}

TEST(HtmlToolTipPlace, BelowWindowPutsTheCornerAtThePoint)
{
    TipPlacement p = PlaceTip(kScreen, POINT{300, 200}, kBody, 0, 0, 0, TRUE);
    EXPECT_EQ(0, p.anchor.x);
    EXPECT_EQ(0, p.anchor.y);
    RECT r = OnScreen(p, 300, 200);
    EXPECT_EQ(300, r.left);
    EXPECT_EQ(200, r.top);
}

TEST(HtmlToolTipRegion, BodyCornersAndTriangle)
{
    int sizes[kTipSizeSlots];
    DefaultTipSizes(TRUE, sizes);
    sizes[0] = 5;
    sizes[1] = 7;
    sizes[4] = 10;  // anchor width
    sizes[5] = 16;  // anchor height
    sizes[6] = 20;  // anchor distance
    const RECT window = {0, 0, 200, 116};
    struct Case
    {
        UINT direction;
        POINT anchor;
        RECT body;
        POINT t1, t2;
    } cases[] = {
        {0, {20, 0}, {0, 16, 200, 116}, {20, 16}, {30, 16}},        // below, start
        {1, {180, 0}, {0, 16, 200, 116}, {170, 16}, {180, 16}},     // below, end
        {2, {100, 0}, {0, 16, 200, 116}, {95, 16}, {105, 16}},      // below, centred on the anchor
        {16, {20, 116}, {0, 0, 200, 100}, {20, 100}, {30, 100}},    // above, start
        {17, {180, 116}, {0, 0, 200, 100}, {170, 100}, {180, 100}}, // above, end
    };
    for (const Case& c : cases) {
        TipRegionShape s = TipRegionGeometry(window, c.direction, c.anchor, sizes);
        EXPECT_TRUE(::EqualRect(&s.body, &c.body)) << c.direction;
        EXPECT_EQ(5, s.cornerWidth);
        EXPECT_EQ(7, s.cornerHeight);
        ASSERT_TRUE(s.hasTriangle) << c.direction;
        EXPECT_EQ(c.anchor.x, s.triangle[0].x);
        EXPECT_EQ(c.anchor.y, s.triangle[0].y);
        EXPECT_EQ(c.t1.x, s.triangle[1].x) << c.direction;
        EXPECT_EQ(c.t1.y, s.triangle[1].y) << c.direction;
        EXPECT_EQ(c.t2.x, s.triangle[2].x) << c.direction;
        EXPECT_EQ(c.t2.y, s.triangle[2].y) << c.direction;
    }
    // Right of the point, centred: the base stands on the body's left edge.
    TipRegionShape s = TipRegionGeometry(RECT{0, 0, 216, 100}, 34, POINT{0, 50}, sizes);
    EXPECT_EQ(16, s.body.left);
    EXPECT_EQ(16, s.triangle[1].x);
    EXPECT_EQ(45, s.triangle[1].y);
    EXPECT_EQ(55, s.triangle[2].y);
    // No anchor width or no anchor height: no triangle.
    sizes[4] = 0;
    EXPECT_FALSE(TipRegionGeometry(window, 0, POINT{20, 0}, sizes).hasTriangle);
    sizes[4] = 10;
    sizes[5] = 0;
    EXPECT_FALSE(TipRegionGeometry(window, 0, POINT{20, 0}, sizes).hasTriangle);
}

TEST(HtmlToolTipFades, FadeOutAndFadeInSteps)
{
    // A fade-out from a fully shown tip: five steps.
    std::vector<int> out;
    for (int t = 0; t < 100;) out.push_back(t = NextFadeOutTransparency(t));
    EXPECT_EQ((std::vector<int>{20, 40, 60, 80, 100}), out);
    // A tip of transparency 30 fades in from 100 and stops at 30.
    std::vector<int> in;
    BOOL done = FALSE;
    for (int t = 100; !done;) in.push_back(t = NextFadeInTransparency(t, 30, &done));
    EXPECT_EQ((std::vector<int>{80, 60, 40, 30}), in);
    // An opaque tip ends at 0.
    in.clear();
    done = FALSE;
    for (int t = 100; !done;) in.push_back(t = NextFadeInTransparency(t, 0, &done));
    EXPECT_EQ((std::vector<int>{80, 60, 40, 20, 0}), in);
}

TEST(HtmlToolTipFades, ShadowGrey)
{
    EXPECT_EQ(127, ShadowMaskGrey(50, 0));
    EXPECT_EQ(255, ShadowMaskGrey(50, 100));
    EXPECT_EQ(191, ShadowMaskGrey(50, 50));
    EXPECT_EQ(204, ShadowMaskGrey(20, 0));
    EXPECT_EQ(255, ShadowMaskGrey(20, 100));
    EXPECT_EQ(0, ShadowMaskGrey(150, 0));  // more than 100 % counts as 100
}

TEST(HtmlToolTipOptions, DefaultSizesAndSlots)
{
    int sizes[kTipSizeSlots];
    DefaultTipSizes(TRUE, sizes);
    EXPECT_EQ((std::vector<int>{16, 16, 12, 12, 12, 16, 16, 0, 0}), std::vector<int>(sizes, sizes + 9));
    DefaultTipSizes(FALSE, sizes);
    EXPECT_EQ((std::vector<int>{0, 0, 3, 1, 0, 0, 0, 0, 0}), std::vector<int>(sizes, sizes + 9));

    CHtmlToolTip tip;  // no window needed for the options
    EXPECT_EQ(16, tip.GetSize(0));
    tip.SetSize(9, 5);
    tip.SetSize(-1, 5);
    EXPECT_EQ(0, tip.GetSize(9));
    EXPECT_EQ(0, tip.GetSize(-1));
    tip.SetSize(8, 5);
    EXPECT_EQ(5, tip.GetSize(8));
    EXPECT_EQ(500, tip.GetDelayTime(CHtmlToolTip::DelayInitial));
    EXPECT_EQ(5000, tip.GetDelayTime(CHtmlToolTip::DelayAutoPop));
}

TEST(HtmlToolTipOptions, MaskMerge)
{
    TipDefaults d;
    d.style = 1;
    d.effect = 2;
    d.granularity = 3;
    d.colour1 = RGB(1, 1, 1);
    d.colour2 = RGB(2, 2, 2);
    d.colour3 = RGB(3, 3, 3);
    d.direction = 16;
    d.behaviour = 4;
    d.transparency = 40;
    TooltipToolInfo tool;
    tool.style = 9;
    tool.effect = 9;
    tool.granularity = 9;
    tool.colour1 = tool.colour2 = tool.colour3 = RGB(9, 9, 9);
    tool.direction = 34;
    tool.behaviour = 9;
    tool.transparency = 9;

    tool.mask = 0;  // everything from the defaults
    TooltipToolInfo t = MergeToolDefaults(tool, d);
    EXPECT_EQ(1u, t.style);
    EXPECT_EQ(2u, t.effect);
    EXPECT_EQ(3, t.granularity);
    EXPECT_EQ(RGB(2, 2, 2), t.colour2);
    EXPECT_EQ(16u, t.direction);
    EXPECT_EQ(4u, t.behaviour);
    EXPECT_EQ(40, t.transparency);

    tool.mask = 0x1E;  // a super tip's mask: style and transparency from the defaults
    t = MergeToolDefaults(tool, d);
    EXPECT_EQ(1u, t.style);
    EXPECT_EQ(9u, t.effect);
    EXPECT_EQ(9, t.granularity);
    EXPECT_EQ(RGB(9, 9, 9), t.colour3);
    EXPECT_EQ(34u, t.direction);
    EXPECT_EQ(9u, t.behaviour);
    EXPECT_EQ(40, t.transparency);
}

TEST(HtmlToolTipTools, FindTool)
{
    TooltipToolInfo whole;
    TooltipToolInfo a;
    a.rect = {10, 10, 20, 20};
    a.id = 1;
    TooltipToolInfo b;
    b.rect = {15, 15, 40, 40};
    b.id = 2;
    // One tool with an empty rectangle covers the whole window.
    EXPECT_EQ(0, FindToolIndex({whole}, POINT{500, 500}));
    // One of two with an empty rectangle does not: only the other one's points count.
    EXPECT_EQ(-1, FindToolIndex({whole, a}, POINT{500, 500}));
    EXPECT_EQ(1, FindToolIndex({whole, a}, POINT{12, 12}));
    // The first in list order wins where rectangles overlap.
    EXPECT_EQ(0, FindToolIndex({a, b}, POINT{17, 17}));
    EXPECT_EQ(1, FindToolIndex({a, b}, POINT{30, 30}));
    EXPECT_EQ(-1, FindToolIndex({}, POINT{0, 0}));
}

TEST(HtmlToolTipTools, TabStripTexts)
{
    struct Case
    {
        TabStripSpot spot;
        BOOL fullScreen;
        const char* text;
    } cases[] = {
        {TabStripSpot::NewTab, FALSE, "新建标签"},  {TabStripSpot::Maximize, TRUE, "最大化"},
        {TabStripSpot::Maximize, FALSE, "还原"},    {TabStripSpot::Minimize, FALSE, "最小化"},
        {TabStripSpot::Close, FALSE, "关闭"},       {TabStripSpot::TabClose, FALSE, "关闭标签"},
        {TabStripSpot::Tab, FALSE, nullptr},        {TabStripSpot::Empty, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        TabStripHit hit;
        hit.spot = c.spot;
        hit.fullScreen = c.fullScreen;
        const char* text = TabStripButtonText(hit);
        if (c.text) EXPECT_STREQ(c.text, text);
        else EXPECT_EQ(nullptr, text);
    }
}

TEST(SuperTipHtml, TitleSeparatorBodyLinesAndFooter)
{
    CSuperTipInfo info;
    info.title = "T";
    info.titleSeparator = TRUE;
    info.body = "Line1\nLine2";
    info.footer = "F";
    EXPECT_STREQ("<font color=#000000><b>T</b><br><hr color=#C3C3C3><b>\r\nLine1</b>\r\n<indent>\r\nLine2</indent>"
                 "</font>\r\n\r\n<b>F</b>\r\n",
                 CHtmlToolTip::BuildSuperTipHtml(info).GetString());
    // Without the separator both lines are indented; each line is written once.
    info.titleSeparator = FALSE;
    EXPECT_STREQ("<font color=#000000><b>T</b>\r\n<indent>\r\nLine1</indent>\r\n<indent>\r\nLine2</indent></font>"
                 "\r\n\r\n<b>F</b>\r\n",
                 CHtmlToolTip::BuildSuperTipHtml(info).GetString());
}

TEST(SuperTipHtml, StatusBarFooterAndUntitledLines)
{
    CSuperTipInfo info;
    info.body = "X";
    info.footer = "   Plenq浏览器";
    info.footerSeparator = TRUE;
    EXPECT_STREQ("<font color=#000000>X</font><br><hr color=#A2A2AB>\r\n<b>   Plenq浏览器</b>\r\n",
                 CHtmlToolTip::BuildSuperTipHtml(info).GetString());
    // Without a title, later lines get a blank line before them; blanks are trimmed, CR blanked,
    // empty lines add only their separator.
    info.footer.Empty();
    info.body = " A \r\n\nB";
    info.textColour = RGB(0x12, 0x34, 0x56);
    EXPECT_STREQ("<font color=#123456>A\r\n\r\n\r\nB</font>", CHtmlToolTip::BuildSuperTipHtml(info).GetString());
}

TEST(SuperTipHtml, BodyBitmapAndFooterIcon)
{
    CSuperTipInfo info;
    info.title = "T";
    info.body = "B";
    info.bodyBitmap = 150;
    EXPECT_STREQ("<font color=#000000><b>T</b>\r\n<br><table><tr><td width=98><bmp idres=150></td><td width=190>B"
                 "</font></td></tr></table>\r\n",
                 CHtmlToolTip::BuildSuperTipHtml(info).GetString());
    info.bodyBitmap = 0;
    info.title.Empty();
    info.footer = "F";
    info.footerIcon = 200;
    EXPECT_STREQ("<font color=#000000>B</font>\r\n\r\n<table>\r\n<tr>\r\n<td width=20><ilst idres=200 mask cx=16 "
                 "cy=16 width=100% height=100%></td><br>\r\n<td><b><font color=#000000>F</b></td></font></tr></table>",
                 CHtmlToolTip::BuildSuperTipHtml(info).GetString());
}

TEST(SuperTipHtml, ReadTipLine)
{
    CString text = "  one \ntwo\n\n three";
    int pos = 0;
    EXPECT_STREQ("one", ReadTipLine(text, &pos).GetString());
    EXPECT_STREQ("two", ReadTipLine(text, &pos).GetString());
    EXPECT_STREQ("", ReadTipLine(text, &pos).GetString());
    EXPECT_STREQ("three", ReadTipLine(text, &pos).GetString());
    EXPECT_EQ(text.GetLength(), pos);
    EXPECT_STREQ("", ReadTipLine(text, &pos).GetString());
}
