// The options dialog: a tree of pages on the left and the current page on the right. The
// dialog keeps the list of pages (their objects belong to the opener), creates each page
// window the first time the page is shown, and hands OK and Cancel on to every page that
// has a window. Pages never shown are neither validated nor asked at OK, so their members
// keep what the opener put into them.
#pragma once
#include "platform/Afx.h"
#include "options/SAPrefsSubDlg.h"

// Posted by the dialog to itself: show page wParam (it becomes the current page).
const UINT WM_OPTIONS_SHOW_PAGE = 0x8064;
// Posted by the dialog to itself: give the focus back to window wParam if it still exists.
const UINT WM_OPTIONS_RESTORE_FOCUS = 0x8065;

// One added page; the dialog owns the entry, the opener the page.
struct OptionsPageEntry
{
    CSAPrefsSubDlg* pPage = nullptr;
    UINT nTemplateId = 0;                  // the page's dialog resource
    CSAPrefsSubDlg* pParentPage = nullptr; // the page it stands under in the tree, or null
    CString strCaption;                    // the text of its tree item
};

class COptionsDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit COptionsDlg(CWnd* parent = nullptr);
    ~COptionsDlg() override;

    // Appends a page (after its parent page, if it has one). FALSE once the dialog window
    // exists: pages are added before the dialog runs.
    BOOL AddPage(CSAPrefsSubDlg& page, const char* caption, CSAPrefsSubDlg* parentPage = nullptr);
    // Hides the current page and shows page index, creating its window on first use, and
    // selects its tree item. FALSE for an index outside the list; TRUE otherwise, also when
    // the page window could not be created. The current index is left to the caller.
    BOOL ShowPage(int index);

    int GetPageCount() const { return m_pages.GetSize(); }
    const OptionsPageEntry* GetPageEntry(int index) const;
    // The index of the entry, or -1.
    int FindPageIndex(const OptionsPageEntry* entry) const;

    // The page to show first, set by the opener before DoModal; the page shown last (-1 until
    // one is shown), read back by the opener after DoModal.
    int m_nStartPage = 0;
    int m_nCurPage = -1;

    CTreeCtrl m_pageTree;  // 1323
    RECT m_rcPage = {0, 0, 0, 0};  // where pages stand, in client coordinates

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg LRESULT OnShowPageMessage(WPARAM index, LPARAM);
    afx_msg LRESULT OnRestoreFocus(WPARAM window, LPARAM);
    afx_msg void OnTreeGetDispInfo(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeGetDispInfoW(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeSelChanged(NMHDR* nm, LRESULT* result);

private:
    OptionsPageEntry* EntryOfItem(HTREEITEM item) const;
    void BuildTree();

    CPtrArray m_pages;         // OptionsPageEntry*, in the order added: the page index
    CMapPtrToPtr m_treeItems;  // page -> HTREEITEM
    BOOL m_bSelectingItem = FALSE;  // ShowPage is selecting the tree item itself
};

// The page the options dialog showed last in this run; the next opening starts there.
extern int LastOptionsPage;
