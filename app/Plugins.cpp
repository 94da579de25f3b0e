// The plug-in folders of the program folder (its "plugin\" folder) into the frame's external tools.
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"

void CPlenqExplorerApp::ScanPlugins()
{
    if (g_pMainFrame) g_pMainFrame->m_externalTools.ScanPlugins();
}
