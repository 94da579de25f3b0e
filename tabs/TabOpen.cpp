// Opening pages in tabs.
#include "frame/MainFrame.h"
#include "tabs/ChildFrame.h"

CChildFrame* CMainFrame::OpenUrlInNewTab(const OpenTabRequest& request)
{
    // Addresses that run script or mail open nothing.
    CString lower = request.strText;
    lower.MakeLower();
    if (lower.Find("javascript:") >= 0 || lower.Find("vbscript:") >= 0 || lower.Find("mailto:") >= 0)
        return nullptr;
    CChildFrame* child = new CChildFrame;
    if (!child->Create(this, request.strText)) {
        delete child;
        return nullptr;
    }
    if (request.bActivate || !MDIGetActive()) MDIActivate(child);
    return child;
}

void CMainFrame::OnNewBlank()
{
    OpenTabRequest req;
    req.nOpenMode = 1;
    req.nViewMode = 0;
    req.strText = "about:blank";
    OpenUrlInNewTab(req);
}

void CMainFrame::OnGoHome()
{
    OpenTabRequest req;
    req.nViewMode = 1;
    OpenUrlInNewTab(req);
}

