// The main window: an MDI frame whose children are the tabs. Its methods are defined in the
// folder of the feature they belong to; each block below names its feature.
#pragma once
#include "platform/Afx.h"
#include "frame/FrameOptions.h"
#include "frame/FrameMessages.h"
#include "tabs/OpenTabRequest.h"

class CChildFrame;

class CMainFrame : public CXTPMDIFrameWnd, public CFrameOptions
{
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- creation, bars and layout (frame/MainFrame.cpp) ----
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // Writes the user-agent tokens "PlenqExplorer" and "PlenqEFlag" (removed again at exit).
    void WriteUserAgentTokens();
    CString m_strAppPath;  // program folder with a trailing backslash
    // ---- end of creation ----

    // ---- start-up hand-over and boss key (app/HandOff.cpp, frame/BossKey.cpp) ----
    afx_msg LRESULT OnUrlHandOff(WPARAM, LPARAM);
    afx_msg void OnHotKey(UINT id, UINT modifiers, UINT key);
    // Shows a frame hidden by the boss key.
    void ShowFromBossKey();
    // ---- end of hand-over ----

    // ---- tabs (tabs/) ----
    // Opens an address in a new or reused tab; the common way to open a page in a tab.
    CChildFrame* OpenUrlInNewTab(const OpenTabRequest& request);
    afx_msg void OnNewBlank();
    afx_msg void OnGoHome();
    // ---- end of tabs ----

    // ---- later features (frame/LaterFeatures.cpp until they arrive) ----
    // Opens the group file (name + ".cgp") from the groups folder.
    void OpenGroup(const CString& fileName);
    // Shows the page manager with the pages of the last visit.
    void ShowPageManager();
    // Saves the external-tool list at once (first run).
    void SaveExternalToolsNow();
    // Starts the next external tool marked to start with the browser; FALSE at the end.
    BOOL StartNextAutoRunTool();
    // ---- end of later features ----

    afx_msg LRESULT OnDeferredInit(WPARAM, LPARAM);
    // ---- settings store: the deferred start and the stages it calls ----
    // (grown by the settings store; later features fill in the stubs)
    // Filters: the flying-advertisement killer, the removal script, the URL tables and the
    // namespace handler for "http".
    void LoadKillFlyingScript();
    void BuildKillTagScript();
    void RebuildUrlFilterTables();
    HRESULT RegisterContentFilter();
    // Proxy.ini into the frame's proxy list, and back.
    void LoadProxyList();
    void SaveProxyList();
    // The tab strip's drop target, created and registered on the strip.
    void RegisterTabDropTarget();
    // The typed addresses into the address box.
    void LoadTypedUrls();
    // The Groups menu from the groups folder.
    void BuildGroupsMenu();
    // m_strLanPrefix from the computer's first IPv4 address.
    void GetLanPrefix();
    // The system browser's start page ("about:blank" written there when it is empty).
    void GetIeStartPage(CString& startPage);
    // The notification-area icon.
    void AddTrayIcon();
    // The mouse gestures of section MouseGesture.
    void LoadGestureList();
    // Shows or hides the monitor window (command 33106).
    afx_msg void ToggleMonitorWindow();
    // Creates the collector window when missing; shows it when show is set.
    void ToggleCollectorWindow(BOOL show);
    // The side bar: the caption of its current panel while it is shown (else empty), and
    // its width (FALSE when there is no side bar).
    CString GetSideBarPanelCaption();
    BOOL GetSideBarWidth(int& width);
    // ---- end of settings store ----
};

extern CMainFrame* g_pMainFrame;
