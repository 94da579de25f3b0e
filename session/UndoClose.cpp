// The undo-close ring's commands and menu: reopening the newest page (Alt+Z) or a page picked
// from the Undo Close submenu, clearing the ring, and the page manager's commands.
#include "session/Sessions.h"
#include "tabs/UndoCloseRing.h"
#include "session/PageManagerDlg.h"
#include "session/SessionFiles.h"
#include "common/FrameSeam.h"
#include "controls/OwnerDrawMenu.h"
#include "res/session_res.h"
#include "res/clean_res.h"
#include "view/OpenTabRequest.h"
#include <cstring>
#include "common/Guard.h"

namespace {

// The Undo Close submenu: item 8 of the main menu's third popup; its first three items are
// fixed (33138, 32975 and a separator), the pages follow.
const int kViewPopupPosition = 2;
const int kUndoClosePosition = 8;
const int kFixedUndoItems = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CSessions, CCmdTarget)
    ON_COMMAND(ID_UNDO_CLOSE, OnUndoClose)
    ON_UPDATE_COMMAND_UI(ID_UNDO_CLOSE, OnUpdateUndoClose)
    ON_COMMAND_RANGE(ID_UNDO_CLOSE_FIRST, ID_UNDO_CLOSE_LAST, OnUndoCloseItem)
    ON_COMMAND(ID_CLEAN_UNDO_CLOSE, OnCleanUndoClose)
    ON_COMMAND(ID_PAGE_MANAGER, OnPageManager)
    ON_COMMAND(ID_PAGE_MANAGER_TABS, OnPageManagerTabs)
    ON_COMMAND(ID_PAGE_MANAGER_CLOSED, OnPageManagerClosed)
END_MESSAGE_MAP()

// ---- The menu ------------------------------------------------------------------------------

HMENU CSessions::GetUndoCloseMenu()
{
    CMenu* main = m_frame.GetMainMenu();
    HMENU menu = main ? main->GetSafeHmenu() : nullptr;
    HMENU view = menu ? ::GetSubMenu(menu, kViewPopupPosition) : nullptr;
    return view ? ::GetSubMenu(view, kUndoClosePosition) : nullptr;
}

void CSessions::BuildUndoCloseMenu()
{
    Guarded("CSessions::BuildUndoCloseMenu", [&] {
        HMENU popup = GetUndoCloseMenu();
        if (popup) {
            FreeOwnerDrawMenuItems(popup, kFixedUndoItems);
            while (::GetMenuItemCount(popup) > kFixedUndoItems)
                if (!::DeleteMenu(popup, kFixedUndoItems, MF_BYPOSITION)) break;
            const UndoCloseRing& ring = m_host.ClosedPages();
            for (int slot = ring.nTail; slot != ring.nHead;) {
                slot = PreviousRingSlot(slot);
                CString text = ring.strTitle[slot];
                if (text.IsEmpty()) text = ring.strUrl[slot];
                m_frame.CutMenuText(text);
                if (text.IsEmpty()) text = "about:blank";
                COwnerDrawMenuItem* item = new COwnerDrawMenuItem;
                item->m_nID = ID_UNDO_CLOSE_FIRST + slot;
                SetOwnerDrawItemText(text, item);
                if (!::AppendMenuA(popup, MF_OWNERDRAW, item->m_nID, (LPCSTR)item)) delete item;
            }
        }
    });
    // Every rebuild rewrites LastClose.ini, on a worker.
    Guarded("CSessions::BuildUndoCloseMenu", [&] {
        StartSaveClosedPages();
    });
}

// ---- Commands ------------------------------------------------------------------------------

void CSessions::ReopenClosedPage(const CString& url)
{
    if (url.IsEmpty()) return;
    OpenTabRequest request;
    request.strText = url;
    m_frame.OpenUrlInNewTab(request);
}

void CSessions::OnUndoClose()
{
    UndoCloseRing& ring = m_host.ClosedPages();
    if (ring.IsEmpty()) return;
    // The newest page; one without an address goes too, so that the next Alt+Z reaches the
    // page before it.
    CString url;
    TakeRingSlot(ring, PreviousRingSlot(ring.nTail), &url, nullptr);
    ReopenClosedPage(url);
    BuildUndoCloseMenu();
}

void CSessions::OnUpdateUndoClose(CCmdUI* ui)
{
    if (ui) ui->Enable(!m_host.ClosedPages().IsEmpty());
}

void CSessions::OnUndoCloseItem(UINT id)
{
    // Pages can send command ids: a slot that holds no page does nothing.
    CString url;
    if (!TakeRingSlot(m_host.ClosedPages(), (int)id - ID_UNDO_CLOSE_FIRST, &url, nullptr)) return;
    ReopenClosedPage(url);
    BuildUndoCloseMenu();
}

void CSessions::OnCleanUndoClose()
{
    ClearRing(m_host.ClosedPages());
    BuildUndoCloseMenu();
    SaveClosedPages();
}

void CSessions::OnPageManager() { ShowPageManagerAt(CPageManagerDlg::kLastVisit); }
void CSessions::OnPageManagerTabs() { ShowPageManagerAt(CPageManagerDlg::kOpenTabs); }
void CSessions::OnPageManagerClosed() { ShowPageManagerAt(CPageManagerDlg::kClosedInMemory); }
void CSessions::ShowPageManager() { ShowPageManagerAt(CPageManagerDlg::kLastVisit); }

void CSessions::ShowPageManagerAt(int page)
{
    CPageManagerDlg dlg(this, page);
    dlg.DoModal();
}

