// HTML drawer benchmark: a tip of about 20 KB (ASCII and Chinese text, b/i/u/font tags,
// entities, line breaks, tabs and one small table) measured at a wrap width of 412 pixels and
// drawn into a memory DIB, beside DrawText of the same plain text (DT_WORDBREAK, DT_CALCRECT
// then drawing) at 412 pixels in the same font. Prints the milliseconds of each and their
// ratio (goal: the drawer within 5 times DrawText).
#include "html/HtmlDrawer.h"
#include <cstdio>
#include <string>
#include "TestSupport.h"

namespace {

// The tip and the same words as plain text.
void BuildTip(std::string& html, std::string& plain)
{
    static const char* const kAscii[] = {
        "The quick brown fox jumps over the lazy dog, again and again.",
        "Tabs keep their pages: press Ctrl+T for a new one, Ctrl+W to close it!",
        "Favorites, history and groups are one click away; try the side bar.",
    };
    static const char* const kChinese[] = {
        "这是一个用于测试的中文段落，包含标点符号和较长的句子。",
        "浏览器的标签页可以拖动排序，也可以在新窗口中打开。",
    };
    html = "<font face=Tahoma>";
    int k = 0;
    while (html.size() < 20000) {
        const char* a = kAscii[k % 3];
        const char* c = kChinese[k % 2];
        switch (k % 6) {
        case 0: html += std::string("<b>") + a + "</b> "; break;
        case 1: html += std::string("<i>") + a + "</i> &amp; "; plain += "& "; break;
        case 2: html += std::string("<u>") + c + "</u> "; break;
        case 3: html += std::string("<font color=#336699>") + a + "</font><br>"; break;
        case 4: html += std::string("<t>") + c + " &lt;ok&gt; "; plain += "\t<ok> "; break;
        default: html += std::string(a) + " " + c + "<br>"; break;
        }
        plain += (k % 6 == 2 || k % 6 == 4) ? c : a;
        if (k % 6 == 5) plain += std::string(" ") + c;
        plain += (k % 6 == 3 || k % 6 == 5) ? "\r\n" : " ";
        if (k == 60) {
            html += "</font><table border=1><tr><td><font face=Tahoma>Name</font></td><td><font face=Tahoma>"
                    "Value</font></td></tr><tr><td><font face=Tahoma>Pages</font></td><td><font face=Tahoma>"
                    "42</font></td></tr></table><font face=Tahoma>";
            plain += "Name Value\r\nPages 42\r\n";
        }
        ++k;
    }
    html += "</font>";
}

}  // namespace

int main()
{
    std::string html, plain;
    BuildTip(html, plain);

    const int width = 412, height = 4000;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);

    // The font the drawer takes for "<font face=Tahoma>": the body's 10pt with the status font's
    // weight.
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    LOGFONTA lf = {};
    lf.lfHeight = 10 * GetDeviceCaps(dc, LOGPIXELSY) / 72;
    lf.lfWeight = ncm.lfStatusFont.lfWeight ? ncm.lfStatusFont.lfWeight : 400;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirectA(&lf);

    const int rounds = 20;
    CHtmlDrawer drawer;
    drawer.SetWrapWidth(width);
    SIZE size = {};
    // One round each first, so that neither side pays for first-use costs.
    drawer.Measure(dc, html.c_str(), &size);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT calc = {0, 0, width, 0};
    DrawTextA(dc, plain.c_str(), (int)plain.size(), &calc, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, oldFont);

    double t0 = plenqtest::NowMs();
    for (int i = 0; i < rounds; ++i) {
        drawer.Measure(dc, html.c_str(), &size);
        RECT r = {0, 0, size.cx, size.cy};
        drawer.Draw(dc, &r);
    }
    double htmlMs = (plenqtest::NowMs() - t0) / rounds;

    oldFont = SelectObject(dc, font);
    t0 = plenqtest::NowMs();
    for (int i = 0; i < rounds; ++i) {
        RECT r = {0, 0, width, 0};
        DrawTextA(dc, plain.c_str(), (int)plain.size(), &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        DrawTextA(dc, plain.c_str(), (int)plain.size(), &r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        calc = r;
    }
    double textMs = (plenqtest::NowMs() - t0) / rounds;
    SelectObject(dc, oldFont);

    printf("bench_html: %u bytes of markup, %u bytes of plain text, wrap width %d\n", (unsigned)html.size(),
           (unsigned)plain.size(), width);
    printf("  HTML drawer (measure + draw): %.2f ms, %ld x %ld\n", htmlMs, size.cx, size.cy);
    printf("  DrawText (calc + draw):       %.2f ms, %ld x %ld\n", textMs, calc.right - calc.left,
           calc.bottom - calc.top);
    double ratio = textMs > 0 ? htmlMs / textMs : 0;
    printf("  ratio %.2f (goal: within 5) %s\n", ratio, ratio <= 5.0 ? "ok" : "OVER GOAL");

    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(dib);
    DeleteDC(dc);
    return 0;
}
