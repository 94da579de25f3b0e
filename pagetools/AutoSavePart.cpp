/*
 * Saves a tab's page without asking for a file name, into a folder chosen by category, date and
 * site. AutoSavePage works out the name and folder and creates the folder. StorePage then saves by
 * the options' save type: directly into a free path, through the saver's whole-content save, or
 * through the control's own save-as dialog driven by keys. For that dialog, a CBT hook on the
 * current thread spots the dialog's activation and a 100 ms timer types the keys SaveDialogKeys
 * chose. The one DialogKeys record on the caller's stack is shared with both callbacks through
 * s_pCurrent.
 */
#include "pagetools/AutoSavePart.h"
#include "pagetools/AutoSaveRules.h"
#include "pagetools/PageToolsHost.h"
#include "pagetools/SortSaveDlg.h"
#include "common/Options.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "common/Utils.h"
#include "res/pagetools_res.h"
#include "view/ChildFrame.h"
#include "view/PageDocument.h"
#include "view/PlenqExplorerView.h"
#include "view/SaveContent.h"
#include "view/SaveNames.h"
#include "pagetools/SaveSendPart.h"

namespace {

const int kSavedStateIcon = 7;
const int kLogKindSavedPage = 12;
const int kMenuSavePosition = 7;
const int kMaxCategories = 256;
const int kDialogKeyWaits = 30;  // ticks of 100 ms

// The default of g_pfnRunSortSaveDialog: the modal dialog's result.
INT_PTR RunSortSaveDialog(CSortSaveDlg& dialog) { return dialog.DoModal(); }

// The keys of one automatic save through the control's save dialog: they go only to a
// dialog this thread opens while the save command runs, one key at a time, each key down with
// its key up, and only while that dialog is still open and has the keyboard (a dialog that
// closes before the last key gets no more, and nothing else gets the rest).
struct DialogKeys
{
    // The save in progress, the only way the hook and timer callbacks reach it; it is null outside
    // SaveThroughControlDialog.
    static DialogKeys* s_pCurrent;
    HHOOK hook = nullptr;
    HWND dialog = nullptr;
    UINT_PTR timer = 0;
    BYTE keys[16] = {};
    int count = 0;
    int next = 0;   // the next key to send
    int waits = 0;  // ticks spent waiting for the dialog to have the keyboard
    // Set once at least one key has reached the dialog; it becomes SaveThroughControlDialog's
    // result.
    BOOL sent = FALSE;
};
DialogKeys* DialogKeys::s_pCurrent = nullptr;

void StopDialogKeys(DialogKeys* state)
{
    if (state->timer) ::KillTimer(nullptr, state->timer);
    // Zeroed so that a second stop does not kill the timer id again.
    state->timer = 0;
}

void CALLBACK SendDialogKeys(HWND, UINT, UINT_PTR timer, DWORD)
{
    DialogKeys* state = DialogKeys::s_pCurrent;
    // A tick from a timer of an earlier save, or after the save ended, only kills that timer.
    if (!state || state->timer != timer) {
        ::KillTimer(nullptr, timer);
        return;
    }
    // The keys go to whatever window has the keyboard: only while it is the dialog.
    const bool exists = state->dialog && ::IsWindow(state->dialog) && ::IsWindowVisible(state->dialog);
    const bool active = exists && ::GetForegroundWindow() == state->dialog;
    // Before the first key only, the dialog gets up to 30 ticks, about three seconds, to take the
    // foreground, asked for again at each tick; after that, or once a key has gone, a dialog
    // without the keyboard ends the sending.
    if (state->dialog && ::IsWindow(state->dialog) && !active && state->next == 0 && ++state->waits < kDialogKeyWaits) {
        ::SetForegroundWindow(state->dialog);
        return;  // not yet: the dialog is still coming up
    }
    if (!active || state->next >= state->count) {
        // The dialog took the keys it needed (or closed on one of them): the save went on.
        if (state->next > 0) state->sent = TRUE;
        StopDialogKeys(state);
        return;
    }
    INPUT pair[2] = {};
    pair[0].type = INPUT_KEYBOARD;
    // Each tick sends one key with its press and release together, so the dialog can react before
    // the next key.
    pair[0].ki.wVk = state->keys[state->next++];
    pair[1] = pair[0];
    pair[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, pair, sizeof(INPUT));
    if (state->next >= state->count) {
        state->sent = TRUE;
        StopDialogKeys(state);
    }
}

LRESULT CALLBACK WatchForSaveDialog(int code, WPARAM wParam, LPARAM lParam)
{
    DialogKeys* state = DialogKeys::s_pCurrent;
    // Only the first window activated after the save starts is considered; a later one never
    // replaces it.
    if (code == HCBT_ACTIVATE && state && !state->dialog) {
        char name[16] = "";
        ::GetClassNameA((HWND)wParam, name, sizeof name);
        // Only a window of the standard dialog class counts; other activations pass on untouched.
        if (strcmp(name, "#32770") == 0) {
            state->dialog = (HWND)wParam;
            // A thread timer with no window; its callback runs in the message loop of the modal
            // dialog.
            state->timer = ::SetTimer(nullptr, 0, 100, SendDialogKeys);
        }
    }
    return ::CallNextHookEx(state ? state->hook : nullptr, code, wParam, lParam);
}

}  // namespace

SortSaveDialogProc g_pfnRunSortSaveDialog = RunSortSaveDialog;

BOOL CAutoSavePart::AutoSavePage(CPlenqExplorerView* view)
{
    // Without a save folder (the start has not set it) nothing is stored.
    if (!view || m_host.SaveFolder().IsEmpty()) return FALSE;
    CFrameOptions& o = m_host.Options();
    // The view's stored address is preferred; the control's location is read only when it is
    // empty.
    const CString address = view->m_strUrl.IsEmpty() ? view->GetLocationURL() : view->m_strUrl;
    CChildFrame* frame = view->GetChildFrame();
    const CString title = frame ? frame->m_strTitle : CString();
    CString extension;
    CString fileName = GetAutoSaveFileName(address, title, o.m_bNameByTitle, extension);
    CString category;

    if (view->m_bSortSave) {
        // Cleared before the dialog, so a cancel does not leave the next save sorted.
        view->m_bSortSave = 0;
        BOOL skip = SkipsSortSaveDialog(o.m_bShowSortSaveDlg, m_host.IsKeyDown(VK_MENU));
        // Even when Alt and the option say skip, the dialog shows if no category is stored yet.
        if (skip && !o.m_strSortSaveFolder.IsEmpty()) {
            category = o.m_strSortSaveFolder;
        } else {
            CSortSaveDlg dialog(m_host.SortSaveFolder(), o);
            dialog.m_strUrl = address;
            dialog.m_strTitle = title;
            dialog.m_bNameByTitle = o.m_bNameByTitle ? TRUE : FALSE;
            dialog.m_strFileName = fileName;
            dialog.m_strCategory = o.m_strSortSaveFolder;
            // A missing runner counts as a cancel: nothing is saved.
            if (!g_pfnRunSortSaveDialog || g_pfnRunSortSaveDialog(dialog) != IDOK) return FALSE;
            fileName = MakeSafeFileName(dialog.m_strFileName);
            category = dialog.m_strCategory;
            // The chosen category becomes the default for the next sorted save.
            o.m_strSortSaveFolder = category;
        }
    } else if (o.m_bSavePageByDate) {
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        // Not sorted: with dating on, the folder is named by today's date; otherwise the category
        // stays empty and the plain save folder is used.
        category = DateCategoryName(now);
    }
    CString name = fileName;
    // StorePage adds the extension itself, so a name already ending in it loses it: "news.htm"
    // with ".htm" becomes "news". The name is cut only when something is left of it.
    if (name.GetLength() > extension.GetLength() && name.Right(extension.GetLength()).CompareNoCase(extension) == 0)
        name = name.Left(name.GetLength() - extension.GetLength());
    if (name.IsEmpty()) name = "_";

    const CString folder =
        AutoSaveFolder(m_host.SaveFolder(), m_host.SortSaveFolder(), category, o.m_bCateWithSite, address);
    // The whole chain is created, since the category and site folders may be new.
    CreateDirectoryChain(folder);
    m_strCurrentSaveFolder = folder;

    CString logTarget;
    if (!StorePage(view, o.m_nAutoSave, address, folder, name, extension, logTarget)) return FALSE;
    if (view) view->m_nTabImage = m_tabs.SetTabStateIcon(kSavedStateIcon, view->GetTabIndex(), view);
    CString line;
    // A built-in text is used when the language file has no such string.
    if (!LoadLangString(line, IDS_AUTO_SAVE_LOG)) line = "保存页面为 => ";
    m_host.AddFilterLogLine(line + logTarget + " <= " + address, kLogKindSavedPage);
    return TRUE;
}

BOOL CAutoSavePart::StorePage(CPlenqExplorerView* view, int saveType, const CString& address, const CString& folder,
                              const CString& name, const CString& extension, CString& logTarget)
{
    // The folder is what gets logged unless case 2 sets a file path.
    logTarget = folder;
    switch (saveType) {
    case 2: {
        CString target = FreeSavePath(folder, name, extension);
        // Pictures come from the browser cache when they are there; any other extension is saved
        // from the page document.
        if (IsImageFileName(extension)) {
            if (!CopyFromUrlCache(address, target)) {
                // Not in the cache: the picture is copied from its own address, taken as a
                // local file, and both the address and the name are percent-decoded.
                CString source = address;
                UnescapeUrl(source);
                if (strncmp(source, "file:///", 8) == 0) source = source.Mid(8);
                // A new free path is taken, since the name may change once decoded.
                target = FreeSavePath(folder, UncachedPictureName(name), extension);
                ::CopyFileA(source, target, TRUE);
            }
        } else {
            SavePageDocumentToFile(view, target);
        }
        logTarget = target;
        // Success is judged by the target file existing, not by the result of the copy or save
        // call.
        return PathExists(target);
    }
    case 3:
        // Local file addresses use the dialog with the keys of save type 0; other addresses go to
        // the saver together with the folder.
        if (strncmp(address, "file:", 5) == 0) return SaveThroughControlDialog(view, 0, folder);
        return m_saver.SaveWholeContent(view, &folder);
    case 0:
    case 1:
    case 4:
    case 5:
        return SaveThroughControlDialog(view, saveType, folder);
    default:
        return FALSE;
    }
}

BOOL CAutoSavePart::SaveThroughControlDialog(CPlenqExplorerView* view, int saveType, const CString& folder)
{
    DialogKeys state;
    state.count = SaveDialogKeys(saveType, state.keys, sizeof state.keys);
    // No keys means the type has no dialog sequence; a set s_pCurrent means a dialog save is
    // already running, and nesting would overwrite its shared state.
    if (state.count == 0 || DialogKeys::s_pCurrent) return FALSE;
    // The browser control's save dialog is pointed at the target folder through the Internet
    // Explorer setting in the registry.
    WriteRegString(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", "Save Directory", folder);
    // Published before the hook is installed, so the hook sees the state from its first call.
    DialogKeys::s_pCurrent = &state;
    state.hook = ::SetWindowsHookExA(WH_CBT, WatchForSaveDialog, nullptr, ::GetCurrentThreadId());
    // SendMessage returns only after the save command and its dialog are done, so the timer ticks
    // run inside it.
    view->SendMessage(WM_COMMAND, ID_VIEW_SAVE_AS);
    // A dialog that closed after a key, without the timer noticing, still counts as sent.
    if (state.next > 0) state.sent = TRUE;
    StopDialogKeys(&state);
    if (state.hook) ::UnhookWindowsHookEx(state.hook);
    // Cleared before returning: state lives on this stack frame, and a stale pointer would reach
    // the callbacks later.
    DialogKeys::s_pCurrent = nullptr;
    return state.sent;
}

void CAutoSavePart::OnAutoSaveCurrent()
{
    if (CPlenqExplorerView* view = m_host.ActiveView()) view->SendMessage(WM_COMMAND, ID_VIEW_AUTO_SAVE);
}

void CAutoSavePart::OnAutoSaveAll()
{
    CPtrArray views;
    m_host.TabViews(views);
    // A command is posted to each view, from the last tab to the first; the saves run later from
    // the message queue.
    for (int i = views.GetSize() - 1; i >= 0; --i) {
        auto* view = (CPlenqExplorerView*)views[i];
        if (view && view->m_hWnd) view->PostMessage(WM_COMMAND, ID_VIEW_AUTO_SAVE);
    }
}

void CAutoSavePart::OnAutoSortSave()
{
    if (CPlenqExplorerView* view = m_host.ActiveView()) view->PostMessage(WM_COMMAND, ID_VIEW_AUTO_SORT_SAVE);
}

void CAutoSavePart::OnSaveToCategory(UINT id)
{
    CPlenqExplorerView* view = m_host.ActiveView();
    const int index = (int)id - ID_SAVE_CATEGORY_FIRST;
    // The id maps straight into m_categoryItems: ID_SAVE_CATEGORY_FIRST + 2 is the third category,
    // and an id past the list is ignored.
    if (!view || index < 0 || index >= m_categoryItems.GetSize()) return;
    CFrameOptions& o = m_host.Options();
    o.m_strSortSaveFolder = m_categoryItems[index];
    const int show = o.m_bShowSortSaveDlg;
    // The dialog option is cleared for this one command, so with Alt up SkipsSortSaveDialog
    // returns TRUE and the chosen category is used directly; holding Alt brings up the dialog.
    o.m_bShowSortSaveDlg = 0;
    view->SendMessage(WM_COMMAND, ID_VIEW_AUTO_SORT_SAVE);
    // Restoring here works because SendMessage ran the save synchronously; a posted command would
    // see the restored option.
    o.m_bShowSortSaveDlg = show;
}

void CAutoSavePart::UpdateSortSaveMenu()
{
    HMENU menu = m_host.SaveMenu();
    if (!menu) return;
    // Owner-draw data of the old items is freed before they are deleted; the first seven items
    // stay.
    m_host.FreeOwnerDrawItems(menu, kMenuSavePosition);
    while (::GetMenuItemCount(menu) > kMenuSavePosition) ::DeleteMenu(menu, kMenuSavePosition, MF_BYPOSITION);
    m_categoryItems.RemoveAll();
    const CString root = m_host.SortSaveFolder();
    WIN32_FIND_DATAA found;
    // The pattern relies on the sort-save root ending in a backslash.
    HANDLE find = ::FindFirstFileA(root + "*", &found);
    if (find != INVALID_HANDLE_VALUE) {
        // At most 256 folders are listed, the size of the category id range.
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            // Only subfolders are categories; "default" is left out, whatever the case of its
            // letters.
            if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..") ||
                !_stricmp(found.cFileName, "default"))
                continue;
            // n is the 1-based menu number; the item's id is its zero-based index plus
            // ID_SAVE_CATEGORY_FIRST, the mapping OnSaveToCategory reverses.
            const int n = m_categoryItems.Add(found.cFileName) + 1;
            CString text;
            text.Format("%d. %s", n, found.cFileName);
            CMenu wrapper;
            // The wrapper is detached again, so its destruction does not destroy the save menu.
            wrapper.Attach(menu);
            m_host.AppendOwnerDrawItem(&wrapper, MF_STRING, ID_SAVE_CATEGORY_FIRST + n - 1, text);
            wrapper.Detach();
        } while (m_categoryItems.GetSize() < kMaxCategories && ::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    m_host.SplitMenuColumns(menu);
}
