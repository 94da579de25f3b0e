/*
 * Provides a side-bar panel that shows a folder tree under a file-filter combo box with a
 * one-button toolbar. The panel owns the pane window: Create makes it, and Load starts the tree
 * fill on a worker thread, which passes back through the panel pointer. The thread fills the tree
 * under a window-update lock and sets m_hFillDone when it ends. StopFill asks the tree to stop and
 * waits for that event. The destructors, OnDestroy, Clear and each refill call StopFill before the
 * tree's items or windows go. Applying a filter refills the tree on the UI thread and reselects
 * the path that was selected before.
 */
#include "favorites/FolderPanel.h"
#include "common/Language.h"
#include "res/resource.h"
#include <shellapi.h>
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

const UINT kPaneId = 100;
const UINT kTreeId = 100;
const UINT kFilterId = 101;
const UINT kApplyFilterCommand = 1;
const int kButtonArea = 21;  // the width left of the combo box for the button, and the tree's top

// The filter entries of the combo box, in this order.
const char* const kFilterChoices[] = {
    "*.htm;*.html;*.shtm;*.shtml;*.mht;*.txt;", "*.txt;", "*.htm;*.html;", "*.c;*.cpp;*.h;",
    "*.bmp;*.jpg;*.gif;*.png;", "*.*",
};

// The system's one window-update lock on a window for a scope (nothing when another window
// holds it).
class UpdateLock
{
public:
    // LockWindowUpdate fails while another window holds the lock. The destructor then does
    // nothing.
    explicit UpdateLock(HWND wnd) : m_locked(wnd && ::LockWindowUpdate(wnd)) {}
    ~UpdateLock()
    {
        if (m_locked) ::LockWindowUpdate(nullptr);
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    BOOL m_locked;
};

}  // namespace

// ---- The fill thread ----------------------------------------------------------------------

UINT FolderFillThreadProc(LPVOID param)
{
    // param is the panel passed by StartFill.
    CFolderPaneWnd& pane = static_cast<CFolderPanel*>(param)->m_wndPane;
    // The owner waits for this event before the pane goes: set last, however the fill ends.
    struct Done
    {
        HANDLE event;
        ~Done() { ::SetEvent(event); }
    } done = {pane.m_hFillDone};

    // COM is released only when initialization succeeded, including the already-initialized
    // result.
    HRESULT com = ::CoInitialize(nullptr);
    Guarded("FolderFillThreadProc", [&] {
        UpdateLock lock(pane.m_hWnd);
        pane.m_wndTree.FillTree();
        // The saved path is not selected when a stop was requested during the fill.
        if (!pane.m_strSelectOnFill.IsEmpty() && !pane.m_wndTree.IsStopping())
            pane.m_wndTree.SelectPath(pane.m_strSelectOnFill);
    });
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 0;
}

// ---- The pane window ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFolderPaneWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(kApplyFilterCommand, OnApplyFilter)
    ON_CBN_SELCHANGE(kFilterId, OnFilterSelChange)
    ON_NOTIFY(TTN_GETDISPINFOA, kApplyFilterCommand, OnToolTipTextA)
    ON_NOTIFY(TTN_GETDISPINFOW, kApplyFilterCommand, OnToolTipTextW)
END_MESSAGE_MAP()

CFolderPaneWnd::~CFolderPaneWnd()
{
    // The fill thread is stopped before any window it works on is destroyed.
    StopFill();
    // The children go first, while the pane still takes the tree's notifications.
    if (m_hWnd) DestroyWindow();
}

int CFolderPaneWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (Default() == -1) return -1;
    RECT none = {0, 0, 0, 0};
    if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                              TVS_SHOWSELALWAYS | TVS_TRACKSELECT,
                          none, this, kTreeId))
        return -1;
    // m_hOwner is set to the pane window.
    m_wndTree.m_hOwner = m_hWnd;
    // The tree's tooltips are made topmost without moving, sizing or activating them.
    if (HWND tips = m_wndTree.GetToolTips())
        ::SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (!m_wndFilter.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_LOWERCASE, none,
                            this, kFilterId))
        return -1;
    // The combo box uses the tree's font.
    m_wndFilter.SendMessage(WM_SETFONT, m_wndTree.SendMessage(WM_GETFONT), FALSE);
    for (const char* choice : kFilterChoices) m_wndFilter.AddString(choice);

    if (!m_wndToolBar.Create(WS_CHILD | WS_VISIBLE | CCS_TOP | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER |
                                 TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS,
                             none, this, AFX_IDW_TOOLBAR))
        return -1;
    m_wndToolBar.SetBitmapSize(SIZE{13, 15});
    // Images are 13 px wide. Magenta pixels are transparent.
    if (m_images.Create(IDB_FOLDER_REFRESH, 13, 1, RGB(255, 0, 255))) m_wndToolBar.SetImageList(&m_images);
    TBBUTTON button = {};
    button.iBitmap = 0;
    button.idCommand = kApplyFilterCommand;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    button.iString = -1;
    m_wndToolBar.AddButtons(1, &button);
    return 0;
}

void CFolderPaneWnd::OnSize(UINT type, int cx, int cy)
{
    // The height of 150 includes the drop-down list.
    if (m_wndFilter.m_hWnd) m_wndFilter.MoveWindow(0, 1, cx - kButtonArea, 150);
    if (m_wndToolBar.m_hWnd) m_wndToolBar.MoveWindow(cx - kButtonArea, 1, 23, 23);
    if (m_wndTree.m_hWnd) m_wndTree.MoveWindow(0, kButtonArea, cx, cy - kButtonArea);
}

void CFolderPaneWnd::OnDestroy()
{
    StopFill();
    if (m_wndTree.m_hWnd) m_wndTree.DeleteAllItems();
    Default();
}

void CFolderPaneWnd::OnToolTipTextA(NMHDR* nm, LRESULT* result)
{
    // The buffer is static because the tooltip reads lpszText after the handler returns. Text
    // longer than 79 characters is cut off.
    static char text[80];
    CString tip;
    tip.LoadString(IDS_FOLDER_REFRESH);
    lstrcpynA(text, tip, sizeof text);
    ((NMTTDISPINFOA*)nm)->lpszText = text;
    *result = 0;
}

void CFolderPaneWnd::OnToolTipTextW(NMHDR* nm, LRESULT* result)
{
    static wchar_t text[80];
    CString tip;
    tip.LoadString(IDS_FOLDER_REFRESH);
    text[0] = 0;
    ::MultiByteToWideChar(CP_ACP, 0, tip, -1, text, 80);
    text[79] = 0;
    ((NMTTDISPINFOW*)nm)->lpszText = text;
    *result = 0;
}

void CFolderPaneWnd::StartFill()
{
    SHFILEINFOA info = {};
    // The shell's small-icon image list is obtained through a drive path, so the tree can use
    // system icon indexes.
    HIMAGELIST system =
        (HIMAGELIST)::SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (system) m_wndTree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)system);
    m_wndFilter.SetWindowText(m_wndTree.m_strFilter);

    // Any running fill is stopped first, so at most one fill thread is running.
    StopFill();
    m_strSelectOnFill = ProgramPaths().saveFolder;
    // A manual-reset event stays set after the thread ends, so both IsFilling and StopFill see
    // that the fill has finished.
    m_hFillDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Without a thread, nothing would ever set the event, so the handle is dropped and StopFill
    // returns at once.
    if (m_hFillDone && !AfxBeginThread(FolderFillThreadProc, m_pPanel, THREAD_PRIORITY_NORMAL)) {
        ::CloseHandle(m_hFillDone);
        m_hFillDone = nullptr;
    }
}

void CFolderPaneWnd::StopFill()
{
    if (!m_hFillDone) return;
    m_wndTree.RequestStop();
    // The thread may be waiting for the tree to take a message: keep taking them.
    for (;;) {
        // WAIT_OBJECT_0 + 1 means a message was sent to this thread. Peeking with
        // PM_QS_SENDMESSAGE delivers it, so the thread's calls into the tree can return.
        DWORD r = ::MsgWaitForMultipleObjects(1, &m_hFillDone, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ::CloseHandle(m_hFillDone);
    m_hFillDone = nullptr;
    // The stop request is cleared, so the next fill runs to completion.
    m_wndTree.ClearStop();
}

BOOL CFolderPaneWnd::IsFilling() const
{
    return m_hFillDone && ::WaitForSingleObject(m_hFillDone, 0) == WAIT_TIMEOUT;
}

void CFolderPaneWnd::OnApplyFilter()
{
    // The selected path is taken before the tree is emptied. Without a selection, nothing is
    // refiltered.
    CString path = m_wndTree.GetItemPath(m_wndTree.GetSelectedItem());
    if (path.IsEmpty()) return;
    StopFill();
    UpdateLock lock(m_hWnd);
    CString filter = m_wndFilter.GetWindowText();
    // A typed filter gets the trailing ';' the listed choices have, so "*.log" becomes "*.log;".
    if (!filter.IsEmpty() && filter.Right(1) != ";") filter += ';';
    m_wndTree.m_strFilter = filter;
    m_wndTree.DeleteAllItems();
    // Unlike StartFill, this fill runs on the UI thread, under the pane's update lock.
    m_wndTree.FillTree();
    m_wndTree.SelectPath(path);
}

void CFolderPaneWnd::OnFilterSelChange()
{
    CString choice;
    int index = m_wndFilter.GetCurSel();
    // On a selection change the edit text still holds the old value, so it is copied from the list
    // before applying.
    if (index < 0 || m_wndFilter.GetLBText(index, choice) < 0) return;
    m_wndFilter.SetWindowText(choice);
    OnApplyFilter();
}

// ---- The panel ----------------------------------------------------------------------------

CFolderPanel::~CFolderPanel()
{
    // The fill is stopped and the tree emptied before the pane window is destroyed.
    Clear();
    if (m_wndPane.m_hWnd) m_wndPane.DestroyWindow();
}

void CFolderPanel::Clear()
{
    m_wndPane.StopFill();
    if (m_wndPane.m_wndTree.m_hWnd) m_wndPane.m_wndTree.DeleteAllItems();
}

void CFolderPanel::Load()
{
    if (m_wndPane.m_hWnd) m_wndPane.StartFill();
}

BOOL CFolderPanel::Create(CWnd* sideBar)
{
    // The fill thread reaches the pane through this pointer.
    m_wndPane.m_pPanel = this;
    return m_wndPane.Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)), "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, sideBar, kPaneId);
}

CString CFolderPanel::GetTitle()
{
    CString title;
    LoadLangString(title, IDS_FOLDER_PANEL);
    return title;
}

CSideBarPanel* NewFolderPanel()
{
    return new CFolderPanel;
}
