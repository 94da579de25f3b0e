// What the application object's start and close passes ask of the main frame: the frame seam
// for the option values, the window and the proxy lists, and the few parts that the settings
// passes and the plug-in scan reach. The frame hands one out (frame/hosts/AppFrameHost.h).
#pragma once
#include "platform/Afx.h"

class IFrameSeam;

class IAppFrame
{
public:
    virtual IFrameSeam& Seam() = 0;
    // The filters' scripts: the flying-ad killer and the blank-page tag killer.
    virtual void LoadKillFlyingScript() = 0;
    virtual void BuildKillTagScript() = 0;
    // The side bar: the caption of its shown panel (else empty), and its width (FALSE
    // without a side bar).
    virtual CString GetSideBarPanelCaption() = 0;
    virtual BOOL GetSideBarWidth(int& width) = 0;
    // The proxy lists into their file.
    virtual void SaveProxies() = 0;
    // The plug-in folders into the external tools.
    virtual void ScanPlugins() = 0;

protected:
    ~IAppFrame() = default;
};

// The main frame as the application object sees it; null while there is none.
IAppFrame* GetAppFrame();
