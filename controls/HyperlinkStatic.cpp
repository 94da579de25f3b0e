/*
 * Draws a static label entirely by itself: OnPaint fills a solid, system-colour or gradient
 * background, in an off-screen bitmap unless the label is transparent, then draws the window text
 * with m_textFont, either rotated or with a raised highlight copy. The appearance setters store a
 * field, rebuild m_textFont from m_logFont when the field is part of the font, and then redraw at
 * once through RepaintWithParent. PreSubclassWindow must run first, because it fills m_logFont
 * from the window's font, creates the tooltip and loads the shared hand cursor. A 500 ms timer
 * toggles m_nFlashPhase for flashing. Mouse presses and releases notify the parent, start mail, or
 * open the address through a registered callback.
 */
#include "controls/HyperlinkStatic.h"
#include "controls/ControlCallbacks.h"
#include <shellapi.h>
#include <cstring>

namespace {

// Timer id used both by the flashing setters, to start and kill the timer, and by OnTimer.
const UINT_PTR kFlashTimer = 1;
// Each tick flips the phase, so flashing text is shown for 500 ms and then hidden for 500 ms.
const UINT kFlashInterval = 500;   // ms
// The tool id given to AddTool must match the one UpdateTipText uses later.
const UINT_PTR kToolId = 1;
const int kHandCursorId = 106;     // the hand of the system's help program
// Upper bound only: PaintGradient lowers it to the width in pixels.
const int kGradientBands = 100;

// Copies a face name into a LOGFONT's field, cut to 31 bytes without splitting a
// double-byte character.
void CopyFaceName(char (&face)[LF_FACESIZE], const char* name)
{
    // i is a byte offset and ends as the position of the terminator, so a null or empty name gives
    // an empty face.
    int i = 0;
    if (name) {
        while (name[i]) {
            int n = CharLen(name + i);
            // LF_FACESIZE is 32, which leaves 31 bytes before the terminator. A two-byte character
            // at offset 30 would end at 32, so copying stops and the face is 30 bytes long.
            if (i + n > LF_FACESIZE - 1) break;
            memcpy(face + i, name + i, (size_t)n);
            i += n;
        }
    }
    face[i] = '\0';
}

}  // namespace

// Shared by every instance, loaded at most once by LoadHandCursor and not released here.
HCURSOR CHyperlinkStatic::s_linkCursor = nullptr;

BEGIN_MESSAGE_MAP(CHyperlinkStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CHyperlinkStatic::CHyperlinkStatic()
    : m_crText(::GetSysColor(COLOR_WINDOWTEXT)), m_crHighlight(RGB(255, 255, 255))
{
    // OnSysColorChange creates this brush again, so the fallback background follows the system
    // colour.
    m_hDefaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

CHyperlinkStatic::~CHyperlinkStatic()
{
    // The control owns both brushes; the custom one is null while a gradient is set.
    if (m_hDefaultBrush) ::DeleteObject(m_hDefaultBrush);
    if (m_hCustomBrush) ::DeleteObject(m_hCustomBrush);
    m_hDefaultBrush = m_hCustomBrush = nullptr;
}

// ---- Creation ---------------------------------------------------------------------------

void CHyperlinkStatic::PreSubclassWindow()
{
    // A label with no text shows its address instead.
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) SetWindowText(m_strAddress);

    // If a link font already exists, this ran before, and everything below is skipped.
    if (m_linkFont.m_hObject) return;
    if (HFONT font = GetFont()) {
        LOGFONTA lf = {};
        if (::GetObjectA(font, sizeof lf, &lf)) {
            // The default m_dwOptions of 0x14 has neither 0x01 nor 0x20 set, so by default the
            // link font is not underlined and the hand cursor is loaded.
            lf.lfUnderline = (m_dwOptions & OPTION_UNDERLINE_LINK) ? TRUE : FALSE;
            // The window's font is replaced only if creating the copy succeeds; m_linkFont keeps
            // the copy for the control's lifetime.
            if (m_linkFont.CreateFontIndirect(&lf)) SetFont(m_linkFont, TRUE);
        }
    }
    if (!(m_dwOptions & OPTION_NO_HAND_CURSOR)) LoadHandCursor();

    // The tool covers the client rectangle as it is at this moment and shows the address as its
    // text.
    if (m_toolTip.Create(this)) {
        RECT rc;
        GetClientRect(&rc);
        m_toolTip.AddTool(this, m_strAddress, &rc, kToolId);
    }

    // GetFont now returns m_linkFont if one was made, so m_logFont starts with its underline
    // setting. With no font, the stock system font is described instead, and a failed query leaves
    // the description all zero.
    HFONT font = GetFont();
    if (!font) font = (HFONT)::GetStockObject(SYSTEM_FONT);
    if (!::GetObjectA(font, sizeof m_logFont, &m_logFont)) memset(&m_logFont, 0, sizeof m_logFont);
    // OnPaint selects m_textFont rather than the window font, so this is what builds the font that
    // is actually drawn.
    RebuildFont();
}

BOOL CHyperlinkStatic::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees mouse messages only if they are relayed here before dispatch.
    m_toolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

void CHyperlinkStatic::LoadHandCursor()
{
    if (s_linkCursor) return;
    char path[MAX_PATH + 16];
    UINT n = ::GetWindowsDirectoryA(path, MAX_PATH);
    // Zero means failure, and a count of MAX_PATH or more means the buffer was too small. Below
    // MAX_PATH, the 16 spare bytes hold the 13-character suffix and its terminator.
    if (n == 0 || n >= MAX_PATH) return;
    strcat(path, "\\winhlp32.exe");
    // Only the cursor is wanted: the module is mapped for its resources, none of its code runs.
    HMODULE module = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return;
    // CopyIcon gives the process its own cursor, which stays valid after FreeLibrary unmaps the
    // module.
    if (HCURSOR cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(kHandCursorId)))
        s_linkCursor = (HCURSOR)::CopyIcon((HICON)cursor);
    ::FreeLibrary(module);
}

// Returns null until LoadHandCursor has succeeded.
HCURSOR CHyperlinkStatic::GetLinkCursor()
{
    return s_linkCursor;
}

// ---- Setters ----------------------------------------------------------------------------

void CHyperlinkStatic::RebuildFont()
{
    // Deleting first frees the previous font. If creation fails, m_textFont stays empty and
    // OnPaint keeps the DC's current font.
    m_textFont.DeleteObject();
    m_textFont.CreateFontIndirect(&m_logFont);
}

void CHyperlinkStatic::RepaintWithParent()
{
    // Setters may run before the control has a window; in that case only the stored fields change.
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // In transparent mode the parent shows through, so the parent's area under the control is
    // invalidated with erase and painted immediately.
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    RECT rc;
    // GetWindowRect gives screen coordinates; MapWindowPoints with a null source converts both
    // corners into the parent's client coordinates.
    GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
    ::InvalidateRect(parent, &rc, TRUE);
    ::UpdateWindow(parent);
}

CHyperlinkStatic& CHyperlinkStatic::SetBackground(COLORREF colour, COLORREF secondColour, int fillMode)
{
    m_crGradientStart = colour;
    m_crGradientEnd = secondColour;
    // Any nonzero fillMode selects a gradient from colour to secondColour, and zero selects a
    // solid brush of colour.
    m_bGradient = fillMode ? 1 : 0;
    if (m_hCustomBrush) ::DeleteObject(m_hCustomBrush);
    // With a gradient no custom brush exists, so flashing text then hides in black (see OnPaint).
    m_hCustomBrush = m_bGradient ? nullptr : ::CreateSolidBrush(colour);
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetTextColour(COLORREF colour)
{
    m_crText = colour;
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetLabelText(const CString& text)
{
    // Without a window the text is discarded.
    if (m_hWnd) {
        SetWindowText(text);
        RepaintWithParent();
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetBoldFont(BOOL bold)
{
    m_logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetFaceName(const CString& faceName, BYTE charSet)
{
    // CopyFaceName cuts the face name to 31 bytes.
    CopyFaceName(m_logFont.lfFaceName, faceName);
    m_logFont.lfCharSet = charSet;
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetUnderlined(BOOL underlined)
{
    m_logFont.lfUnderline = underlined ? TRUE : FALSE;
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetItalicFont(BOOL italic)
{
    m_logFont.lfItalic = italic ? TRUE : FALSE;
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetPointSize(int points)
{
    CFont font;
    // CreatePointFont takes tenths of a point, so 12 becomes 120, and it converts that to a
    // logical height for the screen. Only the height and width are copied, so the other fields
    // stay; if creation fails the size is unchanged but the font is still rebuilt.
    if (font.CreatePointFont(points * 10, m_logFont.lfFaceName)) {
        LOGFONTA lf = {};
        if (font.GetLogFont(&lf)) {
            m_logFont.lfHeight = lf.lfHeight;
            m_logFont.lfWidth = lf.lfWidth;
        }
    }
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetSunkenEdge(BOOL on)
{
    if (m_hWnd) {
        // SWP_FRAMECHANGED makes the frame be recomputed and redrawn, so the edge appears or
        // disappears at once.
        if (on) ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
        else ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetThinBorder(BOOL on)
{
    if (m_hWnd) {
        if (on) ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
        else ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetTransparentMode(BOOL transparent)
{
    m_bTransparent = transparent ? 1 : 0;
    if (m_hWnd) ModifyStyleEx(0, WS_EX_TRANSPARENT);
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetTextFlashing(BOOL on)
{
    // Any running flash timer is stopped first, so turning flashing off leaves it stopped.
    if (m_bTimerStarted && m_hWnd) KillTimer(kFlashTimer);
    if (on) {
        // Phase 0 is the hidden phase, so the text is hidden from the next paint until the first
        // tick.
        m_nFlashPhase = 0;
        m_nFlashKind = FLASH_TEXT;
        // Without a window there is nothing to flash (and a timer would belong to no window).
        if (m_hWnd) {
            m_bTimerStarted = 1;
            SetTimer(kFlashTimer, kFlashInterval);
        }
    } else {
        m_nFlashKind = FLASH_NONE;
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetBackgroundFlashing(BOOL on)
{
    if (m_bTimerStarted && m_hWnd) KillTimer(kFlashTimer);
    if (on) {
        m_nFlashPhase = 0;
        m_nFlashKind = FLASH_BACKGROUND;
        if (m_hWnd) {
            m_bTimerStarted = 1;
            SetTimer(kFlashTimer, kFlashInterval);
        }
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetWebLink(BOOL link, BOOL notifyParent)
{
    // Web and mail links share m_nLinkKind, so whichever of SetWebLink and SetMailtoLink is called
    // later wins.
    m_nLinkKind = link ? LINK_WEB : LINK_NONE;
    m_bNotifyParent = notifyParent ? 1 : 0;
    if (m_hWnd) {
        // A static control reports mouse clicks only when it has SS_NOTIFY.
        if (m_nLinkKind != LINK_NONE) ModifyStyle(0, SS_NOTIFY);
        else ModifyStyle(SS_NOTIFY, 0);
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetCursorHandle(HCURSOR cursor)
{
    m_hCursor = cursor;
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetRaisedText(BOOL on, BOOL direction)
{
    m_bRaisedText = on ? 1 : 0;
    m_bRaiseDirection = direction ? 1 : 0;
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetRotation(int degrees, BOOL rotate)
{
    // LOGFONT angles are in tenths of a degree, so 90 becomes 900. Setting both escapement and
    // orientation turns the baseline and the characters together.
    m_logFont.lfEscapement = degrees * 10;
    m_logFont.lfOrientation = degrees * 10;
    m_bRotate = rotate ? 1 : 0;
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetHighlightColour(COLORREF colour)
{
    m_crHighlight = colour;
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetLogFont(LOGFONTA logFont)
{
    // The whole description is replaced, including any face, size or rotation set earlier.
    m_logFont = logFont;
    RebuildFont();
    RepaintWithParent();
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetMailtoLink(BOOL link, BOOL notifyParent)
{
    m_nLinkKind = link ? LINK_MAIL : LINK_NONE;
    m_bNotifyParent = notifyParent ? 1 : 0;
    if (m_hWnd) {
        if (m_nLinkKind != LINK_NONE) ModifyStyle(0, SS_NOTIFY);
        else ModifyStyle(SS_NOTIFY, 0);
    }
    return *this;
}

CHyperlinkStatic& CHyperlinkStatic::SetLinkAddress(const CString& address)
{
    m_strAddress = address;
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        // The tooltip text follows the new address; without a window, the tooltip only picks up
        // the address in PreSubclassWindow.
        m_toolTip.UpdateTipText(m_strAddress, this, kToolId);
        ShowWindow(SW_SHOW);
    }
    // This flag switches CtlColor's text colour from blue to teal.
    m_bAddressSet = 1;
    return *this;
}

// ---- Painting ---------------------------------------------------------------------------

void CHyperlinkStatic::PaintGradient(HDC dc, const RECT& rect, COLORREF start, COLORREF end, int count)
{
    if (!dc) return;
    int width = rect.right - rect.left;
    // There is at most one band per pixel column: a width of 50 with a count of 100 gives 50
    // bands, and a zero or negative width gives none.
    if (width < count) count = width;
    // Keeps the division valid for zero or one band.
    int divisor = count < 2 ? 1 : count;
    // 8.8 fixed point, so that the steps keep their fractions.
    int red = GetRValue(start) * 256, green = GetGValue(start) * 256, blue = GetBValue(start) * 256;
    // Example: red from 0 to 255 over 100 bands gives a step of 65280/100 = 652, so band 99 has
    // red (99*652)/256 = 252; the truncated steps fall short of 255.
    int redStep = ((GetRValue(end) - GetRValue(start)) * 256) / divisor;
    int greenStep = ((GetGValue(end) - GetGValue(start)) * 256) / divisor;
    int blueStep = ((GetBValue(end) - GetBValue(start)) * 256) / divisor;
    // Band width is an integer and the remainder goes to the last band: a width of 250 with 100
    // bands gives bands 2 wide and a last band from 198 to 250.
    int bandWidth = width / divisor;

    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    for (int i = 0; i < count; ++i) {
        int left = rect.left + i * bandWidth;
        int right = (i == count - 1) ? rect.right : left + bandWidth;
        // Each band gets its own brush, which is deleted only after it has been deselected.
        HBRUSH brush = ::CreateSolidBrush(RGB(red / 256, green / 256, blue / 256));
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        // The null pen leaves the right and bottom edge out: one more on each covers them.
        ::Rectangle(dc, left, rect.top, right + 1, rect.bottom + 1);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(brush);
        red += redStep;
        green += greenStep;
        blue += blueStep;
    }
    ::SelectObject(dc, oldPen);
}

UINT CHyperlinkStatic::GetDrawTextFormat(const CString& text) const
{
    DWORD style = GetStyle();
    UINT format;
    // SS_LEFT and the other types fall to the default case; DT_LEFT is zero, so plain DT_WORDBREAK
    // gives left-aligned wrapping.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_WORDBREAK; break;
    }
    if (text.Find('\t') >= 0) format |= DT_EXPANDTABS;
    // SS_CENTERIMAGE overrides everything above, tab expansion included. Single-line text is
    // centred both ways, but text containing CR LF is only centred horizontally, because
    // DT_VCENTER needs DT_SINGLELINE.
    if (style & SS_CENTERIMAGE)
        format = text.Find("\r\n") >= 0 ? DT_CENTER : (DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return format;
}

void CHyperlinkStatic::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    int width = client.right - client.left, height = client.bottom - client.top;

    HDC dc = paint.m_hDC;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    // Opaque painting goes through an off-screen bitmap copied to the window at the end, so
    // background and text reach the screen together. If the DC or the bitmap cannot be made,
    // drawing goes straight to the window.
    if (!m_bTransparent) {
        memory = ::CreateCompatibleDC(paint.m_hDC);
        bitmap = memory ? ::CreateCompatibleBitmap(paint.m_hDC, width, height) : nullptr;
        if (bitmap) {
            oldBitmap = ::SelectObject(memory, bitmap);
            dc = memory;
        }
    }

    // Text is drawn with no background box of its own, over whatever fill lies below it.
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(dc, m_crText);
    // This is null when no text font exists; the DC's font is then used and nothing is restored.
    HGDIOBJ oldFont = m_textFont.m_hObject ? ::SelectObject(dc, m_textFont.m_hObject) : nullptr;

    if (!m_bTransparent) {
        // Transparent mode paints no background, so whatever the parent painted under the control
        // stays visible.
        if (m_bGradient) PaintGradient(dc, client, m_crGradientStart, m_crGradientEnd, kGradientBands);
        else ::FillRect(dc, &client, m_hCustomBrush ? m_hCustomBrush : m_hDefaultBrush);
    }
    // Flashing text: in the dark phase the text takes the background's colour.
    if (m_nFlashPhase == 0 && m_nFlashKind == FLASH_TEXT) {
        // The hidden colour is the custom brush's colour; with a gradient or the default
        // background there is no custom brush, so black is used.
        COLORREF hidden = RGB(0, 0, 0);
        LOGBRUSH lb = {};
        if (m_hCustomBrush && ::GetObjectA(m_hCustomBrush, sizeof lb, &lb)) hidden = lb.lbColor;
        ::SetTextColor(dc, hidden);
    }

    if (m_bRotate) {
        // Baseline alignment, with the origin moved to the client centre, makes rotated text start
        // at the centre and turn about it; no raised copy is drawn on this path.
        UINT oldAlign = ::SetTextAlign(dc, TA_BASELINE);
        POINT oldOrigin = {};
        ::SetViewportOrgEx(dc, width / 2, height / 2, &oldOrigin);
        ::TextOutA(dc, 0, 0, text, text.GetLength());
        ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
        ::SetTextAlign(dc, oldAlign);
    } else {
        UINT format = GetDrawTextFormat(text);
        RECT rc = client;
        ::DrawTextA(dc, text, text.GetLength(), &rc, format);
        // The highlight copy is drawn afterwards, on top of the first, shifted one pixel
        // diagonally.
        if (m_bRaisedText) {
            ::SetTextColor(dc, m_crHighlight);
            int offset = m_bRaiseDirection ? 1 : -1;
            rc = client;
            ::OffsetRect(&rc, offset, offset);
            ::DrawTextA(dc, text, text.GetLength(), &rc, format);
        }
    }

    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::SetTextColor(dc, oldColour);

    // The memory DC is deleted even when its bitmap failed; the bitmap is deselected before it is
    // deleted.
    if (memory) {
        if (bitmap) {
            ::BitBlt(paint.m_hDC, 0, 0, width, height, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, oldBitmap);
            ::DeleteObject(bitmap);
        }
        ::DeleteDC(memory);
    }
}

// ---- Messages ---------------------------------------------------------------------------

void CHyperlinkStatic::OnTimer(UINT_PTR id)
{
    // Flips between 0 and 1; text flashing hides the text in phase 0.
    m_nFlashPhase = !m_nFlashPhase;
    RepaintWithParent();
}

BOOL CHyperlinkStatic::OnSetCursor(HWND wnd, UINT hitTest, UINT message)
{
    // When the shared hand cursor has loaded, it covers the whole control at every hit test;
    // otherwise default handling chooses the cursor.
    if (s_linkCursor) {
        ::SetCursor(s_linkCursor);
        return TRUE;
    }
    return (BOOL)Default();
}

void CHyperlinkStatic::OnLButtonDown(UINT flags, POINT pt)
{
    // The handle is kept in a local so that the check below needs no member once the window may be
    // gone.
    HWND self = m_hWnd;
    // A notifying label only sends HSN_LINKCLICK, with the control id in both wParam and the
    // NMHDR, and starts no mail itself.
    if (m_bNotifyParent) {
        HWND parent = ::GetParent(self);
        NMHDR nm = {};
        nm.hwndFrom = self;
        nm.idFrom = (UINT_PTR)::GetDlgCtrlID(self);
        nm.code = HSN_LINKCLICK;
        if (parent) ::SendMessageA(parent, WM_NOTIFY, (WPARAM)nm.idFrom, (LPARAM)&nm);
    } else if (m_nLinkKind == LINK_MAIL) {
        StartMail();
    }
    // The parent may have closed the window in answer.
    if (::IsWindow(self)) Default();
}

void CHyperlinkStatic::OnLButtonUp(UINT flags, POINT pt)
{
    HWND self = m_hWnd;
    // The address is opened on release whenever one is set, whatever the link kind, including
    // after a press has notified the parent.
    if (!m_strAddress.IsEmpty()) OpenLinkAddress();
    if (::IsWindow(self)) Default();
}

void CHyperlinkStatic::OpenLinkAddress()
{
    // With no callback registered, a release does nothing.
    if (g_controlCallbacks.pfnOpenLink) g_controlCallbacks.pfnOpenLink(m_strAddress);
}

void CHyperlinkStatic::StartMail()
{
    // The label's text, not m_strAddress, becomes the mail target.
    CString target = "mailto:" + GetWindowText();
    ::ShellExecuteA(nullptr, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT CHyperlinkStatic::OnSysColorChange(WPARAM, LPARAM)
{
    // The brush is replaced with the new button-face colour, and Default passes the message on.
    if (m_hDefaultBrush) ::DeleteObject(m_hDefaultBrush);
    m_hDefaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    return Default();
}

// Answers the reflected colour query with teal text once an address is set and blue before that,
// over a null brush so that no background is filled.
HBRUSH CHyperlinkStatic::CtlColor(HDC dc, UINT type)
{
    ::SetTextColor(dc, m_bAddressSet ? RGB(0, 128, 128) : RGB(0, 0, 255));
    ::SetBkMode(dc, TRANSPARENT);
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}
