// Stages of the start that belong to features built later. Each does the least it can until
// its feature replaces it.
#include "frame/MainFrame.h"
#include "frame/Settings.h"

// Filled in by the default-browser registration.
void CheckDefaultBrowser() {}
