// Resource ids of the external tools: their dialog, strings and commands (exttools/).
#pragma once

// Commands (the Tools submenu "扩展工具栏" and the status bar's button).
#define ID_SET_EXTERNAL_TOOLBAR_CMD     32843
#define ID_RUN_MARKED_TOOLS_CMD         33205
#define ID_AUTO_RUN_MARKED_TOOLS_CMD    33156
#define ID_EXTERNAL_TOOLS_BUTTON_CMD    63006
// The entries: 3584 + index, index below 256.
#define ID_EXTERNAL_TOOL_FIRST_CMD      3584
#define ID_EXTERNAL_TOOL_LAST_CMD       3839

// Set External Toolbar.
#define IDD_EXTERNAL_TOOLS              156
#define IDC_EXTOOL_LIST                 1012
#define IDC_EXTOOL_INSERT               1013
#define IDC_EXTOOL_UPDATE               1014
#define IDC_EXTOOL_DELETE               1015
#define IDC_EXTOOL_NAME                 1016
#define IDC_EXTOOL_COMMAND              1017
#define IDC_EXTOOL_COMMAND_BROWSE       1018
#define IDC_EXTOOL_PARAMETERS           1019
#define IDC_EXTOOL_PATH                 1020
#define IDC_EXTOOL_PATH_BROWSE          1021
#define IDC_EXTOOL_SPIN                 1032
#define IDC_EXTOOL_CLEAN                1044
#define IDC_EXTOOL_AUTO_START           1087
#define IDC_EXTOOL_AUTO_CLOSE           1125
#define IDC_EXTOOL_AUTO_RUN             1225
#define IDC_EXTOOL_IMPORT               1312
#define IDC_EXTOOL_NOTE                 1356

// Strings.
#define IDS_PLUGIN_FILE_FILTER          116
#define IDS_EXTOOL_RUN_FAILED           150
#define IDS_EXTOOL_COMMAND_COLUMN       61228
#define IDS_EXTOOL_NAME_COLUMN          61295
