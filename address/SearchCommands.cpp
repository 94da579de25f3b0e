// The frame's search commands: the search button by mode, the engines, the engine menus, the
// search keywords, the quick keys and the two dialogs.
#include "address/AddressInput.h"
#include <commctrl.h>
#include "address/QuickKeyDlg.h"
#include "address/Search.h"
#include "address/SearchEngineDlg.h"
#include "address/SearchEngineList.h"
#include "app/PlenqExplorerApp.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include "res/tabs_res.h"
#include "res/resource.h"
#include "res/search_res.h"
#include "res/pagecmds_res.h"
#include "res/addrbar_res.h"
#include "frame/CommandRoute.h"

int g_nSearchTextSource = 1;
CString g_strPageText;

const char kDefaultSearchHost[] = "http://www.baidu.com";

static INT_PTR RunDialogModal(CDialog& dialog)
{
    return dialog.DoModal();
}
SearchDialogRunner g_pfnRunSearchDialog = RunDialogModal;

namespace {

const char kEngineSection[] = "SearchEngine";
const int kFixedEngineMenuItems = 3;  // 33011, 33228 and a separator
const int kBandMinWidth = 150;

// Built-in actions of the function keys F2 ... F12 without a quick key.

bool BeginsWith(const CString& text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// What the engine file writer is given; it deletes it.
struct EngineFileJob
{
    const CSearchEngineList* pList;
    CString strPath;
};

}  // namespace

// ---- Text rules -------------------------------------------------------------------------------

CString DefaultSearchTemplate()
{
    return CString(kDefaultSearchHost) + "/s?wd=%s";
}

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
    for (int i = 0; i < text.GetLength(); i += CharLen(p + i)) ++count;
    return count;
}

std::vector<CString> BuildSearchUrls(const CString& text, const CString& templ)
{
    std::vector<CString> urls;
    CString whole = templ;
    whole.Trim();
    if (whole.IsEmpty()) return urls;  // a menu separator's entry searches nothing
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

HWND CMainFrame::GetSearchBoxWindow()
{
    IAddressBox* box = AddressInput();
    HWND search = box ? box->GetSearchBox() : nullptr;
    return search && ::IsWindow(search) ? search : nullptr;
}

// A frame without the address bar's input (a frame of tests) may still have a search box.
static HWND SearchBoxEdit(CComboBoxEx* search)
{
    HWND box = search ? search->GetSafeHwnd() : nullptr;
    if (!box) return nullptr;
    HWND edit = (HWND)::SendMessageA(box, CBEM_GETEDITCONTROL, 0, 0);
    return edit ? edit : box;
}

CString CMainFrame::GetSearchBoxText()
{
    if (IAddressBox* box = AddressInput()) return box->GetSearchText();
    CString text;
    if (HWND edit = SearchBoxEdit(m_pSearchBox)) {
        int length = ::GetWindowTextLengthA(edit);
        if (length > 0) {
            ::GetWindowTextA(edit, text.GetBuffer(length + 1), length + 1);
            text.ReleaseBuffer();
        }
    }
    return text;
}

void CMainFrame::SetSearchBoxText(const CString& text)
{
    if (IAddressBox* box = AddressInput()) box->SetSearchText(text);
    else if (HWND edit = SearchBoxEdit(m_pSearchBox)) ::SetWindowTextA(edit, text);
}

BOOL CMainFrame::SearchBoxHasFocus()
{
    HWND search = GetSearchBoxWindow();
    HWND focus = ::GetFocus();
    return search && focus && (focus == search || ::IsChild(search, focus));
}

void CMainFrame::FocusSearchBox()
{
    if (IAddressBox* box = AddressInput()) box->FocusSearchBox();
}

void CMainFrame::LoadSearchKeywords()
{
    try {
        m_searchKeywords.RemoveAll();
        HWND search = GetSearchBoxWindow();
        for (int i = 0;; ++i) {
            char key[32];
            wsprintfA(key, "key%d", i);
            CString keyword = theApp.GetProfileString("SearchKey", key, "");
            if (keyword.IsEmpty()) break;
            m_searchKeywords.AddTail(keyword);
            InsertSearchBoxItem(search, i, keyword);
        }
        if (search) ::SendMessageA(search, CB_SETCURSEL, 0, 0);
    } catch (...) {
    }
}

void CMainFrame::InsertSearchBoxItem(HWND search, int index, const CString& keyword)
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

void CMainFrame::RememberSearchKeyword(const CString& word)
{
    if (word.IsEmpty() || m_searchKeywords.Find(word)) return;
    m_searchKeywords.AddHead(word);
    InsertSearchBoxItem(GetSearchBoxWindow(), 0, word);
}

BOOL CMainFrame::RemoveSearchKeyword(int index)
{
    // The box and the list may differ (the box's own items): only a position the list has goes.
    POSITION pos = index >= 0 ? m_searchKeywords.FindIndex(index) : nullptr;
    if (!pos) return FALSE;
    m_searchKeywords.RemoveAt(pos);
    return TRUE;
}

// ---- Searching ---------------------------------------------------------------------------------

namespace {

// Runs a command of the frame as a menu would: through the window when there is one.
void RunFrameCommand(CMainFrame& frame, UINT id)
{
    if (frame.GetSafeHwnd()) frame.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    else frame.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

}  // namespace

void CMainFrame::RunSearchCommand(bool ctrl, bool shift)
{
    try {
        switch (m_nSearchOpenMode) {
        case 0:
            g_nSearchTextSource = 1;
            if (ctrl && shift) RunFrameCommand(*this, ID_HIGHLIGHT);
            else if (ctrl || shift) RunFrameCommand(*this, ID_FIND_IN_PAGE);
            else RunSearchEngine(0, false, false);
            break;
        case 1: RunSearchEngine(0, false, false); break;
        case 2: RunFrameCommand(*this, ID_FIND_IN_PAGE); break;
        case 4: RunFrameCommand(*this, ID_HIGHLIGHT); break;
        default: break;
        }
    } catch (...) {
    }
    m_nSearchOpenMode = 0;
}

void CMainFrame::OnSearchEngine(UINT id)
{
    RunSearchEngine(id, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0);
}

void CMainFrame::RunSearchEngine(UINT id, bool ctrl, bool shift)
{
    int i;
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
        if (!text.IsEmpty()) SetSearchBoxText(text);
    } else {
        text = GetSearchBoxText();
    }
    g_nSearchTextSource = 1;
    text.Trim();

    CSearchEngineList& engines = SearchEngines();
    if (id < ID_ENGINE_FIRST) {
        SearchWithTemplate(text, DefaultSearchTemplate());
    } else if (i >= 0 && i < engines.GetCount() && i < SearchCommand::kMaxEngines) {
        SearchEngineEntry entry;
        engines.GetAt(i, entry);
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
    if (SearchBoxHasFocus()) {
        if (CChildFrame* tab = GetActiveChildFrame()) tab->PostFocusView();
    }
}

void CMainFrame::SearchWithTemplate(const CString& text, const CString& templ)
{
    try {
        for (const CString& url : BuildSearchUrls(text, templ)) {
            OpenTabRequest request;
            request.strText = url;
            OpenUrlInNewTab(request);
        }
    } catch (...) {
    }
}

// ---- Engine menus -------------------------------------------------------------------------------

void CMainFrame::BuildSearchEngineMenu(CMenu* menu)
{
    if (!menu || !menu->m_hMenu || !::IsMenu(menu->m_hMenu)) return;
    HMENU handle = menu->m_hMenu;
    FreeOwnerDrawMenuItems(handle, kFixedEngineMenuItems);
    while (::GetMenuItemCount(handle) > kFixedEngineMenuItems)
        if (!::DeleteMenu(handle, kFixedEngineMenuItems, MF_BYPOSITION)) break;
    CSearchEngineList& engines = SearchEngines();
    int count = engines.GetCount();
    for (int i = 0; i < count && i < SearchCommand::kMaxEngines; ++i) {
        SearchEngineEntry entry;
        if (!engines.GetAt(i, entry)) break;
        if (entry.strName == "--") {
            AppendOwnerDrawSeparator(menu);
            continue;
        }
        CString text = entry.strName;
        CutMenuText(text);
        AppendOwnerDrawItem(menu, entry.nCheck ? MF_CHECKED : MF_UNCHECKED, ID_ENGINE_FIRST + (UINT)i,
                            text);
    }
}

void CMainFrame::BuildSearchEngineDropMenu(CMenu* menu)
{
    if (!menu || !menu->m_hMenu || !::IsMenu(menu->m_hMenu)) return;
    HMENU handle = menu->m_hMenu;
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
        CutMenuText(text);
        ::AppendMenuA(handle, MF_STRING | (entry.nCheck ? MF_CHECKED : MF_UNCHECKED),
                      ID_DROP_ENGINE_FIRST + (UINT)i, text);
    }
    SplitMenuColumns(handle, 0);
}

// ---- Quick keys ---------------------------------------------------------------------------------

void CMainFrame::OnQuickKey(UINT id)
{
    if (id < ID_QUICK_KEY_FIRST || id > ID_QUICK_KEY_LAST) return;
    int key = (int)(id - ID_QUICK_KEY_FIRST);  // 0 = F2 ... 10 = F12
    try {
        const CString pages = m_strQuickKeys[key];
        if (m_bUseSC && !pages.IsEmpty()) {
            if (pages == "javascript:") {
                // nothing to run
            } else if (BeginsWith(pages, "javascript:") || BeginsWith(pages, "vbscript:")) {
                // The script runs in the page shown.
                CChildFrame* tab = GetActiveChildFrame();
                if (tab && tab->m_pView) tab->m_pView->Navigate(pages);
            } else if (pages.Find('|') < 0) {
                OpenTabRequest request;
                request.strText = pages;
                OpenUrlInNewTab(request);
            } else {
                // The pages open one after the other at the end of the strip.
                for (const CString& page : SplitQuickKeyPages(pages)) {
                    OpenTabRequest request;
                    request.strText = page;
                    request.nTabPosition = kNewTabAtEnd;
                    OpenUrlInNewTab(request);
                }
            }
        } else {
            switch (id - ID_QUICK_KEY_FIRST + 2) {
            case 2: RunFrameCommand(*this, ID_TAB_PREVIOUS); break;
            case 3: RunFrameCommand(*this, ID_TAB_NEXT); break;
            case 4: RunFrameCommand(*this, m_bUseIeKey ? ID_ADDRESS_DROPDOWN : ID_CLOSE_ACTIVE_TAB); break;
            case 5: RunFrameCommand(*this, ID_PAGE_REFRESH); break;
            case 6:
            case 7: {
                CChildFrame* tab = GetActiveChildFrame();
                if (key + 2 == 6 && tab && tab->m_pView) tab->m_pView->m_bFindBackward = 1;
                RunFrameCommand(*this, ID_FIND_IN_PAGE);
                if (SearchBoxHasFocus()) {
                    if (CChildFrame* shown = GetActiveChildFrame()) shown->PostFocusView();
                }
                break;
            }
            case 8: OnAddressFocus(); break;
            case 9: RunFrameCommand(*this, ID_ADDRESS_DROPDOWN); break;
            case 10: FocusSearchBox(); break;
            case 11: RunFrameCommand(*this, ID_VIEW_FULLSCREEN); break;
            default: break;  // F12
            }
        }
    } catch (...) {
    }
    if (m_wndTab.GetSafeHwnd()) m_wndTab.Invalidate();
}

// ---- Dialogs ------------------------------------------------------------------------------------

UINT CMainFrame::SearchEngineFileWriterThread(LPVOID param)
{
    EngineFileJob* job = (EngineFileJob*)param;
    if (!job) return 0;
    try {
        const CSearchEngineList& list = *job->pList;
        const char* path = job->strPath;
        list.Lock();
        try {
            ::WritePrivateProfileStringA(kEngineSection, nullptr, nullptr, path);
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
        } catch (...) {
        }
        list.Unlock();
    } catch (...) {
    }
    delete job;
    return 0;
}

void CMainFrame::OnSetSearchEngines()
{
    CSearchEngineList& engines = SearchEngines();
    CSearchEngineDlg dlg(engines, this);
    if (g_pfnRunSearchDialog(dlg) != IDOK) return;
    try {
        // The bar shows the new engine buttons.
        if (m_wndAddressBar.GetSafeHwnd()) {
            m_wndAddressBar.LoadImages();
            m_wndAddressBar.SetupButtons();
            RECT r;
            m_wndAddressBar.GetClientRect(&r);
            m_wndAddressBar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right - r.left, r.bottom - r.top));
        }
        if (m_wndReBar.GetSafeHwnd()) {
            int index = (int)m_wndReBar.SendMessage(RB_IDTOINDEX, ID_VIEW_ADDRESSBAR);
            if (index >= 0) {
                REBARBANDINFOA band = {};
                band.cbSize = sizeof band;
                band.fMask = RBBIM_CHILDSIZE;
                m_wndReBar.SendMessage(RB_GETBANDINFOA, (WPARAM)index, (LPARAM)&band);
                int icons = engines.GetIconCount();
                band.cxMinChild = (UINT)(kBandMinWidth +
                                         (icons > 0 ? icons * m_wndAddressBar.m_searchStrip.GetSlotWidth(
                                                                  CSearchStrip::kFirstEngineSlot)
                                                    : 0));
                m_wndReBar.SendMessage(RB_SETBANDINFOA, (WPARAM)index, (LPARAM)&band);
            }
        }
    } catch (...) {
    }
    EngineFileJob* job = new EngineFileJob{&engines, theApp.m_strUserPath + "SearchEngine.ini"};
    if (!AfxBeginThread(SearchEngineFileWriterThread, job)) delete job;
}

void CMainFrame::OnSetQuickKeys(const CString& preset)
{
    CQuickKeyDlg dlg(this);
    for (int i = 0; i < 11; ++i) dlg.m_strKeys[i] = m_strQuickKeys[i];
    dlg.m_bUseIeKey = m_bUseIeKey;
    dlg.m_strPreset = preset;
    if (g_pfnRunSearchDialog(dlg) != IDOK) return;
    for (int i = 0; i < 11; ++i) {
        m_strQuickKeys[i] = dlg.m_strKeys[i];
        SaveOptionAt(*this, &m_strQuickKeys[i]);
    }
    if (dlg.m_bUseIeKey != m_bUseIeKey) {
        m_bUseIeKey = dlg.m_bUseIeKey;
        SaveOptionOf(*this, &CFrameOptions::m_bUseIeKey);
    }
}

// ---- Routing ------------------------------------------------------------------------------------

namespace {

void Search(CMainFrame& f) { f.RunSearchCommand(::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0); }
void SearchWithEngine(CMainFrame& f, UINT id) { f.OnSearchEngine(id); }
void SetEngines(CMainFrame& f) { f.OnSetSearchEngines(); }

// Opening the submenu that holds the dialog's item rebuilds the engines.
void RebuildEngineMenu(CMainFrame& f, CCmdUI* ui)
{
    if (ui->m_pMenu && ui->m_pMenu->m_hMenu) {
        BOOL last = ui->m_nIndex + 1 >= ui->m_nIndexMax;
        f.BuildSearchEngineMenu(ui->m_pMenu);
        if (last) SplitMenuColumns(ui->m_pMenu->m_hMenu, 0);
    }
    ui->Enable(TRUE);
}

void CheckNotSaveKeyword(CMainFrame& f, CCmdUI* ui) { f.SetCmdUICheck(ui, f.m_bNotSaveKeyword); }
void ToggleNotSaveKeyword(CMainFrame& f) { f.m_bNotSaveKeyword = !f.m_bNotSaveKeyword; }

// The page's selected text goes to the search box and is searched.
void SearchSelection(CMainFrame& f)
{
    CString text;
    f.PageCommands().GetSelectedText(text);
    if (text.IsEmpty()) return;
    f.SetSearchBoxText(text);
    if (f.GetSafeHwnd()) f.PostMessage(WM_COMMAND, MAKEWPARAM(ID_SEARCH, 0), 0);
}

void RunQuickKey(CMainFrame& f, UINT id) { f.OnQuickKey(id); }
void CheckUseQuickKeys(CMainFrame& f, CCmdUI* ui) { f.SetCmdUICheck(ui, f.m_bUseSC); }
void ToggleUseQuickKeys(CMainFrame& f) { f.m_bUseSC = !f.m_bUseSC; }
void SetQuickKeys(CMainFrame& f) { f.OnSetQuickKeys(CString()); }

void SetQuickKeyOfTab(CMainFrame& f)
{
    CChildFrame* tab = f.Tabs().GetTabFrame(f.Tabs().m_nCurSel);
    f.OnSetQuickKeys(tab && tab->m_pView ? tab->m_pView->m_strUrl : CString());
}

}  // namespace

BEGIN_FRAME_TABLE(SearchCommandTable)
    ON_FRAME_COMMAND(ID_SEARCH, Search)
    ON_FRAME_COMMAND_RANGE(ID_ENGINE_FIRST, ID_DROP_ENGINE_LAST, SearchWithEngine)
    ON_FRAME_UPDATE(ID_SET_ENGINES, RebuildEngineMenu)
    ON_FRAME_COMMAND(ID_SET_ENGINES, SetEngines)
    ON_FRAME_UPDATE(ID_NOT_SAVE_KEYWORD, CheckNotSaveKeyword)
    ON_FRAME_COMMAND(ID_NOT_SAVE_KEYWORD, ToggleNotSaveKeyword)
    ON_FRAME_COMMAND(ID_SEARCH_SELECTION, SearchSelection)
    ON_FRAME_COMMAND_RANGE(ID_QUICK_KEY_FIRST, ID_QUICK_KEY_LAST, RunQuickKey)
    ON_FRAME_UPDATE(ID_USE_QUICK_KEYS, CheckUseQuickKeys)
    ON_FRAME_COMMAND(ID_USE_QUICK_KEYS, ToggleUseQuickKeys)
    ON_FRAME_COMMAND(ID_SET_QUICK_KEYS, SetQuickKeys)
    ON_FRAME_COMMAND(ID_TAB_QUICK_KEY, SetQuickKeyOfTab)
END_FRAME_TABLE()
