#include "app/Globals.h"
#include "controls/ControlCallbacks.h"

int g_bForbidMult = 0;
int g_nMaxWins = 100;
int g_bPageMax = 1;

int g_bKillPop = 0;
int g_bKillAutoWin = 1;
int g_bKillDupWin = 1;
int g_bKillListWin = 1;

int g_bShowDot = 1;
int g_bShowRead = 0;
int g_bFilteBlank = 0;

int g_bSilent = 1;
int g_nDefFontSize = 2;
int g_bDisScrollText = 0;
double g_dScrollSpeed = 1.0;
int g_bAutoSetBG = 0;
int g_bLockHomepage = 0;

int g_bCompactFavBar = 0;
int g_bSingleMenu = 0;
int g_bFavInNewWindow = 1;

int g_bLinkInNewWindow = 0;
int g_bAddressInNewWindow = 0;
int g_bHisInNewWindow = 1;
int g_bFileInNewWindow = 1;
int g_bHomeInNewWindow = 1;

int g_bConfirmExit = 1;
int g_bConfirmExitDowning = 1;
int g_bConfirmCloseAll = 1;
int g_bConfirmCloseAllKeepCur = 1;
int g_bConfirmCloseLock = 1;

int g_bProxyListChanged = 0;
int g_nTrayIconOffset = 0;
int g_bFromTabMenu = 0;

namespace {

// A menu of the menu bar is no tab menu.
const bool s_bMenuBarWired = [] {
    g_controlCallbacks.pfnMenuBarTracking = [] { g_bFromTabMenu = 0; };
    return true;
}();

}  // namespace
