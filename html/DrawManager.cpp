/*
 * Colours, blends, styled and shadowed images, textured fills, tiles and borders, all drawn
 * through GDI. Most pixel work follows one pattern: copy a device area into a 32-bit bottom-up DIB
 * section (Dib32 selected by a MemoryDC), call GdiFlush, change the pixels in memory, then blit
 * them back. DrawBitmap and DrawIcon first build styled copies with CreateStyledBitmap, which
 * raises m_hasAlpha when any pixel carries a top byte. DrawStyledImage then draws an optional
 * shadow through DrawShadow and BoxBlur, and the image either by alpha or through AND/OR masks.
 * Textured fills build an 8-bit palette image in m_canvas with BuildEffect and show it through
 * that canvas's cached DIB section.
 */
#include "html/DrawManager.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// A COLORREF as a 32-bit DIB pixel and back: red and blue exchanged, the top byte cleared.
inline DWORD SwapRedBlue(DWORD c)
{
    // Example: RGB(0x12, 0x34, 0x56) is 0x00563412 and becomes 0x00123456. Applying it twice gives
    // back the colour with its top byte cleared.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline int Channel(DWORD c, int shift) { return (int)((c >> shift) & 0xFF); }

// Clamps to 0..255 and truncates toward zero: 254.9 gives 254 and -3 gives 0.
inline int ClampByte(double v)
{
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return (int)v;
}

// A memory DC with one object selected; both are put back and freed on destruction.
class MemoryDC
{
public:
    // Passing a null handle gives a DC compatible with the screen, which the callers that pass
    // nullptr use.
    explicit MemoryDC(HDC compatible) : m_dc(CreateCompatibleDC(compatible)) {}
    ~MemoryDC()
    {
        if (m_dc && m_old) SelectObject(m_dc, m_old);
        if (m_dc) DeleteDC(m_dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    // Only the first object replaced is kept, so after several Selects the destructor still puts
    // back the DC's original object. This releases every selected bitmap before the DC is deleted.
    bool Select(HGDIOBJ object)
    {
        if (!m_dc || !object) return false;
        HGDIOBJ old = SelectObject(m_dc, object);
        // A null or HGDI_ERROR result means nothing was selected, and the caller must not draw
        // through the DC.
        if (!old || old == HGDI_ERROR) return false;
        if (!m_old) m_old = old;
        return true;
    }
    operator HDC() const { return m_dc; }
    bool Ok() const { return m_dc != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// A 32-bit bottom-up DIB section; deleted on destruction unless released.
class Dib32
{
public:
    ~Dib32()
    {
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    bool Create(int cx, int cy)
    {
        if (cx <= 0 || cy <= 0) return false;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = cx;
        // A positive height makes the section bottom-up: Bits()[0] is the bottom-left pixel, and
        // index row * cx + column counts rows from the bottom.
        info.bmiHeader.biHeight = cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_bitmap && !bits)
        {
            DeleteObject(m_bitmap);
            m_bitmap = nullptr;
        }
        m_bits = (DWORD*)bits;
        // The count is cx * cy, taken in size_t. Each pixel is one DWORD because 32-bit rows need
        // no padding.
        m_count = (size_t)cx * (size_t)cy;
        return m_bitmap != nullptr;
    }
    // Ownership passes to the caller, who must delete the bitmap. After this the destructor
    // deletes nothing.
    HBITMAP Release()
    {
        HBITMAP b = m_bitmap;
        m_bitmap = nullptr;
        return b;
    }
    HBITMAP Handle() const { return m_bitmap; }
    DWORD* Bits() const { return m_bits; }
    size_t Count() const { return m_count; }

private:
    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    size_t m_count = 0;
};

// Reads (x, y, cx, cy) of a DC into a new 32-bit section selected into a memory DC.
bool ReadArea(HDC from, int x, int y, int cx, int cy, Dib32& dib, MemoryDC& dc)
{
    // The section is selected so that BitBlt can copy the device pixels into it; afterwards Bits()
    // holds them.
    if (!dib.Create(cx, cy) || !dc.Select(dib.Handle())) return false;
    if (!BitBlt(dc, 0, 0, cx, cy, from, x, y, SRCCOPY)) return false;
    // GDI may batch the BitBlt. GdiFlush makes it finish before the caller reads Bits() directly.
    GdiFlush();
    return true;
}

// Blends the source rectangle onto the destination; the weight of each source pixel comes
// from opacity (0..1) or, when perPixel, from the source pixel's alpha byte.
void BlendInto(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY, double opacity,
               bool perPixel)
{
    if (!dest || !src || cx <= 0 || cy <= 0) return;
    Dib32 srcDib, destDib;
    MemoryDC srcDC(dest), destDC(dest);
    if (!srcDC.Ok() || !destDC.Ok()) return;
    if (!ReadArea(src, srcX, srcY, cx, cy, srcDib, srcDC)) return;
    if (!ReadArea(dest, x, y, cx, cy, destDib, destDC)) return;
    DWORD* s = srcDib.Bits();
    DWORD* d = destDib.Bits();
    // Both sections are cx x cy, so index i is the same pixel in each.
    for (size_t i = 0, n = destDib.Count(); i < n; ++i)
    {
        // perPixel takes the source's top byte: alpha 128 gives p of about 0.502, roughly half
        // source and half destination.
        double p = perPixel ? (double)(s[i] >> 24) / 255.0 : opacity;
        // MixColors works byte by byte and clears the top byte, so DIB byte order needs no swap
        // and the written-back pixels carry no alpha.
        d[i] = CDrawManager::MixColors(s[i], p, d[i], 1.0 - p);
    }
    BitBlt(dest, x, y, cx, cy, destDC, 0, 0, SRCCOPY);
}

// A bitmap compatible with the DC, cx x cy, holding the given bitmap copied or stretched.
HBITMAP CopyToSize(HDC hdc, HBITMAP bitmap, int cx, int cy)
{
    // A bitmap that GetObject cannot read has size 0 and yields nullptr.
    SIZE size = CDrawManager::GetBitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    HBITMAP copy = CreateCompatibleBitmap(hdc, cx, cy);
    if (!copy) return nullptr;
    bool ok;
    {
        // The DCs live in this block so that both bitmaps are deselected before the copy is
        // deleted or returned. A bitmap still selected into a DC cannot be deleted or selected
        // elsewhere.
        MemoryDC srcDC(hdc), destDC(hdc);
        ok = srcDC.Select(bitmap) && destDC.Select(copy);
        if (ok)
        {
            // Equal sizes copy pixel for pixel. Otherwise StretchBlt scales, e.g. a 16 x 16 source
            // into 24 x 24.
            if (size.cx == cx && size.cy == cy)
                ok = BitBlt(destDC, 0, 0, cx, cy, srcDC, 0, 0, SRCCOPY) != 0;
            else
                ok = StretchBlt(destDC, 0, 0, cx, cy, srcDC, 0, 0, size.cx, size.cy, SRCCOPY) != 0;
        }
    }
    if (!ok)
    {
        DeleteObject(copy);
        return nullptr;
    }
    return copy;
}

int PenStyleOf(int style)
{
    // BorderDouble and any unknown style draw solid. The double line comes from a second stroke in
    // DrawBorder and DrawLine.
    switch (style)
    {
    case CDrawManager::BorderDashed: return PS_DASH;
    case CDrawManager::BorderDotted: return PS_DOT;
    case CDrawManager::BorderDashDot: return PS_DASHDOT;
    case CDrawManager::BorderDashDotDot: return PS_DASHDOTDOT;
    default: return PS_SOLID;
    }
}

// Positions saturate rather than wrap.
inline int SatAdd(int a, long long b)
{
    // Example: SatAdd(INT_MAX - 1, 5) gives INT_MAX instead of wrapping to a negative value.
    long long v = (long long)a + b;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

void Line(HDC hdc, int x1, int y1, int x2, int y2)
{
    // LineTo leaves the current position at the end point, so a following LineTo continues the
    // outline from there.
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

}  // namespace

// ---- CPaletteDib -------------------------------------------------------------------------

CPaletteDib::CPaletteDib() {}

CPaletteDib::~CPaletteDib() { Destroy(); }

BYTE* CPaletteDib::Create(int width, int height, int bitsPerPixel)
{
    // Create always starts over: the old block and the cached section go first, so a failed Create
    // leaves an empty object.
    Destroy();
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 32) return nullptr;
    // Rows are padded to whole DWORDs: width 10 at 8 bits gives (80 + 31) / 32 * 4 = 12 bytes.
    long long stride = (((long long)width * bitsPerPixel + 31) / 32) * 4;
    long long imageSize = stride * height;
    // Only 1, 4 and 8 bits get a colour table. Other depths have none, and GetPalette then returns
    // nullptr.
    WORD paletteCount = bitsPerPixel == 1 ? 2 : bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;
    // The block is a packed DIB (header, then paletteCount RGBQUADs, then the pixels), which lets
    // Draw pass it as a BITMAPINFO.
    long long total = (long long)sizeof(BITMAPINFOHEADER) + paletteCount * 4LL + imageSize;
    // Sizes beyond INT32_MAX are refused because biSizeImage and m_stride are 32-bit.
    if (imageSize > INT32_MAX || total > INT32_MAX) return nullptr;
    // malloc leaves the palette and pixels unset. Callers fill them with SetPaletteEntry, Fill or
    // SetPixelIndex before drawing.
    BYTE* block = (BYTE*)malloc((size_t)total);
    if (!block) return nullptr;

    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = (WORD)bitsPerPixel;
    m_header.biCompression = BI_RGB;
    m_header.biSizeImage = (DWORD)imageSize;
    m_stride = (int)stride;
    m_paletteCount = paletteCount;
    m_block = block;
    memcpy(m_block, &m_header, sizeof m_header);
    return m_block;
}

void CPaletteDib::Destroy()
{
    // The original bitmap goes back into the DC before the DC is deleted, so the section is no
    // longer selected when it is deleted below.
    if (m_memDC)
    {
        if (m_oldBitmap) SelectObject(m_memDC, m_oldBitmap);
        DeleteDC(m_memDC);
    }
    if (m_section) DeleteObject(m_section);
    m_memDC = nullptr;
    m_section = nullptr;
    m_oldBitmap = nullptr;
    m_sectionBits = nullptr;
    free(m_block);
    m_block = nullptr;
    m_header = BITMAPINFOHEADER{};
    m_stride = 0;
    m_paletteCount = 0;
}

BYTE* CPaletteDib::GetBits() const
{
    if (!m_block) return nullptr;
    return m_block + m_header.biSize + m_paletteCount * 4;
}

RGBQUAD* CPaletteDib::GetPalette() const
{
    if (!m_block || !m_paletteCount) return nullptr;
    return (RGBQUAD*)(m_block + m_header.biSize);
}

void CPaletteDib::TintPalette(COLORREF color, int percent)
{
    RGBQUAD* palette = GetPalette();
    if (!palette) return;
    // Example: percent 30, colour red 200 and entry red 100 give (6000 + 7000) / 100 = 130.
    percent = std::max(0, std::min(percent, 100));
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (int i = 0; i < m_paletteCount; ++i)
    {
        RGBQUAD& e = palette[i];
        e.rgbRed = (BYTE)((r * percent + e.rgbRed * (100 - percent)) / 100);
        e.rgbGreen = (BYTE)((g * percent + e.rgbGreen * (100 - percent)) / 100);
        e.rgbBlue = (BYTE)((b * percent + e.rgbBlue * (100 - percent)) / 100);
    }
}

void CPaletteDib::Fill(BYTE value)
{
    // Every pixel byte is set to value, row padding included. For an 8-bit image that is one
    // palette index everywhere.
    if (m_block) memset(GetBits(), value, m_header.biSizeImage);
}

void CPaletteDib::SetPixelIndex(int x, int y, BYTE index)
{
    if (!m_block || !m_paletteCount || m_header.biBitCount != 8) return;
    if (x < 0 || x >= m_header.biWidth || y < 0 || y >= m_header.biHeight) return;
    // y counts from the top. Rows are stored bottom-up, so y = 0 is the last stored row.
    GetBits()[(size_t)(m_header.biHeight - 1 - y) * m_stride + x] = index;
}

void CPaletteDib::SetPaletteEntry(int index, BYTE red, BYTE green, BYTE blue)
{
    // The index is taken modulo 256, so 256 writes entry 0; entries beyond the palette are
    // ignored.
    int i = index & 0xFF;
    if (!m_block || i >= m_paletteCount) return;
    RGBQUAD& e = GetPalette()[i];
    e.rgbBlue = blue;
    e.rgbGreen = green;
    e.rgbRed = red;
    e.rgbReserved = 0;
}

void CPaletteDib::Draw(HDC hdc, int x, int y)
{
    if (!m_block || !hdc) return;
    // The section is made on the first Draw after Create and then reused. Its colour table is
    // copied from the block at that point, so palette edits made later show only after a new
    // Create.
    if (!m_section)
    {
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(hdc, (const BITMAPINFO*)m_block, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section) return;
        // A null bits pointer or a failed DC leaves old null, so the single check below covers
        // both failures.
        HDC dc = bits ? CreateCompatibleDC(hdc) : nullptr;
        HGDIOBJ old = dc ? SelectObject(dc, section) : nullptr;
        if (!old || old == HGDI_ERROR)
        {
            if (dc) DeleteDC(dc);
            DeleteObject(section);
            return;
        }
        m_section = section;
        m_sectionBits = bits;
        m_memDC = dc;
        m_oldBitmap = old;
    }
    // The pixels are copied again on every Draw, so pixel edits show without a new section.
    // GdiFlush lets pending GDI work on the section finish before memcpy writes to it.
    GdiFlush();
    memcpy(m_sectionBits, GetBits(), m_header.biSizeImage);
    BitBlt(hdc, x, y, m_header.biWidth, m_header.biHeight, m_memDC, 0, 0, SRCCOPY);
}

// ---- CDrawManager: colours and sizes ------------------------------------------------------

CDrawManager::CDrawManager() {}

CDrawManager::~CDrawManager() {}

COLORREF CDrawManager::GreyColor(COLORREF color)
{
    color &= 0xFFFFFF;
    // Pure white returns at once. Any other colour gets weighted luminance: RGB(100, 150, 200)
    // gives 29.9 + 88.05 + 22.8 = 140.75, so grey 140.
    if (color == kWhite) return kWhite;
    int g = (int)(0.299 * GetRValue(color) + 0.587 * GetGValue(color) + 0.114 * GetBValue(color));
    g = std::min(g, 255);
    return RGB(g, g, g);
}

// Each channel is inverted on its own, so this works in either byte order.
COLORREF CDrawManager::InvertColor(COLORREF color) { return ~color & 0xFFFFFF; }

COLORREF CDrawManager::DarkenColor(COLORREF color, double factor)
{
    color &= 0xFFFFFF;
    // factor must lie in [0, 1). A factor of 1.0 or more, or NaN, returns the colour unchanged, so
    // DrawShadow's white mask pixels leave the page pixel as it was.
    if (!(factor >= 0.0 && factor < 1.0)) return color;
    return RGB((int)(GetRValue(color) * factor), (int)(GetGValue(color) * factor),
               (int)(GetBValue(color) * factor));
}

COLORREF CDrawManager::LightenColor(COLORREF color, double amount)
{
    color &= 0xFFFFFF;
    // An amount outside (0, 1] changes nothing. Otherwise each channel grows by 1 + amount: with
    // 0.25, 200 becomes 250 and 220 clamps to 255.
    if (!(amount > 0.0 && amount <= 1.0)) return color;
    const double f = 1.0 + amount;
    return RGB(ClampByte(GetRValue(color) * f), ClampByte(GetGValue(color) * f), ClampByte(GetBValue(color) * f));
}

COLORREF CDrawManager::MixColors(COLORREF a, double weightA, COLORREF b, double weightB)
{
    // Bytes 0, 1 and 2 are treated alike, so the mix works on COLORREFs and on DIB pixels. The
    // result's top byte is always 0.
    int ch[3];
    for (int i = 0; i < 3; ++i)
        ch[i] = ClampByte(Channel(a, i * 8) * weightA + Channel(b, i * 8) * weightB);
    return RGB(ch[0], ch[1], ch[2]);
}

SIZE CDrawManager::GetIconSize(HICON icon)
{
    SIZE size = {0, 0};
    ICONINFO info = {};
    // GetIconInfo hands back bitmaps that the caller must delete, which happens here.
    if (!icon || !GetIconInfo(icon, &info)) return size;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    // The size is twice the hotspot: hotspot (16, 16) gives 32 x 32.
    size.cx = (LONG)info.xHotspot * 2;
    size.cy = (LONG)info.yHotspot * 2;
    return size;
}

SIZE CDrawManager::GetBitmapSize(HBITMAP bitmap)
{
    SIZE size = {0, 0};
    BITMAP bm = {};
    if (bitmap && GetObject(bitmap, sizeof bm, &bm))
    {
        size.cx = bm.bmWidth;
        // Bottom-up and top-down bitmaps differ in the sign of bmHeight; abs gives the row count
        // either way.
        size.cy = std::abs(bm.bmHeight);
    }
    return size;
}

// ---- CDrawManager: blending and recolouring ----------------------------------------------

void CDrawManager::AlphaBlend(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY,
                              int opacity)
{
    if (!dest || !src || cx <= 0 || cy <= 0) return;
    // opacity is a percentage. 100 or more copies, a negative value counts as 0, and 40 gives the
    // source weight 0.4.
    if (opacity >= 100)
    {
        BitBlt(dest, x, y, cx, cy, src, srcX, srcY, SRCCOPY);
        return;
    }
    BlendInto(dest, x, y, cx, cy, src, srcX, srcY, std::max(opacity, 0) * 0.01, false);
}

void CDrawManager::AlphaBlendPerPixel(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY)
{
    BlendInto(dest, x, y, cx, cy, src, srcX, srcY, 0.0, true);
}

HBITMAP CDrawManager::CreateStyledBitmap(HBITMAP bitmap, int cx, int cy, UINT flags, BOOL masked,
                                         COLORREF maskColor, COLORREF fillColor)
{
    if (!bitmap || cx <= 0 || cy <= 0) return nullptr;
    Dib32 dib;
    // The result is a cx x cy 32-bit section. A smaller source fills only its top-left part.
    if (!dib.Create(cx, cy)) return nullptr;
    {
        // Both memory DCs are compatible with the screen. The block releases them before the
        // pixels are read.
        MemoryDC srcDC(nullptr), destDC(nullptr);
        if (!srcDC.Select(bitmap) || !destDC.Select(dib.Handle())) return nullptr;
        // A monochrome source maps 0 to the text colour and 1 to the background colour.
        SetTextColor(destDC, kBlack);
        SetBkColor(destDC, kWhite);
        SIZE size = GetBitmapSize(bitmap);
        BitBlt(destDC, 0, 0, std::min<LONG>(cx, size.cx), std::min<LONG>(cy, size.cy), srcDC, 0, 0, SRCCOPY);
    }
    GdiFlush();

    // The mask and fill colours are put into DIB order so that they compare with, and replace, raw
    // pixels directly.
    const DWORD maskPixel = SwapRedBlue(maskColor);
    const DWORD fillPixel = SwapRedBlue(fillColor);
    DWORD* p = dib.Bits();
    for (size_t i = 0, n = dib.Count(); i < n; ++i)
    {
        const DWORD c = p[i];
        const DWORD alpha = c & 0xFF000000;
        // m_hasAlpha is only raised here. DrawBitmap and DrawIcon set it to FALSE before building
        // their bitmaps.
        if (alpha) m_hasAlpha = TRUE;
        DWORD d;
        // A pixel that exactly matches the mask colour becomes 0, black. Every style below except
        // inversion skips such pixels.
        if (masked && c == maskPixel)
            d = 0;
        else
        {
            d = c & 0xFFFFFF;
            if (flags & StyleGrey) d = GreyColor(SwapRedBlue(d));  // weighed as a colour; grey in any order
            // Darkening and lightening scale all channels alike, so byte order does not matter.
            // StyleFill then overrides whatever came before.
            if (flags & StyleDarker) d = DarkenColor(d, 0.75);
            if (flags & StyleLighter) d = LightenColor(d, 0.25);
            if (flags & StyleFill) d = fillPixel;
        }
        // Inversion runs last and also turns masked pixels from black to white. StyleInverted |
        // StyleFill therefore gives a mask that is black on the image and white where the mask
        // colour was.
        if (flags & StyleInverted) d = InvertColor(d);
        // The source pixel's alpha byte is kept, whatever the styles did.
        p[i] = alpha | d;
    }
    return dib.Release();
}

HICON CDrawManager::ScaleIcon(HICON icon, int cx, int cy)
{
    if (!icon || cx <= 0 || cy <= 0) return nullptr;
    SIZE from = GetIconSize(icon);
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return nullptr;
    HICON result = nullptr;
    HBITMAP scaled[2] = {nullptr, nullptr};
    HBITMAP sources[2] = {info.hbmColor, info.hbmMask};
    // Both bitmaps must exist; an icon without a colour bitmap yields nullptr.
    bool ok = info.hbmColor && info.hbmMask && from.cx > 0 && from.cy > 0;
    for (int i = 0; ok && i < 2; ++i)
    {
        BITMAP bm = {};
        ok = GetObject(sources[i], sizeof bm, &bm) != 0;
        // Each scaled bitmap keeps its source's planes and bit depth, so the mask stays
        // monochrome.
        if (ok) scaled[i] = CreateBitmap(cx, cy, bm.bmPlanes, bm.bmBitsPixel, nullptr);
        ok = ok && scaled[i];
        if (ok)
        {
            MemoryDC srcDC(nullptr), destDC(nullptr);
            ok = srcDC.Select(sources[i]) && destDC.Select(scaled[i]) &&
                 StretchBlt(destDC, 0, 0, cx, cy, srcDC, 0, 0, from.cx, from.cy, SRCCOPY);
        }
    }
    if (ok)
    {
        ICONINFO made = {};
        made.fIcon = TRUE;
        made.hbmColor = scaled[0];
        made.hbmMask = scaled[1];
        // The scaled bitmaps are deleted below in every case once CreateIconIndirect has built the
        // icon.
        result = CreateIconIndirect(&made);
    }
    for (HBITMAP b : scaled)
        if (b) DeleteObject(b);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return result;
}

// ---- CDrawManager: fills -----------------------------------------------------------------

void CDrawManager::FillGradient(HDC hdc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    if (!hdc) return;
    const long long extent = horizontal ? (long long)rect.right - rect.left : (long long)rect.bottom - rect.top;
    if (extent <= 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
    const long long start = horizontal ? rect.left : rect.top;
    // The extent is cut into 64 solid bands. Band i spans start + i * extent / 64 up to start + (i
    // + 1) * extent / 64, so for extent 100, band 0 covers 0..1 and band 1 covers 1..3.
    for (int i = 0; i < 64; ++i)
    {
        const int a = (int)(start + i * extent / 64);
        const int b = (int)(start + (i + 1) * extent / 64);
        // With fewer than 64 pixels some bands are empty and are skipped.
        if (a >= b) continue;
        // Band i weighs from by (64 - i) and to by i. Band 0 is exactly from, and band 63 is 63/64
        // of the way to to.
        COLORREF c = RGB((GetRValue(from) * (64 - i) + GetRValue(to) * i) / 64,
                         (GetGValue(from) * (64 - i) + GetGValue(to) * i) / 64,
                         (GetBValue(from) * (64 - i) + GetBValue(to) * i) / 64);
        RECT band = horizontal ? RECT{a, rect.top, b, rect.bottom} : RECT{rect.left, a, rect.right, b};
        HBRUSH brush = CreateSolidBrush(c);
        if (!brush) continue;
        FillRect(hdc, &band, brush);
        DeleteObject(brush);
    }
}

void CDrawManager::FillEffect(HDC hdc, int effect, const RECT& rect, COLORREF color1, COLORREF color2,
                              COLORREF color3, int granularity, BYTE tint)
{
    if (!hdc || rect.right <= rect.left || rect.bottom <= rect.top) return;
    const long long w = (long long)rect.right - rect.left, h = (long long)rect.bottom - rect.top;
    const int midX = (int)(rect.left + w / 2), midY = (int)(rect.top + h / 2);
    const RECT left = {rect.left, rect.top, midX, rect.bottom}, right = {midX, rect.top, rect.right, rect.bottom};
    const RECT top = {rect.left, rect.top, rect.right, midY}, bottom = {rect.left, midY, rect.right, rect.bottom};
    switch (effect)
    {
    // Single gradients run from colour 1 to colour 3. The centred ones run 1 to 3 and back to 1
    // across the two halves, and the three-colour ones pass through colour 2 at the middle.
    case EffectHGradient: FillGradient(hdc, rect, color1, color3, TRUE); return;
    case EffectVGradient: FillGradient(hdc, rect, color1, color3, FALSE); return;
    case EffectHCGradient:
        FillGradient(hdc, left, color1, color3, TRUE);
        FillGradient(hdc, right, color3, color1, TRUE);
        return;
    case EffectVCGradient:
        FillGradient(hdc, top, color1, color3, FALSE);
        FillGradient(hdc, bottom, color3, color1, FALSE);
        return;
    case Effect3HGradient:
        FillGradient(hdc, left, color1, color2, TRUE);
        FillGradient(hdc, right, color2, color3, TRUE);
        return;
    case Effect3VGradient:
        FillGradient(hdc, top, color1, color2, FALSE);
        FillGradient(hdc, bottom, color2, color3, FALSE);
        return;
    default: break;
    }
    // Values from EffectNoise through EffectMetal are textures built in m_canvas at the
    // rectangle's size. Any other value, or a side above INT_MAX, fills with colour 1.
    if (effect >= EffectNoise && effect <= EffectMetal && w <= INT_MAX && h <= INT_MAX)
    {
        BuildEffect(SIZE{(LONG)w, (LONG)h}, effect, granularity, tint, color1, color2, color3);
        m_canvas.Draw(hdc, rect.left, rect.top);
        return;
    }
    HBRUSH brush = CreateSolidBrush(color1 & 0xFFFFFF);
    if (!brush) return;
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void CDrawManager::BuildEffect(SIZE size, int effect, int granularity, BYTE tint, COLORREF color1,
                               COLORREF color2, COLORREF color3)
{
    const int w = size.cx, h = size.cy;
    // After a failed Create the canvas is empty, so FillEffect's Draw shows nothing.
    if (!m_canvas.Create(w, h, 8)) return;

    // Entries 0..127 run from colour 3 to colour 2, and 128..255 from colour 2 to colour 1. Entry
    // 64 is halfway between 3 and 2, and entry 255 (k = 128) is exactly colour 1.
    for (int v = 0; v < 256; ++v)
    {
        COLORREF a = v < 128 ? color3 : color2, b = v < 128 ? color2 : color1;
        int k = v < 128 ? v : v - 127;
        m_canvas.SetPaletteEntry(v, (BYTE)((GetRValue(a) * (128 - k) + GetRValue(b) * k) / 128),
                                 (BYTE)((GetGValue(a) * (128 - k) + GetGValue(b) * k) / 128),
                                 (BYTE)((GetBValue(a) * (128 - k) + GetBValue(b) * k) / 128));
    }
    // Every entry is then pulled toward colour 1 by tint percent, which TintPalette clamps to 100.
    m_canvas.TintPalette(color1, tint);

    const int H = granularity & 0xFF;
    const int D = H ? 2 * H : 1;
    const int noiseStep = 32767 / D;  // D is at most 510: never 0
    // noise() is rand() / noiseStep - H. With H = 10, D is 20 and noiseStep is 1638, so rand()
    // values up to 32767 give -10..10.
    auto noise = [&]() { return rand() / noiseStep - H; };
    // R = 255 - 2H leaves room of H at both ends of the index range for noise. L is half of R, for
    // the two-axis diagonal shade.
    const int R = 255 - 2 * H, L = R / 2;
    BYTE* bits = m_canvas.GetBits();
    const int stride = m_canvas.GetStride();
    // Every formula runs in 64 bits: the cubes and products of large canvases overflow 32.
    auto cube = [](long long n) { return n * n * n; };
    // value(r, c, old) gets rows in stored order, which is bottom-up, so r = 0 is the bottom row
    // on screen. Its result is cast to BYTE, which keeps the low 8 bits.
    auto forEachPixel = [&](auto value) {
        for (int r = 0; r < h; ++r)
        {
            BYTE* row = bits + (size_t)r * stride;
            for (int c = 0; c < w; ++c) row[c] = (BYTE)value(r, c, row[c]);
        }
    };

    // Effects whose formulas divide by zero on this size show colour 1 (palette entry 255).
    if ((effect == EffectMetal && (w > 32767 || h > 32767)) || (effect == EffectHardBump && h < 2))
    {
        m_canvas.Fill(255);
        return;
    }

    switch (effect)
    {
    case EffectNoise:
        forEachPixel([&](int, int, int) { return 128 + noise(); });
        break;
    case EffectDiagShade:
        forEachPixel([&](int r, int c, int) {
            // Rows add up to L and columns, counted from the right, add up to L. The index runs
            // from about H at the bottom right to about H + 2L at the top left.
            return (long long)H + (long long)r * L / h + (long long)(w - c) * L / w + noise();
        });
        break;
    case EffectHShade:
        // The index rises from H at the bottom row to nearly 255 - H at the top row.
        forEachPixel([&](int r, int, int) { return (long long)H + (long long)r * R / h + noise(); });
        break;
    case EffectVShade:
        // The index falls from 255 - H at the left column to about H at the right.
        forEachPixel([&](int, int c, int) { return (long long)H + (long long)(w - c) * R / w + noise(); });
        break;
    case EffectHBump:
    case EffectVBump:
    case EffectSoftBump:
        forEachPixel([&](int r, int c, int) {
            // nr and nc map rows and columns to -127..128. Cubing and dividing by 16384 gives
            // about -125..128 (nr = 127 gives 2048383 / 16384 = 125): flat in the middle, steep at
            // the edges.
            const long long nr = (long long)r * 255 / h - 127, nc = (long long)(w - c) * 255 / w - 127;
            long long p;
            if (effect == EffectHBump)
                p = cube(nr) / 16384 * (128 - H) / 128 + 128;
            else if (effect == EffectVBump)
                p = cube(nc) / 16384 * (128 - H) / 128 + 128;
            else
            {
                p = (cube(nr) / 16384 + cube(nc) / 16384) * (128 - H) / 128 + 128;
                // The soft bump adds both axes and is then clamped to H..255 - H.
                p = std::min<long long>(std::max<long long>(p, H), 255 - H);
            }
            return p + noise();
        });
        break;
    case EffectHardBump:
    {
        forEachPixel([&](int r, int, int) {
            const long long n = (long long)r * 255 / h - 127;
            // This is the same curve as HBump at H = 0, but its strength, (64 - H) * 2 / 128,
            // falls twice as fast as H grows.
            return cube(n) / 16384 * (64 - H) * 2 / 128 + 128 + noise();
        });
        // A second pass shades curved bands at the left and right edges, at most b = min(w / 6,
        // 16) pixels wide.
        const long long b = std::min(w / 6, 16);
        const long long quarter = (long long)h * h / 4;  // h >= 2 here
        forEachPixel([&](int r, int c, int v) {
            const long long dr = r - h / 2;
            // Example: w = 120, h = 100 gives b = 16. The middle row has o = 44, so the right band
            // is c > 104 and the left band is c < 16. The first row has o = 60 and no band, so the
            // bands are widest in the middle.
            const long long o = b * dr * dr / quarter + w / 2 - b;
            long long value = v;
            // With b = 0 neither edge can be reached: o is w / 2.
            if (c - w / 2 > o)
                value = H + 128LL * (w - c) / b;
            else if (o + c - w / 2 < 0)
                value = 255 - H - 128LL * c / b;
            return value + noise();
        });
        break;
    }
    case EffectMetal:
    {
        // Metal starts at index 0, scatters 200 random diagonal strokes of random index, then adds
        // a diagonal shade of strength M plus noise over the whole canvas.
        m_canvas.Fill(0);
        const int minSide = std::min(w, h);
        for (int stroke = 0; stroke < 200; ++stroke)
        {
            // The size guard above keeps 32767 / w at 1 or more, so this scales rand() to about
            // 0..w without dividing by zero.
            const int x = rand() / (32767 / w);
            const int y = rand() / (32767 / h);
            const int length = rand() / (32767 / minSide);
            const BYTE v = (BYTE)(rand() / 819);
            for (int k = 0; k < length / 2; ++k)
            {
                if (x - k > 0 && y + k < h) m_canvas.SetPixelIndex(x - k, y + k, v);
                if (x + k < w && y - k > 0) m_canvas.SetPixelIndex(w - x + k, y - k, v);
            }
        }
        const int M = (R - 40) / 2;
        forEachPixel([&](int r, int c, int v) {
            // Here the noise is not shifted down by H, so it only adds, 0..D.
            return v + (long long)r * M / h + (long long)(w - c) * M / w + rand() / noiseStep;
        });
        break;
    }
    default:
        // Any other effect value shows colour 1 over the whole canvas.
        m_canvas.Fill(255);
        break;
    }
}

void CDrawManager::TileBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY,
                           int tileWidth, int tileHeight)
{
    // Every tile copies the same source area, starting at srcX, srcY. The last column and row are
    // cut to fit cx x cy.
    if (!dest || !src || tileWidth < 1 || tileHeight < 1 || cx <= 0 || cy <= 0) return;
    // The right and bottom edges are capped at INT_MAX so that x + cx cannot overflow.
    const long long right = std::min<long long>((long long)x + cx, INT_MAX);
    const long long bottom = std::min<long long>((long long)y + cy, INT_MAX);
    // Tiles wholly outside the DC's clip box would draw nothing: skip them, so that a big
    // rectangle of small tiles costs only what can show.
    long long firstX = x, firstY = y, endX = right, endY = bottom;
    RECT clip;
    int kind = GetClipBox(dest, &clip);
    if (kind == NULLREGION) return;
    // If GetClipBox fails, the whole rectangle is tiled.
    if (kind != ERROR)
    {
        // The first tile snaps back onto the tile grid that starts at x. With x = 0, tileWidth =
        // 50 and clip.left = 120, firstX is 100, so the tile covering 100..150 is still drawn.
        if (clip.left > x) firstX = x + ((long long)clip.left - x) / tileWidth * tileWidth;
        if (clip.top > y) firstY = y + ((long long)clip.top - y) / tileHeight * tileHeight;
        endX = std::min<long long>(endX, clip.right);
        endY = std::min<long long>(endY, clip.bottom);
    }
    for (long long tx = firstX; tx < endX; tx += tileWidth)
    {
        // Widths are cut by right, not by the clip edge, so a tile that crosses the clip edge is
        // drawn whole and GDI clips it.
        const int w = (int)std::min<long long>(tileWidth, right - tx);
        for (long long ty = firstY; ty < endY; ty += tileHeight)
        {
            const int h = (int)std::min<long long>(tileHeight, bottom - ty);
            BitBlt(dest, (int)tx, (int)ty, w, h, src, srcX, srcY, SRCCOPY);
        }
    }
}

// ---- CDrawManager: images ----------------------------------------------------------------

namespace {

// The common end of DrawBitmap and DrawIcon: the shadow or the shift to the shadow's place,
// then the image, by per-pixel alpha or through its AND mask (monochrome or 32-bit).
// makeSilhouette is called only when a shadow is drawn.
template <typename MakeSilhouette>
void DrawStyledImage(CDrawManager& dm, HDC hdc, int x, int y, int cx, int cy, HBITMAP image, HBITMAP andMask,
                     UINT flags, BOOL hasShadowStyle, int shadowDx, int shadowDy, int depthX, int depthY,
                     MakeSilhouette makeSilhouette)
{
    if (hasShadowStyle)
    {
        const int sx = SatAdd(x, shadowDx), sy = SatAdd(y, shadowDy);
        if (flags & (CDrawManager::StyleShadow | CDrawManager::StyleBlurredShadow))
        {
            // The silhouette is cx x cy and white wherever nothing should darken. DrawShadow reads
            // its blue byte as the darkening factor, and it is deleted here after use.
            HBITMAP silhouette = makeSilhouette();
            if (silhouette)
            {
                dm.DrawShadow(hdc, sx, sy, cx, cy, silhouette, (flags & CDrawManager::StyleBlurredShadow) != 0,
                              depthX, depthY);
                DeleteObject(silhouette);
            }
        }
        else
        {
            // Without a shadow flag the image itself shows lifted to the shadow's place.
            x = sx;
            y = sy;
        }
    }
    MemoryDC imageDC(hdc);
    if (!imageDC.Select(image)) return;
    // With per-pixel alpha the image is blended by its own alpha bytes, and the mask goes unused.
    if (dm.HasAlpha())
    {
        dm.AlphaBlendPerPixel(hdc, x, y, cx, cy, imageDC, 0, 0);
        return;
    }
    MemoryDC maskDC(hdc);
    if (!maskDC.Select(andMask)) return;
    // A monochrome mask's 0 bits take the text colour and its 1 bits the background colour.
    COLORREF oldText = SetTextColor(hdc, kBlack);
    COLORREF oldBk = SetBkColor(hdc, kWhite);
    // SRCAND with the mask (black on the image, white elsewhere) clears the image area to black.
    // SRCPAINT then ORs in the image, whose masked pixels are black and change nothing.
    BitBlt(hdc, x, y, cx, cy, maskDC, 0, 0, SRCAND);
    // The caller's DC colours are put back straight away.
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBk);
    BitBlt(hdc, x, y, cx, cy, imageDC, 0, 0, SRCPAINT);
}

}  // namespace

void CDrawManager::DrawBitmap(HDC hdc, int x, int y, int cx, int cy, HBITMAP bitmap, BOOL masked,
                              COLORREF maskColor, UINT flags, BOOL hasShadowStyle, int shadowDx,
                              int shadowDy, int depthX, int depthY, COLORREF color)
{
    // m_hasAlpha starts FALSE on each draw; CreateStyledBitmap raises it if any pixel of the copy
    // has a nonzero top byte.
    m_hasAlpha = FALSE;
    if (!hdc || !bitmap || cx <= 0 || cy <= 0) return;
    // Working on a copy at the target size gives the mask, image and silhouette one shared size,
    // cx x cy.
    HBITMAP copy = CopyToSize(hdc, bitmap, cx, cy);
    if (!copy) return;
    // The AND mask: unmasked pixels are filled white then inverted to black, and masked pixels go
    // from 0 to white.
    HBITMAP mask = CreateStyledBitmap(copy, cx, cy, StyleInverted | StyleFill, masked, maskColor, kWhite);
    HBITMAP image = CreateStyledBitmap(copy, cx, cy, flags, masked, maskColor, color);
    if (mask && image)
        DrawStyledImage(*this, hdc, x, y, cx, cy, image, mask, flags, hasShadowStyle, shadowDx, shadowDy, depthX,
                        depthY, [&] {
                            // the colour where the image is drawn, white elsewhere
                            return CreateStyledBitmap(copy, cx, cy, StyleInverted | StyleFill, masked, maskColor,
                                                      InvertColor(color));
                        });
    // All three bitmaps are deleted whether or not drawing happened. The caller's bitmap is not
    // touched.
    for (HBITMAP b : {copy, mask, image})
        if (b) DeleteObject(b);
}

void CDrawManager::DrawIcon(HDC hdc, int x, int y, int cx, int cy, HICON icon, UINT flags,
                            BOOL hasShadowStyle, int shadowDx, int shadowDy, int depthX, int depthY,
                            COLORREF color)
{
    m_hasAlpha = FALSE;
    if (!hdc || !icon || cx <= 0 || cy <= 0) return;
    SIZE size = GetIconSize(icon);
    // An icon already at cx x cy is copied. Otherwise ScaleIcon stretches both of its bitmaps.
    HICON sized = size.cx == cx && size.cy == cy ? CopyIcon(icon) : ScaleIcon(icon, cx, cy);
    if (!sized) return;
    ICONINFO info = {};
    // GetIconInfo gives bitmaps that are freed at the end, together with the sized icon.
    if (!GetIconInfo(sized, &info))
    {
        DestroyIcon(sized);
        return;
    }
    // With a fill the drawn pixels are the mask's black ones; otherwise the colour bitmap shows
    // where the mask is black (its transparent pixels are black).
    HBITMAP image = (flags & StyleFill)
                        ? CreateStyledBitmap(info.hbmMask, cx, cy, flags, TRUE, kWhite, color)
                        : CreateStyledBitmap(info.hbmColor, cx, cy, flags, TRUE, kBlack, color);
    if (image && info.hbmMask)
        DrawStyledImage(*this, hdc, x, y, cx, cy, image, info.hbmMask, flags, hasShadowStyle, shadowDx, shadowDy,
                        depthX, depthY, [&] {
                            return CreateStyledBitmap(info.hbmMask, cx, cy, StyleInverted | StyleFill, TRUE, kWhite,
                                                      InvertColor(color));
                        });
    for (HBITMAP b : {image, info.hbmColor, info.hbmMask})
        if (b) DeleteObject(b);
    DestroyIcon(sized);
}

void CDrawManager::DrawImageListFrame(HDC hdc, int x, int y, int cx, int cy, HBITMAP strip, int frameIndex,
                                      int frameWidth, int frameHeight, BOOL masked, COLORREF maskColor,
                                      UINT flags, BOOL hasShadowStyle, int shadowDx, int shadowDy,
                                      int depthX, int depthY, COLORREF color)
{
    if (!hdc || !strip || frameWidth <= 0 || frameHeight <= 0 || frameIndex < 0) return;
    SIZE size = GetBitmapSize(strip);
    // Frames run row by row. A 64 x 32 strip of 16 x 16 frames has 4 columns and 2 rows, and frame
    // 5 comes from (16, 16). Leftover pixels that do not fill a whole frame are not counted.
    const int columns = size.cx / frameWidth, rows = size.cy / frameHeight;
    // An index past the last frame draws nothing; the comparison runs in 64 bits.
    if (columns <= 0 || rows <= 0 || frameIndex >= (long long)columns * rows) return;
    HBITMAP frame = CreateCompatibleBitmap(hdc, frameWidth, frameHeight);
    if (!frame) return;
    bool ok;
    {
        MemoryDC srcDC(hdc), destDC(hdc);
        ok = srcDC.Select(strip) && destDC.Select(frame) &&
             BitBlt(destDC, 0, 0, frameWidth, frameHeight, srcDC, (frameIndex % columns) * frameWidth,
                    (frameIndex / columns) * frameHeight, SRCCOPY);
    }
    // DrawBitmap scales the frame from frameWidth x frameHeight to cx x cy.
    if (ok)
        DrawBitmap(hdc, x, y, cx, cy, frame, masked, maskColor, flags, hasShadowStyle, shadowDx, shadowDy,
                   depthX, depthY, color);
    DeleteObject(frame);
}

// ---- CDrawManager: shadows ---------------------------------------------------------------

void CDrawManager::DrawShadow(HDC hdc, int x, int y, int cx, int cy, HBITMAP mask, BOOL gradient,
                              int depthX, int depthY)
{
    if (!hdc || !mask || cx <= 0 || cy <= 0) return;
    Dib32 maskDib;
    MemoryDC maskDC(hdc);
    if (!maskDib.Create(cx, cy) || !maskDC.Select(maskDib.Handle())) return;
    {
        MemoryDC srcDC(hdc);
        if (!srcDC.Select(mask)) return;
        if (gradient)
        {
            // Depths are made odd and at least 1 so that the blur window has a centre: 0 becomes 1
            // and 4 becomes 5.
            depthX = std::max(depthX, 1) | 1;
            depthY = std::max(depthY, 1) | 1;
            // For a soft shadow the mask is shrunk into a white area, inset by half the depth on
            // each side, so the blur fades out inside cx x cy. Example: cx = 40 and depthX = 5
            // place it at x = 2, 35 pixels wide.
            PatBlt(maskDC, 0, 0, cx, cy, WHITENESS);
            SIZE size = GetBitmapSize(mask);
            if (cx - depthX > 0 && cy - depthY > 0)
                StretchBlt(maskDC, depthX / 2, depthY / 2, cx - depthX, cy - depthY, srcDC, 0, 0, size.cx, size.cy,
                           SRCCOPY);
        }
        else
            BitBlt(maskDC, 0, 0, cx, cy, srcDC, 0, 0, SRCCOPY);
    }
    // GdiFlush makes the mask copy finish before its bits are read.
    GdiFlush();

    double* factors = nullptr;
    if (gradient)
    {
        factors = new (std::nothrow) double[maskDib.Count()];
        // factors holds one value per pixel, from 0 (black) to 1 (unchanged). If the allocation or
        // the blur fails, no shadow is drawn.
        if (!factors || !BoxBlur(cx, cy, maskDib.Bits(), depthX, depthY, factors))
        {
            delete[] factors;
            return;
        }
    }
    Dib32 destDib;
    MemoryDC destDC(hdc);
    if (ReadArea(hdc, x, y, cx, cy, destDib, destDC))
    {
        DWORD* d = destDib.Bits();
        const DWORD* m = maskDib.Bits();
        for (size_t i = 0, n = destDib.Count(); i < n; ++i)
            d[i] = DarkenColor(d[i], factors ? factors[i] : (m[i] & 0xFF) / 255.0);
        BitBlt(hdc, x, y, cx, cy, destDC, 0, 0, SRCCOPY);
    }
    delete[] factors;
}

BOOL CDrawManager::BoxBlur(int width, int height, const DWORD* maskPixels, int depthX, int depthY, double* factors)
{
    if (width <= 0 || height <= 0 || !maskPixels || !factors) return FALSE;
    // The same odd-depth rule as DrawShadow, so the window reaches halfX pixels to either side.
    depthX = std::max(depthX, 1) | 1;
    depthY = std::max(depthY, 1) | 1;
    const int halfX = depthX / 2, halfY = depthY / 2;
    // Row sums of depthX neighbours for every row of the grid padded by halfY white rows.
    const long long gridRows = (long long)height + depthY - 1;
    const long long cells = gridRows * width;
    // A row-sum buffer beyond INT32_MAX bytes is refused.
    if (cells > (long long)(INT32_MAX / sizeof(double))) return FALSE;
    double* rowSums = new (std::nothrow) double[(size_t)cells];
    if (!rowSums) return FALSE;
    auto blue = [&](long long r, long long c) -> double {
        // Pixels outside the mask count as white, 255, so the shadow fades toward its edges.
        if (r < 0 || r >= height || c < 0 || c >= width) return 255.0;
        return (double)(maskPixels[(size_t)r * width + c] & 0xFF);
    };
    for (long long g = 0; g < gridRows; ++g)
    {
        const long long r = g - halfY;
        double* out = rowSums + (size_t)g * width;
        if (r < 0 || r >= height)
        {
            for (int c = 0; c < width; ++c) out[c] = 255.0 * depthX;
            continue;
        }
        double sum = 0;
        // The first sum covers columns -halfX..halfX. Each later column adds the entering pixel
        // and drops the leaving one, so a row costs O(width) whatever depthX is.
        for (long long k = -halfX; k <= halfX; ++k) sum += blue(r, k);
        out[0] = sum;
        for (int c = 1; c < width; ++c)
        {
            sum += blue(r, c + halfX) - blue(r, c - 1 - halfX);
            out[c] = sum;
        }
    }
    // Dividing by depthX * depthY * 255 maps each window sum to 0..1. With depth 3 x 3, an
    // all-white window sums 9 * 255 and gives 1.
    const double scale = (double)depthX * depthY * 255.0;
    for (int c = 0; c < width; ++c)
    {
        double sum = 0;
        // The vertical pass slides the same way over grid rows r..r + depthY - 1, which are image
        // rows r - halfY..r + halfY.
        for (int k = 0; k < depthY; ++k) sum += rowSums[(size_t)k * width + c];
        factors[c] = sum / scale;
        for (int r = 1; r < height; ++r)
        {
            sum += rowSums[(size_t)(r + depthY - 1) * width + c] - rowSums[(size_t)(r - 1) * width + c];
            factors[(size_t)r * width + c] = sum / scale;
        }
    }
    delete[] rowSums;
    return TRUE;
}

// ---- CDrawManager: borders and lines -----------------------------------------------------

void CDrawManager::DrawBorder(HDC hdc, const RECT& rect, COLORREF light, COLORREF dark, int style, int width)
{
    if (!hdc || style == BorderNone || width <= 0) return;
    HPEN lightPen = CreatePen(PenStyleOf(style), width, light);
    if (!lightPen) return;
    // The outline is inset by half the pen width so that a wide pen stays inside rect.
    const int i = width / 2;
    const int l = SatAdd(rect.left, i), t = SatAdd(rect.top, i);
    const int r = SatAdd(rect.right, -(long long)i), b = SatAdd(rect.bottom, -(long long)i);
    // A double border repeats the outline 2 * width further in.
    const int in = (int)std::min<long long>(2LL * width, INT_MAX / 2);
    const bool twice = style == BorderDouble;

    // The light pen draws the left edge bottom to top, then the top edge. The dark pen draws the
    // right edge downward, then the bottom edge back to the left.
    HGDIOBJ oldPen = SelectObject(hdc, lightPen);
    Line(hdc, l, b, l, t);
    LineTo(hdc, r, t);
    if (twice)
    {
        Line(hdc, SatAdd(l, in), SatAdd(b, -in), SatAdd(l, in), SatAdd(t, in));
        LineTo(hdc, SatAdd(r, -in), SatAdd(t, in));
    }
    HPEN darkPen = nullptr;
    // A dark pen is made only when its colour differs from the light one. If it cannot be made,
    // the light pen draws all four sides.
    if ((dark & 0xFFFFFF) != (light & 0xFFFFFF))
    {
        darkPen = CreatePen(PenStyleOf(style), width, dark);
        if (darkPen) SelectObject(hdc, darkPen);
    }
    Line(hdc, r, t, r, b);
    LineTo(hdc, l, b);
    if (twice)
    {
        Line(hdc, SatAdd(r, -in), SatAdd(t, in), SatAdd(r, -in), SatAdd(b, -in));
        LineTo(hdc, SatAdd(l, in), SatAdd(b, -in));
    }
    // The original pen goes back into the DC before the pens are deleted, since a selected pen
    // must not be deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(lightPen);
    if (darkPen) DeleteObject(darkPen);
}

void CDrawManager::DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, int style, int width)
{
    if (!hdc || style == BorderNone || width <= 0) return;
    HPEN pen = CreatePen(PenStyleOf(style), width, color);
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    Line(hdc, x1, y1, x2, y2);
    if (style == BorderDouble)
    {
        const long long gap = 2LL * width;
        // The second stroke is 2 * width away: below a horizontal line, right of a vertical one,
        // and both right and down for a slanted line or a single point.
        const long long dx = x1 == x2 || y1 != y2 ? gap : 0;  // vertical or slanted: to the right
        const long long dy = y1 == y2 || x1 != x2 ? gap : 0;  // horizontal or slanted: below
        Line(hdc, SatAdd(x1, dx), SatAdd(y1, dy), SatAdd(x2, dx), SatAdd(y2, dy));
    }
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
}
