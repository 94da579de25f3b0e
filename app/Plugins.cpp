#include "app/PlenqExplorerApp.h"

void CPlenqExplorerApp::ScanPlugins()
{
    // The plug-in folders are read with the external tools.
}
