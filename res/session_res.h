// Resource ids of the session files, the undo-close menu and the page manager.
#pragma once

// The page manager.
#define IDD_PAGE_MANAGER                227
#define IDC_PM_SELECT_ALL               1196
#define IDC_PM_SELECT_NONE              1197
#define IDC_PM_WORK_OFFLINE             1203
#define IDC_PM_LIST                     1204
#define IDC_PM_TABS                     1205
#define IDC_PM_DELETE_SELECTED          1309
#define IDC_PM_EDIT_URL                 1315
#define IDC_PM_OPEN_SELECTED            1317
#define IDC_PM_EDIT_TITLE               1318
#define IDC_PM_OPEN_CURRENT             1319
#define IDC_PM_DELETE_CURRENT           1320

#define IDS_PM_INPUT_URL                61321
#define IDS_PM_INPUT_TITLE              61332
#define IDS_PM_TITLE_COLUMN             61337
#define IDS_PM_LAST_VISIT               61356
#define IDS_PM_LAST_CLOSE               61357
#define IDS_PM_OPEN_TABS                61358
#define IDS_PM_CLOSED_IN_MEMORY         61359

// Commands.
#define ID_UNDO_CLOSE_FIRST             25088   // + slot of the undo-close ring
#define ID_UNDO_CLOSE_LAST              25121
#define ID_UNDO_CLOSE                   32975
#define ID_PAGE_MANAGER                 33109
#define ID_PAGE_MANAGER_TABS            33120
#define ID_PAGE_MANAGER_CLOSED          33138

// Tab groups: the Set Groups dialog, the URL dialog and the save-group dialog.
#define IDD_GROUP                       181
#define IDD_GROUP_URL                   182
#define IDD_GROUP_SELECT                284
#define IDC_MEMBER_INSERT               1002
#define IDC_MEMBER_DELETE               1004
#define IDC_GROUP_NAME                  1016
#define IDC_GROUP_SPIN                  1033
#define IDC_GROUP_EDIT                  1043
#define IDC_GROUP_URL                   1048
#define IDC_GROUP_IMAGES                1057
#define IDC_GROUP_SOUNDS                1058
#define IDC_GROUP_VIDEOS                1059
#define IDC_GROUP_SCRIPT                1060
#define IDC_GROUP_JAVA                  1061
#define IDC_GROUP_ACTIVEX               1062
#define IDC_GROUP_INSERT                1094
#define IDC_GROUP_DELETE                1095
#define IDC_GROUP_MEMBERS               1101
#define IDC_GROUP_LIST                  1102
#define IDC_GROUP_SELECT_ALL            1196
#define IDC_GROUP_SELECT_NONE           1197
#define IDC_GROUP_SPECIAL_DOWNLOAD      1203
#define IDC_GROUP_OPEN_WITH             1222
#define IDC_GROUP_SHOW_MEMBER           1222
#define IDC_GROUP_CLOSE_ALL             1223
#define IDC_GROUP_PAGES                 1258
#define IDC_GROUP_GET_TIME              1290
#define IDC_GROUP_NOTE                  1356

#define IDS_GROUP_NONE                  121
#define IDS_DELETE_GROUP                826
#define IDS_GROUP_NAME_COLUMN           61295
#define IDS_NEW_GROUP                   61297
#define IDS_ADD_URL_TO_GROUP            61301
#define IDS_OPEN_GROUP_MEMBERS          61302
#define IDS_BAD_GROUP_NAME              61303
#define IDS_NO_GROUP_PATH               61305

#define ID_SET_GROUPS                   32977
#define ID_SAVE_AS_GROUP                33023

// Group menus: the groups' files (Open, Add To) and the member items of the group popups;
// the member ids stop at the end of the groups' range.
#define ID_OPEN_GROUP_FIRST             24576
#define ID_OPEN_GROUP_LAST              24830  // 255 groups at most
#define ID_ADD_TO_GROUP_FIRST           24832
#define ID_ADD_TO_GROUP_LAST            25086
#define ID_GROUP_MEMBER_FIRST           26112
#define ID_GROUP_MEMBER_LAST            30207
