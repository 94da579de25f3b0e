// Popup-filter page benchmark, in-process, best of three runs each: the page with 10,000
// entries in each of its two lists, shown (the page window created and its lists filled) and
// confirmed (rows back into the lists, without the file writer), beside two bare list views
// filled with LVM_INSERTITEMA and read with LVM_GETITEMTEXTA for the same 20,000 texts (goal
// at most 2x each).
#include "TestSupport.h"
#include "options/PopupDlg.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>

using namespace plenqtest;

namespace {

const int kEntries = 10000;
const int kRuns = 3;

// Best milliseconds per figure: 0 page shown, 1 page confirmed, 2 bare fill, 3 bare read; 1e30
// lets the first Keep always take its value.
double g_best[4] = {1e30, 1e30, 1e30, 1e30};

void Keep(int which, double ms) { g_best[which] = std::min(g_best[which], ms); }

}  // namespace

int main()
{
    // List view and bar classes must be registered before the page or the bare lists create their
    // controls.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    HMODULE resources = ProgramResources();
    if (!resources) {
        printf("bench_popuppage: the built program (PLENQ_DIST) is needed\n");
        return 1;
    }
    AfxSetResourceHandle(resources);
    CStringList filter, unfilter;
    std::vector<std::string> texts;
    for (int i = 0; i < kEntries; ++i) {
        char a[64], b[64];
        snprintf(a, sizeof a, "http://ads%05d.example.com/*", i);
        snprintf(b, sizeof b, "http://ok%05d.example.com/", i);
        filter.AddTail(a);
        unfilter.AddTail(b);
        texts.push_back(a);
        texts.push_back(b);
    }
    // A popup without WS_VISIBLE, so neither the page nor the bare lists are shown while timed.
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr, nullptr, nullptr);
    CWnd* parent = CWnd::FromHandle(host);
    for (int r = 0; r < kRuns; ++r) {
        // Fresh copies each run, since StoreLists writes the rows back into the lists the page
        // points at; each run then starts from the same 10,000 entries.
        CStringList popFilter, popUnFilter;
        for (POSITION p = filter.GetHeadPosition(); p;) popFilter.AddTail(filter.GetNext(p));
        for (POSITION p = unfilter.GetHeadPosition(); p;) popUnFilter.AddTail(unfilter.GetNext(p));
        CPopupDlg page;
        page.m_bKillListWin = 1;
        page.m_pPopFilter = &popFilter;
        page.m_pPopUnFilter = &popUnFilter;
        // Only Create is timed here; StoreLists is timed separately below.
        double t0 = NowMs();
        page.Create(IDD_POPUP_FILTER, parent);
        Keep(0, NowMs() - t0);
        t0 = NowMs();
        page.StoreLists();
        Keep(1, NowMs() - t0);
        if (popFilter.GetCount() != kEntries || popUnFilter.GetCount() != kEntries) printf("lists lost entries\n");
        page.DestroyWindow();

        // The bare list views: the same texts in and out.
        HWND lists[2];
        for (HWND& l : lists) {
            l = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 300, 200, host, nullptr, nullptr, nullptr);
            LVCOLUMNA column = {};
            column.mask = LVCF_WIDTH;
            column.cx = 275;
            SendMessageA(l, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
        }
        t0 = NowMs();
        // Redraw is turned off inside the timed span, since it is part of the bare fill's cost.
        for (HWND l : lists) SendMessageA(l, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < 2 * kEntries; ++i) {
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            // Row i / 2 of list i % 2: text 6 goes to row 3 of the first list and text 7 to row 3
            // of the second, so each list receives its rows in order.
            item.iItem = i / 2;
            item.pszText = (char*)texts[i].c_str();
            SendMessageA(lists[i % 2], LVM_INSERTITEMA, 0, (LPARAM)&item);
        }
        Keep(2, NowMs() - t0);
        t0 = NowMs();
        size_t bytes = 0;
        for (int i = 0; i < 2 * kEntries; ++i) {
            char text[1024] = "";
            LVITEMA item = {};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            // LVM_GETITEMTEXTA returns the number of characters copied; the sum gives the reads a
            // result that the check below uses.
            bytes += (size_t)SendMessageA(lists[i % 2], LVM_GETITEMTEXTA, (WPARAM)(i / 2), (LPARAM)&item);
        }
        Keep(3, NowMs() - t0);
        if (bytes == 0) printf("nothing read\n");
        for (HWND l : lists) DestroyWindow(l);
    }
    DestroyWindow(host);
    // Each page figure is divided by its bare counterpart: shown by fill, confirmed by read.
    printf("popup page, 2 x %d entries: shown %.1f ms beside bare fill %.1f ms (%.2fx, goal 2x); "
           "confirmed %.1f ms beside bare read %.1f ms (%.2fx, goal 2x)\n",
           kEntries, g_best[0], g_best[2], g_best[0] / g_best[2], g_best[1], g_best[3], g_best[1] / g_best[3]);
    return 0;
}
