// A device context that draws into a bitmap of its own, and the GDI+ encoder lookup.
#pragma once
#include "platform/Afx.h"

class CMemoryDC : public CDC
{
public:
    // A width x height bitmap compatible with reference (the screen's DC when null), filled
    // with fill, selected into a compatible DC with the reference's mapping mode.
    CMemoryDC(int width, int height, CDC* reference, COLORREF fill);
    ~CMemoryDC() override;
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    // Hands the bitmap to the caller (null when there is none) and forgets it.
    CBitmap* Detach();
    BOOL IsReady() const { return m_pBitmap != nullptr && m_hDC != nullptr; }

private:
    CBitmap* m_pBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};

// The index of the GDI+ image encoder of a MIME type, its class id in clsid; -1 when there
// is none. GDI+ must be started.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);
