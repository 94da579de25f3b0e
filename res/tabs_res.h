// Resource ids of tabs/.
#pragma once

// The icon of the tabs' child frames.
#define IDI_CHILD_FRAME                 249

#define IDS_CLOSE_ALL_TABS              134
#define IDS_WRONG_PASSWORD              32893
#define IDS_CLOSE_LOCKED_TAB            61293
#define IDS_INVALID_LINK                61334

// The cursor over another tab while a tab is dragged.
#define IDC_TAB_DRAG                    204
