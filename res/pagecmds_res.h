// Resource ids of the page commands (view/).
#pragma once

// The refresh-frequency dialog.
#define IDD_REFRESH                     188
#define IDC_REFRESH_LABEL               1304
#define IDC_REFRESH_SECONDS             1117

// Strings of the page commands.
#define IDS_FIND_NO_KEYWORD             61306
#define IDS_HIGHLIGHT_COUNT             61307
#define IDS_FIND_POSITION               61315
