// The main window as the skins see it (skin/SkinsHost.h).
#pragma once
#include "skin/SkinsHost.h"

class CMainFrame;

class CFrameSkinsHost : public ISkinsHost
{
public:
    explicit CFrameSkinsHost(CMainFrame& frame) : m_frame(frame) {}
    HWND ReBarWindow() override;
    HWND TabStripWindow() override;
    HWND AddressBarWindow() override;
    HWND MdiClientWindow() override;
    void ReloadBarImages() override;

private:
    CMainFrame& m_frame;
};
