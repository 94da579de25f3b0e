// CHtmlDrawer: the two passes over a prepared text. The measure pass (1) builds line records,
// wrap points, table grids and animation records; the draw pass (0) reads them back in the same
// order and paints. The text is cut into text blocks and tables; a table's cells hold text
// blocks and nested tables.
#include "html/HtmlDrawer.h"
#include <algorithm>
#include <cstring>
#include "common/Guard.h"

namespace {

// The tallest font made, in pixels.
const int kMaxFontHeight = 2048;

// Positions saturate here instead of overflowing.
const long long kMaxPosition = 1 << 24;

// Clamps a 64-bit position to plus or minus 2^24 (16777216) so that sums of widths, heights and
// spans can never wrap an int. For example, Sat(20000000) gives 16777216 and Sat(-5) stays -5.
int Sat(long long v) { return v > kMaxPosition ? (int)kMaxPosition : v < -kMaxPosition ? (int)-kMaxPosition : (int)v; }

bool IsBreakChar(char c)
{
    // The test for a nonzero c is needed because strchr also finds the terminating zero, which
    // would make the nul byte count as a break character.
    return c && strchr(" -.,!:;)}]?", c) != nullptr;
}

int Blanks(const char* text, int length)
{
    // Counts the ASCII blanks in the first length bytes. These counts feed both the justification
    // totals kept in line records and the share of extra width given to each drawn piece.
    int n = 0;
    for (int i = 0; i < length; ++i)
        if (text[i] == ' ') ++n;  // a blank is never part of a double-byte character
    return n;
}

// Byte length of the character at text[i] within length bytes.
int CharAt(const char* text, int i, int length)
{
    // A lead byte counts as two bytes only when its trail byte lies inside length. A lead byte in
    // the last position counts as one, so loops that step with CharAt never run past length.
    return (i + 1 < length && IsDBCSLeadByte((BYTE)text[i])) ? 2 : 1;
}

// A tag name ends at a blank, "=" or ">". So "<table>" and "<table border=1>" both match "table",
// but "<tables>" does not.
bool IsTagDelimiter(char c) { return c == ' ' || c == '=' || c == '>'; }

// The next "<name" or "<other" (followed by a blank, "=" or ">") between p and end that has a ">"
// after it, read as the tokens are: "<<" is an escaped "<". which tells which name matched.
const char* FindTag(const char* p, const char* end, const char* name, const char* other = nullptr, int* which = nullptr)
{
    // The scan rules match those of CHtmlTokenizer, so the positions this search finds agree with
    // the tags that the layout later reads.
    size_t n1 = strlen(name), n2 = other ? strlen(other) : 0;
    const char* close = nullptr;
    while (p < end) {
        const char* lt = (const char*)memchr(p, '<', (size_t)(end - p));
        if (!lt) return nullptr;
        // Both bytes of "<<" are consumed, so the second "<" is never taken for the start of a
        // tag.
        if (lt + 1 < end && lt[1] == '<') { p = lt + 2; continue; }
        int hit = 0;
        // The range check makes sure that the delimiter byte right after the name lies before end.
        // For "table" (n1 = 5), at least seven bytes are needed from lt: "<table" and one more.
        if ((size_t)(end - lt) > 1 + n1 && memcmp(lt + 1, name, n1) == 0 && IsTagDelimiter(lt[1 + n1])) hit = 1;
        else if (other && (size_t)(end - lt) > 1 + n2 && memcmp(lt + 1, other, n2) == 0 &&
                 IsTagDelimiter(lt[1 + n2]))
            hit = 2;
        if (hit) {
            // Every later "<" also lacks a ">" after it when this one does. A missing ">"
            // therefore means no real tag remains before end.
            if (!close || close < lt) close = (const char*)memchr(lt, '>', (size_t)(end - lt));
            if (!close) return nullptr;  // no tag can follow: only literal "<" remain
            if (which) *which = hit;
            return lt;
        }
        // A "<" that starts another tag, or a name that does not match, is passed by a single
        // byte, so a tag beginning inside it is still found.
        p = lt + 1;
    }
    return nullptr;
}

// The end of the table whose "<table" is at open (nested tables counted): the position after
// the matching "</table>", or end when the table is not closed. bodyEnd receives where the
// table's content ends.
const char* MatchTable(const char* open, const char* end, const char** bodyStart, const char** bodyEnd)
{
    // The table's content starts after the ">" of its opening tag. When that tag has no ">", the
    // content is empty and starts at end.
    const char* tagClose = (const char*)memchr(open, '>', (size_t)(end - open));
    const char* p = tagClose ? tagClose + 1 : end;
    if (bodyStart) *bodyStart = p;
    // Depth counts the tables that are open. A nested "<table" raises it, each "</table" lowers
    // it, and the closing tag that brings it to zero ends this table.
    int depth = 1;
    for (;;) {
        int which = 0;
        const char* q = FindTag(p, end, "table", "/table", &which);
        if (!q) break;
        const char* close = (const char*)memchr(q, '>', (size_t)(end - q));
        const char* after = close ? close + 1 : end;
        if (which == 1) {
            ++depth;
        } else if (--depth == 0) {
            // The content ends at the "<" of the matching closing tag. The value returned is the
            // byte after that tag's ">", or end when the tag has no ">".
            if (bodyEnd) *bodyEnd = q;
            return after;
        }
        p = after;
    }
    // An unclosed table takes the rest of the text, so its content runs to end.
    if (bodyEnd) *bodyEnd = end;
    return end;
}

// The next "<name" between p and end outside nested tables.
const char* FindTagOutsideTables(const char* p, const char* end, const char* name)
{
    // Searches for both the wanted name and "table". A nested table that comes first is jumped
    // over whole, so the rows and cells of inner tables are never collected for the outer one.
    while (p < end) {
        int which = 0;
        const char* q = FindTag(p, end, name, "table", &which);
        if (!q || which == 1) return q;
        p = MatchTable(q, end, nullptr, nullptr);
    }
    return nullptr;
}

// The elements named name in text (nested tables skipped); an element that is not closed ends
// where the text ends.
std::vector<HtmlElement> HtmlElements(const char* p, const char* end, const char* name, const char* closeName)
{
    // Each element keeps its attribute text and a body range into the caller's text. The ranges
    // point into that buffer, which must outlive the result.
    std::vector<HtmlElement> out;
    size_t n = strlen(name);
    while (p < end) {
        const char* open = FindTagOutsideTables(p, end, name);
        if (!open) break;
        // An opening tag with no ">" ends the search; no element is made for it.
        const char* tagClose = (const char*)memchr(open, '>', (size_t)(end - open));
        if (!tagClose) break;
        HtmlElement e;
        // The attribute text starts after "<" and the name, with leading blanks skipped. For "<td
        // colspan=2>" it is "colspan=2".
        const char* a = open + 1 + n;
        while (a < tagClose && *a == ' ') ++a;
        e.attributes = CString(a, (int)(tagClose - a));
        e.body = tagClose + 1;
        // The closing tag is also searched outside nested tables, so a "</td>" inside an inner
        // table cannot end an outer cell.
        const char* close = FindTagOutsideTables(e.body, end, closeName);
        e.bodyEnd = close ? close : end;
        out.push_back(e);
        if (!close) break;
        const char* closeEnd = (const char*)memchr(close, '>', (size_t)(end - close));
        p = closeEnd ? closeEnd + 1 : end;
    }
    return out;
}

int SpanOf(const CString& attributes, const char* name)
{
    // Only the first attribute with the given name is used. A value below 1 gives 1, so
    // "colspan=0" and a negative span both count as a single column.
    for (const auto& a : CHtmlDrawer::ParseAttributes(attributes))
        if (a.name == name) {
            int n = 1;
            CHtmlDrawer::ReadNumber(a.value, &n);
            return n < 1 ? 1 : n;
        }
    return 1;
}

// The count of a br or t tag: "=" and the number right after the name; 1 otherwise.
int TagCount(const CString& attributes)
{
    // Attribute text starts with "=" only when the number follows the name directly, as in
    // "<br=3>", which gives "=3" and a count of 3. Any other form gives 1, and a count below 1
    // becomes 1.
    if (attributes.IsEmpty() || attributes[0] != '=') return 1;
    int n = 1;
    CHtmlDrawer::ReadNumber(attributes.Mid(1), &n);
    return n < 1 ? 1 : n;
}

void Transform(CString& run, int mode)
{
    // The modes are those of HtmlStyle.textTransform: 1 upper, 2 lower, 3 capitalised. Any other
    // value leaves the run as it is.
    if (mode < 1 || mode > 3) return;
    char* p = run.GetBuffer();
    int length = run.GetLength();
    bool wordStart = true;
    for (int i = 0; i < length;) {
        int len = CharAt(p, i, length);
        char& c = p[i];
        // Only single-byte ASCII letters change case; double-byte characters stay as they are. In
        // mode 3 the whole word is lowercased and its first letter raised, so "hELLO world"
        // becomes "Hello World".
        if (len == 1) {
            if (mode == 1) { if (c >= 'a' && c <= 'z') c = (char)(c - 32); }
            else {
                if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
                if (mode == 3 && wordStart && c >= 'a' && c <= 'z') c = (char)(c - 32);
            }
            // Only a blank starts a new word. So "well-known" stays "Well-known", and the first
            // letter of every run counts as a word start.
            wordStart = c == ' ';
        } else {
            wordStart = false;
        }
        i += len;
    }
    run.ReleaseBuffer(length);
}

}  // namespace

// ---- Passes --------------------------------------------------------------------------------

void CHtmlDrawer::Measure(HDC dc, const char* html, SIZE* out)
{
    SIZE size = {0, 0};
    // The table records are cleared here. LayoutDocument clears the line, break and animation
    // records when measuring, so every measure pass starts with empty records.
    m_tables.clear();
    m_text.Empty();
    // The font cache starts empty on each measure, so cached metrics and narrowest character
    // widths come from this DC.
    ReleaseFonts();
    if (dc) SetTextJustification(dc, 0, 0);
    if (dc && html && *html) {
        // The prepared text is kept. Draw lays out exactly this text again, which keeps it in step
        // with the records made now.
        m_text = PrepareText(html);
        m_pass = 1;
        // The layout box is as wide as the wrap width. When the wrap width is 0, the box has no
        // width and HandleText never wraps.
        RECT rect = {0, 0, m_wrapWidth, 0};
        try {
            size = LayoutDocument(dc, rect);
        } catch (...) {
            ReportCurrentException("CHtmlDrawer::Measure");
            size.cx = size.cy = 0;
        }
        // An empty or failed layout also empties the text, so a later Draw returns at once.
        if (size.cx <= 0 || size.cy <= 0) {
            // Nothing to show: nothing is drawn either.
            m_text.Empty();
            size.cx = size.cy = 0;
        }
        // Content that cannot be wrapped, such as a table with fixed widths, can be wider than the
        // wrap width. The reported width is cut back to that limit.
        if (m_wrapWidth > 0 && size.cx > m_wrapWidth) size.cx = m_wrapWidth;
        // One pixel is added to each dimension. So with a DC and a nonempty text, the caller gets
        // at least 1 x 1, even when nothing was laid out.
        size.cx += 1;
        size.cy += 1;
    }
    if (out) *out = size;
}

void CHtmlDrawer::Draw(HDC dc, const RECT* rect)
{
    // Drawing needs a measured text. The draw pass reads the records the measure pass kept, in the
    // same order.
    if (!dc || !rect || m_text.IsEmpty()) return;
    m_pass = 0;
    Guarded("CHtmlDrawer::Draw", [&] {
        LayoutDocument(dc, *rect);
    });
}

// Advances every image-list animation that has frames and a positive speed. With ticksPerFrame 3
// and count 4, the frame changes on every third call, going 0, 1, 2, 3, 0. The result is TRUE when
// at least one frame changed.
BOOL CHtmlDrawer::OnAnimationTick()
{
    BOOL changed = FALSE;
    for (auto& a : m_animations) {
        if (a.count <= 0 || a.ticksPerFrame <= 0) continue;
        if (++a.tick >= a.ticksPerFrame) {
            a.tick = 0;
            // A starting frame beyond the count also wraps to 0 on its first change.
            a.frame = a.frame + 1 >= a.count ? 0 : a.frame + 1;
            changed = TRUE;
        }
    }
    return changed;
}

SIZE CHtmlDrawer::LayoutDocument(HDC dc, const RECT& rect)
{
    m_dc = dc;
    // Link areas are rebuilt on every pass. Only the draw branches add them, so after Measure
    // alone the list is empty.
    m_links.clear();
    // Only the measure pass clears these records; the draw pass reads them back.
    if (Measuring()) {
        m_lines.clear();
        m_animations.clear();
        m_breaks.clear();
    }
    // All read positions start over, so the draw pass replays lines, tables, breaks and animations
    // from the first record.
    m_lineIndex = -1;
    m_tableIndex = -1;
    m_linkNumber = -1;
    m_animationIndex = -1;
    m_breakIndex = 0;
    m_tableDepth = 0;
    // Each pass starts from the default style, changed by the sheet's "body" rule.
    m_stack.clear();
    ResetStyle();
    ApplyCssRule("body");

    // The caller's font, background mode and colours are saved here and put back after the layout,
    // even when an exception ended it.
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    int oldMode = GetBkMode(dc);
    COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
    m_font = nullptr;
    // The cached DC state is dropped first, so the first SelectStyleFont sends the font, the mode
    // and both colours to the DC.
    ForgetDcState();
    m_dpi = GetDeviceCaps(dc, LOGPIXELSY);
    SelectStyleFont();

    SIZE size = {0, 0};
    try {
        // An exception inside the layout is reported and gives a zero size, while the DC state
        // below is still restored.
        size = LayoutContent(m_text, m_text.GetLength(), rect);
    } catch (...) {
        ReportCurrentException("CHtmlDrawer::LayoutDocument");
        size.cx = size.cy = 0;
    }

    SetTextJustification(dc, 0, 0);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    m_font = nullptr;
    ForgetDcState();
    m_dpi = 0;
    m_stack.clear();
    m_dc = nullptr;
    return size;
}

// The text is cut at each top-level "<table": the text before it is laid out as a block, then the
// table, and so on to the end. The width returned is the widest piece, and the height is the sum
// of all pieces.
SIZE CHtmlDrawer::LayoutContent(const char* text, int length, const RECT& rect)
{
    const char* p = text;
    const char* end = text + length;
    int y = rect.top, width = 0;
    while (p < end) {
        const char* table = FindTag(p, end, "table");
        const char* blockEnd = table ? table : end;
        if (blockEnd > p) {
            RECT r = {rect.left, y, rect.right, rect.bottom};
            SIZE s = DrawHtml(p, (int)(blockEnd - p), r);
            y = Sat((long long)y + s.cy);
            if (s.cx > width) width = s.cx;
        }
        if (!table) break;
        // MatchTable skips nested tables, so the next piece starts after the matching "</table>".
        const char* after = MatchTable(table, end, nullptr, nullptr);
        // A table nested deeper than kMaxTableDepth (32) is skipped whole, with its text, in both
        // passes alike. Its table indices are therefore never used.
        if (m_tableDepth < kMaxTableDepth) {
            RECT r = {rect.left, y, rect.right, rect.bottom};
            SIZE s = LayoutTable(table, (int)(after - table), r);
            y = Sat((long long)y + s.cy);
            if (s.cx > width) width = s.cx;
        }
        p = after;
    }
    SIZE size = {width, y - rect.top};
    return size;
}

// ---- Fonts ---------------------------------------------------------------------------------

void CHtmlDrawer::SelectStyleFont()
{
    if (!m_dc) return;
    const HtmlStyle& s = m_style;
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    // No screen shows a taller font; a glyph tens of thousands of pixels high takes GDI most
    // of a second to draw.
    lf.lfHeight = s.fontHeight > kMaxFontHeight ? kMaxFontHeight : s.fontHeight < -kMaxFontHeight ? -kMaxFontHeight : s.fontHeight;
    // Weight is clamped to the LOGFONT range 0 to 1000. The memset above zeroes the padding and
    // unused face bytes, so two equal styles give byte-equal LOGFONTs.
    lf.lfWeight = s.weight < 0 ? 0 : s.weight > 1000 ? 1000 : s.weight;
    lf.lfItalic = s.italic ? 1 : 0;
    lf.lfUnderline = s.underline ? 1 : 0;
    lf.lfStrikeOut = s.strikeout ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    SetFaceName(lf, s.face);
    // The current font is kept when the LOGFONT bytes are unchanged. Otherwise the cache, keyed by
    // those raw bytes, is asked first.
    if (!m_font || memcmp(&lf, &m_fontKey, sizeof lf) != 0) {
        CString key((const char*)&lf, (int)sizeof lf);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            // At 64 cached fonts, every entry except the one in use is deleted. Erasing other map
            // nodes leaves the node that m_font points to valid.
            if (m_fonts.size() >= 64) {
                // Many different fonts: keep only the one in use.
                for (auto f = m_fonts.begin(); f != m_fonts.end();) {
                    if (m_font && f->second.font == m_font->font) { ++f; continue; }
                    if (f->second.font) DeleteObject(f->second.font);
                    f = m_fonts.erase(f);
                }
            }
            FontEntry e = {};
            e.font = CreateFontIndirectA(&lf);
            // The new font is selected only for a moment, to read its metrics and the widths of
            // characters 32 to 126, and the earlier font is put back. This keeps m_dcFont
            // accurate. If creation failed, the metrics are those of the DC's current font.
            HGDIOBJ previous = e.font ? SelectObject(m_dc, e.font) : nullptr;
            GetTextMetricsA(m_dc, &e.metrics);
            INT widths[95] = {};
            e.minCharWidth = 0;
            if (GetCharWidth32A(m_dc, 32, 126, widths))
                for (int w : widths)
                    if (w > 0 && (e.minCharWidth == 0 || w < e.minCharWidth)) e.minCharWidth = w;
            // At least 1, because FitLength divides by this width.
            if (e.minCharWidth <= 0) e.minCharWidth = 1;
            if (previous) SelectObject(m_dc, previous);
            it = m_fonts.emplace(key, e).first;
        }
        m_font = &it->second;
        m_fontKey = lf;
    }
    // Only what changed goes to the DC.
    if (m_font->font && m_font->font != m_dcFont) {
        SelectObject(m_dc, m_font->font);
        m_dcFont = m_font->font;
    }
    int mode = s.bgMode == OPAQUE ? OPAQUE : TRANSPARENT;
    if (mode != m_dcMode) SetBkMode(m_dc, m_dcMode = mode);
    if (s.textColour != m_dcText) SetTextColor(m_dc, m_dcText = s.textColour);
    if (s.bgColour != m_dcBack) SetBkColor(m_dc, m_dcBack = s.bgColour);
}

void CHtmlDrawer::ForgetDcState()
{
    // These sentinel values make the next SelectStyleFont comparisons fail, so the font, mode and
    // colours are all set again.
    m_dcFont = nullptr;
    m_dcMode = -1;
    m_dcText = m_dcBack = CLR_INVALID;
}

void CHtmlDrawer::ReleaseFonts()
{
    // Deletes every cached GDI font and clears the pointer to the current one.
    for (auto& f : m_fonts)
        if (f.second.font) DeleteObject(f.second.font);
    m_fonts.clear();
    m_font = nullptr;
}

int CHtmlDrawer::TextWidth(const char* text, int length)
{
    SIZE size = {0, 0};
    if (length > 0 && m_dc) GetTextExtentPoint32A(m_dc, text, length, &size);
    return size.cx;
}

int CHtmlDrawer::FitLength(const char* run, int length, int available)
{
    // Returns how many bytes of the run fit in the available pixels, measured with the DC's
    // current font. Zero space or an empty run gives 0.
    if (available <= 0 || length <= 0) return 0;
    // No more characters can fit than the narrowest one allows: only those are measured.
    int minWidth = m_font && m_font->minCharWidth > 0 ? m_font->minCharWidth : 1;
    // No more characters can fit than the available width divided by the narrowest width, plus
    // two. With 100 pixels and a narrowest width of 5, at most 22 characters are converted and
    // measured.
    int maxChars = available / minWidth + 2;
    int bytes = 0;
    for (int chars = 0; bytes < length && chars < maxChars; ++chars) bytes += CharAt(run, bytes, length);
    std::vector<wchar_t> wide((size_t)bytes + 1);
    // The prefix is converted to UTF-16 for GetTextExtentExPointW, which reports the fitting count
    // in wide characters.
    int wn = MultiByteToWideChar(CP_ACP, 0, run, bytes, wide.data(), bytes + 1);
    int fit = 0;
    SIZE size = {0, 0};
    if (wn <= 0 || !GetTextExtentExPointW(m_dc, wide.data(), wn, available, &fit, nullptr, &size)) return 0;
    // Everything converted fits. The bytes may still be fewer than length when maxChars cut the
    // prefix, and WrapText then treats the run as not fitting.
    if (fit >= wn) return bytes;
    // Back from characters to bytes.
    int i = 0;
    // Walks one character of the run for each wide character that fit, giving the byte length of
    // the fitting prefix.
    for (int c = 0; c < fit && i < bytes; ++c) i += CharAt(run, i, length);
    return i;
}

void CHtmlDrawer::WrapText(const char* run, int length, int available, BOOL lineEmpty, int* partLength, int* restStart)
{
    // Outputs partLength, the bytes that stay on this line, and restStart, where the next line
    // starts. A run that fits whole gives length for both.
    int fit = FitLength(run, length, available);
    if (fit >= length) {
        *partLength = *restStart = length;
        return;
    }
    // The last break character whose prefix (the character included) fits.
    int candidate = -1;
    // Finds the last single-byte break character inside the fitting prefix. The break character
    // itself must fit.
    for (int i = 0; i < fit;) {
        int len = CharAt(run, i, length);
        if (len == 1 && IsBreakChar(run[i])) candidate = i;
        i += len;
    }
    if (candidate >= 0) {
        // The break character stays on the line, and blanks are trimmed from both sides. For "one
        // two three" with 9 bytes fitting, the last blank is at 7. The part is "one two" (7) and
        // the rest starts at 8 ("three"). For "well-known" with 7 fitting, the part is "well-".
        int part = candidate + 1, rest = candidate + 1;
        while (part > 0 && run[part - 1] == ' ') --part;
        while (rest < length && run[rest] == ' ') ++rest;
        *partLength = part;
        *restStart = rest;
    } else if (lineEmpty) {
        // A word wider than the line is cut between characters (one at least).
        int part = fit > 0 ? fit : CharAt(run, 0, length);
        *partLength = *restStart = part;
    } else {
        *partLength = *restStart = 0;  // the whole run moves to the next line
    }
}

// Returns the next recorded wrap value, or -1 once the draw pass has read past the measure pass's
// records.
int CHtmlDrawer::NextBreak()
{
    if (m_breakIndex >= m_breaks.size()) return -1;
    return m_breaks[m_breakIndex++];
}

// ---- Lines ---------------------------------------------------------------------------------

void CHtmlDrawer::StartLine()
{
    // The measure pass appends a record for each new line. The draw pass moves to the next record
    // in the same order and loads it, or an empty one when the records ran out.
    int blockWidth = m_block.right - m_block.left;
    if (Measuring()) {
        HtmlLineRecord r;
        r.align = m_style.hAlign;
        m_lines.push_back(r);
        m_lineIndex = (int)m_lines.size() - 1;
        m_x = m_block.left;
    } else {
        ++m_lineIndex;
        m_line = m_lineIndex >= 0 && m_lineIndex < (int)m_lines.size() ? m_lines[(size_t)m_lineIndex] : HtmlLineRecord();
        // The line's width includes the share of its percent rules. With a width of 40, a rule of
        // 50% and a block of 200, it is 140.
        int width = Sat(m_line.width + (long long)m_line.rulePercent * blockWidth / 100);
        m_justifyExtra = 0;
        m_justifyBlanks = 0;
        m_blanksSoFar = 0;
        // Justification applies only to a justified line that ended by wrapping, holds blanks and
        // is narrower than the block. The free width is then spread over its measured blanks.
        if (m_line.align == 3 && m_line.justify && m_line.blanks > 0 && blockWidth > width) {
            m_justifyExtra = blockWidth - width;
            m_justifyBlanks = m_line.blanks;
        }
        m_x = m_block.left;
        // Centring shifts the line by half of the free width, so the line above starts 30 pixels
        // in. Right alignment shifts it by the whole free width.
        if (m_line.align == 1) m_x = Sat(m_x + (long long)(blockWidth - width) / 2);
        else if (m_line.align == 2) m_x = Sat((long long)m_x + blockWidth - width);
        SetTextJustification(m_dc, 0, 0);
    }
    // The indent is added in both passes. The measured width includes it, so alignment places the
    // line's end exactly at the block's edge.
    m_x = Sat((long long)m_x + m_style.indent);
    m_lineLeft = m_x;
    m_lineHasContent = FALSE;
    m_trailBlanks = 0;
    m_trailWidth = 0;
}

// Count is the number of line heights to move down, as with "<br=3>"; it is at least 1.
void CHtmlDrawer::EndLine(int count)
{
    int height;
    if (Measuring()) {
        HtmlLineRecord& r = m_lines[(size_t)m_lineIndex];
        // A line with nothing measured gets the height of the current font.
        if (r.height == 0 && m_font) r.height = m_font->metrics.tmHeight;
        // Blanks that end the line are taken out of both the blank count and the width, so they
        // get no justification space and no alignment width.
        r.blanks -= m_trailBlanks < r.blanks ? m_trailBlanks : r.blanks;
        r.width = Sat((long long)m_x - m_trailWidth - m_block.left);
        if (r.width > m_blockWidth) m_blockWidth = r.width;
        // Until here, height holds the largest ascent, or image or rule height, and descent holds
        // the largest descent. The line's height is their sum.
        r.height = Sat((long long)r.height + r.descent);
        height = r.height;
    } else {
        height = m_line.height;
        if (m_x - m_block.left > m_blockWidth) m_blockWidth = m_x - m_block.left;
    }
    if (count < 1) count = 1;
    m_y = Sat((long long)m_y + (long long)height * count);
    m_x = m_block.left;
    SetTextJustification(m_dc, 0, 0);
}

int CHtmlDrawer::TextTop(const TEXTMETRICA& tm) const
{
    switch (m_style.vAlign) {
    case 0: return m_y;
    case 1: return m_y + (m_line.height - tm.tmHeight) / 2;
    // "Bottom" puts the font's baseline on the line's lower edge, with descenders below it.
    case 2: return m_y + m_line.height - tm.tmAscent;
    default: return m_y + m_line.height - tm.tmAscent - m_line.descent;
    }
}

int CHtmlDrawer::ImageTop(int height) const
{
    switch (m_style.vAlign) {
    case 0: return m_y;
    case 1: return m_y + (m_line.height - height) / 2;
    case 2: return m_y + m_line.height - height;
    // The baseline case puts the image's bottom edge on the line's baseline.
    default: return m_y + m_line.height - m_line.descent - height;
    }
}

void CHtmlDrawer::AddLinkArea(const RECT& rect)
{
    // Areas are recorded only inside a link. They are numbered with the link number current at
    // that point, which is what the hover test against m_hoverLink compares.
    if (m_style.linkType == 0) return;
    HtmlLinkArea a;
    a.rect = rect;
    a.type = m_style.linkType;
    a.number = m_linkNumber;
    a.target = m_style.linkTarget;
    m_links.push_back(a);
}

// ---- Text blocks ---------------------------------------------------------------------------

SIZE CHtmlDrawer::DrawHtml(const char* text, int length, const RECT& rect)
{
    // The block is enclosed in body tags, which are read like any other tags of the block.
    CString wrapped = "<body>" + CString(text, length) + "</body>";

    // Styles pushed in the block and not closed are dropped at the end, so they never leak into
    // the next table or block.
    size_t depth = m_stack.size();
    m_block = rect;
    m_y = rect.top;
    m_blockWidth = 0;
    size_t firstLine = m_lines.size();
    StartLine();

    CHtmlTokenizer tokens(wrapped, wrapped.GetLength());
    HtmlToken t;
    while (tokens.Next(t)) {
        if (t.kind == HtmlToken::Text) {
            HandleText(t.text);
            continue;
        }
        // A closing tag's name starts with "/". It is looked up without that sign.
        BOOL closing = t.text[0] == '/';
        CString name = closing ? t.text.Mid(1) : t.text;
        CString styleName;
        int id = LookupTag(name, &styleName);
        // Unknown tags are ignored, in both passes alike.
        if (id == 0) continue;
        // Tags with a style name change m_style, and the font follows at once, before the next run
        // is measured.
        if (HandleStyleTag(id, styleName, name, closing, t.attributes)) {
            SelectStyleFont();
            continue;
        }
        if (closing) continue;
        switch (id) {
        case 7: HandleRule(t.attributes); break;
        case 8:
            // A forced break ends the line without justification.
            if (Measuring()) m_lines[(size_t)m_lineIndex].justify = FALSE;
            EndLine(TagCount(t.attributes));
            StartLine();
            break;
        case 9: {
            int tab = m_tabSize > 0 ? m_tabSize : 32;
            long long rel = (long long)m_x - m_block.left;
            // Moves to the next multiple of the tab size, strictly after the current position.
            // With a tab of 32, x at 40 goes to 64 and x at 64 goes to 96. "=2" adds one more
            // stop, and a position left of the block returns to the block start.
            long long stop = rel >= 0 ? rel / tab + 1 : -((-rel) / tab) + ((-rel) % tab ? 0 : 1);
            stop += TagCount(t.attributes) - 1;
            m_x = Sat(m_block.left + stop * tab);
            m_lineHasContent = TRUE;
            // A tab counts as content and ends any run of trailing blanks.
            m_trailBlanks = m_trailWidth = 0;
            break;
        }
        case 18: case 19: case 20: HandleImage(id, t.attributes); break;
        case 21: HandleCommandString(t.attributes); break;
        default: break;
        }
    }
    // A last line without content adds no height. Its record, already made, is still read by the
    // draw pass.
    if (m_lineHasContent) EndLine(1);

    // Rules given in percent take their share of the widest line.
    int width = m_blockWidth;
    // Percent rules are sized against the widest line of the block. With a widest line of 120, a
    // 1-pixel rule line at 50% is 61 wide, so the block width stays 120.
    if (Measuring())
        for (size_t i = firstLine; i < m_lines.size(); ++i)
            if (m_lines[i].rulePercent) {
                int w = Sat(m_lines[i].width + (long long)m_lines[i].rulePercent * m_blockWidth / 100);
                if (w > width) width = w;
            }

    if (m_stack.size() > depth) {
        m_style = m_stack[depth];
        m_stack.resize(depth);
    }
    SelectStyleFont();
    SIZE size = {width, m_y - rect.top};
    return size;
}

void CHtmlDrawer::HandleText(CString run)
{
    Transform(run, m_style.textTransform);
    // The metrics of the font SelectStyleFont chose for the current style are used for line height
    // and vertical placement.
    const TEXTMETRICA& tm = m_font->metrics;
    // Wrapping happens only when a wrap width is set and the block has a width.
    BOOL wrapping = m_wrapWidth > 0 && m_block.right > m_block.left;
    while (!run.IsEmpty()) {
        // A line never starts with blanks. A run made only of blanks on an empty line adds nothing
        // and records no break.
        if (!m_lineHasContent) {
            // A line does not start with blanks.
            int lead = 0;
            while (lead < run.GetLength() && run[lead] == ' ') ++lead;
            if (lead) run = run.Mid(lead);
            if (run.IsEmpty()) break;
        }
        int length = run.GetLength();
        int part, rest;
        if (Measuring()) {
            part = rest = length;
            if (wrapping) WrapText(run, length, m_block.right - m_x, !m_lineHasContent, &part, &rest);
            // Each piece of text records its pair (part, rest). The draw pass reads both back in
            // the same order instead of measuring again.
            m_breaks.push_back(part);
            m_breaks.push_back(rest);
        } else {
            part = NextBreak();
            rest = NextBreak();
            // Breaks that were never measured stop the run, and its rest is not drawn.
            if (part < 0 || rest < 0) return;  // nothing was measured for this
            if (part > length) part = length;
            if (rest > length) rest = length;
            if (rest < part) rest = part;
        }
        const char* p = run;
        if (Measuring()) {
            HtmlLineRecord& r = m_lines[(size_t)m_lineIndex];
            r.align = m_style.hAlign;
            // The line's alignment is the last one that placed text on it. Ascent and descent are
            // kept apart until EndLine adds them.
            r.blanks += Blanks(p, part);
            if (tm.tmAscent > r.height) r.height = tm.tmAscent;
            if (tm.tmHeight - tm.tmAscent > r.descent) r.descent = tm.tmHeight - tm.tmAscent;
            int width = TextWidth(p, part);
            m_x = Sat((long long)m_x + width);
            // Blanks at the end of what the line holds so far: dropped if the line ends here.
            int trail = 0;
            while (trail < part && p[part - 1 - trail] == ' ') ++trail;
            // A piece made only of blanks adds to the trailing blanks that came before it. Other
            // text replaces the count with its own trailing blanks. "ab  " leaves 2 trailing
            // blanks and the width of those two blanks.
            if (trail == part) {
                m_trailBlanks += trail;
                m_trailWidth += width;
            } else if (part > 0) {
                m_trailBlanks = trail;
                m_trailWidth = trail ? TextWidth(p + part - trail, trail) : 0;
            }
        } else if (part > 0) {
            int blanks = Blanks(p, part);
            // A justified line draws no more blanks than it measured. With 3 measured, 2 already
            // drawn and a piece "x y " holding 2, the final blank is dropped and "x y" is drawn.
            if (m_justifyBlanks > 0 && m_blanksSoFar + blanks > m_justifyBlanks) {
                // Blanks beyond the line's count end the line: they are not drawn.
                int excess = m_blanksSoFar + blanks - m_justifyBlanks;
                int drawn = part;
                while (excess > 0 && drawn > 0 && p[drawn - 1] == ' ') { --drawn; --excess; }
                blanks = Blanks(p, drawn);
                part = drawn;
            }
            int width = TextWidth(p, part);
            if (m_style.hAlign == 3 && m_justifyBlanks > 0 && blanks > 0) {
                // Extra width is given out by running totals, so rounding adds up exactly. An
                // extra 10 pixels over 3 blanks gives totals of 3, 6 and 10, so the gaps get 3, 3
                // and 4.
                int before = (int)((long long)m_justifyExtra * m_blanksSoFar / m_justifyBlanks);
                m_blanksSoFar += blanks;
                int after = (int)((long long)m_justifyExtra * m_blanksSoFar / m_justifyBlanks);
                SetTextJustification(m_dc, after - before, blanks);
                width += after - before;
            } else {
                SetTextJustification(m_dc, 0, 0);
            }
            int top = TextTop(tm);
            RECT area = {m_x, top, m_x + width, top + tm.tmHeight};
            AddLinkArea(area);
            TextOutA(m_dc, m_x, top, p, part);
            SetTextJustification(m_dc, 0, 0);
            // The overline is drawn along the text's top, 2 pixels thick for weights of 700 and
            // up.
            if (m_style.overline)
                m_drawManager.DrawLine(m_dc, m_x, top, m_x + width, top, m_style.textColour, 1,
                                       m_style.weight >= 700 ? 2 : 1);
            m_x = Sat((long long)m_x + width);
        }
        if (part > 0) m_lineHasContent = TRUE;
        // When a piece remains, the current line is marked as ended by wrapping and the rest goes
        // on a new line. A rest of 0 moves the whole run to that line.
        if (rest >= length) break;
        run = run.Mid(rest);
        if (Measuring()) m_lines[(size_t)m_lineIndex].justify = TRUE;
        EndLine(1);
        StartLine();
    }
}

void CHtmlDrawer::HandleRule(const CString& attributes)
{
    // Only the text colour of the "hr" rule is taken as the rule's colour. The style is then
    // restored, so that rule changes nothing else.
    HtmlStyle saved = m_style;
    ApplyCssRule("hr");
    COLORREF colour = m_style.textColour;
    m_style = saved;
    CString widthText = "100%";
    int thickness = 1;
    for (const auto& a : ParseAttributes(attributes)) {
        if (a.name == "width") widthText = a.value;
        else if (a.name == "size") {
            int n = ParseSize(a.value, 1, FALSE);
            // Thickness is 1 to 255 pixels.
            thickness = n < 1 ? 1 : n > 255 ? 255 : n;
        } else if (a.name == "color") colour = ParseColor(a.value, colour);
    }
    widthText.Trim();
    // A width ending in "%" is a share of the block. "50%" gives 50, clamped to 0 through 32767.
    BOOL percent = !widthText.IsEmpty() && widthText[widthText.GetLength() - 1] == '%';
    int pct = 0;
    if (percent) ReadNumber(widthText.Left(widthText.GetLength() - 1), &pct);
    if (pct < 0) pct = 0;
    if (pct > kMaxNumber) pct = kMaxNumber;
    int blockWidth = m_block.right - m_block.left;
    int width;
    if (Measuring()) {
        HtmlLineRecord& r = m_lines[(size_t)m_lineIndex];
        // The block's width is not known while measuring, so a percent rule takes 1 pixel and adds
        // its percent to the line's total. StartLine and DrawHtml later widen the line with that
        // total.
        if (percent) {
            r.rulePercent = r.rulePercent + pct > kMaxNumber ? kMaxNumber : r.rulePercent + pct;
            width = 1;
        } else {
            width = ParseSize(widthText, blockWidth, FALSE);
        }
        m_y = Sat((long long)m_y + 2);
        // A rule's line is at least thickness + 8 pixels high.
        if (r.height < thickness + 8) r.height = thickness + 8;
    } else {
        width = percent ? Sat((long long)blockWidth * pct / 100) : ParseSize(widthText, blockWidth, FALSE);
        m_y = Sat((long long)m_y + 2);
        // The rule is drawn across the middle of the measured line, with a white line one pixel
        // below it.
        int y = m_y + m_line.height / 2;
        m_drawManager.DrawLine(m_dc, m_x, y, m_x + width, y, colour, 1, thickness);
        m_drawManager.DrawLine(m_dc, m_x, y + 1, m_x + width, y + 1, RGB(255, 255, 255), 1, thickness);
        m_y = Sat((long long)m_y + 1);
    }
    if (width < 0) width = 0;
    m_x = Sat((long long)m_x + width);
    m_lineHasContent = TRUE;
    m_trailBlanks = m_trailWidth = 0;
}

void CHtmlDrawer::HandleImage(int id, const CString& attributes)
{
    HtmlImage img = ParseImageAttributes(attributes);
    // When the normal or hot style has any of the bits 0x300, room is made for the image's shadow.
    BOOL hasShadowStyle = ((img.style | img.hotStyle) & 0x300) != 0;
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
    BOOL owned = FALSE;
    int width = 0, height = 0, frameWidth = 0, frameHeight = 0, frame = img.index, frames = 0;
    // An icon defaults to the system icon size. An icon that cannot be loaded takes no space.
    if (id == 19) {
        width = ParseSize(img.width, GetSystemMetrics(SM_CXICON), FALSE);
        height = ParseSize(img.height, GetSystemMetrics(SM_CYICON), FALSE);
        if (width > 0 && height > 0) icon = LoadIconFrom(img, width, height, &owned);
        if (!icon) width = height = 0;
    } else {
        bitmap = LoadBitmapFrom(img, &owned);
        SIZE own = bitmap ? CDrawManager::GetBitmapSize(bitmap) : SIZE{0, 0};
        if (id == 18) {
            width = ParseSize(img.width, own.cx, FALSE);
            height = ParseSize(img.height, own.cy, FALSE);
        } else if (own.cx > 0 && own.cy > 0) {
            // An image list's frames are cx by cy. Either value alone gives square frames, and
            // with neither the frame side is the bitmap's shorter side. A 64 x 16 bitmap with
            // neither gives 16 x 16 frames and 4 frames in all.
            frameWidth = img.cx > 0 ? img.cx : img.cy > 0 ? img.cy : (own.cx < own.cy ? own.cx : own.cy);
            frameHeight = img.cy > 0 ? img.cy : img.cx > 0 ? img.cx : (own.cx < own.cy ? own.cx : own.cy);
            long long count = (long long)(own.cx / frameWidth) * (own.cy / frameHeight);
            frames = count > kMaxNumber ? kMaxNumber : (int)count;
            width = ParseSize(img.width, frameWidth, FALSE);
            height = ParseSize(img.height, frameHeight, FALSE);
            // Animated image lists are counted in both passes. The measure pass records the start
            // frame and speed. The draw pass uses the current frame, which OnAnimationTick
            // advances, or -1 when no record exists, and then draws nothing in the space.
            if (img.speed > 0) {
                ++m_animationIndex;
                if (Measuring()) {
                    HtmlAnimation a;
                    a.frame = img.index;
                    a.count = frames;
                    a.ticksPerFrame = img.speed;
                    m_animations.push_back(a);
                } else {
                    frame = m_animationIndex < (int)m_animations.size() ? m_animations[(size_t)m_animationIndex].frame : -1;
                }
            }
        }
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    int boxWidth = width, boxHeight = height;
    if (hasShadowStyle) {
        // The shadow's offsets, taken as positive values, enlarge the space the image takes.
        boxWidth += m_shadowX < 0 ? -m_shadowX : m_shadowX;
        boxHeight += m_shadowY < 0 ? -m_shadowY : m_shadowY;
    }

    // An image that does not fit on a line that holds something starts a new line.
    BOOL newLine;
    // The decision to start a new line is recorded as 1 or 0 among the text breaks and replayed in
    // order. With no record, the image takes no space.
    if (Measuring()) {
        newLine = m_wrapWidth > 0 && m_block.right > m_block.left && m_lineHasContent &&
                  boxWidth > m_block.right - m_x;
        m_breaks.push_back(newLine ? 1 : 0);
    } else {
        int b = NextBreak();
        if (b < 0) boxWidth = 0;  // nothing was measured for this
        newLine = b == 1;
    }
    if (newLine) {
        if (Measuring()) m_lines[(size_t)m_lineIndex].justify = TRUE;
        EndLine(1);
        StartLine();
    }

    if (Measuring()) {
        HtmlLineRecord& r = m_lines[(size_t)m_lineIndex];
        // The box height counts as ascent. The line's descent is added to it in EndLine.
        if (boxHeight > r.height) r.height = boxHeight;
    } else if (boxWidth > 0) {
        int top = ImageTop(boxHeight);
        RECT area = {m_x, top, m_x + boxWidth, top + boxHeight};
        AddLinkArea(area);
        // The hot style is used when the image lies inside the link that is hovered.
        UINT flags = (m_style.linkType && m_linkNumber == m_hoverLink) ? img.hotStyle : img.style;
        // The shadow is a grey darkened by the given percent. A darkening of 50 gives RGB(127,
        // 127, 127).
        int grey = 255 * (100 - m_shadowDarken) / 100;
        COLORREF shadow = RGB(grey, grey, grey);
        if (icon) {
            m_drawManager.DrawIcon(m_dc, m_x, top, width, height, icon, flags, hasShadowStyle, m_shadowX, m_shadowY,
                                   m_shadowDepthX, m_shadowDepthY, shadow);
        } else if (bitmap && id == 18) {
            m_drawManager.DrawBitmap(m_dc, m_x, top, width, height, bitmap, img.masked, img.mask, flags,
                                     hasShadowStyle, m_shadowX, m_shadowY, m_shadowDepthX, m_shadowDepthY, shadow);
        } else if (bitmap && frame >= 0 && frame < frames) {
            m_drawManager.DrawImageListFrame(m_dc, m_x, top, width, height, bitmap, frame, frameWidth, frameHeight,
                                             img.masked, img.mask, flags, hasShadowStyle, m_shadowX, m_shadowY,
                                             m_shadowDepthX, m_shadowDepthY, shadow);
        }
        // The draw manager's calls leave the DC state unknown, so the next SelectStyleFont sets
        // everything again.
        ForgetDcState();
    }
    m_x = Sat((long long)m_x + boxWidth);
    if (boxWidth > 0) {
        m_lineHasContent = TRUE;
        m_trailBlanks = m_trailWidth = 0;
    }
    // Only images that this call loaded are freed. An image given by handle is not.
    if (owned && bitmap) DeleteObject(bitmap);
    if (owned && icon) DestroyIcon(icon);
}

void CHtmlDrawer::HandleCommandString(const CString& attributes)
{
    UINT id = 0;
    // Each idres or iddll attribute is read in turn into the same id. Without a usable id, nothing
    // is shown.
    for (const auto& a : ParseAttributes(attributes))
        if (a.name == "idres" || a.name == "iddll") {
            ReadId(a.value, &id);
        }
    if (!id) return;
    CString text = LoadCommandString(id);
    // Newlines are removed, and the string is placed as one piece that is never wrapped. It
    // records no break, and both passes skip the break records alike.
    text.Remove('\n');
    if (text.IsEmpty()) return;
    const TEXTMETRICA& tm = m_font->metrics;
    int width = TextWidth(text, text.GetLength());
    if (Measuring()) {
        HtmlLineRecord& r = m_lines[(size_t)m_lineIndex];
        if (tm.tmAscent > r.height) r.height = tm.tmAscent;
        if (tm.tmHeight - tm.tmAscent > r.descent) r.descent = tm.tmHeight - tm.tmAscent;
    } else {
        int top = TextTop(tm);
        RECT area = {m_x, top, m_x + width, top + tm.tmHeight};
        AddLinkArea(area);
        TextOutA(m_dc, m_x, top, text, text.GetLength());
    }
    m_x = Sat((long long)m_x + width);
    m_lineHasContent = TRUE;
    m_trailBlanks = m_trailWidth = 0;
}

// ---- Tables --------------------------------------------------------------------------------

SIZE CHtmlDrawer::LayoutTable(const char* text, int length, const RECT& rect)
{
    SIZE size = {0, 0};
    const char* end = text + length;
    const char* body = nullptr;
    const char* bodyEnd = nullptr;
    MatchTable(text, end, &body, &bodyEnd);
    const char* tagClose = (const char*)memchr(text, '>', (size_t)length);
    if (!tagClose) return size;
    // The text starts at "<table", and the attribute text begins after those six bytes and any
    // blanks.
    const char* a = text + 6;
    while (a < tagClose && *a == ' ') ++a;
    CString tableAttributes(a, (int)(tagClose - a));

    // Tables are numbered in the same order in both passes, and that number selects the table's
    // record. The number stops rising at 32767 * 64.
    if (m_tableIndex < kMaxNumber * 64) ++m_tableIndex;
    int index = m_tableIndex;
    std::vector<HtmlElement> rows = HtmlElements(body, bodyEnd, "tr", "/tr");
    std::vector<std::vector<HtmlElement>> cells;
    long long cols = 0;
    for (const HtmlElement& r : rows) {
        cells.push_back(HtmlElements(r.body, r.bodyEnd, "td", "/td"));
        long long sum = 0;
        // The column count is the largest sum of column spans in any row. A row with a colspan=2
        // cell and a plain cell gives 3.
        for (const HtmlElement& c : cells.back()) sum += SpanOf(c.attributes, "colspan");
        if (sum > cols) cols = sum;
    }
    if (Measuring()) {
        HtmlTableRecord t;
        t.rows = (int)rows.size();
        t.cols = (int)(cols > kMaxTableCells ? kMaxTableCells : cols);
        // A table with no rows, no columns or more than kMaxTableCells (65536) cells keeps a
        // record marked skipped. It takes no space in either pass.
        if (t.rows == 0 || t.cols == 0 || (long long)t.rows * t.cols > kMaxTableCells) {
            t.skipped = TRUE;  // nothing to lay out, or too big a grid
        } else {
            t.grid.resize((size_t)t.rows * t.cols);
            t.colWidths.assign((size_t)t.cols, 0);
            t.rowHeights.assign((size_t)t.rows, 0);
            t.fixedCols.assign((size_t)t.cols, 0);
        }
        // A record must land at its own table number. If it would not, the table is laid out as
        // empty.
        if ((int)m_tables.size() != index) return size;  // out of step: lay out nothing
        m_tables.push_back(t);
    } else if (index >= (int)m_tables.size() || (int)rows.size() != m_tables[(size_t)index].rows) {
        return size;
    }
    if (m_tables[(size_t)index].skipped) return size;

    size_t depth = m_stack.size();
    PushStyle("table");
    ApplyCssRule("table");
    m_block = rect;
    ParseTableAttributes(tableAttributes, TRUE, FALSE, nullptr, nullptr);
    SelectStyleFont();
    // The table's style is copied here, because its rows and cells change m_style while they are
    // laid out.
    const HtmlStyle table = m_style;
    int spacing = table.cellSpacing;
    BOOL isDouble = table.borderStyle == 6;

    HtmlTableRecord& rec = m_tables[(size_t)index];
    int nCols = rec.cols, nRows = rec.rows;
    // While measuring, these widths are still zero. While drawing, they are the measured widths.
    std::vector<int> colWidths = rec.colWidths;
    RECT inner = rect;
    RECT tableRect = rect;
    if (!Measuring()) {
        // The drawn width is the column widths, plus spacing on both sides of every column, plus a
        // 1-pixel line between columns, plus the border (6 for double). With widths 50, 60 and 70,
        // spacing 2 and a 1-pixel border, it is 180 + 8 + 2 + 2 = 192.
        long long w = spacing * (long long)(nCols + 1) + (nCols - 1) + (isDouble ? 6 : 2LL * table.borderWidth);
        long long h = spacing * (long long)(nRows + 1) + (nRows - 1) + (isDouble ? 6 : 2LL * table.borderWidth);
        for (int c : colWidths) w += c;
        for (int r : rec.rowHeights) h += r;
        long long blockWidth = (long long)rect.right - rect.left;
        if (w < blockWidth) {
            // The free width goes to the columns without a width of their own.
            long long free = blockWidth - w;
            int open = 0;
            for (char f : rec.fixedCols) open += f ? 0 : 1;
            for (int c = 0; c < nCols && open > 0; ++c) {
                if (rec.fixedCols[(size_t)c]) continue;
                // Each open column takes an equal part of what is still free, and the last one
                // takes the rest. 10 pixels over 3 columns gives 3, 3 and 4. With any open column,
                // the table fills the block, so alignment matters only when every column is fixed.
                long long share = free / open;
                colWidths[(size_t)c] = Sat(colWidths[(size_t)c] + share);
                free -= share;
                w += share;
                --open;
            }
        }
        int left = rect.left;
        if (w < blockWidth) {
            if (table.hAlign == 1) left = Sat(left + (blockWidth - w) / 2);
            else if (table.hAlign == 2) left = Sat(left + blockWidth - w);
        }
        tableRect.left = left;
        tableRect.top = rect.top;
        tableRect.right = Sat(left + w);
        tableRect.bottom = Sat(rect.top + h);
        // A background effect is used before a background image; only one of them is drawn.
        if (table.bgEffect >= 0)
            m_drawManager.FillEffect(m_dc, table.bgEffect, tableRect, table.bgColour, table.bgMidColour,
                                     table.bgEndColour, 5, 0);
        else if (!table.bgImage.IsEmpty())
            DrawBackgroundImage(m_dc, tableRect, table.bgImage);
        if (table.borderWidth > 0)
            m_drawManager.DrawBorder(m_dc, tableRect, table.borderLight, table.borderDark, table.borderStyle,
                                     table.borderWidth);
        ForgetDcState();
        // A double border takes 3 pixels on each side. Any other border takes its width.
        int inset = isDouble ? 3 : table.borderWidth;
        inner = tableRect;
        InflateRect(&inner, -inset, -inset);
    } else {
        // While measuring, only the border narrows and lowers the content. Heights are summed
        // later from the rows.
        InflateRect(&inner, -table.borderWidth, 0);
        inner.top = rect.top + table.borderWidth;
    }

    // Where each column starts (draw pass), and one more entry for the end of the last.
    std::vector<long long> colStart((size_t)nCols + 1, 0);
    // Each column starts after the one before, plus spacing and a 1-pixel line. With the inner
    // left at 0, spacing 2 and widths 50 and 60, the starts are 2, 55 and 118. The last entry
    // marks the end of the last column.
    colStart[0] = (long long)inner.left + spacing;
    for (int c = 0; c < nCols; ++c) colStart[(size_t)c + 1] = colStart[(size_t)c] + colWidths[(size_t)c] + spacing + 1;
    long long rowTop = (long long)inner.top + spacing;
    // The depth rises while the cells are laid out, so LayoutContent can refuse tables nested too
    // deep.
    ++m_tableDepth;
    for (int r = 0; r < nRows; ++r) {
        LayoutRow(rows[(size_t)r].attributes, cells[(size_t)r], inner, index, r, colStart, rowTop);
        // Row heights are still zero while measuring, so row tops only matter in the draw pass.
        rowTop += m_tables[(size_t)index].rowHeights[(size_t)r] + spacing + 1;
    }
    --m_tableDepth;

    HtmlTableRecord& t = m_tables[(size_t)index];
    if (Measuring()) {
        // Column widths, one span after another; a wider spanning cell shares its surplus out.
        // Rows follow in the same way. Cells are visited in order of their span.
        std::vector<std::pair<int, int>> byColSpan, byRowSpan;  // (span, cell index)
        // Covered cells and cells never laid out are left out. The sort by span is stable, so
        // cells of equal span keep their grid order.
        for (int k = 0; k < (int)t.grid.size(); ++k) {
            const HtmlCellRecord& cell = t.grid[(size_t)k];
            if (cell.covered || cell.colSpan < 1) continue;
            byColSpan.push_back(std::make_pair(cell.colSpan, k));
            byRowSpan.push_back(std::make_pair(cell.rowSpan, k));
        }
        std::stable_sort(byColSpan.begin(), byColSpan.end(),
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
        std::stable_sort(byRowSpan.begin(), byRowSpan.end(),
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
        for (const auto& e : byColSpan) {
            const HtmlCellRecord& cell = t.grid[(size_t)e.second];
            int c = e.second % t.cols, span = e.first;
            if (cell.fixed)
                for (int k = 0; k < span; ++k) t.fixedCols[(size_t)(c + k)] = 1;
            long long total = 0;
            for (int k = 0; k < span; ++k) total += t.colWidths[(size_t)(c + k)];
            // Columns that are already wide enough are left alone. Otherwise the shortfall is
            // split evenly, and the last column gets the remainder. A 100-pixel cell over columns
            // of 40 and 30 adds 15 to each. A shortfall of 31 adds 15 and 16.
            if (total >= cell.fullWidth) continue;
            long long shortfall = cell.fullWidth - total;
            for (int k = 0; k < span; ++k)
                t.colWidths[(size_t)(c + k)] =
                    Sat(t.colWidths[(size_t)(c + k)] + shortfall / span + (k == span - 1 ? shortfall % span : 0));
        }
        for (const auto& e : byRowSpan) {
            const HtmlCellRecord& cell = t.grid[(size_t)e.second];
            int r = e.second / t.cols, span = e.first;
            if (span < 1) continue;
            long long total = 0;
            for (int k = 0; k < span; ++k) total += t.rowHeights[(size_t)(r + k)];
            if (total >= cell.fullHeight) continue;
            long long shortfall = cell.fullHeight - total;
            // Rows are widened in the same way, but the remainder goes to the first row of the
            // span.
            for (int k = 0; k < span; ++k)
                t.rowHeights[(size_t)(r + k)] =
                    Sat(t.rowHeights[(size_t)(r + k)] + shortfall / span + (k == 0 ? shortfall % span : 0));
        }
        long long border = isDouble ? 3LL * table.borderWidth * 2 : 2LL * table.borderWidth;
        long long w = spacing * (long long)(t.cols + 1) + (t.cols - 1) + border;
        long long h = spacing * (long long)(t.rows + 1) + (t.rows - 1) + border;
        for (int c : t.colWidths) w += c;
        for (int r : t.rowHeights) h += r;
        t.size.cx = Sat(w);
        t.size.cy = Sat(h);
        size = t.size;
    } else {
        size.cx = tableRect.right - tableRect.left;
        size.cy = tableRect.bottom - tableRect.top;
    }

    if (m_stack.size() > depth) {
        m_style = m_stack[depth];
        m_stack.resize(depth);
    }
    SelectStyleFont();
    return size;
}

// The spacing is the table's, read before the row's own style is pushed.
void CHtmlDrawer::LayoutRow(const CString& attributes, const std::vector<HtmlElement>& cells, const RECT& inner,
                            int index, int row, const std::vector<long long>& colStart, long long rowTop)
{
    size_t depth = m_stack.size();
    int spacing = m_style.cellSpacing;
    PushStyle("tr");
    ApplyCssRule("tr");
    ParseTableAttributes(attributes, FALSE, FALSE, nullptr, nullptr);
    SelectStyleFont();

    int c = 0;
    for (const HtmlElement& e : cells) {
        // The record is fetched again for each cell, because nested tables append to m_tables and
        // may move it.
        HtmlTableRecord& t = m_tables[(size_t)index];
        while (c < t.cols && t.Cell(row, c).covered) ++c;
        if (c >= t.cols) break;
        RECT rect = inner;
        // The cell is copied. The draw pass reads its measured spans and height, and the measure
        // pass writes the copy back after laying it out.
        HtmlCellRecord cell = t.Cell(row, c);
        if (!Measuring()) {
            int colSpan = cell.colSpan < 1 ? 1 : cell.colSpan, rowSpan = cell.rowSpan < 1 ? 1 : cell.rowSpan;
            int lastCol = c + colSpan < t.cols ? c + colSpan : t.cols;
            long long left = colStart[(size_t)c], top = rowTop;
            // A cell reaches to the start of the column after its span, less that gap's spacing
            // and line. With starts 2, 55 and 118 and spacing 2, a cell spanning the first two
            // columns is 118 - 2 - 2 - 1 = 113 wide.
            long long width = colStart[(size_t)lastCol] - left - spacing - 1;
            long long height = (long long)(spacing + 1) * (rowSpan - 1);
            for (int k = row; k < row + rowSpan && k < t.rows; ++k) height += t.rowHeights[(size_t)k];
            rect.left = Sat(left);
            rect.top = Sat(top);
            rect.right = Sat(left + width);
            rect.bottom = Sat(top + height);
        }
        // Spans are limited to the columns and rows left in the grid.
        int maxColSpan = t.cols - c, maxRowSpan = t.rows - row;
        LayoutCell(e.attributes, e.body, (int)(e.bodyEnd - e.body), rect, cell, maxColSpan, maxRowSpan);
        HtmlTableRecord& after = m_tables[(size_t)index];  // nested tables may have moved the cache
        if (Measuring()) {
            after.Cell(row, c) = cell;
            for (int k = 1; k < cell.colSpan; ++k) after.Cell(row, c + k).covered = TRUE;
            for (int k = 1; k < cell.rowSpan; ++k) after.Cell(row + k, c).covered = TRUE;
        }
        c += cell.colSpan < 1 ? 1 : cell.colSpan;
    }

    if (m_stack.size() > depth) {
        m_style = m_stack[depth];
        m_stack.resize(depth);
    }
    SelectStyleFont();
}

void CHtmlDrawer::LayoutCell(const CString& attributes, const char* text, int length, const RECT& rect,
                             HtmlCellRecord& cell, int maxColSpan, int maxRowSpan)
{
    size_t depth = m_stack.size();
    PushStyle("td");
    ApplyCssRule("td");
    // Widths and heights set for the table or the row do not pass down, so only the cell's own
    // attributes size it.
    m_style.width = m_style.height = 0;
    m_block = rect;
    int colSpan = 1, rowSpan = 1;
    ParseTableAttributes(attributes, FALSE, TRUE, &colSpan, &rowSpan);
    SelectStyleFont();
    const HtmlStyle s = m_style;
    // Padding and border width together set the distance between each edge of the cell and its
    // content.
    int inset = s.cellPadding + s.borderWidth;

    if (Measuring()) {
        // Spans, the set width and whether the cell is fixed are decided only while measuring. The
        // draw pass uses what was kept.
        cell.colSpan = colSpan < maxColSpan ? colSpan : maxColSpan;
        cell.rowSpan = rowSpan < maxRowSpan ? rowSpan : maxRowSpan;
        cell.naturalWidth = s.width > 0 ? s.width : 0;
        cell.fixed = s.width > 0;
        cell.naturalHeight = 0;
    }
    RECT content = rect;
    InflateRect(&content, -inset, -inset);
    if (!Measuring()) {
        if (s.bgEffect >= 0)
            m_drawManager.FillEffect(m_dc, s.bgEffect, rect, s.bgColour, s.bgMidColour, s.bgEndColour, 5, 0);
        // The cell's border is always drawn 1 pixel wide.
        m_drawManager.DrawBorder(m_dc, rect, s.borderDark, s.borderLight, s.borderStyle, 1);
        if (s.bgEffect >= 0 || s.borderStyle) ForgetDcState();
        // Middle alignment moves the content down by half of the free height. With a 50-pixel
        // content box and a natural height of 30, it starts 10 pixels lower.
        if (s.vAlign == 1) content.top = (content.bottom - cell.naturalHeight - content.top) / 2 + content.top;
        else if (s.vAlign == 2) content.top = content.bottom - cell.naturalHeight;
    } else {
        // While measuring, the content starts at the cell's top. Only its height is wanted, and
        // the vertical inset is added below.
        content.top = rect.top;
    }

    SIZE size = LayoutContent(text, length, content);
    if (Measuring()) {
        if (size.cx > cell.naturalWidth) cell.naturalWidth = size.cx;
        cell.naturalHeight = Sat((long long)cell.naturalHeight + size.cy);
        // The full size is the larger of the set size and the natural size, plus the inset on both
        // sides. A set width of 80, a natural width of 50, padding 2 and border 1 give 86.
        cell.fullWidth = Sat((long long)(s.width > cell.naturalWidth ? s.width : cell.naturalWidth) + 2LL * inset);
        cell.fullHeight = Sat((long long)(cell.naturalHeight > s.height ? cell.naturalHeight : s.height) + 2LL * inset);
    }

    if (m_stack.size() > depth) {
        m_style = m_stack[depth];
        m_stack.resize(depth);
    }
    SelectStyleFont();
}
