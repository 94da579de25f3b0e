/*
 * Parses proxy text lines made of an address followed by marker fields: @ gives the type, $ the
 * speed mark and # the alias, while & fields are read and dropped. It also formats an entry back
 * into that form and imports a text stream into a proxy category line by line. CProxyTextImport
 * keeps an index from each address to its first entry, so a repeated address updates that entry
 * instead of adding one. Feed may be called with any number of chunks, and Finish must follow to
 * take a last line that has no line break.
 */
#include "tools/ProxyText.h"
#include "tools/ProxyList.h"
#include <cstring>
#include <unordered_map>

namespace {

bool IsMarker(char c) { return c == '@' || c == '$' || c == '&' || c == '#'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

BOOL ParseProxyTextLine(const char* line, size_t length, ProxyTextLine& out)
{
    std::string text;
    text.reserve(length);
    // NUL bytes are dropped rather than ending the line.
    for (size_t i = 0; i < length; ++i)
        if (line[i]) text += line[i];

    size_t first = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsMarker(text[i])) {
            first = i;
            break;
        }
    }
    std::string address, type, speedMark, alias;
    // With no marker, or one in the first column, the whole line including its markers becomes the
    // address.
    if (first == std::string::npos || first == 0) {
        address = text;
    } else {
        address = text.substr(0, first);
        size_t pos = first;
        while (pos < text.size()) {
            char kind = text[pos];
            // A marker directly followed by another ends the line.
            if (pos + 1 < text.size() && IsMarker(text[pos + 1])) break;
            size_t next = pos + 1;
            while (next < text.size() && !IsMarker(text[next])) ++next;
            std::string field = text.substr(pos + 1, next - pos - 1);
            if (kind == '@') type = field;
            else if (kind == '$') speedMark = field;
            else if (kind == '#') alias = field;
            pos = next;
        }
    }
    address = Trimmed(address);
    if (address.empty()) return FALSE;

    std::string full = address;
    if (!type.empty() && type != "HTTP") {
        std::string lower = type;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        full = lower + "=" + address;
    }
    // The default alias is the bare address, without the type prefix.
    if (alias.empty()) alias = address;

    ProxyTextLine parsed;
    if (!CleanProxyText(CString(full.c_str()), parsed.strAddress) || !CleanProxyText(CString(alias.c_str()), parsed.strAlias))
        return FALSE;
    if (parsed.strAddress.IsEmpty()) return FALSE;
    // An empty speed mark or "6" gives speed 3, and any other mark gives 0.
    parsed.nSpeed = speedMark.empty() || speedMark == "6" ? 3 : 0;
    out = parsed;
    return TRUE;
}

CString FormatProxyTextLine(const CString& address, const CString& alias)
{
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

struct CProxyTextImport::Index
{
    std::unordered_map<std::string, int> first;  // address -> index of its first entry
};

CProxyTextImport::CProxyTextImport(CProxyCategory& target) : m_target(target), m_index(std::make_shared<Index>())
{
    // Walking backwards lets lower indexes overwrite higher ones, so a duplicated address maps to
    // its first entry.
    for (int i = m_target.GetCount() - 1; i >= 0; --i) m_index->first[m_target.GetEntry(i)->m_strAddress.GetString()] = i;
}

void CProxyTextImport::Feed(const char* data, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        char c = data[i];
        // CRLF ends one line only, and m_afterCR carries across Feed calls, so a pair split
        // between chunks still counts once. An empty line fails parsing and is dropped.
        if (c == '\n' && m_afterCR) {
            m_afterCR = false;
            continue;
        }
        m_afterCR = false;
        if (c == '\r' || c == '\n') {
            m_afterCR = c == '\r';
            TakeLine();
            continue;
        }
        if (m_tooLong) continue;
        // A line longer than kMaxProxyTextLine is discarded whole, up to its next line break.
        if (m_line.size() >= kMaxProxyTextLine) {
            m_tooLong = true;
            m_line.clear();
            continue;
        }
        m_line += c;
    }
}

void CProxyTextImport::Finish()
{
    if (!m_line.empty() || m_tooLong) TakeLine();
}

void CProxyTextImport::TakeLine()
{
    bool skip = m_tooLong;
    m_tooLong = false;
    std::string line;
    line.swap(m_line);
    // The swap leaves m_line empty for the next line even when this one is skipped.
    if (skip) return;
    ProxyTextLine parsed;
    if (!ParseProxyTextLine(line.data(), line.size(), parsed)) return;
    auto found = m_index->first.find(parsed.strAddress.GetString());
    if (found != m_index->first.end()) {
        CProxyEntry* entry = m_target.GetEntry(found->second);
        if (entry) {
            entry->m_strAlias = parsed.strAlias;
            entry->m_nSpeed = parsed.nSpeed;
            // m_taken counts both updated and added lines.
            ++m_taken;
        }
        return;
    }
    if (!m_target.AddEntry(parsed.strAddress, parsed.strAlias, parsed.nSpeed)) return;
    // The new entry is taken to be the last one, so later duplicates in the same import update it.
    m_index->first[parsed.strAddress.GetString()] = m_target.GetCount() - 1;
    ++m_taken;
}
