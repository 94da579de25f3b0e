// Resource ids of the options dialog and its pages (tools/).
#pragma once

// The options dialog: the tree of pages and the frame whose rectangle the pages take.
#define IDD_OPTIONS                     306
// Control ids need to differ only inside one dialog template, so these two ids of IDD_OPTIONS may
// reuse numbers that controls of other dialogs also use.
#define IDC_OPTIONS_TREE                1323
#define IDC_OPTIONS_FRAME               1324

// The option pages, in the order of the tree.
#define IDD_GENERAL_PROP                108
// Dialog, string, bitmap and icon ids are looked up by resource type as well as by number, so a
// page's dialog id may equal an id of another type without a clash.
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

// ---- Form filler ----
#define ID_FORM_SAVE                    33013
#define ID_FORM_SAVE_GENERAL            33014
#define ID_FORM_FILL                    33015
#define ID_FORM_CLEAN                   33026
#define ID_FORM_SET_DATA                33128
#define IDD_FORM_DATA                   301
// 1048 is also IDC_GROUP_URL and IDC_LINK_URL. That is allowed because each of these ids lives in
// a different dialog template.
#define IDC_FORM_PAGES                  1048
#define IDC_FORM_ITEMS                  1049
// 1203 recurs as IDC_PM_WORK_OFFLINE and IDC_GROUP_SPECIAL_DOWNLOAD, each in its own dialog.
#define IDC_FORM_AUTO_SUBMIT            1203
#define IDC_FORM_ENCRYPT                1222
#define IDC_FORM_EDIT_DATA              1308
#define IDC_FORM_DELETE                 1309
#define IDC_FORM_DELETE_ALL             1310
#define IDC_FORM_MAIN_PASSWORD          1311
#define IDC_FORM_FILL_PASSWORD          1312
#define IDC_FORM_PAGES_LABEL            1313
#define IDC_FORM_ITEMS_LABEL            1316
#define IDS_FORM_SAVED_COUNT            176
#define IDS_FORM_FILLED_COUNT           178
#define IDS_FORM_DATA_COLUMN            61325
#define IDS_FORM_INPUT_DATA             61326
#define IDS_FORM_DELETE_ALL_ASK         61327

// ---- Collector ----
#define ID_COLLECTOR                    33016
#define IDD_COLLECTOR                   201
#define IDC_COLLECTOR_TEXT              1135
#define IDC_COLLECTOR_OUTPUT            1136
#define IDC_COLLECTOR_SCRIPT            1137
// 0xE800 is MFC's AFX_IDW_TOOLBAR, the id MFC gives a frame's standard toolbar window.
#define IDC_TOOL_BAR                    0xE800
#define IDB_COLLECTOR_TOOLBAR           250
#define IDI_COLLECTOR                   246
#define ID_COLLECTOR_OPEN_LINE          61208
#define ID_COLLECTOR_CLEAN              61209
#define ID_COLLECTOR_TRANSPARENT        61210
#define ID_COLLECTOR_RUN_SCRIPT         61213
#define ID_COLLECTOR_SAVE               61216
#define ID_COLLECTOR_OPEN_TEXT          61217
#define ID_COLLECTOR_TEXT_PAGE          61268
#define ID_COLLECTOR_OUTPUT_PAGE        61269
#define ID_COLLECTOR_SCRIPT_PAGE        61270
#define ID_COLLECTOR_SELECT_ALL         61271
#define IDS_IMAGE_EXISTED               107
#define IDS_IMAGE_SAVED                 109
#define IDS_COLLECTOR_CLEAN_ASK         115
#define IDS_CANNOT_SAVE_IMAGE           179
#define IDS_TEXT_COLLECTOR_FULL         61275
#define IDS_OUTPUT_COLLECTOR_FULL       61276
#define IDS_SELECT_SCRIPT_FIRST         61331
#define IDS_SELECT_TEXT_FIRST           61335
#define IDS_NOT_VALID_URL               61336

// ---- Link list ----
#define ID_LINK_LIST                    33019
#define IDD_LINK_LIST                   203
// The link list reuses the group dialogs' numbers: 1258 (IDC_GROUP_PAGES), 1016 (IDC_GROUP_NAME)
// and 1048 (IDC_GROUP_URL). These are distinct controls in a different dialog.
#define IDC_LINK_LIST                   1258
#define IDC_LINK_NAME                   1016
#define IDC_LINK_URL                    1048
#define IDB_LINK_LIST_TOOLBAR           282
#define IDI_LINK_LIST                   281
// The link-list commands run consecutively from 61282 to 61293, one id per command, with none
// skipped.
#define ID_LINKS_ALL                    61282
#define ID_LINKS_NONE                   61283
#define ID_LINKS_PREVIOUS               61284
#define ID_LINKS_NEXT                   61285
#define ID_LINKS_ODD                    61286
#define ID_LINKS_EVEN                   61287
#define ID_LINKS_OPEN                   61288
#define ID_LINKS_CUT                    61289
#define ID_LINKS_COPY                   61290
#define ID_LINKS_EDIT                   61291
#define ID_LINKS_REFRESH                61292
#define ID_LINKS_SAVE                   61293
#define IDS_LINK_LIST_TITLE             61299
