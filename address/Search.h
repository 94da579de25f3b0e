// Searching: the search box and its strip of engine buttons, the engine menus, the search
// command with its modes, and the quick keys F2 to F12. The part's handlers are in
// address/SearchCommands.cpp; the text rules they use are here, free of windows.
#pragma once
#include <vector>
#include "platform/Afx.h"
#include "res/search_res.h"
#include "gesture/DragActions.h"  // g_strPageText
#include "common/RunState.h"      // g_nSearchTextSource

namespace SearchCommand {
const UINT kSearch = ID_SEARCH;
const int kMaxEngines = 512;           // no engine id past the ends of the two ranges
}  // namespace SearchCommand

// Runs the dialogs of the search commands (modally); a test may put its own runner here.
typedef INT_PTR (*SearchDialogRunner)(CDialog& dialog);
extern SearchDialogRunner g_pfnRunSearchDialog;

// The host of the built-in search and its template (path "/s?wd=%s").
extern const char kDefaultSearchHost[];
CString DefaultSearchTemplate();

// Splits text at every "|" that is not the second byte of a double-byte character. The
// pieces keep their blanks; a text without "|" gives one piece.
std::vector<CString> SplitAtBars(const CString& text);

// The number of characters of text (a double-byte character counts one).
int CountCharacters(const CString& text);

// The addresses a search of text with a template opens, in order: the template trimmed;
// without "|" the template filled once (FillSearchTemplate: "%u" takes the UTF-8 bytes,
// otherwise "%s" the system code page's, every byte but a letter or digit escaped); with
// "|" each trimmed piece longer than two characters, filled on its own.
std::vector<CString> BuildSearchUrls(const CString& text, const CString& templ);

// The pages of a quick key that joins several by "|": each piece trimmed, empty ones left out.
std::vector<CString> SplitQuickKeyPages(const CString& text);

// The engine dialog's test of a path: it holds "%s" or "%u".
BOOL HasKeywordPlaceholder(const CString& path);
