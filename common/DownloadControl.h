// Download-control defaults of new views, from the system browser's settings.
#pragma once
#include <windows.h>

DWORD ReadDownloadControlDefaults();
