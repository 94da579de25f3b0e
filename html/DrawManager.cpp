#include "html/DrawManager.h"

// ---- CPaletteDib -------------------------------------------------------------------------

CPaletteDib::CPaletteDib() {}
CPaletteDib::~CPaletteDib() { Destroy(); }
BYTE* CPaletteDib::Create(int, int, int) { Destroy(); return nullptr; }
void CPaletteDib::Destroy() {}
BYTE* CPaletteDib::GetBits() const { return nullptr; }
RGBQUAD* CPaletteDib::GetPalette() const { return nullptr; }
void CPaletteDib::TintPalette(COLORREF, int) {}
void CPaletteDib::Fill(BYTE) {}
void CPaletteDib::SetPixelIndex(int, int, BYTE) {}
void CPaletteDib::SetPaletteEntry(int, BYTE, BYTE, BYTE) {}
void CPaletteDib::Draw(HDC, int, int) {}

// ---- CDrawManager ------------------------------------------------------------------------

CDrawManager::CDrawManager() {}
CDrawManager::~CDrawManager() {}
SIZE CDrawManager::GetIconSize(HICON) { return SIZE{0, 0}; }
SIZE CDrawManager::GetBitmapSize(HBITMAP) { return SIZE{0, 0}; }
void CDrawManager::AlphaBlend(HDC, int, int, int, int, HDC, int, int, int) {}
void CDrawManager::AlphaBlendPerPixel(HDC, int, int, int, int, HDC, int, int) {}
HBITMAP CDrawManager::CreateStyledBitmap(HBITMAP, int, int, UINT, BOOL, COLORREF, COLORREF) { return nullptr; }
HICON CDrawManager::ScaleIcon(HICON, int, int) { return nullptr; }
void CDrawManager::FillGradient(HDC, const RECT&, COLORREF, COLORREF, BOOL) {}
void CDrawManager::FillEffect(HDC, int, const RECT&, COLORREF, COLORREF, COLORREF, int, BYTE) {}
void CDrawManager::BuildEffect(SIZE, int, int, BYTE, COLORREF, COLORREF, COLORREF) {}
void CDrawManager::TileBlt(HDC, int, int, int, int, HDC, int, int, int, int) {}
void CDrawManager::DrawBitmap(HDC, int, int, int, int, HBITMAP, BOOL, COLORREF, UINT, BOOL, int, int, int, int, COLORREF) {}
void CDrawManager::DrawIcon(HDC, int, int, int, int, HICON, UINT, BOOL, int, int, int, int, COLORREF) {}
void CDrawManager::DrawImageListFrame(HDC, int, int, int, int, HBITMAP, int, int, int, BOOL, COLORREF, UINT, BOOL, int, int, int, int, COLORREF) {}
void CDrawManager::DrawShadow(HDC, int, int, int, int, HBITMAP, BOOL, int, int) {}
BOOL CDrawManager::BoxBlur(int, int, const DWORD*, int, int, double*) { return FALSE; }
void CDrawManager::DrawBorder(HDC, const RECT&, COLORREF, COLORREF, int, int) {}
void CDrawManager::DrawLine(HDC, int, int, int, int, COLORREF, int, int) {}
COLORREF CDrawManager::GreyColor(COLORREF c) { return c & 0xFFFFFF; }
COLORREF CDrawManager::InvertColor(COLORREF c) { return c & 0xFFFFFF; }
COLORREF CDrawManager::DarkenColor(COLORREF c, double) { return c & 0xFFFFFF; }
COLORREF CDrawManager::LightenColor(COLORREF c, double) { return c & 0xFFFFFF; }
COLORREF CDrawManager::MixColors(COLORREF a, double, COLORREF, double) { return a & 0xFFFFFF; }
