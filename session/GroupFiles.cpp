/*
 * Reads and writes tab-group files. Every reader goes through GroupKeys, which parses the whole
 * file once into slots of the four key kinds per entry number; ReadGroupEntries,
 * FirstFreeGroupEntry, AddGroupEntry and RunGroupOpening then query those slots by number. Every
 * write goes through WriteGroupEntries, which builds a temporary file in the same folder with the
 * profile functions and then moves it over the target. The other functions build folder paths,
 * list group files, check names and produce names no other row or group has.
 */
#include "session/GroupFiles.h"
#include "address/AddressInput.h"
#include "common/Utils.h"
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "common/Paths.h"
#include "common/Guard.h"

namespace {

// The parser compares header names with this one without regard to case, and the writer puts every
// key in this section.
const char kSection[] = "Group";
// A stored value is cut to kValueSize - 1 bytes, the room a reader's buffer leaves after the
// terminator.
const int kValueSize = 2048;

// For example, stem "name" and i = 3 give "name3".
CString Key(const char* stem, int i)
{
    CString key;
    key.Format("%s%d", stem, i);
    return key;
}

// The entry keys of a group file's section (state<i>, name<i>, url<i>, download<i>), read once
// from the whole file as the profile functions read them: section and key names without
// regard to case, blanks around them and around the value dropped, one pair of enclosing
// double quotes taken off, the first of equal keys kept, values cut to the readers' buffers.
class GroupKeys
{
public:
    enum Kind { kState, kName, kUrl, kDownload, kKinds };

    explicit GroupKeys(const char* path)
    {
        // A null result (missing or unreadable file) leaves m_slots empty, so every Get reports
        // the key as missing.
        char* text = ReadWholeFile(path);
        if (!text) return;
        // No entry number reached by counting up from 0 can exceed the number of lines.
        size_t lines = 1;
        // lines is the number of newlines plus one; "a\nb\n" gives 3. Parse ignores entry numbers
        // above it, which bounds how far m_slots can grow, so a key such as url999999999 allocates
        // nothing.
        for (const char* p = text; *p; ++p) lines += *p == '\n';
        bool inGroup = false;
        for (char* line = text; line;) {
            // A line ends at CR or at LF. With CRLF the CR ends the line and the LF starts an
            // empty line, which Parse drops after trimming.
            char* end = line + strcspn(line, "\r\n");
            char* next = *end ? end + 1 : nullptr;
            *end = 0;
            // inGroup carries from line to line, so keys count only after a [Group] header and
            // until the next header.
            Parse(line, end, inGroup, lines);
            line = next;
        }
        delete[] text;
    }
    // FALSE when the key is missing.
    BOOL Get(Kind kind, int i, CString& value) const
    {
        // A negative number, a number past the slots, or a kind never seen for that number all
        // count as missing.
        if (i < 0 || (size_t)i >= m_slots.size() || !m_slots[i].has[kind]) return FALSE;
        value = m_slots[i].value[kind].c_str();
        return TRUE;
    }
    int GetDownload(int i) const
    {
        CString text;
        // A download value that is present but not a plain number also gives -1, through
        // ParseDownloadFlags.
        return Get(kDownload, i, text) ? ParseDownloadFlags(text) : -1;
    }
    // state<i> as a number (1 when missing), as the profile functions read one.
    int GetState(int i) const
    {
        CString text;
        // atoi gives 0 for text that is not a number, so "state3=x" counts as not opened with the
        // group.
        return Get(kState, i, text) ? atoi(text) : 1;
    }

private:
    struct Slot
    {
        // has is kept apart from value so that an empty value such as "name0=" still counts as
        // present.
        bool has[kKinds] = {};
        std::string value[kKinds];
    };

    static void Trim(char*& begin, char*& end)
    {
        while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
        while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    }
    void Parse(char* begin, char* end, bool& inGroup, size_t lines)
    {
        Trim(begin, end);
        if (begin == end) return;
        // A header's name is the trimmed text between '[' and the first ']', and text after the
        // ']' is ignored. A line that has no ']' ends the section, because close is null.
        if (*begin == '[') {
            char* close = (char*)memchr(begin, ']', (size_t)(end - begin));
            char* nameBegin = begin + 1;
            char* nameEnd = close ? close : begin;
            Trim(nameBegin, nameEnd);
            inGroup = close && (size_t)(nameEnd - nameBegin) == strlen(kSection) &&
                      _strnicmp(nameBegin, kSection, strlen(kSection)) == 0;
            return;
        }
        // Lines outside the section, and lines without '=', carry no key. The key is whatever
        // comes before the first '='.
        char* eq = inGroup ? (char*)memchr(begin, '=', (size_t)(end - begin)) : nullptr;
        if (!eq) return;
        char *keyBegin = begin, *keyEnd = eq, *valueBegin = eq + 1, *valueEnd = end;
        Trim(keyBegin, keyEnd);
        Trim(valueBegin, valueEnd);
        static const char* const stems[kKinds] = {"state", "name", "url", "download"};
        for (int kind = 0; kind < kKinds; ++kind) {
            size_t n = strlen(stems[kind]);
            // The key must be longer than the stem, so at least one digit follows it. No stem is a
            // prefix of another, so at most one stem matches, and the function returns after that
            // match.
            if ((size_t)(keyEnd - keyBegin) <= n || _strnicmp(keyBegin, stems[kind], n) != 0) continue;
            // The number as the readers write it: decimal digits, no leading zero.
            const char* digits = keyBegin + n;
            // "name07" is rejected, while a lone "name0" is accepted.
            if (*digits == '0' && digits + 1 < keyEnd) return;
            size_t index = 0;
            for (const char* d = digits; d < keyEnd; ++d) {
                if (*d < '0' || *d > '9') return;
                index = index * 10 + (size_t)(*d - '0');
                // The key is dropped once its number exceeds the line count. Checking after each
                // digit also keeps index from overflowing.
                if (index > lines) return;
            }
            // Only one enclosing pair of quotes is taken off: "\"x\"" becomes x. A lone '"' has
            // length 1 and stays.
            if (valueEnd - valueBegin >= 2 && *valueBegin == '"' && valueEnd[-1] == '"') ++valueBegin, --valueEnd;
            if (index >= m_slots.size()) m_slots.resize(index + 1);
            Slot& slot = m_slots[index];
            // When a key appears twice, the first value is kept.
            if (slot.has[kind]) return;
            slot.has[kind] = true;
            slot.value[kind] = CutToCharacters(valueBegin, (size_t)(valueEnd - valueBegin), kValueSize - 1);
            return;
        }
    }
    static std::string CutToCharacters(const char* s, size_t size, size_t limit)
    {
        // Values that fit are taken whole. Longer ones are cut at a character boundary using
        // CharLen, so a double-byte character is never split: with a limit of 5 and only two-byte
        // characters, 4 bytes are kept.
        if (size <= limit) return std::string(s, size);
        size_t i = 0;
        while (i < size) {
            size_t len = (size_t)CharLen(s + i);
            if (i + len > limit) break;
            i += len;
        }
        return std::string(s, i);
    }
    std::vector<Slot> m_slots;
};

CString FolderOf(const char* path)
{
    CString folder = path;
    int slash = folder.ReverseFind('\\');
    // The result keeps the backslash: "C:\\g\\a.cgp" gives "C:\\g\\". A path without one gives
    // ".\\", so the temporary file goes to the current folder.
    return slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
}

bool EndsWithCgp(const char* name)
{
    size_t n = strlen(name);
    // n > 4 means a file called just ".cgp" is not counted as a group.
    return n > 4 && _stricmp(name + n - 4, ".cgp") == 0;
}

}  // namespace

CString WithBackslash(const CString& folder)
{
    // An empty folder comes back unchanged. For example, "C:\\g" gives "C:\\g\\".
    if (folder.IsEmpty() || folder.Right(1) == "\\") return folder;
    // A trailing byte 0x5C may be the second half of a double-byte character.
    const char* p = folder.GetString();
    int last = 0;
    for (int i = 0; i < folder.GetLength(); i += CharLen(p + i)) last = i;
    if (folder.GetLength() - last == 1 && p[last] == '\\') return folder;
    return folder + "\\";
}

CString GroupFolder() { return WithBackslash(ProgramPaths().groupFolder); }

BOOL GroupFolderExists(const CString& folder)
{
    DWORD attributes = ::GetFileAttributesA(folder);
    // A plain file with that name also gives FALSE.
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
        // Only the file name is stored, and callers put the folder in front of it.
        files.push_back(data.cFileName);
    } while ((int)files.size() < limit && ::FindNextFileA(find, &data));
    ::FindClose(find);
}

CString GroupNameOf(const CString& fileName)
{
    // Case is ignored, so "a.CGP" also gives "a".
    return EndsWithCgp(fileName) ? fileName.Left(fileName.GetLength() - 4) : fileName;
}

int ParseDownloadFlags(const char* text)
{
    // At most 10 digits are accepted. "4096" gives 4096, while "12a" and "99999999999" give -1.
    if (!text || !*text || strlen(text) > 10) return -1;
    unsigned long long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (unsigned)(*p - '0');
    }
    // Ten-digit values above 32 bits give -1. Values above 0x7FFFFFFF become negative ints, and
    // the writer prints them back with %u, so they round-trip.
    return value > 0xFFFFFFFFull ? -1 : (int)(unsigned)value;
}

void ReadGroupEntries(const char* path, std::vector<GroupEntry>& entries, GroupReadMode mode)
{
    entries.clear();
    GroupKeys keys(path);
    // The walk stops at the first number without name<i>, so entries after a gap are never read.
    for (int i = 0;; ++i) {
        GroupEntry entry;
        if (!keys.Get(GroupKeys::kName, i, entry.strName)) break;
        BOOL hasUrl = keys.Get(GroupKeys::kUrl, i, entry.strUrl);
        // kStopAtMissing drops an entry that has a name but no url. kListLastWithoutUrl keeps it
        // with an empty address and then stops.
        if (!hasUrl && mode == kStopAtMissing) break;
        // A missing state<i> reads as 1, so the entry counts as opened.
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
    while (keys.Get(GroupKeys::kName, i, name)) ++i;
    return i;
}

BOOL WriteGroupEntries(const char* path, const std::vector<GroupEntry>& entries, int first, BOOL clear)
{
    char temp[MAX_PATH] = "";
    // The new file: a temporary one (never "*.cgp") in the same folder, so the move is one step.
    if (!::GetTempFileNameA(FolderOf(path), "grp", 0, temp)) return FALSE;
    BOOL ok = TRUE;
    // When not clearing and an old file exists, the temporary file starts as a copy of it, so keys
    // outside the written range survive. Otherwise it starts empty.
    if (!clear && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) ok = ::CopyFileA(path, temp, FALSE);
    for (size_t n = 0; ok && n < entries.size(); ++n) {
        const GroupEntry& e = entries[n];
        int i = first + (int)n;
        // A null value deletes a state<i> that the copy may hold. Whether deleting an absent key
        // succeeds is not relied on: "|| e.bOpen" counts the opened case as success.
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
    // The all-null call above flushes the profile cache to the temporary file before it is moved.
    // MOVEFILE_REPLACE_EXISTING replaces the group file in one step.
    if (ok) ok = ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING);
    // On any failure the temporary file is deleted, and the old file stays as it was.
    if (!ok) ::DeleteFileA(temp);
    return ok;
}

BOOL AddGroupEntry(const char* name, const char* url, BOOL openWithGroup, int download, const char* groupFile)
{
    if (!name || !url || !groupFile) return FALSE;
    GroupEntry entry;
    // Name and address are cleaned first, so the duplicate test compares them as they would be
    // stored.
    entry.strName = CleanProfileText(name);
    entry.strUrl = CleanProfileText(url);
    entry.bOpen = openWithGroup;
    entry.nDownload = download;
    GroupKeys keys(groupFile);
    int i = 0;
    for (;; ++i) {
        CString oldName, oldUrl;
        if (!keys.Get(GroupKeys::kName, i, oldName) || !keys.Get(GroupKeys::kUrl, i, oldUrl)) break;
        // The download flags take part in the test, so the same page with other flags is added.
        if (oldName == entry.strName && oldUrl == entry.strUrl && keys.GetDownload(i) == download) return FALSE;
    }
    // The new entry takes the first number lacking a name or a url. If entry 2 has a name but no
    // url, the new entry overwrites name2, and later keys survive through the copy.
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
    return !IsReservedDeviceName(name);
}

CString GroupTimeName(const SYSTEMTIME& t)
{
    CString text;
    // March 5 at 14:07:09 gives "03_05-14.07.09"; no year is included.
    text.Format("%02d_%02d-%02d.%02d.%02d", t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return text;
}

namespace {
bool Taken(const std::vector<CString>& texts, const CString& text)
{
    // The comparison is exact and case-sensitive.
    for (const CString& t : texts)
        if (t == text) return true;
    return false;
}
}  // namespace

CString UniqueBlankName(const std::vector<CString>& texts)
{
    for (int n = 1;; ++n) {
        CString name;
        // With texts {"blank1","blank3"}, the result is "blank2".
        name.Format("blank%d", n);
        if (!Taken(texts, name)) return name;
    }
}

CString NewGroupName(const std::vector<CString>& texts, const CString& base)
{
    if (!Taken(texts, base)) return base;
    for (int n = 1;; ++n) {
        CString name;
        // With base "Work" and texts {"Work","Work (1)"}, the result is "Work (2)".
        name.Format("%s (%d)", base.GetString(), n);
        if (!Taken(texts, name)) return name;
    }
}

void RunGroupOpening(const char* path, IGroupOpener& opener)
{
    // Guarded wraps the walk, so an error ends it without reaching the caller.
    Guarded("RunGroupOpening", [&] {
        GroupKeys keys(path);
        for (int i = 0;; ++i) {
            // A number without any keys reads as state 1 and then ends the walk at the url test,
            // so skipping state-0 entries cannot loop forever.
            if (keys.GetState(i) == 0) continue;
            CString url;
            if (!keys.Get(GroupKeys::kUrl, i, url) || url.IsEmpty()) return;
            if (opener.HandOff(url)) continue;
            CString end = url.Right(4);
            // Only exact ".exe" or ".EXE" starts a program; ".Exe" opens as a page. HandOff is
            // asked before this test.
            if (end == ".exe" || end == ".EXE") {
                opener.StartProgram(url);
                return;
            }
            opener.OpenPage(url, keys.GetDownload(i));
        }
    });
}
