// The popup, URL and content filters: the lists of "Filter.ini" and their reader and writer,
// the tables built from the URL lists, and the scripts run in pages. The part that owns them
// (the tests that the views and the namespace handler ask, the switches, commands and
// dialogs) is filter/FiltersPart.h.
#pragma once
#include "platform/Afx.h"
#include "filter/FilterMatch.h"

// Kinds of a blocked item's log line (CFilters::LogBlockedItem).
enum BlockedItemKind
{
    kBlockedAutoPopup = 0,  // "Auto Popup Filter => "
    kBlockedByList = 2,     // "User List  Filter => "
    kBlockedDialog = 3,     // "对话框过滤器 => "
};
// Kinds of the collector's output lines written by the filters.
const int kCollectorFilterLine = 11;
const int kCollectorContentFilterLine = 15;

// The bits of EnableFilter: the filters that the master switch turns on.
enum FilterBits
{
    kFilterPopup = 1,
    kFilterContent = 2,
    kFilterDialog = 4,
    kFilterFlying = 8,
};

// The four lists of "Filter.ini", in file order.
struct FilterLists
{
    CStringList m_popFilter;      // [PopFilter] pop1, pop2 ...
    CStringList m_popUnFilter;    // [PopUnFilter]
    CStringArray m_urlFilter;     // [UrlFilter] url1, url2 ...
    CStringArray m_urlUnFilter;   // [UrlUnFilter]
    int m_bUrlFilterRebuild = 0;  // the URL lists changed since the tables were built
};

// Reads the four lists of filterIni (emptied first; each section up to its first gap) and
// marks the URL tables for rebuilding.
void ReadFilterLists(const char* filterIni, FilterLists& lists);

// The URL tables built from UrlFilter and UrlUnFilter.
struct UrlFilterTables
{
    CUrlFilterTable filter;
    CUrlFilterTable exception;
};

// The two page scripts: the flying-advertisement killer (its language and code) and the
// advertisement-removal script.
extern CString g_strKillFlyingLanguage;
extern CString g_strKillFlyingScript;
extern CString g_strKillTagScript;

// A text on its way into a filter list: line breaks and other control characters removed,
// trimmed at both ends. Empty means it is not taken.
CString CleanFilterEntry(const CString& text);

// Writes the popup sections (which == 0) or the URL sections (1) of filterIni from the lists
// given: each section is deleted and written again as "pop1" ... or "url1" .... One writer
// runs at a time.
void WriteFilterSections(const char* filterIni, int which, const CStringList& popFilter,
                         const CStringList& popUnFilter, const CStringArray& urlFilter,
                         const CStringArray& urlUnFilter);

// The script of the advertisement-removal: empty when killBlank is off; "$AD" stands for
// blankContent.
CString MakeKillTagScript(int killBlank, const CString& blankContent);

