/*
 * Sizes docking control bars by dragging their edges and shares a dock row's length among the
 * sizing bars in it. The SizingBarMath functions work only on rectangles, hit codes and RowBar
 * lists. The CSizingControlBar methods collect the row's bars from the dock bar, pass their sizes
 * to that arithmetic and write the results back before moving any window. Layout arrives through
 * CalcDynamicLayout and CalcFixedLayout, where m_bParentSizing (set for frame-driven layouts and
 * when a bar is shown) lets the row's first sizing bar share the space and place the row. An edge
 * drag runs BeginEdgeDrag, then UpdateEdgeDrag for each move, then EndEdgeDrag, all while the
 * mouse is captured and guarded by m_bTracking.
 */
#include "controls/SizingControlBar.h"
#include <windowsx.h>
#include <algorithm>

// ---- the arithmetic ----------------------------------------------------------------------

namespace SizingBarMath {

// Top and bottom dock bars hold horizontal rows; the other docked ids hold vertical rows.
bool IsHorzDock(UINT id)
{
    return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM;
}

bool IsFloatDock(UINT id)
{
    return id == AFX_IDW_DOCKBAR_FLOAT;
}

namespace {
// Treats every id from the top dock bar to the bottom one as docked, which relies on MFC's left
// and right dock ids lying inside that range.
bool IsDockedId(UINT id)
{
    return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM;
}
}  // namespace

// Picks the edges a docked bar can be sized by. The side facing away from its dock bar is always
// included. The edge toward the previous bar is added unless the bar is first, and the edge toward
// the next bar unless it is last. Example: a middle bar of a left-docked row gets right, top and
// bottom, while the only bar of a top row gets just bottom. Floating ids get no edges.
DWORD RowEdges(UINT id, bool first, bool last)
{
    if (!IsDockedId(id)) return 0;
    DWORD edges = 0;
    switch (id) {
    case AFX_IDW_DOCKBAR_TOP: edges = SCBS_EDGEBOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: edges = SCBS_EDGERIGHT; break;
    case AFX_IDW_DOCKBAR_RIGHT: edges = SCBS_EDGELEFT; break;
    // After the range check, the only id this can be is the bottom dock bar.
    default: edges = SCBS_EDGETOP; break;
    }
    const bool horz = IsHorzDock(id);
    if (!first) edges |= horz ? SCBS_EDGELEFT : SCBS_EDGETOP;
    if (!last) edges |= horz ? SCBS_EDGERIGHT : SCBS_EDGEBOTTOM;
    return edges;
}

// Shrinks the window by fixed margins, with more at the top and more for docked bars, then by the
// edge width on each flagged side when edges are shown. Example: a docked 200x200 window at the
// origin with only a bottom edge of width 5 gives left 5, top 5, right 195, bottom 190.
RECT ClientRect(const RECT& window, UINT id, DWORD style, int edge)
{
    RECT r = {window.left + 3, window.top + 5, window.right - 3, window.bottom - 3};
    if (IsDockedId(id)) {
        r.left += 2;
        r.right -= 2;
        r.bottom -= 2;
    }
    if (style & SCBS_SHOWEDGES) {
        if (style & SCBS_EDGELEFT) r.left += edge;
        if (style & SCBS_EDGETOP) r.top += edge;
        if (style & SCBS_EDGERIGHT) r.right -= edge;
        if (style & SCBS_EDGEBOTTOM) r.bottom -= edge;
    }
    return r;
}

// Reserves the gripper band on the leading side of a docked bar (left in horizontal rows, top in
// vertical ones) and places the close button beside it. closeOrigin is made relative to the
// window's top-left so HitTest can add it back. Floating bars get no gripper and leave closeOrigin
// untouched.
RECT ClientRectWithGripper(const RECT& window, UINT id, DWORD style, int edge, POINT* closeOrigin)
{
    RECT r = ClientRect(window, id, style, edge);
    if (!IsDockedId(id)) return r;
    POINT origin;
    if (IsHorzDock(id)) {
        r.left += kGripper;
        origin = POINT{r.left - 8, r.top + 5};
    } else {
        r.top += kGripper;
        origin = POINT{r.right - 7, r.top - 8};
    }
    if (closeOrigin) *closeOrigin = POINT{origin.x - window.left, origin.y - window.top};
    return r;
}

// Returns the grab strip of one edge, but only if that edge's style bit is set. With edges shown,
// the window is first inset by one pixel. Along a horizontal row the side strips are shortened by
// the edge width at both ends, and along a vertical row the top and bottom strips are, so the
// corners belong to the other pair of strips.
bool EdgeRect(const RECT& window, UINT hit, UINT id, DWORD style, int edge, RECT* out)
{
    RECT w = window;
    if (style & SCBS_SHOWEDGES) ::InflateRect(&w, -1, -1);
    const bool horz = IsHorzDock(id);
    const bool vert = IsDockedId(id) && !horz;
    RECT r;
    switch (hit) {
    case HTLEFT:
        if (!(style & SCBS_EDGELEFT)) return false;
        r = RECT{w.left, w.top, w.left + edge, w.bottom};
        if (horz) ::InflateRect(&r, 0, -edge);
        break;
    case HTRIGHT:
        if (!(style & SCBS_EDGERIGHT)) return false;
        r = RECT{w.right - edge, w.top, w.right, w.bottom};
        if (horz) ::InflateRect(&r, 0, -edge);
        break;
    case HTTOP:
        if (!(style & SCBS_EDGETOP)) return false;
        r = RECT{w.left, w.top, w.right, w.top + edge};
        if (vert) ::InflateRect(&r, -edge, 0);
        break;
    case HTBOTTOM:
        if (!(style & SCBS_EDGEBOTTOM)) return false;
        r = RECT{w.left, w.bottom - edge, w.right, w.bottom};
        if (vert) ::InflateRect(&r, -edge, 0);
        break;
    default:
        return false;
    }
    if (out) *out = r;
    return true;
}

// Floating bars report the whole window as client. Otherwise the close button is checked before
// the edges, and edges are tried left, top, right, bottom, so where strips overlap the earlier one
// wins. The point and the window must share one coordinate space.
UINT HitTest(POINT pt, const RECT& window, UINT id, DWORD style, int edge, bool closeShown, POINT closeOrigin)
{
    if (!IsDockedId(id)) return HTCLIENT;
    if (closeShown) {
        RECT button = {window.left + closeOrigin.x, window.top + closeOrigin.y,
                       window.left + closeOrigin.x + kCloseButton, window.top + closeOrigin.y + kCloseButton};
        if (::PtInRect(&button, pt)) return HTCLOSE;
    }
    for (UINT hit : {(UINT)HTLEFT, (UINT)HTTOP, (UINT)HTRIGHT, (UINT)HTBOTTOM}) {
        RECT r;
        if (EdgeRect(window, hit, id, style, edge, &r) && ::PtInRect(&r, pt)) return hit;
    }
    return HTCLIENT;
}

// The upper bound is applied first and the lower bound second, so when low exceeds high the lower
// bound wins.
SIZE Clamp(SIZE size, SIZE low, SIZE high)
{
    SIZE s = size;
    s.cx = std::max(std::min(s.cx, high.cx), low.cx);
    s.cy = std::max(std::min(s.cy, high.cy), low.cy);
    return s;
}

// Dragging the left or top edge grows the bar when the mouse moves left or up, so those deltas are
// subtracted. Example: HTLEFT with a start width of 200 and dx of -30 gives 230 before clamping.
// Any other hit code keeps the start size.
SIZE TrackedSize(UINT hit, SIZE start, int dx, int dy, SIZE low, SIZE high)
{
    SIZE s = start;
    switch (hit) {
    case HTLEFT: s.cx = start.cx - dx; break;
    case HTRIGHT: s.cx = start.cx + dx; break;
    case HTTOP: s.cy = start.cy - dy; break;
    case HTBOTTOM: s.cy = start.cy + dy; break;
    default: break;
    }
    return Clamp(s, low, high);
}

// Toward a neighbour, the bar may grow only by what the neighbour can give above its minimum along
// the row: current 200, neighbour 150 with minimum 33 allows 317. At an outer edge it may grow by
// the layout client's size less a 4-pixel margin in both directions.
SIZE MaxTrackSize(SIZE current, bool towardNeighbour, bool horzRow, SIZE neighbour, SIZE neighbourMin, SIZE freeArea)
{
    SIZE s = current;
    if (towardNeighbour) {
        if (horzRow) s.cx += neighbour.cx - neighbourMin.cx;
        else s.cy += neighbour.cy - neighbourMin.cy;
    } else {
        s.cx += freeArea.cx - 4;
        s.cy += freeArea.cy - 4;
    }
    return s;
}

// Fits the row's lengths into total and reports where a new row must begin. Each bar counts as its
// length less kRowOverlap. If the overflowing bar is the current one, it is cut to its minimum and
// the function returns at once with selfMoved set, leaving the other bars untouched.
ShareResult ShareRow(std::vector<RowBar>& row, int self, int total)
{
    ShareResult result;
    // Does the row fit with its sizing bars at their minimum? The first bar that does not
    // starts a new row (never the row's first bar: it would not fit anywhere).
    int sum = 0;
    size_t count = row.size();
    for (size_t i = 0; i < row.size(); ++i) {
        sum += (row[i].sizing ? row[i].minLength : row[i].length) - kRowOverlap;
        if (sum > total && i > 0) {
            result.newRowBefore = (int)i;
            if ((int)i == self) {
                row[i].length = row[i].minLength;
                result.selfMoved = true;
                return result;
            }
            // Bars from the break onward are left out of the sharing, since they will start the
            // new row.
            count = i;
            break;
        }
    }
    int others = 0, sizingSum = 0;
    std::vector<size_t> sizing;
    for (size_t i = 0; i < count; ++i) {
        if (row[i].sizing) {
            sizing.push_back(i);
            sizingSum += row[i].length - kRowOverlap;
        } else {
            others += row[i].length - kRowOverlap;
        }
    }
    if (sizing.empty()) return result;
    // diff is the room left over (positive) or missing (negative) for the sizing bars once the
    // fixed bars are counted.
    int diff = (total - others) - sizingSum;
    // A single sizing bar absorbs the whole difference.
    if (sizing.size() == 1) {
        row[sizing[0]].length += diff;
        row[sizing[0]].keepSize = false;
        return result;
    }
    // When there are several sizing bars, they first all take the greatest thickness among them so
    // the row stays even.
    int cross = 0;
    for (size_t i : sizing) cross = std::max(cross, row[i].cross);
    for (size_t i : sizing) row[i].cross = cross;
    // Gives or takes one pixel per bar per pass, round-robin from the start of the row. Growth
    // goes to every sizing bar; shrinking skips bars at their minimum and bars marked keepSize.
    // Example: a diff of 5 over three bars gives +2, +2, +1. The loop stops when no bar can
    // change, so a shortfall the minimums cannot absorb is left over.
    while (diff != 0) {
        bool changed = false;
        for (size_t i : sizing) {
            if (diff > 0) {
                ++row[i].length;
                --diff;
                changed = true;
            } else if (row[i].length > row[i].minLength && !row[i].keepSize) {
                --row[i].length;
                ++diff;
                changed = true;
            }
            if (diff == 0) break;
        }
        if (!changed) break;
    }
    // keepSize protects a bar for one sharing pass only.
    for (size_t i : sizing) row[i].keepSize = false;
    return result;
}

}  // namespace SizingBarMath

using namespace SizingBarMath;

namespace {

// ExtTextOut with ETO_OPAQUE and no text fills the rectangle with the DC's background colour. That
// colour is set here and left set on the DC.
void FillSolid(HDC dc, int x, int y, int cx, int cy, COLORREF color)
{
    RECT r = {x, y, x + cx, y + cy};
    ::SetBkColor(dc, color);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// A rectangle's outline: top and left in one colour, bottom and right in another.
void Frame3d(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop one pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corner pixels.
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    FillSolid(dc, r.left, r.top, cx - 1, 1, topLeft);
    FillSolid(dc, r.left, r.top, 1, cy - 1, topLeft);
    FillSolid(dc, r.right - 1, r.top, 1, cy, bottomRight);
    FillSolid(dc, r.left, r.bottom - 1, cx, 1, bottomRight);
}

// Reads the system setting for showing window contents while dragging. If the call fails the value
// stays FALSE, which selects the tracker-line drag.
BOOL FullWindowDrag()
{
    BOOL on = FALSE;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &on, 0);
    return on;
}

// Any match marks the face as present, and returning 0 stops the enumeration after the first font.
int CALLBACK FoundFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *(bool*)found = true;
    return 0;
}

}  // namespace

// ---- CSizingControlBar -----------------------------------------------------------------

CSizingControlBar::CSizingControlBar()
    : m_szHorz{200, 200}, m_szVert{200, 200}, m_szFloat{200, 200}, m_szMinHorz{33, 32}, m_szMinVert{33, 32},
      m_szMinFloat{37, 32}
{
    // This value is refreshed again at each drag start and on WM_SETTINGCHANGE.
    m_bDragShowContent = FullWindowDrag();
}

// Requires a parent that has a window. CBRS_ bits are kept in m_dwStyle and removed from the
// window style. The dock site is the parent if it is a frame, otherwise the parent's frame. The
// window starts empty and gets its size from the layout calls. Its class background brush is what
// PaintNonClient fills with.
BOOL CSizingControlBar::Create(const char* title, CWnd* parent, UINT id, DWORD style)
{
    if (!parent || !parent->m_hWnd) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
    if (!m_pDockSite) m_pDockSite = parent->GetParentFrame();
    SetOwner(parent);
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                          (HBRUSH)(COLOR_BTNFACE + 1));
    RECT empty = {0, 0, 0, 0};
    return CWnd::Create(cls, title, (style & ~(DWORD)CBRS_ALL) | WS_CLIPCHILDREN | WS_CHILD, empty, parent, id);
}

// One size seeds the horizontal, vertical and floating sizes alike.
BOOL CSizingControlBar::CreateSized(const char* title, CWnd* parent, SIZE size, BOOL gripper, UINT id, DWORD style)
{
    m_szHorz = m_szVert = m_szFloat = size;
    m_bGripper = gripper;
    return Create(title, parent, id, style);
}

// A dock bar's m_arrBars separates rows with null entries, so the row is the run of non-null
// entries around this bar. A bar with no dock bar is a row on its own, and a bar not found in its
// dock bar gives an empty row.
std::vector<CControlBar*> CSizingControlBar::GetRowBars() const
{
    std::vector<CControlBar*> row;
    if (!m_pDockBar) {
        row.push_back(const_cast<CSizingControlBar*>(this));
        return row;
    }
    const std::vector<CControlBar*>& bars = m_pDockBar->m_arrBars;
    int at = m_pDockBar->FindBar(this);
    if (at < 0) return row;
    int begin = at;
    while (begin > 0 && bars[begin - 1]) --begin;
    for (int i = begin; i < (int)bars.size() && bars[i]; ++i) row.push_back(bars[i]);
    return row;
}

// Keeps the visible sizing bars that have windows, in row order; the first of them is the one that
// lays out the row.
std::vector<CSizingControlBar*> CSizingControlBar::GetRowSizingBars() const
{
    std::vector<CSizingControlBar*> sizing;
    for (CControlBar* bar : GetRowBars()) {
        auto* s = dynamic_cast<CSizingControlBar*>(bar);
        if (s && s->m_hWnd && s->IsVisible()) sizing.push_back(s);
    }
    return sizing;
}

// Returns the stored size for the current orientation, raised to its minimum, with no upper bound.
SIZE CSizingControlBar::DockedSize() const
{
    return IsHorzDocked() ? Clamp(m_szHorz, m_szMinHorz, SIZE{INT_MAX, INT_MAX})
                          : Clamp(m_szVert, m_szMinVert, SIZE{INT_MAX, INT_MAX});
}

// A stretch request returns 32767 along the dock and keeps the stored thickness. Otherwise the
// row's other bars apply their delayed shows first, so the visibility checks below are current.
// Only the row's first sizing bar shares the space and places the row, so this work runs once per
// row, and only when m_bParentSizing is set.
SIZE CSizingControlBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    if (stretch) return horz ? SIZE{32767, m_szHorz.cy} : SIZE{m_szVert.cx, 32767};
    for (CControlBar* bar : GetRowBars())
        if (bar != this) bar->ApplyDelayedShow();
    if (m_hWnd && IsVisible() && IsDocked() && m_bParentSizing) {
        std::vector<CSizingControlBar*> sizing = GetRowSizingBars();
        if (!sizing.empty() && sizing.front() == this) {
            ShareRowSpace();
            LayOutRow();
        }
    }
    // The flag is cleared on every call, so a later layout without it does not share the row
    // again.
    m_bParentSizing = FALSE;
    const SIZE big = {INT_MAX, INT_MAX};
    return horz ? Clamp(m_szHorz, m_szMinHorz, big) : Clamp(m_szVert, m_szMinVert, big);
}

// Docked requests go to CalcFixedLayout, and a length of -1 marks a frame-driven layout that may
// share the row again. Floating requests store length in the dimension chosen by LM_LENGTHY,
// unless the mode only asks for or commits the remembered size. The floating size is then clamped
// to its minimum.
SIZE CSizingControlBar::CalcDynamicLayout(int length, DWORD mode)
{
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (length == -1) m_bParentSizing = TRUE;
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    }
    if (!(mode & (LM_MRUWIDTH | LM_COMMIT))) {
        if (mode & LM_LENGTHY) m_szFloat.cy = length;
        else m_szFloat.cx = length;
    }
    m_szFloat = Clamp(m_szFloat, m_szMinFloat, SIZE{INT_MAX, INT_MAX});
    return m_szFloat;
}

// Builds one RowBar per visible bar in the row: sizing bars from their stored sizes, other bars
// from their window rectangles. It runs ShareRow against the dock bar's layout length and writes
// lengths, thicknesses and keepSize back to the sizing bars. Nothing happens until the dock bar
// has a positive layout length.
void CSizingControlBar::ShareRowSpace()
{
    if (!m_pDockBar || m_pDockBar->m_nLayoutLength <= 0) return;
    const bool horz = IsHorzDocked();
    std::vector<CControlBar*> shown;
    std::vector<RowBar> row;
    int self = -1;
    for (CControlBar* bar : GetRowBars()) {
        if (!bar->m_hWnd || !bar->IsVisible()) continue;
        RowBar r;
        if (auto* s = dynamic_cast<CSizingControlBar*>(bar)) {
            const SIZE sz = horz ? s->m_szHorz : s->m_szVert;
            const SIZE mn = horz ? s->m_szMinHorz : s->m_szMinVert;
            r.length = horz ? sz.cx : sz.cy;
            r.cross = horz ? sz.cy : sz.cx;
            r.minLength = horz ? mn.cx : mn.cy;
            r.minCross = horz ? mn.cy : mn.cx;
            r.keepSize = s->m_bKeepSize != FALSE;
        } else {
            RECT w;
            bar->GetWindowRect(&w);
            // Non-sizing bars count at their present window size, and nothing is written back to
            // them.
            r.sizing = false;
            r.length = horz ? w.right - w.left : w.bottom - w.top;
            r.cross = horz ? w.bottom - w.top : w.right - w.left;
        }
        if (bar == this) self = (int)row.size();
        shown.push_back(bar);
        row.push_back(r);
    }
    const ShareResult result = ShareRow(row, self, m_pDockBar->m_nLayoutLength);
    for (size_t i = 0; i < row.size(); ++i) {
        auto* s = dynamic_cast<CSizingControlBar*>(shown[i]);
        if (!s) continue;
        SIZE& sz = horz ? s->m_szHorz : s->m_szVert;
        if (horz) sz = SIZE{row[i].length, row[i].cross};
        else sz = SIZE{row[i].cross, row[i].length};
        s->m_bKeepSize = row[i].keepSize;
    }
    // The break goes in front of the first overflowing bar, moving it and the bars after it onto a
    // new row.
    if (result.newRowBefore >= 0)
        m_pDockBar->InsertRowBreak(m_pDockBar->FindBar(shown[result.newRowBefore]));
}

// Computes each visible bar's position along the row from its length through DockRowPositions.
// Only bars whose leading edge differs are moved, and their other coordinate is kept. If any bar
// moved, the frame's layout is queued again.
void CSizingControlBar::LayOutRow()
{
    if (!m_pDockBar || !m_pDockBar->m_hWnd) return;
    const bool horz = IsHorzDocked();
    std::vector<CControlBar*> shown;
    std::vector<int> lengths;
    for (CControlBar* bar : GetRowBars()) {
        if (!bar->m_hWnd || !bar->IsVisible()) continue;
        SIZE sz;
        if (auto* s = dynamic_cast<CSizingControlBar*>(bar)) {
            sz = s->DockedSize();
        } else {
            RECT w;
            bar->GetWindowRect(&w);
            sz = SIZE{w.right - w.left, w.bottom - w.top};
        }
        shown.push_back(bar);
        lengths.push_back(horz ? sz.cx : sz.cy);
    }
    const std::vector<int> along = DockRowPositions(lengths);
    bool moved = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        RECT w;
        shown[i]->GetWindowRect(&w);
        ::MapWindowPoints(nullptr, m_pDockBar->m_hWnd, (POINT*)&w, 2);
        const int now = horz ? w.left : w.top;
        if (now == along[i]) continue;
        ::SetWindowPos(shown[i]->m_hWnd, nullptr, horz ? along[i] : w.left, horz ? w.top : along[i], 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        moved = true;
    }
    if (moved && m_pDockSite) m_pDockSite->DelayRecalcLayout();
}

// The window rectangle moved to the origin, which is the space HitTest and EdgeRect use for
// non-client work.
RECT CSizingControlBar::WindowBox() const
{
    RECT w;
    GetWindowRect(&w);
    return RECT{0, 0, w.right - w.left, w.bottom - w.top};
}

// Floating bars use the floating id whatever m_nDockBarID holds, so they get the smaller margins.
void CSizingControlBar::ComputeClientRect(RECT& window)
{
    window = ClientRect(window, m_pDockBar ? m_nDockBarID : (UINT)AFX_IDW_DOCKBAR_FLOAT, m_dwSCBStyle, m_nEdgeWidth);
}

// The screen point is made window-relative to match WindowBox. The base bar has no close button to
// test.
UINT CSizingControlBar::NcHitTest(POINT screen)
{
    RECT w;
    GetWindowRect(&w);
    const POINT pt = {screen.x - w.left, screen.y - w.top};
    return HitTest(pt, WindowBox(), m_pDockBar ? m_nDockBarID : (UINT)AFX_IDW_DOCKBAR_FLOAT, m_dwSCBStyle,
                   m_nEdgeWidth, false, POINT{0, 0});
}

// Starts sizing a docked bar by one edge. It captures the mouse, records the start size and the
// centre of the edge strip as the anchor, works out the size bounds and draws the first tracker.
// It is ignored while a drag is already running or when the bar is floating.
void CSizingControlBar::BeginEdgeDrag(UINT edge)
{
    if (m_bTracking || !IsDocked() || !m_pDockSite) return;
    m_bDragShowContent = FullWindowDrag();
    ::SetCapture(m_hWnd);
    // Without live dragging, the bar is repainted at once, before the first tracker is inverted
    // over the frame.
    if (!m_bDragShowContent) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    const bool horz = IsHorzDocked();
    m_szOld = DockedSize();
    // The clamped size is stored back so TrackerRect and UpdateEdgeDrag measure their deltas from
    // the same start.
    if (horz) m_szHorz = m_szOld;
    else m_szVert = m_szOld;
    RECT w, e = {0, 0, 0, 0};
    GetWindowRect(&w);
    EdgeRect(w, edge, m_nDockBarID, m_dwSCBStyle, m_nEdgeWidth, &e);
    m_ptOld = POINT{(e.left + e.right) / 2, (e.top + e.bottom) / 2};
    m_htEdge = edge;
    m_bTracking = TRUE;

    const std::vector<CSizingControlBar*> sizing = GetRowSizingBars();
    // The minimum thickness is the largest minimum in the row, because an outer-edge drag gives
    // every sizing bar the same thickness.
    m_szMinT = horz ? m_szMinHorz : m_szMinVert;
    for (CSizingControlBar* bar : sizing) {
        if (horz) m_szMinT.cy = std::max(m_szMinT.cy, bar->m_szMinHorz.cy);
        else m_szMinT.cx = std::max(m_szMinT.cx, bar->m_szMinVert.cx);
    }
    // An edge along the row borders a neighbouring sizing bar unless this bar is at that end of
    // the row.
    const bool alongRow = horz ? (edge == HTLEFT || edge == HTRIGHT) : (edge == HTTOP || edge == HTBOTTOM);
    CSizingControlBar* neighbour = nullptr;
    if (alongRow) {
        auto it = std::find(sizing.begin(), sizing.end(), this);
        if (it != sizing.end()) {
            if (edge == HTLEFT || edge == HTTOP) neighbour = it != sizing.begin() ? *(it - 1) : nullptr;
            else neighbour = it + 1 != sizing.end() ? *(it + 1) : nullptr;
        }
    }
    SIZE freeArea = {0, 0};
    if (HWND client = m_pDockSite->GetLayoutClient()) {
        RECT cw;
        ::GetWindowRect(client, &cw);
        freeArea = SIZE{cw.right - cw.left, cw.bottom - cw.top};
    }
    const SIZE none = {0, 0};
    m_szMaxT = MaxTrackSize(m_szOld, neighbour != nullptr, horz, neighbour ? neighbour->DockedSize() : none,
                            neighbour ? (horz ? neighbour->m_szMinHorz : neighbour->m_szMinVert) : none, freeArea);
    // The tracker of an outer edge spans the dock bar across the row.
    m_rcTrackStart = e;
    if (!neighbour && m_pDockBar->m_hWnd) {
        RECT d;
        m_pDockBar->GetWindowRect(&d);
        if (horz) {
            m_rcTrackStart.left = d.left;
            m_rcTrackStart.right = d.right;
        } else {
            m_rcTrackStart.top = d.top;
            m_rcTrackStart.bottom = d.bottom;
        }
    }
    DrawDragTracker();
}

// Moves the start strip by how far the stored size has changed from m_szOld, with the sign flipped
// for left and top edges. Example: HTLEFT after growing from 200 to 230 wide shifts the strip 30
// pixels left.
RECT CSizingControlBar::TrackerRect() const
{
    RECT r = m_rcTrackStart;
    const SIZE now = IsHorzDocked() ? m_szHorz : m_szVert;
    const int dx = now.cx - m_szOld.cx, dy = now.cy - m_szOld.cy;
    switch (m_htEdge) {
    case HTLEFT: ::OffsetRect(&r, -dx, 0); break;
    case HTRIGHT: ::OffsetRect(&r, dx, 0); break;
    case HTTOP: ::OffsetRect(&r, 0, -dy); break;
    case HTBOTTOM: ::OffsetRect(&r, 0, dy); break;
    default: break;
    }
    return r;
}

// Inverts the tracker in the frame's window DC with a pattern brush and PATINVERT. Drawing the
// same rectangle twice restores the screen, so each size change erases the old tracker by drawing
// it again before drawing the new one. During live dragging nothing is drawn.
void CSizingControlBar::DrawDragTracker()
{
    if (m_bDragShowContent || !m_pDockSite || !m_pDockSite->m_hWnd) return;
    HWND frame = m_pDockSite->m_hWnd;
    HDC dc = ::GetDCEx(frame, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!dc) return;
    RECT fw;
    ::GetWindowRect(frame, &fw);
    RECT r = TrackerRect();
    ::OffsetRect(&r, -fw.left, -fw.top);
    static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bits = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH brush = bits ? ::CreatePatternBrush(bits) : nullptr;
    if (brush) {
        HGDIOBJ old = ::SelectObject(dc, brush);
        ::PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
        ::SelectObject(dc, old);
        ::DeleteObject(brush);
    }
    if (bits) ::DeleteObject(bits);
    ::ReleaseDC(frame, dc);
}

// Turns the mouse offset from the anchor into a clamped size and returns early if nothing changed.
// Otherwise it erases the old tracker, stores the size, adjusts the neighbour or the whole row,
// draws the new tracker, and with live dragging lays out the frame at once.
void CSizingControlBar::UpdateEdgeDrag(POINT screen)
{
    if (!m_bTracking) return;
    const bool horz = IsHorzDocked();
    SIZE& stored = horz ? m_szHorz : m_szVert;
    const SIZE size = TrackedSize(m_htEdge, m_szOld, screen.x - m_ptOld.x, screen.y - m_ptOld.y, m_szMinT, m_szMaxT);
    if (size.cx == stored.cx && size.cy == stored.cy) return;
    DrawDragTracker();
    const SIZE before = stored;
    stored = size;
    const bool alongRow = horz ? (m_htEdge == HTLEFT || m_htEdge == HTRIGHT) : (m_htEdge == HTTOP || m_htEdge == HTBOTTOM);
    std::vector<CSizingControlBar*> sizing = GetRowSizingBars();
    auto it = std::find(sizing.begin(), sizing.end(), this);
    CSizingControlBar* neighbour = nullptr;
    if (alongRow && it != sizing.end()) {
        if (m_htEdge == HTLEFT || m_htEdge == HTTOP) neighbour = it != sizing.begin() ? *(it - 1) : nullptr;
        else neighbour = it + 1 != sizing.end() ? *(it + 1) : nullptr;
    }
    // m_szMaxT was built from this neighbour's room above its minimum, so the neighbour never
    // gives more than that.
    if (neighbour) {
        // Between two bars: the neighbour gives what this one gains.
        if (horz) neighbour->m_szHorz.cx -= size.cx - before.cx;
        else neighbour->m_szVert.cy -= size.cy - before.cy;
    } else {
        // On the outer edge the whole row takes the new thickness.
        for (CSizingControlBar* bar : sizing) {
            if (horz) bar->m_szHorz.cy = size.cy;
            else bar->m_szVert.cx = size.cx;
        }
    }
    DrawDragTracker();
    if (m_bDragShowContent && m_pDockSite) m_pDockSite->RecalcLayout();
}

// Erases the last tracker and releases the capture only if this bar still holds it. The frame then
// lays out the final sizes later.
void CSizingControlBar::EndEdgeDrag()
{
    if (!m_bTracking) return;
    DrawDragTracker();
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
}

// Paints the whole window into a memory bitmap: the class background, the framed edge strips when
// edges are shown, and the caption buttons. It then copies the bitmap to the window DC with the
// client area clipped out, so the client is not painted over.
void CSizingControlBar::PaintNonClient()
{
    RECT w;
    GetWindowRect(&w);
    const int cx = w.right - w.left, cy = w.bottom - w.top;
    // A window with no area is not painted.
    if (cx <= 0 || cy <= 0) return;
    // The client rectangle is converted to window-relative coordinates through the client origin's
    // screen position.
    POINT origin = {0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    RECT client;
    GetClientRect(&client);
    ::OffsetRect(&client, origin.x - w.left, origin.y - w.top);
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bmp = ::CreateCompatibleBitmap(dc, cx, cy);
    if (mem && bmp) {
        HGDIOBJ oldBmp = ::SelectObject(mem, bmp);
        const RECT box = {0, 0, cx, cy};
        HBRUSH background = (HBRUSH)::GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND);
        ::FillRect(mem, &box, background ? background : ::GetSysColorBrush(COLOR_BTNFACE));
        if (m_dwSCBStyle & SCBS_SHOWEDGES) {
            for (UINT hit : {(UINT)HTLEFT, (UINT)HTTOP, (UINT)HTRIGHT, (UINT)HTBOTTOM}) {
                RECT e;
                if (EdgeRect(box, hit, m_nDockBarID, m_dwSCBStyle, m_nEdgeWidth, &e))
                    Frame3d(mem, e, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
            }
        }
        PaintCaptionButtons(mem, box);
        ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
        ::BitBlt(dc, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, oldBmp);
    }
    if (bmp) ::DeleteObject(bmp);
    if (mem) ::DeleteDC(mem);
    ::ReleaseDC(m_hWnd, dc);
}

LRESULT CSizingControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        // With wParam set, rgrc[0] holds the proposed window rectangle and becomes the client
        // rectangle; otherwise lParam points to the rectangle itself.
        RECT* r = wParam ? &((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : (RECT*)lParam;
        // The dock bar id is reread from the parent, because docking changes the parent.
        m_nDockBarID = (UINT)::GetDlgCtrlID(::GetParent(m_hWnd));
        // A docked bar's edges follow its place among the sizing bars of its row.
        DWORD edges = 0;
        if (IsDocked()) {
            const std::vector<CSizingControlBar*> sizing = GetRowSizingBars();
            const bool first = sizing.empty() || sizing.front() == this;
            const bool last = sizing.empty() || sizing.back() == this;
            edges = RowEdges(m_nDockBarID, first, last);
        }
        // Only the edge bits are replaced; the other SCBS flags stay.
        m_dwSCBStyle = (m_dwSCBStyle & ~(DWORD)SCBS_EDGEALL) | edges;
        if (r) {
            ComputeClientRect(*r);
            // Stops the client rectangle from inverting when the window is smaller than the
            // margins.
            if (r->right < r->left) r->right = r->left;
            if (r->bottom < r->top) r->bottom = r->top;
        }
        return 0;
    }
    case WM_NCHITTEST:
        return NcHitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        PaintNonClient();
        return 0;
    case WM_NCLBUTTONDOWN:
        // A press on the close button is swallowed; the action happens on button up through
        // OnNcLButtonUp.
        if (wParam == HTCLOSE) return 0;
        // Any sizing hit code, corners included, starts a drag when docked; TrackedSize keeps the
        // size unchanged for corner codes.
        if (IsDocked() && wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) {
            if (!m_bTracking) BeginEdgeDrag((UINT)wParam);
            return 0;
        }
        break;
    case WM_NCLBUTTONUP:
        if (OnNcLButtonUp((UINT)wParam)) return 0;
        break;
    // The mouse is captured during a drag, so moves arrive as client messages and are converted to
    // screen coordinates for the anchor arithmetic.
    case WM_MOUSEMOVE:
        if (m_bTracking) {
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ClientToScreen(m_hWnd, &pt);
            UpdateEdgeDrag(pt);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    // Left button up ends the drag, and so does a right-button press, keeping the size already
    // reached.
    case WM_RBUTTONDOWN:
        if (m_bTracking) {
            EndEdgeDrag();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the drag so the tracker is erased.
        if (m_bTracking && (HWND)lParam != m_hWnd) {
            EndEdgeDrag();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // A press in the client area of a bar held by a dock bar starts a dock drag through the
        // dock context; a double click toggles between docked and floating.
        if (m_pDockBar && m_pDockContext) {
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ClientToScreen(m_hWnd, &pt);
            m_pDockContext->StartDrag(pt);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (m_pDockBar && m_pDockContext) {
            m_pDockContext->ToggleDocking();
            return 0;
        }
        break;
    case WM_SETTEXT: {
        const LRESULT r = CControlBar::WindowProc(message, wParam, lParam);
        // A floating bar copies its title to the floating dock bar and lays out that dock bar's
        // parent frame again.
        if (IsFloating() && m_pDockBar->m_hWnd) {
            m_pDockBar->SetWindowText((const char*)lParam);
            if (auto* mini = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_pDockBar->m_hWnd))))
                mini->RecalcLayout();
        }
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = CControlBar::WindowProc(message, wParam, lParam);
        // Widening by one pixel makes up for the -1 offset, so the child's right and bottom edges
        // stay at the client's edges.
        if (m_dwSCBStyle & SCBS_SIZECHILD) {
            // The first child covers the client area, its left and top border hidden.
            if (HWND child = ::GetWindow(m_hWnd, GW_CHILD))
                ::MoveWindow(child, -1, -1, (short)LOWORD(lParam) + 1, (short)HIWORD(lParam) + 1, TRUE);
        }
        return r;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = (WINDOWPOS*)lParam;
        // Forces a frame change on every move so WM_NCCALCSIZE recomputes the edges after the row
        // changes.
        pos->flags |= SWP_FRAMECHANGED;
        m_nDockBarID = (UINT)::GetDlgCtrlID(::GetParent(m_hWnd));
        // When the bar is shown in a dock, its size is kept through the next sharing pass and the
        // row is allowed to be shared again.
        if (IsDocked() && (pos->flags & SWP_SHOWWINDOW)) {
            m_bKeepSize = TRUE;
            m_bParentSizing = TRUE;
        }
        break;
    }
    case WM_SETTINGCHANGE:
        m_bDragShowContent = FullWindowDrag();
        break;
    default:
        break;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

// ---- the close button and the bar with a gripper ---------------------------------------

void CSizingBarCloseButton::Paint(HDC dc) const
{
    // Two nested frames, highlight over text outside and face over shadow inside, are swapped when
    // pushed so the button looks pressed.
    RECT r = Rect();
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), text = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    Frame3d(dc, r, bPushed ? text : highlight, bPushed ? highlight : text);
    ::InflateRect(&r, -1, -1);
    Frame3d(dc, r, bPushed ? shadow : face, bPushed ? face : shadow);
    // Scales the point size down by the dpi and then converts it to pixels through LOGPIXELSY. At
    // both 96 and 192 dpi this gives a height of -8 pixels, so the glyph keeps nearly the same
    // pixel size.
    const int dpi = std::max(1, ::GetDeviceCaps(dc, LOGPIXELSX));
    const int points = 6 * 96 / dpi;
    HFONT font = ::CreateFontA(-::MulDiv(points, ::GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                               SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    // Without the font, only the frames are drawn.
    if (!font) return;
    HGDIOBJ old = ::SelectObject(dc, font);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    // The DC's text colour, background mode and font are all restored before returning.
    const COLORREF color = ::SetTextColor(dc, text);
    ::TextOutA(dc, ptOrg.x + 3, ptOrg.y + 2, "r", 1);
    ::SetTextColor(dc, color);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

void CSizingControlBarG::ComputeClientRect(RECT& window)
{
    // ptOrg is passed in because ClientRectWithGripper leaves it unchanged for floating bars, so
    // they keep the last docked position.
    POINT origin = m_biHide.ptOrg;
    window = ClientRectWithGripper(window, m_pDockBar ? m_nDockBarID : (UINT)AFX_IDW_DOCKBAR_FLOAT, m_dwSCBStyle,
                                   m_nEdgeWidth, &origin);
    m_biHide.ptOrg = origin;
}

UINT CSizingControlBarG::NcHitTest(POINT screen)
{
    RECT w;
    GetWindowRect(&w);
    const POINT pt = {screen.x - w.left, screen.y - w.top};
    return HitTest(pt, WindowBox(), m_pDockBar ? m_nDockBarID : (UINT)AFX_IDW_DOCKBAR_FLOAT, m_dwSCBStyle,
                   m_nEdgeWidth, ShowsCaptionButtons() != FALSE, m_biHide.ptOrg);
}

// Clears the button states so the bar reappears unpressed, then hides it through the frame when
// there is a dock site, or just hides the window otherwise.
BOOL CSizingControlBarG::OnNcLButtonUp(UINT hit)
{
    if (hit != HTCLOSE || !ShowsCaptionButtons()) return FALSE;
    m_biHide.bPushed = m_biHide.bRaised = FALSE;
    if (m_pDockSite) m_pDockSite->ShowControlBar(this, FALSE, FALSE);
    else ShowWindow(SW_HIDE);
    return TRUE;
}

// Tracks whether the cursor is over the close button and whether the physical primary button is
// down, honouring swapped mouse buttons. The frame is repainted only when either state changes.
void CSizingControlBarG::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    if (!m_hWnd || !ShowsCaptionButtons()) return;
    POINT pt;
    if (!::GetCursorPos(&pt)) return;
    const bool over = NcHitTest(pt) == HTCLOSE;
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    const bool down = (::GetKeyState(button) & 0x8000) != 0;
    const BOOL pushed = over && down, raised = over && !down;
    if (pushed == m_biHide.bPushed && raised == m_biHide.bRaised) return;
    m_biHide.bPushed = pushed;
    m_biHide.bRaised = raised;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- CSizingControlBarCF ---------------------------------------------------------------

CSizingControlBarCF::CSizingControlBarCF() : m_sFontFace(ChooseCaptionFont()) {}

// Uses the first named face if enumeration finds such a font installed, otherwise Arial. The
// memory DC exists only for the enumeration.
CString CSizingControlBarCF::ChooseCaptionFont()
{
    bool found = false;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc) {
        LOGFONTA lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, "宋体", LF_FACESIZE);
        ::EnumFontFamiliesExA(dc, &lf, FoundFont, (LPARAM)&found, 0);
        ::DeleteDC(dc);
    }
    return CString(found ? "宋体" : "Arial");
}

void CSizingControlBarCF::PaintCaptionButtons(HDC dc, const RECT&)
{
    // The close button is painted only when docked, which is where ClientRectWithGripper places
    // it.
    if (IsDocked()) m_biHide.Paint(dc);
}

// Lets the gripper bar handle every message first, then invalidates the frame after a title
// change.
LRESULT CSizingControlBarCF::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = CSizingControlBarG::WindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT && m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return r;
}
