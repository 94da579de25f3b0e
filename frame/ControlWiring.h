// What the frame hands the reusable controls: their callbacks (wired when a frame is made),
// the pictures of the menus' items, and the buttons of the status bar's command toolbar.
#pragma once
#include "controls/MenuIcons.h"
#include "controls/StatusBarWithProgress.h"

// The main menu's pictures in the menu image list.
const MenuIconTable& FrameMenuIcons();
// The status bar's command toolbar: the collector, the filter switch (with its menu), work
// offline, activate new windows, links in new windows, page dragging, gestures and the
// external tool set (with its menu), with separators between the groups.
extern const StatusToolButton kFrameStatusButtons[];
extern const int kFrameStatusButtonCount;
