// Small helpers shared by the whole program: files and folders, URL text, file names,
// menu texts, shortcuts, the clipboard and the log file. None of them keeps state between
// calls or shows a message; each reports failure by its result.
#pragma once
#include <windows.h>
#include "platform/String.h"

// ---- Files and folders ------------------------------------------------------------------

// The whole file in one zero-terminated heap buffer of file length + 1 bytes, or null when
// the file cannot be opened or read, or is empty. Free the buffer with delete[].
char* ReadWholeFile(const char* path);

// The shell's folder picker, titled with string 114. On success path receives the chosen
// folder (up to MAX_PATH characters) and TRUE is returned; FALSE when the user cancels or
// the item has no file-system path.
BOOL BrowseForFolder(HWND owner, CString& path);

// TRUE when the file or folder exists; one trailing backslash is ignored.
BOOL PathExists(const char* path);

// Creates the folder and every missing folder above it, from the outermost inward. Stops at
// the first folder that cannot be created.
void CreateDirectoryChain(const char* path);

// ---- URL text ---------------------------------------------------------------------------

// In place: every byte other than an ASCII letter or digit becomes "%XX" (upper-case hex).
// The buffer must have room for three times the text length plus one.
void PercentEncodeBuffer(char* buffer);
// Percent-encodes the ANSI bytes of text (for the "%s" search placeholder).
void PercentEncode(CString& text);
// The ANSI text in UTF-8 (by way of UTF-16); empty for an empty or unconvertible text.
CString AnsiToUtf8(const char* text);
// Converts text to UTF-8 and percent-encodes those bytes (for the "%u" search placeholder).
void Utf8PercentEncode(CString& text);
// Decodes "%XX" escapes before the first "?" or "#"; the query and fragment stay as they
// are, and "%00" is kept as text. FALSE (text untouched) when the text is empty or holds
// no "%".
BOOL UnescapeUrl(CString& url);

// "C:\a\b.htm" -> "file:///C:/a/b.htm"; anything that is not a drive path is returned as is.
CString PathToFileUrl(const char* path);
// The address one level up: "http://h/a/b.htm" -> "http://h/a/", "C:\a\" -> "C:\"; a bare
// host without "www." is moved to its "www." site ("http://n.x.com/" -> "http://www.x.com/").
CString GetParentUrl(const CString& url);
// GetParentUrl repeated (at most 100 times) until the address stops changing; text that does
// not look like an address is returned unchanged.
CString GetTopLevelUrl(const CString& url);
// "http(s)://host/" of an http or https address (also with a leading double quote); empty
// for anything else.
CString GetSiteRootUrl(const CString& url);
// TRUE when the text looks like an address: it begins with "\"http://", "\"http:",
// "http://", "file://", "https://", "www.", "ftp://", "ftp." or "res://", is "about:blank",
// or is a drive letter and ":" followed by the end, "/" or a backslash. Case-sensitive.
BOOL IsAddressText(const char* text);
// TRUE when the text begins with "javascript:", "vbscript:" or "mailto:". Case-sensitive.
BOOL BeginsWithScriptOrMailPrefix(const char* text);
// An address that begins with a double quote before "http" opens without its quotes.
CString StripAddressQuotes(const CString& text);
// TRUE when the text ends with tail, compared without case ("X.URL" ends with ".url").
bool EndsWithNoCase(const CString& text, const char* tail);

// ---- Names and menus --------------------------------------------------------------------

// TRUE when the extension (from the last ".") is one of the picture types, in any case.
BOOL IsImageFileName(const char* name);
// The URL value of an Internet shortcut (".url") file, up to 2048 bytes; empty when missing.
CString ReadInternetShortcutUrl(const char* path);

// Cuts a menu text longer than limit bytes to limit bytes (one less when that would split a
// double-byte character) and appends "...". Texts of limit bytes or fewer stay as they are.
void CutMenuTextTo(CString& text, int limit);

// ---- Shortcuts --------------------------------------------------------------------------

// Resolves a .lnk file (owner is the parent of any resolve UI) and copies the short (8.3)
// form of its target into target260, which is emptied first. COM must be initialised.
BOOL ResolveShortcutTo(HWND owner, const char* shortcutPath, char* target260);

// ---- Clipboard --------------------------------------------------------------------------

// Replaces the clipboard contents by the text (CF_TEXT). Nothing happens when the clipboard
// cannot be opened.
void SetClipboardText(const char* text);
// The CF_TEXT contents of the clipboard; empty when there are none or it cannot be opened.
CString GetClipboardText();
// The text of a CF_TEXT block: the bytes up to the first NUL inside the block, never past it.
CString TextFromAnsiBlock(const void* data, SIZE_T size);

// ---- Log file ---------------------------------------------------------------------------

// Size at which the log file is started again.
const DWORD kLogFileLimit = 11 * 1024 * 1024;

// Appends "[yyyy-mm-dd hh:mm:ss] message number\r\n" to "Zezuvezlogs.txt" in the program
// folder; message is format filled with number (one "%d"-style placeholder). FALSE when the
// line could not be written.
BOOL WriteLog(const char* format, int number);
// The same with the log file's path given.
BOOL WriteLogToFile(const char* logPath, const char* format, int number);

// TRUE for a device name of the system (CON, PRN, AUX, NUL, COM1-9 and LPT1-9), with or
// without an extension and trailing blanks, in any case: no file can take such a name.
BOOL IsReservedDeviceName(const CString& name);

// ---- Double-byte text -------------------------------------------------------------------

// A text with each single-byte character replaced by what single returns for it (a string of
// any length, empty to drop it); the double-byte characters of the code page stay as they
// are, so a trail byte is never taken for a character of its own.
CString MapSingleByteChars(const CString& text, const char* (*single)(unsigned char c, char own[2]));

// The first bytes of text that fit into limit bytes, never splitting a double-byte character
// (a character whose two bytes would not both fit is left out whole); the text itself when it
// fits, empty for a limit of 0 or less. Stops at a null byte inside the text.
CString CutToBytes(const CString& text, int limit);

// Text bound for a profile value (page titles among them): carriage returns, line feeds and
// every other control character are removed, so that it can add no line or section.
CString CleanProfileText(const CString& text);

// Page text as one argument of a command line: in double quotes, any double quote inside as
// "%22".
CString QuotedUrlArgument(const CString& text);
