// The main window as the options commands see it (options/OptionsCommands.h).
#pragma once
#include "options/OptionsCommands.h"

class CMainFrame;

// Options host that forwards to the frame: typed records, filling and applying the option pages,
// and the skin reloads.
class CFrameOptionsCommandsHost : public IOptionsCommandsHost
{
public:
    explicit CFrameOptionsCommandsHost(CMainFrame& frame) : m_frame(frame) {}
    std::unique_ptr<ITypedRecords> MakeTypedRecords() override;
    void FillOptionPages(COptionPages& pages) override;
    void ApplyOptionPages(COptionPages& pages) override;
    void ReloadSkinImages() override;
    void FindAndLoadSkin() override;
    void RefreshAfterThemeChange() override;

private:
    // Held by reference; the frame must outlive this host.
    CMainFrame& m_frame;
};
