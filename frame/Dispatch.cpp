// The main frame's messages and commands reach the features that own them: each feature
// offers a handler, asked before the frame's own message map.
#include "frame/MainFrame.h"
#include "frame/CommandRoute.h"
#include "common/Skin.h"
#include "res/frame_res.h"
#include "tools/CleanParts.h"
#include "tools/PageTools.h"

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_showHide.HandleMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleFrameMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleTabMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleBarMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleFavoritesMessage(message, wParam, lParam, result)) return TRUE;
    if (HandleToolsMessage(message, wParam, lParam, result)) return TRUE;
    return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

// ---- The command route ----------------------------------------------------------------------

namespace {

typedef BOOL (*CommandDecider)(CMainFrame& frame, UINT id, int code, void* extra, LRESULT* result);

// One feature's commands: the object whose table answers them (the frame's own tables, or a
// part's message map when no table is named), or a function that decides them by hand.
struct CommandRoute
{
    CCmdTarget* (*target)(CMainFrame& frame);
    const AFX_MSGMAP* (*table)();
    CommandDecider decide;
};

CCmdTarget* Frame(CMainFrame& f) { return &f; }
CCmdTarget* Gestures(CMainFrame& f) { return &f.m_gestures; }
CCmdTarget* Proxies(CMainFrame& f) { return &f.m_proxies; }
CCmdTarget* ExternalTools(CMainFrame& f) { return &f.m_externalTools; }
CCmdTarget* ShowHide(CMainFrame& f) { return &f.m_showHide; }

BOOL SkinCommand(CMainFrame& f, UINT id, int code, void* extra, LRESULT*)
{
    // The address bar's menu buttons and the skins menu.
    const bool skinCommand = (id >= ID_ADDRBAR_FILE_MENU && id <= ID_ADDRBAR_SKINS_MENU) ||
                             (id >= ID_SKIN_FIRST && id <= ID_SKIN_LAST);
    if (code != CN_COMMAND || !skinCommand) return FALSE;
    return extra == AFX_CMD_PROBE || DispatchSkinCommand(f, id);
}

// In the order the features are asked; the first that knows a command answers it.
const CommandRoute kCommandRoutes[] = {
    {Frame, FrameMessageTable, nullptr},
    {Frame, TabMenuCommandTable, nullptr},
    {Frame, TabCommandTable, nullptr},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.HandleAddressBarCommand(id, code, extra, r); }},
    {Frame, SessionCommandTable, nullptr},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.HandleFilterCommand(id, code, extra, r); }},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.HandleBarCommand(id, code, extra, r); }},
    {Frame, GroupCommandTable, nullptr},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.HandleFavoritesCommand(id, code, extra, r); }},
    {Frame, SideBarCommandTable, nullptr},
    {Frame, OptionsCommandTable, nullptr},
    {Frame, PageCommandTable, nullptr},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.HandleSearchCommand(id, code, extra, r); }},
    {Gestures, GestureCommandTable, nullptr},
    {Gestures, DragCommandTable, nullptr},
    {Proxies, nullptr, nullptr},
    {ExternalTools, nullptr, nullptr},
    {ShowHide, nullptr, nullptr},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.HandleToolsCommand(id, code, extra, r); }},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.PageTools().HandleCommand(id, code, extra, r); }},
    {nullptr, nullptr, [](CMainFrame& f, UINT id, int code, void* extra, LRESULT* r) { return f.CleanParts().HandleCommand(id, code, extra, r); }},
    {nullptr, nullptr, SkinCommand},
};

}  // namespace

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result) result = &ignored;
    for (const CommandRoute& route : kCommandRoutes) {
        try {
            BOOL handled;
            if (route.decide) {
                handled = route.decide(*this, nID, nCode, extra, result);
            } else {
                CCmdTarget* target = route.target(*this);
                handled = AfxDispatchCommand(target, route.table ? route.table() : target->GetMessageMap(), nID, nCode,
                                             extra, result);
            }
            if (handled) return TRUE;
        } catch (...) {
            // A command's failure ends that command quietly.
            return TRUE;
        }
    }
    return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, extra, result);
}
