/*
 * Edits the URL filter list and its exception list in place through two row lists, and the filter
 * switch and blank-page replacement through data exchange. Both lists are filled from the frame's
 * string arrays at initialization. The buttons and label-edit notifications go straight to the row
 * list they belong to. OK copies the rows back and then calls m_listsStored.
 */
#include "options/UrlFilterProp.h"
#include "common/Language.h"

// Both the ANSI and the wide end-of-edit notifications are mapped, since a list view may send
// either form.
BEGIN_MESSAGE_MAP(CUrlFilterProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_CONTENT_USE_FILTER, OnUseUrlFilter)
    ON_BN_CLICKED(IDC_CONTENT_FILTER_INSERT, OnFilterInsert)
    ON_BN_CLICKED(IDC_CONTENT_FILTER_DELETE, OnFilterDelete)
    ON_BN_CLICKED(IDC_CONTENT_FILTER_EDIT, OnFilterEdit)
    ON_BN_CLICKED(IDC_CONTENT_UNFILTER_INSERT, OnUnfilterInsert)
    ON_BN_CLICKED(IDC_CONTENT_UNFILTER_DELETE, OnUnfilterDelete)
    ON_BN_CLICKED(IDC_CONTENT_UNFILTER_EDIT, OnUnfilterEdit)
    ON_NOTIFY(NM_DBLCLK, IDC_CONTENT_FILTER_LIST, OnFilterDoubleClick)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_CONTENT_FILTER_LIST, OnFilterEndEdit)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_CONTENT_FILTER_LIST, OnFilterEndEditW)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_CONTENT_UNFILTER_LIST, OnUnfilterEndEdit)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_CONTENT_UNFILTER_LIST, OnUnfilterEndEditW)
END_MESSAGE_MAP()

void CUrlFilterProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_CONTENT_FILTER_LIST, m_filter);
    DDX_Control(dx, IDC_CONTENT_UNFILTER_LIST, m_unfilter);
    DDX_Check(dx, IDC_CONTENT_USE_FILTER, m_bUseUrlFilter);
    DDX_Check(dx, IDC_CONTENT_KILL_BLANK, m_bKillBlank);
    DDX_Text(dx, IDC_CONTENT_BLANK_CONTENT, m_strBlankContent);
}

BOOL CUrlFilterProp::OnInitDialog()
{
    TranslateDialog(this, "DialogContentFilter");
    CSAPrefsSubDlg::OnInitDialog();
    CStringArray none;
    // A null frame list fills an empty list.
    m_filter.Fill(m_pUrlFilter ? *m_pUrlFilter : none);
    m_unfilter.Fill(m_pUrlUnFilter ? *m_pUrlUnFilter : none);
    // Run once here, so the controls start enabled or disabled to match the check box.
    OnUseUrlFilter();
    return TRUE;
}

void CUrlFilterProp::OnUseUrlFilter()
{
    // The button is read directly rather than m_bUseUrlFilter, so a click takes effect without a
    // data exchange.
    BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_CONTENT_USE_FILTER) == BST_CHECKED;
    for (int id : {IDC_CONTENT_FILTER_LIST, IDC_CONTENT_FILTER_INSERT, IDC_CONTENT_FILTER_DELETE,
                   IDC_CONTENT_FILTER_EDIT, IDC_CONTENT_UNFILTER_LABEL, IDC_CONTENT_UNFILTER_LIST,
                   IDC_CONTENT_UNFILTER_INSERT, IDC_CONTENT_UNFILTER_DELETE, IDC_CONTENT_UNFILTER_EDIT})
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, on);
}

void CUrlFilterProp::OnFilterDoubleClick(NMHDR*, LRESULT* result)
{
    m_filter.EditSelected();
    if (result) *result = 0;
}

void CUrlFilterProp::StoreLists()
{
    // Without a window the row lists have nothing to read, so the frame's lists are left as they
    // are.
    if (!m_hWnd) return;
    CStringArray rows;
    m_filter.GetRows(rows);
    if (m_pUrlFilter) FilterRowsToEntries(rows, false, *m_pUrlFilter);
    m_unfilter.GetRows(rows);
    if (m_pUrlUnFilter) FilterRowsToEntries(rows, false, *m_pUrlUnFilter);
}

void CUrlFilterProp::OnOK()
{
    if (m_hWnd) {
        StoreLists();
        // The callback runs only after both lists have been stored.
        if (m_listsStored) m_listsStored();
    }
    CSAPrefsSubDlg::OnOK();
}
