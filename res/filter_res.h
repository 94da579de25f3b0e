// Resource ids of filter/.
#pragma once

// The confirmation of a blocked automatic popup.
#define IDD_POPUP_CONFIRM               291
#define IDC_POPUP_CONFIRM_LABEL         1295
// The page added to the popup filter (its prompt shares the input dialog's id).
#define IDD_ADD_TO_POPUP                295
#define IDC_ADD_TO_POPUP_PROMPT         1304
// Controls of both dialogs.
#define IDC_FILTER_URL                  1048
#define IDC_FILTER_CLOSE_OR_NO_ASK      1222
#define IDC_FILTER_ADD_TO_LIST          1223

// Commands.
#define ID_FILTER_DRAG_ADD_CONTENT      33163
#define ID_FILTER_ADD_TAB_POPUP         32816
#define ID_FILTER_ADD_POPUP             32818
#define ID_FILTER_POPUP                 32820
#define ID_FILTER_CONTENT               33038
#define ID_FILTER_FLYING                33240
#define ID_FILTER_DIALOG                33242
#define ID_FILTER_ALL                   61373

// Strings.
#define IDS_FILTER_LOG_AUTO_POPUP       61272
#define IDS_FILTER_LOG_CONTENT          61273
#define IDS_FILTER_LOG_LIST             61274
#define IDS_SCRIPT_BLOCK_ERROR          61328
#define IDS_SCRIPT_RUN_ERROR            61329
#define IDS_FILTER_ADD_CONTENT_PROMPT   61353
#define IDS_FILTER_FILE_MISSING         61369
#define IDS_FILTER_LOG_DIALOG           61370
