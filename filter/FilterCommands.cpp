// The filters' commands and their check marks.
#include "filter/Filters.h"
#include "frame/MainFrame.h"
#include "app/Globals.h"
#include "res/filter_res.h"
#include "frame/CommandRoute.h"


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

namespace {

void CheckPopupFilter(CMainFrame& f, CCmdUI* ui) { f.SetCmdUICheck(ui, g_bKillPop); }
void CheckContentFilter(CMainFrame& f, CCmdUI* ui) { f.SetCmdUICheck(ui, f.m_bUseUrlFilter); }
void CheckDialogFilter(CMainFrame& f, CCmdUI* ui) { f.SetCmdUICheck(ui, f.m_bUseDialogFilter); }
void CheckFlyingFilter(CMainFrame& f, CCmdUI* ui) { f.SetCmdUICheck(ui, f.m_bUseFlyingFilter); }

void CheckAnyFilter(CMainFrame& f, CCmdUI* ui)
{
    f.SetCmdUICheck(ui, g_bKillPop || f.m_bUseUrlFilter || f.m_bUseDialogFilter || f.m_bUseFlyingFilter);
}

void AddActivePageToPopupFilter(CMainFrame& f) { f.AddPageToPopupFilter(f.GetActiveChildFrame()); }

void AddTabPageToPopupFilter(CMainFrame& f)
{
    if (f.Tabs().CanCommandTab(f.Tabs().m_nCurSel)) f.AddPageToPopupFilter(f.Tabs().GetTabFrame(f.Tabs().m_nCurSel));
}

void TogglePopupFilter(CMainFrame&) { g_bKillPop = !g_bKillPop; }

void ToggleContentFilter(CMainFrame& f)
{
    f.m_bUseUrlFilter = !f.m_bUseUrlFilter;
    f.RegisterContentFilter();
}

void ToggleDialogFilter(CMainFrame& f)
{
    f.m_bUseDialogFilter = !f.m_bUseDialogFilter;
    f.RegisterContentFilter();
}

void ToggleFlyingFilter(CMainFrame& f)
{
    f.m_bUseFlyingFilter = !f.m_bUseFlyingFilter;
    if (f.m_bUseFlyingFilter) {
        f.LoadKillFlyingScript();
        if (f.m_bUseFlyingFilter) f.RunKillFlyingScript(f.GetActiveChildFrame());
    }
}

void ToggleEveryFilter(CMainFrame& f) { f.ToggleAllFilters(); }
void AddDragAddressToContentFilter(CMainFrame& f) { f.AddAddressToContentFilter(f.m_gestures.GetDragActionAddress()); }

}  // namespace

BEGIN_FRAME_TABLE(FilterCommandTable)
    ON_FRAME_UPDATE(ID_FILTER_POPUP, CheckPopupFilter)
    ON_FRAME_UPDATE(ID_FILTER_CONTENT, CheckContentFilter)
    ON_FRAME_UPDATE(ID_FILTER_DIALOG, CheckDialogFilter)
    ON_FRAME_UPDATE(ID_FILTER_FLYING, CheckFlyingFilter)
    ON_FRAME_UPDATE(ID_FILTER_ALL, CheckAnyFilter)
    ON_FRAME_COMMAND(ID_FILTER_ADD_POPUP, AddActivePageToPopupFilter)
    ON_FRAME_COMMAND(ID_FILTER_ADD_TAB_POPUP, AddTabPageToPopupFilter)
    ON_FRAME_COMMAND(ID_FILTER_POPUP, TogglePopupFilter)
    ON_FRAME_COMMAND(ID_FILTER_CONTENT, ToggleContentFilter)
    ON_FRAME_COMMAND(ID_FILTER_DIALOG, ToggleDialogFilter)
    ON_FRAME_COMMAND(ID_FILTER_FLYING, ToggleFlyingFilter)
    ON_FRAME_COMMAND(ID_FILTER_ALL, ToggleEveryFilter)
    ON_FRAME_COMMAND(ID_FILTER_DRAG_ADD_CONTENT, AddDragAddressToContentFilter)
END_FRAME_TABLE()
