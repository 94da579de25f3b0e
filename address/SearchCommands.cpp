// The search commands of the address input: the search button by mode, the engines, the
// engine menus, the search keywords, the quick keys and the two dialogs.
#include "address/AddressInputPart.h"
#include "address/AddressInput.h"
#include <commctrl.h>
#include "address/QuickKeyDlg.h"
#include "address/Search.h"
#include "address/SearchEngineDlg.h"
#include "address/SearchEngineList.h"
#include "controls/OwnerDrawMenu.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "view/OpenTabRequest.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/tabs_res.h"
#include "res/resource.h"
#include "res/search_res.h"
#include "res/pagecmds_res.h"
#include "res/addrbar_res.h"
#include "common/Paths.h"
#include "common/Guard.h"

// Tells RunSearchEngine where the next search's text comes from: 2 is the address box, 3 is
// g_strPageText, and any other value is the search box. Each engine run sets it back to 1.
int g_nSearchTextSource = 1;

const char kDefaultSearchHost[] = "http://www.baidu.com";

static INT_PTR RunDialogModal(CDialog& dialog)
{
    return dialog.DoModal();
}
// Every search dialog in this file goes through this pointer, so replacing it changes how both
// dialogs are run.
SearchDialogRunner g_pfnRunSearchDialog = RunDialogModal;

namespace {

const char kEngineSection[] = "SearchEngine";
// Both engine-menu rebuilds keep this many leading items and remove everything after them.
const int kFixedEngineMenuItems = 3;  // 33011, 33228 and a separator

// Built-in actions of the function keys F2 ... F12 without a quick key.

bool BeginsWith(const CString& text, const char* prefix)
{
    // The match is case-sensitive and compares only the prefix's bytes, so "JavaScript:" does not
    // match.
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// What the engine file writer is given; it deletes it.
struct EngineFileJob
{
    // Points at the live engine list, not a copy; the writer thread locks it while reading.
    const CSearchEngineList* pList;
    CString strPath;
};

}  // namespace

// ---- Text rules -------------------------------------------------------------------------------

CString DefaultSearchTemplate()
{
    return CString(kDefaultSearchHost) + "/s?wd=%s";
}

// Example: "a|b|" gives "a", "b" and an empty last piece, because the text after the final bar is
// always pushed.
std::vector<CString> SplitAtBars(const CString& text)
{
    std::vector<CString> pieces;
    int start = 0;
    for (;;) {
        // Find walks whole characters: a trail byte "|" of a double-byte character is no bar.
        int bar = text.Find('|', start);
        if (bar < 0) {
            pieces.push_back(text.Mid(start));
            return pieces;
        }
        pieces.push_back(text.Mid(start, bar - start));
        start = bar + 1;
    }
}

int CountCharacters(const CString& text)
{
    int count = 0;
    const char* p = text.GetString();
    // Steps through the text by CharLen at each position and counts one per step.
    for (int i = 0; i < text.GetLength(); i += CharLen(p + i)) ++count;
    return count;
}

// Example: the template "x.com/?q=%s|yy" gives only the filled "x.com/?q=%s", because the piece
// "yy" has two characters and is dropped.
std::vector<CString> BuildSearchUrls(const CString& text, const CString& templ)
{
    std::vector<CString> urls;
    CString whole = templ;
    whole.Trim();
    if (whole.IsEmpty()) return urls;  // a menu separator's entry searches nothing
    // A template without a bar is filled whatever its length; only pieces of a barred template
    // face the length test.
    if (whole.Find('|') < 0) {
        urls.push_back(FillSearchTemplate(whole, text));
        return urls;
    }
    for (CString piece : SplitAtBars(whole)) {
        piece.Trim();
        if (CountCharacters(piece) > 2) urls.push_back(FillSearchTemplate(piece, text));
    }
    return urls;
}

// Example: " a.com || b.com " gives "a.com" and "b.com", since blank pieces are trimmed to nothing
// and dropped.
std::vector<CString> SplitQuickKeyPages(const CString& text)
{
    std::vector<CString> pages;
    for (CString piece : SplitAtBars(text)) {
        piece.Trim();
        if (!piece.IsEmpty()) pages.push_back(piece);
    }
    return pages;
}

BOOL HasKeywordPlaceholder(const CString& path)
{
    return path.Find("%s") >= 0 || path.Find("%u") >= 0;
}

// ---- The search box ----------------------------------------------------------------------------

HWND CAddressInputPart::GetSearchBoxWindow()
{
    IAddressBox* box = AddressInput();
    HWND search = box ? box->GetSearchBox() : nullptr;
    // Gives null both when there is no address input and when its search box window has already
    // been destroyed.
    return search && ::IsWindow(search) ? search : nullptr;
}

// A frame without the address bar's input (a frame of tests) may still have a search box.
static HWND SearchBoxEdit(HWND box)
{
    if (!box) return nullptr;
    // CBEM_GETEDITCONTROL asks a ComboBoxEx for its edit; when that gives 0, the text is read from
    // and written to the box window itself.
    HWND edit = (HWND)::SendMessageA(box, CBEM_GETEDITCONTROL, 0, 0);
    return edit ? edit : box;
}

CString CAddressInputPart::GetSearchBoxText()
{
    if (IAddressBox* box = AddressInput()) return box->GetSearchText();
    CString text;
    if (HWND edit = SearchBoxEdit(m_host.SearchBoxWindow())) {
        // The buffer gets length+1 characters for the terminating null. A length of 0 leaves the
        // text empty without touching the buffer.
        int length = ::GetWindowTextLengthA(edit);
        if (length > 0) {
            ::GetWindowTextA(edit, text.GetBuffer(length + 1), length + 1);
            text.ReleaseBuffer();
        }
    }
    return text;
}

void CAddressInputPart::SetSearchBoxText(const CString& text)
{
    if (IAddressBox* box = AddressInput()) box->SetSearchText(text);
    else if (HWND edit = SearchBoxEdit(m_host.SearchBoxWindow())) ::SetWindowTextA(edit, text);
}

BOOL CAddressInputPart::SearchBoxHasFocus()
{
    HWND search = GetSearchBoxWindow();
    HWND focus = ::GetFocus();
    // The ComboBoxEx edit is a child of the search box, so focus there also counts.
    return search && focus && (focus == search || ::IsChild(search, focus));
}

void CAddressInputPart::FocusSearchBox()
{
    if (IAddressBox* box = AddressInput()) box->FocusSearchBox();
}

void CAddressInputPart::LoadSearchKeywords()
{
    Guarded("CAddressInputPart::LoadSearchKeywords", [&] {
        m_searchKeywords.RemoveAll();
        HWND search = GetSearchBoxWindow();
        // Reads key0, key1 and so on until the first empty value, so a gap in the numbering ends
        // the list and later keys are not loaded.
        for (int i = 0;; ++i) {
            char key[32];
            wsprintfA(key, "key%d", i);
            CString keyword = AfxGetApp()->GetProfileString("SearchKey", key, "");
            if (keyword.IsEmpty()) break;
            m_searchKeywords.AddTail(keyword);
            InsertSearchBoxItem(search, i, keyword);
        }
        // Selects the first keyword, if any, once all are inserted.
        if (search) ::SendMessageA(search, CB_SETCURSEL, 0, 0);
    });
}

void CAddressInputPart::InsertSearchBoxItem(HWND search, int index, const CString& keyword)
{
    if (!search) return;
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = index;
    item.pszText = (LPSTR)keyword.GetString();
    item.iImage = 1;
    item.iSelectedImage = 1;
    ::SendMessageA(search, CBEM_INSERTITEMA, 0, (LPARAM)&item);
}

void CAddressInputPart::RememberSearchKeyword(const CString& word)
{
    // A null or duplicate word is skipped. A new word goes to the head of the list and to item 0
    // of the box, so both keep newest-first order.
    if (word.IsEmpty() || m_searchKeywords.Find(word)) return;
    m_searchKeywords.AddHead(word);
    InsertSearchBoxItem(GetSearchBoxWindow(), 0, word);
}

BOOL CAddressInputPart::RemoveSearchKeyword(int index)
{
    // The box and the list may differ (the box's own items): only a position the list has goes.
    POSITION pos = index >= 0 ? m_searchKeywords.FindIndex(index) : nullptr;
    if (!pos) return FALSE;
    m_searchKeywords.RemoveAt(pos);
    return TRUE;
}

// ---- Searching ---------------------------------------------------------------------------------

void CAddressInputPart::RunFrameCommand(UINT id)
{
    CWnd* frame = m_frame.GetFrameWnd();
    // The command is sent, not posted, so it finishes before this returns; without a frame window
    // it is routed through m_frame.
    if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    else m_frame.RouteCommand(id);
}

void CAddressInputPart::SearchText(const CString& text, int openMode)
{
    SetSearchBoxText(text);
    // The mode must be set before the command, because OnSearch, reached through ID_SEARCH, reads
    // it in RunSearchCommand and then resets it.
    m_nSearchOpenMode = openMode;
    RunFrameCommand(SearchCommand::kSearch);
}

void CAddressInputPart::RunSearchCommand(bool ctrl, bool shift)
{
    Guarded("CAddressInputPart::RunSearchCommand", [&] {
        // Mode 0 depends on the modifiers: Ctrl with Shift highlights, either one alone finds in
        // the page, and neither searches with the default engine. Modes 1, 2 and 4 each force one
        // of these actions, and any other mode does nothing.
        switch (m_nSearchOpenMode) {
        case 0:
            g_nSearchTextSource = 1;
            if (ctrl && shift) RunFrameCommand(ID_HIGHLIGHT);
            else if (ctrl || shift) RunFrameCommand(ID_FIND_IN_PAGE);
            else RunSearchEngine(0, false, false);
            break;
        case 1: RunSearchEngine(0, false, false); break;
        case 2: RunFrameCommand(ID_FIND_IN_PAGE); break;
        case 4: RunFrameCommand(ID_HIGHLIGHT); break;
        default: break;
        }
    });
    // Reset after each run, so only the single search that SearchText starts uses a chosen mode.
    m_nSearchOpenMode = 0;
}

void CAddressInputPart::OnSearchEngine(UINT id)
{
    // A negative GetKeyState value means the key is down.
    RunSearchEngine(id, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0);
}

void CAddressInputPart::RunSearchEngine(UINT id, bool ctrl, bool shift)
{
    int i;
    // Ids from the drop menu count from ID_DROP_ENGINE_FIRST and always take the page text. Other
    // ids count from ID_ENGINE_FIRST, so id 0 gives a negative index and a default search.
    if (id >= ID_DROP_ENGINE_FIRST) {
        g_nSearchTextSource = 3;
        i = (int)(id - ID_DROP_ENGINE_FIRST);
    } else {
        i = (int)id - (int)ID_ENGINE_FIRST;
    }
    CString text;
    if (g_nSearchTextSource == 2 || g_nSearchTextSource == 3) {
        IAddressBox* box = AddressInput();
        text = g_nSearchTextSource == 2 ? (box ? box->GetText() : CString()) : g_strPageText;
        text.Trim();
        // Text from the address box or page is copied into the search box only when it is not
        // blank, so the box shows what was searched.
        if (!text.IsEmpty()) SetSearchBoxText(text);
    } else {
        text = GetSearchBoxText();
    }
    g_nSearchTextSource = 1;
    text.Trim();

    CSearchEngineList& engines = SearchEngines();
    // An id below the engine range searches with the default template. An index outside the list
    // or past kMaxEngines does nothing.
    if (id < ID_ENGINE_FIRST) {
        SearchWithTemplate(text, DefaultSearchTemplate());
    } else if (i >= 0 && i < engines.GetCount() && i < SearchCommand::kMaxEngines) {
        SearchEngineEntry entry;
        engines.GetAt(i, entry);
        // Ctrl toggles the engine's check and Shift makes it the only checked engine; neither one
        // opens anything.
        if (ctrl) {
            engines.SetCheck(i, !entry.nCheck);
            FocusSearchBox();
        } else if (shift) {
            engines.ClearChecks();
            engines.SetCheck(i, 1);
            FocusSearchBox();
        } else {
            SearchWithTemplate(text, entry.strTemplate);
        }
    }
    // When the search box still has focus afterwards, focus is posted back to the active tab's
    // view.
    if (SearchBoxHasFocus()) {
        if (CChildFrame* tab = m_frame.GetActiveChildFrame()) tab->PostFocusView();
    }
}

void CAddressInputPart::SearchWithTemplate(const CString& text, const CString& templ)
{
    Guarded("CAddressInputPart::SearchWithTemplate", [&] {
        // Each address opens in its own new tab. A blank template gives no addresses and so no
        // tabs.
        for (const CString& url : BuildSearchUrls(text, templ)) {
            OpenTabRequest request;
            request.strText = url;
            m_frame.OpenUrlInNewTab(request);
        }
    });
}

// ---- Engine menus -------------------------------------------------------------------------------

void CAddressInputPart::BuildSearchEngineMenu(CMenu* menu)
{
    if (!menu || !menu->m_hMenu || !::IsMenu(menu->m_hMenu)) return;
    HMENU handle = menu->m_hMenu;
    // Owner-draw data is freed from the first removable position before those items are deleted.
    FreeOwnerDrawMenuItems(handle, kFixedEngineMenuItems);
    // Stops if a deletion fails, so the loop cannot spin on an item that will not go.
    while (::GetMenuItemCount(handle) > kFixedEngineMenuItems)
        if (!::DeleteMenu(handle, kFixedEngineMenuItems, MF_BYPOSITION)) break;
    CSearchEngineList& engines = SearchEngines();
    int count = engines.GetCount();
    for (int i = 0; i < count && i < SearchCommand::kMaxEngines; ++i) {
        SearchEngineEntry entry;
        if (!engines.GetAt(i, entry)) break;
        // A separator still uses up its index, so each item's id minus ID_ENGINE_FIRST stays the
        // engine's position that RunSearchEngine looks up.
        if (entry.strName == "--") {
            m_frame.AppendOwnerDrawSeparator(menu);
            continue;
        }
        CString text = entry.strName;
        m_frame.CutMenuText(text);
        m_frame.AppendOwnerDrawItem(menu, entry.nCheck ? MF_CHECKED : MF_UNCHECKED, ID_ENGINE_FIRST + (UINT)i,
                            text);
    }
}

void CAddressInputPart::BuildSearchEngineDropMenu(CMenu* menu)
{
    if (!menu || !menu->m_hMenu || !::IsMenu(menu->m_hMenu)) return;
    HMENU handle = menu->m_hMenu;
    // The drop menu has no fixed items, so every item is freed and deleted, and plain menu items
    // are added instead of owner-draw ones.
    FreeOwnerDrawMenuItems(handle, 0);
    while (::GetMenuItemCount(handle) > 0)
        if (!::DeleteMenu(handle, 0, MF_BYPOSITION)) break;
    CSearchEngineList& engines = SearchEngines();
    int count = engines.GetCount();
    for (int i = 0; i < count && i < SearchCommand::kMaxEngines; ++i) {
        SearchEngineEntry entry;
        if (!engines.GetAt(i, entry)) break;
        if (entry.strName == "--") {
            ::AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        CString text = entry.strName;
        m_frame.CutMenuText(text);
        ::AppendMenuA(handle, MF_STRING | (entry.nCheck ? MF_CHECKED : MF_UNCHECKED),
                      ID_DROP_ENGINE_FIRST + (UINT)i, text);
    }
    m_frame.SplitMenuColumns(handle);
}

// ---- Quick keys ---------------------------------------------------------------------------------

void CAddressInputPart::OnQuickKey(UINT id)
{
    if (id < ID_QUICK_KEY_FIRST || id > ID_QUICK_KEY_LAST) return;
    int key = (int)(id - ID_QUICK_KEY_FIRST);  // 0 = F2 ... 10 = F12
    CFrameOptions& options = Options();
    Guarded("CAddressInputPart::OnQuickKey", [&] {
        const CString pages = options.m_strQuickKeys[key];
        // A key's own pages are used only while quick keys are switched on and the key has text;
        // otherwise the key's built-in action runs.
        if (options.m_bUseSC && !pages.IsEmpty()) {
            // Exactly "javascript:" with nothing after it is ignored, rather than sent to the page
            // as an empty script.
            if (pages == "javascript:") {
                // nothing to run
            } else if (BeginsWith(pages, "javascript:") || BeginsWith(pages, "vbscript:")) {
                // The script runs in the page shown.
                CChildFrame* tab = m_frame.GetActiveChildFrame();
                if (tab && tab->m_pView) tab->m_pView->Navigate(pages);
            } else if (pages.Find('|') < 0) {
                OpenTabRequest request;
                request.strText = pages;
                m_frame.OpenUrlInNewTab(request);
            } else {
                // The pages open one after the other at the end of the strip.
                for (const CString& page : SplitQuickKeyPages(pages)) {
                    OpenTabRequest request;
                    request.strText = page;
                    request.nTabPosition = kNewTabAtEnd;
                    m_frame.OpenUrlInNewTab(request);
                }
            }
        } else {
            // The case is the F-key number; for example, F4 is key 2, and 2 + 2 gives case 4.
            switch (id - ID_QUICK_KEY_FIRST + 2) {
            case 2: RunFrameCommand(ID_TAB_PREVIOUS); break;
            case 3: RunFrameCommand(ID_TAB_NEXT); break;
            // F4 opens the address drop-down when the option is on, and closes the active tab when
            // it is off.
            case 4: RunFrameCommand(options.m_bUseIeKey ? ID_ADDRESS_DROPDOWN : ID_CLOSE_ACTIVE_TAB); break;
            case 5: RunFrameCommand(ID_PAGE_REFRESH); break;
            case 6:
            case 7: {
                CChildFrame* tab = m_frame.GetActiveChildFrame();
                // Only F6 sets the view to search backwards, and it does so before Find in Page
                // runs; F7 leaves the flag as it is.
                if (key + 2 == 6 && tab && tab->m_pView) tab->m_pView->m_bFindBackward = 1;
                RunFrameCommand(ID_FIND_IN_PAGE);
                if (SearchBoxHasFocus()) {
                    if (CChildFrame* shown = m_frame.GetActiveChildFrame()) shown->PostFocusView();
                }
                break;
            }
            case 8: OnAddressFocus(); break;
            case 9: RunFrameCommand(ID_ADDRESS_DROPDOWN); break;
            case 10: FocusSearchBox(); break;
            case 11: RunFrameCommand(ID_VIEW_FULLSCREEN); break;
            default: break;  // F12
            }
        }
    });
    // Runs after every key in range, whichever branch handled it.
    m_host.InvalidateTabStrip();
}

// ---- Dialogs ------------------------------------------------------------------------------------

UINT CAddressInputPart::SearchEngineFileWriterThread(LPVOID param)
{
    EngineFileJob* job = (EngineFileJob*)param;
    // The thread owns the job and deletes it at the end.
    if (!job) return 0;
    Guarded("CAddressInputPart::SearchEngineFileWriterThread", [&] {
        const CSearchEngineList& list = *job->pList;
        const char* path = job->strPath;
        list.Lock();
        Guarded("CAddressInputPart::SearchEngineFileWriterThread", [&] {
            ::WritePrivateProfileStringA(kEngineSection, nullptr, nullptr, path);
            // For engine i, the keys are Ni for the name and Si for the template. Ci is written
            // only for a checked engine and Ii only for a non-empty icon.
            for (int i = 0; i < list.GetCount(); ++i) {
                SearchEngineEntry entry;
                if (!list.GetAt(i, entry)) break;
                char key[32];
                if (entry.nCheck) {
                    wsprintfA(key, "C%d", i);
                    ::WritePrivateProfileStringA(kEngineSection, key, "1", path);
                }
                wsprintfA(key, "N%d", i);
                ::WritePrivateProfileStringA(kEngineSection, key, entry.strName, path);
                wsprintfA(key, "S%d", i);
                ::WritePrivateProfileStringA(kEngineSection, key, entry.strTemplate, path);
                if (!entry.strIcon.IsEmpty()) {
                    wsprintfA(key, "I%d", i);
                    ::WritePrivateProfileStringA(kEngineSection, key, entry.strIcon, path);
                }
            }
            ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
        });
        // The writes run in their own Guarded block, apart from this Unlock.
        list.Unlock();
    });
    delete job;
    return 0;
}

void CAddressInputPart::OnSetSearchEngines()
{
    CSearchEngineList& engines = SearchEngines();
    CSearchEngineDlg dlg(engines, m_frame.GetFrameWnd());
    // The dialog commits its rows to engines in its own OnOK; on Cancel, neither the buttons nor
    // the file change.
    if (g_pfnRunSearchDialog(dlg) != IDOK) return;
    Guarded("CAddressInputPart::OnSetSearchEngines", [&] {
        // The bar shows the new engine buttons.
        m_host.ShowEngineButtons(engines.GetIconCount());
    });
    EngineFileJob* job = new EngineFileJob{&engines, ProgramPaths().userFolder + "SearchEngine.ini"};
    // If the thread cannot start, the job is deleted here; otherwise the thread deletes it.
    if (!AfxBeginThread(SearchEngineFileWriterThread, job)) delete job;
}

void CAddressInputPart::OnSetQuickKeys(const CString& preset)
{
    CFrameOptions& options = Options();
    CQuickKeyDlg dlg(m_frame.GetFrameWnd());
    // 11 matches CQuickKeyDlg::kKeys, one entry for each of F2 to F12.
    for (int i = 0; i < 11; ++i) dlg.m_strKeys[i] = options.m_strQuickKeys[i];
    dlg.m_bUseIeKey = options.m_bUseIeKey;
    dlg.m_strPreset = preset;
    if (g_pfnRunSearchDialog(dlg) != IDOK) return;
    for (int i = 0; i < 11; ++i) {
        options.m_strQuickKeys[i] = dlg.m_strKeys[i];
        // Every key is saved after OK, whether or not it changed.
        SaveOptionAt(options, &options.m_strQuickKeys[i]);
    }
    // The F4 switch is saved only when it changed.
    if (dlg.m_bUseIeKey != options.m_bUseIeKey) {
        options.m_bUseIeKey = dlg.m_bUseIeKey;
        SaveOptionOf(options, &CFrameOptions::m_bUseIeKey);
    }
}

// ---- Routing ------------------------------------------------------------------------------------

void CAddressInputPart::OnSearch()
{
    RunSearchCommand(::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0);
}

// Opening the submenu that holds the dialog's item rebuilds the engines.
void CAddressInputPart::OnUpdateSetEngines(CCmdUI* ui)
{
    if (ui->m_pMenu && ui->m_pMenu->m_hMenu) {
        // Notes whether this item is the menu's last before the rebuild, so the columns are split
        // only once, on the last item's update.
        BOOL last = ui->m_nIndex + 1 >= ui->m_nIndexMax;
        BuildSearchEngineMenu(ui->m_pMenu);
        if (last) m_frame.SplitMenuColumns(ui->m_pMenu->m_hMenu);
    }
    ui->Enable(TRUE);
}

void CAddressInputPart::OnUpdateNotSaveKeyword(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bNotSaveKeyword); }

void CAddressInputPart::OnToggleNotSaveKeyword()
{
    CFrameOptions& options = Options();
    // Flips only the option in memory; nothing is saved here.
    options.m_bNotSaveKeyword = !options.m_bNotSaveKeyword;
}

// The page's selected text goes to the search box and is searched.
void CAddressInputPart::OnSearchSelection()
{
    CString text;
    m_host.GetSelectedText(text);
    if (text.IsEmpty()) return;
    SetSearchBoxText(text);
    CWnd* frame = m_frame.GetFrameWnd();
    // Posted rather than sent, so the search runs after this handler returns, with the new box
    // text.
    if (frame && frame->GetSafeHwnd()) frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_SEARCH, 0), 0);
}

void CAddressInputPart::OnUpdateUseQuickKeys(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bUseSC); }

void CAddressInputPart::OnToggleUseQuickKeys()
{
    CFrameOptions& options = Options();
    options.m_bUseSC = !options.m_bUseSC;
}

void CAddressInputPart::OnSetQuickKeysCommand() { OnSetQuickKeys(CString()); }

void CAddressInputPart::OnSetQuickKeyOfTab()
{
    CChildFrame* tab = m_host.GetMenuTab();
    // Opens the quick-key dialog with the menu tab's address already in the page edit, or with
    // nothing when there is no tab or view.
    OnSetQuickKeys(tab && tab->m_pView ? tab->m_pView->m_strUrl : CString());
}

const AFX_MSGMAP* SearchCommandTable()
{
    typedef CAddressInputPart ThisClass;
    // One range covers the ids of both engine menus, and RunSearchEngine tells them apart. The
    // all-zero entry ends the table.
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_SEARCH, OnSearch)
        ON_COMMAND_RANGE(ID_ENGINE_FIRST, ID_DROP_ENGINE_LAST, OnSearchEngine)
        ON_UPDATE_COMMAND_UI(ID_SET_ENGINES, OnUpdateSetEngines)
        ON_COMMAND(ID_SET_ENGINES, OnSetSearchEngines)
        ON_UPDATE_COMMAND_UI(ID_NOT_SAVE_KEYWORD, OnUpdateNotSaveKeyword)
        ON_COMMAND(ID_NOT_SAVE_KEYWORD, OnToggleNotSaveKeyword)
        ON_COMMAND(ID_SEARCH_SELECTION, OnSearchSelection)
        ON_COMMAND_RANGE(ID_QUICK_KEY_FIRST, ID_QUICK_KEY_LAST, OnQuickKey)
        ON_UPDATE_COMMAND_UI(ID_USE_QUICK_KEYS, OnUpdateUseQuickKeys)
        ON_COMMAND(ID_USE_QUICK_KEYS, OnToggleUseQuickKeys)
        ON_COMMAND(ID_SET_QUICK_KEYS, OnSetQuickKeysCommand)
        ON_COMMAND(ID_TAB_QUICK_KEY, OnSetQuickKeyOfTab)
        {0, 0, 0, 0, 0, nullptr}};
    // The map has no base map, so only these entries are routed through it.
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}
