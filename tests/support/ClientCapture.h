// The client area of a window as it shows, pixel by pixel, for tests of what controls paint.
#pragma once
#include <windows.h>
#include <vector>

namespace plenqtest {

// 0x00RRGGBB values, row by row.
struct ClientCapture
{
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    COLORREF At(int x, int y) const
    {
        DWORD p = pixels[(size_t)y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels of exactly this colour, in the whole area or in columns [x0, x1) of rows [y0, y1).
    int Count(COLORREF colour) const { return Count(colour, 0, width, 0, height); }
    int Count(COLORREF colour, int x0, int x1, int y0, int y1) const;
};

ClientCapture CaptureClient(HWND hwnd);
// The client area as the screen shows it: for a window of another process, whose own DC
// reads black here. What covers the window or lies off the screen is captured as it shows.
ClientCapture CaptureClientFromScreen(HWND hwnd);

}  // namespace plenqtest
