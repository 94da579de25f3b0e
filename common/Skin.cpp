// Bitmap skins, theme files and the Skins menu (see Skin.h).
#include "common/Skin.h"
#include <new>

CString FolderWithBackslash(const CString& folder)
{
    int n = folder.GetLength();
    // The check on the last byte keeps a double-byte character whose trail byte equals '\' from
    // passing as a separator.
    if (n > 0 && folder[n - 1] == '\\' && IsCharBoundary(folder, n - 1)) return folder;
    return folder + "\\";
}

CString GetWindowsThemeFolder()
{
    char windows[MAX_PATH] = "";
    UINT n = ::GetWindowsDirectoryA(windows, MAX_PATH);
    // A return of MAX_PATH or more means the buffer was too small and holds no path.
    if (n == 0 || n >= MAX_PATH) return CString();
    return FolderWithBackslash(windows) + "Resources\\Themes\\";
}

// ---- Theme files ----------------------------------------------------------------------------

CString CThemeRecord::GetFileName() const
{
    int slash = m_strPath.ReverseFind('\\');
    return slash >= 0 ? m_strPath.Mid(slash + 1) : m_strPath;
}

CThemeEntry* CThemeRecord::AddEntry(const CString& iniName, const CString& scheme, const CString& size)
{
    std::unique_ptr<CThemeEntry> entry(new CThemeEntry);
    entry->m_strIniName = iniName;
    entry->m_strScheme = scheme;
    entry->m_strSize = size;
    entry->m_pRecord = this;
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

BOOL IsThemeFileName(const char* name)
{
    CString text(name);
    CString tail = text.Right(9);
    // Right(9) of a shorter name is the whole name, so the length test is what rejects names such
    // as ".cjstyle".
    return text.GetLength() >= 9 && (tail.CompareNoCase(".msstyles") == 0 || tail.CompareNoCase(".cjstyles") == 0);
}

void CThemesIniParser::ParseLine(CString line)
{
    line.TrimRight("\r\n");
    line.TrimLeft();
    if (line.IsEmpty() || line[0] == ';') return;

    if (line.Left(5).CompareNoCase("[file") == 0) {
        // "[file" + one separator + name + "]" names the scheme's INI.
        CString name = line.GetLength() > 7 ? line.Mid(6, line.GetLength() - 7) : CString();
        m_strIniName = name + ".ini";
        m_strScheme.Empty();
        m_strSize.Empty();
        return;
    }
    // Any other section header closes the open file section, so its keys are ignored.
    if (line[0] == '[') {
        m_strIniName.Empty();
        m_strScheme.Empty();
        m_strSize.Empty();
        return;
    }
    // A key line counts only inside a "[file" section and only with a non-empty name before '='.
    if (m_strIniName.IsEmpty() || line.Find('=') < 1) return;

    CString value = line.Mid(line.Find('=') + 1);
    value.TrimLeft();
    // The keys are matched by prefix, so blanks between a key and its '=' are allowed.
    if (line.Left(12).CompareNoCase("ColorSchemes") == 0)
        m_strScheme = value;
    else if (line.Left(5).CompareNoCase("Sizes") == 0)
        m_strSize = value;
    else
        return;
    // An entry is added once both values are set. Emptying the INI name then makes later lines of
    // that section do nothing until the next "[file" header.
    if (!m_strScheme.IsEmpty() && !m_strSize.IsEmpty()) {
        m_record.AddEntry(m_strIniName, m_strScheme, m_strSize);
        m_strIniName.Empty();  // one entry per section
    }
}

void ParseThemesIni(const char* text, CThemeRecord& record)
{
    CThemesIniParser parser(record);
    // A null text parses as an empty one and adds nothing.
    const char* p = text ? text : "";
    while (*p) {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n') ++end;
        parser.ParseLine(CString(p, (int)(end - p)));
        // CRLF, a lone CR and a lone LF each end one line.
        if (*end == '\r') ++end;
        if (*end == '\n') ++end;
        p = end;
    }
}

BOOL ReadThemeFile(const char* path, CThemeRecord& record)
{
    // The path is set and the entries cleared before the file is opened, so a failed read leaves a
    // record with its path and no entries.
    record.m_strPath = path;
    record.m_entries.clear();
    CXTPSkinManagerResourceFile file;
    if (!file.Open(path, "Themes.ini")) return FALSE;
    // A file that opens but lacks the theme mark is refused before any line is parsed.
    if (!XTPHasThemeMark(file.GetModuleHandle())) return FALSE;
    CThemesIniParser parser(record);
    CString line;
    while (file.ReadString(line)) parser.ParseLine(line);
    return TRUE;
}

namespace {

// Deep enough for any real theme folder; a deeper tree is cut off rather than followed.
const int kMaxThemeFolderDepth = 16;


BOOL WalkFolder(const CString& folder, BOOL recursive, const ThemeFileVisitor& visit, int depth)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = ::FindFirstFileA(folder + "*", &fd);
    // A missing or empty folder counts as a finished walk, not a stopped one.
    if (find == INVALID_HANDLE_VALUE) return TRUE;
    BOOL go = TRUE;
    do {
        CString name = fd.cFileName;
        // Inside the do-while, continue jumps to the loop condition, so the search still moves to
        // the next file.
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A junction or link could lead back up the tree: never followed.
            if (recursive && depth < kMaxThemeFolderDepth && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                go = WalkFolder(folder + name + "\\", recursive, visit, depth + 1);
        } else if (IsThemeFileName(name)) {
            // A visitor's FALSE ends this loop and is returned up through every level of the
            // recursion.
            go = visit(folder + name, name);
        }
    } while (go && ::FindNextFileA(find, &fd));
    ::FindClose(find);
    return go;
}

}  // namespace

BOOL WalkThemeFiles(const CString& folder, BOOL recursive, const ThemeFileVisitor& visit)
{
    // An empty folder or an empty visitor returns TRUE without searching.
    if (folder.IsEmpty() || !visit) return TRUE;
    return WalkFolder(FolderWithBackslash(folder), recursive, visit, 0);
}
