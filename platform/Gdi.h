// GDI wrappers: device contexts and drawing objects. Each object owns its handle and
// deletes it when it goes; Attach hands a handle over, Detach takes it back.
// FromHandle gives a wrapper that owns nothing (kept per thread, one per handle).
#pragma once
#include <windows.h>
#include "String.h"

class CWnd;

// Base of the drawing-object wrappers: one handle plus a flag saying whether this wrapper must
// delete it. Copying is refused so that a copy cannot take a second ownership of the same handle.
class CGdiObject
{
public:
    // The wrapped handle, null when empty; the query members below check it before calling GDI.
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() {}
    // Virtual so that deleting a typed wrapper through a CGdiObject pointer still releases its
    // handle.
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return this ? m_hObject : nullptr; }
    operator HGDIOBJ() const { return GetSafeHandle(); }
    // Refuses null and keeps the current object; otherwise releases the current owned handle and
    // owns h.
    BOOL Attach(HGDIOBJ h);
    // Empties the wrapper without deleting anything; the caller decides what happens to the
    // returned handle.
    HGDIOBJ Detach();
    // Deletes the owned handle (stock objects and borrowed handles are only forgotten).
    BOOL DeleteObject();
    // Holds a shared stock object, by GetStockObject index, that DeleteObject only forgets.
    BOOL CreateStockObject(int index);
    // size and buffer go straight to GetObjectA; an empty wrapper returns 0 without a call. The
    // typed GetLog* helpers pass the matching struct size.
    int GetObject(int size, void* buffer) const { return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0; }
    UINT GetObjectType() const { return m_hObject ? ::GetObjectType(m_hObject) : 0; }
    BOOL UnrealizeObject() { return m_hObject ? ::UnrealizeObject(m_hObject) : FALSE; }
    // A wrapper of a handle the caller keeps owning.
    static CGdiObject* FromHandle(HGDIOBJ h);

    // Detach, DeleteObject and Attach of a new handle set it back to true.
    bool m_owned = true;  // false for stock objects and FromHandle wrappers
};

class CPen : public CGdiObject
{
public:
    CPen() {}
    // A failed create leaves the pen empty; only m_hObject or GetSafeHandle shows that.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    operator HPEN() const { return (HPEN)GetSafeHandle(); }
    // The create helpers return Attach's result, so FALSE means the API returned null and the
    // previous pen was kept.
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* lp) { return lp ? Attach(::CreatePenIndirect(lp)) : FALSE; }
    int GetLogPen(LOGPEN* lp) const { return GetObject(sizeof(LOGPEN), lp); }
    static CPen* FromHandle(HPEN h);
};

class CBitmap;

class CBrush : public CGdiObject
{
public:
    CBrush() {}
    // As with CPen, a failed create leaves the brush empty.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int index, COLORREF color) { return Attach(::CreateHatchBrush(index, color)); }
    BOOL CreatePatternBrush(CBitmap* bitmap);
    // The brush is borrowed from the system and only forgotten by DeleteObject.
    BOOL CreateSysColorBrush(int index);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return lb ? Attach(::CreateBrushIndirect(lb)) : FALSE; }
    // The 50% grey checkerboard used for drag feedback.
    BOOL CreateHalftoneBrush();
    int GetLogBrush(LOGBRUSH* lb) const { return GetObject(sizeof(LOGBRUSH), lb); }
    static CBrush* FromHandle(HBRUSH h);
};

class CFont : public CGdiObject
{
public:
    operator HFONT() const { return (HFONT)GetSafeHandle(); }
    // A null lf is refused before any call; lfHeight is used as given, not converted as in
    // CreatePointFontIndirect.
    BOOL CreateFontIndirect(const LOGFONTA* lf) { return lf ? Attach(::CreateFontIndirectA(lf)) : FALSE; }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* faceName);
    // pointSize is in tenths of a point; the height is converted for dc (the screen when null).
    BOOL CreatePointFont(int pointSize, const char* faceName, HDC dc = nullptr);
    // Keeps every other LOGFONTA field as given; only lfHeight is read as tenths of a point and
    // replaced by a negative height in dc's logical units.
    BOOL CreatePointFontIndirect(const LOGFONTA* lf, HDC dc = nullptr);
    int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
    static CFont* FromHandle(HFONT h);
};

class CBitmap : public CGdiObject
{
public:
    operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
    // Loads from the module AfxGetResourceHandle returns; a missing resource gives null and FALSE.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(const char* name);
    // A null instance selects the system's predefined OEM bitmaps (OBM_* ids).
    BOOL LoadOEMBitmap(UINT id) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id))); }
    // Monochrome bits need each row padded to 16 bits, as CreateHalftoneBrush lays them out.
    BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits)
    { return Attach(::CreateBitmap(cx, cy, planes, bitsPerPixel, bits)); }
    BOOL CreateBitmapIndirect(const BITMAP* bm) { return bm ? Attach(::CreateBitmapIndirect(bm)) : FALSE; }
    // The new bitmap takes dc's format; for a memory DC that is the format of the bitmap selected
    // into it.
    BOOL CreateCompatibleBitmap(HDC dc, int cx, int cy) { return Attach(::CreateCompatibleBitmap(dc, cx, cy)); }
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    // {0, 0} for an empty wrapper or when the query fails.
    SIZE GetSize() const;
    static CBitmap* FromHandle(HBITMAP h);
};

class CRgn : public CGdiObject
{
public:
    operator HRGN() const { return (HRGN)GetSafeHandle(); }
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* rc) { return rc ? Attach(::CreateRectRgnIndirect(rc)) : FALSE; }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    // Refuses a null array or a count of zero or less; mode is ALTERNATE or WINDING.
    BOOL CreatePolygonRgn(const POINT* pts, int count, int mode)
    { return pts && count > 0 ? Attach(::CreatePolygonRgn(pts, count, mode)) : FALSE; }
    // Sets this region to a combination of two others; an empty wrapper first gets a region.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    // Needs only src; this wrapper gets a region first if it is empty.
    int CopyRgn(const CRgn* src);
    // On an empty wrapper the queries and edits return ERROR or FALSE, or do nothing, without
    // calling GDI.
    int OffsetRgn(int dx, int dy) { return m_hObject ? ::OffsetRgn((HRGN)m_hObject, dx, dy) : ERROR; }
    void SetRectRgn(int l, int t, int r, int b) { if (m_hObject) ::SetRectRgn((HRGN)m_hObject, l, t, r, b); }
    BOOL PtInRegion(int x, int y) const { return m_hObject ? ::PtInRegion((HRGN)m_hObject, x, y) : FALSE; }
    BOOL RectInRegion(const RECT* rc) const { return m_hObject ? ::RectInRegion((HRGN)m_hObject, rc) : FALSE; }
    int GetRgnBox(RECT* rc) const { return m_hObject ? ::GetRgnBox((HRGN)m_hObject, rc) : ERROR; }
    // FALSE when either side is empty as well as when the regions differ.
    BOOL EqualRgn(const CRgn* other) const
    { return m_hObject && other && other->m_hObject ? ::EqualRgn((HRGN)m_hObject, (HRGN)other->m_hObject) : FALSE; }
    static CRgn* FromHandle(HRGN h);
};

// A device context with the same ownership rule as CGdiObject: an attached or created DC is
// deleted, a borrowed one only forgotten. Most drawing and state members pass m_hDC to GDI without
// checking it, so a DC must be in place first.
class CDC
{
public:
    // The wrapped DC, null when empty.
    HDC m_hDC = nullptr;

    CDC() {}
    // Virtual so that the window DC classes can end or release their DC before this destructor
    // looks at m_hDC.
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return this ? m_hDC : nullptr; }
    HDC GetSafeHdc() const { return this ? m_hDC : nullptr; }
    // Takes ownership: the destructor deletes an attached DC.
    BOOL Attach(HDC dc);
    // Returns the DC and leaves the wrapper empty and ready to own the next one.
    HDC Detach();
    // FALSE for an empty wrapper and for a borrowed DC, which is forgotten without being deleted.
    BOOL DeleteDC();
    // A null source gives a memory DC compatible with the screen; the new DC is owned.
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    BOOL CreateCompatibleDC(HDC dc) { return Attach(::CreateCompatibleDC(dc)); }
    // A wrapper of a DC the caller keeps owning (a DRAWITEMSTRUCT's, a paint DC ...).
    static CDC* FromHandle(HDC dc);

    // SaveDC's result is what RestoreDC takes; a negative value restores relative to the latest
    // save.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Selection returns the previous object (a non-owning wrapper) so that it can be put back.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* rgn);
    // Raw selection with no wrapper; the caller puts the returned handle back.
    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    // Returns the replaced object as a generic wrapper, or null when the DC is empty or the index
    // names no stock object.
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const;

    // Drawing.
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int xSrc, int ySrc, DWORD rop)
    { return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, xSrc, ySrc, rop); }
    // As with BitBlt, a null src is handed to GDI as a null DC.
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* src, int xSrc, int ySrc, int cxSrc, int cySrc, DWORD rop)
    { return ::StretchBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, xSrc, ySrc, cxSrc, cySrc, rop); }
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }
    // A null rect or brush pointer skips the call.
    void FillRect(const RECT* rc, CBrush* brush) { if (rc && brush) ::FillRect(m_hDC, rc, (HBRUSH)brush->m_hObject); }
    void FillRect(const RECT* rc, HBRUSH brush) { if (rc && brush) ::FillRect(m_hDC, rc, brush); }
    void FrameRect(const RECT* rc, CBrush* brush) { if (rc && brush) ::FrameRect(m_hDC, rc, (HBRUSH)brush->m_hObject); }
    void InvertRect(const RECT* rc) { if (rc) ::InvertRect(m_hDC, rc); }
    // Fills with one colour without a brush; the background colour is left as it was.
    void FillSolidRect(const RECT* rc, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // A one-pixel frame: top and left edges in one colour, bottom and right in the other.
    void Draw3dRect(const RECT* rc, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // rc is not const because DrawEdge shrinks it to the interior when flags include BF_ADJUST.
    BOOL DrawEdge(RECT* rc, UINT edge, UINT flags) { return rc ? ::DrawEdge(m_hDC, rc, edge, flags) : FALSE; }
    void DrawFocusRect(const RECT* rc) { if (rc) ::DrawFocusRect(m_hDC, rc); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    // DST_ICON is always added, so flags need only the DSS_* state; the icon travels as the data
    // argument.
    BOOL DrawState(POINT pt, SIZE size, HICON icon, UINT flags, HBRUSH brush = nullptr)
    { return ::DrawStateA(m_hDC, brush, nullptr, (LPARAM)icon, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_ICON); }
    // A count of -1 lets DrawTextA measure a null-terminated string; returns the text height, or 0
    // for null text or rect.
    int DrawText(const char* text, int count, RECT* rc, UINT format)
    { return text && rc ? ::DrawTextA(m_hDC, text, count, rc, format) : 0; }
    int DrawText(const CString& text, RECT* rc, UINT format) { return DrawText(text, text.GetLength(), rc, format); }
    BOOL TextOut(int x, int y, const char* text, int count) { return text ? ::TextOutA(m_hDC, x, y, text, count) : FALSE; }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    // text and rc go to GDI unchecked; ETO_OPAQUE with no text fills rc, the same call
    // FillSolidRect makes.
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rc, const char* text, UINT count, const int* dx = nullptr)
    { return ::ExtTextOutA(m_hDC, x, y, options, rc, text, count, dx); }
    // Measures with the font selected into the DC.
    SIZE GetTextExtent(const char* text, int count) const;
    SIZE GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICA* tm) const { return tm ? ::GetTextMetricsA(m_hDC, tm) : FALSE; }
    // Returns the previous current position.
    POINT MoveTo(int x, int y) { POINT p = {0, 0}; ::MoveToEx(m_hDC, x, y, &p); return p; }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* rc) { return rc ? ::Rectangle(m_hDC, rc->left, rc->top, rc->right, rc->bottom) : FALSE; }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Polygon(const POINT* pts, int count) { return pts ? ::Polygon(m_hDC, pts, count) : FALSE; }
    BOOL Polyline(const POINT* pts, int count) { return pts ? ::Polyline(m_hDC, pts, count) : FALSE; }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    // Both pointers must be non-null; their handles go to GDI unchecked.
    BOOL FillRgn(CRgn* rgn, CBrush* brush)
    { return rgn && brush ? ::FillRgn(m_hDC, (HRGN)rgn->m_hObject, (HBRUSH)brush->m_hObject) : FALSE; }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h)
    { return rgn && brush ? ::FrameRgn(m_hDC, (HRGN)rgn->m_hObject, (HBRUSH)brush->m_hObject, w, h) : FALSE; }

    // State.
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    // The map mode also decides the result of CreatePointFontIndirect when this DC is passed to
    // it.
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    // The origin setters and OffsetViewportOrg return the previous origin.
    POINT SetViewportOrg(int x, int y) { POINT p = {0, 0}; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    POINT GetViewportOrg() const { POINT p = {0, 0}; ::GetViewportOrgEx(m_hDC, &p); return p; }
    POINT OffsetViewportOrg(int dx, int dy) { POINT p = {0, 0}; ::OffsetViewportOrgEx(m_hDC, dx, dy, &p); return p; }
    POINT SetWindowOrg(int x, int y) { POINT p = {0, 0}; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
    // Convert count points in place through the current mapping mode and origins.
    BOOL LPtoDP(POINT* pts, int count = 1) const { return ::LPtoDP(m_hDC, pts, count); }
    BOOL DPtoLP(POINT* pts, int count = 1) const { return ::DPtoLP(m_hDC, pts, count); }
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr); }
    // mode (RGN_AND, RGN_COPY ...) combines rgn with the existing clip; the one-argument form
    // replaces it, and null removes it.
    int SelectClipRgn(CRgn* rgn, int mode) { return ::ExtSelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr, mode); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // The rectangle overloads return ERROR for a null rect instead of calling GDI.
    int IntersectClipRect(const RECT* rc) { return rc ? IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom) : ERROR; }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(const RECT* rc) { return rc ? ExcludeClipRect(rc->left, rc->top, rc->right, rc->bottom) : ERROR; }
    // The bounding box of the drawable area in logical units; returns the region type.
    int GetClipBox(RECT* rc) const { return rc ? ::GetClipBox(m_hDC, rc) : ERROR; }

protected:
    // Cleared by FromHandle through CDCAccess and by the window DC constructors; Attach, Detach
    // and DeleteDC set it back to true.
    bool m_owned = true;  // false for FromHandle wrappers
    // CDCAccess is the one outside helper allowed to mark a DC borrowed.
    friend struct CDCAccess;
};

// The DC of a WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC
{
public:
    // A null window skips BeginPaint and leaves the DC empty.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint: rcPaint is the area to redraw and hdc repeats m_hDC.
    PAINTSTRUCT m_ps = {};
protected:
    // The window given to BeginPaint, kept for EndPaint; null when there was none.
    HWND m_hWnd = nullptr;
};

// The client-area DC of a window (the screen's when the window is null).
class CClientDC : public CDC
{
public:
    // The DC comes from ::GetDC and is borrowed, so it is released, not deleted.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
protected:
    // Kept so ReleaseDC gets the same window that GetDC was given.
    HWND m_hWnd = nullptr;
};

// The whole-window DC of a window, non-client area included (the screen's when null).
class CWindowDC : public CDC
{
public:
    // The DC comes from ::GetWindowDC and is released, not deleted.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
protected:
    // Kept so ReleaseDC gets the same window that GetWindowDC was given.
    HWND m_hWnd = nullptr;
};
