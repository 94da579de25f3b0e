// Tab strip benchmark: 200 tabs in the program's owner-drawn strip beside a plain comctl32 tab
// control of the same size, texts, icons and item size, in one process. Reports the median
// time to add one tab (the program's way: size preparation, insertion and WM_RECALC_TAB_BAND;
// the plain control's: insertion and TCM_SETITEMSIZE) and of a full repaint (RedrawWindow,
// update now), with the ratio of the two (goal: 2x or less).
#include "InProcessFrame.h"
#include "TestSupport.h"
#include "app/PlenqExplorerApp.h"
#include <gdiplus.h>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace plenqtest;

namespace {

const int kTabs = 200;
const int kRepaints = 50;

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double RepaintMs(HWND hwnd)
{
    double start = NowMs();
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return NowMs() - start;
}

}  // namespace

int main()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    theApp.m_strSkinPath = (DistFolder() + "skin\\").c_str();

    TabsOnlyFrame* frame = TabsOnlyFrame::CreateShown("bench_tabstrip");
    if (!frame) {
        printf("bench_tabstrip: no frame\n");
        return 1;
    }
    CBrowserTabCtrl& strip = frame->m_wndTab;
    strip.ModifyStyle(0, TCS_FIXEDWIDTH);
    strip.MoveWindow(0, 0, 780, 38, TRUE);
    CTabCtrl plain;
    plain.Create(WS_CHILD | WS_VISIBLE | TCS_BUTTONS | TCS_FIXEDWIDTH, RECT{0, 40, 780, 78}, frame, 1);

    CImageList icons;
    icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 11, 1);
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    for (int i = 0; i < 11; ++i) icons.Add(icon);
    strip.SetImageList(&icons);
    plain.SetImageList(&icons);

    std::vector<double> addStrip, addPlain, paintStrip, paintPlain;
    for (int i = 0; i < kTabs; ++i) {
        char text[32];
        sprintf(text, "Page %d", i);
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.iImage = i % 11;

        double start = NowMs();
        frame->Tabs().PrepareTabSizeForInsert(FALSE);
        strip.InsertItem(i, &item);
        frame->SendMessage(WM_RECALC_TAB_BAND, 1);
        ::UpdateWindow(strip.m_hWnd);
        addStrip.push_back(NowMs() - start);

        SIZE size = {};
        LRESULT current = strip.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(1, 1));
        strip.SendMessage(TCM_SETITEMSIZE, 0, current);
        size.cx = LOWORD(current);
        size.cy = HIWORD(current);

        start = NowMs();
        plain.InsertItem(i, &item);
        plain.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
        ::UpdateWindow(plain.m_hWnd);
        addPlain.push_back(NowMs() - start);
        PumpMessages(0);
    }
    for (int i = 0; i < kRepaints; ++i) {
        paintStrip.push_back(RepaintMs(strip.m_hWnd));
        paintPlain.push_back(RepaintMs(plain.m_hWnd));
    }
    double a1 = Median(addStrip), a2 = Median(addPlain), p1 = Median(paintStrip), p2 = Median(paintPlain);
    printf("bench_tabstrip: %d tabs\n", kTabs);
    printf("  add one tab:  strip %.3f ms, plain tab control %.3f ms, ratio %.2f (goal 2 or less)\n", a1, a2,
           a2 > 0 ? a1 / a2 : 0.0);
    printf("  full repaint: strip %.3f ms, plain tab control %.3f ms, ratio %.2f (goal 2 or less)\n", p1, p2,
           p2 > 0 ? p1 / p2 : 0.0);
    frame->DestroyWindow();
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
