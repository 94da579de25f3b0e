// Favorites panel benchmark: one folder of 10,000 .url files. Timed:
//   baseline  FindFirstFileA listing, GetPrivateProfileStringA of each file's URL and 10,000
//             plain inserts into a tree control
//   first     the panel's fill with no database (every row stored on the way)
//   warm      the panel's fill again, every row stored
// Goal: warm within 3x of the baseline.
#include "app/PlenqExplorerApp.h"
#include "favorites/FavoritesDb.h"
#include "favorites/FavoritesPanel.h"
#include "TestSupport.h"
#include "FavoritesFrame.h"
#include "frame/MainFrame.h"
#include <cstdio>
#include <memory>
#include <string>

using namespace plenqtest;

namespace {

// The run passes only when all three counts reach this number, as main's return requires.
const int kFiles = 10000;

// A hidden window as the panels' parent.
CWnd* NewParent()
{
    // The parent is created on the heap, and main destroys and deletes it at the end. The baseline
    // tree and both panels are its children, so each works in the same 250x600 area.
    CWnd* parent = new CWnd;
    parent->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 250, 600, nullptr, nullptr);
    return parent;
}

double Baseline(const std::string& folder, CWnd* parent, int& items)
{
    CTreeCtrl tree;
    // The tree is made before the clock starts, so only the listing, the file reads and the
    // inserts are timed.
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, RECT{0, 0, 250, 600}, parent, 1);
    double t0 = NowMs();
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*.*").c_str(), &fd);
    items = 0;
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Directories, "." and ".." among them, are skipped. The url that is read is never
            // used; it is there so the baseline pays the same per-file read.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            char url[2048] = "";
            GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url,
                                     (folder + "\\" + fd.cFileName).c_str());
            // Only successful inserts are counted, so a failed insert leaves the total below
            // kFiles.
            if (tree.InsertItem(fd.cFileName, 1, 1)) ++items;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    double ms = NowMs() - t0;
    tree.DestroyWindow();
    return ms;
}

double PanelFill(CFavorites& favorites, CWnd* parent, int& items)
{
    // The unique_ptr deletes the panel on return, so each call fills a fresh panel. When creation
    // fails the result is -1, and the printed ratio turns negative.
    std::unique_ptr<CFavoritesPanel> panel(static_cast<CFavoritesPanel*>(NewFavoritesPanel(favorites)));
    if (!panel || !panel->Create(parent)) return -1;
    panel->GetWnd()->MoveWindow(0, 0, 250, 600);
    double t0 = NowMs();
    // Load is the only timed step; the item count is read from the panel's tree afterwards.
    panel->Load();
    double ms = NowMs() - t0;
    items = (int)panel->m_wndPane.m_wndTree.GetCount();
    return ms;
}

}  // namespace

int main()
{
    TempFolder program("plenq_benchfavpanel");
    theApp.m_strAppPath = program.Path().c_str();
    theApp.SetProfilePath((program.Path() + "PlenqExplorer.ini").c_str());
    CoInitialize(nullptr);
    const std::string folder = program.Path() + "Favorites";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        // The name starts with a backslash so that folder + name forms the path. %05d gives
        // equal-length names such as "\Favorite 00042.url".
        sprintf(name, "\\Favorite %05d.url", i);
        WriteFileText(folder + name, "[InternetShortcut]\r\nURL=http://example.com/" + std::to_string(i) + "\r\n");
    }
    plenqtest::FavoritesFrame* frame = plenqtest::FavoritesFrame::Create(folder, folder + "\\NoLinks\\");
    if (!frame) return 1;
    // The skin's favicon list is created (16x16, 24-bit with mask, 4 initial slots, growing by 1)
    // before either panel fill.
    frame->Skins().m_imgFavIcons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 1);
    CWnd* parent = NewParent();

    int plainItems = 0, firstItems = 0, warmItems = 0;
    const double baseline = Baseline(folder, parent, plainItems);
    // Both fills use the same CFavorites, so the second finds the rows the first stored.
    const double first = PanelFill(frame->Favorites(), parent, firstItems);
    const double warm = PanelFill(frame->Favorites(), parent, warmItems);
    printf("bench_favpanel (favorites panel, one folder of %d .url files)\n", kFiles);
    printf("  baseline (FindFirstFileA, GetPrivateProfileStringA, tree inserts): %8.1f ms  (%d items)\n", baseline,
           plainItems);
    printf("  panel fill, no database:                                      %8.1f ms  %5.2fx  (%d items)\n", first,
           first / baseline, firstItems);
    printf("  panel fill, rows stored:                                      %8.1f ms  %5.2fx  (%d items)  goal <= 3x\n",
           warm, warm / baseline, warmItems);
    parent->DestroyWindow();
    delete parent;
    frame->DestroyWindow();
    CoUninitialize();
    // Only the item counts decide the exit code; the times are just printed.
    return plainItems == kFiles && firstItems == kFiles && warmItems == kFiles ? 0 : 1;
}
