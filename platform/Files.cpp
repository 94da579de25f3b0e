/*
 * Implements calendar time, disk files, a buffered text layer, memory files and folder listings on
 * top of Win32 and the C runtime. CTime keeps signed 64-bit seconds and reads its parts through
 * the library's local or UTC conversion; a negative value means invalid. CStdioFile reads ahead
 * into m_buf, so every write, seek, truncation or flush first calls DropReadAhead to move the
 * handle back to the logical position. CMemFile grows in m_nGrowBytes blocks through the virtual
 * Alloc/Realloc/Free. CFileFind keeps one entry of look-ahead in m_next while the caller reads
 * m_cur.
 */
#include "Files.h"
#include <cstring>
#include <cstdlib>

namespace {
// Asks for the needed size first (the count includes the terminator), then fills a buffer one byte
// larger; a null or empty path gives an empty string.
CString FullPathOf(const char* path)
{
    if (!path || !*path) return CString();
    DWORD n = ::GetFullPathNameA(path, 0, nullptr, nullptr);
    // If the size query fails, the path is returned unchanged rather than emptied.
    if (n == 0) return CString(path);
    CString full;
    char* p = full.GetBuffer((int)n + 1);
    DWORD got = ::GetFullPathNameA(path, n + 1, p, nullptr);
    // A failed or oversized second call releases with length 0, and the next line then falls back
    // to the given path.
    full.ReleaseBuffer(got > 0 && got <= n ? (int)got : 0);
    return full.IsEmpty() ? CString(path) : full;
}

// Index of the last path separator ('\' or '/') on a character boundary, or -1.
int LastSeparator(const CString& path)
{
    // Whichever separator comes later wins: in "a/b\c" '/' is at 1 and '\' at 3, so the result is
    // 3.
    int a = path.ReverseFind('\\');
    int b = path.ReverseFind('/');
    return a > b ? a : b;
}

CString NameOf(const CString& path)
{
    // With no separator the index is -1, so Mid(0) returns the whole path.
    return path.Mid(LastSeparator(path) + 1);
}

CString TitleOf(const CString& name)
{
    int dot = name.ReverseFind('.');
    // dot > 0 keeps a leading dot as part of the title: ".ini" stays ".ini", while "a.b.txt" gives
    // "a.b".
    return dot > 0 ? name.Left(dot) : name;
}

// Subtracting this from a FILETIME count makes it count from the Unix epoch; dividing by 10000000
// then gives seconds.
const __time64_t kUnixEpochInFileTime = 116444736000000000LL;  // 100 ns units from 1601
}  // namespace

// ---- CTime ------------------------------------------------------------------------------

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    // Fields left at zero are harmless because _mktime64 normalises out-of-range values (month 13
    // rolls into the next year) and returns -1 when it cannot represent the date.
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = dst;
    // Years before 1900 are rejected here and give -1, which IsValid reports as invalid.
    m_time = year >= 1900 ? _mktime64(&t) : -1;
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst)
{
}

// The dst argument is ignored because a FILETIME is already UTC.
CTime::CTime(const FILETIME& ft, int)
{
    ULONGLONG v = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // An unset FILETIME maps to 0 instead of a large negative number. For example, v =
    // 116444736000000000 + 10000000 gives 1.
    if (v == 0) { m_time = 0; return; }
    m_time = ((__time64_t)v - kUnixEpochInFileTime) / 10000000;
}

CTime CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

bool CTime::GetLocalTm(struct tm* out) const
{
    // Negative times are refused before the library is called, so every getter below fails the
    // same way on an invalid time.
    if (!out || m_time < 0) return false;
    struct tm* t = _localtime64(&m_time);
    if (!t) return false;
    *out = *t;
    return true;
}

bool CTime::GetGmtTm(struct tm* out) const
{
    if (!out || m_time < 0) return false;
    struct tm* t = _gmtime64(&m_time);
    if (!t) return false;
    *out = *t;
    return true;
}

// Seconds are the finest unit kept, so wMilliseconds is always 0. wDayOfWeek stays 0-based, as
// tm_wday is.
BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (!GetLocalTm(&t)) return FALSE;
    st.wYear = (WORD)(t.tm_year + 1900);
    st.wMonth = (WORD)(t.tm_mon + 1);
    st.wDayOfWeek = (WORD)t.tm_wday;
    st.wDay = (WORD)t.tm_mday;
    st.wHour = (WORD)t.tm_hour;
    st.wMinute = (WORD)t.tm_min;
    st.wSecond = (WORD)t.tm_sec;
    st.wMilliseconds = 0;
    return TRUE;
}

// Each getter returns 0 when the time cannot be expressed. Year, month, day and day of week are
// never 0 on success, but hour, minute and second can be, so only IsValid tells those cases apart.
#define AFX_TM_PART(expr) \
    struct tm t;          \
    return GetLocalTm(&t) ? (expr) : 0;
int CTime::GetYear() const { AFX_TM_PART(t.tm_year + 1900) }
int CTime::GetMonth() const { AFX_TM_PART(t.tm_mon + 1) }
int CTime::GetDay() const { AFX_TM_PART(t.tm_mday) }
int CTime::GetHour() const { AFX_TM_PART(t.tm_hour) }
int CTime::GetMinute() const { AFX_TM_PART(t.tm_min) }
int CTime::GetSecond() const { AFX_TM_PART(t.tm_sec) }
int CTime::GetDayOfWeek() const { AFX_TM_PART(t.tm_wday + 1) }
#undef AFX_TM_PART

namespace {
// Expands the format one code at a time, so that text between codes (double-byte
// characters included) never passes through strftime, and an unknown code, which the
// C library would reject by ending the program, stays as written.
CString FormatTm(const char* format, const struct tm& t)
{
    CString out;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            // Plain text is copied in CharLen-sized steps, so a '%' is looked for only at the
            // start of a step.
            int n = CharLen(p);
            out += CString(p, n);
            p += n;
            continue;
        }
        const char* start = p++;
        bool alternate = false;
        // '#' counts as a flag only directly after '%'.
        if (*p == '#') { alternate = true; ++p; }
        char code = *p;
        // The code != 0 check matters because strchr also finds the terminator, so a format ending
        // in "%" would otherwise reach strftime.
        if (code && strchr("aAbBcdHIjmMpSUwWxXyYzZ%", code)) {
            // This holds "%c" or "%#c" plus its terminator, which fits in four bytes.
            char fmt[4] = {'%', 0, 0, 0};
            int k = 1;
            if (alternate) fmt[k++] = '#';
            fmt[k] = code;
            char buf[256];
            // strftime returns 0 when the result does not fit in 256 bytes or is empty, and then
            // nothing is appended.
            size_t n = strftime(buf, sizeof buf, fmt, &t);
            out += CString(buf, (int)n);
            ++p;
        } else {
            // For example, "%q" appends "%" here, and the next loop iteration copies 'q' as text;
            // a trailing "%" also ends up as "%".
            out += CString(start, (int)(p - start));  // "%" or "%#"; what follows is text
        }
    }
    return out;
}
}  // namespace

CString CTime::Format(const char* format) const
{
    struct tm t;
    // A null format or an invalid time gives "" rather than a partial result.
    if (!format || !GetLocalTm(&t)) return CString();
    return FormatTm(format, t);
}

CString CTime::FormatGmt(const char* format) const
{
    struct tm t;
    if (!format || !GetGmtTm(&t)) return CString();
    return FormatTm(format, t);
}

// ---- CFile ------------------------------------------------------------------------------

CFile::~CFile()
{
    // Only owned handles are closed. A CFile built from a HANDLE clears m_bCloseOnDelete and
    // leaves that handle open.
    if (m_bCloseOnDelete) Close();
    m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CFile::Open(const char* path, UINT flags)
{
    // The previous file is closed first, so a failed Open always leaves the object closed.
    Close();
    if (!path || !*path) return FALSE;
    DWORD access;
    // The low two bits choose access; the value 3 is rejected.
    switch (flags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return FALSE;
    }
    DWORD share;
    // Only 0x00 to 0x40 are accepted under the 0x70 mask. Compat and exclusive both share nothing.
    switch (flags & 0x70) {
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: return FALSE;
    }
    DWORD disposition = OPEN_EXISTING;
    // modeCreate alone truncates (CREATE_ALWAYS); adding modeNoTruncate opens or creates without
    // truncating; without modeCreate the file must exist.
    if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, FALSE};
    HANDLE h = ::CreateFileA(path, access, share, &sa, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    m_hFile = h;
    // Set again so that a handle opened here is owned even by an object first built around a
    // foreign HANDLE.
    m_bCloseOnDelete = true;
    // The full path is stored so that GetFileName and GetFileTitle work after a relative Open.
    m_strFileName = FullPathOf(path);
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen() || !buffer || count == 0) return 0;
    DWORD got = 0;
    // A failed ReadFile returns 0, the same as end of file. A successful call may return fewer
    // bytes than asked.
    if (!::ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
    return got;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return TRUE;
    if (!IsOpen() || !buffer) return FALSE;
    const char* p = (const char*)buffer;
    while (count > 0) {
        DWORD put = 0;
        // Partial writes are resumed from where they stopped; a write of zero bytes counts as
        // failure, so the loop cannot spin.
        if (!::WriteFile(m_hFile, p, count, &put, nullptr) || put == 0) return FALSE;
        p += put;
        count -= put;
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen()) return (ULONGLONG)-1;
    // Any from value other than end or current is treated as begin.
    DWORD method = from == end ? FILE_END : from == current ? FILE_CURRENT : FILE_BEGIN;
    LARGE_INTEGER move, pos;
    move.QuadPart = offset;
    if (!::SetFilePointerEx(m_hFile, move, &pos, method)) return (ULONGLONG)-1;
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen()) return 0;
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    // A zero move from the current position reports the position without changing it.
    if (!::SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT)) return 0;
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!IsOpen() || !::GetFileSizeEx(m_hFile, &size)) return 0;
    return (ULONGLONG)size.QuadPart;
}

BOOL CFile::SetLength(ULONGLONG length)
{
    if (!IsOpen()) return FALSE;
    // The pointer is moved to the new end to truncate or extend, then restored and clamped: at 100
    // with length 40 it ends at 40, while at 10 it stays at 10.
    ULONGLONG keep = GetPosition();
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)length;
    if (!::SetFilePointerEx(m_hFile, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_hFile)) return FALSE;
    at.QuadPart = (LONGLONG)(keep < length ? keep : length);
    ::SetFilePointerEx(m_hFile, at, nullptr, FILE_BEGIN);
    return TRUE;
}

BOOL CFile::Flush()
{
    return IsOpen() && ::FlushFileBuffers(m_hFile);
}

CString CFile::GetFileName() const
{
    return NameOf(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    return TitleOf(GetFileName());
}

BOOL CFile::GetStatus(const char* path, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The attributes are read without opening the file; a null path fails before the call.
    if (!path || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return FALSE;
    CString full = FullPathOf(path);
    // lstrcpynA truncates to MAX_PATH - 1 characters and always terminates.
    lstrcpynA(status.m_szFullName, full, MAX_PATH);
    status.m_attribute = data.dwFileAttributes;
    status.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    // A time the file system left unset becomes CTime 0, not an invalid time.
    status.m_ctime = CTime(data.ftCreationTime);
    status.m_mtime = CTime(data.ftLastWriteTime);
    status.m_atime = CTime(data.ftLastAccessTime);
    return TRUE;
}

// ---- CStdioFile -------------------------------------------------------------------------

BOOL CStdioFile::Open(const char* path, UINT flags)
{
    // Read-ahead from a previous file is discarded, and text mode is on unless typeBinary is
    // given.
    m_buf.clear();
    m_bufPos = 0;
    m_text = (flags & typeBinary) == 0;
    // The type bits are removed before the flags reach CFile::Open.
    return CFile::Open(path, flags & ~(UINT)(typeText | typeBinary));
}

void CStdioFile::Close()
{
    m_buf.clear();
    m_bufPos = 0;
    CFile::Close();
}

bool CStdioFile::Fill()
{
    // Reads up to 4096 bytes and shrinks the buffer to what arrived, so an empty buffer with false
    // means end of file or a read error.
    m_buf.resize(4096);
    m_bufPos = 0;
    UINT got = CFile::Read(m_buf.data(), (UINT)m_buf.size());
    m_buf.resize(got);
    return got > 0;
}

int CStdioFile::NextByte()
{
    if (m_bufPos >= m_buf.size() && !Fill()) return -1;
    // The byte is returned as 0 to 255, so -1 stays distinct from a 0xFF byte.
    return (unsigned char)m_buf[m_bufPos++];
}

int CStdioFile::PeekByte()
{
    // May refill, which is possible only once every buffered byte has been consumed.
    if (m_bufPos >= m_buf.size() && !Fill()) return -1;
    return (unsigned char)m_buf[m_bufPos];
}

void CStdioFile::DropReadAhead()
{
    // These are bytes taken from disk but not yet handed out. Filling 4096 bytes and consuming 10
    // moves the handle back by 4086.
    size_t ahead = m_buf.size() - m_bufPos;
    if (ahead > 0 && IsOpen()) {
        LARGE_INTEGER back;
        back.QuadPart = -(LONGLONG)ahead;
        ::SetFilePointerEx(m_hFile, back, nullptr, FILE_CURRENT);
    }
    m_buf.clear();
    m_bufPos = 0;
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    if (!IsOpen() || !buffer) return 0;
    char* out = (char*)buffer;
    UINT n = 0;
    while (n < count) {
        int c = NextByte();
        if (c < 0) break;
        // Only a "\r\n" pair collapses to "\n"; a lone '\r' is kept. count is a count of bytes
        // delivered, not of bytes consumed from the file.
        if (m_text && c == '\r' && PeekByte() == '\n') c = NextByte();
        out[n++] = (char)c;
    }
    return n;
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    if (!IsOpen()) return FALSE;
    std::string text;
    // any is set by the first byte read, so an empty line ("\n") returns TRUE with an empty
    // string, and a last line without an end still returns TRUE.
    bool any = false;
    for (;;) {
        int c = NextByte();
        if (c < 0) break;
        any = true;
        if (c == '\n') break;
        // In binary mode this branch is skipped, and a "\r\n" line keeps its '\r'.
        if (m_text && c == '\r' && PeekByte() == '\n') {
            NextByte();
            break;
        }
        text += (char)c;
    }
    line = CString(text);
    return any;
}

char* CStdioFile::ReadString(char* buffer, UINT max)
{
    if (!buffer || max == 0) return nullptr;
    buffer[0] = '\0';
    // With max 1 only the terminator fits, so the empty buffer is returned as null.
    if (max < 2 || !IsOpen()) return nullptr;
    UINT n = 0;
    // One byte is always kept for the terminator.
    while (n < max - 1) {
        int c = NextByte();
        if (c < 0) break;
        if (m_text && c == '\r' && PeekByte() == '\n') c = NextByte();
        // A lead byte is stored as a pair only when the next byte is at least 0x40; otherwise it
        // is stored alone like any byte.
        if (c != '\n' && IsDBCSLeadByte((BYTE)c)) {
            int trail = PeekByte();
            if (trail >= 0x40) {
                // With max 4 and n = 2, a pair needs n + 2 = 4 > 3, so the read stops and the lead
                // byte waits.
                if (n + 2 > max - 1) {
                    // The lead byte waits for the next call (the peek may have refilled
                    // the buffer, so put it back in front of what is unread).
                    m_buf.insert(m_buf.begin() + (std::ptrdiff_t)m_bufPos, (char)c);
                    break;
                }
                buffer[n++] = (char)c;
                buffer[n++] = (char)NextByte();
                continue;
            }
        }
        buffer[n++] = (char)c;
        // The newline is kept in the buffer and ends the line.
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    // Null means nothing was stored, at end of file.
    return n > 0 ? buffer : nullptr;
}

BOOL CStdioFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return TRUE;
    if (!IsOpen() || !buffer) return FALSE;
    // Without this, the write would land after the read-ahead instead of at the position the
    // caller has reached.
    DropReadAhead();
    if (!m_text) return CFile::Write(buffer, count);
    const char* p = (const char*)buffer;
    std::string out;
    // The reserve only estimates the added '\r's; the string grows if there are more newlines.
    out.reserve(count + count / 16 + 2);
    for (UINT i = 0; i < count; ++i) {
        // Every '\n' gets a '\r', even one already preceded by '\r', so "\r\n" is written as
        // "\r\r\n".
        if (p[i] == '\n') out += '\r';
        out += p[i];
    }
    return CFile::Write(out.data(), (UINT)out.size());
}

BOOL CStdioFile::WriteString(const char* text)
{
    if (!text) return FALSE;
    // An empty string gives a count of 0, which returns TRUE without writing.
    return Write(text, (UINT)strlen(text));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // Dropping first makes an offset from current count from the logical position.
    DropReadAhead();
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // Being const, this cannot move the handle back, so it subtracts the unread bytes instead.
    return CFile::GetPosition() - (ULONGLONG)(m_buf.size() - m_bufPos);
}

BOOL CStdioFile::SetLength(ULONGLONG length)
{
    DropReadAhead();
    return CFile::SetLength(length);
}

BOOL CStdioFile::Flush()
{
    DropReadAhead();
    return CFile::Flush();
}

// ---- CMemFile ---------------------------------------------------------------------------

CMemFile::~CMemFile()
{
    // Memory is freed only when the file owns it; a caller's buffer is left alone.
    Close();
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    Close();
    m_lpBuffer = buffer;
    // A null buffer gets size 0 whatever size says.
    m_nBufferSize = buffer ? size : 0;
    // With growBytes 0 the whole buffer is the file's content and fixed in size; otherwise the
    // file starts empty and the buffer is only room to write into.
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_nGrowBytes = growBytes;
    m_nPosition = 0;
    m_bAutoDelete = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // Set back to true, so later growth allocates fresh memory instead of touching the detached
    // block.
    m_bAutoDelete = true;
    return p;
}

void CMemFile::Close()
{
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // m_nGrowBytes survives Close, so a file attached with growBytes 0 can no longer be written
    // after closing.
    m_bAutoDelete = true;
}

BOOL CMemFile::GrowTo(SIZE_T size)
{
    // growBytes 0 makes the buffer fixed: any request beyond it fails.
    if (size <= m_nBufferSize) return TRUE;
    if (m_nGrowBytes == 0) return FALSE;
    SIZE_T grow = m_nGrowBytes;
    // Rounds up to whole blocks. A size of 2500 with grow 1024 gives 3 blocks, that is 3072 bytes.
    SIZE_T blocks = size / grow + (size % grow ? 1 : 0);
    // This refuses a block count whose byte total would overflow SIZE_T.
    if (blocks > (SIZE_T)-1 / grow) return FALSE;
    SIZE_T newSize = blocks * grow;
    BYTE* p;
    if (m_bAutoDelete) {
        p = m_lpBuffer ? Realloc(m_lpBuffer, newSize) : Alloc(newSize);
    } else {
        // A caller's buffer is never reallocated: the data moves to memory of our own.
        p = Alloc(newSize);
        // The caller's buffer is copied and then no longer referenced; it is not freed.
        if (p && m_lpBuffer) memcpy(p, m_lpBuffer, m_nBufferSize);
    }
    if (!p) return FALSE;
    m_lpBuffer = p;
    m_nBufferSize = newSize;
    // From here on the memory belongs to the file and is freed or reallocated by it.
    m_bAutoDelete = true;
    return TRUE;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Reading at or past the end, which Seek allows, gives 0.
    if (!buffer || count == 0 || m_nPosition >= m_nFileSize) return 0;
    SIZE_T n = m_nFileSize - m_nPosition;
    if (n > count) n = count;
    memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return (UINT)n;
}

BOOL CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return TRUE;
    if (!buffer) return FALSE;
    // This refuses a write whose end offset would overflow SIZE_T.
    if (m_nPosition > (SIZE_T)-1 - count) return FALSE;
    SIZE_T end = m_nPosition + count;
    if (!GrowTo(end)) return FALSE;
    // A gap left by seeking past the end is zero-filled. With a size of 10, a position of 20 and 5
    // bytes written, bytes 10 to 19 become 0 and the size becomes 25.
    if (m_nPosition > m_nFileSize) memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    if (end > m_nFileSize) m_nFileSize = end;
    return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    // Positions past the end are allowed and change nothing until a Write or SetLength. Any
    // unknown from value counts from 0.
    LONGLONG base = from == end ? (LONGLONG)m_nFileSize : from == current ? (LONGLONG)m_nPosition : 0;
    LONGLONG pos = base + offset;
    if (pos < 0 || (ULONGLONG)pos > (ULONGLONG)(SIZE_T)-1) return (ULONGLONG)-1;
    m_nPosition = (SIZE_T)pos;
    return (ULONGLONG)pos;
}

BOOL CMemFile::SetLength(ULONGLONG length)
{
    if (length > (ULONGLONG)(SIZE_T)-1) return FALSE;
    SIZE_T len = (SIZE_T)length;
    if (!GrowTo(len)) return FALSE;
    // Growth is zero-filled; shrinking keeps the allocation and clamps the position below.
    if (len > m_nFileSize) memset(m_lpBuffer + m_nFileSize, 0, len - m_nFileSize);
    m_nFileSize = len;
    if (m_nPosition > len) m_nPosition = len;
    return TRUE;
}

// ---- CFileFind --------------------------------------------------------------------------

BOOL CFileFind::FindFile(const char* pattern)
{
    // A null or empty pattern lists the current folder.
    Close();
    const char* p = pattern && *pattern ? pattern : "*.*";
    CString full = FullPathOf(p);
    // The folder part of the full pattern, separator included. For "data\*.cgp" under "C:\work"
    // the root is "C:\work\data\".
    m_root = full.Left(LastSeparator(full) + 1);
    // The first match goes into the look-ahead only; nothing is readable until FindNextFile moves
    // it to m_cur.
    m_hFind = ::FindFirstFileA(p, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE) {
        m_root.Empty();
        return FALSE;
    }
    m_hasNext = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // Once the last entry has been delivered, further calls keep returning FALSE and leave that
    // entry readable.
    if (!m_hasNext) return FALSE;
    m_cur = m_next;
    m_found = true;
    m_hasNext = ::FindNextFileA(m_hFind, &m_next) != 0;
    return m_hasNext;
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    // m_found is cleared, so every getter returns empty or 0 after Close.
    m_hasNext = m_found = false;
    m_root.Empty();
}

CString CFileFind::GetFileName() const
{
    return m_found ? CString(m_cur.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_found ? m_root + m_cur.cFileName : CString();
}

CString CFileFind::GetFileTitle() const
{
    return TitleOf(GetFileName());
}

ULONGLONG CFileFind::GetLength() const
{
    return m_found ? (((ULONGLONG)m_cur.nFileSizeHigh << 32) | m_cur.nFileSizeLow) : 0;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* ft) const
{
    if (!m_found || !ft) return FALSE;
    *ft = m_cur.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& t) const
{
    if (!m_found) return FALSE;
    t = CTime(m_cur.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::IsDots() const
{
    // Only directories qualify, so a file named "." or ".." never counts.
    if (!m_found || !IsDirectory()) return FALSE;
    const char* n = m_cur.cFileName;
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}
