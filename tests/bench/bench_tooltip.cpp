// Menu tips benchmark, in-process: CHtmlToolTip::OnMenuSelect for every item of a tracked
// owner-drawn popup of 20 and of 2,000 items whose commands have no strings (as favorites
// menus), per item, beside a bare GetMenuItemRect per item. Goal: the 2,000-item figure within
// 1.5 times the 20-item one.
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "controls/HtmlToolTip.h"
#include "TestSupport.h"

namespace {

// Time per item in microseconds, filled by Measure while the popup is being tracked.
struct Figures
{
    double select = 0, bare = 0;  // microseconds per item
};

class OwnerWnd : public CWnd
{
public:
    HMENU menu = nullptr;
    CHtmlToolTip* tip = nullptr;
    Figures figures;

    // Every item measures 120x16 and drawing does nothing, so the popup gets a layout without
    // painting. Timer 1 fires inside TrackPopupMenu's modal loop, so Measure runs while the popup
    // is shown; the Escape posted afterwards ends the tracking.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)lParam;
            mis->itemWidth = 120;
            mis->itemHeight = 16;
            return TRUE;
        }
        if (message == WM_DRAWITEM) return TRUE;
        if (message == WM_TIMER && wParam == 1) {
            ::KillTimer(m_hWnd, 1);
            Measure();
            PostMessage(WM_KEYDOWN, VK_ESCAPE);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    void Measure()
    {
        const int count = GetMenuItemCount(menu);
        const int kRuns = 5;
        double best = 1e30;
        for (int run = 0; run < kRuns; ++run) {
            double start = plenqtest::NowMs();
            for (int i = 0; i < count; ++i) tip->OnMenuSelect(GetMenuItemID(menu, i), MF_OWNERDRAW, menu);
            best = std::min(best, plenqtest::NowMs() - start);
        }
        // For example, a best run of 2 ms over 2,000 items gives 1.0 µs per item.
        figures.select = best * 1000.0 / count;
        best = 1e30;
        for (int run = 0; run < kRuns; ++run) {
            double start = plenqtest::NowMs();
            RECT r;
            for (int i = 0; i < count; ++i) GetMenuItemRect(nullptr, menu, (UINT)i, &r);
            best = std::min(best, plenqtest::NowMs() - start);
        }
        figures.bare = best * 1000.0 / count;
    }
};

Figures Run(int items)
{
    const char* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(WHITE_BRUSH));
    OwnerWnd owner;
    owner.CreateEx(0, cls, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    CHtmlToolTip tip;
    tip.Create(&owner, TRUE);
    owner.tip = &tip;
    owner.menu = CreatePopupMenu();
    // The item data is i + 1 cast to a pointer, not a string, so commands 5120 + i have no text,
    // as the header describes.
    for (int i = 0; i < items; ++i) AppendMenuA(owner.menu, MF_OWNERDRAW, 5120 + i, (const char*)(INT_PTR)(i + 1));
    ::SetTimer(owner.m_hWnd, 1, 200, nullptr);
    // This call blocks until the Escape posted after Measure; only then are the menu and windows
    // destroyed and the figures returned.
    TrackPopupMenu(owner.menu, TPM_LEFTALIGN | TPM_TOPALIGN, 10, 10, 0, owner.m_hWnd, nullptr);
    DestroyMenu(owner.menu);
    tip.DestroyWindow();
    owner.DestroyWindow();
    return owner.figures;
}

}  // namespace

int main()
{
    Figures small = Run(20);
    Figures large = Run(2000);
    // The ratio compares the per-item select cost at 2,000 items with that at 20. It is only
    // printed: main returns 0 whatever it is.
    printf("tooltip: OnMenuSelect per item %.2f us over 20 items, %.2f us over 2000 items, ratio %.2f (goal <= 1.5); "
           "bare GetMenuItemRect %.2f us and %.2f us\n",
           small.select, large.select, large.select / small.select, small.bare, large.bare);
    return 0;
}
