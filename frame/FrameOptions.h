// The option values the main frame holds for every feature (it is the program's option
// store). Loaded from the profile by the settings pass; read and written directly.
// The profile key of each value stands beside it; section "Settings" unless another is named.
#pragma once
#include "platform/Afx.h"
#include <ctime>

struct CFrameOptions
{
    // ---- Window state ----
    RECT m_rectWindow = {100, 100, 1060, 760};  // windleft, windtop, windright, windbottom
    int m_bFullScreen = 0;                      // FullScreen
    int m_bZoomed = 1;                          // Zoomed: the last run ended maximised
    int m_bFirstRun = 0;

    // ---- Theme (section "settings") ----
    CString m_strSkinFile = "Office2007.cjstyles";  // skinRCFileName
    CString m_strSkinIni = "NormalBlue.ini";        // skinRCIniName
    CString m_strSkinFontSize = "NormalSize";       // skinRCFontSize
    int m_bLocalSkins = 0;                          // skinLocalSkins: 1 = Windows theme folder
    CString m_strSkinName = "default";              // SkinName: the skin folder's name

    // ---- Tabs ----
    int m_bKeepOnePage = 1;           // KeepOnePage
    int m_nNewTabPos = 1;             // NewSequence: 0 at the end, 1 next to, 2 after the current tab
    CString m_strStartGroup;          // StartGroup: the group opened at start (StartupMode 5)
    int m_nTabSize = 20;              // TabSize: bytes of a tab's text
    int m_bActiveNew = 1;             // ActiveNew: activate new tabs
    int m_nMinTabWidth = 22;          // MinTabWidth
    int m_nMaxTabWidth = 200;         // MaxTabWidth (written only; 200 at every start)
    int m_nInterval = 0;              // Interval
    int m_nCloseSequence = 2;         // CloseSequence
    int m_nNewWindow = 0;             // NewWindow: what Ctrl+N opens
    int m_nAllowDBC = 1;              // AllowDBC: double click on a tab
    int m_nAllowMC = 4;               // AllowMC: middle click on a tab
    int m_nAllowRC = 5;               // AllowRC: right click on a tab
    int m_nLDbClickTabBlank = 32772;  // LDbClickTabBlank: double click on the empty strip
    int m_nRDbClickTabBlank = 32773;  // RDbClickTabBlank: right double click there
    int m_bActiveFileNew = 1;         // ActiveFileNew
    int m_bForbidMainTitle = 0;       // ForbidMainTitle

    // ---- Pages ----
    int m_bAutoRunExternal = 0;           // AutoRunExternal
    int m_bConfirmUnsafePage = 1;         // ConfirmUnsafePage
    DWORD m_dwDefaultProperty = 0;        // DefaultProperty: download-control flags of new views
    int m_bUseTargetFrameName = 1;        // UseTargetFrameName
    int m_bReloadUnShownImage = 1;        // ReloadUnShownImage
    int m_bOpenFolderOut = 1;             // OpenFolderOut: local folders open with the shell
    CString m_strBGColor = "#FFFFFF";     // BGColor
    int m_nAutoRefresh = 60;              // AutoRefresh: seconds
    int m_bAutoRefreshActive = 1;         // AutoRefreshActive
    int m_bAnimateIcon = 0;               // AnimateIcon
    int m_bDisDownActivex = 1;            // DisDownActivex
    int m_bDownAll = 0;                   // DownAll
    int m_bBlankMonitorClip = 1;          // BlankMonitorClip
    int m_bDisableBackground = 0;         // DisableBackground (written only)
    int m_nEncodingCommand = 32837;       // the checked encoding command

    // ---- Automatic scrolling ----
    int m_bAutoScrollAfterDL = 0;  // AutoScrollAfterDL
    int m_bUseAutoScroll = 0;      // UseAutoScroll
    int m_nSrSpeed = 1;            // SrSpeed: 1 to 3
    int m_nAutoScrollPage = 0;     // AutoScrollPage
    int m_bMouseCtrlSpeed = 0;     // MouseCtrlSpeed

    // ---- Popup, URL and content filters ----
    int m_bNotConfirmPopupFilter = 1;   // NotConfirmPopupFilter
    int m_bPlayPopupFilterSound = 1;    // PlayPopupFilterSound
    int m_nPopupBound = 120;            // PopupBound: hundredths of a second
    double m_dPopupBound = 1.2;         // the same bound in seconds
    int m_bFilterRefresh = 0;           // FilterRefresh
    int m_bNotFilterClickDialog = 1;    // NotFilterClickDialog
    int m_bUseUrlFilter = 0;            // UseUrlFilter
    int m_bUseDialogFilter = 0;         // UseDialogFilter
    int m_bUseFlyingFilter = 0;         // UseFlyingFilter
    int m_bKillBlank = 1;               // [Filter] KillBlank
    CString m_strBlankContent = "<AD>"; // [Filter] BlankContent
    int m_nEnableFilter = 15;           // EnableFilter: bit 1 popup, 2 content, 4 dialog, 8 flying
    // The four lists of Filter.ini, in file order.
    CStringList m_popFilter;            // [PopFilter] pop1, pop2 ...
    CStringList m_popUnFilter;          // [PopUnFilter]
    CStringArray m_urlFilter;           // [UrlFilter] url1, url2 ...
    CStringArray m_urlUnFilter;         // [UrlUnFilter]
    int m_bUrlFilterRebuild = 0;        // the URL lists changed since the tables were built

    // ---- Proxies ----
    CString m_strDefaultWebProxy;   // DefaultWebProxy
    int m_bEnableProxy = 0;         // EnableProxy (written at close, off at every start)
    CString m_strCurrentProxy;      // CurrentProxy (written only)
    CString m_strCurrentProxyName;  // CurrentProxyName (written only)
    CString m_strProxyByPass;       // ProxyByPass
    int m_bGoProxyMenu = 1;         // GoProxyMenu

    // ---- Side bar ----
    CString m_strStartFolder;      // StartFolder
    int m_nExpWidth = 200;         // ExpWidth: the side bar's width
    CString m_strExpBar;           // ExpBar: the panel open at the last save
    int m_nStartPanelCommand = 0;  // the panel command ExpBar asks for, until it is posted

    // ---- Favorites (read when the window is created) ----
    int m_nMenuSize = 50;             // MenuSize: menu-text length
    int m_bShowHiddenFav = 0;         // ShowHiddenFav
    CString m_strFavPath;             // FavPath
    int m_bUseDefaultLinkPath = 1;    // UseDefaultLinkPath
    CString m_strLinkPath;            // LinkPath
    int m_bFavShowUrl = 1;            // FavShowUrl
    int m_bUseDefaultFavPath = 0;     // UseDefaultFavPath (not read at start)
    int m_bMenuLoadLastClose = 0;     // MenuLoadLastClose (not read at start)
    // A favorites change is pending: the source value (1, or 2 from the favorites panel).
    int m_nFavoritesChanged = 0;

    // ---- Boss key and notification-area icon ----
    int m_nShowHideModifiers = 2;         // ShowHideModifiers
    int m_nShowHideKey = 192;             // ShowHideKey
    int m_bMinimizeToTray = 0;            // MinimizeToTray
    int m_bCloseToTray = 0;               // CloseToTray
    int m_bCloseAllWhenCloseToTray = 0;   // CloseAllWhenCloseToTray
    int m_bShowTrayIcon = 0;              // ShowTrayIcon

    // ---- Collector and monitor windows ----
    int m_nCollectorTrans = 255;       // CollectorTrans: 5 to 255
    int m_nMonitorTrans = 180;         // MonitorTrans: 5 to 255
    int m_bOutputSaveTime = 1;         // [Collector] OutputSaveTime
    int m_bOutputSaveFilter = 1;       // [Collector] OutputSaveFilter
    int m_bOutputSaveUrlFilter = 0;    // [Collector] OutputSaveUrlFilter
    int m_bOutputSaveImg = 1;          // [Collector] OutputSaveImg
    int m_bOutputSavePage = 1;         // [Collector] OutputSavePage
    int m_bOutputSaveText = 1;         // [Collector] OutputSaveText
    int m_bOutputAutoClean = 0;        // [Collector] OutputAutoClean
    int m_bCollectorAddtoBottom = 0;   // [Collector] CollectorAddtoBottom

    // ---- Status information pane ----
    CString m_strStatusDispFormat = "L_J_D:E:F";  // StatusDispFormat
    time_t m_tStartTime = 0;                      // when the deferred start ran
    CString m_strHostName;                        // the computer's host name

    // ---- Groups ----
    int m_bGroupMenuShowMember = 1;     // GroupMenuShowMember
    int m_bCloseAllBeforeNewGroup = 0;  // CloseAllBeforeNewGroup

    // ---- Address input, aliases, search and quick keys ----
    int m_bDirectOpenFile = 1;    // DirectOpenFile
    int m_bOpenInNew = 1;         // OpenInNew
    int m_bActiveNewAddress = 1;  // ActiveNewAddress
    int m_bUseSC = 0;             // UseSC: quick keys
    int m_bUseAlias = 1;          // UseAlias
    CMapStringToString m_urlAliases;  // [Alias] A0/U0, A1/U1 ...: alias -> URL
    int m_bSearchMatchCase = 0;   // [Search] SearchMatchCase
    int m_bSearchMatchWhole = 0;  // [Search] SearchMatchWhole
    int m_bNotSaveKeyword = 0;    // [Search] NotSaveKeyword
    CString m_strQuickKeys[11];   // [Shortcuts] F2 ... F12
    int m_bUseIeKey = 0;          // [Shortcuts] UseIeKey
    // [Domains] completion with Ctrl, Shift and Ctrl+Shift: prefix and suffix.
    CString m_strCE1 = "http://www.";
    CString m_strCE2 = ".com";
    CString m_strSE1 = "http://www.";
    CString m_strSE2 = ".net";
    CString m_strCSE1 = "http://www.";
    CString m_strCSE2 = ".com.cn";

    // ---- Mouse: gestures, clicks and drag actions (section "Mouse") ----
    int m_nLDbClick = 0;        // LDbClick
    int m_nLButtonDown = 0;     // LButtonDown
    int m_nMButtonDown = 0;     // MButtonDown
    int m_nRButtonDown = 0;     // RButtonDown
    int m_nLeftRight = 0;       // LeftRight
    int m_nRightLeft = 0;       // RightLeft
    int m_bShowGesture = 1;     // ShowGesture
    int m_bWheelTab = 1;        // WheelTab
    int m_nImgUp = 6, m_nImgDown = 1, m_nImgLeft = 3, m_nImgRight = 1;     // ImgUp ...
    int m_nTextUp = 7, m_nTextDown = 9, m_nTextLeft = 2, m_nTextRight = 3; // TextUp ...
    int m_nLinkUp = 9, m_nLinkDown = 3, m_nLinkLeft = 2, m_nLinkRight = 3; // LinkUp ...
    int m_bSimuDragLink = 1;    // SimuDragLink
    int m_bRMouseDrag = 0;      // RMouseDrag
    int m_bRMouseGesture = 0;   // RMouseGesture

    // ---- Menus ----
    int m_nMenuStyle = 0;  // MenuStyle: 0 standard, other OfficeXP

    // ---- Downloads, FTP and saving ----
    int m_nManagerIndex = 0;                        // DownManager.ini [DownManager] ManagerIndex
    CString m_strDownloadScript;                    // its "S" + index template, with CR LF
    CString m_strMonitorFileType = ".ZIP;.RAR;.EXE";  // [DownManager] MonitorFileType
    int m_nFtpOpenType = 1;                         // [FtpOpen] FtpOpenType
    CString m_strFtpExePath;                        // [FtpOpen] FtpExePath
    int m_nAutoSave = 2;                            // AutoSave
    int m_bCateWithSite = 1;                        // CateWithSite
    int m_bImgCateWithSite = 1;                     // ImgCateWithSite
    int m_bNameByTitle = 1;                         // NameByTitle
    CString m_strSortSaveFolder;                    // SortSaveFolder
    int m_bSavePageByDate = 0;                      // SavePageByDate
    int m_bShowSortSaveDlg = 1;                     // ShowSortSaveDlg

    // ---- Form filler ----
    CString m_strFormMainPwd;     // FormMainPwd: the master password as stored
    int m_bEncryptStringItem = 0; // EncryptStringItem

    // ---- Privacy cleaning ([CloseMode] at close, CleanAllMode for the dialog) ----
    int m_bCloseCleanCache = 0;
    int m_bCloseCleanCookies = 0;
    int m_bCloseCleanFormData = 0;
    int m_bCloseCleanHistory = 0;
    int m_bCloseCleanTypedAddress = 0;
    int m_bCloseCleanTypedSearch = 0;
    int m_bCloseCleanUndoClose = 0;
    int m_nCleanAllMode = 127;    // CleanAllMode

    // ---- Home page and network ----
    CString m_strLockedHomePage;  // the system browser's start page, kept for LockHomepage
    CString m_strLanPrefix;       // "http://a.b." of the local network
};
