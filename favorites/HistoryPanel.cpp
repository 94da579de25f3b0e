// The history panel: building the tree from the shell's History folder or from the URL
// history store, the light refresh, and the tree's clicks and hovering.
#include "favorites/HistoryPanel.h"
#include "favorites/HistoryRules.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/FrameSeam.h"
#include "tabs/TabOpen.h"
#include "view/PlenqExplorerView.h"
#include "res/history_res.h"
#include <wininet.h>
#include "common/Guard.h"

namespace {

// Replacement sources set by SetHistorySources: the clock, the URL store factory and the history
// folder. When the pointer is null, or a field is empty, the real source is used. Only the pointer
// is kept.
const HistorySources* g_sources = nullptr;

// The wait cursor while the URL history is read.
class WaitCursor
{
public:
    // Restores the cursor that was set before, whichever way the scope ends.
    WaitCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

CString LangText(UINT id)
{
    CString text;
    LoadLangString(text, id);
    return text;
}

CString WideToAnsi(const WCHAR* text)
{
    CString out;
    if (!text || !*text) return out;
    // Most texts fit the stack buffer: one conversion instead of two.
    char small[512];
    // A positive return means the whole text, with its terminator, fit in the 512 bytes. Otherwise
    // the needed length is asked for.
    if (::WideCharToMultiByte(CP_ACP, 0, text, -1, small, sizeof small, nullptr, nullptr) > 0) return small;
    int length = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The length counts the terminator, so 1 or less leaves nothing to convert.
    if (length <= 1) return out;
    char* buffer = out.GetBuffer(length);
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, length, nullptr, nullptr);
    // Without a length, ReleaseBuffer finds the terminator that the conversion wrote.
    out.ReleaseBuffer();
    return out;
}

// The current local time in local seconds.
LONGLONG LocalNow()
{
    // A nonzero fixed time from the sources takes the place of the system clock.
    if (g_sources && g_sources->now) return g_sources->now;
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    FILETIME ft;
    ::SystemTimeToFileTime(&st, &ft);
    return LocalSeconds(ft);
}

LONGLONG LocalSecondsOf(const FILETIME& utc)
{
    FILETIME local;
    // If the conversion fails, the UTC time is used as it is.
    if (!::FileTimeToLocalFileTime(&utc, &local)) local = utc;
    return LocalSeconds(local);
}

HRESULT CreateUrlHistoryStore(IUrlHistoryStg2** out)
{
    *out = nullptr;
    if (g_sources && g_sources->createStore) return g_sources->createStore(out);
    return ::CoCreateInstance(CLSID_CUrlHistory, nullptr, CLSCTX_INPROC_SERVER, IID_IUrlHistoryStg2, (void**)out);
}

}  // namespace

void SetHistorySources(const HistorySources* sources)
{
    g_sources = sources;
}

CSideBarPanel* NewHistoryPanel(IFrameSeam* frame)
{
    // Returns null when allocation fails instead of throwing.
    return new (std::nothrow) CHistoryPanel(frame);
}

// ---- The panel ---------------------------------------------------------------------------

CHistoryPanel::CHistoryPanel(IFrameSeam* frame) : m_pFrame(frame)
{
    // The tree reaches the panel for shell-folder work and the frame through this pointer. If the
    // allocator cannot be had, m_pMalloc stays null and FreeShellMemory falls back to
    // CoTaskMemFree.
    m_tree.m_pPanel = this;
    if (FAILED(::SHGetMalloc(&m_pMalloc))) m_pMalloc = nullptr;
}

CHistoryPanel::~CHistoryPanel()
{
    // Items and stored URLs go before the allocator reference is released below.
    Guarded("CHistoryPanel::~CHistoryPanel", [&] {
        if (m_tree.GetSafeHwnd()) m_tree.DeleteAllItems();
        m_tree.m_urls.RemoveAll();
        if (m_tree.GetSafeHwnd()) m_tree.DestroyWindow();
    });
    if (m_pMalloc) m_pMalloc->Release();
    m_pMalloc = nullptr;
}

HWND CHistoryPanel::MainWindow()
{
    // The frame window owns any window the shell shows; null when there is no frame or no window.
    CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

void CHistoryPanel::FreeShellMemory(void* p)
{
    if (!p) return;
    if (m_pMalloc) m_pMalloc->Free(p);
    else ::CoTaskMemFree(p);
}

BOOL CHistoryPanel::Create(CWnd* sideBar)
{
    RECT empty = {0, 0, 0, 0};
    DWORD style = WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_FULLROWSELECT;
    if (!m_tree.Create(style, empty, sideBar, 100)) return FALSE;
    m_tree.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // The tree's tooltips are moved to the topmost band without moving, sizing or activating them.
    if (HWND tips = m_tree.GetToolTips())
        ::SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // One bitmap gives 16-pixel images, with magenta as the transparent colour; if it fails, the
    // tree has no images.
    if (m_images.Create(IDB_HISTORY_TREE, 16, 1, RGB(255, 0, 255))) m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_strCaption = GetTitle();
    return TRUE;
}

CString CHistoryPanel::GetTitle()
{
    return LangText(IDS_HISTORY_TITLE);
}

void CHistoryPanel::Clear()
{
    // The child index holds item handles, so it is cleared together with the items. The URL list
    // is cleared too, so positions start again at 1.
    m_childIndex.clear();
    if (m_tree.GetSafeHwnd()) m_tree.DeleteAllItems();
    m_tree.m_urls.RemoveAll();
}

IShellFolder* CHistoryPanel::BindHistoryFolder()
{
    // The sources can deny the folder, which makes FullBuild read the URL history store instead.
    if (g_sources && g_sources->noHistoryFolder) return nullptr;
    LPITEMIDLIST history = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_HISTORY, &history)) || !history) return nullptr;
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    if (SUCCEEDED(::SHGetDesktopFolder(&desktop)) && desktop) {
        if (FAILED(desktop->BindToObject(history, nullptr, IID_IShellFolder, (void**)&folder))) folder = nullptr;
        desktop->Release();
    }
    // The folder's ID list is freed after binding; the caller owns the returned reference.
    FreeShellMemory(history);
    return folder;
}

BOOL CHistoryPanel::FullBuild()
{
    Clear();
    if (!m_tree.GetSafeHwnd()) return FALSE;
    LPITEMIDLIST history = nullptr;
    bool haveFolder = !(g_sources && g_sources->noHistoryFolder) &&
                      SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_HISTORY, &history)) && history;
    // Mode 0 (the History folder exists): the folder's period folders become the root items and
    // the result is TRUE. Mode 1: the URL history store is read into periods and sites built here,
    // and the result is FALSE even when entries were read.
    if (haveFolder) {
        m_nUrlHistoryMode = 0;
        // Only the location's existence is tested here; BindHistoryFolder asks for it again.
        FreeShellMemory(history);
        IShellFolder* folder = BindHistoryFolder();
        if (!folder) return FALSE;
        FillFromShellFolder(folder, TVI_ROOT, kHistoryPeriodImage, kHistoryPeriodImage, FALSE);
        folder->Release();
        return TRUE;
    }
    m_nUrlHistoryMode = 1;
    WaitCursor wait;
    LONGLONG now = LocalNow();
    // The weekday and the week start are set before reading, because AddEntry places each entry by
    // them.
    m_nTodayWeekday = WeekdayOf(now) + 1;
    m_weekStart = HistoryWeekStart(now, m_nTodayWeekday);
    ReadUrlHistory(false);
    return FALSE;
}

const CString& CHistoryPanel::Text(UINT id)
{
    auto found = m_texts.find(id);
    // The texts cached here last for one read: ReadUrlHistory clears them at its start, so a text
    // needed by many entries is loaded once per read.
    if (found != m_texts.end()) return found->second;
    return m_texts[id] = LangText(id);
}

BOOL CHistoryPanel::ReadUrlHistory(bool todayOnly)
{
    m_texts.clear();
    IUrlHistoryStg2* store = nullptr;
    if (FAILED(CreateUrlHistoryStore(&store)) || !store) return FALSE;
    IEnumSTATURL* urls = nullptr;
    if (FAILED(store->EnumUrls(&urls)) || !urls) {
        store->Release();
        return FALSE;
    }
    LONGLONG today = DayStart(LocalNow());
    // Positions follow on from the URLs already held and start at 1, so an item's data n names
    // m_urls[n - 1], as GetPageUrl expects; with 40 URLs held, the first new entry gets 41.
    int position = (int)m_tree.m_urls.GetSize() + 1;
    bool first = true;
    BOOL result = TRUE;
    for (;;) {
        STATURL entry = {};
        entry.cbSize = sizeof entry;
        ULONG fetched = 0;
        // The end of the enumeration, or a failure, stops the loop. The result is FALSE only when
        // not a single entry came.
        if (urls->Next(1, &entry, &fetched) != S_OK || fetched != 1) {
            if (first) result = FALSE;
            break;
        }
        first = false;
        Guarded("CHistoryPanel::ReadUrlHistory", [&] {
            // In today-only mode, entries last visited before the start of today are skipped. This
            // check uses only the visit time, whereas AddEntry dates an entry by the later of two
            // times.
            if (!todayOnly || LocalSecondsOf(entry.ftLastVisited) >= today) {
                CString url = WideToAnsi(entry.pwcsUrl);
                // The URL is stored and the position advanced only when the entry became an item,
                // which keeps positions and m_urls in step.
                if (AddEntry(entry, position, url)) {
                    m_tree.m_urls.Add(url);
                    ++position;
                }
            }
        });
        // Both strings of each entry are freed whatever became of the entry.
        FreeShellMemory(entry.pwcsUrl);
        FreeShellMemory(entry.pwcsTitle);
    }
    urls->Release();
    store->Release();
    return result;
}

bool CHistoryPanel::AddUrlEntry(const STATURL& entry, int position)
{
    return AddEntry(entry, position, WideToAnsi(entry.pwcsUrl));
}

bool CHistoryPanel::AddEntry(const STATURL& entry, int position, const CString& url)
{
    CString site;
    // Entries for which HistorySiteOf gives no site are dropped.
    if (!HistorySiteOf(url, Text(IDS_MY_COMPUTER), site)) return false;
    // The entry is dated by the later of its last visit and its last update.
    const FILETIME& visited = ::CompareFileTime(&entry.ftLastVisited, &entry.ftLastUpdated) >= 0
                                  ? entry.ftLastVisited : entry.ftLastUpdated;
    LONGLONG day = DayStart(LocalSecondsOf(visited));
    HistoryPeriod period = HistoryPeriodOf(day, m_weekStart, m_nTodayWeekday);
    CString periodText;
    // The text is built only when no root item has the period's key yet, because FindOrInsertChild
    // returns an existing period by key and ignores the text. With weeks at 3, the text is "3"
    // followed by the period's text.
    if (!IndexOf(TVI_ROOT).byKey.count(period.key)) {  // the text only for a new period
        if (period.weeks > 1) periodText.Format("%d", period.weeks);
        periodText += Text(period.textId);
    }
    HTREEITEM periodItem = FindOrInsertChild(TVI_ROOT, periodText, kHistoryPeriodImage, kHistoryPeriodImage, period.key);
    if (!periodItem) return false;
    // Sites take key 0, so under their period they are found by name.
    HTREEITEM siteItem = FindOrInsertChild(periodItem, site, kHistorySiteImage, kHistoryOpenSiteImage, 0);
    if (!siteItem) return false;
    // The page is appended last under its site, with its position as the item's data.
    CString text = HistoryPageText(WideToAnsi(entry.pwcsTitle), url);
    m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, kHistoryPageImage,
                      kHistoryPageImage, 0, 0, (LPARAM)position, siteItem, TVI_LAST);
    return true;
}

CHistoryPanel::ChildIndex& CHistoryPanel::IndexOf(HTREEITEM parent)
{
    auto found = m_childIndex.find(parent);
    if (found != m_childIndex.end()) return found->second;
    // Built from the control's children on first use for each parent, then kept current by
    // FindOrInsertChild. It must be cleared whenever items are deleted, because its entries hold
    // item handles.
    ChildIndex& index = m_childIndex[parent];
    for (HTREEITEM child = m_tree.GetChildItem(parent); child; child = m_tree.GetNextSiblingItem(child)) {
        index.byKey.emplace((int)m_tree.GetItemData(child), child);
        CString name = m_tree.GetItemText(child);
        name.MakeLower();
        index.byName.emplace((const char*)name, std::make_pair(child, (int)m_tree.GetItemData(child)));
    }
    return index;
}

HTREEITEM CHistoryPanel::FindOrInsertChild(HTREEITEM parent, const char* text, int image, int selectedImage, int key)
{
    // Periods (key below 0) stay in key order: a new one goes before the first child with a
    // greater key. Sites stay in the order of their lower-case texts: a new one goes before
    // the first child whose text is greater (the index finds it at once, where the control's
    // own sorted insertion would compare the text with the children one by one). Either way
    // an equal child is taken instead.
    ChildIndex& index = IndexOf(parent);
    CString lower = text;
    lower.MakeLower();
    // Periods are looked up by key only, so their name is left empty.
    std::string name = key < 0 ? std::string() : std::string((const char*)lower);
    HTREEITEM next = nullptr;  // the child the new item goes before
    if (key < 0) {
        auto same = index.byKey.find(key);
        if (same != index.byKey.end()) return same->second;  // its data is the key already
        auto greater = index.byKey.upper_bound(key);
        if (greater != index.byKey.end()) next = greater->second;
    } else {
        auto same = index.byName.find(name);
        if (same != index.byName.end()) {
            // An existing child of that name takes the given key as its data, both in the index
            // and in the control.
            if (same->second.second != key) {
                same->second.second = key;
                m_tree.SetItemData(same->second.first, (DWORD_PTR)(LONG_PTR)key);
            }
            return same->second.first;
        }
        auto greater = index.byName.upper_bound(name);
        if (greater != index.byName.end()) next = greater->second.first;
    }
    // The control inserts after an item, so the new item goes after next's previous sibling, or
    // first when next is the first child, or last when no child is greater. With keys -5 and -2
    // present, a new -3 goes after -5.
    HTREEITEM after = TVI_LAST;
    if (next) {
        HTREEITEM previous = m_tree.GetPrevSiblingItem(next);
        after = previous ? previous : TVI_FIRST;
    }
    HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image,
                                       selectedImage, 0, 0, (LPARAM)key, parent, after);
    // The new child enters both indexes, so later lookups at this level find it without reading
    // the control again.
    if (item) {
        index.byKey.emplace(key, item);
        index.byName.emplace((const char*)lower, std::make_pair(item, key));
    }
    return item;
}

CString CHistoryPanel::TakeDisplayName(STRRET& name, LPCITEMIDLIST item)
{
    CString text;
    switch (name.uType) {
    case STRRET_WSTR:
        // Shell names are shown in the ANSI code page, as every other tree of the program.
        text = WideToAnsi(name.pOleStr);
        // The wide string belongs to the caller's STRRET; it is freed here, and the pointer
        // cleared so it cannot be freed again.
        FreeShellMemory(name.pOleStr);
        name.pOleStr = nullptr;
        break;
    case STRRET_OFFSET:
        // STRRET_OFFSET puts the ANSI name inside the item's own ID list, uOffset bytes from its
        // start, so the item is needed. Any other type gives an empty text.
        if (item) text = (const char*)item + name.uOffset;
        break;
    case STRRET_CSTR:
        text = name.cStr;
        break;
    }
    return text;
}

void CHistoryPanel::FillFromShellFolder(IShellFolder* folder, HTREEITEM parent, int image, int selectedImage,
                                        BOOL duplicateCheck)
{
    if (!folder) return;
    // Items are added here without the index, so a kept index would miss them; it is cleared
    // instead.
    m_childIndex.clear();
    IEnumIDList* items = nullptr;
    if (FAILED(folder->EnumObjects(MainWindow(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items)) ||
        !items)
        return;
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &item, &fetched) == S_OK && item) {
        Guarded("CHistoryPanel::FillFromShellFolder", [&] {
            STRRET name = {};
            CString text;
            if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name))) text = TakeDisplayName(name, item);
            bool skip = false;
            // With duplicateCheck, a name already among parent's children, case aside, is not
            // added again. LightRefresh relies on this to read the root again without doubling the
            // periods it kept.
            if (duplicateCheck) {
                for (HTREEITEM c = m_tree.GetChildItem(parent); c && !skip; c = m_tree.GetNextSiblingItem(c))
                    skip = m_tree.GetItemText(c).CompareNoCase(text) == 0;
            }
            if (!skip) {
                // Periods keep the shell's order, while sites and pages are sorted by text.
                HTREEITEM added = m_tree.InsertItem(text, image, selectedImage, parent,
                                                    image == kHistoryPeriodImage ? TVI_LAST : TVI_SORT);
                CString address;
                // Only pages are resolved as shortcuts to get their address; SLR_NO_UI keeps the
                // resolve from showing any window.
                if (added && image == kHistoryPageImage) {
                    IShellLinkA* link = nullptr;
                    LPCITEMIDLIST one = item;
                    if (SUCCEEDED(folder->GetUIObjectOf(MainWindow(), 1, &one, IID_IShellLinkA, nullptr, (void**)&link)) &&
                        link) {
                        if (SUCCEEDED(link->Resolve(MainWindow(), SLR_NO_UI))) {
                            char path[MAX_PATH] = "";
                            WIN32_FIND_DATAA data = {};
                            if (SUCCEEDED(link->GetPath(path, MAX_PATH - 1, &data, SLGP_UNCPRIORITY))) {
                                // The buffer's last byte is forced to 0 after the call.
                                path[MAX_PATH - 1] = 0;
                                address = path;
                            }
                        }
                        link->Release();
                    }
                }
                if (added && !address.IsEmpty()) {
                    // The item's data becomes the 1-based position of its address in m_urls, which
                    // GetPageUrl reads back. Unresolved pages keep data 0.
                    m_tree.m_urls.Add(address);
                    m_tree.SetItemData(added, (DWORD_PTR)m_tree.m_urls.GetSize());
                    if (strncmp(address, "file:", 5)) {
                        DWORD size = 0;
                        // With a null buffer of size 0, an entry that is present fails with a
                        // different error, so only ERROR_FILE_NOT_FOUND marks the page as cut.
                        // Addresses starting with "file:" are never looked up.
                        if (!::GetUrlCacheEntryInfoExA(address, nullptr, &size, nullptr, nullptr, nullptr, 0) &&
                            ::GetLastError() == ERROR_FILE_NOT_FOUND)
                            m_tree.SetItemState(added, TVIS_CUT, TVIS_CUT);
                    }
                }
            }
        });
        // Freed after every item, whether or not the body finished.
        FreeShellMemory(item);
        item = nullptr;
    }
    items->Release();
}

HTREEITEM CHistoryPanel::FindRootItemByText(const char* text)
{
    // The first root item whose text matches, case aside, is returned.
    for (HTREEITEM i = m_tree.GetRootItem(); i; i = m_tree.GetNextSiblingItem(i))
        if (m_tree.GetItemText(i).CompareNoCase(text) == 0) return i;
    return nullptr;
}

BOOL CHistoryPanel::LightRefresh(BOOL full)
{
    if (!m_tree.GetSafeHwnd()) return FALSE;
    CString todayText = LangText(IDS_TODAY);
    // Shell-folder mode: the Today root item is deleted, then the folder's periods are read again
    // with duplicate checking. Only Today, and any period new since the last read, come back,
    // appended last.
    if (m_nUrlHistoryMode == 0) {
        if (HTREEITEM today = FindRootItemByText(todayText)) m_tree.DeleteItem(today);
        // Cleared after the deletion, because the index may hold the deleted handles.
        m_childIndex.clear();
        IShellFolder* folder = BindHistoryFolder();
        if (!folder) return FALSE;
        FillFromShellFolder(folder, TVI_ROOT, kHistoryPeriodImage, kHistoryPeriodImage, TRUE);
        folder->Release();
        return TRUE;
    }
    // In URL mode, a full refresh does nothing here and reports success.
    if (full) return TRUE;
    if (HTREEITEM today = FindRootItemByText(todayText)) {
        HTREEITEM before = m_tree.GetPrevSiblingItem(today);
        // The weekday is recovered from Today's key before the item is deleted, and the item
        // before Today is collapsed.
        m_nTodayWeekday = WeekdayNumberFromKey((int)m_tree.GetItemData(today));
        m_tree.DeleteItem(today);
        m_childIndex.clear();
        if (before) m_tree.Expand(before, TVE_COLLAPSE);
    }
    WaitCursor wait;
    // The week start is recomputed from the current time with that weekday, so AddEntry files
    // today's entries as the full build did. Only today's entries are then read, into a new Today
    // period.
    m_weekStart = HistoryWeekStart(LocalNow(), m_nTodayWeekday);
    return ReadUrlHistory(true);
}

// ---- The tree ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHistoryTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CString CHistoryTree::GetPageUrl(HTREEITEM item) const
{
    if (!item) return CString();
    int image = -1, selected = -1;
    // Only childless items with the page image are pages; periods and sites give an empty address.
    if (!GetItemImage(item, image, selected) || image != kHistoryPageImage || ItemHasChildren(item)) return CString();
    // An unresolved page has no address (data 0): it has nothing to open or show.
    INT_PTR position = (INT_PTR)GetItemData(item);
    // Data outside 1 to the count, such as 0 or a position past the list, gives an empty address.
    if (position < 1 || position > m_urls.GetSize()) return CString();
    return m_urls[position - 1];
}

void CHistoryTree::OnClick(NMHDR* nm, LRESULT* result)
{
    *result = 0;
    // The hit test uses the cursor's current position.
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    HTREEITEM item = HitTest(pt);
    // Items that already have children open or close. A click on empty space does nothing.
    if (!item || ItemHasChildren(item)) {
        if (item) Expand(item, TVE_TOGGLE);
        return;
    }
    int image = -1, selected = -1;
    GetItemImage(item, image, selected);
    // Pages open their address in the view GetTargetView gives. Without an address or a view,
    // nothing happens.
    if (image == kHistoryPageImage) {
        CString url = GetPageUrl(item);
        if (url.IsEmpty()) return;
        if (CPlenqExplorerView* view = GetTargetView(1, g_bHisInNewWindow)) view->Navigate(url);
        return;
    }
    // A childless period or site item is read from the History folder.
    FillShellItem(item);
}

void CHistoryTree::FillShellItem(HTREEITEM item)
{
    if (!m_pPanel) return;
    IShellFolder* history = m_pPanel->BindHistoryFolder();
    if (!history) return;
    // A root item is a period itself, and a child item is a site under its period. The period
    // folder is found in the History folder by the period item's shown name.
    HTREEITEM parent = GetParentItem(item);
    HTREEITEM periodItem = parent ? parent : item;
    IShellFolder* period = nullptr;
    if (LPITEMIDLIST id = FindChildByName(history, GetItemText(periodItem))) {
        if (FAILED(history->BindToObject(id, nullptr, IID_IShellFolder, (void**)&period))) period = nullptr;
        // The ID list from FindChildByName is freed once it is bound.
        m_pPanel->FreeShellMemory(id);
    }
    if (period) {
        if (parent) {
            IShellFolder* site = nullptr;
            if (LPITEMIDLIST id = FindChildByName(period, GetItemText(item))) {
                if (FAILED(period->BindToObject(id, nullptr, IID_IShellFolder, (void**)&site))) site = nullptr;
                m_pPanel->FreeShellMemory(id);
            }
            if (site) {
                // A site folder yields pages, and a period folder yields sites.
                m_pPanel->FillFromShellFolder(site, item, kHistoryPageImage, kHistoryPageImage, FALSE);
                site->Release();
            }
        } else {
            m_pPanel->FillFromShellFolder(period, item, kHistorySiteImage, kHistoryOpenSiteImage, FALSE);
        }
        period->Release();
    }
    history->Release();
    // Toggled after the fill, so the new children show.
    Expand(item, TVE_TOGGLE);
}

LPITEMIDLIST CHistoryTree::FindChildByName(IShellFolder* folder, const char* name)
{
    if (!folder || !name || !m_pPanel) return nullptr;
    IEnumIDList* items = nullptr;
    // Hidden items are not enumerated here, unlike in FillFromShellFolder.
    if (FAILED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) || !items) return nullptr;
    LPITEMIDLIST found = nullptr;
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    while (!found && items->Next(1, &item, &fetched) == S_OK && item) {
        STRRET display = {};
        // The match is exact, case included. Every item but the match is freed here; the match's
        // list passes to the caller, who frees it with FreeShellMemory. With no match, the result
        // is null.
        if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &display)) &&
            m_pPanel->TakeDisplayName(display, item) == name)
            found = item;
        else
            m_pPanel->FreeShellMemory(item);
        item = nullptr;
    }
    items->Release();
    return found;
}

void CHistoryTree::OnMouseMove(UINT flags, POINT pt)
{
    Guarded("CHistoryTree::OnMouseMove", [&] {
        // The address of a page under the mouse is posted as the frame's status text; other items
        // post nothing.
        CString url = GetPageUrl(HitTest(pt));
        if (!url.IsEmpty() && m_pPanel && m_pPanel->m_pFrame) m_pPanel->m_pFrame->PostStatusText(url);
    });
    // Default passes the message on to the control for its own mouse-move handling.
    Default();
}
