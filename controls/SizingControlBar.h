// Resizable dockable control bars: CSizingControlBar docks to any side of its frame or
// floats, is resized by dragging its inner edges and shares its dock row with other such
// bars; CSizingControlBarG adds a gripper and a close button; CSizingControlBarCF is the side
// bar's class, which keeps a caption font and draws the close button.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"
#include "platform/Docking.h"
#include <vector>

// The bar's own style bits: the sizing edges (recomputed at every non-client sizing), whether
// they are drawn, and whether the first child fills the bar.
#define SCBS_EDGELEFT    0x00000001
#define SCBS_EDGERIGHT   0x00000002
#define SCBS_EDGETOP     0x00000004
#define SCBS_EDGEBOTTOM  0x00000008
#define SCBS_EDGEALL     0x0000000F
#define SCBS_SHOWEDGES   0x00000010
#define SCBS_SIZECHILD   0x00000020

// The arithmetic of the bars, kept apart from the windows. Rectangles are window rectangles
// (any origin); points are in the same coordinates unless said otherwise.
namespace SizingBarMath {

const int kGripper = 11;      // gripper width of CSizingControlBarG
const int kCloseButton = 12;  // the close button's side
const int kRowOverlap = 2;    // bars of a row overlap by this much

// Docked at the top or bottom (a horizontal row).
bool IsHorzDock(UINT dockBarId);
bool IsFloatDock(UINT dockBarId);
// The edge flags of a docked bar from its place among the sizing bars of its row: the side
// facing the frame's inside always, and the sides toward a neighbour.
DWORD RowEdges(UINT dockBarId, bool firstInRow, bool lastInRow);
// The client rectangle of a bar (frame borders and, with SCBS_SHOWEDGES, the edges).
RECT ClientRect(const RECT& window, UINT dockBarId, DWORD style, int edge);
// The same with a gripper and close button: while docked the gripper is taken from the
// left (horizontal rows) or the top (vertical ones); closeOrigin receives the button's
// place relative to the window's top-left corner.
RECT ClientRectWithGripper(const RECT& window, UINT dockBarId, DWORD style, int edge, POINT* closeOrigin);
// The rectangle of a sizing edge (hit code HTLEFT, HTTOP, HTRIGHT or HTBOTTOM); FALSE when
// the bar has no such edge.
bool EdgeRect(const RECT& window, UINT hit, UINT dockBarId, DWORD style, int edge, RECT* out);
// The hit-test answer for a point: client for a floating bar; the first sizing edge under
// the point (left, top, right, bottom); HTCLOSE over the close button when it shows.
UINT HitTest(POINT pt, const RECT& window, UINT dockBarId, DWORD style, int edge, bool closeShown,
             POINT closeOrigin);
// Each dimension brought between low and high (low wins when they cross).
SIZE Clamp(SIZE size, SIZE low, SIZE high);
// The size while an edge is dragged by (dx, dy) from the start size, clamped.
SIZE TrackedSize(UINT hit, SIZE start, int dx, int dy, SIZE low, SIZE high);
// The largest size an edge drag may reach: toward a neighbour of the row its size less its
// minimum along the row, else the frame's free area less 4 in each direction.
SIZE MaxTrackSize(SIZE current, bool towardNeighbour, bool horzRow, SIZE neighbour, SIZE neighbourMin,
                  SIZE freeArea);

// One shown bar of a row, for sharing the row's length.
struct RowBar
{
    bool sizing = true;  // a sizing bar (others keep their size)
    int length = 0;      // along the row
    int cross = 0;       // across the row
    int minLength = 0;
    int minCross = 0;
    bool keepSize = false;
};
struct ShareResult
{
    int newRowBefore = -1;    // the bar (index) that no longer fits and starts a new row
    bool selfMoved = false;   // that bar was the asking one: it took its minimum, nothing shared
};
// Shares the row's total length among its bars, self being the asking bar.
ShareResult ShareRow(std::vector<RowBar>& row, int self, int total);

}  // namespace SizingBarMath

class CSizingControlBar : public CControlBar
{
public:
    CSizingControlBar();

    virtual BOOL Create(const char* title, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    virtual BOOL CreateSized(const char* title, CWnd* parent, SIZE size, BOOL gripper, UINT id,
                             DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    virtual void BeginEdgeDrag(UINT edge);
    virtual void EndEdgeDrag();
    virtual void UpdateEdgeDrag(POINT screen);
    virtual void DrawDragTracker();
    virtual void PaintCaptionButtons(HDC dc, const RECT& window) {}
    // The client rectangle inside the window rectangle (non-client sizing).
    virtual void ComputeClientRect(RECT& window);
    virtual void LayOutRow();

    void SetVertDockWidth(int width) { m_szVert.cx = width; }
    DWORD GetSCBStyle() const { return m_dwSCBStyle; }
    void SetSCBStyle(DWORD style) { m_dwSCBStyle = style; }
    BOOL IsHorzDocked() const { return SizingBarMath::IsHorzDock(m_nDockBarID); }
    BOOL IsVertDocked() const { return m_pDockBar && !m_pDockBar->m_bFloating && !IsHorzDocked(); }
    BOOL IsDocked() const { return m_pDockBar && !m_pDockBar->m_bFloating; }
    BOOL IsTracking() const { return m_bTracking; }
    // The sizing bars of the bar's row that are shown, in row order.
    std::vector<CSizingControlBar*> GetRowSizingBars() const;

    SIZE CalcFixedLayout(BOOL stretch, BOOL horz) override;
    SIZE CalcDynamicLayout(int length, DWORD mode) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    SIZE m_szHorz, m_szVert, m_szFloat;
    SIZE m_szMinHorz, m_szMinVert, m_szMinFloat;
    int m_nEdgeWidth = 5;
    DWORD m_dwSCBStyle = 0;
    UINT m_nDockBarID = 0;
    BOOL m_bDragShowContent = FALSE;
    BOOL m_bParentSizing = FALSE;
    BOOL m_bKeepSize = FALSE;

protected:
    // The bars of the row (every entry between the separators around this bar).
    std::vector<CControlBar*> GetRowBars() const;
    // Shares the dock bar's length among the row (this bar first of its sizing bars).
    void ShareRowSpace();
    SIZE DockedSize() const;
    // The window rectangle in window coordinates (0, 0 at its top-left).
    RECT WindowBox() const;
    virtual UINT NcHitTest(POINT screen);
    virtual BOOL OnNcLButtonUp(UINT hit) { return FALSE; }
    void PaintNonClient();
    RECT TrackerRect() const;

    BOOL m_bTracking = FALSE;
    UINT m_htEdge = 0;
    SIZE m_szOld = {0, 0};
    POINT m_ptOld = {0, 0};
    SIZE m_szMinT = {0, 0}, m_szMaxT = {0, 0};
    RECT m_rcTrackStart = {0, 0, 0, 0};  // the edge at the start (screen), spanning the row outside
    BOOL m_bGripper = FALSE;
};

// The close button of the caption: 12 x 12 at its origin (window coordinates).
struct CSizingBarCloseButton
{
    BOOL bPushed = FALSE;
    BOOL bRaised = FALSE;  // hovered
    POINT ptOrg = {0, 0};
    // Draws the button with the Marlett "r" glyph.
    void Paint(HDC dc) const;
    RECT Rect() const { return RECT{ptOrg.x, ptOrg.y, ptOrg.x + SizingBarMath::kCloseButton, ptOrg.y + SizingBarMath::kCloseButton}; }
};

class CSizingControlBarG : public CSizingControlBar
{
public:
    virtual BOOL ShowsCaptionButtons() const { return IsDocked(); }
    void ComputeClientRect(RECT& window) override;
    // Re-reads the pointer and the left button: pushed while over the button with it down,
    // hovered while over it with it up; repaints the frame when either changed.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    int m_cyGripper = SizingBarMath::kGripper;
    CSizingBarCloseButton m_biHide;

protected:
    UINT NcHitTest(POINT screen) override;
    BOOL OnNcLButtonUp(UINT hit) override;
};

class CSizingControlBarCF : public CSizingControlBarG
{
public:
    CSizingControlBarCF();
    void PaintCaptionButtons(HDC dc, const RECT& window) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // "宋体" when that font family is installed, else "Arial".
    CString m_sFontFace;
    static CString ChooseCaptionFont();
};
