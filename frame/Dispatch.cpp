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

// One feature's commands: the object whose table answers them (the frame's own feature
// tables, or a part's message map when no table is named).
struct CommandRoute
{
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
    {Frame, FrameMessageTable},
    {Tabs, TabMenuCommandTable},
    {Tabs, TabCommandTable},
    {AddressInput, nullptr},
    {Sessions, nullptr},
    {Filters, nullptr},
    {Frame, BarCommandTable},
    {Groups, nullptr},
    {Favorites, nullptr},
    {OptionsCommands, nullptr},
    {PageCommands, nullptr},
    {AddressInput, SearchCommandTable},
    {Gestures, GestureCommandTable},
    {Gestures, DragCommandTable},
    {Proxies, nullptr},
    {ExternalTools, nullptr},
    {ShowHide, nullptr},
    {Frame, ToolsCommandTable},
    {PageTools, nullptr},
    {StatusInfo, nullptr},
    {LanguageChooser, nullptr},
    {PrivacyCleaner, nullptr},
    {Skins, nullptr},
};

}  // namespace

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result) result = &ignored;
    for (const CommandRoute& route : kCommandRoutes) {
        try {
            CCmdTarget* target = route.target(*this);
            if (AfxDispatchCommand(target, route.table ? route.table() : target->GetMessageMap(), nID, nCode, extra,
                                   result))
                return TRUE;
        } catch (...) {
            // A command's failure ends that command.
            ReportCurrentException("CMainFrame::OnCmdMsg");
            return TRUE;
        }
    }
    return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, extra, result);
}
