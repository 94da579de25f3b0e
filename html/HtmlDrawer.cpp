// CHtmlDrawer: the vocabulary of the dialect (tags, entities, colours, the style sheet),
// the attribute parsers, images, links and command strings. The layout is in
// HtmlDrawerLayout.cpp.
#include "html/HtmlDrawer.h"
#include "common/Language.h"
#include <shlwapi.h>
#include <cstdlib>
#include <cstring>

namespace {

// Blanks are only these four ASCII whitespace bytes. The attribute, declaration and number readers
// all skip by this test.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Assumes the caller has already checked IsHexDigit. Any other byte falls into the upper-case
// branch and yields a meaningless value.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10; }

// Saturates symmetrically into -limit..limit, so the long long results of the size arithmetic
// narrow to int without wrapping. For example, Clamp(-40000, 32767) gives -32767.
int Clamp(long long v, int limit) { return v > limit ? limit : v < -limit ? -limit : (int)v; }

// A C number at the start of text: decimal, or hexadecimal after "0x" (never octal).
// FALSE when text does not start with a digit. The value saturates at 0xFFFFFFFF.
BOOL ReadCNumber(const char* text, unsigned long long* value, const char** end = nullptr)
{
    // A leading sign or blank makes this fail, so ReadInt and ReadId skip those before calling.
    if (!text || !IsDigit(*text)) return FALSE;
    unsigned long long v = 0;
    const char* p = text;
    // "0x" counts as a prefix only when a hex digit follows it. "0x" alone reads as 0 and leaves
    // end at the "x". "0x1F" gives 31.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2])) {
        for (p += 2; IsHexDigit(*p); ++p) {
            v = v * 16 + (unsigned)HexValue(*p);
            // Capping after every digit keeps v from overflowing however long the digit run is,
            // because 0xFFFFFFFF * 16 + 15 still fits in 64 bits.
            if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
        }
    } else {
        for (; IsDigit(*p); ++p) {
            v = v * 10 + (unsigned)(*p - '0');
            if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
        }
    }
    *value = v;
    // end marks the first byte not consumed, so callers can tell "12" apart from "12abc".
    if (end) *end = p;
    return TRUE;
}

// A number from markup, limited to 32767 in magnitude; FALSE when malformed.
BOOL ReadInt(const char* text, int* value)
{
    if (!text) return FALSE;
    bool negative = false;
    while (IsBlank(*text)) ++text;
    // Only one sign is taken. "--5" fails because ReadCNumber then sees a "-".
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    unsigned long long v = 0;
    // Text after the digits is ignored, so "12px" reads as 12 here. ParseSize does its own check
    // for a unit.
    if (!ReadCNumber(text, &v)) return FALSE;
    // The magnitude is capped before the sign is applied, then clamped again to kMaxNumber.
    // "-0x10" gives -16.
    long long n = (long long)(v > 32767 ? 32767 : v);
    *value = Clamp(negative ? -n : n, CHtmlDrawer::kMaxNumber);
    return TRUE;
}

CString Lower(const CString& s)
{
    // Both helpers work on a copy and leave their argument unchanged.
    CString r(s);
    r.MakeLower();
    return r;
}

CString Trimmed(const CString& s)
{
    CString r(s);
    r.Trim();
    return r;
}

// The words of alignments shared by CSS and table attributes.
int HorizontalAlign(const CString& v, int current)
{
    // The codes 0-3 are left, center, right and justify, the same order as tag ids 10-13 in
    // ApplyTagEffect. An empty value resets to left, and an unknown word keeps the current value.
    if (v.IsEmpty() || v == "left") return 0;
    if (v == "center") return 1;
    if (v == "right") return 2;
    if (v == "justify") return 3;
    return current;
}

int VerticalAlign(const CString& v, int current)
{
    // The codes are top 0, middle 1, bottom 2 and baseline 3, the same values that tag ids 14-17
    // set. An empty value resets to baseline.
    if (v.IsEmpty() || v == "baseline") return 3;
    if (v == "middle" || v == "vcenter") return 1;
    if (v == "top") return 0;
    if (v == "bottom") return 2;
    return current;
}

int BorderStyleWord(const CString& v, int current)
{
    // The numbers are those of CDrawManager::BorderStyle. The dash-dot styles have no word here,
    // so such words keep the current style.
    if (v.IsEmpty() || v == "none") return 0;
    if (v == "solid") return 1;
    if (v == "dashed") return 2;
    if (v == "dotted") return 3;
    if (v == "double") return 6;
    return current;
}

CString ProgramFolder()
{
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A zero return means failure, and a return of MAX_PATH means the path was cut. Both give an
    // empty folder, and LocalFilePath then refuses every relative name.
    if (n == 0 || n >= MAX_PATH) return CString();
    PathRemoveFileSpecA(path);
    return CString(path);
}

// A sentinel that no parse produces. Named colours, system colours and #rrggbb values all have a
// zero top byte, and numeric colours are masked to 24 bits. Comparing with it therefore tells "no
// colour given" apart from any real colour.
const COLORREF kUnknownColour = 0xFFFFFFFF;

}  // namespace

// ---- Launcher ------------------------------------------------------------------------------

INT_PTR CHtmlLinkLauncher::ShellOpen(const char* target, int showCmd)
{
    // ShellExecute's result is compared with 32 by the caller; a value above 32 means the target
    // was opened.
    return (INT_PTR)ShellExecuteA(nullptr, "open", target, nullptr, nullptr, showCmd);
}

UINT CHtmlLinkLauncher::RunCommand(const char* commandLine, int showCmd)
{
    // WinExec returns a value above 31 on success. OpenLink does not look at the result.
    return WinExec(commandLine, (UINT)showCmd);
}

// ---- Tokens --------------------------------------------------------------------------------

CHtmlTokenizer::CHtmlTokenizer(const char* text, int length)
    : m_p(text ? text : ""), m_end(m_p + (text && length > 0 ? length : 0)), m_lastClose(nullptr)
{
    // Remembers the last ">" of the text. A "<" after it can never open a tag, so Next keeps such
    // a "<" as text.
    for (const char* q = m_end; q > m_p;)
        if (*--q == '>') { m_lastClose = q; break; }
}

BOOL CHtmlTokenizer::Next(HtmlToken& token)
{
    // Both strings are cleared first, so a token never carries text over from the previous one.
    token.text.Empty();
    token.attributes.Empty();
    if (m_p >= m_end) { token.kind = HtmlToken::End; return FALSE; }

    // A tag: "<" not doubled, with a ">" after it.
    auto startsTag = [this](const char* q) { return q + 1 < m_end && q[1] != '<' && m_lastClose && q < m_lastClose; };
    if (*m_p == '<' && startsTag(m_p)) {
        // startsTag guarantees a ">" after m_p, so memchr cannot return NULL here. The tag ends at
        // the first ">", even one inside a quoted value.
        const char* close = (const char*)memchr(m_p, '>', (size_t)(m_end - m_p));
        const char* inner = m_p + 1;
        const char* nameEnd = inner;
        while (nameEnd < close && *nameEnd != ' ' && *nameEnd != '=') ++nameEnd;
        token.kind = HtmlToken::Tag;
        // Names keep their case, and closing tags keep their leading "/". Callers strip the "/".
        token.text = CString(inner, (int)(nameEnd - inner));
        const char* attr = nameEnd;
        while (attr < close && *attr == ' ') ++attr;
        // The attribute text excludes the spaces after the name and the final ">".
        token.attributes = CString(attr, (int)(close - attr));
        m_p = close + 1;
        return TRUE;
    }

    // A text run up to the next tag.
    CString run;
    while (m_p < m_end) {
        const char* lt = (const char*)memchr(m_p, '<', (size_t)(m_end - m_p));
        if (!lt) { run += CString(m_p, (int)(m_end - m_p)); m_p = m_end; break; }
        run += CString(m_p, (int)(lt - m_p));
        // A doubled "<<" is the escape for a literal "<": one "<" is appended and both bytes are
        // consumed. This is why the &lt; entity expands to "<<".
        if (lt + 1 < m_end && lt[1] == '<') { run += '<'; m_p = lt + 2; continue; }
        // A lone "<" after the last ">", or as the final byte, is also kept literally.
        if (!startsTag(lt)) { run += '<'; m_p = lt + 1; continue; }
        // The run stops just before a real tag, which the next call returns.
        m_p = lt;
        break;
    }
    token.kind = HtmlToken::Text;
    token.text = run;
    return TRUE;
}

// Names end at a blank or "=". A name without "=" leaves hasValue unset, which lets a bare "mask"
// keep its default colour in ParseImageAttributes.
std::vector<HtmlAttribute> CHtmlDrawer::ParseAttributes(const char* text)
{
    std::vector<HtmlAttribute> out;
    const char* p = text ? text : "";
    while (*p) {
        while (IsBlank(*p)) ++p;
        if (!*p) break;
        const char* nameStart = p;
        while (*p && !IsBlank(*p) && *p != '=') ++p;
        HtmlAttribute a;
        a.name = CString(nameStart, (int)(p - nameStart));
        if (*p == '=') {
            ++p;
            a.hasValue = TRUE;
            // Quoted values may contain blanks. The quote characters themselves are not kept.
            if (*p == '"' || *p == '\'') {
                char quote = *p++;
                const char* v = p;
                while (*p && *p != quote) ++p;  // an unterminated quote ends the attribute text
                a.value = CString(v, (int)(p - v));
                // Steps over the closing quote when there is one.
                if (*p) ++p;
            } else {
                // An unquoted value runs to the next blank, so it may contain "=" or quote
                // characters.
                const char* v = p;
                while (*p && !IsBlank(*p)) ++p;
                a.value = CString(v, (int)(p - v));
            }
        }
        out.push_back(a);
    }
    return out;
}

// ---- Construction and tables ---------------------------------------------------------------

CHtmlDrawer::CHtmlDrawer() : m_launcher(&m_defaultLauncher)
{
    // The tables are filled first. SetDefaultCss only fills m_css, and ResetStyle then builds
    // m_style from the system status font.
    InitTags();
    InitEntities();
    InitColorNames();
    LoadLinkCursor();
    SetDefaultCss();
    ResetStyle();
}

CHtmlDrawer::~CHtmlDrawer()
{
    ReleaseFonts();
    // Only a cursor copied in LoadLinkCursor is owned. The shared system hand cursor is never
    // destroyed.
    if (m_ownsLinkCursor && m_linkCursor) DestroyCursor(m_linkCursor);
}

void CHtmlDrawer::InitTags()
{
    // Several names share an id, and PopStyle matches by style name: "i" and "em" both push
    // "italic", so </em> also closes <i>. Id 22 applies the CSS rule named after the tag, so
    // h1-h6, code, pre and the rest take their look only from the style sheet.
    static const struct { const char* tag; int id; const char* style; } kTags[] = {
        {"b", 1, "bold"}, {"indent", 2, "indent"}, {"i", 3, "italic"}, {"em", 3, "italic"},
        {"u", 4, "underline"}, {"s", 5, "strikeout"}, {"strike", 5, "strikeout"}, {"font", 6, "font"},
        {"hr", 7, ""}, {"br", 8, ""}, {"\n", 8, ""}, {"t", 9, ""}, {"\t", 9, ""},
        {"left", 10, "left"}, {"center", 11, "center"}, {"right", 12, "right"}, {"justify", 13, "justify"},
        {"baseline", 14, "baseline"}, {"top", 15, "top"}, {"vcenter", 16, "vcenter"}, {"middle", 16, "vcenter"},
        {"bottom", 17, "vcenter"}, {"bmp", 18, ""}, {"icon", 19, ""}, {"ilst", 20, ""}, {"string", 21, ""},
        {"body", 22, "body"}, {"h1", 22, "h1"}, {"h2", 22, "h2"}, {"h3", 22, "h3"}, {"h4", 22, "h4"},
        {"h5", 22, "h5"}, {"h6", 22, "h6"}, {"code", 22, "code"}, {"pre", 22, "pre"}, {"big", 22, "big"},
        {"small", 22, "small"}, {"sub", 22, "sub"}, {"sup", 22, "sup"}, {"span", 23, "span"}, {"a", 24, "link"},
    };
    // Lookups use the exact tag text, so upper-case tags are not found.
    for (const auto& t : kTags) m_tags[t.tag] = TagInfo{t.id, t.style};
}

void CHtmlDrawer::InitEntities()
{
    // The characters as the ANSI code page spells them: under 1252 the single bytes 0x95,
    // 0xA9 ...; under a double-byte code page those bytes would start a character, so the
    // code page's own form is used, or "?" where it has none.
    static const struct { const char* name; wchar_t ch; const char* text; } kEntities[] = {
        {"&amp;", 0, "&"}, {"&bull;", 0x2022, nullptr}, {"&copy;", 0x00A9, nullptr},
        {"&euro;", 0x20AC, nullptr}, {"&gt;", 0, ">"}, {"&iquest;", 0x00BF, nullptr}, {"&lt;", 0, "<<"},
        {"&nbsp;", 0, " "}, {"&para;", 0x00B6, nullptr}, {"&pound;", 0x00A3, nullptr}, {"&quot;", 0, "\""},
        {"&reg;", 0x00AE, nullptr}, {"&trade;", 0x2122, nullptr},
    };
    for (const auto& e : kEntities) {
        // Entities with fixed text need no conversion. "&lt;" maps to "<<" because the tokenizer
        // reads a doubled "<" as one literal "<" instead of a tag start.
        if (e.text) { m_entities[e.name] = e.text; continue; }
        char buf[8] = "";
        BOOL usedDefault = FALSE;
        // WC_NO_BEST_FIT_CHARS prevents a look-alike substitute character; when usedDefault is
        // set, the entity becomes "?". At most seven bytes are written into the eight-byte buffer.
        int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &e.ch, 1, buf, sizeof buf - 1, "?", &usedDefault);
        m_entities[e.name] = (n > 0 && !usedDefault) ? CString(buf, n) : CString("?");
    }
}

void CHtmlDrawer::InitColorNames()
{
    // The values are written as 0xRRGGBB, and the loop below converts them to COLORREF order.
    static const struct { const char* name; DWORD rgb; } kColours[] = {
        {"aqua", 0x00FFFF}, {"black", 0x000000}, {"blue", 0x0000FF}, {"brown", 0xA52A2A}, {"cyan", 0x00FFFF},
        {"gold", 0xFFD700}, {"gray", 0x808080}, {"green", 0x008000}, {"magenta", 0xFF00FF}, {"maroon", 0x800000},
        {"navy", 0x000080}, {"olive", 0x808000}, {"orange", 0xFFA500}, {"pink", 0xFFC0CB}, {"purple", 0x800080},
        {"red", 0xFF0000}, {"silver", 0xC0C0C0}, {"snow", 0xFFFAFA}, {"violet", 0xEE82EE}, {"white", 0xFFFFFF},
        {"yellow", 0xFFFF00}, {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aquamarine", 0x7FFFD4},
        {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"blanchedalmond", 0xFFEBCD},
        {"blueviolet", 0x8A2BE2}, {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00},
        {"chocolate", 0xD2691E}, {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC},
        {"crimson", 0xDC143C}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
        {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkkhaki", 0xBDB76B}, {"darkmagenta", 0x8B008B},
        {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC}, {"darkred", 0x8B0000},
        {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
        {"darkslategray", 0x2F4F4F}, {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493},
        {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222},
        {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC},
        {"ghostwhite", 0xF8F8FF}, {"goldenrod", 0xDAA520}, {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0},
        {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0},
        {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00},
        {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF},
        {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3},
        {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
        {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightsteelblue", 0xB0C4DE},
        {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32}, {"linen", 0xFAF0E6},
        {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3},
        {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE},
        {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585},
        {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5},
        {"navajowhite", 0xFFDEAD}, {"oldlace", 0xFDF5E6}, {"olivedrab", 0x6B8E23}, {"orangered", 0xFF4500},
        {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE},
        {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F},
        {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1},
        {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57},
        {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD},
        {"slategray", 0x708090}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C},
        {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0},
        {"wheat", 0xF5DEB3}, {"whitesmoke", 0xF5F5F5}, {"yellowgreen", 0x9ACD32},
    };
    for (const auto& c : kColours)
        m_colors[c.name] = RGB((c.rgb >> 16) & 0xFF, (c.rgb >> 8) & 0xFF, c.rgb & 0xFF);

    static const struct { const char* name; int index; } kSystem[] = {
        {"activeborder", COLOR_ACTIVEBORDER}, {"activecaption", COLOR_ACTIVECAPTION},
        {"appworkspace", COLOR_APPWORKSPACE}, {"background", COLOR_BACKGROUND}, {"buttonface", COLOR_BTNFACE},
        {"buttonhighlight", COLOR_BTNHIGHLIGHT}, {"buttonshadow", COLOR_BTNSHADOW}, {"buttontext", COLOR_BTNTEXT},
        {"captiontext", COLOR_CAPTIONTEXT}, {"graytext", COLOR_GRAYTEXT}, {"highlight", COLOR_HIGHLIGHT},
        {"highlighttext", COLOR_HIGHLIGHTTEXT}, {"inactiveborder", COLOR_INACTIVEBORDER},
        {"inactivecaption", COLOR_INACTIVECAPTION}, {"inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT},
        {"infobackground", COLOR_INFOBK}, {"infotext", COLOR_INFOTEXT}, {"menu", COLOR_MENU},
        {"menutext", COLOR_MENUTEXT}, {"scrollbar", COLOR_SCROLLBAR}, {"threeddarkshadow", COLOR_3DDKSHADOW},
        {"threedface", COLOR_BTNFACE}, {"threedhighlight", COLOR_BTNHIGHLIGHT}, {"threedlightshadow", COLOR_3DLIGHT},
        {"threedshadow", COLOR_BTNSHADOW}, {"window", COLOR_WINDOW}, {"windowframe", COLOR_WINDOWFRAME},
        {"windowtext", COLOR_WINDOWTEXT},
    };
    // System colours are stored as the values GetSysColor returns when this runs, not as colour
    // indexes.
    for (const auto& c : kSystem) m_colors[c.name] = GetSysColor(c.index);
}

void CHtmlDrawer::SetDefaultCss()
{
    // Only the rules are stored here; nothing applies them until a tag or ApplyCssRule names a
    // selector. Percent sizes such as 65% are taken of the font height current when the rule is
    // applied.
    SetCssStyles(
        "body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
        "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
        "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
        "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
        "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
        "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
        "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
        "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
        "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
        "code {color:#990000; font-family:Arial}\r\n"
        "a:hover {text-decoration:underline; color:blue}\r\n"
        "sub {font-size:65%; vertical-align:bottom}\r\n"
        "sup {font-size:65%; vertical-align:top}\r\n"
        "big {font-size:125%}\r\n"
        "small {font-size:75%}\r\n"
        ".cpp-comment {color:green; font-style:italic}\r\n");
}

// ---- Options -------------------------------------------------------------------------------

void CHtmlDrawer::SetHostNotify(HWND window, UINT message, LPARAM lParam)
{
    // Each change of the hovered link is sent to this window with this message, the link number as
    // wParam and this lParam (see OnMouseOver).
    m_hostWnd = window;
    m_hostMsg = message;
    m_hostParam = lParam;
}

void CHtmlDrawer::SetImageShadow(int offsetX, int offsetY, int darkenPercent, BOOL gradient, int depthX, int depthY)
{
    // Offsets and blur depths are limited to -255..255 and the darkening to 0..100 percent. A zero
    // offset in both directions disables the "s" image style in ParseImageAttributes.
    m_shadowX = Clamp(offsetX, 255);
    m_shadowY = Clamp(offsetY, 255);
    m_shadowDarken = darkenPercent > 100 ? 100 : darkenPercent < 0 ? 0 : darkenPercent;
    m_shadowGradient = gradient;
    m_shadowDepthX = Clamp(depthX, 255);
    m_shadowDepthY = Clamp(depthY, 255);
}

// ---- Style sheet ---------------------------------------------------------------------------

void CHtmlDrawer::SetCssStyles(const char* sheet)
{
    // The sheet replaces all earlier rules rather than adding to them. NULL restores the default
    // sheet, which calls back here with non-null text, so this cannot recurse without end.
    m_css.clear();
    if (!sheet) { SetDefaultCss(); return; }
    const char* p = sheet;
    for (;;) {
        // The selector starts at the next letter, digit or dot.
        while (*p) {
            // A lead byte and its trail byte are skipped together, so a trail byte is never taken
            // as the start of a selector.
            if (IsDBCSLeadByte((BYTE)*p) && p[1]) { p += 2; continue; }
            // Selectors begin at a letter, digit or dot. Other leading bytes such as "#" are
            // skipped, so "#id" is stored as "id".
            if (isalnum((unsigned char)*p) || *p == '.') break;
            ++p;
        }
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '{') p += CharLen(p);
        CString selector(start, (int)(p - start));
        // "{" and "}" are also trail bytes of double-byte characters: scan by characters.
        const char* open = p;
        while (*open && *open != '{') open += CharLen(open);
        if (!*open) break;
        const char* close = open + 1;
        while (*close && *close != '}') close += CharLen(close);
        if (!*close) break;  // a rule without "}" ends the sheet
        // Keys are stored in lower case, and a repeated selector replaces the earlier rule. The
        // braces are dropped and the declarations are kept as raw text.
        m_css[Lower(selector)] = CString(open + 1, (int)(close - open - 1));
        p = close + 1;
    }
}

BOOL CHtmlDrawer::GetCssStyle(const char* selector, CString& declarations) const
{
    // The query is lowered as well, so selectors match in any case.
    auto it = m_css.find(Lower(CString(selector)));
    if (it == m_css.end()) return FALSE;
    declarations = it->second;
    return TRUE;
}

void CHtmlDrawer::ApplyCssRule(const char* selector)
{
    CString declarations;
    // An unknown selector changes nothing.
    if (GetCssStyle(selector, declarations)) ApplyCssDeclarations(declarations);
}

int CHtmlDrawer::ParseFontWeight(const CString& value, int current) const
{
    CString v = Lower(Trimmed(value));
    // An empty value counts as normal. "bolder" and "lighter" are fixed weights, not relative to
    // the current one. A number such as "600" is read by ReadInt, and anything else keeps the
    // current weight.
    if (v.IsEmpty() || v == "normal") return 400;
    if (v == "bold") return 700;
    if (v == "bolder") return 900;
    if (v == "lighter") return 100;
    int n;
    return ReadInt(v, &n) ? n : current;
}

void CHtmlDrawer::SetBorderWidth(int width)
{
    // Keeps width and style consistent. A zero width turns the style off, and a positive width
    // with no style makes the border solid.
    m_style.borderWidth = width < 0 ? 0 : width;
    if (m_style.borderWidth == 0) m_style.borderStyle = 0;
    else if (m_style.borderStyle == 0) m_style.borderStyle = 1;
}

void CHtmlDrawer::SetBorderStyle(int style)
{
    m_style.borderStyle = style;
    // A visible style with no width gets a width of 1 so that it draws.
    if (style != 0 && m_style.borderWidth == 0) m_style.borderWidth = 1;
}

void CHtmlDrawer::ApplyCssDeclarations(const char* declarations)
{
    // The whole text is lowered first. Property names therefore match in any case, and values
    // arrive lowered too, including font faces and quoted names.
    CString text = Lower(CString(declarations));
    const char* p = text;
    while (*p) {
        while (IsBlank(*p) || *p == ';') ++p;
        if (!*p) break;
        const char* nameStart = p;
        while (*p && !IsBlank(*p) && *p != ':' && *p != ';') ++p;
        CString name(nameStart, (int)(p - nameStart));
        while (*p == ' ' || *p == '\t') ++p;
        // A declaration without ":" is skipped up to its ";".
        if (*p != ':') {
            while (*p && *p != ';') ++p;
            continue;
        }
        ++p;
        while (*p == ' ' || *p == '\t') ++p;
        CString value;
        // A quoted value ends at the next quote and may contain ";". Anything between the closing
        // quote and the ";" is dropped.
        if (*p == '"') {
            const char* v = ++p;
            while (*p && *p != '"') ++p;
            value = CString(v, (int)(p - v));
            while (*p && *p != ';') ++p;
        } else {
            const char* v = p;
            while (*p && *p != ';') ++p;
            value = CString(v, (int)(p - v));
        }
        value.Trim();
        HtmlStyle& s = m_style;
        if (name == "font-size") {
            s.fontHeight = ParseSize(value, s.fontHeight, TRUE);
        } else if (name == "font-family") {
            if (!value.IsEmpty()) s.face = value;
        } else if (name == "font-style") {
            if (value.IsEmpty() || value == "normal") s.italic = FALSE;
            else if (value == "italic" || value == "oblique") s.italic = TRUE;
        } else if (name == "font-weight") {
            s.weight = ParseFontWeight(value, s.weight);
        } else if (name == "text-align") {
            // CSS "justify" leaves the alignment unchanged, while the <justify> tag does set it.
            // Other words go through HorizontalAlign.
            s.hAlign = value == "justify" ? s.hAlign : HorizontalAlign(value, s.hAlign);
        } else if (name == "text-transform") {
            if (value.IsEmpty() || value == "none") s.textTransform = 0;
            else if (value == "uppercase") s.textTransform = 1;
            else if (value == "lowercase") s.textTransform = 2;
            else if (value == "capitalize") s.textTransform = 3;
        } else if (name == "color") {
            s.textColour = ParseColor(value, s.textColour);
        } else if (name == "background-color") {
            // "transparent" only switches the background mode and keeps the colour. An unknown
            // colour changes nothing, because ParseColor returns the sentinel.
            if (value == "transparent") {
                s.bgMode = TRANSPARENT;
            } else {
                COLORREF c = ParseColor(value, kUnknownColour);
                if (c != kUnknownColour) { s.bgMode = OPAQUE; s.bgColour = c; }
            }
        } else if (name == "text-decoration") {
            // Words are separated by spaces or commas and add up: "underline overline" sets both.
            // "none" clears all three, and words after it set them again. An empty value also
            // clears all three.
            BOOL any = FALSE;
            const char* w = value;
            while (*w) {
                while (*w == ' ' || *w == ',') ++w;
                const char* ws = w;
                while (*w && *w != ' ' && *w != ',') ++w;
                CString word(ws, (int)(w - ws));
                if (word.IsEmpty()) continue;
                any = TRUE;
                if (word == "none") s.underline = s.strikeout = s.overline = FALSE;
                else if (word == "underline") s.underline = TRUE;
                else if (word == "line-through") s.strikeout = TRUE;
                else if (word == "overline") s.overline = TRUE;
            }
            if (!any) s.underline = s.strikeout = s.overline = FALSE;
        } else if (name == "vertical-align") {
            s.vAlign = VerticalAlign(value, s.vAlign);
        } else if (name == "border-color") {
            // Both edges take the same colour here. The bordercolorlight and bordercolordark table
            // attributes set them separately.
            s.borderLight = s.borderDark = ParseColor(value, s.borderLight);
        } else if (name == "border-width" || name == "size") {
            // "thin" and "thick" scale the current width: from 4, thin gives MulDiv(4, 75, 100) =
            // 3 and thick gives 5. "medium" keeps the width. "size" is read the same way as
            // "border-width".
            if (value == "thin") SetBorderWidth(MulDiv(s.borderWidth, 75, 100));
            else if (value == "thick") SetBorderWidth(MulDiv(s.borderWidth, 125, 100));
            else if (value != "medium") SetBorderWidth(ParseSize(value, s.borderWidth, FALSE));
        } else if (name == "border-style") {
            SetBorderStyle(BorderStyleWord(value, s.borderStyle));
        } else if (name == "margin") {
            s.cellPadding = ParseSize(value, s.cellPadding, FALSE);
        } else if (name == "padding") {
            s.cellSpacing = ParseSize(value, s.cellSpacing, FALSE);
        }
    }
}

// ---- Values --------------------------------------------------------------------------------

COLORREF CHtmlDrawer::ParseColor(const char* text, COLORREF defaultColour) const
{
    // Empty or NULL text keeps the default.
    if (!text || !*text) return defaultColour;
    if (text[0] == '#') {
        // Only the six-digit "#rrggbb" form is read, so "#fff" keeps the default.
        if (strlen(text) != 7) return defaultColour;
        for (int i = 1; i < 7; ++i)
            if (!IsHexDigit(text[i])) return defaultColour;
        // The digit pairs are red, green and blue: "#ff9900" gives RGB(255, 153, 0).
        return RGB(HexValue(text[1]) * 16 + HexValue(text[2]), HexValue(text[3]) * 16 + HexValue(text[4]),
                   HexValue(text[5]) * 16 + HexValue(text[6]));
    }
    if (IsDigit(text[0])) {
        unsigned long long v = 0;
        // Decimal or 0x numbers are taken as the COLORREF itself, with red in the low byte: "255"
        // is red and "0xFF0000" is blue. Digits followed by other text still parse.
        ReadCNumber(text, &v);
        return (COLORREF)(v & 0x00FFFFFF);
    }
    // Names are looked up as given. ApplyCssDeclarations lowers its values, while tag attributes
    // keep their case, so "Red" in a tag is not found.
    auto it = m_colors.find(CString(text));
    return it == m_colors.end() ? defaultColour : it->second;
}

void CHtmlDrawer::SetFaceName(LOGFONTA& font, const char* face)
{
    // Copies whole characters only, so a double-byte face name is never cut between its two bytes.
    // At most LF_FACESIZE - 1 bytes are copied, leaving room for the terminator.
    int n = 0;
    const char* p = face ? face : "";
    while (p[n]) {
        int len = CharLen(p + n);
        if (n + len > LF_FACESIZE - 1) break;
        n += len;
    }
    memcpy(font.lfFaceName, p, (size_t)n);
    font.lfFaceName[n] = '\0';
}

int CHtmlDrawer::HeightForUnits(BOOL ex)
{
    // Inside a layout, the layout's DC with its selected font is measured.
    HDC dc = m_dc;
    HDC screen = nullptr;
    HFONT made = nullptr, old = nullptr;
    // The temporary font is built from the current style, so ex and em follow the size in effect
    // when the value is parsed.
    if (!dc || !m_font) {
        // Outside a layout: the current style's font on the screen.
        screen = GetDC(nullptr);
        dc = screen;
        LOGFONTA lf = {};
        lf.lfHeight = m_style.fontHeight;
        lf.lfWeight = m_style.weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        SetFaceName(lf, m_style.face);
        made = CreateFontIndirectA(&lf);
        if (made) old = (HFONT)SelectObject(dc, made);
    }
    int h = 0;
    if (ex) {
        SIZE sz = {0, 0};
        // ex uses the height GDI reports for the text extent of one "x".
        if (dc && GetTextExtentPoint32A(dc, "x", 1, &sz)) h = sz.cy;
    } else {
        TEXTMETRICA tm = {};
        // em uses the full height from the font's text metrics.
        if (dc && GetTextMetricsA(dc, &tm)) h = tm.tmHeight;
    }
    // The temporary font is deselected before it is deleted, and the screen DC is released. A
    // layout DC is left as it was.
    if (screen) {
        if (old) SelectObject(screen, old);
        if (made) DeleteObject(made);
        ReleaseDC(nullptr, screen);
    }
    return h;
}

int CHtmlDrawer::ParseSize(const char* text, int base, BOOL fontMode)
{
    CString s = Trimmed(CString(text));
    if (s.IsEmpty()) return base;
    int len = s.GetLength();
    // A percentage is taken of base: with base 16, "65%" gives MulDiv(16, 65, 100) = 10. ReadInt
    // reads the part before "%", so a sign or hex digits are allowed.
    if (s[len - 1] == '%') {
        int n;
        if (!ReadInt(s.Left(len - 1), &n)) return base;
        return Clamp(MulDiv(base, n, 100), kMaxNumber);
    }
    bool negative = false;
    // The sign is stripped here and applied at the end, so "-2em" is minus two em heights.
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s = s.Mid(1);
        len = s.GetLength();
    }
    if (len == 0 || !IsDigit(s[0])) return base;
    long long n = 0;
    // Only the leading digits count: "1.5em" reads 1, then its unit, giving one em. The n < 100000
    // test stops the growth before the cap to kMaxNumber.
    for (int i = 0; i < len && IsDigit(s[i]); ++i) n = n < 100000 ? n * 10 + (s[i] - '0') : n;
    if (n > kMaxNumber) n = kMaxNumber;
    // The unit is always the last two characters, whatever lies between the number and them.
    CString unit = len >= 2 ? Lower(s.Right(2)) : CString();
    long long v;
    auto dpi = [&]() -> long long {
        // A positive m_dpi overrides the DC. Otherwise LOGPIXELSY comes from the layout DC or the
        // screen, with 96 if neither gives a value.
        if (m_dpi > 0) return m_dpi;
        HDC dc = m_dc ? m_dc : GetDC(nullptr);
        int d = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (!m_dc && dc) ReleaseDC(nullptr, dc);
        return d > 0 ? d : 96;
    };
    if (unit == "px") v = n;
    else if (unit == "ex") v = n * HeightForUnits(TRUE);
    else if (unit == "em") v = n * HeightForUnits(FALSE);
    else if (unit == "in") v = n * dpi();
    else if (unit == "cm") v = (long long)(n * dpi() * 0.39370078740157477);
    else if (unit == "mm") v = (long long)(n * dpi() * 0.03937007874015748);
    else if (unit == "pt") v = n * dpi() / 72;
    else if (unit == "pc") v = n * dpi() / 6;
    else {
        unsigned long long c = 0;
        const char* end = nullptr;
        // A bare number may be decimal or 0x. If anything that is not a unit follows it, as in
        // "5x", the whole size is rejected and base is kept.
        ReadCNumber(s, &c, &end);
        if (end && *end) return base;  // a number followed by something that is no unit
        v = (long long)(c > (unsigned long long)kMaxNumber ? kMaxNumber : c);
        // In font mode a bare 1-7 is an HTML font size: "3" gives 12 pixels and "7" gives 36. "-3"
        // and "8" stay plain pixel values.
        if (fontMode && !negative && v >= 1 && v <= 7) {
            static const int kHtmlSizes[] = {8, 10, 12, 14, 18, 24, 36};
            return kHtmlSizes[v - 1];
        }
    }
    return Clamp(negative ? -v : v, kMaxNumber);
}

BOOL CHtmlDrawer::ReadNumber(const char* text, int* value)
{
    return ReadInt(text, value);
}

BOOL CHtmlDrawer::ReadId(const char* text, UINT* id)
{
    unsigned long long v = 0;
    if (!text) return FALSE;
    while (IsBlank(*text)) ++text;
    // Ids must lie in 1..0xFFFF, the range MAKEINTRESOURCEA can carry. Trailing text is ignored.
    if (!ReadCNumber(text, &v) || v < 1 || v > 0xFFFF) return FALSE;
    *id = (UINT)v;
    return TRUE;
}

int CHtmlDrawer::ParseEffectName(const char* text, int defaultEffect)
{
    static const char* const kNames[] = {"solid", "hgradient", "vgradient", "hcgradient", "vcgradient",
                                         "3hgradient", "3vgradient", "noise", "diagshade", "hshade",
                                         "vshade", "hbump", "vbump", "softbump", "hardbump", "metal"};
    CString v = Trimmed(CString(text));
    // -1 means a transparent background. ParseTableAttributes turns it into solid when bgcolor is
    // given.
    if (v == "transparent") return -1;
    // Each name's index is its CDrawManager::Effect value. Names are compared with case as given,
    // and any number is accepted without a range check.
    for (int i = 0; i < 16; ++i)
        if (v == kNames[i]) return i;
    int n;
    return ReadInt(v, &n) ? n : defaultEffect;
}

// ---- Tags ----------------------------------------------------------------------------------

int CHtmlDrawer::LookupTag(const char* name, CString* styleName) const
{
    auto it = m_tags.find(CString(name));
    // 0 means the tag is unknown; ApplyStyleMarkup ignores such tags.
    if (it == m_tags.end()) return 0;
    if (styleName) *styleName = it->second.styleName;
    return it->second.id;
}

void CHtmlDrawer::ResetStyle()
{
    HtmlStyle s;
    // These are the fallbacks kept when the status font cannot be read.
    s.fontHeight = 16;
    s.weight = 400;
    s.face = "Verdana";
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    BOOL ok = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    // If the full-size call fails, it is repeated with the size of the structure without its last
    // field.
    if (!ok) {
        // Systems before Vista know the structure without its last field.
        ncm.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
        ok = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    }
    if (ok) {
        const LOGFONTA& f = ncm.lfStatusFont;
        s.fontHeight = f.lfHeight;
        // Segoe UI is made one pixel larger in magnitude: -12 becomes -13 and 12 becomes 13.
        if (lstrcmpiA(f.lfFaceName, "Segoe UI") == 0) s.fontHeight += s.fontHeight < 0 ? -1 : 1;
        // A zero weight means the font's default and is taken as 400.
        s.weight = f.lfWeight ? f.lfWeight : 400;
        s.italic = f.lfItalic != 0;
        s.underline = f.lfUnderline != 0;
        s.strikeout = f.lfStrikeOut != 0;
        if (f.lfFaceName[0]) s.face = f.lfFaceName;
    }
    m_style = s;
}

void CHtmlDrawer::PushStyle(const char* name)
{
    // The whole style is saved, so closing the tag restores every property the tag or its CSS rule
    // changed.
    m_stack.push_back(m_style);
    m_style.name = name;
}

void CHtmlDrawer::PopStyle(const char* name)
{
    // A closing tag pops only when it matches the innermost open style's name. In
    // "<b><i></b></i>", the </b> does nothing, and </i> then closes italic, leaving bold on.
    if (m_stack.empty() || m_style.name != name) return;
    m_style = m_stack.back();
    m_stack.pop_back();
}

BOOL CHtmlDrawer::HandleStyleTag(int id, const CString& styleName, const CString& name, BOOL closing,
                                 const CString& attributes)
{
    // Tags without a style name (hr, br, t, the image tags, string) are not handled here. FALSE
    // leaves them to the caller.
    if (styleName.IsEmpty()) return FALSE;
    if (closing) {
        PopStyle(styleName);
    } else if ((int)m_stack.size() < kMaxStyleDepth) {
        PushStyle(styleName);
        // The effect is applied after the push, so it changes only the new top style.
        ApplyTagEffect(id, name, attributes);
    }
    return TRUE;
}

void CHtmlDrawer::ApplyTagEffect(int id, const CString& name, const CString& attributes)
{
    HtmlStyle& s = m_style;
    switch (id) {
    // Doubles the weight: 400 becomes 800, and 700 becomes 900, the cap.
    case 1: s.weight = s.weight * 2 > 900 ? 900 : s.weight * 2; break;
    case 2: {
        CString size;
        for (const auto& a : ParseAttributes(attributes))
            if (a.name == "size") size = a.value;
        // With no size attribute, ParseSize returns its base, so the indent defaults to 10. A size
        // of "3" in font mode gives 12.
        s.indent = ParseSize(size, 10, TRUE);
        break;
    }
    // The three text flags toggle, so an <i> nested inside another <i> is upright again.
    case 3: s.italic = !s.italic; break;
    case 4: s.underline = !s.underline; break;
    case 5: s.strikeout = !s.strikeout; break;
    case 6: ApplyFontTag(attributes); break;
    // Ids 10-13 give alignment codes 0-3, the same codes HorizontalAlign uses.
    case 10: case 11: case 12: case 13: s.hAlign = id - 10; break;
    // Ids 14-17 set the VerticalAlign codes baseline 3, top 0, middle 1 and bottom 2.
    case 14: s.vAlign = 3; break;
    case 15: s.vAlign = 0; break;
    case 16: s.vAlign = 1; break;
    case 17: s.vAlign = 2; break;
    // The tag's own name is the selector, so <h1> applies the "h1" rule.
    case 22: ApplyCssRule(name); break;
    case 23:
        for (const auto& a : ParseAttributes(attributes))
            if (a.name == "class") ApplyCssRule("." + a.value);
        break;
    case 24: ApplyLinkTag(attributes); break;
    default: break;
    }
}

void CHtmlDrawer::ApplyFontTag(const CString& attributes)
{
    HtmlStyle& s = m_style;
    for (const auto& a : ParseAttributes(attributes)) {
        if (a.name == "face") {
            if (!a.value.IsEmpty()) s.face = a.value;
        } else if (a.name == "size") {
            s.fontHeight = ParseSize(a.value, s.fontHeight, TRUE);
        } else if (a.name == "color") {
            s.textColour = ParseColor(a.value, s.textColour);
        } else if (a.name == "style") {
            // Each letter is switched on unless the byte just before it is "-": "-bi" turns bold
            // off and italic on. "b" sets 700 or 400 rather than doubling the weight as <b> does.
            BOOL on = TRUE;
            for (const char* p = a.value; *p; ++p) {
                switch (*p) {
                case '-': on = FALSE; continue;
                case '+': on = TRUE; continue;
                case 'b': s.weight = on ? 700 : 400; break;
                case 'i': s.italic = on; break;
                case 'u': s.underline = on; break;
                case 's': s.strikeout = on; break;
                case 'o': s.overline = on; break;
                default: break;
                }
                // A sign applies to the next letter only.
                on = TRUE;
            }
        } else if (a.name == "weight") {
            s.weight = ParseFontWeight(a.value, s.weight);
        } else if (a.name == "bkgnd") {
            if (a.value == "transparent") {
                s.bgMode = TRANSPARENT;
            } else {
                COLORREF c = ParseColor(a.value, kUnknownColour);
                if (c != kUnknownColour) { s.bgMode = OPAQUE; s.bgColour = c; }
            }
        }
    }
}

void CHtmlDrawer::ApplyLinkTag(const CString& attributes)
{
    HtmlStyle& s = m_style;
    // A link without href or msg is a message link with an empty target. When both appear, the
    // last one wins.
    s.linkType = 2;
    s.linkTarget.Empty();
    for (const auto& a : ParseAttributes(attributes)) {
        if (a.name == "href") { s.linkType = 1; s.linkTarget = a.value; }
        else if (a.name == "msg") { s.linkType = 2; s.linkTarget = a.value; }
    }
    // Links are numbered in the order they are styled, and the count stops at kMaxNumber.
    if (m_linkNumber < kMaxNumber) ++m_linkNumber;
    // The link under the mouse (m_hoverLink, set by OnMouseOver) takes "a:hover". All others take
    // "a:link", which the default sheet does not define.
    ApplyCssRule(m_linkNumber == m_hoverLink ? "a:hover" : "a:link");
}

void CHtmlDrawer::ApplyStyleMarkup(const char* text)
{
    // Only tags are acted on, and the text between them is skipped. The resulting changes stay in
    // m_style.
    CHtmlTokenizer tokens(text, text ? (int)strlen(text) : 0);
    HtmlToken t;
    while (tokens.Next(t)) {
        if (t.kind != HtmlToken::Tag) continue;
        // A leading "/" marks a closing tag, and the name after it is what gets looked up.
        BOOL closing = t.text[0] == '/';
        CString name = closing ? t.text.Mid(1) : t.text;
        CString styleName;
        int id = LookupTag(name, &styleName);
        if (id) HandleStyleTag(id, styleName, name, closing, t.attributes);
    }
}

HtmlImage CHtmlDrawer::ParseImageAttributes(const char* attributes) const
{
    HtmlImage img;
    for (const auto& a : ParseAttributes(attributes)) {
        int n;
        // Numbers that fail to read leave the defaults in place.
        if (a.name == "index") { if (ReadInt(a.value, &n)) img.index = n; }
        else if (a.name == "idres") ReadId(a.value, &img.idRes);
        else if (a.name == "iddll") ReadId(a.value, &img.idDll);
        else if (a.name == "srcdll") img.srcDll = a.value;
        else if (a.name == "file") img.file = a.value;
        else if (a.name == "handle") {
            unsigned long long v = 0;
            // A handle is given as its number. LoadBitmapFrom and LoadIconFrom return it as not
            // owned.
            if (ReadCNumber(a.value, &v)) img.handle = (HANDLE)(UINT_PTR)v;
        } else if (a.name == "mask") {
            // A bare "mask" turns masking on with the default colour. "mask=..." also sets the
            // colour.
            img.masked = TRUE;
            if (a.hasValue) img.mask = ParseColor(a.value, img.mask);
        } else if (a.name == "style" || a.name == "hotstyle") {
            UINT flags = 0;
            // Letters g, d and l are StyleGrey, StyleDarker and StyleLighter. "s" adds a shadow
            // only when SetImageShadow gave an offset, the blurred kind when its gradient flag is
            // set. Unknown letters are ignored.
            for (const char* p = a.value; *p; ++p) {
                if (*p == 'g') flags |= 0x1;
                else if (*p == 'd') flags |= 0x2;
                else if (*p == 'l') flags |= 0x4;
                else if (*p == 's' && (m_shadowX || m_shadowY)) flags |= m_shadowGradient ? 0x200 : 0x100;
            }
            // "style" sets both the normal and the hot look, "hotstyle" only the hot one. So
            // "hotstyle" takes effect only when it comes after "style".
            if (a.name == "style") img.style = img.hotStyle = flags;
            else img.hotStyle = flags;
        } else if (a.name == "cx") { if (ReadInt(a.value, &n)) img.cx = n; }
        else if (a.name == "cy") { if (ReadInt(a.value, &n)) img.cy = n; }
        else if (a.name == "width") img.width = a.value;
        else if (a.name == "height") img.height = a.value;
        else if (a.name == "speed") { if (ReadInt(a.value, &n)) img.speed = n < 0 ? 0 : n; }
    }
    return img;
}

void CHtmlDrawer::ParseTableAttributes(const char* attributes, BOOL isTable, BOOL isCell, int* colSpan, int* rowSpan)
{
    HtmlStyle& s = m_style;
    // Spans default to 1 and are never set below 1.
    if (colSpan) *colSpan = 1;
    if (rowSpan) *rowSpan = 1;
    // Width percentages are taken of the current block's width: with a 400-pixel block,
    // width="50%" gives 200. Height percentages have a base of 0 and so give 0.
    int blockWidth = m_block.right - m_block.left;
    for (const auto& a : ParseAttributes(attributes)) {
        const CString& v = a.value;
        int n;
        if (isTable && a.name == "cellpadding") s.cellPadding = ParseSize(v, s.cellPadding, FALSE);
        else if (isTable && a.name == "cellspacing") s.cellSpacing = ParseSize(v, s.cellSpacing, FALSE);
        else if (isTable && a.name == "background") s.bgImage = v;
        else if (a.name == "rowspan") { if (rowSpan && ReadInt(v, &n)) *rowSpan = n < 1 ? 1 : n; }
        else if (a.name == "colspan") { if (colSpan && ReadInt(v, &n)) *colSpan = n < 1 ? 1 : n; }
        else if (a.name == "border") SetBorderWidth(ParseSize(v, s.borderWidth, FALSE));
        else if (a.name == "borderstyle") SetBorderStyle(BorderStyleWord(Lower(v), s.borderStyle));
        else if (a.name == "bordercolor") s.borderLight = s.borderDark = ParseColor(v, s.borderLight);
        else if (a.name == "bordercolorlight") s.borderLight = ParseColor(v, s.borderLight);
        else if (a.name == "bordercolordark") s.borderDark = ParseColor(v, s.borderDark);
        else if (a.name == "bgcolor") {
            s.bgColour = ParseColor(v, s.bgColour);
            // Giving a background colour ends a transparent background (-1) by switching the
            // effect to solid.
            if (s.bgEffect == -1) s.bgEffect = 0;
        } else if (a.name == "bgmidcolor") s.bgMidColour = ParseColor(v, s.bgMidColour);
        else if (a.name == "bgendcolor") s.bgEndColour = ParseColor(v, s.bgEndColour);
        else if (a.name == "bgeffect") s.bgEffect = ParseEffectName(v, s.bgEffect);
        else if (a.name == "align") s.hAlign = HorizontalAlign(Lower(v), s.hAlign);
        else if (a.name == "valign") s.vAlign = VerticalAlign(Lower(v), s.vAlign);
        else if (a.name == "width") s.width = ParseSize(v, blockWidth > 0 ? blockWidth : 0, FALSE);
        else if (a.name == "height") s.height = ParseSize(v, 0, FALSE);
    }
    // After all attributes, a missing style or width means no border. Any style other than solid
    // is drawn one pixel wide.
    if (s.borderStyle == 0 || s.borderWidth <= 0) {
        s.borderStyle = 0;
        s.borderWidth = 0;
    } else if (s.borderStyle != 1) {
        s.borderWidth = 1;
    }
    // Cell borders are at most one pixel wide.
    if (isCell && s.borderWidth > 1) s.borderWidth = 1;
}

// ---- Text ----------------------------------------------------------------------------------

CString CHtmlDrawer::PrepareText(const char* text) const
{
    CString t(text);
    // Entities are replaced only when an "&" is present, and before breaks are handled. "&lt;"
    // thus becomes "<<", which the tokenizer reads as one literal "<".
    if (t.Find('&') >= 0)
        for (const auto& e : m_entities) t.Replace(e.first, e.second);
    // Carriage returns are always dropped, so "\r\n" counts as a single line break.
    t.Remove('\r');
    // With breaks translated, newlines and tabs become <br> and <t> tags. Otherwise they vanish,
    // and only tags break lines.
    if (m_translateBreaks) {
        t.Replace("\n", "<br>");
        t.Replace("\t", "<t>");
    } else {
        t.Remove('\n');
        t.Remove('\t');
    }
    return t;
}

CString CHtmlDrawer::LoadCommandString(UINT id)
{
    CString s;
    LoadLangString(s, id);
    // A leading "\n" is added so that part 0 is empty and part 1 is the first line. "Tip\nMore"
    // becomes "\nTip\nMore", with part 1 "Tip" and part 2 "More". A one-character string gets no
    // prefix.
    if (s.GetLength() > 1 && s[0] != '\n') s = "\n" + s;
    return s;
}

CString CHtmlDrawer::GetCommandStringPart(UINT id, int part)
{
    CString s = LoadCommandString(id);
    int start = 0;
    for (int i = 0; i < part; ++i) {
        int lf = s.Find('\n', start);
        // Asking for a part beyond the last "\n" gives an empty string.
        if (lf < 0) return CString();
        start = lf + 1;
    }
    int end = s.Find('\n', start);
    return end < 0 ? s.Mid(start) : s.Mid(start, end - start);
}

// ---- Images --------------------------------------------------------------------------------

CString CHtmlDrawer::LocalFilePath(const char* name)
{
    CString n = Trimmed(CString(name));
    if (n.IsEmpty()) return CString();
    // Network paths and URLs are never opened: a tip must not wait on the network.
    if (n.Find("://") >= 0 || PathIsURLA(n) || (n[0] == '\\' && n[1] == '\\') || (n[0] == '/' && n[1] == '/'))
        return CString();
    CString path = n;
    // Relative names are resolved against the program's folder, not the current directory.
    if (PathIsRelativeA(n)) {
        CString folder = ProgramFolder();
        if (folder.IsEmpty()) return CString();
        path = folder + "\\" + n;
    }
    char full[MAX_PATH] = "";
    // GetFullPathNameA resolves ".." and similar steps, so the checks below see the final path.
    DWORD len = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (len == 0 || len >= MAX_PATH) return CString();
    // The full path is checked again for UNC form and for a mapped network drive, so a relative
    // name with ".." cannot reach a share either.
    if (PathIsUNCA(full)) return CString();
    // Builds the drive's root, "X:\", for GetDriveTypeA.
    char root[4] = {full[0], ':', '\\', 0};
    if (full[1] == ':' && GetDriveTypeA(root) == DRIVE_REMOTE) return CString();
    return CString(full);
}

HMODULE CHtmlDrawer::LoadDataModule(const char* name) const
{
    CString n = Trimmed(CString(name));
    if (n.IsEmpty()) return nullptr;
    CString path = n;
    // A bare module name without "\", "/" or ":" goes to LoadLibraryExA unchanged and is found by
    // its search. Anything path-like must first pass LocalFilePath.
    if (n.FindOneOf("\\/:") >= 0) {
        path = LocalFilePath(n);
        if (path.IsEmpty()) return nullptr;
    }
    // As a data file only: no code of the module runs.
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

HBITMAP CHtmlDrawer::LoadBitmapFrom(const HtmlImage& image, BOOL* owned) const
{
    *owned = TRUE;
    // Sources are tried in this order: program resource, file, another module's resource, then the
    // given handle. The first one set is used even when it fails to load.
    if (image.idRes)
        return (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(image.idRes), IMAGE_BITMAP, 0, 0,
                                   LR_CREATEDIBSECTION);
    if (!image.file.IsEmpty()) {
        CString path = LocalFilePath(image.file);
        if (path.IsEmpty()) return nullptr;
        return (HBITMAP)LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    }
    if (image.idDll) {
        // With no srcdll, m_resourceModule is used and stays loaded. A module loaded here is freed
        // right after the load.
        HMODULE module = image.srcDll.IsEmpty() ? m_resourceModule : LoadDataModule(image.srcDll);
        if (!module) return nullptr;
        HBITMAP b = (HBITMAP)LoadImageA(module, MAKEINTRESOURCEA(image.idDll), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        if (module != m_resourceModule) FreeLibrary(module);
        return b;
    }
    *owned = FALSE;
    // A given handle is returned with owned FALSE, so the caller must not delete it.
    return (HBITMAP)image.handle;
}

HICON CHtmlDrawer::LoadIconFrom(const HtmlImage& image, int cx, int cy, BOOL* owned) const
{
    *owned = TRUE;
    // A cx and cy of 0 load the icon at the size the resource has.
    if (image.idRes)
        return (HICON)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(image.idRes), IMAGE_ICON, cx, cy, 0);
    if (!image.file.IsEmpty()) {
        CString path = LocalFilePath(image.file);
        if (path.IsEmpty()) return nullptr;
        return (HICON)LoadImageA(nullptr, path, IMAGE_ICON, cx, cy, LR_LOADFROMFILE);
    }
    if (image.idDll) {
        HMODULE module = image.srcDll.IsEmpty() ? m_resourceModule : LoadDataModule(image.srcDll);
        if (!module) return nullptr;
        HICON icon = (HICON)LoadImageA(module, MAKEINTRESOURCEA(image.idDll), IMAGE_ICON, cx, cy, 0);
        if (module != m_resourceModule) FreeLibrary(module);
        return icon;
    }
    *owned = FALSE;
    return (HICON)image.handle;
}

void CHtmlDrawer::DrawBackgroundImage(HDC dc, const RECT& rect, const CString& source)
{
    // The source must be "kind:value" with more than five characters, such as "idres:12" or
    // "file:back.bmp". A ";" ends the value.
    if (source.GetLength() <= 5) return;
    int colon = source.Find(':');
    if (colon < 0) return;
    CString name = Lower(Trimmed(source.Left(colon)));
    CString value = source.Mid(colon + 1);
    int semi = value.Find(';');
    if (semi >= 0) value = value.Left(semi);
    value.Trim();
    HBITMAP bitmap = nullptr;
    UINT id = 0;
    if (name == "idres" && ReadId(value, &id)) {
        bitmap = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                     LR_CREATEDIBSECTION);
    } else if (name == "iddll" && ReadId(value, &id) && m_resourceModule) {
        bitmap = (HBITMAP)LoadImageA(m_resourceModule, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    } else if (name == "file") {
        CString path = LocalFilePath(value);
        if (!path.IsEmpty())
            bitmap = (HBITMAP)LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    }
    if (!bitmap) return;
    SIZE size = m_drawManager.GetBitmapSize(bitmap);
    // A zero-sized bitmap draws nothing but is still deleted below.
    HDC memory = size.cx > 0 && size.cy > 0 ? CreateCompatibleDC(dc) : nullptr;
    if (memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // Tiles start at the rectangle's top-left corner, using the bitmap from its own top-left.
        m_drawManager.TileBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0,
                              size.cx, size.cy);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    // The bitmap is loaded on every call and deleted after drawing.
    DeleteObject(bitmap);
}

// ---- Links ---------------------------------------------------------------------------------

void CHtmlDrawer::LoadLinkCursor()
{
    // The shared system hand cursor is tried first and is not owned.
    m_linkCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
    m_ownsLinkCursor = FALSE;
    if (m_linkCursor) return;
    char path[MAX_PATH] = "";
    // MAX_PATH - 16 leaves room for the 13 characters of "\winhlp32.exe" and the terminator.
    UINT n = GetWindowsDirectoryA(path, MAX_PATH - 16);
    if (n == 0 || n >= MAX_PATH - 16) return;
    lstrcatA(path, "\\winhlp32.exe");
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return;
    HCURSOR cursor = (HCURSOR)LoadImageA(module, MAKEINTRESOURCEA(106), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
    if (cursor) {
        // The cursor is copied so it stays valid after FreeLibrary. Only the copy is owned, and
        // the destructor destroys it.
        m_linkCursor = (HCURSOR)CopyImage(cursor, IMAGE_CURSOR, 0, 0, 0);
        m_ownsLinkCursor = m_linkCursor != nullptr;
        DestroyCursor(cursor);
    }
    FreeLibrary(module);
}

const HtmlLinkArea* CHtmlDrawer::LinkAt(POINT point) const
{
    // Where areas overlap, the first in m_links order that contains the point wins.
    for (const auto& l : m_links)
        if (PtInRect(&l.rect, point)) return &l;
    return nullptr;
}

BOOL CHtmlDrawer::IsOverTargetLink(POINT point) const
{
    const HtmlLinkArea* area = LinkAt(point);
    return area && !area->target.IsEmpty();
}

BOOL CHtmlDrawer::OnMouseOver(POINT point)
{
    const HtmlLinkArea* area = LinkAt(point);
    // -2 stands for no link. ApplyLinkTag counts link numbers up from 1, so -2 never equals a
    // link.
    int index = area ? area->number : -2;
    BOOL overTarget = area && !area->target.IsEmpty();  // the host may draw again: areas change
    // The host is told only when the hovered link changes, not on every mouse move.
    if (index != m_hoverLink) {
        m_hoverLink = index;
        // m_hoverLink is already updated, so a redraw the host makes during this call styles the
        // new link with "a:hover".
        if (m_hostWnd) SendMessageA(m_hostWnd, m_hostMsg, (WPARAM)index, m_hostParam);
    }
    if (overTarget) {
        if (m_linkCursor) SetCursor(m_linkCursor);
        // TRUE tells the caller that the cursor has been set.
        return TRUE;
    }
    return FALSE;
}

void CHtmlDrawer::OnClick(POINT point, int toolId)
{
    for (const auto& l : m_links) {
        if (!PtInRect(&l.rect, point)) continue;
        // A hit on an area without a target ends the search; areas further down the list are not
        // tried.
        if (l.target.IsEmpty()) return;
        CString target = l.target;  // the handlers may lay the text out again
        if (l.type == 1) {
            OpenLink(target, SW_SHOW);
        } else if (l.type == 2) {
            m_lastToolId = toolId;
            // m_lastToolId is set before the message, so the receiver can read it. The wParam
            // pointer belongs to the local copy and is valid only until SendMessageA returns.
            if (m_receiverWnd) SendMessageA(m_receiverWnd, m_receiverMsg, (WPARAM)target.GetString(), (LPARAM)toolId);
        }
        // Only the first area containing the point is used.
        return;
    }
}

void CHtmlDrawer::OpenLink(const char* url, int showCmd)
{
    if (!url || !*url) return;
    // The arrow cursor replaces the hand while the link opens.
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
    // A ShellExecute result above 32 means success. Otherwise the browser registered for .htm
    // files is run directly.
    if (m_launcher->ShellOpen(url, showCmd) > 32) return;

    // The browser registered for web files, with the target as one argument.
    char cls[260] = "";
    LONG size = sizeof cls;
    // Reads the default value of HKEY_CLASSES_ROOT\.htm, the class name of such files.
    if (RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", cls, &size) != ERROR_SUCCESS || !cls[0]) return;
    CString key = CString(cls) + "\\shell\\open\\command";
    char command[1024] = "";
    size = sizeof command;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key, command, &size) != ERROR_SUCCESS || !command[0]) return;
    CString line(command);
    // Everything from the "%1" placeholder on is dropped, trying the quoted form first, and the
    // target is appended as one quoted argument. A command of viewer.exe -new "%1" becomes
    // viewer.exe -new followed by the quoted target.
    int cut = line.Find("\"%1\"");
    if (cut < 0) cut = line.Find("%1");
    if (cut >= 0) line = line.Left(cut);
    CString target(url);
    // Quotes in the target are written as %22 so that it cannot close its quoted argument early.
    target.Replace("\"", "%22");
    line += " \"" + target + "\"";
    m_launcher->RunCommand(line, showCmd);
}
