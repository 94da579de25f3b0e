// The GDI toolbox behind the HTML drawer and the tooltip window: sizes of images, alpha blending,
// recoloured bitmaps, gradients and background effects, tiling, bitmaps, icons and strip frames
// through masks with optional drop shadows, blurred shadows, styled borders and lines.
//
// Everything draws into device contexts passed in. Per-pixel work is done in the memory of 32-bit
// bottom-up DIB sections; a pixel there is blue, green, red, alpha, so a COLORREF compared with or
// written into one has its red and blue bytes exchanged first ("pixel order").
#pragma once
#include <windows.h>

// An 8-bit (or 1- or 4-bit) palette DIB kept in one block: header, palette, pixels. The effect
// canvas of CDrawManager. Rows are bottom-up: the first row of the block is the bottom row.
class CPaletteDib
{
public:
    CPaletteDib();
    virtual ~CPaletteDib();
    CPaletteDib(const CPaletteDib&) = delete;
    CPaletteDib& operator=(const CPaletteDib&) = delete;

    // Makes a new block of width x height at the given depth (palette and pixels uninitialised).
    // Returns the block, or NULL when it cannot be allocated or the size makes no sense.
    BYTE* Create(int width, int height, int bitsPerPixel);
    // Frees the block, the DIB section and its memory DC, and clears the header.
    void Destroy();

    BYTE* GetBits() const;                   // the first byte of the bottom row; NULL without a block
    int GetStride() const { return m_stride; }
    RGBQUAD* GetPalette() const;             // NULL without a block or a palette
    int GetPaletteCount() const { return m_paletteCount; }
    const BITMAPINFOHEADER& GetHeader() const { return m_header; }
    int GetWidth() const { return m_header.biWidth; }
    int GetHeight() const { return m_header.biHeight; }

    // Mixes every palette entry toward a colour by a percent (above 100 counts as 100).
    void TintPalette(COLORREF color, int percent);
    // Sets every byte of the image.
    void Fill(BYTE value);
    // Writes one 8-bit index; y counts from the top. Outside the picture nothing changes.
    void SetPixelIndex(int x, int y, BYTE index);
    // Sets one palette entry when the index's low byte is below the palette count.
    void SetPaletteEntry(int index, BYTE red, BYTE green, BYTE blue);
    // Draws the picture at (x, y); the DIB section is made at the first draw after Create.
    void Draw(HDC hdc, int x, int y);

private:
    BYTE* m_block = nullptr;
    BITMAPINFOHEADER m_header = {};
    int m_stride = 0;
    WORD m_paletteCount = 0;
    HDC m_memDC = nullptr;
    HBITMAP m_section = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    void* m_sectionBits = nullptr;
};

class CDrawManager
{
public:
    // Image style flags of DrawBitmap, DrawIcon and DrawImageListFrame.
    enum ImageStyle : UINT
    {
        StyleGrey = 0x1,
        StyleDarker = 0x2,           // every channel x 0.75
        StyleLighter = 0x4,          // every channel x 1.25, at most 255
        StyleFill = 0x8,             // every drawn pixel takes the fill colour
        StyleShadow = 0x100,         // drop shadow
        StyleBlurredShadow = 0x200,  // drop shadow with a blurred edge
        StyleInverted = 0x8000       // inverted (used for masks)
    };

    // Border and line styles; any other non-zero value draws solid.
    enum BorderStyle
    {
        BorderNone = 0,
        BorderSolid = 1,
        BorderDashed = 2,
        BorderDotted = 3,
        BorderDashDot = 4,
        BorderDashDotDot = 5,
        BorderDouble = 6
    };

    // Background effects of FillEffect; 0 and any value not listed fill solid colour 1.
    enum Effect
    {
        EffectSolid = 0,
        EffectHGradient = 1,
        EffectVGradient = 2,
        EffectHCGradient = 3,
        EffectVCGradient = 4,
        Effect3HGradient = 5,
        Effect3VGradient = 6,
        EffectNoise = 7,
        EffectDiagShade = 8,
        EffectHShade = 9,
        EffectVShade = 10,
        EffectHBump = 11,
        EffectVBump = 12,
        EffectSoftBump = 13,
        EffectHardBump = 14,
        EffectMetal = 15
    };

    CDrawManager();
    virtual ~CDrawManager();
    CDrawManager(const CDrawManager&) = delete;
    CDrawManager& operator=(const CDrawManager&) = delete;

    // Twice the icon's hot spot; (0, 0) without an icon or its information.
    static SIZE GetIconSize(HICON icon);
    // The bitmap's width and height; (0, 0) without a bitmap.
    static SIZE GetBitmapSize(HBITMAP bitmap);

    // Blends the source rectangle onto (x, y, cx, cy) with one opacity in percent (100 or more
    // copies the source).
    void AlphaBlend(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY,
                    int opacity);
    // Blends by each source pixel's alpha byte.
    void AlphaBlendPerPixel(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY);

    // A new recoloured 32-bit copy of the bitmap's top-left cx x cy pixels (the caller deletes
    // it); NULL when it cannot be made. Sets HasAlpha() when a pixel read has an alpha byte.
    HBITMAP CreateStyledBitmap(HBITMAP bitmap, int cx, int cy, UINT flags, BOOL masked,
                               COLORREF maskColor, COLORREF fillColor);
    // A new icon stretched to cx x cy (the caller destroys it); NULL on failure.
    HICON ScaleIcon(HICON icon, int cx, int cy);

    // 64 solid bands from one colour to the other, left to right or top to bottom.
    void FillGradient(HDC hdc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal);
    // Fills the rectangle with an effect (see Effect); granularity and tint serve effects 7-15.
    void FillEffect(HDC hdc, int effect, const RECT& rect, COLORREF color1, COLORREF color2,
                    COLORREF color3, int granularity, BYTE tint);
    // Computes effect 7-15 into the canvas at the given size.
    void BuildEffect(SIZE size, int effect, int granularity, BYTE tint, COLORREF color1,
                     COLORREF color2, COLORREF color3);

    // Repeats the tile at (srcX, srcY) of tileWidth x tileHeight over (x, y, cx, cy), cut at the
    // right and bottom edges. A tile under one pixel draws nothing.
    void TileBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY,
                 int tileWidth, int tileHeight);

    // Draws a bitmap at cx x cy through its mask, styled, with an optional shadow. With
    // hasShadowStyle and a shadow flag the shadow goes to (x + shadowDx, y + shadowDy); with
    // hasShadowStyle alone the image itself moves there. The colour is the fill colour of
    // StyleFill and the shadow's colour.
    void DrawBitmap(HDC hdc, int x, int y, int cx, int cy, HBITMAP bitmap, BOOL masked,
                    COLORREF maskColor, UINT flags, BOOL hasShadowStyle, int shadowDx,
                    int shadowDy, int depthX, int depthY, COLORREF color);
    // The same for an icon.
    void DrawIcon(HDC hdc, int x, int y, int cx, int cy, HICON icon, UINT flags,
                  BOOL hasShadowStyle, int shadowDx, int shadowDy, int depthX, int depthY,
                  COLORREF color);
    // Draws frame frameIndex (counted row by row) of a strip of frameWidth x frameHeight frames.
    void DrawImageListFrame(HDC hdc, int x, int y, int cx, int cy, HBITMAP strip, int frameIndex,
                            int frameWidth, int frameHeight, BOOL masked, COLORREF maskColor,
                            UINT flags, BOOL hasShadowStyle, int shadowDx, int shadowDy,
                            int depthX, int depthY, COLORREF color);

    // Darkens (x, y, cx, cy) through a grey mask bitmap; with gradient the edge is blurred over
    // depthX x depthY.
    void DrawShadow(HDC hdc, int x, int y, int cx, int cy, HBITMAP mask, BOOL gradient,
                    int depthX, int depthY);
    // Blur factors (0..1) of a mask of width x height 32-bit pixels (their blue bytes), by a
    // depthX x depthY window centred on each pixel; outside the mask counts as white. The output
    // has the mask's layout. FALSE (output untouched) when the work buffer cannot be had.
    static BOOL BoxBlur(int width, int height, const DWORD* maskPixels, int depthX, int depthY,
                        double* factors);

    // A rectangle frame: the light colour on the left and top, the dark on the right and bottom.
    void DrawBorder(HDC hdc, const RECT& rect, COLORREF light, COLORREF dark, int style,
                    int width);
    // A styled line from (x1, y1) to (x2, y2).
    void DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, int style, int width);

    // Colour functions; the top byte of the result is always 0.
    static COLORREF GreyColor(COLORREF color);
    static COLORREF InvertColor(COLORREF color);
    static COLORREF DarkenColor(COLORREF color, double factor);
    static COLORREF LightenColor(COLORREF color, double amount);
    static COLORREF MixColors(COLORREF a, double weightA, COLORREF b, double weightB);

    // Whether the last bitmap or icon drawn had per-pixel alpha.
    BOOL HasAlpha() const { return m_hasAlpha; }
    // The canvas of the last effect 7-15.
    CPaletteDib& GetCanvas() { return m_canvas; }

private:
    CPaletteDib m_canvas;
    BOOL m_hasAlpha = FALSE;
};
