// Resource ids of downloads, saving and sending pages, and automatic saving (pagetools/, view/).
#pragma once

// Commands of the frame.
#define ID_SAVE_WHOLE_CONTENT           32987
#define ID_SAVE_PAGE_AS_PICTURE         33256
#define ID_SEND_PAGE_BY_EMAIL           32986
#define ID_SEND_LINK_BY_EMAIL           32988
#define ID_AUTO_SAVE_CURRENT            33028
#define ID_AUTO_SAVE_ALL                33123
#define ID_AUTO_SORT_SAVE               33206
#define ID_SAVE_CATEGORY_FIRST          31488
#define ID_SAVE_CATEGORY_LAST           31743
// Commands of the tab view.
#define ID_VIEW_SAVE_AS                 32777
#define ID_VIEW_AUTO_SAVE               33025
#define ID_VIEW_AUTO_SORT_SAVE          33208

// The sort-save dialog.
#define IDD_SORT_SAVE                   317
#define IDC_SORT_SAVE_FILE_NAME         1456
#define IDC_SORT_SAVE_FOLDERS           1040
#define IDC_SORT_SAVE_BY_TITLE          1203
#define IDC_SORT_SAVE_NEW               1047
#define IDC_SORT_SAVE_RENAME            1346
#define IDC_SORT_SAVE_OPEN              1222
#define IDC_SORT_SAVE_BY_DATE           1223
#define IDC_SORT_SAVE_AUTO              1343
#define IDC_SORT_SAVE_SHOW_DIALOG       1180

// Strings.
#define IDS_SAVE_HTML_FILTER            117
#define IDS_MAIL_CLIENT_FAILED          140
#define IDS_AUTO_SAVE_LOG               789
#define IDS_FTP_OPEN_FAILED             61355
#define IDS_NEW_FOLDER_NAME             61363
