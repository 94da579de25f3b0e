#include "session/GroupFiles.h"
#include "address/AddressInput.h"
#include "app/PlenqExplorerApp.h"
#include "common/Utils.h"
#include <string>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kSection[] = "Group";
const int kValueSize = 2048;

CString Key(const char* stem, int i)
{
    CString key;
    key.Format("%s%d", stem, i);
    return key;
}

// The keys of a group file's section, read once from the whole file as the profile functions
// read them: section and key names without regard to case, blanks around them and around the
// value dropped, one pair of enclosing double quotes taken off, the first of equal keys kept,
// values cut to the size of the readers' buffers.
class GroupKeys
{
public:
    explicit GroupKeys(const char* path)
    {
        char* text = ReadWholeFile(path);
        if (!text) return;
        bool inGroup = false;
        for (char* line = text; line && *line;) {
            char* end = line + strcspn(line, "\r\n");
            char* next = *end ? end + 1 : nullptr;
            *end = 0;
            std::string l = Trim(line);
            line = next;
            if (l.empty()) continue;
            if (l[0] == '[') {
                size_t close = l.find(']');
                inGroup = close != std::string::npos && _stricmp(Trim(l.substr(1, close - 1)).c_str(), kSection) == 0;
                continue;
            }
            size_t eq = l.find('=');
            if (!inGroup || eq == std::string::npos) continue;
            std::string key = Trim(l.substr(0, eq)), value = Trim(l.substr(eq + 1));
            for (char& c : key) c = (char)tolower((unsigned char)c);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            if (value.size() > kValueSize - 1) value = CutToCharacters(value, kValueSize - 1);
            m_keys.insert({key, value});
        }
        delete[] text;
    }
    // FALSE when the key is missing.
    BOOL Get(const char* stem, int i, CString& value) const
    {
        auto found = m_keys.find(stem + std::to_string(i));
        if (found == m_keys.end()) return FALSE;
        value = found->second.c_str();
        return TRUE;
    }
    int GetDownload(int i) const
    {
        CString text;
        return Get("download", i, text) ? ParseDownloadFlags(text) : -1;
    }
    // state<i> as a number (1 when missing), as the profile functions read one.
    int GetState(int i) const
    {
        CString text;
        return Get("state", i, text) ? atoi(text) : 1;
    }

private:
    static std::string Trim(const std::string& s)
    {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
    static std::string CutToCharacters(const std::string& s, size_t limit)
    {
        size_t i = 0;
        while (i < s.size()) {
            size_t len = (size_t)CharLen(s.c_str() + i);
            if (i + len > limit) break;
            i += len;
        }
        return s.substr(0, i);
    }
    std::unordered_map<std::string, std::string> m_keys;
};

CString FolderOf(const char* path)
{
    CString folder = path;
    int slash = folder.ReverseFind('\\');
    return slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
}

bool EndsWithCgp(const char* name)
{
    size_t n = strlen(name);
    return n > 4 && _stricmp(name + n - 4, ".cgp") == 0;
}

}  // namespace

CString WithBackslash(const CString& folder)
{
    if (folder.IsEmpty() || folder.Right(1) == "\\") return folder;
    // A trailing byte 0x5C may be the second half of a double-byte character.
    const char* p = folder.GetString();
    int last = 0;
    for (int i = 0; i < folder.GetLength(); i += CharLen(p + i)) last = i;
    if (folder.GetLength() - last == 1 && p[last] == '\\') return folder;
    return folder + "\\";
}

CString GroupFolder() { return WithBackslash(theApp.m_strGroupPath); }

BOOL GroupFolderExists(const CString& folder)
{
    DWORD attributes = ::GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ListGroupFiles(const CString& folder, std::vector<CString>& files, int limit)
{
    files.clear();
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(WithBackslash(folder) + "*.cgp", &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // The pattern also meets longer extensions through their short names.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !EndsWithCgp(data.cFileName)) continue;
        files.push_back(data.cFileName);
    } while ((int)files.size() < limit && ::FindNextFileA(find, &data));
    ::FindClose(find);
}

CString GroupNameOf(const CString& fileName)
{
    return EndsWithCgp(fileName) ? fileName.Left(fileName.GetLength() - 4) : fileName;
}

int ParseDownloadFlags(const char* text)
{
    if (!text || !*text || strlen(text) > 10) return -1;
    unsigned long long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (unsigned)(*p - '0');
    }
    return value > 0xFFFFFFFFull ? -1 : (int)(unsigned)value;
}

void ReadGroupEntries(const char* path, std::vector<GroupEntry>& entries, GroupReadMode mode)
{
    entries.clear();
    GroupKeys keys(path);
    for (int i = 0;; ++i) {
        GroupEntry entry;
        if (!keys.Get("name", i, entry.strName)) break;
        BOOL hasUrl = keys.Get("url", i, entry.strUrl);
        if (!hasUrl && mode == kStopAtMissing) break;
        entry.bOpen = keys.GetState(i) != 0;
        entry.nDownload = keys.GetDownload(i);
        entries.push_back(entry);
        if (!hasUrl) break;
    }
}

int FirstFreeGroupEntry(const char* path)
{
    GroupKeys keys(path);
    CString name;
    int i = 0;
    while (keys.Get("name", i, name)) ++i;
    return i;
}

BOOL WriteGroupEntries(const char* path, const std::vector<GroupEntry>& entries, int first, BOOL clear)
{
    char temp[MAX_PATH] = "";
    // The new file: a temporary one (never "*.cgp") in the same folder, so the move is one step.
    if (!::GetTempFileNameA(FolderOf(path), "grp", 0, temp)) return FALSE;
    BOOL ok = TRUE;
    if (!clear && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) ok = ::CopyFileA(path, temp, FALSE);
    for (size_t n = 0; ok && n < entries.size(); ++n) {
        const GroupEntry& e = entries[n];
        int i = first + (int)n;
        ok = ::WritePrivateProfileStringA(kSection, Key("state", i), e.bOpen ? nullptr : "0", temp) || e.bOpen;
        ok = ok && ::WritePrivateProfileStringA(kSection, Key("name", i), CleanProfileText(e.strName), temp);
        ok = ok && ::WritePrivateProfileStringA(kSection, Key("url", i), CleanProfileText(e.strUrl), temp);
        if (ok && e.nDownload != -1) {
            CString flags;
            flags.Format("%u", (unsigned)e.nDownload);
            ok = ::WritePrivateProfileStringA(kSection, Key("download", i), flags, temp);
        } else if (ok) {
            ::WritePrivateProfileStringA(kSection, Key("download", i), nullptr, temp);
        }
    }
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, temp);
    if (ok) ok = ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING);
    if (!ok) ::DeleteFileA(temp);
    return ok;
}

BOOL AddGroupEntry(const char* name, const char* url, BOOL openWithGroup, int download, const char* groupFile)
{
    if (!name || !url || !groupFile) return FALSE;
    GroupEntry entry;
    entry.strName = CleanProfileText(name);
    entry.strUrl = CleanProfileText(url);
    entry.bOpen = openWithGroup;
    entry.nDownload = download;
    GroupKeys keys(groupFile);
    int i = 0;
    for (;; ++i) {
        CString oldName, oldUrl;
        if (!keys.Get("name", i, oldName) || !keys.Get("url", i, oldUrl)) break;
        if (oldName == entry.strName && oldUrl == entry.strUrl && keys.GetDownload(i) == download) return FALSE;
    }
    return WriteGroupEntries(groupFile, std::vector<GroupEntry>(1, entry), i, FALSE);
}

BOOL IsUsableGroupName(const CString& name)
{
    if (name.IsEmpty()) return FALSE;
    const char* p = name.GetString();
    for (int i = 0; i < name.GetLength(); i += CharLen(p + i)) {
        if (CharLen(p + i) == 2) continue;
        unsigned char c = (unsigned char)p[i];
        if (c < 0x20 || c == 0x7F || strchr("\\/:*?\"<>|", c)) return FALSE;
    }
    // A device name stays one with any extension and trailing blanks ("con.cgp").
    CString base = name;
    int dot = base.Find('.');
    if (dot >= 0) base = base.Left(dot);
    base.TrimRight();
    base.MakeUpper();
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : devices)
        if (base == device) return FALSE;
    if (base.GetLength() == 4 && (base.Left(3) == "COM" || base.Left(3) == "LPT") && base[3] >= '1' && base[3] <= '9')
        return FALSE;
    return TRUE;
}

CString GroupTimeName(const SYSTEMTIME& t)
{
    CString text;
    text.Format("%02d_%02d-%02d.%02d.%02d", t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return text;
}

namespace {
bool Taken(const std::vector<CString>& texts, const CString& text)
{
    for (const CString& t : texts)
        if (t == text) return true;
    return false;
}
}  // namespace

CString UniqueBlankName(const std::vector<CString>& texts)
{
    for (int n = 1;; ++n) {
        CString name;
        name.Format("blank%d", n);
        if (!Taken(texts, name)) return name;
    }
}

CString NewGroupName(const std::vector<CString>& texts, const CString& base)
{
    if (!Taken(texts, base)) return base;
    for (int n = 1;; ++n) {
        CString name;
        name.Format("%s (%d)", base.GetString(), n);
        if (!Taken(texts, name)) return name;
    }
}

void RunGroupOpening(const char* path, IGroupOpener& opener)
{
    try {
        GroupKeys keys(path);
        for (int i = 0;; ++i) {
            if (keys.GetState(i) == 0) continue;
            CString url;
            if (!keys.Get("url", i, url) || url.IsEmpty()) return;
            if (opener.HandOff(url)) continue;
            CString end = url.Right(4);
            if (end == ".exe" || end == ".EXE") {
                opener.StartProgram(url);
                return;
            }
            opener.OpenPage(url, keys.GetDownload(i));
        }
    } catch (...) {
    }
}
