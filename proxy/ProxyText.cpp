/*
 * Reads and writes a plain-text proxy format, with one proxy a line: an address followed by marked
 * fields. It also imports such text into one category. CProxyTextImport is built on the target
 * category, fed the text in chunks of any size through Feed, and closed by Finish. Each complete
 * line is parsed by ParseProxyTextLine and then either updates the entry that holds the same
 * address or is appended. A private hash table maps addresses to entry positions, so each line is
 * matched without scanning the category.
 */
#include "proxy/ProxyText.h"
#include "proxy/ProxyList.h"
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// '&' ends a field like the other markers, but its field is never kept.
bool IsMarker(char c) { return c == '@' || c == '$' || c == '&' || c == '#'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A stretch of the line being read.
struct Span
{
    const char* begin = nullptr;
    const char* end = nullptr;
    bool Empty() const { return begin == end; }
    size_t Size() const { return (size_t)(end - begin); }
    bool Is(const char* text) const
    {
        const size_t n = strlen(text);
        return Size() == n && memcmp(begin, text, n) == 0;
    }
};

Span Trimmed(Span s)
{
    while (s.begin < s.end && IsBlank(*s.begin)) ++s.begin;
    while (s.end > s.begin && IsBlank(s.end[-1])) --s.end;
    return s;
}

}  // namespace

BOOL ParseProxyTextLine(const char* line, size_t length, ProxyTextLine& out)
{
    // NUL bytes are dropped; lines seldom hold any, so the copy is made only then.
    std::string withoutNul;
    if (memchr(line, '\0', length)) {
        withoutNul.reserve(length);
        for (size_t i = 0; i < length; ++i)
            if (line[i]) withoutNul += line[i];
        line = withoutNul.data();
        length = withoutNul.size();
    }
    const char* const end = line + length;

    const char* first = line;
    while (first < end && !IsMarker(*first)) ++first;
    Span address{line, end}, type, speedMark, alias;
    // A line that begins with a marker is all address.
    if (first < end && first > line) {
        address.end = first;
        const char* pos = first;
        while (pos < end) {
            const char kind = *pos;
            // A marker directly followed by another ends the line.
            if (pos + 1 < end && IsMarker(pos[1])) break;
            const char* next = pos + 1;
            while (next < end && !IsMarker(*next)) ++next;
            const Span field{pos + 1, next};
            if (kind == '@') type = field;
            else if (kind == '$') speedMark = field;
            else if (kind == '#') alias = field;
            pos = next;
        }
    }
    address = Trimmed(address);
    if (address.Empty()) return FALSE;

    CString full;
    // The type is compared with HTTP exactly as written, so "http" still yields a prefix. Other
    // types are lower-cased in ASCII and placed before '='.
    if (!type.Empty() && !type.Is("HTTP")) {
        std::string text;
        text.reserve(type.Size() + 1 + address.Size());
        for (const char* p = type.begin; p < type.end; ++p) text += *p >= 'A' && *p <= 'Z' ? (char)(*p - 'A' + 'a') : *p;
        text += '=';
        text.append(address.begin, address.Size());
        full = CString(std::move(text));
    } else {
        full = CString(address.begin, (int)address.Size());
    }
    // The alias defaults to the bare address, without the type prefix.
    if (alias.Empty()) alias = address;

    ProxyTextLine parsed;
    if (!CleanProxyText(full, parsed.strAddress) || !CleanProxyText(CString(alias.begin, (int)alias.Size()), parsed.strAlias))
        return FALSE;
    // Cleaning can remove all of an address made only of control bytes; such a line is refused
    // too.
    if (parsed.strAddress.IsEmpty()) return FALSE;
    // Speed is 3 when there is no speed field or it holds 6, and 0 for any other value.
    parsed.nSpeed = speedMark.Empty() || speedMark.Is("6") ? 3 : 0;
    out = std::move(parsed);
    return TRUE;
}

CString FormatProxyTextLine(const CString& address, const CString& alias)
{
    // An address starting with "--" gives an empty line. "socks5=h:1" becomes h:1@SOCKS5#alias and
    // a bare h:1 becomes h:1@HTTP#alias. The speed is not written, so reading the line back gives
    // 3.
    if (address.Left(2) == "--") return CString();
    CString type("HTTP"), host(address);
    int equals = address.Find('=');
    if (equals > 0) {
        type = address.Left(equals);
        type.MakeUpper();
        host = address.Mid(equals + 1);
    }
    return host + "@" + type + "#" + alias;
}

// ---- CProxyTextImport -------------------------------------------------------------------------

// The addresses of the category, each at its first entry: an open-addressing table in one
// block (a node per address would cost an allocation each, which is most of an import's time).
struct CProxyTextImport::Index
{
    struct Slot
    {
        size_t hash = 0;
        int entry = -1;  // -1: empty
    };
    // Slots hold positions in the category. The table therefore stays correct only while the
    // category is appended to, and not reordered or shortened, during the import.
    std::vector<Slot> slots;
    size_t used = 0;

    static size_t Hash(const std::string& text) { return std::hash<std::string_view>()(std::string_view(text)); }

    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots);
        // Stored hashes are reused, so growing compares no strings.
        slots.resize(old.empty() ? 1024 : old.size() * 2);
        for (const Slot& s : old)
            if (s.entry >= 0) Place(s);
    }
    void Place(const Slot& slot)
    {
        // The size stays a power of two (1024, then doubled) and at most half the slots are in
        // use, so a probe always reaches an empty slot.
        const size_t mask = slots.size() - 1;
        size_t i = slot.hash & mask;
        while (slots[i].entry >= 0) i = (i + 1) & mask;
        slots[i] = slot;
    }
    // The first entry with the address, or -1.
    int Find(const CProxyCategory& target, const std::string& address, size_t hash) const
    {
        if (slots.empty()) return -1;
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask; slots[i].entry >= 0; i = (i + 1) & mask) {
            // The hash is compared first; the full address decides.
            if (slots[i].hash != hash) continue;
            const CProxyEntry* e = target.GetEntry(slots[i].entry);
            if (e && e->m_strAddress.str() == address) return slots[i].entry;
        }
        return -1;
    }
    // Adds entry's address unless an earlier entry holds it.
    void Add(const CProxyCategory& target, int entry)
    {
        const std::string& address = target.GetEntry(entry)->m_strAddress.str();
        const size_t hash = Hash(address);
        if (Find(target, address, hash) >= 0) return;
        // 1024 slots take 512 addresses; the 513th doubles the table to 2048.
        if ((used + 1) * 2 > slots.size()) Grow();
        Place(Slot{hash, entry});
        ++used;
    }
};

CProxyTextImport::CProxyTextImport(CProxyCategory& target) : m_target(target), m_index(std::make_shared<Index>())
{
    // Room for the addresses there and as many again before the table grows.
    size_t size = 1024;
    while (size < (size_t)m_target.GetCount() * 4) size *= 2;
    m_index->slots.resize(size);
    // An address that repeats in the category is indexed at its first entry only.
    for (int i = 0; i < m_target.GetCount(); ++i) m_index->Add(m_target, i);
}

void CProxyTextImport::Feed(const char* data, size_t length)
{
    const char* p = data;
    const char* const end = data + length;
    // CR, LF and CR LF each end one line, even when a CR LF is split across two calls.
    while (p < end) {
        if (m_afterCR) {
            m_afterCR = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        // The run up to the next line end is taken in one piece.
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
        if (!m_tooLong) {
            const size_t room = kMaxProxyTextLine - m_line.size();
            const size_t run = (size_t)(stop - p);
            // A line longer than kMaxProxyTextLine is dropped whole: its first pieces are
            // discarded and the rest is skipped up to its end.
            if (run > room) {
                m_tooLong = true;
                m_line.clear();
            } else {
                m_line.append(p, run);
            }
        }
        // Text after the last line end waits in m_line for the next call or for Finish.
        if (stop == end) break;
        m_afterCR = *stop == '\r';
        TakeLine();
        p = stop + 1;
    }
}

void CProxyTextImport::Finish()
{
    // Call this once after the last Feed, to take a final line that has no line end.
    if (!m_line.empty() || m_tooLong) TakeLine();
}

void CProxyTextImport::TakeLine()
{
    const bool skip = m_tooLong;
    m_tooLong = false;
    if (skip) {
        m_line.clear();
        return;
    }
    ProxyTextLine parsed;
    const bool ok = ParseProxyTextLine(m_line.data(), m_line.size(), parsed) != FALSE;
    m_line.clear();
    if (!ok) return;
    const size_t hash = Index::Hash(parsed.strAddress.str());
    const int found = m_index->Find(m_target, parsed.strAddress.str(), hash);
    // A known address keeps its entry and position; only the alias and speed are replaced. m_taken
    // counts updated and appended lines alike.
    if (found >= 0) {
        CProxyEntry* entry = m_target.GetEntry(found);
        entry->m_strAlias = std::move(parsed.strAlias);
        entry->m_nSpeed = parsed.nSpeed;
        ++m_taken;
        return;
    }
    // The texts are clean already.
    if (!m_target.AppendCleanEntry(std::move(parsed.strAddress), std::move(parsed.strAlias), parsed.nSpeed)) return;
    // Indexing the new entry makes any later line with the same address update it.
    m_index->Add(m_target, m_target.GetCount() - 1);
    ++m_taken;
}
