// The arithmetic of the history panel's URL-history mode: which site an address belongs to,
// which period a visit day falls in and where that period stands, and a page's text.
// Times are local seconds counted from 1601-01-01 (a Monday), as FILETIME counts them.
#pragma once
#include "platform/Afx.h"

const LONGLONG kSecondsPerDay = 86400;

// Local seconds of a local FILETIME, and the local midnight that begins their day.
LONGLONG LocalSeconds(const FILETIME& local);
inline LONGLONG DayStart(LONGLONG seconds) { return seconds - seconds % kSecondsPerDay; }
// The weekday of a moment: 0 = Sunday ... 6 = Saturday.
inline int WeekdayOf(LONGLONG seconds) { return (int)((seconds / kSecondsPerDay + 1) % 7); }

// Local midnight of the Monday of the week that the weekday number (1 = Sunday ... 7 =
// Saturday) gives for the moment now.
LONGLONG HistoryWeekStart(LONGLONG now, int todayNumber);

// The site that an address is listed under: the host of an "https", "http:" or "ftp:/"
// address (the first five characters compared case-sensitively), or localName for a "file:"
// address. FALSE for every other address.
BOOL HistorySiteOf(const char* url, const char* localName, CString& site);

// The period of a visit day: its sort key and its text, which is the week count followed by
// string 156 when weeks is above 1, else string textId.
struct HistoryPeriod
{
    int key;
    UINT textId;
    int weeks;
};
HistoryPeriod HistoryPeriodOf(LONGLONG day, LONGLONG weekStart, int todayNumber);

// The text of a page item: its title, else the part of the address after its last "/".
CString HistoryPageText(const char* title, const char* url);

// Today's weekday number recovered from the key of the period item that reads "today".
inline int WeekdayNumberFromKey(int key) { return key == -1 ? 1 : key + 9; }
