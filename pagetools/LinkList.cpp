/*
 * Shows the active page's links in a modeless list window where the user can check, filter, open,
 * copy, cut and save them. CollectPageLinks fills the shared CLinkStore from the page.
 * CLinkList::OnLinkList creates the single window or reuses it, then FillRows rebuilds the list
 * view from the store through FilterLinks. The window deletes itself in PostNcDestroy and tells
 * its owner to forget it, so CLinkList checks the handle before each use. The free functions hold
 * the window-free rules, and the two static procs decide how the save and input dialogs run.
 */
#include "pagetools/LinkList.h"
#include "common/Options.h"
#include "pagetools/ToolsHost.h"
#include "common/Language.h"
#include "common/Utils.h"
#include "controls/InputDlg.h"
#include "res/addrbar_res.h"
#include "res/controls_res.h"
#include "res/session_res.h"
#include "res/options_res.h"
#include "view/PageDocument.h"
#include <time.h>
#include "common/Guard.h"

namespace {

const int kLabelWidth = 40;
const int kFieldWidth = 80;
const int kToolBarHeight = 22;

// CreateInDialog takes its count from this array's size, so rows can be added here alone.
const DialogToolButton kButtons[] = {
    {ID_LINKS_ALL, 0, "All"},          {ID_LINKS_NONE, 1, "None"},      {ID_LINKS_PREVIOUS, 2, "Previous"},
    {ID_LINKS_NEXT, 3, "Next"},        {ID_LINKS_ODD, 4, "Odd"},        {ID_LINKS_EVEN, 5, "Even"},
    {0, 0, nullptr},                   {ID_LINKS_OPEN, 6, "打开"},      {ID_LINKS_CUT, 7, "剪切"},
    {ID_LINKS_COPY, 8, "复制链接"},    {ID_LINKS_EDIT, 9, "编辑"},      {0, 0, nullptr},
    {ID_LINKS_REFRESH, 10, "刷新"},    {ID_LINKS_SAVE, 11, "保存"},     {0, 0, nullptr},
};

// Falls back to the built-in text when the language file has no string for id.
CString LangText(UINT id, const char* fallback)
{
    CString text;
    if (!LoadLangString(text, id)) text = fallback;
    return text;
}

BOOL RunLinkSaveDialog(HWND owner, const CString& filter, CString& path)
{
    return RunSaveFileDialog(owner, "", filter, path);
}

INT_PTR RunInputDialog(CInputDlg& dialog) { return dialog.DoModal(); }

}  // namespace

// SaveCheckedLinks and EditRow call these hooks instead of the dialogs directly, so replacing them
// changes how the window asks.
CLinkListDlg::SaveDialogProc CLinkListDlg::s_pfnSaveDialog = RunLinkSaveDialog;
CLinkListDlg::InputDialogProc CLinkListDlg::s_pfnInputDialog = RunInputDialog;

// ---- Rules ------------------------------------------------------------------------------------

CString EscapeLinkText(const CString& text)
{
    CString out = text;
    out.Trim();
    // Backslashes are parked as \x01 so the backslashes added by the escapes are not escaped
    // again; for example, the trimmed text it's becomes it\'s.
    out.Replace("\\", "\x01");  // kept apart while the escapes go in
    out.Replace("\n", "\\n");
    out.Replace("\r", "\\r");
    out.Replace("\"", "\\\"");
    out.Replace("'", "\\'");
    out.Replace("\x01", "\\");
    return out;
}

std::vector<size_t> FilterLinks(const std::vector<LinkRecord>& links, const CString& text, BOOL byUrl)
{
    std::vector<size_t> out;
    out.reserve(links.size());
    for (size_t i = 0; i < links.size(); ++i)
        if (text.IsEmpty() || (byUrl ? links[i].strUrl : links[i].strTitle).Find(text) >= 0) out.push_back(i);
    return out;
}

std::vector<bool> CheckedRowsAfter(LinkCheckRule rule, int count, int selected, const std::vector<bool>& current)
{
    std::vector<bool> out(current);
    // current is padded with unchecked entries or cut to count; a count of zero or below gives an
    // empty result.
    out.resize((size_t)(count > 0 ? count : 0), false);
    for (int i = 0; i < count; ++i) {
        switch (rule) {
        case kCheckAll: out[(size_t)i] = true; break;
        case kCheckNone: out[(size_t)i] = false; break;
        // Previous and Next only add checks, include the selected row, keep other rows as they
        // were, and do nothing when selected is -1.
        case kCheckPrevious: if (selected >= 0 && i <= selected) out[(size_t)i] = true; break;
        case kCheckNext: if (selected >= 0 && i >= selected) out[(size_t)i] = true; break;
        // Odd and Even count rows from one: with five rows, Odd checks indexes 0, 2 and 4 and
        // clears 1 and 3.
        case kCheckOdd: out[(size_t)i] = i % 2 == 0; break;
        case kCheckEven: out[(size_t)i] = i % 2 == 1; break;
        }
    }
    return out;
}

CString ComposeLinkCopyText(const std::vector<LinkRecord>& rows, BOOL withTitles)
{
    CString out;
    for (const LinkRecord& r : rows) {
        // Ten spaces separate a title from its address, and each row ends with CR LF.
        if (withTitles) out += r.strTitle + "          ";
        out += r.strUrl + "\r\n";
    }
    return out;
}

CString ComposeLinkSaveFile(const CString& source, const CString& timeText, const std::vector<CString>& urls)
{
    // The file holds the source line, then the time-and-count header, a tab and three line breaks,
    // then each address between a tab and a tab plus CR LF.
    CString out = source + "\r\n";
    CString head;
    head.Format("保存时间:%s\r\n共保存了%d条链接", timeText.GetString(), (int)urls.size());
    out += head + "\t\r\n\r\n\r\n";
    for (const CString& url : urls) out += "\t" + url + "\t\r\n";
    return out;
}

void CollectPageLinks(CPlenqExplorerView* view, const CString& source, CLinkStore& store)
{
    store.m_strSource = source;
    // The old links go before reading, so the store holds only this page's links, with titles
    // escaped.
    store.RemoveAll();
    for (const PageLink& link : GetPageLinks(view)) {
        LinkRecord record;
        record.strUrl = link.strUrl;
        record.strTitle = EscapeLinkText(link.strText);
        store.m_links.push_back(record);
    }
}

// ---- The window -----------------------------------------------------------------------------

CLinkListDlg::CLinkListDlg(IToolsHost& host, CLinkStore& store)
    : CDialog(IDD_LINK_LIST, host.FrameWindow()), m_host(host), m_store(store)
{
}

BOOL CLinkListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogLinkList");
    m_hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_LINK_LIST), IMAGE_ICON, 16, 16, 0);
    if (m_hIcon) SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);
    m_toolBar.CreateInDialog(this, IDC_TOOL_BAR, IDB_LINK_LIST_TOOLBAR, kButtons, (int)(sizeof kButtons / sizeof kButtons[0]));
    // The name edit and the address box sit on the toolbar, right of its last button.
    int x = m_toolBar.ButtonsRight() + 4;
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    auto label = [&](const char* text, int left) {
        // The labels are toolbar children of fixed width, given the dialog's font so they match
        // the edit and the combo box.
        HWND h = ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, left, 1, kLabelWidth, 20,
                                   m_toolBar.m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
        if (h) ::SendMessageA(h, WM_SETFONT, (WPARAM)font, TRUE);
    };
    label("Name:", x);
    m_name.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, x + kLabelWidth, 1, kFieldWidth,
                    20, m_toolBar.m_hWnd, (HMENU)(UINT_PTR)IDC_LINK_NAME);
    if (m_name.m_hWnd) m_name.SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
    x += kLabelWidth + kFieldWidth + 4;
    label("URL:", x);
    // For a drop-down combo box, the 200-pixel height sets how far its list opens.
    RECT c = {x + kLabelWidth, 0, x + kLabelWidth + kFieldWidth, 200};
    m_url.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, c, &m_toolBar, IDC_LINK_URL);
    if (m_url.m_hWnd) m_url.SendMessage(WM_SETFONT, (WPARAM)font, TRUE);

    HWND list = ::GetDlgItem(m_hWnd, IDC_LINK_LIST);
    // If subclassing fails, no columns are made, and FillRows returns early while m_list has no
    // window.
    if (list && m_list.SubclassWindow(list)) {
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                                LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
        ::SendMessageA(list, LVM_SETBKCOLOR, 0, (LPARAM)::GetSysColor(COLOR_WINDOW));
        RECT lr;
        ::GetClientRect(list, &lr);
        m_list.InsertColumn(0, LangText(IDS_PM_TITLE_COLUMN, "Title"), LVCFMT_LEFT, 150);
        // The address column takes the list's client width less 180 pixels.
        m_list.InsertColumn(1, LangText(IDS_URL_COLUMN, "URL"), LVCFMT_LEFT, (lr.right - lr.left) - 180);
    }
    Layout();
    return TRUE;
}

void CLinkListDlg::Layout()
{
    RECT r;
    if (!m_hWnd || !::GetClientRect(m_hWnd, &r)) return;
    // The toolbar runs across the top at a fixed height; the list fills the rest below a one-pixel
    // gap, with its height clamped to 0 in a tiny window.
    if (m_toolBar.m_hWnd) ::MoveWindow(m_toolBar.m_hWnd, 0, 0, r.right, kToolBarHeight, TRUE);
    if (HWND list = ::GetDlgItem(m_hWnd, IDC_LINK_LIST))
        ::MoveWindow(list, 0, kToolBarHeight + 1, r.right, r.bottom > kToolBarHeight + 1 ? r.bottom - kToolBarHeight - 1 : 0, TRUE);
}

LRESULT CLinkListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        Layout();
        return r;
    }
    // Closing destroys the modeless window, which leads to PostNcDestroy deleting this object.
    if (message == WM_CLOSE) {
        DestroyWindow();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CLinkListDlg::PostNcDestroy()
{
    if (m_hIcon) ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    // The owner forgets the pointer before the delete, and no member may be touched after it.
    if (m_pOwner) m_pOwner->Forget(this);
    delete this;
}

BOOL CLinkListDlg::PreTranslateMessage(MSG* msg)
{
    // Enter in the name edit or in any child of the URL combo box filters the list; returning TRUE
    // keeps the key from the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && (msg->hwnd == m_name.m_hWnd ||
                                                                   (m_url.m_hWnd && ::IsChild(m_url.m_hWnd, msg->hwnd)))) {
        OnEnter(msg->hwnd);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CLinkListDlg::OnEnter(HWND focus)
{
    if (focus && focus == m_name.m_hWnd) {
        // The name box filters by title, and the URL box by address.
        FillRows(m_name.GetWindowText(), FALSE);
    } else if (focus && m_url.m_hWnd && (focus == m_url.m_hWnd || ::IsChild(m_url.m_hWnd, focus))) {
        FillRows(m_url.GetWindowText(), TRUE);
    } else {
        // Enter elsewhere: the store is emptied and the window closes.
        m_store.RemoveAll();
        DestroyWindow();
    }
}

// OK goes down the same path, keyed by whichever window has the focus.
void CLinkListDlg::OnOK() { OnEnter(::GetFocus()); }

void CLinkListDlg::FillRows(const CString& filter, BOOL byUrl)
{
    if (!m_list.m_hWnd) return;
    // Redraw stays off during the rebuild, and LVM_SETITEMCOUNT sizes the list for the rows to
    // come.
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    m_list.DeleteAllItems();
    std::vector<size_t> shown = FilterLinks(m_store.m_links, filter, byUrl);
    m_list.SendMessage(LVM_SETITEMCOUNT, (WPARAM)shown.size());
    int row = 0;
    for (size_t index : shown) {
        const LinkRecord& record = m_store.m_links[index];
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<char*>(record.strTitle.GetString());
        item.lParam = row;
        int at = m_list.InsertItem(&item);
        if (at >= 0) m_list.SetItemText(at, 1, record.strUrl);
        ++row;
    }
    // The list is re-sorted with its current column and order, unless those are column 0 and
    // descending.
    if (m_list.m_nSortColumn > 0 || m_list.m_bAscending) m_list.SortByColumn(m_list.m_nSortColumn, m_list.m_bAscending);
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(m_list.m_hWnd, nullptr, TRUE);
    UpdateTitle();
}

void CLinkListDlg::UpdateTitle()
{
    CString title;
    // The title shows the rows shown over the links stored, then the source address.
    title.Format("%s%d/%d  链接地址:%s", LangText(IDS_LINK_LIST_TITLE, "Link List - Current/Total: ").GetString(),
                 m_list.m_hWnd ? m_list.GetItemCount() : 0, (int)m_store.m_links.size(), m_store.m_strSource.GetString());
    SetWindowText(title);
}

std::vector<LinkRecord> CLinkListDlg::ChosenRows(BOOL selectedWhenNone)
{
    std::vector<LinkRecord> rows;
    int count = m_list.GetItemCount();
    // Checked rows come first; only when none is checked and selectedWhenNone is set does the
    // single selected row count. Rows are read from the list view, not the store.
    for (int i = 0; i < count; ++i)
        if (m_list.GetCheck(i)) rows.push_back({m_list.GetItemText(i, 0), m_list.GetItemText(i, 1)});
    if (rows.empty() && selectedWhenNone) {
        int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0) rows.push_back({m_list.GetItemText(selected, 0), m_list.GetItemText(selected, 1)});
    }
    return rows;
}

void CLinkListDlg::Check(LinkCheckRule rule)
{
    int count = m_list.GetItemCount();
    std::vector<bool> current((size_t)count);
    for (int i = 0; i < count; ++i) current[(size_t)i] = m_list.GetCheck(i) != FALSE;
    std::vector<bool> next = CheckedRowsAfter(rule, count, m_list.GetNextItem(-1, LVNI_SELECTED), current);
    // Only rows whose state changes get SetCheck.
    for (int i = 0; i < count; ++i)
        if (next[(size_t)i] != current[(size_t)i]) m_list.SetCheck(i, next[(size_t)i]);
}

void CLinkListDlg::OpenRows()
{
    // Each chosen row opens in its own tab.
    for (const LinkRecord& r : ChosenRows(TRUE)) m_host.OpenInNewTab(r.strUrl);
}

void CLinkListDlg::CutRows()
{
    bool removed = false;
    // Deleting from the bottom keeps the indexes still to visit valid; with nothing checked, the
    // selected row goes instead. Rows leave only the list, so m_store and the title's total are
    // unchanged.
    for (int i = m_list.GetItemCount() - 1; i >= 0; --i) {
        if (!m_list.GetCheck(i)) continue;
        m_list.DeleteItem(i);
        removed = true;
    }
    if (!removed) {
        int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0) m_list.DeleteItem(selected);
    }
    m_list.RenumberItems();
    UpdateTitle();
}

void CLinkListDlg::CopyRows(BOOL withTitles)
{
    std::vector<LinkRecord> rows = ChosenRows(TRUE);
    // With nothing chosen, the clipboard is left as it is.
    if (rows.empty()) return;
    SetClipboardText(ComposeLinkCopyText(rows, withTitles));
}

void CLinkListDlg::EditRow(int row, int column)
{
    // Rows out of range, including -1 for no selection, are ignored; column 0 edits the title, and
    // any other column the address.
    if (row < 0 || row >= m_list.GetItemCount()) return;
    CInputDlg dialog(this);
    dialog.m_strPrompt = column == 0 ? LangText(IDS_PM_INPUT_TITLE, "输入标题:") : LangText(IDS_PM_INPUT_URL, "Input URL:");
    dialog.m_strValue = m_list.GetItemText(row, column == 0 ? 0 : 1);
    s_pfnInputDialog(dialog);
}

void CLinkListDlg::SaveCheckedLinks()
{
    // An empty list shows a message instead of the save dialog.
    if (m_list.GetItemCount() == 0) {
        ShowMessageBox("链接列表为空，不能保存");
        return;
    }
    CString filter;
    LoadLangString(filter, IDS_TEXT_FILE_FILTER);
    CString path;
    // Cancelling, or an empty path, returns without writing.
    if (!s_pfnSaveDialog(m_hWnd, filter, path) || path.IsEmpty()) return;
    std::vector<CString> urls;
    // Only checked rows are saved, with no fall back to the selection, so the count may be 0.
    for (const LinkRecord& r : ChosenRows(FALSE)) urls.push_back(r.strUrl);
    char timeText[64] = "";
    time_t now = time(nullptr);
    // timeText stays empty when localtime fails.
    if (struct tm* local = localtime(&now)) strftime(timeText, sizeof timeText, "%Y年%m月%d日 %H:%M:%S", local);
    if (!WriteTextToFile(path, ComposeLinkSaveFile(m_store.m_strSource, timeText, urls))) {
        ShowMessageBox("打开文件错误!");
        return;
    }
    CString done;
    done.Format("共保存了%d条链接,文件保存在:%s", (int)urls.size(), path.GetString());
    ShowMessageBox(done);
}

BOOL CLinkListDlg::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    // A pick from the URL drop-down puts its text in the combo box and filters the list by
    // address.
    if (extra == nullptr && nID == IDC_LINK_URL && nCode == CBN_SELENDOK) {
        int index = m_url.GetCurSel();
        if (index >= 0) {
            CString text;
            m_url.GetLBText(index, text);
            m_url.SetWindowText(text);
            FillRows(text, TRUE);
        }
        return TRUE;
    }
    // Only plain commands reach the switch; notifications and other routing go to the base.
    if (nCode != CN_COMMAND || extra != nullptr) return CDialog::OnCmdMsg(nID, nCode, extra, result);
    try {
        switch (nID) {
        case ID_LINKS_ALL: Check(kCheckAll); return TRUE;
        case ID_LINKS_NONE: Check(kCheckNone); return TRUE;
        case ID_LINKS_PREVIOUS: Check(kCheckPrevious); return TRUE;
        case ID_LINKS_NEXT: Check(kCheckNext); return TRUE;
        case ID_LINKS_ODD: Check(kCheckOdd); return TRUE;
        case ID_LINKS_EVEN: Check(kCheckEven); return TRUE;
        case ID_LINKS_OPEN: OpenRows(); return TRUE;
        case ID_LINKS_CUT: CutRows(); return TRUE;
        // Holding Ctrl while copying adds the titles.
        case ID_LINKS_COPY: CopyRows((::GetKeyState(VK_CONTROL) & 0x8000) != 0); return TRUE;
        case ID_LINKS_EDIT: EditRow(m_list.GetNextItem(-1, LVNI_SELECTED), 1); return TRUE;
        case ID_LINKS_REFRESH:
            // Refresh asks the frame to run ID_LINK_LIST again.
            if (CWnd* frame = m_host.FrameWindow()) frame->SendMessage(WM_COMMAND, ID_LINK_LIST, 0);
            return TRUE;
        case ID_LINKS_SAVE: SaveCheckedLinks(); return TRUE;
        }
    } catch (...) {
        ReportCurrentException("CLinkListDlg::OnCmdMsg");
        return TRUE;
    }
    return CDialog::OnCmdMsg(nID, nCode, extra, result);
}

BOOL CLinkListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LINK_LIST) {
        if (header->code == NM_DBLCLK) {
            // A double-click opens the row's address from column 1 in a new tab; a right
            // double-click edits the cell that was hit.
            int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
            if (row >= 0) m_host.OpenInNewTab(m_list.GetItemText(row, 1));
            return TRUE;
        }
        if (header->code == NM_RDBLCLK) {
            const NMITEMACTIVATE* hit = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            EditRow(hit->iItem, hit->iSubItem);
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// ---- The feature ----------------------------------------------------------------------------

CLinkList::~CLinkList()
{
    // Destroying the window runs PostNcDestroy, which deletes the dialog.
    if (CLinkListDlg* dlg = Window()) dlg->DestroyWindow();
}

// The dialog is returned only while its window still exists.
CLinkListDlg* CLinkList::Window() const { return m_pDlg && ::IsWindow(m_pDlg->m_hWnd) ? m_pDlg : nullptr; }

void CLinkList::OnLinkList()
{
    // With no active page nothing happens; otherwise the store is refilled every time, even when
    // the window is already open.
    if (!m_host.HasActivePage()) return;
    CollectPageLinks(m_host.ActivePageView(), m_host.GetActivePageUrl(), m_store);
    CLinkListDlg* dlg = Window();
    if (!dlg) {
        dlg = new CLinkListDlg(m_host, m_store);
        dlg->m_pOwner = this;
        // When Create fails no window exists to reach PostNcDestroy, so the object is deleted
        // here.
        if (!dlg->Create(IDD_LINK_LIST, m_host.FrameWindow())) {
            delete dlg;
            return;
        }
        m_pDlg = dlg;
        int top = ReadOptionInt("LinkList", "top");
        int left = ReadOptionInt("LinkList", "left");
        int width = ReadOptionInt("LinkList", "width");
        int height = ReadOptionInt("LinkList", "height");
        // The last saved place comes from the options; a width of -1 opens the window maximized.
        if (width == -1) {
            dlg->ShowWindow(SW_SHOWMAXIMIZED);
        } else {
            ::SetWindowPos(dlg->m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER);
        }
    }
    // A minimized window is restored, a maximized one is left as it is, and any other is shown.
    if (dlg->IsIconic()) dlg->ShowWindow(SW_RESTORE);
    else if (!dlg->IsZoomed()) dlg->ShowWindow(SW_SHOW);
    dlg->FillRows();
}
