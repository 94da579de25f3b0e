// The page manager: the last visit, the last closed pages, the open tabs and the closed pages
// in memory, each as a checked list whose rows can be edited, deleted and opened.
#pragma once
#include "platform/Afx.h"
#include "platform/Controls.h"
#include "controls/ColumnSortListCtrl.h"
#include "view/OpenTabRequest.h"
#include "res/session_res.h"
#include <map>

class CSessions;
class CChildFrame;

class CPageManagerDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PAGE_MANAGER };
    // The four pages, in the order of the tabs.
    enum { kLastVisit = 0, kLastClosed = 1, kOpenTabs = 2, kClosedInMemory = 3, kPageCount = 4 };
    // The row image of a locked tab, and of a closed page.
    enum { kLockedImage = 4, kClosedImage = 9 };

    CPageManagerDlg(CSessions* sessions, int page);

    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelectAll();
    afx_msg void OnSelectNone();
    afx_msg void OnOpenCurrent();
    afx_msg void OnOpenSelected();
    afx_msg void OnDeleteCurrent();
    afx_msg void OnDeleteSelected();
    afx_msg void OnEditTitle();
    afx_msg void OnEditUrl();
    afx_msg void OnWorkOffline();
    afx_msg void OnTabChange(NMHDR* nm, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListRightDoubleClick(NMHDR* nm, LRESULT* result);

    // Empties the list and fills it with the rows of the page shown.
    void FillPage();

    int m_nPage;                      // the page shown
    CColumnSortListCtrl m_list;
    CTabCtrl m_tabs;
    CImageList m_images;              // "TaskBar.bmp": one image per tab state

protected:
    // Asks for a new text of a cell (column 0 title, 1 address); TRUE with the text on OK.
    virtual BOOL AskCellText(int column, CString& text);
    // The tab a row of page 2 stands for, when it is still an open tab; else null.
    CChildFrame* RowFrame(int row);
    // Opens a row's address in a new tab (locked for a locked row's image).
    void OpenRow(int row, BOOL activate, int tabPosition = kNewTabFromOption);
    // Opens every checked row at the end of the strip, in list order (not on page 2).
    void OpenCheckedRows();
    // Closes the tab of a page 2 row unless it is closing already.
    void CloseRowTab(int row);
    int CurrentRow() const;
    void EditCell(int row, int column);
    void AddRow(int position, const CString& title, const CString& url, int image);

    CSessions* m_pSessions;
    std::map<DWORD_PTR, CChildFrame*> m_rowFrames;  // page 2: row data -> the tab's frame
};
