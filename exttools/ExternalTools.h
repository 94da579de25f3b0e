// The external tools of the program: the list the frame keeps (section ExUtils), the Tools
// submenu "扩展工具栏" and the external-tools band, running an entry from the menu, at the
// start, after page loads, and closing what the start started. The frame owns one
// CExternalTools; it reaches the window only through IExternalToolsHost.
#pragma once
#include "platform/Afx.h"
#include "exttools/ExternalTool.h"
#include "common/FrameSeam.h"
#include <map>

struct CFrameOptions;
class CChildFrame;
class CIconIndexCache;

// What the external tools ask of the main window beyond the frame seam, whose window owns the
// dialog and the messages, whose options hold AutoRunExternal, whose program folder holds the
// tools and plug-ins and whose menu helpers make the submenu.
class IExternalToolsHost : public IFrameSeam
{
public:
    // The profile file.
    virtual CString GetProfilePath() = 0;
    // The submenu "扩展工具栏" (item 7 of the Tools popup); null without one.
    virtual HMENU GetToolsSubmenu() = 0;
    // The image list of the owner-drawn menus and the frame's cache of the icon files it
    // holds (file path -> image index).
    virtual CImageList* GetMenuImageList() = 0;
    virtual CIconIndexCache& MenuIconCache() = 0;
    // The bar of band 32959 (its window may not exist yet); FitBand fits the band to it.
    virtual CToolBar* GetExternalBar() = 0;
    virtual void FitExternalBand() = 0;
    // The active tab while it shows a page (null without one) and the address of its page
    // (empty without one).
    virtual CChildFrame* ActivePageFrame() = 0;
    virtual CString GetActivePageUrl() = 0;
    // Scripts in pages: in the given tab, and in the active tab (every tab with Ctrl+Shift).
    virtual void RunScriptInView(const CString& block, CChildFrame* frame) = 0;
    virtual void RunScriptInTabs(const CString& block) = 0;
    // Opens an address in a new tab.
    virtual void OpenInNewTab(const CString& address) = 0;
    // The shell's start of a file (ShellExecute's result).
    virtual HINSTANCE ShellOpen(const char* file, const char* parameters, const char* folder) = 0;

protected:
    ~IExternalToolsHost() = default;
};

// Commands of the external tools.
const UINT ID_SET_EXTERNAL_TOOLBAR = 32843;
const UINT ID_RUN_MARKED_TOOLS = 33205;
const UINT ID_AUTO_RUN_MARKED_TOOLS = 33156;
const UINT ID_EXTERNAL_TOOLS_BUTTON = 63006;

// Posts WM_CLOSE to every top-level window of the process. 1 when the process has ended (or
// the handle is null), else 0.
int CloseProcessWindows(HANDLE process);

class CExternalTools : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CExternalTools(IExternalToolsHost& host) : m_host(host) {}
    ~CExternalTools() override;


    CExternalToolList& List() { return m_list; }

    // Section ExUtils into the (empty) list; the number of entries read.
    int Load();
    // Appends the plug-ins of the program folder's "plugin\".
    int ScanPlugins();
    // Writes a copy of the list now (SaveNow) or on a worker thread (SaveLater); the writes
    // take turns.
    void SaveNow();
    void SaveLater();
    // The submenu after its four fixed items, and the band's buttons.
    void BuildMenu();
    CString GetToolName(int index);

    // Runs entry id - 3584: from the menu without a tab (Ctrl and Shift mark), in a tab after
    // a page load.
    void OnExternalTool(UINT id, CChildFrame* frame);
    // Starts entry index as a process and keeps it (start with the browser).
    void RunExternalTool(int index);
    // The next entry marked to start with the browser from the walk's position; FALSE when
    // the walk has passed the end.
    BOOL StartNextAutoRunTool();
    // Closes the processes started for entries marked to close with the browser.
    void CloseExternalTools();
    // Every marked entry in the tab; with scriptsOnly only the script plug-ins.
    void RunToolsAfterPageLoad(CChildFrame* frame, BOOL scriptsOnly);

    afx_msg void OnSetExternalToolbar();
    afx_msg void OnRunMarkedTools();
    afx_msg void OnUpdateExternalToolsButton(CCmdUI* ui);
    afx_msg void OnToggleAutoRunAfterLoad();
    afx_msg void OnUpdateAutoRunAfterLoad(CCmdUI* ui);
    afx_msg void OnExternalToolCommand(UINT id);

    // Seams for tests: the keys held, the process start, the dialog and the message box.
    typedef bool (*KeyDownProc)(int key);
    static KeyDownProc s_pfnKeyDown;
    typedef BOOL(WINAPI* CreateProcessProc)(LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD,
                                            LPVOID, LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION);
    static CreateProcessProc s_pfnCreateProcess;
    typedef INT_PTR (*RunDialogProc)(class CExternalToolsDlg& dialog);
    static RunDialogProc s_pfnRunDialog;
    typedef int (*MessageProc)(UINT stringId);
    static MessageProc s_pfnMessage;

private:
    void ShowRunFailed();
    void ForgetProcesses();
    // An icon of the file read as data; null when there is none.
    static HICON LoadSmallIcon(const CString& file);
    // The icon file of an entry (prepared command given): a plug-in's icon, else the command.
    CString IconFileOf(const CString& prepared);
    int MenuImageFor(const CString& file);
    void BuildBandButtons();

    IExternalToolsHost& m_host;
    CExternalToolList m_list;
    // The processes the start started, by process id; their handles stay open until close.
    std::map<DWORD, HANDLE> m_processes;
    // The walk of the start-with-browser entries.
    int m_nNextAutoRun = 0;
    // The menu image list the icon cache was filled for, and its size then: a list made
    // again (a new skin) empties the cache.
    HIMAGELIST m_hCachedList = nullptr;
    int m_nCachedCount = 0;
    // The band's pictures.
    CImageList m_bandImages;
};
