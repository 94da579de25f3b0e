// The rules with which a tab view judges its navigations and the windows its page opens: the
// zone of an address, the local-folder test, the download flags by zone and the decision about
// a new window. They need no window; the view applies them (view/PlenqExplorerView.cpp).
#pragma once
#include "platform/Afx.h"

// ---- The clock ---------------------------------------------------------------------------------
// The performance counter that the views stamp input with and the policy measures against.
// Tests replace the two functions; null restores the system's.
typedef BOOL(WINAPI* PerformanceCounterProc)(LARGE_INTEGER*);
void SetPolicyClock(PerformanceCounterProc counter, PerformanceCounterProc frequency);
LONGLONG PolicyCounterNow();
// Seconds from a counter value to now, measured on the low 32 bits of the counter (subtracted
// without sign) over the low 32 bits of the frequency; FALSE when the frequency is unknown.
BOOL PolicySecondsSince(LONGLONG then, double* seconds);

// ---- Zones -------------------------------------------------------------------------------------
enum UrlZone
{
    kZoneLocalFile = 0,     // a file of this computer
    kZoneLocalNetwork = 1,  // the local network or this computer's server
    kZoneInternet = 2,
    kZoneBlankPage = 3,     // "about:blank" and "res://" pages
};
// The zone of an address; lanPrefix is "http://a.b." of the local network (may be empty).
int UrlZoneOf(const char* url, const char* lanPrefix);

// A drive letter and ":" followed by the end, "\" or "/".
BOOL IsDrivePath(const char* url);

// ---- Local folders -----------------------------------------------------------------------------
// An address the shell opens as a folder: no file extension, and a "file:", "\\", "shell:" or
// drive path.
BOOL IsShellFolderAddress(const char* url);
// A drive path or "file:///X:" address naming a folder that exists on this computer.
BOOL IsExistingLocalFolder(const char* url);

// ---- Download restrictions by zone -------------------------------------------------------------
enum DownloadFlagsChange
{
    kDlFlagsKeep = 0,  // nothing changes
    kDlFlagsUser = 1,  // the user's flags apply
    kDlFlagsFull = 2,  // every download allowed (images, videos, background sounds)
};
// TRUE when a navigation to form stays at the tab's own address: the same text, or for different
// lengths the same beginning.
BOOL IsSamePlace(const CString& form, const CString& ownUrl);
// What DownAll (1 or 2) makes of a navigation from zone zoneOld to zone zoneNew.
int DownloadFlagsByZone(int downAll, int zoneOld, int zoneNew, BOOL samePlace);

// ---- Windows that pages open -------------------------------------------------------------------
BOOL BeginsWithScript(const char* text);

// The links that a window may follow are address texts (IsAddressText, common/Utils.h).
// The page's links that the decision asks for, only when it needs them.
class INewWindowLinks
{
public:
    virtual ~INewWindowLinks() = default;
    // The link at the point of the last left-button press in the page.
    virtual CString ClickedLink() = 0;
    // The link at the point that the frame remembered for the last link command.
    virtual CString RememberedLink() = 0;
    // The control is still loading.
    virtual BOOL IsBusy() = 0;
};

struct NewWindowState
{
    BOOL bKillPop = FALSE;
    BOOL bKillAutoWin = FALSE;
    BOOL bFilterRefresh = FALSE;
    double dBound = 1.2;     // the popup bound in seconds
    LONGLONG inputTime = 0;  // the counter at the last user input
    int bUserInput = 0;
    int nProgress = 0;       // the view's progress state; the decision may set it to 0
    int nClickState = 0;     // the view's click state; the decision may reset 2 to 0
};

// TRUE when the window may open; otherwise the popup filter blocks it.
BOOL DecideNewWindow(NewWindowState& state, INewWindowLinks& links);

// ---- The part ------------------------------------------------------------------------------------
class IFrameSeam;
class ITabSet;
class CChildFrame;

// The popup filter's verdict on an address, from its lists (the filters part gives it).
class IPopupVerdict
{
public:
    // TRUE when the address equals or matches an entry of PopFilter and IsPopupNotExcepted
    // holds.
    virtual BOOL IsPopupBlocked(const char* url) = 0;
    // TRUE when no entry of PopUnFilter equals or matches the address.
    virtual BOOL IsPopupNotExcepted(const char* url) = 0;

protected:
    ~IPopupVerdict() = default;
};

// What the navigation policy needs of the main window beyond the tab set: the tab lock and
// the strip.
class INavigationPolicyHost
{
public:
    // The tab lock: insertion, removal, index search.
    virtual CCriticalSection& TabLock() = 0;
    // The tab strip exists.
    virtual BOOL HasTabStrip() = 0;

protected:
    ~INavigationPolicyHost() = default;
};

// The frame's answers for the policy and the state the tab views share: the zone of an
// address, the tab that shows an address, the local-network prefix, the address of the latest
// navigation, the popup filter's verdict and its counters.
class CNavigationPolicy
{
public:
    CNavigationPolicy(IFrameSeam& frame, INavigationPolicyHost& host, ITabSet& tabs, IPopupVerdict& popups)
        : m_frame(frame), m_host(host), m_tabs(tabs), m_popups(popups)
    {
    }
    CNavigationPolicy(const CNavigationPolicy&) = delete;
    CNavigationPolicy& operator=(const CNavigationPolicy&) = delete;

    // The zone of an address: 0 local file, 1 local network or this computer, 2 internet,
    // 3 "about:blank" and "res://" pages.
    int GetUrlZone(const CString& url);
    // The index of the first tab other than excluded whose own address is url in file-URL
    // form; -1 when there is none or KillDupWin is off.
    int FindTabByUrl(const CString& url, CChildFrame* excluded);
    // The address of the latest navigation started in any tab (any thread may read it).
    void SetLatestNavigationUrl(const CString& url);
    CString GetLatestNavigationUrl();
    // m_strLanPrefix from the computer's first IPv4 address.
    void GetLanPrefix();
    // The popup lists' verdict that the views ask.
    IPopupVerdict& PopupVerdict() { return m_popups; }

    int m_nBlockedPopups = 0;        // popups and pages blocked by the popup filter
    int m_bNextTabIsPopup = 0;       // the next window a page opens becomes a popup tab
    int m_bSecurePage = 0;           // the active tab's page came over a secure protocol
    CString m_strLanPrefix;          // "http://a.b." of the local network (GetLanPrefix)

private:
    IFrameSeam& m_frame;
    INavigationPolicyHost& m_host;
    ITabSet& m_tabs;
    IPopupVerdict& m_popups;
    CString m_strLatestNavigationUrl;  // under the tab lock
};
