// The control-container manager whose sites host every browser control of the process.
#pragma once
#include "platform/Afx.h"

class CCustomOccManager : public COccManager
{
public:
    // A CCustomControlSite for every control.
    COleControlSite* CreateSite(COleControlContainer* container) override;
};

// Creates the process's one manager and installs it (once, at start).
void InstallOccManager();
