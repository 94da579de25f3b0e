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

// Search commands: engines of the menus and of dropped text, quick keys.
// Engine i of the engine menus is ID_ENGINE_FIRST + i, engine i on a page's dropped text
// ID_DROP_ENGINE_FIRST + i; F2 to F12 are the quick keys.
#define ID_ENGINE_FIRST                 30208
#define ID_ENGINE_LAST                  30719
#define ID_DROP_ENGINE_FIRST            30720
#define ID_DROP_ENGINE_LAST             31231
#define ID_USE_QUICK_KEYS               32905
#define ID_SET_QUICK_KEYS               32906
#define ID_QUICK_KEY_FIRST              32913
#define ID_QUICK_KEY_LAST               32923
#define ID_SET_ENGINES                  33011
#define ID_TAB_QUICK_KEY                33030
#define ID_SEARCH_SELECTION             33108
#define ID_NOT_SAVE_KEYWORD             33228
#define ID_SEARCH                       61212  // the search button: search, find or highlight
