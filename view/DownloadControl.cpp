#include "view/DownloadControl.h"
#include <mshtmdid.h>

#ifndef DLCTL_DLIMAGES
#define DLCTL_DLIMAGES 0x00000010
#define DLCTL_VIDEOS 0x00000020
#define DLCTL_BGSOUNDS 0x00000040
#endif

DWORD ReadDownloadControlDefaults()
{
    // Images, videos and sounds, until the page commands read the system browser's switches.
    return DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
}
