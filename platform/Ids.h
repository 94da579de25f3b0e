// Standard ids and constants of the class-library world, with the values the program uses.
#pragma once

// Numeric command, string, window and resource-type ids shared by the program's menus, bars and
// resources, each name with one fixed value.
#define AFX_IDS_APP_TITLE       57344   // 0xE000: application title
#define ID_FILE_NEW             57600
#define ID_FILE_OPEN            57601
#define ID_FILE_PAGE_SETUP      57606
#define ID_FILE_PRINT           57607
#define ID_EDIT_COPY            57634
#define ID_EDIT_CUT             57635
#define ID_EDIT_FIND            57636
#define ID_EDIT_PASTE           57637
#define ID_EDIT_SELECT_ALL      57642
#define ID_WINDOW_CASCADE       57650
#define ID_WINDOW_TILE_HORZ     57651
#define ID_WINDOW_TILE_VERT     57652
#define ID_APP_ABOUT            57664
#define ID_APP_EXIT             57665
#define ID_SEPARATOR            0

#define AFX_IDW_TOOLBAR         59392   // 0xE800
// Equal to AFX_IDW_TOOLBAR, so one number is both the toolbar's window id and its command id; the
// status bar pair below matches the same way.
#define ID_VIEW_TOOLBAR         59392
#define AFX_IDW_STATUS_BAR      59393   // 0xE801
#define ID_VIEW_STATUS_BAR      59393
#define AFX_IDW_PREVIEW_BAR     59394   // 0xE802
#define AFX_IDW_REBAR           59396   // 0xE804
#define AFX_IDW_DOCKBAR_TOP     59419
#define AFX_IDW_DOCKBAR_LEFT    59420
#define AFX_IDW_DOCKBAR_RIGHT   59421
#define AFX_IDW_DOCKBAR_BOTTOM  59422
#define AFX_IDW_DOCKBAR_FLOAT   59423
#define AFX_IDW_PANE_FIRST      59648   // 0xE900
#define AFX_IDM_FIRST_MDICHILD  0xFF00

#define RT_DLGINIT_ID           240
#define RT_TOOLBAR_ID           241
#ifndef DROPEFFECT_SCROLL
// Defined here only when no system header has already supplied it, so an existing platform
// definition is kept.
#define DROPEFFECT_SCROLL       0x80000000
#endif
