// The names and folders of automatic saves, free of windows so that they can be checked on
// their own. The part (pagetools/AutoSavePart.*) applies them.
#pragma once
#include "platform/Afx.h"

// The file name of an automatic save (name and extension) and its extension: the address's
// last part, or with nameByTitle the tab's title (an address-like title keeps its last part);
// the extension ".htm" unless ".htm", ".html", ".shtml" or a picture's. A title longer than
// 220 bytes is cut on a character boundary and "_" appended.
CString GetAutoSaveFileName(const CString& address, const CString& title, BOOL nameByTitle, CString& extension);
// The name of a picture copied from its own address because the cache had no entry for it:
// the name percent-decoded, then made safe as every saved name ("_" when nothing is left).
CString UncachedPictureName(const CString& name);
// The first free path folder + name + extension, then name + "[n]" from 1.
CString FreeSavePath(const CString& folder, const CString& name, const CString& extension);
// "%04d_%02d_%02d" of the date.
CString DateCategoryName(const SYSTEMTIME& date);
// The folder of an automatic save: the category folder under sortRoot (else saveRoot), with
// the site's folder when withSite is set; ends with a backslash.
CString AutoSaveFolder(const CString& saveRoot, const CString& sortRoot, const CString& category, BOOL withSite,
                       const CString& address);
// A sorted save skips its dialog when it is shown by default and Alt is held, or hidden by
// default and Alt is not held.
BOOL SkipsSortSaveDialog(BOOL showDialog, BOOL altHeld);
// The keys that choose save type 0, 1, 4 or 5 in the control's save dialog, in order (key
// downs; each is followed by its key up). 0 for another type.
int SaveDialogKeys(int saveType, BYTE* keys, int capacity);
// The category of a save-menu item's text ("n. name"): the text after its first blank.
CString CategoryOfMenuText(const CString& text);
