/*
 * Routes the frame's save, send and automatic-save commands to the owned parts. Only
 * ID_AUTO_SAVE_ALL is claimed for menu updates, and its update rebuilds the save submenu's
 * categories. The listed ids and the whole category range are claimed as commands. A probe with
 * AFX_CMD_PROBE is answered without acting.
 */
#include "tools/PageTools.h"
#include "res/pagetools_res.h"
#include "view/PlenqExplorerView.h"

BOOL CPageTools::HandleCommand(UINT id, int code, void* extra, LRESULT* result)
{
    if (result) *result = 0;
    const bool category = id >= ID_SAVE_CATEGORY_FIRST && id <= ID_SAVE_CATEGORY_LAST;
    if (code == (int)CN_UPDATE_COMMAND_UI) {
        // A probe of ID_AUTO_SAVE_ALL returns TRUE without rebuilding the menu. Every other id
        // returns FALSE here.
        if (id != ID_AUTO_SAVE_ALL || extra == AFX_CMD_PROBE) return id == ID_AUTO_SAVE_ALL;
        try {
            // Failures while rebuilding are swallowed, so the item is still enabled.
            m_autoSave.UpdateSortSaveMenu();
        } catch (...) {
        }
        if (CCmdUI* ui = (CCmdUI*)extra) ui->Enable(TRUE);
        return TRUE;
    }
    if (code != CN_COMMAND) return FALSE;
    switch (id) {
    case ID_SAVE_WHOLE_CONTENT:
    case ID_SAVE_PAGE_AS_PICTURE:
    case ID_SEND_PAGE_BY_EMAIL:
    case ID_SEND_LINK_BY_EMAIL:
    case ID_AUTO_SAVE_CURRENT:
    case ID_AUTO_SAVE_ALL:
    case ID_AUTO_SORT_SAVE:
    case ID_VIEW_SAVE_AS:
        break;
    default:
        // Ids outside the list are claimed only when they fall in the category range. The default
        // branch below passes them to OnSaveToCategory.
        if (!category) return FALSE;
    }
    if (extra == AFX_CMD_PROBE) return TRUE;
    switch (id) {
    case ID_SAVE_WHOLE_CONTENT: m_saveSend.OnSaveWholeContent(); break;
    case ID_SAVE_PAGE_AS_PICTURE: m_saveSend.OnSavePageAsPicture(); break;
    case ID_SEND_PAGE_BY_EMAIL: m_saveSend.OnSendPageByEmail(); break;
    case ID_SEND_LINK_BY_EMAIL: m_saveSend.OnSendLinkByEmail(); break;
    case ID_AUTO_SAVE_CURRENT: m_autoSave.OnAutoSaveCurrent(); break;
    case ID_AUTO_SAVE_ALL: m_autoSave.OnAutoSaveAll(); break;
    case ID_AUTO_SORT_SAVE: m_autoSave.OnAutoSortSave(); break;
    case ID_VIEW_SAVE_AS:
        // The save menu's and the key's Save As is the active tab view's.
        if (CPlenqExplorerView* view = m_pHost->ActiveView()) view->SendMessage(WM_COMMAND, ID_VIEW_SAVE_AS);
        break;
    default: m_autoSave.OnSaveToCategory(id); break;
    }
    return TRUE;
}
