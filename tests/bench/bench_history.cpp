// History panel benchmark: the tree built from 10,000 URL-history entries over 300 sites and
// the last four weeks (a store in memory, the clock fixed), beside 10,000 plain inserts into
// the same kind of tree, under one folded item as the pages go under folded sites (at the
// root, where every insert lays out a visible line, the plain inserts take several times
// longer). Goal: the build within 5x of the plain inserts.
#include "platform/Afx.h"
#include "FakeUrlHistory.h"
#include "HostWindow.h"
#include "TestSupport.h"
#include "favorites/HistoryPanel.h"
#include "favorites/HistoryRules.h"
#include <algorithm>
#include <cstdio>
#include <string>

using namespace plenqtest;

namespace {

const int kEntries = 10000;
const int kSites = 300;
const int kDays = 28;

}  // namespace

int main()
{
    CoInitialize(nullptr);
    AfxSetResourceHandle(ProgramResources());
    std::vector<FakeUrlEntry>& entries = FakeUrlHistory::Entries();
    for (int i = 0; i < kEntries; ++i) {
        int site = (i * 7919) % kSites;
        int day = 17 - (i * 31) % kDays;  // 2024-01-17 back to 2023-12-21
        FILETIME t = day >= 1 ? LocalTimeToUtc(2024, 1, (WORD)day, (WORD)(i % 24)) : LocalTimeToUtc(2023, 12, (WORD)(31 + day), (WORD)(i % 24));
        std::wstring url = L"http://site" + std::to_wstring(site) + L".example.com/page" + std::to_wstring(i) + L".htm";
        entries.push_back({url, L"Page " + std::to_wstring(i), t, t});
    }
    HistorySources sources;
    sources.noHistoryFolder = TRUE;
    sources.createStore = &FakeUrlHistory::Create;
    sources.now = LocalSeconds(LocalFileTime(2024, 1, 17, 10));
    SetHistorySources(&sources);

    CWnd host;
    if (!CreateHostWindow(host, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 260, 600)) return 1;

    // Baseline: the same number of items into a plain tree of the same styles. Each side is
    // timed three times and the best run counts.
    const int kRuns = 3;
    double baseline = 1e9;
    int plainCount = 0;
    for (int run = 0; run < kRuns; ++run) {
        CTreeCtrl plain;
        RECT rc = {0, 0, 240, 580};
        plain.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_FULLROWSELECT,
                     rc, &host, 101);
        double t0 = NowMs();
        HTREEITEM parent = plain.InsertItem("Site", 1, 3, TVI_ROOT, TVI_LAST);
        for (int i = 0; i < kEntries; ++i) {
            char text[32];
            sprintf(text, "Page %d", i);
            plain.InsertItem(text, 2, 2, parent, TVI_LAST);
        }
        baseline = std::min(baseline, NowMs() - t0);
        plainCount = (int)plain.GetCount();
        plain.DestroyWindow();
    }

    CSideBarPanel* panel = NewHistoryPanel(nullptr);
    if (!panel || !panel->Create(&host)) return 1;
    CHistoryPanel* history = static_cast<CHistoryPanel*>(panel);
    double build = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        panel->Clear();
        double t0 = NowMs();
        panel->Load();
        build = std::min(build, NowMs() - t0);
    }
    int pages = (int)history->m_tree.m_urls.GetSize();
    int items = (int)history->m_tree.GetCount();

    printf("bench_history (URL-history mode: %d entries, %d sites, %d days)\n", kEntries, kSites, kDays);
    printf("  baseline (%d plain InsertItem calls under one item):         %8.1f ms\n", plainCount - 1, baseline);
    printf("  history build (periods, sites, pages: %d items, %d pages):    %8.1f ms  %5.2fx  goal <= 5x\n", items, pages,
           build, build / baseline);
    delete panel;
    host.DestroyWindow();
    SetHistorySources(nullptr);
    AfxSetResourceHandle(nullptr);
    CoUninitialize();
    return pages == kEntries ? 0 : 1;
}
