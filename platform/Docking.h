// Docking of control bars: the dock bars along the frame's four edges (rows of bars, a null
// entry ending each row), the floating mini frame, and the dock context that moves a bar
// between them with the mouse.
#pragma once
#include "Frame.h"
#include <vector>

class CMiniDockFrameWnd;

// Bars of one row overlap by this much; the first starts this far before the row.
const int kDockRowOverlap = 2;
// Where each bar of a row starts along it, given the bars' lengths in row order.
std::vector<int> DockRowPositions(const std::vector<int>& lengths);

class CDockBar : public CControlBar
{
public:
    // The bars in rows: a null entry stands first and after every row.
    std::vector<CControlBar*> m_arrBars{nullptr};
    BOOL m_bFloating = FALSE;
    // The length the frame offers the dock bar along its edge, set before each layout.
    int m_nLayoutLength = 0;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    BOOL IsHorz() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    // Places the bar in this dock bar as a new last row.
    void DockControlBar(CControlBar* bar);
    // Takes the bar out; an emptied row goes too.
    void RemoveControlBar(CControlBar* bar);
    int FindBar(const CControlBar* bar) const;
    // Bars in the dock bar that are shown.
    int GetDockedVisibleCount() const;
    // Inserts a row separator before position index (the bar there starts a new row).
    void InsertRowBreak(int index);

    // Asks every shown bar for its docked size, puts the bars of each row one after the
    // other with two pixels of overlap, and answers the thickness of all rows.
    SIZE CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void PostNcDestroy() override;
};

// The small tool window that holds a floating bar in a dock bar of its own (59423).
class CMiniDockFrameWnd : public CFrameWnd
{
public:
    CDockBar m_wndDockBar;
    BOOL Create(CFrameWnd* owner);
    // Sizes the window to the bar's floating size.
    void FitToBar();
    void RecalcLayout(BOOL notify = TRUE) override;
    HWND GetLayoutClient() const override { return nullptr; }
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CControlBar* GetBar() const;
};

// Moves a bar with the mouse: a drag ends docked at the edge it is dropped on, or floating.
class CDockContext
{
public:
    explicit CDockContext(CControlBar* bar) : m_pBar(bar) {}
    virtual ~CDockContext();
    // Runs the drag from the screen point until the left button is released.
    void StartDrag(POINT screen);
    // Docked: floats the bar where it floated last; floating: docks it where it was docked.
    void ToggleDocking();

    CControlBar* m_pBar;
    UINT m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;  // where the bar was docked last
    POINT m_ptMRUFloatPos = {-1, -1};          // where it floated last (screen)
    CMiniDockFrameWnd* m_pMiniFrame = nullptr;  // made on the first float, kept after

    // Where a drop at the screen point goes: a dock bar id of an edge of the frame's client
    // area within the snap distance (for an edge the bar may dock to), else the float id.
    static UINT DropTarget(const RECT& frameClient, POINT screen, DWORD dockStyle, int snap = 24);
};
