// CString: the program's ANSI text value (code page of the system, double-byte aware).
// A plain value type: copies never share a buffer, so worker threads may take copies freely.
#pragma once
#include <windows.h>
#include <string>
#include <cstdarg>
#include <utility>

class CString
{
public:
    CString() {}
    CString(const CString& s) : m_s(s.m_s) {}
    CString(CString&& s) noexcept : m_s(std::move(s.m_s)) {}
    CString(const char* p) { if (p) m_s = p; }
    CString(const char* p, int n) { if (p && n > 0) m_s.assign(p, (size_t)n); }
    CString(char ch, int repeat = 1) { if (repeat > 0) m_s.assign((size_t)repeat, ch); }
    CString(const wchar_t* w);
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) noexcept : m_s(std::move(s)) {}

    CString& operator=(const CString& s) { m_s = s.m_s; return *this; }
    CString& operator=(CString&& s) noexcept { m_s = std::move(s.m_s); return *this; }
    CString& operator=(const char* p) { if (p) m_s = p; else m_s.clear(); return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* p) { if (p) m_s += p; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }

    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    int GetLength() const { return (int)m_s.size(); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[(size_t)i] : '\0'; }
    char operator[](int i) const { return GetAt(i); }
    void SetAt(int i, char ch) { if (i >= 0 && i < GetLength()) m_s[(size_t)i] = ch; }

    int Compare(const char* p) const { return strcmp(m_s.c_str(), p ? p : ""); }
    int CompareNoCase(const char* p) const;
    int Collate(const char* p) const { return Compare(p); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    // Byte index of the first match at or after start, or -1. Matches begin only on
    // character boundaries. Find("") returns 0.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    void Format(const char* fmt, ...);
    void FormatV(const char* fmt, va_list args);
    void AppendFormat(const char* fmt, ...);
    BOOL LoadString(UINT id);

    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    BSTR AllocSysString() const;

private:
    std::string m_s;
    size_t m_bufLen = 0;  // size handed out by GetBuffer, for ReleaseBuffer(-1)
};

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

// True when byte i of text starts a character (is not the trail byte of a double-byte one).
bool IsCharBoundary(const char* text, int i);
// Byte length of the character at p (1 or 2).
// Bytes below 0x80 are never lead bytes in a double-byte code page: they skip the lookup.
inline int CharLen(const char* p)
{
    return ((BYTE)p[0] >= 0x80 && IsDBCSLeadByte((BYTE)p[0]) && p[1]) ? 2 : 1;
}
