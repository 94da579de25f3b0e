/*
 * Sends the frame's page-saving commands to the part that carries them out. Most go straight to a
 * method of the save-and-send part or the automatic-save part. Save As is handed on to the active
 * tab's view.
 */
#include "pagetools/PageTools.h"
#include "res/pagetools_res.h"
#include "view/PlenqExplorerView.h"
#include "common/Guard.h"

BEGIN_MESSAGE_MAP(CPageTools, CCmdTarget)
    ON_COMMAND(ID_SAVE_WHOLE_CONTENT, m_saveSend.OnSaveWholeContent)
    ON_COMMAND(ID_SAVE_PAGE_AS_PICTURE, m_saveSend.OnSavePageAsPicture)
    ON_COMMAND(ID_SEND_PAGE_BY_EMAIL, m_saveSend.OnSendPageByEmail)
    ON_COMMAND(ID_SEND_LINK_BY_EMAIL, m_saveSend.OnSendLinkByEmail)
    ON_COMMAND(ID_AUTO_SAVE_CURRENT, m_autoSave.OnAutoSaveCurrent)
    ON_UPDATE_COMMAND_UI(ID_AUTO_SAVE_ALL, OnUpdateAutoSaveAll)
    ON_COMMAND(ID_AUTO_SAVE_ALL, m_autoSave.OnAutoSaveAll)
    ON_COMMAND(ID_AUTO_SORT_SAVE, m_autoSave.OnAutoSortSave)
    ON_COMMAND_RANGE(ID_SAVE_CATEGORY_FIRST, ID_SAVE_CATEGORY_LAST, OnSaveToCategory)
    ON_COMMAND(ID_VIEW_SAVE_AS, OnViewSaveAs)
END_MESSAGE_MAP()

void CPageTools::OnUpdateAutoSaveAll(CCmdUI* ui)
{
    try {
        // Rebuilding the category submenu may throw. The error is reported and the update goes on,
        // so the item is still enabled below.
        m_autoSave.UpdateSortSaveMenu();
    } catch (...) {
        // The submenu stays as it was; the item is still offered.
        ReportCurrentException("CPageTools::OnUpdateAutoSaveAll");
    }
    ui->Enable(TRUE);
}

// Every ID in the category range arrives here and is passed on unchanged; the part works out the
// category from it.
void CPageTools::OnSaveToCategory(UINT id) { m_autoSave.OnSaveToCategory(id); }

void CPageTools::OnViewSaveAs()
{
    // With no active tab the command does nothing. Otherwise the view handles Save As with its own
    // command handler.
    if (CPlenqExplorerView* view = m_pHost->ActiveView()) view->SendMessage(WM_COMMAND, ID_VIEW_SAVE_AS);
}
