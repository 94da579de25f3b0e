// Resource ids of the address toolbar, the Open dialog and the URL alias dialogs.
#pragma once

#define IDD_URL_ALIAS                   827
#define IDD_INPUT_URL_ALIAS             829
#define IDD_OPEN_FILE                   835

#define IDC_ALIAS_LIST                  1040
#define IDC_ALIAS_EDIT_ROW              1043
#define IDC_ALIAS_DELETE                1046
#define IDC_ALIAS_INSERT                1047
#define IDC_ALIAS_URL                   1048
#define IDC_ALIAS_NAME                  1049
#define IDC_OPEN_BROWSE                 1081
#define IDC_OPEN_ADDRESS                1082
#define IDC_OPEN_IN_NEW                 1222
#define IDC_OPEN_DIRECT_FILE            1223

#define IDS_OPEN_FILE_FILTER            119
#define IDS_ALIAS_COLUMN                777
#define IDS_URL_COLUMN                  61296
