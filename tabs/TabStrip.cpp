// The frame's side of the tab strip: the tab size, the strip's band, the tooltips, the state
// icons and the site icons.
//
// Site icons: a site's "favicon.ico" is read from the system's URL cache; when it is not
// there a worker downloads it through WinInet (which fills the cache) and hands the site
// back to the frame by a posted message. Only the user-interface thread touches the icon
// tables, the image lists and the tab items. At most one download runs per site, and each
// image list holds at most one stand-in copy of the fallback icon per site, which the real
// icon replaces when it arrives.
#include "tabs/Tabs.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "common/RunState.h"
#include "common/PostedRecords.h"
#include "common/Utils.h"

#include "view/ChildFrame.h"
#include "view/PageText.h"
#include "view/PlenqExplorerView.h"
#include <wininet.h>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "res/resource.h"
#include "common/Guard.h"

namespace {

const int kStateIconCount = 11;   // images 0 to 10 are state icons
const int kBandIdealWidth = 178;
const int kTipTextBytes = 80;
const int kFaviconBlock = 4000;
// How long a site's icon found missing from the URL cache is taken as still missing: a menu
// of many favorites of one site looks into the cache once, not once an item.
const DWORD kFaviconMissMemoryMs = 1000;
const size_t kFaviconMissesKept = 4096;

// One table and image list waiting for a site's icon.
struct FaviconWaiter
{
    HIMAGELIST list;
    int index;
    CIconIndexCache* table;
};

// What the user-interface thread keeps about site icons.
struct SiteIconState
{
    // site -> the tables waiting for its running download
    std::map<std::string, std::vector<FaviconWaiter>> downloads;
    // (image list, site) -> the index of the site's stand-in icon in that list
    std::map<std::pair<HIMAGELIST, std::string>, int> placeholders;
    // site -> when its icon was last found missing from the URL cache (GetTickCount)
    std::unordered_map<std::string, DWORD> misses;
};

SiteIconState& SiteIcons()
{
    static SiteIconState state;
    return state;
}

// The downloads handed to workers; a worker's finished site comes back by WM_FAVICON_LOADED.
CPostedRecords g_faviconRecords;

bool BeginsWithHttp(const CString& address)
{
    static const char* const kPrefixes[] = {"http://", "https://", "\"http://", "\"https://"};
    for (const char* p : kPrefixes)
        if (strncmp(address.GetString(), p, strlen(p)) == 0) return true;
    return false;
}

}  // namespace

// The request a download worker owns and frees.
struct FaviconRequest
{
    char* pszUrl;        // site + "favicon.ico"
    HIMAGELIST hList;
    int nIndex;
    CIconIndexCache* pTable;
    HWND hFrame;         // where the finished site is reported
};

// ---- Tab size and band ----------------------------------------------------------------------

namespace {

int StripHeight(bool fullScreen) { return TabStripHeight(fullScreen); }

int DisplayWidth(CTabCtrl& strip)
{
    RECT r = {};
    strip.GetClientRect(&r);
    strip.AdjustRect(FALSE, &r);
    return r.right - r.left;
}

}  // namespace

int CTabs::UpdateTabSize(BOOL heightOnly)
{
    int height = StripHeight(Options().m_bFullScreen != 0);
    if (heightOnly || !Strip().GetSafeHwnd()) return height;
    int count = Strip().GetItemCount();
    // However many tabs there are, each keeps at least one pixel.
    int width = TabWidthFor(DisplayWidth(Strip()), count, Options().m_nMaxTabWidth, 1);
    Strip().m_bPaintSuspended = 0;
    Strip().SetItemSize(SIZE{width, height});
    return height;
}

int CTabs::PrepareTabSizeForInsert(BOOL heightOnly)
{
    int height = StripHeight(Options().m_bFullScreen != 0);
    if (heightOnly || !Strip().GetSafeHwnd()) return height;
    int count = Strip().GetItemCount();
    count = count < 0 ? 1 : count + 1;
    int width = TabWidthFor(DisplayWidth(Strip()), count, Options().m_nMaxTabWidth, Options().m_nMinTabWidth);
    Strip().m_bPaintSuspended = 1;
    Strip().SetItemSize(SIZE{width, height});
    return height;
}

LRESULT CTabs::OnRecalcTabBand(WPARAM wParam, LPARAM)
{
    BOOL compute = wParam != 0;
    PrepareTabSizeForInsert(!compute);
    Strip().m_bPaintSuspended = 0;
    int height = UpdateTabSize(!compute);
    if (CReBarCtrl* bar = m_host.ReBar()) {
        CReBarCtrl& rebar = *bar;
        int index = rebar.IDToIndex(ID_VIEW_TABBAR);
        if (index >= 0) {
            REBARBANDINFOA band = {};
            band.fMask = RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_IDEALSIZE;
            // The band is laid out again only when its sizes change.
            if (rebar.GetBandInfo(index, &band) &&
                (band.cxMinChild != 0 || band.cyMinChild != (UINT)height || band.cxIdeal != (UINT)kBandIdealWidth)) {
                band.fMask = RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_IDEALSIZE;
                band.cxMinChild = 0;
                band.cyMinChild = (UINT)height;
                band.cxIdeal = kBandIdealWidth;
                rebar.SetBandInfo(index, &band);
            }
        }
    }
    if (Strip().GetSafeHwnd()) Strip().Invalidate();
    return 0;
}

// ---- Tooltips -------------------------------------------------------------------------------

void CTabs::PostTipRefresh()
{
    if (m_bTipRefreshPosted) return;
    if (PostToFrame(WM_REFRESH_TAB_TIPS)) m_bTipRefreshPosted = 1;
}

LRESULT CTabs::OnRefreshTabTips(WPARAM, LPARAM)
{
    m_bTipRefreshPosted = 0;
    HWND tips = Strip().GetSafeHwnd() ? Strip().GetToolTips() : nullptr;
    if (!tips) return 0;
    for (int i = Strip().GetItemCount() - 1; i >= 0; --i) {
        CChildFrame* frame = GetTabFrame(i);
        if (!frame || !frame->m_pView || frame->m_pView->m_bClosing) continue;
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = Strip().m_hWnd;
        tool.uId = (UINT_PTR)i;
        tool.lpszText = const_cast<char*>(frame->m_strTitle.GetString());
        ::SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, (LPARAM)&tool);
    }
    return 0;
}

BOOL CTabs::OnTabToolTipText(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    if (!header || header->code != TTN_NEEDTEXTA) return FALSE;
    NMTTDISPINFOA* info = (NMTTDISPINFOA*)header;
    if ((info->uFlags & TTF_IDISHWND) || header->idFrom != 0) return FALSE;
    CChildFrame* frame = GetTabFrame(0);
    if (!frame || !frame->m_pView) return TRUE;
    char text[1024] = "";
    ::GetWindowTextA(frame->m_hWnd, text, sizeof text);
    // 79 bytes at most, never half of a double-byte character.
    CString cut = CutTabText(text, kTipTextBytes - 1);
    lstrcpynA(info->szText, cut, kTipTextBytes);
    info->lpszText = info->szText;
    return TRUE;
}

// ---- State icons ----------------------------------------------------------------------------

int CTabs::GetTabImage(int index)
{
    TCITEMA item = {};
    item.mask = TCIF_IMAGE;
    item.iImage = -1;
    if (!Strip().GetSafeHwnd() || !Strip().GetItem(index, &item)) return -1;
    return item.iImage;
}

int CTabs::SetTabStateIcon(int state, int index, CPlenqExplorerView* view)
{
    if (!g_bShowRead && state == kTabIconComplete) state = -1;
    else if (g_bShowRead && state == -1) state = kTabIconComplete;
    if (view && state == view->m_nTabImage) return state;
    if (view && (state == kTabIconLoadedInBackground || state == kTabIconComplete || state == -1)) {
        if (view->m_nTabImage >= kStateIconCount) return view->m_nTabImage;
        int i = GetFaviconIndex(view->m_strUrl, Strip().GetSafeHwnd() ? Strip().GetImageList() : nullptr,
                                &m_tabIconCache, -1, TRUE);
        if (i >= kStateIconCount) state = i;
    }
    if (index >= 0 && index < Strip().TabCount()) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        item.iImage = state;
        Strip().SetItem(index, &item);
    }
    return state;
}

// ---- Site icons -----------------------------------------------------------------------------

CString GetUrlCacheFileName(const CString& address)
{
    DWORD size = 0;
    if (::GetUrlCacheEntryInfoA(address, nullptr, &size) || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || !size)
        return CString();
    std::vector<BYTE> buffer(size);
    INTERNET_CACHE_ENTRY_INFOA* info = (INTERNET_CACHE_ENTRY_INFOA*)buffer.data();
    if (!::GetUrlCacheEntryInfoA(address, info, &size) || !info->lpszLocalFileName) return CString();
    return CString(info->lpszLocalFileName);
}

int CTabs::LoadCachedFavicon(const CString& site, HIMAGELIST list, int index)
{
    CString file = GetUrlCacheFileName(site + "favicon.ico");
    if (file.IsEmpty()) return -3;
    HICON icon = (HICON)::LoadImageA(nullptr, file, IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
    if (!icon) return -3;
    if (!list) {
        ::DestroyIcon(icon);
        return -3;
    }
    int r = ::ImageList_ReplaceIcon(list, index, icon);
    ::DestroyIcon(icon);
    return r;
}

int CTabs::GetFaviconIndex(const CString& address, HIMAGELIST list, CIconIndexCache* table, int fallback,
                                BOOL download)
{
    if (!BeginsWithHttp(address) || !table) return fallback;
    CString site = GetSiteRootUrl(address);
    int i = table->FindIndex(site);
    // An index past the end belongs to a list that was made again (a new skin): unknown.
    if (i >= 1 && (!list || i < ::ImageList_GetImageCount(list))) return i;

    SiteIconState& state = SiteIcons();
    auto key = std::make_pair(list, std::string(site.GetString()));
    auto placeholder = state.placeholders.find(key);
    // A stand-in whose list was made again since is forgotten.
    if (placeholder != state.placeholders.end() && (!list || placeholder->second >= ::ImageList_GetImageCount(list))) {
        state.placeholders.erase(placeholder);
        placeholder = state.placeholders.end();
    }
    int target = placeholder != state.placeholders.end() ? placeholder->second : -1;

    // A miss of a moment ago stands until its download lands; later the cache is asked again.
    auto miss = state.misses.find(key.second);
    const DWORD now = ::GetTickCount();
    if (miss != state.misses.end() && now - miss->second < kFaviconMissMemoryMs) {
        i = -3;
    } else {
        i = LoadCachedFavicon(site, list, target);
        if (i >= 1) {
            if (miss != state.misses.end()) state.misses.erase(miss);
            table->SetIndex(site, i);
            return i;
        }
        if (list) {
            // Old misses go once there are many: only the last moment's are used.
            if (state.misses.size() >= kFaviconMissesKept) {
                for (auto m = state.misses.begin(); m != state.misses.end();)
                    m = now - m->second < kFaviconMissMemoryMs ? std::next(m) : state.misses.erase(m);
            }
            state.misses[key.second] = now;
        }
    }
    table->SetIndex(site, -2);
    if (list && fallback >= 0) {
        if (target < 0) {
            HICON copy = ::ImageList_GetIcon(list, fallback, ILD_NORMAL);
            if (copy) {
                target = ::ImageList_ReplaceIcon(list, -1, copy);
                ::DestroyIcon(copy);
                if (target >= 0) state.placeholders[key] = target;
            }
        }
        if (target >= 0) fallback = target;
    }
    if (download) StartFaviconDownload(site, list, fallback, table);
    return fallback;
}

void CTabs::StartFaviconDownload(const CString& site, HIMAGELIST list, int index, CIconIndexCache* table)
{
    SiteIconState& state = SiteIcons();
    std::string key(site.GetString());
    auto running = state.downloads.find(key);
    if (running != state.downloads.end()) {
        // The download on its way serves this table too.
        for (const FaviconWaiter& w : running->second)
            if (w.list == list && w.table == table) return;
        running->second.push_back(FaviconWaiter{list, index, table});
        return;
    }
    CString url = site + "favicon.ico";
    FaviconRequest* request = new FaviconRequest;
    request->pszUrl = new char[url.GetLength() + 1];
    memcpy(request->pszUrl, url.GetString(), (size_t)url.GetLength() + 1);
    request->hList = list;
    request->nIndex = index;
    request->pTable = table;
    request->hFrame = FrameWnd() ? FrameWnd()->GetSafeHwnd() : nullptr;
    state.downloads[key].push_back(FaviconWaiter{list, index, table});
    if (!AfxBeginThread(FaviconDownloadThread, request)) {
        state.downloads.erase(key);
        delete[] request->pszUrl;
        delete request;
    }
}

UINT CTabs::FaviconDownloadThread(LPVOID param)
{
    FaviconRequest* request = (FaviconRequest*)param;
    if (!request) return 0;
    Guarded("CTabs::FaviconDownloadThread", [&] {
        HINTERNET session = ::InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (session) {
            HINTERNET file = ::InternetOpenUrlA(session, request->pszUrl, nullptr, 0,
                                                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_TRANSFER_BINARY, 1);
            if (file) {
                // Read to the end and keep nothing: the URL cache keeps the file.
                char block[kFaviconBlock];
                DWORD read = 0;
                while (::InternetReadFile(file, block, sizeof block, &read) && read > 0) {
                }
                ::InternetCloseHandle(file);
            }
            ::InternetCloseHandle(session);
        }
    });
    // The site goes back to the frame, which loads the icon where it is wanted.
    size_t length = strlen(request->pszUrl);
    char* site = new char[length + 1];
    memcpy(site, request->pszUrl, length + 1);
    if (length >= 11) site[length - 11] = '\0';
    g_faviconRecords.Add(site);
    if (!request->hFrame || !::PostMessageA(request->hFrame, WM_FAVICON_LOADED, 0, (LPARAM)site)) {
        if (g_faviconRecords.Take(site)) delete[] site;
    }
    delete[] request->pszUrl;
    delete request;
    return 0;
}

LRESULT CTabs::OnFaviconLoaded(WPARAM, LPARAM lParam)
{
    char* record = (char*)lParam;
    if (!g_faviconRecords.Take(record)) return 0;
    std::unique_ptr<char[]> owned(record);
    return Guarded("CTabs::OnFaviconLoaded", 0, [&]() -> LRESULT {
        CString site(record);
        SiteIconState& state = SiteIcons();
        auto running = state.downloads.find(std::string(record));
        if (running == state.downloads.end()) return 0;
        std::vector<FaviconWaiter> waiters = std::move(running->second);
        state.downloads.erase(running);
        state.misses.erase(std::string(record));
        HIMAGELIST stripList = Strip().GetSafeHwnd() ? Strip().GetImageList() : nullptr;
        for (const FaviconWaiter& w : waiters) {
            // A table that found the icon in the cache meanwhile keeps the one it added.
            if (w.table && w.index < 0 && w.table->FindIndex(site) >= 1) continue;
            int i = LoadCachedFavicon(site, w.list, w.index);
            if (w.table) w.table->SetIndex(site, i);
            if (w.list && w.list == stripList && i >= kStateIconCount) UpdateSiteTabIcons(site, i);
        }
        return 0;
    });
}

void CTabs::UpdateSiteTabIcons(const CString& site, int index)
{
    int count = Strip().GetSafeHwnd() ? Strip().GetItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        CChildFrame* frame = GetTabFrame(i);
        if (!frame || !frame->m_pView) continue;
        if (GetSiteRootUrl(frame->m_pView->m_strUrl) == site) SetTabStateIcon(index, i, frame->m_pView);
    }
}

int CTabs::SiteIconForAddressBox(const CString& url, void* param)
{
    CTabs* tabs = (CTabs*)param;
    CAddressComboBox* box = tabs ? tabs->m_host.AddressBox() : nullptr;
    if (!box || !box->GetSafeHwnd()) return 0;
    return tabs->GetFaviconIndex(url, box->GetComboImageList(), &box->m_iconCache,
                                  0, TRUE);
}
