// The main window's status bar: the text panes the frame fills, a progress control that
// can sit at the right end of pane 1, and a small command toolbar in pane 2.
#pragma once
#include "platform/Afx.h"
#include "platform/Bars.h"
#include "controls/PercentProgressCtrl.h"
#include "platform/OleDragDrop.h"
#include "controls/SuperToolTip.h"

// A button of the command toolbar; ID_SEPARATOR makes a separator.
struct StatusToolButton
{
    UINT id;
    UINT style;   // TBBS_BUTTON, TBBS_DROPDOWN or TBBS_SEPARATOR
    int image;    // in the toolbar's pictures
};

class CStatusBarWithProgress : public CStatusBar
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CStatusBarWithProgress(int progressWidth = 100) : m_nProgressWidth(progressWidth) {}
    ~CStatusBarWithProgress() override;

    // The buttons of the command toolbar, in order, before Create; the table stays the
    // caller's and outlives the bar. Without it the toolbar has no button.
    void SetToolButtons(const StatusToolButton* buttons, int count)
    {
        m_pButtons = buttons;
        m_nButtonCount = buttons && count > 0 ? count : 0;
    }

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
    CToolBar m_wndToolBar;                    // child id kStatusToolBarId
    CImageList m_imgToolBar;
    int m_nToolBarWidth = 0;          // right edge of the toolbar's last button
    CSuperToolTip m_wndTip;           // the rich tips of the toolbar's buttons

    // Starts hiding the tip of a toolbar button.
    void HideToolBarTip() { m_wndTip.HideTip(); }

private:
    const StatusToolButton* m_pButtons = nullptr;
    int m_nButtonCount = 0;

    // The rich tip of each toolbar button: the button's tip text with the program's name below.
    void CreateToolBarTip();
    void RelayToolBarTip(MSG* msg);
    void DestroyToolBarTip();
};

// The progress control's child id inside the status bar.
const UINT kStatusProgressId = 17234;
