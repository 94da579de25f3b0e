// The commands on the page of the active tab (or of the tab menu's tab): refresh and stop,
// text size, encodings, find and highlight, selected text and links, parent, root and Up,
// the system browser's commands, printing, background colour, scrolling and the system
// browser's switches, and the script blocks run in pages. Owned by the main frame; it
// reaches the window only through the frame seam and its own host.
#pragma once
#include "platform/Afx.h"
#include "view/PageCommandsHost.h"
#include "view/TabMenuTarget.h"

class IFrameSeam;
class ITabSet;
class CChildFrame;
class CColorDialog;
class CPlenqExplorerView;
struct CFrameOptions;

class CPageCommands : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()

public:
    CPageCommands(IFrameSeam& frame, IPageCommandsHost& host, ITabSet& tabs) : m_frame(frame), m_host(host), m_tabs(tabs) {}
    CPageCommands(const CPageCommands&) = delete;
    CPageCommands& operator=(const CPageCommands&) = delete;
    // The tab set's target of the tab commands, handed in while the frame is built.
    void SetTabMenuTarget(CTabMenuTarget& target) { m_pMenuTarget = &target; }

    // ---- the commands (view/PageCommands.cpp, FindText.cpp, TravelMenus.cpp) ----
    afx_msg void OnRefresh();                       // 32779
    afx_msg void OnRefreshCompletely();             // 33157
    afx_msg void OnStop();                          // 32778
    afx_msg void OnRefreshMenuTab();                // 32950
    afx_msg void OnStopMenuTab();                   // 32951
    afx_msg void OnToggleTabAutoRefresh();          // 33006
    afx_msg void OnUpdateToggleTabAutoRefresh(CCmdUI* ui);
    afx_msg void OnSetTabRefreshInterval();         // 33007
    afx_msg void OnToggleNoSelfRefresh(UINT id);    // 33231, 33232
    afx_msg void OnTextSize(UINT id);               // 32782-32786
    afx_msg void OnTextSizeIncrease();              // 33130
    afx_msg void OnTextSizeDecrease();              // 33131
    afx_msg void OnTextSizeButton();                // 32795
    afx_msg void OnEncoding(UINT id);               // the 36 encodings
    afx_msg void OnUpdateEncoding(CCmdUI* ui);
    afx_msg void OnEncodingButton();                // 32799
    afx_msg void OnEncodingAutoSelect();            // 33021
    afx_msg void OnUpdateEncodingAutoSelect(CCmdUI* ui);
    afx_msg void OnFindInPage();                    // 33112
    afx_msg void OnHighlight();                     // 33113
    afx_msg void OnHighlightSelection();            // 33221
    afx_msg void OnFindSelection();                 // 33222
    afx_msg void OnFindSelectionBackward();         // 33223
    afx_msg void OnToggleMatchCase();               // 33148
    afx_msg void OnUpdateToggleMatchCase(CCmdUI* ui);
    afx_msg void OnToggleMatchWhole();              // 33149
    afx_msg void OnUpdateToggleMatchWhole(CCmdUI* ui);
    afx_msg void OnOpenSelectedText();              // 33047
    afx_msg void OnOpenSelectedLinks();             // 33122
    afx_msg void OnOpenParentPage();                // 33125
    afx_msg void OnOpenRootPage();                  // 33124
    afx_msg void OnUp();                            // 60000
    afx_msg void OnUpMenuItem(UINT id);             // 31232-31487
    afx_msg void OnOpenTabInIE();                   // 33140
    afx_msg void OnViewSource();                    // 32794
    afx_msg void OnInternetOptions();               // 32796
    afx_msg void OnEditPage();                      // 32960
    afx_msg void OnPrintPreview();                  // 32952
    afx_msg void OnPrint();                         // 57607
    afx_msg void OnSetBackgroundColor();            // 32992
    afx_msg void OnShowBackgroundColor();           // 32991
    afx_msg void OnShowBackgroundColorAll();        // 33010
    afx_msg void OnAutoShowBackground();            // 33020
    afx_msg void OnUpdateAutoShowBackground(CCmdUI* ui);
    afx_msg void OnScrollSpeed(UINT id);            // 32971-32973
    afx_msg void OnMouseControlSpeed();             // 33037
    afx_msg void OnUpdateMouseControlSpeed(CCmdUI* ui);
    afx_msg void OnAutoScrollAll();                 // 33043
    afx_msg void OnUpdateAutoScrollAll(CCmdUI* ui);
    afx_msg void OnAutoScrollStep(UINT id);         // 33053-33056
    afx_msg void OnScrollPageUp();                  // 33211
    afx_msg void OnScrollPageDown();                // 33212
    afx_msg void OnScrollPageTop();                 // 33213
    afx_msg void OnScrollPageBottom();              // 33214
    afx_msg void OnScrollPageLeft();                // 33234
    afx_msg void OnScrollPageRight();               // 33233
    afx_msg void OnDisableAnimations();             // 33146
    afx_msg void OnUpdateDisableAnimations(CCmdUI* ui);
    afx_msg void OnDisableFlash();                  // 33147
    afx_msg void OnUpdateDisableFlash(CCmdUI* ui);
    afx_msg void OnDisableActiveX();                // 33241
    afx_msg void OnUpdateDisableActiveX(CCmdUI* ui);
    afx_msg void OnUpdateNeedTab(CCmdUI* ui);       // 32794, 32796, 32987

    // The view of the tab menu's tab (the host's menu tab), and of the target tab (the tab
    // menu's while the tab set's menu target is set, else the active one); null without one.
    CPlenqExplorerView* GetMenuTabView();
    CPlenqExplorerView* GetTargetTabView();
    // The text size s (0 largest to 4 smallest) for the view and for new views.
    void SetTextSize(CPlenqExplorerView* view, int size);
    // The control's command (2 view source, 3 Internet Options) in the CGID_IWebBrowser group
    // on the view's document; 0 without a view or a command target.
    HRESULT ExecBrowserCommand(int id, CPlenqExplorerView* view);
    // The trimmed text of the page's selection; empty without one.
    void GetSelectedText(CString& out);
    // Clears the page's background image and sets its colour (text such as "#ffffff").
    void SetPageBackground(CPlenqExplorerView* view, const CString& color);
    // The number of matches of word in the active page's body (0 for an empty word).
    int CountMatches(const CString& word);
    // Fills the Back (32787) or Forward drop-down of a tab.
    void ShowTravelLogMenu(CMenu* menu, UINT buttonId, CChildFrame* frame);
    // Fills the Up drop-down with the parent addresses of the active page.
    void BuildUpMenu(CMenu* menu);
    // The address of an item of the last Up drop-down (31232 + entry); empty past its list.
    static CString GetUpListAddress(UINT id);
    // The local-folder rule: TRUE (and the shell opened it) for a folder or shell place.
    BOOL OpenLocalFolder(const CString& address);
    // The colour dialog (a test replaces it): IDOK with the chosen colour.
    typedef INT_PTR (*RunColorDialogProc)(CColorDialog& dialog);
    static RunColorDialogProc s_pfnRunColorDialog;
    int m_bAutoScrollAll = 0;       // "Auto Scroll All Windows"
    int m_bFindReposted = 0;        // the find command running was posted by a wrapped find
    int m_nEncodingCommand = 32837; // the checked encoding command

    // ---- script blocks (view/PageScripts.cpp) ----
    // Runs a script block in the active tab, or with Ctrl and Shift in every tab from the last.
    void RunScriptInTabs(const CString& block);
    void RunScriptInView(const CString& block, CChildFrame* frame);
    // Splits a script block "<script language=...>code</script>": text becomes the code and
    // language "javascript", "jscript" or "vbscript". A malformed block shows message 61328
    // and gives FALSE.
    BOOL ParseScriptBlock(CString& text, CString& language);
    // Runs code in the page of the frame's tab; FALSE when it could not run.
    BOOL ExecScriptInView(const CString& code, const CString& language, CChildFrame* frame);
    int m_bScriptErrorNotice = 1;   // a failing script shows string 61329 as status text

private:
    CFrameOptions& Options();
    CPlenqExplorerView* GetActivePageView();

    CTabMenuTarget& MenuTarget() { return WiredTabMenuTarget(m_pMenuTarget); }

    IFrameSeam& m_frame;
    IPageCommandsHost& m_host;
    CTabMenuTarget* m_pMenuTarget = nullptr;
    ITabSet& m_tabs;
};
