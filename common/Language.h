// Texts from the language file, with the built-in resources as fallback.
//
// A language file is an INI-style text read whole into memory (lines end with CR LF). A
// section is "[name]" and ends at the next "]" directly followed by a carriage return; a
// value is a line "key=value" inside it, the key at the start of the line, matched exactly.
// In string and dialog texts the two characters "\r" and "\n" stand for carriage return and
// line feed; in menu texts "\t" stands for a tab. Popup items of menus are keyed by their
// position path: "X2" for the third popup of the top level, "X2X0" for the first popup in it.
#pragma once
#include "platform/Afx.h"

// Frees the current language text; while the language-loaded flag is set, reads the file
// whole and keeps it; clears the flag when the file cannot be read or is empty.
void LoadLanguageFile(const char* path);
// Texts come from the language file (the application's m_bLangLoaded).
extern int g_bLangLoaded;
// Frees the language text (the main window does it when it is destroyed).
void FreeLanguageText();

// Looks up a value of the language text. out must hold maxLength + 1 bytes; it receives the
// value cut to maxLength bytes (never in the middle of a double-byte character). When the
// value is missing or empty, out receives the default text (cut the same way) or becomes
// empty without one. Returns the length of what out received: 0 means "not found".
int GetLangValue(const char* section, const char* key, const char* defaultText, char* out, int maxLength);

// The text of a string id: from [StringTable] when a language file is loaded and has a value
// for the id (up to 512 bytes, "\r" and "\n" escapes replaced), else the built-in string.
// FALSE when neither exists (out is then empty).
BOOL LoadLangString(CString& out, UINT id);

// Sets the caption and the control texts of a dialog from its section ("Dialog" + name):
// "Caption", the control ids above 9 from the section, ids 9 and below (OK, Cancel ...)
// from [StringGeneral]. A value that begins with "\n" fills a combo box with the items
// between the "\n" escapes. Controls without a value keep their text. Nothing changes while
// no language file is loaded.
void TranslateDialog(HWND dialog, const char* section);
inline void TranslateDialog(CWnd* dialog, const char* section) { TranslateDialog(dialog ? dialog->m_hWnd : nullptr, section); }

// A message box whose text is string id (see LoadLangString).
int LangMessageBox(UINT id, UINT type = MB_OK, UINT help = 0);
// A message box with a fixed text.
int ShowMessageBox(const char* text, UINT type = MB_OK, UINT help = 0);
