// The navigation policy's rules (see NavigationPolicy.h) and the part that answers for the
// frame: the zone of an address, the tab that shows an address, the local-network prefix and
// the address of the latest navigation.
#include "view/NavigationPolicy.h"
#include "view/PlenqExplorerView.h"
#include "common/RunState.h"
#include "common/Utils.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "view/ChildFrame.h"
#include <algorithm>

namespace {

bool BeginsWith(const char* text, const char* prefix)
{
    // A null text never matches.
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The counter and frequency functions set through SetPolicyClock; null means the system
// performance counter.
PerformanceCounterProc g_counter = nullptr;
PerformanceCounterProc g_frequency = nullptr;

}  // namespace

// ---- The clock ---------------------------------------------------------------------------------

void SetPolicyClock(PerformanceCounterProc counter, PerformanceCounterProc frequency)
{
    g_counter = counter;
    g_frequency = frequency;
}

LONGLONG PolicyCounterNow()
{
    LARGE_INTEGER now = {};
    (g_counter ? g_counter : ::QueryPerformanceCounter)(&now);
    return now.QuadPart;
}

BOOL PolicySecondsSince(LONGLONG then, double* seconds)
{
    LARGE_INTEGER frequency = {};
    if (!(g_frequency ? g_frequency : ::QueryPerformanceFrequency)(&frequency)) return FALSE;
    // Only the low 32 bits of the frequency and of both counts take part; their unsigned
    // difference stays right across one wrap of those bits.
    DWORD ticksPerSecond = (DWORD)frequency.QuadPart;
    if (ticksPerSecond == 0) return FALSE;
    DWORD elapsed = (DWORD)PolicyCounterNow() - (DWORD)then;
    if (seconds) *seconds = (double)elapsed / (double)ticksPerSecond;
    return TRUE;
}

BOOL IsDrivePath(const char* url)
{
    CString text(url);
    // For example "C:" and "c:/x" are drive paths; "C:x" and "1:\x" are not.
    if (text.GetLength() < 2 || !IsAsciiLetter(text[0]) || text[1] != ':') return FALSE;
    return text.GetLength() == 2 || text[2] == '\\' || text[2] == '/';
}

// ---- Zones -------------------------------------------------------------------------------------

int UrlZoneOf(const char* url, const char* lanPrefix)
{
    CString text(url);
    // A script or mail address is judged by what it carries after its character 1 and the
    // character that follows it.
    if (text.Find("javascript:") >= 0 || text.Find("vbscript:") >= 0 || text.Find("mailto:") >= 0) {
        int mark = text.Find('\x01');
        text = mark >= 0 ? text.Mid(mark + 2) : CString();
    }
    if (BeginsWith(text, "about:blank") || BeginsWith(text, "res://")) return kZoneBlankPage;
    // Any text whose second character is ":" counts as a local file, so "C:\x" does.
    if (BeginsWith(text, "file:") || (text.GetLength() > 1 && text[1] == ':')) return kZoneLocalFile;
    int dot = text.Find('.');
    if (dot < 0) return kZoneLocalNetwork;
    int slash = text.Find('/', 8);
    if (slash >= 0 && slash < dot) return kZoneLocalNetwork;
    // Next come the LAN prefix from GetLanPrefix and the loopback names; everything else is
    // internet.
    if (lanPrefix && *lanPrefix && BeginsWith(text, lanPrefix)) return kZoneLocalNetwork;
    for (const char* local : {"127.0.0.1", "localhost", "http://127.0.0.1", "http://localhost"})
        if (BeginsWith(text, local)) return kZoneLocalNetwork;
    return kZoneInternet;
}

// ---- Local folders -----------------------------------------------------------------------------

BOOL IsShellFolderAddress(const char* url)
{
    CString text(url);
    if (text.IsEmpty()) return FALSE;
    // A dot after the last separator that is not the final character is an extension.
    // "C:\dir\a.txt" gives FALSE, while "C:\dir" and "C:\dir." go on to the prefix tests.
    int dot = text.ReverseFind('.');
    int separator = std::max(text.ReverseFind('\\'), text.ReverseFind('/'));
    bool extension = dot > separator && dot != text.GetLength() - 1;
    if (extension) return FALSE;
    return BeginsWith(text, "file:") || BeginsWith(text, "\\\\") || BeginsWith(text, "shell:") || IsDrivePath(text);
}

BOOL IsExistingLocalFolder(const char* url)
{
    CString path(url);
    if (BeginsWith(path, "file:///")) {
        path = path.Mid(8);
        if (!IsDrivePath(path)) return FALSE;
        UnescapeUrl(path);
        path.Replace('/', '\\');
    } else if (!IsDrivePath(path)) {
        return FALSE;
    }
    // A bare "C:" becomes "C:\" so that the drive's root is checked rather than its current
    // directory.
    if (path.GetLength() == 2) path += '\\';
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ---- Download restrictions by zone -------------------------------------------------------------

BOOL IsSamePlace(const CString& form, const CString& ownUrl)
{
    if (form == ownUrl) return TRUE;
    int length = std::min(form.GetLength(), ownUrl.GetLength());
    return form.GetLength() != ownUrl.GetLength() && form.Left(length) == ownUrl.Left(length);
}

int DownloadFlagsByZone(int downAll, int zoneOld, int zoneNew, BOOL samePlace)
{
    // For the same place or a local-file target, a blank page gets the user flags. downAll 1 gives
    // full flags only to local files, downAll 2 gives them to every zone up to the local network,
    // and any other downAll keeps the flags.
    if (samePlace || zoneNew == kZoneLocalFile) {
        if (zoneNew == kZoneBlankPage) return kDlFlagsUser;
        if (downAll == 1) return zoneNew == kZoneLocalFile ? kDlFlagsFull : kDlFlagsUser;
        if (downAll == 2) return zoneNew <= kZoneLocalNetwork ? kDlFlagsFull : kDlFlagsUser;
        return kDlFlagsKeep;
    }
    // For a move to another place, staying in one zone keeps the flags. Entering the internet gets
    // the user flags from a local file under downAll 1, or from any lower zone under downAll 2.
    // Entering the local network gets them only from a local file under downAll 1.
    if (zoneNew == zoneOld) return kDlFlagsKeep;
    if (zoneNew == kZoneInternet)
        return (downAll == 1 && zoneOld == kZoneLocalFile) || (downAll == 2 && zoneOld < kZoneInternet) ? kDlFlagsUser
                                                                                                        : kDlFlagsKeep;
    if (zoneNew == kZoneLocalNetwork) return downAll == 1 && zoneOld == kZoneLocalFile ? kDlFlagsUser : kDlFlagsKeep;
    return kDlFlagsKeep;
}

// ---- Windows that pages open -------------------------------------------------------------------

BOOL BeginsWithScript(const char* text)
{
    return BeginsWith(text, "javascript:") || BeginsWith(text, "vbscript:");
}

BOOL DecideNewWindow(NewWindowState& s, INewWindowLinks& links)
{
    double elapsed = 0;
    // The answer is TRUE whenever either kill option is off or the clock cannot be read.
    if (!s.bKillPop || !s.bKillAutoWin || !PolicySecondsSince(s.inputTime, &elapsed)) return TRUE;

    // Late after a click, or while the first page loads: the link clicked may tell.
    CString link;
    // The clicked link is read between dBound and 4 seconds after user input. While nProgress is
    // -1 nothing is read, and nProgress becomes 0 once the control reports busy.
    if ((elapsed > s.dBound && elapsed < 4 && s.bUserInput) || s.nProgress == -1) {
        if (s.nProgress >= 0) link = links.ClickedLink();
        else if (links.IsBusy()) s.nProgress = 0;
    }
    if (s.bUserInput) {
        // Soon after user input the answer is TRUE; it is also TRUE when the clicked link is an
        // address or nProgress is still -1.
        if (elapsed <= s.dBound) return TRUE;
        if (IsAddressText(link) || s.nProgress == -1) return TRUE;
    }

    // The last press decides.
    if (s.nClickState == 0) return FALSE;
    // Click state 2 allows one window and is reset to 0. Any other non-zero state answers TRUE
    // unless bFilterRefresh is set, in which case the remembered link decides.
    if (s.nClickState == 2) {
        s.nClickState = 0;
        return TRUE;
    }
    if (!s.bFilterRefresh) return TRUE;
    CString remembered = links.RememberedLink();
    return IsAddressText(remembered) || BeginsWithScript(remembered);
}

// ---- The part ----------------------------------------------------------------------------------

int CNavigationPolicy::GetUrlZone(const CString& url)
{
    return UrlZoneOf(url, m_strLanPrefix);
}

int CNavigationPolicy::FindTabByUrl(const CString& url, CChildFrame* excluded)
{
    // The result is -1 when g_bKillDupWin is off or there is no tab strip. Otherwise the address
    // is compared in its PathToFileUrl form against each view's m_strUrl.
    if (!g_bKillDupWin) return -1;
    CString form = PathToFileUrl(url);
    if (!m_host.HasTabStrip()) return -1;
    // The tab lock is held while the tab list is walked.
    CSingleLock lock(&m_host.TabLock(), TRUE);
    int count = m_tabs.TabItemCount();
    for (int i = 0; i < count; ++i) {
        CChildFrame* frame = m_tabs.GetTabFrame(i);
        if (!frame || frame == excluded || frame->m_bClosing) continue;
        // A tab on its way out is not brought to the front.
        CPlenqExplorerView* view = frame->m_pView;
        if (view && !view->m_bClosing && view->m_strUrl == form) return i;
    }
    return -1;
}

void CNavigationPolicy::GetLanPrefix()
{
    char host[256] = "";
    // One byte is kept back so the name stays zero-terminated; on any failure m_strLanPrefix stays
    // as it was.
    if (::gethostname(host, sizeof host - 1) != 0 || !host[0]) return;
    const hostent* entry = ::gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length < 4 || !entry->h_addr_list ||
        !entry->h_addr_list[0])
        return;
    const unsigned char* address = (const unsigned char*)entry->h_addr_list[0];
    m_strLanPrefix.Format("http://%u.%u.", (unsigned)address[0], (unsigned)address[1]);
}

void CNavigationPolicy::SetLatestNavigationUrl(const CString& url)
{
    // The address is set and read under the tab lock, the same lock that FindTabByUrl takes.
    CSingleLock lock(&m_host.TabLock(), TRUE);
    m_strLatestNavigationUrl = url;
}

CString CNavigationPolicy::GetLatestNavigationUrl()
{
    CSingleLock lock(&m_host.TabLock(), TRUE);
    return m_strLatestNavigationUrl;
}
