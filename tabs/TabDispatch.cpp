// The tab features' share of the main frame's messages and commands: the strip's selection
// notifications, dropped files, and the commands that open and close tabs. (The internal
// codes of a closed and a changed tab and WM_ACTIVATE_SELECTED_TAB reach RemoveClosedTab and
// ActivateSelectedTab through the frame's message table.)
#include "tabs/Tabs.h"
#include "common/BarIds.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "common/Options.h"
#include "tabs/BrowserTabCtrl.h"
#include "view/ChildFrame.h"
#include "res/tabs_res.h"
#include "res/resource.h"
#include "common/Guard.h"

CFrameOptions& CTabs::Options() { return m_frame.FrameOptions(); }
CWnd* CTabs::FrameWnd() { return m_frame.GetFrameWnd(); }

BOOL CTabs::PostToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = FrameWnd();
    return frame && frame->GetSafeHwnd() && frame->PostMessage(message, wParam, lParam);
}

LRESULT CTabs::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = FrameWnd();
    return frame && frame->GetSafeHwnd() ? frame->SendMessage(message, wParam, lParam) : 0;
}

const AFX_MSGMAP* TabCommandTable()
{
    typedef CTabs ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_FILE_NEW_BLANK, OnNewBlank)
        ON_COMMAND(ID_NEW_CURRENT_PAGE, OnNewCurrentPage)
        ON_COMMAND(ID_GO_HOME, OnGoHome)
        ON_COMMAND(ID_NEW_FROM_CLIPBOARD, OnNewFromClipboard)
        ON_COMMAND(ID_NEW_WINDOW, OnNewWindow)
        ON_COMMAND(ID_TOGGLE_ACTIVATE_NEW, OnToggleActiveNew)
        ON_UPDATE_COMMAND_UI(ID_TOGGLE_ACTIVATE_NEW, OnUpdateToggleActiveNew)
        ON_COMMAND(ID_CLOSE_ACTIVE_TAB, OnCloseActiveTab)
        ON_COMMAND(ID_TAB_CLOSE, OnCloseCurrentTab)
        ON_COMMAND(ID_TAB_CLOSE_ALL, OnCloseAllTabs)
        {0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

BOOL CTabs::HandleTabMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result) result = &ignored;
    try {
        switch (message) {
        case WM_DROPFILES:
            OnDropFiles((HDROP)wParam);
            *result = 0;
            return TRUE;
        case WM_FAVICON_LOADED:
            *result = OnFaviconLoaded(wParam, lParam);
            return TRUE;
        case WM_NOTIFY: {
            const NMHDR* header = (const NMHDR*)lParam;
            if (header && header->code == TTN_NEEDTEXTA && Strip().GetSafeHwnd() &&
                header->hwndFrom == Strip().GetToolTips())
                return OnTabToolTipText((NMHDR*)lParam, result);
            if (!header || header->idFrom != kTabStripId || header->hwndFrom != Strip().GetSafeHwnd()) return FALSE;
            if (header->code == TCN_SELCHANGING) {
                // The selection before the change is the current tab until the new one is shown.
                CChildFrame::s_nCurrentTab = Strip().SelectedTab();
                *result = FALSE;
                return TRUE;
            }
            if (header->code == TCN_SELCHANGE) {
                m_nCurSel = Strip().SelectedTab();
                // While an insertion is prepared the selection changes activate nothing.
                if (!Strip().m_bPaintSuspended) PostToFrame(WM_FRAME_INTERNAL, IM_TAB_CHANGED);
                *result = 0;
                return TRUE;
            }
            if (header->code == (UINT)NM_RCLICK) {
                *result = OnTabRightClick();
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
        }
    } catch (...) {
        // A handler's failure ends that handler quietly.
        ReportCurrentException("CTabs::HandleTabMessage");
        *result = 0;
        return TRUE;
    }
}

