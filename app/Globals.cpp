/*
 * Storage for the two run-time state values, both zero at start.
 */
#include "common/RunState.h"

int g_bProxyListChanged = 0;
int g_nTrayIconOffset = 0;
