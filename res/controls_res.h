// Resource ids of controls/.
#pragma once

// The input dialog.
#define IDD_INPUT_DIALOG                299
#define IDC_INPUT_PROMPT                1304
#define IDC_INPUT_TEXT                  1305
#define IDC_INPUT_UP_URL                1314
#define IDC_INPUT_COPY_SELECTED         1315

// The password dialog (its label shares the prompt's id).
#define IDD_PASSWORD_DIALOG             836
#define IDC_PASSWORD_REMEMBER           1085
#define IDC_PASSWORD_TEXT               1086

// Strings of the input dialog.
#define IDS_TEXT_FILE_FILTER            120
#define IDS_INPUT_OPEN                  61288
#define IDS_INPUT_SAVE                  61308
