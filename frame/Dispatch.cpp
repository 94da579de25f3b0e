// The main frame's messages and commands reach the features that own them: each feature
// offers a handler or a table, asked in one order with the frame's own message map.
#include "frame/MainFrame.h"
#include "frame/CommandRoute.h"
#include "common/Skin.h"
#include "res/frame_res.h"
#include "frame/hosts/CleanParts.h"
#include "pagetools/PageTools.h"
#include "frame/hosts/ToolsFrame.h"
#include "common/Guard.h"

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_showHide.HandleMessage(message, wParam, lParam, result)) return TRUE;
    if (m_tabs.HandleTabMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleBarMessage(message, wParam, lParam, result)) return TRUE;
    if (m_favorites.HandleFavoritesMessage(message, wParam, lParam, result)) return TRUE;
    // The tools are made at their first message, as at their first command.
    if (message == WM_COLLECTOR_LINE && ToolParts().HandleToolsMessage(message, wParam, lParam, result)) return TRUE;
    // The frame's message map.
    try {
        return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, result);
    } catch (...) {
        // A handler's failure ends that handler; a frame that failed to be made is not made.
        ReportCurrentException("CMainFrame::OnWndMsg");
        *result = message == WM_CREATE ? -1 : 0;
        return TRUE;
    }
}

// ---- The command route ----------------------------------------------------------------------

namespace {

// One feature's commands: the object whose table answers them (one of the frame's own feature
// tables, or the part's message map).
struct CommandRoute
{
    const char* name;
    CCmdTarget* (*target)(CMainFrame& frame);
    const AFX_MSGMAP* (*table)();
};

CCmdTarget* Frame(CMainFrame& f) { return &f; }
CCmdTarget* Gestures(CMainFrame& f) { return &f.m_gestures; }
CCmdTarget* Tabs(CMainFrame& f) { return &f.Tabs(); }
CCmdTarget* Proxies(CMainFrame& f) { return &f.m_proxies; }
CCmdTarget* ExternalTools(CMainFrame& f) { return &f.m_externalTools; }
CCmdTarget* ShowHide(CMainFrame& f) { return &f.m_showHide; }
CCmdTarget* PageCommands(CMainFrame& f) { return &f.PageCommands(); }
CCmdTarget* Favorites(CMainFrame& f) { return &f.Favorites(); }
CCmdTarget* AddressInput(CMainFrame& f) { return &f.AddressInputPart(); }
CCmdTarget* Sessions(CMainFrame& f) { return &f.Sessions(); }
CCmdTarget* Groups(CMainFrame& f) { return &f.Groups(); }
CCmdTarget* Filters(CMainFrame& f) { return &f.Filters(); }
CCmdTarget* PageTools(CMainFrame& f) { return &f.PageTools(); }
CCmdTarget* StatusInfo(CMainFrame& f) { return &f.CleanParts().status; }
CCmdTarget* LanguageChooser(CMainFrame& f) { return &f.CleanParts().chooser; }
CCmdTarget* PrivacyCleaner(CMainFrame& f) { return &f.CleanParts().cleaner; }
CCmdTarget* Skins(CMainFrame& f) { return &f.Skins(); }
CCmdTarget* OptionsCommands(CMainFrame& f) { return &f.OptionsCommands(); }

// In the order the features are asked; the first that knows a command answers it.
const CommandRoute kCommandRoutes[] = {
    {"FrameMessageTable", Frame, FrameMessageTable},
    {"TabMenuCommandTable", Tabs, TabMenuCommandTable},
    {"TabCommandTable", Tabs, TabCommandTable},
    {"CAddressInputPart", AddressInput, &CAddressInputPart::GetThisMessageMap},
    {"CSessions", Sessions, &CSessions::GetThisMessageMap},
    {"CFilters", Filters, &CFilters::GetThisMessageMap},
    {"BarCommandTable", Frame, BarCommandTable},
    {"CGroups", Groups, &CGroups::GetThisMessageMap},
    {"CFavorites", Favorites, &CFavorites::GetThisMessageMap},
    {"COptionsCommands", OptionsCommands, &COptionsCommands::GetThisMessageMap},
    {"CPageCommands", PageCommands, &CPageCommands::GetThisMessageMap},
    {"SearchCommandTable", AddressInput, SearchCommandTable},
    {"GestureCommandTable", Gestures, GestureCommandTable},
    {"DragCommandTable", Gestures, DragCommandTable},
    {"CProxies", Proxies, &CProxies::GetThisMessageMap},
    {"CExternalTools", ExternalTools, &CExternalTools::GetThisMessageMap},
    {"CShowHide", ShowHide, &CShowHide::GetThisMessageMap},
    {"ToolsCommandTable", Frame, ToolsCommandTable},
    {"CPageTools", PageTools, &CPageTools::GetThisMessageMap},
    {"CStatusInfo", StatusInfo, &CStatusInfo::GetThisMessageMap},
    {"CLanguageChooser", LanguageChooser, &CLanguageChooser::GetThisMessageMap},
    {"CPrivacyCleaner", PrivacyCleaner, &CPrivacyCleaner::GetThisMessageMap},
    {"CSkins", Skins, &CSkins::GetThisMessageMap},
};

}  // namespace

std::vector<CommandRouteTable> CommandRouteTables()
{
    std::vector<CommandRouteTable> tables;
    for (const CommandRoute& route : kCommandRoutes) tables.push_back({route.name, route.table()});
    return tables;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result) result = &ignored;
    for (const CommandRoute& route : kCommandRoutes) {
        try {
            CCmdTarget* target = route.target(*this);
            if (AfxDispatchCommand(target, route.table(), nID, nCode, extra, result)) return TRUE;
        } catch (...) {
            // A command's failure ends that command.
            ReportCurrentException("CMainFrame::OnCmdMsg");
            return TRUE;
        }
    }
    return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, extra, result);
}
