// Resource ids of view/.
#pragma once
#define IDS_SELECT_PROXY_FIRST          807
#define IDS_PROXY_ADDED                 828

// The cleaning commands a page may ask for (window.external.gZezuvezExec), with ID_FORM_CLEAN
// (res/tools_res.h); the user is asked first.
#define ID_CLEAN_COOKIES                32824
#define ID_CLEAN_HISTORY                32825
#define ID_CLEAN_CACHE                  32826
#define ID_CLEAN_TYPED_ADDRESS          33018
#define ID_CLEAN_SEARCH_KEYWORDS        33060
#define ID_CLEAN_UNDO_CLOSE             33139
