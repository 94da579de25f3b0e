/*
 * Implements CString on top of a std::string, stepping through the text with CharLen so that each
 * double-byte character is handled as one unit. Character searches and edits therefore match only
 * single-byte characters, and a match never starts on a trail byte. Indices and counts are byte
 * offsets; out-of-range values are clamped or give an empty result instead of failing. Conversions
 * to and from wide text use the ANSI code page.
 */
#include "String.h"
#include <cstdio>
#include <vector>
#include <algorithm>
#include <oleauto.h>

extern HINSTANCE AfxGetResourceHandle();

// The first WideCharToMultiByte call only measures; its count includes the terminator, so a count
// of 1 or less (empty text or a failed conversion) leaves the string empty, and the string is
// sized to n - 1 bytes.
CString::CString(const wchar_t* w)
{
    if (!w || !*w) return;
    int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return;
    m_s.resize((size_t)n - 1);
    WideCharToMultiByte(CP_ACP, 0, w, -1, &m_s[0], n, nullptr, nullptr);
}

// Walks from the start one character at a time, because a trail byte cannot be told apart from a
// lead byte by looking at it alone. For example, with a double-byte pair at bytes 0-1, i = 1 steps
// pos from 0 to 2 and gives false. An i past the terminator also gives false.
bool IsCharBoundary(const char* text, int i)
{
    int pos = 0;
    while (pos < i && text[pos]) pos += CharLen(text + pos);
    return pos == i;
}

int CString::CompareNoCase(const char* p) const
{
    CString a(*this), b(p);
    a.MakeLower();
    b.MakeLower();
    return strcmp(a, b);
}

// Offsets are bytes, and a negative first is treated as 0.
CString CString::Mid(int first) const
{
    if (first < 0) first = 0;
    if (first >= GetLength()) return CString();
    return CString(m_s.substr((size_t)first));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    if (count <= 0 || first >= GetLength()) return CString();
    // substr clamps count, so Mid(2, 100) on "abcde" gives "cde".
    return CString(m_s.substr((size_t)first, (size_t)count));
}

CString CString::Left(int count) const
{
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(m_s.substr(0, (size_t)count));
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - (size_t)count));
}

CString CString::SpanIncluding(const char* set) const
{
    size_t n = strspn(m_s.c_str(), set ? set : "");
    return Left((int)n);
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = strcspn(m_s.c_str(), set ? set : "");
    return Left((int)n);
}

// Only ASCII letters in single-byte characters change; the bytes of a double-byte character are
// skipped, so a trail byte that happens to fall in 'a'..'z' is left as it is.
CString& CString::MakeUpper()
{
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (len == 1 && m_s[i] >= 'a' && m_s[i] <= 'z') m_s[i] = (char)(m_s[i] - 'a' + 'A');
        i += (size_t)len;
    }
    return *this;
}

CString& CString::MakeLower()
{
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (len == 1 && m_s[i] >= 'A' && m_s[i] <= 'Z') m_s[i] = (char)(m_s[i] - 'A' + 'a');
        i += (size_t)len;
    }
    return *this;
}

// Each character is prepended as a whole, so the byte order inside a double-byte pair is kept:
// "a", "b", pair XY becomes XY, "b", "a".
CString& CString::MakeReverse()
{
    std::string r;
    r.reserve(m_s.size());
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        r.insert(0, m_s, i, (size_t)len);
        i += (size_t)len;
    }
    m_s.swap(r);
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    int n = 0;
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (len == 1 && m_s[i] == oldCh) { m_s[i] = newCh; ++n; }
        i += (size_t)len;
    }
    return n;
}

// A match is tried only at character boundaries, and an unmatched character is copied whole.
// Matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba" and returns 1. An empty or
// null oldText replaces nothing, and a null newText removes the matches.
int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText) return 0;
    std::string out;
    size_t olen = strlen(oldText);
    int n = 0;
    size_t i = 0;
    while (i < m_s.size()) {
        if (m_s.compare(i, olen, oldText) == 0) {
            out += newText ? newText : "";
            i += olen;
            ++n;
        } else {
            int len = CharLen(m_s.c_str() + i);
            out.append(m_s, i, (size_t)len);
            i += (size_t)len;
        }
    }
    // The string is left untouched when nothing matched.
    if (n) m_s.swap(out);
    return n;
}

int CString::Remove(char ch)
{
    std::string out;
    int n = 0;
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (len == 1 && m_s[i] == ch) ++n;
        else out.append(m_s, i, (size_t)len);
        i += (size_t)len;
    }
    m_s.swap(out);
    return n;
}

int CString::Insert(int index, char ch)
{
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    m_s.insert((size_t)index, 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    if (text) m_s.insert((size_t)index, text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase((size_t)index, (size_t)count);
    return GetLength();
}

// A double-byte character matches only a double-byte entry with the same two bytes, and a single
// byte matches only a single-byte entry, so a trail byte inside set never matches a plain
// character. set must not be null.
static bool InSet(const char* p, int len, const char* set)
{
    if (len != 1) {
        for (const char* s = set; *s; s += CharLen(s))
            if (CharLen(s) == 2 && s[0] == p[0] && s[1] == p[1]) return true;
        return false;
    }
    for (const char* s = set; *s; s += CharLen(s))
        if (CharLen(s) == 1 && *s == *p) return true;
    return false;
}

CString& CString::TrimLeft(const char* set)
{
    size_t i = 0;
    while (i < m_s.size()) {
        int len = CharLen(m_s.c_str() + i);
        if (!InSet(m_s.c_str() + i, len, set)) break;
        i += (size_t)len;
    }
    m_s.erase(0, i);
    return *this;
}

// Walks forward and records the end of the last character not in set, because characters cannot be
// found by walking backward. For "ab  " with spaces, keep ends at 2 and the text becomes "ab".
CString& CString::TrimRight(const char* set)
{
    size_t keep = 0;
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (!InSet(m_s.c_str() + i, len, set)) keep = i + (size_t)len;
        i += (size_t)len;
    }
    m_s.erase(keep);
    return *this;
}

static const char kWhite[] = " \t\r\n\v\f";
// Every trim form comes down to the two set-based versions; whitespace is the six bytes in kWhite.
CString& CString::Trim() { return TrimRight(kWhite).TrimLeft(kWhite); }
CString& CString::Trim(char ch) { char s[2] = {ch, 0}; return TrimRight(s).TrimLeft(s); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimLeft(char ch) { char s[2] = {ch, 0}; return TrimLeft(s); }
CString& CString::TrimRight() { return TrimRight(kWhite); }
CString& CString::TrimRight(char ch) { char s[2] = {ch, 0}; return TrimRight(s); }

// The walk starts at 0 even when start is larger, so only character boundaries are tested; a start
// inside a double-byte character finds the first match after that character.
int CString::Find(char ch, int start) const
{
    if (start < 0) start = 0;
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if ((int)i >= start && len == 1 && m_s[i] == ch) return (int)i;
        i += (size_t)len;
    }
    return -1;
}

int CString::Find(const char* sub, int start) const
{
    if (!sub) return -1;
    if (start < 0) start = 0;
    if (start > GetLength()) return -1;
    size_t slen = strlen(sub);
    // An empty sub matches at start itself, once start has been checked against the length.
    if (slen == 0) return start;
    for (size_t i = 0; i < m_s.size();) {
        if ((int)i >= start && m_s.compare(i, slen, sub) == 0) return (int)i;
        i += (size_t)CharLen(m_s.c_str() + i);
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    int found = -1;
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (len == 1 && m_s[i] == ch) found = (int)i;
        i += (size_t)len;
    }
    return found;
}

int CString::FindOneOf(const char* set) const
{
    if (!set) return -1;
    for (size_t i = 0; i < m_s.size();) {
        int len = CharLen(m_s.c_str() + i);
        if (InSet(m_s.c_str() + i, len, set)) return (int)i;
        i += (size_t)len;
    }
    return -1;
}

// The first vsnprintf only measures, using a copy of args because a va_list cannot be read twice.
// A negative count (the format failed) empties the string, and the buffer has one more byte for
// the terminator.
void CString::FormatV(const char* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) { m_s.clear(); return; }
    std::vector<char> buf((size_t)n + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.assign(buf.data(), (size_t)n);
}

void CString::Format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...)
{
    // Formats into a separate string, because FormatV replaces the text it formats into, and then
    // appends the result.
    CString more;
    va_list ap;
    va_start(ap, fmt);
    more.FormatV(fmt, ap);
    va_end(ap);
    *this += more;
}

BOOL CString::LoadString(UINT id)
{
    // The string table holds UTF-16; ask for the wide text and convert, so that the
    // result does not depend on the code page the resource compiler assumed.
    const wchar_t* p = nullptr;
    // With a buffer length of 0, LoadStringW stores a pointer to the resource text itself, which
    // is read-only and not null-terminated, so the text is copied using the returned length.
    int n = LoadStringW(AfxGetResourceHandle(), id, (LPWSTR)&p, 0);
    if (n <= 0 || !p) { m_s.clear(); return FALSE; }
    std::wstring w(p, (size_t)n);
    *this = CString(w.c_str());
    return TRUE;
}

// Grows the string to at least minLength bytes and never shrinks it: with a length of 5,
// GetBuffer(2) still gives 5 bytes. The pointer holds only until the next change to the string.
char* CString::GetBuffer(int minLength)
{
    size_t want = std::max<size_t>((size_t)std::max(minLength, 0), m_s.size());
    m_bufLen = want;
    m_s.resize(want);
    return &m_s[0];
}

char* CString::GetBufferSetLength(int length)
{
    if (length < 0) length = 0;
    m_s.resize((size_t)length);
    m_bufLen = (size_t)length;
    return &m_s[0];
}

// With -1, the length becomes the position of the first null byte within the buffer. A length
// larger than the current size is ignored, so the string is never extended.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) newLength = (int)strnlen(m_s.c_str(), m_s.size());
    if ((size_t)newLength <= m_s.size()) m_s.resize((size_t)newLength);
    m_bufLen = 0;
}

// The length is passed explicitly, so embedded null bytes are converted and no terminator is
// counted. An empty string gives a zero-length BSTR and skips the second conversion.
BSTR CString::AllocSysString() const
{
    int n = MultiByteToWideChar(CP_ACP, 0, m_s.c_str(), (int)m_s.size(), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, (UINT)n);
    if (b && n) MultiByteToWideChar(CP_ACP, 0, m_s.c_str(), (int)m_s.size(), b, n);
    return b;
}
