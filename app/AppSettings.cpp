// The application's settings passes: what LoadSettings reads before the frame's window exists,
// and the fixed set that SaveSettings writes.
#include "favorites/SideBarPanel.h"
#include "app/PlenqExplorerApp.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "common/AppFrame.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "common/Guard.h"

namespace {

const char kIeMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";

// Keeps the system browser's script-debugger switch in step with Silent.
void SyncScriptDebugger(int silent)
{
    const char* wanted = silent ? "yes" : "no";
    CString current = ReadRegString(HKEY_CURRENT_USER, kIeMainKey, "Disable Script Debugger");
    if (current.CompareNoCase(wanted) != 0)
        WriteRegString(HKEY_CURRENT_USER, kIeMainKey, "Disable Script Debugger", wanted);
}

}  // namespace

void CPlenqExplorerApp::LoadSettings()
{
    IAppFrame* app = Frame();
    if (!app) return;
    CFrameOptions* f = &app->Seam().FrameOptions();

    // Stage 1: the keys, and the values set anew at every start.
    LoadOptions(kReadAtSettingsLoad, f);
    LoadOptions(kSetAtSettingsLoad, f);

    // Stage 2: what follows from them: the filter scripts, the window state, the derived
    // bounds and factors.
    Guarded("CPlenqExplorerApp::LoadSettings", [&] {
        if (f->m_bUseFlyingFilter) app->LoadKillFlyingScript();
        if (f->m_bKillBlank) app->BuildKillTagScript();
    });
    g_dScrollSpeed = f->m_nSpeedSeed == 0 ? 1.0 : f->m_nSpeedSeed * 0.01;
    if (f->m_bZoomed) m_nCmdShow = SW_SHOWMAXIMIZED;

    // Stage 3: the system browser's script debugger follows Silent.
    Guarded("CPlenqExplorerApp::LoadSettings", [&] {
        SyncScriptDebugger(g_bSilent);
    });

    // Stage 4: the side-bar panel that was open at the last save. The frame has no window
    // yet, so the command waits until the deferred start posts it.
    Guarded("CPlenqExplorerApp::LoadSettings", [&] {
        app->OpenPanelAtStart((int)SideBarPanelCommand(f->m_strExpBar));
    });
}

void CPlenqExplorerApp::SaveSettings()
{
    IAppFrame* app = Frame();
    if (!app) return;
    CFrameOptions* f = &app->Seam().FrameOptions();
    Guarded("CPlenqExplorerApp::SaveSettings", [&] {
        if (g_bProxyListChanged) app->SaveProxies();

        // The side bar's panel and width are taken from the side bar itself; without one no
        // panel is open and the width stays as it was.
        f->m_strExpBar = app->GetSideBarPanelCaption();
        int sideBarWidth = 0;
        const bool hasSideBar = app->GetSideBarWidth(sideBarWidth) != FALSE;
        if (hasSideBar) f->m_nExpWidth = sideBarWidth;
        const OptionRow* expWidth = FindOptionOf(&CFrameOptions::m_nExpWidth);
        SaveOptions(*f, [&](const OptionRow& row) { return &row == expWidth && !hasSideBar; });
    });
}
