// The lists of pages kept in the user-data folder: the open tabs (Visiting.ini, and
// LastVisit.ini at exit) and the recently closed pages (LastClose.ini).
//
// A list is taken on the user-interface thread (it reads tabs and the undo-close ring, which
// change there) and written, often on a worker, as a whole new file that replaces the old one
// in one step: a killed process leaves the old list or the new one, never a part. Writers take
// turns, and a list taken earlier never replaces one taken later.
#pragma once
#include "platform/Afx.h"
#include "session/Sessions.h"
#include <vector>

// One page of a list.
struct SessionPage
{
    int nState = 0;   // the tab's state icon (open tabs only)
    CString strName;  // title (or the tab's fixed name)
    CString strUrl;
};

// A list ready to be written.
struct SessionFileSnapshot
{
    CString strFile;
    BOOL bClosedPages = FALSE;  // section LastClose (name, url) instead of LastVisit (state, name, url)
    std::vector<SessionPage> pages;
    LONG nSequence = 0;         // when it was taken; later lists win
};

// The sessions' name for the open tabs' list.
struct CSessions::OpenTabsSnapshot : public SessionFileSnapshot
{
};

// At most this many entries in LastClose.ini.
const int kMaxClosedPages = 34;

// The order stamp for a list taken now.
LONG NextSessionSequence();

// The whole text of a list's file: the section and its keys numbered 0, 1, 2 ... in order.
CString ComposeSessionFile(const SessionFileSnapshot& snapshot);

// Writes text as the whole new content of path: a temporary file beside it is written and
// flushed, then moved over path in one step. FALSE (path untouched) when any step fails.
BOOL ReplaceFileText(const char* path, const CString& text);

// Writes a list, one writer at a time; a list older than the last one written to the same
// file is dropped. TRUE when the file holds this list or a newer one.
BOOL WriteSessionSnapshot(const SessionFileSnapshot& snapshot);

// What LastClose.ini keeps: the closed pages (oldest first), then the open tabs as the
// newest; each address once (compared with case), none of 7 characters or fewer nor
// "about:blank"; of more than kMaxClosedPages the oldest are dropped. A page without a
// title is named by its address (a reader stops at the first empty name).
std::vector<SessionPage> ComposeClosedPages(const std::vector<SessionPage>& closed,
                                            const std::vector<SessionPage>& tabs);

// An address worth keeping in a list: longer than 7 characters and not "about:blank".
BOOL IsSessionAddress(const CString& url);
