/*
 * Routes commands and window messages through chained message-map tables, and lets update handlers
 * set the state of the element behind a command. AfxDispatchCommand walks a target's own map, then
 * each base map through baseMap, and stops at the first entry that takes the command.
 * DispatchWindowMessage does the same for plain window messages. CCmdUI::DoUpdate first routes
 * CN_UPDATE_COMMAND_UI with itself as extra. When nothing touched the enable state, it probes with
 * AFX_CMD_PROBE whether a command handler exists and enables or disables the element to match.
 */
#include "Wnd.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The all-zero entry ends every entry walk, which stops at a null thunk. The null baseMap ends
    // the chain, so this is the root map every derived chain reaches last.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL AfxDispatchCommand(CCmdTarget* target, const AFX_MSGMAP* map, UINT nID, int nCode, void* extra,
                        LRESULT* result)
{
    // Handlers read id, code and extra from these arguments, and wParam is rebuilt as WM_COMMAND
    // would carry it.
    AFX_MSGARGS a = {WM_COMMAND, MAKEWPARAM(nID, nCode), 0, nID, (UINT)nCode, extra, result};
    for (; map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->entries; e->thunk; ++e) {
            if (e->message != WM_COMMAND || e->code != (UINT)nCode) continue;
            // The id range is inclusive, so a single-id entry has id equal to lastId.
            if (nID < e->id || nID > e->lastId) continue;
            if (e->kind == AfxEntry_UpdateUI) {
                CCmdUI* ui = (CCmdUI*)extra;
                // A probe never runs update handlers, and an update entry without a CCmdUI is
                // passed over.
                if (!ui || extra == AFX_CMD_PROBE) continue;
                ui->m_bContinueRouting = FALSE;
                e->thunk(target, a);
                // A handler that called ContinueRouting lets the walk go on to later entries and
                // base maps.
                if (ui->m_bContinueRouting) continue;
                return TRUE;
            }
            if (nCode == (int)CN_UPDATE_COMMAND_UI) continue;
            if (extra == AFX_CMD_PROBE) return TRUE;  // only asking whether a handler exists
            LRESULT r = e->thunk(target, a);
            // A CommandEx handler that returns zero declines, and the search goes on.
            if (e->kind == AfxEntry_CommandEx && !r) continue;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* extra, LRESULT* result)
{
    return AfxDispatchCommand(this, GetMessageMap(), nID, nCode, extra, result);
}

BOOL CCmdTarget::DispatchWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == 0) return FALSE;
    AFX_MSGARGS a = {message, wParam, lParam, 0, 0, nullptr, result};
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->entries; e->thunk; ++e) {
            // Only plain message entries answer here, and the thunk's value becomes the message
            // result.
            if (e->message != message || e->kind != AfxEntry_Message) continue;
            *result = e->thunk(this, a);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- CCmdUI -------------------------------------------------------------------------------

void CCmdUI::Enable(BOOL on)
{
    // DoUpdate clears this flag before routing and reads it afterwards to learn whether a handler
    // set the enable state.
    m_bEnableChanged = TRUE;
    if (m_pOther) {
        // A toolbar button (the toolbar is the "other" window) or a plain window.
        HWND h = m_pOther->m_hWnd;
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof cls);
        // Toolbar buttons share the toolbar's window, so the button is picked by m_nID; any other
        // window is enabled as a whole.
        if (lstrcmpiA(cls, TOOLBARCLASSNAMEA) == 0) ::SendMessageA(h, TB_ENABLEBUTTON, m_nID, MAKELONG(on ? 1 : 0, 0));
        else ::EnableWindow(h, on);
    }
}

void CCmdUI::SetCheck(int check)
{
    if (m_pOther) {
        HWND h = m_pOther->m_hWnd;
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof cls);
        if (lstrcmpiA(cls, TOOLBARCLASSNAMEA) == 0) ::SendMessageA(h, TB_CHECKBUTTON, m_nID, MAKELONG(check ? 1 : 0, 0));
        else ::SendMessageA(h, BM_SETCHECK, (WPARAM)check, 0);
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const char* text)
{
    if (m_pOther) ::SetWindowTextA(m_pOther->m_hWnd, text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target) return FALSE;
    m_bEnableChanged = FALSE;
    LRESULT r = 0;
    BOOL handled = target->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, &r);
    // The element is enabled only if a command handler exists, and only when no update handler ran
    // and none changed the enable state.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // Enabled when a command handler exists even without an update handler.
        LRESULT r2 = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, AFX_CMD_PROBE, &r2));
    }
    return handled;
}
