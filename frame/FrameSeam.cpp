// The frame's side of the seam: the calls of its parts and tab views that are not methods of
// a feature already.
#include "frame/MainFrame.h"
#include "common/PostedRecords.h"
#include "options/HomePage.h"
#include "common/RunState.h"
#include "filter/Filters.h"
#include "proxy/ProxyList.h"
#include "favorites/Favorites.h"
#include "common/FrameUtils.h"
#include <new>
#include "common/Guard.h"

namespace {

// The tasks on their way to the user-interface thread: only a pointer found here is run.
CPostedRecords g_tasks;

typedef std::function<void()> UiTask;

}  // namespace

CWnd* CMainFrame::GetFrameWnd() { return this; }
CFrameOptions& CMainFrame::FrameOptions() { return m_options; }
CString CMainFrame::ProgramFolder() { return m_strAppPath; }
void CMainFrame::CutMenuText(CString& text) { ::CutMenuText(text); }
void CMainFrame::SplitMenuColumns(HMENU menu) { ::SplitMenuColumns(menu, 0); }
CStatusBarWithProgress* CMainFrame::GetStatusBar() { return &m_wndStatusBar; }
CPageGestures& CMainFrame::Gestures() { return m_gestures; }
CProxyList& CMainFrame::ProxyList() { return m_proxies.List(); }
BOOL CMainFrame::AddProxyFromPage(const CString& alias, const CString& address, int speed, int kind)
{
    return ::AddPageProxy(ProxyList(), alias, address, speed, kind, g_bProxyListChanged) == kPageProxyAdded;
}
BOOL CMainFrame::IsBlockedUrl(const char* address) { return m_filters.IsUrlBlocked(address); }
BOOL CMainFrame::OpenDroppedFavorite(IDataObject* data, UINT format)
{
    return m_favorites.OpenDroppedFavorite(data, format);
}
void CMainFrame::AddFavoriteViaShell(BSTR address, VARIANT title) { m_favorites.AddFavoriteViaShell(address, title); }
void CMainFrame::SetIeStartPage(const CString& startPage) { ::SetIeStartPage(startPage); }

void CMainFrame::FillFeatureMenu(FeatureMenu which, CMenu* menu)
{
    if (!menu) return;
    switch (which) {
    case kMenuAddToGroup: m_groups.FillAddToGroupMenu(menu, FALSE); break;
    case kMenuSearchEngineDrop: m_addressInput.BuildSearchEngineDropMenu(menu); break;
    default: break;
    }
}

BOOL CMainFrame::RouteCommand(UINT id) { return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

void CMainFrame::SearchText(const CString& text, int openMode) { m_addressInput.SearchText(text, openMode); }
void CMainFrame::SetAddressText(const CString& url) { m_addressInput.SetAddressText(url); }

BOOL CMainFrame::PostToUiThread(std::function<void()> task)
{
    HWND frame = m_hWnd;
    if (!task || !frame) return FALSE;
    UiTask* record = new (std::nothrow) UiTask(std::move(task));
    if (!record) return FALSE;
    // The record travels with the message; when it cannot be posted it is freed here.
    g_tasks.Add(record);
    if (!::PostMessageA(frame, WM_FRAME_INTERNAL, IM_RUN_TASK, (LPARAM)record)) {
        if (g_tasks.Take(record)) delete record;
        return FALSE;
    }
    return TRUE;
}

void CMainFrame::RunPostedTask(LPARAM argument)
{
    // Any window may post the message: a pointer that PostToUiThread did not hand out is
    // neither run nor freed.
    UiTask* task = (UiTask*)argument;
    if (!g_tasks.Take(task)) return;
    Guarded("CMainFrame::RunPostedTask", [&] {
        (*task)();
    });
    delete task;
}
