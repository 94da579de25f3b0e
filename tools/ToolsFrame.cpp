// The frame's side of the form filler, the collector and the link list: their commands, the
// collector lines from other threads, and the host that answers the tools' calls.
#include "tools/ToolsFrame.h"
#include "tools/CollectorRules.h"
#include "frame/MainFrame.h"
#include "gesture/PageGestures.h"
#include "gesture/DragActions.h"
#include "address/Search.h"
#include "view/PlenqExplorerView.h"
#include "res/gesture_res.h"
#include "res/tools_res.h"

// ---- The host ---------------------------------------------------------------------------------

CWnd* CFrameToolsHost::FrameWindow() { return m_frame.m_hWnd ? &m_frame : nullptr; }
CFrameOptions& CFrameToolsHost::Options() { return m_frame; }
// FALSE while the frame window does not exist yet, as well as when no page view is active.
BOOL CFrameToolsHost::HasActivePage() { return m_frame.m_hWnd && m_frame.GetActivePageView() != nullptr; }

// Yields null when there is no frame window, no active view, or the view has no HTML document.
IDispatch* CFrameToolsHost::GetActiveDocument()
{
    CPlenqExplorerView* view = m_frame.m_hWnd ? m_frame.GetActivePageView() : nullptr;
    return view ? view->GetHtmlDocument() : nullptr;
}

CString CFrameToolsHost::GetActivePageUrl()
{
    CPlenqExplorerView* view = m_frame.m_hWnd ? m_frame.GetActivePageView() : nullptr;
    if (!view) return CString();
    CString url = view->GetLocationURL();
    // When the view reports an empty location URL, the address the view stored in m_strUrl is
    // returned instead.
    return url.IsEmpty() ? view->m_strUrl : url;
}

void CFrameToolsHost::PostStatusText(const char* text) { m_frame.PostStatusText(text); }

void CFrameToolsHost::OpenInNewTab(const CString& url)
{
    OpenTabRequest request;
    request.nOpenMode = 1;
    request.strText = url;
    request.bActivate = TRUE;
    m_frame.OpenUrlInNewTab(request);
}

void CFrameToolsHost::RunScriptInTabs(const CString& block) { m_frame.RunScriptInTabs(block); }
// Only zeroes the frame's counter of blocked popups; the tools call it through the host.
void CFrameToolsHost::ResetBlockedCount() { m_frame.m_nBlockedPopups = 0; }

// ---- Ownership --------------------------------------------------------------------------------

CToolParts& CMainFrame::ToolParts()
{
    // The tool parts are created on first use, with the frame as their host, and kept by the
    // frame. DeleteToolParts frees them.
    if (!m_pToolParts) m_pToolParts = new CToolParts(*this);
    return *m_pToolParts;
}

void DeleteToolParts(CToolParts*& parts)
{
    delete parts;
    // The pointer is nulled so that a later ToolParts call builds a fresh set rather than using
    // freed memory.
    parts = nullptr;
}

// ---- Commands and messages ----------------------------------------------------------------------

BOOL CMainFrame::HandleToolsCommand(UINT id, int code, void* extra, LRESULT* result)
{
    // The first switch only filters. Ids the tools do not own return FALSE, so other command
    // handlers still get them.
    switch (id) {
    case ID_FORM_FILL: case ID_FORM_SAVE: case ID_FORM_SAVE_GENERAL: case ID_FORM_SET_DATA: case ID_FORM_CLEAN:
    case ID_COLLECTOR: case ID_LINK_LIST:
        break;
    default:
        return FALSE;
    }
    if (code != CN_COMMAND) return FALSE;
    // A probe is answered as handled without running the command or touching the tool parts.
    if (extra == AFX_CMD_PROBE) return TRUE;
    if (result) *result = 0;
    // This is the first point where a tools command can create the tool parts.
    CToolParts& tools = ToolParts();
    switch (id) {
    case ID_FORM_FILL: tools.form.OnFillForm(); break;
    case ID_FORM_SAVE: tools.form.SaveForm(FALSE); break;
    case ID_FORM_SAVE_GENERAL: tools.form.SaveForm(TRUE); break;
    case ID_FORM_SET_DATA: tools.form.OnSetFormData(); break;
    case ID_FORM_CLEAN: tools.form.OnCleanSavedFormData(); break;
    // The collector command always passes TRUE, so it shows the window rather than flipping its
    // state.
    case ID_COLLECTOR: ToggleCollectorWindow(TRUE); break;
    case ID_LINK_LIST: tools.links.OnLinkList(); break;
    }
    return TRUE;
}

BOOL CMainFrame::HandleToolsMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message != WM_COLLECTOR_LINE) return FALSE;
    // lParam carries a heap record that AddToCollector posted from another thread. This handler
    // owns it from here on.
    CollectorLineRecord* record = reinterpret_cast<CollectorLineRecord*>(lParam);
    try {
        if (record) ToolParts().collector.AddLine(record->strText, record->nKind);
    } catch (...) {
    }
    // The catch swallows anything AddLine throws, so the record is always freed and the message
    // always counts as handled.
    delete record;
    if (result) *result = 0;
    return TRUE;
}

void CMainFrame::ToggleCollectorWindow(BOOL show) { ToolParts().collector.ToggleWindow(show); }

// These getters never create the tool parts; they return null until a command or collector line
// has made them.
CWnd* CMainFrame::GetCollectorWindow() { return m_pToolParts ? m_pToolParts->collector.Window() : nullptr; }
CWnd* CMainFrame::GetLinkListWindow() { return m_pToolParts ? m_pToolParts->links.Window() : nullptr; }

void CMainFrame::SetCollectorTransparency(int alpha)
{
    if (m_pToolParts) m_pToolParts->collector.ApplyTransparency(alpha);
}

// The drag actions' collector commands (the page-gestures part hands them here).
void CPageGestures::PassDropToCollector(IDataObject* data, DWORD)
{
    CMainFrame* frame = g_pMainFrame;
    if (!data || !frame) return;
    // The frame is asked with FALSE before the collector window is fetched. If that still yields
    // no window, the drop is ignored.
    frame->ToggleCollectorWindow(FALSE);
    CCollectorDlg* dlg = frame->ToolParts().collector.Window();
    if (!dlg) return;
    COleDataObject object;
    // FALSE tells COleDataObject not to release the IDataObject when it is destroyed, because the
    // caller keeps that reference.
    object.Attach(data, FALSE);
    dlg->DropData(&object);
}

void CPageGestures::OnAddTextToCollector() { AddToCollector(g_strPageText, kCollectorTextLine); }

void CPageGestures::OnAddLinkToCollector()
{
    // For a dragged link text "Home" with address "page.htm", the collector line becomes "Home =>
    // page.htm".
    AddToCollector(GetDragActionText() + " => " + GetDragActionAddress(), kCollectorTextLine);
}

// ---- AddToCollector -----------------------------------------------------------------------------

void AddToCollector(const CString& text, int kind)
{
    CMainFrame* frame = g_pMainFrame;
    if (!frame) return;
    HWND window = frame->m_hWnd;
    // A caller on a thread other than the frame window's thread has its line posted, so the
    // collector is only touched on the frame's thread. Callers on the frame's thread, or with no
    // live window, add the line directly.
    if (window && ::IsWindow(window) && ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId()) {
        CollectorLineRecord* record = new CollectorLineRecord;
        record->strText = text;
        record->nKind = kind;
        // If the post fails, the handler will never see the record, so it is freed here instead.
        if (!::PostMessageA(window, WM_COLLECTOR_LINE, 0, (LPARAM)record)) delete record;
        return;
    }
    frame->ToolParts().collector.AddLine(text, kind);
}
