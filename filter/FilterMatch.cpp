#include "filter/FilterMatch.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

typedef std::vector<std::string> Pieces;

// The pieces of an entry split at every "*" ("*" never occurs inside a double-byte
// character: it is below the trail-byte range).
Pieces SplitPattern(const char* pattern, size_t length)
{
    Pieces pieces(1);
    for (size_t i = 0; i < length; ++i) {
        if (pattern[i] == '*') pieces.emplace_back();
        else pieces.back() += pattern[i];
    }
    return pieces;
}

// The address being matched, with its character boundaries worked out once (only when it
// holds bytes above 0x7F).
class Subject
{
public:
    Subject(const char* text, size_t length) : s(text), n((int)length)
    {
        for (size_t i = 0; i < length; ++i) {
            if ((unsigned char)text[i] >= 0x80) {
                m_ascii = false;
                break;
            }
        }
        if (!m_ascii) FindBoundaries();
    }
    // A zero-terminated text, measured in the same pass.
    explicit Subject(const char* text) : s(text)
    {
        unsigned char high = 0;
        const char* p = text;
        for (; *p; ++p) high |= (unsigned char)*p;
        n = (int)(p - text);
        m_ascii = high < 0x80;
        if (!m_ascii) FindBoundaries();
    }
    bool Boundary(int i) const { return m_ascii || m_boundary[(size_t)i]; }
    bool StartsWith(const std::string& p) const
    {
        return (int)p.size() <= n && memcmp(s, p.data(), p.size()) == 0;
    }
    bool EndsWith(const std::string& p) const
    {
        int at = n - (int)p.size();
        return at >= 0 && Boundary(at) && memcmp(s + at, p.data(), p.size()) == 0;
    }
    // The first index at or after from where the piece (not empty) begins on a character
    // boundary; -1 when there is none.
    int Find(const std::string& p, int from) const
    {
        const int length = (int)p.size();
        const char first = p[0];
        for (int i = from; i + length <= n; ++i) {
            const void* hit = memchr(s + i, first, (size_t)(n - length - i + 1));
            if (!hit) return -1;
            i = (int)((const char*)hit - s);
            if (memcmp(s + i, p.data(), (size_t)length) == 0 && Boundary(i)) return i;
        }
        return -1;
    }

    const char* s;
    int n;

private:
    void FindBoundaries()
    {
        const size_t length = (size_t)n;
        const char* text = s;
        m_boundary.assign(length + 1, 0);
        size_t i = 0;
        while (i < length) {
            m_boundary[i] = 1;
            i += (i + 1 < length && ::IsDBCSLeadByte((BYTE)text[i])) ? 2 : 1;
        }
        m_boundary[length] = 1;
    }

    bool m_ascii = true;
    std::vector<char> m_boundary;
};

// The walk over the pieces of one pattern (two or more pieces). With the URL rule the last
// piece is tested against the end of the address; with the popup rule it is searched for.
bool MatchPieces(const Pieces& p, const Subject& a, bool urlRule)
{
    int pos = 0;
    int lastFound = 0;
    if (!p[0].empty()) {
        if (!a.StartsWith(p[0])) return false;
        pos = (int)p[0].size();
    }
    const size_t end = urlRule ? p.size() - 1 : p.size();
    for (size_t k = 1; k < end; ++k) {
        if (p[k].empty()) {
            pos = lastFound;
            continue;
        }
        int i = a.Find(p[k], pos);
        if (i < 0) return false;
        lastFound = i;
        pos = i + (int)p[k].size();
    }
    if (urlRule && !p.back().empty()) return a.EndsWith(p.back());
    return true;
}

bool HasStar(const CString& entry) { return strchr(entry, '*') != nullptr; }

}  // namespace

bool MatchPopupPattern(const char* pattern, const char* address)
{
    if (!pattern || !address || !strchr(pattern, '*') || strcmp(pattern, "*") == 0) return false;
    Subject subject(address, strlen(address));
    return MatchPieces(SplitPattern(pattern, strlen(pattern)), subject, false);
}

bool MatchUrlPattern(const char* pattern, const char* address)
{
    if (!pattern || !address) return false;
    if (!strchr(pattern, '*')) return strcmp(pattern, address) == 0;
    Subject subject(address, strlen(address));
    return MatchPieces(SplitPattern(pattern, strlen(pattern)), subject, true);
}

bool MatchWildcardList(const CStringList& list, const char* address)
{
    if (!address) return false;
    Subject subject(address, strlen(address));
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& entry = const_cast<CStringList&>(list).GetNext(pos);
        if (!HasStar(entry) || entry == "*") continue;
        if (MatchPieces(SplitPattern(entry, (size_t)entry.GetLength()), subject, false)) return true;
    }
    return false;
}

bool MatchUrlWildcardArray(const CStringArray& array, const char* address)
{
    if (!address) return false;
    Subject subject(address, strlen(address));
    for (int i = 0; i < array.GetSize(); ++i) {
        const CString& entry = array.GetAt(i);
        if (!HasStar(entry)) continue;
        if (MatchPieces(SplitPattern(entry, (size_t)entry.GetLength()), subject, true)) return true;
    }
    return false;
}

CString NormalizeUrlFilterEntry(const CString& entry)
{
    CString text(entry);
    text.MakeLower();
    text.Trim();
    return text;
}

// ---- The index ----------------------------------------------------------------------------
//
// Every non-empty piece of a pattern that matches occurs in the address byte for byte, and so
// does every run of bytes inside such a piece. Each pattern is filed under a few neighbouring
// runs of one of its pieces (the runs that the fewest patterns share, avoiding those that most
// addresses hold, like "http" or "www."), as many as the scan of the address skips: wherever
// the piece occurs in an address, one of them starts at a scanned index. Runs of eight bytes,
// filed four at a time, serve patterns with a piece of eleven bytes or more (few addresses
// hold such a run by chance) and are looked for at every fourth byte; runs of four bytes,
// filed in pairs, serve patterns with a piece of five to ten bytes and are looked for at every
// second byte; a pattern whose longest piece has four bytes is looked for at every byte;
// patterns without a piece of four bytes are tried for every address, and a pattern of stars
// only matches every address. A small bit table lets most runs pass without a look into the
// slots, and a run found at the wrong place for a first or last piece is passed over without
// reading its pattern.

namespace {

inline uint64_t LoadRun(const char* p, int width)
{
    uint64_t g = 0;
    memcpy(&g, p, (size_t)width);
    return g;
}

// Runs of four bytes that most addresses hold.
bool IsCommonRun(const char* p)
{
    static const char* const common[] = {
        "http", "ttp:", "tp:/", "p://", "://w", "//ww", "/www", "www.", "ttps", "tps:", "ps:/", "s://",
        ".com", "com/", ".htm", "html", "tml/", ".net", "net/", ".cn/", "com.", ".php", ".asp", ".jsp",
        "/ind", "inde", "ndex", "dex.", ".gif", ".jpg", ".png", "/ima", "imag", "mage",
    };
    for (const char* c : common)
        if (memcmp(c, p, 4) == 0) return true;
    return false;
}

// Patterns filed under runs of one width, looked for at every stride-th byte.
struct RunIndex
{
    // Where the run lies in which piece of which pattern.
    struct Member
    {
        int pattern;
        short place;   // kMiddlePiece, kFirstPiece or kLastPiece
        short offset;  // of the run in its piece
        int length;    // of the piece
    };
    // A run with its first member in place (most runs have one) and the rest in members.
    struct Slot
    {
        uint64_t run;
        int count;  // 0: empty slot
        int more;   // in members: count - 1 further members
        Member first;
    };
    enum { kMiddlePiece, kFirstPiece, kLastPiece };

    int width;
    int stride;
    std::unordered_map<uint64_t, std::vector<Member>> filed;  // while building
    // Two bits of one 32-bit word for each filed run: one load tells most runs apart.
    std::vector<uint32_t> bits;
    uint32_t bitsShift = 32;
    std::vector<Slot> slots;
    std::vector<Member> members;
    uint32_t slotMask = 0;

    RunIndex(int w, int s) : width(w), stride(s) {}
    bool Empty() const { return slots.empty(); }

    static uint32_t Key(uint64_t g) { return (uint32_t)g * 0x9E3779B1u ^ (uint32_t)(g >> 32) * 0x85EBCA77u; }
    static uint32_t Mask(uint32_t key)
    {
        uint32_t h = key * 0xC2B2AE3Du;
        return (1u << (h >> 27)) | (1u << ((h >> 22) & 31));
    }

    void Build()
    {
        if (filed.empty()) return;
        // About 16 bits for each run, at most 2^18.
        uint32_t words = 64;
        while (words * 32 < filed.size() * 16 && words < (1u << 13)) words <<= 1;
        bits.assign(words, 0);
        bitsShift = 32;
        for (uint32_t w = words; w > 1; w >>= 1) --bitsShift;
        uint32_t size = 16;
        while (size < filed.size() * 2) size <<= 1;
        slots.assign(size, Slot{0, 0, 0, {0, 0, 0, 0}});
        slotMask = size - 1;
        for (const auto& entry : filed) {
            const uint32_t key = Key(entry.first);
            bits[key >> bitsShift] |= Mask(key);
            uint32_t i = (key * 0x27D4EB2Fu) & slotMask;
            while (slots[i].count) i = (i + 1) & slotMask;
            Slot& slot = slots[i];
            slot.run = entry.first;
            slot.count = (int)entry.second.size();
            slot.first = entry.second[0];
            slot.more = (int)members.size();
            members.insert(members.end(), entry.second.begin() + 1, entry.second.end());
        }
        filed.clear();
    }

    // The slot of a run, or null; the bit table answers first.
    const Slot* Find(uint64_t g) const
    {
        const uint32_t key = Key(g), mask = Mask(key);
        if ((bits[key >> bitsShift] & mask) != mask) return nullptr;
        for (uint32_t i = (key * 0x27D4EB2Fu) & slotMask;; i = (i + 1) & slotMask) {
            const Slot& s = slots[i];
            if (s.count == 0) return nullptr;
            if (s.run == g) return &s;
        }
    }
};

}  // namespace

struct CUrlFilterTable::Index
{
    std::vector<Pieces> patterns;
    bool matchAll = false;
    std::vector<int> unindexed;  // patterns without a piece of four bytes
    RunIndex tiers[3] = {RunIndex(8, 4), RunIndex(4, 2), RunIndex(4, 1)};

    void Build()
    {
        // How many patterns hold each four-byte run.
        std::unordered_map<uint32_t, int> frequency;
        for (const Pieces& p : patterns) {
            std::vector<uint32_t> runs;
            bool allEmpty = true;
            for (const std::string& piece : p) {
                if (!piece.empty()) allEmpty = false;
                for (size_t i = 0; i + 4 <= piece.size(); ++i) runs.push_back((uint32_t)LoadRun(piece.data() + i, 4));
            }
            if (allEmpty) matchAll = true;
            std::sort(runs.begin(), runs.end());
            runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
            for (uint32_t g : runs) ++frequency[g];
        }
        // The cost of a run: how many patterns share its four-byte parts, far more for common ones.
        auto cost = [&](const char* p, int width) {
            long long c = 0;
            for (int i = 0; i + 4 <= width; i += 4)
                c += frequency[(uint32_t)LoadRun(p + i, 4)] + (IsCommonRun(p + i) ? 1000000000LL : 0);
            return c;
        };
        for (size_t k = 0; k < patterns.size(); ++k) {
            const Pieces& p = patterns[k];
            bool filed = false;
            for (RunIndex& tier : tiers) {
                const size_t need = (size_t)(tier.width + tier.stride - 1);
                long long best = -1;
                size_t bestPiece = 0, bestOffset = 0;
                for (size_t q = 0; q < p.size(); ++q) {
                    const std::string& piece = p[q];
                    for (size_t i = 0; i + need <= piece.size(); ++i) {
                        long long c = 0;
                        for (int j = 0; j < tier.stride; ++j) c += cost(piece.data() + i + (size_t)j, tier.width);
                        if (best < 0 || c < best) {
                            best = c;
                            bestPiece = q;
                            bestOffset = i;
                        }
                    }
                }
                if (best < 0) continue;
                const std::string& piece = p[bestPiece];
                short place = bestPiece == 0               ? RunIndex::kFirstPiece
                              : bestPiece == p.size() - 1 ? RunIndex::kLastPiece
                                                          : RunIndex::kMiddlePiece;
                for (int j = 0; j < tier.stride; ++j) {
                    size_t at = bestOffset + (size_t)j;
                    RunIndex::Member m = {(int)k, place, (short)at, (int)piece.size()};
                    tier.filed[LoadRun(piece.data() + at, tier.width)].push_back(m);
                }
                filed = true;
                break;
            }
            if (!filed) unindexed.push_back((int)k);
        }
        for (RunIndex& tier : tiers) tier.Build();
    }

    bool TryMember(const RunIndex::Member& m, int at, const Subject& subject) const
    {
        const int start = at - m.offset;
        if (m.place == RunIndex::kFirstPiece && start != 0) return false;
        if (m.place == RunIndex::kLastPiece && start + m.length != subject.n) return false;
        return MatchPieces(patterns[(size_t)m.pattern], subject, true);
    }

    // The patterns filed under the run found at index at of the address.
    bool TryFiled(const RunIndex::Slot& slot, const RunIndex& index, int at, const Subject& subject) const
    {
        if (TryMember(slot.first, at, subject)) return true;
        for (int i = 0; i < slot.count - 1; ++i)
            if (TryMember(index.members[(size_t)(slot.more + i)], at, subject)) return true;
        return false;
    }

    template <int Width>
    bool Scan(const RunIndex& index, const Subject& subject) const
    {
        const char* s = subject.s;
        const size_t n = (size_t)subject.n, stride = (size_t)index.stride;
        for (size_t i = 0; i + Width <= n; i += stride) {
            uint64_t g = 0;
            memcpy(&g, s + i, Width);
            const RunIndex::Slot* slot = index.Find(g);
            if (slot && TryFiled(*slot, index, (int)i, subject)) return true;
        }
        return false;
    }

    bool Matches(const Subject& subject) const
    {
        if (patterns.empty()) return false;
        if (matchAll) return true;
        if (!tiers[0].Empty() && Scan<8>(tiers[0], subject)) return true;
        if (!tiers[1].Empty() && Scan<4>(tiers[1], subject)) return true;
        if (!tiers[2].Empty() && Scan<4>(tiers[2], subject)) return true;
        for (int k : unindexed)
            if (MatchPieces(patterns[(size_t)k], subject, true)) return true;
        return false;
    }
};

CUrlFilterTable::CUrlFilterTable() : m_index(new Index) {}
CUrlFilterTable::~CUrlFilterTable() = default;

void CUrlFilterTable::Clear()
{
    m_exact.clear();
    m_exactStore.clear();
    m_wildcards.RemoveAll();
    m_index.reset(new Index);
}

void CUrlFilterTable::Swap(CUrlFilterTable& other)
{
    m_exactStore.swap(other.m_exactStore);
    m_exact.swap(other.m_exact);
    std::swap(m_wildcards, other.m_wildcards);
    m_index.swap(other.m_index);
}

void CUrlFilterTable::Build(const CStringArray& entries)
{
    Clear();
    std::vector<std::string> exact;
    for (int i = 0; i < entries.GetSize(); ++i) {
        CString entry = NormalizeUrlFilterEntry(entries.GetAt(i));
        if (entry.IsEmpty()) continue;
        if (HasStar(entry)) {
            m_wildcards.Add(entry);
            m_index->patterns.push_back(SplitPattern(entry, (size_t)entry.GetLength()));
        } else {
            exact.push_back(entry.str());
        }
    }
    // The set refers to the strings of the store, which no longer moves.
    m_exactStore.swap(exact);
    m_exact.reserve(m_exactStore.size());
    for (const std::string& s : m_exactStore) m_exact.insert(std::string_view(s));
    m_index->Build();
}

bool CUrlFilterTable::Matches(const char* address) const
{
    if (!address) return false;
    const Subject subject(address);
    if (!m_exact.empty() && m_exact.count(std::string_view(address, (size_t)subject.n))) return true;
    return m_index->Matches(subject);
}
