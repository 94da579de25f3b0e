// Start-up benchmark: the time from process start to a visible main window, for the browser
// and for two yardsticks under the same Wine in one run: a plain program that makes the same
// window composition (plain_composition.cpp) and a program that only opens a window
// (minimal_window.cpp). The rounds interleave the programs; every start of the browser runs
// in a fresh copy of the program folder without user data, so that it is a first start and
// never a start after a crash. The restart is timed in a copy whose first run was closed
// cleanly. The figures are medians of the per-round ratios.
// PLENQ_BENCH_ROUNDS sets the number of rounds (15 by default).
#include "TestSupport.h"
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace plenqtest;

namespace {

const char kFrameClass[] = "XTPMainFrame";
const DWORD kWindowTimeout = 30000;

std::string BenchFolder()
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string s = self;
    return s.substr(0, s.rfind('\\') + 1);
}

// Polls more finely than the tests' helper: the figures are a few hundred milliseconds.
HWND WaitVisibleWindow(DWORD pid, const char* cls)
{
    double start = NowMs();
    while (NowMs() - start < kWindowTimeout) {
        if (HWND h = FindProcessWindow(pid, cls, true)) return h;
        Sleep(1);
    }
    return nullptr;
}

// Starts exe, waits for its main window; the time in ms, or -1. The process is left running.
double TimeStart(Process& p, const std::string& exe, const std::string& folder, const char* cls, HWND* window = nullptr)
{
    double t0 = NowMs();
    if (!p.Start(exe, "", folder)) return -1;
    HWND h = WaitVisibleWindow(p.Id(), cls);
    double t = NowMs() - t0;
    if (window) *window = h;
    return h ? t : -1;
}

double PrivateMiB(Process& p)
{
    PROCESS_MEMORY_COUNTERS_EX pmc = {sizeof pmc};
    if (!GetProcessMemoryInfo(p.Handle(), (PROCESS_MEMORY_COUNTERS*)&pmc, sizeof pmc)) return 0;
    return (pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage) / 1048576.0;
}

double Median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x <= 0; }), v.end());
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One first start of the browser in a fresh folder; returns the time, -1 on failure.
double FirstStart(double* idleMiB)
{
    ProgramFolder folder;
    Process p;
    double t = TimeStart(p, folder.Exe(), folder.Path(), kFrameClass);
    if (idleMiB && t > 0) {
        Sleep(2000);  // the deferred start and the first page settle
        *idleMiB = PrivateMiB(p);
    }
    p.Kill();
    p.Wait(5000);
    return t;
}

// A start that finds the state a clean close leaves: the first run is closed normally, and
// the second start is timed. -1 when the first run did not close cleanly.
double Restart()
{
    ProgramFolder folder;
    // The close asks nothing, as for a user who turned the question off.
    IniWrite(folder.Path() + "Resource\\PlenqExplorer.ini.default", "Settings", "ConfirmExit", "0");
    {
        Process first;
        HWND main = nullptr;
        if (TimeStart(first, folder.Exe(), folder.Path(), kFrameClass, &main) < 0) return -1;
        Sleep(1500);
        PostMessageA(main, WM_CLOSE, 0, 0);
        if (first.Wait(15000) == -1000) return -1;
    }
    if (IniRead(folder.UserFile("PlenqExplorer.ini"), "Settings", "Running") != "0") {
        fprintf(stderr, "restart: the first run left Running set\n");
        return -1;
    }
    Process second;
    double t = TimeStart(second, folder.Exe(), folder.Path(), kFrameClass);
    second.Kill();
    second.Wait(5000);
    return t;
}

double PlainStart()
{
    ProgramFolder folder;
    std::string exe = folder.Path() + "PlainComposition.exe";
    if (!CopyFileA((BenchFolder() + "bench_plain_composition.exe").c_str(), exe.c_str(), FALSE)) return -1;
    Process p;
    double t = TimeStart(p, exe, folder.Path(), kFrameClass);
    p.Kill();
    p.Wait(5000);
    return t;
}

double MinimalStart()
{
    Process p;
    double t = TimeStart(p, BenchFolder() + "bench_minimal_window.exe", BenchFolder(), "PlenqBenchMinimal");
    p.Kill();
    p.Wait(5000);
    return t;
}

void Row(const char* what, double value, const char* unit, const char* goal)
{
    printf("  %-44s %8.2f%s  %s\n", what, value, unit, goal);
}

}  // namespace

int main()
{
    int rounds = 15;
    if (const char* r = getenv("PLENQ_BENCH_ROUNDS")) rounds = std::max(1, atoi(r));
    std::vector<double> minimal, plain, first, restart;
    std::vector<double> firstRatio, restartRatio, plainRatio;
    double idle = 0;
    for (int i = 0; i < rounds; ++i) {
        minimal.push_back(MinimalStart());
        plain.push_back(PlainStart());
        first.push_back(FirstStart(i == rounds - 1 ? &idle : nullptr));
        restart.push_back(Restart());
        if (plain[i] > 0 && first[i] > 0) firstRatio.push_back(first[i] / plain[i]);
        if (plain[i] > 0 && restart[i] > 0) restartRatio.push_back(restart[i] / plain[i]);
        if (minimal[i] > 0 && plain[i] > 0) plainRatio.push_back(plain[i] / minimal[i]);
        fprintf(stderr, "round %2d: minimal %6.1f  plain %6.1f  first %6.1f  restart %6.1f ms\n", i + 1, minimal[i],
                plain[i], first[i], restart[i]);
    }
    printf("start to a visible main window, %d interleaved rounds (medians):\n", rounds);
    Row("bare window", Median(minimal), " ms", "");
    Row("plain program with the same windows", Median(plain), " ms", "");
    Row("PlenqExplorer, first start", Median(first), " ms", "");
    Row("PlenqExplorer, restart after a clean close", Median(restart), " ms", "");
    Row("first start / plain program", Median(firstRatio), "x", "(goal <= 1.15x)");
    Row("restart / plain program", Median(restartRatio), "x", "(goal <= 1.25x)");
    Row("plain program / bare window", Median(plainRatio), "x", "");
    printf("private memory of the idle browser after the first start: %.1f MiB\n", idle);
    return 0;
}
