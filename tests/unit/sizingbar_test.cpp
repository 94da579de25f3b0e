// The sizing control bars: their arithmetic (client rectangles, edges, hit tests, clamping,
// sharing a row) and the docking rules of the platform layer.
#include <gtest/gtest.h>
#include "controls/SizingControlBar.h"

using namespace SizingBarMath;

namespace {

std::string Text(const RECT& r)
{
    // Rectangles are compared as text so a failure prints all four sides at once.
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

const UINT kTop = AFX_IDW_DOCKBAR_TOP, kLeft = AFX_IDW_DOCKBAR_LEFT, kRight = AFX_IDW_DOCKBAR_RIGHT,
           kBottom = AFX_IDW_DOCKBAR_BOTTOM, kFloat = AFX_IDW_DOCKBAR_FLOAT;

TEST(SizingBarMath, ClientRectangles)
{
    struct Case
    {
        RECT window;
        UINT dock;
        DWORD style;
        bool gripper;
        RECT client;
        POINT close;  // with the gripper
    };
    // The border is 5 in every case. A docked bar loses 5 on each side, so 0..250 becomes 5..245.
    // A shown edge takes 5 more on its side, which gives 240 with the right edge, or 10 and 240
    // with all edges. A floating bar uses insets of 3 across and 5 down. A gripper adds 11 above a
    // vertically docked bar, putting the top at 16, with the button at 250 - 12 = 238; on a
    // horizontal dock the gripper is at the left instead, with the button at (8, 10).
    const Case cases[] = {
        {{0, 0, 250, 500}, kLeft, 0, false, {5, 5, 245, 495}, {}},
        {{0, 0, 250, 500}, kLeft, SCBS_EDGERIGHT, false, {5, 5, 245, 495}, {}},  // edges not shown
        {{0, 0, 250, 500}, kLeft, SCBS_SHOWEDGES | SCBS_EDGERIGHT, false, {5, 5, 240, 495}, {}},
        {{0, 0, 250, 500}, kLeft, SCBS_SHOWEDGES | SCBS_EDGEALL, false, {10, 10, 240, 490}, {}},
        {{0, 0, 250, 500}, kFloat, 0, false, {3, 5, 247, 497}, {}},
        {{0, 0, 250, 500}, kLeft, 0, true, {5, 16, 245, 495}, {238, 8}},
        {{0, 0, 800, 120}, kTop, 0, true, {16, 5, 795, 115}, {8, 10}},
        // The button's origin is relative to the window, wherever the window is.
        {{100, 50, 350, 550}, kRight, 0, true, {105, 66, 345, 545}, {238, 8}},
    };
    for (const Case& c : cases) {
        POINT close = {-1, -1};
        const RECT got = c.gripper ? ClientRectWithGripper(c.window, c.dock, c.style, 5, &close)
                                   : ClientRect(c.window, c.dock, c.style, 5);
        EXPECT_EQ(Text(c.client), Text(got)) << Text(c.window) << " dock " << c.dock;
        if (c.gripper) {
            EXPECT_EQ(c.close.x, close.x) << Text(c.window);
            EXPECT_EQ(c.close.y, close.y) << Text(c.window);
        }
    }
    // A floating bar has no gripper and leaves the button where it was.
    POINT untouched = {77, 77};
    EXPECT_EQ(Text(RECT{3, 5, 247, 497}),
              Text(ClientRectWithGripper(RECT{0, 0, 250, 500}, kFloat, 0, 5, &untouched)));
    EXPECT_EQ(77, untouched.x);
}

TEST(SizingBarMath, EdgesFollowTheRow)
{
    struct Case
    {
        UINT dock;
        bool first, last;
        DWORD edges;
    };
    // Each docked bar has the edge facing away from its dock side. A bar that is not first in its
    // row also gets the leading edge, top for a vertical dock and left for a horizontal one. A bar
    // that is not last gets the trailing edge. A floating bar has none.
    const Case cases[] = {
        {kLeft, true, true, SCBS_EDGERIGHT},
        {kRight, true, true, SCBS_EDGELEFT},
        {kTop, true, true, SCBS_EDGEBOTTOM},
        {kBottom, true, true, SCBS_EDGETOP},
        {kLeft, false, true, SCBS_EDGERIGHT | SCBS_EDGETOP},
        {kLeft, true, false, SCBS_EDGERIGHT | SCBS_EDGEBOTTOM},
        {kTop, false, false, SCBS_EDGEBOTTOM | SCBS_EDGELEFT | SCBS_EDGERIGHT},
        {kFloat, false, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.edges, RowEdges(c.dock, c.first, c.last)) << c.dock << c.first << c.last;
}

TEST(SizingBarMath, HitTests)
{
    const RECT box = {0, 0, 250, 500};
    struct Case
    {
        POINT pt;
        UINT dock;
        DWORD style;
        bool close;
        UINT hit;
    };
    // With a border of 5, the right edge band covers x 245..249 of the 250-wide box, so 244 is
    // already client. A shown edge moves the band one pixel in, to 248 but not 249. A floating bar
    // never reports an edge. The close button answers from (238, 8) to at least (243, 13), but
    // only when the close flag is set and the point is inside the box.
    const Case cases[] = {
        {{247, 250}, kLeft, SCBS_EDGERIGHT, false, HTRIGHT},
        {{245, 250}, kLeft, SCBS_EDGERIGHT, false, HTRIGHT},
        {{244, 250}, kLeft, SCBS_EDGERIGHT, false, HTCLIENT},
        {{100, 250}, kLeft, SCBS_EDGERIGHT, false, HTCLIENT},
        {{247, 250}, kFloat, SCBS_EDGERIGHT, false, HTCLIENT},
        {{2, 250}, kLeft, SCBS_EDGERIGHT, false, HTCLIENT},  // no left edge
        // Left before top; a vertical row's top edge stops short of the corners.
        {{2, 2}, kLeft, SCBS_EDGELEFT | SCBS_EDGETOP, false, HTLEFT},
        {{2, 2}, kLeft, SCBS_EDGETOP, false, HTCLIENT},
        {{100, 2}, kLeft, SCBS_EDGETOP, false, HTTOP},
        // A horizontal row's left edge stops short of the corners.
        {{2, 2}, kTop, SCBS_EDGELEFT, false, HTCLIENT},
        {{2, 100}, kTop, SCBS_EDGELEFT, false, HTLEFT},
        // Shown edges begin one pixel in.
        {{249, 250}, kLeft, SCBS_SHOWEDGES | SCBS_EDGERIGHT, false, HTCLIENT},
        {{248, 250}, kLeft, SCBS_SHOWEDGES | SCBS_EDGERIGHT, false, HTRIGHT},
        {{243, 13}, kLeft, SCBS_EDGERIGHT, true, HTCLOSE},
        {{238, 8}, kLeft, SCBS_EDGERIGHT, true, HTCLOSE},
        {{250, 20}, kLeft, SCBS_EDGERIGHT, true, HTCLIENT},  // outside the window box
        {{243, 13}, kLeft, SCBS_EDGERIGHT, false, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, HitTest(c.pt, box, c.dock, c.style, 5, c.close, POINT{238, 8}))
            << c.pt.x << "," << c.pt.y << " dock " << c.dock << " style " << c.style;
}

TEST(SizingBarMath, DraggedEdgesStayBetweenTheLimits)
{
    const SIZE start = {200, 500}, low = {33, 32};
    // With no neighbours, each maximum is the start size plus the last size minus 4: 200 + 600 - 4
    // = 796 and 500 + 400 - 4 = 896.
    const SIZE high = MaxTrackSize(start, false, false, SIZE{}, SIZE{}, SIZE{600, 400});
    EXPECT_EQ(796, high.cx);  // the view keeps 4 pixels
    EXPECT_EQ(896, high.cy);
    struct Case
    {
        UINT edge;
        int dx, dy;
        SIZE size;
    };
    // Only the moved edge's axis counts; the other delta is ignored. A left or top edge grows as
    // it moves in the negative direction, so HTLEFT with dx 60 gives 200 - 60 = 140. Results are
    // clamped: 200 - 170 = 30 rises to 33, and 470 down from the top gives 30, which rises to 32.
    const Case cases[] = {
        {HTRIGHT, 60, 7, {260, 500}},    {HTRIGHT, -300, 0, {33, 500}}, {HTRIGHT, 2000, 0, {796, 500}},
        {HTLEFT, 60, 0, {140, 500}},     {HTLEFT, 170, 0, {33, 500}},   {HTLEFT, -1000, 0, {796, 500}},
        {HTBOTTOM, 9, -50, {200, 450}},  {HTTOP, 0, 470, {200, 32}},    {HTTOP, 0, -10, {200, 510}},
    };
    for (const Case& c : cases) {
        const SIZE got = TrackedSize(c.edge, start, c.dx, c.dy, low, high);
        EXPECT_EQ(c.size.cx, got.cx) << c.edge << " " << c.dx << "," << c.dy;
        EXPECT_EQ(c.size.cy, got.cy) << c.edge << " " << c.dx << "," << c.dy;
    }
    // Toward a neighbour of the row only its spare length counts.
    const SIZE between = MaxTrackSize(SIZE{150, 120}, true, true, SIZE{300, 120}, SIZE{33, 32}, SIZE{600, 400});
    // The neighbour can give only its length above its minimum, 300 - 33 = 267, so the maximum is
    // 150 + 267 = 417. The cross size stays at the start's 120.
    EXPECT_EQ(150 + 267, between.cx);
    EXPECT_EQ(120, between.cy);
}

RowBar Sizing(int length, int minLength = 33, bool keep = false, int cross = 100)
{
    RowBar b;
    b.length = length;
    b.minLength = minLength;
    b.keepSize = keep;
    b.cross = cross;
    // Every sizing bar made here has a cross minimum of 32; the fixed bars below use a cross size
    // of 24 and no minimum.
    b.minCross = 32;
    return b;
}

RowBar Fixed(int length)
{
    RowBar b;
    b.sizing = false;
    b.length = length;
    b.cross = 24;
    return b;
}

TEST(SizingBarMath, RowSharingPixelByPixel)
{
    struct Case
    {
        const char* what;
        std::vector<RowBar> row;
        int total;
        std::vector<int> lengths;
        int newRowBefore;
    };
    // Each bar's share ends 2 pixels longer than its part of the total, because the bars overlap
    // by 2. For example, two bars in 300 get 152 each, and three in 300 give 127 + 52 + 127 = 306.
    // The growth or loss is split evenly, with an odd pixel going to the first bar (201 = 101 +
    // 100). Kept and minimum-length bars leave the rest to the others, and a length that no bar
    // can give up is simply not met.
    const Case cases[] = {
        {"one bar takes the whole length", {Sizing(200)}, 500, {502}, -1},
        {"one bar shrinks too, keep-size or not", {Sizing(600, 33, true)}, 500, {502}, -1},
        {"growth spread evenly", {Sizing(100), Sizing(100)}, 300, {152, 152}, -1},
        {"an odd pixel goes to the first", {Sizing(100), Sizing(100)}, 197, {101, 100}, -1},
        {"a kept bar does not shrink", {Sizing(200, 33, true), Sizing(200)}, 300, {200, 104}, -1},
        {"a kept bar still grows", {Sizing(100, 33, true), Sizing(100)}, 200, {102, 102}, -1},
        {"a bar at its minimum stops, the other goes on", {Sizing(100), Sizing(100, 90)}, 130, {44, 90}, -1},
        {"what nothing can give is left", {Sizing(100, 33, true), Sizing(100, 90)}, 150, {100, 90}, -1},
        {"fixed bars keep their length", {Sizing(100), Fixed(52), Sizing(100)}, 300, {127, 52, 127}, -1},
        {"a bar that does not fit starts a row", {Sizing(100), Fixed(300)}, 200, {202, 300}, 1},
    };
    for (const Case& c : cases) {
        std::vector<RowBar> row = c.row;
        const ShareResult r = ShareRow(row, 0, c.total);
        ASSERT_EQ(c.lengths.size(), row.size()) << c.what;
        for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(c.lengths[i], row[i].length) << c.what << " bar " << i;
        EXPECT_EQ(c.newRowBefore, r.newRowBefore) << c.what;
        EXPECT_FALSE(r.selfMoved) << c.what;
        // After sharing, the test expects the keep-size mark to be cleared on every sizing bar.
        for (const RowBar& b : row)
            if (b.sizing) EXPECT_FALSE(b.keepSize) << c.what;
    }
    // Several bars take the thickest one's cross size.
    std::vector<RowBar> row = {Sizing(100, 33, false, 120), Sizing(100, 33, false, 180)};
    ShareRow(row, 0, 196);
    EXPECT_EQ(180, row[0].cross);
    EXPECT_EQ(180, row[1].cross);
    // The asking bar is the one that does not fit: it takes its minimum and nothing is shared.
    row = {Fixed(300), Sizing(150, 40, true)};
    const ShareResult moved = ShareRow(row, 1, 200);
    EXPECT_EQ(1, moved.newRowBefore);
    EXPECT_TRUE(moved.selfMoved);
    EXPECT_EQ(40, row[1].length);
    EXPECT_EQ(300, row[0].length);
}

TEST(Docking, RowPositionsOverlapByTwo)
{
    // Each bar starts 2 pixels before the previous one ends: -2, then -2 + 100 - 2 = 96, then 96 +
    // 50 - 2 = 144.
    EXPECT_EQ((std::vector<int>{-2, 96, 144}), DockRowPositions({100, 50, 80}));
    EXPECT_TRUE(DockRowPositions({}).empty());
}

TEST(Docking, DropTargets)
{
    const RECT client = {100, 100, 900, 700};
    struct Case
    {
        POINT pt;
        DWORD allowed;
        UINT target;
    };
    // The client area here spans 100..900 across and 100..700 down. A point near an edge, inside
    // or just outside it, targets that edge if the bar allows it, and otherwise the bar floats.
    // Near a corner, the nearer edge wins: at (110, 110) both edges are 10 away and left is
    // chosen, while at (120, 105) the top is 5 away against 20 for the left. A point past the
    // frame's extent along an edge, such as y 900, floats.
    const Case cases[] = {
        {{110, 400}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_LEFT},
        {{90, 400}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_LEFT},
        {{895, 400}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_RIGHT},
        {{500, 105}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP},
        {{500, 690}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_BOTTOM},
        {{500, 400}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_FLOAT},
        {{110, 400}, CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_FLOAT},  // a side the bar may not use
        {{110, 110}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_LEFT},     // the nearer edge wins; a tie goes left
        {{120, 105}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP},
        {{110, 900}, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_FLOAT},    // beside the frame, not along it
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target, CDockContext::DropTarget(client, c.pt, c.allowed)) << c.pt.x << "," << c.pt.y;
}

}  // namespace
