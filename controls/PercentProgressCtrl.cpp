/*
 * Stands in for the common progress control: progress messages are answered from the control's own
 * range, position, step, colours and text without reaching the common control, and the control
 * paints itself. A paint fills the part up to the position in the bar colour and the rest in the
 * background colour. It then centres the window text, or the percentage when that text is empty,
 * in contrasting colours over each part. Setting a position repaints at once, but only when the
 * filled width in pixels changes, and a resize resets the remembered width. Nothing is painted
 * while the range is empty or reversed.
 */
#include "controls/PercentProgressCtrl.h"
#include <algorithm>

BEGIN_MESSAGE_MAP(CPercentProgressCtrl, CProgressCtrl)
    ON_MESSAGE(PBM_SETRANGE, OnSetRange)
    ON_MESSAGE(PBM_SETPOS, OnSetPos)
    ON_MESSAGE(PBM_DELTAPOS, OnDeltaPos)
    ON_MESSAGE(PBM_SETSTEP, OnSetStep)
    ON_MESSAGE(PBM_STEPIT, OnStepIt)
    ON_MESSAGE(PBM_SETRANGE32, OnSetRange32)
    ON_MESSAGE(PBM_GETRANGE, OnGetRange)
    ON_MESSAGE(PBM_GETPOS, OnGetPos)
    ON_MESSAGE(PBM_SETBARCOLOR, OnSetBarColor)
    ON_MESSAGE(PBM_SETBKCOLOR, OnSetBkColor)
    ON_MESSAGE(PPM_SETTEXTCOLOR, OnSetTextColor)
    ON_MESSAGE(PPM_SHOWTEXT, OnShowText)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPercentProgressCtrl::CPercentProgressCtrl() : m_crBk(::GetSysColor(COLOR_BTNFACE)) {}

LRESULT CPercentProgressCtrl::OnSetRange(WPARAM, LPARAM range)
{
    // Both halves are read as unsigned 16-bit values, so this message cannot set a negative bound;
    // the new lower bound is returned.
    m_nLower = LOWORD(range);
    m_nUpper = HIWORD(range);
    return m_nLower;
}

LRESULT CPercentProgressCtrl::OnSetRange32(WPARAM lower, LPARAM upper)
{
    m_nLower = (int)lower;
    m_nUpper = (int)upper;
    return m_nLower;
}

LRESULT CPercentProgressCtrl::OnGetRange(WPARAM which, LPARAM range)
{
    // A null PBRANGE is allowed. A nonzero which returns the lower bound, and zero returns the
    // upper.
    if (PBRANGE* r = (PBRANGE*)range) {
        r->iLow = m_nLower;
        r->iHigh = m_nUpper;
    }
    return which ? m_nLower : m_nUpper;
}

LRESULT CPercentProgressCtrl::OnGetPos(WPARAM, LPARAM)
{
    return m_nPos;
}

LRESULT CPercentProgressCtrl::OnSetPos(WPARAM pos, LPARAM)
{
    // Without a window the position is not stored at all and -1 comes back; otherwise the previous
    // position is returned.
    if (!HasWindow()) return -1;
    int old = m_nPos;
    // The position is not clamped to the range; painting clamps the filled part instead.
    m_nPos = (int)pos;
    // An empty or reversed range has no filled part to measure (and nothing is painted).
    if (m_nLower >= m_nUpper) return old;
    RECT client;
    GetClientRect(&client);
    // The horizontal width decides, for a vertical bar too.
    double fraction = ((double)m_nPos - m_nLower) / ((double)m_nUpper - m_nLower);
    // Example: with a range of 0 to 200 and a client 150 wide, position 50 gives 0.25 × 150 =
    // 37.5, truncated to 37.
    int width = (int)(fraction * (client.right - client.left));
    // Positions that do not move the bar by a whole pixel cost no repaint.
    if (width != m_nLastBarWidth) {
        m_nLastBarWidth = width;
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return old;
}

LRESULT CPercentProgressCtrl::OnDeltaPos(WPARAM delta, LPARAM)
{
    // Delta and step both go through OnSetPos, so they share its window check and its repaint
    // rule.
    return OnSetPos((WPARAM)(m_nPos + (int)delta), 0);
}

LRESULT CPercentProgressCtrl::OnSetStep(WPARAM step, LPARAM)
{
    int old = m_nStep;
    m_nStep = (int)step;
    return old;
}

LRESULT CPercentProgressCtrl::OnStepIt(WPARAM, LPARAM)
{
    return OnSetPos((WPARAM)(m_nPos + m_nStep), 0);
}

COLORREF CPercentProgressCtrl::SwapColour(COLORREF& member, COLORREF colour)
{
    COLORREF old = member;
    // The repaint is only queued, so storing the colour after it still takes effect in the next
    // paint.
    if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    member = colour;
    return old;
}

LRESULT CPercentProgressCtrl::OnSetBarColor(WPARAM, LPARAM colour)
{
    return (LRESULT)SwapColour(m_crBar, (COLORREF)colour);
}

LRESULT CPercentProgressCtrl::OnSetBkColor(WPARAM, LPARAM colour)
{
    return (LRESULT)SwapColour(m_crBk, (COLORREF)colour);
}

LRESULT CPercentProgressCtrl::OnSetTextColor(WPARAM, LPARAM colour)
{
    return (LRESULT)SwapColour(m_crText, (COLORREF)colour);
}

LRESULT CPercentProgressCtrl::OnShowText(WPARAM show, LPARAM)
{
    BOOL on = (BOOL)show;
    if (HasWindow() && on != m_bShowText) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    m_bShowText = on;
    return 0;
}

LRESULT CPercentProgressCtrl::OnSetText(WPARAM, LPARAM text)
{
    // The default handler stores the window text first; m_strText is the copy that painting and
    // WM_GETTEXT use.
    LRESULT result = Default();
    const char* s = (const char*)text;
    // A null text against a stored one counts as a change only when the stored one has text.
    bool differs = s ? m_strText != s : !m_strText.IsEmpty();
    if (differs) {
        m_strText = s ? s : "";
        if (HasWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return result;
}

LRESULT CPercentProgressCtrl::OnGetText(WPARAM size, LPARAM buffer)
{
    // At most size - 1 bytes and a terminator; a double-byte character is never cut.
    return CopyBounded(m_strText, m_strText.GetLength(), (char*)buffer, (int)size);
}

void CPercentProgressCtrl::OnSize(UINT type, int cx, int cy)
{
    Default();
    // The remembered width belongs to the old size, so -1 makes the next position set inside the
    // range repaint.
    m_nLastBarWidth = -1;
}

void CPercentProgressCtrl::OnPaint()
{
    CPaintDC paint(this);
    // The paint context is still created and released, validating the area, even when an empty
    // range leaves it unpainted.
    if (m_nLower >= m_nUpper) return;

    // CLR_DEFAULT selects the system highlight and window colours.
    const COLORREF bar = m_crBar == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : m_crBar;
    const COLORREF back = m_crBk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_crBk;
    const double fraction = ((double)m_nPos - m_nLower) / ((double)m_nUpper - m_nLower);

    RECT client;
    GetClientRect(&client);
    RECT clip;
    // Without a usable clip box the whole client is redrawn.
    if (paint.GetClipBox(&clip) == ERROR || ::IsRectEmpty(&clip)) clip = client;

    // Everything is drawn off-screen at client coordinates and copied in one piece, so the
    // bar does not flicker; a printer is drawn on directly.
    CDC memory;
    CBitmap picture;
    CDC* dc = &paint;
    CBitmap* oldPicture = nullptr;
    const bool printer = paint.GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
    if (!printer && memory.CreateCompatibleDC(&paint) &&
        picture.CreateCompatibleBitmap(paint, clip.right - clip.left, clip.bottom - clip.top)) {
        oldPicture = memory.SelectObject(&picture);
        memory.SetWindowOrg(clip.left, clip.top);
        dc = &memory;
    }
    HFONT font = nullptr;
    // The parent's font is used when there is one; otherwise the context keeps its own font.
    if (CWnd* parent = GetParent()) font = parent->GetFont();
    HGDIOBJ oldFont = font ? dc->SelectObject(font) : nullptr;

    // The filled part and the rest.
    RECT filled = client, empty = client;
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    if (vertical) {
        int top = client.bottom - (int)(fraction * (client.bottom - client.top));
        // Clamping keeps the filled part inside the client: a fraction of 1.5 fills all of it and
        // a negative one fills none. A vertical bar fills from the bottom.
        filled.top = empty.bottom = std::max((int)client.top, std::min((int)client.bottom, top));
    } else {
        int right = client.left + (int)((client.right - client.left) * fraction);
        filled.right = empty.left = std::max((int)client.left, std::min((int)client.right, right));
    }
    dc->FillSolidRect(&filled, bar);
    dc->FillSolidRect(&empty, back);

    // The text, each part in the colour of the part it is not over.
    if (m_bShowText && !vertical) {
        CString text = m_strText;
        // The percentage is truncated, so 99.9% shows as 99%.
        if (text.IsEmpty()) text.Format("%d%%", (int)(fraction * 100));
        dc->SetBkMode(TRANSPARENT);
        const struct
        {
            const RECT& area;
            COLORREF colour;
        } parts[] = {
            {filled, m_crText == CLR_DEFAULT ? back : m_crText},
            {empty, m_crText == CLR_DEFAULT ? bar : m_crText},
        };
        for (const auto& part : parts) {
            int saved = dc->SaveDC();
            // Each pass clips to one part, so a letter that straddles the edge is split between
            // the two colours.
            dc->IntersectClipRect(&part.area);
            dc->SetTextColor(part.colour);
            RECT r = client;
            dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->RestoreDC(saved);
        }
    }

    if (oldFont) dc->SelectObject(oldFont);
    if (dc == &memory) {
        // Only the clip box is copied to the screen, at the place it was drawn for.
        paint.BitBlt(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, &memory, clip.left,
                     clip.top, SRCCOPY);
        if (oldPicture) memory.SelectObject(oldPicture);
    }
}
