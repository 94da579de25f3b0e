// Resource ids of tabs/.
#pragma once

// The icon of the tabs' child frames.
#define IDI_CHILD_FRAME                 249

#define IDS_CLOSE_ALL_TABS              134
#define IDS_WRONG_PASSWORD              32893
#define IDS_CLOSE_LOCKED_TAB            61293
#define IDS_INVALID_LINK                61334

// The cursor over another tab while a tab is dragged.
#define IDC_TAB_DRAG                    204

// The tab context menu and its message for a protected tab in the background.
#define IDR_TAB_MENU                    146
#define IDS_TAB_PROTECTED               61352

// Commands on tabs as tabs (the tab menu's, their main-menu twins and the tab keys).
#define ID_TAB_CLOSE_ALL                32775
#define ID_TAB_LOCK                     32815
#define ID_TAB_LOCK_MAIN                33008
#define ID_TAB_MARK                     33135
#define ID_TAB_MARK_MAIN                33136
#define ID_TAB_MARK_ALIKE               33134
#define ID_TAB_PROTECT                  32955
#define ID_TAB_PROTECT_MAIN             33220
#define ID_TAB_FIXED_TITLE              32930
#define ID_TAB_CLOSE_OTHERS             33238
#define ID_TAB_CLOSE_OTHERS_MAIN        32874
#define ID_TAB_CLOSE_LEFT               33217
#define ID_TAB_CLOSE_RIGHT              33218
#define ID_TAB_CLOSE_UNMARKED           33219
#define ID_TAB_CLOSE_ALIKE_URL          33215
#define ID_TAB_CLOSE_ALIKE_TITLE        33216
#define ID_TAB_NEW_WINDOW               33210
#define ID_TAB_PREVIOUS                 32934
#define ID_TAB_NEXT                     32935
#define ID_TAB_NUMBER_FIRST             32939
#define ID_TAB_NUMBER_LAST              32948
#define ID_WINDOW_LIST_FIRST            3072
#define ID_WINDOW_LIST_LAST             3583
#define ID_TAB_REFRESH_ALL              32876
#define ID_TAB_STOP_ALL                 32879
#define ID_TAB_STOP_OPENING             32962
#define ID_TAB_LINK_IN_NEW              32965
#define ID_TAB_NEW_TO_NEXT              32878
#define ID_TAB_NO_SELF_REFRESH          33232

// Commands that open and close tabs and windows.
#define ID_NEW_CURRENT_PAGE             32773
#define ID_TAB_CLOSE                    32774
#define ID_CLOSE_ACTIVE_TAB             32776
#define ID_TOGGLE_ACTIVATE_NEW          32854
#define ID_NEW_FROM_CLIPBOARD           32873
#define ID_TAB_RESTORE                  32882
#define ID_TAB_MINIMIZE                 32884
#define ID_NEW_WINDOW                   32980
