// The option values of the profile: what the frame's constructor reads, what LoadSettings
// reads before the frame's window exists, and the fixed set that SaveSettings writes.
#include "favorites/SideBarPanel.h"
#include "app/PlenqExplorerApp.h"
#include "common/RunState.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "common/AppFrame.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "frame/Settings.h"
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

RECT ComputeStartWindowRect(int left, int top, int right, int bottom, int screenWidth)
{
    if (left < -29) {
        left = kDefaultWindowLeft;
        right = kDefaultWindowLeft + kDefaultWindowWidth;
    }
    if (top < -29) {
        top = kDefaultWindowTop;
        bottom = kDefaultWindowTop + kDefaultWindowHeight;
    }
    // A window as wide as the screen, or an inverted or empty one from a hand-edited
    // profile, starts at the fallback place and size instead.
    long long width = (long long)right - left;
    long long height = (long long)bottom - top;
    if (width >= (long long)screenWidth - 50 || width <= 0 || height <= 0) {
        left = kDefaultWindowLeft;
        top = kDefaultWindowTop;
        right = kDefaultWindowLeft + kDefaultWindowWidth;
        bottom = kDefaultWindowTop + kDefaultWindowHeight;
    }
    RECT r = {left, top, right, bottom};
    return r;
}

CString ExpandProgramFolder(const CString& value, const CString& programFolder)
{
    if (value.Left(2) == ".\\") return programFolder + value.Mid(2);
    return value;
}

void LoadFrameConstructorSettings(CFrameOptions* frame)
{
    if (!frame) return;
    LoadOptions(kReadAtConstruction, frame);
    frame->m_rectWindow = ComputeStartWindowRect(frame->m_nWindLeft, frame->m_nWindTop, frame->m_nWindRight,
                                                 frame->m_nWindBottom, ::GetSystemMetrics(SM_CXSCREEN));
}

CString RemoveTrailingBackslash(const CString& path)
{
    int last = path.GetLength() - 1;
    if (last >= 0 && path.GetAt(last) == '\\' && IsCharBoundary(path, last)) return path.Left(last);
    return path;
}

void LoadFavoritesBarSettings(CFrameOptions* frame)
{
    if (!frame) return;
    LoadOptions(kReadAtFavoritesBars, frame);
    frame->m_strFavPath = RemoveTrailingBackslash(frame->m_strFavPath);
}

void CPlenqExplorerApp::LoadSettings()
{
    IAppFrame* app = GetAppFrame();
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
    f->m_dPopupBound = f->m_nPopupBound * 0.01;
    g_dScrollSpeed = f->m_nSpeedSeed == 0 ? 1.0 : f->m_nSpeedSeed * 0.01;
    if (f->m_bZoomed) m_nCmdShow = SW_SHOWMAXIMIZED;

    // Stage 3: the system browser's script debugger follows Silent.
    Guarded("CPlenqExplorerApp::LoadSettings", [&] {
        SyncScriptDebugger(g_bSilent);
    });

    // Stage 4: the side-bar panel that was open at the last save. The frame has no window
    // yet, so the command waits until the deferred start posts it.
    Guarded("CPlenqExplorerApp::LoadSettings", [&] {
        f->m_nStartPanelCommand = 0;
        f->m_nStartPanelCommand = (int)SideBarPanelCommand(f->m_strExpBar);
        CWnd* window = app->Seam().GetFrameWnd();
        if (f->m_nStartPanelCommand && window && window->GetSafeHwnd()) {
            window->PostMessage(WM_COMMAND, (WPARAM)f->m_nStartPanelCommand, 0);
            f->m_nStartPanelCommand = 0;
        }
    });
}

void CPlenqExplorerApp::SaveSettings()
{
    IAppFrame* app = GetAppFrame();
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
