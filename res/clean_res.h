// Resource ids of the privacy cleaning and the language chooser (privacy/, language/).
#pragma once

// The cleaning commands, in the order the close and the clean-all dialog run them; 33026
// belongs to the form filler and 33139 to the undo-close ring.
#define ID_CLEAN_CACHE                  32826
#define ID_CLEAN_COOKIES                32824
#define ID_CLEAN_FORM_DATA              33026
#define ID_CLEAN_HISTORY                32825
#define ID_CLEAN_TYPED_ADDRESS          33018
#define ID_CLEAN_TYPED_SEARCH           33060
#define ID_CLEAN_UNDO_CLOSE             33139
#define ID_CLEAN_ALL_DATA               32827
#define ID_SELECT_LANGUAGE              33209

// The clean-all dialog: one check box per item (bit 0 to 6 of CleanAllMode).
#define IDD_CLEAN_ALL                   315
#define IDC_CLEAN_COOKIES               1313
#define IDC_CLEAN_HISTORY               1314
#define IDC_CLEAN_CACHE                 1315
#define IDC_CLEAN_FORM_DATA             1316
#define IDC_CLEAN_TYPED_ADDRESS         1317
#define IDC_CLEAN_TYPED_SEARCH          1318
#define IDC_CLEAN_UNDO_CLOSE            1319
#define IDC_CLEAN_SELECT_ALL            1196
#define IDC_CLEAN_SELECT_NONE           1197
#define IDC_CLEAN_GROUP                 1369

// The language chooser.
#define IDD_SELECT_LANGUAGE             318
#define IDC_LANGUAGE_LIST               1040
#define IDS_LANGUAGE_BUILT_IN           61364
#define IDS_LANGUAGE_FILE_COLUMN        61365
#define IDS_LANGUAGE_NAME_COLUMN        61366

// The rebar's band titles (shown while the toolbar-text-label switch is on; the favorites
// band has the favorites panel's title, 761).
#define IDS_BAND_SEARCH                 753
#define IDS_BAND_ADDRESS                757
#define IDS_BAND_TOOLS                  780
#define IDS_BAND_LINKS                  801
