/*
 * CMemoryDC builds an off-screen bitmap with a DC around it in its constructor. It keeps the
 * bitmap that was selected before, so the destructor or Detach can put it back, and it owns its
 * bitmap until Detach hands it over. GetEncoderClsid searches the GDI+ encoder list by MIME type.
 */
#include "view/MemoryDC.h"
#include <gdiplus.h>
#include <vector>

CMemoryDC::CMemoryDC(int width, int height, CDC* reference, COLORREF fill)
{
    HDC screen = nullptr;
    HDC ref = reference ? reference->GetSafeHdc() : nullptr;
    // Without a usable reference, the screen DC is borrowed for the setup and released at the end.
    if (!ref) ref = screen = ::GetDC(nullptr);
    if (ref && width > 0 && height > 0) {
        m_pBitmap = new CBitmap;
        // On any failure no bitmap is kept and IsReady is false.
        if (!m_pBitmap->CreateCompatibleBitmap(ref, width, height) || !CreateCompatibleDC(ref)) {
            delete m_pBitmap;
            m_pBitmap = nullptr;
        } else {
            m_hOldBitmap = ::SelectObject(m_hDC, (HBITMAP)m_pBitmap->GetSafeHandle());
            ::SetMapMode(m_hDC, ::GetMapMode(ref));
            RECT all = {0, 0, width, height};
            HBRUSH brush = ::CreateSolidBrush(fill);
            ::FillRect(m_hDC, &all, brush);
            ::DeleteObject(brush);
        }
    }
    if (screen) ::ReleaseDC(nullptr, screen);
}

CMemoryDC::~CMemoryDC()
{
    // The original bitmap is put back first, since a bitmap still selected into a DC cannot be
    // deleted.
    if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
    delete m_pBitmap;
}

CBitmap* CMemoryDC::Detach()
{
    if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
    m_hOldBitmap = nullptr;
    CBitmap* bitmap = m_pBitmap;
    m_pBitmap = nullptr;
    return bitmap;
}

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    UINT count = 0, size = 0;
    // The first call gives the size of the whole list, codec records and their strings, which the
    // second call fills in.
    if (Gdiplus::DllExports::GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return -1;
    std::vector<BYTE> buffer(size);
    auto* codecs = (Gdiplus::ImageCodecInfo*)buffer.data();
    if (Gdiplus::DllExports::GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok) return -1;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && mimeType && wcscmp(codecs[i].MimeType, mimeType) == 0) {
            if (clsid) *clsid = codecs[i].Clsid;
            return (int)i;
        }
    }
    return -1;
}
