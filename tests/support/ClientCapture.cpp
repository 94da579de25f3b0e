/*
 * Copies a window's pixels into a 32-bit top-down bitmap and keeps them as a ClientCapture that
 * the header's At and Count then read. CaptureClient reads the window's own DC at its client
 * origin. CaptureClientFromScreen reads the screen's DC at the client origin turned into screen
 * coordinates. CapturePixels does both and frees every GDI object it made before returning.
 */
#include "ClientCapture.h"

namespace plenqtest {

// The bounds are not clipped to the capture, so the caller keeps x1 <= width and y1 <= height; an
// empty range such as x0 == x1 gives 0.
int ClientCapture::Count(COLORREF colour, int x0, int x1, int y0, int y1) const
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += At(x, y) == colour;
    return n;
}

namespace {
// width x height pixels of the DC of window (the screen when null) from (x, y).
ClientCapture CapturePixels(HWND window, int x, int y, int width, int height)
{
    ClientCapture c;
    c.width = width;
    c.height = height;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.width;
    // A negative height makes the bitmap top-down, so row 0 comes first in pixels, matching At's y
    // * width + x.
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC source = GetDC(window);
    HBITMAP dib = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, c.width, c.height, source, x, y, SRCCOPY);
    // Flushes pending drawing so the BitBlt has finished writing the bits before they are copied.
    GdiFlush();
    // When the bitmap could not be made, bits stays null and the capture is all zero, so every
    // pixel reads black.
    if (bits) c.pixels.assign((DWORD*)bits, (DWORD*)bits + (size_t)c.width * c.height);
    else c.pixels.assign((size_t)c.width * c.height, 0);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    ReleaseDC(window, source);
    return c;
}
}  // namespace

ClientCapture CaptureClient(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    return CapturePixels(hwnd, 0, 0, rc.right, rc.bottom);
}

ClientCapture CaptureClientFromScreen(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    return CapturePixels(nullptr, origin.x, origin.y, rc.right, rc.bottom);
}

}  // namespace plenqtest
