#include "controls/DragImgStatic.h"
#include <gdiplus.h>

using namespace Gdiplus;

// A graphics object on the window; it keeps the status of its last call. Held by value so
// that it is allocated by the program's own heap, whether GDI+ was started or not.
struct DragImageSurface
{
    explicit DragImageSurface(HWND hwnd) : graphics(hwnd) {}
    Graphics graphics;
};

BEGIN_MESSAGE_MAP(CDragImgStatic, CStatic)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CDragImgStatic::~CDragImgStatic()
{
    DeleteSurface();
    delete m_pImage;
    m_pImage = nullptr;
}

void CDragImgStatic::DeleteSurface()
{
    if (!m_pSurface) return;
    delete m_pSurface;
    m_pSurface = nullptr;
}

int CDragImgStatic::OnCreate(LPCREATESTRUCT cs)
{
    if (CStatic::OnCreate(cs) == -1) return -1;
    DeleteSurface();
    m_pSurface = new DragImageSurface(m_hWnd);
    return 0;
}

void CDragImgStatic::OnDestroy()
{
    // The surface holds a device context of this window: it goes with the window.
    DeleteSurface();
    CStatic::OnDestroy();
}

void CDragImgStatic::ClearImage()
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_hWnd) ShowWindow(SW_HIDE);
    delete m_pImage;
    m_pImage = nullptr;
}

void CDragImgStatic::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pImage) return;

    RECT mainRect = {};
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd) ::GetWindowRect(main->m_hWnd, &mainRect);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    RECT client = {};
    GetClientRect(&client);

    RectF dest((REAL)client.left, (REAL)client.top, (REAL)(client.right - client.left),
               (REAL)(client.bottom - client.top));
    RectF source(0, 0, 0, 0);
    Unit unit = UnitPixel;
    if (m_pImage->GetBounds(&source, &unit) != Ok) source = RectF(0, 0, 0, 0);
    // Outside the main window the picture is drawn two pixels further right and down.
    if (!::PtInRect(&mainRect, cursor)) {
        source.X -= 2.0f;
        source.Y -= 2.0f;
    }
    if (!m_pSurface) return;
    m_pSurface->graphics.DrawImage(m_pImage, dest, source.X, source.Y, source.Width, source.Height, UnitPixel,
                                   nullptr, nullptr, nullptr);
}
