// Process-wide option values (those that belong to the process rather than to the frame).
// The profile key of each value stands beside it; section "Settings".
#pragma once

// ---- Start-up ----
extern int g_bForbidMult;   // ForbidMult: a second start without an address only raises the first
extern int g_nMaxWins;      // MaxWins
extern int g_bPageMax;      // PageMax > 0: child windows start maximised

// ---- Popup filter and navigation policy ----
extern int g_bKillPop;      // KillPop: the popup filter is on
extern int g_bKillAutoWin;  // KillAutoWin: block windows opened without a click
extern int g_bKillDupWin;   // KillDupWin: block duplicate windows
extern int g_bKillListWin;  // KillListWin: block listed popups

// ---- Tabs ----
extern int g_bShowDot;      // ShowDot
extern int g_bShowRead;     // ShowRead
extern int g_bFilteBlank;   // FilteBlank

// ---- Pages ----
extern int g_bSilent;             // Silent: no script-error dialogs
extern int g_nDefFontSize;        // DefFontSize: page text size, 0 (largest) to 4
extern int g_bDisScrollText;      // DisScrollText
extern double g_dScrollSpeed;     // SpeedSeed x 0.01 (1.0 for 0): the scroll-speed factor
extern int g_bAutoSetBG;          // AutoSetBG
extern int g_bLockHomepage;       // LockHomepage

// ---- Favorites ----
extern int g_bCompactFavBar;      // CompactFavBar
extern int g_bSingleMenu;         // SingleMenu
extern int g_bFavInNewWindow;     // FavInNewWindow (1 at every start, not read)

// ---- Opening in new tabs ----
extern int g_bLinkInNewWindow;    // LinkInNewWindow (0 at every start, written only)
extern int g_bAddressInNewWindow; // AddressInNewWindow
extern int g_bHisInNewWindow;     // HisInNewWindow
extern int g_bFileInNewWindow;    // FileInNewWindow
extern int g_bHomeInNewWindow;    // HomeInNewWindow

// ---- Confirmations ----
extern int g_bConfirmExit;             // ConfirmExit
extern int g_bConfirmExitDowning;      // ConfirmExitDowning
extern int g_bConfirmCloseAll;         // ConfirmCloseAll
extern int g_bConfirmCloseAllKeepCur;  // ConfirmCloseAllKeepCur
extern int g_bConfirmCloseLock;        // ConfirmCloseLock

// ---- Run-time state ----
extern int g_bProxyListChanged;   // the proxy list changed since Proxy.ini was written
extern int g_nTrayIconOffset;     // 0 to 2047: the notification-area icon's id is 127 + offset
// The tab commands act on the tab of the last tab context menu while this is set (1 from the
// tab menu, 2 from the drag-link menu); opening a main-menu popup clears it.
extern int g_bFromTabMenu;
