// Resource ids of view/.
#pragma once
#define IDS_SELECT_PROXY_FIRST          807
#define IDS_PROXY_ADDED                 828

// The cleaning commands a page may ask for (window.external.gZezuvezExec), with ID_FORM_CLEAN
// (res/options_res.h); the user is asked first.
#define ID_CLEAN_COOKIES                32824
#define ID_CLEAN_HISTORY                32825
#define ID_CLEAN_CACHE                  32826
#define ID_CLEAN_TYPED_ADDRESS          33018
#define ID_CLEAN_SEARCH_KEYWORDS        33060
#define ID_CLEAN_UNDO_CLOSE             33139

// Commands of the tab view.
#define ID_GO_BACK                      32787
#define ID_GO_FORWARD                   32788
#define ID_VIEW_SAVE_HTML               32798
#define ID_DOWNLOAD_IMAGES              32808
#define ID_DOWNLOAD_VIDEOS              32809
#define ID_DOWNLOAD_SOUNDS              32810
#define ID_DOWNLOAD_SCRIPTS             32812
#define ID_DOWNLOAD_JAVA                32832
#define ID_DOWNLOAD_ACTIVEX             32833
#define ID_SCROLL_AFTER_LOAD            32970
#define ID_AUTO_SCROLL                  32974
#define ID_AUTO_REFRESH                 33004
#define ID_REFRESH_FREQUENCY            33005
#define ID_VIEW_PROPERTIES              33022
#define ID_ZOOM_50                      33151
#define ID_ZOOM_OUT                     33155
#define ID_OPEN_LINK_FIRST              33225
#define ID_OPEN_LINK_LAST               33227
#define ID_IMPORT_EXPORT                33247
