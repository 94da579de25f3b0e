// Favorites benchmark, the order database's part: 500 folders (20 top-level folders with 24
// sub-folders each) holding 20 .url files each (10,000 favorites). Three timed builds of the
// whole tree as plain menus (AppendMenuA):
//   baseline  FindFirstFileA walk and GetPrivateProfileStringA of each file's URL
//   first     every folder scanned with the order database, starting from no database
//   warm      the same scans again, every row stored
// Goal: warm within 2x of the baseline.
// The menu half times the favorites menu as the program builds it (owner-drawn items, the
// favorites bar) from the same tree: the full rebuild plus every folder opened once, first
// with no database, then with every row stored.
#include "app/PlenqExplorerApp.h"
#include "favorites/FavoritesDb.h"
#include "TestSupport.h"
#include "FavoritesFrame.h"
#include "frame/MainFrame.h"
#include <cstdio>
#include <string>

using namespace plenqtest;

namespace {

const int kTopFolders = 20;
const int kSubFolders = 24;
const int kFilesPerFolder = 20;

void FillFolder(const std::string& folder)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int i = 0; i < kFilesPerFolder; ++i) {
        char name[64];
        sprintf(name, "Favorite %02d.url", i);
        WriteFileText(folder + "\\" + name, "[InternetShortcut]\r\nURL=http://example.com/" + std::to_string(i) + "\r\n");
    }
}

void MakeTree(const std::string& root)
{
    CreateDirectoryA(root.c_str(), nullptr);
    for (int t = 0; t < kTopFolders; ++t) {
        std::string top = root + "\\Folder " + std::to_string(t);
        FillFolder(top);
        for (int s = 0; s < kSubFolders; ++s) FillFolder(top + "\\Sub " + std::to_string(s));
    }
}

// Baseline: the folder listed, each .url file's address read, one menu item each.
int BuildPlain(const std::string& folder, HMENU menu)
{
    int items = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    UINT id = 5120;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
            HMENU sub = CreatePopupMenu();
            items += BuildPlain(folder + "\\" + fd.cFileName, sub);
            AppendMenuA(menu, MF_POPUP, (UINT_PTR)sub, fd.cFileName);
        } else {
            char url[2048] = "";
            GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, (folder + "\\" + fd.cFileName).c_str());
            AppendMenuA(menu, MF_STRING, id++, fd.cFileName);
        }
        ++items;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return items;
}

// The same with each folder's order from the database, as the favorites menus take it.
int BuildOrdered(const std::string& folder, const char* name, const GUID& id, HMENU menu)
{
    CPtrArray* list = nullptr;
    {
        CFavoritesDb db;
        db.Init();
        list = db.ScanFolder(name, id, folder.c_str());
        db.Close();
    }
    if (!list) return 0;
    int items = 0;
    UINT command = 5120;
    for (int i = 0; i < list->GetSize(); ++i) {
        FavoriteEntry* e = (FavoriteEntry*)list->GetAt(i);
        if (e->isdir) {
            HMENU sub = CreatePopupMenu();
            items += BuildOrdered(folder + "\\" + e->urlname, e->urlname, e->id, sub);
            AppendMenuA(menu, MF_POPUP, (UINT_PTR)sub, e->urlname);
        } else {
            AppendMenuA(menu, MF_STRING, command++, e->urlname);
        }
        ++items;
    }
    DeleteFavoriteList(list);
    return items;
}

// Opens every folder popup of a favorites menu once, as the user would; counts the items.
int OpenEveryFolder(CMainFrame* frame, HMENU menu, int from)
{
    int items = 0;
    for (int i = from; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(i, 0));
            items += OpenEveryFolder(frame, sub, 0);
        }
        ++items;
    }
    return items;
}

// The program's full rebuild and every folder opened; the time in ms, the items in items.
double BuildMenus(const std::string& root, int& items)
{
    plenqtest::FavoritesFrame* frame = plenqtest::FavoritesFrame::Create(root, root + "\\NoLinks\\");
    if (!frame) return -1;
    double t0 = NowMs();
    frame->Favorites().RebuildFavoritesMenu();
    items = OpenEveryFolder(frame, frame->Favorites().GetFavoritesMenu(), 4);
    double ms = NowMs() - t0;
    frame->DestroyWindow();
    return ms;
}

}  // namespace

int main()
{
    TempFolder program("plenq_benchfav");
    theApp.m_strAppPath = program.Path().c_str();
    theApp.SetProfilePath((program.Path() + "PlenqExplorer.ini").c_str());
    CoInitialize(nullptr);
    const std::string root = program.Path() + "Favorites";
    MakeTree(root);
    const GUID rootId = {};

    double t0 = NowMs();
    HMENU plain = CreatePopupMenu();
    int plainItems = BuildPlain(root, plain);
    double baseline = NowMs() - t0;
    DestroyMenu(plain);

    t0 = NowMs();
    HMENU first = CreatePopupMenu();
    int firstItems = BuildOrdered(root, "", rootId, first);
    double firstMs = NowMs() - t0;
    DestroyMenu(first);

    t0 = NowMs();
    HMENU warm = CreatePopupMenu();
    int warmItems = BuildOrdered(root, "", rootId, warm);
    double warmMs = NowMs() - t0;
    DestroyMenu(warm);

    printf("bench_favorites (order database, plain menus): %d items\n", plainItems);
    printf("  baseline (FindFirstFileA, GetPrivateProfileStringA, AppendMenuA): %8.1f ms\n", baseline);
    printf("  first build (no database):                                    %8.1f ms  %5.2fx  (%d items)\n",
           firstMs, firstMs / baseline, firstItems);
    printf("  warm build (rows stored):                                     %8.1f ms  %5.2fx  (%d items)  goal <= 2x\n",
           warmMs, warmMs / baseline, warmItems);

    // The menu half, with a database of its own.
    TempFolder menuProgram("plenq_benchfavmenu");
    theApp.m_strAppPath = menuProgram.Path().c_str();
    CFavoritesDb::ResetRunState();
    int menuFirstItems = 0, menuWarmItems = 0;
    double menuFirst = BuildMenus(root, menuFirstItems);
    double menuWarm = BuildMenus(root, menuWarmItems);
    printf("bench_favorites (favorites menu: RebuildFavoritesMenu, every folder opened once)\n");
    printf("  first build (no database):                                    %8.1f ms  %5.2fx  (%d items)\n",
           menuFirst, menuFirst / baseline, menuFirstItems);
    printf("  warm build (rows stored):                                     %8.1f ms  %5.2fx  (%d items)  goal <= 2x\n",
           menuWarm, menuWarm / baseline, menuWarmItems);
    CoUninitialize();
    return firstItems == plainItems && warmItems == plainItems && menuFirstItems == plainItems &&
                   menuWarmItems == plainItems
               ? 0
               : 1;
}
