// Menus of the bars' drop-downs that later features build.
#include "frame/MainFrame.h"

// Filled in by the proxy lists: the proxy servers by category; until then no menu shows.
void CMainFrame::BuildProxyServerMenu(CMenu*) {}

// Filled in by the proxy lists: the web and translation proxies; until then no menu shows.
void CMainFrame::BuildWebProxyMenu(CMenu*, int) {}
