// The session files and the undo-close commands: the open tabs kept in Visiting.ini and
// LastVisit.ini, the recently closed pages in LastClose.ini and the Undo Close submenu, and
// the page manager. Owned by the main frame; it reaches the window only through the frame
// seam and its own host.
#pragma once
#include "platform/Afx.h"
#include "session/SessionHost.h"
#include "tabs/TabList.h"

class IFrameSeam;
struct SessionFileSnapshot;

class CSessions : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CSessions(IFrameSeam& frame, ISessionHost& host, ITabList& tabs) : m_frame(frame), m_host(host), m_tabs(tabs) {}
    CSessions(const CSessions&) = delete;
    CSessions& operator=(const CSessions&) = delete;

    IFrameSeam& Frame() { return m_frame; }
    ISessionHost& Host() { return m_host; }
    ITabList& Tabs() { return m_tabs; }

    // ---- undo-close (session/UndoClose.cpp) ----
    afx_msg void OnUndoClose();                   // 32975: the newest closed page again
    afx_msg void OnUpdateUndoClose(CCmdUI* ui);
    afx_msg void OnUndoCloseItem(UINT id);        // 25088 + slot: that page again
    afx_msg void OnCleanUndoClose();              // 33139: the ring emptied
    afx_msg void OnPageManager();                 // 33109: the page manager on the last visit
    afx_msg void OnPageManagerTabs();             // 33120: on the open tabs
    afx_msg void OnPageManagerClosed();           // 33138: on the closed pages in memory
    void ShowPageManagerAt(int page);
    // Shows the page manager with the pages of the last visit.
    void ShowPageManager();
    // The Undo Close submenu of the main menu, or null.
    HMENU GetUndoCloseMenu();
    // The Undo Close submenu rebuilt from the ring (LastClose.ini is rewritten with it).
    void BuildUndoCloseMenu();
    // Opens a closed page's address in a new tab (nothing for an empty one).
    void ReopenClosedPage(const CString& url);

    // ---- session files (session/SessionFiles.cpp) ----
    // LastClose.ini: the ring and the open tabs are taken here and written at once
    // (SaveClosedPages) or on a worker (StartSaveClosedPages).
    SessionFileSnapshot* CollectClosedPages();
    void SaveClosedPages();
    void StartSaveClosedPages();
    static UINT SaveClosedPagesThreadProc(LPVOID snapshot);
    // The ring filled from LastClose.ini at start, and the menu built.
    void LoadClosedPages();
    // The open tabs into Visiting.ini (visiting) or LastVisit.ini. The snapshot is taken on
    // the user-interface thread; SaveVisitingThreadProc writes one on a worker and frees it.
    struct OpenTabsSnapshot;
    void SaveOpenTabs(BOOL visiting);
    OpenTabsSnapshot* CollectOpenTabs(BOOL visiting);
    static void WriteOpenTabs(const OpenTabsSnapshot& snapshot);
    static UINT SaveVisitingThreadProc(LPVOID snapshot);

    static int s_bTabsChanged;    // a tab was inserted or a page completed since Visiting.ini

private:
    IFrameSeam& m_frame;
    ISessionHost& m_host;
    ITabList& m_tabs;
};
