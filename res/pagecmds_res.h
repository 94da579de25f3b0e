// Resource ids of the page commands (view/).
#pragma once

// The refresh-frequency dialog.
#define IDD_REFRESH                     188
// 1304 is also the input dialog's prompt; control ids only need to differ within one dialog.
#define IDC_REFRESH_LABEL               1304
#define IDC_REFRESH_SECONDS             1117

// Strings of the page commands.
#define IDS_FIND_NO_KEYWORD             61306
#define IDS_HIGHLIGHT_COUNT             61307
#define IDS_FIND_POSITION               61315

// Page commands: reload and stop, text size, encodings, finding, opening from the page, scrolling, page switches.
#define ID_UP_MENU_FIRST                31232
// 256 ids, 31232 to 31487, right after the drop-engine range (ending 31231) and right before the
// save-category range (from 31488); growing it would overlap a neighbour.
#define ID_UP_MENU_LAST                 31487
#define ID_PAGE_STOP                    32778
#define ID_PAGE_REFRESH                 32779
// LARGEST and SMALLEST bound 32782 to 32786, five ids counting both ends.
#define ID_TEXT_SIZE_LARGEST            32782
#define ID_TEXT_SIZE_SMALLEST           32786
#define ID_VIEW_SOURCE                  32794
#define ID_TEXT_SIZE_BUTTON             32795
#define ID_INTERNET_OPTIONS             32796
#define ID_ENCODING_BUTTON              32799
// The encoding commands are scattered (32836, 32837, 32839, 33001, 33002, 33021, 33062, 33091), so
// no FIRST/LAST pair covers them and each is matched by its own id.
#define ID_ENCODING_WESTERN             32836
#define ID_ENCODING_GB2312              32837
#define ID_ENCODING_SHIFT_JIS           32839
#define ID_TAB_MENU_REFRESH             32950
#define ID_TAB_MENU_STOP                32951
#define ID_PRINT_PREVIEW                32952
#define ID_EDIT_PAGE                    32960
// SLOW and FAST are two apart, so 32971 to 32973 spans three ids.
#define ID_SCROLL_SPEED_SLOW            32971
#define ID_SCROLL_SPEED_FAST            32973
#define ID_SHOW_BACKGROUND_COLOR        32991
#define ID_SET_BACKGROUND_COLOR         32992
#define ID_ENCODING_EUC_JP              33001
#define ID_ENCODING_JAPANESE_AUTO       33002
#define ID_TAB_AUTO_REFRESH             33006
#define ID_TAB_REFRESH_INTERVAL         33007
#define ID_SHOW_BACKGROUND_COLOR_ALL    33010
#define ID_AUTO_SHOW_BACKGROUND         33020
#define ID_ENCODING_AUTO_SELECT         33021
#define ID_MOUSE_CONTROLS_SPEED         33037
#define ID_AUTO_SCROLL_ALL              33043
#define ID_OPEN_SELECTED_TEXT           33047
#define ID_AUTO_SCROLL_LINE             33053
#define ID_AUTO_SCROLL_PAGE             33056
#define ID_ENCODING_KOREAN_AUTO         33062
#define ID_ENCODING_HZ                  33091
#define ID_FIND_IN_PAGE                 33112
#define ID_HIGHLIGHT                    33113
#define ID_OPEN_SELECTED_LINKS          33122
#define ID_OPEN_ROOT_PAGE               33124
#define ID_OPEN_PARENT_PAGE             33125
#define ID_TEXT_SIZE_INCREASE           33130
#define ID_TEXT_SIZE_DECREASE           33131
#define ID_OPEN_TAB_IN_IE               33140
#define ID_DISABLE_ANIMATIONS           33146
#define ID_DISABLE_FLASH                33147
#define ID_MATCH_CASE                   33148
#define ID_MATCH_WHOLE                  33149
#define ID_PAGE_REFRESH_COMPLETELY      33157
// UP, DOWN, TOP and BOTTOM are consecutive, 33211 to 33214; RIGHT and LEFT below are 33233 and
// 33234.
#define ID_SCROLL_PAGE_UP               33211
#define ID_SCROLL_PAGE_DOWN             33212
#define ID_SCROLL_PAGE_TOP              33213
#define ID_SCROLL_PAGE_BOTTOM           33214
#define ID_HIGHLIGHT_SELECTION          33221
// The forward and backward finds of the selection are adjacent, 33222 and 33223.
#define ID_FIND_SELECTION               33222
#define ID_FIND_SELECTION_BACKWARD      33223
#define ID_FORBID_AUTO_NAVIGATE         33231
#define ID_FORBID_AUTO_NAVIGATE_TAB     33232
#define ID_SCROLL_PAGE_RIGHT            33233
#define ID_SCROLL_PAGE_LEFT             33234
#define ID_DISABLE_ACTIVEX              33241
// 60000 lies well apart from the other page commands here, which sit between 31232 and 33241.
#define ID_GO_UP                        60000
