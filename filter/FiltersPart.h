// The popup, URL and content filters as a part: the lists of "Filter.ini" and the URL tables
// built from them, the tests that the views (as the navigation policy's popup verdict) and
// the namespace handler ask, the switches and their commands, the dialogs that add entries,
// the confirmation and log of a blocked item, the namespace handler's registration and the
// page scripts. Owned by the main frame; it reaches the window only through the frame seam,
// its own host and the peers it is handed (the open tabs, the gestures part). The lists' type,
// reader and writer are in filter/Filters.h.
#pragma once
#include "platform/Afx.h"
#include <urlmon.h>
#include "filter/FiltersHost.h"
#include "filter/Filters.h"
#include "filter/ContentFilter.h"
#include "view/NavigationPolicy.h"

class IFrameSeam;
class ITabList;
class CChildFrame;
class CFilterContent;
class CPageGestures;
struct CFrameOptions;

class CFilters : public CCmdTarget, public IPopupVerdict
{
    DECLARE_MESSAGE_MAP()

public:
    CFilters(IFrameSeam& frame, IFiltersHost& host, ITabList& tabs, CPageGestures& gestures)
        : m_frame(frame), m_host(host), m_tabs(tabs), m_gestures(gestures)
    {
    }
    CFilters(const CFilters&) = delete;
    CFilters& operator=(const CFilters&) = delete;

    IFrameSeam& Frame() { return m_frame; }
    IFiltersHost& Host() { return m_host; }
    ITabList& Tabs() { return m_tabs; }
    CFrameOptions& Options();
    // The lists of "Filter.ini"; the options pages edit them in place.
    FilterLists& Lists() { return m_lists; }

    // ---- the tests that the views, the page scripting object and the namespace handler ask ----
    // The popup lists (IPopupVerdict): blocked when the address (compared as given) equals or
    // matches an entry of PopFilter and IsPopupNotExcepted holds; not excepted when no entry
    // of PopUnFilter equals or matches it.
    BOOL IsPopupBlocked(const char* address) override;
    BOOL IsPopupNotExcepted(const char* address) override;
    // The URL tables: TRUE when the address (compared as given) is in the exact filter set or
    // matches the wildcard filter array, and IsUrlNotExcepted holds. Each test holds the tab
    // lock.
    BOOL IsUrlBlocked(const char* address);
    BOOL IsUrlNotExcepted(const char* address);
    // The namespace handler's decision for an address with its bind flags, from the switches
    // and lists. A blocked dialog is logged and counted, a blocked content address logged when
    // the collector keeps those lines (filter/ContentFilter.cpp).
    RequestVerdict JudgeHttpRequest(const wchar_t* url, DWORD bindFlags);

    // ---- the commands and their check marks (filter/FilterCommands.cpp) ----
    afx_msg void CheckPopupFilter(CCmdUI* ui);
    afx_msg void CheckContentFilter(CCmdUI* ui);
    afx_msg void CheckDialogFilter(CCmdUI* ui);
    afx_msg void CheckFlyingFilter(CCmdUI* ui);
    afx_msg void CheckAnyFilter(CCmdUI* ui);
    afx_msg void AddActivePageToPopupFilter();
    afx_msg void AddTabPageToPopupFilter();
    afx_msg void TogglePopupFilter();
    afx_msg void ToggleContentFilter();
    afx_msg void ToggleDialogFilter();
    afx_msg void ToggleFlyingFilter();
    afx_msg void ToggleEveryFilter();
    afx_msg void AddDragAddressToContentFilter();

    // CAddToPopupDlg for the page of the frame's tab; a checked "关闭此页" closes the tab.
    void AddPageToPopupFilter(CChildFrame* frame);
    // CInputDlg with the address given; on OK the text joins UrlFilter and the tables are
    // rebuilt.
    void AddAddressToContentFilter(const CString& address);
    // A ready line into the collector's output with a collector kind.
    void AddFilterLogLine(const CString& text, int kind);
    // Rewrites the popup sections (0) or the URL sections (1) of "Filter.ini" on a worker
    // with a copy of the lists taken now.
    void StartFilterFileWriter(int which);
    // At the deferred start: reads the lists of the user's "Filter.ini" and builds the URL
    // tables from them (nothing without a user folder).
    void LoadLists();
    // At close: writes the lists that dialogs added to since they were last written.
    void SaveLists();
    // The master switch: all filters off when any is on, else those of EnableFilter on.
    void ToggleAllFilters();
    // Runs the flying-advertisement killer in the frame's tab.
    void RunKillFlyingScript(CChildFrame* frame);
    // The popup filter's confirmation (kind 0 popup, 1 popup tab) and its log.
    BOOL ConfirmPopupBlock(const CString& url, int kind);
    void LogBlockedItem(const CString& url, int kind);

    // ---- the stages of the start and the close ----
    // The flying-advertisement killer, the removal script, the URL tables and the namespace
    // handler for "http".
    void LoadKillFlyingScript();
    void BuildKillTagScript();
    void RebuildUrlFilterTables();
    HRESULT RegisterContentFilter();
    void UnregisterContentFilter();

    // The namespace handler's registration on the process's internet session.
    IInternetSession* m_pInternetSession = nullptr;
    CFilterContent* m_pFilterContent = nullptr;

    int m_nBlockedDialogs = 0;      // blocked dialog requests, consumed by the activation handler
    int m_bFilterListsChanged = 0;  // a dialog added to PopFilter since the popup lists were written
    int m_bUrlFilterAdded = 0;      // 33163 added to UrlFilter since the URL lists were written

private:
    IFrameSeam& m_frame;
    IFiltersHost& m_host;
    ITabList& m_tabs;
    CPageGestures& m_gestures;
    FilterLists m_lists;
    UrlFilterTables m_urlTables;  // read and rebuilt under the tab lock
};
