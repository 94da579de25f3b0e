/*
 * Runs the options dialog as a tree of pages beside one page area. Pages are registered with
 * AddPage before the window exists, and OnInitDialog builds the tree from them once, finding each
 * parent by its page pointer in m_treeItems. A page's window is created only when it is first
 * shown. A tree selection posts a message that switches the page and then returns the focus to the
 * tree. OK validates every created page before calling each page's OnOK, and Cancel calls each
 * created page's OnCancel.
 */
#include "options/OptionsDlg.h"
#include "common/Language.h"
#include "res/options_res.h"
#include "common/Guard.h"

// Index into the pages in the order they were added; OnOptions starts the dialog from it and
// stores the page shown when the dialog closes.
int LastOptionsPage = 0;

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
    ON_MESSAGE(WM_OPTIONS_SHOW_PAGE, OnShowPageMessage)
    ON_MESSAGE(WM_OPTIONS_RESTORE_FOCUS, OnRestoreFocus)
    ON_NOTIFY(TVN_GETDISPINFOA, IDC_OPTIONS_TREE, OnTreeGetDispInfo)
    ON_NOTIFY(TVN_GETDISPINFOW, IDC_OPTIONS_TREE, OnTreeGetDispInfoW)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_OPTIONS_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_OPTIONS_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(CWnd* parent) : CDialog(IDD_OPTIONS, parent), m_treeItems(10)
{
    // The page-to-item map gets 17 buckets, matching the seventeen pages OnOptions adds.
    m_treeItems.InitHashTable(17);
}

COptionsDlg::~COptionsDlg()
{
    // Only the entries are owned here; the pages they point to belong to whoever passed them to
    // AddPage.
    for (int i = 0; i < m_pages.GetSize(); ++i) delete (OptionsPageEntry*)m_pages[i];
    m_pages.RemoveAll();
}

BOOL COptionsDlg::AddPage(CSAPrefsSubDlg& page, const char* caption, CSAPrefsSubDlg* parentPage)
{
    // The tree is built only once, in OnInitDialog, so a page added after the window exists would
    // never appear.
    if (m_hWnd) return FALSE;
    OptionsPageEntry* entry = new OptionsPageEntry;
    entry->pPage = &page;
    entry->nTemplateId = page.m_nIDTemplate;
    entry->pParentPage = parentPage;
    entry->strCaption = caption ? caption : "";
    m_pages.Add(entry);
    return TRUE;
}

const OptionsPageEntry* COptionsDlg::GetPageEntry(int index) const
{
    if (index < 0 || index >= m_pages.GetSize()) return nullptr;
    return (const OptionsPageEntry*)m_pages[index];
}

int COptionsDlg::FindPageIndex(const OptionsPageEntry* entry) const
{
    // Gives -1 for null and for any pointer that is not one of this dialog's entries, which is how
    // tree item data is checked.
    for (int i = 0; entry && i < m_pages.GetSize(); ++i)
        if (m_pages[i] == entry) return i;
    return -1;
}

OptionsPageEntry* COptionsDlg::EntryOfItem(HTREEITEM item) const
{
    if (!item) return nullptr;
    OptionsPageEntry* entry = (OptionsPageEntry*)m_pageTree.GetItemData(item);
    return FindPageIndex(entry) >= 0 ? entry : nullptr;
}

BOOL COptionsDlg::OnInitDialog()
{
    if (g_bLangLoaded) TranslateDialog(this, "DialogOptions");
    CDialog::OnInitDialog();

    m_pageTree.SubclassDlgItem(IDC_OPTIONS_TREE, this);
    m_pageTree.ModifyStyle(0, TVS_TRACKSELECT);

    // The pages take the frame's rectangle less 2 pixels on every side, from 2 at the top.
    if (HWND frame = ::GetDlgItem(m_hWnd, IDC_OPTIONS_FRAME)) {
        ::GetWindowRect(frame, &m_rcPage);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&m_rcPage, 2);
        ::InflateRect(&m_rcPage, -2, -2);
        // For example, a frame at (150,10)-(500,400) in client coordinates gives a page rectangle
        // of (152,2)-(498,398).
        m_rcPage.top = 2;
    }

    BuildTree();
    // ShowPage hides page m_nCurPage first; here that is the start page itself, which has no
    // window yet. A start index out of range shows no page and stays in m_nCurPage until the tree
    // picks one.
    m_nCurPage = m_nStartPage;
    ShowPage(m_nStartPage);
    return FALSE;  // the focus is on the tree
}

void COptionsDlg::BuildTree()
{
    if (!m_pageTree.m_hWnd) return;
    for (int i = 0; i < m_pages.GetSize(); ++i) {
        OptionsPageEntry* entry = (OptionsPageEntry*)m_pages[i];
        void* parentItem = nullptr;
        // Entries are walked in the order they were added, so a parent added after its child is
        // not found yet, and the child goes to the root.
        if (!entry->pParentPage || !m_treeItems.Lookup(entry->pParentPage, parentItem) || !parentItem)
            parentItem = TVI_ROOT;
        TVINSERTSTRUCTA ins = {};
        ins.hParent = (HTREEITEM)parentItem;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
        ins.item.pszText = LPSTR_TEXTCALLBACKA;
        ins.item.state = TVIS_EXPANDED;
        ins.item.stateMask = TVIS_EXPANDED;
        ins.item.lParam = (LPARAM)entry;
        // Later lookups by page pointer, for parents here and for selection in ShowPage, rely on
        // this map.
        if (HTREEITEM item = m_pageTree.InsertItem(&ins)) m_treeItems.SetAt(entry->pPage, item);
    }
    // Walking visible items reaches each child once its parent is expanded, so every level ends up
    // open.
    for (HTREEITEM item = m_pageTree.GetRootItem(); item; item = m_pageTree.GetNextVisibleItem(item))
        m_pageTree.Expand(item, TVE_EXPAND);
}

BOOL COptionsDlg::ShowPage(int index)
{
    // The current page is hidden even when index turns out to be invalid; callers then leave
    // m_nCurPage unchanged.
    if (const OptionsPageEntry* current = GetPageEntry(m_nCurPage)) {
        if (current->pPage && current->pPage->m_hWnd) current->pPage->ShowWindow(SW_HIDE);
    }
    const OptionsPageEntry* entry = GetPageEntry(index);
    if (!entry || !entry->pPage) return FALSE;

    CSAPrefsSubDlg* page = entry->pPage;
    if (!page->m_hWnd) page->Create(entry->nTemplateId, this);
    if (page->m_hWnd) {
        page->MoveWindow(&m_rcPage, TRUE);
        page->ShowWindow(SW_SHOW);
    }

    void* item = nullptr;
    if (m_pageTree.m_hWnd && m_treeItems.Lookup(page, item) && item) {
        // Keeps OnTreeSelChanged from posting a second switch for this programmatic selection.
        m_bSelectingItem = TRUE;
        m_pageTree.Select((HTREEITEM)item, TVGN_CARET);
        m_bSelectingItem = FALSE;
    }
    if (m_pageTree.m_hWnd) m_pageTree.SetFocus();
    return TRUE;
}

LRESULT COptionsDlg::OnShowPageMessage(WPARAM index, LPARAM)
{
    Guarded("COptionsDlg::OnShowPageMessage", [&] {
        if (ShowPage((int)index)) m_nCurPage = (int)index;
    });
    return 0;
}

LRESULT COptionsDlg::OnRestoreFocus(WPARAM window, LPARAM)
{
    if (window && ::IsWindow((HWND)window)) ::SetFocus((HWND)window);
    return 0;
}

void COptionsDlg::OnTreeGetDispInfo(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    NMTVDISPINFOA* info = (NMTVDISPINFOA*)nm;
    if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
    const OptionsPageEntry* entry = (const OptionsPageEntry*)info->item.lParam;
    // The item data of the tree item is used when the notification's lParam is not a known entry.
    if (FindPageIndex(entry) < 0) entry = EntryOfItem(info->item.hItem);
    const char* text = entry ? (const char*)entry->strCaption : "";
    // Cut to the buffer, never inside a double-byte character.
    int length = (int)strlen(text);
    // With cchTextMax 4 and a caption of three double-byte characters, length starts at 3 and
    // steps back until IsCharBoundary accepts it.
    if (length > info->item.cchTextMax - 1) {
        length = info->item.cchTextMax - 1;
        while (length > 0 && !IsCharBoundary(text, length)) --length;
    }
    memcpy(info->item.pszText, text, (size_t)length);
    info->item.pszText[length] = '\0';
}

void COptionsDlg::OnTreeGetDispInfoW(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    NMTVDISPINFOW* info = (NMTVDISPINFOW*)nm;
    if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
    const OptionsPageEntry* entry = (const OptionsPageEntry*)info->item.lParam;
    if (FindPageIndex(entry) < 0) entry = EntryOfItem(info->item.hItem);
    info->item.pszText[0] = L'\0';
    // When the conversion fails, as on a buffer too short for the caption, the last wide character
    // is set to zero so the text still ends inside the buffer.
    if (entry && !::MultiByteToWideChar(CP_ACP, 0, entry->strCaption, -1, info->item.pszText, info->item.cchTextMax))
        info->item.pszText[info->item.cchTextMax - 1] = L'\0';
}

void COptionsDlg::OnTreeSelChanged(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    if (m_bSelectingItem) return;
    // The handle is at the same place in the ANSI and the wide form of the notification.
    const OptionsPageEntry* entry = EntryOfItem(((NMTREEVIEWA*)nm)->itemNew.hItem);
    int index = FindPageIndex(entry);
    if (index < 0 || index == m_nCurPage) return;
    // Both messages are posted, so the switch runs after the tree finishes its selection change,
    // and the focus then goes back to the tree.
    PostMessage(WM_OPTIONS_SHOW_PAGE, (WPARAM)index);
    PostMessage(WM_OPTIONS_RESTORE_FOCUS, (WPARAM)m_pageTree.m_hWnd);
}

void COptionsDlg::OnOK()
{
    try {
        for (int i = 0; i < m_pages.GetSize(); ++i) {
            CSAPrefsSubDlg* page = ((OptionsPageEntry*)m_pages[i])->pPage;
            if (!page || !page->m_hWnd) continue;
            // Pages never shown have no window and are skipped, so they keep the values they were
            // filled with.
            if (page->UpdateData(TRUE)) continue;
            // The failing exchange has reported it and focused its control: show that page
            // and give the focus back to the control once the page is up.
            HWND failed = ::GetFocus();
            if (ShowPage(i)) m_nCurPage = i;
            if (failed && ::IsChild(page->m_hWnd, failed)) PostMessage(WM_OPTIONS_RESTORE_FOCUS, (WPARAM)failed);
            return;
        }
        // Runs only when every created page has passed its exchange; a single failure leaves all
        // pages unapplied and the dialog open.
        for (int i = 0; i < m_pages.GetSize(); ++i) {
            CSAPrefsSubDlg* page = ((OptionsPageEntry*)m_pages[i])->pPage;
            if (page && page->m_hWnd) page->OnOK();
        }
    } catch (...) {
        // On an exception the dialog stays open, and EndDialog is not reached.
        ReportCurrentException("COptionsDlg::OnOK");
        return;
    }
    EndDialog(IDOK);
}

void COptionsDlg::OnCancel()
{
    // The dialog ends with IDCANCEL even when a page's OnCancel throws.
    Guarded("COptionsDlg::OnCancel", [&] {
        for (int i = 0; i < m_pages.GetSize(); ++i) {
            CSAPrefsSubDlg* page = ((OptionsPageEntry*)m_pages[i])->pPage;
            if (page && page->m_hWnd) page->OnCancel();
        }
    });
    EndDialog(IDCANCEL);
}

BOOL COptionsDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        // An open drop-down list closes first.
        for (HWND w = msg->hwnd; w && w != m_hWnd; w = ::GetParent(w)) {
            char cls[16] = "";
            ::GetClassNameA(w, cls, sizeof cls);
            // Returning FALSE lets the open list take the Escape key and close, instead of the
            // dialog closing.
            if (lstrcmpiA(cls, "ComboBox") == 0 && ::SendMessageA(w, CB_GETDROPPEDSTATE, 0, 0)) return FALSE;
        }
        // Escape takes the same path as the Cancel button, through OnCancel.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDCANCEL));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
