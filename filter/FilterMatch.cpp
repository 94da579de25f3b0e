#include "filter/FilterMatch.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

namespace {

typedef std::string_view Piece;
typedef std::vector<Piece> Pieces;

// The pieces of an entry split at every "*" ("*" never occurs inside a double-byte
// character: it is below the trail-byte range). They point into the entry.
Pieces SplitPattern(const char* pattern, size_t length)
{
    Pieces pieces;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (pattern[i] != '*') continue;
        pieces.emplace_back(pattern + start, i - start);
        start = i + 1;
    }
    pieces.emplace_back(pattern + start, length - start);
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
    // A zero-terminated text, measured in the same pass, four bytes at a time (aligned reads
    // never cross into a page the text does not reach).
    explicit Subject(const char* text) : s(text)
    {
        const char* p = text;
        uint32_t high = 0;
        for (; ((uintptr_t)p & 3) != 0; ++p) {
            if (!*p) break;
            high |= (unsigned char)*p;
        }
        if (*p) {
            for (;;) {
                uint32_t w;
                memcpy(&w, p, 4);
                if ((w - 0x01010101u) & ~w & 0x80808080u) break;
                high |= w;
                p += 4;
            }
            for (; *p; ++p) high |= (unsigned char)*p;
        }
        n = (int)(p - text);
        m_ascii = (high & 0x80808080u) == 0;
        if (!m_ascii) FindBoundaries();
    }
    bool Boundary(int i) const { return m_ascii || m_boundary[(size_t)i]; }
    bool StartsWith(Piece p) const
    {
        return (int)p.size() <= n && memcmp(s, p.data(), p.size()) == 0;
    }
    bool EndsWith(Piece p) const
    {
        int at = n - (int)p.size();
        return at >= 0 && Boundary(at) && memcmp(s + at, p.data(), p.size()) == 0;
    }
    // The first index at or after from where the piece (not empty) begins on a character
    // boundary; -1 when there is none.
    int Find(Piece p, int from) const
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
bool MatchPieces(const Piece* p, size_t count, const Subject& a, bool urlRule)
{
    int pos = 0;
    int lastFound = 0;
    if (!p[0].empty()) {
        if (!a.StartsWith(p[0])) return false;
        pos = (int)p[0].size();
    }
    const size_t end = urlRule ? count - 1 : count;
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
    if (urlRule && !p[count - 1].empty()) return a.EndsWith(p[count - 1]);
    return true;
}

bool MatchPieces(const Pieces& p, const Subject& a, bool urlRule) { return MatchPieces(p.data(), p.size(), a, urlRule); }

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
// does every run of four bytes inside such a piece. Each pattern is filed under runs of one of
// its pieces, chosen where the runs are shared by the fewest patterns and avoiding those that
// most addresses hold (like "http" or "www."); between runs shared alike, the one nearest the
// end of the pattern, as addresses share their beginnings (host, folders) far more than their
// ends. The address is scanned once, a run at every stride-th byte, the stride being the
// largest (up to four) that every pattern allows. A middle or last piece is filed under as
// many neighbouring runs as the stride, so that one of them starts at a scanned index
// wherever the piece lies; the first piece lies at the start of the address, so one run at an
// offset that is a multiple of the stride is enough. Patterns without a run of four bytes are
// tried for every address, and a pattern of stars only matches every address. Bit tables let
// most runs and most addresses pass without a look into the slots, and a run found at the
// wrong place for a first or last piece is passed over without reading its pattern.
// Everything lives in flat arrays built once, and a request allocates nothing.

namespace {

inline uint32_t LoadRun(const char* p)
{
    uint32_t g;
    memcpy(&g, p, 4);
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

// A hash of the whole address for the exact set, four bytes at a time: the words at every
// fourth byte, then the bytes after the last whole word.
inline uint32_t HashStart(size_t n) { return 0x811C9DC5u ^ (uint32_t)n; }
inline uint32_t HashWord(uint32_t h, uint32_t word)
{
    h = (h ^ word) * 0x9E3779B1u;
    return h ^ (h >> 15);
}
inline uint32_t HashEnd(uint32_t h, const char* s, size_t n)
{
    uint32_t tail = 0;
    const size_t whole = n & ~(size_t)3;
    if (whole < n) memcpy(&tail, s + whole, n - whole);
    h = (h ^ tail) * 0x85EBCA77u;
    return h ^ (h >> 13);
}
inline uint32_t HashText(const char* s, size_t n)
{
    uint32_t h = HashStart(n);
    for (size_t i = 0; i + 4 <= n; i += 4) h = HashWord(h, LoadRun(s + i));
    return HashEnd(h, s, n);
}

inline uint32_t RunKey(uint32_t g) { return g * 0x9E3779B1u; }
inline uint32_t RunBits(uint32_t g)
{
    const uint32_t h = g * 0x85EBCA77u;
    return (1u << (h >> 27)) | (1u << ((h >> 22) & 31));
}

// Patterns filed under runs of four bytes, looked for at every stride-th byte.
struct RunIndex
{
    enum { kMiddlePiece, kFirstPiece, kLastPiece };
    // Where the run lies in which piece of which pattern.
    struct Member
    {
        uint32_t firstPiece;  // of the pattern
        uint32_t pieceCount;
        uint32_t place;   // kMiddlePiece, kFirstPiece or kLastPiece
        uint32_t offset;  // of the run in its piece
        uint32_t length;  // of the piece
        // Four more bytes of the piece, from the end of it farther from the run: compared with
        // the address before the pattern is read.
        uint32_t checkOffset;
        uint32_t checkRun;
    };
    // The members of a run: the first in place (most runs have one), the rest in members.
    struct Slot
    {
        uint32_t count;
        uint32_t more;  // in members: count - 1 further members
        Member first;
    };

    int stride = 4;
    std::unordered_map<uint32_t, std::vector<Member>> filed;  // while building
    std::vector<uint32_t> bits;  // two bits of one word for each filed run
    uint32_t bitsShift = 32;
    // The runs, apart from their slots so that a look finds them in few cache lines (0, which
    // no run holds, marks an empty slot).
    std::vector<uint32_t> slotRuns;
    std::vector<Slot> slots;
    std::vector<Member> members;
    uint32_t slotShift = 32;

    bool Empty() const { return slots.empty(); }

    void Build()
    {
        if (filed.empty()) return;
        // About 32 bits for each run, at most 2^20.
        uint32_t words = 64, shift = 26;
        while (words * 32 < filed.size() * 32 && words < (1u << 15)) words <<= 1, --shift;
        bits.assign(words, 0);
        bitsShift = shift;
        uint32_t size = 16, sshift = 28;
        while (size < filed.size() * 2) size <<= 1, --sshift;
        slotRuns.assign(size, 0);
        slots.assign(size, Slot{0, 0, {0, 0, 0, 0, 0, 0, 0}});
        slotShift = sshift;
        for (const auto& entry : filed) {
            const uint32_t key = RunKey(entry.first);
            bits[key >> bitsShift] |= RunBits(entry.first);
            uint32_t i = key >> slotShift;
            while (slotRuns[i]) i = (i + 1) & (size - 1);
            slotRuns[i] = entry.first;
            Slot& slot = slots[i];
            slot.count = (uint32_t)entry.second.size();
            slot.first = entry.second[0];
            slot.more = (uint32_t)members.size();
            members.insert(members.end(), entry.second.begin() + 1, entry.second.end());
        }
        filed.clear();
    }

    // The slot of a run, or null; the bit table answers first.
    const Slot* Find(uint32_t g) const
    {
        const uint32_t key = RunKey(g), mask = RunBits(g);
        if ((bits[key >> bitsShift] & mask) != mask) return nullptr;
        const uint32_t last = (uint32_t)slotRuns.size() - 1;
        for (uint32_t i = key >> slotShift;; i = (i + 1) & last) {
            const uint32_t run = slotRuns[i];
            if (run == g) return &slots[i];
            if (run == 0) return nullptr;
        }
    }
};

}  // namespace

struct CUrlFilterTable::Index
{
    // The patterns: their pieces point into text, which no longer moves once built.
    std::string text;
    std::vector<Piece> pieces;
    std::vector<uint32_t> firstPiece;  // of each pattern, and one past the last
    bool matchAll = false;
    std::vector<uint32_t> unindexed;  // patterns without a run of four bytes
    RunIndex runs;

    // The exact set: open addressing over slots that hold the hash and where the entry lies in
    // exactText (its offset plus one; 0 marks an empty slot).
    std::string exactText;
    struct ExactSlot
    {
        uint32_t hash;
        uint32_t at;
        uint32_t length;
    };
    std::vector<ExactSlot> exact;
    size_t exactCount = 0;
    // A bit for each entry's hash (about sixteen bits an entry): most addresses pass without a
    // look into the slots.
    std::vector<uint32_t> exactBits;
    uint32_t exactBitsShift = 32;

    size_t PatternCount() const { return firstPiece.empty() ? 0 : firstPiece.size() - 1; }

    void BuildExact(const std::vector<std::string>& entries)
    {
        if (entries.empty()) return;
        size_t size = 16;
        while (size < entries.size() * 2) size <<= 1;
        exact.assign(size, ExactSlot{0, 0, 0});
        uint32_t words = 4;
        exactBitsShift = 30;
        while (words * 32 < entries.size() * 16) words <<= 1, --exactBitsShift;
        exactBits.assign(words, 0);
        size_t total = 0;
        for (const std::string& e : entries) total += e.size();
        exactText.reserve(total);
        for (const std::string& e : entries) {
            const uint32_t h = HashText(e.data(), e.size());
            size_t i = h & (size - 1);
            bool known = false;
            for (; exact[i].at; i = (i + 1) & (size - 1)) {
                const ExactSlot& slot = exact[i];
                if (slot.hash == h && slot.length == e.size() &&
                    memcmp(exactText.data() + slot.at - 1, e.data(), e.size()) == 0) {
                    known = true;
                    break;
                }
            }
            if (known) continue;
            exactBits[h >> exactBitsShift] |= 1u << (h & 31);
            exact[i] = ExactSlot{h, (uint32_t)exactText.size() + 1, (uint32_t)e.size()};
            exactText += e;
            ++exactCount;
        }
    }

    // h: HashText of the address.
    bool InExact(uint32_t h, const char* s, size_t n) const
    {
        if (!(exactBits[h >> exactBitsShift] & (1u << (h & 31)))) return false;
        const size_t mask = exact.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const ExactSlot& slot = exact[i];
            if (!slot.at) return false;
            if (slot.hash == h && slot.length == n && memcmp(exactText.data() + slot.at - 1, s, n) == 0) return true;
        }
    }

    void BuildPatterns(const std::vector<std::string>& patterns)
    {
        size_t total = 0;
        for (const std::string& p : patterns) total += p.size();
        text.reserve(total);
        std::vector<std::pair<size_t, size_t>> spans;  // of the pieces in text
        for (const std::string& p : patterns) {
            firstPiece.push_back((uint32_t)spans.size());
            size_t start = 0;
            for (size_t i = 0; i <= p.size(); ++i) {
                if (i < p.size() && p[i] != '*') continue;
                spans.emplace_back(text.size() + start, i - start);
                start = i + 1;
            }
            text += p;
        }
        firstPiece.push_back((uint32_t)spans.size());
        for (const auto& span : spans) pieces.emplace_back(text.data() + span.first, span.second);

        // How many patterns hold each run.
        std::unordered_map<uint32_t, int> frequency;
        for (size_t k = 0; k < PatternCount(); ++k) {
            std::vector<uint32_t> runs;
            bool allEmpty = true;
            for (uint32_t q = firstPiece[k]; q < firstPiece[k + 1]; ++q) {
                const Piece& piece = pieces[q];
                if (!piece.empty()) allEmpty = false;
                for (size_t i = 0; i + 4 <= piece.size(); ++i) runs.push_back(LoadRun(piece.data() + i));
            }
            if (allEmpty) matchAll = true;
            std::sort(runs.begin(), runs.end());
            runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
            for (uint32_t g : runs) ++frequency[g];
        }
        // Punctuation ("/", ".", "=", ...) recurs in every address where letters and digits
        // vary, so a run of it is found in far more addresses than its frequency here says.
        auto cost = [&](const char* p) {
            long long c = frequency[LoadRun(p)] + (IsCommonRun(p) ? 1000000000LL : 0);
            for (int i = 0; i < 4; ++i) {
                const unsigned char b = (unsigned char)p[i];
                if (b < 0x80 && !isalnum(b)) c += 2;
            }
            return c;
        };
        // The stride of the scan: the largest (up to four) that every pattern with a run allows.
        // A first piece of four bytes allows any; a later piece of length l allows l - 3.
        size_t stride = 4;
        for (size_t k = 0; k < PatternCount(); ++k) {
            size_t allows = 0;
            for (uint32_t q = firstPiece[k]; q < firstPiece[k + 1]; ++q) {
                const size_t length = pieces[q].size();
                if (length < 4) continue;
                allows = std::max(allows, q == firstPiece[k] ? (size_t)4 : std::min((size_t)4, length - 3));
            }
            if (allows) stride = std::min(stride, allows);
        }
        // The scan reads every fourth byte for the exact set's hash: a stride of three becomes two.
        if (stride == 3) stride = 2;
        runs.stride = (int)stride;
        for (size_t k = 0; k < PatternCount(); ++k) {
            const uint32_t first = firstPiece[k], count = firstPiece[k + 1] - first;
            long long best = -1;
            uint32_t bestPiece = 0;
            size_t bestOffset = 0;
            for (uint32_t q = 0; q < count; ++q) {
                const Piece& piece = pieces[first + q];
                if (q == 0) {
                    // The first piece starts the address: one run at a scanned offset.
                    for (size_t i = 0; i + 4 <= piece.size(); i += stride) {
                        long long c = cost(piece.data() + i) * (long long)stride;
                        if (best < 0 || c <= best) best = c, bestPiece = q, bestOffset = i;
                    }
                    continue;
                }
                for (size_t i = 0; i + stride + 3 <= piece.size(); ++i) {
                    long long c = 0;
                    for (size_t j = 0; j < stride; ++j) c += cost(piece.data() + i + j);
                    if (best < 0 || c <= best) best = c, bestPiece = q, bestOffset = i;
                }
            }
            if (best < 0) {
                unindexed.push_back((uint32_t)k);
                continue;
            }
            const Piece& piece = pieces[first + bestPiece];
            const uint32_t place = bestPiece == 0           ? RunIndex::kFirstPiece
                                   : bestPiece == count - 1 ? RunIndex::kLastPiece
                                                            : RunIndex::kMiddlePiece;
            const size_t filed = bestPiece == 0 ? 1 : stride;
            for (size_t j = 0; j < filed; ++j) {
                const size_t at = bestOffset + j;
                const size_t check = at * 2 + 4 > piece.size() ? 0 : piece.size() - 4;
                RunIndex::Member m = {first, count, place, (uint32_t)at, (uint32_t)piece.size(), (uint32_t)check,
                                      LoadRun(piece.data() + check)};
                runs.filed[LoadRun(piece.data() + at)].push_back(m);
            }
        }
        runs.Build();
    }

    bool MatchPattern(uint32_t k, const Subject& subject) const
    {
        return MatchPieces(pieces.data() + firstPiece[k], firstPiece[k + 1] - firstPiece[k], subject, true);
    }

    // The patterns filed under the run found at index at of the address.
    bool TryMember(const RunIndex::Member& m, int at, const Subject& subject) const
    {
        const int start = at - (int)m.offset;
        if (m.place == RunIndex::kFirstPiece && start != 0) return false;
        if (m.place == RunIndex::kLastPiece && start + (int)m.length != subject.n) return false;
        // The piece lies wholly in the address where this run places it, or not at all.
        if (start < 0 || start + (int)m.length > subject.n) return false;
        if (LoadRun(subject.s + start + m.checkOffset) != m.checkRun) return false;
        return MatchPieces(pieces.data() + m.firstPiece, m.pieceCount, subject, true);
    }

    bool TryFiled(const RunIndex& tier, const RunIndex::Slot& slot, int at, const Subject& subject) const
    {
        if (TryMember(slot.first, at, subject)) return true;
        const RunIndex::Member* m = tier.members.data() + slot.more;
        for (uint32_t i = 1; i < slot.count; ++i, ++m)
            if (TryMember(*m, at, subject)) return true;
        return false;
    }

    // TRUE when a pattern filed in the runs matches. Without a match, hash is HashText of the
    // address, made of the words read on the way (the stride divides four, so every fourth
    // byte is read).
    bool Scan(const Subject& subject, uint32_t& hash) const
    {
        const char* s = subject.s;
        const int n = subject.n, stride = runs.stride;
        uint32_t h = HashStart((size_t)n);
        for (int i = 0; i + 4 <= n; i += stride) {
            const uint32_t g = LoadRun(s + i);
            if ((i & 3) == 0) h = HashWord(h, g);
            const RunIndex::Slot* slot = runs.Find(g);
            if (slot && TryFiled(runs, *slot, i, subject)) return true;
        }
        hash = HashEnd(h, s, (size_t)n);
        return false;
    }

    bool Matches(const Subject& subject) const
    {
        if (matchAll) return true;
        uint32_t hash = 0;
        if (!runs.Empty()) {
            if (Scan(subject, hash)) return true;
        } else if (!exact.empty()) {
            hash = HashText(subject.s, (size_t)subject.n);
        }
        if (!exact.empty() && InExact(hash, subject.s, (size_t)subject.n)) return true;
        for (uint32_t k : unindexed)
            if (MatchPattern(k, subject)) return true;
        return false;
    }
};

CUrlFilterTable::CUrlFilterTable() : m_index(new Index) {}
CUrlFilterTable::~CUrlFilterTable() = default;

void CUrlFilterTable::Clear()
{
    m_wildcards.RemoveAll();
    m_index.reset(new Index);
}

void CUrlFilterTable::Swap(CUrlFilterTable& other)
{
    std::swap(m_wildcards, other.m_wildcards);
    m_index.swap(other.m_index);
}

int CUrlFilterTable::ExactCount() const { return (int)m_index->exactCount; }

void CUrlFilterTable::Build(const CStringArray& entries)
{
    Clear();
    std::vector<std::string> exact, patterns;
    for (int i = 0; i < entries.GetSize(); ++i) {
        CString entry = NormalizeUrlFilterEntry(entries.GetAt(i));
        if (entry.IsEmpty()) continue;
        if (HasStar(entry)) {
            m_wildcards.Add(entry);
            patterns.push_back(entry.str());
        } else {
            exact.push_back(entry.str());
        }
    }
    m_index->BuildExact(exact);
    m_index->BuildPatterns(patterns);
}

bool CUrlFilterTable::Matches(const char* address) const
{
    if (!address) return false;
    const Index& index = *m_index;
    if (index.exact.empty() && index.PatternCount() == 0) return false;
    return index.Matches(Subject(address));
}
