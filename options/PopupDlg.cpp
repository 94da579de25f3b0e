/*
 * Implements the Popup filter page. The blocked list and the exception list are CFilterRowList
 * controls, filled from the frame's string lists at init and copied back at OK. On the way back,
 * rows are cleaned, trimmed and turned into file URLs where they are drive paths, and empty rows
 * are dropped. Check boxes and the bound slider go through DDX. The slider keeps track of what it
 * showed, so a bound it cannot display survives. The kill-popup box enables its three sub-boxes,
 * and the kill-list box enables the lists and their buttons.
 */
#include "options/PopupDlg.h"
#include "address/AddressInput.h"
#include "common/Language.h"
#include "common/Utils.h"

BEGIN_MESSAGE_MAP(CPopupDlg, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_POPUP_KILL_POP, OnKillPop)
    ON_BN_CLICKED(IDC_POPUP_KILL_LIST, OnKillListWin)
    ON_BN_CLICKED(IDC_POPUP_FILTER_INSERT, OnFilterInsert)
    ON_BN_CLICKED(IDC_POPUP_FILTER_DELETE, OnFilterDelete)
    ON_BN_CLICKED(IDC_POPUP_FILTER_EDIT, OnFilterEdit)
    ON_BN_CLICKED(IDC_POPUP_UNFILTER_INSERT, OnUnfilterInsert)
    ON_BN_CLICKED(IDC_POPUP_UNFILTER_DELETE, OnUnfilterDelete)
    ON_BN_CLICKED(IDC_POPUP_UNFILTER_EDIT, OnUnfilterEdit)
    ON_NOTIFY(NM_DBLCLK, IDC_POPUP_FILTER_LIST, OnFilterDoubleClick)
    ON_NOTIFY(NM_DBLCLK, IDC_POPUP_UNFILTER_LIST, OnUnfilterDoubleClick)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_POPUP_FILTER_LIST, OnFilterEndEdit)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_POPUP_FILTER_LIST, OnFilterEndEditW)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_POPUP_UNFILTER_LIST, OnUnfilterEndEdit)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_POPUP_UNFILTER_LIST, OnUnfilterEndEditW)
END_MESSAGE_MAP()

namespace {

// The text a newly inserted row starts with, ready for editing.
const char kNewRow[] = "http://www.";

void ListToArray(CStringList* list, CStringArray& out)
{
    // The array is cleared first, so reusing one array (as OnInitDialog does) does not collect
    // rows. A null list gives an empty array.
    out.RemoveAll();
    if (!list) return;
    for (POSITION pos = list->GetHeadPosition(); pos;) out.Add(list->GetNext(pos));
}

void ArrayToList(const CStringArray& entries, CStringList* list)
{
    // A null list is left alone; otherwise the frame's list is replaced entirely.
    if (!list) return;
    list->RemoveAll();
    for (int i = 0; i < entries.GetSize(); ++i) list->AddTail(entries[i]);
}

}  // namespace

// For example, rows "  a ", "   " and "b" give the entries "a" and "b".
void FilterRowsToEntries(const CStringArray& rows, bool fileUrls, CStringArray& entries)
{
    entries.RemoveAll();
    for (int i = 0; i < rows.GetSize(); ++i) {
        CString text = CleanProfileText(rows[i]);
        text.Trim();
        if (text.IsEmpty()) continue;
        entries.Add(fileUrls ? PathToFileUrl(text) : text);
    }
}

// ---- The in-place edited list ----------------------------------------------------------------

void CFilterRowList::Fill(const CStringArray& texts)
{
    // With no window, nothing is filled.
    if (!m_hWnd) return;
    RECT window = {};
    GetWindowRect(&window);
    // For example, a list 300 pixels wide gets a 275-pixel column.
    InsertColumn(0, "", LVCFMT_LEFT, (window.right - window.left) - 25);
    // Redraw is off during the inserts; the list is invalidated afterwards to repaint once.
    SendMessage(WM_SETREDRAW, FALSE);
    for (int i = 0; i < texts.GetSize(); ++i) InsertItem(i, texts[i]);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

void CFilterRowList::GetRows(CStringArray& rows) const
{
    rows.RemoveAll();
    if (!m_hWnd) return;
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        // Entries are read back into 1024 bytes; a longer row is read whole.
        char text[1024] = "";
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        // n counts the characters copied. A row of 1022 or more may have been cut at the buffer,
        // so GetItemText reads it again; a 1500-character row takes that path.
        int n = (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)i, (LPARAM)&item);
        rows.Add(n < (int)sizeof text - 2 ? CString(text, n) : GetItemText(i, 0));
    }
}

void CFilterRowList::InsertRow()
{
    // The row is appended at the end; a negative index means the insert failed.
    int row = InsertItem(GetItemCount(), kNewRow);
    if (row < 0) return;
    // The list needs the focus for label editing.
    SetFocus();
    EnsureVisible(row, FALSE);
    EditLabel(row);
}

void CFilterRowList::DeleteSelected()
{
    // Only the first selected row is handled.
    int current = GetNextItem(-1, LVNI_SELECTED);
    if (current < 0) return;
    DeleteItem(current);
    // After a delete, the next row moves into the index. Deleting row 2 of 5 selects the former
    // row 3; deleting the last row leaves nothing selected.
    if (current < GetItemCount()) SetItemState(current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CFilterRowList::EditSelected()
{
    int current = GetNextItem(-1, LVNI_SELECTED);
    if (current < 0) return;
    SetFocus();
    EditLabel(current);
}

void CFilterRowList::EndEditA(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOA*)nm;
    // FALSE means the control does not take the label itself; the text is set explicitly below. A
    // null pszText means the edit was cancelled, so the row is unchanged.
    if (result) *result = FALSE;
    if (info && info->item.pszText) SetItemText(info->item.iItem, 0, info->item.pszText);
}

void CFilterRowList::EndEditW(NMHDR* nm, LRESULT* result)
{
    auto* info = (NMLVDISPINFOW*)nm;
    if (result) *result = FALSE;
    if (!info || !info->item.pszText) return;
    // The first call measures the ANSI size including the terminator (length -1). The second
    // converts into a buffer of that size, and ReleaseBuffer finds the terminator.
    int n = ::WideCharToMultiByte(CP_ACP, 0, info->item.pszText, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    CString text;
    ::WideCharToMultiByte(CP_ACP, 0, info->item.pszText, -1, text.GetBuffer(n), n, nullptr, nullptr);
    text.ReleaseBuffer();
    SetItemText(info->item.iItem, 0, text);
}

// ---- The page ------------------------------------------------------------------------------

void CPopupDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_POPUP_FILTER_LIST, m_filter);
    DDX_Control(dx, IDC_POPUP_UNFILTER_LIST, m_unfilter);
    DDX_Check(dx, IDC_POPUP_KILL_POP, m_bKillPop);
    DDX_Check(dx, IDC_POPUP_KILL_AUTO, m_bKillAutoWin);
    DDX_Check(dx, IDC_POPUP_KILL_DUP, m_bKillDupWin);
    DDX_Check(dx, IDC_POPUP_KILL_LIST, m_bKillListWin);
    DDX_Check(dx, IDC_POPUP_NOT_CONFIRM, m_bNotConfirmPopupFilter);
    DDX_Check(dx, IDC_POPUP_PLAY_SOUND, m_bPlayPopupFilterSound);
    DDX_Check(dx, IDC_POPUP_FILTER_REFRESH, m_bFilterRefresh);
    DDX_Check(dx, IDC_POPUP_NOT_CLICK_DIALOG, m_bNotFilterClickDialog);
    if (dx->m_bSaveAndValidate) {
        // A bound the slider cannot show (outside 80 to 160) stays unless the slider moved.
        int position = m_nShownBound;
        DDX_Slider(dx, IDC_POPUP_BOUND, position);
        // For example, a stored 200 shows as 160. If the slider still reads 160 at OK, 200 stays;
        // if the user moved it to 140, the bound becomes 140.
        if (position != m_nShownBound) m_nPopupBound = position;
    } else {
        DDX_Slider(dx, IDC_POPUP_BOUND, m_nPopupBound);
        // Reads back where the slider actually stands after it limited the value to its range.
        if (HWND slider = ::GetDlgItem(m_hWnd, IDC_POPUP_BOUND))
            m_nShownBound = (int)::SendMessageA(slider, TBM_GETPOS, 0, 0);
    }
}

BOOL CPopupDlg::OnInitDialog()
{
    TranslateDialog(this, "DialogPopupFilter");
    // The range is set before the base OnInitDialog, so the DDX_Slider position lands inside 80 to
    // 160.
    if (HWND slider = ::GetDlgItem(m_hWnd, IDC_POPUP_BOUND)) {
        ::SendMessageA(slider, TBM_SETRANGEMIN, FALSE, kPopupBoundLow);
        ::SendMessageA(slider, TBM_SETRANGEMAX, TRUE, kPopupBoundHigh);
        ::SendMessageA(slider, TBM_SETLINESIZE, 0, kPopupBoundStep);
        ::SendMessageA(slider, TBM_SETPAGESIZE, 0, kPopupBoundStep);
        ::SendMessageA(slider, TBM_SETTICFREQ, kPopupBoundStep, 0);
    }
    CSAPrefsSubDlg::OnInitDialog();
    CStringArray texts;
    // ListToArray clears texts, so the second call does not add to the first.
    ListToArray(m_pPopFilter, texts);
    m_filter.Fill(texts);
    ListToArray(m_pPopUnFilter, texts);
    m_unfilter.Fill(texts);
    // Sets the enabled states from the check boxes that DDX has just loaded.
    OnKillPop();
    return TRUE;
}

void CPopupDlg::OnKillPop()
{
    BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_POPUP_KILL_POP) == BST_CHECKED;
    for (int id : {IDC_POPUP_KILL_AUTO, IDC_POPUP_KILL_DUP, IDC_POPUP_KILL_LIST})
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, on);
    // The lists then follow the kill-list box.
    OnKillListWin();
}

void CPopupDlg::OnKillListWin() { EnableLists(::IsDlgButtonChecked(m_hWnd, IDC_POPUP_KILL_LIST) == BST_CHECKED); }

void CPopupDlg::EnableLists(BOOL enable)
{
    for (int id : {IDC_POPUP_FILTER_LIST, IDC_POPUP_FILTER_INSERT, IDC_POPUP_FILTER_DELETE, IDC_POPUP_FILTER_EDIT,
                   IDC_POPUP_UNFILTER_LABEL, IDC_POPUP_UNFILTER_LIST, IDC_POPUP_UNFILTER_INSERT,
                   IDC_POPUP_UNFILTER_DELETE, IDC_POPUP_UNFILTER_EDIT})
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, enable);
}

void CPopupDlg::OnFilterDoubleClick(NMHDR*, LRESULT* result)
{
    m_filter.EditSelected();
    if (result) *result = 0;
}

void CPopupDlg::OnUnfilterDoubleClick(NMHDR*, LRESULT* result)
{
    m_unfilter.EditSelected();
    if (result) *result = 0;
}

void CPopupDlg::StoreLists()
{
    // Before the page window exists nothing is copied, and the frame's lists keep their entries.
    if (!m_hWnd) return;
    CStringArray rows, entries;
    m_filter.GetRows(rows);
    FilterRowsToEntries(rows, true, entries);
    ArrayToList(entries, m_pPopFilter);
    m_unfilter.GetRows(rows);
    FilterRowsToEntries(rows, true, entries);
    ArrayToList(entries, m_pPopUnFilter);
}

void CPopupDlg::OnOK()
{
    // A page never shown neither stores nor writes its lists.
    if (m_hWnd) {
        StoreLists();
        if (m_writeLists) m_writeLists();
    }
    CSAPrefsSubDlg::OnOK();
}
