// The collector's rules, free of windows: which lines are kept, how a line reads, where it
// goes in a page's file, what the caret's line opens, and the names of dropped pictures.
#pragma once
#include "platform/Afx.h"

struct CFrameOptions;

// The line kinds of the collector's lines: 0 the text page; the others the output page.
const int kCollectorTextLine = 0;
const int kCollectorPopupLine = 11;       // OutputSaveFilter
const int kCollectorSavedPageLine = 12;   // OutputSavePage
const int kCollectorSavedImageLine = 13;  // OutputSaveImg
const int kCollectorSavedTextLine = 14;   // OutputSaveText
const int kCollectorUrlFilterLine = 15;   // OutputSaveUrlFilter
// A page holds at most this many characters.
const int kCollectorPageLimit = 0x100000;

// FALSE when the kind's switch is off (kinds without a switch are always on).
BOOL IsCollectorKindOn(int kind, const CFrameOptions& options);
// The line for text: with the time, "[MM/DD-hh:mm:ss] " before it (on a line of its own for
// the text page); an output-page line has its control characters as blanks, so that it stays
// one line. The line ends with CR LF.
CString ComposeCollectorLine(const CString& text, int kind, BOOL withTime, const SYSTEMTIME& now);
// The page's text with the line at its start, or at its end with bottom.
CString InsertCollectorLine(const CString& page, const CString& line, BOOL bottom);

// The file of a page (0 text, 1 output, 2 script) in the user-data folder.
CString CollectorFileName(int page);
// Writes text as the file's whole content through a temporary file and one replacing move;
// FALSE when it could not (the file then stays as it was).
BOOL ReplaceFileContent(const CString& path, const CString& text);

// What the caret's line opens: with " => " and no " <= ", the text after " => "; with both,
// the text after " <= " when the caret (a byte column of the line) stands after the whole
// " <= ", else the
// text between them; without " => ", the line. Trimmed.
CString CaretLineTarget(const CString& line, int caretColumn);

// A dropped file's name without its bracketed part: the text before the last "[" and the
// text after the last "]", when that "[" comes before that "]".
CString StripBracketedName(const CString& name);
// The first free name in folder: name, then name "[1]", "[2]" ... before the extension.
CString FreeImagePath(const CString& folder, const CString& name);
