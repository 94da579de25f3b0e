// Resource ids of the folder and resource panels of the side bar.
#pragma once

#define IDB_FOLDER_REFRESH              177
#define IDS_FOLDER_REFRESH              751
#define IDS_FOLDER_PANEL                781
#define IDS_RESOURCE_PANEL              782
