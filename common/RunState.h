// Process-wide values: the options among them are declared with the option table; the rest is
// state of the running program.
#pragma once
#include "common/Options.h"

// ---- Run-time state ----
extern int g_bProxyListChanged;   // the proxy list changed since Proxy.ini was written
extern int g_nTrayIconOffset;     // 0 to 2047: the notification-area icon's id is 127 + offset
// Where the next search takes its words: 1 the search box, 2 the address box, 3 the text
// last selected or dragged in a page (g_strPageText).
extern int g_nSearchTextSource;
