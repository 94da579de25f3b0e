/*
 * Plain string rules the tab view uses: prefix tests, rewriting an address through a web proxy
 * template, the address to reload from an error page, the auto-scroll timer intervals and which
 * link texts count as openable. The functions keep no state and work only on their arguments.
 */
#include "view/ViewNavRules.h"
#include <string.h>

// Case-sensitive. An empty prefix always matches.
BOOL TextBeginsWith(const CString& text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

namespace {

// The position of the template's placeholder ("%s", else "%S") when it lies after the first
// character; -1 when the template has none there.
int PlaceholderPos(const CString& proxyTemplate, bool* encoded)
{
    // A placeholder at position 0 does not count. %s is searched first, so a template holding both
    // uses %s.
    int pos = proxyTemplate.Find("%s");
    if (pos > 0) {
        *encoded = true;
        return pos;
    }
    *encoded = false;
    pos = proxyTemplate.Find("%S");
    return pos > 0 ? pos : -1;
}

}  // namespace

BOOL IsWebProxyCandidate(const CString& address, const CString& proxyTemplate)
{
    if (!TextBeginsWith(address, "http") && !TextBeginsWith(address, "www.")) return FALSE;
    if (proxyTemplate.IsEmpty()) return FALSE;
    // An address already holding the whole template, or the template's text before its
    // placeholder, counts as proxied.
    if (address.Find(proxyTemplate) >= 0) return FALSE;
    // A proxied address holds the template's text up to the placeholder, not the template.
    bool encoded = false;
    int pos = PlaceholderPos(proxyTemplate, &encoded);
    if (pos > 0 && address.Find(proxyTemplate.Left(pos)) >= 0) return FALSE;
    return TRUE;
}

CString ApplyWebProxyTemplate(const CString& proxyTemplate, const CString& address)
{
    CString url = address;
    if (TextBeginsWith(url, "www.")) url = "http://" + url;
    bool encoded = false;
    int pos = PlaceholderPos(proxyTemplate, &encoded);
    // Without a placeholder the address is appended to the template.
    if (pos < 0) return proxyTemplate + url;
    CString result = proxyTemplate;
    if (encoded) {
        url.Replace(":", "%3A");
        url.Replace("/", "%2F");
        result.Replace("%s", url);
    } else {
        result.Replace("%S", url);
    }
    return result;
}

CString ErrorPageReloadAddress(const CString& text)
{
    CString result = text;
    int hash = text.Find('#');
    // Takes the text after the first #, unless that # is the first character.
    if (hash > 0) result = text.Mid(hash + 1);
    if (TextBeginsWith(result, "file:")) {
        result.Replace('\\', '/');
        if (result.Find("file:///") < 0) result.Replace("file://", "file:///");
    }
    return result;
}

int AutoScrollInterval(int speed, double factor)
{
    if (speed == 0) return 0;
    // Falls with the square of the speed. With factor 1.0: speed 1 gives 100 ms, 2 gives 25, 3
    // gives 11.
    return (int)(factor * 100 / (speed * speed));
}

int MouseBandInterval(POINT cursor, int width, int height, int barWidth, int arrowHeight)
{
    const int band = height - arrowHeight;
    // Only a cursor in the vertical scrollbar strip, below the top edge and above the bottom
    // arrow, gets a speed. Anywhere else gives the idle interval.
    if (cursor.x > width || cursor.x < width - barWidth || cursor.y > band || cursor.y <= 0 || band <= 0)
        return kMouseSpeedIdleInterval;
    // The lower the cursor, the shorter the interval. With a band of 500, y 1 gives 101 - 0 = 101,
    // and y 500 gives 1.
    return 101 - cursor.y * 100 / band;
}

BOOL IsOpenableLink(const CString& link)
{
    // A link is openable when it starts with one of these prefixes. Some of them begin with a
    // quote.
    static const char* const kPrefixes[] = {"\"http://", "\"http:", "http://", "file://",     "https://",
                                            "www.",      "ftp://", "ftp.",    "res://",      "javascript:",
                                            "vbscript:", "mailto:"};
    for (const char* prefix : kPrefixes)
        if (TextBeginsWith(link, prefix)) return TRUE;
    if (link == "about:blank") return TRUE;
    // A drive path: "C:", "C:/..." or "C:\...".
    if (link.GetLength() >= 2 && link[1] == ':') {
        if (link.GetLength() == 2) return TRUE;
        char third = link[2];
        return third == '/' || third == '\\';
    }
    return FALSE;
}
