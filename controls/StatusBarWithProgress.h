// The main window's status bar: the text panes the frame fills, a progress control that
// can sit at the right end of pane 1, and a small command toolbar in pane 2.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"
#include "controls/PercentProgressCtrl.h"
#include "platform/OleDragDrop.h"
#include "controls/SuperToolTip.h"

class CStatusBarWithProgress : public CStatusBar
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CStatusBarWithProgress(int progressWidth = 100) : m_nProgressWidth(progressWidth) {}
    ~CStatusBarWithProgress() override;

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

    // Every message reaches the toolbar's tip before the bar's own pre-translation.
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();

    CPercentProgressCtrl m_wndProgress;       // child id 17234
    int m_nProgressWidth;
    BOOL m_bProgressVisible = FALSE;          // the progress control follows resizing only while set
    COleDropTarget m_dropTarget;              // on the toolbar: takes no drop
    CToolBar m_wndToolBar;                    // child id 59396
    CImageList m_imgToolBar;
    int m_nToolBarWidth = 0;          // right edge of the toolbar's last button
    CSuperToolTip m_wndTip;           // the rich tips of the toolbar's buttons

    // Starts hiding the tip of a toolbar button.
    void HideToolBarTip() { m_wndTip.HideTip(); }

private:
    // The rich tip of each toolbar button: the button's tip text with the program's name below.
    void CreateToolBarTip();
    void RelayToolBarTip(MSG* msg);
    void DestroyToolBarTip();
};

// Child ids inside the status bar.
const UINT kStatusProgressId = 17234;
const UINT kStatusToolBarId = 59396;
