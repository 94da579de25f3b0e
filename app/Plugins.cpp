// The plug-in folders of the program folder (its "plugin\" folder) into the frame's external tools.
#include "app/PlenqExplorerApp.h"

void CPlenqExplorerApp::ScanPlugins()
{
    if (IAppFrame* frame = Frame()) frame->ScanPlugins();
}
