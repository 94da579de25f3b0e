// Resource ids of frame/.
#pragma once

// Pane 0 of the status bar: the page is not secure / secure.
#define IDI_PAGE_NORMAL                 290
#define IDI_PAGE_SECURE                 286

// The rebar's context menu, also the notification-area menu.
#define IDR_REBAR_MENU                  267

// Restore and minimise of the tab window refused while a tab is protected.
#define IDS_PROTECTED_NO_RESTORE        779
