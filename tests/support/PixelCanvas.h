// A memory DC drawing into a 32-bit top-down DIB section whose pixels tests read back, and BMP
// files written from pixel lists, for tests of drawing code.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace plenqtest {

class PixelCanvas
{
public:
    PixelCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = (DWORD*)bits;
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~PixelCanvas()
    {
        if (m_old) SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    // The section taken out of the DC, so that code under test can select it elsewhere; the
    // pixels stay readable, drawing through Dc() no longer reaches them.
    HBITMAP TakeOutBitmap()
    {
        SelectObject(m_dc, m_old);
        return m_bitmap;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Ok() const { return m_bits && m_dc; }

    // Every pixel the colour, alpha 0.
    void Fill(COLORREF color)
    {
        GdiFlush();
        for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = ToPixel(color);
    }
    // The colour at (x, y), y from the top.
    COLORREF At(int x, int y) const { return ToColor(Raw(x, y)); }
    BYTE Alpha(int x, int y) const { return (BYTE)(Raw(x, y) >> 24); }
    DWORD Raw(int x, int y) const
    {
        GdiFlush();
        return m_bits[(size_t)y * m_width + x];
    }
    void Set(int x, int y, COLORREF color, BYTE alpha = 0)
    {
        GdiFlush();
        m_bits[(size_t)y * m_width + x] = ToPixel(color) | ((DWORD)alpha << 24);
    }

    static DWORD ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
    static COLORREF ToColor(DWORD p) { return (COLORREF)ToPixel(p); }

private:
    int m_width, m_height;
    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

// One pixel of a BMP file: a colour and, for 32-bit files, an alpha byte.
struct BmpPixel
{
    COLORREF color;
    BYTE alpha = 0;
};

// Writes a 24- or 32-bit BMP of width x height from pixels listed row by row from the top.
inline bool WriteBmpFile(const std::string& path, int width, int height, const std::vector<BmpPixel>& pixels,
                         int bitCount = 24)
{
    const int stride = ((width * bitCount + 31) / 32) * 4;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = (WORD)bitCount;
    info.biCompression = BI_RGB;
    info.biSizeImage = stride * height;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<BYTE> data(info.biSizeImage, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const BmpPixel& p = pixels[(size_t)y * width + x];
            BYTE* out = &data[(size_t)(height - 1 - y) * stride + x * (bitCount / 8)];
            out[0] = GetBValue(p.color);
            out[1] = GetGValue(p.color);
            out[2] = GetRValue(p.color);
            if (bitCount == 32) out[3] = p.alpha;
        }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(h, &file, sizeof file, &written, nullptr) && WriteFile(h, &info, sizeof info, &written, nullptr) &&
              WriteFile(h, data.data(), (DWORD)data.size(), &written, nullptr);
    CloseHandle(h);
    return ok;
}

}  // namespace plenqtest
