// Drag actions: a link, a text or a picture dragged inside a page and dropped on it runs the
// action that the drag's direction chooses. The page drop target (gesture/PageDropTarget.*)
// decides what was dropped; the frame's executors, openers and drag commands
// (gesture/DragActions.cpp) act on what the last drag action left here.
//
// The rules below are free of windows so that they can be checked on their own.
#pragma once
#include "platform/Afx.h"

struct CFrameOptions;

// ---- The drag action state (process-wide; read by the drag commands after a menu closes) ----
enum DragKind
{
    kDragNone = 0,
    kDragImage = 1,
    kDragLink = 2,
    kDragText = 3,
};
// The dragged address and kind.
extern CString g_strDragAddress;
extern int g_nDragKind;
// The text last selected or dragged in a page; the drag actions keep it. The searches take it
// as their page text (address/Search.h), so that the engine items of the text menu search it.
extern CString g_strPageText;

// ---- Direction and dispatch ------------------------------------------------------------------
enum DragDirection
{
    kDirRight = 0,
    kDirLeft,
    kDirDown,
    kDirUp,
};
// The direction of a drop (dx, dy) away from the press point; right when it is none of the
// others (also a drop on the press point).
DragDirection GetDragDirection(int dx, int dy);

// What a drop runs.
enum DropExecutor
{
    kDropNothing = 0,
    kDropCollector,     // the data goes to the collector
    kDropRefused,       // the drop answers E_INVALIDARG
    kDropImageAction,   // RunImageDragAction(value)
    kDropLinkAction,    // RunLinkDragAction(value, text, title)
    kDropTextAction,    // RunTextDragAction(value, text)
    kDropOutsideImage,  // the collector, then the text action 3
};
struct DropChoice
{
    DropExecutor executor = kDropNothing;
    int nValue = 0;
};
// The choice for a drop of kind (image, link or text) from outside or from the page, in a
// direction, by the options' Img/Link/Text values.
DropChoice ChooseDropAction(int kind, BOOL outside, DragDirection direction, const CFrameOptions& options);

// ---- Drag data ----------------------------------------------------------------------------
// The text of a CF_TEXT block: the bytes up to the first NUL inside the block, never past it.
CString TextFromAnsiBlock(const void* data, SIZE_T size);
// The text of a CF_UNICODETEXT block in the system code page, read within the block.
CString TextFromUnicodeBlock(const void* data, SIZE_T size);
// The title a "FileGroupDescriptor" block gives a dropped link: its first file name without
// the last four characters (the ".url"). Empty when the block has no entry, its first entry
// does not lie inside the block, or the name has fewer than four characters.
CString TitleFromFileGroupDescriptor(const void* data, SIZE_T size);

// The first file of a CF_HDROP block (at most 1024 characters), read within the block; empty
// when its list does not start inside the block.
CString FirstDroppedFile(const void* data, SIZE_T size);

// ---- Opening dragged texts and links ---------------------------------------------------------
// A text that is searched rather than opened: no "." or "/" after its first character, no
// backslash, not "\\" at its start and no drive path; or a text holding "@" after its first
// character that does not look like an address.
BOOL IsDraggedSearchText(const CString& text);
// An address that begins with a double quote before "http" opens without its quotes.
CString StripAddressQuotes(const CString& text);
// A jump address: from the first "http://", "https://", "ftp://" or "file://" (tried in this
// order) that starts at index 6 or later, when "://" occurs at index 6 or later; else as it is.
CString CutJumpUrl(const CString& address);

// The parameters that hand an address to the system browser as one argument: in double
// quotes, without the quotes it held.
CString QuoteAsOneArgument(const CString& address);

// ---- Saving dragged text -------------------------------------------------------------------
// The folder name of a site: lower-cased, the scheme and the path gone, the middle label of a
// named host, every character that a file name cannot hold as "_".
CString GetSiteFolderName(const CString& address);
// Every character that a file name cannot hold (\ / : * ? " < > | CR LF) as "_".
CString ReplaceForbiddenNameChars(const CString& name);
// The name Auto Save Text gives a tab's title: an address-like title keeps what follows its
// last "/" (or its last backslash), unless that is its last character; forbidden characters
// as "_"; at most 220 bytes.
CString AutoSaveTextName(const CString& title);
// The first free file of folder + name + ".txt", then folder + name + "[n]" + ".txt" from 1.
CString FreeTextFilePath(const CString& folder, const CString& name);

// The save dialog of Save Text (a test may put its own here): proposed name in, chosen path
// out; FALSE when cancelled.
typedef BOOL (*DragSaveDialogProc)(HWND owner, const CString& proposedName, CString& path);
extern DragSaveDialogProc g_pfnDragSaveDialog;
// The input dialog of the edit commands (a test may put its own here).
typedef INT_PTR (*DragInputDialogProc)(class CInputDlg& dialog);
extern DragInputDialogProc g_pfnDragInputDialog;
// The drag menus (a test may put its own here): TrackPopupMenu's signature.
typedef UINT(WINAPI* DragMenuProc)(HMENU menu, UINT flags, int x, int y, HWND owner);
extern DragMenuProc g_pfnTrackDragMenu;
