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
