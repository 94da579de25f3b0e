/*
 * Pure rules for page events: cutting tab texts, picking out the control's status texts, spotting
 * the error page's title, finding a typed-address title key, turning progress numbers into
 * percentages and choosing the automatic-scroll timer's step. None of them keeps state, so they
 * can be called in any order.
 */
#include "view/PageText.h"

namespace {

// Compares only the prefix's bytes; a shorter text stops at its terminator and so never matches.
bool BeginsWith(const CString& text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// The host of an address: after "://" up to the first "/", "?", "#" or ":".
CString ServerOf(const CString& url)
{
    int start = url.Find("://");
    if (start < 0) return CString();
    CString rest = url.Mid(start + 3);
    int end = rest.FindOneOf("/?#:");
    return end < 0 ? rest : rest.Left(end);
}

}  // namespace

CString CutTabText(const CString& text, int maxBytes)
{
    if (maxBytes < 0) maxBytes = 0;
    if (text.GetLength() <= maxBytes) return text;
    int cut = maxBytes;
    // A cut that IsCharBoundary rejects drops one more byte, so the result can be one byte shorter
    // than maxBytes.
    if (!IsCharBoundary(text, cut)) --cut;
    return text.Left(cut);
}

BOOL IsControlStatusText(const CString& text)
{
    static const char* const kBeginnings[] = {"Shortcut", "正在", "完成", "完毕", "Wait", "Start", "Open",
                                              "Connect", "Find", "download", "Web", "about:"};
    static const char* const kAnywhere[] = {"的快捷方式", "地址已", "项剩余", "remain"};
    static const char* const kAddressMarks[] = {"://", "mailto:", "javascript:"};
    if (text == "Done") return TRUE;
    for (const char* b : kBeginnings)
        if (BeginsWith(text, b)) return TRUE;
    for (const char* a : kAnywhere)
        if (text.Find(a) >= 0) return TRUE;
    for (const char* m : kAddressMarks) {
        int at = text.Find(m);
        if (at >= 0 && at < 10) return TRUE;
    }
    return FALSE;
}

BOOL IsErrorPageTitle(const CString& title)
{
    return BeginsWith(title, "http://") && title.Find("无法显示", 1) >= 1;
}

CString TypedUrlTitleKey(const CString& url, const CMapStringToString& titles)
{
    CString stored;
    CString server = ServerOf(url);
    if (server.IsEmpty()) return CString();
    if (!BeginsWith(server, "www.")) {
        CString key = "http://" + server;
        if (titles.Lookup(key, stored)) return key;
        if (titles.Lookup(url, stored)) return url;
        return CString();
    }
    if (titles.Lookup(url, stored)) return url;
    CString key = url.Mid(11);
    if (key.GetLength() > 0 && key[key.GetLength() - 1] == '/') key = key.Left(key.GetLength() - 1);
    key = "http://" + key;
    return titles.Lookup(key, stored) ? key : CString();
}

int ProgressPercent(long progress, long progressMax)
{
    // Dividing by progressMax / 100 needs a maximum of at least 100. For example, 50 of 200 gives
    // 50 / 2 = 25; progress past the maximum is held at 100.
    if (progressMax < 1 || progress < 0 || progressMax / 100 < 1) return -10;
    long percent = progress / (progressMax / 100);
    return percent > 100 ? 100 : (int)percent;
}

ScrollTimerStep DecideScrollTimer(bool scrolls, bool running, int progress, int speed, bool waitForLoad)
{
    if (!scrolls) return kScrollTimerKeep;
    // A running timer pauses only for progress 1 to 19. A stopped one treats 100 or any negative
    // state, including -10, as complete.
    if (running) return progress >= 1 && progress <= 19 ? kScrollTimerStop : kScrollTimerKeep;
    const bool complete = progress == 100 || progress < 0;
    return speed != 0 && (complete || !waitForLoad) ? kScrollTimerStart : kScrollTimerKeep;
}
