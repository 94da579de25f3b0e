#include "view/CustomOccManager.h"

void InstallOccManager()
{
    // The control host arrives with the browser view; nothing to install before it.
}
