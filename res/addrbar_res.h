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

// Commands of the address box.
#define ID_ADDRESS_ITEM_ACTIVATE        9
#define ID_ADDRESS_DROPDOWN             32848
#define ID_ADDRESS_FOCUS                32849
#define ID_OPEN_ADDRESS                 32892
#define ID_USE_ALIAS                    32903
#define ID_SET_ALIAS                    32904
#define ID_TAB_ALIAS                    33029

// The address box itself (its drop-down pick arrives as CBN_SELENDOK).
#define ID_ADDRESS_BOX                  59393
