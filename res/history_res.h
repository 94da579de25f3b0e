// Resource ids of the history panel.
#pragma once

// A bitmap id; Saturday's string below also uses 164, but bitmaps and strings are separate
// resource types.
#define IDB_HISTORY_TREE                164
#define IDS_HISTORY_TITLE               152
#define IDS_WEEKS_AGO                   156
// Sunday to Saturday run 158 to 164, so this id plus n (0 to 6) names day n counted from Sunday.
#define IDS_WEEKDAY_SUNDAY              158
#define IDS_WEEKDAY_MONDAY              159
#define IDS_WEEKDAY_TUESDAY             160
#define IDS_WEEKDAY_WEDNESDAY           161
#define IDS_WEEKDAY_THURSDAY            162
#define IDS_WEEKDAY_FRIDAY              163
#define IDS_WEEKDAY_SATURDAY            164
#define IDS_TODAY                       169
#define IDS_LAST_WEEK                   170
#define IDS_MY_COMPUTER                 759
