// Bitmap skins and colour themes.
//
// A bitmap skin is a folder under the skin folder holding bitmaps with fixed names; a
// picture the chosen skin lacks comes from the skin "default". A colour theme is an entry
// of the "Themes.ini" text inside a theme file (".cjstyles" or ".msstyles", see
// platform/Xtp.h); theme files lie in the program folder or in the Windows theme folder.
// The window's skins and themes (the pictures, the theme folders, the Skins menu) are the
// skins part, skin/Skins.h.
#pragma once
#include "platform/Afx.h"
#include <functional>
#include <memory>
#include <vector>

// The main-menu position of the Skins popup ("皮肤").
const int kSkinsMenuPosition = 8;
// The transparent colour of every skin bitmap.
const COLORREF kSkinMaskColor = RGB(255, 0, 255);

struct CThemeRecord;

// One colour scheme of a theme file: its INI inside the file, scheme and size.
struct CThemeEntry
{
    CString m_strIniName;
    CString m_strScheme;
    CString m_strSize;
    CThemeRecord* m_pRecord = nullptr;  // the theme file it belongs to
};

// A theme file and its entries, in "Themes.ini" order.
struct CThemeRecord
{
    CThemeRecord() {}
    CThemeRecord(const CThemeRecord&) = delete;
    CThemeRecord& operator=(const CThemeRecord&) = delete;

    CString m_strPath;  // full path of the theme file
    std::vector<std::unique_ptr<CThemeEntry>> m_entries;

    CString GetFileName() const;
    CThemeEntry* AddEntry(const CString& iniName, const CString& scheme, const CString& size);
};

// The folder with one trailing backslash (a trail byte of a double-byte character is not one).
CString FolderWithBackslash(const CString& folder);

// TRUE when the name ends in ".msstyles" or ".cjstyles" (any case).
BOOL IsThemeFileName(const char* name);

// Turns the lines of "Themes.ini", one at a time, into theme entries of a record.
class CThemesIniParser
{
public:
    explicit CThemesIniParser(CThemeRecord& record) : m_record(record) {}
    void ParseLine(CString line);

private:
    CThemeRecord& m_record;
    CString m_strIniName;  // the open "[file" section's INI; empty outside one
    CString m_strScheme;
    CString m_strSize;
};

// Parses a whole "Themes.ini" text into the record.
void ParseThemesIni(const char* text, CThemeRecord& record);

// Reads the theme entries of a theme file into the record (its path set). FALSE when the
// file cannot be opened as a theme file, has no "Themes.ini" or no string resource 5000.
BOOL ReadThemeFile(const char* path, CThemeRecord& record);

// Called for each theme file with its full path and file name; FALSE stops the walk.
typedef std::function<BOOL(const CString& path, const CString& name)> ThemeFileVisitor;

// Visits the files of a folder (with a trailing backslash) whose names are theme-file names,
// in the order the file search returns them; with recursive, a sub-folder is walked where
// the search meets it. Links to other folders are not followed. FALSE when a visit stopped
// the walk.
BOOL WalkThemeFiles(const CString& folder, BOOL recursive, const ThemeFileVisitor& visit);

// "<Windows folder>\Resources\Themes\".
CString GetWindowsThemeFolder();

// The pictures of the address bar, owned by the bar.
struct CAddressBarImages
{
    CImageList m_imgAddress;   // "FavBar.bmp", for the address box's items
    CImageList m_imgButtons;   // "MainTool24.bmp", then the external tools' icons
    CImageList m_imgDisabled;  // "MainTool24dis.bmp"
    CImageList m_imgHot;       // "MainTool24hot.bmp"
    int m_nAddressSkinImages = 0;  // the pictures of m_imgAddress from the skin; site icons follow
};
