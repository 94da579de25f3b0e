// The application object: start, message loop with idle passes, profile and command line.
#pragma once
#include "Wnd.h"

class CCommandLineInfo
{
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    virtual ~CCommandLineInfo() {}
    // Called for each argument; a flag has its leading '-' or '/' removed.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    const char* m_pszAppName = nullptr;      // the application title (string 57344)
    const char* m_pszExeName = nullptr;      // the executable's name without extension
    const char* m_pszProfileName = nullptr;  // the profile INI; reassignable to a full path
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // MFC's rule for which messages end an idle period.
    virtual BOOL IsIdleMessage(MSG* msg);

    void ParseCommandLine(CCommandLineInfo& info);
    void SetProfilePath(const char* path);  // points the profile functions at one INI file

    UINT GetProfileInt(const char* section, const char* entry, int defValue);
    CString GetProfileString(const char* section, const char* entry, const char* defValue = nullptr);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // entry null deletes the section; value null deletes the entry.
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    // Counts the writes through the two functions above, so that a reader that keeps
    // sections of the profile in memory can tell when they went stale.
    UINT m_nProfileWrites = 0;
    // GetProfileInt's reading of a value: blanks skipped, empty gives the default, a sign
    // counts, no number gives 0.
    static UINT ParseProfileInt(const char* text, int defValue);

    afx_msg void OnFileNew() {}
    afx_msg void OnFileOpen() {}
    afx_msg void OnAppExit();  // ID_APP_EXIT: sends WM_CLOSE to the main window

private:
    CString m_profileStorage;
    CString m_exeStorage;
    CString m_titleStorage;
    CString m_lastIdleKey;
    POINT m_lastMouse = {-1, -1};
};

CWinApp* AfxGetApp();
// A message box owned by the main window whose caption is the application title.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT help = 0);
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT help = 0);
BOOL AfxOleInit();
void AfxOleLockApp();
void AfxOleUnlockApp();
LONG AfxOleGetLockCount();
// The entry the executable's WinMain hands over to.
int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow);

// Test seam: replaces the message box with a function (null restores the real one).
typedef int (*AfxMessageBoxHook)(HWND owner, const char* text, const char* caption, UINT type);
void AfxSetMessageBoxHook(AfxMessageBoxHook hook);
int AfxShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);
