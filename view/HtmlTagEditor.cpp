/*
 * Load turns a byte-text HTML file into LF-ended text held in memory. NextTag then walks that
 * text, copying whatever it passes to the output buffer in write mode and stopping at each wanted
 * tag, which it keeps in m_strTag. GetAttribute and SetAttribute read and rewrite that held tag,
 * and the next NextTag call emits it as it then stands, so changes must be made before moving on.
 * Close writes the output back with CR LF line ends through a sibling ".part" file, but only after
 * a scan has reached the end of the text. Load calls Close first, so loading a new file ends the
 * previous one.
 */
#include "view/HtmlTagEditor.h"
#include <string.h>

namespace {

// The file's bytes; FALSE when it cannot be read.
BOOL ReadFileBytes(const char* path, std::string& bytes)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    LARGE_INTEGER size = {};
    // Files of 1 GiB or more are refused, which also keeps the size within the DWORD that the
    // single ReadFile call takes.
    BOOL ok = ::GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000;
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD read = 0;
        // An empty file reads as success with no bytes; otherwise a short read counts as failure.
        ok = bytes.empty() || (::ReadFile(file, &bytes[0], (DWORD)bytes.size(), &read, nullptr) &&
                               read == bytes.size());
    }
    ::CloseHandle(file);
    return ok;
}

// Writes the text with LF as CR LF and replaces target by it.
BOOL ReplaceFileWith(const CString& target, const std::string& text)
{
    std::string bytes;
    // Reserves one extra byte per sixteen for the CRs added below.
    bytes.reserve(text.size() + text.size() / 16);
    size_t from = 0;
    for (;;) {
        // Each LF becomes CR LF, and text after the last LF is appended unchanged; for example
        // "a\nb" gives "a\r\nb".
        const void* lf = memchr(text.data() + from, '\n', text.size() - from);
        if (!lf) break;
        size_t at = (const char*)lf - text.data();
        bytes.append(text, from, at - from);
        bytes += "\r\n";
        from = at + 1;
    }
    bytes.append(text, from, std::string::npos);
    CString part = target + ".part";
    // The text goes to target plus ".part" first, so the page is replaced by a single move only
    // after the whole write succeeded.
    HANDLE file = ::CreateFileA(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = bytes.empty() || (::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                                written == bytes.size());
    ok = ::CloseHandle(file) && ok;
    // Another program reading the page at that moment (a viewer, a scanner) holds it open for a
    // while: the pass waits for it rather than being lost, which would leave the later passes
    // working on the page as it was before.
    for (int attempt = 0; ok; ++attempt) {
        // There are at most 41 moves and 40 waits of 50 ms, about two seconds. Any other error
        // ends the loop at once, and a failure removes the ".part" file.
        if (::MoveFileExA(part, target, MOVEFILE_REPLACE_EXISTING)) break;
        const DWORD error = ::GetLastError();
        if (attempt >= 40 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION))
            ok = FALSE;
        else
            ::Sleep(50);
    }
    if (!ok) ::DeleteFileA(part);
    return ok;
}

bool IsNameEnd(char c) { return c == ' ' || c == '>' || c == '\r' || c == '\n' || c == 0; }

}  // namespace

BOOL CHtmlTagEditor::Load(const char* path, BOOL write)
{
    // Ends the previous file first, which writes it back if its scan was complete.
    Close();
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return FALSE;
    // A UTF-16 byte order mark in either byte order, or any NUL byte, means the file is not byte
    // text and is left untouched.
    if (bytes.size() >= 2 && (((unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) ||
                              ((unsigned char)bytes[0] == 0xFE && (unsigned char)bytes[1] == 0xFF)))
        return FALSE;
    if (memchr(bytes.data(), 0, bytes.size())) return FALSE;
    // Line by line as text: CR LF ends a line as LF, and the last line gets its LF too.
    m_text.clear();
    m_text.reserve(bytes.size() + 1);
    size_t from = 0;
    for (;;) {
        const void* lf = memchr(bytes.data() + from, '\n', bytes.size() - from);
        if (!lf) break;
        size_t at = (const char*)lf - bytes.data();
        // Only a CR right before the LF is dropped; a lone CR stays in the text. For example
        // "a\r\nb" becomes "a\nb\n".
        size_t end = (at > from && bytes[at - 1] == '\r') ? at - 1 : at;
        m_text.append(bytes, from, end - from);
        m_text += '\n';
        from = at + 1;
    }
    if (from < bytes.size()) {
        m_text.append(bytes, from, std::string::npos);
        m_text += '\n';
    }
    m_strPath = path;
    m_bWrite = write ? 1 : 0;
    // A fresh scan starts unfinished, so Close writes nothing until NextTag reaches the end again.
    m_bComplete = 0;
    m_nPos = 0;
    m_out.clear();
    if (m_bWrite) m_out.reserve(m_text.size() + m_text.size() / 8);
    return TRUE;
}

BOOL CHtmlTagEditor::NextTag(const char* const* names)
{
    if (m_strPath.IsEmpty()) return FALSE;
    // The tag returned by the previous call goes to the output here, with whatever SetAttribute
    // changed in it.
    Emit(m_strTag, m_strTag.GetLength());
    m_strTag.Empty();
    const char* text = m_text.data();
    const size_t length = m_text.size();
    while (m_nPos < length) {
        const char* lt = (const char*)memchr(text + m_nPos, '<', length - m_nPos);
        if (!lt) {
            Emit(text + m_nPos, length - m_nPos);
            break;
        }
        const size_t at = lt - text;
        Emit(text + m_nPos, at - m_nPos);
        // Text from "<!-" is treated as a comment and copied whole, up to and including "-->".
        // Without a closing "-->", only its first three characters are passed and the scan goes on
        // behind them.
        if (at + 2 < length && text[at + 1] == '!' && text[at + 2] == '-') {
            size_t close = m_text.find("-->", at + 3);
            if (close != std::string::npos) {
                Emit(text + at, close + 3 - at);
                m_nPos = close + 3;
            } else {
                Emit(text + at, 3);
                m_nPos = at + 3;
            }
            continue;
        }
        const char* gt = (const char*)memchr(text + at, '>', length - at);
        // A "<" with no ">" after it: the rest is copied and the scan ends complete.
        if (!gt) {
            Emit(text + at, length - at);
            m_nPos = length;
            m_bComplete = 1;
            return FALSE;
        }
        const size_t end = gt - text + 1;
        m_nPos = end;
        // The name: after "<" up to a blank, ">", CR or LF, lower-cased.
        char name[32];
        size_t n = 0;
        bool tooLong = false;
        for (size_t i = at + 1; i < end && !IsNameEnd(text[i]); ++i) {
            // Names of 32 characters or more are cut short and never match any wanted name.
            if (n + 1 >= sizeof name) {
                tooLong = true;
                break;
            }
            char c = text[i];
            name[n++] = (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c;
        }
        name[n] = 0;
        bool wanted = false;
        // A null names list matches nothing, so every tag is passed through unchanged.
        for (const char* const* p = names; !tooLong && p && *p; ++p)
            if (strcmp(*p, name) == 0) wanted = true;
        if (wanted) {
            m_strTag = CString(text + at, (int)(end - at));
            return TRUE;
        }
        Emit(text + at, end - at);
    }
    m_nPos = length;
    m_bComplete = 1;
    return FALSE;
}

int CHtmlTagEditor::FindAttributeValue(const char* name) const
{
    // Matching works on a lower-cased copy of the same length, so positions found here index the
    // original tag as well.
    CString tag = m_strTag;
    tag.MakeLower();
    CString wanted(name);
    wanted.MakeLower();
    if (wanted.IsEmpty()) return -1;
    // The first place where the name is followed by "=", after optional blanks, tabs, CR or LF,
    // wins. For example "<a href = x>" yields the index of the blank after "=".
    for (int at = tag.Find(wanted); at >= 0; at = tag.Find(wanted, at + 1)) {
        int i = at + wanted.GetLength();
        while (i < tag.GetLength() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
        if (i < tag.GetLength() && tag[i] == '=') return i + 1;
    }
    return -1;
}

CString CHtmlTagEditor::GetAttribute(const char* name) const
{
    int start = FindAttributeValue(name);
    if (start < 0) return CString();
    const char* tag = m_strTag;
    const int length = m_strTag.GetLength();
    int from = start, to = start;
    // A quoted value ends at the first quote of either kind, CR, LF or ">"; an unquoted one also
    // ends at a blank. For example "<a href="x.htm">" gives x.htm.
    if (start < length && (tag[start] == '"' || tag[start] == '\'')) {
        from = to = start + 1;
        while (to < length && !strchr("\"'\r\n>", tag[to])) ++to;
    } else {
        while (to < length && !strchr(" \r\n>\"'", tag[to])) ++to;
    }
    CString value = m_strTag.Mid(from, to - from);
    value.Trim();
    return value;
}

BOOL CHtmlTagEditor::SetAttribute(const char* name, const CString& value)
{
    int start = FindAttributeValue(name);
    if (start < 0) return FALSE;
    const char* tag = m_strTag;
    const int length = m_strTag.GetLength();
    int to = start;
    if (start < length && (tag[start] == '"' || tag[start] == '\'')) {
        to = start + 1;
        while (to < length && !strchr("\"'\r\n>", tag[to])) ++to;
        // The closing quote is taken in too, so the replacement does not leave the old one behind.
        if (to < length && (tag[to] == '"' || tag[to] == '\'')) ++to;
    } else {
        while (to < length && !strchr(" \r\n>\"'", tag[to])) ++to;
    }
    // For example SetAttribute("src", "b.gif") on "<img src=a.gif>" gives "<img src="b.gif">".
    m_strTag = m_strTag.Left(start) + "\"" + value + "\"" + m_strTag.Mid(to);
    return TRUE;
}

void CHtmlTagEditor::Prepend(const CString& text)
{
    m_text.insert(0, (const char*)text, text.GetLength());
}

void CHtmlTagEditor::Close()
{
    // The output replaces the page only in write mode and only after a scan reached the end;
    // otherwise what was written is dropped.
    if (m_bWrite && m_bComplete && !m_strPath.IsEmpty()) ReplaceFileWith(m_strPath, m_out);
    m_strPath.Empty();
    m_strTag.Empty();
    m_text.clear();
    m_out.clear();
    m_nPos = 0;
    m_bWrite = 0;
    m_bComplete = 0;
}
