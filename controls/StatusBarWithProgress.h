// The main window's status bar: the text panes the frame fills, a progress control that
// can sit at the right end of pane 1, and a small command toolbar in pane 2.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"

class CStatusBarWithProgress : public CStatusBar
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CStatusBarWithProgress(int progressWidth = 100) : m_nProgressWidth(progressWidth) {}

    // The bar (minimum height 20), its hidden progress control and its command toolbar.
    // FALSE when the bar or the toolbar cannot be created.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR) override;
    // The progress control at the right end of pane 1, progressWidth wide.
    void RepositionProgress();
    // The toolbar at the left of pane 2, one pixel from the top.
    void RepositionToolBar();
    // Has the panes and the toolbar's buttons take their command states at once.
    void RequestUpdate();
    // The toolbar's pictures: "StatusTool.bmp" of the current skin, 12 x 12 each.
    void LoadToolBarImages();

    afx_msg void OnSize(UINT type, int cx, int cy);

    CProgressCtrl m_wndProgress;      // child id 17234
    int m_nProgressWidth;
    BOOL m_bProgressVisible = FALSE;  // the progress control follows resizing only while set
    CToolBar m_wndToolBar;            // child id 59396
    CImageList m_imgToolBar;
    int m_nToolBarWidth = 0;          // right edge of the toolbar's last button
};

// Child ids inside the status bar.
const UINT kStatusProgressId = 17234;
const UINT kStatusToolBarId = 59396;
