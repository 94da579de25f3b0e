#include "common/RunState.h"
#include "controls/ControlCallbacks.h"

int g_bProxyListChanged = 0;
int g_nTrayIconOffset = 0;
int g_bFromTabMenu = 0;

namespace {

// A menu of the menu bar is no tab menu.
const bool s_bMenuBarWired = [] {
    g_controlCallbacks.pfnMenuBarTracking = [] { g_bFromTabMenu = 0; };
    return true;
}();

}  // namespace
