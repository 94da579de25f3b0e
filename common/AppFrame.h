// What the application object's start and close passes ask of the main frame: the frame seam
// for the option values, the window and the proxy lists, and the few parts that the settings
// passes and the plug-in scan reach. The frame implements it (frame/hosts/FrameAppHost.h), and
// the application asks the frame it made for it.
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
    // The side-bar panel command that was open at the last save (0 for none): posted at once
    // when the frame has its window, else kept until the deferred start posts it.
    virtual void OpenPanelAtStart(int command) = 0;
    // The proxy lists into their file.
    virtual void SaveProxies() = 0;
    // The plug-in folders into the external tools.
    virtual void ScanPlugins() = 0;

protected:
    ~IAppFrame() = default;
};

// What the main frame asks of the application object, which implements it; the frame finds
// it as the platform's application object (AfxGetApp), null when that is not the program's.
class IApplication
{
public:
    // Writes the application's settings to the profile.
    virtual void SaveSettings() = 0;
    // Reads the plug-in folders into the external tools.
    virtual void ScanPlugins() = 0;
    // Notes that this process wrote the user-agent token, so that the close takes it back.
    virtual void NoteUserAgentWritten() = 0;
    // Starts the count of idle passes since a favorites change became pending again at 0.
    virtual void ResetIdlePasses() = 0;

protected:
    ~IApplication() = default;
};

inline IApplication* GetApplication()
{
    return dynamic_cast<IApplication*>(AfxGetApp());
}
