// Tag editor benchmark: the six scans of a saved page's resources (three reading scans, three
// rewriting scans that change the src, background and href values they find) over a 5 MB page
// of 20,000 tags, beside six raw passes over the same file (read it, find every "<" with
// memchr, write it back). Goal: at most 2x.
#include "platform/Afx.h"
#include "TestSupport.h"
#include "view/HtmlTagEditor.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace plenqtest;

namespace {

const int kTags = 20000;
const size_t kPageBytes = 5 * 1024 * 1024;
const int kRuns = 3;

// A page of kTags tags of the kinds the scans look for (and others), with text between them
// that brings it to kPageBytes.
std::string MakePage()
{
    static const char* const kTagTexts[] = {
        "<img src=\"http://h.test/i/a%d.gif\" width=10>",
        "<td background='b%d.png' class=x>",
        "<script src=/s/%d.js></script>",
        "<link rel=stylesheet href=\"/c/%d.css\">",
        "<p class=\"t%d\">",
        "<!-- note %d -->",
        "<a href=\"/page%d.htm\">",
        "<table background=\"t%d.jpg\">",
    };
    const size_t kinds = sizeof kTagTexts / sizeof kTagTexts[0];
    std::string page = "<html><body background=\"bg.gif\">\n";
    size_t filler = kPageBytes / kTags;
    char tag[256];
    for (int i = 0; i < kTags; ++i) {
        snprintf(tag, sizeof tag, kTagTexts[(size_t)i % kinds], i);
        page += tag;
        size_t room = filler > strlen(tag) ? filler - strlen(tag) : 1;
        for (size_t k = 0; k < room; ++k) page += (char)(k % 64 == 63 ? '\n' : 'a' + (char)(k % 26));
    }
    page += "</body></html>\n";
    return page;
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

// One raw pass: read the file, find every "<", write it back.
size_t RawPass(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
    size_t found = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (p = (const char*)memchr(p, '<', (size_t)(end - p))) != nullptr) {
        ++found;
        ++p;
    }
    WriteWhole(path, text);
    return found;
}

// The three reading scans and three rewriting scans of a saved page.
int SixScans(const std::string& path)
{
    static const char* const kRead1[] = {"input", "script", nullptr};
    static const char* const kRead2[] = {"table", "tr", "td", nullptr};
    static const char* const kRead3[] = {"link", nullptr};
    static const char* const kWrite1[] = {"img", "input", "script", "image", nullptr};
    static const char* const kWrite2[] = {"body", "table", "tr", "td", nullptr};
    static const char* const kWrite3[] = {"link", nullptr};
    struct Scan { const char* const* names; const char* attribute; BOOL write; };
    const Scan scans[] = {{kRead1, "src", FALSE},     {kRead2, "background", FALSE}, {kRead3, "href", FALSE},
                          {kWrite1, "src", TRUE},     {kWrite2, "background", TRUE}, {kWrite3, "href", TRUE}};
    int changed = 0;
    bool first = true;
    for (const Scan& scan : scans) {
        CHtmlTagEditor editor;
        if (!editor.Load(path.c_str(), scan.write)) return -1;
        if (scan.write && first) {
            editor.Prepend("<!--Download from http://h.test/ -->\n");
            first = false;
        }
        while (editor.NextTag(scan.names)) {
            CString value = editor.GetAttribute(scan.attribute);
            if (scan.write && !value.IsEmpty() && editor.SetAttribute(scan.attribute, "page_files/x")) ++changed;
        }
        editor.Close();
    }
    return changed;
}

}  // namespace

int main()
{
    TempFolder dir("plenq_tagedit");
    std::string page = MakePage();
    std::string rawPath = dir.Path() + "raw.htm";
    std::string scanPath = dir.Path() + "scan.htm";
    double raw = 1e9, scans = 1e9;
    size_t found = 0;
    int changed = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (!WriteWhole(rawPath, page) || !WriteWhole(scanPath, page)) return 1;
        double t0 = NowMs();
        for (int i = 0; i < 6; ++i) found = RawPass(rawPath);
        raw = std::min(raw, NowMs() - t0);
        t0 = NowMs();
        changed = SixScans(scanPath);
        scans = std::min(scans, NowMs() - t0);
        if (changed < 0) return 1;
    }
    double ratio = scans / raw;
    printf("Tag editor: six scans of a %.1f MB page of %d tags (%d values changed)\n",
           page.size() / 1048576.0, kTags, changed);
    printf("%-32s %10.1f ms\n", "six scans (CHtmlTagEditor)", scans);
    printf("%-32s %10.1f ms   (%zu '<' a pass)\n", "six raw passes (read, memchr, write)", raw, found);
    printf("Goal: at most 2x the raw passes: %.2fx (%s)\n", ratio, ratio <= 2.0 ? "met" : "missed");
    return 0;
}
