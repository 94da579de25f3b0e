// The frame's side of the form filler, the collector and the link list: their commands, the
// collector lines from other threads, and the host that answers the tools' calls.
#include "frame/hosts/ToolsFrame.h"
#include "frame/hosts/FrameDragTools.h"
#include "frame/CommandRoute.h"
#include "pagetools/CollectorRules.h"
#include "frame/MainFrame.h"
#include "pagetools/PageTools.h"
#include "view/PlenqExplorerView.h"
#include "res/gesture_res.h"
#include "res/options_res.h"
#include "common/Guard.h"

// ---- The host ---------------------------------------------------------------------------------

CFrameToolsHost::CFrameToolsHost(CMainFrame& frame) : CSeamRelay<IToolsHost>(frame), m_frame(frame) {}
// Null before the frame's window is created, so tools never get a CWnd without a window.
CWnd* CFrameToolsHost::FrameWindow() { return m_frame.m_hWnd ? &m_frame : nullptr; }
CFrameOptions& CFrameToolsHost::Options() { return m_frame.FrameOptions(); }
// Shares ActivePageView's rule, so it is FALSE while the frame has no window.
BOOL CFrameToolsHost::HasActivePage() { return ActivePageView() != nullptr; }

CPlenqExplorerView* CFrameToolsHost::ActivePageView() { return m_frame.m_hWnd ? m_frame.GetActivePageView() : nullptr; }

CString CFrameToolsHost::GetActivePageUrl()
{
    CPlenqExplorerView* view = m_frame.m_hWnd ? m_frame.GetActivePageView() : nullptr;
    if (!view) return CString();
    CString url = view->GetLocationURL();
    // When the browser reports no location, the view's stored m_strUrl is returned instead.
    return url.IsEmpty() ? view->m_strUrl : url;
}

void CFrameToolsHost::OpenInNewTab(const CString& url)
{
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.strText = url;
    // The new tab is always brought to the front.
    request.bActivate = TRUE;
    m_frame.OpenUrlInNewTab(request);
}

void CFrameToolsHost::RunScriptInTabs(const CString& block) { m_frame.PageCommands().RunScriptInTabs(block); }
void CFrameToolsHost::ResetBlockedCount() { m_frame.Navigation().m_nBlockedPopups = 0; }

// ---- Ownership --------------------------------------------------------------------------------

CToolParts& CMainFrame::ToolParts()
{
    // Created on first use and owned through m_pToolParts; DeleteToolParts is the matching
    // release.
    if (!m_pToolParts) m_pToolParts = new CToolParts(*this);
    return *m_pToolParts;
}

void DeleteToolParts(CToolParts*& parts)
{
    delete parts;
    // Clearing the pointer lets a later ToolParts() call build fresh parts instead of using freed
    // ones; deleting null does nothing.
    parts = nullptr;
}

// ---- Commands and messages ----------------------------------------------------------------------

namespace {

void FillForm(CMainFrame& f) { f.ToolParts().form.OnFillForm(); }
void SaveForm(CMainFrame& f) { f.ToolParts().form.SaveForm(FALSE); }
// The general save differs from SaveForm only in passing TRUE.
void SaveGeneralForm(CMainFrame& f) { f.ToolParts().form.SaveForm(TRUE); }
void SetFormData(CMainFrame& f) { f.ToolParts().form.OnSetFormData(); }
void CleanSavedFormData(CMainFrame& f) { f.ToolParts().form.OnCleanSavedFormData(); }
void ShowCollector(CMainFrame& f) { f.ToolParts().ToggleCollectorWindow(TRUE); }
void ShowLinkList(CMainFrame& f) { f.ToolParts().links.OnLinkList(); }

}  // namespace

// The parts are made at their first command.
BEGIN_FRAME_TABLE(ToolsCommandTable)
    ON_FRAME_COMMAND(ID_FORM_FILL, FillForm)
    ON_FRAME_COMMAND(ID_FORM_SAVE, SaveForm)
    ON_FRAME_COMMAND(ID_FORM_SAVE_GENERAL, SaveGeneralForm)
    ON_FRAME_COMMAND(ID_FORM_SET_DATA, SetFormData)
    ON_FRAME_COMMAND(ID_FORM_CLEAN, CleanSavedFormData)
    ON_FRAME_COMMAND(ID_COLLECTOR, ShowCollector)
    ON_FRAME_COMMAND(ID_LINK_LIST, ShowLinkList)
END_FRAME_TABLE()

BOOL CToolParts::HandleToolsMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    // FALSE for any other message tells the caller it was not handled.
    if (message != WM_COLLECTOR_LINE) return FALSE;
    // The record was made with new by AddFilterLogLine; from here this handler owns it.
    CollectorLineRecord* record = reinterpret_cast<CollectorLineRecord*>(lParam);
    Guarded("CToolParts::HandleToolsMessage", [&] {
        if (record) collector.AddLine(record->strText, record->nKind);
    });
    // Freed after the guarded block, whether or not record was null.
    delete record;
    // result may be null; when given it is set to 0.
    if (result) *result = 0;
    return TRUE;
}

void CToolParts::ToggleCollectorWindow(BOOL show) { collector.ToggleWindow(show); }
CWnd* CToolParts::GetCollectorWindow() { return collector.Window(); }
CWnd* CToolParts::GetLinkListWindow() { return links.Window(); }
void CToolParts::SetCollectorTransparency(int alpha) { collector.ApplyTransparency(alpha); }

// ---- The drag actions' page tools -----------------------------------------------------------------

void CFrameDragTools::DropOnCollector(IDataObject* data) { m_frame.ToolParts().collector.TakeDrop(data); }
void CFrameDragTools::OpenDraggedFtpUrl() { m_frame.PageTools().Downloads().OnOpenFtpUrl(); }

// ---- The collector's lines from any thread ---------------------------------------------------------

// Off the user-interface thread the line is posted to the frame, whose message hands it on.
void CMainFrame::AddFilterLogLine(const CString& text, int kind)
{
    HWND window = m_hWnd;
    // Posts only when a live window belongs to another thread; with no window, or on the window's
    // own thread, the line goes straight to the collector.
    if (window && ::IsWindow(window) && ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId()) {
        CollectorLineRecord* record = new CollectorLineRecord;
        record->strText = text;
        record->nKind = kind;
        // A failed post leaves no handler to free the record, so it is deleted here and the line
        // is dropped.
        if (!::PostMessageA(window, WM_COLLECTOR_LINE, 0, (LPARAM)record)) delete record;
        return;
    }
    // ToolParts() creates the parts if this is their first use.
    ToolParts().collector.AddLine(text, kind);
}
