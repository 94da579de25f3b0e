// Resource ids of gesture/.
#pragma once

// The drag menus (their first popup holds the items).
#define IDR_DRAG_IMAGE                  309
#define IDR_DRAG_LINK                   311
#define IDR_DRAG_TEXT                   312
// Their popups filled before they show.
#define IDR_DRAG_LINK_GROUP_POS         11
#define IDR_DRAG_TEXT_SEARCH_POS        14

// The page dragging and gesture switches (View menu, status toolbar).
#define ID_MOUSE_DRAG_PAGE              61206
#define ID_MOUSE_GESTURE                61207

// Commands of the drag menus and the link under the cursor.
#define ID_DRAG_SHOW_URL                33160
#define ID_DRAG_OPEN_JUMP_URL           33170
#define ID_DRAG_SEARCH                  33175
#define ID_DRAG_AUTO_SAVE_TEXT          33179
#define ID_DRAG_SAVE_TEXT               33180
#define ID_DRAG_EDIT_TEXT               33181
#define ID_DRAG_EDIT_URL                33182
#define ID_DRAG_COPY_URL                33183
#define ID_DRAG_OPEN                    33184
#define ID_DRAG_OPEN_FOREGROUND         33185
#define ID_DRAG_OPEN_IN_IE              33186
#define ID_DRAG_COPY_TEXT               33187
#define ID_DRAG_HIGHLIGHT               33188
#define ID_DRAG_FIND_IN_PAGE            33189
#define ID_DRAG_OPEN_SELECTED_LINKS     33190
#define ID_DRAG_ADD_TO_FAVORITES        33191
#define ID_DRAG_TEXT_TO_COLLECTOR       33192
#define ID_DRAG_LINK_TO_COLLECTOR       33193
#define ID_DRAG_OPEN_BACKGROUND         33203
#define ID_OPEN_LINK                    33225
#define ID_OPEN_LINK_FOREGROUND         33226
#define ID_OPEN_LINK_BACKGROUND         33227
#define ID_DRAG_OPEN_OTHER_SIDE         33229
#define ID_DRAG_OPEN_FTP_URL            33230
#define ID_DRAG_SHOW_IMAGE              33237
#define ID_DRAG_EDIT_IMAGE_URL          33245

// Strings.
#define IDS_DROP_NOT_IMAGE              111
#define IDS_TEXT_SAVED_AS               790
#define IDS_DRAG_URL_PROMPT             61351
#define IDS_DRAG_TEXT_PROMPT            61354
