/*
 * Keeps one heap record per owner-drawn menu item in that item's data, frees those records for one
 * item, for a whole menu tree or together with a removed submenu, and measures and paints the
 * items. The free functions find records through ReadRecord and set the item data back to 0 right
 * after each delete, so a later pass skips that item. Measuring uses a cached menu font selected
 * into a memory context. Drawing builds an ItemLayout from the draw record and hands it to the
 * standard or the flat painter, which the MenuStyle callback chooses at every draw. The image cell
 * size is process-wide state that each laid-out item updates and that the painters and the
 * exported getter read.
 */
#include "controls/OwnerDrawMenu.h"
#include "controls/ControlCallbacks.h"
#include <cstring>
#include <new>
#include "common/Guard.h"

// ---- The record ------------------------------------------------------------------------

COwnerDrawMenuItem::~COwnerDrawMenuItem()
{
    // Frees only the two texts; the image list is not owned and is left alone.
    delete[] m_pszText;
    delete[] m_pszTarget;
}

namespace {

// A fresh heap copy of a non-empty text into *slot (the old one freed first).
BOOL ReplaceText(char*& slot, const char* text)
{
    // A null or empty text leaves the slot as it was, so an item cannot be given an empty label
    // this way; CopyText, by contrast, accepts any text.
    if (!text || !*text) return FALSE;
    delete[] slot;
    size_t n = strlen(text);
    // When allocation fails the nothrow new yields null, so the slot ends up null rather than
    // pointing at the freed text.
    slot = new (std::nothrow) char[n + 1];
    if (!slot) return FALSE;
    memcpy(slot, text, n + 1);
    return TRUE;
}

// A copy of text (null for none), replacing *slot.
void CopyText(char*& slot, const char* text)
{
    // The old text goes first, so a null source simply clears the slot.
    delete[] slot;
    slot = nullptr;
    if (!text) return;
    size_t n = strlen(text);
    slot = new (std::nothrow) char[n + 1];
    if (slot) memcpy(slot, text, n + 1);
}

// Fills mii with type, data and submenu, so callers also learn which submenu the item opens. The
// result is null for a failed query, for an item that is not owner-drawn, or for one whose data is
// already 0.
COwnerDrawMenuItem* ReadRecord(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA& mii)
{
    mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
    if (!::GetMenuItemInfoA(menu, item, byPosition, &mii)) return nullptr;
    if (!(mii.fType & MFT_OWNERDRAW) || !mii.dwItemData) return nullptr;
    return reinterpret_cast<COwnerDrawMenuItem*>(mii.dwItemData);
}

void ClearItemData(HMENU menu, UINT item, BOOL byPosition)
{
    // Only the data field is written, so the type, text and submenu of the item stay; zero data is
    // what ReadRecord treats as no record.
    MENUITEMINFOA clear = {};
    clear.cbSize = sizeof clear;
    clear.fMask = MIIM_DATA;
    clear.dwItemData = 0;
    ::SetMenuItemInfoA(menu, item, byPosition, &clear);
}

}  // namespace

void COwnerDrawMenuItem::CopyFrom(const COwnerDrawMenuItem& other)
{
    // Copying onto itself would free the texts in CopyText before they are read.
    if (&other == this) return;
    m_nFlag = other.m_nFlag;
    m_pImageList = other.m_pImageList;
    m_nImage = other.m_nImage;
    CopyText(m_pszText, other.m_pszText);
    CopyText(m_pszTarget, other.m_pszTarget);
    // The nine display integers and the five owner integers are copied as two raw blocks.
    memcpy(m_nDisplay, other.m_nDisplay, sizeof m_nDisplay);
    m_nID = other.m_nID;
    memcpy(m_nOwner, other.m_nOwner, sizeof m_nOwner);
}

BOOL SetOwnerDrawItemText(const char* text, COwnerDrawMenuItem* item)
{
    return item ? ReplaceText(item->m_pszText, text) : FALSE;
}

BOOL SetOwnerDrawItemTarget(const char* target, COwnerDrawMenuItem* item)
{
    return item ? ReplaceText(item->m_pszTarget, target) : FALSE;
}

// ---- Releasing the records of a menu ---------------------------------------------------

BOOL FreeOwnerDrawMenuItem(HMENU menu, UINT item, BOOL byPosition)
{
    // The result only says whether menu is a menu; TRUE comes back whether or not the item had a
    // record.
    if (!menu || !::IsMenu(menu)) return FALSE;
    Guarded("FreeOwnerDrawMenuItem", [&] {
        MENUITEMINFOA mii;
        if (COwnerDrawMenuItem* record = ReadRecord(menu, item, byPosition, mii)) {
            delete record;
            // Zeroing the data after the delete keeps a later free or a draw from reaching the
            // freed record.
            ClearItemData(menu, item, byPosition);
        }
    });
    return TRUE;
}

BOOL FreeOwnerDrawMenuItems(HMENU menu, int fromPosition)
{
    // A negative start position counts as 0.
    if (!menu || !::IsMenu(menu)) return FALSE;
    return Guarded("FreeOwnerDrawMenuItems", TRUE, [&]() -> BOOL {
        // The count is read again at every step: releasing never removes items, but a
        // caller may share the menu with code that does.
        for (int pos = fromPosition < 0 ? 0 : fromPosition; pos < ::GetMenuItemCount(menu); ++pos) {
            MENUITEMINFOA mii;
            COwnerDrawMenuItem* record = ReadRecord(menu, (UINT)pos, TRUE, mii);
            if (!record) continue;
            delete record;
            ClearItemData(menu, (UINT)pos, TRUE);
            // A submenu is walked only when the item that opens it carries a record; a popup item
            // without one is skipped along with its whole subtree.
            if (mii.hSubMenu) FreeOwnerDrawMenuItems(mii.hSubMenu, 0);
        }
        return TRUE;
    });
}

namespace {

// TRUE when submenu was found below menu and removed.
bool RemoveSubMenuBelow(HMENU menu, HMENU submenu)
{
    // The count is read only once, because the loop returns as soon as it deletes anything.
    int count = ::GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA mii;
        COwnerDrawMenuItem* record = ReadRecord(menu, (UINT)pos, TRUE, mii);
        // Only owner-drawn popups with a record are searched, at any depth, and the first match
        // ends the search.
        if (!record || !mii.hSubMenu) continue;
        if (mii.hSubMenu != submenu) {
            if (RemoveSubMenuBelow(mii.hSubMenu, submenu)) return true;
            continue;
        }
        // The submenu's records are freed first, while its items can still be read. Its items are
        // then deleted one at a time from position 0 until DeleteMenu fails on the empty menu.
        FreeOwnerDrawMenuItems(submenu, 0);
        while (::DeleteMenu(submenu, 0, MF_BYPOSITION)) {
        }
        // The opening item's record is freed and its data cleared before the item itself is
        // deleted; in Win32, deleting an item that opens a submenu also destroys that submenu.
        delete record;
        ClearItemData(menu, (UINT)pos, TRUE);
        ::DeleteMenu(menu, (UINT)pos, MF_BYPOSITION);
        return true;
    }
    return false;
}

}  // namespace

BOOL RemoveOwnerDrawSubMenu(HMENU menu, HMENU submenu)
{
    // TRUE comes back whether or not submenu was found.
    if (!menu || !::IsMenu(menu)) return FALSE;
    Guarded("RemoveOwnerDrawSubMenu", [&] {
        RemoveSubMenuBelow(menu, submenu);
    });
    return TRUE;
}

// ---- Drawing state ---------------------------------------------------------------------

COLORREF BlendTowardWhite(COLORREF colour, double factor)
{
    if (factor <= 0.0 || factor > 1.0) return colour;
    // Example: a factor of 0.35 on a red value of 100 gives 100 + 0.35 × 155 = 154.25, which is
    // stored as 154.
    auto lighten = [factor](int value) { return (int)(value + factor * (255 - value)); };
    return RGB(lighten(GetRValue(colour)), lighten(GetGValue(colour)), lighten(GetBValue(colour)));
}

namespace {

// The image cell size of the item laid out last; SetImageSize writes it, and Layout, the painters
// and GetOwnerDrawImageSize read it.
SIZE g_imageSize = {16, 16};

int FindShellKind()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // A failed version query counts as kind 2, which is not a modern shell.
    if (!::GetVersionExA(&info)) return 2;
#pragma GCC diagnostic pop
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return 0;
    case VER_PLATFORM_WIN32_WINDOWS: return info.dwMajorVersion < 4 ? 0 : 1;
    case VER_PLATFORM_WIN32_NT: return info.dwMajorVersion < 4 ? 2 : 3;
    default: return 2;
    }
}

// Worked out once during static initialisation; every draw then reads the stored kind.
const int g_nShellKind = FindShellKind();

bool ModernShell() { return g_nShellKind == 1 || g_nShellKind == 3; }

// The menu font of the non-client metrics and a display memory context with it selected,
// in which items are measured (the same text metrics as the main window's context). Reading
// the metrics is slow and a menu measures all its items at once, so they are read again
// only after half a second; the font is made again only when the system's has changed.
struct MenuFontCache
{
    LOGFONTA lf = {};
    HFONT font = nullptr;
    DWORD checkedAt = 0;
    HDC measureDc = nullptr;
};
MenuFontCache g_fontCache;

HFONT MenuFont()
{
    MenuFontCache& c = g_fontCache;
    const DWORD now = ::GetTickCount();
    // Unsigned subtraction keeps the half-second test right when the tick count wraps. The first
    // call, having no font yet, always reads the metrics.
    if (c.font && now - c.checkedAt < 500) return c.font;
    // The time is taken before the query, so a failing query is retried only after another half
    // second; meanwhile the previous font is returned, which is null until one has been made.
    c.checkedAt = now;
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return c.font;
    // Comparing the whole LOGFONT keeps the current font while the system menu font is unchanged.
    if (c.font && memcmp(&c.lf, &ncm.lfMenuFont, sizeof c.lf) == 0) return c.font;
    HFONT font = ::CreateFontIndirectA(&ncm.lfMenuFont);
    if (!font) return c.font;
    // The new font is selected into the measuring context before the old one is deleted, so the
    // old font is no longer selected when it goes.
    if (c.measureDc) ::SelectObject(c.measureDc, font);
    if (c.font) ::DeleteObject(c.font);
    c.font = font;
    c.lf = ncm.lfMenuFont;
    return c.font;
}

HDC MeasureDc()
{
    MenuFontCache& c = g_fontCache;
    HFONT font = MenuFont();
    if (!c.measureDc) {
        // The context is compatible with the screen, is created on first use and is kept for the
        // life of the process; MenuFont reselects its font whenever it makes a new one.
        c.measureDc = ::CreateCompatibleDC(nullptr);
        if (c.measureDc && font) ::SelectObject(c.measureDc, font);
    }
    return c.measureDc;
}

// Without the callback the standard look is used.
int MenuStyle() { return g_controlCallbacks.pfnMenuStyle ? g_controlCallbacks.pfnMenuStyle() : 0; }

// ---- Small painting helpers ----

void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    // ExtTextOutA with ETO_OPAQUE and no characters fills the rectangle with the background
    // colour; the previous background colour is then put back.
    COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

void Frame(HDC dc, const RECT& r, COLORREF colour)
{
    // An empty or reversed rectangle draws nothing; otherwise four one-pixel strips are drawn
    // along the inside edges.
    if (r.right <= r.left || r.bottom <= r.top) return;
    Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
    Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A one-pixel 3-D border: topLeft on the top and left edges, bottomRight on the others.
void Border3d(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The top and left strips stop one pixel short, so the bottom and right strips own the
    // corners. For a rectangle from 0 to 10, the top strip covers x 0 to 9 and the right strip
    // covers y 0 to 10.
    Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

void Sunken(HDC dc, const RECT& r)
{
    Border3d(dc, r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

void Raised(HDC dc, const RECT& r)
{
    Border3d(dc, r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

void EtchedLine(HDC dc, int left, int right, int y)
{
    // A two-pixel-high rectangle whose etched top edge forms the line.
    RECT r = {left, y, right, y + 2};
    ::DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
}

// The tick: seven vertical strokes three pixels long.
void DrawTick(HDC dc, int x, int y)
{
    // Column i starts kStart[i] rows down: the strokes go down two rows and then up four, so the
    // tick fills a 7 × 7 box with a V whose left arm is shorter.
    static const int kStart[7] = {2, 3, 4, 3, 2, 1, 0};
    COLORREF colour = ::GetSysColor(COLOR_MENUTEXT);
    for (int i = 0; i < 7; ++i) Fill(dc, RECT{x + i, y + kStart[i], x + i + 1, y + kStart[i] + 3}, colour);
}

void DrawDot(HDC dc, int x, int y)
{
    COLORREF colour = ::GetSysColor(COLOR_MENUTEXT);
    // The pen and brush are deselected before they are deleted.
    HBRUSH brush = ::CreateSolidBrush(colour);
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Ellipse(dc, x, y, x + 6, y + 6);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

// The radio dot for items whose checked-state bitmap is set, the tick otherwise.
void DrawCheckGlyph(HDC dc, HMENU menu, UINT id, int x, int y)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_CHECKMARKS;
    // The item is looked up by command id (FALSE), and a missing menu or a failed query gives the
    // tick. For menus, hwndItem of the draw record holds the menu handle, which is what the
    // painters pass here.
    bool radio = menu && ::GetMenuItemInfoA(menu, id, FALSE, &mii) && mii.hbmpChecked;
    if (radio) DrawDot(dc, x, y);
    else DrawTick(dc, x, y);
}

// A grey item's image: its shape, taken from the image drawn on the menu colour (button
// face and button highlight count as background), in the highlight colour one pixel right
// and down and in the shadow colour in place, on background.
void DrawEmbossed(HDC dc, CImageList* images, int index, int w, int h, COLORREF background, int x, int y)
{
    if (w <= 0 || h <= 0) return;
    HDC colourDc = ::CreateCompatibleDC(dc);
    HDC maskDc = ::CreateCompatibleDC(dc);
    HDC workDc = ::CreateCompatibleDC(dc);
    HBITMAP colourBmp = ::CreateCompatibleBitmap(dc, w, h);
    HBITMAP maskBmp = ::CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP workBmp = ::CreateCompatibleBitmap(dc, w, h);
    // If any of the six objects could not be made nothing is drawn, but each object that was made
    // is still freed below.
    if (colourDc && maskDc && workDc && colourBmp && maskBmp && workBmp) {
        HGDIOBJ oldColour = ::SelectObject(colourDc, colourBmp);
        HGDIOBJ oldMask = ::SelectObject(maskDc, maskBmp);
        HGDIOBJ oldWork = ::SelectObject(workDc, workBmp);
        RECT all = {0, 0, w, h};
        // The image is drawn over the menu colour so that its transparent parts become that colour
        // in the copy. A colour-to-monochrome copy then gives 1 where a pixel equals the source's
        // background colour and 0 elsewhere, and the second pass ORs in the highlight-coloured
        // pixels.
        Fill(colourDc, all, ::GetSysColor(COLOR_MENU));
        if (images && images->m_hImageList) ::ImageList_Draw(images->m_hImageList, index, colourDc, 0, 0, ILD_TRANSPARENT);
        // Mask: 1 (white) where the pixel is button face or button highlight.
        ::SetBkColor(colourDc, ::GetSysColor(COLOR_BTNFACE));
        ::BitBlt(maskDc, 0, 0, w, h, colourDc, 0, 0, SRCCOPY);
        ::SetBkColor(colourDc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::BitBlt(maskDc, 0, 0, w, h, colourDc, 0, 0, SRCPAINT);

        // When the mask is copied into a colour context, its 0 bits take the text colour and its 1
        // bits the background colour, both set just below.
        Fill(workDc, all, background);
        ::SetTextColor(workDc, RGB(0, 0, 0));
        ::SetBkColor(workDc, RGB(255, 255, 255));
        // Where the mask is 0 the brush is painted, elsewhere the work area stays (PSDPxax).
        const DWORD kPaintShape = 0x00B8074A;
        // The highlight pass is offset by one pixel and the shadow pass then overdraws it in
        // place, so the highlight shows only along the lower right of the shape.
        HBRUSH highlight = ::CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT));
        HGDIOBJ oldBrush = ::SelectObject(workDc, highlight);
        ::BitBlt(workDc, 1, 1, w - 1, h - 1, maskDc, 0, 0, kPaintShape);
        HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
        ::SelectObject(workDc, shadow);
        ::BitBlt(workDc, 0, 0, w, h, maskDc, 0, 0, kPaintShape);
        ::SelectObject(workDc, oldBrush);
        ::DeleteObject(highlight);
        ::DeleteObject(shadow);
        ::BitBlt(dc, x, y, w, h, workDc, 0, 0, SRCCOPY);

        ::SelectObject(colourDc, oldColour);
        ::SelectObject(maskDc, oldMask);
        ::SelectObject(workDc, oldWork);
    }
    if (colourBmp) ::DeleteObject(colourBmp);
    if (maskBmp) ::DeleteObject(maskBmp);
    if (workBmp) ::DeleteObject(workBmp);
    if (colourDc) ::DeleteDC(colourDc);
    if (maskDc) ::DeleteDC(maskDc);
    if (workDc) ::DeleteDC(workDc);
}

// What both painters work out from the draw record.
struct ItemLayout
{
    HDC dc;
    RECT item;
    int w, h;      // image cell size
    int F;         // vertical offset of the image cell
    RECT cell;     // image cell
    RECT inner;    // inner image box
    RECT text;     // text rectangle
    bool separator, selected, checked, grey, hasImage;
    COwnerDrawMenuItem* record;
    CString label, accelerator;
};

void SetImageSize(const COwnerDrawMenuItem* record, UINT id)
{
    // A separator (id 0) without a usable image list keeps the size left by the previous item; any
    // other item without one falls back to 16 × 16.
    int cx = 0, cy = 0;
    if (record && record->m_pImageList && record->m_pImageList->GetIconSize(cx, cy)) {
        g_imageSize = SIZE{cx, cy};
    } else if (id != 0) {
        g_imageSize = SIZE{16, 16};
    }
    // A width of 11, whether just read or kept from before, is replaced by 16 × 16.
    if (g_imageSize.cx == 11) g_imageSize = SIZE{16, 16};
}

// Splits the text at tabs; flat marks the flat look, where a text ending with its last tab
// has no accelerator.
void SplitText(ItemLayout& l, bool flat)
{
    if (!l.record || !l.record->m_pszText) return;
    CString text(l.record->m_pszText);
    // The label ends at the first tab and the accelerator starts after the last one, so any text
    // between two tabs is dropped: "Open\tx\tCtrl+O" gives the label "Open" and the accelerator
    // "Ctrl+O".
    int first = text.Find('\t');
    int last = text.ReverseFind('\t');
    // In the flat look "Open\t" keeps the whole string, tab included, as the label; in the
    // standard look it gives the label "Open" and an empty accelerator.
    if (first < 0 || (flat && last == text.GetLength() - 1)) {
        l.label = text;
        return;
    }
    l.label = text.Left(first);
    l.accelerator = text.Mid(last + 1);
    // Whenever the text is split, the text rectangle loses one image width on the right, whether
    // or not the accelerator is empty.
    l.text.right -= l.w;
}

ItemLayout Layout(LPDRAWITEMSTRUCT dis, bool flat)
{
    ItemLayout l = {};
    l.dc = dis->hDC;
    l.item = dis->rcItem;
    l.record = reinterpret_cast<COwnerDrawMenuItem*>(dis->itemData);
    SetImageSize(l.record, dis->itemID);
    l.w = g_imageSize.cx;
    l.h = g_imageSize.cy;
    const RECT& r = l.item;
    // F centres a cell of h + 4 in the item: an item 22 high with 16-pixel images gives (22 - 16 -
    // 4) / 2 = 1. An item shorter than the cell puts the cell at the top.
    l.F = (r.bottom - r.top - l.h - 4) / 2;
    if (l.F < 0) l.F = 0;
    l.cell = RECT{r.left, r.top + l.F, r.left + l.w + 4, r.top + l.F + l.h + 4};
    l.inner = RECT{r.left + 1, r.top + l.F + 1, r.left + l.w + 3, r.top + l.F + l.h + 3};
    // The text starts w + 9 to the right, past the image column, and is shifted up one pixel.
    l.text = RECT{r.left + l.w + 9, r.top - 1, r.right, r.bottom - 1};
    // Separators are recognised by command id 0, as in MeasureItem.
    l.separator = dis->itemID == 0;
    l.selected = (dis->itemState & ODS_SELECTED) != 0;
    l.checked = (dis->itemState & ODS_CHECKED) != 0;
    l.grey = (dis->itemState & ODS_GRAYED) != 0;
    // Any index but -1 counts as an image, except that a checked item with a negative index shows
    // the check glyph instead; so -2 counts as an image when unchecked but not when checked.
    l.hasImage = l.record && l.record->m_nImage != -1 && !(l.checked && l.record->m_nImage < 0);
    SplitText(l, flat);
    return l;
}

void DrawImage(const ItemLayout& l, int x, int y)
{
    if (l.record && l.record->m_pImageList && l.record->m_pImageList->m_hImageList)
        ::ImageList_Draw(l.record->m_pImageList->m_hImageList, l.record->m_nImage, l.dc, x, y, ILD_TRANSPARENT);
}

void DrawTexts(const ItemLayout& l, RECT r, COLORREF colour)
{
    ::SetTextColor(l.dc, colour);
    // Both texts share one rectangle: the label is left-aligned and the accelerator right-aligned
    // at its right edge.
    if (!l.label.IsEmpty())
        ::DrawTextA(l.dc, l.label, l.label.GetLength(), &r, DT_SINGLELINE | DT_VCENTER);
    if (!l.accelerator.IsEmpty())
        ::DrawTextA(l.dc, l.accelerator, l.accelerator.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

// ---- The standard look ----

void PaintStandard(LPDRAWITEMSTRUCT dis, ItemLayout& l)
{
    HDC dc = l.dc;
    const RECT& r = l.item;
    const bool modern = ModernShell();
    // M is the menu background: button face on modern shells, the menu colour otherwise.
    const COLORREF M = ::GetSysColor(modern ? COLOR_BTNFACE : COLOR_MENU);
    if (l.separator) {
        Fill(dc, r, M);
        EtchedLine(dc, r.left, r.right, r.top + (r.bottom - r.top) / 2);
        return;
    }
    COLORREF textColour = ::GetSysColor(COLOR_MENUTEXT);
    if (!l.selected) {
        Fill(dc, r, M);
        Frame(dc, r, M);
    } else {
        RECT fill = r;
        // With an image or a check the highlight starts right of the image column, so the cell
        // keeps its own look.
        if (l.hasImage || l.checked) fill.left = r.left + l.w + 5;
        Fill(dc, fill, ::GetSysColor(COLOR_HIGHLIGHT));
        textColour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    if (l.hasImage) {
        Frame(dc, l.inner, M);
        int ownWidth = l.w, ownHeight = l.h;
        if (l.record->m_pImageList) l.record->m_pImageList->GetIconSize(ownWidth, ownHeight);
        // x centres the image list's own width within the cell width. The two differ only when an
        // 11-wide list was replaced by 16, which gives left + 2 + (16 - 11) / 2 = left + 4.
        const int x = r.left + 2 + (l.w - ownWidth) / 2, y = r.top + l.F + 2;
        if (l.grey) {
            // A grey image is embossed over M whether or not the item is selected or checked.
            DrawEmbossed(dc, l.record->m_pImageList, l.record->m_nImage, l.w, l.h, M, r.left + 2, r.top + l.F + 2);
        } else if (l.selected) {
            Fill(dc, l.inner, M);
            if (modern) {
                if (l.checked) Sunken(dc, l.cell);
                else Raised(dc, l.cell);
            }
            DrawImage(l, x, y);
        } else if (l.checked) {
            // A checked, unselected image sits on light grey, sunken on modern shells.
            Fill(dc, l.inner, RGB(233, 233, 233));
            if (modern) Sunken(dc, l.cell);
            DrawImage(l, x, y);
        } else {
            Fill(dc, l.inner, M);
            Frame(dc, l.cell, M);
            DrawImage(l, x, y);
        }
    } else if (l.checked) {
        // Without an image the check goes in a fixed 20 × 20 box at the item's top left, with the
        // glyph 7 pixels in.
        RECT box = {r.left, r.top, r.left + 20, r.top + 20};
        Fill(dc, box, (l.selected || !modern) ? ::GetSysColor(COLOR_MENU) : RGB(233, 233, 233));
        if (modern) ::DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
        DrawCheckGlyph(dc, (HMENU)dis->hwndItem, dis->itemID, r.left + 7, r.top + 7);
    }
    if (!l.record || !l.record->m_pszText) return;
    // Grey text on an unselected item is engraved: a highlight copy is drawn one pixel right and
    // down, then the grey text over it.
    if (l.grey && !l.selected) {
        RECT shifted = l.text;
        ::OffsetRect(&shifted, 1, 1);
        DrawTexts(l, shifted, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTexts(l, l.text, ::GetSysColor(COLOR_GRAYTEXT));
    } else if (l.grey) {
        // On a selected grey item the text takes the menu background colour.
        DrawTexts(l, l.text, M);
    } else {
        DrawTexts(l, l.text, textColour);
    }
}

// ---- The flat look ----

void PaintFlat(LPDRAWITEMSTRUCT dis, ItemLayout& l)
{
    HDC dc = l.dc;
    const RECT& r = l.item;
    const bool modern = ModernShell();
    // C is the image column colour and B the item background.
    COLORREF C = ::GetSysColor(modern ? COLOR_BTNFACE : COLOR_MENU);
    COLORREF B = ::GetSysColor(COLOR_MENU);
    const bool differ = B != C;
    // When both are the same colour, the column is lightened by 35% and the background turned
    // white, so the column still shows.
    if (!differ) {
        C = BlendTowardWhite(C, 0.35);
        B = RGB(255, 255, 255);
    }
    const COLORREF H = ::GetSysColor(COLOR_HIGHLIGHT);
    // S, the selection fill, is the highlight colour lightened by 70%, or by 85% when the two
    // colours were the same.
    const COLORREF S = BlendTowardWhite(H, differ ? 0.7 : 0.85);
    const COLORREF checkFill = BlendTowardWhite(H, 0.85);
    // The column is the image width plus 5 pixels wide and spans the full item height.
    const RECT column = {r.left, r.top, r.left + l.w + 5, r.bottom};
    if (l.separator) {
        Fill(dc, r, B);
        Fill(dc, column, C);
        Frame(dc, column, C);
        // The separator's line starts at the text's left edge, w + 9, leaving the column plain.
        EtchedLine(dc, r.left + l.w + 9, r.right, r.top + (r.bottom - r.top) / 2);
        return;
    }
    if (!l.selected) {
        Fill(dc, r, B);
        Fill(dc, column, C);
        Frame(dc, r, B);
        Frame(dc, column, C);
    } else {
        // A selected row is filled whole with S and framed in the highlight colour, column
        // included.
        Fill(dc, r, S);
        Frame(dc, r, H);
    }
    // Flat images sit 3 pixels in, without the centring that the standard look does.
    const int x = r.left + 3, y = r.top + l.F + 2;
    if (l.hasImage) {
        Frame(dc, l.inner, C);
        if (l.grey) {
            DrawEmbossed(dc, l.record->m_pImageList, l.record->m_nImage, l.w, l.h, l.selected ? S : C, r.left + 2,
                         r.top + l.F + 2);
            if (l.selected) Frame(dc, r, H);
        } else if (l.selected) {
            Fill(dc, l.inner, S);
            if (modern && l.checked) Frame(dc, RECT{r.left, r.top, r.left + l.w + 4, r.bottom}, H);
            DrawImage(l, x, y);
        } else if (l.checked) {
            // A checked, unselected image gets a framed, lightly highlighted box the column's
            // height, one pixel shorter at the bottom when the colours differ.
            RECT box = {r.left + 1, r.top, r.left + l.w + 4, r.bottom - (differ ? 1 : 0)};
            Fill(dc, box, checkFill);
            Frame(dc, box, H);
            DrawImage(l, x, y);
        } else {
            Fill(dc, l.inner, C);
            Frame(dc, l.cell, C);
            DrawImage(l, x, y);
        }
    } else if (l.checked) {
        // Without an image the check box is the size of the image cell and sits at its place, one
        // pixel taller when the colours differ; the 7-pixel glyph goes 5 pixels in and 4 down.
        RECT box = {r.left + 2, r.top + l.F + 2, r.left + l.w + 2, r.top + l.F + l.h + 2 + (differ ? 1 : 0)};
        Fill(dc, box, checkFill);
        Frame(dc, box, H);
        DrawCheckGlyph(dc, (HMENU)dis->hwndItem, dis->itemID, box.left + 5, box.top + 4);
    }
    if (!l.record || !l.record->m_pszText) return;
    COLORREF colour = ::GetSysColor(COLOR_MENUTEXT);
    // When the colours were the same, grey text is lightened a further 55% because it sits on the
    // white background.
    if (l.grey) colour = differ ? ::GetSysColor(COLOR_GRAYTEXT) : BlendTowardWhite(::GetSysColor(COLOR_GRAYTEXT), 0.55);
    DrawTexts(l, l.text, colour);
}

}  // namespace

SIZE GetOwnerDrawImageSize() { return g_imageSize; }
int GetOwnerDrawShellKind() { return g_nShellKind; }

// ---- COwnerDrawMenu --------------------------------------------------------------------

COwnerDrawMenu::~COwnerDrawMenu()
{
    // The records are freed while the menu still exists, since their item data cannot be read once
    // it is gone.
    if (m_hMenu && ::IsMenu(m_hMenu)) FreeOwnerDrawMenuItems(m_hMenu, 0);
}

BOOL COwnerDrawMenu::DestroyMenu()
{
    if (m_hMenu && ::IsMenu(m_hMenu)) FreeOwnerDrawMenuItems(m_hMenu, 0);
    // The same release as in the destructor, then the menu itself is destroyed; an object without
    // a menu skips the release.
    return CMenu::DestroyMenu();
}

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    Guarded("COwnerDrawMenu::MeasureItem", [&] {
        // Items without a record get no size from here.
        if (!mis || !mis->itemData) return;
        auto* record = reinterpret_cast<COwnerDrawMenuItem*>(mis->itemData);
        int cx = 16, cy = 16;
        // A missing list or a failed size query gives 16 × 16; unlike SetImageSize, an 11-wide
        // list is measured as it is.
        if (!record->m_pImageList || !record->m_pImageList->GetIconSize(cx, cy)) cx = cy = 16;
        SIZE extent = {0, 0};
        if (record->m_pszText && *record->m_pszText) {
            // Measured in the shared memory context with the menu font, the same font DrawItem
            // selects; the whole text is measured, tab and accelerator included.
            if (HDC dc = MeasureDc())
                ::GetTextExtentPoint32A(dc, record->m_pszText, (int)strlen(record->m_pszText), &extent);
        }
        // Example: a text 60 × 13 with 16 × 16 images gives a width of 60 + 32 + 1 = 93 and a
        // height of max(17, 20) = 20. Separators (id 0) are 5 high.
        mis->itemWidth = (UINT)(extent.cx + 2 * cx + 1);
        if (mis->itemID == 0) mis->itemHeight = 5;
        else mis->itemHeight = (UINT)(extent.cy + 4 > cy + 4 ? extent.cy + 4 : cy + 4);
    });
}

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !dis->hDC) return;
    // The look is read again for every item, so a style change shows at the next draw.
    const bool flat = MenuStyle() != 0;
    // Saving and restoring the context undoes the font, background mode and colours that the
    // painters set.
    int saved = ::SaveDC(dis->hDC);
    ::SelectObject(dis->hDC, MenuFont());
    ::SetBkMode(dis->hDC, TRANSPARENT);
    ItemLayout layout = Layout(dis, flat);
    if (flat) PaintFlat(dis, layout);
    else PaintStandard(dis, layout);
    ::RestoreDC(dis->hDC, saved);
}
