// The drawing manager and the palette DIB: colour functions, the palette canvas, blending,
// recoloured copies, gradients and effects, tiling, bitmaps, icons and strip frames through
// masks with shadows, blurs, borders and lines. Pictures go into 32-bit DIB sections; pixels
// are compared at chosen points.
#include <gtest/gtest.h>
#include <windows.h>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>
#include "html/DrawManager.h"
#include "PixelCanvas.h"
#include "TestSupport.h"

using plenqtest::BmpPixel;
using plenqtest::PixelCanvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kGrey = RGB(128, 128, 128);

COLORREF Grey(int v) { return RGB(v, v, v); }

// A bitmap loaded from a BMP file the test writes, as the drawer loads files.
class BmpFixture
{
public:
    BmpFixture(int width, int height, const std::vector<BmpPixel>& pixels, int bitCount = 24)
    {
        std::string path = m_folder / "picture.bmp";
        if (plenqtest::WriteBmpFile(path, width, height, pixels, bitCount))
            m_bitmap = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    }
    ~BmpFixture()
    {
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    HBITMAP Get() const { return m_bitmap; }

private:
    plenqtest::TempFolder m_folder{"plenq_draw"};
    HBITMAP m_bitmap = nullptr;
};

// The pixels of a 32-bit DIB section (bottom-up) as top-down raw values.
std::vector<DWORD> SectionPixels(HBITMAP bitmap)
{
    DIBSECTION ds = {};
    std::vector<DWORD> out;
    if (!GetObject(bitmap, sizeof ds, &ds) || !ds.dsBm.bmBits || ds.dsBm.bmBitsPixel != 32) return out;
    const DWORD* bits = (const DWORD*)ds.dsBm.bmBits;
    const int w = ds.dsBm.bmWidth, h = ds.dsBm.bmHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(bits[(size_t)(h - 1 - y) * w + x]);
    return out;
}

// The palette entry an index has on a canvas built with colours 1 white, 2 grey and 3 black:
// the entry's grey level equals its index (rounded down above 128).
COLORREF RampEntry(int v) { return v < 128 ? Grey(v) : Grey((16384 + 127 * (v - 127)) / 128); }

void Fill(PixelCanvas& c, int effect, RECT r, int granularity = 0)
{
    CDrawManager dm;
    dm.FillEffect(c.Dc(), effect, r, kWhite, kGrey, kBlack, granularity, 0);
}

}  // namespace

// ---- Colour functions ----------------------------------------------------------------------

TEST(DrawManagerColors, GreyInvertDarkenLightenAndMix)
{
    struct Case
    {
        const char* what;
        COLORREF got, expected;
    } cases[] = {
        {"grey of red", CDrawManager::GreyColor(kRed), Grey(76)},
        {"grey of green", CDrawManager::GreyColor(RGB(0, 255, 0)), Grey(149)},
        {"grey of blue", CDrawManager::GreyColor(kBlue), Grey(29)},
        {"white stays white", CDrawManager::GreyColor(kWhite), kWhite},
        {"top byte cleared", CDrawManager::GreyColor(0xFF000000 | kRed), Grey(76)},
        {"invert", CDrawManager::InvertColor(0xFF000000 | RGB(10, 20, 30)), RGB(245, 235, 225)},
        {"darken white", CDrawManager::DarkenColor(kWhite, 0.75), Grey(191)},
        {"darken by 1", CDrawManager::DarkenColor(RGB(10, 20, 30), 1.0), RGB(10, 20, 30)},
        {"darken by -0.5", CDrawManager::DarkenColor(RGB(10, 20, 30), -0.5), RGB(10, 20, 30)},
        {"darken by 0", CDrawManager::DarkenColor(RGB(10, 20, 30), 0.0), kBlack},
        {"lighten", CDrawManager::LightenColor(RGB(200, 100, 0), 0.25), RGB(250, 125, 0)},
        {"lighten again", CDrawManager::LightenColor(RGB(250, 125, 0), 0.25), RGB(255, 156, 0)},
        {"lighten by 0", CDrawManager::LightenColor(RGB(200, 100, 0), 0.0), RGB(200, 100, 0)},
        {"lighten by 2", CDrawManager::LightenColor(RGB(200, 100, 0), 2.0), RGB(200, 100, 0)},
        {"mix", CDrawManager::MixColors(RGB(200, 0, 100), 0.5, RGB(0, 100, 50), 0.5), RGB(100, 50, 75)},
        {"mix saturates", CDrawManager::MixColors(kWhite, 1.0, kWhite, 1.0), kWhite},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.what;
}

// ---- Palette DIB ---------------------------------------------------------------------------

TEST(PaletteDib, BlockLayoutPixelsAndPalette)
{
    CPaletteDib dib;
    BYTE* block = dib.Create(5, 3, 8);
    ASSERT_NE(nullptr, block);
    const BITMAPINFOHEADER* h = (const BITMAPINFOHEADER*)block;
    EXPECT_EQ(40u, h->biSize);
    EXPECT_EQ(5, h->biWidth);
    EXPECT_EQ(3, h->biHeight);
    EXPECT_EQ(1, h->biPlanes);
    EXPECT_EQ(8, h->biBitCount);
    EXPECT_EQ((DWORD)BI_RGB, h->biCompression);
    EXPECT_EQ(24u, h->biSizeImage);
    EXPECT_EQ(8, dib.GetStride());
    EXPECT_EQ(256, dib.GetPaletteCount());
    EXPECT_EQ(block + 40 + 1024, dib.GetBits());

    dib.Fill(7);
    dib.SetPixelIndex(0, 0, 1);   // the top row: the block's last row
    dib.SetPixelIndex(4, 2, 2);   // the bottom row: the block's first row
    dib.SetPixelIndex(5, 0, 9);   // outside: nothing
    dib.SetPixelIndex(0, -1, 9);
    dib.SetPixelIndex(0, 3, 9);
    const BYTE* bits = dib.GetBits();
    EXPECT_EQ(1, bits[2 * 8 + 0]);
    EXPECT_EQ(2, bits[4]);
    for (int i = 0; i < 24; ++i)
    {
        if (i == 16 || i == 4) continue;
        EXPECT_EQ(7, bits[i]) << i;
    }

    dib.SetPaletteEntry(256 + 3, 10, 20, 30);  // the index's low byte counts
    RGBQUAD e = dib.GetPalette()[3];
    EXPECT_EQ(30, e.rgbBlue);
    EXPECT_EQ(20, e.rgbGreen);
    EXPECT_EQ(10, e.rgbRed);
    EXPECT_EQ(0, e.rgbReserved);

    dib.SetPaletteEntry(0, 200, 100, 0);
    dib.TintPalette(RGB(0, 100, 200), 50);
    e = dib.GetPalette()[0];
    EXPECT_EQ(100, e.rgbRed);
    EXPECT_EQ(100, e.rgbGreen);
    EXPECT_EQ(100, e.rgbBlue);
    dib.TintPalette(RGB(1, 2, 3), 150);
    for (int i = 0; i < 256; ++i)
    {
        RGBQUAD q = dib.GetPalette()[i];
        ASSERT_EQ(RGB(1, 2, 3), RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)) << i;
    }
}

TEST(PaletteDib, OtherDepthsAndSizesThatCannotBeMade)
{
    CPaletteDib dib;
    ASSERT_NE(nullptr, dib.Create(33, 2, 1));
    EXPECT_EQ(8, dib.GetStride());
    EXPECT_EQ(2, dib.GetPaletteCount());
    std::vector<BYTE> before(dib.GetBits(), dib.GetBits() + 16);
    dib.SetPixelIndex(5, 0, 0xAB);  // bytes are no pixels of a 1-bit canvas
    EXPECT_EQ(before, std::vector<BYTE>(dib.GetBits(), dib.GetBits() + 16));
    dib.SetPaletteEntry(2, 1, 1, 1);  // beyond the two entries: nothing (no crash)

    ASSERT_NE(nullptr, dib.Create(3, 1, 4));
    EXPECT_EQ(16, dib.GetPaletteCount());
    ASSERT_NE(nullptr, dib.Create(3, 1, 24));
    EXPECT_EQ(0, dib.GetPaletteCount());
    EXPECT_EQ(12, dib.GetStride());
    EXPECT_EQ(nullptr, dib.GetPalette());
    dib.TintPalette(kRed, 50);  // no palette: nothing

    EXPECT_EQ(nullptr, dib.Create(0, 5, 8));
    EXPECT_EQ(nullptr, dib.GetBits());
    EXPECT_EQ(0, dib.GetHeader().biWidth);
    EXPECT_EQ(nullptr, dib.Create(100000, 100000, 8));
    dib.Fill(1);
    dib.SetPixelIndex(0, 0, 1);
    PixelCanvas canvas(4, 4);
    dib.Draw(canvas.Dc(), 0, 0);
    EXPECT_EQ(kWhite, canvas.At(0, 0));
}

TEST(PaletteDib, DrawShowsRowsTopDownAndCopiesThePixelsAtEveryDraw)
{
    CPaletteDib dib;
    ASSERT_NE(nullptr, dib.Create(3, 2, 8));
    dib.SetPaletteEntry(0, 255, 0, 0);
    dib.SetPaletteEntry(1, 0, 0, 255);
    dib.Fill(0);
    dib.SetPixelIndex(1, 0, 1);
    PixelCanvas canvas(6, 5);
    dib.Draw(canvas.Dc(), 2, 1);
    EXPECT_EQ(kBlue, canvas.At(3, 1));   // (1, 0) of the picture
    EXPECT_EQ(kRed, canvas.At(2, 1));
    EXPECT_EQ(kRed, canvas.At(3, 2));
    EXPECT_EQ(kRed, canvas.At(4, 2));
    EXPECT_EQ(kWhite, canvas.At(5, 2));  // width 3 only
    EXPECT_EQ(kWhite, canvas.At(3, 3));  // height 2 only

    dib.SetPixelIndex(1, 1, 1);
    dib.Draw(canvas.Dc(), 2, 1);
    EXPECT_EQ(kBlue, canvas.At(3, 2));
}

// ---- Blending ------------------------------------------------------------------------------

TEST(DrawManagerBlend, ConstantAndPerPixelOpacity)
{
    CDrawManager dm;
    PixelCanvas src(4, 1, RGB(200, 100, 0));
    src.Set(1, 0, RGB(200, 100, 0), 255);
    src.Set(2, 0, RGB(200, 100, 0), 51);  // 20 %

    struct Case
    {
        int opacity;
        COLORREF expected;
    } cases[] = {{100, RGB(200, 100, 0)}, {150, RGB(200, 100, 0)}, {0, RGB(0, 100, 200)},
                 {-5, RGB(0, 100, 200)}, {50, RGB(100, 100, 100)}};
    for (const Case& c : cases)
    {
        PixelCanvas dest(6, 3, RGB(0, 100, 200));
        dm.AlphaBlend(dest.Dc(), 1, 1, 4, 1, src.Dc(), 0, 0, c.opacity);
        EXPECT_EQ(c.expected, dest.At(1, 1)) << c.opacity;
        EXPECT_EQ(c.expected, dest.At(4, 1)) << c.opacity;
        EXPECT_EQ(RGB(0, 100, 200), dest.At(5, 1)) << c.opacity;
        EXPECT_EQ(RGB(0, 100, 200), dest.At(1, 0)) << c.opacity;
        if (c.opacity < 100)
        {
            EXPECT_EQ(0, dest.Alpha(2, 1));
        }
    }

    PixelCanvas dest(4, 1, RGB(0, 100, 200));
    dm.AlphaBlendPerPixel(dest.Dc(), 0, 0, 4, 1, src.Dc(), 0, 0);
    EXPECT_EQ(RGB(0, 100, 200), dest.At(0, 0));  // alpha 0: the destination shows
    EXPECT_EQ(RGB(200, 100, 0), dest.At(1, 0));
    COLORREF mixed = dest.At(2, 0);  // 20 % of the source
    EXPECT_NEAR(40, GetRValue(mixed), 1);
    EXPECT_NEAR(100, GetGValue(mixed), 1);
    EXPECT_NEAR(160, GetBValue(mixed), 1);
}

// ---- Styled copies -------------------------------------------------------------------------

TEST(DrawManagerStyledBitmap, FlagsMaskAndAlpha)
{
    // red, white, orange (the mask colour), orange with an alpha byte, orange with red and
    // blue exchanged
    const COLORREF orange = RGB(255, 128, 0), swapped = RGB(0, 128, 255);
    PixelCanvas source(5, 1);
    source.Set(0, 0, kRed);
    source.Set(1, 0, kWhite);
    source.Set(2, 0, orange);
    source.Set(3, 0, orange, 0x80);
    source.Set(4, 0, swapped);
    HBITMAP src = source.TakeOutBitmap();

    struct Case
    {
        UINT flags;
        BOOL masked;
        COLORREF fill;
        COLORREF expected[5];
    } cases[] = {
        {0, TRUE, kBlue, {kRed, kWhite, kBlack, orange, swapped}},
        {0, FALSE, kBlue, {kRed, kWhite, orange, orange, swapped}},
        {CDrawManager::StyleGrey, TRUE, kBlue, {Grey(76), kWhite, kBlack, Grey(151), Grey(104)}},
        {CDrawManager::StyleDarker, TRUE, kBlue, {RGB(191, 0, 0), Grey(191), kBlack, RGB(191, 96, 0), RGB(0, 96, 191)}},
        {CDrawManager::StyleLighter, TRUE, kBlue, {kRed, kWhite, kBlack, RGB(255, 160, 0), RGB(0, 160, 255)}},
        {CDrawManager::StyleFill, TRUE, kBlue, {kBlue, kBlue, kBlack, kBlue, kBlue}},
        {CDrawManager::StyleInverted, TRUE, kBlue, {RGB(0, 255, 255), kBlack, kWhite, RGB(0, 127, 255), RGB(255, 127, 0)}},
        // the AND mask: black where drawn, white where transparent
        {CDrawManager::StyleInverted | CDrawManager::StyleFill, TRUE, kWhite, {kBlack, kBlack, kWhite, kBlack, kBlack}},
    };
    for (const Case& c : cases)
    {
        CDrawManager dm;
        HBITMAP styled = dm.CreateStyledBitmap(src, 5, 1, c.flags, c.masked, orange, c.fill);
        ASSERT_NE(nullptr, styled);
        std::vector<DWORD> px = SectionPixels(styled);
        ASSERT_EQ(5u, px.size());
        for (int i = 0; i < 5; ++i) EXPECT_EQ(c.expected[i], PixelCanvas::ToColor(px[i])) << c.flags << " at " << i;
        // the pixel with an alpha byte never matches the mask colour and keeps its alpha
        EXPECT_EQ(0x80u, px[3] >> 24);
        EXPECT_EQ(0u, px[4] >> 24);
        EXPECT_TRUE(dm.HasAlpha());
        DeleteObject(styled);
    }
    CDrawManager dm;
    EXPECT_EQ(nullptr, dm.CreateStyledBitmap(nullptr, 4, 1, 0, FALSE, 0, 0));
    EXPECT_EQ(nullptr, dm.CreateStyledBitmap(src, 0, 1, 0, FALSE, 0, 0));
    EXPECT_FALSE(dm.HasAlpha());
}

// ---- Gradients and effects -----------------------------------------------------------------

TEST(DrawManagerFills, GradientBandsOnNarrowRectangles)
{
    CDrawManager dm;
    PixelCanvas c(12, 12, kRed);
    dm.FillGradient(c.Dc(), RECT{1, 0, 11, 2}, kBlack, kWhite, TRUE);
    std::set<COLORREF> seen;
    for (int x = 1; x < 11; ++x) seen.insert(c.At(x, 0));
    EXPECT_EQ(10u, seen.size());           // ten non-empty bands of 64
    EXPECT_EQ(Grey(23), c.At(1, 0));       // band 6 is the first non-empty one
    EXPECT_EQ(Grey(251), c.At(10, 1));     // the last band: 63 / 64 of white
    EXPECT_EQ(kRed, c.At(0, 0));
    EXPECT_EQ(kRed, c.At(11, 0));
    EXPECT_EQ(kRed, c.At(5, 2));

    dm.FillGradient(c.Dc(), RECT{0, 2, 3, 12}, kWhite, kBlack, FALSE);
    EXPECT_EQ(Grey(231), c.At(0, 2));      // band 6 again: 255 * 58 / 64
    EXPECT_EQ(Grey(3), c.At(2, 11));
    EXPECT_EQ(kRed, c.At(3, 11));
}

TEST(DrawManagerFills, GradientEffectsAndSolidFallback)
{
    struct Point
    {
        int x, y;
        COLORREF expected;
    };
    struct Case
    {
        int effect;
        std::vector<Point> points;
    } cases[] = {
        {0, {{0, 0, kWhite}, {10, 5, kWhite}}},
        {16, {{0, 0, kWhite}, {10, 5, kWhite}}},
        {-1, {{0, 0, kWhite}, {10, 5, kWhite}}},
        {1, {{0, 0, Grey(235)}, {10, 5, Grey(3)}}},
        {2, {{10, 0, Grey(215)}, {0, 5, Grey(3)}}},
        // an odd width: the right half has the extra column
        {3, {{0, 3, Grey(207)}, {4, 3, Grey(3)}, {5, 3, Grey(39)}, {10, 3, Grey(251)}}},
        {4, {{5, 0, Grey(171)}, {5, 2, Grey(3)}, {5, 3, Grey(83)}, {5, 5, Grey(251)}}},
        {5, {{4, 0, Grey(129)}, {5, 0, Grey(108)}, {10, 0, Grey(2)}}},
        {6, {{0, 2, Grey(129)}, {0, 3, Grey(86)}, {0, 5, Grey(2)}}},
    };
    for (const Case& c : cases)
    {
        PixelCanvas canvas(13, 8, kRed);
        Fill(canvas, c.effect, RECT{0, 0, 11, 6});
        for (const Point& p : c.points) EXPECT_EQ(p.expected, canvas.At(p.x, p.y)) << c.effect << " at " << p.x << "," << p.y;
        EXPECT_EQ(kRed, canvas.At(11, 2)) << c.effect;
        EXPECT_EQ(kRed, canvas.At(2, 6)) << c.effect;
    }
}

TEST(DrawManagerFills, ShadeAndBumpCanvasesByTheirFormulas)
{
    // hshade without granularity: bottom row entry 0 (colour 3), top row (h - 1) * 255 / h
    srand(1234);
    PixelCanvas c(20, 12, kRed);
    Fill(c, CDrawManager::EffectHShade, RECT{1, 1, 19, 11});
    for (int x = 1; x < 19; ++x)
    {
        EXPECT_EQ(kBlack, c.At(x, 10)) << x;
        EXPECT_EQ(RampEntry(229), c.At(x, 1)) << x;
    }
    EXPECT_EQ(RampEntry(102), c.At(5, 6));  // row 4 from the bottom: 4 * 255 / 10
    EXPECT_EQ(kRed, c.At(0, 0));
    EXPECT_EQ(kRed, c.At(19, 11));

    // vshade: colour 1 at the left; the right column is 1 * 255 / w
    Fill(c, CDrawManager::EffectVShade, RECT{0, 0, 17, 4});
    EXPECT_EQ(RampEntry(255), c.At(0, 2));
    EXPECT_EQ(RampEntry(15), c.At(16, 2));

    // the same seed gives the same picture; noise stays within the granularity
    auto noisy = [](unsigned seed, std::vector<COLORREF>& out) {
        srand(seed);
        PixelCanvas n(16, 16);
        Fill(n, CDrawManager::EffectNoise, RECT{0, 0, 16, 16}, 0x30A);  // low byte 10
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) out.push_back(n.At(x, y));
    };
    std::vector<COLORREF> a, b;
    noisy(7, a);
    noisy(7, b);
    EXPECT_EQ(a, b);
    std::set<COLORREF> levels(a.begin(), a.end());
    EXPECT_GT(levels.size(), 5u);
    for (COLORREF v : levels)
    {
        EXPECT_GE(GetRValue(v), GetRValue(RampEntry(118)));
        EXPECT_LE(GetRValue(v), GetRValue(RampEntry(138)));
    }

    // hardbump bevel at mid-height: bright at the left edge, dark at the right
    Fill(c, CDrawManager::EffectHardBump, RECT{0, 0, 20, 12});  // b = 3, mid row r = 6 from the bottom
    EXPECT_EQ(RampEntry(255), c.At(0, 5));
    EXPECT_EQ(RampEntry(213), c.At(1, 5));
    EXPECT_EQ(RampEntry(42), c.At(19, 5));
    EXPECT_EQ(RampEntry(85), c.At(18, 5));
    EXPECT_EQ(RampEntry(128), c.At(10, 5));

    // metal: streaks of 0 to 40 over a shade from the top left (M = 107) to the bottom right
    srand(99);
    Fill(c, CDrawManager::EffectMetal, RECT{0, 0, 20, 12});
    EXPECT_GE(GetRValue(c.At(0, 0)), GetRValue(RampEntry(11 * 107 / 12 + 107)));
    EXPECT_LE(GetRValue(c.At(0, 0)), GetRValue(RampEntry(11 * 107 / 12 + 107 + 41)));
    EXPECT_GE(GetRValue(c.At(19, 11)), GetRValue(RampEntry(107 / 20)));
    EXPECT_LE(GetRValue(c.At(19, 11)), GetRValue(RampEntry(107 / 20 + 41)));
}

TEST(DrawManagerFills, EffectsThatWouldDivideByZeroFillColourOne)
{
    const COLORREF c1 = RGB(10, 200, 30);
    auto fill = [&](PixelCanvas& c, int effect, RECT r) {
        CDrawManager dm;
        dm.FillEffect(c.Dc(), effect, r, c1, kGrey, kBlack, 5, 0);
    };
    PixelCanvas wide(32770, 2);
    fill(wide, CDrawManager::EffectMetal, RECT{0, 0, 32768, 2});
    EXPECT_EQ(c1, wide.At(0, 0));
    EXPECT_EQ(c1, wide.At(32767, 1));
    EXPECT_EQ(kWhite, wide.At(32768, 1));

    PixelCanvas flat(30, 3);
    fill(flat, CDrawManager::EffectHardBump, RECT{0, 1, 30, 2});
    for (int x : {0, 1, 15, 29}) EXPECT_EQ(c1, flat.At(x, 1)) << x;
    EXPECT_EQ(kWhite, flat.At(0, 0));

    // a real metal canvas and effects on tiny or empty sizes draw without failing
    PixelCanvas small(40, 40);
    for (int effect = 7; effect <= 15; ++effect)
    {
        fill(small, effect, RECT{0, 0, 40, 40});
        fill(small, effect, RECT{0, 0, 1, 1});
        fill(small, effect, RECT{5, 5, 5, 9});
    }
    CDrawManager dm;
    dm.BuildEffect(SIZE{0, 10}, CDrawManager::EffectMetal, 0, 0, c1, c1, c1);
    EXPECT_EQ(nullptr, dm.GetCanvas().GetBits());
}

// ---- Tiling --------------------------------------------------------------------------------

TEST(DrawManagerTile, RepeatsTheTileAndCutsAtTheEdges)
{
    PixelCanvas tile(5, 5, kBlack);
    tile.Set(1, 1, kRed);
    tile.Set(2, 1, kBlue);
    tile.Set(1, 2, kMagenta);
    tile.Set(2, 2, kWhite);
    CDrawManager dm;
    PixelCanvas c(12, 12, kGrey);
    dm.TileBlt(c.Dc(), 1, 2, 5, 3, tile.Dc(), 1, 1, 2, 2);
    EXPECT_EQ(kRed, c.At(1, 2));
    EXPECT_EQ(kBlue, c.At(2, 2));
    EXPECT_EQ(kRed, c.At(3, 2));
    EXPECT_EQ(kRed, c.At(5, 2));
    EXPECT_EQ(kGrey, c.At(6, 2));     // cut at the right edge
    EXPECT_EQ(kWhite, c.At(4, 3));
    EXPECT_EQ(kRed, c.At(3, 4));
    EXPECT_EQ(kGrey, c.At(3, 5));     // cut at the bottom edge

    // tiles keep their phase where the rectangle starts outside the picture; a huge
    // rectangle of one-pixel tiles costs only the visible ones
    c.Fill(kGrey);
    dm.TileBlt(c.Dc(), -5, -3, 30, 30, tile.Dc(), 1, 1, 2, 2);
    EXPECT_EQ(kWhite, c.At(0, 0));
    EXPECT_EQ(kMagenta, c.At(1, 0));
    EXPECT_EQ(kRed, c.At(1, 1));
    DWORD start = GetTickCount();
    dm.TileBlt(c.Dc(), 0, 0, INT_MAX, INT_MAX, tile.Dc(), 1, 1, 1, 1);
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(kRed, c.At(11, 11));

    PixelCanvas untouched(4, 4, kGrey);
    dm.TileBlt(untouched.Dc(), 0, 0, 4, 4, tile.Dc(), 1, 1, 0, 2);
    dm.TileBlt(untouched.Dc(), 0, 0, 4, 4, tile.Dc(), 1, 1, 2, -1);
    EXPECT_EQ(kGrey, untouched.At(0, 0));
    EXPECT_EQ(kGrey, untouched.At(3, 3));
}

// ---- Bitmaps, icons and frames -------------------------------------------------------------

TEST(DrawManagerImages, MaskedBitmapsStyledAndStretched)
{
    // 3 x 2: red, magenta (mask), blue / white, magenta, black
    BmpFixture bmp(3, 2, {{kRed}, {kMagenta}, {kBlue}, {kWhite}, {kMagenta}, {kBlack}});
    ASSERT_NE(nullptr, bmp.Get());
    const COLORREF bg = RGB(0, 128, 0);
    CDrawManager dm;

    PixelCanvas c(10, 10, bg);
    dm.DrawBitmap(c.Dc(), 2, 3, 3, 2, bmp.Get(), TRUE, kMagenta, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_FALSE(dm.HasAlpha());
    EXPECT_EQ(kRed, c.At(2, 3));
    EXPECT_EQ(bg, c.At(3, 3));
    EXPECT_EQ(kBlue, c.At(4, 3));
    EXPECT_EQ(kWhite, c.At(2, 4));
    EXPECT_EQ(bg, c.At(3, 4));
    EXPECT_EQ(kBlack, c.At(4, 4));
    EXPECT_EQ(bg, c.At(5, 3));

    c.Fill(bg);  // unmasked the magenta shows; grey styles every drawn pixel
    dm.DrawBitmap(c.Dc(), 0, 0, 3, 2, bmp.Get(), FALSE, kMagenta, CDrawManager::StyleGrey, FALSE, 0, 0, 0, 0, 0);
    EXPECT_EQ(Grey(76), c.At(0, 0));
    EXPECT_EQ(CDrawManager::GreyColor(kMagenta), c.At(1, 0));

    c.Fill(bg);  // fill colour, stretched to twice the size
    dm.DrawBitmap(c.Dc(), 1, 1, 6, 4, bmp.Get(), TRUE, kMagenta, CDrawManager::StyleFill, FALSE, 0, 0, 0, 0,
                  RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), c.At(1, 1));
    EXPECT_EQ(RGB(1, 2, 3), c.At(2, 2));
    EXPECT_EQ(bg, c.At(3, 1));
    EXPECT_EQ(bg, c.At(4, 4));
    EXPECT_EQ(RGB(1, 2, 3), c.At(6, 4));
    EXPECT_EQ(bg, c.At(7, 4));

    dm.DrawBitmap(c.Dc(), 0, 0, 3, 2, nullptr, TRUE, 0, 0, FALSE, 0, 0, 0, 0, 0);  // nothing
}

TEST(DrawManagerImages, AlphaBitmapsBlendPerPixel)
{
    // one pixel with an alpha byte turns the whole bitmap to per-pixel blending; the mask
    // colour matches no pixel with an alpha byte
    BmpFixture bmp(3, 1, {{kMagenta, 255}, {kRed, 0}, {kWhite, 51}}, 32);
    ASSERT_NE(nullptr, bmp.Get());
    CDrawManager dm;
    PixelCanvas c(5, 3, kBlack);
    dm.DrawBitmap(c.Dc(), 1, 1, 3, 1, bmp.Get(), TRUE, kMagenta, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_TRUE(dm.HasAlpha());
    EXPECT_EQ(kMagenta, c.At(1, 1));
    EXPECT_EQ(kBlack, c.At(2, 1));
    EXPECT_EQ(Grey(51), c.At(3, 1));

    BmpFixture plain(1, 1, {{kRed}});
    dm.DrawBitmap(c.Dc(), 0, 0, 1, 1, plain.Get(), FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_FALSE(dm.HasAlpha());
    EXPECT_EQ(kRed, c.At(0, 0));
}

TEST(DrawManagerImages, ShadowPlacementAndBlur)
{
    BmpFixture bmp(4, 4, std::vector<BmpPixel>(16, BmpPixel{kRed}));
    ASSERT_NE(nullptr, bmp.Get());
    CDrawManager dm;

    // a shadow style without a shadow flag: the image moves to the shadow's place alone
    PixelCanvas c(20, 20);
    dm.DrawBitmap(c.Dc(), 2, 2, 4, 4, bmp.Get(), FALSE, 0, 0, TRUE, 3, 3, 5, 5, kGrey);
    EXPECT_EQ(kWhite, c.At(2, 2));
    EXPECT_EQ(kRed, c.At(5, 5));
    EXPECT_EQ(kRed, c.At(8, 8));
    EXPECT_EQ(kWhite, c.At(9, 9));

    // with a drop shadow the image stays and the shadow, in its colour's grey, lies under it
    c.Fill(kWhite);
    dm.DrawBitmap(c.Dc(), 2, 2, 4, 4, bmp.Get(), FALSE, 0, CDrawManager::StyleShadow, TRUE, 3, 3, 5, 5, kGrey);
    EXPECT_EQ(kRed, c.At(2, 2));
    EXPECT_EQ(kRed, c.At(5, 5));
    EXPECT_EQ(kGrey, c.At(8, 8));
    EXPECT_EQ(kGrey, c.At(6, 5));
    EXPECT_EQ(kWhite, c.At(9, 9));
    EXPECT_EQ(kWhite, c.At(4, 6));

    // blurred: the middle of a big shadow is darkest, its edge fades toward the background
    BmpFixture big(16, 16, std::vector<BmpPixel>(256, BmpPixel{kRed}));
    PixelCanvas b(40, 40);
    dm.DrawBitmap(b.Dc(), 0, 0, 16, 16, big.Get(), FALSE, 0, CDrawManager::StyleBlurredShadow, TRUE, 20, 20, 4, 4,
                  kBlack);
    EXPECT_EQ(kRed, b.At(0, 0));
    EXPECT_EQ(kBlack, b.At(28, 28));            // far from the edge: the silhouette's black
    int edge = GetRValue(b.At(22, 28)), outer = GetRValue(b.At(20, 28));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_GT(outer, edge);
    EXPECT_EQ(kWhite, b.At(19, 28));
    EXPECT_EQ(kWhite, b.At(28, 36));
}

TEST(DrawManagerImages, StripFramesRowByRow)
{
    // a strip of 3 x 2 frames of 2 x 2 pixels, each frame one colour
    const COLORREF colors[6] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0),
                                RGB(40, 0, 0), RGB(50, 0, 0), RGB(60, 0, 0)};
    std::vector<BmpPixel> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) px.push_back({colors[(y / 2) * 3 + x / 2]});
    BmpFixture strip(6, 4, px);
    ASSERT_NE(nullptr, strip.Get());
    CDrawManager dm;
    PixelCanvas c(4, 4);
    auto draw = [&](int index, int fw, int fh) {
        c.Fill(kWhite);
        dm.DrawImageListFrame(c.Dc(), 1, 1, 2, 2, strip.Get(), index, fw, fh, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
        return c.At(2, 2);
    };
    EXPECT_EQ(colors[4], draw(4, 2, 2));  // the second frame of the second row
    EXPECT_EQ(colors[0], draw(0, 2, 2));
    EXPECT_EQ(colors[2], draw(2, 2, 2));
    EXPECT_EQ(kWhite, draw(6, 2, 2));
    EXPECT_EQ(kWhite, draw(-1, 2, 2));
    EXPECT_EQ(kWhite, draw(0, 0, 2));
    EXPECT_EQ(kWhite, draw(0, 7, 2));     // no whole column
}

TEST(DrawManagerImages, IconsThroughTheirMasksAtAnySize)
{
    // 4 x 4: the left half opaque red, the right half transparent
    PixelCanvas color(4, 4, kRed);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) color.Set(x, y, kBlack);
    HBITMAP colorBmp = CreateCompatibleBitmap(color.Dc(), 4, 4);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, colorBmp);
        BitBlt(dc, 0, 0, 4, 4, color.Dc(), 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    const BYTE maskRows[8] = {0x30, 0, 0x30, 0, 0x30, 0, 0x30, 0};  // 1 bits: transparent (x = 2, 3)
    HBITMAP maskBmp = CreateBitmap(4, 4, 1, 1, maskRows);
    ICONINFO ii = {TRUE, 0, 0, maskBmp, colorBmp};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(colorBmp);
    DeleteObject(maskBmp);
    ASSERT_NE(nullptr, icon);
    SIZE size = CDrawManager::GetIconSize(icon);
    EXPECT_EQ(4, size.cx);
    EXPECT_EQ(4, size.cy);

    CDrawManager dm;
    const COLORREF bg = RGB(0, 0, 200);
    PixelCanvas c(12, 12, bg);
    SetTextColor(c.Dc(), RGB(1, 2, 3));
    dm.DrawIcon(c.Dc(), 1, 1, 4, 4, icon, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_EQ(kRed, c.At(1, 1));
    EXPECT_EQ(kRed, c.At(2, 4));
    EXPECT_EQ(bg, c.At(3, 1));
    EXPECT_EQ(bg, c.At(4, 4));
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(c.Dc()));

    c.Fill(bg);  // twice the size, filled with one colour
    dm.DrawIcon(c.Dc(), 2, 2, 8, 8, icon, CDrawManager::StyleFill, FALSE, 0, 0, 0, 0, RGB(9, 9, 9));
    EXPECT_EQ(RGB(9, 9, 9), c.At(2, 2));
    EXPECT_EQ(RGB(9, 9, 9), c.At(5, 9));
    EXPECT_EQ(bg, c.At(6, 2));
    EXPECT_EQ(bg, c.At(9, 9));
    EXPECT_EQ(bg, c.At(10, 10));

    HICON scaled = dm.ScaleIcon(icon, 8, 6);
    ASSERT_NE(nullptr, scaled);
    size = CDrawManager::GetIconSize(scaled);
    EXPECT_EQ(8, size.cx);
    EXPECT_EQ(6, size.cy);
    DestroyIcon(scaled);
    EXPECT_EQ(nullptr, dm.ScaleIcon(nullptr, 8, 8));
    size = CDrawManager::GetIconSize(nullptr);
    EXPECT_EQ(0, size.cx);
    DestroyIcon(icon);
}

// ---- Shadows and blur ----------------------------------------------------------------------

TEST(DrawManagerShadow, BoxBlurFactorsAndBuffersThatCannotBeHad)
{
    std::vector<DWORD> mask(25, 0xFFFFFF);
    mask[12] = 0;  // one black pixel in the middle of 5 x 5
    std::vector<double> f(25, -1);
    ASSERT_TRUE(CDrawManager::BoxBlur(5, 5, mask.data(), 3, 3, f.data()));
    EXPECT_DOUBLE_EQ(8.0 / 9.0, f[12]);
    EXPECT_DOUBLE_EQ(8.0 / 9.0, f[6]);
    EXPECT_DOUBLE_EQ(8.0 / 9.0, f[18]);
    EXPECT_DOUBLE_EQ(1.0, f[0]);
    EXPECT_DOUBLE_EQ(1.0, f[10]);
    std::vector<double> even(25, -1);  // an even depth counts as the next odd one
    ASSERT_TRUE(CDrawManager::BoxBlur(5, 5, mask.data(), 2, 2, even.data()));
    EXPECT_EQ(f, even);
    // a window wider than the mask: outside counts as white
    ASSERT_TRUE(CDrawManager::BoxBlur(5, 5, mask.data(), 11, 1, f.data()));
    EXPECT_DOUBLE_EQ(10.0 / 11.0, f[10]);
    EXPECT_DOUBLE_EQ(1.0, f[7]);

    EXPECT_FALSE(CDrawManager::BoxBlur(5, 5, mask.data(), 3, 400000001, f.data()));

    // a shadow whose blur buffer cannot be had is not drawn
    PixelCanvas silhouette(5, 5, kBlack);
    HBITMAP m = silhouette.TakeOutBitmap();
    CDrawManager dm;
    PixelCanvas c(8, 8);
    dm.DrawShadow(c.Dc(), 1, 1, 5, 5, m, TRUE, 3, INT_MAX - 1);
    EXPECT_EQ(kWhite, c.At(3, 3));
    dm.DrawShadow(c.Dc(), 1, 1, 5, 5, m, FALSE, 0, 0);
    EXPECT_EQ(kBlack, c.At(3, 3));
    EXPECT_EQ(kBlack, c.At(1, 1));
    EXPECT_EQ(kWhite, c.At(6, 6));
}

// ---- Borders and lines ---------------------------------------------------------------------

TEST(DrawManagerLines, BordersByStyleAndDoubleLines)
{
    const COLORREF light = RGB(250, 0, 0), dark = RGB(0, 0, 250);
    CDrawManager dm;
    PixelCanvas c(40, 40, kBlack);
    dm.DrawBorder(c.Dc(), RECT{2, 2, 30, 30}, light, dark, CDrawManager::BorderNone, 1);
    dm.DrawBorder(c.Dc(), RECT{2, 2, 30, 30}, light, dark, CDrawManager::BorderSolid, 0);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) ASSERT_EQ(kBlack, c.At(x, y)) << x << "," << y;

    dm.DrawBorder(c.Dc(), RECT{2, 2, 30, 30}, light, dark, CDrawManager::BorderDouble, 1);
    EXPECT_EQ(light, c.At(2, 15));   // outer left
    EXPECT_EQ(kBlack, c.At(3, 15));
    EXPECT_EQ(light, c.At(4, 15));   // inner left, two pixels in
    EXPECT_EQ(light, c.At(15, 2));
    EXPECT_EQ(light, c.At(15, 4));
    EXPECT_EQ(dark, c.At(30, 15));   // outer right
    EXPECT_EQ(dark, c.At(28, 15));
    EXPECT_EQ(kBlack, c.At(29, 15));
    EXPECT_EQ(dark, c.At(15, 30));
    EXPECT_EQ(dark, c.At(15, 28));
    EXPECT_EQ(kBlack, c.At(15, 15));

    c.Fill(kBlack);
    dm.DrawBorder(c.Dc(), RECT{2, 2, 30, 30}, light, light, CDrawManager::BorderSolid, 3);
    EXPECT_EQ(light, c.At(2, 15));
    EXPECT_EQ(light, c.At(4, 15));
    EXPECT_EQ(kBlack, c.At(5, 15));
    EXPECT_EQ(light, c.At(29, 15));

    c.Fill(kBlack);  // dotted: gaps along the line
    dm.DrawLine(c.Dc(), 0, 5, 39, 5, light, CDrawManager::BorderDotted, 1);
    int lit = 0;
    for (int x = 0; x < 39; ++x) lit += c.At(x, 5) == light;
    EXPECT_GT(lit, 5);
    EXPECT_LT(lit, 35);

    c.Fill(kBlack);
    dm.DrawLine(c.Dc(), 5, 10, 30, 10, light, CDrawManager::BorderDouble, 2);  // second line below
    EXPECT_EQ(light, c.At(15, 10));
    EXPECT_EQ(light, c.At(15, 14));
    EXPECT_EQ(kBlack, c.At(15, 16));
    dm.DrawLine(c.Dc(), 20, 20, 20, 35, dark, CDrawManager::BorderDouble, 1);  // second line right
    EXPECT_EQ(dark, c.At(20, 25));
    EXPECT_EQ(kBlack, c.At(21, 25));
    EXPECT_EQ(dark, c.At(22, 25));
    dm.DrawLine(c.Dc(), 0, 0, 39, 39, dark, CDrawManager::BorderNone, 1);
    EXPECT_EQ(kBlack, c.At(1, 1));
}
