// What the options command's rows need of the main window beyond the frame seam
// (common/FrameSeam.h): the parts they apply changed values to, and the windows of the frame
// that take a value at once. The frame's side is frame/hosts/FrameOptionsCommandsHost.cpp.
#pragma once
#include "platform/Afx.h"
#include <memory>

class CGroups;
class CFavorites;
class CFilters;
class CSkins;
class CGestureList;
class IOtherPageHost;
struct DownloadManagerSettings;

class IOptionPagesHost
{
public:
    // The parts that rebuild their menus, bars and tables after a change.
    virtual CGroups& Groups() = 0;
    virtual CFavorites& Favorites() = 0;
    virtual CFilters& Filters() = 0;
    virtual CSkins& Skins() = 0;
    // The chosen download manager and its watched types (the Download page).
    virtual DownloadManagerSettings& DownloadManager() = 0;
    // The mouse gestures of the gesture page's list (section MouseGesture).
    virtual CGestureList& GestureList() = 0;
    // The collector window, when it is open, takes this transparency.
    virtual void SetCollectorAlpha(int alpha) = 0;
    // The monitor window; null when there is none.
    virtual CWnd* GetMonitorWindow() = 0;
    // Adds or removes the notification-area icon.
    virtual void ShowTrayIcon(bool show) = 0;
    // The Other page's hot key and default-browser button, acting on the window at once.
    virtual std::unique_ptr<IOtherPageHost> MakeOtherPageHost() = 0;

protected:
    ~IOptionPagesHost() = default;
};
