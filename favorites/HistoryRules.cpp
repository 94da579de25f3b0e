/*
 * Converts local FILETIMEs to whole seconds and, from them, works out a visit's site, its period
 * relative to the current week and a page's text, which the history panel's URL-history mode uses
 * to file entries.
 */
#include "favorites/HistoryRules.h"
#include "res/history_res.h"
#include <cstring>

LONGLONG LocalSeconds(const FILETIME& local)
{
    ULARGE_INTEGER v;
    v.LowPart = local.dwLowDateTime;
    v.HighPart = local.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so dividing by ten million gives seconds.
    return (LONGLONG)(v.QuadPart / 10000000ULL);
}

LONGLONG HistoryWeekStart(LONGLONG now, int todayNumber)
{
    // Sunday (1) counts as day 8, so it belongs to the week that began six days before it;
    // Wednesday (4) goes back two days.
    int d = todayNumber == 1 ? 8 : todayNumber;
    return DayStart(now - (LONGLONG)(d - 2) * kSecondsPerDay);
}

BOOL HistorySiteOf(const char* url, const char* localName, CString& site)
{
    site.Empty();
    if (!url) return FALSE;
    size_t length = strlen(url);
    size_t skip;
    if (!strncmp(url, "https", 5)) {
        skip = 8;
    } else if (!strncmp(url, "http:", 5)) {
        skip = 7;
    } else if (!strncmp(url, "ftp:/", 5)) {
        skip = 6;
    } else if (!strncmp(url, "file:", 5)) {
        site = localName ? localName : "";
        return TRUE;
    } else {
        return FALSE;
    }
    CString host = length > skip ? CString(url + skip) : CString();
    int slash = host.Find('/');
    if (slash > 0) host = host.Left(slash);
    site = host;
    return TRUE;
}

HistoryPeriod HistoryPeriodOf(LONGLONG day, LONGLONG weekStart, int todayNumber)
{
    if (day < weekStart) {
        LONGLONG n = (weekStart - day) / kSecondsPerDay;
        // Weeks are rounded up: a day 3 days before the Monday gives t 1 (key -8), and one 10 days
        // before gives t 2 (key -9).
        int t = (int)((n + 6) / 7);
        if (t > 1) return {-7 - t, IDS_WEEKS_AGO, t};
        if (t == 1) return {-8, IDS_LAST_WEEK, 1};
    }
    int v = WeekdayOf(day);
    HistoryPeriod p;
    // This week's days sort from Monday -7 to Sunday -1, above every earlier week.
    p.key = v == 0 ? -1 : v - 8;
    p.textId = v + 1 == todayNumber ? IDS_TODAY : IDS_WEEKDAY_SUNDAY + v;
    p.weeks = 0;
    return p;
}

CString HistoryPageText(const char* title, const char* url)
{
    if (title && *title) return title;
    CString address = url ? url : "";
    int slash = address.ReverseFind('/');
    return slash < 0 ? address : address.Mid(slash + 1);
}
