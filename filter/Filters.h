// The popup, URL and content filters: the tables built from the URL lists, the tests that
// the views, the page scripting object and the namespace handler ask, the scripts run in
// pages, and the writer of "Filter.ini". The frame's side (switches, commands, dialogs) is
// the filters' part, filter/FiltersPart.h.
#pragma once
#include "platform/Afx.h"
#include "filter/FilterMatch.h"
#include "view/FrameCallbacks.h"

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

// The URL tables, process-wide, read and rebuilt under the frame's tab lock.
struct UrlFilterTables
{
    CUrlFilterTable filter;
    CUrlFilterTable exception;
};
extern UrlFilterTables g_urlFilterTables;

// The two page scripts: the flying-advertisement killer (its language and code) and the
// advertisement-removal script.
extern CString g_strKillFlyingLanguage;
extern CString g_strKillFlyingScript;
extern CString g_strKillTagScript;

// The popup lists of the frame (IsPopupBlocked and IsPopupNotExcepted) are declared for the
// views in view/FrameCallbacks.h; without a frame nothing is blocked or excepted.
// The URL tables: TRUE when the address (compared as given) is in the exact filter set or
// matches the wildcard filter array, and IsUrlNotExcepted holds. Each test holds the tab
// lock. FALSE without a frame.
BOOL IsUrlBlocked(const char* address);
BOOL IsUrlNotExcepted(const char* address);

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

