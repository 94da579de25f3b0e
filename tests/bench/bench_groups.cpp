// Groups menu benchmark, in-process: 255 group files of 20 members each. The program's Groups
// menu build (members shown: one owner-drawn popup per group with its add and open items, a
// separator and the members, the "add to group" popup refilled) beside a baseline that reads
// the same files whole and appends as many plain items to menus. Each figure is the best of
// five runs; goal: at most 4 times the baseline. (The 5,100 members are more than the 4,096
// member ids: both builds list the first 4,096.)
#include "app/PlenqExplorerApp.h"
#include "common/Utils.h"
#include "FavoritesFrame.h"
#include "frame/MainFrame.h"
#include "TestSupport.h"
#include <cstdio>
#include <string>
#include <vector>

using namespace plenqtest;

namespace {

const int kGroups = 255;
const int kMembers = 20;
const int kRuns = 5;
const int kMemberIds = 30207 - 26112 + 1;  // members 26112 to 30207

void MakeGroups(const std::string& folder)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int g = 0; g < kGroups; ++g) {
        std::string text = "[Group]\r\n";
        for (int m = 0; m < kMembers; ++m) {
            std::string i = std::to_string(m);
            text += "name" + i + "=Member page " + i + " of group " + std::to_string(g) + "\r\nurl" + i +
                    "=http://example.com/group" + std::to_string(g) + "/page" + i + ".html\r\n";
            if (m % 5 == 0) text += "download" + i + "=144\r\n";
        }
        WriteFileText(folder + "\\Group " + std::to_string(g) + ".cgp", text);
    }
}

// The same files read whole, and per group a popup with as many plain items as the program's.
int Baseline(const std::string& folder, HMENU menu)
{
    int items = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.cgp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int g = 0, members = 0;
    do {
        char* text = ReadWholeFile((folder + "\\" + data.cFileName).c_str());
        HMENU popup = CreatePopupMenu();
        // The add and open items, the separator, and the members while their ids last.
        int shown = std::min(kMembers, kMemberIds - members);
        members += shown;
        for (int i = 0; i < shown + 3; ++i) AppendMenuA(popup, MF_STRING, 26112 + items++, data.cFileName);
        AppendMenuA(menu, MF_POPUP, (UINT_PTR)popup, data.cFileName);
        AppendMenuA(menu, MF_STRING, 24832 + g++, data.cFileName);  // the "add to group" item
        items += 2;
        delete[] text;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return items;
}

int CountItems(HMENU menu)
{
    int n = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        ++n;
        if (HMENU sub = GetSubMenu(menu, i)) n += CountItems(sub);
    }
    return n;
}

}  // namespace

int main()
{
    CoInitialize(nullptr);
    TempFolder program("plenq_benchgroups");
    theApp.m_strAppPath = program.Path().c_str();
    theApp.SetProfilePath((program.Path() + "PlenqExplorer.ini").c_str());
    const std::string groups = program.Path() + "groups";
    MakeGroups(groups);
    theApp.m_strGroupPath = groups.c_str();

    double baseline = 1e30;
    int baselineItems = 0;
    for (int r = 0; r < kRuns; ++r) {
        double t0 = NowMs();
        HMENU menu = CreatePopupMenu();
        baselineItems = Baseline(groups, menu);
        baseline = std::min(baseline, NowMs() - t0);
        DestroyMenu(menu);
    }

    CreateDirectoryA((program.Path() + "Favorites").c_str(), nullptr);
    FavoritesFrame* frame = FavoritesFrame::Create(program.Path() + "Favorites", program.Path() + "NoLinks\\");
    if (!frame) {
        printf("bench_groups: no frame\n");
        return 1;
    }
    frame->FrameOptions().m_bGroupMenuShowMember = 1;
    double build = 1e30;
    int items = 0;
    for (int r = 0; r < kRuns; ++r) {
        double t0 = NowMs();
        frame->Groups().BuildGroupsMenu();
        build = std::min(build, NowMs() - t0);
    }
    HMENU groupsMenu = GetSubMenu(frame->GetMainMenu()->GetSafeHmenu(), 4);
    items = CountItems(groupsMenu) - 4;  // less the fixed items
    printf("bench_groups (Groups menu, %d groups of %d members, members shown)\n", kGroups, kMembers);
    printf("  baseline (whole files read, plain AppendMenuA):  %8.1f ms  (%d items)\n", baseline, baselineItems);
    printf("  BuildGroupsMenu:                                 %8.1f ms  %5.2fx  (%d items)  goal <= 4x\n", build,
           build / baseline, items);
    frame->DestroyWindow();
    return items == baselineItems ? 0 : 1;
}
