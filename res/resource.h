// Resource ids of the program.
#pragma once
#include "frame_res.h"
#include "view_res.h"
#include "controls_res.h"
#include "tabs_res.h"
#include "skin_res.h"
#include "addrbar_res.h"
#include "session_res.h"
#include "filter_res.h"
#include "options_res.h"
#include "pagecmds_res.h"
#include "favorites_res.h"
#include "folderpanel_res.h"
#include "gesture_res.h"
#include "proxy_res.h"
#include "pagetools_res.h"
#include "clean_res.h"
#include "monitor_res.h"

// 127 is also the menu whose commands are listed below.
#define IDR_MAINFRAME                   127
#define IDD_ABOUTBOX                    100
#define IDR_APPID_REGISTRY              101
#define IDS_NSHANDLE_DESC               103
#define IDR_NSHANDLE_REGISTRY           106
#define IDS_CHOOSE_FOLDER               114
// 150 is also IDS_EXTOOL_RUN_FAILED, so both names load the same string.
#define IDS_RUN_FAILED                  150

// LINK2 has the lower id, 1471, and LINK1 1472, so the numbers do not follow the names.
#define IDC_ABOUT_LINK2                 1471
#define IDC_ABOUT_LINK1                 1472
#define IDC_ABOUT_PRODUCT               1473
#define IDC_ABOUT_VERSION               1474

#define IDS_SPOOFING_URL                61349
#define IDS_SPOOFING_ASK                61350

// Commands of menu 127.
#define ID_FILE_NEW_BLANK               32772
// These commands are scattered from 32772 to 33259, so each is matched by its own id rather than a
// range.
#define ID_VIEW_TABBAR                  32792
#define ID_VIEW_FULLSCREEN              32845
#define ID_GO_HOME                      32852
#define ID_VIEW_LINKS                   32866
#define ID_VIEW_FAVBAR                  32953
#define ID_VIEW_ADDRESSBAR              32958
#define ID_VIEW_EXTOOLS                 32959
#define ID_VIEW_MENUBAR                 33259

// Version of the executable: the second number is the profile version stamp.
#define PLENQ_VERSION_MAJOR             6
#define PLENQ_VERSION_STAMP             1
#define PLENQ_VERSION_MINOR             0
#define PLENQ_VERSION_BUILD             128
// Kept in step with the four numbers by hand, in the order MAJOR, STAMP, MINOR, BUILD: 6, 1, 0,
// 128.
#define PLENQ_VERSION_TEXT              "6.1.0.128"
