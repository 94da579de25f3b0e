// The form filler, the collector and the link list as the frame owns them, with the host that
// answers their calls for the frame.
#pragma once
#include "pagetools/Collector.h"
#include "pagetools/FormFiller.h"
#include "pagetools/LinkList.h"
#include "pagetools/ToolsHost.h"
#include "frame/hosts/SeamRelay.h"

class CMainFrame;

// A collector line handed to the frame from another thread; the message's handler frees it.
#define WM_COLLECTOR_LINE 0x1409
struct CollectorLineRecord
{
    CString strText;
    int nKind = 0;
};

class CFrameToolsHost : public CSeamRelay<IToolsHost>
{
public:
    explicit CFrameToolsHost(CMainFrame& frame);
    CWnd* FrameWindow() override;
    CFrameOptions& Options() override;
    BOOL HasActivePage() override;
    CPlenqExplorerView* ActivePageView() override;
    CString GetActivePageUrl() override;
    void OpenInNewTab(const CString& url) override;
    void RunScriptInTabs(const CString& block) override;
    void ResetBlockedCount() override;

private:
    CMainFrame& m_frame;
};

class CToolParts
{
public:
    explicit CToolParts(CMainFrame& frame) : host(frame), form(host), collector(host), links(host) {}
    CFrameToolsHost host;
    CFormFiller form;
    CCollector collector;
    CLinkList links;

    // The collector lines posted from other threads; TRUE when handled.
    BOOL HandleToolsMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Creates the collector window when missing; shows it when show is set.
    void ToggleCollectorWindow(BOOL show);
    // The tool windows; null while they do not exist.
    CWnd* GetCollectorWindow();
    CWnd* GetLinkListWindow();
    // A new CollectorTrans reaches the collector window.
    void SetCollectorTransparency(int alpha);
};

// Deletes the frame's tools (their windows first) and clears the pointer.
void DeleteToolParts(CToolParts*& parts);
