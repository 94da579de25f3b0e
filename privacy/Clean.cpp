// The privacy cleaning commands and the clean-all dialog.
#include "privacy/Clean.h"
#include <wininet.h>
#include <urlhist.h>
#include <cctype>
#include <cstring>
#include "common/Language.h"
#include "common/Options.h"
#include "address/AddressInput.h"
#include "res/clean_res.h"

namespace {

// The default for s_pszTypedUrlsKey, opened under HKEY_CURRENT_USER by OnCleanTypedAddress.
const char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";
// The starting size of the cache-entry buffer, which grows when the API reports that it needs
// more.
const DWORD kFirstEntryBuffer = 4096;

// Indexed by item number in bit order, so CleanItemCommand(2) is ID_CLEAN_CACHE.
const UINT kItemCommands[kCleanItemCount] = {ID_CLEAN_COOKIES,       ID_CLEAN_HISTORY,      ID_CLEAN_CACHE,
                                             ID_CLEAN_FORM_DATA,     ID_CLEAN_TYPED_ADDRESS, ID_CLEAN_TYPED_SEARCH,
                                             ID_CLEAN_UNDO_CLOSE};

INT_PTR RunCleanAllDialog(CCleanAllDlg& dialog) { return dialog.DoModal(); }

}  // namespace

// Item indices in run order: cache (2), cookies (0), form data (3), history (1), then 4, 5, 6.
const int kCleanOrder[kCleanItemCount] = {2, 0, 3, 1, 4, 5, 6};

// The box IDs must be consecutive from IDC_CLEAN_COOKIES in item order.
UINT CleanItemBox(int item) { return (UINT)(IDC_CLEAN_COOKIES + item); }
// Out-of-range items give 0.
UINT CleanItemCommand(int item) { return item >= 0 && item < kCleanItemCount ? kItemCommands[item] : 0; }

int CleanModeFromTicks(const BOOL ticks[kCleanItemCount])
{
    int mode = 0;
    for (int i = 0; i < kCleanItemCount; ++i)
        if (ticks[i]) mode |= 1 << i;
    return mode;
}

void CleanTicksFromMode(int mode, BOOL ticks[kCleanItemCount])
{
    // Bits above item 6 are ignored.
    for (int i = 0; i < kCleanItemCount; ++i) ticks[i] = (mode >> i) & 1 ? TRUE : FALSE;
}

BOOL IsTypedUrlValueName(const char* name)
{
    // The prefix is compared without regard to case and must be followed by at least one
    // character: "URL12" is TRUE, while "url" and "url1a" are FALSE.
    if (!name || _strnicmp(name, "url", 3) != 0 || !name[3]) return FALSE;
    for (const char* p = name + 3; *p; ++p)
        if (!isdigit((unsigned char)*p)) return FALSE;
    return TRUE;
}

// ---- The clean-all dialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCleanAllDlg, CDialog)
    ON_BN_CLICKED(IDC_CLEAN_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_CLEAN_SELECT_NONE, OnSelectNone)
END_MESSAGE_MAP()

CCleanAllDlg::CCleanAllDlg(int mode, CWnd* parent) : CDialog(IDD_CLEAN_ALL, parent), m_nMode(mode)
{
    // The ticks are filled here so they are valid even if the dialog never opens; OnInitDialog
    // fills them again from m_nMode.
    CleanTicksFromMode(mode, m_bTicks);
}

BOOL CCleanAllDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, "DialogCleanAll");
    CleanTicksFromMode(m_nMode, m_bTicks);
    for (int i = 0; i < kCleanItemCount; ++i)
        ::CheckDlgButton(m_hWnd, (int)CleanItemBox(i), m_bTicks[i] ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CCleanAllDlg::OnSelectAll()
{
    for (int i = 0; i < kCleanItemCount; ++i) ::CheckDlgButton(m_hWnd, (int)CleanItemBox(i), BST_CHECKED);
}

void CCleanAllDlg::OnSelectNone()
{
    for (int i = 0; i < kCleanItemCount; ++i) ::CheckDlgButton(m_hWnd, (int)CleanItemBox(i), BST_UNCHECKED);
}

void CCleanAllDlg::OnOK()
{
    for (int i = 0; i < kCleanItemCount; ++i)
        m_bTicks[i] = ::IsDlgButtonChecked(m_hWnd, (int)CleanItemBox(i)) == BST_CHECKED;
    m_nMode = CleanModeFromTicks(m_bTicks);
    CDialog::OnOK();
}

// ---- The cleaner -------------------------------------------------------------------------------

CPrivacyCleaner::RunDialogProc CPrivacyCleaner::s_pfnRunDialog = RunCleanAllDialog;
const char* CPrivacyCleaner::s_pszTypedUrlsKey = kTypedUrlsKey;

BEGIN_MESSAGE_MAP(CPrivacyCleaner, CCmdTarget)
    ON_COMMAND(ID_CLEAN_CACHE, OnCleanCache)
    ON_COMMAND(ID_CLEAN_COOKIES, OnCleanCookies)
    ON_COMMAND(ID_CLEAN_HISTORY, OnCleanHistory)
    ON_COMMAND(ID_CLEAN_TYPED_ADDRESS, OnCleanTypedAddress)
    ON_COMMAND(ID_CLEAN_TYPED_SEARCH, OnCleanTypedSearch)
    ON_COMMAND(ID_CLEAN_ALL_DATA, OnCleanAllData)
END_MESSAGE_MAP()

BOOL CPrivacyCleaner::CleanCacheEntries(DWORD mask, BOOL matching)
{
    DWORD size = kFirstEntryBuffer;
    std::vector<BYTE> buffer(size);
    // The lambda reads buffer.data() again on each use because assign may reallocate the buffer.
    auto entry = [&] { return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer.data()); };
    HANDLE find = ::FindFirstUrlCacheEntryA(nullptr, entry(), &size);
    if (!find && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.assign(size, 0);
        find = ::FindFirstUrlCacheEntryA(nullptr, entry(), &size);
    }
    // An empty cache ends with ERROR_NO_MORE_ITEMS and returns TRUE.
    if (!find) return ::GetLastError() == ERROR_NO_MORE_ITEMS;
    BOOL reachedEnd = FALSE;
    for (;;) {
        const DWORD type = entry()->CacheEntryType;
        const bool shares = (type & mask) != 0;
        // For cookies, matching keeps only cookie entries. For the cache, not matching takes every
        // entry except cookies.
        const bool take = mask == 0 || (matching ? shares : !shares);
        if (take && entry()->lpszSourceUrlName) ::DeleteUrlCacheEntryA(entry()->lpszSourceUrlName);
        // The previous call overwrote size with that entry's size, so it is reset to the buffer's
        // real capacity.
        size = (DWORD)buffer.size();
        BOOL next = ::FindNextUrlCacheEntryA(find, entry(), &size);
        if (!next && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            buffer.assign(size, 0);
            next = ::FindNextUrlCacheEntryA(find, entry(), &size);
        }
        if (!next) {
            // Any other error stops the walk and returns FALSE, but the find handle is still
            // closed.
            reachedEnd = ::GetLastError() == ERROR_NO_MORE_ITEMS;
            break;
        }
    }
    ::FindCloseUrlCache(find);
    return reachedEnd;
}

void CPrivacyCleaner::OnCleanCache() { CleanCacheEntries(COOKIE_CACHE_ENTRY, FALSE); }

void CPrivacyCleaner::OnCleanCookies() { CleanCacheEntries(COOKIE_CACHE_ENTRY, TRUE); }

void CPrivacyCleaner::OnCleanHistory()
{
    IUrlHistoryStg2* history = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_CUrlHistory, nullptr, CLSCTX_INPROC_SERVER, IID_IUrlHistoryStg2,
                                    reinterpret_cast<void**>(&history));
    // If the history store cannot be created, the history panel is not reloaded.
    if (FAILED(hr) || !history) return;
    history->ClearHistory();
    history->Release();
    m_host.ReloadHistoryPanel();
}

BOOL CPrivacyCleaner::DeleteTypedUrlValues(HKEY root, const char* subKey)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) return FALSE;
    // Every "url" + digits value, gaps or not; the names first, as deleting renumbers the walk.
    std::vector<CString> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        // ERROR_MORE_DATA continues with the next index, because the loop's increment still runs.
        LONG r = ::RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) continue;  // a longer name is no typed address
        if (r != ERROR_SUCCESS) break;
        if (IsTypedUrlValueName(name)) names.push_back(name);
    }
    // Failures to delete single values are not checked.
    for (const CString& name : names) ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
    return TRUE;
}

void CPrivacyCleaner::OnCleanTypedAddress()
{
    m_host.ClearAddressBoxItems();
    DeleteTypedUrlValues(HKEY_CURRENT_USER, s_pszTypedUrlsKey);
    // Also when the key could not be opened: the close writes the table back to the key.
    m_host.ClearTypedAddressTable();
    // A null entry removes the whole title section from the profile.
    AfxGetApp()->WriteProfileString(kTypedUrlTitleSection, nullptr, nullptr);
}

void CPrivacyCleaner::OnCleanTypedSearch() { m_host.ClearSearchKeywords(); }

void CPrivacyCleaner::OnCleanAllData()
{
    CFrameOptions& options = m_host.FrameOptions();
    // The dialog starts from the saved mode.
    CCleanAllDlg dialog(options.m_nCleanAllMode, m_host.GetFrameWnd());
    if (s_pfnRunDialog(dialog) != IDOK) return;
    // Routing through the frame reaches the form-data and closed-pages commands, which other
    // features handle.
    for (int item : kCleanOrder)
        if (dialog.m_bTicks[item]) m_host.RouteCommand(CleanItemCommand(item));
    // The option is written only when the mode changed.
    if (dialog.m_nMode != options.m_nCleanAllMode) {
        options.m_nCleanAllMode = dialog.m_nMode;
        SaveOptionOf(options, &CFrameOptions::m_nCleanAllMode);
    }
}
