#include "tabs/TabRules.h"
#include <cstring>

int NewTabPosition(int mode, BOOL placement, int current, int count, int given)
{
    int position;
    switch (mode) {
    case kNewTabAtEnd: position = placement ? current : count; break;
    case kNewTabNextToCurrent: position = placement ? current : current + 1; break;
    case kNewTabAfterCurrent: position = placement ? current + 1 : current; break;
    default: position = given; break;
    }
    // A placement on an unknown current tab (-1) would give -1, so it becomes 0.
    return position < 0 ? 0 : position;
}

int SelectionAfterInsert(BOOL selectNew, int position, int current)
{
    if (selectNew) return position;
    // For example, inserting at 2 while tab 3 is selected shifts that tab to 4.
    if (current >= 0 && position <= current) return current + 1;
    return current;
}

namespace {

const char* const kScriptOrMail[] = {"javascript:", "vbscript:", "mailto:"};

}  // namespace

BOOL HoldsScriptOrMailAddress(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    for (const char* scheme : kScriptOrMail)
        if (lower.Find(scheme) >= 0) return TRUE;
    return FALSE;
}

BOOL BeginsWithScriptOrMailAddress(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    for (const char* scheme : kScriptOrMail)
        if (strncmp(lower, scheme, strlen(scheme)) == 0) return TRUE;
    return FALSE;
}

CString CompleteSiteName(const CString& text)
{
    if (text.Find(':') >= 0) return text;
    int dot = text.Find('.');
    if (dot <= 0) return text;
    CString lower = text;
    lower.MakeLower();
    int length = lower.GetLength();
    if (length <= 4 || strncmp(lower, "www.", 4) == 0) return text;
    // Mid takes the dot and the three characters after it, so "example.com" gives ".com".
    // "example.community" passes this test and fails the next.
    CString domain = lower.Mid(dot, 4);
    if (domain != ".com" && domain != ".net" && domain != ".edu" && domain != ".org") return text;
    if (dot + 4 < length && lower.GetAt(dot + 4) != '.') return text;
    return "www." + text;
}
