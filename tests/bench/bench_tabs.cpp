// Tabs benchmark: with the fake browser control in place of the real one, opens 50 blank tabs
// and closes them again, five times in a row, in one running browser. Reports the wall time
// and the browser's own processor time per tab opened (goal: under 5 ms), the private memory
// per open tab, and the private memory after each cycle (goal: no growth from cycle to cycle,
// i.e. nothing leaks when tabs close).
#include "FakeBrowser.h"
#include "TabReader.h"
#include "TestSupport.h"
#include <psapi.h>
#include <cstdio>
#include <vector>

using namespace plenqtest;

namespace {

const UINT kNewBlank = 32772;
const UINT kCloseAll = 32775;
const int kTabs = 50;
const int kCycles = 5;

// User and kernel time of the process, in milliseconds.
double CpuMs(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    ULARGE_INTEGER k = {{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    ULARGE_INTEGER u = {{user.dwLowDateTime, user.dwHighDateTime}};
    return (k.QuadPart + u.QuadPart) / 10000.0;
}

double PrivateMiB(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, (PROCESS_MEMORY_COUNTERS*)&pmc, sizeof pmc)) return 0;
    // Wine reports the private bytes as the page-file figure only.
    return (pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage) / 1048576.0;
}

double WorkingSetMiB(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, &pmc, sizeof pmc)) return 0;
    return pmc.WorkingSetSize / 1048576.0;
}

// The default profile with one blank tab at start, the last tab kept and no confirmations.
void PrepareProfile(ProgramFolder& folder)
{
    CreateDirectoryA((folder.Path() + "PlenqUser").c_str(), nullptr);
    std::string profile = folder.UserFile("PlenqExplorer.ini");
    CopyFileA((folder.Path() + "Resource\\PlenqExplorer.ini.default").c_str(), profile.c_str(), FALSE);
    IniWrite(profile, "Settings", "StartupMode", "0");
    IniWrite(profile, "Settings", "KeepOnePage", "1");
    IniWrite(profile, "Settings", "ConfirmCloseAll", "0");
    char windir[MAX_PATH] = "";
    GetWindowsDirectoryA(windir, MAX_PATH);
    IniWrite(std::string(windir) + "\\PlenqExplorer.INI", "Settings", "Ver", VersionStamp(folder.Exe()));
}

// Waits until the strip holds count tabs and every shown tab's page is there.
bool WaitForTabs(HWND main, HWND strip, int count)
{
    if (!WaitFor([&] { return TabCount(strip) == count; }, 60000)) return false;
    return WaitFor(
        [&] {
            for (const std::string& page : TabPages(main))
                if (page != "about:blank") return false;
            return true;
        },
        60000);
}

}  // namespace

int main()
{
    FakeBrowserRegistration fake;
    if (!fake.Ok()) {
        printf("bench_tabs: fakebrowser.dll not found beside the benchmark\n");
        return 1;
    }
    ProgramFolder folder;
    PrepareProfile(folder);
    Process browser;
    if (!browser.Start(folder.Exe(), "", folder.Path())) {
        printf("bench_tabs: the browser did not start\n");
        return 1;
    }
    HWND main = WaitForProcessWindow(browser.Id(), "XTPMainFrame", 30000);
    HWND strip = FindTabStrip(main);
    if (!strip || !WaitForTabs(main, strip, 1)) {
        printf("bench_tabs: no tab strip with its first tab\n");
        return 1;
    }
    Sleep(2000);  // the deferred start settles
    HANDLE process = browser.Handle();
    double startMiB = PrivateMiB(process);

    double openCpuSum = 0, openWallSum = 0, perTabMiBSum = 0, perTabSetSum = 0;
    std::vector<double> closedMiB, closedSet;
    printf("%d blank tabs opened and closed again, %d times (fake browser control)\n", kTabs, kCycles);
    printf("cycle  open ms/tab  browser cpu ms/tab  close ms  private/working set MiB per open tab  "
           "private/working set MiB after close\n");
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        double before = PrivateMiB(process), beforeSet = WorkingSetMiB(process);
        double cpu0 = CpuMs(process), t0 = plenqtest::NowMs();
        for (int i = 0; i < kTabs; ++i) PostMessageA(main, WM_COMMAND, kNewBlank, 0);
        if (!WaitForTabs(main, strip, kTabs + 1)) {
            printf("bench_tabs: %d tabs expected, %d there\n", kTabs + 1, TabCount(strip));
            return 1;
        }
        double t1 = plenqtest::NowMs(), cpu1 = CpuMs(process);
        Sleep(500);
        double open = PrivateMiB(process), openSet = WorkingSetMiB(process);

        double t2 = plenqtest::NowMs();
        PostMessageA(main, WM_COMMAND, kCloseAll, 0);
        if (!WaitFor([&] { return TabCount(strip) == 1; }, 60000)) {
            printf("bench_tabs: the tabs did not close (%d left)\n", TabCount(strip));
            return 1;
        }
        double t3 = plenqtest::NowMs();
        Sleep(1000);  // the kept tab is blanked, the spares' pages too
        double closed = PrivateMiB(process), closedWorkingSet = WorkingSetMiB(process);
        closedMiB.push_back(closed);
        closedSet.push_back(closedWorkingSet);

        double wallPerTab = (t1 - t0) / kTabs, cpuPerTab = (cpu1 - cpu0) / kTabs;
        double perTab = (open - before) / kTabs, perTabSet = (openSet - beforeSet) / kTabs;
        openWallSum += wallPerTab;
        openCpuSum += cpuPerTab;
        perTabMiBSum += perTab;
        perTabSetSum += perTabSet;
        printf("%5d  %11.2f  %18.2f  %8.0f  %17.3f / %.3f  %26.1f / %.1f\n", cycle, wallPerTab, cpuPerTab, t3 - t2,
               perTab, perTabSet, closed, closedWorkingSet);
    }
    double cpuPerTab = openCpuSum / kCycles;
    double growth = closedMiB.back() - closedMiB.front();
    double setGrowth = closedSet.back() - closedSet.front();
    printf("opening a tab: %.2f ms wall, %.2f ms of the browser's processor time (goal < 5 ms): %s\n",
           openWallSum / kCycles, cpuPerTab, cpuPerTab < 5 ? "met" : "missed");
    printf("private memory: %.1f MiB at start, %.3f MiB per open tab, %+.1f MiB after close from cycle 1 to %d "
           "(goal: no growth): %s\n",
           startMiB, perTabMiBSum / kCycles, growth, kCycles, growth < 1.0 ? "met" : "missed");
    printf("working set: %.3f MiB per open tab, %+.1f MiB after close from cycle 1 to %d\n", perTabSetSum / kCycles,
           setGrowth, kCycles);
    browser.Kill();
    return 0;
}
