/*
 * Docks control bars along a frame's edges or floats them in a mini frame.
 * CFrameWnd::EnableDocking creates one CDockBar per requested edge; DockControlBar picks an edge
 * and hands the bar to that dock bar, which reparents it and stores it in m_arrBars rows that
 * CalcFixedLayout positions. FloatControlBar instead moves the bar into the mini frame's own
 * floating dock bar. CDockContext::StartDrag runs a mouse loop and uses DropTarget to pick between
 * those two calls, and ToggleDocking reuses the last dock id and float position they record.
 */
#include "Docking.h"
#include "Bars.h"
#include <algorithm>
#include <map>

namespace {
// The two tables run in parallel in the order top, bottom, left, right: entry i's dock bar id goes
// with entry i's alignment flag, and the loops below index both with the same i.
const UINT kDockBarIds[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                            AFX_IDW_DOCKBAR_RIGHT};
const DWORD kDockBarAligns[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

DWORD AlignOfDockBar(UINT id)
{
    for (int i = 0; i < 4; ++i)
        if (kDockBarIds[i] == id) return kDockBarAligns[i];
    return 0;
}
}  // namespace

// Each bar starts where the previous one ended, less the overlap, and the first starts at minus
// the overlap. With an overlap of 2 and lengths {50, 30, 40}: -2, then -2 + 48 = 46, then 46 + 28
// = 74.
std::vector<int> DockRowPositions(const std::vector<int>& lengths)
{
    std::vector<int> at;
    int next = -kDockRowOverlap;
    for (int length : lengths) {
        at.push_back(next);
        next += length - kDockRowOverlap;
    }
    return at;
}

// ---- CControlBar's docking -------------------------------------------------------------

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar && m_pDockBar->m_bFloating;
}

void CControlBar::EnableDocking(DWORD style)
{
    // Only the alignment bits are kept. The context is made once, on the first call that allows an
    // edge, and the bar's destructor deletes it; a later call with no edges keeps it.
    m_dwDockStyle = style & CBRS_ALIGN_ANY;
    if (m_dwDockStyle && !m_pDockContext) m_pDockContext = new CDockContext(this);
}

BOOL CControlBar::ApplyDelayedShow()
{
    // -1 means nothing is pending; any other value is a show (nonzero) or hide (zero) request. It
    // is cleared before the window check, so a bar without a window drops the request.
    if (m_nPendingShow < 0) return FALSE;
    const BOOL show = m_nPendingShow != 0;
    m_nPendingShow = -1;
    if (!m_hWnd) return FALSE;
    // Answers TRUE only when the bar's own visibility changed; a floating bar's mini frame is
    // shown or hidden either way.
    const BOOL changed = IsVisible() != show;
    if (changed) ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    // A floating bar takes its mini frame with it.
    if (IsFloating()) {
        HWND mini = ::GetParent(m_pDockBar->m_hWnd);
        if (mini) ::ShowWindow(mini, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    return changed;
}

CControlBar::~CControlBar()
{
    delete m_pDockContext;
    m_pDockContext = nullptr;
}

// ---- the frame's docking ---------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD style)
{
    for (int i = 0; i < 4; ++i) {
        // Skips edges not requested and edges that already have a dock bar, so repeated calls add
        // no duplicates. A dock bar whose window fails to create is deleted here; created ones
        // delete themselves in PostNcDestroy.
        if (!(style & kDockBarAligns[i]) || GetDockBar(kDockBarIds[i])) continue;
        CDockBar* dock = new CDockBar;
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kDockBarAligns[i],
                          kDockBarIds[i]))
            delete dock;
    }
}

CDockBar* CFrameWnd::GetDockBar(UINT id) const
{
    if (!m_hWnd) return nullptr;
    // Looks the child up by control id and answers it only when it is a permanently mapped
    // CDockBar; null when the frame has no window or the child is of another class.
    return dynamic_cast<CDockBar*>(FromHandlePermanent(::GetDlgItem(m_hWnd, (int)id)));
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId)
{
    if (!bar || !bar->m_hWnd) return;
    // With id 0 the first edge in table order that the bar allows and that has a dock bar wins: a
    // bar allowing left and bottom in a frame with all four edges docks at the bottom.
    if (!dockBarId) {
        for (int i = 0; i < 4 && !dockBarId; ++i)
            if ((bar->m_dwDockStyle & kDockBarAligns[i]) && GetDockBar(kDockBarIds[i])) dockBarId = kDockBarIds[i];
    }
    CDockBar* dock = GetDockBar(dockBarId);
    // Nothing happens when no dock bar fits: the bar allows no existing edge, or the given id has
    // no dock bar.
    if (!dock) return;
    bar->m_pDockSite = this;
    dock->DockControlBar(bar);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, POINT screen)
{
    if (!bar || !bar->m_hWnd) return;
    // A bar that never had EnableDocking still gets a context here, because the context is what
    // keeps its mini frame.
    if (!bar->m_pDockContext) bar->m_pDockContext = new CDockContext(bar);
    CDockContext* context = bar->m_pDockContext;
    // The mini frame is made once per bar and reused afterwards; if it cannot be created the bar
    // stays where it was.
    if (!context->m_pMiniFrame) {
        CMiniDockFrameWnd* mini = new CMiniDockFrameWnd;
        if (!mini->Create(this)) {
            delete mini;
            return;
        }
        context->m_pMiniFrame = mini;
    }
    CMiniDockFrameWnd* mini = context->m_pMiniFrame;
    bar->m_pDockSite = this;
    mini->m_wndDockBar.DockControlBar(bar);
    // Recorded so ToggleDocking floats the bar here again.
    context->m_ptMRUFloatPos = screen;
    ::SetWindowPos(mini->m_hWnd, nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Runs after the bar is docked into the mini frame, since FitToBar sizes from the bar it finds
    // in the mini frame's dock bar.
    mini->FitToBar();
    ::ShowWindow(mini->m_hWnd, bar->IsVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

// ---- CDockBar --------------------------------------------------------------------------

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent || !parent->m_hWnd) return FALSE;
    // The CBRS bits are kept in m_dwStyle, where IsHorz reads the alignment, and are stripped from
    // the window style. The window starts empty and gets its size from the layout.
    m_dwStyle = style & CBRS_ALL;
    m_pDockSite = dynamic_cast<CFrameWnd*>(parent);
    // The float id marks the mini frame's dock bar, which changes how bars are styled, how
    // emptying it hides the mini frame, and that PostNcDestroy does not delete it.
    m_bFloating = id == AFX_IDW_DOCKBAR_FLOAT;
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                          (HBRUSH)(COLOR_BTNFACE + 1));
    RECT empty = {0, 0, 0, 0};
    return CWnd::Create(cls, nullptr, (style & ~(DWORD)CBRS_ALL) | WS_CHILD, empty, parent, id);
}

void CDockBar::PostNcDestroy()
{
    // The frame's dock bars are made by EnableDocking and go with their windows; a mini
    // frame's is a member.
    if (!m_bFloating) delete this;
}

int CDockBar::FindBar(const CControlBar* bar) const
{
    // Answers -1 for a null bar or one not in the list.
    for (size_t i = 0; i < m_arrBars.size(); ++i)
        if (bar && m_arrBars[i] == bar) return (int)i;
    return -1;
}

void CDockBar::DockControlBar(CControlBar* bar)
{
    if (!bar || !m_hWnd) return;
    // Docking into the dock bar that already holds the bar does nothing, so it keeps its row.
    if (bar->m_pDockBar == this) return;
    if (bar->m_pDockBar) {
        // Leaving a side: remember it for a later double click.
        if (!bar->m_pDockBar->m_bFloating && bar->m_pDockContext)
            bar->m_pDockContext->m_uMRUDockID = (UINT)bar->m_pDockBar->GetDlgCtrlID();
        // RemoveControlBar also clears the bar's m_pDockBar before it is set to this dock bar
        // below.
        bar->m_pDockBar->RemoveControlBar(bar);
    }
    // Appends the bar as a new row closed by a null: {null, A, null} becomes {null, A, null, B,
    // null}. The leading null is restored if the list was emptied.
    if (m_arrBars.empty()) m_arrBars.push_back(nullptr);
    m_arrBars.push_back(bar);
    m_arrBars.push_back(nullptr);
    bar->m_pDockBar = this;
    ::SetParent(bar->m_hWnd, m_hWnd);
    // Floating bars are marked top-aligned and floating; docked bars take their dock bar's edge.
    bar->m_dwStyle &= ~(DWORD)(CBRS_ALIGN_ANY | CBRS_FLOATING);
    bar->m_dwStyle |= m_bFloating ? (CBRS_ALIGN_TOP | CBRS_FLOATING) : (m_dwStyle & CBRS_ALIGN_ANY);
    if (!m_bFloating && bar->m_pDockContext) bar->m_pDockContext->m_uMRUDockID = (UINT)GetDlgCtrlID();
}

void CDockBar::RemoveControlBar(CControlBar* bar)
{
    const int at = FindBar(bar);
    if (at < 0) return;
    // Removing B from {null, A, null, B, null} leaves {null, A, null, null}; the two nulls meet at
    // the removal point, so one goes, giving {null, A, null}. Removing A from {null, A, B, null}
    // leaves {null, B, null}, where nothing more is erased. The leading null at index 0 is never
    // erased.
    m_arrBars.erase(m_arrBars.begin() + at);
    // An emptied row leaves one separator behind: drop it.
    if (at < (int)m_arrBars.size() && !m_arrBars[at] && at > 0 && !m_arrBars[at - 1])
        m_arrBars.erase(m_arrBars.begin() + at);
    if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
    // Once only the leading null remains, the floating dock bar hides its mini frame.
    if (m_bFloating && m_hWnd && m_arrBars.size() <= 1) {
        if (HWND mini = ::GetParent(m_hWnd)) ::ShowWindow(mini, SW_HIDE);
    }
}

void CDockBar::InsertRowBreak(int index)
{
    // Refuses index 0, an index at or past the end, and a position right after a null, so no empty
    // row is made. In {null, A, B, null}, index 2 gives {null, A, null, B, null}.
    if (index <= 0 || index >= (int)m_arrBars.size() || !m_arrBars[index - 1]) return;
    m_arrBars.insert(m_arrBars.begin() + index, nullptr);
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (CControlBar* bar : m_arrBars)
        if (bar && bar->m_hWnd && bar->IsVisible()) ++n;
    return n;
}

SIZE CDockBar::CalcFixedLayout(BOOL, BOOL)
{
    // Iterates a copy, so changes to m_arrBars made while a bar is shown or hidden do not disturb
    // the loop.
    for (CControlBar* bar : std::vector<CControlBar*>(m_arrBars))
        if (bar) bar->ApplyDelayedShow();
    const BOOL horz = IsHorz();
    const DWORD mode = horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    // Each bar's docked size. A bar may move another one of its row to a new row while it
    // answers: then the rows are asked again.
    std::map<CControlBar*, SIZE> sizes;
    // A pass restarts with cleared sizes as soon as m_arrBars changes during a CalcDynamicLayout
    // call. After eight passes, the sizes of the last pass are used even if that pass was cut
    // short.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::vector<CControlBar*> before = m_arrBars;
        sizes.clear();
        for (size_t i = 0; i < m_arrBars.size(); ++i) {
            CControlBar* bar = m_arrBars[i];
            if (!bar || !bar->m_hWnd || !bar->IsVisible()) continue;
            sizes[bar] = bar->CalcDynamicLayout(-1, mode);
            if (m_arrBars != before) break;
        }
        if (m_arrBars == before) break;
    }
    // Rows one after the other across the edge, bars one after the other along it.
    int across = 0;
    // Starts past the leading null; each row runs up to the next null, which the increment after
    // the loop skips. Rows with no shown bar take no space.
    size_t i = 1;
    while (i < m_arrBars.size()) {
        std::vector<CControlBar*> row;
        for (; i < m_arrBars.size() && m_arrBars[i]; ++i)
            if (sizes.count(m_arrBars[i])) row.push_back(m_arrBars[i]);
        ++i;
        if (row.empty()) continue;
        std::vector<int> lengths;
        int thickness = 0;
        for (CControlBar* bar : row) {
            const SIZE sz = sizes[bar];
            lengths.push_back(horz ? sz.cx : sz.cy);
            // A row's thickness is that of its thickest bar across the edge; rows stack by adding
            // these thicknesses.
            thickness = std::max(thickness, (int)(horz ? sz.cy : sz.cx));
        }
        const std::vector<int> along = DockRowPositions(lengths);
        // Only the top dock bar shifts its rows up by the overlap.
        const int shift = GetDlgCtrlID() == AFX_IDW_DOCKBAR_TOP ? -kDockRowOverlap : 0;
        for (size_t k = 0; k < row.size(); ++k) {
            const SIZE sz = sizes[row[k]];
            if (horz)
                ::SetWindowPos(row[k]->m_hWnd, nullptr, along[k], across + shift, sz.cx, sz.cy,
                               SWP_NOZORDER | SWP_NOACTIVATE);
            else
                ::SetWindowPos(row[k]->m_hWnd, nullptr, across, along[k], sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        across += thickness;
    }
    // Answers the summed row thickness across the edge, and a fixed 32767 along it.
    return horz ? SIZE{32767, across} : SIZE{across, 32767};
}

// ---- CMiniDockFrameWnd -----------------------------------------------------------------

BOOL CMiniDockFrameWnd::Create(CFrameWnd* owner)
{
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                          (HBRUSH)(COLOR_BTNFACE + 1));
    // An owned popup tool window with caption, close box and sizing frame, created at 100 x 100
    // and sized later by FitToBar. Its dock bar gets the float id, so it counts as floating.
    if (!CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                  0, 0, 100, 100, owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    return m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT);
}

CControlBar* CMiniDockFrameWnd::GetBar() const
{
    // The first bar in its dock bar's list, or null when the list holds no bar.
    for (CControlBar* bar : m_wndDockBar.m_arrBars)
        if (bar) return bar;
    return nullptr;
}

void CMiniDockFrameWnd::FitToBar()
{
    CControlBar* bar = GetBar();
    if (!bar || !m_hWnd) return;
    // Takes the bar's size at its most recent floating width; AdjustWindowRectEx then grows that
    // client size by the caption and borders into a window size.
    const SIZE sz = bar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    RECT r = {0, 0, sz.cx, sz.cy};
    ::AdjustWindowRectEx(&r, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd || !m_wndDockBar.m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    ::MoveWindow(m_wndDockBar.m_hWnd, 0, 0, rc.right, rc.bottom, TRUE);
    CControlBar* bar = GetBar();
    if (!bar) return;
    // The window's size is the bar's floating size.
    bar->CalcDynamicLayout(rc.right, LM_HORZ);
    const SIZE sz = bar->CalcDynamicLayout(rc.bottom, LM_HORZ | LM_LENGTHY);
    ::MoveWindow(bar->m_hWnd, 0, 0, std::max((int)sz.cx, (int)rc.right), std::max((int)sz.cy, (int)rc.bottom), TRUE);
    CString text = bar->GetWindowText();
    // The caption follows the bar's text and is set only when it differs.
    if (text != GetWindowText()) SetWindowText(text);
}

LRESULT CMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The close box hides the bar; the window waits for it to be shown again.
        if (CControlBar* bar = GetBar()) {
            // Goes through the dock site so the frame's own show handling runs; without a site the
            // bar is only hidden.
            if (bar->m_pDockSite) bar->m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
            else bar->ShowWindow(SW_HIDE);
        }
        ShowWindow(SW_HIDE);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // Only a double click on the caption toggles docking; other non-client double clicks get
        // the default handling.
        if (wParam == HTCAPTION) {
            CControlBar* bar = GetBar();
            if (bar && bar->m_pDockContext) bar->m_pDockContext->ToggleDocking();
            return 0;
        }
        break;
    case WM_SIZE:
        // Default runs the standard sizing first, so the layout reads the new client size.
        Default();
        RecalcLayout();
        return 0;
    default:
        break;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- CDockContext ----------------------------------------------------------------------

CDockContext::~CDockContext()
{
    // The mini frame's PostNcDestroy does nothing, so the object is deleted here after its window
    // is destroyed.
    if (m_pMiniFrame) {
        if (m_pMiniFrame->m_hWnd) m_pMiniFrame->DestroyWindow();
        delete m_pMiniFrame;
        m_pMiniFrame = nullptr;
    }
}

UINT CDockContext::DropTarget(const RECT& frameClient, POINT pt, DWORD dockStyle, int snap)
{
    struct Side
    {
        DWORD align;
        UINT id;
        int distance;
        bool across;  // the point lies along that edge
    };
    // Whether the point lies within the client area's span on each axis, widened by the snap
    // distance on both sides.
    const bool inY = pt.y >= frameClient.top - snap && pt.y < frameClient.bottom + snap;
    const bool inX = pt.x >= frameClient.left - snap && pt.x < frameClient.right + snap;
    const Side sides[] = {
        {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT, abs(pt.x - frameClient.left), inY},
        {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT, abs(pt.x - frameClient.right), inY},
        {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP, abs(pt.y - frameClient.top), inX},
        {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM, abs(pt.y - frameClient.bottom), inX},
    };
    // The nearest allowed edge within snap wins, with a distance equal to snap still accepted; on
    // a tie the earlier side (left, right, top, bottom) is kept. For client (0, 0, 800, 600),
    // point (10, 300), snap 24 and any edge allowed: left 10, right 790, top 300, bottom 300, so
    // the left dock bar.
    UINT best = AFX_IDW_DOCKBAR_FLOAT;
    int bestDistance = snap + 1;
    for (const Side& side : sides) {
        if (!(dockStyle & side.align) || !side.across || side.distance > snap) continue;
        if (side.distance < bestDistance) {
            best = side.id;
            bestDistance = side.distance;
        }
    }
    return best;
}

void CDockContext::StartDrag(POINT start)
{
    CControlBar* bar = m_pBar;
    CFrameWnd* site = bar ? bar->m_pDockSite : nullptr;
    if (!bar || !bar->m_hWnd || !site || !site->m_hWnd) return;
    RECT barRect;
    bar->GetWindowRect(&barRect);
    ::SetCapture(bar->m_hWnd);
    HDC screen = ::GetDC(nullptr);
    RECT shown = barRect;
    bool drawn = false, dropped = false;
    POINT pt = start;
    MSG msg;
    while (::GetCapture() == bar->m_hWnd && ::GetMessageA(&msg, nullptr, 0, 0)) {
        // The cursor position comes from GetCursorPos, not from the message. Drawing the focus
        // rectangle again at the same place erases it, so the old outline is removed before the
        // new one is drawn.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            ::GetCursorPos(&pt);
            if (drawn) ::DrawFocusRect(screen, &shown);
            shown = barRect;
            ::OffsetRect(&shown, pt.x - start.x, pt.y - start.y);
            if (msg.message == WM_LBUTTONUP) {
                // The outline was already erased above and is not drawn again, so it is marked as
                // not drawn.
                drawn = false;
                dropped = true;
                break;
            }
            ::DrawFocusRect(screen, &shown);
            drawn = true;
            continue;
        }
        // A right click or Escape cancels: dropped stays false, so the bar does not move.
        if (msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (drawn) ::DrawFocusRect(screen, &shown);
    ::ReleaseDC(nullptr, screen);
    if (::GetCapture() == bar->m_hWnd) ::ReleaseCapture();
    // A press without a move is no drag.
    if (!dropped || (abs(pt.x - start.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
                     abs(pt.y - start.y) <= ::GetSystemMetrics(SM_CYDRAG)))
        return;
    RECT client;
    ::GetClientRect(site->m_hWnd, &client);
    ::MapWindowPoints(site->m_hWnd, nullptr, (POINT*)&client, 2);
    const UINT target = DropTarget(client, pt, bar->m_dwDockStyle);
    if (target == AFX_IDW_DOCKBAR_FLOAT) {
        // Floats at the outline's top-left corner, which is the bar's rectangle moved by the drag
        // offset.
        site->FloatControlBar(bar, POINT{shown.left, shown.top});
    } else {
        site->DockControlBar(bar, target);
        // After docking a floating bar, its mini frame is hidden once it holds no bar.
        if (m_pMiniFrame && m_pMiniFrame->m_hWnd && !m_pMiniFrame->GetBar()) m_pMiniFrame->ShowWindow(SW_HIDE);
    }
}

void CDockContext::ToggleDocking()
{
    CControlBar* bar = m_pBar;
    CFrameWnd* site = bar ? bar->m_pDockSite : nullptr;
    if (!bar || !site) return;
    if (bar->IsFloating()) {
        site->DockControlBar(bar, m_uMRUDockID);
        return;
    }
    POINT at = m_ptMRUFloatPos;
    // {-1, -1} means the bar never floated; then it floats 20 pixels right of and below its
    // current window corner.
    if (at.x == -1 && at.y == -1) {
        RECT r;
        bar->GetWindowRect(&r);
        at = POINT{r.left + 20, r.top + 20};
    }
    site->FloatControlBar(bar, at);
}
