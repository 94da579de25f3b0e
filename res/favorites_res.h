// Resource ids of favorites/.
#pragma once

#define IDS_CONFIRM_COMMAND             61372

// The favorites panel of the side bar and its tree.
#define IDB_FAVORITES_PANEL             300
#define IDS_FAVORITES_PANEL             761
#define IDS_FAVORITES_PANEL_ADD         762
#define IDS_FAVORITES_PANEL_ORGANIZE    763
#define IDS_FAVORITES_PANEL_FOLDER_ONLY 776
#define IDS_UNSET_START_FOLDER          803
#define IDR_FAV_URL_MENU                810
#define IDR_FAV_FOLDER_MENU             812
