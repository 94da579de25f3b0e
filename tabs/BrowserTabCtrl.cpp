/*
 * Draws a skinned, owner-drawn tab strip and turns mouse input on it into tab actions.
 * CBaseTabCtrl paints the whole strip into an off-screen bitmap: background, logo, three caption
 * buttons, every tab and a new-tab button. It draws with GDI+ pictures loaded from the skin folder
 * and keeps a scaled copy of each one for reuse. CSkinTabCtrl draws a single tab, and each paint
 * of the selected tab records the close button's rectangle in m_rcClose. CBrowserTabCtrl reads
 * that rectangle and the hover flags to handle hover, presses on the close button under mouse
 * capture, drags that reorder tabs, and clicks whose action comes from the frame options. OnPaint
 * must set m_hPaintDC before PaintStrip runs so that the drawing calls share one GDI+ graphics.
 */
#include "tabs/BrowserTabCtrl.h"
#include "common/RunState.h"
#include "common/Options.h"
#include "common/FrameSeam.h"
#include "common/FrameMessages.h"
#include "tabs/Tabs.h"
#include "res/tabs_res.h"
#include "view/ChildFrame.h"
#include "view/PlenqExplorerView.h"
#include <gdiplus.h>
#include <string>
#include "common/Paths.h"
#include "common/Guard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// One GDI+ image of the flat API, disposed with its holder.
struct TabStripPicture
{
    GpImage* image = nullptr;
    // Read once at load time; PictureSize reports these and DrawItem uses them as the source size
    // for tab backgrounds.
    UINT width = 0, height = 0;
    ~TabStripPicture()
    {
        if (image) GdipDisposeImage(image);
    }
};

namespace {

// Indexed by the picture constants of CBaseTabCtrl, so the order of the names must follow those
// constants; each file is loaded from the "default" subfolder of the skin folder.
const char* const kPictureFiles[CBaseTabCtrl::kPictureCount] = {
    "Plenq.png", "tabback.png", "25292.png", "25293.png", "10582.png", "10581.png", "10579.png", "10578.png",
    "10574.png", "10576.png", "10568.png", "10569.png", "TABBUTsel.png", "TABBUT.png", "TABBUThov.png",
    "tclosebut.png", "tclosebutdis.png"};

// The caption buttons run from the top of the strip down to this row.
const int kStripCaptionButtonBottom = 18;
const int kNewTabWidth = 28;
const int kNewTabHeight = 18;
const int kDragThumbnailSize = 140;
// Tab text buffers hold this many characters plus the terminator.
const int kTabTextMax = 99;

std::wstring Wide(const CString& text)
{
    // The first call only measures, and the count includes the terminator; on failure a string
    // holding a single null is returned, so c_str() is still a valid empty path.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring w(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
    return w;
}

// The strip's tabs part while the main window has a window; null otherwise.
CTabs* LiveTabs(CTabs* tabs)
{
    if (!tabs) return nullptr;
    CWnd* frame = tabs->Frame().GetFrameWnd();
    return frame && frame->GetSafeHwnd() ? tabs : nullptr;
}

// Posts a message to the main window.
void PostToMainWindow(CTabs& tabs, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    if (CWnd* frame = tabs.Frame().GetFrameWnd()) frame->PostMessage(message, wParam, lParam);
}

// A protected tab may be used from the strip only while it is the one shown.
bool ProtectedElsewhere(CChildFrame* frame)
{
    return frame->m_bProtected && !(frame->m_pView && frame->m_pView->m_bActive);
}

}  // namespace

// ---- Geometry -------------------------------------------------------------------------------

RECT TabStripGeometry::CaptionButton(int i, int w)
{
    // Offsets are measured from the right edge. For example, with w = 500, button 0 is
    // {405,0,431,18} and button 2 is {456,0,499,18}.
    static const int kLeft[3] = {95, 69, 44};
    static const int kRight[3] = {69, 44, 1};
    // Any index outside 0..2 gets an empty rectangle.
    if (i < 0 || i > 2) return RECT{0, 0, 0, 0};
    return RECT{w - kLeft[i], 0, w - kRight[i], kStripCaptionButtonBottom};
}

RECT TabStripGeometry::NewTabButton(int tabCount, int lastRight, int tabTop)
{
    RECT r;
    if (tabCount > 0) {
        // From five tabs up the button moves 14 pixels further right. For example, 6 tabs with
        // lastRight 600 and tabTop 12 give {624,17,652,35}, while no tabs give {8,16,36,34}.
        r.left = lastRight + 10 + (tabCount >= 5 ? 14 : 0);
        r.top = tabTop + 5;
    } else {
        r.left = 8;
        r.top = tabTop + 4;
    }
    r.right = r.left + kNewTabWidth;
    r.bottom = r.top + kNewTabHeight;
    return r;
}

RECT TabStripGeometry::CloseButton(const RECT& item, bool fullScreen)
{
    // The 12-pixel drop outside full screen matches m_nTabTop. For example, item {100,0,300,26}
    // gives {288,20,304,36}, or {288,8,304,24} in full screen.
    int t = item.top + (fullScreen ? 0 : 12);
    return RECT{item.right - 12, t + 8, item.right + 4, t + 24};
}

int TabWidthFor(int displayWidth, int count, int maxWidth, int minWidth)
{
    // A single tab, or none, always gets the widest size.
    if (count <= 1) return maxWidth;
    // 3 pixels per tab and 180 for the rest of the strip are taken from the display width before
    // it is shared out. For example, 1000 and 4 give (1000-12-180)/4 = 202, which is then clamped.
    int width = (displayWidth - 3 * count - 180) / count;
    // Integer division rounds towards zero; the width is the floor.
    if ((displayWidth - 3 * count - 180) < 0 && (displayWidth - 3 * count - 180) % count) --width;
    // A negative share, for example 100 and 3 giving -89/3 → -29 and then floored to -30, is
    // lifted to minWidth here.
    if (width < minWidth) width = minWidth;
    if (width > maxWidth) width = maxWidth;
    return width;
}

// ---- CBaseTabCtrl ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBaseTabCtrl, CTabCtrl)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(TCM_SETITEMSIZE, OnSetItemSize)
END_MESSAGE_MAP()

CBaseTabCtrl::CBaseTabCtrl() {}

LRESULT CBaseTabCtrl::OnSetItemSize(WPARAM, LPARAM size)
{
    // An unchanged size skips the control's re-layout, so no repaint is triggered.
    if (size == m_lastItemSize) return size;
    // The control paints while it lays the tabs out; the strip is painted once, afterwards.
    m_bLayingOut = true;
    m_bPaintDeferred = false;
    // Any WM_PAINT that arrives during Default() is swallowed by OnPaint and only flagged, so the
    // strip is not drawn from a half-finished layout.
    LRESULT previous = Default();
    m_bLayingOut = false;
    m_lastItemSize = size;
    if (m_bPaintDeferred) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return previous;
}

CBaseTabCtrl::~CBaseTabCtrl()
{
    // Releases every loaded picture, scaled copy, back buffer and the shared image attributes.
    for (TabStripPicture*& p : m_pictures) {
        delete p;
        p = nullptr;
    }
    for (ScaledCopy& copy : m_scaled)
        if (copy.bitmap) ::DeleteObject(copy.bitmap);
    if (m_hBackBitmap) ::DeleteObject(m_hBackBitmap);
    if (m_pAttributes) GdipDisposeImageAttributes((GpImageAttributes*)m_pAttributes);
    m_pAttributes = nullptr;
}

bool CBaseTabCtrl::IsFullScreen() const
{
    return m_pTabs && m_pTabs->Frame().FrameOptions().m_bFullScreen;
}

void CBaseTabCtrl::LoadPictures(const CString& skinFolder)
{
    // Loading is tried only once: a picture that fails stays null, HasPicture reports it as
    // absent, and every draw of it is skipped.
    if (m_bPicturesLoaded) return;
    m_bPicturesLoaded = true;
    GpImageAttributes* attributes = nullptr;
    if (GdipCreateImageAttributes(&attributes) == Ok && attributes) {
        // Tile-flip wrapping makes scaled edges sample mirrored pixels instead of the empty space
        // outside the picture.
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0xFF000000, FALSE);
        m_pAttributes = attributes;
    }
    for (int i = 0; i < kPictureCount; ++i) {
        GpImage* image = nullptr;
        std::wstring path = Wide(skinFolder + "default\\" + kPictureFiles[i]);
        if (GdipLoadImageFromFile(path.c_str(), &image) != Ok || !image) continue;
        TabStripPicture* p = new TabStripPicture;
        p->image = image;
        GdipGetImageWidth(image, &p->width);
        GdipGetImageHeight(image, &p->height);
        m_pictures[i] = p;
    }
}

BOOL CBaseTabCtrl::HasPicture(int picture) const
{
    return picture >= 0 && picture < kPictureCount && m_pictures[picture] != nullptr;
}

SIZE CBaseTabCtrl::PictureSize(int picture) const
{
    if (!HasPicture(picture)) return SIZE{0, 0};
    return SIZE{(LONG)m_pictures[picture]->width, (LONG)m_pictures[picture]->height};
}

void CBaseTabCtrl::DrawPicture(HDC dc, int picture, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh)
{
    if (!dc || !HasPicture(picture)) return;
    GpGraphics* g = nullptr;
    // own is true when dc is not the paint's memory DC; such a call makes its own graphics and
    // deletes it afterwards.
    bool own = dc != m_hPaintDC;
    if (!own) {
        // The paint's graphics is made when a picture is first drawn straight into it.
        if (!m_pPaintGraphics && (GdipCreateFromHDC(dc, &g) != Ok || !g)) return;
        // The shared graphics is flushed by PaintStrip and deleted by OnPaint once PaintStrip
        // returns.
        if (!m_pPaintGraphics) m_pPaintGraphics = g;
        g = (GpGraphics*)m_pPaintGraphics;
    } else if (GdipCreateFromHDC(dc, &g) != Ok || !g)
        return;
    GdipDrawImageRectRectI(g, m_pictures[picture]->image, dx, dy, dw, dh, sx, sy, sw, sh, UnitPixel,
                           (GpImageAttributes*)m_pAttributes, nullptr, nullptr);
    if (own) GdipDeleteGraphics(g);
}

void CBaseTabCtrl::DrawPictureCached(HDC dc, int picture, const RECT& r, int sw, int sh)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    if (!dc || !HasPicture(picture) || w <= 0 || h <= 0) return;
    ScaledCopy* copy = &m_scaled[picture];
    if (copy->picture != picture || copy->width != w || copy->height != h || copy->sw != sw || copy->sh != sh ||
        !copy->bitmap) {
        if (copy->bitmap) ::DeleteObject(copy->bitmap);
        *copy = ScaledCopy();
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // A negative height makes the DIB top-down, so its rows line up with the GDI+ scan0 bitmap
        // that wraps the same memory.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap || !bits) {
            if (bitmap) ::DeleteObject(bitmap);
            // Without a DIB the picture is drawn directly, scaled on every paint, and nothing is
            // cached.
            DrawPicture(dc, picture, r.left, r.top, w, h, 0, 0, sw, sh);
            return;
        }
        // Starting fully transparent lets the alpha blend show the strip under any part of the
        // picture that is left undrawn.
        memset(bits, 0, (size_t)w * h * 4);
        GpBitmap* target = nullptr;
        // The DIB's memory is wrapped as premultiplied ARGB, which is the format AlphaBlend with
        // AC_SRC_ALPHA expects.
        if (GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppPARGB, (BYTE*)bits, &target) == Ok && target) {
            GpGraphics* g = nullptr;
            if (GdipGetImageGraphicsContext(target, &g) == Ok && g) {
                GdipDrawImageRectRectI(g, m_pictures[picture]->image, 0, 0, w, h, 0, 0, sw, sh, UnitPixel,
                                       (GpImageAttributes*)m_pAttributes, nullptr, nullptr);
                GdipDeleteGraphics(g);
            }
            GdipDisposeImage(target);
        }
        copy->picture = picture;
        copy->width = w;
        copy->height = h;
        copy->sw = sw;
        copy->sh = sh;
        copy->bitmap = bitmap;
    }
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ old = ::SelectObject(source, copy->bitmap);
    // Per-pixel alpha at full constant opacity blends the cached copy over what is already in dc.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, r.left, r.top, w, h, source, 0, 0, w, h, blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void CBaseTabCtrl::DrawPictureUnscaled(HDC dc, int picture, const RECT& r)
{
    // The source size equals the target size, so the picture is drawn at 1:1 from its top-left
    // corner.
    DrawPictureCached(dc, picture, r, r.right - r.left, r.bottom - r.top);
}

void CBaseTabCtrl::PreSubclassWindow()
{
    // Zero padding and fixed owner drawing leave all tab drawing to DrawItem.
    SetPadding(SIZE{0, 0});
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

int CBaseTabCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CTabCtrl::OnCreate(cs) == -1) return -1;
    // Applies the same setup when the control is created rather than subclassed.
    PreSubclassWindow();
    if (!m_wndDragImage.GetSafeHwnd()) {
        CWnd* owner = AfxGetMainWnd();
        // A topmost, tool-window popup of thumbnail size is owned by the main window when there is
        // one and by the parent otherwise; ShowDragThumbnail moves it and shows it.
        m_wndDragImage.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "static", "", WS_POPUP | SS_SIMPLE, 0, 0,
                                kDragThumbnailSize, kDragThumbnailSize,
                                owner && owner->GetSafeHwnd() ? owner->GetSafeHwnd() : GetParent()->GetSafeHwnd(),
                                nullptr, nullptr);
    }
    return 0;
}

void CBaseTabCtrl::OnSize(UINT type, int cx, int cy)
{
    // The control lays itself out first; the strip's own geometry is then placed against the new
    // width.
    Default();
    if (!m_hWnd || !LiveTabs(m_pTabs)) return;
    // Outside full screen, tabs are drawn 12 pixels lower to leave room for the caption-button
    // row.
    m_nTabTop = IsFullScreen() ? 0 : 12;
    RECT client;
    GetClientRect(&client);
    for (int i = 0; i < 3; ++i) m_rcButton[i] = TabStripGeometry::CaptionButton(i, client.right);
}

BOOL CBaseTabCtrl::OnEraseBkgnd(HDC)
{
    // Reporting the background as erased avoids flicker, because OnPaint covers the whole client
    // area from the back buffer.
    return TRUE;
}

int CBaseTabCtrl::HitTest(POINT pt) const
{
    TCHITTESTINFO info = {};
    info.pt = pt;
    // TCM_HITTEST returns the tab index, or -1 when the point is over no tab.
    return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)&info);
}

BOOL CBaseTabCtrl::IsInRealTab(POINT pt)
{
    try {
        // Moves the point from where the tabs are drawn to where the control lays them out.
        pt.y -= IsFullScreen() ? 3 : 12;
        return HitTest(pt) >= 0;
    } catch (...) {
        ::MessageBoxA(m_hWnd, "CBaseTabCtrl::IsInRealTab", nullptr, MB_OK);
        return TRUE;
    }
}

void CBaseTabCtrl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC screen = ::BeginPaint(m_hWnd, &ps);
    // OnSetItemSize clears the deferral flag before its layout and repaints once afterwards if
    // this was set.
    if (m_bLayingOut) {
        m_bPaintDeferred = true;
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    Guarded("CBaseTabCtrl::OnPaint", [&] {
        RECT client;
        GetClientRect(&client);
        if (screen && client.right > 0 && client.bottom > 0) {
            // The back buffer is reused until the client size changes.
            if (!m_hBackBitmap || m_backSize.cx != client.right || m_backSize.cy != client.bottom) {
                if (m_hBackBitmap) ::DeleteObject(m_hBackBitmap);
                m_hBackBitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
                m_backSize = SIZE{client.right, client.bottom};
            }
            HDC mem = ::CreateCompatibleDC(screen);
            if (mem && m_hBackBitmap) {
                HGDIOBJ old = ::SelectObject(mem, m_hBackBitmap);
                // The pictures are read when they are first needed, after the window's start.
                LoadPictures(ProgramPaths().skinFolder);
                // Clearing these before and after PaintStrip keeps DrawPicture from using the
                // shared graphics outside this paint.
                m_pPaintGraphics = nullptr;
                m_hPaintDC = mem;
                PaintStrip(mem, client);
                if (m_pPaintGraphics) GdipDeleteGraphics((GpGraphics*)m_pPaintGraphics);
                m_pPaintGraphics = nullptr;
                m_hPaintDC = nullptr;
                // While an insertion is prepared nothing new reaches the screen.
                if (!m_bPaintSuspended)
                    ::BitBlt(screen, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
                ::SelectObject(mem, old);
            }
            if (mem) ::DeleteDC(mem);
        }
    });
    ::EndPaint(m_hWnd, &ps);
}

void CBaseTabCtrl::PaintStrip(HDC dc, const RECT& client)
{
    // Painting order sets layering: white fill, stretched background, logo and buttons, then the
    // tabs, then the new-tab button on top.
    int w = client.right, h = client.bottom;
    HBRUSH white = ::CreateSolidBrush(0xFFFFFF);
    ::FillRect(dc, &client, white);
    ::DeleteObject(white);
    DrawPictureCached(dc, kBack, client, w, h);
    // While suspended, only the background is drawn.
    if (m_bPaintSuspended) return;

    DrawPictureCached(dc, kLogo, RECT{w - 165, 0, w - 165 + 64, 22}, 64, 24);
    DrawPictureUnscaled(dc, m_bButtonHover[0] ? kButton1Hover : kButton1, m_rcButton[0]);
    if (IsFullScreen())
        DrawPictureUnscaled(dc, m_bButtonHover[1] ? kButton2FullHover : kButton2Full, m_rcButton[1]);
    else
        DrawPictureUnscaled(dc, m_bButtonHover[1] ? kButton2Hover : kButton2, m_rcButton[1]);
    DrawPictureUnscaled(dc, m_bButtonHover[2] ? kButton3Hover : kButton3, m_rcButton[2]);

    // What GDI+ drew so far lies under the tabs, which GDI draws.
    if (m_pPaintGraphics) GdipFlush((GpGraphics*)m_pPaintGraphics, FlushIntentionSync);
    int count = GetItemCount();
    int selection = GetCurSel();
    RECT last = {};
    // Builds the DRAWITEMSTRUCT that the control would send and calls DrawItem directly, because
    // OnPaint replaces the control's own painting.
    auto drawOne = [&](int index) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_TAB;
        dis.CtlID = (UINT)GetDlgCtrlID();
        dis.itemID = (UINT)index;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = index == selection ? ODS_SELECTED : 0;
        dis.hwndItem = m_hWnd;
        dis.hDC = dc;
        GetItemRect(index, &dis.rcItem);
        // A tab scrolled out of the strip is not drawn.
        if (dis.rcItem.left >= w || dis.rcItem.right + TabStripGeometry::BackgroundReach(count) <= 0) return;
        dis.rcItem.bottom = IsFullScreen() ? 26 : 38;
        // itemData carries the current tab top to DrawItem.
        dis.itemData = (ULONG_PTR)m_nTabTop;
        DrawItem(&dis);
    };
    // Unselected tabs are drawn first and the selected one last, so its background overlaps its
    // neighbours.
    for (int i = 0; i < count; ++i)
        if (i != selection) drawOne(i);
    if (selection >= 0 && selection < count) drawOne(selection);
    if (count > 0) GetItemRect(count - 1, &last);
    // The rectangle is recomputed on every paint after the last tab and stored for the mouse
    // handlers.
    m_rcNewTab = TabStripGeometry::NewTabButton(count, last.right, m_nTabTop);
    DrawPictureUnscaled(dc, m_bNewTabHover ? kNewTabHover : kNewTab, m_rcNewTab);
}

// ---- CSkinTabCtrl ---------------------------------------------------------------------------

void CSkinTabCtrl::SetTabFonts(int limit, BOOL italic1, BOOL underline1, int weight, BOOL italic2,
                               BOOL underline2)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return;
    // Both fonts start from the system menu font and differ only in italic and underline.
    LOGFONTA lf = ncm.lfMenuFont;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(italic1 ? 1 : 0);
    lf.lfUnderline = (BYTE)(underline1 ? 1 : 0);
    CFont font1;
    font1.CreateFontIndirect(&lf);
    lf.lfItalic = (BYTE)(italic2 ? 1 : 0);
    lf.lfUnderline = (BYTE)(underline2 ? 1 : 0);
    CFont font2;
    font2.CreateFontIndirect(&lf);
    // The strip takes its new font before the old ones are deleted.
    CFont& shown = limit > weight ? font1 : font2;
    if (m_hWnd && shown.m_hObject) SendMessage(WM_SETFONT, (WPARAM)shown.m_hObject, TRUE);
    m_font1.DeleteObject();
    // The members take ownership from the locals, so the handles survive when the locals go out of
    // scope.
    m_font1.Attach(font1.Detach());
    m_font2.DeleteObject();
    m_font2.Attach(font2.Detach());
}

void CSkinTabCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !dis->hDC || !m_hWnd) return;
    HDC dc = dis->hDC;
    int index = (int)dis->itemID;
    int count = GetItemCount();
    bool selected = index == GetCurSel();
    RECT rect = dis->rcItem;
    // Matches the overhang that PaintStrip allows for when it culls tabs.
    rect.right += TabStripGeometry::BackgroundReach(count);

    // All three backgrounds are scaled from the selected picture's size, so the skin's tab
    // pictures are taken to share one size.
    SIZE source = PictureSize(kTabSelected);
    int background = selected ? kTabSelected : index == m_nHoverTab ? kTabHover : kTabNormal;
    DrawPictureCached(dc, background, rect, source.cx, source.cy);

    rect.right -= 22;
    rect.left += 3;
    rect.top += 3 + (selected ? 1 : 0);

    char text[kTabTextMax + 1] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    // cchTextMax is 100, and the forced terminator below still bounds the text if GetItem fills
    // every byte.
    item.cchTextMax = sizeof text;
    // A failed read leaves the text empty and draws no icon.
    if (!GetItem(index, &item)) item.iImage = -1;
    text[kTabTextMax] = '\0';

    rect.left += 22;
    rect.top += 3;
    HIMAGELIST images = GetImageList();
    // An icon pushes the text 19 pixels to the right.
    if (images && item.iImage >= 0) {
        ::ImageList_Draw(images, item.iImage, dc, rect.left, rect.top, ILD_TRANSPARENT);
        rect.left += 19;
    }
    // The text may run up to 12 pixels short of the tab's right edge.
    rect.right = dis->rcItem.right - 12;

    ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_BTNTEXT) : 0xF5EBF5);
    ::SetBkMode(dc, TRANSPARENT);
    // m_font2 is used for every tab's text.
    HGDIOBJ oldFont = m_font2.m_hObject ? ::SelectObject(dc, m_font2.m_hObject) : nullptr;
    ::DrawTextA(dc, text, -1, &rect, DT_NOPREFIX | (g_bShowDot ? DT_END_ELLIPSIS : 0));
    if (oldFont) ::SelectObject(dc, oldFont);

    if (selected) {
        // m_rcClose is refreshed on every paint of the selected tab; the mouse handlers test
        // presses against it.
        m_rcClose = TabStripGeometry::CloseButton(dis->rcItem, IsFullScreen());
        if (m_bCloseHover) DrawPictureUnscaled(dc, kCloseHover, RECT{m_rcClose.left, m_rcClose.top,
                                                                      m_rcClose.left + PictureSize(kCloseHover).cx,
                                                                      m_rcClose.top + PictureSize(kCloseHover).cy});
        else if (index == GetCurSel())
            DrawPictureUnscaled(dc, kCloseNormal, RECT{m_rcClose.left, m_rcClose.top,
                                                       m_rcClose.left + PictureSize(kCloseNormal).cx,
                                                       m_rcClose.top + PictureSize(kCloseNormal).cy});
    }
}

// ---- CBrowserTabCtrl ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBrowserTabCtrl, CSkinTabCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

CChildFrame* CBrowserTabCtrl::FrameAt(int index) const
{
    // Each tab's lParam holds the CChildFrame it shows.
    if (index < 0 || !GetSafeHwnd()) return nullptr;
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    if (!GetItem(index, &item)) return nullptr;
    return (CChildFrame*)item.lParam;
}

CBrowserTabCtrl::CBrowserTabCtrl()
{
    // Shown while a dragged tab is over a tab other than its own.
    m_hDragCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_TAB_DRAG));
}

POINT CBrowserTabCtrl::ShiftedPoint(POINT pt) const
{
    // Mouse points are mapped from the drawn tabs to the control's layout, matching the 12-pixel
    // drop outside full screen.
    if (!IsFullScreen()) pt.y -= 12;
    return pt;
}

BOOL CBrowserTabCtrl::PreTranslateMessage(MSG* msg)
{
    // Relaying lets the tooltip control see the mouse messages it needs to pop up.
    if (HWND tips = GetToolTips()) ::SendMessageA(tips, TTM_RELAYEVENT, 0, (LPARAM)msg);
    return CSkinTabCtrl::PreTranslateMessage(msg);
}

void CBrowserTabCtrl::RedrawCloseButton()
{
    ::RedrawWindow(m_hWnd, &m_rcClose, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CBrowserTabCtrl::ShowDragThumbnail(POINT screen)
{
    CDragImgStatic& drag = m_wndDragImage;
    if (!drag.GetSafeHwnd()) return;
    // m_pImage is read and set only while the drag window's lock is held.
    CSingleLock lock(&drag.m_lock, TRUE);
    // The first call during a drag only builds the thumbnail from a capture of the active page and
    // shows nothing; later calls move the window to the cursor.
    if (!drag.m_pImage) {
        CTabs* tabs = LiveTabs(m_pTabs);
        CBitmap* snapshot = tabs ? tabs->Host().CaptureActivePage() : nullptr;
        if (snapshot) {
            Bitmap page((HBITMAP)snapshot->m_hObject, nullptr);
            if (page.GetLastStatus() == Ok)
                drag.m_pImage = page.GetThumbnailImage(kDragThumbnailSize, kDragThumbnailSize, nullptr, nullptr);
            // The captured bitmap is deleted here once the thumbnail is made.
            delete snapshot;
        }
        return;
    }
    RECT r;
    drag.GetWindowRect(&r);
    // The window keeps its size and moves so that its top-left corner sits at the cursor.
    drag.SetWindowPos(nullptr, screen.x, screen.y, r.right - r.left, r.bottom - r.top,
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::RedrawWindow(drag.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CBrowserTabCtrl::OnMouseMove(UINT flags, POINT pt)
{
    Guarded("CBrowserTabCtrl::OnMouseMove", [&] {
        int selection = GetCurSel();
        int hit = HitTest(ShiftedPoint(pt));
        // The selected tab is never the hover tab, so it keeps its own picture.
        m_nHoverTab = hit == selection ? -1 : hit;
        // The close button counts as hovered only over the selected tab, because that is the only
        // tab where DrawItem places it.
        int closeHover = (::PtInRect(&m_rcClose, pt) && hit == selection && hit >= 0) ? 1 : 0;
        // The button is redrawn only when its hover state changes.
        if (closeHover != m_bCloseHover) {
            m_bCloseHover = closeHover;
            RedrawCloseButton();
        }
        if (m_bDragging) {
            ::SetCursor(hit < 0 || hit == m_nDragSource ? m_hSavedCursor : m_hDragCursor);
            // A thumbnail follows the pointer only when the dragged tab is the selected one.
            if (m_bDragSelected) {
                POINT screen = pt;
                ::ClientToScreen(m_hWnd, &screen);
                ShowDragThumbnail(screen);
            }
        } else {
            m_wndDragImage.ClearImage();
        }
        if (m_bDragging && !(flags & MK_LBUTTON)) {
            // The button went up outside the strip: the drag ends without moving a tab.
            m_bDragging = 0;
            // The posted release, at point 0,0, runs OnLButtonUp's clean-up with dragging already
            // off.
            PostMessage(WM_LBUTTONUP, flags, 0);
        }
    });
    Default();
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ::GetVersionExA(&version);
    // Hover and leave tracking is requested only on systems that report version 5.0 or 5.1, and
    // only once until OnMouseLeave clears m_bTracking.
    if (version.dwMajorVersion == 5 && version.dwMinorVersion <= 1 && !m_bTracking) {
        m_bTracking = 1;
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof track;
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = 1;
        ::TrackMouseEvent(&track);
    }
}

void CBrowserTabCtrl::OnLButtonDown(UINT flags, POINT pt)
{
    Guarded("CBrowserTabCtrl::OnLButtonDown", [&] {
        // A press on the close button is armed instead of starting a drag. If arming fails, for
        // example on a protected tab that is not shown, the press starts a drag instead.
        if (IsInRealTab(pt) && (!m_bCloseHover || !ArmCloseButton(pt)) && !m_bDragging &&
            (flags & MK_LBUTTON)) {
            m_bDragging = 1;
            m_hSavedCursor = ::GetCursor();
            m_nDragSource = HitTest(pt);
            m_dragText[0] = '\0';
            m_dragItem = TCITEMA{};
            m_dragItem.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM | TCIF_STATE;
            m_dragItem.pszText = m_dragText;
            m_dragItem.cchTextMax = sizeof m_dragText;
            // Asks for every state bit, so all of the tab's state is kept for the reinsert.
            m_dragItem.dwStateMask = (DWORD)-1;
            if (m_nDragSource < 0 || !GetItem(m_nDragSource, &m_dragItem)) {
                m_bDragging = 0;
            } else {
                // GetItem may leave pszText pointing at another buffer, so it is set back to
                // m_dragText.
                m_dragItem.pszText = m_dragText;
                m_bDragSelected = m_nDragSource == GetCurSel() ? 1 : 0;
            }
        }
    });
    Default();
}

BOOL CBrowserTabCtrl::ArmCloseButton(POINT pt)
{
    CTabs* tabs = LiveTabs(m_pTabs);
    int index = HitTest(ShiftedPoint(pt));
    CChildFrame* frame = FrameAt(index);
    // The frame must still be one the tabs part knows.
    if (!frame || !tabs || !tabs->IsLiveChildFrame(frame)) return FALSE;
    if (ProtectedElsewhere(frame)) return FALSE;
    ::SetCapture(m_hWnd);
    m_bCloseArmed = 1;
    return TRUE;
}

void CBrowserTabCtrl::DisarmCloseButton()
{
    bool wasArmed = m_bCloseArmed != 0;
    m_bCloseArmed = 0;
    // Capture is released only if this press took it.
    if (wasArmed && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_bCloseHover) {
        m_bCloseHover = 0;
        RedrawCloseButton();
    }
}

BOOL CBrowserTabCtrl::CloseTabAtPoint(POINT pt)
{
    // Releases the capture that ArmCloseButton took.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    int index = HitTest(ShiftedPoint(pt));
    CChildFrame* frame = FrameAt(index);
    CTabs* tabs = LiveTabs(m_pTabs);
    if (!frame || !tabs) return FALSE;
    tabs->RequestCloseTab(frame, index);
    m_bCloseHover = 0;
    m_bDragging = 0;
    return TRUE;
}

void CBrowserTabCtrl::DropDraggedTab(POINT pt)
{
    m_bDragging = 0;
    m_wndDragImage.ClearImage();
    if (m_hSavedCursor) ::SetCursor(m_hSavedCursor);
    int source = m_nDragSource;
    int target = HitTest(pt);
    if (target < 0 || target == source || source < 0) return;
    CTabs* tabs = LiveTabs(m_pTabs);
    // Inserting the copy before deleting the original keeps the tab's data alive. For example,
    // source 1 and target 3 insert at 4, delete 1, and the tab ends at 3; source 3 and target 1
    // insert at 1, which moves the original to 4, delete 4, and the tab ends at 1.
    int insertAt = target > source ? target + 1 : target;
    m_dragItem.pszText = m_dragText;
    m_dragItem.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    // The tab selected now (the press selects the tab it hits) keeps its selection: the strip
    // forgets its selection when the selected item is deleted.
    int selection = GetCurSel();
    CChildFrame* selectedFrame = FrameAt(selection);
    {
        // With no tabs part, the lock is made on null.
        CSingleLock lock(tabs ? &tabs->TabLock() : nullptr, TRUE);
        if (InsertItem(insertAt, &m_dragItem) < 0) return;
        if (insertAt < source) ++source;
        DeleteItem(source);
    }
    // If the dragged tab was selected, the selection follows it to its new place; otherwise it is
    // restored to the same frame wherever that frame now sits.
    if (m_bDragSelected || selection == m_nDragSource) {
        SetCurSel(target);
    } else if (selectedFrame && tabs) {
        int index = tabs->FindTabIndex(selectedFrame);
        if (index >= 0) SetCurSel(index);
    }
    if (tabs) {
        // Keeps the tabs part's record of the selection in step with the strip.
        tabs->m_nCurSel = GetCurSel();
        PostToMainWindow(*tabs, WM_REFRESH_TAB_TIPS);
    }
    Invalidate();
}

void CBrowserTabCtrl::OnLButtonUp(UINT flags, POINT pt)
{
    Guarded("CBrowserTabCtrl::OnLButtonUp", [&] {
        // The release must happen over the close button and inside a tab for the armed press to
        // close the tab.
        if (m_bCloseArmed && !(m_bCloseHover && IsInRealTab(pt))) {
            // The press on the close button ends here without a close.
            DisarmCloseButton();
        } else if (IsInRealTab(pt)) {
            if (m_bCloseHover && m_bCloseArmed) {
                m_bCloseArmed = 0;
                CloseTabAtPoint(pt);
                m_bCloseHover = 0;
                RedrawCloseButton();
            } else if (m_bDragging) {
                DropDraggedTab(pt);
            } else if (CTabs* tabs = LiveTabs(m_pTabs)) {
                // A plain click in a tab asks the main window to recalculate the tab band.
                PostToMainWindow(*tabs, WM_RECALC_TAB_BAND, 1);
            }
        }
        if (m_bDragging) {
            // Released outside every tab: the drag ends and nothing moves.
            m_bDragging = 0;
            m_wndDragImage.ClearImage();
        }
    });
    Default();
}

void CBrowserTabCtrl::OnLButtonDblClk(UINT flags, POINT pt)
{
    CTabs* tabs = LiveTabs(m_pTabs);
    // A zero or negative option leaves double clicks to the control.
    if (tabs && tabs->Frame().FrameOptions().m_nAllowDBC > 0) ProcessClick(pt, 0);
    Default();
}

void CBrowserTabCtrl::OnMButtonDown(UINT flags, POINT pt)
{
    CTabs* tabs = LiveTabs(m_pTabs);
    if (tabs && tabs->Frame().FrameOptions().m_nAllowMC > 0) ProcessClick(pt, 1);
    Default();
}

void CBrowserTabCtrl::OnRButtonDown(UINT flags, POINT pt)
{
    // A right press on the close button arms it too; OnRButtonUp only disarms it, so it never
    // closes the tab.
    if (m_bCloseHover) ArmCloseButton(pt);
    Default();
}

void CBrowserTabCtrl::OnRButtonUp(UINT flags, POINT pt)
{
    m_bDragging = 0;
    // A press on the close button by the right button ends here too.
    if (m_bCloseArmed) DisarmCloseButton();
    CTabs* tabs = LiveTabs(m_pTabs);
    // The right-click action needs Ctrl held down as well as a positive option.
    if (tabs && tabs->Frame().FrameOptions().m_nAllowRC > 0 && (flags & MK_CONTROL)) {
        ProcessClick(pt, 2);
        return;
    }
    // The right click goes to the owner as NM_RCLICK, and only an unanswered one (0) goes on
    // to the default handling and its WM_CONTEXTMENU, which the bars would answer with a
    // second menu. Sent here rather than left to the control: tab controls differ in what
    // follows the notification (Wine's sends no WM_CONTEXTMENU at all).
    HWND owner = tabs ? tabs->Frame().GetFrameWnd()->m_hWnd : ::GetParent(m_hWnd);
    // NMHDR's fields are the sender, its control id and the code.
    NMHDR header = {m_hWnd, (UINT_PTR)::GetDlgCtrlID(m_hWnd), (UINT)NM_RCLICK};
    if (owner && ::SendMessageA(owner, WM_NOTIFY, header.idFrom, (LPARAM)&header)) return;
    ::DefWindowProcA(m_hWnd, WM_RBUTTONUP, (WPARAM)flags, MAKELPARAM(pt.x, pt.y));
}

LRESULT CBrowserTabCtrl::OnMouseHover(WPARAM, LPARAM)
{
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    int hit = HitTest(ShiftedPoint(pt));
    // Same rule as OnMouseMove: the selected tab never shows as hovered.
    m_nHoverTab = hit == GetCurSel() ? -1 : hit;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
}

LRESULT CBrowserTabCtrl::OnMouseLeave(WPARAM, LPARAM)
{
    m_nHoverTab = -1;
    // Clearing the flag lets the next mouse move ask for tracking again.
    m_bTracking = 0;
    return 0;
}

LRESULT CBrowserTabCtrl::OnCancelMode(WPARAM, LPARAM)
{
    // A cancelled mode also ends an armed press and its capture.
    if (m_bCloseArmed) DisarmCloseButton();
    return Default();
}

LRESULT CBrowserTabCtrl::OnCaptureChanged(WPARAM, LPARAM)
{
    // Another window took the mouse: an armed close button is no longer pressed.
    if (m_bCloseArmed) {
        // Capture is already gone here, so only the flags and the drawing are reset.
        m_bCloseArmed = 0;
        if (m_bCloseHover) {
            m_bCloseHover = 0;
            RedrawCloseButton();
        }
    }
    return Default();
}

void CBrowserTabCtrl::ProcessClick(POINT pt, int kind)
{
    try {
        CTabs* tabs = LiveTabs(m_pTabs);
        if (!tabs) return;
        const CFrameOptions& options = tabs->Frame().FrameOptions();
        int index = HitTest(pt);
        CChildFrame* frame = FrameAt(index);
        if (!frame || !tabs->IsLiveChildFrame(frame)) return;
        CPlenqExplorerView* view = frame->m_pView;
        if (!view || ProtectedElsewhere(frame)) return;
        // kind 0 is a double click, 1 a middle click and 2 a Ctrl right click, and each reads its
        // own option. Values with no case do nothing.
        int action = kind == 0 ? options.m_nAllowDBC : kind == 1 ? options.m_nAllowMC : options.m_nAllowRC;
        switch (action) {
        case 1: tabs->RequestCloseTab(frame, index); break;
        case 2: view->PostMessage(WM_COMMAND, 32777); break;
        case 3: view->PostMessage(WM_COMMAND, 32798); break;
        case 4: view->PostMessage(WM_COMMAND, 33025); break;
        case 5: tabs->ToggleTabLock(frame); break;
        case 6: view->Reload(); break;
        case 7:
            // Case 7 sets the view's m_bSortSave flag before posting the same command as case 4.
            view->m_bSortSave = 1;
            view->PostMessage(WM_COMMAND, 33025);
            break;
        default: break;
        }
    } catch (...) {
        ::MessageBoxA(m_hWnd, "ProcessClick", nullptr, MB_OK);
    }
}
