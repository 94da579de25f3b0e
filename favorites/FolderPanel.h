// The side bar's folder panel: a filter combo box, a refresh button and the folder tree.
// The first fill runs on a thread of its own; the panel is never destroyed under it.
#pragma once
#include "favorites/FolderTree.h"
#include "favorites/SideBarPanel.h"

class CFolderPanel;

class CFolderPaneWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    ~CFolderPaneWnd() override;

    CFolderPanel* m_pPanel = nullptr;
    CToolBarCtrl m_wndToolBar;
    CComboBox m_wndFilter;
    CFolderTree m_wndTree;
    CImageList m_images;
    // The folder the first fill selects (the save folder), taken when the fill starts.
    CString m_strSelectOnFill;
    // Set by the fill thread when it has ended; null while no fill was started.
    HANDLE m_hFillDone = nullptr;

    // Gives the tree the system's small icons and the filter to the combo box, and starts the
    // fill thread.
    void StartFill();
    // Asks a running fill to stop and waits for its end, meanwhile running the messages the
    // thread sends to the tree.
    void StopFill();
    BOOL IsFilling() const;

    // Command 1: the combo box's text becomes the filter and the tree is read again, with the
    // selected folder selected again. Nothing happens while a virtual item is selected.
    afx_msg void OnApplyFilter();
    afx_msg void OnFilterSelChange();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnToolTipTextA(NMHDR* nm, LRESULT* result);
    afx_msg void OnToolTipTextW(NMHDR* nm, LRESULT* result);
};

class CFolderPanel : public CSideBarPanel
{
public:
    explicit CFolderPanel(IFrameSeam* frame) { m_wndPane.m_wndTree.m_pFrame = frame; }
    ~CFolderPanel() override;
    void Refresh(BOOL full) override {}
    void Clear() override;
    void Load() override;
    BOOL Create(CWnd* sideBar) override;
    CWnd* GetWnd() override { return &m_wndPane; }
    CString GetTitle() override;

    CFolderPaneWnd m_wndPane;
};

// The first fill of the folder panel given as param: the tree, then the save folder selected,
// with the pane's window updates locked throughout.
UINT FolderFillThreadProc(LPVOID param);
