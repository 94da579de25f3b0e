// The main frame's commands on tabs as tabs: the tab context menu, lock, mark, password
// protection and fixed title of a tab, closing several tabs at once, switching tabs, refreshing
// or stopping every tab, the window list and the switches that steer how tabs open.
//
// A command acts on its target tab: the tab whose context menu was opened while the menu
// target (m_menuTarget) is set, else the active tab. Whatever way a command arrives, a protected tab
// that is not the one shown is never acted on (CanCommandTab): its page stays behind its
// password, and its tab is entered only through the password question of its frame.
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "controls/InputDlg.h"
#include "controls/PasswordDlg.h"
#include "controls/OwnerDrawMenu.h"
#include "res/tabs_res.h"
#include "res/session_res.h"

namespace {

// The tab image that stands for a mark. A tab whose item shows any other image counts as unmarked,
// both when a mark is toggled and when unmarked tabs are closed.
const int kTabIconMarkedImage = 10;
// Tab images of a page that is loading.
bool IsLoadingImage(int image)
{
    // Images 1 to 3 are the loading images. StopTab replaces only these, so a lock, mark or
    // protection image survives a stop.
    return image == 1 || image == 2 || image == 3;
}

// The window list: its first item and how many tabs it lists.
const int kWindowListFirstPosition = 9;
// List items are appended from position 9 on, and only the first 250 tabs get one. Each item's
// command is ID_WINDOW_LIST_FIRST plus the tab's index, so the tab's index can be read back from
// the command.
const int kWindowListMax = 250;
// The "add to group" popup of the tab menu.
const int kAddToGroupPosition = 13;

// The view of a frame that is a tab, or null.
CPlenqExplorerView* ViewOf(CChildFrame* frame)
{
    // A null frame gives null, so callers can write ViewOf(GetTabFrame(i)) with one check.
    return frame ? frame->m_pView : nullptr;
}

// Asks for a text with the prompt of string id and a preset; FALSE when cancelled.
BOOL AskText(CWnd* owner, UINT promptId, const char* fallback, CString& text)
{
    CInputDlg dialog(owner);
    // When the language string cannot be loaded, the built-in prompt text is shown instead.
    if (!LoadLangString(dialog.m_strPrompt, promptId)) dialog.m_strPrompt = fallback;
    dialog.m_strValue = text;
    // On cancel the caller's text is left as it was.
    if (dialog.DoModal() != IDOK) return FALSE;
    text = dialog.m_strValue;
    return TRUE;
}

}  // namespace

// Builds a static message map for the tab commands with no base map. ThisClass binds the entries
// to CTabs members, and the table ends with the all-zero entry where the walk through the map
// stops.
const AFX_MSGMAP* TabMenuCommandTable()
{
    typedef CTabs ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_TAB_LOCK, OnLockTab)
        ON_COMMAND(ID_TAB_LOCK_MAIN, OnLockTabMain)
        ON_COMMAND(ID_TAB_MARK, OnMarkTab)
        ON_COMMAND(ID_TAB_MARK_MAIN, OnMarkTabMain)
        ON_COMMAND(ID_TAB_MARK_ALIKE, OnMarkAlike)
        ON_COMMAND(ID_TAB_PROTECT, OnProtectTab)
        ON_COMMAND(ID_TAB_PROTECT_MAIN, OnProtectTabMain)
        ON_COMMAND(ID_TAB_FIXED_TITLE, OnFixTabTitle)
        ON_COMMAND(ID_TAB_CLOSE_OTHERS, OnCloseOtherTabs)
        ON_COMMAND(ID_TAB_CLOSE_OTHERS_MAIN, OnCloseOtherTabsMain)
        ON_COMMAND(ID_TAB_CLOSE_LEFT, OnCloseLeftTabs)
        ON_COMMAND(ID_TAB_CLOSE_RIGHT, OnCloseRightTabs)
        ON_COMMAND(ID_TAB_CLOSE_UNMARKED, OnCloseUnmarkedTabs)
        ON_COMMAND(ID_TAB_CLOSE_ALIKE_URL, OnCloseAlikeUrl)
        ON_COMMAND(ID_TAB_CLOSE_ALIKE_TITLE, OnCloseAlikeTitle)
        ON_COMMAND(ID_TAB_NEW_WINDOW, OnOpenTabAgain)
        ON_COMMAND(ID_TAB_PREVIOUS, OnPreviousTab)
        ON_COMMAND(ID_TAB_NEXT, OnNextTab)
        ON_COMMAND_RANGE(ID_TAB_NUMBER_FIRST, ID_TAB_NUMBER_LAST, OnTabNumber)
        ON_COMMAND_RANGE(ID_WINDOW_LIST_FIRST, ID_WINDOW_LIST_LAST, OnWindowListItem)
        ON_UPDATE_COMMAND_UI(ID_PAGE_MANAGER_TABS, OnUpdateWindowList)
        ON_COMMAND(ID_TAB_REFRESH_ALL, OnRefreshAllTabs)
        ON_COMMAND(ID_TAB_STOP_ALL, OnStopAllTabs)
        ON_COMMAND(ID_TAB_STOP_OPENING, OnStopOpening)
        ON_UPDATE_COMMAND_UI(ID_TAB_STOP_OPENING, OnUpdateStopOpening)
        ON_COMMAND(ID_TAB_LINK_IN_NEW, OnToggleLinkInNewWindow)
        ON_UPDATE_COMMAND_UI(ID_TAB_LINK_IN_NEW, OnUpdateLinkInNewWindow)
        ON_COMMAND(ID_TAB_NEW_TO_NEXT, OnToggleNewToNext)
        ON_UPDATE_COMMAND_UI(ID_TAB_NEW_TO_NEXT, OnUpdateNewToNext)
        {0, 0, 0, 0, 0, nullptr}};
    // The map is static, so the returned pointer stays valid for the whole run.
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// ---- The target tab and its protection ------------------------------------------------------

BOOL CTabs::CanCommandTab(int index)
{
    // An index without a frame, or an unprotected tab, passes. A protected tab passes only while
    // it is the active MDI child and not closing. Any other case shows a message and returns
    // FALSE, and every caller then stops.
    CChildFrame* frame = GetTabFrame(index);
    if (!frame || !frame->m_bProtected) return TRUE;
    if (m_host.MDIGetActive() == frame && !frame->m_bClosing) return TRUE;
    LangMessageBox(IDS_TAB_PROTECTED, MB_OK);
    return FALSE;
}

// A command from the context menu targets the tab at m_nCurSel, which OnTabRightClick set. Any
// other command targets the active child frame at its found index. index receives -1 when there is
// no frame.
CChildFrame* CTabs::GetTargetTab(int* index)
{
    const bool fromMenu = m_menuTarget.FromMenu();
    CChildFrame* frame = fromMenu ? GetTabFrame(m_nCurSel) : GetActiveChildFrame();
    int at = fromMenu ? m_nCurSel : FindTabIndex(frame);
    if (index) *index = frame ? at : -1;
    return frame;
}

// Like GetTargetTab, but returns null for a closing tab or one that CanCommandTab refuses. index
// is still filled in those cases.
CChildFrame* CTabs::GetCommandTarget(int* index)
{
    int at = -1;
    CChildFrame* frame = GetTargetTab(&at);
    if (index) *index = at;
    if (!frame || frame->m_bClosing) return nullptr;
    return CanCommandTab(at) ? frame : nullptr;
}

// ---- The tab context menu ---------------------------------------------------------------------

void CTabs::ReloadTabMenu()
{
    // The old menu's owner-draw item data is freed before the menu is destroyed. The menu is then
    // loaded again, and its items are translated and given images.
    if (m_menuTab.m_hMenu && ::IsMenu(m_menuTab.m_hMenu)) FreeOwnerDrawMenuItems(m_menuTab.m_hMenu, 0);
    m_menuTab.DestroyMenu();
    if (!m_menuTab.LoadMenu(IDR_TAB_MENU)) return;
    TranslateOwnerDrawMenu(m_menuTab.m_hMenu, "MenuTab", m_host.MenuImages());
}

LRESULT CTabs::OnTabRightClick()
{
    // The answer tells the strip whether the right click was taken here (nonzero): a taken
    // click goes no further, so no context menu of the bars follows the tab's own. Only a
    // click beside every tab is left to the default handling.
    const LRESULT taken = 1;
    // Ctrl with the right button is the strip's own click action.
    if (::GetKeyState(VK_CONTROL) < 0) return taken;
    HWND strip = Strip().GetSafeHwnd();
    // Without a strip window no tab can be hit, so the click goes to the default handling.
    if (!strip) return 0;
    POINT screen;
    ::GetCursorPos(&screen);
    POINT client = screen;
    ::ScreenToClient(strip, &client);
    int index = Strip().HitTest(client);
    // A click beside every tab stores the negative index in m_nCurSel.
    if (index < 0) {
        m_nCurSel = index;
        return 0;
    }
    // A protected tab in the background opens no menu, and the tab commands keep their target.
    if (!CanCommandTab(index)) return taken;
    // The clicked tab becomes the target that GetTargetTab reads while the menu target is set.
    m_nCurSel = index;
    CChildFrame* frame = GetTabFrame(index);
    HMENU popup = m_menuTab.m_hMenu ? ::GetSubMenu(m_menuTab.m_hMenu, 0) : nullptr;
    if (!frame || !popup) return taken;
    CPlenqExplorerView* view = ViewOf(frame);
    // Each toggle command is checked against the tab's current state, so the menu shows that
    // state.
    auto check = [popup](UINT id, int on) { ::CheckMenuItem(popup, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    check(ID_TAB_LOCK, frame->m_bLocked);
    check(ID_TAB_PROTECT, frame->m_bProtected);
    check(ID_TAB_MARK, frame->m_bMarked);
    check(ID_TAB_NO_SELF_REFRESH, view ? view->m_bNoSelfRefresh : 0);
    CMenu groups;
    // The group popup is wrapped only while it is filled and is then detached, so the CMenu
    // destructor leaves the popup in the tab menu.
    if (groups.Attach(::GetSubMenu(popup, kAddToGroupPosition))) {
        m_host.FillAddToGroupMenu(&groups, TRUE);
        groups.Detach();
    }
    // The target is set before the menu opens. The chosen command then goes to the frame window
    // and finds the clicked tab as its target.
    m_menuTarget.Set(CTabMenuTarget::kTabMenu);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, FrameWnd()->GetSafeHwnd(), nullptr);
    return taken;
}

LRESULT CTabs::OnActivateChild(WPARAM, LPARAM childFrame)
{
    CChildFrame* frame = (CChildFrame*)childFrame;
    // The LPARAM carries the frame. Only a live child frame is activated, and activation goes
    // through the MDI client.
    if (!frame || !IsLiveChildFrame(frame) || !m_host.MdiClient()) return 0;
    ::SendMessageA(m_host.MdiClient(), WM_MDIACTIVATE, (WPARAM)frame->m_hWnd, 0);
    return 0;
}

// ---- Lock, mark, protection and title -----------------------------------------------------

void CTabs::ToggleTabLock(CChildFrame* frame)
{
    CPlenqExplorerView* view = ViewOf(frame);
    // A protected tab's lock cannot be toggled, and a frame without a view has nothing to toggle.
    if (!view || frame->m_bProtected) return;
    frame->m_bLocked = !frame->m_bLocked;
    // While the page loads the image follows the load; its end shows the lock.
    if (view->m_nProgress >= 0) return;
    int index = FindTabIndex(frame);
    if (frame->m_bLocked) {
        // The image shown before the lock is saved so that unlocking restores it. The view keeps
        // the image that SetTabStateIcon returns.
        view->m_nSavedTabImage = view->m_nTabImage;
        view->m_nTabImage = SetTabStateIcon(kTabIconLocked, index, view);
    } else {
        view->m_nTabImage = SetTabStateIcon(view->m_nSavedTabImage, index, view);
    }
}

void CTabs::ToggleTabMark(CChildFrame* frame)
{
    CPlenqExplorerView* view = ViewOf(frame);
    if (!view) return;
    int index = FindTabIndex(frame);
    // A mark whose image has gone (the page loaded again) is no mark any more.
    if (frame->m_bMarked && GetTabImage(index) != kTabIconMarkedImage) frame->m_bMarked = 0;
    frame->m_bMarked = !frame->m_bMarked;
    if (frame->m_bMarked) {
        view->m_nSavedTabImage = view->m_nTabImage;
        view->m_nTabImage = SetTabStateIcon(kTabIconMarkedImage, index, view);
    } else {
        // If the saved image were the mark image itself, unmarking would show the mark again, so
        // the complete image is used instead.
        if (view->m_nSavedTabImage == kTabIconMarkedImage) view->m_nSavedTabImage = kTabIconComplete;
        view->m_nTabImage = SetTabStateIcon(view->m_nSavedTabImage, index, view);
    }
}

void CTabs::OnLockTab()
{
    if (CChildFrame* frame = GetCommandTarget(nullptr)) ToggleTabLock(frame);
}

void CTabs::OnLockTabMain()
{
    m_menuTarget.Clear();
    OnLockTab();
}

void CTabs::OnMarkTab()
{
    if (CChildFrame* frame = GetCommandTarget(nullptr)) ToggleTabMark(frame);
}

void CTabs::OnMarkTabMain()
{
    m_menuTarget.Clear();
    OnMarkTab();
}

void CTabs::OnMarkAlike()
{
    CChildFrame* target = GetCommandTarget(nullptr);
    CPlenqExplorerView* view = ViewOf(target);
    if (!view) return;
    CString text = view->m_strUrl;
    // The target's address is offered as the preset, and the user may cut it down to a part that
    // other addresses share.
    if (!AskText(FrameWnd(), IDS_PM_INPUT_URL, "Input URL:", text)) return;
    MarkTabsMatching(text);
}

void CTabs::MarkTabsMatching(const CString& text)
{
    // An empty text would match every tab.
    if (text.IsEmpty()) return;
    for (int i = TabItemCount() - 1; i >= 0; --i) {
        CChildFrame* frame = GetTabFrame(i);
        CPlenqExplorerView* view = ViewOf(frame);
        // Find is a substring match: the text "news" toggles every tab whose address contains it.
        // A tab that is already marked is therefore unmarked.
        if (view && view->m_strUrl.Find(text) >= 0) ToggleTabMark(frame);
    }
}

void CTabs::OnProtectTab()
{
    int index = -1;
    CChildFrame* frame = GetCommandTarget(&index);
    if (!frame) return;
    // The target's index becomes m_nCurSel before the dialog opens.
    m_nCurSel = index;
    ToggleTabProtection(frame, index);
}

void CTabs::OnProtectTabMain()
{
    m_menuTarget.Clear();
    OnProtectTab();
}

void CTabs::ToggleTabProtection(CChildFrame* frame, int index)
{
    CPlenqExplorerView* view = ViewOf(frame);
    CPasswordDlg dialog(FrameWnd());
    // Protecting presets the dialog with the remembered password. A cancelled dialog or an empty
    // password leaves the tab unprotected.
    if (!frame->m_bProtected) {
        dialog.m_strPassword = m_strLastPassword;
        dialog.m_bRemember = m_bRememberPassword;
        if (dialog.DoModal() != IDOK || dialog.m_strPassword.IsEmpty()) return;
        frame->m_strPassword = dialog.m_strPassword;
        frame->m_bProtected = 1;
        // m_nProtectedCount counts the protections set here. Unprotecting lowers it, but never
        // below 0.
        ++m_nProtectedCount;
        m_bRememberPassword = dialog.m_bRemember;
        if (m_bRememberPassword) m_strLastPassword = dialog.m_strPassword;
        // The protected image replaces the tab image only while the page is not loading. The image
        // it replaces is saved for the unprotect.
        if (view && view->m_nProgress < 0) {
            view->m_nSavedTabImage = view->m_nTabImage;
            view->m_nTabImage = SetTabStateIcon(kTabIconProtected, index, view);
        }
        return;
    }
    // Unprotecting asks for the tab's password again. A wrong password is reported and changes
    // nothing.
    if (dialog.DoModal() != IDOK) return;
    if (dialog.m_strPassword != frame->m_strPassword) {
        LangMessageBox(IDS_WRONG_PASSWORD, MB_OK);
        return;
    }
    frame->m_bProtected = 0;
    if (m_nProtectedCount > 0) --m_nProtectedCount;
    m_bRememberPassword = dialog.m_bRemember;
    if (m_bRememberPassword) m_strLastPassword = dialog.m_strPassword;
    // The saved image comes back only while the page is not loading.
    if (view && view->m_nProgress < 0) view->m_nTabImage = SetTabStateIcon(view->m_nSavedTabImage, index, view);
}

void CTabs::OnFixTabTitle()
{
    if (!CanCommandTab(m_nCurSel)) return;
    CChildFrame* frame = GetTabFrame(m_nCurSel);
    if (!frame) return;
    CString text = frame->m_strTitle;
    // The dialog is preset with the page title. An empty answer clears the fixed title, so the
    // page title shows again.
    if (!AskText(FrameWnd(), IDS_PM_INPUT_TITLE, "输入标题:", text)) return;
    // If Shift is down when the dialog ends, the same title is fixed on every tab.
    if (::GetKeyState(VK_SHIFT) < 0) {
        for (int i = TabItemCount() - 1; i >= 0; --i)
            if (CChildFrame* each = GetTabFrame(i)) SetFixedTitle(each, text);
    } else {
        SetFixedTitle(frame, text);
    }
}

void CTabs::SetFixedTitle(CChildFrame* frame, const CString& title)
{
    // The tab item and the frame caption both show the fixed title, or the page title when the
    // fixed title is empty. The item is looked up again by frame.
    frame->m_strFixedTitle = title;
    const CString& shown = title.IsEmpty() ? frame->m_strTitle : title;
    SetTabText(shown, FindTabIndex(frame));
    frame->SetWindowText(shown);
}

// ---- Closing several tabs -----------------------------------------------------------------

int CTabs::TabItemCount()
{
    // Gives 0 before the strip window exists.
    return Strip().TabCount();
}

void CTabs::CloseTabOfBulk(CChildFrame* frame)
{
    CPlenqExplorerView* view = ViewOf(frame);
    // Locked tabs stay whatever the bulk close; a tab on its way out is not asked again.
    if (!frame || frame->m_bLocked || frame->m_bClosing || (view && view->m_bClosing)) return;
    // The view is marked closing before the request is made.
    if (view) view->m_bClosing = 1;
    // When RequestCloseTab refuses, for example for the last tab kept while KeepOnePage is on, and
    // the frame still holds the same view, the view's closing mark is taken back.
    if (!RequestCloseTab(frame, -1) && view && frame->m_pView == view) view->m_bClosing = 0;
}

void CTabs::OnCloseOtherTabs()
{
    if (TabItemCount() <= 0) return;
    CChildFrame* kept = GetCommandTarget(nullptr);
    // Nothing closes without a command target, which means no tab, a closing tab or a protected
    // background tab.
    if (!ViewOf(kept)) return;
    if (g_bConfirmCloseAllKeepCur && LangMessageBox(IDS_CLOSE_ALL_TABS, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The loop runs from the last index down. A close done at once, when the message cannot be
    // posted, removes its item, and then only the indexes above it shift.
    for (int i = TabItemCount() - 1; i >= 0; --i) {
        CChildFrame* frame = GetTabFrame(i);
        if (frame != kept) CloseTabOfBulk(frame);
    }
}

void CTabs::OnCloseOtherTabsMain()
{
    m_menuTarget.Clear();
    OnCloseOtherTabs();
}

void CTabs::CloseTabsBeside(BOOL right)
{
    // Outside the tab menu, the active tab is the anchor and becomes m_nCurSel.
    if (!m_menuTarget.FromMenu()) {
        int active = FindTabIndex(GetActiveChildFrame());
        if (active < 0) return;
        m_nCurSel = active;
    }
    if (m_nCurSel < 0 || !GetTabFrame(m_nCurSel) || !CanCommandTab(m_nCurSel)) return;
    int target = m_nCurSel;
    // Right closes from target+1 to the last tab; left closes from 0 to target-1. With 5 tabs and
    // target 2, right closes tabs 4 then 3, and left closes tabs 1 then 0.
    int first = right ? target + 1 : 0;
    int last = right ? TabItemCount() - 1 : target - 1;
    for (int i = last; i >= first; --i) CloseTabOfBulk(GetTabFrame(i));
}

void CTabs::OnCloseLeftTabs() { CloseTabsBeside(FALSE); }
void CTabs::OnCloseRightTabs() { CloseTabsBeside(TRUE); }

void CTabs::OnCloseUnmarkedTabs()
{
    // Unmarked is judged by each item's image alone. Every tab that does not show the mark image
    // goes to CloseTabOfBulk, which keeps locked tabs.
    for (int i = TabItemCount() - 1; i >= 0; --i)
        if (GetTabImage(i) != kTabIconMarkedImage) CloseTabOfBulk(GetTabFrame(i));
}

void CTabs::CloseTabsMatching(CChildFrame* target, BOOL byTitle)
{
    CPlenqExplorerView* view = ViewOf(target);
    if (!view) return;
    // The dialog is preset with the target's page title or address, and the answer is matched as a
    // substring.
    CString text = byTitle ? target->m_strTitle : view->m_strUrl;
    if (!AskText(FrameWnd(), byTitle ? IDS_PM_INPUT_TITLE : IDS_PM_INPUT_URL, byTitle ? "输入标题:" : "Input URL:", text))
        return;
    CloseTabsContaining(text, byTitle);
}

void CTabs::CloseTabsContaining(const CString& text, BOOL byTitle)
{
    // An empty text would match every tab.
    if (text.IsEmpty()) return;
    for (int i = TabItemCount() - 1; i >= 0; --i) {
        CChildFrame* frame = GetTabFrame(i);
        CPlenqExplorerView* view = ViewOf(frame);
        if (!view) continue;
        // A title match compares against the page title, not against a fixed title.
        const CString& against = byTitle ? frame->m_strTitle : view->m_strUrl;
        if (against.Find(text) >= 0) CloseTabOfBulk(frame);
    }
}

void CTabs::OnCloseAlikeUrl()
{
    if (CChildFrame* target = GetCommandTarget(nullptr)) CloseTabsMatching(target, FALSE);
}

void CTabs::OnCloseAlikeTitle()
{
    if (CChildFrame* target = GetCommandTarget(nullptr)) CloseTabsMatching(target, TRUE);
}

void CTabs::CloseUnlockedTabs()
{
    for (int i = TabItemCount() - 1; i >= 0; --i) {
        CChildFrame* frame = GetTabFrame(i);
        CPlenqExplorerView* view = ViewOf(frame);
        if (!frame || frame->m_bLocked || frame->m_bClosing || (view && view->m_bClosing)) continue;
        if (view) view->m_bClosing = 1;
        // Works like CloseTabOfBulk, but passes the known index i to RequestCloseTab.
        if (!RequestCloseTab(frame, i) && view && frame->m_pView == view) view->m_bClosing = 0;
    }
}

void CTabs::OnOpenTabAgain()
{
    if (!CanCommandTab(m_nCurSel)) return;
    CPlenqExplorerView* view = ViewOf(GetTabFrame(m_nCurSel));
    if (!view) return;
    OpenTabRequest request;
    // The same address opens in a new tab. The tab is shown with the view mode but not activated,
    // so the current tab stays in front.
    request.nOpenMode = kOpenTabAndShow;
    request.nViewMode = kViewAddress;
    request.strText = view->m_strUrl;
    request.bActivate = FALSE;
    OpenUrlInNewTab(request);
}

// ---- Switching tabs -------------------------------------------------------------------------

void CTabs::ActivateTab(int index)
{
    CChildFrame* frame = GetTabFrame(index);
    if (!frame || frame->m_bClosing || !IsLiveChildFrame(frame)) return;
    // A protected tab asks for its password in its own activation; refused, another tab shows.
    m_host.MDIActivate(frame);
    // The selection moves only if the frame actually became active, and the index is looked up
    // again rather than reused.
    if (m_host.MDIGetActive() == frame && Strip().GetSafeHwnd()) {
        int now = FindTabIndex(frame);
        if (now >= 0) Strip().SetCurSel(now);
    }
}

int CTabs::CurrentTabIndex()
{
    return Strip().SelectedTab();
}

void CTabs::OnPreviousTab()
{
    int count = TabItemCount();
    if (count <= 0) return;
    int index = CurrentTabIndex() - 1;
    // The index wraps to the last tab. With 4 tabs and tab 0 selected, -1 becomes 3; with no
    // selection, -2 also becomes 3.
    if (index < 0) index = count - 1;
    ActivateTab(index);
}

void CTabs::OnNextTab()
{
    int index = CurrentTabIndex() + 1;
    // An index past the last tab has no frame and wraps to 0. If there is no tab at 0 either,
    // nothing happens. With 4 tabs and tab 3 selected, index 4 gives tab 0.
    if (!GetTabFrame(index)) index = 0;
    if (!GetTabFrame(index)) return;
    ActivateTab(index);
}

// Command ids map to tab indexes by their offset: ID_TAB_NUMBER_FIRST + 2 activates the third tab.
void CTabs::OnTabNumber(UINT id) { ActivateTab((int)(id - ID_TAB_NUMBER_FIRST)); }
void CTabs::OnWindowListItem(UINT id) { ActivateTab((int)(id - ID_WINDOW_LIST_FIRST)); }

void CTabs::OnUpdateWindowList(CCmdUI* ui)
{
    ui->Enable(TRUE);
    HMENU menu = ui->m_pMenu ? ui->m_pMenu->m_hMenu : nullptr;
    if (!menu) return;
    // The list is rebuilt on every update of the menu, so it follows the current tabs.
    BuildWindowList(menu);
}

void CTabs::BuildWindowList(HMENU menu)
{
    if (!menu || !::IsMenu(menu)) return;
    // Items from position 9 on belong to the previous list. Their owner-draw data is freed, and
    // then they are deleted by position, which keeps the first 9 items.
    FreeOwnerDrawMenuItems(menu, kWindowListFirstPosition);
    while (::GetMenuItemCount(menu) > kWindowListFirstPosition)
        ::DeleteMenu(menu, kWindowListFirstPosition, MF_BYPOSITION);
    m_nTabCount = TabItemCount();
    int selected = CurrentTabIndex();
    CMenu wrapper;
    wrapper.Attach(menu);
    for (int i = 0; i < m_nTabCount && i < kWindowListMax; ++i) {
        CChildFrame* frame = GetTabFrame(i);
        if (!frame) continue;
        // The shown title is shortened for the menu, and an empty title becomes about:blank.
        CString text = frame->ShownTitle();
        m_frame.CutMenuText(text);
        if (text.IsEmpty()) text = "about:blank";
        // The item object is the menu's owner-draw data. It is deleted here only if the append
        // fails; otherwise the next rebuild frees it.
        auto* item = new COwnerDrawMenuItem;
        SetOwnerDrawItemText(text, item);
        item->m_pImageList = m_host.TabStripImages();
        item->m_nImage = GetTabImage(i);
        item->m_nID = ID_WINDOW_LIST_FIRST + i;
        if (!wrapper.AppendMenu(MF_OWNERDRAW, ID_WINDOW_LIST_FIRST + i, (const char*)item)) {
            delete item;
            continue;
        }
        // The selected tab's item becomes the menu's default item.
        if (i == selected) ::SetMenuDefaultItem(menu, ID_WINDOW_LIST_FIRST + i, FALSE);
    }
    // The menu is detached so that the wrapper's destructor does not destroy the caller's menu.
    wrapper.Detach();
    m_frame.SplitMenuColumns(menu);
}

// ---- Every tab ------------------------------------------------------------------------------

void CTabs::OnRefreshAllTabs()
{
    // Every tab that has a view reloads.
    for (int i = TabItemCount() - 1; i >= 0; --i)
        if (CPlenqExplorerView* view = ViewOf(GetTabFrame(i))) view->Reload();
}

void CTabs::OnStopAllTabs()
{
    int count = TabItemCount();
    for (int i = 0; i < count; ++i) StopTab(i);
}

void CTabs::StopTab(int index)
{
    CPlenqExplorerView* view = ViewOf(GetTabFrame(index));
    if (!view) return;
    view->Stop();
    // A negative progress marks the view as not loading, which the lock and protection toggles
    // check.
    view->m_nProgress = -10;
    // Stopping the active view also resets the progress that is shown.
    if (view->m_bActive) m_nShownProgress = -1;
    // A loading image becomes the complete image on the active tab and the loaded-in-background
    // image on the others.
    if (IsLoadingImage(view->m_nTabImage))
        view->m_nTabImage =
            SetTabStateIcon(view->m_bActive ? kTabIconComplete : kTabIconLoadedInBackground, index, view);
}

BOOL CTabs::IsAnyTabLoading()
{
    // m_nTabCount is refreshed on the way. A tab counts as loading only while its progress lies
    // strictly between 0 and 100.
    m_nTabCount = TabItemCount();
    for (int i = 0; i < m_nTabCount; ++i) {
        CPlenqExplorerView* view = ViewOf(GetTabFrame(i));
        if (view && view->m_nProgress > 0 && view->m_nProgress < 100) return TRUE;
    }
    return FALSE;
}

CChildFrame* CTabs::ActivateTabShowingUrl(const CString& address)
{
    // Works only while both options are on; otherwise it returns null.
    if (!g_bKillPop || !g_bKillDupWin) return nullptr;
    // A tab already showing the address is activated and returned.
    CChildFrame* frame = GetTabFrame(m_host.FindTabByUrl(address, nullptr));
    if (!frame) return nullptr;
    m_host.MDIActivate(frame);
    return frame;
}

// ---- Switches -------------------------------------------------------------------------------

// No feature fills the queue of addresses waiting to be opened: the command stays disabled.
void CTabs::OnStopOpening() {}
void CTabs::OnUpdateStopOpening(CCmdUI* ui) { ui->Enable(FALSE); }

void CTabs::OnToggleLinkInNewWindow() { g_bLinkInNewWindow = !g_bLinkInNewWindow; }
void CTabs::OnUpdateLinkInNewWindow(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, g_bLinkInNewWindow ? 1 : 0); }

// Toggles between position modes 1 and 2; any other value becomes 1.
void CTabs::OnToggleNewToNext() { Options().m_nNewTabPos = Options().m_nNewTabPos == 1 ? 2 : 1; }
// The command is checked only while the mode is 1.
void CTabs::OnUpdateNewToNext(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_nNewTabPos == 1 ? 1 : 0); }
