#include "ClientCapture.h"

namespace plenqtest {

int ClientCapture::Count(COLORREF colour, int x0, int x1, int y0, int y1) const
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += At(x, y) == colour;
    return n;
}

ClientCapture CaptureClient(HWND hwnd)
{
    ClientCapture c;
    RECT rc;
    GetClientRect(hwnd, &rc);
    c.width = rc.right;
    c.height = rc.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.width;
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(hwnd);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, c.width, c.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    if (bits) c.pixels.assign((DWORD*)bits, (DWORD*)bits + (size_t)c.width * c.height);
    else c.pixels.assign((size_t)c.width * c.height, 0);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    ReleaseDC(hwnd, screen);
    return c;
}

ClientCapture CaptureClientFromScreen(HWND hwnd)
{
    ClientCapture c;
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    c.width = rc.right;
    c.height = rc.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.width;
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, c.width, c.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    if (bits) c.pixels.assign((DWORD*)bits, (DWORD*)bits + (size_t)c.width * c.height);
    else c.pixels.assign((size_t)c.width * c.height, 0);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return c;
}

}  // namespace plenqtest
