// Resource ids of the proxy lists, their dialogs and commands (proxy/).
#pragma once

// Commands.
#define ID_ENABLE_PROXY                 32828
#define ID_SET_PROXY                    32829
#define ID_ENABLE_WEB_PROXY             32830
#define ID_USE_IE_PROXY                 33059
#define ID_IMPORT_PROXY                 33195
#define ID_EXPORT_PROXY                 33196
// Dynamic ranges: the proxy-server items (25600 + n, n below 512), the translation items
// (4352 + i) and the web-proxy items (4608 + i), i below 256.
#define ID_PROXY_SERVER_FIRST           25600
#define ID_PROXY_SERVER_LAST            26111
#define ID_TRANSLATION_PROXY_FIRST      4352
#define ID_TRANSLATION_PROXY_LAST       4607
#define ID_WEB_PROXY_FIRST              4608
#define ID_WEB_PROXY_LAST               4863

// Set Proxy.
#define IDD_PROXY                       151
#define IDC_PROXY_ENABLE                1006
#define IDC_PROXY_ENTRIES               1007
#define IDC_PROXY_ENABLE_WEB            1008
#define IDC_PROXY_ENTRY_INSERT          1028
#define IDC_PROXY_ENTRY_DELETE          1029
#define IDC_PROXY_ENTRY_SPIN            1032
#define IDC_PROXY_CATEGORY_SPIN         1033
#define IDC_PROXY_BYPASS                1091
#define IDC_PROXY_ENTRY_EDIT            1110
#define IDC_PROXY_CATEGORIES            1121
#define IDC_PROXY_CATEGORY_INSERT       1122
#define IDC_PROXY_CATEGORY_DELETE       1124
#define IDC_PROXY_SEPARATOR_NOTE        1356
#define IDC_PROXY_BYPASS_LABEL          1445
#define IDB_PROXY_CATEGORIES            193

// The proxy item dialog.
#define IDD_PROXY_INFO                  183
#define IDC_PROXY_INFO_NAME             1016
#define IDC_PROXY_INFO_URL              1112
#define IDC_PROXY_INFO_SPEED            1113
#define IDC_PROXY_INFO_NAME_LABEL       1349
#define IDC_PROXY_INFO_URL_LABEL        1442
#define IDC_PROXY_INFO_SPEED_LABEL      1452

// The category choice.
#define IDD_SELECT_PROXY_CATEGORY       191
#define IDC_SELECT_PROXY_CATEGORY       1119
#define IDC_SELECT_PROXY_CLEAN          1120

// Strings.
#define IDS_PROXY_SET_FAILED            145
#define IDS_IE_PROXY_EMPTY              148
#define IDS_PROXY_DELETE_CATEGORY       171
#define IDS_PROXY_CANNOT_MOVE           172
#define IDS_PROXY_SPEED_FIRST           769   // 769 + speed, speed 0-5
#define IDS_PROXY_SPEED_COLUMN          61300
#define IDS_PROXY_SERVER_CATEGORY       61311
#define IDS_PROXY_TRANSLATION_CATEGORY  61312
#define IDS_PROXY_WEB_CATEGORY          61313
#define IDS_PROXY_NAME_EMPTY            61323
#define IDS_PROXY_URL_EMPTY             61324
// Shared with other lists (their strings are defined there).
#define IDS_PROXY_NAME_COLUMN           61295
#define IDS_PROXY_URL_COLUMN            61296
#define IDS_PROXY_TEXT_FILTER           120
