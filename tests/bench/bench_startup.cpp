// Start-up benchmark: median time from process start to a visible main window, for the
// browser and for a program that only opens a window, under the same Wine; and the private
// memory of the idle browser.
#include "TestSupport.h"
#include <psapi.h>
#include <algorithm>
#include <cstdio>

using namespace plenqtest;

static double StartToWindowMs(const std::string& exe, const std::string& folder, const char* cls, DWORD* privateBytes)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    Process p;
    QueryPerformanceCounter(&t0);
    if (!p.Start(exe, "", folder)) return -1;
    HWND h = WaitForProcessWindow(p.Id(), cls, 30000);
    QueryPerformanceCounter(&t1);
    if (!h) return -1;
    if (privateBytes) {
        Sleep(1500);  // let the deferred start settle
        PROCESS_MEMORY_COUNTERS_EX pmc = {sizeof pmc};
        if (GetProcessMemoryInfo(p.Handle(), (PROCESS_MEMORY_COUNTERS*)&pmc, sizeof pmc))
            *privateBytes = (DWORD)(pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage);
    }
    p.Kill();
    return (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart;
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int main()
{
    const int runs = 7;
    ProgramFolder folder;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string minimal = self;
    minimal = minimal.substr(0, minimal.rfind('\\') + 1) + "bench_minimal_window.exe";
    std::vector<double> browser, baseline;
    DWORD priv = 0;
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(StartToWindowMs(minimal, folder.Path(), "PlenqBenchMinimal", nullptr));
        browser.push_back(StartToWindowMs(folder.Exe(), folder.Path(), "XTPMainFrame", i == runs - 1 ? &priv : nullptr));
    }
    double b = Median(browser), m = Median(baseline);
    printf("start to main window (median of %d): PlenqExplorer %.1f ms, minimal window %.1f ms, ratio %.2f (goal < 1.5)\n",
           runs, b, m, m > 0 ? b / m : 0.0);
    printf("private memory of the idle browser: %.1f MiB\n", priv / 1048576.0);
    return 0;
}
