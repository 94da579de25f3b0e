// The filters' commands and their check marks.
#include "filter/Filters.h"
#include "frame/MainFrame.h"
#include "app/Globals.h"
#include "res/filter_res.h"

namespace {

bool IsFilterCommand(UINT id)
{
    switch (id) {
    case ID_FILTER_ADD_POPUP:
    case ID_FILTER_ADD_TAB_POPUP:
    case ID_FILTER_POPUP:
    case ID_FILTER_CONTENT:
    case ID_FILTER_DIALOG:
    case ID_FILTER_FLYING:
    case ID_FILTER_ALL:
    case ID_FILTER_DRAG_ADD_CONTENT:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CMainFrame::ToggleAllFilters()
{
    int on = (g_bKillPop ? kFilterPopup : 0) | (m_bUseUrlFilter ? kFilterContent : 0) |
             (m_bUseDialogFilter ? kFilterDialog : 0) | (m_bUseFlyingFilter ? kFilterFlying : 0);
    if (on) {
        m_nEnableFilter = on;
        g_bKillPop = m_bUseUrlFilter = m_bUseDialogFilter = m_bUseFlyingFilter = 0;
    } else {
        g_bKillPop = (m_nEnableFilter & kFilterPopup) ? 1 : 0;
        m_bUseUrlFilter = (m_nEnableFilter & kFilterContent) ? 1 : 0;
        m_bUseDialogFilter = (m_nEnableFilter & kFilterDialog) ? 1 : 0;
        m_bUseFlyingFilter = (m_nEnableFilter & kFilterFlying) ? 1 : 0;
    }
    RegisterContentFilter();
    if (m_bUseFlyingFilter) {
        LoadKillFlyingScript();
        if (m_bUseFlyingFilter) RunKillFlyingScript(GetActiveChildFrame());
    }
}

BOOL CMainFrame::HandleFilterCommand(UINT id, int code, void* extra, LRESULT* result)
{
    if (!IsFilterCommand(id)) return FALSE;
    if (code == (int)CN_UPDATE_COMMAND_UI) {
        CCmdUI* ui = (CCmdUI*)extra;
        if (!ui) return FALSE;
        switch (id) {
        case ID_FILTER_POPUP: SetCmdUICheck(ui, g_bKillPop); return TRUE;
        case ID_FILTER_CONTENT: SetCmdUICheck(ui, m_bUseUrlFilter); return TRUE;
        case ID_FILTER_DIALOG: SetCmdUICheck(ui, m_bUseDialogFilter); return TRUE;
        case ID_FILTER_FLYING: SetCmdUICheck(ui, m_bUseFlyingFilter); return TRUE;
        case ID_FILTER_ALL:
            SetCmdUICheck(ui, g_bKillPop || m_bUseUrlFilter || m_bUseDialogFilter || m_bUseFlyingFilter);
            return TRUE;
        default: return FALSE;
        }
    }
    if (code != CN_COMMAND) return FALSE;
    if (extra == AFX_CMD_PROBE) return TRUE;
    if (result) *result = 0;
    try {
        switch (id) {
        case ID_FILTER_ADD_POPUP: AddPageToPopupFilter(GetActiveChildFrame()); break;
        case ID_FILTER_ADD_TAB_POPUP:
            if (CanCommandTab(m_nCurSel)) AddPageToPopupFilter(GetTabFrame(m_nCurSel));
            break;
        case ID_FILTER_POPUP: g_bKillPop = !g_bKillPop; break;
        case ID_FILTER_CONTENT:
            m_bUseUrlFilter = !m_bUseUrlFilter;
            RegisterContentFilter();
            break;
        case ID_FILTER_DIALOG:
            m_bUseDialogFilter = !m_bUseDialogFilter;
            RegisterContentFilter();
            break;
        case ID_FILTER_FLYING:
            m_bUseFlyingFilter = !m_bUseFlyingFilter;
            if (m_bUseFlyingFilter) {
                LoadKillFlyingScript();
                if (m_bUseFlyingFilter) RunKillFlyingScript(GetActiveChildFrame());
            }
            break;
        case ID_FILTER_ALL: ToggleAllFilters(); break;
        case ID_FILTER_DRAG_ADD_CONTENT: AddAddressToContentFilter(m_gestures.GetDragActionAddress()); break;
        }
    } catch (...) {
        // A failing command leaves the lists and switches as they were left.
    }
    return TRUE;
}
