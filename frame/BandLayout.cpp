// The rebar's band table and the band layout saved in section BandBar.
#include "frame/BandLayout.h"
#include "common/BarIds.h"
#include "frame/MainFrame.h"
#include <algorithm>
#include "res/resource.h"

namespace {
const char kBandBar[] = "BandBar";
// The styles of the default layout: break, fixed bitmap, chevron (545); break, fixed
// bitmap (33); break, hidden, fixed bitmap, chevron (553).
const UINT kStyleTabStrip = RBBS_BREAK | RBBS_FIXEDBMP | RBBS_USECHEVRON;
const UINT kStyleAddressBar = RBBS_BREAK | RBBS_FIXEDBMP;
const UINT kStyleHiddenBar = RBBS_BREAK | RBBS_HIDDEN | RBBS_FIXEDBMP | RBBS_USECHEVRON;
}  // namespace

const BandRow kDefaultBandTable[kBandCount] = {
    {0, ID_VIEW_TABBAR, kStyleTabStrip, 100},
    {1, ID_VIEW_ADDRESSBAR, kStyleAddressBar, 100},
    {2, ID_VIEW_LINKS, kStyleHiddenBar, 100},
    {3, ID_VIEW_FAVBAR, kStyleHiddenBar, 100},
    {4, ID_VIEW_EXTOOLS, kStyleHiddenBar, 100},
};

BandRow g_bandTable[kBandCount] = {
    {0, ID_VIEW_TABBAR, kStyleTabStrip, 100},
    {1, ID_VIEW_ADDRESSBAR, kStyleAddressBar, 100},
    {2, ID_VIEW_LINKS, kStyleHiddenBar, 100},
    {3, ID_VIEW_FAVBAR, kStyleHiddenBar, 100},
    {4, ID_VIEW_EXTOOLS, kStyleHiddenBar, 100},
};

int ReadSavedBands(SavedBand* saved, int max)
{
    if (!saved || max <= 0) return 0;
    if (max > kMaxSavedBands) max = kMaxSavedBands;
    int count = 0;
    for (int i = 0; i < max; ++i) {
        CString key;
        key.Format("band%d", i);
        int id = (int)AfxGetApp()->GetProfileInt(kBandBar, key, 0);
        if (id <= 0) break;
        key.Format("size%d", i);
        int width = (int)AfxGetApp()->GetProfileInt(kBandBar, key, 100);
        key.Format("style%d", i);
        UINT style = AfxGetApp()->GetProfileInt(kBandBar, key, 0);
        saved[count].nID = (UINT)id;
        saved[count].nWidth = width < 0 ? 0 : width;  // a negative width means the bar's own
        saved[count].nStyle = style;
        ++count;
    }
    return count;
}

void BuildBandTable(BandRow* table, const SavedBand* saved, int count)
{
    if (!table) return;
    struct Slot
    {
        BandRow row;
        bool fromSaved;
        int defaultIndex;
    } slots[kBandCount];
    for (int i = 0; i < kBandCount; ++i) slots[i] = {kDefaultBandTable[i], false, i};
    for (int i = 0; saved && i < count; ++i) {
        for (Slot& slot : slots) {
            if (slot.row.nID != saved[i].nID) continue;
            slot.row.nOrder = i;
            slot.row.nStyle = saved[i].nStyle;
            slot.row.nWidth = saved[i].nWidth;
            slot.fromSaved = true;
        }
    }
    // Sort by the claimed place; renumbering afterwards gives every band one place.
    std::stable_sort(slots, slots + kBandCount, [](const Slot& a, const Slot& b) {
        if (a.row.nOrder != b.row.nOrder) return a.row.nOrder < b.row.nOrder;
        if (a.fromSaved != b.fromSaved) return a.fromSaved;
        return a.defaultIndex < b.defaultIndex;
    });
    for (int i = 0; i < kBandCount; ++i) {
        slots[i].row.nOrder = i;
        table[slots[i].defaultIndex] = slots[i].row;
    }
}

void RestoreBandTable(BandRow* table)
{
    SavedBand saved[kMaxSavedBands];
    int count = ReadSavedBands(saved, kMaxSavedBands);
    BuildBandTable(table, saved, count);
}

const BandRow* FindBandByOrder(const BandRow* table, int order)
{
    if (!table) return nullptr;
    for (int i = 0; i < kBandCount; ++i)
        if (table[i].nOrder == order) return &table[i];
    return nullptr;
}

// ---- The frame's bands ---------------------------------------------------------------------

CWnd* CMainFrame::GetBandBar(UINT id)
{
    switch (id) {
    case ID_VIEW_TABBAR: return &m_wndTab;
    case ID_VIEW_ADDRESSBAR: return &m_wndAddressBar;
    case ID_VIEW_LINKS: return &m_wndLinksBar;
    case ID_VIEW_FAVBAR: return &m_wndFavoritesBar;
    case ID_VIEW_EXTOOLS: return &m_wndExternalBar;
    case ID_VIEW_MENUBAR: return &m_wndMenuBar;
    case kStatusBarId: return &m_wndStatusBar;
    default: return nullptr;  // 32870 and unknown ids: no bar
    }
}

void CMainFrame::RestoreBandLayout()
{
    RestoreBandTable(g_bandTable);
    CReBarCtrl& rebar = m_wndReBar.GetReBarCtrl();
    CMenu* menu = GetMainMenu();
    // The rebar lays its bands out once, when all are in, not after every insert.
    rebar.SendMessage(WM_SETREDRAW, FALSE);
    for (int order = 0; order < kBandCount; ++order) {
        const BandRow* row = FindBandByOrder(g_bandTable, order);
        if (!row) continue;
        CWnd* bar = GetBandBar(row->nID);
        if (!bar || !bar->GetSafeHwnd()) continue;

        // A band saved hidden starts with its bar hidden, and the other way round: the
        // rebar keeps each band in step with its bar.
        bool hidden = (row->nStyle & RBBS_HIDDEN) != 0;
        bar->ShowWindow(hidden ? SW_HIDE : SW_SHOWNOACTIVATE);
        // Locked bars come in without their grippers, so that the lock changes nothing later.
        const DWORD style = m_bToolbarsLocked ? BandStyleForLock(row->nStyle, TRUE) : row->nStyle;
        if (!m_wndReBar.AddBar(bar, nullptr, nullptr, style)) continue;

        REBARBANDINFOA band = {};
        band.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE | RBBIM_ID;
        band.fStyle = style;
        band.wID = row->nID;
        int width = 0, height = 0, right = 0;
        CToolBar* toolBar = dynamic_cast<CToolBar*>(bar);
        if (toolBar && toolBar->GetCount() > 0) {
            RECT last;
            toolBar->GetItemRect(toolBar->GetCount() - 1, &last);
            right = last.right;
            width = row->nWidth ? row->nWidth : right;
            height = toolBar->GetToolBarCtrl().GetButtonSize().cy;
            if (height < 15) height = 24;
        } else {
            RECT r;
            bar->GetWindowRect(&r);
            right = r.right - r.left;
            width = row->nWidth ? row->nWidth : right;
            height = r.bottom - r.top;
            if (height < 22) height = 22;
        }
        band.cxMinChild = 0;
        band.cx = (UINT)width;
        band.cxIdeal = (UINT)right;
        band.cyMinChild = (UINT)height;
        if (row->nID == ID_VIEW_ADDRESSBAR && toolBar) {
            SIZE button = toolBar->GetToolBarCtrl().GetButtonSize();
            band.cxMinChild = (UINT)(150 + button.cx * toolBar->GetCount());
            band.cyMinChild = 28;
        } else if (row->nID == ID_VIEW_TABBAR) {
            band.cyMinChild = (UINT)TabStripHeight(m_options.m_bFullScreen != 0);
        } else if (row->nID == ID_VIEW_EXTOOLS) {
            band.cyMinChild = 22;
        }
        // The band just added is the last one, whatever bars were skipped before it.
        int index = (int)rebar.GetBandCount() - 1;
        rebar.SetBandInfo(index, &band);
        // The rebar shows a band's bar when it takes it in; a hidden band hides it again.
        if (hidden) rebar.ShowBand(index, FALSE);

        if (menu && menu->m_hMenu)
            menu->CheckMenuItem(row->nID, MF_BYCOMMAND | (hidden ? MF_UNCHECKED : MF_CHECKED));
    }
    rebar.SendMessage(WM_SETREDRAW, TRUE);
    RecalcLayout();
}

void CMainFrame::SaveBandLayout()
{
    if (!m_wndReBar.GetSafeHwnd()) return;
    CReBarCtrl& rebar = m_wndReBar.GetReBarCtrl();
    int count = (int)rebar.GetBandCount();
    CString key;
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band = {};
        band.fMask = RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE;
        if (!rebar.GetBandInfo(i, &band)) continue;
        key.Format("band%d", i);
        AfxGetApp()->WriteProfileInt(kBandBar, key, (int)band.wID);
        key.Format("size%d", i);
        AfxGetApp()->WriteProfileInt(kBandBar, key, (int)band.cx);
        key.Format("style%d", i);
        AfxGetApp()->WriteProfileInt(kBandBar, key, (int)band.fStyle);
    }
    key.Format("band%d", count);
    AfxGetApp()->WriteProfileInt(kBandBar, key, 0);
}

void CMainFrame::ApplyToolbarLock()
{
    if (!m_wndReBar.GetSafeHwnd()) return;
    CReBarCtrl& rebar = m_wndReBar.GetReBarCtrl();
    int count = (int)rebar.GetBandCount();
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band = {};
        band.fMask = RBBIM_STYLE;
        if (!rebar.GetBandInfo(i, &band)) continue;
        const UINT style = BandStyleForLock(band.fStyle, m_bToolbarsLocked);
        // Every changed band lays the rebar out again: an unchanged one is left alone.
        if (style == band.fStyle) continue;
        band.fStyle = style;
        band.fMask = RBBIM_STYLE;
        rebar.SetBandInfo(i, &band);
    }
}

DWORD BandStyleForLock(DWORD style, BOOL locked)
{
    if (locked) return (style | RBBS_NOGRIPPER) & ~(DWORD)RBBS_GRIPPERALWAYS;
    return (style | RBBS_GRIPPERALWAYS) & ~(DWORD)RBBS_NOGRIPPER;
}

