// The undo-close ring's commands and menu: reopening the newest page (Alt+Z) or a page picked
// from the Undo Close submenu, clearing the ring, and the page manager's commands.
#include "session/UndoCloseRing.h"
#include "session/PageManagerDlg.h"
#include "session/SessionFiles.h"
#include "controls/OwnerDrawMenu.h"
#include "frame/Messages.h"
#include "res/session_res.h"
#include "tabs/OpenTabRequest.h"
#include <cstring>
#include "frame/CommandRoute.h"

namespace {

// The Undo Close submenu: item 8 of the main menu's third popup; its first three items are
// fixed (33138, 32975 and a separator), the pages follow.
const int kViewPopupPosition = 2;
const int kUndoClosePosition = 8;
const int kFixedUndoItems = 3;

}  // namespace

const AFX_MSGMAP* SessionCommandTable()
{
    typedef CMainFrame ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_COMMAND(ID_UNDO_CLOSE, OnUndoClose)
        ON_UPDATE_COMMAND_UI(ID_UNDO_CLOSE, OnUpdateUndoClose)
        ON_COMMAND_RANGE(ID_UNDO_CLOSE_FIRST, ID_UNDO_CLOSE_LAST, OnUndoCloseItem)
        ON_COMMAND(ID_CLEAN_UNDO_CLOSE, OnCleanUndoClose)
        ON_COMMAND(ID_PAGE_MANAGER, OnPageManager)
        ON_COMMAND(ID_PAGE_MANAGER_TABS, OnPageManagerTabs)
        ON_COMMAND(ID_PAGE_MANAGER_CLOSED, OnPageManagerClosed)
        {0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// ---- The ring ------------------------------------------------------------------------------

BOOL IsUsedRingSlot(const UndoCloseRing& ring, int slot)
{
    if (slot < 0 || slot >= UndoCloseRing::kSlots) return FALSE;
    return (slot - ring.nHead + UndoCloseRing::kSlots) % UndoCloseRing::kSlots < ring.Count();
}

BOOL TakeRingSlot(UndoCloseRing& ring, int slot, CString* url, CString* title)
{
    if (!IsUsedRingSlot(ring, slot)) return FALSE;
    if (url) *url = ring.strUrl[slot];
    if (title) *title = ring.strTitle[slot];
    // The later pages move one slot back, closing the gap.
    int to = slot;
    for (int from = (slot + 1) % UndoCloseRing::kSlots; from != ring.nTail; from = (from + 1) % UndoCloseRing::kSlots) {
        ring.strUrl[to] = ring.strUrl[from];
        ring.strTitle[to] = ring.strTitle[from];
        to = from;
    }
    ring.nTail = PreviousRingSlot(ring.nTail);
    ring.strUrl[ring.nTail].Empty();
    ring.strTitle[ring.nTail].Empty();
    return TRUE;
}

void ClearRing(UndoCloseRing& ring)
{
    for (int slot = 0; slot < UndoCloseRing::kSlots; ++slot) {
        ring.strUrl[slot].Empty();
        ring.strTitle[slot].Empty();
    }
    ring.nHead = ring.nTail = 0;
}

// ---- The menu ------------------------------------------------------------------------------

HMENU CMainFrame::GetUndoCloseMenu()
{
    CMenu* main = GetMainMenu();
    HMENU menu = main ? main->GetSafeHmenu() : nullptr;
    HMENU view = menu ? ::GetSubMenu(menu, kViewPopupPosition) : nullptr;
    return view ? ::GetSubMenu(view, kUndoClosePosition) : nullptr;
}

void CMainFrame::BuildUndoCloseMenu()
{
    try {
        HMENU popup = GetUndoCloseMenu();
        if (popup) {
            FreeOwnerDrawMenuItems(popup, kFixedUndoItems);
            while (::GetMenuItemCount(popup) > kFixedUndoItems)
                if (!::DeleteMenu(popup, kFixedUndoItems, MF_BYPOSITION)) break;
            const UndoCloseRing& ring = m_tabs.UndoClosed();
            for (int slot = ring.nTail; slot != ring.nHead;) {
                slot = PreviousRingSlot(slot);
                CString text = ring.strTitle[slot];
                if (text.IsEmpty()) text = ring.strUrl[slot];
                CutMenuText(text);
                if (text.IsEmpty()) text = "about:blank";
                COwnerDrawMenuItem* item = new COwnerDrawMenuItem;
                item->m_nID = ID_UNDO_CLOSE_FIRST + slot;
                SetOwnerDrawItemText(text, item);
                if (!::AppendMenuA(popup, MF_OWNERDRAW, item->m_nID, (LPCSTR)item)) delete item;
            }
        }
    } catch (...) {
    }
    // Every rebuild rewrites LastClose.ini, on a worker.
    try {
        StartSaveClosedPages();
    } catch (...) {
    }
}

// ---- Commands ------------------------------------------------------------------------------

void CMainFrame::ReopenClosedPage(const CString& url)
{
    if (url.IsEmpty()) return;
    OpenTabRequest request;
    request.strText = url;
    OpenUrlInNewTab(request);
}

void CMainFrame::OnUndoClose()
{
    UndoCloseRing& ring = m_tabs.UndoClosed();
    if (ring.IsEmpty()) return;
    // The newest page; one without an address goes too, so that the next Alt+Z reaches the
    // page before it.
    CString url;
    TakeRingSlot(ring, PreviousRingSlot(ring.nTail), &url, nullptr);
    ReopenClosedPage(url);
    BuildUndoCloseMenu();
}

void CMainFrame::OnUpdateUndoClose(CCmdUI* ui)
{
    if (ui) ui->Enable(!m_tabs.UndoClosed().IsEmpty());
}

void CMainFrame::OnUndoCloseItem(UINT id)
{
    // Pages can send command ids: a slot that holds no page does nothing.
    CString url;
    if (!TakeRingSlot(m_tabs.UndoClosed(), (int)id - ID_UNDO_CLOSE_FIRST, &url, nullptr)) return;
    ReopenClosedPage(url);
    BuildUndoCloseMenu();
}

void CMainFrame::OnCleanUndoClose()
{
    ClearRing(m_tabs.UndoClosed());
    BuildUndoCloseMenu();
    SaveClosedPages();
}

void CMainFrame::OnPageManager() { ShowPageManagerAt(CPageManagerDlg::kLastVisit); }
void CMainFrame::OnPageManagerTabs() { ShowPageManagerAt(CPageManagerDlg::kOpenTabs); }
void CMainFrame::OnPageManagerClosed() { ShowPageManagerAt(CPageManagerDlg::kClosedInMemory); }
void CMainFrame::ShowPageManager() { ShowPageManagerAt(CPageManagerDlg::kLastVisit); }

void CMainFrame::ShowPageManagerAt(int page)
{
    CPageManagerDlg dlg(this, page);
    dlg.DoModal();
}

