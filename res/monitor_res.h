// Resource ids of the monitor window and the notification-area icon (frame/ShowHide.cpp).
#pragma once

// The monitor window: a 32 x 32 top-most box with the program icon that takes dropped files.
#define IDD_MONITOR                     268
#define IDC_MONITOR_TEXT                1253
// Shows or hides the monitor window (menu 267 and the strip menu).
#define ID_MONITOR_WINDOW               33106
