/*
 * Builds new views' download-control flags from three switches in the system browser's per-user
 * settings key. A switch adds its flag only when its string value is exactly "yes".
 */
#include "common/DownloadControl.h"
#include "common/Registry.h"
#include <mshtmdid.h>

#ifndef DLCTL_DLIMAGES
#define DLCTL_DLIMAGES 0x00000010
#define DLCTL_VIDEOS 0x00000020
#define DLCTL_BGSOUNDS 0x00000040
#endif

DWORD ReadDownloadControlDefaults()
{
    static const struct
    {
        const char* name;
        DWORD flag;
    } kSwitches[] = {
        {"Display Inline Images", DLCTL_DLIMAGES},
        {"Display Inline Videos", DLCTL_VIDEOS},
        {"Play_Background_Sounds", DLCTL_BGSOUNDS},
    };
    HKEY key = nullptr;
    // When the key cannot be opened, no switch is set and 0 is returned.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    DWORD flags = 0;
    for (const auto& s : kSwitches) {
        char value[260] = {0};
        // Holding one byte back keeps the zeroed buffer terminated even at full size.
        DWORD type = 0, size = sizeof(value) - 1;
        if (RegQueryValueExA(key, s.name, nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ) && strcmp(value, "yes") == 0)
            flags |= s.flag;
    }
    RegCloseKey(key);
    return flags;
}
