// The application object: start-up, single instance and address hand-over, paths, exit.
#pragma once
#include "common/Paths.h"
#include "common/AppFrame.h"
#include "platform/Afx.h"
#include "common/Language.h"

class CPageDropTarget;
class CMainFrame;

class CPlenqExplorerApp : public CWinApp, public IApplication
{
    DECLARE_MESSAGE_MAP()
public:
    CPlenqExplorerApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;

    // Initialises the COM server module and handles the RegServer/UnregServer switches;
    // FALSE ends the start.
    BOOL InitComServer();
    // Registers the module's class objects (once); FALSE, with the module flag cleared, when
    // the system refuses. A start by COM registers them at once; a normal start once its
    // window shows, since nothing asks for them before.
    BOOL RegisterComClassObjects();
    void KillProcess(DWORD processId);
    CPageDropTarget* CreatePageDropTarget();
    // Reads the option values into the frame (after it is constructed, before its window).
    void LoadSettings();
    // Writes the fixed set of keys the settings pass owns.
    void SaveSettings() override;
    // Scans the plug-in folders into the frame's external-tool list.
    void ScanPlugins() override;

    afx_msg void OnAppAbout();

    int m_bForceNew = 0;          // the command-line address ended with "."
    int m_bStartupFinished = 0;   // InitInstance created the frame and loaded its settings
    int& m_bLangLoaded = g_bLangLoaded;  // texts come from the language file
    int m_bAnotherInstance = 0;   // the start semaphore already existed
    int m_bStartToolsPending = 0; // the tools marked to start with the program are still to start
    ULONG_PTR m_gdiplusToken = 0;
    HANDLE m_hSemaphore = nullptr;
    int m_nIdlePasses = 0;        // idle passes since a favorites change became pending
    CString& m_strLangFile = ProgramPaths().languageFile;
    CString& m_strAppPath = ProgramPaths().programFolder;         // program folder, with a trailing backslash
    CString& m_strUserPath = ProgramPaths().userFolder;        // program folder + "PlenqUser\"
    CString& m_strFormDataFile = ProgramPaths().formDataFile;
    CString& m_strGroupPath = ProgramPaths().groupFolder;
    CString& m_strImagePath = ProgramPaths().imageFolder;
    CString& m_strSortSavePath = ProgramPaths().sortSaveFolder;
    CString& m_strSavePath = ProgramPaths().saveFolder;
    CString& m_strSkinPath = ProgramPaths().skinFolder;
    CString& m_strProfile = ProgramPaths().profile;         // user-data folder + "PlenqExplorer.ini"
    int m_bOneArgument = 0;       // started with exactly one command-line argument
    CPageDropTarget* m_pDropTarget = nullptr;
    int m_bComModule = 0;         // the COM server module is initialised and registered

private:
    BOOL RunUpdate();
    void BuildPaths();
    void CheckVersionStamp();
    void CopyFirstRunDefaults(BOOL& firstRun);
    // The sending side of the hand-over; TRUE when the start must end.
    BOOL HandOverToRunningInstance(const CString& address, int shellCommand);
    BOOL BringForwardRunningInstance();
    void OpenFirstPages(CMainFrame* frame, const CString& address, int shellCommand, int startupMode,
                        int running);
    void ExitComServer();
    // The main frame's side for the settings passes and the plug-in scan; null while there
    // is no frame.
    IAppFrame* Frame();

    void NoteUserAgentWritten() override { m_wroteUserAgent = true; }
    void ResetIdlePasses() override { m_nIdlePasses = 0; }
    bool m_wroteUserAgent = false;  // this process wrote the user-agent token
    friend class CMainFrame;
};

extern CPlenqExplorerApp theApp;

// Opens HKLM\...\User Agent\Post Platform and deletes the value "PlenqExplorer".
bool RemoveUserAgentToken();
