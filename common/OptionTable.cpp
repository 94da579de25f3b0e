// The option table: every key of the profile, once (see common/Options.h for how to add one),
// and the loops that read and write it.
#include "common/Options.h"
#include "common/DownloadControl.h"
#include "common/Guard.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// ---- Process-wide values (their defaults are the table's, applied before main) ----------------
int g_bForbidMult, g_nMaxWins, g_bPageMax;
// Like g_bForbidMult above, these ints have no initializer of their own: they start at zero and
// take their table defaults from g_applyGlobalDefaults before main. The loaders then overwrite
// each one at the moment its row names.
int g_bKillPop, g_bKillAutoWin, g_bKillDupWin, g_bKillListWin;
int g_bShowDot, g_bShowRead, g_bFilteBlank;
// g_nDefFontSize's row clamps it to 0..4 whenever it is read from the profile. Its default of 2
// comes from the table, not from this line.
int g_bSilent, g_nDefFontSize, g_bDisScrollText, g_bAutoSetBG, g_bLockHomepage;
// No row of the table names this double, so its initializer is its only default, and no load or
// save loop ever reads or writes it.
double g_dScrollSpeed = 1.0;
// g_bFavInNewWindow's row is set-only at the deferred start. The loader therefore always puts back
// its table default of 1 and never consults the profile.
int g_bCompactFavBar, g_bSingleMenu, g_bFavInNewWindow;
// g_bLinkInNewWindow is likewise reset to its default of 0 at the deferred start. Its row still
// has save order 16, so SaveOptions writes it all the same.
int g_bLinkInNewWindow, g_bAddressInNewWindow, g_bHisInNewWindow, g_bFileInNewWindow, g_bHomeInNewWindow;
// These confirmation flags are all read at the deferred start. None of their rows has a save
// order, so SaveOptions never writes them.
int g_bConfirmExit, g_bConfirmExitDowning, g_bConfirmCloseAll, g_bConfirmCloseAllKeepCur, g_bConfirmCloseLock;

namespace {

// Where a row's value lives. The typed pointer makes a row of the wrong type fail to compile.
#define FRAME_INT(m) #m, [](CFrameOptions* o) -> void* { int* p = &o->m; return p; }, true
// Each FRAME_ macro yields three row fields: the member's name as a string, a function that
// returns the member's address within the CFrameOptions it is given, and true to mark a frame
// member. Only the DefaultProperty row uses FRAME_UINT, and that row is typed kOptionInt, so the
// loops reach its place through an int pointer.
#define FRAME_UINT(m) #m, [](CFrameOptions* o) -> void* { UINT* p = &o->m; return p; }, true
// The loops choose the cast from the row's type, not from the macro, so FRAME_TEXT belongs only in
// TEXT_OPTION rows and FRAME_INT only in INT_OPTION rows.
#define FRAME_TEXT(m) #m, [](CFrameOptions* o) -> void* { CString* p = &o->m; return p; }, true
// The place function ignores its argument, so the loops call it with nullptr. The false flag keeps
// ResetOptions away from globals, and it lets ApplyGlobalDefaults and FindOptionOf(const void*)
// pick these rows out.
#define GLOBAL_INT(g) #g, [](CFrameOptions*) -> void* { int* p = &g; return p; }, false
// A null place makes every load, save and reset loop skip the row. Such keys are reached only by
// section and key, through ReadOptionInt, ReadOptionText, WriteOptionInt and WriteOptionText,
// which take just the default and range from the table.
#define NO_VALUE nullptr, nullptr, false

// A number clamped to [low, high], and one without a range.
#define RANGE(low, high) low, high
// ANY sets low to 1, above high at 0, and HasClamp reads that as "no range". Any low above high
// would have the same effect.
#define ANY kNoClamp, kNoClampHigh
constexpr int kNoClamp = 1, kNoClampHigh = 0;

// The range argument supplies two fields and the value argument three. A row therefore reads:
// section, key, type, int default, text default, low, high, name, place, frame flag, read moment,
// save order, and a dynamic default that is null here.
#define INT_OPTION(section, key, def, range, value, when, save) \
    {section, key, kOptionInt, def, nullptr, range, value, when, save, nullptr}
// A number whose missing key gives what fn returns.
#define INT_OPTION_DEFAULT_FROM(fn, section, key, def, range, value, when, save) \
    {section, key, kOptionInt, def, nullptr, range, value, when, save, fn}
// Text rows carry 0 as their int default and the no-range pair, so only the text default and the
// place matter for them.
#define TEXT_OPTION(section, key, def, value, when, save) \
    {section, key, kOptionText, 0, def, kNoClamp, kNoClampHigh, value, when, save, nullptr}

// Some rows spell this section "settings" in lower case. FindOption compares names with lstrcmpiA
// and CProfileReader folds case, so both spellings reach the same section.
constexpr char S[] = "Settings";
// Several sections share key names, for example "top" in kCollector, kLinkList and kMonitor. A row
// is therefore identified by its section and key together.
constexpr char kFilter[] = "Filter", kSearch[] = "Search", kMouse[] = "Mouse", kCloseMode[] = "CloseMode";
constexpr char kCollector[] = "Collector", kShortcuts[] = "Shortcuts", kDomains[] = "Domains";
constexpr char kFtpOpen[] = "FtpOpen", kMonitor[] = "Monitor", kUpdateSet[] = "UpdateSet";
constexpr char kLinkList[] = "LinkList";

// The fallback window is 960 x 660: a missing right or bottom edge follows the left or top one.
int RightEdgeDefault(const CFrameOptions* o) { return (o ? o->m_nWindLeft : 100) + 960; }
// Without values, the bottom edge falls back to a top of 100 and gives 760, the row's own int
// default; with windtop 50 it gives 710. Both edge defaults rely on windleft and windtop coming
// earlier in the table, so LoadOptions has already stored them in o.
int BottomEdgeDefault(const CFrameOptions* o) { return (o ? o->m_nWindTop : 100) + 660; }
// New views take the system browser's download settings unless the profile says otherwise.
int DownloadControlDefault(const CFrameOptions*) { return (int)ReadDownloadControlDefaults(); }

// Constant-initialized, so that code running before main may look keys up.
constexpr OptionRow kOptionRows[] = {
    // ---- The application, before the frame exists ----
    INT_OPTION(S, "ForbidMult", 0, ANY, GLOBAL_INT(g_bForbidMult), kReadAtStart, kNotSaved),
    TEXT_OPTION(S, "GroupPath", "", NO_VALUE, kReadAtStart, kNotSaved),  // ".\" is the program folder
    TEXT_OPTION(S, "SkinPath", "", NO_VALUE, kReadAtStart, kNotSaved),   // ".\" is the program folder

    // ---- The frame's constructor (written by the close and the theme choice) ----
    INT_OPTION(S, "windleft", 100, ANY, FRAME_INT(m_nWindLeft), kReadAtConstruction, kNotSaved),
    INT_OPTION(S, "windtop", 100, ANY, FRAME_INT(m_nWindTop), kReadAtConstruction, kNotSaved),
    INT_OPTION_DEFAULT_FROM(RightEdgeDefault, S, "windright", 1060, ANY, FRAME_INT(m_nWindRight), kReadAtConstruction, kNotSaved),
    INT_OPTION_DEFAULT_FROM(BottomEdgeDefault, S, "windbottom", 760, ANY, FRAME_INT(m_nWindBottom), kReadAtConstruction, kNotSaved),
    TEXT_OPTION("settings", "skinRCFileName", "Office2007.cjstyles", FRAME_TEXT(m_strSkinFile), kReadAtConstruction, kNotSaved),
    TEXT_OPTION("settings", "skinRCIniName", "NormalBlue.ini", FRAME_TEXT(m_strSkinIni), kReadAtConstruction, kNotSaved),
    TEXT_OPTION("settings", "skinRCFontSize", "NormalSize", FRAME_TEXT(m_strSkinFontSize), kReadAtConstruction, kNotSaved),
    INT_OPTION("settings", "skinLocalSkins", 0, ANY, FRAME_INT(m_bLocalSkins), kReadAtConstruction, kNotSaved),

    // ---- LoadSettings ----
    INT_OPTION(S, "KillPop", 0, ANY, GLOBAL_INT(g_bKillPop), kReadAtSettingsLoad, 1),
    INT_OPTION(S, "KillAutoWin", 1, ANY, GLOBAL_INT(g_bKillAutoWin), kReadAtSettingsLoad, 2),
    INT_OPTION(S, "KillDupWin", 1, ANY, GLOBAL_INT(g_bKillDupWin), kReadAtSettingsLoad, 3),
    INT_OPTION(S, "KillListWin", 1, ANY, GLOBAL_INT(g_bKillListWin), kReadAtSettingsLoad, 4),
    INT_OPTION(S, "NotConfirmPopupFilter", 1, ANY, FRAME_INT(m_bNotConfirmPopupFilter), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "PlayPopupFilterSound", 1, ANY, FRAME_INT(m_bPlayPopupFilterSound), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "PopupBound", 120, ANY, FRAME_INT(m_nPopupBound), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "FilterRefresh", 0, ANY, FRAME_INT(m_bFilterRefresh), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "NotFilterClickDialog", 1, ANY, FRAME_INT(m_bNotFilterClickDialog), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "UseUrlFilter", 0, ANY, FRAME_INT(m_bUseUrlFilter), kReadAtSettingsLoad, 5),
    INT_OPTION(S, "UseDialogFilter", 0, ANY, FRAME_INT(m_bUseDialogFilter), kReadAtSettingsLoad, 7),
    INT_OPTION(S, "UseFlyingFilter", 0, ANY, FRAME_INT(m_bUseFlyingFilter), kReadAtSettingsLoad, 6),
    INT_OPTION(kFilter, "KillBlank", 1, ANY, FRAME_INT(m_bKillBlank), kReadAtSettingsLoad, kNotSaved),
    TEXT_OPTION(kFilter, "BlankContent", "<AD>", FRAME_TEXT(m_strBlankContent), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "ReloadUnShownImage", 1, ANY, FRAME_INT(m_bReloadUnShownImage), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "EnableFilter", 15, ANY, FRAME_INT(m_nEnableFilter), kReadAtSettingsLoad, 8),
    INT_OPTION(S, "Zoomed", 1, ANY, FRAME_INT(m_bZoomed), kReadAtSettingsLoad, kNotSaved),  // written by the close
    INT_OPTION(S, "TabSize", 20, ANY, FRAME_INT(m_nTabSize), kReadAtSettingsLoad, 10),
    TEXT_OPTION(S, "DefaultWebProxy", "", FRAME_TEXT(m_strDefaultWebProxy), kReadAtSettingsLoad, 11),
    INT_OPTION(S, "ActiveNew", 1, ANY, FRAME_INT(m_bActiveNew), kReadAtSettingsLoad, 15),
    INT_OPTION(S, "OpenFolderOut", 1, ANY, FRAME_INT(m_bOpenFolderOut), kReadAtSettingsLoad, kNotSaved),
    TEXT_OPTION(S, "StartFolder", "", FRAME_TEXT(m_strStartFolder), kReadAtSettingsLoad, 17),
    // The save writes the side bar's width only while the side bar exists.
    INT_OPTION(S, "ExpWidth", 200, ANY, FRAME_INT(m_nExpWidth), kReadAtSettingsLoad, 21),
    // The save writes the caption of the side bar's panel, empty without a side bar.
    TEXT_OPTION(S, "ExpBar", "", FRAME_TEXT(m_strExpBar), kReadAtSettingsLoad, 20),
    INT_OPTION(S, "MinTabWidth", 22, ANY, FRAME_INT(m_nMinTabWidth), kReadAtSettingsLoad, 23),
    INT_OPTION(S, "ShowDot", 1, ANY, GLOBAL_INT(g_bShowDot), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "ShowRead", 0, ANY, GLOBAL_INT(g_bShowRead), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "Silent", 1, ANY, GLOBAL_INT(g_bSilent), kReadAtSettingsLoad, kNotSaved),
    // Text sizes run from 0 (largest) to 4 (smallest).
    INT_OPTION(S, "DefFontSize", 2, RANGE(0, 4), GLOBAL_INT(g_nDefFontSize), kReadAtSettingsLoad, 26),
    INT_OPTION(S, "DisScrollText", 0, ANY, GLOBAL_INT(g_bDisScrollText), kReadAtSettingsLoad, 27),
    INT_OPTION(S, "FilteBlank", 0, ANY, GLOBAL_INT(g_bFilteBlank), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "Interval", 0, ANY, FRAME_INT(m_nInterval), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "AutoScrollAfterDL", 0, ANY, FRAME_INT(m_bAutoScrollAfterDL), kReadAtSettingsLoad, 28),
    INT_OPTION(S, "UseAutoScroll", 0, ANY, FRAME_INT(m_bUseAutoScroll), kReadAtSettingsLoad, 29),
    // Slow, medium and fast: the scroll interval divides by it.
    INT_OPTION(S, "SrSpeed", 1, RANGE(1, 3), FRAME_INT(m_nSrSpeed), kReadAtSettingsLoad, 30),
    INT_OPTION(S, "AutoScrollPage", 0, ANY, FRAME_INT(m_nAutoScrollPage), kReadAtSettingsLoad, 31),
    INT_OPTION(S, "SpeedSeed", 100, ANY, FRAME_INT(m_nSpeedSeed), kReadAtSettingsLoad, kNotSaved),
    TEXT_OPTION(S, "StartGroup", "", FRAME_TEXT(m_strStartGroup), kReadAtSettingsLoad, 32),
    TEXT_OPTION(S, "BGColor", "#FFFFFF", FRAME_TEXT(m_strBGColor), kReadAtSettingsLoad, 33),
    INT_OPTION(S, "AutoRefresh", 60, ANY, FRAME_INT(m_nAutoRefresh), kReadAtSettingsLoad, 34),
    INT_OPTION(S, "AutoSetBG", 0, ANY, GLOBAL_INT(g_bAutoSetBG), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "AnimateIcon", 0, ANY, FRAME_INT(m_bAnimateIcon), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "LockHomepage", 0, ANY, GLOBAL_INT(g_bLockHomepage), kReadAtSettingsLoad, 35),
    INT_OPTION(S, "MouseCtrlSpeed", 0, ANY, FRAME_INT(m_bMouseCtrlSpeed), kReadAtSettingsLoad, 36),
    INT_OPTION(S, "DisDownActivex", 1, ANY, FRAME_INT(m_bDisDownActivex), kReadAtSettingsLoad, 9),
    INT_OPTION(S, "DownAll", 0, ANY, FRAME_INT(m_bDownAll), kReadAtSettingsLoad, kNotSaved),
    // Opacities below 5 would make the windows all but invisible.
    INT_OPTION(S, "CollectorTrans", 255, RANGE(5, 255), FRAME_INT(m_nCollectorTrans), kReadAtSettingsLoad, kNotSaved),
    INT_OPTION(S, "MonitorTrans", 180, RANGE(5, 255), FRAME_INT(m_nMonitorTrans), kReadAtSettingsLoad, kNotSaved),
    // Not read: the same at every start.
    INT_OPTION(S, "MaxTabWidth", 200, ANY, FRAME_INT(m_nMaxTabWidth), kSetAtSettingsLoad, 22),
    INT_OPTION(S, "NewSequence", 1, RANGE(0, 2), FRAME_INT(m_nNewTabPos), kSetAtSettingsLoad, 18),

    // ---- The application, once the frame's window exists ----
    INT_OPTION(S, "FullScreen", 0, ANY, FRAME_INT(m_bFullScreen), kReadAfterWindow, kNotSaved),  // written by the close
    INT_OPTION(S, "StartupMode", 0, ANY, FRAME_INT(m_nStartupMode), kReadAfterWindow, kNotSaved),
    INT_OPTION(S, "MaxWins", 100, ANY, GLOBAL_INT(g_nMaxWins), kReadAfterWindow, kNotSaved),
    // 1 while a run is going on: read by the start to find an unclean exit, 0 at the close.
    INT_OPTION(S, "Running", 0, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(S, "PageMax", 1, RANGE(0, 1), GLOBAL_INT(g_bPageMax), kReadAfterWindow, 46),
    INT_OPTION(S, "KeepOnePage", 1, ANY, FRAME_INT(m_bKeepOnePage), kReadAfterWindow, kNotSaved),
    INT_OPTION(S, "AutoRunExternal", 0, ANY, FRAME_INT(m_bAutoRunExternal), kReadAfterWindow, 47),
    INT_OPTION(S, "ConfirmUnsafePage", 1, ANY, FRAME_INT(m_bConfirmUnsafePage), kReadAfterWindow, kNotSaved),
    INT_OPTION_DEFAULT_FROM(DownloadControlDefault, S, "DefaultProperty", 0, ANY, FRAME_UINT(m_dwDefaultProperty), kReadAfterWindow, kNotSaved),
    INT_OPTION(S, "UseTargetFrameName", 1, ANY, FRAME_INT(m_bUseTargetFrameName), kReadAfterWindow, kNotSaved),

    // ---- The favorites bars, while the window is created ----
    INT_OPTION(S, "CompactFavBar", 0, ANY, GLOBAL_INT(g_bCompactFavBar), kReadAtFavoritesBars, kNotSaved),
    INT_OPTION(S, "MenuSize", 50, ANY, FRAME_INT(m_nMenuSize), kReadAtFavoritesBars, kNotSaved),
    INT_OPTION(S, "ShowHiddenFav", 0, ANY, FRAME_INT(m_bShowHiddenFav), kReadAtFavoritesBars, kNotSaved),
    INT_OPTION(S, "SingleMenu", 0, ANY, GLOBAL_INT(g_bSingleMenu), kReadAtFavoritesBars, kNotSaved),
    TEXT_OPTION(S, "FavPath", "", FRAME_TEXT(m_strFavPath), kReadAtFavoritesBars, kNotSaved),
    INT_OPTION(S, "UseDefaultLinkPath", 1, ANY, FRAME_INT(m_bUseDefaultLinkPath), kReadAtFavoritesBars, kNotSaved),
    TEXT_OPTION(S, "LinkPath", "", FRAME_TEXT(m_strLinkPath), kReadAtFavoritesBars, kNotSaved),
    INT_OPTION(S, "FavShowUrl", 1, ANY, FRAME_INT(m_bFavShowUrl), kReadAtFavoritesBars, kNotSaved),

    // ---- Read one by one while the window is created ----
    TEXT_OPTION(S, "SkinName", "default", FRAME_TEXT(m_strSkinName), kReadAtWindowCreation, 19),
    TEXT_OPTION(kUpdateSet, "LastUpdateDate", "", NO_VALUE, kReadAtWindowCreation, kNotSaved),
    INT_OPTION(S, "ShowHideModifiers", 2, ANY, FRAME_INT(m_nShowHideModifiers), kReadAtWindowCreation, kNotSaved),
    INT_OPTION(S, "ShowHideKey", 192, ANY, FRAME_INT(m_nShowHideKey), kReadAtWindowCreation, kNotSaved),

    // ---- The deferred start, in this order (steps of the start follow some of the keys) ----
    INT_OPTION(S, "DirectOpenFile", 1, ANY, FRAME_INT(m_bDirectOpenFile), kReadAtDeferredStart, 39),
    INT_OPTION(S, "OpenInNew", 1, ANY, FRAME_INT(m_bOpenInNew), kReadAtDeferredStart, 40),
    INT_OPTION(S, "GroupMenuShowMember", 1, ANY, FRAME_INT(m_bGroupMenuShowMember), kReadAtDeferredStart, 37),
    INT_OPTION(S, "CloseAllBeforeNewGroup", 0, ANY, FRAME_INT(m_bCloseAllBeforeNewGroup), kReadAtDeferredStart, 38),
    INT_OPTION(S, "MinimizeToTray", 0, ANY, FRAME_INT(m_bMinimizeToTray), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "CloseToTray", 0, ANY, FRAME_INT(m_bCloseToTray), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "CloseAllWhenCloseToTray", 0, ANY, FRAME_INT(m_bCloseAllWhenCloseToTray), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ShowTrayIcon", 0, ANY, FRAME_INT(m_bShowTrayIcon), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(S, "StatusDispFormat", "L_J_D:E:F", FRAME_TEXT(m_strStatusDispFormat), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanCache", 0, ANY, FRAME_INT(m_bCloseCleanCache), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanCookies", 0, ANY, FRAME_INT(m_bCloseCleanCookies), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanFormData", 0, ANY, FRAME_INT(m_bCloseCleanFormData), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanHistory", 0, ANY, FRAME_INT(m_bCloseCleanHistory), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanTypedAddress", 0, ANY, FRAME_INT(m_bCloseCleanTypedAddress), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanTypedSearch", 0, ANY, FRAME_INT(m_bCloseCleanTypedSearch), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCloseMode, "CloseCleanUndoClose", 0, ANY, FRAME_INT(m_bCloseCleanUndoClose), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "AutoRefreshActive", 1, ANY, FRAME_INT(m_bAutoRefreshActive), kReadAtDeferredStart, 42),
    INT_OPTION(S, "EncryptStringItem", 0, ANY, FRAME_INT(m_bEncryptStringItem), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ConfirmExitDowning", 1, ANY, GLOBAL_INT(g_bConfirmExitDowning), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ForbidMainTitle", 0, ANY, FRAME_INT(m_bForbidMainTitle), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputSaveTime", 1, ANY, FRAME_INT(m_bOutputSaveTime), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputSaveFilter", 1, ANY, FRAME_INT(m_bOutputSaveFilter), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputSaveUrlFilter", 0, ANY, FRAME_INT(m_bOutputSaveUrlFilter), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputSaveImg", 1, ANY, FRAME_INT(m_bOutputSaveImg), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputSavePage", 1, ANY, FRAME_INT(m_bOutputSavePage), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputSaveText", 1, ANY, FRAME_INT(m_bOutputSaveText), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "OutputAutoClean", 0, ANY, FRAME_INT(m_bOutputAutoClean), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kCollector, "CollectorAddtoBottom", 0, ANY, FRAME_INT(m_bCollectorAddtoBottom), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kSearch, "SearchMatchCase", 0, ANY, FRAME_INT(m_bSearchMatchCase), kReadAtDeferredStart, 43),
    INT_OPTION(kSearch, "SearchMatchWhole", 0, ANY, FRAME_INT(m_bSearchMatchWhole), kReadAtDeferredStart, 44),
    INT_OPTION(kSearch, "NotSaveKeyword", 0, ANY, FRAME_INT(m_bNotSaveKeyword), kReadAtDeferredStart, 45),
    TEXT_OPTION(S, "FormMainPwd", "", FRAME_TEXT(m_strFormMainPwd), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ActiveNewAddress", 1, ANY, FRAME_INT(m_bActiveNewAddress), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kFtpOpen, "FtpOpenType", 1, ANY, FRAME_INT(m_nFtpOpenType), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kFtpOpen, "FtpExePath", "", FRAME_TEXT(m_strFtpExePath), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "AddressInNewWindow", 0, ANY, GLOBAL_INT(g_bAddressInNewWindow), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "HisInNewWindow", 1, ANY, GLOBAL_INT(g_bHisInNewWindow), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "FileInNewWindow", 1, ANY, GLOBAL_INT(g_bFileInNewWindow), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "HomeInNewWindow", 1, ANY, GLOBAL_INT(g_bHomeInNewWindow), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ActiveFileNew", 1, ANY, FRAME_INT(m_bActiveFileNew), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "GoProxyMenu", 1, ANY, FRAME_INT(m_bGoProxyMenu), kReadAtDeferredStart, kNotSaved),
    // The save folders: ".\" is the program folder; empty gives a folder in the documents.
    TEXT_OPTION(S, "DefaultDir", "", FRAME_TEXT(m_strDefaultDir), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(S, "DefaultDirSort", "", FRAME_TEXT(m_strDefaultDirSort), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "AutoSave", 2, ANY, FRAME_INT(m_nAutoSave), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "CateWithSite", 1, ANY, FRAME_INT(m_bCateWithSite), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ImgCateWithSite", 1, ANY, FRAME_INT(m_bImgCateWithSite), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(S, "ImagePath", "", FRAME_TEXT(m_strStoredImagePath), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ConfirmExit", 1, ANY, GLOBAL_INT(g_bConfirmExit), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "UseSC", 0, ANY, FRAME_INT(m_bUseSC), kReadAtDeferredStart, 24),
    INT_OPTION(S, "UseAlias", 1, ANY, FRAME_INT(m_bUseAlias), kReadAtDeferredStart, 25),
    INT_OPTION(S, "CloseSequence", 2, ANY, FRAME_INT(m_nCloseSequence), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ConfirmCloseAll", 1, ANY, GLOBAL_INT(g_bConfirmCloseAll), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ConfirmCloseAllKeepCur", 1, ANY, GLOBAL_INT(g_bConfirmCloseAllKeepCur), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ConfirmCloseLock", 1, ANY, GLOBAL_INT(g_bConfirmCloseLock), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "NewWindow", 0, ANY, FRAME_INT(m_nNewWindow), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "AllowDBC", 1, ANY, FRAME_INT(m_nAllowDBC), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "AllowMC", 4, ANY, FRAME_INT(m_nAllowMC), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "AllowRC", 5, ANY, FRAME_INT(m_nAllowRC), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "LDbClickTabBlank", 32772, ANY, FRAME_INT(m_nLDbClickTabBlank), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "RDbClickTabBlank", 32773, ANY, FRAME_INT(m_nRDbClickTabBlank), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LDbClick", 0, ANY, FRAME_INT(m_nLDbClick), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LButtonDown", 0, ANY, FRAME_INT(m_nLButtonDown), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "MButtonDown", 0, ANY, FRAME_INT(m_nMButtonDown), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "RButtonDown", 0, ANY, FRAME_INT(m_nRButtonDown), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LeftRight", 0, ANY, FRAME_INT(m_nLeftRight), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "RightLeft", 0, ANY, FRAME_INT(m_nRightLeft), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "ShowGesture", 1, ANY, FRAME_INT(m_bShowGesture), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "WheelTab", 1, ANY, FRAME_INT(m_bWheelTab), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "ImgUp", 6, ANY, FRAME_INT(m_nImgUp), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "ImgDown", 1, ANY, FRAME_INT(m_nImgDown), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "ImgLeft", 3, ANY, FRAME_INT(m_nImgLeft), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "ImgRight", 1, ANY, FRAME_INT(m_nImgRight), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "TextUp", 7, ANY, FRAME_INT(m_nTextUp), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "TextDown", 9, ANY, FRAME_INT(m_nTextDown), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "TextLeft", 2, ANY, FRAME_INT(m_nTextLeft), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "TextRight", 3, ANY, FRAME_INT(m_nTextRight), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LinkUp", 9, ANY, FRAME_INT(m_nLinkUp), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LinkDown", 3, ANY, FRAME_INT(m_nLinkDown), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LinkLeft", 2, ANY, FRAME_INT(m_nLinkLeft), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "LinkRight", 3, ANY, FRAME_INT(m_nLinkRight), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "SimuDragLink", 1, ANY, FRAME_INT(m_bSimuDragLink), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMouse, "RMouseDrag", 0, ANY, FRAME_INT(m_bRMouseDrag), kReadAtDeferredStart, 48),
    INT_OPTION(kMouse, "RMouseGesture", 0, ANY, FRAME_INT(m_bRMouseGesture), kReadAtDeferredStart, 49),
    INT_OPTION(S, "MenuStyle", 0, ANY, FRAME_INT(m_nMenuStyle), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "BlankMonitorClip", 1, ANY, FRAME_INT(m_bBlankMonitorClip), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F2", "", FRAME_TEXT(m_strQuickKeys[0]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F3", "", FRAME_TEXT(m_strQuickKeys[1]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F4", "", FRAME_TEXT(m_strQuickKeys[2]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F5", "", FRAME_TEXT(m_strQuickKeys[3]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F6", "", FRAME_TEXT(m_strQuickKeys[4]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F7", "", FRAME_TEXT(m_strQuickKeys[5]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F8", "", FRAME_TEXT(m_strQuickKeys[6]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F9", "", FRAME_TEXT(m_strQuickKeys[7]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F10", "", FRAME_TEXT(m_strQuickKeys[8]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F11", "", FRAME_TEXT(m_strQuickKeys[9]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kShortcuts, "F12", "", FRAME_TEXT(m_strQuickKeys[10]), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kDomains, "CE1", "http://www.", FRAME_TEXT(m_strCE1), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kDomains, "CE2", ".com", FRAME_TEXT(m_strCE2), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kDomains, "SE1", "http://www.", FRAME_TEXT(m_strSE1), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kDomains, "SE2", ".net", FRAME_TEXT(m_strSE2), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kDomains, "CSE1", "http://www.", FRAME_TEXT(m_strCSE1), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(kDomains, "CSE2", ".com.cn", FRAME_TEXT(m_strCSE2), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "CleanAllMode", 127, ANY, FRAME_INT(m_nCleanAllMode), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "NameByTitle", 1, ANY, FRAME_INT(m_bNameByTitle), kReadAtDeferredStart, kNotSaved),
    TEXT_OPTION(S, "SortSaveFolder", "", FRAME_TEXT(m_strSortSaveFolder), kReadAtDeferredStart, 50),
    INT_OPTION(S, "SavePageByDate", 0, ANY, FRAME_INT(m_bSavePageByDate), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(S, "ShowSortSaveDlg", 1, ANY, FRAME_INT(m_bShowSortSaveDlg), kReadAtDeferredStart, 51),
    INT_OPTION(kShortcuts, "UseIeKey", 0, ANY, FRAME_INT(m_bUseIeKey), kReadAtDeferredStart, kNotSaved),
    INT_OPTION(kMonitor, "ShowMonitor", 0, ANY, FRAME_INT(m_bShowMonitor), kReadAtDeferredStart, kNotSaved),
    // Not read: the same at every start.
    INT_OPTION(S, "LinkInNewWindow", 0, ANY, GLOBAL_INT(g_bLinkInNewWindow), kSetAtDeferredStart, 16),
    INT_OPTION(S, "FavInNewWindow", 1, ANY, GLOBAL_INT(g_bFavInNewWindow), kSetAtDeferredStart, kNotSaved),

    // ---- Read by their feature when it runs ----
    TEXT_OPTION(S, "FileTypes", "*.htm;*.html;*.shtm;*.shtml;*.mht;*.txt;", NO_VALUE, kReadByFeature, kNotSaved),
    // The update server's host name; none, no update check.
    TEXT_OPTION(kUpdateSet, "UpdateServer", "", NO_VALUE, kReadByFeature, kNotSaved),
    // The date of the last default-browser check.
    TEXT_OPTION(kUpdateSet, "setdefaultie", "", NO_VALUE, kReadByFeature, kNotSaved),
    // The language chooser's choice: a language file was loaded, and the chosen file's name in
    // Language\ (the start loads it in place of GB.ini).
    INT_OPTION(S, "UseLngFile", 0, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    TEXT_OPTION(S, "LngFile", "", NO_VALUE, kReadByFeature, kNotSaved),
    // The tool windows' places, read when each window opens, written by the close.
    INT_OPTION(kCollector, "top", 300, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kCollector, "left", 360, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kCollector, "width", 400, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kCollector, "height", 220, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kLinkList, "top", 130, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kLinkList, "left", 90, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kLinkList, "width", 628, ANY, NO_VALUE, kReadByFeature, kNotSaved),  // -1: maximised
    INT_OPTION(kLinkList, "height", 380, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kMonitor, "top", 180, ANY, NO_VALUE, kReadByFeature, kNotSaved),
    INT_OPTION(kMonitor, "left", 653, ANY, NO_VALUE, kReadByFeature, kNotSaved),

    // ---- Written only, or written by a dialog and not read at start ----
    TEXT_OPTION(S, "CurrentProxy", "", FRAME_TEXT(m_strCurrentProxy), kNotRead, 12),
    TEXT_OPTION(S, "CurrentProxyName", "", FRAME_TEXT(m_strCurrentProxyName), kNotRead, 13),
    TEXT_OPTION(S, "ProxyByPass", "", FRAME_TEXT(m_strProxyByPass), kNotRead, 14),
    INT_OPTION(S, "DisableBackground", 0, ANY, FRAME_INT(m_bDisableBackground), kNotRead, 41),
    INT_OPTION(S, "EnableProxy", 0, ANY, FRAME_INT(m_bEnableProxy), kNotRead, kNotSaved),  // written by the close
    INT_OPTION(S, "UseDefaultFavPath", 0, ANY, FRAME_INT(m_bUseDefaultFavPath), kNotRead, kNotSaved),
    INT_OPTION(S, "MenuLoadLastClose", 0, ANY, FRAME_INT(m_bMenuLoadLastClose), kNotRead, kNotSaved),
};

// A row clamps only when low <= high. ANY's 1 and 0 fail this test, whereas a RANGE(5, 5) row
// would pin every value to 5.
bool HasClamp(const OptionRow& row) { return row.low <= row.high; }

// For example, CollectorTrans with RANGE(5, 255) turns a stored 2 into 5 and 300 into 255, and
// leaves 180 as it is. Rows without a range pass any value through unchanged, negative ones
// included.
int ClampTo(const OptionRow& row, int value)
{
    if (!HasClamp(row)) return value;
    return value < row.low ? row.low : (value > row.high ? row.high : value);
}

// Every read and write goes through the application object. When AfxGetApp returns null, the reads
// below fall back to their defaults and the writes do nothing.
CWinApp* Profile() { return AfxGetApp(); }

// The process-wide values start at their defaults.
struct ApplyGlobalDefaults
{
    // This runs during dynamic initialization of this file's globals, so the process-wide ints
    // hold their table defaults before main. It relies on kOptionRows being constant-initialized
    // by then. Only rows that have a place but no frame flag are touched.
    ApplyGlobalDefaults()
    {
        for (const OptionRow& row : kOptionRows) {
            if (!row.place || row.frameMember) continue;
            if (row.type == kOptionInt) *static_cast<int*>(row.place(nullptr)) = row.intDefault;
            else *static_cast<CString*>(row.place(nullptr)) = row.textDefault;
        }
    }
} g_applyGlobalDefaults;

// The values CurrentOption reads from. It stays null until SetActiveOptions is called, and while
// it is null CurrentOption falls back to the profile.
CFrameOptions* g_activeOptions = nullptr;

// A scratch set of values to find a member's row by its place.
CFrameOptions& Probe()
{
    // A function-local static, built on first use. Its constructor runs ResetOptions, so it holds
    // the table's static defaults. FindByPlace needs only its member addresses, and CurrentOption
    // reads its values as a last fallback.
    static CFrameOptions probe;
    return probe;
}

// Asks each row of the requested kind where its value lives (inside Probe for members, the global
// itself otherwise) and compares that address with place. This is a linear scan of the whole
// table, and it returns null when no row names the place.
const OptionRow* FindByPlace(const void* place, bool member)
{
    for (const OptionRow& row : kOptionRows) {
        if (!row.place || row.frameMember != member) continue;
        // For member rows the comparison works because place and the row's answer are both
        // addresses inside the same Probe object.
        if (row.place(member ? &Probe() : nullptr) == place) return &row;
    }
    return nullptr;
}

}  // namespace

// ---- Reading whole sections -------------------------------------------------------------

namespace {

// Keys and section names compare without case; the trail bytes of double-byte characters
// are left as they are.
std::string FoldKey(const char* text, size_t n)
{
    // For example, "KillPop" folds to "killpop". Only ASCII A to Z are lowered. A lead byte of the
    // ANSI code page makes the loop skip its trail byte, so a trail byte that falls in the A to Z
    // range keeps its case.
    std::string folded(text, n);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)folded[i];
        // The i + 1 < n test stops a lead byte in the last position from skipping past the end.
        // Such a byte is simply kept.
        if (::IsDBCSLeadByte(c) && i + 1 < n) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') folded[i] = (char)(c - 'A' + 'a');
    }
    return folded;
}

// The form for null-terminated text. Callers turn a null name into "" before calling it.
std::string FoldKey(const char* text) { return FoldKey(text, strlen(text)); }

// Only spaces and tabs are trimmed from keys and values. Any other character, such as a stray
// carriage return, stays part of the text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The longest values the per-key functions return (their buffers less the terminator).
const size_t kIntValueMax = 63, kTextValueMax = 4095;

}  // namespace

// Reads the block GetPrivateProfileSectionA fills: "key=value" strings, each ending in a zero
// byte, with an empty string after the last. Each step advances by the string's length plus one,
// and the loop stops at the empty string.
void CProfileKeys::Parse(const char* block)
{
    // Clearing first makes a second Parse replace the keys instead of adding to them.
    m_entries.clear();
    for (const char* line = block; line && *line; line += strlen(line) + 1) {
        // The first '=' splits key and value, so a value may contain further '=' signs: "a=b=c"
        // gives key "a" and value "b=c".
        const char* eq = strchr(line, '=');
        // A line without '=' becomes a key with no value, which Lookup reports as missing.
        const char* keyEnd = eq ? eq : line + strlen(line);
        // A line such as "=x" or " = x" gives the empty key.
        const char* keyBegin = line;
        while (keyBegin < keyEnd && IsBlank(*keyBegin)) ++keyBegin;
        while (keyEnd > keyBegin && IsBlank(keyEnd[-1])) --keyEnd;
        // hasValue separates "key=" (found, with an empty value) from a bare "key" line (not
        // found).
        Entry entry = {std::string(), eq != nullptr};
        if (eq) {
            const char* v = eq + 1;
            const char* end = v + strlen(v);
            while (v < end && IsBlank(*v)) ++v;
            while (end > v && IsBlank(end[-1])) --end;
            // One pair of matching quotes around the value goes.
            if (end - v >= 2 && (*v == '"' || *v == '\'') && end[-1] == *v) {
                // For example, the value   'abc'   trims to 'abc' and then to abc. A lone quote,
                // or a mismatched pair such as "abc', stays as it is.
                ++v;
                --end;
            }
            entry.value.assign(v, end);
        }
        // The first of duplicate keys is the one found.
        m_entries.emplace(FoldKey(keyBegin, (size_t)(keyEnd - keyBegin)), std::move(entry));
    }
}

// The key is folded the same way as in Parse, so lookups ignore case; a null key is looked up as
// the empty key. An empty value after '=' counts as found, so value becomes "" and the result is
// true.
bool CProfileKeys::Lookup(const char* key, std::string& value) const
{
    auto it = m_entries.find(FoldKey(key ? key : ""));
    if (it == m_entries.end() || !it->second.hasValue) return false;
    value = it->second.value;
    return true;
}

// A null file name becomes empty. The application's write count is recorded so that Section can
// tell whether anything was written since.
CProfileReader::CProfileReader(const char* file) : m_file(file ? file : "")
{
    if (CWinApp* app = AfxGetApp()) m_writesSeen = app->m_nProfileWrites;
}

// Returns the parsed keys of one section, reading it from the file only on the first request after
// the cache was built or cleared.
const CProfileKeys& CProfileReader::Section(const char* name)
{
    // A write since the sections were read makes them stale.
    if (CWinApp* app = AfxGetApp()) {
        // A changed count means some write went through the application since the last call. The
        // whole cache is then dropped, not just the section that was written.
        if (app->m_nProfileWrites != m_writesSeen) m_sections.clear();
        m_writesSeen = app->m_nProfileWrites;
    }
    // Section names are cached under their folded form, so "Settings" and "settings" share one
    // entry.
    std::string folded = FoldKey(name ? name : "");
    auto it = m_sections.find(folded);
    // The returned reference stays valid until a later call sees a new write count and clears the
    // cache.
    if (it != m_sections.end()) return it->second;
    // The buffer starts at 32 KB and doubles on each retry: 32 KB, 64 KB and so on up to 16 MB,
    // which makes at most ten reads.
    std::vector<char> block(32 * 1024);
    for (;;) {
        // A missing section or file makes the call return 0. That yields an empty block, and the
        // empty section is cached like any other.
        DWORD got = ::GetPrivateProfileSectionA(name, block.data(), (DWORD)block.size(), m_file.c_str());
        // A full buffer returns its size less two: read again with a larger one.
        if (got + 2 < block.size() || block.size() >= 16u * 1024 * 1024) {
            // For example, a 100-byte section with the 32 KB buffer returns 100, so the block
            // shrinks to 102 bytes and its last two bytes become zero: the double terminator Parse
            // needs. Once the size reaches 16 MB it stays as it is, and a cut-off block is still
            // closed the same way.
            block.resize(got + 2 > block.size() ? block.size() : got + 2);
            block[block.size() - 1] = block[block.size() - 2] = '\0';
            break;
        }
        // assign both doubles the size and zeroes the buffer before the next read.
        block.assign(block.size() * 2, '\0');
    }
    // operator[] inserts the empty entry that Parse then fills.
    CProfileKeys& section = m_sections[folded];
    section.Parse(block.data());
    return section;
}

// A missing section, a missing key and a line without '=' all leave the text empty, and that text
// goes to ParseProfileInt together with def.
int CProfileReader::ReadInt(const char* section, const char* key, int def)
{
    std::string value;
    if (!Section(section).Lookup(key, value)) value.clear();
    // Cut to 63 bytes, the longest text the per-key integer read sees, so both paths parse the
    // same characters.
    if (value.size() > kIntValueMax) value.resize(kIntValueMax);
    return (int)CWinApp::ParseProfileInt(value.c_str(), def);
}

// A found key gives its value even when that value is empty. Only a missing key gives def, with
// its trailing spaces removed: def "abc  " yields "abc".
CString CProfileReader::ReadText(const char* section, const char* key, const char* def)
{
    std::string value;
    if (!Section(section).Lookup(key, value)) {
        // As the per-key function: the default without its trailing blanks.
        value = def ? def : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    // Cut to 4095 bytes, the longest the per-key text read returns.
    if (value.size() > kTextValueMax) value.resize(kTextValueMax);
    return CString(value.c_str());
}

// Every CFrameOptions, Probe included, starts with the table's static defaults. Dynamic defaults
// such as the window edges apply only when a row is loaded.
CFrameOptions::CFrameOptions()
{
    ResetOptions(*this);
}

// The table's bounds for callers that walk it. The end is computed from the array's size, so rows
// that are added are counted without any other change.
const OptionRow* OptionRowsBegin() { return kOptionRows; }
const OptionRow* OptionRowsEnd() { return kOptionRows + sizeof kOptionRows / sizeof kOptionRows[0]; }

// Compares both names without case and returns the first matching row, so a second row with the
// same section and key would never be found. This is a linear scan.
const OptionRow* FindOption(const char* section, const char* key)
{
    for (const OptionRow& row : kOptionRows)
        if (lstrcmpiA(row.section, section) == 0 && lstrcmpiA(row.key, key) == 0) return &row;
    return nullptr;
}

// For keys that must exist in the table. A missing row is reported through ReportGuardedFailure
// and then thrown as std::logic_error, so callers never get a null row.
const OptionRow& OptionKey(const char* section, const char* key)
{
    if (const OptionRow* row = FindOption(section, key)) return *row;
    // A null section or key appears as "(null)" in the message, so building the message never
    // dereferences null.
    const std::string what = std::string("no option row for [") + (section ? section : "(null)") + "] " +
                             (key ? key : "(null)");
    ReportGuardedFailure("OptionKey", what.c_str());
    throw std::logic_error(what);
}

// Each overload turns a member pointer into an address inside Probe and matches it against the
// member rows. For example, &CFrameOptions::m_nTabSize finds the TabSize row.
const OptionRow* FindOptionOf(int CFrameOptions::*member) { return FindByPlace(&(Probe().*member), true); }
const OptionRow* FindOptionOf(UINT CFrameOptions::*member) { return FindByPlace(&(Probe().*member), true); }
const OptionRow* FindOptionOf(CString CFrameOptions::*member) { return FindByPlace(&(Probe().*member), true); }
// Global rows are matched by the global's own address, for example &g_bKillPop.
const OptionRow* FindOptionOf(const void* global) { return FindByPlace(global, false); }

// For example, windright with values whose m_nWindLeft is 200 gives 1160, and with null values it
// gives 1060. Rows without a function give their intDefault.
int OptionDefaultInt(const OptionRow& row, const CFrameOptions* values)
{
    return row.dynamicDefault ? row.dynamicDefault(values) : row.intDefault;
}

// A per-key read through GetProfileInt with the row's default. The result, whether read or
// defaulted, passes through the row's range. Without an application, the default comes back
// unclamped.
int ReadOptionInt(const OptionRow& row, const CFrameOptions* values)
{
    int def = OptionDefaultInt(row, values);
    CWinApp* app = Profile();
    if (!app) return def;
    return ClampTo(row, (int)app->GetProfileInt(row.section, row.key, def));
}

// Text rows have no range. Without an application, the result is the row's text default.
CString ReadOptionText(const OptionRow& row)
{
    CWinApp* app = Profile();
    if (!app) return CString(row.textDefault);
    return app->GetProfileString(row.section, row.key, row.textDefault);
}

// Looks the row up by name, so it also serves NO_VALUE rows such as Running, because it never
// touches a place. Unknown names throw through OptionKey.
int ReadOptionInt(const char* section, const char* key)
{
    return ReadOptionInt(OptionKey(section, key));
}

CString ReadOptionText(const char* section, const char* key)
{
    return ReadOptionText(OptionKey(section, key));
}

// Applies static defaults to member rows only. Dynamic defaults and ranges play no part here, so
// windright becomes 1060 whatever windleft holds, and the globals keep their values.
void ResetOptions(CFrameOptions& values)
{
    for (const OptionRow& row : kOptionRows) {
        if (!row.place || !row.frameMember) continue;
        if (row.type == kOptionInt) *static_cast<int*>(row.place(&values)) = row.intDefault;
        else *static_cast<CString*>(row.place(&values)) = row.textDefault;
    }
}

namespace {

// One row into its value, read through reader when there is one, else key by key.
void LoadOptionFrom(const OptionRow& row, CFrameOptions* values, CProfileReader* reader)
{
    // Rows without a place are skipped, and so are member rows when no values are given. Global
    // rows still load with null values.
    if (!row.place || (row.frameMember && !values)) return;
    void* place = row.place(values);
    // Set-only rows take their default at their moment without consulting the profile, which is
    // why those keys come back the same at every start.
    const bool setOnly = row.when == kSetAtSettingsLoad || row.when == kSetAtDeferredStart;
    if (row.type == kOptionInt) {
        int value = OptionDefaultInt(row, values);
        // The default is computed first, from values already loaded earlier in the table. The
        // reader path clamps the reader's value here, while the per-key path clamps inside
        // ReadOptionInt.
        if (!setOnly) value = reader ? ClampTo(row, reader->ReadInt(row.section, row.key, value)) : ReadOptionInt(row, values);
        *static_cast<int*>(place) = value;
    } else {
        *static_cast<CString*>(place) =
            setOnly ? CString(row.textDefault) : reader ? reader->ReadText(row.section, row.key, row.textDefault)
                                                        : ReadOptionText(row);
    }
}

}  // namespace

// Loads one row key by key, with no section cache, so a single key costs one profile read.
void LoadOption(const OptionRow& row, CFrameOptions* values) { LoadOptionFrom(row, values, nullptr); }

// Loads every row whose moment is when, in table order, and calls afterRow after each one.
void LoadOptions(OptionRead when, CFrameOptions* values, const std::function<void(const OptionRow&)>& afterRow)
{
    // Each section is read once for the whole moment, not once per key.
    CWinApp* app = Profile();
    // The section cache is used only when the application has a non-empty profile name; otherwise
    // each row is read key by key.
    std::unique_ptr<CProfileReader> reader;
    if (app && app->m_pszProfileName && *app->m_pszProfileName)
        reader.reset(new CProfileReader(app->m_pszProfileName));
    // Within one moment, table order is load order. That is what lets the deferred start act
    // between keys and lets the edge defaults see the left and top values.
    for (const OptionRow& row : kOptionRows) {
        if (row.when != when) continue;
        // One option that fails to load leaves the others to load.
        Guarded("LoadOptions", [&] { LoadOptionFrom(row, values, reader.get()); });
        // afterRow runs even when the row's own load threw, and its own failure is caught
        // separately, so the next row still loads.
        if (afterRow) Guarded("LoadOptions", [&] { afterRow(row); });
    }
}

// Writes the current value of one row. Rows without a place, and member rows without values, write
// nothing.
void SaveOption(const OptionRow& row, const CFrameOptions* values)
{
    CWinApp* app = Profile();
    if (!app || !row.place || (row.frameMember && !values)) return;
    // The const_cast is needed only because the place function takes a non-const pointer; the
    // value is then read through a const pointer.
    void* place = row.place(const_cast<CFrameOptions*>(values));
    if (row.type == kOptionInt) app->WriteProfileInt(row.section, row.key, *static_cast<const int*>(place));
    else app->WriteProfileString(row.section, row.key, *static_cast<const CString*>(place));
}

// Matches addresses inside the values given, not inside Probe, so it works for any CFrameOptions.
// Only member rows are searched.
const OptionRow* FindOptionAt(const CFrameOptions& values, const void* place)
{
    for (const OptionRow& row : kOptionRows)
        if (row.place && row.frameMember && row.place(const_cast<CFrameOptions*>(&values)) == place) return &row;
    return nullptr;
}

// A place that no member row names writes nothing.
void SaveOptionAt(const CFrameOptions& values, const void* place)
{
    if (const OptionRow* row = FindOptionAt(values, place)) SaveOption(*row, &values);
}

// Finds the row through Probe but writes the member's value from values. A member without a row
// writes nothing.
void SaveOptionOf(const CFrameOptions& values, int CFrameOptions::*member)
{
    if (const OptionRow* row = FindOptionOf(member)) SaveOption(*row, &values);
}

void SaveOptionOf(const CFrameOptions& values, CString CFrameOptions::*member)
{
    if (const OptionRow* row = FindOptionOf(member)) SaveOption(*row, &values);
}

// Saves a global int by its address. A global without a row writes nothing.
void SaveOptionOf(const int* global)
{
    if (const OptionRow* row = FindOptionOf(static_cast<const void*>(global))) SaveOption(*row, nullptr);
}

// Writes any value under the row's key, whether or not the row has a place. No range is applied
// and the row's values are not touched.
void WriteOptionInt(const OptionRow& row, int value)
{
    if (CWinApp* app = Profile()) app->WriteProfileInt(row.section, row.key, value);
}

void WriteOptionText(const OptionRow& row, const char* value)
{
    if (CWinApp* app = Profile()) app->WriteProfileString(row.section, row.key, value);
}

// Writes each saved row in ascending save order: 1, 2, 3 and so on. Rows marked kNotSaved are left
// out entirely.
void SaveOptions(const CFrameOptions& values, const std::function<bool(const OptionRow&)>& skip)
{
    std::vector<const OptionRow*> saved;
    for (const OptionRow& row : kOptionRows)
        if (row.saveOrder != kNotSaved) saved.push_back(&row);
    // The sort is stable, so rows that share a save order keep their table order.
    std::stable_sort(saved.begin(), saved.end(),
                     [](const OptionRow* a, const OptionRow* b) { return a->saveOrder < b->saveOrder; });
    for (const OptionRow* row : saved) {
        // When skip returns true, the key is left as it already stands in the profile.
        if (skip && skip(*row)) continue;
        SaveOption(*row, &values);
    }
}

CFrameOptions* ActiveOptions() { return g_activeOptions; }
// Stores the pointer only. The caller keeps ownership, and the values must outlive their use by
// CurrentOption or be replaced first.
void SetActiveOptions(CFrameOptions* values) { g_activeOptions = values; }

// Three sources are tried in turn: the active values, then the profile through the member's row,
// then Probe's static default for a member without a row. For example, with no active options,
// m_nTabSize reads TabSize from the profile, with 20 when the key is missing.
int CurrentOption(int CFrameOptions::*member)
{
    if (g_activeOptions) return g_activeOptions->*member;
    const OptionRow* row = FindOptionOf(member);
    // The profile read clamps to the row's range, just like a loaded value.
    return row ? ReadOptionInt(*row) : Probe().*member;
}
