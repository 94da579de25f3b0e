#include "app/Globals.h"

int g_bProxyListChanged = 0;
int g_nTrayIconOffset = 0;
int g_bFromTabMenu = 0;
