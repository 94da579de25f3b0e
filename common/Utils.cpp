#include "common/Utils.h"
#include "common/Language.h"
#include <shlobj.h>
#include <shobjidl.h>
#include <objbase.h>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <vector>
#include "resource.h"
#include "common/Guard.h"

namespace {

// Plain range tests, so bytes of 0x80 and above, including lead and trail bytes of double-byte
// characters, are never letters or digits, whatever the locale.
bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// -1 marks any byte that is not a hex digit; UnescapeUrl relies on that negative value to leave an
// escape such as "%G1" as plain text.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool StartsWith(const CString& text, const char* prefix)
{
    // Compares only strlen(prefix) bytes; a shorter text stops at its terminating zero, which
    // differs from the prefix byte there, so the result is false.
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool EndsWith(const CString& text, const char* suffix)
{
    // Case-sensitive comparison of the last m bytes; a text shorter than the suffix is rejected
    // before any bytes are compared.
    size_t n = (size_t)text.GetLength(), m = strlen(suffix);
    return n >= m && strcmp(text.GetString() + (n - m), suffix) == 0;
}

// True when the last byte of text is a real backslash, not the trail byte of a
// double-byte character.
bool EndsWithBackslash(const CString& text)
{
    int n = text.GetLength();
    return n > 0 && text[n - 1] == '\\' && IsCharBoundary(text, n - 1);
}

// A host-only address "scheme://" + labels + tail, where the last "." of head (the text up
// to the domain name) ends the labels to drop: "http://n.x" + ".com/" -> "http://www.x.com/".
// Unchanged when head has no "." (nothing stands before the domain name).
CString ReplaceLabelsByWww(const CString& url, const CString& head)
{
    // head is a prefix of url, so a position in head is the same position in url, and url.Mid(dot)
    // keeps everything from that dot onward.
    int dot = head.ReverseFind('.');
    if (dot < 0) return url;
    int scheme = url.Find("://");
    if (scheme < 0) return url;
    return url.Left(scheme + 3) + "www" + url.Mid(dot);
}

// The host-only case of GetParentUrl: an http or https host without "www." is moved to the
// "www." host of its domain.
CString ParentOfHost(const CString& url)
{
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) return url;
    if (StartsWith(url, "http://www.") || StartsWith(url, "https://www.")) return url;

    static const char* const kDomainEnds[] = {".com/", ".net/", ".org/", ".edu/",
                                              ".com",  ".net",  ".org",  ".edu"};
    for (const char* end : kDomainEnds) {
        if (EndsWith(url, end)) return ReplaceLabelsByWww(url, url.Left(url.ReverseFind('.')));
    }
    static const char* const kDomainParts[] = {".com.", ".net.", ".org.", ".edu."};
    for (const char* part : kDomainParts) {
        int hit = url.Find(part);
        if (hit >= 0) return ReplaceLabelsByWww(url, url.Left(hit));
    }

    int hostStart = url.Find("://") + 3;
    int dots = 0;
    for (int i = 0; i < url.GetLength(); ++i)
        if (url[i] == '.') ++dots;
    bool lower = false;
    for (int i = hostStart; i < url.GetLength(); ++i)
        if (url[i] >= 'a' && url[i] <= 'z') { lower = true; break; }
    if (dots < 2 || !lower) return url;
    int firstDot = url.Find('.', hostStart);
    if (firstDot < 0) return url;
    return url.Left(hostStart) + "www" + url.Mid(firstDot);
}

}  // namespace

// ---- Files and folders ------------------------------------------------------------------

char* ReadWholeFile(const char* path)
{
    // Null and empty paths are rejected before any call to the system.
    if (!path || !*path) return nullptr;
    // Sharing both reading and writing lets the file be read while another handle has it open for
    // writing.
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    char* data = nullptr;
    LARGE_INTEGER size = {};
    // Empty files yield null, and the upper bound keeps length + 1 within a positive 32-bit count
    // for the allocation.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF) {
        DWORD length = (DWORD)size.QuadPart;
        // nothrow turns a failed allocation into null, handled by the same branch as a failed
        // read.
        data = new (std::nothrow) char[length + 1];
        DWORD read = 0;
        // The terminator goes after the bytes actually read, which may be fewer than the size
        // taken before reading.
        if (data && ::ReadFile(file, data, length, &read, nullptr) && read > 0) {
            data[read] = '\0';
        } else {
            delete[] data;
            data = nullptr;
        }
    }
    ::CloseHandle(file);
    return data;
}

BOOL BrowseForFolder(HWND owner, CString& path)
{
    CString title;
    LoadLangString(title, IDS_CHOOSE_FOLDER);
    char display[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    // The returned item list belongs to the caller and is freed below with the shell's allocator
    // on both the success and the failure path.
    LPITEMIDLIST item = ::SHBrowseForFolderA(&info);
    if (!item) return FALSE;
    char folder[MAX_PATH + 1] = "";
    // The result is taken before the item list is freed, since the path is read from it.
    BOOL ok = ::SHGetPathFromIDListA(item, folder) && folder[0];
    IMalloc* shellMalloc = nullptr;
    if (SUCCEEDED(::SHGetMalloc(&shellMalloc)) && shellMalloc) {
        shellMalloc->Free(item);
        shellMalloc->Release();
    }
    if (!ok) return FALSE;
    path = folder;
    return TRUE;
}

BOOL PathExists(const char* path)
{
    if (!path || !*path) return FALSE;
    CString p(path);
    // Only a real single-byte backslash is removed: "C:\a\" is checked as "C:\a", and "\" alone
    // becomes empty and gives FALSE.
    if (EndsWithBackslash(p)) p = p.Left(p.GetLength() - 1);
    if (p.IsEmpty()) return FALSE;
    struct _stat st;
    return _stat(p, &st) == 0;
}

void CreateDirectoryChain(const char* path)
{
    // An existing path returns at once; nothing is created or checked again.
    if (!path || !*path || PathExists(path)) return;
    CString p(path);
    int n = p.GetLength();
    // Steps by whole characters so that the trail byte of a double-byte character is never
    // mistaken for a backslash. For "C:\a\b" the backslash at 2 is skipped, "C:\a" is created if
    // missing, and the last step creates "C:\a\b"; with "C:\a\b\" the loop already creates
    // "C:\a\b" and the trailing-backslash test returns.
    for (int i = 0; i < n; i += CharLen(p.GetString() + i)) {
        if (p[i] != '\\' || CharLen(p.GetString() + i) != 1) continue;
        if (i <= 2) continue;  // "", "\" or a drive such as "C:"
        CString prefix = p.Left(i);
        // A prefix that neither exists nor can be created ends the walk, so no deeper folder is
        // tried.
        if (!PathExists(prefix) && !::CreateDirectoryA(prefix, nullptr)) return;
    }
    if (EndsWithBackslash(p)) return;
    if (n > 2) ::CreateDirectoryA(p, nullptr);
}

// ---- URL text ---------------------------------------------------------------------------

void PercentEncodeBuffer(char* buffer)
{
    if (!buffer) return;
    static const char kHex[] = "0123456789ABCDEF";
    size_t length = 0, extra = 0;
    for (; buffer[length]; ++length)
        if (!IsAsciiAlnum((unsigned char)buffer[length])) extra += 2;
    // A text of letters and digits only is left untouched.
    if (!extra) return;
    // Filled from the end, so every byte is read before its place is overwritten.
    size_t out = length + extra;
    // The new terminator goes at length + extra: "a b" has length 3 and extra 2, so the result
    // "a%20b" ends at 5.
    buffer[out] = '\0';
    for (size_t i = length; i-- > 0;) {
        unsigned char c = (unsigned char)buffer[i];
        if (IsAsciiAlnum(c)) {
            buffer[--out] = (char)c;
        } else {
            // Filling backwards, the low nibble goes in first and the "%" last, so the escape
            // reads "%" + high + low; a space (0x20) becomes "%20".
            buffer[--out] = kHex[c & 0x0F];
            buffer[--out] = kHex[c >> 4];
            buffer[--out] = '%';
        }
    }
}

void PercentEncode(CString& text)
{
    int length = text.GetLength();
    bool plain = true;
    // The scan stops at the first byte that needs encoding; a text of letters and digits only
    // keeps its own buffer.
    for (int i = 0; i < length && plain; ++i) plain = IsAsciiAlnum((unsigned char)text[i]);
    if (plain) return;
    // The zero-filled buffer of three times the length plus one meets PercentEncodeBuffer's room
    // rule and supplies the terminator that memcpy does not copy.
    std::vector<char> buffer((size_t)length * 3 + 1, '\0');
    memcpy(buffer.data(), text.GetString(), (size_t)length);
    PercentEncodeBuffer(buffer.data());
    text = buffer.data();
}

CString AnsiToUtf8(const char* text)
{
    if (!text || !*text) return CString();
    // With -1 the length counts the terminating zero, so both passes size buffers that include it.
    int wideLength = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (wideLength <= 0) return CString();
    std::vector<wchar_t> wide((size_t)wideLength);
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), wideLength);
    int utf8Length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0) return CString();
    // utf8Length counts the terminating zero.
    std::vector<char> utf8((size_t)utf8Length, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, utf8.data(), utf8Length, nullptr, nullptr);
    return CString(utf8.data());
}

void Utf8PercentEncode(CString& text)
{
    const CString utf8 = AnsiToUtf8(text);
    // An empty result, from an empty text or a failed conversion, leaves text as it was.
    if (utf8.IsEmpty()) return;
    std::vector<char> buffer((size_t)utf8.GetLength() * 3 + 1, '\0');
    memcpy(buffer.data(), utf8.GetString(), (size_t)utf8.GetLength());
    PercentEncodeBuffer(buffer.data());
    text = buffer.data();
}

BOOL UnescapeUrl(CString& url)
{
    if (url.IsEmpty() || url.Find('%') < 0) return FALSE;
    // Byte by byte: "%", "?" and "#" are never the trail byte of a double-byte character.
    const std::string& in = url.str();
    size_t n = in.size(), i = 0;
    std::string out;
    out.reserve(n);
    while (i < n) {
        char c = in[i];
        // Decoding stops at the query or fragment: "a%20b?c%20" becomes "a b?c%20".
        if (c == '?' || c == '#') break;
        // An escape needs two bytes after the "%": a "%4" at the very end is copied as text.
        if (c == '%' && i + 2 < n) {
            int high = HexValue(in[i + 1]), low = HexValue(in[i + 2]);
            int value = high * 16 + low;
            // "%00" stays as text: a zero byte would cut the address short.
            if (high >= 0 && low >= 0 && value != 0) {
                out += (char)value;
                i += 3;
                continue;
            }
        }
        out += c;
        ++i;
    }
    // Appends the query or fragment as is; when no "?" or "#" was met, i equals n and nothing is
    // added.
    out.append(in, i, std::string::npos);
    url = CString(out);
    // TRUE whenever a "%" was present, even if no escape was decoded, as with "%zz".
    return TRUE;
}

CString PathToFileUrl(const char* path)
{
    CString text(path);
    if (text.Find(':') != 1) return text;
    text.Replace('\\', '/');
    return "file:///" + text;
}

CString GetParentUrl(const CString& url)
{
    if (url.IsEmpty() || url == "about:blank") return url;

    char separator;
    int start;
    // A drive path such as "C:\a\" keeps its root: its last backslash may be stepped over down to
    // "C:\".
    bool drive = url[1] == ':';
    int firstSlash = url.Find('/');
    // The first "/" at 4, 5 or 6 marks "ftp:/", "http:/" or "https:/"; the search for a path
    // separator then starts at 8, past the "//". A backslash path starts after "C:\" (3) or after
    // two leading bytes (2).
    if (firstSlash >= 4 && firstSlash <= 6) {
        separator = '/';
        start = 8;
    } else if (url.Find('\\') < 0) {
        return url;
    } else {
        separator = '\\';
        start = drive ? 3 : 2;
    }

    int first = url.Find(separator, start);
    if (first >= 0 && (first != url.GetLength() - 1 || drive)) {
        CString text(url);
        int last = text.ReverseFind(separator);
        if (last == text.GetLength() - 1) {
            text = text.Left(last);
            last = text.ReverseFind(separator);
        }
        return text.Left(last + 1);
    }
    // Only slash addresses get the host rewrite; a backslash path with no level left, such as
    // "C:\", is its own parent.
    if (separator == '/') return ParentOfHost(url);
    return url;
}

BOOL IsAddressText(const char* text)
{
    if (!text) return FALSE;
    static const char* const kPrefixes[] = {"\"http://", "\"http:", "http://", "file://", "https://",
                                            "www.",      "ftp://",  "ftp.",    "res://"};
    for (const char* prefix : kPrefixes)
        if (strncmp(text, prefix, strlen(prefix)) == 0) return TRUE;
    if (strcmp(text, "about:blank") == 0) return TRUE;
    // Any first byte followed by ":" counts, not only a drive letter; the second byte is read only
    // when the first is not the terminator.
    return text[0] && text[1] == ':' && (text[2] == '\0' || text[2] == '/' || text[2] == '\\');
}

BOOL BeginsWithScriptOrMailPrefix(const char* text)
{
    if (!text) return FALSE;
    static const char* const kPrefixes[] = {"javascript:", "vbscript:", "mailto:"};
    for (const char* prefix : kPrefixes)
        if (strncmp(text, prefix, strlen(prefix)) == 0) return TRUE;
    return FALSE;
}

CString GetTopLevelUrl(const CString& url)
{
    if (!IsAddressText(url)) return url;
    CString current(url);
    for (int round = 0; round < 100; ++round) {
        CString parent = GetParentUrl(current);
        if (parent == current) break;
        current = parent;
    }
    return current;
}

CString GetSiteRootUrl(const CString& url)
{
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://") &&
        !StartsWith(url, "\"http://") && !StartsWith(url, "\"https://"))
        return CString();
    int host = url.Find("://") + 3;
    int slash = url.Find('/', host);
    if (slash < 0) return url + "/";
    return url.Left(slash + 1);
}

CString StripAddressQuotes(const CString& text)
{
    // Only a double quote directly followed by "http" is stripped; a missing closing quote keeps
    // everything after the opening one.
    if (strncmp(text, "\"http", 5) != 0) return text;
    CString address = text.Mid(1);
    int close = address.Find('"');
    if (close >= 0) address = address.Left(close);
    return address;
}

bool EndsWithNoCase(const CString& text, const char* tail)
{
    int n = (int)strlen(tail);
    return text.GetLength() >= n && text.Right(n).CompareNoCase(tail) == 0;
}

// ---- Names and menus --------------------------------------------------------------------

BOOL IsImageFileName(const char* name)
{
    CString text(name);
    // The last "." anywhere in the name starts the extension, so a name without a dot is never an
    // image.
    int dot = text.ReverseFind('.');
    if (dot < 0) return FALSE;
    CString extension = text.Mid(dot);
    static const char* const kImageTypes[] = {".gif", ".jpg", ".jpeg", ".bmp", ".ico",
                                              ".pcx", ".tif", ".png",  ".wmf"};
    for (const char* type : kImageTypes)
        if (extension.CompareNoCase(type) == 0) return TRUE;
    return FALSE;
}

void CutMenuTextTo(CString& text, int limit)
{
    if (limit < 0) limit = 0;
    // The cut adds "...", so a cut text is up to limit + 3 bytes long: "abcdef" with limit 4 gives
    // "abcd...". A negative limit acts as 0.
    if (text.GetLength() <= limit) return;
    int keep = limit;
    // A cut inside a double-byte character drops its lead byte as well.
    if (!IsCharBoundary(text, keep)) --keep;
    text = text.Left(keep) + "...";
}

// ---- Shortcuts --------------------------------------------------------------------------

BOOL ResolveShortcutTo(HWND owner, const char* shortcutPath, char* target260)
{
    // The target is emptied before the argument checks, so it reads as empty on every failure
    // after this line.
    if (target260) target260[0] = '\0';
    if (!shortcutPath || !target260) return FALSE;
    BOOL ok = FALSE;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    try {
        HRESULT hr = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkA, (void**)&link);
        // IPersistFile is what loads the .lnk file into the link object.
        if (SUCCEEDED(hr) && link) hr = link->QueryInterface(IID_IPersistFile, (void**)&file);
        WCHAR widePath[MAX_PATH] = L"";
        if (SUCCEEDED(hr) && file &&
            ::MultiByteToWideChar(CP_ACP, 0, shortcutPath, -1, widePath, MAX_PATH) > 0 &&
            SUCCEEDED(file->Load(widePath, STGM_READ)) &&
            SUCCEEDED(link->Resolve(owner, SLR_ANY_MATCH))) {
            char target[MAX_PATH] = "";
            // S_FALSE: the shortcut has no file-system target.
            if (link->GetPath(target, MAX_PATH, nullptr, SLGP_SHORTPATH) == S_OK && target[0]) {
                // lstrcpynA copies at most MAX_PATH - 1 bytes plus the zero, which is why
                // target260 must hold MAX_PATH bytes.
                lstrcpynA(target260, target, MAX_PATH);
                ok = TRUE;
            }
        }
    } catch (...) {
        ReportCurrentException("ResolveShortcutTo");
        ok = FALSE;
        target260[0] = '\0';
    }
    // Both interfaces are released after the try block, on success, failure and a caught exception
    // alike.
    if (file) file->Release();
    if (link) link->Release();
    return ok;
}

// ---- Clipboard --------------------------------------------------------------------------

CString TextFromAnsiBlock(const void* data, SIZE_T size)
{
    if (!data || size == 0) return CString();
    const char* p = (const char*)data;
    SIZE_T n = 0;
    while (n < size && p[n]) ++n;
    return CString(std::string(p, n).c_str());
}

void SetClipboardText(const char* text)
{
    if (!::OpenClipboard(nullptr)) return;
    ::EmptyClipboard();
    // A null text places an empty string on the clipboard; the clipboard is already emptied before
    // any allocation, so a failed allocation leaves it empty.
    size_t length = text ? strlen(text) : 0;
    // The clipboard takes only movable global memory; one byte more holds the terminator.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
    if (block) {
        char* p = (char*)::GlobalLock(block);
        if (p) {
            if (length) memcpy(p, text, length);
            p[length] = '\0';
            ::GlobalUnlock(block);
            // On success the clipboard owns the block.
            if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
        } else {
            ::GlobalFree(block);
        }
    }
    ::CloseClipboard();
}

CString GetClipboardText()
{
    CString text;
    if (!::OpenClipboard(nullptr)) return text;
    HANDLE block = ::GetClipboardData(CF_TEXT);
    if (block) {
        const char* p = (const char*)::GlobalLock(block);
        if (p) {
            // Bounded by the block, in case its text lacks the terminating zero.
            SIZE_T size = ::GlobalSize(block);
            text = CString(p, (int)strnlen(p, size));
            ::GlobalUnlock(block);
        }
    }
    ::CloseClipboard();
    return text;
}

// ---- Log file ---------------------------------------------------------------------------

BOOL WriteLogToFile(const char* logPath, const char* format, int number)
{
    if (!logPath || !*logPath) return FALSE;
    // The work runs inside Guarded, named for the log, with FALSE given as its other result.
    return Guarded("WriteLogToFile", FALSE, [&]() -> BOOL {
        CString message;
        message.Format(format ? format : "", number);
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        CString line;
        // The number is written once more after the message: format "open %d" and number 3 give
        // "[yyyy-mm-dd hh:mm:ss] open 3 3".
        line.Format("[%04u-%02u-%02u %02u:%02u:%02u] %s %d\r\n", now.wYear, now.wMonth, now.wDay,
                    now.wHour, now.wMinute, now.wSecond, message.GetString(), number);

        const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
        // No sharing while the line is written; OPEN_ALWAYS creates the log when it is missing.
        HANDLE file = ::CreateFileA(logPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, flags, nullptr);
        if (file == INVALID_HANDLE_VALUE) return FALSE;
        LARGE_INTEGER size = {};
        // At or above kLogFileLimit bytes the log is deleted and created anew, so this line
        // becomes the first of the new file.
        if (::GetFileSizeEx(file, &size) && size.QuadPart >= (LONGLONG)kLogFileLimit) {
            ::CloseHandle(file);
            ::DeleteFileA(logPath);
            file = ::CreateFileA(logPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr);
            if (file == INVALID_HANDLE_VALUE) return FALSE;
        }
        ::SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD length = (DWORD)line.GetLength(), written = 0;
        // Success needs every byte of the line written, not just a successful call.
        BOOL ok = ::WriteFile(file, line.GetString(), length, &written, nullptr) && written == length;
        ::CloseHandle(file);
        return ok;
    });
}

BOOL WriteLog(const char* format, int number)
{
    char module[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A length of MAX_PATH means the module path was cut short, so no log folder is derived from
    // it.
    if (!n || n >= MAX_PATH) return FALSE;
    CString folder(module);
    // Keeps the trailing backslash so the file name can be appended directly.
    folder = folder.Left(folder.ReverseFind('\\') + 1);
    return WriteLogToFile(folder + "Zezuvezlogs.txt", format, number);
}

CString ReadInternetShortcutUrl(const char* path)
{
    char buf[2048] = "";
    ::GetPrivateProfileStringA("InternetShortcut", "URL", "", buf, sizeof buf, path);
    return CString(buf);
}

BOOL IsReservedDeviceName(const CString& name)
{
    CString base = name;
    // Cuts at the first dot, so "con.txt" and "con.tar.gz" both test as "CON".
    int dot = base.Find('.');
    if (dot >= 0) base = base.Left(dot);
    // Only trailing blanks go: "CON " matches, " CON" does not.
    base.TrimRight();
    base.MakeUpper();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return TRUE;
    // Only the digits 1 to 9 count, so "COM0" and "COM10" are ordinary names.
    if (base.GetLength() == 4 && (base.Left(3) == "COM" || base.Left(3) == "LPT") && base[3] >= '1' && base[3] <= '9')
        return TRUE;
    return FALSE;
}

CString MapSingleByteChars(const CString& text, const char* (*single)(unsigned char c, char own[2]))
{
    std::string out;
    const char* p = text.GetString();
    const int n = text.GetLength();
    out.reserve((size_t)n);
    for (int i = 0; i < n;) {
        // CharLen gives 2 for a lead byte, so both bytes of a double-byte character are copied
        // together and single sees only single-byte characters.
        int len = CharLen(p + i);
        if (len == 2) {
            out.append(p + i, 2);
        } else {
            // own holds the character as a one-byte string; single returns it to keep the
            // character unchanged.
            char own[2] = {p[i], '\0'};
            const char* mapped = single((unsigned char)p[i], own);
            // Returning own keeps the byte; any other string replaces it, and an empty one drops
            // it. A zero byte returned as own adds nothing.
            if (mapped == own && p[i]) out.push_back(p[i]);
            else out += mapped;
        }
        i += len;
    }
    return CString(std::move(out));
}

CString CutToBytes(const CString& text, int limit)
{
    const int length = text.GetLength();
    if (length <= limit) return text;
    const char* p = text.GetString();
    int end = 0;
    // Adds whole characters while they fit: with limit 3, "a", a two-byte character and "b" give
    // the first three bytes; with limit 2 only "a" is kept, since the two-byte character would end
    // at 3.
    while (end < length && p[end]) {
        int n = CharLen(p + end);
        if (end + n > limit) break;
        end += n;
    }
    return text.Left(end);
}

CString CleanProfileText(const CString& text)
{
    // Control characters go wherever they stand: no trail byte of a double-byte character is
    // one, so a lead byte just before one pairs with nothing that may stay.
    std::string clean;
    clean.reserve((size_t)text.GetLength());
    for (unsigned char c : text.str())
        if (c >= 0x20 && c != 0x7F) clean += (char)c;
    return CString(std::move(clean));
}

CString QuotedUrlArgument(const CString& text)
{
    CString inner = text;
    // Only double quotes change: a"b becomes "a%22b" with the quotes around it.
    inner.Replace("\"", "%22");
    return "\"" + inner + "\"";
}
