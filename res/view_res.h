// Resource ids of view/.
#pragma once
#define IDS_SELECT_PROXY_FIRST          807
