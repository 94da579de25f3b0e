// The frame's side of the popup, URL and content filters: the switches and their commands,
// the dialogs that add entries, the confirmation and log of a blocked item, the URL tables'
// rebuild, the namespace handler's registration and the page scripts. Owned by the main
// frame; it reaches the window only through the frame seam and its own host. The lists,
// tables and tests that the views and the namespace handler ask are in filter/Filters.h.
#pragma once
#include "platform/Afx.h"
#include <urlmon.h>
#include "filter/FiltersHost.h"

class IFrameSeam;
class CChildFrame;
class CFilterContent;
struct CFrameOptions;

class CFilters : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CFilters(IFrameSeam& frame, IFiltersHost& host) : m_frame(frame), m_host(host) {}
    CFilters(const CFilters&) = delete;
    CFilters& operator=(const CFilters&) = delete;

    IFrameSeam& Frame() { return m_frame; }
    IFiltersHost& Host() { return m_host; }
    CFrameOptions& Options();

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
    // At close: writes the lists that dialogs added to since they were last written.
    void SaveChangedFilterLists();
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
};

// The main window's filters; null while there is no main window (frame/hosts/FiltersHost.cpp).
CFilters* GetMainFilters();
