// What the form filler, the collector and the link list ask of the main window beyond the seam:
// every call these tools make into the frame goes through this one interface
// (frame/hosts/ToolsFrame.cpp answers it for CMainFrame).
#pragma once
#include "platform/Afx.h"
#include "common/FrameSeam.h"

class CPlenqExplorerView;
struct CFrameOptions;

class IToolsHost : public IFrameSeam
{
public:
    virtual ~IToolsHost() {}
    // The main window (owner of the tools' windows and messages).
    virtual CWnd* FrameWindow() = 0;
    // The option values the tools read (and the two form-filler values they change).
    virtual CFrameOptions& Options() = 0;
    // TRUE when the active tab has a view.
    virtual BOOL HasActivePage() = 0;
    // The active tab's view (its page is read through view/PageDocument.h) and the address
    // the view last recorded; null and empty without one.
    virtual CPlenqExplorerView* ActivePageView() = 0;
    virtual CString GetActivePageUrl() = 0;
    // Opens an address in a new tab, shown at once.
    virtual void OpenInNewTab(const CString& url) = 0;
    // Runs a script block in the active tab, or with Ctrl and Shift in every tab.
    virtual void RunScriptInTabs(const CString& block) = 0;
    // The popup filter's count of blocked windows goes back to 0.
    virtual void ResetBlockedCount() = 0;
};
