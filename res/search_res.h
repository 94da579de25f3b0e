// Resource ids of the search engine and quick key dialogs.
#pragma once

#define IDD_SEARCH_ENGINE               195
#define IDD_QUICK_KEY                   824

#define IDC_ENGINE_INSERT               1002
#define IDC_ENGINE_DELETE               1004
#define IDC_ENGINE_NAME                 1016
#define IDC_ENGINE_ICON                 1017
#define IDC_ENGINE_UPDATE               1043
#define IDC_ENGINE_CLEAN                1044
#define IDC_ENGINE_LIST                 1129
#define IDC_ENGINE_PATH                 1133
#define IDC_ENGINE_MOVE                 1293
#define IDC_SEARCH_NOTE                 1356
#define IDC_ENGINE_BROWSE               1460

#define IDC_QUICKKEY_URL                1019
#define IDC_QUICKKEY_LIST               1040
#define IDC_QUICKKEY_KEY                1041
#define IDC_QUICKKEY_UPDATE             1043
#define IDC_QUICKKEY_APPEND             1044
#define IDC_QUICKKEY_USE_IE_KEY         1222

#define IDS_ICON_FILE_FILTER            113
#define IDS_ENGINE_NEEDS_KEYWORD        175
#define IDS_NAME_EXISTS                 61220
#define IDS_ENGINE_NAME_COLUMN          61295
#define IDS_ENGINE_PATH_COLUMN          61298
#define IDS_QUICKKEY_KEY_COLUMN         61310
#define IDS_ENGINE_ICON_COLUMN          61368
