/*
 * Helpers for automatic saving that work only on their arguments: the file name from the address
 * or title, a path that does not clash, the date and category folder names, the Alt rule for the
 * sort dialog, and the keys that drive the save-as dialog.
 */
#include "pagetools/AutoSaveRules.h"
#include "common/Utils.h"
#include "gesture/DragActions.h"
#include "view/SaveNames.h"

CString GetAutoSaveFileName(const CString& address, const CString& title, BOOL nameByTitle, CString& extension)
{
    CString name = PageNameFromAddress(address);
    extension.Empty();
    int dot = name.ReverseFind('.');
    // dot > 0 keeps a name that starts with a dot whole; for example, "index.php" gives the name
    // "index" and the extension ".php".
    if (dot > 0) {
        extension = name.Mid(dot);
        extension.MakeLower();
        name = name.Left(dot);
    }
    // Only page and picture extensions are kept; ".php" becomes ".htm", so the example ends as
    // "index.htm".
    if (extension != ".htm" && extension != ".html" && extension != ".shtml" && !IsImageFileName(extension))
        extension = ".htm";
    name = MakeSafeFileName(name);
    if (nameByTitle) {
        CString text = title;
        // A title that is itself an address keeps only its last path part, unless the separator
        // ends it.
        if (IsAddressText(text)) {
            int slash = text.ReverseFind('/');
            int cut = slash >= 0 ? slash : text.ReverseFind('\\');
            if (cut >= 0 && cut < text.GetLength() - 1) text = text.Mid(cut + 1);
        }
        CString whole = MakeSafeFileName(text, 0x7FFFFFFF);
        if (!whole.IsEmpty()) {
            name = whole;
            // A title longer than 220 characters is passed again with 220 and marked by a trailing
            // underscore.
            if (name.GetLength() > 220) name = MakeSafeFileName(name, 220) + "_";
        }
    }
    // A title that already ends in the extension does not get it twice.
    if (name.GetLength() >= extension.GetLength() &&
        name.Right(extension.GetLength()).CompareNoCase(extension) == 0)
        name = name.Left(name.GetLength() - extension.GetLength());
    return name + extension;
}

CString UncachedPictureName(const CString& name)
{
    CString decoded = name;
    UnescapeUrl(decoded);
    decoded = MakeSafeFileName(decoded);
    return decoded.IsEmpty() ? CString("_") : decoded;
}

CString FreeSavePath(const CString& folder, const CString& name, const CString& extension)
{
    CString path = folder + name + extension;
    // If "a.htm" is taken, the next tries are "a[1].htm" and then "a[2].htm"; after 99999 tries
    // the last path is returned even if it exists.
    for (int n = 1; PathExists(path) && n < 100000; ++n)
        path.Format("%s%s[%d]%s", (const char*)folder, (const char*)name, n, (const char*)extension);
    return path;
}

CString DateCategoryName(const SYSTEMTIME& date)
{
    CString text;
    // Zero-padded year, month and day joined by underscores, so the folders sort by date as text.
    text.Format("%04d_%02d_%02d", date.wYear, date.wMonth, date.wDay);
    return text;
}

CString AutoSaveFolder(const CString& saveRoot, const CString& sortRoot, const CString& category, BOOL withSite,
                       const CString& address)
{
    // Both roots must end with a backslash; a category goes under the sort root, and no category
    // means the plain save root.
    CString folder = category.IsEmpty() ? saveRoot : sortRoot + MakeSafeFileName(category) + "\\";
    if (withSite) {
        CString site = MakeSafeFileName(GetSiteFolderName(address));
        if (!site.IsEmpty()) folder += site + "\\";
    }
    return folder;
}

BOOL SkipsSortSaveDialog(BOOL showDialog, BOOL altHeld)
{
    // Alt inverts the option: skip when both are set or both are clear.
    return (showDialog && altHeld) || (!showDialog && !altHeld);
}

int SaveDialogKeys(int saveType, BYTE* keys, int capacity)
{
    int pairs;
    switch (saveType) {
    // Type 0 sends only Tab and Enter; types 1, 4 and 5 add 0, 1 and 2 Down-A pairs before the
    // fixed part, so type 4 gives 10 keys and type 5 gives 12, within the 16-byte buffer.
    case 0: pairs = -1; break;
    case 1: pairs = 0; break;
    case 4: pairs = 1; break;
    case 5: pairs = 2; break;
    default: return 0;
    }
    BYTE sequence[16];
    int n = 0;
    sequence[n++] = VK_TAB;
    if (pairs >= 0) {
        for (int i = 0; i < pairs; ++i) {
            sequence[n++] = VK_DOWN;
            sequence[n++] = 'A';
        }
        const BYTE type1[] = {VK_DOWN, 'A', VK_DOWN, 'A', VK_RETURN, 'A'};
        for (BYTE key : type1) sequence[n++] = key;
    }
    sequence[n++] = VK_RETURN;
    // A buffer that is too small yields 0, which SaveThroughControlDialog treats as no dialog
    // save.
    if (n > capacity) return 0;
    memcpy(keys, sequence, n);
    return n;
}

CString CategoryOfMenuText(const CString& text)
{
    // Reverses the "%d. %s" menu text: "3. news" gives "news", and text without a space gives an
    // empty string.
    int blank = text.Find(' ');
    return blank >= 0 ? text.Mid(blank + 1) : CString();
}
