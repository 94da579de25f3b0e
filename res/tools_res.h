// Resource ids of the options dialog and its pages (tools/).
#pragma once

// The options dialog: the tree of pages and the frame whose rectangle the pages take.
#define IDD_OPTIONS                     306
#define IDC_OPTIONS_TREE                1323
#define IDC_OPTIONS_FRAME               1324

// The option pages, in the order of the tree.
#define IDD_GENERAL_PROP                108
#define IDD_CONFIRM_PROP                312
#define IDD_START_PROP                  309
#define IDD_DELETE_PROP                 310
#define IDD_WINDOW_PROP                 205
#define IDD_MENU_PROP                   308
#define IDD_STATUSBAR_PROP              311
#define IDD_COLLECTOR_PROP              313
#define IDD_SAVE_PROP                   213
#define IDD_DOWN_PROP                   208
#define IDD_FTP_PROP                    316
#define IDD_GESTURE_PROP                269
#define IDD_MOUSE_PROP                  228
#define IDD_POPUP_FILTER                149
#define IDD_URL_FILTER_PROP             110
#define IDD_OTHER_PROP                  209

// The captions of the pages in the tree (the Save page's is IDS_INPUT_SAVE, 61308).
#define IDS_OPTIONS_FTP                 123
#define IDS_OPTIONS_MOUSE_DRAG          124
#define IDS_OPTIONS_GENERAL             61221
#define IDS_OPTIONS_WINDOW              61222
#define IDS_OPTIONS_DOWNLOAD            61224
#define IDS_OPTIONS_GESTURE             61225
#define IDS_OPTIONS_OTHER               61227
#define IDS_OPTIONS_MENU                61341
#define IDS_OPTIONS_START               61342
#define IDS_OPTIONS_DELETE              61343
#define IDS_OPTIONS_CONFIRM             61344
#define IDS_OPTIONS_STATUSBAR           61345
#define IDS_OPTIONS_COLLECTOR           61347
#define IDS_OPTIONS_POPUP_FILTER        61374
#define IDS_OPTIONS_URL_FILTER          61375
