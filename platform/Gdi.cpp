/*
 * Implements the GDI wrappers declared in Gdi.h: ownership bookkeeping for drawing objects and
 * DCs, the create and load helpers, the per-thread non-owning wrappers that FromHandle and the
 * SelectObject overloads return, and the scoped window DCs. Most create and load helpers pass the
 * new handle through Attach, which refuses null before releasing anything, so a failed create
 * leaves the previous object in place. Wrappers returned by FromHandle live in thread_local maps
 * until their thread ends, so callers must not delete them.
 */
#include "Gdi.h"
#include "Wnd.h"
#include <map>
#include <memory>

// ---- Non-owning wrappers ----------------------------------------------------------------
// One wrapper per handle and thread, reused whenever the same handle comes back. They own
// nothing, so keeping them costs a few bytes per distinct handle value.
namespace {
// Each instantiation for a wrapper type and handle type keeps its own map, so one handle looked up
// through CGdiObject::FromHandle and through CPen::FromHandle yields two different wrappers. A
// null handle gives null without touching the map.
template <class T, class H>
T* TempWrapper(H h)
{
    if (!h) return nullptr;
    thread_local std::map<H, std::unique_ptr<T>> wrappers;
    // operator[] inserts an empty slot the first time a handle value is seen; the slot is filled
    // just below and reused on every later call with that value.
    std::unique_ptr<T>& w = wrappers[h];
    if (!w) {
        w.reset(new T);
        w->m_hObject = (HGDIOBJ)h;
        w->m_owned = false;
    } else if (w->m_hObject != (HGDIOBJ)h) {
        w->m_hObject = (HGDIOBJ)h;  // the program detached or deleted through the wrapper
        w->m_owned = false;
    }
    return w.get();
}
}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return TempWrapper<CGdiObject>(h); }
CPen* CPen::FromHandle(HPEN h) { return TempWrapper<CPen>(h); }
CBrush* CBrush::FromHandle(HBRUSH h) { return TempWrapper<CBrush>(h); }
CFont* CFont::FromHandle(HFONT h) { return TempWrapper<CFont>(h); }
CBitmap* CBitmap::FromHandle(HBITMAP h) { return TempWrapper<CBitmap>(h); }
CRgn* CRgn::FromHandle(HRGN h) { return TempWrapper<CRgn>(h); }

// ---- CGdiObject -------------------------------------------------------------------------

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // A null handle, such as a failed create, is refused before anything is released, so the
    // wrapper keeps its current object. Attaching the handle already held is a no-op and leaves
    // its ownership flag as it was.
    if (!h) return FALSE;
    if (h == m_hObject) return TRUE;
    DeleteObject();
    m_hObject = h;
    m_owned = true;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    // Resetting the flag makes the now empty wrapper own whatever it is given next; the caller
    // takes over the returned handle.
    m_owned = true;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Borrowed and stock handles are only forgotten and count as success. An owned handle is
    // forgotten even when ::DeleteObject fails, and that failure is what the caller gets back.
    BOOL ok = m_owned ? ::DeleteObject(m_hObject) : TRUE;
    m_hObject = nullptr;
    m_owned = true;
    return ok;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = ::GetStockObject(index);
    // A failed stock lookup keeps the current object; otherwise that object is released first and
    // the stock handle is kept as not owned, so DeleteObject and the destructor only forget it.
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    m_owned = false;
    return TRUE;
}

// ---- CBrush -----------------------------------------------------------------------------

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    if (!bitmap || !bitmap->m_hObject) return FALSE;
    // The bitmap stays with its own wrapper; only the new brush is attached.
    return Attach(::CreatePatternBrush((HBITMAP)bitmap->m_hObject));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    // System colour brushes are shared and must never be deleted.
    HBRUSH h = ::GetSysColorBrush(index);
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    m_owned = false;
    return TRUE;
}

BOOL CBrush::CreateHalftoneBrush()
{
    WORD pattern[8];
    // Even rows get 0x5555 and odd rows 0xAAAA, so each row's bits are the row above shifted by
    // one. CreateBitmap wants each monochrome row padded to 16 bits, which one WORD per 8-pixel
    // row gives.
    for (int i = 0; i < 8; ++i) pattern[i] = (WORD)(0x5555 << (i & 1));
    HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, pattern);
    if (!bmp) return FALSE;
    HBRUSH brush = ::CreatePatternBrush(bmp);
    ::DeleteObject(bmp);  // the brush keeps its own copy
    // A failed ::CreatePatternBrush reaches Attach as null and leaves the current brush in place.
    return Attach(brush);
}

// ---- CFont ------------------------------------------------------------------------------

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, HDC dc)
{
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // lfHeight carries tenths of a point until CreatePointFontIndirect converts it; lstrcpynA cuts
    // the face name to LF_FACESIZE - 1 characters plus the terminator.
    lf.lfHeight = pointSize;
    if (faceName) lstrcpynA(lf.lfFaceName, faceName, LF_FACESIZE);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lf, HDC dc)
{
    if (!lf) return FALSE;
    // lfHeight holds tenths of a point: turn it into a character height in logical units.
    HDC use = dc ? dc : ::GetDC(nullptr);
    if (!use) return FALSE;
    // Example: 12 pt arrives as 120; at LOGPIXELSY 96, MulDiv(96, 120, 720) = 16 device pixels.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(use, LOGPIXELSY), lf->lfHeight, 720)};
    POINT origin = {0, 0};
    ::DPtoLP(use, &pt, 1);
    ::DPtoLP(use, &origin, 1);
    // Only the screen DC taken here is released; a DC passed in stays with the caller.
    if (!dc) ::ReleaseDC(nullptr, use);
    LOGFONTA copy = *lf;
    // Converting the origin as well and subtracting removes any window or viewport offset, and the
    // absolute value covers mapping modes where y grows upward. In MM_TEXT with no offset the 16
    // pixels stay 16.
    int h = pt.y - origin.y;
    // A negative height asks the font mapper to match the character height rather than the cell
    // height, giving -16 in the example.
    copy.lfHeight = -(h < 0 ? -h : h);
    return CreateFontIndirect(&copy);
}

// ---- CBitmap ----------------------------------------------------------------------------

BOOL CBitmap::LoadBitmap(UINT id)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::LoadBitmap(const char* name)
{
    return name ? Attach(::LoadBitmapA(AfxGetResourceHandle(), name)) : FALSE;
}

SIZE CBitmap::GetSize() const
{
    BITMAP bm = {};
    if (!GetBitmap(&bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// ---- CRgn -------------------------------------------------------------------------------

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!a || !a->m_hObject) return ERROR;
    // a is needed in every mode; b may be null only for RGN_COPY, where only a is read.
    if (mode != RGN_COPY && (!b || !b->m_hObject)) return ERROR;
    // An empty destination first gets an empty rectangle region, which stays attached even if the
    // combine below fails.
    if (!m_hObject && !Attach(::CreateRectRgn(0, 0, 0, 0))) return ERROR;
    return ::CombineRgn((HRGN)m_hObject, (HRGN)a->m_hObject, b ? (HRGN)b->m_hObject : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* src)
{
    return CombineRgn(src, nullptr, RGN_COPY);
}

// ---- CDC --------------------------------------------------------------------------------

struct CDCAccess
{
    static void SetBorrowed(CDC* dc, HDC h) { dc->m_hDC = h; dc->m_owned = false; }
};

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc) return nullptr;
    thread_local std::map<HDC, std::unique_ptr<CDC>> wrappers;
    std::unique_ptr<CDC>& w = wrappers[dc];
    if (!w) w.reset(new CDC);
    // Unlike TempWrapper, the cached CDC is reset to borrowed on every call, so an Attach or
    // DeleteDC made through it earlier does not survive the next lookup.
    CDCAccess::SetBorrowed(w.get(), dc);
    return w.get();
}

CDC::~CDC()
{
    // Borrowed DCs are left alone; the window DC classes clear m_hDC in their own destructors
    // before this runs.
    if (m_hDC && m_owned) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc) return FALSE;
    if (dc == m_hDC) return TRUE;
    DeleteDC();
    m_hDC = dc;
    m_owned = true;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_owned = true;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    // A borrowed DC is forgotten but reported as FALSE, whereas CGdiObject::DeleteObject reports
    // TRUE for a borrowed handle.
    BOOL ok = m_owned ? ::DeleteDC(m_hDC) : FALSE;
    m_hDC = nullptr;
    m_owned = true;
    return ok;
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (!m_hDC || !pen || !pen->m_hObject) return nullptr;
    // ::SelectObject returns the object it replaced, or null on failure, which FromHandle passes
    // through as null. The wrapper is cached per thread: keep it only to select it back, never
    // delete it.
    return CPen::FromHandle((HPEN)::SelectObject(m_hDC, pen->m_hObject));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!m_hDC || !brush || !brush->m_hObject) return nullptr;
    return CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, brush->m_hObject));
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!m_hDC || !font || !font->m_hObject) return nullptr;
    return CFont::FromHandle((HFONT)::SelectObject(m_hDC, font->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (!m_hDC || !bitmap || !bitmap->m_hObject) return nullptr;
    return CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, bitmap->m_hObject));
}

int CDC::SelectObject(CRgn* rgn)
{
    if (!m_hDC) return ERROR;
    // A null region, or a wrapper with no handle, removes the clip region; the result is the
    // region type or ERROR.
    return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ stock = ::GetStockObject(index);
    if (!m_hDC || !stock) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, stock));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}

void CDC::FillSolidRect(const RECT* rc, COLORREF color)
{
    if (!rc) return;
    // ExtTextOut with ETO_OPAQUE and no text paints rc in the background colour, so the colour is
    // swapped in and then restored.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Example: (10, 20, 5, 3) becomes {10, 20, 15, 23}.
    RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(&rc, color);
}

void CDC::Draw3dRect(const RECT* rc, COLORREF topLeft, COLORREF bottomRight)
{
    if (rc) Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    if (cx <= 0 || cy <= 0) return;
    // Example with cx 4, cy 3 at (0, 0): top row x 0..2, left column y 0..1, right column x 3 over
    // y 0..2, bottom row y 2 over x 0..3, so the top-right and bottom-left corner pixels take
    // bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);           // top
    FillSolidRect(x, y, 1, cy - 1, topLeft);           // left
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);  // right
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);  // bottom
}

SIZE CDC::GetTextExtent(const char* text, int count) const
{
    SIZE sz = {0, 0};
    // Null text or a count of zero or less returns {0, 0} without calling GDI.
    if (text && count > 0) ::GetTextExtentPoint32A(m_hDC, text, count, &sz);
    return sz;
}

// ---- Window DCs -------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (m_hWnd) {
        // Only a real window gets BeginPaint; the DC belongs to the paint cycle, so it is marked
        // borrowed and left for EndPaint.
        m_hDC = ::BeginPaint(m_hWnd, &m_ps);
        m_owned = false;
    }
}

CPaintDC::~CPaintDC()
{
    // EndPaint is called exactly when BeginPaint was, and m_hDC is cleared so ~CDC finds nothing
    // to delete.
    if (m_hWnd) ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    // A null window gets the screen DC, which the destructor releases with the same null window.
    m_hDC = ::GetDC(m_hWnd);
    m_owned = false;
}

CClientDC::~CClientDC()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    // Same pairing as CClientDC, but the DC covers the non-client area too.
    m_hDC = ::GetWindowDC(m_hWnd);
    m_owned = false;
}

CWindowDC::~CWindowDC()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}
