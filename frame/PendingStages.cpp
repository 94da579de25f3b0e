// Stages of the start that belong to features built later. Each does the least it can until
// its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/Settings.h"

// Filled in by the notification-area icon.
void CMainFrame::AddTrayIcon() {}
// Filled in by the monitor window.
void CMainFrame::ToggleMonitorWindow() {}
// Once a day, the question whether the program becomes the default browser.
void CheckDefaultBrowser()
{
    if (g_pMainFrame) g_pMainFrame->m_update.CheckDefaultBrowser();
}
