#include "view/CustomOccManager.h"
#include "view/CustomControlSite.h"

COleControlSite* CCustomOccManager::CreateSite(COleControlContainer* container)
{
    if (!container) return nullptr;
    return new CCustomControlSite(container);
}

void InstallOccManager()
{
    // One manager for the life of the process: controls may still be closing at exit.
    static CCustomOccManager manager;
    AfxEnableControlContainer(&manager);
}
