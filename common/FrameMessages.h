// The main frame's private messages.
#pragma once

#define WM_URL_HANDOFF            0x1400  // an address from a second instance
#define WM_FAVORITES_CHANGED      0x1401
#define WM_RECALC_TAB_BAND        0x1402
#define WM_REFRESH_TAB_TIPS       0x1403
#define WM_ACTIVATE_CHILD         0x1405
#define WM_DEFERRED_INIT          0x1406
#define WM_ACTIVATE_SELECTED_TAB  0x1407
#define WM_FAVICON_LOADED         0x1408  // a site icon's download ended (lParam: the site)
#define WM_UPDATE_READY           0x2B0F
#define WM_TRAY_NOTIFY            0x0403
#define WM_OPEN_FAVORITE_FILE     0x800D

#define WM_FRAME_INTERNAL         2032
#define IM_STATUS_TEXT            0
#define IM_UNDO_MENU              1
#define IM_SAVE_VISITING          2
#define IM_NEW_PROCESS            3
#define IM_RUN_TASK               5  // a task of PostToUiThread
#define IM_CLOSE_TAB              567
#define IM_TAB_CHANGED            777
