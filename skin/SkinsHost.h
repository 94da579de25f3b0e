// What the skins ask of the main window beyond the frame seam: the bars whose pictures and
// colours follow the skin. The frame gives them one of these
// (frame/hosts/FrameSkinsHost.h).
#pragma once
#include "platform/Afx.h"

class ISkinsHost
{
public:
    // The windows of the rebar, the tab strip, the address bar and the MDI client; null for
    // one that does not exist.
    virtual HWND ReBarWindow() = 0;
    virtual HWND TabStripWindow() = 0;
    virtual HWND AddressBarWindow() = 0;
    virtual HWND MdiClientWindow() = 0;
    // The bars take their pictures from the skin again: the links bar, the favorites bar, the
    // address bar and the status bar, in that order.
    virtual void ReloadBarImages() = 0;

protected:
    ~ISkinsHost() = default;
};
