/*
 * Fills a dialog's list from one of four sources, chosen by the tab control: LastVisit.ini and
 * LastClose.ini in the user folder, the frame's live tabs, or the in-memory undo-close ring. Each
 * row holds a title, an address and an image. On the open-tabs page each row is also tied to its
 * tab's frame through m_rowFrames, and RowFrame checks that frame again before use because the tab
 * may close while the dialog is up. Buttons and double-clicks open, edit, check or delete rows; on
 * the other pages opening makes new tabs, while on the open-tabs page rows select or close real
 * tabs. OK opens the checked rows and, depending on the page, saves the open tabs or writes the
 * list back into the ring.
 */
#include "session/PageManagerDlg.h"
#include "session/SessionFiles.h"
#include "tabs/UndoCloseRing.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "controls/InputDlg.h"
#include "res/addrbar_res.h"
#include "session/Sessions.h"
#include "common/FrameSeam.h"
#include "view/ChildFrame.h"
#include "view/OpenTabRequest.h"
#include "view/PlenqExplorerView.h"
#include "res/frame_res.h"
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

const int kTitleColumnWidth = 200;
// For a list 600 pixels wide the address column gets 600 - 230 = 370, leaving room beside the
// 200-pixel title column.
const int kUrlColumnMargin = 230;  // the address column fills the list less this
const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// A missing key or file yields an empty string, which the page loops treat as the end of the list;
// longer values are cut to the buffer.
CString ReadProfileText(const CString& file, const char* section, const char* key)
{
    char value[2048] = "";
    ::GetPrivateProfileStringA(section, key, "", value, sizeof value, file);
    return value;
}

// Falls back to the given text when the language file has no string for id.
CString LangText(UINT id, const char* fallback)
{
    CString text;
    if (!LoadLangString(text, id)) text = fallback;
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageManagerDlg, CDialog)
    ON_BN_CLICKED(IDC_PM_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_PM_SELECT_NONE, OnSelectNone)
    ON_BN_CLICKED(IDC_PM_OPEN_CURRENT, OnOpenCurrent)
    ON_BN_CLICKED(IDC_PM_OPEN_SELECTED, OnOpenSelected)
    ON_BN_CLICKED(IDC_PM_DELETE_CURRENT, OnDeleteCurrent)
    ON_BN_CLICKED(IDC_PM_DELETE_SELECTED, OnDeleteSelected)
    ON_BN_CLICKED(IDC_PM_EDIT_TITLE, OnEditTitle)
    ON_BN_CLICKED(IDC_PM_EDIT_URL, OnEditUrl)
    ON_BN_CLICKED(IDC_PM_WORK_OFFLINE, OnWorkOffline)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PM_TABS, OnTabChange)
    ON_NOTIFY(NM_DBLCLK, IDC_PM_LIST, OnListDoubleClick)
    ON_NOTIFY(NM_RDBLCLK, IDC_PM_LIST, OnListRightDoubleClick)
END_MESSAGE_MAP()

CPageManagerDlg::CPageManagerDlg(CSessions* sessions, int page)
    : CDialog(IDD, sessions ? sessions->Frame().GetFrameWnd() : nullptr),
      m_nPage(page >= 0 && page < kPageCount ? page : kLastVisit), m_pSessions(sessions)
{
}

BOOL CPageManagerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogPageManager");
    HWND list = ::GetDlgItem(m_hWnd, IDC_PM_LIST);
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_PM_TABS);
    // Without the list nothing else can be set up, so the dialog still opens but stays empty.
    if (!list || !m_list.SubclassWindow(list)) return TRUE;
    if (tabs) m_tabs.SubclassWindow(tabs);

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                            LVS_EX_HEADERDRAGDROP);
    RECT r;
    ::GetClientRect(list, &r);
    m_list.InsertColumn(0, LangText(IDS_PM_TITLE_COLUMN, "标题"), LVCFMT_LEFT, kTitleColumnWidth);
    // The address column's width is derived from the list's client width, so it is taken before
    // any columns exist.
    m_list.InsertColumn(1, LangText(IDS_URL_COLUMN, "URL"), LVCFMT_LEFT, (r.right - r.left) - kUrlColumnMargin);
    if (m_pSessions) {
        if (HBITMAP bitmap = m_pSessions->Frame().LoadSkinBitmap("TaskBar.bmp")) {
            // Images are 16x16 with a mask, 11 to start and growing by one; magenta pixels become
            // transparent.
            if (m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 11, 1))
                ::ImageList_AddMasked(m_images.m_hImageList, bitmap, RGB(255, 0, 255));
            ::DeleteObject(bitmap);
        }
        // The bitmap is deleted whatever happened above, because the image list keeps its own copy
        // of what it added.
        if (m_images.m_hImageList) m_list.SetImageList(&m_images, LVSIL_SMALL);
    }

    // Tab order must match the page enum, since a tab's index is used directly as m_nPage.
    static const struct { UINT id; const char* text; } pages[kPageCount] = {
        {IDS_PM_LAST_VISIT, "最后访问"},
        {IDS_PM_LAST_CLOSE, "最后关闭"},
        {IDS_PM_OPEN_TABS, "当前访问"},
        {IDS_PM_CLOSED_IN_MEMORY, "当前关闭的"},
    };
    if (m_tabs.m_hWnd) {
        for (int i = 0; i < kPageCount; ++i) m_tabs.InsertItem(i, LangText(pages[i].id, pages[i].text));
        m_tabs.SetCurSel(m_nPage);
    }
    FillPage();
    // The last visit starts fully checked, so pressing OK reopens the whole previous session.
    if (m_nPage == kLastVisit)
        for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, TRUE);

    ::CheckDlgButton(m_hWnd, IDC_PM_WORK_OFFLINE,
                     ReadRegDword(HKEY_CURRENT_USER, kInternetSettings, "GlobalUserOffline") ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CPageManagerDlg::AddRow(int position, const CString& title, const CString& url, int image)
{
    // A failed insert returns -1, and then the address is not set.
    int row = m_list.InsertItem(position, title, image);
    if (row >= 0) m_list.SetItemText(row, 1, url);
}

void CPageManagerDlg::FillPage()
{
    if (!m_list.m_hWnd) return;
    m_list.DeleteAllItems();
    // Frames from an earlier fill are dropped so that rows of another page never map to tabs.
    m_rowFrames.clear();
    const CString& folder = ProgramPaths().userFolder;
    switch (m_nPage) {
    case kLastVisit: {
        CString file = folder + "LastVisit.ini";
        // Keys are numbered without gaps; the first missing url ends the list, and the state
        // number becomes the row's image.
        for (int i = 0;; ++i) {
            CString key;
            key.Format("url%d", i);
            CString url = ReadProfileText(file, "LastVisit", key);
            if (url.IsEmpty()) break;
            key.Format("name%d", i);
            CString name = ReadProfileText(file, "LastVisit", key);
            key.Format("state%d", i);
            AddRow(i, name, url, (int)::GetPrivateProfileIntA("LastVisit", key, 0, file));
        }
        break;
    }
    case kLastClosed: {
        CString file = folder + "LastClose.ini";
        // Here the first empty name ends the list, and each row is inserted at the top, so the
        // last key in the file shows first.
        for (int n = 0;; ++n) {
            CString key;
            key.Format("name%d", n);
            CString name = ReadProfileText(file, "LastClose", key);
            if (name.IsEmpty()) break;
            key.Format("url%d", n);
            AddRow(0, name, ReadProfileText(file, "LastClose", key), kClosedImage);
        }
        break;
    }
    case kOpenTabs: {
        if (!m_pSessions) break;
        std::vector<CChildFrame*> frames;
        int count = m_pSessions->Host().TabCount();
        for (int i = 0; i < count; ++i) {
            CChildFrame* child = m_pSessions->Tabs().GetTabFrame(i);
            // A frame is used only if the host still counts it as live, and only then is its view
            // read.
            CPlenqExplorerView* view = child && m_pSessions->Host().IsLiveChildFrame(child) ? child->m_pView : nullptr;
            if (!view || view->m_bClosing || child->m_bClosing) continue;
            CString url = view->GetOwnUrl();
            if (url.IsEmpty()) continue;
            CString name = child->ShownTitle();
            // Rows are appended in strip order, so row i matches frames[i] before any sorting.
            int row = m_list.InsertItem(m_list.GetItemCount(), name, view->m_nTabImage);
            if (row < 0) continue;
            m_list.SetItemText(row, 1, url);
            frames.push_back(child);
        }
        m_list.RenumberItems();
        // Keys are the rows' fill-order positions; RowFrame finds a row's frame through that row's
        // item data.
        for (size_t i = 0; i < frames.size(); ++i) m_rowFrames[(DWORD_PTR)i] = frames[i];
        // Returns early because the list was already renumbered above.
        return;
    }
    case kClosedInMemory:
        if (m_pSessions) {
            const UndoCloseRing& ring = m_pSessions->Host().ClosedPages();
            // Walks the ring from head to tail, wrapping modulo kSlots; head equal to tail means
            // an empty ring. Each page goes on top, so the newest page shows first.
            for (int slot = ring.nHead; slot != ring.nTail; slot = (slot + 1) % UndoCloseRing::kSlots)
                AddRow(0, ring.strTitle[slot], ring.strUrl[slot], kClosedImage);
        }
        break;
    default:
        break;
    }
    m_list.RenumberItems();
}

int CPageManagerDlg::CurrentRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

CChildFrame* CPageManagerDlg::RowFrame(int row)
{
    // Only rows of the open-tabs page have entries in the map; other pages yield null.
    if (!m_pSessions || row < 0 || row >= m_list.GetItemCount()) return nullptr;
    auto found = m_rowFrames.find(m_list.GetItemData(row));
    if (found == m_rowFrames.end()) return nullptr;
    // The tab may have closed meanwhile: only a frame that still has an item counts.
    CChildFrame* frame = found->second;
    if (!m_pSessions->Host().IsLiveChildFrame(frame) || m_pSessions->Tabs().FindTabIndex(frame) < 0) return nullptr;
    return frame;
}

void CPageManagerDlg::OpenRow(int row, BOOL activate, int tabPosition)
{
    // Row -1, which is what CurrentRow gives with nothing selected, opens nothing.
    if (!m_pSessions || row < 0) return;
    CString url = m_list.GetItemText(row, 1);
    if (url.IsEmpty()) return;
    OpenTabRequest request;
    request.strText = url;
    request.bActivate = activate;
    request.nTabPosition = tabPosition;
    CChildFrame* tab = m_pSessions->Frame().OpenUrlInNewTab(request);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // The row's image is read after the tab opens; image 4 (kLockedImage) marks the new tab as
    // locked.
    if (tab && m_list.GetItem(&item) && item.iImage == kLockedImage) tab->m_bLocked = TRUE;
}

void CPageManagerDlg::OpenCheckedRows()
{
    // The open-tabs page lists tabs that are already open, so it opens nothing.
    if (!m_pSessions || m_nPage == kOpenTabs) return;
    // The checked pages go to the end of the strip, in the list's order.
    Guarded("CPageManagerDlg::OpenCheckedRows", [&] {
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (m_list.GetCheck(row)) OpenRow(row, FALSE, kNewTabAtEnd);
    });
}

void CPageManagerDlg::CloseRowTab(int row)
{
    CChildFrame* frame = RowFrame(row);
    // A tab that is already closing is left alone rather than asked to close twice.
    if (frame && !frame->m_bClosing) m_pSessions->Tabs().RequestCloseTab(frame, -1);
}

void CPageManagerDlg::OnSelectAll()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, TRUE);
}

void CPageManagerDlg::OnSelectNone()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, FALSE);
}

void CPageManagerDlg::OnOpenCurrent()
{
    int row = CurrentRow();
    if (row < 0 || !m_pSessions) return;
    // On the other pages a row is opened in a new, active tab.
    if (m_nPage != kOpenTabs) {
        OpenRow(row, TRUE);
        return;
    }
    // An open tab is shown through the strip's selection, so that a protected tab asks for
    // its password as a click on it would.
    CChildFrame* frame = RowFrame(row);
    int index = frame ? m_pSessions->Tabs().FindTabIndex(frame) : -1;
    if (index < 0) return;
    // Fails quietly when the tab has closed since the page was filled.
    m_pSessions->Host().SelectTab(index);
}

void CPageManagerDlg::OnOpenSelected()
{
    // The button does nothing on the open-tabs page, and the dialog stays open.
    if (m_nPage == kOpenTabs) return;
    OpenCheckedRows();
    EndDialog(IDCANCEL);
}

void CPageManagerDlg::OnDeleteCurrent()
{
    int row = CurrentRow();
    if (row < 0) return;
    // On the open-tabs page the row's tab is closed before its row is removed.
    if (m_nPage == kOpenTabs) CloseRowTab(row);
    DeleteRowSelectNext(m_list, row);
}

void CPageManagerDlg::OnDeleteSelected()
{
    // Closing does not remove rows, so the indices stay valid while this first pass runs.
    if (m_nPage == kOpenTabs)
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (m_list.GetCheck(row)) CloseRowTab(row);
    // Deleting from the bottom up keeps the indices of rows not yet visited unchanged.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
        if (m_list.GetCheck(row)) m_list.DeleteItem(row);
}

BOOL CPageManagerDlg::AskCellText(int column, CString& text)
{
    CInputDlg dlg(this);
    // Column 1 asks for an address; any other column asks for a title.
    dlg.m_strPrompt = column == 1 ? LangText(IDS_PM_INPUT_URL, "Input URL:") : LangText(IDS_PM_INPUT_TITLE, "输入标题:");
    dlg.m_strValue = text;
    if (dlg.DoModal() != IDOK) return FALSE;
    text = dlg.m_strValue;
    return TRUE;
}

void CPageManagerDlg::EditCell(int row, int column)
{
    // Row -1, or a row past the end, edits nothing.
    if (row < 0 || row >= m_list.GetItemCount()) return;
    CString text = m_list.GetItemText(row, column);
    if (AskCellText(column, text)) m_list.SetItemText(row, column, text);
}

void CPageManagerDlg::OnEditTitle() { EditCell(CurrentRow(), 0); }
void CPageManagerDlg::OnEditUrl() { EditCell(CurrentRow(), 1); }

void CPageManagerDlg::OnWorkOffline()
{
    CWnd* frame = m_pSessions ? m_pSessions->Frame().GetFrameWnd() : nullptr;
    // SendMessage returns only after the frame has handled the command, so the check box is then
    // set from the registry value rather than simply flipped.
    if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, ID_WORK_OFFLINE, 0);
    ::CheckDlgButton(m_hWnd, IDC_PM_WORK_OFFLINE,
                     ReadRegDword(HKEY_CURRENT_USER, kInternetSettings, "GlobalUserOffline") ? BST_CHECKED : BST_UNCHECKED);
}

void CPageManagerDlg::OnTabChange(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    int page = m_tabs.m_hWnd ? m_tabs.GetCurSel() : -1;
    // A selection of -1, or an index outside the four pages, leaves the current page as it is.
    if (page < 0 || page >= kPageCount) return;
    m_nPage = page;
    FillPage();
}

void CPageManagerDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    OnOpenCurrent();
}

void CPageManagerDlg::OnListRightDoubleClick(NMHDR* nm, LRESULT* result)
{
    if (result) *result = 0;
    const NMITEMACTIVATE* activate = (const NMITEMACTIVATE*)nm;
    LVHITTESTINFO hit = {};
    hit.pt = activate ? activate->ptAction : POINT{0, 0};
    // The subitem hit test gives both the row and the column under the click.
    int row = (int)m_list.SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)&hit);
    // A click outside any row falls back to the selected row, and then the hit's column decides
    // the field.
    if (row < 0) row = CurrentRow();
    EditCell(row, hit.iSubItem == 1 ? 1 : 0);
}

void CPageManagerDlg::OnOK()
{
    Guarded("CPageManagerDlg::OnOK", [&] {
        OpenCheckedRows();
        // On the open-tabs page OK writes the open tabs to Visiting.ini.
        if (m_pSessions && m_nPage == kOpenTabs) m_pSessions->SaveOpenTabs(TRUE);
        if (m_pSessions && m_nPage == kClosedInMemory) {
            // The list becomes the ring: the top row is the newest page.
            UndoCloseRing& ring = m_pSessions->Host().ClosedPages();
            ClearRing(ring);
            // Pushing from the bottom row upward makes the top row the last one pushed, so it
            // becomes the newest entry; edits and deletions made in the list replace the ring's
            // old contents.
            for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
                ring.Push(m_list.GetItemText(row, 1), m_list.GetItemText(row, 0));
            // The undo-close menu is rebuilt so that it shows the new ring.
            m_pSessions->BuildUndoCloseMenu();
        }
    });
    CDialog::OnOK();
}
