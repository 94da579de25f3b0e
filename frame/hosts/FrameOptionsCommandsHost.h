// The main window as the options commands see it (options/OptionsCommands.h).
#pragma once
#include "options/OptionsCommands.h"

class CMainFrame;
struct COptionPages;

class CFrameOptionsCommandsHost : public IOptionsCommandsHost
{
public:
    explicit CFrameOptionsCommandsHost(CMainFrame& frame) : m_frame(frame) {}
    std::unique_ptr<ITypedRecords> MakeTypedRecords() override;
    void ReloadSkinImages() override;
    void FindAndLoadSkin() override;
    void RefreshAfterThemeChange() override;

    CGroups& Groups() override;
    CFavorites& Favorites() override;
    CFilters& Filters() override;
    CSkins& Skins() override;
    DownloadManagerSettings& DownloadManager() override;
    CGestureList& GestureList() override;
    void SetCollectorAlpha(int alpha) override;
    CWnd* GetMonitorWindow() override;
    void ShowTrayIcon(bool show) override;
    std::unique_ptr<IOtherPageHost> MakeOtherPageHost() override;

private:
    CMainFrame& m_frame;
};

// The options command's rows on this frame through its own host: the pages filled from it,
// and after OK what changed stored, written and applied.
void FillOptionPages(COptionPages& pages, CMainFrame& frame);
void ApplyOptionPages(COptionPages& pages, CMainFrame& frame);
