// The frame's control bars over the common controls: toolbar, status bar and rebar. Each
// bar reports the size it wants (CalcFixedLayout) to the frame's layout and takes its
// buttons' or panes' state from the command-update handlers of its owner.
#pragma once
#include "Frame.h"
#include "Controls.h"
#include <vector>

// Status-bar pane styles.
#define SBPS_NORMAL     0x0000
#define SBPS_NOBORDERS  0x0100
#define SBPS_POPOUT     0x0200
#define SBPS_OWNERDRAW  0x1000
#define SBPS_DISABLED   0x04000000
#define SBPS_STRETCH    0x08000000

// Layout modes of CalcDynamicLayout.
#define LM_STRETCH   0x01
#define LM_HORZ      0x02
#define LM_MRUWIDTH  0x04
#define LM_HORZDOCK  0x08
#define LM_VERTDOCK  0x10
#define LM_LENGTHY   0x20
#define LM_COMMIT    0x40

// Toolbar button styles as one value: the button style in the low word, the state in the
// high word, where the enabled bit is inverted (TBBS_DISABLED).
#define TBBS_BUTTON        MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR     MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX      MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP         MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP    (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN      MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE      MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX      MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED       MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED       MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED      MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_HIDDEN        MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_WRAPPED       MAKELONG(0, TBSTATE_WRAP)
#define TBBS_ELLIPSES      MAKELONG(0, TBSTATE_ELLIPSES)
#define TBBS_MARKED        MAKELONG(0, TBSTATE_MARKED)

class CToolBar : public CControlBar
{
    DECLARE_MESSAGE_MAP()
public:
    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // ctrlStyle: TBSTYLE_* of the control; style: window styles plus CBRS_* bar styles;
    // borders: the bar's inner borders (left, top, right, bottom).
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, const RECT& borders = RECT{0, 0, 0, 0},
                  UINT id = AFX_IDW_TOOLBAR);

    // Replaces all buttons: ids[i] == ID_SEPARATOR makes a separator, any other id a
    // button with the next image. Null ids make count blank buttons for SetButtonInfo.
    BOOL SetButtons(const UINT* ids, int count);
    // style is TBBS_*; for a separator, image is its width.
    BOOL SetButtonInfo(int index, UINT id, UINT style, int image);
    BOOL GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetButtonStyle(int index) const;
    BOOL SetButtonStyle(int index, UINT style);
    UINT GetItemID(int index) const;
    void GetItemRect(int index, RECT* rc) const;
    int CommandToIndex(UINT id) const;
    int GetCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
    BOOL SetButtonText(int index, const char* text);
    CString GetButtonText(int index) const;
    BOOL SetSizes(SIZE button, SIZE image);
    CToolBarCtrl& GetToolBarCtrl() const;

    // The ideal size: all buttons in one row, plus the borders; 32767 along a stretched edge.
    SIZE CalcFixedLayout(BOOL stretch, BOOL horz) override;
    SIZE CalcDynamicLayout(int length, DWORD mode) override;
    // Each button (not separators) is updated through a toolbar CCmdUI: the toolbar's own
    // update handlers first, then the target's.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    afx_msg LRESULT OnNcCalcSizeMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnNcPaintMsg(WPARAM, LPARAM);

    // Raw state of one button (TBSTATE_*); FALSE for a bad index.
    BOOL GetButtonState(int index, BYTE& state) const;
    BOOL SetButtonState(int index, BYTE state);

private:
    BOOL GetButtonRaw(int index, TBBUTTON& button) const;
    mutable CToolBarCtrl m_ctrl;  // a second view of this window (not in the window map)
};

// The toolbar variant of CCmdUI: m_pOther is the toolbar, m_nIndex the button's position.
class CToolCmdUI : public CCmdUI
{
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;  // 0 off, 1 on, 2 indeterminate
    void SetRadio(BOOL on = TRUE) override { SetCheck(on ? 1 : 0); }
    void SetText(const char*) override {}
};

class CStatusBar : public CControlBar
{
    DECLARE_MESSAGE_MAP()
public:
    using CWnd::Create;
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT id = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = AFX_IDW_STATUS_BAR);

    // One pane per id. A pane's text and width come from the string resource of its id
    // (none: empty and no width); an ID_SEPARATOR pane is a quarter of the screen wide,
    // and in first place it stretches and has no border.
    BOOL SetIndicators(const UINT* ids, int count);
    // style is SBPS_*; width is the text width (the pane adds its own padding).
    BOOL SetPaneInfo(int index, UINT id, UINT style, int width);
    BOOL GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    BOOL SetPaneStyle(int index, UINT style);
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, RECT* rc) const;
    // The stored text of a disabled pane is kept but not shown. The control repaints the
    // pane when it gets to it, so update makes no difference.
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
    int GetCount() const { return (int)m_panes.size(); }
    CStatusBarCtrl& GetStatusBarCtrl() const;

    // The height of one line of the bar's font, at least the SB_SETMINHEIGHT height, plus
    // the borders.
    SIZE CalcFixedLayout(BOOL stretch, BOOL horz) override;
    // Each pane with an id is updated through a status-pane CCmdUI; then the bar's child
    // bars (a toolbar inside it) are updated too.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetMinHeight(WPARAM, LPARAM);
    afx_msg LRESULT OnNcCalcSizeMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnNcPaintMsg(WPARAM, LPARAM);

    // Recomputes the pane edges: fixed panes keep their width, stretching panes share the rest.
    void UpdateAllPanes();

protected:
    struct Pane
    {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int cx = 0;
        CString text;
    };
    void ShowPaneText(int index);
    HFONT BarFont() const;

    std::vector<Pane> m_panes;
    int m_nMinHeight = 0;
    mutable CStatusBarCtrl m_ctrl;
};

// The status-pane variant of CCmdUI: Enable shows or hides the pane's text, SetCheck pops
// the pane out, SetText sets the pane's text.
class CStatusCmdUI : public CCmdUI
{
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override { SetCheck(on ? 1 : 0); }
    void SetText(const char* text) override;
};

class CReBar : public CControlBar
{
    DECLARE_MESSAGE_MAP()
public:
    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD ctrlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT id = AFX_IDW_REBAR);
    // Adds bar as the last band. Its minimum size is its fixed size (a control bar's
    // horizontal layout, else its window size). A hidden bar makes a hidden band, and a band
    // style with RBBS_HIDDEN hides the bar.
    BOOL AddBar(CWnd* bar, const char* text = nullptr, CBitmap* background = nullptr,
                DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    BOOL AddBar(CWnd* bar, COLORREF fore, COLORREF back, const char* text = nullptr,
                DWORD bandStyle = RBBS_GRIPPERALWAYS);
    CReBarCtrl& GetReBarCtrl() const;

    // Shows or hides each band to match its child's visibility first; the height is the
    // rebar's (RB_GETBARHEIGHT), none without a visible band.
    SIZE CalcFixedLayout(BOOL stretch, BOOL horz) override;
    // Passes the update on to the bars in the bands.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    afx_msg LRESULT OnShowBand(WPARAM, LPARAM);
    afx_msg void OnHeightChange(NMHDR*, LRESULT*);
    afx_msg LRESULT OnRecalcParentMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnMessageStringMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnNcCalcSizeMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnNcPaintMsg(WPARAM, LPARAM);

protected:
    BOOL InsertBar(CWnd* bar, REBARBANDINFOA& band);
    void SyncBandsWithChildren();
    mutable CReBarCtrl m_ctrl;
};

// Sends WM_IDLEUPDATECMDUI to the control bars that are children of parent.
void AfxUpdateChildBars(CWnd* parent, BOOL disableIfNoHandler);
