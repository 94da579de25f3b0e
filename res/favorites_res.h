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

// Favorites commands, the favorites tree menu and the bars' folder buttons.
#define ID_FAVORITES_BUTTON             32793
#define ID_ADD_TO_FAVORITES             32801
#define ID_ORGANIZE_FAVORITES           32802
#define ID_IMPORT_FAVORITES             32804
#define ID_EXPORT_FAVORITES             32806
#define ID_PANEL_HISTORY                32842
#define ID_FAVTREE_ADD_TO_STARTUP       32858
#define ID_FAVTREE_COPY_URL             32859
#define ID_FAVTREE_DELETE               32860
#define ID_FAVTREE_PROPERTIES           32861
#define ID_ADD_TAB_TO_FAVORITES         32865
#define ID_FAVTREE_SET_START_FOLDER     32867
#define ID_FAVTREE_OPEN_NEW_WINDOW      32890
#define ID_FAVTREE_ADD_ALIAS            32909
#define ID_FAVTREE_ADD_QUICK_KEY        32924
#define ID_FAVTREE_FIND                 32957
#define ID_PANEL_FOLDER                 32964
#define ID_PANEL_RESOURCE               32969
#define ID_FAVTREE_RESET_ORDER          32981
#define ID_FAVTREE_RENAME               32989
#define ID_FAVTREE_FOLDERS_ONLY         33061
#define ID_RESET_FAVORITES_ORDER        33248
#define ID_UPLOAD_MOBILE_FAVORITES      33257
#define ID_PANEL_FAVORITES              33258
#define ID_FAVBAR_FOLDER_FIRST          33300
#define ID_FAVBAR_FOLDER_LAST           33499
#define ID_LINKS_FOLDER_FIRST           33500
#define ID_LINKS_FOLDER_LAST            33699

// The favorites menus' items (one per favorite), and items of theirs with no command.
#define ID_FAVORITE_FIRST               5120
#define ID_FAVORITE_LAST                24575
#define ID_FAVORITES_IGNORED_FIRST      4096
#define ID_FAVORITES_IGNORED_LAST       4351
