// The filters' commands and their check marks.
#include "filter/FiltersPart.h"
#include "filter/Filters.h"
#include "common/FrameSeam.h"
#include "gesture/PageGestures.h"
#include "tabs/TabList.h"
#include "common/Options.h"
#include "common/RunState.h"
#include "res/filter_res.h"

// Each filter's command ID has both a check-mark updater and a toggle; the two drag and add
// commands have no updater.
BEGIN_MESSAGE_MAP(CFilters, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_FILTER_POPUP, CheckPopupFilter)
    ON_UPDATE_COMMAND_UI(ID_FILTER_CONTENT, CheckContentFilter)
    ON_UPDATE_COMMAND_UI(ID_FILTER_DIALOG, CheckDialogFilter)
    ON_UPDATE_COMMAND_UI(ID_FILTER_FLYING, CheckFlyingFilter)
    ON_UPDATE_COMMAND_UI(ID_FILTER_ALL, CheckAnyFilter)
    ON_COMMAND(ID_FILTER_ADD_POPUP, AddActivePageToPopupFilter)
    ON_COMMAND(ID_FILTER_ADD_TAB_POPUP, AddTabPageToPopupFilter)
    ON_COMMAND(ID_FILTER_POPUP, TogglePopupFilter)
    ON_COMMAND(ID_FILTER_CONTENT, ToggleContentFilter)
    ON_COMMAND(ID_FILTER_DIALOG, ToggleDialogFilter)
    ON_COMMAND(ID_FILTER_FLYING, ToggleFlyingFilter)
    ON_COMMAND(ID_FILTER_ALL, ToggleEveryFilter)
    ON_COMMAND(ID_FILTER_DRAG_ADD_CONTENT, AddDragAddressToContentFilter)
END_MESSAGE_MAP()

CFrameOptions& CFilters::Options() { return m_frame.FrameOptions(); }

// When any filter is on, the current set is saved as bits in m_nEnableFilter and every filter is
// switched off. When all are off, the saved bits switch them back on. For example, with popup and
// dialog on, kFilterPopup | kFilterDialog is saved, and the next call restores exactly those two.
// A saved mask of zero turns nothing back on.
void CFilters::ToggleAllFilters()
{
    CFrameOptions& o = Options();
    int on = (g_bKillPop ? kFilterPopup : 0) | (o.m_bUseUrlFilter ? kFilterContent : 0) |
             (o.m_bUseDialogFilter ? kFilterDialog : 0) | (o.m_bUseFlyingFilter ? kFilterFlying : 0);
    if (on) {
        o.m_nEnableFilter = on;
        g_bKillPop = o.m_bUseUrlFilter = o.m_bUseDialogFilter = o.m_bUseFlyingFilter = 0;
    } else {
        g_bKillPop = (o.m_nEnableFilter & kFilterPopup) ? 1 : 0;
        o.m_bUseUrlFilter = (o.m_nEnableFilter & kFilterContent) ? 1 : 0;
        o.m_bUseDialogFilter = (o.m_nEnableFilter & kFilterDialog) ? 1 : 0;
        o.m_bUseFlyingFilter = (o.m_nEnableFilter & kFilterFlying) ? 1 : 0;
    }
    // The handler is re-registered after every switch, in both directions.
    RegisterContentFilter();
    // The flying script is loaded, and then run on the active page only if the flag is still set
    // after loading.
    if (o.m_bUseFlyingFilter) {
        LoadKillFlyingScript();
        if (o.m_bUseFlyingFilter) RunKillFlyingScript(m_frame.GetActiveChildFrame());
    }
}

// Each check mark reads the same flag that its toggle writes.
void CFilters::CheckPopupFilter(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, g_bKillPop); }
void CFilters::CheckContentFilter(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bUseUrlFilter); }
void CFilters::CheckDialogFilter(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bUseDialogFilter); }
void CFilters::CheckFlyingFilter(CCmdUI* ui) { m_frame.SetCmdUICheck(ui, Options().m_bUseFlyingFilter); }

void CFilters::CheckAnyFilter(CCmdUI* ui)
{
    CFrameOptions& o = Options();
    m_frame.SetCmdUICheck(ui, g_bKillPop || o.m_bUseUrlFilter || o.m_bUseDialogFilter || o.m_bUseFlyingFilter);
}

void CFilters::AddActivePageToPopupFilter() { AddPageToPopupFilter(m_frame.GetActiveChildFrame()); }

void CFilters::AddTabPageToPopupFilter()
{
    // This is the tab the menu was opened on; it is used only when the host allows commands on
    // that index.
    int index = m_tabs.MenuTabIndex();
    if (m_host.CanCommandTab(index)) AddPageToPopupFilter(m_tabs.GetTabFrame(index));
}

// The popup filter lives only in the global flag, so this toggle registers nothing.
void CFilters::TogglePopupFilter() { g_bKillPop = !g_bKillPop; }

void CFilters::ToggleContentFilter()
{
    Options().m_bUseUrlFilter = !Options().m_bUseUrlFilter;
    // The handler is registered again after the flip.
    RegisterContentFilter();
}

void CFilters::ToggleDialogFilter()
{
    Options().m_bUseDialogFilter = !Options().m_bUseDialogFilter;
    // The dialog filter also re-registers after its flip.
    RegisterContentFilter();
}

void CFilters::ToggleFlyingFilter()
{
    CFrameOptions& o = Options();
    o.m_bUseFlyingFilter = !o.m_bUseFlyingFilter;
    // Turning the flying filter off stops nothing already run; only turning it on loads and runs
    // the script.
    if (o.m_bUseFlyingFilter) {
        LoadKillFlyingScript();
        if (o.m_bUseFlyingFilter) RunKillFlyingScript(m_frame.GetActiveChildFrame());
    }
}

void CFilters::ToggleEveryFilter() { ToggleAllFilters(); }
void CFilters::AddDragAddressToContentFilter() { AddAddressToContentFilter(m_gestures.GetDragActionAddress()); }
