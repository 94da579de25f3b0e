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
// does every four-byte run inside such a piece. A pattern with a piece of five bytes or more is
// filed under two neighbouring runs of that piece (the pair that the fewest patterns share, and
// not runs that most addresses hold, like "http" or "www."): wherever the piece occurs in an
// address, one of the two runs starts at an even index, so the address is scanned at every
// second byte only. A pattern whose longest piece has four bytes is filed under that run and
// found by a scan at every byte; patterns without a piece of four bytes are tried for every
// address; a pattern of stars only matches every address. Two small bit tables (one per hash)
// let most runs of an address pass without a look into the slots.

namespace {

const int kGram = 4;
const int kBitsLog2 = 17;

inline uint32_t LoadGram(const char* p)
{
    uint32_t g;
    memcpy(&g, p, sizeof g);
    return g;
}

inline uint32_t GramHash1(uint32_t g) { return (g * 2654435761u) >> (32 - kBitsLog2); }
inline uint32_t GramHash2(uint32_t g) { return (g * 2246822519u) >> (32 - kBitsLog2); }

bool IsCommonGram(uint32_t g)
{
    static const char* const common[] = {
        "http", "ttp:", "tp:/", "p://", "://w", "//ww", "/www", "www.", "ttps", "tps:", "ps:/", "s://",
        ".com", "com/", ".htm", "html", "tml/", ".net", "net/", ".cn/", "com.", ".php", ".asp", ".jsp",
        "/ind", "inde", "ndex", "dex.", ".gif", ".jpg", ".png", "/ima", "imag", "mage",
    };
    for (const char* c : common)
        if (LoadGram(c) == g) return true;
    return false;
}

// Patterns filed under four-byte runs: two bit tables and open-addressed slots.
struct GramIndex
{
    struct Slot
    {
        uint32_t gram;
        int first;  // in members
        int count;  // 0: empty slot
    };
    // A pattern filed under a run: where the run lies in which piece, so that a run found at
    // the wrong place for a first or last piece is passed over without reading the pattern.
    struct Member
    {
        int pattern;
        short place;   // kMiddlePiece, kFirstPiece or kLastPiece
        short offset;  // of the run in its piece
        int length;    // of the piece
    };
    enum { kMiddlePiece, kFirstPiece, kLastPiece };
    std::vector<uint32_t> bits1, bits2;
    std::vector<Slot> slots;
    std::vector<Member> members;  // grouped by slot
    uint32_t slotMask = 0;

    bool Empty() const { return slots.empty(); }

    void Build(const std::unordered_map<uint32_t, std::vector<Member>>& filed)
    {
        if (filed.empty()) return;
        bits1.assign((size_t)1 << (kBitsLog2 - 5), 0);
        bits2.assign((size_t)1 << (kBitsLog2 - 5), 0);
        uint32_t size = 16;
        while (size < filed.size() * 2) size <<= 1;
        slots.assign(size, Slot{0, 0, 0});
        slotMask = size - 1;
        for (const auto& entry : filed) {
            uint32_t h1 = GramHash1(entry.first), h2 = GramHash2(entry.first);
            bits1[h1 >> 5] |= 1u << (h1 & 31);
            bits2[h2 >> 5] |= 1u << (h2 & 31);
            uint32_t i = (entry.first * 0x9E3779B1u) & slotMask;
            while (slots[i].count) i = (i + 1) & slotMask;
            slots[i].gram = entry.first;
            slots[i].first = (int)members.size();
            slots[i].count = (int)entry.second.size();
            members.insert(members.end(), entry.second.begin(), entry.second.end());
        }
    }

    // The slot of a run that passed the first bit table, or null.
    const Slot* Find(uint32_t g) const
    {
        const uint32_t h2 = GramHash2(g);
        if (!((bits2[h2 >> 5] >> (h2 & 31)) & 1)) return nullptr;
        for (uint32_t i = (g * 0x9E3779B1u) & slotMask;; i = (i + 1) & slotMask) {
            const Slot& s = slots[i];
            if (s.count == 0) return nullptr;
            if (s.gram == g) return &s;
        }
    }
};

}  // namespace

struct CUrlFilterTable::Index
{
    std::vector<Pieces> patterns;
    bool matchAll = false;
    std::vector<int> unindexed;  // patterns without a piece of kGram bytes
    GramIndex everySecond;       // patterns with a piece of kGram + 1 bytes or more
    GramIndex everyByte;         // patterns whose longest piece has kGram bytes

    void Build()
    {
        // How many patterns hold each run.
        std::unordered_map<uint32_t, int> frequency;
        for (const Pieces& p : patterns) {
            std::vector<uint32_t> grams;
            bool allEmpty = true;
            for (const std::string& piece : p) {
                if (!piece.empty()) allEmpty = false;
                for (size_t i = 0; i + kGram <= piece.size(); ++i) grams.push_back(LoadGram(piece.data() + i));
            }
            if (allEmpty) matchAll = true;
            std::sort(grams.begin(), grams.end());
            grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
            for (uint32_t g : grams) ++frequency[g];
        }
        auto cost = [&](uint32_t g) { return frequency[g] + (IsCommonGram(g) ? 1000000000LL : 0); };
        auto place = [](const Pieces& p, size_t piece) -> short {
            if (piece == 0) return GramIndex::kFirstPiece;
            if (piece == p.size() - 1) return GramIndex::kLastPiece;
            return GramIndex::kMiddlePiece;
        };
        std::unordered_map<uint32_t, std::vector<GramIndex::Member>> pairs, singles;
        for (size_t k = 0; k < patterns.size(); ++k) {
            const Pieces& p = patterns[k];
            // The cheapest pair of neighbouring runs in a piece of five bytes or more.
            long long best = -1;
            size_t bestPiece = 0, bestOffset = 0;
            for (size_t q = 0; q < p.size(); ++q) {
                const std::string& piece = p[q];
                for (size_t i = 0; i + kGram + 1 <= piece.size(); ++i) {
                    long long c = cost(LoadGram(piece.data() + i)) + cost(LoadGram(piece.data() + i + 1));
                    if (best < 0 || c < best) {
                        best = c;
                        bestPiece = q;
                        bestOffset = i;
                    }
                }
            }
            if (best >= 0) {
                const std::string& piece = p[bestPiece];
                for (size_t i = bestOffset; i <= bestOffset + 1; ++i) {
                    GramIndex::Member m = {(int)k, place(p, bestPiece), (short)i, (int)piece.size()};
                    pairs[LoadGram(piece.data() + i)].push_back(m);
                }
                continue;
            }
            // Else the cheapest run of a four-byte piece.
            for (size_t q = 0; q < p.size(); ++q) {
                if (p[q].size() != (size_t)kGram) continue;
                long long c = cost(LoadGram(p[q].data()));
                if (best < 0 || c < best) {
                    best = c;
                    bestPiece = q;
                }
            }
            if (best >= 0) {
                GramIndex::Member m = {(int)k, place(p, bestPiece), 0, kGram};
                singles[LoadGram(p[bestPiece].data())].push_back(m);
            } else {
                unindexed.push_back((int)k);
            }
        }
        everySecond.Build(pairs);
        everyByte.Build(singles);
    }

    // The patterns filed under the run g found at index at of the address.
    bool TryFiled(const GramIndex& index, uint32_t g, int at, const Subject& subject) const
    {
        const GramIndex::Slot* slot = index.Find(g);
        if (!slot) return false;
        for (int i = slot->first; i < slot->first + slot->count; ++i) {
            const GramIndex::Member& m = index.members[(size_t)i];
            const int start = at - m.offset;
            if (m.place == GramIndex::kFirstPiece && start != 0) continue;
            if (m.place == GramIndex::kLastPiece && start + m.length != subject.n) continue;
            if (MatchPieces(patterns[(size_t)m.pattern], subject, true)) return true;
        }
        return false;
    }

    bool Matches(const Subject& subject) const
    {
        if (patterns.empty()) return false;
        if (matchAll) return true;
        const char* s = subject.s;
        const size_t n = (size_t)subject.n;
        if (!everySecond.Empty()) {
            const uint32_t* bits = everySecond.bits1.data();
            for (size_t i = 0; i + kGram <= n; i += 2) {
                const uint32_t g = LoadGram(s + i), h = GramHash1(g);
                if (((bits[h >> 5] >> (h & 31)) & 1) && TryFiled(everySecond, g, (int)i, subject)) return true;
            }
        }
        if (!everyByte.Empty()) {
            const uint32_t* bits = everyByte.bits1.data();
            for (size_t i = 0; i + kGram <= n; ++i) {
                const uint32_t g = LoadGram(s + i), h = GramHash1(g);
                if (((bits[h >> 5] >> (h & 31)) & 1) && TryFiled(everyByte, g, (int)i, subject)) return true;
            }
        }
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
