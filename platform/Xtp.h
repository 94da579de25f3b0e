// Stand-in for the frame and skin toolkit: the MDI frame base of the main window and the
// skin manager's interface. Drawing is the program's own; the skin manager records state.
#pragma once
#include "Frame.h"

// Registers (once) the main window's fixed class: CS_DBLCLKS, the given icon.
BOOL XTPRegisterWindowClass(const char* className, UINT iconId);

class CXTPMDIFrameWnd : public CMDIFrameWnd
{
public:
    // Accelerator table first, then the MDI system accelerators.
    BOOL PreTranslateMessage(MSG* msg) override { return CMDIFrameWnd::PreTranslateMessage(msg); }
};

// The skin framework's manager: which theme file and INI are applied, and its switches.
class CXTPSkinManager
{
public:
    BOOL m_bAutoApplyWindows = TRUE;   // switched off before the frame window exists
    DWORD m_dwApplyOptions = 0;
    CString m_strSkinFile;
    CString m_strIniFile;

    void SetAutoApplyNewWindows(BOOL on) { m_bAutoApplyWindows = on; }
    void SetApplyOptions(DWORD options) { m_dwApplyOptions = options; }
    BOOL LoadSkin(const char* skinFile, const char* iniFile)
    {
        m_strSkinFile = skinFile ? skinFile : "";
        m_strIniFile = iniFile ? iniFile : "";
        return TRUE;
    }
    void RemoveAllSkins() { m_strSkinFile.Empty(); m_strIniFile.Empty(); }
};

CXTPSkinManager* XTPSkinManager();
