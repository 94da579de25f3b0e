// The frame's main menu for the language helpers (the command chooser, menu texts).
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "frame/MainFrame.h"

namespace {
HMENU g_mainMenuOverride = nullptr;
}

HMENU GetFrameMainMenu()
{
    if (g_mainMenuOverride) return g_mainMenuOverride;
    return g_pMainFrame ? g_pMainFrame->m_hMenuDefault : nullptr;
}

void SetFrameMainMenuOverride(HMENU menu) { g_mainMenuOverride = menu; }
