// The HTML drawer: the rules of the dialect (entities, tags, colours, sizes, style sheet,
// attributes), the layout measured in Tahoma against GDI's own measurements of the same font,
// pictures read back from a 32-bit DIB, links, and hostile markup.
#include <gtest/gtest.h>
#include "html/HtmlDrawer.h"
#include "LanguageFile.h"
#include "PixelCanvas.h"
#include "TestSupport.h"
#include <shlwapi.h>
#include <functional>
#include <string>
#include <vector>

using namespace plenqtest;

namespace {

// A white canvas whose pixels the tests read back.
class Canvas : public PixelCanvas
{
public:
    Canvas(int width, int height) : PixelCanvas(width, height) {}
    HDC dc() const { return Dc(); }
    void Clear() { Fill(RGB(255, 255, 255)); }
    // Counts a pixel as ink when its three channels sum below 480, an average under 160, so white
    // (765) is never ink while pure red (255) or pure blue (255) is.
    bool Dark(int x, int y) const
    {
        COLORREF c = At(x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160;
    }
    // The rightmost column in rows [top, bottom) with a dark pixel, or -1.
    int RightmostInk(int top, int bottom) const
    {
        // Scans columns from the right edge leftwards and returns the first one holding any dark
        // pixel. Rows are clipped to the canvas height, and an empty row range (top >= bottom)
        // always gives -1.
        for (int x = Width() - 1; x >= 0; --x)
            for (int y = top; y < bottom && y < Height(); ++y)
                if (Dark(x, y)) return x;
        return -1;
    }
};

// A 24-bit BMP file whose pixel (x, y) (from the top) has colour(x, y).
void WriteBmp(const std::string& path, int width, int height, std::function<COLORREF(int, int)> colour)
{
    // Pixels are stored row by row from the top, x varying fastest, in the order WriteBmpFile
    // receives them.
    std::vector<BmpPixel> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(BmpPixel{colour(x, y)});
    // A fatal assertion here leaves only this helper, as gtest does, so the failure is recorded
    // but the calling test keeps running.
    ASSERT_TRUE(WriteBmpFile(path, width, height, pixels)) << path;
}

// Reads the system's status-bar font for the Tahoma helper's weight and flags.
LOGFONTA StatusFont()
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) {
        // If the full structure size is rejected, the call is retried with a size that stops
        // before iPaddedBorderWidth; if that fails too, ncm stays zeroed and a zero weight is
        // handled by the caller.
        ncm.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    }
    return ncm.lfStatusFont;
}

// The font the drawer uses for "<font face=Tahoma>" in a text block: the body's 10pt, the
// status font's weight and flags.
class Tahoma
{
public:
    // Builds the Tahoma font and keeps it selected in dc for this object's lifetime, so Width and
    // tm describe the same font the drawer is expected to pick for T(...).
    explicit Tahoma(HDC dc) : m_dc(dc)
    {
        LOGFONTA status = StatusFont();
        LOGFONTA lf = {};
        // Ten points at the device's vertical DPI, with integer division: at 96 DPI, 10 * 96 / 72
        // = 13 pixels. The positive height asks GDI for the cell height.
        lf.lfHeight = 10 * GetDeviceCaps(dc, LOGPIXELSY) / 72;
        // A weight of 0, as a zeroed status font gives, falls back to 400.
        lf.lfWeight = status.lfWeight ? status.lfWeight : 400;
        lf.lfItalic = status.lfItalic;
        lf.lfUnderline = status.lfUnderline;
        lf.lfStrikeOut = status.lfStrikeOut;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(lf.lfFaceName, "Tahoma");
        m_font = CreateFontIndirectA(&lf);
        m_old = SelectObject(dc, m_font);
        // Metrics are read only after the select, so tm belongs to Tahoma and not to whatever font
        // the DC held before.
        GetTextMetricsA(dc, &tm);
    }
    ~Tahoma()
    {
        // The old object is selected back before the font is deleted, since GDI does not free a
        // font that is still selected into a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }
    // Measures with whatever font is selected in m_dc, so a result is only valid while this object
    // is alive and holds the selection.
    int Width(const std::string& s) const
    {
        SIZE size = {};
        GetTextExtentPoint32A(m_dc, s.c_str(), (int)s.size(), &size);
        return size.cx;
    }
    // Metrics of the selected Tahoma; tmHeight is the line height the layout tests expect from the
    // drawer.
    TEXTMETRICA tm = {};

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

// Wraps markup in the Tahoma face so the drawer measures with the same face as the Tahoma helper.
std::string T(const std::string& body) { return "<font face=Tahoma>" + body + "</font>"; }

// The size starts as -1 by -1, so a Measure that never writes it shows up as -1 in the checks.
SIZE MeasureText(CHtmlDrawer& d, HDC dc, const std::string& html)
{
    SIZE s = {-1, -1};
    d.Measure(dc, html.c_str(), &s);
    return s;
}

// Collects every token the tokenizer yields until Next returns false; t is refilled on each call
// and copied into the vector.
std::vector<HtmlToken> Tokens(const std::string& text)
{
    std::vector<HtmlToken> out;
    CHtmlTokenizer tokens(text.c_str(), (int)text.size());
    HtmlToken t;
    while (tokens.Next(t)) out.push_back(t);
    return out;
}

// The folder of the running test program, ending in a backslash. If the path held no backslash,
// rfind gives npos, npos + 1 wraps to 0, and the result is empty.
std::string TestFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.rfind('\\') + 1);
}

}  // namespace

// ---- Text preparation and tokens ------------------------------------------------------------

TEST(HtmlDrawerText, EntitiesAndLineBreaks)
{
    CHtmlDrawer d;
    // As the next cases show, "&lt;" turns into the doubled "<<" that the tokenizer reads back as
    // one literal "<", and "&gt;" into a plain ">".
    struct Case { const char* in; const char* out; } cases[] = {
        {"&amp;lt;", "<<"},          // the ampersand first: an escaped "<"
        {"&lt;b&gt;", "<<b>"},
        {"&AMP;", "&AMP;"},           // names match exactly
        {"&#169;", "&#169;"},         // numeric references are not entities here
        {"a&nbsp;b", "a b"},
        {"&quot;x&quot;", "\"x\""},
        {"a\r\nb", "a<br>b"},
        {"a\tb", "a<t>b"},
        {"\r", ""},
    };
    // By default CR LF becomes "<br>", a tab becomes "<t>", and a lone CR is dropped.
    for (const Case& c : cases) EXPECT_STREQ(c.out, d.PrepareText(c.in).GetString()) << c.in;

    // With translation off, CR, LF and tab are all removed, so "a\r\n\tb" collapses to "ab".
    d.SetLineBreakTranslation(FALSE);
    EXPECT_STREQ("ab", d.PrepareText("a\r\n\tb").GetString());

    // "&lt;b&gt;" shows as the text "<b>", not as a tag.
    std::string prepared = CHtmlDrawer().PrepareText("&lt;b&gt;").GetString();
    // The doubled "<<" from PrepareText yields one Text token holding "<b>", not a Tag token.
    std::vector<HtmlToken> t = Tokens(prepared);
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(HtmlToken::Text, t[0].kind);
    EXPECT_STREQ("<b>", t[0].text.GetString());
}

// Each named entity is followed by "A"; the A must stay last and at a character boundary, so the
// entity's replacement cannot pair with it as a double-byte character.
TEST(HtmlDrawerText, EntitiesNeverSwallowTheNextCharacter)
{
    CHtmlDrawer d;
    const char* names[] = {"&bull;", "&copy;", "&euro;", "&iquest;", "&para;", "&pound;", "&reg;", "&trade;"};
    for (const char* n : names) {
        CString s = d.PrepareText((std::string(n) + "A").c_str());
        ASSERT_GE(s.GetLength(), 2) << n;
        EXPECT_EQ('A', s[s.GetLength() - 1]) << n;
        EXPECT_TRUE(IsCharBoundary(s, s.GetLength() - 1)) << n << ": the entity took the next character";
    }
    // Exact bytes are checked only for code pages 936 and 1252; in others only the boundary rule
    // above is tested.
    if (GetACP() == 936) {
        EXPECT_STREQ("\x80", d.PrepareText("&euro;").GetString());
        EXPECT_STREQ("?", d.PrepareText("&copy;").GetString());  // not in the code page
    } else if (GetACP() == 1252) {
        EXPECT_STREQ("\x95\xA9", d.PrepareText("&bull;&copy;").GetString());
    }
}

// Face names are cut to fit LOGFONT's 32-byte face field, 31 bytes plus the terminator.
TEST(HtmlDrawerText, FaceNamesAreCutByCharacters)
{
    std::string han;
    // Sixteen two-byte characters make 32 bytes. Under code page 936, cutting at 31 would split
    // the sixteenth character, so 30 bytes are kept; in other code pages the bytes are cut at 31.
    for (int k = 0; k < 16; ++k) han += "\xCB\xCE";  // 32 bytes of double-byte characters
    struct Case { std::string in; std::string out; } cases[] = {
        {"Tahoma", "Tahoma"}, {std::string(40, 'x'), std::string(31, 'x')},
        {han, GetACP() == 936 ? han.substr(0, 30) : han.substr(0, 31)},
    };
    for (const Case& c : cases) {
        LOGFONTA lf;
        // The structure is filled with 0x7F first, so a face name left without its terminator
        // would show up as extra bytes in the comparison.
        memset(&lf, 0x7F, sizeof lf);
        CHtmlDrawer::SetFaceName(lf, c.in.c_str());
        EXPECT_EQ(c.out, lf.lfFaceName);
    }
}

TEST(HtmlDrawerText, Tokens)
{
    // A tag runs from a "<" to the next ">". In "1<2 <i>y" the "<i" lies inside the tag "2", and
    // in "a<<<b>c" the first two "<" form one literal "<" before the tag "b".
    struct Case { const char* in; std::vector<std::pair<int, std::string>> out; } cases[] = {
        {"a<<b", {{HtmlToken::Text, "a<b"}}},
        {"x<", {{HtmlToken::Text, "x<"}}},
        {"a<b c", {{HtmlToken::Text, "a<b c"}}},  // no ">" after it: a literal "<"
        {"<b>x</b>", {{HtmlToken::Tag, "b"}, {HtmlToken::Text, "x"}, {HtmlToken::Tag, "/b"}}},
        {"1<2 <i>y", {{HtmlToken::Text, "1"}, {HtmlToken::Tag, "2"}, {HtmlToken::Text, "y"}}},
        {"a<<<b>c", {{HtmlToken::Text, "a<"}, {HtmlToken::Tag, "b"}, {HtmlToken::Text, "c"}}},
    };
    for (const Case& c : cases) {
        std::vector<HtmlToken> t = Tokens(c.in);
        ASSERT_EQ(c.out.size(), t.size()) << c.in;
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(c.out[i].first, t[i].kind) << c.in;
            EXPECT_EQ(c.out[i].second, t[i].text.GetString()) << c.in;
        }
    }
    // The name "br" stops at "=", and "=2" is kept as the tag's attribute text; the doubled blank
    // and the single quotes of the second tag are handled by ParseAttributes.
    std::vector<HtmlToken> br = Tokens("<br=2><font  color='dark red' size=3>");
    ASSERT_EQ(2u, br.size());
    EXPECT_STREQ("br", br[0].text.GetString());
    EXPECT_STREQ("=2", br[0].attributes.GetString());
    std::vector<HtmlAttribute> a = CHtmlDrawer::ParseAttributes(br[1].attributes);
    ASSERT_EQ(2u, a.size());
    EXPECT_STREQ("dark red", a[0].value.GetString());
    EXPECT_STREQ("3", a[1].value.GetString());

    // An unterminated quote ends the attribute text.
    a = CHtmlDrawer::ParseAttributes("face='Tahoma size=3");
    ASSERT_EQ(1u, a.size());
    EXPECT_STREQ("Tahoma size=3", a[0].value.GetString());
    // A bare attribute such as "mask" is still listed, only with hasValue false.
    a = CHtmlDrawer::ParseAttributes("mask cx=16");
    ASSERT_EQ(2u, a.size());
    EXPECT_FALSE(a[0].hasValue);
}

// ---- Tags and styles -----------------------------------------------------------------------

TEST(HtmlDrawerTags, TableOfTagsAndAliases)
{
    // Aliases share an id: em with i, strike with s, middle and bottom with vcenter (both
    // reporting style "vcenter"), newline with br, and tab with t. All the block tags from body to
    // sup share 22 and differ only in their style name.
    CHtmlDrawer d;
    struct Case { const char* tag; int id; const char* style; } cases[] = {
        {"b", 1, "bold"}, {"indent", 2, "indent"}, {"i", 3, "italic"}, {"em", 3, "italic"}, {"u", 4, "underline"},
        {"s", 5, "strikeout"}, {"strike", 5, "strikeout"}, {"font", 6, "font"}, {"hr", 7, ""}, {"br", 8, ""},
        {"\n", 8, ""}, {"t", 9, ""}, {"\t", 9, ""}, {"left", 10, "left"}, {"center", 11, "center"},
        {"right", 12, "right"}, {"justify", 13, "justify"}, {"baseline", 14, "baseline"}, {"top", 15, "top"},
        {"vcenter", 16, "vcenter"}, {"middle", 16, "vcenter"}, {"bottom", 17, "vcenter"}, {"bmp", 18, ""},
        {"icon", 19, ""}, {"ilst", 20, ""}, {"string", 21, ""}, {"body", 22, "body"}, {"h1", 22, "h1"},
        {"h6", 22, "h6"}, {"code", 22, "code"}, {"pre", 22, "pre"}, {"big", 22, "big"}, {"small", 22, "small"},
        {"sub", 22, "sub"}, {"sup", 22, "sup"}, {"span", 23, "span"}, {"a", 24, "link"},
    };
    // The style starts as "unset", so an empty expected style shows the lookup writes an empty
    // string for tags without one.
    for (const Case& c : cases) {
        CString style = "unset";
        EXPECT_EQ(c.id, d.LookupTag(c.tag, &style)) << c.tag;
        EXPECT_STREQ(c.style, style.GetString()) << c.tag;
    }
    // Lookup is case-sensitive, and "table" is not in this table, so both give 0.
    EXPECT_EQ(0, d.LookupTag("B"));
    EXPECT_EQ(0, d.LookupTag("table"));
}

TEST(HtmlDrawerTags, PushAndPop)
{
    // The base style is taken right after the reset, so later checks can compare against it.
    CHtmlDrawer d;
    d.ResetStyle();
    HtmlStyle base = d.GetStyle();

    // Two nested bold tags give 900, above the 700 that one bold style gives in the font case
    // below.
    d.ApplyStyleMarkup("<b><b>");
    EXPECT_EQ(900, d.GetStyle().weight);

    // A closing tag pops only its own open tag or an alias: "</bottom>" closes "<middle>", "</b>"
    // leaves "<i>" open, and "<b><i></b>" keeps both. Unknown "<B>" pushes nothing, and a lone
    // close on an empty stack leaves 0.
    struct Case { const char* markup; int depth; } cases[] = {
        {"<middle></bottom>", 0}, {"<bottom></middle>", 0}, {"<vcenter></bottom>", 0},
        {"<s></strike>", 0}, {"<strike></s>", 0}, {"<i></b>", 1}, {"<b><i></b>", 2}, {"<B></B>", 0},
        {"<em></i>", 0}, {"</b>", 0},
    };
    for (const Case& c : cases) {
        CHtmlDrawer fresh;
        fresh.ApplyStyleMarkup(c.markup);
        EXPECT_EQ(c.depth, fresh.GetStyleDepth()) << c.markup;
    }

    // Opening italic twice, by two aliases, leaves italic as in the base style, while the next
    // case shows one italic left open changes it.
    CHtmlDrawer i;
    i.ApplyStyleMarkup("<i><em>");
    EXPECT_EQ(base.italic, i.GetStyle().italic);
    CHtmlDrawer bi;
    bi.ApplyStyleMarkup("<i><b></i>");  // "</i>" does not close "<b>"
    EXPECT_NE(base.italic, bi.GetStyle().italic);

    CHtmlDrawer f;
    // The style string "b-iu" turns bold on, italic off and underline on. The hex colour maps byte
    // for byte into RGB, and size 5 becomes 18, the same value ParseSize gives for font size 5 at
    // 96 DPI.
    f.ApplyStyleMarkup("<font style=\"b-iu\" color=#102030 size=5 face=Tahoma>");
    EXPECT_EQ(700, f.GetStyle().weight);
    EXPECT_FALSE(f.GetStyle().italic);
    EXPECT_TRUE(f.GetStyle().underline);
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), f.GetStyle().textColour);
    EXPECT_EQ(18, f.GetStyle().fontHeight);
    EXPECT_STREQ("Tahoma", f.GetStyle().face.GetString());

    // Beyond 256 open style tags further opening tags are ignored.
    std::string many;
    // 300 opening tags exceed the depth limit, so the stack stops at kMaxStyleDepth and the rest
    // are ignored.
    for (int k = 0; k < 300; ++k) many += "<u>";
    CHtmlDrawer deep;
    deep.ApplyStyleMarkup(many.c_str());
    EXPECT_EQ(CHtmlDrawer::kMaxStyleDepth, deep.GetStyleDepth());
}

// ---- Colours, sizes, style sheet -----------------------------------------------------------

TEST(HtmlDrawerValues, Colours)
{
    CHtmlDrawer d;
    const COLORREF def = RGB(1, 2, 3);
    // "#f90" and bad hex digits fall back to the default. A bare number is a COLORREF value, so
    // "255" is red and "0xff0000" is blue; "010" is read as decimal 10. Names match only in lower
    // case, and only the spelling "lightgrey" is known.
    struct Case { const char* in; COLORREF out; } cases[] = {
        {"#ff9900", RGB(255, 153, 0)}, {"#f90", def}, {"#ff99zz", def}, {"255", RGB(255, 0, 0)},
        {"0xff0000", RGB(0, 0, 255)}, {"010", RGB(10, 0, 0)}, {"darkseagreen", RGB(143, 188, 143)},
        {"lightgrey", RGB(211, 211, 211)}, {"lightgray", def}, {"Red", def}, {"red", RGB(255, 0, 0)},
        {"", def}, {"infobackground", GetSysColor(COLOR_INFOBK)}, {"threedlightshadow", GetSysColor(COLOR_3DLIGHT)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, d.ParseColor(c.in, def)) << c.in;

    // CSS text is lower-cased first; attribute values are not.
    d.ApplyStyleMarkup("<font color=Red>");
    // An attribute value is not lower-cased, so "Red" does not match a colour name and the colour
    // stays black.
    EXPECT_EQ(RGB(0, 0, 0), d.GetStyle().textColour);
    d.ApplyCssDeclarations("color:Red");
    EXPECT_EQ(RGB(255, 0, 0), d.GetStyle().textColour);
}

TEST(HtmlDrawerValues, SizesAt96Dpi)
{
    // Point, centimetre, pica and inch values scale with the display's DPI, so the expected
    // numbers hold only at 96 DPI.
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi != 96) GTEST_SKIP() << "the display is not at 96 DPI";
    CHtmlDrawer d;
    // Worked values at 96 DPI: 10pt is 10 * 96 / 72 = 13.3, giving 13; 2cm is 2 / 2.54 * 96 =
    // 75.6, giving 75; 1pc is 12pt, giving 16; 150% of 12 is 18. Font sizes 1 to 7 map to 8, 10,
    // 12, 14, 18, 24 and 36, while 9 stays 9 pixels. Empty or unparsable input gives the base
    // value, negatives are kept, and results are clamped to 32767.
    struct Case { const char* in; int base; BOOL font; int out; } cases[] = {
        {"150%", 12, TRUE, 18}, {"1", 0, TRUE, 8}, {"2", 0, TRUE, 10}, {"3", 0, TRUE, 12}, {"4", 0, TRUE, 14},
        {"5", 0, TRUE, 18}, {"6", 0, TRUE, 24}, {"7", 0, TRUE, 36}, {"9", 0, TRUE, 9}, {"3", 0, FALSE, 3},
        {"10pt", 0, TRUE, 13}, {"2cm", 0, FALSE, 75}, {"1pc", 0, FALSE, 16}, {"1in", 0, FALSE, 96},
        {"12px", 5, FALSE, 12}, {"", 7, FALSE, 7}, {"abc", 7, FALSE, 7}, {"-5", 0, FALSE, -5},
        {"99999px", 0, FALSE, 32767}, {"99999", 0, TRUE, 32767}, {"400%", 32767, FALSE, 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, d.ParseSize(c.in, c.base, c.font)) << c.in;
}

TEST(HtmlDrawerValues, StyleSheet)
{
    CHtmlDrawer d;
    const char* selectors[] = {"body", "p", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "code", "a:hover",
                               "sub", "sup", "big", "small", ".cpp-comment"};
    // The built-in sheet answers each of these selectors, including the pseudo-class "a:hover" and
    // the class ".cpp-comment".
    for (const char* s : selectors) {
        CString decl;
        EXPECT_TRUE(d.GetCssStyle(s, decl)) << s;
    }
    CString decl;
    // Selector lookup ignores case: "A:HOVER" finds the built-in "a:hover" rule.
    EXPECT_TRUE(d.GetCssStyle("A:HOVER", decl));
    EXPECT_STREQ("text-decoration:underline; color:blue", decl.GetString());

    // ApplyCssRule merges the named rule's declarations into the current style: h2 gives orange
    // bold, and pre then adds a courier face and an opaque background colour.
    d.ApplyCssRule("h2");
    EXPECT_EQ(RGB(255, 153, 0), d.GetStyle().textColour);
    EXPECT_EQ(700, d.GetStyle().weight);
    d.ApplyCssRule("pre");
    EXPECT_STREQ("courier", d.GetStyle().face.GetString());
    EXPECT_EQ(OPAQUE, d.GetStyle().bgMode);
    EXPECT_EQ(RGB(0xfb, 0xed, 0xbb), d.GetStyle().bgColour);

    // A rule without "}" ends the sheet.
    d.SetCssStyles("p {color:red}\r\nq {color:blue");
    // SetCssStyles replaces the built-in sheet, so "h1" is gone until SetCssStyles(nullptr) brings
    // the built-in sheet back.
    EXPECT_TRUE(d.GetCssStyle("p", decl));
    EXPECT_FALSE(d.GetCssStyle("q", decl));
    EXPECT_FALSE(d.GetCssStyle("h1", decl));
    d.SetCssStyles(nullptr);
    EXPECT_TRUE(d.GetCssStyle("h1", decl));

    // "}" as the trail byte of a character does not end a rule.
    if (GetACP() == 936) {
        // The character inside font-family has "}" as its trail byte; the whole declaration must
        // come back unchanged.
        d.SetCssStyles(".x {font-family:\x81\x7D; color:red}");
        EXPECT_TRUE(d.GetCssStyle(".x", decl));
        EXPECT_STREQ("font-family:\x81\x7D; color:red", decl.GetString());
    }
}

TEST(HtmlDrawerValues, Declarations)
{
    CHtmlDrawer d;
    // Each case first sets the "before" decorations and then applies css. A value may list several
    // decorations, separated by blanks or commas, and an empty value clears all three just as
    // "none" does.
    struct Case { const char* before; const char* css; BOOL u, s, o; } cases[] = {
        {"none", "text-decoration: underline overline", TRUE, FALSE, TRUE},
        {"none", "text-decoration: line-through,underline", TRUE, TRUE, FALSE},
        {"underline line-through overline", "text-decoration:", FALSE, FALSE, FALSE},
        {"underline line-through overline", "text-decoration: none", FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        d.ApplyCssDeclarations((std::string("text-decoration: ") + c.before).c_str());
        d.ApplyCssDeclarations(c.css);
        EXPECT_EQ(c.u, d.GetStyle().underline) << c.css;
        EXPECT_EQ(c.s, d.GetStyle().strikeout) << c.css;
        EXPECT_EQ(c.o, d.GetStyle().overline) << c.css;
    }
    // As the checks show, margin 5 lands in cellPadding and padding 7 in cellSpacing. "bolder"
    // gives 900, "right" gives hAlign 2, and "top" gives vAlign 0.
    d.ApplyCssDeclarations("margin: 5px; padding: 7; font-weight: bolder; text-align: right; vertical-align: top");
    EXPECT_EQ(5, d.GetStyle().cellPadding);
    EXPECT_EQ(7, d.GetStyle().cellSpacing);
    EXPECT_EQ(900, d.GetStyle().weight);
    EXPECT_EQ(2, d.GetStyle().hAlign);
    EXPECT_EQ(0, d.GetStyle().vAlign);
    // Setting a dotted border style also sets a border width of 1, and a border width of 0 turns
    // the style back to 0.
    d.ApplyCssDeclarations("border-style: dotted");
    EXPECT_EQ(3, d.GetStyle().borderStyle);
    EXPECT_EQ(1, d.GetStyle().borderWidth);
    d.ApplyCssDeclarations("border-width: 0");
    EXPECT_EQ(0, d.GetStyle().borderStyle);
}

TEST(HtmlDrawerValues, TableAndImageAttributes)
{
    CHtmlDrawer d;
    int colSpan = 0, rowSpan = 0;
    // Border style double forces the width to 1 even with border=3. Colspan 0 becomes 1, while
    // rowspan 4 is kept.
    d.ParseTableAttributes("border=3 borderstyle=double colspan=0 rowspan=4 bgcolor=red", TRUE, FALSE, &colSpan, &rowSpan);
    EXPECT_EQ(6, d.GetStyle().borderStyle);
    EXPECT_EQ(1, d.GetStyle().borderWidth);
    EXPECT_EQ(1, colSpan);
    EXPECT_EQ(4, rowSpan);
    EXPECT_EQ(0, d.GetStyle().bgEffect);  // a colour without an effect fills solid
    // Setting border=3 again keeps width 1, because the style is still double.
    d.ParseTableAttributes("border=3", TRUE, FALSE, nullptr, nullptr);
    EXPECT_EQ(1, d.GetStyle().borderWidth);  // still double: one pixel
    CHtmlDrawer solid;
    // On a fresh drawer, border=3 gives style 1 with width 3, and the padding and spacing values
    // are copied as given.
    solid.ParseTableAttributes("border=3 cellpadding=6 cellspacing=2", TRUE, FALSE, nullptr, nullptr);
    EXPECT_EQ(1, solid.GetStyle().borderStyle);
    EXPECT_EQ(3, solid.GetStyle().borderWidth);
    EXPECT_EQ(6, solid.GetStyle().cellPadding);
    EXPECT_EQ(2, solid.GetStyle().cellSpacing);
    // With the third argument FALSE and the fourth TRUE, border=3 is capped to 1, as the check's
    // comment says for a cell.
    solid.ParseTableAttributes("border=3", FALSE, TRUE, nullptr, nullptr);
    EXPECT_EQ(1, solid.GetStyle().borderWidth);  // a cell's border is at most 1

    struct Effect { const char* name; int id; } effects[] = {
        {"transparent", -1}, {"solid", 0}, {"hgradient", 1}, {"3vgradient", 6}, {"noise", 7}, {"hshade", 9},
        {"hardbump", 14}, {"metal", 15}, {"12", 12}, {"bogus", 99},
    };
    // Known names and plain numbers give their id; anything else, such as "bogus", gives the
    // default passed in, here 99.
    for (const Effect& e : effects) EXPECT_EQ(e.id, CHtmlDrawer::ParseEffectName(e.name, 99)) << e.name;

    // "mask" without a value means the colour RGB(255, 0, 255); idres, cx, speed and the width
    // text are taken as given.
    HtmlImage img = d.ParseImageAttributes("idres=5 mask style=gs hotstyle=d cx=16 speed=2 width=50%");
    EXPECT_EQ(5u, img.idRes);
    EXPECT_TRUE(img.masked);
    EXPECT_EQ(RGB(255, 0, 255), img.mask);
    EXPECT_EQ(0x201u, img.style);  // gradient shadow by default
    EXPECT_EQ(0x2u, img.hotStyle);
    EXPECT_EQ(16, img.cx);
    EXPECT_EQ(2, img.speed);
    EXPECT_STREQ("50%", img.width.GetString());
    d.SetImageShadow(0, 0, 50, TRUE, 7, 7);
    EXPECT_EQ(0x1u, d.ParseImageAttributes("style=gs").style);  // no shadow without an offset
    // With an offset of 3, "style=s" yields 0x100, and "mask=#00ff00" sets the mask colour from
    // the hex value.
    d.SetImageShadow(3, 3, 150, FALSE, 7, 7);
    EXPECT_EQ(0x100u, d.ParseImageAttributes("style=s mask=#00ff00").style);
    EXPECT_EQ(RGB(0, 255, 0), d.ParseImageAttributes("mask=#00ff00").mask);
}

TEST(HtmlDrawerValues, CommandStrings)
{
    // "\\n" in the C++ literal puts a backslash and n into the file. The cases show it splits a
    // string into parts: 61001 has an empty part 0, then "Tip body" and "Disabled text", and a
    // part past the end is empty.
    LanguageFileLoaded lang("plenq_htmldrawer", "[StringTable]\r\n"
                                                "61001=\\nTip body\\nDisabled text\r\n"
                                                "61002=Whole text\r\n"
                                                "61003=X\r\n");
    struct Case { UINT id; int part; const char* out; } cases[] = {
        {61001, 0, ""}, {61001, 1, "Tip body"}, {61001, 2, "Disabled text"}, {61001, 3, ""},
        {61002, 0, ""}, {61002, 1, "Whole text"}, {61003, 0, "X"}, {61003, 1, ""}, {61999, 1, ""},
    };
    // An id missing from the table, 61999, gives an empty string for any part.
    for (const Case& c : cases)
        EXPECT_STREQ(c.out, CHtmlDrawer::GetCommandStringPart(c.id, c.part).GetString()) << c.id << "/" << c.part;
    // LoadCommandString returns 61002's text with a "\n" in front, which matches part 0 of it
    // being empty and part 1 being the whole text.
    EXPECT_STREQ("\nWhole text", CHtmlDrawer::LoadCommandString(61002).GetString());
}

// ---- Layout in Tahoma ----------------------------------------------------------------------

class HtmlDrawerLayout : public ::testing::Test
{
protected:
    // One canvas and one drawer serve all the steps of each test. Each Measure replaces the
    // records of the one before, as the record counts in the tests show.
    Canvas canvas{420, 300};
    CHtmlDrawer d;

    // The width of each line record from the last Measure, in order.
    std::vector<int> LineWidths() const
    {
        std::vector<int> w;
        for (const auto& l : d.GetLineRecords()) w.push_back(l.width);
        return w;
    }
};

TEST_F(HtmlDrawerLayout, OneRunAndEmptyTexts)
{
    Tahoma font(canvas.dc());
    // A measured size is one pixel more than the content in each direction: the text's GDI width
    // plus 1 by the line height plus 1.
    SIZE s = MeasureText(d, canvas.dc(), T("Hello world"));
    EXPECT_EQ(font.Width("Hello world") + 1, s.cx);
    EXPECT_EQ(font.tm.tmHeight + 1, s.cy);

    EXPECT_EQ(0, MeasureText(d, canvas.dc(), "").cx);
    EXPECT_EQ(0, MeasureText(d, canvas.dc(), "").cy);
    // A null text measures as 0 by 0, like the empty string.
    d.Measure(canvas.dc(), nullptr, &s);
    EXPECT_EQ(0, s.cx);
    EXPECT_EQ(0, s.cy);

    // Only unknown tags: 1 by 1, and nothing to draw.
    s = MeasureText(d, canvas.dc(), "<unknown><B>");
    // Only unknown tags still give 1 by 1, the bare extra pixel, unlike the 0 by 0 of empty input.
    EXPECT_EQ(1, s.cx);
    EXPECT_EQ(1, s.cy);
    RECT r = {0, 0, 400, 300};
    d.Draw(canvas.dc(), &r);
    // -1 means no dark pixel anywhere on the canvas after drawing.
    EXPECT_EQ(-1, canvas.RightmostInk(0, 300));
}

TEST_F(HtmlDrawerLayout, WrapsAfterTheLastBreakThatFits)
{
    Tahoma font(canvas.dc());
    // A line may break after a blank, a comma or a hyphen. For "aaa bbb,ccc ddd" the last break
    // that fits is the blank after "ccc", and that blank is not counted; "aaa," keeps its comma;
    // "one-two" breaks at the blank because "thr" is too short for the whole word "three".
    struct Case { std::string text; std::string fits; std::vector<std::string> lines; } cases[] = {
        {"aaa bbb,ccc ddd", "aaa bbb,ccc ", {"aaa bbb,ccc", "ddd"}},
        {"aaa,bbbbb", "aaa,bbb", {"aaa,", "bbbbb"}},
        {"one-two three", "one-two thr", {"one-two", "three"}},
        {"abcdefghijklmnop", "abcdefg", {}},  // one word: cut between characters
    };
    for (const Case& c : cases) {
        // The wrap width is the fitting prefix's width plus 1, so exactly that prefix fits and no
        // more.
        d.SetWrapWidth(font.Width(c.fits) + 1);
        MeasureText(d, canvas.dc(), T(c.text));
        std::vector<int> widths = LineWidths();
        if (c.lines.empty()) {
            // The longest prefix that fits, by GDI's own measure.
            size_t n = 1;
            while (n < c.text.size() && font.Width(c.text.substr(0, n + 1)) <= font.Width(c.fits) + 1) ++n;
            // The loop above starts at one character and grows the prefix while the next prefix
            // still fits, so every line holds at least one character. The first line must be
            // exactly that prefix.
            ASSERT_GE(widths.size(), 2u) << c.text;
            EXPECT_EQ(font.Width(c.text.substr(0, n)), widths[0]) << c.text;
            continue;
        }
        ASSERT_EQ(c.lines.size(), widths.size()) << c.text;
        // Each expected line's GDI width must equal the line record's width exactly.
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(font.Width(c.lines[i]), widths[i]) << c.text;
    }
}

TEST_F(HtmlDrawerLayout, BlanksThatEndALineAreDropped)
{
    // The next run moves to a new line: the blank before it does not count in the line's width.
    Tahoma font(canvas.dc());
    d.SetWrapWidth(font.Width("ab cd") + 1);
    MeasureText(d, canvas.dc(), T("ab <u>cdefghijklmnop</u>"));
    std::vector<int> widths = LineWidths();
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(font.Width("ab"), widths[0]);
    d.SetWrapWidth(0);
    // With wrapping off, the blank before "<br>" is dropped in the same way.
    MeasureText(d, canvas.dc(), T("ab <br>cd"));
    EXPECT_EQ(font.Width("ab"), LineWidths()[0]);

    // A justified line does not spread its free space over such a blank.
    d.SetWrapWidth(200);
    // A long underlined run after "qq " forces a wrap; that blank sits at the line's end.
    std::string text = "<justify>" + T("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq <u>rrrrrrrrrrrrrrrrrrrr</u>") +
                       "</justify>";
    MeasureText(d, canvas.dc(), text);
    ASSERT_GE(d.GetLineRecords().size(), 2u);
    RECT r = {0, 0, 200, 300};
    d.Draw(canvas.dc(), &r);
    // Ink at column 195 or further in the 200-pixel block shows the free space went to the blanks
    // between words, not to the dropped blank.
    EXPECT_GE(canvas.RightmostInk(0, d.GetLineRecords()[0].height), 195);
}

TEST_F(HtmlDrawerLayout, ChineseRunsAreCutBetweenCharacters)
{
    // The two-byte character tests rely on GBK, code page 936.
    if (GetACP() != 936) GTEST_SKIP() << "needs code page 936";
    Tahoma font(canvas.dc());
    // Twelve characters, 24 bytes; the first 6 bytes are three characters.
    std::string han = "中文字符测试中文字符测试";  // GBK: two bytes each
    // The width fits three characters, so twelve of them make four lines of three each, all the
    // same width.
    d.SetWrapWidth(font.Width(han.substr(0, 6)) + 1);
    MeasureText(d, canvas.dc(), T(han));
    std::vector<int> widths = LineWidths();
    ASSERT_EQ(4u, widths.size());
    for (int w : widths) EXPECT_EQ(font.Width(han.substr(0, 6)), w);

    // "]" as the trail byte of a character is no break: the line breaks at the blank.
    std::string trail = "ab ";
    // Six two-byte characters whose trail byte is "]", after "ab "; the first 9 bytes are "ab "
    // plus three characters.
    for (int k = 0; k < 6; ++k) trail += "\x81\x5D";
    d.SetWrapWidth(font.Width(trail.substr(0, 9)) + 1);
    MeasureText(d, canvas.dc(), T(trail));
    widths = LineWidths();
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(font.Width("ab"), widths[0]);

    // Upper case leaves double-byte characters alone.
    d.SetWrapWidth(0);
    // The sheet is replaced with a 10pt body and an uppercase class.
    d.SetCssStyles("body {font-size: 10pt}\r\n.up {text-transform:uppercase}");
    MeasureText(d, canvas.dc(), T("<span class=up>\x81\x61x</span>"));
    // Only the single-byte "x" becomes "X"; the two-byte character keeps both its bytes, so the
    // width matches "\x81\x61X".
    EXPECT_EQ(font.Width("\x81\x61X"), LineWidths()[0]);
}

TEST_F(HtmlDrawerLayout, JustifiesWrappedLinesButNotTheLast)
{
    // Enough two-letter words to wrap into several lines inside 200 pixels.
    std::string text = "<justify>" + T("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx") + "</justify>";
    d.SetWrapWidth(200);
    MeasureText(d, canvas.dc(), text);
    const auto& lines = d.GetLineRecords();
    ASSERT_GE(lines.size(), 2u);
    RECT r = {0, 0, 200, 300};
    d.Draw(canvas.dc(), &r);
    // Lines are stacked from y = 0 by their record heights, so each line's ink is looked for in
    // its own band.
    int y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        int right = canvas.RightmostInk(y, y + lines[i].height);
        // Every line but the last carries the justify flag and reaches within 5 pixels of the
        // right edge. The last keeps its natural width; width + 2 allows for the one extra pixel
        // measured sizes carry.
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i].justify);
            EXPECT_GE(right, 195) << "line " << i;
        } else {
            EXPECT_FALSE(lines[i].justify);
            EXPECT_LT(right, lines[i].width + 2) << "the last line";
        }
        y += lines[i].height;
    }

    // A line ended by br is not spread.
    canvas.Clear();
    // The first line ends at "<br>", so it keeps its natural width, far below 100.
    MeasureText(d, canvas.dc(), "<justify>" + T("aa bb<br>cc dd") + "</justify>");
    d.Draw(canvas.dc(), &r);
    EXPECT_LT(canvas.RightmostInk(0, d.GetLineRecords()[0].height), 100);
}

TEST_F(HtmlDrawerLayout, BreaksAndTabs)
{
    Tahoma font(canvas.dc());
    int h = font.tm.tmHeight;
    // "<br=2>" gives two breaks and three lines, while "<br 2>" with a blank is read as a single
    // break. Tab stops default to 32 pixels: "<t=2>" moves two stops, "<t 2>" one, and "ab<t>"
    // ends at the first stop at 32.
    struct Case { std::string text; int cx, cy; } cases[] = {
        {T("a<br=2>b"), -1, 3 * h}, {T("a<br 2>b"), -1, 2 * h}, {T("a<br=3>"), -1, 3 * h},
        {"<t>", 32, -1}, {"<t><t>", 64, -1}, {"<t=2>", 64, -1}, {"<t 2>", 32, -1},
        {T("ab") + "<t>", 32, -1}, {T("ab") + "<t>" + T("ab"), 32 + font.Width("ab"), -1},
    };
    // -1 in a case means that dimension is not checked; checked values carry the extra pixel.
    for (const Case& c : cases) {
        SIZE s = MeasureText(d, canvas.dc(), c.text);
        if (c.cx >= 0) {
            EXPECT_EQ(c.cx + 1, s.cx) << c.text;
        }
        if (c.cy >= 0) {
            EXPECT_EQ(c.cy + 1, s.cy) << c.text;
        }
    }
    // With tab size 50, one tab measures 51, and "ab" followed by two tabs ends at the second
    // stop, 100, measured as 101.
    d.SetTabSize(50);
    EXPECT_EQ(51, MeasureText(d, canvas.dc(), "<t>").cx);
    EXPECT_EQ(101, MeasureText(d, canvas.dc(), T("ab") + "<t=2>").cx);
}

TEST_F(HtmlDrawerLayout, AlignmentAndIndent)
{
    Tahoma font(canvas.dc());
    int w = font.Width("ab");
    // Link rectangles show where the run was placed in the 200-pixel block: at 0, centred at (200
    // - w) / 2, or flush right at 200 - w.
    struct Case { std::string text; int left; } cases[] = {
        {"<a href=x>" + T("ab") + "</a>", 0},
        {"<center><a href=x>" + T("ab") + "</a></center>", (200 - w) / 2},
        {"<right><a href=x>" + T("ab") + "</a></right>", 200 - w},
    };
    RECT r = {0, 0, 200, 100};
    for (const Case& c : cases) {
        MeasureText(d, canvas.dc(), c.text);
        d.Draw(canvas.dc(), &r);
        ASSERT_EQ(1u, d.GetLinkAreas().size()) << c.text;
        EXPECT_EQ(c.left, d.GetLinkAreas()[0].rect.left) << c.text;
    }

    // The indent counts from the next line start.
    MeasureText(d, canvas.dc(), "<indent size=20>" + T("ab<br><a href=x>ab</a>") + "</indent>");
    ASSERT_EQ(2u, d.GetLineRecords().size());
    EXPECT_EQ(w, d.GetLineRecords()[0].width);
    EXPECT_EQ(20 + w, d.GetLineRecords()[1].width);
    d.Draw(canvas.dc(), &r);
    ASSERT_EQ(1u, d.GetLinkAreas().size());
    EXPECT_EQ(20, d.GetLinkAreas()[0].rect.left);
}

TEST_F(HtmlDrawerLayout, CommandStringTag)
{
    LanguageFileLoaded lang("plenq_htmldrawer_tag", "[StringTable]\r\n61002=Whole text\r\n");
    Tahoma font(canvas.dc());
    // The string tag shows "Whole text" from the table as one line at the normal height.
    SIZE s = MeasureText(d, canvas.dc(), T("<string idres=61002>"));
    EXPECT_EQ(font.Width("Whole text") + 1, s.cx);
    EXPECT_EQ(font.tm.tmHeight + 1, s.cy);
    // An id that is not in the table adds nothing, leaving the bare 1-pixel width.
    EXPECT_EQ(1, MeasureText(d, canvas.dc(), T("<string idres=70000>")).cx);
}

TEST_F(HtmlDrawerLayout, TextCells)
{
    Tahoma font(canvas.dc());
    // One row with two text cells and no explicit padding or border.
    MeasureText(d, canvas.dc(), "<table><tr><td>" + T("abc") + "</td><td>" + T("defgh") + "</td></tr></table>");
    const auto& tables = d.GetTableRecords();
    ASSERT_EQ(1u, tables.size());
    ASSERT_EQ(2, tables[0].cols);
    ASSERT_EQ(1, tables[0].rows);
    // Each column is its text's width plus 4, and the row is tmHeight plus 4.
    EXPECT_EQ(font.Width("abc") + 4, tables[0].colWidths[0]);  // padding 2 on both sides
    EXPECT_EQ(font.Width("defgh") + 4, tables[0].colWidths[1]);
    EXPECT_EQ(font.tm.tmHeight + 4, tables[0].rowHeights[0]);
    // The table is the two columns plus 1 pixel wide.
    EXPECT_EQ(tables[0].colWidths[0] + tables[0].colWidths[1] + 1, tables[0].size.cx);
}

TEST_F(HtmlDrawerLayout, TableLimits)
{
    std::string nested;
    // Forty nested tables that are never closed; only kMaxTableDepth of them are recorded.
    for (int k = 0; k < 40; ++k) nested += "<table><tr><td>x";
    MeasureText(d, canvas.dc(), nested);
    EXPECT_EQ((size_t)CHtmlDrawer::kMaxTableDepth, d.GetTableRecords().size());

    // Spans below 1 count as 1; none reaches past the grid.
    MeasureText(d, canvas.dc(), "<table><tr><td colspan=0 rowspan=-4>a</td><td colspan=3 rowspan=9>b</td></tr>"
                                "<tr><td colspan=4>c</td></tr></table>");
    // Row 1 takes one column for "a" and three for "b", so the grid is 4 columns by 2 rows.
    // rowspan 9 is cut to the 2 rows that exist, so cell (1, 1) is covered by "b", and "c" spans
    // all 4 columns.
    ASSERT_EQ(1u, d.GetTableRecords().size());
    HtmlTableRecord t = d.GetTableRecords()[0];
    ASSERT_EQ(4, t.cols);
    ASSERT_EQ(2, t.rows);
    EXPECT_EQ(1, t.Cell(0, 0).colSpan);
    EXPECT_EQ(1, t.Cell(0, 0).rowSpan);
    EXPECT_EQ(3, t.Cell(0, 1).colSpan);
    EXPECT_EQ(2, t.Cell(0, 1).rowSpan);
    EXPECT_TRUE(t.Cell(1, 1).covered);
    EXPECT_EQ(4, t.Cell(1, 0).colSpan);

    // A grid of more than 65,536 cells is not laid out.
    std::string row = "<tr>";
    for (int k = 0; k < 300; ++k) row += "<td></td>";
    std::string grid = "<table>";
    // 220 rows of 300 cells make 66,000 cells, more than 65,536, so the table is marked skipped;
    // the text after it is still measured.
    for (int k = 0; k < 220; ++k) grid += row + "</tr>";
    MeasureText(d, canvas.dc(), grid + "</table>" + T("after"));
    ASSERT_EQ(1u, d.GetTableRecords().size());
    EXPECT_TRUE(d.GetTableRecords()[0].skipped);
}

// ---- Pictures, tables, links ---------------------------------------------------------------

class HtmlDrawerPictures : public HtmlDrawerLayout
{
protected:
    // gtest builds the fixture, including folder, before calling SetUp, so the folder exists when
    // the pictures are written.
    void SetUp() override
    {
        bmp = folder / "red20x10.bmp";
        WriteBmp(bmp, 20, 10, [](int, int) { return RGB(255, 0, 0); });
        strip = folder / "strip.bmp";
        // Three 10 x 10 frames: red, green, blue.
        WriteBmp(strip, 30, 10, [](int x, int) { return x < 10 ? RGB(255, 0, 0) : x < 20 ? RGB(0, 255, 0) : RGB(0, 0, 255); });
    }
    TempFolder folder{"plenq_html"};
    std::string bmp, strip;
};

TEST_F(HtmlDrawerPictures, ImageWrapsToTheNextLine)
{
    Tahoma font(canvas.dc());
    d.SetWrapWidth(font.Width("abc") + 10);
    std::string text = T("abc") + "<bmp file=\"" + bmp + "\">";
    SIZE s = MeasureText(d, canvas.dc(), text);
    const auto& lines = d.GetLineRecords();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(10, lines[1].height);
    EXPECT_EQ(font.tm.tmHeight + 10 + 1, s.cy);
    RECT r = {0, 0, 300, 200};
    d.Draw(canvas.dc(), &r);
    int top = lines[0].height;
    // The picture's first and last pixels are red, and the pixels just right of and just below it
    // stay white.
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(0, top));
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(19, top + 9));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(20, top + 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(5, top + 10));

    // Without wrapping it stays on the line.
    d.SetWrapWidth(0);
    // With wrapping off, the text and the picture share one line.
    MeasureText(d, canvas.dc(), text);
    EXPECT_EQ(1u, d.GetLineRecords().size());
}

TEST_F(HtmlDrawerPictures, LocalFilesOnly)
{
    // A relative name counts from the program folder.
    std::string name = "htmldrawer_" + std::to_string(GetCurrentProcessId()) + ".bmp";
    // The process id keeps the name unique per run. The file is written beside the program so the
    // relative name in the markup resolves to it.
    WriteBmp(TestFolder() + name, 20, 10, [](int, int) { return RGB(0, 0, 255); });
    SIZE s = MeasureText(d, canvas.dc(), "<bmp file=" + name + ">");
    // The file is deleted right after Measure; the 21 by 11 size, a 20 by 10 picture plus one
    // pixel, shows Measure already read it.
    DeleteFileA((TestFolder() + name).c_str());
    EXPECT_EQ(21, s.cx);
    EXPECT_EQ(11, s.cy);

    std::string program = TestFolder();
    struct Case { const char* in; std::string out; } cases[] = {
        {"a.bmp", program + "a.bmp"}, {"sub\\..\\b.bmp", program + "b.bmp"}, {"C:\\x\\c.bmp", "C:\\x\\c.bmp"},
        {"\\\\server\\share\\d.bmp", ""}, {"//server/share/e.bmp", ""}, {"http://host/f.bmp", ""},
        {"file://host/g.bmp", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, CHtmlDrawer::LocalFilePath(c.in).GetString()) << c.in;

    const char* remote[] = {"\\\\plenq-nowhere\\share\\a.bmp", "//plenq-nowhere/share/a.bmp",
                            "http://plenq-nowhere.invalid/a.bmp", "file://plenq-nowhere/a.bmp"};
    for (const char* r : remote) {
        DWORD start = GetTickCount();
        // Each remote name is dropped like an unknown tag, measuring 1 wide, and the call must
        // return in under 1000 ms by tick count.
        s = MeasureText(d, canvas.dc(), std::string("<bmp file=\"") + r + "\">");
        EXPECT_EQ(1, s.cx) << r;
        EXPECT_LT(GetTickCount() - start, 1000u) << r;
    }
}

TEST_F(HtmlDrawerPictures, TableFillsTheBlock)
{
    // Cells 50 and 80 wide, no spacing, no border: 131 wide; in 300 pixels the columns get
    // 84 and 85 more.
    auto cell = [this](int width) {
        // Each cell is a link around a picture stretched to the given width and 10 high, so link
        // rectangles show where the columns start.
        return "<a href=x><bmp file=\"" + bmp + "\" width=" + std::to_string(width) + " height=10></a>";
    };
    std::string text = "<table cellpadding=0><tr><td>" + cell(50) + "</td><td>" + cell(80) + "</td></tr></table>";
    SIZE s = MeasureText(d, canvas.dc(), text);
    // 50 + 80 + 1 = 131, and Measure adds its extra pixel: 132.
    EXPECT_EQ(132, s.cx);
    RECT r = {0, 0, 300, 100};
    d.Draw(canvas.dc(), &r);
    const auto& links = d.GetLinkAreas();
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(0, links[0].rect.left);
    // The free 300 - 131 = 169 pixels split as 84 and 85, so column 1 is 50 + 84 = 134 wide and
    // the second picture starts at 135, its first column red and 134 white.
    EXPECT_EQ(135, links[1].rect.left);  // 134 + 1
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(135, 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(134, 5));

    // A cell with a width keeps its column: the other one takes all the free width.
    text = "<table cellpadding=0><tr><td width=60>" + cell(50) + "</td><td>" + cell(80) + "</td></tr></table>";
    MeasureText(d, canvas.dc(), text);
    d.Draw(canvas.dc(), &r);
    ASSERT_EQ(2u, d.GetLinkAreas().size());
    // With width=60, column 1 stays 60 and all free width goes to column 2, whose link starts at
    // 61.
    EXPECT_EQ(61, d.GetLinkAreas()[1].rect.left);

    // A spanning cell of 101 over columns of 30 and 40: 45 and 56.
    text = "<table cellpadding=0><tr><td>" + cell(30) + "</td><td>" + cell(40) + "</td></tr><tr><td colspan=2>" +
           cell(101) + "</td></tr></table>";
    MeasureText(d, canvas.dc(), text);
    ASSERT_EQ(1u, d.GetTableRecords().size());
    const HtmlTableRecord& t = d.GetTableRecords()[0];
    ASSERT_EQ(2, t.cols);
    // The span needs 101 but the columns give 70; the 31 missing pixels split as 15 and 16, the
    // odd pixel going to the later column, as the 84 and 85 above.
    EXPECT_EQ(45, t.colWidths[0]);
    EXPECT_EQ(56, t.colWidths[1]);
    EXPECT_EQ(10, t.rowHeights[1]);
}

TEST_F(HtmlDrawerPictures, TableBackgroundCellsAndRules)
{
    // A 30-pixel picture beside a middle-aligned 10-pixel one: the small one sits in the middle.
    std::string text = "<table cellpadding=0 background=\"file:" + bmp + ";\"><tr><td><bmp file=\"" + bmp +
                       "\" width=20 height=30></td><td valign=middle><a href=x><bmp file=\"" + bmp +
                       "\"></a></td></tr></table>";
    // The block is 41 wide: the 20-pixel picture, 1 pixel, and the 20-pixel cell.
    MeasureText(d, canvas.dc(), text);
    RECT r = {0, 0, 41, 100};
    d.Draw(canvas.dc(), &r);
    ASSERT_EQ(1u, d.GetLinkAreas().size());
    EXPECT_EQ(21, d.GetLinkAreas()[0].rect.left);
    // The small picture sits at top (30 - 10) / 2 = 10 in the 30-pixel row, and left 21, after 20
    // + 1.
    EXPECT_EQ(10, d.GetLinkAreas()[0].rect.top);
    // The background picture fills the whole table, also beside the small picture.
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(25, 2));
    // Red at (25, 2), above the small picture, and at (20, 29) comes from the background; white at
    // y = 31 is below the 30-pixel table.
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(20, 29));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(20, 31));

    // A rule of the block's width in the rule's colour, with a white line below.
    canvas.Clear();
    MeasureText(d, canvas.dc(), "<hr color=#0000ff size=1>");
    RECT block = {0, 0, 100, 50};
    d.Draw(canvas.dc(), &block);
    int y = -1;
    // The rule's row is found by scanning the first 20 rows in the middle column for the rule's
    // blue.
    for (int k = 0; k < 20 && y < 0; ++k)
        if (canvas.At(50, k) == RGB(0, 0, 255)) y = k;
    ASSERT_GE(y, 0);
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(0, y));
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(99, y));
    // The rule runs from column 0 to 99 and stops at 100, the block's right edge.
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(100, y));
}

TEST_F(HtmlDrawerPictures, GivenIconHandle)
{
    // A red 16 x 16 icon given by handle: drawn at its size, and not freed.
    HDC screen = GetDC(nullptr);
    // The colour bitmap is made compatible with the screen and painted red through a memory DC,
    // then deselected before the DC is deleted.
    HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, colour);
    RECT all = {0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, red);
    DeleteObject(red);
    SelectObject(memory, old);
    DeleteDC(memory);
    std::vector<BYTE> zeros(16 * 16 / 8, 0);
    // An AND mask of all zero bits lets every colour pixel show.
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, zeros.data());
    ICONINFO info = {TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect works from copies of the bitmaps, so both can be deleted once the icon
    // exists.
    DeleteObject(mask);
    DeleteObject(colour);
    ASSERT_NE(nullptr, icon);

    // The handle is written as a decimal number in the markup.
    std::string text = "<icon handle=" + std::to_string((UINT_PTR)icon) + " width=16 height=16>";
    SIZE s = MeasureText(d, canvas.dc(), text);
    EXPECT_EQ(17, s.cx);
    EXPECT_EQ(17, s.cy);
    RECT r = {0, 0, 100, 100};
    d.Draw(canvas.dc(), &r);
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(8, 8));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(16, 8));
    ICONINFO still = {};
    // GetIconInfo still succeeding after Draw shows the drawer left the given icon alive; the
    // bitmaps it returns belong to the caller and are deleted.
    EXPECT_TRUE(GetIconInfo(icon, &still));
    DeleteObject(still.hbmMask);
    DeleteObject(still.hbmColor);
    DestroyIcon(icon);
}

TEST_F(HtmlDrawerPictures, AnimationAtSpeedTwo)
{
    // A 30-pixel strip with cx=10 gives 3 frames, and the picture measures 10 + 1 = 11 wide.
    std::string text = "<ilst file=\"" + strip + "\" cx=10 speed=2>";
    SIZE s = MeasureText(d, canvas.dc(), text);
    EXPECT_EQ(11, s.cx);
    ASSERT_EQ(1u, d.GetAnimations().size());
    EXPECT_EQ(3, d.GetAnimations()[0].count);
    std::vector<int> frames;
    for (int k = 0; k < 6; ++k) {
        // At speed 2 the frame moves on every second tick, so only odd ticks report a change, and
        // after frame 2 it wraps to 0.
        BOOL changed = d.OnAnimationTick();
        EXPECT_EQ(k % 2 == 1, changed != FALSE) << "tick " << k;
        frames.push_back(d.GetAnimations()[0].frame);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 2, 0}), frames);
    d.OnAnimationTick();
    // Two more ticks: tick 7 changes nothing, and tick 8 moves to frame 1, drawn green.
    d.OnAnimationTick();  // frame 1
    RECT r = {0, 0, 100, 100};
    d.Draw(canvas.dc(), &r);
    EXPECT_EQ(RGB(0, 255, 0), canvas.At(5, 5));

    // A static strip shows its index; beyond the last frame or below 0 nothing.
    struct Case { const char* index; COLORREF at55; } cases[] = {
        {"2", RGB(0, 0, 255)}, {"3", RGB(255, 255, 255)}, {"-1", RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        // Index 2 shows the blue frame, while 3, past the last frame 2, and -1 draw nothing.
        MeasureText(d, canvas.dc(), "<ilst file=\"" + strip + "\" cx=10 index=" + c.index + ">");
        d.Draw(canvas.dc(), &r);
        EXPECT_EQ(c.at55, canvas.At(5, 5)) << c.index;
    }
}

namespace {

// One message that reached the test window, with the text copied out for WM_USER + 7.
struct Received { UINT msg; WPARAM w; LPARAM l; std::string text; };
// Global because the window procedure is a free function; each Window clears it when created.
std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Every message at or above WM_USER is recorded and answered with 0; lower messages go to
    // DefWindowProcA.
    if (msg >= WM_USER) {
        Received r = {msg, w, l, ""};
        // For WM_USER + 7 a non-null wParam is read as a char string and copied at the moment the
        // message arrives.
        if (msg == WM_USER + 7 && w) r.text = (const char*)w;
        g_received.push_back(r);
        return 0;
    }
    return DefWindowProcA(h, msg, w, l);
}

class Window
{
public:
    Window()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PlenqHtmlDrawerTestHost";
        // Each test registers the class again; once it exists, RegisterClassA fails, but
        // CreateWindowA still finds the registered class.
        RegisterClassA(&wc);
        // HWND_MESSAGE makes a message-only window, which never appears on screen.
        hwnd = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        g_received.clear();
    }
    ~Window() { DestroyWindow(hwnd); }
    HWND hwnd;
};

class RecordingLauncher : public CHtmlLinkLauncher
{
public:
    // A ShellOpen result of 32 or less means failure, as with ShellExecute, so the default 2 makes
    // a link click take the command fallback.
    INT_PTR shellResult = 2;
    std::vector<std::string> opened, commands;
    // Records the target instead of opening anything.
    INT_PTR ShellOpen(const char* target, int) override
    {
        opened.push_back(target);
        return shellResult;
    }
    // Records the command line instead of running it.
    UINT RunCommand(const char* commandLine, int) override
    {
        commands.push_back(commandLine);
        return 33;
    }
};

POINT Centre(const RECT& r)
{
    // Integer midpoint of the rectangle, a point inside any link area at least 1 pixel wide and
    // high.
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return p;
}

}  // namespace

TEST_F(HtmlDrawerLayout, HoverNotificationsAndLinkCursor)
{
    Window host;
    d.SetHostNotify(host.hwnd, WM_HTML_DRAWER_NOTIFY, 0);
    // Three links: one with href, one with msg, and one with neither.
    MeasureText(d, canvas.dc(), T("x <a href=\"http://a\">first</a> y <a msg=\"m\">second</a> <a>third</a>"));
    RECT r = {0, 0, 400, 100};
    d.Draw(canvas.dc(), &r);
    const auto links = d.GetLinkAreas();
    ASSERT_EQ(3u, links.size());
    // Links are numbered in the order they appear in the text.
    EXPECT_EQ(0, links[0].number);
    EXPECT_EQ(1, links[1].number);
    EXPECT_EQ(2, links[2].number);

    // A message is sent only when the hovered link changes, with the link number as wParam;
    // leaving all links sends -2. Hovering 0, 0, 1, 2 and then outside gives the four messages 0,
    // 1, 2 and -2.
    EXPECT_TRUE(d.OnMouseOver(Centre(links[0].rect)));
    EXPECT_TRUE(d.OnMouseOver(Centre(links[0].rect)));  // no change: no message
    EXPECT_TRUE(d.OnMouseOver(Centre(links[1].rect)));
    // The third link still counts for the hover message, but the call returns FALSE because it has
    // no target.
    EXPECT_FALSE(d.OnMouseOver(Centre(links[2].rect)));  // a link without a target
    POINT outside = {399, 99};
    EXPECT_FALSE(d.OnMouseOver(outside));
    ASSERT_EQ(4u, g_received.size());
    int expected[] = {0, 1, 2, -2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ((UINT)WM_HTML_DRAWER_NOTIFY, g_received[k].msg);
        EXPECT_EQ(expected[k], (int)g_received[k].w);
    }
    EXPECT_NE(nullptr, d.GetLinkCursor());

    // The hovered link is drawn with "a:hover": underlined blue.
    d.OnMouseOver(Centre(links[0].rect));
    // The canvas is cleared so that only this draw, with link 0 hovered, can supply the pure blue.
    canvas.Clear();
    d.Draw(canvas.dc(), &r);
    bool blue = false;
    for (int x = links[0].rect.left; x < links[0].rect.right; ++x)
        for (int y = links[0].rect.top; y < links[0].rect.bottom; ++y)
            if (canvas.At(x, y) == RGB(0, 0, 255)) blue = true;
    EXPECT_TRUE(blue);
}

TEST_F(HtmlDrawerLayout, LinksOpenThroughTheLauncher)
{
    RegValueGuard htm(HKEY_CLASSES_ROOT, ".htm", "");
    RegValueGuard cmd(HKEY_CLASSES_ROOT, "PlenqTestHtmlFile\\shell\\open\\command", "");
    // 17 is the length of "PlenqTestHtmlFile" without its terminator; .htm is pointed at a test
    // class whose open command is set next.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, "PlenqTestHtmlFile", 17));
    const char* command = "\"C:\\Program Files\\Browser\\b.exe\" -new \"%1\"";
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, "PlenqTestHtmlFile\\shell\\open\\command", REG_SZ, command,
                                          (DWORD)strlen(command)));
    RecordingLauncher launcher;
    d.SetLauncher(&launcher);
    Window receiver;

    // Three links: a URL, a msg link, and an empty href.
    MeasureText(d, canvas.dc(), T("<a href=\"http://host/a b.htm\">go</a> <a msg=\"say\">say</a> <a href=\"\">none</a>"));
    RECT r = {0, 0, 400, 100};
    d.Draw(canvas.dc(), &r);
    auto links = d.GetLinkAreas();
    ASSERT_EQ(3u, links.size());

    // The shell result of 2 counts as failure, so the drawer also builds a command line from
    // .htm's open command, with the quoted URL in place of "%1", as the expected string shows.
    d.OnClick(Centre(links[0].rect), 5);
    ASSERT_EQ(1u, launcher.opened.size());
    EXPECT_EQ("http://host/a b.htm", launcher.opened[0]);
    ASSERT_EQ(1u, launcher.commands.size());
    EXPECT_EQ("\"C:\\Program Files\\Browser\\b.exe\" -new  \"http://host/a b.htm\"", launcher.commands[0]);

    launcher.shellResult = 42;  // the shell opened it: no fallback
    // A second click opens through the shell again, and the command count stays 1.
    d.OnClick(Centre(links[0].rect), 5);
    EXPECT_EQ(2u, launcher.opened.size());
    EXPECT_EQ(1u, launcher.commands.size());

    d.OnClick(Centre(links[2].rect), 5);  // empty target: nothing
    EXPECT_EQ(2u, launcher.opened.size());

    // A msg link without a receiver does nothing; with one it gets the text and the tool id.
    d.OnClick(Centre(links[1].rect), 9);
    // Without a receiver the msg link sends nothing.
    EXPECT_TRUE(g_received.empty());
    d.SetLinkReceiver(receiver.hwnd, WM_USER + 7);
    d.OnClick(Centre(links[1].rect), 9);
    ASSERT_EQ(1u, g_received.size());
    // The receiver gets the link's text through wParam and the tool id given to OnClick through
    // lParam; the drawer also keeps that id as the last tool id.
    EXPECT_EQ("say", g_received[0].text);
    EXPECT_EQ(9, (int)g_received[0].l);
    EXPECT_EQ(9, d.GetLastToolId());
    EXPECT_EQ(2u, launcher.opened.size());
    // The test class key is removed with all its subkeys.
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "PlenqTestHtmlFile");
}

// ---- Hostile markup ------------------------------------------------------------------------

// The processor time this thread has used, in milliseconds.
static unsigned long long ThreadMilliseconds()
{
    // GetThreadTimes reports 100-nanosecond units; if it fails, wall-clock milliseconds are used
    // instead.
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return GetTickCount64();
    auto ticks = [](const FILETIME& t) { return ((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime; };
    // Kernel plus user time; dividing by 10,000 turns 100-nanosecond units into milliseconds.
    return (ticks(kernel) + ticks(user)) / 10000;
}

TEST(HtmlDrawerHostile, EveryTextReturnsWithinASecond)
{
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int k = 0; k < n; ++k) r += s;
        return r;
    };
    std::string nested;
    for (int k = 0; k < 40; ++k) nested += "<table><tr><td>x";
    std::string grid = "<table>";
    // 300 rows of 300 cells, 90,000 cells, over the 65,536-cell limit.
    for (int r = 0; r < 300; ++r) grid += "<tr>" + repeat("<td>x</td>", 300) + "</tr>";
    grid += "</table>";
    std::string han;
    for (int k = 0; k < 5000; ++k) han += "中";
    // Each case stresses one rule: runs of lone "<", tags with no ">", deep or unclosed nesting,
    // extreme counts and sizes, spans far past the grid, unterminated quotes, pictures with bad
    // sizes and no file, and long text.
    struct Case { const char* name; std::string text; } cases[] = {
        {"lone <", repeat("<", 20001)},
        {"no >", repeat("<a href=x ", 3000)},
        {"<< pairs", repeat("<<", 10000) + "<"},
        {"open tags", repeat("<b><i><u><font size=7>", 1000)},
        {"closing tags", repeat("</b></font></table></td>", 2000)},
        {"br count", "a<br=99999999>b<br=-5>c"},
        {"t count", "<t=2147483647>x<t=99999>y"},
        {"unclosed table", "<table><tr><td>x<td>y<tr><td>z"},
        {"nested tables", nested},
        {"many tables", repeat("<table>", 5000)},
        {"spans", "<table><tr><td colspan=99999 rowspan=99999>a</td><td colspan=-3 rowspan=0>b</td></tr></table>"},
        {"big grid", grid},
        {"wide grid", "<table><tr>" + repeat("<td>x</td>", 5000) + "</tr><tr><td colspan=5000>y</td></tr></table>"},
        {"huge sizes", "<font size=99999999999>x</font><font size=-99999>y</font><indent size=99999>z</indent>"},
        {"quotes", "<font face='abc>x</font><a href=\"unterminated>y"},
        {"images", "<bmp width=-5 height=999999%><ilst cx=0 cy=0 index=-7 speed=-1><icon width=0>"},
        {"rule", "<hr width=99999%><hr width=-50 size=99999><hr size=0>"},
        {"han", han},
        {"entities", repeat("&amp;lt;", 3000)},
        {"empty table", "<table></table><table><tr></tr></table>"},
        {"sheet", "<span class=\"\">x</span><h1>y<h2>z"},
        {"deep table text", "<table border=99999 cellspacing=99999 cellpadding=99999><tr><td width=99999 height=99999>"
                            "x</td></tr></table>"},
    };
    Canvas canvas(300, 300);
    for (const Case& c : cases) {
        // A fresh drawer for each case, so no state carries from one case to the next.
        CHtmlDrawer d;
        d.SetWrapWidth(50);
        // The processor time of this thread: other tests running beside this one do not count.
        unsigned long long start = ThreadMilliseconds();
        SIZE s = {};
        // Each case is measured and drawn twice, first wrapped at 50 pixels and then unwrapped,
        // and the time covers both passes.
        d.Measure(canvas.dc(), c.text.c_str(), &s);
        RECT r = {0, 0, 300, 300};
        d.Draw(canvas.dc(), &r);
        d.SetWrapWidth(0);
        d.Measure(canvas.dc(), c.text.c_str(), &s);
        d.Draw(canvas.dc(), &r);
        unsigned long took = (unsigned long)(ThreadMilliseconds() - start);
        EXPECT_LT(took, 1000u) << c.name;
        // Cases over 100 ms are printed, so slow ones show up even when they pass.
        if (took > 100) printf("  %s: %lu ms\n", c.name, took);
        // The size from the unwrapped pass must not be negative in either direction.
        EXPECT_GE(s.cx, 0) << c.name;
        EXPECT_GE(s.cy, 0) << c.name;
    }
}
