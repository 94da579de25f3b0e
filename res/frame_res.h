// Resource ids of frame/.
#pragma once

// Pane 0 of the status bar: the page is not secure / secure.
#define IDI_PAGE_NORMAL                 290
#define IDI_PAGE_SECURE                 286

// The rebar's context menu, also the notification-area menu.
#define IDR_REBAR_MENU                  267

// Restore and minimise of the tab window refused while a tab is protected.
#define IDS_PROTECTED_NO_RESTORE        779
// The tab strip's context menu (a right click on its empty part): the window's view commands.
#define IDR_STRIP_MENU                  332

// Commands of the frame: tools, bars and menus.
#define ID_TRAVEL_FIRST                 31744
#define ID_TRAVEL_LAST                  31999
#define ID_GO_HOME_BUTTON               32789
#define ID_OPTIONS                      32807
#define ID_AD_FILTER_SETTINGS           32819
#define ID_BAR_NONE                     32870
#define ID_TOOLBAR_TEXT_LABEL           32893
#define ID_SYSTEM_BAR_FIRST             33031
#define ID_SYSTEM_BAR_LAST              33036
#define ID_LOCK_TOOLBARS                33041
#define ID_CLEAR_RECORDS_SETTINGS       33194
#define ID_ADDRBAR_FILE_MENU            65000
#define ID_ADDRBAR_VIEW_MENU            65001
#define ID_ADDRBAR_TOOLS_MENU           65002
#define ID_ADDRBAR_SKINS_MENU           65003
// A command of earlier menus that only keeps its menu icon.
#define ID_MENU_ICON_ONLY               33103

// Commands the frame handles itself.
#define ID_WORK_OFFLINE                 32780
#define ID_TOOLS_MAIL                   32821
#define ID_TOOLS_ADDRESS_BOOK           32822
#define ID_HELP_PAGE                    32853
#define ID_PRODUCT_HOME                 32875
#define ID_NEW_INSTANCE                 32891
#define ID_SIDEBAR_BUTTON               32894
#define ID_TOGGLE_SCROLL_TEXT           32936
#define ID_SHOW_HIDE_WINDOW             32963
#define ID_TOOLS_SYNCHRONIZE            33012
#define ID_GROUPS_BUTTON                33024
#define ID_SKIN_LIST                    33119
// Commands of the Skins menu, one per theme entry; no id is given past the last.
#define ID_SKIN_FIRST                   32256
#define ID_SKIN_LAST                    32511
#define ID_SKIN_ITEM_FIRST              3840
#define ID_SKIN_ITEM_LAST               4095
// The address band of the band titles' table (the address bar's band is ID_VIEW_ADDRESSBAR).
#define ID_BAND_ADDRESS_TITLE           32781
#define ID_STATUS_PANE_SECURE           59143  // the status bar's panes: the secure-page icon,
#define ID_STATUS_PANE1                 59144  // the page's text,
#define ID_STATUS_PANE2                 59145  // the progress,
#define ID_STATUS_PANE_INFO             59152  // and the information pane

// The exit confirmation and its check box "下次不再提示".
#define IDD_EXIT_CONFIRM                343
#define IDC_EXIT_NO_ASK                 1470
