// Files, in-memory files, folder listings and calendar time. Failures are reported by
// return values (FALSE, 0 or -1); nothing here throws.
#pragma once
#include <windows.h>
#include <time.h>
#include <vector>
#include "String.h"

// winbase.h makes GetCurrentTime() a macro for GetTickCount().
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

class CTimeSpan
{
public:
    CTimeSpan() {}
    CTimeSpan(__time64_t seconds) : m_span(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((__time64_t)days * 24 * 3600) + (__time64_t)hours * 3600 + minutes * 60 + seconds) {}

    LONGLONG GetDays() const { return m_span / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONG GetHours() const { return (LONG)(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONG GetMinutes() const { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const { return m_span; }

    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
    CTimeSpan& operator+=(CTimeSpan o) { m_span += o.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan o) { m_span -= o.m_span; return *this; }
    bool operator==(CTimeSpan o) const { return m_span == o.m_span; }
    bool operator!=(CTimeSpan o) const { return m_span != o.m_span; }
    bool operator<(CTimeSpan o) const { return m_span < o.m_span; }
    bool operator>(CTimeSpan o) const { return m_span > o.m_span; }
    bool operator<=(CTimeSpan o) const { return m_span <= o.m_span; }
    bool operator>=(CTimeSpan o) const { return m_span >= o.m_span; }

private:
    __time64_t m_span = 0;
};

// A moment as seconds since 1970 (UTC); the parts are read in local time.
class CTime
{
public:
    CTime() {}
    CTime(__time64_t t) : m_time(t) {}
    // Local calendar time; dst: 1 summer time, 0 standard time, -1 let the library decide.
    // A date the library cannot represent gives an invalid time (see IsValid).
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    CTime(const SYSTEMTIME& st, int dst = -1);
    CTime(const FILETIME& ft, int dst = -1);  // ft is UTC, as files carry it

    static CTime GetCurrentTime();
    __time64_t GetTime() const { return m_time; }
    bool IsValid() const { return m_time >= 0; }

    // Local-time parts; false when the time cannot be expressed.
    bool GetLocalTm(struct tm* out) const;
    bool GetGmtTm(struct tm* out) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // strftime codes (%a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%,
    // with an optional '#'). Everything else, double-byte text included, is copied as it
    // stands; an unknown code is kept literally. An invalid time formats as "".
    CString Format(const char* format) const;
    CString FormatGmt(const char* format) const;

    CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
    bool operator==(CTime o) const { return m_time == o.m_time; }
    bool operator!=(CTime o) const { return m_time != o.m_time; }
    bool operator<(CTime o) const { return m_time < o.m_time; }
    bool operator>(CTime o) const { return m_time > o.m_time; }
    bool operator<=(CTime o) const { return m_time <= o.m_time; }
    bool operator>=(CTime o) const { return m_time >= o.m_time; }

private:
    __time64_t m_time = 0;
};

struct CFileStatus
{
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    DWORD m_attribute = 0;
    char m_szFullName[MAX_PATH] = "";
};

// A file on disk through a Win32 handle.
class CFile
{
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

    CFile() {}
    explicit CFile(HANDLE h) : m_hFile(h), m_bCloseOnDelete(false) {}
    // Opens at once; check IsOpen() afterwards.
    CFile(const char* path, UINT flags) { Open(path, flags); }
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Handles are never inherited by child processes.
    virtual BOOL Open(const char* path, UINT flags);
    virtual void Close();
    virtual void Abort() { Close(); }
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    operator HANDLE() const { return m_hFile; }

    // Bytes read; 0 at the end or on an error.
    virtual UINT Read(void* buffer, UINT count);
    // TRUE when every byte was written.
    virtual BOOL Write(const void* buffer, UINT count);
    // The new position, or (ULONGLONG)-1 when the move fails.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG length);
    virtual BOOL Flush();

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    void SetFilePath(const char* path) { m_strFileName = path ? path : ""; }

    static BOOL Remove(const char* path) { return path && ::DeleteFileA(path); }
    static BOOL Rename(const char* from, const char* to) { return from && to && ::MoveFileA(from, to); }
    static BOOL GetStatus(const char* path, CFileStatus& status);

protected:
    bool m_bCloseOnDelete = true;
    CString m_strFileName;
};

// A text or binary file read line by line. In text mode (the default) "\r\n" reads as "\n"
// and every "\n" written becomes "\r\n"; ReadString(CString&) drops the line end.
class CStdioFile : public CFile
{
public:
    CStdioFile() {}
    CStdioFile(const char* path, UINT flags) { Open(path, flags); }

    BOOL Open(const char* path, UINT flags) override;
    void Close() override;
    // The next line without its end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    // The next line, end included, into buffer (at most max bytes with the terminator; a
    // double-byte character is never split). Null at the end of the file.
    char* ReadString(char* buffer, UINT max);
    BOOL WriteString(const char* text);

    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    BOOL SetLength(ULONGLONG length) override;
    BOOL Flush() override;

    bool IsTextMode() const { return m_text; }

private:
    int NextByte();   // -1 at the end
    int PeekByte();
    bool Fill();
    void DropReadAhead();  // moves the handle back to the logical position

    bool m_text = true;
    std::vector<char> m_buf;
    size_t m_bufPos = 0;
};

// A file in memory that grows as it is written. Subclasses may place the memory
// elsewhere (a global handle for the clipboard and drag data) through Alloc/Realloc/Free.
class CMemFile : public CFile
{
public:
    explicit CMemFile(UINT growBytes = 1024) : m_nGrowBytes(growBytes) {}
    // Works on the caller's buffer; growBytes 0 keeps it at its size.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0) { Attach(buffer, size, growBytes); }
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands the memory to the caller (who frees it as the file would) and empties the file.
    BYTE* Detach();

    BOOL Open(const char*, UINT) override { return FALSE; }
    void Close() override;
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    BOOL SetLength(ULONGLONG length) override;
    BOOL Flush() override { return TRUE; }
    const BYTE* GetBuffer() const { return m_lpBuffer; }

protected:
    virtual BYTE* Alloc(SIZE_T bytes) { return (BYTE*)malloc(bytes); }
    virtual BYTE* Realloc(BYTE* block, SIZE_T bytes) { return (BYTE*)realloc(block, bytes); }
    virtual void Free(BYTE* block) { free(block); }
    BOOL GrowTo(SIZE_T size);

    UINT m_nGrowBytes = 1024;
    SIZE_T m_nPosition = 0;
    SIZE_T m_nBufferSize = 0;
    SIZE_T m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    bool m_bAutoDelete = true;  // false for a caller's buffer
};

// Lists the entries of a folder that match a pattern:
//   BOOL more = find.FindFile(folder + "\\*.cgp");
//   while (more) { more = find.FindNextFile(); ... find.GetFileName() ... }
class CFileFind
{
public:
    CFileFind() {}
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(const char* pattern = nullptr);
    // Moves to the next entry; FALSE when that entry is the last (it is still readable).
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;   // the folder of the pattern (full path) plus the name
    CString GetFileTitle() const;  // the name without its extension
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(FILETIME* ft) const;
    BOOL GetLastWriteTime(CTime& t) const;
    DWORD GetAttributes() const { return m_found ? m_cur.dwFileAttributes : 0; }
    BOOL MatchesMask(DWORD mask) const { return (GetAttributes() & mask) != 0; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    // "." and "..".
    BOOL IsDots() const;

private:
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_next = {};
    WIN32_FIND_DATAA m_cur = {};
    bool m_hasNext = false;
    bool m_found = false;
    CString m_root;  // with a trailing backslash
};
