// Menus of the bars' drop-downs that later features build.
#include "frame/MainFrame.h"

// Filled in by save and send page: the page opened in the chosen HTML editor.
void CMainFrame::EditPageExternally(const CString&, const CString&) {}
