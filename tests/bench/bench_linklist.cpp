// Link list benchmark: the list filled from a fake page of 10,000 links (the links read from
// the page, the rows made and sorted) and filtered once, beside a bare report list given the
// same rows and one LVM_SORTITEMS. Goal: within 3x.
#include "platform/Afx.h"
#include "FakeBrowser.h"
#include "HostWindow.h"
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "app/PlenqExplorerApp.h"
#include "frame/MainFrame.h"
#include "res/options_res.h"
#include "pagetools/LinkList.h"
#include "frame/hosts/ToolsFrame.h"
#include "view/PlenqExplorerView.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace plenqtest;

namespace {

// The same count sizes the fake page and the bare list, and the exit code passes only if the link
// list read back exactly this many rows.
const int kLinks = 10000;

// Titles of the bare list's rows, indexed by each row's lParam so that CompareRows can find a
// row's title; cleared before each run and refilled inside the timed part.
std::vector<std::string> g_titles;

// Compares two rows' titles by string, ignoring case, so "Link10" sorts before "Link2" ('1' <
// '2'), as any text sort would.
int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM)
{
    return _stricmp(g_titles[(size_t)a].c_str(), g_titles[(size_t)b].c_str());
}

}  // namespace

int main()
{
    FakeBrowserSuite::SetUp();
    if (!FakeBrowserSuite::Ok()) return 1;
    AfxSetResourceHandle(ProgramResources());
    TempFolder dir;
    theApp.SetProfilePath((dir.Path() + "PlenqExplorer.ini").c_str());
    TabsOnlyFrame* frame = TabsOnlyFrame::CreateShown("bench");
    if (!frame || !frame->OpenUrlInNewTab(PageTabRequest("http://links.test/"))) return 1;
    // The condition never holds, so the pump runs to its limit of 100, giving the new tab time
    // before its view is taken.
    PumpUntil([] { return false; }, 100);
    CPlenqExplorerView* view = frame->GetActivePageView();
    if (!view) return 1;
    // at(0) takes the first fake browser window below the view and throws if there is none.
    FakeBrowserDriver fake(FakeBrowserDriver::FindBelow(view->m_hWnd).at(0));
    std::wstring text;
    // Each link's text is its title plus a space, matching the page text; hosts cycle over 97
    // sites, so link 5, 102 and 199 all go to site5.
    for (int i = 0; i < kLinks; ++i) text += L"Link" + std::to_wstring(i) + L" ";
    fake.Command(L"pagetext", {text});
    for (int i = 0; i < kLinks; ++i)
        fake.Command(L"link", {L"http://site" + std::to_wstring(i % 97) + L".test/p" + std::to_wstring(i),
                               L"Link" + std::to_wstring(i) + L" "});

    const int kRuns = 3;
    double baseline = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        CListCtrl plain;
        RECT rc = {0, 0, 600, 400};
        CWnd host;
        // A fresh host each run; destroying it at the end of the run takes the list with it.
        if (!CreateHostWindow(host, "plain", WS_OVERLAPPEDWINDOW, 0, 0, 620, 420)) return 1;
        plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, rc, &host, 101);
        plain.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        plain.InsertColumn(0, "Title", LVCFMT_LEFT, 150);
        plain.InsertColumn(1, "URL", LVCFMT_LEFT, 400);
        g_titles.clear();
        // Timing starts after the columns, so only the inserts and the one sort count.
        double t0 = NowMs();
        for (int i = 0; i < kLinks; ++i) {
            g_titles.push_back("Link" + std::to_string(i));
            std::string url = "http://site" + std::to_string(i % 97) + ".test/p" + std::to_string(i);
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<char*>(g_titles.back().c_str());
            item.lParam = i;
            int row = plain.InsertItem(&item);
            plain.SetItemText(row, 1, url.c_str());
        }
        plain.SortItems(CompareRows, 0);
        baseline = std::min(baseline, NowMs() - t0);
        host.DestroyWindow();
    }

    double fill = 1e9;
    int rows = 0, shown = 0;
    for (int run = 0; run < kRuns; ++run) {
        double t0 = NowMs();
        frame->SendMessage(WM_COMMAND, ID_LINK_LIST);
        CLinkListDlg* dlg = frame->ToolParts().links.Window();
        if (!dlg) return 1;
        // Rows are counted before filtering, as the number of links read; the count after FillRows
        // is the filtered figure.
        rows = dlg->m_list.GetItemCount();
        dlg->FillRows("site5", TRUE);
        fill = std::min(fill, NowMs() - t0);
        shown = dlg->m_list.GetItemCount();
    }
    printf("bench_linklist (%d links on a fake page)\n", kLinks);
    printf("  baseline (%d rows into a bare list, one LVM_SORTITEMS):       %8.1f ms\n", kLinks, baseline);
    printf("  link list (read %d links, filled, filtered to %d rows):    %8.1f ms  %5.2fx  goal <= 3x\n", rows, shown,
           fill, fill / baseline);
    frame->DestroyWindow();
    PumpUntil([] { return false; }, 10);
    FakeBrowserSuite::TearDown();
    return rows == kLinks ? 0 : 1;
}
