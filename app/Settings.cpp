// The option values of the profile: what the frame's constructor reads, what LoadSettings
// reads before the frame's window exists, and the fixed set that SaveSettings writes.
#include "favorites/SideBarPanel.h"
#include "app/PlenqExplorerApp.h"
#include "app/Globals.h"
#include "common/Language.h"
#include "common/Registry.h"
#include "frame/MainFrame.h"
#include "frame/Settings.h"

namespace {

const char kSettings[] = "Settings";
const char kIeMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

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

void LoadFrameConstructorSettings(CMainFrame* frame)
{
    if (!frame) return;
    CWinApp* app = &theApp;

    int left = (int)app->GetProfileInt(kSettings, "windleft", kDefaultWindowLeft);
    int top = (int)app->GetProfileInt(kSettings, "windtop", kDefaultWindowTop);
    int right = (int)app->GetProfileInt(kSettings, "windright", left + kDefaultWindowWidth);
    int bottom = (int)app->GetProfileInt(kSettings, "windbottom", top + kDefaultWindowHeight);
    frame->m_rectWindow = ComputeStartWindowRect(left, top, right, bottom, ::GetSystemMetrics(SM_CXSCREEN));

    frame->m_strSkinFile = app->GetProfileString("settings", "skinRCFileName", "Office2007.cjstyles");
    frame->m_strSkinIni = app->GetProfileString("settings", "skinRCIniName", "NormalBlue.ini");
    frame->m_strSkinFontSize = app->GetProfileString("settings", "skinRCFontSize", "NormalSize");
    frame->m_bLocalSkins = (int)app->GetProfileInt("settings", "skinLocalSkins", 0);
}

CString RemoveTrailingBackslash(const CString& path)
{
    int last = path.GetLength() - 1;
    if (last >= 0 && path.GetAt(last) == '\\' && IsCharBoundary(path, last)) return path.Left(last);
    return path;
}

void LoadFavoritesBarSettings(CMainFrame* frame)
{
    if (!frame) return;
    CWinApp* app = &theApp;
    g_bCompactFavBar = (int)app->GetProfileInt(kSettings, "CompactFavBar", 0);
    frame->m_nMenuSize = (int)app->GetProfileInt(kSettings, "MenuSize", 50);
    frame->m_bShowHiddenFav = (int)app->GetProfileInt(kSettings, "ShowHiddenFav", 0);
    g_bSingleMenu = (int)app->GetProfileInt(kSettings, "SingleMenu", 0);
    frame->m_strFavPath = RemoveTrailingBackslash(app->GetProfileString(kSettings, "FavPath", ""));
    frame->m_bUseDefaultLinkPath = (int)app->GetProfileInt(kSettings, "UseDefaultLinkPath", 1);
    frame->m_strLinkPath = app->GetProfileString(kSettings, "LinkPath", "");
    frame->m_bFavShowUrl = (int)app->GetProfileInt(kSettings, "FavShowUrl", 1);
}

void CPlenqExplorerApp::LoadSettings()
{
    CMainFrame* f = g_pMainFrame;
    if (!f) return;

    // Stage 1: the filters and the window state.
    try {
        g_bKillPop = (int)GetProfileInt(kSettings, "KillPop", 0);
        g_bKillAutoWin = (int)GetProfileInt(kSettings, "KillAutoWin", 1);
        g_bKillDupWin = (int)GetProfileInt(kSettings, "KillDupWin", 1);
        g_bKillListWin = (int)GetProfileInt(kSettings, "KillListWin", 1);
        f->m_bNotConfirmPopupFilter = (int)GetProfileInt(kSettings, "NotConfirmPopupFilter", 1);
        f->m_bPlayPopupFilterSound = (int)GetProfileInt(kSettings, "PlayPopupFilterSound", 1);
        f->m_nPopupBound = (int)GetProfileInt(kSettings, "PopupBound", 120);
        f->m_dPopupBound = f->m_nPopupBound * 0.01;
        f->m_bFilterRefresh = (int)GetProfileInt(kSettings, "FilterRefresh", 0);
        f->m_bNotFilterClickDialog = (int)GetProfileInt(kSettings, "NotFilterClickDialog", 1);
        f->m_bUseUrlFilter = (int)GetProfileInt(kSettings, "UseUrlFilter", 0);
        f->m_bUseDialogFilter = (int)GetProfileInt(kSettings, "UseDialogFilter", 0);
        f->m_bUseFlyingFilter = (int)GetProfileInt(kSettings, "UseFlyingFilter", 0);
        if (f->m_bUseFlyingFilter) f->LoadKillFlyingScript();
        f->m_bKillBlank = (int)GetProfileInt("Filter", "KillBlank", 1);
        f->m_strBlankContent = GetProfileString("Filter", "BlankContent", "<AD>");
        if (f->m_bKillBlank) f->BuildKillTagScript();
        f->m_bReloadUnShownImage = (int)GetProfileInt(kSettings, "ReloadUnShownImage", 1);
        f->m_nEnableFilter = (int)GetProfileInt(kSettings, "EnableFilter", 15);

        f->m_bZoomed = (int)GetProfileInt(kSettings, "Zoomed", 1);
        if (f->m_bZoomed) m_nCmdShow = SW_SHOWMAXIMIZED;
    } catch (...) {
    }

    // Stage 2: tabs, pages, scrolling and the side bar.
    try {
        f->m_nTabSize = (int)GetProfileInt(kSettings, "TabSize", 20);
        f->m_strDefaultWebProxy = GetProfileString(kSettings, "DefaultWebProxy", "");
        f->m_bActiveNew = (int)GetProfileInt(kSettings, "ActiveNew", 1);
        f->m_bOpenFolderOut = (int)GetProfileInt(kSettings, "OpenFolderOut", 1);
        f->m_strStartFolder = GetProfileString(kSettings, "StartFolder", "");
        f->m_nExpWidth = (int)GetProfileInt(kSettings, "ExpWidth", 200);
        f->m_strExpBar = GetProfileString(kSettings, "ExpBar", "");
        f->m_nMinTabWidth = (int)GetProfileInt(kSettings, "MinTabWidth", 22);
        g_bShowDot = (int)GetProfileInt(kSettings, "ShowDot", 1);
        g_bShowRead = (int)GetProfileInt(kSettings, "ShowRead", 0);
        g_bSilent = (int)GetProfileInt(kSettings, "Silent", 1);
        // Text sizes run from 0 (largest) to 4 (smallest).
        g_nDefFontSize = Clamp((int)GetProfileInt(kSettings, "DefFontSize", 2), 0, 4);
        g_bDisScrollText = (int)GetProfileInt(kSettings, "DisScrollText", 0);
        g_bFilteBlank = (int)GetProfileInt(kSettings, "FilteBlank", 0);
        f->m_nInterval = (int)GetProfileInt(kSettings, "Interval", 0);
        f->m_bAutoScrollAfterDL = (int)GetProfileInt(kSettings, "AutoScrollAfterDL", 0);
        f->m_bUseAutoScroll = (int)GetProfileInt(kSettings, "UseAutoScroll", 0);
        // The scroll speeds are slow, medium and fast; the scroll interval divides by it.
        f->m_nSrSpeed = Clamp((int)GetProfileInt(kSettings, "SrSpeed", 1), 1, 3);
        f->m_nAutoScrollPage = (int)GetProfileInt(kSettings, "AutoScrollPage", 0);
        int speedSeed = (int)GetProfileInt(kSettings, "SpeedSeed", 100);
        g_dScrollSpeed = speedSeed == 0 ? 1.0 : speedSeed * 0.01;
        f->m_strStartGroup = GetProfileString(kSettings, "StartGroup", "");
        f->m_strBGColor = GetProfileString(kSettings, "BGColor", "#FFFFFF");
        f->m_nAutoRefresh = (int)GetProfileInt(kSettings, "AutoRefresh", 60);
        g_bAutoSetBG = (int)GetProfileInt(kSettings, "AutoSetBG", 0);
        f->m_bAnimateIcon = (int)GetProfileInt(kSettings, "AnimateIcon", 0);
        g_bLockHomepage = (int)GetProfileInt(kSettings, "LockHomepage", 0);
        f->m_bMouseCtrlSpeed = (int)GetProfileInt(kSettings, "MouseCtrlSpeed", 0);
        f->m_bDisDownActivex = (int)GetProfileInt(kSettings, "DisDownActivex", 1);
        f->m_bDownAll = (int)GetProfileInt(kSettings, "DownAll", 0);
        // Opacities below 5 would make the windows all but invisible; the options dialog
        // offers 5 to 255 as well.
        f->m_nCollectorTrans = Clamp((int)GetProfileInt(kSettings, "CollectorTrans", 255), 5, 255);
        f->m_nMonitorTrans = Clamp((int)GetProfileInt(kSettings, "MonitorTrans", 180), 5, 255);
    } catch (...) {
    }

    // Stage 3: the system browser's script debugger follows Silent.
    try {
        SyncScriptDebugger(g_bSilent);
    } catch (...) {
    }

    // Stage 4: the side-bar panel that was open at the last save. The frame has no window
    // yet, so the command waits until the deferred start posts it.
    try {
        f->m_nStartPanelCommand = 0;
        f->m_nStartPanelCommand = (int)SideBarPanelCommand(f->m_strExpBar);
        if (f->m_nStartPanelCommand && f->GetSafeHwnd()) {
            f->PostMessage(WM_COMMAND, (WPARAM)f->m_nStartPanelCommand, 0);
            f->m_nStartPanelCommand = 0;
        }
    } catch (...) {
    }

    // Set at every start, never read.
    f->m_nMaxTabWidth = 200;
    f->m_nNewTabPos = 1;
}

void CPlenqExplorerApp::SaveSettings()
{
    CMainFrame* f = g_pMainFrame;
    if (!f) return;
    try {
        if (g_bProxyListChanged) f->m_proxies.Save();

        WriteProfileInt(kSettings, "KillPop", g_bKillPop);
        WriteProfileInt(kSettings, "KillAutoWin", g_bKillAutoWin);
        WriteProfileInt(kSettings, "KillDupWin", g_bKillDupWin);
        WriteProfileInt(kSettings, "KillListWin", g_bKillListWin);
        WriteProfileInt(kSettings, "UseUrlFilter", f->m_bUseUrlFilter);
        WriteProfileInt(kSettings, "UseFlyingFilter", f->m_bUseFlyingFilter);
        WriteProfileInt(kSettings, "UseDialogFilter", f->m_bUseDialogFilter);
        WriteProfileInt(kSettings, "EnableFilter", f->m_nEnableFilter);
        WriteProfileInt(kSettings, "DisDownActivex", f->m_bDisDownActivex);
        WriteProfileInt(kSettings, "TabSize", f->m_nTabSize);
        WriteProfileString(kSettings, "DefaultWebProxy", f->m_strDefaultWebProxy);
        WriteProfileString(kSettings, "CurrentProxy", f->m_strCurrentProxy);
        WriteProfileString(kSettings, "CurrentProxyName", f->m_strCurrentProxyName);
        WriteProfileString(kSettings, "ProxyByPass", f->m_strProxyByPass);
        WriteProfileInt(kSettings, "ActiveNew", f->m_bActiveNew);
        WriteProfileInt(kSettings, "LinkInNewWindow", g_bLinkInNewWindow);
        WriteProfileString(kSettings, "StartFolder", f->m_strStartFolder);
        WriteProfileInt(kSettings, "NewSequence", f->m_nNewTabPos);
        WriteProfileString(kSettings, "SkinName", f->m_strSkinName);
        WriteProfileString(kSettings, "ExpBar", f->GetSideBarPanelCaption());
        int sideBarWidth = 0;
        if (f->GetSideBarWidth(sideBarWidth)) {
            f->m_nExpWidth = sideBarWidth;
            WriteProfileInt(kSettings, "ExpWidth", sideBarWidth);
        }
        WriteProfileInt(kSettings, "MaxTabWidth", f->m_nMaxTabWidth);
        WriteProfileInt(kSettings, "MinTabWidth", f->m_nMinTabWidth);
        WriteProfileInt(kSettings, "UseSC", f->m_bUseSC);
        WriteProfileInt(kSettings, "UseAlias", f->m_bUseAlias);
        WriteProfileInt(kSettings, "DefFontSize", g_nDefFontSize);
        WriteProfileInt(kSettings, "DisScrollText", g_bDisScrollText);
        WriteProfileInt(kSettings, "AutoScrollAfterDL", f->m_bAutoScrollAfterDL);
        WriteProfileInt(kSettings, "UseAutoScroll", f->m_bUseAutoScroll);
        WriteProfileInt(kSettings, "SrSpeed", f->m_nSrSpeed);
        WriteProfileInt(kSettings, "AutoScrollPage", f->m_nAutoScrollPage);
        WriteProfileString(kSettings, "StartGroup", f->m_strStartGroup);
        WriteProfileString(kSettings, "BGColor", f->m_strBGColor);
        WriteProfileInt(kSettings, "AutoRefresh", f->m_nAutoRefresh);
        WriteProfileInt(kSettings, "LockHomepage", g_bLockHomepage);
        WriteProfileInt(kSettings, "MouseCtrlSpeed", f->m_bMouseCtrlSpeed);
        WriteProfileInt(kSettings, "GroupMenuShowMember", f->m_bGroupMenuShowMember);
        WriteProfileInt(kSettings, "CloseAllBeforeNewGroup", f->m_bCloseAllBeforeNewGroup);
        WriteProfileInt(kSettings, "DirectOpenFile", f->m_bDirectOpenFile);
        WriteProfileInt(kSettings, "OpenInNew", f->m_bOpenInNew);
        WriteProfileInt(kSettings, "DisableBackground", f->m_bDisableBackground);
        WriteProfileInt(kSettings, "AutoRefreshActive", f->m_bAutoRefreshActive);
        WriteProfileInt("Search", "SearchMatchCase", f->m_bSearchMatchCase);
        WriteProfileInt("Search", "SearchMatchWhole", f->m_bSearchMatchWhole);
        WriteProfileInt("Search", "NotSaveKeyword", f->m_bNotSaveKeyword);
        WriteProfileInt(kSettings, "PageMax", g_bPageMax);
        WriteProfileInt(kSettings, "AutoRunExternal", f->m_bAutoRunExternal);
        WriteProfileInt("Mouse", "RMouseDrag", f->m_bRMouseDrag);
        WriteProfileInt("Mouse", "RMouseGesture", f->m_bRMouseGesture);
        WriteProfileString(kSettings, "SortSaveFolder", f->m_strSortSaveFolder);
        WriteProfileInt(kSettings, "ShowSortSaveDlg", f->m_bShowSortSaveDlg);
    } catch (...) {
    }
}
